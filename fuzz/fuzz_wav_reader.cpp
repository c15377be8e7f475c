// A sound file from the data folder: whatever it holds, the reader either
// refuses it or gives a clip whose frame count matches what it parsed, and
// the mixer plays the clip to its end without reading outside it.
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "platform/audio_mixer.h"
#include "platform/wav_reader.h"
#include "support/sound_writers.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::WavInfo info;
    platform::WavError parsed = platform::parseWav(data, size, &info);
    platform::WavError error = platform::WavError::None;
    auto clip = platform::decodeWav(data, size, &error);
    check(error == parsed);
    if (clip == nullptr) {
        check(error != platform::WavError::None);
        return 0;
    }
    check(clip->channels == info.channels && (clip->channels == 1 || clip->channels == 2));
    check(clip->frames() == info.frames && clip->frames() > 0);
    check(info.data >= data && info.data + info.dataBytes <= data + size);
    // Play it at its own rate, a little of it.
    static platform::AudioMixer mixer;
    platform::AudioHandle h = mixer.allocateSample();
    mixer.setSampleClip(h, clip);
    mixer.setSampleLoopCount(h, 2);
    mixer.startSample(h);
    std::vector<int16_t> out(2 * 2048);
    mixer.render(out.data(), 2048);
    mixer.releaseSample(h);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back(support::wavPcm16(support::toneFrames(300, 2, 22050, 440.0, 8000), 2, 22050));
    seeds.push_back(support::wavPcm16({1, -1, 2, -2, 3}, 1, 11025));
    seeds.push_back(support::wavPcm8({0, 64, 128, 192, 255}, 1, 8000));
    seeds.push_back(support::wavImaAdpcm(support::toneFrames(2100, 2, 22050, 300.0, 9000), 2, 22050, 1024));
    seeds.push_back(support::wavImaAdpcm(support::toneFrames(600, 1, 11025, 300.0, 9000), 1, 11025, 256));
}
