#pragma once
// The marks of the structure order panel: which of an owner's structures of
// a type are listed.
#include <cstdint>

// Clears the 19 list flags, then sets flag n for every live structure of
// the owner and type whose list-slot word n is not 0.
void markBuildingsOfType(int32_t owner, int32_t type);
