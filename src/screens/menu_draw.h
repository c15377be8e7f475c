#pragma once
// What the menu dialogs share in their drawing: the title over its frame,
// the text buttons in the menu colours and the button records.
#include <cstdint>

#include "ui/screen_layout.h"

constexpr int32_t MENU_TEXT_SECTION = 74;
constexpr uint32_t MENU_LABEL_GREEN = 0x6CE66F;
constexpr uint32_t MENU_LABEL_HOVERED = 0x6CE6B1;
constexpr uint32_t MENU_LABEL_WHITE = 0xFFFFFF;
constexpr uint32_t MENU_LABEL_GREY = 0xA0A0A0;
constexpr int32_t MENU_TITLE_FONT = 15;
constexpr int32_t MENU_LABEL_FONT = 18;
constexpr int32_t MENU_FRAME_TITLE = 11;

// Frame style 11 behind the dialog and string 74/title centred at y + titleY.
void drawMenuTitle(int32_t section, int32_t title, int32_t x, int32_t y, int32_t w, int32_t h, int32_t titleY);

// The current control as a text button of string section/string: frame by
// its state, label in the game menu's white or the other menus' green
// (under the mouse the sea green, shadowed in the green menus); greyed: frame
// style 1 and a grey label.
enum class MenuColours { White, Green };
void drawMenuButtonLabel(int32_t section, int32_t string, MenuColours colours, bool greyed);
// Control draws: the label is string 74/id.
void drawWhiteMenuButton(int32_t id);
void drawGreenMenuButton(int32_t id);

LayoutControl menuButton(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, ControlHandler handler,
                         ControlDraw draw);
// A control called in every input pass of its layout.
LayoutControl perFrameControl(ControlHandler handler);
