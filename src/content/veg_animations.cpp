/*
 * Builds the animation scripts of the plants and minerals as byte strings at compile time, one per
 * row of a table that pairs an animation id with a shape. The shape decides which action slots a
 * script defines and which images they run through; the header and the end are the same for every
 * script. On the first call the finished bytes are wrapped in a table of AnimationScript entries,
 * which point into them rather than holding copies.
 */
#include "content/veg_animations.h"

#include <array>

#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace {

constexpr size_t SCRIPT_CAPACITY = 4096;

// A byte buffer that grows by appending, so the order of the calls is the order of the script.
// Writing past the capacity while BYTES is evaluated stops the build instead of corrupting memory.
struct Script {
    std::array<uint8_t, SCRIPT_CAPACITY> bytes{};
    size_t size = 0;

    // Keeps only the low eight bits, so slots, delays and frame numbers must lie in 0-255; larger
    // values go through word.
    constexpr void put(int32_t v) { bytes[size++] = static_cast<uint8_t>(v); }
    // High byte first, as in the structure looks' scripts: 300 becomes 1, 44.
    constexpr void word(int32_t v) {
        put((v >> 8) & 0xFF);
        put(v & 0xFF);
    }
    // One action: its first image (1-based), play mode, delay and frame list.
    constexpr void action(int32_t slot, int32_t firstImage, int32_t playMode, int32_t delay, const int32_t* frames,
                          int32_t count) {
        put(OP_BEGIN_ACTION);
        put(slot);
        put(OP_FIRST_IMAGE);
        word(firstImage);
        put(OP_PLAY_MODE);
        put(playMode);
        put(OP_DELAY);
        put(delay);
        put(OP_FRAME_LIST);
        for (int32_t k = 0; k < count; ++k) put(frames[k]);
        put(FRAME_LIST_MARK_1);
        put(FRAME_LIST_MARK_2);
    }
    // A growth look: four frames over a quarter of the set.
    constexpr void loop(int32_t slot) {
        constexpr int32_t frames[] = {0, 1, 2, 3};
        // Slots eight apart share their images: slot 0 starts at image 1, slot 7 at 29, and slot 8
        // at 1 again.
        action(slot, (slot % 8) * 4 + 1, PLAY_LOOP, 6, frames, 4);
    }
    constexpr void oneShot(int32_t slot, int32_t firstImage) {
        constexpr int32_t frames[] = {0, 1, 2, 3, 4, 5, 6, 7};
        action(slot, firstImage, PLAY_HOLD_LAST, 4, frames, 8);
    }
    // A look picked by its frame: frames 0 .. count-1 of the set.
    constexpr void frozen(int32_t slot, int32_t firstImage, int32_t count) {
        // The count may not exceed VEG_SET_IMAGES, the size of this buffer.
        int32_t frames[VEG_SET_IMAGES] = {};
        for (int32_t k = 0; k < count; ++k) frames[k] = k;
        action(slot, firstImage, PLAY_FROZEN, 0, frames, count);
    }
};

enum class Shape {
    GROWING,      // every slot a growth look
    FIXED,        // action 0, frame = variant
    MOON_GRASS,   // actions 0-3, frame from the tile variant
    BY_VARIANT,   // actions 0-3 looping (photocyn, pyrocyn, stripper pod)
    POD,          // phases 0-6, growth looks after
    VERONICA,     // action 0 by frame, growth looks after
    BAMBOO,       // stages 0-15 by frame, harvested and worked looks
};

constexpr Script build(int32_t animationId, Shape shape) {
    Script s;
    s.put(OP_KIND_TAG);
    s.put(20);
    s.put(OP_SPRITE_SET);
    s.word(vegAnimationSet(animationId));
    s.put(OP_DIRECTIONS);
    s.put(1);
    s.put(OP_FRAME_STRIDE);
    s.put(1);
    s.put(OP_TURN_DELAY);
    s.put(0);
    switch (shape) {
    case Shape::GROWING:
        for (int32_t a = 0; a < ANIMATION_LARGE_CAPACITY; ++a) s.loop(a);
        break;
    case Shape::FIXED: s.frozen(0, 1, VEG_SET_IMAGES); break;
    case Shape::MOON_GRASS:
        for (int32_t a = 0; a < 4; ++a) {
            int32_t frames[VEG_MOON_GRASS_FRAMES] = {};
            // Neighbouring entries lie seven images apart, so adjacent variants look different,
            // and the action shifts the whole row: action 2 begins 2, 9. The remainder keeps every
            // frame inside the set.
            for (int32_t k = 0; k < VEG_MOON_GRASS_FRAMES; ++k) frames[k] = (k * 7 + a) % VEG_SET_IMAGES;
            s.action(a, 1, PLAY_FROZEN, 0, frames, VEG_MOON_GRASS_FRAMES);
        }
        break;
    case Shape::BY_VARIANT:
        for (int32_t a = 0; a < 10; ++a) s.loop(a);
        break;
    case Shape::POD:
        for (int32_t a = 0; a < ANIMATION_LARGE_CAPACITY; ++a) {
            // Both one-shots run through images 17-24, which the loops of slots 4 and 5 also use.
            if (a == VEG_POD_ACTION_CLOSING || a == VEG_POD_ACTION_HATCHING) s.oneShot(a, 17);
            else s.loop(a);
        }
        break;
    case Shape::VERONICA:
        s.frozen(0, 1, 16);
        for (int32_t a = 1; a < ANIMATION_LARGE_CAPACITY; ++a) s.loop(a);
        break;
    case Shape::BAMBOO:
        // Stages four apart share a block of eight images, of which the first six are listed:
        // stage 5 starts at image 9 and shows 9-14.
        for (int32_t a = 0; a < VEG_BAMBOO_ACTION_HARVESTED; ++a) s.frozen(a, (a % 4) * 8 + 1, 6);
        s.oneShot(VEG_BAMBOO_ACTION_HARVESTED, 9);
        s.loop(VEG_BAMBOO_ACTION_WORKED);
        break;
    }
    s.put(OP_END);
    s.put(0);
    return s;
}

struct Row {
    int32_t id;
    Shape shape;
    const char* name;
};

// The row order is the order of the returned table. A row left out would still compile, as a
// zeroed entry with a null name.
constexpr Row ROWS[VEG_ANIMATION_DEFINITIONS] = {
    {ANIM_VEG_HYDROMORPHUS, Shape::GROWING, "ANIM_VEG_HYDROMORPHUS"},
    {ANIM_VEG_METAFLAXUS, Shape::GROWING, "ANIM_VEG_METAFLAXUS"},
    {ANIM_VEG_PROTORAPTOR_POD, Shape::POD, "ANIM_VEG_PROTORAPTOR_POD"},
    {ANIM_VEG_SPINEWEED, Shape::GROWING, "ANIM_VEG_SPINEWEED"},
    {ANIM_VEG_XEROXIAN_INKJET, Shape::FIXED, "ANIM_VEG_XEROXIAN_INKJET"},
    {ANIM_VEG_POISONOUS_VERONICA, Shape::VERONICA, "ANIM_VEG_POISONOUS_VERONICA"},
    {ANIM_VEG_IRIDIUM_CRYSTALS, Shape::GROWING, "ANIM_VEG_IRIDIUM_CRYSTALS"},
    {ANIM_VEG_IRON, Shape::FIXED, "ANIM_VEG_IRON"},
    {ANIM_VEG_TITANIUM, Shape::FIXED, "ANIM_VEG_TITANIUM"},
    {ANIM_VEG_SILICON, Shape::FIXED, "ANIM_VEG_SILICON"},
    {ANIM_VEG_BAMBOO, Shape::BAMBOO, "ANIM_VEG_BAMBOO"},
    {ANIM_VEG_STRIPPER_POD, Shape::BY_VARIANT, "ANIM_VEG_STRIPPER_POD"},
    {ANIM_VEG_LUPULUS, Shape::GROWING, "ANIM_VEG_LUPULUS"},
    {ANIM_VEG_MOON_GRASS, Shape::MOON_GRASS, "ANIM_VEG_MOON_GRASS"},
    {ANIM_VEG_MOON_FLOWERS, Shape::FIXED, "ANIM_VEG_MOON_FLOWERS"},
    {ANIM_VEG_PHOTOCYN, Shape::BY_VARIANT, "ANIM_VEG_PHOTOCYN"},
    {ANIM_VEG_PYROCYN, Shape::BY_VARIANT, "ANIM_VEG_PYROCYN"},
};

constexpr std::array<Script, VEG_ANIMATION_DEFINITIONS> buildAll() {
    std::array<Script, VEG_ANIMATION_DEFINITIONS> a{};
    for (size_t i = 0; i < a.size(); ++i) a[i] = build(ROWS[i].id, ROWS[i].shape);
    return a;
}

// Needs static storage, because the script table keeps pointers into these bytes.
constexpr std::array<Script, VEG_ANIMATION_DEFINITIONS> BYTES = buildAll();

std::array<AnimationScript, VEG_ANIMATION_DEFINITIONS> scriptTable() {
    std::array<AnimationScript, VEG_ANIMATION_DEFINITIONS> t{};
    // Row i and byte string i belong together, since buildAll walks the same rows in the same
    // order.
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = AnimationScript{ROWS[i].id, ROWS[i].name, true, BYTES[i].bytes.data(), BYTES[i].size};
    return t;
}

}  // namespace

// The table is filled once, on the first call, and stays valid until the program ends; it holds
// VEG_ANIMATION_DEFINITIONS entries.
const AnimationScript* vegAnimationScripts() {
    static const std::array<AnimationScript, VEG_ANIMATION_DEFINITIONS> table = scriptTable();
    return table.data();
}
