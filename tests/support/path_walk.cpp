/*
 * Asks the path finder for a route, then replays its direction codes from the start tile, testing
 * each step before taking it.
 */
#include "support/path_walk.h"

#include <cstring>

#include "search/path_codes.h"
#include "search/path_finder.h"
#include "world/map_view.h"
#include "world/tile_direction.h"

namespace support {

bool walksAlongPath(int32_t player, WalkTile from, WalkTile to, std::vector<WalkTile>* passed) {
    // Static, so the address given to the finder stays valid after the return; each call clears it
    // first.
    static uint8_t buffer[PATH_BUFFER_BYTES];
    std::memset(buffer, 0, sizeof buffer);
    gPathFinder.setPathBuffer(buffer);
    gPathFinder.startX = from.x;
    gPathFinder.startY = from.y;
    gPathFinder.goalX = to.x;
    gPathFinder.goalY = to.y;
    const int32_t n = gPathFinder.findPath(player);
    // Cleared before the early return, so no old tiles remain. After a refused step it holds the
    // tiles reached until then.
    if (passed != nullptr) passed->clear();
    if (n == 0) return false;
    WalkTile at = from;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = readPathCode(buffer, i);
        if (gPathFinder.canStepInDirection(MapView::tileToSlot(at.x, at.y), at.y, d) == 0) return false;
        at.x += TILE_DIRECTION_DX[d];
        at.y += TILE_DIRECTION_DY[d];
        if (passed != nullptr) passed->push_back(at);
    }
    return at == to;
}

}  // namespace support
