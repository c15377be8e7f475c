#include "support/game_reset.h"

#include "app/call_trace.h"
#include "app/display.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/play_time_reminders.h"
#include "net/multiplayer_manager.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "screens/menu_history.h"
#include "screens/profiles.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/help_viewer.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace support {

void resetGame() {
    app::setTraceObserver(nullptr, nullptr);
    platform::clearPostedEvents();
    gGameMode.reset();
    gFrameTimer.reset();
    gDisplay.reset();
    gMouseInput.reset();
    gKeyboardInput.reset();
    gEdgeScroll.reset();
    gInsertMode.reset();
    gPlayTimeReminders.reset();
    gMultiplayerManager.reset();
    gMenuHistory.reset();
    gMainDialogWindow.reset();
    gSideDialogWindow.reset();
    gPopupDialogWindow.reset();
    gFullRedrawRequested = 0;
    gStateJustEntered = 0;
    gHelpViewer.reset();
    gCampaignListChanged = 0;
    gMapView = MapView{};
    gMapGrid = MapGrid{};
    gMissionManager = MissionManager{};
    platform::installInputBackend(platform::nullInputBackend());
}

}  // namespace support
