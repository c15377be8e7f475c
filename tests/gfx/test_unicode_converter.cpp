// Conversion between UTF-16 and the 8-bit code page: one byte per
// character, bounded by the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/unicode_converter.h"

namespace {

// The returned count includes the terminator, so an empty string gives 1 and the bytes behind it
// stay untouched.
TEST(UnicodeConverter, WholeStringsConvertWithTheirTerminator) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    const uint16_t empty[] = {0};
    EXPECT_EQ(gUnicodeConverter.toMultiByte(out, sizeof out, empty), 1);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'x');

    // U+2019 takes the single byte 0x92, so five characters and the terminator make 6.
    const uint16_t word[] = {'d', 'o', 'n', 0x2019, 't', 0};
    EXPECT_EQ(gUnicodeConverter.toMultiByte(out, sizeof out, word), 6);
    EXPECT_STREQ(out, "don\x92t");

    uint16_t back[8];
    // The capacity counts 16-bit units, not bytes.
    EXPECT_EQ(gUnicodeConverter.toWide(back, 8, out), 6);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(back)), u"don\u2019t");
}

TEST(UnicodeConverter, WholeStringsAreCutToTheBuffer) {
    const uint16_t long_[] = {'a', 'b', 'c', 'd', 'e', 'f', 0};
    char out[5] = {'x', 'x', 'x', 'x', 'x'};
    // The size passed is one less than the array, which leaves out[4] as a guard: three characters
    // and the terminator fill the four bytes.
    EXPECT_EQ(gUnicodeConverter.toMultiByte(out, 4, long_), 4);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], 'x');

    uint16_t wide[4] = {9, 9, 9, 9};
    EXPECT_EQ(gUnicodeConverter.toWide(wide, 3, "abcdef"), 3);
    EXPECT_EQ(wide[0], 'a');
    EXPECT_EQ(wide[2], 0);
    EXPECT_EQ(wide[3], 9);
    // With no room even for a terminator, the result is 0.
    EXPECT_EQ(gUnicodeConverter.toWide(wide, 0, "abc"), 0);
}

TEST(UnicodeConverter, CountedFormsWriteExactlyNAndATerminator) {
    const uint16_t text[] = {'h', 'e', 'l', 'l', 'o', 0};
    char out[8];
    std::memset(out, 'x', sizeof out);
    // The buffer needs room for n + 1 characters, since the terminator comes on top of the count.
    gUnicodeConverter.toMultiByteN(out, text, 3);
    EXPECT_EQ(std::string(out, 5), std::string("hel\0x", 5));

    // NULs inside the count are characters like the others.
    const uint16_t withNul[] = {'a', 0, 'b'};
    gUnicodeConverter.toMultiByteN(out, withNul, 3);
    EXPECT_EQ(std::string(out, 4), std::string("a\0b\0", 4));

    uint16_t wide[6];
    for (uint16_t& w : wide) w = 7;
    // A hex escape runs on through every hex digit, so the letter after \x92 must not be one of a
    // to f.
    gUnicodeConverter.toWideN(wide, "\x80\x92z", 3);
    EXPECT_EQ(wide[0], 0x20AC);
    EXPECT_EQ(wide[1], 0x2019);
    EXPECT_EQ(wide[2], 'z');
    EXPECT_EQ(wide[3], 0);
    EXPECT_EQ(wide[4], 7);
}

TEST(UnicodeConverter, SingleCharacters) {
    EXPECT_EQ(gUnicodeConverter.wideCharToByte(0x2019), 0x92);
    // A character the code page lacks becomes a question mark.
    EXPECT_EQ(gUnicodeConverter.wideCharToByte(0x4E2D), '?');
    EXPECT_EQ(gUnicodeConverter.byteToWideChar(0xE9), 0x00E9);
    EXPECT_EQ(gUnicodeConverter.byteToWideChar(0x9C), 0x0153);
}

}  // namespace
