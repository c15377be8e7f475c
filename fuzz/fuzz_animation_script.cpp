// Animation scripts of any bytes: building stays inside the script, every
// frame list lies within it, and a sprite bound to the result ticks and
// takes every property without reading outside its definition.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz_target.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/animation_script.h"
#include "platform/bytes.h"

namespace {

// Aborts by itself instead of through assert, so the checks still work in a build that defines
// NDEBUG.
void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

// The first byte holds the choices: bit 0 picks the large builder, bit 1 makes the character
// template available. The script is everything after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool large = (data[0] & 1) != 0;
    // The script in an allocation of its own, so that a read past it is seen.
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> script(new uint8_t[n == 0 ? 1 : n]);
    if (n != 0) std::memcpy(script.get(), data + 1, n);

    static auto templ = std::make_unique<AnimationDef>();
    // Static like the template, because the template's frame lists may point into these bytes for
    // as long as the process runs.
    static const uint8_t templScript[] = {OP_BEGIN_ACTION, 0, OP_FRAME_LIST, 0, 1, 255, 181, OP_END, 0};
    static bool built = false;
    if (!built) {
        AnimationDef::initFromScriptLarge(templ.get(), templScript, sizeof templScript);
        built = true;
    }
    // Set before the check and the build, so that both work under the same choice.
    AnimationDef::characterTemplate = (data[0] & 2) != 0 ? templ.get() : nullptr;

    char why[160];
    // The check's verdict is not used: a script it objects to is still built, and the build has to
    // cope with it.
    checkAnimationScript(script.get(), n, large, AnimationDef::characterTemplate != nullptr, why, sizeof why);

    auto def = std::make_unique<AnimationDef>();
    if (large) {
        AnimationDef::initFromScriptLarge(def.get(), script.get(), n);
    } else {
        AnimationDef::initFromScript(def.get(), script.get(), n);
    }
    check(def->capacity == 10 || def->capacity == 100);
    for (int32_t i = 0; i < def->capacity; ++i) {
        const AnimationAction& a = def->actions[i];
        if (a.frameBytes == nullptr) continue;
        // The end may touch the script's end but not pass it: with 20 bytes, a list at offset 18
        // may have 2 frames, not 3. A list taken over from the template lies in the template's
        // script instead, hence the second range.
        const bool inScript = a.frameBytes >= script.get() && a.frameBytes + a.frameCount <= script.get() + n;
        const bool inTemplate =
            a.frameBytes >= templScript && a.frameBytes + a.frameCount <= templScript + sizeof templScript;
        check(inScript || inTemplate);
    }

    // The script's bytes drive the sprite too.
    AnimatedSprite sprite{};
    sprite.bind(def.get());
    // Starts again at the first byte, so the choices are also part of the first property step.
    // Each step takes three bytes, and up to two left over are ignored.
    platform::ByteReader in(data, size);
    while (in.remaining() >= 3) {
        const int32_t property = in.u8() % 45;
        const int32_t value = in.i16();
        // These two are still read below, but never set from the input.
        if (property != PROP_DEFINITION && property != PROP_REBIND) sprite.setProperty(property, value);
        sprite.getProperty(property);
        sprite.tick();
    }
    // The definition is shared by the whole process, so it is cleared before the next input.
    AnimationDef::characterTemplate = nullptr;
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back({0, OP_KIND_TAG, 102, OP_SPRITE_SET, 2, 8, OP_DELAY, 1, OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, 0, 1,
                     OP_PLAY_MODE, 1, OP_FRAME_LIST, 0, 1, 2, 3, 255, 181, OP_END, 0});
    // A first byte of 3 sets both bits: the large builder, with a template there to copy.
    seeds.push_back({3, OP_COPY_TEMPLATE, 0});
    seeds.push_back({1, OP_DIRECTIONS, 8, OP_TURN_DELAY, 2, OP_BEGIN_ACTION, 94, OP_CHARACTER_SET, 2,
                     OP_FRAME_LIST, 7, 255, 3, OP_COPY_FRAME_LIST, 94, OP_BEGIN_ACTION, 1, OP_QUADRANT_MODE, 1,
                     OP_END, 0});
    seeds.push_back({0, OP_KIND_TAG, 3, OP_FRAME_STRIDE, 0, OP_DIRECTIONS, 32, OP_BEGIN_ACTION, 0,
                     OP_DIRECTION_OFFSET, 8, OP_DURATION, 5, OP_END, 0});
}
