#include "app/input.h"

#include <cstdio>
#include <string>

#include "app/cursor_file.h"
#include "app/display.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screens/menu_history.h"
#include "ui/dialog_window.h"

MouseInput gMouseInput;
KeyboardInput gKeyboardInput;
EdgeScroll gEdgeScroll;
InsertMode gInsertMode;

namespace {

// The pop-up window's help dialog keeps the screen border from scrolling.
constexpr int32_t DIALOG_HELP_POPUP = 15;

// One button's held word and its edges for this frame.
void updateButton(bool held, uint32_t* down, uint32_t previousDown, uint32_t* pressed, uint32_t* released,
                  uint32_t* changed) {
    *down = held ? 1 : 0;
    *pressed = (held && previousDown == 0) ? 1 : 0;
    *released = (!held && previousDown != 0) ? 1 : 0;
    if (*down != previousDown) *changed = 1;
}

// The files of cursor set 1, in the slots of a cursor set.
const char* const kCursorFiles[5] = {"sword.ani", "delete.ani", "sword_active.ani", "hand.ani", "sword_disabled.ani"};

// Cursor resources of the program. Their images are ours to choose: the
// system's own cursors stand in for them.
platform::SystemCursor resourceCursor(int32_t resource) {
    switch (resource) {
    case 105: return platform::SystemCursor::Crosshair;  // delete
    case 114: return platform::SystemCursor::No;         // disabled and alternative
    default: return platform::SystemCursor::Arrow;       // 104 and any other
    }
}

platform::CursorHandle loadCursorFile(const char* name) {
    std::string path;
    platform::CursorAnimation animation;
    std::string reason;
    platform::CursorHandle handle = 0;
    bool fileRead = false;
    if (!platform::findBelow(platform::dataRoot(), name, &path)) {
        path = platform::dataRoot() + "/" + name;
        reason = "is missing";
    } else if (loadAnimatedCursorFile(path, &animation, &reason)) {
        handle = platform::makeAnimatedCursor(animation);
        if (handle == 0) reason = "cannot be made into a cursor";
        fileRead = true;
    }
    if (handle == 0) {
        handle = platform::makeSystemCursor(platform::SystemCursor::Arrow);
        // A display that makes no cursors at all (the headless one) refuses
        // a good file too: that is no fault of the file.
        if (!fileRead || handle != 0)
            std::fprintf(stderr, "nembrel: cursor file %s %s; using the system arrow\n", path.c_str(), reason.c_str());
    }
    return handle;
}

}  // namespace

void MouseInput::setButtons(int32_t clientX, int32_t clientY, int32_t code) {
    rawX = static_cast<uint16_t>(clientX);
    rawY = static_cast<uint16_t>(clientY);
    uint16_t bit = 0;
    switch (code) {
    case 1: case 2: bit = RAW_LEFT; break;
    case 3: case 4: bit = RAW_RIGHT; break;
    case 5: case 6: bit = RAW_MIDDLE; break;
    default: return;
    }
    if (code % 2 == 1) {
        rawButtons |= bit;
        unseenPresses |= bit;
        heldReleases &= static_cast<uint16_t>(~bit);
    } else if ((unseenPresses & bit) != 0) {
        heldReleases |= bit;
    } else {
        rawButtons &= static_cast<uint16_t>(~bit);
    }
}

void MouseInput::setWheel(int32_t delta) { rawWheel = static_cast<int16_t>(delta); }

void MouseInput::update() {
    uint32_t now = platform::nowMs();
    previousX = x;
    previousY = y;
    previousLeftDown = leftDown;
    previousMiddleDown = middleDown;
    previousRightDown = rightDown;
    changed = 0;
    x = rawX;
    y = rawY;

    if (x != previousX || y != previousY) {
        changed = 1;
        moved = 1;
        history[historyIndex] = MouseHistoryEntry{x, y, 0, 1};
        historyIndex = (historyIndex + 1) % MOUSE_HISTORY_SIZE;
    }

    int sx = 0, sy = 0;
    platform::cursorScreenPosition(&sx, &sy);
    screenX = sx;
    screenY = sy;
    if (gPopupDialogWindow.shownId != DIALOG_HELP_POPUP) {
        // Full screen the position is a pixel of the game's image, which
        // may be smaller than the desktop it is scaled onto: its edges are
        // the image's.
        const int32_t edgeWidth = gDisplay.fullScreen != 0 ? gDisplay.modeWidth : gDisplay.desktopWidth;
        const int32_t edgeHeight = gDisplay.fullScreen != 0 ? gDisplay.modeHeight : gDisplay.desktopHeight;
        if (screenX < 1) gEdgeScroll.left = 1;
        if (screenX >= edgeWidth - 1) gEdgeScroll.right = 1;
        if (screenY < 1) gEdgeScroll.up = 1;
        if (screenY >= edgeHeight - 1) gEdgeScroll.down = 1;
    }

    updateButton((rawButtons & RAW_RIGHT) != 0, &rightDown, previousRightDown, &rightPressed, &rightReleased, &changed);
    updateButton((rawButtons & RAW_MIDDLE) != 0, &middleDown, previousMiddleDown, &middlePressed, &middleReleased,
                 &changed);

    bool leftHeld = (rawButtons & RAW_LEFT) != 0;
    if (leftHeld) {
        if (previousLeftDown == 0) {
            clickState = static_cast<int32_t>(now);
            pressX = x;
            pressY = y;
        } else if (x != pressX || y != pressY) {
            clickState = CLICK_MOVED_WHILE_HELD;
        }
    } else if (x != pressX) {
        clickState = CLICK_RELEASED_ELSEWHERE;
    } else if (y == pressY && clickState != CLICK_MOVED_WHILE_HELD) {
        clickState = CLICK_RELEASED_AT_PRESS;
    } else {
        clickState = CLICK_RELEASED_ELSEWHERE;
    }
    updateButton(leftHeld, &leftDown, previousLeftDown, &leftPressed, &leftReleased, &changed);

    if (changed != 0) {
        lastChangeTime = now;
        idleMs = 0;
    } else {
        idleMs = now - lastChangeTime;
    }

    wheel = rawWheel > 0 ? WHEEL_AWAY_FROM_USER : rawWheel < 0 ? WHEEL_TOWARD_USER : WHEEL_NOT_TURNED;
    rawWheel = 0;

    rawButtons &= static_cast<uint16_t>(~heldReleases);
    unseenPresses = 0;
    heldReleases = 0;
}

bool MouseInput::isInRect(int32_t rx, int32_t ry, int32_t w, int32_t h) const {
    return rx <= x && x < rx + w && ry <= y && y < ry + h;
}

void MouseInput::consumeClicks() {
    leftReleased = middleReleased = rightReleased = 0;
    leftPressed = middlePressed = rightPressed = 0;
    leftDown = middleDown = rightDown = 0;
    previousLeftDown = previousMiddleDown = previousRightDown = 0;
    rawButtons = 0;
    unseenPresses = 0;
    heldReleases = 0;
}

void MouseInput::resetHistory() {
    for (MouseHistoryEntry& entry : history) entry = MouseHistoryEntry{};
    history[0] = MouseHistoryEntry{x, y, 0, 1};
    historyIndex = 1;
    previousX = x;
    previousY = y;
    lastChangeTime = platform::nowMs();
    idleMs = 0;
}

void MouseInput::resetDrag() {
    for (int32_t& word : dragRect) word = 0;
    dragging = 0;
    dragStarted = 0;
}

void MouseInput::loadCursors(int32_t normalResource, int32_t deleteResource, int32_t alternativeResource, int32_t,
                             int32_t, int32_t, int32_t, int32_t) {
    set2[SET_NORMAL] = platform::makeSystemCursor(resourceCursor(normalResource));
    set2[SET_HAND] = platform::makeSystemCursor(resourceCursor(normalResource));
    set2[SET_DELETE] = platform::makeSystemCursor(resourceCursor(deleteResource));
    set2[SET_ACTIVE] = platform::makeSystemCursor(platform::SystemCursor::Wait);
    set2[SET_DISABLED] = platform::makeSystemCursor(resourceCursor(alternativeResource));
    set1[SET_NORMAL] = loadCursorFile(kCursorFiles[SET_NORMAL]);
    set1[SET_DELETE] = loadCursorFile(kCursorFiles[SET_DELETE]);
    set1[SET_ACTIVE] = loadCursorFile(kCursorFiles[SET_ACTIVE]);
    set1[SET_HAND] = loadCursorFile(kCursorFiles[SET_HAND]);
    set1[SET_DISABLED] = loadCursorFile(kCursorFiles[SET_DISABLED]);
    if (cursorSet == 0) cursorSet = gDisplay.lacksCursorCapability != 0 ? 2 : 1;
    applyCursorSet();
    if (alternativeResource != 0) {
        activeCursors[ACTIVE_ALTERNATIVE] = platform::makeSystemCursor(resourceCursor(alternativeResource));
    }
}

void MouseInput::applyCursorSet() {
    const platform::CursorHandle* set = cursorSet == 2 ? set2 : set1;
    activeCursors[ACTIVE_NORMAL] = set[SET_NORMAL];
    activeCursors[ACTIVE_DELETE] = set[SET_DELETE];
    activeCursors[ACTIVE_ACTIVE] = set[SET_ACTIVE];
    activeCursors[ACTIVE_HAND] = set[SET_HAND];
    activeCursors[ACTIVE_DISABLED] = set[SET_DISABLED];
}

void MouseInput::setCursor(int32_t cursorId) {
    shownCursor = cursorId;
    int slot = ACTIVE_DELETE;
    switch (cursorId) {
    case CURSOR_NORMAL: slot = ACTIVE_NORMAL; break;
    case CURSOR_ALTERNATIVE: slot = ACTIVE_ALTERNATIVE; break;
    case CURSOR_ACTIVE: slot = ACTIVE_ACTIVE; break;
    case CURSOR_HAND: slot = ACTIVE_HAND; break;
    case CURSOR_DISABLED: slot = ACTIVE_DISABLED; break;
    default: break;
    }
    platform::showCursor(activeCursors[slot], platform::nowMs());
}

void MouseInput::reset() { *this = MouseInput{}; }

void KeyboardInput::poll() { shiftHeld = platform::shiftKeyHeld() ? 1 : 0; }

void EdgeScroll::update() {
    uint32_t now = platform::nowMs();
    int32_t topSpeed = (2 * speedBasis) / 3;
    int32_t step = msPerStep;
    if (!gMenuHistory.isMenuOpen()) {
        if (rightHeld != 0) right = 1;
        if (leftHeld != 0) left = 1;
        if (upHeld != 0) up = 1;
        if (downHeld != 0) down = 1;
    }
    if (up != 0) {
        direction = left != 0 ? 7 : right != 0 ? 1 : 0;
    } else if (down != 0) {
        direction = left != 0 ? 5 : right != 0 ? 3 : 4;
    } else {
        direction = left != 0 ? 6 : right != 0 ? 2 : SCROLL_NONE;
    }
    if (direction == SCROLL_NONE) {
        scrolling = 0;
        speed = startSpeed;
        right = left = down = up = 0;
        startTime = now;
        elapsed = now;
        return;
    }
    scrolling = 1;
    if (speedMode == 1) {
        step = step - step / 3;
        topSpeed = topSpeed * 133 / 100;
    } else if (speedMode == 2) {
        step = step + step / 2;
        topSpeed = topSpeed / 2;
    }
    // The view sets the step; one below a millisecond would divide by zero.
    if (step < 1) step = 1;
    elapsed = now - startTime;
    int64_t steps = elapsed / static_cast<uint32_t>(step);
    speed = steps > topSpeed ? topSpeed : static_cast<int32_t>(steps);
    right = left = down = up = 0;
}
