// The heavy ordnance of the defence structures and what it scatters: the
// missile that rises out of its silo, arcs over, cruises and dives; the
// cluster bomb and its bomblets; the shards of an exploding hover mine; and
// the missile blast, whose rings of explosions widen over the ground. All
// but the blast fly heading flights whose height they keep themselves.
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "flies/fly_steering.h"
#include "world/map_view.h"

namespace {

enum MissilePhase : int16_t {
    MISSILE_LAUNCH = 0,
    MISSILE_ARC = 1,
    MISSILE_CRUISE = 2,
    MISSILE_DIVE = 3,
    MISSILE_OVERSHOOT = 10,
    MISSILE_TURN_BACK = 11,
};

constexpr int32_t MISSILE_RISE = 177;
constexpr float MISSILE_TOP_SPEED = 2.0f;
// Within 91 pixels (squared) of its target the missile dives; at the top of
// its arc it flies on past a target that close and comes back.
constexpr int32_t MISSILE_DIVE_DISTANCE_SQUARED = 8281;
constexpr int16_t MISSILE_OVERSHOOT_TICKS = 80;
// Above this pitch the sprite has no steeper image: action and facing stay.
constexpr float MISSILE_STEEPEST_PITCH = 77.0f;

constexpr int16_t FADE_HIDDEN = 32;
constexpr int32_t CLUSTER_BOMB_FIRST_FACING = 130;  // the 64-direction codes 130-193
constexpr int16_t CLUSTER_BOMB_SHOWN_FROM = 8;

constexpr int32_t BLAST_EXPLOSION_TYPE = 17;
constexpr int32_t BLAST_EXPLOSION_TOP = 16;
constexpr int16_t SMALL_BLAST_SIZE = 30;
constexpr int16_t SMALL_BLAST_WAITS = 10;

int32_t squaredDistanceToDestination(const FlyRecord& f) {
    const int32_t dx = f.destX - f.pixelX;
    const int32_t dy = f.destY - f.pixelY;
    return dx * dx + dy * dy;
}

float bearingToDestination(const FlyRecord& f) {
    return steering::bearingTo(static_cast<float>(f.pixelX), static_cast<float>(f.pixelY),
                               static_cast<float>(f.destX), static_cast<float>(f.destY));
}

void speedUpTo(float& speed, float top) {
    if (speed < top) speed += 0.1f;
}

// The missile's image by its pitch in degrees: 1 steeply up to 7 steeply
// down.
int32_t missileActionForPitch(float pitch) {
    if (pitch > 53.0f) return 1;
    if (pitch > 31.0f) return 2;
    if (pitch > 10.0f) return 3;
    if (pitch > -10.0f) return 4;
    if (pitch > -27.0f) return 5;
    if (pitch > -45.0f) return 6;
    return 7;
}

}  // namespace

void FlyRecord::tickMissile() {
    const int16_t phase = subState();
    switch (phase) {
    case MISSILE_LAUNCH:
        headingSpeed = 0.0f;
        verticalSpeed += 0.005f;
        floatZ += verticalSpeed;
        if (height > startZ + MISSILE_RISE) {
            subState() = MISSILE_ARC;
            heading = bearingToDestination(*this);
            headingSpeed += 0.1f;
        }
        break;
    case MISSILE_ARC:
        speedUpTo(headingSpeed, MISSILE_TOP_SPEED);
        verticalSpeed -= 0.02f;
        floatZ += verticalSpeed;
        if (verticalSpeed < 0.0f) {
            verticalSpeed = 0.0f;
            if (squaredDistanceToDestination(*this) < MISSILE_DIVE_DISTANCE_SQUARED) {
                subState() = MISSILE_OVERSHOOT;
                typeI16(FLY_WORD_MISSILE_OVERSHOOT) = MISSILE_OVERSHOOT_TICKS;
            } else {
                subState() = MISSILE_CRUISE;
            }
        }
        break;
    case MISSILE_CRUISE:
        speedUpTo(headingSpeed, MISSILE_TOP_SPEED);
        if (squaredDistanceToDestination(*this) < MISSILE_DIVE_DISTANCE_SQUARED) subState() = MISSILE_DIVE;
        break;
    case MISSILE_DIVE:
        verticalSpeed += 0.2f;
        headingSpeed -= 0.01f;
        floatZ -= verticalSpeed;
        break;
    case MISSILE_OVERSHOOT: {
        speedUpTo(headingSpeed, MISSILE_TOP_SPEED);
        int16_t& left = typeI16(FLY_WORD_MISSILE_OVERSHOOT);
        --left;
        if (left < 0) subState() = MISSILE_TURN_BACK;
        break;
    }
    case MISSILE_TURN_BACK: {
        const float b = bearingToDestination(*this);
        const float off = steering::angleBetween(heading, b);
        if (off >= 20.0f) {
            heading = steering::turnedToward(heading, b, 8.0f);
        } else if (off >= 1.0f) {
            heading = steering::turnedToward(heading, b, 1.0f);
        }
        if (off <= 0.5f) subState() = MISSILE_CRUISE;
        break;
    }
    default: break;
    }

    if (phase == MISSILE_LAUNCH || headingSpeed == 0.0f) return;
    float pitch = steering::degreesOf(trig::atanf(verticalSpeed / headingSpeed));
    if (phase >= MISSILE_CRUISE) pitch = -pitch;
    if (pitch > MISSILE_STEEPEST_PITCH) return;
    sprite.setProperty(PROP_ACTION, missileActionForPitch(pitch));
    sprite.setPropertyFromAngle(PROP_FACING, heading);
}

void FlyRecord::tickClusterBomb() {
    int16_t& age = typeI16(FLY_WORD_AGE);
    if (subState() == 0) {
        // The bomb flies in the direction its 64-way image shows.
        sprite.setPropertyFromAngle(PROP_FACING, bearingToDestination(*this));
        const int32_t code = sprite.getProperty(PROP_FACING);
        heading = steering::inCircle(static_cast<float>(code - CLUSTER_BOMB_FIRST_FACING) * 360.0f / 64.0f);
        headingSpeed = 2.5f;
        verticalSpeed = 1.5f;
        age = 0;
        fadeCounter = FADE_HIDDEN;
        subState() = 1;
        return;
    }
    verticalSpeed -= 0.1f;
    floatZ += verticalSpeed;
    ++age;
    fadeCounter = age >= CLUSTER_BOMB_SHOWN_FROM ? 0 : FADE_HIDDEN;
}

void FlyRecord::tickBomblet() {
    if (gFlyPool.creating != 0) {
        verticalSpeed = 1.0f;
        headingSpeed = 1.5f / static_cast<float>(parameter + 1);
        return;
    }
    verticalSpeed -= 0.075f;
    floatZ += verticalSpeed;
}

void FlyRecord::tickMineShard() {
    if (gFlyPool.creating != 0) {
        headingSpeed = 0.5f;
        heading = static_cast<float>(gRandomTable.next() % 360);
        verticalSpeed = static_cast<float>(gRandomTable.next() % 5) * 0.1f + 0.5f;
        return;
    }
    ++trailCopyLevel;
    verticalSpeed -= 0.1f;
    floatZ += verticalSpeed;
}

void FlyRecord::tickMissileBlast() {
    int16_t& counter = typeI16(FLY_WORD_BLAST_RING);
    ++counter;
    const int32_t c = counter;
    const int32_t size = trailCopyLevel;
    if (size == SMALL_BLAST_SIZE && c < SMALL_BLAST_WAITS) return;
    if (c % 8 == 1) {
        const int32_t z = height;
        for (int32_t i = 0; i < c; ++i) {
            int32_t px = pixelX;
            int32_t py = pixelY;
            if (c > 1) {
                const float a = steering::radiansOf(static_cast<float>(i * 360) / static_cast<float>(c));
                const float r = static_cast<float>(c);
                px = flyTruncate(static_cast<float>(pixelX) - trig::sinf(a) * r);
                py = flyTruncate(static_cast<float>(pixelY) + trig::cosf(a) * r);
            }
            // Pixels below 0 would truncate onto row or column 0.
            if (px < 0 || py < 0) continue;
            const int32_t tx = px / 8;
            const int32_t ty = py / 8;
            if (MapView::isOnMap(tx, ty) == 0) continue;
            gFlyPool.createFly(0, px, py, z + 2, px, py, BLAST_EXPLOSION_TOP, BLAST_EXPLOSION_TYPE, 0);
            hitTestAround(MapView::tileToSlot(tx, ty));
        }
    }
    if (c > size + 1) state = FLY_REMOVED;
}
