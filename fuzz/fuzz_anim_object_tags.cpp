// Tag lists of any words: the definition built from one reads nothing past
// its list, and its footprint lies inside it.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz_target.h"
#include "gfx/anim_object_def.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t count = size / 4;
    // The words in an allocation of their own, so that a read past them is seen.
    std::unique_ptr<int32_t[]> words(new int32_t[count == 0 ? 1 : count]);
    if (count != 0) std::memcpy(words.get(), data, count * 4);
    char why[160];
    checkAnimObjectTagList(words.get(), count, why, sizeof why);
    const AnimObjectDef def(words.get(), count);
    check(def.objectClass == OBJECT_CLASS_ANIM_OBJECT);
    if (def.footprint != nullptr) {
        check(def.footprint >= words.get());
        check(def.footprint + 2 * static_cast<size_t>(def.footprintPairs) <= words.get() + count);
    }
    return 0;
}

namespace {

FuzzInput wordsOf(std::initializer_list<int32_t> words) {
    FuzzInput out;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    return out;
}

}  // namespace

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back(wordsOf({TAG_ANIMATION, 1, TAG_DRAW_OFFSET, -32, -40, TAG_FOOTPRINT, 0, 0, 1, 0, FOOTPRINT_END,
                             TAG_RELINK_EACH_TICK, TAG_END}));
    seeds.push_back(wordsOf({TAG_FOOTPRINT, 0, 0, 1}));
    seeds.push_back(wordsOf({TAG_CHILD, 7, TAG_ATTACH_POINT, 1, TAG_DRAW_IMMEDIATELY, 2003, TAG_DRAW_LAYER}));
}
