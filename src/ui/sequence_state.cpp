/*
 * Runs the closing sequence as a game state. Entering builds the command list; each update then
 * waits for the frame, steps the list, draws the page and handles link clicks, until the end of
 * the list leads to the main screen or a quit. Redrawing paints the page without running a
 * command.
 */
#include "ui/sequence_state.h"

#include <cstdio>
#include <cstdlib>

#include "app/display.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "content/web_addresses.h"
#include "platform/url_opener.h"
#include "screens/front_end_flags.h"
#include "ui/closing_sequence.h"
#include "ui/layout_manager.h"
#include "ui/sequence.h"
#include "ui/sequence_player.h"

namespace {

constexpr int32_t MAIN_SCREEN_STATE = 106;
// The page count while the closing sequence shows its last page.
constexpr int32_t LAST_CLOSING_PAGE = 4;

void requestQuit() {
    // A request already set keeps its value.
    if (gDisplay.quitRequest == 0) gDisplay.quitRequest = 1;
}

// A click on one of the last page's buttons opens its web page and quits.
void handleLinkButtons() {
    // Links react to the press, while the player's hotspots react to the release.
    if (gMouseInput.leftPressed == 0 || gSequence.pageCount != LAST_CLOSING_PAGE) return;
    int32_t id = findSequenceHotspotAtMouse();
    if (id < 0) return;
    for (const SequenceLink& link : gSequence.links) {
        if (link.picture != id) continue;
        if (!platform::openUrl(sequenceWebAddress(link.page))) {
            std::fprintf(stderr, "nembrel: the web page could not be opened\n");
        }
        // Reached even when the page could not be opened.
        requestQuit();
        return;
    }
}

}  // namespace

const char* sequenceWebAddress(int32_t page) {
    if (page < 0 || page >= WEB_ADDRESS_COUNT) return "";
    const WebAddressSetting& setting = WEB_ADDRESS_SETTINGS[page];
    const char* chosen = std::getenv(setting.environmentVariable);
    // An override that is not a web address is ignored in favour of the default.
    if (chosen != nullptr && platform::isWebAddress(chosen)) return chosen;
    return setting.defaultAddress;
}

void enterSequenceState() {
    clearScreenForDisplayMode(COLOUR_BLACK);
    resetSequence();
    gSequence.pageCount = 0;
    buildDemoClosingSequence();
    FrameTimer::startPacing();
}

void redrawSequenceState() {
    gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
    clearScreenForDisplayMode(COLOUR_BLACK);
    runSequencePage();
}

void updateSequenceState() {
    FrameTimer::waitNextFrame();
    runSequenceCommands();
    // Tested after the step, so nothing is drawn once the last command has finished.
    if (gSequence.commandIndex < gSequence.commandCount) runSequencePage();
    handleLinkButtons();
    if (gSequence.commandIndex >= gSequence.commandCount) {
        if (gSequenceReturnFlag != 0) gGameMode.requestState(MAIN_SCREEN_STATE, 0);
        else requestQuit();
    }
}
