// Advisor pop-ups over the started sound system and the video player, under
// the fake clock; and the day hooks' countdown, across a saved game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "audio/speech_fixture.h"
#include "audio/video_player.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_save_blocks.h"
#include "session_fixture.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "support/video_writer.h"

namespace {

MissionManager& m() { return gMissionManager; }

constexpr int32_t MESSAGE = 521;
const char* const JINGLE_BOSS = "rival\\rival_announce01.wav";
const char* const JINGLE = "computer\\popup_jingle.wav";
const char* const MESSAGE_FILE = "director\\director_alarm01.wav";

class PopupTest : public soundtest::SpeechTest {
protected:
    // The base fixture is set up before any sound or clip is put in place, and TearDown goes the
    // other way: the video player is reset before the base is taken down.
    void SetUp() override {
        SpeechTest::SetUp();
        putPhrase(JINGLE_BOSS, 1000, 4410);  // 100 ms
        putPhrase(JINGLE, 1000, 4410);
        putPhrase(MESSAGE_FILE, 1000, 4410);
        for (int32_t n = 1; n <= 5; ++n)
            putPhrase(("corvane holdings\\cvh_motto0" + std::to_string(n) + ".wav").c_str(), 1000, 4410);
        // Two frames keep the clip short, so the tests can wait for its end within a bounded
        // number of frames.
        support::TestVideo clip;
        clip.frames = 2;
        clip.alpha = true;
        for (const char* name : {"ashcombe_popup_1", "ashcombe_popup_2", "ashcombe_popup_3"})
            put(std::string("binks\\") + name + ".bik", support::makeTestVideo(clip));
    }
    void TearDown() override {
        gVideoPlayer.reset();
        SpeechTest::TearDown();
    }
    // Frames of 20 ms: the sound plays on and the pop-up runs.
    void frames(int32_t n) {
        // The pop-up is stepped after the sound of the same frame, once per 20 ms, so a frame
        // count converts straight to time: 24 frames are 480 ms and 26 are 520 ms.
        for (int32_t i = 0; i < n; ++i) {
            runFrames(1);
            m().runAdvisorPopup();
        }
    }
    void busyEveryVoiceChannel() {
        // At the rate where 4410 frames last 100 ms, 441000 last ten seconds, so none of the five
        // channels falls free while a test queues its pop-ups.
        putWav("fx\\long.wav", support::constantFrames(441000, 1, 500));
        for (int32_t channel : {7, 3, 4, 5, 6}) gSoundSystem.playOnce(channel, "fx\\long.wav");
    }
};

TEST_F(PopupTest, ASecondPopupWhileOneIsPendingIsIgnored) {
    m().queuePopupBoss(MESSAGE);
    ASSERT_EQ(m().popup.speechId, MESSAGE);
    EXPECT_NE(m().popup.channel, 0);
    // Without this jump the second call could be turned away by the guard, and the test would pass
    // without proving that the pending pop-up blocks it.
    clock.ms += 5000;  // past the jingle's repeat guard
    m().queuePopupOrla(424);
    EXPECT_EQ(m().popup.speechId, MESSAGE);
    EXPECT_EQ(m().popup.style, POPUP_BOSS);
}

TEST_F(PopupTest, WithoutAChannelForTheJingleNoStyleIsQueued) {
    busyEveryVoiceChannel();
    using Queue = void (MissionManager::*)(int32_t);
    // Each refusal must leave speechId at 0, so the next style also starts with nothing pending
    // and is refused for want of a channel alone.
    for (Queue q : {&MissionManager::queuePopupBoss, &MissionManager::queuePopupOrla, &MissionManager::queuePopupBrann,
                    &MissionManager::queuePopupKeld}) {
        (m().*q)(MESSAGE);
        EXPECT_EQ(m().popup.speechId, 0);
    }
}

TEST_F(PopupTest, TheTutorialTakesNoPopup) {
    gGameMode.tutorialRunning = 1;
    m().queuePopupKeld(MESSAGE);
    EXPECT_EQ(m().popup.speechId, 0);
}

TEST_F(PopupTest, TheBossWaitsHalfASecondTwiceAndHisMottoLeavesTheSharedTable) {
    // Both cursors are noted before queuing, so a draw from the shared table in any phase up to
    // the message shows in the comparison at the end.
    const uint32_t mainCursor = gRandomTable.mainCursor;
    const uint32_t secondCursor = gRandomTable.secondaryCursor;
    m().queuePopupBoss(MESSAGE);
    ASSERT_EQ(m().popup.speechId, MESSAGE);
    // The 100 ms jingle plays out.
    int32_t n = 0;
    while (m().popup.phase == 0 && n++ < 50) frames(1);
    // The loop gives up after 50 frames, one second, so a pop-up stuck on its jingle fails here
    // instead of hanging the test.
    ASSERT_EQ(m().popup.phase, 1);
    frames(24);  // 480 ms
    EXPECT_EQ(m().popup.phase, 1);
    // 520 ms in all since phase 1 began; checking at 480 and 520 brackets the half second without
    // resting on the exact frame.
    frames(2);
    ASSERT_EQ(m().popup.phase, 2);
    EXPECT_TRUE(gVideoPlayer.isOpen(POPUP_VIDEO_CHANNEL)) << "the opening clip";
    n = 0;
    while (m().popup.phase == 2 && n++ < 50) frames(1);
    ASSERT_EQ(m().popup.phase, 3);
    // The second wait is measured the same way, counted from the frame in which the clip ended.
    frames(24);
    EXPECT_EQ(m().popup.phase, 3);
    frames(2);
    EXPECT_EQ(m().popup.phase, 4) << "the message said";
    EXPECT_EQ(m().popup.speechId, MESSAGE);
    EXPECT_EQ(gRandomTable.mainCursor, mainCursor);
    EXPECT_EQ(gRandomTable.secondaryCursor, secondCursor);
}

TEST_F(PopupTest, LeavingTheGameClosesTheClipAndStartsThePopupAgainOnReturn) {
    m().queuePopupBoss(MESSAGE);
    int32_t n = 0;
    while (m().popup.phase < 2 && n++ < 100) frames(1);
    ASSERT_EQ(m().popup.phase, 2);
    ASSERT_TRUE(gVideoPlayer.isOpen(POPUP_VIDEO_CHANNEL));
    // A single frame in this state is enough to close the clip and drop the phase to 0, while the
    // speech id stays, so the message is kept.
    gGameMode.state = 106;
    frames(1);
    EXPECT_FALSE(gVideoPlayer.isOpen(POPUP_VIDEO_CHANNEL));
    EXPECT_EQ(m().popup.phase, 0);
    EXPECT_EQ(m().popup.speechId, MESSAGE);
    // Nothing is queued again: the kept id alone carries the pop-up from phase 0 back to its clip.
    gGameMode.state = 14;
    n = 0;
    while (m().popup.phase < 2 && n++ < 100) frames(1);
    EXPECT_EQ(m().popup.phase, 2);
}

// ---- Day hooks.

class DayHookTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        world = std::make_unique<support::SmallWorld>(400);
        world->putStructure(10, 5, MISSION_PLAYER, 200, 200).putStructure(11, 6, MISSION_PLAYER, 220, 200);
    }
    static std::vector<uint8_t> save() {
        SaveBlockList list;
        addSessionSaveBlocks(list);
        std::vector<uint8_t> file;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
        return file;
    }
    static bool load(const std::vector<uint8_t>& file) {
        // Clearing the manager first means a hook found after loading came from the file, not from
        // what was still in memory.
        m().reset();
        SaveBlockList list;
        addSessionSaveBlocks(list);
        testing::internal::CaptureStderr();
        const bool ok = gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false);
        testing::internal::GetCapturedStderr();
        return ok;
    }
    // Members are destroyed after TearDown, so the closing reset runs while this world still
    // exists.
    std::unique_ptr<support::SmallWorld> world;
};

TEST_F(DayHookTest, ThePlantsAlarmStaggersThePlantsOnceAfterItsCountdownAcrossASave) {
    m().scheduleDayHook(1);
    EXPECT_EQ(m().dayHookMode, 1);
    EXPECT_EQ(m().dayHookCountdown, 1600);
    for (int32_t t = 0; t < 1000; ++t) m().runDayHookCountdown();
    const std::vector<uint8_t> file = save();
    ASSERT_TRUE(load(file));
    EXPECT_EQ(m().dayHookMode, 1);
    EXPECT_EQ(m().dayHookCountdown, 600);
    // 1600 less the 1000 calls before the save leaves 600: after 599 more one is left and nothing
    // has happened, and the next call fires the hook.
    for (int32_t t = 0; t < 599; ++t) m().runDayHookCountdown();
    EXPECT_EQ(gStructureManager.records[10].destructionCountdown, 0);
    m().runDayHookCountdown();
    EXPECT_EQ(m().dayHookMode, 0);
    EXPECT_EQ(gStructureManager.records[10].destructionCountdown, 25);
    EXPECT_EQ(gStructureManager.records[11].destructionCountdown, -45);
    // Zeroed so that a second firing would show; 2000 calls are more than another full countdown
    // of 1600.
    gStructureManager.records[10].destructionCountdown = 0;
    for (int32_t t = 0; t < 2000; ++t) m().runDayHookCountdown();
    EXPECT_EQ(gStructureManager.records[10].destructionCountdown, 0) << "once";
}

TEST_F(DayHookTest, TheWorkHookFinishesTheMissionPlayersStructure) {
    world->putStructure(20, 44, 2, 240, 240).putStructure(21, 44, MISSION_PLAYER, 260, 240);
    // The local player is made the owner of record 20, so a hook that went by the local player
    // would finish the wrong structure.
    gMultiplayerManager.localPlayer = 2;
    // This mode acts within the call itself, with no countdown to run.
    m().scheduleDayHook(2);
    EXPECT_EQ(gStructureManager.records[21].cycle, 100);
    EXPECT_EQ(gStructureManager.records[20].cycle, 0) << "not this machine's player's";
}

TEST_F(DayHookTest, SavedHookAndDropWordsOutsideTheirRangesRefuseTheFile) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which works here because
        // the manager is reached through a free function.
        void (*spoil)();
    };
    const Case cases[] = {
        {"hook mode", [] { m().dayHookMode = 2; }},
        {"countdown", [] { m().dayHookCountdown = 1601; }},
        {"difficulty", [] { m().difficulty = 2; }},
        {"negative difficulty", [] { m().difficulty = -1; }},
        {"drops-idle word", [] { m().dropsIdle = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a reset manager, so the file holds just one spoiled word and the
        // refusal can be laid to it.
        m().reset();
        c.spoil();
        EXPECT_FALSE(load(save()));
    }
    // The counterpart to the refusals: a difficulty within range passes through the same save and
    // load and is accepted.
    m().reset();
    m().difficulty = 0;
    ASSERT_TRUE(load(save()));
    EXPECT_EQ(m().difficulty, 0);
}

}  // namespace
