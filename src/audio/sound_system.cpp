#include "audio/sound_system.h"

SoundSystem gSoundSystem;

void SoundSystem::startup() {
    // TODO: the mixer and the nine channels.
}

void SoundSystem::shutdown() {
    // TODO: release the channels and the driver.
}

void SoundSystem::setMusicTrack(int32_t) {
    // TODO: music tracks.
}

void SoundSystem::updateMusic() {
    // TODO: the music mixer and fades.
}

bool SoundSystem::isPlaying(int32_t) const {
    // TODO: channel status.
    return false;
}

int32_t SoundSystem::playVoiceOnChannel3(const char*, int32_t) {
    // TODO: voice playback.
    return 0;
}

void SoundSystem::pauseAll() {
    // TODO: pause every channel.
}

void SoundSystem::resumeAll() {
    // TODO: resume every channel.
}

void SoundSystem::stopForDeactivation() {
    // TODO: stop voices and effects.
}

void SoundSystem::fadeOutMusic() {
    // TODO: the fade-out of channel 0.
}

void startInGameMusicCycle() {
    // TODO: the random offset and count from the second random cursor and
    // the cycle's timer words.
    gSoundSystem.musicCycle.mode = 1;
}
