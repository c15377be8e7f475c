#pragma once
// The lines of the network session that the player reads, by section and
// string of the text table; the data kit writes their English. A line that
// names a player or a map is shown after the name, never formatted from
// the table's text.
#include <cstdint>

enum SessionTextId : int32_t {
    SESSION_TEXT_DAMAGED_DATA = 0,
    SESSION_TEXT_PLAYER_LEFT = 1,
    SESSION_TEXT_MAP_MISMATCH = 2,
    SESSION_TEXT_HOSTING_FAILED = 3,
    SESSION_TEXT_JOINING_FAILED = 4,
    SESSION_TEXT_WAITING = 5,
    SESSION_TEXT_COUNT = 6,
};

struct SessionText {
    int32_t section = 0;
    int32_t string = 0;
    const char* english = nullptr;
};

constexpr int32_t SESSION_TEXT_SECTION = 70;

constexpr SessionText SESSION_TEXTS[SESSION_TEXT_COUNT] = {
    {SESSION_TEXT_SECTION, 1, "The network game has ended: the other machine sent damaged data."},
    {SESSION_TEXT_SECTION, 2, "has left the game."},
    {SESSION_TEXT_SECTION, 3, "is missing or different on the other machine."},
    {SESSION_TEXT_SECTION, 4, "The network game could not be hosted."},
    {SESSION_TEXT_SECTION, 5, "The network game could not be joined."},
    {SESSION_TEXT_SECTION, 6, "Waiting for the other player..."},
};

// The line in the loaded text table; its English when the table lacks it.
const char* sessionText(int32_t id);
