#pragma once
// The three dialog windows: main, side and pop-up. Each shows at most one
// dialog, copied from its definition when it opens.
#include <cstdint>

#include "ui/dialog_defs.h"

// Told the chosen row or value of a pop-up, or -1 when it was cancelled.
using PopupCallback = void (*)(int32_t choice);

// Parameters of the slider pop-up (side window).
struct SliderPopupBlock {
    int32_t lowValue = 0;
    int32_t highValue = 0;
    int32_t labelSection = -1;
    int32_t labelString = -1;
    int32_t sliderPosition = 0;
    int32_t* intTarget = nullptr;
    uint16_t* shortTarget = nullptr;
    PopupCallback callback = nullptr;
};

// Parameters of the list pop-up (main window).
struct ListPopupBlock {
    int32_t listSection = 0;
    int32_t firstString = 0;
    int32_t chosenIndex = -1;
    int32_t* resultTarget = nullptr;
    PopupCallback callback = nullptr;
    int32_t rowCount = 0;
};

// Milliseconds per fade level of a fading dialog.
constexpr uint32_t DIALOG_FADE_STEP_MS = 75;
constexpr int32_t DIALOG_FADE_FULL = 32;

class DialogWindow {
public:
    int32_t number = 0;
    // The shown definition, with x, y, w and h replaced by the placed values.
    DialogDef shown;
    int32_t shownId = -1;
    int32_t dragging = 0;
    int32_t grabX = 0;
    int32_t grabY = 0;
    SliderPopupBlock slider;
    ListPopupBlock list;
    int32_t fadeLevel = DIALOG_FADE_FULL;  // 0-32, 32 fully shown
    int32_t closing = 0;
    uint32_t fadeStart = 0;
    // The level a fade-out starts from.
    int32_t fadeOutFrom = DIALOG_FADE_FULL;
    int32_t justOpened = 0;
    // The sub-state the layout walks of this window see.
    int32_t subState = 0;
    // 1 when the window took the mouse in this frame's input, -1 when an
    // owner asks that it not block this frame, else 0.
    int32_t mouseOver = 0;

    explicit DialogWindow(int32_t windowNumber) : number(windowNumber) {}

    // Shows a dialog, or closes the window for id -1. An id without a
    // definition closes the window and returns false.
    bool open(int32_t id, int32_t keepMenu = 0);
    // The same at a position (and size) in screen pixels, held on the screen.
    bool openAtPosition(int32_t id, int32_t x, int32_t y);
    bool openAt(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
    // Draws a dialog once, presents it at once and leaves the window closed.
    bool showImmediately(int32_t id);
    // Fades out a fading dialog, closes any other at once.
    void close();
    void handleInput();
    void draw();
    // The shown dialog's body; false (outputs unchanged) when closed.
    bool contentRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
    bool isShowing() const { return shownId != -1; }

    void reset() { *this = DialogWindow(number); }

private:
    // Steps shared by the open operations up to copying the definition;
    // false when the id has no definition (the window is then closed).
    bool takeDefinition(int32_t id, bool closeMenu);
    void roundToTiles();
    void place();
    void clampToScreen();
    void startShowing();
    void drawFrame(int32_t px, int32_t py, int32_t wd, int32_t hb);
    void drawTiledBorder(int32_t px, int32_t py);
};

extern DialogWindow gMainDialogWindow;
extern DialogWindow gSideDialogWindow;
extern DialogWindow gPopupDialogWindow;

// The shown window's just-opened flag, published to its draw callbacks.
extern int32_t gDialogJustOpened;

// The frame's input to the three windows, in the order the tutorial state
// asks for: pop-up, side, main (or side, main, pop-up in the tutorial).
void giveInputToDialogWindows();
// True when one of the windows took the mouse in its last input.
bool isMouseOverDialogWindow();
