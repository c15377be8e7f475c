// The processing structures, the alien storage facility's places, the
// control consoles and the three-digit display.
#include <vector>

#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"

namespace {

// Checks structures that turn goods into products over many ticks, together with the storage
// places, consoles and digit display that serve them. Most tests place a structure with place, add
// a trained worker with man, and step the update method while marking part animations as ended,
// since the stages wait for them. The field cycle holds the stage of a process, and elsewhere a
// timer that has come due. Workers, scavengers and craft are linked by index and serial, so a
// changed serial stands for one that is gone. Requests and production counts gather in
// gGameSession.
class ProcessingTest : public StructureTest {
protected:
    int32_t place(int32_t type, int32_t owner = 1) {
        const int32_t slot = World::build(type, owner, 250, 250);
        // EXPECT is used because ASSERT needs a function that returns nothing.
        EXPECT_NE(slot, 0) << type;
        // Set by hand, since no power balance runs here to put the structure to work.
        World::structure(slot).operating = 1;
        return slot;
    }
    PeepRecord& man(int32_t slot, int32_t activity, int32_t k) { return placeWorker(slot, activity, k); }
    int32_t action(int32_t slot, int32_t k) { return World::part(slot, k).sprite.getProperty(PROP_ACTION); }
    int32_t requestsFor(int32_t kind) const {
        int32_t n = 0;
        for (const DroidRequest& q : gGameSession.players[1].droidRequests) n += q.state != 0 && q.goodsKind == kind;
        return n;
    }
};

// Action 0 is a blank and a digit d is shown as action d + 1. 40 gives blank, 5, 1; 305 gives 4,
// 1, 6, because a zero after a shown digit is not blanked. Values below 0 are shown as 0, and the
// units are shown even then.
TEST_F(ProcessingTest, TheThreeDigitDisplayBlanksLeadingZerosAndClamps) {
    const int32_t slot = place(32);
    StructureRecord& r = World::structure(slot);
    struct Case {
        int32_t value, hundreds, tens, units;
    };
    const Case cases[] = {
        {-5, 0, 0, 1}, {0, 0, 0, 1}, {7, 0, 0, 8}, {40, 0, 5, 1}, {305, 4, 1, 6}, {808, 9, 1, 9},
    };
    // (The sample digit animations stop at action 9, so 999 itself cannot
    // be shown here; the clamp shows as the blanks below 0.)
    for (const Case& c : cases) {
        r.showThreeDigits(2, 3, 4, c.value, 3);
        EXPECT_EQ(action(slot, 2), c.hundreds) << c.value;
        EXPECT_EQ(action(slot, 3), c.tens) << c.value;
        EXPECT_EQ(action(slot, 4), c.units) << c.value;
    }
    // The last argument is the facing, which all three digit parts must take over.
    r.showThreeDigits(2, 3, 4, 12, 5);
    for (int32_t k = 2; k <= 4; ++k) EXPECT_EQ(World::part(slot, k).sprite.getProperty(PROP_FACING), 5) << k;
}

// goods[4] is the silicon and goods[19] the finished circuit. A circuit still lying there blocks
// the next one before any silicon is taken.
TEST_F(ProcessingTest, TheFabMakesACircuitFromSiliconAndWaitsWhileItsProductIsUncollected) {
    const int32_t slot = place(26);
    StructureRecord& r = World::structure(slot);
    PeepRecord& colonist = man(slot, 301, 3);
    colonist.training[145 - FIRST_TRAINING_CODE] = 5;
    r.goods[4] = 1;
    r.goods[19] = 1;
    // Requests that already exist are counted first, so the later check sees just the one added.
    const int32_t asked = requestsFor(4);
    r.updateElectronicsFab();
    EXPECT_EQ(r.cycle, 0) << "the last circuit has not been collected";
    EXPECT_EQ(r.goods[4], 1);
    r.goods[19] = 0;
    r.updateElectronicsFab();
    EXPECT_EQ(r.cycle, 1);
    EXPECT_EQ(r.goods[4], 0);
    EXPECT_EQ(requestsFor(4), asked + 1) << "a replacement is asked for";
    // Through the stages, each part-3 run ending, to the finished unit.
    int32_t ticks = 0;
    while (r.cycle != 0 && ticks < 100) {
        // Both parts are ended before each update, so the number of updates depends on the stages
        // and the level, not on the length of an animation. It comes to 2 + 6 + 3 + 2 = 13.
        World::setPartEnded(slot, 3);
        World::setPartEnded(slot, 2);
        r.updateElectronicsFab();
        ++ticks;
    }
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(r.goods[19], 1);
    EXPECT_EQ(gGameSession.tail.producedHistory[1][0], 1);
    // At level 5: stages 1 and 2 once, 4, 6 and 8 twice each, 3, 5 and 7
    // once each, then 9 and 10.
    EXPECT_EQ(ticks, 2 + 3 * 2 + 3 + 2);
    // No silicon left: the colonist goes.
    r.goods[19] = 0;
    r.updateElectronicsFab();
    EXPECT_EQ(colonist.quitWork, 1);
}

// A place is 0 when empty, 1 while an item is arriving, 2 when it is stored and 3 when it is
// claimed. A cycle of 1000 makes a delivery due.
TEST_F(ProcessingTest, AlienItemsArriveAtAnEmptyPlaceFromARandomStart) {
    const int32_t slot = place(28);
    StructureRecord& r = World::structure(slot);
    // Places 0 to 4 are taken, so the scan has to pass them all to reach place 5.
    for (int32_t k = 0; k < 5; ++k) r.itemSlots[k] = 2;
    gRandomTable.fill(77);
    gRandomTable.mainValue = 12;  // 12 mod 6: the scan starts at place 0
    r.cycle = 1000;
    r.updateAlienStorage();
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(r.itemSlots[5], 1);
    EXPECT_EQ(action(slot, 5), 1);
    // All six taken: the next delivery is dropped, one draw all the same.
    const uint32_t cursor = gRandomTable.mainCursor;
    r.cycle = 1000;
    r.updateAlienStorage();
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(gRandomTable.mainCursor, cursor + 1);
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(r.itemSlots[k], k < 5 ? 2 : 1);
    // The item lands: stored and asked for.
    World::setPartEnded(slot, 5);
    r.updateAlienStorage();
    EXPECT_EQ(r.itemSlots[5], 2);
    EXPECT_EQ(r.goods[9], 1);
    EXPECT_EQ(requestsFor(9), 1);
}

// The place was given to the item while it was arriving, but room is decided on landing. With the
// stock full the item is lost: no goods, no request, and a free place.
TEST_F(ProcessingTest, AnItemTheStockRefusesLeavesItsPlaceEmpty) {
    const int32_t slot = place(28);
    StructureRecord& r = World::structure(slot);
    const int32_t room = r.getFreeCapacity();
    ASSERT_GT(room, 0);
    // Raises the stock by exactly the room left, which brings the free capacity to 0.
    r.goods[9] = static_cast<uint16_t>(room + r.goods[9]);
    ASSERT_EQ(r.getFreeCapacity(), 0);
    r.itemSlots[2] = 1;
    World::setPartEnded(slot, 2);
    r.updateAlienStorage();
    EXPECT_EQ(r.itemSlots[2], 0);
    EXPECT_EQ(requestsFor(9), 0);
    int32_t x = 0, y = 0, facing = 0;
    EXPECT_EQ(r.claimStoredItem(&x, &y, &facing), -1) << "nothing to claim";
}

// The places form two rows of three. The columns take x from the three stand spots; the first row
// takes y from spot 1 and the second from spot 3, shifted by +1 at place 3 and by -1 at place 5.
// The facing is that of spot 1 throughout.
TEST_F(ProcessingTest, ClaimingTakesTheFirstStoredPlaceAtItsPickUpSpot) {
    const int32_t slot = place(28);
    StructureRecord& r = World::structure(slot);
    const StructureTypeDef& d = *r.def();
    struct Case {
        int32_t place, x, y;
    };
    const Case cases[] = {
        {0, d.standSpot1[0], d.standSpot1[1]},     {1, d.standSpot2[0], d.standSpot1[1]},
        {2, d.standSpot3[0], d.standSpot1[1]},     {3, d.standSpot1[0], d.standSpot3[1] + 1},
        {4, d.standSpot2[0], d.standSpot3[1]},     {5, d.standSpot3[0], d.standSpot3[1] - 1},
    };
    for (int32_t k = 0; k < 6; ++k) r.itemSlots[k] = 2;
    r.itemSlots[0] = 3;  // already claimed
    for (const Case& c : cases) {
        // Place 0 is claimed at the start, so the first claim returns 1. Its row in the table
        // serves the last check, after the release.
        if (c.place == 0) continue;
        int32_t x = -1, y = -1, facing = -1;
        EXPECT_EQ(r.claimStoredItem(&x, &y, &facing), c.place);
        EXPECT_EQ(x, c.x) << c.place;
        EXPECT_EQ(y, c.y) << c.place;
        EXPECT_EQ(facing, d.standSpot1[2]);
        EXPECT_EQ(r.itemSlots[c.place], 3);
    }
    // A droid removed while holding its claim gives the item back.
    r.releaseStoredItem(0);
    EXPECT_EQ(r.itemSlots[0], 2);
    // Places run from 0 to 5, so releasing 7 must change nothing, and the next claim still finds
    // place 0.
    r.releaseStoredItem(7);
    int32_t x = -1, y = -1, facing = -1;
    EXPECT_EQ(r.claimStoredItem(&x, &y, &facing), 0);
    EXPECT_EQ(x, cases[0].x);
    EXPECT_EQ(y, cases[0].y);
}

// A delivered kind is accepted from 1 to 34. The kind 0 means nothing was brought, and 35 and -4
// lie outside the goods list; the process runs to its end for these too, but yields nothing.
TEST_F(ProcessingTest, TheBunkerProcessesWhatItsScavengerBroughtAndTrustsOnlyAGoodsKind) {
    struct Case {
        int32_t delivered;
        bool made;
    };
    for (const Case& c : {Case{9, true}, Case{34, true}, Case{0, false}, Case{35, false}, Case{-4, false}}) {
        support::SmallWorld().seeAll();
        // The production history lives in the session, so it is reset to make each case count from
        // 0.
        gGameSession.reset();
        const int32_t slot = place(27);
        StructureRecord& r = World::structure(slot);
        PeepRecord& colonist = man(slot, 331, 0);
        colonist.training[144 - FIRST_TRAINING_CODE] = 5;
        ASSERT_NE(r.unitIndex, 0) << "the bunker comes with its scavenger";
        PeepRecord& scavenger = gPeepManager.peeps[r.unitIndex];
        r.cycle = 1000;
        r.deliveredGoodsKind = static_cast<int16_t>(c.delivered);
        r.updateScavengerBunker();
        EXPECT_EQ(r.cycle, 3);
        EXPECT_EQ(scavenger.haltFlag, 0);
        for (int32_t t = 0; t < 10 && r.cycle != 0; ++t) {
            World::setPartEnded(slot, 0);
            r.updateScavengerBunker();
        }
        EXPECT_EQ(r.cycle, 0);
        // The same range check keeps the test itself from reading outside goods.
        const int32_t kind = c.delivered >= 0 && c.delivered < 35 ? c.delivered : 0;
        EXPECT_EQ(kind != 0 && r.goods[kind] != 0, c.made) << c.delivered;
        EXPECT_EQ(gGameSession.tail.producedHistory[1][0], c.made ? 1 : 0) << c.delivered;
        // Idle and manned: the scavenger at home is sent out.
        scavenger.activity = 100;
        scavenger.socialState = 100;
        r.updateScavengerBunker();
        EXPECT_EQ(scavenger.activity, 1010);
        EXPECT_EQ(scavenger.speedPercent, 180);
    }
}

// The console finds its facility through linkSlots and linkSerials, and what it is linked to
// decides whether the operator is still needed.
TEST_F(ProcessingTest, TheRepairConsoleKeepsItsOperatorWhileAnythingIsDamaged) {
    const int32_t facility = place(40);
    const int32_t console = World::create(36, 1, 300, 300);
    StructureRecord& c = World::structure(console);
    c.operating = 1;
    c.linkSlots[0] = static_cast<uint16_t>(facility);
    c.linkSerials[0] = World::structure(facility).serial;
    // No craft is out, so the player's conditionStatus alone decides whether the operator may
    // leave.
    World::structure(facility).craftIndex = 0;
    PeepRecord& op = man(console, 56, 1);
    gGameSession.players[1].conditionStatus = 3;
    c.updateControlConsole();
    EXPECT_EQ(op.quitWork, 0) << "a structure is damaged";
    gGameSession.players[1].conditionStatus = 0;
    c.updateControlConsole();
    EXPECT_EQ(op.quitWork, 1) << "nothing to mend and no craft out";

    // A console of another link keeps its worker unchecked, but a stale
    // one is cleared before anything of it is read.
    const int32_t other = World::create(36, 1, 320, 300);
    StructureRecord& o = World::structure(other);
    const int32_t bar = World::create(4, 1, 340, 300);
    o.linkSlots[0] = static_cast<uint16_t>(bar);
    o.linkSerials[0] = World::structure(bar).serial;
    PeepRecord& stranger = man(other, 77, 1);
    o.updateControlConsole();
    EXPECT_NE(o.workerIndex, 0);
    // The changed serial means that the slot no longer holds the worker the console remembers. The
    // update must drop the link and the operated flag together.
    stranger.serial += 1;
    o.updateControlConsole();
    EXPECT_EQ(o.workerIndex, 0);
    EXPECT_EQ(o.beingOperated, 0);
}

// The cycle goes from 0 to 25 and back to 0, one step for each ended run of part 0, and the
// craft's launch flag is set at the end.
TEST_F(ProcessingTest, TheBioLabReadiesItsCraftAndOrdersOneWhenItIsGone) {
    const int32_t slot = place(31);
    StructureRecord& r = World::structure(slot);
    PeepRecord& colonist = man(slot, 336, 0);
    colonist.training[150 - FIRST_TRAINING_CODE] = 5;
    ASSERT_NE(r.craftIndex, 0) << "the lab comes with its craft";
    FlyRecord& craft = gFlyPool.records[r.craftIndex];
    r.cycle = 0;
    World::setPartEnded(slot, 0);
    r.updateBioLab();
    EXPECT_EQ(r.cycle, 25);
    World::setPartEnded(slot, 0);
    r.updateBioLab();
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(craft.typeWords[FLY_WORD_LAUNCH_FLAG], 1);
    // The craft lost: one order for a new one.
    r.craftSerial += 1;
    r.updateBioLab();
    r.updateBioLab();
    EXPECT_EQ(r.robotOrderPending, 1);
    EXPECT_EQ(gGameSession.findRobotOrder(1, 8), 0);
    EXPECT_EQ(gGameSession.tail.robotOrders[1][1].recipe, 0) << "only once";
}

// The phase lengths fit a count to 2000 that gains level + 1 a tick. At level 5 that is 6 a tick:
// 333 ticks reach 1998, so the 334th is needed.
TEST_F(ProcessingTest, TheCyberneticsFactoryBuildsAnAndroidInThreeTimedPhases) {
    struct Case {
        int32_t level, phaseTicks;
    };
    for (const Case& c : {Case{0, 2000}, Case{5, 334}}) {
        SCOPED_TRACE(c.level);
        support::SmallWorld().seeAll();
        gGameSession.reset();
        const int32_t slot = place(32);
        StructureRecord& r = World::structure(slot);
        const int32_t console = World::create(36, 1, 300, 300);
        // The operator works at the console, not in the factory, so the factory needs this link to
        // find him and his training.
        r.linkSlots[1] = static_cast<uint16_t>(console);
        r.linkSerials[1] = World::structure(console).serial;
        PeepRecord& op = man(console, 56, 1);
        op.targetType = 32;
        op.training[146 - FIRST_TRAINING_CODE] = c.level;
        auto digits = [&] { return std::vector<int32_t>{action(slot, 2), action(slot, 3), action(slot, 4)}; };
        r.goods[8] = 1;
        r.goods[19] = 5;
        r.updateCyberneticsFactory();
        ASSERT_EQ(r.cycle, 1);
        EXPECT_EQ(digits(), (std::vector<int32_t>{0, 0, 0})) << "blank while idle";
        std::vector<int32_t> phases;
        // The even stages are timed, while the stages between them wait for part 0 to end. Each
        // pass ends part 0 once, enters the timed stage and counts its ticks.
        for (int32_t stage : {2, 4, 6}) {
            World::setPartEnded(slot, 0);
            r.updateCyberneticsFactory();
            ASSERT_EQ(r.cycle, stage);
            int32_t ticks = 0;
            while (r.cycle == stage && ticks < 3000) {
                r.updateCyberneticsFactory();
                ++ticks;
            }
            phases.push_back(ticks);
            r.updateCyberneticsFactory();  // the read-out of the stage between
            // Stored as sprite actions, one above the digit: 66 left to go is shown as blank, 7,
            // 7.
            const std::vector<int32_t> between[3] = {{0, 7, 7}, {0, 4, 4}, {0, 0, 1}};  // 66, 33, 0
            if (stage < 6) {
                EXPECT_EQ(digits(), between[stage / 2 - 1]) << stage;
            }
        }
        EXPECT_EQ(phases, (std::vector<int32_t>(3, c.phaseTicks)));
        ASSERT_EQ(r.cycle, 7);
        // The peeps already there, such as the operator, are noted so that the android can be
        // recognised as the new one.
        std::vector<bool> before(PEEP_SLOTS);
        for (int32_t p = 0; p < PEEP_SLOTS; ++p) before[p] = gPeepManager.peeps[p].state != PEEP_FREE;
        World::setPartEnded(slot, 0);
        r.updateCyberneticsFactory();
        EXPECT_EQ(r.cycle, 0);
        EXPECT_EQ(r.goods[8], 0);
        EXPECT_EQ(r.goods[19], 0);
        EXPECT_EQ(op.quitWork, 1);
        int32_t androids = 0;
        for (int32_t slot = 0; slot < PEEP_SLOTS; ++slot) {
            const PeepRecord& p = gPeepManager.peeps[slot];
            if (p.state == PEEP_FREE || before[slot]) continue;
            ++androids;
            EXPECT_EQ(p.kind, 39);
            // The operator's level lengthens the life: 6 * 2400 = 14400 at level 0 and 11 * 2400 =
            // 26400 at level 5.
            EXPECT_EQ(p.androidLifetime, (c.level + 6) * 2400);
        }
        EXPECT_EQ(androids, 1);
    }
}

// With 0 as its second argument the search answers 1 or 0 for whether there is room; with 1 it
// returns the slot of the storage, or 0.
TEST_F(ProcessingTest, StorageRoomIsWeighedAgainstTheScavengersAlreadyHeadingThere) {
    const int32_t slot = place(28);
    StructureRecord& r = World::structure(slot);
    const int32_t room = r.getFreeCapacity();
    ASSERT_GE(room, 2);
    r.goods[9] = static_cast<uint16_t>(r.goods[9] + room - 2);  // two places left
    EXPECT_EQ(m_.findAlienStorageWithRoom(1, 0), 1);
    EXPECT_EQ(m_.findAlienStorageWithRoom(1, 1), slot);
    EXPECT_EQ(m_.findAlienStorageWithRoom(2, 0), 0) << "another player's";
    // Two scavengers bringing pods to it claim both places.
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t s = World::placePeep(44, 240 + i, 240, 1);
        ASSERT_NE(s, 0);
        // A scavenger claims a place through its cargo and its target together. The first leaves
        // one of the two places open, the second takes the last.
        gPeepManager.peeps[s].scavengerCargo() = 2;
        gPeepManager.peeps[s].attackTargetIndex = static_cast<int16_t>(slot);
        if (i == 0) {
            EXPECT_EQ(m_.findAlienStorageWithRoom(1, 0), 1);
            EXPECT_EQ(m_.findAlienStorageWithRoom(1, 1), slot);
        }
    }
    EXPECT_EQ(m_.findAlienStorageWithRoom(1, 0), 0);
    EXPECT_EQ(m_.findAlienStorageWithRoom(1, 1), 0) << "all its room is claimed";
}

}  // namespace
