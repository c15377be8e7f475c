#pragma once
// The bridge screen (dialog 403): the words its opening sets. Its pages,
// gauges and buttons are drawn by the bridge's own code.
#include <cstdint>

constexpr int32_t BRIDGE_DIALOG = 403;
constexpr int32_t BRIDGE_PAGE_COLONISTS = 0;
constexpr int32_t BRIDGE_PAGE_TRADE = 6;
constexpr int32_t BRIDGE_GAUGES = 2;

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

    void reset() { *this = BridgeScreen{}; }
};

extern BridgeScreen gBridgeScreen;

// The one way the bridge opens: on a page, the wage setting taken from the
// rate in force, the objectives collected, the list at its top; the main
// bar's opening also restarts the trend arrows.
void openBridgeScreen(int32_t page, int32_t resetTrends);
// Both gauges' arrows start again from no trend.
void resetTrendArrows();
