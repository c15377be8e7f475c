#pragma once
// Sound: the nine channels, effect samples and the music stream.
#include <cstdint>

// The in-game music cycle, stored in saved games.
struct MusicCycleRecord {
    int32_t mode = 0;  // 5 fades out when a saved game is read
    int32_t randomOffset = 0;
    int32_t unused2 = 0;
    int32_t unused3 = 0;
    int32_t unused4 = 0;
    int32_t randomCount = 0;
    int32_t unused6 = 0;
    int32_t unused7 = 0;
};
static_assert(sizeof(MusicCycleRecord) == 32);

class SoundSystem {
public:
    int32_t soundOn = 1;
    // Per-channel master volumes, 0-100.
    int32_t masterVolume[9] = {100, 85, 85, 60, 60, 60, 60, 60, 60};
    int32_t effectSampleMaster = 85;
    MusicCycleRecord musicCycle;
    // The ambience last chosen; -1 makes the next choice start afresh.
    int32_t lastAmbience = -1;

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
    // Starts the 1000 ms fade-out of the playing track.
    void fadeOutMusic();
};

extern SoundSystem gSoundSystem;

// Restarts the in-game music cycle (mission start, saved-game load).
void startInGameMusicCycle();
