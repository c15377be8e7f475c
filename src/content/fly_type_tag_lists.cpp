/*
 * Holds the definitions of the fly types as constant data: a flat run of 32-bit words for each
 * type, in which a tag is followed by its value if it has one, up to an end tag. A table pairs
 * each type number with its run and the run's length in words. Callers take the table and its row
 * count from two functions that belong together, and the default definition's run from a third.
 * Types 3 and 4 have no row, so a type number is not an index into the table. The data lasts as
 * long as the program, so nothing has to be set up first or freed.
 */
#include "content/fly_type_tag_lists.h"

#include "content/fly_animation_scripts.h"
#include "flies/fly_types.h"

namespace {

// Each macro with an argument expands to two array elements, the tag and then its value, so
// MODE(7) adds two words to a list. The elements are uint32_t in braces, so a negative constant
// does not compile. The includes have to stay above these macros, or short names such as END would
// also be replaced in the headers' own text.
#define ANIM(a) FLY_TAG_ANIMATION, a
#define SECOND(a) FLY_TAG_SECOND_ANIMATION, a
#define MODE(v) FLY_TAG_MOVEMENT_MODE, v
#define ARC(v) FLY_TAG_ARC_STYLE, v
#define LAUNCH(v) FLY_TAG_LAUNCH_SPEED, v
#define ANGLE(v) FLY_TAG_LAUNCH_ANGLE, v
// The speed times 10,000,000: 1599999 is 0.1599999.
#define SPEED(v) FLY_TAG_SPEED, v
#define TRAIL(v) FLY_TAG_TRAIL_TYPE, v
#define PERIOD(v) FLY_TAG_TRAIL_PERIOD, v
#define LEVEL(v) FLY_TAG_TRAIL_LEVEL, v
// The value is a set of bits: DRAW(10) of type 60 is 8 and 2 together.
#define DRAW(v) FLY_TAG_DRAW_FLAGS, v
#define RUNS(v) FLY_TAG_HANDLER_RUNS, v
#define SHADOW(v) FLY_TAG_SHADOW_SIZE, v
#define HP(v) FLY_TAG_HIT_POINTS, v
#define PRIORITY(v) FLY_TAG_TARGET_PRIORITY, v
#define BODY(v) FLY_TAG_BODY_HEIGHT, v
#define LIGHT(v) FLY_TAG_LIGHT, v
#define DAMAGE(v) FLY_TAG_DAMAGE, v
#define GROUND(v) FLY_TAG_GROUND_LAYER, v
// The value 1 is part of the macro, so this still takes two words although it has no argument.
#define EFFECT FLY_TAG_EFFECT_SLOTS, 1
// A tag alone, with no value word. In the three lists that use it END comes next, so a reader that
// skipped a value here would step over the end tag and leave the array.
#define BLOCKS FLY_TAG_BLOCKS_TILE
// One word, counted in a list's length too, so a list can be walked either up to this tag or by
// its length.
#define END FLY_TAG_END

// Five words: two pairs and the end tag. This list belongs to no type number and has no row in
// LISTS; it is handed out by its own function.
constexpr uint32_t DEFAULT_LIST[] = {PERIOD(1), RUNS(1), END};

constexpr uint32_t T1[] = {ANIM(FLY_ANIM_EXPLOSION_PUFF), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T2[] = {ANIM(FLY_ANIM_DEBRIS_SPARK), MODE(8), ARC(1), SPEED(1800000), EFFECT, END};
constexpr uint32_t T5[] = {ANIM(FLY_ANIM_CARGO_DROID), MODE(16), ARC(2), LAUNCH(20), SPEED(3000000),
                           SHADOW(2), PRIORITY(1), BODY(30), LIGHT(1), END};
constexpr uint32_t T6[] = {ANIM(FLY_ANIM_FRAGMENT), MODE(16), ARC(4), LAUNCH(20), SPEED(6000000), DRAW(2), EFFECT, END};
constexpr uint32_t T7[] = {ANIM(FLY_ANIM_METEOR), MODE(13), ARC(3), LAUNCH(20), SPEED(3000000),
                           TRAIL(9), PERIOD(2), LEVEL(12), DRAW(2), END};
constexpr uint32_t T8[] = {ANIM(FLY_ANIM_REPAIR_CRAFT), MODE(11), ARC(2), LAUNCH(20), SPEED(3000000),
                           SHADOW(2), PRIORITY(5), BODY(30), LIGHT(1), END};
// The one type list without an animation tag, so code that reads the lists cannot count on finding
// one.
constexpr uint32_t T9[] = {MODE(14), EFFECT, END};
constexpr uint32_t T10[] = {ANIM(FLY_ANIM_BUBBLE), SECOND(FLY_ANIM_BUBBLE_MASK), MODE(7), DRAW(1), EFFECT, END};
constexpr uint32_t T11[] = {ANIM(FLY_ANIM_BURNFLY), MODE(16), LAUNCH(20), SPEED(1000000),
                            DRAW(64), DAMAGE(50), PRIORITY(10), BODY(30), END};
constexpr uint32_t T12[] = {ANIM(FLY_ANIM_CHICKEN_ROBOT), MODE(16), ARC(2), LAUNCH(20), SPEED(3000000),
                            SHADOW(2), PRIORITY(1), BODY(30), LIGHT(1), END};
// Types 13 to 20 differ in their animation alone; a change to the mode, draw flags or effect slots
// of one probably has to be weighed for all eight.
constexpr uint32_t T13[] = {ANIM(FLY_ANIM_SPARKS_1), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T14[] = {ANIM(FLY_ANIM_SPARKS_2), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T15[] = {ANIM(FLY_ANIM_SPARKS_3), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T16[] = {ANIM(FLY_ANIM_SPARKS_4), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T17[] = {ANIM(FLY_ANIM_SMOKE_PUFF_1), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T18[] = {ANIM(FLY_ANIM_SMOKE_PUFF_2), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T19[] = {ANIM(FLY_ANIM_SMOKE_PUFF_3), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T20[] = {ANIM(FLY_ANIM_SMOKE_PUFF_4), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T21[] = {ANIM(FLY_ANIM_WASP), MODE(16), LAUNCH(20), SPEED(1000000),
                            SHADOW(1), HP(500), DAMAGE(50), PRIORITY(10), BODY(30), END};
constexpr uint32_t T22[] = {ANIM(FLY_ANIM_PHARMACEUTICAL), MODE(11), ARC(2), LAUNCH(20), SPEED(3000000),
                            PRIORITY(1), BODY(30), LIGHT(1), END};
constexpr uint32_t T23[] = {ANIM(FLY_ANIM_PHARMACEUTICAL_GOOP), MODE(7), END};
constexpr uint32_t T24[] = {ANIM(FLY_ANIM_PHARMACEUTICAL_LASER), MODE(7), DRAW(2), END};
// The trail value 53 is also the number of the type further down that has this same animation but
// no damage. Types 42 and 54 pair up in the same way, and the missile of type 44 names 63, the
// missile trail. Keep such pairs in step when a type is renumbered.
constexpr uint32_t T25[] = {ANIM(FLY_ANIM_LASER_BOLT), MODE(15), ARC(5), SPEED(20000000),
                            TRAIL(53), LEVEL(12), RUNS(4), DAMAGE(200), END};
constexpr uint32_t T26[] = {ANIM(FLY_ANIM_WASP_SHELL), MODE(11), LAUNCH(20), SPEED(1000000), END};
constexpr uint32_t T27[] = {ANIM(FLY_ANIM_SWARM_LEADER), MODE(11), LAUNCH(20), SPEED(1000000), DRAW(64), END};
constexpr uint32_t T28[] = {ANIM(FLY_ANIM_PALLET_CARRIER), MODE(17), LAUNCH(20), SPEED(5000000), END};
constexpr uint32_t T29[] = {ANIM(FLY_ANIM_HIT_PARTICLE), MODE(8), ARC(1), SPEED(1599999), EFFECT, END};
constexpr uint32_t T30[] = {ANIM(FLY_ANIM_CONTAINER), MODE(17), LAUNCH(20), SPEED(5000000), END};
constexpr uint32_t T31[] = {ANIM(FLY_ANIM_GLOOP_SHOT), MODE(15), ARC(5), SPEED(15000000),
                            TRAIL(9), LEVEL(8), RUNS(4), DAMAGE(200), END};
constexpr uint32_t T32[] = {ANIM(FLY_ANIM_MARSH_FAIRY), MODE(16), LAUNCH(20), SPEED(5000000),
                            DRAW(2), SHADOW(1), HP(500), DAMAGE(1000), PRIORITY(10), BODY(30), END};
// The 400 here is separate from the 60 that flyHitDamage gives for type 33. Types 25, 45 and 46
// also have a number in both places (200 and 40, 500 and 20, 4000 and 150), so changing one leaves
// the other as it was.
constexpr uint32_t T33[] = {ANIM(FLY_ANIM_ACID_SHOT), MODE(16), ARC(5), SPEED(15000000),
                            TRAIL(9), LEVEL(10), DAMAGE(400), END};
constexpr uint32_t T34[] = {ANIM(FLY_ANIM_CARGO_SHIP), MODE(16), LAUNCH(20), SPEED(5000000),
                            DRAW(2), HP(50000), PRIORITY(10), BODY(30), END};
// Types 35 and 36: one layout, two definitions.
constexpr uint32_t T35[] = {ANIM(FLY_ANIM_CARRIED_GOODS), MODE(16), LAUNCH(20), SPEED(5000000),
                            DRAW(2), HP(100000), BODY(30), END};
constexpr uint32_t T36[] = {ANIM(FLY_ANIM_LIFTED_GOODS), MODE(16), LAUNCH(20), SPEED(5000000),
                            DRAW(2), HP(100000), BODY(30), END};
constexpr uint32_t T37[] = {ANIM(FLY_ANIM_LINE_BEAM), MODE(7), SPEED(199999), DRAW(4), EFFECT, END};
constexpr uint32_t T38[] = {ANIM(FLY_ANIM_FORCE_FIELD_BEAM), MODE(17), ARC(5), SPEED(20000000),
                            TRAIL(9), LEVEL(5), LIGHT(1), END};
constexpr uint32_t T39[] = {ANIM(FLY_ANIM_HOVER_MINE), MODE(16), LAUNCH(20), SPEED(1000000),
                            SHADOW(1), DAMAGE(4000), PRIORITY(5), BODY(30), LIGHT(1), END};
constexpr uint32_t T40[] = {ANIM(FLY_ANIM_MINE_SHARD), MODE(16), LAUNCH(20), SPEED(1000000),
                            SHADOW(1), DAMAGE(500), END};
constexpr uint32_t T41[] = {ANIM(FLY_ANIM_FOOTPRINT), MODE(7), GROUND(1), EFFECT, END};
constexpr uint32_t T42[] = {ANIM(FLY_ANIM_BOLT), MODE(15), ARC(5), SPEED(20000000),
                            TRAIL(54), LEVEL(12), RUNS(4), DAMAGE(100), LIGHT(1), END};
constexpr uint32_t T43[] = {ANIM(FLY_ANIM_SENTINEL), MODE(11), ARC(2), LAUNCH(20), SPEED(3000000),
                            SHADOW(2), HP(20000), PRIORITY(10), BODY(30), LIGHT(1), END};
// There is no damage tag here; the missile's 400 stands in the flyHitDamage rows instead.
constexpr uint32_t T44[] = {ANIM(FLY_ANIM_MISSILE), MODE(16), SPEED(3000000), TRAIL(63), PERIOD(5), LEVEL(12), END};
constexpr uint32_t T45[] = {ANIM(FLY_ANIM_MISSILE_BLAST), MODE(7), SPEED(3000000), DAMAGE(500), END};
constexpr uint32_t T46[] = {ANIM(FLY_ANIM_CLUSTER_BOMB), MODE(16), SPEED(3000000), DAMAGE(4000), END};
constexpr uint32_t T47[] = {ANIM(FLY_ANIM_BOMBLET), MODE(16), SPEED(1800000), DAMAGE(1000), END};
// Shares the animation, speed (0.0199999) and draw flags of type 37, but has movement mode 16
// instead of 7, and a damage value in place of the effect slots.
constexpr uint32_t T48[] = {ANIM(FLY_ANIM_LINE_BEAM), MODE(16), SPEED(199999), DRAW(4), DAMAGE(40), END};
constexpr uint32_t T49[] = {ANIM(FLY_ANIM_ACIDWING), MODE(16), LAUNCH(20), SPEED(5000000),
                            SHADOW(2), HP(500), DAMAGE(1000), PRIORITY(10), END};
constexpr uint32_t T50[] = {ANIM(FLY_ANIM_STRIPPER), MODE(16), LAUNCH(20), SPEED(5000000),
                            HP(100), DAMAGE(5), PRIORITY(10), BLOCKS, END};
constexpr uint32_t T51[] = {ANIM(FLY_ANIM_HOST), MODE(16), LAUNCH(20), SPEED(5000000),
                            SHADOW(3), HP(100000), DAMAGE(100), PRIORITY(1), LIGHT(1), END};
constexpr uint32_t T52[] = {ANIM(FLY_ANIM_ARCHANGEL), MODE(16), LAUNCH(20), SPEED(5000000),
                            TRAIL(9), LEVEL(60), DRAW(2), SHADOW(2), DAMAGE(1000), PRIORITY(10), LIGHT(1), END};
constexpr uint32_t T53[] = {ANIM(FLY_ANIM_LASER_BOLT), MODE(16), ARC(5), SPEED(20000000), LIGHT(1), END};
constexpr uint32_t T54[] = {ANIM(FLY_ANIM_BOLT), MODE(16), ARC(5), SPEED(20000000), END};
constexpr uint32_t T55[] = {ANIM(FLY_ANIM_ACIDWING_POD), MODE(16), LAUNCH(20), SPEED(5000000),
                            SHADOW(1), HP(500), PRIORITY(10), END};
constexpr uint32_t T56[] = {ANIM(FLY_ANIM_ROCK_HOPPER), MODE(16), LAUNCH(20), SPEED(5000000),
                            SHADOW(2), HP(100), DAMAGE(100), PRIORITY(10), BLOCKS, END};
constexpr uint32_t T57[] = {ANIM(FLY_ANIM_ROCK_HOPPER_MOTHER), MODE(16), LAUNCH(20), SPEED(5000000),
                            DRAW(2), SHADOW(4), HP(40000), PRIORITY(1), BLOCKS, END};
constexpr uint32_t T58[] = {ANIM(FLY_ANIM_SLUG_TRAIL), MODE(7), LAUNCH(20), SPEED(5000000), PRIORITY(10), END};
// Has the animation, mode, arc and speed of type 33, but names no trail type and has damage 150
// instead of 400.
constexpr uint32_t T59[] = {ANIM(FLY_ANIM_ACID_SHOT), MODE(16), ARC(5), SPEED(15000000), LEVEL(2), DAMAGE(150), END};
constexpr uint32_t T60[] = {ANIM(FLY_ANIM_SEEDER), SECOND(FLY_ANIM_SEEDER_LIGHTS), MODE(11), ARC(2), LAUNCH(20),
                            SPEED(3000000), DRAW(10), PRIORITY(1), BODY(30), LIGHT(1), END};
constexpr uint32_t T61[] = {ANIM(FLY_ANIM_GOLF_SHOT), MODE(17), ARC(5), SPEED(40000000), END};
// The only list with a launch angle. Its speed is 0.2, against 4.0 for the shot of type 61.
constexpr uint32_t T62[] = {ANIM(FLY_ANIM_GOLF_BALL), MODE(1), ARC(1), SPEED(2000000), ANGLE(30), END};
constexpr uint32_t T63[] = {ANIM(FLY_ANIM_MISSILE_TRAIL), MODE(7), END};
constexpr uint32_t T64[] = {ANIM(FLY_ANIM_GOLF_FLY), MODE(7), EFFECT, END};
constexpr uint32_t T65[] = {ANIM(FLY_ANIM_GOLF_KART), MODE(7), LIGHT(1), EFFECT, END};
constexpr uint32_t T66[] = {ANIM(FLY_ANIM_MOOD_ICON), MODE(16), ARC(4), LAUNCH(20), SPEED(6000000), DRAW(2), EFFECT, END};
constexpr uint32_t T67[] = {ANIM(FLY_ANIM_EXPANDING_RING), MODE(7), SPEED(3000000), END};
constexpr uint32_t T68[] = {ANIM(FLY_ANIM_INVASION_MARKER), MODE(7), DRAW(2), END};
constexpr uint32_t T69[] = {ANIM(FLY_ANIM_BEACON), MODE(7), DRAW(2), END};
constexpr uint32_t T70[] = {ANIM(FLY_ANIM_STEAM_PUFF), MODE(16), DRAW(2), EFFECT, END};
constexpr uint32_t T71[] = {ANIM(FLY_ANIM_ROCK_CHIPS), MODE(16), SPEED(1599999), DAMAGE(10), END};
constexpr uint32_t T72[] = {ANIM(FLY_ANIM_BIKE), MODE(16), DRAW(16), SHADOW(2), HP(10000), LIGHT(2), END};
constexpr uint32_t T73[] = {ANIM(FLY_ANIM_FLOATING_NUMBER), MODE(16), SPEED(199999), DRAW(32), LIGHT(1), EFFECT, END};
constexpr uint32_t T74[] = {ANIM(FLY_ANIM_MOVE_HERE), MODE(7), DRAW(2), LIGHT(2), EFFECT, END};
constexpr uint32_t T75[] = {ANIM(FLY_ANIM_LITTER), MODE(7), LIGHT(2), END};
constexpr uint32_t T76[] = {ANIM(FLY_ANIM_BORDER_POST), MODE(7), DRAW(2), LIGHT(2), END};
constexpr uint32_t T77[] = {ANIM(FLY_ANIM_LITTER_STEAM), MODE(7), DRAW(2), EFFECT, END};
constexpr uint32_t T78[] = {ANIM(FLY_ANIM_NUMBERED_BEACON), MODE(7), DRAW(2), END};
constexpr uint32_t T79[] = {ANIM(FLY_ANIM_AMBULANCE), MODE(7), END};

// Takes the length from the array itself, so a list can grow without a count to correct. This
// works only while the argument is a real array: with a pointer, sizeof would measure the pointer.
#define LIST(type, words) {type, words, sizeof words / sizeof words[0]}

// The rows go up by type number, and the gap at 3 and 4 shifts them: types 1 and 2 are at index 0
// and 1, and from type 5 on the index is the type minus 3, so type 79 is at 76. Look a row up by
// its type field, not by using the type as the index.
constexpr FlyTypeTagList LISTS[] = {
    LIST(1, T1),   LIST(2, T2),   LIST(5, T5),   LIST(6, T6),   LIST(7, T7),   LIST(8, T8),   LIST(9, T9),
    LIST(10, T10), LIST(11, T11), LIST(12, T12), LIST(13, T13), LIST(14, T14), LIST(15, T15), LIST(16, T16),
    LIST(17, T17), LIST(18, T18), LIST(19, T19), LIST(20, T20), LIST(21, T21), LIST(22, T22), LIST(23, T23),
    LIST(24, T24), LIST(25, T25), LIST(26, T26), LIST(27, T27), LIST(28, T28), LIST(29, T29), LIST(30, T30),
    LIST(31, T31), LIST(32, T32), LIST(33, T33), LIST(34, T34), LIST(35, T35), LIST(36, T36), LIST(37, T37),
    LIST(38, T38), LIST(39, T39), LIST(40, T40), LIST(41, T41), LIST(42, T42), LIST(43, T43), LIST(44, T44),
    LIST(45, T45), LIST(46, T46), LIST(47, T47), LIST(48, T48), LIST(49, T49), LIST(50, T50), LIST(51, T51),
    LIST(52, T52), LIST(53, T53), LIST(54, T54), LIST(55, T55), LIST(56, T56), LIST(57, T57), LIST(58, T58),
    LIST(59, T59), LIST(60, T60), LIST(61, T61), LIST(62, T62), LIST(63, T63), LIST(64, T64), LIST(65, T65),
    LIST(66, T66), LIST(67, T67), LIST(68, T68), LIST(69, T69), LIST(70, T70), LIST(71, T71), LIST(72, T72),
    LIST(73, T73), LIST(74, T74), LIST(75, T75), LIST(76, T76), LIST(77, T77), LIST(78, T78), LIST(79, T79),
};

#undef LIST

constexpr int32_t LIST_COUNT = static_cast<int32_t>(sizeof LISTS / sizeof LISTS[0]);
// The numbers run to 79 and two are absent, which leaves 77. The check covers the count alone, not
// the order or the pairing of rows, and a new type needs its array, its row and a new number here.
static_assert(LIST_COUNT == 77, "every fly type but 3 and 4");

}  // namespace

// Writes the length through count without testing the pointer, so the caller must pass a valid
// one. The length is 5, with the end tag included.
const uint32_t* defaultFlyTypeTagList(size_t* count) {
    *count = sizeof DEFAULT_LIST / sizeof DEFAULT_LIST[0];
    // The array becomes a plain pointer here and loses its size, which is why the length is handed
    // back separately.
    return DEFAULT_LIST;
}

// Gives the first row. No closing row follows the last one, so a loop has to stop at
// flyTypeTagListCount().
const FlyTypeTagList* flyTypeTagLists() { return LISTS; }

// Counts rows, not words or the highest type number: 77, although the last type is 79.
int32_t flyTypeTagListCount() { return LIST_COUNT; }
