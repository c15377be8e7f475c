// The start-up sprite sets: every kind into its slot with consecutive image
// numbers, the 5-6-5 conversion by kind, repeated images, shade palettes,
// the palette and point look-ups, the loader's event pump and the limits of
// the image-data area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/display.h"
#include "content/sprite_set_names.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "platform/events.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"

namespace {

using support::CELL_CLEAR;
using support::Gm2Image;
using support::Gm2Set;
using support::Palette;
using support::rgb555;

// A w x h grid with a clear corner, the rest from a colour or index rule.
std::vector<int32_t> cellsOf(int32_t w, int32_t h, int32_t (*value)(int32_t x, int32_t y)) {
    // The rule function is not called for cell (0, 0), which stays clear whatever the rule would
    // return. Widening w before the multiplication keeps the product and the row offsets in
    // size_t.
    std::vector<int32_t> cells(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) cells[static_cast<size_t>(y) * w + x] = (x + y == 0) ? CELL_CLEAR : value(x, y);
    return cells;
}

int32_t colourAt(int32_t x, int32_t y) { return rgb555(x * 3, 31 - y, (x + y) & 31); }
// The result lies in 1 to 60, so no cell made by this rule has index 0. Cell (2, 1) gives (10 + 3)
// % 60 + 1 = 14.
int32_t indexAt(int32_t x, int32_t y) { return (x * 5 + y * 3) % 60 + 1; }

// No two entries are alike: the first channel carries the low five bits of i and the second its
// high five. Entry 77, which the 5-6-5 test looks up, is rgb555(13, 9, 18). A look-up that is off
// by one therefore shows as a wrong colour.
Palette rampPalette() {
    return support::makePalette([](int32_t i) { return rgb555(i % 32, (i / 8) % 32, 31 - i % 32); });
}

// An image in the encoding of a kind, k-th of its set.
Gm2Image imageOfKind(uint32_t kind, int32_t k) {
    // The size grows with k, so images of one set differ in width, height and byte count, and a
    // mix-up inside a set is noticed. Image 0 is 6 x 3, image 2 is 8 x 5.
    const int32_t w = 6 + k, h = 3 + k;
    switch (kind) {
    // These kinds hold colours in the cells of their streams, so loading in 5-6-5 changes their
    // data. The index streams of the next case stay as they are, because there the colours live in
    // the palettes of the set.
    case 1: case 4: case 6: return support::gm2StreamImage(kind, w, h, cellsOf(w, h, colourAt));
    case 2: case 10: case 11: case 16: return support::gm2StreamImage(kind, w, h, cellsOf(w, h, indexAt));
    // The palette comes first in the data and takes 256 x 2 = 512 bytes, with the stream behind
    // it. The case for kind 3 in expected565 relies on that layout.
    case 3: return support::gm2PaletteImage(rampPalette(), w, h, cellsOf(w, h, colourAt));
    case 5: case 7: {
        std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i * 997);
        // One pixel has the key colour so that kinds 5 and 7 can be told apart in 5-6-5: kind 5
        // converts it like any other value, kind 7 must leave it alone.
        pixels[1] = KEY_COLOUR;
        return support::gm2PixelImage(w, h, pixels);
    }
    // From ALL_KINDS this takes 8, 9, 14 and 15. The size is not used here, so the images of such
    // a set are all alike.
    default: return support::gm2PaletteDataImage(rampPalette());
    }
}

// Palette 0 is filled for kinds that do not use it too. The 5-6-5 test reads it back for each
// kind, to see it converted for palette kinds and unchanged for the others.
Gm2Set setOfKind(uint32_t kind, int32_t images) {
    Gm2Set set;
    set.kind = kind;
    set.palettes[0] = rampPalette();
    for (int32_t k = 0; k < images; ++k) set.images.push_back(imageOfKind(kind, k));
    return set;
}

const uint32_t ALL_KINDS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16};

// Copies the bytes out, so that EXPECT_EQ compares contents. Tests about sharing compare the data
// pointers themselves instead.
std::vector<uint8_t> bytesOf(const ImageEntry& e) { return std::vector<uint8_t>(e.data, e.data + e.bytes); }

// Each test starts from a reset game in 5-5-5 with its own folders. Tests for 5-6-5 switch the
// format before they call loadNamed, because colours are converted while a set loads.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
    }

    // Writes each set as "gm\sets\<name>.gm2" and loads the list.
    void loadNamed(const std::vector<std::pair<std::string, Gm2Set>>& sets, const std::vector<std::string>& order,
                   const std::vector<int16_t>& flags = {}) {
        // ASSERT_TRUE leaves the function it stands in, so this helper has to return void, and
        // nothing is loaded after a failed write.
        for (const auto& [name, set] : sets) ASSERT_TRUE(folders.writeData("gm\\sets\\" + name + ".gm2", support::writeGm2(set)));
        names.clear();
        for (const std::string& n : order) names.push_back("sets\\" + n);
        // The loader takes no count: the name "null" ends the list. Entry i of the list belongs to
        // slot i + 1.
        names.push_back("null");
        pointers.clear();
        // The pointers are taken after the last push_back. Growing the vector can move its
        // strings, and short strings keep their characters inside the string object, so pointers
        // taken earlier could dangle.
        for (const std::string& n : names) pointers.push_back(n.c_str());
        shadeFlags = flags;
        // Flag i belongs to name i. Padding with 0 up to the size of the list, terminator
        // included, lets a test pass flags for the first sets alone or none at all.
        shadeFlags.resize(names.size(), 0);
        gGfxManager.loadAllSpriteSets(pointers.data(), shadeFlags.data());
    }

    // These are members rather than locals of loadNamed, so the written files and the name strings
    // outlast the load. The frame data test needs that, as it reads a set's file again afterwards.
    support::GameFolders folders;
    std::vector<std::string> names;
    std::vector<const char*> pointers;
    std::vector<int16_t> shadeFlags;
};

TEST_F(StoreTest, EveryKindLoadsIntoItsSlotWithConsecutiveImageNumbers) {
    std::vector<std::pair<std::string, Gm2Set>> sets;
    std::vector<std::string> order;
    for (uint32_t kind : ALL_KINDS) {
        const std::string name = "kind_" + std::to_string(kind);
        // Sets get one to three images: kind 3 has one, kind 1 two, kind 2 three. Differing counts
        // make a wrong first number in one slot show up in the slots after it.
        sets.emplace_back(name, setOfKind(kind, 1 + static_cast<int32_t>(kind % 3)));
        order.push_back(name);
        // A name without a file still takes its slot.
        if (kind == 5) order.push_back("missing");
    }
    loadNamed(sets, order);

    // Numbers start at 1. The 14 sets hold 29 images in all, so the counter ends at 30, which is
    // also what nextImage has to be after the load.
    int32_t expectedFirst = 1;
    uint32_t expectedBytes = 0;
    // Counts written sets separately from slots, since the missing name has a slot but no entry in
    // sets. Kind 5 is in slot 5, the missing name in slot 6 and kind 6 in slot 7.
    size_t file = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t slot = static_cast<int32_t>(i) + 1;
        SCOPED_TRACE(order[i]);
        // This holds for the missing set too: its slot records the next free number, and as it has
        // no images, the following set starts at that same number.
        EXPECT_EQ(gImageTables.setFirstImage[slot], expectedFirst);
        const SpriteSet& head = gGfxManager.setHead(slot);
        if (order[i] == "missing") {
            EXPECT_EQ(head.kind, KIND_NONE);
            EXPECT_EQ(head.imageCount, 0);
            continue;
        }
        const Gm2Set& set = sets[file++].second;
        ASSERT_EQ(head.kind, set.kind);
        ASSERT_EQ(head.imageCount, static_cast<int32_t>(set.images.size()));
        // The drawable field is the number of the encoding plus one, which keeps 0 free to mean
        // that the image is not a stream that can be drawn.
        const SpriteFamily family = spriteFamily(set.kind);
        for (size_t k = 0; k < set.images.size(); ++k) {
            const int32_t number = expectedFirst + static_cast<int32_t>(k);
            const ImageEntry& e = gImageTables.images[number];
            EXPECT_EQ(bytesOf(e), set.images[k].data) << k;
            EXPECT_EQ(gImageTables.headers[number].width, set.images[k].width);
            EXPECT_EQ(gImageTables.headers[number].height, set.images[k].height);
            // Only the kinds with draw entry points are drawable streams.
            const uint8_t drawable =
                family == SpriteFamily::None ? 0 : static_cast<uint8_t>(static_cast<uint8_t>(familyEncoding(family)) + 1);
            EXPECT_EQ(e.drawable, drawable) << k;
            // Adding up the entries gives the bytes used only because no image here is a repeat. A
            // repeated image carries the byte count of the data it shares.
            expectedBytes += e.bytes;
        }
        expectedFirst += head.imageCount;
    }
    EXPECT_EQ(static_cast<uint32_t>(gGfxManager.imageBytesUsed), expectedBytes);
    EXPECT_EQ(gGfxManager.nextImage, expectedFirst);
    EXPECT_EQ(gGfxManager.nextSet, static_cast<int32_t>(order.size()) + 1);
}

// What loading in 5-6-5 must make of an image's 5-5-5 bytes, by kind.
std::vector<uint8_t> expected565(uint32_t kind, const Gm2Image& image) {
    // Works on a copy of the 5-5-5 bytes and changes the parts a kind keeps as colours. It calls
    // the same conversion functions as the game, so the test checks which bytes are converted and
    // how often, not the arithmetic of the conversion.
    std::vector<uint8_t> out = image.data;
    auto convertValues = [&](size_t from, size_t to, bool keyed) {
        // Values are 16 bits wide with the low byte first. The condition i + 1 < to keeps the
        // second byte inside the range.
        for (size_t i = from; i + 1 < to; i += 2) {
            uint16_t v = static_cast<uint16_t>(out[i] | (out[i + 1] << 8));
            if (keyed && v == KEY_COLOUR) continue;
            v = convert555To565(v);
            out[i] = static_cast<uint8_t>(v);
            out[i + 1] = static_cast<uint8_t>(v >> 8);
        }
    };
    auto convertStream = [&](size_t from) {
        // The stream is converted in a buffer of its own and copied back over the same place,
        // which works because the conversion is done in place and leaves the length unchanged.
        std::vector<uint8_t> stream(out.begin() + static_cast<ptrdiff_t>(from), out.end());
        EXPECT_TRUE(convertStreamTo565(stream.data(), stream.size()));
        std::copy(stream.begin(), stream.end(), out.begin() + static_cast<ptrdiff_t>(from));
    };
    switch (kind) {
    case 1: case 4: case 6: convertStream(0); break;
    case 3: convertValues(0, 512, false); convertStream(512); break;
    case 5: convertValues(0, out.size(), false); break;
    case 7: convertValues(0, out.size(), true); break;
    default: break;
    }
    return out;
}

TEST_F(StoreTest, In565EachKindIsConvertedOnceAtLoad) {
    support::usePixelFormat(PIXEL_FORMAT_565);
    std::vector<std::pair<std::string, Gm2Set>> sets;
    std::vector<std::string> order;
    for (uint32_t kind : ALL_KINDS) {
        // Both images are made first and the second is then replaced by a repeat, which has to
        // carry the width and height of the image it repeats.
        Gm2Set set = setOfKind(kind, 2);
        // The second image repeats the first: it must not be converted twice.
        set.images[1] = support::gm2RepeatImage(set.images[0].width, set.images[0].height);
        sets.emplace_back("kind_" + std::to_string(kind), set);
        order.push_back("kind_" + std::to_string(kind));
    }
    loadNamed(sets, order);
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t slot = static_cast<int32_t>(i) + 1;
        const uint32_t kind = sets[i].second.kind;
        SCOPED_TRACE(order[i]);
        // Slots hold varying numbers of images in general, so the first number is read from the
        // table rather than computed from the slot.
        const int32_t first = gImageTables.setFirstImage[slot];
        EXPECT_EQ(bytesOf(gImageTables.images[first]), expected565(kind, sets[i].second.images[0]));
        EXPECT_EQ(gImageTables.images[first + 1].data, gImageTables.images[first].data);
        // Palette kinds convert their palettes instead of their images.
        const uint16_t colour = sets[i].second.palettes[0][77];
        EXPECT_EQ(gGfxManager.setHead(slot).palettes[0][77], isPaletteKind(kind) ? convert555To565(colour) : colour);
    }
}

TEST_F(StoreTest, RepeatedImagesShareThePreviousDataAndTakeNoBytes) {
    Gm2Set set = setOfKind(1, 1);
    set.images.push_back(support::gm2RepeatImage(set.images[0].width, set.images[0].height));
    set.images.push_back(support::gm2RepeatImage(set.images[0].width, set.images[0].height));
    // An image with data after the repeats shows where the loader goes on writing. It is built
    // with k = 3, so its size, 9 x 6, differs from the first image's 6 x 3.
    set.images.push_back(imageOfKind(1, 3));
    loadNamed({{"repeats", set}}, {"repeats"});
    const int32_t first = gImageTables.setFirstImage[1];
    EXPECT_EQ(gImageTables.images[first + 1].data, gImageTables.images[first].data);
    // The image before this one is itself a repeat, so a chain of repeats has to lead back to the
    // data of the first image.
    EXPECT_EQ(gImageTables.images[first + 2].data, gImageTables.images[first].data);
    EXPECT_EQ(gImageTables.images[first + 2].bytes, gImageTables.images[first].bytes);
    // The next image with data follows the first directly.
    EXPECT_EQ(gImageTables.images[first + 3].data, gImageTables.images[first].data + set.images[0].data.size());
    // Two of the four images count. The entries of the repeats still report the full size of the
    // shared data, so the area's usage can't be found by adding up entries.
    EXPECT_EQ(static_cast<size_t>(gGfxManager.imageBytesUsed), set.images[0].data.size() + set.images[3].data.size());
    EXPECT_TRUE(gImageTables.images[first + 2].drawableAs(StreamEncoding::Colour16));
}

// ---- Shade palettes ---------------------------------------------------------

uint16_t channelsTimes(uint16_t c, int32_t percent) {
    // The division drops the fraction: a channel of 17 at 86 percent is 1462 / 100 = 14. The top
    // bit is set in each shade, even a black one, which is therefore 0x8000 and not 0.
    auto ch = [&](int32_t shift) { return std::min(((c >> shift) & 31) * percent / 100, 31); };
    return static_cast<uint16_t>(0x8000 | ch(0) | (ch(5) << 5) | (ch(10) << 10));
}

uint16_t channelsMinus(uint16_t c, int32_t step) {
    // Channels stop at 0 separately: (31, 20, 2) less 4 is (27, 16, 0). Stopping at 0 also makes
    // one large subtraction equal to several small ones, which lets the tests use running totals.
    auto ch = [&](int32_t shift) { return std::max(((c >> shift) & 31) - step, 0); };
    return static_cast<uint16_t>(0x8000 | ch(0) | (ch(5) << 5) | (ch(10) << 10));
}

class ShadeTest : public StoreTest {
protected:
    Gm2Set paletteSet(int32_t extras) {
        Gm2Set set = setOfKind(2, 1);
        // The first extra palette follows a different rule from the later ones, so a shade taken
        // from the wrong source has the wrong colours. The plus sign turns each lambda into a
        // function pointer, as the two branches need a common type.
        for (int32_t e = 0; e < extras; ++e)
            set.extraPalettes.push_back(support::makePalette(
                e == 0 ? +[](int32_t i) { return rgb555(31 - i % 32, i % 32, 20); }
                       : +[](int32_t i) { return rgb555(i % 7, 9, i % 32); }));
        return set;
    }
    // getPalette takes the set from the draw state and not as an argument, so the slot is stored
    // there first. It stays set after the call. Each variant moves on by 15 palettes: number 14 in
    // variant 1 is the 20th palette stored after the head's ten.
    const uint16_t* palette(int32_t slot, int32_t n, int32_t variant) {
        gDrawState.paletteSet = slot;
        return gGfxManager.getPalette(n, variant);
    }
};

TEST_F(ShadeTest, FifteenShadesPerSourceFromTheHeadAndEachExtraPalette) {
    const Gm2Set set = paletteSet(2);
    loadNamed({{"shaded", set}, {"plain", set}}, {"shaded", "plain"}, {1, 0});
    // Three sources, the head palette and two extra ones, with 15 shades each.
    EXPECT_EQ(gGfxManager.setHead(1).paletteCount, 45);
    // These are the first 14 shades of a group. The 15th, palette 24 in variant 0, follows another
    // rule and is tested by BlueShadeOfPureRed.
    constexpr int32_t PERCENTS[14] = {100, 86, 74, 62, 50, 44, 38, 32, 26, 20, 16, 12, 6, 0};
    for (int32_t k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        // Samples from both ends and the middle. Entry 17 of the head palette is (17, 2, 14),
        // which at 50 percent becomes (8, 1, 7).
        for (int32_t i : {0, 17, 200, 255}) {
            EXPECT_EQ(palette(1, 10 + k, 0)[i], channelsTimes(set.palettes[0][i], PERCENTS[k]));
            EXPECT_EQ(palette(1, 10 + k, 1)[i], channelsTimes(set.extraPalettes[0][i], PERCENTS[k]));
            EXPECT_EQ(palette(1, 10 + k, 2)[i], channelsTimes(set.extraPalettes[1][i], PERCENTS[k]));
        }
    }
    // Palettes 0-9 stay the head's.
    EXPECT_EQ(palette(1, 3, 0), gGfxManager.setHead(1).palettes[3]);
    // Without the flag the extra palettes are kept as they are, from
    // palette 10 on.
    EXPECT_EQ(gGfxManager.setHead(2).paletteCount, 2);
    EXPECT_EQ(palette(2, 10, 0)[9], set.extraPalettes[0][9]);
    EXPECT_EQ(palette(2, 11, 0)[9], set.extraPalettes[1][9]);
}

TEST_F(ShadeTest, BlueShadeOfPureRed) {
    Gm2Set set = paletteSet(1);
    set.palettes[0][5] = rgb555(31, 0, 0);
    set.palettes[0][6] = rgb555(10, 20, 3);
    loadNamed({{"blue", set}}, {"blue"}, {1});
    // Palette 24 is 10 + 14, the last shade of the first group. The first two channels are halved
    // with the fraction dropped, 31 to 15 here and 10 and 20 to 5 and 10 below, while the third
    // one rises.
    EXPECT_EQ(palette(1, 24, 0)[5], 0x8000 | rgb555(15, 0, 31));
    EXPECT_EQ(palette(1, 24, 0)[6], 0x8000 | rgb555(5, 10, 25));
}

TEST_F(ShadeTest, WithoutExtraPalettesEachShadeStepsDownFromTheLast) {
    Gm2Set set = paletteSet(0);
    // The low third channel reaches 0 after a few steps while the others go on falling, so this
    // entry also covers the stop at 0.
    set.palettes[0][40] = rgb555(31, 20, 2);
    loadNamed({{"stepped", set}}, {"stepped"}, {1});
    EXPECT_EQ(gGfxManager.setHead(1).paletteCount, 15);
    // Totals taken off by shade k, not single steps. At k = 5 the total is 6, which turns (31, 20,
    // 2) into (25, 14, 0).
    constexpr int32_t TAKEN[13] = {0, 1, 2, 3, 4, 6, 8, 10, 13, 16, 19, 23, 27};
    for (int32_t k = 0; k < 13; ++k)
        for (int32_t i : {0, 40, 99}) EXPECT_EQ(palette(1, 10 + k, 0)[i], channelsMinus(set.palettes[0][i], TAKEN[k])) << k;
    EXPECT_EQ(palette(1, 23, 0)[40], 0x8000);  // palette 13 is black
    // The last shade is made from the head palette and not from the black one before it: 15 and 10
    // are half of 31 and 20.
    EXPECT_EQ(palette(1, 24, 0)[40], 0x8000 | rgb555(15, 10, 31));
}

TEST_F(ShadeTest, TheStonesEdgeSlotGetsFiftyTerrainShades) {
    // Slot 39 is shaded with the terrain steps at start-up as well.
    Gm2Set set = paletteSet(0);
    set.palettes[0][1] = rgb555(31, 31, 31);
    std::vector<std::string> order(39, "none");
    // Index 38 is slot 39. The 38 names before it have no file, yet they must be there, because a
    // slot follows from the position in the list.
    order[38] = "terrain";
    loadNamed({{"terrain", set}}, order, std::vector<int16_t>(39, 1));
    ASSERT_EQ(gGfxManager.setHead(39).paletteCount, 50);
    // Variant 0 counts 15 palettes per group, so shade k is palette 10 + k.
    int32_t taken = 0;
    // The total rises by one for k = 1 to 9 and then at odd k, which gives 9 + 19 = 28 at k = 48.
    // White therefore never reaches 0 here, and each step can be seen in the result.
    for (int32_t k = 0; k < 49; ++k) {
        if (k > 0) taken += (k <= 9 || k % 2 == 1) ? 1 : 0;
        EXPECT_EQ(palette(39, 10 + k, 0)[1], channelsMinus(rgb555(31, 31, 31), taken)) << k;
    }
    // The 50th palette is black. It takes the last place, so this slot has no blue shade after it.
    EXPECT_EQ(palette(39, 59, 0)[1], 0x8000);
}

TEST_F(ShadeTest, ShadesComeFrom555AndAreThenConvertedTo565) {
    support::usePixelFormat(PIXEL_FORMAT_565);
    const Gm2Set set = paletteSet(1);
    loadNamed({{"shaded", set}}, {"shaded"}, {1});
    // The order matters because both steps round: scaling values that are already 5-6-5 would give
    // other colours. Palette 14 of variant 1 is the 50 percent shade of the extra palette.
    for (int32_t i : {3, 128})
        EXPECT_EQ(palette(1, 14, 1)[i], convert555To565(channelsTimes(set.extraPalettes[0][i], 50)));
    EXPECT_EQ(palette(1, 0, 0)[3], convert555To565(set.palettes[0][3]));
}

TEST_F(ShadeTest, PalettesASetDoesNotHaveAreBlack) {
    // One extra palette gives 30 shades, so in variant 0 the numbers 10 to 39 exist and 40 is the
    // first without a palette.
    loadNamed({{"shaded", paletteSet(1)}}, {"shaded"}, {1});
    const uint16_t* black = palette(1, 10 + 30, 0);  // past the 30 palettes
    // The entries are 0, unlike those of a black shade, which have the top bit set. The checks
    // below compare pointers: each request out of range has to return this same palette.
    EXPECT_TRUE(std::all_of(black, black + 256, [](uint16_t c) { return c == 0; }));
    EXPECT_EQ(palette(1, 10, 2), black);
    EXPECT_EQ(palette(1, -1, 0), black);
    EXPECT_EQ(palette(1, 11, -1), black);
    EXPECT_EQ(palette(1536, 0, 0), black);
    EXPECT_EQ(palette(-5, 0, 0), black);
    // Shade 14 of variant 1 is palette 15 + 14 = 29, counted from 0, right at the upper limit.
    EXPECT_NE(palette(1, 10 + 29 - 15, 1), black);  // the last one there is
}

// ---- Points, origins, frame data --------------------------------------------

TEST_F(StoreTest, AttachPointsOfPaletteSetsAndTheSetOrigin) {
    Gm2Set set = setOfKind(2, 2);
    set.pointsPerImage = 2;
    // Three rows, one more than there are images, of two points with three values each. Point p of
    // row i starts at value (i * 2 + p) * 3, so row 1, point 1 starts at index 9, which holds 10.
    set.points = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    set.originX = -40;
    set.originY = 17;
    Gm2Set colour = setOfKind(1, 2);
    colour.pointsPerImage = 2;  // a point table only comes with kind 2
    loadNamed({{"points", set}, {"colour", colour}}, {"points", "colour"});
    const int16_t* p = gGfxManager.getAttachPoint(1, 1, 1);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 11);
    EXPECT_EQ(p[2], 12);
    EXPECT_EQ(gGfxManager.getAttachPoint(1, 2, 1)[2], 18);  // images + 1 rows
    EXPECT_EQ(gGfxManager.getSetOriginX(1), -40);
    EXPECT_EQ(gGfxManager.getSetOriginY(1), 17);
    // In order: a row past the table, a point past the row, a negative row, a set without a table,
    // and a slot number far past the loaded ones. Each must give three zeros.
    const std::tuple<int32_t, int32_t, int32_t> outside[] = {{1, 3, 0}, {1, 0, 2}, {1, -1, 0}, {2, 0, 0}, {1600, 0, 0}};
    for (auto [s, image, point] : outside) {
        const int16_t* none = gGfxManager.getAttachPoint(s, image, point);
        EXPECT_EQ(none[0] | none[1] | none[2], 0) << s << " " << image << " " << point;
    }
    // The colour set's images still follow: no point table was read from it.
    EXPECT_EQ(bytesOf(gImageTables.images[gImageTables.setFirstImage[2]]), colour.images[0].data);
}

TEST_F(StoreTest, FrameDataOfAStartUpSetIsReadFromItsFile) {
    Gm2Set set = setOfKind(2, 4);
    set.frameList = {3, 1, 0xFFFC, 2};
    set.frameDelay = 5;
    set.directions = 2;
    set.layoutFlag = 1;
    set.extraPalettes.resize(1);
    set.pointsPerImage = 1;
    // Slot 2 has a file without a frame list and slot 3 has no file. These are two of the three
    // failures tested below.
    loadNamed({{"walk", set}, {"still", setOfKind(1, 1)}}, {"walk", "still", "gone"});
    SetFrameData data;
    ASSERT_TRUE(gGfxManager.readSetFrameData(1, &data));
    ASSERT_EQ(data.frameListLength, 4);
    // Start-up sets keep their list as stored: no event frame is decoded.
    EXPECT_EQ(std::vector<uint16_t>(data.frameList, data.frameList + 4), set.frameList);
    EXPECT_EQ(data.frameDelay, 5);
    EXPECT_EQ(data.directions, 2);
    EXPECT_EQ(data.layoutFlag, 1);
    EXPECT_EQ(data.imageCount, 4);
    // The same object goes through three failing calls, so the null check at the end shows that
    // none of them stored a list in it.
    SetFrameData untouched;
    EXPECT_FALSE(gGfxManager.readSetFrameData(2, &untouched));  // no frame list
    EXPECT_FALSE(gGfxManager.readSetFrameData(3, &untouched));  // no file
    EXPECT_FALSE(gGfxManager.readSetFrameData(4, &untouched));  // past the table
    EXPECT_EQ(untouched.frameList, nullptr);
}

// ---- The loader around the sets ---------------------------------------------

struct CountingSource {
    int polls = 0;
    // Returning false means that there is no event, so the loader is never handed anything and the
    // count is simply the number of times it asked.
    static bool poll(void* context, platform::Event*) {
        ++static_cast<CountingSource*>(context)->polls;
        return false;
    }
};

TEST_F(StoreTest, OneWindowEventIsLookedForPerSet) {
    CountingSource counter;
    platform::installEventSource(platform::EventSource{&counter, CountingSource::poll, nullptr});
    loadNamed({{"a", setOfKind(1, 1)}}, {"a", "missing", "a", "a"});
    // Four names give four polls. The name without a file counts as well, the "null" at the end
    // does not.
    EXPECT_EQ(counter.polls, 4);
    // The source holds a pointer to the local counter, so it has to be replaced before the test
    // returns.
    platform::installEventSource(platform::emptyEventSource());
}

TEST_F(StoreTest, AQuitDuringTheLoadIsKeptForTheFrameLoop) {
    // The quit is posted before the load, so it is already waiting when the loader looks for
    // events. It must still be there afterwards, and it must not cut the load short: the second
    // set arrives too.
    platform::postQuit();
    loadNamed({{"a", setOfKind(1, 1)}}, {"a", "a"});
    platform::Event e;
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::Quit);
    EXPECT_EQ(gGfxManager.setHead(2).imageCount, 1);
}

TEST_F(StoreTest, SetsThatDoNotFitTheImageAreaAreLeftEmptyAndTheNextFollows) {
    // The first size is that of the image area, the second that of the pool a set's pixel data has
    // to fit into.
    ASSERT_TRUE(gGfxManager.setBufferSizes(1000, 700));
    auto setOfBytes = [](size_t bytes) {
        Gm2Set set;
        set.kind = 1;
        Gm2Image image = support::gm2StreamImage(1, 1, 1, {rgb555(1, 2, 3)});
        image.data.resize(bytes, 0);  // padding after the end byte
        // The same image twice, but not marked as a repeat, so both copies take room: a set uses
        // twice the bytes given.
        set.images = {image, image};
        return set;
    };
    // 600 bytes fit; the next 600 do not fit the area; 800 of pixel data do
    // not fit the pool; then 300 fit what is left.
    loadNamed({{"a", setOfBytes(300)}, {"b", setOfBytes(300)}, {"c", setOfBytes(400)}, {"d", setOfBytes(150)}},
              {"a", "b", "c", "d"});
    EXPECT_EQ(gGfxManager.setHead(1).imageCount, 2);
    EXPECT_EQ(gGfxManager.setHead(2).imageCount, 0);
    EXPECT_EQ(gGfxManager.setHead(3).imageCount, 0);
    EXPECT_EQ(gGfxManager.setHead(4).imageCount, 2);
    // The two sets left out took no image numbers, so d starts right after the two images of a.
    // Their bytes were not counted either: 600 + 300 = 900.
    EXPECT_EQ(gImageTables.setFirstImage[4], 3);
    EXPECT_EQ(gGfxManager.imageBytesUsed, 900);
}

TEST_F(StoreTest, StartUpSetsStopBeforeTheThemeImageNumbers) {
    // The first number is set by hand, as loadSpriteSetFromBytes starts numbering at the slot's
    // entry. Three numbers are left below the theme's range, so three images just fit and a fourth
    // would land on FIRST_THEME_IMAGE.
    gImageTables.setFirstImage[5] = FIRST_THEME_IMAGE - 3;
    const std::vector<uint8_t> three = support::writeGm2(setOfKind(1, 3));
    const std::vector<uint8_t> four = support::writeGm2(setOfKind(1, 4));
    EXPECT_FALSE(gGfxManager.loadSpriteSetFromBytes(5, four.data(), four.size(), 0));
    EXPECT_EQ(gGfxManager.setHead(5).imageCount, 0);
    EXPECT_EQ(gImageTables.images[FIRST_THEME_IMAGE].data, nullptr);
    // Same slot as the refused set, which shows that the refusal leaves the slot usable and its
    // first number in place.
    EXPECT_TRUE(gGfxManager.loadSpriteSetFromBytes(5, three.data(), three.size(), 0));
    EXPECT_EQ(gGfxManager.setHead(5).imageCount, 3);
    // Cache slots are not start-up slots.
    EXPECT_FALSE(gGfxManager.loadSpriteSetFromBytes(FIRST_CACHE_SLOT, three.data(), three.size(), 0));
    EXPECT_FALSE(gGfxManager.loadSpriteSetFromBytes(0, three.data(), three.size(), 0));
}

TEST_F(StoreTest, GlyphsPerSizeIsAFifthOfThePlainFontSet) {
    std::vector<std::string> order(SET_FONT_PLAIN, "none");
    // List index SET_FONT_PLAIN - 1 stands for slot SET_FONT_PLAIN, as lists given to loadNamed
    // begin with slot 1.
    order[SET_FONT_PLAIN - 1] = "font";
    loadNamed({{"font", setOfKind(1, 23)}}, order);
    // 23 / 5 is 4 with the remainder dropped, so the count need not be a multiple of five.
    EXPECT_EQ(gTextDrawer.glyphsPerSize, 4);
}

TEST_F(StoreTest, ALoadStartsTheImageAreaAfreshAndForgetsEarlierSets) {
    loadNamed({{"a", setOfKind(1, 2)}, {"b", setOfKind(2, 3)}}, {"a", "b"});
    // Read before the second load, which rewrites the tables. Set a has numbers 1 and 2, so b
    // starts at 3, a number the second load doesn't reach.
    const int32_t bNumber = gImageTables.setFirstImage[2];
    loadNamed({{"a", setOfKind(1, 2)}}, {"a"});
    EXPECT_EQ(gGfxManager.setHead(2).imageCount, 0);
    EXPECT_EQ(gImageTables.images[bNumber].data, nullptr);
    EXPECT_EQ(gGfxManager.imageBytesUsed, static_cast<int32_t>(gImageTables.images[1].bytes + gImageTables.images[2].bytes));
}

TEST(SpriteSetNames, TheTableEndsWithNullAndNamesTheSetsTheCodeDraws) {
    // In this table the index is the slot number itself, unlike the lists of loadNamed, where
    // entry 0 is slot 1.
    const char* const* names = spriteSetNames();
    EXPECT_STREQ(names[SPRITE_SET_NAME_COUNT - 1], "null");
    EXPECT_STREQ(names[SET_TILE_DATA], "landscape\\tile_data");
    EXPECT_STREQ(names[SET_FLOATS], "interface\\floats");
    EXPECT_STREQ(names[SET_RESOURCE_PODS], "other\\resource_pods");
    EXPECT_STREQ(names[SET_FONT_PLAIN], "interface\\font_nembrel_aa");
    // The landscape theme's slots hold the placeholder until a theme loads.
    for (int32_t slot : {3, 7, 39, 40, 105, 119, 129, 130, 255, 275}) EXPECT_STREQ(names[slot], "tile_null");
    for (int32_t s = 1; s <= STARTUP_SET_COUNT; ++s) {
        ASSERT_NE(names[s], nullptr);
        // Strictly less, so that the terminating zero fits into the name buffer too.
        EXPECT_LT(std::strlen(names[s]), SPRITE_SET_NAME_BYTES);
        // A "null" before the end would stop the loader there and leave the later slots empty.
        EXPECT_STRNE(names[s], "null") << s;
    }
}

}  // namespace
