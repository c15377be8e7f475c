#pragma once
// Directions, distances, bearings and turns between two points, and the
// rotate-and-add checksums with which the network game compares states.
// The last distances and direction stay in the fields for the caller to
// read right after its call.
#include <cstdint>

// Eight directions (0 up, clockwise) and the 16-way codes 60-75.
constexpr int32_t DIRECTION8_SAME_POINT = 15;
constexpr int32_t DIRECTION16_FIRST = 60;
constexpr int32_t DIRECTION16_SAME_POINT = 76;

class Geometry {
public:
    int32_t absDx = 0;
    int32_t absDy = 0;
    int32_t minorDistance = 0;
    int32_t majorDistance = 0;
    int32_t directionCode = 0;

    // 8-way direction from point 1 to point 2: an axis when one difference
    // is more than twice the other, else the diagonal.
    int32_t direction8(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // 16-way direction code; returns the minor-to-major ratio in percent.
    int32_t direction16WithRatio(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // |dx| + |dy|; also sets the smaller and the larger of the two.
    int32_t axisDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static int32_t percentOf(int32_t value, int32_t percent);

    // Compass bearings in degrees, clockwise from up (toward smaller y).
    static double bearingOfVector(double dx, double dy);
    static double bearingBetweenPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // |a - b| folded into 0-180.
    static double angleDifference(double a, double b);
    // 1 when turning from a to b by increasing the angle is the shorter way.
    static int32_t isTurnPositive(double a, double b);

    static uint8_t rotateByteLeft(uint8_t value, int32_t bits);
    // Over the whole little-endian 32-bit words of the data: sum = rotate
    // left by one of (sum + word); trailing bytes are ignored.
    static uint32_t checksumWords(int32_t byteCount, const void* data);
    static uint32_t checksumWordsMasked(int32_t byteCount, const void* data, uint32_t mask);

    void reset() { *this = Geometry{}; }

private:
    void setDifferences(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

extern Geometry gGeometry;
