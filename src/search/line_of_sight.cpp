// Straight lines over the map at tile resolution: the shooters' sight test
// and the indoor line that keeps a fight between colonists inside the base.
#include "search/path_finder.h"
#include "search/target_kind.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"

namespace {

constexpr uint32_t SURROUND_BITS = 0xF0000;

// The pixel line from (x0, y0) to (x1, y1), calling test(tileX, tileY) on
// the points whose counter is odd (the counter runs from the major-axis
// distance down to 0, so the end point is never tested). A test returns
// 1 clear at once, 0 blocked at once, or -1 to go on; a line that passes
// every point is clear.
template <class Test>
int32_t traceLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Test test) {
    const int32_t dx = x1 >= x0 ? x1 - x0 : x0 - x1;
    const int32_t dy = y1 >= y0 ? y1 - y0 : y0 - y1;
    const int32_t sx = x0 <= x1 ? 1 : -1;
    const int32_t sy = y0 <= y1 ? 1 : -1;
    int32_t x = x0;
    int32_t y = y0;
    if (dx >= dy) {
        int32_t e = 2 * dy - dx;
        for (int32_t c = dx; c >= 0; --c) {
            if ((c & 1) != 0) {
                const int32_t r = test(x / 8, y / 8);
                if (r >= 0) return r;
            }
            x += sx;
            if (e > 0) {
                y += sy;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
        }
    } else {
        int32_t e = 2 * dx - dy;
        for (int32_t c = dy; c >= 0; --c) {
            if ((c & 1) != 0) {
                const int32_t r = test(x / 8, y / 8);
                if (r >= 0) return r;
            }
            y += sy;
            if (e > 0) {
                x += sx;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
        }
    }
    return 1;
}

int32_t structureTypeAt(int32_t structure) {
    return gStructureManager.record(structure).kind;
}

}  // namespace

int32_t PathFinder::hasLineOfSight(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ownStructure,
                                   int32_t targetKind, int32_t targetSlot) {
    const int32_t target = targetKind == TARGET_STRUCTURE ? targetSlot : -1;
    const MapGrid& g = gMapGrid;
    return traceLine(x0, y0, x1, y1, [&](int32_t tx, int32_t ty) -> int32_t {
        // A line from over the map's border band can reach tiles off the
        // diamond, whose slots name other rows or lie outside the arrays.
        if (MapView::isOnMap(tx, ty) == 0) return 0;
        const int32_t slot = MapView::tileToSlot(tx, ty);
        if ((g.tileFlags[slot] & TILE_BLOCKING) != 0) return 0;
        const int32_t s = g.structureIndex[slot];
        if (s == 0 || s == ownStructure) return -1;
        if (s == target) return 1;
        const StructureTypeDef* def = structureTypeDef(structureTypeAt(s));
        if (def != nullptr && def->blocksSight != 0) return 0;
        return -1;
    });
}

int32_t PathFinder::hasIndoorLineOfSight(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const MapGrid& g = gMapGrid;
    return traceLine(x0, y0, x1, y1, [&](int32_t tx, int32_t ty) -> int32_t {
        if (MapView::isOnMap(tx, ty) == 0) return 0;
        const int32_t slot = MapView::tileToSlot(tx, ty);
        if (g.networkStructureIndex[slot] != 0) return -1;
        const int32_t s = g.structureIndex[slot];
        if (s != 0) {
            const int32_t type = structureTypeAt(s);
            return type == STRUCTURE_BRIDGE || type == STRUCTURE_CORRIDOR ? -1 : 0;
        }
        return (g.tileFlags2[slot] & SURROUND_BITS) != 0 ? -1 : 0;
    });
}
