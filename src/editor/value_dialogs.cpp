// The condition and action value dialogs (500-539) and the mission
// settings dialog 510. Most are near-copies of each other: each is one row
// of the table below (its title, its stepper pairs, its choice buttons and
// where OK and remove sit), served by one handler, one control draw and
// one body draw; only what differs is spelled out by dialog id.
#include <array>
#include <cstring>

#include "app/input.h"
#include "editor/mission_editor.h"
#include "editor/mission_editor_draw.h"
#include "gfx/text_drawer.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"

namespace {

// Ids 500 to 539 map to the slots 0 to 39 of the layout arrays further down, so dialog 523 uses
// slot 23. A table row numbered 540 or more gets no layout until DIALOG_COUNT grows.
constexpr int32_t FIRST_DIALOG = 500;
constexpr int32_t DIALOG_COUNT = 40;
// The ids of OK, remove and the three toggles are also the numbers of their texts in
// EDITOR_LABELS: drawValueControl passes the id straight to getString. Renumbering one of these
// controls therefore changes the text on it too.
constexpr int32_t BUTTON_OK = 15;
constexpr int32_t BUTTON_REMOVE = 17;
// Choice ids run from 1000 to 1029 at most (30 buttons), below the media rows at 2000. The handler
// and the draw both test choices first, so the two ranges must not meet.
constexpr int32_t CHOICE_FIRST = 1000;
constexpr int32_t TOGGLE_BUY = 29;
constexpr int32_t TOGGLE_SELL = 31;
constexpr int32_t TOGGLE_EDITOR_FLAG = 55;
constexpr int32_t CYCLE_THEME = 102;
// A media row's id is 2000 + 10 * list + row, so 2013 is row 3 of list 1. Each list has ten ids,
// which is the upper limit for MEDIA_ROWS.
constexpr int32_t MEDIA_ROW_FIRST = 2000;
constexpr int32_t EXTRA_SLIDER_FIRST = 20;
constexpr int32_t SLIDER_ROWS = 14;
// Room for one dialog's controls and the empty one that ends them. Dialog 501 takes 33 of the 48:
// 30 mask buttons, OK, remove and the end. fillLayout does not check the limit, so count again
// when a dialog grows.
constexpr int32_t MAX_CONTROLS = 48;

// The value a stepper or choice button edits, resolved by readField and writeField at each use.
// The table can thus stay constant while the edited event or condition changes. A new entry needs
// a case in both functions.
enum Field : uint8_t {
    NO_FIELD,
    FIRST,
    SECOND,
    THIRD,
    VALUE,
    LIST_0,
    LIST_1,
    CREDITS_LIMIT,
    GRANT,
    ACTIVITY,
    RESERVE_A,
    RESERVE_B,
};

// How drawStepperValue writes a stepper's number; the stored value is the same in each form.
enum Show : uint8_t { SHOW_NUMBER, SHOW_PERCENT, SHOW_LEVEL, SHOW_CREDITS };

// Picks the number, places, texts and values of a dialog's choice buttons. A new kind needs cases
// in choiceCount, choiceBox and choiceText, in choiceValue unless button k stands for k, and in
// choiceChosen and choose if a click does more than set one field.
enum Choices : uint8_t {
    NO_CHOICES,
    GOODS,        // the 12 kinds of the trade-goods table
    GOODS_ONE,    // only its entry 8
    MASK,         // 30 toggles of the mask's bits
    CAST_FLAGS,   // 20 toggles of the cast flag bytes
    CAST_PAIR,    // 20 cast choices for the first and second value
    NUMBERS,      // numberList entries 1-30
    SKILLS,       // 18 skills
    LABELS,       // labelled buttons, the k-th setting value k
    TWELVE,       // the numbers 1-12
};

// Where titleString finds the dialog's title. The last three kinds depend on what is being edited
// and ignore the row's titleString number.
enum Title : uint8_t {
    TITLE_STRING,          // a string of section 235
    TITLE_CONDITION,       // a condition's name
    TITLE_ACTION,          // an action's name
    TITLE_CURRENT_ACTION,  // the edited event's action's name
    TITLE_EDITED,          // the edited condition's name
    TITLE_GOODS,           // by the clicked goods condition
};

// One up/down pair with its value. The button position goes into the layout as it stands, while
// the frame and value positions have the window's corner added when they are drawn. A labelString
// of 0 means that no label is drawn.
struct StepperSpec {
    int16_t up;  // the up control's id; down is up - 1
    int16_t x, y;
    int16_t frameX, frameY, frameW;
    int16_t valueX, valueY;
    Field field;
    int32_t step, low, high;
    int16_t labelSection, labelString;
    Show show;
};

// One dialog's row. The rows and the helpers below fill it by position, so a new member must be
// added at the same place in each of them. Labels end at the first negative entry, and
// stepperCount tells how many of the five steppers are real.
struct DialogSpec {
    int16_t id;
    bool condition;
    Title title;
    int16_t titleString;
    Choices choices;
    Field choiceField;
    int16_t labelSection;
    int16_t labels[4];
    int16_t labelX, labelY, labelDy, labelW;
    int16_t okX, okY;
    int16_t removeX, removeY;  // remove button, -1 none
    int8_t stepperCount;
    StepperSpec steppers[5];
};

// One stepper pair at the place of the small dialogs.
constexpr StepperSpec single(Field f, int32_t step, int32_t low, int32_t high, Show show = SHOW_NUMBER) {
    return {-500, 175, 85, 87, 90, 84, 168, 96, f, step, low, high, 0, 0, show};
}
// The amount beside the goods buttons of dialogs 500 and 524: the condition's second value, in
// steps of 5 up to 1000, while the goods buttons set the first.
constexpr StepperSpec goodsCount() { return {-500, 260, 295, 200, 300, 56, 253, 306, SECOND, 5, 0, 1000, 0, 0, SHOW_NUMBER}; }
constexpr StepperSpec settings(int16_t up, int16_t y, Field f, int32_t step, int32_t low, int32_t high, int16_t section,
                               int16_t string, Show show = SHOW_NUMBER) {
    return {up, 318, y, 230, static_cast<int16_t>(y + 5), 84, 311, static_cast<int16_t>(y + 11), f, step, low, high,
            section, string, show};
}

// A condition dialog whose choice buttons set the first value. The mask and cast kinds do not use
// that field: they have their own branches in choiceChosen and choose.
constexpr DialogSpec condition(int16_t id, Title title, int16_t string, Choices choices, int16_t okX, int16_t okY,
                               int16_t removeX, int16_t removeY, int8_t steppers = 0, StepperSpec a = {},
                               StepperSpec b = {}) {
    return {id, true, title, string, choices, FIRST, 0, {}, 0, 0, 0, 0, okX, okY, removeX, removeY, steppers, {a, b}};
}
// A condition dialog with one stepper and no choices. OK and remove have fixed places, which fit
// the stepper that single() lays out.
constexpr DialogSpec small(int16_t id, int16_t condition, StepperSpec s) {
    return {id, true, TITLE_CONDITION, condition, NO_CHOICES, NO_FIELD, 0, {}, 0, 0, 0, 0, 161, 151, 24, 151, 1, {s}};
}
// An action dialog of two or three text buttons, one below the other. Button k stores k in the
// action value, so the order of a, b and c is part of the data: swapping two labels changes the
// meaning of events already made.
constexpr DialogSpec labelled(int16_t id, Title title, int16_t string, int16_t a, int16_t b, int16_t c = -1,
                              int16_t y = 60, int16_t okY = 151) {
    return {id, false, title, string, LABELS, VALUE, EDITOR_LABELS, {a, b, c, -1}, 36, y, 33, 224, 161, okY, -1, -1, 0, {}};
}
// An action dialog whose choices, if it has some, set the action value. There is no remove button:
// removeX is -1, which also makes the handler ignore BUTTON_REMOVE.
constexpr DialogSpec action(int16_t id, Title title, int16_t string, Choices choices, int16_t okX, int16_t okY,
                            int8_t steppers = 0, StepperSpec a = {}, StepperSpec b = {}) {
    return {id, false, title, string, choices, VALUE, 0, {}, 0, 0, 0, 0, okX, okY, -1, -1, steppers, {a, b}};
}

// specOf takes the first row with a matching id, so each id may stand here once. The order of the
// rows does not matter otherwise.
const DialogSpec DIALOGS[] = {
    // The condition dialogs.
    condition(500, TITLE_GOODS, 0, GOODS, 359, 349, 24, 349, 1, goodsCount()),
    condition(524, TITLE_STRING, 98, GOODS_ONE, 359, 349, 24, 349, 1, goodsCount()),
    condition(501, TITLE_STRING, 16, MASK, 270, 217, 14, 217),
    small(508, 13, single(FIRST, 1, 0, 20)),
    condition(509, TITLE_CONDITION, 14, CAST_FLAGS, 451, 225, 24, 225),
    condition(516, TITLE_CONDITION, 17, NUMBERS, 270, 217, 24, 217),
    small(517, 22, single(FIRST, 1000, 0, 100000, SHOW_PERCENT)),
    condition(518, TITLE_CONDITION, 23, SKILLS, 425, 321, 24, 321, 2,
              {-500, 262, 265, 200, 270, 56, 253, 276, SECOND, 1, 0, 20, EDITOR_LABELS, 84, SHOW_NUMBER},
              {-600, 462, 265, 400, 270, 56, 453, 276, THIRD, 1, 1, 5, EDITOR_LABELS, 83, SHOW_LEVEL}),
    condition(519, TITLE_CONDITION, 24, NO_CHOICES, 425, 121, 24, 121, 1,
              {-600, 362, 65, 300, 70, 56, 353, 76, THIRD, 5, 0, 100, EDITOR_LABELS, 86, SHOW_NUMBER}),
    small(520, 25, single(FIRST, 1, 0, 20)),
    small(526, 27, single(FIRST, 1, 0, 200)),
    small(529, 28, single(FIRST, 1, 0, 200)),
    small(527, 29, single(FIRST, 1, 0, 18)),
    // The litter and vegetation shares: the event editor switches these two
    // conditions without a dialog, so nothing opens them.
    small(511, 15, single(FIRST, 1, 0, 100, SHOW_PERCENT)),
    small(515, 16, single(FIRST, 1, 0, 100, SHOW_PERCENT)),
    // Up by 1 to 10 (type 40: by 100 to 2000), down by 1: spelled out below.
    {528, true, TITLE_EDITED, 0, NO_CHOICES, NO_FIELD, 0, {}, 0, 0, 0, 0, 161, 151, 24, 151, 1, {single(FIRST, 1, 0, 10)}},
    condition(534, TITLE_CONDITION, 31, CAST_PAIR, 451, 225, 24, 225),
    // The action dialogs.
    action(502, TITLE_STRING, 26, NO_CHOICES, 161, 151, 1, single(VALUE, 1000, 0, 100000)),
    action(503, TITLE_STRING, 33, NO_CHOICES, 326, 448),
    action(504, TITLE_STRING, 34, NO_CHOICES, 326, 481),
    action(505, TITLE_STRING, 35, NUMBERS, 270, 217),
    {507, false, TITLE_STRING, 67, LABELS, VALUE, MAP_EDITOR_LABELS, {74, 75, 76, 77}, 80, 60, 30, 200, 227, 184, -1, -1, 0, {}},
    labelled(512, TITLE_CURRENT_ACTION, 0, 75, 76, 77),
    labelled(513, TITLE_ACTION, 12, 78, 79, 77),
    labelled(522, TITLE_CURRENT_ACTION, 0, 78, 79, 77),
    labelled(514, TITLE_ACTION, 13, 75, 124, 125, 70, 184),
    action(521, TITLE_ACTION, 14, GOODS, 359, 349, 2,
           {-500, 110, 295, 50, 300, 56, 103, 306, LIST_0, 5, 0, 1000, 0, 0, SHOW_NUMBER},
           {-600, 260, 295, 200, 300, 56, 253, 306, LIST_1, 5, 0, 1000, 0, 0, SHOW_NUMBER}),
    action(523, TITLE_ACTION, 16, NO_CHOICES, 557, 514),
    labelled(525, TITLE_CURRENT_ACTION, 0, 75, 89),
    labelled(535, TITLE_ACTION, 23, 75, 89),
    // Button 81 sets 0 and 80 sets 1 from 0 only: spelled out below.
    labelled(530, TITLE_ACTION, 18, 81, 80, -1, 60, 184),
    labelled(531, TITLE_CURRENT_ACTION, 0, 81, 80),
    labelled(532, TITLE_ACTION, 20, 81, 80),
    labelled(533, TITLE_ACTION, 21, 81, 80),
    action(536, TITLE_ACTION, 24, TWELVE, 270, 147),
    action(537, TITLE_ACTION, 26, NO_CHOICES, 161, 118),
    action(538, TITLE_ACTION, 37, NO_CHOICES, 161, 151, 1, single(VALUE, 10, 10, 100)),
    action(539, TITLE_ACTION, 40, NO_CHOICES, 161, 151, 1, single(VALUE, 1, 1, 100)),
    // The mission settings.
    {510, false, TITLE_STRING, 54, NO_CHOICES, NO_FIELD, 0, {}, 0, 0, 0, 0, 260, 415, -1, -1, 5,
     {settings(-500, 80, CREDITS_LIMIT, 1000, -1000, 100000, EDITOR_LABELS, 48, SHOW_CREDITS),
      settings(-600, 205, GRANT, 100, -100, 10000, EDITOR_LABELS, 66),
      settings(-700, 290, ACTIVITY, 1, 0, 50, EDITOR_LABELS, 121),
      settings(-800, 329, RESERVE_A, 100, -100, 2000, EDITOR_MENU_LABELS, 11),
      settings(-900, 368, RESERVE_B, 100, -100, 2000, EDITOR_MENU_LABELS, 12)}},
};

// Null for an id without a row. The callers then do nothing, which lets the shared callbacks run
// harmlessly while some other dialog is shown.
const DialogSpec* specOf(int32_t id) {
    for (const DialogSpec& d : DIALOGS)
        if (d.id == id) return &d;
    return nullptr;
}

// The shared callbacks receive only a control id, and the same ids recur in many dialogs (-500,
// 15, 1000), so each callback asks here which dialog the id belongs to.
int32_t shownDialog() { return gMainDialogWindow.shownId; }

// The condition under edit, looked up afresh at each call. Null when no event is being edited or
// the index lies outside the event's conditions, so callers must test it before use.
EventCondition* editedCondition() {
    MissionEvent* e = gMissionEditor.editedEventRecord();
    const int32_t j = gMissionEditor.editedCondition;
    if (e == nullptr || j < 0 || j >= EVENT_CONDITIONS) return nullptr;
    return &e->conditions[j];
}

// Fetches a field's current value into out. Returns false and leaves out untouched when there is
// no edited event or condition, or for NO_FIELD; the mission settings can be read at all times.
bool readField(Field f, int32_t* out) {
    MissionManager& m = gMissionManager;
    switch (f) {
    case FIRST:
    case SECOND:
    case THIRD: {
        const EventCondition* c = editedCondition();
        if (c == nullptr) return false;
        *out = f == FIRST ? c->first : (f == SECOND ? c->second : c->third());
        return true;
    }
    case VALUE:
    case LIST_0:
    case LIST_1: {
        const MissionEvent* e = gMissionEditor.editedEventRecord();
        if (e == nullptr) return false;
        *out = f == VALUE ? e->actionValue : e->actionList[f == LIST_0 ? 0 : 1];
        return true;
    }
    case CREDITS_LIMIT: *out = m.carriedCreditsLimit; return true;
    case GRANT: *out = m.periodicGrant; return true;
    case ACTIVITY: *out = m.activityCounterStart; return true;
    // Read as signed because the steppers go down to -100, which writeField stores as 65436.
    // Without the cast the dialog would show 65436 and the next step would start from there.
    case RESERVE_A: *out = static_cast<int16_t>(m.reserveLevelA); return true;
    case RESERVE_B: *out = static_cast<int16_t>(m.reserveLevelB); return true;
    default: return false;
    }
}

// The counterpart of readField; a write with no edited event or condition is dropped. Most targets
// are 16 bits wide and the value is simply cast, so the bounds in the table must fit them.
void writeField(Field f, int32_t v) {
    MissionManager& m = gMissionManager;
    switch (f) {
    case FIRST:
    case SECOND:
    case THIRD: {
        EventCondition* c = editedCondition();
        if (c == nullptr) return;
        if (f == FIRST) c->first = v;
        else if (f == SECOND) c->second = v;
        else c->setThird(v);
        return;
    }
    case VALUE:
    case LIST_0:
    case LIST_1: {
        MissionEvent* e = gMissionEditor.editedEventRecord();
        if (e == nullptr) return;
        if (f == VALUE) e->actionValue = v;
        else e->actionList[f == LIST_0 ? 0 : 1] = static_cast<int16_t>(v);
        return;
    }
    case CREDITS_LIMIT: m.carriedCreditsLimit = v; return;
    case GRANT: m.periodicGrant = static_cast<int16_t>(v); return;
    case ACTIVITY: m.activityCounterStart = static_cast<uint16_t>(v); return;
    case RESERVE_A: m.reserveLevelA = static_cast<uint16_t>(static_cast<int16_t>(v)); return;
    case RESERVE_B: m.reserveLevelB = static_cast<uint16_t>(static_cast<int16_t>(v)); return;
    default: return;
    }
}

// ---- Choice buttons.

int32_t choiceCount(const DialogSpec& d) {
    // The layout, the handler and the draw all loop over this count, so it must depend on the
    // table row alone: a layout is built once and would not follow a count that changes later.
    switch (d.choices) {
    case GOODS: return TRADE_GOODS_COUNT;
    case GOODS_ONE: return 1;
    case MASK:
    case NUMBERS: return 30;
    case CAST_FLAGS:
    case CAST_PAIR: return CONDITION_CAST_FLAGS;
    case SKILLS: return 18;
    case TWELVE: return 12;
    case LABELS: {
        // Counts up to the first negative label: {78, 79, 77, -1} gives 3. The test n < 4 comes
        // first, since dialog 507 fills all four places and has no end mark.
        int32_t n = 0;
        while (n < 4 && d.labels[n] >= 0) ++n;
        return n;
    }
    default: return 0;
    }
}

// Button k's id; 536's buttons are 1001-1012.
int32_t choiceId(const DialogSpec& d, int32_t k) { return CHOICE_FIRST + (d.choices == TWELVE ? k + 1 : k); }

struct Box {
    int32_t x, y, w, h;
};

// Button k's place inside the dialog. Goods fill two columns of six, top to bottom: k = 7 lands at
// x 252, y 60 + 33 * 1 = 93. The other grids fill row by row: mask button k = 8 lands at x 18 + 60
// * 2 = 138, y 60 + 30 = 90.
Box choiceBox(const DialogSpec& d, int32_t k) {
    switch (d.choices) {
    case GOODS: return {k < 6 ? 18 : 252, 60 + 33 * (k % 6), 224, 27};
    // The same place that entry 8 has in the full goods grid: second column, y 60 + 33 * 2 = 126.
    case GOODS_ONE: return {252, 126, 224, 27};
    case MASK:
    case NUMBERS:
    case TWELVE: return {18 + 60 * (k % 6), 60 + 30 * (k / 6), 56, 27};
    case CAST_FLAGS:
    case CAST_PAIR: return {23 + 147 * (k % 4), 60 + 33 * (k / 4), 140, 27};
    case SKILLS: return {14 + 170 * (k % 3), 60 + 33 * (k / 3), 160, 27};
    case LABELS: return {d.labelX, d.labelY + d.labelDy * k, d.labelW, 27};
    default: return {0, 0, 0, 0};
    }
}

// The value button k sets.
int32_t choiceValue(const DialogSpec& d, int32_t k) {
    // Goods buttons give a goods kind and not their position, and number buttons give the entry of
    // numberList as it is at the time of the call. Skills and labels fall through to k itself.
    switch (d.choices) {
    case GOODS: return TRADE_GOODS_KINDS[k];
    case GOODS_ONE: return TRADE_GOODS_KINDS[8];
    case NUMBERS: return gMissionEditor.numberList[k];
    case TWELVE: return k + 1;
    default: return k;
    }
}

// Whether button k is drawn as chosen. Mask and cast flags can have many buttons lit and a cast
// pair up to two; the other kinds light the button whose value equals the stored one, and none
// when there is nothing to read.
bool choiceChosen(const DialogSpec& d, int32_t k) {
    const EventCondition* c = editedCondition();
    int32_t value = 0;
    switch (d.choices) {
    // Button k stands for bit k but is labelled k + 1: a first value of 16 has bit 4 set and
    // lights the button "5". The shift is done unsigned so that the sign bit plays no part.
    case MASK: return c != nullptr && ((static_cast<uint32_t>(c->first) >> k) & 1u) != 0;
    case CAST_FLAGS: return c != nullptr && c->extra[k] != 0;
    // Cast members are stored counting from 1, so button 0 matches the value 1, and a stored 0
    // lights no button.
    case CAST_PAIR: return c != nullptr && (c->first == k + 1 || c->second == k + 1);
    default: return readField(d.choiceField, &value) && value == choiceValue(d, k);
    }
}

std::string choiceText(const DialogSpec& d, int32_t k) {
    switch (d.choices) {
    case GOODS:
    case GOODS_ONE: return gTextDrawer.getString(GOODS_NAMES, choiceValue(d, k));
    case MASK: return std::to_string(k + 1);
    case NUMBERS:
    case TWELVE: return std::to_string(choiceValue(d, k));
    case CAST_FLAGS:
    case CAST_PAIR: return gTextDrawer.getString(CAST_NAMES, k + 1);
    case SKILLS: return gTextDrawer.getString(SKILL_NAMES, k + 1);
    case LABELS: return gTextDrawer.getString(d.labelSection, d.labels[k]);
    default: return "";
    }
}

// Dialog 521's goods kind with its prices and the live trade words.
void choosePriceKind(MissionEvent& e, int32_t kind) {
    // A new kind overwrites both prices with those of its table row, so amounts set with the two
    // steppers before the click are lost. The kind has to be chosen first and the prices adjusted
    // after it.
    const GoodsKindRow& row = goodsKindRow(kind);
    e.actionValue = kind;
    e.actionList[0] = static_cast<int16_t>(row.buyPrice);
    e.actionList[1] = static_cast<int16_t>(row.sellPrice);
    // Only plain kinds below TRADE_PAIR_KINDS have a row in tradePairs. The test guards the index;
    // for the other kinds both trade words start at 0.
    const bool plain = isPlainGoodsKind(kind) && kind < TRADE_PAIR_KINDS;
    e.actionList[2] = static_cast<int16_t>(plain ? gMissionManager.tradePairs[kind][0] : 0);
    e.actionList[3] = static_cast<int16_t>(plain ? gMissionManager.tradePairs[kind][1] : 0);
}

// Carries out a click on choice button k. The record changes at once, not on OK. Mask and cast
// kinds edit the condition directly, dialog 521 fills several words, and the rest write one field.
void choose(const DialogSpec& d, int32_t k) {
    EventCondition* c = editedCondition();
    MissionEditor& m = gMissionEditor;
    switch (d.choices) {
    case MASK:
        if (c != nullptr) c->first = static_cast<int32_t>(static_cast<uint32_t>(c->first) ^ (1u << k));
        return;
    case CAST_FLAGS:
        if (c != nullptr) c->extra[k] = c->extra[k] != 0 ? 0 : 1;
        return;
    case CAST_PAIR:
        if (c == nullptr) return;
        // Clicks fill the first and second value in turn: from alternation 0, clicking buttons 2
        // and then 6 stores first = 3 and second = 7, and a third click replaces the first again.
        // The turn is kept in the editor, not in the condition.
        if (m.castAlternation == 0) c->first = k + 1;
        else c->second = k + 1;
        m.castAlternation ^= 1;
        return;
    default: break;
    }
    MissionEvent* e = m.editedEventRecord();
    if (d.id == 521 && e != nullptr) {
        choosePriceKind(*e, choiceValue(d, k));
        return;
    }
    int32_t current = 0;
    // Button 80 of dialog 530 switches the meteors on without losing a
    // strength set with the slider.
    if (d.id == 530 && k == 1 && readField(VALUE, &current) && current != 0) return;
    writeField(d.choiceField, choiceValue(d, k));
}

// ---- Sliders.

struct SliderSpec {
    // The dialog and the id together name a slider, since id 0 occurs in several dialogs.
    int16_t dialog;
    int16_t id;
    int16_t x, y, w;
    int32_t low, high;
};

// The row sliders of 503 (ids 0-13) and 504 are placed in the layout;
// these are the others.
constexpr SliderSpec SLIDERS[] = {
    {504, EXTRA_SLIDER_FIRST, 200, 434, 100, 0, 100},      // repeat interval
    {504, EXTRA_SLIDER_FIRST + 1, 200, 458, 100, 0, 10},   // repeat count
    {504, EXTRA_SLIDER_FIRST + 2, 200, 482, 100, 0, 50},   // marker number
    {530, 0, 170, 136, 100, 0, 20},
    {537, 0, 98, 76, 100, 0, 20},
};

// The word a slider edits and its bounds; null when it answers nothing.
int16_t* sliderWord(int32_t dialog, int32_t id, int32_t* low, int32_t* high) {
    MissionEvent* e = gMissionEditor.editedEventRecord();
    if (e == nullptr) return nullptr;
    // Row sliders edit the entry at tableScroll + id, the same sum drawRowLabels uses for the
    // names. Both must change together, or a slider would edit another entry than the one named
    // beside it.
    if ((dialog == 503 || dialog == 504) && id >= 0 && id < SLIDER_ROWS) {
        const int32_t p = gMissionEditor.tableScroll + id;
        if (p < 0 || p >= ACTION_LIST_ENTRIES) return nullptr;
        *low = 0;
        *high = dialog == 503 ? 100 : 50;
        return &e->actionList[p];
    }
    for (const SliderSpec& s : SLIDERS) {
        if (s.dialog != dialog || s.id != id) continue;
        *low = s.low;
        *high = s.high;
        // Of the table's sliders, the three of dialog 504 have a 16-bit word of their own. Dialogs
        // 530 and 537 get null although their bounds are filled in: they edit the 32-bit action
        // value, which the callers handle themselves.
        if (dialog == 504) {
            if (id == EXTRA_SLIDER_FIRST) return &e->repeatInterval;
            if (id == EXTRA_SLIDER_FIRST + 1) return &e->repeatCount;
            return &e->markerNumber;
        }
        return nullptr;
    }
    return nullptr;
}

// The sliders' callback. Operations 1 and 4 report the bounds and the current value, 2 and 3 store
// a new one; others are ignored. Sliders that answer nothing leave the three outputs as they were.
void valueDialogSlider(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    const int32_t dialog = shownDialog();
    int32_t low = 0;
    int32_t high = 0;
    int16_t* word = sliderWord(dialog, id, &low, &high);
    const bool actionValue = word == nullptr && (dialog == 530 || dialog == 537) && id == 0;
    // This sets the upper bound for dialogs 530 and 537 whatever their rows in SLIDERS say, so a
    // new maximum has to be entered in both places.
    if (actionValue) high = 20;
    if (word == nullptr && !actionValue) return;
    MissionEvent* e = gMissionEditor.editedEventRecord();
    if (e == nullptr) return;
    switch (op) {
    case 1:
    case 4:
        *minValue = low;
        *maxValue = high;
        *value = word != nullptr ? *word : e->actionValue;
        break;
    case 2:
    case 3: {
        // The bounds are applied before the value is narrowed to 16 bits: 130 on a slider from 0
        // to 100 stores 100.
        const int32_t v = *value < low ? low : (*value > high ? high : *value);
        if (word != nullptr) *word = static_cast<int16_t>(v);
        else e->actionValue = v;
        break;
    }
    default: break;
    }
}

// Draws the track and the knob, then the value. Dialog 530 puts a label and the number to the left
// and leaves out a 0; the others put the number to the right, where only dialog 537 leaves out a
// 0.
void drawValueDialogSlider(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t) {
    const int32_t dialog = shownDialog();
    int32_t low = 0;
    int32_t high = 0;
    const bool answers = sliderWord(dialog, id, &low, &high) != nullptr || ((dialog == 530 || dialog == 537) && id == 0);
    if (!answers) return;
    const CurrentControl& c = gCurrentControl;
    editorPanel(14, c.x, c.y, c.width, c.height);
    editorPanel(15, c.x + thumbOffset, c.y, thumbLength, c.height);
    if (dialog == 530) {
        if (value != 0) editorNumber(value, c.x - 6, c.y, -1, EDITOR_WHITE);
        editorLabel(EDITOR_LABELS, 74, c.x - 140, c.y, 0, EDITOR_WHITE);
    } else if (dialog != 537 || value != 0) {
        editorNumber(value, c.x + c.width + 8, c.y, 0, EDITOR_WHITE);
    }
}

// ---- Dialog 523's lists.

int32_t mediaList(int32_t id) { return (id - MEDIA_ROW_FIRST) / 10; }

// Moves a list by some rows and keeps its top row between 0 and the last one that still fills the
// box. A list that fits whole has last = 0 and stays put.
void scrollMedia(int32_t list, int32_t by) {
    MissionEditor& m = gMissionEditor;
    const int32_t last = m.mediaCount[list] > MEDIA_ROWS ? m.mediaCount[list] - MEDIA_ROWS : 0;
    int32_t s = m.mediaScroll[list] + by;
    m.mediaScroll[list] = s < 0 ? 0 : (s > last ? last : s);
}

// The scroll bars' callback; here the id is the list's number. Beyond the read and write
// operations of the sliders, 5 and 6 move by one row and 7 reports how many rows are shown.
void mediaScrollBar(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MissionEditor& m = gMissionEditor;
    if (id < 0 || id >= MEDIA_LISTS) return;
    const int32_t last = m.mediaCount[id] > MEDIA_ROWS ? m.mediaCount[id] - MEDIA_ROWS : 0;
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = last;
        *value = m.mediaScroll[id];
        break;
    case 2:
    case 3: m.mediaScroll[id] = *value < 0 ? 0 : (*value > last ? last : *value); break;
    case 5: scrollMedia(id, -1); break;
    case 6: scrollMedia(id, 1); break;
    case 7: *value = MEDIA_ROWS; break;
    default: break;
    }
}

void drawMediaRow(int32_t id) {
    MissionEditor& m = gMissionEditor;
    const int32_t list = mediaList(id);
    const int32_t row = (id - MEDIA_ROW_FIRST) % 10;
    const int32_t entry = m.mediaScroll[list] + row;
    // Rows past the end of a short list have controls all the same, since the layout is fixed.
    // They draw nothing here, and the handler makes the same test before it selects.
    if (entry >= m.mediaCount[list]) return;
    const bool hovered = (gCurrentControl.state & 1) != 0;
    // Only noted here; drawMediaLists passes it on to the list box and clears it.
    if (hovered) m.mediaHovered[list] = row;
    const uint32_t colour = hovered ? EDITOR_HOVERED : EDITOR_WHITE;
    const int32_t x = gCurrentControl.x;
    const int32_t y = gCurrentControl.y + 5;
    // Entry 0 stands before the real entries in each list. Hence entry 1 is video or speech 0 in
    // the arrays below, while for the texts the entry is the string number itself.
    if (entry == 0) {
        editorLabel(EDITOR_LABELS, 75, x + 20, y, 0, colour);
        return;
    }
    if (list == 2) {
        // The wrapped text is drawn with textTarget 0. The earlier target is put back afterwards,
        // so that later drawing is not affected.
        int32_t previous = gTextDrawer.textTarget;
        gTextDrawer.textTarget = 0;
        gTextDrawer.drawTableStringWrapped(MESSAGE_TEXT_SECTION, entry, x + 20, y, 560, colour, EDITOR_FONT, 0);
        gTextDrawer.textTarget = previous;
        return;
    }
    const MissionManager& mm = gMissionManager;
    const char* name = list == 0 ? mm.missionVideos[entry - 1] : mm.messageSpeeches[entry - 1];
    // The name is copied as a fixed number of bytes that need not end in a zero. The extra byte of
    // the cleared buffer ends it in that case.
    char shown[MEDIA_NAME_BYTES + 1] = {};
    std::memcpy(shown, name, MEDIA_NAME_BYTES);
    editorText(shown, x + 20, y, 0, colour);
}

// Writes the three selections into the event's first three list words. Videos and speeches go from
// list entry to number, the reverse of the lookup in prepareEventEditor; the text entry is stored
// as it is.
void storeMediaChoice() {
    MissionEditor& m = gMissionEditor;
    MissionEvent* e = m.editedEventRecord();
    if (e == nullptr) return;
    e->actionList[0] = static_cast<int16_t>(gMissionManager.missionVideoNumber(m.mediaSelected[0]));
    e->actionList[1] = static_cast<int16_t>(gMissionManager.messageSpeechNumber(m.mediaSelected[1]));
    e->actionList[2] = static_cast<int16_t>(m.mediaSelected[2]);
}

// ---- The handler and the control draw every dialog shares.

int32_t* pressOf(const DialogSpec& d, int32_t up) {
    MissionEditor& m = gMissionEditor;
    if (d.id == 510) return &m.settingsPress[(-up) / 100 - 5];
    return up == -500 ? &m.pressA : &m.pressB;
}

// Matches both buttons of a pair: with up = -500, the ids -500 and -501 find the same stepper. The
// caller compares the id with up to tell the direction.
const StepperSpec* stepperOf(const DialogSpec& d, int32_t id) {
    for (int32_t s = 0; s < d.stepperCount; ++s)
        if (id == d.steppers[s].up || id == d.steppers[s].up - 1) return &d.steppers[s];
    return nullptr;
}

void step(const DialogSpec& d, const StepperSpec& s, bool up) {
    int32_t v = 0;
    if (!readField(s.field, &v)) return;
    int32_t by = up ? s.step : -s.step;
    int32_t high = s.high;
    // Dialog 528 serves several condition types, so its step and limit depend on the type and not
    // on its table row. For CONDITION_POWER_RESERVE up adds 100 with a limit of 2000, but down
    // still takes 1, so 300 becomes 400 or 299.
    if (d.id == 528) {
        const EventCondition* c = editedCondition();
        const bool power = c != nullptr && c->type == CONDITION_POWER_RESERVE;
        by = up ? (power ? 100 : 1) : -1;
        high = power ? 2000 : 10;
    }
    writeField(s.field, steppedValue(v, by, s.low, high));
}

// Opening dialog -1 closes the shown one. The click that did it is then used up, so that it does
// not also act on the screen behind.
void closeDialog() {
    gMainDialogWindow.open(-1);
    gMouseInput.consumeClicks();
}

// The click handler of the buttons and arrows of all these dialogs. Steppers are tried first, then
// choices, then the fixed ids, and last the lists of dialog 523. Edits take effect at once; OK
// mainly closes, and dialog 523 alone waits for it to store its choice.
void handleValueDialog(int32_t id) {
    const DialogSpec* d = specOf(shownDialog());
    if (d == nullptr) return;
    MissionEditor& m = gMissionEditor;
    if (const StepperSpec* s = stepperOf(*d, id)) {
        step(*d, *s, id == s->up);
        return;
    }
    const int32_t count = choiceCount(*d);
    for (int32_t k = 0; k < count; ++k) {
        if (choiceId(*d, k) == id) {
            choose(*d, k);
            return;
        }
    }
    MissionEvent* e = m.editedEventRecord();
    switch (id) {
    case BUTTON_OK:
        if (d->id == 523) storeMediaChoice();
        if (d->id == 500 || d->id == 501 || d->id == 524) m.refreshEntryIndex();
        // These dialogs share tableScroll, which is added to a slider row's id. Setting it to 0
        // lets the next one start at the first entry.
        if (d->id == 503 || d->id == 504 || d->id == 521) m.tableScroll = 0;
        closeDialog();
        return;
    case BUTTON_REMOVE: {
        if (d->removeX < 0) return;
        // The condition is looked up before the dialog closes, so the removal applies to the one
        // that was shown. Its slot is only marked empty: the other conditions keep their indexes,
        // and requiredCount drops with it.
        EventCondition* c = editedCondition();
        closeDialog();
        if (c == nullptr || e == nullptr) return;
        c->type = CONDITION_EMPTY;
        --e->requiredCount;
        m.refreshEntryIndex();
        return;
    }
    case TOGGLE_BUY:
    case TOGGLE_SELL:
        if (d->id == 521 && e != nullptr) {
            int16_t& word = e->actionList[id == TOGGLE_BUY ? 2 : 3];
            word = word != 0 ? 0 : 1;
        }
        return;
    case TOGGLE_EDITOR_FLAG:
        if (d->id == 510) gMissionManager.editorFlag = gMissionManager.editorFlag != 0 ? 0 : 1;
        return;
    case CYCLE_THEME:
        if (d->id == 510) {
            const int16_t theme = gMissionManager.landscapeTheme;
            // Steps through 0, 1, 2 and back to 0. A value outside that range also becomes 0.
            gMissionManager.landscapeTheme = static_cast<int16_t>(theme >= 0 && theme < 2 ? theme + 1 : 0);
        }
        return;
    default: break;
    }
    if (d->id == 523) {
        if (id <= -1 && id >= -6) {
            // The arrows come in pairs, odd for up and even for down: -3 gives list (3 - 1) / 2 =
            // 1 and moves up, -6 gives list 5 / 2 = 2 and moves down. fillLayout numbers them to
            // match.
            scrollMedia((-id - 1) / 2, (-id) % 2 == 1 ? -1 : 1);
            return;
        }
        if (id >= MEDIA_ROW_FIRST && id < MEDIA_ROW_FIRST + 10 * MEDIA_LISTS) {
            const int32_t list = mediaList(id);
            const int32_t entry = m.mediaScroll[list] + (id - MEDIA_ROW_FIRST) % 10;
            if (entry < m.mediaCount[list]) m.mediaSelected[list] = entry;
            // The click goes on to the controls below.
            gCurrentControl.stopWalk = 0;
        }
    }
}

// Draws one button, row or arrow, in the same order of tests as the handler. An id that matches
// nothing else is drawn as an arrow.
void drawValueControl(int32_t id) {
    const DialogSpec* d = specOf(shownDialog());
    if (d == nullptr) return;
    if (const StepperSpec* s = stepperOf(*d, id)) {
        const int32_t press = stepperPress(id == s->up);
        // Only an actual press is stored. Both buttons of a pair write to the same place, so
        // storing 0 for the idle one could wipe out the press of the other.
        if (press != 0) *pressOf(*d, s->up) = press;
        return;
    }
    const int32_t count = choiceCount(*d);
    for (int32_t k = 0; k < count; ++k) {
        if (choiceId(*d, k) != id) continue;
        const bool moves = d->choices != LABELS && d->choices != CAST_FLAGS && d->choices != CAST_PAIR;
        editorButton(choiceText(*d, k).c_str(), choiceChosen(*d, k), moves ? 2 : 0);
        return;
    }
    const MissionEvent* e = gMissionEditor.editedEventRecord();
    switch (id) {
    case TOGGLE_BUY:
    case TOGGLE_SELL: {
        const bool set = e != nullptr && e->actionList[id == TOGGLE_BUY ? 2 : 3] != 0;
        editorButton(gTextDrawer.getString(EDITOR_LABELS, id), set, 0);
        return;
    }
    case TOGGLE_EDITOR_FLAG:
        editorButton(gTextDrawer.getString(EDITOR_LABELS, id), gMissionManager.editorFlag != 0, 0);
        return;
    case CYCLE_THEME: {
        const int16_t theme = gMissionManager.landscapeTheme;
        editorButton(theme >= 0 && theme <= 2 ? gTextDrawer.getString(EDITOR_LABELS, 103 + theme) : "", false, 0);
        return;
    }
    default: break;
    }
    if (id >= MEDIA_ROW_FIRST) {
        drawMediaRow(id);
        return;
    }
    if (id == BUTTON_OK || id == BUTTON_REMOVE) editorButton(gTextDrawer.getString(EDITOR_LABELS, id), false, 0);
    else drawEditorArrow(id);
}

// ---- Layouts.

std::array<std::array<LayoutControl, MAX_CONTROLS>, DIALOG_COUNT> gControls;
// One layout per dialog, built on first use. Each is built on its own row of gControls, and both
// are static, so the pointers given out stay valid.
std::array<ScreenLayout, DIALOG_COUNT> gLayouts;
std::array<bool, DIALOG_COUNT> gBuilt;

LayoutControl button(int32_t id, Box b, uint32_t kind = KIND_BUTTON) {
    return drawnControl(kind, b.x, b.y, b.w, b.h, id, handleValueDialog, drawValueControl);
}

LayoutControl slider(int32_t id, int32_t x, int32_t y, int32_t w) {
    return editorSliderControl(id, x, y, w, valueDialogSlider, drawValueDialogSlider);
}

// The list's range stays 0 .. 0: its rows never scroll.
void fixedListBar(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    if (op == 1 || op == 4) {
        *minValue = 0;
        *maxValue = 0;
        *value = 0;
    }
}

// Writes the dialog's controls into a. It uses only the table row and constants, never the edited
// event, which is why one build can serve every later opening.
void fillLayout(const DialogSpec& d, LayoutControl* a) {
    size_t n = 0;
    for (int32_t s = 0; s < d.stepperCount; ++s) {
        const StepperSpec& st = d.steppers[s];
        a[n++] = button(st.up, {st.x, st.y, 36, 19}, KIND_REPEAT_BUTTON);
        // The down button has the id just below the up button's and sits directly under it, 19
        // lower.
        a[n++] = button(st.up - 1, {st.x, st.y + 19, 36, 19}, KIND_REPEAT_BUTTON);
    }
    const int32_t count = choiceCount(d);
    for (int32_t k = 0; k < count; ++k) a[n++] = button(choiceId(d, k), choiceBox(d, k));
    if (d.id == 503 || d.id == 504) {
        for (int32_t r = 0; r < SLIDER_ROWS; ++r) a[n++] = slider(r, 250, 78 + 24 * r, 150);
        a[n++] = editorScrollBarControl(0, 424, 86, 27, 312, fixedListBar);
        a[n++] = editorArrowControl(-1, 424, 58, 14, handleValueDialog);
        a[n++] = editorArrowControl(-2, 424, 398, 15, handleValueDialog);
    }
    for (const SliderSpec& s : SLIDERS)
        if (s.dialog == d.id) a[n++] = slider(s.id, s.x, s.y, s.w);
    if (d.id == 521) {
        a[n++] = button(TOGGLE_BUY, {330, 277, 112, 27});
        a[n++] = button(TOGGLE_SELL, {330, 312, 112, 27});
    }
    if (d.id == 510) {
        a[n++] = button(TOGGLE_EDITOR_FLAG, {97, 125, 200, 27});
        a[n++] = button(CYCLE_THEME, {212, 255, 150, 27});
    }
    if (d.id == 523) {
        // The rows first: a row click goes on to the arrows and bars.
        for (int32_t list = 0; list < MEDIA_LISTS; ++list) {
            const int32_t top = 74 + 150 * list;
            for (int32_t r = 0; r < MEDIA_ROWS; ++r)
                a[n++] = button(MEDIA_ROW_FIRST + 10 * list + r, {36, top + 24 * r, 596, 24});
            a[n++] = editorScrollBarControl(list, 627, top + 12, 27, 96, mediaScrollBar);
            a[n++] = editorArrowControl(-1 - 2 * list, 627, top - 16, 14, handleValueDialog);
            a[n++] = editorArrowControl(-2 - 2 * list, 627, top + 108, 15, handleValueDialog);
        }
    }
    a[n++] = button(BUTTON_OK, {d.okX, d.okY, 112, 27});
    if (d.removeX >= 0) a[n++] = button(BUTTON_REMOVE, {d.removeX, d.removeY, 112, 27});
    // An empty control ends the list. build receives only the pointer and no count, so this entry
    // must follow the last real one.
    a[n] = LayoutControl{};
}

// ---- The body.

int32_t titleString(const DialogSpec& d, int32_t* section) {
    const MissionEvent* e = gMissionEditor.editedEventRecord();
    const EventCondition* c = editedCondition();
    *section = EDITOR_LABELS;
    switch (d.title) {
    case TITLE_CONDITION: *section = CONDITION_NAMES; return d.titleString;
    case TITLE_ACTION: *section = ACTION_NAMES; return d.titleString;
    case TITLE_CURRENT_ACTION: *section = ACTION_NAMES; return e != nullptr ? e->action : 0;
    case TITLE_EDITED: *section = CONDITION_NAMES; return c != nullptr ? c->type : 0;
    case TITLE_GOODS: {
        // One dialog serves several goods conditions: types up to 5 take string 18, types 6 to 9
        // string 19, and higher ones 82.
        const int32_t t = gMissionEditor.clickedConditionType;
        return t <= 5 ? 18 : (t <= 9 ? 19 : 82);
    }
    default: return d.titleString;
    }
}

void drawStepperValue(const StepperSpec& s, int32_t x, int32_t y) {
    int32_t v = 0;
    if (!readField(s.field, &v)) return;
    const int32_t vx = x + s.valueX;
    const int32_t vy = y + s.valueY;
    switch (s.show) {
    // editorNumber's result is the x at which the percent sign is drawn, so the sign follows the
    // number whatever its width.
    case SHOW_PERCENT: editorText("%", editorNumber(v, vx - 12, vy, -1, EDITOR_WHITE), vy, 0, EDITOR_WHITE); break;
    case SHOW_LEVEL: editorText(skillLevelText(v).c_str(), vx, vy, -1, EDITOR_WHITE); break;
    case SHOW_CREDITS:
        // A negative amount shows string 52 in place of a number. The stepper reaches this at its
        // low end of -1000.
        if (v < 0) editorLabel(EDITOR_LABELS, 52, vx, vy, -1, EDITOR_WHITE);
        else editorNumber(v, vx, vy, -1, EDITOR_WHITE);
        break;
    default: editorNumber(v, vx, vy, -1, EDITOR_WHITE); break;
    }
}

void drawRowLabels(const DialogSpec& d, int32_t x, int32_t y) {
    // The box and names are drawn by the body, while the sliders beside them are controls of the
    // layout. Both use a row height of 24, so a change here has to be made in fillLayout too.
    editorListBox(x + 16, y + 62, 408, SLIDER_ROWS, -1, -1);
    for (int32_t r = 0; r < SLIDER_ROWS; ++r) {
        const int32_t p = gMissionEditor.tableScroll + r;
        if (p < 0 || p >= ACTION_LIST_ENTRIES) continue;
        const int32_t ly = y + 74 + 24 * r + 5;
        if (d.id == 503) editorLabel(GOODS_NAMES, TRADE_GOODS_KINDS[p], x + 36, ly, 0, EDITOR_WHITE);
        else editorText(dropRowName(p).c_str(), x + 36, ly, 0, EDITOR_WHITE);
    }
    if (d.id == 504) {
        editorLabel(EDITOR_LABELS, 74, x + 36, y + 434, 0, EDITOR_WHITE);
        editorLabel(EDITOR_LABELS, 73, x + 36, y + 458, 0, EDITOR_WHITE);
        editorLabel(MAP_EDITOR_LABELS, 70, x + 36, y + 482, 0, EDITOR_WHITE);
    }
}

void drawMediaLists(int32_t x, int32_t y) {
    MissionEditor& m = gMissionEditor;
    for (int32_t list = 0; list < MEDIA_LISTS; ++list) {
        // The selection is an entry number, the box wants a visible row: entry 7 with the list
        // scrolled by 5 is row 2. A selection scrolled out of view becomes -1, and no row is
        // marked.
        const int32_t selected = m.mediaSelected[list] - m.mediaScroll[list];
        editorListBox(x + 36, y + 62 + 150 * list, 582, MEDIA_ROWS, selected >= 0 && selected < MEDIA_ROWS ? selected : -1,
                      m.mediaHovered[list]);
        // Cleared once used, so a row the mouse has left does not stay marked; drawMediaRow sets
        // it again while the mouse is over a row.
        m.mediaHovered[list] = -1;
    }
}

}  // namespace

// Sets up the three lists of dialog 523 for the edited event: their lengths, scroll positions and
// selections. It has to run before that dialog is used, because the rows, the scroll bars and OK
// all rely on these values.
void MissionEditor::prepareEventEditor() {
    int32_t texts = 0;
    // Counts the texts from string 1 up to the one before "XXX", or up to MESSAGE_TEXT_LAST if
    // none is found. With "XXX" at string 8, texts is 7.
    while (texts < MESSAGE_TEXT_LAST && std::strcmp(gTextDrawer.getString(MESSAGE_TEXT_SECTION, texts + 1), "XXX") != 0)
        ++texts;
    const MissionManager& mm = gMissionManager;
    // Limits the count to the list's size and adds one for entry 0, so 4 videos make a list of 5
    // and an empty store still has one entry to choose.
    auto listed = [](uint32_t n) { return static_cast<int32_t>(n > MEDIA_LIST_SIZE ? MEDIA_LIST_SIZE : n) + 1; };
    mediaCount[0] = listed(mm.missionVideoCount);
    mediaCount[1] = listed(mm.messageSpeechCount);
    mediaCount[2] = texts + 1;
    for (int32_t list = 0; list < MEDIA_LISTS; ++list) {
        mediaScroll[list] = 0;
        mediaHovered[list] = -1;
    }
    const MissionEvent* e = editedEventRecord();
    mediaSelected[0] = e != nullptr ? mm.findMissionVideo(e->actionList[0]) : 0;
    mediaSelected[1] = e != nullptr ? mm.findMessageSpeech(e->actionList[1]) : 0;
    const int32_t text = e != nullptr ? e->actionList[2] : 0;
    // A stored text number outside the list falls back to entry 0, which keeps the selection a
    // valid entry.
    mediaSelected[2] = text >= 0 && text < mediaCount[2] ? text : 0;
}

// Gives the window the layout for a dialog id, or null when the table has no such dialog. The slot
// is also checked against the arrays, so a row outside 500 to 539 cannot index past them.
ScreenLayout* missionEditorDialogLayout(int32_t id) {
    const DialogSpec* d = specOf(id);
    const int32_t slot = id - FIRST_DIALOG;
    if (d == nullptr || slot < 0 || slot >= DIALOG_COUNT) return nullptr;
    if (!gBuilt[slot]) {
        gBuilt[slot] = true;
        fillLayout(*d, gControls[slot].data());
        gLayouts[slot].build(gControls[slot].data());
    }
    return &gLayouts[slot];
}

// Draws the body: panel, title, steppers with their values, then the parts only some dialogs have.
// Buttons and sliders draw themselves through their own callbacks.
void drawMissionEditorDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    const DialogSpec* d = specOf(shownDialog());
    if (d == nullptr) return;
    MissionEditor& m = gMissionEditor;
    editorPanel(11, x, y, w, h);
    int32_t section = 0;
    const int32_t title = titleString(*d, &section);
    editorLabel(section, title, x, y + 18, w, EDITOR_WHITE);
    // A level of 0 means nothing: the dialog shows the lowest level.
    if (d->id == 518) {
        EventCondition* c = editedCondition();
        // This changes the condition itself while drawing. It comes before the steppers, so the
        // first frame already shows level 1 and a step starts from there.
        if (c != nullptr && c->third() == 0) c->setThird(1);
    }
    for (int32_t s = 0; s < d->stepperCount; ++s) {
        const StepperSpec& st = d->steppers[s];
        int32_t* press = pressOf(*d, st.up);
        editorStepperFrame(x + st.frameX, y + st.frameY, st.frameW, *press);
        drawStepperValue(st, x, y);
        if (st.labelString != 0) {
            const int32_t labelX = d->id == 510 ? x + 30 : x + st.frameX - 8;
            editorLabel(st.labelSection, st.labelString, labelX, y + st.valueY, d->id == 510 ? 0 : -1, EDITOR_WHITE);
        }
        *press = 0;
    }
    if (d->id == 510) {
        editorLabel(EDITOR_LABELS, 102, x + 212 - 149, y + 261, 0, EDITOR_WHITE);
    }
    if (d->id == 503 || d->id == 504) drawRowLabels(*d, x, y);
    if (d->id == 523) drawMediaLists(x, y);
    (void)m;
}
