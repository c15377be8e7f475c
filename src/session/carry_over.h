#pragma once
// The campaign carry-over's helpers beside MissionManager's own operations
// (carry_over.cpp).
#include <cstdint>

#include "session/mission_records.h"

// The carry-over's block in saved games and saved settlements.
constexpr int16_t CARRY_OVER_BLOCK_ID = 4017;

// The needs a carried colonist record holds beside its mood.
constexpr int32_t CARRIED_NEEDS = 7;
// The places around the bridge carried colonists are set down at, in order.
constexpr int32_t CARRY_OVER_PLACEMENTS = 48;
constexpr int32_t ARRIVAL_LIST_ENTRIES = 40;
// The carried player value the tutorial and a restart leave: the preset
// mode of presets cleared.
constexpr int32_t CARRY_OVER_PRESET_MODE_CLEARED = 4;

// The n-th place for a colonist around the bridge whose origin tile is
// (bridgeX, bridgeY), as the tile whose position + 16 pixels the colonist
// takes: the placement table's for n below 48, after that the nearest free
// tile around the bridge by rising distance. False when none is left.
bool carryOverPlacementTile(int32_t bridgeX, int32_t bridgeY, int32_t owner, int32_t n, int32_t* x, int32_t* y);

// A loaded carry-over: records of CastIds outside 0-39 emptied, partners
// outside -1..39 none. True when nothing needed repair.
bool checkCarryOver(CampaignCarryOver& carryOver);
