// The shuttle pad complex: the pad's beacons, the landing pads' steps, the
// conveyor, the import bay's sign, the warehouse crates, the doors that
// follow the movement zones, and the craft queue of the cargo droids.
#include <algorithm>
#include <vector>

#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Drives the update functions of the shuttle complex one tick at a time and reads back part
// actions, step words and counters. Building the pad also lays its companion structures, which the
// tests reach through the pad's linkSlots. Animations are not played: the fixture raises or clears
// a part's finished flag, or a test writes its frame, so the moment a step may move on is exact.
// Ships and crates live in the shared gFlyPool, and the craft queue runs through links kept per
// fly, so tests that change these put them back before the next case.
class ShuttlePadTest : public StructureTest {
protected:
    static int32_t action(int32_t slot, int32_t k) { return World::part(slot, k).sprite.action; }
    // The part's animation ends on this tick only.
    static void endOnce(int32_t slot, int32_t k) { World::part(slot, k).sprite.finished = 1; }
    // Takes back endOnce, so the next update finds the animation still running.
    static void notEnded(int32_t slot, int32_t k) { World::part(slot, k).sprite.finished = 0; }
    // The state is set by hand, so the fly counts as live without a pool update. EXPECT_NE is used
    // because gtest's fatal assertions need a function returning void.
    static int32_t liveFly(int32_t type = 28) {
        const int32_t f = gFlyPool.createFly(1, 800, 800, 8, 800, 800, 8, type, 0);
        EXPECT_NE(f, 0);
        gFlyPool.records[f].state = FLY_LIVE;
        return f;
    }
};

TEST_F(ShuttlePadTest, TheBeaconsBlinkInTurnWhileBothLandingPadsAreIdle) {
    const int32_t pad = World::build(9, 1, 240, 240);
    ASSERT_NE(pad, 0);
    StructureRecord& r = World::structure(pad);
    // linkSlots holds slot numbers, not pointers: 1 and 2 are the landing pads, 4 the import bay
    // and 5 the conveyor in the tests below.
    const int32_t a = r.linkSlots[1];
    const int32_t b = r.linkSlots[2];
    ASSERT_EQ(World::structure(a).type(), 10);
    ASSERT_EQ(World::structure(b).type(), 10);
    World::setPartAction(pad, 1, 0);

    // The second round shows that the counter's return to 0 restarts the same timing.
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 399 updates leave the beacon dark; the separate call after the loop is the 400th and
        // lights it.
        for (int32_t t = 1; t < 400; ++t) r.updateShuttlePad();
        EXPECT_EQ(action(pad, 0), 0);
        r.updateShuttlePad();
        EXPECT_EQ(action(pad, 0), 1) << "the pad's beacon after 400 quiet ticks";
        for (int32_t blink = 1; blink <= 5; ++blink) {
            notEnded(pad, 0);
            r.updateShuttlePad();
            EXPECT_EQ(action(pad, 0), 1) << "an unfinished blink counts nothing";
            endOnce(pad, 0);
            r.updateShuttlePad();
        }
        EXPECT_EQ(action(pad, 0), 0) << "five blinks";
        EXPECT_EQ(r.idleTicks, -1);

        // The counter now runs downwards from -1, so this wait is one tick shorter: 398 updates
        // here and one after the loop bring it to -1 - 399 = -400.
        for (int32_t t = 1; t < 399; ++t) r.updateShuttlePad();
        EXPECT_EQ(action(a, 0), 0);
        r.updateShuttlePad();
        EXPECT_EQ(action(a, 0), 1) << "both landing pads after a further 399";
        EXPECT_EQ(action(b, 0), 1);
        for (int32_t blink = 1; blink <= 5; ++blink) {
            // Only the first landing pad's animation is ended, yet both beacons go out after five
            // blinks, so its count serves for the pair.
            endOnce(a, 0);
            r.updateShuttlePad();
            notEnded(a, 0);
        }
        EXPECT_EQ(action(a, 0), 0);
        EXPECT_EQ(action(b, 0), 0);
        EXPECT_EQ(r.idleTicks, 0) << "and the cycle starts again";
    }

    // A busy landing pad, then a missing one, send the counter back to 0.
    for (int32_t t = 0; t < 400; ++t) r.updateShuttlePad();
    for (int32_t blink = 0; blink < 5; ++blink) {
        endOnce(pad, 0);
        r.updateShuttlePad();
    }
    ASSERT_EQ(r.idleTicks, -1);
    r.updateShuttlePad();
    EXPECT_EQ(r.idleTicks, -2);
    World::structure(b).activity = 2;
    r.updateShuttlePad();
    EXPECT_EQ(r.idleTicks, 0);
    // The counter is moved off 0 first, as otherwise a reset could not be told from no change.
    r.idleTicks = -5;
    World::structure(b).activity = 0;
    // The link still names the slot, but the serial no longer matches, so the landing pad counts
    // as missing. Its activity was cleared above, which leaves the serial as the only cause of the
    // reset.
    World::structure(b).serial += 1;
    r.updateShuttlePad();
    EXPECT_EQ(r.idleTicks, 0);
}

TEST_F(ShuttlePadTest, TheLandingPadTellsALiveShipToMoveOnAndSkipsAGoneOne) {
    const int32_t pad = World::build(9, 1, 240, 240);
    const int32_t landing = World::structure(pad).linkSlots[1];
    StructureRecord& r = World::structure(landing);
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone);
        const int32_t ship = liveFly();
        r.craftIndex = static_cast<uint16_t>(ship);
        // A serial one too high makes the ship a gone one although its record is still live: the
        // index alone must not be enough to reach it.
        r.craftSerial = gFlyPool.records[ship].serial + (gone ? 1 : 0);

        r.craftType = 1;
        r.activity = 1;
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 2);
        EXPECT_EQ(action(landing, 1), 1);
        EXPECT_EQ(action(landing, 3), 1);
        EXPECT_EQ(action(landing, 4), 2);
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 2) << "waits for the touch-down frame";
        // Frame 24 releases the wait in step 2. The same update sends the live ship to activity
        // 100, while the gone one keeps its 0.
        World::part(landing, 1).sprite.frame = 24;
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 3);
        EXPECT_EQ(gFlyPool.records[ship].activity, gone ? 0 : 100);
        // Four frames before the count lies inside the fade, while the animation has not yet
        // ended.
        World::part(landing, 1).sprite.frame = World::part(landing, 1).sprite.getProperty(PROP_FRAME_COUNT) - 4;
        r.updateLandingPad();
        EXPECT_EQ(World::part(landing, 1).shadeLevel, 16) << "the fade of the last eight frames";
        endOnce(landing, 1);
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 0);
        EXPECT_EQ(action(landing, 1), 0);
        EXPECT_EQ(action(landing, 4), 0);

        // Craft type 2 goes through the same steps with other parts: part 2 starts, and the wait
        // is for the end of part 4's animation instead of a frame of part 1.
        r.craftType = 2;
        r.activity = 1;
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 2);
        EXPECT_EQ(action(landing, 2), 1);
        notEnded(landing, 4);
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 2);
        endOnce(landing, 4);
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 3);
        EXPECT_EQ(gFlyPool.records[ship].activity, gone ? 0 : 200);
        World::setPartAction(landing, 1, 0);
        r.updateLandingPad();
        EXPECT_EQ(r.activity, 0) << "the lead part back at rest ends the step";
        gFlyPool.freeFly(ship);
    }
}

TEST_F(ShuttlePadTest, TheConveyorRunsItsTablesAndComesBackToRest) {
    const int32_t pad = World::build(9, 1, 240, 240);
    const int32_t belt = World::structure(pad).linkSlots[5];
    StructureRecord& r = World::structure(belt);
    ASSERT_EQ(r.type(), 109);
    struct Case {
        int32_t step;
        int32_t base;
        int32_t nextStepAt;
        int32_t actionAtCycle6;  // base + the table's entry 2
    };
    // The action is the base plus a table entry: steps 10 and 30 share the entry 15, giving 10 +
    // 15 = 25 and 50 + 15 = 65, while step 120 has 14, giving 30 + 14 = 44.
    for (const Case& c : {Case{10, 10, 51, 25}, Case{30, 50, 51, 65}, Case{120, 30, 18, 44}}) {
        SCOPED_TRACE(c.step);
        r.activity = static_cast<uint16_t>(c.step);
        r.cycle = 0;
        // Counting from cycle 0, the seventh update is the one that acts on cycle 6.
        for (int32_t t = 0; t < 7; ++t) r.updateConveyor();
        EXPECT_EQ(r.sprite.action, c.actionAtCycle6);
        while (r.cycle < c.nextStepAt) r.updateConveyor();
        // Reaching nextStepAt hands over to the following step, for instance 10 to 11 at cycle 51;
        // that step then runs until the activity is 0.
        EXPECT_EQ(r.activity, c.step + 1);
        while (r.activity != 0) r.updateConveyor();
        EXPECT_EQ(r.cycle, 0);
        EXPECT_EQ(r.sprite.action, c.base);
    }
    r.activity = 12;
    r.updateConveyor();
    EXPECT_EQ(r.cycle, 0) << "any other step does nothing";
}

TEST_F(ShuttlePadTest, TheImportBaySignLightsAfter600QuietTicks) {
    const int32_t pad = World::build(9, 1, 240, 240);
    const int32_t bay = World::structure(pad).linkSlots[4];
    StructureRecord& r = World::structure(bay);
    ASSERT_EQ(r.type(), 100);
    for (int32_t t = 1; t < 600; ++t) r.updateImportBay();
    EXPECT_EQ(action(bay, 1), 0);
    r.updateImportBay();
    EXPECT_EQ(action(bay, 1), 1);
    // Nine ended blinks leave the sign lit, and the tenth below puts it out.
    for (int32_t t = 0; t < 9; ++t) {
        endOnce(bay, 1);
        r.updateImportBay();
    }
    EXPECT_EQ(action(bay, 1), 1);
    endOnce(bay, 1);
    r.updateImportBay();
    EXPECT_EQ(action(bay, 1), 0);
}

TEST_F(ShuttlePadTest, CratesFollowTheWarehouseSlots) {
    const int32_t house = World::build(11, 1, 240, 240);
    ASSERT_NE(house, 0);
    StructureRecord& r = World::structure(house);
    r.slotKind[2] = 5;
    r.slotCount[2] = 3;
    r.updateWarehouseCrates();
    const int32_t crate = r.crateFly[2];
    ASSERT_NE(crate, 0);
    const FlyRecord& f = gFlyPool.records[crate];
    EXPECT_EQ(f.type(), 28);
    EXPECT_EQ(f.owner, 1);
    // A tile is 8 pixels wide, so slot 2's crate stands 1 tile across and 7 down from the
    // warehouse's 240, 240.
    EXPECT_EQ(f.pixelX / 8, 241);
    EXPECT_EQ(f.pixelY / 8, 247);
    EXPECT_EQ(f.sprite.action, 5) << "the goods kind";
    EXPECT_EQ(r.crateFly[0], 0);

    r.slotCount[2] = 0;
    r.updateWarehouseCrates();
    // The crate is only marked as removed here, but the warehouse drops its index and serial at
    // once, so it cannot hold on to a slot that is later reused.
    EXPECT_EQ(gFlyPool.records[crate].state, FLY_REMOVED);
    EXPECT_EQ(r.crateFly[2], 0);
    EXPECT_EQ(r.crateFlySerial[2], 0u);

    // A full pool: tried again on the next tick.
    gFlyPool.updateAll();
    std::vector<int32_t> taken;
    // Occupies each free slot below the effect slots and remembers which, so that exactly those
    // are given back. Slot 0 is left out because index 0 stands for no fly.
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s)
        if (gFlyPool.records[s].state == FLY_FREE) {
            gFlyPool.records[s].state = FLY_LIVE;
            taken.push_back(s);
        }
    r.slotKind[1] = 7;
    r.slotCount[1] = 2;
    r.updateWarehouseCrates();
    EXPECT_EQ(r.crateFly[1], 0);
    for (int32_t s : taken) gFlyPool.records[s].state = FLY_FREE;
    // The states were written behind the pool's back, so what it remembers of earlier searches has
    // to be dropped before a crate can find the freed slots.
    gFlyPool.forgetFreeSlotSearches();
    r.updateWarehouseCrates();
    ASSERT_NE(r.crateFly[1], 0);
    EXPECT_EQ(gFlyPool.records[r.crateFly[1]].sprite.action, 7);
}

TEST_F(ShuttlePadTest, DoorsOpenOnlyToTheZoneOfTheCentre) {
    const int32_t hotel = World::build(67, 1, 240, 240);
    ASSERT_NE(hotel, 0);
    StructureRecord& r = World::structure(hotel);
    // Returns a reference into the zone map, so a call can stand on the left of an assignment.
    const auto zoneAt = [](int32_t x, int32_t y) -> uint16_t& { return gMapGrid.zoneMap[MapView::tileToSlot(x, y)]; };
    gMapGrid.zoneMap[r.centreCell] = 5;
    for (int32_t i = 0; i < 4; ++i) {
        zoneAt(243 + i, 250) = 6;
        zoneAt(250, 243 + i) = 6;
    }
    // Both doors start open, so finding them at 0 proves that the update shut them.
    World::setPartAction(hotel, 1, 1);
    World::setPartAction(hotel, 2, 1);
    r.updateHotel();
    EXPECT_EQ(action(hotel, 1), 0) << "an outside tile of another zone keeps it shut";
    EXPECT_EQ(action(hotel, 2), 0);
    // One matching tile out of the four is enough for door 1; door 2's own four tiles still hold
    // zone 6.
    zoneAt(245, 250) = 5;
    r.updateHotel();
    EXPECT_EQ(action(hotel, 1), 1);
    EXPECT_EQ(action(hotel, 2), 0);

    // Room lights by the rooms taken.
    r.hotelOccupancy = 1;
    r.updateHotel();
    EXPECT_EQ(action(hotel, 9), 1);
    r.hotelOccupancy = 0;
    r.updateHotel();
    EXPECT_EQ(action(hotel, 9), 0);

    // A viewing deck at the map's edge: its outside tiles there lie off the
    // map and never open its door, whatever the zones hold.
    const int32_t deck = World::build(70, 1, 240, 240 + 20);
    ASSERT_NE(deck, 0);
    StructureRecord& d = World::structure(deck);
    // With zone 9 everywhere the centre and the outside tiles agree, so only the map's edge can
    // keep a door shut.
    std::fill(std::begin(gMapGrid.zoneMap), std::end(gMapGrid.zoneMap), uint16_t{9});
    // Only the record's tile is moved. The outside tiles follow from it: 492 + 8 = 500 is the row
    // of the first door, 241 + 8 = 249 the column of the second.
    d.tileX = 241;
    d.tileY = 492;  // (243-246, 500) lie off the map, (249, 494-497) on it
    d.updateViewingDeckDoors();
    EXPECT_EQ(action(deck, 1), 0);
    EXPECT_EQ(action(deck, 2), 1);
}

// The queue is written straight into the flies' links: 11 -> 12 -> 13 -> 14.
TEST_F(ShuttlePadTest, TheCraftQueueRemovesAndCountsWithinThePool) {
    struct Case {
        const char* what;
        int32_t removed;
        std::vector<int32_t> after;
    };
    const std::vector<int32_t> queue = {11, 12, 13, 14};
    for (const Case& c : {Case{"head", 11, {12, 13, 14}}, Case{"middle", 13, {11, 12, 14}},
                          Case{"tail", 14, {11, 12, 13}}, Case{"not queued", 20, {11, 12, 13, 14}}}) {
        SCOPED_TRACE(c.what);
        // A bare record is enough: it holds the head of the queue, and the rest lies in the links
        // kept by fly index.
        StructureRecord r{};
        for (int32_t fly : queue) r.addCraftToQueue(fly);
        // Gives the fly that is not queued a link of its own, so that the last case can show it
        // being cleared too.
        units::setCraftQueueNext(20, 15);
        for (size_t i = 0; i < queue.size(); ++i)
            EXPECT_EQ(r.getCraftQueuePosition(queue[i]), static_cast<int32_t>(i));
        r.removeCraftFromQueue(c.removed);
        EXPECT_EQ(units::craftQueueNext(c.removed), 0) << "its own link goes in every case";
        EXPECT_EQ(r.getCraftQueuePosition(c.removed), -1);
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(r.getCraftQueuePosition(c.after[i]), static_cast<int32_t>(i));
        // The links outlive r, so they are cleared before the next case builds its queue.
        for (int32_t fly : {11, 12, 13, 14, 20}) units::setCraftQueueNext(fly, 0);
    }

    // A queue that loops, or leaves the pool: the walks end.
    StructureRecord r{};
    r.craftQueueHead = 11;
    units::setCraftQueueNext(11, 12);
    // Closes the loop 11 -> 12 -> 11. Looking for 13, which is not in it, must end with -1, and
    // removing 13 must leave 12 at position 1.
    units::setCraftQueueNext(12, 11);
    EXPECT_EQ(r.getCraftQueuePosition(13), -1);
    r.removeCraftFromQueue(13);
    EXPECT_EQ(r.getCraftQueuePosition(12), 1);
    units::setCraftQueueNext(12, -7);
    EXPECT_EQ(r.getCraftQueuePosition(13), -1);
    // 12 carries the link -7, which must not be passed on to 11 when 12 is taken out: 11 ends with
    // 0 and becomes the tail.
    r.removeCraftFromQueue(12);
    EXPECT_EQ(r.getCraftQueuePosition(11), 0);
    EXPECT_EQ(units::craftQueueNext(11), 0);
    EXPECT_EQ(r.getCraftQueuePosition(12), -1);
}

}  // namespace
