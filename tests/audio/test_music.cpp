/*
 * Checks the music on channel 0, from the raw file through decoding and buffering to the rendered
 * samples, and the selection, fades and saved state that steer it. A test puts files in the data
 * directory and starts one directly or selects a track; render() then plays buffered sound, the
 * timer refills the buffers, and updateMusic() carries out track changes, fades and the closing of
 * a finished channel. Several checks turn on that split: a piece can fall silent before the next
 * update notices. The later tests cover the music cycle record and what follows a load.
 */
#include <algorithm>
#include <cstring>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/music_cycle.h"
#include "audio/music_tracks.h"
#include "platform/raw_music.h"
#include "sound_fixture.h"

namespace {

using soundtest::peak;
using soundtest::SoundTest;

// Tracks 1 and 3 get files three seconds long at different pitches, and a third file lasts half a
// second so that a once-only piece can end within a test. Other tracks have no file unless a test
// adds it.
class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        put("fx\\music\\nb_tune_01.raw", support::rawMusicTone(3.0, 441.0, 10000));
        put("fx\\music\\nb_tune_02.raw", support::rawMusicTone(3.0, 882.0, 10000));
        put("fx\\music\\german_easter1.raw", support::rawMusicTone(0.5, 441.0, 10000));
    }
    // Runs frames until channel 0 has closed, at most `limit` frames.
    int runUntilMusicEnds(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (gSoundSystem.channelOpen[0] == 0) return i;
            runFrames(1);
        }
        // A count of -1 fails a "greater than" check, so music that never closes is not taken for
        // a long piece.
        return -1;
    }
};

TEST_F(MusicTest, FeedCrossesBufferBoundariesWithoutGapsAndEndsInSilence) {
    // Three buffers' worth: 151 blocks, the last one cut short.
    std::vector<uint8_t> file = support::rawMusic(support::toneFrames(151 * 1017, 2, 22050, 317.0, 12000));
    // A block takes 1024 bytes and decodes to 1017 frames. Block 151 keeps 500 of its bytes and
    // still counts as a full block, which gives 151 x 1017 = 153567 frames.
    file.resize(150 * 1024 + 500);
    put("fx\\music\\long piece.raw", file);
    auto decoded = platform::decodeRawMusic(file.data(), file.size());
    ASSERT_EQ(decoded->frames(), 151u * 1017);

    gSoundSystem.startMusicFileOnce("fx\\music\\long piece.raw");
    ASSERT_TRUE(gSoundSystem.isPlaying(0));
    std::vector<int16_t> out;
    for (int step = 0; step < 160; ++step) {
        std::vector<int16_t> chunk = render(soundtest::TIMER_OUTPUT);
        out.insert(out.end(), chunk.begin(), chunk.end());
        timer.fire();
    }
    const std::vector<int16_t>& s = decoded->samples;
    size_t frames = decoded->frames();
    // The output runs at twice the file's 22050 Hz and holds left and right in turn, so one file
    // frame fills four samples: frame k starts at out[4 * k].
    ASSERT_GT(out.size(), 4 * frames + 1000);
    for (size_t k = 0; k < frames; ++k) {
        for (size_t c = 0; c < 2; ++c) {
            ASSERT_EQ(out[4 * k + c], s[2 * k + c]) << "frame " << k;
            // The added output frame lies halfway to the next file frame. The last frame has no
            // successor and is held, (s + s) / 2 = s; the tolerance of 1 covers rounding.
            int next = k + 1 < frames ? s[2 * (k + 1) + c] : s[2 * k + c];
            ASSERT_NEAR(out[4 * k + 2 + c], (s[2 * k + c] + next) / 2, 1) << "between " << k << " and " << k + 1;
        }
    }
    EXPECT_EQ(peak(out, 0, 2 * frames), 0);
    EXPECT_EQ(peak(out, 1, 2 * frames), 0);
    EXPECT_FALSE(gSoundSystem.isPlaying(0));
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.channelOpen[0], 0);
    EXPECT_EQ(gSoundSystem.musicStopped, 1);
}

TEST_F(MusicTest, LoopingFileStartsAgainFromItsBeginning) {
    std::vector<uint8_t> file = support::rawMusicTone(0.3, 441.0, 10000);  // shorter than a buffer
    put("fx\\music\\short loop.raw", file);
    auto decoded = platform::decodeRawMusic(file.data(), file.size());
    size_t frames = decoded->frames();
    gSoundSystem.startMusicFile("fx\\music\\short loop.raw");
    std::vector<int16_t> out;
    for (int step = 0; step < 20; ++step) {
        std::vector<int16_t> chunk = render(soundtest::TIMER_OUTPUT);
        out.insert(out.end(), chunk.begin(), chunk.end());
        timer.fire();
    }
    ASSERT_GT(out.size() / 2, 6 * frames);
    for (size_t loop = 0; loop < 3; ++loop) {
        for (size_t k = 0; k < frames; k += 37) {
            // Each pass must begin exactly loop * frames file frames in; a pause at the seam would
            // shift what follows.
            ASSERT_EQ(out[2 * (2 * (loop * frames + k))], decoded->samples[2 * k]) << "loop " << loop << " frame " << k;
        }
    }
    EXPECT_TRUE(gSoundSystem.isPlaying(0));
}

TEST_F(MusicTest, QueuedFileFollowsTheCurrentOneAtItsEnd) {
    // Longer than the two buffers filled at the start, and ending inside a block.
    std::vector<uint8_t> a = support::rawMusic(support::toneFrames(140 * 1017, 2, 22050, 441.0, 10000));
    // 139 full blocks and 200 bytes decode to 140 x 1017 = 142380 frames, so the change to b.raw
    // falls at a block cut short.
    a.resize(139 * 1024 + 200);
    std::vector<uint8_t> b = support::rawMusicTone(0.3, 882.0, 5000);
    put("fx\\music\\a.raw", a);
    put("fx\\music\\b.raw", b);
    auto decodedA = platform::decodeRawMusic(a.data(), a.size());
    auto decodedB = platform::decodeRawMusic(b.data(), b.size());
    gSoundSystem.startMusicFile("fx\\music\\a.raw");
    // startMusicFile() would loop a.raw; the queued file takes the place of that restart.
    gSoundSystem.queueMusicFile("fx\\music\\b.raw");
    std::vector<int16_t> out;
    for (int step = 0; step < 160; ++step) {
        std::vector<int16_t> chunk = render(soundtest::TIMER_OUTPUT);
        out.insert(out.end(), chunk.begin(), chunk.end());
        timer.fire();
    }
    size_t lengthA = decodedA->frames();
    ASSERT_EQ(lengthA, 140u * 1017);
    ASSERT_GT(out.size() / 4, lengthA + 2 * decodedB->frames());
    for (size_t k = 0; k < lengthA; k += 101) ASSERT_EQ(out[4 * k], decodedA->samples[2 * k]) << "frame " << k;
    // Then the queued file, which goes on looping in its turn.
    for (size_t k = 0; k < 2 * decodedB->frames(); k += 13) {
        ASSERT_EQ(out[4 * (lengthA + k)], decodedB->samples[2 * (k % decodedB->frames())]) << "frame " << k;
    }
}

// Two blocks are 2034 frames, or 2034 / 22050 = 92 ms. Each step here plays three timer periods
// before a single refill, and the channel must still have sound after it.
TEST_F(MusicTest, LoopingFileWithAShortTailStaysFedAtTheTimersPace) {
    // 66 blocks: the second buffer would otherwise hold two blocks, under
    // 100 ms of sound, and run dry before a slow refill.
    put("fx\\music\\tail.raw", support::rawMusic(support::toneFrames(66 * 1017, 2, 22050, 441.0, 10000)));
    gSoundSystem.startMusicFile("fx\\music\\tail.raw");
    for (int step = 0; step < 100; ++step) {
        render(3 * soundtest::TIMER_OUTPUT);  // a timer three periods late
        timer.fire();
        ASSERT_TRUE(gSoundSystem.isPlaying(0)) << "step " << step;
    }
}

TEST_F(MusicTest, TrackSelectionSwitchesAtOnceOrAfterTheFadeOut) {
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.currentTrack, 1);
    EXPECT_STREQ(gSoundSystem.musicFileName, "fx\\music\\nb_tune_01.raw");
    // Default volume 100 of 127 for a track, at the music level of 100.
    EXPECT_EQ(gSoundSystem.trackVolume, 78);
    EXPECT_EQ(gSoundSystem.playVolume[0], 78);
    runFrames(5);

    // Selecting the selected track again does not restart it.
    uint32_t generation = gSoundSystem.musicGeneration;
    gSoundSystem.setMusicTrack(1);
    runFrames(1);
    // The generation goes up when a piece is started, so an equal number proves that the track was
    // left running.
    EXPECT_EQ(gSoundSystem.musicGeneration, generation);

    // Without a fade the switch is immediate.
    gSoundSystem.setMusicTrack(3);
    runFrames(1);
    EXPECT_EQ(gSoundSystem.currentTrack, 3);
    EXPECT_STREQ(gSoundSystem.musicFileName, "fx\\music\\nb_tune_02.raw");

    // With a fade-out first, track 3 plays down for a second and track 1
    // then starts at its full volume.
    gSoundSystem.setMusicTrack(1);
    // Both calls come before the next update. Without the fade, that update would switch to track
    // 1 at once, as it did for track 3 above.
    gSoundSystem.fadeOutMusic();
    std::vector<int> levels;
    for (int f = 0; f < 49; ++f) {
        runFrames(1);
        ASSERT_EQ(gSoundSystem.currentTrack, 3) << "frame " << f;
        levels.push_back(gSoundSystem.currentVolume[0]);
    }
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend()));
    // Index 24 is the 25th frame, 25 x 20 = 500 ms into the fade: 78 * 50 / 100 = 39.
    EXPECT_EQ(levels[24], 78 * (100 - 50) / 100);
    runFrames(1);
    EXPECT_EQ(gSoundSystem.currentTrack, 1);
    EXPECT_EQ(gSoundSystem.currentVolume[0], 78);
    EXPECT_EQ(gSoundSystem.fadeState, FADE_NONE);
}

TEST_F(MusicTest, FadeOutReachesSilenceAfterOneSecondOfMixedAudio) {
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.updateMusic();
    int full = peak(runFrames(5), 0);
    ASSERT_GT(full, 7000);
    gSoundSystem.setMusicTrack(0);  // nothing to follow
    gSoundSystem.fadeOutMusic();
    std::vector<int> peaks;
    for (int f = 0; f < 60; ++f) peaks.push_back(peak(runFrames(1), 0));
    // 20 ms frames: frame f plays at (100 - 2(f + 1)) per cent.
    EXPECT_NEAR(peaks[24], full / 2, full * 0.03);
    for (size_t f = 1; f < peaks.size(); ++f) EXPECT_LE(peaks[f], peaks[f - 1] + full * 0.01) << "frame " << f;
    EXPECT_GT(peaks[47], 0);
    for (size_t f = 49; f < peaks.size(); ++f) EXPECT_EQ(peaks[f], 0) << "frame " << f;
    EXPECT_EQ(gSoundSystem.currentTrack, 0);
    EXPECT_EQ(gSoundSystem.fadeState, FADE_NONE);
}

// A fade-in rises one per cent per 200 ms and a fade-out falls one per 10 ms. After 4000 ms the
// level is 20 per cent, 78 * 20 / 100 = 15; the fade-out starts from there instead of jumping to
// full, so it is at 10 per cent, 7, after 100 ms and finished after 200.
TEST_F(MusicTest, FadeOutDuringAFadeInGoesOnFromTheLevelReached) {
    gSoundSystem.requestFadeIn();
    gSoundSystem.setMusicTrack(1);  // clears the request
    EXPECT_EQ(gSoundSystem.fadeInRequested, 0);
    gSoundSystem.requestFadeIn();
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.fadeState, FADE_IN);
    EXPECT_EQ(gSoundSystem.currentVolume[0], 0);
    EXPECT_EQ(gSoundSystem.playVolume[0], 78);  // the fade's target
    clock.ms += 4000;
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.currentVolume[0], 78 * 20 / 100);
    gSoundSystem.setMusicTrack(0);
    gSoundSystem.fadeOutMusic();
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.fadeState, FADE_OUT);
    EXPECT_EQ(gSoundSystem.currentVolume[0], 78 * 20 / 100);
    clock.ms += 100;
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.currentVolume[0], 78 * 10 / 100);
    clock.ms += 100;
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.currentTrack, 0);
    EXPECT_FALSE(gSoundSystem.isPlaying(0));
}

TEST_F(MusicTest, FadeInRisesOverTwentySeconds) {
    gSoundSystem.requestFadeIn();
    // The fields are set directly because setMusicTrack() would clear the fade-in request. With a
    // volume of 100, the current volume reads as the percentage.
    gSoundSystem.selectedTrack = 3;
    gSoundSystem.trackVolume = 100;
    gSoundSystem.updateMusic();
    // One per cent takes 200 ms and the division truncates: 199 ms still gives 0, and 19999 ms
    // gives 99. Past 20000 ms the level stays at its target.
    const struct {
        uint32_t at;
        int32_t volume;
    } steps[] = {{199, 0}, {200, 1}, {10000, 50}, {19999, 99}, {20000, 100}, {30000, 100}};
    uint32_t start = clock.ms;
    for (const auto& s : steps) {
        clock.ms = start + s.at;
        gSoundSystem.updateMusic();
        EXPECT_EQ(gSoundSystem.currentVolume[0], s.volume) << s.at << " ms";
    }
    EXPECT_EQ(gSoundSystem.fadeState, FADE_NONE);
}

TEST_F(MusicTest, OnceOnlyTrackEndsForGoodAndAStoppedLoopingTrackComesBack) {
    gSoundSystem.setMusicTrack(21);
    gSoundSystem.updateMusic();
    EXPECT_EQ(gSoundSystem.currentTrack, 21);
    // A once-only track is deselected as it starts, so its end leaves nothing for later updates to
    // start again.
    EXPECT_EQ(gSoundSystem.selectedTrack, 0);
    EXPECT_GT(runUntilMusicEnds(200), 20);  // about half a second
    EXPECT_EQ(gSoundSystem.currentTrack, 0);
    runFrames(10);
    EXPECT_EQ(gSoundSystem.channelOpen[0], 0);
    EXPECT_EQ(gSoundSystem.currentTrack, 0);

    gSoundSystem.setMusicTrack(1);
    runFrames(1);
    uint32_t generation = gSoundSystem.musicGeneration;
    // The stop clears currentTrack but not the selection; the next update sees that they differ
    // and starts track 1 anew.
    gSoundSystem.stop(0);
    EXPECT_EQ(gSoundSystem.currentTrack, 0);
    runFrames(1);
    EXPECT_EQ(gSoundSystem.currentTrack, 1);
    EXPECT_EQ(gSoundSystem.musicGeneration, generation + 1);
    EXPECT_TRUE(gSoundSystem.isPlaying(0));
}

TEST_F(MusicTest, AMissingTrackIsRecordedAndNotRetried) {
    gSoundSystem.setMusicTrack(2);  // its file is not there
    gSoundSystem.updateMusic();
    // The failed track is still recorded as current. Selection and current track then agree, so
    // later updates do not look for the file again.
    EXPECT_EQ(gSoundSystem.currentTrack, 2);
    EXPECT_EQ(gSoundSystem.channelOpen[0], 0);
    uint32_t generation = gSoundSystem.musicGeneration;
    runFrames(5);
    EXPECT_EQ(gSoundSystem.musicGeneration, generation);
    EXPECT_EQ(gSoundSystem.currentTrack, 2);
    gSoundSystem.setMusicTrack(99);  // not a track: ignored
    EXPECT_EQ(gSoundSystem.selectedTrack, 2);
}

TEST_F(MusicTest, ARunDryReportedLateDoesNotStopTheNextTrack) {
    gSoundSystem.startMusicFileOnce("fx\\music\\german_easter1.raw");
    for (int i = 0; i < 20; ++i) {
        render(soundtest::TIMER_OUTPUT);
        timer.fire();
    }
    EXPECT_FALSE(gSoundSystem.isPlaying(0));  // ran dry, reported to the main thread
    // Starting the next piece before any update leaves the old piece's report pending; the update
    // below must not apply it to the new one.
    gSoundSystem.startMusicFile("fx\\music\\nb_tune_01.raw");
    gSoundSystem.updateMusic();
    EXPECT_TRUE(gSoundSystem.isPlaying(0));
    EXPECT_EQ(gSoundSystem.channelOpen[0], 1);
}

// Of the layout words tried, those from 1 to 21 decide by their lowest bit, odd for track 5 and
// even for 4; 0, 22 and -3 leave the choice to a draw.
TEST_F(MusicTest, SituationFourBecomesFiveByTheLayoutWordOrTheLocalGenerator) {
    struct Case {
        int32_t word;
        int32_t track;  // -1: by the local generator
    };
    const Case cases[] = {{7, 5}, {8, 4}, {1, 5}, {21, 5}, {0, -1}, {22, -1}, {-3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        gSoundSystem.selectedTrack = -1;
        gPresentationRandom.reset();
        // A new generator starts where the reset one does, so its first draw foretells the choice;
        // it is used just in the rows marked -1.
        PresentationRandom copy;
        gGameMode.layoutPositionSet = c.word;
        gSoundSystem.chooseMusic(4, 60);
        int32_t expected = c.track >= 0 ? c.track : ((copy.next() & 1) != 0 ? 5 : 4);
        EXPECT_EQ(gSoundSystem.selectedTrack, expected);
        EXPECT_EQ(gSoundSystem.trackVolume, 100 * 60 / 127);
    }
    gGameMode.layoutPositionSet = 0;
    gSoundSystem.selectedTrack = 7;
    // The 1 is a marker: a choice carried out at 60 would make it 100 * 60 / 127 = 47.
    gSoundSystem.trackVolume = 1;
    gSoundSystem.chooseMusic(7, 60);
    EXPECT_EQ(gSoundSystem.trackVolume, 1);  // already selected: nothing
    gSoundSystem.chooseMusic(3, 127);
    EXPECT_EQ(gSoundSystem.selectedTrack, 3);
    EXPECT_EQ(gSoundSystem.trackVolume, 100);
}

// Numbers 6 and 7 share a file, as do 9 and 20, and differ in looping. Numbers outside the table,
// such as 47 and -1, get an empty row like that of track 0.
TEST(MusicTracks, TableRowsAndOutOfRangeNumbers) {
    struct Row {
        int32_t track;
        const char* path;
        int32_t loops;
    };
    const Row rows[] = {
        {0, "", 0},
        {1, "fx\\music\\nb_tune_01.raw", 1},
        {3, "fx\\music\\nb_tune_02.raw", 1},
        {6, "fx\\music\\mandloop1.raw", 1},
        {7, "fx\\music\\mandloop1.raw", 0},
        {9, "fx\\music\\demopiece 22k.raw", 1},
        {20, "fx\\music\\demopiece 22k.raw", 0},
        {30, "fx\\music\\honor_03.raw", 0},
        {38, "fx\\music\\glory_06.raw", 0},
        {39, "fx\\music\\percloop1.raw", 0},
        {46, "fx\\music\\bigloss2.raw", 0},
        {47, "", 0},
        {-1, "", 0},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(musicTrack(r.track).path, r.path) << r.track;
        EXPECT_EQ(musicTrack(r.track).loops, r.loops) << r.track;
    }
}

// The music cycle ----------------------------------------------------------

TEST_F(MusicTest, CycleRecordIsWrittenAndReadBackWordForWord) {
    clock.ms = 123456;
    startInGameMusicCycle();
    const MusicCycleRecord& r = gSoundSystem.musicCycle;
    EXPECT_EQ(r.mode, 1);
    EXPECT_TRUE(isValidMusicCycle(r));
    EXPECT_EQ(gGameMode.musicCycleTimers[3], 123456);

    platform::ByteWriter out;
    writeMusicCycle(out, r);
    ASSERT_EQ(out.size(), MUSIC_CYCLE_RECORD_BYTES);
    // Equal sizes mean the record has no padding, whose undefined bytes would upset the memory
    // comparisons below.
    ASSERT_EQ(sizeof(MusicCycleRecord), MUSIC_CYCLE_RECORD_BYTES);
    // The stored block is the record's memory, word for word.
    EXPECT_EQ(std::memcmp(out.buffer().data(), &r, sizeof r), 0);
    platform::ByteReader words(out.buffer().data(), out.size());
    EXPECT_EQ(words.i32(), 1);
    EXPECT_EQ(words.i32(), r.randomOffset);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(words.i32(), 0);
    EXPECT_EQ(words.i32(), r.randomCount);

    MusicCycleRecord back;
    platform::ByteReader in(out.buffer().data(), out.size());
    ASSERT_TRUE(readMusicCycle(in, back));
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

// The first four blocks each break one range: offset 4 or -1, count 0 or 5. The last two have
// valid words but are cut to 31 and 0 bytes. An offset of 3 with a count of 4 is accepted.
TEST_F(MusicTest, DamagedCycleRecordsAreRefused) {
    auto block = [](int32_t offset, int32_t count, size_t size) {
        platform::ByteWriter w;
        int32_t words[8] = {5, offset, 0, 0, 0, count, 0, 0};
        for (int32_t v : words) w.i32(v);
        w.buffer().resize(size);
        return w.buffer();
    };
    const std::vector<std::vector<uint8_t>> bad = {block(4, 1, 32), block(-1, 1, 32), block(0, 0, 32),
                                                   block(0, 5, 32), block(1, 2, 31), block(1, 2, 0)};
    for (const std::vector<uint8_t>& b : bad) {
        MusicCycleRecord record;
        // The 9 shows whether a refused read wrote to the record; it must stay as it was.
        record.mode = 9;
        platform::ByteReader in(b.data(), b.size());
        EXPECT_FALSE(readMusicCycle(in, record));
        EXPECT_EQ(record.mode, 9);
    }
    MusicCycleRecord record;
    std::vector<uint8_t> good = block(3, 4, 32);
    platform::ByteReader in(good.data(), good.size());
    EXPECT_TRUE(readMusicCycle(in, record));
    EXPECT_EQ(record.mode, 5);
}

TEST_F(MusicTest, AfterALoadTheStoredTrackFollowsAFadeOut) {
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.updateMusic();
    gSoundSystem.musicCycle.randomCount = 77;  // a block that made no sense

    restoreMusicAfterLoad(3);
    EXPECT_TRUE(isValidMusicCycle(gSoundSystem.musicCycle));
    EXPECT_EQ(gSoundSystem.fadeState, FADE_OUT);
    EXPECT_EQ(gSoundSystem.selectedTrack, 3);
    runFrames(49);
    EXPECT_EQ(gSoundSystem.currentTrack, 1);
    runFrames(2);
    EXPECT_EQ(gSoundSystem.currentTrack, 3);

    // Stored numbers outside the track table select nothing instead of being looked up.
    for (int32_t stored : {-3, 47, 1000}) {
        restoreMusicAfterLoad(stored);
        EXPECT_EQ(gSoundSystem.selectedTrack, 0) << stored;
    }
}

TEST_F(MusicTest, TheDataTreesSoundFilesPlay) {
    ASSERT_TRUE(support::writeSoundDataFiles(data.path()));
    for (int32_t track : {1, 2, 3}) {
        SCOPED_TRACE(track);
        gSoundSystem.setMusicTrack(track);
        runFrames(1);
        EXPECT_EQ(gSoundSystem.currentTrack, track);
        EXPECT_TRUE(gSoundSystem.isPlaying(0));
        EXPECT_GT(peak(runFrames(10), 0), 3000);
    }
    EXPECT_EQ(gSoundSystem.playVoiceOnChannel3("fx\\speech\\General_message14.wav", 1), 1);
    EXPECT_TRUE(gSoundSystem.isPlaying(3));
}

}  // namespace
