#include "app/interface_colours.h"

// TODO: all 27 colours, built per pixel format by the display; these are
// the 5-6-5 values.
uint16_t COLOUR_BLACK = 0x0000;
uint16_t COLOUR_BLUE = 0x001F;
uint16_t COLOUR_RED = 0xF800;
uint16_t COLOUR_GREEN = 0x07C0;
uint16_t COLOUR_WHITE = 0xFFFF;
uint16_t COLOUR_GREY = 0x7BCF;
uint16_t COLOUR_DARK_GREY = 0x39C7;
uint16_t COLOUR_MAGENTA = 0xF81F;
uint16_t COLOUR_SKY = 0x24BF;
uint16_t COLOUR_LIGHT_GREEN = 0x6F2D;
uint16_t COLOUR_FOREST_GREEN = 0x2BA4;
uint16_t COLOUR_PANEL_DARK = 0x2104;
