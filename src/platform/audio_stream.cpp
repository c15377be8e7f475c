/*
 * Forwards stream requests to the mixer last stored in an atomic pointer, and does nothing but
 * report failure or return while that pointer is null.
 */
#include "platform/audio_stream.h"

#include <atomic>

#include "platform/audio_mixer.h"

namespace platform {

namespace {
std::atomic<AudioMixer*> gPullMixer{nullptr};
}

void setPullStreamMixer(AudioMixer* mixer) { gPullMixer.store(mixer); }

int32_t openPullStream(AudioPullFunction pull, void* context) {
    AudioMixer* mixer = gPullMixer.load();
    if (mixer == nullptr) return -1;
    AudioHandle handle = mixer->openPullStream(pull, context);
    // A zero handle also becomes -1, which closePullStream ignores.
    return handle != 0 ? handle : -1;
}

void closePullStream(int32_t stream) {
    AudioMixer* mixer = gPullMixer.load();
    if (mixer != nullptr && stream > 0) mixer->closeStream(stream);
}

int32_t mixerRate() { return MIX_RATE; }

}  // namespace platform
