// The picture pool: bottom and top areas and their limits, damaged ".tgx"
// files, and drawing pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/gfx_manager.h"
#include "gfx/image_stream.h"
#include "gfx/pixel_format.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/picture_writer.h"
#include "support/sprite_set_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using support::rgb555;

// A 2 x 2 picture of one colour, padded after its end byte to `bytes` in all.
Bytes pictureOfSize(size_t bytes, uint16_t colour = rgb555(31, 0, 0)) {
    // Four cells of one colour make the 2 x 2 picture. The zeros added by the resize come after
    // the end byte, so they change the file's length and not its image.
    Bytes file = support::writeTgx(2, 2, std::vector<int32_t>(4, colour));
    // The larger of the two sizes is taken, so a small `bytes` cannot cut the picture short:
    // asking for 12 gives at least the whole file.
    file.resize(std::max(bytes, file.size()), 0);
    return file;
}

// Each test gets a fresh fixture with its own data folder and a reset game, so picture numbers
// start again at 0 from the bottom and 99 from the top.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
    }
    // Returns the bare name, because the loaders look names up inside the gfx folder themselves;
    // this lets a call be nested in a load. Writing under a name already used replaces that file.
    std::string add(const std::string& name, const Bytes& file) {
        EXPECT_TRUE(folders.writeData("gfx\\" + name, file));
        return name;
    }
    support::GameFolders folders;
};

TEST_F(PictureTest, BottomPicturesFollowEachOtherUpToThePoolsEnd) {
    EXPECT_EQ(gGfxManager.loadPicture(add("a.tgx", pictureOfSize(1000)).c_str()), 0);
    EXPECT_EQ(gGfxManager.loadPicture(add("b.tgx", pictureOfSize(1000)).c_str()), 1);
    EXPECT_EQ(gGfxManager.pictures[0].poolOffset, 0u);
    EXPECT_EQ(gGfxManager.pictures[1].poolOffset, 1000u);
    // The record after the last picture holds the end of the used bytes, here 2 x 1000, which is
    // where the next bottom picture will start.
    EXPECT_EQ(gGfxManager.pictures[2].poolOffset, 2000u);
    EXPECT_EQ(gGfxManager.pictureWidth(1), 2);
    EXPECT_EQ(gGfxManager.pictureHeight(1), 2);

    // One byte past the pool's 10,100,000 fails and changes nothing; ending
    // exactly there succeeds.
    EXPECT_EQ(gGfxManager.loadPicture(add("over.tgx", pictureOfSize(STANDARD_POOL_SIZE - 2000 + 1)).c_str()), -1);
    // The refused load must leave both the count and the end record alone, or the exact fit below
    // would start from the wrong offset.
    EXPECT_EQ(gGfxManager.pictureCount, 2);
    EXPECT_EQ(gGfxManager.pictures[2].poolOffset, 2000u);
    EXPECT_EQ(gGfxManager.loadPicture(add("fits.tgx", pictureOfSize(STANDARD_POOL_SIZE - 2000)).c_str()), 2);
    EXPECT_EQ(gGfxManager.pictures[3].poolOffset, STANDARD_POOL_SIZE);

    // Emptying the pool starts again at 0.
    gGfxManager.pictureCount = 0;
    // Setting the count to 0 is all it takes to empty the bottom area: the next load writes record
    // 0 and a new end record 1 over the old ones.
    EXPECT_EQ(gGfxManager.loadPicture("b.tgx"), 0);
    EXPECT_EQ(gGfxManager.pictures[1].poolOffset, 1000u);
}

TEST_F(PictureTest, TopPicturesCountDownFromTheEndOfThePool) {
    gGfxManager.resetTopPictures();
    EXPECT_EQ(gGfxManager.loadPictureFromTop(add("a.tgx", pictureOfSize(500)).c_str()), 99);
    EXPECT_EQ(gGfxManager.loadPictureFromTop(add("b.tgx", pictureOfSize(700)).c_str()), 98);
    // A top picture's offset is the end of the free space less its file size: 10,100,000 - 500 =
    // 10,099,500, then 700 less is 10,098,800.
    EXPECT_EQ(gGfxManager.pictures[99].poolOffset, 10099500u);
    EXPECT_EQ(gGfxManager.pictures[98].poolOffset, 10098800u);
    // pictureTop is the number the next top picture will get, one below the last one loaded.
    EXPECT_EQ(gGfxManager.pictureTop, 97);
    // Both areas at once.
    EXPECT_EQ(gGfxManager.loadPicture("a.tgx"), 0);
    EXPECT_EQ(gGfxManager.pictureWidth(99), 2);
    // The same file loaded into both areas takes up bytes of its own in each.
    EXPECT_NE(gGfxManager.pictureStream(0), gGfxManager.pictureStream(99));
    gGfxManager.resetTopPictures();
    EXPECT_EQ(gGfxManager.loadPictureFromTop("b.tgx"), 99);
    // After the reset the offset counts from the pool's end again: 10,100,000 - 700.
    EXPECT_EQ(gGfxManager.pictures[99].poolOffset, 10099300u);
}

TEST_F(PictureTest, TheTwoAreasNeverReachIntoEachOther) {
    // Two of these need 12,000,000 bytes, more than the pool holds, though either one fits alone.
    add("big.tgx", pictureOfSize(6000000));
    EXPECT_EQ(gGfxManager.loadPicture("big.tgx"), 0);
    // A top picture that would reach into the bottom picture fails.
    EXPECT_EQ(gGfxManager.loadPictureFromTop("big.tgx"), -1);
    EXPECT_EQ(gGfxManager.pictureTop, 99);
    // The failed load used up no number, so this one still gets 99. It starts at 7,100,000, which
    // leaves a gap of exactly 1,100,000 bytes above the bottom picture.
    EXPECT_EQ(gGfxManager.loadPictureFromTop(add("third.tgx", pictureOfSize(3000000)).c_str()), 99);
    // And a bottom one that would reach into the top picture.
    EXPECT_EQ(gGfxManager.loadPicture(add("more.tgx", pictureOfSize(1100001)).c_str()), -1);
    EXPECT_EQ(gGfxManager.loadPicture(add("rest.tgx", pictureOfSize(1100000)).c_str()), 1);
}

TEST_F(PictureTest, PictureNumbersStopWhereTheOtherAreaBegins) {
    // Tiny files, so that the 100 records run out long before the bytes do.
    add("p.tgx", pictureOfSize(12));
    // With no top pictures the bottom takes 0-98: record 99 then ends it.
    for (int32_t n = 0; n < 99; ++n) ASSERT_EQ(gGfxManager.loadPicture("p.tgx"), n);
    EXPECT_EQ(gGfxManager.loadPicture("p.tgx"), -1);
    EXPECT_EQ(gGfxManager.pictureCount, 99);
    // pictureTop is still 99, but that record now holds the bottom's end, so a top picture may not
    // take it.
    EXPECT_EQ(gGfxManager.loadPictureFromTop("p.tgx"), -1);

    // Top pictures go down to just above the bottom's end record, never to
    // record -1.
    gGfxManager.pictureCount = 3;
    // With three bottom pictures record 3 is their end, so the top area may take 99 down to 4.
    for (int32_t n = 99; n > 3; --n) ASSERT_EQ(gGfxManager.loadPictureFromTop("p.tgx"), n);
    EXPECT_EQ(gGfxManager.loadPictureFromTop("p.tgx"), -1);
    EXPECT_EQ(gGfxManager.pictureTop, 3);
    // A fourth bottom picture would need record 4 for its end, and that belongs to a top picture.
    EXPECT_EQ(gGfxManager.loadPicture("p.tgx"), -1);
    gGfxManager.pictureCount = 0;
    EXPECT_EQ(gGfxManager.loadPicture("p.tgx"), 0);
    EXPECT_EQ(gGfxManager.loadPicture("p.tgx"), 1);
    EXPECT_EQ(gGfxManager.loadPicture("p.tgx"), 2);
    EXPECT_EQ(gGfxManager.loadPicture("p.tgx"), -1);
    EXPECT_EQ(gGfxManager.pictureWidth(4), 2);  // the top pictures stay
}

TEST_F(PictureTest, DamagedPicturesAreRefusedAndChangeNothing) {
    // The first eight bytes of a file are its width and height and the line data follows, which is
    // why the cases below cut or splice at 8.
    const Bytes good = support::writeTgx(3, 2, {1, 2, 3, 4, 5, 6});
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"size only", Bytes(good.begin(), good.begin() + 8)},
        {"size cut", Bytes(good.begin(), good.begin() + 6)},
        {"no end byte", Bytes(good.begin(), good.end() - 1)},
        {"zero width", support::writeTgxWithStream(0, 2, {0x00, 0xFE})},
        {"width past 31 bits", support::writeTgxWithStream(0x80000000u, 2, {0x00, 0xFE})},
        {"height past 31 bits", support::writeTgxWithStream(3, 0x80000000u, {0x00, 0xFE})},
        // Larger than any screen: the layouts would sum past 32 bits.
        {"width 0x7FFFFFFF", support::writeTgxWithStream(0x7FFFFFFF, 2, {0x00, 0xFE})},
        {"width 0x7FFFFFFE", support::writeTgxWithStream(0x7FFFFFFE, 2, {0x00, 0xFE})},
        {"height 0x7FFFFFFF", support::writeTgxWithStream(3, 0x7FFFFFFF, {0x00, 0xFE})},
        {"both 0x7FFFFFFF", support::writeTgxWithStream(0x7FFFFFFF, 0x7FFFFFFF, {0x00, 0xFE})},
        {"one column past the widest screen", support::writeTgxWithStream(1281, 2, {0x00, 0xFE})},
        {"one row past the tallest screen", support::writeTgxWithStream(3, 1025, {0x00, 0xFE})},
        {"lines wider than the picture", support::writeTgxWithStream(2, 2, Bytes(good.begin() + 8, good.end()))},
        {"run past the end", support::writeTgxWithStream(3, 1, {0x00, 0x02, 0x11, 0x22})},
    };
    // One good picture goes in first, so that a refusal that disturbed the count or the end record
    // would show.
    ASSERT_EQ(gGfxManager.loadPicture(add("good.tgx", good).c_str()), 0);
    gGfxManager.resetTopPictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, and both loaders must refuse it, since each has its
        // own record and offset to leave unchanged.
        add("bad.tgx", c.file);
        EXPECT_EQ(gGfxManager.loadPicture("bad.tgx"), -1);
        EXPECT_EQ(gGfxManager.loadPictureFromTop("bad.tgx"), -1);
        EXPECT_EQ(gGfxManager.pictureCount, 1);
        EXPECT_EQ(gGfxManager.pictureTop, 99);
        EXPECT_EQ(gGfxManager.pictures[1].poolOffset, good.size());
        // Record 1 has an offset but is just the end mark, so it gives no stream.
        EXPECT_EQ(gGfxManager.pictureStream(1), nullptr);
    }
    EXPECT_EQ(gGfxManager.loadPicture("missing.tgx"), -1);
    EXPECT_EQ(gGfxManager.pictureFileExists("good.tgx"), 1);
    EXPECT_EQ(gGfxManager.pictureFileExists("missing.tgx"), 0);
    add("zero.tgx", {});
    // A file of no bytes counts as not existing.
    EXPECT_EQ(gGfxManager.pictureFileExists("zero.tgx"), 0);
    // A name that would leave the folder is not looked up.
    EXPECT_EQ(gGfxManager.loadPicture("..\\good.tgx"), -1);
}

TEST_F(PictureTest, TheLargestScreenSizeLoads) {
    // Both limits are inclusive: 1280 x 1024 loads, while 1281 columns or 1025 rows are refused in
    // the damaged cases.
    add("full.tgx", support::writeTgxWithStream(1280, 1024, {0x00, 0xFE}));
    EXPECT_EQ(gGfxManager.loadPicture("full.tgx"), 0);
    EXPECT_EQ(gGfxManager.pictureWidth(0), 1280);
    EXPECT_EQ(gGfxManager.pictureHeight(0), 1024);
    // The height of 1 is within its limit, so the width alone causes the refusal.
    add("wide.tgx", support::writeTgxWithStream(0x7FFFFFFF, 1, {0x00, 0xFE}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(gGfxManager.loadPicture("wide.tgx"), -1);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("wide.tgx refused: larger than 1280 x 1024"), std::string::npos) << messages;
}

TEST_F(PictureTest, TheFlagTellsWhetherTheFirstLineStartsWithASkipOrAnEnd) {
    using support::CELL_CLEAR;
    // A coloured first cell gives flag 0 and a clear one gives flag 1; the other three cells are
    // the same in both files.
    add("framed.tgx", support::writeTgx(2, 2, {rgb555(1, 1, 1), 7, 8, 9}));
    add("open.tgx", support::writeTgx(2, 2, {CELL_CLEAR, 7, 8, 9}));
    ASSERT_EQ(gGfxManager.loadPicture("framed.tgx"), 0);
    ASSERT_EQ(gGfxManager.loadPicture("open.tgx"), 1);
    EXPECT_EQ(gGfxManager.testPictureFlag(0), 0);
    EXPECT_EQ(gGfxManager.testPictureFlag(1), 1);
    EXPECT_EQ(gGfxManager.testPictureFlag(2), 0);   // not loaded
    EXPECT_EQ(gGfxManager.testPictureFlag(-1), 0);
    EXPECT_EQ(gGfxManager.testPictureFlag(100), 0);
}

class PictureDrawTest : public PictureTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the game and picks the pixel format, and
        // pictures are converted to that format as they load.
        PictureTest::SetUp();
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setScreenClipRows(0, display.height);
        gGfxManager.setBackBufferClipRows(0, back.height);
        gGfxManager.setScreenClip(0, 0, display.width, display.height);
        // Twelve white pixels, 4 x 3, are the unit the counts in these tests are made of.
        add("pic.tgx", support::writeTgx(4, 3, std::vector<int32_t>(12, rgb555(31, 31, 31))));
        ASSERT_EQ(gGfxManager.loadPicture("pic.tgx"), 0);
    }
    int count(support::TestSurface& s, uint16_t colour) {
        // Counts over the surface's entire memory, so a pixel drawn in the wrong place is noticed
        // too.
        return static_cast<int>(std::count(s.memory.begin(), s.memory.end(), colour));
    }
    // The background 0x0421 is 1 in each of red, green and blue, the darkest grey above black. The
    // display has 20 x 10 = 200 pixels of it.
    support::TestSurface display{20, 10, 20, 0, 0, 0x0421};
    support::TestSurface back{20, 10, 20, 1, 1, 0x0421};
};

TEST_F(PictureDrawTest, PicturesDrawIntoTheAltTargetClippedOrNot) {
    gGfxManager.altTarget = TARGET_DISPLAY;
    // At (18, 8) on a 20 x 10 surface two columns and two rows remain, so 4 of the 12 pixels are
    // drawn.
    gGfxManager.drawPicture(0, 18, 8);  // clipped at the right and bottom
    EXPECT_EQ(count(display, 0x7FFF), 4);
    EXPECT_EQ(display.at(19, 9), 0x7FFF);
    gGfxManager.target = TARGET_BACK_BUFFER;
    gGfxManager.altTarget = TARGET_BACK_BUFFER;
    gGfxManager.drawPictureToAltTarget(0, 2, 2);
    EXPECT_EQ(count(back, 0x7FFF), 12);
    EXPECT_EQ(gGfxManager.target, TARGET_BACK_BUFFER);
    // Into the display while the target stays the back buffer.
    gGfxManager.altTarget = TARGET_DISPLAY;
    gGfxManager.drawPictureToAltTarget(0, 0, 0);
    // The 4 pixels from the clipped corner plus 12 new ones; the two places do not overlap.
    EXPECT_EQ(count(display, 0x7FFF), 16);
    EXPECT_EQ(gGfxManager.target, TARGET_BACK_BUFFER);
}

TEST_F(PictureDrawTest, TranslucentLevelsAtTheirEnds) {
    gGfxManager.altTarget = TARGET_DISPLAY;
    // The level is the background's share out of 32: 32 leaves the background as it was, and -1 is
    // out of range and draws nothing, so all 200 pixels stay.
    gGfxManager.drawPictureTranslucentToAltTarget(0, 0, 0, 32);
    gGfxManager.drawPictureTranslucentToAltTarget(0, 0, 0, -1);
    EXPECT_EQ(count(display, 0x0421), 200);
    // Level 0 gives the background no share, so the picture is drawn solid.
    gGfxManager.drawPictureTranslucentToAltTarget(0, 0, 0, 0);
    EXPECT_EQ(count(display, 0x7FFF), 12);
    // Half of white over a background that halves to black.
    gGfxManager.drawPictureTranslucentToAltTarget(0, 5, 0, 16);
    // 31 x 16 / 32 rounds down to 15, and the background's 1 halves to 0.
    EXPECT_EQ(display.at(5, 0), rgb555(15, 15, 15));
    // This picture covers columns 5 to 8, clear of the first one in columns 0 to 3, so 2 x 12
    // background pixels are gone.
    EXPECT_EQ(count(display, 0x0421), 200 - 24);
}

TEST_F(PictureDrawTest, In565PicturesAreConvertedAtLoad) {
    // The format has to change before the load, since the conversion happens there and not when
    // drawing.
    support::usePixelFormat(PIXEL_FORMAT_565);
    add("red.tgx", support::writeTgx(1, 1, {rgb555(31, 0, 0)}));
    const int32_t n = gGfxManager.loadPicture("red.tgx");
    gGfxManager.altTarget = TARGET_DISPLAY;
    gGfxManager.drawPicture(n, 0, 0);
    // Files hold 555 colours. Red sits one bit higher in 565, so an unconverted pixel would not
    // match.
    EXPECT_EQ(display.at(0, 0), convert555To565(rgb555(31, 0, 0)));
}

}  // namespace
