#pragma once
// The game session's and the missions' blocks of the game-state block list.
#include <cstdint>

class SaveBlockList;

// Ours, after the world's 3200 and 3201 (3211 is the missions', 3212 the
// chore queue's): the session's words outside the stored records.
constexpr int16_t SESSION_WORDS_BLOCK_ID = 3210;
constexpr uint32_t SESSION_WORDS_BLOCK_BYTES = 1010;

struct SessionWordsImage {
    uint8_t bytes[SESSION_WORDS_BLOCK_BYTES];
};

void addSessionSaveBlocks(SaveBlockList& list);
// Before a load: a file without block 3210 leaves its words at a new
// game's values.
void clearSessionBlockImages();
// Block 3210's bytes as the next save writes them (a before-save hook
// writes them; tests call it to see them).
void writeSessionBlockImages();
SessionWordsImage& sessionWordsImage();
// After the blocks of a load are in place: the words of block 3210 read
// back (a new game's values when the file has none), the unsaved counts 0,
// and the load check.
void loadSessionBlockImages();
