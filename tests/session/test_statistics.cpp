// The session's statistics: the history rings, the production and the
// money ledger, the settlement rating, the tourists' visits, the survey,
// and the session's part of a new game, a mission's start and the upgrade
// of an older saved game.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "app/save_format.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_statistics.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"
#include "world/veg_kinds.h"
#include "session_fixture.h"

namespace {

// Player 1 is the default subject because tracked production and the money ledger take entries
// from this player alone, as the cases below show by trying other players and expecting no entry.
constexpr int32_t OWNER = 1;

// Fixture for the session's statistics: the base session, a small world of its own and
// running-game state 14. Tests either call one session method directly, after setting by hand what
// a clock step would leave, or go through tickIntoHour() when the order of the whole world tick
// matters.
class Statistics : public SessionTest {
protected:
    // The base set-up has to come first, since the world and the player records are written on top
    // of the state it leaves. The survey stamps are put to -1 by hand because these tests do not
    // pass through startNewGame(), which leaves that same value.
    void SetUp() override {
        SessionTest::SetUp();
        world_ = std::make_unique<support::SmallWorld>(500);
        gGameMode.state = 14;
        for (PlayerRecord& p : gGameSession.players) p.surveyHourStamp = p.surveyDayStamp = -1;
    }
    void TearDown() override {
        // An open popup such as the help window holds the clock, so one left over from a test
        // would stop the hours of the next.
        gPopupDialogWindow.shownId = -1;
        SessionTest::TearDown();
    }
    static PlayerRecord& player(int32_t n = OWNER) { return gGameSession.players[n]; }
    static SessionTail& tail() { return gGameSession.tail; }
    // One world tick with the clock's step at 199 and the hour before the
    // one wanted: the tick in which that hour starts.
    static void tickIntoHour(int32_t day, int32_t hour) {
        gGameSession.setDay(day);
        // For hour 0 this stores -1 and not hour 23 of the day before, so the day passed in is
        // already the one wanted: tickIntoHour(19, 0) is the midnight that begins day 19.
        tail().hour = hour - 1;
        gGameSession.cycleStep = CYCLE_STEPS - 1;
        gGameSession.worldTick();
    }
    std::unique_ptr<support::SmallWorld> world_;
};

// ---- Histories, production and the ledger ---------------------------------------

TEST_F(Statistics, TheHourlyRingGoesRoundAfter721HoursWithItsCountHeldAt720) {
    // recordHourlyHistory() is called here without a world tick, so the test sets the flag of a
    // step that ran and, in each round, the flag of an hour that changed.
    gGameSession.stepRan = true;
    // What a ring held from 120 days before.
    tail().producedHistory[3][1] = 9;
    // One round more than the 720 samples that count: round i stores 1000 + i in sample i, so
    // sample 5 holds 1005 and the last round fills sample 720 with 1720 before the index returns
    // to 0.
    for (int32_t i = 0; i < HISTORY_RING_SAMPLES; ++i) {
        player(2).credits = 1000 + i;
        // The kill has to come before the hourly record. It goes into the sample of the running
        // hour, which the record then closes; the other way round it would belong to the next
        // hour.
        gGameSession.recordKill(2);
        tail().hour = (tail().hour + 1) % HOURS_PER_DAY;
        tail().hourChanged = 1;
        gGameSession.recordHourlyHistory();
    }
    EXPECT_EQ(tail().historyIndex, 0);
    EXPECT_EQ(tail().historyCount, HISTORY_MOST_SAMPLES);
    EXPECT_EQ(tail().creditsHistory[2][5], 1005);
    EXPECT_EQ(tail().creditsHistory[2][720], 1720);
    EXPECT_EQ(tail().killsHistory[2][719], 1) << "each hour's kills in its own sample";
    // Sample 0 held the kill of the first round. Coming round to it again has to clear it, or the
    // new hour would add to a count that is 720 hours old.
    EXPECT_EQ(tail().killsHistory[2][0], 0) << "the hour now starting counts from 0";
    // Every fourth hour: 180 four-hourly samples in 720 hours and one more.
    EXPECT_EQ(tail().producedHistoryIndex, 180);
    EXPECT_EQ(tail().producedHistoryCount, 180);
    // Nobody produces anything in this test, so the 9 put there beforehand can only have gone
    // because the slot was cleared for player 3 as well.
    EXPECT_EQ(tail().producedHistory[3][1], 0) << "every player's sample starts afresh, not only player 1's";
}

// The hour-changed flag alone must not trigger a sample. While a menu holds the clock the world
// tick still runs and the flag still reads 1, so without a second condition each held tick would
// add another sample of the same hour.
TEST_F(Statistics, AnHourChangeIsSampledOnceThoughAMenuHoldsTheTicksAfterIt) {
    player(3).credits = 77;
    // Hour 4 is a multiple of four, so one tick moves both the hourly and the four-hourly ring.
    tickIntoHour(0, 4);
    ASSERT_EQ(tail().hourChanged, 1u);
    EXPECT_EQ(tail().historyIndex, 1);
    EXPECT_EQ(tail().creditsHistory[3][0], 77);
    EXPECT_EQ(tail().producedHistoryIndex, 1) << "hour 4";
    gPopupDialogWindow.shownId = 15;  // the help: the clock stands, the upkeep goes on
    for (int32_t t = 0; t < 5; ++t) gGameSession.worldTick();
    EXPECT_EQ(tail().hourChanged, 1u) << "the flag stays as the last step left it";
    EXPECT_EQ(tail().historyIndex, 1);
    EXPECT_EQ(tail().historyCount, 1);
    EXPECT_EQ(tail().producedHistoryIndex, 1);
    gPopupDialogWindow.shownId = -1;
    // With the menu closed the clock steps again, but one step is not an hour, so the index stays
    // at 1.
    gGameSession.worldTick();
    EXPECT_EQ(tail().historyIndex, 1);
}

// recordProduction() answers with the row of a tracked kind, or 12 when nothing goes into the rows
// by kind. The count per player is kept apart from this and rises even when the answer is 12.
TEST_F(Statistics, OnlyPlayerOnesTrackedKindsHaveRingsAndTotals) {
    tail().producedHistoryIndex = 33;
    struct Case {
        int32_t player, kind, index;
    };
    // Kinds 3, 5 and 19 have rows 0, 2 and 9, while 18 and 0 have none. The last three entries
    // repeat tracked kinds for players 2, 0 and 7, and each gets 12 because of the player, not the
    // kind.
    const Case cases[] = {{1, 3, 0}, {1, 5, 2}, {1, 19, 9}, {1, 18, 12}, {1, 0, 12}, {2, 5, 12}, {0, 3, 12}, {7, 3, 12}};
    for (const Case& c : cases) EXPECT_EQ(gGameSession.recordProduction(c.player, c.kind), c.index) << c.player << " " << c.kind;
    // Five of the cases are player 1's, and the two with untracked kinds are among them.
    EXPECT_EQ(tail().producedHistory[1][33], 5);
    EXPECT_EQ(tail().producedHistory[2][33], 1);
    EXPECT_EQ(tail().producedHistory[0][33], 1);
    EXPECT_EQ(tail().producedByKind[2][33], 1u) << "kind 5 once, by player 1";
    EXPECT_EQ(tail().producedTotals[2], 1u);
    EXPECT_EQ(tail().producedByKind[10][33], 0u) << "kind 0 is no tracked kind";
    uint32_t sum = 0;
    for (const uint32_t total : tail().producedTotals) sum += total;
    // Kinds 3, 5 and 19, once each by player 1. Summing all the totals would also reveal an entry
    // that went to a wrong row.
    EXPECT_EQ(sum, 3u);
}

TEST_F(Statistics, TheLedgerIsPlayerOnesWithRowsZeroToSeven) {
    // The arguments are player, row, direction and amount. Direction 1 books an expense, while 0
    // and 2 both book income, so row 3 ends with 50 spent and 20 + 5 = 25 earned.
    gGameSession.recordMoneyFlow(1, 3, 1, 50);
    gGameSession.recordMoneyFlow(1, 3, 0, 20);
    gGameSession.recordMoneyFlow(1, 3, 2, 5);
    // A negative amount is booked as it comes and does not change sides: the expense of row 7
    // becomes -4.
    gGameSession.recordMoneyFlow(1, 7, 1, -4);
    // These three must leave no trace: another player, a row one past the last, and a row below 0.
    // The sum over the other rows below would show an amount of 1000 that had slipped in.
    gGameSession.recordMoneyFlow(2, 3, 0, 1000);
    gGameSession.recordMoneyFlow(1, 8, 0, 1000);
    gGameSession.recordMoneyFlow(1, -1, 0, 1000);
    EXPECT_EQ(tail().moneyLedger[3].expenseToday, 50);
    EXPECT_EQ(tail().moneyLedger[3].incomeToday, 25);
    EXPECT_EQ(tail().moneyLedger[7].expenseToday, -4);
    int64_t rest = 0;
    for (int32_t row = 0; row < LEDGER_ROWS; ++row)
        if (row != 3 && row != 7) rest += tail().moneyLedger[row].incomeToday + tail().moneyLedger[row].expenseToday;
    EXPECT_EQ(rest, 0);
    // The second booking would overflow a 32-bit sum, so the ledger holds the entry at INT_MAX
    // instead of wrapping to a negative number.
    gGameSession.recordMoneyFlow(1, 0, 0, INT_MAX);
    gGameSession.recordMoneyFlow(1, 0, 0, INT_MAX);
    EXPECT_EQ(tail().moneyLedger[0].incomeToday, INT_MAX);
}

// ---- The settlement rating -------------------------------------------------------

TEST_F(Statistics, TheRatingIsTheLeastOfItsScores) {
    support::ScopedStructureTypes types;
    // Registers a copy of the plain test type with its first three gatherSpot words replaced. The
    // rating reads them as the attraction value, the number of structures that count in full, and
    // whether the type also enters the flagged score.
    const auto typed = [&types](int32_t type, int16_t value, int16_t limit, int16_t flag) {
        StructureTypeDef d = support::testStructureType(2);
        d.gatherSpot[0] = value;
        d.gatherSpot[1] = limit;
        d.gatherSpot[2] = flag;
        types.add(type, d);
    };
    // These types serve the other scores or the hotel rooms. With value 0 they add nothing to the
    // attraction score, so each case can be worked out from types 72, 73 and 74 alone.
    for (int32_t type : {44, 46, 47, 48, 52, 67, 68, 69}) typed(type, 0, 0, 0);
    typed(72, 30, 2, 1);   // an attraction that also counts as flagged
    typed(74, 100, 1, 0);  // a big one
    typed(73, 10, 1, 0);   // the golf tee, with its extra tees

    struct Case {
        const char* what;
        std::map<int32_t, int32_t> counts;
        int32_t a, attraction, b, c, flagged, capacity, overall;
    };
    // The attraction score is a tenth of the summed values, held at 10. Three 72s count twice, 2 x
    // 30 = 60, giving 6; with the 74s it is 60 + 100 = 160, held at 10. Twelve tees give 10 for
    // the first and 2 for each further one up to the cap, which ends at 2; all eleven would have
    // made 32 and so 3. Overall is the least of A, attraction, B and C: the flagged score and the
    // hotel rooms stay out, as the row with everything reaches 10 with both at 0.
    const Case cases[] = {
        {"nothing", {}, 0, 0, 4, 3, 0, 0, 0},
        {"A by 44s, to 4", {{44, 3}}, 4, 0, 4, 3, 0, 0, 0},
        {"A with 46s, to 10", {{44, 2}, {46, 4}}, 10, 0, 4, 3, 0, 0, 0},
        {"B with a 47 and 48s", {{47, 2}, {48, 1}}, 0, 0, 8, 3, 0, 0, 0},
        {"C by one 52 and two", {{52, 1}}, 0, 0, 4, 8, 0, 0, 0},
        {"C with two 52s", {{52, 2}}, 0, 0, 4, 10, 0, 0, 0},
        {"attractions up to their limit, flagged ones twice", {{72, 3}}, 0, 6, 4, 3, 6, 0, 0},
        {"the score held at 10", {{72, 2}, {74, 5}}, 0, 10, 4, 3, 6, 0, 0},
        {"tees past the limit add two each, at most nine", {{73, 12}}, 0, 2, 4, 3, 0, 0, 0},
        {"hotel rooms", {{67, 2}, {68, 1}, {69, 2}}, 0, 0, 4, 3, 0, 10, 0},
        {"everything", {{44, 2}, {46, 3}, {47, 1}, {48, 3}, {52, 2}, {74, 1}}, 10, 10, 10, 10, 0, 0, 10},
        {"the least wins", {{44, 1}, {46, 1}, {47, 1}, {48, 3}, {52, 1}, {72, 2}}, 4, 6, 10, 8, 6, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rating counts whatever stands in the records, so the structures of the case before
        // have to go first.
        gStructureManager.reset();
        int32_t slot = 1;
        for (const auto& [type, n] : c.counts) {
            for (int32_t i = 0; i < n; ++i, ++slot) {
                world_->putStructure(slot, type, OWNER, 100 + 3 * slot, 250);
                gStructureManager.records[slot].teeHole = 5;  // tees are played
            }
        }
        // Neither someone else's nor a doomed structure counts, nor a tee
        // without its hole.
        world_->putStructure(slot, 52, 2, 100, 300);
        world_->putStructure(slot + 1, 52, OWNER, 110, 300);
        gStructureManager.records[slot + 1].state = STRUCTURE_DOOMED;
        world_->putStructure(slot + 2, 73, OWNER, 120, 300);
        const int32_t overall = gGameSession.evaluatePlayerStructures(OWNER);
        const int16_t* w = player().structureScores;
        EXPECT_EQ(w[RATING_SCORE_A], c.a);
        EXPECT_EQ(w[RATING_ATTRACTION], c.attraction);
        EXPECT_EQ(w[RATING_SCORE_B], c.b);
        EXPECT_EQ(w[RATING_SCORE_C], c.c);
        EXPECT_EQ(w[RATING_FLAGGED_ATTRACTION], c.flagged);
        EXPECT_EQ(w[RATING_HOTEL_CAPACITY], c.capacity);
        EXPECT_EQ(w[RATING_CONSTANT], 10);
        EXPECT_EQ(w[RATING_OVERALL], c.overall);
        // The result is both returned and kept in the player's record, and the two have to agree
        // because the tourists' visits read the stored one.
        EXPECT_EQ(overall, c.overall);
    }
}

// ---- Tourists ----------------------------------------------------------------------

class Tourists : public Statistics {
protected:
    // The record slot of the tourist port. Hotels begin at slot 60, so the two never share a
    // record.
    static constexpr int32_t PORT = 50;
    void SetUp() override {
        Statistics::SetUp();
        gPeepManager.setUpVisitorKinds();
    }
    // Hotels with the rooms asked for (three a hotel, the rest in ones).
    void hotels(int32_t rooms) {
        // Four rooms become one 69 with three rooms in slot 60 at x = 12 * 60 - 620 = 100, and one
        // 67 with a single room in slot 61 at x = 112.
        int32_t slot = 60;
        for (; rooms >= 3; rooms -= 3, ++slot) world_->putStructure(slot, 69, OWNER, 12 * slot - 620, 200);
        for (; rooms > 0; --rooms, ++slot) world_->putStructure(slot, 67, OWNER, 12 * slot - 620, 200);
    }
    void port() { world_->putStructure(PORT, 117, OWNER, 250, 260); }
    static std::vector<int32_t> touristKinds() {
        std::vector<int32_t> kinds;
        // Slots are read upwards from 1, so the list gives the order of creation only if the peeps
        // were cleared before and new ones fill the free slots from the bottom.
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            const PeepRecord& p = gPeepManager.peeps[s];
            if (p.state != PEEP_FREE && p.isTourist()) kinds.push_back(p.kind);
        }
        return kinds;
    }
    static int32_t occupied() {
        int32_t n = 0;
        // Only live structures of the hotel types 67 to 69 are summed, so the result can be
        // compared with the rooms that hotels() was asked for.
        for (const StructureRecord& r : gStructureManager.records)
            if (isLiveState(r.state) && r.type() >= 67 && r.type() <= 69) n += r.hotelOccupancy;
        return n;
    }
    // The arrival of day 0 at noon with the main cursor's next values
    // scripted; the draws it made besides the one each new peep makes.
    static int32_t arrive(int32_t rating, int32_t capacity, const std::vector<int16_t>& draws) {
        player().structureScores[RATING_OVERALL] = static_cast<int16_t>(rating);
        player().structureScores[RATING_HOTEL_CAPACITY] = static_cast<int16_t>(capacity);
        // The first draw returns mainValue and the later ones come from the table from its start.
        // With {2, 1, 0} the column draw gives 2, the first conversion 1 and the second 0.
        gRandomTable.mainValue = draws[0];
        for (size_t i = 1; i < draws.size(); ++i) gRandomTable.values[i - 1] = draws[i];
        gRandomTable.mainCursor = 0;
        // Day, hour, cycle step and the flag of a step that ran together make the one moment at
        // which tourists arrive. They are set by hand because the visits are called without a
        // world tick.
        gGameSession.setDay(0);
        tail().hour = 12;
        gGameSession.cycleStep = 0;
        gGameSession.stepRan = true;
        const uint32_t before = gRandomTable.mainCursor;
        gGameSession.runTouristVisits();
        // Each new peep makes a draw of its own, so the tourists are taken off. This holds only if
        // there were none before the call, which is why the tests clear the peeps first.
        return static_cast<int32_t>(gRandomTable.mainCursor - before) - static_cast<int32_t>(touristKinds().size());
    }
};

constexpr int32_t DAD = 35, MUM = 36, BOY = 37, GIRL = 38;

TEST_F(Tourists, NineDrawnComeInFamiliesCouplesAndSinglesAsTheRoomsAllow) {
    struct Case {
        const char* what;
        int32_t rooms, capacity;
        std::vector<int16_t> draws;  // the column, then the conversions
        std::vector<int32_t> kinds;  // in the order they were made
        int32_t drawsMade;
    };
    const std::vector<int32_t> family = {DAD, MUM, BOY, GIRL};
    auto join = [](std::initializer_list<std::vector<int32_t>> parts) {
        std::vector<int32_t> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Nine people become a single and two families of four, which takes three rooms. With three
    // rooms nothing is left over, so the column is the only draw. With four, the spare room lets a
    // family split: a draw of 1 makes two couples of it and uses that room up, so the drawing ends
    // after two. Two rooms admit at most 4 x 2 = 8 people, and a capacity of 1 at most four.
    const Case cases[] = {
        {"three rooms: two families and a single", 3, 3, {2, 1, 1}, join({{DAD}, family, family}), 1},
        {"two rooms: cut to eight, two families", 2, 4, {2, 1, 1}, join({family, family}), 1},
        {"four rooms, none split", 4, 4, {2, 0, 0}, join({{DAD}, family, family}), 3},
        {"four rooms, a family split into two couples", 4, 4, {2, 1, 0},
         join({{DAD}, {DAD, MUM}, {DAD, MUM}, family}), 2},
        {"the capacity cuts below the rooms", 4, 1, {2, 0, 0}, join({family}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPeepManager.clearAllPeeps();
        gStructureManager.reset();
        port();
        hotels(c.rooms);
        // The count lies in the player's record, which clearing the peeps and structures here does
        // not set back.
        player().structureScores[RATING_TOURIST_COUNT] = 0;
        // Rating 4 has 5, 7, 9, 11, 12: column 2 brings 9.
        const int32_t draws = arrive(4, c.capacity, c.draws);
        const std::vector<int32_t> kinds = touristKinds();
        EXPECT_EQ(kinds, c.kinds);
        // Player 1's column and its conversions with rooms to spare, then
        // the columns of players 2-4.
        EXPECT_EQ(draws, c.drawsMade + 3);
        EXPECT_EQ(player().structureScores[RATING_TOURIST_COUNT], static_cast<int16_t>(kinds.size()));
        EXPECT_LE(occupied(), c.rooms);
        EXPECT_EQ(gStructureManager.records[PORT].activity, 1) << "the ship comes";
        EXPECT_EQ(player().structureFlagForColonists, 1);
    }
}

// Three rooms make a single hotel, so all nine tourists share one assigned structure and differ
// only in their waiting times.
TEST_F(Tourists, EachTouristGoesToItsRoomAfterTheOneBefore) {
    port();
    hotels(3);
    arrive(4, 3, {2});
    int32_t delay = 0;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        if (p.state == PEEP_FREE || !p.isTourist()) continue;
        SCOPED_TRACE(s);
        EXPECT_EQ(p.owner, OWNER);
        // This 50 is the order to go to the room; that the port stands in slot 50 is a
        // coincidence. The order for leaving is 51.
        EXPECT_EQ(p.pendingOrderCode, 50);
        EXPECT_EQ(p.pendingOrderStructure, p.assignedStructure);
        EXPECT_EQ(gStructureManager.records[p.assignedStructure].type(), 69);
        EXPECT_EQ(p.assignedStructureSerial, gStructureManager.records[p.assignedStructure].serial);
        EXPECT_EQ(p.hotelWait, delay);
        // The first tourist waits 0 and gets 2 * 10 + 500 = 520, the ninth waits 80 and gets 2 *
        // 90 + 500 = 680.
        EXPECT_EQ(p.decisionCooldown, 2 * (delay + 10) + 500);
        delay += 10;
    }
    EXPECT_EQ(delay, 90);

    // Midnight of day 5: back to the rooms that still stand.
    const int32_t lost = gPeepManager.peeps[1].assignedStructure;
    // A raised serial means that another structure now has the slot. The tourists still hold the
    // old serial, so they must not be sent there although the slot number matches.
    gStructureManager.records[lost].serial += 1;
    // The orders from the arrival are wiped, so that a 50 found afterwards can only come from the
    // call below.
    for (PeepRecord& p : gPeepManager.peeps) p.pendingOrderCode = 0;
    gGameSession.setDay(5);
    gGameSession.runTouristVisits();
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE) continue;
        EXPECT_EQ(p.pendingOrderCode, p.assignedStructure == lost ? 0 : 50) << p.slot;
    }
}

TEST_F(Tourists, HowManyComeDependsOnTheRatingAndTheRooms) {
    struct Case {
        const char* what;
        int32_t rating, column, rooms, capacity, port;
        size_t tourists;
    };
    // Three limits are tried in turn: the rating's own number, four people for each free room (5
    // rooms bring 20, not 40), and the port, without which nobody comes however good the rating.
    const Case cases[] = {
        {"rating 0 brings none", 0, 4, 12, 12, 1, 0},
        {"rating 10 at most 40", 10, 4, 30, 30, 1, 40},
        {"and 4 x the free rooms", 10, 4, 5, 30, 1, 20},
        {"no tourist port: nobody, no room", 10, 4, 12, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPeepManager.clearAllPeeps();
        gStructureManager.reset();
        if (c.port != 0) port();
        hotels(c.rooms);
        // Only the first conversions are scripted; later draws may take any value, since splitting
        // a family into two couples leaves the number of people the same.
        arrive(c.rating, c.capacity, {static_cast<int16_t>(c.column), 0, 0});
        EXPECT_EQ(touristKinds().size(), c.tourists);
        if (c.tourists == 0) {
            EXPECT_EQ(occupied(), 0);
        }
    }
}

TEST_F(Tourists, TheyArriveInTheFirstTickOfNoonEveryNinthDayGoOutAndLeaveOnTheFifth) {
    port();
    hotels(6);
    player().structureScores[RATING_OVERALL] = 10;
    player().structureScores[RATING_HOTEL_CAPACITY] = 6;
    // Noon of day 10 brings nobody; noon of day 9 does, once in its hour.
    tickIntoHour(10, 12);
    EXPECT_TRUE(touristKinds().empty());
    tickIntoHour(9, 12);
    const size_t arrived = touristKinds().size();
    ASSERT_GT(arrived, 0u);
    EXPECT_EQ(gStructureManager.records[PORT].activity, 1);
    for (int32_t t = 1; t < CYCLE_STEPS; ++t) gGameSession.worldTick();
    EXPECT_EQ(touristKinds().size(), arrived) << "the other 199 ticks of the hour";
    // The scheduler has rated the settlement meanwhile.
    player().structureScores[RATING_OVERALL] = 10;
    player().structureScores[RATING_HOTEL_CAPACITY] = 6;
    // The clock jumps from day 9 to 18 without passing the noon at which the first group would
    // leave, so its rooms are freed by hand; otherwise the second group might find none.
    gStructureManager.clearHotelOccupancy(OWNER);
    tickIntoHour(18, 12);
    const size_t second = touristKinds().size();
    ASSERT_GT(second, arrived);
    // The clock now stands on the very step at which tourists arrive, so day, hour and step match
    // in each of these ticks. Only the lack of a new step keeps further groups away.
    gPopupDialogWindow.shownId = 15;
    for (int32_t t = 0; t < 5; ++t) gGameSession.worldTick();
    EXPECT_EQ(touristKinds().size(), second) << "nobody more while a menu holds the clock at the hour's start";
    gPopupDialogWindow.shownId = -1;

    auto everyTourist = [](auto check) {
        for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
            PeepRecord& p = gPeepManager.peeps[s];
            if (p.state != PEEP_FREE && p.isTourist()) check(p);
        }
    };
    tickIntoHour(19, 0);  // day 1 of the cycle, midnight
    everyTourist([](PeepRecord& p) { EXPECT_NE(p.touristFlags & 1, 0); });
    // Both groups are still in the world and both are sent off, so the check covers the tourists
    // of day 9 as well as those of day 18.
    tickIntoHour(23, 12);  // day 5, noon: away
    EXPECT_EQ(occupied(), 0);
    EXPECT_EQ(gStructureManager.records[PORT].activity, 1000);
    everyTourist([](PeepRecord& p) {
        EXPECT_EQ(p.pendingOrderCode, 51);
        EXPECT_EQ(p.pendingOrderStructure, PORT);
        EXPECT_NE(p.touristFlags & 2, 0);
    });
}

// ---- The survey ----------------------------------------------------------------------

TEST_F(Statistics, ASurveyTakes250TicksAndTalliesWhatLiesAroundPlayerOnesBridge) {
    struct Find {
        int32_t x, y, distance, kind;  // kind 0: an emitter tile
        bool marked;
    };
    // Each survey step takes two distances: the first 0 and 1, the second 2 and 3, the last 498
    // and 499. Distance 500 is therefore just outside, and 0 is left out although it falls in the
    // first ring, because it marks a tile that the flood from the bridge never reached.
    const Find finds[] = {
        {200, 200, 1, VEG_IRON, false},        // ring 0
        {204, 200, 3, VEG_SILICON, false},     // ring 1
        {208, 200, 499, VEG_BAMBOO, false},    // the last ring
        {212, 200, 0, VEG_IRON, false},        // never reached by the flood
        {216, 200, 500, VEG_SILICON, false},   // beyond the survey
        {220, 200, 40, VEG_HYDROMORPHUS, true},  // area-marked
        {224, 200, 41, 0, false},              // an emitter
        {228, 200, 42, VEG_METAFLAXUS, false},  // adds nothing
    };
    for (const Find& f : finds) {
        const int32_t slot = support::SmallWorld::slot(f.x, f.y);
        // The distances are written straight into the grid in place of a flood from the bridge, so
        // each find lies in exactly the ring the table gives it.
        gMapGrid.bridgeDistance[slot] = static_cast<uint16_t>(f.distance);
        if (f.kind != 0) {
            ASSERT_NE(support::SmallWorld::placePlant(f.kind, f.x, f.y), 0) << f.kind;
        } else {
            gMapGrid.tileFlags[slot] |= TILE_EMITTER;
        }
        if (f.marked) gMapGrid.areaMark[slot] = 3;
    }
    EXPECT_EQ(gGameSession.canStartSurvey(1), 1) << "a new game's first survey may start";
    // Start and finish get different times, day 2 hour 7 and day 3 hour 11, so that the stamps
    // show which of the two wrote them last.
    tail().hour = 7;
    tail().day = 2;
    gGameSession.startSurvey(1);
    gGameSession.startSurvey(2);  // a computer player measures from player 1's bridge too
    EXPECT_EQ(player(1).surveyHourStamp, 7);
    EXPECT_EQ(player(1).surveyDayStamp, 2);
    EXPECT_EQ(gGameSession.canStartSurvey(1), 0) << "running";
    // Each step adds 2 to the progress: 249 steps reach 498, and the 250th completes the survey at
    // 500.
    for (int32_t t = 0; t < 249; ++t) gGameSession.stepSurveys();
    EXPECT_EQ(player(1).surveyProgress, 498);
    tail().hour = 11;
    tail().day = 3;
    gGameSession.stepSurveys();
    EXPECT_EQ(player(1).surveyProgress, 500);
    EXPECT_EQ(player(1).surveyHourStamp, 11);
    EXPECT_EQ(player(1).surveyDayStamp, 3);
    EXPECT_EQ(gGameSession.canStartSurvey(1), 1);
    gGameSession.stepSurveys();
    EXPECT_EQ(player(1).surveyProgress, 500) << "finished: no more steps";

    // Whole tally arrays are compared, so the finds that must not count, at distances 0 and 500,
    // would show up wherever they were added. The 4 for iron comes from the one plant at distance
    // 1.
    std::vector<int32_t> expected(SURVEY_TALLIES, 0);
    expected[0] = 4;   // iron
    expected[3] = 8;   // silicon, on the second ring only
    expected[13] = 3;  // bamboo
    expected[4] = 1;   // the emitter
    std::vector<int32_t> one(player(1).surveyTallies, player(1).surveyTallies + SURVEY_TALLIES);
    EXPECT_EQ(one, expected);
    // The area mark hides the tile from player 1's survey only, so the two results differ in this
    // one entry.
    expected[17] = 3;  // the marked hydromorphus counts for player 2
    std::vector<int32_t> two(player(2).surveyTallies, player(2).surveyTallies + SURVEY_TALLIES);
    EXPECT_EQ(two, expected);
    // Never started: no steps.
    EXPECT_EQ(player(3).surveyProgress, 0);
    for (const int32_t t : player(3).surveyTallies) EXPECT_EQ(t, 0);
}

// ---- New game, mission start, upgrade ------------------------------------------------

TEST_F(Statistics, ANewGameStartsTheCountersAndTheOptionWords) {
    // Every word gets a value that a new game does not write, so the 9 still expected at index 6
    // shows a word that startNewGame() leaves alone.
    for (uint32_t& w : tail().gameOptionWords) w = 9;
    tail().gameOptionWord17 = 4;
    tail().gameOptionWord18 = 4;
    tail().sessionTicks = 99;
    tail().networkGameWord = 3;
    tail().moneyLedger[2].incomeYesterday = 5;
    tail().day = 12;
    tail().hour = 5;
    gGameSession.cycleStep = 50;
    // A survey broken off halfway must not outlive the new game, or it would count as running and
    // canStartSurvey() would refuse a new one.
    player(2).surveyProgress = 300;
    gGameSession.startNewGame(0);
    const uint32_t expected[GAME_OPTION_ARRAY_WORDS] = {1, 1, 0, 1, 0, 0, 9, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (int32_t w = 0; w < GAME_OPTION_ARRAY_WORDS; ++w) EXPECT_EQ(tail().gameOptionWords[w], expected[w]) << w;
    EXPECT_EQ(tail().gameOptionWord17, 1u);
    EXPECT_EQ(tail().gameOptionWord18, 0u);
    EXPECT_EQ(tail().sessionTicks, 0u);
    EXPECT_EQ(tail().networkGameWord, 0u);
    EXPECT_EQ(tail().gameStartFive, 5u);
    EXPECT_EQ(tail().moneyLedger[2].incomeYesterday, 0);
    EXPECT_EQ(tail().day, 0);
    EXPECT_EQ(tail().hour, 0);
    EXPECT_EQ(gGameSession.cycleStep, 0);
    EXPECT_EQ(player(2).surveyProgress, 0);
    EXPECT_EQ(player(2).surveyHourStamp, -1);
    EXPECT_EQ(gGameSession.canStartSurvey(2), 1);
}

TEST_F(Statistics, AMissionStartEmptiesTheHistoriesAndListsTheMissionsTradeGoods) {
    // All pairs are cleared first, so that the list can hold only the goods set below. The first
    // word of a pair allows buying, the second selling.
    for (uint16_t(&pair)[2] : gMissionManager.tradePairs) pair[0] = pair[1] = 0;
    gMissionManager.tradePairs[3][0] = 1;   // buy only
    gMissionManager.tradePairs[4][0] = 0;   // neither
    gMissionManager.tradePairs[5][1] = 1;   // sell only
    gMissionManager.tradePairs[22][0] = 1;  // both
    gMissionManager.tradePairs[22][1] = 1;
    gMissionManager.tradePairs[2][0] = 1;   // not a trade good
    player(2).powerReserve = 1234;
    player(2).airReserve = 4321;
    tail().historyIndex = 40;
    tail().historyCount = 40;
    tail().producedHistoryIndex = 7;
    tail().producedTotals[3] = 9;
    tail().creditsHistory[2][11] = 5;
    tail().producedByKind[1][3] = 2;
    tail().powerHistoryIndex = 17;
    gGameSession.prepareMissionStart();
    // Goods 3, 5 and 22 each take one row, with the buying side first and 0 for a side that is not
    // allowed. Good 2 is left out although its pair is set, and the row after the last stays 0.
    EXPECT_EQ(tail().tradeListCount, 3);
    EXPECT_EQ(tail().tradeList[0][0], 3);
    EXPECT_EQ(tail().tradeList[0][1], 0);
    EXPECT_EQ(tail().tradeList[1][0], 0);
    EXPECT_EQ(tail().tradeList[1][1], 5);
    EXPECT_EQ(tail().tradeList[2][0], 22);
    EXPECT_EQ(tail().tradeList[2][1], 22);
    EXPECT_EQ(tail().tradeList[3][0], 0);
    // The reserve rings are filled with the present reserve and not with 0, so their curves begin
    // level. Different numbers for power and air would show the two being mixed up.
    for (int32_t i = 0; i < RESERVE_RING_SAMPLES; ++i) {
        EXPECT_EQ(tail().powerHistory[2][i], 1234);
        EXPECT_EQ(tail().airHistory[2][i], 4321);
    }
    EXPECT_EQ(tail().historyIndex, 0);
    EXPECT_EQ(tail().historyCount, 0);
    EXPECT_EQ(tail().producedHistoryIndex, 0);
    EXPECT_EQ(tail().producedTotals[3], 0u);
    EXPECT_EQ(tail().creditsHistory[2][11], 0);
    EXPECT_EQ(tail().producedByKind[1][3], 0u);
    EXPECT_EQ(tail().powerHistoryIndex, 0);
    EXPECT_EQ(tail().missionArmed, 1u);
}

TEST_F(Statistics, AnOlderSavedGameIsBroughtUpToDate) {
    struct Case {
        const char* what;
        int32_t version;
        int32_t wageBefore, wageAfter;
        bool reserves, fourHourly;
    };
    // The steps build on each other by age: 203 gets all of them, 204 the four-hourly reset and
    // the wages, 206 the wages alone. A wage rate is divided by 25 but never falls below 1: 200
    // gives 8, and 5 would give 0 and becomes 1. Version 0 and the present version keep their
    // rate.
    const Case cases[] = {
        {"version 206, wage rate 200", 206, 200, 8, false, false},
        {"version 206, wage rate 5", 206, 5, 1, false, false},
        {"version 204", 204, 50, 2, false, true},
        {"version 203", 203, 250, 10, true, true},
        {"this version", static_cast<int32_t>(SAVE_FORMAT_VERSION), 200, 200, false, false},
        {"no file at all", 0, 200, 200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGameSession.reset();
        PlayerRecord& p = player(3);
        p.wageRate = c.wageBefore;
        // Three different numbers tell the sources apart: the power handed out takes the 66 of the
        // demand, the history ring the 70 of the reserve, and the deficit of 5 is cleared.
        p.powerDemandTotal = 66;
        p.powerReserve = 70;
        p.powerDeficit = 5;
        tail().producedHistoryIndex = 9;
        tail().producedByKind[0][9] = 4;
        tail().powerHistoryIndex = 12;
        gGameSession.upgradeSavedData(c.version, static_cast<int32_t>(SAVE_FORMAT_VERSION));
        EXPECT_EQ(p.wageRate, c.wageAfter);
        // The prices are written in all the cases, even where no saved data is converted.
        EXPECT_EQ(p.goodsPrices[3].buy, 100) << "the program's prices, always";
        EXPECT_EQ(p.powerHandedOut, c.reserves ? 66 : 0);
        EXPECT_EQ(p.powerDeficit, c.reserves ? 0 : 5);
        EXPECT_EQ(tail().powerHistory[3][30], c.reserves ? 70 : 0);
        EXPECT_EQ(tail().powerHistoryIndex, c.reserves ? 0 : 12);
        EXPECT_EQ(tail().powerFlags[2], c.reserves ? 1u : 0u);
        EXPECT_EQ(tail().producedHistoryIndex, c.fourHourly ? 0 : 9);
        EXPECT_EQ(tail().producedByKind[0][9], c.fourHourly ? 0u : 4u);
    }
}

}  // namespace
