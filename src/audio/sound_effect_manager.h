#pragma once
// Positional sound effects and their per-frame scheduler.
#include <cstdint>

class SoundEffectManager {
public:
    void loadVolumeTable();
    void init(int32_t mode);
    void flush();
};

extern SoundEffectManager gSoundEffectManager;
