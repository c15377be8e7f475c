#include "audio/sound_effect_manager.h"

SoundEffectManager gSoundEffectManager;

void SoundEffectManager::loadVolumeTable() {
    // TODO: "fx\volume.txt".
}

void SoundEffectManager::init(int32_t) {
    // TODO: the effect lists.
}

void SoundEffectManager::flush() {
    // TODO: start the sounds queued this frame.
}
