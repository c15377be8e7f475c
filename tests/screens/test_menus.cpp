// The menus without a window: the history, the option menus, the load and
// save lists over a saves folder in a temporary user root, the save and
// load actions on a small world, and the questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/input.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "audio/audio_save_blocks.h"
#include "audio/sound_system.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/files.h"
#include "screens/file_actions.h"
#include "screens/file_lists.h"
#include "screens/front_end_flags.h"
#include "screens/game_menus.h"
#include "screens/front_end_screens.h"
#include "screens/main_screen_schedule.h"
#include "screens/menu_history.h"
#include "screens/network_save_actions.h"
#include "screens/question_dialog.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/saved_data_writer.h"
#include "support/small_world.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/overlays.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
// Index of the text entry field that holds the name typed in the save list. The other field used
// here, 3, stands for text being edited before a menu opens.
constexpr int32_t SAVE_FIELD = 2;

// The code under test works on process-wide globals, so each test starts from a reset game, a fake
// clock and its own temporary folders. SetUp runs once per test. A test that loops over cases
// needing a clean game calls resetGame() and buildDialogDefinitions() again itself.
class Menus : public ::testing::Test {
protected:
    // The order matters: the temporary root has to exist before createUserFolders() puts the Demo
    // folders below it, and the user name is set after the reset so that the reset cannot undo it.
    void SetUp() override {
        support::resetGame();
        folders.emplace();
        clock.ms = 50000;
        platform::installClock(clock.source());
        buildDialogDefinitions();
        // Has to match the folder name passed to createUserFolders() and the one spelled out in
        // savesFolder().
        std::strcpy(gGameMode.userName, "Demo");
        ASSERT_EQ(gFileService.createUserFolders("Demo"), 1);
    }
    // The clock member and a test's own recording backend do not outlive the test, so the globals
    // are pointed back at the system clock and the null backend before the next test starts.
    void TearDown() override {
        platform::installClock(platform::systemClock());
        gDisplay.reset();
        gDisplay.installBackend(platform::nullDisplayBackend());
        folders.reset();
    }
    fs::path savesFolder() const { return fs::path(folders->user().path()) / "users" / "Demo" / "saves"; }
    fs::path saveFile(const std::string& name) const { return savesFolder() / (name + ".sav"); }
    // A game of a small world, saved by the saved-data file's own writer.
    static bool writeSave(const std::string& name) {
        // write() is given no path: it uses the one buildPath() has just set up, so nothing may
        // build another path between the two. The && skips the write when the path is refused, and
        // the result is true only when both steps succeed.
        SaveBlockList list;
        buildGameStateBlockList(list);
        return gFileService.buildPath(FOLDER_USER_SAVES, (name + ".sav").c_str()) != 0 &&
               gSaveDataFile.write(list.entries());
    }
    // A file that cannot be opened gives an empty result, the same as an empty file. Tests that
    // compare contents therefore also notice a file that has vanished.
    static Bytes readHost(const fs::path& path) {
        Bytes out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            // An int, not a byte, so that a 0xFF byte in the file stays distinct from EOF and does
            // not end the read early.
            int c;
            while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
            std::fclose(f);
        }
        return out;
    }
    // Writes past the file service. A failed ASSERT here returns from this helper only, not from
    // the calling test, and it is why the helper returns void.
    static void writeHost(const fs::path& path, const Bytes& bytes) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // An empty vector may have a null data pointer, so nothing is written for it; fopen has
        // already created the file with length zero.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // The file appeared behind the file service's back, so a cached directory listing could
        // still miss it.
        platform::clearDirectoryCache();
    }
    // Every block of the game-state list as it lies.
    static std::map<int16_t, Bytes> blockImages() {
        // The images cover just what a save covers, so comparing two of them shows whether a load
        // changed any saved part of the game.
        SaveBlockList list;
        buildGameStateBlockList(list);
        std::map<int16_t, Bytes> out;
        for (int i = 0; i < list.count(); ++i) {
            const SaveBlockEntry& e = list.entries()[i];
            const auto* p = static_cast<const uint8_t*>(e.data);
            // Copied byte by byte because the entry points at live game memory, which the next
            // load or assignment changes.
            out[e.blockId] = Bytes(p, p + e.size);
        }
        return out;
    }
    static void typeSaveName(const char* name) { gTextEntryManager.setFieldText(SAVE_FIELD, name); }
    // Gives the displayed row, not the file's index. With the order {2, 1, 3, 0}, file 0 is found
    // in row 3. The per-file arrays rowUnreadable and rowAvailable need the way back,
    // rowOrder[row]. A name that is not listed gives -1.
    static int32_t rowOf(const char* name) {
        const MenuHistory& m = gMenuHistory;
        for (int32_t r = 0; r < m.listCount; ++r)
            if (std::strcmp(gFileService.listedName(m.rowOrder[r]), name) == 0) return r;
        return -1;
    }
    // Writes the state directly instead of requesting it, so no state change is left waiting.
    void inGame() {
        gGameMode.state = 14;
        gGameMode.gameRunning = 1;
    }

    // Optional so that SetUp can create the folders after the reset and TearDown can end them at a
    // chosen point.
    std::optional<support::GameFolders> folders;
    platform::FakeClock clock;
};

// ---- The history --------------------------------------------------------

TEST_F(Menus, TheHistoryKeepsFiveMenusAndNeverReturnsToTheFirst) {
    MenuHistory& m = gMenuHistory;
    // Opened twice in a row: a push of the open menu onto its own history would show up as a 5 in
    // history[0].
    m.openMenu(5);
    m.openMenu(5);
    EXPECT_EQ(m.history[0], 0) << "the menu already open is not pushed";
    // With menu 5 already open, these six openings push 5, 12, 6, 7, 50 and 9. The history holds
    // five, so the oldest entry, 5, drops out.
    const int32_t nested[] = {12, 6, 7, 50, 9, 10};
    for (int32_t id : nested) m.openMenu(id);
    EXPECT_EQ(gMainDialogWindow.shownId, 10);
    const int32_t back[] = {9, 50, 7, 6, 12};
    for (int32_t id : back) {
        m.goBack();
        EXPECT_EQ(m.openMenuId, id);
        EXPECT_EQ(gMainDialogWindow.shownId, id);
    }
    // The way back ended at 12, since 5 was dropped, so one more step finds an empty history and
    // closes the menu instead of showing another.
    m.goBack();
    EXPECT_FALSE(m.isMenuOpen());
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(Menus, ClosingGivesTheEditedFieldBackEmptiedUnlessTheMenuWasTheQuestion) {
    TextEntryManager& t = gTextEntryManager;
    // Menu 11 is the question dialog. It leaves the text in the edited field alone, while an
    // ordinary menu such as 5 empties it both on opening and on closing.
    for (int32_t menu : {5, 11}) {
        SCOPED_TRACE(menu);
        t.setFieldText(3, "typed");
        t.activateField(3);
        gMenuHistory.openMenu(menu);
        EXPECT_EQ(t.locked, 1);
        EXPECT_STREQ(t.fieldText(3), menu == 11 ? "typed" : "");
        // Typed again because opening menu 5 has already emptied the field; without this the check
        // after closing would prove nothing about closeMenu().
        t.setFieldText(3, "typed");
        gMenuHistory.closeMenu();
        EXPECT_EQ(t.locked, 0);
        EXPECT_EQ(t.editedField, 3);
        EXPECT_EQ(t.editing, 1);
        EXPECT_STREQ(t.fieldText(3), menu == 11 ? "typed" : "");
    }
}

TEST_F(Menus, ClosingShowsTheInterfaceAgainOnlyWhenItWasShownBeforeTheMenu) {
    for (int32_t hiddenBefore : {0, 1}) {
        SCOPED_TRACE(hiddenBefore);
        // The first pass leaves the interface and the menu flags changed, so the second needs its
        // own reset.
        support::resetGame();
        buildDialogDefinitions();
        inGame();
        gGameMode.subState = 14;
        gGameMode.rememberedSubState14 = 14;
        // What Escape does before it opens the game menu.
        gGameMode.menuOpenedFromHiddenInterface = hiddenBefore;
        gGameMode.toggleInterfaceHidden();
        // update() runs before each check of the interface so that a requested change has taken
        // hold by then.
        gGameMode.update();
        ASSERT_TRUE(gGameMode.isInterfaceHidden());
        gMenuHistory.openMenu(5);
        gMenuHistory.closeMenu();
        gGameMode.update();
        // With the flag at 0 the interface was hidden only for the menu, so closing brings it
        // back. With 1 the player had hidden it before, and it stays hidden.
        EXPECT_EQ(gGameMode.isInterfaceHidden(), hiddenBefore == 1);
    }
}

// ---- Option menus -------------------------------------------------------

TEST_F(Menus, DisplayOptionsApplyOnAcceptAndTheSizeChoiceNeverLeavesTheLabels) {
    // The recorder counts attempts to set up a display mode, which lets the test tell a restart
    // from a mere change of the stored size.
    platform::RecordingDisplayBackend display;
    gDisplay.installBackend(display.backend());
    ASSERT_TRUE(gDisplay.start(0, DISPLAY_800X600));
    struct Step {
        int32_t from, to;
    };
    // The choice runs 1, 2, 3 and round to 1. Starting from 4, which lies past the last label,
    // also lands on 1 instead of moving on to 5.
    for (Step s : {Step{1, 2}, Step{2, 3}, Step{3, 1}, Step{4, 1}}) {
        gMenuHistory.displaySizeChoice = s.from;
        handleDisplayOptionsButton(11);
        EXPECT_EQ(gMenuHistory.displaySizeChoice, s.to) << "from " << s.from;
    }

    // Accept without changes: only the scroll speed is written.
    gEdgeScroll.speedMode = 0;
    gMouseInput.cursorSet = 1;
    gMenuHistory.openMenu(12);
    handleOptionsMenuButton(4);
    ASSERT_EQ(gMenuHistory.openMenuId, 6);
    // Each press moves the scroll speed on by one, so two presses from 0 give the 2 expected after
    // accepting.
    handleDisplayOptionsButton(16);
    handleDisplayOptionsButton(16);
    // Failed attempts are added in so that a restart that did not succeed would still be counted.
    const int setUpsBefore = display.setUps + display.failedSetUps;
    // Button 18 accepts and button 17 goes back, here and further down.
    handleDisplayOptionsButton(18);
    EXPECT_EQ(gEdgeScroll.speedMode, 2u);
    EXPECT_EQ(gDisplay.displaySize, static_cast<uint32_t>(DISPLAY_800X600));
    EXPECT_EQ(display.setUps + display.failedSetUps, setUpsBefore);
    EXPECT_EQ(gMenuHistory.openMenuId, 12) << "accept goes back";

    // A size change on the main screen: the display restarts once in the
    // new size, and the main screen's schedule begins again.
    gGameMode.state = 106;
    // A marker value: if accepting the new size did not restart the schedule, this 1 would still
    // be there at the check below.
    gMainScreenSchedule.cycleStart = 1;
    handleOptionsMenuButton(4);
    // One step on from 800x600, which the display was started with, to 1024x768.
    handleDisplayOptionsButton(11);
    handleDisplayOptionsButton(-10);
    handleDisplayOptionsButton(18);
    EXPECT_EQ(display.setUps + display.failedSetUps, setUpsBefore + 1) << "one restart";
    EXPECT_EQ(gDisplay.displaySize, static_cast<uint32_t>(DISPLAY_1024X768));
    EXPECT_EQ(gDisplay.modeWidth, 1024);
    EXPECT_EQ(gMouseInput.cursorSet, 2u);
    EXPECT_NE(gMainScreenSchedule.cycleStart, 1u) << "the schedule starts again";

    // Back applies nothing.
    handleOptionsMenuButton(4);
    // Both the size and the speed are changed in the menu and then left with 17, so neither new
    // choice may reach the display or the scroll setting.
    handleDisplayOptionsButton(11);
    handleDisplayOptionsButton(16);
    handleDisplayOptionsButton(17);
    EXPECT_EQ(gDisplay.displaySize, static_cast<uint32_t>(DISPLAY_1024X768));
    EXPECT_EQ(gEdgeScroll.speedMode, 2u);
}

TEST_F(Menus, EachVolumeSliderAppliesAtOnceToItsChannelsAndBackKeepsIt) {
    SoundSystem& s = gSoundSystem;
    gMenuHistory.openMenu(12);
    handleOptionsMenuButton(5);
    ASSERT_EQ(gMenuHistory.openMenuId, 7);
    struct Slider {
        int32_t id;
        std::vector<int32_t> channels;
        bool samples;
    };
    // The first slider drives channel 0, the second channels 1 and 2 together with the effect
    // sample master, and the third channels 3 to 8.
    const Slider sliders[] = {{0, {0}, false}, {1, {1, 2}, true}, {2, {3, 4, 5, 6, 7, 8}, false}};
    for (const Slider& slider : sliders) {
        SCOPED_TRACE(slider.id);
        int32_t low = -1, high = -1, value = -1;
        // The second argument is the request: 1 asks for the range, 3 sets a value and 4 reads the
        // current one back.
        handleSoundVolumeControl(slider.id, 1, &low, &high, &value);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 100);
        // A different value for each slider, 33, 34 and 35, so that a channel set by an earlier
        // slider cannot be mistaken for one set by this one.
        value = 33 + slider.id;
        handleSoundVolumeControl(slider.id, 3, &low, &high, &value);
        for (int32_t c = 0; c < SOUND_CHANNELS; ++c) {
            // Channels outside the slider's own set are checked as well, so a slider that writes
            // too many channels fails just like one that writes too few.
            const bool mine = std::find(slider.channels.begin(), slider.channels.end(), c) != slider.channels.end();
            if (mine) EXPECT_EQ(s.masterVolume[c], value) << "channel " << c;
            else EXPECT_NE(s.masterVolume[c], value) << "channel " << c;
        }
        // Compares two truth values: the sample master has to follow the second slider and must
        // not follow the other two.
        EXPECT_EQ(s.effectSampleMaster == value, slider.samples);
        int32_t got = 0;
        handleSoundVolumeControl(slider.id, 4, &low, &high, &got);
        EXPECT_EQ(got, value);
    }
    // The reset buttons.
    handleSoundOptionsButton(-2);
    handleSoundOptionsButton(-3);
    handleSoundOptionsButton(-4);
    EXPECT_EQ(s.masterVolume[0], 100);
    EXPECT_EQ(s.masterVolume[2], 85);
    EXPECT_EQ(s.effectSampleMaster, 85);
    EXPECT_EQ(s.masterVolume[8], 60);
    // Sound off and on at once.
    handleSoundOptionsButton(34);
    EXPECT_EQ(s.soundOn, 0);
    handleSoundOptionsButton(34);
    EXPECT_EQ(s.soundOn, 1);
    // In the display options the same button number drops the changes. Here there is nothing to
    // drop, because each control took effect when it was used.
    handleSoundOptionsButton(17);
    EXPECT_EQ(gMenuHistory.openMenuId, 12);
    EXPECT_EQ(s.masterVolume[0], 100) << "back keeps what was applied";
}

// ---- The file lists ------------------------------------------------------

TEST_F(Menus, TheDateAndNameHeadersSortAsAStateMachine) {
    MenuHistory& m = gMenuHistory;
    // Listed order a, b, c, d: b and d stamped alike, c in 2045 (top bit).
    const uint32_t stamps[] = {packDosDateTime(2003, 1, 1, 0, 0, 0), packDosDateTime(2010, 5, 5, 5, 5, 0),
                               packDosDateTime(2045, 2, 2, 2, 2, 0), packDosDateTime(2010, 5, 5, 5, 5, 0)};
    // A DOS stamp keeps the year since 1980 in its top seven bits. For 2045 that is 65, which sets
    // bit 31, so a signed comparison would see a negative number and sort the newest file as the
    // oldest.
    ASSERT_NE(stamps[2] & 0x80000000u, 0u);
    // The list is filled by hand, without any files, since sorting needs only the stamps, the
    // count and the row order.
    m.listCount = 4;
    for (int32_t i = 0; i < 4; ++i) {
        gFileService.fileDates[i] = stamps[i];
        m.rowOrder[i] = i;
    }
    m.sortState = 0;
    struct Click {
        int32_t column;
        int32_t state;
        std::vector<int32_t> order;
    };
    // Clicking the column already sorted by flips between its two states, 2 and 3 for the date or
    // 0 and 1 for the name. Clicking the other column starts at that column's first state. Oldest
    // first is {0, 1, 3, 2}, not the mirror of newest first, because files 1 and 3 have equal
    // stamps and keep their order both ways.
    const Click clicks[] = {
        {1, 2, {2, 1, 3, 0}},  // newest first, as a list opens; equal stamps keep their order
        {1, 3, {0, 1, 3, 2}},  // oldest first
        {1, 2, {2, 1, 3, 0}},
        {0, 0, {0, 1, 2, 3}},  // the listed order
        {0, 1, {3, 2, 1, 0}},  // then reversed
        {0, 0, {0, 1, 2, 3}},
    };
    // The clicks build on each other: every expected state depends on the one left by the click
    // before.
    for (const Click& c : clicks) {
        sortSaveGameList(c.column);
        EXPECT_EQ(m.sortState, c.state);
        EXPECT_EQ(std::vector<int32_t>(m.rowOrder, m.rowOrder + 4), c.order) << "state " << c.state;
    }
}

TEST_F(Menus, TheScrollStopsAtItsMaximumWhichIsNeverBelowZero) {
    MenuHistory& m = gMenuHistory;
    m.visibleRows = 13;
    // The maximum is the count less the 13 visible rows: 20 files give 7, while 5 files would give
    // -8 and are held at 0.
    for (auto [count, maximum] : {std::pair{5, 0}, std::pair{13, 0}, std::pair{20, 7}}) {
        SCOPED_TRACE(count);
        m.listCount = count;
        m.topRow = 0;
        int32_t low = -1, high = -1, value = -1;
        handleFileListScroll(0, 1, &low, &high, &value);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, maximum);
        // Thirty steps are far more than the largest maximum, 7, so a missing stop would carry the
        // list past its end.
        for (int i = 0; i < 30; ++i) handleFileListButton(-2);
        EXPECT_EQ(m.topRow, maximum);
        for (int i = 0; i < 30; ++i) handleFileListScroll(0, 6, &low, &high, &value);
        EXPECT_EQ(m.topRow, maximum);
        // Request 5 moves up one row: from 7 to 6 in the long list, while in the short ones it has
        // to stay at 0.
        handleFileListScroll(0, 5, &low, &high, &value);
        EXPECT_EQ(m.topRow, std::max(0, maximum - 1));
        // Request 7 reports the page step, 12: one less than the visible rows.
        handleFileListScroll(0, 7, &low, &high, &value);
        EXPECT_EQ(value, 12);
    }
}

TEST_F(Menus, StampsShowDayMonthTwoDigitYearHourAndMinute) {
    struct Case {
        int year;
        const char* text;
    };
    // The year is shown as its distance from 2000, so 1999 comes out as -1 and 2045 as 45.
    for (Case c : {Case{1999, "31/12/-1 23:59"}, Case{2000, "01/01/00 00:00"}, Case{2045, "07/08/45 09:05"}}) {
        const uint32_t stamp = c.year == 1999   ? packDosDateTime(1999, 12, 31, 23, 59, 0)
                               : c.year == 2000 ? packDosDateTime(2000, 1, 1, 0, 0, 0)
                                                : packDosDateTime(2045, 8, 7, 9, 5, 0);
        char text[32];
        formatFileStamp(stamp, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(Menus, AnEmptyFolderListsNothingAndLeavesTheLoadButtonDisabled) {
    inGame();
    // The argument is the menu the list opens in: 9 for loading, 10 for saving.
    fillSaveGameList(9);
    EXPECT_EQ(gMenuHistory.openMenuId, 9);
    EXPECT_EQ(gMenuHistory.listCount, 0);
    EXPECT_EQ(gMenuHistory.selectedRow, -1);
    EXPECT_FALSE(loadButtonEnabled());
    // Button 2 loads. With no row selected it must do nothing, so the list stays open.
    handleFileListButton(2);
    EXPECT_EQ(gMenuHistory.openMenuId, 9);
}

TEST_F(Menus, DoubleClicksWithinHalfASecondLoadAndOthersOnlySelect) {
    support::SmallWorld world(100);
    inGame();
    ASSERT_TRUE(writeSave("alpha"));
    ASSERT_TRUE(writeSave("beta"));
    struct Case {
        uint32_t gap;
        bool sameRow;
        bool loads;
    };
    // Only the first case has both a short enough gap and the same row. The second fails on time
    // alone, and the third on the row alone.
    for (Case c : {Case{499, true, true}, Case{600, true, false}, Case{100, false, false}}) {
        SCOPED_TRACE(c.gap);
        gMenuHistory.closeMenu();
        // The clock does not move between cases, so the next click on row 0 comes at the very
        // moment of the last one. Refilling the list has to forget that click, or the pair would
        // count as a double click.
        fillSaveGameList(9);
        ASSERT_EQ(gMenuHistory.listCount, 2);
        handleFileListRowClick(0);
        clock.ms += c.gap;
        handleFileListRowClick(c.sameRow ? 0 : 1);
        EXPECT_EQ(gMenuHistory.selectedRow, c.sameRow ? 0 : 1);
        EXPECT_EQ(gMenuHistory.openMenuId == 14, c.loads);
        if (c.loads) {
            // Question 31 belongs to a load and 32 to a save; both are shown in dialog 14 until
            // runFileAction() does the work.
            EXPECT_EQ(gMenuHistory.pendingQuestion, 31);
        }
    }
}

TEST_F(Menus, DamagedSavesAreListedGreyAndCannotBeLoaded) {
    support::SmallWorld world(100);
    inGame();
    ASSERT_TRUE(writeSave("good"));
    const Bytes good = readHost(saveFile("good"));
    // Makes sure the 40 bytes used below are really a part of the file and not the whole of it.
    ASSERT_GT(good.size(), 100u);
    writeHost(saveFile("cut"), Bytes(good.begin(), good.begin() + 40));
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes noise(3000);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    writeHost(saveFile("noise"), noise);
    writeHost(saveFile("empty"), {});

    fillSaveGameList(9);
    ASSERT_EQ(gMenuHistory.listCount, 4);
    for (const char* name : {"good", "cut", "noise", "empty"}) {
        SCOPED_TRACE(name);
        const int32_t row = rowOf(name);
        ASSERT_GE(row, 0);
        const bool bad = std::strcmp(name, "good") != 0;
        // The mark is kept per file, so the displayed row is first turned into the file's index
        // through rowOrder.
        EXPECT_EQ(gMenuHistory.rowUnreadable[gMenuHistory.rowOrder[row]], bad ? 1 : 0);
        handleFileListRowClick(row);
        EXPECT_EQ(loadButtonEnabled(), !bad);
        if (!bad) continue;
        // Within the double-click time, so both ways of loading are tried on a damaged file: the
        // second click and the load button.
        clock.ms += 100;
        handleFileListRowClick(row);
        handleFileListButton(2);
        EXPECT_EQ(gMenuHistory.openMenuId, 9) << "nothing is loaded";
        // Long enough that the first click on the next row cannot join this one as a double click.
        clock.ms += 1000;
    }
    // Every row draws, grey ones included.
    for (int32_t row = 0; row < 13; ++row) drawFileListRow(row);
}

// Thirteen rows are drawn for four files, so rows past the end of the list go through the drawing
// code too.
TEST_F(Menus, HiddenMapsAreLeftOutOfTheMapList) {
    support::SavedDataOptions hidden;
    // This one header word is the only difference between the hidden map and the two listed ones.
    hidden.wordE = 1;
    ASSERT_TRUE(folders->writeData("maps\\open.map", support::writeSavedData({}, {})));
    ASSERT_TRUE(folders->writeData("maps\\secret.map", support::writeSavedData({}, hidden)));
    ASSERT_TRUE(folders->writeData("maps\\other.map", support::writeSavedData({}, {})));
    platform::clearDirectoryCache();
    fillMapList(9);
    ASSERT_EQ(gMenuHistory.listCount, 2);
    EXPECT_GE(rowOf("open"), 0);
    EXPECT_GE(rowOf("other"), 0);
    EXPECT_EQ(rowOf("secret"), -1);
}

// No file check marks the files both machines hold, so a network game's
// load stays shut until something does; the mark alone opens it.
TEST_F(Menus, InANetworkGameTheLoadButtonWaitsForTheFilesMark) {
    support::SmallWorld world(100);
    inGame();
    ASSERT_TRUE(writeSave("shared"));
    gMultiplayerManager.sessionOpen = 1;
    fillSaveGameList(9);
    ASSERT_EQ(gMenuHistory.listCount, 1);
    handleFileListRowClick(0);
    EXPECT_EQ(gMenuHistory.rowAvailable[gMenuHistory.rowOrder[0]], 0);
    EXPECT_FALSE(loadButtonEnabled());
    // Adds up the sequence numbers over all entries, so a chore issued from any of them changes
    // the sum.
    const auto issued = [] {
        uint32_t sum = 0;
        for (uint32_t n : gMultiplayerManager.choreSequence) sum += n;
        return sum;
    };
    const uint32_t before = issued();
    handleFileListButton(2);
    EXPECT_EQ(gMenuHistory.openMenuId, 9);
    EXPECT_EQ(issued(), before) << "no load chore";
    // Set by hand, with everything else left as it was, to show that the mark alone is what holds
    // the button back.
    gMenuHistory.rowAvailable[gMenuHistory.rowOrder[0]] = 1;
    EXPECT_TRUE(loadButtonEnabled());
    gMultiplayerManager.sessionOpen = 0;
    // Taken away again, so the button being enabled now comes from the closed session and not from
    // the mark.
    gMenuHistory.rowAvailable[gMenuHistory.rowOrder[0]] = 0;
    EXPECT_TRUE(loadButtonEnabled()) << "one-player games need no mark";
}

TEST_F(Menus, TheMusicTravelsWithTheGameAndHostileMusicIsRefused) {
    support::SmallWorld world(100);
    inGame();
    gSoundSystem.currentTrack = 7;
    gSoundSystem.musicCycle.mode = 1;
    gSoundSystem.musicCycle.randomOffset = 2;
    gSoundSystem.musicCycle.randomCount = 3;
    ASSERT_TRUE(writeSave("tune"));
    // Changed after saving so that the values checked below can only have come from the file.
    gSoundSystem.currentTrack = 1;
    gSoundSystem.musicCycle.randomOffset = 0;
    // The load delivers the track in gStoredMusicTrack, which is why that word is cleared here and
    // checked below.
    gStoredMusicTrack = 0;
    SaveBlockList list;
    buildGameStateBlockList(list);
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "tune.sav"), 1);
    ASSERT_TRUE(gSaveDataFile.read(list.entries())) << gSaveDataFile.lastErrorText;
    EXPECT_EQ(gStoredMusicTrack, 7);
    EXPECT_EQ(gSoundSystem.musicCycle.randomOffset, 2);
    EXPECT_EQ(gSoundSystem.musicCycle.randomCount, 3);

    // A game saved while the music restarted comes back in the cycle.
    gSoundSystem.musicCycle.mode = 5;
    ASSERT_TRUE(writeSave("restart"));
    // Mode 5 was live when the file was written. If it came back unchanged, it would replace this
    // 1 and the check would see 5.
    gSoundSystem.musicCycle.mode = 1;
    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "restart.sav"), 1);
    ASSERT_TRUE(gSaveDataFile.read(list.entries()));
    EXPECT_EQ(gSoundSystem.musicCycle.mode, 1);

    struct Case {
        const char* name;
        int32_t track, offset, count;
    };
    // Each case has one value out of bounds and the others in range: track 47, offset 4, count 0
    // and count 5. The writer does not refuse them, so they reach the file and the load has to
    // catch them.
    for (Case c : {Case{"track", 47, 1, 1}, Case{"offset", 3, 4, 1}, Case{"count", 3, 1, 0}, Case{"many", 3, 1, 5}}) {
        SCOPED_TRACE(c.name);
        gSoundSystem.currentTrack = c.track;
        gSoundSystem.musicCycle.randomOffset = c.offset;
        gSoundSystem.musicCycle.randomCount = c.count;
        ASSERT_TRUE(writeSave(c.name));
        // Valid values again, and unlike the file's, so that a music block taken over before the
        // refusal would show in the comparison.
        gSoundSystem.currentTrack = 0;
        gSoundSystem.musicCycle.randomOffset = 1;
        gSoundSystem.musicCycle.randomCount = 1;
        gGameSession.players[1].credits = 555;
        const std::map<int16_t, Bytes> before = blockImages();
        ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, (std::string(c.name) + ".sav").c_str()), 1);
        // A refusal has to report something on stderr. Capturing it makes that testable and keeps
        // the expected message out of the test output.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(gSaveDataFile.read(list.entries()));
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
        // A refused load is all or nothing: not a single block may differ from the picture taken
        // just before.
        EXPECT_EQ(blockImages(), before);
    }
}

// ---- Save and load -----------------------------------------------------

TEST_F(Menus, ASavedGameLoadsBackExactlyAndTheGameGoesOnInState14) {
    support::SmallWorld world(100);
    inGame();
    gGameSession.players[1].credits = 1234;
    gSoundSystem.selectedTrack = 3;
    // A running music cycle, which the load keeps as the file has it.
    gSoundSystem.musicCycle.mode = 1;
    gSoundSystem.musicCycle.randomOffset = 3;
    gSoundSystem.musicCycle.randomCount = 2;
    fillSaveGameList(10);
    typeSaveName("first");
    // Button 3 saves. The name is new, so no overwrite question comes and the prompt with question
    // 32 follows at once.
    handleFileListButton(3);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 32);
    runFileAction();
    // One call is enough for the save. The second shows that a further frame with nothing left to
    // do causes no harm.
    runFileAction();
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    ASSERT_TRUE(fs::exists(saveFile("first")));
    // The file as the saved-data file itself brings it into play.
    std::map<int16_t, Bytes> saved;
    {
        // The expected images are made without the menus: read the file, start the map as a menu
        // load does, then record the blocks. State 106 is needed only while the map starts, and 14
        // is put back before the images are taken.
        SaveBlockList list;
        buildGameStateBlockList(list);
        ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "first.sav"), 1);
        ASSERT_TRUE(gSaveDataFile.read(list.entries()));
        // A load from the menus starts the map with the main screen's state word.
        gGameMode.state = 106;
        gMapGrid.startMapPlay();
        gGameMode.state = 14;
        saved = blockImages();
    }

    // Each of these is moved away from its saved value, so the load has to bring it back and
    // cannot pass by leaving things alone.
    gGameSession.players[1].credits = 99;
    gGameMode.gameTick += 50;
    gGameMode.rememberedSubState14 = 5;
    gSoundSystem.selectedTrack = 1;

    fillSaveGameList(9);
    ASSERT_EQ(rowOf("first"), 0);
    handleFileListRowClick(0);
    handleFileListButton(2);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    runFileAction();
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_EQ(gGameSession.players[1].credits, 1234);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(gGameMode.rememberedSubState14, 14);
    EXPECT_EQ(gSoundSystem.selectedTrack, 3) << "the saved game's track";
    const std::map<int16_t, Bytes> loaded = blockImages();
    // Compared as a plain truth value so that a failure names the block instead of printing all of
    // its bytes.
    for (const auto& [id, bytes] : saved) EXPECT_TRUE(loaded.at(id) == bytes) << "block " << id;
}

TEST_F(Menus, SavingOverAnExistingNameAsksFirst) {
    support::SmallWorld world(100);
    inGame();
    ASSERT_TRUE(writeSave("first"));
    const Bytes before = readHost(saveFile("first"));
    // Makes the new save differ from the old file; otherwise the final check could not tell
    // whether it had been overwritten.
    gGameSession.players[1].credits = 777;
    fillSaveGameList(10);
    typeSaveName("first");
    handleFileListButton(3);
    EXPECT_EQ(gMenuHistory.openMenuId, 11);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 30);
    // Button 23 is no: it returns to the save list with the typed name kept and its field active
    // again, and the file untouched.
    handleQuestionDialogButton(23);
    EXPECT_EQ(gMenuHistory.openMenuId, 10);
    EXPECT_STREQ(gTextEntryManager.fieldText(SAVE_FIELD), "first");
    EXPECT_EQ(gTextEntryManager.editedField, SAVE_FIELD);
    EXPECT_EQ(readHost(saveFile("first")), before);

    // The name is still in the field after the refusal, so pressing save again asks the same
    // question without any typing.
    handleFileListButton(3);
    handleQuestionDialogButton(22);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    runFileAction();
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_NE(readHost(saveFile("first")), before);
}

TEST_F(Menus, AFailedSaveOrLoadSaysSoKeepsTheMenuOpenAndChangesNothing) {
    support::SmallWorld world(100);
    inGame();
    // A folder stands where the save would go: the write cannot complete.
    fs::create_directories(saveFile("blocked"));
    // With a file inside, the folder cannot be replaced by a simple remove or rename, so the write
    // is certain to fail.
    writeHost(saveFile("blocked") / "inside", {1, 2, 3});
    fillSaveGameList(10);
    typeSaveName("blocked");
    handleFileListButton(3);
    // The folder may or may not count as an existing save. If the overwrite question comes up it
    // is answered with yes, and both ways meet at the prompt.
    if (gMenuHistory.openMenuId == 11) handleQuestionDialogButton(22);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    testing::internal::CaptureStderr();
    runFileAction();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gMenuHistory.openMenuId, 11);
    // Question 56 reports a failed save, and 55, further down, a failed load.
    EXPECT_EQ(gMenuHistory.pendingQuestion, 56);
    EXPECT_EQ(readHost(saveFile("blocked") / "inside"), (Bytes{1, 2, 3}));
    handleQuestionDialogButton(22);
    EXPECT_EQ(gMenuHistory.openMenuId, 10) << "the save list is still there";
    gMenuHistory.closeMenu();

    // A file cut short after the list was filled.
    ASSERT_TRUE(writeSave("first"));
    // Set after the save was written, so a load that got partway would replace it and show in the
    // images.
    gGameSession.players[1].credits = 4321;
    const std::map<int16_t, Bytes> before = blockImages();
    fillSaveGameList(9);
    handleFileListRowClick(rowOf("first"));
    const Bytes whole = readHost(saveFile("first"));
    // The row was marked readable when the list was filled, so the load button accepts it. The
    // damage is met only when runFileAction() reads the file.
    writeHost(saveFile("first"), Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    handleFileListButton(2);
    ASSERT_EQ(gMenuHistory.openMenuId, 14);
    testing::internal::CaptureStderr();
    runFileAction();
    // Ends the capture begun above. The text itself is not checked here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gMenuHistory.openMenuId, 11);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 55);
    EXPECT_EQ(blockImages(), before);
    handleQuestionDialogButton(23);
    EXPECT_EQ(gMenuHistory.openMenuId, 9);
}

TEST_F(Menus, NamesThatCannotBeFilesAreRefusedInOneAndTwoPlayerGames) {
    support::SmallWorld world(100);
    struct Case {
        std::string name;
        bool saves;
    };
    // The refused names are an empty one, two with a path separator, the parent folder and one
    // with a control character.
    const Case cases[] = {{"ok", true},   {"", false},  {"a\\b", false}, {"a/b", false},
                          {"..", false},  {"a\x01", false}};
    for (bool network : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(network ? "network " : "one player ") + c.name);
            support::resetGame();
            buildDialogDefinitions();
            // The reset happens for each case, so the user name from SetUp has to be set again for
            // the saves folder to be found.
            std::strcpy(gGameMode.userName, "Demo");
            inGame();
            gMultiplayerManager.sessionOpen = network ? 1 : 0;
            // Cleared so that a name left by an earlier case cannot look like one accepted now.
            std::memset(gNetworkSaveName, 0, sizeof gNetworkSaveName);
            fillSaveGameList(10);
            typeSaveName(c.name.c_str());
            handleFileListButton(3);
            if (c.name.empty()) {
                // Unlike the other refused names, an empty one brings up no message: the list
                // simply stays open.
                EXPECT_EQ(gMenuHistory.openMenuId, 10) << "an empty name does nothing";
                continue;
            }
            if (!c.saves) {
                EXPECT_EQ(gMenuHistory.openMenuId, 11);
                EXPECT_EQ(gMenuHistory.pendingQuestion, 57);
                EXPECT_STREQ(gNetworkSaveName, "");
                continue;
            }
            if (network) {
                // In a network game the button writes no file itself. It closes the menu and sends
                // the name out as a chore.
                EXPECT_FALSE(gMenuHistory.isMenuOpen());
                EXPECT_STREQ(gNetworkSaveName, "ok");
                EXPECT_STREQ(reinterpret_cast<const char*>(gMultiplayerManager.choreBytes), "ok");
            } else {
                runFileAction();
                EXPECT_TRUE(fs::exists(saveFile("ok")));
            }
        }
    }
    // Longer names come from the list's rows: what a path cannot hold, and
    // in a network game what the 33-byte buffer cannot, is refused whole.
    for (bool network : {false, true}) {
        gMultiplayerManager.sessionOpen = network ? 1 : 0;
        // The 33 bytes include the terminating zero: 32 characters fit, while 33 need 34 bytes and
        // are refused in a network game only.
        EXPECT_TRUE(buildFileActionPath(std::string(32, 'n').c_str(), true));
        EXPECT_EQ(buildFileActionPath(std::string(33, 'n').c_str(), true), !network);
        EXPECT_FALSE(buildFileActionPath(std::string(81, 'n').c_str(), false));
    }
    gMultiplayerManager.sessionOpen = 0;
    // Nothing landed anywhere else in the user root.
    for (const auto& entry : fs::recursive_directory_iterator(folders->user().path())) {
        if (!entry.is_regular_file()) continue;
        // The exact parent folder is compared, so a file one level too high or in a subfolder of
        // the saves is caught as well.
        EXPECT_EQ(entry.path().parent_path(), savesFolder()) << entry.path();
    }
}

TEST_F(Menus, ANetworkSaveRunsOnceHoweverLongThePromptStays) {
    support::SmallWorld world(100);
    inGame();
    gMultiplayerManager.sessionOpen = 1;
    std::strcpy(gNetworkSaveName, "net");
    saveNetworkGameWithPrompt(0);
    // Network saves have their own ending, .msv, beside the .sav of one-player games.
    const fs::path file = savesFolder() / "net.msv";
    ASSERT_TRUE(fs::exists(file));
    // With the file gone, a second save would give itself away by creating it again during the
    // frames that follow.
    fs::remove(file);
    platform::clearDirectoryCache();
    for (int frame = 0; frame < 5; ++frame) runFileAction();
    EXPECT_FALSE(fs::exists(file)) << "saved again";

    // A name that would leave the saves folder is checked again before it
    // becomes a path, on the load as on the save.
    for (bool save : {true, false}) {
        // Clears the question left by the step before; otherwise the 57 from the save pass would
        // satisfy the check in the load pass.
        gMenuHistory.reset();
        gMainDialogWindow.close();
        // Written straight into the buffer, past the check made on the typed name, so only the
        // check before the path is built can refuse it.
        std::strcpy(gNetworkSaveName, "..\\x");
        if (save) saveNetworkGameWithPrompt(0);
        else loadNetworkGame();
        EXPECT_EQ(gMenuHistory.pendingQuestion, 57);
    }
    // The whole user root is searched because ..\x would end up one folder above the saves.
    for (const auto& entry : fs::recursive_directory_iterator(folders->user().path()))
        EXPECT_FALSE(entry.path().filename() == "x.msv") << entry.path();
}

TEST_F(Menus, OverwritingInANetworkGameSavesUnderTheCheckedFieldName) {
    support::SmallWorld world(100);
    inGame();
    gMultiplayerManager.sessionOpen = 1;
    {
        // Written directly because writeSave() makes .sav files, and the overwrite question in a
        // network game depends on an existing .msv.
        SaveBlockList list;
        buildGameStateBlockList(list);
        ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "mine.msv"), 1);
        ASSERT_TRUE(gSaveDataFile.write(list.entries()));
    }
    // An older name in the buffer: if the button did not replace it with the typed one, the chore
    // would save under the wrong name.
    std::strcpy(gNetworkSaveName, "stale");
    fillSaveGameList(10);
    typeSaveName("mine");
    handleFileListButton(3);
    ASSERT_EQ(gMenuHistory.pendingQuestion, 30);
    EXPECT_STREQ(gNetworkSaveName, "mine");
    // Filling the buffer with nonzero bytes shows that the terminating zero is sent too: without
    // it the comparison with "mine" would run on into 0xAA and fail.
    std::memset(gMultiplayerManager.choreBytes, 0xAA, 33);
    handleQuestionDialogButton(22);
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_STREQ(reinterpret_cast<const char*>(gMultiplayerManager.choreBytes), "mine");
}

// ---- Questions -----------------------------------------------------------

TEST_F(Menus, EachAnswerLeadsWhereItsQuestionSays) {
    struct Case {
        int32_t question;
        int32_t button;
        int32_t closingShown;
        int32_t requestedState;  // -1 none
        bool menuOpen;
        bool quit;
        int32_t dialog;  // the main window's dialog afterwards
    };
    // Button 22 is yes and 23 is no. Menu 5 is opened below the question, so an answer that only
    // goes back ends with dialog 5. Question 9 appears twice with yes: it requests state 26 while
    // the closing word is 0, and quits at once when it is 1.
    const Case cases[] = {
        {7, 22, 0, 106, false, false, -1},  {7, 23, 0, -1, true, false, 5},   {9, 22, 0, 26, false, false, -1},
        {9, 22, 1, -1, true, true, 11},     {9, 23, 0, -1, true, false, 5},   {52, 22, 0, 106, false, false, -1},
        {52, 23, 0, -1, true, false, 5},    {30, 22, 0, -1, true, false, 14}, {30, 23, 0, -1, true, false, 5},
        {53, 22, 0, -1, false, false, -1},  {54, 22, 0, -1, false, false, 150}, {54, 23, 0, -1, false, false, 150},
        {55, 22, 0, -1, true, false, 5},    {56, 23, 0, -1, true, false, 5},  {57, 22, 0, -1, true, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.question) + (c.button == 22 ? " yes" : " no"));
        support::resetGame();
        buildDialogDefinitions();
        inGame();
        gClosingSequenceWord = c.closingShown;
        // Lets anything still pending after the reset pass, so a request seen after the button can
        // only come from the answer.
        gGameMode.update();
        ASSERT_FALSE(gGameMode.requestPending());
        gMenuHistory.openMenu(5);
        gMenuHistory.pendingQuestion = c.question;
        gMenuHistory.openMenu(11);
        handleQuestionDialogButton(c.button);
        // requestedState counts only while a request is pending; otherwise -1 stands for none, as
        // in the table.
        EXPECT_EQ(gGameMode.requestPending() ? gGameMode.requestedState : -1, c.requestedState);
        EXPECT_EQ(gMenuHistory.isMenuOpen(), c.menuOpen);
        EXPECT_EQ(gDisplay.quitRequest != 0, c.quit);
        EXPECT_EQ(gMainDialogWindow.shownId, c.dialog);
        // Holds for both answers to question 52, yes and no.
        if (c.question == 52) {
            EXPECT_EQ(gGameMode.menuOpenedFromHiddenInterface, 1);
        }
    }
    // Put back so that the last case cannot affect tests that run later.
    gClosingSequenceWord = 0;
}

TEST_F(Menus, RestartingKeepsTheBriefingWordAsItWas) {
    // Both values are tried, so neither a restart that sets the word nor one that clears it would
    // pass.
    for (uint32_t word : {0u, 1u}) {
        support::resetGame();
        buildDialogDefinitions();
        inGame();
        gMissionManager.briefingDisabled = word;
        gMenuHistory.openMenu(5);
        // Here the button and the question it raises share the number 44.
        handleGameMenuButton(44);
        ASSERT_EQ(gMenuHistory.pendingQuestion, 44);
        handleQuestionDialogButton(22);
        EXPECT_FALSE(gMenuHistory.isMenuOpen());
        EXPECT_EQ(gMissionManager.briefingDisabled, word);
    }
}

}  // namespace
