// Word wrap: lines, the results of each mode, hyphenation of long words,
// character wrap, copying out one line, and the word splitter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_font.h"
#include "gfx/text_table.h"
#include "support/text_table_writer.h"

namespace {

using support::SpriteCall;

using TextWrapTest = FakeFontTest;

// The line advance of the test font: 16 x 38 / 32.
constexpr int32_t A = 19;

// The text of the glyphs drawn on each line (by their y).
std::vector<std::string> linesOf(const std::vector<SpriteCall>& glyphs, int32_t top) {
    std::vector<std::string> lines;
    for (const SpriteCall& g : glyphs) {
        const size_t line = static_cast<size_t>((g.y - FAKE_BASELINE - top) / A);
        if (lines.size() <= line) lines.resize(line + 1);
        const int32_t glyph = g.image - FAKE_BASE;
        lines[line].push_back(static_cast<char>(glyph + 32));
    }
    return lines;
}

TEST_F(TextWrapTest, ModesGiveWidthHeightAndLines) {
    const struct {
        const char* text;
        int32_t width;
        int32_t mode;
        int32_t result;
        int32_t wrapHeight;
    } cases[] = {
        // Two 30-pixel words with a 5-pixel gap do not fit 50.
        {"ABC DEF", 50, WRAP_DRAW, 30, 2 * A},
        {"ABC DEF", 50, WRAP_HEIGHT, 2 * A, 2 * A},
        {"ABC DEF", 50, WRAP_WIDTH, 30, 2 * A},
        {"ABC DEF", 50, WRAP_LINES, 2, 2 * A},
        {"ABC DEF", 50, WRAP_COPY_LINE, 30, 2 * A},
        // A text that fits is one line.
        {"AB CD", 50, WRAP_DRAW, 45, A},
        {"AB CD", 50, WRAP_HEIGHT, A, A},
        {"AB CD", 50, WRAP_WIDTH, 45, A},
        {"AB CD", 50, WRAP_LINES, 1, A},
        {"AB CD", 50, WRAP_COPY_LINE, 0, A},
        // Words go on a line while they fit.
        {"AA BB CC DD EE", 50, WRAP_WIDTH, 45, 3 * A},
        {"AA BB CC DD EE", 50, WRAP_LINES, 3, 3 * A},
        // A 200-pixel word: four letters and "-" to a line, five lines.
        {"ABCDEFGHIJKLMNOPQRST", 50, WRAP_LINES, 5, 5 * A},
        {"ABCDEFGHIJKLMNOPQRST", 50, WRAP_HEIGHT, 5 * A, 5 * A},
        {"ABCDEFGHIJKLMNOPQRST", 50, WRAP_WIDTH, 50, 5 * A},
        {"ABCDEFGHIJKLMNOPQRST XY", 50, WRAP_LINES, 6, 6 * A},
        {"", 50, WRAP_LINES, 0, 0},
        {"", 50, WRAP_DRAW, 0, 0},
    };
    for (const auto& c : cases) {
        gTextDrawer.wrapHeight = -1;
        const int32_t result = gTextDrawer.layoutWrappedText(fake(), c.text, 0, 0, c.width, 0, 0, c.mode);
        EXPECT_EQ(result, c.result) << c.text << " mode " << c.mode;
        EXPECT_EQ(gTextDrawer.wrapHeight, c.wrapHeight) << c.text << " mode " << c.mode;
    }
    // Only the drawing modes draw.
    EXPECT_EQ(drawn(), "ABCDEFABCD");
    EXPECT_EQ(gTextDrawer.layoutWrappedText(fake(), nullptr, 0, 0, 50, 0, 0, WRAP_LINES), 0);
}

TEST_F(TextWrapTest, LinesAreDrawnOneAdvanceApartFromTheLeftEdge) {
    gTextDrawer.drawWrappedTextInFont("   AA BB CC  DD EE", 100, 200, 50, 0, FAKE, 0);
    EXPECT_EQ(linesOf(glyphs(), 200), (std::vector<std::string>{"AABB", "CCDD", "EE"}));
    // Blanks at the start are skipped; each line starts at x.
    EXPECT_EQ(glyphs()[0].x, 100);
    EXPECT_EQ(glyphs()[2].x, 125);
    EXPECT_EQ(glyphs()[4].x, 100);
    EXPECT_EQ(glyphs()[4].y, 200 + A + FAKE_BASELINE);

    recording->clear();
    gTextDrawer.wrapLineAdvance = 30;
    EXPECT_EQ(gTextDrawer.layoutWrappedText(fake(), "AAA BBB", 0, 0, 50, 0, 0, WRAP_HEIGHT), 60);
    gTextDrawer.drawWrappedTextInFont("AAA BBB", 0, 0, 50, 0, FAKE, 0);
    EXPECT_EQ(glyphs().back().y, 30 + FAKE_BASELINE);
}

TEST_F(TextWrapTest, LongWordsAreSplitWithAHyphen) {
    const struct {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", 50, {"ABCD-", "EFGH-", "IJKL-", "MNOP-", "QRST"}},
        // The split starts in the room left on the current line.
        {"AB CDEFGHIJ", 50, {"ABC-", "DEFG-", "HIJ"}},
        // No room for one letter and "-": the word goes to the next line.
        {"ABCD EFGHIJKLMNOP", 50, {"ABCD", "EFGH-", "IJKL-", "MNOP"}},
        // The word after a split word starts a new line.
        {"ABCDEFGHIJ KL", 50, {"ABCD-", "EFGH-", "IJ", "KL"}},
        // Words are 63 characters at most: a longer one is two words.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR", 650,
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJK", "LMNOPQR"}},
    };
    for (const auto& c : cases) {
        recording->clear();
        gTextDrawer.drawWrappedTextInFont(c.text, 0, 0, c.width, 0, FAKE, 0);
        EXPECT_EQ(linesOf(glyphs(), 0), c.lines) << c.text;
    }
}

TEST_F(TextWrapTest, AWordThatCannotFitAnEmptyLineIsDropped) {
    // Not even one letter and "-" fit 15 pixels.
    EXPECT_EQ(gTextDrawer.layoutWrappedText(fake(), "ABC DE", 0, 0, 15, 0, 0, WRAP_DRAW), 0);
    EXPECT_TRUE(glyphs().empty());
    EXPECT_EQ(gTextDrawer.layoutWrappedText(fake(), "ABC", 0, 0, -5, 0, 0, WRAP_LINES), 1);
}

TEST_F(TextWrapTest, CharacterWrapDrawsWhatFitsTheFirstLineAndIsCleared) {
    gTextDrawer.characterWrap = 1;
    gTextDrawer.drawWrappedTextInFont("ABCDEFGHIJ", 0, 0, 45, 0, FAKE, 0);
    EXPECT_EQ(drawn(), "ABCD");
    EXPECT_EQ(gTextDrawer.characterWrap, 0);

    // Blanks are characters too, without a gap after any character.
    recording->clear();
    gTextDrawer.characterWrap = 1;
    EXPECT_EQ(gTextDrawer.layoutWrappedText(fake(), "AB CD EF", 0, 0, 45, 0, 0, WRAP_DRAW), 45);
    EXPECT_EQ(drawn(), "ABCD");
    EXPECT_EQ(glyphs()[2].x, 25);
    EXPECT_EQ(gTextDrawer.wrapHeight, A);
    // layoutWrappedText leaves the flag to the draws that clear it.
    EXPECT_EQ(gTextDrawer.characterWrap, 1);

    recording->clear();
    gTextDrawer.drawWrappedTextShadowed("ABCDEFGHIJ", 10, 10, 45, 0xFFFFFF, 0, FAKE, 0);
    EXPECT_EQ(drawn(), "ABCDABCD");
    EXPECT_EQ(glyphs()[4].x, 8);
    EXPECT_EQ(glyphs()[4].y, 9 + FAKE_BASELINE);
    EXPECT_EQ(gTextDrawer.characterWrap, 0);
}

TEST_F(TextWrapTest, CopyOutOneLine) {
    const struct {
        const char* text;
        int32_t line;
        const char* copied;
    } cases[] = {
        {"AA BB CC DD EE", 0, "AA BB "}, {"AA BB CC DD EE", 1, "CC DD "}, {"AA BB CC DD EE", 2, "EE "},
        {"AA BB CC DD EE", 3, ""},       {"AB CDEFGHIJ", 0, "AB C-"},     {"AB CDEFGHIJ", 1, "DEFG-"},
        {"AB CDEFGHIJ", 2, "HIJ"},       {"AB CD", 0, "AB CD"},           {"AB CD", 1, ""},
    };
    for (const auto& c : cases) {
        char out[32] = "";
        gTextDrawer.lineOutput = out;
        gTextDrawer.lineOutputCapacity = sizeof out;
        gTextDrawer.lineOutputIndex = c.line;
        gTextDrawer.layoutWrappedText(fake(), c.text, 0, 0, 50, 0, 0, WRAP_COPY_LINE);
        EXPECT_STREQ(out, c.copied) << c.text << " line " << c.line;
    }
    EXPECT_TRUE(glyphs().empty());

    // The copy appends to what the buffer holds and stops at its end.
    char small[6] = "x";
    gTextDrawer.lineOutput = small;
    gTextDrawer.lineOutputCapacity = sizeof small;
    gTextDrawer.lineOutputIndex = 0;
    gTextDrawer.layoutWrappedText(fake(), "AA BB CC DD EE", 0, 0, 50, 0, 0, WRAP_COPY_LINE);
    EXPECT_STREQ(small, "xAA B");
    gTextDrawer.appendToLineOutput("more");
    EXPECT_STREQ(small, "xAA B");

    // Without a buffer nothing is copied.
    gTextDrawer.lineOutput = nullptr;
    EXPECT_EQ(gTextDrawer.layoutWrappedText(fake(), "AA BB CC DD EE", 0, 0, 50, 0, 0, WRAP_COPY_LINE), 45);
}

TEST_F(TextWrapTest, TheWordSplitterSkipsBlanksAndCutsAt63) {
    const std::string text = "   " + std::string(70, 'w') + " end";
    char word[80];
    int32_t position = 0;
    int32_t blanks = -1;
    EXPECT_EQ(gTextDrawer.nextWord(text.c_str(), &position, word, sizeof word, &blanks), WRAP_WORD_LIMIT);
    EXPECT_EQ(blanks, 3);
    EXPECT_EQ(std::string(word), std::string(63, 'w'));
    EXPECT_EQ(gTextDrawer.nextWord(text.c_str(), &position, word, sizeof word, &blanks), 7);
    EXPECT_EQ(blanks, 0);
    EXPECT_EQ(gTextDrawer.nextWord(text.c_str(), &position, word, sizeof word, &blanks), 3);
    EXPECT_STREQ(word, "end");
    EXPECT_EQ(blanks, 1);
    EXPECT_EQ(gTextDrawer.nextWord(text.c_str(), &position, word, sizeof word, &blanks), 0);
    EXPECT_STREQ(word, "");
    // A small buffer holds what fits.
    position = 3;
    char small[4];
    EXPECT_EQ(gTextDrawer.nextWord(text.c_str(), &position, small, sizeof small, nullptr), 3);
    EXPECT_STREQ(small, "www");
}

TEST_F(TextWrapTest, TableStringsWrapBySectionAndNumber) {
    const std::vector<uint8_t> table = support::buildTextTable({{232, {"Title", "AA BB CC"}}});
    ASSERT_TRUE(gTextTable.loadFromBytes(table.data(), table.size()));
    gTextDrawer.drawTableStringWrapped(232, 1, 0, 0, 50, 0, FAKE, 0);
    EXPECT_EQ(linesOf(glyphs(), 0), (std::vector<std::string>{"AABB", "CC"}));
    recording->clear();
    gTextDrawer.drawTableStringWrappedShadowed(232, 1, 10, 10, 50, 0xFFFFFF, 0, FAKE, 0);
    EXPECT_EQ(glyphs().size(), 12u);
    recording->clear();
    gTextDrawer.drawTableStringWrapped(232, 7, 0, 0, 50, 0, FAKE, 0);
    EXPECT_TRUE(glyphs().empty());
}

}  // namespace
