// The seeds' pick along the route to a target, asked by the plants.
#include "search/path_finder.h"

int32_t PathFinder::pickTileAlongRoute(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the route search towards the target and the random tries over
    // its tiles (the approach-tile and nearby-tile searches). Until then no
    // route is found, and the plants fall back to the cone towards the
    // target, as they do when the route gives nothing.
    return 0;
}
