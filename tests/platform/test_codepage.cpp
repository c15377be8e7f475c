// The game's code page: every byte survives a round trip, and the
// characters it lacks become the default character.
#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(CodePage, EveryByteRoundTripsThroughUtf16) {
    for (int b = 0; b < 256; ++b) {
        const uint16_t wide = platform::wideFromCodePageByte(static_cast<uint8_t>(b));
        EXPECT_EQ(platform::codePageByteFromWide(wide), b) << b;
    }
}

TEST(CodePage, CharactersMapToTheirBytes) {
    const struct {
        uint32_t code;
        uint8_t byte;
    } cases[] = {
        {0x0000, 0x00}, {0x0041, 0x41}, {0x007F, 0x7F}, {0x00A0, 0xA0}, {0x00E9, 0xE9}, {0x00FF, 0xFF},
        {0x20AC, 0x80},  // euro sign
        {0x2018, 0x91}, {0x2019, 0x92},  // typographic apostrophes
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2013, 0x96}, {0x2014, 0x97}, {0x0178, 0x9F},
        // Not in the code page.
        {0x0100, '?'}, {0x0142, '?'}, {0x4E2D, '?'}, {0xD800, '?'}, {0xFFFF, '?'}, {0x1F600, '?'},
        // Control characters of 0x80-0x9F it does not use for text.
        {0x0085, '?'}, {0x0080, '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::codePageByteFromCodePoint(c.code), c.byte) << std::hex << c.code;
    EXPECT_EQ(platform::wideFromCodePageByte(0x92), 0x2019);
    EXPECT_EQ(platform::wideFromCodePageByte(0x80), 0x20AC);
    EXPECT_EQ(platform::codePageByteFromWide(0x2019), 0x92);
}

}  // namespace
