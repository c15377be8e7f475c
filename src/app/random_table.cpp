/*
 * Builds a table of random values from a seed, hands them out through two independent cursors and
 * stores or restores the whole as one block. The generator works only inside fill; afterwards next
 * and nextSecondary replay the table in order. Each cursor keeps its coming value beside its
 * index, so a call returns the value fetched earlier and then fetches the following one.
 */
#include "app/random_table.h"

#include <cstddef>
#include <ctime>

static_assert(offsetof(RandomTable, seed) == 4);
static_assert(offsetof(RandomTable, values) == 8);
static_assert(offsetof(RandomTable, mainCursor) == 40008);
static_assert(offsetof(RandomTable, secondaryCursor) == 40012);

RandomTable gRandomTable;

namespace {

// A small permuted congruential generator: our own, so that two machines
// (and two builds) draw the same table from the same seed, unlike the C
// runtime's rand.
class TableGenerator {
public:
    // state_ is 0 at first, so this step only sets it to INCREMENT; the seed goes in after it and
    // is stirred once more before the first draw.
    explicit TableGenerator(uint32_t seed) {
        step();
        state_ += 0x853C49E6748FEA9BULL ^ seed;
        step();
    }
    // Uniform over 0-32767.
    int16_t draw() {
        uint64_t old = state_;
        step();
        auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
        auto rotation = static_cast<uint32_t>(old >> 59);
        // rotation is the top five bits, 0-31. For 0 the mask turns a left shift by 32, which is
        // undefined, into a shift by 0.
        uint32_t word = (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
        // Keeps the top 15 bits, so the result is never negative as an int16_t.
        return static_cast<int16_t>(word >> 17);
    }

private:
    void step() { state_ = state_ * 6364136223846793005ULL + INCREMENT; }
    static constexpr uint64_t INCREMENT = 1442695040888963407ULL;
    uint64_t state_ = 0;
};

void advance(int16_t& value, uint32_t& cursor, const int16_t* values) {
    // The cursors are public and may be set from outside, so the index is reduced before it is
    // used.
    if (cursor >= static_cast<uint32_t>(RANDOM_TABLE_VALUES)) cursor %= RANDOM_TABLE_VALUES;
    value = values[cursor];
    cursor = cursor + 1 == static_cast<uint32_t>(RANDOM_TABLE_VALUES) ? 0 : cursor + 1;
}

}  // namespace

RandomTable::RandomTable() { fill(static_cast<uint32_t>(std::time(nullptr))); }

RandomTable::RandomTable(uint32_t newSeed) { fill(newSeed); }

void RandomTable::fill(uint32_t newSeed) {
    seed = newSeed;
    TableGenerator generator(newSeed);
    for (int16_t& value : values) value = generator.draw();
    mainValue = values[0];
    // Entry 0 is already held in mainValue, so the cursor points at 1: the first next returns
    // values[0] and loads values[1].
    mainCursor = 1;
    secondaryValue = values[0];
    secondaryCursor = 1;
}

int32_t RandomTable::next() {
    int32_t result = mainValue;
    advance(mainValue, mainCursor, values);
    return result;
}

int32_t RandomTable::nextSecondary() {
    int32_t result = secondaryValue;
    advance(secondaryValue, secondaryCursor, values);
    return result;
}

void RandomTable::skip() { advance(mainValue, mainCursor, values); }

void RandomTable::skipSecondary() { advance(secondaryValue, secondaryCursor, values); }

void RandomTable::storeBlock(platform::ByteWriter& out) const {
    out.i16(secondaryValue);
    out.i16(mainValue);
    out.u32(seed);
    for (int16_t value : values) out.i16(value);
    out.u32(mainCursor);
    out.u32(secondaryCursor);
}

bool RandomTable::loadBlock(const uint8_t* data, size_t size) {
    if (data == nullptr || size != RANDOM_TABLE_BLOCK_BYTES) return false;
    platform::ByteReader in(data, size);
    secondaryValue = in.i16();
    mainValue = in.i16();
    seed = in.u32();
    for (int16_t& value : values) value = in.i16();
    mainCursor = in.u32();
    secondaryCursor = in.u32();
    repairAfterLoad();
    return true;
}

void RandomTable::repairAfterLoad() {
    // Callers reduce a value with % n or x n / 32768 and use the result as an
    // index, so a negative value must not get through either.
    secondaryValue = static_cast<int16_t>(secondaryValue & 0x7FFF);
    // Clearing the sign bit turns -1 into 32767 and leaves 0-32767 as they are.
    mainValue = static_cast<int16_t>(mainValue & 0x7FFF);
    for (int16_t& value : values) value = static_cast<int16_t>(value & 0x7FFF);
    mainCursor %= RANDOM_TABLE_VALUES;
    secondaryCursor %= RANDOM_TABLE_VALUES;
}
