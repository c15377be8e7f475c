#include "search/path_finder.h"

void PathFinder::spreadDamageMarks(int32_t, int32_t) {
    // TODO: spread the damage marks over the hit structure's complex in
    // proportion to the hit points it has lost, with the damaged wall
    // sprites; until then only the hit tile carries its mark.
}
