/*
 * Runs screens that are described as flat arrays of control records. Building a layout links the
 * records and stores group sizes in them; one walk then serves input, drawing, late drawing and
 * reset, using those sizes to skip groups and tab pages that are not current. Controls and their
 * callbacks exchange state through gCurrentControl. The input pass also notes which control is
 * under the mouse, and the hint code works from that afterwards. Restarting a layout marks it
 * fresh, which makes scroll bars fetch their range and value from their handlers until an input
 * pass has ended.
 */
#include "ui/screen_layout.h"

#include <cstdint>

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "ui/dialog_window.h"
#include "ui/hover_hint.h"
#include "ui/layout_manager.h"

// Filled in for one control at a time, just before its callback runs. Some fields are read back
// afterwards: stopWalk and repeatCount after a handler, state and disabled after drawing.
CurrentControl gCurrentControl;
int32_t gMouseOverControl = 0;

// A held repeat button first acts after 10 steps, then at shrinking
// intervals, and at every step once the count reaches 99.
const uint8_t REPEAT_STEPS[REPEAT_TABLE_SIZE] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0-19
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,  // 20-39
    1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,  // 40-59
    1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0,  // 60-79
    1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1,  // 80-99
};

namespace {

// Milliseconds a held repeat button waits between steps.
constexpr uint32_t REPEAT_STEP_MS = 40;
// How long the mouse must rest on a control before its tooltip shows.
constexpr uint32_t TOOLTIP_DELAY_MS = 200;
constexpr int32_t TOOLTIP_FONT = 17;
constexpr uint32_t TOOLTIP_TEXT_COLOUR = 0x6CE66F;  // RGB (111, 230, 108)

int32_t clampRepeatCount(int32_t count) {
    if (count < 0) return 0;
    if (count > REPEAT_TABLE_SIZE - 1) return REPEAT_TABLE_SIZE - 1;
    return count;
}

// The thumb of a scroll bar on a track of length L. The thumb never grows
// past the track, so the page step and the drag never divide by zero or by
// a negative length.
void thumbGeometry(int32_t trackLength, int32_t minValue, int32_t maxValue, int32_t value, int32_t minThumb,
                   int32_t* thumb, int32_t* offset) {
    // Worked out in 64 bits, since the distance between two 32-bit limits may not fit in 32.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= 0) {
        *thumb = trackLength;
        *offset = 0;
        return;
    }
    int64_t length = trackLength;
    int64_t t = length / (range + 1);
    if (t < minThumb) t = minThumb;
    // Rounded up to a multiple of 12. On a track of 100 with values 0 to 9 and a minimum of 20,
    // the share of 10 is raised to 20 and then to 24, which leaves 76 free; value 3 puts the thumb
    // at 3 * 76 / 9 = 25.
    t = (t + 11) / 12 * 12;
    if (t > length) t = length;
    int64_t free = length - t;
    int64_t o = free > 0 ? (static_cast<int64_t>(value) - minValue) * free / range : 0;
    // A value outside the range would push the thumb off the track, so it is held at the nearer
    // end.
    if (o + t > length) o = free;
    if (o < 0) o = 0;
    *thumb = static_cast<int32_t>(t);
    *offset = static_cast<int32_t>(o);
}

// The lower limit is applied last, so it wins if the limits are the wrong way round.
void clampValue(LayoutControl& c) {
    if (c.value > c.maxValue) c.value = c.maxValue;
    if (c.value < c.minValue) c.value = c.minValue;
}

// A handler may report an empty range, such as 0 to -3. It becomes the single value 0 instead of a
// negative range.
void raiseMaxAndClamp(LayoutControl& c) {
    if (c.maxValue < c.minValue) c.maxValue = c.minValue;
    clampValue(c);
}

bool anyButtonDown() { return gMouseInput.leftDown != 0 || gMouseInput.rightDown != 0 || gMouseInput.middleDown != 0; }

}  // namespace

LayoutControl drawnControl(uint32_t op, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id,
                           ControlHandler handler, ControlDraw draw) {
    LayoutControl record;
    record.op = op;
    record.x = x;
    record.y = y;
    record.w = w;
    record.h = h;
    record.id = id;
    record.handler = handler;
    record.draw = draw;
    // Without a draw callback the control paints nothing, but its handler still takes input.
    record.style = draw != nullptr ? STYLE_DRAW : STYLE_NONE;
    return record;
}

// Distance from the layout's left edge; the anchor flag is stored inside x and masked off first.
// Positions are laid out for a width of 800, so an anchored 700 becomes 924 at 1024 and 540 at
// 640.
int32_t LayoutControl::relativeX() const {
    int32_t bare = x & ~X_RIGHT_ANCHORED;
    // A position still waiting for its element position counts as 0.
    if (static_cast<uint32_t>(bare) == X_FROM_POSITION_TABLE) bare = 0;
    // Right-anchored controls keep their distance from the screen's right
    // edge in every display size, 640 x 480 included.
    if ((x & X_RIGHT_ANCHORED) != 0) bare += gDisplay.modeWidth - 800;
    return bare;
}

int32_t LayoutControl::relativeY() const {
    int32_t bare = y & ~Y_FROM_SCREEN_TOP;
    // Callers add the layout's y. Where that equals the manager's originY the two cancel out,
    // leaving a distance from the top of the screen.
    if ((y & Y_FROM_SCREEN_TOP) != 0) bare -= gLayoutManager.originY;
    return bare;
}

// A nonzero result ends the input walk. It comes from stopWalk, which is set to 1 before the
// handler runs; a handler that clears it lets the records behind this one see the same input.
int32_t LayoutControl::processInput() {
    bool valueControl = isScrollBar();
    if (hidden != 0 || disabled != 0) return 0;
    if (valueControl ? valueHandler == nullptr : handler == nullptr) return 0;
    hovered = 0;
    uint32_t controlKind = kind();
    if (controlKind == KIND_PER_PASS) {
        handler(id);
        return 0;
    }
    // Calls the handler on every pass while the edge scroll runs. At other times the control goes
    // on to the hit test like an ordinary button.
    if (controlKind == KIND_SCROLL_TIME && gEdgeScroll.scrolling != 0) {
        handler(id);
        return 0;
    }
    int32_t screenX = layout->x + relativeX();
    int32_t screenY = layout->y + relativeY();
    // Scroll bars never end the walk and never become the layout's hovered control, so they get no
    // hint.
    if (valueControl) {
        scrollBarInput(screenX, screenY);
        return 0;
    }

    gCurrentControl.stopWalk = 1;
    bool pixelTest = style == STYLE_SPRITE && (code & CODE_PIXEL_HIT_TEST) != 0;
    if (!pixelTest && !gMouseInput.isInRect(screenX, screenY, w, h)) return 0;
    gMouseOverControl = 1;
    gCurrentControl.x = screenX;
    gCurrentControl.y = screenY;
    if (pixelTest) {
        gCurrentControl.item = code & CODE_ITEM_MASK;
        gCurrentControl.state = pressed | hovered;
        if (gControlGraphics.hitTestControlSprite() == 0) return 0;
    }
    // Where controls overlap, the last one the walk reaches replaces the earlier ones and supplies
    // the hint.
    layout->hovered = this;
    if (this != layout->tooltipControl && layout->tooltipClaimed == 0 && tooltipClaim >= 1 && tooltipClaim <= 7) {
        layout->tooltipControl = this;
        // Lets at most one control take over the tooltip in each input pass; the flag is cleared
        // when the next pass begins.
        layout->tooltipClaimed = 1;
    }
    hovered = 1;

    uint32_t now = platform::nowMs();
    auto press = [&]() {
        pressTime = now;
        stepTime = now;
        // Hovered is 1 and pressed is 2, so both fit into one state value: 3 is a press with the
        // mouse on the control.
        pressed = 2;
        gCurrentControl.repeatCount = 0;
        handler(id);
        repeatCount = 0;
        return gCurrentControl.stopWalk;
    };
    // Left presses pass over a right-click control without being marked as taken.
    if (controlKind == KIND_RIGHT_CLICK) return gMouseInput.rightPressed != 0 ? press() : 0;
    if (gMouseInput.leftPressed != 0) {
        gMouseInput.leftPressTaken = 1;
        return press();
    }
    if (controlKind == KIND_REPEAT_BUTTON && gMouseInput.leftDown != 0) {
        stepTime = now;
        pressed = 2;
        // From the first repeat step on, pressTime marks the last counted step and not the press.
        // At 40 ms or more per step, the first repeat at count 10 comes no sooner than 400 ms
        // after the press, and the second at count 20 no sooner than 800 ms. The unsigned
        // difference stays right when the clock wraps.
        if (now - pressTime < REPEAT_STEP_MS) return 0;
        repeatCount = clampRepeatCount(repeatCount + 1);
        pressTime = stepTime;
        gCurrentControl.repeatCount = repeatCount;
        if (REPEAT_STEPS[repeatCount] == 0) return 0;
        handler(id);
        // The handler may have changed the count; it indexes the repeat
        // table on the next step, so it is held to the table.
        repeatCount = clampRepeatCount(gCurrentControl.repeatCount);
        return gCurrentControl.stopWalk;
    }
    if (style == STYLE_WHEEL && (gMouseInput.wheel == 7 || gMouseInput.wheel == 8)) {
        // The wheel passes a direction, 2 or 1, where the handler otherwise gets the control's id.
        // Each wheel event makes 10 calls, or 100 with the middle button held, and the last call
        // decides whether the walk stops.
        int32_t argument = gMouseInput.wheel == 7 ? 2 : 1;
        pressTime = now;
        stepTime = now;
        pressed = 2;
        int32_t calls = gMouseInput.middleDown != 0 ? 100 : 10;
        for (int32_t i = 0; i < calls; ++i) handler(argument);
        repeatCount = 0;
        return gCurrentControl.stopWalk;
    }
    return 0;
}

// Talks to the value handler by operation number: 1 loads range and value, 4 runs on each later
// pass, 6 and 5 answer the wheel, 3 reports a grabbed or dragged thumb, 7 offers the page step and
// 2 reports a page move. The handler gets pointers and may change the limits or the value at any
// of these, which is why the value is clamped again afterwards.
void LayoutControl::scrollBarInput(int32_t screenX, int32_t screenY) {
    if (layout->fresh != 0) {
        valueHandler(id, 1, &minValue, &maxValue, &value);
        grabOffset = NOT_DRAGGING;
        raiseMaxAndClamp(*this);
        return;
    }
    clampValue(*this);
    valueHandler(id, 4, &minValue, &maxValue, &value);
    // No hit test comes before this, so the wheel reaches the bar wherever the mouse is.
    if (gMouseInput.wheel == 7) valueHandler(id, 6, &minValue, &maxValue, &value);
    if (gMouseInput.wheel == 8) valueHandler(id, 5, &minValue, &maxValue, &value);
    raiseMaxAndClamp(*this);
    if (gMouseInput.leftPressed == 0 && gMouseInput.leftDown == 0) {
        grabOffset = NOT_DRAGGING;
        return;
    }

    bool horizontal = kind() == KIND_HORIZONTAL_SCROLL_BAR;
    int32_t track = horizontal ? w : h;
    int32_t pointer = horizontal ? gMouseInput.x : gMouseInput.y;
    int32_t start = horizontal ? screenX : screenY;
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    int32_t thumb = 0;
    int32_t offset = 0;
    // For a scroll bar the code field holds the thumb's minimum length. The geometry is taken
    // after the handler calls above because they may have changed the range.
    thumbGeometry(track, minValue, maxValue, value, code, &thumb, &offset);
    int32_t freeLength = track - thumb;

    hovered = gMouseInput.isInRect(screenX, screenY, w, h) ? 1 : 0;
    if (gMouseInput.leftPressed != 0) {
        // A press that starts outside the bar grabs nothing, so moving onto the bar with the
        // button held does not drag it.
        if (hovered == 0) return;
        if (pointer >= start + offset && pointer < start + offset + thumb) {
            // Remembers where on the thumb the pointer took hold, so that the thumb does not jump
            // when the drag begins.
            grabOffset = pointer - start - offset;
            clampValue(*this);
            valueHandler(id, 3, &minValue, &maxValue, &value);
        } else {
            // A thumb that fills the track leaves no room to divide by.
            int64_t step = freeLength > 0 ? range * thumb / freeLength : range;
            // With a range of 9, a thumb of 24 and 76 free the step is 9 * 24 / 76 = 2. A step
            // that comes out as 0 is raised to 1, or the click would move nothing.
            if (step < 1) step = 1;
            if (step > INT32_MAX) step = INT32_MAX;
            int32_t pageStep = static_cast<int32_t>(step);
            // The page step travels in the value's place, so the handler can replace it before it
            // is used.
            valueHandler(id, 7, &minValue, &maxValue, &pageStep);
            int64_t moved = pointer < start + offset ? static_cast<int64_t>(value) - pageStep
                                                      : static_cast<int64_t>(value) + pageStep;
            if (moved < minValue) moved = minValue;
            if (moved > maxValue) moved = maxValue;
            value = static_cast<int32_t>(moved);
            valueHandler(id, 2, &minValue, &maxValue, &value);
        }
        raiseMaxAndClamp(*this);
        return;
    }
    if (grabOffset > NOT_DRAGGING && range > 0 && freeLength > 0) {
        // The last term adds half the pixels that one value covers, so the drag goes to the
        // nearest value. With a range of 9 and 76 free it is 8 / 2 = 4: at 30 pixels the result is
        // 34 * 9 / 76 = 4, where 30 * 9 / 76 would give 3. The pointer may leave the bar during a
        // drag, so the value can overshoot and is clamped below.
        int64_t along = static_cast<int64_t>(pointer) - start - grabOffset + (freeLength / range) / 2;
        int64_t dragged = minValue + along * range / freeLength;
        if (dragged < INT32_MIN) dragged = INT32_MIN;
        if (dragged > INT32_MAX) dragged = INT32_MAX;
        value = static_cast<int32_t>(dragged);
        raiseMaxAndClamp(*this);
        valueHandler(id, 3, &minValue, &maxValue, &value);
        raiseMaxAndClamp(*this);
    }
}

void LayoutControl::drawInPass(int32_t layoutSlideOffset) {
    if (hidden != 0) return;
    if (style == STYLE_SPRITE) {
        int32_t imageWidth = 0;
        int32_t imageHeight = 0;
        if (gControlGraphics.itemImageSize(code & CODE_ITEM_MASK, &imageWidth, &imageHeight)) {
            // The control takes the size of its image, so later hit tests follow what is drawn.
            w = imageWidth;
            h = imageHeight;
        }
    }
    int32_t rx = relativeX();
    gCurrentControl.x = layout->x - layoutSlideOffset + rx;
    gCurrentControl.y = layout->y + relativeY();
    gCurrentControl.width = w;
    gCurrentControl.height = h;
    gCurrentControl.item = code & CODE_ITEM_MASK;
    gCurrentControl.state = pressed | hovered;
    // Handed to the draw callback and copied back at the end, which lets a callback enable or
    // disable its own control.
    gCurrentControl.disabled = disabled;
    // A press shows for exactly one drawn frame.
    pressed = 0;

    if (layoutSlideOffset != 0) {
        const LayoutManager& manager = gLayoutManager;
        // While the layout slides, only controls lying wholly inside the band are drawn, and none
        // at all around the middle of the slide, from 46 to 54.
        if (rx - layoutSlideOffset < manager.bandLeft || rx + w - layoutSlideOffset > manager.bandRight ||
            (manager.slideProgress >= 46 && manager.slideProgress <= 54)) {
            return;
        }
    }

    if (style == STYLE_VALUE) {
        // Drawing may come before the first input pass. Loading here keeps the bar from being
        // painted with the zeros left by a reset; fresh stays set, so the input pass loads again.
        if (layout->fresh != 0 && valueHandler != nullptr) {
            valueHandler(id, 1, &minValue, &maxValue, &value);
            grabOffset = NOT_DRAGGING;
            clampValue(*this);
        }
        int32_t track = kind() == KIND_HORIZONTAL_SCROLL_BAR ? w : h;
        int32_t thumb = 0;
        int32_t offset = 0;
        thumbGeometry(track, minValue, maxValue, value, code, &thumb, &offset);
        if (valueDraw != nullptr) valueDraw(id, offset, value, thumb, grabOffset > NOT_DRAGGING ? 1 : 0);
    } else if ((style == STYLE_DRAW || style == STYLE_SPRITE) && draw != nullptr) {
        draw(id);
    }

    // Pressed has been cleared since the state was taken, so a control drawn as pressed differs
    // here and its tooltip wait starts over. A draw callback that changes the state has the same
    // effect.
    if (layout->hovered == this && gCurrentControl.state != (pressed | hovered)) layout->tooltipPhase = 0;
    disabled = gCurrentControl.disabled;
}

// Leaves hidden and disabled as they are. Range and value go to 0, and a scroll bar gets them back
// from its handler when the layout is fresh.
void LayoutControl::reset() {
    hovered = 0;
    pressed = 0;
    pressTime = 0;
    stepTime = 0;
    repeatCount = 0;
    minValue = 0;
    maxValue = 0;
    value = 0;
    if (isScrollBar()) grabOffset = NOT_DRAGGING;
}

// Works directly in the caller's array, which must end with an OP_END record and outlive the
// layout. Group sizes, callbacks and some op values are written into the records, and all input
// state is cleared.
void ScreenLayout::build(LayoutControl* array) {
    controls = array;
    x = 0;
    y = 0;
    fresh = 0;
    slideOffset = 0;
    tooltipPhase = 0;
    tooltipWaitStart = 0;
    tooltipMouseX = -1000;
    tooltipMouseY = 0;
    hovered = nullptr;
    tooltipControl = nullptr;
    tooltipClaimed = 0;
    count_ = 0;
    if (array == nullptr) return;
    while (array[count_].op != OP_END) ++count_;

    // Fills only the callbacks a member lacks, so a member can override its group's.
    auto inherit = [](LayoutControl& member, const LayoutControl& from) {
        if (member.handler == nullptr) member.handler = from.handler;
        if (member.valueHandler == nullptr) member.valueHandler = from.valueHandler;
        if (member.draw == nullptr) member.draw = from.draw;
        if (member.valueDraw == nullptr) member.valueDraw = from.valueDraw;
    };
    // Counts the members that follow record `first - 1` and passes it callbacks.
    auto takeMembers = [&](int32_t first, const LayoutControl& from) {
        int32_t members = 0;
        while (first + members < count_ && (controls[first + members].op & CONTROL_MEMBER) != 0) {
            inherit(controls[first + members], from);
            ++members;
        }
        return members;
    };

    for (int32_t i = 0; i < count_; ++i) {
        LayoutControl& record = controls[i];
        record.layout = this;
        record.disabled = 0;
        record.hovered = 0;
        record.pressed = 0;
        record.hidden = 0;
        record.pressTime = 0;
        record.stepTime = 0;
        record.repeatCount = 0;
        record.minValue = 0;
        record.maxValue = 0;
        record.value = 0;
        record.grabOffset = record.isScrollBar() ? NOT_DRAGGING : 0;
        bool fromTable = static_cast<uint32_t>(record.x & ~X_RIGHT_ANCHORED) == X_FROM_POSITION_TABLE;
        // For a position from the table, the low 16 bits of y hold the element number. It is saved
        // here because applyPositionSet later overwrites x and y; -1 marks a fixed position.
        record.element = fromTable ? static_cast<int16_t>(record.y & 0xFFFF) : -1;

        if (record.op == OP_SUBSTATE_GROUP) {
            int32_t n = 0;
            for (int32_t j = i + 1; j < count_; ++j) {
                uint32_t op = controls[j].op;
                if (op == OP_SUBSTATE_GROUP) break;
                ++n;
                if (op == OP_STOP) break;
            }
            // The number of records to skip while another sub-state is current. It runs up to the
            // next group, or up to and including a stop: a group followed by two controls and a
            // stop gets 3, so a skipped group does not end the walk.
            record.code = n;
        } else if ((record.op & ~GROUP_HAS_TAB_PAGES) == OP_GROUP_HEAD) {
            record.op = OP_GROUP_HEAD;
            record.code = takeMembers(i + 1, record);
            // Tab pages follow the head's own members, each with members of its own. A head at 5
            // with two members has its first page at 8; if that page has three members, the next
            // one is looked for at 12.
            int32_t next = i + 1 + record.code;
            while (next < count_ && controls[next].op == OP_TAB_PAGE) {
                record.op = OP_TAB_HEADER;
                LayoutControl& tabPage = controls[next];
                tabPage.code = takeMembers(next + 1, tabPage);
                next += 1 + tabPage.code;
            }
        } else if ((record.op & CONTROL_RADIO) != 0) {
            int32_t j = i;
            while (j > 0 && (controls[j - 1].op & CONTROL_RADIO) != 0) --j;
            // Marks the record in front of a run of radio records. It should be a plain control,
            // because the walk compares structural records by their whole op value, which this bit
            // changes. Every record of the run sets the same bit again without harm.
            controls[j > 0 ? j - 1 : 0].op |= CONTROL_RADIO_LEADER;
        }
    }
}

// Takes the records in array order, so for input an earlier control can stop the walk before later
// ones are asked. Structural records only move the index or end the walk; the remaining ones are
// handed to the pass.
void ScreenLayout::walk(int32_t pass) {
    slideOffset = 0;
    int32_t i = 0;
    while (i < count_) {
        LayoutControl& record = controls[i];
        switch (record.op) {
        case OP_SUBSTATE_GROUP:
            // A reset also enters the groups of other sub-states, so that they hold no old input
            // state when they become current.
            if (record.id == gGameMode.subState || pass == PASS_RESET) ++i;
            else i += 1 + record.code;
            continue;
        case OP_SUBSTATE_STOP:
            if (record.id == gGameMode.subState && pass != PASS_RESET) return;
            ++i;
            continue;
        case OP_STOP:
            return;
        case OP_LEAVE_CALLBACK:
            gGameMode.leaveCallback = record.handler;
            ++i;
            continue;
        case OP_SLIDE_STOP:
            // During a slide, input ends here while drawing goes on with the offset. Records in
            // front of this one keep reacting and are drawn unshifted.
            if (gLayoutManager.slideRunning != 0 && pass == PASS_INPUT) return;
            slideOffset = gLayoutManager.slideOffset;
            ++i;
            continue;
        case OP_DIALOG_STOP:
            // Holds for each kind of pass: while the main window shows a dialog, the records
            // behind this one are not handled, drawn or reset.
            if (gMainDialogWindow.shownId != -1) return;
            ++i;
            continue;
        // Walks either the current page's members or, if no page matches, the head's own. With a
        // head at 5, members at 6 and 7 and pages at 8 and 12, the walk resumes at 9 when page 8
        // is current and otherwise at 6. Any page record met after that is skipped with its
        // members.
        case OP_TAB_HEADER: {
            int32_t page = i + 1 + record.code;
            int32_t resume = i + 1;
            while (page < count_ && controls[page].op == OP_TAB_PAGE) {
                if (controls[page].page == gGameMode.tabPage) {
                    resume = page + 1;
                    break;
                }
                page += 1 + controls[page].code;
            }
            i = resume;
            continue;
        }
        case OP_TAB_PAGE:
            i += 1 + record.code;
            continue;
        case OP_GROUP_HEAD:
            ++i;
            continue;
        default:
            break;
        }
        if ((record.op & CONTROL_RADIO) != 0) {
            ++i;
            continue;
        }

        LayoutControl* control = &record;
        int32_t next = i + 1;
        // The radio record of the current tab page stands in for the leader; without a match the
        // leader itself is used. The rest of the run is skipped by the check above.
        if ((record.op & CONTROL_RADIO_LEADER) != 0 && next < count_ && (controls[next].op & CONTROL_RADIO) != 0) {
            for (int32_t j = next; j < count_ && (controls[j].op & CONTROL_RADIO) != 0; ++j) {
                if (controls[j].page == gGameMode.tabPage) {
                    control = &controls[j];
                    next = j + 1;
                    break;
                }
            }
        }
        i = next;
        if ((control->op & CONTROL_INACTIVE) != 0) continue;
        bool late = (control->op & CONTROL_LATE) != 0;
        switch (pass) {
        case PASS_INPUT:
            if (control->processInput() != 0) return;
            break;
        case PASS_DRAW:
            // Late controls are left to the late drawing pass; input and reset treat them like the
            // others.
            if (!late) control->drawInPass(slideOffset);
            break;
        case PASS_LATE_DRAW:
            if (late) control->drawInPass(slideOffset);
            break;
        case PASS_RESET:
            control->reset();
            break;
        default:
            break;
        }
    }
}

void ScreenLayout::processInput() {
    // Looks at the result of the previous pass, before it is cleared: if nothing was hovered then,
    // the tooltip's control is forgotten.
    if (hovered == nullptr) tooltipControl = nullptr;
    hovered = nullptr;
    tooltipClaimed = 0;
    gMouseOverControl = 0;
    walk(PASS_INPUT);
    // Cleared only after the walk, so each scroll bar reached in this pass still finds it set.
    fresh = 0;
}

void ScreenLayout::reset() {
    walk(PASS_RESET);
    tooltipPhase = 0;
}

void ScreenLayout::restart() {
    reset();
    fresh = 1;
}

// Works on the control found by the last input pass. The hint's kind decides between a hint shown
// through gHoverHint and a tooltip drawn beside the mouse, which goes through three phases: start
// the wait, wait for the mouse to rest, draw.
void ScreenLayout::updateHoverHint() {
    HintRow row;
    // A hint number names a row of the hint table; one beyond it is ignored.
    if (hovered == nullptr || hovered->hint == 0 || hovered->hint >= HINT_TABLE_ROWS || gGameMode.state == 16 ||
        gLayoutManager.hintLookup == nullptr || !gLayoutManager.hintLookup(hovered->hint, &row)) {
        tooltipPhase = 0;
        return;
    }
    switch (row.kind) {
    case 0:
        return;
    case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 11: {
        if (gGameMode.hintsOn != 0) {
            // Kinds 2 to 5 are shown as 1 to 4, and 8 to 11 keep their number. The other places
            // only fill the table, as those kinds do not reach this line.
            static const int32_t SHOWN_KIND[12] = {0, 0, 1, 2, 3, 4, 0, 0, 8, 9, 10, 11};
            gHoverHint.show(SHOWN_KIND[row.kind], row.section, row.string, row.key, 50, 0);
        }
        tooltipPhase = 0;
        return;
    }
    case 6: case 7:
        // These two kinds are shown even when hints are switched off.
        gHoverHint.show(row.kind, row.section, row.string, row.key, 50, 0);
        tooltipPhase = 0;
        return;
    default:
        break;
    }

    if (anyButtonDown() || gGameMode.hintsOn == 0) {
        tooltipPhase = 0;
        return;
    }
    uint32_t now = platform::nowMs();
    switch (tooltipPhase) {
    case 0:
        tooltipPhase = 1;
        tooltipWaitStart = now;
        tooltipMouseX = gMouseInput.x;
        tooltipMouseY = gMouseInput.y;
        break;
    case 1:
        // Any movement goes back to phase 0, and the next call starts a new wait from the new
        // position.
        if (gMouseInput.x != tooltipMouseX || gMouseInput.y != tooltipMouseY) {
            tooltipPhase = 0;
        } else if (now - tooltipWaitStart > TOOLTIP_DELAY_MS) {
            tooltipPhase = 2;
            tooltipSection = row.section;
            tooltipString = row.string;
            tooltipControl = hovered;
        }
        break;
    default:
        // Once shown, the tooltip follows the mouse and lasts while the same control stays
        // hovered.
        if (tooltipControl == hovered) drawTooltip();
        else tooltipPhase = 0;
        break;
    }
}

void ScreenLayout::drawTooltip() {
    const char* text = gTextDrawer.getString(tooltipSection, tooltipString);
    int32_t textWidth = gTextDrawer.measureString(text, TOOLTIP_FONT);
    int32_t screenWidth = gDisplay.modeWidth;
    int32_t screenHeight = gDisplay.modeHeight;
    int32_t boxX = gMouseInput.x - textWidth / 2 + 8;
    int32_t boxY = gGameMode.state == 29 || gGameMode.state == 30 ? gMouseInput.y + 16 : gMouseInput.y - 68;
    // Near the bottom the box moves above the mouse: on a 600-pixel screen with the mouse at 580,
    // a top of 596 becomes 557.
    if (boxY + 23 > screenHeight) boxY = gMouseInput.y - 23;
    if (boxX + textWidth + 20 > screenWidth) boxX = screenWidth - textWidth - 20;
    // Tested after the right edge, so a text wider than the screen begins at the left and keeps
    // its start visible.
    if (boxX < 0) boxX = 0;
    tooltipX = boxX;
    tooltipY = boxY;
    gGfxManager.target = 0;
    gDraw2D.halfDarkenBox(boxX, boxY, boxX + textWidth + 18, boxY + 26);
    gDraw2D.drawRectOutline(boxX - 1, boxY - 1, boxX + textWidth + 19, boxY + 27, COLOUR_LIGHT_GREEN);
    gTextDrawer.drawString(text, boxX + 11, boxY + 3, 0, TOOLTIP_TEXT_COLOUR, TOOLTIP_FONT, 0, 0);
    // The target is set to 1 and not to its former value, so callers must expect 1 afterwards.
    gGfxManager.target = 1;
}

// Can be called again with another set, because the element number is kept apart from the
// position. Only the right-anchor flag survives from the old x; y and hidden are replaced
// entirely, including a hidden state set elsewhere.
void ScreenLayout::applyPositionSet(int32_t set) {
    for (int32_t i = 0; i < count_; ++i) {
        LayoutControl& record = controls[i];
        if (record.element < 0) continue;
        ElementPosition position = gLayoutManager.elementPosition(record.element, set);
        record.x = position.x | (record.x & X_RIGHT_ANCHORED);
        record.y = position.y;
        record.hidden = position.hidden ? 1 : 0;
    }
}
