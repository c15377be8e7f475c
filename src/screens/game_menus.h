#pragma once
// The game menu (dialog 5), the two option menus (12 in the game, 50 on
// the main screen), the display options (6) and the sound options (7).
#include <cstdint>

class ScreenLayout;

void handleGameMenuButton(int32_t id);
void handleOptionsMenuButton(int32_t id);
void handleDisplayOptionsButton(int32_t id);
void handleSoundOptionsButton(int32_t id);
// The value-control protocol of the three volume sliders (ids 0-2).
void handleSoundVolumeControl(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value);

void drawGameMenuDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawOptionsMenuDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawDisplayOptionsDialog(int32_t x, int32_t y, int32_t w, int32_t h);
void drawSoundOptionsDialog(int32_t x, int32_t y, int32_t w, int32_t h);

ScreenLayout* gameMenuLayout();
ScreenLayout* optionsMenuLayout();
ScreenLayout* frontEndOptionsMenuLayout();
ScreenLayout* displayOptionsLayout();
ScreenLayout* soundOptionsLayout();

// The help page the game menu's help button opens.
constexpr const char* MENU_HELP_PAGE = "table_of_contents.hlp";
