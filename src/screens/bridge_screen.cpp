#include "screens/bridge_screen.h"

#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"

BridgeScreen gBridgeScreen;

void openBridgeScreen(int32_t page, int32_t resetTrends) {
    BridgeScreen& bridge = gBridgeScreen;
    const PlayerRecord* p = gGameSession.player(gMultiplayerManager.localPlayer);
    const int32_t wage = p != nullptr ? p->wageRate : 0;
    bridge.wageSetting = wage;
    bridge.wageSent = wage;
    gMissionManager.collectObjectives();
    bridge.page = page;
    bridge.listScroll = 0;
    bridge.bridgeWord = 0;
    gMainDialogWindow.subState = 0;
    if (resetTrends != 0) resetTrendArrows();
    gMainDialogWindow.open(BRIDGE_DIALOG);
}

void resetTrendArrows() {
    const uint32_t now = platform::nowMs();
    for (BridgeTrend& trend : gBridgeScreen.trends) trend = BridgeTrend{0, 0, now};
}
