#pragma once
// Positional sound effects and their per-frame scheduler.
#include <cstdint>

class SoundEffectManager {
public:
    void loadVolumeTable();
    void init(int32_t mode);
    void flush();
    // The volume (0-127) that "fx\volume.txt" gives a file; 100 when it
    // names none.
    int32_t volumeForFile(const char* path) const;
};

extern SoundEffectManager gSoundEffectManager;
