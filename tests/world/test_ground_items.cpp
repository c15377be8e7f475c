// Ground items on the grid and through their tick: their squares and
// marks, turf growing into a green, wrecks and rubble smoking on their
// timers, and the flat items' rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "gfx/animation_defs.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// The calls of the fly effects, with the tick on which they came.
struct EffectLog {
    struct Call {
        std::string text;
        int32_t tick;
    };
    std::vector<Call> calls;
    int32_t tick = 0;

    // A static function, since the trace takes a plain function and passes the log back as the
    // context pointer. The rfind at position 0 is a prefix test, so only steps that begin with the
    // spawn name are kept.
    static void observe(void* context, const char* step) {
        auto* log = static_cast<EffectLog*>(context);
        const std::string s(step);
        if (s.rfind("FlyPool::spawn", 0) == 0) log->calls.push_back({s, log->tick});
    }
};

class GroundItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        // The world is an optional so that it can be built here, after the reset, and not together
        // with the fixture.
        world_.emplace(500);
        // A fixed fill makes the draws repeatable, and tests copy the table to foretell them.
        gRandomTable.fill(77);
        gGameMode.gameTick = 1;
        app::setTraceObserver(EffectLog::observe, &log_);
    }
    // The observer holds a pointer to log_, which dies with the fixture, so it must be taken off
    // before then.
    void TearDown() override { app::setTraceObserver(nullptr, nullptr); }

    static VegetationManager& m() { return gVegetationManager; }
    static int32_t slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
    // Both counters go up before the pass, so an effect in the first pass is logged with tick 1.
    // The log's tick counts only these calls, while gameTick starts from 1.
    void tickItems() {
        ++log_.tick;
        ++gGameMode.gameTick;
        m().tickGroundItems();
    }

    std::optional<support::SmallWorld> world_;
    EffectLog log_;
};

TEST_F(GroundItemsTest, AnItemMarksItsSquareAndIsRefusedWhereOneLies) {
    // The marks go on the middle tile of the square to come, which shows that placing clears more
    // than the item's first tile.
    gMapGrid.tileFlags[slot(201, 201)] |= TILE_FIELD_A | TILE_GROUND_1;
    const int32_t rock = world_->placeGroundItem(3, 200, 200, 2);
    ASSERT_EQ(rock, 1);
    const GroundItem& g = m().groundItems[rock];
    EXPECT_EQ(g.state, OBJECT_NEW);
    EXPECT_EQ(g.footprintSize, 3);
    // A 3 by 3 item has nine frames for each parameter value, so parameter 2 starts at 18 + 321 =
    // 339.
    EXPECT_EQ(g.frame, 9u * 2 + 321);
    EXPECT_EQ(g.spriteSet, 7);
    EXPECT_EQ(g.cell, static_cast<uint32_t>(slot(200, 200)));
    for (int32_t dy = 0; dy < 3; ++dy)
        for (int32_t dx = 0; dx < 3; ++dx) {
            const int32_t s = slot(200 + dx, 200 + dy);
            // Plants and ground items share this index. An item is stored as its number plus the
            // base, so item 1 is the base + 1.
            EXPECT_EQ(gMapGrid.vegIndex[s], GROUND_ITEM_INDEX_BASE + rock);
            EXPECT_NE(gMapGrid.tileFlags[s] & TILE_ITEM, 0u);
        }
    // Rocks take the painted ground and the fields off their tiles.
    EXPECT_EQ(gMapGrid.tileFlags[slot(201, 201)] & (TILE_FIELD_A | TILE_GROUND_1), 0u);
    EXPECT_EQ(gMapGrid.groundItemPlaced, 1);
    // A square that overlaps it is refused.
    EXPECT_EQ(world_->placeGroundItem(2, 202, 202), 0);
    EXPECT_EQ(world_->placeGroundItem(1, 202, 202), 0);
    // A flat item beside it is fine, and another flat one over it is not.
    EXPECT_NE(world_->placeGroundItem(6, 203, 200, 48), 0);
    EXPECT_EQ(world_->placeGroundItem(5, 203, 200), 0);
    // Kinds outside the table and squares off the map are nothing.
    EXPECT_EQ(world_->placeGroundItem(0, 250, 250), 0);
    EXPECT_EQ(world_->placeGroundItem(12, 250, 250), 0);
    EXPECT_EQ(world_->placeGroundItem(40, 250, 250), 0);
    EXPECT_EQ(world_->placeGroundItem(4, 497, 249), 0);
}

TEST_F(GroundItemsTest, TheFieldPlantNeedsFieldAOrEmitterGround) {
    EXPECT_EQ(world_->placeGroundItem(GROUND_ITEM_FIELD_PLANT, 250, 250), 0);
    // The same tile that was just refused now takes the plant, so the flag alone decides.
    gMapGrid.tileFlags[slot(250, 250)] |= TILE_FIELD_A;
    const int32_t n = world_->placeGroundItem(GROUND_ITEM_FIELD_PLANT, 250, 250);
    ASSERT_NE(n, 0);
    // A flat item keeps the field under it.
    EXPECT_EQ(gMapGrid.tileFlags[slot(250, 250)] & (TILE_FIELD_A | TILE_FLAT_ITEM), TILE_FIELD_A | TILE_FLAT_ITEM);
    gMapGrid.tileFlags[slot(252, 250)] |= TILE_EMITTER;
    EXPECT_NE(world_->placeGroundItem(GROUND_ITEM_FIELD_PLANT, 252, 250), 0);
}

TEST_F(GroundItemsTest, RemovalClearsTheSquareAndOnlyEntriesThatStillNameTheItem) {
    const int32_t n = world_->placeGroundItem(2, 220, 220);
    // One tile is made to name something else. Removal must leave that 55 alone, yet it still
    // takes the item mark off all four tiles.
    gMapGrid.vegIndex[slot(221, 221)] = 55;
    m().removeGroundItem(n);
    EXPECT_EQ(m().groundItems[n].state, OBJECT_FREE);
    EXPECT_EQ(gMapGrid.vegIndex[slot(220, 220)], 0);
    EXPECT_EQ(gMapGrid.vegIndex[slot(221, 221)], 55);
    for (int32_t dy = 0; dy < 2; ++dy)
        for (int32_t dx = 0; dx < 2; ++dx) EXPECT_EQ(gMapGrid.tileFlags[slot(220 + dx, 220 + dy)] & TILE_ITEM, 0u);
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
    // By its tile.
    const int32_t turf = world_->placeGroundItem(6, 230, 230, 32);
    m().removeAtTile(slot(230, 230));
    EXPECT_EQ(m().groundItems[turf].state, OBJECT_FREE);
}

TEST_F(GroundItemsTest, StampingWritesTheFramesInTheSquaresOrder) {
    const int32_t n = world_->placeGroundItem(2, 220, 220, 3);
    // A turned map shows that the frames follow the view: this rotation reads order[1] of each
    // square entry.
    gMapGrid.rotation = MAP_ROTATION_2;
    gMapGrid.stampGroundItem(n);
    for (int32_t i = 0; i < 4; ++i) {
        const SquareEntry& e = gMapGrid.squareEntry(i, 2);
        const int32_t s = slot(220 + e.dx, 220 + e.dy);
        // Four frames belong to each parameter value of a 2 by 2 item, so parameter 3 starts at 12
        // + 465 = 477 and the tile's place in the order is added.
        EXPECT_EQ(gMapGrid.spriteLayers[0].frame[s], 4 * 3 + 465 + e.order[1]);
        EXPECT_EQ(gMapGrid.spriteLayers[0].set[s], 7);
        EXPECT_EQ(gMapGrid.spriteLayers[1].frame[s], 1);
        EXPECT_EQ(gMapGrid.spriteLayers[1].set[s], 20);
    }
    // The editor's preview goes to layer 3, refused beside a plant or onto an item.
    gMapGrid.paintGroundItemLayer(240, 240, 1, 2);
    EXPECT_EQ(gMapGrid.spriteLayers[3].frame[slot(240, 240)], 2 + 529);
    // The item placed above still lies on this tile, so the preview is refused and layer 3 keeps
    // 0.
    gMapGrid.paintGroundItemLayer(220, 220, 1, 2);
    EXPECT_EQ(gMapGrid.spriteLayers[3].frame[slot(220, 220)], 0);
}

TEST_F(GroundItemsTest, TurfRisesOneLevelAmongLevelTwoNeighboursAndNoFurther) {
    const int32_t centre = world_->placeGroundItem(GROUND_ITEM_TURF, 250, 250, 32);
    for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}})
        ASSERT_NE(world_->placeGroundItem(GROUND_ITEM_TURF, 250 + dx, 250 + dy, 32), 0);
    EXPECT_EQ(m().groundItemLevelAt(slot(250, 250)), 2);
    // The high timer makes the centre old enough to rise. The young turf further down has the same
    // neighbours but is left with its timer as placed.
    m().groundItems[centre].timer = 300;
    for (int32_t t = 0; t < 2000; ++t) tickItems();
    EXPECT_EQ(m().groundItemLevelAt(slot(250, 250)), 3);
    EXPECT_EQ(m().groundItems[centre].frame, 16u + 1);
    // The neighbours stay at level 2, as each has turf on just one of its four sides, the centre.
    for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}})
        EXPECT_EQ(m().groundItemLevelAt(slot(250 + dx, 250 + dy)), 2);
    // A young turf does not rise at all.
    const int32_t young = world_->placeGroundItem(GROUND_ITEM_TURF, 300, 250, 32);
    for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}})
        world_->placeGroundItem(GROUND_ITEM_TURF, 300 + dx, 250 + dy, 32);
    for (int32_t t = 0; t < 90; ++t) tickItems();
    EXPECT_EQ(m().groundItems[young].parameter, 32);
    // A tile with no item on it has level 0.
    EXPECT_EQ(m().groundItemLevelAt(slot(100, 250)), 0);
}

TEST_F(GroundItemsTest, AFlatItemGoesWhenItsTileGetsAPlantOrAStructure) {
    const int32_t a = world_->placeGroundItem(5, 250, 250);
    const int32_t b = world_->placeGroundItem(5, 260, 250);
    const int32_t c = world_->placeGroundItem(5, 270, 250);
    tickItems();
    // Three ways to lose a tile are tried in one tick: a plant's entry, a structure on the tile,
    // and an entry that names a different ground item.
    gMapGrid.vegIndex[slot(250, 250)] = 12;
    gMapGrid.structureIndex[slot(260, 250)] = 3;
    gMapGrid.vegIndex[slot(270, 250)] = GROUND_ITEM_INDEX_BASE + 99;
    tickItems();
    EXPECT_EQ(m().groundItems[a].state, OBJECT_FREE);
    EXPECT_EQ(gMapGrid.vegIndex[slot(250, 250)], 12) << "the plant keeps its entry";
    EXPECT_EQ(m().groundItems[b].state, OBJECT_FREE);
    // Another item's entry: only this item's mark and slot go.
    EXPECT_EQ(m().groundItems[c].state, OBJECT_FREE);
    EXPECT_EQ(gMapGrid.vegIndex[slot(270, 250)], GROUND_ITEM_INDEX_BASE + 99);
    EXPECT_EQ(gMapGrid.tileFlags[slot(270, 250)] & TILE_FLAT_ITEM, 0u);
    // An item whose tile lost its mark goes too.
    const int32_t d = world_->placeGroundItem(1, 280, 250);
    tickItems();
    // Only the mark is taken off. The tile's index still names the item, so the mark by itself is
    // needed for the item to stay.
    gMapGrid.tileFlags[slot(280, 250)] &= ~TILE_ITEM;
    tickItems();
    EXPECT_EQ(m().groundItems[d].state, OBJECT_FREE);
}

TEST_F(GroundItemsTest, AWreckSmokesOnItsTimerFromTheMainCursor) {
    // The copy is taken before the wreck is placed and then drawn from in the same order as the
    // game, so it foretells each timer.
    RandomTable expected = gRandomTable;
    const int32_t n = world_->placeGroundItem(GROUND_ITEM_WRECK, 230, 230, 1);
    ASSERT_NE(n, 0);
    const int32_t first = expected.next() % 100 + 100;
    const GroundItem& w = m().groundItems[n];
    // Placing already counts the timer down once. If the draw gives 137, the timer reads 136, the
    // next 136 ticks are silent and the 137th smokes.
    EXPECT_EQ(w.timer, first - 1);
    EXPECT_EQ(w.secondSet, WRECK_SECOND_SET);
    EXPECT_EQ(w.spriteOriginX, 76);
    EXPECT_EQ(w.spriteOriginY, 389);
    EXPECT_EQ(w.drawCell, slot(237, 237));
    // The trace packs both coordinates into one number, x * 10000 + y, at eight units to a tile.
    // Here that is 1860 and 1852, so 18601852.
    const std::string cloud = "FlyPool::spawnType71Cloud(" + std::to_string((230 * 8 + 20) * 10000 + 230 * 8 + 12) + ")";
    for (int32_t t = 0; t < first - 1; ++t) tickItems();
    EXPECT_TRUE(log_.calls.empty());
    tickItems();
    ASSERT_EQ(log_.calls.size(), 1u);
    EXPECT_EQ(log_.calls[0].text, cloud);
    EXPECT_EQ(log_.calls[0].tick, first);
    const int32_t again = expected.next() % 70;
    EXPECT_EQ(m().groundItems[n].timer, again);
    // Then the cloud's own draws: the same cloud from the same place in the
    // table ends where the wreck's tick did.
    const uint32_t afterTick = gRandomTable.mainCursor;
    // The copy has made the two timer draws by now. Spawning the cloud from there must end at the
    // same cursor, which proves that the tick draws the new timer before the cloud and nothing
    // else. The cloud's last argument depends on that timer: 200 below 5, otherwise 0.
    gRandomTable = expected;
    gFlyPool.spawnType71Cloud(230 * 8 + 20, 230 * 8 + 12, 260, again < 5 ? 200 : 0);
    EXPECT_EQ(afterTick, gRandomTable.mainCursor);
    // The parameter 0 look.
    const int32_t other = world_->placeGroundItem(GROUND_ITEM_WRECK, 260, 230, 0);
    EXPECT_EQ(m().groundItems[other].spriteOriginX, 69);
    EXPECT_EQ(m().groundItems[other].spriteOriginY, 407);
}

TEST_F(GroundItemsTest, RubbleSmokesAtOnceAndThenOnItsTimerAtItsParametersSpot) {
    // Smoke offsets from the item's corner for parameters 0 to 7. The loop also runs parameter 8,
    // which has no row and smokes at the corner itself.
    const int32_t spots[8][2] = {{4, 4}, {5, 4}, {4, 4}, {4, 4}, {4, 4}, {2, 4}, {3, 4}, {3, 4}};
    for (int32_t p = 0; p < 9; ++p) {
        // Placing rubble smokes at once, so the log is emptied to leave exactly one call for each
        // item.
        log_.calls.clear();
        RandomTable expected = gRandomTable;
        const int32_t x = 200 + 3 * p;
        const int32_t n = world_->placeGroundItem(GROUND_ITEM_RUBBLE, x, 260, p);
        ASSERT_NE(n, 0) << p;
        const int32_t dx = p < 8 ? spots[p][0] : 0;
        const int32_t dy = p < 8 ? spots[p][1] : 0;
        ASSERT_EQ(log_.calls.size(), 1u) << p;
        // For parameter 1 the item lies at x 203, so the spot is 203 * 8 + 5 = 1629 and 260 * 8 +
        // 4 = 2084, traced as 16292084.
        EXPECT_EQ(log_.calls[0].text,
                  "FlyPool::spawnSmokePuffs(" + std::to_string((x * 8 + dx) * 10000 + 260 * 8 + dy) + ")")
            << p;
        // The timer takes the first number drawn after placing, so it must be drawn ahead of
        // anything the smoke draws.
        EXPECT_EQ(m().groundItems[n].timer, expected.next() % 500) << p;
    }
    // Rubble also animates: one step every tenth tick, round in 16.
    const int32_t n = world_->placeGroundItem(GROUND_ITEM_RUBBLE, 300, 300, 0);
    m().groundItems[n].timer = 10000;
    // From 0 the 170 ticks run from 1 to 170 and meet 17 multiples of ten. The step goes round
    // after 16 and ends at 1. The long timer above outlasts the run.
    gGameMode.gameTick = 0;
    for (int32_t t = 0; t < 170; ++t) tickItems();
    EXPECT_EQ(m().groundItems[n].animationStep, 17 % 16);
}

TEST_F(GroundItemsTest, ABigItemGoesWhenAnyOfItsTilesLosesItsGround) {
    const int32_t n = world_->placeGroundItem(GROUND_ITEM_RUBBLE, 250, 250, 0);
    m().groundItems[n].timer = 10000;
    tickItems();
    tickItems();
    ASSERT_EQ(m().groundItems[n].state, OBJECT_LIVE);
    // This tile is not the item's own corner but another one in its square, so the check has to
    // cover the whole square.
    gMapGrid.tileFlags[slot(251, 251)] |= TILE_PLANT;
    tickItems();
    EXPECT_EQ(m().groundItems[n].state, OBJECT_FREE);
}

}  // namespace
