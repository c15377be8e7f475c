#pragma once
// The music cycle record as it is stored, and the music's part of loading
// a saved game. The record itself is SoundSystem::musicCycle.
#include <cstddef>
#include <cstdint>

#include "audio/sound_system.h"
#include "platform/bytes.h"

constexpr size_t MUSIC_CYCLE_RECORD_BYTES = 32;
// The music mode that a saved game may not come back in.
constexpr int32_t MUSIC_MODE_RESTART = 5;

// Offset 0-3 and count 1-4, as the cycle makes them.
bool isValidMusicCycle(const MusicCycleRecord& record);

void writeMusicCycle(platform::ByteWriter& out, const MusicCycleRecord& record);
// Takes a stored block into record; false (and record unchanged) when the
// block is short or not a record the cycle could have made.
bool readMusicCycle(platform::ByteReader& in, MusicCycleRecord& record);

// After a saved game was loaded: a record that is not valid starts the
// cycle afresh; then what plays fades out and the stored track is selected
// (none when the stored number is not a track).
void restoreMusicAfterLoad(int32_t storedTrack);
