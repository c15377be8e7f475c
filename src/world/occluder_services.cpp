// The view's see-through marks for what stands in front of a peep: the
// blocks of blocking terrain and the tall structures between the peep and
// the front of the screen are drawn see-through this frame.
#include "peeps/peep_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/structure_grid_helpers.h"

using namespace structure_grid;

namespace {

constexpr int32_t NEAR_STEPS = 12;
constexpr int32_t FAR_STEPS = 14;
constexpr int32_t STEP_DEPTH = 16;
constexpr int32_t FAR_FIRST_DEPTH = 192;
// A structure this tall hides what stands behind it; further off only
// what rises this much above the step's depth does.
constexpr int32_t TALL_STRUCTURE = 170;
constexpr int32_t HEIGHT_ABOVE_DEPTH = 48;
constexpr uint32_t TILE2_ANY_SEE_THROUGH = TILE2_SEE_THROUGH | TILE2_SEE_THROUGH_NOW;

}  // namespace

void MapGrid::markOccludersOfTile(int32_t x, int32_t y, int32_t peep) {
    if (!isDiamondTile(x, y)) return;
    int32_t own = 0;
    if (peep != 0) {
        const PeepRecord* p = gPeepManager.peepInSlot(peep);
        if (p != nullptr && p->cell > 0 && p->cell < MAP_TILE_COUNT) own = structureIndex[p->cell];
    }
    // A tall structure on the tile hides the peep at this depth (0: any).
    auto testStructure = [&](int32_t t, int32_t depth) {
        if (t < 0 || structureIndex[t] == 0 || networkStructureIndex[t] != 0) return;
        if ((tileFlags2[t] & TILE2_ANY_SEE_THROUGH) != 0 || structureIndex[t] == own) return;
        const StructureRecord* r = structureOf(structureIndex[t]);
        const StructureTypeDef* d = defOfStructure(structureIndex[t]);
        if (r == nullptr || d == nullptr || d->computedHeight < TALL_STRUCTURE) return;
        if (depth != 0 && d->computedHeight - HEIGHT_ABOVE_DEPTH <= depth) return;
        const int32_t size = footprintOf(*d);
        for (int32_t dy = 0; dy < size; ++dy) {
            for (int32_t dx = 0; dx < size; ++dx) {
                const int32_t s = tileSlot(r->tileX + dx, r->tileY + dy);
                if (s >= 0) tileFlags2[s] |= TILE2_SEE_THROUGH_NOW;
                gMapView.lightOrMarksSet = 1;
            }
        }
    };
    auto testTile = [&](int32_t t) {
        if (t < 0) return;
        if ((tileFlags[t] & TILE_BLOCKING) != 0 && (tileFlags2[t] & TILE2_ANY_SEE_THROUGH) == 0) {
            markBlockAt(t, TILE2_SEE_THROUGH_NOW);
            gMapView.lightOrMarksSet = 1;
        }
        testStructure(t, 0);
    };
    int32_t cx = x;
    int32_t cy = y;
    for (int32_t step = 0; step < NEAR_STEPS + FAR_STEPS; ++step) {
        cx += TILE_DIRECTION_DX[DIRECTION_DOWN_RIGHT];
        cy += TILE_DIRECTION_DY[DIRECTION_DOWN_RIGHT];
        // Near the map's bottom rows the walk ends at the edge: beyond it no
        // tile, and no neighbour step, exists.
        const int32_t t = tileSlot(cx, cy);
        if (t < 0 || (tileFlags[t] & TILE_OFF_MAP) != 0) return;
        const int32_t left = tileSlot(cx + TILE_DIRECTION_DX[DIRECTION_LEFT], cy + TILE_DIRECTION_DY[DIRECTION_LEFT]);
        const int32_t right =
            tileSlot(cx + TILE_DIRECTION_DX[DIRECTION_RIGHT], cy + TILE_DIRECTION_DY[DIRECTION_RIGHT]);
        if (step < NEAR_STEPS) {
            testTile(t);
            testTile(left);
            testTile(right);
        } else {
            const int32_t depth = FAR_FIRST_DEPTH + (step - NEAR_STEPS) * STEP_DEPTH;
            testStructure(t, depth);
            testStructure(left, depth);
            testStructure(right, depth);
        }
    }
}
