// The 16-bit copies of palette images draw exactly what the palette blit
// draws, wherever the image stands and however it is cut, and follow a
// change of the palette or of the image's bytes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gfx/colour_copies.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"

namespace {

using support::TestSurface;

int32_t pickIn(std::mt19937& rng, int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
}

// Clear gaps, runs of one index (fills, colour 0 among them) and runs of
// changing indices, so that every kind of run and line end comes up.
std::vector<uint8_t> randomPaletteImage(std::mt19937& rng, int32_t w, int32_t h) {
    std::vector<int32_t> cells(static_cast<size_t>(w) * h, support::CELL_CLEAR);
    for (int32_t y = pickIn(rng, 0, 2); y < h; ++y) {
        for (int32_t x = 0; x < w;) {
            const int32_t n = std::min(w - x, pickIn(rng, 1, 40));
            const int32_t kind = pickIn(rng, 0, 3);
            const int32_t index = pickIn(rng, 0, 255);
            for (int32_t k = 0; k < n; ++k) {
                int32_t& cell = cells[static_cast<size_t>(y) * w + x + k];
                if (kind == 1) cell = index;
                else if (kind == 2) cell = pickIn(rng, 0, 255);
                else if (kind == 3) cell = support::CELL_ZERO_PIXEL;
            }
            x += n;
        }
    }
    return support::encodeImageStream(StreamEncoding::Palette8, cells, w, h);
}

class ColourCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gColourCopies.reset();
        newPalette();
    }
    void TearDown() override { gColourCopies.reset(); }

    void newPalette() {
        for (auto& c : palette_) c = static_cast<uint16_t>(rng_());
        support::installPalette(palette_);
    }

    // The same blit both ways on copies of one background.
    void expectSameAsPaletteBlit(const std::vector<uint8_t>& stream, int32_t w, int32_t h, int32_t x, int32_t y,
                                 bool toBack, int32_t rowMin, int32_t rowMax) {
        TestSurface reference = toBack ? TestSurface(300, 120, 300, 1, 1) : TestSurface(300, 120, 300, 0, 0);
        for (auto& px : reference.memory) px = static_cast<uint16_t>(rng_());
        TestSurface viaCopy = reference;
        TestSurface other(8, 8, 8, 1, 1);
        auto aim = [&](TestSurface& into) {
            gGfxManager.useSurfaces(toBack ? other.view() : into.view(), toBack ? into.view() : other.view());
            gGfxManager.target = toBack ? TARGET_BACK_BUFFER : TARGET_DISPLAY;
            gGfxManager.halfScale = 0;
            gGfxManager.setBackBufferClipRows(rowMin, rowMax);
            gGfxManager.setScreenClipRows(rowMin, rowMax);
        };
        aim(reference);
        gGfxManager.blitPalette(x, y, w, h, stream.data());
        aim(viaCopy);
        ASSERT_TRUE(gColourCopies.drawPlain(x, y, w, h, stream.data(), stream.data() + stream.size(),
                                            gGfxManager.getPalette(gDrawState.paletteIndex, 0)));
        ASSERT_EQ(viaCopy.memory, reference.memory) << "at " << x << "," << y << " size " << w << "x" << h;
    }

    std::mt19937 rng_{0xC0C0};
    uint16_t palette_[256] = {};
};

TEST_F(ColourCopiesTest, EveryShapeAtEveryPlaceAndCutDrawsWhatThePaletteBlitDraws) {
    for (int trial = 0; trial < 400; ++trial) {
        const int32_t w = pickIn(rng_, 1, 90);
        const int32_t h = pickIn(rng_, 1, 30);
        const std::vector<uint8_t> stream = randomPaletteImage(rng_, w, h);
        ASSERT_EQ(validateImageStream(StreamEncoding::Palette8, stream.data(), stream.size(), w), StreamCheck::Ok);
        const bool toBack = pickIn(rng_, 0, 1) == 0;
        // Off every edge now and then, the back buffer's wrap of a negative x
        // included, and cut by the open rows.
        const int32_t x = pickIn(rng_, toBack ? -w : 0, 300 - w);
        const int32_t y = pickIn(rng_, -h, 120);
        const int32_t rowMin = pickIn(rng_, -1, 20), rowMax = 120 - pickIn(rng_, -1, 20);
        expectSameAsPaletteBlit(stream, w, h, x, y, toBack, rowMin, rowMax);
        // The copy made by the first draw serves the second.
        expectSameAsPaletteBlit(stream, w, h, pickIn(rng_, 0, 300 - w), pickIn(rng_, 0, 120 - h), toBack, 0, 120);
        if (trial % 7 == 0) newPalette();
    }
}

TEST_F(ColourCopiesTest, ACopyFollowsItsPaletteAndItsImagesBytes) {
    std::vector<uint8_t> stream = randomPaletteImage(rng_, 40, 12);
    expectSameAsPaletteBlit(stream, 40, 12, 10, 10, true, 0, 120);
    const int64_t made = gColourCopies.conversions;
    expectSameAsPaletteBlit(stream, 40, 12, 60, 30, true, 0, 120);
    EXPECT_EQ(gColourCopies.conversions, made);
    // New colours in the same palette memory.
    newPalette();
    expectSameAsPaletteBlit(stream, 40, 12, 10, 10, true, 0, 120);
    EXPECT_EQ(gColourCopies.conversions, made + 1);
    // Other pixels at the same address: every index byte of a literal run.
    for (size_t i = 1; i < stream.size(); ++i) {
        const uint8_t c = stream[i];
        if (c == STREAM_END_IMAGE) break;
        if (c == STREAM_END_LINE || isSkipByte(c)) continue;
        const int32_t payload = runPayloadBytes(StreamEncoding::Palette8, c);
        if ((c & RUN_FILL) == 0)
            for (int32_t k = 1; k <= payload; ++k) stream[i + k] = static_cast<uint8_t>(stream[i + k] + 1);
        i += payload;
    }
    expectSameAsPaletteBlit(stream, 40, 12, 10, 10, false, 0, 120);
    EXPECT_EQ(gColourCopies.conversions, made + 2);
}

TEST_F(ColourCopiesTest, AStreamWithoutItsEndOrAHalfScaleDrawIsLeftToThePaletteBlit) {
    const std::vector<uint8_t> stream = randomPaletteImage(rng_, 20, 5);
    const uint16_t* pal = gGfxManager.getPalette(0, 0);
    EXPECT_FALSE(gColourCopies.drawPlain(0, 0, 20, 5, stream.data(), stream.data() + stream.size() - 1, pal));
    gGfxManager.halfScale = 1;
    EXPECT_FALSE(gColourCopies.drawPlain(0, 0, 20, 5, stream.data(), stream.data() + stream.size(), pal));
    gGfxManager.halfScale = 0;
}

}  // namespace
