/*
 * Sets the global 16-bit colour words from two tables: one holds a ready-made pixel for each
 * format, the other 8-bit RGB that is packed when the colours are built. Building and clearing
 * walk the same tables through pointers to the globals, so a new colour needs a row in one of them
 * or it stays 0. Pixels already drawn with an earlier format's words do not change with a rebuild.
 */
#include "app/interface_colours.h"

uint16_t COLOUR_BLACK = 0;
uint16_t COLOUR_BLUE = 0;
uint16_t COLOUR_RED = 0;
uint16_t COLOUR_GREEN = 0;
uint16_t COLOUR_HALF_GREEN = 0;
uint16_t COLOUR_WHITE = 0;
uint16_t COLOUR_GOLD = 0;
uint16_t COLOUR_OLIVE = 0;
uint16_t COLOUR_GREY = 0;
uint16_t COLOUR_DARK_GREY = 0;
uint16_t COLOUR_MAGENTA = 0;
uint16_t COLOUR_SKY = 0;
uint16_t COLOUR_CREAM = 0;
uint16_t COLOUR_LIGHT_GREY = 0;
uint16_t COLOUR_LIGHT_GREEN = 0;
uint16_t COLOUR_FOREST_GREEN = 0;
uint16_t COLOUR_SAGE = 0;
uint16_t COLOUR_PALE_GREEN = 0;
uint16_t COLOUR_YELLOW = 0;
uint16_t COLOUR_DARK_RED = 0;
uint16_t COLOUR_MID_GREEN = 0;
uint16_t COLOUR_MAROON = 0;
uint16_t COLOUR_DARK_OLIVE = 0;
uint16_t COLOUR_PANEL_DARK = 0;
uint16_t COLOUR_PANEL = 0;
uint16_t COLOUR_PANEL_BLUE = 0;
uint16_t COLOUR_PANEL_LIGHT_BLUE = 0;

namespace {

// The first group has its own value in each format; they are not exact
// conversions of one another (gold, for one), so each is kept as it is.
struct FixedColour {
    uint16_t* colour;
    uint16_t in555;
    uint16_t in565;
};

// Packing RGB instead would change some pixels: green is 0x07C0 in 565, a green field of 62, while
// packing (0, 255, 0) gives 0x07E0, a field of 63.
const FixedColour kFixed[] = {
    {&COLOUR_BLACK, 0x0000, 0x0000},      {&COLOUR_BLUE, 0x001F, 0x001F},    {&COLOUR_RED, 0xFC00, 0xF800},
    {&COLOUR_GREEN, 0x03E0, 0x07C0},      {&COLOUR_HALF_GREEN, 0x01E0, 0x03C0},
    {&COLOUR_WHITE, 0x7FFF, 0xFFFF},      {&COLOUR_GOLD, 0x7307, 0xC607},    {&COLOUR_OLIVE, 0x4607, 0x8C07},
    {&COLOUR_GREY, 0x35EF, 0x7BCF},       {&COLOUR_DARK_GREY, 0x1CE7, 0x39C7},
    {&COLOUR_MAGENTA, 0x7C1F, 0xF81F},    {&COLOUR_SKY, 0x125F, 0x24BF},     {&COLOUR_CREAM, 0x77B7, 0xEF77},
};

struct PackedColour {
    uint16_t* colour;
    uint8_t r, g, b;
};

const PackedColour kPacked[] = {
    {&COLOUR_LIGHT_GREY, 192, 192, 192}, {&COLOUR_LIGHT_GREEN, 111, 230, 108}, {&COLOUR_FOREST_GREEN, 41, 117, 32},
    {&COLOUR_SAGE, 104, 116, 88},        {&COLOUR_PALE_GREEN, 128, 255, 128},  {&COLOUR_YELLOW, 255, 255, 0},
    {&COLOUR_DARK_RED, 180, 0, 0},       {&COLOUR_MID_GREEN, 0, 180, 0},       {&COLOUR_MAROON, 64, 0, 0},
    {&COLOUR_DARK_OLIVE, 64, 64, 0},     {&COLOUR_PANEL_DARK, 10, 25, 36},     {&COLOUR_PANEL, 25, 36, 46},
    {&COLOUR_PANEL_BLUE, 68, 113, 182},  {&COLOUR_PANEL_LIGHT_BLUE, 93, 158, 218},
};

}  // namespace

// Drops each channel's low bits and shifts the rest into place. Sage (104, 116, 88) becomes 13,
// 14, 11 or 0x35CB in 555, and 13, 29, 11 or 0x6BAB in 565.
uint16_t packRgbInFormat(uint32_t pixelFormat, uint32_t r, uint32_t g, uint32_t b) {
    // Larger values wrap, so 256 counts as 0; unmasked, their extra bits would spill into the
    // neighbouring channel.
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    if (pixelFormat == 0x555) return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

void buildInterfaceColoursFor(uint32_t pixelFormat) {
    // Any format other than 0x555 takes the 565 values, matching the fallback in packRgbInFormat.
    bool is555 = pixelFormat == 0x555;
    for (const FixedColour& c : kFixed) *c.colour = is555 ? c.in555 : c.in565;
    for (const PackedColour& c : kPacked) *c.colour = packRgbInFormat(pixelFormat, c.r, c.g, c.b);
}

void clearInterfaceColours() {
    for (const FixedColour& c : kFixed) *c.colour = 0;
    for (const PackedColour& c : kPacked) *c.colour = 0;
}
