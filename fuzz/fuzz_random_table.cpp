// A random-table block from a file or the peer: whatever it holds, the
// cursors stay inside the table and every value drawn is 0-32767.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/random_table.h"
#include "fuzz_target.h"
#include "platform/bytes.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto table = std::make_unique<RandomTable>(1u);
    // A block of another size is refused whole.
    if (size != RANDOM_TABLE_BLOCK_BYTES) {
        check(!table->loadBlock(data, size));
    }
    // Laid over a stored block, so that the cursors and values at the end
    // are the fuzzer's too.
    static FuzzInput block;
    if (block.empty()) {
        platform::ByteWriter out;
        RandomTable(77u).storeBlock(out);
        block = out.buffer();
    }
    FuzzInput input = block;
    size_t n = std::min(size, input.size());
    if (n > 0) std::memcpy(input.data(), data, n);
    if (size > RANDOM_TABLE_BLOCK_BYTES && size >= 8) {
        std::memcpy(input.data() + RANDOM_TABLE_BLOCK_BYTES - 8, data + size - 8, 8);
    }
    check(table->loadBlock(input.data(), input.size()));
    for (int i = 0; i < 50; ++i) {
        int32_t a = table->next();
        int32_t b = table->nextSecondary();
        check(a >= 0 && a <= 32767 && b >= 0 && b <= 32767);
        table->skip();
        table->skipSecondary();
    }
    check(table->mainCursor < static_cast<uint32_t>(RANDOM_TABLE_VALUES));
    check(table->secondaryCursor < static_cast<uint32_t>(RANDOM_TABLE_VALUES));
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    platform::ByteWriter out;
    auto table = std::make_unique<RandomTable>(2024u);
    table->storeBlock(out);
    seeds.push_back(out.buffer());
    FuzzInput tail(seeds[0].end() - 16, seeds[0].end());
    seeds.push_back(tail);
}
