#pragma once
// Writes animated cursor files (".ani": RIFF "ACON" with "anih", "rate",
// "seq " and a "fram" list of icon or cursor files) for the tests, the fuzz
// seeds and the data kit.
#include <cstdint>
#include <vector>

namespace support {

struct CursorFrameLayout {
    int32_t width = 32;
    int32_t height = 32;
    uint16_t bitCount = 32;  // 1, 4, 8, 24 or 32
    uint16_t type = 2;       // 2 cursor (with hot spot), 1 icon
    uint16_t hotX = 0;
    uint16_t hotY = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB, for 8 bits or fewer
    // Rows top down: 0xAARRGGBB for 24 and 32 bits, else palette indexes.
    std::vector<uint32_t> pixels;
    // Rows top down, 1 where the mask is set; empty for all clear.
    std::vector<uint8_t> mask;
    bool omitMask = false;
    bool png = false;  // a PNG-compressed image instead of a bitmap
};

struct AniLayout {
    std::vector<CursorFrameLayout> frames;
    uint32_t displayRate = 6;       // jiffies
    std::vector<uint32_t> rates;    // no "rate" chunk when empty
    std::vector<uint32_t> sequence; // no "seq " chunk when empty
    uint32_t steps = 0;             // 0: the sequence's length, else the frame count
    uint32_t attributes = 1;        // bit 0 icon frames; bit 1 is added with a sequence
    bool infoList = false;          // a LIST "INFO" with an odd-sized title before the frames
};

// A solid frame of one colour with a transparent left half (a 32-bit one).
CursorFrameLayout solidCursorFrame(int32_t size, uint32_t argb);

std::vector<uint8_t> writeIconFile(const CursorFrameLayout& frame);
std::vector<uint8_t> writeAniFile(const AniLayout& ani);

}  // namespace support
