// A game saved while the see-through rescan was still to come (a structure
// taken down asks for one) loads with the marks it was saved with, and the
// rescan still comes: the block in front of the structure that is gone is
// drawn solid again, as it is in the game that went on without the save.
#include <gtest/gtest.h>

#include <string>

#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/temp_dir.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t POST = 81;  // a structure of one tile
constexpr int32_t POST_SLOT = 2;
// A one-tile block of blocking terrain in front of the post.
constexpr int32_t BLOCK_X = 250, BLOCK_Y = 250;
constexpr uint16_t ONE_TILE_BLOCK = 1 << 12;
constexpr int32_t RESCAN_TICKS = 200;

bool blockMarked() {
    return (gMapGrid.tileFlags2[MapView::tileToSlot(BLOCK_X, BLOCK_Y)] & TILE2_SEE_THROUGH) != 0;
}

// The rescan's ticks as the world tick runs it, once a tick.
void rescanTicks(int32_t n) {
    for (int32_t t = 0; t < n; ++t) gMapGrid.rescanOccupiedTiles(0);
}

TEST(SeeThroughAfterLoad, ARescanStillToComeWhenTheGameWasSavedRunsAfterTheLoad) {
    // (A game without the kit reports the sets it lacks.)
    testing::internal::CaptureStderr();
    support::resetGame();
    support::TempDir dir;
    const std::string file = dir.path() + "/rescan.sav";
    {
        support::SmallWorld world;
        world.flagSquare(BLOCK_X, BLOCK_Y, 1, TILE_BLOCKING);
        gMapGrid.terrainCode[MapView::tileToSlot(BLOCK_X, BLOCK_Y)] = ONE_TILE_BLOCK;
        world.putStructure(POST_SLOT, POST, 1, 246, 246);
        gMapGrid.rescanOccupiedTiles(1);
        ASSERT_TRUE(blockMarked()) << "the block hides the post";
        // Taken down, the post leaves its mark to the next rescan.
        gStructureManager.removeStructure(POST_SLOT);
        rescanTicks(RESCAN_TICKS / 2);
        ASSERT_TRUE(blockMarked());
        ASSERT_EQ(gMapGrid.rescanRequest, 1);
        std::string why;
        ASSERT_TRUE(sim::saveGame(file, &why)) << why;
        rescanTicks(RESCAN_TICKS);
        ASSERT_FALSE(blockMarked()) << "the game that went on rescanned";
    }

    support::resetGame();
    std::string why;
    const bool loaded = sim::openSavedGame(file, &why);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << why;
    EXPECT_TRUE(blockMarked()) << "the load keeps the marks as saved";
    rescanTicks(RESCAN_TICKS);
    EXPECT_FALSE(blockMarked()) << "the rescan the game was saved before never ran";
}

}  // namespace
