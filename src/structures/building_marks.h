#pragma once
// The marks of the structure order panel: which of an owner's structures of
// a type are listed.
#include <cstdint>

constexpr int32_t BUILDING_LIST_FLAGS = 19;

// Flag n is 1 when a live structure of the last marked owner and type
// stands at place n of its group's link lists. Flag 0 stays 0: the group's
// main structure is listed by its own slot.
extern int32_t gBuildingListFlags[BUILDING_LIST_FLAGS];

// Clears the 19 list flags, then sets flag n for every live structure of
// the owner and type whose list-slot word n is not 0. A word beyond the
// table (a damaged or hostile record) sets nothing.
void markBuildingsOfType(int32_t owner, int32_t type);
