// The path finder's services that placing and removing structures call.
#include "app/call_trace.h"
#include "search/path_finder.h"

int32_t PathFinder::isEnemyStructureNear(int32_t player, int32_t x, int32_t y, int32_t steps) {
    // TODO: the breadth-first search for another team's structure; until
    // it exists no structure counts as near.
    app::traceCall("PathFinder::isEnemyStructureNear", player, x * 1000 + y, steps);
    return 0;
}

void PathFinder::updateBaseDistance(int32_t x, int32_t y, int32_t radius, int32_t player) {
    // TODO: the player's base-distance map around the tile.
    app::traceCall("PathFinder::updateBaseDistance", x * 1000 + y, radius, player);
}
