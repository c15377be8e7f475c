#pragma once
// The music track table: a file and whether it repeats, by track number.
#include <cstdint>

constexpr int32_t MUSIC_TRACK_COUNT = 47;

struct MusicTrack {
    const char* path;  // "" for track 0
    int32_t loops;     // 1 plays endlessly, 0 plays once
};

// Track 0 (no music) for a number outside the table.
const MusicTrack& musicTrack(int32_t track);
