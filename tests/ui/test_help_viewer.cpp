/*
 * Drives the global help viewer directly, without the startup or the window procedure, over four
 * small pages written for each test. A test opens a page, draws it to learn where its characters
 * stand, and passes control numbers to handleHelpControl: -3 clicks the page, -4 goes back, -5
 * closes, -1 and -2 scroll up and down. Pages in the popup and main windows open at once.
 * Full-screen help and the editor only request a game state, so enterRequestedState must run
 * before their effect can be checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "ui/text_entry.h"
#include "help_test_support.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/layout_manager.h"
#include "ui/state_layouts.h"

namespace {

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        buildDefinitions();
        gLayoutManager.init(stateLayoutTable(), 0, "nembrel.uc");
        // Each page links on to the next by the letter of its name.
        bench.writeHelp({
            {"a.hlp", "<body>page A <link b.hlp>B<\\link>"},
            {"b.hlp", "<body>page B <link c.hlp>C<\\link> <link a.hlp>A<\\link>"},
            {"c.hlp", "<body>page C <link a.hlp>A<\\link>"},
            {"long.hlp", "<body>" + longText()},
        });
    }
    // A hundred one-word paragraphs, enough to make the page much taller than the framed page
    // area.
    static std::string longText() {
        std::string text;
        for (int i = 0; i < 100; ++i) text += "line<newparagraph>";
        return text;
    }
    // The tests call this again and again for the same name and compare the results, so
    // registering a name twice must return the same number.
    int32_t page(const char* name) { return gHelpViewer.registerHelpFile(name); }
    // Clicks the first drawn character c of the page, as the page area's
    // control does with the mouse over it.
    void click(uint16_t c) {
        bench.drawn.clear();
        gHelpViewer.drawWindow();
        for (const helptest::DrawnChar& d : bench.drawn) {
            // The first match in drawing order is taken. On b.hlp a 'B' would hit the plain
            // heading and not a link, so tests must pick a letter whose first appearance is the
            // place they mean.
            if (d.character != c) continue;
            // Drawn positions include the view origin and mouse positions do not, so it is
            // subtracted. The 2 pixels move the pointer inside the character.
            gMouseInput.x = d.x + 2 - gHelpViewer.viewOriginX;
            gMouseInput.y = d.y + 2 - gHelpViewer.viewOriginY;
            // Draws again so that the click follows a draw made with the mouse already in place.
            // This may add to bench.drawn, the container being looped over, so the loop must not
            // continue afterwards; the return below ends it.
            gHelpViewer.drawWindow();
            handleHelpControl(-3);
            return;
        }
        ADD_FAILURE() << "not on the page: " << static_cast<char>(c);
    }
    void enterRequestedState() {
        // The request has to be carried out first, so that runGameStates already works on the new
        // state.
        gGameMode.update();
        runGameStates();
    }

    helptest::Bench bench;
};

TEST_F(HelpViewerTest, LinksOpenInTheSameWindowAndBackWalksTheHistory) {
    HelpViewer& v = gHelpViewer;
    v.openCentredPanel(page("a.hlp"));
    ASSERT_EQ(gPopupDialogWindow.shownId, 15);
    EXPECT_EQ(v.windowOpen, 1);
    EXPECT_EQ(v.mode, HELP_MODE_PANEL);
    // The panel's frame is the dialog moved down 19 pixels.
    const DialogDef& shown = gPopupDialogWindow.shown;
    EXPECT_EQ(v.frame.y, shown.y + 19);
    EXPECT_EQ(v.pageArea.x, shown.x + 15);
    EXPECT_EQ(v.pageArea.y, shown.y + 19 + 13);
    // Dialog 15 is 430 by 379, and the totals taken off cover the margins of both sides, which
    // leaves a page of 370 by 318.
    EXPECT_EQ(v.pageArea.w, 430 - 60);
    EXPECT_EQ(v.pageArea.h, 379 - 61);

    click('B');
    EXPECT_EQ(v.currentPage, page("b.hlp"));
    EXPECT_EQ(gPopupDialogWindow.shownId, 15);
    click('C');
    EXPECT_EQ(v.currentPage, page("c.hlp"));
    // A click beside every link does nothing.
    click('p');
    EXPECT_EQ(v.currentPage, page("c.hlp"));

    handleHelpControl(-4);
    EXPECT_EQ(v.currentPage, page("b.hlp"));
    // Going back must load the page's content again, not just change the page number.
    EXPECT_NE(v.unitCount, 0);
    handleHelpControl(-4);
    EXPECT_EQ(v.currentPage, page("a.hlp"));
    // Back on the first page opened does nothing.
    handleHelpControl(-4);
    EXPECT_EQ(v.currentPage, page("a.hlp"));
    // An entry of -1 marks the end of the history, so -1 in the first place means it is empty.
    EXPECT_EQ(v.history[0], -1);

    // Close: the panel goes, the game state is not touched.
    int32_t state = gGameMode.state;
    handleHelpControl(-5);
    EXPECT_EQ(v.windowOpen, 0);
    EXPECT_EQ(gPopupDialogWindow.shownId, -1);
    EXPECT_EQ(gGameMode.state, state);
    // Some other request may be pending; only one for the help screen would be wrong here.
    EXPECT_FALSE(gGameMode.requestPending() && gGameMode.requestedState == HELP_SCREEN_STATE);
}

// After 35 openings p35 is current and the 30 entries run from p34, the newest at index 0, to p5
// at index 29; p1 to p4 have dropped off the end. No files exist for these names, so the history
// has to work for missing pages too.
TEST_F(HelpViewerTest, TheHistoryKeepsThirtyPages) {
    HelpViewer& v = gHelpViewer;
    for (int i = 1; i <= 35; ++i) {
        std::string name = "p";
        name += std::to_string(i);
        name += ".hlp";
        v.openFramedPage(page(name.c_str()));
    }
    EXPECT_EQ(v.history[0], page("p34.hlp"));
    EXPECT_EQ(v.history[HELP_HISTORY - 1], page("p5.hlp"));
    // Thirty steps back use up every entry and end on p5. The further one below finds an empty
    // history and must leave the page alone.
    for (int i = 0; i < HELP_HISTORY; ++i) v.goBack();
    EXPECT_EQ(v.currentPage, page("p5.hlp"));
    v.goBack();
    EXPECT_EQ(v.currentPage, page("p5.hlp"));
}

TEST_F(HelpViewerTest, EachOpenOperationUsesItsDialogAndMargins) {
    struct Case {
        // A pointer to the member function lets one loop body check all three ways of opening.
        void (HelpViewer::*open)(int32_t);
        DialogWindow* window;
        int32_t dialog;
        int32_t mode;
        int32_t wide;
        // left and top place the page inside the dialog, while rightTotal and bottomTotal are
        // taken off its full width and height and so include the left and top margins.
        HelpMargins margins;
    };
    const Case cases[] = {
        {&HelpViewer::openWidePanel, &gPopupDialogWindow, 28, HELP_MODE_PANEL, 1, {15, 60, 13, 65}},
        {&HelpViewer::openFramedPage, &gMainDialogWindow, 26, HELP_MODE_PAGE, 0, {10, 45, 10, 20}},
        {&HelpViewer::openRightHalfPage, &gMainDialogWindow, 30, HELP_MODE_PAGE, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HelpViewer& v = gHelpViewer;
        (v.*c.open)(page("a.hlp"));
        ASSERT_EQ(c.window->shownId, c.dialog);
        EXPECT_EQ(v.mode, c.mode);
        EXPECT_EQ(v.wide, c.wide);
        const DialogDef& shown = c.window->shown;
        EXPECT_EQ(v.pageArea.x, shown.x + c.margins.left) << c.dialog;
        EXPECT_EQ(v.pageArea.y, shown.y + c.margins.top) << c.dialog;
        EXPECT_EQ(v.pageArea.w, shown.w - c.margins.rightTotal) << c.dialog;
        EXPECT_EQ(v.pageArea.h, shown.h - c.margins.bottomTotal) << c.dialog;
        // A link opens in the same kind of window: the wide panel again,
        // the framed page from both main-window pages.
        click('B');
        EXPECT_EQ(v.currentPage, page("b.hlp"));
        EXPECT_EQ(c.window->shownId, c.dialog == 28 ? 28 : 26);
        // A page number of -1 closes the open window instead of showing a page.
        v.openPage(-1);
        EXPECT_EQ(v.windowOpen, 0);
        EXPECT_EQ(c.window->shownId, -1);
    }
}

TEST_F(HelpViewerTest, AnotherDialogOnThePopupWindowResetsTheViewer) {
    HelpViewer& v = gHelpViewer;
    // Static, so that the pointer put into the global viewer stays valid after the test body ends.
    static const uint16_t TEXT[] = {'x', 0};
    v.openCentredPanel(page("a.hlp"));
    click('B');
    v.substitutions[0] = TEXT;
    // Dialog 23 is opened behind the viewer's back. The click and the substitution above gave the
    // viewer something to forget, so a missing reset would show.
    gPopupDialogWindow.open(23);
    EXPECT_EQ(v.windowOpen, 0);
    EXPECT_EQ(v.history[0], -1);
    EXPECT_EQ(v.substitutions[0], nullptr);
}

TEST_F(HelpViewerTest, TheFullScreenHelpReturnsToTheStateItWasOpenedFrom) {
    HelpViewer& v = gHelpViewer;
    struct Case {
        int32_t state;
        int32_t subState;
    };
    for (const Case& c : {Case{14, 61}, Case{106, 3}}) {
        gGameMode.rememberedSubState14 = c.subState;
        gGameMode.requestState(c.state, 0);
        // Written after the request but before enterRequestedState, which puts both the state and
        // the sub-state into effect.
        gGameMode.requestedSubState = c.subState;
        enterRequestedState();
        ASSERT_EQ(gGameMode.state, c.state);

        v.openPage(page("a.hlp"));
        enterRequestedState();
        ASSERT_EQ(gGameMode.state, HELP_SCREEN_STATE);
        EXPECT_EQ(gGameMode.subState, 0);
        EXPECT_EQ(v.mode, HELP_MODE_FULL_SCREEN);
        EXPECT_EQ(v.justOpened, 0);
        EXPECT_EQ(gLayoutManager.current, stateLayout(HELP_SCREEN_STATE));
        EXPECT_EQ(v.pageArea.w, 600);
        EXPECT_EQ(v.pageArea.h, 435);

        // A link keeps the screen.
        click('B');
        // Lets any request made by the link take effect, so a link that left the screen would fail
        // the next check.
        enterRequestedState();
        EXPECT_EQ(gGameMode.state, HELP_SCREEN_STATE);
        EXPECT_EQ(v.currentPage, page("b.hlp"));
        EXPECT_EQ(v.history[0], page("a.hlp"));

        handleHelpControl(-5);
        enterRequestedState();
        EXPECT_EQ(gGameMode.state, c.state);
        EXPECT_EQ(gGameMode.subState, c.subState);
        EXPECT_EQ(v.windowOpen, 0);
        // Closing also forgets the visited pages, so the next help window cannot go back into this
        // one's.
        EXPECT_EQ(v.history[0], -1);
    }
}

TEST_F(HelpViewerTest, TheEditorOpensTheScreenInItsSubState) {
    HelpViewer& v = gHelpViewer;
    v.openEditor(page("a.hlp"));
    enterRequestedState();
    EXPECT_EQ(gGameMode.state, HELP_SCREEN_STATE);
    EXPECT_EQ(gGameMode.subState, 1);
    EXPECT_EQ(v.editSwitch, 1);
    // A link click while editing moves the caret instead.
    click('B');
    EXPECT_EQ(v.currentPage, page("a.hlp"));
    // The caret is an index into the stream, which also holds the codes of the tags. Reading the
    // unit at the caret avoids counting those codes by hand.
    EXPECT_EQ(v.stream[v.caret], 'B');
}

TEST_F(HelpViewerTest, KeysButtonsAndTheScrollBarScrollWithinThePage) {
    HelpViewer& v = gHelpViewer;
    v.openFramedPage(page("long.hlp"));
    int32_t most = v.maxScroll();
    // Leaves room for the single steps and the scroll of 40 set by hand below, so they do not run
    // into the limit.
    ASSERT_GT(most, 100);
    EXPECT_EQ(most, v.contentHeight - v.pageArea.h);

    struct Step {
        int32_t key;
        int32_t expected;
    };
    // The steps run in order and each expected value builds on the one before. Down twice gives 18
    // and 36, up twice returns to 0 and a third up stays there; End goes to the limit, where
    // further moves down change nothing. The last key has no scrolling meaning.
    const Step steps[] = {
        {EDIT_DOWN, 18},   {EDIT_DOWN, 36},        {EDIT_UP, 18},     {EDIT_UP, 0}, {EDIT_UP, 0},
        {EDIT_PAGE_DOWN, v.pageArea.h}, {EDIT_END, most}, {EDIT_DOWN, most}, {EDIT_PAGE_DOWN, most},
        {EDIT_PAGE_UP, most - v.pageArea.h}, {EDIT_HOME, 0}, {'x', 0},
    };
    for (const Step& s : steps) {
        v.handleKey(s.key);
        EXPECT_EQ(v.scroll, s.expected) << s.key;
    }
    handleHelpControl(-2);
    EXPECT_EQ(v.scroll, 18);
    handleHelpControl(-1);
    // The first call undoes the step to 18; this one starts at 0 and must not go below it.
    handleHelpControl(-1);
    EXPECT_EQ(v.scroll, 0);

    int32_t minValue = 0;
    int32_t maxValue = 0;
    int32_t value = 0;
    v.scroll = 40;
    // The second argument chooses the operation: 1 reads the range and position into the three
    // values, 3 sets the position from value, 5 and 6 are wheel notches up and down.
    helpScrollBarCallback(0, 1, &minValue, &maxValue, &value);
    EXPECT_EQ(minValue, 0);
    EXPECT_EQ(maxValue, most);
    EXPECT_EQ(value, 40);
    value = most + 50;
    // The value lies 50 past the end, so it must be cut back to the limit.
    helpScrollBarCallback(0, 3, &minValue, &maxValue, &value);
    EXPECT_EQ(v.scroll, most);
    // A wheel notch moves by a twentieth of the range.
    helpScrollBarCallback(0, 5, &minValue, &maxValue, &value);
    // Integer division: a range of 1010 would give a notch of 50 and a position of 960. The
    // callback also writes the new position back into value.
    EXPECT_EQ(v.scroll, most - most / 20);
    EXPECT_EQ(value, v.scroll);
    helpScrollBarCallback(0, 6, &minValue, &maxValue, &value);
    EXPECT_EQ(v.scroll, most);

    // A page shorter than its area does not scroll.
    v.openFramedPage(page("a.hlp"));
    // Content height less area height would be negative here, so the limit is held at 0. Opening
    // the page also has to drop the scroll left over from the long one.
    EXPECT_EQ(v.maxScroll(), 0);
    v.handleKey(EDIT_DOWN);
    EXPECT_EQ(v.scroll, 0);
}

// Registering a name does not need a file behind it. Opening such a page gives an empty stream,
// which must draw no characters, have no scroll range and still let the panel close.
TEST_F(HelpViewerTest, AMissingPageShowsEmptyAndStillCloses) {
    HelpViewer& v = gHelpViewer;
    v.openCentredPanel(page("nothing.hlp"));
    EXPECT_EQ(v.unitCount, 0);
    EXPECT_EQ(v.maxScroll(), 0);
    bench.drawn.clear();
    v.drawWindow();
    EXPECT_TRUE(bench.drawn.empty());
    handleHelpControl(-5);
    EXPECT_EQ(v.windowOpen, 0);
}

}  // namespace
