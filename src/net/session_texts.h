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
    // The chat panel, the connection dialog, the leave and wait dialogs and
    // the resynchronisation and waiting captions.
    SESSION_TEXT_CHAT_TITLE = 6,
    SESSION_TEXT_CHAT_ALL = 7,
    SESSION_TEXT_CHAT_NONE = 8,
    SESSION_TEXT_CHAT_TEAM = 9,
    SESSION_TEXT_CHAT_SEND = 10,
    SESSION_TEXT_CHAT_CLOSE = 11,
    SESSION_TEXT_CONNECT_TITLE = 12,
    SESSION_TEXT_CONNECT_ADDRESS = 13,
    SESSION_TEXT_CONNECT_PORT = 14,
    SESSION_TEXT_CONNECT_PHONE = 15,
    SESSION_TEXT_CONNECT_NAME = 16,
    SESSION_TEXT_CONNECT_PASSWORD = 17,
    SESSION_TEXT_CONNECT_HOST = 18,
    SESSION_TEXT_CONNECT_JOIN = 19,
    SESSION_TEXT_CONNECT_BACK = 20,
    SESSION_TEXT_LEAVE_QUESTION = 21,
    SESSION_TEXT_YES = 22,
    SESSION_TEXT_NO = 23,
    SESSION_TEXT_WAIT_ASKED = 24,
    SESSION_TEXT_WAIT_ESCAPE = 25,
    SESSION_TEXT_WAIT_STOP = 26,
    SESSION_TEXT_RESYNCHRONISING = 27,
    SESSION_TEXT_WAITING_FOR = 28,
    SESSION_TEXT_CHAT_TO = 29,
    SESSION_TEXT_COUNT = 30,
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
    {SESSION_TEXT_SECTION, 10, "Chat"},
    {SESSION_TEXT_SECTION, 11, "All"},
    {SESSION_TEXT_SECTION, 12, "None"},
    {SESSION_TEXT_SECTION, 13, "Team"},
    {SESSION_TEXT_SECTION, 14, "Send"},
    {SESSION_TEXT_SECTION, 15, "Close"},
    {SESSION_TEXT_SECTION, 16, "Network game"},
    {SESSION_TEXT_SECTION, 17, "Host address"},
    {SESSION_TEXT_SECTION, 18, "Port"},
    {SESSION_TEXT_SECTION, 19, "Phone number"},
    {SESSION_TEXT_SECTION, 20, "Your name"},
    {SESSION_TEXT_SECTION, 21, "Password"},
    {SESSION_TEXT_SECTION, 22, "Host"},
    {SESSION_TEXT_SECTION, 23, "Join"},
    {SESSION_TEXT_SECTION, 24, "Back"},
    {SESSION_TEXT_SECTION, 25, "Leave the network game?"},
    {SESSION_TEXT_SECTION, 26, "Yes"},
    {SESSION_TEXT_SECTION, 27, "No"},
    {SESSION_TEXT_SECTION, 28, "A player asks everyone to wait."},
    {SESSION_TEXT_SECTION, 29, "Escape goes on without waiting."},
    {SESSION_TEXT_SECTION, 30, "Go on"},
    {SESSION_TEXT_SECTION, 31, "Resynchronising"},
    {SESSION_TEXT_SECTION, 32, "Waiting for"},
    {SESSION_TEXT_SECTION, 33, "To:"},
};

// The line in the loaded text table; its English when the table lacks it.
const char* sessionText(int32_t id);
