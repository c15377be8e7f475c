#include "platform/codepage.h"

namespace platform {

namespace {

// Bytes 0x80-0x9F: the characters the code page puts there. The unused
// bytes keep the control character of their own number.
constexpr uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

}  // namespace

uint16_t wideFromCodePageByte(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return HIGH_CONTROLS[byte - 0x80];
    return byte;
}

uint8_t codePageByteFromCodePoint(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<uint8_t>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (HIGH_CONTROLS[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    }
    return CODE_PAGE_DEFAULT_CHARACTER;
}

uint8_t codePageByteFromWide(uint16_t wide) { return codePageByteFromCodePoint(wide); }

}  // namespace platform
