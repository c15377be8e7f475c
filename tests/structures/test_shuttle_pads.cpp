// The shuttle pad complex: the pad's beacons, the landing pads' steps, the
// conveyor, the import bay's sign, the warehouse crates, the doors that
// follow the movement zones, and the craft queue of the cargo droids.
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "structure_test.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

class ShuttlePadTest : public StructureTest {};

TEST_F(ShuttlePadTest, Probe) {
    const int32_t pad = World::build(9, 1, 240, 240);
    ASSERT_NE(pad, 0);
    StructureRecord& r = World::structure(pad);
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t l = r.linkSlots[k];
        printf("link %d slot %d type %d\n", k, l, l ? World::structure(l).type() : -1);
    }
    for (int32_t k = 0; k < 6; ++k) printf("part %d idx %d valid %d\n", k, r.partIndex[k], m_.validPart(r, k) != nullptr);
    for (int t : {10, 11, 67, 68, 69, 70, 35, 108, 117, 72, 73, 115, 123, 124, 125, 97, 98, 114, 119, 143, 100, 109}) {
        const StructureTypeDef* d = structureTypeDef(t);
        printf("type %d footprint %d\n", t, d ? d->footprint : -1);
    }
}

}  // namespace
