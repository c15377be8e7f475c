/*
 * Builds layout records whose callbacks log to one shared list, so a test can compare
 * joinedEvents() with the expected order of calls. Nothing here empties the list: entries pile up
 * until a test clears it.
 */
#include "ui_test_support.h"

#include "app/input.h"

namespace uitest {

std::vector<std::string> gEvents;

void recordInput(int32_t id) { gEvents.push_back("in:" + std::to_string(id)); }

void recordDraw(int32_t id) {
    // The state is whatever the current control holds at the call: id 7 in state 2 logs
    // "draw:7:2".
    gEvents.push_back("draw:" + std::to_string(id) + ":" + std::to_string(gCurrentControl.state));
}

std::string joinedEvents() {
    std::string text;
    for (const std::string& event : gEvents) {
        if (!text.empty()) text += ' ';
        text += event;
    }
    return text;
}

LayoutControl control(uint32_t op, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id) {
    return drawnControl(op, x, y, w, h, id, recordInput, recordDraw);
}

LayoutControl perPass(int32_t id, uint32_t flags) { return control(KIND_PER_PASS | flags, 0, 0, 0, 0, id); }

LayoutControl structural(uint32_t op, int32_t id) {
    LayoutControl record;
    record.op = op;
    record.id = id;
    return record;
}

void setMouse(const MouseFrame& frame) {
    gMouseInput.x = frame.x;
    gMouseInput.y = frame.y;
    gMouseInput.leftPressed = frame.leftPressed ? 1 : 0;
    // A press implies held, so leftPressed alone sets both words.
    gMouseInput.leftDown = frame.leftDown || frame.leftPressed ? 1 : 0;
    gMouseInput.rightPressed = frame.rightPressed ? 1 : 0;
    // MouseFrame has no held flag for this button, so it is down only while pressed.
    gMouseInput.rightDown = frame.rightPressed ? 1 : 0;
    gMouseInput.middleDown = frame.middleDown ? 1 : 0;
    gMouseInput.wheel = frame.wheel;
}

}  // namespace uitest
