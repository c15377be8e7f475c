#pragma once
// The mission editor: the event list (state 102), the event editor (state
// 103), the condition and action value dialogs (500-539), the mission-wide
// table screens (states 107, 108, 114, 116, 126) and the mission settings
// dialog 510. All of them edit the live mission of the mission manager in
// place; the event list's done button stores it into its campaign slot.
//
// These words are interface state of this machine and never saved. The
// editor's states run no world tick and the editors never run in a network
// session, so nothing here is a chore: the edited mission reaches a game
// only through a mission start from the campaign, which every machine runs
// alike.
//
// They live apart from the map selection's words (ScenarioEditor), whose
// list count, scroll and rows are another screen's.
#include <cstdint>
#include <string>
#include <vector>

#include "session/mission_records.h"

class ScreenLayout;
struct LayoutControl;

constexpr int32_t EVENT_LIST_ROWS = 16;
constexpr int32_t CONDITION_ROWS = 17;
constexpr int32_t ACTION_ROWS = 10;
constexpr int32_t CONDITION_SCROLL_LAST = CONDITION_TYPE_LAST - CONDITION_ROWS;  // 27
constexpr int32_t ACTION_SCROLL_LAST = ACTION_TYPE_LAST - ACTION_ROWS;           // 32
constexpr int32_t NUMBER_LIST_SIZE = 99;
constexpr int32_t EVENT_DAY_LAST = 1000;
constexpr int32_t EVENT_HOUR_LAST = 23;
// The three lists of dialog 523: videos, speeches, message texts.
constexpr int32_t MEDIA_LISTS = 3;
constexpr int32_t MEDIA_ROWS = 5;
constexpr int32_t MESSAGE_TEXT_SECTION = 228;
constexpr int32_t MESSAGE_TEXT_LAST = 199;

// Text sections the editor's labels come from.
constexpr int32_t EDITOR_LABELS = 235;
constexpr int32_t CONDITION_NAMES = 233;
constexpr int32_t ACTION_NAMES = 234;
constexpr int32_t CAST_NAMES = 231;
constexpr int32_t SKILL_NAMES = 242;
constexpr int32_t GOODS_NAMES = 246;
constexpr int32_t STRUCTURE_NAMES = 241;
constexpr int32_t TIME_LABELS = 248;
constexpr int32_t EDITOR_MENU_LABELS = 49;
constexpr int32_t MAP_EDITOR_LABELS = 240;

// Text colours.
constexpr uint32_t EDITOR_WHITE = 0xFFFFFF;
constexpr uint32_t EDITOR_HOVERED = 0x6CE6B1;  // (108, 230, 177)
constexpr uint32_t EDITOR_GREY = 0xA0A0A0;
constexpr uint32_t EDITOR_VALUE = 0x6CE66F;  // (108, 230, 111)
constexpr uint32_t EDITOR_BLACK = 0x000000;

// A text and the pixels left free before it (after the previous piece).
struct TextPiece {
    std::string text;
    int32_t gap = 0;
};
using TextPieces = std::vector<TextPiece>;

class MissionEditor {
public:
    // ---- The event list.
    int32_t listCount = 0;
    // First event shown; kept between visits.
    int32_t listScroll = 0;
    int32_t selectedRow = 0;
    int32_t hoveredRow = -1;
    int32_t editedEvent = 0;
    // First row of the table screens and of dialogs 503, 504 and 521.
    int32_t tableScroll = 0;
    int32_t hoveredTableRow = -1;

    // ---- The event editor.
    // Entry t (1-44): the edited event's first condition of type t, or -1.
    int32_t conditionEntryIndex[CONDITION_TYPE_LAST + 1] = {};
    uint32_t maskFlags[MISSION_FLAG_WORDS] = {};
    int32_t editedCondition = 0;
    int32_t clickedConditionType = 0;
    int32_t conditionScroll = 0;
    int32_t actionScroll = 0;
    int32_t hoveredConditionRow = -1;
    int32_t hoveredActionRow = -1;
    // Press states of two stepper pairs: 0 none, 1 up hovered, 2 up
    // pressed, 3 down hovered, 4 down pressed. The editor's day and hour
    // use them, and so do the open dialog's pairs.
    int32_t pressA = 0;
    int32_t pressB = 0;
    int32_t numberList[NUMBER_LIST_SIZE] = {};
    int32_t numberCount = 0;

    // ---- Dialogs.
    // Dialog 534: 0 the next choice sets the first value, 1 the second.
    int32_t castAlternation = 0;
    // Dialog 523's lists.
    int32_t mediaCount[MEDIA_LISTS] = {};
    int32_t mediaScroll[MEDIA_LISTS] = {};
    int32_t mediaHovered[MEDIA_LISTS] = {-1, -1, -1};
    int32_t mediaSelected[MEDIA_LISTS] = {};
    // Dialog 510's five stepper pairs.
    int32_t settingsPress[5] = {};

    // The event the editor works on; null when the index is past the live
    // count.
    MissionEvent* editedEventRecord() const;

    // State 102.
    void enterEventList();
    void redrawEventList();
    void eventListFrame();
    void eventListHandler(int32_t id);

    // State 103.
    void enterEventEditor();
    void redrawEventEditor();
    void eventEditorFrame();
    void eventEditorHandler(int32_t id);
    void refreshEntryIndex();
    void rebuildNumberList();
    void prepareEventEditor();
    void clickCondition(int32_t type);
    void clickAction(int32_t type);

    // The table screens 107, 108, 114, 116 and 126.
    void enterTableScreen(int32_t state);
    void redrawTableScreen(int32_t state);
    void tableScreenFrame(int32_t state);

    void reset() { *this = MissionEditor{}; }
};

extern MissionEditor gMissionEditor;

// ---- Texts of the event rows (event_texts.cpp), from the text table.
// The action column of the event list's row.
TextPieces eventListActionText(const MissionEvent& e);
// The condition column: one condition's name and summary, or ".....".
TextPieces eventListConditionText(const MissionEvent& e);
// A condition's summary in the event list (names cut past widthLimit for
// type 12) and in the editor's rows.
TextPieces conditionListSummary(const EventCondition& c, int32_t widthLimit);
TextPieces conditionEditorSummary(const EventCondition& c);
// The value text of the current action's row in the event editor.
std::string actionEditorValue(const MissionEvent& e);
// The name of a drop-table row (0-11); "" for any other.
std::string dropRowName(int32_t row);
// The number of the third value of a type-23 condition as shown: string
// 87 for 1, else third - 1.
std::string skillLevelText(int32_t third);

// The dialog that a condition or action type opens, 0 none.
int32_t conditionDialog(int32_t type);
int32_t actionDialog(int32_t type);

// ---- Layouts (state_layouts.cpp and dialog_defs.cpp take them), filled
// when the screen layouts are built.
void fillMissionEditorControls();
LayoutControl* eventListControls();
// Where the condition pop-up of the list's row shows for an event of n
// conditions: below the row's top, moved up so that it ends at the
// display's bottom at the latest.
struct PopupBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};
PopupBox eventConditionPopupBox(int32_t row, int32_t conditions);
LayoutControl* eventEditorControls();
LayoutControl* tableScreenControls(int32_t state);
// The layout of dialogs 500-539 (null for one without controls), and the
// body draw every one of them shares.
ScreenLayout* missionEditorDialogLayout(int32_t id);
void drawMissionEditorDialog(int32_t x, int32_t y, int32_t w, int32_t h);
