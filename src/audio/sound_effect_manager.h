#pragma once
// Positional sound effects and their per-frame scheduler.
#include <cstdint>

class SoundEffectManager {
public:
    void loadVolumeTable();
    void init(int32_t mode);
    void flush();
    // The volume (0-127) "fx\volume.txt" gives a file; 100 for a file it
    // does not name.
    int32_t volumeForFile(const char* name) const;
};

extern SoundEffectManager gSoundEffectManager;
