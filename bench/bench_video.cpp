// Decoding and copying one frame of a 640 x 480 video, the size of the
// game's full-screen films. Aim: well under 5 ms on one core, so that a
// 15-25 fps video costs under a tenth of a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/video.h"
#include "support/video_writer.h"

namespace {

const std::vector<uint8_t>& film(const std::string& codec) {
    static std::map<std::string, std::vector<uint8_t>> films;
    auto found = films.find(codec);
    if (found != films.end()) return found->second;
    support::TestVideo clip;
    clip.width = 640;
    clip.height = 480;
    clip.frames = 50;
    clip.framesPerSecond = 25;
    clip.yuv = true;  // as the game's films are coded
    clip.codec = codec;
    clip.soundRate = 22050;
    return films[codec] = support::makeTestVideo(clip);
}

void play(benchmark::State& state, const std::string& codec, bool copy) {
    const std::vector<uint8_t>& bytes = film(codec);
    platform::Video video;
    if (!video.openMemory(bytes.data(), bytes.size(), 0)) {
        state.SkipWithError("cannot open the test film");
        return;
    }
    std::vector<uint16_t> surface(800 * 600);
    int16_t sound[2 * 2048];
    for (auto _ : state) {
        video.decodeFrame();
        // The player stages each frame with its opaque mark before the keyed copy.
        if (copy) video.copyFrame(surface.data(), 800 * 2, 800, 600, 80, 60, platform::VIDEO_PIXELS_1555);
        video.readSound(sound, 2048);
        video.nextFrame();
        benchmark::DoNotOptimize(surface.data());
    }
}

void BM_Mpeg4DecodeOnly(benchmark::State& state) { play(state, "mpeg4", false); }
void BM_Mpeg4DecodeAndCopy(benchmark::State& state) { play(state, "mpeg4", true); }
void BM_Ffv1DecodeOnly(benchmark::State& state) { play(state, "ffv1", false); }
void BM_Ffv1DecodeAndCopy(benchmark::State& state) { play(state, "ffv1", true); }

BENCHMARK(BM_Mpeg4DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpeg4DecodeAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffv1DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ffv1DecodeAndCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
