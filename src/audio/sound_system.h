#pragma once
// Sound: the nine channels, effect samples and the music stream.
#include <cstdint>

class SoundSystem {
public:
    int32_t soundOn = 1;
    // 1 once the sound output was opened.
    uint32_t started = 0;
    // Per-channel master volumes, 0-100.
    int32_t masterVolume[9] = {100, 85, 85, 60, 60, 60, 60, 60, 60};
    int32_t effectSampleMaster = 85;

    void startup();
    void shutdown();
    void setMusicTrack(int32_t track);
    void updateMusic();
    bool isPlaying(int32_t channel) const;
    // Plays a speech file on channel 3; returns 1 when it started.
    int32_t playVoiceOnChannel3(const char* path, int32_t flags);
    void pauseAll();
    void resumeAll();
    void stopForDeactivation();
};

extern SoundSystem gSoundSystem;
