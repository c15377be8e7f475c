// The pool's queries on a small world: litter for cleaners, litter in bio
// domes, goods pallets, hover mines and the repair craft's claim.
#include <set>
#include <vector>

#include "fly_test_support.h"
#include "flies/craft_words.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using flytest::FlyTest;

// The middle of the walkable square that SetUp lays from tile 200 with a side of 100, which leaves
// room for litter on both sides.
constexpr int32_t CLEANER_X = 250;
constexpr int32_t CLEANER_Y = 250;

class FlyQueries : public FlyTest {
protected:
    // The kind definitions are built once for the whole suite, before the first test places a
    // colonist.
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }
    void SetUp() override {
        FlyTest::SetUp();
        world().walkableSquare(200, 200, 100);
    }
    static int32_t cell(int32_t x, int32_t y) { return support::SmallWorld::slot(x, y); }
    // A live piece of litter of an owner on a tile.
    static int32_t litter(int32_t x, int32_t y, int32_t owner = 1) {
        // A tile is 8 pixels wide, and the 4 puts the litter at its centre: tile 250 gives pixel
        // 2004.
        const int32_t s = gFlyPool.createFlyAt(owner, x * 8 + 4, y * 8 + 4, 8, 75, 0);
        // No pass runs here to turn the new fly live, so the state is set by hand.
        gFlyPool.records[s].state = FLY_LIVE;
        return s;
    }
    // A colonist of player 1 in its roster, standing on a tile.
    static PeepRecord& cleaner(int32_t x = CLEANER_X, int32_t y = CLEANER_Y) {
        const int32_t s = support::SmallWorld::placePeep(1, x, y, 1);
        PeepRecord& p = gPeepManager.peeps[s];
        p.state = OBJECT_LIVE;
        gGameSession.addToRoster(1, s);
        return p;
    }
    // A structure record alone, without the map grid.
    static StructureRecord& record(int32_t slot, int32_t type, int32_t owner, int32_t x = 0, int32_t y = 0) {
        StructureRecord& r = gStructureManager.records[slot];
        // Starts from an empty record, so fields that a test does not set are zero, such as the
        // mine count and the operating word.
        r = StructureRecord{};
        r.kind = static_cast<int16_t>(type);
        r.state = 2;
        r.owner = static_cast<int16_t>(owner);
        // Gives each slot a serial of its own that is never zero: slot 20 gets 1020.
        r.serial = 1000 + static_cast<uint32_t>(slot);
        r.tileX = static_cast<int16_t>(x);
        r.tileY = static_cast<int16_t>(y);
        return r;
    }
    // Zone 0 differs from the colonist's zone, so the tile no longer qualifies as a stand, while
    // its other map data stays as it was.
    static void unzone(int32_t x, int32_t y) { gMapGrid.zoneMap[cell(x, y)] = 0; }
};

TEST_F(FlyQueries, ACleanerGetsTheNearestLitterAndTracksIt) {
    PeepRecord& c = cleaner();
    const int32_t far = litter(CLEANER_X - 12, CLEANER_Y);
    const int32_t near = litter(CLEANER_X - 5, CLEANER_Y);
    // At 2 tiles this is the closest litter of all, so only its owner can rule it out.
    litter(CLEANER_X - 2, CLEANER_Y, 2);  // another player's
    int32_t out = 0;
    // The call gives back two cells: the return value is where the colonist stands, the out value
    // is where the litter lies. It also writes the chosen fly into the colonist's target words.
    const int32_t stand = gFlyPool.findLitterForCleaner(c.slot, &out);
    EXPECT_EQ(out, rec(near).cell);
    EXPECT_EQ(stand, cell(CLEANER_X - 4, CLEANER_Y)) << "the neighbour towards the colonist";
    EXPECT_EQ(c.attackTargetKind, FLY_TARGET_FLY);
    EXPECT_EQ(c.attackTargetIndex, near);
    EXPECT_EQ(c.attackTargetSerial, rec(near).serial);
    // The serial is kept beside the slot, since a slot can later hold another fly.
    EXPECT_EQ(c.litterTargetSerial, rec(near).serial);
    EXPECT_NE(far, near);
}

TEST_F(FlyQueries, LitterInAShutStructureOrOnAnIdleCorridorIsNeverChosen) {
    PeepRecord& c = cleaner();
    const int32_t inside = litter(CLEANER_X - 3, CLEANER_Y);
    const int32_t corridor = litter(CLEANER_X, CLEANER_Y - 4);
    const int32_t open = litter(CLEANER_X + 9, CLEANER_Y);
    // The two pieces are tied to their structures through different grids: the room through the
    // network index, the corridor through the structure index.
    StructureRecord& room = record(20, 40, 1);
    gMapGrid.networkStructureIndex[rec(inside).cell] = 20;
    StructureRecord& hall = record(21, 93, 1);
    gMapGrid.structureIndex[rec(corridor).cell] = 21;
    // The distances are 3 for the room, 4 for the corridor and 9 in the open. With both shut the
    // farthest wins, and each structure that operates makes its own litter the nearest one
    // allowed.
    const struct {
        int32_t roomOperating, hallOperating, chosen;
    } cases[] = {
        {0, 0, open},
        {1, 0, inside},
        {0, 1, corridor},
    };
    for (const auto& k : cases) {
        room.operating = static_cast<uint16_t>(k.roomOperating);
        hall.operating = static_cast<uint16_t>(k.hallOperating);
        int32_t out = 0;
        gFlyPool.findLitterForCleaner(c.slot, &out);
        EXPECT_EQ(out, rec(k.chosen).cell) << k.roomOperating << k.hallOperating;
    }
}

TEST_F(FlyQueries, TwoCleanersNeverGetTheSameLitter) {
    PeepRecord& first = cleaner();
    PeepRecord& second = cleaner(CLEANER_X, CLEANER_Y + 1);
    const int32_t a = litter(CLEANER_X - 3, CLEANER_Y);
    const int32_t b = litter(CLEANER_X + 8, CLEANER_Y);
    int32_t out = 0;
    gFlyPool.findLitterForCleaner(first.slot, &out);
    EXPECT_EQ(out, rec(a).cell);
    // The first colonist's target serial counts as a claim only together with this activity.
    // Changing the activity alone, further down, gives the litter back to others.
    first.activity = 316;
    gFlyPool.findLitterForCleaner(second.slot, &out);
    EXPECT_EQ(out, rec(b).cell) << "the first cleaner's claim is skipped";
    first.activity = 1;
    gFlyPool.findLitterForCleaner(second.slot, &out);
    EXPECT_EQ(out, rec(a).cell) << "no longer cleaning, no claim";
}

TEST_F(FlyQueries, TheStandCellFollowsTheDirectionOrderAndACrampedOneCountsTwentyFold) {
    // The litter west of the colonist: D is "right". Each case takes tiles
    // out of the zone and names the stand cell.
    const int32_t lx = CLEANER_X - 6;
    const int32_t ly = CLEANER_Y;
    // A stand needs its own cell and the one beyond it, in the same direction, to be in the zone.
    // In the third case D is out, and D + 1 at (1, 1) fails because (2, 2) is out, so D - 1 at (1,
    // -1) is taken. In the last case all three eastern neighbours are out, which leaves D + 2, the
    // tile at (0, 1).
    const struct {
        std::vector<std::pair<int32_t, int32_t>> blocked;
        int32_t standDx, standDy;
        const char* why;
    } cases[] = {
        {{}, 1, 0, "D itself"},
        {{{lx + 2, ly}}, 1, 1, "D + 1 when the cell beyond D is out"},
        {{{lx + 1, ly}, {lx + 2, ly + 2}}, 1, -1, "then D - 1"},
        {{{lx + 1, ly}, {lx + 1, ly + 1}, {lx + 1, ly - 1}}, 0, 1, "then D + 2"},
    };
    for (const auto& k : cases) {
        // Each case gets a new world, so the unzoned tiles and the litter of one case do not reach
        // the next. The walkable square has to be laid again in it.
        const support::SmallWorld fresh(500);
        world().walkableSquare(200, 200, 100);
        PeepRecord& c = cleaner();
        litter(lx, ly);
        for (const auto& [x, y] : k.blocked) unzone(x, y);
        int32_t out = 0;
        EXPECT_EQ(gFlyPool.findLitterForCleaner(c.slot, &out), cell(lx + k.standDx, ly + k.standDy)) << k.why;
    }

    // Litter in a pocket two tiles west of the colonist: only the tile
    // above it lies in the zone, and not the one beyond, so it counts 20
    // times its distance of 2 against litter east at 39 or 41.
    const struct {
        // The cramped litter counts as 2 * 20 = 40. Other litter at 39 beats it and at 41 loses,
        // so the two races pin the factor from both sides.
        int32_t otherDistance;
        bool crampedWins;
    } races[] = {{39, false}, {41, true}};
    for (const auto& r : races) {
        const support::SmallWorld fresh(500);
        world().walkableSquare(200, 200, 100);
        PeepRecord& c = cleaner();
        const int32_t px = CLEANER_X - 2;
        const int32_t py = CLEANER_Y;
        // Takes the litter's own tile and seven of its neighbours out of the zone; only the tile
        // above stays in.
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != -1) unzone(px + dx, py + dy);
        // With the cell beyond the remaining neighbour out as well, no direction passes the full
        // test, and only the cramped stand is left.
        unzone(px, py - 2);
        const int32_t cramped = litter(px, py);
        const int32_t other = litter(CLEANER_X + r.otherDistance, CLEANER_Y);
        int32_t out = 0;
        const int32_t stand = gFlyPool.findLitterForCleaner(c.slot, &out);
        EXPECT_EQ(out, rec(r.crampedWins ? cramped : other).cell) << r.otherDistance;
        if (r.crampedWins) {
            EXPECT_EQ(stand, cell(px, py - 1)) << "the last linked neighbour";
        }
    }
}

TEST_F(FlyQueries, LitterOnTheEdgeOfTheMapIsHandled) {
    // The first tile of row 249 on the map: west of it nothing is.
    int32_t x0 = 0;
    while (MapView::isOnMap(x0, 249) == 0) ++x0;
    world().walkableSquare(0, 240, 20);
    // Four tiles east of the edge, so the direction from the litter to the colonist points into
    // the map.
    PeepRecord& c = cleaner(x0 + 4, 249);
    const int32_t edge = litter(x0, 249);
    // The slots a tile west of the edge would work out to are given the
    // colonist's zone: read as if they were on the map, they would qualify.
    const int32_t first = MapView::tileToSlot(x0, 249);
    // The bound keeps the index above 0 when the first tile of the row lies near the start of the
    // grid.
    for (int32_t k = 1; k <= 2 && first - k > 0; ++k) gMapGrid.zoneMap[first - k] = 1;
    const struct {
        // With only row 249 out, the stand moves on to the diagonal (1, 1). With rows 248 to 250
        // out, the whole eastern side of the litter is closed.
        std::vector<int32_t> outOfZoneRows;  // of column x0 + 1
        int32_t standDx, standDy;
    } cases[] = {
        {{249}, 1, 1},            // D is out, D + 1 comes next
        {{248, 249, 250}, 0, 0},  // only directions past the edge are left
    };
    for (const auto& k : cases) {
        // Both cases share one world, so the column is put back into the zone before the tiles of
        // this case are taken out.
        for (int32_t y = 248; y <= 250; ++y) gMapGrid.zoneMap[cell(x0 + 1, y)] = 1;
        for (int32_t y : k.outOfZoneRows) unzone(x0 + 1, y);
        int32_t out = 0;
        const int32_t stand = gFlyPool.findLitterForCleaner(c.slot, &out);
        // A standDx of 0 marks the case with more than one acceptable answer: no stand at all, or
        // one in the edge column itself.
        if (k.standDx == 0) {
            int32_t sx = 0;
            int32_t sy = 0;
            // The tile beyond the stand must be on the map too. It lies as far past the stand as
            // the stand lies from row 249, so its row is 2 * sy - 249: a stand in row 250 gives
            // 251, one in row 248 gives 247.
            if (stand != 0) MapView::slotToTile(stand, &sx, &sy);
            EXPECT_TRUE(stand == 0 || (sx == x0 && MapView::isOnMap(sx, 2 * sy - 249) == 1))
                << "never a stand off the map";
        } else {
            EXPECT_EQ(stand, cell(x0 + k.standDx, 249 + k.standDy));
            EXPECT_EQ(out, rec(edge).cell);
        }
    }
}

TEST_F(FlyQueries, BioDomesGetLitterOnTheirFreeTiles) {
    // A dome of side 10 with a solid row and two tiles littered already.
    const int32_t free = 100 - 10 - 2;
    const struct {
        // The made litter is added to draws in the check below. For 5 pieces that is 10 + 5 = 15,
        // three values each. Once the request reaches the 88 free tiles, each is filled without a
        // pick, so a piece costs two values: 88 + 88 = 176.
        int32_t n, made, draws;
    } cases[] = {{5, 5, 5 + 5}, {free - 1, free - 1, 2 * (free - 1)}, {free, free, free}, {500, free, free}};
    for (const auto& k : cases) {
        const support::SmallWorld fresh(500);
        record(30, 123, 1, 220, 220);
        // The dome's floor, where litter keeps.
        for (int32_t y = 220; y < 230; ++y) {
            for (int32_t x = 220; x < 230; ++x) {
                support::SmallWorld::flags(x, y) |= TILE_STRUCTURE_FLOOR;
                // Every floor tile points back to structure 30, the dome's record.
                gMapGrid.networkStructureIndex[support::SmallWorld::slot(x, y)] = 30;
            }
        }
        for (int32_t i = 0; i < 10; ++i) support::SmallWorld::flags(220 + i, 220) |= TILE_STRUCTURE_SOLID;
        // The helper makes these two live, so the count of new flies further down leaves them out.
        litter(225, 225);
        litter(226, 225);
        record(31, 124, 2, 260, 220);  // another player's
        // Read after the setup, because creating the two pieces above draws random values too.
        const uint32_t before = cursor();
        gFlyPool.scatterLitterInBioDomes(k.n);
        EXPECT_EQ(stepsSince(before), k.draws + k.made)
            << k.n << ": a draw a pick, and for each litter made its value and its steam draw";
        // Holds each cell once, so two pieces on one tile would make it smaller than the number
        // made.
        std::set<int32_t> cells;
        int32_t made = 0;
        for (int32_t s = 1; s < FLY_SLOTS; ++s) {
            const FlyRecord& f = rec(s);
            if (f.state != FLY_NEW || f.typeCopy() != 75) continue;
            ++made;
            cells.insert(f.cell);
            EXPECT_EQ(f.owner, 1);
            EXPECT_GE(f.tileX, 220);
            EXPECT_LT(f.tileX, 230);
            EXPECT_GT(f.tileY, 220) << "not on the solid row";
            EXPECT_LT(f.tileY, 230);
        }
        EXPECT_EQ(made, k.made) << k.n;
        EXPECT_EQ(static_cast<int32_t>(cells.size()), made) << "one litter a tile";
        // A tile that had litter before the call gets no second piece.
        EXPECT_EQ(cells.count(cell(225, 225)), 0u);
    }
}

TEST_F(FlyQueries, PalletsMinesAndAttractorsAreCountedAndFoundByTheirWords) {
    // Sub-states 2 to 4 count, here even with the arrived word set in state 3. Sub-state 5 counts
    // only while that word is 0; 1 and 6 do not count. With the pallet of player 2 left out, 4 of
    // the 8 remain for player 1.
    const struct {
        int32_t subState, arrived, owner;
        bool counted;
    } pallets[] = {
        {1, 0, 1, false}, {2, 0, 1, true}, {3, 1, 1, true}, {4, 0, 1, true},
        {5, 0, 1, true},  {5, 1, 1, false}, {6, 0, 1, false}, {2, 0, 2, false},
    };
    int32_t expected = 0;
    for (const auto& p : pallets) {
        FlyRecord& f = rec(gFlyPool.createFlyAt(p.owner, flytest::MID, flytest::MID, 20, 28, 0));
        f.state = FLY_LIVE;
        f.subState() = static_cast<int16_t>(p.subState);
        f.arrived = static_cast<int16_t>(p.arrived);
        expected += p.counted ? 1 : 0;
    }
    EXPECT_EQ(gFlyPool.countActiveType28(1), expected);

    // Eight mines fill an attractor, so the 7 in structure 44 leave room for one more.
    record(40, 78, 1).mineCount = 8;
    record(41, 78, 2).mineCount = 0;
    record(42, 78, 1).state = 3;
    // This one has no mines and the right owner and type, so its state alone rules it out.
    record(43, 77, 1);
    record(44, 78, 1).mineCount = 7;
    EXPECT_EQ(gFlyPool.findMineAttractorWithRoom(1), 44) << "full, foreign, dying and other types skipped";
    EXPECT_EQ(gFlyPool.findMineAttractorWithRoom(3), 0);

    FlyRecord& busy = rec(gFlyPool.createFlyAt(1, flytest::MID, flytest::MID, 20, 39, 0));
    busy.state = FLY_LIVE;
    // An idle mine has sub-state 1. This one has the right owner but is busy, and the next is idle
    // but belongs to player 2, so neither is found for structure 44 of player 1.
    busy.subState() = 2;
    FlyRecord& foreign = rec(gFlyPool.createFlyAt(2, flytest::MID, flytest::MID, 20, 39, 0));
    foreign.state = FLY_LIVE;
    foreign.subState() = 1;
    EXPECT_EQ(gFlyPool.findIdleMineForStructure(44), 0);
    FlyRecord& idle = rec(gFlyPool.createFlyAt(1, flytest::MID, flytest::MID, 20, 39, 0));
    idle.state = FLY_LIVE;
    idle.subState() = 1;
    EXPECT_EQ(gFlyPool.findIdleMineForStructure(44), idle.slot);
    // Structure 0 finds nothing, although an idle mine is there by now.
    EXPECT_EQ(gFlyPool.findIdleMineForStructure(0), 0);
}

TEST_F(FlyQueries, LitterCountsCellsAndTheRepairClaim) {
    const int32_t l = litter(240, 240);
    EXPECT_EQ(gFlyPool.tileHasLitter(rec(l).cell), 1);
    EXPECT_EQ(gFlyPool.tileHasLitter(cell(241, 240)), 0);
    // The query returns the stored count and does not look for litter: player 2 has 7 here without
    // owning a piece. Player number 9 gives 0.
    gGameSession.players[2].litterCount = 7;
    EXPECT_EQ(gFlyPool.getPlayerLitterCount(2), 7);
    EXPECT_EQ(gFlyPool.getPlayerLitterCount(9), 0);

    FlyRecord& craft = rec(gFlyPool.createFlyAt(2, flytest::MID, flytest::MID, 20, 8, 0));
    world().putStructure(5, 26, 2, 300, 300);
    const int32_t request = gGameSession.addRepairRequest(2, 5, 0);
    ASSERT_EQ(gGameSession.players[2].repairRequests[request].state, 2);
    // A claim is two words, the request's index and its serial. Releasing it clears the request
    // only if both still agree with the list.
    craft.typeI16(FLY_WORD_REPAIR_REQUEST) = static_cast<int16_t>(request);
    craft.setTypeU32(REPAIR_WORD_REQUEST_SERIAL, gGameSession.players[2].repairRequests[request].serial);
    craft.releaseRepairClaim();
    // The release empties the request and sets the craft's index to 0, which stands for no claim.
    EXPECT_EQ(gGameSession.players[2].repairRequests[request].state, 0);
    EXPECT_EQ(craft.typeI16(FLY_WORD_REPAIR_REQUEST), 0);
    craft.releaseRepairClaim();  // nothing held: nothing to do
    EXPECT_EQ(craft.typeI16(FLY_WORD_REPAIR_REQUEST), 0);

    // A request dropped and posted again in the same slot for another
    // target is not the craft's: it stays.
    const int32_t again = gGameSession.addRepairRequest(2, 5, 0);
    craft.typeI16(FLY_WORD_REPAIR_REQUEST) = static_cast<int16_t>(again);
    // One less than the current serial acts as a claim on an earlier request that used the same
    // slot.
    craft.setTypeU32(REPAIR_WORD_REQUEST_SERIAL, gGameSession.players[2].repairRequests[again].serial - 1);
    craft.releaseRepairClaim();
    EXPECT_EQ(gGameSession.players[2].repairRequests[again].state, 2);
    // The craft lets go of its stale index even though the request itself stays in state 2.
    EXPECT_EQ(craft.typeI16(FLY_WORD_REPAIR_REQUEST), 0);
}

}  // namespace
