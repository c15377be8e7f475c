/*
 * Runs the campaign editor: a scrolling list of the campaign's missions, a dialog that sets how
 * one mission leads to the next, and a dialog that appends a copy of a mission. The layout's
 * controls call the handlers, which change the campaign record in gMissionManager and the editor's
 * state in gScenarioEditor; the draw functions read both back. A mission's chain lives in two
 * fields, `id` for the next mission and `linkedMission` for the alternative, both counted from 0
 * and shown from 1. The chain mode is worked out from them before the mission dialog opens and is
 * then kept in step by its buttons.
 */
#include "editor/campaign_editor.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/speech_manager.h"
#include "editor/mission_editor_draw.h"
#include "editor/scenario_editor.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "screens/file_lists.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/menu_history.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"

namespace {

constexpr int32_t MAIN_SCREEN_STATE = 106;
constexpr int32_t EVENT_LIST_STATE = 102;
constexpr int32_t LABELS = 235;
constexpr int32_t BUTTON_LABELS = 239;
constexpr int32_t TITLES = 248;
constexpr int32_t PHRASE_COPY_QUESTION = 346;
constexpr uint32_t ROW_HOVER_COLOUR = 0x6CE6B1;
constexpr uint32_t BLACK = 0x000000;
constexpr int32_t GROUPS = 4;
// Five rows of five number buttons. Their ids run from -1 to -25, so that they stay clear of the
// positive ids of the dialog's other buttons.
constexpr int32_t COPY_BUTTONS = 25;
constexpr int32_t SAVE_NAME_FIELD = 2;

// Screen buttons.
constexpr int32_t ARROW_UP = -1;
// The arrows are negative because list rows use their row number, from 0 up, as the id in the same
// handler. The positive button ids start at 19, so EDITOR_LIST_ROWS must not exceed 19 or a row
// would act as a button.
constexpr int32_t ARROW_DOWN = -2;
constexpr int32_t BUTTON_COPY = 22;
constexpr int32_t BUTTON_ADD_MAP = 20;
constexpr int32_t BUTTON_SAVE = 21;
constexpr int32_t BUTTON_BACK = 19;
constexpr int32_t BUTTON_GROUP = 24;

// Dialog 150.
constexpr int32_t MODE_NEXT = 53;
constexpr int32_t MODE_GO_TO = 45;
constexpr int32_t MODE_END = 22;
constexpr int32_t MODE_TWO = 44;
constexpr int32_t NEXT_UP = -100;
constexpr int32_t NEXT_DOWN = -101;
constexpr int32_t ALT_UP = -200;
constexpr int32_t ALT_DOWN = -201;
constexpr int32_t BUTTON_DELETE = 14;
constexpr int32_t BUTTON_CLOSE = 39;
constexpr int32_t BUTTON_EDIT = 46;
constexpr int32_t BUTTON_COPY_SETTINGS = 68;

// Dialog 151.
constexpr int32_t COPY_CLOSE = 57;
constexpr int32_t COPY_APPEND = 15;

CampaignRecord& campaign() { return gMissionManager.campaign; }
// Caps the stored count at the size of the mission array, so that a count read from a file cannot
// lead past its end. The comparison is made unsigned, before the cast, so a huge value is capped
// too and does not turn negative.
int32_t missionCount() {
    const uint32_t n = campaign().missionCount;
    return n > CAMPAIGN_MISSIONS ? CAMPAIGN_MISSIONS : static_cast<int32_t>(n);
}
bool isMission(int32_t n) { return n >= 0 && n < missionCount(); }
// Brings a mission index into the list: with five missions, 7 becomes 4 and -1 becomes 0. An empty
// list has last == -1 and gives 0, although there is no mission 0 then, so the result still needs
// isMission where the list may be empty.
int32_t clampToMissions(int32_t v) {
    const int32_t last = missionCount() - 1;
    return v < 0 ? 0 : (v > last ? (last < 0 ? 0 : last) : v);
}
// Looks the record up anew on every call and gives null when the index no longer names a mission,
// for example after the last one was deleted. The pointer leads into the campaign itself, so
// writes through it change the campaign at once.
MissionRecord* edited() {
    const int32_t n = gScenarioEditor.editedMission;
    return isMission(n) ? &campaign().missions[n] : nullptr;
}

// Sends text and drawing to the display for the life of the object. The member initialisers run
// before the constructor's body, so they catch the old targets before these are overwritten; the
// destructor puts them back on every way out, early returns included.
struct OnDisplay {
    int32_t previousText = gTextDrawer.textTarget;
    int32_t previousDraw = gDraw2D.toBackBuffer;
    OnDisplay() {
        gTextDrawer.textTarget = TARGET_DISPLAY;
        gDraw2D.toBackBuffer = 0;
    }
    ~OnDisplay() {
        gTextDrawer.textTarget = previousText;
        gDraw2D.toBackBuffer = previousDraw;
    }
    // A copy would restore the old targets a second time, at the end of its own life.
    OnDisplay(const OnDisplay&) = delete;
    OnDisplay& operator=(const OnDisplay&) = delete;
};

void closeDialog() { gMainDialogWindow.close(); }

// drawTextButton takes the section but not the string, so the string number is handed over in
// gCurrentControl.item, which must be set first.
void drawLabelButton(int32_t section, int32_t string, bool inactive) {
    gCurrentControl.item = string;
    drawTextButton(section, 6, inactive);
}

void drawScreenButton(int32_t id) {
    const OnDisplay on;
    if (id == BUTTON_GROUP) {
        // The campaign's group is kept in the record of its first mission. Groups 0 to 3 show
        // strings 24 to 27; any other value shows string 24.
        const int32_t group = campaign().missions[0].campaignGroup;
        drawLabelButton(BUTTON_LABELS, 24 + (group >= 0 && group < GROUPS ? group : 0), false);
    } else {
        drawLabelButton(BUTTON_LABELS, id, id == BUTTON_COPY && missionCount() == 0);
    }
}

// Mode buttons show the chosen mode in frame style 4 with a black label.
void drawDialogButton(int32_t id) {
    const OnDisplay on;
    const CurrentControl& c = gCurrentControl;
    const ScenarioEditor& e = gScenarioEditor;
    // Stays -1 for the buttons that do not choose a mode, so they fall through to the plain label
    // button.
    int32_t mode = -1;
    if (id == MODE_NEXT) mode = CHAIN_NEXT_IN_ORDER;
    if (id == MODE_GO_TO) mode = CHAIN_GO_TO_MISSION;
    if (id == MODE_END) mode = CHAIN_END;
    if (id == MODE_TWO) mode = CHAIN_TWO_TARGETS;
    if (mode >= 0 && mode == e.chainMode) {
        gDraw2D.drawPanelFrameDefault(4, c.x, c.y, c.width, c.height);
        gTextDrawer.drawTableString(LABELS, id, c.x, c.y + 6, c.width, BLACK, 17, 0);
        return;
    }
    // The first mission has no such button. The handler tests for it as well, since the control
    // stays in the layout even when nothing is drawn.
    if (id == BUTTON_COPY_SETTINGS && e.editedMission == 0) return;
    drawLabelButton(LABELS, id, false);
}

// The steppers of the next mission show in the two modes that name one, those of the alternative
// only with two targets. handleCampaignMissionDialog applies the same conditions to clicks, so a
// hidden stepper changes nothing.
void drawStepper(int32_t id) {
    const ScenarioEditor& e = gScenarioEditor;
    const bool next = id == NEXT_UP || id == NEXT_DOWN;
    const bool shown = next ? (e.chainMode == CHAIN_GO_TO_MISSION || e.chainMode == CHAIN_TWO_TARGETS)
                            : e.chainMode == CHAIN_TWO_TARGETS;
    if (shown) drawControlSpriteToScreen(id);
}

void drawCopyButton(int32_t id) {
    const OnDisplay on;
    const CurrentControl& c = gCurrentControl;
    if (id < 0) {
        // Button id -3 stands for mission index 2 and shows the number 3. Numbers beyond the
        // campaign's last mission are drawn in grey.
        const int32_t n = -id - 1;
        const bool chosen = n == gScenarioEditor.copyChosenMission;
        gDraw2D.drawPanelFrameDefault(chosen ? 4 : (c.state != 0 ? 2 : 1), c.x, c.y, c.width, c.height);
        char text[16];
        std::snprintf(text, sizeof text, "%d", -id);
        gTextDrawer.drawString(text, c.x, c.y + 6, c.width, isMission(n) ? (chosen ? BLACK : FRONT_END_WHITE)
                                                                           : FRONT_END_GREY, 17, 0, 0);
    } else {
        drawLabelButton(LABELS, id, id == COPY_APPEND && !isMission(gScenarioEditor.copyChosenMission));
    }
}

// Has to hold eight fixed controls, one per list row and the empty one that closes the list, so 32
// entries allow for at most 23 rows.
std::array<LayoutControl, 32> gScreenControls;
std::array<LayoutControl, 14> gMissionDialogControls;
std::array<LayoutControl, 29> gCopyDialogControls;
ScreenLayout gMissionDialogLayout;
ScreenLayout gCopyDialogLayout;

// Serves the scroll bar's requests by `op`, with campaignTopRow as the single source of the
// position, shared with the arrow buttons. `minValue` and `maxValue` are written for ops 1 and 4
// only.
void campaignScrollBar(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    ScenarioEditor& e = gScenarioEditor;
    const int32_t top = editorListMaxTop(missionCount());
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = top;
        *value = e.campaignTopRow;
        break;
    // The wanted position is clamped here, so the top row stays between 0 and the last one that
    // the list's length allows.
    case 2:
    case 3: e.campaignTopRow = *value < 0 ? 0 : (*value > top ? top : *value); break;
    case 5:
        if (e.campaignTopRow > 0) --e.campaignTopRow;
        *value = e.campaignTopRow;
        break;
    case 6:
        if (e.campaignTopRow < top) ++e.campaignTopRow;
        *value = e.campaignTopRow;
        break;
    case 7: *value = EDITOR_LIST_ROWS - 1; break;
    default: break;
    }
}

LayoutControl button(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, ControlHandler handler,
                     ControlDraw draw) {
    return drawnControl(KIND_BUTTON, x, y, w, h, id, handler, draw);
}

// Width and height are passed as 0; the sprite is named by `item`, which goes into the control's
// code.
LayoutControl sprite(int32_t id, int32_t x, int32_t y, int32_t item, ControlHandler handler, ControlDraw draw) {
    LayoutControl c = drawnControl(KIND_BUTTON, x, y, 0, 0, id, handler, draw);
    c.code = item;
    c.style = STYLE_SPRITE;
    return c;
}

}  // namespace

// Reads the mode back from the record. An alternative other than -1 means two targets whatever
// `id` holds; without one, an `id` of n + 1 means next in order. For mission 4, `id` 5 gives next
// in order and `id` 2 gives go to. A go-to that was stepped onto the following mission therefore
// shows as next in order when the dialog is opened again.
int32_t chainModeOf(const MissionRecord& mission, int32_t n) {
    const bool alternative = mission.linkedMission != -1;
    if (mission.id == n + 1) return alternative ? CHAIN_TWO_TARGETS : CHAIN_NEXT_IN_ORDER;
    return alternative ? CHAIN_TWO_TARGETS : CHAIN_GO_TO_MISSION;
}

// Starts with the list at its top and nothing hovered or selected. editedMission is deliberately
// left alone, as the dialog may still be open on it.
void ScenarioEditor::enterCampaignEditor() {
    loadScreenBackground("starfield_screen_4.tgx");
    campaignTopRow = 0;
    saveListOpened = 0;
    campaignLastClickTime = 0;
    campaignHoveredRow = -1;
    campaignSelectedRow = -1;
    campaignLastClickedRow = -1;
    // The mission editor comes back here with dialog 150 open on its mission.
    if (isMission(editedMission)) chainMode = chainModeOf(campaign().missions[editedMission], editedMission);
}

void ScenarioEditor::redrawCampaignEditor() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void ScenarioEditor::campaignEditorFrame() {
    fillDisplayWithBackground();
    drawScreenBackground();
    const OnDisplay on;
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    gTextDrawer.drawTableString(TITLES, 94, ox, oy + 20, 800, FRONT_END_WHITE, 15, 0);
    // Uses the hovered row that the rows noted while they were last drawn. It is cleared only
    // afterwards: clearing it first would lose the highlight, and never clearing it would leave
    // the highlight on a row the mouse has left.
    gDraw2D.drawListFrame(ox + 78, oy + 62, 612, EDITOR_LIST_ROWS, campaignHoveredRow, campaignSelectedRow);
    campaignHoveredRow = -1;
}

void handleCampaignEditorButton(int32_t id) {
    // While a dialog is open the screen's buttons do nothing, and the click is left unconsumed.
    if (!mainDialogEmpty()) return;
    ScenarioEditor& e = gScenarioEditor;
    MenuHistory& m = gMenuHistory;
    switch (id) {
    case ARROW_UP:
        if (e.campaignTopRow > 0) --e.campaignTopRow;
        break;
    case ARROW_DOWN:
        if (e.campaignTopRow < editorListMaxTop(missionCount())) ++e.campaignTopRow;
        break;
    case BUTTON_COPY:
        if (missionCount() > 0) {
            // Forgets the choice of an earlier visit, so the append button stays inactive until a
            // mission is picked.
            e.copyChosenMission = -1;
            gMainDialogWindow.open(DIALOG_MISSION_COPY, 0);
        }
        break;
    case BUTTON_ADD_MAP:
        m.redrawOnClose = 1;
        m.campaignMode = 1;
        fillMapList(MENU_ID_LOAD_LIST);
        break;
    case BUTTON_SAVE:
        m.redrawOnClose = 1;
        m.campaignMode = 1;
        fillCampaignList(MENU_ID_SAVE_LIST);
        e.saveListOpened = 1;
        break;
    case BUTTON_BACK:
        gGameMode.requestState(MAIN_SCREEN_STATE, 0);
        // The campaign files are read again only if the save list was opened since the screen was
        // entered, as a save may have added one.
        if (e.saveListOpened != 0) gMissionManager.scanCampaignFiles();
        break;
    case BUTTON_GROUP: {
        // The button cycles 0-3 as its labels do; the campaign list counts
        // only groups 0-2 and leaves a campaign of another group out.
        int16_t& group = campaign().missions[0].campaignGroup;
        // Counts 0, 1, 2, 3 and back to 0. The test is against GROUPS - 1, so 3 wraps, and a value
        // out of range starts again at 0.
        group = static_cast<int16_t>(group >= 0 && group < GROUPS - 1 ? group + 1 : 0);
        break;
    }
    default:
        if (id >= 0 && id < EDITOR_LIST_ROWS) handleCampaignMissionRow(id);
        break;
    }
    gMouseInput.consumeClicks();
}

void handleCampaignMissionRow(int32_t row) {
    ScenarioEditor& e = gScenarioEditor;
    // Row 2 with the list scrolled to top row 5 is mission index 7, shown as 8. Rows below the
    // last mission are ignored.
    const int32_t n = e.campaignTopRow + row;
    if (row < 0 || !isMission(n)) return;
    e.campaignSelectedRow = row;
    e.editedMission = n;
    // The question of the copy reads the mission manager's own index.
    gMissionManager.missionIndex = n;
    // Must precede the opening, because the dialog's buttons, steppers and number boxes all draw
    // by chainMode.
    e.chainMode = chainModeOf(campaign().missions[n], n);
    gMainDialogWindow.open(DIALOG_CAMPAIGN_MISSION, 0);
}

// Each mode button writes the mode together with both chain fields, so that no alternative is left
// behind from an earlier mode. A mission that no longer exists closes the dialog before anything
// is written.
void handleCampaignMissionDialog(int32_t id) {
    ScenarioEditor& e = gScenarioEditor;
    MissionRecord* r = edited();
    if (r == nullptr) {
        closeDialog();
        return;
    }
    const int32_t n = e.editedMission;
    const bool nextSteps = e.chainMode == CHAIN_GO_TO_MISSION || e.chainMode == CHAIN_TWO_TARGETS;
    switch (id) {
    case MODE_NEXT:
        e.chainMode = CHAIN_NEXT_IN_ORDER;
        // Follows the mission's position, so for the last mission `id` equals the mission count
        // and campaignChainText shows it with the label it uses for a chain without a target.
        r->id = static_cast<int16_t>(n + 1);
        r->linkedMission = -1;
        break;
    case MODE_GO_TO:
        e.chainMode = CHAIN_GO_TO_MISSION;
        // An `id` outside the list is brought into it, so that the box shows a real mission. For
        // the last of five missions in order, `id` 5 becomes 4, the mission itself.
        r->id = static_cast<int16_t>(clampToMissions(r->id));
        r->linkedMission = -1;
        break;
    case MODE_END:
        e.chainMode = CHAIN_END;
        r->id = CHAIN_END_WORD;
        r->linkedMission = -1;
        break;
    case MODE_TWO:
        e.chainMode = CHAIN_TWO_TARGETS;
        r->id = static_cast<int16_t>(clampToMissions(r->id));
        // An alternative of -1, meaning none, becomes 0 here, so the mode starts with the first
        // mission as its second target.
        r->linkedMission = static_cast<int16_t>(clampToMissions(r->linkedMission));
        break;
    case NEXT_UP:
    case NEXT_DOWN:
        // Steps stop at either end of the list and do not wrap. The mode stays as chosen even when
        // the step lands on n + 1.
        if (nextSteps) r->id = static_cast<int16_t>(clampToMissions(r->id + (id == NEXT_UP ? 1 : -1)));
        break;
    case ALT_UP:
    case ALT_DOWN:
        if (e.chainMode == CHAIN_TWO_TARGETS)
            r->linkedMission = static_cast<int16_t>(clampToMissions(r->linkedMission + (id == ALT_UP ? 1 : -1)));
        break;
    case BUTTON_DELETE:
        // The record pointer `r` was fetched before the deletion and must not be used from here
        // on.
        gMissionManager.deleteMission(n);
        closeDialog();
        e.campaignSelectedRow = -1;
        // The list is one shorter now. If it was scrolled to its end, the top row is pulled back
        // to the new limit; missionCount() is asked again for this and not taken from before the
        // deletion.
        e.campaignTopRow = e.campaignTopRow > editorListMaxTop(missionCount()) ? editorListMaxTop(missionCount())
                                                                                : e.campaignTopRow;
        break;
    case BUTTON_CLOSE: closeDialog(); break;
    case BUTTON_EDIT:
        closeDialog();
        gMissionManager.activateMission(n);
        gGameMode.requestState(EVENT_LIST_STATE, 0);
        break;
    case BUTTON_COPY_SETTINGS:
        if (n != 0) {
            // The question works on the mission manager's index and not on editedMission, so the
            // index is set before the menu opens. The mission dialog itself stays open.
            gMissionManager.missionIndex = n;
            gMenuHistory.pendingQuestion = ASK_CAMPAIGN_MISSION;
            gMenuHistory.openMenu(MENU_ID_QUESTION);
            gSpeechManager.sayNow(PHRASE_COPY_QUESTION);
        }
        break;
    default: break;
    }
    gMouseInput.consumeClicks();
}

void handleMissionCopyDialog(int32_t id) {
    ScenarioEditor& e = gScenarioEditor;
    // Turns ids -1 to -25 into mission indexes 0 to 24. A number without a mission is ignored and
    // the earlier choice stands; the copy itself is made only by the append button, which leaves
    // the dialog open while nothing valid is chosen.
    if (id <= -1 && id >= -COPY_BUTTONS) {
        if (isMission(-id - 1)) e.copyChosenMission = -id - 1;
    } else if (id == COPY_APPEND) {
        if (isMission(e.copyChosenMission)) {
            gMissionManager.addMissionToCampaign("", e.copyChosenMission);
            closeDialog();
        }
    } else if (id == COPY_CLOSE) {
        closeDialog();
    }
    gMouseInput.consumeClicks();
}

// Writes the chain as text for the list. With ten missions, `id` 4 and `linkedMission` 7 give the
// numbers 5 / 8. A capacity of 0 or less writes nothing at all; otherwise `out` is terminated even
// for an unknown mission, and text that is too long is cut.
void campaignChainText(int32_t n, char* out, int32_t capacity) {
    if (capacity <= 0) return;
    out[0] = '\0';
    if (!isMission(n)) return;
    const MissionRecord& r = campaign().missions[n];
    const int32_t count = missionCount();
    TextDrawer& t = gTextDrawer;
    const size_t size = static_cast<size_t>(capacity);
    if (r.id >= 0 && r.id < count) {
        if (r.linkedMission >= 0 && r.linkedMission < count)
            std::snprintf(out, size, "( -> %s %d / %d )", t.getString(LABELS, 44), r.id + 1, r.linkedMission + 1);
        else
            std::snprintf(out, size, "( -> %s %d )", t.getString(LABELS, 45), r.id + 1);
    } else {
        // Reached when `id` names no mission of the campaign, whatever `linkedMission` holds.
        std::snprintf(out, size, "( -> %s )", t.getString(LABELS, 43));
    }
}

void drawCampaignMissionRow(int32_t row) {
    ScenarioEditor& e = gScenarioEditor;
    const CurrentControl& c = gCurrentControl;
    const int32_t n = e.campaignTopRow + row;
    const bool dialog = gMainDialogWindow.isShowing();
    const bool hovered = (c.state & 1) != 0 && !dialog;
    // Noted before the test for a mission, so empty rows count as hovered too. With a dialog open
    // no row does, which keeps the list still behind it.
    if (hovered) e.campaignHoveredRow = row;
    if (!isMission(n)) return;
    const OnDisplay on;
    const uint32_t colour = hovered ? ROW_HOVER_COLOUR : FRONT_END_WHITE;
    const MissionRecord& r = campaign().missions[n];
    char text[160];
    std::snprintf(text, sizeof text, "%d", n + 1);
    gTextDrawer.drawString(text, c.x + 33, c.y + 6, -1, colour, 18, 0, 0);
    // A negative mapIndex means the mission has a map of its own, shown by name. Otherwise the row
    // shows the number of the mission it points to, so mapIndex 2 reads as 3.
    if (r.mapIndex < 0) {
        // The name may fill its field without a closing zero. The buffer is one byte longer and
        // zeroed, so the copy is terminated in any case.
        char name[sizeof r.mapName + 1] = {};
        std::memcpy(name, r.mapName, sizeof r.mapName);
        gTextDrawer.drawString(name, c.x + 40, c.y + 6, 0, colour, 18, 0, 0);
    } else {
        std::snprintf(text, sizeof text, "-> %s %d", gTextDrawer.getString(LABELS, 45), r.mapIndex + 1);
        gTextDrawer.drawString(text, c.x + 40, c.y + 6, 0, colour, 18, 0, 0);
    }
    // The chain follows the map's name on the same line.
    campaignChainText(n, text, static_cast<int32_t>(sizeof text));
    gTextDrawer.drawString(" ", c.x + 46, c.y + 9, 0, colour, 19, 1, 0);
    gTextDrawer.drawString(text, c.x + 46, c.y + 9, 0, colour, 19, 1, 0);
}

void drawCampaignMissionDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    const OnDisplay on;
    const ScenarioEditor& e = gScenarioEditor;
    gDraw2D.drawPanelFrameDefault(11, x, y, w, h);
    gTextDrawer.drawTableString(LABELS, 51, x, y + 15, w, FRONT_END_WHITE, 15, 0);
    const MissionRecord* r = edited();
    if (r == nullptr) return;
    char text[24];
    // The number boxes appear under the same conditions as their steppers and sit beside them,
    // level with the go-to and the two-targets buttons.
    if (e.chainMode == CHAIN_GO_TO_MISSION || e.chainMode == CHAIN_TWO_TARGETS) {
        gDraw2D.drawPanelFrameDefault(17, x + 260, y + 130, 50, 27);
        std::snprintf(text, sizeof text, "%d", r->id + 1);
        gTextDrawer.drawString(text, x + 260, y + 136, 50, FRONT_END_WHITE, 17, 0, 0);
    }
    if (e.chainMode == CHAIN_TWO_TARGETS) {
        gDraw2D.drawPanelFrameDefault(17, x + 260, y + 190, 50, 27);
        std::snprintf(text, sizeof text, "%d", r->linkedMission + 1);
        gTextDrawer.drawString(text, x + 260, y + 196, 50, FRONT_END_WHITE, 17, 0, 0);
    }
}

void drawMissionCopyDialog(int32_t x, int32_t y, int32_t w, int32_t h) {
    const OnDisplay on;
    gDraw2D.drawPanelFrameDefault(11, x, y, w, h);
    gTextDrawer.drawTableString(BUTTON_LABELS, 22, x, y + 15, w, FRONT_END_WHITE, 15, 0);
}

// Builds the layout on the first call and returns the same one afterwards. What depends on the
// mission or the mode is therefore decided in the draw and click functions and not here.
ScreenLayout* campaignMissionDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        auto b = [](int32_t id, int32_t x, int32_t y, int32_t w) {
            return button(id, x, y, w, 27, handleCampaignMissionDialog, drawDialogButton);
        };
        auto step = [](int32_t id, int32_t x, int32_t y, int32_t item) {
            LayoutControl c = button(id, x, y, 36, 19, handleCampaignMissionDialog, drawStepper);
            c.code = item;
            return c;
        };
        gMissionDialogControls = {b(MODE_NEXT, 70, 100, 180),
                                  b(MODE_GO_TO, 70, 130, 180),
                                  b(MODE_END, 70, 160, 180),
                                  b(MODE_TWO, 70, 190, 180),
                                  step(NEXT_UP, 316, 125, 16),
                                  step(NEXT_DOWN, 316, 144, 17),
                                  step(ALT_UP, 316, 185, 16),
                                  step(ALT_DOWN, 316, 204, 17),
                                  b(BUTTON_DELETE, 30, 357, 140),
                                  b(BUTTON_CLOSE, 238, 357, 140),
                                  b(BUTTON_EDIT, 106, 322, 196),
                                  b(BUTTON_COPY_SETTINGS, 106, 287, 196),
                                  LayoutControl{},
                                  LayoutControl{}};
        gMissionDialogLayout.build(gMissionDialogControls.data());
    }
    return &gMissionDialogLayout;
}

ScreenLayout* missionCopyDialogLayout() {
    static bool built = false;
    if (!built) {
        built = true;
        int32_t n = 0;
        // Fills the grid row by row, five to a row: k = 7 gets id -8, x = 30 + 60 * 2 = 150 and y
        // = 90 + 40 * 1 = 130, and shows the number 8.
        for (int32_t k = 0; k < COPY_BUTTONS; ++k)
            gCopyDialogControls[n++] = button(-1 - k, 30 + 60 * (k % 5), 90 + 40 * (k / 5), 56, 27,
                                              handleMissionCopyDialog, drawCopyButton);
        gCopyDialogControls[n++] = button(COPY_CLOSE, 30, 258, 140, 27, handleMissionCopyDialog, drawCopyButton);
        gCopyDialogControls[n++] = button(COPY_APPEND, 238, 258, 140, 27, handleMissionCopyDialog, drawCopyButton);
        gCopyDialogControls[n] = LayoutControl{};
        gCopyDialogLayout.build(gCopyDialogControls.data());
    }
    return &gCopyDialogLayout;
}

// Hands out the array as it stands; fillCampaignEditorControls has to run first for it to hold any
// controls.
LayoutControl* campaignEditorControls() { return gScreenControls.data(); }

// Writes the array from its first entry each time, so calling it again replaces the controls and
// does not add to them.
void fillCampaignEditorControls() {
    int32_t n = 0;
    LayoutControl* a = gScreenControls.data();
    // The bar reaches from y 86 to 470, where the down arrow begins.
    a[n++] = editorScrollBarControl(0, 690, 86, 27, 384, campaignScrollBar);
    a[n++] = sprite(ARROW_UP, 690, 58, 14, handleCampaignEditorButton, drawControlSpriteToScreen);
    a[n++] = sprite(ARROW_DOWN, 690, 470, 15, handleCampaignEditorButton, drawControlSpriteToScreen);
    auto b = [](int32_t id, int32_t x, int32_t y) {
        return button(id, x, y, 196, 27, handleCampaignEditorButton, drawScreenButton);
    };
    a[n++] = b(BUTTON_COPY, 51, 515);
    a[n++] = b(BUTTON_ADD_MAP, 51, 550);
    a[n++] = b(BUTTON_SAVE, 302, 550);
    a[n++] = b(BUTTON_BACK, 553, 550);
    a[n++] = b(BUTTON_GROUP, 302, 515);
    for (int32_t k = 0; k < EDITOR_LIST_ROWS; ++k)
        a[n++] = button(k, 78, 74 + 24 * k, 612, 24, handleCampaignEditorButton, drawCampaignMissionRow);
    a[n] = LayoutControl{};
}

// Opens the editor on the campaign file of the given name, or on an empty campaign if there is no
// such file. `name` must not be null. On false a message has gone to stderr and no change of state
// was requested.
bool startCampaignEditor(const char* name) {
    MissionManager& mm = gMissionManager;
    const std::string file = std::string(name) + ".cam";
    // Also sets the current path, which the test for the file, the loading and the message below
    // rely on, so it has to come first.
    if (gFileService.buildPath(FOLDER_CAMPAIGNS, file.c_str()) == 0) {
        std::fprintf(stderr, "nembrel: --campaign-editor: %s is not a campaign name\n", name);
        return false;
    }
    if (gFileService.currentPathExists() != 0) {
        // A file that exists but cannot be read ends the start here. Going on with an empty
        // campaign would put the user's next save under that name over the file.
        if (!mm.loadCampaign()) {
            std::fprintf(stderr,
                         "nembrel: --campaign-editor: %s cannot be read; it is left as it is (mend or move it "
                         "to start a new campaign of that name)\n",
                         gFileService.currentPath());
            return false;
        }
    } else {
        std::memset(&mm.campaign, 0, sizeof mm.campaign);
        mm.campaign.missionCount = 0;
    }
    // Puts the name into the save list's field, so that the campaign can be saved under the name
    // it was opened with.
    gTextEntryManager.setFieldText(SAVE_NAME_FIELD, name);
    gScenarioEditor.editingMap = 0;
    gGameMode.requestState(CAMPAIGN_EDITOR_STATE, 0);
    return true;
}
