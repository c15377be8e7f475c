// Drawing the world never changes the simulation: a scenario run with the
// world drawn headless and picked after every tick, the view scrolled
// elsewhere and another local player, ends with every saved block equal to
// the run without drawing. Only the light map (stamped in a frame's last
// tick and reset by the view) and the view's own scroll words may differ.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "session/game_session.h"
#include "world/minimap.h"
#include "world/world_draw_fixture.h"

namespace {

using Blocks = std::map<int16_t, std::vector<uint8_t>>;

class WorldDrawDeterminismTest : public worlddraw::WorldDrawTest {
protected:
    // A small settlement with parts, marks and flies of every defined type.
    void buildScenario() {
        gGameMode.state = 16;
        gRandomTable.reset(77);
        for (int32_t i = 0; i < 40; ++i) {
            const int32_t x = 240 + i % 8 * 3;
            const int32_t y = 240 + i / 8 * 3;
            const int32_t tile = MapView::tileToSlot(x, y);
            StructureRecord& s = structureAt(i + 1, 1 + i % 50, tile);
            s.operating = static_cast<uint16_t>(i % 2);
            gMapGrid.tileFlags2[tile] |= TILE2_ENTRANCE;
            gStructureManager.createAnimObject(1 + i % 4, x, y, 1 + i % 9, i + 1);
            gMapGrid.spriteLayers[0].frame[tile] = worlddraw::TALL_TILE;
            gMapGrid.fogOf(1)[tile] = static_cast<uint8_t>(i * 6);
            gMapGrid.fogOf(2)[tile] = static_cast<uint8_t>(250 - i * 6);
        }
        int32_t flies = 0;
        for (int32_t type = 1; type < FLY_TYPE_TABLE_SIZE; ++type) {
            if (flyTypeDef(type) == nullptr) continue;
            const int32_t px = (240 + type % 20) * 8 + 4;
            const int32_t py = (240 + type / 20) * 8 + 4;
            flies += gFlyPool.createFly(1 + type % 4, px, py, 20 + type, px + 80, py - 40, 30, type, 0) != 0 ? 1 : 0;
        }
        ASSERT_GT(flies, 10);
    }

    // Ticks as the frame loop runs them, one per frame; with drawing, each
    // frame resets the view's light first and draws and picks after it.
    void run(int32_t ticks, bool draw) {
        for (int32_t t = 0; t < ticks; ++t) {
            if (draw) gMapView.resetVisibleLightAndMarks();
            gMapView.lastTickOfFrame = 1;
            gGameSession.worldTick();
            gMapView.addBeam(240 * 8, 240 * 8, 0, 20, (240 + t % 9) * 8, 250 * 8, 0, t % 7, 0);
            gMapView.lastTickOfFrame = 0;
            if (!draw) continue;
            gMapView.drawWorld();
            gMouseInput.x = 37 * t % 800;
            gMouseInput.y = 23 * t % 600;
            gMapView.pickAtScreen(gMouseInput.x, gMouseInput.y);
            // The minimap redraws in bands and its panel follows the view.
            if (t % 12 == 0) gMinimap.restartRedraw(1);
            gMinimap.redrawRequest = t % 2;
            gMinimap.drawFrame(640, 440, 150, 150);
            gMapView.drawHoverBoxes();
        }
    }

    static Blocks savedBlocks() {
        SaveBlockList list;
        buildGameStateBlockList(list);
        Blocks blocks;
        for (int i = 0; i < list.count(); ++i) {
            const SaveBlockEntry& e = list.entries()[i];
            if (e.beforeSave != nullptr) e.beforeSave();
        }
        for (int i = 0; i < list.count(); ++i) {
            const SaveBlockEntry& e = list.entries()[i];
            const uint8_t* bytes = static_cast<const uint8_t*>(e.data);
            blocks[e.blockId].assign(bytes, bytes + e.size);
        }
        return blocks;
    }

    Blocks scenario(bool draw) {
        SetUp();
        buildScenario();
        if (draw) {
            gMultiplayerManager.localPlayer = 2;
            gMapView.centreOnTile(260, 230);
        }
        run(200, draw);
        return savedBlocks();
    }
};

TEST_F(WorldDrawDeterminismTest, DrawingAndPickingEveryFrameLeavesTheSavedBlocksAsTheyWouldBe) {
    const Blocks plain = scenario(false);
    const Blocks drawn = scenario(true);
    ASSERT_EQ(plain.size(), drawn.size());
    int32_t compared = 0;
    for (const auto& [id, bytes] : plain) {
        // The draw run's scroll is its own: the saved scroll words are the
        // view's, not the simulation's.
        if (id == 3101 || id == 3044 || id == 3045) continue;
        ASSERT_EQ(drawn.count(id), 1u) << id;
        EXPECT_TRUE(bytes == drawn.at(id)) << "block " << id;
        ++compared;
    }
    EXPECT_GT(compared, 20);
    // The draw did run: it picked and left its walk behind.
    EXPECT_EQ(gMapView.visibleArea.valid, 1);
}

}  // namespace
