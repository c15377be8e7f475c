// The payday: every fourth hour each player a person plays pays its living
// roster, the grant set against the wages, the credits never below 0; the
// bridges of every paying player show the net on every machine.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "support/call_log.h"
#include "support/small_world.h"
#include "session_fixture.h"

namespace {

// Sets up paying players in small worlds, runs payWages() once and reads back credits, colonists'
// cash, ledger calls and bridge records. The expected figures put the wages at the wage rate times
// 5 for each living colonist; a player without enough credits shares out what it has. person() has
// to come after the reset and the new world, since it places peeps and fills the player's record.
constexpr int32_t COLONIST_KIND = 1;
constexpr int32_t BRIDGE_TYPE = 35;

class PaydayTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        world_ = std::make_unique<support::SmallWorld>(100);
    }
    // A player a person plays, `colonists` of them on its roster with 1,000
    // cash each, the wage counter one hour short of the payday.
    void person(int32_t player, int32_t credits, int32_t colonists, int32_t rate) {
        PlayerRecord& p = gGameSession.players[player];
        p.playerKind = PLAYER_KIND_PERSON;
        p.credits = credits;
        p.wageRate = rate;
        // One payWages() call takes a count of 3 to the fourth hour, which pays and starts the
        // count again at 0.
        p.hoursSincePayday = 3;
        for (int32_t i = 0; i < colonists; ++i) {
            // x steps with the colonist and y by two with the player, so places never coincide:
            // player 1's third stands at 242, 242 and player 2's first at 240, 244.
            const int32_t c = support::SmallWorld::placePeep(COLONIST_KIND, 240 + i, 240 + 2 * player, player);
            ASSERT_NE(c, 0);
            gPeepManager.peeps[c].cash = 1000;
            gGameSession.addToRoster(player, c);
        }
    }
    // Follows the roster entry straight to the peep array without comparing serials, so it suits
    // only slots still held by the colonist put there.
    static int32_t cashOf(int32_t player, int32_t rosterIndex) {
        return gPeepManager.peeps[gGameSession.players[player].roster[rosterIndex]].cash;
    }
    std::unique_ptr<support::SmallWorld> world_;
};

TEST_F(PaydayTest, WagesFromTheRecordsAlone) {
    struct Case {
        const char* what;
        int32_t credits, colonists, rate, grant;
        int32_t creditsAfter, share, paidFlag;
        const char* booking;  // the wages' ledger entry
    };
    // Ten colonists at rate 6 are owed 10 * 6 * 5 = 300. With 200 credits each gets 20 and the
    // paid flag stays 0; with 400 each gets the full 30 and 100 remain. The grant counts towards
    // the wages: 10 credits and a grant of 100, less wages of 10, leave 100.
    const Case cases[] = {
        {"short: all 200 go, 20 each", 200, 10, 6, 0, 0, 20, 0, "GameSession::recordMoneyFlow(1, 0, 1, 200)"},
        {"enough: 300 go, 100 stay", 400, 10, 6, 0, 100, 30, 1, "GameSession::recordMoneyFlow(1, 0, 1, 300)"},
        {"the grant pays part", 0, 10, 6, 50, 0, 5, 0, "GameSession::recordMoneyFlow(1, 0, 1, 50)"},
        {"a grant above the wages", 10, 2, 1, 100, 100, 5, 1, "GameSession::recordMoneyFlow(1, 0, 1, 10)"},
        {"no colonists: the grant only", 5, 0, 6, 40, 45, 0, 1, "GameSession::recordMoneyFlow(1, 0, 1, 0)"},
        {"a fortune stays at the top", INT_MAX - 5, 0, 6, 30000, INT_MAX, 0, 1,
         "GameSession::recordMoneyFlow(1, 0, 1, 0)"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh game, so neither cash nor credits carry over from the case
        // before.
        support::resetGame();
        world_ = std::make_unique<support::SmallWorld>(100);
        person(1, c.credits, c.colonists, c.rate);
        gMissionManager.periodicGrant = static_cast<int16_t>(c.grant);
        support::CallLog log;
        gGameSession.payWages();
        const PlayerRecord& p = gGameSession.players[1];
        EXPECT_EQ(p.credits, c.creditsAfter) << c.what;
        EXPECT_EQ(p.hoursSincePayday, 0) << c.what;
        EXPECT_EQ(gGameSession.tail.wagesPaid[1], c.paidFlag) << c.what;
        for (int32_t i = 0; i < c.colonists; ++i) EXPECT_EQ(cashOf(1, i), 1000 + c.share) << c.what << " " << i;
        EXPECT_TRUE(log.has(c.booking)) << c.what;
        // The grant is booked in full even where the credits stop at INT_MAX: 30000 is expected
        // though only 5 could be added.
        EXPECT_TRUE(log.has("GameSession::recordMoneyFlow(1, 4, 0, " + std::to_string(c.grant) + ")")) << c.what;
    }
}

TEST_F(PaydayTest, OnlyEveryFourthHourAndNeverForAComputerPlayer) {
    person(1, 1000, 2, 6);
    person(2, 1000, 2, 6);
    gGameSession.players[1].hoursSincePayday = 1;
    // Player 2 keeps the count of 3 that person() gave it, so only its kind can hold the payday
    // back.
    gGameSession.players[2].playerKind = PLAYER_KIND_ALIEN_HIVE;
    gGameSession.players[3].playerKind = PLAYER_KIND_COMPUTER;
    gGameSession.players[3].credits = 1000;
    gGameSession.players[3].hoursSincePayday = 3;
    gGameSession.payWages();
    EXPECT_EQ(gGameSession.players[1].hoursSincePayday, 2);
    EXPECT_EQ(gGameSession.players[1].credits, 1000);
    for (int32_t n : {2, 3}) {
        EXPECT_EQ(gGameSession.players[n].hoursSincePayday, 3) << n;
        EXPECT_EQ(gGameSession.players[n].credits, 1000) << n;
    }
}

TEST_F(PaydayTest, ARosterSlotAnotherPeepTookOverIsNeitherCountedNorPaid) {
    person(1, 1000, 3, 10);
    const int32_t gone = gGameSession.players[1].roster[1];
    // The colonist died and its slot went to a creature of nobody's.
    gPeepManager.peeps[gone].serial += 1000;
    gPeepManager.peeps[gone].owner = 0;
    gPeepManager.peeps[gone].cash = 1000;
    gGameSession.payWages();
    EXPECT_EQ(gGameSession.players[1].credits, 1000 - 10 * 2 * 5) << "two colonists paid";
    EXPECT_EQ(cashOf(1, 0), 1050);
    EXPECT_EQ(gPeepManager.peeps[gone].cash, 1000);
    // The slot after the lost one is still paid, so a stale entry does not end the walk through
    // the roster.
    EXPECT_EQ(cashOf(1, 2), 1050);
}

TEST_F(PaydayTest, EveryPayingPlayersBridgeShowsTheNetOnEveryMachine) {
    int32_t bridges[3] = {};
    // The same payday is run once as each player's machine; only localPlayer differs.
    for (int32_t local : {1, 2}) {
        support::resetGame();
        world_ = std::make_unique<support::SmallWorld>(100);
        world_->putStructure(10, BRIDGE_TYPE, 1, 225, 225).putStructure(11, BRIDGE_TYPE, 2, 255, 255);
        person(1, 1000, 2, 4);
        person(2, 15, 1, 4);
        gMultiplayerManager.localPlayer = local;
        gGameSession.payWages();
        EXPECT_EQ(gStructureManager.records[10].floatValue, -40) << "as player " << local;
        // Player 2 owes 1 * 4 * 5 = 20 but has 15, so its bridge shows what was really paid.
        EXPECT_EQ(gStructureManager.records[11].floatValue, -15) << "as player " << local;
        // Packs both bridges into one number, -40 * 100 - 15 = -4015, to compare the two runs at
        // the end.
        bridges[local] = gStructureManager.records[10].floatValue * 100 + gStructureManager.records[11].floatValue;
    }
    EXPECT_EQ(bridges[1], bridges[2]);
}

}  // namespace
