#pragma once
// The heading arithmetic that steered flies share: bearings to a point,
// turns by a step toward a bearing and headings brought back into 0-360,
// all in single precision on the game's own maths module so that both
// machines of a network game steer alike.
#include <cstdint>

#include "app/geometry.h"
#include "app/trig.h"

namespace steering {

constexpr float PI = 3.1415926535f;

inline float radiansOf(float degrees) {
    const float scaled = degrees * PI;
    return scaled / 180.0f;
}

inline float degreesOf(float radians) {
    const float scaled = radians * 180.0f;
    return scaled / PI;
}

// 0-360, 360 itself wrapping to 0; a heading a loaded record left beyond
// any sense (NaN, infinite, huge) becomes 0 rather than looping for ever.
inline float inCircle(float heading) {
    if (!(heading >= -3600.0f && heading <= 3600.0f)) return 0.0f;
    while (heading < 0.0f) heading += 360.0f;
    while (heading >= 360.0f) heading -= 360.0f;
    return heading;
}

// The compass bearing (clockwise from north) from (x, y) to (toX, toY).
inline float bearingTo(float x, float y, float toX, float toY) {
    return static_cast<float>(Geometry::bearingOfVector(static_cast<double>(toX - x), static_cast<double>(toY - y)));
}

// |heading - bearing| folded into 0-180.
inline float angleBetween(float heading, float bearing) {
    return static_cast<float>(Geometry::angleDifference(heading, bearing));
}

// The heading turned by `step` degrees the shorter way toward the bearing.
inline float turnedToward(float heading, float bearing, float step) {
    const float turned = Geometry::isTurnPositive(heading, bearing) != 0 ? heading + step : heading - step;
    return inCircle(turned);
}

}  // namespace steering
