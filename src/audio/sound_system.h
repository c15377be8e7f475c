#pragma once
// Sound: the nine channels, effect samples and the music stream.
#include <cstdint>

class SoundSystem {
public:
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
