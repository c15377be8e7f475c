#pragma once
// Enter, redraw and per-frame callbacks of the briefing, win and lose game states.

// Game states 100 and 125: the mission briefing.
void enterBriefingState();
void redrawBriefingState();
void updateBriefingState();

// Game state 104: mission won.
void enterWinState();
void redrawWinState();
void updateWinState();

// Game state 105: mission lost.
void enterLoseState();
void redrawLoseState();
void updateLoseState();
