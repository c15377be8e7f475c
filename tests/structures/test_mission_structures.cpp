// The airlock, the light, the transporter, the monolith and the cryo unit.
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Checks how mission structures turn the state around them into sprite actions, timers, goods
// requests and craft. A test builds a structure by its type number, takes its StructureRecord by
// reference and calls the update method itself, one call for one tick. Nothing plays the
// animations between the calls, so a test sets frames and finished flags by hand where an update
// waits for them. The transporter and the monolith also depend on the artefact option in
// gGameSession, which their tests switch on. Peeps, flies and the map grid are global state that
// the updates read and change.
class MissionStructureTest : public StructureTest {
protected:
    static int32_t action(int32_t slot, int32_t k) { return World::part(slot, k).sprite.action; }
};

// The doors have action 0 at rest, 1 while opening and 2 while closing. When the direction
// changes, the frame is mirrored so that the doors go on from where they are: the old and new
// frame add up to 5, as in 4 to 1 and 2 to 3.
TEST_F(MissionStructureTest, TheAirlockOpensForPeepsOnItOrSteppingIntoIt) {
    const int32_t lock = World::build(98, 1, 200, 200);
    ASSERT_NE(lock, 0);
    StructureRecord& r = World::structure(lock);
    r.updateAirlock();
    EXPECT_EQ(action(lock, 0), 0);

    // Passing by: beside it, the next step not inside.
    const int32_t walker = World::placePeep(1, 199, 200);
    PeepRecord& p = gPeepManager.peeps[walker];
    // The peep has to be listed on its cell. Otherwise the next check would pass merely because
    // the airlock had nobody to find.
    ASSERT_NE(gMapGrid.peepCellHead[MapView::tileToSlot(199, 200)], 0);
    p.stepCell = MapView::tileToSlot(199, 201);
    r.updateAirlock();
    EXPECT_EQ(action(lock, 0), 0) << "a peep passing by";
    p.stepCell = MapView::tileToSlot(200, 200);
    r.updateAirlock();
    EXPECT_EQ(action(lock, 0), 1) << "its next step is inside";
    EXPECT_EQ(action(lock, 1), 1);

    // Nobody: the doors close from the mirrored frame.
    p.stepCell = MapView::tileToSlot(198, 200);
    World::part(lock, 0).sprite.frame = 4;
    r.updateAirlock();
    EXPECT_EQ(action(lock, 0), 2);
    EXPECT_EQ(World::part(lock, 0).sprite.frame, 1);
    // Someone again at closing frame 2: reopens from frame 3.
    World::part(lock, 0).sprite.frame = 2;
    // The walker still heads away, so the reopening below is owed to this peep standing on the
    // structure.
    const int32_t stander = World::placePeep(1, 201, 201);
    ASSERT_NE(stander, 0);
    r.updateAirlock();
    EXPECT_EQ(action(lock, 0), 1);
    EXPECT_EQ(World::part(lock, 0).sprite.frame, 3);
    // The test never set a frame on part 1, so its 3 shows that both doors are given the frame
    // worked out from part 0.
    EXPECT_EQ(World::part(lock, 1).sprite.frame, 3);
}

// The radius runs against the switch: it grows by one a tick while the light is not operating, up
// to 18, and shrinks by one a tick while it operates, down to 0.
TEST_F(MissionStructureTest, ALightMovesItsSightOneStepATick) {
    const int32_t light = World::build(97, 1, 200, 200);
    // This one is 30 tiles from the light and the next 100, on either side of the 60 tile limit.
    const int32_t near = World::build(97, 1, 230, 200);
    const int32_t far = World::build(97, 1, 300, 200);
    StructureRecord& r = World::structure(light);
    r.sightRadius = 10;
    r.operating = 0;
    for (int32_t i = 0; i < 3; ++i) r.updateLight();
    EXPECT_EQ(r.sightRadius, 13);
    EXPECT_EQ(World::part(light, 0).visible, 0);
    EXPECT_EQ(World::part(light, 1).visible, 1);
    r.operating = 1;
    // Cleared here so that a request seen later can only come from the three shrinking steps.
    World::structure(near).sightRefresh = 0;
    World::structure(far).sightRefresh = 0;
    for (int32_t i = 0; i < 3; ++i) r.updateLight();
    EXPECT_EQ(r.sightRadius, 10) << "off and on within 3 ticks: three steps each way";
    EXPECT_EQ(r.sprite.action, 1);
    EXPECT_EQ(World::part(light, 0).visible, 1);
    // A shrinking radius marks the light itself with -1, while a neighbour in range gets 1.
    EXPECT_EQ(r.sightRefresh, -1);
    EXPECT_EQ(World::structure(near).sightRefresh, 1);
    EXPECT_EQ(World::structure(far).sightRefresh, 0) << "60 tiles or more away";
    r.sightRadius = 0;
    r.sightRefresh = 0;
    r.updateLight();
    EXPECT_EQ(r.sightRadius, 0);
    EXPECT_EQ(r.sightRefresh, 0) << "no change, no refresh";
    // 18 is the upper end, so a light that is off stays there.
    r.sightRadius = 18;
    r.operating = 0;
    r.updateLight();
    EXPECT_EQ(r.sightRadius, 18);
}

// The capacity of 50 is asked for as 25 of kind 6 and 25 of kind 7. The fill picture is the stock
// divided by 7, rounded down: 7 gives action 1 and 49 gives action 7.
TEST_F(MissionStructureTest, TheTransporterAsksOnceAndShowsItsFill) {
    const int32_t t = World::build(143, 1, 200, 200);
    ASSERT_NE(t, 0);
    StructureRecord& r = World::structure(t);
    ASSERT_EQ(r.def()->goodsCapacity, 50);
    // A request counts while its state is not 0; the comparison adds 1 or 0 to the sum.
    const auto requests = [](int32_t kind) {
        int32_t n = 0;
        for (const DroidRequest& q : gGameSession.players[1].droidRequests) n += q.state != 0 && q.goodsKind == kind;
        return n;
    };
    r.updateTransporter();
    EXPECT_EQ(requests(6), 0) << "nothing while the artefact switch is off";
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 1;
    r.updateTransporter();
    // The second call must add nothing, or the counts below would be 50 each.
    r.updateTransporter();
    EXPECT_EQ(requests(6), 25);
    EXPECT_EQ(requests(7), 25);
    // Ending with 0 shows that the picture also goes back when the stock is gone.
    for (int32_t held : {7, 49, 0}) {
        SCOPED_TRACE(held);
        r.goods[6] = static_cast<uint16_t>(held);
        r.goods[7] = 0;
        r.updateTransporter();
        EXPECT_EQ(r.sprite.action, held / 7);
    }
}

// The pattern has steps 0 to 6. patternStepBusy stays 1 while a step plays, and the next update
// after it drops to 0 starts the following step.
TEST_F(MissionStructureTest, TheMonolithPlaysItsPatternAndWraps) {
    const int32_t mono = World::build(114, 1, 200, 200);
    ASSERT_NE(mono, 0);
    StructureRecord& r = World::structure(mono);
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 1;
    r.cycle = 5;
    r.updateMonolith();
    EXPECT_EQ(r.cycle, 6);
    EXPECT_EQ(r.patternStepBusy, 1);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(action(mono, k), 1) << "step 6 lights all three";

    // Part 1 plays its step through: held 120 ticks, faded out.
    World::part(mono, 0).sprite.setProperty(PROP_ACTION, 0);
    World::part(mono, 2).sprite.setProperty(PROP_ACTION, 0);
    // The flag stands for the end of the lighting-up animation and moves the part on to action 2.
    // It is cleared again afterwards, so the ticks counted below belong to the hold and the fade.
    World::part(mono, 1).sprite.finished = 1;
    r.updateMonolith();
    EXPECT_EQ(action(mono, 1), 2);
    World::part(mono, 1).sprite.finished = 0;
    int32_t ticks = 0;
    // The bound of 500 turns a step that never ends into a failed count instead of an endless
    // loop.
    while (r.patternStepBusy == 1 && ticks < 500) {
        r.updateMonolith();
        ++ticks;
    }
    EXPECT_EQ(ticks, 120 + 15);
    EXPECT_EQ(action(mono, 1), 0);
    r.updateMonolith();
    EXPECT_EQ(r.cycle, 0) << "after step 6, step 0";
    EXPECT_EQ(action(mono, 0), 1);
    EXPECT_EQ(action(mono, 1), 0);

    // A row whose parts are all gone ends at once.
    World::part(mono, 0).sprite.setProperty(PROP_ACTION, 0);
    r.patternStepBusy = 0;
    r.cycle = 6;
    // The stored serial no longer matches the part, so the monolith takes part 0 as gone. Step 0
    // then has nothing to light, and the update after it can already start step 1.
    r.partSerial[0] += 1;
    r.updateMonolith();
    EXPECT_EQ(r.cycle, 0);
    EXPECT_EQ(r.patternStepBusy, 0);
    r.updateMonolith();
    EXPECT_EQ(r.cycle, 1);
    EXPECT_EQ(r.patternStepBusy, 1);

    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 0;
    r.updateMonolith();
    EXPECT_EQ(r.patternStepBusy, 0);
    EXPECT_EQ(action(mono, 1), 0);
}

// craftIndex is the monolith's link to its host. The wait is the same for the first host and for a
// replacement.
TEST_F(MissionStructureTest, TheMonolithSendsAHostWithThreeEscorts101TicksAfterTheLastDied) {
    const int32_t mono = World::build(114, 1, 200, 200);
    StructureRecord& r = World::structure(mono);
    gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] = 1;
    int32_t ticks = 0;
    while (r.craftIndex == 0 && ticks < 300) {
        r.updateMonolith();
        ++ticks;
    }
    EXPECT_EQ(ticks, 101);
    const int32_t host = r.craftIndex;
    ASSERT_NE(host, 0);
    const FlyRecord& h = gFlyPool.records[host];
    EXPECT_EQ(h.type(), 51);
    EXPECT_EQ(h.homeSlot, mono);
    EXPECT_EQ(h.homeSerial, r.serial);
    EXPECT_EQ(h.typeI16(FLY_WORD_STRIKE_COOLDOWN), 0);
    for (int32_t k = 0; k < HOST_ESCORTS; ++k) {
        // Each escort has a block of words in the host's record: its slot, its respawn ticks, then
        // its serial as a 32-bit value.
        const int32_t at = FLY_WORD_ESCORTS + k * ESCORT_WORDS;
        const int32_t escort = h.typeI16(at);
        ASSERT_NE(escort, 0);
        const FlyRecord& e = gFlyPool.records[escort];
        EXPECT_EQ(e.type(), 52);
        EXPECT_EQ(h.typeI16(at + 1), ESCORT_RESPAWN_TICKS);
        EXPECT_EQ(h.typeU32(at + 2), e.serial);
        // The link runs both ways, with slot and serial on each side, so a slot that has been
        // reused can be told from the old partner.
        EXPECT_EQ(e.typeI16(FLY_WORD_PARENT_SLOT), host);
        EXPECT_EQ(e.typeU32(FLY_WORD_PARENT_SERIAL), h.serial);
    }
    r.updateMonolith();
    EXPECT_EQ(r.hostDelay, 0) << "the host lives";
    gFlyPool.records[host].state = FLY_REMOVED;
    ticks = 0;
    // craftIndex keeps the removed host's index during the whole wait, so the loop ends when the
    // replacement arrives in another slot.
    while (r.craftIndex == host && ticks < 300) {
        r.updateMonolith();
        ++ticks;
    }
    EXPECT_EQ(ticks, 101);
}

// The choice of a monolith affects the view alone, so it must not use up values from the table
// that game logic draws from. A draw would show as a moved cursor.
TEST_F(MissionStructureTest, CentringOnAMonolithLeavesTheRandomTableAlone) {
    World::build(114, 1, 200, 200);
    World::build(114, 1, 300, 300);
    World::build(114, 2, 250, 250);
    const uint32_t main = gRandomTable.mainCursor;
    const uint32_t second = gRandomTable.secondaryCursor;
    const int32_t scroll = gMapView.scrollX;
    m_.centreOnRandomMonolith();
    EXPECT_EQ(gRandomTable.mainCursor, main);
    EXPECT_EQ(gRandomTable.secondaryCursor, second);
    EXPECT_NE(gMapView.scrollX, scroll) << "the view moved";
}

// Part 1 follows the occupant count of part 0 in both directions, so an emptied pod goes back to
// action 0.
TEST_F(MissionStructureTest, TheCryoUnitShowsAnOccupiedPod) {
    const int32_t cryo = World::build(119, 1, 200, 200);
    ASSERT_NE(cryo, 0);
    StructureRecord& r = World::structure(cryo);
    r.updateCryoUnit();
    EXPECT_EQ(action(cryo, 1), 0);
    World::setPartOccupants(cryo, 0, 0, 12);
    r.updateCryoUnit();
    EXPECT_EQ(action(cryo, 1), 1);
    World::setPartOccupants(cryo, 0, 0, 0);
    r.updateCryoUnit();
    EXPECT_EQ(action(cryo, 1), 0);
}

}  // namespace
