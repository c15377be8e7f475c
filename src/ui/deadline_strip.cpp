/*
 * Draws the mission deadline as a caption over a progress bar, then queues a spoken warning when
 * the hours left match a row of the table. One call does both, so whatever hides the strip also
 * skips the warning for that call. The limit and the clock are both turned into hours before they
 * are compared.
 */
#include "ui/deadline_strip.h"

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/interface_colours.h"
#include "audio/speech_manager.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"

namespace {

// The search stops at the row with -1, so that row must stay last.
constexpr DeadlineWarning DEADLINE_WARNINGS[] = {
    {12, 136, 312},  {24, 125, 311},  {48, 126, 311},  {72, 127, 311},  {96, 128, 311},
    {120, 129, 311}, {240, 134, 311}, {480, 144, 311}, {720, 303, 311}, {-1, 0, 0},
};

constexpr int32_t CAPTION_SECTION = 235;
constexpr int32_t CAPTION_FONT = 18;
constexpr int32_t MIN_CAPTION_WIDTH = 140;
constexpr uint32_t CAPTION_COLOUR = rgbWord(111, 230, 108);
constexpr int32_t BUILD_MENU_DIALOG = 440;

int32_t captionString(int32_t mode) {
    if (mode <= 0) return 0;
    return mode == 1 ? 36 : 37;
}

}  // namespace

// Only an exact match counts: 24 hours left gives the row with phrase 125, 23 gives null. The
// pointer refers to the static table, so the caller must not free it.
const DeadlineWarning* deadlineWarningFor(int32_t remainingHours) {
    for (const DeadlineWarning* row = DEADLINE_WARNINGS; row->remainingHours != -1; ++row) {
        if (row->remainingHours == remainingHours) return row;
    }
    return nullptr;
}

void drawDeadlineOverlay(int32_t x, int32_t y, int32_t) {
    // In the 800 x 600 mode the strip would lie under the build menu of dialog 440.
    if (gDisplay.displaySize == 1 && gMainDialogWindow.shownId == BUILD_MENU_DIALOG) return;
    if (gGameMode.subState == SUBSTATE_HIDDEN) return;

    gDraw2D.toBackBuffer = 1;
    const char* caption = gTextDrawer.getString(CAPTION_SECTION, captionString(gMissionManager.timeLimitMode));
    int32_t w = gTextDrawer.measureString(caption, CAPTION_FONT);
    if (w < MIN_CAPTION_WIDTH) w = MIN_CAPTION_WIDTH;
    if (gDisplay.displaySize == 2) x -= 112;
    else if (gDisplay.displaySize == 3) x -= 240;
    // For w = 140 the centre is x + 150: the text starts at x + 80, the bar spans x + 90 to x +
    // 210, and the shaded box x + 73 to x + 225.
    int32_t centre = x + 10 + 2 * (w / 2);
    gDraw2D.shadeBox(x + w / 2 + 3, y - 5, x + w / 2 + w + 15, y + 35, 16);
    gTextDrawer.drawString(caption, centre - w / 2, y, w, CAPTION_COLOUR, CAPTION_FONT, 0, 0);

    const TimeLimit& deadline = gMissionManager.timeLimit;
    int32_t total = deadline.day * 24 + deadline.hour;
    int32_t elapsed = gGameSession.tail.day * 24 + gGameSession.tail.hour;
    // Past the deadline the bar stays full and 0 hours remain, a value with no row, so no warning
    // is queued.
    if (elapsed > total) elapsed = total;
    gDraw2D.drawBarWhiteFrame(centre - 60, y + 20, 120, 8, elapsed, total, COLOUR_BLACK, COLOUR_GREEN);
    gDraw2D.toBackBuffer = 0;

    // Every frame of the cycle's first step asks; the speech queue keeps
    // one of identical requests.
    if (gGameSession.cycleStep != 0) return;
    const DeadlineWarning* warning = deadlineWarningFor(total - elapsed);
    if (warning == nullptr) return;
    app::traceCall("SpeechManager::queueThreePhrasesWithArgs", warning->numberPhrase);
    gSpeechManager.queueThreePhrasesWithArgs(DEADLINE_PHRASE, 0, 0, warning->numberPhrase, 0, 0, warning->unitPhrase,
                                             0, 0);
}
