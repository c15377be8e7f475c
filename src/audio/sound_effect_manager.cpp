#include "audio/sound_effect_manager.h"

#include "audio/sound_system.h"

SoundEffectManager gSoundEffectManager;

void SoundEffectManager::loadVolumeTable() {
    // TODO: "fx\volume.txt".
}

void SoundEffectManager::init(int32_t) {
    // TODO: the effect lists.
}

void SoundEffectManager::flush() {
    gSoundSystem.restoreDuckedMusic();
    // TODO: start the sounds queued this frame.
}

int32_t SoundEffectManager::volumeForFile(const char*) const {
    // TODO: look the name up in the volume table.
    return 100;
}
