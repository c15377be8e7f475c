#pragma once
// The two generic pop-ups that keep their parameters in the hosting window:
// the slider pop-up (dialog 23, side window) that edits one number, and the
// list pop-up (dialog 24, main window) that picks one of up to ten rows.
#include <cstdint>

#include "ui/dialog_window.h"

class ScreenLayout;

constexpr int32_t SLIDER_POPUP_DIALOG = 23;
constexpr int32_t LIST_POPUP_DIALOG = 24;
constexpr int32_t LIST_POPUP_ROWS = 10;
constexpr int32_t LIST_POPUP_ROW_HEIGHT = 25;
constexpr int32_t LIST_POPUP_ROW_WIDTH = 240;
// Ranges above this get a fine first half on the slider.
constexpr int32_t SLIDER_FINE_RANGE = 200;

// The slider's end for a range of values, where a value sits on it, and the
// value at a slider position. Over a range above 200 the first half of the
// slider covers the lowest fifth of the range in quarter steps.
int32_t sliderMaximum(int32_t low, int32_t high);
int32_t sliderPositionForValue(int32_t low, int32_t high, int32_t value);
int32_t sliderValueForPosition(int32_t low, int32_t high, int32_t position);

// Fill the side window's slider block; the caller then opens dialog 23 there.
void openSliderPopup(int32_t low, int32_t high, int32_t value, int32_t* target, PopupCallback callback);
void openSliderPopupShort(int32_t low, int32_t high, int32_t value, uint16_t* target, PopupCallback callback);
void sliderPopupHandler(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value);
void drawSliderPopup(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t dragging);
void drawSliderPopupDialog(int32_t x, int32_t y, int32_t w, int32_t h);

// Fills the main window's list block and sizes dialog 24 to the rows; the
// caller then opens dialog 24 there.
void openListPopup(int32_t section, int32_t firstString, int32_t rowCount, int32_t chosenIndex, int32_t* resultTarget,
                   PopupCallback callback);
void selectListPopupItem(int32_t row);
void drawListPopupRow(int32_t row);
void drawListPopupDialog(int32_t x, int32_t y, int32_t w, int32_t h);

void buildPopupDialogLayouts();
ScreenLayout* sliderPopupLayout();
ScreenLayout* listPopupLayout();
