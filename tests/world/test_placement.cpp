// The placement test and its reasons, and the placement preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/anim_object_def.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/world_draw_fixture.h"

namespace {

using support::ScopedStructureTypes;
using support::SmallWorld;
using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::TEST_TYPE_D;
using support::TEST_TYPE_E;
using support::testStructureType;

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
// Dereferences the result without a test, so the slot must hold a structure.
StructureRecord& recordOf(int32_t slot) { return *gStructureManager.structureAt(slot); }

// Type A: a plain 3 x 3. B: a 3 x 3 that needs half its tiles of field B.
// C: a 2 x 2 network type (a floor). D: a 3 x 3 that needs a type-A
// neighbour. E: a 1 x 1 with a placement spot two tiles right.
struct PlacementFixture {
    // Both members exist before the constructor body runs, and the destructor body runs before
    // either is destroyed. The types go first and the world after them, in reverse order of
    // declaration.
    SmallWorld world;
    ScopedStructureTypes types;
    PlacementFixture() {
        gGameMode.state = 0;
        // A fixed seed gives the random table the same start in each test.
        gRandomTable.reset(7);
        StructureTypeDef fieldB = testStructureType(3);
        fieldB.placementFlags = TILE_FIELD_B;
        // The share is a percentage of the footprint. Half of nine tiles is 4.5, and the table
        // below takes four tiles as enough and three as too few.
        fieldB.placementShare = 50;
        StructureTypeDef network = testStructureType(2, 1);
        network.isFloor = 1;
        StructureTypeDef neighbour = testStructureType(3);
        // For this type storedKind names the structure type that must stand beside the site.
        neighbour.storedKind = TEST_TYPE_A;
        StructureTypeDef spot = testStructureType(1);
        // The spot is an offset from the origin: a type E at (200, 200) also has (202, 200)
        // tested.
        spot.approachTiles[0] = {2, 0};
        types.add(TEST_TYPE_A, testStructureType(3)).add(TEST_TYPE_B, fieldB).add(TEST_TYPE_C, network);
        types.add(TEST_TYPE_D, neighbour).add(TEST_TYPE_E, spot);
        // Type F is left without a definition on purpose, for the row that expects such a type to
        // be blocked.
        clearStructureTypeDef(support::TEST_TYPE_F);
        world.seeAll();
    }
    // One row switches the state to 12 for the map editor, and this puts it back for the next
    // test.
    ~PlacementFixture() { gGameMode.state = 0; }
};

// One row of the placement table: `setUp` changes a fresh world, the next four fields name the
// site, and the rest are the expected results. A `blocked` of 0 is free, 1 is refused and 2 is off
// the map.
struct Site {
    const char* what;
    std::function<void(SmallWorld&)> setUp;
    int32_t player;
    int32_t x;
    int32_t y;
    int32_t type;
    int32_t blocked;
    int32_t reason;
    // Placeable parts: -1 one for a free site, none for a blocked one. The
    // requirements and the network spacing come after the count.
    int32_t parts = -1;
};

TEST(PlacementTest, SitesAndTheirResults) {
    // The spacing rows count from the nearest tiles. The 2 x 2 network piece at 200 ends at 201,
    // so a site at 203 is two away and blocked, while one at 204 is three away and free. A type D
    // at (200, 200) finds its neighbour at (201, 197), because that 3 x 3 fills rows 197 to 199
    // and touches the site's top edge.
    const Site sites[] = {
        {"a free site", [](SmallWorld&) {}, 1, 200, 200, TEST_TYPE_A, 0, 0},
        {"a tile of the footprint at a playable edge", [](SmallWorld& w) { w.flagSquare(202, 202, 1, TILE_EDGE_INNER); },
         1, 200, 200, TEST_TYPE_A, 2, 0},
        {"a command's origin beyond the map's edge", [](SmallWorld&) {}, 1, 600, 200, TEST_TYPE_A, 2, 0},
        {"a command's origin left of the map", [](SmallWorld&) {}, 1, -2, 250, TEST_TYPE_A, 2, 0},
        {"a footprint running past the end of row 5", [](SmallWorld&) {}, 1, 253, 5, TEST_TYPE_A, 2, 0},
        {"a placement spot off the map", [](SmallWorld&) {}, 1, 252, 5, TEST_TYPE_E, 2, 0},
        {"a placement spot on a structure's tile",
         [](SmallWorld& w) { w.placeStructure(202, 200, TEST_TYPE_A, 1); }, 1, 200, 200, TEST_TYPE_E, 1, 0},
        {"a type without a definition", [](SmallWorld&) {}, 1, 200, 200, support::TEST_TYPE_F, 1, 0},
        {"half field B: four tiles of nine", [](SmallWorld& w) { w.flagSquare(200, 200, 2, TILE_FIELD_B); }, 1, 200,
         200, TEST_TYPE_B, 0, 0},
        {"half field B: three tiles of nine",
         [](SmallWorld& w) {
             // Three single squares make a row of three, one short of the four tiles needed. The
             // count of parts stays 1 because the field share is tested after the parts are
             // counted.
             w.flagSquare(200, 200, 1, TILE_FIELD_B).flagSquare(201, 200, 1, TILE_FIELD_B);
             w.flagSquare(202, 200, 1, TILE_FIELD_B);
         },
         1, 200, 200, TEST_TYPE_B, 1, REASON_FIELD_B, 1},
        {"field B without the need of it", [](SmallWorld& w) { w.flagSquare(201, 201, 1, TILE_FIELD_B); }, 1, 200, 200,
         TEST_TYPE_A, 1, 0},
        {"field A without the need of it", [](SmallWorld& w) { w.flagSquare(201, 201, 1, TILE_FIELD_A); }, 1, 200, 200,
         TEST_TYPE_A, 1, 0},
        {"blocking terrain", [](SmallWorld& w) { w.flagSquare(202, 202, 1, TILE_BLOCKING); }, 1, 200, 200, TEST_TYPE_A,
         1, 0},
        {"painted ground", [](SmallWorld& w) { w.flagSquare(200, 202, 1, TILE_GROUND_1); }, 1, 200, 200, TEST_TYPE_A,
         1, 0},
        {"a blocking plant", [](SmallWorld& w) { w.flagSquare(200, 202, 1, TILE_PLANT); }, 1, 200, 200, TEST_TYPE_A, 1,
         0},
        {"a ground item", [](SmallWorld& w) { w.flagSquare(200, 202, 1, TILE_ITEM); }, 1, 200, 200, TEST_TYPE_A, 1, 0},
        {"a placement spot of another structure", [](SmallWorld& w) { w.flagSquare(201, 201, 1, TILE_PART_SPOT); }, 1,
         200, 200, TEST_TYPE_A, 1, 0},
        {"a surround tile", [](SmallWorld& w) { w.flag2Square(201, 201, 1, 3u << TILE2_SURROUND_SHIFT); }, 1, 200, 200,
         TEST_TYPE_A, 1, 0},
        {"a peep", [](SmallWorld&) { gMapGrid.peepCellHead[slotOf(201, 201)] = 3; }, 1, 200, 200, TEST_TYPE_A, 1, 0},
        {"a robot", [](SmallWorld&) { gMapGrid.robotCellHead[slotOf(202, 200)] = 3; }, 1, 200, 200, TEST_TYPE_A, 1, 0},
        {"a fly of a type that blocks its tile", [](SmallWorld& w) { w.flyLine(50, 1, 201, 201); }, 1, 200, 200,
         TEST_TYPE_A, 1, 0},
        {"a fly of another type", [](SmallWorld& w) { w.flyLine(49, 1, 201, 201); }, 1, 200, 200, TEST_TYPE_A, 0, 0},
        {"another player standing there", [](SmallWorld&) { gMapGrid.presenceBits[slotOf(200, 200)] = 4; }, 1, 200,
         200, TEST_TYPE_A, 1, 0},
        {"a structure there", [](SmallWorld& w) { w.placeStructure(202, 202, TEST_TYPE_A, 2); }, 1, 200, 200,
         TEST_TYPE_A, 1, 0},
        {"network types two tiles apart", [](SmallWorld& w) { w.placeStructure(200, 200, TEST_TYPE_C, 1); }, 1, 203, 200,
         TEST_TYPE_C, 1, 0, 1},
        {"network types two tiles apart on the diagonal", [](SmallWorld& w) { w.placeStructure(200, 200, TEST_TYPE_C, 1); },
         1, 203, 203, TEST_TYPE_C, 1, 0, 1},
        {"network types three tiles apart", [](SmallWorld& w) { w.placeStructure(200, 200, TEST_TYPE_C, 1); }, 1, 204,
         200, TEST_TYPE_C, 0, 0},
        {"no neighbour of the type it needs", [](SmallWorld&) {}, 1, 200, 200, TEST_TYPE_D, 1, 0},
        {"the player's neighbour above", [](SmallWorld& w) { w.placeStructure(201, 197, TEST_TYPE_A, 1); }, 1, 200, 200,
         TEST_TYPE_D, 0, 0},
        {"another player's neighbour", [](SmallWorld& w) { w.placeStructure(201, 197, TEST_TYPE_A, 2); }, 1, 200, 200,
         TEST_TYPE_D, 1, 0},
        {"a neighbour one tile off", [](SmallWorld& w) { w.placeStructure(204, 197, TEST_TYPE_A, 1); }, 1, 200, 200,
         TEST_TYPE_D, 1, 0},
        {"area marks for player 2", [](SmallWorld&) { gMapGrid.areaMark[slotOf(201, 201)] = 1; }, 2, 200, 200,
         TEST_TYPE_A, 0, 0},
        {"area marks in the map editor",
         [](SmallWorld&) {
             // The same kind of mark that refuses player 1 in the next test is ignored here
             // because of state 12, the map editor.
             gMapGrid.areaMark[slotOf(201, 201)] = 1;
             gGameMode.state = 12;
         },
         1, 200, 200, TEST_TYPE_A, 0, 0},
    };
    for (const Site& site : sites) {
        // A new fixture for each row keeps flags, structures and the game state of one row from
        // deciding the next.
        PlacementFixture f;
        site.setUp(f.world);
        // The size is handed over separately from the type, so it has to match the definitions in
        // the fixture: 2 for C, 1 for E and 3 for the others.
        gMapGrid.testStructurePlacement(site.player, site.x, site.y, 0, site.type,
                                        site.type == TEST_TYPE_C ? 2 : site.type == TEST_TYPE_E ? 1 : 3, 1,
                                        PLACEMENT_IN_COMMAND);
        EXPECT_EQ(gMapGrid.placementBlocked, site.blocked) << site.what;
        EXPECT_EQ(gMapGrid.placementReason, site.reason) << site.what;
        // Without a count in the row, a free site must give one part and a blocked one none.
        EXPECT_EQ(gMapGrid.placeableParts, site.parts >= 0 ? site.parts : site.blocked == 0 ? 1 : 0) << site.what;
        EXPECT_EQ(gMapGrid.placementFacingClass, 15) << site.what;
    }
}

TEST(PlacementTest, AreaMarksChooseTheirReasonFromTheSecondCursorOnlyInACommand) {
    // The order matters, since the random pick is used as an index into this array.
    const int32_t reasons[3] = {REASON_AREA_MARKED_1, REASON_AREA_MARKED_2, REASON_AREA_MARKED_3};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        PlacementFixture f;
        gRandomTable.reset(seed);
        gMapGrid.areaMark[slotOf(202, 202)] = 5;
        // Copied before the run, so the copy can make the same draw the run will make without
        // moving the shared table.
        RandomTable expected = gRandomTable;
        const int32_t pick = expected.nextSecondary() % 3;
        gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_A, 3, 1, PLACEMENT_IN_COMMAND);
        EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
        EXPECT_EQ(gMapGrid.placementReason, reasons[pick]) << seed;
        // The cursors agree after one draw on the copy, so the command run moved the secondary
        // cursor as far as a single draw does. Machines that carry out the same command therefore
        // stay in step.
        EXPECT_EQ(gRandomTable.secondaryCursor, expected.secondaryCursor);
        // The interface's run every frame leaves the shared table alone.
        const RandomTable before = gRandomTable;
        // The interface may pick a different reason each frame, so any of the three is accepted.
        // What counts is that neither cursor nor the secondary value has moved after five frames.
        for (int32_t frame = 0; frame < 5; ++frame) {
            gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
            EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
            const int32_t r = gMapGrid.placementReason;
            EXPECT_TRUE(r == reasons[0] || r == reasons[1] || r == reasons[2]) << r;
        }
        EXPECT_EQ(gRandomTable.secondaryCursor, before.secondaryCursor);
        EXPECT_EQ(gRandomTable.secondaryValue, before.secondaryValue);
        EXPECT_EQ(gRandomTable.mainCursor, before.mainCursor);
    }
}

TEST(PlacementTest, SeenTilesAreTheBuildingPlayersOwn) {
    PlacementFixture f;
    // Player 1 has seen one tile of the site, player 2 none of it.
    for (int32_t p = 1; p <= 4; ++p) std::fill_n(gMapGrid.fogOf(p), MAP_TILE_COUNT, static_cast<uint8_t>(255));
    // 225 is the highest fog value that still counts as seen, as 226 below shows. The tile is the
    // far corner of the 3 x 3 site, and that one seen tile is enough to free it.
    gMapGrid.fogOf(1)[slotOf(202, 202)] = 225;
    auto blockedFor = [](int32_t player, int32_t type) {
        gMapGrid.testStructurePlacement(player, 200, 200, 0, type, 3, 1, PLACEMENT_IN_COMMAND);
        return gMapGrid.placementBlocked;
    };
    EXPECT_EQ(blockedFor(1, TEST_TYPE_A), PLACEMENT_FREE);
    // Player 2 still has 255 on all tiles, so what player 1 has seen does not help.
    EXPECT_EQ(blockedFor(2, TEST_TYPE_A), PLACEMENT_BLOCKED);
    // Without a player of its own the tile counts as anyone has seen it.
    EXPECT_EQ(blockedFor(0, TEST_TYPE_A), PLACEMENT_FREE);
    // One step higher and the tile no longer counts as seen, which leaves player 1 without a seen
    // tile on the site.
    gMapGrid.fogOf(1)[slotOf(202, 202)] = 226;
    EXPECT_EQ(blockedFor(1, TEST_TYPE_A), PLACEMENT_BLOCKED);
    // A negative word asks it of player 1 only.
    StructureTypeDef firstPlayersOnly = testStructureType(3);
    firstPlayersOnly.tag1030Value = -1;
    StructureTypeDef anywhere = testStructureType(3);
    // Zero drops the demand altogether: player 1, refused for type D on this same unseen ground,
    // may place type F.
    anywhere.tag1030Value = 0;
    // Type D replaces the fixture's definition of that name here, so its need of a neighbour is
    // gone.
    f.types.add(TEST_TYPE_D, firstPlayersOnly).add(support::TEST_TYPE_F, anywhere);
    EXPECT_EQ(blockedFor(1, TEST_TYPE_D), PLACEMENT_BLOCKED);
    EXPECT_EQ(blockedFor(2, TEST_TYPE_D), PLACEMENT_FREE);
    EXPECT_EQ(blockedFor(1, support::TEST_TYPE_F), PLACEMENT_FREE);
}

TEST(PlacementTest, ASurroundTypeTestsTheRingAroundItsFootprint) {
    PlacementFixture f;
    // A 2 x 2 at (200, 200) fills 200 to 201 both ways, and its ring runs from 199 to 202. The
    // structure placed at (202, 200) below is thus on the ring and not on the footprint.
    StructureTypeDef walled = testStructureType(2);
    walled.hasSurround = 1;
    f.types.add(TEST_TYPE_D, walled);
    // The ring is tested too: a structure beside the footprint blocks
    // unless it is of a kind a surround may touch.
    int32_t neighbour = 0;
    f.world.placeStructure(202, 200, TEST_TYPE_A, 1, &neighbour);
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 2, 1, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
    // Only the definition of type A changes and the structure stays where it is. The next test
    // reads the new definition and lets the ring touch it.
    StructureTypeDef replaceable = testStructureType(3);
    replaceable.replaceable = 1;
    f.types.add(TEST_TYPE_A, replaceable);
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 2, 1, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_FREE);
    // A ring tile at the map's edge is off the map as any tile is.
    gMapGrid.testStructurePlacement(1, 248, 2, 0, TEST_TYPE_D, 2, 1, PLACEMENT_IN_COMMAND);
    // The ring reaches one tile beyond the footprint, here from x 247 to 250 and from y 1 to 4,
    // and one of its tiles off the map is enough for this result.
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_OFF_MAP);
}

TEST(PlacementTest, PartsArePlacedOnlyWhereTheyPass) {
    PlacementFixture f;
    StructureTypeDef group = testStructureType(2);
    // The count includes the main structure as entry 0, so three means two further parts, entries
    // 1 and 2.
    group.groupCount = 3;
    // Offsets are from the main origin, which puts the two parts at (202, 200) and (200, 202).
    group.group[1] = {2, 0, TEST_TYPE_E};
    group.group[2] = {0, 2, TEST_TYPE_E};
    f.types.add(TEST_TYPE_D, group);
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 2, 1, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_FREE);
    EXPECT_EQ(gMapGrid.placeableParts, 3);
    // Without the full check the parts are not looked at.
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 2, 0, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placeableParts, 1);
    // A peep on the second part's tile makes that part fail. The main structure and the first part
    // still count, giving 2, but one failed part blocks the whole group.
    gMapGrid.peepCellHead[slotOf(200, 202)] = 1;
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 2, 1, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
    EXPECT_EQ(gMapGrid.placeableParts, 2);
}

TEST(PlacementTest, CorridorPiecesAreRefusedOnlyWhenEveryPieceFails) {
    PlacementFixture f;
    StructureTypeDef line = testStructureType(1);
    // With this word at 0 the group is treated as a line of corridor pieces, where one piece that
    // passes is enough. The group in the test above is blocked by a single failed part.
    line.tag1014Value = 0;
    line.groupCount = 2;
    line.group[1] = {1, 0, TEST_TYPE_E};
    f.types.add(TEST_TYPE_D, line);
    StructureTypeDef piece = testStructureType(1);
    // Type E loses its placement spot here, so each piece depends on its own tile. Type 93 must be
    // defined because the pieces are laid as that type.
    f.types.add(TEST_TYPE_E, piece).add(93, testStructureType(1));
    // Blocks the piece at the origin and leaves the one at (201, 200) free, so the line as a whole
    // passes.
    gMapGrid.peepCellHead[slotOf(200, 200)] = 1;
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 1, 1, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_FREE);
    gMapGrid.peepCellHead[slotOf(201, 200)] = 1;
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 1, 1, PLACEMENT_IN_COMMAND);
    EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
    // Laid, the pieces that pass become corridors; the blocked one is skipped.
    gMapGrid.peepCellHead[slotOf(201, 200)] = 0;
    const int32_t main = gMapGrid.placeStructure(1, 200, 200, TEST_TYPE_D, 1, 0, 8, 0);
    // The origin is still blocked by the peep, yet a slot comes back: it is that of the piece laid
    // at (201, 200), while the origin tile keeps index 0, no structure.
    EXPECT_NE(main, 0);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(200, 200)], 0);
    EXPECT_EQ(gMapGrid.structureIndex[slotOf(201, 200)], main);
    EXPECT_EQ(recordOf(main).type(), 93);
}

TEST(PlacementTest, TheStructureUnderTheCursorAsACommandTarget) {
    PlacementFixture f;
    StructureTypeDef group = testStructureType(2);
    group.groupCount = 2;
    // The part stands at (202, 200) and has a slot of its own, which the first row reads from the
    // main structure's linkSlots[1].
    group.group[1] = {2, 0, TEST_TYPE_E};
    f.types.add(TEST_TYPE_D, group).add(93, testStructureType(1)).add(35, testStructureType(1));
    int32_t main = 0;
    int32_t corridor = 0;
    int32_t bridge = 0;
    int32_t theirs = 0;
    f.world.placeStructure(200, 200, TEST_TYPE_D, 1, &main)
        .placeStructure(210, 210, 93, 1, &corridor)
        .placeStructure(220, 220, 35, 1, &bridge)
        .placeStructure(230, 230, TEST_TYPE_A, 2, &theirs);
    struct {
        // The slot under the cursor and the asking player go in; the refusal and the slot stored
        // as the target come out. A refused structure is still stored as the target: player 1
        // pointing at player 2's structure gets blocked 1 and that slot, while player 0 skips the
        // question of ownership.
        int32_t hovered;
        int32_t player;
        int32_t blocked;
        int32_t target;
    } cases[] = {
        {recordOf(main).linkSlots[1], 1, 0, main},  // a part names its main structure
        {theirs, 1, 1, theirs},
        {theirs, 0, 0, theirs},
        {bridge, 1, 1, bridge},
        {0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        // Must be cleared for each row, because an earlier pick of a corridor changes the answer
        // for other structures, as the end of this test shows.
        gMapGrid.corridorPicked = 0;
        gMapView.hoverStructure = c.hovered;
        gMapGrid.checkStructureUnderCursor(c.player);
        EXPECT_EQ(gMapGrid.placementBlocked, c.blocked) << c.hovered;
        EXPECT_EQ(gMapGrid.commandTarget, c.target) << c.hovered;
    }
    gMapView.hoverStructure = corridor;
    gMapGrid.checkStructureUnderCursor(1);
    EXPECT_EQ(gMapGrid.corridorPicked, 1);
    // This structure was accepted in the first row. It is refused now because a corridor was
    // picked just before and corridorPicked was not cleared.
    gMapView.hoverStructure = main;
    gMapGrid.checkStructureUnderCursor(1);
    EXPECT_EQ(gMapGrid.placementBlocked, 1);
}

TEST(PlacementTest, AStoreInLineIsTheNeighbourAWarehouseAsksFor) {
    PlacementFixture f;
    f.types.add(11, testStructureType(2)).add(100, testStructureType(2));
    int32_t store = 0;
    // The 2 x 2 store fills rows 198 and 199, so it touches the top edge of a site whose origin is
    // in row 200.
    f.world.placeStructure(200, 198, 11, 1, &store);
    EXPECT_EQ(gMapGrid.findAdjacentStructure(1, 200, 200, 3, -1), store);  // above, same x
    // The 3-wide site at 199 still touches the store, but the origins are not in line, and
    // touching alone is not enough.
    EXPECT_EQ(gMapGrid.findAdjacentStructure(1, 199, 200, 3, -1), 0);      // above, another x
    EXPECT_EQ(gMapGrid.findAdjacentStructure(2, 200, 200, 3, -1), 0);
    // The last argument asks for one type by number; -1 finds both the type 11 and the type 100
    // placed in this test.
    EXPECT_EQ(gMapGrid.findAdjacentStructure(1, 200, 200, 3, 11), store);
    int32_t annex = 0;
    f.world.placeStructure(210, 200, 100, 1, &annex);
    // The site covers 207 to 209 and the annex begins at 210. For a neighbour at the side it is y
    // that has to match, so the next line, one row up, finds nothing.
    EXPECT_EQ(gMapGrid.findAdjacentStructure(1, 207, 200, 3, -1), annex);  // right, same y
    EXPECT_EQ(gMapGrid.findAdjacentStructure(1, 207, 199, 3, -1), 0);
    EXPECT_EQ(gMapGrid.findAdjacentStructure(1, 210, 202, 3, -1), annex);  // above, same x
}

// A reason without a phrase gives a null pointer, for 0 as well as for a number lying between
// known ones such as 300. Callers have to test the result before using it as a string.
TEST(PlacementTest, ReasonPhrases) {
    EXPECT_STREQ(placementReasonPhrase(242), "computer\\placement_warning01");
    EXPECT_STREQ(placementReasonPhrase(245), "computer\\placement_warning04");
    EXPECT_STREQ(placementReasonPhrase(302), "computer\\placement_warning05");
    EXPECT_STREQ(placementReasonPhrase(522), "computer\\placement_warning08");
    EXPECT_EQ(placementReasonPhrase(0), nullptr);
    EXPECT_EQ(placementReasonPhrase(300), nullptr);
}

// ---- The preview -------------------------------------------------------------

uint16_t frame3(int32_t x, int32_t y) { return gMapGrid.spriteLayers[3].frame[slotOf(x, y)]; }
uint8_t set3(int32_t x, int32_t y) { return gMapGrid.spriteLayers[3].set[slotOf(x, y)]; }

// Fills the preview layer with a frame the preview is not expected to draw, so that a tile still
// holding it was left untouched.
void fillLayer3(uint16_t frame) {
    for (uint16_t& f : gMapGrid.spriteLayers[3].frame) f = frame;
}

TEST(PlacementPreview, ABlockedSiteIsMarkedTileByTileAndSolidTilesAreLeftAlone) {
    PlacementFixture f;
    fillLayer3(999);
    gMapGrid.peepCellHead[slotOf(201, 200)] = 2;
    f.world.flagSquare(202, 202, 1, TILE_STRUCTURE_SOLID);
    // The test comes before the preview, which shows the outcome of the latest run and does not
    // test the site itself.
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    ASSERT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
    gMapGrid.showPlacementPreview(200, 200, 0, 3);
    for (int32_t i = 0; i < 9; ++i) {
        // The index runs along the rows: i = 1 is (201, 200), the peep's tile with mark 55, and i
        // = 8 is (202, 202), the solid tile that keeps 999. The other seven get 62.
        const int32_t x = 200 + i % 3;
        const int32_t y = 200 + i / 3;
        const int32_t expected = x == 202 && y == 202 ? 999 : x == 201 && y == 200 ? 55 : 62;
        EXPECT_EQ(frame3(x, y), expected) << i;
    }
    EXPECT_EQ(set3(200, 200), 0);
    // The first tile to the right of the footprint, to catch a preview drawn too wide.
    EXPECT_EQ(frame3(203, 200), 999);
}

TEST(PlacementPreview, AFootprintOffTheMapDrawsNothing) {
    PlacementFixture f;
    fillLayer3(999);
    f.world.flagSquare(202, 202, 1, TILE_EDGE_OUTER);
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    ASSERT_EQ(gMapGrid.placementBlocked, PLACEMENT_OFF_MAP);
    gMapGrid.showPlacementPreview(200, 200, 0, 3);
    // Scans 5 x 5 tiles, the footprint and a ring of one tile around it, so a stray mark beside
    // the site is found too.
    for (int32_t dy = -1; dy < 4; ++dy) {
        for (int32_t dx = -1; dx < 4; ++dx) EXPECT_EQ(frame3(200 + dx, 200 + dy), 999);
    }
    EXPECT_EQ(gMapGrid.previewSpriteCount, 0);
}

TEST(PlacementPreview, GhostFramesFollowThePhaseWordTheViewAndTheFacing) {
    PlacementFixture f;
    f.types.add(92, testStructureType(2));
    // rotation, phase, expected first (1) or second (2) frame
    const int32_t cases[][3] = {{0, 80, 1}, {0, 81, 2}, {4, 80, 1}, {2, 80, 2}, {2, 81, 1}, {6, 81, 1}, {6, 80, 2}};
    for (const auto& c : cases) {
        // Rotations 0 and 4 show the first frame on the even phase 80, and 2 and 6 show it on the
        // odd phase 81. A quarter turn therefore swaps the two frames.
        gMapGrid.rotation = static_cast<MapRotation>(c[0]);
        gMapGrid.animationPhase = c[1];
        gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
        // The two frames are kept 200 apart, so the result tells which one was used whatever the
        // tile's offset adds.
        gMapGrid.cursorSet = 30;
        gMapGrid.cursorFrameA = 100;
        gMapGrid.cursorFrameB = 300;
        gMapGrid.showPlacementPreview(200, 200, 0, 3);
        for (int32_t i = 0; i < 9; ++i) {
            // Rotation steps by two for a quarter turn, so half of it picks one of four tile
            // orders: rotation 6 reads order[3]. The order gives the tile's own frame within the
            // picture.
            const int32_t o = gMapGrid.squareEntry(i, 3).order[c[0] / 2];
            EXPECT_EQ(frame3(200 + i % 3, 200 + i / 3), (c[2] == 1 ? 100 : 300) + o) << c[0] << " " << c[1];
            EXPECT_EQ(set3(200 + i % 3, 200 + i / 3), 30);
        }
    }
    // The half-size view draws the alternative graphics; item 492 adds four
    // frames a facing step.
    gMapGrid.rotation = MAP_ROTATION_0;
    gMapGrid.animationPhase = 80;
    gMapView.halfSize = 1;
    gMapGrid.editorFacing = 11;
    gMapGrid.testStructurePlacement(1, 210, 210, 492, 0, 2, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.altCursorSet = 31;
    gMapGrid.altCursorFrameA = 40;
    gMapGrid.showPlacementPreview(210, 210, 492, 2);
    EXPECT_EQ(set3(210, 210), 31);
    // 40 is the alternative first frame and 12 is three facing steps of four frames each, with
    // editorFacing at 11. The tile's order is added last.
    EXPECT_EQ(frame3(210, 210), 40 + 12 + gMapGrid.squareEntry(0, 2).order[0]);
    // Both words are global, so they are put back by hand for the tests that follow.
    gMapView.halfSize = 0;
    gMapGrid.editorFacing = 0;
}

TEST(PlacementPreview, ForceFieldProjectorsShowTheirCoverage) {
    PlacementFixture f;
    f.types.add(81, testStructureType(1)).add(82, testStructureType(1));
    // Masks out the two coverage bits, leaving other flags of the tile out of the comparison.
    auto cover = [](int32_t x, int32_t y) { return gMapGrid.tileFlags2[slotOf(x, y)] & (TILE2_COVER_1 | TILE2_COVER_2); };
    // None of the player's yet: coverage of the second kind.
    gMapGrid.testStructurePlacement(1, 200, 200, 0, 81, 1, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(200, 200, 0, 1);
    EXPECT_EQ(cover(200, 200), TILE2_COVER_2);
    f.world.placeStructure(230, 200, 81, 1);  // 30 tiles away
    // Coverage bits stay on the tile until cleared. Without this the bit from the previous preview
    // would mix with the new one and the equality below would fail.
    gMapGrid.clearPreviewTile(slotOf(200, 200));
    gMapGrid.testStructurePlacement(1, 200, 200, 0, 81, 1, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(200, 200, 0, 1);
    // With a projector of the player's 30 tiles off, the coverage changes to the first kind; the
    // one placed next, 10 tiles off, turns it back to the second.
    EXPECT_EQ(cover(200, 200), TILE2_COVER_1);
    f.world.placeStructure(210, 200, 81, 1);  // 10 tiles away
    gMapGrid.clearPreviewTile(slotOf(200, 200));
    gMapGrid.testStructurePlacement(1, 200, 200, 0, 81, 1, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(200, 200, 0, 1);
    EXPECT_EQ(cover(200, 200), TILE2_COVER_2);
    // A type-82 projector reaches 24 tiles.
    f.world.placeStructure(220, 230, 82, 1);
    gMapGrid.testStructurePlacement(1, 200, 230, 0, 82, 1, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(200, 230, 0, 1);
    // The new site lies 20 tiles from the projector at (220, 230), within its reach of 24.
    EXPECT_EQ(cover(200, 230), TILE2_COVER_2);
    gMapGrid.testStructurePlacement(1, 200, 240, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(200, 240, 0, 3);
    // An ordinary structure sets neither coverage bit, even with projectors on the map.
    EXPECT_EQ(cover(200, 240), 0u);
}

TEST(PlacementPreview, PartsSpotsAndTheirPictures) {
    // A static local is initialised once, on the first entry, so the definitions are built a
    // single time. The comma operator throws away the call's result and stores true.
    static const bool built = (buildDefinitions(), true);
    (void)built;
    PlacementFixture f;
    StructureTypeDef shown = testStructureType(2);
    // Puts the placement spot at (202, 201), the tile whose variant is set below and whose joint
    // picture is checked.
    shown.approachTiles[0] = {2, 1};
    // The first number is the object's definition and the next two its tile offset, so this part
    // is expected at (201, 200) and the one below it at (200, 201).
    shown.parts[0] = {100, 1, 0, 2, 0};   // shown in the preview, its action 0
    shown.parts[1] = {101, 0, 1, 0, -1};  // never shown
    f.types.add(TEST_TYPE_D, shown);
    gMapGrid.tileVariant[slotOf(202, 201)] = 13;
    gMapGrid.testStructurePlacement(1, 200, 200, 0, TEST_TYPE_D, 2, 1, PLACEMENT_FOR_INTERFACE);
    ASSERT_EQ(gMapGrid.placementBlocked, PLACEMENT_FREE);
    gMapGrid.showPlacementPreview(200, 200, 0, 2);
    EXPECT_EQ(set3(202, 201), PREVIEW_JOINT_SET);
    EXPECT_EQ(frame3(202, 201), 6);
    EXPECT_EQ(gMapGrid.previewSpriteCount, 1);
    const int32_t head = gMapGrid.previewSpriteHead[slotOf(201, 200)];
    // Entries are numbered from 1, because 0 in a tile's head or in a `next` ends the list.
    ASSERT_EQ(head, 1);
    const AnimObjectDef* def = animObjectDef(100);
    ASSERT_NE(def, nullptr);
    // The sprite takes its drawing offsets from the object's definition and not from the
    // structure's part.
    EXPECT_EQ(gMapGrid.previewSprites[1].offsetX, def->drawOffsetX);
    EXPECT_EQ(gMapGrid.previewSprites[1].offsetY, def->drawOffsetY);
    EXPECT_EQ(gMapGrid.previewSpriteHead[slotOf(200, 201)], 0);
}

TEST(PlacementPreview, ThirtySpritesAFrame) {
    static const bool built = (buildDefinitions(), true);
    (void)built;
    PlacementFixture f;
    // Odd numbers go to tile 201 and even ones to tile 200, fifteen each, so the two lists are
    // built interleaved in one shared array.
    for (int32_t n = 1; n <= 30; ++n) EXPECT_EQ(gMapGrid.addPreviewSprite(100, 0, 200 + n % 2, 200, 0), n);
    // The 31st sprite is refused with 0, and neither the count nor the head of its tile changes.
    EXPECT_EQ(gMapGrid.addPreviewSprite(100, 0, 210, 210, 0), 0);
    EXPECT_EQ(gMapGrid.previewSpriteCount, 30);
    EXPECT_EQ(gMapGrid.previewSpriteHead[slotOf(210, 210)], 0);
    // Each tile's list keeps its entries in the order they came.
    int32_t n = gMapGrid.previewSpriteHead[slotOf(200, 200)];
    int32_t seen = 0;
    // Tile 200 got the even entries, so its list must read 2, 4 and so on up to 30. Following
    // `next` in this order shows that new entries are added at the tail.
    for (int32_t expected = 2; n != 0; expected += 2, ++seen) {
        EXPECT_EQ(n, expected);
        n = gMapGrid.previewSprites[n].next;
    }
    EXPECT_EQ(seen, 15);
    EXPECT_EQ(gMapGrid.addPreviewSprite(0, 0, 200, 200, 0), 0);  // no such definition
    // Ending the frame frees all thirty entries, and numbering starts again at 1.
    gMapGrid.endPreviewFrame();
    EXPECT_EQ(gMapGrid.addPreviewSprite(100, 0, 200, 200, 0), 1);
}

// Adds nothing to the world drawing fixture and just gives these tests a suite name of their own.
class PlacementPreviewDrawTest : public worlddraw::WorldDrawTest {};

TEST_F(PlacementPreviewDrawTest, AfterAWorldDrawLayer3TheCoverageBitsAndTheListsAreClear) {
    ScopedStructureTypes types;
    StructureTypeDef shown = testStructureType(3);
    // The part sits one tile right and one down from the origin. For the site at (252, 249) that
    // is (253, 250), the tile whose sprite list is checked before the draw.
    shown.parts[0] = {100, 1, 1, 0, 0};
    types.add(TEST_TYPE_A, shown).add(81, testStructureType(3));
    gMapGrid.testStructurePlacement(1, 249, 249, 0, 81, 3, 1, PLACEMENT_FOR_INTERFACE);
    ASSERT_EQ(gMapGrid.placementBlocked, PLACEMENT_FREE);
    // The preview cursor is pointed at a set of the drawing fixture, with the same frame for both
    // phases, so the phase makes no difference to what is drawn.
    gMapGrid.cursorSet = worlddraw::STONES_SET;
    gMapGrid.cursorFrameA = 1;
    gMapGrid.cursorFrameB = 1;
    gMapGrid.showPlacementPreview(249, 249, 0, 3);
    gMapGrid.testStructurePlacement(1, 252, 249, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(252, 249, 0, 3);
    const int32_t centre = MapView::tileToSlot(250, 250);
    // These three checks make sure there is coverage, a sprite list and a layer 3 picture to
    // clear. Without them the checks after the draw could pass on a preview that had never been
    // shown.
    ASSERT_NE(gMapGrid.tileFlags2[centre] & TILE2_COVER_2, 0u);
    ASSERT_NE(gMapGrid.previewSpriteHead[MapView::tileToSlot(253, 250)], 0);
    ASSERT_EQ(gMapGrid.spriteLayers[3].set[centre], worlddraw::STONES_SET);
    gMapView.drawWorld();
    // Six by three tiles take in both previews side by side, 249 to 251 and 252 to 254.
    for (int32_t dy = 0; dy < 3; ++dy) {
        for (int32_t dx = 0; dx < 6; ++dx) {
            const int32_t t = MapView::tileToSlot(249 + dx, 249 + dy);
            EXPECT_EQ(gMapGrid.spriteLayers[3].frame[t], PREVIEW_CLEAR_FRAME) << dx << "," << dy;
            EXPECT_EQ(gMapGrid.spriteLayers[3].set[t], 0);
            EXPECT_EQ(gMapGrid.previewSpriteHead[t], 0);
            EXPECT_EQ(gMapGrid.tileFlags2[t] & (TILE2_COVER_1 | TILE2_COVER_2), 0u);
        }
    }
    EXPECT_EQ(gMapGrid.previewSpriteCount, 0);
}

TEST(PlacementPreview, ACorridorDragTestsEveryTileButTheLast) {
    PlacementFixture f;
    StructureTypeDef corridor = testStructureType(1);
    corridor.tag1014Value = 0;
    f.types.add(93, corridor);
    fillLayer3(999);
    gMapGrid.previewCorridorLine(1, 210, 210, 213, 212);
    // The longer of the two distances gives the steps: 3 across and 2 down make 3. The tested
    // tiles are (210, 210), (211, 211) and (212, 212), and the end tile (213, 212) is left out.
    EXPECT_EQ(gMapGrid.corridorLineSteps, 3);
    EXPECT_NE(frame3(210, 210), 999);
    EXPECT_NE(frame3(211, 211), 999);
    EXPECT_NE(frame3(212, 212), 999);
    EXPECT_EQ(frame3(213, 212), 999);
    // The line moves diagonally first, so this tile beside it must stay untouched.
    EXPECT_EQ(frame3(212, 211), 999);
    // A blocked piece is tested but not shown.
    fillLayer3(999);
    gMapGrid.peepCellHead[slotOf(211, 211)] = 1;
    gMapGrid.previewCorridorLine(1, 210, 210, 213, 212);
    // The blocked middle piece leaves its tile at 999, but the line goes on and the next piece is
    // still shown.
    EXPECT_EQ(frame3(211, 211), 999);
    EXPECT_NE(frame3(212, 212), 999);
    // Both ends must lie on the map.
    gMapGrid.previewCorridorLine(1, 10, 10, 13, 12);
    // With the ends off the map the step count falls to 0 and does not keep the 3 of the run
    // before.
    EXPECT_EQ(gMapGrid.corridorLineSteps, 0);
}

TEST(PlacementPreview, EditorItemsMarkTheBrushOrOneTile) {
    PlacementFixture f;
    gMapGrid.editorBrushRadius = 2;  // five tiles
    // item, mark, tiles marked
    const int32_t cases[][3] = {{521, 55, 5}, {4, 57, 5}, {44, 58, 1}, {12, 59, 5}, {18, 60, 5},
                                {520, 62, 5}, {445, 62, 1}, {350, 0, 0},  {492, 0, 0},  {300, 56, 5}};
    for (const auto& c : cases) {
        fillLayer3(999);
        gMapGrid.testEditorItemPlacement(200, 200, c[0]);
        // Holds for each row, also for items 350 and 492, which mark no tile. The blocked result
        // therefore does not tell whether anything was drawn.
        EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_BLOCKED);
        int32_t marked = 0;
        // Looks over 25 tiles although at most five should be marked, so marks outside the brush
        // raise the count and fail the row.
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                if (frame3(200 + dx, 200 + dy) == 999) continue;
                ++marked;
                EXPECT_EQ(frame3(200 + dx, 200 + dy), c[1]) << c[0];
            }
        }
        EXPECT_EQ(marked, c[2]) << c[0];
        // Where anything is marked, the tile pointed at must be among the marked ones and not
        // merely its neighbours.
        if (c[2] > 0) {
            EXPECT_EQ(frame3(200, 200), c[1]) << c[0];
        }
    }
    // Leaves the global brush radius at 7 for later tests instead of the 2 used here.
    gMapGrid.editorBrushRadius = 7;
}

}  // namespace

namespace {

// Sites from a command may name anything: every one is tested without
// reading outside the map, and one with a tile off the map is blocked 2.
TEST(PlacementTest, HostileSitesFromACommandStayOnTheMap) {
    PlacementFixture f;
    StructureTypeDef walled = testStructureType(4);
    walled.hasSurround = 1;
    // The spot lies outside both the 4 x 4 footprint and its ring, so it can be off the map while
    // all of those tiles are on it.
    walled.approachTiles[0] = {-3, 6};
    f.types.add(TEST_TYPE_D, walled);
    // A fixed start value makes the 3000 sites the same on each run, so a failure can be repeated.
    uint32_t state = 12345;
    auto next = [&](int32_t lo, int32_t hi) {
        // The unsigned product wraps round by definition. The low eight bits are dropped because
        // they repeat after short periods in such a generator. Both ends are included: next(0, 4)
        // can give any of five values.
        state = state * 1103515245u + 12345u;
        return lo + static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    const int32_t types[] = {TEST_TYPE_A, TEST_TYPE_B, TEST_TYPE_C, TEST_TYPE_D, TEST_TYPE_E};
    for (int32_t n = 0; n < 3000; ++n) {
        const int32_t x = next(-600, 1100);
        const int32_t y = next(-600, 1100);
        // Sizes run from -3 to 30, so zero and negative footprints are tried as well as ones
        // larger than the 25 refused at the end.
        const int32_t size = next(-3, 30);
        const int32_t type = types[next(0, 4)];
        gMapGrid.testStructurePlacement(1, x, y, 0, type, size, 1, PLACEMENT_IN_COMMAND);
        bool allOn = size > 0;
        // Type D has a surround, so its tested area grows by one on each side: with size 4 the
        // offsets run from -1 to 4.
        const int32_t grown = type == TEST_TYPE_D ? 1 : 0;
        for (int32_t dy = -grown; allOn && dy < size + grown; ++dy) {
            for (int32_t dx = -grown; allOn && dx < size + grown; ++dx) {
                allOn = MapView::isOnMap(x + dx, y + dy) != 0;
            }
        }
        // Checked in one direction only. A site wholly on the map may still be reported off it
        // because of a placement spot, which this loop does not work out. Sizes of 0 and below
        // have no tiles to judge by.
        if (!allOn && size > 0) {
            EXPECT_EQ(gMapGrid.placementBlocked, PLACEMENT_OFF_MAP) << x << "," << y << " " << size;
        }
        // The preview gets the same raw values, whatever the test said, and has to cope with them
        // too.
        gMapGrid.showPlacementPreview(x, y, 0, size);
    }
    // Draws once with whatever the 3000 previews have left on the layers and lists.
    gMapView.drawWorld();
    // Placing with a footprint the square table cannot hold is refused.
    EXPECT_EQ(gMapGrid.placeStructure(1, 200, 200, TEST_TYPE_A, 25, 0, 8, 0), 0);
}

}  // namespace
