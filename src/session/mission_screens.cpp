/*
 * Forwards the enter, redraw and update callbacks of the briefing, win and lose states to the
 * screens' own functions.
 */
#include "session/mission_screens.h"

#include "screens/front_end.h"
#include "session/briefing_screen.h"

void enterBriefingState() { enterBriefing(); }

void redrawBriefingState() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

// Only the background: the briefing itself is drawn by the per-pass control heading its list.
void updateBriefingState() { drawScreenBackground(); }

void enterWinState() { enterWinScreen(); }

void redrawWinState() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void updateWinState() { drawWinScreen(); }

void enterLoseState() { enterLoseScreen(); }

void redrawLoseState() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void updateLoseState() { drawLoseScreen(); }
