// The world's per-tick program on a 500 x 500 map: what a tick of the world
// and the map's own upkeep (decay, 1,000 emitters, the interface phase) cost
// in microseconds and as a share of the 25 ms tick at rate 40 (later work
// adds its passes to the world tick measured here), the vegetation's pass at
// its record limits (goal: at most 0.5 ms), the kind updates of that scene
// in sight and spreading (goal: at most 1 ms), both beside the same with
// every light plant's standing stamp laid again each tick, and each search
// over its records (goal: at most 50 us), and the sight
// stamps every seeing thing lays, beside a plain byte minimum over 6,400
// contiguous bytes measured in the same run; and the map's rebuild passes
// after a brush stroke and for a whole-map request on a busy map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "bench_arguments.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/campaign_writer.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_commands.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t POSITIONS = 4096;
constexpr double TICK_MS_AT_RATE_40 = 25.0;

struct StampCall {
    int32_t x, y, n, player;
};

// Random centres over the whole square and past its edges (most stamps near
// the corners reach off the map), random stamps and players.
std::vector<StampCall> stampCalls(bool playerZero) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> coordinate(-30, MAP_SIZE + 29);
    std::uniform_int_distribution<int32_t> stamp(0, SIGHT_STAMP_COUNT - 1);
    std::uniform_int_distribution<int32_t> player(1, FOG_PLAYERS);
    std::vector<StampCall> calls(POSITIONS);
    for (StampCall& c : calls) {
        c = {coordinate(random), coordinate(random), stamp(random), playerZero ? 0 : player(random)};
    }
    return calls;
}

// The scene the managers hold. Repeated benchmarks run interleaved, so a
// benchmark whose runs share one scene builds it again whenever another
// benchmark's scene came in between, and every scene starts from a fresh
// game with the definitions built, whatever ran before it.
enum class Scene { None, Stamps, World, Vegetation, LivelyVegetation, VegetationSearches, BusyMap, WholeWorld };
Scene gScene = Scene::None;

void freshScene(Scene scene) {
    support::resetGame();
    buildDefinitions();
    gScene = scene;
}

// A game that has run a while: the whole map's restamp and terrain rebuild
// a fresh map leaves for its first ticks are done, and the emitters'
// fragments fill the fly records (within about a hundred ticks), before the
// timing starts. Timed from a fresh map, the tick's figure would depend on
// how many iterations the run took.
constexpr int32_t SETTLING_TICKS = 200;

void settleWorld() {
    for (int32_t tick = 0; tick < SETTLING_TICKS; ++tick) gGameSession.worldTick();
}

void prepareMap() {
    if (gScene == Scene::Stamps) return;
    freshScene(Scene::Stamps);
    support::SmallWorld world;
    gPathFinder.buildSightStamps();
}

void BM_ByteMinimum(benchmark::State& state) {
    std::vector<uint8_t> map(MAP_TILE_COUNT, 255);
    std::vector<uint8_t> stamp(SIGHT_STAMP_BYTES);
    for (int32_t i = 0; i < SIGHT_STAMP_BYTES; ++i) stamp[i] = static_cast<uint8_t>(i * 7);
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> at(0, MAP_TILE_COUNT - SIGHT_STAMP_BYTES);
    std::vector<int32_t> offsets(POSITIONS);
    for (int32_t& o : offsets) o = at(random);
    size_t k = 0;
    for (auto _ : state) {
        uint8_t* dst = map.data() + offsets[k++ % POSITIONS];
        const uint8_t* src = stamp.data();
        // Sixteen bytes at a time, as vector registers take them.
        for (int32_t i = 0; i < SIGHT_STAMP_BYTES; i += 16) {
            uint8_t d[16];
            uint8_t s[16];
            std::memcpy(d, dst + i, 16);
            std::memcpy(s, src + i, 16);
            for (int32_t j = 0; j < 16; ++j) d[j] = d[j] < s[j] ? d[j] : s[j];
            std::memcpy(dst + i, d, 16);
        }
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_SightStamp(benchmark::State& state, bool playerZero) {
    prepareMap();
    const std::vector<StampCall> calls = stampCalls(playerZero);
    size_t k = 0;
    for (auto _ : state) {
        const StampCall& c = calls[k++ % POSITIONS];
        gPathFinder.applySightStamp(c.x, c.y, c.n, c.player);
        benchmark::ClobberMemory();
        // Back to unseen now and then, so that the minimum keeps working.
        if (k % POSITIONS == 0) {
            state.PauseTiming();
            gMapGrid.fillFog(FOG_UNSEEN);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// A game in progress on the whole map: 1,000 emitters of every phase, all
// in sight, firing their fragments, the trail and force-field maps full for
// the decay sweep.
void prepareWorld() {
    freshScene(Scene::World);
    support::SmallWorld world;
    int32_t painted = 0;
    for (int32_t y = 150; y < 350 && painted < EMITTER_SLOTS; y += 4) {
        for (int32_t x = 150; x < 350 && painted < EMITTER_SLOTS; x += 4, ++painted) {
            world.paintEmitters(x, y, 1, static_cast<uint16_t>(painted * 37));
        }
    }
    gMapGrid.fillFog(0);
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        gMapGrid.trailMap[s] = 200;
        gMapGrid.forceField[s] = static_cast<int8_t>(s % 2 == 0 ? 100 : -100);
    }
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
    settleWorld();
}

void BM_WorldTick(benchmark::State& state) {
    prepareWorld();
    if (gMapGrid.emitterCount != EMITTER_SLOTS) state.SkipWithError("the emitters were not painted");
    for (auto _ : state) {
        gGameSession.worldTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    int32_t flies = 0;
    for (const FlyRecord& f : gFlyPool.records) flies += f.state != FLY_FREE;
    state.counters["flies"] = flies;
}

// The map's own upkeep of a tick, as the world tick runs it.
void BM_MapUpkeep(benchmark::State& state) {
    prepareWorld();
    if (gMapGrid.emitterCount != EMITTER_SLOTS) state.SkipWithError("the emitters were not painted");
    for (auto _ : state) {
        gMapGrid.tickAnimationPhases();
        gMapGrid.tickTileDecay();
        gMapGrid.tickAmbientEvents();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The vegetation at its record limits on the whole map: 2,999 plants of
// mixed kinds and 4,999 ground items (turf, stones, rubble, flat plants),
// weeds in a large movement zone so that they live.
void prepareVegetation() {
    freshScene(Scene::Vegetation);
    support::SmallWorld world;
    std::fill_n(gMapGrid.zoneMap, MAP_TILE_COUNT, static_cast<uint16_t>(1));
    gPathFinder.tilesPerZone[1] = MAP_TILE_COUNT;
    const int32_t kinds[] = {VEG_HYDROMORPHUS, VEG_METAFLAXUS, VEG_SPINEWEED, VEG_XEROXIAN_INKJET,
                             VEG_IRON,         VEG_BAMBOO,     VEG_LUPULUS,   VEG_MOON_GRASS,
                             VEG_PHOTOCYN,     VEG_SILICON,    VEG_STRIPPER_POD, VEG_PYROCYN};
    int32_t plants = 0;
    int32_t items = 0;
    for (int32_t y = 2; y < MAP_SIZE && plants < VEG_RECORD_SLOTS - 1; y += 5) {
        for (int32_t x = 2; x < MAP_SIZE && plants < VEG_RECORD_SLOTS - 1; x += 5) {
            if (world.placePlant(kinds[(x + y) % 12], x, y) != 0) ++plants;
        }
    }
    const int32_t itemKinds[] = {GROUND_ITEM_TURF, 5, 1, GROUND_ITEM_TURF, GROUND_ITEM_RUBBLE, 5};
    for (int32_t y = 4; y < MAP_SIZE && items < GROUND_ITEM_SLOTS - 1; y += 5) {
        for (int32_t x = 0; x < MAP_SIZE && items < GROUND_ITEM_SLOTS - 1; ++x) {
            if (x % 5 == 2) continue;
            if (world.placeGroundItem(itemKinds[(x / 2 + y) % 6], x, y, 16 + (x % 3) * 16) != 0) ++items;
        }
    }
    static bool told = false;
    if (!told) std::printf("vegetation scene: %d plants, %d ground items\n", plants, items);
    told = true;
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

// The vegetation's part of the world tick: the breeze, the records' pass and
// the ground items' pass; for reference, with every light plant's stamp laid
// again each tick.
void BM_VegetationPass(benchmark::State& state, bool everyStampLaid) {
    prepareVegetation();
    gPathFinder.skipLaidStandingStamps = !everyStampLaid;
    VegetationManager& v = gVegetationManager;
    // Every record alive before the timing starts.
    v.tick();
    v.tickGroundItems();
    int32_t step = 0;
    for (auto _ : state) {
        gGameSession.cycleStep = step++ % 200;
        ++gGameMode.gameTick;
        v.tickGrowthCycle();
        v.tick();
        v.tickGroundItems();
        benchmark::ClobberMemory();
    }
    gPathFinder.skipLaidStandingStamps = true;
    if (v.liveRecordCount < 2900 || v.liveGroundItemCount < 4900) state.SkipWithError("the scene lost its vegetation");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// ---- The whole world tick ------------------------------------------------------

// The world near its record limits on the whole map, for the world tick in
// its full order: 2,999 structures (every type, then mixed) of players 1-4
// with workers where peeps are left; four rosters of 40 colonists, visitors
// and creatures up to 499 peeps; 199 robots; 1,999 ordinary flies and 2,000
// effects; 2,999 plants and 4,999 ground items; open droid and repair
// requests of the four players; a live mission of 50 events that are looked
// at on every armed tick; the clock a little before an hour's end.
constexpr int32_t WHOLE_WORLD_WARM_UP = 20;
constexpr int32_t WHOLE_WORLD_TICKS = 100;
constexpr int32_t WHOLE_WORLD_EFFECTS = 2000;

int32_t spreadPixel(int32_t k, int32_t salt) { return 8 * (60 + static_cast<int32_t>((k * 7919u + salt * 104729u) % 380)); }

// Ordinary flies (shots, bolts, a meteor now and then) and effects
// (explosions, smoke, debris) into every free slot of their ranges.
void topUpFlies() {
    FlyPool& pool = gFlyPool;
    for (int32_t k = 1; k < FLY_FIRST_EFFECT_SLOT; ++k) {
        if (pool.records[k].state != FLY_FREE) continue;
        const int32_t x = spreadPixel(k, 1), y = spreadPixel(k, 2), toX = spreadPixel(k, 3), toY = spreadPixel(k, 4);
        switch (k % 4) {
        case 0: pool.createFly(1 + k % 4, x, y, 40, toX, toY, 10, 42, 0); break;
        case 1: pool.createFly(1 + k % 4, x, y, 12, toX, toY, 12, 62, 0); break;
        case 2: pool.createFly(1 + k % 4, x, y, 40, toX, toY, 10, 25, 0); break;
        default: pool.createFly(0, x, y, 900 + k % 100, x + 500, y, 0, 7, k % 2); break;
        }
    }
    int32_t effects = 0;
    for (int32_t s = FLY_FIRST_EFFECT_SLOT; s < FLY_SLOTS; ++s) effects += pool.records[s].state != FLY_FREE;
    for (int32_t k = 0; effects < WHOLE_WORLD_EFFECTS && k < 4 * WHOLE_WORLD_EFFECTS; ++k) {
        const int32_t x = spreadPixel(k, 5), y = spreadPixel(k, 6);
        int32_t made = 0;
        switch (k % 4) {
        case 0: made = pool.createFlyAt(0, x, y, 20, 1, 0); break;
        case 1: made = pool.createFlyAt(0, x, y, 20, 17 + k % 4, 0); break;
        case 2: made = pool.createFly(0, x, y, 30, x + 20, y - 12, 8, 2, 0); break;
        default: made = pool.createFly(0, x, y, 30, x - 16, y + 20, 8, 29, 0); break;
        }
        effects += made >= FLY_FIRST_EFFECT_SLOT;
    }
}

// Ground no structure and no other plant or item stands on (either would
// take the tile from it).
bool freeGround(int32_t x, int32_t y) {
    const int32_t slot = MapView::tileToSlot(x, y);
    return slot >= 0 && gMapGrid.structureIndex[slot] == 0 && gMapGrid.networkStructureIndex[slot] == 0 &&
           gMapGrid.vegIndex[slot] == 0;
}

struct WholeWorldCounts {
    int32_t structures = 0, peeps = 0, robots = 0, flies = 0, effects = 0, plants = 0, items = 0;
    int32_t droidRequests = 0, repairRequests = 0;
};

WholeWorldCounts countWholeWorld() {
    WholeWorldCounts c;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) c.structures += gStructureManager.records[s].state != STRUCTURE_FREE;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) c.peeps += gPeepManager.peeps[s].state != PEEP_FREE;
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) c.robots += gPeepManager.robots[s].state != PEEP_FREE;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const bool live = gFlyPool.records[s].state != FLY_FREE;
        (s < FLY_FIRST_EFFECT_SLOT ? c.flies : c.effects) += live;
    }
    c.plants = static_cast<int32_t>(gVegetationManager.liveRecordCount);
    c.items = static_cast<int32_t>(gVegetationManager.liveGroundItemCount);
    for (int32_t p = 1; p <= 4; ++p) {
        for (const DroidRequest& r : gGameSession.players[p].droidRequests) c.droidRequests += r.state == 2;
        for (const RepairRequest& r : gGameSession.players[p].repairRequests) c.repairRequests += r.state == 2;
    }
    return c;
}

// Players 2-4 as computer players: a hive for player 2 and two
// settlements, each with its home and the layout of its first hundred
// structures recorded as built, so that their turns check and rebuild it,
// trade and keep their lists (the building tick lists a hundred each).
void makeComputerPlayers() {
    gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] = 1;
    for (int32_t p = 2; p <= 4; ++p) {
        PlayerRecord& r = gGameSession.players[p];
        r.playerKind = p == 2 ? PLAYER_KIND_ALIEN_HIVE : PLAYER_KIND_COMPUTER;
        r.rebuildAllowance = 100;
        for (int32_t slot = 1; slot < STRUCTURE_SLOTS && r.productionEntryCount < 100; ++slot) {
            const StructureRecord& s = gStructureManager.records[slot];
            const int32_t item = structureTypeToItemId(s.type());
            if (s.state == STRUCTURE_FREE || s.owner != p || item == 0) continue;
            if (r.homeStructure == 0) {
                r.homeStructure = slot;
                r.homeStructureSerial = s.serial;
            }
            ProductionEntry& e = r.productionEntries[r.productionEntryCount++];
            e = {static_cast<int16_t>(item), static_cast<uint16_t>(s.tileX), static_cast<uint16_t>(s.tileY),
                 PRODUCTION_BUILT, 0};
        }
    }
}

void prepareWholeWorld(bool computerPlayers = true) {
    freshScene(Scene::WholeWorld);
    support::SmallWorld world;
    world.seeAll();
    // Open ground everywhere, one zone: the weeds live and the people walk.
    world.walkableSquare(0, 0, MAP_SIZE);
    gGameSession.tail.gameOptionWords[GAME_OPTION_LATE_PLAYERS] = 1;
    for (int32_t p = 1; p <= 4; ++p) {
        gGameSession.players[p].airReserve = 100000;
        gGameSession.players[p].credits = 50000;
        gGameSession.players[p].wageRate = 2;
    }
    // The structures: every type once, then mixed types up to 2,999.
    support::SmallWorld::buildEveryType([](int32_t type) { return 1 + type % 4; });
    StructureManager& m = gStructureManager;
    const int32_t mixed[] = {1, 2, 4, 6, 7, 11, 15, 16, 17, 35, 42, 44, 47, 52, 63, 128};
    uint32_t seed = 12345;
    int32_t next = 0;
    int32_t live = 0;
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) live += m.records[slot].state != STRUCTURE_FREE;
    // Mixed types where they fit, then corridor pieces into the gaps.
    for (int32_t tries = 0; tries < 20000 && live + next < STRUCTURE_SLOTS - 1; ++tries) {
        seed = seed * 1103515245u + 12345u;
        const int32_t type = tries < 10000 ? mixed[next % std::size(mixed)] : 93;
        const StructureTypeDef* def = structureTypeDef(type);
        const int32_t x = 30 + static_cast<int32_t>((seed >> 8) % 440);
        const int32_t y = 30 + static_cast<int32_t>((seed >> 20) % 440);
        if (def != nullptr && m.createStructure(1 + next % 4, x, y, 0, type, def->footprint, 0, 0) != 0) ++next;
    }
    // The people: four rosters, visitors, then creatures of the wild.
    int32_t n = 0;
    auto place = [&](int32_t kind, int32_t owner) {
        const int32_t slot = support::SmallWorld::placePeep(kind, 80 + (n * 37) % 340, 80 + (n * 53) % 340, owner);
        ++n;
        if (slot != 0) gPeepManager.peeps[slot].state = PEEP_LIVE;
        return slot;
    };
    for (int32_t p = 1; p <= 4; ++p)
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i) gGameSession.addToRoster(p, place(1 + (p * 40 + i) % 20, p));
    for (int32_t v = 0; v < 60; ++v) place(35 + v % 6, 1 + v % 4);
    const int32_t creatures[] = {44, 47, 48, 51, 52, 53, 54, 57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
    for (int32_t k = 0, misses = 0; misses < 500; ++k) misses += place(creatures[k % std::size(creatures)], 0) == 0;
    const int32_t robotKinds[] = {41, 46, 49, 50};
    for (int32_t k = 0, misses = 0; misses < 20; ++k)
        misses += support::SmallWorld::placeRobot(robotKinds[k % 4], 80 + (k * 29) % 340, 80 + (k * 43) % 340,
                                                  1 + k % 4) == 0;
    // The plants and the ground items where the ground is free.
    const int32_t kinds[] = {VEG_HYDROMORPHUS, VEG_METAFLAXUS, VEG_SPINEWEED, VEG_XEROXIAN_INKJET,
                             VEG_IRON,         VEG_BAMBOO,     VEG_LUPULUS,   VEG_MOON_GRASS,
                             VEG_PHOTOCYN,     VEG_SILICON,    VEG_STRIPPER_POD, VEG_PYROCYN};
    int32_t plants = 0, items = 0;
    for (int32_t y = 2; y < MAP_SIZE && plants < VEG_RECORD_SLOTS - 1; ++y)
        for (int32_t x = y % 2; x < MAP_SIZE && plants < VEG_RECORD_SLOTS - 1; x += 2)
            plants += freeGround(x, y) && world.placePlant(kinds[(x + y) % 12], x, y) != 0;
    const int32_t itemKinds[] = {GROUND_ITEM_TURF, 5, 1, GROUND_ITEM_RUBBLE};
    for (int32_t y = 1; y < MAP_SIZE && items < GROUND_ITEM_SLOTS - 1; ++y)
        for (int32_t x = 0; x < MAP_SIZE && items < GROUND_ITEM_SLOTS - 1; ++x)
            items += freeGround(x, y) && world.placeGroundItem(itemKinds[(x / 2 + y) % 4], x, y, 16) != 0;
    // The requests the structures post, open, up to each player's limits
    // of 999 droid and 499 repair requests.
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = m.records[s];
        if (r.state == STRUCTURE_FREE || r.owner < 1 || r.owner > 4) continue;
        gGameSession.addDroidRequest(r.owner, s, 3 + s % 7, 50 + s % 200, 1, s % 2);
        gGameSession.addDroidRequest(r.owner, s, 3 + (s + 3) % 7, 20 + s % 300, s % 3, (s + 1) % 2);
        gGameSession.addRepairRequest(r.owner, s, 0);
    }
    gGameSession.sortAllDroidRequests(0);
    gGameSession.sortAllRepairRequests();
    if (computerPlayers) makeComputerPlayers();
    topUpFlies();
    // A live mission whose events the evaluator walks on the armed ticks.
    support::loadCostlyLiveMission();
    // Five hundred units falling from the sky, of every row of the drops.
    for (int32_t row = 0; row < DROP_ROWS; ++row)
        gMissionManager.launchDrop(250, 250, DROP_TABLE[row].isPeep, DROP_TABLE[row].kind, 42, row);
    gGameSession.cycleStep = 150;
    gGameMode.state = 14;
    gGameMode.gameRunning = 1;
}

// Where a world tick's time goes: the time from each of its calls to the
// next, summed by call over some ticks outside the timed loop.
struct TickSplit {
    std::map<std::string, double> ns;
    std::string current;
    std::chrono::steady_clock::time_point since;
    static void observe(void* context, const char* step) {
        auto* self = static_cast<TickSplit*>(context);
        // What the called upkeep reports of itself ("name(argument)") is
        // part of the call that runs it.
        if (std::strchr(step, '(') != nullptr) return;
        const auto now = std::chrono::steady_clock::now();
        if (!self->current.empty())
            self->ns[self->current] += std::chrono::duration<double, std::nano>(now - self->since).count();
        self->current = step;
        self->since = std::chrono::steady_clock::now();
    }
};

void printTickSplit(int32_t ticks) {
    TickSplit split;
    app::setTraceObserver(TickSplit::observe, &split);
    for (int32_t t = 0; t < ticks; ++t) {
        gGameSession.worldTick();
        TickSplit::observe(&split, "");
    }
    app::setTraceObserver(nullptr, nullptr);
    std::vector<std::pair<double, std::string>> byTime;
    for (const auto& [name, ns] : split.ns) byTime.emplace_back(ns / ticks, name);
    std::sort(byTime.rbegin(), byTime.rend());
    std::printf("whole world tick by call (us a tick, the heaviest):");
    for (size_t i = 0; i < byTime.size() && i < 8; ++i)
        std::printf(" %s %.0f;", byTime[i].second.c_str(), byTime[i].first / 1000.0);
    // The scene's 500 falling drops.
    const auto drops = split.ns.find("MissionManager::updateDrops");
    if (drops != split.ns.end()) std::printf(" falling drops %.1f;", drops->second / ticks / 1000.0);
    std::printf("\n");
}

void BM_WholeWorldTick(benchmark::State& state) {
    const bool computers = state.range(0) != 0;
    prepareWholeWorld(computers);
    for (int32_t t = 0; t < WHOLE_WORLD_WARM_UP; ++t) gGameSession.worldTick();
    topUpFlies();
    const WholeWorldCounts c = countWholeWorld();
    static bool told = false;
    if (!told) {
        std::printf("whole world: %d structures, %d peeps, %d robots, %d flies, %d effects, %d plants, "
                    "%d ground items, %d droid and %d repair requests open; computer players' entries %d, %d, %d\n",
                    c.structures, c.peeps, c.robots, c.flies, c.effects, c.plants, c.items, c.droidRequests,
                    c.repairRequests, gGameSession.players[2].productionEntryCount,
                    gGameSession.players[3].productionEntryCount, gGameSession.players[4].productionEntryCount);
        told = true;
    }
    // Once, on a scene of its own: where the time of its first ticks goes.
    static bool split = false;
    if (!split) {
        split = true;
        printTickSplit(WHOLE_WORLD_TICKS);
        prepareWholeWorld(computers);
        for (int32_t t = 0; t < WHOLE_WORLD_WARM_UP; ++t) gGameSession.worldTick();
        topUpFlies();
    }
    const int32_t hourBefore = gGameSession.tail.hour;
    for (auto _ : state) {
        gGameSession.worldTick();
        benchmark::ClobberMemory();
    }
    if (gGameSession.tail.hour == hourBefore) state.SkipWithError("the clock did not cross an hour");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// ---- Rebuild passes ----------------------------------------------------------------

// A busy map: one placement of every type, painted fields with their edge
// and block codes, blocks of blocking terrain, ground kinds, item ground
// and ground detail in bands over the whole map.
void prepareBusyMap() {
    freshScene(Scene::BusyMap);
    support::SmallWorld world;
    world.seeAll();
    support::SmallWorld::buildEveryType([](int32_t) { return 1; });
    const uint32_t kinds[] = {TILE_FIELD_A, TILE_FIELD_B, TILE_GROUND_1, TILE_GROUND_2, TILE_ITEM};
    int32_t k = 0;
    for (int32_t y = 30; y < 470; y += 17) {
        for (int32_t x = 30; x < 470; x += 17, ++k) {
            if (k % 6 == 5) world.paintBlocking(x, y, 7);
            else world.paintTerrain(x, y, 7, kinds[k % 6 % 5]);
        }
    }
    std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 3);
    gPathFinder.resetRebuildRows(1);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_A);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_B);
    gMapGrid.rebuildBlockingTerrainSprites(1);
    gGameMode.state = 14;
    // Every mark served, as after the passes of many ticks.
    for (int32_t tick = 0; tick < 4; ++tick) {
        gMapGrid.restampPending = gMapGrid.terrainPending = 1;
        gPathFinder.resetRebuildRows(1);
        gMapGrid.restampStructures();
        gMapGrid.rebuildTerrainSprites();
    }
    gPathFinder.resetRebuildRows(0);
}

// The rebuild calls of one world tick, in its order.
void rebuildTick() {
    gMapGrid.rescanOccupiedTiles(0);
    gMapGrid.tickEditorRebuilds();
    gMapGrid.restampStructures();
    gMapGrid.rebuildTerrainSprites();
    gPathFinder.resetRebuildRows(0);
}

// A paint stroke of radius index 7 (145 tiles) as command 21 runs it, then
// the tick that redraws its area (goal: at most 0.1 ms); only the tick is
// timed.
void BM_RebuildAfterStroke(benchmark::State& state) {
    prepareBusyMap();
    const uint32_t kinds[] = {TILE_FIELD_B, TILE_GROUND_2, TILE_FIELD_A, TILE_ITEM};
    int32_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t x = 120 + (k * 37) % 260;
        const int32_t y = 120 + (k * 53) % 260;
        map_commands::paint(1, x, y, 7, kinds[k % 4], 0);
        ++k;
        state.ResumeTiming();
        rebuildTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The tick that serves a whole-map request on the busy map (rotation,
// display change, new map; goal: at most 15 ms), the request included.
void BM_RebuildWholeMap(benchmark::State& state) {
    prepareBusyMap();
    for (auto _ : state) {
        gMapGrid.requestRebuild();
        rebuildTick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// ---- The plants' behaviour and searches ------------------------------------------

// The vegetation scene in sight, its spreading kinds mature with their seed
// waits spread over the next ticks, and alien life on: the kind updates
// spread, swarm, hatch and burst as a game does.
void prepareLivelyVegetation() {
    prepareVegetation();
    gScene = Scene::LivelyVegetation;
    gMapGrid.fillFog(0);
    VegetationManager& v = gVegetationManager;
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
        VegRecord& r = v.records[i];
        if (r.state == OBJECT_FREE) continue;
        r.spreadWait = static_cast<int16_t>(1 + i % 700);
        if (r.kind == VEG_HYDROMORPHUS) {
            r.variant = 1;
            r.growthStage = 3;
        }
        if (r.kind == VEG_SPINEWEED) r.growthStage = 7;
        if (r.kind == VEG_METAFLAXUS) r.growthStage = 12;
        if (r.kind == VEG_STRIPPER_POD) r.timer = static_cast<int16_t>(i % 200);
    }
}

// The records' pass with the kind updates (the breeze and the ground items
// are the pass above); the tile picks of the seeds are the map search's. For
// reference, with every light plant's stamp laid again each tick.
void BM_VegetationKindUpdates(benchmark::State& state, bool everyStampLaid) {
    prepareLivelyVegetation();
    gPathFinder.skipLaidStandingStamps = !everyStampLaid;
    VegetationManager& v = gVegetationManager;
    v.tick();
    int32_t step = 0;
    for (auto _ : state) {
        gGameSession.cycleStep = step++ % 200;
        ++gGameMode.gameTick;
        v.tick();
        benchmark::ClobberMemory();
    }
    gPathFinder.skipLaidStandingStamps = true;
    if (v.liveRecordCount < 2500) state.SkipWithError("the scene lost its vegetation");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// One search over the 2,999 records of the scene, in sight of player 1,
// from the map's centre.
enum class VegSearch { Weeds, RipePlants, Ore, Resources, CountResources, Crystals };

void BM_VegetationSearch(benchmark::State& state, VegSearch search) {
    static int32_t colonist = 0;
    if (gScene != Scene::VegetationSearches) {
        prepareLivelyVegetation();
        gVegetationManager.tick();
        colonist = support::SmallWorld::placePeep(1, 250, 250, 1);
        gScene = Scene::VegetationSearches;
    }
    VegetationManager& v = gVegetationManager;
    const int32_t centre = MapView::tileToSlot(250, 250);
    int32_t out = 0;
    for (auto _ : state) {
        int32_t found = 0;
        switch (search) {
        case VegSearch::Weeds: found = v.findWeedTarget(colonist, 0); break;
        case VegSearch::RipePlants: found = v.findNearestRipePlant(1, 250, 250); break;
        case VegSearch::Ore: found = v.findNearestOreDeposit(0, centre, &out, 1); break;
        case VegSearch::Resources: found = v.findNearestResource(250, 250, 0); break;
        case VegSearch::CountResources: found = v.countReachableResources(250, 250); break;
        case VegSearch::Crystals: found = v.findNearestReachableOfKind(centre, &out, 1, 0); break;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The table, then the stamps against the byte minimum and the tick as a
// share of the 25 ms tick.
class TickReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double ns = run.GetAdjustedRealTime() * nanosecondsPerUnit(run.time_unit);
            auto it = best_.find(run.run_name.function_name);
            if (it == best_.end() || ns < it->second) best_[run.run_name.function_name] = ns;
            all_[run.run_name.function_name].push_back(ns);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double reference = figure("ByteMinimum");
        std::printf("\nbest of the repetitions\n");
        std::printf("byte minimum of 6,400 bytes   %8.1f ns\n", reference);
        for (const char* name : {"SightStamp/one-player", "SightStamp/player-0"}) {
            const double ns = figure(name);
            std::printf("%-29s %8.1f ns   %.2f x the byte minimum", name, ns, reference > 0 ? ns / reference : 0.0);
            if (std::string(name) == "SightStamp/player-0") {
                std::printf("   (%.2f x a minimum per map)", reference > 0 ? ns / (FOG_PLAYERS * reference) : 0.0);
            }
            std::printf("\n");
        }
        for (const char* name : {"RebuildAfterStroke", "RebuildWholeMap"}) {
            const double tick = figure(name);
            std::printf("%-29s %8.3f ms   (goal: at most %s)\n", name, tick / 1e6,
                        std::string(name) == "RebuildWholeMap" ? "15 ms" : "0.1 ms");
        }
        for (const char* name : {"MapUpkeep", "VegetationPass", "WorldTick"}) {
            const double tick = figure(name);
            std::printf("%-29s %8.2f us   %.3f %% of the 25 ms tick\n", name, tick / 1000.0,
                        tick / 1e6 / TICK_MS_AT_RATE_40 * 100.0);
        }
        for (const char* name : {"VegetationPass", "VegetationKindUpdates"}) {
            const double tick = figure(name);
            const double laid = figure(std::string(name) + "/every-stamp-laid");
            std::printf("%-29s %8.2f us   %.2f x with every stamp laid (%.2f us)\n", name, tick / 1000.0,
                        laid > 0 ? tick / laid : 0.0, laid / 1000.0);
        }
        // The whole tick over its repetitions: the least and the median.
        auto whole = all_.find("WholeWorldTick");
        if (whole != all_.end() && !whole->second.empty()) {
            std::vector<double> ns = whole->second;
            std::sort(ns.begin(), ns.end());
            const double median = ns.size() % 2 == 1 ? ns[ns.size() / 2] : (ns[ns.size() / 2 - 1] + ns[ns.size() / 2]) / 2;
            for (const auto& [label, value] : {std::pair{"min", ns.front()}, std::pair{"median", median}}) {
                std::printf("WholeWorldTick %-14s %8.1f us   %.2f %% of the 25 ms tick (goal: at most 20 %%)\n",
                            label, value / 1000.0, value / 1e6 / TICK_MS_AT_RATE_40 * 100.0);
            }
        }
    }

private:
    static double nanosecondsPerUnit(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1.0;
        }
    }
    double figure(const std::string& name) const {
        auto it = best_.find(name);
        return it == best_.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> best_;
    std::map<std::string, std::vector<double>> all_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ByteMinimum", BM_ByteMinimum);
    benchmark::RegisterBenchmark("SightStamp/one-player", BM_SightStamp, false);
    benchmark::RegisterBenchmark("SightStamp/player-0", BM_SightStamp, true);
    benchmark::RegisterBenchmark("MapUpkeep", BM_MapUpkeep);
    benchmark::RegisterBenchmark("VegetationPass", BM_VegetationPass, false);
    benchmark::RegisterBenchmark("VegetationPass/every-stamp-laid", BM_VegetationPass, true);
    benchmark::RegisterBenchmark("WorldTick", BM_WorldTick);
    // With players 2-4 as computer players (1) and beside it without (0).
    benchmark::RegisterBenchmark("WholeWorldTick", BM_WholeWorldTick)->Arg(1)->Arg(0)->Iterations(WHOLE_WORLD_TICKS);
    // The plants' behaviour and searches.
    benchmark::RegisterBenchmark("VegetationKindUpdates", BM_VegetationKindUpdates, false);
    benchmark::RegisterBenchmark("VegetationKindUpdates/every-stamp-laid", BM_VegetationKindUpdates, true);
    benchmark::RegisterBenchmark("VegetationSearch/weeds", BM_VegetationSearch, VegSearch::Weeds);
    benchmark::RegisterBenchmark("VegetationSearch/ripe-plants", BM_VegetationSearch, VegSearch::RipePlants);
    benchmark::RegisterBenchmark("VegetationSearch/ore", BM_VegetationSearch, VegSearch::Ore);
    benchmark::RegisterBenchmark("VegetationSearch/resources", BM_VegetationSearch, VegSearch::Resources);
    benchmark::RegisterBenchmark("VegetationSearch/count-resources", BM_VegetationSearch, VegSearch::CountResources);
    benchmark::RegisterBenchmark("VegetationSearch/crystals", BM_VegetationSearch, VegSearch::Crystals);
    benchmark::RegisterBenchmark("RebuildAfterStroke", BM_RebuildAfterStroke);
    benchmark::RegisterBenchmark("RebuildWholeMap", BM_RebuildWholeMap)->Unit(benchmark::kMillisecond);
    std::vector<char*> args = repeatedBenchmarkArguments(argc, argv);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TickReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
