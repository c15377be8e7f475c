// CPU spent by the mixer per second of 44.1 kHz stereo output, with all
// nine sound channels busy: eight streams at the rates of the game's
// speech and ambience files and the music, fed from its ADPCM file through
// the two buffers the stream timer refills. SDL's own resampler and mixer
// over the same eight streams and the decoded music is the yardstick.
// One iteration renders one second of output, so its CPU time is the cost
// per second of sound (10 ms would be 1 % of a core).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/raw_music.h"
#include "platform/sdl_mix_reference.h"
#include "support/sound_writers.h"

namespace {

using platform::AudioHandle;
using platform::AudioMixer;
using platform::PcmClip;

constexpr size_t OUTPUT_SECOND = 44100;
constexpr size_t DEVICE_FRAMES = 1024;  // what the output asks for at a time

std::shared_ptr<const PcmClip> toneClip(int channels, int rate, double seconds, double hz) {
    auto clip = std::make_shared<PcmClip>();
    clip->channels = channels;
    clip->rate = rate;
    clip->samples = support::toneFrames(static_cast<size_t>(seconds * rate), channels, rate, hz, 6000);
    return clip;
}

std::vector<std::shared_ptr<const PcmClip>> streamClips() {
    // Speech at 22,050 Hz mono, ambience at 22,050 Hz stereo, one effect at
    // 11,025 Hz and one at 44,100 Hz.
    return {toneClip(2, 22050, 2.5, 110), toneClip(2, 22050, 3.0, 130), toneClip(1, 22050, 1.7, 300),
            toneClip(1, 22050, 2.1, 310), toneClip(1, 22050, 1.3, 320), toneClip(1, 22050, 1.9, 330),
            toneClip(1, 11025, 2.2, 340), toneClip(1, 44100, 1.1, 350)};
}

struct MusicFeed {
    std::vector<uint8_t> file = support::rawMusicTone(10.0, 441.0, 9000);
    size_t at = 0;

    void refill(AudioMixer& mixer, AudioHandle sample) {
        for (int32_t b = mixer.sampleBufferReady(sample); b >= 0; b = mixer.sampleBufferReady(sample)) {
            size_t n = std::min<size_t>(65536, file.size() - at);
            mixer.loadSampleBuffer(sample, b, file.data() + at, n);
            at = (at + n) % file.size();
        }
    }
};

void BM_MixerNineChannels(benchmark::State& state) {
    AudioMixer mixer;
    for (auto& clip : streamClips()) {
        AudioHandle s = mixer.openStreamClip(clip);
        mixer.setStreamVolumePan(s, 0.6f, 0.3f);
        mixer.setStreamLoopCount(s, 0);
        mixer.startStream(s);
    }
    AudioHandle music = mixer.allocateSample();
    mixer.setSampleFeed(music, platform::FeedFormat{});
    mixer.setSampleVolumePan(music, 0.78f, 0.5f);
    MusicFeed feed;
    feed.refill(mixer, music);
    std::vector<int16_t> out(DEVICE_FRAMES * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < OUTPUT_SECOND; done += DEVICE_FRAMES) {
            mixer.render(out.data(), DEVICE_FRAMES);
            // The stream timer's work, decoding included, every 50 ms.
            if (done % 2048 == 0) feed.refill(mixer, music);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerNineChannels)->Unit(benchmark::kMillisecond);

void BM_MixerNineChannelsAndThirtyOneEffects(benchmark::State& state) {
    AudioMixer mixer;
    std::vector<std::shared_ptr<const PcmClip>> clips = streamClips();
    for (auto& clip : clips) {
        AudioHandle s = mixer.openStreamClip(clip);
        mixer.setStreamLoopCount(s, 0);
        mixer.startStream(s);
    }
    for (int i = 0; i < 31; ++i) {
        AudioHandle h = mixer.allocateSample();
        mixer.setSampleClip(h, clips[static_cast<size_t>(i) % clips.size()]);
        mixer.setSampleLoopCount(h, 0);
        mixer.setSampleVolumePan(h, 0.2f, static_cast<float>(i) / 31.0f);
        mixer.startSample(h);
    }
    AudioHandle music = mixer.allocateSample();
    mixer.setSampleFeed(music, platform::FeedFormat{});
    MusicFeed feed;
    feed.refill(mixer, music);
    std::vector<int16_t> out(DEVICE_FRAMES * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < OUTPUT_SECOND; done += DEVICE_FRAMES) {
            mixer.render(out.data(), DEVICE_FRAMES);
            if (done % 2048 == 0) feed.refill(mixer, music);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerNineChannelsAndThirtyOneEffects)->Unit(benchmark::kMillisecond);

void BM_SdlReferenceNineChannels(benchmark::State& state) {
    platform::SdlMixReference reference;
    for (auto& clip : streamClips()) reference.addLoopingSource(clip, 77);
    std::vector<uint8_t> file = support::rawMusicTone(10.0, 441.0, 9000);
    reference.addLoopingSource(platform::decodeRawMusic(file.data(), file.size()), 100);
    std::vector<int16_t> out(DEVICE_FRAMES * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < OUTPUT_SECOND; done += DEVICE_FRAMES) reference.render(out.data(), DEVICE_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SdlReferenceNineChannels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
