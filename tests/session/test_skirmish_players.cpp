// The computer players: the census of a new game, their turns and who acts
// when, the rebuilding of a razed base, the trade step and the hostility
// rules the rest of the game asks.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t BUILDABLE = 117;  // a type with a build item, given a test definition
constexpr int32_t HIVE = 89;  // a hive type no mission alone builds
constexpr int32_t PLAIN = 26;
constexpr int32_t WAREHOUSE = 11;

// The number indexes the array directly, with no offset, and the helper returns a reference, so a
// test's assignments change the live game record.
PlayerRecord& player(int32_t n) { return gGameSession.players[n]; }
StructureRecord& structure(int32_t slot) { return gStructureManager.records[slot]; }
bool live(int32_t slot) { return isLiveState(structure(slot).state); }

// Every test starts from a reset game with a started map, a running mission, funds for players 1
// to 4 and both player options switched on. A test then sets only what it departs from, such as a
// player's kind, its recorded entries or its countdowns.
class SkirmishPlayersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        support::resetGame();
        world.emplace(support::SmallWorld::StartedMap{});
        world->seeAll();
        // State 14 is what lets the computer players act. The tick test switches to 12 to show
        // that no turn is taken there.
        gGameMode.state = 14;
        gGameMode.gameRunning = 1;
        gGameMode.gameTick = 100;
        gGameMode.paused = 0;
        // The definition must be registered with a price before any rebuild runs. The 100000
        // credits given below cover it many times over, so a build fails for money only where a
        // test empties the purse.
        StructureTypeDef buildable = support::testStructureType(3);
        buildable.price = 500;
        types.add(BUILDABLE, buildable);
        for (int32_t n = 1; n <= 4; ++n) player(n).credits = 100000;
        *gGameSession.gameOption(GAME_OPTION_LATE_PLAYERS) = 1;
        *gGameSession.gameOption(GAME_OPTION_HIVE_PLAYER) = 1;
    }
    void TearDown() override {
        // The trade test ends with an event still counted, so the count is cleared here and its
        // goods condition can't hold back sales in a later test.
        gMissionManager.eventCount = 0;
        support::resetGame();
    }

    // A structure put down for the owner, with a build item.
    int32_t put(int32_t slot, int32_t type, int32_t owner, int32_t x, int32_t y, int32_t item) {
        world->putStructure(slot, type, owner, x, y);
        // The census copies this id into the owner's layout. With 0, as for slot 8 in the census
        // test, the structure is razed but leaves no entry.
        structure(slot).buildItemId = static_cast<uint16_t>(item);
        return slot;
    }
    static int32_t buildableItem() { return structureTypeToItemId(BUILDABLE); }
    // One entry of the player's layout.
    static void record(int32_t n, int32_t x, int32_t y, uint16_t state = PRODUCTION_RECORDED) {
        // Entries are appended in call order, and that order matters: the rebuild takes the first
        // one due, and the flagged build makes its first one the home. The countdown is not
        // written here.
        PlayerRecord& p = player(n);
        ProductionEntry& e = p.productionEntries[p.productionEntryCount++];
        e.item = static_cast<int16_t>(buildableItem());
        e.x = static_cast<uint16_t>(x);
        e.y = static_cast<uint16_t>(y);
        e.state = state;
    }
    // The player's turn: the tick of the quarter hour its number names.
    static void turn(int32_t n) {
        // The quarter-hour tick picks the player: update() at tick 3 gives player 3 its turn and
        // nobody else. The tick scope opens before update() and closes when the helper returns, so
        // a test edits records between turns outside any tick.
        gGameSession.tail.ticksInQuarter = static_cast<uint32_t>(n);
        gGameSession.tail.ticksInHour = 100;
        const WorldTickScope inTick;
        gSkirmishPlayers.update();
    }
    static int32_t standingAt(int32_t x, int32_t y) {
        // Only the exact tile given is looked up. Slot 0 means an empty tile, so 0 can also serve
        // as the answer for a structure that is no longer live or is of another type.
        const int32_t slot = gMapGrid.structureIndex[MapView::tileToSlot(x, y)];
        return slot != 0 && live(slot) && structure(slot).type() == BUILDABLE ? slot : 0;
    }

    // Held as an optional so that the world is built inside SetUp, after the reset. A plain member
    // would be constructed before SetUp runs.
    std::optional<support::SmallWorld> world;
    // Declared after the world and therefore destroyed before it, when the fixture itself goes,
    // which is after TearDown has run.
    support::ScopedStructureTypes types;
};

TEST_F(SkirmishPlayersTest, TheCensusRecordsThePlacedBasesAndRazesThem) {
    // The flag on the type is what turns an entry into a mission-only one. Slot 7 has this type,
    // and its item 402 is the one expected with that state.
    StructureTypeDef missionOnly = support::testStructureType(2);
    missionOnly.tag1045Flag = 1;
    types.add(support::TEST_TYPE_A, missionOnly);
    // Player 3's first structure in slot order is a hive type: it is the
    // hive player, though most of what it owns is not.
    put(5, HIVE, 3, 200, 200, 400);
    put(6, PLAIN, 3, 220, 200, 401);
    put(7, support::TEST_TYPE_A, 3, 240, 200, 402);
    put(8, PLAIN, 3, 260, 200, 0);
    put(9, PLAIN, 4, 200, 240, 403);
    put(10, PLAIN, 1, 200, 280, 480);  // player 1's placed item stays
    put(11, PLAIN, 0, 220, 280, 481);  // anyone else's goes
    put(12, PLAIN, 2, 240, 280, 482);
    put(13, PLAIN, 1, 260, 280, 404);  // player 1's base is not a computer's
    // The home is filled in beforehand so that the 0 expected after the census shows it was
    // cleared, not merely never set.
    player(3).homeStructure = 5;
    player(3).homeStructureSerial = structure(5).serial;

    gSkirmishPlayers.censusStructures();

    EXPECT_EQ(player(3).playerKind, PLAYER_KIND_ALIEN_HIVE);
    EXPECT_EQ(player(4).playerKind, PLAYER_KIND_COMPUTER);
    EXPECT_EQ(player(2).playerKind, PLAYER_KIND_COMPUTER) << "its one structure decides";
    EXPECT_EQ(player(1).playerKind, PLAYER_KIND_PERSON);
    EXPECT_EQ(player(3).homeStructure, 0);
    struct Entry {
        int32_t item, x, y;
        uint16_t state;
    };
    const Entry expected[] = {{400, 200, 200, 0}, {401, 220, 200, 0}, {402, 240, 200, PRODUCTION_MISSION_ONLY}};
    // Player 3 owned four structures but gets three entries, because slot 8 has no build item. The
    // assertion stops the test before the loop reads entries that were not written.
    ASSERT_EQ(player(3).productionEntryCount, 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ProductionEntry& e = player(3).productionEntries[i];
        EXPECT_EQ(e.item, expected[i].item);
        EXPECT_EQ(e.x, expected[i].x);
        EXPECT_EQ(e.y, expected[i].y);
        EXPECT_EQ(e.state, expected[i].state);
    }
    EXPECT_EQ(player(4).productionEntryCount, 1);
    EXPECT_EQ(player(2).productionEntryCount, 1);
    EXPECT_EQ(player(1).productionEntryCount, 0);
    // Razing doesn't depend on being recorded: slot 8 without an item and slot 11 of owner 0 go as
    // well. Only player 1's two structures remain.
    for (int32_t slot : {5, 6, 7, 8, 9, 11, 12}) EXPECT_FALSE(live(slot)) << slot;
    for (int32_t slot : {10, 13}) EXPECT_TRUE(live(slot)) << slot;
}

TEST_F(SkirmishPlayersTest, TheCensusStopsAtFiveHundredEntriesAndLeavesTheNextFieldsAlone) {
    // The records are filled directly, without placing anything on the map. That gives 600
    // candidates in slots 100 to 699, a hundred more than the layout holds.
    for (int32_t i = 0; i < 600; ++i) {
        StructureRecord& s = structure(100 + i);
        s.state = STRUCTURE_ACTIVE;
        s.owner = 2;
        s.type() = PLAIN;
        s.serial = static_cast<uint32_t>(1000 + i);
        s.buildItemId = 400;
        s.tileX = static_cast<int16_t>(i % 300);
        s.tileY = static_cast<int16_t>(i / 300);
    }
    // Recognisable values in fields a write past the last entry could reach. They must come
    // through the census unchanged.
    player(2).rebuildAllowance = 1234;
    player(2).rebuildTurnCounter = 77;

    gSkirmishPlayers.censusStructures();

    EXPECT_EQ(player(2).productionEntryCount, PRODUCTION_ENTRY_SLOTS);
    // The last entry comes from i = 499, so x is 499 % 300 = 199. The first 500 structures in slot
    // order are kept and the last hundred are dropped.
    EXPECT_EQ(player(2).productionEntries[PRODUCTION_ENTRY_SLOTS - 1].x, 499 % 300);
    EXPECT_EQ(player(2).rebuildAllowance, 1234);
    EXPECT_EQ(player(2).rebuildTurnCounter, 77);
    EXPECT_EQ(player(3).productionEntryCount, 0);
}

TEST_F(SkirmishPlayersTest, HostilityAndAttacks) {
    player(2).playerKind = PLAYER_KIND_ALIEN_HIVE;
    player(3).playerKind = PLAYER_KIND_ALIEN_HIVE;
    player(4).playerKind = PLAYER_KIND_COMPUTER;
    struct Case {
        int32_t a, b, force, hostile;
    };
    // Two hives are at peace with each other, but a hive and a settlement are not. Force overrides
    // everything, even a player measured against itself, as in the last row.
    const Case cases[] = {{1, 1, 0, 0}, {2, 2, 0, 0}, {2, 3, 0, 0}, {3, 2, 0, 0}, {2, 4, 0, 1},
                          {1, 4, 0, 1}, {1, 2, 0, 1}, {2, 3, 1, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.force);
        EXPECT_EQ(gSkirmishPlayers.areHostileOrForced(c.a, c.b, c.force), c.hostile);
    }
    struct Attack {
        int32_t victim, attacker, counted;
    };
    // An attack counts only when another player strikes: 3 against itself, or attackers 0 and -2,
    // add nothing. Victims 0, 5 and -1 lie outside the players and must be ignored without
    // touching player 3's count.
    const Attack attacks[] = {{3, 1, 1}, {3, 3, 0}, {3, 0, 0}, {3, -2, 0}, {0, 1, 0}, {5, 1, 0}, {-1, 1, 0}};
    for (const Attack& a : attacks) {
        SCOPED_TRACE(testing::Message() << a.victim << " by " << a.attacker);
        // Reset for each row so that the rows don't add up: the first row expects 5, the second 4
        // again.
        player(3).attacksSuffered = 4;
        gSkirmishPlayers.noteAttack(a.victim, a.attacker);
        EXPECT_EQ(player(3).attacksSuffered, a.victim == 3 ? 4 + a.counted : 4);
    }
    player(3).warLevel = 1;
    // Called twice from level 1: the first call brings it to 0 and the second must leave it there
    // instead of going negative.
    gSkirmishPlayers.coolDownWar(3);
    gSkirmishPlayers.coolDownWar(3);
    EXPECT_EQ(player(3).warLevel, 0);
}

TEST_F(SkirmishPlayersTest, EachPlayerActsOnlyAtItsOwnTickAndTheOptionsHoldThem) {
    for (int32_t n = 1; n <= 4; ++n) player(n).playerKind = PLAYER_KIND_COMPUTER;
    // The rebuild counter rises by one for each turn a player really takes, so it serves as the
    // measure of who acted.
    auto turnsTaken = [](int32_t n) { return player(n).rebuildTurnCounter; };
    // Of the ticks 0 to 49 only 1 to 4 belong to a player, so each counter ends at exactly 1.
    for (int32_t tick = 0; tick < 50; ++tick) turn(tick);
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(turnsTaken(n), 1) << n;

    struct Case {
        uint32_t late, hive, standDown4;
        int32_t acting[4];  // players 1-4: 1 when it took a turn
    };
    // Without the late option players 3 and 4 are held, without the hive option player 2 is, and
    // stand-down holds its own player alone. All four are of the computer kind here, so the hive
    // option goes by player number and not by kind.
    const Case cases[] = {{0, 1, 0, {1, 1, 0, 0}}, {1, 0, 0, {1, 0, 1, 1}}, {1, 1, 1, {1, 1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.late << c.hive << c.standDown4);
        *gGameSession.gameOption(GAME_OPTION_LATE_PLAYERS) = c.late;
        *gGameSession.gameOption(GAME_OPTION_HIVE_PLAYER) = c.hive;
        player(4).standDown = static_cast<int32_t>(c.standDown4);
        for (int32_t n = 1; n <= 4; ++n) {
            // The counters keep growing from row to row, so the difference across a single turn is
            // compared.
            const int32_t before = turnsTaken(n);
            turn(n);
            EXPECT_EQ(turnsTaken(n) - before, c.acting[n - 1]) << n;
        }
    }
    // Held back, they are still enemies.
    EXPECT_EQ(gSkirmishPlayers.areHostile(1, 3), 1);
    // Outside the running mission nobody acts.
    gGameMode.state = 12;
    const int32_t before = turnsTaken(1);
    turn(1);
    EXPECT_EQ(turnsTaken(1), before);
}

TEST_F(SkirmishPlayersTest, TheAllowanceGrowsEverySecondTurnOfTheHiveAndEverySixthOfTheSettlement) {
    // A hive player whose home is gone is finished at its next turn, so player 2 needs a live
    // home, named by both slot and serial, to go on earning.
    world->putStructure(20, HIVE, 2, 300, 300);
    player(2).playerKind = PLAYER_KIND_ALIEN_HIVE;
    player(2).homeStructure = 20;
    player(2).homeStructureSerial = structure(20).serial;
    player(3).playerKind = PLAYER_KIND_COMPUTER;
    // After turn t the hive has (t + 1) / 2 and the settlement (t + 1) / 6, rounded down: at t = 5
    // that is 3 and 1. Neither player has layout entries, so no rebuild disturbs the sums.
    const int32_t hive[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    const int32_t settlement[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2};
    for (int32_t t = 0; t < 12; ++t) {
        turn(2);
        turn(3);
        EXPECT_EQ(player(2).rebuildAllowance, hive[t]) << t;
        EXPECT_EQ(player(3).rebuildAllowance, settlement[t]) << t;
    }
}

TEST_F(SkirmishPlayersTest, ARazedEntryComesBackAfterItsCountdownOnePerTurn) {
    PlayerRecord& p = player(3);
    p.playerKind = PLAYER_KIND_COMPUTER;
    // Given at the start because a settlement earns its first allowance only on its sixth turn,
    // and this test expects a build on the first.
    p.rebuildAllowance = 3;
    p.tradeCountdown = 10000;  // no trading in this test
    record(3, 200, 200);
    record(3, 220, 200);
    record(3, 240, 200, PRODUCTION_MISSION_ONLY);

    turn(3);
    const int32_t first = standingAt(200, 200);
    ASSERT_NE(first, 0);
    EXPECT_EQ(structure(first).owner, 3);
    EXPECT_EQ(standingAt(220, 200), 0) << "one build a turn";
    EXPECT_EQ(p.productionEntries[0].state, PRODUCTION_BUILT);
    EXPECT_EQ(p.productionEntries[0].countdown, 10);
    turn(3);
    EXPECT_NE(standingAt(220, 200), 0);
    turn(3);
    EXPECT_EQ(standingAt(240, 200), 0) << "a mission's entry is never rebuilt";

    gStructureManager.removeStructure(first);
    ASSERT_EQ(standingAt(200, 200), 0);
    // The countdown of 10 is still whole after two turns with the structure standing. Ten turns
    // pass with the tile empty and the eleventh rebuilds.
    for (int32_t t = 0; t < 10; ++t) {
        turn(3);
        EXPECT_EQ(standingAt(200, 200), 0) << t;
    }
    turn(3);
    EXPECT_NE(standingAt(200, 200), 0);

    // A build that fails waits twenty turns.
    p.credits = 0;
    gStructureManager.removeStructure(standingAt(220, 200));
    // Entry 1 was built and would otherwise have to wait out its countdown. The override has it
    // tried this very turn, and with no credits the attempt fails.
    p.rebuildOverride = 1;  // no waiting on the built entry's countdown
    turn(3);
    EXPECT_EQ(p.productionEntries[1].state, PRODUCTION_FAILED);
    EXPECT_EQ(p.productionEntries[1].countdown, 20);
    p.credits = 100000;
    // The credits are back, yet the failed entry still waits its full twenty turns and is built on
    // the twenty-first. The test doesn't clear the override, and it doesn't shorten this wait.
    for (int32_t t = 0; t < 20; ++t) turn(3);
    EXPECT_EQ(standingAt(220, 200), 0);
    turn(3);
    EXPECT_NE(standingAt(220, 200), 0);
}

TEST_F(SkirmishPlayersTest, MoreThanTwoThousandNineHundredAndEightyStructuresStopEveryRebuild) {
    for (int32_t n : {3, 4}) {
        player(n).playerKind = PLAYER_KIND_COMPUTER;
        player(n).rebuildAllowance = 1;
        player(n).tradeCountdown = 10000;
        // Player 3's entry lands at y = 260 and player 4's at y = 280, the tiles checked below.
        record(n, 200, 200 + 20 * n);
    }
    // The count is set by hand, without that many structures existing. 2981 blocks the rebuild and
    // 2980 still allows it.
    gStructureManager.liveCount = 2981;
    turn(3);
    turn(4);
    EXPECT_EQ(standingAt(200, 260), 0);
    EXPECT_EQ(standingAt(200, 280), 0);
    // A blocked entry is not marked as failed, so it has no twenty-turn wait and is built on the
    // first turn after the count drops.
    EXPECT_EQ(player(3).productionEntries[0].state, PRODUCTION_RECORDED);
    gStructureManager.liveCount = 2980;
    turn(3);
    EXPECT_NE(standingAt(200, 260), 0);
}

TEST_F(SkirmishPlayersTest, AHiveLostEndsThePlayerForGood) {
    PlayerRecord& p = player(2);
    p.playerKind = PLAYER_KIND_ALIEN_HIVE;
    world->putStructure(20, HIVE, 2, 300, 300);
    world->putStructure(21, PLAIN, 2, 330, 300);
    p.homeStructure = 20;
    p.homeStructureSerial = structure(20).serial;
    turn(2);
    EXPECT_TRUE(live(21));
    EXPECT_EQ(p.rebuildTurnCounter, 1);
    gStructureManager.demolish(20, 1);
    // The turn finds the home gone, dooms what the player still owns and stops before the turn
    // counter is raised, which is why the counter stays at 1.
    turn(2);
    EXPECT_EQ(structure(21).state, STRUCTURE_DOOMED);
    EXPECT_EQ(p.rebuildTurnCounter, 1) << "nothing else happens that turn";
}

// Over trade turns: what the settlement buys or sells with its stock.
TEST_F(SkirmishPlayersTest, TheTradeStepBuysWhatItLacksAndSellsInItsOrder) {
    PlayerRecord& p = player(3);
    p.playerKind = PLAYER_KIND_COMPUTER;
    // At 50 a unit, ten units of food cost 500, which is why 500 credits buy and 499 do not.
    p.goodsPrices[3].buy = 50;
    p.goodsPrices[7].buy = 80;
    world->putStructure(30, WAREHOUSE, 3, 300, 300);
    auto stock = [](int32_t kind, int32_t n) { structure(30).goods[kind] = static_cast<uint16_t>(n); };
    // Setting the countdown to 0 makes the next turn a trade turn at once. The step then reloads
    // it to 20, so the test skips the waiting turns in between.
    auto tradeTurn = [&] {
        p.tradeCountdown = 0;
        turn(3);
        EXPECT_EQ(p.tradeCountdown, 20);
    };
    support::CallLog log;
    // The arguments read: 1 to buy or 0 to sell, the player, the kind of goods and the amount.
    const std::string buyFood = "tradeGoodsForPlayer(1, 3, 3, 10)";

    // No food for eleven trade turns: the eleventh buys ten when the
    // credits pay ten at the buy price.
    struct Case {
        int32_t credits;
        bool buys;
    };
    for (const Case c : {Case{500, true}, Case{499, false}}) {
        SCOPED_TRACE(c.credits);
        log.clear();
        // Restarts the count of foodless trade turns, so the second case also needs ten quiet
        // turns before its eleventh.
        p.tradeTurnsWithoutFood = 0;
        p.credits = c.credits;
        for (int32_t t = 0; t < 10; ++t) tradeTurn();
        EXPECT_TRUE(log.startingWith("tradeGoodsForPlayer").empty());
        tradeTurn();
        EXPECT_EQ(log.count(buyFood), c.buys ? 1 : 0);
        EXPECT_EQ(log.startingWith("tradeGoodsForPlayer").size(), c.buys ? 1u : 0u);
    }
    // The turns between two trade steps do nothing.
    log.clear();
    p.tradeCountdown = 5;
    turn(3);
    EXPECT_EQ(p.tradeCountdown, 4);
    EXPECT_TRUE(log.startingWith("tradeGoodsForPlayer").empty());

    // Under threat without kind 7 it buys kind 7 first.
    p.credits = 100000;
    p.threat = 1;
    log.clear();
    tradeTurn();
    EXPECT_TRUE(log.has("tradeGoodsForPlayer(1, 3, 7, 10)"));
    p.threat = 0;

    // The sale order: food needs 20, kind 7 more than 10, the rest 10; a
    // kind the mission's open goods conditions keep is held back.
    stock(3, 19);
    stock(4, 10);
    stock(7, 11);
    struct Sale {
        int32_t keepFour;  // -1 no condition
        const char* sold;
    };
    // Food at 19 is one short, so kinds 4 and 7 qualify and 4 comes first. A condition asking for
    // 11 of kind 4 is not met by the 10 in stock, so 4 is kept and 7 is sold. One asking for 10 is
    // met, and 4 is sold again.
    const Sale sales[] = {{-1, "tradeGoodsForPlayer(0, 3, 4, 10)"},
                          {11, "tradeGoodsForPlayer(0, 3, 7, 10)"},
                          {10, "tradeGoodsForPlayer(0, 3, 4, 10)"}};
    for (const Sale& s : sales) {
        SCOPED_TRACE(s.keepFour);
        MissionManager& m = gMissionManager;
        std::memset(&m.events[0], 0, sizeof m.events[0]);
        // With a count of 0 the event is not looked at, so the -1 written into its condition below
        // has no effect.
        m.eventCount = s.keepFour >= 0 ? 1 : 0;
        m.events[0].conditions[0].type = CONDITION_RIVAL_STOCK_1;
        m.events[0].conditions[0].first = 4;
        m.events[0].conditions[0].second = s.keepFour;
        log.clear();
        tradeTurn();
        const auto trades = log.startingWith("tradeGoodsForPlayer");
        // One sale per trade turn, even when two kinds have enough stock.
        ASSERT_EQ(trades.size(), 1u);
        EXPECT_EQ(trades[0], s.sold);
    }
    EXPECT_EQ(p.warehouseStockTotals[4], 10) << "the recount read the warehouse";
}

TEST_F(SkirmishPlayersTest, TheListTakesAHundredOfTheCountedTypesAndThePickSkipsOthers) {
    player(3).playerKind = PLAYER_KIND_COMPUTER;
    world->putStructure(40, PLAIN, 3, 300, 300);
    world->putStructure(41, 10, 3, 330, 300);  // a type the list leaves out
    gSkirmishPlayers.clearStructureList(3);
    gSkirmishPlayers.registerStructure(41);
    EXPECT_EQ(player(3).registeredStructureCount, 0);
    // The same structure is registered over and over: duplicates are not filtered, and calls
    // beyond the last slot are dropped.
    for (int32_t i = 0; i < 120; ++i) gSkirmishPlayers.registerStructure(40);
    EXPECT_EQ(player(3).registeredStructureCount, REGISTERED_STRUCTURE_SLOTS);
    gSkirmishPlayers.clearStructureList(3);
    EXPECT_EQ(player(3).registeredStructureCount, 0);

    // A kind with no row, as a damaged record might hold, picks nothing.
    gSkirmishPlayers.registerStructure(40);
    player(3).playerKind = 7;
    EXPECT_EQ(gSkirmishPlayers.pickListedStructure(3, 1, 0, 0), 0);
    player(3).playerKind = PLAYER_KIND_ALIEN_HIVE;
    EXPECT_EQ(gSkirmishPlayers.pickListedStructure(3, 1, 0, 0), 0) << "a hive goes for hive types only";
}

TEST_F(SkirmishPlayersTest, TheFlaggedEntriesAreBuiltAtOnceAndTheFirstBecomesTheHome) {
    PlayerRecord& p = player(2);
    record(2, 200, 200, PRODUCTION_MISSION_ONLY);
    record(2, 220, 200);
    record(2, 240, 200, PRODUCTION_MISSION_ONLY);
    {
        // This build is called directly and not through turn(), so the test opens the tick scope
        // itself.
        const WorldTickScope inTick;
        gSkirmishPlayers.buildAllFlaggedEntries(2);
    }
    const int32_t home = standingAt(200, 200);
    ASSERT_NE(home, 0);
    EXPECT_NE(standingAt(240, 200), 0);
    EXPECT_EQ(standingAt(220, 200), 0);
    // The home is the first flagged entry in layout order, at x = 200, and the later one at x =
    // 240 doesn't replace it. The unflagged entry between them is left unbuilt.
    EXPECT_EQ(p.homeStructure, home);
    EXPECT_EQ(p.homeStructureSerial, structure(home).serial);
}

}  // namespace
