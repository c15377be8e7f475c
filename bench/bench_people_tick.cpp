// One people tick on a full map: the four people upkeep calls in their
// order (the peep pass, the needs and relations, the robot pass, the lava
// spawn points) over a 500 x 500 map with the bases of four players, every
// structure type built for them, a full peep array (four rosters of 40
// colonists, visitors, androids and fribulans, 12 troopers of the three
// kinds and creatures of every kind) and a full robot array of the four
// robot kinds, all walking; the colonists with jobs, visits and walk orders
// of their own, and needs that their decisions answer at the bases'
// structures; the troopers on guard among the creatures, in sight of them,
// with a walk order now and then. Once more as a bored colony, whose
// colonists go for their liked leisure. Printed: microseconds a tick, the
// split by call, the share of the 25 ms tick at rate 40, and the longest
// peep pass and people tick of the run, the first tick (where every free
// colonist decides at once) included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "tick_share_reporter.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PLAYERS = 4;
constexpr int32_t WARM_UP_TICKS = 300;
constexpr int32_t TROOPERS = 12;
constexpr int32_t TROOPER_KINDS[] = {55, 56, 58};
constexpr int32_t CREATURE_KINDS[] = {44, 47, 48, 51, 52, 53, 54, 57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
constexpr int32_t ROBOT_KINDS[] = {41, 46, 49, 50};
// The interests of the leisure structures' types.
constexpr int32_t FIRST_LEISURE_INTEREST = 90;
constexpr int32_t LAST_LEISURE_INTEREST = 110;

std::unique_ptr<support::SmallWorld> gWorld;

// A tile of open ground between the structures, in the band the people
// live in: the n-th free one of a spread walk.
constexpr uint32_t NOT_OPEN_GROUND = 0x16F8;
void spreadTile(int32_t n, int32_t* x, int32_t* y) {
    static int32_t cursor = 0;
    if (n == 0) cursor = 0;
    for (int32_t tries = 0; tries < 60000; ++tries, ++cursor) {
        *x = 130 + (cursor * 37) % 240;
        *y = 130 + (cursor * 53) % 240;
        if ((gMapGrid.tileFlags[MapView::tileToSlot(*x, *y)] & NOT_OPEN_GROUND) == 0) break;
    }
    ++cursor;
}

void buildFullMap() {
    support::resetGame();
    buildDefinitions();
    gWorld = std::make_unique<support::SmallWorld>(500);
    gGameSession.tail.gameOptionWords[7] = 1;
    // The bases hold air: without it every busy colonist asks for its
    // bridge spot each tick.
    for (int32_t p = 1; p <= PLAYERS; ++p) gGameSession.players[p].airReserve = 100000;
    // The bases: every structure type for one of the four players (the
    // bridge, quarters, eateries, pubs, showers, cash machines, medical bays,
    // leisure, production, extractors and mining plants among them).
    support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % PLAYERS; });
    gWorld->walkableSquare(120, 120, 260);
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) gMapGrid.baseDistance[1][s] = static_cast<int16_t>(1 + s % 60);
    gRandomTable.reset(77);

    const char* cast[] = {"ardis", "bexley", "corwin", "dalia",  "emrys",  "fenna", "galen",
                          "hollis", "isolde", "jaro",  "kestrel", "lorne", "marisol", "nico",
                          "orla",  "pell",   "quill", "rhea",   "soren",  "tamsin"};
    for (const char* name : cast) gPeepManager.registerColonistName(name);
    for (int32_t k = 21; k <= MOST_COLONIST_NAMES; ++k)
        gPeepManager.registerColonistName(("settler_" + std::to_string(k)).c_str());
    gPeepManager.setUpVisitorKinds();

    int32_t n = 0;
    auto place = [&](int32_t kind, int32_t owner) {
        int32_t x = 0;
        int32_t y = 0;
        spreadTile(n++, &x, &y);
        const int32_t slot = support::SmallWorld::placePeep(kind, x, y, owner);
        if (slot != 0) gPeepManager.peeps[slot].state = PEEP_LIVE;
        return slot;
    };
    for (int32_t player = 1; player <= PLAYERS; ++player) {
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
            const int32_t slot = place(1 + (player * ROSTER_SLOTS + i) % MOST_COLONIST_NAMES, player);
            gGameSession.addToRoster(player, slot);
        }
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i)
            gPeepManager.seedRelationships(gGameSession.players[player].roster[i]);
    }
    // The colonists' own errands, so that their behaviour walks them to
    // stand tiles and starts activities: a job at one of the owner's
    // workplaces, a visit to a service, or a walk order.
    constexpr int32_t WORKPLACES[] = {2, 15, 16, 17, 35};
    constexpr int32_t SERVICES[] = {42, 44, 47, 52, 63, 128};
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& p = gPeepManager.peeps[s];
        if (p.state == PEEP_FREE || !p.isNamedColonist()) continue;
        if (s % 3 == 0) {
            const int32_t work = gStructureManager.findFirstOfType(p.owner, WORKPLACES[s % 5]);
            if (work != 0) p.assignJobAt(gStructureManager.records[work].jobCode, work);
        } else if (s % 3 == 1) {
            const int32_t service = gStructureManager.findFirstOfType(p.owner, SERVICES[s % 6]);
            if (service != 0) p.setPendingOrder(1, service);
        } else {
            p.orderWalkToTile(p.tileX + 3, p.tileY + 2);
        }
        // Needs that send them by the ladder to eateries, beds, showers,
        // cash machines and leisure once their errands are done.
        if (s % 5 == 0) p.hunger = 8000;
        if (s % 7 == 0) p.tiredness = 8000;
        if (s % 11 == 0) p.dirtiness = 8000;
        if (s % 13 == 0) p.cash = 1000;
        if (s % 17 == 0) p.fun = 1000;
    }
    for (int32_t player = 1; player <= PLAYERS; ++player) gGameSession.cashSwitch[player] = 1;
    // Visitors, androids and fribulans: 100 of them.
    for (int32_t v = 0; v < 100; ++v) place(35 + v % 6, 1 + v % PLAYERS);
    // The troopers stand guard and go home when nothing is in range.
    for (int32_t t = 0; t < TROOPERS; ++t) {
        const int32_t slot = place(TROOPER_KINDS[t % 3], 1 + t % PLAYERS);
        if (slot == 0) continue;
        PeepRecord& trooper = gPeepManager.peeps[slot];
        trooper.activity = 1;
        trooper.autoReturn = 1;
        trooper.homeTileX = trooper.tileX;
        trooper.homeTileY = trooper.tileY;
    }
    // Creatures of every kind until the array is full.
    for (size_t k = 0; place(CREATURE_KINDS[k % std::size(CREATURE_KINDS)], 0) != 0; ++k) {
    }
    // The robots of the extractors and mining plants (types 2, 15, 16, 17),
    // each robot of its home's owner; a ripe plant or a deposit for every
    // fourth robot.
    constexpr int32_t HOME_TYPES[] = {2, 15, 16, 17};
    constexpr int32_t WORK_KINDS[] = {1, 10, 8, 9};

    for (int32_t r = 0; r < 199; ++r) {
        int32_t x = 0;
        int32_t y = 0;
        spreadTile(1000 + r, &x, &y);
        const int32_t type = HOME_TYPES[r % 4];
        const int32_t owner = 1 + type % PLAYERS;
        const int32_t slot = support::SmallWorld::placeRobot(ROBOT_KINDS[r % 4], x, y, owner);
        if (slot == 0) continue;
        RobotRecord& robot = gPeepManager.robots[slot];
        robot.state = PEEP_LIVE;
        robot.collectRequest = 1;
        const int32_t home = gStructureManager.findFirstOfType(owner, type);
        robot.assignedStructure = static_cast<int16_t>(home);
        robot.assignedStructureSerial = gStructureManager.serialOf(home);
        if (r % 4 == 3 || r % 4 == 2) robot.activity = 1015;
        if (r % 16 < 4) support::SmallWorld::placePlant(WORK_KINDS[r % 4], x + 6, y + 4);
    }
    // Placing the plants relabels the zones: the open ground again.
    gWorld->walkableSquare(120, 120, 260);
    // The players see their surroundings: the troopers' and creatures'
    // searches find what is there.
    gWorld->seeAll();
}

bool isTrooper(const PeepRecord& p) { return p.kind == 55 || p.kind == 56 || p.kind == 58; }

// Those not walking set out again, back and forth along a line of six
// tiles (not timed: the behaviours give the walks once they exist).
void keepWalking() {
    static uint8_t outward[PEEP_SLOTS + ROBOT_SLOTS] = {};
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& p = gPeepManager.peeps[s];
        if (p.state == PEEP_FREE || p.pathState == PATH_WALKING) continue;
        // A trooper walks by its behaviour: now and then a walk order.
        if (isTrooper(p)) {
            if ((s + gGameMode.gameTick / 16) % 8 == 0) p.orderWalkToTile(p.homeTileX + 6 - s % 13, p.homeTileY + 4 - s % 9);
            continue;
        }
        outward[s] ^= 1;
        p.walkStraight(6, (s % 4) + (outward[s] != 0 ? 0 : 4));
    }
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) {
        RobotRecord& r = gPeepManager.robots[s];
        if (r.state == PEEP_FREE || r.pathState == PATH_WALKING || r.activity != 1) continue;
        outward[PEEP_SLOTS + s] ^= 1;
        r.walkStraight(6, (s % 4) + (outward[PEEP_SLOTS + s] != 0 ? 0 : 4));
    }
}

// Leisure for everyone: the leisure structures open, every colonist fond
// of every leisure interest and short of fun, so that the colonists free on
// the first tick all look for a liked amenity at once, and the others as
// their errands end.
void boreTheColony() {
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        StructureRecord& r = gStructureManager.records[s];
        const StructureTypeDef* def = r.state != 0 ? r.def() : nullptr;
        if (def == nullptr || def->interest < FIRST_LEISURE_INTEREST || def->interest > LAST_LEISURE_INTEREST) continue;
        r.state = STRUCTURE_ACTIVE;
        r.operating = 1;
    }
    for (CharacterTemplate& t : gPeepManager.characterTemplates) {
        for (int32_t i = FIRST_LEISURE_INTEREST; i <= LAST_LEISURE_INTEREST; ++i)
            t.words[i] = 3 + i % 4;
    }
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& p = gPeepManager.peeps[s];
        if (p.state != PEEP_FREE && p.isNamedColonist()) p.fun = 300 + s % 7 * 300;
    }
}

struct Split {
    double peeps = 0;
    double needs = 0;
    double robots = 0;
    double spawns = 0;
    // The longest peep pass and the longest people tick, as this thread's
    // processor time (a pause of the thread on a loaded machine is not the
    // pass's).
    double worstPeepPass = 0;
    double worstTick = 0;
};

using Clock = std::chrono::steady_clock;
double microsSince(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void peopleTick(Split* split) {
    const double cpu0 = threadMicros();
    auto t0 = Clock::now();
    gPeepManager.updatePeeps();
    if (split != nullptr) {
        split->peeps += microsSince(t0);
        split->worstPeepPass = std::max(split->worstPeepPass, threadMicros() - cpu0);
    }
    t0 = Clock::now();
    gPeepManager.updateColonistNeedsAndRelations();
    if (split != nullptr) split->needs += microsSince(t0);
    t0 = Clock::now();
    gPeepManager.updateRobots();
    if (split != nullptr) split->robots += microsSince(t0);
    t0 = Clock::now();
    gPeepManager.runLavaBeetleSpawnPoints();
    if (split != nullptr) {
        split->spawns += microsSince(t0);
        split->worstTick = std::max(split->worstTick, threadMicros() - cpu0);
    }
    ++gGameMode.gameTick;
}

void BM_PeopleTick(benchmark::State& state, bool bored) {
    buildFullMap();
    if (bored) boreTheColony();
    // The warm-up's worst, its first tick among them: every colonist free
    // decides then.
    Split warmUp;
    for (int32_t t = 0; t < WARM_UP_TICKS; ++t) {
        if (t % 16 == 0) keepWalking();
        peopleTick(&warmUp);
    }
    Split split;
    int64_t ticks = 0;
    for (auto _ : state) {
        if (ticks % 16 == 0) {
            state.PauseTiming();
            keepWalking();
            // The mood icons are the flies' to empty; here they must not fill the pool.
            if (ticks % 400 == 0) gFlyPool.reset();
            state.ResumeTiming();
        }
        peopleTick(&split);
        ++ticks;
    }
    const double n = ticks > 0 ? static_cast<double>(ticks) : 1.0;
    state.counters["peep_pass_us"] = split.peeps / n;
    state.counters["worst_peep_pass_us"] = std::max(split.worstPeepPass, warmUp.worstPeepPass);
    state.counters["worst_tick_us"] = std::max(split.worstTick, warmUp.worstTick);
    state.counters["needs_us"] = split.needs / n;
    state.counters["robot_pass_us"] = split.robots / n;
    state.counters["spawn_points_us"] = split.spawns / n;
    state.counters["peeps"] = gPeepManager.livePeepCount;
    state.counters["robots"] = gPeepManager.liveRobotCount;
    int32_t walkers = 0;
    for (const PeepRecord& p : gPeepManager.peeps) walkers += p.state != PEEP_FREE && p.pathState == PATH_WALKING ? 1 : 0;
    for (const RobotRecord& r : gPeepManager.robots) walkers += r.state != PEEP_FREE && r.pathState == PATH_WALKING ? 1 : 0;
    state.counters["walking"] = walkers;
    int32_t troopers = 0;
    int32_t firing = 0;
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE || !isTrooper(p)) continue;
        ++troopers;
        firing += p.activity == 5203 ? 1 : 0;
    }
    state.counters["troopers"] = troopers;
    state.counters["troopers_firing"] = firing;
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_PeopleTick", BM_PeopleTick, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PeopleTick/bored-colony", BM_PeopleTick, true)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    TickShareReporter reporter(" (goal 2500 us, 10 %)");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
