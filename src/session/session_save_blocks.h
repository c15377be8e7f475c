#pragma once
// The game session's and the missions' blocks of the game-state block list.
#include <cstdint>

#include "platform/bytes.h"

class SaveBlockList;

// One visit of a block's words serves both ways: the writer and the reader
// give the visit the same calls.
struct WordsWriter {
    platform::ByteWriter out;
    void u16(uint16_t& v) { out.u16(v); }
    void i16(int16_t& v) { out.i16(v); }
    void u32(uint32_t& v) { out.u32(v); }
    void i32(int32_t& v) { out.i32(v); }
};

struct WordsReader {
    platform::ByteReader in;
    void u16(uint16_t& v) { v = in.u16(); }
    void i16(int16_t& v) { v = in.i16(); }
    void u32(uint32_t& v) { v = in.u32(); }
    void i32(int32_t& v) { v = in.i32(); }
};

// Ours, after the world's 3200 and 3201 (3211 is the missions', 3212 the
// chore queue's): the session's words outside the stored records.
constexpr int16_t SESSION_WORDS_BLOCK_ID = 3210;
constexpr uint32_t SESSION_WORDS_BLOCK_BYTES = 1010;

struct SessionWordsImage {
    uint8_t bytes[SESSION_WORDS_BLOCK_BYTES];
};

void addSessionSaveBlocks(SaveBlockList& list);

// The missions' blocks (mission_save_blocks.cpp): the live mission and the
// current mission's words (4000-4034, those of the missions), then the
// mission words of block 3211 (ours). A map loads none of them but 3211,
// whose words a map start takes at their start values.
constexpr int16_t MISSION_WORDS_BLOCK_ID = 3211;
void addMissionSaveBlocks(SaveBlockList& list);
void clearMissionBlockImages();
// After a load, from loadSessionBlockImages: block 3211's words, or their
// start values for a map and a file without them.
void loadMissionBlockImages();
// Block 3211's bytes as the next save writes them.
void writeMissionBlockImages();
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
