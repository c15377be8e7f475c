// Passability bits: which of its eight steps a walker may take from each
// tile. Every path search, the zone labelling and the route traces read
// only these bits, so the rules here are the whole walking model.
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "search/search_records.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// A tile at least two in from both ends of its row has all eight neighbours
// on the diamond; only the others need the diamond test per neighbour.
bool nearRowEnd(int32_t x, int32_t row) {
    const int32_t first = MapView::firstXOfRow(row);
    return x < first + 2 || x > first + gMapGrid.rowWidth[row] - 3;
}

bool neighbourOnDiamond(int32_t x, int32_t row, int32_t d) {
    return isDiamondTile(x + TILE_DIRECTION_DX[d], row + TILE_DIRECTION_DY[d]);
}

// Whether the slot is one of the row's tiles; the public entries take no
// pair that would step from the wrong row.
bool slotInRow(int32_t row, int32_t slot) {
    if (row < 0 || row >= MAP_ROWS) return false;
    const int32_t first = MapView::firstSlotOfRow(row);
    return slot >= first && slot < first + gMapGrid.rowWidth[row];
}

// A 0x1000 tile blocks unless it holds nothing, a ground item, or a plant
// whose kind walkers may cross.
bool plantTileBlocks(int32_t slot) {
    const int32_t entry = gMapGrid.vegIndex[slot];
    return isPlantRecordEntry(entry) && !plantLetsWalkersThrough(entry);
}

// A 0x1000 tile only counts as crossable by a plant of a walk-through kind.
bool walkThroughPlantOn(int32_t slot) {
    const int32_t entry = gMapGrid.vegIndex[slot];
    return isPlantRecordEntry(entry) && plantLetsWalkersThrough(entry);
}

void computeByte(int32_t row, int32_t slot, int32_t x) {
    MapGrid& g = gMapGrid;
    g.passability[slot] = 0;
    const uint32_t own = g.tileFlags[slot];
    if ((own & TILE_PLANT) != 0) {
        if (plantTileBlocks(slot)) return;
    } else if ((own & TILE_BLOCKS_WALKING) != 0 || (g.tileFlags2[slot] & TILE2_SURROUND) != 0) {
        return;
    }
    if ((own & TILE_ITEM) != 0) return;

    const bool checkDiamond = nearRowEnd(x, row);
    const int32_t* const delta = g.neighbourDelta[row];
    uint32_t allowed = 0;
    uint32_t edges = 0;
    int32_t ownAirlock = -1;  // not asked yet
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const uint32_t bit = passabilityBit(d);
        // A neighbour off the diamond is taken as a row end: refused, and an
        // edge for the corner rule. Its slot is never formed.
        if (checkDiamond && !neighbourOnDiamond(x, row, d)) {
            edges |= bit;
            continue;
        }
        const int32_t n = slot + delta[d];
        const uint32_t flags = g.tileFlags[n];
        if ((flags & TILE_OFF_MAP) != 0) {
            edges |= bit;
            continue;
        }
        if ((flags & TILE_PLANT) != 0) {
            if (!plantTileBlocks(n)) allowed |= bit;
            continue;
        }
        if ((flags & (TILE_BLOCKS_WALKING | TILE_ITEM)) != 0 || (g.tileFlags2[n] & TILE2_SURROUND) != 0) continue;
        if ((flags & TILE_STRUCTURE_FLOOR) == (own & TILE_STRUCTURE_FLOOR)) {
            allowed |= bit;
            continue;
        }
        // Between a structure floor and the outside: only through an open airlock.
        if (ownAirlock < 0) ownAirlock = tileHoldsOpenAirlock(slot) ? 1 : 0;
        if (ownAirlock != 0 || tileHoldsOpenAirlock(n)) allowed |= bit;
    }

    // The map edge on two sides cuts the diagonal between them.
    constexpr uint32_t UP = passabilityBit(DIRECTION_UP);
    constexpr uint32_t RIGHT = passabilityBit(DIRECTION_RIGHT);
    constexpr uint32_t DOWN = passabilityBit(DIRECTION_DOWN);
    constexpr uint32_t LEFT = passabilityBit(DIRECTION_LEFT);
    if ((edges & UP) != 0) {
        if ((edges & RIGHT) != 0) allowed &= ~uint32_t{passabilityBit(DIRECTION_UP_RIGHT)};
        if ((edges & LEFT) != 0) allowed &= ~uint32_t{passabilityBit(DIRECTION_UP_LEFT)};
    }
    if ((edges & DOWN) != 0) {
        if ((edges & RIGHT) != 0) allowed &= ~uint32_t{passabilityBit(DIRECTION_DOWN_RIGHT)};
        if ((edges & LEFT) != 0) allowed &= ~uint32_t{passabilityBit(DIRECTION_DOWN_LEFT)};
    }
    g.passability[slot] = static_cast<uint8_t>(allowed);
}

int32_t xOfSlotInRow(int32_t row, int32_t slot) {
    return slot - MapView::firstSlotOfRow(row) + MapView::firstXOfRow(row);
}

}  // namespace

void PathFinder::computeTilePassability(int32_t row, int32_t slot) {
    if (!slotInRow(row, slot)) return;
    computeByte(row, slot, xOfSlotInRow(row, slot));
}

void PathFinder::rebuildAllPassability() {
    int32_t slot = 0;
    for (int32_t row = 0; row < MAP_ROWS; ++row) {
        const int32_t first = MapView::firstXOfRow(row);
        const int32_t end = first + gMapGrid.rowWidth[row];
        for (int32_t x = first; x < end; ++x, ++slot) computeByte(row, slot, x);
    }
}

void PathFinder::updatePassabilityAround(int32_t row, int32_t slot) {
    if (!slotInRow(row, slot)) return;
    const int32_t x = xOfSlotInRow(row, slot);
    computeByte(row, slot, x);
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        if (!neighbourOnDiamond(x, row, d)) continue;
        computeByte(row + TILE_DIRECTION_DY[d], slot + gMapGrid.neighbourDelta[row][d], x + TILE_DIRECTION_DX[d]);
    }
}

void PathFinder::repairPassabilityAround(int32_t slot, int32_t row) {
    if (!slotInRow(row, slot)) return;
    MapGrid& g = gMapGrid;
    const int32_t x = xOfSlotInRow(row, slot);
    const uint32_t own = g.passability[slot];
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        if (!neighbourOnDiamond(x, row, d)) continue;
        const int32_t n = slot + g.neighbourDelta[row][d];
        const uint32_t flags = g.tileFlags[n];
        if ((flags & TILE_OFF_MAP) != 0) continue;
        if ((flags & TILE_PLANT) != 0) {
            if (!walkThroughPlantOn(n)) continue;
        } else if ((flags & (TILE_BLOCKS_WALKING | TILE_ITEM)) != 0) {
            continue;
        }
        const uint8_t back = passabilityBit(reverseDirection(d));
        if ((own & passabilityBit(d)) != 0) {
            g.passability[n] |= back;
        } else {
            g.passability[n] &= static_cast<uint8_t>(~back);
        }
    }
}

int32_t PathFinder::canStepInDirection(int32_t slot, int32_t row, int32_t direction) const {
    if (direction < 0 || direction >= TILE_DIRECTION_COUNT || !slotInRow(row, slot)) return 0;
    const MapGrid& g = gMapGrid;
    if ((g.passability[slot] & passabilityBit(direction)) == 0) return 0;
    // A set bit never points off the diamond.
    const int32_t n = slot + g.neighbourDelta[row][direction];
    const uint32_t flags = g.tileFlags[n];
    if ((flags & TILE_PLANT) != 0 && walkThroughPlantOn(n)) return 1;
    if ((flags & TILE_BLOCKS_WALKING) != 0) return 0;
    return (g.tileFlags2[n] & TILE2_SURROUND) != 0 ? 0 : 1;
}
