// The text table: strings found by section and number, the language word,
// and files that are short, odd or hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "support/text_table_writer.h"

namespace {

using namespace std::string_literals;
using support::buildRawTextTable;
using support::buildTextTable;

class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override { support::resetGame(); }

    bool load(const std::vector<uint8_t>& bytes) { return gTextTable.loadFromBytes(bytes.data(), bytes.size()); }
};

TEST_F(TextTableTest, StringsBySectionAndNumber) {
    ASSERT_TRUE(load(buildTextTable({{0, {"Zero", "One"}}, {6, {"english"}}, {74, {"Load", "", "Save", "Quit"}}})));
    const struct {
        int32_t section;
        int32_t n;
        const char* text;
    } cases[] = {
        {0, 0, "Zero"}, {0, 1, "One"},
        // A string past the last of its section is empty, not the next
        // section's first.
        {0, 2, ""},
        {6, 0, "english"},
        // An empty string is one more NUL in the run after "Load": runs of
        // NULs count as one separator, so "Save" is string 1.
        {74, 0, "Load"}, {74, 1, "Save"}, {74, 2, "Quit"}, {74, 3, ""},
        // Below 1 gives string 0.
        {74, -3, "Load"},
        // Sections and numbers from data are checked before the table is used.
        {-1, 0, ""}, {250, 0, ""}, {1000000, 0, ""}, {74, 2147483647, ""},
        // A section the file did not fill.
        {100, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(gTextTable.getString(c.section, c.n), c.text) << c.section << "/" << c.n;
        EXPECT_STREQ(gTextDrawer.getString(c.section, c.n), c.text) << c.section << "/" << c.n;
    }
}

TEST_F(TextTableTest, NulRunsSeparateStringsAndALeadingNulIsAnEmptyString) {
    // Section 1 is "A", three NULs, "B", NUL; section 2 begins with a NUL.
    const std::u16string text = u"A\0\0\0B\0\0B\0"s;
    std::vector<uint32_t> offsets(TEXT_SECTION_COUNT, static_cast<uint32_t>(text.size()));
    offsets[1] = 0;
    offsets[2] = 6;
    ASSERT_TRUE(load(buildRawTextTable(offsets, text)));
    EXPECT_STREQ(gTextTable.getString(1, 0), "A");
    EXPECT_STREQ(gTextTable.getString(1, 1), "B");
    EXPECT_STREQ(gTextTable.getString(1, 2), "");
    EXPECT_STREQ(gTextTable.getString(2, 0), "");
    EXPECT_STREQ(gTextTable.getString(2, 1), "B");
}

TEST_F(TextTableTest, LanguageWordChoosesLanguageAndGlyphPage) {
    const struct {
        const char* word;
        int32_t language;
        int32_t glyphPage;
    } cases[] = {
        {"english", LANGUAGE_ENGLISH, 0}, {"american", LANGUAGE_AMERICAN, 0}, {"polish", LANGUAGE_OTHER, 1},
        {"deutsch", LANGUAGE_OTHER, 0},   {"English", LANGUAGE_OTHER, 0},     {"", LANGUAGE_OTHER, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(load(buildTextTable({{LANGUAGE_SECTION, {c.word, "other"}}})));
        EXPECT_EQ(gTextTable.language, c.language) << c.word;
        EXPECT_EQ(gTextTable.glyphPage, c.glyphPage) << c.word;
    }
}

TEST_F(TextTableTest, TextIsKeptInTheCodePage) {
    ASSERT_TRUE(load(buildTextTable({{3, {"Caf\u00E9 \u20AC5 don\u2019t \u4E2D"}}})));
    EXPECT_STREQ(gTextTable.getString(3, 0), "Caf\xE9 \x80" "5 don\x92t ?");
}

TEST_F(TextTableTest, FullSizeTableFindsStringsNearItsEnd) {
    std::vector<uint8_t> bytes = buildTextTable({{0, {"first"}}}, true);
    ASSERT_EQ(bytes.size(), TEXT_FILE_BYTES);
    // The last two characters of the file, unterminated, as section 249.
    const size_t at = TEXT_HEADER_BYTES + 2 * static_cast<size_t>(TEXT_CHARACTERS - 2);
    bytes[at] = 'X';
    bytes[at + 2] = 'Y';
    const uint32_t start = TEXT_CHARACTERS - 2;
    for (int i = 0; i < 4; ++i) bytes[4 * 249 + i] = static_cast<uint8_t>(start >> (8 * i));
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(gTextTable.characterCount(), TEXT_CHARACTERS);
    EXPECT_STREQ(gTextTable.getString(0, 0), "first");
    // The table ends every string even when the file does not.
    EXPECT_STREQ(gTextTable.getString(249, 0), "XY");
    EXPECT_STREQ(gTextTable.getString(249, 1), "");
}

TEST_F(TextTableTest, MalformedFilesAreRefusedOrCutSafely) {
    const std::vector<uint8_t> good = buildTextTable({{0, {"Alpha", "Beta"}}, {6, {"english"}}});

    // Too short for the section offsets: refused, every string empty.
    std::vector<uint8_t> header(good.begin(), good.begin() + 999);
    EXPECT_FALSE(load(header));
    EXPECT_EQ(gTextTable.loaded, 0);
    EXPECT_EQ(gTextTable.language, LANGUAGE_OTHER);
    EXPECT_STREQ(gTextTable.getString(0, 0), "");

    // An odd byte count: the half character is dropped.
    std::vector<uint8_t> odd = good;
    odd.push_back('Z');
    ASSERT_TRUE(load(odd));
    EXPECT_EQ(gTextTable.characterCount(), static_cast<int32_t>((good.size() - TEXT_HEADER_BYTES) / 2));
    EXPECT_STREQ(gTextTable.getString(0, 1), "Beta");

    // Cut in the middle of the last string, with no terminator.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(TEXT_HEADER_BYTES + 2 * 8));
    ASSERT_TRUE(load(cut));
    EXPECT_STREQ(gTextTable.getString(0, 0), "Alpha");
    EXPECT_STREQ(gTextTable.getString(0, 1), "Be");
    EXPECT_STREQ(gTextTable.getString(0, 2), "");

    // Offsets beyond the file, and far beyond the whole table.
    std::vector<uint32_t> offsets(TEXT_SECTION_COUNT, 0);
    offsets[0] = 0;
    offsets[1] = 40;
    offsets[2] = 0xFFFFFFFFu;
    offsets[3] = static_cast<uint32_t>(TEXT_CHARACTERS);
    ASSERT_TRUE(load(buildRawTextTable(offsets, u"one\0two\0"s)));
    EXPECT_STREQ(gTextTable.getString(0, 1), "two");
    for (int32_t s : {1, 2, 3}) {
        for (int32_t n : {0, 1, 5}) EXPECT_STREQ(gTextTable.getString(s, n), "") << s << "/" << n;
    }

    // Only the header.
    std::vector<uint8_t> bare(good.begin(), good.begin() + static_cast<ptrdiff_t>(TEXT_HEADER_BYTES));
    ASSERT_TRUE(load(bare));
    EXPECT_STREQ(gTextTable.getString(0, 0), "");
    EXPECT_EQ(gTextTable.language, LANGUAGE_OTHER);
}

TEST_F(TextTableTest, LoadsFromTheDataFolderAndAMissingFileLeavesEveryStringEmpty) {
    support::TempDir data;
    const std::string savedRoot = platform::dataRoot();
    platform::setDataRoot(data.path());
    platform::clearDirectoryCache();

    EXPECT_FALSE(gTextTable.load());
    EXPECT_EQ(gTextTable.loaded, 0);
    EXPECT_EQ(gTextTable.language, LANGUAGE_OTHER);
    EXPECT_STREQ(gTextTable.getString(6, 0), "");

    ASSERT_TRUE(data.write("NB.TEX", buildTextTable({{6, {"american"}}, {9, {"Hello"}}})));
    platform::clearDirectoryCache();
    EXPECT_TRUE(gTextTable.load());
    EXPECT_EQ(gTextTable.loaded, 1);
    EXPECT_EQ(gTextTable.language, LANGUAGE_AMERICAN);
    EXPECT_STREQ(gTextTable.getString(9, 0), "Hello");

    platform::setDataRoot(savedRoot);
    platform::clearDirectoryCache();
}

}  // namespace

// The log the text checker reads: each ask with what it found, the kit's
// "Text S.N" stand-ins told apart from texts that merely start alike.
TEST(TextTableAskLog, LogsEachAskAsFoundPlaceholderOrMissing) {
    support::resetGame();
    const std::vector<uint8_t> bytes =
        buildTextTable({{3, {"Text 3.0", "Text of the day", "Text 3.x", "Text 12.34", "Text 1.2 more"}}, {6, {"english"}}});
    ASSERT_TRUE(gTextTable.loadFromBytes(bytes.data(), bytes.size()));
    // Off, nothing is kept.
    gTextTable.getString(3, 0);
    std::vector<TextAsk> log;
    gTextTable.askLog = &log;
    const struct {
        int32_t section;
        int32_t n;
        TextAskOutcome outcome;
    } cases[] = {
        {3, 0, TextAskOutcome::Placeholder}, {3, 1, TextAskOutcome::Found},
        {3, 2, TextAskOutcome::Found},       {3, 3, TextAskOutcome::Placeholder},
        {3, 4, TextAskOutcome::Found},
        // Past the section's end, a section the file left empty, and
        // outside the sections.
        {3, 5, TextAskOutcome::Missing},     {100, 0, TextAskOutcome::Missing},
        {-1, 0, TextAskOutcome::Missing},
        {250, 0, TextAskOutcome::Missing},   {6, 0, TextAskOutcome::Found},
    };
    for (const auto& c : cases) gTextTable.getString(c.section, c.n);
    gTextTable.askLog = nullptr;
    gTextTable.getString(3, 0);
    ASSERT_EQ(log.size(), std::size(cases));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(std::to_string(cases[i].section) + "." + std::to_string(cases[i].n));
        EXPECT_EQ(log[i].section, cases[i].section);
        EXPECT_EQ(log[i].string, cases[i].n);
        EXPECT_EQ(log[i].outcome, cases[i].outcome);
    }
}
