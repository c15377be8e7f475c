#pragma once
// Writes ".tgx" pictures: u32 width, u32 height, a 16-bit run-length stream.
#include <cstdint>
#include <vector>

namespace support {

// From a grid of 5-5-5 colours or CELL_CLEAR (image_stream_writer.h).
std::vector<uint8_t> writeTgx(int32_t w, int32_t h, const std::vector<int32_t>& cells);
// From a stream as it stands, for damaged fixtures.
std::vector<uint8_t> writeTgxWithStream(uint32_t w, uint32_t h, const std::vector<uint8_t>& stream);

}  // namespace support
