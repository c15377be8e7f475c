// The blit form of 16-bit images against the stream walk it stands in for:
// random valid streams of every shape, drawn both ways by blit16 and the
// translucent blit at random places and cuts, in both pixel formats, with
// the processor's masked moves and with the run writers; and the store's
// forms, which must follow their images through every reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "gfx/blit_form.h"
#include "gfx/blit_form_wide.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/image_tables.h"
#include "gfx/landscape_theme.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/picture_writer.h"
#include "support/sprite_set_writer.h"

namespace {

using support::TestSurface;

int32_t pickIn(std::mt19937& rng, int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(hi - lo + 1));
}

// The shapes a stream may take, each weighted so that every one turns up in
// a few hundred images: runs of every length of both kinds, skips short,
// long and chained past one byte's reach, lines ended by 0xFF or by a run's
// bit 5, blank lines, single-pixel lines, skips right before a line's end,
// and images cut short by 0xFE.
std::vector<uint8_t> randomStream(std::mt19937& rng, int32_t w, int32_t lines) {
    std::vector<uint8_t> s;
    s.push_back(static_cast<uint8_t>(pickIn(rng, 0, 5) == 0 ? pickIn(rng, 0, 255) : pickIn(rng, 0, 2)));
    for (int32_t line = 0; line < lines; ++line) {
        const int32_t shape = pickIn(rng, 0, 9);
        if (shape == 0) {  // blank
            s.push_back(STREAM_END_LINE);
            continue;
        }
        if (shape == 1) {  // one pixel somewhere
            for (int32_t skip = pickIn(rng, 0, w - 1); skip > 0; skip -= std::min(skip, 126))
                s.push_back(static_cast<uint8_t>(0x80 | (std::min(skip, 126) - 1)));
            s.push_back(static_cast<uint8_t>(pickIn(rng, 0, 1) * RUN_FILL | RUN_ENDS_LINE));
            s.push_back(static_cast<uint8_t>(rng()));
            s.push_back(static_cast<uint8_t>(rng()));
            continue;
        }
        int32_t col = 0;
        for (;;) {
            const int32_t room = w - col;
            const int32_t kind = pickIn(rng, 0, 11);
            if (room <= 0 || kind == 0) {
                s.push_back(STREAM_END_LINE);
                break;
            }
            if (kind <= 3) {
                const int32_t n = 1 + pickIn(rng, 0, std::min(room, 126) - 1);
                s.push_back(static_cast<uint8_t>(0x80 | (n - 1)));
                col += n;
                continue;
            }
            const bool fill = kind >= 9;
            const bool endsLine = pickIn(rng, 0, 7) == 0;
            const int32_t n = 1 + pickIn(rng, 0, std::min(room, 32) - 1);
            s.push_back(static_cast<uint8_t>((fill ? RUN_FILL : 0) | (endsLine ? RUN_ENDS_LINE : 0) | (n - 1)));
            for (int32_t i = 0; i < (fill ? 1 : n); ++i) {
                const uint16_t v = pickIn(rng, 0, 9) == 0 ? KEY_COLOUR : static_cast<uint16_t>(rng());
                s.push_back(static_cast<uint8_t>(v));
                s.push_back(static_cast<uint8_t>(v >> 8));
            }
            col += n;
            if (endsLine) break;
        }
    }
    s.push_back(STREAM_END_IMAGE);
    return s;
}

// The same stream with every skip one pixel longer or shorter and its
// pixels where they were: what the form draws must keep the form's places.
std::vector<uint8_t> shiftedSkips(std::vector<uint8_t> s) {
    size_t at = 1;
    while (at < s.size()) {
        const uint8_t c = s[at++];
        if (c == STREAM_END_IMAGE) break;
        if (isSkipByte(c)) {
            s[at - 1] = static_cast<uint8_t>(0x80 | ((c & 0x7F) ^ 1));
            continue;
        }
        if (c < 0x80) at += static_cast<size_t>(runPayloadBytes(StreamEncoding::Colour16, c));
    }
    return s;
}

// A form in memory of exactly its own size, so that the sanitizers see any
// read past it.
struct ExactForm {
    bool made = false;
    std::vector<uint8_t> bytes;
    uint32_t records = 0;  // spans
    // An image with no lines has a form of no bytes, which still draws.
    BlitFormRef ref() const {
        static const uint8_t nothing = 0;
        return BlitFormRef{bytes.empty() ? &nothing : bytes.data(), records};
    }
};

ExactForm formOf(const std::vector<uint8_t>& stream, int32_t merge) {
    std::vector<uint8_t> grown;
    size_t records = 0;
    ExactForm f;
    if (!layOutBlitForm16(stream.data(), stream.size(), merge, grown, &records)) return f;
    f.made = true;
    f.bytes.assign(grown.begin(), grown.end());
    f.records = static_cast<uint32_t>(records);
    return f;
}

struct FormParam {
    uint32_t format;
    bool wide;
};

class BlitFormMatchesStream : public ::testing::TestWithParam<FormParam> {
protected:
    void SetUp() override {
        if (GetParam().wide && !blit::allowWideFormDrawing(true)) GTEST_SKIP() << "no masked moves here";
        blit::allowWideFormDrawing(GetParam().wide);
        support::resetGame();
        support::usePixelFormat(GetParam().format);
    }
    void TearDown() override { blit::allowWideFormDrawing(true); }
};

TEST_P(BlitFormMatchesStream, EveryShapeAtEveryPlaceAndCutDrawsTheSamePixels) {
    std::mt19937 rng(0xF0A3 + GetParam().format + (GetParam().wide ? 7 : 0));
    int formsDrawn = 0, halfDrawn = 0, tooLong = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // Most images fit small targets; now and then one as wide as an image
        // header allows, on a display as wide.
        const bool widest = trial % 100 == 99;
        const int32_t w = widest ? 32767 : pickIn(rng, 1, pickIn(rng, 0, 3) == 0 ? 300 : 60);
        const int32_t lines = widest ? 1 : pickIn(rng, 0, 24);
        const std::vector<uint8_t> stream = randomStream(rng, w, lines);
        ASSERT_EQ(validateImageStream(StreamEncoding::Colour16, stream.data(), stream.size(), w), StreamCheck::Ok);
        // Every run a span, literal runs merged and some fills spread, or
        // every fill that meets a literal spread.
        const ExactForm form = formOf(stream, pickIn(rng, 0, 2) == 0 ? 0 : pickIn(rng, 0, 1) == 0 ? 4 : 32);
        // Offsets into a stream longer than the form's reach are not kept.
        ASSERT_EQ(form.made, stream.size() <= FORM_LONGEST_STREAM) << "trial " << trial;
        if (!form.made) {
            ++tooLong;
            continue;
        }
        const std::vector<uint8_t> shifted = shiftedSkips(stream);

        const bool toBack = !widest && pickIn(rng, 0, 2) != 0;
        const int32_t tw = widest ? w + pickIn(rng, 0, 3) : std::max(w, 16) + pickIn(rng, 0, 40);
        const int32_t th = widest ? 4 : pickIn(rng, 4, 40);
        // The back buffer keeps a spill row above and below; the display
        // ends where its last row does.
        TestSurface reference = toBack ? TestSurface(tw, th, tw, 1, 1) : TestSurface(tw, th, tw + pickIn(rng, 0, 2), 0, 0);
        for (auto& px : reference.memory) px = static_cast<uint16_t>(rng());
        TestSurface viaForm = reference;
        const std::vector<uint16_t> before = reference.memory;

        const int32_t h = pickIn(rng, 1, lines + 4 + stream[0] % 8);
        int32_t x = pickIn(rng, toBack ? -w : -2, std::max(tw - w, 0) + 1);
        int32_t y = pickIn(rng, -h, th);
        if (pickIn(rng, 0, 4) == 0) {  // the last row, as far right as it goes
            x = std::max(tw - w, 0);
            y = th - h;
        }
        const int32_t rowMin = pickIn(rng, -1, 6), rowMax = th - pickIn(rng, -1, 6);
        const bool translucent = pickIn(rng, 0, 2) == 0;
        const int32_t a = pickIn(rng, -2, 34), b = pickIn(rng, -2, 34);
        const bool half = !widest && pickIn(rng, 0, 4) == 0;

        auto draw = [&](TestSurface& into, StreamBytes data) {
            TestSurface other(8, 8, 8, 1, 1);
            gGfxManager.useSurfaces(toBack ? other.view() : into.view(), toBack ? into.view() : other.view());
            gGfxManager.target = toBack ? TARGET_BACK_BUFFER : TARGET_DISPLAY;
            gGfxManager.halfScale = half ? 1 : 0;
            gGfxManager.setBackBufferClipRows(rowMin, rowMax);
            gGfxManager.setScreenClipRows(rowMin, rowMax);
            if (translucent)
                gGfxManager.blit16Translucent(x, y, w, h, data, a, b);
            else
                gGfxManager.blit16(x, y, w, h, data);
        };
        draw(reference, StreamBytes(stream.data(), stream.size()));
        // At half scale the stream walk draws, form or not; elsewhere the
        // form draws, and only its places are the right ones at hand.
        const std::vector<uint8_t>& given = half ? stream : shifted;
        draw(viaForm, StreamBytes(given.data(), given.size(), form.ref()));
        const std::string where = "trial " + std::to_string(trial) + ": " + std::to_string(w) + " wide, " +
                                  std::to_string(lines) + " lines at (" + std::to_string(x) + "," + std::to_string(y) +
                                  ") h " + std::to_string(h) + (toBack ? " back buffer" : " display") + " rows " +
                                  std::to_string(rowMin) + ".." + std::to_string(rowMax) +
                                  (translucent ? " translucent" : " plain") + (half ? " half scale" : "");
        ASSERT_EQ(viaForm.memory, reference.memory) << where;
        if (viaForm.memory != before) ++(half ? halfDrawn : formsDrawn);
    }
    // The random places must leave most blits something to draw.
    EXPECT_GT(formsDrawn, 500);
    EXPECT_GT(halfDrawn, 25);
    EXPECT_LT(tooLong, 5) << "the widest images must mostly have forms";
}

std::vector<FormParam> formParams() {
    std::vector<FormParam> out;
    for (const uint32_t f : {PIXEL_FORMAT_565, PIXEL_FORMAT_555})
        for (const bool wide : {false, true}) out.push_back({f, wide});
    return out;
}

INSTANTIATE_TEST_SUITE_P(FormatsAndMoves, BlitFormMatchesStream, ::testing::ValuesIn(formParams()), [](const auto& info) {
    return std::string(info.param.format == PIXEL_FORMAT_565 ? "rgb565" : "rgb555") +
           (info.param.wide ? "_masked_moves" : "_run_writers");
});

// The edge images of the blitters' own tests, from forms in memory of their
// exact size onto a display surface with no spill rows: one span of every
// kind and length (to 64 merged pixels), on the first pixel, ending on the
// last, spilling over the right edge into the next row, and past the end of
// the memory (refused). The sanitizers watch both memories.
TEST_P(BlitFormMatchesStream, SpansOfEveryLengthAtTheEndsOfTheSurfaceMemory) {
    std::mt19937 rng(0xED6E);
    constexpr int32_t W = 70, H = 6;
    int drawn = 0;
    for (const bool fill : {false, true}) {
        for (int32_t n = 1; n <= (fill ? 32 : 64); ++n) {
            for (const bool endsLine : {false, true}) {
                std::vector<uint8_t> s = {0};
                for (int32_t left = n; left > 0;) {
                    const int32_t run = std::min(left, 32);
                    left -= run;
                    s.push_back(static_cast<uint8_t>((fill ? RUN_FILL : 0) | (left == 0 && endsLine ? RUN_ENDS_LINE : 0) |
                                                     (run - 1)));
                    for (int32_t i = 0; i < (fill ? 1 : run); ++i) {
                        s.push_back(static_cast<uint8_t>(rng()));
                        s.push_back(static_cast<uint8_t>(rng()));
                    }
                }
                s.push_back(STREAM_END_IMAGE);
                s.shrink_to_fit();
                const ExactForm form = formOf(s, 32);

                // First pixel; ending on the last pixel; over the right edge
                // of row 2; over the right edge of the last row.
                const int32_t places[][2] = {{0, 0}, {W - n, H - 1}, {W - n / 2, 2}, {W - n / 2, H - 1}};
                for (const auto& at : places) {
                    for (const bool translucent : {false, true}) {
                        TestSurface reference(W, H, W, 0, 0);
                        for (auto& px : reference.memory) px = static_cast<uint16_t>(rng());
                        TestSurface viaForm = reference;
                        const std::vector<uint16_t> before = reference.memory;
                        TestSurface back(8, 8, 8, 1, 1);
                        gGfxManager.target = TARGET_DISPLAY;
                        gGfxManager.halfScale = 0;
                        auto draw = [&](TestSurface& into, StreamBytes data) {
                            gGfxManager.useSurfaces(into.view(), back.view());
                            gGfxManager.resetScreenClipRows();
                            gGfxManager.setScreenClipRows(0, H);
                            if (translucent)
                                gGfxManager.blit16Translucent(at[0], at[1], n, 1, data, 9, 3);
                            else
                                gGfxManager.blit16(at[0], at[1], n, 1, data);
                        };
                        draw(reference, StreamBytes(s.data(), s.size()));
                        draw(viaForm, StreamBytes(s.data(), s.size(), form.ref()));
                        ASSERT_EQ(viaForm.memory, reference.memory)
                            << (fill ? "fill" : "literal") << " of " << n << (endsLine ? " ending its line" : "")
                            << " at (" << at[0] << "," << at[1] << ")" << (translucent ? " translucent" : "");
                        if (viaForm.memory != before) ++drawn;
                    }
                }
            }
        }
    }
    // All but the blits that would pass the end of the memory draw.
    EXPECT_GT(drawn, 2 * 2 * 96 * 3 - 10);
}

// The form's own layout, on streams whose form is known.
struct FormWords {
    std::vector<uint16_t> words;
    std::vector<uint16_t> offsets;
    std::vector<uint8_t> own;
};

FormWords wordsOf(const ExactForm& f) {
    FormWords out;
    const size_t n = f.records;
    for (size_t k = 0; k < n; ++k) {
        out.words.push_back(static_cast<uint16_t>(f.bytes[2 * k] | f.bytes[2 * k + 1] << 8));
        out.offsets.push_back(static_cast<uint16_t>(f.bytes[2 * n + 2 * k] | f.bytes[2 * n + 2 * k + 1] << 8));
    }
    out.own.assign(f.bytes.begin() + static_cast<ptrdiff_t>(4 * n), f.bytes.end());
    return out;
}

constexpr uint16_t spanWord(int32_t skip, int32_t n, uint16_t flags = 0) {
    return static_cast<uint16_t>(skip | n << FORM_COUNT_SHIFT | flags);
}

TEST(BlitFormLayout, RunsMergeWhereTheyMeetLongSkipsChainAndTrailingSkipsGo) {
    // Line 1: skip 3, literal 32, literal 20, skip 5, 0xFF. Line 2: skip 200
    // (126 + 74), fill 4 ending the line. Line 3: blank.
    std::vector<uint8_t> s = {0, 0x82, 0x1F};
    for (int i = 0; i < 32; ++i) s.insert(s.end(), {static_cast<uint8_t>(i), 1});
    s.push_back(0x13);
    for (int i = 0; i < 20; ++i) s.insert(s.end(), {static_cast<uint8_t>(i), 2});
    s.insert(s.end(), {0x84, STREAM_END_LINE, 0xFD, 0xC9, 0x63, 0x34, 0x12, STREAM_END_LINE, STREAM_END_IMAGE});
    ASSERT_EQ(validateImageStream(StreamEncoding::Colour16, s.data(), s.size(), 260), StreamCheck::Ok);

    // Every run its own span, reading its pixels from the stream.
    const FormWords plain = wordsOf(formOf(s, 0));
    EXPECT_EQ(plain.words, (std::vector<uint16_t>{spanWord(3, 32), spanWord(0, 20, FORM_ENDS_LINE),
                                                  spanWord(FORM_LONGEST_SKIP, 0),
                                                  spanWord(200 - FORM_LONGEST_SKIP, 4, FORM_FILL | FORM_ENDS_LINE),
                                                  FORM_ENDS_LINE}));
    EXPECT_EQ(plain.offsets, (std::vector<uint16_t>{3, 68, 0, 113, 0}));
    EXPECT_TRUE(plain.own.empty());

    // The two literal runs merged into one span of the form's own pixels.
    const FormWords merged = wordsOf(formOf(s, 1));
    EXPECT_EQ(merged.words, (std::vector<uint16_t>{spanWord(3, 52, FORM_ENDS_LINE), spanWord(FORM_LONGEST_SKIP, 0),
                                                   spanWord(200 - FORM_LONGEST_SKIP, 4, FORM_FILL | FORM_ENDS_LINE),
                                                   FORM_ENDS_LINE}));
    EXPECT_EQ(merged.offsets, (std::vector<uint16_t>{FORM_OWN_PIXELS, 0, 113, 0}));
    std::vector<uint8_t> both(s.begin() + 3, s.begin() + 3 + 64);
    both.insert(both.end(), s.begin() + 68, s.begin() + 68 + 40);
    EXPECT_EQ(merged.own, both);

    // A stream without its end byte makes no form.
    std::vector<uint8_t> cut(s.begin(), s.end() - 1);
    std::vector<uint8_t> out;
    size_t records = 0;
    EXPECT_FALSE(layOutBlitForm16(cut.data(), cut.size(), 0, out, &records));
    EXPECT_TRUE(out.empty());
}

// A fill between literal runs spreads into one span where the level and
// the budget allow, and a form never passes its budget.
TEST(BlitFormLayout, ShortFillsBetweenLiteralsSpreadWithinTheBudget) {
    // Skip 1, literal 3, fill 4 of 0x1234, literal 3, end; then an isolated
    // fill after a skip, which saves nothing by spreading.
    std::vector<uint8_t> s = {0, 0x80, 0x02, 1, 0, 2, 0, 3, 0, 0x43, 0x34, 0x12, 0x02, 4, 0, 5, 0, 6, 0, STREAM_END_LINE,
                              0x81, 0x62, 0x77, 0x66, STREAM_END_IMAGE};
    ASSERT_EQ(validateImageStream(StreamEncoding::Colour16, s.data(), s.size(), 12), StreamCheck::Ok);
    const ExactForm spreadForm = formOf(s, 4);
    const FormWords spread = wordsOf(spreadForm);
    EXPECT_EQ(spread.words, (std::vector<uint16_t>{spanWord(1, 10, FORM_ENDS_LINE),
                                                   spanWord(2, 3, FORM_FILL | FORM_ENDS_LINE)}));
    EXPECT_EQ(spread.offsets, (std::vector<uint16_t>{FORM_OWN_PIXELS, 22}));
    EXPECT_EQ(spread.own, (std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 4, 0,
                                                5, 0, 6, 0}));
    // Below the fill's length it stays a fill, and the runs stay the stream's.
    const FormWords kept = wordsOf(formOf(s, 3));
    EXPECT_EQ(kept.words, (std::vector<uint16_t>{spanWord(1, 3), spanWord(0, 4, FORM_FILL), spanWord(0, 3, FORM_ENDS_LINE),
                                                 spanWord(2, 3, FORM_FILL | FORM_ENDS_LINE)}));
    EXPECT_EQ(kept.offsets, (std::vector<uint16_t>{3, 10, 13, 22}));

    // The budget takes the highest level that fits, and refuses below the
    // plainest form.
    const size_t plain = formOf(s, 0).bytes.size();
    ASSERT_EQ(plain, 4u * FORM_RECORD_BYTES);
    for (const size_t budget : {spreadForm.bytes.size(), plain, plain - 1}) {
        std::vector<uint8_t> out;
        size_t records = 0;
        const bool made = appendBlitForm16(s.data(), s.size(), budget, out, &records);
        EXPECT_EQ(made, budget >= plain) << budget;
        if (made) {
            EXPECT_LE(out.size(), budget);
        }
        if (budget == spreadForm.bytes.size()) {
            EXPECT_EQ(out, spreadForm.bytes);
        }
    }
}

// ---- The store's forms -------------------------------------------------------

// An image whose form is smaller than its stream: long literal lines,
// which the stream cuts every 32 pixels and the form every 64.
support::Gm2Image wideLines(int32_t w, int32_t h, uint16_t base) {
    std::vector<int32_t> cells(static_cast<size_t>(w) * h, support::CELL_CLEAR);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 2; x < w - 2; ++x) cells[static_cast<size_t>(y) * w + x] = (base + 3 * x + 7 * y) & 0x7FFF;
    return support::gm2StreamImage(1, w, h, cells);
}

support::Gm2Set colourSetOf(std::vector<support::Gm2Image> images) {
    support::Gm2Set set;
    set.kind = 1;
    set.images = std::move(images);
    return set;
}

// What an image of the store draws on a fresh back buffer, and what its
// stream alone draws.
struct TwoDraws {
    std::vector<uint16_t> viaEntry, viaStream;
    bool hasForm = false;
};

TwoDraws drawEntry(int32_t number, int32_t w, int32_t h) {
    TwoDraws out;
    const ImageEntry& e = gImageTables.images[number];
    out.hasForm = e.form != nullptr;
    for (int way = 0; way < 2; ++way) {
        TestSurface back(w + 8, h + 4, w + 8, 1, 1, 0x1111);
        TestSurface display(8, 8, 8, 0, 0);
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.target = TARGET_BACK_BUFFER;
        gGfxManager.setBackBufferClipRows(0, h + 4);
        gGfxManager.blit16(2, 1, w, h, way == 0 ? e.stream() : StreamBytes(e.data, e.bytes));
        (way == 0 ? out.viaEntry : out.viaStream) = back.memory;
    }
    return out;
}

enum class StoreLoad { StartUpSlotReloaded, CacheSlotEvictedAndReused, ThemeReplaced, TopPictureReplaced };

// The blit of a picture from what the pool hands out, and from its stream
// alone.
TwoDraws drawPicture(int32_t picture, int32_t w, int32_t h) {
    TwoDraws out;
    const StreamBytes given = gGfxManager.pictureBytes(picture);
    out.hasForm = static_cast<bool>(given.form);
    for (int way = 0; way < 2; ++way) {
        TestSurface back(w + 8, h + 4, w + 8, 1, 1, 0x1111);
        TestSurface display(8, 8, 8, 0, 0);
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.target = TARGET_BACK_BUFFER;
        gGfxManager.setBackBufferClipRows(0, h + 4);
        gGfxManager.blit16(2, 1, w, h, way == 0 ? given : StreamBytes(given.data, static_cast<size_t>(given.end - given.data)));
        (way == 0 ? out.viaEntry : out.viaStream) = back.memory;
    }
    return out;
}

// A theme whose first set is the 16-bit set given, the others small
// palette sets.
void writeThemeWith(const support::GameFolders& folders, int theme, const support::Gm2Set& colourSet) {
    for (const ThemeSet& t : THEME_SETS) {
        char name[80];
        std::snprintf(name, sizeof name, t.nameFormat, theme);
        support::Gm2Set set;
        if (&t == &THEME_SETS[0]) {
            set = colourSet;
        } else {
            set.kind = 2;
            set.images.push_back(support::gm2StreamImage(2, 2, 1, {1, 2}));
        }
        ASSERT_TRUE(folders.writeData("gm\\" + std::string(name) + ".gm2", support::writeGm2(set)));
    }
}

class StoreForms : public ::testing::TestWithParam<StoreLoad> {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
    }
};

TEST_P(StoreForms, AReloadedImageDrawsItsNewPixelsNeverTheOldForm) {
    constexpr int32_t W = 150, H = 6;
    const support::Gm2Set firstSet = colourSetOf({wideLines(W, H, 0x0100), wideLines(W, H, 0x0200)});
    const support::Gm2Set secondSet = colourSetOf({wideLines(W, H, 0x4000), wideLines(W, H, 0x5000)});
    const std::vector<uint8_t> first = support::writeGm2(firstSet);
    const std::vector<uint8_t> second = support::writeGm2(secondSet);
    int32_t number = 0;
    switch (GetParam()) {
    case StoreLoad::StartUpSlotReloaded: {
        gImageTables.setFirstImage[5] = 1;
        ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(5, first.data(), first.size(), 0));
        number = 2;
        const TwoDraws before = drawEntry(number, W, H);
        ASSERT_TRUE(before.hasForm);
        EXPECT_EQ(before.viaEntry, before.viaStream);
        ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(5, second.data(), second.size(), 0));
        const TwoDraws after = drawEntry(number, W, H);
        ASSERT_TRUE(after.hasForm);
        EXPECT_EQ(after.viaEntry, after.viaStream);
        EXPECT_NE(after.viaEntry, before.viaEntry);
        break;
    }
    case StoreLoad::CacheSlotEvictedAndReused: {
        CachedSetInfo info;
        const int32_t slot = gGfxManager.getCachedAnimationSetFromBytes(&info, first.data(), first.size(), 1, 1, 0);
        ASSERT_EQ(slot, FIRST_CACHE_SLOT);
        number = gImageTables.setFirstImage[slot] + 1;
        const TwoDraws before = drawEntry(number, W, H);
        ASSERT_TRUE(before.hasForm);
        EXPECT_EQ(before.viaEntry, before.viaStream);
        // Emptied, the slot's images have no form left to draw.
        gGfxManager.clearSetTables();
        EXPECT_EQ(gImageTables.images[number].form, nullptr);
        ASSERT_EQ(gGfxManager.getCachedAnimationSetFromBytes(&info, second.data(), second.size(), 2, 3, 0), slot);
        const TwoDraws after = drawEntry(number, W, H);
        ASSERT_TRUE(after.hasForm);
        EXPECT_EQ(after.viaEntry, after.viaStream);
        EXPECT_NE(after.viaEntry, before.viaEntry);
        break;
    }
    case StoreLoad::ThemeReplaced: {
        // Another theme loads its sets into the same slots at the same numbers.
        support::GameFolders folders;
        writeThemeWith(folders, 1, firstSet);
        writeThemeWith(folders, 2, secondSet);
        gGfxManager.loadLandscapeTheme(1);
        number = THEME_SETS[0].firstImage + 1;
        const TwoDraws before = drawEntry(number, W, H);
        ASSERT_TRUE(before.hasForm);
        EXPECT_EQ(before.viaEntry, before.viaStream);
        gGfxManager.loadLandscapeTheme(2);
        const TwoDraws after = drawEntry(number, W, H);
        ASSERT_TRUE(after.hasForm);
        EXPECT_EQ(after.viaEntry, after.viaStream);
        EXPECT_NE(after.viaEntry, before.viaEntry);
        break;
    }
    case StoreLoad::TopPictureReplaced: {
        // The top area starts again and the next picture takes the number.
        support::GameFolders folders;
        // The lines of wideLines, whose form is smaller than their stream.
        auto cellsOf = [&](uint16_t base) {
            std::vector<int32_t> cells(static_cast<size_t>(W) * H, support::CELL_CLEAR);
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 2; x < W - 2; ++x) cells[static_cast<size_t>(y) * W + x] = (base + 3 * x + 7 * y) & 0x7FFF;
            return cells;
        };
        ASSERT_TRUE(folders.writeData("gfx\\a.tgx", support::writeTgx(W, H, cellsOf(0x0100))));
        ASSERT_TRUE(folders.writeData("gfx\\b.tgx", support::writeTgx(W, H, cellsOf(0x4000))));
        const int32_t picture = gGfxManager.loadPictureFromTop("a.tgx");
        ASSERT_GE(picture, 0);
        const TwoDraws before = drawPicture(picture, W, H);
        ASSERT_TRUE(before.hasForm);
        EXPECT_EQ(before.viaEntry, before.viaStream);
        gGfxManager.resetTopPictures();
        EXPECT_FALSE(gGfxManager.pictureBytes(picture).form) << "a picture no longer loaded has no form to draw";
        ASSERT_EQ(gGfxManager.loadPictureFromTop("b.tgx"), picture);
        const TwoDraws after = drawPicture(picture, W, H);
        ASSERT_TRUE(after.hasForm);
        EXPECT_EQ(after.viaEntry, after.viaStream);
        EXPECT_NE(after.viaEntry, before.viaEntry);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(LoadKinds, StoreForms,
                         ::testing::Values(StoreLoad::StartUpSlotReloaded, StoreLoad::CacheSlotEvictedAndReused,
                                           StoreLoad::ThemeReplaced, StoreLoad::TopPictureReplaced),
                         [](const auto& info) {
                             switch (info.param) {
                             case StoreLoad::StartUpSlotReloaded: return std::string("StartUpSlotReloaded");
                             case StoreLoad::CacheSlotEvictedAndReused: return std::string("CacheSlotEvictedAndReused");
                             case StoreLoad::ThemeReplaced: return std::string("ThemeReplaced");
                             case StoreLoad::TopPictureReplaced: return std::string("TopPictureReplaced");
                             }
                             return std::string();
                         });

}  // namespace
