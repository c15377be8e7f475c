// The square offset table and its shared iteration state, the spiral of
// steps around a tile, the n-th nearby tile and the neighbourhood cursor.
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

// Codes 0-7 step once in that direction, 20-27 twice, 40-47 three times;
// 15 stays. The first nine visits are the 3 x 3 square, the centre first.
const uint8_t SPIRAL_CODES[SPIRAL_STEPS] = {
    15, 0, 3, 5, 7,                              // the centre and the four edge neighbours
    0, 22, 24, 26,                               // the corners
    7, 21, 23, 25,                               // two steps out on the axes
    6, 7, 20, 1, 22, 3, 24, 5,                   // the knight's moves
    5, 47, 41, 43,                               // three steps out on the axes
    4, 5, 5, 26, 7, 7, 20, 1, 1, 22, 3, 3,       // the rest of distance three
};

namespace {

const SquareEntry NO_ENTRY{};

}  // namespace

void MapGrid::buildSquareOffsetTable(int32_t s) {
    if (s < 0 || s > SQUARE_MAX_SIZE) return;
    SquareEntry* entries = squareTable_[s];
    for (int32_t i = 0; i < SQUARE_ENTRIES; ++i) entries[i] = SquareEntry{};
    if (s < 2) return;
    // rank[c][r]: tiles by increasing c + r, then by increasing r.
    int32_t rank[SQUARE_MAX_SIZE][SQUARE_MAX_SIZE] = {};
    int32_t next = 0;
    for (int32_t k = 0; k <= 2 * s - 2; ++k) {
        for (int32_t r = (k - s + 1 > 0 ? k - s + 1 : 0); r <= (k < s - 1 ? k : s - 1); ++r) rank[k - r][r] = next++;
    }
    for (int32_t i = 0; i < s * s; ++i) {
        const int32_t c = i % s;
        const int32_t r = i / s;
        SquareEntry& e = entries[i];
        e.dx = c;
        e.dy = r;
        e.order[rotationColumn(MAP_ROTATION_0)] = rank[s - 1 - c][s - 1 - r];
        e.order[rotationColumn(MAP_ROTATION_2)] = rank[s - 1 - r][c];
        e.order[rotationColumn(MAP_ROTATION_4)] = rank[c][r];
        e.order[rotationColumn(MAP_ROTATION_6)] = rank[r][s - 1 - c];
    }
}

void MapGrid::buildAllSquareTables() {
    for (int32_t s = 0; s <= SQUARE_MAX_SIZE; ++s) buildSquareOffsetTable(s);
}

const SquareEntry& MapGrid::squareEntry(int32_t i, int32_t s) const {
    if (s < 0 || s > SQUARE_MAX_SIZE || i < 0 || i >= SQUARE_ENTRIES) return NO_ENTRY;
    return squareTable_[s][i];
}

void MapGrid::loadSquareEntry(int32_t i, int32_t s) {
    const SquareEntry& e = squareEntry(i, s);
    squareCount = s >= 0 && s <= SQUARE_MAX_SIZE ? s * s : 0;
    squareDx = e.dx;
    squareDy = e.dy;
    squareOrder = e.order[rotationColumn(rotation)];
}

void MapGrid::findSquareEntryByOrder(int32_t order, int32_t s, int32_t* dx, int32_t* dy) const {
    *dx = 0;
    *dy = 0;
    if (s < 0 || s > SQUARE_MAX_SIZE) return;
    for (int32_t i = 0; i < s * s; ++i) {
        const SquareEntry& e = squareTable_[s][i];
        if (e.order[rotationColumn(MAP_ROTATION_0)] == order) {
            *dx = e.dx;
            *dy = e.dy;
            return;
        }
    }
}

int32_t MapGrid::isSquareBorderEntry(int32_t i, int32_t s) {
    if (s < 3) return 1;
    if (i < s || i >= (s - 1) * s) return 1;
    const int32_t c = i % s;
    return c == 0 || c == s - 1 ? 1 : 0;
}

int32_t MapGrid::isSquareFarEdgeEntry(int32_t i, int32_t s) {
    if (s < 1) return 0;
    return i >= (s - 1) * s || i % s == s - 1 ? 1 : 0;
}

void MapGrid::stepToNthTile(int32_t mode, int32_t n, int32_t* slot, int32_t* row, int32_t startSlot,
                            int32_t startRow) {
    if (mode == 1) {
        if (startRow < 0 || startRow >= MAP_ROWS) {
            *slot = 0;
            *row = 0;
            return;
        }
        gPathFinder.findNthNearbyTile(n, MapView::xOfSlot(startSlot, startRow), startRow);
        *slot = gPathFinder.pickSlot;
        *row = gPathFinder.pickY;
        return;
    }
    if (n < 0 || n >= SPIRAL_STEPS) return;
    const int32_t code = SPIRAL_CODES[n];
    if (code == SPIRAL_NO_STEP) return;
    const int32_t d = code % 20;
    const int32_t steps = code / 20 + 1;
    for (int32_t k = 0; k < steps; ++k) {
        // The callers start well inside the map; a row off the table ends the
        // walk rather than reading past the step table.
        if (*row < 0 || *row >= MAP_ROWS) return;
        *slot += neighbourDelta[*row][d];
        *row += TILE_DIRECTION_DY[d];
    }
}

uint32_t MapGrid::gridValue(GridArray array, int32_t slot) const {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return 0;
    switch (array) {
        case GRID_TILE_FLAGS: return tileFlags[slot];
        case GRID_GROUND_DETAIL: return groundDetail[slot];
        case GRID_REBUILD_MARK: return rebuildMark[slot];
        case GRID_TILE_FLAGS2: return tileFlags2[slot];
        case GRID_TERRAIN_CODE: return terrainCode[slot];
    }
    return 0;
}

uint8_t MapGrid::neighbourMask(GridArray array, uint32_t test) {
    uint8_t mask = 0;
    if (cursorRow >= 0 && cursorRow < MAP_ROWS) {
        const int32_t x = MapView::xOfSlot(cursorSlot, cursorRow);
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            // A neighbour off the diamond has no slot and passes no test.
            if (!isDiamondTile(x + TILE_DIRECTION_DX[d], cursorRow + TILE_DIRECTION_DY[d])) continue;
            if ((gridValue(array, cursorSlot + neighbourDelta[cursorRow][d]) & test) != 0) mask |= neighbourBit(d);
        }
    }
    cursorMask = mask;
    return mask;
}
