/*
 * Drives the ambience selector through its counters and watches channels 1 and 2. A test raises a
 * counter, calls frame() to move the clock and flush the effect manager, then reads what is
 * playing and how far its fade has come. A raised counter does not last, so a sound is held only
 * by raising it again before each frame, and leaving it alone is how the tests begin a fade-out.
 */
#include <gtest/gtest.h>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "sound_fixture.h"

namespace {

class AmbienceTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        clock.ms = 1000;
        // 441000 frames are ten seconds at 44100 Hz.
        putWav("fx\\amb.wav", support::constantFrames(441000, 1, 1000));
        // The built-in lists hold "Null.wav" where these play.
        for (int32_t list : {4, 5}) {
            gSoundEffectManager.ambienceLists[list].files[0] = "fx\\amb.wav";
            gSoundEffectManager.ambienceLists[list].volumes[0] = 80;
        }
    }
    // One frame of 32 ms: two steps of the selector.
    void frame() {
        clock.ms += 32;
        gSoundEffectManager.flush();
    }
};

TEST_F(AmbienceTest, OutsideTheGameChannelOneIsStoppedUnlessProtected) {
    gGameMode.state = 3;
    gSoundSystem.playOnChannel1("fx\\amb.wav", 1);
    gSoundSystem.playOnChannel2("fx\\amb.wav");
    // Raised so that the check below can tell a cleared counter from one that was never set.
    gSoundEffectManager.ambienceCounters[7] = 500;
    frame();
    EXPECT_FALSE(gSoundSystem.isPlaying(1));
    EXPECT_FALSE(gSoundSystem.isPlaying(2));
    EXPECT_EQ(gSoundEffectManager.ambienceCounters[7], 0);

    gSoundSystem.playOnChannel1Protected("fx\\amb.wav");
    frame();
    EXPECT_TRUE(gSoundSystem.isPlaying(1));
}

TEST_F(AmbienceTest, InTheGameNothingStartsWhileNoCounterIsRaised) {
    gGameMode.state = 14;
    // 400 frames of 32 ms are 12.8 seconds of game time.
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_FALSE(gSoundSystem.isPlaying(1));
    EXPECT_FALSE(gSoundSystem.isPlaying(2));
}

TEST_F(AmbienceTest, ChannelTwoFadesItsLoopInAndOutWithTheCounter) {
    gGameMode.state = 14;
    gSoundEffectManager.ambienceCounters[7] = 16 * 20;  // snapshot 20
    frame();
    ASSERT_TRUE(gSoundSystem.isPlaying(2));
    EXPECT_EQ(gSoundEffectManager.ambience.channel2State, 7);
    // Whole-number division makes this 0, so the loop is already playing while still silent; that
    // is why the start is checked with isPlaying.
    EXPECT_EQ(gSoundSystem.currentVolume[2], 0);  // 80 x 1 / 100
    for (int i = 0; i < 10; ++i) {
        gSoundEffectManager.ambienceCounters[7] = 16 * 20;
        frame();
    }
    EXPECT_EQ(gSoundEffectManager.ambience.channel2Level, 41);  // 1 + 10 x 2 x 2
    EXPECT_EQ(gSoundSystem.currentVolume[2], 80 * 41 / 100);

    // The counter falls quiet: the loop fades out from where it is and stops.
    int frames = 0;
    // The limit of 100 frames ends the test if the sound never stops.
    while (gSoundSystem.isPlaying(2) && frames < 100) {
        frame();
        ++frames;
    }
    // At two steps of 2 a frame, 41 comes down to 1 in ten frames.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(gSoundEffectManager.ambience.channel2State, AMBIENCE_NONE);
}

TEST_F(AmbienceTest, TheCueOnChannelOneFadesInAndOutAndHoldsChannelTwoBack) {
    gGameMode.state = 16;
    gSoundEffectManager.ambienceCounters[6] = 2;  // snapshot 100
    gSoundEffectManager.ambienceCounters[7] = 16 * 50;
    frame();
    ASSERT_TRUE(gSoundSystem.isPlaying(1));
    EXPECT_EQ(gSoundEffectManager.ambience.channel1State, 6);
    EXPECT_FALSE(gSoundSystem.isPlaying(2));  // the cue keeps list 7 away
    // At channel 2's pace of 4 a frame, 30 frames would carry the level from 1 to 121, so the 100
    // expected below also checks the ceiling.
    for (int i = 0; i < 30; ++i) {
        gSoundEffectManager.ambienceCounters[6] = 2;
        frame();
    }
    EXPECT_EQ(gSoundEffectManager.ambience.channel1Level, 100);
    EXPECT_EQ(gSoundSystem.currentVolume[1], 80);

    frame();  // the cue's counter has fallen to 0
    EXPECT_EQ(gSoundEffectManager.ambience.channel1Fade, FADE_OUT);
    int frames = 0;
    while (gSoundSystem.isPlaying(1) && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 25);  // 100 down to 1 by 4 a frame
}

}  // namespace
