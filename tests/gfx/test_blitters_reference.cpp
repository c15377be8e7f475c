// Every blitter against a plain model of what it must draw: random valid
// streams of its encoding, drawn at random places into small targets (with
// the back buffer's spill rows), with random row ranges, clip rectangles,
// levels and masks, in both pixel formats. The model decodes the stream into
// a grid of cells and places each cell by the drawing rules; it shares no
// code with the blitters but the stream decoder of tests/support.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/display.h"
#include "gfx/control_graphics.h"
#include "gfx/gfx_manager.h"
#include "gfx/pixel_format.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"

namespace {

using support::CELL_CLEAR;
using support::CELL_ZERO_PIXEL;
using support::TestSurface;

// Picks the pixel rule in modelBlit's switch. It also steers placement: ClipX has its own target
// and clip rectangle, and Plain, Translucent and Darkened alone obey halfScale.
enum class Effect { Plain, Translucent, Darkened, Masked, MaskedFade, Coverage, ClipX };
// Colour16 and Palette place cells alike at full size and differ in which columns survive at half
// scale. Mirrored puts image column i at x + w - 1 - i.
enum class Layout { Colour16, Palette, Mirrored };

// The name is both the key callBlitter dispatches on and the first part of the gtest case name, so
// it must match a branch there and hold only characters gtest accepts.
struct Blitter {
    const char* name;
    StreamEncoding encoding;
    Layout layout;
    Effect effect;
    bool threeTargets;  // honours target 2 (the scratch image)
};

// A row's index goes into its random seed, so inserting or moving rows changes the trials of the
// blitters behind them. Param keeps pointers into this array.
const Blitter kBlitters[] = {
    {"blit16", StreamEncoding::Colour16, Layout::Colour16, Effect::Plain, true},
    {"blit16Translucent", StreamEncoding::Colour16, Layout::Colour16, Effect::Translucent, false},
    {"blit16Darkened", StreamEncoding::Colour16, Layout::Colour16, Effect::Darkened, false},
    {"blit16Modulated", StreamEncoding::Colour16, Layout::Colour16, Effect::Masked, false},
    {"blit16ModulatedLevel", StreamEncoding::Colour16, Layout::Colour16, Effect::MaskedFade, false},
    {"blit16Coverage", StreamEncoding::Colour16, Layout::Colour16, Effect::Coverage, false},
    {"blit16ClipX", StreamEncoding::Colour16, Layout::Colour16, Effect::ClipX, false},
    {"blitPalette", StreamEncoding::Palette8, Layout::Palette, Effect::Plain, true},
    {"blitPaletteTranslucent", StreamEncoding::Palette8, Layout::Palette, Effect::Translucent, false},
    {"blitPaletteDarkened", StreamEncoding::Palette8, Layout::Palette, Effect::Darkened, false},
    {"blitPaletteTinted", StreamEncoding::Palette8, Layout::Palette, Effect::Masked, false},
    {"blitPaletteTintedLevel", StreamEncoding::Palette8, Layout::Palette, Effect::MaskedFade, false},
    {"blitPaletteClipX", StreamEncoding::Palette8, Layout::Palette, Effect::ClipX, false},
    {"blitPaletteMirrored", StreamEncoding::Palette8, Layout::Mirrored, Effect::Plain, false},
    {"blitPaletteMirroredTranslucent", StreamEncoding::Palette8, Layout::Mirrored, Effect::Translucent, false},
    {"blitPaletteMirroredDarkened", StreamEncoding::Palette8, Layout::Mirrored, Effect::Darkened, false},
    {"blitPacked6", StreamEncoding::Packed6, Layout::Palette, Effect::Plain, false},
    {"blitPacked6Translucent", StreamEncoding::Packed6, Layout::Palette, Effect::Translucent, false},
    {"blitPacked6Darkened", StreamEncoding::Packed6, Layout::Palette, Effect::Darkened, false},
};

// One argument set serves every blitter, and each call takes the fields it needs. The data pointer
// does not own the stream, which must outlive both the blit and the model's run.
struct Args {
    int32_t x, y, w, h;
    const uint8_t* data;
    int32_t a, b, level, threshold, fade;
    uint16_t colour;
};

// Returns void because FAIL() needs it; a name without a branch fails the test instead of drawing
// nothing unnoticed.
void callBlitter(const Blitter& bl, const Args& v) {
    GfxManager& g = gGfxManager;
    const std::string n = bl.name;
    if (n == "blit16") g.blit16(v.x, v.y, v.w, v.h, v.data);
    else if (n == "blit16Translucent") g.blit16Translucent(v.x, v.y, v.w, v.h, v.data, v.a, v.b);
    else if (n == "blit16Darkened") g.blit16Darkened(v.x, v.y, v.w, v.h, v.data, v.level);
    else if (n == "blit16Modulated") g.blit16Modulated(v.x, v.y, v.w, v.h, v.data, v.threshold);
    else if (n == "blit16ModulatedLevel") g.blit16ModulatedLevel(v.x, v.y, v.w, v.h, v.data, v.threshold, v.fade);
    else if (n == "blit16Coverage") g.blit16Coverage(v.x, v.y, v.w, v.h, v.data, v.colour, v.level);
    else if (n == "blit16ClipX") g.blit16ClipX(v.x, v.y, v.w, v.h, v.data);
    else if (n == "blitPalette") g.blitPalette(v.x, v.y, v.w, v.h, v.data);
    else if (n == "blitPaletteTranslucent") g.blitPaletteTranslucent(v.x, v.y, v.w, v.h, v.data, v.a, v.b);
    else if (n == "blitPaletteDarkened") g.blitPaletteDarkened(v.x, v.y, v.w, v.h, v.data, v.level);
    else if (n == "blitPaletteTinted") g.blitPaletteTinted(v.x, v.y, v.w, v.h, v.data, v.threshold);
    else if (n == "blitPaletteTintedLevel") g.blitPaletteTintedLevel(v.x, v.y, v.w, v.h, v.data, v.threshold, v.fade);
    else if (n == "blitPaletteClipX") g.blitPaletteClipX(v.x, v.y, v.w, v.h, v.data);
    else if (n == "blitPaletteMirrored") g.blitPaletteMirrored(v.x, v.y, v.w, v.h, v.data);
    else if (n == "blitPaletteMirroredTranslucent") g.blitPaletteMirroredTranslucent(v.x, v.y, v.w, v.h, v.data, v.a, v.b);
    else if (n == "blitPaletteMirroredDarkened") g.blitPaletteMirroredDarkened(v.x, v.y, v.w, v.h, v.data, v.level);
    else if (n == "blitPacked6") g.blitPacked6(v.x, v.y, v.w, v.h, v.data);
    else if (n == "blitPacked6Translucent") g.blitPacked6Translucent(v.x, v.y, v.w, v.h, v.data, v.a, v.b);
    else if (n == "blitPacked6Darkened") g.blitPacked6Darkened(v.x, v.y, v.w, v.h, v.data, v.level);
    else FAIL() << "unknown blitter " << n;
}

// ---- Random valid streams ---------------------------------------------------

// Lines of random skips and runs within the width, ended by 0xFF or by a
// run's bit 5, sometimes ended early by 0xFE; every payload random.
std::vector<uint8_t> randomStream(std::mt19937& rng, StreamEncoding e, int32_t w, int32_t h) {
    // Yields 0 to n - 1, so n must be at least 1; a zero would divide by zero.
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    std::vector<uint8_t> s;
    // The leading byte counts blank lines at the top. One time in four it ranges up to h + 1, so
    // that images blanked out completely turn up too.
    s.push_back(static_cast<uint8_t>(pick(4) == 0 ? pick(h + 2) : pick(2)));
    // Gives 1 to h + 2 lines, or one time in eight just 0 or 1, so streams both shorter and longer
    // than the image occur.
    const int32_t lines = pick(8) == 0 ? pick(2) : 1 + pick(h + 2);
    for (int32_t line = 0; line < lines; ++line) {
        int32_t col = 0;
        bool ended = false;
        while (!ended) {
            const int32_t room = w - col;
            // Out of ten: 0 ends the line, 1 to 3 skip, 4 to 6 are runs of separate pixels, 7 to 9
            // are fills.
            const int32_t kind = pick(10);
            // Testing the room first keeps the lengths picked below at 1 or more, and closes a
            // line that has been filled exactly to the width.
            if (room <= 0 || kind == 0) {
                s.push_back(STREAM_END_LINE);
                break;
            }
            if (kind <= 3) {
                // At most 126, because the byte holds n - 1 under the top bit: 126 gives 0xFD, the
                // last value before the end markers 0xFE and 0xFF.
                const int32_t n = 1 + pick(std::min(room, 126));
                s.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
                col += n;
                continue;
            }
            const bool fill = kind >= 7;
            const bool endsLine = pick(6) == 0;
            // A fill in the palette encodings stops at 16, so n - 1 fits in four bits and bit 4
            // stays clear; other runs use five bits for up to 32.
            const int32_t maxRun = fill && e != StreamEncoding::Colour16 ? 16 : 32;
            const int32_t n = 1 + pick(std::min(room, maxRun));
            uint8_t c = static_cast<uint8_t>((fill ? RUN_FILL : 0) | (endsLine ? RUN_ENDS_LINE : 0) | (n - 1));
            if (fill && e != StreamEncoding::Colour16 && pick(3) == 0) c |= PALETTE_FILL_ZERO;
            s.push_back(c);
            // The payload size depends on the flags as well as the length, so the control byte
            // must be complete before this call.
            const int32_t payload = runPayloadBytes(e, c);
            for (int32_t i = 0; i < payload; ++i) {
                // Now and then the key colour, which the blitters draw like any other.
                if (e == StreamEncoding::Colour16 && i % 2 == 0 && pick(8) == 0) {
                    // Low byte first. Starting only at even i keeps the colour aligned to a pixel,
                    // and the extra ++i accounts for its second byte.
                    s.push_back(static_cast<uint8_t>(KEY_COLOUR));
                    s.push_back(static_cast<uint8_t>(KEY_COLOUR >> 8));
                    ++i;
                    continue;
                }
                s.push_back(static_cast<uint8_t>(rng()));
            }
            col += n;
            // A run carrying the end flag closes the line itself, with no 0xFF after it, even if
            // it stops short of the width.
            ended = endsLine;
        }
    }
    s.push_back(STREAM_END_IMAGE);
    return s;
}

// ---- The model ----------------------------------------------------------------

uint16_t scaled(uint16_t c, int32_t L, uint32_t format) {
    uint32_t r, g, b;
    // Each channel is scaled by L/32 and rounded down on its own. In 565, 0xFFFF at L = 16 gives
    // 15, 31, 15, which is 0x7BEF. The arithmetic is unsigned, so L must lie in 0 to 32; the
    // callers clamp to ensure it.
    if (format == PIXEL_FORMAT_565) {
        r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        return static_cast<uint16_t>(((r * L / 32) << 11) | ((g * L / 32) << 5) | (b * L / 32));
    }
    // In 555 the top bit is dropped, so even L = 32 returns a colour with bit 15 clear.
    r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
    return static_cast<uint16_t>(((r * L / 32) << 10) | ((g * L / 32) << 5) | (b * L / 32));
}

// The trials pass levels from -3 to 35 on purpose; those outside the range must act like the
// nearest end.
int32_t clampLevel(int32_t v) { return std::clamp(v, 0, 32); }

// A destination as the drawing rules describe it.
struct ModelTarget {
    uint16_t* origin = nullptr;
    int64_t pitch = 0;
    int32_t width = 0;
    int32_t rowMin = 0, rowMax = 0;
    // Half-open range of pixel offsets from origin that belong to the memory. It is negative at
    // the low end when there are rows above the first visible one.
    int64_t lowest = 0, highest = 0;
    // When set, a negative x continues at the end of the row above.
    bool wrap = false;
};

// The open rows are clamped to the visible height, while the memory bounds include the spill rows.
// A back buffer 24 wide and 12 high with one spill row each side gets lowest -24 and highest 13 *
// 24 = 312.
ModelTarget modelOf(TestSurface& s, int32_t rowMin, int32_t rowMax, bool wrap) {
    ModelTarget t;
    t.origin = s.origin();
    t.pitch = s.pitch;
    t.width = s.width;
    t.rowMin = std::clamp(rowMin, 0, s.height);
    t.rowMax = std::clamp(rowMax, 0, s.height);
    t.lowest = -static_cast<int64_t>(s.rowsAbove) * s.pitch;
    t.highest = static_cast<int64_t>(s.height + s.rowsBelow) * s.pitch;
    t.wrap = wrap;
    return t;
}

// Everything a blit's result depends on besides its arguments. The test copies it whole, so that
// engine and model start from equal contents in separate memory.
struct World {
    TestSurface display;
    TestSurface back;
    std::vector<uint16_t> scratch;  // the scratch image's memory
    int32_t scratchPitch = 0;
    uint16_t palette[256];
    uint32_t format = PIXEL_FORMAT_565;
    // For target, 0 is the display, 2 the scratch image for blitters that honour it, and anything
    // else the back buffer. ClipX reads altTarget instead, where 0 is the display and other values
    // the back buffer.
    int32_t target = 1, altTarget = 0, halfScale = 0;
    int32_t backRowMin = 0, backRowMax = 0, screenRowMin = 0, screenRowMax = 0;
    int32_t clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
};

// Draws like the blitter should, into the model's copies of the memory.
void modelBlit(World& m, const Blitter& bl, const Args& v, size_t streamBytes) {
    const StreamEncoding e = bl.encoding;
    // One value per image pixel, row by row: a clear marker, a zero-pixel marker, or else a colour
    // or palette index, depending on the encoding.
    const std::vector<int32_t> cells = support::decodeImageStream(e, v.data, streamBytes, v.w, v.h);
    ASSERT_FALSE(cells.empty()) << "the random stream must be valid";
    const int32_t blank = v.data[0];
    // The masked, coverage and ClipX effects draw at full size even while halfScale is set.
    const bool half = m.halfScale != 0 && (bl.effect == Effect::Plain || bl.effect == Effect::Translucent ||
                                           bl.effect == Effect::Darkened);

    ModelTarget t;
    // The order of these cases is a rule in itself: ClipX looks only at altTarget, and half scale
    // goes to the back buffer whatever target says. Only the full-size back buffer wraps.
    if (bl.effect == Effect::ClipX) {
        TestSurface& s = m.altTarget == 0 ? m.display : m.back;
        t = modelOf(s, m.clipY1, m.clipY2, false);
    } else if (half) {
        t = modelOf(m.back, m.backRowMin, m.backRowMax, false);
    } else if (bl.threeTargets && m.target == 2) {
        // Without a pitch the scratch image cannot be addressed, so nothing is drawn.
        if (m.scratchPitch <= 0) return;
        t.origin = m.scratch.data();
        t.pitch = m.scratchPitch;
        t.width = m.scratchPitch;
        t.rowMin = 0;
        // The open rows are as many as the image has, counted from the scratch image's top. An
        // image of 10 rows placed at y = 3 therefore loses its last 3.
        t.rowMax = v.h;
        t.lowest = 0;
        t.highest = static_cast<int64_t>(m.scratch.size());
    } else if (m.target == 0) {
        t = modelOf(m.display, m.screenRowMin, m.screenRowMax, false);
    } else {
        t = modelOf(m.back, m.backRowMin, m.backRowMax, true);
    }

    int64_t x = v.x, y = v.y;
    // In a buffer 48 wide, (-2, 5) becomes (46, 4), which is the same address since pitch equals
    // width there. What changes is the row clipping, which now works with y = 4.
    if (t.wrap && x < 0) {
        x += t.width;
        y -= 1;
    }
    // An x still negative after the wrap cancels the whole blit; only ClipX cuts columns on the
    // left.
    if (bl.effect != Effect::ClipX && x < 0) return;
    // Image rows [first, last) are drawn: inside the open rows and below
    // the blank lines.
    const int64_t last = std::min<int64_t>(v.h, t.rowMax - y);
    // With h = 10, 2 blank lines, open rows 3 to 8 and y = 4, first is max(2, -1) = 2 and last is
    // min(10, 4) = 4, so image rows 2 and 3 land on target rows 6 and 7.
    const int64_t first = std::max<int64_t>(blank, t.rowMin - y);
    if (first >= last) return;
    const int64_t lines = last - first;

    // The image rectangle must lie in the target's memory.
    if (bl.effect != Effect::ClipX) {
        // All or nothing: the full rectangle of the remaining rows counts, clear cells included,
        // and one pixel outside the memory drops the blit.
        int64_t lo, hi;
        if (half) {
            // Row clipping was done in full-size rows; halving comes after it. With y + first = 3
            // and 5 lines, target rows 1 to 3 are used. The extra column in hi covers odd x and
            // widths.
            const int64_t row = (y + first) / 2;
            lo = row * t.pitch + x / 2;
            hi = (row + (lines + 1) / 2 - 1) * t.pitch + x / 2 + v.w / 2 + 1;
        } else {
            // Only the memory's ends are checked, not the right edge: an image reaching past the
            // width runs on into the following row, or into the spill row below the last one.
            lo = (y + first) * t.pitch + x;
            hi = (y + last - 1) * t.pitch + x + v.w;
        }
        if (lo < t.lowest || hi > t.highest) return;
    }
    // The mask lies in the scratch image packed at the image's own width, not at scratchPitch, so
    // last * w pixels must fit or nothing is drawn.
    if ((bl.effect == Effect::Masked || bl.effect == Effect::MaskedFade) &&
        last * v.w > static_cast<int64_t>(m.scratch.size()))
        return;

    const int32_t cx1 = std::max(m.clipX1, 0), cx2 = std::min(m.clipX2, t.width);
    // Rows must go from top to bottom. An image wider than the pitch overlaps itself, and its
    // later rows overwrite or blend over earlier ones.
    for (int64_t r = first; r < last; ++r) {
        // Every second row is kept counting from the first drawn row, not from row 0: with first =
        // 3, rows 3, 5 and 7.
        if (half && (r - first) % 2 != 0) continue;
        for (int32_t i = 0; i < v.w; ++i) {
            const int32_t cell = cells[static_cast<size_t>(r) * v.w + i];
            if (cell == CELL_CLEAR) continue;
            uint16_t p;
            // The zero pixel is a literal 0 and bypasses the palette, whose entries are random
            // here.
            if (e == StreamEncoding::Colour16) p = static_cast<uint16_t>(cell);
            else p = cell == CELL_ZERO_PIXEL ? 0 : m.palette[cell];

            int64_t offset;
            if (half) {
                const int64_t row = (y + first) / 2 + (r - first) / 2;
                int64_t col;
                // Colour16 keeps even image columns, the palette layouts those that land on an
                // even full-size x. At x = 3, Colour16 draws columns 0 and 2 into 1 and 2, while
                // Palette draws column 1 into 2.
                if (bl.layout == Layout::Colour16) {
                    if (i % 2 != 0) continue;
                    col = x / 2 + i / 2;
                } else {
                    const int64_t X = bl.layout == Layout::Mirrored ? x + v.w - 1 - i : x + i;
                    if (X % 2 != 0) continue;
                    col = X / 2;
                }
                offset = row * t.pitch + col;
            } else if (bl.effect == Effect::ClipX) {
                // Columns are cut one by one here; the rows were already limited by clipY1 and
                // clipY2 through the target's open rows.
                if (x + i < cx1 || x + i >= cx2) continue;
                offset = (y + r) * t.pitch + x + i;
            } else {
                offset = (y + r) * t.pitch + (bl.layout == Layout::Mirrored ? x + v.w - 1 - i : x + i);
            }
            uint16_t& d = t.origin[offset];

            switch (bl.effect) {
            case Effect::Plain:
            case Effect::ClipX: d = p; break;
            case Effect::Translucent: {
                // The destination keeps a/32 and the source gets what remains, reduced by b. With
                // a = 16 and b = 8 the source weight is 16 * 24 / 32 = 12. The weights never add
                // up to more than 32, so no channel overflows into its neighbour.
                const int32_t a = clampLevel(v.a), b = clampLevel(v.b);
                d = static_cast<uint16_t>(scaled(d, a, m.format) + scaled(p, (32 - a) * (32 - b) / 32, m.format));
                break;
            }
            // The old destination plays no part; level 8 leaves 24/32 of the source and level 32
            // leaves black.
            case Effect::Darkened: d = scaled(p, 32 - clampLevel(v.level), m.format); break;
            case Effect::Masked:
            case Effect::MaskedFade: {
                // The low five bits of the scratch pixel are the opacity. The threshold is raised
                // to 0 but not capped, and from 31 upwards nothing passes.
                const int32_t mask = m.scratch[static_cast<size_t>(r) * v.w + i] & 31;
                const int32_t threshold = std::max(v.threshold, 0);
                if (mask <= threshold) break;
                const int32_t k = mask - threshold;
                // Reached only with mask 31 and threshold 0. The source is copied whole, without
                // the 1/32 of destination the blend would mix in, and the fade is not applied.
                if (k == 31) {
                    d = p;
                    break;
                }
                // The fade weakens the source only. With k = 16 and fade 8 the source weighs 12,
                // yet the destination still drops to 16, so the result darkens.
                const int32_t f = bl.effect == Effect::MaskedFade ? clampLevel(v.fade) : 0;
                d = static_cast<uint16_t>(scaled(p, k * (32 - f) / 32, m.format) + scaled(d, 32 - k, m.format));
                break;
            }
            case Effect::Coverage: {
                // The image's green channel serves as coverage, not as colour. In 565 its lowest
                // bit is dropped, giving 0 to 31 in both formats.
                const int32_t g = m.format == PIXEL_FORMAT_565 ? (p >> 6) & 31 : (p >> 5) & 31;
                const int32_t k = (32 - clampLevel(v.level)) * g / 32;
                // Level 8 and green 20 give k = 24 * 20 / 32 = 15, so the colour weighs 15 and the
                // destination 17. Only level 0 with full green reaches 31 and replaces the pixel.
                d = k == 31 ? v.colour
                            : static_cast<uint16_t>(scaled(v.colour, k, m.format) + scaled(d, 32 - k, m.format));
                break;
            }
            }
        }
    }
}

// ---- The test -------------------------------------------------------------------

struct Param {
    const Blitter* blitter;
    uint32_t format;
};

// Each parameter is one blitter in one pixel format. The format must be set before a trial runs,
// since the model is told the same format separately.
class BlitterReference : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(GetParam().format);
        gControlGraphics.allocScratchImage();
        // A small scratch image, so that masks and scratch-image blits that
        // do not fit it turn up.
        gControlGraphics.scratchWidthLimit = 20;
        gControlGraphics.scratchHeightLimit = 20;
    }
};

// Each trial builds a random world, lets the engine draw into one copy and the model into another,
// then compares all memory. The asserts stop at the first differing trial, so one failure reports
// one case.
TEST_P(BlitterReference, DrawsWhatTheModelDraws) {
    const Blitter& bl = *GetParam().blitter;
    const uint32_t format = GetParam().format;
    // A fixed seed per blitter and format makes every run repeat the same trials, so the trial
    // number in a message is enough to find a case again.
    std::mt19937 rng(0xB117 + static_cast<uint32_t>(&bl - kBlitters) * 31 + format);
    // Both ends are included here, unlike the pick in randomStream.
    auto pick = [&](int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1)); };

    int drawn = 0;
    for (int trial = 0; trial < 600; ++trial) {
        World m;
        m.format = format;
        // Tiny targets; the back buffer keeps its spill row above and below.
        const int32_t dw = pick(20, 40), dh = pick(10, 24), bw = pick(24, 48), bh = pick(12, 28);
        // Half the time the display's pitch exceeds its width by 3, so a mix-up of the two shows
        // up.
        m.display = TestSurface(dw, dh, dw + pick(0, 1) * 3, 0, 0);
        m.back = TestSurface(bw, bh, bw, 1, 1);
        for (auto& px : m.display.memory) px = static_cast<uint16_t>(rng());
        for (auto& px : m.back.memory) px = static_cast<uint16_t>(rng());
        // Must have exactly the engine's capacity: the whole vector is copied into the engine's
        // scratch memory below and compared with it afterwards.
        m.scratch.resize(static_cast<size_t>(gControlGraphics.scratchCapacity()));
        for (auto& px : m.scratch) px = static_cast<uint16_t>(rng());
        m.scratchPitch = pick(0, 6) == 0 ? 0 : pick(4, 40);
        for (auto& c : m.palette) c = static_cast<uint16_t>(rng());

        m.target = pick(0, 2);
        m.altTarget = pick(0, 1);
        m.halfScale = pick(0, 3) == 0;
        m.backRowMin = pick(-2, 4);
        // The limits may lie up to 2 rows outside the surface, which tests their clamping as well.
        m.backRowMax = m.back.height - pick(-2, 4);
        m.screenRowMin = pick(-2, 4);
        m.screenRowMax = m.display.height - pick(-2, 4);
        m.clipX1 = pick(-4, 10);
        m.clipX2 = pick(m.clipX1, m.display.width + 6);
        m.clipY1 = pick(-4, 8);
        m.clipY2 = pick(m.clipY1, m.display.height + 6);

        const int32_t w = pick(1, 40);
        const int32_t h = pick(1, 14);
        const std::vector<uint8_t> stream = randomStream(rng, bl.encoding, w, h);
        // Checked before the engine sees the stream, so that a mistake in the generator is not
        // taken for one in a blitter.
        ASSERT_EQ(validateImageStream(bl.encoding, stream.data(), stream.size(), w), StreamCheck::Ok);
        Args v{};
        // Mostly about the target's area, now and then anywhere.
        const bool toDisplay = bl.effect == Effect::ClipX ? m.altTarget == 0 : m.target == 0;
        int32_t tw = toDisplay ? dw : bw, th = toDisplay ? dh : bh;
        if (bl.threeTargets && m.target == 2) tw = m.scratchPitch, th = h;
        // Half-scale positions are in full-size units, so the area to aim at is twice the back
        // buffer. This comes after the scratch case because half scale takes precedence over it.
        if (m.halfScale && bl.effect != Effect::ClipX) tw = 2 * bw, th = 2 * bh;
        if (pick(0, 3) != 0) {
            // Reaches from 2 pixels before the near edge to 2 beyond a flush fit at the far edge,
            // so slight overhangs are common.
            v.x = pick(-2, std::max(tw - w, 0) + 2);
            v.y = pick(-2, std::max(th - h, 0) + 2);
        } else {
            v.x = pick(-w - 6, tw + 4);
            v.y = pick(-h - 3, th + 2);
        }
        v.w = w;
        v.h = h;
        v.data = stream.data();
        v.a = pick(-3, 35);
        v.b = pick(-3, 35);
        v.level = pick(-3, 35);
        v.threshold = pick(-3, 33);
        v.fade = pick(-3, 35);
        v.colour = static_cast<uint16_t>(rng());

        // The engine's copy of the same world.
        World e = m;
        // The engine draws straight into e's surfaces, so e must live until the comparison. The
        // scratch image is the engine's own memory and has to be copied in and, after the blit,
        // out again.
        gGfxManager.useSurfaces(e.display.view(), e.back.view());
        std::copy(e.scratch.begin(), e.scratch.end(), gControlGraphics.scratch);
        gControlGraphics.scratchPitch = e.scratchPitch;
        support::installPalette(e.palette);
        gGfxManager.target = e.target;
        gGfxManager.altTarget = e.altTarget;
        gGfxManager.halfScale = e.halfScale;
        gGfxManager.setBackBufferClipRows(e.backRowMin, e.backRowMax);
        gGfxManager.setScreenClipRows(e.screenRowMin, e.screenRowMax);
        gGfxManager.setScreenClip(e.clipX1, e.clipY1, e.clipX2, e.clipY2);

        callBlitter(bl, v);
        const World before = m;
        modelBlit(m, bl, v, stream.size());
        // Counts by the model's result, not the engine's. A blit that leaves equal values behind
        // does not count.
        if (m.display.memory != before.display.memory || m.back.memory != before.back.memory ||
            m.scratch != before.scratch)
            ++drawn;

        std::vector<uint16_t> scratchAfter(gControlGraphics.scratch,
                                           gControlGraphics.scratch + gControlGraphics.scratchCapacity());
        const std::string where = std::string(bl.name) + " trial " + std::to_string(trial) + " at (" +
                                  std::to_string(v.x) + "," + std::to_string(v.y) + ") " + std::to_string(w) + "x" +
                                  std::to_string(h) + " target " + std::to_string(m.target) + " half " +
                                  std::to_string(m.halfScale);
        // The whole memory is compared, not just the image's rectangle, so stray writes elsewhere
        // fail as well.
        ASSERT_EQ(e.display.memory, m.display.memory) << "display surface, " << where;
        ASSERT_EQ(e.back.memory, m.back.memory) << "back buffer, " << where;
        ASSERT_EQ(scratchAfter, m.scratch) << "scratch image, " << where;

        // The buffer the blit chose, whether or not anything landed in it.
        uint16_t* chosen;
        // Follows the same precedence as modelBlit's target choice. A scratch blit without a pitch
        // must leave a null buffer.
        if (bl.effect == Effect::ClipX) chosen = m.altTarget == 0 ? e.display.origin() : e.back.origin();
        else if (m.halfScale && (bl.effect == Effect::Plain || bl.effect == Effect::Translucent ||
                                 bl.effect == Effect::Darkened)) chosen = e.back.origin();
        else if (bl.threeTargets && m.target == 2) chosen = m.scratchPitch > 0 ? gControlGraphics.scratch : nullptr;
        else chosen = m.target == 0 ? e.display.origin() : e.back.origin();
        ASSERT_EQ(gGfxManager.targetBuffer, chosen) << where;
    }
    // The random places must leave most blits something to draw.
    EXPECT_GT(drawn, 150) << "of 600 trials";
}

// Both formats are tested because channel widths change the blends and the green coverage.
std::vector<Param> allParams() {
    std::vector<Param> out;
    for (const Blitter& b : kBlitters)
        for (uint32_t f : {PIXEL_FORMAT_565, PIXEL_FORMAT_555}) out.push_back({&b, f});
    return out;
}

// The format suffix keeps the two cases of each blitter apart, as gtest requires unique names.
INSTANTIATE_TEST_SUITE_P(AllBlitters, BlitterReference, ::testing::ValuesIn(allParams()), [](const auto& info) {
    return std::string(info.param.blitter->name) + (info.param.format == PIXEL_FORMAT_565 ? "_rgb565" : "_rgb555");
});

}  // namespace
