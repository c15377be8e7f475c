#pragma once
// Text drawing in the game's fonts.
class TextDrawer {
public:
    void setUpFonts();
    // Clip columns back to 0 and 10000.
    void resetClipColumns();
};

extern TextDrawer gTextDrawer;
