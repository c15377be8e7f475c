// The mission-wide table screens: which structures may be built (107),
// which goods may be bought and sold (108), how much of each carries over
// (114), the cast's settings and the crew choice (116) and the option
// flags (126). Each edits the live copies of the mission manager in place.
#include <array>

#include "app/game_mode.h"
#include "app/input.h"
#include "editor/mission_editor.h"
#include "editor/mission_editor_draw.h"
#include "editor/scenario_editor.h"
#include "gfx/text_drawer.h"
#include "screens/front_end.h"
#include "session/mission_manager.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

namespace {

constexpr int32_t BUTTON_BACK = 15;
constexpr int32_t BUTTON_CREW = 106;
// A row's value button has 1000 plus its label's id, and the sell buttons of 108 have 2000 plus
// the row, so a handler gets the row by subtraction.
constexpr int32_t VALUE_FIRST = 1000;
constexpr int32_t SELL_FIRST = 2000;
constexpr int32_t AVAILABILITY_SHOWN = 18;
constexpr int32_t CAST_ROWS = 20;
constexpr int32_t OPTION_ROWS = 19;
constexpr int32_t CREW_CHOICE_LAST = 60;
constexpr int32_t CAST_SETTING_LAST = 6;
constexpr int32_t GOODS_LIMIT_NONE = 100;
constexpr int32_t CREW_SLIDER = 100;

// Each array needs room for its controls and a blank closing entry, so a new row or button may
// call for a longer one. Screen 107 takes 3 + 18 + 18 + 1 controls and the blank, 41 of 48; screen
// 116 takes 20 + 20 + 2 + 1 and the blank, 44 of 48.
std::array<LayoutControl, 48> g107;
std::array<LayoutControl, 44> g108;
std::array<LayoutControl, 32> g114;
std::array<LayoutControl, 48> g116;
std::array<LayoutControl, 44> g126;

int32_t state() { return gGameMode.state; }

// The count is capped at the table's size, so that a row below it can index both the settings and
// AVAILABILITY_TABLE.
int32_t availabilityRows() {
    const uint32_t n = gMissionManager.availabilityRowCount;
    return n > AVAILABILITY_ROWS ? AVAILABILITY_ROWS : static_cast<int32_t>(n);
}

// With 25 rows the last scroll is 7, which shows rows 7 to 24; with 18 or fewer it is 0 and the
// list stays put.
int32_t availabilityScrollLast() {
    const int32_t last = availabilityRows() - AVAILABILITY_SHOWN;
    return last > 0 ? last : 0;
}

// A goods row counts as tradable when either half of its pair is set. This picks the label's
// colour on 108 and 114 and does not block the row's slider.
bool tradable(int32_t r) {
    const int32_t kind = TRADE_GOODS_KINDS[r];
    return gMissionManager.tradePairs[kind][0] != 0 || gMissionManager.tradePairs[kind][1] != 0;
}

bool crewShown() {
    const MissionManager& m = gMissionManager;
    return m.storyCampaignFlag != 0 || m.campaign.missions[0].storyCampaign != 0;
}

// Where the label of a row reads its value, and its text.
bool labelRow(int32_t id, bool* nonzero, std::string* text) {
    const MissionManager& m = gMissionManager;
    switch (state()) {
    case 107: {
        const int32_t row = gMissionEditor.tableScroll + id;
        if (id < 0 || id >= AVAILABILITY_SHOWN || row < 0 || row >= availabilityRows()) return false;
        *nonzero = m.availabilitySettings[row] != 0;
        *text = gTextDrawer.getString(STRUCTURE_NAMES, AVAILABILITY_TABLE[row].structureType);
        return true;
    }
    case 108:
    case 114:
        if (id < 0 || id >= TRADE_GOODS_COUNT) return false;
        *nonzero = tradable(id);
        *text = gTextDrawer.getString(GOODS_NAMES, TRADE_GOODS_KINDS[id]);
        return true;
    case 116:
        if (id < 1 || id > CAST_ROWS) return false;
        *nonzero = m.castSettings[id] != 0;
        *text = gTextDrawer.getString(CAST_NAMES, id);
        return true;
    case 126:
        if (id < 1 || id > OPTION_ROWS) return false;
        *nonzero = m.optionFlags[id] != 0;
        *text = gTextDrawer.getString(SKILL_NAMES, id);
        return true;
    default: return false;
    }
}

// A label row lets the click through to the value control of its row.
void handleLabel(int32_t) { gCurrentControl.stopWalk = 0; }

void drawLabel(int32_t id) {
    bool nonzero = false;
    std::string text;
    if (!labelRow(id, &nonzero, &text)) return;
    const bool hovered = (gCurrentControl.state & 1) != 0;
    // The list box counts its rows from 0, while the ids of 116 and 126 start at 1: cast id 1
    // lights row 0. tableScreenFrame() reads the row and clears it again.
    const int32_t row = state() == 116 || state() == 126 ? id - 1 : id;
    if (hovered) gMissionEditor.hoveredTableRow = row;
    const uint32_t colour = hovered ? EDITOR_HOVERED : (nonzero ? EDITOR_WHITE : EDITOR_GREY);
    editorText(text.c_str(), gCurrentControl.x + 20, gCurrentControl.y + 5, 0, colour);
}

void handleTableButton(int32_t id) {
    MissionManager& m = gMissionManager;
    MissionEditor& e = gMissionEditor;
    // The back button is the same on all five screens, so it comes before the switch. It uses up
    // the clicks so that the one that pressed it does not carry over into the event list.
    if (id == BUTTON_BACK) {
        gGameMode.requestState(102, 0);
        gMouseInput.consumeClicks();
        return;
    }
    switch (state()) {
    case 107:
        // The arrows have ids -1 (up) and -2 (down). The goods screens have them too, but just
        // this case acts on them.
        if (id == -1 && e.tableScroll > 0) --e.tableScroll;
        if (id == -2 && e.tableScroll < availabilityScrollLast()) ++e.tableScroll;
        if (id >= VALUE_FIRST && id < VALUE_FIRST + AVAILABILITY_SHOWN) {
            const int32_t row = e.tableScroll + id - VALUE_FIRST;
            if (row < 0 || row >= availabilityRows()) return;
            uint16_t& s = m.availabilitySettings[row];
            // Steps 0, 1, 2 and back to 0; a stored value above 2 also goes to 0.
            s = static_cast<uint16_t>(s < 2 ? s + 1 : 0);
        }
        return;
    case 108:
        if (id >= VALUE_FIRST && id < VALUE_FIRST + TRADE_GOODS_COUNT) {
            // The pairs are indexed by goods kind and not by row, hence the lookup. Half 0 belongs
            // to the first column of buttons and half 1 to the sell column.
            uint16_t& w = m.tradePairs[TRADE_GOODS_KINDS[id - VALUE_FIRST]][0];
            w = w != 0 ? 0 : 1;
        }
        if (id >= SELL_FIRST && id < SELL_FIRST + TRADE_GOODS_COUNT) {
            uint16_t& w = m.tradePairs[TRADE_GOODS_KINDS[id - SELL_FIRST]][1];
            w = w != 0 ? 0 : 1;
        }
        return;
    case 116:
        if (id == BUTTON_CREW) {
            if (!crewShown()) return;
            // Turning the crew choice on starts it at 1 and sets the cast settings to 0; turning
            // it off leaves them at 0, so the former settings do not come back.
            if (m.crewChoice == 0) {
                m.crewChoice = 1;
                for (uint16_t& s : m.castSettings) s = 0;
            } else {
                m.crewChoice = 0;
            }
            return;
        }
        if (id > VALUE_FIRST && id <= VALUE_FIRST + CAST_ROWS && m.crewChoice == 0) {
            uint16_t& s = m.castSettings[id - VALUE_FIRST];
            s = static_cast<uint16_t>(s < CAST_SETTING_LAST ? s + 1 : 0);
        }
        return;
    case 126:
        if (id > VALUE_FIRST && id <= VALUE_FIRST + OPTION_ROWS) {
            uint16_t& f = m.optionFlags[id - VALUE_FIRST];
            f = f != 0 ? 0 : 1;
        }
        return;
    default: return;
    }
}

void drawValueButton(const char* text, uint32_t colour) {
    const CurrentControl& c = gCurrentControl;
    int32_t style = 1;
    if ((c.state & 2) != 0) style = 3;
    else if (c.state != 0) style = 2;
    editorPanel(style, c.x, c.y, c.width, c.height);
    editorText(text, c.x, c.y + 3, c.width, colour);
}

void drawTableButton(int32_t id) {
    const MissionManager& m = gMissionManager;
    const MissionEditor& e = gMissionEditor;
    auto label = [](int32_t n) { return gTextDrawer.getString(EDITOR_LABELS, n); };
    if (id == BUTTON_BACK) {
        editorButton(label(BUTTON_BACK), false, 0);
        return;
    }
    if (id < 0) {
        drawEditorArrow(id);
        return;
    }
    switch (state()) {
    case 107: {
        const int32_t row = e.tableScroll + id - VALUE_FIRST;
        if (row < 0 || row >= availabilityRows()) return;
        const uint16_t s = m.availabilitySettings[row];
        if (s == 0) drawValueButton(label(75), EDITOR_GREY);
        else if (s == 1) drawValueButton(label(89), EDITOR_WHITE);
        else drawValueButton(s == 2 ? label(101) : "", EDITOR_VALUE);
        return;
    }
    case 108: {
        // The id range decides both the half of the pair and the strings: 31 or 32 for sell, 29 or
        // 30 for the other half.
        const bool sell = id >= SELL_FIRST;
        const int32_t r = id - (sell ? SELL_FIRST : VALUE_FIRST);
        if (r < 0 || r >= TRADE_GOODS_COUNT) return;
        const bool set = m.tradePairs[TRADE_GOODS_KINDS[r]][sell ? 1 : 0] != 0;
        const uint32_t colour = (gCurrentControl.state & 1) != 0 ? EDITOR_HOVERED : EDITOR_VALUE;
        drawValueButton(label(sell ? (set ? 31 : 32) : (set ? 29 : 30)), colour);
        return;
    }
    case 116: {
        if (id == BUTTON_CREW) {
            if (crewShown()) editorButton(label(m.crewChoice != 0 ? 106 : 107), false, 0);
            return;
        }
        const int32_t k = id - VALUE_FIRST;
        if (m.crewChoice != 0 || k < 1 || k > CAST_ROWS) return;
        const uint16_t s = m.castSettings[k];
        // Settings 0 to 6 are strings 59 to 65.
        drawValueButton(s <= CAST_SETTING_LAST ? label(59 + s) : "", EDITOR_VALUE);
        return;
    }
    case 126: {
        const int32_t k = id - VALUE_FIRST;
        if (k < 1 || k > OPTION_ROWS) return;
        drawValueButton(label(m.optionFlags[k] != 0 ? 89 : 75), EDITOR_VALUE);
        return;
    }
    default: return;
    }
}

// 107's bar scrolls its rows; 108's and 114's never move.
void tableScrollBar(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MissionEditor& e = gMissionEditor;
    // Away from 107 the range is 0 to 0, so the bar stays still, and the cases below leave
    // tableScroll alone.
    const int32_t last = state() == 107 ? availabilityScrollLast() : 0;
    // Operations 1 and 4 report the range and position, 2 and 3 store a position, 5 and 6 step by
    // one row, and 7 reports 18 - 1 = 17.
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = last;
        *value = state() == 107 ? e.tableScroll : 0;
        break;
    case 2:
    case 3:
        if (state() == 107) e.tableScroll = *value < 0 ? 0 : (*value > last ? last : *value);
        break;
    case 5:
        if (state() == 107 && e.tableScroll > 0) --e.tableScroll;
        break;
    case 6:
        if (state() == 107 && e.tableScroll < last) ++e.tableScroll;
        break;
    case 7: *value = AVAILABILITY_SHOWN - 1; break;
    default: break;
    }
}

// 114's limits and 116's crew choice.
void tableSlider(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MissionManager& m = gMissionManager;
    // Stays null when the slider has nothing to set, for instance the crew slider while the crew
    // choice is off; then no operation does anything.
    uint16_t* word = nullptr;
    int32_t low = 0;
    int32_t high = GOODS_LIMIT_NONE;
    if (state() == 114 && id >= 0 && id < TRADE_GOODS_COUNT) word = &m.carriedGoodsLimits[id];
    if (state() == 116 && id == CREW_SLIDER && m.crewChoice != 0) {
        word = &m.crewChoice;
        // The low end of 1 keeps a drag from setting the crew choice to 0, which would mean off
        // and bring the cast buttons back.
        low = 1;
        high = CREW_CHOICE_LAST;
    }
    if (word == nullptr) return;
    switch (op) {
    case 1:
    case 4:
        *minValue = low;
        *maxValue = high;
        *value = *word;
        break;
    case 2:
    // Clamping comes before the cast to 16 bits; otherwise -1 would be stored as 65535 and not as
    // the low end.
    case 3: *word = static_cast<uint16_t>(*value < low ? low : (*value > high ? high : *value)); break;
    default: break;
    }
}

void drawTableSlider(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t) {
    if (state() == 116 && (id != CREW_SLIDER || gMissionManager.crewChoice == 0)) return;
    const CurrentControl& c = gCurrentControl;
    editorPanel(14, c.x, c.y, c.width, c.height);
    editorPanel(15, c.x + thumbOffset, c.y, thumbLength, c.height);
    // The number ends 8 pixels left of the bar. On 114 the value 100 shows none, while the crew
    // choice shows its number throughout its range.
    if (state() == 116 || value != GOODS_LIMIT_NONE) editorNumber(value, c.x - 8, c.y, -1, EDITOR_WHITE);
}

LayoutControl slider(int32_t id, int32_t x, int32_t y, int32_t w) {
    return editorSliderControl(id, x, y, w, tableSlider, drawTableSlider);
}

// Each label spans the full row from x 148 to 652, value controls included, which is why
// handleLabel() lets the click pass on.
LayoutControl label(int32_t id, int32_t y) {
    return drawnControl(KIND_BUTTON, 148, y, 504, 24, id, handleLabel, drawLabel);
}

LayoutControl value(int32_t id, int32_t x, int32_t y, int32_t w) {
    return drawnControl(KIND_BUTTON, x, y, w, 18, id, handleTableButton, drawTableButton);
}

LayoutControl back() { return drawnControl(KIND_BUTTON, 640, 560, 140, 27, BUTTON_BACK, handleTableButton, drawTableButton); }

template <size_t N>
void fill107(std::array<LayoutControl, N>& a) {
    size_t n = 0;
    a[n++] = editorScrollBarControl(0, 652, 74, 27, 408, tableScrollBar);
    a[n++] = editorArrowControl(-1, 652, 46, 14, handleTableButton);
    a[n++] = editorArrowControl(-2, 652, 482, 15, handleTableButton);
    // The labels first: a click on one goes on to the value of its row.
    for (int32_t r = 0; r < AVAILABILITY_SHOWN; ++r) a[n++] = label(r, 62 + 24 * r);
    for (int32_t r = 0; r < AVAILABILITY_SHOWN; ++r) a[n++] = value(VALUE_FIRST + r, 552, 64 + 24 * r, 80);
    a[n++] = back();
    a[n] = LayoutControl{};
}

// Screens 108 and 114 share the scroll controls and the labels; limits picks a slider per row with
// the row as its id, as tableSlider() expects, or the two trade buttons.
template <size_t N>
void fillGoods(std::array<LayoutControl, N>& a, bool limits) {
    size_t n = 0;
    a[n++] = editorScrollBarControl(0, 652, 124, 27, 264, tableScrollBar);
    a[n++] = editorArrowControl(-1, 652, 96, 14, handleTableButton);
    a[n++] = editorArrowControl(-2, 652, 388, 15, handleTableButton);
    for (int32_t r = 0; r < TRADE_GOODS_COUNT; ++r) a[n++] = label(r, 112 + 24 * r);
    for (int32_t r = 0; r < TRADE_GOODS_COUNT; ++r) {
        if (limits) {
            a[n++] = slider(r, 482, 116 + 24 * r, 150);
        } else {
            a[n++] = value(VALUE_FIRST + r, 452, 114 + 24 * r, 80);
            a[n++] = value(SELL_FIRST + r, 552, 114 + 24 * r, 80);
        }
    }
    a[n++] = back();
    a[n] = LayoutControl{};
}

// Ids run from 1 to rows, so row k sits k - 1 lines down: k = 3 is at 62 + 48 = 110. With crew
// set, the crew button and slider are laid out whether or not they apply; their drawing and
// handling check that.
template <size_t N>
void fillNamed(std::array<LayoutControl, N>& a, int32_t rows, int32_t width, bool crew) {
    size_t n = 0;
    for (int32_t k = 1; k <= rows; ++k) a[n++] = label(k, 62 + 24 * (k - 1));
    for (int32_t k = 1; k <= rows; ++k) a[n++] = value(VALUE_FIRST + k, 522, 62 + 24 * (k - 1), width);
    if (crew) {
        a[n++] = drawnControl(KIND_BUTTON, 20, 560, 280, 27, BUTTON_CREW, handleTableButton, drawTableButton);
        a[n++] = slider(CREW_SLIDER, 350, 565, 200);
    }
    a[n++] = back();
    a[n] = LayoutControl{};
}

struct ScreenText {
    int32_t state;
    int32_t section;
    int32_t title;
    // The list box begins 12 pixels above the first label: 50 against 62, and 100 against 112 on
    // the goods screens.
    int32_t boxY;
    int32_t rows;
};
constexpr ScreenText SCREENS[] = {
    {107, EDITOR_LABELS, 27, 50, AVAILABILITY_SHOWN},
    {108, EDITOR_LABELS, 28, 100, TRADE_GOODS_COUNT},
    {114, EDITOR_LABELS, 50, 100, TRADE_GOODS_COUNT},
    {116, EDITOR_LABELS, 58, 50, CAST_ROWS},
    {126, EDITOR_MENU_LABELS, 29, 50, OPTION_ROWS},
};

}  // namespace

// Must run before the arrays from tableScreenControls() are used, as until then they hold blank
// controls.
void fillTableScreenControls() {
    fill107(g107);
    fillGoods(g108, false);
    fillGoods(g114, true);
    fillNamed(g116, CAST_ROWS, 110, true);
    fillNamed(g126, OPTION_ROWS, 80, false);
}

// The pointer is into a static array and carries no length; the blank entry after the last control
// marks the end.
LayoutControl* tableScreenControls(int32_t screen) {
    switch (screen) {
    case 107: return g107.data();
    case 108: return g108.data();
    case 114: return g114.data();
    case 116: return g116.data();
    case 126: return g126.data();
    default: return nullptr;
    }
}

void MissionEditor::enterTableScreen(int32_t) { loadScreenBackground("starfield_screen_5.tgx"); }

void MissionEditor::redrawTableScreen(int32_t) {
    fillDisplayWithBackground();
    drawCentredPicture(gFrontEnd.backgroundPicture);
    setWorkAreaOrigin();
}

void MissionEditor::tableScreenFrame(int32_t screen) {
    fillDisplayWithBackground();
    drawCentredPicture(gFrontEnd.backgroundPicture);
    for (const ScreenText& s : SCREENS) {
        if (s.state != screen) continue;
        const int32_t ox = gLayoutManager.originX;
        const int32_t oy = gLayoutManager.originY;
        editorLabel(s.section, s.title, ox + 10, oy + 15, 0, EDITOR_WHITE);
        editorListBox(ox + 148, oy + s.boxY, 504, s.rows, -1, hoveredTableRow);
    }
    // Cleared after the box is drawn, so the highlight goes out unless a label drawn under the
    // pointer sets it again.
    hoveredTableRow = -1;
}
