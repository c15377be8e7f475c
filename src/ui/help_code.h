#pragma once
// The page code stream of a compiled help page: 16-bit units in which text
// characters (32 and above) and element codes (below 32) stand side by
// side. An element with an argument is framed by two copies of its code,
// and every code has a fixed length, by which every reader steps over it.
#include <cstdint>

enum HelpCode : uint16_t {
    HELP_END = 0,
    HELP_PICTURE = 1,  // 1, picture slot, alignment, 1
    HELP_FONT = 2,     // 2, font number, 2
    HELP_COLOUR = 3,   // 3, colour number, 3
    HELP_LINK = 4,     // 4, page id, 4
    HELP_LINK_END = 5,
    HELP_PARAGRAPH = 6,
    HELP_CENTRE_ON = 7,
    HELP_CENTRE_OFF = 8,
    HELP_TAB = 9,
    HELP_LINK_COLOUR = 10,  // 10, colour number, 10
    HELP_SOUND = 11,        // 11, sound slot, 11
    HELP_STRING = 12,       // 12, substitution number, 12
    HELP_INCLUDE = 14,      // 14, page id, 14 (kept only while editing)
    HELP_INCLUDE_END = 15,
};

enum HelpPictureAlign : uint16_t {
    HELP_ALIGN_LEFT = 0,
    HELP_ALIGN_CENTRE = 1,
    HELP_ALIGN_RIGHT = 2,
    HELP_ALIGN_HERE = 3,
};

// The word that closes a picture's mark-up. A picture always gets one: an
// unknown alignment reads back as left.
inline const char* helpAlignmentWord(uint16_t align) {
    switch (align) {
    case HELP_ALIGN_CENTRE: return "CENTRE>";
    case HELP_ALIGN_RIGHT: return "RIGHT>";
    case HELP_ALIGN_HERE: return "HERE>";
    default: return "LEFT>";
    }
}

// Units of the code stream. One is kept back so that a full stream still
// ends with a 0 unit.
constexpr int32_t HELP_STREAM_UNITS = 20000;
constexpr int32_t HELP_STREAM_MAX_USED = HELP_STREAM_UNITS - 1;

constexpr int32_t HELP_PAGE_NAMES = 500;
constexpr int32_t HELP_NAME_BYTES = 80;  // 79 characters and the end byte
constexpr int32_t HELP_PICTURES = 20;
constexpr int32_t HELP_SOUNDS = 5;
constexpr int32_t HELP_SUBSTITUTIONS = 20;
constexpr int32_t HELP_HISTORY = 30;
constexpr int32_t HELP_ROWS = 20000;
constexpr int32_t HELP_PLACEMENTS = 50;
constexpr int32_t HELP_COLOURS = 12;
// Page pictures go into the top of the picture pool: slot i is picture 99 - i.
constexpr int32_t HELP_TOP_PICTURE = 99;

// Units of the element that starts with this unit (1 for a text character).
constexpr int32_t helpCodeLength(uint16_t unit) {
    switch (unit) {
    case HELP_PICTURE: return 4;
    case HELP_FONT:
    case HELP_COLOUR:
    case HELP_LINK:
    case HELP_LINK_COLOUR:
    case HELP_SOUND:
    case HELP_STRING:
    case HELP_INCLUDE: return 3;
    default: return 1;
    }
}

constexpr bool isHelpFont(int32_t font) { return font >= 5 && font <= 19; }
constexpr bool isHelpColour(int32_t colour) { return colour >= 0 && colour < HELP_COLOURS; }

struct HelpColour {
    const char* name;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The colours that the "colour" and "linkcolour" tags name by number.
extern const HelpColour HELP_COLOUR_TABLE[HELP_COLOURS];
// 0x00BBGGRR, the form the text drawer takes.
constexpr uint32_t helpRgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
uint32_t helpColourValue(int32_t colour);
