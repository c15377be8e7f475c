// Goods trading for a player: purchases delivered through the import bay,
// gifts without payment, and sales of a warehouse slot with its pallet,
// with every hostile argument refused whoever calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "structures/goods.h"
#include "session/player_actions.h"
#include "structures/structure_manager.h"
#include "support/call_log.h"
#include "support/small_world.h"
#include "session_fixture.h"

namespace {

constexpr int32_t WAREHOUSE_TYPE = 11;
constexpr int32_t IMPORT_BAY_TYPE = 100;
// Record numbers, not types: warehouse() indexes gStructureManager.records with the first, and the
// bay needs a different number so that placing it leaves the warehouse in place.
constexpr int32_t WAREHOUSE = 20;
constexpr int32_t BAY = 21;
constexpr int32_t FOOD = 3;   // 100 to buy, 50 to sell, 5 a load
constexpr int32_t METAL = 4;  // 60, 30, 10 a load
constexpr int32_t PALLET_TYPE = 28;

// Each test starts from a small world with one warehouse of player 1, default prices and 10,000
// credits for each player. The import bay and the parked pallet are left out because purchases and
// gifts depend on the first and sales on the second; a test adds what it needs, calls
// tradeGoodsForPlayer once per case and reads the result from the global records.
class TradingTest : public SessionTest {
protected:
    // Two tests call this again for each table row. The rows depend on it: a gift without a bay
    // follows rows that placed one, and two food sales in a row each expect a traded total of 5,
    // not 10.
    void SetUp() override {
        SessionTest::SetUp();
        world_ = std::make_unique<support::SmallWorld>(100);
        gGameSession.initPlayerGoodsPrices();
        world_->putStructure(WAREHOUSE, WAREHOUSE_TYPE, 1, 230, 230);
        for (PlayerRecord& p : gGameSession.players) p.credits = 10000;
    }
    StructureRecord& warehouse() { return gStructureManager.records[WAREHOUSE]; }
    void addBay() { world_->putStructure(BAY, IMPORT_BAY_TYPE, 1, 250, 250); }
    // A pallet parked on warehouse slot k with n units of the kind.
    FlyRecord& parkPallet(int32_t k, int32_t kind, int32_t n) {
        // The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_EQ(warehouse().addGoods(kind, n, k), 1);
        const int32_t fly = gFlyPool.createFly(1, 1848, 1848, 12, 1848, 1848, 12, PALLET_TYPE, 0);
        EXPECT_NE(fly, 0);
        FlyRecord& f = gFlyPool.records[fly];
        f.subState() = 0;
        // The slot refers to its pallet by pool number and serial together. Both must be set,
        // since a sale is refused when the serial differs from the pallet's or the number is 0.
        warehouse().crateFly[k] = static_cast<int16_t>(fly);
        warehouse().crateFlySerial[k] = f.serial;
        return f;
    }
    std::unique_ptr<support::SmallWorld> world_;
};

TEST_F(TradingTest, PurchasesAndGiftsAreDeliveredOnlyWithAnImportBay) {
    struct Case {
        const char* what;
        bool bay;
        int32_t mode, quantity, credits;
        int32_t delivered, creditsAfter;
        const char* booked;  // the ledger call, or nullptr for none
    };
    // Five units of food at 100 cost 500, so 10,000 credits become 9,500 and 500 become 0. With
    // 499 nothing is delivered: a purchase is not cut down to what the player can afford.
    const Case cases[] = {
        {"buy without a bay takes nothing", false, 1, 5, 10000, 0, 10000, nullptr},
        {"buy with a bay delivers and pays", true, 1, 5, 10000, 5, 9500, "GameSession::recordMoneyFlow(1, 1, 1, 500)"},
        {"buy short of credits", true, 1, 5, 499, 0, 499, nullptr},
        {"buy with exactly enough", true, 1, 5, 500, 5, 0, "GameSession::recordMoneyFlow(1, 1, 1, 500)"},
        {"a gift without payment", true, 3, 5, 0, 5, 0, nullptr},
        {"a gift without a bay", false, 3, 5, 0, 0, 0, nullptr},
        {"quantity 0", true, 1, 0, 10000, 0, 10000, nullptr},
        {"a negative quantity", true, 3, -4, 10000, 0, 10000, nullptr},
        {"a sale mode past 3", true, 7, 5, 10000, 0, 10000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.bay) addBay();
        // Must follow SetUp, which gives each player 10,000 credits.
        gGameSession.players[1].credits = c.credits;
        support::CallLog log;
        tradeGoodsForPlayer(c.mode, 1, FOOD, c.quantity);
        // No frame runs after the trade, so the goods have to be in the warehouse when the call
        // returns.
        EXPECT_EQ(warehouse().goods[FOOD], c.delivered);
        EXPECT_EQ(gGameSession.players[1].credits, c.creditsAfter);
        const auto flows = log.startingWith("GameSession::recordMoneyFlow");
        if (c.booked == nullptr) {
            EXPECT_TRUE(flows.empty());
        } else {
            // Comparing the whole list also catches a purchase booked twice.
            EXPECT_EQ(flows, std::vector<std::string>{c.booked});
        }
    }
}

TEST_F(TradingTest, ASaleTakesAtMostOneLoadFromTheSlotAndSendsThePalletAway) {
    struct Case {
        const char* what;
        int32_t kind, held;
        int32_t sold, left;
    };
    // The units sold are the smaller of the slot's count and one load: 8 food with a load of 5
    // sells 5 and leaves 3, while 7 metal with a load of 10 sells all 7.
    const Case cases[] = {
        {"more than a load: one load goes, the rest stays", FOOD, 8, 5, 3},
        {"exactly a load", FOOD, 5, 5, 0},
        {"fewer than a load: all go", METAL, 7, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        FlyRecord& pallet = parkPallet(2, c.kind, c.held);
        const int32_t price = goodsKindRow(c.kind).sellPrice;
        support::CallLog log;
        // The quantity is 0 and goods are still sold, so for a sale the amount comes from the slot
        // and not from this argument.
        tradeGoodsForPlayer(0, 1, c.kind, 0);
        EXPECT_EQ(pallet.subState(), 2) << "sent towards the conveyor";
        EXPECT_EQ(warehouse().slotCount[2], c.left);
        EXPECT_EQ(warehouse().goods[c.kind], c.left);
        // The slot loses its pallet even when units remain, as with the 3 food left in the first
        // row.
        EXPECT_EQ(warehouse().crateFly[2], 0) << "the slot lets the pallet go";
        EXPECT_EQ(warehouse().crateFlySerial[2], 0u);
        EXPECT_EQ(gGameSession.players[1].credits, 10000 + price * c.sold);
        EXPECT_EQ(gGameSession.tail.goodsTraded[1][c.kind], c.sold);
        // The third argument is 0 for a sale and 1 for a purchase. Seven metal at 30 book 210.
        EXPECT_TRUE(log.has("GameSession::recordMoneyFlow(1, 1, 0, " + std::to_string(price * c.sold) + ")"));
    }
}

TEST_F(TradingTest, ASaleWithoutAParkedPalletChangesNothing) {
    FlyRecord& pallet = parkPallet(1, FOOD, 5);
    struct Case {
        const char* what;
        void (*spoil)(StructureRecord& w, FlyRecord& f);
    };
    const Case cases[] = {
        {"the pallet's serial moved on", [](StructureRecord& w, FlyRecord&) { w.crateFlySerial[1] += 1; }},
        {"no pallet reference", [](StructureRecord& w, FlyRecord&) { w.crateFly[1] = 0; }},
        {"a reference past the pool", [](StructureRecord& w, FlyRecord&) { w.crateFly[1] = -3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one pallet without a new SetUp, so the reference is saved before it is
        // spoiled and put back at the end of the row.
        const int16_t fly = warehouse().crateFly[1];
        const uint32_t serial = warehouse().crateFlySerial[1];
        c.spoil(warehouse(), pallet);
        tradeGoodsForPlayer(0, 1, FOOD, 0);
        EXPECT_EQ(pallet.subState(), 0);
        EXPECT_EQ(warehouse().slotCount[1], 5);
        EXPECT_EQ(gGameSession.players[1].credits, 10000);
        EXPECT_EQ(gGameSession.tail.goodsTraded[1][FOOD], 0);
        warehouse().crateFly[1] = fly;
        warehouse().crateFlySerial[1] = serial;
    }
    // The food pallet's reference is valid again here, so the sale fails only because no slot
    // holds metal.
    tradeGoodsForPlayer(0, 1, METAL, 0);
    EXPECT_EQ(gGameSession.players[1].credits, 10000) << "no slot of the kind";
}

TEST_F(TradingTest, HostileArgumentsAndStoredPricesAreRefused) {
    // With a bay and a parked pallet both purchases and sales could go through, which leaves the
    // row's arguments or stored price as the cause of a refusal.
    addBay();
    parkPallet(0, FOOD, 5);
    struct Case {
        const char* what;
        int32_t mode, player, kind, quantity;
        void (*prepare)();
    };
    const auto none = [] {};
    // As signed 16-bit numbers 65000 is -536 and 40000 is -25536. In the last row 60,000 units at
    // 100 would cost 6,000,000 against 10,000 credits.
    const Case cases[] = {
        {"player 0 buys", 1, 0, FOOD, 5, none},
        {"player 5 buys", 1, 5, FOOD, 5, none},
        {"player 5 sells", 0, 5, FOOD, 0, none},
        {"kind 35", 1, 1, 35, 5, none},
        {"kind 0xFFFF", 0, 1, 0xFFFF, 0, none},
        {"a negative kind", 3, 1, -1, 5, none},
        {"a negative stored buy price", 1, 1, FOOD, 5, [] { gGameSession.players[1].goodsPrices[FOOD].buy = 65000; }},
        {"a negative stored sell price", 0, 1, FOOD, 0,
         [] { gGameSession.players[1].goodsPrices[FOOD].sell = 40000; }},
        {"60,000 units are more than the credits", 1, 1, FOOD, 60000, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the price an earlier row spoiled, and has to come before prepare, which would
        // otherwise be overwritten.
        gGameSession.initPlayerGoodsPrices();
        c.prepare();
        // Copied after prepare, so the spoiled price is not counted as a change. Every player's
        // record is compared, which also catches a trade charged to the wrong player.
        std::vector<PlayerRecord> before(gGameSession.players, gGameSession.players + PLAYER_RECORDS);
        const int32_t stock = warehouse().goods[FOOD];
        tradeGoodsForPlayer(c.mode, c.player, c.kind, c.quantity);
        for (int32_t n = 0; n < PLAYER_RECORDS; ++n)
            EXPECT_EQ(std::memcmp(&before[n], &gGameSession.players[n], sizeof(PlayerRecord)), 0) << "player " << n;
        EXPECT_EQ(warehouse().goods[FOOD], stock);
        EXPECT_EQ(warehouse().crateFly[0] != 0, true);
    }
}

TEST_F(TradingTest, KindsPastThePricePairsTradeAtTheGoodsTablePrice) {
    addBay();
    constexpr int32_t KIND = 16;  // 60 to buy, 10 a load
    // Ten units at 60 cost 600, leaving 9,400 credits.
    tradeGoodsForPlayer(1, 1, KIND, 10);
    EXPECT_EQ(warehouse().goods[KIND], 10);
    EXPECT_EQ(gGameSession.players[1].credits, 10000 - 600);
}

}  // namespace
