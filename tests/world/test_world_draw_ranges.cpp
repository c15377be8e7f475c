// The range rings of the local player's oxygen plants and defence shields,
// drawn over the world while the interface shows them.
#include <gtest/gtest.h>

#include "gfx/draw2d.h"
#include "net/multiplayer_manager.h"
#include "screens/in_game_interface.h"
#include "world/map_view.h"
#include "world/world_draw_fixture.h"

namespace {

constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t DEFENCE_SHIELD = 80;

class WorldDrawRanges : public worlddraw::WorldDrawTest {
protected:
    void TearDown() override { gInGameInterface.reset(); }
    // A structure of the local player with its centre on tile (x, y).
    StructureRecord& centredAt(int32_t slot, int32_t type, int32_t x, int32_t y) {
        StructureRecord& s = structureAt(slot, type, MapView::tileToSlot(x, y));
        s.centreX = static_cast<uint16_t>(x);
        s.centreY = static_cast<uint16_t>(y);
        return s;
    }
};

TEST_F(WorldDrawRanges, TheRingsShowAroundTheLocalPlayersPlantsAndShieldsWhileTurnedOn) {
    gMultiplayerManager.localPlayer = 1;
    centredAt(2, OXYGEN_PLANT, 250, 250);
    centredAt(3, DEFENCE_SHIELD, 256, 244);
    const int32_t plantX = gMapView.screenXOfTile(250, 250);
    const int32_t plantY = gMapView.screenYOfTile(250, 250);
    const int32_t shieldX = gMapView.screenXOfTile(256, 244);
    const int32_t shieldY = gMapView.screenYOfTile(256, 244);
    struct Case {
        int32_t oxygen, shield;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.oxygen << " " << c.shield);
        gInGameInterface.oxygenRangesShown = c.oxygen;
        gInGameInterface.oxygenRangeRadius = 40;
        gInGameInterface.shieldRangesShown = c.shield;
        gInGameInterface.shieldRangeRadius = 30;
        gMapView.drawWorld();
        EXPECT_EQ(back.at(plantX + 40, plantY) == gDraw2D.rangeColour, c.oxygen == 1);
        EXPECT_EQ(back.at(shieldX + 30, shieldY) == gDraw2D.rangeColour, c.shield == 1);
    }
    // Another player's plant has no rings on this machine.
    gMultiplayerManager.localPlayer = 2;
    gInGameInterface.oxygenRangesShown = 1;
    gInGameInterface.shieldRangesShown = 1;
    gMapView.drawWorld();
    EXPECT_NE(back.at(plantX + 40, plantY), gDraw2D.rangeColour);
}

}  // namespace
