// The map editor's chores: the area marks' modes, the objects placed by
// item, the fog on the way into the editor, and nothing of it in a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "chore_world.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;

constexpr int32_t EDITOR = 12;
// Turns tile coordinates into the index that areaMark, the fog maps and the spawn points' cell
// share.
int32_t cell(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

// The state is tested along with the type, so a freed record is not counted whatever type it still
// holds.
int32_t countFlies(int32_t type) {
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE && f.typeCopy() == type ? 1 : 0;
    return n;
}
// The free check matters most for kind 0, which a cleared, unused record would also match.
int32_t countPeeps(int32_t kind) {
    int32_t n = 0;
    for (const PeepRecord& p : gPeepManager.peeps) n += p.state != PEEP_FREE && p.kindCopy == kind ? 1 : 0;
    return n;
}

class MapEditing : public ChoreWorld {
public:
    // The mode is set after the base setup, so that nothing done there can replace it.
    void SetUp() override {
        ChoreWorld::SetUp();
        gGameMode.state = EDITOR;
    }
    static int32_t place(uint32_t x, uint32_t y, uint32_t item) { return run(CHORE_PLACE_OBJECT, {x, y, item}); }
};

// The cell starts at 9, a value none of the five modes writes, so a write by 519 or 525 would
// show. Counting down from 524 then changes the cell at each step, 9 to 4, 3, 2, 1 and 0, and a
// mode that wrote nothing would be caught.
TEST_F(MapEditing, AreaMarkModes520To524GiveMarks0To4AndOthersDoNothing) {
    world->walkableSquare(240, 240, 10);
    const int32_t at = cell(244, 244);
    gMapGrid.areaMark[at] = 9;
    EXPECT_EQ(run(CHORE_MARK_AREA, {244, 244, 519, 1}), 0);
    EXPECT_EQ(run(CHORE_MARK_AREA, {244, 244, 525, 1}), 0);
    EXPECT_EQ(gMapGrid.areaMark[at], 9);
    for (uint32_t mode = 524; mode >= 520; --mode) {
        EXPECT_EQ(run(CHORE_MARK_AREA, {244, 244, mode, 1}), 1) << mode;
        EXPECT_EQ(gMapGrid.areaMark[at], mode - 520) << mode;
    }
    // A radius index above 7.
    EXPECT_EQ(run(CHORE_MARK_AREA, {244, 244, 521, 8}), 0);
}

// Each row compares a count before and after placing: item 50 must add one fly of type 55, item
// 490 one peep of kind 48. A flyType of 0 switches the count to peeps.
TEST_F(MapEditing, AnObjectIsAFlyOrACreatureByItsItemAndNothingElse) {
    struct Case {
        uint32_t item;
        int32_t flyType;  // 0: a creature
        int32_t kind;
    };
    const Case cases[] = {{50, 55, 0}, {504, 57, 0}, {509, 68, 0}, {533, 78, 0}, {490, 0, 48}, {491, 0, 52},
                          {500, 0, 57}, {503, 0, 59}, {505, 0, 61}, {506, 0, 62}, {508, 0, 64}, {514, 0, 67}};
    uint32_t x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int32_t before = c.flyType != 0 ? countFlies(c.flyType) : countPeeps(c.kind);
        EXPECT_EQ(place(x, 220, c.item), 1);
        EXPECT_EQ(c.flyType != 0 ? countFlies(c.flyType) : countPeeps(c.kind), before + 1);
        // Keeps the objects on separate tiles: the twelve rows run from x 200 to 233.
        x += 3;
    }
    // An item the table does not name makes no peep of kind 0.
    const uint32_t live = gPeepManager.livePeepCount;
    const int32_t flies = countFlies(55);
    EXPECT_EQ(place(260, 220, 499), 0);
    EXPECT_EQ(place(261, 220, 20), 0);
    EXPECT_EQ(countPeeps(0), 0);
    EXPECT_EQ(gPeepManager.livePeepCount, live);
    EXPECT_EQ(countFlies(55), flies);
}

TEST_F(MapEditing, ABeaconTakesTheLowestNumberNoLiveBeaconCarries) {
    auto numbers = [] {
        std::vector<int32_t> out;
        for (const FlyRecord& f : gFlyPool.records)
            if (f.state != FLY_FREE && f.typeCopy() == 69) out.push_back(f.parameter);
        return out;
    };
    EXPECT_EQ(place(200, 200, 445), 1);
    EXPECT_EQ(place(204, 200, 445), 1);
    EXPECT_EQ(place(208, 200, 445), 1);
    // Compared unsorted, so this also expects the pool order to follow the order of placing.
    EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2, 3}));
    // The second goes: the next takes 2 again.
    for (FlyRecord& f : gFlyPool.records)
        if (f.state != FLY_FREE && f.typeCopy() == 69 && f.parameter == 2) gFlyPool.freeFly(f.slot);
    EXPECT_EQ(place(212, 200, 445), 1);
    std::vector<int32_t> after = numbers();
    // Sorted this time, because the new beacon's place in the pool is not what is being tested,
    // only that the number 2 is back.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<int32_t>{1, 2, 3}));
}

// Compares random draws as well as results, since the draws move the shared table cursor.
TEST_F(MapEditing, TheLavaBeetleGoesOnlyOnFieldBAndGivesASpawnPointWithOneDraw) {
    world->flagSquare(230, 230, 4, TILE_FIELD_B);
    const uint32_t points = gPeepManager.spawnPointCount;
    // The beetle off field B, any other object on it: nothing.
    EXPECT_EQ(place(200, 200, 507), 0);
    EXPECT_EQ(place(231, 231, 490), 0);
    EXPECT_EQ(place(231, 231, 50), 0);
    EXPECT_EQ(gPeepManager.spawnPointCount, points);
    // What a creature's creation draws itself, and the beetle's one draw more.
    auto drawsOf = [](uint32_t x, uint32_t y, uint32_t item) {
        const uint32_t before = gRandomTable.mainCursor;
        EXPECT_EQ(place(x, y, item), 1);
        // The cursor wraps, so the table length is added before subtracting. Going from the last
        // index to index 2 gives 3 draws instead of a negative number.
        return (gRandomTable.mainCursor + RANDOM_TABLE_VALUES - before) % RANDOM_TABLE_VALUES;
    };
    const uint32_t creation = drawsOf(210, 210, 490);
    EXPECT_EQ(drawsOf(231, 231, 507), creation + 1);
    EXPECT_EQ(countPeeps(63), 1);
    // Fatal on failure, because the next lines read the entry at index points, which exists only
    // if the list grew.
    ASSERT_EQ(gPeepManager.spawnPointCount, points + 1);
    EXPECT_EQ(gPeepManager.spawnPoints[points].cell, cell(231, 231));
    EXPECT_LT(gPeepManager.spawnPoints[points].countdown, 4000);
    // A full list takes no more, and draws nothing for them.
    gPeepManager.spawnPointCount = SPAWN_POINT_SLOTS;
    // drawsOf also expects a result of 1: the beetle is still created, and only the spawn point
    // and its extra draw are left out.
    EXPECT_EQ(drawsOf(232, 232, 507), creation);
    EXPECT_EQ(gPeepManager.spawnPointCount, static_cast<uint32_t>(SPAWN_POINT_SLOTS));
}

// Accepts states 12, 101 and 124 without a session, and refuses 14, 16 and the editor once the
// chore goes through issueHere.
TEST_F(MapEditing, TheFogIsSetInTheEditorAndOnTheWayInButNeverInAGame) {
    const uint8_t* fog = gMapGrid.fogOf(2);
    ASSERT_NE(fog, nullptr);
    const int32_t at = cell(250, 250);
    struct Case {
        int32_t state;
        bool session;
        int32_t result;
    };
    const Case cases[] = {{12, false, 1}, {101, false, 1}, {124, false, 1}, {14, false, 0}, {16, false, 0},
                          {12, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        leaveSession();
        // Refogs the cell before each row. Otherwise the 0 left by state 124 would still be there
        // for state 14, which expects 255.
        gMapGrid.setFog(0, at, 255);
        gGameMode.state = c.state;
        const int32_t result = c.session ? issueHere(CHORE_SET_FOG, {250, 250, 2, 340}, 2)
                                         : run(CHORE_SET_FOG, {250, 250, 2, 340}, 2);
        EXPECT_EQ(result, c.result);
        // Always the issuing player's map.
        EXPECT_EQ(fog[at], c.result != 0 ? 0 : 255);
        EXPECT_EQ(gMapGrid.fogOf(1)[at], 255);
    }
}

// The fourth word picks the operation: with 0 the first word is a playable size, with 1 the first
// two are a tile to rebuild around. A refused size of 301 must leave the earlier 300 in place.
TEST_F(MapEditing, ThePlayableSizeAndTheRebuildOfAnArea) {
    EXPECT_EQ(run(CHORE_REBUILD_MAP_AREA, {300, 0, 0, 0}), 1);
    EXPECT_EQ(gMapGrid.playableSize, 300);
    EXPECT_EQ(run(CHORE_REBUILD_MAP_AREA, {301, 0, 0, 0}), 0) << "a size the map does not know";
    EXPECT_EQ(gMapGrid.playableSize, 300);
    // Cleared first, so the 1 expected below must come from the rebuild.
    gMapGrid.groundItemPlaced = 0;
    EXPECT_EQ(run(CHORE_REBUILD_MAP_AREA, {250, 250, 0, 1}), 1);
    EXPECT_EQ(gMapGrid.groundItemPlaced, 1);
    EXPECT_EQ(run(CHORE_REBUILD_MAP_AREA, {2, 2, 0, 1}), 0) << "off the diamond";
}

}  // namespace
