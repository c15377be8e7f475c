#include "session/mission_screens.h"

void enterBriefingState() {
    // TODO: the mission briefing screen.
}

void redrawBriefingState() {
    // TODO: the mission briefing screen.
}

void updateBriefingState() {
    // TODO: the mission briefing screen.
}

void enterWinState() {
    // TODO: the win screen.
}

void redrawWinState() {
    // TODO: the win screen.
}

void updateWinState() {
    // TODO: the win screen.
}

void enterLoseState() {
    // TODO: the lose screen.
}

void redrawLoseState() {
    // TODO: the lose screen.
}

void updateLoseState() {
    // TODO: the lose screen.
}
