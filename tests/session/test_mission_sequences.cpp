// The win and loss sequences through the frame loop: the result is decided
// at a tick, then frames play the film on channel 0 and the caption while no
// tick runs, and the win or lose screen's state is asked for; a loss holds
// its caption 3,500 ms first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "audio/video_player.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "support/call_log.h"
#include "support/campaign_writer.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "support/video_writer.h"

namespace {

constexpr uint32_t FRAME_MS = 100;

class MissionSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
        clock.ms = 5000;
        gDisplay.installBackend(display.backend());
        platform::installEventSource(events.source());
        platform::installClock(clock.source());
        gDisplay.start(0, 1);
        gGameMode.requestDelay = -1;
        support::TestVideo film;
        film.width = 16;
        film.height = 12;
        film.frames = 3;
        film.framesPerSecond = 10;
        for (const char* name : {"binks/sunrise.bik", "binks/sunset.bik"})
            ASSERT_TRUE(data.write(name, support::makeTestVideo(film)));
        // A game running at four ticks a frame.
        gGameMode.state = 14;
        gGameMode.gameRunning = 1;
        gGameMode.tickRate = 40;
    }
    void TearDown() override {
        gVideoPlayer.reset();
        platform::installClock(platform::systemClock());
        platform::installEventSource(platform::emptyEventSource());
        gDisplay.shutdown();
        gDisplay.installBackend(platform::nullDisplayBackend());
        support::resetGame();
    }

    void frame() {
        gFrameTimer.elapsedMs = FRAME_MS;
        runFrame();
        clock.ms += FRAME_MS;
    }
    // Frames until the sequence no longer holds the ticks; the frames run,
    // with the film's channel seen open in one of them.
    int playSequence(bool* filmShown) {
        int frames = 0;
        for (; frames < 200 && gMissionSequence.holdsTicks(); ++frames) {
            frame();
            *filmShown = *filmShown || gVideoPlayer.isOpen(0);
        }
        return frames;
    }

    support::TempDir data;
    support::TempDir user;
    platform::FakeClock clock;
    platform::ScriptedEventSource events;
    platform::RecordingDisplayBackend display;
};

TEST_F(MissionSequenceTest, AWonMissionPlaysItsSequenceWithoutATickAndAsksForTheWinScreen) {
    MissionManager& m = gMissionManager;
    m.events[0] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_WIN);
    m.eventCount = 1;
    support::CallLog log;
    // The first frame's ticks reach the armed step: the event fires, the
    // next tick records the win and asks for the sequence, and the frame
    // runs no tick after it.
    frame();
    ASSERT_EQ(m.result, RESULT_WIN_SHOWN);
    EXPECT_EQ(log.count("MissionManager::recordMissionWon"), 1);
    ASSERT_TRUE(gMissionSequence.holdsTicks());
    const uint32_t tick = gGameMode.gameTick;
    const int ticksRun = log.count("GameSession::worldTick");
    const int serviced = log.count("MultiplayerManager::serviceConnection");
    bool filmShown = false;
    const int frames = playSequence(&filmShown);
    EXPECT_GE(frames, 3) << "the film's three frames";
    EXPECT_LT(frames, 20);
    EXPECT_TRUE(filmShown);
    EXPECT_EQ(gGameMode.gameTick, tick);
    EXPECT_EQ(log.count("GameSession::worldTick"), ticksRun);
    EXPECT_EQ(log.count("MultiplayerManager::serviceConnection") - serviced, frames) << "the connection goes on";
    EXPECT_EQ(gGameMode.requestedState, 104);
    EXPECT_EQ(m.result, RESULT_WIN_SHOWN);
    EXPECT_EQ(log.count("MissionManager::recordMissionWon"), 1);
}

TEST_F(MissionSequenceTest, ALostMissionHoldsItsCaptionBeforeTheLoseScreen) {
    MissionManager& m = gMissionManager;
    m.events[0] = support::missionEvent({{CONDITION_NO_BRIDGE}}, ACTION_LOSE);
    m.eventCount = 1;
    frame();
    ASSERT_EQ(m.result, RESULT_LOSS_SHOWN);
    ASSERT_EQ(gMissionSequence.kind(), MISSION_SEQUENCE_LOSS);
    const uint32_t tick = gGameMode.gameTick;
    // The film ends after its three frames; the caption then stays 3,500 ms.
    int frames = 0;
    for (; frames < 50 && !gVideoPlayer.isFinished(0); ++frames) frame();
    ASSERT_LT(frames, 50);
    const uint32_t filmEnded = clock.ms;
    uint32_t askedAt = 0;
    for (int f = 0; f < 100 && gMissionSequence.holdsTicks(); ++f) {
        EXPECT_EQ(gGameMode.requestedState, 0) << "held";
        frame();
        askedAt = clock.ms;
    }
    EXPECT_GE(askedAt - filmEnded, 3500u - FRAME_MS);
    EXPECT_LE(askedAt - filmEnded, 3500u + 2 * FRAME_MS);
    EXPECT_EQ(gGameMode.requestedState, 105);
    EXPECT_EQ(gGameMode.gameTick, tick);
    EXPECT_EQ(m.lossReason, LOSS_NO_BRIDGE);
}

TEST_F(MissionSequenceTest, ASurviveUntilMissionReachesItsSequence) {
    MissionManager& m = gMissionManager;
    m.events[0] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_WIN, 0, 0, 1);
    m.eventCount = 1;
    m.findTimedEnding();
    ASSERT_EQ(m.timeLimitMode, TIME_LIMIT_SURVIVE);
    // An hour of ticks, then the tick that finds the time-limit icon done.
    for (int f = 0; f < 80 && !gMissionSequence.holdsTicks(); ++f) frame();
    ASSERT_TRUE(gMissionSequence.holdsTicks());
    EXPECT_EQ(gGameSession.tail.hour, 1);
    bool filmShown = false;
    playSequence(&filmShown);
    EXPECT_TRUE(filmShown);
    EXPECT_EQ(gGameMode.requestedState, 104);
}

TEST_F(MissionSequenceTest, AMissingFilmEndsTheSequenceAtOnce) {
    platform::clearDirectoryCache();
    ASSERT_TRUE(data.write("binks/sunrise.bik", std::vector<uint8_t>{1, 2, 3}));
    platform::clearDirectoryCache();
    gMissionManager.result = RESULT_WIN_SHOWN;
    gMissionSequence.request(MISSION_SEQUENCE_WIN);
    testing::internal::CaptureStderr();
    frame();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(gMissionSequence.holdsTicks());
    EXPECT_EQ(gGameMode.requestedState, 104);
}

}  // namespace
