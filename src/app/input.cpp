#include "app/input.h"

MouseInput gMouseInput;
KeyboardInput gKeyboardInput;
EdgeScroll gEdgeScroll;
InsertMode gInsertMode;

void MouseInput::setButtons(int32_t code, int32_t clientX, int32_t clientY) {
    // TODO: the full mouse model (edges, history, click state, drag).
    rawX = clientX;
    rawY = clientY;
    switch (code) {
    case 1: rawButtons |= 1u; break;
    case 2: rawButtons &= ~1u; break;
    case 3: rawButtons |= 2u; break;
    case 4: rawButtons &= ~2u; break;
    case 5: rawButtons |= 4u; break;
    case 6: rawButtons &= ~4u; break;
    default: break;
    }
}

void MouseInput::setWheel(int32_t delta) { rawWheel = delta; }

void MouseInput::update() {
    // TODO: edges, held words, wheel codes, history and click state.
    x = rawX;
    y = rawY;
    leftPressed = (rawButtons & 1u) != 0 && leftDown == 0;
    leftDown = (rawButtons & 1u) != 0;
    rightPressed = (rawButtons & 2u) != 0 && rightDown == 0;
    rightDown = (rawButtons & 2u) != 0;
    middlePressed = (rawButtons & 4u) != 0 && middleDown == 0;
    middleDown = (rawButtons & 4u) != 0;
    wheel = rawWheel > 0 ? 8 : rawWheel < 0 ? 7 : 9;
    rawWheel = 0;
}

void MouseInput::consumeClicks() {
    // TODO: the released and previous-down words.
    leftPressed = 0;
    middlePressed = 0;
    rightPressed = 0;
    leftDown = 0;
    middleDown = 0;
    rightDown = 0;
    rawButtons = 0;
}

void MouseInput::resetHistory() {
    // TODO: the movement history.
}

void MouseInput::resetDrag() {
    // TODO: the drag rectangle.
}

void MouseInput::loadCursors(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: cursor files and the two cursor sets.
}

void KeyboardInput::poll() {
    // TODO: read the Shift state from the platform.
}

void EdgeScroll::update() {
    // TODO: direction table and speed ramp.
}
