#pragma once
// The editors' map selection (game state 101): the ".map" files of the
// maps folder, opened for editing in open mode (sub-state 0) and written
// back under a name in save mode (sub-state 1).
#include <cstdint>

struct LayoutControl;

constexpr int32_t MAP_SELECTION_OPEN = 0;
constexpr int32_t MAP_SELECTION_SAVE = 1;
// The code the question dialog's Yes sends after "overwrite the map?".
constexpr int32_t MAP_LIST_SAVE_CONFIRMED = -2000;

// The handler of every control of the screen, with the control's id.
void editorMapListHandler(int32_t code);
void mapListScrollBar(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value);
void drawMapListControl(int32_t id);

// The screen's controls in both sub-states, ended by the end record.
LayoutControl* mapSelectionControls();
void fillMapSelectionControls();
