/*
 * Drives the help page editor as its user would, with key codes and control numbers, and checks
 * the stream and caret that result. Editing changes the compiled units directly, so elements have
 * to be inserted, stepped over and erased whole. Buttons that need a file ask whichever chooser is
 * installed: a scripted one in most tests, the game's own window in one. Saving turns the stream
 * back into mark-up, and the last tests check that this text is well formed and compiles to the
 * same units.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display.h"
#include "help_test_support.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "ui/dialog_defs.h"
#include "ui/file_choice_dialog.h"
#include "ui/text_entry.h"
#include "support/help_file_writer.h"
#include "ui/help_viewer.h"

namespace {

using helptest::join;
using helptest::streamOf;
using helptest::text;
using Units = std::vector<uint16_t>;

// Answers every file choice with one name, and remembers the requests.
struct ScriptedChooser {
    // Empty stands for a user who closes the dialog without choosing.
    std::string answer;
    std::vector<std::string> titles;
    std::vector<std::string> proposals;

    // Static because the chooser is installed as a plain function with a context pointer, which
    // carries the object.
    static bool choose(void* context, const platform::FileChoiceRequest& request, std::string* chosen) {
        auto* self = static_cast<ScriptedChooser*>(context);
        // Recorded before the answer is looked at, so that a declined request is remembered as
        // well.
        self->titles.emplace_back(request.title);
        self->proposals.emplace_back(request.initialName);
        if (self->answer.empty()) return false;
        *chosen = self->answer;
        return true;
    }
    void install() { platform::installFileChooser(platform::FileChooser{this, choose}); }
};

class HelpEditorTest : public ::testing::Test {
protected:
    // The edit switch has to be on before the page is loaded, because compiling for the editor
    // keeps includes as elements instead of expanding them.
    void SetUp() override {
        bench.addPictureFile("one.tgx");
        bench.addPictureFile("two.tgx");
        bench.writeHelp({{"page.hlp", "<body>ab"}, {"other.hlp", "<body>other"}});
        gHelpViewer.editSwitch = 1;
        load("page.hlp");
        chooser.install();
    }
    // The installed chooser points into this fixture, so it is replaced before the fixture is
    // destroyed.
    void TearDown() override { platform::installFileChooser(platform::headlessFileChooser()); }

    // The editor works on the full-screen help screen.
    void load(const std::string& name) { bench.load(name, 400, 300, HELP_MODE_FULL_SCREEN); }
    void keys(std::initializer_list<int32_t> codes) {
        for (int32_t code : codes) gHelpViewer.handleKey(code);
    }
    void typeText(const std::string& s) {
        // The cast keeps characters above 127 from turning into negative key codes.
        for (char c : s) gHelpViewer.handleKey(static_cast<uint8_t>(c));
    }
    void press(int32_t id) { handleHelpControl(id); }
    static uint16_t id(const char* name) { return static_cast<uint16_t>(gHelpViewer.findHelpFile(name)); }

    helptest::Bench bench;
    ScriptedChooser chooser;
};

TEST_F(HelpEditorTest, TypedTextAndInsertedElementsGoInAtTheCaret) {
    HelpViewer& v = gHelpViewer;
    keys({EDIT_END});
    press(8);  // Font: the caret stays in front, the element row shows it
    EXPECT_EQ(v.codeUnderCaret, HELP_FONT);
    // Typing first moves the caret behind the element just inserted: from 2 over three units to 5,
    // and the c takes it to 6.
    typeText("c");
    EXPECT_EQ(streamOf(v), (Units{'a', 'b', 2, 17, 2, 'c'}));
    EXPECT_EQ(v.caret, 6);

    keys({EDIT_HOME});
    press(11);  // Colour, white
    press(34);  // NEXT
    press(12);  // LinkClr settles the colour first
    press(33);  // PREV
    press(14);  // String
    press(33);  // PREV wraps to 19
    keys({EDIT_RETURN});
    // Three elements of three units and one paragraph unit put the caret at 10. In 10, 10, 10 the
    // middle unit is the colour number between its two codes.
    EXPECT_EQ(streamOf(v), (Units{3, 2, 3, 10, 10, 10, 12, 19, 12, 6, 'a', 'b', 2, 17, 2, 'c'}));
    EXPECT_EQ(v.caret, 10);

    // These three elements are single units without arguments, and each goes in behind the one
    // before.
    press(9);
    press(10);
    press(7);
    EXPECT_EQ(streamOf(v), (Units{3, 2, 3, 10, 10, 10, 12, 19, 12, 6, 7, 8, 5, 'a', 'b', 2, 17, 2, 'c'}));
    // Text only: control characters and "<" do not go in.
    typeText("\x01<");
    // The count is 16 + 3 from the steps above, so neither character got in.
    EXPECT_EQ(v.unitCount, 19);
}

TEST_F(HelpEditorTest, FontAndColourStepsFollowTheirLists) {
    HelpViewer& v = gHelpViewer;
    EXPECT_EQ(v.nextFont(17), 16);
    EXPECT_EQ(v.nextFont(v.nextFont(17)), 15);
    // The two directions do not mirror each other here: NEXT leads from 15 to 19, but PREV leads
    // from 19 to 17.
    EXPECT_EQ(v.nextFont(15), 19);
    EXPECT_EQ(v.previousFont(19), 17);
    EXPECT_EQ(v.previousFont(15), 16);
    EXPECT_STREQ(v.fontName(18), "Dunmerrick 16 aa");
    // Colours run from 0 to 11 and wrap at both ends.
    EXPECT_EQ(HelpViewer::nextColour(11), 0);
    EXPECT_EQ(HelpViewer::previousColour(0), 11);

    // A freshly loaded page has its caret at the start, so the font number is unit 1 of the
    // stream.
    press(8);
    press(34);
    press(34);
    EXPECT_EQ(v.stream[1], 15);
    press(34);
    EXPECT_EQ(v.stream[1], 19);
    press(33);
    EXPECT_EQ(v.stream[1], 17);
    // The row's buttons do nothing where the element has none.
    press(35);
    EXPECT_EQ(v.stream[1], 17);
}

TEST_F(HelpEditorTest, CaretAndErasingStepOverWholeElements) {
    HelpViewer& v = gHelpViewer;
    // The chooser may answer with a folder in front; only the file name is kept in the picture
    // table.
    chooser.answer = "gfx/one.tgx";
    keys({EDIT_END});
    press(5);  // Pic, aligned left
    chooser.answer = "other.hlp";
    press(6);  // Link
    typeText("x");
    EXPECT_EQ(streamOf(v), (Units{'a', 'b', 1, 0, 0, 1, 4, id("other.hlp"), 4, 'x'}));
    EXPECT_STREQ(v.pictures.at(0), "one.tgx");
    EXPECT_EQ(chooser.titles, (std::vector<std::string>{"Select TGX file to import", "Select help file to link to"}));

    // From 10 the caret steps back over x to 9, over the link's three units to 6 and over the
    // picture's four to 2.
    keys({EDIT_LEFT});
    EXPECT_EQ(v.caret, 9);
    keys({EDIT_LEFT});
    EXPECT_EQ(v.caret, 6);
    keys({EDIT_LEFT});
    EXPECT_EQ(v.caret, 2);
    EXPECT_EQ(v.codeUnderCaret, HELP_PICTURE);
    // The element row sets the picture's alignment.
    press(35);
    // The picture starts at unit 2, so its slot is unit 3 and its alignment unit 4.
    EXPECT_EQ(v.stream[4], HELP_ALIGN_RIGHT);
    keys({EDIT_RIGHT});
    EXPECT_EQ(v.caret, 6);
    // Erasing to the left right after the picture removes all four units.
    keys({EDIT_BACK});
    EXPECT_EQ(streamOf(v), (Units{'a', 'b', 4, id("other.hlp"), 4, 'x'}));
    EXPECT_EQ(v.caret, 2);
    // Deleting at the caret takes the whole link, just as erasing to the left took the whole
    // picture.
    keys({EDIT_DELETE});
    EXPECT_EQ(streamOf(v), (Units{'a', 'b', 'x'}));
    // Erasing before the start, deleting at the end and moving right from the end must all do
    // nothing.
    keys({EDIT_HOME, EDIT_BACK, EDIT_END, EDIT_DELETE, EDIT_RIGHT});
    EXPECT_EQ(streamOf(v), (Units{'a', 'b', 'x'}));
    EXPECT_EQ(v.caret, 3);
}

TEST_F(HelpEditorTest, ADialogClosedWithoutAChoiceChangesNothing) {
    HelpViewer& v = gHelpViewer;
    Units before = streamOf(v);
    // Each of these controls asks for a file, and the chooser's empty answer declines them all.
    for (int32_t button : {3, 4, 5, 6, 13, 15, 32}) press(button);
    EXPECT_EQ(streamOf(v), before);
    EXPECT_EQ(v.currentPage, id("page.hlp"));
    // Giving up Save must not even create the help folder.
    EXPECT_FALSE(bench.userFileExists("help"));
}

TEST_F(HelpEditorTest, InsertionsStopAtTheEndOfTheStream) {
    HelpViewer& v = gHelpViewer;
    // The stream is filled by hand up to two units below its limit.
    v.unitCount = HELP_STREAM_MAX_USED - 2;
    for (int32_t i = 0; i < v.unitCount; ++i) v.stream[i] = 'q';
    v.caret = v.unitCount;
    press(8);  // three units do not fit
    EXPECT_EQ(v.unitCount, HELP_STREAM_MAX_USED - 2);
    typeText("rst");
    EXPECT_EQ(v.unitCount, HELP_STREAM_MAX_USED);
    // The r and s take the last two places and the t is dropped.
    EXPECT_EQ(v.stream[HELP_STREAM_MAX_USED - 1], 's');
    EXPECT_EQ(v.stream[HELP_STREAM_UNITS - 1], 0);
}

TEST_F(HelpEditorTest, UpAndDownMoveTheCaretBetweenLines) {
    HelpViewer& v = gHelpViewer;
    bench.writeHelp({{"lines.hlp", "<body>abcdef<newparagraph>gh<newparagraph>ijklmn"}});
    load("lines.hlp");
    // The three lines start at units 0, 7 and 10, with paragraph units at 6 and 9.
    v.caret = 4;  // before "e"
    keys({EDIT_DOWN});
    // The key only asks for the move; drawing lays out the lines and sets the caret.
    v.drawWindow();
    // The line below is shorter: its last position.
    EXPECT_EQ(v.caret, 9);
    keys({EDIT_DOWN});
    v.drawWindow();
    // The column is taken from where the caret now stands, two characters in, and not from the
    // four it began with: 10 + 2 is 12. The way up likewise ends at 2.
    EXPECT_EQ(v.caret, 12);
    keys({EDIT_UP});
    v.drawWindow();
    keys({EDIT_UP});
    v.drawWindow();
    EXPECT_EQ(v.caret, 2);
    EXPECT_EQ(v.caretLineMove, 0);
}

TEST_F(HelpEditorTest, TheScrollFollowsTheCaret) {
    HelpViewer& v = gHelpViewer;
    std::string body;
    for (int i = 0; i < 60; ++i) body += "line<newparagraph>";
    bench.writeHelp({{"long.hlp", "<body>" + body}});
    load("long.hlp");
    keys({EDIT_END});
    EXPECT_GT(v.scroll, 0);
    // The first line is at row 4 and each of the 60 paragraphs steps down 16 + 4 rows, so the last
    // line starts at 1204. Its 16 rows and 5 more have to fit above the lower edge of the page
    // area.
    EXPECT_EQ(v.scroll, 4 + 60 * 20 + 16 - v.pageArea.h + 5);
    keys({EDIT_HOME});
    // The scroll goes to the top of the first line, row 4, and not to 0.
    EXPECT_EQ(v.scroll, 4);
}

TEST_F(HelpEditorTest, TheButtonsOfThePageItself) {
    HelpViewer& v = gHelpViewer;
    v.frame = HelpRect{80, 60, 640, 480};
    // The button switches between two sizes; the second is 40 narrower and 45 lower than the frame
    // set above.
    press(20);
    EXPECT_EQ(v.pageArea.w, 360);
    EXPECT_EQ(v.pageArea.h, 301);
    press(20);
    EXPECT_EQ(v.pageArea.w, 600);
    EXPECT_EQ(v.pageArea.h, 435);
    press(1);
    EXPECT_EQ(v.symbolView, 1);

    chooser.answer = "help/other.hlp";
    press(3);
    EXPECT_EQ(v.currentPage, id("other.hlp"));
    EXPECT_EQ(streamOf(v), text("other"));

    press(2);
    EXPECT_EQ(v.unitCount, 0);
    EXPECT_EQ(v.pictures.count, 0);
    // Save on an empty page does nothing.
    press(4);
    // The one request is from Load, so Save did not open a chooser for the empty page.
    EXPECT_TRUE(chooser.titles.size() == 1);
}

// The editor's file buttons through the game's own chooser, driven by
// window events as a player would: Load opens the page chosen, Pic inserts
// the picture chosen, Save writes the page under the name typed.
TEST_F(HelpEditorTest, TheFileButtonsChooseInTheGamesOwnWindow) {
    platform::FakeClock clock;
    // Every reading moves the time on by a millisecond, so waiting on this clock comes to an end.
    clock.msStepPerRead = 1;
    platform::ScopedClock scopedClock(clock.source());
    platform::ScriptedEventSource events;
    platform::installEventSource(events.source());
    platform::RecordingDisplayBackend display;
    gDisplay.installBackend(display.backend());
    ASSERT_TRUE(gDisplay.start(1, 1));
    buildDialogDefinitions();
    // Takes the place of the scripted chooser that SetUp installed.
    platform::installFileChooser(inGameFileChooser());
    bench.writeDataFile("help/other.hlp", {'x'});
    // Events are queued before the button is pressed, because the press returns only after the
    // chooser has closed.
    auto key = [&](uint16_t virtualKey) {
        platform::Event e;
        e.kind = platform::EventKind::KeyDown;
        e.virtualKey = virtualKey;
        events.add(e, 2);
    };
    HelpViewer& v = gHelpViewer;

    // help\ holds nembrel_help.hlp and other.hlp: the second is taken.
    key(platform::VK_DOWN);
    key(platform::VK_RETURN);
    press(3);
    EXPECT_EQ(v.currentPage, id("other.hlp"));
    // The file itself holds just an x: the choice supplies the name, and the page comes from the
    // help file's section.
    EXPECT_EQ(streamOf(v), text("other"));

    keys({EDIT_END});
    key(platform::VK_END);  // two.tgx
    key(platform::VK_RETURN);
    press(5);
    EXPECT_STREQ(v.pictures.at(0), "two.tgx");
    EXPECT_EQ(streamOf(v), join({text("other"), Units{1, 0, 0, 1}}));

    // Escape gives the choice up: nothing is inserted.
    key(platform::VK_ESCAPE);
    press(13);
    // Five letters and the picture's four units.
    EXPECT_EQ(v.unitCount, 9);

    // Clears the proposed name, "other.hlp", which has nine characters. The new name is typed
    // without an ending, and Save adds .hlp.
    for (int i = 0; i < 9; ++i) key(platform::VK_BACK);
    for (char c : std::string("kept")) {
        platform::Event e;
        e.kind = platform::EventKind::Char;
        e.character = static_cast<uint8_t>(c);
        events.add(e, 0);
    }
    key(platform::VK_RETURN);
    press(4);
    EXPECT_EQ(v.currentPage, id("kept.hlp"));
    EXPECT_TRUE(bench.userFileExists("help/kept.hlp"));
    EXPECT_TRUE(events.finished());

    // The event source and display backend are locals of this test, so both globals must let go of
    // them before it returns. The display is shut down while its backend is still installed.
    platform::installEventSource(platform::emptyEventSource());
    gDisplay.shutdown();
    gDisplay.installBackend(platform::nullDisplayBackend());
}

TEST_F(HelpEditorTest, AWrittenPageCompilesBackToTheSameStream) {
    bench.writeHelp({
        {"full.hlp",
         "<header><loadpic one.tgx><loadpic two.tgx><\\header><body>"
         "<centre><font 15>Title<\\centre><newparagraph><font 17><pic 1 right>Some\ttext <colour 5>in "
         "colour<colour 1>, <link \"a page.hlp\">a link<\\link><linkcolour 8>.<newparagraph><pic 0 here>"
         "<sound click.wav><string 4><include other.hlp>end"},
    });
    HelpViewer& v = gHelpViewer;
    load("full.hlp");
    // Edit it: a word and a font before the end.
    v.caret = v.unitCount - 3;
    // The insertion goes in front of "end". The font starts at 17 and NEXT makes it 16.
    typeText("the ");
    press(8);
    press(34);
    Units edited = streamOf(v);
    ASSERT_GT(edited.size(), 40u);

    chooser.answer = "saved.hlp";
    press(4);
    EXPECT_EQ(chooser.titles.back(), "Select help file to save");
    // Save proposes the current page's name, and afterwards the page goes by the name chosen.
    EXPECT_EQ(chooser.proposals.back(), "full.hlp");
    EXPECT_EQ(v.currentPage, id("saved.hlp"));
    std::vector<uint8_t> written = bench.readUserFile("help/saved.hlp");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, v.writePageMarkup());

    // The mark-up: pictures declared in slot order, the elements as tags.
    std::vector<uint8_t> expectedStart = support::utf16File(
        "<HEADER>\n<LOADPIC=\"one.tgx\">\n<LOADPIC=\"two.tgx\">\n<\\HEADER>\n<BODY>\n"
        "<CENTRE><FONT 15>Title<\\CENTRE>\n<NEWPARAGRAPH>\n<FONT 17><PIC 1,RIGHT>Some\ttext <COLOUR=5>in "
        "colour<COLOUR=1>, <LINK \"a page.hlp\">a link<\\LINK><LINKCOLOUR=8>.\n<NEWPARAGRAPH>\n<PIC 0,HERE>"
        "<SOUND \"click.wav\"><STRING 4><INCLUDE \"other.hlp\">the <FONT 16>end\n<\\BODY>\n");
    // Despite its name, the expected text is the whole page. The line breaks that the writer adds
    // around paragraphs are harmless because the compiler drops them.
    EXPECT_EQ(written, expectedStart);

    // Into the help file under a section, and compiled again.
    bench.writeDataFile("help/nembrel_help.hlp", support::helpFileFromWrittenPage("again.hlp", written));
    // A saved page has no section tag, so it is wrapped in one first. The edit switch is still on,
    // so the include comes back as an element.
    EXPECT_EQ(bench.compile("again.hlp"), edited);
}

TEST_F(HelpEditorTest, TheWriterKeepsTheMarkupWhole) {
    HelpViewer& v = gHelpViewer;
    v.registerPicture("one.tgx");
    // An alignment outside the four and control units that no tag writes.
    const Units units = {1, 0, 7, 1, 'a', 13, 16, 'b', 15, 9, 'c'};
    // Copied in directly, as the compiler would not produce an alignment of 7 or these stray
    // control units.
    std::copy(units.begin(), units.end(), v.stream);
    v.unitCount = static_cast<int32_t>(units.size());
    std::vector<uint8_t> written = v.writePageMarkup();
    EXPECT_EQ(written, support::utf16File("<HEADER>\n<LOADPIC=\"one.tgx\">\n<\\HEADER>\n<BODY>\n<PIC 0,LEFT>ab\tc\n<\\BODY>\n"));
    // Starts after the two bytes in front of the text and joins each pair with the low byte first.
    // Tabs and the writer's own line feeds are the only control units allowed.
    for (size_t i = 2; i + 1 < written.size(); i += 2) {
        uint16_t unit = static_cast<uint16_t>(written[i] | written[i + 1] << 8);
        EXPECT_TRUE(unit >= 32 || unit == 9 || unit == 10) << unit;
    }
}

}  // namespace
