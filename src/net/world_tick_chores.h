#pragma once
// The chore types the world tick and the developer runner's chore script
// name, and what the script needs to know of a chore type: its name and
// the width of each of its request words.
#include <cstdint>

constexpr int32_t CHORE_BUILD_STRUCTURE = 28;
constexpr int32_t CHORE_DEMOLISH_STRUCTURE = 29;
constexpr int32_t CHORE_SWITCH_STRUCTURE = 32;
constexpr int32_t CHORE_ITEM_CHECKSUMS = 46;
constexpr int32_t CHORE_RESYNC_RECEIVED = 66;
constexpr int32_t CHORE_WAIT_ANSWER = 92;
constexpr int32_t CHORE_CATEGORY_SUMS = 100;
constexpr int32_t CHORE_SET_PLAYER_VALUE = 111;

// Chore types run 0-119 (114-119 ours); what arrives above is discarded.
constexpr int32_t CHORE_TYPE_COUNT = 120;
constexpr int32_t CHORE_REQUEST_WORDS = 6;

// The chore type of a `CHORE_` name, -1 for a name it does not know.
int32_t choreTypeFromName(const char* name);
// The bits request word `word` (0-5) of the chore type carries: 8, 16 or
// 32; 0 for a word the type does not carry.
int32_t choreWordBits(int32_t type, int32_t word);
