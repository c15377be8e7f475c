// The creatures the peep manager brings into the world itself: lava beetles
// rising at their spawn points, the hidden creature a fly leaves, and the
// oroxes' roaming; with the population tests the missions ask.
#include <algorithm>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t LAVA_BEETLE = 63;
constexpr int32_t KIND_51 = 51;
constexpr int32_t PROTORAPTOR = 47;
constexpr int32_t OROX = 61;
constexpr int32_t PROTORAPTOR_POD = 3;
constexpr int32_t OROX_BASE_TYPE = 144;
constexpr uint32_t HARMFUL_GROUND = 0x40000000u;
constexpr int32_t BEETLE_HEIGHT = 8;
constexpr int16_t RISING_FADE = 32;
constexpr int32_t FIRST_COUNTDOWN_SPREAD = 4000;

// Ticks between beetles by the mission's rate; a rate outside 0-2 (mission
// data) is taken as 0, so that a countdown always restarts.
int32_t beetlePeriod(int32_t rate) {
    switch (rate) {
    case 1: return 4000;
    case 2: return 2000;
    default: return 8000;
    }
}

// Visits every match with no early exit. Slot 0 is skipped, as 0 stands for no peep, and the bound
// is capped so a bad peepSlotBound cannot run past the table.
template <class Visit>
void forEachLivePeepOfKind(int32_t kind, Visit visit) {
    const uint32_t end = std::min<uint32_t>(gPeepManager.peepSlotBound, static_cast<uint32_t>(PEEP_SLOTS));
    for (uint32_t s = 1; s < end; ++s) {
        PeepRecord& p = gPeepManager.peeps[s];
        if (p.state != PEEP_FREE && p.kindCopy == kind) visit(p);
    }
}

}  // namespace

// Counts every point down by one per call. In the map editor it returns first, so the countdowns
// stand still there.
void PeepManager::runLavaBeetleSpawnPoints() {
    if (gGameMode.state == MAP_EDITOR_STATE) return;
    const uint32_t count = std::min<uint32_t>(spawnPointCount, static_cast<uint32_t>(SPAWN_POINT_SLOTS));
    for (uint32_t i = 0; i < count; ++i) {
        SpawnPoint& point = spawnPoints[i];
        --point.countdown;
        if (point.countdown >= 1) continue;
        // Restarted before the tests below, so a point that cannot spawn waits a whole period
        // before trying again, 2000 calls at rate 2.
        point.countdown = beetlePeriod(static_cast<int32_t>(gGameSession.tail.gameOptionWords[GAME_OPTION_LAVA_BEETLE_RATE]));
        // A cell off the map (a damaged save) spawns nothing.
        if (point.cell <= 0 || point.cell >= MAP_TILE_COUNT) continue;
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(point.cell, &x, &y);
        if (MapView::isOnMap(x, y) == 0) continue;
        // Both are required: the harmful-ground flag and a nonzero zone. The ground is checked at
        // each attempt, so a point can fall silent and later resume.
        if ((gMapGrid.tileFlags[point.cell] & HARMFUL_GROUND) == 0 || gMapGrid.zoneMap[point.cell] == 0) continue;
        // Tiles become world units at 8 per tile, so tile 10 is placed at 80.
        const int32_t slot = createPeep(0, x * 8, y * 8, BEETLE_HEIGHT, LAVA_BEETLE);
        PeepRecord* beetle = peepRecord(slot);
        if (slot == 0 || beetle == nullptr) continue;
        beetle->homeTileX = static_cast<int16_t>(x);
        beetle->homeTileY = static_cast<int16_t>(y);
        // It rises from the lava: off the cell lists and faded out.
        beetle->takeOffMap();
        beetle->fadeLevel = RISING_FADE;
    }
}

// Returns false when the table is full. The cell is stored unchecked, because the spawning pass
// tests it each time.
bool PeepManager::registerLavaBeetleSpawnPoint(int32_t cell) {
    if (spawnPointCount >= static_cast<uint32_t>(SPAWN_POINT_SLOTS)) return false;
    SpawnPoint& point = spawnPoints[spawnPointCount];
    point.cell = cell;
    // The cast to unsigned keeps a negative random value from giving a negative remainder. The
    // result is 0-3999, which staggers the first beetles; a 0 fires on the next pass.
    point.countdown = static_cast<int32_t>(static_cast<uint32_t>(gRandomTable.next()) % FIRST_COUNTDOWN_SPREAD);
    ++spawnPointCount;
    return true;
}

// Reuses an existing creature if the search finds one, in which case the height is ignored and the
// search's foundPeep is returned. The position is in world units, divided by 8 for the search.
int32_t PeepManager::spawnCreature51At(int32_t x, int32_t y, int32_t height) {
    if (gPathFinder.findNearestKind51Peep(x / 8, y / 8) != 0) return gPathFinder.foundPeep;
    return createPeep(0, x, y, height, KIND_51);
}

// Answers 1 only when there is neither a live protoraptor nor a live pod it could come from.
int32_t PeepManager::canProtoraptorAppear() {
    bool any = false;
    forEachLivePeepOfKind(PROTORAPTOR, [&](PeepRecord&) { any = true; });
    if (any) return 0;
    for (int32_t s = 1; s < VEG_RECORD_SLOTS; ++s) {
        const VegRecord& r = gVegetationManager.records[s];
        if (r.state == OBJECT_LIVE && r.kindCopy == PROTORAPTOR_POD) return 0;
    }
    return 1;
}

// Answers 1 only when no orox is alive and no orox base is found.
int32_t PeepManager::canOroxAppear() {
    bool any = false;
    forEachLivePeepOfKind(OROX, [&](PeepRecord&) { any = true; });
    if (any) return 0;
    return gStructureManager.findFirstOfType(0, OROX_BASE_TYPE) != 0 ? 0 : 1;
}

// Sets -1, a value distinct from both the 0 and the 1 that setOroxBaseFlags writes.
void PeepManager::clearOroxBaseFlags() {
    forEachLivePeepOfKind(OROX, [](PeepRecord& p) { p.roamMode = -1; });
}

// The base is looked up once and the answer given to all live oroxes: 1 with a base, 0 without. It
// is a snapshot, so it must be called again after a base appears or goes.
void PeepManager::setOroxBaseFlags() {
    const int16_t mode = gStructureManager.findFirstOfType(0, OROX_BASE_TYPE) != 0 ? 1 : 0;
    forEachLivePeepOfKind(OROX, [&](PeepRecord& p) { p.roamMode = mode; });
}
