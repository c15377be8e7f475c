#pragma once
// The display's picture as the window was last shown it, row after row
// without the surface's pitch, for tests that compare whole pictures.
#include <cstdint>
#include <vector>

namespace support {

std::vector<uint16_t> shownPixels();

}  // namespace support
