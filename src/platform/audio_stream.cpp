#include "platform/audio_stream.h"

namespace platform {

int32_t openPullStream(AudioPullFunction, void*) {
    // TODO: a pull stream in the mixer; until it runs, videos are silent.
    return -1;
}

void closePullStream(int32_t) {
    // TODO: remove the pull stream from the mixer.
}

int32_t mixerRate() {
    // TODO: the mixer's output rate.
    return 44100;
}

}  // namespace platform
