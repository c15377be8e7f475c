// Fonts, measuring and drawing of strings and numbers, against glyph images
// of known widths from a recording double of the image store.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "app/display.h"
#include "content/sprite_set_names.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "fake_font.h"
#include "support/gfx_fixtures.h"
#include "support/text_table_writer.h"

namespace {

using support::SpriteCall;
using support::SpriteCallKind;

using TextDrawerTest = FakeFontTest;

TEST_F(TextDrawerTest, EachFontDrawsFromItsSetAndSize) {
    const struct {
        int32_t font;
        int32_t set;
        int32_t size;
        int32_t baseline;
        int32_t lineHeight;
        // The fake glyphs are 10 wide, so 5 stands for a spacing of -5 and 11 for a spacing of +1.
        int32_t advanceOfA;  // image width 10 + letter spacing
        int32_t blank;
    } cases[] = {
        {5, SET_FONT_GLOW, 0, 35, 46, 5, 5},      {9, SET_FONT_GLOW, 4, 13, 16, 5, 3},
        {12, SET_FONT_GRADIENT, 2, 21, 27, 5, 4}, {16, SET_FONT_PLAIN, 1, 22, 32, 11, 5},
        {19, SET_FONT_PLAIN, 4, 10, 16, 11, 3},
    };
    for (const auto& c : cases) {
        recording->clear();
        // The blank between the letters separates the two widths: for font 16 the second A is at
        // 100 + 11 + 5 = 116 and the string ends at 127.
        const int32_t end = gTextDrawer.drawString("A A", 100, 50, 0, 0xFFFFFF, c.font, 0, 0);
        ASSERT_EQ(glyphs().size(), 2u) << c.font;
        const SpriteCall first = glyphs()[0];
        // 'A' is glyph 33; glyph 0 of size k is image k * glyphsPerSize of the set.
        EXPECT_EQ(first.image, c.set * 1000 + c.size * 200 - 1 + 33) << c.font;
        EXPECT_EQ(first.y, 50 + c.baseline) << c.font;
        EXPECT_EQ(first.lineHeight, c.lineHeight) << c.font;
        EXPECT_EQ(first.drawMode, 1) << c.font;
        EXPECT_EQ(glyphs()[1].x, 100 + c.advanceOfA + c.blank) << c.font;
        EXPECT_EQ(end, 100 + 2 * c.advanceOfA + c.blank) << c.font;
    }
}

TEST_F(TextDrawerTest, MeasuringCountsGlyphsBlanksAndTheWidestLine) {
    // n counts characters, newlines among them: in the first row 11 takes in both newlines and
    // stops after the I. The width is that of the widest line, here ABCD with 40, and not the sum
    // of the lines.
    const struct {
        const char* text;
        int32_t n;
        int32_t width;
    } cases[] = {
        {"ABCD\nEFG\nHIJ", 11, 40},
        {"AB\nCDEF", 7, 40},
        {"", 0, 0},
        {"ABC", 0, 0},
        {"ABC", -1, 0},
        {"ABC", 2, 20},
        {"ABC", 50, 30},   // the count stops at the terminator
        {"A B", 3, 25},
        {"A\tB", 3, 20},   // control codes take no room
        {"\xE9", 1, 10},   // a letter above 127 with a glyph
        {"\xA0", 1, 5},    // a code above 127 without one is a blank
        {"\x7F", 1, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gTextDrawer.measureText(fake(), c.text, c.n), c.width) << c.text;
    }
    // Missing text, fonts that were not set up and font numbers out of range all measure 0, so
    // callers get a usable width in each case.
    EXPECT_EQ(gTextDrawer.measureString(nullptr, FAKE), 0);
    EXPECT_EQ(gTextDrawer.measureStringN("ABCD", 3, FAKE), 30);
    EXPECT_EQ(gTextDrawer.measureString("x", 3), 0);    // a font that is never set up
    EXPECT_EQ(gTextDrawer.measureString("x", 99), 0);   // no such font
    EXPECT_EQ(gTextDrawer.glyphWidthInFont(FAKE, '\n'), 0);
    // The minus sign is a glyph like the digits, which makes four characters of 10.
    EXPECT_EQ(gTextDrawer.measureNumber(-120, FAKE), 40);
}

TEST_F(TextDrawerTest, HighCharactersUseTheirUnsignedCode) {
    // 0xE9 is glyph 136 on the Western page.
    gTextDrawer.drawString("\xE9", 0, 0, 0, 0, FAKE, 0, 0);
    ASSERT_EQ(glyphs().size(), 1u);
    EXPECT_EQ(glyphs()[0].image, FAKE_BASE + 136);
    // A glyph past the size's glyphs would be the next size's: none.
    recording->clear();
    // With 100 glyphs per size, glyph 136 is out of range. The character then counts as a blank of
    // width 5 and nothing is drawn.
    gTextDrawer.glyphsPerSize = 100;
    EXPECT_EQ(gTextDrawer.drawString("\xE9", 0, 0, 0, 0, FAKE, 0, 0), 5);
    EXPECT_TRUE(glyphs().empty());
}

TEST_F(TextDrawerTest, TheGlyphPageFollowsTheTableLanguage) {
    const std::vector<uint8_t> polish = support::buildTextTable({{LANGUAGE_SECTION, {"polish"}}});
    ASSERT_TRUE(gTextTable.loadFromBytes(polish.data(), polish.size()));
    // The literal is split because A is a hexadecimal digit: written as one piece, the escape
    // would swallow it and name a single character.
    gTextDrawer.drawString("\xA5" "A", 0, 0, 0, 0, FAKE, 0, 0);
    ASSERT_EQ(glyphs().size(), 2u);
    EXPECT_EQ(glyphs()[0].image, FAKE_BASE + 162);
    EXPECT_EQ(glyphs()[1].image, FAKE_BASE + 33);

    const std::vector<uint8_t> american = support::buildTextTable({{LANGUAGE_SECTION, {"american"}}});
    ASSERT_TRUE(gTextTable.loadFromBytes(american.data(), american.size()));
    recording->clear();
    // On this page 0xA5 has no glyph, so the result is a blank of 5 and the A of 10. The same
    // bytes gave two glyphs with the table loaded before.
    EXPECT_EQ(gTextDrawer.drawString("\xA5" "A", 0, 0, 0, 0, FAKE, 0, 0), 15);
    ASSERT_EQ(glyphs().size(), 1u);
}

TEST_F(TextDrawerTest, AlignmentAndTheRunningPen) {
    // A positive align is the width of a field to centre in: (100 - 20) / 2 = 40, (45 - 30) / 2 =
    // 7, and (100 - 120) / 2 = -10 for text wider than the field. The pen counts the distance
    // drawn, without x: continuing after ABCD starts at 10 + 40 = 50 and leaves the pen at 60.
    const struct {
        const char* first;  // drawn at x 10 first, or nullptr
        const char* text;
        int32_t x;
        int32_t align;
        int32_t continueFlag;
        int32_t start;
        int32_t penAfter;
    } cases[] = {
        {"ABCD", "AB", 10, 0, 1, 50, 60},   // continues after the first string
        {"ABCD", "AB", 10, 0, 0, 10, 20},   // a 0 flag starts again
        {nullptr, "AB", 0, 100, 0, 40, 20},  // centred in a field of 100
        {nullptr, "ABC", 0, 45, 0, 7, 30},   // centring truncates
        {nullptr, "AB", 100, -1, 0, 80, 20}, // ends at x
        {nullptr, "ABCDEFGHIJKL", 0, 100, 0, -10, 120},  // wider than its field
    };
    for (const auto& c : cases) {
        // Drawn with a continue flag of 0, so the pen left by the row before has no effect on this
        // one.
        if (c.first != nullptr) gTextDrawer.drawString(c.first, 10, 0, 0, 0, FAKE, 0, 0);
        recording->clear();
        const int32_t end = gTextDrawer.drawString(c.text, c.x, 0, c.align, 0, FAKE, c.continueFlag, 0);
        ASSERT_FALSE(glyphs().empty()) << c.text;
        EXPECT_EQ(glyphs()[0].x, c.start) << c.text << " align " << c.align;
        EXPECT_EQ(end, c.start + 10 * static_cast<int32_t>(std::strlen(c.text))) << c.text;
        EXPECT_EQ(gTextDrawer.getPen(), c.penAfter) << c.text;
    }
    // A null text draws nothing and leaves the pen reset.
    EXPECT_EQ(gTextDrawer.drawString(nullptr, 33, 0, 0, 0, FAKE, 0, 0), 33);
    EXPECT_EQ(gTextDrawer.getPen(), 0);
}

TEST_F(TextDrawerTest, ANewlineGoesBackToTheStartOneLineDown) {
    gTextDrawer.drawString("AB\nC", 10, 100, 0, 0, FAKE, 0, 0);
    ASSERT_EQ(glyphs().size(), 3u);
    EXPECT_EQ(drawn(), "ABC");
    EXPECT_EQ(glyphs()[1].x, 20);
    EXPECT_EQ(glyphs()[1].y, 100 + FAKE_BASELINE);
    // The new line begins at the x of the call and not at 0. The step down is the baseline plus a
    // third of it, in whole numbers.
    EXPECT_EQ(glyphs()[2].x, 10);
    EXPECT_EQ(glyphs()[2].y, 100 + FAKE_BASELINE + FAKE_BASELINE + FAKE_BASELINE / 3);
}

TEST_F(TextDrawerTest, GlyphsGetTheColourLevelAndTextTarget) {
    // The two targets differ on purpose: the glyphs must go to the text target, and the manager's
    // own target must be back in place after the call.
    gGfxManager.target = TARGET_SCRATCH;
    gTextDrawer.textTarget = TARGET_BACK_BUFFER;
    gTextDrawer.drawString("AB", 0, 0, 0, rgbWord(255, 0, 0), FAKE, 0, 32);
    ASSERT_EQ(glyphs().size(), 2u);
    for (const SpriteCall& g : glyphs()) {
        EXPECT_EQ(g.colour, 0xF800);
        EXPECT_EQ(g.level, 32);
        EXPECT_EQ(g.target, TARGET_BACK_BUFFER);
    }
    // The level reaches the glyphs; the pen advances all the same.
    EXPECT_EQ(gTextDrawer.getPen(), 20);
    EXPECT_EQ(gGfxManager.target, TARGET_SCRATCH);
}

TEST_F(TextDrawerTest, GlyphsOutsideTheClipColumnsOnlyAdvance) {
    gTextDrawer.clipLeft = 40;
    gTextDrawer.clipRight = 70;
    // Drawn at x with x + 5 x blank (25) past 40, and x below 70.
    const int32_t end = gTextDrawer.drawString("ABCDEFGHI", 0, 0, 0, 0, FAKE, 0, 0);
    EXPECT_EQ(end, 90);
    // A at 0 and B at 10 reach just 25 and 35, C at 20 reaches 45 and is drawn. G at 60 is the
    // last one below 70, H at 70 is out. The skipped letters still move the pen, so the string
    // ends at 90.
    EXPECT_EQ(drawn(), "CDEFG");
    EXPECT_EQ(glyphs().front().x, 20);
    EXPECT_EQ(glyphs().back().x, 60);
    gTextDrawer.resetClipColumns();
    EXPECT_EQ(gTextDrawer.clipLeft, 0);
    EXPECT_EQ(gTextDrawer.clipRight, 10000);
}

TEST_F(TextDrawerTest, UnderlinedBlanksGetALineInTheTextColour) {
    support::TestSurface display(200, 100, 200, 0, 0);
    support::TestSurface back(200, 100, 200, 0, 0);
    gGfxManager.useSurfaces(display.view(), back.view());
    // The clip rows are set to the full height of the test surface, so that the line's row is not
    // clipped away.
    gGfxManager.setScreenClipRows(0, 100);
    gTextDrawer.underline = 1;
    gTextDrawer.drawString("A B", 10, 20, 0, rgbWord(255, 255, 255), FAKE, 0, 0);
    const int32_t lineY = 20 + FAKE_BASELINE + 2;
    // The A covers 10 to 19 and the blank is 5 wide from 20. The line includes both ends, so six
    // pixels are set, and the ones at 19 and 26 stay empty.
    for (int32_t x = 20; x <= 25; ++x) EXPECT_EQ(display.at(x, lineY), 0xFFFF) << x;
    EXPECT_EQ(display.at(19, lineY), 0);
    EXPECT_EQ(display.at(26, lineY), 0);
    // The surfaces are locals of this test, so the manager has to let go of them before they are
    // destroyed.
    gGfxManager.useDisplaySurfaces();
}

TEST_F(TextDrawerTest, FontsWaitForTheirSets) {
    // The flag makes the double report sets without images, and setUpFonts then runs while the
    // fonts have nothing to use.
    recording->setsLoaded = false;
    gTextDrawer.setUpFonts();
    // Until the set holds images every character is a blank.
    EXPECT_EQ(gTextDrawer.drawString("AB", 0, 0, 0, 0, 17, 0, 0), 8);
    EXPECT_TRUE(glyphs().empty());
    // setUpFonts is not called again: the drawer has to notice by itself, on the next draw, that
    // the set has arrived. Font 17 has size 2, so its glyphs start at 2 x 200 = 400.
    recording->setsLoaded = true;
    gTextDrawer.drawString("AB", 0, 0, 0, 0, 17, 0, 0);
    ASSERT_EQ(glyphs().size(), 2u);
    EXPECT_EQ(glyphs()[0].image, SET_FONT_PLAIN * 1000 + 400 - 1 + 33);
}

TEST_F(TextDrawerTest, NumbersAreFormattedWithSignAndEveryDigit) {
    const struct {
        int32_t value;
        int32_t plus;
        const char* text;
    } cases[] = {
        {0, 0, "0"},           {0, 1, "0"},          {-15, 0, "-15"},
        {123456789, 0, "123456789"}, {7, 1, "+7"},   {7, 0, "7"},
        {-7, 1, "-7"},         {INT_MAX, 1, "+2147483647"}, {INT_MIN, 0, "-2147483648"},
        {1000000000, 0, "1000000000"},
    };
    for (const auto& c : cases) {
        gTextDrawer.showPlusSign = c.plus;
        gTextDrawer.formatNumber(c.value);
        EXPECT_STREQ(gTextDrawer.digits, c.text) << c.value;
    }
    // The flag stays set in the drawer between calls, so it is cleared before the number is drawn.
    gTextDrawer.showPlusSign = 0;
    recording->clear();
    gTextDrawer.drawNumber(-42, 0, 0, 0, 0, FAKE, 0, 0);
    EXPECT_EQ(drawn(), "-42");
}

TEST_F(TextDrawerTest, HundredthsWithTheirTrendArrow) {
    // The value is in hundredths, and zeros at the end of the fraction are dropped, with the point
    // if nothing is left: 1230 is 12.3, 1200 is 12, while 1205 keeps both digits. The arrow
    // depends on the sign alone: 130 above zero, 131 at zero, 132 below.
    const struct {
        int32_t value;
        const char* text;
        int32_t arrow;
    } cases[] = {
        {5, "0.05", 130},  {0, "0", 131},      {250, "2.5", 130},  {1230, "12.3", 130}, {1200, "12", 130},
        {1205, "12.05", 130}, {100, "1", 130}, {40, "0.4", 130},   {45, "0.45", 130},   {7, "0.07", 130},
        {-5, "-0.05", 132}, {-40, "-0.4", 132}, {-1230, "-12.3", 132}, {INT_MIN, "-21474836.48", 132},
    };
    for (const auto& c : cases) {
        char text[24];
        gTextDrawer.formatHundredths(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;

        recording->clear();
        gTextDrawer.textTarget = 1;
        gTextDrawer.drawHundredthsWithTrend(c.value, 100, 40, 0, 0, FAKE, 0, 0);
        const std::vector<SpriteCall> arrows = recording->ofKind(SpriteCallKind::Sprite);
        ASSERT_EQ(arrows.size(), 1u) << c.value;
        const int32_t width = gTextDrawer.measureString(c.text, FAKE);
        EXPECT_EQ(arrows[0].set, 314);
        EXPECT_EQ(arrows[0].image, c.arrow) << c.value;
        EXPECT_EQ(arrows[0].x, 100 + width + 2) << c.value;
        EXPECT_EQ(arrows[0].y, 38);
        EXPECT_EQ(arrows[0].target, TARGET_BACK_BUFFER);
        // The arrow starts 2 past the text and the pen ends 21 past it, so what is drawn next with
        // the continue flag comes after the arrow.
        EXPECT_EQ(gTextDrawer.getPen(), width + 21) << c.value;
    }
    EXPECT_EQ(gGfxManager.target, TARGET_DISPLAY);
    // A small buffer is cut, never overrun.
    char small[3] = {'x', 'x', 'x'};
    // The size given is 2 although the array has 3 elements. One character and the terminator fit,
    // and the third element shows that nothing was written beyond.
    gTextDrawer.formatHundredths(1230, small, 2);
    EXPECT_STREQ(small, "1");
    EXPECT_EQ(small[2], 'x');
}

TEST_F(TextDrawerTest, ShadowedTextDrawsTheShadowThenTheTextUpAndLeft) {
    // Leaves the pen at 30, so the shadowed text, which continues from it, has its shadow at 10 +
    // 30 = 40.
    gTextDrawer.drawString("XYZ", 0, 0, 0, 0, FAKE, 0, 0);
    recording->clear();
    const int32_t end = gTextDrawer.drawStringShadowed("AB", 10, 20, 0, rgbWord(255, 255, 255), rgbWord(0, 0, 0),
                                                       FAKE, 1, 0);
    const std::vector<SpriteCall> g = glyphs();
    // Two letters drawn twice. The shadow's glyphs come first, so the text lies on top where they
    // overlap.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].colour, 0x0000);
    EXPECT_EQ(g[0].x, 40);
    EXPECT_EQ(g[0].y, 20 + FAKE_BASELINE);
    EXPECT_EQ(g[2].colour, 0xFFFF);
    EXPECT_EQ(g[2].x, 38);
    EXPECT_EQ(g[2].y, 19 + FAKE_BASELINE);
    EXPECT_EQ(end, 58);
    // The string is drawn twice, but the pen moves by its width once: 30 + 20 = 50.
    EXPECT_EQ(gTextDrawer.getPen(), 50);

    recording->clear();
    // Without the continue flag the pen left above is ignored, and the shadow starts at x itself.
    gTextDrawer.drawNumberShadowed(12, 10, 20, 0, rgbWord(255, 255, 255), 0, FAKE, 0, 0);
    ASSERT_EQ(glyphs().size(), 4u);
    EXPECT_EQ(glyphs()[0].x, 10);
    EXPECT_EQ(glyphs()[2].x, 9);
    EXPECT_EQ(glyphs()[2].y, 19 + FAKE_BASELINE);
    EXPECT_EQ(gTextDrawer.getPen(), 20);
}

TEST_F(TextDrawerTest, TableStringsAreDrawnAndMeasuredBySectionAndNumber) {
    const std::vector<uint8_t> table = support::buildTextTable({{74, {"Load", "Quit"}}});
    ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
    // Strings are numbered from 0 within their section, so number 1 is the second one.
    gTextDrawer.drawTableString(74, 1, 0, 0, 0, 0, FAKE, 0);
    EXPECT_EQ(drawn(), "Quit");
    EXPECT_EQ(gTextDrawer.measureTableString(74, 0, FAKE), 40);
    // A number from data that names no string draws nothing.
    recording->clear();
    gTextDrawer.drawTableStringShadowed(74, 9, 0, 0, 0, 0, 0, FAKE, 0);
    // Here the section itself is not in the table, whereas the call above has a number past the
    // section's two strings.
    gTextDrawer.drawTableStringFull(400, 0, 0, 0, 0, 0, FAKE, 0, 0);
    EXPECT_TRUE(glyphs().empty());
}

TEST_F(TextDrawerTest, WideTextIsConvertedAndCutToItsBuffer) {
    const std::u16string text = u"don\u2019t";
    gTextDrawer.drawStringWide(reinterpret_cast<const uint16_t*>(text.c_str()), 0, 0, 0, 0, FAKE, 0, 0);
    // The typographic apostrophe shares the plain one's glyph.
    EXPECT_EQ(drawn(), "don't");
    EXPECT_EQ(gTextDrawer.measureWideChar(fake(), 0x2019), 10);
    EXPECT_EQ(gTextDrawer.measureWideChar(fake(), 0x4E2D), 10);  // the default character '?'

    // Longer than the conversion buffer, so the text is cut. One byte is kept for the terminator,
    // which leaves WIDE_TEXT_BYTES - 1 letters of 10 each to measure and draw.
    std::vector<uint16_t> longText(5000, 'A');
    longText.push_back(0);
    EXPECT_EQ(gTextDrawer.measureWideString(fake(), longText.data(), 5000), 10 * (WIDE_TEXT_BYTES - 1));
    EXPECT_EQ(gTextDrawer.drawGlyphsWide(fake(), longText.data(), 5000, 0, 0, 0, 0), 10 * (WIDE_TEXT_BYTES - 1));
    // Wrapped at 100: every 63-letter piece of the 2,999 kept takes seven
    // lines of nine letters, the 38 left five more.
    EXPECT_EQ(gTextDrawer.layoutWrappedTextWide(fake(), longText.data(), 0, 0, 100, 0, 0, WRAP_LINES), 47 * 7 + 5);
    // Returns where the character ends, 5 + 10, just as the string calls return the end of their
    // text.
    EXPECT_EQ(gTextDrawer.drawWideChar(fake(), u'A', 5, 0, 0, 0), 15);
}

}  // namespace
