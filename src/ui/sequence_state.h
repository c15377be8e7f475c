#pragma once
// Game state 26: the scripted sequence pages.

// Enter, redraw and per-frame callbacks of the sequence state.
void enterSequenceState();
void redrawSequenceState();
void updateSequenceState();
