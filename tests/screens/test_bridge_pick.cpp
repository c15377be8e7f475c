// What a click on the map picks, on the kit's sample campaign's map
// "maps\demo.map" played headless through the game screen: every tile of
// the bridge picks the bridge, and a click on its middle opens the bridge's
// screen. The picking is pixel-exact, so a structure is picked only where
// its own picture is drawn; each structure's tiles are stamped from its own
// sprite set.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "platform/events.h"
#include "screens/bridge_screen.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/structure_finds.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PLAYER = 1;
constexpr int32_t BRIDGE = 35;
constexpr int32_t GAME = 14;
constexpr int ENOUGH_FRAMES = 3000;

class BridgePick : public ::testing::Test {
protected:
    void SetUp() override {
        folders_.emplace();
        ASSERT_TRUE(support::startOnKitMap(game_, *folders_, "demo")) << "state " << gGameMode.state;
        // The bridge's site turns into the bridge in the first frames.
        ASSERT_TRUE(game_.framesUntil([] { return support::firstStructureOfType(PLAYER, BRIDGE) != 0; }, ENOUGH_FRAMES));
        bridge_ = support::firstStructureOfType(PLAYER, BRIDGE);
    }
    void TearDown() override {
        game_.stop();
        folders_.reset();
    }

    // What the pointer resting on the tile's point picks.
    int32_t pickedAt(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
        if (!support::pointInView(x, y, sx, sy)) return -1;
        support::HeadlessGame::post(platform::EventKind::MouseMove, *sx, *sy);
        game_.frames(1);
        return gMapView.clickStructure;
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
    int32_t bridge_ = 0;
};

// The map's sprite layers keep a set number in a byte: a structure set
// numbered past 255 was stamped from another set, one without images, and
// its tiles drew nothing that a pick could find.
TEST_F(BridgePick, EveryStructureIsStampedFromItsOwnSet) {
    int32_t seen = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = gStructureManager.records[slot];
        if (r.state == STRUCTURE_FREE || r.cell < 0 || r.sprite.spriteSet == 0) continue;
        if (gMapGrid.structureIndex[r.cell] != slot) continue;
        ++seen;
        EXPECT_EQ(gMapGrid.spriteLayers[0].set[r.cell], r.sprite.spriteSet)
            << "structure " << slot << " of type " << r.type();
    }
    EXPECT_GT(seen, 5);
}

TEST_F(BridgePick, AClickOnTheBridgesMiddleTileOpensItsScreen) {
    ASSERT_NE(bridge_, 0);
    const StructureRecord& r = gStructureManager.records[bridge_];
    const StructureTypeDef* def = structureTypeDef(r.type());
    ASSERT_NE(def, nullptr);
    const int32_t mx = r.tileX + def->footprint / 2, my = r.tileY + def->footprint / 2;
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(support::screenPointOfTile(mx, my, &sx, &sy));
    game_.frames(1);
    ASSERT_EQ(pickedAt(mx, my, &sx, &sy), bridge_) << "the middle tile";
    game_.click(sx, sy);
    EXPECT_EQ(gMainDialogWindow.shownId, BRIDGE_DIALOG) << "the bridge's screen";
}

TEST_F(BridgePick, EveryTileOfTheBridgePicksIt) {
    ASSERT_NE(bridge_, 0);
    const StructureRecord& r = gStructureManager.records[bridge_];
    const StructureTypeDef* def = structureTypeDef(r.type());
    ASSERT_NE(def, nullptr);
    const int32_t size = def->footprint;
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(support::screenPointOfTile(r.tileX + size / 2, r.tileY + size / 2, &sx, &sy));
    game_.frames(1);

    std::string missed;
    int32_t tried = 0;
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            int32_t tx = 0, ty = 0;
            const int32_t picked = pickedAt(r.tileX + dx, r.tileY + dy, &tx, &ty);
            if (picked < 0) continue;  // out of the view
            ++tried;
            if (picked != bridge_) missed += " (" + std::to_string(dx) + ", " + std::to_string(dy) + ")";
        }
    }
    EXPECT_GT(tried, size * size / 2) << "most of the bridge is in the view";
    EXPECT_EQ(missed, "") << "tiles of the bridge whose point picks something else";
}

}  // namespace
