#pragma once
// The interface colours in the active pixel format, built by the display.
#include <cstdint>

extern uint16_t COLOUR_BLACK;
extern uint16_t COLOUR_BLUE;
extern uint16_t COLOUR_RED;
extern uint16_t COLOUR_GREEN;
extern uint16_t COLOUR_WHITE;
extern uint16_t COLOUR_GREY;
extern uint16_t COLOUR_DARK_GREY;
extern uint16_t COLOUR_MAGENTA;
extern uint16_t COLOUR_SKY;
extern uint16_t COLOUR_LIGHT_GREEN;
extern uint16_t COLOUR_FOREST_GREEN;
extern uint16_t COLOUR_PANEL_DARK;
