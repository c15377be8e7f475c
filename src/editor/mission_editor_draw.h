#pragma once
// Drawing helpers the mission editor's screens and dialogs share: text on
// the display, framed panels, the buttons and the stepper pairs.
#include <cstdint>

#include "editor/mission_editor.h"
#include "ui/screen_layout.h"

constexpr int32_t EDITOR_FONT = 18;

// A text at (x, y): align above 0 centres it in that width, 0 starts it
// at x, below 0 ends it at x. Returns the x after it.
int32_t editorText(const char* text, int32_t x, int32_t y, int32_t align, uint32_t colour);
int32_t editorLabel(int32_t section, int32_t string, int32_t x, int32_t y, int32_t align, uint32_t colour);
int32_t editorNumber(int32_t value, int32_t x, int32_t y, int32_t align, uint32_t colour);
// Pieces from x, each after the previous one and its gap.
void editorPieces(const TextPieces& pieces, int32_t x, int32_t y, uint32_t colour);
void editorPanel(int32_t style, int32_t x, int32_t y, int32_t w, int32_t h);
// A plain opaque box in the panel colour with a light edge: what shows
// under a framed panel whose tiles the data does not carry.
void editorBackingBox(int32_t x, int32_t y, int32_t w, int32_t h);
void editorListBox(int32_t x, int32_t y, int32_t w, int32_t rows, int32_t marked, int32_t highlighted);
// The current control as a button: style 1, 2 hovered, 3 pressed, 4 chosen
// (black text, moved down by textDown pixels).
void editorButton(const char* text, bool chosen, int32_t textDown);
// The current control's press state for a stepper pair: up 2 pressed, 1
// hovered; down 4 pressed, 3 hovered; 0 neither.
int32_t stepperPress(bool up);
// A stepper pair's frame (style 17 + press) and its value ending at valueX.
void editorStepperFrame(int32_t x, int32_t y, int32_t w, int32_t press);
// The scroll arrows' draw.
void drawEditorArrow(int32_t id);
// Clamps value + step into [low, high].
int32_t steppedValue(int64_t value, int32_t step, int32_t low, int32_t high);

// Controls the editor's layouts share (event_list.cpp).
LayoutControl editorArrowControl(int32_t id, int32_t x, int32_t y, int32_t item, ControlHandler handler);
LayoutControl editorScrollBarControl(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, ValueHandler handler);
// A value slider of the table screens and the value dialogs, 15 high.
LayoutControl editorSliderControl(int32_t id, int32_t x, int32_t y, int32_t w, ValueHandler handler, ValueDraw draw);
// Opens a condition's or an action's dialog after the steps its table asks
// for (event_editor.cpp).
void openConditionDialog(int32_t type);
void openActionDialog(int32_t type);

// The layouts' fills (event_editor.cpp, mission_tables.cpp).
void fillEventEditorControls();
void fillTableScreenControls();
