#pragma once
// Text drawing in the game's fonts.
class TextDrawer {
public:
    void setUpFonts();
};

extern TextDrawer gTextDrawer;
