#pragma once
// The output the mixer plays through: one device that pulls interleaved
// 16-bit stereo frames from a render function on its own thread.
#include <cstddef>
#include <cstdint>

namespace platform {

using AudioRenderFn = void (*)(void* context, int16_t* out, size_t frames);

struct AudioDevice {
    void* context = nullptr;
    // Starts pulling frames at the rate; false when no output can be opened.
    bool (*open)(void* context, int32_t rate, int32_t channels, AudioRenderFn render, void* renderContext) = nullptr;
    // Returns once the render function is no longer running.
    void (*close)(void* context) = nullptr;
};

// One SDL audio device (SDL's dummy driver where there is no sound card).
AudioDevice sdlAudioDevice();
// Opens and never pulls: tests render the mix themselves.
AudioDevice nullAudioDevice();
// Never opens, as on a machine without sound.
AudioDevice failingAudioDevice();

}  // namespace platform
