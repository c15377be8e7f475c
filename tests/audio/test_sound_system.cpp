/*
 * Checks the sound system by what comes out of the mixer: a test writes short files, starts them
 * on the numbered channels or as effects, renders a number of frames and reads levels from
 * interleaved left and right samples. Constant-level files make a volume or a mix a number that
 * can be worked out. Channel 0 carries music and the others voices, ambience and other streamed
 * sound, while effects are loaded into slots that borrow a sample from a limited pool. Protection
 * flags, pausing, ducking and switching sound off cut across these, and the tests pin down which
 * sounds each leaves alone.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/display.h"
#include "app/game_mode.h"
#include "platform/audio_stream.h"
#include "platform/raw_music.h"
#include "sound_fixture.h"

namespace {

using soundtest::peak;
using soundtest::SoundTest;

// master x percent / 100 is cut to a whole number, held within 0 and 127, and then divided by 127.
// For 85 and 50 that is 42.5, cut to 42, and a gain of 42 / 127. The extreme rows would overflow a
// plain 32-bit product.
TEST(SoundGain, MasterTimesPercentOver127WithinFullScale) {
    struct Case {
        int32_t master, percent;
        float gain;
    };
    const Case cases[] = {
        {127, 100, 1.0f},
        {100, 100, 100.0f / 127.0f},
        {127, 50, 63.0f / 127.0f},  // the percent division truncates first
        {85, 50, 42.0f / 127.0f},
        {0, 100, 0.0f},
        {1000, 100, 1.0f},          // a damaged configuration
        {-40, 100, 0.0f},
        {127, -10, 0.0f},
        {INT_MAX, INT_MAX, 1.0f},   // no overflow on the way
        {INT_MIN, INT_MAX, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(soundGain(c.master, c.percent), c.gain) << c.master << " x " << c.percent;
    }
}

TEST_F(SoundTest, EffectSampleAtHalfVolumeAndPanZeroIsHalfAmplitudeOnTheLeft) {
    putWav("fx\\Beep.wav", support::constantFrames(4410, 1, 10000));
    int32_t slot = gSoundSystem.loadFileToMemory("FX\\beep.WAV");  // any case
    ASSERT_EQ(slot, 1);
    gSoundSystem.bindEffectSlot(slot);
    gSoundSystem.setEffectSlotVolumePan(slot, 50, 0);
    gSoundSystem.startEffectSlot(slot);
    std::vector<int16_t> out = render(1000);
    // Index 200 is the left sample of frame 100. Half of 127 is cut to 63, so 10000 x 63 / 127
    // rounds to 4961.
    EXPECT_EQ(out[200], static_cast<int16_t>(std::lround(10000 * 63.0 / 127.0)));
    EXPECT_EQ(peak(out, 1), 0);
    EXPECT_TRUE(gSoundSystem.isEffectSlotPlaying(slot));

    // A new effects master recentres the pan and applies the stored percent.
    gSoundSystem.setMasterVolume(-1, 85);
    out = render(100);
    // 85 x 50 / 100 is cut to 42, giving 3307 on both sides now that the pan is back in the
    // middle.
    int16_t expected = static_cast<int16_t>(std::lround(10000 * 42.0 / 127.0));
    EXPECT_EQ(out[0], expected);
    EXPECT_EQ(out[1], expected);
}

TEST_F(SoundTest, EffectSlotsShareThirtyOneSamples) {
    putWav("fx\\short.wav", support::constantFrames(100, 1, 100));
    putWav("fx\\long.wav", support::constantFrames(44100, 1, 100));
    ASSERT_EQ(gSoundSystem.loadFileToMemory("fx\\short.wav"), 1);
    for (int32_t i = 2; i <= 32; ++i) ASSERT_EQ(gSoundSystem.loadFileToMemory("fx\\long.wav"), i);
    for (int32_t slot = 1; slot <= 32; ++slot) {
        gSoundSystem.bindEffectSlot(slot);
        gSoundSystem.setEffectSlotVolumePan(slot, 100, 0);
        gSoundSystem.startEffectSlot(slot);
    }
    // 31 slots have taken the samples, so slot 32 is bound to none; setting its volume and
    // starting it must do nothing.
    EXPECT_EQ(gSoundSystem.sampleOfSlot[32], -1);
    EXPECT_FALSE(gSoundSystem.isEffectSlotPlaying(32));
    std::vector<int16_t> out = render(200);
    EXPECT_EQ(out[0], 31 * 100);
    EXPECT_EQ(out[2 * 150], 30 * 100);
    // The finished sample is freed by the status check and serves slot 32.
    EXPECT_FALSE(gSoundSystem.isEffectSlotPlaying(1));
    gSoundSystem.bindEffectSlot(32);
    EXPECT_EQ(gSoundSystem.sampleOfSlot[32], 1);
    gSoundSystem.setEffectSlotVolumePan(32, 100, 0);
    gSoundSystem.startEffectSlot(32);
    EXPECT_EQ(render(1)[0], 31 * 100);
}

TEST_F(SoundTest, EffectFilesThatAreNotSoundAreRefused) {
    put("fx\\junk.wav", std::vector<uint8_t>(100, 0x41));
    putWav("fx\\ok.wav", {1, 2, 3});
    EXPECT_EQ(gSoundSystem.loadFileToMemory("fx\\junk.wav"), -1);
    EXPECT_EQ(gSoundSystem.loadFileToMemory("fx\\missing.wav"), -1);
    // The file ok.wav exists at the place this path leads to; the step up through ".." is what
    // gets it refused.
    EXPECT_EQ(gSoundSystem.loadFileToMemory("fx\\..\\fx\\ok.wav"), -1);
    EXPECT_EQ(gSoundSystem.fileImageCount, 1);
    // The table holds images 1-699.
    for (int32_t i = 1; i < EFFECT_IMAGES; ++i) ASSERT_EQ(gSoundSystem.loadFileToMemory("fx\\ok.wav"), i);
    EXPECT_EQ(gSoundSystem.loadFileToMemory("fx\\ok.wav"), -1);
}

// The low part of the flags is the number of plays, with 0 for endless. Adding the protect or the
// replace bit overrides the count and makes the sound play once: PLAY_UNINTERRUPTIBLE | 5 gives
// one play.
TEST_F(SoundTest, LoopCountOfAStreamAndTheProtectedRequestsThatPlayOnce) {
    const size_t clip = 441;
    putWav("fx\\loop.wav", support::constantFrames(clip, 1, 3000));
    struct Case {
        PlayFlags flags;
        size_t plays;  // 0: still playing after ten lengths
    };
    const Case cases[] = {{1, 1}, {3, 3}, {PLAY_UNINTERRUPTIBLE | 5, 1}, {PLAY_REPLACE | 4, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        gSoundSystem.setPlayVolume(1, 100);
        // The flags go first, because stop() leaves a protected sound playing and would let it run
        // on into the next case.
        gSoundSystem.channelFlags[1] = 0;
        gSoundSystem.stop(1);
        gSoundSystem.play(1, "fx\\loop.wav", c.flags);
        std::vector<int16_t> out = render(clip * 10);
        size_t sounding = 0;
        for (size_t f = 0; f < clip * 10; ++f) sounding += out[2 * f] == 3000 ? 1 : 0;
        if (c.plays == 0) {
            EXPECT_EQ(sounding, clip * 10);
            EXPECT_TRUE(gSoundSystem.isPlaying(1));
        } else {
            EXPECT_EQ(sounding, clip * c.plays);
            EXPECT_FALSE(gSoundSystem.isPlaying(1));
            // A stream that ended by itself stays open until it is stopped.
            EXPECT_EQ(gSoundSystem.channelOpen[1], 1);
        }
    }
}

// The file a.wav sounds at 1000 and b.wav at 2000, so the level heard tells which of them holds
// the channel.
TEST_F(SoundTest, ProtectedSoundIsReplacedOnlyWithTheReplaceBit) {
    putWav("fx\\a.wav", support::constantFrames(44100, 1, 1000));
    putWav("fx\\b.wav", support::constantFrames(44100, 1, 2000));
    struct Case {
        const char* name;
        PlayFlags second;
        int16_t heard;
    };
    const Case cases[] = {
        {"plain second play", 1, 1000},
        {"second play also protected", PLAY_UNINTERRUPTIBLE | 1, 1000},
        {"second play with the replace bit", PLAY_REPLACE | 1, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSoundSystem.channelFlags[2] = 0;
        gSoundSystem.stop(2);
        gSoundSystem.setPlayVolume(2, 100);
        gSoundSystem.play(2, "fx\\a.wav", PLAY_UNINTERRUPTIBLE | 1);
        EXPECT_EQ(render(10)[0], 1000);
        gSoundSystem.stop(2);  // a stop leaves it playing too
        EXPECT_EQ(render(10)[0], 1000);
        gSoundSystem.play(2, "fx\\b.wav", c.second);
        EXPECT_EQ(render(10)[0], c.heard);
    }
    // Once the protected sound has ended, the channel takes any play.
    gSoundSystem.channelFlags[2] = 0;
    gSoundSystem.stop(2);
    gSoundSystem.play(2, "fx\\a.wav", PLAY_UNINTERRUPTIBLE | 1);
    // 44100 frames are the whole of a.wav, after which its protection no longer counts.
    render(44100);
    gSoundSystem.play(2, "fx\\b.wav", 1);
    EXPECT_EQ(render(10)[0], 2000);
}

// The ducking sounds are silent, so what is rendered is the music alone. In the second case the
// first voice ends after 10 frames, and the music has to stay down until the other ends after 25.
TEST_F(SoundTest, DuckingHalvesTheMusicWhileAnyDuckingSoundPlays) {
    put("fx\\music\\nb_tune_01.raw", support::rawMusicTone(4.0, 441.0, 10000));
    putWav("fx\\short.wav", support::constantFrames(44100 / 5, 1, 0));  // 0.2 s of silence
    putWav("fx\\long.wav", support::constantFrames(44100 / 2, 1, 0));   // 0.5 s
    struct Play {
        int32_t channel;
        const char* file;
    };
    struct Case {
        const char* name;
        std::vector<Play> plays;
        int endsAfterFrames;  // 20 ms frames until the last ducking sound ends
    };
    const std::vector<Case> cases = {
        {"one voice line", {{5, "fx\\short.wav"}}, 10},
        {"two voice lines, the first ends first", {{5, "fx\\short.wav"}, {6, "fx\\long.wav"}}, 25},
        {"mission speech on channel 8", {{8, "fx\\short.wav"}}, 10},
        {"ambience on channel 1", {{1, "fx\\long.wav"}}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw");
        int full = peak(runFrames(5), 0);
        ASSERT_GT(full, 9000);
        for (const Play& p : c.plays) {
            gSoundSystem.setPlayVolume(p.channel, 100);
            gSoundSystem.play(p.channel, p.file, PLAY_DUCK_MUSIC | 1);
        }
        // Ducking to half is 127 x 50 / 100, cut to 63 of 127.
        double ducked = 63.0 / 127.0;
        // The loop stops one frame short of the end, where a frame may hold both levels.
        for (int f = 0; f + 1 < c.endsAfterFrames; ++f) {
            int level = peak(runFrames(1), 0);
            ASSERT_NEAR(level, full * ducked, full * 0.03) << "frame " << f;
        }
        runFrames(2);  // the last one ends, and the next frame restores
        EXPECT_NEAR(peak(runFrames(3), 0), full, full * 0.03);
        EXPECT_EQ(gSoundSystem.currentVolume[0], gSoundSystem.playVolume[0]);
        for (int32_t ch = 1; ch < SOUND_CHANNELS; ++ch) gSoundSystem.stop(ch);
    }
}

// Sample i of the ramp has the value i + 1, so a level gives the position in the file. Channel 7
// and the effect play the ramp together and double it: the last frame before the pause is 2 x 500
// and the first after it must be 2 x 501, although 300 frames were rendered in between.
TEST_F(SoundTest, PauseAndResumeContinueWhereTheyStoppedAndLeaveIdleChannelsIdle) {
    std::vector<int16_t> ramp(2000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i + 1);
    putWav("fx\\ramp.wav", ramp);
    put("fx\\music\\nb_tune_01.raw", support::rawMusicTone(4.0, 441.0, 10000));
    int32_t slot = gSoundSystem.loadFileToMemory("fx\\ramp.wav");
    gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw");
    gSoundSystem.setMasterVolume(0, 0);  // music silent, still playing
    gSoundSystem.setPlayVolume(7, 100);
    gSoundSystem.playOnChannel7("fx\\ramp.wav");
    gSoundSystem.bindEffectSlot(slot);
    gSoundSystem.setEffectSlotVolumePan(slot, 100, 0);  // effect on the left only
    gSoundSystem.startEffectSlot(slot);
    gSoundSystem.setMasterVolume(-1, 127);  // recentres: now both sides
    std::vector<int16_t> before = render(500);
    EXPECT_EQ(before[2 * 499], 2 * 500);

    gSoundSystem.pauseAll();
    EXPECT_FALSE(gSoundSystem.isPlaying(0));
    EXPECT_FALSE(gSoundSystem.isPlaying(7));
    EXPECT_EQ(peak(render(300), 0), 0);
    timer.fire();  // a paused music channel is not taken for finished
    EXPECT_TRUE(gSoundSystem.isEffectSlotPlaying(slot));  // a paused effect keeps its sample
    // Had the timer reported the paused channel as run dry, this update would close the music.
    gSoundSystem.updateMusic();

    gSoundSystem.resumeAll();
    std::vector<int16_t> after = render(10);
    EXPECT_EQ(after[0], 2 * 501);
    EXPECT_TRUE(gSoundSystem.isPlaying(0));
    EXPECT_TRUE(gSoundSystem.isPlaying(7));
    EXPECT_FALSE(gSoundSystem.isPlaying(2));
    EXPECT_EQ(gSoundSystem.channelOpen[2], 0);
}

TEST_F(SoundTest, DisableSilencesEverythingAndEnableRestartsTheLastMusicFile) {
    std::vector<uint8_t> music = support::rawMusicTone(2.0, 441.0, 10000);
    put("fx\\music\\nb_tune_01.raw", music);
    putWav("fx\\a.wav", support::constantFrames(44100, 1, 1000));
    gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw");
    gSoundSystem.setPlayVolume(1, 100);
    gSoundSystem.play(1, "fx\\a.wav", PLAY_UNINTERRUPTIBLE | 1);
    render(3000);

    gSoundSystem.disable();
    EXPECT_EQ(gSoundSystem.soundOn, 0);
    EXPECT_FALSE(gSoundSystem.isPlaying(0));
    EXPECT_FALSE(gSoundSystem.isPlaying(1));  // protection does not hold against it
    // While the sound is off, new plays are dropped and not kept for later.
    gSoundSystem.play(1, "fx\\a.wav", 1);
    gSoundSystem.playOnce(3, "fx\\a.wav");
    EXPECT_EQ(peak(render(500), 0), 0);

    gSoundSystem.enable();
    EXPECT_TRUE(gSoundSystem.isPlaying(0));
    auto decoded = platform::decodeRawMusic(music.data(), music.size());
    std::vector<int16_t> out = render(4);
    EXPECT_EQ(out[0], decoded->samples[0]);  // from the beginning
    // The music runs at half the output rate, so output frame 2, index 4, is file frame 1, index
    // 2.
    EXPECT_EQ(out[4], decoded->samples[2]);
}

// Each case starts from the same set of sounds: music, channel 2 and channel 7 without protection,
// protected sounds on 1, 3, 4, 5 and 8, and an effect. The lists name the channels left playing,
// so they show both what a group spares and whose protection it drops first.
TEST_F(SoundTest, GroupStopsKeepWhatEachLeavesAlone) {
    put("fx\\music\\nb_tune_01.raw", support::rawMusicTone(2.0, 441.0, 10000));
    putWav("fx\\a.wav", support::constantFrames(44100, 1, 1000));
    putWav("fx\\b.wav", support::constantFrames(44100, 1, 2000));
    struct Case {
        const char* name;
        void (SoundSystem::*stopGroup)();
        std::vector<int32_t> playing;  // channels still playing afterwards
    };
    const Case cases[] = {
        // Protection is dropped on 3 and 4 only: protected 5 and 8 go on.
        {"stopEffects", &SoundSystem::stopEffects, {0, 1, 2, 5, 8}},
        // Protection is dropped on 1-7: only protected 8 of the voices goes on.
        {"stopForDeactivation", &SoundSystem::stopForDeactivation, {0, 1, 2, 8}},
        {"disable", &SoundSystem::disable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSoundSystem.enable();
        for (int32_t ch = 0; ch < SOUND_CHANNELS; ++ch) {
            gSoundSystem.channelFlags[ch] = 0;
            gSoundSystem.stop(ch);
        }
        gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw");
        gSoundSystem.playOnChannel1Protected("fx\\a.wav");
        gSoundSystem.playOnChannel2("fx\\a.wav");
        for (int32_t ch : {3, 4, 5, 8}) {
            gSoundSystem.setPlayVolume(ch, 100);
            gSoundSystem.play(ch, "fx\\a.wav", PLAY_UNINTERRUPTIBLE | 1);
        }
        gSoundSystem.playOnChannel7("fx\\a.wav");
        // The image is loaded in the first case and used again in the later ones; images stay
        // loaded through the group stops.
        int32_t slot = gSoundSystem.fileImageCount > 1 ? 1 : gSoundSystem.loadFileToMemory("fx\\a.wav");
        gSoundSystem.bindEffectSlot(slot);
        gSoundSystem.startEffectSlot(slot);
        ASSERT_TRUE(gSoundSystem.isEffectSlotPlaying(slot));

        (gSoundSystem.*c.stopGroup)();
        for (int32_t ch = 0; ch < SOUND_CHANNELS; ++ch) {
            if (ch == 6) continue;
            bool expected = std::find(c.playing.begin(), c.playing.end(), ch) != c.playing.end();
            EXPECT_EQ(gSoundSystem.isPlaying(ch), expected) << "channel " << ch;
        }
        EXPECT_EQ(gSoundSystem.sampleOfSlot[slot], -1);  // effects end in every group
    }
    // After the deactivation, channel 1 no longer protects its sound.
    gSoundSystem.enable();
    gSoundSystem.playOnChannel1Protected("fx\\a.wav");
    gSoundSystem.stopForDeactivation();
    // Channel 1 still plays a.wav, but without protection, so b.wav takes its place. With the
    // music at 0 and channel 8 stopped, 2000 shows that b.wav is alone; a protected a.wav would
    // give 1000.
    gSoundSystem.playOnChannel1("fx\\b.wav", 1);
    gSoundSystem.setMasterVolume(0, 0);
    gSoundSystem.stop(8);
    EXPECT_EQ(render(10)[0], 2000);
}

TEST_F(SoundTest, LineAtAVolumeAndPanGoesThroughTheStreamsPan) {
    putWav("fx\\a.wav", support::constantFrames(4410, 1, 1000));
    // Pan 127 is fully right: the left is 0 and the right has 50 per cent, 63 / 127 of 1000, or
    // 496.
    gSoundSystem.playOnceAtVolume(5, "fx\\a.wav", 50, 127);
    std::vector<int16_t> out = render(10);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], static_cast<int16_t>(std::lround(1000 * 63.0 / 127.0)));
    EXPECT_EQ(gSoundSystem.currentVolume[5], 50);
    // The master of the voice group applies to what plays, at the centre.
    gSoundSystem.setMasterVolume(5, 100);
    out = render(10);
    // The new master replaces 127 in the gain: 100 x 50 / 100 = 50, and 1000 x 50 / 127 rounds to
    // 394.
    int16_t expected = static_cast<int16_t>(std::lround(1000 * 50.0 / 127.0));
    EXPECT_EQ(out[0], expected);
    EXPECT_EQ(out[1], expected);
}

TEST_F(SoundTest, PlaysWhileTheWindowIsAwayAreDropped) {
    putWav("fx\\a.wav", support::constantFrames(4410, 1, 1000));
    for (int which = 0; which < 2; ++which) {
        // Round 0 has the window inactive; round 1 has it active again with the restore still
        // pending. Either state alone drops the play.
        gDisplay.active = which == 0 ? 0 : 1;
        gDisplay.restorePending = which == 1 ? 1 : 0;
        gSoundSystem.playOnce(8, "fx\\a.wav");
        EXPECT_EQ(gSoundSystem.channelOpen[8], 0);
    }
    gDisplay.active = 1;
    gDisplay.restorePending = 0;
    gSoundSystem.playOnce(8, "fx\\a.wav");
    EXPECT_TRUE(gSoundSystem.isPlaying(8));
}

// The rotation runs through channels 3 to 6 and back to 3. After the six lines it stands at 4, so
// 5 is the one to watch below.
TEST_F(SoundTest, NextVoiceChannelRotatesAndKeepsAProtectedLine) {
    putWav("fx\\a.wav", support::constantFrames(44100, 1, 1000));
    const int32_t expected[] = {3, 4, 5, 6, 3, 4};
    for (int32_t channel : expected) {
        gSoundSystem.playOnNextVoiceChannel("fx\\a.wav");
        EXPECT_EQ(gSoundSystem.lastVoiceChannel, channel);
        EXPECT_TRUE(gSoundSystem.isPlaying(channel));
    }
    gSoundSystem.stopChannels3To8();
    gGameMode.modeWord = 4;
    gSoundSystem.playOnNextVoiceChannel("fx\\a.wav");
    EXPECT_FALSE(gSoundSystem.isPlaying(5));
    gGameMode.modeWord = 0;
    gSoundSystem.playVoiceOnChannel3("fx\\a.wav", PLAY_UNINTERRUPTIBLE | 1);
    gSoundSystem.playOnNextVoiceChannel("fx\\a.wav");
    EXPECT_FALSE(gSoundSystem.isPlaying(5));
    // The protected line on channel 3 is the last voice, so the new line is dropped instead of
    // moving on to channel 4.
    EXPECT_EQ(gSoundSystem.lastVoiceChannel, 3);
}

TEST_F(SoundTest, ShutdownReleasesEverythingAndAFailedOutputLeavesTheGameSilent) {
    putWav("fx\\a.wav", support::constantFrames(4410, 1, 1000));
    gSoundSystem.loadFileToMemory("fx\\a.wav");
    gSoundSystem.playOnce(8, "fx\\a.wav");
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.periodMs, STREAM_TIMER_PERIOD_MS);
    // The videos' sound reaches the mixer while the output runs.
    auto silence = [](void*, int16_t*, size_t) -> size_t { return 0; };
    int32_t pull = platform::openPullStream(silence, nullptr);
    EXPECT_GT(pull, 0);
    platform::closePullStream(pull);
    // An image, a playing channel and a running timer are there to be released.
    gSoundSystem.shutdown();
    EXPECT_EQ(platform::openPullStream(silence, nullptr), -1);
    EXPECT_EQ(gSoundSystem.started, 0);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(gSoundSystem.mixer().handlesInUse(), 0);
    EXPECT_FALSE(gSoundSystem.isPlaying(8));

    // Both services are installed before startup(), which is to fail on the device. The separate
    // timer shows that a failed startup never starts one.
    gSoundSystem.reset();
    platform::ManualTimer unused;
    gSoundSystem.installTimer(unused.service());
    gSoundSystem.installAudioDevice(platform::failingAudioDevice());
    gSoundSystem.startup();
    EXPECT_EQ(gSoundSystem.started, 0);
    EXPECT_EQ(unused.starts, 0);
    gSoundSystem.playOnce(8, "fx\\a.wav");
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.updateMusic();
    // With no output these calls must come back without opening a channel or taking a mixer
    // handle.
    gSoundSystem.serviceStream();
    EXPECT_FALSE(gSoundSystem.isPlaying(8));
    EXPECT_EQ(gSoundSystem.loadFileToMemory("fx\\a.wav"), -1);
    EXPECT_EQ(gSoundSystem.mixer().handlesInUse(), 0);
}

}  // namespace
