// The bridge screen: its gauges and trends, the colonist list, the wage
// spinner and the trade page, each change of the simulation read back as
// the chore it issues and checked after the tick.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "screen_world.h"
#include "screens/bridge_screen.h"
#include "screens/interface_clicks.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/sprite_recorder.h"
#include "ui/screen_layout.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"

namespace {

using support::SmallWorld;

constexpr int32_t COLONIST = 1;
constexpr int32_t WAREHOUSE_TYPE = 11;

TEST(BridgeGauge, HeightsByScalePointAndTheNumberShown) {
    struct Case {
        int32_t point, height;
    };
    // The scale is made of straight pieces that grow flatter: 10 to 100 takes 68 pixels, 100 to
    // 250 takes 70, 250 to 750 also 70, and 750 to 2000 only 50. The pairs 9/10, 99/100, 249/250
    // and 749/750 stand on both sides of a joint, where an error of one would show.
    const Case cases[] = {{0, 0},     {9, 9},     {10, 10},   {99, 77},   {100, 78},
                          {249, 147}, {250, 148}, {749, 217}, {750, 218}, {2000, 268}};
    for (const Case& c : cases) EXPECT_EQ(reserveGaugeHeight(c.point), c.height) << c.point;

    // The point is the reserve times 2,000 over the second argument: 100,000 x 2,000 / 200,000 is
    // 1,000. For 900,000 it would be 9,000 and is held to 2,000.
    EXPECT_EQ(reserveGaugePoint(-50, 200000), 0) << "held to 0";
    EXPECT_EQ(reserveGaugePoint(100000, 200000), 1000);
    EXPECT_EQ(reserveGaugePoint(900000, 200000), 2000) << "held to the full scale";
    EXPECT_EQ(reserveGaugePoint(INT32_MAX, 360000), 2000);
    EXPECT_EQ(reserveGaugeNumber(100000, 200000), 1000);
    // A damaged save's reserve: times 2,000 would wrap 32 bits.
    EXPECT_EQ(reserveGaugeNumber(2000000, 200000), 9999);
    EXPECT_EQ(reserveGaugeNumber(INT32_MAX, 200000), 9999);
    // A zero divisor gives 0 and no division.
    EXPECT_EQ(reserveGaugeNumber(5, 0), 0);
}

TEST(BridgeTrend, FromTheMeanOfTheLastSamples) {
    std::array<int32_t, 50> ring{};
    struct Case {
        const char* what;
        int32_t mean, current, divisor, threshold, trend;
    };
    // The trend is the distance from the mean over the divisor, held to -5 and +5: (1360 - 1000) /
    // 120 is 3. A change too small for a whole step still counts as 1 or -1. The threshold applies
    // to the current value, not to the change: 1,050 against a mean of 1,000 gives 1 although the
    // change of 50 is below 100, while a current value of 99 gives 0.
    const Case cases[] = {
        {"rising", 1000, 1360, 120, 100, 3},
        {"falling", 1000, 640, 120, 100, -3},
        {"held to +5", 0, 100000, 120, 100, 5},
        {"held to -5", 100000, 200, 120, 100, -5},
        {"a rise below one step", 1000, 1050, 120, 100, 1},
        {"a fall below one step", 1000, 950, 120, 100, -1},
        {"no change", 1000, 1000, 120, 100, 0},
        {"below reserve B's threshold", 0, 99, 120, 100, 0},
        {"at reserve B's threshold", 0, 100, 120, 100, 1},
        {"below reserve A's threshold", 0, 179, 75, 180, 0},
        {"at reserve A's threshold", 0, 180, 75, 180, 2},
    };
    for (const Case& c : cases) {
        ring.fill(c.mean);
        EXPECT_EQ(reserveTrend(ring.data(), 50, 7, 20, c.current, c.divisor, c.threshold), c.trend) << c.what;
    }
    // Only the samples before the cursor count: the 20 behind cursor 5 wrap
    // round the ring's end.
    ring.fill(100000);
    // These are the five samples 4 down to 0 and the fifteen from 49 down to 35. The other 30 hold
    // 100,000, so counting even one of them would raise the mean far above 1,000 and turn the
    // trend negative.
    for (int32_t k : {0, 1, 2, 3, 4, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) ring[k] = 1000;
    EXPECT_EQ(reserveTrend(ring.data(), 50, 5, 20, 1360, 120, 100), 3);
}

// Adds the bridge screen's own starting state to the world: dialogs defined but none shown, an
// empty chore ring, no tutorial and the player's prices set. The base SetUp has to come first,
// because it resets the game.
class Bridge : public ScreenWorld {
protected:
    void SetUp() override {
        ScreenWorld::SetUp();
        buildDialogDefinitions();
        gMultiplayerManager.resetChoreRing();
        quietMouse();
        gMainDialogWindow.shownId = -1;
        gSideDialogWindow.shownId = -1;
        gBridgeScreen.reset();
        gGameMode.tutorialRunning = 0;
        gGameSession.initPlayerGoodsPrices();
    }
    // Places n peeps, 20 to a row and two tiles apart, and adds them to player 1's roster. A
    // second call starts at (220, 240) again but extends the same roster, so 13 and then 27 make
    // 40. The check is an EXPECT because GoogleTest's ASSERT macros need a function that returns
    // void.
    std::vector<int32_t> colonists(int32_t n) {
        std::vector<int32_t> out;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t slot = SmallWorld::placePeep(COLONIST, 220 + 2 * (k % 20), 240 + 2 * (k / 20));
            EXPECT_NE(slot, 0);
            gGameSession.addToRoster(1, slot);
            out.push_back(slot);
        }
        return out;
    }
    // Offsets the scroll buttons reach, from the top down to the bottom.
    std::vector<int32_t> offsets() {
        // Starts at the present offset, not at 0, and leaves the list scrolled down. Ten presses
        // are more than the tests' lists need; a press that changes nothing adds no entry.
        std::vector<int32_t> seen = {gBridgeScreen.listScroll};
        for (int32_t n = 0; n < 10; ++n) {
            onBridgeButton(-31);
            if (gBridgeScreen.listScroll != seen.back()) seen.push_back(gBridgeScreen.listScroll);
        }
        return seen;
    }
    // Each entry is a pair: the kind that can be bought, then the kind that can be sold, with 0
    // for none. The old list is replaced. The number of entries is not checked against the room in
    // tradeList.
    void trades(std::initializer_list<std::array<uint8_t, 2>> list) {
        SessionTail& t = gGameSession.tail;
        t.tradeListCount = 0;
        for (const auto& e : list) {
            t.tradeList[t.tradeListCount][0] = e[0];
            t.tradeList[t.tradeListCount][1] = e[1];
            ++t.tradeListCount;
        }
    }
    // Puts a warehouse of player 1 in the fixed slot 30 and returns that slot. With 0 units it
    // stays empty.
    int32_t warehouse(int32_t kind, int32_t units) {
        world->putStructure(30, WAREHOUSE_TYPE, 1, 200, 200);
        StructureRecord& w = *gStructureManager.structureAt(30);
        if (units > 0) {
            EXPECT_EQ(w.addGoods(kind, units, 0), 1);
        }
        return 30;
    }
};

TEST_F(Bridge, TheColonistListScrollsBySixWithinTheRoster) {
    colonists(13);
    rebuildBridgeColonists();
    EXPECT_EQ(gBridgeScreen.colonistCount, 13);
    // Two rows of six tiles reach index 11 at offset 0, so the thirteenth colonist needs one step
    // of 6. With 40 colonists, offset 24 would end at index 35, and the step to 30 brings in the
    // last one, index 39.
    EXPECT_EQ(offsets(), (std::vector<int32_t>{0, 6}));
    onBridgeButton(-30);
    onBridgeButton(-30);
    EXPECT_EQ(gBridgeScreen.listScroll, 0);

    colonists(27);
    rebuildBridgeColonists();
    EXPECT_EQ(gBridgeScreen.colonistCount, 40);
    EXPECT_EQ(offsets().back(), 30);

    // A tile past the list's end does nothing.
    gBridgeScreen.listScroll = 30;
    gMainDialogWindow.open(BRIDGE_DIALOG);
    // Tile k has the button -10 - k and stands for index listScroll + k, here 30 + 11 = 41, while
    // the list ends at index 39.
    onBridgeButton(-21);  // index 41
    EXPECT_TRUE(gMainDialogWindow.isShowing());
    EXPECT_EQ(gSideDialogWindow.shownId, -1);
    gMouseInput.leftReleased = 1;
    onBridgeButton(-10);  // index 30: the colonist's panel
    EXPECT_FALSE(gMainDialogWindow.isShowing());
    EXPECT_EQ(gPeepManager.selectedPeep, gBridgeScreen.colonists[30]);
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
}

TEST_F(Bridge, TheWageSpinnerStopsAtOneAndTenAndSendsOneChore) {
    gGameSession.players[1].wageRate = 9;
    openBridgeScreen(BRIDGE_PAGE_FINANCES, 0);
    // The setting starts from the player's rate of 9, so the first press reaches 10 and the other
    // two change nothing.
    for (int32_t n = 0; n < 3; ++n) onBridgeButton(-500);
    EXPECT_EQ(gBridgeScreen.wageSetting, 10);
    sendWageSetting();
    // The second call must send nothing, although the player's rate is still the old 9 until the
    // tick runs the first chore.
    sendWageSetting();
    const std::vector<IssuedChore> sent = issuedOfType(CHORE_SET_PLAYER_VALUE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].words[0], 1u);
    EXPECT_EQ(sent[0].words[1], 10u);
    EXPECT_EQ(gGameSession.players[1].wageRate, 9) << "only at the tick";
    runTick();
    EXPECT_EQ(gGameSession.players[1].wageRate, 10);

    // Nine presses lead from 10 to 1; the other three test the stop.
    for (int32_t n = 0; n < 12; ++n) onBridgeButton(-501);
    EXPECT_EQ(gBridgeScreen.wageSetting, 1);
}

TEST_F(Bridge, ProblemSummaryAsATable) {
    struct Case {
        const char* what;
        uint16_t litter;
        int16_t vegetation;
        uint16_t damage, structures, upkeep, upkeepMax;
        int32_t problem, average;
    };
    // The expected values fit four figures: 100 less half the litter, damage x 100 over
    // structures, half the vegetation, and upkeep x 100 over its maximum. They answer to problem
    // 0, 1, 2 and 3, and the average is a quarter of their sum. For "damage the largest" they are
    // 50, 600, 10 and 0, and 660 / 4 is 165. A later figure must be strictly larger to win, so 100
    // against 100 stays at problem 0.
    const Case cases[] = {
        {"clean, nothing else", 0, 0, 0, 0, 0, 0, 0, 25},
        {"overgrowth above cleanliness", 0, 202, 0, 0, 0, 0, 2, 50},
        {"equal is not larger", 0, 200, 0, 10, 0, 0, 0, 50},
        {"damage the largest", 100, 20, 60, 10, 0, 0, 1, 165},
        {"upkeep the largest", 0, 0, 0, 0, 9, 3, 3, 100},
        {"zero divisors give 0", 40, 10, 5, 0, 5, 0, 0, 21},
    };
    for (const Case& c : cases) {
        PlayerRecord p{};
        p.litterCount = c.litter;
        p.vegetationScore = c.vegetation;
        p.baseDamage = c.damage;
        p.structureCount = c.structures;
        p.baseMaintenance = c.upkeep;
        p.baseMaintenanceMax = c.upkeepMax;
        const ProblemSummary s = computeProblemSummary(p);
        EXPECT_EQ(s.problem, c.problem) << c.what;
        EXPECT_EQ(s.average, c.average) << c.what;
    }
}

TEST_F(Bridge, TradeValueTakesTheKindWorthMost) {
    EXPECT_EQ(computeTradeValue(1).kind, 3) << "nothing held";
    EXPECT_EQ(computeTradeValue(1).total, 0);
    world->putStructure(30, WAREHOUSE_TYPE, 1, 200, 200);
    StructureRecord& w = *gStructureManager.structureAt(30);
    ASSERT_EQ(w.addGoods(4, 10, 0), 1);  // 10 x 30
    ASSERT_EQ(w.addGoods(16, 10, 1), 1);  // 10 x 20
    TradeValue v = computeTradeValue(1);
    EXPECT_EQ(v.kind, 4);
    // The total covers all kinds held, 300 + 200, and not only the one worth most.
    EXPECT_EQ(v.total, 500);
    ASSERT_EQ(w.addGoods(3, 6, 2), 1);  // 6 x 50: equal to kind 4's, and food comes first
    v = computeTradeValue(1);
    EXPECT_EQ(v.kind, 3) << "a later kind needs a strictly larger value";
    EXPECT_EQ(v.total, 800);
}

TEST_F(Bridge, ATradeTileSelectsByTheTradeListsAndTheStock) {
    warehouse(5, 4);  // silicon held, tile 2
    trades({{3, 0}, {4, 4}, {0, 16}});
    struct Case {
        const char* what;
        int32_t tile, kind, canBuy, canSell;
    };
    // The order of the rows matters: the last one keeps kind 5, which the row before it has
    // chosen. Held stock is enough to select a kind, but it allows neither buying nor selling.
    const Case cases[] = {
        {"in the buy list", 0, 3, 1, 0},       {"in both lists", 1, 4, 1, 1},
        {"in the sell list", 3, 16, 0, 1},     {"held, in neither list", 2, 5, 0, 0},
        {"neither and not held keeps it", 4, 5, 0, 0},
    };
    for (const Case& c : cases) {
        onTradeTile(c.tile);
        const TradeSelection& t = gBridgeScreen.trade;
        EXPECT_EQ(t.kind, c.kind) << c.what;
        EXPECT_EQ(t.canBuy, c.canBuy) << c.what;
        EXPECT_EQ(t.canSell, c.canSell) << c.what;
    }
    // The kind chosen last, 5, must survive both calls.
    onTradeTile(10);
    onTradeTile(-1);
    EXPECT_EQ(gBridgeScreen.trade.kind, 5) << "no such tile";
}

TEST_F(Bridge, BuyingAndSellingIssueTheTradeChore) {
    trades({{4, 4}});
    onTradeTile(1);  // metal: 60 a unit, 10 a load
    // One load costs 10 x 60 = 600, so 599 is one short and 600 is just enough.
    gGameSession.players[1].credits = 599;
    onTradeButton(4);
    EXPECT_TRUE(issued().empty()) << "short of one load's price";
    gGameSession.players[1].credits = 600;
    onTradeButton(4);
    // The sale is issued although this test places no warehouse; the click only asks for it.
    onTradeButton(5);
    const std::vector<IssuedChore> sent = issuedOfType(CHORE_TRADE_GOODS);
    ASSERT_EQ(sent.size(), 2u);
    // Word 0 tells a purchase (1) from a sale (0) and word 2 is the kind. Word 3 is the load of 10
    // for the purchase and 0 for the sale.
    EXPECT_EQ((std::array<uint32_t, 4>{sent[0].words[0], sent[0].words[1], sent[0].words[2], sent[0].words[3]}),
              (std::array<uint32_t, 4>{1, 1, 4, 10}));
    EXPECT_EQ((std::array<uint32_t, 4>{sent[1].words[0], sent[1].words[1], sent[1].words[2], sent[1].words[3]}),
              (std::array<uint32_t, 4>{0, 1, 4, 0}));

    gMultiplayerManager.resetChoreRing();
    gGameMode.tutorialRunning = 1;
    // The selection and the credits still allow a purchase, so only the tutorial can hold it back.
    onTradeButton(4);
    onBridgeButton(-500);
    EXPECT_TRUE(issued().empty()) << "the tutorial holds the bridge's clicks";
    EXPECT_EQ(powerTrend(1), 1) << "and reserve B's arrow points up";
}

TEST_F(Bridge, APurchaseArrivesAtTheTick) {
    warehouse(3, 0);
    world->putStructure(31, 100, 1, 230, 230);
    gGameSession.initPlayerGoodsPrices();
    trades({{4, 0}});
    onTradeTile(1);
    gGameSession.players[1].credits = 1000;
    onTradeButton(4);
    // The click leaves the credits alone; the chore takes 10 x 60 = 600 at the tick, which leaves
    // 400 and puts 10 units into the empty warehouse.
    EXPECT_EQ(gGameSession.players[1].credits, 1000);
    runTick();
    EXPECT_EQ(gGameSession.players[1].credits, 400);
    EXPECT_EQ(gStructureManager.countWarehouseStock(1, 4), 10);
}

TEST_F(Bridge, TheSurveyStartsOnlyThroughItsChoreWhileAllowed) {
    PlayerRecord& p = gGameSession.players[1];
    gBridgeScreen.page = BRIDGE_PAGE_SURVEY;
    // A progress of 200 counts as a survey under way and blocks the button; 500, set below, lets a
    // new one start.
    p.surveyProgress = 200;
    p.surveyHourStamp = 3;
    p.surveyDayStamp = 1;
    onBridgeButton(2);
    EXPECT_TRUE(issued().empty()) << "one runs";
    p.surveyProgress = 500;
    // A leftover tally, so that the check after the tick can tell that the chore clears the old
    // results.
    p.surveyTallies[4] = 7;
    onBridgeButton(2);
    ASSERT_EQ(issuedOfType(CHORE_PLAYER_SETTING).size(), 1u);
    EXPECT_EQ(issuedOfType(CHORE_PLAYER_SETTING)[0].words[0], 1u);
    EXPECT_EQ(p.surveyProgress, 500) << "the record waits for the tick";
    runTick();
    EXPECT_EQ(p.surveyProgress, 0);
    EXPECT_EQ(p.surveyTallies[4], 0);

    gMultiplayerManager.resetChoreRing();
    gBridgeScreen.page = BRIDGE_PAGE_COLONISTS;
    // The progress allows a survey again, so only the wrong page can keep the chore from being
    // issued.
    p.surveyProgress = 500;
    onBridgeButton(2);
    EXPECT_TRUE(issued().empty()) << "the survey button stands on page 7 only";
}

TEST_F(Bridge, PageButtonsAndThoseWithoutAnAction) {
    struct Case {
        int32_t id, page;
    };
    // The rows run in order and build on each other: -9 leads to page 8, and the last three
    // buttons have no action, so the page stays at 8.
    const Case cases[] = {{-1, 1}, {-7, 6}, {-3, 2}, {-2, 0}, {-25, 9}, {-9, 8}, {-4, 8}, {-6, 8}, {-8, 8}};
    // A kind is chosen beforehand; otherwise the -1 expected after button -7 could be left over
    // from the reset.
    gBridgeScreen.trade = TradeSelection{4, 1, 1};
    for (const Case& c : cases) {
        onBridgeButton(c.id);
        EXPECT_EQ(gBridgeScreen.page, c.page) << c.id;
        if (c.id == -7) {
            EXPECT_EQ(gBridgeScreen.trade.kind, -1) << "the trade page starts with nothing chosen";
        }
    }
    gGameMode.tutorialRunning = 1;
    // Without the tutorial this button leads to page 1, as the table's first row shows.
    onBridgeButton(-1);
    EXPECT_EQ(gBridgeScreen.page, 8);
}

// The graph check boxes of pages 3 and 10 carry the icons of the tracked
// kinds with a total, one a row; the other pages show none.
TEST_F(Bridge, TheGraphCheckBoxesShowTheKindsWithATotal) {
    SessionTail& t = gGameSession.tail;
    t.producedTotals[1] = 5;  // kind 4
    t.producedTotals[7] = 2;  // kind 16
    ScreenLayout* layout = bridgeLayout();
    // With the layout at the origin, the positions checked below do not depend on where the dialog
    // stands.
    layout->x = 0;
    layout->y = 0;
    for (const int32_t page : {BRIDGE_PAGE_TRAINING, BRIDGE_PAGE_PRODUCTION, BRIDGE_PAGE_TRADE}) {
        SCOPED_TRACE(page);
        gBridgeScreen.page = page;
        layout->walk(0);
        // Created between the two walks, so that only the sprites drawn by walk(1) are recorded.
        support::SpriteRecorder recorder;
        layout->walk(1);
        std::vector<support::SpriteCall> boxes;
        for (const support::SpriteCall& c : recorder.calls)
            if (c.x == 298) boxes.push_back(c);
        if (page == BRIDGE_PAGE_TRADE) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 2u);
        // The icon of a kind is image 3 x kind - 2: 10 for kind 4 and 46 for kind 16.
        EXPECT_EQ(boxes[0].image, 3 * 4 - 2);
        EXPECT_EQ(boxes[0].y, 104);
        EXPECT_EQ(boxes[1].image, 3 * 16 - 2);
        // The second box is 26 pixels below the first although its total has index 7: kinds
        // without a total take up no row.
        EXPECT_EQ(boxes[1].y, 130);
    }
}

}  // namespace
