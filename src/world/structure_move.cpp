// The developer's structure-move tool: where a structure may go (the move
// area and the fit test), whether units stand on it, and the move itself,
// which carries every member of the structure's group along.
#include <array>
#include <cstring>

#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/structure_grid_helpers.h"

using namespace structure_grid;

namespace {

constexpr int32_t PEEP_KIND_CLEANER = 66;
constexpr int32_t PEEP_KIND_KEEPER = PEEP_KIND_COMPANION;
constexpr int32_t CELL_LIST_LIMIT = 3000;
constexpr int32_t TILES_PER_MEMBER = FOOTPRINT_MAX_SIZE * FOOTPRINT_MAX_SIZE;

// A structure and the live members of its group, each once.
struct Group {
    // The structure asked for comes first, its linked members after it; entries from count on are
    // unused.
    int32_t slots[STRUCTURE_LINKS + 1] = {};
    int32_t count = 0;
};

// Comes back empty when the structure is not live. Each link adds one slot at most, so the array
// cannot overflow, and the duplicate check keeps a member from being shifted twice by one move.
Group groupOf(int32_t structure) {
    Group g;
    StructureRecord* r = structureOf(structure);
    if (r == nullptr || !isLiveState(r->state)) return g;
    g.slots[g.count++] = structure;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        const int32_t s = r->linkSlots[k];
        // The serial tells a live member from a newer structure that has taken over its slot.
        if (s == 0 || !gStructureManager.isLiveReference(s, r->linkSerials[k])) continue;
        bool known = false;
        for (int32_t j = 0; j < g.count && !known; ++j) known = g.slots[j] == s;
        if (!known) g.slots[g.count++] = s;
    }
    return g;
}

int32_t sizeOf(const StructureRecord& r) {
    const StructureTypeDef* d = defOfRecord(r);
    // Held to 20, so a member's tiles fit its 400 scratch entries. Without a definition the size
    // is 0 and everyTile passes with nothing visited.
    return d != nullptr ? std::min<int32_t>(footprintOf(*d), FOOTPRINT_MAX_SIZE) : 0;
}

template <typename Visit>
bool everyTile(int32_t x, int32_t y, int32_t size, Visit visit) {
    // Row by row, with -1 for a tile off the diamond, so each visitor must deal with that value.
    // Stops at the first refusal.
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx)
            if (!visit(tileSlot(x + dx, y + dy))) return false;
    }
    return true;
}

// The grid words a move carries, copied before any old footprint is cleared
// so that an old and a new place may overlap.
struct MoveScratch {
    // Tile i of member j lies at j * 400 + i: tile 5 of member 2 is entry 805.
    std::array<uint32_t, (STRUCTURE_LINKS + 1) * TILES_PER_MEMBER> flags{};
    std::array<uint16_t, (STRUCTURE_LINKS + 1) * TILES_PER_MEMBER> heads{};
};
MoveScratch gMoveScratch;

}  // namespace

void MapGrid::buildMoveArea(int32_t player, int32_t structure) {
    // 1 bars a tile and 0 frees it. All starts barred, the player's floors are freed, and then the
    // player's interiors are barred again with their spots. That last pass must follow the whole
    // of the floor pass, or a later floor would free an occupied tile.
    std::memset(buildArea, 1, sizeof buildArea);
    auto fill = [&](int32_t x, int32_t y, int32_t size, uint8_t value) {
        everyTile(x, y, size, [&](int32_t t) {
            if (t >= 0) buildArea[t] = value;
            return true;
        });
    };
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        const StructureTypeDef* d = defOfRecord(r);
        if (isLiveState(r.state) && r.owner == player && d != nullptr && d->isFloor != 0)
            fill(r.tileX, r.tileY, footprintOf(*d), 0);
    }
    // The structure's own group is left out of the barring, so its new place may overlap its old
    // one.
    const Group own = groupOf(structure);
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        const StructureTypeDef* d = defOfRecord(r);
        if (!isLiveState(r.state) || r.owner != player || d == nullptr || d->isInterior == 0) continue;
        bool ours = s == structure;
        for (int32_t j = 0; j < own.count && !ours; ++j) ours = own.slots[j] == s;
        if (ours) continue;
        fill(r.tileX, r.tileY, footprintOf(*d), 1);
        forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) { fill(r.tileX + dx, r.tileY + dy, 1, 1); });
    }
}

// Reads the area buildMoveArea last filled, so that must have run for this structure. Members keep
// their distance: with the structure at (100, 100) and a member at (103, 98), a try at (110, 120)
// tests the member at (113, 118).
int32_t MapGrid::fitsMoveArea(int32_t structure, int32_t x, int32_t y) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr && isLiveState(r->state) ? defOfRecord(*r) : nullptr;
    if (d == nullptr) return 0;
    auto free = [&](int32_t t) { return t >= 0 && buildArea[t] == 0; };
    const Group g = groupOf(structure);
    for (int32_t j = 0; j < g.count; ++j) {
        const StructureRecord& m = *structureOf(g.slots[j]);
        if (!everyTile(x + m.tileX - r->tileX, y + m.tileY - r->tileY, sizeOf(m), free)) return 0;
    }
    // The spot walk cannot stop early, so the flag holds a refusal to the end. Only the asked
    // structure's spots are tested, not its members'.
    bool spotsFree = true;
    forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) { spotsFree = spotsFree && free(tileSlot(x + dx, y + dy)); });
    return spotsFree ? 1 : 0;
}

int32_t MapGrid::isFootprintClearOfUnits(int32_t structure) {
    const StructureRecord* r = structureOf(structure);
    if (r == nullptr || !isLiveState(r->state)) return 1;
    auto clearOfUnits = [&](int32_t t, bool main) {
        if (t < 0) return true;
        if (robotCellHead[t] != 0) return false;
        int32_t p = peepCellHead[t];
        for (int32_t n = 0; p != 0; ++n) {
            const PeepRecord* peep = gPeepManager.peepInSlot(p);
            // A peep the list names but the records do not know still stands there.
            if (peep == nullptr || n >= CELL_LIST_LIMIT) return false;
            // A keeper may stand on any member, a cleaner only on the structure asked for; other
            // kinds block the move.
            const bool allowed = peep->kind == PEEP_KIND_KEEPER || (main && peep->kind == PEEP_KIND_CLEANER);
            if (!allowed) return false;
            p = peep->nextInCell;
        }
        int32_t a = animObjectHead[t];
        // A list that breaks off or runs past the limit is not held against the tile here, unlike
        // the peep list above; only a part in use blocks.
        for (int32_t n = 0; a != 0 && n < CELL_LIST_LIMIT; ++n) {
            const AnimObject* part = gStructureManager.animObject(a);
            if (part == nullptr) break;
            if (part->hasAnyUser()) return false;
            a = part->nextInTile;
        }
        return true;
    };
    const Group g = groupOf(structure);
    for (int32_t j = 0; j < g.count; ++j) {
        const StructureRecord& m = *structureOf(g.slots[j]);
        const bool main = g.slots[j] == structure;
        if (!everyTile(m.tileX, m.tileY, sizeOf(m), [&](int32_t t) { return clearOfUnits(t, main); })) return 0;
    }
    return 1;
}

// Works in four passes over the group: test, copy, clear, lay. The tests all come before the first
// write, so a return of 0 leaves the grid as it was. Free floor and standing units are not looked
// at; fitsMoveArea and isFootprintClearOfUnits answer for those.
int32_t MapGrid::moveStructure(int32_t structure, int32_t x, int32_t y) {
    const StructureRecord* r = structureOf(structure);
    if (r == nullptr || !isLiveState(r->state)) return 0;
    const Group g = groupOf(structure);
    const int32_t shiftX = x - r->tileX;
    const int32_t shiftY = y - r->tileY;
    // Every new place, placement spots included, must lie on the map.
    auto onMap = [&](int32_t t) { return t >= 0 && (tileFlags[t] & TILE_OFF_MAP) == 0; };
    for (int32_t j = 0; j < g.count; ++j) {
        const StructureRecord& m = *structureOf(g.slots[j]);
        const StructureTypeDef* d = defOfRecord(m);
        if (d == nullptr || !everyTile(m.tileX + shiftX, m.tileY + shiftY, sizeOf(m), onMap)) return 0;
        bool spots = true;
        forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) {
            spots = spots && onMap(tileSlot(m.tileX + shiftX + dx, m.tileY + shiftY + dy));
        });
        if (!spots) return 0;
    }

    for (int32_t j = 0; j < g.count; ++j) {
        const StructureRecord& m = *structureOf(g.slots[j]);
        const int32_t size = sizeOf(m);
        for (int32_t i = 0; i < size * size; ++i) {
            const int32_t t = tileSlot(m.tileX + i % size, m.tileY + i / size);
            gMoveScratch.flags[j * TILES_PER_MEMBER + i] = t >= 0 ? tileFlags[t] : 0;
            gMoveScratch.heads[j * TILES_PER_MEMBER + i] = t >= 0 ? animObjectHead[t] : 0;
        }
    }
    // Every old place is cleared before a new one is laid, since one member's old tiles may be
    // another's new ones.
    for (int32_t j = 0; j < g.count; ++j) {
        const StructureRecord& m = *structureOf(g.slots[j]);
        const StructureTypeDef* d = defOfRecord(m);
        // The entrance goes with the structure too.
        clearStructureEntrance(g.slots[j], 0);
        clearStructureFootprint(m.tileX, m.tileY, sizeOf(m));
        updatePathCellsAroundSquare(m.tileX, m.tileY, sizeOf(m));
        forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) {
            const int32_t t = tileSlot(m.tileX + dx, m.tileY + dy);
            if (t >= 0) tileFlags[t] &= ~TILE_PART_SPOT;
        });
        gPathFinder.markRebuildArea(sizeOf(m) + 6, m.tileX, m.tileY);
    }
    for (int32_t j = 0; j < g.count; ++j) {
        const int32_t slot = g.slots[j];
        StructureRecord& m = *structureOf(slot);
        const StructureTypeDef* d = defOfRecord(m);
        const int32_t size = sizeOf(m);
        const int32_t nx = m.tileX + shiftX;
        const int32_t ny = m.tileY + shiftY;
        for (int32_t i = 0; i < size * size; ++i) {
            const int32_t t = tileSlot(nx + i % size, ny + i / size);
            // No check for -1: the first pass proved every new tile to lie on the map.
            tileFlags[t] = gMoveScratch.flags[j * TILES_PER_MEMBER + i];
            animObjectHead[t] = gMoveScratch.heads[j * TILES_PER_MEMBER + i];
            structureIndex[t] = static_cast<uint16_t>(slot);
            // Only a floor type enters the network index, which structureOnTile takes before the
            // plain one.
            if (d->isFloor != 0) networkStructureIndex[t] = static_cast<uint16_t>(slot);
            structureTypeByte[t] = static_cast<uint8_t>(m.type());
            rebuildMark[t] = 2;
        }
        // These slots follow squareEntry's order, not the row order used above, and stop at the
        // room the record has.
        for (int32_t i = 0; i < size * size && i < FOOTPRINT_SLOTS; ++i) {
            const SquareEntry& e = squareEntry(i, size);
            m.footprintSlots[i] = static_cast<uint32_t>(tileSlot(nx + e.dx, ny + e.dy));
        }
        for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) {
            AnimObject* part = gStructureManager.animObject(m.partIndex[k]);
            // A part whose serial differs is another object by now, so it must not be shifted.
            if (part == nullptr || part->serial != m.partSerial[k]) continue;
            const int32_t px = part->tileX + shiftX;
            const int32_t py = part->tileY + shiftY;
            // The map test above covered footprints and spots, not parts, so each is tested here;
            // one that would leave the diamond stays put.
            if (!isDiamondTile(px, py)) continue;
            part->tileX = static_cast<int16_t>(px);
            part->tileY = static_cast<int16_t>(py);
            part->pixelX = static_cast<int16_t>(px * 8);
            part->pixelY = static_cast<int16_t>(py * 8);
            part->cell = MapView::tileToSlot(px, py);
        }
        m.tileX = static_cast<int16_t>(nx);
        m.tileY = static_cast<int16_t>(ny);
        m.cell = MapView::tileToSlot(nx, ny);
        m.pixelX = static_cast<int16_t>(nx * 8);
        m.pixelY = static_cast<int16_t>(ny * 8);
        // Halves round down, so from tile 40 both size 4 and size 5 have their centre at 42.
        m.centreX = static_cast<uint16_t>(nx + size / 2);
        m.centreY = static_cast<uint16_t>(ny + size / 2);
        const int32_t centre = tileSlot(m.centreX, m.centreY);
        m.centreCell = static_cast<uint32_t>(centre >= 0 ? centre : m.cell);
        // The spots go with the structure: its parts and corridors join it
        // at the new place.
        forEachPlacementSpot(*d, [&](int32_t dx, int32_t dy) { tileFlags[tileSlot(nx + dx, ny + dy)] |= TILE_PART_SPOT; });
        markStructureEntrance(slot);
        updatePathCellsAroundSquare(nx, ny, size);
        gPathFinder.markRebuildArea(size + 6, nx, ny);
    }
    gPathFinder.zonesDirty = 1;
    return 1;
}

int32_t MapGrid::canMoveStructure(int32_t structure) {
    const StructureRecord* r = structureOf(structure);
    const StructureTypeDef* d = r != nullptr && isLiveState(r->state) ? defOfRecord(*r) : nullptr;
    if (d == nullptr || d->isInterior == 0) return 0;
    return isFootprintClearOfUnits(structure);
}

int32_t MapGrid::fitsAtTile(int32_t structure, int32_t x, int32_t y) {
    const StructureRecord* r = structureOf(structure);
    if (r == nullptr || !isLiveState(r->state)) return 0;
    // This refills the one shared area, so whatever area a lift left there is lost and must be
    // built again before it is tested.
    buildMoveArea(r->owner, structure);
    return fitsMoveArea(structure, x, y);
}

// Nothing leaves the grid yet: the lift only notes the player and prepares the area; moveStructure
// does the moving.
void MapGrid::liftStructureForMove(int32_t player, int32_t structure) {
    placementPlayer = player;
    buildMoveArea(player, structure);
}
