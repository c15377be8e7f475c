#pragma once
// Pop-up menus and the slider and list pop-ups: the draw callbacks of the
// dialogs that show them.
#include <cstdint>

void drawSliderPopupDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawListPopupDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMenuDialog402(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMenuDialog410(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMenuDialog411(int32_t x, int32_t y, int32_t w, int32_t h);
