#pragma once
// The kinds of thing a target search reports (also the projectiles' and
// defences' target kinds).
#include <cstdint>

enum TargetKind : int32_t {
    TARGET_NONE = 0,
    TARGET_FLY = 1,
    TARGET_PEEP = 2,
    TARGET_ROBOT = 3,
    TARGET_STRUCTURE = 4,
    TARGET_VEGETATION = 6,
};

// Structure types the searches know by number.
constexpr int32_t STRUCTURE_BRIDGE = 35;
constexpr int32_t STRUCTURE_HI_POWER_LASER = 84;
constexpr int32_t STRUCTURE_CORRIDOR = 93;
constexpr int32_t STRUCTURE_MARKED_TRACK_HOME = 100;
constexpr int32_t STRUCTURE_BRIDGE_SITE = 108;

// A tile counts as seen at this fog value or below.
constexpr uint8_t FOG_SEEN_LIMIT = 220;
