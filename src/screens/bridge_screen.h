#pragma once
// The bridge screen (dialog 403): the words its opening sets. Its pages,
// gauges and buttons are drawn by the bridge's own code.
#include <cstdint>

class ScreenLayout;
struct PlayerRecord;

constexpr int32_t BRIDGE_DIALOG = 403;
constexpr int32_t BRIDGE_PAGE_COLONISTS = 0;
constexpr int32_t BRIDGE_PAGE_TRADE = 6;
constexpr int32_t BRIDGE_PAGE_FINANCES = 1;
constexpr int32_t BRIDGE_PAGE_CONDITION = 2;
constexpr int32_t BRIDGE_PAGE_TRAINING = 3;
constexpr int32_t BRIDGE_PAGE_OBJECTIVES = 4;
constexpr int32_t BRIDGE_PAGE_TOURISM = 5;
constexpr int32_t BRIDGE_PAGE_SURVEY = 7;
constexpr int32_t BRIDGE_PAGE_EIGHT = 8;
constexpr int32_t BRIDGE_PAGE_NINE = 9;
constexpr int32_t BRIDGE_PAGE_PRODUCTION = 10;
constexpr int32_t BRIDGE_GAUGES = 2;
constexpr int32_t BRIDGE_GAUGE_AIR = 0;    // reserve A
constexpr int32_t BRIDGE_GAUGE_POWER = 1;  // reserve B
constexpr int32_t BRIDGE_LIST_SLOTS = 40;
constexpr int32_t BRIDGE_LIST_STEP = 6;
constexpr int32_t BRIDGE_LIST_TILES = 12;
constexpr int32_t WAGE_SETTING_LOWEST = 1;
constexpr int32_t WAGE_SETTING_HIGHEST = 10;
constexpr int32_t TRADE_TILES = 10;
constexpr int32_t AIR_FULL_SCALE = 360000;
constexpr int32_t POWER_FULL_SCALE = 200000;

// The goods kind of each trade tile of the trade page.
extern const int32_t TRADE_TILE_KINDS[TRADE_TILES];

// The kind chosen on the trade page (-1 none) and what can be done with it.
struct TradeSelection {
    int32_t kind = -1;
    int32_t canBuy = 0;
    int32_t canSell = 0;
};

// The settlement's worst problem (0 litter, 1 damage, 2 overgrowth, 3
// upkeep) with each figure in percent, and their average.
struct ProblemSummary {
    int32_t problem = 0;
    int32_t cleanliness = 0;
    int32_t overgrowth = 0;
    int32_t damage = 0;
    int32_t maintenance = 0;
    int32_t average = 0;
};

// What the tradeable stock would fetch, and the kind worth the most.
struct TradeValue {
    int32_t total = 0;
    int32_t kind = 3;
};

// One gauge's trend arrow: the trend shown (-5 to 5), whether its
// animation has played out, and when it started (ms).
struct BridgeTrend {
    int32_t shown = 0;
    int32_t finished = 0;
    uint32_t startTime = 0;
};

class BridgeScreen {
public:
    // The page shown (0 colonists ... 10 production graphs), kept between
    // openings; the colonist list's scroll offset.
    int32_t page = BRIDGE_PAGE_COLONISTS;
    int32_t listScroll = 0;
    // The wage setting and the value last sent with the wage chore.
    int32_t wageSetting = 0;
    int32_t wageSent = 0;
    // A word of the bridge's own, cleared at each opening.
    int32_t bridgeWord = 0;
    BridgeTrend trends[BRIDGE_GAUGES];
    // The local roster's colonists who count, rebuilt on every draw.
    int32_t colonists[BRIDGE_LIST_SLOTS] = {};
    int32_t colonistCount = 0;
    TradeSelection trade;
    ProblemSummary problems;
    TradeValue tradeValue;
    // When the bridge opened (ms) and whether its first logo clip was started.
    uint32_t openedAt = 0;
    int32_t logoStarted = 0;
    // Set while the pointer is outside the buttons' areas.
    int32_t hoverBlocked = 0;

    void reset() { *this = BridgeScreen{}; }
};

extern BridgeScreen gBridgeScreen;

// The one way the bridge opens: on a page, the wage setting taken from the
// rate in force, the objectives collected, the list at its top; the main
// bar's opening also restarts the trend arrows.
void openBridgeScreen(int32_t page, int32_t resetTrends);
// Both gauges' arrows start again from no trend.
void resetTrendArrows();

// ---- The bridge's figures (bridge_screen.cpp) ----------------------------------
// The gauge's scale point 0-2,000 of a value, held to 0 .. full scale, in
// 64 bits; the bar height over it; the number shown, at most 9,999.
int32_t reserveGaugePoint(int32_t value, int32_t fullScale);
int32_t reserveGaugeHeight(int32_t point);
int32_t reserveGaugeNumber(int32_t value, int32_t fullScale);
// A reserve's trend -5 .. 5 from the mean of its last `samples` ring
// entries before the cursor: (current - mean) / divisor, +-1 when that is 0
// but the two differ, and 0 while the current value is below the threshold.
int32_t reserveTrend(const int32_t* ring, int32_t ringSize, int32_t cursor, int32_t samples, int32_t current,
                     int32_t divisor, int32_t threshold);
// The two gauges' trends of the player (reserve B always 1 while the
// tutorial runs).
int32_t airTrend(int32_t player);
int32_t powerTrend(int32_t player);
ProblemSummary computeProblemSummary(const PlayerRecord& p);
TradeValue computeTradeValue(int32_t player);
// The colonist list from the local roster, the scroll offset held in range.
void rebuildBridgeColonists();
// The last scroll offset the list allows.
int32_t lastBridgeListOffset(int32_t count);
// The wage setting, when it changed since it was last sent, goes out with
// the wage chore.
void sendWageSetting();
// A trend arrow animation starts again when the trend changes.
void setTrend(int32_t gauge, int32_t trend);

// ---- The dialog (bridge_screen.cpp, bridge_pages.cpp) -----------------------------
void onBridgeButton(int32_t id);
void onTradeTile(int32_t tile);
void onTradeButton(int32_t id);
void drawBridgeScreen(int32_t x, int32_t y, int32_t w, int32_t h);
void drawBridgeButton(int32_t id);
void drawTradeTile(int32_t tile);
void drawTradeButton(int32_t id);
void drawCaptionButton(int32_t id);
// The icon of the row-th tracked kind with a total, at one of the
// BRIDGE_GRAPH_BOXES graph check boxes of pages 3 and 10.
constexpr int32_t BRIDGE_GRAPH_BOXES = 10;
void drawGraphLegend(int32_t row);
void limitBridgeHover(int32_t id);
void drawReserveGauge(int32_t x, int32_t y, int32_t value, int32_t fullScale, int32_t variant);
void drawTrendArrows(int32_t gauge, int32_t x, int32_t y, int32_t trend);
void drawTourismRating(int32_t x, int32_t y, int32_t width);
ScreenLayout* bridgeLayout();
