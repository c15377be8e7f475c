#include "search/search_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

void checkLoadedPassability() {
    const int32_t changed = gPathFinder.repairLoadedPassability();
    if (changed != 0) std::fprintf(stderr, "nembrel: map search: %d passability bytes stepped off the map\n", changed);
}

void checkLoadedZones() {
    const int32_t changed = gPathFinder.repairLoadedZones();
    if (changed != 0) std::fprintf(stderr, "nembrel: map search: %d movement zones were out of range\n", changed);
}

}  // namespace

int32_t PathFinder::repairLoadedZones() {
    MapGrid& g = gMapGrid;
    int32_t changed = 0;
    std::memset(tilesPerZone, 0, sizeof tilesPerZone);
    for (uint16_t& zone : g.zoneMap) {
        if (zone >= ZONE_LIMIT) {
            zone = 0;
            ++changed;
        }
        ++tilesPerZone[zone];
    }
    // The tile counts are not saved: what a relabel would count for the
    // loaded zones. Nor is the dirty flag: a relabel of zones that were clean
    // gives the same zones, so the next served one may run either way.
    tilesPerZone[0] = 0;
    zonesDirty = 1;
    return changed;
}

int32_t PathFinder::repairLoadedPassability() {
    MapGrid& g = gMapGrid;
    int32_t changed = 0;
    for (int32_t row = 0; row < MAP_ROWS; ++row) {
        const int32_t first = MapView::firstXOfRow(row);
        const int32_t firstSlot = MapView::firstSlotOfRow(row);
        const int32_t width = g.rowWidth[row];
        for (int32_t i = 0; i < width; ++i) {
            // Tiles two or more in from the row's ends have every neighbour
            // on the diamond.
            if (i == 2 && width > 4) i = width - 2;
            uint8_t off = 0;
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
                const bool onDiamond = isDiamondTile(first + i + TILE_DIRECTION_DX[d], row + TILE_DIRECTION_DY[d]);
                if (!onDiamond) off |= passabilityBit(d);
            }
            uint8_t& bits = g.passability[firstSlot + i];
            if ((bits & off) != 0) {
                bits &= static_cast<uint8_t>(~off);
                ++changed;
            }
        }
    }
    return changed;
}

void addSearchSaveBlocks(SaveBlockList& list) {
    MapGrid& g = gMapGrid;
    PathFinder& p = gPathFinder;
    list.add(3024, g.passability, sizeof g.passability, true, checkLoadedPassability);
    list.add(3027, g.zoneMap, sizeof g.zoneMap, true, checkLoadedZones);
    // Base distances, trails and area marks are only compared, never used
    // as an index: any value is safe.
    list.add(3029, g.baseDistance, sizeof g.baseDistance, true);
    list.add(3030, g.trailMap, sizeof g.trailMap, true);
    list.add(3034, g.areaMark, sizeof g.areaMark, true);
    // Kept as loaded: nothing interprets them.
    list.add(3047, p.sharedRoutes, sizeof p.sharedRoutes, true);
    // Group numbers are only compared; the next relabel rebuilds them.
    list.add(3092, p.zoneLinkGroup, sizeof p.zoneLinkGroup, true);
}
