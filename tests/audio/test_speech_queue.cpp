/*
 * Checks the advisor's speech by listening to what comes out. Tests that listen write phrase files
 * with one constant level each, such as 1000 or 2000, so the level heard tells which phrase is
 * playing. A loop moves a fake clock, updates the speech manager and renders sound, and the
 * recorded times are then compared with the expected pauses. Other tests skip the sound and look
 * at the queue's entries or at which sound channels are busy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "audio/speech_manager.h"
#include "content/speech_phrases.h"
#include "net/multiplayer_manager.h"
#include "speech_fixture.h"

namespace {

using soundtest::SpeechTest;

// Frames of 20 ms in which the output level of the advisor's channel is
// recorded, so a test can tell which phrase played when.
struct Timeline {
    std::vector<std::pair<uint32_t, int>> frames;  // (time, left level)

    // A result of 0 means the level was never heard. It cannot be mistaken for a time, because
    // run() moves the clock before it records, and tests check for 0 before subtracting times.
    uint32_t firstAt(int level) const {
        for (const auto& f : frames) {
            if (std::abs(f.second - level) <= 2) return f.first;
        }
        return 0;
    }
    // Scans to the end without stopping, so this is the last step in which the level was heard. A
    // pause is the next phrase's firstAt() minus this value.
    uint32_t lastAt(int level) const {
        uint32_t last = 0;
        for (const auto& f : frames) {
            if (std::abs(f.second - level) <= 2) last = f.first;
        }
        return last;
    }
};

class SpeechQueueTest : public SpeechTest {
protected:
    // The order within a step matters: time moves, the manager reacts, and then the sound is
    // rendered. A phrase started by this update is therefore recorded with this step's time, and
    // times are exact to one step of 20 ms.
    Timeline run(int frames) {
        Timeline timeline;
        for (int i = 0; i < frames; ++i) {
            clock.ms += 20;
            gSpeechManager.update();
            std::vector<int16_t> out = render(soundtest::FRAME_OUTPUT);
            timeline.frames.emplace_back(clock.ms, out[0]);
        }
        return timeline;
    }
};

TEST_F(SpeechQueueTest, SameRequestIsQueuedOnceButOneDifferentWordKeepsBoth) {
    // 529 + 65536 keeps 529 in its low 16 bits, and 6 - 65536 keeps 6, so the third call below
    // also counts as a duplicate. Changing the last word from 6 to 7 is enough to make a new
    // entry.
    gSpeechManager.queueThreePhrasesWithArgs(529, 1, 2, 170, 3, 4, 0, 5, 6);
    gSpeechManager.queueThreePhrasesWithArgs(529, 1, 2, 170, 3, 4, 0, 5, 6);
    EXPECT_EQ(gSpeechManager.queueCount, 1);
    // Words compare as signed 16-bit values.
    gSpeechManager.queueThreePhrasesWithArgs(529 + 65536, 1, 2, 170, 3, 4, 0, 5, 6 - 65536);
    EXPECT_EQ(gSpeechManager.queueCount, 1);
    gSpeechManager.queueThreePhrasesWithArgs(529, 1, 2, 170, 3, 4, 0, 5, 7);
    EXPECT_EQ(gSpeechManager.queueCount, 2);
    gSpeechManager.queueRequest(0, 1, 1, 0, 1, 1, 0, 1, 1);  // no phrase at all
    EXPECT_EQ(gSpeechManager.queueCount, 2);
    // Two entries are already queued, so the entry with argument i lands in slot i + 2. Finding 97
    // in the last slot shows that requests beyond the limit are dropped and do not push out older
    // ones.
    for (int i = 0; i < 200; ++i) gSpeechManager.queuePhraseWithArgs(528, i, 0);
    EXPECT_EQ(gSpeechManager.queueCount, SPEECH_QUEUE_SIZE);
    EXPECT_EQ(gSpeechManager.queue[SPEECH_QUEUE_SIZE - 1].args[0], 97);
}

TEST_F(SpeechQueueTest, PhrasesFollowOneAnotherWithTheirPauses) {
    putPhrase("computer\\base_maintenance02.wav", 1000);  // 529, 100 ms
    putPhrase("computer\\combine_power12.wav", 2000);     // 170
    putPhrase("computer\\base_maintenance01.wav", 3000);  // 528
    gSpeechManager.queueTwoPhrases(529, 170);
    gSpeechManager.queuePhrase(528);
    // 150 steps are 3 s. Three phrases of 100 ms with pauses of 300 and 1000 ms need about 1.6 s.
    Timeline t = run(150);
    uint32_t end529 = t.lastAt(1000);
    uint32_t start170 = t.firstAt(2000);
    uint32_t end170 = t.lastAt(2000);
    uint32_t start528 = t.firstAt(3000);
    ASSERT_NE(end529, 0u);
    ASSERT_NE(start170, 0u);
    ASSERT_NE(start528, 0u);
    // Phrases of one request are 300 ms apart, while separate requests are 1000 ms apart. The
    // upper bounds allow two more steps of 20 ms.
    EXPECT_GE(start170 - end529, 300u);
    EXPECT_LE(start170 - end529, 340u);
    EXPECT_GE(start528 - end170, 1000u);
    EXPECT_LE(start528 - end170, 1040u);
    EXPECT_EQ(gSpeechManager.queueCount, 0);
}

TEST_F(SpeechQueueTest, AThirdPhraseComesAfterAShortPauseAndAMissingFileIsPassedOver) {
    putPhrase("computer\\base_maintenance02.wav", 1000);
    putPhrase("computer\\base_maintenance03.wav", 3000);
    gSpeechManager.queueThreePhrases(529, 171, 530);  // 171 has no file here
    Timeline t = run(100);
    uint32_t end529 = t.lastAt(1000);
    uint32_t start530 = t.firstAt(3000);
    ASSERT_NE(start530, 0u);
    // 171 opens nothing; its pause counts from when 529 was last heard, so
    // 530 follows at once.
    EXPECT_GE(start530 - end529, 300u);
    EXPECT_LE(start530 - end529, 360u);
}

TEST_F(SpeechQueueTest, LeavingTheGameDropsTheQueueButFinishesTheRequestBeingSpoken) {
    putPhrase("computer\\base_maintenance02.wav", 1000);
    putPhrase("computer\\combine_power12.wav", 2000);
    putPhrase("computer\\base_maintenance01.wav", 3000);
    gSpeechManager.queueTwoPhrases(529, 170);
    gSpeechManager.queuePhrase(528);
    // One step puts the first request under way while 528 still waits behind it. The state change
    // that follows must treat the two differently.
    run(1);
    gGameMode.state = 3;
    Timeline t = run(100);
    EXPECT_NE(t.firstAt(2000), 0u);
    EXPECT_EQ(t.firstAt(3000), 0u);
    EXPECT_EQ(gSpeechManager.queueCount, 0);
    // Outside the game nothing new is queued for long.
    gSpeechManager.queuePhrase(528);
    run(1);
    EXPECT_EQ(gSpeechManager.queueCount, 0);
}

TEST_F(SpeechQueueTest, APhraseStillPlayingAfterTwentySecondsIsCut) {
    // 25 s at 8 kHz; the stream keeps playing while nothing is rendered.
    put("fx\\speech\\computer\\base_maintenance02.wav", support::wavPcm16(std::vector<int16_t>(200000, 1000), 1, 8000));
    putPhrase("computer\\combine_power12.wav", 2000);
    gSpeechManager.queueTwoPhrases(529, 170);
    gSpeechManager.update();
    ASSERT_TRUE(gSoundSystem.isPlaying(ADVISOR_CHANNEL));
    clock.ms += 20000;
    gSpeechManager.update();
    EXPECT_EQ(gSpeechManager.phraseIndex, 0);  // not yet: 20,000 ms exactly
    clock.ms += 1;
    gSpeechManager.update();
    EXPECT_EQ(gSpeechManager.phraseIndex, 1);
    // The sound is already that of 170 without another update, so the pass that cuts 529 also
    // starts the next phrase, with no 300 ms pause between them.
    EXPECT_NEAR(render(10)[0], 2000, 2);
}

TEST_F(SpeechQueueTest, ImmediatePhrasesKeepTwoSecondsApartAndTakeTheFirstFreeChannel) {
    putPhrase("computer\\quit_game.wav", 1000, 22050);  // 345, 0.5 s
    // Nothing is rendered until later in this test, so the half-second clip keeps its channel busy
    // however far the clock moves. That is why the call after 2500 ms has to move on to channel 3.
    gSpeechManager.sayNow(345);
    EXPECT_TRUE(gSoundSystem.isPlaying(ADVISOR_CHANNEL));
    clock.ms += 1000;
    gSpeechManager.sayNow(345);
    EXPECT_FALSE(gSoundSystem.isPlaying(3));
    clock.ms += 1000;  // exactly 2000 ms later: still held
    gSpeechManager.sayNow(345);
    EXPECT_FALSE(gSoundSystem.isPlaying(3));
    clock.ms += 500;
    gSpeechManager.sayNow(345);
    EXPECT_TRUE(gSoundSystem.isPlaying(3));  // channel 7 still plays the first

    // Every channel busy: nothing, and the phrase is not marked as said.
    for (int32_t ch : {4, 5, 6}) gSoundSystem.playOnce(ch, "fx\\speech\\computer\\quit_game.wav");
    // Moves well past the two-second limit, so that the lack of a free channel is what holds the
    // phrase back.
    clock.ms += 3000;
    uint32_t before = gSpeechManager.phraseLastStart[345];
    gSpeechManager.sayNow(345);
    EXPECT_EQ(gSpeechManager.phraseLastStart[345], before);
    // A phrase without a file opens nothing.
    render(44100);
    gSpeechManager.sayNow(0);
    gSpeechManager.sayNow(104);
    gSpeechManager.sayNow(999);
    gSpeechManager.sayNow(-1);
    for (int32_t ch = 3; ch <= 7; ++ch) EXPECT_FALSE(gSoundSystem.isPlaying(ch)) << ch;
}

TEST(SpeechPhrases, PathsOfKnownRowsAndNoneForTheRest) {
    char path[PATH_BYTES];
    EXPECT_TRUE(buildPhrasePath(528, path, sizeof path));
    EXPECT_STREQ(path, "fx\\speech\\computer\\base_maintenance01.wav");
    EXPECT_TRUE(buildPhrasePath(192, path, sizeof path));
    EXPECT_STREQ(path, "fx\\speech\\computer\\combine_robots18.wav");
    // The buffer still holds the path of 192 when this loop starts, so the first check for an
    // empty string shows that a refusal clears the buffer too.
    for (int32_t none : {0, 104, 557, 560, -1, 32767}) {
        EXPECT_FALSE(buildPhrasePath(none, path, sizeof path)) << none;
        EXPECT_STREQ(path, "") << none;
    }
}

TEST_F(SpeechQueueTest, PhrasesAboutUnitsNameTheUnitFirst) {
    fake.peeps[4] = {};
    fake.peeps[4].castIndex = 4;
    fake.peeps[4].kind = 55;
    fake.peeps[8] = {};
    fake.peeps[8].owner = 2;
    fake.robotKinds[3] = 50;
    fake.flyTypes[9] = 60;
    gSpeechManager.queuePhraseAboutPeepWithArgs(300, 7, 8, 4);
    gSpeechManager.queuePhraseAboutPeep(300, 8);  // not the local player's
    gSpeechManager.queuePeepKindPhrase(4, 301);
    gSpeechManager.queuePeepKindPhrase(8, 301);  // kind 1 has no name
    gSpeechManager.queueRobotKindPhrase(3, 302);
    gSpeechManager.queueFlyKindPhrase(9, 303);
    gSpeechManager.queueFlyKindPhrase(10, 303);
    // Seven calls leave four entries: both requests for peep 8 and the one for fly 10 are dropped.
    // The calls about a peep put the given phrase first and the name second, while the kind calls
    // put the name first.
    ASSERT_EQ(gSpeechManager.queueCount, 4);
    const SpeechRequest& about = gSpeechManager.queue[0];
    EXPECT_EQ(about.phrase[0], 300);
    EXPECT_EQ(about.phrase[1], 238);  // the name of cast index 4
    EXPECT_EQ(about.args[0], 7);
    EXPECT_EQ(about.args[1], 8);
    EXPECT_EQ(gSpeechManager.queue[1].phrase[0], 184);
    EXPECT_EQ(gSpeechManager.queue[1].phrase[1], 301);
    EXPECT_EQ(gSpeechManager.queue[2].phrase[0], 183);
    EXPECT_EQ(gSpeechManager.queue[3].phrase[0], 297);
}

TEST_F(SpeechQueueTest, ClearingTheQueueStopsSpeechAndForgetsTheRequest) {
    putPhrase("computer\\base_maintenance02.wav", 1000);
    putPhrase("computer\\combine_power12.wav", 2000);
    gSpeechManager.queueTwoPhrases(529, 170);
    gSpeechManager.queuePhrase(528);
    gSpeechManager.update();
    ASSERT_TRUE(gSoundSystem.isPlaying(ADVISOR_CHANNEL));
    gSpeechManager.clearQueue();
    EXPECT_FALSE(gSoundSystem.isPlaying(ADVISOR_CHANNEL));
    EXPECT_EQ(gSpeechManager.queueCount, 0);
    // Two seconds is far longer than the 300 ms pause, so 170 would have been heard by now if
    // clearing had kept the rest of the request.
    Timeline t = run(100);
    EXPECT_EQ(t.firstAt(2000), 0u);
}

}  // namespace
