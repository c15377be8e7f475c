// Damage shown on the walls of a building complex: as the complex loses hit
// points, the same share of its wall tiles (the surround tiles on the border
// of its structures' squares) gets the damaged wall sprite, the walls
// nearest the hit first. Marks are never taken away here.
#include <algorithm>

#include "search/flood_search.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"

namespace {

constexpr int32_t WALL_LEVEL = 2;
constexpr uint8_t DAMAGED_WALL_SET = 58;
constexpr uint8_t DAMAGED_GROUND_SET = 20;
constexpr uint16_t DAMAGED_GROUND_FRAME = 1;

// The damaged wall's frame for the tile's surround code.
uint16_t damagedWallFrame(uint32_t code, int32_t x, int32_t y) {
    const int32_t xm = x & 15;
    const int32_t ym = y & 15;
    switch (code) {
    case 1: return static_cast<uint16_t>(9 + xm);
    case 2: return static_cast<uint16_t>(40 - ym);
    case 3: return static_cast<uint16_t>(41 + xm);
    case 4: return static_cast<uint16_t>(72 - ym);
    case 5: return 5;
    case 6: return 6;
    case 7: return 3;
    case 8: return 4;
    case 9: return 1;
    case 10: return 2;
    case 11: return 7;
    case 12: return 8;
    case 13: return static_cast<uint16_t>(73 + xm);
    case 14: return static_cast<uint16_t>(104 - ym);
    default: return 105;
    }
}

// From the hit tile over the complex's tiles (stamped one generation back),
// marking the unmarked walls it meets until the quota is reached.
struct DamageSpread : FloodSearchBase {
    static constexpr bool FOUR_WAY = true;
    const int32_t& generation;
    int32_t marked;
    int32_t quota;
    DamageSpread(const int32_t& g, int32_t m, int32_t q) : generation(g), marked(m), quota(q) {}

    FloodVerdict take(const FloodTile&) const { return marked >= quota ? FloodVerdict::Found : FloodVerdict::Expand; }
    bool admit(const FloodTile& from, int32_t d, int32_t n) {
        MapGrid& g = gMapGrid;
        if (marked >= quota) return false;
        if (g.generationStamps[n] != static_cast<int16_t>(generation - 1)) return false;
        if (g.distanceField[n] == WALL_LEVEL && g.damageMark[n] == 0) {
            const int32_t x = from.column + TILE_DIRECTION_DX[d];
            const int32_t y = from.row + TILE_DIRECTION_DY[d];
            const uint32_t code = (g.tileFlags2[n] & TILE2_SURROUND) >> TILE2_SURROUND_SHIFT;
            g.damageMark[n] = 1;
            g.spriteLayers[0].set[n] = DAMAGED_WALL_SET;
            g.spriteLayers[0].frame[n] = damagedWallFrame(code, x, y);
            g.spriteLayers[1].set[n] = DAMAGED_GROUND_SET;
            g.spriteLayers[1].frame[n] = DAMAGED_GROUND_FRAME;
            ++marked;
        }
        return true;
    }
};

}  // namespace

void PathFinder::spreadDamageMarks(int32_t complex, int32_t hitSlot) {
    if (complex < 1 || complex >= STRUCTURE_SLOTS || hitSlot < 0 || hitSlot >= MAP_TILE_COUNT) return;
    const StructureManager& sm = gStructureManager;
    const StructureRecord& s = sm.records[complex];
    if (s.maxHitPoints == 0 || s.hitPoints == s.maxHitPoints) return;
    MapGrid& g = gMapGrid;

    // Phase 1: the squares one tile wider than each linked structure's
    // footprint; the surround tiles on their borders are the walls.
    beginGeneration();
    const auto stamp = static_cast<int16_t>(generation);
    int32_t minX = MAP_SIZE;
    int32_t minY = MAP_SIZE;
    int32_t maxX = -1;
    int32_t maxY = -1;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        const int32_t link = s.linkSlots[k];
        if (link < 1 || link >= STRUCTURE_SLOTS) continue;
        const StructureRecord& l = sm.records[link];
        if (l.serial != s.linkSerials[k]) continue;
        const StructureTypeDef* def = structureTypeDef(l.kind);
        if (def == nullptr) continue;
        const int32_t size = def->footprint + 2;
        if (size < 1 || size > SQUARE_MAX_SIZE) continue;
        const int32_t ox = l.tileX - 1;
        const int32_t oy = l.tileY - 1;
        for (int32_t i = 0; i < size * size; ++i) {
            const SquareEntry& e = g.squareEntry(i, size);
            const int32_t x = ox + e.dx;
            const int32_t y = oy + e.dy;
            // A structure at the map's edge has part of its square off it.
            if (!isDiamondTile(x, y)) continue;
            const int32_t t = MapView::tileToSlot(x, y);
            const bool wall = MapGrid::isSquareBorderEntry(i, size) != 0 && (g.tileFlags2[t] & TILE2_SURROUND) != 0;
            g.distanceField[t] = static_cast<int16_t>(wall ? WALL_LEVEL : 1);
            g.generationStamps[t] = stamp;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    int32_t total = 0;
    int32_t marked = 0;
    for (int32_t y = minY; y <= maxY; ++y) {
        for (int32_t x = minX; x <= maxX; ++x) {
            if (!isDiamondTile(x, y)) continue;
            const int32_t t = MapView::tileToSlot(x, y);
            if (g.generationStamps[t] != stamp || g.distanceField[t] != WALL_LEVEL) continue;
            ++total;
            if (g.damageMark[t] != 0) ++marked;
        }
    }
    const int64_t kept = int64_t{s.hitPoints} * total / s.maxHitPoints;
    const int32_t quota = std::max<int32_t>(1, static_cast<int32_t>(total - kept));
    if (marked >= quota) return;

    // Phase 2, one generation on without the wrap: the complex's tiles carry
    // the generation before. A stamp of 32,001 is harmless; the next search
    // wraps.
    ++generation;
    const int32_t row = MapView::rowOfSlot(hitSlot);
    currentLevel = 1;
    queueHead = 0;
    queueTail = 1;
    queueSlot[0] = static_cast<uint32_t>(hitSlot);
    queueRow[0] = static_cast<uint16_t>(row);
    queueColumn[0] = static_cast<uint16_t>(MapView::xOfSlot(hitSlot, row));
    g.distanceField[hitSlot] = 1;
    g.generationStamps[hitSlot] = static_cast<int16_t>(generation);
    DamageSpread search(generation, marked, quota);
    continueFlood(search);
}
