/*
 * Keeps the registry that tells a dialog window where to put a dialog, how to frame it, and which
 * callback and control layout fill it. The build turns the constant rows into DialogDef objects in
 * a static array and links them into the list at gDialogDefList. A window looks an id up there,
 * copies the definition and resolves the placement codes on its own copy, so the definitions keep
 * the raw table values. The list starts empty, so the build has to run before the first lookup.
 */
#include "ui/dialog_defs.h"

#include <array>
#include <iterator>

#include "editor/campaign_editor.h"
#include "editor/mission_editor.h"
#include "net/network_dialogs.h"
#include "screens/bridge_screen.h"
#include "screens/build_menus.h"
#include "screens/colonist_panels.h"
#include "screens/file_actions.h"
#include "screens/file_lists.h"
#include "screens/game_menus.h"
#include "screens/question_dialog.h"
#include "screens/report_pages.h"
#include "screens/squad_panel.h"
#include "screens/structure_dialogs.h"
#include "screens/training_dialogs.h"
#include "session/tutorial_controller.h"
#include "ui/developer_screen.h"
#include "ui/dialog_callbacks.h"
#include "ui/file_choice_dialog.h"
#include "ui/help_layouts.h"
#include "ui/popup_dialogs.h"
#include "ui/popup_menus.h"
#include "ui/screen_layout.h"
#include "ui/state_layouts.h"

// The list holds plain pointers and frees nothing, so a registered definition must stay alive for
// as long as it is linked.
DialogDef* gDialogDefList = nullptr;

namespace {

using LayoutSource = ScreenLayout* (*)();

// Leaves out colour, which the build sets to 0, and holds a function where the definition holds a
// layout pointer. That lets the whole table be a compile-time constant.
struct DialogRow {
    // The key of the lookup, not an index: 15 is followed by 23. If two rows had the same id, the
    // later one would hide the earlier, because it is linked in front.
    int32_t id;
    // A placement code or a column in an 800-wide area centred on the screen. Row 303's 100 lands
    // at (1024 - 800) / 2 + 100 = 212 on a 1024-wide screen.
    int32_t x;
    // Likewise in a 600-high area. Nothing clamps a dialog opened by id alone, so the value has to
    // suit the resolution: row 114's 524 becomes 608 on a 768-high screen, and its 150-high box
    // ends at 758.
    int32_t y;
    // Width before tile rounding. Under the help frame flag 0x20 the 400 of row 25 grows to 408,
    // while the 768 of row 28 is already 32 whole tiles.
    int32_t w;
    int32_t h;
    // A sum of DIALOG_ bits. 0xE is title strip, draggable and darken (2 + 4 + 8); 0x840 is the
    // plain bit plus the one that takes the mouse only over controls.
    uint32_t flags;
    // Runs between the frame and the controls, so the controls lie on top of what it paints. Its y
    // is already below the title strip, but its height is that of the full dialog.
    DialogDrawCallback draw;
    // Called when the definitions are built, not when a dialog opens. Null means no controls, and
    // the window then skips control input and control drawing.
    LayoutSource layout;
};

constexpr int32_t CENTRED = DIALOG_CENTRED;
constexpr int32_t RIGHT_EDGE = DIALOG_RIGHT_EDGE;
// The offset must be positive and below bit 28, because place masks that bit away. FROM_RIGHT(138)
// gives column 138 + 1024 - 800 = 362 on a 1024-wide screen, so dialog 450 ends at 824, left of
// panel 451, which is 176 wide and starts at 848.
constexpr int32_t FROM_RIGHT(int32_t x) { return x | DIALOG_FROM_RIGHT_AREA; }

// The mission editor's value dialogs share one body draw; each has its
// own layout.
template <int32_t ID>
ScreenLayout* editorDialogLayout() {
    // The id is a template argument because a LayoutSource takes no parameters; each ID yields its
    // own function, whose address can stand in the table.
    return missionEditorDialogLayout(ID);
}

// The credits screen's layout also serves dialog 30.
ScreenLayout* creditsLayout() { return stateLayout(45); }

// A row with drawNothing and no layout keeps a dialog's size and place
// although nothing of this edition opens it and no screen gives it contents:
// 8, 13, 29, 35 and 36 of the menus, 160, the side panels and tinted windows
// 200-211 and 213, 250-260, the colonist panel's siblings 453, 455 and 456,
// 490 and 491. Dialog 506 is the editor's empty dialog.
constexpr DialogRow DIALOG_ROWS[] = {
    {1, 267, 3, 400, 242, 0xE, drawSessionDebugDialog, nullptr},
    {4, 167, 3, 500, 200, 0xE, drawSyncDebugDialog, nullptr},
    {5, CENTRED, CENTRED, 500, 357, 0x40, drawGameMenuDialog, gameMenuLayout},
    {6, CENTRED, CENTRED, 500, 357, 0x40, drawDisplayOptionsDialog, displayOptionsLayout},
    {7, CENTRED, CENTRED, 500, 357, 0x40, drawSoundOptionsDialog, soundOptionsLayout},
    {8, CENTRED, CENTRED, 500, 357, 0x40, drawNothing, nullptr},
    {9, CENTRED, CENTRED, 700, 430, 0x40, drawLoadListDialog, loadListLayout},
    {10, CENTRED, CENTRED, 700, 430, 0x40, drawSaveListDialog, saveListLayout},
    {11, CENTRED, CENTRED, 450, 150, 0x40, drawQuestionDialog, questionDialogLayout},
    {12, CENTRED, CENTRED, 500, 357, 0x40, drawOptionsMenuDialog, optionsMenuLayout},
    {13, CENTRED, CENTRED, 500, 357, 0x40, drawNothing, nullptr},
    {14, CENTRED, 80, 429, 128, 0x40, drawFilePromptDialog, filePromptLayout},
    {15, CENTRED, CENTRED, 430, 379, 0x40, drawSmallHelpDialog, helpPanelLayout},
    {23, 0, 0, 204, 17, 0, drawSliderPopupDialog, sliderPopupLayout},
    {24, 0, 0, 240, 0, 0, drawListPopupDialog, listPopupLayout},
    {25, CENTRED, CENTRED, 400, 230, 0x20, drawHelpDialog, nullptr},
    {26, 78, 80, 640, 418, 0x1000, drawHelpDialog, helpFramedPageLayout},
    {28, CENTRED, CENTRED, 768, 432, 0x20, drawHelpDialog, helpWidePanelLayout},
    {29, CENTRED, CENTRED, 500, 150, 0x40, drawNothing, nullptr},
    {30, 400, 0, 400, 600, 0x40, drawRightHalfHelpDialog, creditsLayout},
    {35, CENTRED, CENTRED, 500, 200, 0x40, drawNothing, nullptr},
    {36, CENTRED, CENTRED, 500, 326, 0x40, drawNothing, nullptr},
    {50, CENTRED, CENTRED, 500, 357, 0x40, drawOptionsMenuDialog, frontEndOptionsMenuLayout},
    {113, 180, 440, 600, 150, 0x840, drawTutorialBox, tutorialBoxLayout},
    {114, CENTRED, 524, 600, 150, 0x840, drawTutorialBox, tutorialBoxLayout},
    {117, CENTRED, 652, 600, 150, 0x840, drawTutorialBox, tutorialBoxLayout},
    {150, CENTRED, CENTRED, 408, 397, 0x40, drawCampaignMissionDialog, campaignMissionDialogLayout},
    {151, CENTRED, CENTRED, 408, 298, 0x40, drawMissionCopyDialog, missionCopyDialogLayout},
    {160, CENTRED, CENTRED, 363, 293, 0x40, drawNothing, nullptr},
    {200, RIGHT_EDGE, 50, 150, 400, 0x2000, drawNothing, nullptr},
    {201, RIGHT_EDGE, 50, 150, 400, 0x2000, drawNothing, nullptr},
    {202, CENTRED, CENTRED, 500, 350, 0x2000, drawNothing, nullptr},
    {203, CENTRED, CENTRED, 500, 350, 0x2000, drawNothing, nullptr},
    {204, CENTRED, CENTRED, 500, 350, 0x2000, drawNothing, nullptr},
    {205, CENTRED, CENTRED, 700, 350, 0x2000, drawNothing, nullptr},
    {206, RIGHT_EDGE, 50, 150, 400, 0x2000, drawNothing, nullptr},
    {207, RIGHT_EDGE, 30, 200, 492, 0x40, drawNothing, nullptr},
    {208, RIGHT_EDGE, 30, 200, 360, 0x40, drawNothing, nullptr},
    {209, RIGHT_EDGE, 30, 200, 180, 0x40, drawNothing, nullptr},
    {210, RIGHT_EDGE, 30, 200, 312, 0x40, drawNothing, nullptr},
    {211, RIGHT_EDGE, 30, 200, 180, 0x40, drawNothing, nullptr},
    {212, RIGHT_EDGE, 30, 240, 246, 0x40, drawOrderPanel, orderPanelLayout},
    {213, RIGHT_EDGE, 30, 200, 180, 0x40, drawNothing, nullptr},
    {250, CENTRED, CENTRED, 396, 359, 0x40, drawNothing, nullptr},
    {251, CENTRED, CENTRED, 396, 194, 0x40, drawNothing, nullptr},
    {252, CENTRED, CENTRED, 396, 260, 0x40, drawNothing, nullptr},
    {253, CENTRED, CENTRED, 396, 161, 0x40, drawNothing, nullptr},
    {254, CENTRED, CENTRED, 396, 128, 0x40, drawNothing, nullptr},
    {255, CENTRED, CENTRED, 396, 194, 0x40, drawNothing, nullptr},
    {256, CENTRED, CENTRED, 396, 194, 0x40, drawNothing, nullptr},
    {260, CENTRED, CENTRED, 396, 359, 0x40, drawNothing, nullptr},
    {300, 267, 3, 500, 302, 0xE, drawSplinterDebugDialog, nullptr},
    {302, 267, 3, 400, 142, 0xE, drawViewDebugDialog, nullptr},
    {303, 100, 0, 600, 400, 0xE, drawPeepStatsDialog1, nullptr},
    {304, 100, 0, 600, 400, 0xE, drawPeepStatsDialog2, nullptr},
    {305, 100, 0, 600, 200, 0xE, drawPeepStatsDialog3, nullptr},
    {306, 200, 4, 600, 300, 0xE, drawSkirmishDebugDialog, nullptr},
    {401, 650, 100, 150, 160, 0x40, drawMinimapDialog, minimapDialogLayout},
    {402, 0, 0, 0, 0, 0x40, drawMenuDialog402, menuDialog402Layout},
    {403, CENTRED, CENTRED, 800, 600, 0x40, drawBridgeScreen, bridgeLayout},
    {404, CENTRED, CENTRED, 396, 300, 0x40, drawReportGraph404, reportLayout},
    {405, CENTRED, CENTRED, 396, 300, 0x40, drawReportGraph405, reportLayout},
    {406, CENTRED, CENTRED, 396, 300, 0x40, drawReportGraph406, reportLayout},
    {407, CENTRED, CENTRED, 396, 300, 0x40, drawReportGraph407, reportLayout},
    {408, 160, 50, 627, 500, 0x40, drawObjectivesReport, reportLayout},
    {409, CENTRED, CENTRED, 462, 366, 0x40, drawTourismReport, nullptr},
    {410, 0, 0, 0, 0, 0x40, drawMenuDialog410, menuDialog410Layout},
    {411, 0, 0, 0, 0, 0x40, drawMenuDialog411, menuDialog411Layout},
    {412, CENTRED, CENTRED, 462, 524, 0x40, drawTrainingDialog, trainingDialogLayout},
    {413, CENTRED, CENTRED, 462, 491, 0x40, drawCourseDialog, courseDialogLayout},
    {414, CENTRED, CENTRED, 462, 260, 0x40, drawCurrentCourseDialog, currentCourseLayout},
    {415, CENTRED, CENTRED, 462, 293, 0x40, drawLodgingDialog, lodgingLayout},
    {420, 89, 30, 693, 520, 0x40, drawTradePage, nullptr},
    {430, CENTRED, CENTRED, 429, 359, 0x40, drawCorridorOptions, corridorOptionsLayout},
    {431, CENTRED, CENTRED, 429, 392, 0x40, drawVariantOptions, plantOptionsLayout},
    {432, CENTRED, CENTRED, 429, 359, 0x40, drawZooOptions, zooOptionsLayout},
    {433, CENTRED, CENTRED, 429, 392, 0x40, drawVariantOptions, statueOptionsLayout},
    {440, 0, 0, 498, 233, 0x40, drawBuildMenu, smallBuildMenuLayout},
    {441, 0, 0, 498, 319, 0x40, drawBuildMenu, mediumBuildMenuLayout},
    {442, 0, 0, 498, 412, 0x40, drawBuildMenu, largeBuildMenuLayout},
    {450, FROM_RIGHT(138), CENTRED, 462, 458, 0x40, drawTrainingPage, trainingPageLayout},
    {451, RIGHT_EDGE, 30, 176, 355, 0x40, drawColonistPanel, colonistPanelLayout},
    {452, FROM_RIGHT(197), 30, 423, 550, 0x40, drawRelationshipsPage, relationshipsPageLayout},
    {453, FROM_RIGHT(369), 30, 231, 293, 0x40, drawNothing, nullptr},
    {454, RIGHT_EDGE, 30, 176, 355, 0x40, drawSquadPanel, squadPanelLayout},
    {455, FROM_RIGHT(270), CENTRED, 330, 326, 0x40, drawNothing, nullptr},
    {456, RIGHT_EDGE, 30, 176, 407, 0x40, drawNothing, nullptr},
    {490, CENTRED, CENTRED, 500, 350, 0x2000, drawNothing, nullptr},
    {491, 70, 30, 680, 430, 0x2000, drawNothing, nullptr},
    {500, CENTRED, CENTRED, 495, 392, 0x40, drawMissionEditorDialog, editorDialogLayout<500>},
    {501, CENTRED, CENTRED, 396, 260, 0x40, drawMissionEditorDialog, editorDialogLayout<501>},
    {502, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<502>},
    {503, CENTRED, CENTRED, 462, 491, 0x40, drawMissionEditorDialog, editorDialogLayout<503>},
    {504, CENTRED, CENTRED, 462, 524, 0x40, drawMissionEditorDialog, editorDialogLayout<504>},
    {505, CENTRED, CENTRED, 396, 260, 0x40, drawMissionEditorDialog, editorDialogLayout<505>},
    {506, CENTRED, CENTRED, 363, 260, 0x40, drawNothing, nullptr},
    {507, CENTRED, CENTRED, 363, 227, 0x40, drawMissionEditorDialog, editorDialogLayout<507>},
    {508, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<508>},
    {509, CENTRED, CENTRED, 627, 260, 0x40, drawMissionEditorDialog, editorDialogLayout<509>},
    {510, CENTRED, CENTRED, 396, 458, 0x40, drawMissionEditorDialog, editorDialogLayout<510>},
    {511, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<511>},
    {512, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<512>},
    {513, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<513>},
    {514, CENTRED, CENTRED, 297, 227, 0x40, drawMissionEditorDialog, editorDialogLayout<514>},
    {515, CENTRED, CENTRED, 363, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<515>},
    {516, CENTRED, CENTRED, 396, 260, 0x40, drawMissionEditorDialog, editorDialogLayout<516>},
    {517, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<517>},
    {518, CENTRED, CENTRED, 561, 359, 0x40, drawMissionEditorDialog, editorDialogLayout<518>},
    {519, CENTRED, CENTRED, 561, 161, 0x40, drawMissionEditorDialog, editorDialogLayout<519>},
    {520, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<520>},
    {521, CENTRED, CENTRED, 495, 392, 0x40, drawMissionEditorDialog, editorDialogLayout<521>},
    {522, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<522>},
    {523, CENTRED, CENTRED, 693, 557, 0x40, drawMissionEditorDialog, editorDialogLayout<523>},
    {524, CENTRED, CENTRED, 495, 392, 0x40, drawMissionEditorDialog, editorDialogLayout<524>},
    {525, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<525>},
    {526, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<526>},
    {527, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<527>},
    {528, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<528>},
    {529, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<529>},
    {530, CENTRED, CENTRED, 297, 227, 0x40, drawMissionEditorDialog, editorDialogLayout<530>},
    {531, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<531>},
    {532, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<532>},
    {533, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<533>},
    {534, CENTRED, CENTRED, 627, 260, 0x40, drawMissionEditorDialog, editorDialogLayout<534>},
    {535, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<535>},
    {536, CENTRED, CENTRED, 396, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<536>},
    {537, CENTRED, CENTRED, 297, 161, 0x40, drawMissionEditorDialog, editorDialogLayout<537>},
    {538, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<538>},
    {539, CENTRED, CENTRED, 297, 194, 0x40, drawMissionEditorDialog, editorDialogLayout<539>},
    {540, CENTRED, CENTRED, 459, 225, 0x40, drawStaffDialog, staffDialogLayout},
    {541, CENTRED, CENTRED, 430, 244, 0x40, drawObjectivesDialog, objectivesDialogLayout},
    {542, CENTRED, CENTRED, 430, 494, 0x40, drawHintsDialog, hintsDialogLayout},
    {543, CENTRED, CENTRED, 459, 225, 0x40, drawStructureDialog, structureDialogLayout},
};
// The build writes one array element per row without checking the index. Adding or removing a row
// without changing BUILT_IN_DIALOG_COUNT fails here instead of overrunning the array or leaving
// blank elements.
static_assert(std::size(DIALOG_ROWS) == BUILT_IN_DIALOG_COUNT);

std::array<DialogDef, BUILT_IN_DIALOG_COUNT> gDefinitions;

}  // namespace

// The newest registration of an id wins in findDialogDef. The definition must not be linked
// already: overwriting its next pointer would drop the entries behind it and close the list into a
// ring.
void registerDialogDef(DialogDef* def) {
    def->next = gDialogDefList;
    gDialogDefList = def;
}

void clearDialogDefs() { gDialogDefList = nullptr; }

// Returns the registry's own object, so a caller that wants to change the geometry has to copy it
// first, as DialogWindow does.
DialogDef* findDialogDef(int32_t id) {
    for (DialogDef* def = gDialogDefList; def != nullptr; def = def->next) {
        if (def->id == id) return def;
    }
    return nullptr;
}

void buildDialogDefinitions() {
    // Must come first. On a repeated build the array elements are still linked, and registering
    // them on top of the old list would make it circular, so a lookup of an unknown id would not
    // end.
    clearDialogDefs();
    size_t n = 0;
    for (const DialogRow& row : DIALOG_ROWS) {
        DialogDef& def = gDefinitions[n++];
        // A source named by several rows is called once for each of them, for example five times
        // for reportLayout.
        ScreenLayout* layout = row.layout != nullptr ? row.layout() : nullptr;
        // The 0 is the colour and the last null is next, which registerDialogDef sets straight
        // afterwards. All fields are replaced, so nothing of an earlier build remains.
        def = DialogDef{row.id, row.x, row.y, row.w, row.h, row.flags, 0, row.draw, layout, nullptr};
        registerDialogDef(&def);
    }
    // These run after the clear, which would otherwise drop what they register. An entry they add
    // through registerDialogDef also goes in front of the table's and wins over a row with the
    // same id.
    registerDeveloperDialog();
    registerFileChoiceDialog();
    registerNetworkDialogs();
}

// Walks the list and not the table, so it also reaches definitions registered from elsewhere. A
// layout shared by several definitions gets the position set once for each of them.
void resetAllDialogLayouts() {
    for (DialogDef* def = gDialogDefList; def != nullptr; def = def->next) {
        if (def->layout != nullptr) def->layout->applyPositionSet(0);
    }
}
