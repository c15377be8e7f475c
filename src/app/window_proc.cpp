#include "app/window_proc.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "ui/game_states.h"

using platform::Event;
using platform::EventKind;

namespace {

// What the default window procedure does with the messages we pass on.
int32_t defaultWindowProcedure(const Event& event) {
    if (event.kind == EventKind::Close) {
        Event destroy;
        destroy.kind = EventKind::Destroy;
        platform::postEvent(destroy);
    }
    return 0;
}

void handleActivateApp(const Event& event) {
    if (event.activate == 1 || event.activate == 2) {
        gDisplay.active = 1;
    } else {
        gDisplay.active = 0;
        gDisplay.restorePending = 1;
        gSoundSystem.stopForDeactivation();
    }
    if (gDisplay.restorePending != 0 && gDisplay.active != 0) {
        if (gDisplay.restoreSurfaces()) gDisplay.restoreAfterFocus();
        gMouseInput.consumeClicks();
        gMouseInput.resetHistory();
        // TODO: restorePending is cleared by the display's restore.
        gDisplay.restorePending = 0;
    }
    gDisplay.presentRequest = 1;
}

}  // namespace

int32_t windowProcedure(const Event& event) {
    // TODO: the key-down table, the Escape routine, system keys, WM_CHAR
    // into the text entry, and the window placement messages.
    switch (event.kind) {
    case EventKind::SetFocus:
        gSoundSystem.resumeAll();
        gVideoPlayer.pauseAll(0);
        break;
    case EventKind::KillFocus:
        gSoundSystem.pauseAll();
        gVideoPlayer.pauseAll(1);
        break;
    case EventKind::Paint:
        if (!gGameMode.isInGame()) {
            gDisplay.presentRequest = 2;
            gDisplay.present(1);
        }
        gDisplay.presentRequest = 2;
        gFullRedrawRequested = 1;
        break;
    case EventKind::Close:
    case EventKind::Quit:
        gDisplay.quitRequest = 3;
        break;
    case EventKind::Destroy:
        gDisplay.quitRequest = 3;
        gDisplay.window = 0;
        platform::postQuit();
        return 0;
    case EventKind::ActivateApp:
        handleActivateApp(event);
        break;
    case EventKind::MouseMove: gMouseInput.setButtons(0, event.x, event.y); break;
    case EventKind::LeftDown: gMouseInput.setButtons(1, event.x, event.y); break;
    case EventKind::LeftUp: gMouseInput.setButtons(2, event.x, event.y); break;
    case EventKind::RightDown: gMouseInput.setButtons(3, event.x, event.y); break;
    case EventKind::RightUp: gMouseInput.setButtons(4, event.x, event.y); break;
    case EventKind::MiddleDown: gMouseInput.setButtons(5, event.x, event.y); break;
    case EventKind::MiddleUp: gMouseInput.setButtons(6, event.x, event.y); break;
    case EventKind::Wheel: gMouseInput.setWheel(event.wheelDelta); break;
    default:
        break;
    }
    return defaultWindowProcedure(event);
}

bool pumpOneEvent(bool* quit) {
    Event event;
    if (!platform::pollEvent(&event)) return false;
    if (event.kind == EventKind::Quit) {
        if (quit != nullptr) *quit = true;
        return false;
    }
    windowProcedure(event);
    return true;
}
