#pragma once
// What the searches read of other subsystems' records: whether a plant lets
// walkers through, and where the airlocks stand and whether they are open.
#include <cstdint>

// A VegetationMap entry (MapGrid::vegIndex): 1-2,999 names a plant record,
// 3,000 and above a ground item, 0 nothing.
constexpr bool isPlantRecordEntry(int32_t entry) { return entry >= 1 && entry <= 2999; }

// Whether the kind of the plant record carries the walk-through flag.
bool plantLetsWalkersThrough(int32_t plant);

// Whether the tile holds an open airlock: a live structure of type 98 or 106
// whose airlockState is not 0.
bool tileHoldsOpenAirlock(int32_t slot);

// The origin tile of an airlock (the top corner of its footprint).
struct AirlockOrigin {
    int32_t tileX = 0;
    int32_t tileY = 0;
    int32_t cell = 0;
};

// The live structures of types 98 and 106 in slot order, at most `capacity`;
// returns how many were written.
int32_t collectAirlockOrigins(AirlockOrigin* out, int32_t capacity);
