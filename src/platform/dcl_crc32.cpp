// CRC-32 over eight bytes a step (slicing by eight), so that checking a
// block costs little beside expanding it.
#include <array>
#include <cstring>

#include "platform/dcl.h"

namespace platform::dcl {

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables buildTables() {
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
    return t;
}

constexpr CrcTables TABLES = buildTables();

}  // namespace

uint32_t crc32(const void* data, size_t size, uint32_t running) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t c = running;
    // Plain pointers into the tables: a build without optimisation then
    // reads them without a call for every look-up (loads of whole saved
    // games under the sanitizers spent half their time there).
    const uint32_t* const t0 = TABLES[0].data();
    const uint32_t* const t1 = TABLES[1].data();
    const uint32_t* const t2 = TABLES[2].data();
    const uint32_t* const t3 = TABLES[3].data();
    const uint32_t* const t4 = TABLES[4].data();
    const uint32_t* const t5 = TABLES[5].data();
    const uint32_t* const t6 = TABLES[6].data();
    const uint32_t* const t7 = TABLES[7].data();
    while (size >= 8) {
        const uint32_t lo = c ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        const uint32_t hi = static_cast<uint32_t>(p[4]) | static_cast<uint32_t>(p[5]) << 8 |
                            static_cast<uint32_t>(p[6]) << 16 | static_cast<uint32_t>(p[7]) << 24;
        c = t7[lo & 0xFF] ^ t6[(lo >> 8) & 0xFF] ^ t5[(lo >> 16) & 0xFF] ^ t4[lo >> 24] ^ t3[hi & 0xFF] ^
            t2[(hi >> 8) & 0xFF] ^ t1[(hi >> 16) & 0xFF] ^ t0[hi >> 24];
        p += 8;
        size -= 8;
    }
    while (size-- > 0) c = (c >> 8) ^ t0[(c ^ *p++) & 0xFF];
    return c;
}

}  // namespace platform::dcl
