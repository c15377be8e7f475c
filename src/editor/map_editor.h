#pragma once
// The map editor's words and tools (game state 12): the tool menu and its
// sub-menus, the choice of a row, the per-frame map handler that turns the
// pointer into map-editing chores, the wheel stepping and the way out.
//
// All of it is this machine's interface state, never saved: whatever the
// tools do to the map leaves here as a chore for the local player slot.
#include <cstdint>

struct PopupMenuEntry;

constexpr int32_t EDITOR_TOOL_LABELS = 4;
// The tool label's words.
constexpr int32_t LABEL_STRING = 0;
constexpr int32_t LABEL_SECTION = 1;
constexpr int32_t LABEL_ROW = 2;
constexpr int32_t LABEL_KIND = 3;

constexpr int32_t EDITOR_BRUSH_MAX = 7;
constexpr int32_t EDITOR_PLAYERS = 4;
// A fog preview ends by itself after this long.
constexpr uint32_t FOG_PREVIEW_DURATION_MS = 30000;
// Presses left of this x fall on the tool panel, not the map.
constexpr int32_t EDITOR_PANEL_EDGE = 200;

// Sub-menu kinds (the label's kind word and the wheel's table); 9 and 10
// stand for a row of a menu shown on the side or the pop-up window.
enum EditorMenuKind : int32_t {
    KIND_NO_MENU = 0,
    KIND_BRUSH = 1,
    KIND_TERRAIN = 2,
    KIND_VEGETATION = 3,
    KIND_CREATURE = 4,
    KIND_ITEM = 5,
    KIND_BUILD_CATEGORY = 6,
    KIND_STRUCTURE = 7,
    KIND_PLAYER = 8,
    KIND_SIDE_WINDOW = 9,
    KIND_POPUP_WINDOW = 10,
    KIND_AREA_MARK = 11,
    EDITOR_MENU_KINDS = 12,
};

class MapEditor {
public:
    // Set while a fog preview runs, beside its start time, so that a preview
    // begun at 0 ms still counts; the building tick runs its sight passes
    // in the map editor only then.
    uint32_t timedPreviewFlag = 0;
    uint32_t fogPreviewStart = 0;
    // The look a ground-item tool places (0-15), cycled by the editor's
    // screen every 81 frames and drawn afresh after each placed item; it
    // reaches the simulation inside the tool's chore.
    int32_t groundItemVariant = 0;
    // The last tool chosen: string, text section, row index and sub-menu
    // kind (-1 each: none).
    int32_t toolLabels[EDITOR_TOOL_LABELS] = {-1, -1, -1, -1};
    // The player whose map the editor edits (1-4; its name shows at the top),
    // and the editor screen's frame count.
    int32_t editorPlayer = 1;
    int32_t frameCounter = 0;
    // The kind of the sub-menu last opened, and the build category whose
    // menu the build-category sub-menu opened last.
    int32_t currentMenuKind = KIND_NO_MENU;
    int32_t openCategory = 0;
    // The local player slot when state 12 was entered, put back whenever the
    // editor is left (0: nothing to put back).
    int32_t savedLocalPlayer = 0;
    // The finish waits until this machine's chores have all run (-1 none,
    // else the sub-state the editor leaves with).
    int32_t finishPending = -1;
    // Set while a gesture has just ended, so that its right release keeps
    // the tool.
    int32_t gestureFlag = 0;
    // The tile the held button last issued its chore on (-1 none). The
    // view's pick moves its own anchor with every pointer move, so a
    // stroke keeps its tile here.
    int32_t strokeSlot = -1;

    void reset() { *this = MapEditor{}; }

    // Entering state 12: the label and the preview go, the local slot is
    // remembered and the editor player becomes 1.
    void enterEditor();
    // The local player slot back as it was on entering.
    void restoreLocalPlayer();
    // Fog preview: on (the map fogged for the local player) and off (the
    // fog cleared, the minimap redrawn); the frame ends it once it is due.
    void startFogPreview();
    void endFogPreview();
    void endFogPreviewWhenDue();
    bool toolChosen() const { return toolLabels[LABEL_STRING] != -1 || toolLabels[LABEL_SECTION] != -1; }
};

extern MapEditor gMapEditor;

// The editor's tool menu (the second pop-up menu's list) and the callback of
// the menu and of its sub-menus with the chosen row's value.
PopupMenuEntry* editorToolMenu();
void onEditorToolChoice(int32_t value);
// A sub-menu by its kind (1-8, 11), or null.
PopupMenuEntry* editorSubMenuOfKind(int32_t kind);
// The sub-menu a tool-menu row's value opens, or null.
PopupMenuEntry* editorSubMenuOfValue(int32_t value);

// Per-frame handlers of the editor's screen (the state-12 layout).
void handleEditorMapClick(int32_t id);
void stepEditorToolByWheel(int32_t id);
// Runs a pending finish once this machine's queue holds no chore.
void finishEditorWhenDrained(int32_t id);
// Leaves the map editor for the game screen in the given sub-state.
void leaveMapEditor(int32_t subState);
// The build category a build-category row opens (value 11001-11013).
void openEditorBuildCategory(int32_t value);
// Chores of this machine queued and not yet run.
int32_t pendingLocalChores();
// The kind of the sub-menu a tool-menu row's value opens (0 none).
int32_t editorSubMenuKindOfValue(int32_t value);
