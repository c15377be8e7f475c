/*
 * Runs two small pop-ups, a slider for choosing a number and a list for choosing a row, on state
 * kept in the side and main dialog windows. The open functions prepare that state, and the layouts
 * built by buildPopupDialogLayouts() carry the controls whose handlers and draw callbacks read it.
 * Moving the slider writes the target at once, while choosing a row writes the target and then
 * runs the callback. For wide ranges the slider works in positions instead of values, with four
 * positions per value in the lowest fifth.
 */
#include "ui/popup_dialogs.h"

#include <array>
#include <cstddef>

#include "app/interface_colours.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "ui/dialog_callbacks.h"
#include "ui/dialog_defs.h"
#include "ui/screen_layout.h"

namespace {

constexpr int32_t POPUP_FONT = 19;
constexpr int32_t POPUP_SHADE = 12;
constexpr uint32_t LABEL_COLOUR = rgbWord(111, 230, 108);
constexpr uint32_t LIT_LABEL_COLOUR = rgbWord(177, 230, 108);
constexpr int32_t SLIDER_MIN_THUMB = 10;

std::array<LayoutControl, 3> gSliderControls;
ScreenLayout gSliderLayout;
std::array<LayoutControl, LIST_POPUP_ROWS + 2> gListControls;
ScreenLayout gListLayout;

// The positions a wide range needs beyond one per value: the lowest fifth takes four each, so
// three more for every value in it. A range of 1000 gives 600.
int32_t fineExtra(int32_t range) { return 3 * range / 5; }

// A pop-up opened with no target writes nothing.
void writeSliderTarget(int32_t value) {
    // The int target is preferred. For a short target the cast keeps only the low 16 bits, so its
    // range has to lie within 0-65535.
    SliderPopupBlock& block = gSideDialogWindow.slider;
    if (block.intTarget != nullptr) *block.intTarget = value;
    else if (block.shortTarget != nullptr) *block.shortTarget = static_cast<uint16_t>(value);
}

void fillSliderBlock(int32_t low, int32_t high, int32_t value, int32_t* intTarget, uint16_t* shortTarget,
                     PopupCallback callback) {
    SliderPopupBlock& block = gSideDialogWindow.slider;
    block.lowValue = low;
    block.highValue = high;
    block.sliderPosition = sliderPositionForValue(low, high, value);
    block.intTarget = intTarget;
    block.shortTarget = shortTarget;
    // Opening always removes the label, so a caller that wants one must set it after the open
    // call.
    block.labelSection = -1;
    block.labelString = -1;
    block.callback = callback;
    gSliderLayout.fresh = 1;
}

}  // namespace

// In a narrow range positions are the values themselves and end at high. In a wide one they start
// at 0, so 0-1000, if wider than SLIDER_FINE_RANGE, ends at position 1600.
int32_t sliderMaximum(int32_t low, int32_t high) {
    int32_t range = high - low;
    return range <= SLIDER_FINE_RANGE ? high : range + fineExtra(range);
}

int32_t sliderPositionForValue(int32_t low, int32_t high, int32_t value) {
    int32_t range = high - low;
    if (range <= SLIDER_FINE_RANGE) return value;
    int32_t v = value - low;
    // For a wide range 0-1000, value 100 is at position 400, 200 at 800, 201 at 801 and 1000 at
    // 1600.
    return v <= range / 5 ? 4 * v : v + fineExtra(range);
}

int32_t sliderValueForPosition(int32_t low, int32_t high, int32_t position) {
    int32_t range = high - low;
    if (range <= SLIDER_FINE_RANGE) return position;
    if (position == sliderMaximum(low, high)) return high;
    // The fine half ends where the lowest fifth ends. (Splitting at half the
    // slider instead, as for ranges that divide by 5, would leave one value
    // of other ranges out of reach.)
    if (position <= 4 * (range / 5)) return low + position / 4;
    // For a wide range 0-103 the fine part ends at position 80, value 20. Position 81 gives 81 -
    // 61 = 20 again and 82 gives 21, so no value is skipped.
    return low + position - fineExtra(range);
}

void openSliderPopup(int32_t low, int32_t high, int32_t value, int32_t* target, PopupCallback callback) {
    fillSliderBlock(low, high, value, target, nullptr, callback);
}

void openSliderPopupShort(int32_t low, int32_t high, int32_t value, uint16_t* target, PopupCallback callback) {
    fillSliderBlock(low, high, value, nullptr, target, callback);
}

// The scroll bar's side of the slider, in positions throughout: op 1 reports the limits and the
// current position, ops 2 and 3 take a new position, and op 7 receives a position in value and
// replaces it with the step.
void sliderPopupHandler(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    SliderPopupBlock& block = gSideDialogWindow.slider;
    int32_t low = block.lowValue;
    int32_t high = block.highValue;
    bool fine = high - low > SLIDER_FINE_RANGE;
    switch (op) {
    case 1:
        *minValue = fine ? 0 : low;
        *maxValue = sliderMaximum(low, high);
        *value = block.sliderPosition;
        break;
    case 2:
    case 3:
        // The position is kept as it came, not worked out again from the value: in a wide range
        // 0-1000, positions 400 to 403 all mean 100, and converting back would return the thumb to
        // 400 each time.
        block.sliderPosition = *value;
        writeSliderTarget(sliderValueForPosition(low, high, *value));
        break;
    case 7:
        // The page step: single positions, or quarter steps in the fine half.
        if (!fine) *value = 1;
        else *value = *value <= sliderMaximum(low, high) / 2 ? 4 : 1;
        break;
    default:
        break;
    }
}

void drawSliderPopup(int32_t, int32_t thumbOffset, int32_t, int32_t thumbLength, int32_t dragging) {
    const CurrentControl& c = gCurrentControl;
    const SliderPopupBlock& block = gSideDialogWindow.slider;
    gDraw2D.shadeBox(c.x, c.y, c.x + c.width, c.y + c.height, POPUP_SHADE);
    bool labelled = block.labelSection >= 0;
    if (labelled) {
        gTextDrawer.drawString(gTextDrawer.getString(block.labelSection, block.labelString), c.x, c.y + 4, c.width,
                               LABEL_COLOUR, POPUP_FONT, 0, 0);
    }
    gDraw2D.fillRect(c.x + thumbOffset, c.y, c.x + thumbOffset + thumbLength, c.y + c.height,
                     dragging != 0 ? COLOUR_FOREST_GREEN : COLOUR_LIGHT_GREEN);
    // The thumb is painted over the label, so one that fills the whole width would hide it; the
    // label is then drawn again in the lit colour.
    if (labelled && thumbLength >= c.width) {
        gTextDrawer.drawString(gTextDrawer.getString(block.labelSection, block.labelString), c.x, c.y + 4, c.width,
                               LIT_LABEL_COLOUR, POPUP_FONT, 0, 0);
    }
}

void drawSliderPopupDialog(int32_t, int32_t, int32_t, int32_t) {
    // The slider itself is a control of the dialog's layout.
    gGfxManager.target = TARGET_BACK_BUFFER;
}

void openListPopup(int32_t section, int32_t firstString, int32_t rowCount, int32_t chosenIndex, int32_t* resultTarget,
                   PopupCallback callback) {
    ListPopupBlock& block = gMainDialogWindow.list;
    block.listSection = section;
    block.firstString = firstString;
    block.rowCount = rowCount;
    block.chosenIndex = chosenIndex;
    block.resultTarget = resultTarget;
    block.callback = callback;
    DialogDef* def = findDialogDef(LIST_POPUP_DIALOG);
    // The dialog is made just as high as its rows. The layout has buttons for LIST_POPUP_ROWS
    // rows, so a larger rowCount adds height but no further rows to choose.
    if (def != nullptr) def->h = rowCount * LIST_POPUP_ROW_HEIGHT;
}

void selectListPopupItem(int32_t row) {
    ListPopupBlock& block = gMainDialogWindow.list;
    // The layout has a button for every possible row, so those beyond the current rowCount must be
    // ignored here, as drawListPopupRow() does when drawing.
    if (row < 0 || row >= block.rowCount) return;
    block.chosenIndex = row;
    if (block.resultTarget != nullptr) *block.resultTarget = row;
    // Read before open(-1), so nothing that call does to the block can change which callback runs.
    // The callback comes last, so a dialog it opens is not replaced by open(-1).
    PopupCallback callback = block.callback;
    gMainDialogWindow.open(-1);
    if (callback != nullptr) callback(row);
}

void drawListPopupRow(int32_t row) {
    const ListPopupBlock& block = gMainDialogWindow.list;
    if (row < 0 || row >= block.rowCount) return;
    const CurrentControl& c = gCurrentControl;
    bool lit = c.state != 0;
    gDraw2D.shadeBox(c.x, c.y, c.x + c.width, c.y + c.height, POPUP_SHADE);
    if (lit) gDraw2D.fillRect(c.x, c.y, c.x + c.width, c.y + c.height, COLOUR_LIGHT_GREEN);
    // Row texts are consecutive strings of one section: with firstString 40, row 2 shows string
    // 42.
    gTextDrawer.drawString(gTextDrawer.getString(block.listSection, block.firstString + row), c.x, c.y + 8, c.width,
                           lit ? LIT_LABEL_COLOUR : LABEL_COLOUR, POPUP_FONT, 0, 0);
}

void drawListPopupDialog(int32_t, int32_t, int32_t, int32_t) {}

// Fills the static control arrays and builds both layouts from them; until it has run, the two
// layout getters return layouts without these controls.
void buildPopupDialogLayouts() {
    LayoutControl sliderCloser;
    sliderCloser.op = KIND_PER_PASS;
    sliderCloser.handler = closeSidePopupOnOutsideClick;
    LayoutControl slider;
    slider.op = KIND_HORIZONTAL_SCROLL_BAR;
    slider.x = 2;
    slider.y = 2;
    slider.w = 200;
    slider.h = 15;
    slider.valueHandler = sliderPopupHandler;
    slider.valueDraw = drawSliderPopup;
    slider.code = SLIDER_MIN_THUMB;
    slider.style = STYLE_VALUE;
    gSliderControls = {sliderCloser, slider, LayoutControl{}};
    gSliderLayout.build(gSliderControls.data());

    LayoutControl listCloser;
    listCloser.op = KIND_PER_PASS;
    listCloser.handler = closeMainPopupOnOutsideClick;
    gListControls[0] = listCloser;
    for (int32_t row = 0; row < LIST_POPUP_ROWS; ++row) {
        LayoutControl button;
        button.op = KIND_BUTTON;
        button.y = row * LIST_POPUP_ROW_HEIGHT;
        button.w = LIST_POPUP_ROW_WIDTH;
        button.h = LIST_POPUP_ROW_HEIGHT;
        button.handler = selectListPopupItem;
        // The row number is the id, which selectListPopupItem() and drawListPopupRow() use as
        // their row; the array index is one higher because the closer stands first.
        button.id = row;
        button.draw = drawListPopupRow;
        button.style = STYLE_DRAW;
        gListControls[static_cast<size_t>(row) + 1] = button;
    }
    // build() is passed no count, so the last place holds a default control, as in the slider's
    // array.
    gListControls[LIST_POPUP_ROWS + 1] = LayoutControl{};
    gListLayout.build(gListControls.data());
}

// Both getters hand out the address of a static object, which the caller must not delete.
ScreenLayout* sliderPopupLayout() { return &gSliderLayout; }
ScreenLayout* listPopupLayout() { return &gListLayout; }
