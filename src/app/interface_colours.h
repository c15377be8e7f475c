#pragma once
// The interface colours in the active pixel format, built by the display.
#include <cstdint>

extern uint16_t COLOUR_BLACK;
extern uint16_t COLOUR_PANEL_DARK;
