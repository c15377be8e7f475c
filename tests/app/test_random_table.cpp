/*
 * Pins down the number sequence of the random table and its stored form. A seed fills the table,
 * and two cursors read the same 20000 values independently, each wrapping to entry 0. Each cursor
 * keeps one value drawn ahead: a call hands out the held value and fetches the next, so a stored
 * cursor stands one past the number of calls made. Blocks are loaded back both intact and with
 * altered bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/random_table.h"
#include "platform/bytes.h"

namespace {

std::vector<uint8_t> stored(const RandomTable& table) {
    platform::ByteWriter out;
    table.storeBlock(out);
    return out.buffer();
}

// Writes v lowest byte first, as the block keeps its fields: 20000 (0x4E20) becomes 20 4E 00 00.
// The four bytes starting at the given offset must already lie inside the block.
void putU32(std::vector<uint8_t>& block, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) block[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(RandomTable, SameSeedSameTableAndValuesAreUniform) {
    auto a = std::make_unique<RandomTable>(12345u);
    auto b = std::make_unique<RandomTable>(12345u);
    auto c = std::make_unique<RandomTable>(12346u);
    EXPECT_EQ(std::memcmp(a->values, b->values, sizeof a->values), 0);
    EXPECT_NE(std::memcmp(a->values, c->values, sizeof a->values), 0);
    EXPECT_EQ(a->seed, 12345u);

    // Sixteen bands of 0-32767 each get about 1/16 of the values, and both
    // the high and the low bits vary (callers use % n and & 1).
    int bands[16] = {};
    int odd = 0;
    for (int16_t v : a->values) {
        // A negative value would index in front of bands, so this has to stop the test first. The
        // shift maps 0-32767 to 0-15, as 32767 >> 11 is 15, and 20000 values over 16 bands give
        // the expected 1250.
        ASSERT_GE(v, 0);
        ++bands[v >> 11];
        odd += v & 1;
    }
    for (int band : bands) EXPECT_NEAR(band, 1250, 150);
    EXPECT_NEAR(odd, 10000, 300);
}

TEST(RandomTable, SequenceWrapsAfter20000) {
    auto t = std::make_unique<RandomTable>(7u);
    EXPECT_EQ(t->next(), t->values[0]);
    EXPECT_EQ(t->next(), t->values[1]);
    for (int i = 2; i < RANDOM_TABLE_VALUES; ++i) ASSERT_EQ(t->next(), t->values[i]) << i;
    EXPECT_EQ(t->next(), t->values[0]) << "the 20,001st value is entry 0 again";
    EXPECT_EQ(t->next(), t->values[1]);
    EXPECT_LT(t->mainCursor, static_cast<uint32_t>(RANDOM_TABLE_VALUES));
}

TEST(RandomTable, SkipMovesOnWithoutAResultAndTheCursorsAreIndependent) {
    auto t = std::make_unique<RandomTable>(99u);
    auto u = std::make_unique<RandomTable>(99u);
    t->next();
    t->skip();
    u->next();
    u->next();
    EXPECT_EQ(t->next(), u->next());

    auto s = std::make_unique<RandomTable>(99u);
    for (int i = 0; i < 5; ++i) s->next();
    EXPECT_EQ(s->nextSecondary(), s->values[0]);
    s->skipSecondary();
    EXPECT_EQ(s->nextSecondary(), s->values[2]);
    EXPECT_EQ(s->next(), s->values[5]) << "the secondary cursor does not move the main one";
    // A full turn of 20000 skips brings the cursor back to where it stood, with entry 3 next after
    // two reads and one skip.
    for (int i = 0; i < RANDOM_TABLE_VALUES; ++i) s->skipSecondary();
    EXPECT_EQ(s->nextSecondary(), s->values[3]);
}

TEST(RandomTable, StoredBlockRoundTripContinuesIdentically) {
    auto t = std::make_unique<RandomTable>(2024u);
    // This leaves five entries before the end, so the 40 reads compared after loading cross the
    // wrap.
    for (int i = 0; i < 19995; ++i) t->next();
    for (int i = 0; i < 33; ++i) t->nextSecondary();
    std::vector<uint8_t> block = stored(*t);
    ASSERT_EQ(block.size(), RANDOM_TABLE_BLOCK_BYTES);
    // The layout: values, then the seed, entry 0, and the two cursors.
    EXPECT_EQ(block[4], static_cast<uint8_t>(2024 & 0xFF));
    EXPECT_EQ(block[8] | (block[9] << 8), t->values[0]);
    EXPECT_EQ(block[40008] | (block[40009] << 8), 19996);
    EXPECT_EQ(block[40012], 34);

    auto loaded = std::make_unique<RandomTable>(1u);
    ASSERT_TRUE(loaded->loadBlock(block.data(), block.size()));
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(loaded->next(), t->next()) << i;
        ASSERT_EQ(loaded->nextSecondary(), t->nextSecondary()) << i;
    }
}

TEST(RandomTable, HostileBlocksAreMadeSafeOrRefused) {
    auto source = std::make_unique<RandomTable>(5u);
    std::vector<uint8_t> block = stored(*source);

    struct Case {
        uint32_t mainCursor;
        uint32_t secondaryCursor;
        uint32_t mainExpected;
        uint32_t secondaryExpected;
    };
    const Case cases[] = {
        {20000, 19999, 0, 19999},
        {0xFFFFFFFF, 40001, 0xFFFFFFFFu % 20000, 1},
        {123, 0x80000000u, 123, 0x80000000u % 20000},
    };
    for (const Case& c : cases) {
        putU32(block, 40008, c.mainCursor);
        putU32(block, 40012, c.secondaryCursor);
        auto t = std::make_unique<RandomTable>(1u);
        ASSERT_TRUE(t->loadBlock(block.data(), block.size()));
        EXPECT_EQ(t->mainCursor, c.mainExpected);
        EXPECT_EQ(t->secondaryCursor, c.secondaryExpected);
        // The first call hands out the value held in the block; only the second shows the reduced
        // cursor, for example 0xFFFFFFFF % 20000 = 7295.
        t->next();
        EXPECT_EQ(t->next(), source->values[c.mainExpected]);
    }

    // Negative values would make value % n a negative index.
    block[0] = 0xFF;
    block[1] = 0xFF;
    // Entry 17 starts at byte 8 + 2 * 17 = 42. The bytes 00 80 read as 0x8000, and dropping the
    // sign bit leaves 0, just as the held 0xFFFF comes out as 0x7FFF.
    block[8 + 2 * 17] = 0x00;
    block[8 + 2 * 17 + 1] = 0x80;
    putU32(block, 40012, 17);
    auto t = std::make_unique<RandomTable>(1u);
    ASSERT_TRUE(t->loadBlock(block.data(), block.size()));
    EXPECT_EQ(t->nextSecondary(), 0x7FFF);
    EXPECT_EQ(t->nextSecondary(), 0);
    EXPECT_GE(t->values[17], 0);

    // A block of another size leaves the table as it was.
    auto before = stored(*t);
    EXPECT_FALSE(t->loadBlock(block.data(), block.size() - 1));
    EXPECT_FALSE(t->loadBlock(nullptr, 0));
    EXPECT_EQ(stored(*t), before);
}

TEST(RandomTable, CursorsWrittenStraightIntoTheFieldsNeverIndexOutside) {
    // A block reader that copies the block into the fields itself.
    auto t = std::make_unique<RandomTable>(3u);
    // No loadBlock runs here to reduce the cursors, so the calls themselves must do it. 4000000000
    // is exactly 200000 * 20000, which gives entry 0.
    t->mainCursor = 4000000000u;
    t->secondaryCursor = 20000;
    t->next();
    EXPECT_EQ(t->next(), t->values[4000000000u % 20000]);
    t->skipSecondary();
    EXPECT_EQ(t->nextSecondary(), t->values[0]);
}

}  // namespace
