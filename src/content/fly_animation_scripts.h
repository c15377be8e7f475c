#pragma once
// The animations of the fly types and the sprite sets they draw from. The
// set names are the ones the fly types name; their numbers, the layout of
// their images and the scripts are our own. Every script on a set shares the
// set's layout, so one placeholder file of the data kit serves them all:
// image 1 + action * (directions * frames) + frame * directions + direction.
#include <cstddef>
#include <cstdint>

// What a set shows, which decides how the data kit draws it.
enum FlySetRole : int32_t {
    FLY_ROLE_CRAFT = 0,   // machines of the settlement
    FLY_ROLE_ALIEN = 1,   // flying aliens and their goods
    FLY_ROLE_SHOT = 2,    // projectiles, bolts, balls
    FLY_ROLE_EFFECT = 3,  // explosions, puffs, debris, trails
    FLY_ROLE_MARKER = 4,  // markers, beacons, icons, litter
};

// The sprite-set numbers of the fly sets. 436 is one of them on purpose:
// frozen copies of that set are drawn without darkening.
enum FlySpriteSet : int32_t {
    FLY_SET_ROCK_CHIPS = 410,
    FLY_SET_DROID = 411,
    FLY_SET_BUBBLES = 412,
    FLY_SET_BUBBLES_ALPHA = 413,
    FLY_SET_REPAIR_DROID = 414,
    FLY_SET_BURNFLIES = 415,
    FLY_SET_CHICKEN_ROBOT = 416,
    FLY_SET_SPARKS_01 = 417,
    FLY_SET_SPARKS_02 = 418,
    FLY_SET_SPARKS_03 = 419,
    FLY_SET_SPARKS_04 = 420,
    FLY_SET_SMOKE_PUFF_01 = 421,
    FLY_SET_SMOKE_PUFF_02 = 422,
    FLY_SET_SMOKE_PUFF_03 = 423,
    FLY_SET_SMOKE_PUFF_04 = 424,
    FLY_SET_XEROXIAN_WASP = 425,
    FLY_SET_PHARMACEUTICAL_DROID = 426,
    FLY_SET_PHARMACEUTICAL_GOOP = 427,
    FLY_SET_PHARMACEUTICAL_LAZER = 428,
    FLY_SET_LASER_BOLT_02 = 429,
    FLY_SET_ALIEN_GLOOP = 430,
    FLY_SET_CONTAINER = 431,
    FLY_SET_MARSH_FAIRY = 432,
    FLY_SET_ALIEN_ACID = 433,
    FLY_SET_CARGO_SHIP = 434,
    FLY_SET_FRIBULAN_RESOURCES = 435,
    FLY_SET_METEORITE = 436,
    FLY_SET_HOVER_MINE = 437,
    FLY_SET_FOOTSTEPS = 438,
    FLY_SET_SENTINEL = 439,
    FLY_SET_MISSILE = 440,
    FLY_SET_MISC = 441,
    FLY_SET_CLUSTER_BOMB = 442,
    FLY_SET_ACIDWING = 443,
    FLY_SET_STRIPPER = 444,
    FLY_SET_HOST = 445,
    FLY_SET_ARCHANGEL = 446,
    FLY_SET_ACIDWING_EGG = 447,
    FLY_SET_ROCK_HOPPER = 448,
    FLY_SET_ROCK_HOPPER_QUEEN = 449,
    FLY_SET_SLUG_TRAIL = 450,
    FLY_SET_SEEDER = 451,
    FLY_SET_SEEDER_LIGHTS = 452,
    FLY_SET_GOLF = 453,
    FLY_SET_MISSILE_TRAIL = 454,
    FLY_SET_GOLF_KART = 455,
    FLY_SET_ICON_ENTERTAINMENT = 456,
    FLY_SET_INVASION_MARKER = 457,
    FLY_SET_BEACON = 498,  // 458 is the squad panel's background
    FLY_SET_VORUN_BIKE = 460,
    FLY_SET_CURSOR_MOVE_HERE = 461,
    FLY_SET_RUBBISH = 462,
    FLY_SET_BORDER_POST_RED = 463,
    FLY_SET_RUBBISH_STEAM = 464,
    FLY_SET_BEACON_OFF = 465,
    FLY_SET_AMBULANCE = 466,
    FLY_SET_VOLCANO_STEAM = 467,  // 459 is the social icons' backdrop
    FLY_SET_CHICKEN_ROBOT_LANDING = 468,
    // The green look of a border post, the structures' target marks and
    // the riders a bike shows (images 234 and 736 among them). 485 and 486
    // are the pop-up menus' tiles and their mask.
    FLY_SET_BORDER_POST_GREEN = 484,
    FLY_SET_TARGET_CURSORS = 496,
    FLY_SET_BIKE_RIDERS = 497,
    // The aliens' other looks: dying, nesting, turning, attacking, idling,
    // bursting.
    FLY_SET_ACIDWING_DIE = 470,
    FLY_SET_ACIDWING_NESTING = 471,
    FLY_SET_ACIDWING_TURN = 472,
    FLY_SET_ACIDWING_ATTACK = 473,
    FLY_SET_HOST_ATTACK = 474,
    FLY_SET_ROCK_HOPPER_IDLE_2 = 475,
    FLY_SET_ROCK_HOPPER_IDLE_3 = 476,
    FLY_SET_ROCK_HOPPER_IDLE_4 = 477,
    FLY_SET_ROCK_HOPPER_DEATH = 478,
    FLY_SET_MARSH_FAIRY_EXPLODE = 479,
};

struct FlySetLayout {
    int32_t set;
    const char* name;  // below "gm\", without extension
    FlySetRole role;
    int16_t actions;
    int16_t directions;
    int16_t frames;
};

// Craft and aliens turn in 16 directions; shots point along their flight;
// effects and markers are seen the same from every side.
inline constexpr FlySetLayout FLY_SET_LAYOUTS[] = {
    // Debris sparks of three sizes and the sparks' own look (actions 0-3);
    // rock chips of five (0-4).
    {FLY_SET_ROCK_CHIPS, "effects\\rock_chips", FLY_ROLE_EFFECT, 5, 1, 4},
    // The droid: 0 its first look, 1-4 slowing, 5 hovering, 6-8 speeding up.
    {FLY_SET_DROID, "machines\\droid", FLY_ROLE_CRAFT, 9, 16, 1},
    // Bubbles, and fragments in five looks.
    {FLY_SET_BUBBLES, "effects\\bubbles", FLY_ROLE_EFFECT, 5, 1, 8},
    {FLY_SET_BUBBLES_ALPHA, "effects\\bubbles_alpha", FLY_ROLE_EFFECT, 1, 1, 8},
    // The repair craft: 1 lifting off and landing, 3 repairing.
    {FLY_SET_REPAIR_DROID, "machines\\repair_droid", FLY_ROLE_CRAFT, 4, 16, 4},
    // Burnflies fly action 0; a goods pallet shows its goods kind 3-9 as its action.
    {FLY_SET_BURNFLIES, "aliens\\burnflies", FLY_ROLE_ALIEN, 10, 16, 2},
    // The chicken robot: 0 flying, 1 grabbing, 3 resting, 4 taking off; its
    // landing (2) plays from a set of its own.
    {FLY_SET_CHICKEN_ROBOT, "machines\\body_chicken_attractor_robot", FLY_ROLE_CRAFT, 5, 16, 4},
    {FLY_SET_SPARKS_01, "effects\\sparks_01", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SPARKS_02, "effects\\sparks_02", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SPARKS_03, "effects\\sparks_03", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SPARKS_04, "effects\\sparks_04", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SMOKE_PUFF_01, "effects\\smoke_puff_01", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SMOKE_PUFF_02, "effects\\smoke_puff_02", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SMOKE_PUFF_03, "effects\\smoke_puff_03", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SMOKE_PUFF_04, "effects\\smoke_puff_04", FLY_ROLE_EFFECT, 1, 1, 8},
    // Level, sinking, rising and dying.
    {FLY_SET_XEROXIAN_WASP, "aliens\\body_xeroxian_wasp", FLY_ROLE_ALIEN, 4, 16, 2},
    // The extractor craft: 0-3 flying and lifting, 4-8 the spraying, the
    // harvest and the delivery, each played through.
    {FLY_SET_PHARMACEUTICAL_DROID, "machines\\pharmaceutical_droid", FLY_ROLE_CRAFT, 9, 16, 2},
    {FLY_SET_PHARMACEUTICAL_GOOP, "machines\\pharmaceutical_droid_goop", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_PHARMACEUTICAL_LAZER, "machines\\pharmaceutical_droid_lazer", FLY_ROLE_EFFECT, 1, 1, 8},
    // The force-field beam starts the action of its parameter (0 or 1).
    {FLY_SET_LASER_BOLT_02, "effects\\laser_bolt_02", FLY_ROLE_SHOT, 2, 16, 1},
    // The shot, and the splats of a hit particle that has come down (3-9).
    {FLY_SET_ALIEN_GLOOP, "effects\\alien_gloop", FLY_ROLE_SHOT, 10, 16, 1},
    {FLY_SET_CONTAINER, "machines\\container", FLY_ROLE_CRAFT, 1, 16, 1},
    {FLY_SET_MARSH_FAIRY, "aliens\\fribulan_marsh_fairy_hover", FLY_ROLE_ALIEN, 1, 16, 2},
    // The acid shot flies as action 2.
    {FLY_SET_ALIEN_ACID, "effects\\alien_acid", FLY_ROLE_SHOT, 3, 16, 1},
    {FLY_SET_CARGO_SHIP, "aliens\\fribulan_cargo_ship", FLY_ROLE_ALIEN, 1, 16, 1},
    // The six looks of the fribulan goods.
    {FLY_SET_FRIBULAN_RESOURCES, "aliens\\fribulan_resources", FLY_ROLE_ALIEN, 6, 1, 1},
    // A meteor falls as one of two rocks, starting on one of eight frames;
    // actions 8 and 9 are the two rocks bursting on a defence shield.
    {FLY_SET_METEORITE, "effects\\meteorite", FLY_ROLE_EFFECT, 10, 1, 8},
    {FLY_SET_HOVER_MINE, "machines\\body_hover_mine", FLY_ROLE_CRAFT, 1, 16, 1},
    {FLY_SET_FOOTSTEPS, "effects\\body_fribulan_footsteps", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_SENTINEL, "machines\\sentinel", FLY_ROLE_CRAFT, 1, 16, 1},
    // The missile's pitches, steeply up (1) to steeply down (7).
    {FLY_SET_MISSILE, "buildings\\body_missile", FLY_ROLE_SHOT, 8, 16, 1},
    {FLY_SET_MISC, "other\\misc", FLY_ROLE_EFFECT, 1, 1, 8},
    // The bomb flies the way its image faces, in 64 steps.
    {FLY_SET_CLUSTER_BOMB, "buildings\\anim_cluster_bomb", FLY_ROLE_SHOT, 1, 64, 1},
    {FLY_SET_ACIDWING, "aliens\\acidwing_fly", FLY_ROLE_ALIEN, 1, 16, 2},
    {FLY_SET_STRIPPER, "aliens\\body_stripper", FLY_ROLE_ALIEN, 1, 16, 2},
    {FLY_SET_HOST, "aliens\\body_host", FLY_ROLE_ALIEN, 1, 16, 2},
    // Level, climbing and diving.
    {FLY_SET_ARCHANGEL, "aliens\\body_archangel", FLY_ROLE_ALIEN, 3, 16, 2},
    // Waiting, the two steps of hatching, and the empty shell.
    {FLY_SET_ACIDWING_EGG, "aliens\\acidwing_egg", FLY_ROLE_ALIEN, 4, 1, 2},
    {FLY_SET_ROCK_HOPPER, "aliens\\body_rock_hopper", FLY_ROLE_ALIEN, 1, 16, 2},
    // Idle, laying and dying.
    {FLY_SET_ROCK_HOPPER_QUEEN, "aliens\\body_rock_hopper_queen_idle", FLY_ROLE_ALIEN, 3, 16, 2},
    {FLY_SET_SLUG_TRAIL, "aliens\\slug_trail", FLY_ROLE_EFFECT, 1, 1, 1},
    // The seeder: 0 flying, 1 lifting off and landing, 2 seeding; its lights
    // follow the same actions.
    {FLY_SET_SEEDER, "machines\\seeder", FLY_ROLE_CRAFT, 3, 16, 1},
    {FLY_SET_SEEDER_LIGHTS, "machines\\seeder_lights", FLY_ROLE_CRAFT, 3, 16, 1},
    {FLY_SET_GOLF, "effects\\golf", FLY_ROLE_SHOT, 1, 1, 4},
    {FLY_SET_MISSILE_TRAIL, "effects\\missile_trail", FLY_ROLE_EFFECT, 1, 1, 8},
    {FLY_SET_GOLF_KART, "machines\\body_golf_kart", FLY_ROLE_CRAFT, 1, 16, 1},
    // The mood icons, one action per icon number 0-9 (a small definition
    // holds ten).
    {FLY_SET_ICON_ENTERTAINMENT, "interface\\icon_entertainment", FLY_ROLE_MARKER, 10, 1, 1},
    // The editor's look (0) and the running game's, which shows nothing (1).
    {FLY_SET_INVASION_MARKER, "buildings\\anim_invasion_marker", FLY_ROLE_MARKER, 2, 1, 4},
    // Falling in (0), landing (1), lit (2), off (3), waiting (4).
    {FLY_SET_BEACON, "machines\\anim_beacon", FLY_ROLE_MARKER, 5, 1, 4},
    {FLY_SET_VOLCANO_STEAM, "effects\\volcano_steam", FLY_ROLE_EFFECT, 1, 1, 8},
    // Upright (0) and banking into a right (1) or a left turn (2).
    {FLY_SET_VORUN_BIKE, "machines\\vorun_bike", FLY_ROLE_CRAFT, 3, 16, 1},
    // A click confirmation (action 0) and a structure's target mark (1).
    {FLY_SET_CURSOR_MOVE_HERE, "interface\\cursor_move_here", FLY_ROLE_MARKER, 2, 1, 4},
    // Litter shows one of forty pieces, chosen as its frame.
    {FLY_SET_RUBBISH, "other\\rubbish", FLY_ROLE_MARKER, 1, 1, 40},
    // Red (0), and green (1) once the area it marks is given up.
    {FLY_SET_BORDER_POST_RED, "buildings\\anim_military_post_commando_red", FLY_ROLE_MARKER, 2, 1, 4},
    {FLY_SET_RUBBISH_STEAM, "effects\\rubbish_steam", FLY_ROLE_EFFECT, 1, 1, 8},
    // Off (0) and lit (1).
    {FLY_SET_BEACON_OFF, "machines\\beacon_off", FLY_ROLE_MARKER, 2, 1, 4},
    {FLY_SET_AMBULANCE, "machines\\ambulance", FLY_ROLE_CRAFT, 1, 16, 1},
    {FLY_SET_CHICKEN_ROBOT_LANDING, "machines\\body_chicken_attractor_robot_landing", FLY_ROLE_CRAFT, 1, 16, 4},
    {FLY_SET_BORDER_POST_GREEN, "buildings\\anim_military_post_commando_green", FLY_ROLE_MARKER, 1, 1, 4},
    {FLY_SET_TARGET_CURSORS, "interface\\target_cursors", FLY_ROLE_MARKER, 1, 1, 4},
    {FLY_SET_BIKE_RIDERS, "machines\\bike_riders", FLY_ROLE_CRAFT, 1, 16, 46},
    {FLY_SET_ACIDWING_DIE, "aliens\\acidwing_die", FLY_ROLE_ALIEN, 1, 16, 8},
    // The egg is laid on frame 30.
    {FLY_SET_ACIDWING_NESTING, "aliens\\acidwing_nesting", FLY_ROLE_ALIEN, 1, 16, 32},
    // A turn started at frame 10 after a spray.
    {FLY_SET_ACIDWING_TURN, "aliens\\acidwing_turn", FLY_ROLE_ALIEN, 1, 16, 16},
    // The acid leaves on frame 18.
    {FLY_SET_ACIDWING_ATTACK, "aliens\\acidwing_attack", FLY_ROLE_ALIEN, 1, 16, 24},
    {FLY_SET_HOST_ATTACK, "aliens\\body_host_attack", FLY_ROLE_ALIEN, 1, 16, 2},
    {FLY_SET_ROCK_HOPPER_IDLE_2, "aliens\\body_rock_hopper_idle_2", FLY_ROLE_ALIEN, 1, 16, 4},
    {FLY_SET_ROCK_HOPPER_IDLE_3, "aliens\\body_rock_hopper_idle_3", FLY_ROLE_ALIEN, 1, 16, 4},
    {FLY_SET_ROCK_HOPPER_IDLE_4, "aliens\\body_rock_hopper_idle_4", FLY_ROLE_ALIEN, 1, 16, 4},
    {FLY_SET_ROCK_HOPPER_DEATH, "aliens\\body_rock_hopper_death", FLY_ROLE_ALIEN, 1, 16, 6},
    {FLY_SET_MARSH_FAIRY_EXPLODE, "aliens\\fribulan_marsh_fairy_explode", FLY_ROLE_ALIEN, 1, 1, 8},
};
// The fly sets of their own (the rising puff draws from the explosion set of
// the animation scripts, which keeps its own layout).
const FlySetLayout* flySetLayouts();
int32_t flySetLayoutCount();
// The layout of a fly set, or null.
const FlySetLayout* flySetLayout(int32_t set);

// The fly animations: one per animation the fly types name. Types 25 and 53,
// 33 and 59, 37 and 48, 42 and 54 share theirs.
enum FlyAnimationId : int32_t {
    FLY_ANIM_NONE = 0,
    FLY_ANIM_EXPLOSION_PUFF,  // 1
    FLY_ANIM_DEBRIS_SPARK,    // 2
    FLY_ANIM_CARGO_DROID,     // 5
    FLY_ANIM_FRAGMENT,        // 6
    FLY_ANIM_METEOR,          // 7
    FLY_ANIM_REPAIR_CRAFT,    // 8
    FLY_ANIM_BUBBLE,          // 10
    FLY_ANIM_BUBBLE_MASK,     // 10, second sprite
    FLY_ANIM_BURNFLY,         // 11
    FLY_ANIM_CHICKEN_ROBOT,   // 12
    FLY_ANIM_SPARKS_1,        // 13-16
    FLY_ANIM_SPARKS_2,
    FLY_ANIM_SPARKS_3,
    FLY_ANIM_SPARKS_4,
    FLY_ANIM_SMOKE_PUFF_1,  // 17-20
    FLY_ANIM_SMOKE_PUFF_2,
    FLY_ANIM_SMOKE_PUFF_3,
    FLY_ANIM_SMOKE_PUFF_4,
    FLY_ANIM_WASP,               // 21
    FLY_ANIM_PHARMACEUTICAL,     // 22
    FLY_ANIM_PHARMACEUTICAL_GOOP,   // 23
    FLY_ANIM_PHARMACEUTICAL_LASER,  // 24
    FLY_ANIM_LASER_BOLT,         // 25, 53
    FLY_ANIM_WASP_SHELL,         // 26
    FLY_ANIM_SWARM_LEADER,       // 27
    FLY_ANIM_PALLET_CARRIER,     // 28
    FLY_ANIM_HIT_PARTICLE,       // 29
    FLY_ANIM_CONTAINER,          // 30
    FLY_ANIM_GLOOP_SHOT,         // 31
    FLY_ANIM_MARSH_FAIRY,        // 32
    FLY_ANIM_ACID_SHOT,          // 33, 59
    FLY_ANIM_CARGO_SHIP,         // 34
    FLY_ANIM_CARRIED_GOODS,      // 35
    FLY_ANIM_LIFTED_GOODS,       // 36
    FLY_ANIM_LINE_BEAM,          // 37, 48
    FLY_ANIM_FORCE_FIELD_BEAM,   // 38
    FLY_ANIM_HOVER_MINE,         // 39
    FLY_ANIM_MINE_SHARD,         // 40
    FLY_ANIM_FOOTPRINT,          // 41
    FLY_ANIM_BOLT,               // 42, 54
    FLY_ANIM_SENTINEL,           // 43
    FLY_ANIM_MISSILE,            // 44
    FLY_ANIM_MISSILE_BLAST,      // 45
    FLY_ANIM_CLUSTER_BOMB,       // 46
    FLY_ANIM_BOMBLET,            // 47
    FLY_ANIM_ACIDWING,           // 49
    FLY_ANIM_STRIPPER,           // 50
    FLY_ANIM_HOST,               // 51
    FLY_ANIM_ARCHANGEL,          // 52
    FLY_ANIM_ACIDWING_POD,       // 55
    FLY_ANIM_ROCK_HOPPER,        // 56
    FLY_ANIM_ROCK_HOPPER_MOTHER,  // 57
    FLY_ANIM_SLUG_TRAIL,         // 58
    FLY_ANIM_SEEDER,             // 60
    FLY_ANIM_SEEDER_LIGHTS,      // 60, second sprite
    FLY_ANIM_GOLF_SHOT,          // 61
    FLY_ANIM_GOLF_BALL,          // 62
    FLY_ANIM_MISSILE_TRAIL,      // 63
    FLY_ANIM_GOLF_FLY,           // 64
    FLY_ANIM_GOLF_KART,          // 65
    FLY_ANIM_MOOD_ICON,          // 66
    FLY_ANIM_EXPANDING_RING,     // 67
    FLY_ANIM_INVASION_MARKER,    // 68
    FLY_ANIM_BEACON,             // 69
    FLY_ANIM_STEAM_PUFF,         // 70
    FLY_ANIM_ROCK_CHIPS,         // 71
    FLY_ANIM_BIKE,               // 72
    FLY_ANIM_FLOATING_NUMBER,    // 73
    FLY_ANIM_MOVE_HERE,          // 74
    FLY_ANIM_LITTER,             // 75
    FLY_ANIM_BORDER_POST,        // 76
    FLY_ANIM_LITTER_STEAM,       // 77
    FLY_ANIM_NUMBERED_BEACON,    // 78
    FLY_ANIM_AMBULANCE,          // 79
    FLY_ANIMATION_COUNT
};

struct FlyAnimationScript {
    int32_t id;
    const char* name;
    const uint8_t* bytes;
    size_t size;
};

// The byte-coded script of a fly animation (small definitions), or null for
// FLY_ANIM_NONE and numbers out of range.
const FlyAnimationScript* flyAnimationScript(int32_t id);
