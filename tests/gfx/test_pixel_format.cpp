#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/display.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"

namespace {

class PixelFormatTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }
};

TEST_F(PixelFormatTest, RgbToPixelPlacesTheLowByteInRedAndTheThirdInBlue) {
    struct Case {
        uint32_t colour;
        uint16_t in565;
        uint16_t in555;
    };
    const Case cases[] = {
        {0x00FFFFFF, 0xFFFF, 0x7FFF},  // white
        {0x000000FF, 0xF800, 0x7C00},  // red: the low byte
        {0x00FF0000, 0x001F, 0x001F},  // blue: the third byte
        {0x0000FF00, 0x07E0, 0x03E0},  // green
        {0x00000000, 0x0000, 0x0000},
        {0xFF07070F, 0x0820, 0x0400},  // low bits and the top byte are dropped: only green 6 bits keeps a bit
        {0x00B47040, 0x4396, 0x21D6},  // 0x40 red, 0x70 green, 0xB4 blue
    };
    for (const Case& c : cases) {
        gDisplay.pixelFormat = PIXEL_FORMAT_565;
        EXPECT_EQ(gGfxManager.rgbToPixel(c.colour), c.in565) << std::hex << c.colour;
        gDisplay.pixelFormat = PIXEL_FORMAT_555;
        EXPECT_EQ(gGfxManager.rgbToPixel(c.colour), c.in555) << std::hex << c.colour;
    }
}

TEST_F(PixelFormatTest, ConversionMovesRedAndGreenUpAndDropsBit15) {
    struct Case {
        uint16_t from;
        uint16_t to;
    };
    const Case cases[] = {
        {0x7C00, 0xF800}, {0x03E0, 0x07C0}, {0x001F, 0x001F}, {0x7FFF, 0xFFDF}, {0x8000, 0x0000}, {0xFFFF, 0xFFDF},
        {0x4210, 0x8410},
    };
    for (const Case& c : cases) EXPECT_EQ(convert555To565(c.from), c.to) << std::hex << c.from;
}

TEST_F(PixelFormatTest, BufferConversionsKeepTheKeyOnlyWhenKeyedAndLeaveAnOddByte) {
    const std::vector<uint16_t> source = {0x7C00, KEY_COLOUR, 0x03E0, 0x8001};
    const std::vector<uint16_t> keyed = {0xF800, KEY_COLOUR, 0x07C0, 0x0001};
    const std::vector<uint16_t> all = {0xF800, convert555To565(KEY_COLOUR), 0x07C0, 0x0001};

    std::vector<uint8_t> bytes(source.size() * 2 + 1, 0xAB);
    std::memcpy(bytes.data(), source.data(), source.size() * 2);
    gGfxManager.convertKeyedPixelsTo565(bytes.data(), bytes.size());
    std::vector<uint16_t> out(source.size());
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    EXPECT_EQ(out, keyed);
    EXPECT_EQ(bytes.back(), 0xAB);

    // At an odd address too: image data inside a file buffer is not aligned.
    std::vector<uint8_t> shifted(source.size() * 2 + 1);
    std::memcpy(shifted.data() + 1, source.data(), source.size() * 2);
    gGfxManager.convertPixelsTo565(shifted.data() + 1, source.size() * 2);
    std::memcpy(out.data(), shifted.data() + 1, out.size() * 2);
    EXPECT_EQ(out, all);

    uint16_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(i * 257);
    gGfxManager.convertPaletteTo565(palette);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(palette[i], convert555To565(static_cast<uint16_t>(i * 257))) << i;
}

// A 16-bit stream whose control bytes and payloads differ, so a walk that
// loses its place converts the wrong bytes.
std::vector<uint8_t> mixedStream() {
    return {
        0x02,                                // blank lines
        0x85,                                // skip 6
        0x02, 0x00, 0x7C, 0x1F, 0xF8, 0xE0, 0x03,  // literal 3: red, key, green
        0x61, 0x00, 0x7C,                    // fill 2 of red, ends the line
        0xFF,                                // empty line
        0x40, 0x1F, 0xF8,                    // fill 1 of the key colour: fills are converted
        0xFE,
        0x00, 0x7C,                          // after the end: not part of the image
    };
}

TEST_F(PixelFormatTest, StreamConversionConvertsPayloadsOnlyAndStopsAtTheEnd) {
    std::vector<uint8_t> s = mixedStream();
    ASSERT_TRUE(gGfxManager.convertStreamTo565(s.data(), s.size()));
    std::vector<uint8_t> expected = mixedStream();
    auto put = [&](size_t at, uint16_t v) {
        expected[at] = static_cast<uint8_t>(v);
        expected[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put(3, 0xF800);
    put(7, 0x07C0);
    put(10, 0xF800);
    put(14, convert555To565(KEY_COLOUR));
    EXPECT_EQ(s, expected);
}

TEST_F(PixelFormatTest, StreamConversionOfATruncatedStreamStaysInsideIt) {
    std::vector<uint8_t> full = mixedStream();
    // Cut inside the literal run's payload: nothing of the cut run changes.
    std::vector<uint8_t> cut(full.begin(), full.begin() + 6);
    EXPECT_FALSE(gGfxManager.convertStreamTo565(cut.data(), cut.size()));
    EXPECT_EQ(cut, std::vector<uint8_t>(full.begin(), full.begin() + 6));
    EXPECT_FALSE(gGfxManager.convertStreamTo565(nullptr, 0));
}

}  // namespace
