// Where a peep or robot stands to reach a structure: the tiles of a ring
// around (or on) the footprint that lie in a movement zone the walker can
// reach, the repairs of a tile that turned out to be unreachable, the
// gardens' rows of places, and whether any amenity still has a free place.
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
// The bridge searches aim at this point inside the bridge's footprint.
constexpr int32_t BRIDGE_REFERENCE_OFFSET = 8;
// A cell's list of peeps holds a few; a longer walk follows a broken chain.
constexpr int32_t CELL_LIST_LIMIT = PEEP_SLOTS;
constexpr int32_t GARDEN_PLACES = 52;

int32_t zoneAt(int32_t x, int32_t y) {
    if (MapView::isOnMap(x, y) == 0) return 0;
    return gMapGrid.zoneMap[MapView::tileToSlot(x, y)];
}

uint32_t zoneSize(int32_t zone) {
    return zone > 0 && zone < ZONE_LIMIT ? gPathFinder.tilesPerZone[zone] : 0;
}

// Whether a peep other than `asker` stands on the cell.
bool otherPeepOn(int32_t cell, int32_t asker) {
    int32_t peep = gMapGrid.peepCellHead[cell];
    for (int32_t steps = 0; peep != 0 && steps < CELL_LIST_LIMIT; ++steps) {
        if (peep != asker) return true;
        const PeepRecord* p = gPeepManager.peepRecord(peep);
        if (p == nullptr) break;
        peep = p->nextInCell;
    }
    return false;
}

struct RingRules {
    bool floorOnly = false;      // tiles with the structure-floor flag only
    bool farEdgeBackward = false;  // the last row and column, from the last entry back
    bool withFallback = false;   // the largest unlinked zone when nothing is linked
    int32_t asker = -1;          // >= 0: tiles where another peep stands are unreachable
};

// The ring with offset r around the structure: the border of the square of
// side n - 2r + 2 whose corner is (x + r - 1, y + r - 1), walked in the
// square table's entry order. Visits each usable tile (on the map, no
// surround bits) with its slot.
template <typename Visit>
void forEachUsableRingTile(const StructureRecord& s, int32_t r, bool farEdgeBackward, Visit visit) {
    const StructureTypeDef* def = s.def();
    const int32_t n = def != nullptr ? def->footprint : 1;
    const int32_t side = n - 2 * r + 2;
    if (side < 1) return;
    const int32_t ox = s.tileX + r - 1;
    const int32_t oy = s.tileY + r - 1;
    const int32_t count = side * side;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = farEdgeBackward ? count - 1 - k : k;
        if (farEdgeBackward ? MapGrid::isSquareFarEdgeEntry(i, side) == 0 : MapGrid::isSquareBorderEntry(i, side) == 0)
            continue;
        int32_t dx = i % side;
        int32_t dy = i / side;
        if (side <= SQUARE_MAX_SIZE) {
            gMapGrid.loadSquareEntry(i, side);
            dx = gMapGrid.squareDx;
            dy = gMapGrid.squareDy;
        }
        const int32_t tx = ox + dx;
        const int32_t ty = oy + dy;
        if (MapView::isOnMap(tx, ty) == 0) continue;
        const int32_t cell = MapView::tileToSlot(tx, ty);
        if ((gMapGrid.tileFlags2[cell] & TILE2_SURROUND) != 0) continue;
        visit(tx, ty, cell);
    }
}

// The nearest usable ring tile to (px, py) whose zone is linked with
// `zone` (squared distance, the first of equals), else with the fallback
// the usable tile of the unlinked non-zero zone with the most tiles.
void nearestLinkedTile(const StructureRecord& s, int32_t r, int32_t px, int32_t py, int32_t zone,
                       const RingRules& rules, int32_t* x, int32_t* y) {
    int32_t bestX = 0, bestY = 0;
    int64_t bestDistance = -1;
    int32_t fallbackX = 0, fallbackY = 0;
    int64_t fallbackSize = -1;
    forEachUsableRingTile(s, r, rules.farEdgeBackward, [&](int32_t tx, int32_t ty, int32_t cell) {
        if (rules.floorOnly && (gMapGrid.tileFlags[cell] & TILE_STRUCTURE_FLOOR) == 0) return;
        if (rules.asker >= 0 && otherPeepOn(cell, rules.asker)) return;
        const int32_t tileZone = gMapGrid.zoneMap[cell];
        if (gPathFinder.zonesLinked(zone, tileZone) != 0) {
            const int64_t d = int64_t{px - tx} * (px - tx) + int64_t{py - ty} * (py - ty);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                bestX = tx;
                bestY = ty;
            }
        } else if (rules.withFallback && tileZone != 0) {
            const int64_t size = zoneSize(tileZone);
            if (size > fallbackSize) {
                fallbackSize = size;
                fallbackX = tx;
                fallbackY = ty;
            }
        }
    });
    if (bestDistance >= 0) {
        *x = bestX;
        *y = bestY;
    } else if (fallbackSize >= 0) {
        *x = fallbackX;
        *y = fallbackY;
    } else {
        *x = 0;
        *y = 0;
    }
}

const PeepRecord* peepOf(int32_t peep) { return gPeepManager.peepInSlot(peep); }

int32_t peepZone(const PeepRecord& p) {
    return p.cell >= 0 && p.cell < MAP_TILE_COUNT ? gMapGrid.zoneMap[p.cell] : 0;
}

// The tile the bridge searches aim at: 8 right and 8 down of the corner of
// the owner's bridge or bridge site; false without one.
bool bridgeReference(const StructureRecord& s, int32_t* x, int32_t* y) {
    const int32_t bridge = gStructureManager.findFirstOfEitherType(s.owner, BRIDGE, BRIDGE_SITE);
    if (bridge == 0) return false;
    const StructureRecord& b = gStructureManager.record(bridge);
    *x = b.tileX + BRIDGE_REFERENCE_OFFSET;
    *y = b.tileY + BRIDGE_REFERENCE_OFFSET;
    return true;
}

void clearTile(int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
}

}  // namespace

void StructureRecord::findRingTileNearPeep(int32_t peep, int32_t ring, int32_t* x, int32_t* y) const {
    const PeepRecord* p = peepOf(peep);
    if (p == nullptr) return clearTile(x, y);
    nearestLinkedTile(*this, ring, p->tileX, p->tileY, peepZone(*p), RingRules{}, x, y);
}

void StructureRecord::findRingTileNearTile(int32_t* x, int32_t* y) const {
    const int32_t px = *x;
    const int32_t py = *y;
    nearestLinkedTile(*this, 0, px, py, zoneAt(px, py), RingRules{}, x, y);
}

void StructureRecord::findMarkedRingTileNearPeep(int32_t peep, int32_t ring, int32_t* x, int32_t* y) const {
    const PeepRecord* p = peepOf(peep);
    if (p == nullptr) return clearTile(x, y);
    RingRules rules;
    rules.floorOnly = true;
    rules.withFallback = true;
    nearestLinkedTile(*this, ring, p->tileX, p->tileY, peepZone(*p), rules, x, y);
}

void StructureRecord::fixTileTowardsPeep(int32_t peep, int32_t* x, int32_t* y) const {
    const PeepRecord* p = peepOf(peep);
    if (p == nullptr) return clearTile(x, y);
    const int32_t zone = peepZone(*p);
    if (gPathFinder.zonesLinked(zone, zoneAt(*x, *y)) != 0) return;
    nearestLinkedTile(*this, 0, p->tileX, p->tileY, zone, RingRules{}, x, y);
}

void StructureRecord::findFreeRingTileNearPeep(int32_t peep, int32_t* x, int32_t* y) const {
    const PeepRecord* p = peepOf(peep);
    if (p == nullptr) return clearTile(x, y);
    RingRules rules;
    rules.farEdgeBackward = true;
    rules.withFallback = true;
    rules.asker = peep;
    nearestLinkedTile(*this, 0, p->tileX, p->tileY, peepZone(*p), rules, x, y);
}

void StructureRecord::findConnectedRingTile(int32_t* x, int32_t* y) const {
    clearTile(x, y);
    forEachUsableRingTile(*this, 0, false, [&](int32_t tx, int32_t ty, int32_t cell) {
        if (zoneSize(gMapGrid.zoneMap[cell]) > 1) {
            *x = tx;
            *y = ty;
        }
    });
}

void StructureRecord::findRingTileNearBridge(int32_t ring, int32_t* x, int32_t* y) const {
    int32_t bx = 0, by = 0;
    if (!bridgeReference(*this, &bx, &by)) return clearTile(x, y);
    RingRules rules;
    rules.withFallback = true;
    nearestLinkedTile(*this, ring, bx, by, zoneAt(bx, by), rules, x, y);
}

void StructureRecord::fixTileTowardsBridge(int32_t* x, int32_t* y) const {
    int32_t bx = 0, by = 0;
    if (!bridgeReference(*this, &bx, &by)) return clearTile(x, y);
    const int32_t zone = zoneAt(bx, by);
    if (gPathFinder.zonesLinked(zone, zoneAt(*x, *y)) != 0) return;
    RingRules rules;
    rules.withFallback = true;
    nearestLinkedTile(*this, 0, bx, by, zone, rules, x, y);
}

void StructureRecord::getSlotTileForPeep(int32_t peep, int32_t* x, int32_t* y) const {
    const PeepRecord* p = peepOf(peep);
    // A place from a file or a stray value must not point past the rows.
    if (p == nullptr || p->gardenSpot < 0 || p->gardenSpot >= GARDEN_PLACES) return clearTile(x, y);
    const int32_t n = p->gardenSpot;
    if (n < 28) {
        // Two rows of 14, six tiles below the corner.
        *x = tileX + n % 14;
        *y = tileY + n / 14 + 6;
        return;
    }
    // Columns of 12 from six tiles right of the corner, a gap of two after the sixth.
    const int32_t m = n - 28;
    const int32_t q = m / 12;
    const int32_t k = m % 12;
    *x = tileX + q + 6;
    *y = tileY + k + (k >= 6 ? 2 : 0);
}

int32_t StructureManager::hasFreeAmenityPlace(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (r.state != STRUCTURE_ACTIVE || (owner != -1 && r.owner != owner)) continue;
        const StructureTypeDef* def = r.def();
        if (def == nullptr || def->interest == 0) continue;
        for (int32_t k = def->userPartFirst; k < def->userPartFirst + def->userPartCount; ++k)
            if (isUserPlaceFree(r, k)) return 1;
    }
    return 0;
}

int32_t StructureManager::findRingTileNearPeep(int32_t structure, int32_t peep, int32_t ring, int32_t* x,
                                               int32_t* y) {
    const StructureRecord* s = structureAt(structure);
    if (s == nullptr || !isLiveState(s->state)) return 0;
    int32_t tx = 0, ty = 0;
    s->findRingTileNearPeep(peep, ring, &tx, &ty);
    if (tx == 0 && ty == 0) return 0;
    *x = tx;
    *y = ty;
    return 1;
}

int32_t StructureManager::findRingTileNearBridge(int32_t structure, int32_t ring, int32_t* x, int32_t* y) {
    const StructureRecord* s = structureAt(structure);
    if (s == nullptr || !isLiveState(s->state)) return 0;
    int32_t tx = 0, ty = 0;
    s->findRingTileNearBridge(ring, &tx, &ty);
    if (tx == 0 && ty == 0) return 0;
    *x = tx;
    *y = ty;
    return 1;
}
