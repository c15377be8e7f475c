// How flies appear in the world view: the world draw registers them tile by
// tile and the draw list calls back to draw them.
#include "flies/fly_pool.h"

int32_t FlyRecord::queueDraw(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the fly's sprites in the draw list (kind 5); until flies are
    // drawn it only passes on to the next fly over the tile.
    return nextInCell;
}

void FlyRecord::draw() {
    // TODO: the fly's sprites, trail and shadow.
}
