#include "content/structure_looks.h"

#include <array>
#include <vector>

#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace {

const StructureLook* const LOOKS = STRUCTURE_LOOKS;

// A look's script: every action a frozen single frame of the look's set,
// the first at image 1 and each next one actionStride images on.
std::vector<uint8_t> lookScript(const StructureLook& look, int32_t set) {
    auto word = [](std::vector<uint8_t>& s, int32_t v) {
        s.push_back(static_cast<uint8_t>(v >> 8));
        s.push_back(static_cast<uint8_t>(v & 0xFF));
    };
    std::vector<uint8_t> s = {OP_KIND_TAG, 104, OP_SPRITE_SET};
    word(s, set);
    s.insert(s.end(), {OP_PLAY_MODE, PLAY_FROZEN, OP_FRAME_LIST, 0, FRAME_LIST_MARK_1, FRAME_LIST_MARK_2});
    for (int32_t a = 0; a < look.actions; ++a) {
        s.insert(s.end(), {OP_BEGIN_ACTION, static_cast<uint8_t>(a), OP_FIRST_IMAGE});
        word(s, 1 + a * look.actionStride);
    }
    s.insert(s.end(), {OP_END, 0});
    return s;
}

}  // namespace

const StructureLook* structureLooks() { return LOOKS; }

const AnimationScript* structureLookScripts() {
    // Built once; the definitions keep pointers into the bytes.
    static const std::vector<uint8_t>* bytes = [] {
        static std::vector<uint8_t> all[STRUCTURE_LOOK_COUNT];
        for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k) all[k] = lookScript(LOOKS[k], lookSet(k));
        return all;
    }();
    static const std::array<AnimationScript, STRUCTURE_LOOK_COUNT> scripts = [] {
        std::array<AnimationScript, STRUCTURE_LOOK_COUNT> a{};
        for (int32_t k = 0; k < STRUCTURE_LOOK_COUNT; ++k)
            a[static_cast<size_t>(k)] = {lookAnimation(k), LOOKS[k].setName, LOOKS[k].actions > ANIMATION_SMALL_CAPACITY,
                                         bytes[k].data(), bytes[k].size()};
        return a;
    }();
    return scripts.data();
}
