/*
 * Two silent devices: one opens successfully but never calls the render function, the other
 * refuses to open; closing either does nothing.
 */
#include "platform/audio_device.h"

namespace platform {

namespace {

bool nullOpen(void*, int32_t, int32_t, AudioRenderFn, void*) { return true; }
bool failingOpen(void*, int32_t, int32_t, AudioRenderFn, void*) { return false; }
void nullClose(void*) {}

}  // namespace

AudioDevice nullAudioDevice() { return AudioDevice{nullptr, nullOpen, nullClose}; }
AudioDevice failingAudioDevice() { return AudioDevice{nullptr, failingOpen, nullClose}; }

}  // namespace platform
