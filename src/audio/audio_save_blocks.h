#pragma once
// Sound and speech blocks of the game-state block list.
#include <cstdint>

class SaveBlockList;

// Ours: the in-game music cycle record and the track that was playing.
constexpr int16_t MUSIC_CYCLE_BLOCK_ID = 3220;
constexpr int16_t MUSIC_TRACK_BLOCK_ID = 3221;

// The track that was playing when the game was saved, as the last save
// wrote it or the last load read it (0 when the file had none).
extern int32_t gStoredMusicTrack;

void addAudioSaveBlocks(SaveBlockList& list);
