// The fly pass at the pool's maximum: on a 500 x 500 map with a sample
// settlement, every ordinary slot (1,999) held by flies of the types that
// move and behave (the flying aliens, heading, arc and straight flights,
// bolts without a behaviour, meteors on their way down, the structures'
// craft at their jobs) and every effect slot (4,000) by
// explosions, sparks, hit particles, fragments, smoke and trail copies,
// with a meteor shower under way and bursts going off every tick; once with
// the trail copies behind the meteors in turn, once with all of them piled
// on one meteor's tile. A batch
// restores the prepared pool, the map's fly lists and the random table
// outside the timing, then runs the meteor shower and the fly pass for 10
// ticks; the time reported is that of one tick. The live slots at the start
// and end of a batch are reported too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "tick_share_reporter.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t CENTRE = 250;
constexpr int32_t SPREAD = 60;
constexpr int32_t TICKS_A_BATCH = 10;

// Points spread over the settlement's square: x and y of fly k (salt even
// for x, odd for y) each run through the square on their own stride.
int32_t pixelAround(int32_t k, int32_t salt) {
    const int32_t side = 2 * SPREAD;
    const int32_t step = salt % 2 == 0 ? 37 : 53;
    const int32_t tile = CENTRE - SPREAD + (k * step + k / side * 17 + salt * 11) % side;
    return tile * 8 + 4;
}

constexpr int32_t SAMPLE_STRUCTURES = (2 * SPREAD / 12) * (2 * SPREAD / 12);

// The craft of the settlement's structures, about one in ten ordinary
// flies: droids cruising, chicken robots heading home, repair craft off to
// a job, extractor craft clearing their home, sentinels on patrol, seeders
// waiting at home.
void makeCraft(int32_t j, int32_t x, int32_t y, int32_t toX, int32_t toY) {
    constexpr int32_t TYPES[] = {5, 8, 12, 22, 43, 60};
    const int32_t type = TYPES[j % 6];
    const int32_t home = 1 + j % SAMPLE_STRUCTURES;
    const int32_t s = gFlyPool.createFlyAt(1, x, y, 120, type, 0);
    if (s == 0) return;
    FlyRecord& f = gFlyPool.records[s];
    const StructureRecord& h = gStructureManager.records[home];
    f.homeSlot = static_cast<int16_t>(home);
    f.homeSerial = h.serial;
    f.homeKind = FLY_TARGET_STRUCTURE;
    f.floatX = static_cast<float>(x);
    f.floatY = static_cast<float>(y);
    f.floatZ = 120.0f;
    f.targetKind = FLY_TARGET_STRUCTURE;
    f.targetSlot = static_cast<int16_t>(home);
    f.targetSerial = h.serial;
    f.destX = static_cast<int16_t>(toX);
    f.destY = static_cast<int16_t>(toY);
    switch (type) {
    case 5:
    case 12:
        f.movementMode = 16;
        f.busy = 2;
        f.heading = static_cast<float>(j * 47 % 360);
        f.headingSpeed = 3.0f;
        f.typeI16(26) = 2;  // the robot's phase: on its way home
        break;
    case 8: {
        const int32_t other = 1 + (j + 7) % SAMPLE_STRUCTURES;
        f.targetSlot = static_cast<int16_t>(other);
        f.targetSerial = gStructureManager.records[other].serial;
        f.destZ = f.height;
        f.busy = 1;
        break;
    }
    case 22: f.busy = 8; break;
    default: break;
    }
}

// The settlement's flies, one type after the other: pallets parked on the
// structures, the container waiting, cargo ships and their goods, beams,
// golf flies with golfers, rings, markers, beacons falling in, bikes
// parked at home, litter, border posts and ambulances.
constexpr int32_t SETTLEMENT_TYPES[] = {28, 30, 34, 35, 36, 38, 61, 62, 64, 65, 67, 68, 69, 72, 74, 75, 76, 78, 79};
constexpr int32_t SETTLEMENT_TYPE_COUNT = static_cast<int32_t>(sizeof SETTLEMENT_TYPES / sizeof SETTLEMENT_TYPES[0]);

void makeSettlementFly(int32_t k) {
    const int32_t type = SETTLEMENT_TYPES[(k / 10) % SETTLEMENT_TYPE_COUNT];
    // On a structure of the sample settlement (one every 12 tiles), and the
    // peep placed beside it.
    const int32_t column = k % 10;
    const int32_t row = (k / 10) % 10;
    const int32_t structure = 1 + row * 10 + column;
    const int32_t x = (CENTRE - SPREAD + 12 * column + 1) * 8;
    const int32_t y = (CENTRE - SPREAD + 12 * row + 1) * 8;
    const int32_t peep = structure;
    const int32_t s = type == 38 || type == 61 || type == 62 || type == 64 || type == 65
                          ? gFlyPool.createFly(1, x, y, 20, x + 60, y + 30, 20, type, k % 2)
                          : gFlyPool.createFlyAt(1, x, y, type == 34 ? 408 : 20, type, type == 67 ? 2 : 0);
    FlyRecord* f = gFlyPool.flyInSlot(s);
    if (f == nullptr) return;
    const auto home = [&](int16_t kind, int32_t slot, uint32_t serial) {
        f->homeKind = kind;
        f->homeSlot = static_cast<int16_t>(slot);
        f->homeSerial = serial;
    };
    switch (type) {
    case 28: f->sprite.setProperty(PROP_ACTION, 3 + k % 7); break;
    case 30: f->subState() = 100; break;
    case 35:
        f->typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(peep);
        f->setTypeU32(FLY_WORD_PARENT_SERIAL, gPeepManager.peeps[peep].serial);
        break;
    case 62:
    case 64:
    case 65: home(FLY_TARGET_PEEP, peep, gPeepManager.peeps[peep].serial); break;
    case 69:
    case 78:
        f->parameter = static_cast<int16_t>(1 + k % 99);
        f->trailCopyLevel = static_cast<int16_t>(k % 12);
        break;
    case 72: home(FLY_TARGET_STRUCTURE, structure, gStructureManager.records[structure].serial); break;
    case 74: f->sprite.setProperty(PROP_ACTION, 0); break;
    default: break;
    }
}

// Shots and ordnance on their way: the creatures' gloop and acid, the
// ripple bolts and bolt trails, hover mines orbiting structure 1, mine
// shards, missiles in each phase, blasts, cluster bombs, bomblets and
// missile trails.
void makeShotOrOrdnance(int32_t k, int32_t x, int32_t y, int32_t toX, int32_t toY) {
    static const int32_t TYPES[] = {31, 33, 37, 39, 40, 44, 45, 46, 47, 48, 54, 63};
    const int32_t type = TYPES[k % 12];
    const int32_t s = gFlyPool.createFly(1, x, y, 120, toX, toY, 20, type, k % 2);
    if (s == 0) return;
    FlyRecord& f = gFlyPool.records[s];
    f.heading = static_cast<float>(k * 7 % 360);
    switch (type) {
    case 39:
        f.homeSlot = 1;
        f.homeSerial = gStructureManager.records[1].serial;
        f.homeKind = FLY_TARGET_STRUCTURE;
        f.subState() = static_cast<int16_t>(k % 3 == 0 ? 0 : 1);
        break;
    case 44: {
        static const int16_t PHASES[] = {0, 1, 2, 3, 10, 11};
        f.subState() = PHASES[k / 12 % 6];
        f.headingSpeed = f.subState() == 0 ? 0.0f : 1.5f;
        f.verticalSpeed = 0.5f;
        f.typeI16(FLY_WORD_MISSILE_OVERSHOOT) = 80;
        break;
    }
    case 45: f.trailCopyLevel = 101; break;
    default: break;
    }
}

void setParent(int32_t child, int32_t parent) {
    if (child == 0 || parent == 0) return;
    gFlyPool.records[child].typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(parent);
    gFlyPool.records[child].setTypeU32(FLY_WORD_PARENT_SERIAL, gFlyPool.records[parent].serial);
}

// The flying aliens, n = 0 .. 399: a burnfly swarm of 80 with its leader,
// wasps, hosts with their three archangels, acidwings, strippers, rock
// hoppers about their mothers, marsh fairies, acidwing pods and acid.
void makeAlien(int32_t n, int32_t x, int32_t y) {
    static int32_t leader = 0;
    static int32_t host = 0;
    static int32_t mother = 0;
    if (n == 0) leader = gFlyPool.createFly(0, x, y, 20, x + 400, y + 200, 20, FLY_ALIEN_SWARM_LEADER, 0);
    if (n < 80) {
        setParent(gFlyPool.createFlyAt(0, x, y, 20, FLY_ALIEN_BURNFLY, 0), leader);
    } else if (n < 160) {
        gFlyPool.createFlyAt(0, x, y, 40, FLY_ALIEN_WASP, 0);
    } else if (n < 200) {
        if (n % 4 == 0) {
            host = gFlyPool.createFlyAt(0, x, y, 100, FLY_ALIEN_HOST, 0);
            return;
        }
        const int32_t a = gFlyPool.createFlyAt(0, x, y, 100, FLY_ALIEN_ARCHANGEL, 0);
        setParent(a, host);
        if (host != 0 && a != 0) {
            FlyRecord& h = gFlyPool.records[host];
            const int32_t e = n % 4 - 1;
            h.typeI16(FLY_WORD_ESCORTS + e * ESCORT_WORDS) = static_cast<int16_t>(a);
            h.setTypeU32(FLY_WORD_ESCORTS + e * ESCORT_WORDS + 2, gFlyPool.records[a].serial);
        }
    } else if (n < 240) {
        gFlyPool.createFlyAt(0, x, y, 60, FLY_ALIEN_ACIDWING, 0);
    } else if (n < 280) {
        gFlyPool.createFlyAt(0, x, y, 8, FLY_ALIEN_STRIPPER, 0);
    } else if (n < 320) {
        if (n % 20 == 0) {
            mother = gFlyPool.createFlyAt(0, x, y, 8, FLY_ALIEN_ROCK_HOPPER_MOTHER, 0);
            if (mother != 0) gMapGrid.areaMark[gFlyPool.records[mother].cell] = 1;
            return;
        }
        setParent(gFlyPool.createFlyAt(0, x, y, 8, FLY_ALIEN_ROCK_HOPPER, 0), mother);
    } else if (n < 360) {
        gFlyPool.createFlyAt(0, x, y, 20, FLY_ALIEN_MARSH_FAIRY, 0);
    } else if (n < 380) {
        gFlyPool.createFlyAt(0, x, y, 8, FLY_ALIEN_ACIDWING_POD, 0);
    } else {
        gFlyPool.createFlyAt(0, x, y, 300, FLY_ALIEN_ACID_DROP, 0);
    }
}

// The ordinary flies by slot: every tenth a craft, half of the rest the
// settlement's own flies, and of the others every sixth a shot or a piece
// of ordnance, else a flying alien, a golf ball's arc, a bolt's straight
// line, a laser bolt or a meteor high up.
void makeOrdinaryFly(int32_t k) {
    if (k % 10 == 9) {
        makeCraft(k / 10, pixelAround(k, 0), pixelAround(k, 1), pixelAround(k, 2), pixelAround(k, 3));
        return;
    }
    // Every other ten slots: the settlement's own flies.
    if (k % 20 >= 10) {
        makeSettlementFly(k);
        return;
    }
    const int32_t x = pixelAround(k, 0);
    const int32_t y = pixelAround(k, 1);
    const int32_t toX = pixelAround(k, 2);
    const int32_t toY = pixelAround(k, 3);
    if (k % 6 == 5) {
        makeShotOrOrdnance(k / 6, x, y, toX, toY);
        return;
    }
    switch (k % 5) {
    case 0: makeAlien(k / 5, x, y); break;
    case 1: gFlyPool.createFly(1, x, y, 12, toX, toY, 12, 62, 0); break;
    case 2: gFlyPool.createFly(1, x, y, 40, toX, toY, 10, 42, 0); break;
    case 3: gFlyPool.createFly(1, x, y, 40, toX, toY, 10, 25, 0); break;
    default: gFlyPool.createFly(0, x, y, 900 + k % 100, x + 500, y, 0, 7, k % 2); break;
    }
}

// The effects by turn, until the effect range is full. The trail copies go
// behind the meteors in turn, or all behind the first one: a thousand frozen
// copies in one tile's list, which every fly leaving or striking into that
// tile meets.
int32_t makeEffect(int32_t k, const std::vector<int32_t>& meteors, bool piled) {
    const int32_t x = pixelAround(k, 4);
    const int32_t y = pixelAround(k, 5);
    switch (k % 9) {
    case 0: return gFlyPool.createFlyAt(0, x, y, 20, 1, 0);
    case 1: return gFlyPool.createFlyAt(0, x, y, 20, 17 + k % 4, 0);
    case 2: return gFlyPool.createFly(0, x, y, 30, x + 20, y - 12, 8, 2, 0);
    case 3: return gFlyPool.createFly(0, x, y, 30, x - 16, y + 20, 8, 29, 0);
    case 4: {
        const int32_t s = gFlyPool.createFlyAt(0, x, y, 20, 6, 0);
        if (s != 0) gFlyPool.records[s].verticalSpeed = 2.5f;
        return s;
    }
    case 5: {
        const int32_t s = gFlyPool.createFlyAt(0, x, y, 20, 70, 0);
        if (s != 0) gFlyPool.records[s].verticalSpeed = 2.0f;
        return s;
    }
    default: {
        if (meteors.empty()) return 0;
        const int32_t behind = piled ? meteors.front() : meteors[static_cast<size_t>(k) % meteors.size()];
        return gFlyPool.makeTrailCopy(behind, k % 24);
    }
    }
}

struct Prepared {
    std::unique_ptr<uint8_t[]> pool;
    std::vector<uint16_t> flyHeads;
    RandomTable table;
    uint32_t serial = 0;
    int64_t tick = 0;
};

void prepare(support::SmallWorld& world, Prepared& p, bool piled) {
    buildPeepKindDefinitions();
    buildFlyTypeDefinitions();
    int32_t structure = 1;
    for (int32_t y = CENTRE - SPREAD; y < CENTRE + SPREAD; y += 12) {
        for (int32_t x = CENTRE - SPREAD; x < CENTRE + SPREAD; x += 12) {
            world.putStructure(structure++, 1, 1, x, y);
            const int32_t peep = support::SmallWorld::placePeep(47, x + 5, y + 5, 1);
            // Golfers for the golf flies, carriers for the carried goods.
            if (peep != 0) {
                gPeepManager.peeps[peep].activity = 255;
                gPeepManager.peeps[peep].carriedVegKind() = 1;
            }
        }
    }
    gGameSession.cycleStep = 1;
    // In sight: the aliens without a leader or a peep stay.
    world.seeAll();
    for (int32_t k = 1; k < FLY_FIRST_EFFECT_SLOT; ++k) makeOrdinaryFly(k);
    std::vector<int32_t> meteors;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s)
        if (gFlyPool.records[s].typeCopy() == 7) meteors.push_back(s);
    for (int32_t k = 0; k < 4 * (FLY_SLOTS - FLY_FIRST_EFFECT_SLOT); ++k) {
        if (makeEffect(k, meteors, piled) == 0 && gFlyPool.records[FLY_SLOTS - 1].state != FLY_FREE) break;
    }
    // A shower in its fullest phase, the next meteor due.
    gGameSession.tail.gameOptionWords[5] = 1;
    MeteorShower& m = gFlyPool.meteorShower;
    m.countdown = 2000;
    m.phase = 5;
    m.phaseTicks = 150;
    m.nextMeteor = 0;
    m.meteorsLeft = 5;
    m.centreX = CENTRE * 8;
    m.centreY = CENTRE * 8;
    m.driftToggle = 1;

    p.pool = std::make_unique<uint8_t[]>(sizeof(FlyPool));
    std::memcpy(p.pool.get(), static_cast<const void*>(&gFlyPool), sizeof(FlyPool));
    p.flyHeads.assign(std::begin(gMapGrid.flyCellHead), std::end(gMapGrid.flyCellHead));
    p.table = gRandomTable;
    p.serial = gGameMode.nextSerial;
    p.tick = gGameMode.gameTick;
}

void restore(const Prepared& p) {
    std::memcpy(static_cast<void*>(&gFlyPool), p.pool.get(), sizeof(FlyPool));
    std::copy(p.flyHeads.begin(), p.flyHeads.end(), std::begin(gMapGrid.flyCellHead));
    gRandomTable = p.table;
    gGameMode.nextSerial = p.serial;
    gGameMode.gameTick = p.tick;
}

int32_t liveSlots() {
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records) n += f.state != FLY_FREE ? 1 : 0;
    return n;
}

// The bursts of a busy tick: what impacts and wrecks set off.
void burstsOfATick(int32_t t) {
    const int32_t x = pixelAround(t, 6);
    const int32_t y = pixelAround(t, 7);
    gFlyPool.spawnExplosionWithDebris(x, y, 30, 1);
    gFlyPool.spawnExplosionWithFineDebris(x + 40, y, 20, 2);
    gFlyPool.spawnHitParticles(x, y + 40, 20, 0, 2);
    gFlyPool.scatterFragments(x - 40, y, 10, 0);
    gFlyPool.spawnSmokePuffs(x, y - 40, 30, 0);
    gFlyPool.spawnType71Cloud(x, y, 260, 0);
}

void BM_FlyUpdate(benchmark::State& state, bool piled) {
    support::resetGame();
    support::SmallWorld world(500);
    Prepared prepared;
    prepare(world, prepared, piled);
    int64_t startLive = 0;
    int64_t endLive = 0;
    int64_t batches = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        restore(prepared);
        startLive += liveSlots();
        const auto t0 = Clock::now();
        for (int32_t t = 0; t < TICKS_A_BATCH; ++t) {
            burstsOfATick(t);
            gFlyPool.meteorShower.update();
            gFlyPool.assignBikeRides();
            gFlyPool.updateAll();
            ++gGameMode.gameTick;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds / TICKS_A_BATCH);
        endLive += liveSlots();
        ++batches;
    }
    const double n = batches > 0 ? static_cast<double>(batches) : 1.0;
    state.counters["live_at_start"] = static_cast<double>(startLive) / n;
    state.counters["live_at_end"] = static_cast<double>(endLive) / n;
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_FlyUpdate", BM_FlyUpdate, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FlyUpdate/copies-piled-on-one-tile", BM_FlyUpdate, true)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    TickShareReporter reporter(" (goal 1250 us, 5 %)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
