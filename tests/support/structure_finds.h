#pragma once
// The player's structures of a type as the stories look for them: every
// record that is not free, sites and structures still going up included.
#include <cstdint>

namespace support {

// The first such structure's slot, 0 when there is none.
int32_t firstStructureOfType(int32_t player, int32_t type);
int32_t structuresOfType(int32_t player, int32_t type);

}  // namespace support
