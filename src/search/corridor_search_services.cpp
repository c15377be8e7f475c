// The structure-network search the corridors ask for their air source.
#include "search/path_finder.h"

void PathFinder::findRoomViaCorridors(int32_t) {
    // TODO: the flood from the structure over its owner's corridors to the
    // first room or bridge (the structure-network floods of the map search);
    // until then no corridor finds one.
    foundStructure = 0;
}
