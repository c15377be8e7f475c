// The audio device over SDL2.
#include <SDL.h>

#include <cstdio>

#include "platform/audio_device.h"

namespace platform {

namespace {

// The one static instance is the context of the device handed out; a nonzero device id marks it as
// open.
struct SdlAudio {
    SDL_AudioDeviceID device = 0;
    AudioRenderFn render = nullptr;
    void* renderContext = nullptr;
};

SdlAudio gSdlAudio;

// SDL calls this on its audio thread. A frame is two 16-bit samples, 4 bytes, so a 4096-byte
// stream asks render for 1024 frames.
void SDLCALL pull(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudio*>(userdata);
    self->render(self->renderContext, reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

bool sdlOpen(void* context, int32_t rate, int32_t channels, AudioRenderFn render, void* renderContext) {
    auto* self = static_cast<SdlAudio*>(context);
    // Only stereo is accepted, because pull counts 4 bytes to a frame.
    if (self->device != 0 || render == nullptr || channels != 2) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "nembrel: no sound output: %s\n", SDL_GetError());
        return false;
    }
    // Stored before the device opens, since pull uses both without checking them.
    self->render = render;
    self->renderContext = renderContext;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = pull;
    want.userdata = self;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    self->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (self->device == 0) {
        std::fprintf(stderr, "nembrel: no sound output: %s\n", SDL_GetError());
        // Gives back the reference taken above, so that a later open starts afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; pull is first called after this.
    SDL_PauseAudioDevice(self->device, 0);
    return true;
}

void sdlClose(void* context) {
    auto* self = static_cast<SdlAudio*>(context);
    // A close without an open must not give back a subsystem reference.
    if (self->device == 0) return;
    SDL_CloseAudioDevice(self->device);  // waits for a running callback
    self->device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

AudioDevice sdlAudioDevice() { return AudioDevice{&gSdlAudio, sdlOpen, sdlClose}; }

}  // namespace platform
