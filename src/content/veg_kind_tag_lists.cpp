/*
 * Supplies the settings of the vegetation kinds as flat runs of 32-bit words: a tag, then its
 * value, with a lone word for a plain flag and an end tag to close. The macros spell out tag and
 * value pairs so that a list reads as a row of settings, and a list names just the tags it sets. A
 * table then ties the lists to their kind numbers and word counts. Callers reach the default list
 * and the table through the three functions at the end; all of it is constant data with static
 * storage, so the pointers stay valid for the whole run.
 */
#include "content/veg_kind_tag_lists.h"

#include "content/veg_animations.h"
#include "world/veg_kinds.h"

namespace {

#define ANIM(a) VEG_TAG_ANIMATION, static_cast<uint32_t>(a)
#define HP(v) VEG_TAG_HIT_POINTS, v
#define SIZE(v) VEG_TAG_FOOTPRINT, v
// A negative stage is stored as its 32-bit pattern; the definition keeps the
// low 16 bits as a signed number.
#define STAGE(v) VEG_TAG_INITIAL_STAGE, static_cast<uint32_t>(v)
#define GROWTH(v) VEG_TAG_GROWTH_INTERVAL, v
#define MATURE(v) VEG_TAG_MATURE_STAGE, v
#define AFTER(v) VEG_TAG_AFTER_LIFE, v
#define SPREADS(v) VEG_TAG_SPREADS_PER_STAGE, v
#define DELAY(v) VEG_TAG_SPREAD_DELAY, v
// One RANGE puts two pairs into the list: RANGE(3, 10) becomes four words, the near tag with 3 and
// the far tag with 10.
#define RANGE(near, far) VEG_TAG_SPREAD_NEAR, near, VEG_TAG_SPREAD_FAR, far
#define MODE(v) VEG_TAG_SPREAD_MODE, v
// The cast is needed because the lists are brace-initialised as uint32_t, where a negative
// constant does not compile. SPREADER(-1) is stored as 0xFFFFFFFF.
#define SPREADER(v) VEG_TAG_SPREADING_VARIANT, static_cast<uint32_t>(v)
// WEED, SHOOTABLE and PASSABLE are one word each with no value after them, so a walk through a
// list must step by one word here and by two for the pairs.
#define WEED VEG_TAG_WEED
#define SHOOTABLE VEG_TAG_SHOOTABLE
#define PASSABLE VEG_TAG_PASSABLE
#define PRIORITY(v) VEG_TAG_TARGET_PRIORITY, v
#define BREEZE(v) VEG_TAG_BREEZE_FRAMES, v
#define PHASE(v) VEG_TAG_PHASE_INTERVAL, v
#define TIP(v) VEG_TAG_TOOLTIP, v
#define T61(v) VEG_TAG_61, v
#define END VEG_TAG_END

constexpr uint32_t DEFAULT_LIST[] = {SIZE(1), HP(1000), STAGE(3), AFTER(0), SPREADS(3), TIP(0), END};

constexpr uint32_t K1[] = {ANIM(ANIM_VEG_HYDROMORPHUS), HP(1000), SIZE(3), STAGE(3), GROWTH(300), MATURE(3),
                           AFTER(120), SPREADS(3), DELAY(2400), RANGE(3, 10), MODE(1), SPREADER(1), SHOOTABLE,
                           BREEZE(1), TIP(1), T61(208), END};
constexpr uint32_t K2[] = {ANIM(ANIM_VEG_METAFLAXUS), HP(1000), SIZE(1), STAGE(0), GROWTH(300), SPREADS(3),
                           DELAY(500), MODE(0), WEED, SHOOTABLE, PASSABLE, TIP(7), T61(209), END};
constexpr uint32_t K3[] = {ANIM(ANIM_VEG_PROTORAPTOR_POD), HP(1000), SIZE(1), STAGE(0), GROWTH(2400), SPREADS(3),
                           MODE(0), WEED, SHOOTABLE, PASSABLE, PRIORITY(8), TIP(9), T61(153), END};
// Stage -7 is stored as 0xFFFFFFF9; its low 16 bits, 0xFFF9, read as a signed number give -7
// again. The plant thus starts fourteen stages below its mature stage 7.
constexpr uint32_t K4[] = {ANIM(ANIM_VEG_SPINEWEED), HP(1000), SIZE(3), STAGE(-7), GROWTH(2400), MATURE(7),
                           AFTER(0), SPREADS(4), DELAY(800), RANGE(1, 3), MODE(0), SPREADER(-1), SHOOTABLE,
                           TIP(11), T61(210), END};
constexpr uint32_t K5[] = {ANIM(ANIM_VEG_XEROXIAN_INKJET), HP(1000), SIZE(1), STAGE(0), GROWTH(960), AFTER(10),
                           SPREADS(2), RANGE(2, 6), MODE(1), SHOOTABLE, PASSABLE, PHASE(1200), TIP(13), T61(211),
                           END};
constexpr uint32_t K6[] = {ANIM(ANIM_VEG_POISONOUS_VERONICA), HP(1000), SIZE(1), STAGE(0), GROWTH(1500),
                           AFTER(400), SPREADS(2), RANGE(1, 5), MODE(1), WEED, SHOOTABLE, PASSABLE, PHASE(300),
                           TIP(15), T61(212), END};
constexpr uint32_t K7[] = {ANIM(ANIM_VEG_IRIDIUM_CRYSTALS), HP(1000), SIZE(1), STAGE(0), SPREADS(3), TIP(17),
                           T61(152), END};
constexpr uint32_t K8[] = {ANIM(ANIM_VEG_IRON), HP(1000), SIZE(1), STAGE(0), SPREADS(3), TIP(19), T61(149), END};
constexpr uint32_t K9[] = {ANIM(ANIM_VEG_TITANIUM), HP(1000), SIZE(1), STAGE(0), SPREADS(3), TIP(21), T61(150), END};
constexpr uint32_t K10[] = {ANIM(ANIM_VEG_SILICON), HP(1000), SIZE(1), STAGE(0), SPREADS(3), TIP(3), T61(148), END};
// Kind numbers and animation ids part company here: there is no list for kind 11, so kind 12 takes
// the eleventh animation definition.
constexpr uint32_t K12[] = {ANIM(ANIM_VEG_BAMBOO), HP(1000), SIZE(2), STAGE(15), GROWTH(600), MATURE(15),
                            SPREADS(3), MODE(0), SPREADER(6), SHOOTABLE, TIP(23), T61(213), END};
constexpr uint32_t K13[] = {ANIM(ANIM_VEG_STRIPPER_POD), HP(1000), SIZE(1), STAGE(0), GROWTH(2400), SPREADS(3),
                            MODE(0), WEED, SHOOTABLE, PASSABLE, TIP(25), T61(215), END};
constexpr uint32_t K14[] = {ANIM(ANIM_VEG_LUPULUS), HP(1000), SIZE(1), STAGE(0), GROWTH(300), SPREADS(2),
                            DELAY(3000), RANGE(2, 8), MODE(1), WEED, SHOOTABLE, PASSABLE, TIP(27), T61(216), END};
constexpr uint32_t K15[] = {ANIM(ANIM_VEG_MOON_GRASS), HP(1000), SIZE(1), STAGE(0), SPREADS(3), SHOOTABLE, PASSABLE,
                            TIP(35), T61(548), END};
constexpr uint32_t K16[] = {ANIM(ANIM_VEG_MOON_FLOWERS), HP(1000), SIZE(1), STAGE(0), SPREADS(3), SHOOTABLE,
                            PASSABLE, TIP(37), T61(549), END};
constexpr uint32_t K17[] = {ANIM(ANIM_VEG_PHOTOCYN), HP(1000), SIZE(1), STAGE(0), SPREADS(3), SHOOTABLE, PASSABLE,
                            TIP(39), T61(219), END};
constexpr uint32_t K18[] = {ANIM(ANIM_VEG_PYROCYN), HP(1000), SIZE(1), STAGE(0), SPREADS(3), WEED, SHOOTABLE,
                            PASSABLE, TIP(41), T61(220), END};

// Works only on the array itself: with a pointer, sizeof would measure the pointer and give a
// wrong count. The count includes the closing END word, so K8 has seven pairs plus END, 15 words.
#define LIST(k, words) {k, words, sizeof words / sizeof words[0]}

// Look kinds up by the `kind` field and not by position, since the gap at 11 shifts the later
// rows: LISTS[10] holds kind 12.
constexpr VegKindTagList LISTS[] = {
    LIST(1, K1),   LIST(2, K2),   LIST(3, K3),   LIST(4, K4),   LIST(5, K5),   LIST(6, K6),
    LIST(7, K7),   LIST(8, K8),   LIST(9, K9),   LIST(10, K10), LIST(12, K12), LIST(13, K13),
    LIST(14, K14), LIST(15, K15), LIST(16, K16), LIST(17, K17), LIST(18, K18),
};

}  // namespace

// Writes the word count, END included, through `count`, which must not be null. For this list that
// is six pairs and END, 13 words.
const uint32_t* defaultVegKindTagList(size_t* count) {
    *count = sizeof DEFAULT_LIST / sizeof DEFAULT_LIST[0];
    return DEFAULT_LIST;
}

const VegKindTagList* vegKindTagLists() { return LISTS; }

// Taken from the table's size, so a new row is counted without another edit.
int32_t vegKindTagListCount() { return static_cast<int32_t>(sizeof LISTS / sizeof LISTS[0]); }
