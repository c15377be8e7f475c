// The flight models of the flies: ballistic arcs over a ground line,
// straight lines and heading flights, chosen by the movement mode. Every
// formula is worked in float in its written order, one step to a variable,
// so that both machines of a network game round alike.
#include "flies/fly_flight.h"

#include <cmath>

#include "app/geometry.h"
#include "app/trig.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"

namespace {

// Turns a launch into per-step motion: launch stores start and destination, setUpFlight derives
// the state its movement mode needs, and flightStep later advances the fly from that state.
// Straight and heading flights add a velocity to the float position. Arcs evaluate height and
// ground distance in closed form from flightTime and walk the ground line pixel by pixel to catch
// up. A fly is unlinked from its tile before its pixel position changes and entered again
// afterwards. A position outside the world ends in leaveWorld, after which the step must return
// without entering a tile.
constexpr float GRAVITY = 9.812f;
constexpr float HALF_GRAVITY = 4.906f;
constexpr float PI = 3.1415926535f;
// Counted in pixel steps. A target not met within them is measured as exactly this long.
constexpr int32_t LINE_LENGTH_CAP = 1000;
constexpr int32_t SAME_POINT_LINE_LENGTH = 100000;
constexpr int32_t OUT_OF_REACH_ANGLE = 45;
// Larger than any real angle, so the other solution wins the comparison. If both are infinite, the
// test against 90 turns the result into 45.
constexpr int32_t INFINITE_TANGENT_ANGLE = 1000;
// Exclusive upper limits in ascending order. The index of the first limit above the angle is the
// band, so the order must be kept.
constexpr int32_t PITCH_BANDS[] = {-50, -35, -17, -5, 5, 20, 35, 50, 90};
constexpr int32_t LEVEL_PITCH_BAND = 4;
// A fly launched straight up is held this long by its first arc step.
constexpr int16_t VERTICAL_LAUNCH_HOLD = 250;
// Below this an arc that is not kept meets the ground again.
constexpr int32_t GROUND_REENTRY_HEIGHT = 3;
constexpr int32_t ARC_CEILING = 10001;
// The sub-step count of a straight flight doubles at most this far.
constexpr int16_t MOST_SUB_STEPS = 16384;
// A landing craft slides in from at most this far east of its spot.
constexpr int32_t SLIDE_IN_DISTANCE = 15;
constexpr int32_t TURN_AWAY_DISTANCE = 100;

// Movement modes and arc styles that the flight treats apart.
enum : int32_t {
    // Modes 0 to 13 are arcs and differ only in how setUpFlight picks angle and speed. Mode 15
    // flies on past its destination, while 17 stops there.
    MODE_STRAIGHT = 15,
    MODE_HEADING = 16,
    MODE_STRAIGHT_TO_ARRIVAL = 17,
    MODE_FROZEN = 14,
};
// The style decides who owns the height during an arc: FOLLOW takes it from the formula, CRAFT
// from the formula only while liftFlag is set and otherwise from verticalApproach, SINK drops a
// fixed amount each step, and NONE leaves it alone.
enum : int32_t {
    STYLE_NONE = 0,
    STYLE_FOLLOW = 1,
    STYLE_CRAFT = 2,
    STYLE_SINK = 3,
};

// Line kinds of the ground line.
enum : int16_t {
    LINE_NONE = 0,
    LINE_Y_ONLY = 1,
    LINE_X_ONLY = 2,
    // In the two major kinds the named axis moves on every step and the other one only when the
    // error term calls for it.
    LINE_Y_MAJOR = 3,
    LINE_X_MAJOR = 4,
};

// Sprite actions a craft's flight starts.
constexpr int32_t ACTION_LIFT = 1;
constexpr int32_t ACTION_LANDED = 4;
constexpr int32_t ACTION_CRUISE = 5;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }
float absolute(float v) { return v < 0.0f ? -v : v; }

float radiansOf(float degrees) {
    const float scaled = degrees * PI;
    return scaled / 180.0f;
}

float degreesOf(float radians) {
    const float scaled = radians * 180.0f;
    return scaled / PI;
}

// A float as a 16-bit word, truncated toward zero; false when it is no
// number or does not fit.
bool truncatedToWord(float v, int32_t* out) {
    // Both limits are exclusive because truncation comes after: -32768.9 becomes -32768 and still
    // fits. A NaN fails both comparisons, and out is then left untouched.
    if (!(v > -32769.0f && v < 32768.0f)) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// The state of a pixel line between two points, as the record keeps it.
struct GroundLine {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stepX = 1;
    int32_t stepY = 1;
    int32_t kind = LINE_NONE;
    int32_t increment1 = 0;
    int32_t increment2 = 0;
    int32_t error = 0;
};

// Prepares an integer line walk. increment1 is added to the error after a step along the long axis
// alone, increment2 after a diagonal step. From (0,0) to (4,2) gives kind X_MAJOR, increment1 4,
// increment2 -4 and error 0. A 45-degree line counts as X_MAJOR.
GroundLine groundLine(int32_t x, int32_t y, int32_t toX, int32_t toY) {
    GroundLine g;
    g.width = absolute(toX - x);
    g.height = absolute(toY - y);
    g.stepX = toX >= x ? 1 : -1;
    g.stepY = toY >= y ? 1 : -1;
    if (g.width == 0 && g.height == 0) {
        g.kind = LINE_NONE;
    } else if (g.width == 0) {
        g.kind = LINE_Y_ONLY;
    } else if (g.height == 0) {
        g.kind = LINE_X_ONLY;
    } else if (g.height > g.width) {
        g.kind = LINE_Y_MAJOR;
        g.increment1 = 2 * g.width;
        g.increment2 = 2 * g.width - 2 * g.height;
        g.error = 2 * g.width - g.height;
    } else {
        g.kind = LINE_X_MAJOR;
        g.increment1 = 2 * g.height;
        g.increment2 = 2 * g.height - 2 * g.width;
        g.error = 2 * g.height - g.width;
    }
    return g;
}

// One pixel of a line of any kind.
void stepAlong(int32_t kind, int32_t stepX, int32_t stepY, int32_t increment1, int32_t increment2, int32_t* error,
               int32_t* x, int32_t* y) {
    switch (kind) {
    case LINE_X_ONLY: *x += stepX; break;
    case LINE_Y_ONLY: *y += stepY; break;
    case LINE_Y_MAJOR:
        if (*error < 1) {
            *y += stepY;
            *error += increment1;
        } else {
            *x += stepX;
            *y += stepY;
            *error += increment2;
        }
        break;
    case LINE_X_MAJOR:
        *x += stepX;
        // For the line to (4,2) the error runs 0, 4, 0, 4, so the walk is (1,0), (2,1), (3,1),
        // (4,2) and ends exactly on the target.
        if (*error < 1) {
            *error += increment1;
        } else {
            *y += stepY;
            *error += increment2;
        }
        break;
    // LINE_NONE lands here: the step is counted by the caller but the position stays.
    default: break;
    }
}

// A record without a type definition flies as STYLE_NONE, so its arc moves it over the ground but
// never sets its height.
int32_t arcStyleOf(const FlyRecord& f) { return f.def() != nullptr ? static_cast<int32_t>(f.def()->arcStyle) : static_cast<int32_t>(STYLE_NONE); }

bool withinPixelBounds(int32_t x, int32_t y) {
    return x >= FLY_LOWEST_PIXEL && x <= FLY_HIGHEST_PIXEL && y >= FLY_LOWEST_PIXEL && y <= FLY_HIGHEST_PIXEL;
}

// Stores a float position and the integer one it truncates to; a position
// past the bounds of the world removes the fly before anything is stored.
bool placeAtFloat(FlyRecord& f, float x, float y, float z) {
    // Written as a positive test so that a NaN coordinate counts as outside and removes the fly
    // instead of being cast to an integer.
    const bool inside = x >= static_cast<float>(FLY_LOWEST_PIXEL) && x <= static_cast<float>(FLY_HIGHEST_PIXEL) &&
                        y >= static_cast<float>(FLY_LOWEST_PIXEL) && y <= static_cast<float>(FLY_HIGHEST_PIXEL) &&
                        z >= static_cast<float>(FLY_LOWEST_HEIGHT) && z <= static_cast<float>(FLY_HIGHEST_HEIGHT);
    if (!inside) {
        f.leaveWorld();
        return false;
    }
    f.floatX = x;
    f.floatY = y;
    f.floatZ = z;
    // The float keeps the fraction for the next step. The pixel is truncated toward zero, so 12.9
    // shows as 12.
    f.pixelX = static_cast<int16_t>(static_cast<int32_t>(x));
    f.pixelY = static_cast<int16_t>(static_cast<int32_t>(y));
    f.height = static_cast<int16_t>(static_cast<int32_t>(z));
    return true;
}

// Moves by subStepCount small velocity steps but touches the tile lists once, before and after
// them all. Returns 0 only when there are no sub-steps to take, and 1 after moving or leaving the
// world.
int32_t straightStep(FlyRecord& f) {
    f.unlinkFromTile();
    // The fly is already unlinked here, so it must be entered again even though it does not move.
    if (f.subStepCount < 1) {
        f.enterTile();
        f.updateScreenOffsetFine();
        return 0;
    }
    for (int32_t i = 0; i < f.subStepCount; ++i) {
        const float x = f.floatX + f.velocityX;
        const float y = f.floatY + f.velocityY;
        const float z = f.floatZ + f.velocityZ;
        if (!placeAtFloat(f, x, y, z)) return 1;
        // Compares truncated positions and accepts one unit of difference on each axis. This works
        // because setUpFlight halves the velocity until each sub-step is shorter than one unit,
        // which keeps the fly from jumping over the destination.
        if (f.movementMode == MODE_STRAIGHT_TO_ARRIVAL && absolute(f.pixelX - f.destX) < 2 &&
            absolute(f.pixelY - f.destY) < 2 && absolute(f.height - f.destZ) < 2) {
            f.pixelX = f.destX;
            f.pixelY = f.destY;
            f.height = f.destZ;
            f.floatX = static_cast<float>(f.destX);
            f.floatY = static_cast<float>(f.destY);
            f.floatZ = static_cast<float>(f.destZ);
            f.velocityX = 0.0f;
            f.velocityY = 0.0f;
            f.velocityZ = 0.0f;
            // From now on flightStep returns early, so the fly rests until a new launch clears the
            // flag.
            f.arrived = 1;
            break;
        }
    }
    f.enterTile();
    f.updateScreenOffsetFine();
    return 1;
}

// The vertical lift-off or landing of a craft toward the destination height,
// and where it stands meanwhile by its landing phase.
int32_t verticalApproach(FlyRecord& f) {
    const int32_t hd = f.destZ;
    const int32_t hs = f.startZ;
    const float target = static_cast<float>(hd);
    float h = f.approachHeight;
    // Moving toward the destination height never carries past it.
    if (h < target) {
        h = h + f.approachSpeed;
        if (h > target) h = target;
    } else if (h > target) {
        h = h - f.approachSpeed;
        if (h < target) h = target;
    }
    f.approachHeight = h;
    // Integer arithmetic, multiplied before dividing: a way of 7 gives 21 / 5 = 4, where 3 / 5
    // taken first would give 0.
    const int32_t wayThreeFifths = absolute(hd - hs) * 3 / 5;
    // f.height is still the previous step's height, as the new one is stored further down. Over a
    // way of 100 the craft accelerates for the first 60 units, then brakes at twice that rate. The
    // floor of 1 keeps it moving until it reaches the target height.
    if (absolute(f.height - hs) < wayThreeFifths) {
        f.approachSpeed = f.approachSpeed + f.approachAcceleration;
    } else {
        const float braking = 2.0f * f.approachAcceleration;
        f.approachSpeed = f.approachSpeed - braking;
        if (f.approachSpeed < 1.0f) f.approachSpeed = 1.0f;
    }
    int32_t z = 0;
    if (!truncatedToWord(h, &z) || z < FLY_LOWEST_HEIGHT) {
        f.leaveWorld();
        return 1;
    }
    f.height = static_cast<int16_t>(z);
    // Phase 1 becomes 2 on the step that reaches the target height, so the switch below puts the
    // craft on its destination in the same call.
    if (z == hd && f.landingPhase == 1) f.landingPhase = 2;
    if (hs == hd) return 1;
    switch (f.landingPhase) {
    case 0:
        // Snapped to the destination, through the tile lists as every move
        // goes, so that the searches of a tile find the fly where it is.
        if (f.pixelX != f.destX || f.pixelY != f.destY) {
            f.unlinkFromTile();
            f.pixelX = f.destX;
            f.pixelY = f.destY;
            if (f.enterTile() != 0) f.updateScreenOffset();
        }
        break;
    case 2:
        f.unlinkFromTile();
        f.pixelX = f.destX;
        f.pixelY = f.destY;
        f.enterTile();
        f.updateScreenOffset();
        f.landingPhase = 0;
        break;
    case 1: {
        f.unlinkFromTile();
        // The eastward offset is the smallest of 15, the height already covered and the height
        // still to go. Sinking from 200 to 0, it is 3 at height 197, 15 at height 100 and 4 at
        // height 4, so the craft swings out and comes back in.
        int32_t d = SLIDE_IN_DISTANCE;
        if (absolute(hs - z) < d) d = absolute(hs - z);
        if (absolute(hd - z) < d) d = absolute(hd - z);
        f.pixelX = static_cast<int16_t>(f.destX + d);
        // Only at the full offset, and once any earlier turn is finished, does the craft get a new
        // target facing. The point 100 pixels to the west at the same y merely supplies the
        // direction.
        if (f.sprite.facing == f.sprite.targetFacing && f.pixelX == f.destX + SLIDE_IN_DISTANCE) {
            gGeometry.direction16WithRatio(f.pixelX, f.pixelY, f.pixelX - TURN_AWAY_DISTANCE, f.pixelY);
            f.sprite.setProperty(PROP_TARGET_FACING, gGeometry.directionCode);
        }
        f.enterTile();
        f.updateScreenOffset();
        break;
    }
    default: break;
    }
    return 1;
}

// Advances an arc by one time step of f.speed. Returns 0 when nothing was done: the craft is still
// turning, or a style without height control walked no pixel.
int32_t arcStep(FlyRecord& f) {
    const int32_t style = arcStyleOf(f);
    if (style == STYLE_CRAFT) {
        if (f.liftFlag != 0) {
            // The craft turns toward its course before it flies.
            if (f.sprite.facing != f.sprite.targetFacing) return 0;
        } else if (f.height != f.destZ) {
            return verticalApproach(f);
        }
    }
    // A line without length has no pixels to walk. The hold makes flightStep skip the fly until
    // the counter is zero again.
    if (f.lineKind == LINE_NONE) f.holdCounter = VERTICAL_LAUNCH_HOLD;

    // Height and distance are computed from the launch values and the total time, not accumulated,
    // so rounding does not build up. Ground steps are a quarter of the horizontal distance: a
    // horizontal speed of 40 at t = 1 gives reach 10.
    const float t = f.flightTime;
    const float vz = f.verticalSpeed;
    const float vx = f.horizontalSpeed;
    const float tt = t * t;
    const float rise = vz * t;
    const float fall = HALF_GRAVITY * tt;
    const float h = rise - fall;
    const float quarterVx = 0.25f * vx;
    const float reach = quarterVx * t;
    float pitchF = 0.0f;
    // The first step has no earlier point to take a slope from, so jitterX supplies the starting
    // pitch.
    if (t == 0.0f) {
        pitchF = static_cast<float>(f.jitterX);
    } else {
        const float before = t - f.speed;
        const float riseBefore = vz * before;
        const float fallBefore = HALF_GRAVITY * (before * before);
        const float hBefore = riseBefore - fallBefore;
        // The climb since the previous step counts threefold, which tilts the sprite more than the
        // path itself: a climb of 1 across 3 shows as about 45 degrees.
        const float climb = 3.0f * (h - hBefore);
        const float across = vx * t - vx * before;
        const float slope = climb / across;
        pitchF = degreesOf(trig::atanf(slope));
    }
    // Advanced only after t was read, so the first step after a launch evaluates t = 0 and stays
    // at the start.
    f.flightTime = t + f.speed;
    int32_t pitch = 0;
    if (!truncatedToWord(pitchF, &pitch)) pitch = 0;  // no slope at all: level
    f.pitch = static_cast<int16_t>(pitch);

    int32_t n = 0;
    const float twiceH = 2.0f * h;
    int32_t arcHeight = 0;
    if (!truncatedToWord(reach, &n) || !truncatedToWord(twiceH, &arcHeight)) {
        // The arc has run far beyond anything the map can hold.
        f.leaveWorld();
        return 1;
    }
    int32_t offset = f.height - f.arcBase;
    // Spreads the height change evenly over the pixels due. From offset 10 to 31 in 4 steps the
    // increment is 21 / 4 = 5, giving 15, 20, 25, 30; the style switch below then sets the exact
    // 31. With no pixels due the division is skipped, as its divisor would be zero.
    const int32_t increment = f.stepsDone < n ? (arcHeight - offset) / (n - f.stepsDone) : 0;
    int32_t moved = 0;
    // n is the total due since the launch, not the number for this step, so pixels left over from
    // an interrupted step are made up here.
    while (f.stepsDone < n) {
        ++f.stepsDone;
        f.unlinkFromTile();
        f.lineStep();
        moved = 1;
        if (!withinPixelBounds(f.pixelX, f.pixelY)) {
            f.leaveWorld();
            return 1;
        }
        if (style == STYLE_FOLLOW || (style == STYLE_CRAFT && f.liftFlag != 0)) {
            offset += increment;
            // keep is 1 because the fly is unlinked at this point and is entered by the loop
            // itself. With 0, a low height would enter it a second time.
            if (!f.setArcHeight(offset, pitch, 1)) return 1;
        }
        if (style == STYLE_CRAFT && f.sprite.action != ACTION_CRUISE && f.pitchBand >= LEVEL_PITCH_BAND)
            f.sprite.setProperty(PROP_ACTION, ACTION_CRUISE);
        // A zero from enterTile ends the step early. stepsDone then holds only the pixels really
        // walked, and the rest remain due.
        if (f.enterTile() == 0) {
            f.updateScreenOffset();
            return 1;
        }
        f.updateScreenOffset();
        // A hold ends the walk after the current pixel. The assignment below still marks all n
        // pixels as done, so they are not made up later.
        if (f.holdCounter != 0) break;
    }
    f.stepsDone = static_cast<int16_t>(n);

    switch (style) {
    case STYLE_FOLLOW: f.setArcHeight(arcHeight, pitch, 0); return 1;
    case STYLE_SINK: {
        // Sinks 6 units per step whatever the formula gives for the height; the arc only supplies
        // the ground movement.
        const int32_t z = f.height - 6;
        if (z < FLY_LOWEST_HEIGHT) {
            f.leaveWorld();
            return 1;
        }
        f.height = static_cast<int16_t>(z);
        return 1;
    }
    case STYLE_CRAFT:
        if (f.liftFlag != 0) {
            f.setArcHeight(arcHeight, pitch, 0);
            if (f.hasArrived() != 0) f.sprite.setProperty(PROP_ACTION, ACTION_LANDED);
            return 1;
        }
        // Reached only by a craft that began the step at its destination height, since any other
        // height was handed to verticalApproach at the top.
        return verticalApproach(f) | moved;
    default: return moved;
    }
}

// Brings a heading into 0-360 (360 itself wraps to 0).
float headingInCircle(float heading) {
    // Headings beyond 10000 turns are reduced by fmod first, since repeated steps of 360 would
    // take very long or vanish in float rounding. NaN and infinity become 0.
    if (!(heading >= -3.6e6f && heading <= 3.6e6f)) {
        if (!(heading == heading) || absolute(heading) == INFINITY) return 0.0f;
        heading = std::fmod(heading, 360.0f);
    }
    while (heading < 0.0f) heading += 360.0f;
    while (heading >= 360.0f) heading -= 360.0f;
    // The upward loop has to come first: a tiny negative heading plus 360 can round to exactly
    // 360, which the downward loop then turns into 0.
    return heading;
}

}  // namespace

// Solves the projectile equation for the tangent, a - s being the flat solution and a + s the
// steep one. A ground step counts as 4 units, matching the quarter in arcStep. Speed 100 over 100
// steps on level ground gives tangents of about 0.20 and 4.89, angles 11 and 78, and returns 11.
int32_t launchAngleForSpeed(int32_t speed, int32_t lineLength, int32_t heightDifference) {
    if (lineLength == 0) return OUT_OF_REACH_ANGLE;
    const float v = static_cast<float>(speed);
    const float x = 4.0f * static_cast<float>(lineLength);
    const float dz = static_cast<float>(heightDifference);
    const float v2 = v * v;
    const float gx = GRAVITY * x;
    const float a = v2 / gx;
    const float v4 = v2 * v2;
    const float g2 = GRAVITY * GRAVITY;
    const float x2 = x * x;
    const float first = v4 / (g2 * x2);
    const float lift = 2.0f * dz * v2;
    const float second = lift / (GRAVITY * x2);
    const float inner = first - second - 1.0f;
    // A negative value means the speed is too low for the distance. The negated test catches NaN
    // as well.
    if (!(inner >= 0.0f)) return OUT_OF_REACH_ANGLE;
    const float s = std::sqrt(inner);
    auto angleOf = [](float tangent) {
        if (!(absolute(tangent) < INFINITY)) return INFINITE_TANGENT_ANGLE;
        return static_cast<int32_t>(degreesOf(trig::atanf(tangent)));
    };
    const int32_t low = angleOf(a - s);
    const int32_t high = angleOf(a + s);
    const int32_t smaller = low < high ? low : high;
    const int32_t larger = low < high ? high : low;
    const int32_t angle = smaller < -90 ? larger : smaller;
    return angle > 90 ? OUT_OF_REACH_ANGLE : angle;
}

// The inverse of the arc formula for a fixed angle. Distance and height are both scaled by half,
// hence 2 * L and a quarter of the height difference. At 45 degrees over 100 level steps the
// square is 392480 / 100 = 3924.8, so the result is 62.
int32_t launchSpeedForAngle(int32_t angle, int32_t lineLength, int32_t heightDifference) {
    const float d = 2.0f * static_cast<float>(lineLength);
    const float a = radiansOf(static_cast<float>(angle));
    const float c = trig::cosf(a);
    const float t = trig::tanf(a);
    const int32_t quarterDz = heightDifference / 4;
    const float run = d * t - static_cast<float>(quarterDz);
    const float c2 = c * c;
    const float below = c2 * run;
    const float d2 = d * d;
    const float above = GRAVITY * d2;
    const float square = above / below;
    // run is negative when a straight line at this angle passes below the target, and no speed
    // helps then. If run is zero the quotient is infinite or NaN, and one of the two checks
    // returns 0.
    if (!(square >= 0.0f)) return 0;
    const float speed = std::sqrt(square);
    int32_t whole = 0;
    if (!truncatedToWord(speed, &whole)) return 0;
    return whole;
}

// Angle 0 gives band 4, 5 gives band 5, and 45 gives band 7. From 90 upward no limit is larger and
// the level band is returned.
int32_t pitchBandOf(int32_t angle) {
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof PITCH_BANDS / sizeof PITCH_BANDS[0]); ++i)
        if (PITCH_BANDS[i] > angle) return i;
    return LEVEL_PITCH_BAND;
}

// Walks the line on its own copies of x and y. The result is the zero-based index of the step that
// lands on the target, so 5 pixels east measure 4. The heights play no part. The last result also
// stays in the pool.
int32_t FlyPool::measureFlightLine(int32_t x, int32_t y, int32_t, int32_t toX, int32_t toY, int32_t) {
    GroundLine g = groundLine(x, y, toX, toY);
    int32_t length = LINE_LENGTH_CAP;
    if (g.kind == LINE_NONE) {
        length = SAME_POINT_LINE_LENGTH;
    } else {
        for (int32_t i = 0; i < LINE_LENGTH_CAP; ++i) {
            stepAlong(g.kind, g.stepX, g.stepY, g.increment1, g.increment2, &g.error, &x, &y);
            if (x == toX && y == toY) {
                length = i;
                break;
            }
        }
    }
    lastLineLength = length;
    return length;
}

// Prepares whatever the movement mode needs. Straight and heading modes return early. The others
// store the ground line, pick launchAngle and launchSpeed in the switch, and fall through to the
// common arc start at the end, except for the modes that return from the switch. It reads height
// and heightDifference, so launch must have set them.
void FlyRecord::setUpFlight(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ) {
    const int32_t mode = movementMode;
    if (mode == MODE_STRAIGHT || mode == MODE_STRAIGHT_TO_ARRIVAL) {
        floatX = static_cast<float>(fromX);
        floatY = static_cast<float>(fromY);
        floatZ = static_cast<float>(fromZ);
        const int32_t dx = toX - fromX;
        const int32_t dy = toY - fromY;
        const int32_t dz = toZ - fromZ;
        // The longest axis moves by speed per step and the others in proportion: a way of 30, 15,
        // 0 at speed 4 gives velocities 4, 2, 0.
        int32_t m = absolute(dx);
        if (absolute(dy) > m) m = absolute(dy);
        if (absolute(dz) > m) m = absolute(dz);
        subStepCount = 1;
        velocityX = 0.0f;
        velocityY = 0.0f;
        velocityZ = 0.0f;
        if (m != 0) {
            const float mf = static_cast<float>(m);
            velocityX = static_cast<float>(dx) / mf * speed;
            velocityY = static_cast<float>(dy) / mf * speed;
            velocityZ = static_cast<float>(dz) / mf * speed;
        }
        // Halving the velocity while doubling the count keeps the distance per step the same.
        // Velocity 4 becomes 0.5 in 8 sub-steps. The cap stops the doubling before the 16-bit
        // count would overflow.
        if (mode == MODE_STRAIGHT_TO_ARRIVAL) {
            while ((absolute(velocityX) >= 1.0f || absolute(velocityY) >= 1.0f || absolute(velocityZ) >= 1.0f) &&
                   subStepCount < MOST_SUB_STEPS) {
                velocityX = velocityX / 2.0f;
                velocityY = velocityY / 2.0f;
                velocityZ = velocityZ / 2.0f;
                subStepCount = static_cast<int16_t>(subStepCount * 2);
            }
        }
        gGeometry.direction16WithRatio(fromX, fromY, toX, toY);
        // With start and destination on the same pixel there is no direction, so the first one is
        // used as a valid facing.
        const int32_t facing =
            gGeometry.directionCode == DIRECTION16_SAME_POINT ? DIRECTION16_FIRST : gGeometry.directionCode;
        sprite.setProperty(PROP_FACING, facing);
        arrived = 0;
        flightTime = 1.0f;
        return;
    }
    // The destination is not used: headingStep works from heading and headingSpeed, which are left
    // as they are.
    if (mode == MODE_HEADING) {
        flightTime = 1.0f;
        return;
    }

    const GroundLine g = groundLine(fromX, fromY, toX, toY);
    lineEndX = static_cast<int16_t>(toX);
    lineWidth = static_cast<int16_t>(g.width);
    stepX = static_cast<int16_t>(g.stepX);
    lineEndY = static_cast<int16_t>(toY);
    lineHeight = static_cast<int16_t>(g.height);
    stepY = static_cast<int16_t>(g.stepY);
    lineKind = static_cast<int16_t>(g.kind);
    errorIncrement1 = static_cast<int16_t>(g.increment1);
    errorIncrement2 = static_cast<int16_t>(g.increment2);
    lineError = static_cast<int16_t>(g.error);
    heightSpan = static_cast<int16_t>(absolute(height - toZ));

    // The formulas get the full length, while the record keeps at most 32767. A line of no length
    // measures 100000 and would not fit the word.
    auto measure = [&]() {
        const int32_t length = gFlyPool.measureFlightLine(fromX, fromY, fromZ, toX, toY, toZ);
        lineLength = static_cast<int16_t>(length > INT16_MAX ? INT16_MAX : length);
        return length;
    };
    const int32_t r = randomValue;
    switch (mode) {
    case 0:
        launchAngle = static_cast<int16_t>(launchAngleForSpeed(launchSpeed, measure(), heightDifference));
        break;
    case 1:
        launchSpeed = static_cast<int16_t>(launchSpeedForAngle(launchAngle, measure(), heightDifference));
        break;
    case 2: {
        const int32_t length = measure();
        // A lower target is thrown at almost flat 3 degrees, replacing the angle given. If no
        // speed works at the chosen angle, 15 degrees is tried once.
        if (toZ < height) launchAngle = 3;
        launchSpeed = static_cast<int16_t>(launchSpeedForAngle(launchAngle, length, heightDifference));
        if (launchSpeed <= 0) {
            launchAngle = 15;
            launchSpeed = static_cast<int16_t>(launchSpeedForAngle(launchAngle, length, heightDifference));
        }
        break;
    }
    // The destination only gives the direction here. For a non-negative r the angle is 8 to 23 and
    // the speed 21 to 28, both from the same random value.
    case 3:
        launchAngle = static_cast<int16_t>(r % 16 + 8);
        launchSpeed = static_cast<int16_t>(r % 8 + 21);
        break;
    case 4: {
        // Offsets of 16 to 35 either way, with bits 7 and 15 as signs: r = 0x8085 gives jx = -17
        // and jy = -24. This mode returns without resetting flightTime, stepsDone or the speeds.
        int32_t jx = r % 20 + 16;
        if ((r & 0x80) != 0) jx = -jx;
        int32_t jy = r / 256 % 20 + 16;
        if ((r & 0x8000) != 0) jy = -jy;
        jitterX = static_cast<int16_t>(jx);
        jitterY = static_cast<int16_t>(jy);
        return;
    }
    case 5:
        jitterY = 0;
        jitterX = static_cast<int16_t>(r % 8);
        pitch = static_cast<int16_t>(r / 256 % 64);
        return;
    case 6: {
        const int32_t length = measure();
        if (length > 150) launchSpeed = 125;
        launchAngle = static_cast<int16_t>(launchAngleForSpeed(launchSpeed, length, heightDifference));
        break;
    }
    // Only the ground line is renewed; angle, speeds and flight time stay as the record holds
    // them.
    case 7:
    case 10: return;
    case 8:
        switch (parameter) {
        case 0:
            launchAngle = static_cast<int16_t>(r % 60 + 8);
            launchSpeed = static_cast<int16_t>(r % 8 + 35);
            break;
        case 4:
            launchAngle = static_cast<int16_t>(r % 30 + 15);
            launchSpeed = static_cast<int16_t>(r % 8 + 15);
            // speed is the time step of an arc, so the fly follows the same curve more slowly. It
            // is scaled in place, and a further set-up in this mode scales it again.
            speed = speed * 0.75f;
            break;
        case 5:
            launchAngle = static_cast<int16_t>(r % 30 + 45);
            launchSpeed = static_cast<int16_t>(r % 8 + 35);
            break;
        default:
            launchAngle = static_cast<int16_t>(r % 35 + 20);
            launchSpeed = static_cast<int16_t>(r % 8 + 25);
            speed = speed * 0.75f;
            break;
        }
        break;
    case 9:
    case 11: {
        const FlyTypeDef* d = def();
        launchSpeed = static_cast<int16_t>(d != nullptr ? d->launchSpeed : 0);
        // Reloaded from the type first, so that the division by 3 below does not add up over
        // repeated launches.
        speed = d != nullptr ? d->speed : 0.0f;
        if (liftFlag != 0) {
            speed = speed / 3.0f;
            launchSpeed = 120;
            launchAngle = static_cast<int16_t>(launchAngleForSpeed(launchSpeed, measure(), heightDifference));
            sprite.setProperty(PROP_ACTION, ACTION_LIFT);
        } else {
            launchAngle = 0;
        }
        break;
    }
    case 12:
    case 13: launchAngle = 0; break;
    default: break;
    }

    // Common start of the arc modes. The two speed components stay fixed for the whole flight, as
    // gravity enters only through the formula in arcStep. Changing launchAngle or launchSpeed
    // afterwards therefore has no effect on the arc.
    flightTime = 0.0f;
    stepsDone = 0;
    const float angle = radiansOf(static_cast<float>(launchAngle));
    const float v = static_cast<float>(launchSpeed);
    horizontalSpeed = trig::cosf(angle) * v;
    verticalSpeed = trig::sinf(angle) * v;
    pitchBand = static_cast<int16_t>(pitchBandOf(launchAngle));
    arrived = 0;
    pitch = launchAngle;
}

void FlyRecord::launch(int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ) {
    // Moving to another place unlinks first and enters the tile after.
    const bool moves = x != pixelX || y != pixelY;
    if (moves) unlinkFromTile();
    pixelX = static_cast<int16_t>(x);
    pixelY = static_cast<int16_t>(y);
    height = static_cast<int16_t>(z);
    floatX = static_cast<float>(x);
    floatY = static_cast<float>(y);
    floatZ = static_cast<float>(z);
    if (moves) {
        enterTile();
        updateScreenOffset();
    }
    startX = static_cast<int16_t>(x);
    startY = static_cast<int16_t>(y);
    startZ = static_cast<int16_t>(z);
    arcBase = static_cast<int16_t>(z);
    arcBaseCopy = static_cast<int16_t>(z);
    destX = static_cast<int16_t>(toX);
    destY = static_cast<int16_t>(toY);
    destZ = static_cast<int16_t>(toZ);
    // Set before setUpFlight, whose angle and speed formulas read it.
    heightDifference = toZ - z;
    landingPhase = 0;
    setUpFlight(x, y, z, toX, toY, toZ);
}

void FlyRecord::launchWithApproach(int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ,
                                   float verticalSpeed, float acceleration) {
    // launch comes first because approachHeight is taken from the height it stores. The parameter
    // verticalSpeed hides the field of that name, which belongs to the arc and is not set here.
    launch(x, y, z, toX, toY, toZ);
    approachSpeed = verticalSpeed;
    approachAcceleration = acceleration;
    approachHeight = static_cast<float>(height);
}

// Entry point for one step. A held or arrived fly does not move at all, and mode numbers outside
// the known range do nothing.
int32_t FlyRecord::flightStep() {
    if (holdCounter != 0 || arrived != 0) return 0;
    switch (movementMode) {
    case MODE_STRAIGHT:
    case MODE_STRAIGHT_TO_ARRIVAL: return straightStep(*this);
    case MODE_HEADING: return headingStep();
    case MODE_FROZEN: return 0;
    default: return movementMode >= 0 && movementMode < MODE_FROZEN ? arcStep(*this) : 0;
    }
}

// Heading 0 points north and 90 east, so sine drives x and cosine drives y. North is subtracted
// because y grows southward. The height stays as it is, and the result is 0 even though the fly
// has moved.
int32_t FlyRecord::headingStep() {
    unlinkFromTile();
    heading = headingInCircle(heading);
    const float a = radiansOf(heading);
    const float east = trig::sinf(a) * headingSpeed;
    const float north = trig::cosf(a) * headingSpeed;
    const float x = floatX + east;
    const float y = floatY - north;
    if (!placeAtFloat(*this, x, y, floatZ)) return 0;
    sprite.setPropertyFromAngle(PROP_FACING, heading);
    enterTile();
    updateScreenOffsetFine();
    return 0;
}

// Changes only the pixel position and the line error. The caller must unlink the fly before, then
// check the bounds and enter the tile.
void FlyRecord::lineStep() {
    int32_t x = pixelX;
    int32_t y = pixelY;
    int32_t error = lineError;
    stepAlong(lineKind, stepX, stepY, errorIncrement1, errorIncrement2, &error, &x, &y);
    pixelX = static_cast<int16_t>(x);
    pixelY = static_cast<int16_t>(y);
    lineError = static_cast<int16_t>(error);
}

// Tests only the long axis of the line, in its direction of travel, so a fly that has passed the
// destination also counts as arrived. A line without length has arrived at once. The call can move
// the fly, as it snaps it onto the destination.
int32_t FlyRecord::hasArrived() {
    bool done = false;
    switch (lineKind) {
    case LINE_Y_ONLY:
    case LINE_Y_MAJOR: done = stepY > 0 ? pixelY >= destY : pixelY <= destY; break;
    case LINE_X_ONLY:
    case LINE_X_MAJOR: done = stepX > 0 ? pixelX >= destX : pixelX <= destX; break;
    default: done = true; break;
    }
    if (!done) return 0;
    if (pixelX != destX || pixelY != destY) {
        // The last step may have carried it past: it is put back on the
        // destination through the tile lists, as every move goes.
        unlinkFromTile();
        pixelX = destX;
        pixelY = destY;
        if (enterTile() != 0) updateScreenOffset();
    }
    return 1;
}

// Sets the height relative to arcBase, not to the current height. False means the fly has left the
// world and the caller must stop working on it.
bool FlyRecord::setArcHeight(int32_t offset, int32_t pitchAngle, int32_t keep) {
    const int32_t z = arcBase + offset;
    if (z < FLY_LOWEST_HEIGHT) {
        leaveWorld();
        return false;
    }
    height = static_cast<int16_t>(z > FLY_HIGHEST_HEIGHT ? FLY_HIGHEST_HEIGHT : z);
    // With keep at 0 a fly below height 3 is entered into its tile anew, so that enterTile runs at
    // ground height even when no pixel was walked.
    if (z < GROUND_REENTRY_HEIGHT && keep == 0) {
        unlinkFromTile();
        enterTile();
    }
    if (z >= ARC_CEILING) {
        gFlyPool.killFly(slot);
    } else {
        pitchBand = static_cast<int16_t>(pitchBandOf(pitchAngle));
    }
    return true;
}

// Marks the record as removed and takes it out of the tile lists. Movement code often calls this
// after unlinking already, so unlinkFromTile then runs a second time for the same fly.
void FlyRecord::leaveWorld() {
    unlinkFromTile();
    cell = 0;
    state = FLY_REMOVED;
}
