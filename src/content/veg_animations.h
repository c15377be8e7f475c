#pragma once
// The animation definitions of the vegetation kinds: our own, one per kind,
// on sets of the data kit. Each has every action the kind's looks can
// start: the growth looks (stage x 8 + variant + 1, with the breeze,
// harvested and worked looks 2, 4 and 6 further on), the fixed looks of the
// deposits, moon plants, photocyn and pyrocyn, and the pods' and the
// veronica's phases. Looping looks raise `finished` at the end of every
// cycle; the one-shot endings hold their last frame.
#include <cstdint>

#include "content/animation_scripts.h"

enum VegAnimationId : int32_t {
    ANIM_VEG_HYDROMORPHUS = ANIM_VEG_FIRST,
    ANIM_VEG_METAFLAXUS,
    ANIM_VEG_PROTORAPTOR_POD,
    ANIM_VEG_SPINEWEED,
    ANIM_VEG_XEROXIAN_INKJET,
    ANIM_VEG_POISONOUS_VERONICA,
    ANIM_VEG_IRIDIUM_CRYSTALS,
    ANIM_VEG_IRON,
    ANIM_VEG_TITANIUM,
    ANIM_VEG_SILICON,
    ANIM_VEG_BAMBOO,
    ANIM_VEG_STRIPPER_POD,
    ANIM_VEG_LUPULUS,
    ANIM_VEG_MOON_GRASS,
    ANIM_VEG_MOON_FLOWERS,
    ANIM_VEG_PHOTOCYN,
    ANIM_VEG_PYROCYN,
};
static_assert(static_cast<int32_t>(ANIM_VEG_PYROCYN) == static_cast<int32_t>(ANIM_VEG_LAST), "one definition per kind");

// The kinds' sprite sets: set VEG_SET_FIRST + n for the n-th definition,
// each of VEG_SET_IMAGES images.
constexpr int32_t VEG_SET_FIRST = 540;
constexpr int32_t VEG_SET_IMAGES = 32;
constexpr int32_t vegAnimationSet(int32_t animationId) { return VEG_SET_FIRST + animationId - ANIM_VEG_FIRST; }

// The one-shot actions: the protoraptor pod's hatching (6) and closing (5),
// the bamboo's harvested look (16).
constexpr int32_t VEG_POD_ACTION_CLOSING = 5;
constexpr int32_t VEG_POD_ACTION_HATCHING = 6;
constexpr int32_t VEG_BAMBOO_ACTION_HARVESTED = 16;
constexpr int32_t VEG_BAMBOO_ACTION_WORKED = 17;
// Frames in the moon grass's lists (its frame comes from the tile variant).
constexpr int32_t VEG_MOON_GRASS_FRAMES = 250;

// The scripts of ANIM_VEG_FIRST .. ANIM_VEG_LAST in that order.
const AnimationScript* vegAnimationScripts();
