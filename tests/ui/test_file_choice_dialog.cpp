// The in-game file chooser, driven by scripted window events through the
// headless display: what it lists, choosing by a click and by the keys,
// cancelling, the save dialog's name, scrolling, and the screen it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "ui/dialog_defs.h"
#include "ui/file_choice_dialog.h"
#include "ui/text_entry.h"

namespace {

using platform::Event;
using platform::EventKind;

// The window is centred on the 800 x 600 screen; its controls lie below its
// title strip.
constexpr int32_t WINDOW_X = 400 - FILE_CHOICE_WIDTH / 2;
constexpr int32_t BODY_Y = 300 - FILE_CHOICE_HEIGHT / 2 + DIALOG_TITLE_HEIGHT;

// Aims 10 pixels below the row's top edge, so a click does not depend on which row owns the border
// line.
int32_t rowY(int32_t row) { return BODY_Y + FILE_CHOICE_LIST_Y + row * FILE_CHOICE_ROW_HEIGHT + 10; }
constexpr int32_t ROW_X = WINDOW_X + FILE_CHOICE_LIST_X + 40;

// The chooser runs its own loop inside the gFileService.ask calls and returns only when a choice
// is made or cancelled. A test therefore queues its key and mouse events before the call, in the
// order the loop is to read them, and checks the result afterwards.
class FileChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    void TearDown() override {
        // The clock, event source and display installed by start belong to this fixture, so the
        // global services must be pointed elsewhere before the members are destroyed.
        platform::installClock(platform::systemClock());
        platform::installEventSource(platform::emptyEventSource());
        platform::installFileChooser(platform::headlessFileChooser());
        gDisplay.installBackend(platform::nullDisplayBackend());
    }
    // Kept apart from SetUp so that a test can start over in the other display mode. An ASSERT in
    // here ends only this function, not the test that called it.
    void start(bool fullScreen) {
        support::resetGame();
        // Each read moves the time on by 1 ms, so code that waits for the clock makes progress
        // although nothing else advances it.
        clock.msStepPerRead = 1;
        platform::installClock(clock.source());
        platform::installEventSource(events.source());
        gDisplay.installBackend(display.backend());
        ASSERT_TRUE(gDisplay.start(fullScreen ? 1 : 0, 1));
        buildDialogDefinitions();
        platform::installFileChooser(inGameFileChooser());
        // sub.hlp is a folder whose name matches the pattern, and notes.txt a file whose name does
        // not; both have to be kept out of a *.hlp listing for different reasons.
        for (const char* name : {"help\\b.hlp", "help\\a.hlp", "help\\notes.txt", "help\\sub.hlp\\inner.hlp"})
            ASSERT_TRUE(folders.writeData(name, {'d'}));
        // The user's own copy of a.hlp stands for the data's; z.hlp is only there.
        ASSERT_TRUE(support::writeTreeFile(folders.user().path(), "help\\A.HLP", {'u'}));
        ASSERT_TRUE(support::writeTreeFile(folders.user().path(), "help\\z.hlp", {'u'}));
        // Listings are cached, so files written after a folder was read might not show until this
        // is called. Tests that add more files repeat it.
        platform::clearDirectoryCache();
    }

    // The wait is given to the event source as two units per frame. With framesBefore at 0 the
    // event follows the previous one without a wait.
    void key(uint16_t virtualKey, int framesBefore = 1) {
        Event e;
        e.kind = EventKind::KeyDown;
        e.virtualKey = virtualKey;
        events.add(e, 2 * framesBefore);
    }
    // Text arrives as Char events, apart from the KeyDown events that key sends. The cast keeps
    // characters above 127 from turning negative on their way into the wider field.
    void type(const std::string& text) {
        for (char c : text) {
            Event e;
            e.kind = EventKind::Char;
            e.character = static_cast<uint8_t>(c);
            events.add(e, 0);
        }
    }
    void mouse(EventKind kind, int32_t x, int32_t y, int framesBefore = 1) {
        Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        events.add(e, 2 * framesBefore);
    }
    // The move waits a frame, then press and release follow together, so a click is complete
    // within one frame.
    void clickAt(int32_t x, int32_t y) {
        mouse(EventKind::MouseMove, x, y);
        mouse(EventKind::LeftDown, x, y, 0);
        mouse(EventKind::LeftUp, x, y, 0);
    }

    platform::FakeClock clock;
    platform::ScriptedEventSource events;
    platform::RecordingDisplayBackend display;
    support::GameFolders folders;
};

TEST_F(FileChoiceTest, ListsTheFolderFilesThatMatchBothRootsMergedUserFirstSorted) {
    platform::FileChoiceRequest request;
    request.filterName = "hlp";
    request.filterPattern = "*.hlp";
    request.initialFolder = "help\\";
    gFileChoiceDialog.begin(request);
    // The user's A.HLP replaces the data folder's a.hlp, so names are matched without regard to
    // case and one entry is left, in the user's spelling.
    EXPECT_EQ(gFileChoiceDialog.names, (std::vector<std::string>{"A.HLP", "b.hlp", "z.hlp"}));
    EXPECT_EQ(gFileChoiceDialog.selected, 0);
    request.filterPattern = "*.*";
    gFileChoiceDialog.begin(request);
    EXPECT_EQ(gFileChoiceDialog.names, (std::vector<std::string>{"A.HLP", "b.hlp", "notes.txt", "z.hlp"}))
        << "folders are not listed";
}

TEST_F(FileChoiceTest, AClickOnARowChoosesItsFile) {
    // The rows hold A.HLP, b.hlp and z.hlp, so row 2 is z.hlp. In an open dialog the click alone
    // chooses and ends the loop.
    clickAt(ROW_X, rowY(2));
    gFileService.chosenTitle[0] = '\0';
    EXPECT_EQ(gFileService.askOpenFile("Select help file to load"), 1);
    EXPECT_STREQ(gFileService.chosenFile, "help\\z.hlp");
    EXPECT_STREQ(gFileService.chosenTitle, "z.hlp");
    EXPECT_EQ(gFileChoiceDialog.title, "Select help file to load");
    EXPECT_GE(gFileChoiceDialog.frames, 1);
    // The click that chose reaches nothing behind the window.
    EXPECT_EQ(gMouseInput.leftPressed, 0u);
    EXPECT_EQ(gMouseInput.leftReleased, 0u);
    EXPECT_TRUE(events.finished());
}

TEST_F(FileChoiceTest, TheArrowKeysAndReturnChoose) {
    // The selection starts at 0, goes to 1 and 2, then back to 1, which is b.hlp.
    key(platform::VK_DOWN);
    key(platform::VK_DOWN);
    key(platform::VK_UP);
    key(platform::VK_RETURN);
    EXPECT_EQ(gFileService.askOpenFile("Select help file to link to"), 1);
    EXPECT_STREQ(gFileService.chosenFile, "help\\b.hlp");

    // The other dialogs list their own folders.
    ASSERT_TRUE(folders.writeData("gfx\\logo.tgx", {'p'}));
    ASSERT_TRUE(folders.writeData("fx\\click.wav", {'s'}));
    platform::clearDirectoryCache();
    key(platform::VK_END);
    key(platform::VK_RETURN);
    EXPECT_EQ(gFileService.askTgxFileToImport(), 1);
    EXPECT_STREQ(gFileService.chosenFile, "gfx\\logo.tgx");
    key(platform::VK_RETURN);
    EXPECT_EQ(gFileService.askSoundFileToImport(), 1);
    EXPECT_STREQ(gFileService.chosenTitle, "click.wav");
}

TEST_F(FileChoiceTest, EscapeAndTheCancelButtonChooseNothing) {
    // A name is put in beforehand to show that cancelling leaves the last choice untouched, even
    // after the selection has moved.
    std::strcpy(gFileService.chosenFile, "help\\kept.hlp");
    key(platform::VK_DOWN);
    key(platform::VK_ESCAPE);
    EXPECT_EQ(gFileService.askOpenFile("Select help file to include"), 0);
    EXPECT_STREQ(gFileService.chosenFile, "help\\kept.hlp");

    clickAt(WINDOW_X + FILE_CHOICE_CANCEL_X + 10, BODY_Y + FILE_CHOICE_BUTTON_Y + 10);
    EXPECT_EQ(gFileService.askOpenFile("Select help file to include"), 0);
    EXPECT_EQ(gFileChoiceDialog.result, FileChoiceResult::Cancelled);
    EXPECT_TRUE(events.finished());
}

TEST_F(FileChoiceTest, TheSaveDialogTakesATypedNameWithTheFiltersExtension) {
    const char* field = nullptr;
    std::strcpy(gFileService.chosenFile, "b.hlp");  // the name the editor proposes
    // The proposal has five characters, so five backspaces empty the field before the new name is
    // typed.
    for (int i = 0; i < 5; ++i) key(platform::VK_BACK, 0);
    type("new page");
    key(platform::VK_RETURN);
    EXPECT_EQ(gFileService.askHelpFileToSave(), 1);
    // The typed name had no extension; .hlp comes from the filter and the folder from the request.
    EXPECT_STREQ(gFileService.chosenFile, "help\\new page.hlp");
    EXPECT_STREQ(gFileService.chosenTitle, "new page.hlp");
    // The text fields are given back as they were.
    field = gTextEntryManager.fieldText(FILE_CHOICE_NAME_FIELD);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(gTextEntryManager.editing, 0);

    // The proposal is selected in the list; the Save button takes it.
    std::strcpy(gFileService.chosenFile, "b.hlp");
    clickAt(WINDOW_X + FILE_CHOICE_OK_X + 10, BODY_Y + FILE_CHOICE_BUTTON_Y + 10);
    EXPECT_EQ(gFileService.askHelpFileToSave(), 1);
    EXPECT_EQ(gFileChoiceDialog.selected, 1);
    EXPECT_STREQ(gFileService.chosenFile, "help\\b.hlp");

    // A click on a row puts its name in the field; Return saves over it.
    gFileService.chosenFile[0] = '\0';
    clickAt(ROW_X, rowY(2));
    key(platform::VK_RETURN);
    EXPECT_EQ(gFileService.askHelpFileToSave(), 1);
    EXPECT_STREQ(gFileService.chosenFile, "help\\z.hlp");
}

TEST_F(FileChoiceTest, ANameThatIsNoSafeFileNameIsRefusedAndTheWindowStays) {
    for (const char* proposal : {"..", ".", "a..b.hlp"}) {
        SCOPED_TRACE(proposal);
        std::strcpy(gFileService.chosenFile, proposal);
        key(platform::VK_RETURN);
        // Escape comes three frames after Return. Had Return accepted the name, the loop would
        // have ended before then, so the result would not be 0 and fewer frames would have run.
        key(platform::VK_ESCAPE, 3);
        EXPECT_EQ(gFileService.askHelpFileToSave(), 0);
        EXPECT_EQ(gFileChoiceDialog.nameRefused, 1);
        EXPECT_GE(gFileChoiceDialog.frames, 3) << "the window stayed after Return";
    }
    // Typing clears the refusal.
    gFileChoiceDialog.typeCharacter('x');
    EXPECT_EQ(gFileChoiceDialog.nameRefused, 0);
}

TEST_F(FileChoiceTest, LongListsScrollAndKeepTheSelectionShown) {
    for (int i = 0; i < 30; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "help\\page%02d.hlp", i);
        ASSERT_TRUE(folders.writeData(name, {'d'}));
    }
    platform::clearDirectoryCache();
    platform::FileChoiceRequest request;
    request.filterPattern = "*.hlp";
    request.initialFolder = "help\\";
    FileChoiceDialog& d = gFileChoiceDialog;
    d.begin(request);
    // 30 pages and the three files from start. In order they are A.HLP, b.hlp, page00 to page29,
    // then z.hlp at index 32.
    ASSERT_EQ(d.names.size(), 33u);
    EXPECT_EQ(d.maxTop(), 33 - FILE_CHOICE_ROWS);
    d.pressKey(platform::VK_END);
    EXPECT_EQ(d.selected, 32);
    EXPECT_EQ(d.top, 33 - FILE_CHOICE_ROWS);
    // Page up moves the selection by a full window of rows. That puts it one above the first row
    // shown, so the list scrolls by just one to keep it visible.
    d.pressKey(platform::VK_PRIOR);
    EXPECT_EQ(d.selected, 32 - FILE_CHOICE_ROWS);
    EXPECT_EQ(d.top, 32 - FILE_CHOICE_ROWS);
    d.pressKey(platform::VK_HOME);
    EXPECT_EQ(d.top, 0);
    // Out-of-range positions are held between 0 and maxTop.
    d.scrollTo(1000);
    EXPECT_EQ(d.top, d.maxTop());
    d.scrollTo(-5);
    EXPECT_EQ(d.top, 0);

    // The wheel scrolls the running window; a click then takes the row under it.
    Event wheel;
    wheel.kind = EventKind::Wheel;
    wheel.wheelDelta = -120;
    // Each notch of -120 moves the list down one row. After three, row 0 shows index 3, which is
    // page01 after A.HLP, b.hlp and page00.
    for (int i = 0; i < 3; ++i) events.add(wheel, 2);
    clickAt(ROW_X, rowY(0));
    EXPECT_EQ(gFileService.askOpenFile("Select help file to load"), 1);
    EXPECT_EQ(gFileChoiceDialog.top, 3);
    EXPECT_STREQ(gFileService.chosenFile, "help\\page01.hlp") << "row 0 shows the fourth name";
}

TEST_F(FileChoiceTest, TheWindowShowsOverTheScreenAndLeavesItAsItWas) {
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "window");
        start(fullScreen);
        // What the screen shows, and what the interrupted frame has drawn.
        gDisplay.displayPixels[5] = 0x1234;
        gDisplay.presentRequest = 1;
        gDisplay.present(0);
        gDisplay.displayPixels[7] = 0x4321;
        const int presents = display.presents;
        clickAt(ROW_X, rowY(1));
        EXPECT_EQ(gFileService.askOpenFile("Select help file to load"), 1);
        EXPECT_STREQ(gFileService.chosenFile, "help\\b.hlp");
        EXPECT_GT(display.presents, presents);
        // The window stood over the screen's picture, which showed around it.
        EXPECT_EQ(display.pixel(WINDOW_X + 3, BODY_Y + 3), gDisplay.packRgb(25, 36, 46));
        EXPECT_EQ(display.pixel(5, 0), 0x1234);
        EXPECT_EQ(gDisplay.displayPixels[7], 0x4321) << "the frame's drawing is given back";
        EXPECT_EQ(gDisplay.presentRequest, 1u);
    }
}

TEST_F(FileChoiceTest, ClosingTheGameWhileTheWindowIsOpenChoosesNothingAndReachesTheLoop) {
    // The chooser ends on the close event but must not swallow it: the poll below finds it again,
    // so the game's own loop can quit.
    events.addClose(4);
    EXPECT_EQ(gFileService.askOpenFile("Select help file to load"), 0);
    Event next;
    ASSERT_TRUE(platform::pollEvent(&next));
    EXPECT_EQ(next.kind, EventKind::Close);

    // Without a screen there is nothing to choose on.
    gDisplay.installBackend(platform::nullDisplayBackend());
    // With the display shut down the call returns at once with 0, rather than waiting for input on
    // a window nobody can see.
    gDisplay.shutdown();
    EXPECT_EQ(gFileService.askOpenFile("Select help file to load"), 0);
}

}  // namespace
