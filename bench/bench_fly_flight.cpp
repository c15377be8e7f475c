// The flights at the pool's maximum: every ordinary fly slot (1,999) in the
// air over a 500 x 500 map with peeps and structures about, a third on arcs
// over their ground lines, a third on straight lines and a third on heading
// flights, the armed ones running the area hit test on every tile they
// enter (over friendly objects, so that every test walks its nine cells to
// the end). Prints the microseconds of one step of all of them (the time
// of an iteration) and the fly steps a second, and the ground line measured
// at its cap.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_kinds.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"

namespace {

constexpr int32_t CENTRE = 250;
constexpr int32_t SPREAD = 60;  // tiles around the centre the flies keep to
constexpr int32_t FLIES = FLY_FIRST_EFFECT_SLOT - 1;

// Flight kinds by the fly's slot: a golf ball's arc, a bolt's straight line
// to arrival, a wasp's heading flight.
constexpr int32_t ARC_TYPE = 62;
constexpr int32_t STRAIGHT_TYPE = 42;
constexpr int32_t HEADING_TYPE = 21;

int32_t pixelAround(int32_t k, int32_t salt) {
    const int32_t tile = CENTRE - SPREAD + (k * 37 + salt * 11) % (2 * SPREAD);
    return tile * 8 + 4;
}

// A new flight for the fly in slot k from where it stands.
void relaunch(FlyRecord& f, int32_t k, uint32_t round) {
    const int32_t x = f.pixelX;
    const int32_t y = f.pixelY;
    const int32_t toX = pixelAround(k + static_cast<int32_t>(round), 3);
    const int32_t toY = pixelAround(k + static_cast<int32_t>(round), 7);
    f.state = FLY_LIVE;
    f.holdCounter = 0;
    f.arrived = 0;
    f.dying() = 0;
    switch (k % 3) {
    case 0:
        f.movementMode = 1;
        f.launchAngle = static_cast<int16_t>(20 + k % 40);
        f.launch(x, y, 12, toX, toY, 12);
        break;
    case 1:
        f.movementMode = 17;
        f.launch(x, y, 40, toX, toY, 40);
        break;
    default:
        f.movementMode = 16;
        f.heading = static_cast<float>(k % 360);
        f.headingSpeed = 1.5f;
        f.floatZ = 40.0f;
        f.height = 40;
        break;
    }
}

bool needsRelaunch(FlyRecord& f, int32_t k) {
    if (f.state != FLY_LIVE || f.holdCounter != 0 || f.arrived != 0 || f.dying() != 0) return true;
    if (k % 3 == 0) return f.stepsDone >= f.lineLength || f.height < 6;
    if (k % 3 == 2) {
        const int32_t tx = f.pixelX / 8 - CENTRE;
        const int32_t ty = f.pixelY / 8 - CENTRE;
        return tx < -SPREAD || tx > SPREAD || ty < -SPREAD || ty > SPREAD;
    }
    return false;
}

// The map, its peeps and structures, and every ordinary slot in flight;
// everything belongs to player 1, so nothing is struck down.
void prepareFlights(support::SmallWorld& world) {
    buildPeepKindDefinitions();
    buildFlyTypeDefinitions();
    int32_t structure = 1;
    for (int32_t y = CENTRE - SPREAD; y < CENTRE + SPREAD; y += 12) {
        for (int32_t x = CENTRE - SPREAD; x < CENTRE + SPREAD; x += 12) {
            world.putStructure(structure++, 1, 1, x, y);
            support::SmallWorld::placePeep(47, x + 5, y + 5, 1);
        }
    }
    gGameSession.cycleStep = 1;
    for (int32_t k = 1; k <= FLIES; ++k) {
        const int32_t type = k % 3 == 0 ? ARC_TYPE : k % 3 == 1 ? STRAIGHT_TYPE : HEADING_TYPE;
        const int32_t s = gFlyPool.createFlyAt(1, pixelAround(k, 1), pixelAround(k, 5), 40, type, 0);
        if (s != 0) relaunch(gFlyPool.records[s], k, 0);
    }
}

void BM_FlightStepsOfAFullPool(benchmark::State& state) {
    support::resetGame();
    support::SmallWorld world(500);
    prepareFlights(world);
    uint32_t round = 0;
    int64_t steps = 0;
    int64_t relaunches = 0;
    for (auto _ : state) {
        ++round;
        for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
            FlyRecord& f = gFlyPool.records[s];
            if (f.state == FLY_FREE) continue;
            if (needsRelaunch(f, s)) {
                relaunch(f, s, round);
                ++relaunches;
            }
            if (s % 3 == 2) f.heading += 3.0f;
            benchmark::DoNotOptimize(f.flightStep());
            ++steps;
        }
        benchmark::ClobberMemory();
    }
    // The time of an iteration is one pass; the rate is fly steps a second.
    state.counters["fly_steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["relaunch_share"] = steps > 0 ? static_cast<double>(relaunches) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_FlightStepsOfAFullPool)->Unit(benchmark::kMicrosecond);

// The longest ground line a launch measures: the cap of 1000 steps.
void BM_MeasureTheLongestLine(benchmark::State& state) {
    support::resetGame();
    int32_t length = 0;
    for (auto _ : state) {
        length = gFlyPool.measureFlightLine(100, 100, 0, 1900, 1500, 0);
        benchmark::DoNotOptimize(length);
    }
    state.counters["steps"] = length;
}
BENCHMARK(BM_MeasureTheLongestLine)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
