/*
 * Checks that animated cursor files are turned into images and timed steps, and that broken ones
 * are refused with a telling message. Most tests describe a file as an AniLayout, let writeAniFile
 * turn it into bytes and pass those to readAnimatedCursor; the last test goes through the disk
 * with loadAnimatedCursorFile. Good files are compared pixel by pixel. Bad files come from two
 * places: bytes patched in a finished file, or a layout that contradicts itself before it is
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/cursor_file.h"
#include "platform/bytes.h"
#include "support/ani_writer.h"
#include "support/temp_dir.h"

namespace {

using platform::CursorAnimation;
using support::AniLayout;
using support::CursorFrameLayout;

// A failed read is reported here but does not stop the caller, which gets whatever the animation
// then holds. Callers therefore assert the image or step count before they index.
CursorAnimation readOk(const std::vector<uint8_t>& file) {
    CursorAnimation animation;
    std::string error;
    EXPECT_TRUE(readAnimatedCursor(file.data(), file.size(), &animation, &error)) << error;
    return animation;
}

// Pixels lie row by row from the top, so (20, 5) in a 32-wide image is index 5 * 32 + 20 = 180.
// Nothing checks the range: x and y must be inside the image.
uint32_t pixelAt(const platform::CursorImage& image, int x, int y) {
    return image.argb[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
}

TEST(CursorFile, ThirtyTwoBitFramesKeepTheirAlphaHotSpotAndSteps) {
    AniLayout ani;
    CursorFrameLayout first = support::solidCursorFrame(32, 0xFF102030);
    first.pixels[5 * 32 + 20] = 0x80FF0000;  // half-transparent red, row 5
    first.hotX = 3;
    first.hotY = 7;
    ani.frames = {first, support::solidCursorFrame(16, 0xFF00FF00)};
    // The expected durations follow from n * 1000 / 60: 6 gives 100 ms, 3 gives 50 ms and 12 gives
    // 200 ms.
    ani.rates = {6, 3, 12};
    // Three steps over two frames, starting with the second, so a reader that ignored the sequence
    // would fail on both the count and the order.
    ani.sequence = {1, 0, 1};
    CursorAnimation a = readOk(support::writeAniFile(ani));

    ASSERT_EQ(a.images.size(), 2u);
    const platform::CursorImage& image = a.images[0];
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.hotX, 3);
    EXPECT_EQ(image.hotY, 7);
    EXPECT_EQ(pixelAt(image, 0, 0), 0x00000000u);   // the transparent left half
    EXPECT_EQ(pixelAt(image, 31, 0), 0xFF102030u);
    EXPECT_EQ(pixelAt(image, 20, 5), 0x80FF0000u);  // rows come out top down
    // Row 26 is row 5 counted from the bottom (31 - 5). If the rows came out upside down, the red
    // pixel would be here.
    EXPECT_EQ(pixelAt(image, 20, 26), 0xFF102030u);
    EXPECT_EQ(a.images[1].width, 16);

    // Rates are sixtieths of a second, one per step of the sequence.
    ASSERT_EQ(a.steps.size(), 3u);
    EXPECT_EQ(a.steps[0].image, 1u);
    EXPECT_EQ(a.steps[0].durationMs, 100u);
    EXPECT_EQ(a.steps[1].image, 0u);
    EXPECT_EQ(a.steps[1].durationMs, 50u);
    EXPECT_EQ(a.steps[2].durationMs, 200u);
}

TEST(CursorFile, WithoutSequenceTheFramesPlayInOrderAtTheDisplayRate) {
    AniLayout ani;
    ani.frames = {support::solidCursorFrame(8, 0xFF0000FF), support::solidCursorFrame(8, 0xFFFF0000),
                   support::solidCursorFrame(8, 0xFF00FF00)};
    // One rate for the whole animation, used because no rates are given: 9 / 60 s is 150 ms for
    // each step.
    ani.displayRate = 9;
    ani.infoList = true;  // an odd-sized chunk before the frames must be stepped over with its pad
    CursorAnimation a = readOk(support::writeAniFile(ani));
    ASSERT_EQ(a.steps.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.steps[i].image, i);
        EXPECT_EQ(a.steps[i].durationMs, 150u);
    }
    // The corner lies in the right half, which solidCursorFrame leaves opaque; a pixel of the left
    // half would read as clear.
    EXPECT_EQ(pixelAt(a.images[2], 7, 7), 0xFF00FF00u);
}

TEST(CursorFile, PaletteFramesUseTheirMask) {
    // One row of four pixels: black, white, black under the mask (clear),
    // white under the mask (inverts the screen; drawn black).
    CursorFrameLayout mono;
    mono.width = 4;
    mono.height = 1;
    mono.bitCount = 1;
    mono.palette = {0x000000, 0xFFFFFF};
    mono.pixels = {0, 1, 0, 1};
    // Pixel and mask bit are read together: (0, 0) gives opaque black, (1, 0) opaque white, (0, 1)
    // a clear pixel and (1, 1) opaque black. These are the four values expected below.
    mono.mask = {0, 0, 1, 1};
    CursorFrameLayout sixteen;
    sixteen.width = 3;
    sixteen.height = 2;
    sixteen.bitCount = 4;
    sixteen.type = 1;  // an icon: the hot spot is its centre
    // Five colours where 4 bits could address sixteen. A short palette is accepted as long as no
    // pixel points past its end; the highest index used here is 4.
    sixteen.palette = {0x000000, 0x112233, 0x445566, 0x778899, 0xAABBCC};
    sixteen.pixels = {4, 3, 2, 1, 0, 4};
    CursorFrameLayout twentyFour;
    twentyFour.width = 2;
    twentyFour.height = 2;
    twentyFour.bitCount = 24;
    twentyFour.pixels = {0x00ABCDEF, 0, 0, 0x00123456};
    // The two masked pixels are black, so they come out clear, while the two coloured ones get
    // full alpha.
    twentyFour.mask = {0, 1, 1, 0};
    CursorFrameLayout alphaless = support::solidCursorFrame(2, 0x00445566);  // 32 bits, no alpha at all
    // Only the top left pixel is masked. The pixel below it is just as black but unmasked, so it
    // must come out as opaque black and not as clear.
    alphaless.mask = {1, 0, 0, 0};

    AniLayout ani;
    ani.frames = {mono, sixteen, twentyFour, alphaless};
    CursorAnimation a = readOk(support::writeAniFile(ani));
    ASSERT_EQ(a.images.size(), 4u);

    const std::vector<uint32_t> monoPixels(a.images[0].argb.begin(), a.images[0].argb.end());
    EXPECT_EQ(monoPixels, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF000000}));
    EXPECT_EQ(a.images[1].argb, (std::vector<uint32_t>{0xFFAABBCC, 0xFF778899, 0xFF445566, 0xFF112233, 0xFF000000,
                                                       0xFFAABBCC}));
    // The centre is rounded down: 3 / 2 = 1 across and 2 / 2 = 1 down.
    EXPECT_EQ(a.images[1].hotX, 1);
    EXPECT_EQ(a.images[1].hotY, 1);
    EXPECT_EQ(a.images[2].argb, (std::vector<uint32_t>{0xFFABCDEF, 0x00000000, 0x00000000, 0xFF123456}));
    // Without any alpha the mask decides: the masked black pixel is clear.
    EXPECT_EQ(a.images[3].argb, (std::vector<uint32_t>{0x00000000, 0xFF445566, 0xFF000000, 0xFF445566}));
}

// Replaces the 4 bytes at the first occurrence of `what` + offset.
void patchU32After(std::vector<uint8_t>& file, const char* what, size_t offset, uint32_t value) {
    auto it = std::search(file.begin(), file.end(), what, what + std::strlen(what));
    // ASSERT leaves this helper only, not the test that called it. The file then stays unpatched,
    // and the caller's check for a refusal fails as well.
    ASSERT_NE(it, file.end()) << what;
    size_t at = static_cast<size_t>(it - file.begin()) + offset;
    ASSERT_LE(at + 4, file.size());
    // The low byte goes first, as RIFF and bitmap fields are stored: 0x00050000 is written as 00
    // 00 05 00.
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The offset of the first frame's bitmap header inside the file.
size_t firstBitmapHeader(const std::vector<uint8_t>& file) {
    const char* icon = "icon";
    auto it = std::search(file.begin(), file.end(), icon, icon + 4);
    // 8 bytes of chunk id and size, then the 6-byte icon directory and its one 16-byte entry. The
    // tag must be present, since a search without a hit would give an offset past the end.
    return static_cast<size_t>(it - file.begin()) + 8 + 22;
}

TEST(CursorFile, DamagedFilesAreRefusedWithAReason) {
    AniLayout good;
    good.frames = {support::solidCursorFrame(32, 0xFF336699), support::solidCursorFrame(32, 0xFF996633)};
    const std::vector<uint8_t> base = support::writeAniFile(good);

    // The reason is a fragment of the expected message, so a case also fails when the file is
    // refused on other grounds.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // The fixed offsets follow the RIFF layout: the form type is at byte 8 and the first chunk's
    // id at byte 12. After "anih" or "icon", 4 is the chunk's size field and 8 its first data
    // byte. In the icon data, 14 and 18 are the frame's size and offset, and 22 is where the
    // bitmap header starts. 0xFFFFFFC0 is -64 as a signed height, the negative of the doubled
    // height that a 32-pixel frame stores for image and mask together.
    const Case cases[] = {
        {"empty file", [](std::vector<uint8_t>& f) { f.clear(); }, "no RIFF ACON"},
        {"another RIFF form", [](std::vector<uint8_t>& f) { std::memcpy(&f[8], "AVI ", 4); }, "no RIFF ACON"},
        {"cut in the middle of the frames", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }, "past"},
        {"chunk longer than the file", [](std::vector<uint8_t>& f) { patchU32After(f, "anih", 4, 0x7FFFFFF0); },
         "past the end"},
        {"no header", [](std::vector<uint8_t>& f) { std::memcpy(&f[12], "junk", 4); }, "no anih"},
        {"raw bitmap frames", [](std::vector<uint8_t>& f) { patchU32After(f, "anih", 8 + 32, 0); }, "raw bitmap"},
        {"frame offset outside its chunk",
         [](std::vector<uint8_t>& f) { patchU32After(f, "icon", 8 + 18, 0x10000); }, "outside its chunk"},
        {"frame size beyond its chunk", [](std::vector<uint8_t>& f) { patchU32After(f, "icon", 8 + 14, 0xFFFFFF00); },
         "outside its chunk"},
        {"frame width 0", [](std::vector<uint8_t>& f) { patchU32After(f, "icon", 8 + 22 + 4, 0); }, "size"},
        {"frame width 300", [](std::vector<uint8_t>& f) { patchU32After(f, "icon", 8 + 22 + 4, 300); }, "size"},
        {"negative frame height",
         [](std::vector<uint8_t>& f) { patchU32After(f, "icon", 8 + 22 + 8, 0xFFFFFFC0); }, "size"},
        {"16-bit frames",
         [](std::vector<uint8_t>& f) {
             // The bit count is a 16-bit field at byte 14 of the bitmap header. Changing its low
             // byte is enough, because the high byte of 32 is 0.
             size_t at = firstBitmapHeader(f) + 14;
             f[at] = 16;
         },
         "depth"},
        {"compressed bitmap", [](std::vector<uint8_t>& f) { f[firstBitmapHeader(f) + 16] = 1; }, "compressed"},
        {"bitmap header shorter than 40", [](std::vector<uint8_t>& f) { f[firstBitmapHeader(f)] = 12; }, "short"},
        {"not an icon", [](std::vector<uint8_t>& f) { patchU32After(f, "icon", 8, 0x00050000); }, "not an icon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over into the next one.
        std::vector<uint8_t> file = base;
        c.damage(file);
        CursorAnimation animation;
        std::string error;
        EXPECT_FALSE(readAnimatedCursor(file.data(), file.size(), &animation, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Here the contradiction is in the layout, and the writer produces the file around it. That
// reaches errors for which patching single bytes would be awkward, such as a missing mask or a
// wrong palette length.
TEST(CursorFile, FramesAndStepsThatDoNotAddUpAreRefused) {
    struct Case {
        const char* name;
        std::function<void(AniLayout&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a step shows a missing frame", [](AniLayout& s) { s.sequence = {0, 5}; }, "not there"},
        {"no frames at all", [](AniLayout& s) { s.frames.clear(); }, "no frames"},
        {"PNG frame",
         [](AniLayout& s) {
             s.frames[0].png = true;
         },
         "PNG"},
        {"palette larger than the depth allows",
         [](AniLayout& s) {
             s.frames[0].bitCount = 1;
             // One bit addresses two colours, so three entries are one too many.
             s.frames[0].palette.assign(3, 0xFFFFFF);
             // The frame was built with 32-bit colours, which are no palette indices. Index 0 is
             // valid, which leaves the palette's length as the thing at fault.
             s.frames[0].pixels.assign(s.frames[0].pixels.size(), 0);
         },
         "palette"},
        {"pixel outside a short palette",
         [](AniLayout& s) {
             s.frames[0].bitCount = 4;
             s.frames[0].palette = {0x000000, 0xFFFFFF};
             // Index 9 fits into 4 bits but not into a palette of two colours.
             s.frames[0].pixels.assign(s.frames[0].pixels.size(), 9);
         },
         "outside its palette"},
        {"mask missing from a palette frame",
         [](AniLayout& s) {
             s.frames[0].bitCount = 8;
             // A full palette and a valid index, so that the refusal can be put down to the
             // missing mask.
             s.frames[0].palette.assign(256, 0x123456);
             s.frames[0].pixels.assign(s.frames[0].pixels.size(), 1);
             s.frames[0].omitMask = true;
         },
         "mask"},
        {"more frames than a cursor has", [](AniLayout& s) { s.frames.assign(CURSOR_MAX_FRAMES + 1, s.frames[0]); },
         "too many frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AniLayout ani;
        // The one frame must be in place before make runs, because several cases edit frames[0].
        ani.frames = {support::solidCursorFrame(8, 0xFF336699)};
        c.make(ani);
        std::vector<uint8_t> file = support::writeAniFile(ani);
        CursorAnimation animation;
        std::string error;
        EXPECT_FALSE(readAnimatedCursor(file.data(), file.size(), &animation, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(CursorFile, ThirtyTwoBitFrameWithoutMaskStillReads) {
    AniLayout ani;
    ani.frames = {support::solidCursorFrame(4, 0xFF010203)};
    // With 32 bits the alpha channel can say what is clear, so the mask may be absent; a palette
    // frame without one is refused above.
    ani.frames[0].omitMask = true;
    CursorAnimation a = readOk(support::writeAniFile(ani));
    ASSERT_EQ(a.images.size(), 1u);
    EXPECT_EQ(pixelAt(a.images[0], 3, 3), 0xFF010203u);
}

TEST(CursorFile, FilesThatCannotBeReadOrAreTooLargeAreRefused) {
    support::TempDir dir;
    CursorAnimation animation;
    std::string error;
    EXPECT_FALSE(loadAnimatedCursorFile(dir.path() + "/none.ani", &animation, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);

    AniLayout small;
    small.frames = {support::solidCursorFrame(8, 0xFF000000)};
    std::vector<uint8_t> huge = support::writeAniFile(small);
    // One byte over the limit. The file begins as a valid cursor and is padded with zeros, so its
    // size is what must be refused.
    huge.resize(CURSOR_MAX_FILE_BYTES + 1, 0);
    ASSERT_TRUE(dir.write("huge.ani", huge));
    EXPECT_FALSE(loadAnimatedCursorFile(dir.file("huge.ani"), &animation, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);

    AniLayout ani;
    ani.frames = {support::solidCursorFrame(8, 0xFF00FF00)};
    ASSERT_TRUE(dir.write("ok.ani", support::writeAniFile(ani)));
    EXPECT_TRUE(loadAnimatedCursorFile(dir.file("ok.ani"), &animation, &error)) << error;
    // The animation object was already passed to two failed loads; after a good one it must hold
    // just this file's image.
    EXPECT_EQ(animation.images.size(), 1u);
}

}  // namespace
