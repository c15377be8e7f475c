/*
 * Checks two translations of keyboard input: SDL key names to Windows virtual key codes, and UTF-8
 * text to single bytes of the game's code page. Each test walks a table and prints the input that
 * failed; the two share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

TEST(Keys, SdlKeysBecomeWindowsVirtualKeys) {
    struct Case {
        const char* sdlName;
        uint16_t virtualKey;
    };
    // Several keys may give one code: both Enter keys give VK_RETURN, and Left Alt and Right Shift
    // give codes that do not tell the sides apart. Letters and digits are their own ASCII codes.
    // An unknown name gives 0.
    const Case cases[] = {
        {"Left", platform::VK_LEFT},
        {"Right", platform::VK_RIGHT},
        {"Up", platform::VK_UP},
        {"Down", platform::VK_DOWN},
        {"Escape", platform::VK_ESCAPE},
        {"Return", platform::VK_RETURN},
        {"Keypad Enter", platform::VK_RETURN},
        {"Backspace", platform::VK_BACK},
        {"Tab", platform::VK_TAB},
        {"Space", platform::VK_SPACE},
        {"PageUp", platform::VK_PRIOR},
        {"PageDown", platform::VK_NEXT},
        {"Home", platform::VK_HOME},
        {"End", platform::VK_END},
        {"Insert", platform::VK_INSERT},
        {"Delete", platform::VK_DELETE},
        {"Left Alt", platform::VK_MENU},
        {"Right Shift", platform::VK_SHIFT},
        {"P", 'P'},
        {"Q", 'Q'},
        {"1", '1'},
        {"F3", platform::VK_F3},
        {"F10", platform::VK_F10},
        {"F12", platform::VK_F12},
        {"Keypad 0", platform::VK_NUMPAD0},
        {"Keypad 5", platform::VK_NUMPAD0 + 5},
        {"Keypad 9", platform::VK_NUMPAD9},
        {"no such key", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::virtualKeyForSdlKeyName(c.sdlName), c.virtualKey) << c.sdlName;
    }
}

TEST(Keys, TypedTextArrivesInTheCodePage) {
    struct Case {
        const char* utf8;
        std::vector<uint8_t> bytes;
    };
    // Each character becomes one byte: C3 A9 is U+00E9 and gives E9. A character without a place
    // gives one question mark however many bytes it took, and U+0085 must not slip through as byte
    // 85.
    const Case cases[] = {
        {"Ann", {'A', 'n', 'n'}},
        {"\xC3\xA9\xC3\x9F\xC3\xBF", {0xE9, 0xDF, 0xFF}},  // é ß ÿ
        {"\xE2\x82\xAC\xE2\x80\x9C\xC5\x93", {0x80, 0x93, 0x9C}},  // € “ œ: the code page's own 0x80-0x9F
        {"\xE4\xB8\xAD", {'?'}},                                 // not in the code page
        {"\xF0\x9F\x98\x80x", {'?', 'x'}},                       // four bytes, then a letter
        {"\xC2\x85", {'?'}},                                     // a control character it lacks
        {"a\xC3", {'a', '?'}},                                   // cut short
        {"\xC3(", {'?', '('}},                                   // broken sequence keeps what follows
        {"\xFF", {'?'}},
    };
    for (const Case& c : cases) {
        // New for each case, so no bytes of the case before can be left in it.
        std::vector<uint8_t> out;
        platform::typedCharactersFromUtf8(c.utf8, &out);
        EXPECT_EQ(out, c.bytes) << c.utf8;
    }
}

}  // namespace
