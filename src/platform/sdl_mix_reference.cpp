/*
 * Mixes looping clips through SDL's own converter and mixer into 16-bit stereo at 44,100 frames
 * per second. Each source feeds its clip to an SDL stream, from which render takes converted bytes
 * and adds them to the output. Streams and clip positions last between calls, so one render
 * continues the last.
 */
#include "platform/sdl_mix_reference.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

SdlMixReference::~SdlMixReference() {
    for (Source& s : sources_) SDL_FreeAudioStream(static_cast<SDL_AudioStream*>(s.stream));
}

bool SdlMixReference::addLoopingSource(std::shared_ptr<const PcmClip> clip, int volume) {
    // An empty clip would leave render's feeding loop without data and make its modulo divide by
    // zero.
    if (clip == nullptr || clip->frames() == 0) return false;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->rate,
                                                 AUDIO_S16SYS, 2, 44100);
    if (stream == nullptr) return false;
    sources_.push_back(Source{stream, std::move(clip), 0, volume});
    return true;
}

void SdlMixReference::render(int16_t* out, size_t frames) {
    const int bytes = static_cast<int>(frames * 4);
    // Mixing adds to what is there, so the output starts silent.
    std::memset(out, 0, static_cast<size_t>(bytes));
    scratch_.resize(static_cast<size_t>(bytes));
    for (Source& s : sources_) {
        auto* stream = static_cast<SDL_AudioStream*>(s.stream);
        const size_t clipFrames = s.clip->frames();
        const size_t ch = static_cast<size_t>(s.clip->channels);
        // A 1500-frame clip goes in as 1024 frames, then 476, and position returns to 0.
        while (SDL_AudioStreamAvailable(stream) < bytes) {
            size_t n = std::min<size_t>(clipFrames - s.position, 1024);
            SDL_AudioStreamPut(stream, s.clip->samples.data() + s.position * ch, static_cast<int>(n * ch * 2));
            s.position = (s.position + n) % clipFrames;
        }
        int got = SDL_AudioStreamGet(stream, scratch_.data(), bytes);
        if (got > 0) {
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out), scratch_.data(), AUDIO_S16SYS,
                               static_cast<Uint32>(got), s.volume);
        }
    }
}

}  // namespace platform
