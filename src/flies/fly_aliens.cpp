/*
 * Gives the alien flies their common arithmetic for heading, height, lookup by serial, presence
 * counting and swarm movement. Headings are kept from 0 up to but not including 360, and floatZ is
 * the working height from which syncHeight derives the clamped whole one, so code that changes
 * floatZ has to call it afterwards. The steering and the bob draw from the shared random table,
 * and how many draws they make depends on the branch taken, so reordering them changes later
 * results.
 */
#include "flies/fly_aliens.h"

#include <cmath>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "world/map_grid.h"

namespace fly_aliens {

namespace {

bool onGrid(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }

}  // namespace

float wrapHeading(float h) {
    // Written as a negation so that NaN enters too; NaN and infinity become 0. Larger finite
    // values are reduced first, which keeps the loops below short. For example, -30 becomes 330
    // and 765 becomes 45.
    if (!(h >= -3.6e6f && h <= 3.6e6f)) {
        if (!(h == h) || std::fabs(h) == INFINITY) return 0.0f;
        h = std::fmod(h, 360.0f);
    }
    while (h < 0.0f) h += 360.0f;
    while (h >= 360.0f) h -= 360.0f;
    return h;
}

// Turns by the full n even when b is closer than that, so callers check the difference first.
void turnTowards(FlyRecord& f, float b, float n) {
    if (Geometry::isTurnPositive(f.heading, b) != 0) {
        f.heading += n;
    } else {
        f.heading -= n;
    }
    f.heading = wrapHeading(f.heading);
}

void syncHeight(FlyRecord& f) {
    const int32_t z = flyTruncate(f.floatZ);
    f.height = static_cast<int16_t>(z < FLY_LOWEST_HEIGHT ? FLY_LOWEST_HEIGHT : z > FLY_HIGHEST_HEIGHT ? FLY_HIGHEST_HEIGHT : z);
}

FlyRecord* flyWithSerial(int32_t slot, uint32_t serial) {
    FlyRecord* f = gFlyPool.flyInSlot(slot);
    if (f == nullptr || f->serial != serial) return nullptr;
    return f;
}

FlyRecord* parentFly(const FlyRecord& f) {
    return flyWithSerial(f.typeI16(FLY_WORD_PARENT_SLOT), f.typeU32(FLY_WORD_PARENT_SERIAL));
}

void raiseTallyPair() {
    ++gGameSession.tail.tickTallyPair[0];
    ++gGameSession.tail.tickTallyPair[1];
}

void countPresence(const FlyRecord& f) {
    if (!onGrid(f.cell)) return;
    if (gMapGrid.areaMark[f.cell] != 0) return;
    const int32_t d = gMapGrid.baseDistance[MISSION_PLAYER][f.cell];
    if (d >= 1 && d <= 39) raiseTallyPair();
}

// 0 stands for a cell off the grid as well as for a stored distance of 0.
int32_t baseDistanceAt(const FlyRecord& f) {
    return onGrid(f.cell) ? gMapGrid.baseDistance[MISSION_PLAYER][f.cell] : 0;
}

void swarmSteer(FlyRecord& f, int32_t vx, int32_t vy, bool wasp) {
    const int32_t d = std::abs(vx) + std::abs(vy);
    const float b = static_cast<float>(Geometry::bearingOfVector(vx, vy));
    const float a = static_cast<float>(Geometry::angleDifference(f.heading, b));
    // At a distance of 40 a wasp in sub-state 1 is in the near band and jitters without regard to
    // the bearing; in other sub-states, or when not a wasp, it steers in the middle band.
    const bool nearBand = wasp ? (d < 51 && f.subState() == 1) : d < 31;
    const bool farBand = d >= (wasp ? 151 : 61);
    const float turnFrom = wasp ? 20.0f : 10.0f;
    if (nearBand) {
        f.heading += static_cast<float>(1 - gRandomTable.next() % 3);
        const int32_t r = gRandomTable.next() % 6;
        if (r == 2 || r == 3) f.headingSpeed -= 0.03f;
        else if (r >= 4) f.headingSpeed += 0.03f;
        if (f.headingSpeed < 0.5f) f.headingSpeed = 0.5f;
        if (f.headingSpeed > 1.5f) f.headingSpeed = 1.5f;
    } else if (!farBand) {
        if (a >= turnFrom) {
            // In the first 4 of every 32 ticks n is 1 and no number is drawn.
            const int32_t n = gGameMode.gameTick % 32 < 4 ? 1 : gRandomTable.next() % 4 + 1;
            turnTowards(f, b, static_cast<float>(n));
        } else {
            f.heading += static_cast<float>(2 - gRandomTable.next() % 5);
        }
        // Drawn and thrown away: the other machine draws it too.
        gRandomTable.next();
        f.headingSpeed += 0.005f;
        if (f.headingSpeed > 3.0f) f.headingSpeed = 3.0f;
    } else {
        if (a >= turnFrom) {
            turnTowards(f, b, static_cast<float>(gRandomTable.next() % (wasp ? 5 : 6) + 1));
        } else {
            f.heading += static_cast<float>(1 - gRandomTable.next() % 3);
        }
        if (f.headingSpeed > 3.0f) f.headingSpeed -= 0.5f;
    }
    f.heading = wrapHeading(f.heading);
}

int32_t heightBob(FlyRecord& f, float lower, float upper) {
    int16_t& countdown = f.typeI16(FLY_WORD_BOB_COUNTDOWN);
    if (countdown < 1) {
        const int32_t r = gRandomTable.next() % 4;
        // Two draws in four hold the height, one climbs and one sinks, for 40 to 79 ticks. The
        // return value tells which way the fly moved this tick.
        f.setTypeF32(FLY_WORD_BOB_STEP, r == 2 ? 1.0f : r == 3 ? -1.0f : 0.0f);
        countdown = static_cast<int16_t>(40 + gRandomTable.next() % 40);
    } else {
        --countdown;
    }
    const float step = f.typeF32(FLY_WORD_BOB_STEP);
    int32_t moved = 0;
    if (step == 1.0f && f.floatZ < upper) {
        f.floatZ += 1.0f;
        moved = 1;
    } else if (step == -1.0f && f.floatZ > lower) {
        f.floatZ -= 1.0f;
        moved = -1;
    }
    syncHeight(f);
    return moved;
}

}  // namespace fly_aliens
