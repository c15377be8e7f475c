#pragma once
// Per-frame input state: the mouse, the keyboard, scrolling by the screen
// edges and arrow keys, and the insert mode of text fields. The window
// procedure writes only the raw words and the held flags; the frame turns
// them into this frame's state, so every reader of a frame sees the same.
#include <cstdint>

#include "platform/input_backend.h"

enum CursorId : int32_t {
    CURSOR_NORMAL = 0,
    CURSOR_ALTERNATIVE = 1,
    CURSOR_DELETE = 2,
    CURSOR_ACTIVE = 3,
    CURSOR_HAND = 4,
    CURSOR_DISABLED = 5,
};

// Wheel codes of MouseInput::wheel.
enum : uint32_t {
    WHEEL_TOWARD_USER = 7,
    WHEEL_AWAY_FROM_USER = 8,
    WHEEL_NOT_TURNED = 9,
};

// Bits of MouseInput::rawButtons.
enum : uint16_t {
    RAW_LEFT = 0x01,
    RAW_RIGHT = 0x10,
    RAW_MIDDLE = 0x40,
};

// clickState values besides the time stamp of a press held still.
enum : int32_t {
    CLICK_MOVED_WHILE_HELD = -1,
    CLICK_RELEASED_AT_PRESS = -2,
    CLICK_RELEASED_ELSEWHERE = -3,
};

constexpr int32_t MOUSE_HISTORY_SIZE = 10;

struct MouseHistoryEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t unused = 0;
    int32_t valid = 0;
};

class MouseInput {
public:
    // Raised while the network shuts down, so that the cursor shows it.
    uint32_t busy = 0;
    uint32_t idleMs = 0;
    uint32_t lastChangeTime = 0;
    uint32_t changed = 0;
    uint32_t moved = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t previousX = 0;
    int32_t previousY = 0;
    uint32_t leftReleased = 0;
    uint32_t middleReleased = 0;
    uint32_t rightReleased = 0;
    uint32_t leftPressed = 0;
    uint32_t middlePressed = 0;
    uint32_t rightPressed = 0;
    uint32_t leftDown = 0;
    uint32_t middleDown = 0;
    uint32_t rightDown = 0;
    uint32_t previousLeftDown = 0;
    uint32_t previousMiddleDown = 0;
    uint32_t previousRightDown = 0;
    uint32_t wheel = WHEEL_NOT_TURNED;
    // The hover state the world view leaves for the cursor: 0 none, 1 the
    // click would act, 2 it would be refused; and whether the cursor shows it.
    uint32_t hoverWord = 0;
    int32_t cursorFeedback = 1;
    // The completed mouse gesture (4 half-size view, 5 hidden interface; 0
    // none) and the game screen's consumed words for them, set to 2 once it
    // acted. Nothing in this edition recognises a gesture.
    int32_t gesture = 0;
    int32_t gestureConsumed[2] = {};
    // Set while the view is dragged with the mouse; the edge scroll waits.
    int32_t dragScroll = 0;
    // The selection drag of the in-game interface; nothing here starts one.
    int32_t dragRect[8] = {};
    int32_t dragging = 0;
    int32_t dragStarted = 0;
    MouseHistoryEntry history[MOUSE_HISTORY_SIZE];
    int32_t historyIndex = 0;
    int32_t clickState = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;
    // The game state current when the left press was seen (-1 none yet):
    // a screen that acts on the press may have moved on before its release.
    int32_t leftPressState = -1;
    // A control took this press (a button acts on the press): its release
    // is no click on what lies under the control.
    int32_t leftPressTaken = 0;
    int32_t pickState = -1;
    // 1 animated cursor files, 2 the program's own cursors, 0 not chosen.
    uint32_t cursorSet = 0;
    // The cursor id setCursor last applied.
    int32_t shownCursor = CURSOR_NORMAL;
    // Slots of activeCursors (not CursorId order).
    enum ActiveSlot { ACTIVE_NORMAL, ACTIVE_DELETE, ACTIVE_ALTERNATIVE, ACTIVE_ACTIVE, ACTIVE_HAND, ACTIVE_DISABLED };
    // Slots of the two cursor sets.
    enum SetSlot { SET_NORMAL, SET_DELETE, SET_ACTIVE, SET_HAND, SET_DISABLED };
    platform::CursorHandle activeCursors[6] = {};
    platform::CursorHandle set1[5] = {};
    platform::CursorHandle set2[5] = {};
    uint16_t rawX = 0;
    uint16_t rawY = 0;
    int16_t rawWheel = 0;
    uint16_t rawButtons = 0;
    // A press and its release between two frames (a touchpad tap sends both
    // at once): the release waits a frame so the press is seen.
    uint16_t unseenPresses = 0;
    uint16_t heldReleases = 0;

    // From the window procedure: code 0 move only, 1/2 left down/up,
    // 3/4 right, 5/6 middle.
    void setButtons(int32_t clientX, int32_t clientY, int32_t code);
    void setWheel(int32_t delta);
    void update();
    // After the update: a left press of this frame was seen in this state.
    void notePressState(int32_t state) {
        if (leftPressed == 0) return;
        leftPressState = state;
        leftPressTaken = 0;
    }
    bool isInRect(int32_t rx, int32_t ry, int32_t w, int32_t h) const;
    void consumeClicks();
    void resetHistory();
    void resetDrag();
    // The cursor resources (normal, delete, alternative) and five further
    // words that nothing passes but 0.
    void loadCursors(int32_t normalResource, int32_t deleteResource, int32_t alternativeResource, int32_t more1,
                     int32_t more2, int32_t more3, int32_t more4, int32_t more5);
    void applyCursorSet();
    void setCursor(int32_t cursorId);

    void reset();
};

class KeyboardInput {
public:
    uint32_t shiftHeld = 0;
    void poll();
    void reset() { *this = KeyboardInput{}; }
};

constexpr uint32_t SCROLL_NONE = 15;

class EdgeScroll {
public:
    uint32_t scrolling = 0;
    // TileDirection: 0 up, clockwise to 7 up-left; 15 none.
    uint32_t direction = SCROLL_NONE;
    uint32_t right = 0;
    uint32_t left = 0;
    uint32_t down = 0;
    uint32_t up = 0;
    uint32_t rightHeld = 0;
    uint32_t leftHeld = 0;
    uint32_t downHeld = 0;
    uint32_t upHeld = 0;
    int32_t startSpeed = 1;
    int32_t msPerStep = 20;
    // The top speed is two thirds of it.
    int32_t speedBasis = 40;
    // 0 normal, 1 fast, 2 slow.
    uint32_t speedMode = 0;
    int32_t speed = 0;
    // While set, the game screen scales the distance by the frame time
    // (40 / ms), so the view moves alike at every frame rate.
    int32_t timeScaling = 0;
    uint32_t startTime = 0;
    uint32_t elapsed = 0;

    void update();
    void reset() { *this = EdgeScroll{}; }
};

class InsertMode {
public:
    uint32_t insertOn = 1;
    void reset() { *this = InsertMode{}; }
};

extern MouseInput gMouseInput;
extern KeyboardInput gKeyboardInput;
extern EdgeScroll gEdgeScroll;
extern InsertMode gInsertMode;
