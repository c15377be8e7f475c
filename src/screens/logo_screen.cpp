/*
 * Shows a rating picture chosen by language and then the logos, each brought up from level 0 to
 * 31, held and taken down again. enterLogoSequence loads the pictures and starts the clock, and
 * must run before runLogoSequence, which is called repeatedly and works out the level from the
 * time spent in the current phase. nextPicture moves the shared gLogoSequence on and, after the
 * last picture, requests state 106.
 */
#include "app/game_mode.h"
#include "app/input.h"
#include "app/display.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_table.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_screens.h"

LogoSequence gLogoSequence;

namespace {

constexpr int32_t FULL_LEVEL = 31;

const char* const LOGO_NAMES[] = {"quillon_logo.tgx", "brackwell_logo.tgx", "nembrel_logo.tgx"};

// True when the sequence is over and the main screen was asked for.
bool nextPicture(uint32_t now) {
    gLogoSequence.phase = 0;
    gLogoSequence.phaseStart = now;
    gLogoSequence.level = 0;
    // Once the index reaches LOGO_PICTURES it stays there, which makes later calls of
    // runLogoSequence return before they index the pictures.
    if (++gLogoSequence.index < LOGO_PICTURES) return false;
    fillDisplayWithBackground();
    gGameMode.requestState(106, 0);
    return true;
}

}  // namespace

void enterLogoSequence() {
    gGfxManager.pictureCount = 0;
    gLogoSequence.reset();
    const char* rating = gTextTable.language == LANGUAGE_AMERICAN ? "esrb_rating.tgx" : "pegi_rating.tgx";
    const char* names[LOGO_PICTURES] = {rating, LOGO_NAMES[0], LOGO_NAMES[1], LOGO_NAMES[2]};
    // A missing picture keeps its turn in the sequence, black.
    for (int32_t n = 0; n < LOGO_PICTURES; ++n) {
        gLogoSequence.pictures[n] = gGfxManager.loadPicture(names[n]);
        if (gLogoSequence.pictures[n] < 0) reportMissingOnce("picture", names[n]);
    }
    gLogoSequence.phaseStart = platform::nowMs();
}

void runLogoSequence() {
    if (gLogoSequence.index >= LOGO_PICTURES) return;
    uint32_t now = platform::nowMs();
    // A click skips the rest of this picture; the next one starts at now, so elapsed is 0 and it
    // is drawn at level 0 in this same call.
    if (gMouseInput.leftPressed != 0 && nextPicture(now)) return;
    uint32_t elapsed = now - gLogoSequence.phaseStart;
    switch (gLogoSequence.phase) {
    case 0:
        gLogoSequence.level = static_cast<int32_t>(elapsed / LOGO_LEVEL_MS);
        if (gLogoSequence.level > FULL_LEVEL) {
            gLogoSequence.level = FULL_LEVEL;
            gLogoSequence.phase = 1;
            gLogoSequence.phaseStart = now;
        }
        break;
    case 1:
        gLogoSequence.level = FULL_LEVEL;
        if (elapsed > LOGO_HOLD_MS) {
            gLogoSequence.phase = 2;
            gLogoSequence.phaseStart = now;
        }
        break;
    default:
        // Testing before subtracting keeps the level from going below 0: step 31 gives 31 - 31 =
        // 0, and step 32 moves on.
        if (static_cast<int32_t>(elapsed / LOGO_LEVEL_MS) > FULL_LEVEL) {
            if (nextPicture(now)) return;
        } else {
            gLogoSequence.level = FULL_LEVEL - static_cast<int32_t>(elapsed / LOGO_LEVEL_MS);
        }
        break;
    }
    if (gDisplay.started == 0) return;
    drawCentredPicture(gLogoSequence.pictures[gLogoSequence.index]);
    int32_t previous = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 0;
    gDraw2D.shadeBox(0, 0, gDisplay.modeWidth - 1, gDisplay.modeHeight - 1, gLogoSequence.level);
    gDraw2D.toBackBuffer = previous;
}
