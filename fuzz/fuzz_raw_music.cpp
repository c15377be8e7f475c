// A music ".raw" file: any bytes decode to whole blocks of stereo frames,
// and the music feed takes them in pieces of any size without reading
// outside them.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "platform/audio_mixer.h"
#include "platform/ima_adpcm.h"
#include "platform/raw_music.h"
#include "support/sound_writers.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = platform::decodeRawMusic(data, size);
    if (size == 0) {
        check(clip == nullptr);
        return 0;
    }
    size_t blocks = platform::rawMusicPaddedBytes(size) / platform::RAW_MUSIC_BLOCK_BYTES;
    check(clip != nullptr && clip->channels == 2 && clip->frames() == blocks * 1017);

    // Fed as the music feed does, in two buffers; the first byte picks
    // the piece size so short and uneven pieces are covered.
    static platform::AudioMixer mixer;
    platform::AudioHandle h = mixer.allocateSample();
    mixer.setSampleFeed(h, platform::FeedFormat{});
    size_t piece = 1 + (static_cast<size_t>(data[0]) * 37) % 3000;
    piece = std::max(piece, size / 24 + 1);  // a bounded number of pieces
    std::vector<int16_t> out(2 * 1024);
    for (size_t at = 0; at < size; at += piece) {
        size_t n = std::min(piece, size - at);
        int32_t buffer = mixer.sampleBufferReady(h);
        while (buffer < 0) {
            mixer.render(out.data(), 1024);
            buffer = mixer.sampleBufferReady(h);
        }
        check(mixer.loadSampleBuffer(h, buffer, data + at, n));
    }
    while (mixer.sampleStatus(h) == platform::VoiceStatus::Playing) mixer.render(out.data(), 1024);
    mixer.releaseSample(h);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back(support::rawMusicTone(0.1, 441.0, 10000));
    std::vector<uint8_t> cut = support::rawMusicTone(0.2, 220.0, 20000);
    cut.resize(cut.size() - 700);
    seeds.push_back(cut);
    seeds.push_back(std::vector<uint8_t>(1024, 0x88));
}
