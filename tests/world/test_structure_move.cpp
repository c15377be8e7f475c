// The structure-move tool: the move area, the fit test, units on the
// footprint, and the move of a structure with its whole group.
#include <gtest/gtest.h>

#include "app/definitions.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::ScopedStructureTypes;
using support::SmallWorld;
using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::testStructureType;

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
StructureRecord& recordOf(int32_t slot) { return *gStructureManager.structureAt(slot); }

constexpr int32_t PARTS = 8;  // more than the six the tool once moved

// A floor for player 1 with a 2 x 2 piece on it whose group has eight
// one-tile parts in a row beside it, a placement spot and an animated part.
struct MoveFixture {
    SmallWorld world;
    ScopedStructureTypes types;
    int32_t floor = 0;
    int32_t piece = 0;
    int32_t other = 0;
    MoveFixture() {
        static const bool built = (buildDefinitions(), true);
        (void)built;
        StructureTypeDef floorDef = testStructureType(20, 1);
        floorDef.isFloor = 1;
        StructureTypeDef pieceDef = testStructureType(2);
        pieceDef.isInterior = 1;
        pieceDef.approachTiles[0] = {0, 2};
        pieceDef.parts[0] = {100, 1, 1, 0, -1};
        pieceDef.groupCount = PARTS + 1;
        for (int32_t k = 1; k <= PARTS; ++k) pieceDef.group[k] = {static_cast<int16_t>(1 + k), 0, TEST_TYPE_C};
        StructureTypeDef partDef = testStructureType(1);
        partDef.isInterior = 1;
        types.add(TEST_TYPE_A, floorDef).add(TEST_TYPE_B, pieceDef).add(TEST_TYPE_C, partDef);
        world.placeStructure(200, 200, TEST_TYPE_A, 1, &floor).placeStructure(202, 202, TEST_TYPE_B, 1, &piece);
        world.placeStructure(202, 210, TEST_TYPE_C, 1, &other);
    }
};

TEST(StructureMove, TheMoveAreaIsThePlayersFloorsLessItsOtherPieces) {
    MoveFixture f;
    ASSERT_NE(f.piece, 0);
    gMapGrid.buildMoveArea(1, f.piece);
    EXPECT_EQ(gMapGrid.buildArea[slotOf(205, 215)], 0);
    EXPECT_EQ(gMapGrid.buildArea[slotOf(202, 202)], 0);  // its own tiles are free to it
    EXPECT_EQ(gMapGrid.buildArea[slotOf(204, 202)], 0);  // and its parts'
    EXPECT_EQ(gMapGrid.buildArea[slotOf(202, 210)], 1);  // another piece
    EXPECT_EQ(gMapGrid.buildArea[slotOf(199, 205)], 1);  // off the floor
    EXPECT_EQ(gMapGrid.buildArea[slotOf(230, 230)], 1);
    // Another player's floor is no room for it.
    gMapGrid.buildMoveArea(2, f.piece);
    EXPECT_EQ(gMapGrid.buildArea[slotOf(205, 215)], 1);

    gMapGrid.buildMoveArea(1, f.piece);
    EXPECT_EQ(gMapGrid.fitsMoveArea(f.piece, 202, 204), 1);
    // The last part would stand off the floor; the piece on another piece;
    // the spot on another piece.
    EXPECT_EQ(gMapGrid.fitsMoveArea(f.piece, 212, 204), 0);
    EXPECT_EQ(gMapGrid.fitsMoveArea(f.piece, 201, 210), 0);
    EXPECT_EQ(gMapGrid.fitsMoveArea(f.piece, 202, 208), 0);
    EXPECT_EQ(gMapGrid.fitsMoveArea(f.piece, 202, 207), 1);
}

TEST(StructureMove, AUnitOnTheFootprintRefusesTheMove) {
    MoveFixture f;
    EXPECT_EQ(gMapGrid.isFootprintClearOfUnits(f.piece), 1);
    gMapGrid.robotCellHead[slotOf(203, 203)] = 4;
    EXPECT_EQ(gMapGrid.isFootprintClearOfUnits(f.piece), 0);
    gMapGrid.robotCellHead[slotOf(203, 203)] = 0;
    // A peep on the last part.
    gMapGrid.peepCellHead[slotOf(202 + 1 + PARTS, 202)] = 9;
    EXPECT_EQ(gMapGrid.isFootprintClearOfUnits(f.piece), 0);
    gMapGrid.peepCellHead[slotOf(202 + 1 + PARTS, 202)] = 0;
    gMapGrid.peepCellHead[slotOf(202, 210)] = 9;  // on another structure
    EXPECT_EQ(gMapGrid.isFootprintClearOfUnits(f.piece), 1);
}

TEST(StructureMove, CleanersAndCompanionsMayStandWhereOthersMayNot) {
    MoveFixture f;
    const int32_t lastPart = 202 + 1 + PARTS;
    // kind, tile x, tile y, clear
    const int32_t cases[][4] = {
        {68, 203, 203, 1},     {66, 203, 203, 1}, {1, 203, 203, 0},
        {68, lastPart, 202, 1}, {66, lastPart, 202, 0},
    };
    for (const auto& c : cases) {
        const int32_t p = SmallWorld::placePeep(c[0], c[1], c[2]);
        ASSERT_NE(p, 0) << c[0];
        ASSERT_EQ(gMapGrid.peepCellHead[slotOf(c[1], c[2])], p);
        EXPECT_EQ(gMapGrid.isFootprintClearOfUnits(f.piece), c[3]) << c[0] << " at " << c[1];
        gPeepManager.deletePeep(p);
    }
}

TEST(StructureMove, EveryMemberMovesWithItsSpotsAndParts) {
    MoveFixture f;
    const StructureRecord& p = recordOf(f.piece);
    int32_t parts[PARTS] = {};
    for (int32_t k = 1; k <= PARTS; ++k) parts[k - 1] = p.linkSlots[k];
    const int32_t anim = p.partIndex[0];
    ASSERT_NE(anim, 0);
    ASSERT_EQ(gMapGrid.animObjectHead[slotOf(203, 203)], anim);
    EXPECT_NE(gMapGrid.tileFlags[slotOf(202, 204)] & TILE_PART_SPOT, 0u);

    ASSERT_EQ(gMapGrid.moveStructure(f.piece, 202, 206), 1);
    EXPECT_EQ(p.tileX, 202);
    EXPECT_EQ(p.tileY, 206);
    EXPECT_EQ(p.cell, slotOf(202, 206));
    EXPECT_EQ(p.centreX, 203);
    EXPECT_EQ(p.centreY, 207);
    EXPECT_EQ(p.centreCell, static_cast<uint32_t>(slotOf(203, 207)));
    EXPECT_EQ(p.pixelY, 206 * 8);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t now = slotOf(202 + i % 2, 206 + i / 2);
        EXPECT_EQ(gMapGrid.structureIndex[now], f.piece);
        EXPECT_NE(gMapGrid.tileFlags[now] & TILE_STRUCTURE_SOLID, 0u);
        EXPECT_EQ(p.footprintSlots[i], static_cast<uint32_t>(now));
        const int32_t before = slotOf(202 + i % 2, 202 + i / 2);
        EXPECT_EQ(gMapGrid.structureIndex[before], f.floor);  // the floor has it again
        EXPECT_EQ(gMapGrid.tileFlags[before] & TILE_STRUCTURE_SOLID, 0u);
    }
    // The spot is cleared at the old place and set at the new.
    EXPECT_EQ(gMapGrid.tileFlags[slotOf(202, 204)] & TILE_PART_SPOT, 0u);
    EXPECT_NE(gMapGrid.tileFlags[slotOf(202, 208)] & TILE_PART_SPOT, 0u);
    for (int32_t k = 1; k <= PARTS; ++k) {
        const StructureRecord& part = recordOf(parts[k - 1]);
        EXPECT_EQ(part.tileX, 203 + k) << k;
        EXPECT_EQ(part.tileY, 206) << k;
        EXPECT_EQ(gMapGrid.structureIndex[slotOf(203 + k, 206)], parts[k - 1]) << k;
        EXPECT_EQ(gMapGrid.structureIndex[slotOf(203 + k, 202)], f.floor) << k;
    }
    const AnimObject& o = *gStructureManager.animObject(anim);
    EXPECT_EQ(o.tileY, 207);
    EXPECT_EQ(o.cell, slotOf(203, 207));
    EXPECT_EQ(o.pixelX, 203 * 8);
    EXPECT_EQ(gMapGrid.animObjectHead[slotOf(203, 207)], anim);
    EXPECT_EQ(gMapGrid.animObjectHead[slotOf(203, 203)], 0);
    // The entrance moves with the footprint.
    EXPECT_NE(gMapGrid.tileFlags2[slotOf(203, 207)] & TILE2_ENTRANCE, 0u);
    EXPECT_EQ(gMapGrid.tileFlags2[slotOf(203, 203)] & TILE2_ENTRANCE, 0u);
}

TEST(StructureMove, AMoveOntoItsOwnTilesCarriesTheFlagsAcross) {
    MoveFixture f;
    // One tile to the right: the old and new footprints overlap.
    ASSERT_EQ(gMapGrid.moveStructure(f.piece, 203, 202), 1);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(203, 202)], f.piece);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(204, 203)], f.piece);
    EXPECT_NE(gMapGrid.tileFlags[slotOf(204, 203)] & TILE_STRUCTURE_SOLID, 0u);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(202, 202)], f.floor);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(205, 202)], recordOf(f.piece).linkSlots[1]);
}

TEST(StructureMove, AMoveOffTheMapIsRefusedAndChangesNothing) {
    MoveFixture f;
    const uint32_t before = gMapGrid.tileFlags[slotOf(202, 202)];
    // Row 5 runs x 244-255: the parts would stand beyond its end.
    EXPECT_EQ(gMapGrid.moveStructure(f.piece, 250, 5), 0);
    EXPECT_EQ(gMapGrid.moveStructure(f.piece, 600, 202), 0);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(202, 202)], f.piece);
    EXPECT_EQ(gMapGrid.tileFlags[slotOf(202, 202)], before);
    EXPECT_EQ(recordOf(f.piece).tileX, 202);
    gStructureManager.records[f.other].state = STRUCTURE_FREE;
    EXPECT_EQ(gMapGrid.moveStructure(f.other, 230, 230), 0);
}

}  // namespace
