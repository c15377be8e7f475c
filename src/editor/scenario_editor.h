#pragma once
// The scenario editor's words: the editors' map selection (its flags and
// its file-list state) and the campaign editor screen. Interface state of
// this machine, never saved.
#include <cstdint>

// Rows the map selection and the campaign editor show at once.
constexpr int32_t EDITOR_LIST_ROWS = 17;
// Two clicks on one list row closer than this open the map.
constexpr uint32_t EDITOR_DOUBLE_CLICK_MS = 500;
// The text-entry field that holds the map's (or campaign's) name.
constexpr int32_t EDITOR_NAME_FIELD = 2;

// Chain modes of the mission shown in the campaign editor's dialog 150.
constexpr int32_t CHAIN_NEXT_IN_ORDER = 0;
constexpr int32_t CHAIN_GO_TO_MISSION = 1;
constexpr int32_t CHAIN_END = 2;
constexpr int32_t CHAIN_TWO_TARGETS = 3;

class ScenarioEditor {
public:
    // A map has been opened or created for editing: the map selection is in
    // save mode (set by Load and by the front end's new-map screens).
    int32_t mapLoaded = 0;
    // The map editor is active on a map chosen in the map selection or made
    // new; its finish returns to the selection in save mode. The mission
    // editor's store also sets it.
    int32_t editingMap = 0;
    // Set after a save: the next frame of the map selection re-reads the list.
    int32_t rescanMaps = 0;

    // The map selection's list state is the file lists' (gMenuHistory:
    // count, order, sort state, selection, top row, last click); the row
    // under the mouse while drawing is its own.
    int32_t hoveredRow = -1;

    // The campaign editor screen (state 113).
    int32_t campaignTopRow = 0;
    int32_t campaignHoveredRow = -1;
    int32_t campaignSelectedRow = -1;
    // The campaign mission dialog 150 shows, and the mission editor edits
    // (index into the campaign record).
    int32_t editedMission = 0;
    // Dialog 151's chosen mission, -1 none.
    int32_t copyChosenMission = -1;
    int32_t chainMode = CHAIN_NEXT_IN_ORDER;
    // The campaign save list was opened during this visit: leaving rescans
    // the campaign files.
    int32_t saveListOpened = 0;
    uint32_t campaignLastClickTime = 0;
    int32_t campaignLastClickedRow = -1;

    void reset() { *this = ScenarioEditor{}; }

    // State 101, the editors' map selection.
    void enterMapSelection();
    void redrawMapSelection();
    void mapSelectionFrame();

    // State 113, the campaign editor screen.
    void enterCampaignEditor();
    void redrawCampaignEditor();
    void campaignEditorFrame();
};

extern ScenarioEditor gScenarioEditor;

// The scroll-bar draw of every editor screen and dialog: the track in panel
// frame style 14, the knob in style 15 with its length rounded up to 12.
void drawEditorScrollBar(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t dragging);

// The largest first row of a list of count rows shown 17 at a time (0 when
// all fit).
constexpr int32_t editorListMaxTop(int32_t count) {
    return count > EDITOR_LIST_ROWS ? count - EDITOR_LIST_ROWS : 0;
}
