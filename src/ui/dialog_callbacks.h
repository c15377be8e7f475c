#pragma once
// Draw callbacks and controls of the dialogs this framework owns: the
// developer read-outs, the help windows, the minimap window, the shared
// frame sprite and the pop-ups' outside-click closers.
#include <cstdint>

class ScreenLayout;

// Builds the control layouts of these dialogs and of the pop-ups' dialogs.
void buildDialogLayouts();
ScreenLayout* minimapDialogLayout();

void drawNothing(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSessionDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSyncDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSplinterDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawViewDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawPeepStatsDialog1(int32_t x, int32_t y, int32_t w, int32_t h);
void drawPeepStatsDialog2(int32_t x, int32_t y, int32_t w, int32_t h);
void drawPeepStatsDialog3(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSkirmishDebugDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSmallHelpDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawHelpDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawRightHalfHelpDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMinimapDialog(int32_t x, int32_t y, int32_t w, int32_t h);

// The close button of the minimap window.
void drawMinimapDialogButton(int32_t id);
void minimapDialogButtonHandler(int32_t id);

// Draw callback of close boxes: image 1 of set 903 while hovered or pressed.
void drawControlFrameSprite(int32_t id);

// Per-pass controls of the slider and list pop-ups: a right click, or a left
// click outside the window, closes it and tells the pop-up's callback -1.
void closeSidePopupOnOutsideClick(int32_t id);
void closeMainPopupOnOutsideClick(int32_t id);
