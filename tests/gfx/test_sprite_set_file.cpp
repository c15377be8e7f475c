// Damaged and hostile ".gm2" files: every one is refused whole, or loads
// with the images that are not whole streams left undrawable, and nothing
// is read outside the file (each fixture lives in an allocation of its own
// size, watched by the sanitizers).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/sprite_set_file.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using support::Gm2Layout;
using support::Gm2Set;

// Writes the lowest byte first, as the file stores its numbers, so 99 becomes 99, 0, 0, 0. There
// is no check against the size: at + 4 must not go past the end of b.
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// The 16-bit form of put32, with the same byte order and the same need for room, two bytes here.
void put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A palette set with everything a file can hold: extra palettes, points,
// a frame list, three images of which the last repeats the second.
Gm2Set fullSet() {
    Gm2Set set;
    set.kind = 2;
    set.extraPalettes.resize(2);
    // One point for each of three images takes the twelve values below, four to a point.
    set.pointsPerImage = 1;
    set.points = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    set.frameList = {1, 2, 3};
    for (int k = 0; k < 2; ++k) {
        // 5 x 4 = 20 cells, all index 5 in the first image and 6 in the second, but for one clear
        // cell in the top row. The top left pixel is not clear, which a later test relies on.
        std::vector<int32_t> cells(20, 5 + k);
        cells[3] = support::CELL_CLEAR;
        set.images.push_back(support::gm2StreamImage(2, 5, 4, cells));
    }
    // A repeat takes its picture from the image before it, so it cannot come first in a set.
    set.images.push_back(support::gm2RepeatImage(5, 4));
    return set;
}

// One way to spoil a good file. damage changes the bytes in place, finding the tables through the
// layout that writeGm2 filled in, and check is the answer the parser must give.
struct HostileCase {
    const char* what;
    std::function<void(Bytes&, const Gm2Layout&)> damage;
    SetFileCheck check;
};

// Counts that are negative or above a limit give BadCounts. Counts that are allowed but need more
// bytes than the file has give Truncated: 900 palettes pass the limit and then run past the end,
// and 0x7FFFFFFF images do the same. The table is built once, on the first call.
const std::vector<HostileCase>& hostileCases() {
    static const std::vector<HostileCase> cases = {
        {"empty", [](Bytes& b, const Gm2Layout&) { b.clear(); }, SetFileCheck::ShortHead},
        {"head cut short", [](Bytes& b, const Gm2Layout&) { b.resize(SPRITE_SET_HEAD_BYTES - 1); },
         SetFileCheck::ShortHead},
        {"nothing after the head", [](Bytes& b, const Gm2Layout&) { b.resize(SPRITE_SET_HEAD_BYTES); },
         SetFileCheck::Truncated},
        {"last byte missing", [](Bytes& b, const Gm2Layout&) { b.pop_back(); }, SetFileCheck::Truncated},
        {"image tables cut", [](Bytes& b, const Gm2Layout& l) { b.resize(l.headers + 5); }, SetFileCheck::Truncated},
        {"negative palette count", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_PALETTE_COUNT_AT, 0xFFFFFFFF); },
         SetFileCheck::BadCounts},
        {"too many palettes",
         [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_PALETTE_COUNT_AT, MAX_EXTRA_PALETTES + 1); },
         SetFileCheck::BadCounts},
        {"palettes past the end", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_PALETTE_COUNT_AT, 900); },
         SetFileCheck::Truncated},
        {"negative image count", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_IMAGE_COUNT_AT, 0x80000000u); },
         SetFileCheck::BadCounts},
        {"huge image count", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_IMAGE_COUNT_AT, 0x7FFFFFFF); },
         SetFileCheck::Truncated},
        {"huge point count",
         [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_POINTS_PER_IMAGE_AT, 0x7FFFFFFF); },
         SetFileCheck::Truncated},
        {"negative point count",
         [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_POINTS_PER_IMAGE_AT, 0xFFFFFFF0); },
         SetFileCheck::BadCounts},
        {"negative frame list",
         [](Bytes& b, const Gm2Layout&) { put16(b, support::GM2_FRAME_LIST_LENGTH_AT, 0x8001); },
         SetFileCheck::BadCounts},
        {"frame list past the end",
         [](Bytes& b, const Gm2Layout&) { put16(b, support::GM2_FRAME_LIST_LENGTH_AT, 0x7FFF); },
         SetFileCheck::Truncated},
        {"pixel data past the end",
         [](Bytes& b, const Gm2Layout& l) { put32(b, support::GM2_PIXEL_DATA_SIZE_AT, static_cast<uint32_t>(l.end - l.pixels + 1)); },
         SetFileCheck::Truncated},
        {"image offset past the data", [](Bytes& b, const Gm2Layout& l) { put32(b, l.offsets, 0x00100000); },
         SetFileCheck::ImagePastData},
        {"image size past the data", [](Bytes& b, const Gm2Layout& l) { put32(b, l.sizes + 4, 0x7FFFFFFF); },
         SetFileCheck::ImagePastData},
        {"offset and size wrapping 32 bits",
         [](Bytes& b, const Gm2Layout& l) {
             // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would look like a place inside the
             // pixel data. The range check must not add the two in 32 bits. The + 4 picks the
             // second image's entry in each table.
             put32(b, l.offsets + 4, 0xFFFFFFF0);
             put32(b, l.sizes + 4, 0x20);
         },
         SetFileCheck::ImagePastData},
        {"first image repeats", [](Bytes& b, const Gm2Layout& l) { b[l.headers + 15] = IMAGE_REPEATS_PREVIOUS; },
         SetFileCheck::BadRepeat},
        // A kind that names no encoding says nothing of how to read the images.
        {"kind 0", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_KIND_AT, 0); }, SetFileCheck::UnknownKind},
        {"kind 12", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_KIND_AT, 12); }, SetFileCheck::UnknownKind},
        {"kind 99", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_KIND_AT, 99); }, SetFileCheck::UnknownKind},
        {"kind 0xFFFFFFFF", [](Bytes& b, const Gm2Layout&) { put32(b, support::GM2_KIND_AT, 0xFFFFFFFF); },
         SetFileCheck::UnknownKind},
        // An action holds its directions in a byte.
        {"-1 directions", [](Bytes& b, const Gm2Layout&) { put16(b, support::GM2_DIRECTIONS_AT, 0xFFFF); },
         SetFileCheck::BadDirections},
        {"256 directions", [](Bytes& b, const Gm2Layout&) { put16(b, support::GM2_DIRECTIONS_AT, 256); },
         SetFileCheck::BadDirections},
    };
    return cases;
}

// Holds one good file, its layout and two numbered slots. Tests spoil copies, so base and the
// offsets in layout stay true to each other.
class HostileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        base = support::writeGm2(fullSet(), &layout);
        // Where loadAllSpriteSets would number the two slots' images.
        gImageTables.setFirstImage[1] = 1;
        // Slot 1 uses numbers 1 to 3 for its images, so starting slot 2 at 100 keeps the two
        // apart.
        gImageTables.setFirstImage[2] = 100;
    }
    Bytes base;
    Gm2Layout layout;
    // Gives the tests a data folder to write files in, for the loads that go by name.
    support::GameFolders folders;
};

// The refusals below mean something only if the file they start from is accepted.
TEST_F(HostileSetTest, TheUndamagedFileLoads) {
    SpriteSetFile file;
    ASSERT_EQ(parseSpriteSetFile(base.data(), base.size(), &file), SetFileCheck::Ok);
    ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(1, base.data(), base.size(), 1));
    EXPECT_EQ(gGfxManager.setHead(1).imageCount, 3);
    // The third image is the repeat, so this also shows that a repeat becomes drawable through the
    // image before it.
    for (int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(gImageTables.images[n].drawableAs(StreamEncoding::Palette8)) << n;
}

// Takes each damaged file along four ways: the parser alone, a load from memory into a slot, the
// cache, and a start-up load from disk. Every one must refuse it.
TEST_F(HostileSetTest, EachDamageIsFoundAndTheSetRefused) {
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.what);
        // A vector that shrinks keeps its old memory, so a read past the cut would go unnoticed in
        // this copy. That is why the bytes are copied once more into a vector of their own.
        Bytes bytes = base;
        c.damage(bytes, layout);
        // Exactly the file's bytes: a read past them is caught.
        const Bytes file(bytes.begin(), bytes.end());
        SpriteSetFile parsed;
        // The empty file may have a null pointer with its size of 0, so the size has to be looked
        // at before any byte is.
        EXPECT_EQ(parseSpriteSetFile(file.data(), file.size(), &parsed), c.check);
        EXPECT_FALSE(gGfxManager.loadSpriteSetFromBytes(1, file.data(), file.size(), 1));
        // A refused set leaves no trace: no images, no kind, no image bytes counted and no data
        // pointer in the table. The next case can then use the same slot with no cleaning up.
        EXPECT_EQ(gGfxManager.setHead(1).imageCount, 0);
        EXPECT_EQ(gGfxManager.setHead(1).kind, KIND_NONE);
        EXPECT_EQ(gGfxManager.imageBytesUsed, 0);
        EXPECT_EQ(gImageTables.images[1].data, nullptr);
        // The same file in the cache and as a start-up file on disk.
        CachedSetInfo info;
        // The cache reports a refusal by returning slot 0.
        EXPECT_EQ(gGfxManager.getCachedAnimationSetFromBytes(&info, file.data(), file.size(), 1, 0, 1), 0);
        ASSERT_TRUE(folders.writeData("gm\\hostile.gm2", file));
        // Takes the name without folder or ending; the outcome is read from the slot's image
        // count.
        gGfxManager.loadSpriteSet(2, "hostile", 1);
        EXPECT_EQ(gGfxManager.setHead(2).imageCount, 0);
    }
}

// 0 directions stands for one; up to 255 an action keeps them (more than 64
// turn by the facing unconverted).
TEST_F(HostileSetTest, DirectionsThatAnActionCanHoldLoad) {
    int32_t action = 0;
    for (int16_t directions : {0, 1, 64, 255}) {
        SCOPED_TRACE(directions);
        // Gives each file an action number of its own, 1 to 4, so no two of them share one in the
        // cache.
        ++action;
        Gm2Set set = fullSet();
        set.directions = directions;
        const Bytes file = support::writeGm2(set);
        EXPECT_TRUE(gGfxManager.loadSpriteSetFromBytes(1, file.data(), file.size(), 0));
        CachedSetInfo info;
        EXPECT_NE(gGfxManager.getCachedAnimationSetFromBytes(&info, file.data(), file.size(), 1, action, 1), 0);
        // The count is handed on as the file has it: 0 is still 0 here and has not been turned
        // into 1.
        EXPECT_EQ(info.directions, directions);
    }
}

TEST_F(HostileSetTest, ARefusedStartUpSetSaysWhy) {
    Bytes bytes = base;
    put32(bytes, support::GM2_KIND_AT, 99);
    const char* why = nullptr;
    // The last argument is optional and receives the reason for a refusal as text.
    EXPECT_FALSE(gGfxManager.loadSpriteSetFromBytes(1, bytes.data(), bytes.size(), 0, &why));
    EXPECT_STREQ(why, "a kind that names no image encoding");
    ASSERT_TRUE(folders.writeData("gm\\hostile.gm2", bytes));
    // Capturing has to start before the load, because the load by name gives its reason only as a
    // message on stderr.
    testing::internal::CaptureStderr();
    gGfxManager.loadSpriteSet(2, "hostile", 1);
    const std::string messages = testing::internal::GetCapturedStderr();
    // The message names the file and gives the same reason as the load from memory.
    EXPECT_NE(messages.find("hostile.gm2 refused: a kind that names no image encoding"), std::string::npos)
        << messages;
}

// A bad stream costs only its own image. The set loads, the image is marked as not drawable, the
// entry points skip it, and the images beside it still draw.
TEST_F(HostileSetTest, ImagesThatAreNotWholeStreamsLoadButAreNeverDrawn) {
    struct StreamCase {
        const char* what;
        Bytes stream;  // for a 5-pixel-wide palette image
    };
    const StreamCase cases[] = {
        {"no end byte", {0x00, 0x44, 0x05, 0xFF}},
        {"line wider than the image", {0x00, 0x45, 0x05, 0xFE}},
        {"skip past the width", {0x00, 0x85, 0xFF, 0xFE}},
        {"literal run past the stream", {0x00, 0x04, 1, 2}},
        {"nothing at all", {}},
    };
    // The back buffer is filled with a known value before the draws, so that any pixel written by
    // a bad stream can be seen.
    support::TestSurface display{12, 6, 12, 0, 0}, back{12, 6, 12, 1, 1};
    gGfxManager.useSurfaces(display.view(), back.view());
    gGfxManager.setBackBufferClipRows(0, back.height);
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        Gm2Set set = fullSet();
        // Only the first image gets the broken stream; the second stays whole and serves as the
        // comparison.
        set.images[0].data = c.stream;
        const Bytes file = support::writeGm2(set);
        ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(1, file.data(), file.size(), 0));
        const int32_t first = gImageTables.setFirstImage[1];
        EXPECT_EQ(gImageTables.images[first].drawable, 0);
        EXPECT_TRUE(gImageTables.images[first + 1].drawableAs(StreamEncoding::Palette8));
        std::fill(back.memory.begin(), back.memory.end(), 0x1234);
        // Plain, mirrored and clipped draws each have to respect the mark, the last one with the
        // image starting two columns left of the surface.
        gGfxManager.drawSprite(1, 1, 0, 0);
        gGfxManager.drawSpriteMirrored(1, 1, 0, 0, 0, 0);
        gGfxManager.drawSpriteClipped(1, 1, -2, 0);
        EXPECT_TRUE(std::all_of(back.memory.begin(), back.memory.end(), [](uint16_t p) { return p == 0x1234; }));
        // Shows that the surfaces and clips do let a good image through, so the untouched buffer
        // above is due to the mark.
        gGfxManager.drawSprite(1, 2, 0, 0);
        EXPECT_NE(back.at(0, 0), 0x1234);
        // Empties the slots for the next case. The image numbering, the surfaces and the clip rows
        // have to be set up again after it, in the lines that follow.
        gGfxManager.reset();
        gImageTables.setFirstImage[1] = 1;
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setBackBufferClipRows(0, back.height);
    }
}

// A stream is checked against the width in its image's header and not against the width it was
// written for. A 5-pixel line in a 4-pixel image would run over its right edge, so the image loads
// but is marked as not drawable.
TEST_F(HostileSetTest, AStreamValidatedForANarrowerWidthThanItsHeaderIsNotDrawn) {
    Gm2Set set = fullSet();
    set.images[0].width = 4;  // its lines are 5 pixels wide
    const Bytes file = support::writeGm2(set);
    ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(1, file.data(), file.size(), 0));
    EXPECT_EQ(gImageTables.images[gImageTables.setFirstImage[1]].drawable, 0);
}

}  // namespace
