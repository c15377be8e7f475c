/*
 * Checks the geometry and memory helpers mostly with tables of inputs and results, many of them
 * placed on both sides of a threshold. On the screen y grows downwards, so a negative y difference
 * means up. The direction and distance methods also leave their working values in the Geometry
 * object, which the tests read after the call; the other helpers are static and keep nothing.
 * Buffers are filled with a marker beforehand, so a write past the requested length shows up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "app/geometry.h"
#include "app/memory_helper.h"

namespace {

TEST(Geometry, Direction8) {
    struct Case {
        int32_t x1, y1, x2, y2;
        // 0 is up and the codes run clockwise in eighths of a turn to 7, up-left; 15 means that
        // both points are the same.
        int32_t code;
    };
    // A direction is straight only if one distance is more than twice the other, otherwise
    // diagonal. Left 7 and down 3 gives 7 > 6, so plain left, code 6.
    const Case cases[] = {
        {0, 0, 3, -1, 2},   // 3 > 2 x 1: right
        {0, 0, 2, -1, 1},   // 2 is not > 2: up-right
        {0, 0, 0, -5, 0},   {0, 0, 1, -3, 0},  {0, 0, 1, -2, 1},  {0, 0, 4, 0, 2},
        {0, 0, 2, 2, 3},    {0, 0, 0, 9, 4},   {0, 0, -2, 2, 5},  {0, 0, -7, 3, 6},
        {0, 0, -1, -1, 7},  {5, 5, 5, 5, 15},  {10, 10, 3, 10, 6}, {-3, -3, -3, 100, 4},
    };
    Geometry g;
    for (const Case& c : cases) {
        EXPECT_EQ(g.direction8(c.x1, c.y1, c.x2, c.y2), c.code) << c.x2 - c.x1 << "," << c.y2 - c.y1;
        EXPECT_EQ(g.directionCode, c.code);
        EXPECT_EQ(g.absDx, std::abs(c.x2 - c.x1));
        EXPECT_EQ(g.absDy, std::abs(c.y2 - c.y1));
    }
}

TEST(Geometry, Direction16AndItsRatioBands) {
    struct Case {
        int32_t dx, dy;
        int32_t ratio;
        int32_t code;
    };
    // The ratio is the shorter distance in percent of the longer. Codes run clockwise from 60, up,
    // in sixteenths of a turn: up to 25 is straight, 26 to 74 lies between, and 75 or more is
    // diagonal. Equal points give ratio 100 and their own code, 76.
    const Case cases[] = {
        {10, -5, 50, 63},
        // Each quadrant and major axis at ratios 25 | 26 and 74 | 75.
        {100, -25, 25, 64},  {100, -26, 26, 63},  {100, -74, 74, 63},  {100, -75, 75, 62},
        {100, 25, 25, 64},   {100, 26, 26, 65},   {100, 75, 75, 66},
        {-100, -25, 25, 72}, {-100, -26, 26, 73}, {-100, -75, 75, 74},
        {-100, 25, 25, 72},  {-100, 26, 26, 71},  {-100, 75, 75, 70},
        {-25, -100, 25, 60}, {-26, -100, 26, 75}, {-75, -100, 75, 74},
        {25, -100, 25, 60},  {26, -100, 26, 61},  {75, -100, 75, 62},
        {-25, 100, 25, 68},  {-26, 100, 26, 69},  {-75, 100, 75, 70},
        {25, 100, 25, 68},   {26, 100, 26, 67},   {75, 100, 75, 66},
        {7, 7, 100, 66},     {0, 9, 0, 68},       {0, 0, 100, 76},
    };
    Geometry g;
    for (const Case& c : cases) {
        // Starting from (3, 4) instead of the origin makes sure that differences are used, not the
        // end point itself.
        EXPECT_EQ(g.direction16WithRatio(3, 4, 3 + c.dx, 4 + c.dy), c.ratio) << c.dx << "," << c.dy;
        EXPECT_EQ(g.directionCode, c.code) << c.dx << "," << c.dy;
    }
}

TEST(Geometry, DistancesAndPercent) {
    Geometry g;
    // The distance is the sum along both axes, 3 + 8 = 11, not the straight line. The smaller part
    // is kept as minor and the larger as major.
    EXPECT_EQ(g.axisDistance(1, 10, 4, 2), 11);
    EXPECT_EQ(g.absDx, 3);
    EXPECT_EQ(g.absDy, 8);
    EXPECT_EQ(g.minorDistance, 3);
    EXPECT_EQ(g.majorDistance, 8);
    EXPECT_EQ(g.axisDistance(-5, 0, 5, 0), 10);
    EXPECT_EQ(g.minorDistance, 0);
    EXPECT_EQ(g.majorDistance, 10);

    // Results are cut towards zero, so -3.5 becomes -3. The last row passes through 30000000000,
    // which needs more than 32 bits before the division by 100.
    const struct {
        int32_t value, percent, result;
    } percents[] = {{-7, 50, -3}, {7, 50, 3}, {200, 33, 66}, {-1, 99, 0}, {2000000000, 15, 300000000}};
    for (const auto& p : percents) {
        EXPECT_EQ(Geometry::percentOf(p.value, p.percent), p.result) << p.value << " " << p.percent;
    }
}

TEST(Geometry, BearingsAndTurns) {
    // Bearings are degrees clockwise from up, from 0 to below 360. A vector of no length gives 90.
    const struct {
        double dx, dy;
        double bearing;
    } bearings[] = {
        {1, -1, 45},  {-1, 0, 270}, {0, -1, 0},    {1, 0, 90},  {0, 1, 180},
        {-1, -1, 315}, {1, 1, 135}, {-1, 1, 225},  {0, 0, 90},  {3, -4, 36.86989764584402},
    };
    for (const auto& b : bearings) {
        EXPECT_NEAR(Geometry::bearingOfVector(b.dx, b.dy), b.bearing, 1e-6) << b.dx << "," << b.dy;
    }
    EXPECT_NEAR(Geometry::bearingBetweenPoints(10, 10, 11, 9), 45, 1e-6);
    EXPECT_NEAR(Geometry::bearingBetweenPoints(10, 10, 10, 30), 180, 1e-6);

    const struct {
        double a, b;
        double difference;
        // 1 if the shorter way from a to b runs clockwise, as from 350 to 10. Equal angles count
        // as positive. At exactly half a turn the order decides: 0 to 180 gives 0, but 180 to 0
        // gives 1.
        int32_t positive;
    } turns[] = {
        {350, 10, 20, 1}, {10, 350, 20, 0}, {90, 180, 90, 1}, {180, 90, 90, 0},
        {0, 180, 180, 0}, {180, 0, 180, 1}, {45, 45, 0, 1},   {0, 179, 179, 1},
    };
    for (const auto& t : turns) {
        EXPECT_DOUBLE_EQ(Geometry::angleDifference(t.a, t.b), t.difference) << t.a << " " << t.b;
        EXPECT_EQ(Geometry::isTurnPositive(t.a, t.b), t.positive) << t.a << " " << t.b;
    }
}

TEST(Geometry, ChecksumsAndByteRotation) {
    // The bytes form the little-endian word 0x64636261, which rotated left by one bit is
    // 0xC8C6C4C2, the number expected here.
    EXPECT_EQ(Geometry::checksumWords(4, "abcd"), 3368469698u);
    EXPECT_EQ(Geometry::checksumWords(6, "abcdef"), 3368469698u) << "a partial word is ignored";
    EXPECT_EQ(Geometry::checksumWords(3, "abc"), 0u);
    EXPECT_EQ(Geometry::checksumWords(-4, "abcd"), 0u);
    // Two words: rotl(rotl(w0) + w1), with the carry out of bit 31 lost
    // before the rotation and bit 31 coming round to bit 0.
    const uint8_t data[8] = {0x00, 0x00, 0x00, 0xC0, 0x01, 0x00, 0x00, 0x80};
    // The first word turns into 0x80000001; adding 0x80000001 overflows to 2, and the rotation
    // makes it 4.
    EXPECT_EQ(Geometry::checksumWords(8, data), 0x00000004u);
    // The mask applies to each word before it is added: 0x40000000 turns into 0x80000000, adding 1
    // gives 0x80000001, and the rotation gives 3.
    EXPECT_EQ(Geometry::checksumWordsMasked(8, data, 0x7FFFFFFFu), 0x00000003u);
    EXPECT_EQ(Geometry::checksumWordsMasked(4, "abcd", 0xFFFFFFFFu), 3368469698u);
    EXPECT_EQ(Geometry::checksumWordsMasked(4, "abcd", 0), 0u);

    // Long runs, whole blocks of four words and a tail, summed word by word
    // from their little-endian bytes.
    std::vector<uint8_t> run(101);
    // An odd multiplier gives all 101 bytes different values, so no two words of the run are
    // alike.
    for (size_t i = 0; i < run.size(); ++i) run[i] = static_cast<uint8_t>(i * 37 + 200);
    // 16 is one block exactly, 20 adds a single word, 33 leaves one byte over, and 101 is six
    // blocks, a word and a byte.
    for (int32_t bytes : {16, 20, 33, 64, 101}) {
        for (uint32_t mask : {0xFFFFFFFFu, 0x07070707u}) {
            uint32_t expected = 0;
            for (int32_t at = 0; at + 4 <= bytes; at += 4) {
                // The top byte is made unsigned before its shift by 24, which could otherwise run
                // into the sign bit of an int.
                const uint32_t word = run[at] | (run[at + 1] << 8) | (run[at + 2] << 16) |
                                      (static_cast<uint32_t>(run[at + 3]) << 24);
                expected += word & mask;
                expected = (expected << 1) | (expected >> 31);
            }
            EXPECT_EQ(Geometry::checksumWordsMasked(bytes, run.data(), mask), expected) << bytes << " " << mask;
        }
    }

    EXPECT_EQ(Geometry::rotateByteLeft(0x81, 1), 0x03);
    EXPECT_EQ(Geometry::rotateByteLeft(0x81, 7), 0xC0);
    EXPECT_EQ(Geometry::rotateByteLeft(0x81, 0), 0x81);
    EXPECT_EQ(Geometry::rotateByteLeft(0x81, 8), 0x81);
    // Counts of 8 and above or below 0 are not wrapped into range: here both 8 and -1 leave the
    // byte as it was.
    EXPECT_EQ(Geometry::rotateByteLeft(0x81, -1), 0x81);
}

TEST(MemoryHelper, FillsAndCopies) {
    uint8_t bytes[600];
    std::memset(bytes, 0xEE, sizeof bytes);
    MemoryHelper::fillBytes(517, 0x5A, bytes);
    EXPECT_EQ(bytes[516], 0x5A);
    EXPECT_EQ(bytes[517], 0xEE);
    MemoryHelper::fillBytes(0, 0x11, bytes);
    MemoryHelper::fillBytes(-3, 0x11, bytes);
    EXPECT_EQ(bytes[0], 0x5A);

    // The length is in bytes, not values: 6 bytes hold 0x1234 three times, low byte first.
    MemoryHelper::fill16(6, 0x1234, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 7), (std::vector<uint8_t>{0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x5A}));
    // Five bytes have room for two values; the 0x34 in the fifth is left from the fill before.
    MemoryHelper::fill16(5, 0xABCD, bytes);
    EXPECT_EQ(bytes[3], 0xAB);
    EXPECT_EQ(bytes[4], 0x34) << "an odd last byte is left";

    uint8_t source[300];
    for (int i = 0; i < 300; ++i) source[i] = static_cast<uint8_t>(i * 7);
    MemoryHelper::copyBytes(273, source, bytes);
    EXPECT_EQ(std::memcmp(bytes, source, 273), 0);
    EXPECT_EQ(bytes[273], 0x5A);

    // The fourth byte is a marker: a copy done as a whole 32-bit word would overwrite it.
    uint8_t tick[4] = {0, 0, 0, 0x77};
    const uint8_t due[4] = {0x10, 0x20, 0x30, 0x40};
    MemoryHelper::copyThreeBytes(due, tick);
    EXPECT_EQ(std::vector<uint8_t>(tick, tick + 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x77}));
}

TEST(MemoryHelper, NamesCutAtTheFirstDotWithinTheirRoom) {
    const struct {
        const char* name;
        size_t room;
        const char* cut;
    } cuts[] = {
        {"mbink07.intro.bik", 81, "mbink07"}, {"noextension", 81, "noextension"}, {".hidden", 81, ""},
        {"abcdefgh.map", 5, "abcd"},          {"abc", 1, ""},
    };
    for (const auto& c : cuts) {
        // One byte more than the largest room, so the marker at out[c.room] exists in each row.
        char out[82];
        std::memset(out, 'X', sizeof out);
        // The room includes the closing zero: with 5 only four letters fit, and with 1 the result
        // is empty.
        size_t n = MemoryHelper::copyToDot(c.name, out, c.room);
        EXPECT_STREQ(out, c.cut) << c.name;
        EXPECT_EQ(n, std::strlen(c.cut));
        EXPECT_EQ(out[c.room], 'X') << "nothing is written past the room";
    }

    char path[16];
    EXPECT_TRUE(MemoryHelper::replaceExtension("gm\\walk.gm", path, sizeof path, "gm2"));
    EXPECT_STREQ(path, "gm\\walk.gm2");
    EXPECT_TRUE(MemoryHelper::replaceExtension("a.b.c", path, sizeof path, "txt"));
    EXPECT_STREQ(path, "a.txt");
    EXPECT_TRUE(MemoryHelper::replaceExtension("name", path, sizeof path, "wav"));
    EXPECT_STREQ(path, "name.wav");
    EXPECT_TRUE(MemoryHelper::replaceExtension("0123456789a", path, sizeof path, "bik"));
    // One letter more than the name above: 12 letters, a dot and 3 more make 16, which leaves no
    // space for the closing zero. The path is then emptied, not cut short.
    EXPECT_FALSE(MemoryHelper::replaceExtension("0123456789ab", path, sizeof path, "bik")) << "16 bytes with the end";
    EXPECT_STREQ(path, "");
}

}  // namespace
