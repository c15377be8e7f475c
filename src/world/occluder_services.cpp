// The view's see-through marks for what stands in front of a peep.
#include "world/map_grid.h"

void MapGrid::markOccludersOfTile(int32_t, int32_t, int32_t) {
    // TODO: mark the tall structures and terrain hiding the tile as
    // see-through for this frame (world draw); nothing in the simulation
    // reads the marks.
}
