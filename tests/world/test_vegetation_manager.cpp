// The vegetation records: creation by kind, the life of a record through
// the tick, the slot bound and the breeze cycle sweeping the map.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "content/veg_animations.h"
#include "gfx/animation_defs.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// Checks how vegetation records are created, ticked, drawn and removed, and how the breeze travels
// over the map. SetUp rebuilds the game state, then the tests place records on an open map, drive
// tick, updateActions or tickGrowthCycle by hand and read the records and grid arrays back. That
// state lives in globals such as gVegetationManager, gMapGrid and gRandomTable, so without the
// reset a test would inherit records and cursors from the one before. A record index of 0 means no
// record.
class VegetationTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        world_.emplace(500);
        buildAnimationDefinitions();
        buildVegKindDefinitions();
        gRandomTable.fill(1234);
        gGameMode.nextSerial = 100;
        gGameSession.cycleStep = 0;
        // Every tile lies in one large movement zone, so weeds live.
        gPathFinder.tilesPerZone[1] = 10000;
        std::fill_n(gMapGrid.zoneMap, MAP_TILE_COUNT, static_cast<uint16_t>(1));
    }

    static VegetationManager& m() { return gVegetationManager; }
    // Gives the map cell number of a tile, the index into tileVariant, vegIndex, zoneMap and the
    // fog arrays. It is not a record slot, which is what createRecord and placePlant return.
    static int32_t slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

    std::optional<support::SmallWorld> world_;
};

TEST_F(VegetationTest, ARecordTakesTheKindsValuesASerialAndItsPixelPosition) {
    // The tile's variant word must be written before the record is made, because creation copies
    // it. Of 0x1234 the low 11 bits are kept: 0x234, or 564, and 564 % 6 gives bamboo variant 0
    // and so frame 0.
    gMapGrid.tileVariant[slot(240, 250)] = 0x1234;
    const int32_t n = m().createRecord(240, 250, VEG_BAMBOO, 2, 0, 0, 15);
    ASSERT_EQ(n, 1);
    const VegRecord& r = m().records[n];
    EXPECT_EQ(r.state, OBJECT_NEW);
    EXPECT_EQ(r.serial, 100u);
    EXPECT_EQ(gGameMode.nextSerial, 101u);
    EXPECT_EQ(r.slot, n);
    EXPECT_EQ(r.kind, VEG_BAMBOO);
    EXPECT_EQ(r.kindCopy, VEG_BAMBOO);
    EXPECT_EQ(r.pixelX, 240 * 8 + 3);
    EXPECT_EQ(r.pixelY, 250 * 8 + 3);
    EXPECT_EQ(r.cell, slot(240, 250));
    EXPECT_EQ(r.tileVariantCopy(), 0x1234 & 0x7FF);
    EXPECT_EQ(r.hitPoints, 1000);
    EXPECT_EQ(r.maxHitPoints, 1000);
    EXPECT_EQ(r.hitPercent, 100);
    EXPECT_EQ(r.breezeValue, BREEZE_CALM);
    EXPECT_EQ(r.growthStage, 15);
    EXPECT_EQ(r.footprintSize, 2);
    EXPECT_EQ(r.definition, VegetationManager::defOfKind(VEG_BAMBOO));
    EXPECT_EQ(r.sprite.definition, animationDef(ANIM_VEG_BAMBOO));
    EXPECT_EQ(r.variant, (0x1234 & 0x7FF) % 6);
    // Bamboo at stage 15 shows action 15 at its variant's frame.
    EXPECT_EQ(r.sprite.action, 15);
    EXPECT_EQ(r.sprite.frame, r.variant);
    EXPECT_EQ(m().slotBound, 3000u);
    // Metaflaxus always covers one tile.
    EXPECT_EQ(m().records[m().createRecord(250, 250, VEG_METAFLAXUS, 3, 0, 0, 0)].footprintSize, 1);
}

TEST_F(VegetationTest, EachKindPicksItsVariantPaletteAndFirstLookFromItsTile) {
    struct Case {
        int32_t kind;
        int32_t tileVariant;
        int32_t given;
        int32_t variant;
        int32_t palette;
        int32_t action;
    };
    // For hydromorphus the low four bits choose the palette, and the variant is 1 with both bits
    // of 0x30 set; 0x01F has just 0x10 and stays at variant 0. The action is stage * 8 + variant +
    // 1, so stage 3 with variant 1 gives 26. For moon grass and moon flowers the given argument
    // enters the variant too: 7 % 4 + 8 is 11.
    const Case cases[] = {
        {VEG_HYDROMORPHUS, 0x035, 0, 1, 5, 3 * 8 + 1 + 1},   // low bits 5, 0x30 set
        {VEG_HYDROMORPHUS, 0x00A, 0, 0, 0, 3 * 8 + 0 + 1},   // 10 gives 0
        {VEG_HYDROMORPHUS, 0x00C, 0, 0, 1, 25},              // 12 gives 1
        {VEG_HYDROMORPHUS, 0x00E, 0, 0, 6, 25},              // 14 gives 6
        {VEG_HYDROMORPHUS, 0x01F, 0, 0, 4, 25},              // 15 gives 4
        {VEG_XEROXIAN_INKJET, 47, 0, 47 % 22, 0, 0},
        {VEG_POISONOUS_VERONICA, 53, 0, 53 % 16, 0, 0},
        {VEG_IRIDIUM_CRYSTALS, 53, 0, 53 % 16, 0, 53 % 16 + 1},
        {VEG_IRON, 77, 0, 77 % 32, 0, 0},
        {VEG_TITANIUM, 77, 0, 77 % 16, 0, 0},
        {VEG_SILICON, 77, 0, 77 % 16, 0, 0},
        {VEG_STRIPPER_POD, 7, 0, 3, 0, 3},
        {VEG_LUPULUS, 8, 0, 2, 0, 3},
        {VEG_MOON_GRASS, 1000, 2, 2, 0, 2},
        {VEG_MOON_FLOWERS, 7, 2, 7 % 4 + 8, 0, 0},
        {VEG_PHOTOCYN, 6, 0, 2, 0, 2},
        {VEG_PYROCYN, 5, 0, 1, 0, 1},
    };
    int32_t x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gMapGrid.tileVariant[slot(x, 250)] = static_cast<uint16_t>(c.tileVariant);
        const int32_t n = m().createRecord(x, 250, c.kind, 1, 0, c.given, VegetationManager::defOfKind(c.kind)->initialStage);
        ASSERT_NE(n, 0);
        const VegRecord& r = m().records[n];
        EXPECT_EQ(r.variant, c.variant);
        EXPECT_EQ(r.paletteWord(), c.palette);
        EXPECT_EQ(r.sprite.action, c.action);
        x += 3;
    }
    // The veronica shows its variant's frame.
    gMapGrid.tileVariant[slot(x, 260)] = 53;
    const VegRecord& veronica = m().records[m().createRecord(x, 260, VEG_POISONOUS_VERONICA, 1, 0, 0, 0)];
    EXPECT_EQ(veronica.sprite.frame, 53 % 16);
    // The moon grass's frame comes from its tile variant.
    gMapGrid.tileVariant[slot(x, 250)] = 1000;
    const VegRecord& grass = m().records[m().createRecord(x, 250, VEG_MOON_GRASS, 1, 0, 1, 0)];
    EXPECT_EQ(grass.sprite.frame, (1000 / 4) % 250);
    // The pods' variant follows the pixel column; the protoraptor pod starts at action 0.
    const VegRecord& pod = m().records[m().createRecord(x + 3, 250, VEG_PROTORAPTOR_POD, 1, 0, 0, 0)];
    // The column times 8 adds nothing to the low two bits, so the offset of 3 alone decides: x is
    // 251 here, the pixel column 2035, and the variant 3.
    EXPECT_EQ(pod.variant, ((x + 3) * 8 + 3) & 3);
    EXPECT_EQ(pod.sprite.action, 0);
}

// The first tick turns OBJECT_NEW into OBJECT_LIVE and counts the record as live, but the tally
// per kind waits for the second tick. Code that reads kindTally right after the first tick
// therefore misses the new plant.
TEST_F(VegetationTest, ANewRecordIsAliveAfterOneTickAndCountsFromTheNext) {
    const int32_t n = world_->placePlant(VEG_IRIDIUM_CRYSTALS, 250, 250);
    ASSERT_NE(n, 0);
    m().tick();
    EXPECT_EQ(m().records[n].state, OBJECT_LIVE);
    EXPECT_EQ(m().liveRecordCount, 1u);
    // Its first tick made it alive and did nothing else.
    EXPECT_EQ(m().kindTally[VEG_IRIDIUM_CRYSTALS], 0u);
    m().tick();
    EXPECT_EQ(m().kindTally[VEG_IRIDIUM_CRYSTALS], 1u);
}

TEST_F(VegetationTest, ADyingRecordGoesOnTheNextTickWithItsMarks) {
    const int32_t n = world_->placePlant(VEG_HYDROMORPHUS, 250, 250);
    ASSERT_NE(n, 0);
    const int32_t cell = slot(250, 250);
    ASSERT_NE(gMapGrid.tileFlags[cell] & TILE_PLANT, 0u);
    m().tick();
    m().records[n].state = OBJECT_DYING;
    EXPECT_EQ(gMapGrid.vegIndex[cell], n);
    m().tick();
    EXPECT_EQ(m().records[n].state, OBJECT_FREE);
    EXPECT_EQ(gMapGrid.vegIndex[cell], 0);
    EXPECT_EQ(gMapGrid.tileFlags[cell] & (TILE_PLANT | TILE_PLANT_AREA), 0u);
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
}

TEST_F(VegetationTest, ARecordWhoseTileNamesSomethingElseDiesAndLeavesThatEntry) {
    const int32_t n = world_->placePlant(VEG_SILICON, 250, 250);
    const int32_t cell = slot(250, 250);
    m().tick();
    m().tick();
    // vegIndex holds ground items as well, from GROUND_ITEM_INDEX_BASE up. Once the cell names one
    // of them, the record no longer owns its tile and dies. Its removal must compare before
    // clearing the cell, or it would wipe the other object's entry.
    gMapGrid.vegIndex[cell] = GROUND_ITEM_INDEX_BASE + 7;
    m().tick();
    EXPECT_EQ(m().records[n].state, OBJECT_DYING);
    m().tick();
    EXPECT_EQ(m().records[n].state, OBJECT_FREE);
    EXPECT_EQ(gMapGrid.vegIndex[cell], GROUND_ITEM_INDEX_BASE + 7);
}

TEST_F(VegetationTest, AWeedDiesInASmallMovementZoneAndWitheringKillsAtItsEnd) {
    const int32_t weed = world_->placePlant(VEG_METAFLAXUS, 250, 250);
    const int32_t other = world_->placePlant(VEG_METAFLAXUS, 260, 250);
    const int32_t plant = world_->placePlant(VEG_SILICON, 270, 250);
    // The limit is 50 tiles: the weed in zone 5 with 49 dies, the one in zone 6 with 50 lives.
    // Silicon shares zone 5 and survives, so a small zone does not kill a deposit.
    gMapGrid.zoneMap[slot(250, 250)] = 5;
    gPathFinder.tilesPerZone[5] = 49;
    gMapGrid.zoneMap[slot(270, 250)] = 5;
    gPathFinder.tilesPerZone[6] = 50;
    gMapGrid.zoneMap[slot(260, 250)] = 6;
    m().tick();
    m().tick();
    EXPECT_EQ(m().records[weed].state, OBJECT_DYING);
    EXPECT_EQ(m().records[other].state, OBJECT_LIVE);
    EXPECT_EQ(m().records[plant].state, OBJECT_LIVE);

    // The tick that raises the countdown to 30 leaves the record live; it is the next tick,
    // finding 30 already there, that kills it. This count goes up, while restCountdown below goes
    // down by one a tick.
    m().records[plant].witheringCountdown = 29;
    m().tick();
    EXPECT_EQ(m().records[plant].witheringCountdown, 30);
    EXPECT_EQ(m().records[plant].state, OBJECT_LIVE);
    m().tick();
    EXPECT_EQ(m().records[plant].state, OBJECT_DYING);
    m().records[other].restCountdown = 2;
    m().tick();
    EXPECT_EQ(m().records[other].restCountdown, 1);
}

TEST_F(VegetationTest, WithEverySlotTakenNoRecordIsMadeAndNothingChanges) {
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) m().records[i].state = OBJECT_LIVE;
    const uint32_t serial = gGameMode.nextSerial;
    const uint32_t cursor = gRandomTable.mainCursor;
    m().slotBound = 1200;
    // Spineweed with stage -7 draws a random number when it succeeds, so an unchanged cursor shows
    // that a failed creation spends no draw. A draw or serial used up on a failure would shift the
    // ones that follow.
    EXPECT_EQ(m().createRecord(250, 250, VEG_SPINEWEED, 3, 0, 0, -7), 0);
    EXPECT_EQ(gMapGrid.placeVegetationItem(240, 240, 43), 0);
    EXPECT_EQ(gGameMode.nextSerial, serial);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
    EXPECT_EQ(m().slotBound, 1200u);
    EXPECT_EQ(gMapGrid.vegIndex[slot(240, 240)], 0);
    EXPECT_EQ(gMapGrid.tileFlags[slot(240, 240)] & (TILE_PLANT | TILE_PLANT_AREA), 0u);
}

TEST_F(VegetationTest, SpineweedsInitialStageIsDrawnFromTheMainCursor) {
    // Seen tiles: the first update counts a seen tick and grows nothing.
    world_->seeAll();
    // The copy replays the same draws beside the real table, so it must be taken before the first
    // record is made. A stage of -7 stands for a draw % 7: a drawn 4 with variant 1 shows action 4
    // * 8 + 1 + 1 = 34. The secondary cursor has to stay where it was.
    RandomTable expected = gRandomTable;
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t n = m().createRecord(200 + 4 * k, 250, VEG_SPINEWEED, 3, 0, 0, -7);
        ASSERT_NE(n, 0);
        const int32_t stage = expected.next() % 7;
        EXPECT_EQ(m().records[n].growthStage, stage) << k;
        EXPECT_EQ(m().records[n].sprite.action, stage * 8 + m().records[n].variant + 1);
    }
    EXPECT_EQ(gRandomTable.mainCursor, expected.mainCursor);
    EXPECT_EQ(gRandomTable.secondaryCursor, expected.secondaryCursor);
}

TEST_F(VegetationTest, TheSlotBoundShrinksOnlyOnStepEightOfEveryTen) {
    for (int32_t x = 200; x < 210; ++x) world_->placePlant(VEG_SILICON, x, 250);
    ASSERT_EQ(m().slotBound, 3000u);
    // The ten plants fill slots 1 to 10; freeing the last leaves 9 as the highest in use. The
    // bound is exclusive, so step 18, which is 8 modulo 10, brings it to 10, and refilling slot 10
    // raises it to 11 at once, without waiting for a tick.
    m().records[10].state = OBJECT_FREE;
    gGameSession.cycleStep = 7;
    m().tick();
    EXPECT_EQ(m().slotBound, 3000u);
    gGameSession.cycleStep = 18;
    m().tick();
    EXPECT_EQ(m().slotBound, 10u);
    // A record beyond the bound is not visited until the bound grows again.
    const int32_t n = world_->placePlant(VEG_SILICON, 230, 250);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(m().slotBound, 11u);
}

TEST_F(VegetationTest, TheLooksFollowTheHarvestWorkAndBreezeWords) {
    world_->seeAll();
    const int32_t n = m().createRecord(250, 250, VEG_HYDROMORPHUS, 3, 0, 0, 2);
    VegRecord& r = m().records[n];
    // The variant is fixed at 0 so that the base action is 2 * 8 + 1 = 17. The flags pile up from
    // here on, which tests their rank: breeze adds 2, work adds 6 even with the breeze flag set,
    // and a harvest adds 4 with both others still set.
    r.variant = 0;
    m().updateActions(r);
    EXPECT_EQ(r.sprite.action, 2 * 8 + 1);
    r.breezeFlag = 1;
    m().updateActions(r);
    EXPECT_EQ(r.sprite.action, 2 * 8 + 1 + 2);
    r.workedFlag = 1;
    m().updateActions(r);
    EXPECT_EQ(r.sprite.action, 2 * 8 + 1 + 6);
    r.harvestState = 2;
    m().updateActions(r);
    EXPECT_EQ(r.sprite.action, 2 * 8 + 1 + 4);
    // Spineweed has no breeze frames; stages from 12 count down.
    const int32_t w = m().createRecord(240, 250, VEG_SPINEWEED, 3, 0, 0, 1);
    VegRecord& s = m().records[w];
    s.breezeFlag = 1;
    m().updateActions(s);
    EXPECT_EQ(s.sprite.action, 8 + s.variant + 1);
    // From stage 12 the formula turns round: stage 13 gives 185 - 104 = 81 plus the variant, where
    // the rising one would give 105 plus the variant.
    s.growthStage = 13;
    s.breezeFlag = 0;
    m().updateActions(s);
    EXPECT_EQ(s.sprite.action, s.variant - 13 * 8 + 185);
    // Bamboo's harvested and worked looks.
    const int32_t b = m().createRecord(230, 250, VEG_BAMBOO, 2, 0, 0, 4);
    VegRecord& bamboo = m().records[b];
    bamboo.workedFlag = 1;
    m().updateActions(bamboo);
    EXPECT_EQ(bamboo.sprite.action, VEG_BAMBOO_ACTION_WORKED);
    bamboo.harvestState = 2;
    m().updateActions(bamboo);
    EXPECT_EQ(bamboo.sprite.action, VEG_BAMBOO_ACTION_HARVESTED);
}

TEST_F(VegetationTest, TheHarvestedBambooReachesTheEndOfItsLook) {
    const int32_t b = m().createRecord(230, 250, VEG_BAMBOO, 2, 0, 0, 15);
    VegRecord& bamboo = m().records[b];
    bamboo.harvestState = 2;
    m().updateActions(bamboo);
    int32_t ticks = 0;
    while (bamboo.sprite.finished == 0 && ticks < 500) {
        bamboo.sprite.tick();
        ++ticks;
    }
    EXPECT_EQ(bamboo.sprite.finished, 1);
    bamboo.sprite.tick();
    EXPECT_EQ(bamboo.sprite.finished, 1) << "a one-shot look holds its end";
}

TEST_F(VegetationTest, TheLightPlantsAndWrecksSeeForEveryPlayer) {
    for (int32_t p = 1; p <= 4; ++p) std::fill_n(gMapGrid.fogOf(p), MAP_TILE_COUNT, static_cast<uint8_t>(255));
    world_->placePlant(VEG_LUPULUS, 200, 250);
    world_->placePlant(VEG_PHOTOCYN, 300, 250);
    world_->placeGroundItem(GROUND_ITEM_WRECK, 250, 320, 0);
    for (int32_t p = 1; p <= 4; ++p) {
        EXPECT_LT(gMapGrid.fogOf(p)[slot(200, 250)], 255) << p;
        EXPECT_LT(gMapGrid.fogOf(p)[slot(300, 250)], 255) << p;
        EXPECT_LT(gMapGrid.fogOf(p)[slot(254, 324)], 255) << p;
        EXPECT_EQ(gMapGrid.fogOf(p)[slot(250, 150)], 255) << p;
    }
    EXPECT_EQ(gMapGrid.sharedFog(slot(200, 250)), gMapGrid.fogOf(3)[slot(200, 250)]);
}

TEST_F(VegetationTest, APlantIsSeenWhenAnyPlayerSeesItsTile) {
    for (int32_t p = 1; p <= 4; ++p) std::fill_n(gMapGrid.fogOf(p), MAP_TILE_COUNT, static_cast<uint8_t>(255));
    const int32_t n = world_->placePlant(VEG_BAMBOO, 250, 250);
    const VegRecord& r = m().records[n];
    EXPECT_FALSE(VegetationManager::isSeen(r));
    // Fog falls as a tile gets clearer: 250 still counts as unseen and 249 is the first value that
    // counts as seen. Player 3 is used because none of the local players tried below is 3, so the
    // answer cannot come from the local player's fog.
    gMapGrid.fogOf(3)[r.cell] = 250;
    EXPECT_FALSE(VegetationManager::isSeen(r));
    gMapGrid.fogOf(3)[r.cell] = 249;
    EXPECT_TRUE(VegetationManager::isSeen(r));
    // The same whoever plays on this machine.
    for (int32_t local : {1, 2, 4}) {
        gMultiplayerManager.localPlayer = local;
        EXPECT_TRUE(VegetationManager::isSeen(r)) << local;
    }
}

TEST_F(VegetationTest, AFireOnTheTileBurnsThePlantThere) {
    const int32_t n = world_->placePlant(VEG_BAMBOO, 250, 250);
    gMapGrid.damageAllAtTile(slot(250, 250), 60);
    EXPECT_EQ(m().records[n].hitPoints, 940);
    EXPECT_EQ(m().records[n].hitPercent, 94);
    gMapGrid.damageAllAtTile(slot(250, 250), 5000);
    EXPECT_EQ(m().records[n].hitPoints, 0);
    EXPECT_EQ(m().records[n].dead, 1);
}

// ---- The breeze ---------------------------------------------------------------

TEST_F(VegetationTest, TheBreezeChangesEvery66TicksAndTheTableTakes2640) {
    // The table has 40 entries of 66 ticks, 2640 in all; two rounds are run so that values of the
    // first can be compared with those 2640 ticks later. The changes are ticks counted from 1
    // while values is indexed from 0, hence the t - 1 when the taken values are looked up.
    m().resetGrowthCycle();
    std::vector<int32_t> values;
    std::vector<int32_t> changes;
    int32_t last = 0;
    for (int32_t t = 1; t <= 2 * 2640 + 2; ++t) {
        m().tickGrowthCycle();
        values.push_back(m().breeze.value);
        if (m().breeze.position != last) changes.push_back(t);
        last = m().breeze.position;
    }
    ASSERT_GE(changes.size(), 41u);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 66) << i;
    // The table, once round, repeats.
    for (size_t t = static_cast<size_t>(changes[0]); t + 2640 < values.size(); ++t)
        ASSERT_EQ(values[t], values[t + 2640]) << t;
    // Taken in table order: 10 calm, 3 breeze, 4 calm …
    std::vector<int32_t> taken;
    for (int32_t t : changes) taken.push_back(values[static_cast<size_t>(t - 1)]);
    for (int32_t k = 0; k < 40; ++k) EXPECT_EQ(taken[static_cast<size_t>(k)], BREEZE_TABLE[k]) << k;
    EXPECT_EQ(BREEZE_TABLE[10], BREEZE_BLOWING);
    EXPECT_EQ(BREEZE_TABLE[9], BREEZE_CALM);
    EXPECT_EQ(BREEZE_TABLE[33], BREEZE_BLOWING);
    EXPECT_EQ(BREEZE_TABLE[34], BREEZE_CALM);
}

TEST_F(VegetationTest, TheStartedFlagsHoldForOneDoubleTick) {
    m().resetGrowthCycle();
    int32_t calmStarts = 0;
    int32_t breezeStarts = 0;
    for (int32_t t = 0; t < 2640; ++t) {
        m().tickGrowthCycle();
        // A flag stands for two ticks, so those with nonzero parity are skipped and each start
        // counts once. Flags are raised for each table entry, not just where the value turns: 11
        // breeze entries give 11 starts and the other 29 give calm starts.
        if (m().breeze.parity != 0) continue;
        calmStarts += m().breeze.calmStarted;
        breezeStarts += m().breeze.breezeStarted;
    }
    EXPECT_EQ(breezeStarts, 3 + 3 + 5);
    EXPECT_EQ(calmStarts, 40 - 11);
}

TEST_F(VegetationTest, EachValueSweepsFromTheLastRowOfEveryBandUpToItsFirst) {
    // Bands are 32 rows high and swept from the bottom: 95 and 127 are the last rows of their
    // bands and go first, 96 and 128 are first rows and go last. 120 and 104 lie at offsets 24 and
    // 8, which puts them in between.
    const int32_t rows[] = {95, 127, 96, 128, 120, 104};
    std::map<int32_t, int32_t> plants;
    for (int32_t y : rows) plants[y] = world_->placePlant(VEG_SILICON, 250, y);
    m().resetGrowthCycle();
    // Up to the first breeze value (table position 10).
    while (!(m().breeze.value == BREEZE_BLOWING && m().breeze.countdown == BREEZE_COUNTDOWN_START)) {
        m().tickGrowthCycle();
        m().tick();
    }
    std::map<int32_t, int32_t> tookAt;
    // A sweep takes 32 rows at 2 ticks, 64 in all, which fits inside the 66 ticks of one table
    // entry; 70 leaves some slack and still ends the loop if a plant is missed.
    for (int32_t t = 1; t <= 70 && tookAt.size() < plants.size(); ++t) {
        m().tickGrowthCycle();
        m().tick();
        for (const auto& [y, n] : plants)
            if (!tookAt.count(y) && m().records[n].breezeValue == BREEZE_BLOWING) tookAt[y] = t;
    }
    ASSERT_EQ(tookAt.size(), plants.size());
    EXPECT_EQ(tookAt[95], tookAt[127]);
    EXPECT_EQ(tookAt[96], tookAt[128]);
    EXPECT_LT(tookAt[95], tookAt[120]);
    EXPECT_LT(tookAt[120], tookAt[104]);
    EXPECT_LT(tookAt[104], tookAt[96]);
    // Two ticks a row, 31 rows between the first and the last.
    EXPECT_EQ(tookAt[96] - tookAt[95], 62);
}

}  // namespace
