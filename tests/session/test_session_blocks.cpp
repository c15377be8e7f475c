// The session's saved blocks: the records, the tail and the cycle step
// come back byte for byte, the unsaved counts as 0, the session's words of
// block 3210 as they were (a new game's when the file has none), and a
// hostile image is brought into range before anything indexes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_save_blocks.h"
#include "support/small_world.h"
#include "session_fixture.h"

namespace {

// Sends the session through its save blocks in memory and checks what comes back. save() writes
// the current globals to a byte vector; load() resets the session and the tutorial, reads the
// vector and returns the session's lines from standard error, so an empty string means that
// nothing was reported as repaired. The tests spoil or set fields directly, go through that pair
// and compare, and the last one also runs session methods on the repaired state. Everything works
// on shared globals, so whatever a test wants to compare later must be copied before load().
class SessionBlocksTest : public SessionTest {
protected:
    static std::vector<uint8_t> save(bool withWords = true) {
        SaveBlockList list;
        addSessionSaveBlocks(list);
        // Skipping the entry leaves the words out of the file, which stands in for a save that
        // lacks the block.
        if (!withWords) list.find(SESSION_WORDS_BLOCK_ID)->skip = 1;
        std::vector<uint8_t> file;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
        return file;
    }
    // Loads into a session reset as a fresh process has it; what the load
    // check said on standard error.
    static std::string load(const std::vector<uint8_t>& file) {
        // After the reset, a value found later must come from the file or be a new game's; it
        // cannot be left over from before the save.
        gGameSession.reset();
        // The tutorial's step and flags travel in the session's words, so they are reset along
        // with the session.
        gTutorialController = TutorialController{};
        SaveBlockList list;
        addSessionSaveBlocks(list);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
        const std::string all = testing::internal::GetCapturedStderr();
        std::string said;
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            // A last line without a line break ends at the end of the text; substr() cuts the
            // length to fit, and at then passes the end and stops the loop.
            if (end == std::string::npos) end = all.size();
            // The + 1 keeps the line break, so callers can count reports by counting '\n'.
            const std::string line = all.substr(at, end - at + 1);
            if (line.find("nembrel: session:") != std::string::npos) said += line;
            at = end + 1;
        }
        return said;
    }
};

TEST_F(SessionBlocksTest, TheImageComesBackByteForByteAndTheUnsavedCountsAsZero) {
    // Any bytes, made valid by the load check first: what is left is what a
    // running game may hold.
    std::mt19937 random(67);
    // The saved part is the first GAME_SESSION_SAVED_BYTES of the object, so a field that must be
    // saved as part of this image has to lie within them.
    auto* bytes = reinterpret_cast<uint8_t*>(&gGameSession);
    // The generator has a fixed seed, so every run checks the same bytes.
    for (size_t i = 0; i < GAME_SESSION_SAVED_BYTES; ++i) bytes[i] = static_cast<uint8_t>(random());
    testing::internal::CaptureStderr();
    EXPECT_GT(gGameSession.checkAfterLoad(), 0);
    testing::internal::GetCapturedStderr();
    // The round trip below relies on this: load() runs the check again, and a second repair would
    // change bytes and print a report.
    EXPECT_EQ(gGameSession.checkAfterLoad(), 0) << "a repaired image needs no second repair";
    // In range for the load check, unlike the 200 that a case further down expects to become 0.
    gGameSession.cycleStep = 137;
    std::vector<uint8_t> image(bytes, bytes + GAME_SESSION_SAVED_BYTES);
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        // Not zero when saved, so a count that wrongly reached the file would come back as 7.
        gGameSession.zeroPriorityCount[p] = 7;
        gGameSession.noRoomFlag[p] = 1;
    }
    const std::vector<uint8_t> file = save();
    // Set once more after the save, so the zeros expected below have to come from loading.
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        gGameSession.zeroPriorityCount[p] = 7;
        gGameSession.noRoomFlag[p] = 1;
    }
    EXPECT_EQ(load(file), "");
    EXPECT_EQ(gGameSession.cycleStep, 137);
    EXPECT_EQ(std::memcmp(image.data(), &gGameSession, GAME_SESSION_SAVED_BYTES), 0);
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        EXPECT_EQ(gGameSession.zeroPriorityCount[p], 0) << p;
        EXPECT_EQ(gGameSession.noRoomFlag[p], 0) << p;
    }
}

TEST_F(SessionBlocksTest, TheSessionsWordsComeBackAndAFileWithoutThemStartsThemAfresh) {
    GameSession& s = gGameSession;
    // The values are chosen to differ from a new game's, where fog and meal setting are 1 and the
    // wasp count is 0; a word that was not restored would show.
    s.fogOfWar = 0;
    s.fribulansActive = 0;
    s.mealSetting = 0;
    s.fogChanged = 1;
    s.liveWaspCount = 12;
    s.litterWarningLevel = 40;
    s.colonistsToArrive[3] = 4;
    s.lastHarvesterDeathX[2] = 251;
    s.attackOrder[4] = 1;
    s.creaturesInBaseCount[1] = 3;
    s.creaturesInBaseCountPrevious[1] = 2;
    s.colonistsAtBase[2] = 5;
    s.shippedGoods[4][34] = 99;
    gTutorialController.step = 48;
    gTutorialController.oxygenFlag = 1;
    gTutorialController.forcedStation = 1;
    // Brings the block's image up to date with the fields just set, so that it can be copied.
    writeSessionBlockImages();
    // A copy, not a reference: the image is written again after the load and compared with this
    // one.
    const SessionWordsImage written = sessionWordsImage();
    const std::vector<uint8_t> file = save();
    EXPECT_EQ(load(file), "");
    EXPECT_EQ(s.fogOfWar, 0);
    EXPECT_EQ(s.fribulansActive, 0);
    EXPECT_EQ(s.mealSetting, 0);
    EXPECT_EQ(s.fogChanged, 1u);
    EXPECT_EQ(s.liveWaspCount, 12);
    EXPECT_EQ(s.litterWarningLevel, 40);
    EXPECT_EQ(s.colonistsToArrive[3], 4);
    EXPECT_EQ(s.lastHarvesterDeathX[2], 251);
    EXPECT_EQ(s.attackOrder[4], 1u);
    EXPECT_EQ(s.creaturesInBaseCount[1], 3u);
    EXPECT_EQ(s.creaturesInBaseCountPrevious[1], 2u);
    EXPECT_EQ(s.colonistsAtBase[2], 5);
    EXPECT_EQ(s.shippedGoods[4][34], 99u);
    EXPECT_EQ(gTutorialController.step, 48);
    EXPECT_EQ(gTutorialController.oxygenFlag, 1);
    EXPECT_EQ(gTutorialController.forcedStation, 1u);
    // Rebuilt from the loaded fields, so the comparison also covers words that have no line of
    // their own above.
    writeSessionBlockImages();
    EXPECT_EQ(std::memcmp(&written, &sessionWordsImage(), sizeof written), 0) << "every word, field by field";

    // Written as a file without the block, read back over a changed game.
    const std::vector<uint8_t> older = save(false);
    s.fogOfWar = 0;
    s.liveWaspCount = 3;
    gTutorialController.step = 9;
    // A file without the words is no fault: the load succeeds and the session reports nothing.
    EXPECT_EQ(load(older), "");
    EXPECT_EQ(s.fogOfWar, 1);
    EXPECT_EQ(s.mealSetting, 1);
    EXPECT_EQ(s.liveWaspCount, 0);
    EXPECT_EQ(s.colonistsToArrive[3], 0);
    EXPECT_EQ(gTutorialController.step, 0);
}

TEST_F(SessionBlocksTest, AHostileImageIsRepairedBeforeAnythingIndexesWithIt) {
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas below capture nothing; each works
        // only on the session passed to it.
        void (*spoil)(GameSession&);
        bool (*repaired)(const GameSession&);
        const char* said;
    };
    // Each row spoils one field and names the value it must fall back to. Entries of the request
    // and repair lists become 65535, the four-hourly count of 5000 is cut to 720 and player kind 7
    // becomes a person; the other rows expect 0.
    const Case cases[] = {
        {"request count 5000", [](GameSession& s) { s.players[2].droidRequestCount = 5000; },
         [](const GameSession& s) { return s.players[2].droidRequestCount == 0; }, "droid request count 5000"},
        {"repair count -3", [](GameSession& s) { s.players[1].repairCount = -3; },
         [](const GameSession& s) { return s.players[1].repairCount == 0; }, "repair count -3"},
        {"list entry 1200", [](GameSession& s) { s.players[1].droidRequestList[3] = 1200; },
         [](const GameSession& s) { return s.players[1].droidRequestList[3] == 65535; }, "droid request list entry 1200"},
        {"repair list entry 600", [](GameSession& s) { s.players[4].repairList[0] = 600; },
         [](const GameSession& s) { return s.players[4].repairList[0] == 65535; }, "repair list entry 600"},
        {"request state 7", [](GameSession& s) { s.players[3].droidRequests[9].state = 7; },
         [](const GameSession& s) { return s.players[3].droidRequests[9].state == 0; }, "droid request state 7"},
        {"a request's structure past the array",
         [](GameSession& s) { s.players[1].droidRequests[4].structure = 30000; },
         [](const GameSession& s) { return s.players[1].droidRequests[4].structure == 0; }, "droid request structure"},
        {"PlayerKind 7", [](GameSession& s) { s.players[3].playerKind = 7; },
         [](const GameSession& s) { return s.players[3].playerKind == PLAYER_KIND_PERSON; }, "player kind 7"},
        {"a roster slot past the peep array",
         [](GameSession& s) {
             s.players[1].roster[2] = 600;
             // A roster slot and its serial belong together. The serial is set as well, so the
             // case shows that both are cleared when the slot is out of range.
             s.players[1].rosterSerials[2] = 44;
         },
         [](const GameSession& s) { return s.players[1].roster[2] == 0 && s.players[1].rosterSerials[2] == 0; },
         "roster slot 600"},
        {"history index 900", [](GameSession& s) { s.tail.historyIndex = 900; },
         [](const GameSession& s) { return s.tail.historyIndex == 0; }, "hourly history index 900"},
        {"four-hourly count 5000", [](GameSession& s) { s.tail.producedHistoryCount = 5000; },
         [](const GameSession& s) { return s.tail.producedHistoryCount == 720; }, "four-hourly history count"},
        {"registered count 300", [](GameSession& s) { s.players[2].registeredStructureCount = 300; },
         [](const GameSession& s) { return s.players[2].registeredStructureCount == 0; }, "registered structure count 300"},
        {"production count 501", [](GameSession& s) { s.players[2].productionEntryCount = 501; },
         [](const GameSession& s) { return s.players[2].productionEntryCount == 0; }, "production entry count 501"},
        {"trade list count 36", [](GameSession& s) { s.tail.tradeListCount = 36; },
         [](const GameSession& s) { return s.tail.tradeListCount == 0; }, "trade list count 36"},
        {"reserve ring index 50", [](GameSession& s) { s.tail.airHistoryIndex = 50; },
         [](const GameSession& s) { return s.tail.airHistoryIndex == 0; }, "air history index 50"},
        {"periodic pick 13", [](GameSession& s) { s.players[4].periodicPick = 13; },
         [](const GameSession& s) { return s.players[4].periodicPick == 0; }, "periodic pick 13"},
        {"pick counter 1200", [](GameSession& s) { s.players[4].ticksSincePeriodicPick = 1200; },
         [](const GameSession& s) { return s.players[4].ticksSincePeriodicPick == 0; }, "periodic pick counter 1200"},
        {"wage counter 4", [](GameSession& s) { s.players[1].hoursSincePayday = 4; },
         [](const GameSession& s) { return s.players[1].hoursSincePayday == 0; }, "wage counter 4"},
        {"cycle step 200", [](GameSession& s) { s.cycleStep = 200; },
         [](const GameSession& s) { return s.cycleStep == 0; }, "cycle step 200"},
        {"hour 24", [](GameSession& s) { s.tail.hour = 24; }, [](const GameSession& s) { return s.tail.hour == 0; },
         "hour 24"},
        {"a robot order's plant past the array", [](GameSession& s) { s.tail.robotOrders[2][5].plant = 4000; },
         [](const GameSession& s) { return s.tail.robotOrders[2][5].plant == 0; }, "robot order plant 4000"},
    };
    for (const Case& c : cases) {
        // Starts clean each time, so the single report expected below can only be about this row's
        // field.
        gGameSession.reset();
        c.spoil(gGameSession);
        // The save writes the spoiled value as it stands; the repair happens on the way back in.
        const std::string said = load(save());
        EXPECT_TRUE(c.repaired(gGameSession)) << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        // One line break means one report: repairing the field must not set off a second message
        // about another.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": once";
    }

    // Many of one kind are reported once.
    gGameSession.reset();
    // Every entry is out of range, yet one line is expected for the whole list, so a badly damaged
    // file does not flood the output.
    for (uint16_t& e : gGameSession.players[1].droidRequestList) e = 2000;
    const std::string said = load(save());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(SessionBlocksTest, ARepairedImageRunsInsideItsArrays) {
    // The session methods called after the load work on peeps and the map, so a world has to exist
    // first.
    support::SmallWorld world(100);
    gGameSession.tail.historyIndex = 900;
    gGameSession.players[1].roster[0] = 30000;
    gGameSession.players[2].periodicPick = 60000;
    gGameSession.players[2].ticksSincePeriodicPick = 60000;
    gGameSession.players[1].hoursSincePayday = 400;
    // A kind whose hours payWages() counts; the last expectation depends on it.
    gGameSession.players[1].playerKind = 0;
    load(save());
    // These calls use the fields spoiled above: the history index, the roster slot, the periodic
    // pick and the wage counter.
    gGameSession.recordKill(1);
    gGameSession.refreshRosters();
    gGameSession.redrawPeriodicPicks();
    gGameSession.payWages();
    // The index 900 was repaired to 0, so the kill is counted in the first history entry.
    EXPECT_EQ(gGameSession.tail.killsHistory[1][0], 1);
    // Slot 30000 was cleared to 0, which the refresh does not count as a colonist.
    EXPECT_EQ(gGameSession.players[1].rosterCount, 0);
    // The wage counter of 400 fell back to 0 and the one payWages() call made it 1, so no payday
    // was due.
    EXPECT_EQ(gGameSession.players[1].hoursSincePayday, 1);
}

}  // namespace
