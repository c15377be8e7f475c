// Structures on the map grid: footprints and their occupancy, entrances,
// surround and edge shapes, stamping frames, removal and the see-through
// marks in front of a structure.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/definitions.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/call_log.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"
#include "world/map_view.h"

namespace {

using support::SmallWorld;
using support::ScopedStructureTypes;
using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::testStructureType;

// Slots, not tile pairs, index the grid's arrays. The readers below turn (x, y) into a slot again
// on each call, so they see the grid as it stands after the latest placement, stamp or removal.
int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
uint32_t flagsAt(int32_t x, int32_t y) { return gMapGrid.tileFlags[slotOf(x, y)]; }
uint32_t flags2At(int32_t x, int32_t y) { return gMapGrid.tileFlags2[slotOf(x, y)]; }
// The surround shape sits in bits 16 to 19 of tileFlags2, so it ranges from 0 to 15: a word of
// 0x50000 reads as shape 5. Its other flags, such as the entrance and see-through bits, are masked
// away.
int32_t surroundAt(int32_t x, int32_t y) { return static_cast<int32_t>((flags2At(x, y) >> 16) & 0xF); }
// Hands out a reference to the manager's own record. Tests write sprites, facings and counters
// through it, and the next stamp or removal reads those values.
StructureRecord& recordOf(int32_t slot) { return *gStructureManager.structureAt(slot); }

// Checks one placement from the inside out: the nine tiles, the first ring with its surround
// shapes, the second ring with its edge shapes, and last the record. Slot 0 stands for no
// structure, which is why the slot is asserted before it indexes anything.
TEST(StructureFootprints, AThreeByThreeOfModeZeroTakesItsNineTilesAndShapesItsRing) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef walled = testStructureType(3);
    walled.hasSurround = 1;
    types.add(TEST_TYPE_A, walled);
    int32_t s = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 1, &s);
    ASSERT_NE(s, 0);
    for (int32_t dy = 0; dy < 3; ++dy) {
        for (int32_t dx = 0; dx < 3; ++dx) {
            EXPECT_EQ(flagsAt(200 + dx, 200 + dy) & TILE_ANY_STRUCTURE, TILE_STRUCTURE_SOLID);
            EXPECT_EQ(gMapGrid.structureIndex[slotOf(200 + dx, 200 + dy)], s);
            EXPECT_EQ(recordOf(s).footprintSlots[dy * 3 + dx], static_cast<uint32_t>(slotOf(200 + dx, 200 + dy)));
        }
    }
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(203, 200)], 0);
    // The ring's shapes from the masks of the structure's tiles about each
    // ring tile, going round from the top-left corner.
    const int32_t ring[16][3] = {
        {-1, -1, 5}, {0, -1, 3}, {1, -1, 3}, {2, -1, 3}, {3, -1, 6}, {3, 0, 2}, {3, 1, 2}, {3, 2, 2},
        {3, 3, 7},   {2, 3, 1},  {1, 3, 1},  {0, 3, 1},  {-1, 3, 8}, {-1, 2, 4}, {-1, 1, 4}, {-1, 0, 4},
    };
    // The mask has a bit for each of the eight neighbours, clockwise from 0x80 for the tile above,
    // so down-right is 0x10 and left is 0x02. The corner (199, 199) has the structure only
    // down-right: mask 16, shape 5. The tile (200, 199) has it below and down-right: 0x08 + 0x10 =
    // 24, shape 3.
    for (const auto& r : ring) {
        EXPECT_EQ(surroundAt(200 + r[0], 200 + r[1]), r[2]) << r[0] << "," << r[1];
        EXPECT_EQ(gMapGrid.surroundOwner[slotOf(200 + r[0], 200 + r[1])], 1);
    }
    // The second ring takes edge shapes from the surround tiles beside it.
    EXPECT_EQ(gMapGrid.edgeShape[slotOf(198, 198)], 5);  // only (199, 199) down-right of it
    // A tile with an edge shape is also expected to carry bit 0x2 of groundDetail, while its
    // surround bits stay 0: the two shapes are kept in separate places.
    EXPECT_NE(gMapGrid.groundDetail[slotOf(198, 198)] & 0x2, 0);
    EXPECT_EQ(surroundAt(198, 198), 0);
    // Link 0 is the structure itself; the build counter numbers it.
    EXPECT_EQ(recordOf(s).linkSlots[0], s);
    EXPECT_EQ(recordOf(s).linkSerials[0], recordOf(s).serial);
    EXPECT_EQ(recordOf(s).buildSequence, 1);
    EXPECT_EQ(gGameSession.players[1].buildCounter, 1);
    EXPECT_EQ(gMapGrid.lastStructureCreated, s);
}

// Without a surround the edge shapes move one ring inwards. They are worked out from the
// structure's own tiles, so (199, 199) gets mask 16 and edge shape 5, and (198, 198), which
// touches nothing, stays 0.
TEST(StructureFootprints, AStructureWithoutSurroundShapesOnlyTheEdgeRing) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(3));
    world.placeStructure(200, 200, TEST_TYPE_A, 1);
    EXPECT_EQ(surroundAt(199, 199), 0);
    EXPECT_EQ(gMapGrid.edgeShape[slotOf(199, 199)], 5);
    EXPECT_EQ(gMapGrid.edgeShape[slotOf(201, 199)], 2);  // mask 28: three tiles below it
    EXPECT_EQ(gMapGrid.edgeShape[slotOf(198, 198)], 0);
}

// The three footprints cover an odd size, whose centre serves every view, an even size, whose
// entrance moves with the rotation, and type 124, which uses a separate flag bit.
TEST(StructureFootprints, TheEntranceTurnsWithTheView) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(3)).add(TEST_TYPE_B, testStructureType(4));
    StructureTypeDef dome = testStructureType(2);
    types.add(124, dome);
    int32_t three = 0;
    int32_t four = 0;
    int32_t domeSlot = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 1, &three)
        .placeStructure(210, 210, TEST_TYPE_B, 1, &four)
        .placeStructure(220, 220, 124, 1, &domeSlot);
    // (rotation, tile of the 4 x 4's entrance relative to its corner, of the dome's)
    const int32_t cases[4][5] = {{0, 2, 2, 1, 1}, {2, 1, 2, 0, 1}, {4, 1, 1, 0, 0}, {6, 2, 1, 1, 0}};
    // The entrances are marked again in each rotation without being cleared in between. Checking
    // the whole 4 x 4 square therefore also proves that marking takes away the mark of the
    // rotation before.
    for (const auto& c : cases) {
        gMapGrid.rotation = static_cast<MapRotation>(c[0]);
        gMapGrid.markStructureEntrance(three);
        gMapGrid.markStructureEntrance(four);
        gMapGrid.markStructureEntrance(domeSlot);
        // One loop serves two sizes. The 16 steps walk the 4 x 4 square row by row, and the first
        // nine of them also walk the 3 x 3, where entry 4 is column 1, row 1.
        for (int32_t i = 0; i < 16; ++i) {
            const bool centre = i == 4;
            if (i < 9) {
                EXPECT_EQ((flags2At(200 + i % 3, 200 + i / 3) & TILE2_ENTRANCE) != 0, centre) << c[0];
            }
            const bool entrance = i % 4 == c[1] && i / 4 == c[2];
            EXPECT_EQ((flags2At(210 + i % 4, 210 + i / 4) & TILE2_ENTRANCE) != 0, entrance) << c[0] << " " << i;
        }
        // Domes keep their entrance in the other bit.
        EXPECT_NE(flags2At(220 + c[3], 220 + c[4]) & TILE2_ENTRANCE_ALT, 0) << c[0];
        EXPECT_EQ(flags2At(220 + c[3], 220 + c[4]) & TILE2_ENTRANCE, 0u);
    }
    // After the last rotation the mark is at (2, 1). The loop looks at the whole footprint, so a
    // mark left over from an earlier rotation would fail here too.
    gMapGrid.clearStructureEntrance(four, 0);
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(flags2At(210 + i % 4, 210 + i / 4) & TILE2_ENTRANCE, 0u);
}

// An entry is row * size + column. Size 5 in rotation 0 gives 18, which is column 3, row 3, one
// tile in from the corner; rotation 4 gives 6, column 1, row 1. The large sizes can't be computed
// that way: 18 in rotation 0 expects 306, not 16 * 18 + 16 = 304, and 18 and 20 in the turned
// views expect the values of size 14. Sizes outside the table, here 21 and -1, give 0.
TEST(StructureFootprints, EntranceTableEntriesBySize) {
    // size, rotation, entry
    const int32_t cases[][3] = {
        {0, 0, 0},    {1, 6, 0},   {2, 0, 3},   {2, 2, 2},   {2, 4, 0},   {2, 6, 1},   {3, 2, 4},
        {5, 0, 18},   {5, 2, 16},  {5, 4, 6},   {5, 6, 8},   {14, 0, 180}, {14, 2, 169}, {14, 4, 15},
        {14, 6, 26},  {15, 0, 208}, {16, 0, 238}, {17, 0, 270}, {18, 0, 306}, {19, 0, 340}, {20, 0, 376},
        {18, 2, 169}, {20, 4, 15}, {20, 6, 26},  {21, 0, 0},  {-1, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(entranceIndex(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// Some modes give one value to the whole square, others depend on where the entry lies. In mode 5
// the entries expected to have 0x100 beside 0x400 are 4, 36 and 40 of a 9 x 9 square: column 4 of
// row 0, column 0 of row 4, and the centre, so they lie on the middle column or row. A mode beyond
// the known ones, 9 here, gives no bits.
TEST(StructureFootprints, OccupancyModesAndTheSolidBitThatStays) {
    // mode, size, entry, bits
    const int32_t cases[][4] = {
        {0, 3, 4, 0x400},  {1, 3, 4, 0x8},    {2, 3, 0, 0x40},   {3, 4, 0, 0x400},  {3, 4, 1, 0x8},
        {3, 4, 7, 0x400},  {3, 4, 14, 0x8},   {4, 4, 2, 0x400},  {4, 4, 5, 0x8},    {4, 4, 13, 0x400},
        {5, 9, 0, 0x400},  {5, 9, 4, 0x500},  {5, 9, 36, 0x500}, {5, 9, 40, 0x500}, {5, 9, 80, 0x400},
        {6, 9, 3, 0x400},  {6, 9, 4, 0x500},  {6, 9, 13, 0x500}, {6, 9, 18, 0x400}, {6, 9, 44, 0x500},
        {6, 9, 67, 0x500}, {6, 9, 76, 0x500}, {6, 9, 77, 0x400}, {7, 8, 55, 0x400}, {7, 8, 56, 0x40},
        {8, 10, 44, 0x400}, {8, 10, 45, 0x40}, {8, 10, 54, 0x40}, {9, 3, 0, 0},
    };
    // The rows hold mode, size, entry, but the function takes mode, entry, size, hence c[2] before
    // c[1]. Swapped, many rows would still compile and ask about a different tile.
    for (const auto& c : cases) EXPECT_EQ(occupancyBits(c[0], c[2], c[1]), static_cast<uint32_t>(c[3])) << c[0] << " " << c[2];

    // Laid on tiles that already carry occupancy: 0x8 and 0x40 give way,
    // 0x400 stays, other bits are kept.
    SmallWorld world;
    ScopedStructureTypes types;
    // Mode 1 lays only the floor bit, so a solid bit found on (200, 200) afterwards can only be
    // the one flagged beforehand. The tile (200, 201) starts with no occupancy and shows the plain
    // result.
    types.add(TEST_TYPE_A, testStructureType(2, 1));
    world.flagSquare(200, 200, 1, TILE_STRUCTURE_SOLID | TILE_FIELD_A).flagSquare(201, 200, 1, TILE_STRUCTURE_OPEN);
    world.placeStructure(200, 200, TEST_TYPE_A, 1);
    EXPECT_EQ(flagsAt(200, 200), TILE_STRUCTURE_SOLID | TILE_STRUCTURE_FLOOR | TILE_FIELD_A);
    EXPECT_EQ(flagsAt(201, 200), TILE_STRUCTURE_FLOOR);
    EXPECT_EQ(flagsAt(200, 201), TILE_STRUCTURE_FLOOR);
}

// The table's mask groups, written out again: each mask of a group gives
// the shape of its row, the rest of the non-zero masks give 15.
std::map<int32_t, std::pair<int32_t, int32_t>> shapeGroups() {
    // The shapes are written as literals rather than read from the game's table, so a changed
    // table entry shows up as a failure. A mask belongs to one row; if it were listed twice, the
    // later row would win in the map below.
    const struct {
        std::initializer_list<int32_t> masks;
        int32_t surround;
        int32_t edge;
    } rows[] = {
        {{1}, 7, 7},
        {{2, 3, 5, 6, 7, 253}, 2, 3},
        {{4}, 6, 6},
        {{8, 12, 20, 24, 28, 247}, 3, 2},
        {{14, 15, 30, 31, 63, 159, 191}, 10, 12},
        {{16}, 5, 5},
        {{32, 48, 80, 96, 112, 223}, 4, 1},
        {{56, 60, 120, 124, 126, 252, 254}, 9, 11},
        {{64}, 8, 8},
        {{65, 127, 128, 129, 192, 193}, 1, 4},
        {{131, 135, 195, 199, 207, 231, 239}, 11, 9},
        {{224, 225, 240, 241, 243, 249, 251}, 12, 10},
    };
    // The pair holds the surround shape first and the edge shape second: mask 28 maps to {3, 2}.
    // Masks missing from the map are left to the callers, which expect 15 for them.
    std::map<int32_t, std::pair<int32_t, int32_t>> m;
    for (const auto& r : rows) {
        for (int32_t mask : r.masks) m[mask] = {r.surround, r.edge};
    }
    return m;
}

// 0xAA keeps the four direct neighbours and drops the corners. 0x22 means right and left but
// neither above nor below, and 0x88 means above and below alone, so the corners don't matter for
// shapes 14 and 13: 0x22 and 0x77 both give 14.
TEST(StructureFootprints, SurroundShapesOfEveryMask) {
    const auto groups = shapeGroups();
    for (int32_t m = 0; m < 256; ++m) {
        int32_t expected = 15;
        if (m == 0)
            expected = 0;
        else if ((m & 0xAA) == 0x22)
            expected = 14;
        else if ((m & 0xAA) == 0x88)
            expected = 13;
        else if (groups.count(m) != 0)
            expected = groups.at(m).first;
        EXPECT_EQ(surroundShapeOfMask(m), expected) << m;
    }
}

// The seven values tested are the combinations that hold a pair of opposite neighbours, and they
// must be tested before the groups. Mask 253 is in a group with edge shape 3, but 253 & 0xAA is
// 0xA8, so its edge shape is 15. The surround table has no such rule for it and gives 2.
TEST(StructureFootprints, EdgeShapesOfEveryMask) {
    const auto groups = shapeGroups();
    for (int32_t m = 0; m < 256; ++m) {
        const int32_t edges = m & 0xAA;
        int32_t expected = 15;
        if (m == 0)
            expected = 0;
        else if (edges == 0x22 || edges == 0x2A || edges == 0x88 || edges == 0x8A || edges == 0xA2 || edges == 0xA8 ||
                 edges == 0xAA)
            expected = 15;
        else if (groups.count(m) != 0)
            expected = groups.at(m).second;
        EXPECT_EQ(edgeShapeOfMask(m), expected) << m;
    }
}

// For the facings below 8 tried here, the group is the facing less the rotation, wrapped to 0 to
// 7: facing 1 in rotation 2 gives 7. Facing 8 keeps group 8 whatever the view, and facing 15 adds
// no group. A group is nine frames long, one for each tile of the footprint.
TEST(StructureFootprints, FrameOffsetsFollowTheFacingAndTheView) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(3));
    int32_t s = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 1, &s);
    StructureRecord& r = recordOf(s);
    // The images and sets differ so that the layers can be told apart. Layer 2 shows the image
    // alone, layer 0 the image plus the variant offset, and layer 1 the second sprite, which takes
    // no variant.
    r.sprite.image = 500;
    r.sprite.spriteSet = 7;
    r.sprite2.image = 40;
    r.sprite2.spriteSet = 9;
    r.variantOffset = 3;
    // facing, rotation, facing group (-1: the order alone)
    const int32_t cases[][3] = {{3, 2, 1}, {1, 2, 7}, {0, 0, 0}, {5, 6, 7}, {15, 4, -1}, {8, 2, 8}};
    for (const auto& c : cases) {
        r.sprite.facing = static_cast<int16_t>(c[0]);
        gMapGrid.rotation = static_cast<MapRotation>(c[1]);
        gMapGrid.stampStructure(s);
        for (int32_t i = 0; i < 9; ++i) {
            // The rotations are 0, 2, 4 and 6 and the order array has four entries, hence the
            // halving. With facing 1 in rotation 2, tile 0 has order 3, so k is 9 * 7 + 3 = 66:
            // frame 566 in layer 2, 569 in layer 0 and 106 in layer 1.
            const int32_t o = gMapGrid.squareEntry(i, 3).order[c[1] / 2];
            const int32_t k = c[2] < 0 ? o : 9 * c[2] + o;
            const int32_t t = slotOf(200 + i % 3, 200 + i / 3);
            EXPECT_EQ(gMapGrid.spriteLayers[2].frame[t], 500 + k) << c[0] << " " << c[1] << " " << i;
            EXPECT_EQ(gMapGrid.spriteLayers[0].frame[t], 503 + k);
            EXPECT_EQ(gMapGrid.spriteLayers[1].frame[t], 40 + k);
            EXPECT_EQ(gMapGrid.spriteLayers[0].set[t], 7);
            EXPECT_EQ(gMapGrid.spriteLayers[1].set[t], 9);
            EXPECT_EQ(gMapGrid.spriteLayers[2].set[t], 7);
        }
    }
}

// Both structures have the same footprint, image and facing, so the type alone causes the
// difference in what is stamped. The first covers its 400 tiles with one 10 x 10 picture repeated;
// type 104 draws a 5 x 5 corner.
TEST(StructureFootprints, SizeTwentyStampsItsQuartersAndTheChickenFarmerItsYard) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(20)).add(104, testStructureType(20));
    int32_t big = 0;
    int32_t farm = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 1, &big).placeStructure(240, 240, 104, 1, &farm);
    for (int32_t s : {big, farm}) {
        recordOf(s).sprite.image = 1000;
        recordOf(s).sprite.facing = 2;
        gMapGrid.stampStructure(s);
    }
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t dx = i % 10;
        const int32_t dy = i / 10;
        // The facing group still steps by the full footprint of 20 x 20 = 400 frames although a
        // quarter shows only 100. Facing 2 in rotation 0 thus starts at 1000 + 800 = 1800, and the
        // four quarters use the same frames.
        const int32_t k = 400 * 2 + gMapGrid.squareEntry(i, 10).order[0];
        for (int32_t q = 0; q < 4; ++q) {
            const int32_t t = slotOf(200 + dx + 10 * (q % 2), 200 + dy + 10 * (q / 2));
            EXPECT_EQ(gMapGrid.spriteLayers[2].frame[t], 1000 + k) << i << " " << q;
        }
    }
    for (int32_t dy = 0; dy < 20; ++dy) {
        for (int32_t dx = 0; dx < 20; ++dx) {
            const int32_t t = slotOf(240 + dx, 240 + dy);
            // The facing of 2 is ignored for this type: the corner's frames start at 1000, not at
            // 1800. Outside the 5 x 5 corner the layer is expected to stay at 0, so the stamp must
            // leave those tiles alone.
            const int32_t expected = dx < 5 && dy < 5 ? 1000 + gMapGrid.squareEntry(dy * 5 + dx, 5).order[0] : 0;
            EXPECT_EQ(gMapGrid.spriteLayers[2].frame[t], expected) << dx << "," << dy;
        }
    }
}

TEST(StructureFootprints, TheLandingStyleAndTheCorridorsTileVariant) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef landing = testStructureType(1);
    landing.alarmAction = 1;
    types.add(TEST_TYPE_A, landing).add(93, testStructureType(1));
    int32_t shown = 0;
    int32_t corridor = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 2, &shown).placeStructure(210, 210, 93, 2, &corridor);
    recordOf(shown).sprite.image = 10;
    recordOf(shown).sprite.facing = 15;
    recordOf(shown).progressValue = 27;
    gMapGrid.stampStructure(shown);
    EXPECT_EQ(gMapGrid.spriteLayers[0].frame[slotOf(200, 200)], 10);  // no landing style yet
    gGameSession.players[2].landingWord = 1;
    // The first stamp left frame 10 here. It is wiped so that a skipped stamp shows as 0 and can't
    // be mistaken for the old picture.
    gMapGrid.spriteLayers[0].frame[slotOf(200, 200)] = 0;
    gMapGrid.stampStructure(shown);
    // A landing-style structure that is no network type is not stamped.
    EXPECT_EQ(gMapGrid.spriteLayers[0].frame[slotOf(200, 200)], 0);

    gMapGrid.tileVariant[slotOf(210, 210)] = 0x00F4;  // low byte -12 as signed: >> 2 gives -3, & 7 gives 5
    recordOf(corridor).sprite.image = 20;
    recordOf(corridor).sprite.facing = 15;
    gMapGrid.stampStructure(corridor);
    // The tile variant is added to layer 0 only: 20 + 5 = 25, while layer 2 keeps the plain image
    // 20. A one-tile footprint has order 0 and facing 15 adds no group, so nothing else enters the
    // sum.
    EXPECT_EQ(gMapGrid.spriteLayers[0].frame[slotOf(210, 210)], 25);
    EXPECT_EQ(gMapGrid.spriteLayers[2].frame[slotOf(210, 210)], 20);
}

// A floor (network type) with a piece that stands on it: the floor's own
// look gives way to the piece, and its placement spots show joints.
struct FloorFixture {
    SmallWorld world;
    ScopedStructureTypes types;
    int32_t floor = 0;
    int32_t piece = 0;
    // The floor covers (200, 200) to (203, 203) and goes down first, so the tile (201, 201) passes
    // from the floor to the piece. The approach tile {3, 3} is an offset from the corner and makes
    // (203, 203) the floor's spot, away from the piece.
    FloorFixture() {
        StructureTypeDef floorDef = testStructureType(4, 1);
        floorDef.isFloor = 1;
        floorDef.approachTiles[0] = {3, 3};
        StructureTypeDef pieceDef = testStructureType(1);
        pieceDef.isInterior = 1;
        types.add(TEST_TYPE_A, floorDef).add(TEST_TYPE_B, pieceDef);
        world.placeStructure(200, 200, TEST_TYPE_A, 1, &floor).placeStructure(201, 201, TEST_TYPE_B, 1, &piece);
    }
};

// The shared tile keeps two indexes: structureIndex names the piece on top and
// networkStructureIndex the floor below. While they share it, isFootprintSingle answers 0 for both
// structures.
TEST(StructureFootprints, AFloorLeavesItsPiecesTilesAndJoinsAtItsSpots) {
    FloorFixture f;
    ASSERT_NE(f.piece, 0);
    const int32_t under = slotOf(201, 201);
    EXPECT_EQ(gMapGrid.structureIndex[under], f.piece);
    EXPECT_EQ(gMapGrid.networkStructureIndex[under], f.floor);
    EXPECT_EQ(gMapGrid.isFootprintSingle(f.piece), 0);
    EXPECT_EQ(gMapGrid.isFootprintSingle(f.floor), 0);
    EXPECT_EQ(recordOf(f.floor).restampRequest, 2);  // the piece asks its floor to stamp again
    recordOf(f.floor).sprite.image = 50;
    recordOf(f.floor).sprite.facing = 15;
    // The spot's look comes from the tile's variant: with 5 here, layer 0 is expected to show
    // frame 6 of the joint set instead of the floor's own image.
    gMapGrid.tileVariant[slotOf(203, 203)] = 5;
    // A frame the stamp would not produce. If it is still there afterwards, the stamp passed over
    // the piece's tile.
    gMapGrid.spriteLayers[0].frame[under] = 7777;
    gMapGrid.stampStructure(f.floor);
    EXPECT_EQ(gMapGrid.spriteLayers[0].frame[under], 7777);
    EXPECT_EQ(gMapGrid.spriteLayers[0].frame[slotOf(203, 203)], 6);
    EXPECT_EQ(gMapGrid.spriteLayers[0].set[slotOf(203, 203)], PREVIEW_JOINT_SET);
    EXPECT_EQ(gMapGrid.spriteLayers[1].set[slotOf(203, 203)], 1);
    EXPECT_EQ(gMapGrid.spriteLayers[0].set[slotOf(200, 200)], 0);
    EXPECT_EQ(gMapGrid.spriteLayers[2].frame[slotOf(200, 200)], 50 + gMapGrid.squareEntry(0, 4).order[0]);
}

// Taking the structures away in this order tests two cases: a tile that falls back to the floor
// below it, then tiles with nothing left underneath.
TEST(StructureFootprints, RemovingAPieceHandsItsTileBackToTheFloor) {
    FloorFixture f;
    // The fixture's placement left a request of 2. It is cleared so that the 1 expected below must
    // come from the removal.
    recordOf(f.floor).restampRequest = 0;
    gStructureManager.removeStructure(f.piece);
    const int32_t under = slotOf(201, 201);
    EXPECT_EQ(gMapGrid.structureIndex[under], f.floor);
    EXPECT_EQ(gMapGrid.networkStructureIndex[under], f.floor);
    EXPECT_NE(gMapGrid.tileFlags[under] & TILE_STRUCTURE_FLOOR, 0u);
    EXPECT_EQ(recordOf(f.floor).restampRequest, 1);
    EXPECT_EQ(gMapGrid.isFootprintSingle(f.floor), 1);
    EXPECT_EQ(gStructureManager.records[f.piece].state, STRUCTURE_FREE);

    gStructureManager.removeStructure(f.floor);
    // With the piece gone the floor owns its 16 tiles again, so (201, 201) has to be emptied like
    // the rest. The mask 0x54C takes in the occupancy bits 0x400, 0x100, 0x40 and 0x8, and 0x4
    // with them.
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t t = slotOf(200 + i % 4, 200 + i / 4);
        EXPECT_EQ(gMapGrid.structureIndex[t], 0);
        EXPECT_EQ(gMapGrid.networkStructureIndex[t], 0);
        EXPECT_EQ(gMapGrid.tileFlags[t] & 0x54C, 0u);
        EXPECT_EQ(gMapGrid.rebuildMark[t], 2);
    }
}

TEST(StructureFootprints, RemovalClearsTheRingAndAsksForTheRebuilds) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef walled = testStructureType(3);
    walled.hasSurround = 1;
    walled.airNetwork = 1;
    walled.approachTiles[0] = {4, 1};
    types.add(TEST_TYPE_A, walled);
    int32_t s = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 3, &s);
    EXPECT_NE(flagsAt(204, 201) & TILE_PART_SPOT, 0u);
    EXPECT_EQ(gStructureManager.powerDirty[3], 1u);
    // The placement set this flag already. Without the reset, the same check after the removal
    // would pass even if the removal did nothing to it.
    gStructureManager.powerDirty[3] = 0;
    // The owner's base distance around it, as a placement leaves it.
    gMapGrid.baseDistance[3][slotOf(200, 200)] = 1;
    // This tile is ten columns from the corner and outside the footprint. It shows that the
    // removal clears the distance in an area around the structure, not just on the tiles it stood
    // on.
    gMapGrid.baseDistance[3][slotOf(210, 200)] = 9;
    support::CallLog log;
    gStructureManager.removeStructure(s);
    EXPECT_EQ(flagsAt(204, 201) & TILE_PART_SPOT, 0u);
    EXPECT_EQ(surroundAt(199, 199), 0);
    EXPECT_EQ(surroundAt(201, 203), 0);
    // The removal leaves requests here rather than results: flags for the owner's power and
    // networks, a countdown for the surround, and marks for the fields, zones and see-through
    // rescan. A caller that needs the rebuilt state has to let those passes run first.
    EXPECT_EQ(gStructureManager.powerDirty[3], 1u);
    EXPECT_EQ(gStructureManager.networkDirty[3], 1u);
    EXPECT_EQ(gStructureManager.surroundCountdown, 2);
    EXPECT_EQ(gStructureManager.fieldsDirty, 1u);
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
    EXPECT_EQ(gMapGrid.rescanRequest, 1);
    // No other structure of the owner is near: its base distance is gone.
    EXPECT_EQ(gMapGrid.baseDistance[3][slotOf(200, 200)], 0);
    EXPECT_EQ(gMapGrid.baseDistance[3][slotOf(210, 200)], 0);
    // Removing keeps the fog: only the structures near ask for their sight.
    EXPECT_TRUE(log.startingWith("refogFootprintArea").empty());
}

TEST(StructureFootprints, RemovalByTypeRubbleLightsFieldsAndGolf) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(5, testStructureType(2)).add(97, testStructureType(1)).add(81, testStructureType(1));
    types.add(73, testStructureType(1)).add(93, testStructureType(1));
    int32_t plant = 0;
    int32_t light = 0;
    int32_t field = 0;
    int32_t tee = 0;
    int32_t corridor = 0;
    world.placeStructure(200, 200, 5, 1, &plant)
        .placeStructure(220, 220, 97, 1, &light)
        .placeStructure(240, 240, 81, 1, &field)
        .placeStructure(260, 260, 73, 1, &tee)
        .placeStructure(280, 280, 93, 1, &corridor);
    recordOf(plant).progressValue = 13;
    gMapGrid.forceField[slotOf(255, 255)] = 3;
    gMapGrid.forceField[slotOf(256, 256)] = 4;
    support::CallLog log;
    gMapGrid.unstampStructure(plant, 1);
    // The rubble plant leaves rubble at its centre, its look by the progress.
    const int32_t centre = slotOf(201, 201);
    // vegIndex is shared: values from GROUND_ITEM_INDEX_BASE upwards mean ground items, and the
    // item's number is what remains after taking the base away. The assertion comes first because
    // a smaller value would give a negative index into groundItems.
    ASSERT_GE(gMapGrid.vegIndex[centre], GROUND_ITEM_INDEX_BASE);
    const int32_t item = gMapGrid.vegIndex[centre] - GROUND_ITEM_INDEX_BASE;
    int32_t ix = 0;
    int32_t iy = 0;
    EXPECT_EQ(gVegetationManager.groundItemKindAt(item, &ix, &iy), GROUND_ITEM_RUBBLE);
    EXPECT_EQ(ix, 201);
    EXPECT_EQ(iy, 201);
    EXPECT_EQ(gVegetationManager.groundItems[item].parameter, 5);
    // The light's 66 x 66 square from (187, 187) goes back under the
    // owner's fog, and only the owner's.
    gMapGrid.fillFog(0);
    gMapGrid.unstampStructure(light, 0);
    const uint8_t* fog = gMapGrid.fogOf(1);
    EXPECT_EQ(fog[slotOf(187, 187)], 255);
    EXPECT_EQ(fog[slotOf(252, 252)], 255);
    EXPECT_EQ(fog[slotOf(220, 220)], 255);
    EXPECT_EQ(fog[slotOf(186, 187)], 0);
    EXPECT_EQ(fog[slotOf(187, 186)], 0);
    EXPECT_EQ(fog[slotOf(253, 252)], 0);
    EXPECT_EQ(fog[slotOf(252, 253)], 0);
    EXPECT_EQ(gMapGrid.fogOf(2)[slotOf(220, 220)], 0);
    // The square is centred on the structure and reaches 15 tiles each way, from 225 to 255. That
    // puts (255, 255) on its last tile and (256, 256) just past it.
    gMapGrid.unstampStructure(field, 1);
    EXPECT_EQ(gMapGrid.forceField[slotOf(255, 255)], 0);
    EXPECT_EQ(gMapGrid.forceField[slotOf(256, 256)], 4);  // outside the 31 x 31 square
    // The tee's golf area goes with it.
    gPathFinder.setGolfFlagNear(260, 260, 1);
    // Counts the golf tiles in the 21 x 21 square around the tee. The count must be above 0 before
    // the tee is unstamped, or the 0 afterwards would prove nothing.
    const auto golfTiles = [] {
        int32_t n = 0;
        for (int32_t y = 250; y <= 270; ++y)
            for (int32_t x = 250; x <= 270; ++x) n += (gMapGrid.tileFlags[slotOf(x, y)] & TILE_GOLF) != 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(golfTiles(), 0);
    gMapGrid.unstampStructure(tee, 1);
    EXPECT_EQ(golfTiles(), 0);
    EXPECT_EQ(gStructureManager.golfPassFlag, 1u);
    gMapGrid.unstampStructure(corridor, 1);
    EXPECT_EQ(gStructureManager.corridorRefreshCountdown, 3);
}

TEST(StructureFootprints, TheChickenFarmersChickensGoWithIt) {
    // The static makes the definitions be built once per process, on the first pass through this
    // test; the comma expression only supplies a value for the variable to hold.
    static const bool built = (buildDefinitions(), true);
    (void)built;
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(104, testStructureType(20, 8));
    int32_t farm = 0;
    world.placeStructure(200, 200, 104, 1, &farm);
    // Three peeps share the tile (210, 212), so the removal must go through those standing there
    // and pick by kind: the two of kind 48 go, the one of kind 1 stays. The footprint ends at 219,
    // which leaves (230, 230) outside. The peeps are marked for deletion, so their records can
    // still be read below.
    const int32_t chicken = SmallWorld::placePeep(48, 210, 212, 0);
    const int32_t another = SmallWorld::placePeep(48, 210, 212, 0);
    const int32_t colonist = SmallWorld::placePeep(1, 210, 212, 1);
    const int32_t outside = SmallWorld::placePeep(48, 230, 230, 0);
    ASSERT_NE(chicken, 0);
    ASSERT_NE(colonist, 0);
    gMapGrid.unstampStructure(farm, 1);
    EXPECT_EQ(gPeepManager.peeps[chicken].state, PEEP_TO_DELETE);
    EXPECT_EQ(gPeepManager.peeps[another].state, PEEP_TO_DELETE);
    EXPECT_NE(gPeepManager.peeps[colonist].state, PEEP_TO_DELETE);
    EXPECT_NE(gPeepManager.peeps[outside].state, PEEP_TO_DELETE);
}

TEST(StructureFootprints, RemovalAtTheMapsTopTouchesOnlyTilesOnTheMap) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(3)).add(97, testStructureType(2));
    int32_t top = 0;
    int32_t light = 0;
    // Row 3 runs x 246-253; the grown square and the light's fog square
    // reach rows far above row 0.
    world.placeStructure(248, 3, TEST_TYPE_A, 1, &top).placeStructure(249, 8, 97, 1, &light);
    ASSERT_NE(top, 0);
    ASSERT_NE(light, 0);
    gStructureManager.removeStructure(top);
    gMapGrid.unstampStructure(light, 0);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 240; x < 260; ++x) {
            // Near the top the rows are short, and much of this 20 x 12 box lies off the map. Such
            // tiles are skipped before a slot is worked out for them.
            if (!isDiamondTile(x, y)) continue;
            // Rows 8 and 9 held the light, which was unstamped but not removed as a structure, so
            // the index is checked only above them. The occupancy bits are checked in all twelve
            // rows.
            if (y < 8) {
                EXPECT_EQ(gMapGrid.structureIndex[slotOf(x, y)], 0);
            }
            EXPECT_EQ(flagsAt(x, y) & 0x54C, 0u);
        }
    }
}

TEST(StructureFootprints, BlocksInFrontOfAStructureAreMarkedSeeThrough) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(1));
    // A 2 x 2 block of blocking terrain at (205, 206), on the walk from
    // (200, 200) towards the front: its codes give size 2 and each tile's
    // rotation-0 order, so the whole block is found from the tile met.
    world.flagSquare(205, 206, 2, TILE_BLOCKING);
    // A terrain code holds the block's size from bit 12 up and the tile's order below it. The walk
    // meets (206, 206), whose code is 2 << 12 with order 2; in a 2 x 2 square that order is the
    // offset (1, 0), so the corner must be (205, 206).
    for (int32_t i = 0; i < 4; ++i) {
        const SquareEntry& e = gMapGrid.squareEntry(i, 2);
        gMapGrid.terrainCode[slotOf(205 + e.dx, 206 + e.dy)] = static_cast<uint16_t>(e.order[0] | 2 << 12);
    }
    // A block right of the walk at (203, 203), one with a code no block can
    // have left of it, and one eleven steps down the walk.
    world.flagSquare(204, 203, 1, TILE_BLOCKING).flagSquare(202, 203, 1, TILE_BLOCKING);
    world.flagSquare(211, 211, 1, TILE_BLOCKING);
    gMapGrid.terrainCode[slotOf(204, 203)] = 1 << 12;
    gMapGrid.terrainCode[slotOf(202, 203)] = 9 << 12;
    gMapGrid.terrainCode[slotOf(211, 211)] = 1 << 12;
    // The post goes down last because placing it does the marking; the blocks and their codes have
    // to be there by then.
    world.placeStructure(200, 200, TEST_TYPE_A, 1);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(flags2At(205 + i % 2, 206 + i / 2) & TILE2_SEE_THROUGH, 0u) << i;
    EXPECT_NE(flags2At(204, 203) & TILE2_SEE_THROUGH, 0u);
    EXPECT_EQ(flags2At(202, 203) & TILE2_SEE_THROUGH, 0u);
    EXPECT_EQ(flags2At(211, 211) & TILE2_SEE_THROUGH, 0u);
    // A code of order 4 in a 2 x 2 block names no tile of it either.
    gMapGrid.terrainCode[slotOf(202, 203)] = 4 | 2 << 12;
    // Calls the marking directly, with a flag the placement above isn't checked for. The orders of
    // a 2 x 2 block run from 0 to 3, so the lookup for order 4 must end without a mark.
    gMapGrid.markBlockAt(slotOf(202, 203), TILE2_SEE_THROUGH_NOW);
    EXPECT_EQ(flags2At(202, 203) & TILE2_SEE_THROUGH_NOW, 0u);
}

TEST(StructureFootprints, TheWalkInFrontStopsAtTheMapsBottomEdge) {
    SmallWorld world;
    ScopedStructureTypes types;
    types.add(TEST_TYPE_A, testStructureType(2));
    // Rows 496 and 497 run x 246-253 and 247-252; from (248, 496) the walk
    // meets (249, 497) with a block on its right, then the row end of row
    // 498 where it stops, whatever steps are left.
    world.flagSquare(250, 497, 1, TILE_BLOCKING);
    gMapGrid.terrainCode[slotOf(250, 497)] = 1 << 12;
    int32_t s = 0;
    world.placeStructure(248, 496, TEST_TYPE_A, 1, &s);
    ASSERT_NE(s, 0);
    EXPECT_NE(flags2At(250, 497) & TILE2_SEE_THROUGH, 0u);
    // Row 498 is four tiles long, x 248 to 251, so this covers the whole row in which the walk
    // ends.
    for (int32_t x = 248; x <= 251; ++x) EXPECT_EQ(flags2At(x, 498) & TILE2_SEE_THROUGH, 0u);
}

TEST(StructureFootprints, PlacementSpotsAndTheFloorsRestamp) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef spots = testStructureType(2);
    spots.approachTiles[0] = {1, 2};
    // A real spot, one tile left of the corner at (199, 200). A negative x by itself must
    // therefore not be taken for the end of the list.
    spots.approachTiles[1] = {-1, 0};
    spots.approachTiles[3] = {5, 5};  // after the end mark: not a spot
    types.add(TEST_TYPE_A, spots);
    world.placeStructure(200, 200, TEST_TYPE_A, 1);
    EXPECT_NE(flagsAt(201, 202) & TILE_PART_SPOT, 0u);
    EXPECT_NE(flagsAt(199, 200) & TILE_PART_SPOT, 0u);
    EXPECT_EQ(flagsAt(205, 205) & TILE_PART_SPOT, 0u);
}

// The main structure counts as member 0, so a groupCount of 3 means two parts, and the offsets in
// group start at index 1. A part's links match the main one's, and backLinkIndex tells it which of
// them it is.
TEST(StructureFootprints, AGroupLinksItsMembersAndCopiesTheLinksToEach) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef main = testStructureType(3);
    main.groupCount = 3;
    main.group[1] = {3, 0, TEST_TYPE_B};
    main.group[2] = {0, 3, TEST_TYPE_B};
    main.workerJob = 7;
    main.useKind = 40;
    main.noHitPoints = 1;
    types.add(TEST_TYPE_A, main).add(TEST_TYPE_B, testStructureType(1));
    int32_t s = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 1, &s);
    const StructureRecord& m = recordOf(s);
    const int32_t a = m.linkSlots[1];
    const int32_t b = m.linkSlots[2];
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(203, 200)], a);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(200, 203)], b);
    for (int32_t p : {a, b}) {
        const StructureRecord& r = recordOf(p);
        EXPECT_EQ(r.linkSlots[0], s);
        EXPECT_EQ(r.linkSlots[1], a);
        EXPECT_EQ(r.linkSlots[2], b);
        EXPECT_EQ(r.linkSerials[0], m.serial);
        // The parts take their job and use from the main type, not from their own definition. With
        // noHitPoints set on the main type they have no hit points, while the main structure keeps
        // its 10000.
        EXPECT_EQ(r.jobCode, 7);
        EXPECT_EQ(r.useCode, 40);
        EXPECT_EQ(r.hitPoints, 0);
        EXPECT_EQ(r.maxHitPoints, 0);
        EXPECT_EQ(r.buildSequence, 0);
    }
    EXPECT_EQ(recordOf(a).backLinkIndex, 1);
    EXPECT_EQ(recordOf(b).backLinkIndex, 2);
    EXPECT_EQ(m.hitPoints, 10000);
    // Without parts: the main structure alone.
    int32_t alone = 0;
    // The last argument of 1 leaves the parts out; the calls elsewhere in these tests pass 0. The
    // slot is then read from lastStructureCreated, which names the main structure since nothing is
    // placed after it.
    gMapGrid.placeStructure(1, 220, 220, TEST_TYPE_A, 3, 0, 8, 1);
    alone = gMapGrid.lastStructureCreated;
    EXPECT_EQ(recordOf(alone).linkSlots[1], 0);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(223, 220)], 0);
}

TEST(StructureFootprints, APartOfAMissingTypeBlocksAndEndsThePlacement) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef main = testStructureType(2);
    main.groupCount = 2;
    main.group[1] = {2, 0, TEST_TYPE_C};
    types.add(TEST_TYPE_A, main);
    // Makes sure the part's type has no definition when the placement reaches it. The main type is
    // valid and its site is free, so the refusal, a return of 0, can only come from the part.
    clearStructureTypeDef(TEST_TYPE_C);
    EXPECT_EQ(gMapGrid.placeStructure(1, 200, 200, TEST_TYPE_A, 2, 0, 8, 0), 0);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
}

// ownedPriceRule on the main type makes its parts unique for each owner. Player 2's structure of
// the same type is there to show that the rule looks at the owner as well as the type.
TEST(StructureFootprints, AUniquePartTypeRetiresThePlayersOlderOne) {
    SmallWorld world;
    ScopedStructureTypes types;
    StructureTypeDef main = testStructureType(2);
    main.groupCount = 2;
    main.group[1] = {2, 0, TEST_TYPE_B};
    main.ownedPriceRule = 1;
    types.add(TEST_TYPE_A, main).add(TEST_TYPE_B, testStructureType(1));
    int32_t older = 0;
    int32_t others = 0;
    world.placeStructure(220, 220, TEST_TYPE_B, 1, &older).placeStructure(230, 230, TEST_TYPE_B, 2, &others);
    recordOf(older).operating = 1;
    recordOf(older).powered = 1;
    // Clears the fog first, so that a 255 over the older part can only come from the retirement.
    world.seeAll();
    int32_t s = 0;
    world.placeStructure(200, 200, TEST_TYPE_A, 1, &s);
    // The older part is marked doomed and stops operating, but its record is not freed during the
    // placement, so its slot can still be read.
    EXPECT_EQ(recordOf(older).state, STRUCTURE_DOOMED);
    EXPECT_EQ(recordOf(older).operating, 0);
    // Its sight is taken back from its owner's map only.
    EXPECT_EQ(gMapGrid.fogOf(1)[slotOf(220, 220)], 255);
    EXPECT_EQ(gMapGrid.fogOf(2)[slotOf(220, 220)], 0);
    EXPECT_EQ(recordOf(others).state, STRUCTURE_NEW);
    // The new part has the same type and owner as the one retired, so the search must not catch
    // the part it makes room for.
    EXPECT_EQ(recordOf(recordOf(s).linkSlots[1]).state, STRUCTURE_NEW);
}

}  // namespace
