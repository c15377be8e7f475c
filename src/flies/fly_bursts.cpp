// Explosions and the bursts of small flies thrown around a point. Every
// value comes from the main cursor, one per draw and in a fixed order, so
// two machines make the same flies; a fly the full effect range could not
// take still costs its draws, and nothing is written for it.
#include "app/call_trace.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"

namespace {

constexpr int32_t FLY_TYPE_DEBRIS_SPARK = 2;
constexpr int32_t FLY_TYPE_FRAGMENT = 6;
constexpr int32_t FLY_TYPE_HIT_PARTICLE = 29;
constexpr int32_t FLY_TYPE_STEAM_PUFF = 70;
constexpr int32_t FLY_TYPE_ROCK_CHIP = 71;
constexpr int32_t FLY_TYPE_BIG_EXPLOSION = 17;

// Vertical speeds of fragments and steam puffs, and of rock chips, by r mod 6.
constexpr float RISE_SPEEDS[6] = {2.0f, 2.25f, 2.5f, 3.0f, 1.5f, 1.0f};
constexpr float CHIP_RISE_SPEEDS[6] = {2.0f, 2.25f, 2.5f, 3.0f, 4.0f, 3.5f};
constexpr float CHIP_HEADING_SPEEDS[6] = {1.25f, 0.75f, 0.25f, 0.5f, 1.5f, 1.0f};

// The action of a fragment by r mod 12.
constexpr int32_t FRAGMENT_ACTIONS[12] = {0, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4};

FlyRecord* created(int32_t slot) { return slot != 0 ? &gFlyPool.records[slot] : nullptr; }

// The explosion, then sparks to points within `reach` pixels, as many as the
// last value drawn says each time the loop asks.
void explosionWithSparks(int32_t x, int32_t y, int32_t z, int32_t size, int32_t reach, int32_t action) {
    int32_t r = gRandomTable.next();
    gFlyPool.createFly(0, x, y, z + 2, x, y, size + 8, FLY_TYPE_BIG_EXPLOSION, 0);
    for (int32_t i = 0; i < r % 4 + 2 * size + 2; ++i) {
        r = gRandomTable.next();
        const int32_t toX = x + r % reach - reach / 2;
        const int32_t toY = y + (r / 256) % reach - reach / 2;
        if (FlyRecord* f = created(gFlyPool.createFly(0, x, y, z + 2, toX, toY, 8, FLY_TYPE_DEBRIS_SPARK, 0)))
            f->sprite.setProperty(PROP_ACTION, action);
    }
}

}  // namespace

void FlyPool::spawnExplosion(int32_t x, int32_t y, int32_t z, int32_t size) {
    const int32_t type = size == 0 ? 19 : size == 1 ? 20 : size == 2 ? 17 : 18;
    createFly(0, x, y, z + 2, x, y, 8, type, 0);
}

void FlyPool::spawnExplosionWithDebris(int32_t x, int32_t y, int32_t z, int32_t size) {
    explosionWithSparks(x, y, z, size, 80, 0);
}

void FlyPool::spawnExplosionWithFineDebris(int32_t x, int32_t y, int32_t z, int32_t size) {
    explosionWithSparks(x, y, z, size, 40, 1);
}

void FlyPool::spawnExplosionWithSparks(int32_t x, int32_t y, int32_t z, int32_t size) {
    explosionWithSparks(x, y, z, size, 40, 3);
}

void FlyPool::spawnHitParticles(int32_t x, int32_t y, int32_t z, int32_t samePoint, int32_t n) {
    const int32_t r0 = gRandomTable.next();
    int32_t r = r0;
    for (int32_t i = 0; i < r % 4 + n; ++i) {
        if (samePoint == 0) r = gRandomTable.next();
        createFly(0, x, y, z + 2, x + r % 80 - 40, y + (r / 256) % 80 - 40, 8, FLY_TYPE_HIT_PARTICLE, 0);
    }
}

void FlyPool::spawnType71Cloud(int32_t x, int32_t y, int32_t z, int32_t n) {
    app::traceCall("FlyPool::spawnType71Cloud", x * 10000 + y);
    int32_t r = gRandomTable.next();
    for (int32_t i = 0; i < r % 200 + n + 1; ++i) {
        r = gRandomTable.next();
        FlyRecord* f = created(
            createFly(0, x, y, z - 40, x + r % 160 - 80, y + (r / 256) % 160 - 80, 8, FLY_TYPE_ROCK_CHIP, 60));
        const int32_t r1 = gRandomTable.next();
        const int32_t r2 = gRandomTable.next();
        const int32_t k = gRandomTable.next() % 21;
        if (f == nullptr) continue;
        f->heading = static_cast<float>(r % 360);
        f->verticalSpeed = CHIP_RISE_SPEEDS[r1 % 6];
        f->headingSpeed = CHIP_HEADING_SPEEDS[r2 % 6];
        int16_t& mode = f->typeI16(FLY_WORD_CHIP_MODE);
        mode = 0;
        if (n > 0) {
            mode = 1;
            f->verticalSpeed += 3.0f;
            f->headingSpeed -= 0.25f;
        }
        if (k >= 19) {
            f->sprite.setProperty(PROP_ACTION, k - 16);
            mode = 1;
        } else {
            f->sprite.setProperty(PROP_ACTION, k <= 10 ? 0 : k <= 14 ? 1 : 2);
            mode = 0;
        }
    }
}

void FlyPool::scatterFragments(int32_t x, int32_t y, int32_t z, int32_t n) {
    app::traceCall("FlyPool::scatterFragments", x << 16 | (y & 0xFFFF));
    const int32_t count = gRandomTable.next() % 10 + 4 * n;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = gRandomTable.next();
        FlyRecord* f = created(createFlyAt(0, x + r % 10 - 10, y + (r / 256) % 10 - 10, z, FLY_TYPE_FRAGMENT, 0));
        const int32_t r1 = gRandomTable.next();
        if (f == nullptr) continue;
        f->sprite.setProperty(PROP_ACTION, FRAGMENT_ACTIONS[r % 12]);
        f->verticalSpeed = RISE_SPEEDS[r1 % 6];
    }
}

void FlyPool::spawnSmokePuffs(int32_t x, int32_t y, int32_t z, int32_t extra) {
    app::traceCall("FlyPool::spawnSmokePuffs", x * 10000 + y);
    const int32_t count = gRandomTable.next() % 30 + 4 + extra;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t r = gRandomTable.next();
        FlyRecord* f = created(createFlyAt(0, x + r % 10 - 10, y + (r / 256) % 10 - 10, z, FLY_TYPE_STEAM_PUFF, 0));
        const int32_t r1 = gRandomTable.next();
        const int32_t r2 = gRandomTable.next();
        if (f == nullptr) continue;
        f->fadeCounter = static_cast<int16_t>(24 - r1 % 16);
        f->verticalSpeed = RISE_SPEEDS[r2 % 6];
    }
}
