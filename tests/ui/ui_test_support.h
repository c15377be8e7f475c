#pragma once
// Recording callbacks and record builders shared by the framework's tests.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/screen_layout.h"

namespace uitest {

// What the recording callbacks saw, in order.
extern std::vector<std::string> gEvents;

// "in:<id>" for an input handler.
void recordInput(int32_t id);
// "draw:<id>:<state>" for a draw callback, the state read from the current control.
void recordDraw(int32_t id);
std::string joinedEvents();

// A control of a kind with the recording callbacks (style 1).
LayoutControl control(uint32_t op, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id);
// A per-pass record (kind 0, style 1) that records every input pass.
LayoutControl perPass(int32_t id, uint32_t flags = 0);
LayoutControl structural(uint32_t op, int32_t id = 0);

// Puts the mouse at a position with the buttons' words of one frame.
struct MouseFrame {
    int32_t x = 0;
    int32_t y = 0;
    bool leftPressed = false;
    bool leftDown = false;
    bool rightPressed = false;
    bool middleDown = false;
    int32_t wheel = 9;
};
void setMouse(const MouseFrame& frame);

}  // namespace uitest
