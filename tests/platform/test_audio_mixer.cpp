/*
 * Plays voices through AudioMixer without an audio device: each test hands a voice a clip, fed
 * buffers, a WAV file or a pull function, renders an exact number of frames and compares the
 * interleaved 16-bit stereo output with values worked out by hand. Because rendering is called
 * directly, the position of a voice follows from the frames asked for so far. Clips at 44100 give
 * one output frame per clip frame, which keeps the expected indexes simple. Clip samples and
 * streams take their handles from one shared pool, and 0 is the handle that means failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_stream.h"
#include "platform/ima_adpcm.h"
#include "support/sound_writers.h"
#include "support/temp_dir.h"

namespace {

using platform::AudioHandle;
using platform::AudioMixer;
using platform::PcmClip;
using platform::VoiceStatus;

// The samples are interleaved, so the clip's length in frames is samples.size() / channels: six
// samples with two channels make three frames.
std::shared_ptr<const PcmClip> clipOf(std::vector<int16_t> samples, int32_t channels, int32_t rate) {
    auto clip = std::make_shared<PcmClip>();
    clip->channels = channels;
    clip->rate = rate;
    clip->samples = std::move(samples);
    return clip;
}

// Frame f of the result has its left sample at 2 * f and its right at 2 * f + 1.
std::vector<int16_t> render(AudioMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2, 12345);  // the mixer must overwrite it
    mixer.render(out.data(), frames);
    return out;
}

// Frames at the start of out whose left or right sample is not zero.
size_t soundingFrames(const std::vector<int16_t>& out) {
    size_t n = 0;
    for (size_t f = 0; f < out.size() / 2; ++f) {
        // Remembers the last sounding frame, so silence between sounding frames counts too: frames
        // 5, 0, 7, 0 give 3.
        if (out[2 * f] != 0 || out[2 * f + 1] != 0) n = f + 1;
    }
    return n;
}

TEST(AudioMixer, VolumeAndPanSetEachSidesGain) {
    struct Case {
        float volume, pan;
        int16_t left, right;
    };
    // The expected values follow from clamping volume and pan to 0..1 and then scaling left by
    // min(1, 2 * (1 - pan)) and right by min(1, 2 * pan). For volume 0.25 and pan 0.75, left is
    // 10000 * 0.25 * 0.5 = 1250 and right is 10000 * 0.25 = 2500. The centre therefore plays both
    // sides at full volume.
    const Case cases[] = {
        {1.0f, 0.5f, 10000, 10000}, {0.5f, 0.0f, 5000, 0},    {0.5f, 1.0f, 0, 5000},
        {1.0f, 0.25f, 10000, 5000}, {0.25f, 0.75f, 1250, 2500}, {3.0f, 0.5f, 10000, 10000},
        {-1.0f, 0.5f, 0, 0},        {1.0f, -2.0f, 10000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        AudioMixer mixer;
        AudioHandle h = mixer.allocateSample();
        mixer.setSampleClip(h, clipOf(std::vector<int16_t>(64, 10000), 1, 44100));
        mixer.setSampleVolumePan(h, c.volume, c.pan);
        mixer.startSample(h);
        std::vector<int16_t> out = render(mixer, 16);
        // Samples 10 and 11 are the two sides of frame 5, well inside the constant 64-frame clip.
        EXPECT_EQ(out[10], c.left);
        EXPECT_EQ(out[11], c.right);
    }
}

TEST(AudioMixer, StereoClipKeepsItsSidesAndVoicesAddUpToFullScale) {
    AudioMixer mixer;
    AudioHandle a = mixer.allocateSample();
    AudioHandle b = mixer.allocateSample();
    mixer.setSampleClip(a, clipOf({8000, -4000, 8000, -4000, 8000, -4000}, 2, 44100));
    mixer.setSampleClip(b, clipOf(std::vector<int16_t>(3, 30000), 1, 44100));
    mixer.startSample(a);
    std::vector<int16_t> out = render(mixer, 3);
    EXPECT_EQ(out[0], 8000);
    EXPECT_EQ(out[1], -4000);
    // The first render used up all three frames, so this start plays the clip again from frame 0.
    // On the right the sum is -4000 + 30000 = 26000, which needs no clipping.
    mixer.startSample(a);
    mixer.startSample(b);
    out = render(mixer, 2);
    EXPECT_EQ(out[0], 32767);  // 38000 clipped
    EXPECT_EQ(out[1], 26000);
}

TEST(AudioMixer, LoopCountPlaysTheClipThatManyTimes) {
    const size_t frames = 100;
    std::vector<int16_t> ramp(frames);
    // Starting at 100 keeps every frame non-zero, so soundingFrames counts exactly, and distinct
    // values expose a frame lost or doubled where the loop wraps.
    for (size_t i = 0; i < frames; ++i) ramp[i] = static_cast<int16_t>(100 + i);
    for (int32_t loops : {1, 3}) {
        SCOPED_TRACE(loops);
        AudioMixer mixer;
        AudioHandle h = mixer.allocateSample();
        mixer.setSampleClip(h, clipOf(ramp, 1, 44100));
        mixer.setSampleLoopCount(h, loops);
        mixer.startSample(h);
        std::vector<int16_t> out = render(mixer, 1000);
        EXPECT_EQ(soundingFrames(out), frames * static_cast<size_t>(loops));
        for (size_t f = 0; f < frames * static_cast<size_t>(loops); ++f) {
            ASSERT_EQ(out[2 * f], ramp[f % frames]) << "frame " << f;
        }
        EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Done);
    }
    AudioMixer mixer;
    AudioHandle h = mixer.allocateSample();
    mixer.setSampleClip(h, clipOf(ramp, 1, 44100));
    // A count of 0 loops without end. Frame 1049 is then frame 49 of the eleventh pass, with value
    // 149.
    mixer.setSampleLoopCount(h, 0);
    mixer.startSample(h);
    std::vector<int16_t> out = render(mixer, 1050);
    EXPECT_EQ(out[2 * 1049], ramp[1049 % frames]);
    EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Playing);
}

TEST(AudioMixer, HalfRateClipIsInterpolatedBetweenItsFrames) {
    AudioMixer mixer;
    AudioHandle h = mixer.allocateSample();
    mixer.setSampleClip(h, clipOf({0, 1000, -1000, 3001}, 1, 22050));
    mixer.startSample(h);
    std::vector<int16_t> out = render(mixer, 10);
    // Each clip frame spans two output frames, the second one halfway to the next clip frame: 500
    // lies between 0 and 1000. Between -1000 and 3001 the middle is 1000.5, which comes out as
    // 1000. The last clip frame has no successor and is held, so 3001 appears twice before
    // silence.
    const int16_t expected[10] = {0, 500, 1000, 0, -1000, 1000, 3001, 3001, 0, 0};
    for (int f = 0; f < 10; ++f) EXPECT_EQ(out[2 * f], expected[f]) << "frame " << f;

    // A playback rate of its own overrides the clip's.
    mixer.setSamplePlaybackRate(h, 44100);
    mixer.startSample(h);
    out = render(mixer, 5);
    // Now one clip frame gives one output frame: indexes 2 and 6 are clip frames 1 and 3, and
    // index 8 lies past the four-frame clip.
    EXPECT_EQ(out[2], 1000);
    EXPECT_EQ(out[6], 3001);
    EXPECT_EQ(out[8], 0);
}

TEST(AudioMixer, StoppedSampleResumesWhereItStopped) {
    std::vector<int16_t> ramp(300);
    // The value is the frame's position plus one, so an output sample tells directly where the
    // voice is.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i + 1);
    AudioMixer mixer;
    AudioHandle h = mixer.allocateSample();
    mixer.setSampleClip(h, clipOf(ramp, 1, 44100));
    mixer.startSample(h);
    std::vector<int16_t> first = render(mixer, 100);
    mixer.stopSample(h);
    EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Stopped);
    // These 50 silent frames must not advance the voice, or the resumed output would not begin at
    // 101.
    EXPECT_EQ(soundingFrames(render(mixer, 50)), 0u);
    mixer.resumeSample(h);
    std::vector<int16_t> rest = render(mixer, 200);
    EXPECT_EQ(first[2 * 99], 100);
    EXPECT_EQ(rest[0], 101);
    EXPECT_EQ(rest[2 * 199], 300);
    // End drops the place; start begins again from the first frame.
    mixer.startSample(h);
    render(mixer, 10);
    mixer.endSample(h);
    EXPECT_EQ(soundingFrames(render(mixer, 10)), 0u);
    mixer.startSample(h);
    EXPECT_EQ(render(mixer, 1)[0], 1);
}

TEST(AudioMixer, FedSamplePlaysItsBuffersInLoadOrderWithoutAGap) {
    // A stereo block of 1024 bytes holds 1017 frames: 8 bytes are headers, which carry the first
    // frame, and each of the other 1016 bytes holds two 4-bit codes, one for each side.
    std::vector<int16_t> tone = support::toneFrames(3 * 1017, 2, 44100, 300.0, 8000);
    std::vector<uint8_t> blocks = support::encodeImaAdpcm(tone, 2, 1024);
    ASSERT_EQ(blocks.size(), 3u * 1024);
    // ADPCM loses detail, so the mixer's output is compared with this decoded copy and not with
    // the tone itself.
    std::vector<int16_t> decoded;
    ASSERT_TRUE(platform::decodeImaAdpcm(blocks.data(), blocks.size(), 2, 1024, decoded));

    AudioMixer mixer;
    AudioHandle h = mixer.allocateSample();
    platform::FeedFormat format;
    format.rate = 44100;
    mixer.setSampleFeed(h, format);
    EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Done);
    // Buffer 1 is loaded first, so it plays first.
    EXPECT_TRUE(mixer.loadSampleBuffer(h, 1, blocks.data(), 1024));
    EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Playing);
    EXPECT_TRUE(mixer.loadSampleBuffer(h, 0, blocks.data() + 1024, 1024));
    // Both buffers hold unplayed data, so none is offered for refilling.
    EXPECT_EQ(mixer.sampleBufferReady(h), -1);
    EXPECT_FALSE(mixer.loadSampleBuffer(h, 0, blocks.data(), 1024));  // still full

    std::vector<int16_t> out = render(mixer, 1200);
    // 1200 frames go past the 1017 of buffer 1, so it is free again while buffer 0 is 183 frames
    // in.
    EXPECT_EQ(mixer.sampleBufferReady(h), 1);
    EXPECT_TRUE(mixer.loadSampleBuffer(h, 1, blocks.data() + 2048, 1024));
    // Asks for the 1851 frames still to come plus 100 more, so that the silence after the last
    // block is seen as well.
    std::vector<int16_t> more = render(mixer, 3 * 1017 - 1200 + 100);
    out.insert(out.end(), more.begin(), more.end());
    for (size_t i = 0; i < decoded.size(); ++i) ASSERT_EQ(out[i], decoded[i]) << "sample " << i;
    EXPECT_EQ(soundingFrames(out), 3u * 1017);
    // Run dry, then a new buffer starts it again.
    EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Done);
    EXPECT_TRUE(mixer.loadSampleBuffer(h, 0, blocks.data(), 1024));
    EXPECT_EQ(mixer.sampleStatus(h), VoiceStatus::Playing);
    EXPECT_EQ(render(mixer, 1)[0], decoded[0]);
}

TEST(AudioMixer, HandlesAreCheckedAndReused) {
    AudioMixer mixer;
    std::vector<AudioHandle> handles;
    for (int i = 0; i < platform::MIXER_VOICES; ++i) handles.push_back(mixer.allocateSample());
    EXPECT_EQ(mixer.allocateSample(), 0);
    // Streams draw on the same voices as samples, so this fails too once the samples hold them
    // all.
    EXPECT_EQ(mixer.openStreamClip(clipOf({1}, 1, 44100)), 0);
    EXPECT_EQ(mixer.handlesInUse(), platform::MIXER_VOICES);
    mixer.releaseSample(handles[5]);
    EXPECT_EQ(mixer.sampleStatus(handles[5]), VoiceStatus::Free);
    // With one voice free, the handle just released is the one that must come back.
    EXPECT_EQ(mixer.allocateSample(), handles[5]);
    // For handles outside the valid range, commands do nothing and queries answer Free, -1 or
    // false.
    for (AudioHandle bad : {0, -1, platform::MIXER_VOICES + 1}) {
        mixer.startSample(bad);
        mixer.setSampleVolumePan(bad, 1.0f, 0.5f);
        EXPECT_EQ(mixer.sampleStatus(bad), VoiceStatus::Free);
        EXPECT_EQ(mixer.sampleBufferReady(bad), -1);
        EXPECT_FALSE(mixer.loadSampleBuffer(bad, 0, reinterpret_cast<const uint8_t*>("x"), 1));
    }
    // A clip with no frames is not taken.
    mixer.setSampleClip(handles[0], clipOf({}, 1, 44100));
    mixer.startSample(handles[0]);
    EXPECT_EQ(mixer.sampleStatus(handles[0]), VoiceStatus::Done);
    mixer.reset();
    EXPECT_EQ(mixer.handlesInUse(), 0);
}

TEST(AudioMixer, StreamsOpenWavFilesAndRefuseOthers) {
    support::TempDir dir;
    ASSERT_TRUE(dir.write("tone.wav", support::wavPcm16({500, 600, 700}, 1, 44100)));
    ASSERT_TRUE(dir.write("bad.wav", std::string("RIFF....WAVEjunk")));
    AudioMixer mixer;
    EXPECT_EQ(mixer.openStream(dir.file("missing.wav").c_str()), 0);
    platform::WavError error = platform::WavError::None;
    // The file has the RIFF and WAVE tags but no format chunk, which is what NoFormat reports.
    EXPECT_EQ(mixer.openStream(dir.file("bad.wav").c_str(), &error), 0);
    EXPECT_EQ(error, platform::WavError::NoFormat);
    AudioHandle s = mixer.openStream(dir.file("tone.wav").c_str());
    ASSERT_NE(s, 0);
    mixer.startStream(s);
    mixer.pauseStream(s, true);
    EXPECT_EQ(mixer.streamStatus(s), VoiceStatus::Stopped);
    mixer.pauseStream(s, false);
    // Nothing was rendered while the stream was paused, so all three frames are still to come:
    // index 4 is frame 2 and index 6 is the silence after it.
    std::vector<int16_t> out = render(mixer, 4);
    EXPECT_EQ(out[4], 700);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(mixer.streamStatus(s), VoiceStatus::Done);
    mixer.closeStream(s);
    EXPECT_EQ(mixer.handlesInUse(), 0);
}

struct PullSource {
    int calls = 0;
    static size_t pull(void* self, int16_t* out, size_t frames) {
        auto* source = static_cast<PullSource*>(self);
        ++source->calls;
        // Never fills more than 100 frames, so larger requests get a short answer.
        size_t n = std::min<size_t>(frames, 100);
        for (size_t i = 0; i < n; ++i) {
            out[2 * i] = 1000;
            out[2 * i + 1] = -1000;
        }
        return n;
    }
};

TEST(AudioMixer, PullStreamsAreMixedUntilClosed) {
    AudioMixer mixer;
    PullSource source;
    EXPECT_EQ(mixer.openPullStream(nullptr, &source), 0);
    AudioHandle h = mixer.openPullStream(PullSource::pull, &source);
    ASSERT_NE(h, 0);
    std::vector<int16_t> out = render(mixer, 300);
    // A short answer is not followed by a second request within the same render. The stream also
    // sounds without a start call.
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 99 + 1], -1000);
    EXPECT_EQ(soundingFrames(out), 100u);  // what it did not fill is silence
    mixer.setStreamVolumePan(h, 0.5f, 0.5f);
    EXPECT_EQ(render(mixer, 1)[0], 500);
    mixer.pauseStream(h, true);
    render(mixer, 10);
    // A paused stream is not pulled, so the count stays at the two earlier renders.
    EXPECT_EQ(source.calls, 2);
    // Unpaused before closing, so that the silence below comes from the close and not from the
    // pause.
    mixer.pauseStream(h, false);
    mixer.closeStream(h);
    EXPECT_EQ(soundingFrames(render(mixer, 10)), 0u);
    EXPECT_EQ(source.calls, 2);

    // Without a running output the producer stays silent.
    platform::setPullStreamMixer(nullptr);
    // The free function reports failure as -1, where the mixer's own openPullStream returns 0.
    EXPECT_EQ(platform::openPullStream(PullSource::pull, &source), -1);
    platform::setPullStreamMixer(&mixer);
    int32_t stream = platform::openPullStream(PullSource::pull, &source);
    EXPECT_GT(stream, 0);
    EXPECT_EQ(render(mixer, 1)[0], 1000);
    platform::closePullStream(stream);
    EXPECT_EQ(mixer.handlesInUse(), 0);
    // The mixer is a local object, so the global pointer to it must be cleared before the test
    // returns.
    platform::setPullStreamMixer(nullptr);
    EXPECT_EQ(platform::mixerRate(), platform::MIX_RATE);
}

}  // namespace
