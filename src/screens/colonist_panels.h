#pragma once
// The selected colonist's panels: the panel on the side window (451), its
// training page (450) and relationships page (452) on the main window, and
// the buttons of the assignment dialog (415). Every change to a peep leaves
// as a chore; the panels' captions and markers are this machine's own.
#include <cstdint>
#include <string>

class ScreenLayout;
struct PeepRecord;

constexpr int32_t DIALOG_ASSIGNMENT = 415;
constexpr int32_t ROSTER_LIST_MOST = 40;

// Controls of 451.
enum ColonistPanelControl : int32_t {
    PANEL_TRAINING = 0,
    PANEL_JOB_STACK = 3,
    PANEL_RELATIONSHIPS = 20,
    PANEL_CENTRE_VIEW = 22,
    PANEL_HELP = 50,
    PANEL_CLOSE = 51,
};
constexpr int32_t TRAINING_PAGE_CLOSE = 0;
constexpr int32_t RELATIONSHIPS_CLOSE = 10001;

// Voice lines a portrait on the relationships page says.
constexpr int32_t LINE_TALK_TO_FRIEND = 135;
constexpr int32_t LINE_TALK_TO_ENEMY = 136;

// The panels' own words.
struct ColonistPanelWords {
    int32_t caption = -1;      // the hover caption to draw (-1 none)
    int32_t helpMarker = -1;   // 1 or 2 while a help frame is hovered
    int32_t portraitOpen = 0;  // the portrait clip was opened for this panel
    uint32_t firstDrawn = 0;   // ms the panel was first drawn (0 not yet)
};

// The assignment dialog's structure (slot and serial), which its draw sets.
struct AssignmentDialogWords {
    int32_t structure = 0;
    uint32_t serial = 0;
};

extern ColonistPanelWords gColonistPanelWords;
extern AssignmentDialogWords gAssignmentDialog;

// The selected peep while it is valid (slot non-zero, serial still its
// own, not dead); null otherwise.
PeepRecord* validSelectedPeep();

// The relationships page's lists: roster peeps other than the selected one,
// live with their serials and not away (activities 297 and 299): the
// partner apart, the others with a score of 0 or more highest first, those
// below 0 most negative first.
struct RelationshipLists {
    int32_t partner = 0;
    int32_t friends[ROSTER_LIST_MOST] = {};
    int32_t friendCount = 0;
    int32_t enemies[ROSTER_LIST_MOST] = {};
    int32_t enemyCount = 0;
};
void buildRelationshipLists(const PeepRecord& selected, RelationshipLists* out);

// Drawing rules.
// The bar of need row n (0-6): rows 0, 1 and 6 show the value, rows 2-5
// the value's complement; never below 1.
int32_t needBarValue(int32_t row, int32_t value);
// Image of set 854 for a status value, the value held to 0-400.
int32_t statusIconImage(int32_t value);
// Image of set 550 for a training (index 0-18) at a level, the level held
// to 1-5 so that it never shows another training's icon.
int32_t trainingIconImage(int32_t index, int32_t level);
// The activity marker's position 1-7 for an activity code, 0 none.
int32_t activityMarkerPosition(int32_t activity);
// The image of sets 734 and 767 an animated button of 451 (0, 20 or 22)
// shows elapsedMs after the panel was first drawn, by the colonist's
// experience and whether it is in love.
int32_t colonistButtonImage(int32_t id, int32_t experience, bool inLove, uint32_t elapsedMs);
// The current job's icon and its level ring (ringSet 0: no ring).
struct JobIcon {
    int32_t set = 0;
    int32_t image = 0;
    int32_t ringSet = 0;
    int32_t ringImage = 0;
    int32_t maskSet = 0;
    int32_t maskImage = 0;
};
JobIcon currentJobIcon(const PeepRecord& p);
// The hover captions of the job line (15) and the job-stack entry (21).
std::string jobLineCaption(const PeepRecord& p);
std::string jobStackCaption(const PeepRecord& p);

void handleColonistPanelButton(int32_t id);
void drawColonistPanelControl(int32_t id);
void drawColonistPanel(int32_t x, int32_t y, int32_t w, int32_t h);
void drawTrainingPage(int32_t x, int32_t y, int32_t w, int32_t h);
void handleTrainingPage(int32_t id);
void drawRelationshipsPage(int32_t x, int32_t y, int32_t w, int32_t h);
void handleRelationshipsPage(int32_t id);
void handleAssignmentDialogButton(int32_t id);

ScreenLayout* colonistPanelLayout();
ScreenLayout* trainingPageLayout();
ScreenLayout* relationshipsPageLayout();
