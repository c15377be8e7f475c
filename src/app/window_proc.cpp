/*
 * Receives window events and routes them by kind. pumpOneEvent takes one from the platform queue
 * and hands it to windowProcedure, which updates the display, mouse, sound and video objects or
 * passes keyboard events to their handlers. Cases that break finish in defaultWindowProcedure,
 * which is where a close really destroys the window. Much of the work is left as flags in
 * gDisplay, such as presentRequest, restorePending and quitRequest.
 */
#include "app/window_proc.h"

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_keys.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "ui/game_states.h"

using platform::Event;
using platform::EventKind;

namespace {

// Presents skipped after the window moved, while it settles.
constexpr int32_t PRESENTS_SKIPPED_AFTER_MOVE = 10;

// Losing activation marks a restore as pending, and the restore waits until an activation with 1
// or 2 arrives. The click history is dropped even if the surfaces could not be restored.
void handleActivateApp(const Event& event) {
    if (event.activate == 1 || event.activate == 2) {
        gDisplay.active = 1;
    } else {
        gDisplay.active = 0;
        gDisplay.restorePending = 1;
        app::traceStep("SoundSystem::stopForDeactivation");
        gSoundSystem.stopForDeactivation();
    }
    if (gDisplay.restorePending != 0 && gDisplay.active != 0) {
        // Clicks made while the game was away must not act once it is back.
        if (gDisplay.restoreSurfaces()) gDisplay.restoreAfterFocus();
        gMouseInput.consumeClicks();
        gMouseInput.resetHistory();
    }
    gDisplay.reshowWholeImage();
    gDisplay.presentRequest = 1;
}

// Outside a game the image is presented at once; in a game only the requests are left. The request
// is written again after present, so it is 2 on leaving either way.
void handlePaint() {
    gDisplay.reshowWholeImage();
    if (!gGameMode.isInGame()) {
        gDisplay.presentRequest = 2;
        gDisplay.present(1);
    }
    gDisplay.presentRequest = 2;
    gFullRedrawRequested = 1;
}

}  // namespace

int32_t defaultWindowProcedure(const Event& event) {
    switch (event.kind) {
    case EventKind::Close:
        gDisplay.destroyWindow();
        break;
    case EventKind::KeyDown:
    case EventKind::KeyUp:
    case EventKind::SysKeyDown:
    case EventKind::SysKeyUp:
        app::traceCall("DefWindowProc", event.virtualKey);
        break;
    default:
        break;
    }
    return 0;
}

// Unsigned, so it wraps to 0. Compare it with a remembered value for difference, not for order. A
// quit taken by pumpOneEvent is not counted.
uint32_t gWindowEventCount = 0;

int32_t windowProcedure(const Event& event) {
    ++gWindowEventCount;
    switch (event.kind) {
    case EventKind::Create:
    case EventKind::Move:
        // The position matters only in a window; full screen ignores it.
        if (gDisplay.fullScreen == 0) {
            gDisplay.presentSkipCount = PRESENTS_SKIPPED_AFTER_MOVE;
            gDisplay.restoreAfterFocus();
            gDisplay.refreshClientRect();
        }
        break;
    case EventKind::Size:
        gDisplay.reshowWholeImage();
        if (gDisplay.fullScreen == 0) gDisplay.restoreAfterFocus();
        gDisplay.refreshClientRect();
        break;
    case EventKind::SetFocus:
        app::traceStep("SoundSystem::resumeAll");
        gSoundSystem.resumeAll();
        app::traceCall("VideoPlayer::pauseAll", 0);
        gVideoPlayer.pauseAll(0);
        break;
    case EventKind::KillFocus:
        app::traceStep("SoundSystem::pauseAll");
        gSoundSystem.pauseAll();
        app::traceCall("VideoPlayer::pauseAll", 1);
        gVideoPlayer.pauseAll(1);
        break;
    case EventKind::Paint:
        handlePaint();
        break;
    case EventKind::Close:
    case EventKind::Quit:
        // A close breaks on to the default handling, so the quit request is already set when the
        // window is destroyed.
        gDisplay.quitRequest = 3;
        break;
    case EventKind::Destroy:
        gDisplay.quitRequest = 3;
        // The handle is cleared before the quit is posted, and the default handling is skipped.
        gDisplay.window = 0;
        platform::postQuit();
        return 0;
    case EventKind::DisplayChange:
        gDisplay.desktopWidth = event.width;
        gDisplay.desktopHeight = event.height;
        break;
    case EventKind::ActivateApp:
        handleActivateApp(event);
        break;
    // The last argument names the event: 0 for a move, then down and up in pairs, 1 and 2 left, 3
    // and 4 right, 5 and 6 middle.
    case EventKind::MouseMove: gMouseInput.setButtons(event.x, event.y, 0); break;
    case EventKind::LeftDown: gMouseInput.setButtons(event.x, event.y, 1); break;
    case EventKind::LeftUp: gMouseInput.setButtons(event.x, event.y, 2); break;
    case EventKind::RightDown: gMouseInput.setButtons(event.x, event.y, 3); break;
    case EventKind::RightUp: gMouseInput.setButtons(event.x, event.y, 4); break;
    case EventKind::MiddleDown: gMouseInput.setButtons(event.x, event.y, 5); break;
    case EventKind::MiddleUp: gMouseInput.setButtons(event.x, event.y, 6); break;
    case EventKind::Wheel: gMouseInput.setWheel(event.wheelDelta); break;
    case EventKind::Char: return handleCharMessage(event);
    case EventKind::KeyDown: return handleKeyDown(event);
    case EventKind::KeyUp: return handleKeyUp(event);
    case EventKind::SysKeyDown: return handleSysKeyDown(event);
    default:
        break;
    }
    return defaultWindowProcedure(event);
}

// *quit is only ever set to true, so the caller must clear it first to tell a quit from an empty
// queue; both return false.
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
