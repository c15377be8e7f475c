// What a fly's impact does to the map.
#include "world/map_grid.h"

int32_t MapGrid::damageStructureAtTile(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the structure of the tile takes the damage when it is hostile to
    // the attacker, with the structure records and the tile effects.
    return 0;
}

void MapGrid::damageStructures3x3(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the nine tiles' structures take the damage, with the tile effects.
}

int32_t MapGrid::getSurfaceHeight(int32_t) const {
    // TODO: the heights of the tile's small item and of its structure's
    // type, with the tile effects; until then every tile is bare ground.
    return 8;
}
