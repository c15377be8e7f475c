// The building tick: its timing cases as one table (new records, notices,
// floors with deletions, frozen players, per-tick amounts, the alarm
// re-stamp, the slot bound), then the per-player counters, the sight
// passes and the manager's request words.
#include <functional>
#include <string>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "editor/map_editor.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using BuildingTickTest = StructureTest;

// Runs the manager's tick directly and raises gameTick after it, so a tick sees the number set
// before the call. With gameTick at 4, runTicks(1) runs tick 4 and leaves 5, which the slot bound
// case relies on.
void runTicks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        gStructureManager.tick();
        ++gGameMode.gameTick;
    }
}

StructureRecord& rec(int32_t slot) { return gStructureManager.records[slot]; }

// A structure's top tile gets frames no stamp writes; stamped() tells
// whether the structure was stamped since.
void smudge(int32_t slot) {
    const int32_t t = MapView::tileToSlot(rec(slot).tileX, rec(slot).tileY);
    // Both layers are marked because stamped() takes a change in either as a stamp. With just one
    // marked, an old frame in the other would read as a fresh stamp.
    gMapGrid.spriteLayers[0].frame[t] = 0xFFFF;
    gMapGrid.spriteLayers[2].frame[t] = 0xFFFF;
}
// Means something only after smudge() on the same slot. The answer stays true until the next
// smudge(), so a check for a later tick has to smudge again first.
bool stamped(int32_t slot) {
    const int32_t t = MapView::tileToSlot(rec(slot).tileX, rec(slot).tileY);
    return gMapGrid.spriteLayers[0].frame[t] != 0xFFFF || gMapGrid.spriteLayers[2].frame[t] != 0xFFFF;
}

// Creates structures from inside the tick, when it stamps a given slot.
struct CreateOnStamp {
    // The whole trace text to wait for, slot number included; it is compared by content with each
    // traced step.
    std::string trigger;
    // Zero means the hook has not fired yet. The new slots are stored in order of creation.
    int32_t created[2] = {};
    static void observe(void* context, const char* step) {
        auto* self = static_cast<CreateOnStamp*>(context);
        // The second test makes the hook fire once, so another stamp of the same slot creates
        // nothing more.
        if (self->trigger != step || self->created[0] != 0) return;
        for (int32_t& c : self->created) c = support::SmallWorld::create(129, 1, 200, 200);
    }
};

TEST_F(BuildingTickTest, TheTimingCasesOfTheTick) {
    struct Case {
        const char* what;
        // Fills the slots and runs the ticks that lead up to the first expectation. The same array
        // then goes to check, which may run further ticks itself, so the two halves form one
        // continuous timeline.
        std::function<void(int32_t* slots)> setUp;
        std::function<void(const int32_t* slots)> check;
    };
    const Case cases[] = {
        {"a record created above the scan position turns active in the same tick, one below waits",
         [](int32_t* s) {
             for (int32_t i = 0; i < 5; ++i) s[i] = World::create(129, 1, 210 + i, 200);
             runTicks(1);
             // Opens a gap below the slot that will be stamped. The first record created from the
             // hook fills this gap, and the second finds no gap left and lands above s[4].
             gStructureManager.releaseStructure(s[1]);
             // The request makes the next tick stamp s[4], and that stamp is the moment the hook
             // waits for. The creation thus happens while the scan stands at s[4].
             rec(s[4]).restampRequest = 1;
             static CreateOnStamp hook;
             hook = CreateOnStamp{"MapGrid::stampStructure(" + std::to_string(s[4]) + ")", {}};
             app::setTraceObserver(CreateOnStamp::observe, &hook);
             runTicks(1);
             app::setTraceObserver(nullptr, nullptr);
             s[5] = hook.created[0];
             s[6] = hook.created[1];
         },
         [](const int32_t* s) {
             EXPECT_EQ(s[5], s[1]) << "the freed slot below";
             EXPECT_GT(s[6], s[4]);
             // The scan had already passed this slot when the record was created, so it stays new
             // until the next tick. The slot above s[4] was still ahead and is reached in the same
             // scan.
             EXPECT_EQ(rec(s[5]).state, STRUCTURE_NEW);
             EXPECT_EQ(rec(s[6]).state, STRUCTURE_ACTIVE);
         }},
        {"a new record gets no timers, behaviour or sight on the tick it turns active",
         [](int32_t* s) {
             s[0] = World::create(88, 1, 250, 250);
             // The countdown and the notice are set before the first tick, so that any timer work
             // done on the activating tick would show as a 4 or a 1 in the checks.
             rec(s[0]).countdown = 5;
             rec(s[0]).noticeIcon = 1;
             runTicks(1);
         },
         [](const int32_t* s) {
             const StructureRecord& r = rec(s[0]);
             EXPECT_EQ(r.state, STRUCTURE_ACTIVE);
             EXPECT_EQ(r.age, 0u);
             EXPECT_EQ(r.countdown, 5);
             EXPECT_EQ(r.noticeTicks, 0);
             EXPECT_EQ(r.sightRefresh, 1) << "its sight waits for the next tick";
             // The second tick is the first full one: age goes from 0 to 1, the countdown from 5
             // to 4, the notice count from 0 to 1, and the sight request is served.
             runTicks(1);
             EXPECT_EQ(r.age, 1u);
             EXPECT_EQ(r.countdown, 4);
             EXPECT_EQ(r.noticeTicks, 1);
             EXPECT_EQ(r.sightRefresh, 0);
         }},
        {"a notice goes out in the 81st tick after it was raised",
         [](int32_t* s) {
             s[0] = World::create(126, 1, 250, 250);
             // The activating tick is spent first, because it leaves the notice timer alone and
             // would shift the count by one.
             runTicks(1);
             rec(s[0]).noticeIcon = 2;
             rec(s[0]).noticeTicks = 0;
             runTicks(80);
         },
         [](const int32_t* s) {
             EXPECT_EQ(rec(s[0]).noticeIcon, 2);
             runTicks(1);
             EXPECT_EQ(rec(s[0]).noticeIcon, 0);
         }},
        {"a floor with an interior structure and deleteNow is gone on the third tick",
         [](int32_t* s) {
             s[0] = World::build(123, 1, 240, 240);
             s[1] = World::build(42, 1, 242, 242);
             // The floor's own request reaches the structure standing on it. Two ticks are enough
             // to flag and demolish that one, and the floor follows a tick later, once nothing
             // stands on it.
             rec(s[0]).deleteNow() = 1;
             runTicks(2);
         },
         [](const int32_t* s) {
             EXPECT_EQ(rec(s[1]).state, STRUCTURE_FREE) << "the interior structure was flagged and demolished";
             EXPECT_NE(rec(s[0]).state, STRUCTURE_FREE) << "the floor waited for it";
             runTicks(1);
             EXPECT_EQ(rec(s[0]).state, STRUCTURE_FREE);
         }},
        {"players 3 and 4 are frozen but counted, released and demolished",
         [](int32_t* s) {
             s[0] = World::create(126, 3, 250, 250);
             s[1] = World::create(126, 4, 260, 250);
             s[2] = World::create(126, 4, 270, 250);
             rec(s[0]).countdown = 9;
             runTicks(3);
             // The two ways out are tried side by side, a state already set to doomed and a
             // deletion request. Both must work for a player whose timers stand still.
             rec(s[1]).state = STRUCTURE_DOOMED;
             rec(s[2]).deleteNow() = 1;
             runTicks(1);
         },
         [](const int32_t* s) {
             // The count still includes the two records released in this same tick, since each is
             // counted before its release.
             EXPECT_EQ(gStructureManager.liveCount, 3) << "counted before they went";
             EXPECT_EQ(rec(s[0]).age, 0u);
             EXPECT_EQ(rec(s[0]).countdown, 9);
             EXPECT_EQ(rec(s[1]).state, STRUCTURE_FREE);
             EXPECT_EQ(rec(s[2]).state, STRUCTURE_FREE);
             // This option word lifts the freeze. The next tick moves age from 0 to 1 and the
             // countdown from 9 to 8, so the three frozen ticks are not made up.
             gGameSession.tail.gameOptionWords[7] = 1;
             runTicks(1);
             EXPECT_EQ(rec(s[0]).age, 1u);
             EXPECT_EQ(rec(s[0]).countdown, 8);
         }},
        {"the per-tick amount: the first occupied user place adds once, a stale part nothing",
         [](int32_t* s) {
             s[0] = World::build(123, 1, 240, 240);
             s[1] = World::build(44, 1, 243, 243);
             s[2] = World::build(44, 1, 246, 243);
             runTicks(1);
             // Two places of s[1] are occupied, yet it may add its amount just once. Counting
             // every place would give 2 instead of 1.
             World::setPartOccupants(s[1], 1, 7);
             World::setPartOccupants(s[1], 2, 8);
             World::setPartOccupants(s[2], 1, 9);
             // The part still names occupant 9, but its serial no longer matches, so s[2] must add
             // nothing to the floor.
             rec(s[2]).partSerial[1] += 1;
             runTicks(1);
         },
         [](const int32_t* s) {
             // The totals below are worked out from this type's amount, so the test stops here if
             // the type table holds another number.
             ASSERT_EQ(structureTypeDef(44)->amountPerTick, 1);
             EXPECT_EQ(rec(s[0]).floorAmount, 1);
             runTicks(1);
             // A second tick with the same occupants gives 1 again rather than 2, while
             // floorAmountLast holds the finished total of the tick before.
             EXPECT_EQ(rec(s[0]).floorAmount, 1) << "the dome's own behaviour starts each tick from 0";
             EXPECT_EQ(rec(s[0]).floorAmountLast, 1);
         }},
        {"the per-tick amount of a worker: activity 175 adds nothing, 176 adds, a stale worker nothing",
         [](int32_t* s) {
             s[0] = World::build(123, 1, 240, 240);
             s[1] = World::build(30, 1, 241, 241);
             s[2] = gPeepManager.createPeep(1, 243 * 8, 247 * 8, 8, 1);
             rec(s[1]).workerIndex = static_cast<uint16_t>(s[2]);
             // The index and the serial are set together, since the index alone does not show
             // whether the slot still holds the same peep.
             rec(s[1]).workerSerial = gPeepManager.peeps[s[2]].serial;
             gPeepManager.peeps[s[2]].activity = 175;
             // The first tick turns the structures active and the second lets them work, so the 0
             // below comes from the activity and not from a record that is still new.
             runTicks(2);
         },
         [](const int32_t* s) {
             ASSERT_EQ(structureTypeDef(30)->amountPerTick, 3);
             EXPECT_EQ(rec(s[0]).floorAmount, 0) << "175 is a multiple of 5";
             gPeepManager.peeps[s[2]].activity = 176;
             runTicks(1);
             EXPECT_EQ(rec(s[0]).floorAmount, 3);
             // The peep's slot taken by another peep: the reference is stale.
             gPeepManager.peeps[s[2]].serial += 1;
             runTicks(1);
             EXPECT_EQ(rec(s[0]).floorAmount, 0) << "another peep's work adds nothing";
         }},
        {"the alarm action re-stamps and asks for a rebuild, and goes back when the alert ends",
         [](int32_t* s) {
             s[0] = World::create(35, 1, 240, 240);
             runTicks(1);
             // Cleared after the first tick, so that a 1 seen later can only come from the alarm.
             gMapGrid.restampPending = 0;
             gGameSession.players[1].alertMode = 1;
             smudge(s[0]);
             runTicks(1);
             // Here s[1] holds a yes or no answer for check, not a slot number.
             s[1] = stamped(s[0]) ? 1 : 0;
         },
         [](const int32_t* s) {
             const int32_t alarm = structureTypeDef(35)->alarmAction;
             EXPECT_EQ(rec(s[0]).sprite.getProperty(PROP_ACTION), alarm);
             // The action from before the alarm is kept here, and it is what the sprite goes back
             // to when the alert ends.
             EXPECT_EQ(rec(s[0]).savedAction, 0);
             EXPECT_EQ(s[1], 1) << "stamped with the alarm action";
             EXPECT_EQ(gMapGrid.restampPending, 1) << "the rebuild request";
             EXPECT_EQ(rec(s[0]).sightRefresh, -1) << "the rebuild asks every structure for its sight again";
             gGameSession.players[1].alertMode = 0;
             gMapGrid.restampPending = 0;
             smudge(s[0]);
             runTicks(1);
             EXPECT_EQ(rec(s[0]).sprite.getProperty(PROP_ACTION), 0);
             EXPECT_TRUE(stamped(s[0])) << "stamped back";
             EXPECT_EQ(gMapGrid.restampPending, 1);
             gMapGrid.restampPending = 0;
             // A third round with no change of alert shows that the stamp and the rebuild request
             // follow a change of action and are not repeated every tick.
             smudge(s[0]);
             runTicks(1);
             EXPECT_FALSE(stamped(s[0])) << "nothing changed";
             EXPECT_EQ(gMapGrid.restampPending, 0) << "nothing changed";
         }},
        {"the slot bound is tightened only on ticks whose number mod 10 is 5",
         [](int32_t* s) {
             s[0] = World::create(129, 1, 200, 200);
             s[1] = World::create(129, 1, 201, 200);
             gGameMode.gameTick = 4;
             runTicks(1);
         },
         [](const int32_t* s) {
             EXPECT_EQ(gStructureManager.slotBound, 3000) << "tick 4";
             runTicks(1);
             // The bound is one past the highest slot in use. It drops on ticks 5, 15 and 25, so a
             // slot freed in between stays within the scan until the next of these.
             EXPECT_EQ(gStructureManager.slotBound, s[1] + 1) << "tick 5";
             gStructureManager.releaseStructure(s[1]);
             runTicks(9);
             EXPECT_EQ(gStructureManager.slotBound, s[1] + 1) << "ticks 6-14: the freed slot is still scanned";
             runTicks(1);
             EXPECT_EQ(gStructureManager.slotBound, s[0] + 1) << "tick 15";
             gStructureManager.releaseStructure(s[0]);
             // Jumps straight to the next tightening tick instead of running the nine ticks
             // between.
             gGameMode.gameTick = 25;
             runTicks(1);
             EXPECT_EQ(gStructureManager.slotBound, 0) << "nothing left";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a reset game with a new world on top, so tick numbers, alerts and
        // requests set by one case do not reach the next.
        support::resetGame();
        const support::SmallWorld world;
        int32_t slots[8] = {};
        c.setUp(slots);
        c.check(slots);
    }
}

TEST_F(BuildingTickTest, ThePlayersCountersAreCarriedOverAndClearedForTheTicksStructures) {
    PlayerRecord& p = gGameSession.players[2];
    // The fields start with values that differ from one another and from the expected results, so
    // that a carry, a clear and an untouched field can be told apart.
    p.oxygenPlantTicks = 3;
    p.powerPlantTicks = 4;
    p.radarPresent = 1;
    p.domeCount = 9;
    p.airNominal = 5;
    const int32_t plant = World::create(4, 2, 200, 200);     // counted: hit points, not interior
    const int32_t bed = World::create(42, 2, 210, 200);      // interior with a use kind
    const int32_t post = World::create(146, 2, 220, 200);    // interior, but 146 is left out
    const int32_t marker = World::create(19, 2, 230, 200);   // interior without a role
    runTicks(1);
    // The plant ticks gathered before this tick, 3 and 4, move into the supply fields. No plant
    // adds to them during the tick, so the next one carries over 0.
    EXPECT_EQ(p.airSupplyFactor, 3);
    EXPECT_EQ(p.powerStationEnabled, 4);
    EXPECT_EQ(p.airNominal, 360000);
    EXPECT_EQ(p.radarPresent, 0u);
    EXPECT_EQ(p.domeCount, 0);
    EXPECT_EQ(p.structureCount, 0) << "new records are not counted on their first tick";
    // Makes the bed count as damaged as well as present. The post and the marker are interior too
    // but stay out of both interior counts.
    rec(bed).damage = 100;
    runTicks(1);
    EXPECT_EQ(p.airSupplyFactor, 0) << "the plants' count of the last tick";
    EXPECT_EQ(p.structureCount, 1);
    EXPECT_EQ(p.interiorRoleCount, 1);
    EXPECT_EQ(p.interiorDamagedCount, 1);
    (void)plant;
    (void)post;
    (void)marker;
}

TEST_F(BuildingTickTest, TheSightPassesUndoApplyAndRestartTheMinimap) {
    const int32_t mother = World::create(88, 1, 250, 250);  // sight mode -12
    const int32_t light = World::create(97, 1, 200, 250);   // sight mode 1
    const int32_t plant = World::create(4, 1, 300, 250);    // the square sight (mode 0)
    // Returns a reference into player 1's fog, so the test can plant values as well as read them.
    auto fog = [](int32_t x, int32_t y) -> uint8_t& { return gMapGrid.fogOf(1)[World::slot(x, y)]; };
    gMapGrid.fillFog(255);
    runTicks(1);
    EXPECT_EQ(fog(rec(mother).centreX, rec(mother).centreY), 255) << "nothing on the tick it turns active";
    // The log starts after the activating tick, so the three restarts counted below belong to the
    // second tick, one for each structure.
    support::CallLog log;
    runTicks(1);
    // A negative mode sets the footprint (dim, 150, for the mother's reveal
    // kind) and lays its stamp.
    EXPECT_LE(fog(250, 250), 150);
    EXPECT_LT(fog(rec(mother).centreX, rec(mother).centreY + 8), 255);
    EXPECT_LT(fog(rec(light).centreX, rec(light).centreY), 255);
    EXPECT_EQ(log.count("Minimap::restartRedraw(1)"), 3);
    for (int32_t s : {mother, light, plant}) EXPECT_EQ(rec(s).sightRefresh, 0) << s;
    EXPECT_EQ(rec(plant).lastTickAmount, 0);

    // Undo and apply again: a mode other than 0 puts the fog back over its
    // footprint and 34 tiles around it first (sight only ever lowers fog).
    rec(mother).sightRefresh = -1;
    // The amount gathered so far moves to lastTickAmount and the accumulator starts again, so 6
    // turns into 6 and 0.
    rec(plant).tickAccumulator = 6;
    // The two tiles lie at x 216 and 215, on either side of the square's edge. As sight can only
    // lower fog, a value above 0 afterwards proves that the undo reached the tile.
    fog(250 - 34, 250 - 34) = 0;
    fog(250 - 35, 250 - 34) = 0;
    log.clear();
    runTicks(1);
    EXPECT_GT(fog(250 - 34, 250 - 34), 0) << "inside the square";
    EXPECT_EQ(fog(250 - 35, 250 - 34), 0) << "outside it";
    EXPECT_LE(fog(250, 250), 150);
    EXPECT_EQ(rec(mother).sightRefresh, 0);
    EXPECT_EQ(rec(plant).lastTickAmount, 6);
    EXPECT_EQ(rec(plant).tickAccumulator, 0);

    // The map editor runs them only while its timed preview runs.
    gGameMode.state = 12;
    rec(mother).sightRefresh = 1;
    log.clear();
    runTicks(1);
    // The request is held rather than dropped while the passes are off, so it is served as soon as
    // the preview flag is set.
    EXPECT_EQ(rec(mother).sightRefresh, 1);
    EXPECT_FALSE(log.has("Minimap::restartRedraw(1)"));
    gMapEditor.timedPreviewFlag = 1;
    runTicks(1);
    EXPECT_EQ(rec(mother).sightRefresh, 0);
    gMapEditor.timedPreviewFlag = 0;
}

TEST_F(BuildingTickTest, TheRequestWordsAreServedAndCountDown) {
    const int32_t tee = World::create(73, 1, 200, 200);
    const int32_t hole = World::create(115, 1, 210, 200);
    const int32_t dome = World::build(123, 1, 240, 240);
    const int32_t bed = World::build(42, 1, 242, 242);
    ASSERT_NE(dome, 0);
    ASSERT_NE(bed, 0);
    runTicks(1);
    m_.records[hole].state = STRUCTURE_DOOMED;  // released in the tick, after the golf pass
    m_.golfPassFlag = 1;
    m_.surroundCountdown = 0;
    m_.corridorRefreshCountdown = 2;
    // Wiped on the whole map, so that a golf bit found after the tick was set by that tick's pass.
    for (uint32_t& flags : gMapGrid.tileFlags) flags &= ~TILE_GOLF;
    // The hole's centre lies 8 tiles from the tee's.
    const int32_t teeCentre = MapView::tileToSlot(m_.records[tee].centreX, m_.records[tee].centreY);
    const int32_t holeCentre = MapView::tileToSlot(m_.records[hole].centreX, m_.records[hole].centreY);
    support::CallLog log;
    runTicks(1);
    EXPECT_NE(gMapGrid.tileFlags[teeCentre] & TILE_GOLF, 0u);
    EXPECT_EQ(gMapGrid.tileFlags[holeCentre] & TILE_GOLF, 0u) << "a dying hole marks nothing";
    EXPECT_EQ(m_.golfPassFlag, 1u) << "the hole's leaving asks for another pass";
    // The word was 0 before the tick. The hole's release raises it to 2 and the countdown at the
    // end takes one off.
    EXPECT_EQ(m_.surroundCountdown, 1) << "the hole's footprint asks for the rings, counted down once";
    EXPECT_EQ(m_.corridorRefreshCountdown, 1);

    // A surround value no ring update leaves on a tile of each ring.
    auto ringTile = [&](int32_t slot) {
        // The tile diagonally before the structure's first tile, which belongs to the ring around
        // it and not to its footprint.
        return World::slot(m_.records[slot].tileX - 1, m_.records[slot].tileY - 1);
    };
    auto smudgeRings = [&] {
        for (int32_t s : {tee, dome, bed}) gMapGrid.surroundOwner[ringTile(s)] = 9;
    };
    auto ringUpdated = [&](int32_t slot) { return gMapGrid.surroundOwner[ringTile(slot)] != 9; };
    smudgeRings();
    for (uint32_t& flags : gMapGrid.tileFlags) flags &= ~TILE_GOLF;
    log.clear();
    // The surround word is 1 here, and a positive value updates the rings of all structures. The
    // negative value set further down restricts the update to floors.
    runTicks(1);
    EXPECT_NE(gMapGrid.tileFlags[teeCentre] & TILE_GOLF, 0u) << "the second pass";
    EXPECT_EQ(gMapGrid.tileFlags[holeCentre] & TILE_GOLF, 0u);
    EXPECT_EQ(m_.golfPassFlag, 0u);
    for (int32_t s : {tee, dome, bed}) EXPECT_TRUE(ringUpdated(s)) << "every structure: " << s;
    EXPECT_EQ(m_.surroundCountdown, 0);
    EXPECT_EQ(m_.corridorRefreshCountdown, 0);
    m_.surroundCountdown = -1;
    smudgeRings();
    runTicks(1);
    EXPECT_TRUE(ringUpdated(dome)) << "floors only";
    EXPECT_FALSE(ringUpdated(tee));
    EXPECT_FALSE(ringUpdated(bed));
    // A negative request also ends at 0 after one tick, and the corridor word, already 0, does not
    // go below it.
    EXPECT_EQ(m_.surroundCountdown, 0);
    EXPECT_EQ(m_.corridorRefreshCountdown, 0);

    // A restamp request: the interior main structures on the floor mark
    // their approach tiles, the floor is stamped again.
    m_.records[dome].restampRequest = 1;
    const StructureTileOffset first = structureTypeDef(42)->approachTiles[0];
    const int32_t tile = MapView::tileToSlot(242 + first.dx, 242 + first.dy);
    // Cleared beforehand, so that the bit can only come back through the restamp. The tile is the
    // bed's first approach offset added to its position at 242, 242.
    gMapGrid.tileFlags[tile] &= ~TILE_PART_SPOT;
    smudge(dome);
    runTicks(1);
    EXPECT_EQ(m_.records[dome].restampRequest, 0);
    EXPECT_TRUE(stamped(dome));
    EXPECT_NE(gMapGrid.tileFlags[tile] & TILE_PART_SPOT, 0u);
    // An interior structure follows its floor's operating word; the dome
    // keeps air (and works) while its rank is below the domes with air.
    gGameSession.players[1].domesWithAir = 1;
    runTicks(1);
    EXPECT_EQ(m_.records[bed].operating, 1);
}

}  // namespace
