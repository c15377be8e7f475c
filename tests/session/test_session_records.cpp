// The session's records: money and goods, the roster and the kills, and
// the clearing calls, each touching exactly the records it names.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "session_fixture.h"

namespace {

// Calls the global game session and reads its player records and its tail back. A fixture builds a
// small world for every test, so structures and peeps can be placed by hand before a call. Money
// calls are judged by the balance they leave and, where they book, by the recordMoneyFlow line in
// a call log. The clearing tests work the other way round: they fill the records and the tail with
// a mark byte, make a call, and look at where the mark is gone.
constexpr int32_t PRICED_TYPE = 7;
constexpr int32_t WAREHOUSE_TYPE = 11;
constexpr int32_t TRADE_PORT_TYPE = 100;
constexpr int32_t TOGGLE_TYPE = 108;

class RecordsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        world_ = std::make_unique<support::SmallWorld>(100);
    }
    // Built in SetUp after the base set-up and destroyed with the fixture object, which GoogleTest
    // does after TearDown. Every test gets its own.
    std::unique_ptr<support::SmallWorld> world_;
};

TEST_F(RecordsTest, AffordingAndPayingForStructuresInCreditsAndGas) {
    StructureTypeDef def = support::testStructureType(2);
    def.price = 400;
    def.gasCost = 30;
    // Stays open to the end of the test, because the same type number is given a second, dearer
    // definition further down.
    support::ScopedStructureTypes types;
    types.add(PRICED_TYPE, def);
    // The money calls take an item id, not the type number. An id of 0 would mean the type has no
    // item, so the test stops there.
    const int32_t item = structureTypeToItemId(PRICED_TYPE);
    ASSERT_NE(item, 0);
    PlayerRecord& p = gGameSession.players[1];
    struct Case {
        const char* what;
        int32_t state, credits, gas, count, affordable;
    };
    // Two pieces cost 800 credits and 60 gas, and both must be covered: 799 credits or 40 gas
    // refuse the pair, exactly 800 and 60 allow it. The long drag costs 10,000,000 times 400, or
    // 4,000,000,000, which is past INT_MAX; wrapped to 32 bits it would turn negative and look
    // affordable. State 12 answers 1 even with nothing in hand.
    const Case cases[] = {
        {"two need 60 gas", 14, 1000, 40, 2, 0},
        {"one is fine", 14, 1000, 40, 1, 1},
        {"the credits short", 14, 799, 60, 2, 0},
        {"exactly enough", 14, 800, 60, 2, 1},
        {"a long drag does not wrap", 14, INT_MAX, INT_MAX, 10000000, 0},
        {"the map editor always can", 12, 0, 0, 100000, 1},
    };
    for (const Case& c : cases) {
        gGameMode.state = c.state;
        p.credits = c.credits;
        p.gas = c.gas;
        EXPECT_EQ(gGameSession.canAffordStructures(item, 1, 123, c.count), c.affordable) << c.what;
    }

    support::CallLog log;
    gGameMode.state = 12;
    p.credits = 1000;
    p.gas = 100;
    gGameSession.chargeBuildCost(1, item, 2);
    EXPECT_EQ(p.credits, 1000) << "the editor pays nothing";
    EXPECT_EQ(p.gas, 100);
    gGameMode.state = 14;
    gGameSession.chargeBuildCost(1, item, 2);
    EXPECT_EQ(p.credits, 200);
    EXPECT_EQ(p.gas, 40);
    // The amount booked is the whole order, 2 times 400, not the price of a piece. The third value
    // is 1 for money going out, as with spendCredits below, and 0 for addCredits.
    EXPECT_TRUE(log.has("GameSession::recordMoneyFlow(1, 2, 1, 800)"));
    // 30,000 credits a piece for 100,000 pieces: held at the range's end.
    def.price = 30000;
    types.add(PRICED_TYPE, def);
    EXPECT_EQ(gGameSession.canAffordStructures(item, 1, 0, 100000), 0);
    gGameSession.chargeBuildCost(1, item, 100000);
    // The order costs 3,000,000,000, which is held at 2,147,483,647 and taken from the 200 left,
    // giving -2,147,483,447. Charging does not ask whether the player can pay: the call before it
    // has just answered 0, so callers must ask first.
    EXPECT_EQ(p.credits, 200 - INT_MAX);
}

TEST_F(RecordsTest, CreditsHoldAtTheEndsOfTheirRangeAndTheBookedFormsBook) {
    PlayerRecord& p = gGameSession.players[2];
    // Just 5 below the top, so adding 100 in plain int arithmetic would overflow, which C++ leaves
    // undefined. The balance has to stop at the limit, and the same holds at the bottom end.
    p.credits = INT_MAX - 5;
    gGameSession.addCredits(2, 100);
    EXPECT_EQ(p.credits, INT_MAX) << "a mission's gift on a fortune";
    p.credits = INT_MIN + 5;
    gGameSession.spendCredits(2, 100);
    EXPECT_EQ(p.credits, INT_MIN);
    // Opened after the two-argument calls, so the count at the end covers the three booked calls
    // alone. One of them is refused and books nothing, which leaves two lines.
    support::CallLog log;
    p.credits = 50;
    gGameSession.addCredits(2, 25, 5);
    EXPECT_TRUE(log.has("GameSession::recordMoneyFlow(2, 5, 0, 25)"));
    // 50 and 25 make 75, so 80 is refused whole and 70 is accepted, leaving 5. The two-argument
    // form above went on down to INT_MIN; this form refuses rather than go into debt.
    EXPECT_EQ(gGameSession.spendCredits(2, 80, 6), 0) << "short: nothing spent";
    EXPECT_EQ(p.credits, 75);
    EXPECT_EQ(gGameSession.spendCredits(2, 70, 6), 1);
    EXPECT_EQ(p.credits, 5);
    EXPECT_TRUE(log.has("GameSession::recordMoneyFlow(2, 6, 1, 70)"));
    EXPECT_EQ(log.startingWith("GameSession::recordMoneyFlow").size(), 2u);
}

TEST_F(RecordsTest, BoughtGoodsGoIntoWarehousesAndAUnitWithoutRoomIsRefunded) {
    // Prices come first, since the refund further down is worked out from the player's own buy
    // price.
    gGameSession.initPlayerGoodsPrices();
    world_->putStructure(20, WAREHOUSE_TYPE, 1, 230, 230);
    StructureRecord& w = gStructureManager.records[20];
    // Room for two more units of kind 5: three slots full of others, one
    // holding 8 of them.
    ASSERT_EQ(w.addGoods(3, 10, 0), 1);
    // A slot is full at 10 units, and the last argument picks the slot, 0 to 3. With the other
    // three full, kind 5 has no second slot to spill into.
    ASSERT_EQ(w.addGoods(4, 10, 1), 1);
    ASSERT_EQ(w.addGoods(6, 10, 2), 1);
    ASSERT_EQ(w.addGoods(5, 8, 3), 1);
    PlayerRecord& p = gGameSession.players[1];
    p.credits = 0;
    support::CallLog log;
    gGameSession.deliverBoughtGoods(1, 5, 3);
    EXPECT_EQ(w.goods[5], 8) << "no trade port: no delivery";
    EXPECT_EQ(p.credits, 0);

    // The trade port opens delivery. Of the three units, two fill the slot from 8 to 10 and the
    // third finds no room.
    world_->putStructure(21, TRADE_PORT_TYPE, 1, 250, 250);
    gGameSession.deliverBoughtGoods(1, 5, 3);
    EXPECT_EQ(w.goods[5], 10);
    EXPECT_EQ(p.boughtGoodsDelivered, 1);
    EXPECT_EQ(p.credits, 250) << "one unit back at the buy price";
    // The refund is booked as a negative amount on the outgoing side, not as income, so it takes
    // back part of what was spent.
    EXPECT_TRUE(log.has("GameSession::recordMoneyFlow(1, 1, 1, -250)"));

    // The warehouse is still full, so an open delivery would have refunded both units and brought
    // the balance to 750. A balance still at 250 shows the call ended before it looked for room.
    p.boughtGoodsDelivered = 100;
    gGameSession.deliverBoughtGoods(1, 5, 2);
    EXPECT_EQ(p.credits, 250) << "the delivery word closed";
}

TEST_F(RecordsTest, TheRosterHoldsFortyAndLetsGoOfAPeepWhoseSlotWasReused) {
    std::vector<int32_t> peeps;
    for (int32_t i = 0; i < 41; ++i) {
        // Rows of 20 tiles give all 41 peeps a tile of their own: i = 40 lands on 230, 242.
        const int32_t c = support::SmallWorld::placePeep(1, 230 + i % 20, 240 + i / 20, 1);
        ASSERT_NE(c, 0);
        peeps.push_back(c);
        gGameSession.addToRoster(1, c);
    }
    // Roster slots count from 0 and fill in the order of adding, so the fortieth peep sits in slot
    // 39.
    EXPECT_EQ(gGameSession.findRosterSlot(peeps[39]), 39);
    EXPECT_EQ(gGameSession.findRosterSlot(peeps[40]), -1) << "the 41st is not added";
    gGameSession.refreshRosters();
    EXPECT_EQ(gGameSession.players[1].rosterCount, 40);

    // The fifth dies and its slot goes to a newcomer of player 2.
    PeepRecord& reused = gPeepManager.peeps[peeps[4]];
    // The roster still names this peep slot, and the slot is still occupied. Only the changed
    // serial and owner show that somebody else is in it.
    reused.serial += 7;
    reused.owner = 2;
    gGameMode.state = 14;
    gGameSession.worldTick();
    // Letting go leaves a hole and moves nobody up: slot 4 becomes 0 while the next peep keeps
    // slot 5, so roster slots found earlier stay valid.
    EXPECT_EQ(gGameSession.players[1].roster[4], 0);
    EXPECT_EQ(gGameSession.players[1].rosterSerials[4], 0u);
    EXPECT_EQ(gGameSession.players[1].rosterCount, 39);
    EXPECT_EQ(gGameSession.findRosterSlot(peeps[5]), 5);
}

TEST_F(RecordsTest, AKillRaisesTheKillsAndTheCurrentHoursSample) {
    // Picks the column of the history that the kills go into; the neighbouring column 16 is
    // checked to stay at 0.
    gGameSession.tail.historyIndex = 17;
    gGameSession.recordKill(3);
    gGameSession.recordKill(3);
    EXPECT_EQ(gGameSession.players[3].kills, 2);
    EXPECT_EQ(gGameSession.tail.killsHistory[3][17], 2);
    EXPECT_EQ(gGameSession.tail.killsHistory[3][16], 0);
    gGameSession.recordKill(7);  // no such player
    gGameSession.tail.historyIndex = 5000;
    gGameSession.recordKill(1);
    EXPECT_EQ(gGameSession.players[1].kills, 1) << "an index off the ring counts the kill alone";
}

// The records and the tail filled with a mark, a call, and what it changed.
class ClearingTest : public RecordsTest {
protected:
    // Not zero, so a cleared byte stands out from a skipped one. Four of them in a row read as
    // 0xA5A5A5A5.
    static constexpr uint8_t MARK = 0xA5;
    void SetUp() override {
        RecordsTest::SetUp();
        // Overwrites whatever the base set-up left in the records, so a test has to set any field
        // it relies on after this point.
        std::memset(gGameSession.players, MARK, sizeof gGameSession.players);
        std::memset(&gGameSession.tail, MARK, sizeof gGameSession.tail);
    }
    // Whether every byte of the record outside [from, to) still holds the mark.
    static bool untouchedOutside(const PlayerRecord& r, size_t from, size_t to) {
        const auto* b = reinterpret_cast<const uint8_t*>(&r);
        // An empty range such as 0, 0 leaves no byte out, so the whole record is checked.
        for (size_t i = 0; i < sizeof r; ++i)
            if ((i < from || i >= to) && b[i] != MARK) return false;
        return true;
    }
    static bool allBytes(const void* p, size_t n, uint8_t v) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i)
            if (b[i] != v) return false;
        return true;
    }
    static bool tailUntouched() { return allBytes(&gGameSession.tail, sizeof gGameSession.tail, MARK); }
};

TEST_F(ClearingTest, EachClearingCallTouchesTheRecordsItNames) {
    gGameSession.clearPlayerNotes();
    EXPECT_TRUE(untouchedOutside(gGameSession.players[0], 0, 0)) << "record 0 untouched";
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
        // The notes are the 100 bytes from 224 up to 324. The check depends on this layout, so a
        // field added ahead of them moves the range.
        EXPECT_TRUE(untouchedOutside(gGameSession.players[n], 224, 324)) << n;
        EXPECT_TRUE(allBytes(gGameSession.players[n].playerNotes, 100, 0)) << n;
    }
    EXPECT_TRUE(tailUntouched());

    gGameSession.clearPlayerFlag();
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) EXPECT_EQ(gGameSession.players[n].structureDisplayToggle, 0) << n;
    EXPECT_TRUE(untouchedOutside(gGameSession.players[0], 0, 0));
    EXPECT_TRUE(tailUntouched());

    gGameSession.clearPlayersAndTail();
    EXPECT_TRUE(untouchedOutside(gGameSession.players[0], 0, 0));
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n)
        EXPECT_TRUE(allBytes(&gGameSession.players[n], sizeof(PlayerRecord), 0)) << n;
    EXPECT_TRUE(allBytes(&gGameSession.tail, sizeof gGameSession.tail, 0));

    // The call before left zeros, and over zeros clearAll would pass without doing anything. The
    // fresh mark also shows that clearAll reaches record 0, which the other calls spare.
    std::memset(gGameSession.players, MARK, sizeof gGameSession.players);
    std::memset(&gGameSession.tail, MARK, sizeof gGameSession.tail);
    gGameSession.cycleStep = 77;
    gGameSession.clearAll();
    EXPECT_TRUE(allBytes(gGameSession.players, sizeof gGameSession.players, 0));
    EXPECT_TRUE(allBytes(&gGameSession.tail, sizeof gGameSession.tail, 0));
}

TEST_F(ClearingTest, ThePricesAndTheSlotMapAndANewMap) {
    gGameSession.initPlayerGoodsPrices();
    EXPECT_TRUE(untouchedOutside(gGameSession.players[0], 0, 0));
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
        const PlayerRecord& p = gGameSession.players[n];
        EXPECT_EQ(p.goodsPrices[8].buy, 2000) << n;
        EXPECT_EQ(p.goodsPrices[8].sell, 1000) << n;
        EXPECT_EQ(p.goodsPrices[0].buy, 0) << n;
        // Compared as unsigned 16-bit values: the buying level is at the top of that range and the
        // selling level 10 below it.
        EXPECT_EQ(static_cast<uint16_t>(p.buyBelowLevel[13]), 65535) << n;
        EXPECT_EQ(static_cast<uint16_t>(p.sellAboveLevel[13]), 65525) << n;
        EXPECT_EQ(static_cast<uint8_t>(p.buyBelowLevel[14]), MARK) << "kinds past 13 untouched";
    }

    struct Case {
        int32_t sessionMode, sessionOpen;
        uint32_t expected[6];
    };
    // Kind 0 keeps slots 0 and 1 and sets the rest to 9; kind 3 maps each slot to itself.
    const Case cases[] = {
        {0, 0, {0, 1, 9, 9, 9, 9}},
        {3, 0, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        gGameMode.gameKind = c.sessionMode;
        gGameSession.resetPlayerSlotMap();
        for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(gGameSession.tail.playerSlotMap[i], c.expected[i]) << i;
    }
    gGameMode.gameKind = 0;
    // A reset in kind 0 would write 9 here, so the 2 shows whether the map was left alone.
    gGameSession.tail.playerSlotMap[2] = 2;
    gGameSession.cycleStep = 120;
    gMultiplayerManager.sessionOpen = 1;
    gGameSession.resetForNewMap();
    EXPECT_EQ(gGameSession.tail.playerSlotMap[2], 2u) << "a session keeps its slots";
    EXPECT_EQ(gGameSession.cycleStep, 0);
    gMultiplayerManager.sessionOpen = 0;
    gGameSession.cycleStep = 120;
    // The two effects are independent. An open session keeps the slot map but not the step; this
    // call, with no session open, resets the map but keeps the step.
    gGameSession.resetForNewMap(true);
    EXPECT_EQ(gGameSession.tail.playerSlotMap[2], 9u);
    EXPECT_EQ(gGameSession.cycleStep, 120) << "a saved game keeps its step";
}

TEST_F(ClearingTest, ANewGamesStartValuesForPlayersOneToFour) {
    // Placed before the reset and for player 2 alone, so that player's toggle must come out as 1
    // and the others' as 0.
    world_->putStructure(30, TOGGLE_TYPE, 2, 240, 240);
    StructureManager& m = gStructureManager;
    // Zeroed first, so a sum of 3 later means that the reset set all three flags of that player to
    // 1.
    for (int32_t n = 0; n < PLAYER_RECORDS; ++n) m.powerDirty[n] = m.statsDirty[n] = m.networkDirty[n] = 0;
    gGameSession.resetPlayersForNewGame();
    EXPECT_TRUE(untouchedOutside(gGameSession.players[0], 0, 0)) << "record 0 untouched";
    EXPECT_EQ(m.powerDirty[0] + m.statsDirty[0] + m.networkDirty[0], 0u);
    const uint16_t priorities[9] = {0, 6, 7, 8, 4, 3, 1, 2, 5};
    for (int32_t n = 1; n < PLAYER_RECORDS; ++n) {
        const PlayerRecord& p = gGameSession.players[n];
        EXPECT_EQ(p.gameStartWordA, 2000) << n;
        EXPECT_EQ(p.gameStartWordD, 2) << n;
        EXPECT_EQ(p.gameStartWordB + p.gameStartWordC + p.standDown + p.powerDeficit + p.airEmptyCounter, 0) << n;
        EXPECT_EQ(p.boughtGoodsDelivered + p.peepPassCounter + p.hoursSincePayday + p.kills, 0) << n;
        EXPECT_EQ(p.damageEvents + p.colonistCounterHighest + p.colonistDeaths + p.structureScores[5], 0) << n;
        EXPECT_EQ(p.surveyProgress, 0) << n;
        EXPECT_EQ(p.surveyHourStamp, -1) << n;
        EXPECT_EQ(p.surveyDayStamp, -1) << n;
        EXPECT_EQ(p.developerCounter, 8) << n;
        EXPECT_TRUE(allBytes(p.warehouseStockTotals, sizeof p.warehouseStockTotals, 0)) << n;
        EXPECT_EQ(std::memcmp(p.powerPriority, priorities, sizeof priorities), 0) << n;
        EXPECT_EQ(p.structureDisplayToggle, n == 2 ? 1 : 0) << n;
        EXPECT_EQ(m.powerDirty[n] + m.statsDirty[n] + m.networkDirty[n], 3u) << n;
        EXPECT_EQ(gGameSession.tail.wagesPaid[n], 1) << n;
        EXPECT_EQ(gGameSession.tail.playerCountdowns[n], 0) << n;
        EXPECT_TRUE(allBytes(gGameSession.tail.goodsTraded[n], sizeof gGameSession.tail.goodsTraded[n], 0)) << n;
        // Words the start leaves alone.
        EXPECT_EQ(static_cast<uint32_t>(p.credits), 0xA5A5A5A5u) << n;
    }
    EXPECT_TRUE(allBytes(gGameSession.tail.goodsTraded[0], sizeof gGameSession.tail.goodsTraded[0], MARK));
    // Unlike the per-player values above, these flags are set throughout, index 0 included.
    for (uint32_t flag : gGameSession.tail.powerFlags) EXPECT_EQ(flag, 1u);
}

}  // namespace
