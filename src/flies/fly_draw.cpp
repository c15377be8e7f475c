// How flies appear in the world view: the world draw registers them tile by
// tile and the draw list calls back to draw them.
#include "flies/fly_pool.h"
#include "gfx/draw_state.h"
#include "world/map_view.h"

int32_t FlyRecord::queueDraw(int32_t penX, int32_t penY, int32_t, int32_t, int32_t darkness) {
    // TODO: the fly's screen position, image, shadow and trail; until then
    // only its draw call goes into the list, in the current row.
    const int32_t slot = static_cast<int32_t>(this - gFlyPool.records);
    gMapView.queueSprite(gDrawState.drawRow, 1, DRAW_FLY, 0, 0, 0, static_cast<uint32_t>(slot), penX, penY, 0,
                         darkness, 0);
    return nextInTile;
}

void FlyRecord::draw() {
    // TODO: the fly's sprites, trail and shadow.
}
