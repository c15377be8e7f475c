#pragma once
// The three dialog windows: main, side and pop-up.
#include <cstdint>

class DialogWindow {
public:
    int32_t number = 0;
    int32_t shownId = -1;
    int32_t mouseOver = 0;

    explicit DialogWindow(int32_t windowNumber) : number(windowNumber) {}
    void open(int32_t id, int32_t keepMenu = 0);
    void handleInput();
    void draw();
    void reset() {
        shownId = -1;
        mouseOver = 0;
    }
};

extern DialogWindow gMainDialogWindow;
extern DialogWindow gSideDialogWindow;
extern DialogWindow gPopupDialogWindow;
