// The short-lived shots of creatures, structures and impacts, and the trail
// segments left behind bolts and missiles: they shape only their flight and
// their lifetime. What they strike and what a strike does is the impact
// code's. A shot with several handler runs a tick ages once a run.
#include <cstdlib>

#include "flies/fly_pool.h"
#include "flies/fly_steering.h"

namespace {

constexpr int16_t FADE_HIDDEN = 32;

// Gloop: it slows to its cruising speed, hides while it leaves the mouth
// and fades out when it has flown long enough without striking.
constexpr float GLOOP_CRUISE_SPEED = 1.5f;
constexpr float GLOOP_SLOWING = 0.05f;
constexpr int16_t GLOOP_FADES_AFTER = 200;
constexpr int16_t GLOOP_SHOWN_FROM = 16;
constexpr int32_t GLOOP_LOWEST_HEIGHT = 8;

// Acid: a widening spiral, then a slow homing that may circle a close
// target; it stays half transparent.
constexpr int32_t ACID_ACTION = 2;
constexpr int16_t ACID_FADE = 22;
constexpr int16_t ACID_WIDE_SPIRAL_FROM = 80;
constexpr int16_t ACID_HOMES_FROM = 160;
constexpr int16_t ACID_LIFETIME = 500;
constexpr float ACID_FLOOR = 10.0f;

constexpr uint16_t IMPACT_BOLT_LIFETIME = 86;
constexpr int16_t LINE_BOLT_LIFETIME = 173;
constexpr float LINE_BOLT_TOP_SPEED = 4.5f;
constexpr int16_t BOLT_TRAIL_LIFETIME = 10;
constexpr int16_t BOLT_TRAIL_FADE = 16;

int16_t& age(FlyRecord& f) { return f.typeI16(FLY_WORD_AGE); }

int32_t largestOf(int32_t a, int32_t b, int32_t c) {
    int32_t m = std::abs(a);
    if (std::abs(b) > m) m = std::abs(b);
    if (std::abs(c) > m) m = std::abs(c);
    return m;
}

// The bearing from the fly's pixel to its destination.
float bearingToDestination(const FlyRecord& f) {
    return steering::bearingTo(static_cast<float>(f.pixelX), static_cast<float>(f.pixelY),
                               static_cast<float>(f.destX), static_cast<float>(f.destY));
}

}  // namespace

void FlyRecord::tickGloopShot() {
    ++age(*this);
    if (speed > GLOOP_CRUISE_SPEED) {
        speed -= GLOOP_SLOWING;
        const int32_t dx = destX - startX;
        const int32_t dy = destY - startY;
        const int32_t dz = destZ - startZ;
        // A shot launched at its own point has no line to scale: it stands,
        // as a straight flight of no length does, and only slows.
        const int32_t m = largestOf(dx, dy, dz);
        if (m != 0) {
            const float mf = static_cast<float>(m);
            velocityX = speed * static_cast<float>(dx) / mf;
            velocityY = speed * static_cast<float>(dy) / mf;
            velocityZ = speed * static_cast<float>(dz) / mf;
        }
    }
    if (age(*this) > GLOOP_FADES_AFTER && state == FLY_LIVE) {
        state = FLY_FADING_MOVING;
    } else if (state == FLY_NEW || state == FLY_LIVE) {
        fadeCounter = age(*this) < GLOOP_SHOWN_FROM ? FADE_HIDDEN : 0;
    }
    if (height < GLOOP_LOWEST_HEIGHT) state = FLY_REMOVED;
}

void FlyRecord::tickAcidShot() {
    ++age(*this);
    const int16_t a = age(*this);
    sprite.setProperty(PROP_ACTION, ACID_ACTION);
    if (fadeCounter < ACID_FADE + 1) {
        fadeCounter = ACID_FADE;
    } else {
        --fadeCounter;
    }
    if (a < ACID_WIDE_SPIRAL_FROM) {
        heading = steering::inCircle(heading + 6.0f);
        if (headingSpeed < 0.4f) headingSpeed = 0.4f;
        if (headingSpeed < 1.0f) headingSpeed += 0.01f;
    } else if (a < ACID_HOMES_FROM) {
        heading = steering::inCircle(heading + 2.0f);
        if (headingSpeed < 0.5f) headingSpeed = 0.5f;
        if (headingSpeed < 2.0f) headingSpeed += 0.01f;
    } else {
        const float b = bearingToDestination(*this);
        const float off = steering::angleBetween(heading, b);
        if (off >= 45.0f) {
            heading = steering::turnedToward(heading, b, 2.0f);
        } else if (off >= 5.0f) {
            heading = steering::turnedToward(heading, b, 1.0f);
        }
        if (headingSpeed < 2.0f) headingSpeed += 0.05f;
        verticalSpeed += destZ > height ? 0.005f : -0.005f;
        if (floatZ > ACID_FLOOR) floatZ += verticalSpeed;
    }
    if (a > ACID_LIFETIME && state == FLY_LIVE) state = FLY_REMOVED;
}

void FlyRecord::tickImpactBolt() {
    ++busy;
    if (busy > IMPACT_BOLT_LIFETIME) state = FLY_REMOVED;
}

void FlyRecord::tickLineBolt() {
    if (busy == 0) heading = bearingToDestination(*this);
    ++age(*this);
    busy = static_cast<uint16_t>(age(*this) / 2);
    if (age(*this) > LINE_BOLT_LIFETIME) state = FLY_REMOVED;
    sprite.setProperty(PROP_ACTION, 0);
    if (fadeCounter > 0) --fadeCounter;
    if (headingSpeed < 0.0f) headingSpeed = 0.0f;
    if (headingSpeed < LINE_BOLT_TOP_SPEED) headingSpeed += 0.06f;
}

void FlyRecord::tickBoltTrail() {
    sprite.setProperty(PROP_ACTION, age(*this) == 0 ? 0 : 1);
    age(*this) = static_cast<int16_t>(age(*this) + 2);
    if (age(*this) > BOLT_TRAIL_LIFETIME) state = FLY_REMOVED;
    if (fadeCounter < BOLT_TRAIL_FADE) {
        fadeCounter = BOLT_TRAIL_FADE;
    } else {
        ++fadeCounter;
    }
}

void FlyRecord::tickMissileTrail() {
    if (sprite.getProperty(PROP_FINISHED) != 0) state = FLY_REMOVED;
}
