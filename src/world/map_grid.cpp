#include "world/map_grid.h"

#include <cstring>
#include <memory>

#include "app/save_data_file.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

MapGrid gMapGrid;

bool isDiamondTile(int32_t x, int32_t y) {
    if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE) return false;
    // |2x - 499| + |2y - 499| <= 500, in integers.
    const int32_t dx = 2 * x - 499;
    const int32_t dy = 2 * y - 499;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= 500;
}

MapGrid::MapGrid() {
    buildNeighbourDeltas();
    buildAllSquareTables();
    // The arrays start zeroed; the light map starts unlit and every
    // player's fog unseen.
    std::memset(light, 255, sizeof light);
    std::memset(fog, FOG_UNSEEN, sizeof fog);
    // Both rebuild counts start at 1 and every tile is marked. The path
    // finder's pending rows are not touched here: another file's global may
    // not be constructed yet, and start-up requests a whole-map rebuild.
    std::memset(rebuildMark, 3, sizeof rebuildMark);
    phaseStamp = platform::nowMs();
    phaseCycleStamp = phaseStamp;
}

void MapGrid::buildNeighbourDeltas() {
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        int32_t* d = neighbourDelta[y];
        if (y <= 248) {
            const int32_t w = 2 * y + 2;
            rowWidth[y] = w;
            const int32_t steps[8] = {1 - w, 2 - w, 1, w + 2, w + 1, w, -1, -w};
            std::memcpy(d, steps, sizeof steps);
        } else if (y == 249) {
            rowWidth[y] = 500;
            const int32_t steps[8] = {-499, -498, 1, 501, 500, 499, -1, -500};
            std::memcpy(d, steps, sizeof steps);
        } else if (y == 250) {
            rowWidth[y] = 500;
            const int32_t steps[8] = {-500, -499, 1, 500, 499, 498, -1, -501};
            std::memcpy(d, steps, sizeof steps);
        } else {
            const int32_t w = 1000 - 2 * y;
            const int32_t p = w + 2;  // the row above
            rowWidth[y] = w;
            const int32_t steps[8] = {1 - p, 2 - p, 1, w, w - 1, w - 2, -1, -p};
            std::memcpy(d, steps, sizeof steps);
        }
    }
}

void MapGrid::markAllForRebuild() {
    std::memset(rebuildMark, 3, sizeof rebuildMark);
    gPathFinder.resetRebuildRows(1);
}

void MapGrid::markRowEnds() {
    for (int32_t y = 0; y < MAP_ROWS; ++y) {
        const int32_t first = MapView::firstSlotOfRow(y);
        const int32_t last = first + rowWidth[y] - 1;
        tileFlags[first] = TILE_EDGE_OUTER;
        tileFlags[last] = TILE_EDGE_OUTER;
        if (rowWidth[y] > 2) {
            tileFlags[first + 1] = TILE_EDGE_INNER;
            tileFlags[last - 1] = TILE_EDGE_INNER;
        }
    }
}

bool MapGrid::setPlayableSize(int32_t size) {
    if (!isPlayableSize(size)) return false;
    playableSize = size;
    const int32_t m = (MAP_SIZE - size) / 2;
    for (uint32_t& f : tileFlags) f &= ~TILE_OFF_MAP;
    markRowEnds();
    // The double boundary of the inset diamond, which stops the flood below.
    for (int32_t y = m; y <= MAP_ROWS - 1 - m; ++y) {
        const int32_t first = MapView::firstSlotOfRow(y) + m;
        const int32_t last = MapView::firstSlotOfRow(y) + rowWidth[y] - 1 - m;
        tileFlags[first] |= TILE_EDGE_OUTER;
        tileFlags[last] |= TILE_EDGE_OUTER;
        if (last - first + 1 > 2) {
            tileFlags[first + 1] |= TILE_EDGE_INNER;
            tileFlags[last - 1] |= TILE_EDGE_INNER;
        }
    }
    if (size != MAP_SIZE) gPathFinder.floodFlagFromTop();
    return true;
}

void MapGrid::fillPlayableSizeDefault() {
    if (playableSize == 0) playableSize = MAP_SIZE;
}

void MapGrid::stepPlayableSizeDown() {
    int32_t next = MAP_SIZE;
    for (int32_t s : PLAYABLE_SIZES) {
        if (s < playableSize) {
            next = s;
            break;
        }
    }
    playableSize = playableSize > 100 ? next : MAP_SIZE;
}

void MapGrid::setTileCursorMode(int32_t mode) {
    if (mode == tileCursorMode) return;
    tileCursorMode = mode;
    tileCursorModeCopy = mode;
}

void MapGrid::setTileSprites(int32_t slot, int32_t set0, int32_t frame0, int32_t set1, int32_t frame1) {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return;
    spriteLayers[0].set[slot] = static_cast<uint8_t>(set0);
    spriteLayers[0].frame[slot] = static_cast<uint16_t>(frame0);
    spriteLayers[1].set[slot] = static_cast<uint8_t>(set1);
    spriteLayers[1].frame[slot] = static_cast<uint16_t>(frame1);
}

int16_t MapGrid::getGroundFrame(int32_t slot) const {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return 0;
    return static_cast<int16_t>(spriteLayers[0].frame[slot]);
}

void MapGrid::hoverTileHook(int32_t) {}

void MapGrid::requestRebuild() {
    // Every tile is redrawn by the next passes (rotation, display change,
    // new map, the editor's passes); the structures' sight and the emitters
    // follow the map as it now is.
    restampPending = 1;
    terrainPending = 1;
    markAllForRebuild();
    gStructureManager.requestSightReapplyAll();
    collectEmitterTiles();
}

void MapGrid::reset() {
    // Rebuilt in place: the grid is too large for a temporary on the stack.
    // The raise count only goes up, or a stamp laid before the reset would
    // seem to hold on the fresh fog.
    const uint64_t raises = fogRaises;
    std::destroy_at(this);
    std::construct_at(this);
    fogRaises = raises + 1;
}
