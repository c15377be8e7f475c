#pragma once
// SDL's own resampler and mixer over the same kind of sources as our
// mixer, as a yardstick for the mixer benchmark.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_clip.h"

namespace platform {

class SdlMixReference {
public:
    SdlMixReference() = default;
    ~SdlMixReference();
    SdlMixReference(const SdlMixReference&) = delete;
    SdlMixReference& operator=(const SdlMixReference&) = delete;

    // A clip that loops for ever, converted to 44.1 kHz stereo as it plays;
    // volume 0-128 as SDL counts it.
    bool addLoopingSource(std::shared_ptr<const PcmClip> clip, int volume);
    void render(int16_t* out, size_t frames);

private:
    struct Source {
        void* stream = nullptr;  // SDL_AudioStream
        std::shared_ptr<const PcmClip> clip;
        size_t position = 0;  // frames of the clip already put in
        int volume = 128;
    };
    std::vector<Source> sources_;
    std::vector<uint8_t> scratch_;
};

}  // namespace platform
