#pragma once
// The world view's sprite sets of the kit (kit_view_sets.cpp).
#include <cstdint>

#include "support/sprite_set_writer.h"

namespace datakit {

// The set of a slot the world view draws by number; false for other slots.
bool writeViewSet(int32_t slot, support::Gm2Set* out);
// Set 21's off-map filler and area-mark tiles after its ground tiles.
void addOffMapAndAreaMarkTiles(support::Gm2Set& tileData);
// Set 304's hit-point images after its fog diamonds.
void addHitPointImages(support::Gm2Set& floats);

}  // namespace datakit
