#pragma once
// The in-game scroll of the view by the screen edges and the arrow keys.

// Once per frame in the game screens: the edge scroller's distance in its
// direction, then the scroll clamped.
void scrollViewByEdge();
