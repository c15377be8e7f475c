// Base-distance maps: per player 1 on its structures and 1 + the four-way
// step distance from them elsewhere, kept up to date around every built or
// removed structure; the greedy walk towards a level of it, and the three
// searches for a tile at a base distance.
#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "search/flood_search.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Every caller passes 80; the second queue holds the spread of no more.
constexpr int32_t BASE_DISTANCE_RADIUS_LIMIT = 80;
constexpr int32_t GREEDY_WALK_STEP_LIMIT = 10000;
// The greedy walk starts from this cost and compares with a strict less-than, so a neighbour
// costing 1000 or more is never stepped on.
constexpr int32_t GREEDY_WALK_COST_LIMIT = 1000;
constexpr int32_t TRAIL_COST = 4;
constexpr int32_t TILE_SEARCH_LEVEL_LIMIT = 100;
constexpr int32_t FREE_TILE_LOWEST_LEVEL = 3;
// A tile with any of these flag bits can't be the answer of findOpenTileAwayFromBase, but the
// flood still goes on through it.
constexpr uint32_t OPEN_TILE_REFUSED_FLAGS = 0x200236F8u;
constexpr int32_t FOUR_WAY_DIRECTIONS[4] = {DIRECTION_UP, DIRECTION_RIGHT, DIRECTION_DOWN, DIRECTION_LEFT};

bool validPlayer(int32_t player) { return player >= 0 && player < MAP_PLAYERS; }

// The shuttle pad and four other types never make a base.
bool typeMakesBase(int32_t type) {
    switch (type) {
    case 9:
    case 10:
    case 12:
    case 100:
    case 109: return false;
    default: break;
    }
    // A type without a definition makes no base, and neither does one whose tag1003Value is 2.
    const StructureTypeDef* def = structureTypeDef(type);
    return def != nullptr && def->tag1003Value != 2;
}

// Gives the seed value 1 or the "no distance yet" value 0. Another player's structure counts as 0
// here, so its tiles get an ordinary distance from the spread.
int16_t baseValueOfTile(int32_t slot, int32_t player) {
    const int32_t structure = gMapGrid.structureIndex[slot];
    if (structure == 0) return 0;
    const StructureRecord& r = gStructureManager.record(structure);
    return r.owner == player && typeMakesBase(r.kind) ? 1 : 0;
}

// The three tile searches: every tile without a 0x30 bit, no passability
// test, nothing past level 100.
struct BaseDistanceTileSearch : FloodSearchBase {
    static bool beyondLimit(int32_t level) { return level > TILE_SEARCH_LEVEL_LIMIT; }
};

struct TileAtLevel : BaseDistanceTileSearch {
    const int16_t* values;
    int32_t level;
    FloodVerdict take(const FloodTile& t) const {
        return values[t.slot] == level ? FloodVerdict::Found : FloodVerdict::Expand;
    }
};

struct OpenTileAtLeast : BaseDistanceTileSearch {
    const int16_t* values;
    int32_t level;
    FloodVerdict take(const FloodTile& t) const {
        return values[t.slot] >= level && (gMapGrid.tileFlags[t.slot] & OPEN_TILE_REFUSED_FLAGS) == 0
                   ? FloodVerdict::Found
                   : FloodVerdict::Expand;
    }
};

// Accepts a tile only when no peep stands on it or on a neighbour and its zone is linked to the
// start's. A refused tile is still expanded, so the search passes through crowded places.
struct FreeTileAtLevel : BaseDistanceTileSearch {
    const int16_t* values;
    int32_t level;
    int32_t startZone;
    FloodVerdict take(const FloodTile& t) const {
        const MapGrid& g = gMapGrid;
        if (values[t.slot] != level || g.peepCellHead[t.slot] != 0) return FloodVerdict::Expand;
        // A start in zone 0 switches the zone test off; otherwise the first tile at the right
        // level could lie where the start has no link to.
        if (startZone != 0 && gPathFinder.zonesLinked(startZone, g.zoneMap[t.slot]) == 0) return FloodVerdict::Expand;
        const int32_t* const delta = g.neighbourDelta[t.row];
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            // Tests the coordinates before the slot is used, because at the rim of the diamond
            // slot + delta need not be a tile of the map.
            if (!isDiamondTile(t.column + TILE_DIRECTION_DX[d], t.row + TILE_DIRECTION_DY[d])) continue;
            if (g.peepCellHead[t.slot + delta[d]] != 0) return FloodVerdict::Expand;
        }
        return FloodVerdict::Found;
    }
};

}  // namespace

// Works in three phases: clear the area to 0 or 1, queue the tiles holding 1, and spread distances
// outward from them. With radius 2 and a single structure tile at x, y, the centre stays 1, its
// four neighbours become 2 and the next ring 3; the first 3 taken ends the spread. Values written
// thus reach radius + 1 at most.
void PathFinder::updateBaseDistance(int32_t x, int32_t y, int32_t radius, int32_t player) {
    if (!validPlayer(player) || !isDiamondTile(x, y)) return;
    // A wider radius could overrun the second queue.
    if (radius > BASE_DISTANCE_RADIUS_LIMIT) radius = BASE_DISTANCE_RADIUS_LIMIT;
    MapGrid& g = gMapGrid;
    int16_t* const values = g.baseDistance[player];
    int16_t* const distance = g.distanceField;
    int16_t* const stamps = g.generationStamps;
    const uint32_t* const flags = g.tileFlags;

    // Clear: each taken tile is written before the limit test; a 0x30 tile
    // is written and taken but never expanded.
    startSearch(MapView::tileToSlot(x, y), y, x);
    // Narrowed to the width of the stamp array, so that the comparison with stored stamps still
    // matches when the generation is larger than 16 bits hold.
    int16_t stamp = static_cast<int16_t>(generation);
    int32_t head = 0;
    int32_t tail = 1;
    while (head != tail) {
        const int32_t slot = static_cast<int32_t>(queueSlot[head]);
        const int32_t row = queueRow[head];
        const int32_t column = queueColumn[head];
        const int32_t level = distance[slot];
        currentLevel = level;
        values[slot] = baseValueOfTile(slot, player);
        if (level > radius) break;
        // Apart from the radius, this is the only test that holds the flood back; the neighbour
        // slots below get no bounds check.
        if ((flags[slot] & TILE_OFF_MAP) == 0) {
            const int32_t* const delta = g.neighbourDelta[row];
            for (int32_t d : FOUR_WAY_DIRECTIONS) {
                const int32_t n = slot + delta[d];
                if (stamps[n] == stamp) continue;
                distance[n] = static_cast<int16_t>(level + 1);
                // Stamped on queueing rather than on taking, so a tile reachable from two sides
                // enters the queue once.
                stamps[n] = stamp;
                queueSlot[tail] = static_cast<uint32_t>(n);
                queueRow[tail] = static_cast<uint16_t>(row + TILE_DIRECTION_DY[d]);
                queueColumn[tail] = static_cast<uint16_t>(column + TILE_DIRECTION_DX[d]);
                ++tail;
            }
        }
        ++head;
    }
    queueHead = head;
    queueTail = tail;

    // Seed: every tile the clear phase queued, taken or not, that holds base.
    seedQueueHead = 0;
    seedQueueTail = 0;
    // In a ring, equal head and tail can mean empty or full, so the entries are counted
    // separately.
    int32_t pending = 0;
    auto pushSeed = [&](int32_t slot, int32_t row) {
        // Each tile enters at most once per update, and the radius keeps the
        // pending entries well below the ring's size.
        assert(pending < SEED_QUEUE_ENTRIES);
        if (pending >= SEED_QUEUE_ENTRIES) return;
        seedQueueSlot[seedQueueTail] = static_cast<uint32_t>(slot);
        seedQueueRow[seedQueueTail] = static_cast<uint16_t>(row);
        if (++seedQueueTail == SEED_QUEUE_ENTRIES) seedQueueTail = 0;
        ++pending;
    };
    // Runs to tail, not head: tiles still waiting when the radius stopped the clear phase keep
    // their old values, and a 1 among them is base that must spread too.
    for (int32_t i = 0; i < tail; ++i) {
        const int32_t slot = static_cast<int32_t>(queueSlot[i]);
        if (values[slot] == 1) pushSeed(slot, queueRow[i]);
    }

    // Spread, in a generation of its own.
    beginGeneration();
    stamp = static_cast<int16_t>(generation);
    while (pending > 0) {
        const int32_t slot = static_cast<int32_t>(seedQueueSlot[seedQueueHead]);
        const int32_t row = seedQueueRow[seedQueueHead];
        if (++seedQueueHead == SEED_QUEUE_ENTRIES) seedQueueHead = 0;
        --pending;
        const int32_t d = values[slot];
        // Seeds all hold 1 and each push adds 1 to the value taken, so values leave the ring in
        // rising order and the first one above the radius ends the work.
        if (d > radius) break;
        if ((flags[slot] & TILE_OFF_MAP) != 0) continue;
        const int32_t* const delta = g.neighbourDelta[row];
        for (int32_t dir : FOUR_WAY_DIRECTIONS) {
            const int32_t n = slot + delta[dir];
            if (stamps[n] == stamp) continue;
            stamps[n] = stamp;
            // Keeps a shorter distance that is already there and doesn't queue it again. From d =
            // 4, a neighbour holding 0 or 7 becomes 5, while one holding 3 stays 3.
            if (values[n] == 0 || values[n] > d + 1) {
                values[n] = static_cast<int16_t>(d + 1);
                pushSeed(n, row + TILE_DIRECTION_DY[dir]);
            }
        }
    }
}

// Steps each time to the cheapest passable neighbour not yet visited, writing a path code per
// step, and returns the number of codes. 0 can mean a refused start, no step possible, or a start
// already at the level when maxSteps is -1.
int32_t PathFinder::traceTowardsBaseDistance(int32_t maxSteps, int32_t level, int32_t player) {
    pathCodeCount = 0;
    if (!validPlayer(player) || MapView::isOnMap(startX, startY) == 0) return 0;
    MapGrid& g = gMapGrid;
    const int16_t* const values = g.baseDistance[player];
    int32_t slot = MapView::tileToSlot(startX, startY);
    int32_t row = startY;
    if (g.zoneMap[slot] == 0 || values[slot] == 0) return 0;
    // Only -1 makes the walk end on reaching the level. With a positive count it keeps moving
    // among the tiles nearest to that level until the steps run out.
    const bool stopOnArrival = maxSteps == -1;
    if (stopOnArrival) maxSteps = GREEDY_WALK_STEP_LIMIT;
    startSearch(slot, row, startX);
    const int16_t stamp = static_cast<int16_t>(generation);
    if (maxSteps < 1) return 0;
    for (;;) {
        if (stopOnArrival && values[slot] == level) return pathCodeCount;
        const uint32_t bits = g.passability[slot];
        const int32_t* const delta = g.neighbourDelta[row];
        int32_t taken = -1;
        int32_t bestCost = GREEDY_WALK_COST_LIMIT;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            if ((bits & passabilityBit(d)) == 0) continue;
            const int32_t n = slot + delta[d];
            if (g.generationStamps[n] == stamp || (g.tileFlags[n] & TILE_OFF_MAP) != 0) continue;
            const int32_t v = values[n];
            // 0 means no distance is known; without this skip it would pass for a tile right
            // beside the base.
            if (v == 0) continue;
            // Trail weighs four times a level of difference. For level 6, a neighbour at 8 with
            // trail 1 costs 2 + 4 = 6 and loses to one at 9 without trail, which costs 3. On a tie
            // the lower direction index wins.
            const int32_t cost = std::abs(v - level) + TRAIL_COST * g.trailMap[n];
            if (cost < bestCost) {
                bestCost = cost;
                taken = d;
            }
        }
        // A dead end is no failure: the codes written so far are returned, even if the level
        // wasn't reached.
        if (taken < 0) return pathCodeCount;
        // Must be read before slot moves on, since it counts from the tile being left.
        const int16_t next = static_cast<int16_t>(g.distanceField[slot] + 1);
        slot += delta[taken];
        row += TILE_DIRECTION_DY[taken];
        g.generationStamps[slot] = stamp;
        g.distanceField[slot] = next;
        writePathCode(pathBuffer, pathCodeCount++, taken);
        --maxSteps;
        if (pathCodeCount >= PATH_CODE_LIMIT || maxSteps < 1) return pathCodeCount;
    }
}

// Returns a tile slot, with 0 for refused arguments as well as for nothing found.
int32_t PathFinder::findTileAtBaseDistance(int32_t x, int32_t y, int32_t level, int32_t player) {
    if (!validPlayer(player) || !isDiamondTile(x, y)) return 0;
    TileAtLevel search;
    search.values = gMapGrid.baseDistance[player];
    search.level = level;
    const FloodResult r = flood(MapView::tileToSlot(x, y), y, x, search);
    return r.end == FloodEnd::Found ? r.tile.slot : 0;
}

int32_t PathFinder::findOpenTileAwayFromBase(int32_t x, int32_t y, int32_t level, int32_t player) {
    if (!validPlayer(player) || !isDiamondTile(x, y)) return 0;
    OpenTileAtLeast search;
    search.values = gMapGrid.baseDistance[player];
    search.level = level;
    const FloodResult r = flood(MapView::tileToSlot(x, y), y, x, search);
    // chosenX and chosenY are written only on success; after a 0 they still hold what an earlier
    // search left.
    if (r.end != FloodEnd::Found) return 0;
    chosenX = r.tile.column;
    chosenY = r.tile.row;
    return 1;
}

int32_t PathFinder::findFreeTileAtBaseDistance(int32_t x, int32_t y, int32_t level, int32_t player) {
    if (level < FREE_TILE_LOWEST_LEVEL) return 0;
    if (!validPlayer(player) || !isDiamondTile(x, y)) return 0;
    const int32_t start = MapView::tileToSlot(x, y);
    FreeTileAtLevel search;
    search.values = gMapGrid.baseDistance[player];
    search.level = level;
    // Taken from the start tile, so a start in zone 0 accepts tiles of every zone.
    search.startZone = gMapGrid.zoneMap[start];
    const FloodResult r = flood(start, y, x, search);
    return r.end == FloodEnd::Found ? r.tile.slot : 0;
}
