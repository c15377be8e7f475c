// The hover mines of a mine attractor: they orbit their home at even places
// around its centre, high up, until the attractor sends one against a
// target; an attacking mine hunts on by itself and strikes (the impact throws
// its shards). A mine whose home is gone while it waits explodes where it is.
// The home counts its mines anew each tick: every mine takes the next place
// from the home's place counter, out of the count the home kept from the
// tick before.
#include <cstdlib>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "flies/fly_steering.h"
#include "search/path_finder.h"
#include "search/target_kind.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

enum MinePhase : int16_t {
    MINE_TO_ORBIT = 0,
    MINE_ORBITING = 1,
    MINE_ATTACKING = 2,
    MINE_DELIVERED = 10,  // just made by a robotics plant: leaves it southward
    MINE_LEAVING = 11,
};

constexpr int32_t ORBIT_HEIGHT = 208;
constexpr int32_t ATTACK_RANGE = 30;
constexpr float TOP_SPEED = 4.0f;
constexpr float ACCELERATION = 0.01f;
constexpr float ORBIT_SPEED = 1.0f;
constexpr float LOWEST_CONTROLLED_HEIGHT = 10.0f;

void explode(FlyRecord& f) {
    gFlyPool.spawnExplosionWithDebris(f.pixelX, f.pixelY, f.height, 1);
    f.state = FLY_REMOVED;
}

// The home's centre in pixels, from its top-left tile and footprint.
void homeCentre(const StructureRecord& home, int32_t* x, int32_t* y) {
    const StructureTypeDef* d = structureTypeDef(home.kindCopy);
    const int32_t size = d != nullptr ? d->footprint : 0;
    *x = (home.tileX * 2 + size) * 4;
    *y = (home.tileY * 2 + size) * 4;
}

// The orbit point of place `place` among `count` mines.
void orbitPoint(FlyRecord& f, const StructureRecord& home, int32_t place, int32_t count) {
    int32_t x = 0;
    int32_t y = 0;
    homeCentre(home, &x, &y);
    if (count > 1) {
        const float a = steering::radiansOf(static_cast<float>(place * 360) / static_cast<float>(count));
        const float r = static_cast<float>(count * 4);
        x += flyTruncate(-trig::sinf(a) * r);
        y += flyTruncate(trig::cosf(a) * r);
    }
    f.destX = static_cast<int16_t>(x);
    f.destY = static_cast<int16_t>(y);
    f.destZ = ORBIT_HEIGHT;
}

// Keeps or finds a target; false when the mine has none and is spent.
bool holdTarget(FlyRecord& f) {
    if (f.trackTarget(0, ATTACK_RANGE, 0) != 0) return true;
    PathFinder& finder = gPathFinder;
    if (finder.findBestVisibleTarget(f.owner, f.cell, 0, ATTACK_RANGE, -1, TARGET_FLY, f.slot) == 0) return false;
    f.targetKind = static_cast<int16_t>(finder.bestTargetKind);
    f.targetSlot = static_cast<int16_t>(finder.bestTargetIndex);
    f.targetSerial = static_cast<uint32_t>(finder.bestTargetSerial);
    f.trackTarget(0, ATTACK_RANGE, 0);
    return true;
}

}  // namespace

void FlyRecord::tickHoverMine() {
    if (gFlyPool.creating != 0) return;
    const int16_t phase = subState();
    StructureManager& structures = gStructureManager;
    StructureRecord* home = structures.isLiveReference(homeSlot, homeSerial) ? &structures.records[homeSlot] : nullptr;
    if (home == nullptr && (phase == MINE_TO_ORBIT || phase == MINE_ORBITING)) {
        explode(*this);
        return;
    }
    int16_t& place = typeI16(FLY_WORD_PLACE_NUMBER);
    int32_t count = 0;
    if (home != nullptr) {
        count = home->mineCountShown;
        int32_t p = home->mineCount;
        if (p > count - 1) p = count - 1;
        if (p < 0) p = 0;
        place = static_cast<int16_t>(p);
        ++home->mineCount;
    }
    if (fadeCounter != 0 && gGameMode.gameTick % 2 == 0) --fadeCounter;

    switch (phase) {
    case MINE_TO_ORBIT:
    case MINE_ORBITING: orbitPoint(*this, *home, place, count); break;
    case MINE_ATTACKING:
        if (!holdTarget(*this)) {
            explode(*this);
            return;
        }
        break;
    case MINE_DELIVERED:
        heading = 180.0f;
        if (parameter > 0) {
            --parameter;
            headingSpeed = 0.0f;
        } else {
            headingSpeed = ORBIT_SPEED;
        }
        break;
    case MINE_LEAVING:
        subState() = MINE_TO_ORBIT;
        heading = static_cast<float>(gRandomTable.next() % 360);
        break;
    default: break;
    }

    const int16_t now = subState();
    const float b = steering::bearingTo(static_cast<float>(pixelX), static_cast<float>(pixelY),
                                        static_cast<float>(destX), static_cast<float>(destY));
    const float d = steering::angleBetween(heading, b);
    if (now == MINE_DELIVERED) {
        heading = b;
    } else if (now == MINE_ORBITING) {
        heading = b;
        headingSpeed = ORBIT_SPEED;
    } else if (d >= 1.0f) {
        heading = steering::turnedToward(heading, b, 0.1f * d);
    }

    if (now != MINE_DELIVERED && headingSpeed < TOP_SPEED) {
        headingSpeed += ACCELERATION;
        if (headingSpeed > TOP_SPEED) headingSpeed = TOP_SPEED;
    }

    const int32_t z = flyTruncate(floatZ);
    const int32_t dx = std::abs(destX - pixelX);
    const int32_t dy = std::abs(destY - pixelY);
    if (now == MINE_ORBITING) {
        verticalSpeed += destZ > z ? 0.025f : -0.025f;
        floatZ += verticalSpeed;
    } else if (now != MINE_DELIVERED) {
        const int32_t m = dx > dy ? dx : dy;
        if (m != 0) {
            verticalSpeed = static_cast<float>(destZ - z) / static_cast<float>(m);
            if (floatZ > LOWEST_CONTROLLED_HEIGHT) floatZ += verticalSpeed;
        }
    }

    if (dx <= 1 && dy <= 1) {
        if (now == MINE_TO_ORBIT) {
            subState() = MINE_ORBITING;
            verticalSpeed = static_cast<float>(place) * 0.1f;
        } else if (now == MINE_DELIVERED) {
            subState() = MINE_LEAVING;
            verticalSpeed = static_cast<float>(place) * 0.1f;
        }
        headingSpeed -= 0.1f;
    }
}
