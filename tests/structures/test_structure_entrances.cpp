// The entrance of a laid structure, by which peeps go in and come out.
#include "structure_test.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using StructureEntranceTest = StructureTest;

TEST_F(StructureEntranceTest, ALaidStructureIsEnteredAndLeftByItsMarkedTile) {
    // A structure of some size, so the entrance is one tile among several.
    int32_t type = 0;
    for (int32_t t = 1; t <= STRUCTURE_TYPE_LAST && type == 0; ++t) {
        const StructureTypeDef* d = structureTypeDef(t);
        if (d != nullptr && d->footprint >= 3 && d->groupCount <= 1 && d->isFloor == 0) type = t;
    }
    ASSERT_NE(type, 0);
    const int32_t s = World::build(type, 1, 240, 240);
    ASSERT_GT(s, 0);
    int32_t x = -1;
    int32_t y = -1;
    ASSERT_EQ(m_.findEntranceTile(s, &x, &y), 1);
    const int32_t slot = MapView::tileToSlot(x, y);
    EXPECT_EQ(gMapGrid.structureIndex[slot], s);
    EXPECT_NE(gMapGrid.tileFlags2[slot] & (TILE2_ENTRANCE | TILE2_ENTRANCE_ALT), 0u);
    int32_t ex = -1;
    int32_t ey = -1;
    ASSERT_EQ(m_.findExitTile(s, &ex, &ey), 1);
    EXPECT_EQ(ex, x);
    EXPECT_EQ(ey, y);

    // Without its mark, or once gone, the structure has no way in, and the
    // tile asked for is left as it was.
    gMapGrid.tileFlags2[slot] &= ~(TILE2_ENTRANCE | TILE2_ENTRANCE_ALT);
    x = y = -7;
    EXPECT_EQ(m_.findEntranceTile(s, &x, &y), 0);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(m_.findEntranceTile(0, &x, &y), 0);
    EXPECT_EQ(m_.findEntranceTile(STRUCTURE_SLOTS, &x, &y), 0);
}

}  // namespace
