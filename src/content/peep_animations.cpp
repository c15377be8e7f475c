#include "content/peep_animations.h"

#include "content/grazing_animations.h"

#include <array>

#include "content/trooper_animations.h"
#include "content/hunting_animations.h"
#include "content/worker_animations.h"

#include "gfx/animation_def.h"
#include "gfx/animation_script.h"

namespace {

#define W(v) static_cast<uint8_t>((v) >> 8), static_cast<uint8_t>((v) & 0xFF)
#define LIST_END FRAME_LIST_MARK_1, FRAME_LIST_MARK_2

// A copy of the character template: kinds 1-40 bind their character's
// sets into their own copy.
constexpr uint8_t CHARACTER_KIND[] = {OP_COPY_TEMPLATE, 0};

// A creature or worker of 16 directions: standing, a six-frame walk and a
// dying that holds its last frame.
constexpr uint8_t CREATURE[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 2, OP_TURN_DELAY, 0,
    OP_BEGIN_ACTION, PEEP_ACTION_IDLE, OP_FIRST_IMAGE, W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, PEEP_ACTION_WALK, OP_FIRST_IMAGE, W(1), OP_DIRECTION_OFFSET, 4,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, LIST_END,
    OP_BEGIN_ACTION, PEEP_ACTION_DYING, OP_FIRST_IMAGE, W(97), OP_DIRECTION_OFFSET, 4, OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_FRAME_LIST, 0, 1, 2, 1, LIST_END,
    OP_END, 0,
};

// A robot's body: it turns slowly, so a walker's facing may still be on
// its way when a step begins; the legs carry the walk.
constexpr uint8_t ROBOT_BODY[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 2, OP_TURN_DELAY, 2,
    OP_BEGIN_ACTION, PEEP_ACTION_IDLE, OP_FIRST_IMAGE, W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, PEEP_ACTION_WALK, OP_FIRST_IMAGE, W(1), OP_DIRECTION_OFFSET, 4, OP_FRAME_LIST, 0, 1, LIST_END,
    OP_BEGIN_ACTION, PEEP_ACTION_DYING, OP_FIRST_IMAGE, W(97), OP_DIRECTION_OFFSET, 4, OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_FRAME_LIST, 0, 1, 2, 1, LIST_END,
    OP_END, 0,
};

// A part fixed to a robot. Action 0 is still; the work actions play once
// and hold their last frame, so that the robot's states can wait for them:
// 1 the set-up and the drill's reach (12 frames, reaching frame 11), 2 the
// long stroke (72 frames, past frame 70), 3 and 4 the short moves; the
// turret shows its fill by actions 0-6.
constexpr uint8_t ROBOT_PART[] = {
    OP_KIND_TAG, 20, OP_SPRITE_SET, W(SET_SAMPLE_CREATURE), OP_DIRECTIONS, 16, OP_DIRECTION_STRIDE, 6,
    OP_FRAME_STRIDE, 1, OP_DELAY, 1, OP_TURN_DELAY, 0,
    OP_BEGIN_ACTION, 0, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 0, LIST_END,
    OP_BEGIN_ACTION, 1, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, LIST_END,
    OP_BEGIN_ACTION, 2, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_HOLD_LAST,
    OP_FRAME_LIST, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, LIST_END,
    OP_BEGIN_ACTION, 3, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST, 0, 1, 2, 3, LIST_END,
    OP_BEGIN_ACTION, 4, OP_FIRST_IMAGE, W(1), OP_PLAY_MODE, PLAY_HOLD_LAST, OP_FRAME_LIST, 3, 2, 1, 0, LIST_END,
    OP_BEGIN_ACTION, 5, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 4, LIST_END,
    OP_BEGIN_ACTION, 6, OP_FIRST_IMAGE, W(1), OP_FRAME_LIST, 5, LIST_END,
    OP_END, 0,
};

#undef W
#undef LIST_END

constexpr AnimationScript script(int32_t id, const char* name, bool large, const uint8_t* bytes, size_t size) {
    return AnimationScript{id, name, large, bytes, size};
}

constexpr std::array<AnimationScript, PEEP_ANIMATION_DEFINITIONS> buildScripts() {
    std::array<AnimationScript, PEEP_ANIMATION_DEFINITIONS> a{};
    for (int32_t k = 0; k < 40; ++k)
        a[static_cast<size_t>(k)] = script(ANIM_PEEP_KIND_1 + k, "ANIM_PEEP_KIND", true, CHARACTER_KIND, sizeof CHARACTER_KIND);
    for (int32_t id = ANIM_SCAVENGER_ROBOT; id <= ANIM_RAIDER; ++id)
        a[static_cast<size_t>(id - ANIM_PEEPS_FIRST)] = script(id, "ANIM_CREATURE", false, CREATURE, sizeof CREATURE);
    for (int32_t id = ANIM_NUTRIENT_ROBOT; id <= ANIM_TITANIUM_ROBOT; ++id)
        a[static_cast<size_t>(id - ANIM_PEEPS_FIRST)] = script(id, "ANIM_ROBOT_BODY", false, ROBOT_BODY, sizeof ROBOT_BODY);
    for (int32_t id = ANIM_ROBOT_TURRET; id <= ANIM_ROBOT_TOOL; ++id)
        a[static_cast<size_t>(id - ANIM_PEEPS_FIRST)] = script(id, "ANIM_ROBOT_PART", false, ROBOT_PART, sizeof ROBOT_PART);
    // The kinds with scripts of their own, by group; `large` where a kind
    // has more actions than a small definition holds.
    const auto own = [&a](int32_t id, const char* name, const uint8_t* bytes, size_t size, bool large = false) {
        a[static_cast<size_t>(id - ANIM_PEEPS_FIRST)] = script(id, name, large, bytes, size);
    };
    // Troopers.
    {
        using namespace trooper_animations;
        own(ANIM_COMMANDO, "ANIM_COMMANDO", COMMANDO_AND_SOLDIER, sizeof COMMANDO_AND_SOLDIER);
        own(ANIM_SOLDIER, "ANIM_SOLDIER", COMMANDO_AND_SOLDIER, sizeof COMMANDO_AND_SOLDIER);
        own(ANIM_DOG_BOT, "ANIM_DOG_BOT", DOG_BOT, sizeof DOG_BOT);
    }
    // Grazing and breeding creatures.
    {
        using namespace grazing_animations;
        own(ANIM_ALIEN_CHICKEN, "ANIM_ALIEN_CHICKEN", ALIEN_CHICKEN, sizeof ALIEN_CHICKEN, true);
        own(ANIM_RODENT, "ANIM_RODENT", RODENT, sizeof RODENT);
        own(ANIM_HYRASCUS, "ANIM_HYRASCUS", HYRASCUS, sizeof HYRASCUS);
    }
    // Hunting and attacking creatures.
    {
        using namespace hunting_animations;
        own(ANIM_PROTORAPTOR, "ANIM_PROTORAPTOR", PROTORAPTOR, sizeof PROTORAPTOR);
        own(ANIM_DEATH_ANGEL, "ANIM_DEATH_ANGEL", DEATH_ANGEL, sizeof DEATH_ANGEL);
        own(ANIM_OROX, "ANIM_OROX", OROX, sizeof OROX, true);  // its action 14
        own(ANIM_GORILLOID, "ANIM_GORILLOID", GORILLOID, sizeof GORILLOID);
        own(ANIM_PROTEAN_WORM, "ANIM_PROTEAN_WORM", PROTEAN_WORM, sizeof PROTEAN_WORM);
        own(ANIM_RAIDER, "ANIM_RAIDER", RAIDER, sizeof RAIDER);
    }
    // Peep workers.
    {
        using namespace worker_animations;
        own(ANIM_SCAVENGER_ROBOT, "ANIM_SCAVENGER_ROBOT", SCAVENGER_ROBOT, sizeof SCAVENGER_ROBOT);
        own(ANIM_FRIBULAN_HARVESTER, "ANIM_FRIBULAN_HARVESTER", FRIBULAN_HARVESTER, sizeof FRIBULAN_HARVESTER);
        own(ANIM_FRIBULAN_ORGE, "ANIM_FRIBULAN_ORGE", FRIBULAN_ORGE, sizeof FRIBULAN_ORGE);
        own(ANIM_CLEANING_DROID, "ANIM_CLEANING_DROID", CLEANING_DROID, sizeof CLEANING_DROID);
        own(ANIM_COMPANION, "ANIM_COMPANION", COMPANION, sizeof COMPANION, true);  // ten looks alive, ten dying
    }
    return a;
}

constexpr std::array<AnimationScript, PEEP_ANIMATION_DEFINITIONS> SCRIPTS = buildScripts();

}  // namespace

const AnimationScript* peepAnimationScripts() { return SCRIPTS.data(); }
