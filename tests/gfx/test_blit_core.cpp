// The lane arithmetic the translucent 16-bit blit uses in place of the blend
// table, held to the table for every colour at every level in both pixel
// formats: the portable form and the one the build uses (SSE2 on x86-64).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "gfx/blend_table.h"
#include "gfx/blit_core.h"
#include "gfx/pixel_format.h"

namespace {

using blit::Level8;
using blit::Pixels8;

// The first colour and level where scale(colours c .. c + 7) differs from
// the table, as text; empty when every one matches.
template <uint32_t FORMAT, class SCALE>
std::string firstMismatch(SCALE scale) {
    BlendTable& table = gBlendTable;
    table.build(FORMAT);
    for (int32_t L = 0; L < BLEND_LEVELS; ++L) {
        const Level8 level(L);
        for (uint32_t c = 0; c < 65536; c += 8) {
            Pixels8 in;
            for (uint32_t i = 0; i < 8; ++i) in[i] = static_cast<uint16_t>(c + i);
            const Pixels8 out = scale(in, level);
            for (uint32_t i = 0; i < 8; ++i) {
                const uint16_t want = table.at(L, static_cast<uint16_t>(c + i));
                if (out[i] != want)
                    return "level " + std::to_string(L) + " colour " + std::to_string(c + i) + ": " +
                           std::to_string(out[i]) + " against the table's " + std::to_string(want);
            }
        }
    }
    return "";
}

TEST(BlendLanes, EqualTheBlendTableEverywhere) {
    const uint32_t formatBefore = gBlendTable.format();
    EXPECT_EQ(firstMismatch<PIXEL_FORMAT_565>(blit::scaled8Portable<PIXEL_FORMAT_565>), "") << "portable, 5-6-5";
    EXPECT_EQ(firstMismatch<PIXEL_FORMAT_555>(blit::scaled8Portable<PIXEL_FORMAT_555>), "") << "portable, 5-5-5";
    EXPECT_EQ(firstMismatch<PIXEL_FORMAT_565>(blit::scaled8<PIXEL_FORMAT_565>), "") << "as built, 5-6-5";
    EXPECT_EQ(firstMismatch<PIXEL_FORMAT_555>(blit::scaled8<PIXEL_FORMAT_555>), "") << "as built, 5-5-5";
    if (formatBefore != 0)
        gBlendTable.build(formatBefore);
    else
        gBlendTable.reset();
}

// The block loads and stores move exactly their pixels, whatever the
// alignment; four pixels leave the lanes above them clear.
TEST(BlendLanes, NarrowLoadsAndStoresMoveOnlyTheirPixels) {
    uint8_t source[40];
    for (int i = 0; i < 40; ++i) source[i] = static_cast<uint8_t>(0x10 + i);
    auto check = [&]<size_t W>(std::integral_constant<size_t, W>) {
        for (size_t offset = 0; offset < 8; ++offset) {
            const Pixels8 v = blit::loadPixels<W>(source + offset);
            for (size_t i = 0; i < 8; ++i) {
                uint16_t want = 0;
                if (i < W) std::memcpy(&want, source + offset + 2 * i, 2);
                EXPECT_EQ(v[i], want) << W << " pixels at offset " << offset << ", lane " << i;
            }
            uint8_t out[40];
            std::memset(out, 0xEE, sizeof out);
            blit::storePixels<W>(out + offset, v);
            for (size_t i = 0; i < sizeof out; ++i) {
                const bool inside = i >= offset && i < offset + 2 * W;
                EXPECT_EQ(out[i], inside ? source[i] : 0xEE) << W << " pixels stored at offset " << offset;
            }
        }
    };
    check(std::integral_constant<size_t, 4>{});
    check(std::integral_constant<size_t, 8>{});
}

}  // namespace
