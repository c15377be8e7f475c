#pragma once
// The mission-event words: 1001 16-bit words cleared when a mission starts
// and kept in saved games. Speech keeps its announcement state in them,
// and the buildings raise the three event marks that the advisor hints read.
#include <cstdint>

constexpr int32_t MISSION_EVENT_WORDS = 1001;

enum MissionEventWord : int32_t {
    EVENT_WORD_MAINTENANCE_STEP = 0,   // last maintenance step announced
    EVENT_WORD_DAMAGE_STEP = 1,        // last damage step announced
    EVENT_WORD_ALIEN_WARNING = 2,      // military counter A (attacks on colonists)
    EVENT_WORD_CREATURE_WARNING = 3,   // military counter B (attacks on structures)
    EVENT_WORD_MARK_1 = 4,             // set by the reserve upkeep
    EVENT_WORD_MARK_2 = 5,             // set by the reserve upkeep
    EVENT_WORD_MARK_3 = 6,             // set by a building routine
    EVENT_WORD_HINTS_FIRST = 10,       // once-only marks of the advisor hints
};
