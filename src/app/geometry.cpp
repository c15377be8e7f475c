#include "app/geometry.h"

#include <bit>
#include <cstring>

#include "app/trig.h"

Geometry gGeometry;

namespace {

// Degrees per radian as the game has always used it (180 / 3.1415926535).
constexpr double DEGREES_PER_RADIAN = 57.29577951471995;

int32_t absDifference(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    if (d < 0) d = -d;
    return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

uint32_t rotateLeft1(uint32_t v) { return (v << 1) | (v >> 31); }

// A word of the data as it lies in memory (little-endian, as every file
// and packet stores it).
uint32_t littleEndianWord(uint32_t stored) {
    if constexpr (std::endian::native == std::endian::little) return stored;
    return (stored >> 24) | ((stored >> 8) & 0xFF00u) | ((stored << 8) & 0xFF0000u) | (stored << 24);
}

// Each word's step waits for the one before, so the loop's own work is what
// can shrink: four words a pass, read in one go.
uint32_t checksum(int32_t byteCount, const void* data, uint32_t mask) {
    if (byteCount < 4 || data == nullptr) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t words = static_cast<size_t>(byteCount) / 4;
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 4 <= words; i += 4) {
        uint32_t block[4];
        std::memcpy(block, bytes + 4 * i, sizeof block);
        sum = rotateLeft1(sum + (littleEndianWord(block[0]) & mask));
        sum = rotateLeft1(sum + (littleEndianWord(block[1]) & mask));
        sum = rotateLeft1(sum + (littleEndianWord(block[2]) & mask));
        sum = rotateLeft1(sum + (littleEndianWord(block[3]) & mask));
    }
    for (; i < words; ++i) {
        uint32_t word;
        std::memcpy(&word, bytes + 4 * i, sizeof word);
        sum = rotateLeft1(sum + (littleEndianWord(word) & mask));
    }
    return sum;
}

// The 16-way codes by quadrant, for the ratio bands 0-25, 26-74 and 75-100.
// Index: (x-major ? 0 : 4) + (left ? 0 : 2) + (up ? 0 : 1).
constexpr int32_t DIRECTION16_BY_BAND[8][3] = {
    {72, 73, 74},  // x-major, left, up
    {72, 71, 70},  // x-major, left, down
    {64, 63, 62},  // x-major, right, up
    {64, 65, 66},  // x-major, right, down
    {60, 75, 74},  // y-major, left, up
    {68, 69, 70},  // y-major, left, down
    {60, 61, 62},  // y-major, right, up
    {68, 67, 66},  // y-major, right, down
};

}  // namespace

void Geometry::setDifferences(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    absDx = absDifference(x1, x2);
    absDy = absDifference(y1, y2);
}

int32_t Geometry::direction8(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    setDifferences(x1, y1, x2, y2);
    int64_t dx = absDx;
    int64_t dy = absDy;
    if (dx > 2 * dy) {
        directionCode = x1 > x2 ? 6 : 2;
    } else if (dy > 2 * dx) {
        directionCode = y1 > y2 ? 0 : 4;
    } else if (y1 > y2) {
        directionCode = x1 > x2 ? 7 : 1;
    } else if (y1 == y2) {
        directionCode = DIRECTION8_SAME_POINT;
    } else {
        directionCode = x1 > x2 ? 5 : 3;
    }
    return directionCode;
}

int32_t Geometry::direction16WithRatio(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    setDifferences(x1, y1, x2, y2);
    int64_t smaller = absDx < absDy ? absDx : absDy;
    int64_t larger = absDx < absDy ? absDy : absDx;
    int32_t ratio = larger == 0 ? 100 : static_cast<int32_t>(smaller * 100 / larger);
    if (larger == 0) {
        directionCode = DIRECTION16_SAME_POINT;
        return ratio;
    }
    int band = ratio <= 25 ? 0 : (ratio < 75 ? 1 : 2);
    bool left = x1 > x2;
    bool up = y1 > y2;
    int row = (absDx >= absDy ? 0 : 4) + (left ? 0 : 2) + (up ? 0 : 1);
    directionCode = DIRECTION16_BY_BAND[row][band];
    return ratio;
}

int32_t Geometry::axisDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    setDifferences(x1, y1, x2, y2);
    minorDistance = absDx < absDy ? absDx : absDy;
    majorDistance = absDx < absDy ? absDy : absDx;
    int64_t sum = static_cast<int64_t>(absDx) + absDy;
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

int32_t Geometry::percentOf(int32_t value, int32_t percent) {
    return static_cast<int32_t>(static_cast<int64_t>(value) * percent / 100);
}

double Geometry::bearingOfVector(double dx, double dy) {
    if (dy < 0) {
        if (dx < 0) return trig::atan2(-dy, -dx) * DEGREES_PER_RADIAN + 270.0;
        return 90.0 - trig::atan2(-dy, dx) * DEGREES_PER_RADIAN;
    }
    if (dx < 0) return 270.0 - trig::atan2(dy, -dx) * DEGREES_PER_RADIAN;
    return trig::atan2(dy, dx) * DEGREES_PER_RADIAN + 90.0;
}

double Geometry::bearingBetweenPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return bearingOfVector(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
}

double Geometry::angleDifference(double a, double b) {
    double d = a - b;
    if (d < 0) d = -d;
    return d >= 180.0 ? 360.0 - d : d;
}

int32_t Geometry::isTurnPositive(double a, double b) {
    if (b >= a) return b - a < 180.0 ? 1 : 0;
    return a - b >= 180.0 ? 1 : 0;
}

uint8_t Geometry::rotateByteLeft(uint8_t value, int32_t bits) {
    if (bits < 1 || bits > 7) return value;
    return static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}

uint32_t Geometry::checksumWords(int32_t byteCount, const void* data) { return checksum(byteCount, data, 0xFFFFFFFFu); }

uint32_t Geometry::checksumWordsMasked(int32_t byteCount, const void* data, uint32_t mask) {
    return checksum(byteCount, data, mask);
}
