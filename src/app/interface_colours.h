#pragma once
// The 27 interface colours in the active pixel format, used by the 2-D
// drawing, text and interface code everywhere. They are 0 until the display
// has set itself up, and are built again whenever its pixel format changes.
#include <cstdint>

extern uint16_t COLOUR_BLACK;
extern uint16_t COLOUR_BLUE;
extern uint16_t COLOUR_RED;
extern uint16_t COLOUR_GREEN;
extern uint16_t COLOUR_HALF_GREEN;
extern uint16_t COLOUR_WHITE;
extern uint16_t COLOUR_GOLD;
extern uint16_t COLOUR_OLIVE;
extern uint16_t COLOUR_GREY;
extern uint16_t COLOUR_DARK_GREY;
extern uint16_t COLOUR_MAGENTA;
extern uint16_t COLOUR_SKY;
extern uint16_t COLOUR_CREAM;
extern uint16_t COLOUR_LIGHT_GREY;
extern uint16_t COLOUR_LIGHT_GREEN;
extern uint16_t COLOUR_FOREST_GREEN;
extern uint16_t COLOUR_SAGE;
extern uint16_t COLOUR_PALE_GREEN;
extern uint16_t COLOUR_YELLOW;
extern uint16_t COLOUR_DARK_RED;
extern uint16_t COLOUR_MID_GREEN;
extern uint16_t COLOUR_MAROON;
extern uint16_t COLOUR_DARK_OLIVE;
extern uint16_t COLOUR_PANEL_DARK;
extern uint16_t COLOUR_PANEL;
extern uint16_t COLOUR_PANEL_BLUE;
extern uint16_t COLOUR_PANEL_LIGHT_BLUE;

// The 16-bit pixel of an RGB colour (0-255 each) in a pixel format
// (0x555 or 0x565).
uint16_t packRgbInFormat(uint32_t pixelFormat, uint32_t r, uint32_t g, uint32_t b);

// Writes all 27 colours for a pixel format.
void buildInterfaceColoursFor(uint32_t pixelFormat);
// Sets them all back to 0, as before the first set-up.
void clearInterfaceColours();
