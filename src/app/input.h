#pragma once
// Per-frame input state: the mouse, the keyboard, scrolling by the screen
// edges and arrow keys, and the insert mode of text fields.
#include <cstdint>

class MouseInput {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t rawX = 0;
    int32_t rawY = 0;
    uint32_t rawButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    int32_t rawWheel = 0;
    int32_t leftPressed = 0;
    int32_t middlePressed = 0;
    int32_t rightPressed = 0;
    int32_t leftDown = 0;
    int32_t middleDown = 0;
    int32_t rightDown = 0;
    // Wheel code of this frame: 8 turned away from the user, 7 toward, 9 not turned.
    int32_t wheel = 9;
    int32_t hoverWord = 0;
    int32_t pickState = 0;
    int32_t cursorSet = 0;

    void setButtons(int32_t code, int32_t clientX, int32_t clientY);
    void setWheel(int32_t delta);
    void update();
    // True when x <= this->x < x + w and y <= this->y < y + h.
    bool isInRect(int32_t left, int32_t top, int32_t width, int32_t height) const {
        return left <= x && x < left + width && top <= y && y < top + height;
    }
    void consumeClicks();
    void resetHistory();
    void resetDrag();
    void loadCursors(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h);
    void reset() { *this = MouseInput{}; }
};

class KeyboardInput {
public:
    int32_t shiftHeld = 0;
    void poll();
    void reset() { *this = KeyboardInput{}; }
};

class EdgeScroll {
public:
    // 1 while the view is being scrolled in some direction.
    int32_t scrolling = 0;
    int32_t speedMode = 0;
    int32_t leftHeld = 0;
    int32_t rightHeld = 0;
    int32_t upHeld = 0;
    int32_t downHeld = 0;
    void update();
    void reset() { *this = EdgeScroll{}; }
};

class InsertMode {
public:
    int32_t insertOn = 1;
    void reset() { *this = InsertMode{}; }
};

extern MouseInput gMouseInput;
extern KeyboardInput gKeyboardInput;
extern EdgeScroll gEdgeScroll;
extern InsertMode gInsertMode;
