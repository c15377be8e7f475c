/*
 * Turns a tile's place in the world into how a sound there is heard. The offset from the view's
 * reference tile is first turned by the map rotation, then tested against the audible window and
 * made into pan and distance.
 */
#include "audio/positional_sound.h"

#include <algorithm>

#include "world/map_grid.h"
#include "world/map_view.h"

// Both results need the old values, hence the copies: under MAP_ROTATION_2 the offset (3, 1)
// becomes (1, -3).
void turnByViewRotation(MapRotation rotation, int32_t* dx, int32_t* dy) {
    int32_t x = *dx;
    int32_t y = *dy;
    switch (rotation) {
    case MAP_ROTATION_2: *dx = y; *dy = -x; break;
    case MAP_ROTATION_4: *dx = -x; *dy = -y; break;
    case MAP_ROTATION_6: *dx = -y; *dy = x; break;
    default: break;
    }
}

// Builds the root bit by bit, from the highest power of four not above the value: 10 takes 4, then
// 1, and gives 3.
int32_t integerSquareRoot(int64_t value) {
    if (value <= 0) return 0;
    auto v = static_cast<uint64_t>(value);
    uint64_t root = 0;
    uint64_t bit = uint64_t{1} << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= root + bit) {
            v -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int32_t>(root);
}

ViewPlacement placeOffset(int32_t dx, int32_t dy) {
    ViewPlacement placement;
    // Wide arithmetic: an offset from a damaged record must not overflow.
    int64_t across = static_cast<int64_t>(dx) - dy;
    // A sum of 73 gives 36, still inside the window, but -73 gives -37, outside it.
    int64_t depth = (static_cast<int64_t>(dx) + dy) >> 1;  // rounds down, as the shift always did
    placement.audible = across >= -AUDIBLE_HALF_WIDTH && across <= AUDIBLE_HALF_WIDTH &&
                        depth >= -AUDIBLE_HALF_DEPTH && depth <= AUDIBLE_HALF_DEPTH;
    // Pan reaches 0 at across -31 and 127 at 33, before the window's edge at 45.
    placement.pan = static_cast<int32_t>(std::clamp<int64_t>(2 * across + 62, 0, 127));
    placement.distance = integerSquareRoot(static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy);
    return placement;
}

ViewPlacement placeTileInView(int32_t tileX, int32_t tileY) {
    int32_t dx = tileX - gMapView.referenceX;
    int32_t dy = tileY - gMapView.referenceY;
    turnByViewRotation(gMapGrid.rotation, &dx, &dy);
    return placeOffset(dx, dy);
}
