// The event evaluator: the walk's edge cases, every condition type met and
// not met with the bar it feeds, every action's effect, the keep levels of
// the computer players, the time limits, and the same events on either
// machine of a network game.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "session/event_conditions.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "structures/structure_manager.h"
#include "support/call_log.h"
#include "support/campaign_writer.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/tile_flags.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"
#include "session_fixture.h"

namespace {

using support::missionEvent;
using support::SmallWorld;

// These three give references to the game's globals, so the tests arrange a state by writing
// through them and read the evaluator's results the same way.
MissionManager& m() { return gMissionManager; }
PlayerRecord& player(int32_t n) { return gGameSession.players[n]; }
SessionTail& tail() { return gGameSession.tail; }

constexpr int32_t FOOD = 3;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t BRIDGE_SITE = 108;
// The condition test registers its own definition of this type with room for 50 units, the number
// its full transporter is measured against.
constexpr int32_t TRANSPORTER = 143;

// A test lists its events with live(), sets the time with at() and runs one evaluation with
// armedTick(), then reads the mission manager, the player records or a CallLog. The scheduler of
// the clock takes no part, so the time moves only when a test sets it. The table tests share one
// fixture among many cases and call resetGame() and SetUp() again before each, which makes SetUp
// the single place where a case's starting state is laid down.
class EvaluatorTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // On a repeated SetUp the new world is built first and the assignment then destroys the
        // old one, so the two exist together for a moment.
        world_ = std::make_unique<SmallWorld>(200);
        current_ = world_.get();
        // In this state the events are evaluated. A test further down shows that in states 12 and
        // 100 nothing fires.
        gGameMode.state = 14;
        // Filled the same way for each case, so that two runs compared with each other start from
        // the same table.
        gRandomTable.fill(70);
        m().eventCount = 0;
        // live() writes only the entries it is given, so the rest of the list has to be zero from
        // here. The delete test reads an entry past the count and expects 0 there.
        std::memset(m().events, 0, sizeof m().events);
        at(0, 0);
    }
    void TearDown() override {
        // The plain pointer is cleared before its owner lets the world go, so it never points at a
        // destroyed world.
        current_ = nullptr;
        world_.reset();
        SessionTest::TearDown();
    }

    // Static, because the case tables hold lambdas without a captured fixture. It may be called
    // only between SetUp and TearDown, as it follows the pointer without a check.
    static SmallWorld& world() { return *current_; }

    static void at(int32_t day, int32_t hour) {
        tail().day = day;
        tail().hour = hour;
    }
    // Replaces the list from its start and sets the count to match. The new events come in unfired
    // unless the caller marked them, so a test can call this again to make the same event fire
    // anew. The order is kept as given, and that matters because the walk stops at the first event
    // not yet due.
    static void live(std::initializer_list<MissionEvent> events) {
        int32_t n = 0;
        for (const MissionEvent& e : events) m().events[n++] = e;
        m().eventCount = static_cast<uint32_t>(n);
    }
    // The armed flag is raised before each evaluation, so a test need not care whether the one
    // before left it up. The argument 0 is the evaluation in play; the start of a mission passes
    // 2.
    static void armedTick() {
        tail().missionArmed = 1;
        m().evaluateEvents(0);
    }
    // A warehouse of the player holding units of a kind, in the slot.
    static StructureRecord& warehouse(int32_t slot, int32_t owner, int32_t kind, int32_t units) {
        // The slot sets the place, so slots 10 and 11 stand at x 210 and 215 and do not share a
        // tile. Other structures go to y 260 and stay out of the warehouses' row.
        world().putStructure(slot, WAREHOUSE, owner, 160 + 5 * slot, 220);
        StructureRecord& r = gStructureManager.records[slot];
        r.goods[kind] = static_cast<uint16_t>(units);
        return r;
    }
    static StructureRecord& structure(int32_t slot, int32_t type, int32_t owner) {
        world().putStructure(slot, type, owner, 160 + 5 * slot, 260);
        StructureRecord& r = gStructureManager.records[slot];
        // A type without a definition counts as one tile wide, and 1 / 2 is 0, so its centre is
        // its own tile. With a footprint of 4 the centre lies two tiles further on both axes.
        const int32_t footprint = r.def() != nullptr ? r.def()->footprint : 1;
        r.centreX = static_cast<uint16_t>(r.tileX + footprint / 2);
        r.centreY = static_cast<uint16_t>(r.tileY + footprint / 2);
        return r;
    }
    // A live invasion marker on the tile.
    static void marker(int32_t x, int32_t y) {
        world().flyLine(68, 1, x, y);
        const int32_t fly = world().lastFlies()[0];
        // Slot 0 means that no fly was made. A failed ASSERT here leaves only this helper, and the
        // calling test goes on without its marker.
        ASSERT_NE(fly, 0);
        gFlyPool.records[fly].state = FLY_LIVE;
    }
    // A colonist of the cast id in the player's roster.
    static PeepRecord& castMember(int32_t kind, int32_t castId, int32_t owner = MISSION_PLAYER) {
        // The cast id belongs to the kind's template, not to the single colonist, and kind 1 is
        // template 0. Two members with different cast ids therefore need different kinds: a second
        // call with the same kind would change the id of the first as well.
        gPeepManager.characterTemplates[kind - 1].words[TEMPLATE_PARAM_CAST_INDEX] = castId;
        const int32_t s = SmallWorld::placePeep(kind, 230 + kind, 240, owner);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a reference.
        EXPECT_NE(s, 0);
        PeepRecord& p = gPeepManager.peeps[s];
        p.state = PEEP_LIVE;
        p.happiness = 5000;
        // Without the roster entry the colonist would only stand on the map. The order of the
        // calls is the order in the roster, which the test of the first cast member's departure
        // depends on.
        gGameSession.addToRoster(owner, s);
        return p;
    }

    std::unique_ptr<SmallWorld> world_;
    static inline SmallWorld* current_ = nullptr;
};

// ---- The walk -------------------------------------------------------------------------

TEST_F(EvaluatorTest, TheWalksEdgeCases) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"an event due at day 3 hour 5 is not looked at at hour 4 and stops the walk",
         [] {
             // The second event has been due since day 0, yet at hour 4 it stays unfired because
             // the walk ends at the one before it. At hour 5 a single tick reaches both, and 10 +
             // 100 gives 110.
             live({missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 10, 3, 5),
                   missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 100, 0, 0)});
             at(3, 4);
             armedTick();
             EXPECT_EQ(player(1).credits, 0);
             EXPECT_EQ(m().events[1].fired, 0);
             at(3, 5);
             armedTick();
             EXPECT_EQ(player(1).credits, 110);
         }},
        {"required 2 with three satisfied does not fire",
         [] {
             MissionEvent e = missionEvent({{CONDITION_ALWAYS}, {CONDITION_ALWAYS}, {CONDITION_ALWAYS}}, ACTION_CREDITS, 5);
             // The count of satisfied conditions must equal the required one. Three against 2 is a
             // miss, not more than enough.
             e.requiredCount = 2;
             live({e});
             armedTick();
             EXPECT_EQ(m().events[0].fired, 0);
             EXPECT_EQ(player(1).credits, 0);
         }},
        {"a tick that is not armed walks nothing",
         [] {
             live({missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 5)});
             tail().missionArmed = 0;
             m().evaluateEvents(0);
             EXPECT_EQ(m().events[0].fired, 0);
         }},
        {"the start fires neither win nor loss, a satisfied loss fires at the first evaluation in play",
         [] {
             live({missionEvent({{CONDITION_ALWAYS}}, ACTION_WIN), missionEvent({{CONDITION_NO_BRIDGE}}, ACTION_LOSE),
                   missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 7)});
             tail().missionArmed = 0;
             // The start's walk needs no armed flag. It passes over the win and the loss and
             // leaves them unfired, so that they can still act later, while the credits event
             // between the same bounds fires at once.
             m().evaluateEvents(2);
             EXPECT_EQ(m().result, RESULT_RUNNING);
             EXPECT_EQ(m().events[0].fired + m().events[1].fired, 0);
             EXPECT_EQ(m().events[2].fired, 1);
             m().events[0].action = ACTION_NONE;  // so that the loss alone can end it
             armedTick();
             EXPECT_EQ(m().events[1].fired, 1);
             EXPECT_EQ(m().result, RESULT_LOST);
             EXPECT_EQ(m().lossReason, LOSS_NO_BRIDGE);
         }},
        {"a repeating drop with interval 2 and count 3 fires at D, D + 2, D + 4, D + 6 and then stays fired",
         [] {
             // The drop is first due on day 1 and raises flag 5. The count of 3 is the number of
             // repeats after the first firing, so there are four drops: days 1, 3, 5 and 7.
             MissionEvent drop = missionEvent({{CONDITION_ALWAYS}}, ACTION_DROPS, 0, 1, 0, 5);
             drop.actionList[0] = 2;
             drop.repeatCount = 3;
             drop.repeatInterval = 2;
             drop.markerNumber = 1;
             live({drop, missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE, 0, 20)});
             marker(250, 250);
             support::CallLog log;
             std::vector<int32_t> firedOn;
             for (int32_t day = 0; day <= 12; ++day) {
                 at(day, 0);
                 // The log runs over all thirteen days, so a day counts as a firing day when the
                 // number of launches differs from the one taken just before its tick.
                 const int32_t before = log.count("MissionManager::launchDrop(250, 250, 47, 2)");
                 armedTick();
                 if (log.count("MissionManager::launchDrop(250, 250, 47, 2)") != before) firedOn.push_back(day);
             }
             EXPECT_EQ(firedOn, (std::vector<int32_t>{1, 3, 5, 7}));
             // Looks the drop up by its action, so the checks hold at whichever of the two places
             // it ends. Once the repeats are used up the interval is 0 and the event stays fired.
             const MissionEvent& e = m().events[m().events[0].action == ACTION_DROPS ? 0 : 1];
             EXPECT_EQ(e.fired, 1);
             EXPECT_EQ(e.repeatInterval, 0);
             EXPECT_EQ(m().missionFlags[5], 1u);
         }},
        {"a negative interval fires once and the tick ends",
         [] {
             MissionEvent drop = missionEvent({{CONDITION_ALWAYS}}, ACTION_DROPS, 0, 2);
             drop.actionList[0] = 1;
             // The second tick at the same hour is the real check: a repeat with -3 would move the
             // due day back to -1 and launch again. One launch and an unchanged due day 2 show
             // that no repeat is set up.
             drop.repeatInterval = -3;
             live({drop});
             marker(250, 250);
             support::CallLog log;
             at(2, 0);
             armedTick();
             armedTick();
             EXPECT_EQ(log.startingWith("MissionManager::launchDrop").size(), 1u);
             EXPECT_EQ(m().events[0].fired, 1);
             EXPECT_EQ(m().events[0].dueDay, 2);
         }},
        {"a latched slot stays satisfied when the value falls back, a goods slot does not",
         [] {
             warehouse(10, 1, FOOD, 100);
             player(1).credits = 100;
             // The silo condition is never met here, so the win cannot fire and the event goes on
             // being tested at each tick. That leaves the first two conditions free to rise and
             // fall.
             live({missionEvent({{CONDITION_STOCK_1, FOOD, 100}, {CONDITION_CREDITS, 100}, {CONDITION_ARMED_SILOS, 5}},
                                ACTION_WIN)});
             armedTick();
             EXPECT_EQ(m().winSatisfiedCount, 2);
             armedTick();
             gStructureManager.records[10].goods[FOOD] = 90;
             player(1).credits = 90;
             // Both values are now 90 against 100. The stock is counted afresh and drops out,
             // while the credits stay satisfied, so the count goes from 2 to 1 and the credits'
             // bar still shows 100.
             armedTick();
             EXPECT_EQ(m().winSatisfiedCount, 1) << "the credits' slot latched";
             EXPECT_EQ(m().objectiveBar.slots[0].current, 90);
             EXPECT_EQ(m().objectiveBar.slots[1].current, 100);
         }},
        {"a loss through condition 10 gives reason 0, through 1 and 41 reason 3",
         [] {
             live({missionEvent({{CONDITION_ALWAYS}}, ACTION_LOSE, 0, 2)});
             at(2, 0);
             armedTick();
             EXPECT_EQ(m().lossReason, LOSS_TIMED);
             // The result is set back by hand before each further loss. With a finished result
             // left standing, the next event would not be judged as one in play.
             m().result = RESULT_RUNNING;
             live({missionEvent({{CONDITION_TIMED}}, ACTION_LOSE)});
             armedTick();
             EXPECT_EQ(m().lossReason, LOSS_TIMED);
             m().result = RESULT_RUNNING;
             live({missionEvent({{CONDITION_NO_BRIDGE}}, ACTION_LOSE)});
             armedTick();
             EXPECT_EQ(m().lossReason, LOSS_NO_BRIDGE);
             EXPECT_EQ(m().result, RESULT_LOST);
         }},
        {"a mission flag outside 1-30 raises nothing",
         [] {
             MissionEvent e = missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE);
             e.missionFlag = 31;
             MissionEvent f = missionEvent({{CONDITION_ALWAYS}}, ACTION_NONE);
             f.missionFlag = -1;
             live({e, f});
             // Flags 31 and -1 lie just outside the range, so the words at its edge, 30 and 0, are
             // watched. The events themselves still fire; only the raising of the flag is left
             // out.
             const uint32_t after = m().missionFlags[30];
             armedTick();
             EXPECT_EQ(m().events[0].fired + m().events[1].fired, 2);
             EXPECT_EQ(m().missionFlags[30], after);
             EXPECT_EQ(m().missionFlags[0], 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change globals, so each starts from a full reset. The first case goes through
        // SetUp twice for that reason, once from the fixture and once here.
        support::resetGame();
        SetUp();
        c.run();
    }
}

TEST_F(EvaluatorTest, AWonMissionWaitsForTheBarAndALostOneEndsAtOnce) {
    support::CallLog log;
    warehouse(10, 1, FOOD, 10);
    live({missionEvent({{CONDITION_STOCK_1, FOOD, 10}}, ACTION_WIN)});
    // A slot of another objective still shown keeps the bar busy.
    m().objectiveBar.setSlot(-1, 4, 3, 1, 5, 0, 0, 0, 10);
    armedTick();
    EXPECT_EQ(m().result, RESULT_WON);
    // A further armed evaluation changes nothing while the bar is busy: the mission stays won, and
    // no sequence holds the ticks yet.
    m().evaluateEvents(0);
    EXPECT_EQ(m().result, RESULT_WON);
    EXPECT_FALSE(gMissionSequence.holdsTicks());
    m().objectiveBar.slots[4].done = 1;
    // The step from won to shown does not wait for an armed tick, so the flag is taken down here
    // to prove it.
    tail().missionArmed = 0;
    m().evaluateEvents(0);
    EXPECT_EQ(m().result, RESULT_WIN_SHOWN);
    EXPECT_EQ(gMissionSequence.kind(), MISSION_SEQUENCE_WIN);
    EXPECT_EQ(log.count("MissionManager::recordMissionWon"), 1);
    // Another evaluation after the sequence has begun must not book the win a second time.
    m().evaluateEvents(0);
    EXPECT_EQ(log.count("MissionManager::recordMissionWon"), 1);

    // The win's sequence is cleared first, so that the kind read below can only come from the
    // loss.
    gMissionSequence.reset();
    m().result = RESULT_LOST;
    m().evaluateEvents(0);
    EXPECT_EQ(m().result, RESULT_LOSS_SHOWN);
    EXPECT_EQ(gMissionSequence.kind(), MISSION_SEQUENCE_LOSS);
    // Outside the game, and in the map editor, nothing is looked at.
    live({missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 3)});
    m().result = RESULT_RUNNING;
    // Each pass arms the tick and has an event that is due and always satisfied, so the game's
    // state alone keeps it from firing.
    for (int32_t state : {12, 100}) {
        gGameMode.state = state;
        armedTick();
        EXPECT_EQ(m().events[0].fired, 0) << state;
    }
}

TEST_F(EvaluatorTest, AWonSurviveUntilMissionReachesItsSequence) {
    live({missionEvent({{CONDITION_ALWAYS}}, ACTION_WIN, 0, 2, 6)});
    // The time limit is read from the event list, so this has to come after live(). A win whose
    // only condition always holds and which has a due time is what makes a mission to survive.
    m().findTimedEnding();
    ASSERT_EQ(m().timeLimitMode, TIME_LIMIT_SURVIVE);
    at(1, 0);
    armedTick();
    const ObjectiveSlot& clock = m().objectiveBar.slots[OBJECTIVE_TIME_LIMIT_SLOT];
    EXPECT_EQ(clock.inUse, 35);
    // The clock shows the hours that remain. Day 2 hour 6 is hour 54, day 1 hour 0 is hour 24, and
    // 54 - 24 is 30.
    EXPECT_EQ(clock.current, 30);
    EXPECT_EQ(clock.target, 54);
    EXPECT_EQ(m().objectiveBar.busy(), 1);
    at(2, 6);
    armedTick();
    ASSERT_EQ(m().result, RESULT_WON);
    // The time limit's icon is done at the next tick, and the sequence asked for.
    tail().missionArmed = 0;
    // The winning tick leaves the clock's slot unfinished, which keeps the bar busy. This
    // evaluation marks it done and asks for the sequence in the same call. If the slot were never
    // finished, the won mission would wait for good.
    m().evaluateEvents(0);
    EXPECT_EQ(clock.done, 1);
    EXPECT_EQ(m().result, RESULT_WIN_SHOWN);
    EXPECT_TRUE(gMissionSequence.holdsTicks());
}

TEST_F(EvaluatorTest, TheTimeLimitFoundAtTheStartAndItsSlot) {
    struct Case {
        MissionEvent event;
        int32_t mode;
        int32_t slot;
        int32_t icon;
        int32_t event_;
    };
    const Case cases[] = {
        {missionEvent({{CONDITION_ALWAYS}}, ACTION_WIN, 0, 4, 2), TIME_LIMIT_SURVIVE, 0, 35, -1},
        {missionEvent({{CONDITION_ALWAYS}}, ACTION_LOSE, 0, 4, 2), TIME_LIMIT_DEADLINE, 10, 34, -1},
        {missionEvent({{CONDITION_TIMED}}, ACTION_LOSE, 0, 4, 2), TIME_LIMIT_SPECIAL, 10, 28, -2},
        // Two timed conditions, or another action, make no time limit.
        {missionEvent({{CONDITION_ALWAYS}, {CONDITION_TIMED}}, ACTION_LOSE, 0, 4, 2), TIME_LIMIT_NONE, -1, 0, 0},
        {missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 0, 4, 2), TIME_LIMIT_NONE, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // Clears the limit and the bar that the previous row left, which the rows expecting no
        // time limit depend on.
        m().reset();
        gGameMode.state = 14;
        // An event that cannot be met stands in front, so the timed ending is at index 1 and has
        // to be searched for.
        live({missionEvent({{CONDITION_CREDITS, 99999}}, ACTION_NONE), c.event});
        m().findTimedEnding();
        EXPECT_EQ(m().timeLimitMode, c.mode);
        if (c.mode == TIME_LIMIT_NONE) continue;
        EXPECT_EQ(m().timeLimit.day, 4);
        EXPECT_EQ(m().timeLimit.hour, 2);
        at(1, 10);
        armedTick();
        const ObjectiveSlot& s = m().objectiveBar.slots[c.slot];
        EXPECT_EQ(s.inUse, c.icon);
        EXPECT_EQ(s.event, c.event_);
        // The limit of day 4 hour 2 is hour 98, and day 1 hour 10 is hour 34, which leaves 64. The
        // three kinds of limit count alike and differ in slot, icon and event number.
        EXPECT_EQ(s.current, 98 - 34);
        EXPECT_EQ(s.silent, c.slot == 10 ? 1 : 0);
    }
}

// ---- The conditions -------------------------------------------------------------------

TEST_F(EvaluatorTest, EveryConditionTypeMetAndNotMetWithItsBar) {
    // One row gives a condition with the state that meets it and the state that just fails it. A
    // null function skips that half, as for a condition that always holds or one whose goods kind
    // does not exist.
    struct Case {
        EventCondition condition;
        std::function<void()> met;    // applied to a fresh world
        std::function<void()> unmet;  // applied to a fresh world
        int32_t icon;                 // 0: no bar
        int32_t current;
        int32_t target;
    };
    auto c = [](uint16_t type, int32_t first = 0, int32_t second = 0, int32_t third = 0) {
        EventCondition e{};
        e.type = type;
        e.first = first;
        e.second = second;
        e.setThird(third);
        return e;
    };
    auto nothing = [] {};
    auto bridge = [] { structure(20, BRIDGE_SITE, 1); };
    // The inner lambda copies the owner and the units, since it runs long after this call has
    // ended. A rival row holds with 5 units at player 3 but not with 50 at player 1, as the
    // mission player is no rival of himself.
    auto stock = [](int32_t owner, int32_t units) { return [=] { warehouse(10, owner, FOOD, units); }; };
    EventCondition together = c(CONDITION_CAST_TOGETHER);
    // The list is indexed by the cast number less one. Both members must be present and on good
    // enough terms: the unmet half has the same two and only lowers the one's relationship to the
    // other.
    together.extra[0] = together.extra[2] = 1;  // cast characters 1 and 3
    // A bar stops at its target: 40 units against 30 show 30, and 700 credits against 500 show
    // 500. The power reserve is compared in whole hundreds, so 3099 meets 30 and 2999 does not,
    // and the mood likewise, with 4000 against 3999 for 40. In the flags' row bits 0 and 29 ask
    // for flags 1 and 30, and bit 30 asks for nothing.
    const Case cases[] = {
        {c(CONDITION_ALWAYS), nothing, nullptr, 0, 0, 0},
        {c(CONDITION_STOCK_1, FOOD, 30), stock(1, 30), stock(1, 29), 2, 30, 30},
        {c(CONDITION_STOCK_2, FOOD, 30), stock(1, 40), stock(2, 40), 2, 30, 30},
        {c(CONDITION_STOCK_3, 40, 1), nullptr, stock(1, 40), 0, 0, 0},  // no such kind
        {c(CONDITION_STOCK_4, 9, 2), [] { warehouse(10, 1, 9, 2); }, nothing, 13, 2, 2},
        {c(CONDITION_RIVAL_STOCK_1, FOOD, 5), stock(3, 5), stock(1, 50), 0, 0, 0},
        {c(CONDITION_RIVAL_STOCK_2, FOOD, 5), stock(4, 9), stock(3, 4), 0, 0, 0},
        {c(CONDITION_RIVAL_STOCK_3, FOOD, 5), stock(2, 5), nothing, 0, 0, 0},
        {c(CONDITION_RIVAL_STOCK_4, -1, 0), nullptr, stock(2, 5), 0, 0, 0},
        {c(CONDITION_NO_BRIDGE), nothing, bridge, 0, 0, 0},
        {c(CONDITION_NO_COLONISTS), [] { castMember(1, 1).departed = 1; },
         [] { tail().arrivalListA[1][0] = 4; }, 0, 0, 0},
        {c(CONDITION_MISSION_FLAGS, (1 << 0) | (1 << 29) | (1 << 30)),
         [] { m().missionFlags[1] = m().missionFlags[30] = 1; }, [] { m().missionFlags[1] = 1; }, 0, 0, 0},
        {c(CONDITION_STRUCTURE_STATISTIC, 4), [] { player(1).structureStatistic = 4; },
         [] { player(2).structureStatistic = 9; }, 1, 4, 4},
        {together,
         [] {
             castMember(1, 1);
             castMember(2, 3);
         },
         [] {
             PeepRecord& a = castMember(1, 1);
             const PeepRecord& b = castMember(2, 3);
             a.adjustRelationship(b.slot, -5000);
         },
         16, 1, 1},
        {c(CONDITION_LITTER_CLEARED), [] { player(1).cleanliness = 200; }, [] { player(1).cleanliness = 150; }, 19, 0,
         -1},
        {c(CONDITION_VEGETATION_CLEARED), nothing, [] { player(1).vegetationScore = 20; }, 23, 0, -1},
        {c(CONDITION_BEACON_FOUND, 4),
         [] {
             // The unmet half makes the same fly, live and with the same number 4, so the trail
             // copy level is what decides whether the beacon counts as found.
             const int32_t b = gFlyPool.createFly(0, 800, 800, 8, 800, 800, 8, 78, 4);
             gFlyPool.records[b].state = FLY_LIVE;
             gFlyPool.records[b].trailCopyLevel = 4;
         },
         [] {
             const int32_t b = gFlyPool.createFly(0, 800, 800, 8, 800, 800, 8, 78, 4);
             gFlyPool.records[b].state = FLY_LIVE;
         },
         25, 1, 1},
        {c(CONDITION_TRADED_1, FOOD, 3), [] { tail().goodsTraded[1][FOOD] = 3; }, [] { tail().goodsTraded[2][FOOD] = 3; },
         2, 3, 3},
        {c(CONDITION_TRADED_2, FOOD, 1), [] { tail().goodsTraded[1][FOOD] = 2; }, nothing, 2, 1, 1},
        {c(CONDITION_TRADED_3, 17, 4), [] { tail().goodsTraded[1][17] = 4; }, [] { tail().goodsTraded[1][17] = 3; },
         8, 4, 4},
        {c(CONDITION_TRADED_4, 99, 0), nullptr, nothing, 0, 0, 0},
        {c(CONDITION_CREDITS, 500), [] { player(1).credits = 700; }, [] { player(1).credits = 499; }, 12, 500, 500},
        {c(CONDITION_TRAINED_COLONISTS, 2, 2, 3),
         [] {
             // Two colonists with at least 3 in this training are asked for. Levels 3 and 4 meet
             // it; 3 and 2 leave only one who counts, though the sum would still be high.
             castMember(1, 5).training[2] = 3;
             castMember(2, 6).training[2] = 4;
         },
         [] {
             castMember(1, 5).training[2] = 3;
             castMember(2, 6).training[2] = 2;
         },
         18, 2, 2},
        {c(CONDITION_TRAINED_COLONISTS, 20, 0, 0), nullptr, nothing, 0, 0, 0},
        {c(CONDITION_ROSTER_MOOD, 0, 0, 40), [] { castMember(1, 5).happiness = 4000; },
         [] { castMember(1, 5).happiness = 3999; }, 30, 40, 40},
        {c(CONDITION_DAMAGE_EVENTS, 2), [] { player(1).damageEvents = 2; }, [] { player(1).damageEvents = 1; }, 0, 0, 0},
        {c(CONDITION_STOCK_BELOW, FOOD, 10), stock(1, 9), stock(1, 10), 0, 0, 0},
        {c(CONDITION_STOCK_BELOW, 17, 10),
         [] { warehouse(10, 1, 17, 9); },
         [] {
             // The warehouse holds the same 9 units as in the met half. The grown bamboo counts
             // towards this kind's stock as well and lifts it to the limit of 10 or more, so the
             // condition no longer holds.
             warehouse(10, 1, 17, 9);
             const int32_t v = SmallWorld::placePlant(VEG_BAMBOO, 250, 250);
             gVegetationManager.records[v].growthStage = 5;
         },
         0, 0, 0},
        {c(CONDITION_TOURISTS, 3), [] { player(1).structureScores[5] = 3; }, nothing, 10, 3, 3},
        {c(CONDITION_COLONIST_DEATHS, 1), [] { player(1).colonistDeaths = 1; }, nothing, 10, 1, 1},
        {c(CONDITION_COLONIST_COUNTER, 5), [] { player(1).colonistCounterHighest = 6; }, nothing, 10, 5, 5},
        {c(CONDITION_SETTLEMENT_RATING, 7), [] { player(1).structureScores[4] = 7; },
         [] { player(1).structureScores[4] = 6; }, 24, 7, 7},
        {c(CONDITION_CAST_PAIR, 1, 3),
         [] {
             // The affection of one towards the other is enough, but the other must be in the
             // roster: the unmet half keeps the affection for cast 3 and has only a cast 4 there.
             castMember(1, 1).affectionCastId = 3;
             castMember(2, 3);
         },
         [] {
             castMember(1, 1).affectionCastId = 3;
             castMember(2, 4);
         },
         15, 1, 1},
        {c(CONDITION_CAST_PAIR, 1, 77), nullptr, [] { castMember(1, 1).affectionCastId = 77; }, 0, 0, 0},
        {c(CONDITION_TRANSPORTER_FULL),
         [] {
             // The load is the sum over the goods kinds, 30 + 20 = 50. A single kind at 49 is one
             // short of the capacity.
             StructureRecord& t = structure(20, TRANSPORTER, 1);
             t.goods[6] = 30;
             t.goods[7] = 20;
         },
         [] { structure(20, TRANSPORTER, 1).goods[6] = 49; }, 32, 50, 50},
        {c(CONDITION_NO_HOST), nothing,
         [] {
             const int32_t h = gFlyPool.createFly(0, 800, 800, 8, 800, 800, 8, 51, 0);
             gFlyPool.records[h].state = FLY_LIVE;
         },
         26, 1, 1},
        {c(CONDITION_PLAYER3_NO_BRIDGE), bridge, [] { structure(20, 35, 3); }, 36, 1, 1},
        {c(CONDITION_NO_HIVE), [] { structure(20, 88, 3); }, [] { structure(20, 88, 2); }, 27, 1, 1},
        {c(CONDITION_NO_PROTORAPTORS), nothing, [] { SmallWorld::placePeep(47, 250, 250, 0); }, 33, 1, 1},
        {c(CONDITION_NO_OROXEN), nothing, [] { SmallWorld::placePeep(61, 250, 250, 0); }, 29, 1, 1},
        {c(CONDITION_ARMED_SILOS, 1), [] { structure(20, 87, 1).missileLoaded = 1; }, [] { structure(20, 87, 1); }, 10,
         1, 1},
        {c(CONDITION_OROX_BASE_HURT), nothing, [] { structure(20, 144, 0); }, 10, 1, 1},
        {c(CONDITION_POWER_RESERVE, 30), [] { player(1).powerReserve = 3099; }, [] { player(1).powerReserve = 2999; }, 22,
         30, 30},
        {c(CONDITION_TIMED), nothing, nullptr, 0, 0, 0},
        {c(CONDITION_STRUCTURE_PROGRESS), [] { structure(20, 155, 1).decodeProgress = 805; },
         [] { structure(20, 155, 1).decodeProgress = 804; }, 37, 805, 805},
        {c(CONDITION_STRUCTURE_PROGRESS), nullptr, nothing, 0, 0, 0},  // no console: no slot
        {c(CONDITION_FIRST_CAST_DEPARTED),
         [] {
             // Both colonists have cast id 1, and the first of them in the roster decides. With
             // the departure on the second one instead, the condition does not hold.
             castMember(1, 1).departed = 1;
             castMember(2, 1);
         },
         [] {
             castMember(1, 1);
             castMember(2, 1).departed = 1;
         },
         0, 0, 0},
        {c(CONDITION_COLONIST_WORD), [] { tail().colonistBehaviourWords[1] = 2; },
         [] { tail().colonistBehaviourWords[2] = 2; }, 14, 1, 1},
        {c(45), nullptr, nothing, 0, 0, 0},
    };
    // A transporter that holds 50 units.
    StructureTypeDef transporter = support::testStructureType(4);
    transporter.goodsCapacity = 50;
    // Declared outside the loop so that the definition stays registered for every row, through the
    // resets between them.
    support::ScopedStructureTypes types;
    types.add(TRANSPORTER, transporter);
    std::vector<bool> seen(CONDITION_TYPE_LAST + 1, false);
    for (const Case& k : cases) {
        const int32_t type = k.condition.type;
        SCOPED_TRACE("condition type " + std::to_string(type));
        // The table also has a row with a type that is not a known condition, and the bound keeps
        // such a row from writing past the vector.
        if (type <= CONDITION_TYPE_LAST) seen[type] = true;
        for (int32_t pass = 0; pass < 2; ++pass) {
            const std::function<void()>& setUp = pass == 0 ? k.met : k.unmet;
            if (!setUp) continue;
            support::resetGame();
            SetUp();
            setUp();
            MissionEvent e = missionEvent({}, ACTION_WIN);
            // The whole condition is copied over the first place of an event built without
            // conditions, so the extra list and the third value come along.
            e.conditions[0] = k.condition;
            live({e});
            // The arguments are the event's index, the condition's index and whether the event is
            // a win. The bar is fed only with the last one true, which the second call below
            // checks on the same state.
            const bool held = testEventCondition(0, 0, true);
            EXPECT_EQ(held, pass == 0);
            const ObjectiveSlot& slot = m().objectiveBar.slots[0];
            if (pass == 0) {
                EXPECT_EQ(slot.inUse, k.icon);
                if (k.icon != 0) {
                    EXPECT_EQ(slot.current, k.current);
                    // A negative target in the table means that the row does not fix it: the slot
                    // is then compared with itself and always agrees.
                    EXPECT_EQ(slot.target, k.target < 0 ? slot.target : k.target);
                    EXPECT_EQ(slot.done, 1);
                }
            }
            // No bar for an event that is not a win.
            ObjectiveBar untouched;
            // The first call may have filled the slot, so the bar is emptied before the call that
            // must leave it empty.
            m().objectiveBar = untouched;
            testEventCondition(0, 0, false);
            EXPECT_EQ(m().objectiveBar.slots[0].inUse, 0);
        }
    }
    // Walks the whole range of types, so a condition type added without a row in the table fails
    // here.
    for (int32_t type = 1; type <= CONDITION_TYPE_LAST; ++type) EXPECT_TRUE(seen[type]) << "condition " << type;
    // Condition 14 met raises the mission player's characters flag.
    support::resetGame();
    SetUp();
    castMember(1, 1);
    castMember(2, 3);
    MissionEvent e = missionEvent({}, ACTION_NONE);
    // The event has no action and the call is not for a win, which shows that the flag depends on
    // the condition alone and not on the bar.
    e.conditions[0] = together;
    live({e});
    testEventCondition(0, 0, false);
    EXPECT_EQ(player(1).missionCharactersFlag, 1);
}

// ---- The actions ----------------------------------------------------------------------

TEST_F(EvaluatorTest, EveryActionTypeDoesItsPart) {
    // Every row runs as the action of one event that is always satisfied and raises flag 9. The
    // optional first function prepares the world, and the optional second one reads the effect and
    // the calls.
    struct Case {
        uint16_t action;
        int32_t value;
        std::vector<int16_t> list;
        std::function<void()> before;
        std::function<void(const support::CallLog&)> check;
    };
    auto option = [](int32_t word) { return gGameSession.gameOptionValue(word); };
    // For the actions that just store the event's value in a game option. The check is a lambda
    // that copies its captures, because it runs in the loop after this call has returned.
    auto optionCase = [&](uint16_t action, int32_t word, int32_t value) {
        return Case{action, value, {}, nullptr,
                    [=](const support::CallLog&) { EXPECT_EQ(option(word), static_cast<uint32_t>(value)); }};
    };
    const Case cases[] = {
        {ACTION_NONE, 0, {}, nullptr, [](const support::CallLog&) { EXPECT_EQ(m().missionFlags[9], 1u); }},
        {ACTION_WIN, 0, {}, nullptr, [](const support::CallLog&) { EXPECT_EQ(m().result, RESULT_WON); }},
        {ACTION_LOSE, 0, {}, nullptr, [](const support::CallLog&) { EXPECT_EQ(m().result, RESULT_LOST); }},
        {ACTION_CREDITS, 300, {}, [] { player(3).playerKind = PLAYER_KIND_COMPUTER; },
         [](const support::CallLog& log) {
             // The credits go to the mission player and to each computer player. Player 2 has not
             // been made one and so stays at 0.
             EXPECT_EQ(player(1).credits, 300);
             EXPECT_EQ(player(2).credits, 0);
             EXPECT_EQ(player(3).credits, 300);
             // Booked as mission income for each.
             EXPECT_EQ(log.startingWith("GameSession::recordMoneyFlow"),
                       (std::vector<std::string>{"GameSession::recordMoneyFlow(1, 4, 0, 300)",
                                                 "GameSession::recordMoneyFlow(3, 4, 0, 300)"}));
         }},
        {ACTION_GIFT_GOODS, 0, {25, 0, 3}, [] { player(2).playerKind = PLAYER_KIND_ALIEN_HIVE; },
         [](const support::CallLog& log) {
             // For player 1 and the hive, each in loads of ten at most.
             EXPECT_EQ(log.startingWith("tradeGoodsForPlayer(3, 1, 3,").size(), 3u);
             // The amounts 25 and 3 stand at list places 0 and 2, which are kinds 3 and 5. The 25
             // need three loads and the 3 fit into one. Player 3 is neither the mission player nor
             // the hive and gets nothing.
             EXPECT_EQ(log.startingWith("tradeGoodsForPlayer(3, 2, 5,").size(), 1u);
             EXPECT_EQ(log.startingWith("tradeGoodsForPlayer(3, 3,").size(), 0u);
         }},
        {ACTION_DROPS, 0, {0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
         [] {
             marker(250, 252);
             m().difficulty = 0;
         },
         [](const support::CallLog& log) {
             // At difficulty 0 the listed 4 and 3 both come out as drops of 2. The places 1 and 11
             // in the list choose the kinds 62 and 69.
             EXPECT_EQ(log.count("MissionManager::launchDrop(250, 252, 62, 2)"), 1);
             EXPECT_EQ(log.count("MissionManager::launchDrop(250, 252, 69, 2)"), 1);
         }},
        {ACTION_TRIGGER_BEACON, 7, {},
         [] {
             const int32_t b = gFlyPool.createFly(0, 800, 800, 8, 800, 800, 8, 69, 7);
             gFlyPool.records[b].state = FLY_LIVE;
         },
         [](const support::CallLog&) { EXPECT_EQ(gFlyPool.records[gFlyPool.findMarker69ByNumber(7)].trailCopyLevel, 1); }},
        {ACTION_ARRIVALS_3, 0, {}, nullptr,
         [](const support::CallLog& log) { EXPECT_EQ(log.count("MissionManager::setUpCharacterArrivals(3)"), 1); }},
        {ACTION_ARRIVALS_4, 0, {}, nullptr,
         [](const support::CallLog& log) { EXPECT_EQ(log.count("MissionManager::setUpCharacterArrivals(4)"), 1); }},
        {ACTION_OPEN_AREA, 2, {}, [] { gMapGrid.areaMark[SmallWorld::slot(140, 140)] = 3; },
         [](const support::CallLog&) { EXPECT_EQ(gMapGrid.areaMark[SmallWorld::slot(140, 140)], 0); }},
        optionCase(ACTION_HYDROMORPHUS, GAME_OPTION_HYDROMORPHUS_MODE, 2),
        optionCase(ACTION_LAVA_BEETLES, GAME_OPTION_LAVA_BEETLE_RATE, 2),
        optionCase(ACTION_CREATURES, GAME_OPTION_CREATURE_SPAWNING, 1),
        {ACTION_PRICES, FOOD, {140, 70, 1, 0}, nullptr,
         [](const support::CallLog&) {
             // The first two list words are the prices, and the last two say which sides of the
             // trade list the kind goes on. With 1 and 0 it enters the first side and leaves the
             // second empty.
             EXPECT_EQ(player(1).goodsPrices[FOOD].buy, 140);
             EXPECT_EQ(player(1).goodsPrices[FOOD].sell, 70);
             ASSERT_EQ(tail().tradeListCount, 1);
             EXPECT_EQ(tail().tradeList[0][0], FOOD);
             EXPECT_EQ(tail().tradeList[0][1], 0);
         }},
        optionCase(ACTION_LUPULUS, GAME_OPTION_LUPULUS_MODE, 2),
        {ACTION_MESSAGE, 0, {3, 4}, nullptr, [](const support::CallLog&) { EXPECT_EQ(m().result, RESULT_RUNNING); }},
        optionCase(ACTION_RODENT_TARGETS, GAME_OPTION_RODENTS_TARGETABLE, 1),
        {ACTION_METEORS, 3, {}, [] { gFlyPool.meteorShower.countdown = 17; },
         [](const support::CallLog&) {
             // Besides storing the option, the action ends the countdown already running, so the
             // 17 set beforehand must be gone.
             EXPECT_EQ(gGameSession.gameOptionValue(GAME_OPTION_METEOR_SHOWERS), 3u);
             EXPECT_EQ(gFlyPool.meteorShower.countdown, 0);
         }},
        {ACTION_LATE_PLAYERS, 1, {}, nullptr,
         [](const support::CallLog& log) {
             EXPECT_TRUE(gGameSession.latePlayersActive());
             EXPECT_EQ(log.count("SkirmishPlayers::buildAllFlaggedEntries(3)"), 1);
         }},
        optionCase(ACTION_ARTEFACTS, GAME_OPTION_ARTEFACTS, 1),
        {ACTION_HIVE, 1, {}, nullptr,
         [](const support::CallLog& log) {
             EXPECT_EQ(gGameSession.gameOptionValue(GAME_OPTION_HIVE_PLAYER), 1u);
             EXPECT_EQ(log.count("SkirmishPlayers::buildAllFlaggedEntries(2)"), 1);
         }},
        {ACTION_HAND_OVER, 0, {}, nullptr,
         [](const support::CallLog& log) { EXPECT_EQ(log.count("SkirmishPlayers::handOverToPlayerOne(3)"), 1); }},
        optionCase(ACTION_CLICKS_IGNORED, GAME_OPTION_CLICKS_IGNORED, 1),
        {ACTION_BACK_TO_BRIEFING, 0, {}, [] { m().missionIndex = 15; },
         [](const support::CallLog&) {
             // The action only asks for the change of state. The check therefore reads the
             // requested state and not the current one.
             EXPECT_EQ(m().briefingAlternativePage, 2u);
             EXPECT_EQ(gGameMode.requestedState, 100);
         }},
        {ACTION_HOST_TO_COLONIST, 0, {}, nullptr, nullptr},
        {ACTION_HOSTS_TO_TRANSPORTER, 2, {}, nullptr, nullptr},
        {ACTION_VIEW_MONOLITH, 0, {}, nullptr, nullptr},
        {ACTION_FOLLOW_HOSTS, 0, {}, nullptr,
         [](const support::CallLog&) { EXPECT_EQ(gGameSession.gameOptionValue(GAME_OPTION_FOLLOW_HOSTS), 1u); }},
        optionCase(ACTION_PLAYER0_ATTACKS_PLAYER3, GAME_OPTION_PLAYER0_ATTACKS_PLAYER3, 1),
        optionCase(ACTION_PLAYER1_ATTACKS_PLAYER3, GAME_OPTION_PLAYER1_ATTACKS_PLAYER3, 0),
        optionCase(ACTION_UNREAD_OPTION, GAME_OPTION_UNREAD, 4),
        optionCase(ACTION_SPINEWEED, GAME_OPTION_SPINEWEED_PACE, 2),
        {ACTION_AVAILABILITY, 0, {}, [] { m().availabilitySettings[0] = 2; },
         [](const support::CallLog&) {
             EXPECT_EQ(gGameSession.gameOptionValue(GAME_OPTION_AVAILABILITY), 1u);
             EXPECT_EQ(m().buildAvailability[389], 1);
         }},
        {ACTION_OROX_BASE_FLAGS, 0, {},
         [] { gPeepManager.peeps[SmallWorld::placePeep(61, 250, 250, 0)].roamMode = 1; },
         [](const support::CallLog&) { EXPECT_EQ(gPeepManager.peeps[1].roamMode, -1); }},
        {ACTION_BED_CREATURES, 0, {}, nullptr, nullptr},
        {ACTION_FIXED_NEEDS, 0, {},
         [] {
             castMember(1, 5).health = 9000;
             castMember(2, 6, 2).health = 9000;
         },
         [](const support::CallLog&) {
             EXPECT_EQ(m().fixedNeedsFlag, 1);
             // After a reset the first two colonists placed take slots 1 and 2, which these checks
             // rely on. The health of the mission player's colonist is set to 3000, and player 2's
             // keeps its 9000.
             EXPECT_EQ(gPeepManager.peeps[1].health, 3000);
             EXPECT_EQ(gPeepManager.peeps[2].health, 9000);
         }},
        {ACTION_LITTER, 2, {}, nullptr, nullptr},
        {ACTION_CONDEMN_SOLAR, 0, {},
         [] {
             structure(30, 6, 1);
             structure(31, 6, 2);
         },
         [](const support::CallLog&) {
             // Both structures are of the same type and differ only in owner, so player 2's must
             // stay active.
             EXPECT_EQ(gStructureManager.records[30].state, STRUCTURE_DOOMED);
             EXPECT_EQ(gStructureManager.records[31].state, STRUCTURE_ACTIVE);
         }},
        {ACTION_CHARGE_MEDICAL, 0, {}, nullptr, nullptr},
        {ACTION_RODENTS, 2, {},
         [] {
             const StructureRecord& b = structure(20, BRIDGE_SITE, 1);
             // The tiles round the bridge are marked as floor and made walkable by hand, so that
             // the rodents have ground to be put on.
             world().flagSquare(b.tileX, b.tileY, 14, TILE_STRUCTURE_FLOOR).walkableSquare(b.tileX, b.tileY, 14);
         },
         [](const support::CallLog&) { EXPECT_EQ(gPeepManager.countPeepsOfKind(0, 62), 2); }},
        optionCase(ACTION_VERONICA, GAME_OPTION_VERONICA_PACE, 2),
        {ACTION_NEEDS_PASS, 0, {}, nullptr,
         [](const support::CallLog&) { EXPECT_EQ(gGameSession.gameOptionValue(GAME_OPTION_COLONIST_NEEDS), 1u); }},
    };
    std::vector<bool> seen(ACTION_TYPE_LAST + 1, false);
    for (const Case& k : cases) {
        SCOPED_TRACE("action type " + std::to_string(k.action));
        seen[k.action] = true;
        support::resetGame();
        SetUp();
        if (k.before) k.before();
        MissionEvent e = missionEvent({{CONDITION_ALWAYS}}, k.action, k.value, 0, 0, 9);
        for (size_t i = 0; i < k.list.size(); ++i) e.actionList[i] = k.list[i];
        live({e});
        // The log is made after the preparation, so the exact lists of calls that some rows
        // compare hold only what the action caused.
        support::CallLog log;
        armedTick();
        EXPECT_EQ(m().events[0].fired, 1);
        EXPECT_EQ(m().missionFlags[9], 1u);
        // A row without a check of its own still proves that the event fired and raised its flag,
        // which the two lines before look at for every action.
        if (k.check) k.check(log);
    }
    // As with the conditions, an action type without a row in the table fails here.
    for (int32_t type = 1; type <= ACTION_TYPE_LAST; ++type) EXPECT_TRUE(seen[type]) << type;
}

TEST_F(EvaluatorTest, GoodsAreGivenInLoadsOfTenThroughTheTradeChoresHandler) {
    player(3).playerKind = PLAYER_KIND_COMPUTER;
    MissionEvent e = missionEvent({{CONDITION_ALWAYS}}, ACTION_GIFT_GOODS);
    e.actionList[0] = 25;  // food
    // The list's places do not run on evenly with the goods kinds: place 0 is kind 3, but place 11
    // is kind 22 and not 14.
    e.actionList[11] = 4;  // kind 22
    live({e});
    // The handler's own trade, heard where it hands the goods over.
    support::CallLog log;
    armedTick();
    const auto gifts = log.startingWith("tradeGoodsForPlayer");
    // The order is fixed as well: one kind at a time, and within it all the loads of player 1
    // before those of player 3. The 25 split into 10, 10 and 5.
    EXPECT_EQ(gifts, (std::vector<std::string>{"tradeGoodsForPlayer(3, 1, 3, 10)", "tradeGoodsForPlayer(3, 1, 3, 10)",
                                               "tradeGoodsForPlayer(3, 1, 3, 5)", "tradeGoodsForPlayer(3, 3, 3, 10)",
                                               "tradeGoodsForPlayer(3, 3, 3, 10)", "tradeGoodsForPlayer(3, 3, 3, 5)",
                                               "tradeGoodsForPlayer(3, 1, 22, 4)", "tradeGoodsForPlayer(3, 3, 22, 4)"}));
}

TEST_F(EvaluatorTest, PricesAndTheTradeListStayInsideTheirTables) {
    // The prices are always 11 and 12, while the two parameters go to the list words that choose
    // the sides of the trade list. Each call installs a new unfired event, so the action runs
    // again every time.
    auto prices = [](int32_t kind, int16_t buy, int16_t sell) {
        MissionEvent e = missionEvent({{CONDITION_ALWAYS}}, ACTION_PRICES, kind);
        e.actionList[0] = 11;
        e.actionList[1] = 12;
        e.actionList[2] = buy;
        e.actionList[3] = sell;
        live({e});
        armedTick();
    };
    // A kind past the price table changes no price and no counter after it.
    const PlayerRecord before = player(1);
    prices(20, 1, 1);
    EXPECT_EQ(std::memcmp(&player(1).goodsPrices, &before.goodsPrices, sizeof before.goodsPrices), 0);
    EXPECT_EQ(player(1).oxygenPlantTicks, before.oxygenPlantTicks);
    ASSERT_EQ(tail().tradeListCount, 1);
    EXPECT_EQ(tail().tradeList[0][0], 20);
    // The entry's bytes follow the list words, and both cleared remove it.
    prices(20, 0, 1);
    EXPECT_EQ(tail().tradeList[0][0], 0);
    EXPECT_EQ(tail().tradeList[0][1], 20);
    prices(20, 0, 0);
    EXPECT_EQ(tail().tradeListCount, 0);
    // A full list takes no more; kinds outside 1-34 touch no entry.
    for (int32_t k = 0; k < 35; ++k) tail().tradeList[k][0] = static_cast<uint8_t>(k + 1);
    tail().tradeListCount = 35;
    prices(100, 1, 1);
    prices(0, 1, 1);
    prices(-5, 1, 1);
    EXPECT_EQ(tail().tradeListCount, 35);
    EXPECT_EQ(tail().tradeList[34][0], 35);
}

TEST_F(EvaluatorTest, TheComputerPlayersKeepBackWhatOpenGoodsConditionsAsk) {
    // The event is due only on day 30, but an unfired event counts at once. The two rival
    // conditions on food add up, 20 + 5 = 25, whichever player they name, and the mission player's
    // own 100 stay out of it.
    MissionEvent open = missionEvent({{CONDITION_RIVAL_STOCK_1, FOOD, 20}, {CONDITION_RIVAL_STOCK_3, 21, 7},
                                      {CONDITION_RIVAL_STOCK_2, FOOD, 5}, {CONDITION_STOCK_1, FOOD, 100},
                                      {CONDITION_RIVAL_STOCK_4, 22, 9}},
                                     ACTION_NONE, 0, 30);
    MissionEvent fired = missionEvent({{CONDITION_RIVAL_STOCK_1, FOOD, 1000}}, ACTION_NONE);
    // Already fired, so its 1000 must not enter the sum.
    fired.fired = 1;
    live({open, fired});
    // A level left from before that no condition asks for. The levels are built anew from 0, so it
    // has to vanish.
    player(2).keepLevels[5] = 77;
    m().computeKeepLevels();
    for (int32_t p = 2; p <= 4; ++p) {
        EXPECT_EQ(player(p).keepLevels[FOOD], 25) << p;
        EXPECT_EQ(player(p).keepLevels[21], 7) << p;
        EXPECT_EQ(player(p).keepLevels[5], 0) << p;
    }
    EXPECT_EQ(player(1).keepLevels[FOOD], 0);
    // The map editor leaves them.
    gGameMode.state = 12;
    // The value 1 differs from the 25 just computed, so it survives only if the call does nothing
    // at all.
    player(3).keepLevels[FOOD] = 1;
    m().computeKeepLevels();
    EXPECT_EQ(player(3).keepLevels[FOOD], 1);
}

TEST_F(EvaluatorTest, EitherMachineOfANetworkGameFiresTheSameEventsAtTheSameTicks) {
    // Plays the same mission with the given player as the local one and returns, for each hour,
    // the fired flags of the four events as a string of digits.
    auto run = [this](int32_t local) {
        support::resetGame();
        SetUp();
        gMultiplayerManager.localPlayer = local;
        warehouse(10, 1, FOOD, 12);
        // Player 2 has far more food and credits than player 1. An evaluator that looked at the
        // local player would fire the first two events at once on the second machine, and the two
        // runs would differ.
        warehouse(11, 2, FOOD, 40);
        player(1).credits = 50;
        player(2).credits = 5000;
        castMember(1, 1);
        // The first event never fires, as 12 units stay below 20. The third pays 2000 credits from
        // hour 1 on, which lifts player 1 from 50 over the 1000 the second one needs. The fourth
        // has its 10 units, but the colonist in the roster keeps its other condition unmet.
        // Together that makes 0110.
        live({missionEvent({{CONDITION_STOCK_1, FOOD, 20}}, ACTION_NONE, 0, 0, 0, 1),
              missionEvent({{CONDITION_CREDITS, 1000}}, ACTION_NONE, 0, 0, 0, 2),
              missionEvent({{CONDITION_NO_BRIDGE}}, ACTION_CREDITS, 2000, 0, 1, 3),
              missionEvent({{CONDITION_STOCK_1, FOOD, 10}, {CONDITION_NO_COLONISTS}}, ACTION_NONE, 0, 0, 2, 4)});
        std::vector<std::string> fired;
        for (int32_t hour = 0; hour < 6; ++hour) {
            at(0, hour);
            armedTick();
            std::string line;
            for (int32_t i = 0; i < 4; ++i) line += std::to_string(m().events[i].fired);
            fired.push_back(line);
        }
        return fired;
    };
    // The whole history is compared and not only its end, so an event that fired one hour later on
    // one machine would be found.
    const std::vector<std::string> one = run(1);
    EXPECT_EQ(run(2), one);
    EXPECT_EQ(one.back(), "0110");
}

TEST_F(EvaluatorTest, EventOperationsOfTheEditor) {
    // The flag number marks each event so that its way through the sort can be followed. The
    // events with flags 4 and 2 share day 3 hour 1 and must stay in that order.
    live({missionEvent({}, ACTION_NONE, 0, 3, 1, 4), missionEvent({}, ACTION_NONE, 0, 1, 5, 1),
          missionEvent({}, ACTION_NONE, 0, 3, 1, 2), missionEvent({}, ACTION_NONE, 0, 1, 0, 30)});
    m().sortEventsByTime();
    std::vector<int32_t> order;
    for (int32_t i = 0; i < 4; ++i) order.push_back(m().events[i].missionFlag);
    EXPECT_EQ(order, (std::vector<int32_t>{30, 1, 4, 2})) << "equal times keep their order";
    // The ids in use are 30, 1, 4 and 2, so the lowest free one is 3. Once the event with flag 1
    // is deleted below, it is 1.
    EXPECT_EQ(m().findFreeEventId(), 3);
    m().deleteEvent(1);
    EXPECT_EQ(m().eventCount, 3u);
    EXPECT_EQ(m().events[1].missionFlag, 4);
    // The entries behind the deleted one move up, and the place that falls free at the end is
    // cleared.
    EXPECT_EQ(m().events[3].missionFlag, 0);
    EXPECT_EQ(m().findFreeEventId(), 1);
    // An index beyond the count deletes nothing.
    m().deleteEvent(7);
    EXPECT_EQ(m().eventCount, 3u);
    // The mask has bits 0, 2, 30 and 31 set, which stand for the flags 1 and 3 and two bits
    // without a flag. The word is signed, hence the cast.
    MissionEvent e = missionEvent({{CONDITION_CREDITS}, {CONDITION_MISSION_FLAGS, static_cast<int32_t>(0xC0000005u)}},
                                  ACTION_NONE);
    EXPECT_EQ(e.findConditionOfType(CONDITION_MISSION_FLAGS), 1);
    EXPECT_EQ(e.findConditionOfType(CONDITION_NO_HIVE), -1);
    EXPECT_EQ(e.findFreeCondition(), 2);
    uint32_t flags[MISSION_FLAG_WORDS];
    // Filled with a pattern that is neither 0 nor 1, so that words left alone can be told from
    // words written. A condition of another type returns 0 and writes nothing; a flags condition
    // also writes the zeros.
    std::memset(flags, 0xEE, sizeof flags);
    EXPECT_EQ(e.conditions[0].expandMask(flags), 0);
    EXPECT_EQ(flags[1], 0xEEEEEEEEu);
    EXPECT_EQ(e.conditions[1].expandMask(flags), 1);
    EXPECT_EQ(flags[0], 0u);
    EXPECT_EQ(flags[1], 1u);
    EXPECT_EQ(flags[2], 0u);
    EXPECT_EQ(flags[3], 1u);
    EXPECT_EQ(flags[30], 0u) << "bits 30 and 31 name no flag";
}

TEST_F(EvaluatorTest, TheMediaAreFoundByTheirNumbers) {
    std::strcpy(m().missionVideos[0], "mbink02");
    // The capitals show that case does not matter in the name, and the third name has no number
    // after its stem, so it counts as 0.
    std::strcpy(m().missionVideos[1], "MBINK07");
    std::strcpy(m().missionVideos[2], "mbink_x");
    m().missionVideoCount = 3;
    std::strcpy(m().messageSpeeches[0], "mwav11");
    m().messageSpeechCount = 1;
    // The results are places counted from 1, so the second entry gives 2 and 0 is left to mean not
    // found. The lookup the other way takes the same places and answers 0 for any outside 1 to 3.
    EXPECT_EQ(m().findMissionVideo(7), 2);
    EXPECT_EQ(m().findMissionVideo(2), 1);
    EXPECT_EQ(m().findMissionVideo(5), 0);
    EXPECT_EQ(m().missionVideoNumber(2), 7);
    EXPECT_EQ(m().missionVideoNumber(3), 0);
    EXPECT_EQ(m().missionVideoNumber(0), 0);
    EXPECT_EQ(m().missionVideoNumber(4), 0);
    EXPECT_EQ(m().findMessageSpeech(11), 1);
    EXPECT_EQ(m().messageSpeechNumber(1), 11);
    m().missionVideoCount = 900;  // a count past the list reads none of it twice
    EXPECT_EQ(m().findMissionVideo(99), 0);
}

}  // namespace
