// The draw entry points against the blitters they stand for, their range
// checks, the palette index rule, the cache slots' sizes, drawing through a
// mask, glyphs, the loading bar and the screen-frame copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/interface_colours.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"
#include "ui/layout_manager.h"
#include "world/map_view.h"

namespace {

using support::CELL_CLEAR;
using support::Gm2Set;
using support::rgb555;

// Slot numbers that DrawTest::SetUp fills, each with one kind of image. HIGH_SET lies above slot
// 800 and LOW_SET is the last slot below it, so the pair shows both sides of the palette index
// rule.
constexpr int32_t COLOUR_SET = 5;
constexpr int32_t PALETTE_SET = 6;
constexpr int32_t PACKED_SET = 7;
constexpr int32_t RAW_SET = 8;
constexpr int32_t HIGH_SET = 850;
constexpr int32_t LOW_SET = 799;
// The sides differ, so a blit that took the width for the height would give another picture.
constexpr int32_t W = 9, H = 5;

// Makes the picture of image 1. The five cells with x == y are clear, so the background has to
// show through there. Palette values run from 1 to 60 and are never 0: x = 8, y = 3 gives 1 + 59 =
// 60, while x = 8, y = 4 gives 1 + 60 % 60 = 1.
std::vector<int32_t> cells(bool colour) {
    std::vector<int32_t> c(W * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            c[static_cast<size_t>(y * W + x)] =
                (x == y) ? CELL_CLEAR : colour ? rgb555(x * 3, y * 6, 31 - x) : 1 + (x * 7 + y) % 60;
    return c;
}

// Builds a set in memory for writeGm2. The cells are 16-bit colours for the Colour16 family and
// palette indexes for the rest, so the family has to be known before the images are made.
Gm2Set setOf(uint32_t kind) {
    Gm2Set set;
    set.kind = kind;
    // Green carries the palette number, so one index gives a different colour in each palette:
    // index 7 is (0, 0, 7) in palette 0 and (0, 12, 7) in palette 4. A draw with the wrong palette
    // index therefore shows.
    for (int p = 0; p < 10; ++p)
        for (int i = 0; i < 256; ++i) set.palettes[p][i] = static_cast<uint16_t>(rgb555((i / 8) % 32, p * 3, i % 32));
    const bool colour = spriteFamily(kind) == SpriteFamily::Colour16;
    // Kind 5 takes plain pixels instead of a stream and gets a single image, so its slot uses up
    // one image number where the others use two.
    if (kind == 5) {
        set.images.push_back(support::gm2PixelImage(W, H, std::vector<uint16_t>(W * H, 0x1234)));
    } else {
        set.images.push_back(support::gm2StreamImage(kind, W, H, cells(colour)));
        // Image 2 is the masks': blue 31 all over.
        set.images.push_back(support::gm2StreamImage(kind, W, H, std::vector<int32_t>(W * H, colour ? rgb555(0, 0, 31) : 31)));
    }
    return set;
}

// The two surfaces of one draw, both filled with the same known value. The back buffer has spare
// rows in memory outside its view, so a write past its edge shows in the comparison too.
struct Canvas {
    support::TestSurface display{60, 40, 60, 0, 0, 0x0842};
    support::TestSurface back{60, 40, 60, 2, 2, 0x0842};
    // Compares the whole memory of both surfaces, so a draw that lands on the wrong target counts
    // as a difference.
    bool operator==(const Canvas& o) const { return display.memory == o.display.memory && back.memory == o.back.memory; }
    bool untouched() const {
        auto same = [](const support::TestSurface& s) {
            return std::all_of(s.memory.begin(), s.memory.end(), [](uint16_t p) { return p == 0x0842; });
        };
        return same(display) && same(back);
    }
};

// Loads the test sets and compares a draw entry point with the blitter it should end in. A test
// sets the target and gDrawState, then hands both calls to expectSame.
class DrawTest : public ::testing::Test {
protected:
    // Gives the sets consecutive image numbers from 1: COLOUR_SET 1 and 2, PALETTE_SET 3 and 4,
    // PACKED_SET 5 and 6, RAW_SET 7, HIGH_SET 8 and 9, LOW_SET 10 and 11.
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        int32_t next = 1;
        const std::pair<int32_t, uint32_t> sets[] = {{COLOUR_SET, 1},  {PALETTE_SET, 2}, {PACKED_SET, 16},
                                                     {RAW_SET, 5},     {HIGH_SET, 2},    {LOW_SET, 10}};
        for (auto [slot, kind] : sets) {
            // Has to be set before the load, which enters the images in the table from this number
            // on.
            gImageTables.setFirstImage[slot] = next;
            const std::vector<uint8_t> file = support::writeGm2(setOf(kind));
            // A failure here is fatal to SetUp, and gtest then skips the test's body, so no test
            // draws from a half-filled table.
            ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(slot, file.data(), file.size(), 1));
            next += gGfxManager.setHead(slot).imageCount;
        }
        // Drawing through a mask writes the mask into this memory first, so it must exist before
        // such a draw.
        gControlGraphics.allocScratchImage();
    }
    // Points the manager at a canvas and opens every clip to its full size. A test that wants a
    // narrower clip must set it after this call, inside the functions it gives to expectSame.
    void use(Canvas& c) {
        gGfxManager.useSurfaces(c.display.view(), c.back.view());
        gGfxManager.setBackBufferClipRows(0, c.back.height);
        gGfxManager.setScreenClipRows(0, c.display.height);
        gGfxManager.setScreenClip(0, 0, c.display.width, c.display.height);
    }
    // Images count from 1 within a set, hence the - 1: image 2 of PALETTE_SET is entry 3 + 2 - 1 =
    // 4.
    const uint8_t* data(int32_t set, int32_t image) {
        return gImageTables.images[gImageTables.setFirstImage[set] + image - 1].data;
    }
    // Draws with `entry` and with `blitter` on fresh canvases under the same
    // state; true when they agree.
    void expectSame(const std::function<void()>& entry, const std::function<void()>& blitter, bool drawsSomething = true) {
        Canvas a, b;
        // An entry point may change the draw state, for example the palette index, so the state is
        // put back before the blitter runs. Only gDrawState is restored: a function that changes
        // target, altTarget or halfScale has to put them back itself.
        const DrawState state = gDrawState;
        use(a);
        entry();
        gDrawState = state;
        use(b);
        blitter();
        EXPECT_TRUE(a == b);
        // Two canvases that were both left alone would also be equal, so this makes sure that the
        // entry point drew, or did not draw, as the test says.
        EXPECT_EQ(a.untouched(), !drawsSomething);
    }
};

// Runs the same draws on each target, since the entry points and the blitters both take the target
// from the manager and not as an argument.
TEST_F(DrawTest, EachKindDrawsWithItsFamilyAtTheImagesSize) {
    GfxManager& g = gGfxManager;
    for (int32_t target : {TARGET_DISPLAY, TARGET_BACK_BUFFER}) {
        SCOPED_TRACE(target);
        g.target = target;
        expectSame([&] { g.drawSprite(COLOUR_SET, 1, 3, 2); }, [&] { g.blit16(3, 2, W, H, data(COLOUR_SET, 1)); });
        // The palette blitters have no palette argument; they read the set and the index from
        // gDrawState, so both must be chosen before the draw.
        gDrawState.paletteSet = PALETTE_SET;
        gDrawState.paletteIndex = 4;
        expectSame([&] { g.drawSprite(PALETTE_SET, 2, 3, 2); }, [&] { g.blitPalette(3, 2, W, H, data(PALETTE_SET, 2)); });
        gDrawState.paletteSet = PACKED_SET;
        expectSame([&] { g.drawSprite(PACKED_SET, 1, 3, 2); }, [&] { g.blitPacked6(3, 2, W, H, data(PACKED_SET, 1)); });
        // Kinds without an entry point draw nothing.
        expectSame([&] { g.drawSprite(RAW_SET, 1, 3, 2); }, [] {}, false);
        // The last argument is a number of rows to leave out: 5 - 2 = 3 rows are drawn, from the
        // start of the same data.
        expectSame([&] { g.drawSpriteCropped(COLOUR_SET, 1, 3, 2, 2); },
                   [&] { g.blit16(3, 2, W, H - 2, data(COLOUR_SET, 1)); });
    }
}

// The first level counts as no translucency at both 0 and 32, and the second level then decides: 0
// draws plain, anything else darkens by it. Between those ends, as with 10 and 5, both levels go
// to the translucent blitter.
TEST_F(DrawTest, LevelsChooseBetweenPlainTranslucentAndDarkened) {
    GfxManager& g = gGfxManager;
    const uint8_t* c = data(COLOUR_SET, 1);
    const uint8_t* p = data(PALETTE_SET, 1);
    gDrawState.paletteSet = PALETTE_SET;
    // One entry point call and the blitter call it must match, run in turn by the loop below under
    // the name in what.
    struct Case {
        const char* what;
        std::function<void()> entry, blitter;
    };
    const Case cases[] = {
        {"translucent 0 is plain", [&] { g.drawSpriteTranslucent(COLOUR_SET, 1, 1, 1, 0); }, [&] { g.blit16(1, 1, W, H, c); }},
        {"translucent 32 is plain", [&] { g.drawSpriteTranslucent(COLOUR_SET, 1, 1, 1, 32); }, [&] { g.blit16(1, 1, W, H, c); }},
        {"translucent 12", [&] { g.drawSpriteTranslucent(COLOUR_SET, 1, 1, 1, 12); },
         [&] { g.blit16Translucent(1, 1, W, H, c, 12, 0); }},
        {"blended 10, 5", [&] { g.drawSpriteBlended(PALETTE_SET, 1, 1, 1, 10, 5); },
         [&] { g.blitPaletteTranslucent(1, 1, W, H, p, 10, 5); }},
        {"blended 0, 7 darkens", [&] { g.drawSpriteBlended(PALETTE_SET, 1, 1, 1, 0, 7); },
         [&] { g.blitPaletteDarkened(1, 1, W, H, p, 7); }},
        {"blended 32, 4 darkens", [&] { g.drawSpriteBlended(COLOUR_SET, 1, 1, 1, 32, 4); },
         [&] { g.blit16Darkened(1, 1, W, H, c, 4); }},
        {"blended 32, 0 is plain", [&] { g.drawSpriteBlended(PALETTE_SET, 1, 1, 1, 32, 0); },
         [&] { g.blitPalette(1, 1, W, H, p); }},
        {"darkened 3", [&] { g.drawSpriteDarkened(PACKED_SET, 1, 1, 1, 3); },
         [&] {
             gDrawState.paletteSet = PALETTE_SET;
             g.blitPacked6Darkened(1, 1, W, H, data(PACKED_SET, 1), 3);
         }},
        {"darkened 0 is plain", [&] { g.drawSpriteDarkened(COLOUR_SET, 1, 1, 1, 0); }, [&] { g.blit16(1, 1, W, H, c); }},
        {"mirrored plain", [&] { g.drawSpriteMirrored(PALETTE_SET, 1, 1, 1, 0, 0); },
         [&] { g.blitPaletteMirrored(1, 1, W, H, p); }},
        {"mirrored 9, 2", [&] { g.drawSpriteMirrored(PALETTE_SET, 1, 1, 1, 9, 2); },
         [&] { g.blitPaletteMirroredTranslucent(1, 1, W, H, p, 9, 2); }},
        {"mirrored 32, 4 darkens", [&] { g.drawSpriteMirrored(PALETTE_SET, 1, 1, 1, 32, 4); },
         [&] { g.blitPaletteMirroredDarkened(1, 1, W, H, p, 4); }},
        {"packed translucent", [&] { g.drawSpriteTranslucent(PACKED_SET, 2, 1, 1, 20); },
         [&] { g.blitPacked6Translucent(1, 1, W, H, data(PACKED_SET, 2), 20, 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        expectSame(k.entry, k.blitter);
    }
    // Mirroring is for palette images only.
    expectSame([&] { g.drawSpriteMirrored(COLOUR_SET, 1, 1, 1, 0, 0); }, [] {}, false);
    expectSame([&] { g.drawSpriteMirrored(PACKED_SET, 1, 1, 1, 0, 0); }, [] {}, false);
}

TEST_F(DrawTest, SetsAndImagesOutsideTheirRangesDrawNothing) {
    GfxManager& g = gGfxManager;
    // Image 3 of COLOUR_SET is one past its end, and its number in the table, 1 + 3 - 1 = 3,
    // belongs to the first image of PALETTE_SET, so only a check against the set's own count stops
    // it. Slot 9 is a slot that SetUp never loaded.
    const std::pair<int32_t, int32_t> outside[] = {{0, 1},  {-1, 1},   {1536, 1}, {1 << 20, 1}, {COLOUR_SET, 0},
                                                   {COLOUR_SET, 3}, {COLOUR_SET, -1}, {COLOUR_SET, 65536}, {9, 1}};
    for (auto [set, image] : outside) {
        SCOPED_TRACE(std::to_string(set) + "/" + std::to_string(image));
        // All the entry points draw on one canvas, so a single pixel from any of them fails the
        // pair that SCOPED_TRACE names.
        expectSame(
            [&] {
                g.drawSprite(set, image, 2, 2);
                g.drawSpriteCropped(set, image, 2, 2, 0);
                g.drawSpriteTranslucent(set, image, 2, 2, 8);
                g.drawSpriteBlended(set, image, 2, 2, 8, 8);
                g.drawSpriteDarkened(set, image, 2, 2, 8);
                g.drawSpriteMirrored(set, image, 2, 2, 0, 0);
                // At x = -2 the image crosses the left edge of the clip, so the range check is
                // tried on the clipping path as well.
                g.drawSpriteClipped(set, image, -2, 2);
                g.drawSpriteThroughMask(set, image, 2, 2, COLOUR_SET, 2, 4);
                // The bad pair now stands for the mask while the sprite is a good one: without its
                // mask the sprite must not appear either.
                g.drawSpriteThroughMask(COLOUR_SET, 1, 2, 2, set, image, 4);
            },
            [] {}, false);
    }
}

// The rule works by writing 0 into gDrawState.paletteIndex, and the value stays there after the
// draw. A caller that goes on to a lower slot has to set its index again.
TEST_F(DrawTest, SetsFrom800OnDrawWithPaletteIndexZero) {
    GfxManager& g = gGfxManager;
    gDrawState.paletteSet = HIGH_SET;
    gDrawState.paletteIndex = 6;
    // No canvas is put in use for this draw or the next; only what they leave in the draw state is
    // looked at.
    g.drawSprite(HIGH_SET, 1, 0, 0);
    EXPECT_EQ(gDrawState.paletteIndex, 0);
    // Set again because the draw before has left 0 here.
    gDrawState.paletteIndex = 6;
    g.drawSpriteTranslucent(LOW_SET, 1, 0, 0, 9);
    EXPECT_EQ(gDrawState.paletteIndex, 6);
    // And the colours are those of palette 0.
    gDrawState.paletteIndex = 6;
    // Image 2 is index 31 all over, which is (3, 0, 31) in palette 0 and (3, 18, 31) in palette 6,
    // so a draw with the wrong palette would differ in every pixel.
    expectSame([&] { g.drawSprite(HIGH_SET, 2, 0, 0); },
               [&] {
                   // expectSame has put the index back to 6 by now, so the blitter needs the 0
                   // given to it.
                   gDrawState.paletteIndex = 0;
                   g.blitPalette(0, 0, W, H, data(HIGH_SET, 2));
               });
}

// A draw that stays inside the clip takes the plain blitter, and one that touches or crosses an
// edge takes the clipping one. The clip runs from column 4 to 50, well inside the 60 columns of
// the canvas, so pixels that escape it land where the comparison sees them.
TEST_F(DrawTest, ClippedDrawsGoThroughTheClippingBlittersWhenTheyCrossTheClip) {
    GfxManager& g = gGfxManager;
    g.target = TARGET_BACK_BUFFER;
    gDrawState.paletteSet = PALETTE_SET;
    const int32_t clipRight = 50;
    // Called within each function because use() opens the clip to the whole canvas just before it.
    auto clip = [&] { g.setScreenClip(4, 0, clipRight, 40); };
    // The clipping blitters draw into altTarget, which the entry point
    // makes the target for the call.
    auto clipped16 = [&](int32_t x) {
        // Set and put back by hand, since expectSame restores only the draw state and the later
        // draws count on the old value.
        g.altTarget = TARGET_BACK_BUFFER;
        g.blit16ClipX(x, 3, W, H, data(COLOUR_SET, 1));
        g.altTarget = TARGET_DISPLAY;
    };
    // The right edge test is x + width >= clipX2.
    expectSame([&] { clip(); g.drawSpriteClipped(COLOUR_SET, 1, clipRight - W, 3); }, [&] { clip(); clipped16(clipRight - W); });
    // x = 1 is left of the clip's first column, 4, so the left edge alone sends this draw to the
    // clipping blitter.
    expectSame([&] { clip(); g.drawSpriteClipped(PALETTE_SET, 1, 1, 3); },
               [&] {
                   clip();
                   g.altTarget = TARGET_BACK_BUFFER;
                   g.blitPaletteClipX(1, 3, W, H, data(PALETTE_SET, 1));
                   g.altTarget = TARGET_DISPLAY;
               });
    // One column further left the test no longer holds: 40 + 9 = 49 is below 50, so the plain
    // blitter is used. At x = 41 the sum is exactly 50 and the clipping one runs although the
    // image would fit.
    expectSame([&] { clip(); g.drawSpriteClipped(COLOUR_SET, 1, clipRight - W - 1, 3); },
               [&] { g.blit16(clipRight - W - 1, 3, W, H, data(COLOUR_SET, 1)); });
    // Packed images that cross are not drawn; altTarget comes back.
    expectSame([&] { clip(); g.drawSpriteClipped(PACKED_SET, 1, 1, 3); }, [] {}, false);
    EXPECT_EQ(g.altTarget, TARGET_DISPLAY);
    // At half scale the plain blitter draws whatever the clip.
    g.halfScale = 1;
    expectSame([&] { clip(); g.drawSpriteClipped(COLOUR_SET, 1, 1, 3); }, [&] { g.blit16(1, 3, W, H, data(COLOUR_SET, 1)); });
}

// Palette images in cache slots are drawn with a fixed width and height of 150 and not with those
// in their headers. Colour images in the cache keep their own size.
TEST_F(DrawTest, CachedPaletteImagesDrawAt150AndCachedColourImagesAtTheirSize) {
    GfxManager& g = gGfxManager;
    CachedSetInfo info;
    Gm2Set wide = setOf(2);
    // 150 x 2 = 300 cells: this image really has the fixed width, while image 2 keeps its 9
    // columns.
    wide.images[0] = support::gm2StreamImage(2, 150, 2, std::vector<int32_t>(300, 7));
    const std::vector<uint8_t> palette = support::writeGm2(wide);
    const std::vector<uint8_t> colour = support::writeGm2(setOf(1));
    // Returns the slot the set was put in, or 0 if the file was refused. The two calls use
    // different action numbers, 0 and 1.
    const int32_t p = g.getCachedAnimationSetFromBytes(&info, palette.data(), palette.size(), 1, 0, 1);
    const int32_t c = g.getCachedAnimationSetFromBytes(&info, colour.data(), colour.size(), 1, 1, 1);
    ASSERT_NE(p, 0);
    ASSERT_NE(c, 0);
    gDrawState.paletteSet = p;
    // Image 2 is 9 wide, drawn as 150: mirrored, it starts at x + 149.
    expectSame([&] { g.drawSpriteMirrored(p, 2, 0, 0, 0, 0); }, [&] { g.blitPaletteMirrored(0, 0, 150, 150, data(p, 2)); });
    expectSame([&] { g.drawSprite(p, 1, 0, 3); }, [&] { g.blitPalette(0, 3, 150, 150, data(p, 1)); });
    expectSame([&] { g.drawSprite(c, 1, 2, 3); }, [&] { g.blit16(2, 3, W, H, data(c, 1)); });
}

TEST_F(DrawTest, DrawingThroughAMaskDrawsTheMaskIntoTheScratchImageFirst) {
    GfxManager& g = gGfxManager;
    g.target = TARGET_BACK_BUFFER;
    expectSame([&] { g.drawSpriteThroughMask(COLOUR_SET, 1, 4, 4, COLOUR_SET, 2, 9); },
               [&] {
                   // The mask is stored at its own width, so row y of it starts at y * 9 in the
                   // scratch image. The pitch must be right before the mask is drawn and stay so
                   // while the sprite is drawn through it.
                   gControlGraphics.scratchPitch = W;
                   g.target = TARGET_SCRATCH;
                   g.blit16(0, 0, W, H, data(COLOUR_SET, 2));
                   // The target has to go back before the sprite is drawn, or the sprite would
                   // land in the scratch image on top of its own mask.
                   g.target = TARGET_BACK_BUFFER;
                   g.blit16Modulated(4, 4, W, H, data(COLOUR_SET, 1), 9);
               });
    EXPECT_EQ(g.target, TARGET_BACK_BUFFER);
    // The first pixel of the mask, blue 31, in the display's 565 form: the scratch image holds
    // converted pixels and not the file's 555 ones.
    EXPECT_EQ(gControlGraphics.scratch[0], convert555To565(rgb555(0, 0, 31)));
    // A palette sprite through a palette mask: the mask with its own
    // palettes, the sprite tinted with the sprite's.
    expectSame([&] { g.drawSpriteThroughMask(PALETTE_SET, 1, 4, 4, HIGH_SET, 2, 3); },
               [&] {
                   gControlGraphics.scratchPitch = W;
                   g.target = TARGET_SCRATCH;
                   gDrawState.paletteSet = HIGH_SET;
                   // The mask comes from slot 850, and the rule for slots from 800 on makes its
                   // palette index 0.
                   gDrawState.paletteIndex = 0;
                   g.blitPalette(0, 0, W, H, data(HIGH_SET, 2));
                   g.target = TARGET_BACK_BUFFER;
                   // The blitters read one shared palette set, so it must change over between the
                   // mask and the sprite.
                   gDrawState.paletteSet = PALETTE_SET;
                   g.blitPaletteTinted(4, 4, W, H, data(PALETTE_SET, 1), 3);
               });
    EXPECT_EQ(gDrawState.paletteSet, PALETTE_SET);
    // Packed sprites cannot be drawn through a mask. The check covers the two canvases only, not
    // what happens to the scratch image.
    expectSame([&] { g.drawSpriteThroughMask(PACKED_SET, 1, 4, 4, COLOUR_SET, 2, 3); }, [] {}, false);
    // At half scale: the sprite translucent at the threshold, no mask.
    g.halfScale = 1;
    // The mask named here, image 9, does not exist in COLOUR_SET, yet the sprite is drawn: at half
    // scale the mask is not looked up, and 11 serves as the translucent level.
    expectSame([&] { g.drawSpriteThroughMask(COLOUR_SET, 1, 4, 4, COLOUR_SET, 9, 11); },
               [&] { g.blit16Translucent(4, 4, W, H, data(COLOUR_SET, 1), 11, 0); });
}

// Mode 1 draws the glyph in the given colour at the given level, mode 2 draws its own pixels, and
// mode 3 draws nothing. The white box goes down first, because it would cover the glyph otherwise.
TEST_F(DrawTest, GlyphsDrawOnTheirBoxByMode) {
    GfxManager& g = gGfxManager;
    g.target = TARGET_DISPLAY;
    // Glyphs start without their box; these first draws ask for it.
    gTextDrawer.noGlyphBackground = 0;
    // Glyphs are named by their number in the whole image table, not by set and image.
    const int32_t glyph = gImageTables.setFirstImage[COLOUR_SET];
    // The offset lifts the glyph: asked for at y = 10, it is drawn at 10 - 2 = 8.
    gImageTables.headers[glyph].verticalOffset = 2;
    const uint16_t colour = 0x001F;
    // The box follows the lifted glyph with a border around it. For x = 5, y = 10 and a height of
    // 8 the corners passed are (4, 6) and (15, 18).
    auto box = [&](int32_t x, int32_t y) {
        // gDraw2D has a target flag of its own and does not follow the manager's target.
        gDraw2D.toBackBuffer = 0;
        gDraw2D.fillRect(x - 1, y - 2 - 2, x + W + 1, y - 2 + 8 + 2, COLOUR_WHITE);
    };
    expectSame([&] { g.drawGlyphImage(5, 10, glyph, 1, 8, colour, 4); },
               [&] {
                   box(5, 10);
                   g.blit16Coverage(5, 8, W, H, data(COLOUR_SET, 1), colour, 4);
               });
    expectSame([&] { g.drawGlyphImage(5, 10, glyph, 2, 8, colour, 4); },
               [&] {
                   box(5, 10);
                   g.blit16(5, 8, W, H, data(COLOUR_SET, 1));
               });
    gTextDrawer.noGlyphBackground = 1;
    expectSame([&] { g.drawGlyphImage(5, 10, glyph, 2, 8, colour, 4); }, [&] { g.blit16(5, 8, W, H, data(COLOUR_SET, 1)); });
    expectSame([&] { g.drawGlyphImage(5, 10, glyph, 3, 8, colour, 4); }, [] {}, false);
    // The box is asked for again, so the draws below show that a refused glyph leaves no empty box
    // behind. Level 32 in mode 1 is such a case.
    gTextDrawer.noGlyphBackground = 0;
    expectSame([&] { g.drawGlyphImage(5, 10, glyph, 1, 8, colour, 32); }, [] {}, false);
    // Numbers that are not 16-bit glyphs of the start-up range.
    const int32_t paletteImage = gImageTables.setFirstImage[PALETTE_SET];
    // Below the table, a palette image, the first number of the cache range and the first number
    // past the table.
    for (int32_t n : {0, -4, paletteImage, FIRST_CACHE_IMAGE, IMAGE_NUMBER_COUNT})
        expectSame([&] { g.drawGlyphImage(5, 10, n, 2, 8, colour, 0); }, [] {}, false);
}

// ---- The loading bar and the frame copy, at the display's real sizes --------

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        // The interface colours are stored in the display's pixel format, so they have to be built
        // after the format is chosen and before COLOUR_PANEL or COLOUR_MAGENTA is compared.
        buildInterfaceColoursFor(PIXEL_FORMAT_565);
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.resetBackBufferClipRows();
        gGfxManager.setScreenClipRows(0, display.height);
    }
    support::TestSurface display{1024, 768, 1024, 0, 0};
    // One spare row lies before the view, so row y of the view starts at (y + 1) * 1656 in memory.
    support::TestSurface back{1656, 1076, 1656, 1, 1};
};

TEST_F(ScreenTest, TheLoadingBarIsNOfTotalOf596Pixels) {
    gLayoutManager.setOrigin(112, 84);
    // 510 * 596 / 1101 is 276.07 and is cut to 276. The end column is filled too, so the bar
    // covers columns 102 to 378 from the layout's origin.
    gGfxManager.drawLoadingProgress(510, 1101);  // 276 pixels
    // Looks two pixels beyond the full bar on each side, so a bar that is too tall, too wide or
    // shifted is caught.
    for (int32_t y = 84 + 546; y <= 84 + 554; ++y)
        for (int32_t x = 112 + 100; x <= 112 + 700; ++x) {
            const bool bar = y >= 84 + 548 && y <= 84 + 552 && x >= 112 + 102 && x <= 112 + 102 + 276;
            ASSERT_EQ(display.at(x, y), bar ? COLOUR_PANEL : 0) << x << "," << y;
        }
    // A full bar is 596 wide: its last column is 102 + 596 = 698 from the origin, and 699 must
    // stay empty.
    gGfxManager.drawLoadingProgress(1101, 1101);
    EXPECT_EQ(display.at(112 + 102 + 596, 84 + 550), COLOUR_PANEL);
    EXPECT_EQ(display.at(112 + 102 + 597, 84 + 550), 0);
    gGfxManager.drawLoadingProgress(5, 0);  // no total: nothing, no division
}

// The bar is drawn on each call but shown only if it has grown and enough time has passed since it
// was last shown. Presents are counted by a recording backend, and the clock moves only when the
// test moves it.
TEST(LoadingBar, IsPresentedWhenItGrewAndAFramesTimeHasPassed) {
    support::resetGame();
    platform::FakeClock clock;
    const platform::ScopedClock scoped(clock.source());
    platform::RecordingDisplayBackend backend;
    gDisplay.installBackend(backend.backend());
    ASSERT_TRUE(gDisplay.start(0, DISPLAY_800X600));
    // Starting the display may present by itself, so the checks count from here and not from zero.
    const int presentsBefore = backend.presents;
    gGfxManager.drawLoadingProgress(10, 100);  // the first: at once
    EXPECT_EQ(backend.presents, presentsBefore + 1);
    clock.ms += 100;
    // 100 ms have passed, but the amount is the same, so time alone does not bring a present.
    gGfxManager.drawLoadingProgress(10, 100);  // no growth
    EXPECT_EQ(backend.presents, presentsBefore + 1);
    gGfxManager.drawLoadingProgress(11, 100);  // grew, and a frame's time passed
    EXPECT_EQ(backend.presents, presentsBefore + 2);
    clock.ms += 15;
    gGfxManager.drawLoadingProgress(12, 100);  // too soon: drawn, not shown yet
    EXPECT_EQ(backend.presents, presentsBefore + 2);
    // 12 * 596 / 100 = 71, so the bar's last pixel is at column 173 of row 550. It is already in
    // the display's memory although the backend has not been given it.
    EXPECT_EQ(gDisplay.displayPixels[550 * 800 + 102 + 12 * 596 / 100], COLOUR_PANEL);
    // Now 16 ms since the last present, where 15 was too soon.
    clock.ms += 1;
    gGfxManager.drawLoadingProgress(13, 100);
    EXPECT_EQ(backend.presents, presentsBefore + 3);
    // 13 * 596 / 100 = 77, so column 179 is lit in what the backend received and column 180 is
    // not.
    EXPECT_EQ(backend.pixel(102 + 13 * 596 / 100, 550), COLOUR_PANEL);
    EXPECT_NE(backend.pixel(103 + 13 * 596 / 100, 550), COLOUR_PANEL);
    gDisplay.shutdown();
    // The recording backend is a local of this test, so the global display must let go of it
    // before the test returns.
    gDisplay.installBackend(platform::nullDisplayBackend());
}

// The copy takes rectangles from the display, placed from the layout's origin, and writes them to
// the back buffer shifted by the map view's screen origin. Magenta pixels are left out.
TEST_F(ScreenTest, TheFrameCopyCopiesTheSelectedLayoutsRectanglesButNotMagenta) {
    gLayoutManager.setOrigin(0, 168);
    gMapView.screenOriginX = 300;
    gMapView.screenOriginY = 200;
    // Neighbouring pixels get different values and none is 0, so a copy that is off by a column or
    // a row does not match.
    for (size_t i = 0; i < display.memory.size(); ++i) display.memory[i] = static_cast<uint16_t>(1 + i % 50000);
    // Lies in the first rectangle, which covers columns 0 to 69 and display rows 0 to 767, so it
    // would be copied if it had another colour.
    display.at(10, 168 + 10) = COLOUR_MAGENTA;
    const std::vector<uint16_t> before = back.memory;
    gGfxManager.copyFrameLayout();  // nothing selected
    EXPECT_EQ(back.memory, before);

    gGfxManager.setFrameLayout(1);  // 1024 x 768
    gGfxManager.copyFrameLayout();
    // Each is x, y, width, height from the layout's origin. With the origin at row 168, a y of
    // -168 is the top row of the display.
    const std::vector<std::array<int32_t, 4>> rects = {
        {0, -168, 70, 768}, {70, 414, 41, 186}, {111, 421, 28, 179}, {139, 439, 24, 142}, {630, -168, 394, 29}};
    int64_t copied = 0;
    for (int32_t y = 0; y < back.height; ++y)
        for (int32_t x = 0; x < back.width; ++x) {
            bool inside = false;
            for (const auto& r : rects)
                inside |= x >= 300 + r[0] && x < 300 + r[0] + r[2] && y >= 200 + 168 + r[1] && y < 200 + 168 + r[1] + r[3];
            const int32_t sx = x - 300, sy = y - 200;
            const bool magenta = sx == 10 && sy == 178;
            const uint16_t want = inside && !magenta ? display.at(sx, sy) : before[static_cast<size_t>(y + 1) * 1656 + x];
            // Stops at the first wrong pixel; going on could print a message for each of more than
            // a million.
            ASSERT_EQ(back.at(x, y), want) << x << "," << y;
            copied += inside;
        }
    // Equal to the sum of the areas only if no two rectangles overlap and none is cut: the copy
    // ends at column 300 + 1024 = 1324 and row 200 + 768 = 968, inside 1656 x 1076.
    EXPECT_EQ(copied, 70 * 768 + 41 * 186 + 28 * 179 + 24 * 142 + 394 * 29);

    // Layouts outside 0-10 select nothing; clearing stops the copy.
    gGfxManager.setFrameLayout(11);
    // The field reads 2 after layout 1 was selected, and the refused 11 leaves that selection as
    // it was.
    EXPECT_EQ(gGfxManager.frameLayout, 2);
    gGfxManager.clearFrameLayout();
    const std::vector<uint16_t> after = back.memory;
    // The display gets a new value, so a copy made after the clearing would change the back
    // buffer.
    display.memory.assign(display.memory.size(), 7);
    gGfxManager.copyFrameLayout();
    EXPECT_EQ(back.memory, after);
}

TEST_F(ScreenTest, FrameRectanglesOutsideEitherSurfaceAreCut) {
    // Layout 2 (1280 x 1024) on a 1024 x 768 display with the origin at 0:
    // its rectangles start 424 rows above the surface and end past its right.
    gLayoutManager.setOrigin(0, 0);
    // Leaves 1656 - 1500 = 156 columns of back buffer, so rectangles further right than that are
    // cut at its edge.
    gMapView.screenOriginX = 1500;
    gMapView.screenOriginY = 0;
    display.memory.assign(display.memory.size(), 0x1111);
    gGfxManager.setFrameLayout(2);
    gGfxManager.copyFrameLayout();
    EXPECT_EQ(back.at(1500, 0), 0x1111);
    // The last pixel of the left bar: column 69 of 70, and row 599, the last one before its end at
    // 600.
    EXPECT_EQ(back.at(1500 + 69, 599), 0x1111);
    EXPECT_EQ(back.at(1500, 600), 0);  // row 600 = 1024 - 424: past the rectangle
    // The lower bar of layout 4 lands below the back buffer: nothing.
    const std::vector<uint16_t> before = back.memory;
    gGfxManager.setFrameLayout(4);
    // Only 1076 - 1000 = 76 rows of the back buffer remain below this origin.
    gMapView.screenOriginY = 1000;
    gGfxManager.copyFrameLayout();
    EXPECT_EQ(back.memory, before);
}

}  // namespace
