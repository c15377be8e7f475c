#pragma once
// Windows virtual-key numbers: the key codes every layer above the platform
// speaks.
#include <cstdint>
#include <vector>

namespace platform {

enum : uint16_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,  // Alt
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,  // Page Up
    VK_NEXT = 0x22,   // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_0 = 0x30,  // '0'-'9' and 'A'-'Z' are their ASCII codes
    VK_A = 0x41,
    VK_NUMPAD0 = 0x60,
    VK_NUMPAD9 = 0x69,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F3 = 0x72,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
};

// SDL key symbol and scan code to the virtual key; 0 for keys the game
// does not know.
uint16_t virtualKeyFromSdl(int32_t keySymbol, int scanCode);

// The virtual key of the key SDL names so ("Left", "Keypad 5", "Q"); lets
// tests check the mapping without SDL's headers.
uint16_t virtualKeyForSdlKeyName(const char* name);

// Typed text (UTF-8, as SDL delivers it) in the game's 8-bit code page,
// Windows-1252 (platform/codepage.h); characters it lacks become '?'.
void typedCharactersFromUtf8(const char* utf8, std::vector<uint8_t>* out);

}  // namespace platform
