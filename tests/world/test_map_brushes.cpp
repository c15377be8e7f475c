// The map editor's brushes and the area operations: the tiles of the walk
// a brush reaches, what each kind paints and refuses, area marks, the fog of
// one player, the area wipe, and commands whose words are hostile.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "world/map_commands.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

using support::SmallWorld;

// Checks what the brushes and area operations do to the map's global tables. A test makes a
// SmallWorld, prepares flags, zones, plants or fog, usually around tile (250, 250), applies an
// operation and reads the tables back by slot. Operations are reached in three ways: through the
// world's helpers, through the methods of gMapGrid, and through map_commands, whose functions
// return whether the command was taken. Because the tables are global, cases that need a fresh
// start make a new SmallWorld, and some tests zero a table themselves before the operation they
// measure.
constexpr int32_t POST = 81;  // a structure of one tile

int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
uint32_t flagsAt(int32_t x, int32_t y) { return gMapGrid.tileFlags[slotOf(x, y)]; }

// The tiles of a square that carry a flag, as (x, y) pairs.
std::vector<std::pair<int32_t, int32_t>> flaggedIn(int32_t x0, int32_t y0, int32_t size, uint32_t flag) {
    // Filled row by row from the top left corner. If flag holds several bits, one of them is
    // enough for a tile to count.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = y0; y < y0 + size; ++y)
        for (int32_t x = x0; x < x0 + size; ++x)
            if ((flagsAt(x, y) & flag) != 0) out.emplace_back(x, y);
    return out;
}

TEST(MapBrushes, RadiusIndexTwoReachesTheFiveTilesOfTheDiamond) {
    SmallWorld world;
    // The square spans 245 to 255 both ways, well past the brush, so the tiles around the diamond
    // show whether it reached too far.
    world.flagSquare(245, 245, 11, TILE_GROUND_1 | TILE_BLOCKING);
    world.clearTerrain(250, 250, 2);
    const std::vector<std::pair<int32_t, int32_t>> cleared = {{250, 249}, {249, 250}, {250, 250}, {251, 250}, {250, 251}};
    int32_t seen = 0;
    for (int32_t y = 245; y < 256; ++y)
        for (int32_t x = 245; x < 256; ++x) {
            const bool inside = std::find(cleared.begin(), cleared.end(), std::make_pair(x, y)) != cleared.end();
            EXPECT_EQ((flagsAt(x, y) & (TILE_GROUND_1 | TILE_BLOCKING)) == 0, inside) << x << "," << y;
            seen += inside ? 1 : 0;
        }
    EXPECT_EQ(seen, 5);
    // Every radius index reaches its count of tiles in open ground.
    for (int32_t r = 0; r <= 7; ++r) {
        // The window counted below runs from 230 to 270, which is 20 tiles to each side of the
        // brush's centre. Index 2, for one, has to give 5 again.
        SmallWorld fresh;
        fresh.paintTerrain(250, 250, r, TILE_GROUND_2);
        EXPECT_EQ(static_cast<int32_t>(flaggedIn(230, 230, 41, TILE_GROUND_2).size()), AREA_COUNT[r]) << r;
    }
}

TEST(MapBrushes, ABrushStopsAtTheFirstTileOutsideThePlayableArea) {
    SmallWorld world(400);
    // A tile on the playable boundary whose upper neighbour is playable and
    // whose right neighbour, the walk's third tile, is not.
    int32_t sx = -1;
    int32_t sy = -1;
    for (int32_t y = 60; y < 440 && sx < 0; ++y)
        for (int32_t x = 60; x < 440 && sx < 0; ++x) {
            // Both neighbours have to lie on the diamond before their flags are looked up by slot.
            if (!isDiamondTile(x, y - 1) || !isDiamondTile(x + 1, y)) continue;
            if ((flagsAt(x, y) & TILE_OFF_MAP) == 0 && (flagsAt(x, y - 1) & TILE_OFF_MAP) == 0 &&
                (flagsAt(x + 1, y) & TILE_OFF_MAP) != 0) {
                sx = x;
                sy = y;
            }
        }
    ASSERT_GE(sx, 0);
    // The walk ends at the off-map tile instead of stepping over it. Radius index 3 would reach
    // more than the 5 tiles of index 2 in open ground, but here the start and the tile above it
    // are painted and nothing from the third on.
    world.paintTerrain(sx, sy, 3, TILE_FIELD_B);
    const auto painted = flaggedIn(sx - 5, sy - 5, 11, TILE_FIELD_B);
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_NE(flagsAt(sx, sy) & TILE_FIELD_B, 0u);
    EXPECT_NE(flagsAt(sx, sy - 1) & TILE_FIELD_B, 0u);
}

TEST(MapBrushes, EachPaintKindSetsItsBitAndClearsWhatItReplaces) {
    struct Case {
        uint32_t kind;
        uint32_t before;
        uint32_t after;  // the flag bits of interest after painting
    };
    // Bits outside this mask do not take part in the comparison, so a case need not list them.
    constexpr uint32_t WATCHED = TILE_ITEM | TILE_FLAT_ITEM | TILE_BLOCKING | TILE_GROUND_1 | TILE_GROUND_2 |
                                 TILE_FIELD_A | TILE_FIELD_B | TILE_EMITTER;
    const Case cases[] = {
        {TILE_ITEM, TILE_GROUND_1 | TILE_FIELD_A | TILE_BLOCKING, TILE_ITEM},
        {TILE_GROUND_2, TILE_ITEM | TILE_GROUND_1 | TILE_FIELD_B, TILE_GROUND_2},
        {TILE_GROUND_1, TILE_FLAT_ITEM | TILE_GROUND_2 | TILE_EMITTER, TILE_GROUND_1},
        // The fields keep ground kind 2 under them.
        {TILE_FIELD_B, TILE_GROUND_2 | TILE_FIELD_A | TILE_EMITTER, TILE_GROUND_2 | TILE_FIELD_B},
        {TILE_FIELD_A, TILE_GROUND_2 | TILE_FIELD_B | TILE_BLOCKING, TILE_GROUND_2 | TILE_FIELD_A},
        // An emitter only on field A, which stays; on plain ground nothing.
        {TILE_EMITTER, TILE_FIELD_A | TILE_ITEM, TILE_FIELD_A | TILE_EMITTER},
        {TILE_EMITTER, 0, 0},
        {TILE_EMITTER, TILE_GROUND_1, TILE_GROUND_1},
    };
    for (const Case& c : cases) {
        SmallWorld world;
        world.flagSquare(250, 250, 1, c.before);
        // The seeded detail tells a real paint from a refused one: painting resets it to 0, while
        // an emitter on bare ground or on ground kind 1 leaves the 16.
        gMapGrid.groundDetail[slotOf(250, 250)] = 16;
        world.paintTerrain(250, 250, 1, c.kind);
        EXPECT_EQ(flagsAt(250, 250) & WATCHED, c.after) << std::hex << c.kind << " over " << c.before;
        // Equal flags before and after stand for a refused paint. A new case whose paint is
        // accepted but changes no flag would break this rule.
        EXPECT_EQ(gMapGrid.groundDetail[slotOf(250, 250)], c.after == c.before ? 16 : 0) << std::hex << c.kind;
    }
}

TEST(MapBrushes, PaintSkipsStructuresAndVegetationAndTheClearBrushSkipsPlants) {
    SmallWorld world;
    // The tiles of the diamond get different states: a structure in the centre, a vegetation entry
    // above, an open structure flag below, a plant flag with ground kind 1 on the left, and
    // nothing on the right.
    gMapGrid.structureIndex[slotOf(250, 250)] = 1;
    gMapGrid.vegIndex[slotOf(250, 249)] = 7;
    world.flagSquare(250, 251, 1, TILE_STRUCTURE_OPEN).flagSquare(249, 250, 1, TILE_PLANT | TILE_GROUND_1);
    world.paintTerrain(250, 250, 2, TILE_FIELD_A);
    EXPECT_EQ(flagsAt(250, 250) & TILE_FIELD_A, 0u);
    EXPECT_EQ(flagsAt(250, 249) & TILE_FIELD_A, 0u);
    EXPECT_EQ(flagsAt(250, 251) & TILE_FIELD_A, 0u);
    // The plant flag alone does not stop paint, so field A replaces ground kind 1 here, whereas
    // the vegetation entry above the centre did stop it.
    EXPECT_EQ(flagsAt(249, 250) & (TILE_FIELD_A | TILE_GROUND_1), TILE_FIELD_A);
    EXPECT_NE(flagsAt(251, 250) & TILE_FIELD_A, 0u);
    world.clearTerrain(250, 250, 2);
    EXPECT_NE(flagsAt(249, 250) & TILE_FIELD_A, 0u);  // a blocking plant's tile keeps its ground
    EXPECT_EQ(flagsAt(251, 250) & TILE_FIELD_A, 0u);
}

TEST(MapBrushes, EmittersJoinTheListUpToItsThousandEntries) {
    SmallWorld world;
    // An emitter needs field A under it, so the field is laid first; without it the strokes below
    // would add nothing to the list.
    world.paintFieldA(200, 200, 60);
    world.paintTerrain(210, 210, 2, TILE_EMITTER);
    EXPECT_EQ(gMapGrid.emitterCount, 5);
    EXPECT_EQ(gMapGrid.emitterSlots[0], slotOf(210, 209));
    // Sixteen large strokes in a grid of four by four, centred on 205, 218, 231 and 244 both ways,
    // drive the list to its limit. The count has to end at EMITTER_SLOTS exactly.
    for (int32_t k = 0; k < 16; ++k) world.paintTerrain(205 + (k % 4) * 13, 205 + (k / 4) * 13, 7, TILE_EMITTER);
    EXPECT_EQ(gMapGrid.emitterCount, EMITTER_SLOTS);
}

TEST(MapBrushes, GroundDetailTwoNeedsAClearNeighbourhood) {
    struct Case {
        const char* what;
        uint32_t flags;       // on the start tile
        uint8_t ownDetail;    // of the start tile
        uint8_t neighbourDetail;  // of the tile to its lower right
        int32_t value;
        uint8_t expected;
    };
    // A refused value leaves the old detail in place: 0x20 stays when 2 is asked for, and 5 stays
    // when 7 is. Value 2 also looks at the neighbours, while 32 is stored beside the same 0x20
    // tile. Ground matters too: 16 is refused on field A, but 64 goes over item ground.
    const Case cases[] = {
        {"open ground", 0, 0, 0, 2, 2},
        {"beside a 0x20 neighbour", 0, 0, 0x20, 2, 0},
        {"on a 0x20 tile", 0, 0x20, 0, 2, 0x20},
        {"on ground kind 1", TILE_GROUND_1, 0, 0, 2, 0},
        {"on field A", TILE_FIELD_A, 0, 0, 16, 0},
        {"value 32 beside a 0x20 neighbour", 0, 0, 0x20, 32, 32},
        {"value 64 over item ground", TILE_ITEM, 0, 0, 64, 64},
        {"a value that is no detail", 0, 5, 0, 7, 5},
    };
    for (const Case& c : cases) {
        SmallWorld world;
        world.flagSquare(250, 250, 1, c.flags);
        gMapGrid.groundDetail[slotOf(250, 250)] = c.ownDetail;
        gMapGrid.groundDetail[slotOf(251, 251)] = c.neighbourDetail;
        // The terrain kind is 0, so the stroke is about the detail value alone.
        world.paintTerrain(250, 250, 1, 0, c.value);
        EXPECT_EQ(gMapGrid.groundDetail[slotOf(250, 250)], c.expected) << c.what;
    }
}

TEST(MapBrushes, AreaMarksStoreTheValueLessEightOnZonedOrPlantedTiles) {
    SmallWorld world;
    world.walkableSquare(245, 245, 11);
    // Two neighbours lose their zone and one of them gets a plant, which separates the two
    // conditions: either a zone or a plant is enough for a mark.
    gMapGrid.zoneMap[slotOf(250, 251)] = 0;
    gMapGrid.zoneMap[slotOf(251, 250)] = 0;
    gMapGrid.vegIndex[slotOf(251, 250)] = 12;
    const int32_t start = slotOf(250, 250);
    gMapGrid.brushSetAreaMark(1, start, 250, 9, 2);
    EXPECT_EQ(gMapGrid.areaMark[slotOf(250, 250)], 1);
    EXPECT_EQ(gMapGrid.areaMark[slotOf(251, 250)], 1);  // a plant outside every zone
    EXPECT_EQ(gMapGrid.areaMark[slotOf(250, 251)], 0);  // neither zone nor plant
    EXPECT_EQ(gMapGrid.areaMark[slotOf(252, 250)], 0);  // beyond the area
    // 39 - 8 = 31 is the largest mark; the hostile words test shows 40 refused.
    gMapGrid.brushSetAreaMark(1, start, 250, 39, 1);
    EXPECT_EQ(gMapGrid.areaMark[slotOf(250, 250)], 31);
    // 8 - 8 = 0 equals no mark, so this value erases what the earlier strokes stored on both
    // tiles.
    gMapGrid.brushSetAreaMark(1, start, 250, 8, 2);
    EXPECT_EQ(gMapGrid.areaMark[slotOf(250, 250)], 0);
    EXPECT_EQ(gMapGrid.areaMark[slotOf(251, 250)], 0);
}

TEST(MapBrushes, FogModesActOnTheIssuingPlayersMapOnly) {
    SmallWorld world;
    world.seeAll();
    // An odd value on player 1's map, which would be lost if player 2's command wrote there.
    gMapGrid.fogOf(1)[slotOf(100, 100)] = 90;
    // 343 fogs the whole map and leaves the area seen, so a count over all tiles has to find just
    // the 5 of radius index 2.
    ASSERT_TRUE(map_commands::fog(2, 250, 250, 2, 343));
    const uint8_t* two = gMapGrid.fogOf(2);
    int32_t seen = 0;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) seen += two[s] != FOG_UNSEEN ? 1 : 0;
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(two[slotOf(250, 250)], 0);
    EXPECT_EQ(two[slotOf(250, 251)], 0);
    for (int32_t p : {1, 3, 4}) EXPECT_EQ(gMapGrid.fogOf(p)[slotOf(300, 300)], 0) << p;
    EXPECT_EQ(gMapGrid.fogOf(1)[slotOf(100, 100)], 90);

    // 341 hides the area, 340 shows it again, 342 shows the whole map.
    gMapGrid.setFogAround(3, 300, 300, 1, 341);
    EXPECT_EQ(gMapGrid.fogOf(3)[slotOf(300, 300)], FOG_UNSEEN);
    EXPECT_EQ(gMapGrid.fogOf(3)[slotOf(301, 300)], 0);
    gMapGrid.setFogAround(3, 300, 300, 1, 340);
    EXPECT_EQ(gMapGrid.fogOf(3)[slotOf(300, 300)], 0);
    // The centre is far from the tile checked, which the 343 above had left unseen. Finding it
    // seen shows that the whole map was opened and not an area.
    gMapGrid.setFogAround(2, 10, 250, 0, 342);
    EXPECT_EQ(gMapGrid.fogOf(2)[slotOf(400, 250)], 0);
    // Player 0 (the world reset) fogs all four maps.
    gMapGrid.setFogAround(0, 250, 250, 0, 343);
    for (int32_t p = 1; p <= 4; ++p) EXPECT_EQ(gMapGrid.fogOf(p)[slotOf(250, 250)], FOG_UNSEEN) << p;
}

TEST(MapBrushes, TheWipeRemovesVegetationCondemnsStructuresAndEndsUnits) {
    SmallWorld world;
    const int32_t plant = SmallWorld::placePlant(VEG_BAMBOO, 250, 250);
    const int32_t item = SmallWorld::placeGroundItem(GROUND_ITEM_TURF, 251, 250, 16);
    ASSERT_NE(plant, 0);
    ASSERT_NE(item, 0);
    world.putStructure(4, POST, 1, 250, 252).putStructure(5, POST, 1, 300, 300);
    ASSERT_EQ(gMapGrid.structureIndex[slotOf(250, 252)], 4);
    StructureRecord& main = SmallWorld::structure(4);
    // The link needs both the slot and the matching serial. Structure 5 stands about 50 tiles
    // away, outside the wipe, so its doom has to come through this link.
    main.linkSlots[1] = 5;
    main.linkSerials[1] = SmallWorld::structure(5).serial;
    const int32_t peep = SmallWorld::placePeep(1, 249, 250);
    world.flyLine(21, 1, 250, 251);
    const int32_t fly = world.lastFlies()[0];
    ASSERT_NE(peep, 0);
    ASSERT_NE(fly, 0);
    // Two detail bits go in: the wipe has to drop 0x2 and keep 0x10.
    gMapGrid.groundDetail[slotOf(249, 251)] = 0x2 | 0x10;
    gMapGrid.edgeShape[slotOf(249, 251)] = 7;
    const int32_t far = SmallWorld::placePlant(VEG_BAMBOO, 260, 260);
    // Zeroed after the placing and right before the wipe, so the marks checked below are the
    // wipe's own.
    std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 0);

    // Plants and ground items are gone at once, but structures, peeps and flies are given an
    // ending state and their records can still be read by slot.
    ASSERT_TRUE(map_commands::wipeArea(250, 251, 4));
    EXPECT_EQ(gMapGrid.vegIndex[slotOf(250, 250)], 0);
    EXPECT_EQ(gVegetationManager.recordInSlot(plant), nullptr);
    EXPECT_EQ(gVegetationManager.groundItemInSlot(item), nullptr);
    EXPECT_EQ(SmallWorld::structure(4).state, STRUCTURE_DOOMED);
    EXPECT_EQ(SmallWorld::structure(5).state, STRUCTURE_DOOMED);  // linked, far away
    EXPECT_EQ(gPeepManager.peepInSlot(peep)->state, PEEP_TO_DELETE);
    EXPECT_EQ(gFlyPool.flyInSlot(fly)->state, FLY_REMOVED);
    EXPECT_EQ(gMapGrid.groundDetail[slotOf(249, 251)], 0x10);
    EXPECT_EQ(gMapGrid.edgeShape[slotOf(249, 251)], 0);
    EXPECT_EQ(gPathFinder.zonesDirty, 1);
    // The ground is redrawn 7 steps round the item's tile.
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(251, 257)], 2);
    // One row further, 258 - 250 = 8 steps from the item, the ground is left alone.
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(251, 258)], 0);
    EXPECT_NE(gVegetationManager.recordInSlot(far), nullptr);
}

TEST(MapBrushes, StrokesMarkTheGroundAroundForTheRebuildAndTheEditorPasses) {
    SmallWorld world;
    std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 0);
    ASSERT_TRUE(map_commands::brush(250, 250, 1, BRUSH_MODE_BLOCKING));
    EXPECT_NE(flagsAt(250, 250) & TILE_BLOCKING, 0u);
    // The path finder's area of 9 levels: the stroke's tile and 8 steps
    // round it.
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(258, 242)], 2);
    // Together with (258, 242) this is the opposite corner, 8 off in both directions, so the
    // marked area is a square and not a diamond like the brush.
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(242, 258)], 2);
    EXPECT_EQ(gMapGrid.rebuildMark[slotOf(260, 250)], 0);
    EXPECT_EQ(gMapGrid.groundItemPlaced, 1);
    // The range of rows has to cover at least 242 to 258. It may be wider, hence no exact
    // comparison.
    EXPECT_LE(gPathFinder.rebuildRowFirst, 242);
    EXPECT_GE(gPathFinder.rebuildRowLast, 258);
    ASSERT_TRUE(map_commands::brush(250, 250, 1, BRUSH_MODE_CLEAR));
    EXPECT_EQ(flagsAt(250, 250) & TILE_BLOCKING, 0u);
}

TEST(MapBrushes, HostileCommandWordsChangeNothing) {
    SmallWorld world;
    // Walkable, visible ground with field A on it gives a wrongly accepted command something to
    // change.
    world.walkableSquare(240, 240, 20).seeAll(1).paintFieldA(245, 245, 10);
    // An accepted blocking brush sets this to 1, as the stroke test shows, so it has to start at 0
    // to be a witness.
    gMapGrid.groundItemPlaced = 0;
    // Whole tables are copied, so a change far from (250, 250) is noticed too. Of the fog maps,
    // player 1's is the one compared.
    std::vector<uint32_t> flags(std::begin(gMapGrid.tileFlags), std::end(gMapGrid.tileFlags));
    std::vector<uint8_t> marks(std::begin(gMapGrid.areaMark), std::end(gMapGrid.areaMark));
    std::vector<uint8_t> fog(gMapGrid.fogOf(1), gMapGrid.fogOf(1) + MAP_TILE_COUNT);
    std::vector<uint8_t> detail(std::begin(gMapGrid.groundDetail), std::end(gMapGrid.groundDetail));

    // Radius index 9 lies past the highest one used, 7. The calls after it spoil a coordinate,
    // mode, kind, player, value or radius in turn, and one refusal has to be enough to drop the
    // command.
    EXPECT_FALSE(map_commands::brush(250, 250, 9, BRUSH_MODE_BLOCKING));
    EXPECT_FALSE(map_commands::brush(600, 250, 2, BRUSH_MODE_BLOCKING));
    EXPECT_FALSE(map_commands::brush(250, 65535, 2, BRUSH_MODE_CLEAR));
    EXPECT_FALSE(map_commands::brush(0, 0, 2, BRUSH_MODE_CLEAR));  // a corner off the diamond
    EXPECT_FALSE(map_commands::brush(250, 250, 2, 2));
    EXPECT_FALSE(map_commands::paint(1, 250, 250, 2, 0x12345, 0));
    EXPECT_FALSE(map_commands::paint(1, 250, 250, 255, TILE_FIELD_B, 0));
    EXPECT_FALSE(map_commands::paint(9, 250, 250, 2, TILE_FIELD_B, 0));
    // Mark values run from 8 to 39, so 40 and the 7 on the next line are the first ones outside at
    // either end.
    EXPECT_FALSE(map_commands::areaMark(1, 250, 250, 40, 2));
    EXPECT_FALSE(map_commands::areaMark(1, 250, 250, 7, 2));
    EXPECT_FALSE(map_commands::areaMark(1, 250, 250, 9, 8));
    // Fog modes run from 340 to 343; 344 here and 339 further down are the neighbours on both
    // sides.
    EXPECT_FALSE(map_commands::fog(1, 250, 250, 2, 344));
    EXPECT_FALSE(map_commands::fog(1, 250, 250, 12, 341));
    EXPECT_FALSE(map_commands::wipeArea(250, 500, 2));
    EXPECT_FALSE(map_commands::wipeArea(250, 250, 8));
    // The grid's own operations refuse the same, for the callers that
    // reach them without a command.
    const int32_t start = slotOf(250, 250);
    // No result is looked at for these calls. The comparison with the copies is what shows that
    // they were refused, so they have to stay before it.
    gMapGrid.brushPaintTerrain(1, start, 250, 9, TILE_FIELD_B, 0);
    gMapGrid.brushPaintTerrain(1, start, 250, 2, 0x12345, 0);
    gMapGrid.brushPaintBlocking(start, 600, 2);
    gMapGrid.brushClearTerrain(start + 5000, 250, 2);
    gMapGrid.brushSetAreaMark(1, start, 250, 40, 2);
    gMapGrid.setFogAround(1, 250, 250, 2, 339);
    gMapGrid.setFogAround(5, 250, 250, 2, 341);
    gMapGrid.wipeArea(-1, 250, 2);

    EXPECT_TRUE(std::equal(flags.begin(), flags.end(), std::begin(gMapGrid.tileFlags)));
    EXPECT_TRUE(std::equal(marks.begin(), marks.end(), std::begin(gMapGrid.areaMark)));
    EXPECT_TRUE(std::equal(fog.begin(), fog.end(), gMapGrid.fogOf(1)));
    EXPECT_TRUE(std::equal(detail.begin(), detail.end(), std::begin(gMapGrid.groundDetail)));
    EXPECT_EQ(gMapGrid.groundItemPlaced, 0);
    EXPECT_EQ(gMapGrid.blockingTerrainTimer, 0u);
    EXPECT_EQ(gMapGrid.fieldBTimer, 0u);
}

}  // namespace
