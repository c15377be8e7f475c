#pragma once
// The files the closing sequence shows and plays, for a small data tree:
// its pictures (both editions of the box), its narration and computer
// phrases and its videos. Until the data kit holds them, tests write them
// with this.
#include <cstdint>
#include <string>
#include <vector>

namespace support {

// The game paths ("gfx\r_arrow.tgx", "fx\speech\demo\pr01.wav", …) the
// closing sequence loads, plays and opens, as its builder names them.
struct ClosingSequenceFiles {
    std::vector<std::string> pictures;
    std::vector<std::string> sounds;
    std::vector<std::string> videos;
};
ClosingSequenceFiles closingSequenceFiles();

// A ".tgx" picture of one 5-5-5 colour.
std::vector<uint8_t> tgxPicture(int32_t width, int32_t height, uint16_t colour555);

// Writes them all below root; false when one cannot be written.
bool writeClosingSequenceFiles(const std::string& root);

}  // namespace support
