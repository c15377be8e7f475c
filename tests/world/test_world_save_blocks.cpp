// The grid's and the view's blocks through the saved-data file: what is
// written comes back byte for byte, a hostile file is repaired entry by
// entry before anything uses it, and the view's marks never reach a file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "support/game_reset.h"
#include "search/path_finder.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/world_save_blocks.h"

namespace {

// Sends the map grid's and the view's blocks through the saved-data file in memory and checks what
// survives. The list's entries point at the live globals, so tests set those directly, write them
// to bytes, and load the bytes over a freshly reset grid and view. They then compare the values,
// the raw block copies or the map grid's report lines. A write runs the hooks that prepare blocks
// for saving and may change the live grid, and a load repairs values out of range, so neither is a
// plain copy.
struct BlockCopy {
    int16_t id;
    std::vector<uint8_t> bytes;
};

class WorldSaveBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        addWorldSaveBlocks(list_);
    }

    // The bytes are copied out because the entries point at live memory, which the next load
    // overwrites.
    std::vector<BlockCopy> copyBlocks() {
        std::vector<BlockCopy> out;
        for (int i = 0; i < list_.count(); ++i) {
            const SaveBlockEntry& e = list_.entries()[i];
            // Blocks kept as images are filled just before a write.
            if (e.beforeSave != nullptr) e.beforeSave();
            const auto* p = static_cast<const uint8_t*>(e.data);
            out.push_back({e.blockId, std::vector<uint8_t>(p, p + e.size)});
        }
        return out;
    }

    std::vector<uint8_t> write() {
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list_.entries(), file));
        return file;
    }

    // Loads the file into a grid and view set back to their start values;
    // returns the map grid's lines of what the load wrote to standard error.
    std::string load(const std::vector<uint8_t>& file) {
        // Without these resets a block the load failed to fill would still hold the old values and
        // pass. The path finder is not reset here, so tests that look at its rebuild rows reset
        // them on their own.
        gMapGrid.reset();
        gMapView.reset();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list_.entries(), file.data(), file.size(), false));
        const std::string all = testing::internal::GetCapturedStderr();
        std::string grid;
        // Walks the captured text line by line and keeps each newline, since one test compares a
        // whole report including its line end. A last line without a newline is taken to the end
        // of the text, and the loop stops there.
        for (size_t at = 0; at < all.size();) {
            const size_t end = all.find('\n', at);
            const std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
            if (line.find("map grid") != std::string::npos) grid += line;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return grid;
    }

    SaveBlockList list_;
};

TEST_F(WorldSaveBlocksTest, TheBlocksHaveTheirIdsSizesAndPacking) {
    struct Case {
        int16_t id;
        uint32_t size;
        int16_t packed;
    };
    // Each row is an id, a size in bytes and the pack flag. With 125500 tiles, one byte per tile
    // gives 125500, two give 251000, three give 376500 and four give 502000, so a changed element
    // type shows up here.
    const Case cases[] = {{3001, 251000, 1}, {3002, 125500, 1}, {3003, 251000, 1}, {3004, 125500, 1}, {3005, 251000, 1}, {3006, 125500, 1},
                          {3009, 502000, 1}, {3010, 125500, 1}, {3012, 251000, 1}, {3013, 251000, 1},
                          {3014, 125500, 1}, {3015, 251000, 1}, {3019, 502000, 1}, {3020, 251000, 0},
                          {3021, 251000, 1}, {3022, 251000, 1}, {3023, 125500, 1}, {3025, 251000, 1},
                          {3026, 251000, 1}, {3107, 251000, 1}, {3028, 125500, 1}, {3033, 125500, 1},
                          {3083, 125500, 1}, {3095, 125500, 1}, {3101, 125500, 1}, {3046, 4, 0},
                          {3061, 4, 0},      {3044, 4, 0},      {3045, 4, 0},      {4032, 1200, 1},
                          {3031, 125500, 1}, {3200, 376500, 1}, {3062, 4, 0},      {3063, 4, 0},
                          {3064, 4, 0},      {3201, 4, 0},      {3203, 125500, 1}, {3204, 16, 0},
                          {3036, 672000, 1}, {3037, 200000, 1}, {3040, 28, 0},    {3094, 400, 1}};
    for (const Case& c : cases) {
        const SaveBlockEntry* e = list_.find(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->size, c.size) << c.id;
        EXPECT_EQ(e->packFlag, c.packed) << c.id;
    }
    // The loop proves that each listed block exists; the equal count proves that the list holds no
    // block beyond these.
    EXPECT_EQ(list_.count(), static_cast<int>(sizeof cases / sizeof cases[0]));
}

TEST_F(WorldSaveBlocksTest, AGridWrittenAndReadComesBackByteForByte) {
    support::SmallWorld world(300);
    world.flagSquare(200, 200, 5, TILE_BLOCKING).flag2Square(210, 210, 3, TILE2_ENTRANCE | TILE2_SURROUND);
    // Valid values of every kind in a spread of tiles.
    for (int32_t s = 1; s < MAP_TILE_COUNT; s += 97) {
        gMapGrid.spriteLayers[0].frame[s] = static_cast<uint16_t>(s * 7);
        gMapGrid.spriteLayers[2].set[s] = static_cast<uint8_t>(s);
        // Even slots get 0 to 2998 and odd ones 3001 to 7999, so 3000 and 8000, both listed as bad
        // in the next test, never occur. Slot 1 gets 3002 and slot 98 gets 98.
        gMapGrid.vegIndex[s] = static_cast<uint16_t>(s % 2 == 0 ? s % 2999 : 3001 + s % 4999);
        gMapGrid.structureIndex[s] = static_cast<uint16_t>(s % 3000);
        gMapGrid.peepCellHead[s] = static_cast<uint16_t>(s % 500);
        gMapGrid.robotCellHead[s] = static_cast<uint8_t>(s % 200);
        gMapGrid.flyCellHead[s] = static_cast<uint16_t>(s % 6000);
        gMapGrid.tileVariant[s] = static_cast<uint16_t>(s * 31);
        gMapGrid.surroundOwner[s] = static_cast<uint8_t>(s % 5);
        gMapGrid.edgeShape[s] = static_cast<uint8_t>(s % 16);
        gMapGrid.forceField[s] = static_cast<int8_t>(s % 200 - 100);
        gMapGrid.light[s] = static_cast<uint8_t>(s);
    }
    // The tile lies in the blocking square, so its code must be a valid block code: size 3 in the
    // top four bits and order 8 in the low ones, the last of the nine orders 0 to 8.
    gMapGrid.terrainCode[MapView::tileToSlot(202, 202)] = static_cast<uint16_t>(3 << 12 | 2 << 8 | 8);
    gMapGrid.rotation = MAP_ROTATION_4;
    gMapView.scrollX = 1234;
    gMapView.scrollY = -56;
    // Copying runs the save hooks, so both copies show the blocks in the form a save gives them.
    const std::vector<BlockCopy> before = copyBlocks();
    const std::string errors = load(write());
    EXPECT_EQ(errors, "");
    const std::vector<BlockCopy> after = copyBlocks();
    ASSERT_EQ(after.size(), before.size());
    // Comparing inside EXPECT_TRUE makes a failure print the block's id instead of two huge byte
    // vectors.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i].bytes == before[i].bytes) << before[i].id;
}

TEST_F(WorldSaveBlocksTest, AHostileFileIsRepairedEntryByEntry) {
    support::SmallWorld world;
    const int32_t a = MapView::tileToSlot(250, 250);
    const int32_t b = MapView::tileToSlot(100, 200);
    // One bad value: how to plant it in a slot and how to tell that it was repaired. The lambdas
    // capture nothing, so they convert to plain function pointers.
    struct Bad {
        const char* what;
        void (*set)(int32_t slot);
        bool (*repaired)(int32_t slot);
    };
    // The structure, peep, robot and fly values are one past the highest index the previous test
    // may store: 3000 after 2999, 500 after 499, 200 after 199 and 6000 after 5999. Owner 5 and
    // edge shape 16 follow the same pattern.
    const Bad bads[] = {
        {"veg 3000", [](int32_t s) { gMapGrid.vegIndex[s] = 3000; }, [](int32_t s) { return gMapGrid.vegIndex[s] == 0; }},
        {"veg 8000", [](int32_t s) { gMapGrid.vegIndex[s] = 8000; }, [](int32_t s) { return gMapGrid.vegIndex[s] == 0; }},
        {"structure", [](int32_t s) { gMapGrid.structureIndex[s] = 3000; },
         [](int32_t s) { return gMapGrid.structureIndex[s] == 0; }},
        {"network structure", [](int32_t s) { gMapGrid.networkStructureIndex[s] = 65535; },
         [](int32_t s) { return gMapGrid.networkStructureIndex[s] == 0; }},
        {"part", [](int32_t s) { gMapGrid.animObjectHead[s] = 3001; },
         [](int32_t s) { return gMapGrid.animObjectHead[s] == 0; }},
        {"peep", [](int32_t s) { gMapGrid.peepCellHead[s] = 500; }, [](int32_t s) { return gMapGrid.peepCellHead[s] == 0; }},
        {"robot", [](int32_t s) { gMapGrid.robotCellHead[s] = 200; },
         [](int32_t s) { return gMapGrid.robotCellHead[s] == 0; }},
        {"fly", [](int32_t s) { gMapGrid.flyCellHead[s] = 6000; }, [](int32_t s) { return gMapGrid.flyCellHead[s] == 0; }},
        {"owner", [](int32_t s) { gMapGrid.surroundOwner[s] = 5; }, [](int32_t s) { return gMapGrid.surroundOwner[s] == 0; }},
        {"edge", [](int32_t s) { gMapGrid.edgeShape[s] = 16; }, [](int32_t s) { return gMapGrid.edgeShape[s] == 0; }},
        {"block size 9",
         [](int32_t s) {
             // The flag is needed because a terrain code is held to the block rules only on a
             // blocking tile.
             gMapGrid.tileFlags[s] |= TILE_BLOCKING;
             gMapGrid.terrainCode[s] = 9 << 12;
         },
         [](int32_t s) { return gMapGrid.terrainCode[s] == 0; }},
        {"block order past size squared",
         [](int32_t s) {
             gMapGrid.tileFlags[s] |= TILE_BLOCKING;
             // A block of size 2 has orders 0 to 3, so 4 is the first one past its end.
             gMapGrid.terrainCode[s] = 2 << 12 | 4;
         },
         [](int32_t s) { return gMapGrid.terrainCode[s] == 0; }},
    };
    // The good neighbours that must stay as they are.
    gMapGrid.vegIndex[b] = 2999;
    gMapGrid.structureIndex[b] = 2999;
    gMapGrid.robotCellHead[b] = 199;
    gMapGrid.tileFlags[b] |= TILE_BLOCKING;
    // The largest code that is still valid: size 8 with order 63, the last of 8 times 8.
    gMapGrid.terrainCode[b] = 8 << 12 | 3 << 8 | 63;
    // Read as a block code, 0xF123 would mean size 15. It must survive because this tile is not
    // marked as blocking.
    const int32_t noBlock = MapView::tileToSlot(101, 200);
    gMapGrid.terrainCode[noBlock] = 0xF123;  // painted terrain codes are not block codes
    for (const Bad& bad : bads) bad.set(a);
    gMapGrid.rotation = static_cast<MapRotation>(3);
    gMapGrid.playableSize = 0;

    const std::string errors = load(write());
    for (const Bad& bad : bads) EXPECT_TRUE(bad.repaired(a)) << bad.what;
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_0);
    EXPECT_EQ(gMapGrid.playableSize, 500);
    EXPECT_EQ(gMapGrid.vegIndex[b], 2999);
    EXPECT_EQ(gMapGrid.structureIndex[b], 2999);
    EXPECT_EQ(gMapGrid.robotCellHead[b], 199);
    EXPECT_EQ(gMapGrid.terrainCode[b], 8 << 12 | 3 << 8 | 63);
    EXPECT_EQ(gMapGrid.terrainCode[noBlock], 0xF123);
    // One report per load, with the count: the two above, and each bad entry
    // (the two "veg" cases share one entry, so do the two block cases).
    const size_t expected = sizeof bads / sizeof bads[0] - 2 + 2;
    // The twelve cases leave ten bad entries, and the rotation and the playable size bring the
    // count back to 12. Comparing the whole text also shows that the map grid wrote this single
    // line and nothing else.
    EXPECT_EQ(errors, "nembrel: map grid: " + std::to_string(expected) + " entries out of range cleared\n");

    gMapGrid.playableSize = 600;
    load(write());
    EXPECT_EQ(gMapGrid.playableSize, 500);
    // Writing the repaired state and loading it again reports nothing, so a repair leaves only
    // values that the load itself accepts.
    EXPECT_EQ(load(write()), "");
}

// The rebuild passes' state in the middle of a local change: the marks of
// the area, the rows it widened and the two counts.
struct RebuildState {
    std::vector<uint8_t> marks;
    int32_t firstRow;
    int32_t lastRow;
    int32_t restamp;
    int32_t terrain;

    // The marks are copied into a vector, so a snapshot stays as it was when a load or a restamp
    // changes the grid.
    static RebuildState now() {
        return {std::vector<uint8_t>(gMapGrid.rebuildMark, gMapGrid.rebuildMark + MAP_TILE_COUNT),
                gPathFinder.rebuildRowFirst, gPathFinder.rebuildRowLast, gMapGrid.restampPending,
                gMapGrid.terrainPending};
    }
    // The defaulted comparison covers every member, so a field added to the struct is compared
    // without further work, but now() must fill it as well.
    bool operator==(const RebuildState&) const = default;
};

// Brings the passes to rest, so that marks left from building the small world do not mix with
// those a test sets. The two counts are cleared last and end at 0 whatever the row reset leaves in
// them.
void settleRebuilds() {
    std::memset(gMapGrid.rebuildMark, 0, sizeof gMapGrid.rebuildMark);
    gPathFinder.resetRebuildRows(0);
    gMapGrid.restampPending = 0;
    gMapGrid.terrainPending = 0;
}

TEST_F(WorldSaveBlocksTest, TheRebuildPassesGoOnAfterALoadWhereTheSaveLeftThem) {
    support::SmallWorld world;
    settleRebuilds();
    gPathFinder.markRebuildArea(3, 250, 250);
    const RebuildState saved = RebuildState::now();
    // These checks make sure there is pending work to save; comparing two idle states would prove
    // nothing.
    ASSERT_EQ(saved.restamp, 1);
    ASSERT_LE(saved.firstRow, 250);
    const std::vector<uint8_t> file = write();
    // The load lands on a grid that a reset marked whole, with no rows.
    gPathFinder.resetRebuildRows(1);
    EXPECT_EQ(load(file), "");
    EXPECT_TRUE(RebuildState::now() == saved);
    // The restamp that follows touches the changed area only: the tiles of
    // its rows outside the area keep their mark of 0.
    gMapGrid.restampStructures();
    int32_t marked = 0;
    for (int32_t t = 0; t < MAP_TILE_COUNT; ++t) {
        // One restamp takes one off each mark, so a 3 becomes 2. A mark of 0 must stay 0 and not
        // go below it.
        EXPECT_EQ(gMapGrid.rebuildMark[t], saved.marks[t] == 0 ? 0 : saved.marks[t] - 1) << t;
        marked += saved.marks[t] != 0 ? 1 : 0;
    }
    // At least nine tiles must have been marked, or the loop above could pass on an empty grid.
    EXPECT_GT(marked, 8);
}

TEST_F(WorldSaveBlocksTest, HostileRebuildStateIsRepairedAndAnOlderFileKeepsTheReset) {
    support::SmallWorld world;
    settleRebuilds();
    const int32_t a = MapView::tileToSlot(250, 250);
    // The highest mark the load lets stand is 3, so this 9 must come back as 3 with one report.
    gMapGrid.rebuildMark[a] = 9;
    struct Case {
        int32_t first, last, restamp;
        bool kept;
    };
    // Rows are kept when they are the empty pair or run upwards inside the map. They are refused
    // when past the end, negative, in falling order, or when the last row equals MAP_ROWS, one too
    // many. The restamp word is judged apart from them: 5, -3 and 2 all become 1, and 0 stays 0.
    const Case cases[] = {{REBUILD_ROWS_EMPTY_FIRST, 0, 0, true}, {0, MAP_ROWS - 1, 1, true}, {40, 41, 0, true},
                          {600, 700, 5, false},  {-1, 10, -3, false}, {30, 20, 2, false}, {10, MAP_ROWS, 1, false}};
    for (const Case& c : cases) {
        gPathFinder.rebuildRowFirst = c.first;
        gPathFinder.rebuildRowLast = c.last;
        gMapGrid.restampPending = c.restamp;
        const std::vector<uint8_t> file = write();
        gPathFinder.resetRebuildRows(1);
        const std::string errors = load(file);
        EXPECT_EQ(gMapGrid.rebuildMark[a], 3) << c.first;
        EXPECT_NE(errors.find("1 rebuild marks out of range lowered"), std::string::npos) << c.first;
        // The word "rows" must appear in the report exactly when the rows were refused. Refused
        // rows go back to the empty pair, as the next two checks show.
        EXPECT_EQ(errors.find("rows") != std::string::npos, !c.kept) << errors;
        EXPECT_EQ(gPathFinder.rebuildRowFirst, c.kept ? c.first : REBUILD_ROWS_EMPTY_FIRST) << c.first;
        EXPECT_EQ(gPathFinder.rebuildRowLast, c.kept ? c.last : 0) << c.first;
        EXPECT_EQ(gMapGrid.restampPending, c.restamp == 0 ? 0 : 1) << c.first;
        // The load has just lowered the mark to 3, so it is raised again, or the next case would
        // have nothing to report.
        gMapGrid.rebuildMark[a] = 9;
    }
    // A file written before these blocks leaves the load's reset as it was.
    gPathFinder.markRebuildArea(3, 100, 300);
    // A skipped entry is left out of the written file, which then looks like one from before these
    // blocks. The flags go back to 0 before the load, so the load looks for both blocks and has to
    // cope with not finding them.
    list_.find(REBUILD_MARKS_BLOCK)->skip = 1;
    list_.find(REBUILD_ROWS_BLOCK)->skip = 1;
    const std::vector<uint8_t> older = write();
    list_.find(REBUILD_MARKS_BLOCK)->skip = 0;
    list_.find(REBUILD_ROWS_BLOCK)->skip = 0;
    // The load helper starts with the same grid reset, so this snapshot is the state the load
    // should leave untouched.
    gMapGrid.reset();
    gPathFinder.resetRebuildRows(1);
    const RebuildState reset = RebuildState::now();
    EXPECT_EQ(load(older), "");
    EXPECT_TRUE(RebuildState::now() == reset);
}

TEST_F(WorldSaveBlocksTest, TheViewsMarksAreClearedBeforeASaveAndNotLoaded) {
    const int32_t s = MapView::tileToSlot(250, 250);
    gMapGrid.tileFlags2[s] = TILE2_SEE_THROUGH_NOW | TILE2_COVER_1 | TILE2_COVER_2 | TILE2_ENTRANCE;
    const std::vector<uint8_t> file = write();
    // The write itself clears the three view marks in the live grid and leaves the entrance bit,
    // which belongs to the world.
    EXPECT_EQ(gMapGrid.tileFlags2[s], TILE2_ENTRANCE);
    load(file);
    EXPECT_EQ(gMapGrid.tileFlags2[s], TILE2_ENTRANCE);
    // Nor from a file that carries them.
    gMapGrid.tileFlags2[s] = TILE2_SEE_THROUGH_NOW | TILE2_ENTRANCE;
    // Without its hook the block is written with the marks still in it, so the second load shows
    // that reading removes them too.
    list_.setBeforeSave(3019, nullptr);
    const std::vector<uint8_t> marked = write();
    load(marked);
    EXPECT_EQ(gMapGrid.tileFlags2[s], TILE2_ENTRANCE);
}

TEST_F(WorldSaveBlocksTest, TheViewDataIsNotReadAndAFarScrollIsReset) {
    gMapView.viewData[5] = 9;
    // Far beyond any place on the map, so the load must refuse it.
    gMapView.scrollX = 1 << 30;
    const std::vector<uint8_t> file = write();
    gMapView.viewData[5] = 0;
    load(file);
    EXPECT_EQ(gMapView.viewData[5], 0);
    // Only scrollX was made bad, yet both parts of the scroll are checked, so the view ends at 32
    // and 8 as a pair.
    EXPECT_EQ(gMapView.scrollX, 32);
    EXPECT_EQ(gMapView.scrollY, 8);
}

}  // namespace
