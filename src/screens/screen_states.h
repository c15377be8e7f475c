#pragma once
// Enter, redraw and per-frame callbacks of the front-end and in-game screens' game states.

// Game state 3: the logo sequence.
void enterLogoState();
void redrawLogoState();
void updateLogoState();

// Game state 12: the map editor's in-game screen.
void enterState12();
void redrawState12();
void updateState12();

// Game state 14: the main game screen.
void enterState14();
void redrawState14();
void updateState14();

// Game state 16: the in-game screen with the sliding side panel.
void enterState16();
void redrawState16();
void updateState16();

// Game state 22: the full-screen help page.
void enterHelpScreenState();
void redrawHelpScreenState();
void updateHelpScreenState();

// Game state 45: the credits.
void enterCreditsState();
void redrawCreditsState();
void updateCreditsState();

// Game state 106: the front end's main screen.
void enterMainScreenState();
void redrawMainScreenState();
void updateMainScreenState();

// Game state 109.
void enterState109();
void redrawState109();
void updateState109();

// Game state 110.
void enterState110();
void redrawState110();
void updateState110();

// Game state 112.
void enterState112();
void redrawState112();
void updateState112();

// Game state 113.
void enterState113();
void redrawState113();
void updateState113();

// Game state 115.
void enterState115();
void redrawState115();
void updateState115();

// Game state 117.
void enterState117();
void redrawState117();
void updateState117();

// Game state 118.
void enterState118();
void redrawState118();
void updateState118();

// Game state 119.
void enterState119();
void redrawState119();
void updateState119();

// Game state 120.
void enterState120();
void redrawState120();
void updateState120();

// Game state 121.
void enterState121();
void redrawState121();
void updateState121();

// Game state 122.
void enterState122();
void redrawState122();
void updateState122();

// Game state 123.
void enterState123();
void redrawState123();
void updateState123();

// Game state 124.
void enterState124();
void redrawState124();
void updateState124();

// Does nothing: all three callbacks of the blank game state 49.
void ignoreCallback();
