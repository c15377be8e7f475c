#pragma once
// The map editor's words that the running simulation and the editor's
// in-game screen read.
#include <cstdint>

struct PopupMenuEntry;

constexpr int32_t EDITOR_TOOL_LABELS = 4;

class MapEditor {
public:
    // TODO: set from the editor's tool menu and cleared after 30,000 ms
    // (the scenario editor's work). While it is set the building tick runs
    // its sight passes in the map editor.
    uint32_t timedPreviewFlag = 0;
    // The look a ground-item tool places (0-15), cycled by the editor's
    // screen every 81 frames and chosen afresh by some tools; it reaches
    // the simulation inside the tool's chore. TODO: read by the map editor
    // tools.
    int32_t groundItemVariant = 0;
    // The four tool labels the editor's screen shows (string numbers, -1
    // none), and when the fog preview began (ms, 0 none). TODO: the map
    // editor tools.
    int32_t toolLabels[EDITOR_TOOL_LABELS] = {-1, -1, -1, -1};
    uint32_t fogPreviewStart = 0;
    // The player whose map the editor edits (its name shows at the top),
    // and the editor screen's frame count.
    int32_t editorPlayer = 1;
    int32_t frameCounter = 0;

    void reset() { *this = MapEditor{}; }
};

extern MapEditor gMapEditor;

// The editor's tool menu (the second pop-up menu's list) and the menu's
// callback with the chosen row's value.
PopupMenuEntry* editorToolMenu();
void onEditorToolChoice(int32_t value);
