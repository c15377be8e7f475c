#pragma once
// The structure dialogs of the game screen: the staff dialog (540) that
// lists the colonists trained for a structure's job, the structure dialog
// (543), both with the structure's help page and its move; the objectives
// dialog (541) with the mission's help page, and the hints dialog (542) in
// which the mission's hints are revealed one by one.
#include <cstdint>

class ScreenLayout;

constexpr int32_t DIALOG_STAFF = 540;
constexpr int32_t DIALOG_OBJECTIVES = 541;
constexpr int32_t DIALOG_HINTS = 542;
constexpr int32_t DIALOG_STRUCTURE = 543;
constexpr int32_t HINT_MISSIONS = 3;

// The hover hint of the dialogs' buttons: -1 none, 1 close, 2 help, 3 move,
// 10 mission help, 11 hints.
enum StructureDialogHint : int32_t {
    DIALOG_HINT_NONE = -1,
    DIALOG_HINT_CLOSE = 1,
    DIALOG_HINT_HELP = 2,
    DIALOG_HINT_MOVE = 3,
    DIALOG_HINT_MISSION_HELP = 10,
    DIALOG_HINT_HINTS = 11,
};

struct StructureDialogState {
    int32_t hoverHint = DIALOG_HINT_NONE;
    // When the staff dialog's current opening began (ms), 0 until its first frame.
    uint32_t staffOpenedAt = 0;
    // The hints dialog's mission, first hint string and count, chosen on its
    // first frame.
    int32_t hintMission = -1;
    int32_t firstHint = 0;
    int32_t hintCount = 0;
};

extern StructureDialogState gStructureDialogs;
// Hints revealed per mission index 0-2: kept while the program runs, so a
// reopened dialog shows them again.
extern int32_t gRevealedHints[HINT_MISSIONS];

// The help page of a structure type, "" for a type without one (or past
// the table).
const char* structureHelpPage(int32_t type);
// The help page of a mission index 0-2; nullptr for any other index.
const char* missionHelpPage(int32_t missionIndex);
// The first hint string (section 51) and the hint count of a mission index;
// false outside 0-2.
bool missionHints(int32_t missionIndex, int32_t* first, int32_t* count);

void drawStaffDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawStructureDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawObjectivesDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawHintsDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawStructureControl(int32_t id);
void drawObjectivesControl(int32_t id);
// 540 and 541.
void handleStructureDialogA(int32_t id);
// 543.
void handleStructureDialogB(int32_t id);
void handleHintsDialog(int32_t id);

ScreenLayout* staffDialogLayout();
ScreenLayout* structureDialogLayout();
ScreenLayout* objectivesDialogLayout();
ScreenLayout* hintsDialogLayout();
