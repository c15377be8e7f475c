/*
 * Builds the byte-coded animation scripts of the flies from constant tables and hands them out by
 * number. A spec row gives an animation its sprite set and delay, and the set's layout supplies
 * the directions, frames and actions from which the image numbers are worked out. Two smaller
 * tables override this for animations whose actions draw from further sets or mix looping with
 * single play. The scripts are all built together on the first valid request and then kept for the
 * life of the program, while the layout lookups read the constant table directly.
 */
#include "content/fly_animation_scripts.h"

#include <array>
#include <vector>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace {

constexpr int32_t ROBOT_LANDING_ACTION = 2;

constexpr int32_t LAYOUT_COUNT = static_cast<int32_t>(sizeof FLY_SET_LAYOUTS / sizeof FLY_SET_LAYOUTS[0]);

// How an animation plays its set: effects play once and hold their last
// frame (their behaviours wait for the finished flag), everything else
// loops.
struct FlyAnimationSpec {
    // Equals the row's position plus one, which the static_asserts below enforce.
    int32_t id;
    const char* name;
    int32_t set;
    // Written unchanged as the one-byte operand of OP_DELAY, in the head and again in each action
    // that comes from an action list.
    uint8_t delay;
};

// The macro turns the enumerator's own spelling into the name, so renaming an enumerator also
// changes the name its script reports.
#define SPEC(id, set, delay) {id, #id, set, delay}

// Rows follow the order of FlyAnimationId from 1 on; a new animation needs its row at the same
// place as its enumerator, or the build stops.
constexpr FlyAnimationSpec SPECS[] = {
    SPEC(FLY_ANIM_EXPLOSION_PUFF, SET_EXPLOSION_01, 1),
    SPEC(FLY_ANIM_DEBRIS_SPARK, FLY_SET_ROCK_CHIPS, 2),
    SPEC(FLY_ANIM_CARGO_DROID, FLY_SET_DROID, 2),
    SPEC(FLY_ANIM_FRAGMENT, FLY_SET_BUBBLES, 2),
    SPEC(FLY_ANIM_METEOR, FLY_SET_METEORITE, 2),
    SPEC(FLY_ANIM_REPAIR_CRAFT, FLY_SET_REPAIR_DROID, 2),
    SPEC(FLY_ANIM_BUBBLE, FLY_SET_BUBBLES, 3),
    SPEC(FLY_ANIM_BUBBLE_MASK, FLY_SET_BUBBLES_ALPHA, 3),
    SPEC(FLY_ANIM_BURNFLY, FLY_SET_BURNFLIES, 1),
    SPEC(FLY_ANIM_CHICKEN_ROBOT, FLY_SET_CHICKEN_ROBOT, 2),
    SPEC(FLY_ANIM_SPARKS_1, FLY_SET_SPARKS_01, 1),
    SPEC(FLY_ANIM_SPARKS_2, FLY_SET_SPARKS_02, 1),
    SPEC(FLY_ANIM_SPARKS_3, FLY_SET_SPARKS_03, 1),
    SPEC(FLY_ANIM_SPARKS_4, FLY_SET_SPARKS_04, 1),
    SPEC(FLY_ANIM_SMOKE_PUFF_1, FLY_SET_SMOKE_PUFF_01, 2),
    SPEC(FLY_ANIM_SMOKE_PUFF_2, FLY_SET_SMOKE_PUFF_02, 2),
    SPEC(FLY_ANIM_SMOKE_PUFF_3, FLY_SET_SMOKE_PUFF_03, 2),
    SPEC(FLY_ANIM_SMOKE_PUFF_4, FLY_SET_SMOKE_PUFF_04, 2),
    SPEC(FLY_ANIM_WASP, FLY_SET_XEROXIAN_WASP, 1),
    SPEC(FLY_ANIM_PHARMACEUTICAL, FLY_SET_PHARMACEUTICAL_DROID, 2),
    SPEC(FLY_ANIM_PHARMACEUTICAL_GOOP, FLY_SET_PHARMACEUTICAL_GOOP, 2),
    SPEC(FLY_ANIM_PHARMACEUTICAL_LASER, FLY_SET_PHARMACEUTICAL_LAZER, 1),
    SPEC(FLY_ANIM_LASER_BOLT, FLY_SET_LASER_BOLT_02, 1),
    SPEC(FLY_ANIM_WASP_SHELL, FLY_SET_XEROXIAN_WASP, 2),
    SPEC(FLY_ANIM_SWARM_LEADER, FLY_SET_BURNFLIES, 2),
    SPEC(FLY_ANIM_PALLET_CARRIER, FLY_SET_BURNFLIES, 2),
    SPEC(FLY_ANIM_HIT_PARTICLE, FLY_SET_ALIEN_GLOOP, 1),
    SPEC(FLY_ANIM_CONTAINER, FLY_SET_CONTAINER, 2),
    SPEC(FLY_ANIM_GLOOP_SHOT, FLY_SET_ALIEN_GLOOP, 1),
    SPEC(FLY_ANIM_MARSH_FAIRY, FLY_SET_MARSH_FAIRY, 2),
    SPEC(FLY_ANIM_ACID_SHOT, FLY_SET_ALIEN_ACID, 1),
    SPEC(FLY_ANIM_CARGO_SHIP, FLY_SET_CARGO_SHIP, 2),
    SPEC(FLY_ANIM_CARRIED_GOODS, FLY_SET_FRIBULAN_RESOURCES, 2),
    SPEC(FLY_ANIM_LIFTED_GOODS, FLY_SET_FRIBULAN_RESOURCES, 2),
    SPEC(FLY_ANIM_LINE_BEAM, FLY_SET_LASER_BOLT_02, 1),
    SPEC(FLY_ANIM_FORCE_FIELD_BEAM, FLY_SET_LASER_BOLT_02, 1),
    SPEC(FLY_ANIM_HOVER_MINE, FLY_SET_HOVER_MINE, 2),
    SPEC(FLY_ANIM_MINE_SHARD, FLY_SET_HOVER_MINE, 1),
    SPEC(FLY_ANIM_FOOTPRINT, FLY_SET_FOOTSTEPS, 4),
    SPEC(FLY_ANIM_BOLT, FLY_SET_LASER_BOLT_02, 1),
    SPEC(FLY_ANIM_SENTINEL, FLY_SET_SENTINEL, 2),
    SPEC(FLY_ANIM_MISSILE, FLY_SET_MISSILE, 1),
    SPEC(FLY_ANIM_MISSILE_BLAST, FLY_SET_MISC, 1),
    SPEC(FLY_ANIM_CLUSTER_BOMB, FLY_SET_CLUSTER_BOMB, 1),
    SPEC(FLY_ANIM_BOMBLET, FLY_SET_CLUSTER_BOMB, 1),
    SPEC(FLY_ANIM_ACIDWING, FLY_SET_ACIDWING, 2),
    SPEC(FLY_ANIM_STRIPPER, FLY_SET_STRIPPER, 2),
    SPEC(FLY_ANIM_HOST, FLY_SET_HOST, 2),
    SPEC(FLY_ANIM_ARCHANGEL, FLY_SET_ARCHANGEL, 2),
    SPEC(FLY_ANIM_ACIDWING_POD, FLY_SET_ACIDWING_EGG, 4),
    SPEC(FLY_ANIM_ROCK_HOPPER, FLY_SET_ROCK_HOPPER, 2),
    SPEC(FLY_ANIM_ROCK_HOPPER_MOTHER, FLY_SET_ROCK_HOPPER_QUEEN, 3),
    SPEC(FLY_ANIM_SLUG_TRAIL, FLY_SET_SLUG_TRAIL, 1),
    SPEC(FLY_ANIM_SEEDER, FLY_SET_SEEDER, 2),
    SPEC(FLY_ANIM_SEEDER_LIGHTS, FLY_SET_SEEDER_LIGHTS, 2),
    SPEC(FLY_ANIM_GOLF_SHOT, FLY_SET_GOLF, 1),
    SPEC(FLY_ANIM_GOLF_BALL, FLY_SET_GOLF, 1),
    SPEC(FLY_ANIM_MISSILE_TRAIL, FLY_SET_MISSILE_TRAIL, 2),
    SPEC(FLY_ANIM_GOLF_FLY, FLY_SET_GOLF, 2),
    SPEC(FLY_ANIM_GOLF_KART, FLY_SET_GOLF_KART, 2),
    SPEC(FLY_ANIM_MOOD_ICON, FLY_SET_ICON_ENTERTAINMENT, 2),
    SPEC(FLY_ANIM_EXPANDING_RING, FLY_SET_MISC, 2),
    SPEC(FLY_ANIM_INVASION_MARKER, FLY_SET_INVASION_MARKER, 4),
    SPEC(FLY_ANIM_BEACON, FLY_SET_BEACON, 4),
    SPEC(FLY_ANIM_STEAM_PUFF, FLY_SET_VOLCANO_STEAM, 3),
    SPEC(FLY_ANIM_ROCK_CHIPS, FLY_SET_ROCK_CHIPS, 2),
    SPEC(FLY_ANIM_BIKE, FLY_SET_VORUN_BIKE, 2),
    SPEC(FLY_ANIM_FLOATING_NUMBER, FLY_SET_LASER_BOLT_02, 1),
    SPEC(FLY_ANIM_MOVE_HERE, FLY_SET_CURSOR_MOVE_HERE, 3),
    SPEC(FLY_ANIM_LITTER, FLY_SET_RUBBISH, 1),
    SPEC(FLY_ANIM_BORDER_POST, FLY_SET_BORDER_POST_RED, 4),
    SPEC(FLY_ANIM_LITTER_STEAM, FLY_SET_RUBBISH_STEAM, 2),
    SPEC(FLY_ANIM_NUMBERED_BEACON, FLY_SET_BEACON_OFF, 4),
    SPEC(FLY_ANIM_AMBULANCE, FLY_SET_AMBULANCE, 2),
};

#undef SPEC

// Actions drawn from a set of their own: the border post turns green, the
// chicken robot lands.
struct ActionSet {
    int32_t id;
    int32_t action;
    // Must have the same directions and frames as the animation's main set, because scriptFor
    // writes only the set and the first image for such an action and leaves the rest as the head
    // gave it.
    int32_t set;
};
constexpr ActionSet ACTION_SETS[] = {{FLY_ANIM_BORDER_POST, 1, FLY_SET_BORDER_POST_GREEN},
                                     {FLY_ANIM_CHICKEN_ROBOT, ROBOT_LANDING_ACTION, FLY_SET_CHICKEN_ROBOT_LANDING}};

// A null result means the action takes its images from its own block in the animation's main set.
const ActionSet* actionSetOf(int32_t id, int32_t action) {
    for (const ActionSet& a : ACTION_SETS)
        if (a.id == id && a.action == action) return &a;
    return nullptr;
}

// The aliens whose actions draw from sets of their own: each action one
// action of a set, looping or played once (its behaviour waits for the end).
struct FlyActionSpec {
    int32_t set;
    // The block of images inside the set, not the action number of the script: the acidwing's
    // script action 3 is block 0 of the turning set.
    uint8_t setAction;
    // Chooses PLAY_HOLD_LAST over PLAY_LOOP for this action alone, whatever the role of the set.
    bool once;
};

// In this and the following lists the position of an entry is the script's action number, so
// entries can't be reordered or dropped without changing what an action number shows.
constexpr FlyActionSpec WASP_ACTIONS[] = {{FLY_SET_XEROXIAN_WASP, 0, false},
                                          {FLY_SET_XEROXIAN_WASP, 1, false},
                                          {FLY_SET_XEROXIAN_WASP, 2, false},
                                          {FLY_SET_XEROXIAN_WASP, 3, true}};
constexpr FlyActionSpec ACIDWING_ACTIONS[] = {{FLY_SET_ACIDWING, 0, false},
                                              {FLY_SET_ACIDWING_DIE, 0, true},
                                              {FLY_SET_ACIDWING_NESTING, 0, true},
                                              {FLY_SET_ACIDWING_TURN, 0, true},
                                              {FLY_SET_ACIDWING_ATTACK, 0, true}};
constexpr FlyActionSpec POD_ACTIONS[] = {{FLY_SET_ACIDWING_EGG, 0, false},
                                         {FLY_SET_ACIDWING_EGG, 1, true},
                                         {FLY_SET_ACIDWING_EGG, 2, true},
                                         {FLY_SET_ACIDWING_EGG, 3, true}};
constexpr FlyActionSpec HOST_ACTIONS[] = {{FLY_SET_HOST, 0, false}, {FLY_SET_HOST_ATTACK, 0, false}};
constexpr FlyActionSpec ARCHANGEL_ACTIONS[] = {
    {FLY_SET_ARCHANGEL, 0, false}, {FLY_SET_ARCHANGEL, 1, false}, {FLY_SET_ARCHANGEL, 2, false}};
constexpr FlyActionSpec HOPPER_ACTIONS[] = {{FLY_SET_ROCK_HOPPER, 0, false},
                                            {FLY_SET_ROCK_HOPPER_IDLE_2, 0, true},
                                            {FLY_SET_ROCK_HOPPER_IDLE_3, 0, true},
                                            {FLY_SET_ROCK_HOPPER_IDLE_4, 0, true},
                                            {FLY_SET_ROCK_HOPPER_DEATH, 0, true}};
constexpr FlyActionSpec MOTHER_ACTIONS[] = {{FLY_SET_ROCK_HOPPER_QUEEN, 0, false},
                                            {FLY_SET_ROCK_HOPPER_QUEEN, 1, true},
                                            {FLY_SET_ROCK_HOPPER_QUEEN, 2, true}};
// Actions 0 and 1 show the same hovering images. The bursting set has one direction and eight
// frames where the hovering set has 16 and two, so every action of a list has to restate its
// layout.
constexpr FlyActionSpec FAIRY_ACTIONS[] = {
    {FLY_SET_MARSH_FAIRY, 0, false}, {FLY_SET_MARSH_FAIRY, 0, false}, {FLY_SET_MARSH_FAIRY_EXPLODE, 0, true}};

struct FlyActionList {
    int32_t id;
    const FlyActionSpec* actions;
    int32_t count;
};

// The count comes from sizeof, so the list has to be the array itself and not a pointer to it.
#define ACTIONS(id, list) {id, list, static_cast<int32_t>(sizeof list / sizeof list[0])}

constexpr FlyActionList ACTION_LISTS[] = {
    ACTIONS(FLY_ANIM_WASP, WASP_ACTIONS),
    ACTIONS(FLY_ANIM_ACIDWING, ACIDWING_ACTIONS),
    ACTIONS(FLY_ANIM_ACIDWING_POD, POD_ACTIONS),
    ACTIONS(FLY_ANIM_HOST, HOST_ACTIONS),
    ACTIONS(FLY_ANIM_ARCHANGEL, ARCHANGEL_ACTIONS),
    ACTIONS(FLY_ANIM_ROCK_HOPPER, HOPPER_ACTIONS),
    ACTIONS(FLY_ANIM_ROCK_HOPPER_MOTHER, MOTHER_ACTIONS),
    ACTIONS(FLY_ANIM_MARSH_FAIRY, FAIRY_ACTIONS),
};

#undef ACTIONS

// Null sends scriptFor down its other path, where the set's layout decides the actions.
const FlyActionList* actionListOf(int32_t id) {
    for (const FlyActionList& l : ACTION_LISTS)
        if (l.id == id) return &l;
    return nullptr;
}

constexpr int32_t SPEC_COUNT = static_cast<int32_t>(sizeof SPECS / sizeof SPECS[0]);
static_assert(SPEC_COUNT == FLY_ANIMATION_COUNT - 1, "one script per fly animation");

// Together with the count check this proves that the ids run from 1 to the last without gap or
// duplicate, so scripts() fills each slot that flyAnimationScript can return.
constexpr bool specsInOrder() {
    for (int32_t i = 0; i < SPEC_COUNT; ++i)
        if (SPECS[i].id != i + 1) return false;
    return true;
}
static_assert(specsInOrder(), "the scripts are listed by their number");

// The rising puff plays the 72 frames of the explosion set with its alpha
// companion; the explosion set keeps the layout the animation scripts gave it.
constexpr FlySetLayout EXPLOSION_LAYOUT = {SET_EXPLOSION_01, "effects\\explosion_01", FLY_ROLE_EFFECT, 1, 1, 72};

// The explosion set has no row in FLY_SET_LAYOUTS, so it is answered here before the table is
// searched. scriptFor uses the result without a null check, so a set named in SPECS needs a layout
// in one of the two places.
const FlySetLayout* layoutOf(int32_t set) {
    if (set == SET_EXPLOSION_01) return &EXPLOSION_LAYOUT;
    return flySetLayout(set);
}

// High byte first: set 425 is written as 1, 169.
void put16(std::vector<uint8_t>& s, int32_t v) {
    s.push_back(static_cast<uint8_t>(v >> 8));
    s.push_back(static_cast<uint8_t>(v & 0xFF));
}

// Each action names its set, layout, frames and play mode itself.
void appendActions(std::vector<uint8_t>& s, const FlyActionList& list, uint8_t delay) {
    for (int32_t a = 0; a < list.count; ++a) {
        const FlyActionSpec& act = list.actions[a];
        // Sets named in an action list need a row in FLY_SET_LAYOUTS, as the result is
        // dereferenced at once; the explosion layout is not consulted here.
        const FlySetLayout& l = *flySetLayout(act.set);
        s.insert(s.end(), {OP_BEGIN_ACTION, static_cast<uint8_t>(a), OP_SPRITE_SET});
        put16(s, act.set);
        // The directions of one frame lie side by side, so a step in direction moves one image and
        // a step in frame moves as many images as there are directions.
        s.insert(s.end(), {OP_DIRECTIONS, static_cast<uint8_t>(l.directions), OP_DIRECTION_STRIDE, 1, OP_FRAME_STRIDE,
                           static_cast<uint8_t>(l.directions), OP_DELAY, delay, OP_PLAY_MODE,
                           static_cast<uint8_t>(act.once ? PLAY_HOLD_LAST : PLAY_LOOP), OP_FRAME_LIST});
        for (int32_t f = 0; f < l.frames; ++f) s.push_back(static_cast<uint8_t>(f));
        s.insert(s.end(), {FRAME_LIST_MARK_1, FRAME_LIST_MARK_2, OP_FIRST_IMAGE});
        // Images count from 1. The wasp's action 3, with 16 directions and 2 frames, starts at 1 +
        // 3 * 16 * 2 = 97; an entry with block 0 starts at image 1.
        put16(s, 1 + act.setAction * l.directions * l.frames);
    }
}

// Every action of the set, each with its own block of images; the frame
// list, the directions and the strides carry from the head into them.
std::vector<uint8_t> scriptFor(const FlyAnimationSpec& spec) {
    const FlySetLayout& l = *layoutOf(spec.set);
    // The role of the set decides this, not the animation: the hit particle draws from a set with
    // the shot role and therefore loops.
    const bool playsOnce = l.role == FLY_ROLE_EFFECT;
    std::vector<uint8_t> s = {OP_KIND_TAG, 102, OP_SPRITE_SET};
    put16(s, spec.set);
    if (spec.set == SET_EXPLOSION_01) {
        s.push_back(OP_ALPHA_SET);
        put16(s, SET_EXPLOSION_01_ALPHA);
    }
    // The turn delay is written only here in the head; the blocks of appendActions do not repeat
    // it.
    s.insert(s.end(), {OP_DIRECTIONS, static_cast<uint8_t>(l.directions), OP_DIRECTION_STRIDE, 1, OP_FRAME_STRIDE,
                       static_cast<uint8_t>(l.directions), OP_DELAY, spec.delay, OP_PLAY_MODE,
                       static_cast<uint8_t>(playsOnce ? PLAY_HOLD_LAST : PLAY_LOOP), OP_TURN_DELAY, 1, OP_FRAME_LIST});
    for (int32_t f = 0; f < l.frames; ++f) s.push_back(static_cast<uint8_t>(f));
    s.insert(s.end(), {FRAME_LIST_MARK_1, FRAME_LIST_MARK_2});
    bool ownSetBefore = false;
    // An action list replaces the loop below entirely, so the number of actions comes from the
    // list and not from the layout: the acidwing's main set has one action, its script five.
    if (const FlyActionList* list = actionListOf(spec.id)) {
        appendActions(s, *list, spec.delay);
        s.insert(s.end(), {OP_END, 0});
        return s;
    }
    // Action numbers double as block numbers in the main set. An action with a set of its own
    // still keeps its block there: the chicken robot's landing skips images 129-192, and action 3
    // starts at 1 + 3 * 16 * 4 = 193.
    for (int32_t a = 0; a < l.actions; ++a) {
        s.insert(s.end(), {OP_BEGIN_ACTION, static_cast<uint8_t>(a)});
        if (const ActionSet* own = actionSetOf(spec.id, a)) {
            // Its own set from its first image; the sets share the layout.
            s.push_back(OP_SPRITE_SET);
            put16(s, own->set);
            s.push_back(OP_FIRST_IMAGE);
            put16(s, 1);
            ownSetBefore = true;
            continue;
        }
        // A set named in an action carries into the next, so the one after
        // an action of its own set names the fly's set again.
        if (ownSetBefore) {
            // For the chicken robot this happens in action 3, after the landing; without it
            // resting and taking off would look for their images in the landing set.
            s.push_back(OP_SPRITE_SET);
            put16(s, spec.set);
            ownSetBefore = false;
        }
        s.push_back(OP_FIRST_IMAGE);
        put16(s, 1 + a * l.directions * l.frames);
    }
    s.insert(s.end(), {OP_END, 0});
    return s;
}

// Both arrays are indexed by animation id, and slot 0 stays empty for FLY_ANIM_NONE. The vectors
// own the bytes that the entries of the second array point to, so the two must live together; a
// copy of this struct would still point into the vectors of the one it was copied from.
struct Scripts {
    std::array<std::vector<uint8_t>, FLY_ANIMATION_COUNT> bytes;
    std::array<FlyAnimationScript, FLY_ANIMATION_COUNT> scripts{};
};

const Scripts& scripts() {
    // A local static is initialised once, on the first call, even when several threads arrive
    // together.
    static const Scripts all = [] {
        Scripts s;
        for (const FlyAnimationSpec& spec : SPECS) {
            const size_t id = static_cast<size_t>(spec.id);
            s.bytes[id] = scriptFor(spec);
            // The pointer is taken once the vector has its final content; appending to it later
            // could move the bytes and leave the entry dangling.
            s.scripts[id] = {spec.id, spec.name, s.bytes[id].data(), s.bytes[id].size()};
        }
        // If the result is moved out, the vectors keep their buffers, so the stored pointers stay
        // valid.
        return s;
    }();
    return all;
}

}  // namespace

const FlySetLayout* flySetLayouts() { return FLY_SET_LAYOUTS; }

int32_t flySetLayoutCount() { return LAYOUT_COUNT; }

// A linear search over the fly sets' table; the explosion set is not in it, and only layoutOf
// knows that one.
const FlySetLayout* flySetLayout(int32_t set) {
    for (const FlySetLayout& l : FLY_SET_LAYOUTS)
        if (l.set == set) return &l;
    return nullptr;
}

const FlyAnimationScript* flyAnimationScript(int32_t id) {
    // Also keeps the empty slot 0 from being returned as if it were a script.
    if (id <= FLY_ANIM_NONE || id >= FLY_ANIMATION_COUNT) return nullptr;
    // The first call to get here builds every script, and later calls only index the array. The
    // pointer and the bytes behind it belong to the static table and must not be freed.
    return &scripts().scripts[static_cast<size_t>(id)];
}
