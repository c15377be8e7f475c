// The blitters' placement rules at the real surface sizes, the run encodings
// byte by byte, the blend formulas at their end points, and the memory
// guards that keep a blit inside its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "app/display.h"
#include "gfx/blend_table.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 16-bit little-endian pixel bytes.
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A w-pixel solid line of literal 16-bit pixels per row, h rows, no blanks.
Bytes solid16(int32_t w, int32_t h, uint16_t colour) {
    Bytes s = {0x00};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w;) {
            const int32_t n = std::min(32, w - x);
            s.push_back(static_cast<uint8_t>(RUN_FILL | (x + n == w ? RUN_ENDS_LINE : 0) | (n - 1)));
            put16(s, colour);
            x += n;
        }
    }
    s.push_back(STREAM_END_IMAGE);
    return s;
}

// On the display's own surfaces: 800 x 600 and the 1656-wide back buffer.
class BlitAtDisplaySize : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gDisplay.installBackend(platform::nullDisplayBackend());
        ASSERT_TRUE(gDisplay.start(0, 1));
        support::usePixelFormat(PIXEL_FORMAT_565);
        gGfxManager.resetBackBufferClipRows();
        gGfxManager.resetScreenClipRows();
        gGfxManager.resetScreenClip();
    }
    void TearDown() override { gDisplay.shutdown(); }

    uint16_t& back(int32_t x, int32_t y) { return gDisplay.backBufferPixels[y * BACK_BUFFER_WIDTH + x]; }
    uint16_t& screen(int32_t x, int32_t y) { return gDisplay.displayPixels[y * gDisplay.modeWidth + x]; }
    int countBack(uint16_t colour) {
        int n = 0;
        // Every row of the surface, the spill rows above and below included.
        const uint16_t* p = gDisplay.backBufferPixels - BACK_BUFFER_WIDTH;
        for (int32_t i = 0; i < BACK_BUFFER_WIDTH * BACK_BUFFER_HEIGHT; ++i) n += p[i] == colour;
        return n;
    }
};

TEST_F(BlitAtDisplaySize, NegativeXInTheBackBufferStartsOnTheRowAbove) {
    const Bytes s = solid16(5, 2, 0x1234);
    gGfxManager.target = TARGET_BACK_BUFFER;
    gGfxManager.blit16(-3, 10, 5, 2, s.data());
    for (int32_t x = 1653; x < 1656; ++x) EXPECT_EQ(back(x, 9), 0x1234) << x;
    // The rest of each line runs on into the next row.
    EXPECT_EQ(back(0, 10), 0x1234);
    EXPECT_EQ(back(1, 10), 0x1234);
    EXPECT_EQ(back(2, 10), 0);
    EXPECT_EQ(back(1653, 10), 0x1234);
    EXPECT_EQ(countBack(0x1234), 10);
    EXPECT_EQ(gGfxManager.targetBuffer, gDisplay.backBufferPixels);
}

TEST_F(BlitAtDisplaySize, NegativeXOnTheDisplaySurfaceDrawsNothing) {
    const Bytes s = solid16(5, 2, 0x1234);
    gGfxManager.target = TARGET_DISPLAY;
    gGfxManager.blit16(-1, 10, 5, 2, s.data());
    gGfxManager.blit16(0, 10, 5, 2, s.data());
    int n = 0;
    for (int32_t i = 0; i < 800 * 600; ++i) n += gDisplay.displayPixels[i] == 0x1234;
    EXPECT_EQ(n, 10) << "only the blit at x = 0";
    EXPECT_EQ(screen(4, 11), 0x1234);
}

TEST_F(BlitAtDisplaySize, TheBottomCutKeepsTheRowsAboveTheLimit) {
    const Bytes s = solid16(3, 40, 0x0F0F);
    gGfxManager.blit16(100, 1060, 3, 40, s.data());
    EXPECT_EQ(countBack(0x0F0F), 16 * 3);
    EXPECT_EQ(back(100, 1075), 0x0F0F);
    EXPECT_EQ(back(100, 1076), 0);

    // The top cut passes the lines above the first open row, payloads and all.
    gGfxManager.setBackBufferClipRows(500, 1076);
    gGfxManager.blit16(200, 490, 3, 40, s.data());
    EXPECT_EQ(back(200, 499), 0);
    EXPECT_EQ(back(200, 500), 0x0F0F);
    EXPECT_EQ(back(202, 529), 0x0F0F);
    EXPECT_EQ(countBack(0x0F0F), 16 * 3 + 30 * 3);
}

TEST_F(BlitAtDisplaySize, HalfScaleDrawsEveryOtherLineAtHalfThePosition) {
    const Bytes s = solid16(6, 4, 0x00FF);
    gGfxManager.halfScale = 1;
    gGfxManager.target = TARGET_DISPLAY;  // half scale always draws into the back buffer
    gGfxManager.blit16(20, 10, 6, 4, s.data());
    for (int32_t y = 4; y <= 7; ++y)
        for (int32_t x = 8; x <= 14; ++x) {
            const bool drawn = (y == 5 || y == 6) && x >= 10 && x <= 12;
            EXPECT_EQ(back(x, y) == 0x00FF, drawn) << x << "," << y;
        }
    EXPECT_EQ(countBack(0x00FF), 6);
}

TEST_F(BlitAtDisplaySize, HalfScaleColumnsOfTheTwoFamiliesAtAnOddX) {
    // Five literal pixels 1..5 at x = 7: the 16-bit family writes source
    // pixels 0, 2, 4 from column 3; the palette family the pixels that fall
    // on even full-scale columns (8, 10), at columns 4 and 5.
    Bytes s16 = {0x00, 0x04};
    for (uint16_t v = 1; v <= 5; ++v) put16(s16, v);
    s16.push_back(STREAM_END_IMAGE);
    const Bytes s8 = {0x00, 0x04, 1, 2, 3, 4, 5, STREAM_END_IMAGE};
    uint16_t palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x100 + i);
    support::installPalette(palette);
    gGfxManager.halfScale = 1;

    gGfxManager.blit16(7, 0, 5, 1, s16.data());
    EXPECT_EQ(back(3, 0), 1);
    EXPECT_EQ(back(4, 0), 3);
    EXPECT_EQ(back(5, 0), 5);
    gGfxManager.blitPalette(7, 2, 5, 1, s8.data());
    EXPECT_EQ(back(3, 1), 0);
    EXPECT_EQ(back(4, 1), 0x102);
    EXPECT_EQ(back(5, 1), 0x104);
    EXPECT_EQ(back(6, 1), 0);
}

// ---- Run encodings, on a small back buffer --------------------------------

class BlitRuns : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setBackBufferClipRows(0, back.height);
        gGfxManager.setScreenClipRows(0, display.height);
        for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x4000 + i);
        support::installPalette(palette);
    }
    std::vector<uint16_t> row(int32_t y, int32_t from, int32_t to) {
        std::vector<uint16_t> out;
        for (int32_t x = from; x < to; ++x) out.push_back(back.at(x, y));
        return out;
    }
    support::TestSurface display{40, 10, 40, 0, 0};
    support::TestSurface back{80, 10, 80, 1, 1};
    uint16_t palette[256];
};

TEST_F(BlitRuns, SixteenBitFillsOf32WithAndWithoutTheLineEnd) {
    Bytes s = {0x00, 0x5F};
    put16(s, 0x1111);
    s.push_back(0x7F);
    put16(s, 0x2222);
    s.push_back(0x40);
    put16(s, 0x3333);
    s.push_back(STREAM_END_IMAGE);
    gGfxManager.blit16(2, 1, 64, 3, s.data());
    EXPECT_EQ(row(1, 2, 34), std::vector<uint16_t>(32, 0x1111));
    EXPECT_EQ(row(1, 34, 66), std::vector<uint16_t>(32, 0x2222));
    EXPECT_EQ(back.at(66, 1), 0);
    EXPECT_EQ(row(2, 1, 4), (std::vector<uint16_t>{0, 0x3333, 0}));
}

TEST_F(BlitRuns, PaletteFillWithBit4IsColourZeroAndReadsNoIndex) {
    // 0x50: one pixel of value 0; 0x40 then index 7; 0x62 then index 9:
    // three pixels, ending the line; then a skip and a literal on line 2.
    const Bytes s = {0x00, 0x50, 0x40, 7, 0x62, 9, 0x81, 0x21, 3, 4, STREAM_END_IMAGE};
    back.at(4, 0) = 0xFFFF;
    gGfxManager.blitPalette(4, 0, 8, 2, s.data());
    EXPECT_EQ(row(0, 3, 10), (std::vector<uint16_t>{0, 0, 0x4007, 0x4009, 0x4009, 0x4009, 0}));
    EXPECT_EQ(row(1, 4, 9), (std::vector<uint16_t>{0, 0, 0x4003, 0x4004, 0}));
    // Bit 4 gives 0 in the translucent variants too: only the background
    // is scaled.
    back.at(4, 0) = 0xFFFF;
    gGfxManager.blitPaletteTranslucent(4, 0, 8, 2, s.data(), 16, 0);
    EXPECT_EQ(back.at(4, 0), gBlendTable.at(16, 0xFFFF));
}

TEST_F(BlitRuns, PackedRunsTakeThreeBytesPerFourIndices) {
    // Literal of 5 indices (1..5) in 4 bytes, literal of 8 (10..17) in 6,
    // then a fill of index 200 (a full byte) ending the line.
    const Bytes s = {0x00,
                     0x04, 0x04, 0x20, 0xC4, 0x14,
                     0x07, 0x28, 0xB3, 0x0D, 0x38, 0xF4, 0x11,
                     0x60, 200,
                     STREAM_END_IMAGE};
    gGfxManager.blitPacked6(0, 0, 14, 1, s.data());
    std::vector<uint16_t> expect;
    for (int i : {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 200}) expect.push_back(static_cast<uint16_t>(0x4000 + i));
    expect.push_back(0);
    EXPECT_EQ(row(0, 0, 15), expect);
}

TEST_F(BlitRuns, MirroredLinesRunLeftwardFromTheRightEdge) {
    const Bytes s = {0x00, 0x02, 1, 2, 3, 0x80, 0x20, 5, STREAM_END_IMAGE};
    gGfxManager.blitPaletteMirrored(10, 0, 6, 1, s.data());
    EXPECT_EQ(row(0, 9, 17), (std::vector<uint16_t>{0, 0, 0x4005, 0, 0x4003, 0x4002, 0x4001, 0}));
}

TEST_F(BlitRuns, ABlankImageAndANullStreamDrawNothing) {
    const std::vector<uint16_t> before = back.memory;
    const Bytes blank = {0x03, STREAM_END_IMAGE};
    gGfxManager.blit16(1, 1, 4, 5, blank.data());
    gGfxManager.blitPalette(1, 1, 4, 5, blank.data());
    gGfxManager.blitPacked6(1, 1, 4, 5, blank.data());
    gGfxManager.blit16(1, 1, 4, 5, nullptr);
    const Bytes s = solid16(4, 2, 0x1234);
    gGfxManager.blit16(1, 1, 4, 0, s.data());
    EXPECT_EQ(back.memory, before);
}

// ---- Blend formulas at their end points -----------------------------------

TEST_F(BlitRuns, TranslucentAndMaskedEndPoints) {
    const uint16_t image = 0xFFFF, ground = 0x8410;
    const Bytes s = solid16(4, 2, image);
    gControlGraphics.allocScratchImage();
    struct Case {
        const char* what;
        int kind;  // 0 translucent (a, b), 1 masked (mask blue, threshold)
        int32_t p, q;
        uint16_t expect;
    };
    const Case cases[] = {
        {"a = 32 leaves the target", 0, 32, 0, ground},
        {"a = 0, b = 0 is opaque", 0, 0, 0, image},
        {"a = b = 16: half the ground, a quarter of the image", 0, 16, 16,
         static_cast<uint16_t>(gBlendTable.at(16, ground) + gBlendTable.at(8, image))},
        {"negative levels are clamped", 0, -8, -1, image},
        {"mask 31 over threshold 0 is the image", 1, 31, 0, image},
        {"mask 31 at threshold 31 draws nothing", 1, 31, 31, ground},
        {"mask 20 over threshold 4 blends by 16", 1, 20, 4,
         static_cast<uint16_t>(gBlendTable.at(16, image) + gBlendTable.at(16, ground))},
        {"a negative threshold counts as 0", 1, 31, -9, image},
    };
    for (const Case& c : cases) {
        for (auto& px : back.memory) px = ground;
        if (c.kind == 0) {
            gGfxManager.blit16Translucent(3, 3, 4, 2, s.data(), c.p, c.q);
        } else {
            for (int i = 0; i < 8; ++i) gControlGraphics.scratch[i] = static_cast<uint16_t>(0x7FE0 | c.p);
            gGfxManager.blit16Modulated(3, 3, 4, 2, s.data(), c.q);
        }
        EXPECT_EQ(back.at(3, 3), c.expect) << c.what;
        EXPECT_EQ(back.at(6, 4), c.expect) << c.what;
        EXPECT_EQ(back.at(7, 4), ground) << c.what;
    }
}

// ---- 16-bit runs of every length ----------------------------------------------

// The 16-bit runs, one at a time: every kind and length, ending its line or
// not, drawn plain and translucent into random pixels.
struct RunCase {
    bool fill;
    int32_t n;
    bool endsLine;
};

std::vector<RunCase> everyRun() {
    std::vector<RunCase> out;
    for (const bool fill : {false, true})
        for (int32_t n = 1; n <= 32; ++n)
            for (const bool ends : {false, true}) out.push_back({fill, n, ends});
    return out;
}

// The run byte and payload of a case; pixel i of the run is colour(i).
void putRun(Bytes& s, const RunCase& c, uint16_t (*colour)(int32_t)) {
    s.push_back(static_cast<uint8_t>((c.fill ? RUN_FILL : 0) | (c.endsLine ? RUN_ENDS_LINE : 0) | (c.n - 1)));
    for (int32_t i = 0; i < (c.fill ? 1 : c.n); ++i) put16(s, colour(i));
}

uint16_t runColour(int32_t i) { return static_cast<uint16_t>(0x9E37 * (i + 1) + 0x1F); }

struct RunEffect {
    const char* name;
    bool translucent;
    int32_t a, b;
};

// d' for an image pixel p over d: the blend table's sum for translucent blits.
uint16_t expected(const RunEffect& fx, uint16_t d, uint16_t p) {
    if (!fx.translucent) return p;
    const int32_t a = std::clamp(fx.a, 0, 32), b = std::clamp(fx.b, 0, 32);
    return static_cast<uint16_t>(gBlendTable.at(a, d) + gBlendTable.at((32 - a) * (32 - b) / 32, p));
}

void drawWith(const RunEffect& fx, int32_t x, int32_t y, int32_t w, int32_t h, const Bytes& s) {
    if (fx.translucent)
        gGfxManager.blit16Translucent(x, y, w, h, s.data(), fx.a, fx.b);
    else
        gGfxManager.blit16(x, y, w, h, s.data());
}

const RunEffect kRunEffects[] = {
    {"plain", false, 0, 0},
    {"translucent 16, 0", true, 16, 0},
    {"translucent 7, 20", true, 7, 20},
    {"translucent 32, 0 (the target stays)", true, 32, 0},
};

TEST_F(BlitRuns, SixteenBitRunsOfEveryLengthWriteExactlyTheirPixels) {
    // Line 1: a skip of 3, the run, and unless the run ends the line a skip
    // of 1 and a one-pixel marker; line 2: a skip of 2 and a marker. The
    // markers land only if the walk found the control byte after the run.
    std::mt19937 rng(77);
    for (const uint32_t format : {PIXEL_FORMAT_565, PIXEL_FORMAT_555}) {
        support::usePixelFormat(format);
        for (const RunEffect& fx : kRunEffects) {
            for (const RunCase& c : everyRun()) {
                Bytes s = {0x00, 0x82};
                putRun(s, c, runColour);
                if (!c.endsLine) {
                    s.push_back(0x80);
                    s.push_back(RUN_ENDS_LINE);
                    put16(s, 0x0A0A);
                }
                s.push_back(0x81);
                s.push_back(0x00);
                put16(s, 0x0B0B);
                s.push_back(STREAM_END_IMAGE);
                s.shrink_to_fit();  // a read past the stream leaves the allocation

                for (auto& px : back.memory) px = static_cast<uint16_t>(rng());
                std::vector<uint16_t> want = back.memory;
                auto put = [&](int32_t x, int32_t y, uint16_t p) {
                    uint16_t& d = want[static_cast<size_t>(y + back.rowsAbove) * back.pitch + x];
                    d = expected(fx, d, p);
                };
                const int32_t x = 5, y = 2;
                for (int32_t i = 0; i < c.n; ++i) put(x + 3 + i, y, runColour(c.fill ? 0 : i));
                if (!c.endsLine) put(x + 3 + c.n + 1, y, 0x0A0A);
                put(x + 2, y + 1, 0x0B0B);

                drawWith(fx, x, y, 3 + c.n + 2, 2, s);
                ASSERT_EQ(back.memory, want) << fx.name << ", " << (c.fill ? "fill" : "literal") << " of " << c.n
                                             << (c.endsLine ? " ending the line" : "") << ", format "
                                             << std::hex << format;
            }
        }
    }
}

TEST_F(BlitRuns, SixteenBitRunsAtTheEndsOfTheSurfaceMemory) {
    // The display surface has no rows of spill: a run ending on its last
    // pixel, or starting on its first, has no memory beyond it to spoil.
    std::mt19937 rng(78);
    gGfxManager.target = TARGET_DISPLAY;
    for (const RunEffect& fx : kRunEffects) {
        for (const RunCase& c : everyRun()) {
            Bytes s = {0x00};
            putRun(s, c, runColour);
            s.push_back(STREAM_END_IMAGE);
            s.shrink_to_fit();
            for (const bool last : {false, true}) {
                for (auto& px : display.memory) px = static_cast<uint16_t>(rng());
                std::vector<uint16_t> want = display.memory;
                const int32_t x = last ? display.width - c.n : 0, y = last ? display.height - 1 : 0;
                for (int32_t i = 0; i < c.n; ++i) {
                    uint16_t& d = want[static_cast<size_t>(y) * display.pitch + x + i];
                    d = expected(fx, d, runColour(c.fill ? 0 : i));
                }
                drawWith(fx, x, y, c.n, 1, s);
                ASSERT_EQ(display.memory, want) << fx.name << ", " << (c.fill ? "fill" : "literal") << " of "
                                                << c.n << (last ? " on the last pixel" : " on the first pixel");
            }
        }
    }
}

// ---- Memory guards ------------------------------------------------------------

TEST_F(BlitRuns, AnImageThatWouldLeaveTheSurfaceMemoryIsNotDrawn) {
    const Bytes s = solid16(8, 2, 0x5555);
    gGfxManager.target = TARGET_DISPLAY;
    // Over the right edge two rows up: the overflow lands at the start of
    // the next row, inside the surface, as it always has.
    gGfxManager.blit16(36, 6, 8, 2, s.data());
    EXPECT_EQ(display.at(39, 7), 0x5555);
    EXPECT_EQ(display.at(3, 8), 0x5555);
    // On the last rows the same overflow would pass the end of the memory.
    const std::vector<uint16_t> before = display.memory;
    gGfxManager.blit16(36, 8, 8, 2, s.data());
    gGfxManager.blit16(1000000, 0, 8, 2, s.data());
    EXPECT_EQ(display.memory, before);

    // The back buffer has a spill row below its open rows.
    gGfxManager.target = TARGET_BACK_BUFFER;
    gGfxManager.blit16(76, 8, 8, 2, s.data());
    EXPECT_EQ(back.at(3, 10), 0x5555) << "the spill row";
    const Bytes other = solid16(8, 2, 0x6666);
    gGfxManager.blit16(156, 8, 8, 2, other.data());
    EXPECT_EQ(std::count(back.memory.begin(), back.memory.end(), 0x6666), 0) << "beyond the spill row: refused";
}

TEST_F(BlitRuns, ScratchImageBlitsAndMasksStayInsideTheScratchImage) {
    gControlGraphics.allocScratchImage();
    const Bytes s = solid16(100, 3, 0x7777);
    gGfxManager.target = TARGET_SCRATCH;
    gControlGraphics.scratchPitch = 100;
    gGfxManager.blit16(0, 0, 100, 3, s.data());
    EXPECT_EQ(gControlGraphics.scratch[299], 0x7777);
    EXPECT_EQ(gGfxManager.targetBuffer, gControlGraphics.scratch);
    // Rows open to a scratch blit stop at the image's height.
    gGfxManager.blit16(0, 2, 100, 3, s.data());
    EXPECT_EQ(gControlGraphics.scratch[400], 0);
    // A pitch too large for the image: refused, nothing written.
    gControlGraphics.scratch[0] = 0;
    gControlGraphics.scratchPitch = 200000;
    gGfxManager.blit16(0, 0, 100, 3, s.data());
    EXPECT_EQ(gControlGraphics.scratch[0], 0);

    // Every row of a mask must lie in the scratch image: with room for 100
    // pixels, a 20-wide mask of 6 rows does not fit, of 5 rows it does.
    gControlGraphics.scratchWidthLimit = 10;
    gControlGraphics.scratchHeightLimit = 10;
    Bytes wide = {0x00, 0x40};
    put16(wide, 0x7777);
    wide.push_back(STREAM_END_IMAGE);
    for (int i = 0; i < 4; ++i) gControlGraphics.scratch[i] = 31;
    gGfxManager.target = TARGET_BACK_BUFFER;
    gGfxManager.blit16Modulated(0, 0, 20, 6, wide.data(), 0);
    EXPECT_EQ(back.at(0, 0), 0);
    gGfxManager.blit16Modulated(0, 0, 20, 5, wide.data(), 0);
    EXPECT_EQ(back.at(0, 0), 0x7777);
    // Without a scratch image there is no mask.
    gControlGraphics.reset();
    back.at(0, 1) = 0;
    gGfxManager.blit16Modulated(0, 1, 4, 1, wide.data(), 0);
    EXPECT_EQ(back.at(0, 1), 0);
}

TEST_F(BlitRuns, ClippingBlitsCutRunsAtTheRectangleAndTheSurface) {
    Bytes s = {0x00, 0x03};
    for (uint16_t v = 1; v <= 4; ++v) put16(s, v);
    s.push_back(0x80);
    s.push_back(0x62);
    put16(s, 9);
    s.push_back(STREAM_END_IMAGE);
    gGfxManager.altTarget = TARGET_BACK_BUFFER;
    gGfxManager.setScreenClip(2, 0, 6, 10);
    gGfxManager.blit16ClipX(-1, 0, 8, 1, s.data());
    EXPECT_EQ(row(0, 0, 9), (std::vector<uint16_t>{0, 0, 4, 0, 9, 9, 0, 0, 0}));
    // A rectangle larger than the surface is held to it.
    gGfxManager.setScreenClip(-50, -50, 5000, 5000);
    gGfxManager.blit16ClipX(76, 9, 8, 3, s.data());
    EXPECT_EQ(row(9, 76, 80), (std::vector<uint16_t>{1, 2, 3, 4}));
    EXPECT_EQ(back.at(0, 10), 0);
}

}  // namespace
