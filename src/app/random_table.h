#pragma once
// The simulation's only source of randomness: 20,000 values drawn once from
// a seeded generator and read through two cursors. The whole table travels
// in maps and saved games (block 3059), so every machine that loads the same
// file continues from the same values.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

constexpr int32_t RANDOM_TABLE_VALUES = 20000;
constexpr size_t RANDOM_TABLE_BLOCK_BYTES = 40016;
constexpr int32_t RANDOM_TABLE_BLOCK_ID = 3059;

class RandomTable {
public:
    // The fields in the order and layout of the stored block.
    int16_t secondaryValue = 0;  // what the next nextSecondary returns
    int16_t mainValue = 0;       // what the next next returns
    uint32_t seed = 0;
    int16_t values[RANDOM_TABLE_VALUES] = {};  // each 0-32767
    uint32_t mainCursor = 0;       // index the main cursor loads next
    uint32_t secondaryCursor = 0;  // the same for the secondary cursor

    // Drawn from the wall clock's seconds, as a new game needs.
    RandomTable();
    explicit RandomTable(uint32_t seed);

    // Draws the table from seed and primes both cursors on entry 0.
    void fill(uint32_t newSeed);

    // The value under the cursor (0-32767), then the cursor moves on,
    // wrapping from 19,999 to 0.
    int32_t next();
    int32_t nextSecondary();
    // Moves the cursor on as next does, without a result.
    void skip();
    void skipSecondary();

    void storeBlock(platform::ByteWriter& out) const;
    // Replaces the whole table from a stored block; false (table unchanged)
    // when the block is not 40,016 bytes.
    bool loadBlock(const uint8_t* data, size_t size);
    // A block from a file or the peer may hold anything: cursors are reduced
    // modulo 20,000 and values kept to 0-32767, the same way on every
    // machine. loadBlock does this; a reader that copies the block into the
    // fields itself calls it afterwards.
    void repairAfterLoad();

    void reset(uint32_t newSeed = 1) { fill(newSeed); }
};

static_assert(sizeof(RandomTable) == RANDOM_TABLE_BLOCK_BYTES, "block 3059 is the table byte for byte");

extern RandomTable gRandomTable;
