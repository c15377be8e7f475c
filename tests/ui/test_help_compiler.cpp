/*
 * Feeds small help pages to the help compiler and compares the resulting stream of 16-bit units,
 * value by value, with the one expected. Text becomes one unit per character; an element with
 * arguments is framed by its code on both sides, so font 16 is 2, 16, 2, and a paragraph is the
 * single unit 6. The pages go through a bench that writes the help file and compiles one named
 * section into the global gHelpViewer, whose name and picture tables are then checked too. The
 * last test calls the tag reader directly, without a page around it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_test_support.h"
#include "support/help_file_writer.h"
#include "ui/help_file.h"
#include "ui/help_viewer.h"

namespace {

using helptest::join;
using helptest::text;
using Units = std::vector<uint16_t>;

// Frames a four-unit element: code, picture slot, alignment, code. The alignments are left 0,
// centre 1, right 2 and here 3.
constexpr uint16_t PIC = HELP_PICTURE;

class HelpCompilerTest : public ::testing::Test {
protected:
    // Compiles one page, "p.hlp", of the given mark-up.
    Units compileMarkup(const std::string& markup) {
        bench.writeHelp({{"p.hlp", markup}});
        return bench.compile("p.hlp");
    }
    // Gives the page number that link and include elements carry for a name.
    int32_t page(const char* name) { return gHelpViewer.findHelpFile(name); }

    helptest::Bench bench;
};

// One source text with its exact stream. All cases run in one loop, so the label is what tells a
// failing one apart.
struct MarkupCase {
    const char* what;
    std::string markup;
    Units expected;
};

TEST_F(HelpCompilerTest, MarkupCompilesToItsElements) {
    // The compiler reads just as many tokens as a tag word needs and takes the rest as text. In
    // "<font>17>x" the first > ends the tag word, 17 up to the next > is read as the number, and x
    // alone is left. An unknown word needs no arguments, so its own stay visible as "x>y". The
    // "\x01" literal is split because the hex escape would otherwise take in the c.
    const std::vector<MarkupCase> cases = {
        {"text only inside the body; line breaks give nothing", "before<body>Hello\r\nworld<\\body>after",
         text("Helloworld")},
        {"typographic quotes", "<body>It\u2019s \u201Cx\u201D", text("It`s \"x\"")},
        {"tag words in any case", "<BODY><Font 16>a<COLOUR=5>b", join({{2, 16, 2}, text("a"), {3, 5, 3}, text("b")})},
        {"fonts, colours and link colours", "<body><font 15>A<colour 11>B<linkcolour 0>C",
         join({{2, 15, 2}, text("A"), {3, 11, 3}, text("B"), {10, 0, 10}, text("C")})},
        {"fonts and colours that do not exist are dropped", "<body><font 99>A<font 4>B<colour 12>C<linkcolour -1>D",
         text("ABCD")},
        {"paragraphs, centring, link ends", "<body><centre>T<\\centre><newparagraph><\\link>",
         {7, 'T', 8, 6, 5}},
        {"a tab stays, other control units are dropped", "<body>a\tb\x01" "c", {'a', 9, 'b', 'c'}},
        {"an unknown tag word is dropped and the rest is text", "<body><wobble x>y", text("x>y")},
        {"a body tag before the body ends the page", "<font 15><body>text", {}},
        {"a tag cut off by the end of the file", "<body>abc<font", text("abc")},
        {"a tag with a missing argument swallows what follows", "<body><font>17>x", {2, 17, 2, 'x'}},
        {"extra arguments are read as text", "<body><font 16 extra>", join({{2, 16, 2}, text("extra>")})},
        {"a string in the full-screen mode keeps its element", "<body><string 3>", {12, 3, 12}},
        {"a string number outside the 20 slots is dropped", "<body><string 20><string -1>x", text("x")},
    };
    for (const MarkupCase& c : cases) {
        EXPECT_EQ(compileMarkup(c.markup), c.expected) << c.what;
    }
}

TEST_F(HelpCompilerTest, SectionsAreFoundByNameWithoutRegardToCase) {
    // The wanted section stands second, so the search has to get past another page first.
    bench.writeHelp({{"other.hlp", "<body>other"}, {"Help_Main.HLP", "<body>main"}});
    EXPECT_EQ(bench.compile("help_main.hlp"), text("main"));
    EXPECT_EQ(gHelpViewer.sectionFound, 1);
    // An empty stream alone does not tell a missing section from an empty page; sectionFound does.
    EXPECT_EQ(bench.compile("missing.hlp"), Units{});
    EXPECT_EQ(gHelpViewer.sectionFound, 0);

    // A section word in capitals, and the rest of its line skipped.
    bench.writeRawHelp("<SECTION p.hlp> ignored <body>not body\r\n<body>kept<\\section><section q.hlp>");
    // The body tag on the section's own line must not open the page, and the section end keeps
    // q.hlp out.
    EXPECT_EQ(bench.compile("P.HLP"), text("kept"));
}

TEST_F(HelpCompilerTest, AMissingHelpFileGivesAnEmptyPage) {
    EXPECT_EQ(bench.compile("help_main.hlp"), Units{});
    EXPECT_EQ(gHelpViewer.unitCount, 0);
}

TEST_F(HelpCompilerTest, PicturesAreDeclaredInTheHeaderAndNumberedPerFile) {
    bench.addPictureFile("a.tgx");
    bench.addPictureFile("st99_dog_cage.tgx");
    // Each declaration uses up a number, even one that yields no picture: 0 is a.tgx, 1 is
    // missing, 2 is refused although its file exists, and 3 names a.tgx again and shares slot 0.
    const std::string header =
        "<header><loadpic a.tgx><loadpic missing.tgx><loadpic ST99_DOG_CAGE.TGX><loadpic \"a.tgx\"><\\header><body>";
    struct PicCase {
        const char* tag;
        Units expected;
    };
    const PicCase cases[] = {
        {"<pic 0 left>", {PIC, 0, 0, PIC}},
        {"<pic 0,left>", {PIC, 0, 0, PIC}},
        {"<pic=0=left>", {PIC, 0, 0, PIC}},
        {"<pic 0, LEFT>", {PIC, 0, 0, PIC}},
        {"<pic 0 centre>", {PIC, 0, 1, PIC}},
        {"<pic 0 right>", {PIC, 0, 2, PIC}},
        {"<pic 3 here>", {PIC, 0, 3, PIC}},
        // An alignment that is none of the four still gives the whole element.
        {"<pic 0 sideways>", {PIC, 0, 0, PIC}},
        // Missing or refused files, and numbers outside the file's list.
        {"<pic 1 left>", {}},
        {"<pic 2 left>", {}},
        {"<pic 4 left>", {}},
        {"<pic -1 left>", {}},
    };
    for (const PicCase& c : cases) {
        // The text behind the tag shows that a dropped picture still takes its alignment and
        // closing > with it.
        Units got = compileMarkup(header + c.tag + "after");
        EXPECT_EQ(got, join({c.expected, text("after")})) << c.tag;
        EXPECT_EQ(gHelpViewer.pictures.count, 1) << c.tag;
        EXPECT_STREQ(gHelpViewer.pictures.at(0), "a.tgx");
    }
    // The end of the file in the number drops the picture; in the
    // alignment, the element is still whole.
    bench.writeRawHelp("<section p.hlp>\r\n" + header + "x<pic 0 ");
    // The blank after 0 does not complete the number: with nothing behind it the read counts as
    // cut off. In the next case the alignment has begun, and the unfinished word falls back to 0.
    EXPECT_EQ(bench.compile("p.hlp"), (Units{'x'}));
    bench.writeRawHelp("<section p.hlp>\r\n" + header + "x<pic 0 le");
    EXPECT_EQ(bench.compile("p.hlp"), (Units{'x', PIC, 0, 0, PIC}));
    // A picture declared outside the header ends the page.
    EXPECT_EQ(compileMarkup("<body>x<loadpic a.tgx>y"), (Units{'x'}));
}

TEST_F(HelpCompilerTest, LinksAndSoundsRegisterTheirNames) {
    Units got = compileMarkup("<body><link \"my page.hlp\">go<\\link><sound click.wav><sound CLICK.WAV>");
    int32_t target = page("my page.hlp");
    // Compiling the link is what registers the name; no section called that exists here. Stop on a
    // bad number, since the cast below would turn a negative one into a large unit.
    ASSERT_GT(target, 0);
    // Both spellings of the sound give slot 0, because names are compared without regard to case,
    // and the first spelling is the one kept.
    EXPECT_EQ(got, join({{4, static_cast<uint16_t>(target), 4}, text("go"), {5, 11, 0, 11, 11, 0, 11}}));
    EXPECT_STREQ(gHelpViewer.sounds.at(0), "click.wav");

    // A sixth sound does not fit the page's table and is dropped.
    got = compileMarkup("<body><sound a><sound b><sound c><sound d><sound e><sound f>x");
    EXPECT_EQ(gHelpViewer.sounds.count, HELP_SOUNDS);
    // Five elements of three units and the x make 16, so the sixth sound leaves no units behind.
    EXPECT_EQ(got.size(), 5u * 3u + 1u);
    EXPECT_EQ(got.back(), 'x');
}

TEST_F(HelpCompilerTest, IncludedPagesStandInPlaceFollowedByTheirEnd) {
    bench.addPictureFile("a.tgx");
    bench.addPictureFile("b.tgx");
    // Picture numbers count within each file, while the slots are shared by the whole page. After
    // the inner page's end unit 15, number 0 means the outer file's a.tgx again.
    bench.writeHelp({
        {"outer.hlp", "<header><loadpic a.tgx><\\header><body>A<include inner.hlp><pic 0 left>Z"},
        {"inner.hlp", "<header><loadpic b.tgx><\\header>not body<body>B<pic 0 right>"},
    });
    // The inner page's picture 0 is its own first picture, slot 1.
    EXPECT_EQ(bench.compile("outer.hlp"), (Units{'A', 'B', PIC, 1, 2, PIC, 15, PIC, 0, 0, PIC, 'Z'}));

    // While editing, the include stays an element.
    gHelpViewer.editSwitch = 1;
    int32_t inner = page("inner.hlp");
    // The element holds the target's page number between two 14 units, and none of the inner
    // page's content or pictures comes in.
    EXPECT_EQ(bench.compile("outer.hlp"), (Units{'A', 14, static_cast<uint16_t>(inner), 14, PIC, 0, 0, PIC, 'Z'}));
}

TEST_F(HelpCompilerTest, IncludeCyclesAndDepthStayBounded) {
    // Unit 15 tells which includes were entered. A page that is already open, or one beyond the
    // depth limit, leaves no unit at all.
    bench.writeHelp({
        {"self.hlp", "<body>S<include self.hlp>s"},
        {"a.hlp", "<body>A<include b.hlp>a"},
        {"b.hlp", "<body>B<include a.hlp>b"},
        {"c1.hlp", "<body>1<include c2.hlp>"},
        {"c2.hlp", "<body>2<include c3.hlp>"},
        {"c3.hlp", "<body>3<include c4.hlp>"},
        {"c4.hlp", "<body>4<include c5.hlp>"},
        {"c5.hlp", "<body>5"},
        {"gone.hlp", "<body>G<include nowhere.hlp>g"},
    });
    EXPECT_EQ(bench.compile("self.hlp"), text("Ss"));
    // b.hlp is entered once and ends with 15; its include of a.hlp, still open, adds nothing.
    EXPECT_EQ(bench.compile("a.hlp"), (Units{'A', 'B', 'b', 15, 'a'}));
    // The page and three nested includes; the fifth page is not opened.
    EXPECT_EQ(bench.compile("c1.hlp"), (Units{'1', '2', '3', '4', 15, 15, 15}));
    // A missing section includes nothing but its end.
    EXPECT_EQ(bench.compile("gone.hlp"), (Units{'G', 15, 'g'}));
}

TEST_F(HelpCompilerTest, TheStreamNeverRunsPastItsUnitsAndKeepsWholeElements) {
    std::string longText(25000, 'x');
    Units got = compileMarkup("<body>" + longText);
    EXPECT_EQ(gHelpViewer.unitCount, HELP_STREAM_MAX_USED);
    // The last unit of the array stays zero even when the page is cut for length.
    EXPECT_EQ(gHelpViewer.stream[HELP_STREAM_UNITS - 1], 0);

    // An element that does not fit whole ends the page before it.
    std::string almost(HELP_STREAM_MAX_USED - 2, 'y');
    // Two units are free and the font needs three. The zz would fit, but compiling stops at the
    // element and does not go on with what follows.
    got = compileMarkup("<body>" + almost + "<font 16>zz");
    EXPECT_EQ(gHelpViewer.unitCount, HELP_STREAM_MAX_USED - 2);
    EXPECT_EQ(got.back(), 'y');

    // Includes count into the same stream.
    bench.writeHelp({{"big.hlp", "<body>" + std::string(15000, 'b')},
                     {"two.hlp", "<body><include big.hlp><include \"big2.hlp\">"},
                     {"big2.hlp", "<body>" + std::string(15000, 'c')}});
    got = bench.compile("two.hlp");
    EXPECT_EQ(gHelpViewer.unitCount, HELP_STREAM_MAX_USED);
    // The first page fills units 0 to 14999, so its end unit lands at 15000 and the second page is
    // cut at the limit.
    EXPECT_EQ(got[15000], 15);
}

TEST_F(HelpCompilerTest, LongTokensAndNamesStayWithinTheirTables) {
    // A token longer than 255 characters is cut; a name longer than 79 is refused.
    std::string longName(300, 'n');
    // Refusing the name drops only the opening element; the end tag still gives its 5.
    EXPECT_EQ(compileMarkup("<body><link " + longName + ">x<\\link>"), (Units{'x', 5}));
    std::string name79(79, 'm');
    Units got = compileMarkup("<body><link " + name79 + ">x");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(page(name79.c_str()), got[1]);

    // A name with a control character is no name.
    EXPECT_EQ(compileMarkup("<body><link \"a\x01" "b\">x<\\link><sound \"s\x02\">"), (Units{'x', 5}));
    // A refused name must not use up a slot.
    EXPECT_EQ(gHelpViewer.sounds.count, 0);

    // The 500-name table: links past it link nowhere.
    for (int32_t i = gHelpViewer.pageNames.count; i < HELP_PAGE_NAMES; ++i) {
        // Names registered earlier in this test already hold slots, so filling starts at the
        // current count. The index keeps the fillers distinct.
        ASSERT_GE(gHelpViewer.registerHelpFile(("filler" + std::to_string(i)).c_str()), 0);
    }
    EXPECT_EQ(gHelpViewer.registerHelpFile("one-too-many.hlp"), -1);
    EXPECT_EQ(compileMarkup("<body><link one-too-many.hlp>x<\\link>"), (Units{'x', 5}));
}

TEST_F(HelpCompilerTest, SubstitutionsAreCopiedInThePanelModes) {
    // Zero ends the text. The line feed becomes the paragraph unit 6, and the 1 has to go because
    // in the stream it would open a picture. Static storage keeps the array alive after the test
    // body, as gHelpViewer is global.
    static const uint16_t SUBSTITUTION[] = {'a', 0x0A, 0x01, 'b', 0};
    gHelpViewer.substitutions[2] = SUBSTITUTION;
    gHelpViewer.mode = HELP_MODE_PANEL;
    // Slot 3 is not set here and adds nothing after the bar. The full-screen mode would keep 12,
    // 3, 12 instead.
    EXPECT_EQ(compileMarkup("<body><string 2>|<string 3>"), (Units{'a', 6, 'b', '|'}));
}

TEST(HelpTagReaderTest, TokensFollowTheQuoteAndSeparatorRules) {
    struct TokenCase {
        const char* what;
        std::string input;  // what follows the "<"
        std::vector<std::string> tokens;
    };
    const TokenCase cases[] = {
        {"separators end tokens and run together", "pic 0, = left>", {"pic", "0", "left"}},
        {"quotes keep blanks and the end of the tag", "link \"a b>c\">", {"link", "a b>c"}},
        {"line breaks are dropped everywhere", "fo\r\nnt 1\n6>", {"font", "16"}},
        {"a tag ended after a separator", "body >x>", {"body", "x"}},
        {"the end of the file inside a token", "pic 0", {"pic"}},
    };
    for (const TokenCase& c : cases) {
        std::vector<uint8_t> file = support::utf16File(c.input);
        HelpFileCursor cursor(file);
        HelpToken token;
        std::vector<std::string> got;
        // Each call gives one token and does not say whether the tag ended with it, so the loop
        // runs on to the end of the input. A token cut off there is not returned, which is why
        // "pic 0" yields pic alone.
        while (readHelpTag(cursor, &token)) {
            std::string s;
            for (int32_t i = 0; i < token.length; ++i) s += static_cast<char>(token.units[i]);
            got.push_back(s);
        }
        EXPECT_EQ(got, c.tokens) << c.what;
    }
    // A token longer than the buffer is cut to 255 units.
    std::vector<uint8_t> file = support::utf16File(std::string(400, 'q') + ">");
    HelpFileCursor cursor(file);
    HelpToken token;
    ASSERT_TRUE(readHelpTag(cursor, &token));
    EXPECT_EQ(token.length, HELP_TOKEN_UNITS - 1);
}

}  // namespace
