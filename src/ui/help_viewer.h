#pragma once
// The help pages viewer.
#include <cstdint>

struct HelpRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

class HelpViewer {
public:
    int32_t windowOpen = 0;
    // Set when the page must be drawn again; the right-half page draws only then.
    int32_t redrawFlag = 0;
    HelpRect frame;
    HelpRect pageArea;
    // Origin of the visible screen inside the drawing target.
    int32_t viewOriginX = 0;
    int32_t viewOriginY = 0;

    void openPage(int32_t page);
    void close();
    void reset();
    // Sets the frame and derives the page area from the margins.
    void setFrame(int32_t x, int32_t y, int32_t w, int32_t h);
    // Draws the page and its pictures inside the page area.
    void drawWindow();
};

extern HelpViewer gHelpViewer;
