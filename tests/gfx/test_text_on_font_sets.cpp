// Text through the image store on our own font sets: every font draws its
// glyphs with the coverage blitter, measures what it draws, and honours the
// level, the glyph box and the underline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/interface_colours.h"
#include "content/glyph_map.h"
#include "content/sprite_set_names.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "support/font_sets.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

constexpr uint16_t BACKGROUND = 0x0000;
constexpr uint32_t WHITE = 0xFFFFFF;

// The sets' files, built once: drawing their glyphs takes a while.
const std::vector<uint8_t>& fontSetFile(support::FontFace face) {
    static std::vector<uint8_t> files[3];
    std::vector<uint8_t>& file = files[static_cast<int>(face)];
    if (file.empty()) file = support::writeGm2(support::fontSpriteSet(face));
    return file;
}

class FontSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        buildInterfaceColoursFor(PIXEL_FORMAT_565);
        int32_t next = 1;
        const std::pair<int32_t, support::FontFace> sets[] = {{SET_FONT_GLOW, support::FontFace::Glow},
                                                              {SET_FONT_PLAIN, support::FontFace::Plain},
                                                              {SET_FONT_GRADIENT, support::FontFace::Gradient}};
        for (auto [slot, face] : sets) {
            gImageTables.setFirstImage[slot] = next;
            const std::vector<uint8_t>& file = fontSetFile(face);
            ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(slot, file.data(), file.size(), 0));
            next += gGfxManager.setHead(slot).imageCount;
        }
        gTextDrawer.glyphsPerSize = gGfxManager.setHead(SET_FONT_PLAIN).imageCount / 5;
        gTextDrawer.setUpFonts();
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setScreenClipRows(0, display.height);
        gGfxManager.setBackBufferClipRows(0, back.height);
        gGfxManager.target = TARGET_DISPLAY;
    }
    void TearDown() override { gGfxManager.useDisplaySurfaces(); }

    void clear() { std::fill(display.memory.begin(), display.memory.end(), BACKGROUND); }

    struct Ink {
        int32_t count = 0;
        int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    };
    // The pixels of a colour; with `anyButBackground`, every pixel drawn
    // (small sizes may never cover a pixel fully).
    Ink inkOf(uint16_t colour, bool anyButBackground = false) {
        Ink ink;
        for (int32_t y = 0; y < display.height; ++y) {
            for (int32_t x = 0; x < display.width; ++x) {
                const uint16_t p = display.at(x, y);
                if (anyButBackground ? p == BACKGROUND : p != colour) continue;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }

    support::TestSurface display{400, 120, 400, 0, 0, BACKGROUND};
    support::TestSurface back{400, 120, 400, 0, 0, BACKGROUND};
};

TEST_F(FontSetTest, EveryFontDrawsWhatItMeasures) {
    EXPECT_EQ(gTextDrawer.glyphsPerSize, GLYPH_MAP_HIGHEST);
    int32_t previousHeight = 1000;
    for (int32_t font = FIRST_FONT; font <= LAST_FONT; ++font) {
        clear();
        const int32_t width = gTextDrawer.measureString("Nembrel", font);
        const int32_t end = gTextDrawer.drawString("Nembrel", 20, 10, 0, WHITE, font, 0, 0);
        EXPECT_EQ(end, 20 + width) << font;
        const Ink ink = inkOf(0xFFFF, true);
        ASSERT_GT(ink.count, 0) << font;
        // The ink stays inside the advance and on its line.
        EXPECT_GE(ink.left, 20) << font;
        EXPECT_LE(ink.right, end + 5) << font;
        const FontRecord& record = gTextDrawer.fonts[font];
        EXPECT_LE(ink.bottom, 10 + record.baseline + record.lineHeight) << font;
        EXPECT_GE(ink.top, 0) << font;
        // Within a face the sizes run from large to small.
        const int32_t height = ink.bottom - ink.top;
        if ((font - FIRST_FONT) % 5 != 0) {
            EXPECT_LE(height, previousHeight) << font;
        }
        previousHeight = height;
    }
}

TEST_F(FontSetTest, AccentedLettersHaveTheirOwnGlyphs) {
    for (const char* text : {"e", "\xE9", "\xE8", "\xEB"}) {
        clear();
        gTextDrawer.drawString(text, 20, 10, 0, WHITE, 15, 0, 0);
        EXPECT_GT(inkOf(0xFFFF).count, 0) << text;
    }
    clear();
    gTextDrawer.drawString("e", 20, 30, 0, WHITE, 15, 0, 0);
    const Ink plain = inkOf(0xFFFF);
    clear();
    gTextDrawer.drawString("\xE9", 20, 30, 0, WHITE, 15, 0, 0);
    const Ink acute = inkOf(0xFFFF);
    // The mark stands above the letter's body.
    EXPECT_LT(acute.top, plain.top);
    EXPECT_EQ(acute.bottom, plain.bottom);
}

TEST_F(FontSetTest, LevelBoxAndUnderlineThroughTheStore) {
    // At level 32 nothing is drawn, but the pen moves all the same.
    clear();
    gTextDrawer.drawString("Ab", 20, 10, 0, WHITE, 17, 0, 32);
    EXPECT_EQ(inkOf(0xFFFF).count, 0);
    EXPECT_EQ(std::count(display.memory.begin(), display.memory.end(), BACKGROUND),
              static_cast<ptrdiff_t>(display.memory.size()));
    EXPECT_EQ(gTextDrawer.getPen(), gTextDrawer.measureString("Ab", 17));

    // Without the start-up flag each glyph stands on a white box: from one
    // pixel left of it and two above its top to one right of it and the line
    // height + 2 below its top.
    clear();
    gTextDrawer.noGlyphBackground = 0;
    gTextDrawer.drawString("A", 20, 10, 0, rgbWord(255, 0, 0), 17, 0, 0);
    gTextDrawer.noGlyphBackground = 1;
    const FontRecord& font17 = gTextDrawer.fonts[17];
    const ImageHeader& glyph = gImageTables.headers[font17.baseImage + glyphForCharacter(0, 'A')];
    const int32_t top = 10 + font17.baseline - glyph.verticalOffset;
    const Ink box = inkOf(COLOUR_WHITE);
    EXPECT_EQ(box.left, 19);
    EXPECT_EQ(box.right, 20 + glyph.width + 1);
    EXPECT_EQ(box.top, top - 2);
    EXPECT_EQ(box.bottom, top + font17.lineHeight + 2);
    EXPECT_GT(inkOf(0xF800).count, 0);

    // Underlined, the glyphs and the blank between them get one line.
    clear();
    gTextDrawer.underline = 1;
    gTextDrawer.drawString("A A", 20, 10, 0, rgbWord(0, 255, 0), 17, 0, 0);
    gTextDrawer.underline = 0;
    const int32_t lineY = 10 + gTextDrawer.fonts[17].baseline + 2;
    const int32_t end = 20 + gTextDrawer.measureString("A A", 17);
    int32_t underlined = 0;
    for (int32_t x = 20; x < end; ++x) underlined += display.at(x, lineY) == 0x07E0;
    EXPECT_GE(underlined, end - 20 - 2);
}

TEST_F(FontSetTest, TextGoesToTheTextTarget) {
    gTextDrawer.textTarget = TARGET_BACK_BUFFER;
    gTextDrawer.drawString("Ab", 20, 10, 0, WHITE, 17, 0, 0);
    EXPECT_EQ(inkOf(0xFFFF).count, 0);
    EXPECT_GT(std::count(back.memory.begin(), back.memory.end(), 0xFFFF), 0);
    EXPECT_EQ(gGfxManager.target, TARGET_DISPLAY);
}

}  // namespace
