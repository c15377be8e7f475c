#include "app/interface_colours.h"

// TODO: all 27 colours, built per pixel format by the display.
uint16_t COLOUR_BLACK = 0x0000;
uint16_t COLOUR_PANEL_DARK = 0x2104;
