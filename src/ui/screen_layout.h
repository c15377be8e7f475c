#pragma once
// Screen layouts: arrays of control records and the walker that gives them
// input, draws them and resets them.
#include <cstdint>

class ScreenLayout;

// Buttons, repeat buttons, right-click areas and per-pass callbacks get the
// record's id (a wheel control gets 1 or 2 for the notch instead).
using ControlHandler = void (*)(int32_t id);
// Scroll bars: op 1-7 with the bar's minimum, maximum and value, which the
// handler may change (op 7 passes the page step in place of the value).
using ValueHandler = void (*)(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value);
using ControlDraw = void (*)(int32_t id);
using ValueDraw = void (*)(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t dragging);

// Structural opcodes of `op`.
constexpr uint32_t OP_SUBSTATE_GROUP = 100;
constexpr uint32_t OP_SUBSTATE_STOP = 101;
constexpr uint32_t OP_END = 102;
constexpr uint32_t OP_STOP = 103;
constexpr uint32_t OP_LEAVE_CALLBACK = 7;
constexpr uint32_t OP_SLIDE_STOP = 8;
constexpr uint32_t OP_DIALOG_STOP = 9;
constexpr uint32_t OP_GROUP_HEAD = 0x01000000;
constexpr uint32_t OP_TAB_PAGE = 0x11000000;
constexpr uint32_t OP_TAB_HEADER = 0x21000000;

// Flag bits of a control's `op`; bits 0-22 are its kind.
constexpr uint32_t CONTROL_KIND_MASK = 0x007FFFFF;
constexpr uint32_t CONTROL_LATE = 1u << 23;
constexpr uint32_t CONTROL_MEMBER = 1u << 25;
constexpr uint32_t CONTROL_RADIO = 1u << 26;
constexpr uint32_t CONTROL_RADIO_LEADER = 1u << 27;
constexpr uint32_t CONTROL_INACTIVE = 1u << 31;
// Set by the construction on a group head followed by tab pages.
constexpr uint32_t GROUP_HAS_TAB_PAGES = 1u << 29;

// Control kinds.
constexpr uint32_t KIND_PER_PASS = 0;
constexpr uint32_t KIND_SCROLL_TIME = 1;
constexpr uint32_t KIND_REPEAT_BUTTON = 2;
constexpr uint32_t KIND_BUTTON = 3;
constexpr uint32_t KIND_RIGHT_CLICK = 4;
constexpr uint32_t KIND_HORIZONTAL_SCROLL_BAR = 5;
constexpr uint32_t KIND_VERTICAL_SCROLL_BAR = 6;

// Styles.
constexpr int32_t STYLE_NONE = 0;
constexpr int32_t STYLE_DRAW = 1;
constexpr int32_t STYLE_WHEEL = 2;
constexpr int32_t STYLE_SPRITE = 3;
constexpr int32_t STYLE_VALUE = 4;

// Position flags: x moved right on wide screens, y from the screen's top.
constexpr int32_t X_RIGHT_ANCHORED = 1 << 30;
constexpr int32_t Y_FROM_SCREEN_TOP = 1 << 29;
// An x of this value (bit 30 ignored) takes the position from the element
// position table; y then holds the element number.
constexpr uint32_t X_FROM_POSITION_TABLE = 0x80000000u;
// Sprite controls: bit 30 of `code` asks for the pixel-accurate hit test.
constexpr int32_t CODE_PIXEL_HIT_TEST = 1 << 30;
constexpr int32_t CODE_ITEM_MASK = 0x007FFFFF;

constexpr int32_t NOT_DRAGGING = -1000;
constexpr int32_t REPEAT_TABLE_SIZE = 100;

// Walker passes.
constexpr int32_t PASS_INPUT = 0;
constexpr int32_t PASS_DRAW = 1;
constexpr int32_t PASS_RESET = 2;
constexpr int32_t PASS_LATE_DRAW = 3;

// One record of a layout array. The fields up to `style` are the static
// description; the rest is run-time state, zero in the arrays.
struct LayoutControl {
    uint32_t op = OP_END;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    ControlHandler handler = nullptr;
    ValueHandler valueHandler = nullptr;
    int32_t id = 0;
    ControlDraw draw = nullptr;
    ValueDraw valueDraw = nullptr;
    // Sprite controls: item and hit-test flag; scroll bars: the minimum thumb
    // length; sub-state groups, group heads and tab pages: their record count.
    int32_t code = 0;
    int32_t style = STYLE_NONE;
    // Tab-page number of a tab page or a radio record.
    int32_t page = 0;
    // Hover-hint row (0 none) and tooltip claim (1-7 claims).
    uint16_t hint = 0;
    int16_t tooltipClaim = 0;

    int16_t element = -1;
    int16_t hovered = 0;
    int16_t pressed = 0;
    int16_t hidden = 0;
    int32_t disabled = 0;
    uint32_t pressTime = 0;
    uint32_t stepTime = 0;
    int32_t repeatCount = 0;
    int32_t minValue = 0;
    int32_t maxValue = 0;
    int32_t value = 0;
    int32_t grabOffset = 0;
    ScreenLayout* layout = nullptr;

    uint32_t kind() const { return op & CONTROL_KIND_MASK; }
    bool isScrollBar() const {
        return kind() == KIND_HORIZONTAL_SCROLL_BAR || kind() == KIND_VERTICAL_SCROLL_BAR;
    }
    // Position relative to the layout origin, with the position flags applied.
    int32_t relativeX() const;
    int32_t relativeY() const;

    // Pass 0; non-zero when the walk must stop.
    int32_t processInput();
    // Passes 1 and 3 (the record's `draw` is its callback).
    void drawInPass(int32_t slideOffset);
    void reset();

private:
    void scrollBarInput(int32_t screenX, int32_t screenY);
};

// The description of the control whose callback runs.
struct CurrentControl {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Press state OR hovered: 0 normal, 1 hovered, 2 pressed, 3 both.
    int32_t state = 0;
    int32_t item = 0;
    // An input handler that clears it lets the walk go on to later records.
    int32_t stopWalk = 0;
    // Copied in before a draw callback and back after it.
    int32_t disabled = 0;
    // A repeat button's count, copied back after its handler.
    int32_t repeatCount = 0;

    void reset() { *this = CurrentControl{}; }
};

extern CurrentControl gCurrentControl;
// Set by the input walk when the mouse is over a control.
extern int32_t gMouseOverControl;

// A record of the given kind at (x, y), w x h, that its own callback draws.
LayoutControl drawnControl(uint32_t op, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id,
                           ControlHandler handler, ControlDraw draw);

class ScreenLayout {
public:
    LayoutControl* controls = nullptr;
    // Screen origin the controls' positions are added to.
    int32_t x = 0;
    int32_t y = 0;
    int32_t fresh = 0;
    int32_t slideOffset = 0;
    int32_t tooltipPhase = 0;  // 0 idle, 1 waiting, 2 showing
    int32_t tooltipMouseX = -1000;
    int32_t tooltipMouseY = 0;
    int32_t tooltipX = 0;
    int32_t tooltipY = 0;
    int32_t tooltipSection = 0;
    int32_t tooltipString = 0;
    uint32_t tooltipWaitStart = 0;
    LayoutControl* hovered = nullptr;
    LayoutControl* tooltipControl = nullptr;
    int32_t tooltipClaimed = 0;

    ScreenLayout() = default;
    explicit ScreenLayout(LayoutControl* array) { build(array); }

    // Takes an array ended by the end record: clears its run-time words,
    // counts group members, passes group callbacks on to members and marks
    // radio leaders.
    void build(LayoutControl* array);
    void walk(int32_t pass);
    void processInput();
    void updateHoverHint();
    // The reset pass, and the tooltip back to idle.
    void reset();
    // The reset pass, tooltip idle and `fresh` set: what making a layout
    // current or opening its dialog does.
    void restart();
    void applyPositionSet(int32_t set);
    // Number of records before the end record.
    int32_t recordCount() const { return count_; }

private:
    void drawTooltip();

    int32_t count_ = 0;
};

// 1 at the repeat counts at which a held repeat button acts.
extern const uint8_t REPEAT_STEPS[REPEAT_TABLE_SIZE];
