#include "app/game_mode.h"

#include "app/display.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/hover_hint.h"
#include "ui/layout_manager.h"
#include "world/map_view.h"

GameMode gGameMode;

void GameMode::requestState(int32_t stateId, int32_t delayMs) {
    requestedState = stateId;
    requestDelay = delayMs;
    requestTime = platform::nowMs();
    switch (stateId) {
    case 12:
        requestedSubState = rememberedSubState12;
        gInGameInterface.placementRotationIndex = gInGameInterface.placementFacing >> 1;
        if (rememberedSubState12 != SUBSTATE_HIDDEN && subState != SUBSTATE_HIDDEN) {
            gInGameInterface.setCommandMode(0);
        }
        break;
    case 14:
        requestedSubState = rememberedSubState14;
        gSoundSystem.setMusicTrack(3);
        break;
    case 16:
        requestedSubState = rememberedSubState16;
        break;
    default:
        gVideoPlayer.close(0);
        gVideoPlayer.close(1);
        break;
    }
}

void GameMode::update() {
    if (requestDelay != -1) {
        if (requestDelay != 0 && platform::nowMs() - requestTime < static_cast<uint32_t>(requestDelay)) return;
        if (state == requestedState && subState == requestedSubState) {
            gFullRedrawRequested = 1;
            gStateJustEntered = 1;
            requestDelay = -1;
            return;
        }
        if (leaveCallback != nullptr) {
            LeaveCallback leave = leaveCallback;
            leaveCallback = nullptr;
            leave(0);
        }
        state = requestedState;
        subState = requestedSubState;
        gMapView.reapplyHalfSize();
        gFullRedrawRequested = 1;
        gStateJustEntered = 1;
        gDisplay.presentRequest = 2;
        gMouseInput.resetDrag();
        gLayoutManager.selectForState(state);
        gLayoutManager.setOrigin(0, 0);
        gHoverHint.show(0, 0, 0, 0, 50, 0);
        gGfxManager.clearFrameLayout();
        requestDelay = -1;
        if (state == 12) gameRunning = 1;
    }
    // The developer's switch of the local player rewrites the session's
    // player ids: never while a session is open.
    if (pendingLocalPlayer != 0 && gMultiplayerManager.sessionOpen != 0) pendingLocalPlayer = 0;
    if (pendingLocalPlayer != 0) {
        int32_t oldPlayer = gMultiplayerManager.localPlayer;
        for (int32_t& id : gMultiplayerManager.networkIds) id = -1;
        if (pendingLocalPlayer >= 0 && pendingLocalPlayer < 5) gMultiplayerManager.networkIds[pendingLocalPlayer] = 1;
        if (gKeyboardInput.shiftHeld) gGameSession.onLocalPlayerChanged(oldPlayer, pendingLocalPlayer);
        gMultiplayerManager.localPlayer = pendingLocalPlayer;
        pendingLocalPlayer = 0;
    }
}

bool GameMode::isSimulationHeld() const {
    if (gMultiplayerManager.sessionOpen != 0) return false;
    if (gMenuHistory.isMenuOpen()) return true;
    int32_t mainId = gMainDialogWindow.shownId;
    if (mainId == 28 || mainId == 412 || mainId == 413 || mainId == 414) return true;
    return gPopupDialogWindow.shownId == 15;
}

void GameMode::toggleInterfaceHidden() {
    if (state == 12 || state == 14) {
        if (!isInterfaceHidden()) {
            if (state == 14 && subState == SUBSTATE_ALTERNATIVE) {
                rememberedSubState14 = SUBSTATE_ALTERNATIVE_HIDDEN;
                requestState(14, 0);
                return;
            }
            if (state == 14) {
                subStateBeforeHiding = rememberedSubState14;
                rememberedSubState14 = SUBSTATE_HIDDEN;
            } else {
                rememberedSubState12 = SUBSTATE_HIDDEN;
            }
            requestState(state, 0);
            return;
        }
        if (state == 14 && subState == SUBSTATE_ALTERNATIVE_HIDDEN) {
            rememberedSubState14 = SUBSTATE_ALTERNATIVE;
            requestState(14, 0);
            return;
        }
        if (state == 14) {
            rememberedSubState14 =
                rememberedSubState14 == SUBSTATE_ALTERNATIVE_HIDDEN ? SUBSTATE_ALTERNATIVE : subStateBeforeHiding;
        } else {
            rememberedSubState12 = subStateBeforeHiding;
        }
        // Both states test state 14's word here.
        if (rememberedSubState14 == SUBSTATE_HIDDEN) {
            if (state == 14) {
                rememberedSubState14 = SUBSTATE_NORMAL;
                requestState(14, 0);
                return;
            }
            rememberedSubState12 = SUBSTATE_STATE12_RESTORED;
        }
        requestState(state, 0);
        return;
    }
    if (state == 16) {
        subStateBeforeHiding = rememberedSubState14;
        rememberedSubState14 = SUBSTATE_HIDDEN;
        requestState(14, 0);
    }
}
