#pragma once
// The in-game music cycle and its record, kept in saved games.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

// Eight 32-bit words: 0 the music mode, 1 an offset 0-3, 5 a count 1-4;
// the others stay 0.
struct MusicCycleRecord {
    int32_t words[8] = {};

    int32_t mode() const { return words[0]; }
    int32_t offset() const { return words[1]; }
    int32_t count() const { return words[5]; }
};
static_assert(sizeof(MusicCycleRecord) == 32, "the saved block is 32 bytes");

constexpr size_t MUSIC_CYCLE_RECORD_BYTES = 32;
// The music mode that a saved game may not come back in.
constexpr int32_t MUSIC_MODE_RESTART = 5;

class MusicCycle {
public:
    MusicCycleRecord record;

    void write(platform::ByteWriter& out) const;
    // Takes a stored block; false (and the record unchanged) when the block
    // is short or its offset or count is out of range.
    bool read(platform::ByteReader& in);
    void reset() { record = MusicCycleRecord{}; }
};

extern MusicCycle gMusicCycle;

// When a mission starts and when a saved game is read.
void startInGameMusicCycle();
// The music's part of the resets before a saved game is read.
void prepareMusicForSavedGameRead();
// After a saved game was loaded: fade out what plays and select the stored
// track (none when the stored number is not a track).
void restoreMusicAfterLoad(int32_t storedTrack);
