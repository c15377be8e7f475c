// Searches that find a tile rather than a route: a ring tile near a point,
// a spot clear of peeps, the tile from which to work or strike a structure,
// a plants structure within reach indoors, a tile along a route for a seed,
// and the spread tiles of a group of troopers sent to one place.
#include <algorithm>
#include <cstdlib>

#include "app/geometry.h"
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "search/search_records.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

// Start value for the searches that keep the smallest distance. A result still at 1000 means no
// tile qualified, so only distances below it can be chosen.
constexpr int32_t RING_FIRST_BEST = 1000;
constexpr int32_t CLEAR_TILE_LEVEL_LIMIT = 100;
// One set flag out of this mask is enough to refuse a tile, both as an approach tile and as a spot
// near a chicken farmer.
constexpr uint32_t TILE_NOT_FOR_APPROACH = 0x16f8;
// Compared with squared distances, dx * dx + dy * dy, so it must stay above the largest square
// that can occur on the map.
constexpr int32_t APPROACH_FIRST_BEST = 10000000;
constexpr int32_t PROTORAPTOR_KIND = 47;
constexpr int32_t UNATTACKED_PLAYER = 2;
constexpr int32_t PLANTS_SEARCH_LEVEL = 5;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t TYPE_PLANTS = 129;
constexpr int32_t TYPE_CHICKEN_FARMER = 104;
constexpr int32_t ROUTE_SEARCH_BUDGET = 100000;
constexpr int32_t ROUTE_PICK_TRIES = 10;
constexpr int32_t ROUTE_PICK_SPREAD = 6;
// A route tile 2 + r steps from the start is entry count - 3 - r.
constexpr int32_t ROUTE_PICK_FIRST_OFFSET = 3;
constexpr int32_t SEED_TAKING_ITEM_KIND = 5;
constexpr uint32_t TILE_NOT_FOR_SEED = 0x200236b0;
constexpr int32_t ZONE_TILE_SEARCH_LEVEL = 6;
constexpr int32_t FARMER_LIST_SLOTS = 100;
constexpr int32_t FARMER_SPOT_LEVEL = 12;
constexpr int32_t FARMER_SPOT_SLOTS = 529;  // the 23 x 23 tiles within level 12
constexpr int32_t FARMER_SPOT_DRAWS = 20;

// The order matters: pickSpreadTile counts through it, so low indices land near the target (2
// tiles off, then 4, 6 and 8). Both coordinates are even, so two different entries are at least 2
// tiles apart on some axis. The target tile itself is not in the list.
constexpr int32_t SPREAD_OFFSETS[SPREAD_OFFSET_COUNT][2] = {
    {-2, -2}, {2, -2},  {-2, 2},  {2, 2},   {-4, -4}, {4, -4},  {-4, 4},  {4, 4},   {-4, 0}, {0, -4},
    {4, 0},   {0, 4},   {-6, -6}, {6, -6},  {-6, 6},  {6, 6},   {-6, -2}, {-2, -6}, {2, -6}, {6, -2},
    {-6, 2},  {-2, 6},  {2, 6},   {6, 2},   {-8, -8}, {8, -8},  {-8, 8},  {8, 8},   {-8, 0}, {0, -8},
    {8, 0},   {0, 8},   {-8, -4}, {-4, -8}, {4, -8},  {8, -4},  {-8, 4},  {-4, 8},  {4, 8},  {8, 4},
};

// Off the map the zone reads as 0, so callers may pass a neighbour's coordinates without testing
// them first.
int32_t zoneAt(int32_t x, int32_t y) {
    return MapView::isOnMap(x, y) != 0 ? gMapGrid.zoneMap[MapView::tileToSlot(x, y)] : 0;
}

int32_t zoneOfCell(int32_t cell) { return cell >= 0 && cell < MAP_TILE_COUNT ? gMapGrid.zoneMap[cell] : 0; }

// A live structure in a slot, or null.
const StructureRecord* liveStructure(int32_t slot) {
    const StructureRecord* s = gStructureManager.structureAt(slot);
    return s != nullptr && isLiveState(s->state) ? s : nullptr;
}

// A type without a definition gives 0, which findApproachTile takes as nothing to approach.
int32_t footprintOf(const StructureRecord& s) {
    const StructureTypeDef* def = structureTypeDef(s.typeCopy());
    return def != nullptr ? def->footprint : 0;
}

// The direction towards a point, 0 for the point itself.
int32_t directionTowards(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The range test keeps the result valid as a row of PREFERENCE_ORDER. Since 0 is also a real
    // direction, a caller cannot tell from it that the two points coincide.
    const int32_t d = gGeometry.direction8(x1, y1, x2, y2);
    return d >= 0 && d < TILE_DIRECTION_COUNT ? d : 0;
}

// A peep stands on the tile, or on one of its neighbours on the diamond.
bool peepOnOrAround(const FloodTile& t) {
    const MapGrid& g = gMapGrid;
    if (g.peepCellHead[t.slot] != 0) return true;
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        // This test must come before the next line, which adds a delta to the slot and would
        // otherwise read peepCellHead for a neighbour that does not exist.
        if (!isDiamondTile(t.column + TILE_DIRECTION_DX[d], t.row + TILE_DIRECTION_DY[d])) continue;
        if (g.peepCellHead[t.slot + g.neighbourDelta[t.row][d]] != 0) return true;
    }
    return false;
}

// Base of the flood searches here: each derived struct adds a take() that judges one tile and
// keeps its findings in its own fields. A level equal to maxLevel is still within the limit.
struct Limited : FloodSearchBase {
    int32_t maxLevel = 0;
    bool beyondLimit(int32_t level) const { return level > maxLevel; }
};

// The found test before the limit.
struct LimitedFoundFirst : Limited {
    static constexpr bool FOUND_BEFORE_LIMIT = true;
};

struct WalkableLimited : Limited {
    // The bit is read from the tile being left, for the direction of the step, and not from the
    // tile being entered.
    static bool admit(const FloodTile& from, int32_t d, int32_t) {
        return (gMapGrid.passability[from.slot] & passabilityBit(d)) != 0;
    }
};

// The best approach tile of one ring of the square around a footprint.
struct ApproachCandidate {
    // Slot 0 stands for no candidate yet, and findApproachTile relies on that to decide whether
    // ring 2 is scanned. The distance is squared.
    int32_t slot = 0;
    int32_t inner = 0;
    int32_t distance = APPROACH_FIRST_BEST;
};

// One step inward for the first and last column or row of ring 1, two for
// ring 2 (and one for its second and second-to-last).
int32_t inwardStep(int32_t index, int32_t side, int32_t ring) {
    // With footprint 3 and ring 2 the side is 7 and the steps for index 0 to 6 are 2, 1, 0, 0, 0,
    // -1, -2. Every index thus ends in 2 to 4, the columns or rows of the footprint itself.
    if (index == 0) return ring;
    if (index == side - 1) return -ring;
    if (ring == 2 && index == 1) return 1;
    if (ring == 2 && index == side - 2) return -1;
    return 0;
}

// Improves *best with the tile of one ring that is nearest to the start in a straight line. The
// caller's best carries over, so a tile must beat what is already there.
void scanApproachRing(const StructureRecord& s, int32_t footprint, int32_t ring, int32_t fromX, int32_t fromY,
                      int32_t fromZone, const int32_t* excluded, int32_t excludedCount, ApproachCandidate* best) {
    const MapGrid& g = gMapGrid;
    // For a footprint of 2 and ring 1 the side is 4, running from tileX - 1 to tileX + 2. The
    // border test below then drops the inner tiles, which leaves the 12 tiles of the ring.
    const int32_t side = footprint + 2 * ring;
    const int32_t left = s.tileX - ring;
    const int32_t top = s.tileY - ring;
    for (int32_t i = 0; i < side * side; ++i) {
        if (MapGrid::isSquareBorderEntry(i, side) == 0) continue;
        const int32_t c = i % side;
        const int32_t r = i / side;
        const int32_t x = left + c;
        const int32_t y = top + r;
        if (MapView::isOnMap(x, y) == 0) continue;
        const int32_t slot = MapView::tileToSlot(x, y);
        if ((g.tileFlags[slot] & TILE_NOT_FOR_APPROACH) != 0 || g.peepCellHead[slot] != 0) continue;
        if (gPathFinder.zonesLinked(fromZone, g.zoneMap[slot]) == 0) continue;
        const int32_t dx = fromX - x;
        const int32_t dy = fromY - y;
        const int32_t d = dx * dx + dy * dy;
        // On a tie the earlier tile stays, in row by row order from the top left. Testing the
        // distance first also spares the list search for tiles that could not win.
        if (d >= best->distance) continue;
        // The list holds where other raiders are walking to: approach
        // tiles, so it is this tile that must not be in it.
        if (std::find(excluded, excluded + excludedCount, slot) != excluded + excludedCount) continue;
        const int32_t ix = x + inwardStep(c, side, ring);
        const int32_t iy = y + inwardStep(r, side, ring);
        best->slot = slot;
        // The inner tile is found by moving each axis inward on its own, so a corner moves
        // diagonally. It is 0 if that lands off the map.
        best->inner = MapView::isOnMap(ix, iy) != 0 ? MapView::tileToSlot(ix, iy) : 0;
        best->distance = d;
    }
}

// A tile a seed may take: moon grass, ground under an item of kind 5, or bare open ground.
bool seedMayTake(int32_t slot) {
    // One index serves three cases: 0 for no entry, a plant record, or a ground item stored with
    // GROUND_ITEM_INDEX_BASE added. The tile flags are looked at only in the first case.
    const int32_t entry = gMapGrid.vegIndex[slot];
    if (entry == 0) return (gMapGrid.tileFlags[slot] & TILE_NOT_FOR_SEED) == 0;
    if (isPlantRecordEntry(entry)) {
        PlantFacts plant;
        // A record that cannot be read refuses the tile, and plant.kind is not looked at then.
        return readPlantRecord(entry, &plant) && plant.kind == VEG_MOON_GRASS;
    }
    const int32_t item = entry - GROUND_ITEM_INDEX_BASE;
    return item > 0 && item < GROUND_ITEM_SLOTS &&
           gVegetationManager.groundItems[item].kind == SEED_TAKING_ITEM_KIND;
}

}  // namespace

// Floods from the start and compares the tiles whose level is exactly the ring and whose zone
// equals the point's. The take() below never reports Found, because the nearest tile is known only
// once the whole ring has been seen. On failure resultX and resultY keep their old values.
int32_t PathFinder::findRingTileNearestPoint(int32_t pointX, int32_t pointY, int32_t startX, int32_t startY,
                                             int32_t ring) {
    if (MapView::isOnMap(pointX, pointY) == 0 || MapView::isOnMap(startX, startY) == 0) return 0;
    struct RingNearestPoint : Limited {
        int32_t ring = 0;
        int32_t zone = 0;
        int32_t pointX = 0;
        int32_t pointY = 0;
        int32_t best = RING_FIRST_BEST;
        int32_t x = 0;
        int32_t y = 0;
        FloodVerdict take(const FloodTile& t) {
            if (t.level == ring && gMapGrid.zoneMap[t.slot] == zone) {
                // The distance is the larger of the two axis differences: a tile 3 columns and 5
                // rows from the point counts as 5. On a tie the first tile met stays.
                const int32_t d = std::max(std::abs(t.column - pointX), std::abs(t.row - pointY));
                if (d < best) {
                    best = d;
                    x = t.column;
                    y = t.row;
                }
            }
            return FloodVerdict::Expand;
        }
    } search;
    // The limit lies two levels past the ring, so no tile of the ring itself is beyond it.
    search.maxLevel = ring + 2;
    search.ring = ring;
    search.zone = gMapGrid.zoneMap[MapView::tileToSlot(pointX, pointY)];
    search.pointX = pointX;
    search.pointY = pointY;
    flood(MapView::tileToSlot(startX, startY), startY, startX, search);
    if (search.best == RING_FIRST_BEST) return 0;
    resultX = search.x;
    resultY = search.y;
    return 1;
}

// Walks outward over passable steps and returns the slot of the first tile with no peep on or
// beside it, or 0. The level must exceed minLevel: with minLevel 3, tiles of level 4 are the first
// that can qualify.
int32_t PathFinder::findClearTileBeyond(int32_t x, int32_t y, int32_t minLevel) {
    if (MapView::isOnMap(x, y) == 0) return 0;
    struct ClearTile : WalkableLimited {
        int32_t minLevel = 0;
        FloodVerdict take(const FloodTile& t) const {
            return t.level > minLevel && !peepOnOrAround(t) ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = CLEAR_TILE_LEVEL_LIMIT;
    search.minLevel = minLevel;
    const FloodResult r = flood(MapView::tileToSlot(x, y), y, x, search);
    return r.end == FloodEnd::Found ? r.tile.slot : 0;
}

// Returns the slot of the tile to stand on and writes to *out the tile inward from it, towards the
// structure. Both are 0 when nothing fits, as *out is cleared before the first return.
int32_t PathFinder::findApproachTile(int32_t fromSlot, int32_t structure, int32_t* out, const int32_t* excluded,
                                     int32_t excludedCount) {
    if (out != nullptr) *out = 0;
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (s == nullptr || fromSlot < 0 || fromSlot >= MAP_TILE_COUNT) return 0;
    const int32_t footprint = footprintOf(*s);
    if (footprint < 1) return 0;
    // Without a list the count must be 0, so that the search in scanApproachRing runs over an
    // empty range.
    if (excluded == nullptr) excludedCount = 0;
    int32_t fromX = 0;
    int32_t fromY = 0;
    MapView::slotToTile(fromSlot, &fromX, &fromY);
    const int32_t fromZone = gMapGrid.zoneMap[fromSlot];
    ApproachCandidate best;
    scanApproachRing(*s, footprint, 1, fromX, fromY, fromZone, excluded, excludedCount, &best);
    // Ring 2 is only a fallback: a free ring 1 tile on the far side wins over a nearer one in ring
    // 2.
    if (best.slot == 0) scanApproachRing(*s, footprint, 2, fromX, fromY, fromZone, excluded, excludedCount, &best);
    if (best.slot != 0 && out != nullptr) *out = best.inner;
    return best.slot;
}

// Floods outward until it meets a structure that may be attacked and also has a free approach
// tile. On success foundStructure holds the structure, while chosenSlot and pickSlot of
// gPathFinder hold the approach tile and its inner tile.
int32_t PathFinder::findNearestAttackableStructure(int32_t fromSlot, int32_t maxLevel) {
    if (fromSlot < 0 || fromSlot >= MAP_TILE_COUNT) return 0;
    // Where the other protoraptors are going, so that two do not raid from
    // one tile.
    int32_t walkTargets[PEEP_SLOTS];
    int32_t targetCount = 0;
    for (int32_t p = 1; p < PEEP_SLOTS; ++p) {
        const PeepRecord& r = gPeepManager.peeps[p];
        if (r.state != PEEP_LIVE || r.kind != PROTORAPTOR_KIND) continue;
        // A target of 0, 0 means the peep is not walking anywhere, so the tile it occupies is
        // listed instead.
        if (r.targetX != 0 || r.targetY != 0) {
            // An off-map target becomes -1, which equals no tile slot and so excludes nothing.
            walkTargets[targetCount++] =
                MapView::isOnMap(r.targetX, r.targetY) != 0 ? MapView::tileToSlot(r.targetX, r.targetY) : -1;
        } else {
            walkTargets[targetCount++] = r.cell;
        }
    }
    struct Attackable : Limited {
        int32_t from = 0;
        const int32_t* excluded = nullptr;
        int32_t excludedCount = 0;
        int32_t structure = 0;
        FloodVerdict take(const FloodTile& t) {
            const MapGrid& g = gMapGrid;
            if ((g.tileFlags[t.slot] & TILE_ANY_STRUCTURE) == 0) return FloodVerdict::Expand;
            const int32_t s = g.structureIndex[t.slot];
            const StructureRecord* r = liveStructure(s);
            if (r == nullptr || r->hitPoints == 0 || r->owner == UNATTACKED_PLAYER) return FloodVerdict::Expand;
            PathFinder& f = gPathFinder;
            // The distance is measured from the raider's own tile, not from the flood tile that
            // touched the structure. A failed attempt leaves both fields at 0 and the flood goes
            // on to other tiles.
            f.chosenSlot = f.findApproachTile(from, s, &f.pickSlot, excluded, excludedCount);
            if (f.chosenSlot == 0) return FloodVerdict::Expand;
            structure = s;
            return FloodVerdict::Found;
        }
    } search;
    search.maxLevel = maxLevel;
    search.from = fromSlot;
    search.excluded = walkTargets;
    search.excludedCount = targetCount;
    const int32_t row = MapView::rowOfSlot(fromSlot);
    flood(fromSlot, row, MapView::xOfSlot(fromSlot, row), search);
    if (search.structure == 0) return 0;
    foundStructure = search.structure;
    return 1;
}

// Returns the slot of a plants structure that is not busy and writes the tile two steps out from
// it. On a return of 0 the outputs are not written.
int32_t PathFinder::findNearbyPlantsStructure(int32_t peep, int32_t* outX, int32_t* outY) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr || MapView::isOnMap(p->tileX, p->tileY) == 0) return 0;
    struct IndoorPlants : Limited {
        int32_t peepX = 0;
        int32_t peepY = 0;
        int32_t peepZone = 0;
        int32_t structure = 0;
        int32_t tileX = 0;
        int32_t tileY = 0;
        // The second test admits only corridors and bridges, so a plants structure is considered
        // only where networkStructureIndex is set on its tile.
        static bool indoors(int32_t slot) {
            const MapGrid& g = gMapGrid;
            if (g.networkStructureIndex[slot] != 0) return true;
            const StructureRecord* s = liveStructure(g.structureIndex[slot]);
            return s != nullptr && (s->typeCopy() == TYPE_CORRIDOR || s->typeCopy() == TYPE_BRIDGE);
        }
        bool floorLinked(int32_t x, int32_t y) const {
            if (MapView::isOnMap(x, y) == 0) return false;
            const int32_t slot = MapView::tileToSlot(x, y);
            return (gMapGrid.tileFlags[slot] & TILE_STRUCTURE_FLOOR) != 0 &&
                   gPathFinder.zonesLinked(peepZone, gMapGrid.zoneMap[slot]) != 0;
        }
        FloodVerdict take(const FloodTile& t) {
            // Skip, unlike Expand, keeps the search from leading on through outdoor tiles.
            if (!indoors(t.slot)) return FloodVerdict::Skip;
            const StructureRecord* s = liveStructure(gMapGrid.structureIndex[t.slot]);
            if (s == nullptr || s->typeCopy() != TYPE_PLANTS || s->plantsBusy != 0) return FloodVerdict::Expand;
            // The direction runs from the structure to the peep, so it selects the preference row
            // for the side the peep is on.
            const int32_t dir = directionTowards(s->tileX, s->tileY, peepX, peepY);
            for (int32_t k = 0; k < TILE_DIRECTION_COUNT; ++k) {
                const int32_t d = PREFERENCE_ORDER.row[dir][k];
                const int32_t cx = s->tileX + TILE_DIRECTION_DX[d];
                const int32_t cy = s->tileY + TILE_DIRECTION_DY[d];
                const int32_t c2x = cx + TILE_DIRECTION_DX[d];
                const int32_t c2y = cy + TILE_DIRECTION_DY[d];
                // Both tiles of the line must be linked floor. For tileX 20 and a step of 1 these
                // are columns 21 and 22, and 22 is the one handed back.
                if (!floorLinked(cx, cy) || !floorLinked(c2x, c2y)) continue;
                structure = gMapGrid.structureIndex[t.slot];
                tileX = c2x;
                tileY = c2y;
                return FloodVerdict::Found;
            }
            return FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = PLANTS_SEARCH_LEVEL;
    search.peepX = p->tileX;
    search.peepY = p->tileY;
    search.peepZone = zoneOfCell(p->cell);
    flood(MapView::tileToSlot(p->tileX, p->tileY), p->tileY, p->tileX, search);
    if (search.structure == 0) return 0;
    if (outX != nullptr) *outX = search.tileX;
    if (outY != nullptr) *outY = search.tileY;
    return search.structure;
}

// Routes from a neighbour of the first point to the second and returns a tile near the route's
// start that a seed may take, or 0. The start is a neighbour because the first point's own zone
// need not link to the goal.
int32_t PathFinder::pickTileAlongRoute(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (MapView::isOnMap(x1, y1) == 0 || MapView::isOnMap(x2, y2) == 0) return 0;
    const int32_t dir = directionTowards(x1, y1, x2, y2);
    const int32_t goalZone = zoneAt(x2, y2);
    int32_t nx = 0;
    int32_t ny = 0;
    bool found = false;
    for (int32_t k = 0; k < TILE_DIRECTION_COUNT && !found; ++k) {
        const int32_t d = PREFERENCE_ORDER.row[dir][k];
        nx = x1 + TILE_DIRECTION_DX[d];
        ny = y1 + TILE_DIRECTION_DY[d];
        // The loop stops as soon as this is true, so nx and ny still hold the matching neighbour
        // afterwards.
        found = zonesLinked(zoneAt(nx, ny), goalZone) != 0;
    }
    if (!found) return 0;
    // The search has to succeed before the trace, which follows its result back into a list of
    // tiles.
    if (searchFull(nx, ny, x2, y2, ROUTE_SEARCH_BUDGET) == 0) return 0;
    uint32_t route[ROUTE_LIST_ENTRIES];
    const RouteTraceEnd end = traceRoute(nx, ny, x2, y2, 1, 1, nullptr, route);
    if (end == RouteTraceEnd::DeadEnd || end == RouteTraceEnd::OffMap) return 0;
    const int32_t count = pathCodeCount;
    for (int32_t tries = 0; tries < ROUTE_PICK_TRIES; ++tries) {
        // With r from 0 to 5, a count of 10 reaches entries 7 down to 2. With a count of 5, r = 4
        // gives -2 and that try is lost.
        const int32_t r = gRandomTable.next() % ROUTE_PICK_SPREAD;
        // A route shorter than the pick's reach refuses the try; the draw
        // is made all the same.
        const int32_t entry = count - ROUTE_PICK_FIRST_OFFSET - r;
        if (entry < 0 || entry >= count) continue;
        const int32_t slot = static_cast<int32_t>(route[entry]);
        if (seedMayTake(slot)) return slot;
    }
    return 0;
}

// Gives the member numbered k of a group its own tile: the k-th usable offset, counted from 0. The
// outputs are 0, 0 when the peep or target is invalid or fewer than k + 1 offsets are usable.
void PathFinder::pickSpreadTile(int32_t peep, int32_t k, int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
    int32_t px = 0;
    int32_t py = 0;
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p != nullptr && k >= 0 && MapView::isOnMap(x, y) != 0) {
        const int32_t peepZone = zoneOfCell(p->cell);
        const int32_t targetZone = zoneAt(x, y);
        int32_t counted = 0;
        for (const auto& o : SPREAD_OFFSETS) {
            const int32_t tx = x + o[0];
            const int32_t ty = y + o[1];
            // Near the map's edge the pattern reaches off the diamond.
            if (MapView::isOnMap(tx, ty) == 0) continue;
            const int32_t slot = MapView::tileToSlot(tx, ty);
            if (gMapGrid.areaMark[slot] != 0) continue;
            const int32_t zone = gMapGrid.zoneMap[slot];
            // The tile must link both to where the peep is and to the target, so a spot across a
            // barrier is not handed out.
            if (zonesLinked(zone, peepZone) == 0 || zonesLinked(zone, targetZone) == 0) continue;
            // Only usable offsets are counted: if the first entry was refused, k = 2 takes the
            // fourth, provided the ones between pass. Members in the same zone with different k
            // therefore get different tiles.
            if (counted++ == k) {
                px = tx;
                py = ty;
                break;
            }
        }
    }
    if (outX != nullptr) *outX = px;
    if (outY != nullptr) *outY = py;
}

// Looks only at the direct neighbours of x, y and needs the point's exact zone, where a linked one
// is not enough. resultX and resultY change only when a tile is found.
int32_t PathFinder::findNeighbourNearestPoint(int32_t pointX, int32_t pointY, int32_t x, int32_t y) {
    if (MapView::isOnMap(pointX, pointY) == 0) return 0;
    const int32_t zone = zoneAt(pointX, pointY);
    int32_t best = RING_FIRST_BEST;
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t nx = x + TILE_DIRECTION_DX[d];
        const int32_t ny = y + TILE_DIRECTION_DY[d];
        if (MapView::isOnMap(nx, ny) == 0) continue;
        const int32_t slot = MapView::tileToSlot(nx, ny);
        if (gMapGrid.zoneMap[slot] != zone || gMapGrid.peepCellHead[slot] != 0) continue;
        const int32_t dist = std::max(std::abs(nx - pointX), std::abs(ny - pointY));
        if (dist < best) {
            best = dist;
            resultX = nx;
            resultY = ny;
        }
    }
    return best < RING_FIRST_BEST ? 1 : 0;
}

// Takes the first match in the fixed order. If no neighbour matches, resultX and resultY keep
// their earlier values, and nothing is returned to tell the caller.
void PathFinder::findNeighbourInZone(int32_t zone, int32_t x, int32_t y) {
    for (const int32_t d : ORTHOGONAL_FIRST_ORDER) {
        const int32_t nx = x + TILE_DIRECTION_DX[d];
        const int32_t ny = y + TILE_DIRECTION_DY[d];
        if (MapView::isOnMap(nx, ny) == 0 || gMapGrid.zoneMap[MapView::tileToSlot(nx, ny)] != zone) continue;
        resultX = nx;
        resultY = ny;
        return;
    }
}

int32_t PathFinder::findNearbyTileOfZone(int32_t zone, int32_t x, int32_t y) {
    // Set before any test, so after a failure the result is the starting point itself.
    resultX = x;
    resultY = y;
    if (MapView::isOnMap(x, y) == 0) return 0;
    struct TileOfZone : LimitedFoundFirst {
        int32_t zone = 0;
        FloodVerdict take(const FloodTile& t) const {
            return gMapGrid.zoneMap[t.slot] == zone ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = ZONE_TILE_SEARCH_LEVEL;
    search.zone = zone;
    const FloodResult r = flood(MapView::tileToSlot(x, y), y, x, search);
    if (r.end != FloodEnd::Found) return 0;
    resultX = r.tile.column;
    resultY = r.tile.row;
    // The zone doubles as the success value, so a search for zone 0 returns 0 even when it finds a
    // tile.
    return zone;
}

// Works in two stages: one flood lists operating farmers around the start, then a flood around
// each farmer's centre lists open tiles for a random pick. The first linked pick ends the search,
// with the farmer in foundStructure and the tile in chosenSlot.
int32_t PathFinder::findSpotNearChickenFarmer(int32_t fromSlot, int32_t maxLevel) {
    if (fromSlot < 0 || fromSlot >= MAP_TILE_COUNT) return 0;
    struct Farmers : Limited {
        int32_t slots[FARMER_LIST_SLOTS] = {};
        int32_t count = 0;
        FloodVerdict take(const FloodTile& t) {
            const int32_t s = gMapGrid.structureIndex[t.slot];
            const StructureRecord* r = liveStructure(s);
            if (r == nullptr || r->typeCopy() != TYPE_CHICKEN_FARMER || r->operating == 0) return FloodVerdict::Expand;
            // A structure can cover several tiles, so its slot is looked up before it is added.
            // Farmers past the hundredth are ignored.
            if (count < FARMER_LIST_SLOTS && std::find(slots, slots + count, s) == slots + count) slots[count++] = s;
            return FloodVerdict::Expand;
        }
    } farmers;
    farmers.maxLevel = maxLevel;
    const int32_t row = MapView::rowOfSlot(fromSlot);
    flood(fromSlot, row, MapView::xOfSlot(fromSlot, row), farmers);
    const int32_t fromZone = gMapGrid.zoneMap[fromSlot];
    struct FreeSpots : Limited {
        int32_t slots[FARMER_SPOT_SLOTS] = {};
        int32_t count = 0;
        FloodVerdict take(const FloodTile& t) {
            if ((gMapGrid.tileFlags[t.slot] & TILE_NOT_FOR_APPROACH) == 0 && count < FARMER_SPOT_SLOTS)
                slots[count++] = t.slot;
            return FloodVerdict::Expand;
        }
    };
    for (int32_t i = 0; i < farmers.count; ++i) {
        const StructureRecord& r = gStructureManager.record(farmers.slots[i]);
        if (MapView::isOnMap(r.centreX, r.centreY) == 0) continue;
        FreeSpots spots;
        spots.maxLevel = FARMER_SPOT_LEVEL;
        flood(MapView::tileToSlot(r.centreX, r.centreY), r.centreY, r.centreX, spots);
        // Besides saving the draws, this prevents a remainder by zero below.
        if (spots.count == 0) continue;
        // Draws may repeat a tile, so 20 misses do not prove that no linked spot exists. The
        // search then simply moves on to the next farmer.
        for (int32_t draw = 0; draw < FARMER_SPOT_DRAWS; ++draw) {
            const int32_t slot = spots.slots[gRandomTable.next() % spots.count];
            if (zonesLinked(gMapGrid.zoneMap[slot], fromZone) == 0) continue;
            foundStructure = farmers.slots[i];
            chosenSlot = slot;
            return 1;
        }
    }
    return 0;
}
