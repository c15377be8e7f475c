// The world reset, the map start over a written and loaded file, and the
// rotation that waits for the start of a tick.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "session/game_session.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_tables.h"
#include "world/timed_markers.h"

namespace {

// Checks what a world reset leaves behind, how a map start finishes a loaded file, and when a
// waiting rotation takes hold. The tests work on the global game objects, so the fixture resets
// the game before and after each one. The map start tests turn the game state into a byte vector,
// change the world on purpose, read the bytes back and then start play. Whatever holds afterwards
// must therefore come from the file or from the start itself, not from values left in memory.
struct WorldReset : testing::Test {
    void SetUp() override { support::resetGame(); }
    void TearDown() override { support::resetGame(); }
};

TEST_F(WorldReset, LeavesPlainGroundEverywhereUnseenAndUnlit) {
    // The rotation, a blocking flag, player 2's fog and one light value are spoiled first, so that
    // the checks below show the reset overwriting them.
    gMapGrid.rotation = MAP_ROTATION_4;
    gMapGrid.tileFlags[MapView::tileToSlot(250, 250)] = TILE_BLOCKING;
    gMapGrid.fog[2][MapView::tileToSlot(250, 250)] = 0;
    gMapGrid.light[MapView::tileToSlot(250, 250)] = 3;
    gMapGrid.resetWorld();
    int32_t wrong = 0;
    int32_t outer = 0;
    int32_t inner = 0;
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = MapView::firstSlotOfRow(y);
        for (int32_t i = 0; i < gMapGrid.rowWidth[y]; ++i) {
            const int32_t slot = first + i;
            // The end test wins over the next-to-end test, so a row four slots wide gets frames 1,
            // 2, 2, 1, and a row two wide gets 1, 1.
            const bool end = i == 0 || i == gMapGrid.rowWidth[y] - 1;
            const bool nextToEnd = gMapGrid.rowWidth[y] > 2 && (i == 1 || i == gMapGrid.rowWidth[y] - 2);
            const int32_t frame = end ? 1 : nextToEnd ? 2 : 3;
            outer += frame == 1;
            inner += frame == 2;
            if (gMapGrid.spriteLayers[0].set[slot] != 255 || gMapGrid.spriteLayers[0].frame[slot] != frame ||
                gMapGrid.spriteLayers[1].set[slot] != 20 || gMapGrid.spriteLayers[1].frame[slot] != 1 ||
                gMapGrid.light[slot] != 255)
                ++wrong;
            // Mismatches are added up instead of checked one by one, so a broken reset gives one
            // failure and not one for each slot.
            for (int32_t p = 1; p <= 4; ++p) wrong += gMapGrid.fogOf(p)[slot] != FOG_UNSEEN;
        }
    }
    // Two outer slots per row mean that no row is a single slot. The inner count is four short of
    // that, as when two rows are only two slots wide and have no room for frame 2.
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outer, 2 * MAP_ROWS);
    EXPECT_EQ(inner, 2 * (MAP_ROWS - 2));
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_0);
    EXPECT_EQ(gMapGrid.pendingRotation, NO_PENDING_ROTATION);
}

TEST_F(WorldReset, DrawsTheTileVariantsFromTheMainCursorSlotBySlot) {
    // The copy is taken before the reset, so it starts at the same cursor and replays the same
    // draws.
    RandomTable copy = gRandomTable;
    gMapGrid.resetWorld();
    // The probes must rise, because the loop below only moves forward through them. The copy still
    // draws for the slots between them, or the later values would not line up.
    const int32_t probes[] = {0, 1, 2, 62750, MAP_TILE_COUNT - 1};
    int32_t at = 0;
    for (int32_t slot = 0; slot < MAP_TILE_COUNT; ++slot) {
        const int32_t value = copy.next();
        if (at < 5 && slot == probes[at]) {
            EXPECT_EQ(gMapGrid.tileVariant[slot], value) << slot;
            ++at;
        }
    }
    // Equal cursors also show that the rest of the reset takes nothing from the main cursor. One
    // extra draw anywhere would shift it.
    EXPECT_EQ(gRandomTable.mainCursor, copy.mainCursor) << "one draw per slot";
}

TEST_F(WorldReset, ResetsTheWorldInItsOrder) {
    gNoticeTimer.countdown = 50;
    gGameSession.players[1].credits = 777;
    support::CallLog log;
    gMapGrid.resetWorld();
    const std::vector<std::string> steps = {
        "MapGrid::clearMapLayers",
        "NoticeTimer stop",
        "GameSession::clearAll",
        "clearBuildingDialogStamp",
        "MapView::buildTables",
        "MapGrid::markRowEnds",
        "PathFinder::resetRebuildRows",
        "MapGrid::setTileCursorMode",
        "StructureManager::clearAllRecords",
        "FlyPool::reset",
        "PeepManager::clearAllPeeps",
        "VegetationManager::clear",
        "MissionManager::setDefaultEvents",
        "GameSession::resetPlayersForNewGame",
        "MapGrid::setFogAround",
        "MapGrid::markAllForRebuild",
        "PathFinder::rebuildAllPassability",
        "Minimap::drawTerrainRows",
        "resetInGameInterface",
        "clearGolfAreaBits",
    };
    // Trace entries that are not named above are dropped, so steps may call other traced code in
    // between. A missing, repeated or misplaced step still fails, because the whole sequence is
    // compared.
    std::vector<std::string> seen;
    for (const std::string& e : log.entries()) {
        for (const std::string& s : steps) {
            if (e == s) seen.push_back(e);
        }
    }
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(gNoticeTimer.countdown, 0);
    EXPECT_EQ(gGameSession.players[1].credits, 0);
    EXPECT_EQ(gGameSession.players[1].gameStartWordA, 2000) << "a new game's start values after the clearing";
}

// A map written and read back, as the map files are.
struct MapStart : WorldReset {
    // The check is an EXPECT because an ASSERT leaves the function without a value, which only a
    // void function allows.
    static std::vector<uint8_t> write() {
        SaveBlockList list;
        buildGameStateBlockList(list);
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file)) << gSaveDataFile.lastErrorText;
        return file;
    }
    static void read(const std::vector<uint8_t>& file) {
        SaveBlockList list;
        buildGameStateBlockList(list);
        // The capture keeps the load's messages out of the test output. It ends before the ASSERT,
        // which would otherwise return with the capture still open.
        testing::internal::CaptureStderr();
        const bool ok = gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), true);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ok) << gSaveDataFile.lastErrorText;
    }
};

// A trace observer that counts world ticks and notes the pause value at the moment each one is
// traced. The observer is a plain function, so the object travels through the context pointer. The
// starting 99 stays if no tick is seen, and then the check for -1 fails.
struct TickWatch {
    int32_t ticks = 0;
    int32_t pausedSeen = 99;
    static void observe(void* context, const char* step) {
        auto* self = static_cast<TickWatch*>(context);
        if (std::strcmp(step, "GameSession::worldTick") != 0) return;
        ++self->ticks;
        self->pausedSeen = gGameMode.paused;
    }
};

TEST_F(MapStart, BringsBackTheStoredRotationAndPlayableSizeAndRunsOneTick) {
    gMapGrid.resetWorld();
    // Field A with emitters, which the start collects.
    for (int32_t x = 240; x < 244; ++x) gMapGrid.tileFlags[MapView::tileToSlot(x, 250)] |= TILE_FIELD_A | TILE_EMITTER;
    gMapGrid.rotation = MAP_ROTATION_4;
    // The file is written at size 300 and the live size then set to 500, so a 300 after the start
    // can only have come from the file.
    gMapGrid.setPlayableSize(300);
    const std::vector<uint8_t> file = write();
    gMapGrid.resetWorld();
    gMapGrid.setPlayableSize(500);
    read(file);
    // Cleared after the load, so that the count of 4 checked below, one for each x from 240 to
    // 243, is the start's own work.
    gMapGrid.emitterCount = 0;
    const int32_t tickBefore = gGameMode.gameTick;
    gNoticeTimer.countdown = 12;
    TickWatch watch;
    app::setTraceObserver(TickWatch::observe, &watch);
    gMapGrid.startMapPlay();
    // The observer points at a local object, so it is taken off as soon as the start returns. A
    // later traced step would write into a dead stack frame.
    app::setTraceObserver(nullptr, nullptr);
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_4);
    EXPECT_EQ(gMapGrid.playableSize, 300);
    // Outside the inset diamond of 300 the map is off the playable area.
    EXPECT_NE(gMapGrid.tileFlags[MapView::tileToSlot(250, 60)] & TILE_OFF_MAP, 0u);
    EXPECT_EQ(gMapGrid.tileFlags[MapView::tileToSlot(250, 250)] & TILE_OFF_MAP, 0u);
    EXPECT_EQ(watch.ticks, 1);
    EXPECT_EQ(watch.pausedSeen, -1);
    EXPECT_EQ(gGameMode.gameTick, tickBefore) << "outside a game the start's tick does not step";
    EXPECT_EQ(gGameMode.paused, 0) << "the start's tick takes the -1 away";
    EXPECT_EQ(gMapGrid.emitterCount, 4);
    EXPECT_EQ(gNoticeTimer.countdown, 0);
}

TEST_F(MapStart, AFileWithPlayableSizeZeroPlaysOnTheWholeMap) {
    gMapGrid.resetWorld();
    // The field is set directly, so the zero itself is what goes into the file.
    gMapGrid.playableSize = 0;
    const std::vector<uint8_t> file = write();
    gMapGrid.resetWorld();
    gMapGrid.setPlayableSize(100);
    read(file);
    gMapGrid.startMapPlay();
    EXPECT_EQ(gMapGrid.playableSize, MAP_SIZE);
    // This tile lies even farther out than (250, 60), which a size of 300 already leaves off the
    // map, so it is playable only if the size of 100 set before the read has gone.
    EXPECT_EQ(gMapGrid.tileFlags[MapView::tileToSlot(250, 10)] & TILE_OFF_MAP, 0u);
}

TEST_F(MapStart, APendingRotationTakesEffectAtTheStartOfTheNextTick) {
    gMapGrid.resetWorld();
    gMapGrid.pendingRotation = 6;
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_0) << "nothing turns between ticks";
    gGameSession.worldTick();
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_6);
    EXPECT_EQ(gMapGrid.pendingRotation, NO_PENDING_ROTATION);
    // A word that is no rotation gives rotation 0.
    gMapGrid.pendingRotation = 3;
    // The rotation stands at 6 here, so reaching 0 shows that the bad word was acted on and not
    // just ignored.
    gGameSession.worldTick();
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_0);
}

TEST_F(MapStart, EntrancesFollowTheRotationAsALoadMarksThem) {
    support::ScopedStructureTypes types;
    types.add(support::TEST_TYPE_A, support::testStructureType(4));
    support::SmallWorld world;
    int32_t s = 0;
    world.placeStructure(200, 200, support::TEST_TYPE_A, 1, &s);
    ASSERT_NE(s, 0);
    const int32_t before = entranceIndex(4, MAP_ROTATION_0);
    const int32_t after = entranceIndex(4, MAP_ROTATION_4);
    // If both rotations gave the same entrance, the last two checks would ask opposite things of
    // one tile.
    ASSERT_NE(before, after);
    // Turns an index within the 4 by 4 square into an offset from the structure's tile at (200,
    // 200) and reads the entrance bit there.
    auto marked = [](int32_t i) {
        const SquareEntry& e = gMapGrid.squareEntry(i, 4);
        return (gMapGrid.tileFlags2[MapView::tileToSlot(200 + e.dx, 200 + e.dy)] & TILE2_ENTRANCE) != 0;
    };
    EXPECT_TRUE(marked(before));
    gMapGrid.pendingRotation = MAP_ROTATION_4;
    // This one tick must both turn the map and move the mark: the old entrance tile loses its bit
    // and the new one gains it.
    gGameSession.worldTick();
    EXPECT_FALSE(marked(before));
    EXPECT_TRUE(marked(after));
}

}  // namespace
