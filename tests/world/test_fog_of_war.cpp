// The fog maps of players 1-4: who writes which map, the shared value, what
// the view shows, and the fog's, the light's and the ambient values' blocks
// through the saved-data file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "net/multiplayer_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/world_save_blocks.h"

namespace {

using support::SmallWorld;

// Copies every player's map end to end into one vector. The copy does not follow later writes, so
// a test can take it before an action and compare the whole fog afterwards.
std::vector<uint8_t> allFog() {
    const auto* p = reinterpret_cast<const uint8_t*>(gMapGrid.fog);
    return std::vector<uint8_t>(p, p + sizeof gMapGrid.fog);
}

class FogOfWarTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        addWorldSaveBlocks(list_);
    }

    // EXPECT is used here and in load because ASSERT returns without a value, which a function
    // with a result does not allow. After a failure the test goes on with whatever bytes there
    // are.
    std::vector<uint8_t> write(SaveBlockList& list) {
        std::vector<uint8_t> file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
        return file;
    }

    // Loads into a grid set back to its start values; returns what the load
    // wrote to standard error.
    std::string load(const std::vector<uint8_t>& file) {
        // Without this reset, values left from before the save would pass for loaded ones.
        gMapGrid.reset();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list_.entries(), file.data(), file.size(), false));
        return testing::internal::GetCapturedStderr();
    }

    SaveBlockList list_;
};

TEST_F(FogOfWarTest, EachPlayerHasAMapAndTheViewShowsTheLocalPlayers) {
    EXPECT_EQ(gMapGrid.fogOf(0), nullptr);
    EXPECT_EQ(gMapGrid.fogOf(5), nullptr);
    EXPECT_EQ(gMapGrid.fogOf(-1), nullptr);
    // Players count from 1 and the array from 0, so player 1 has fog[0]. Numbers outside 1 to
    // FOG_PLAYERS get a null pointer, which callers must expect.
    for (int32_t p = 1; p <= FOG_PLAYERS; ++p) EXPECT_EQ(gMapGrid.fogOf(p), gMapGrid.fog[p - 1]);
    // A fresh map is unseen by all.
    for (uint8_t v : allFog()) ASSERT_EQ(v, 255);
    // The view falls back to player 1's map when the local player's number has no map, as with 0
    // and 7 below.
    struct Case {
        int32_t local;
        int32_t shown;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{0, 1}, Case{7, 1}}) {
        gMultiplayerManager.localPlayer = c.local;
        EXPECT_EQ(gMapGrid.viewedFog(), gMapGrid.fogOf(c.shown)) << c.local;
    }
}

TEST_F(FogOfWarTest, WritersChangeTheMapOfTheirPlayerAndPlayerZeroChangesAll) {
    SmallWorld world;
    const int32_t slot = MapView::tileToSlot(250, 250);
    struct Case {
        int32_t player;
        bool changes[FOG_PLAYERS];
    };
    // Player 0 stands for all four maps in a write, though fogOf(0) is null. Numbers outside 0 to
    // 4 write nothing.
    const Case cases[] = {{1, {true, false, false, false}},
                          {3, {false, false, true, false}},
                          {0, {true, true, true, true}},
                          {5, {false, false, false, false}},
                          {-2, {false, false, false, false}}};
    for (const Case& c : cases) {
        // Each case starts again from 100. For a changed map the calls then give 100, 40, still 40
        // after the 90, and at last 150.
        gMapGrid.fillFog(100);
        gMapGrid.lowerFog(c.player, slot, 40);
        // Lowering keeps the lower value.
        gMapGrid.lowerFog(c.player, slot, 90);
        for (int32_t p = 0; p < FOG_PLAYERS; ++p) EXPECT_EQ(gMapGrid.fog[p][slot], c.changes[p] ? 40 : 100) << c.player;
        // Setting replaces it.
        gMapGrid.setFog(c.player, slot, 150);
        for (int32_t p = 0; p < FOG_PLAYERS; ++p) {
            // 150 lies above both 40 and 100, so a setFog that kept the lower value would fail
            // here.
            EXPECT_EQ(gMapGrid.fog[p][slot], c.changes[p] ? 150 : 100) << c.player;
        }
    }
    const std::vector<uint8_t> before = allFog();
    // These are the slots just before and just past the map. Player 0 is used so that a stray
    // write to any of the maps would count, and the shared value reads as unseen, 255.
    for (int32_t bad : {-1, MAP_TILE_COUNT}) {
        gMapGrid.lowerFog(0, bad, 0);
        gMapGrid.setFog(0, bad, 0);
        EXPECT_EQ(gMapGrid.sharedFog(bad), 255);
    }
    EXPECT_TRUE(allFog() == before);
}

TEST_F(FogOfWarTest, EveryPlayersFogComesBackFromASave) {
    SmallWorld world;
    for (int32_t p = 0; p < FOG_PLAYERS; ++p) {
        // The start slot, and the factor p + 3, differ by player, so maps that came back swapped
        // would not match. Values keep their low 8 bits: for p = 0, slot 104 gives 312, stored as
        // 56.
        for (int32_t s = p; s < MAP_TILE_COUNT; s += 13) gMapGrid.fog[p][s] = static_cast<uint8_t>(s * (p + 3));
    }
    const std::vector<uint8_t> before = allFog();
    load(write(list_));
    EXPECT_TRUE(allFog() == before);
}

TEST_F(FogOfWarTest, AFileWithPlayerOnesFogOnlyGivesItToEveryPlayer) {
    SmallWorld world;
    // The pattern runs from 0 to 250 and so never holds 255, the value of a fresh map. A map the
    // load left untouched cannot match it.
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) gMapGrid.fog[0][s] = static_cast<uint8_t>(s % 251);
    // Player 2 now differs from player 1, who has 5 in this slot. The load must bring 5 to both.
    gMapGrid.fog[1][5] = 1;
    const std::vector<uint8_t> first(gMapGrid.fog[0], gMapGrid.fog[0] + MAP_TILE_COUNT);
    // The skip mark keeps the other players' block out of the file. It is taken off again before
    // the load, so the reader expects the block and has to cope with its absence.
    list_.find(FOG_OTHER_PLAYERS_BLOCK)->skip = 1;
    const std::vector<uint8_t> file = write(list_);
    list_.find(FOG_OTHER_PLAYERS_BLOCK)->skip = 0;
    load(file);
    for (int32_t p = 1; p <= FOG_PLAYERS; ++p) {
        EXPECT_TRUE(std::memcmp(gMapGrid.fogOf(p), first.data(), MAP_TILE_COUNT) == 0) << p;
    }
}

TEST_F(FogOfWarTest, TheLightIsWrittenAsZerosAndNotLoaded) {
    SmallWorld world;
    // What the view stamped this frame stays through a save.
    gMapGrid.light[MapView::tileToSlot(250, 250)] = 168;
    const std::vector<uint8_t> file = write(list_);
    EXPECT_EQ(gMapGrid.light[MapView::tileToSlot(250, 250)], 168);
    // The entry's data is a buffer of zeros apart from the grid's light, which is why the save can
    // write zeros while the map keeps its 168.
    const SaveBlockEntry* light = list_.find(3101);
    ASSERT_NE(light, nullptr);
    std::vector<uint8_t> zeros(MAP_TILE_COUNT, 0);
    EXPECT_TRUE(std::memcmp(light->data, zeros.data(), MAP_TILE_COUNT) == 0);

    // A file whose light block holds anything: none of it reaches the map.
    static uint8_t lit[MAP_TILE_COUNT];
    // 0x55 is neither the buffer's 0 nor the 255 of a reset map, so a byte that got through to
    // either would show.
    std::memset(lit, 0x55, sizeof lit);
    SaveBlockList other;
    other.add(3101, lit, sizeof lit, true);
    const std::vector<uint8_t> strange = write(other);
    gMapGrid.reset();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list_.entries(), strange.data(), strange.size(), false));
    EXPECT_EQ(gMapGrid.light[MapView::tileToSlot(250, 250)], 255);
    EXPECT_TRUE(std::memcmp(light->data, zeros.data(), MAP_TILE_COUNT) == 0);
}

TEST_F(FogOfWarTest, AmbientValuesOutOfTheirRangesAreClearedOnLoad) {
    SmallWorld world;
    // The expected values stand in the order counter, a, b, cursor, and repaired is how many of
    // the four the load sets to 0.
    struct Case {
        int32_t counter, a, b, cursor;
        int32_t expect[4];
        int32_t repaired;
    };
    // The rows sit on the limits: 179 is kept and 180 cleared for a, 79 kept and 80 cleared for b.
    // The cursor 123 is cleared although it lies between the kept values 0 and 125600, so lying
    // between the limits is not enough.
    const Case cases[] = {
        {77, 179, 79, 125600, {77, 179, 79, 125600}, 0},
        {0, 0, 0, 0, {0, 0, 0, 0}, 0},
        {-5, 180, -1, 123, {0, 0, 0, 0}, 4},
        {INT32_MAX, -7, 80, 125800, {INT32_MAX, 0, 0, 0}, 3},
        {3, 5, 6, -200, {3, 5, 6, 0}, 1},
    };
    for (const Case& c : cases) {
        gMapGrid.emitterTickCounter = c.counter;
        gMapGrid.emitterCountdownA = c.a;
        gMapGrid.emitterCountdownB = c.b;
        gMapGrid.decaySweepCursor = c.cursor;
        const std::string errors = load(write(list_));
        EXPECT_EQ(gMapGrid.emitterTickCounter, c.expect[0]) << c.counter;
        EXPECT_EQ(gMapGrid.emitterCountdownA, c.expect[1]) << c.a;
        EXPECT_EQ(gMapGrid.emitterCountdownB, c.expect[2]) << c.b;
        EXPECT_EQ(gMapGrid.decaySweepCursor, c.expect[3]) << c.cursor;
        // With nothing to repair the search is for the bare word, so the check below then demands
        // that the load says nothing at all about ambient values.
        const std::string line =
            c.repaired > 0 ? "map grid: " + std::to_string(c.repaired) + " ambient values out of range" : "ambient";
        EXPECT_EQ(errors.find(line) != std::string::npos, c.repaired > 0) << errors;
        // Counting on from the largest count does not overflow.
        gMapGrid.tickAmbientEvents();
    }
}

TEST_F(FogOfWarTest, ALoadCollectsTheEmittersOfTheFlagsItBrings) {
    SmallWorld world;
    world.paintEmitters(200, 200, 3, 0);
    ASSERT_EQ(gMapGrid.emitterCount, 9);
    // The load resets the grid first, so the nine emitters of the 3 by 3 square must be gathered
    // anew from the loaded flags.
    load(write(list_));
    EXPECT_EQ(gMapGrid.emitterCount, 9);
    EXPECT_EQ(gMapGrid.emitterSlots[0], MapView::tileToSlot(200, 200));
}

}  // namespace
