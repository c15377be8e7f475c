// The rebuild passes: the ground a tick redraws after a change and what it
// leaves alone, the frames of every ground look, the map editor's field and
// block passes and their timers, and the see-through marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "support/call_log.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/rebuild_frames.h"

namespace {

using support::SmallWorld;

constexpr uint16_t SENTINEL = 9999;  // above every frame the passes write
constexpr int32_t CORRIDOR = 93;
constexpr int32_t POST = 81;  // a structure of one tile

// These helpers turn a tile into its slot and read the flat arrays by it. Frame and set come from
// layer 0, the ground; the checks on layer 1 index it directly.
int32_t slotOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
uint16_t frameAt(int32_t x, int32_t y) { return gMapGrid.spriteLayers[0].frame[slotOf(x, y)]; }
uint8_t setAt(int32_t x, int32_t y) { return gMapGrid.spriteLayers[0].set[slotOf(x, y)]; }
uint16_t codeAt(int32_t x, int32_t y) { return gMapGrid.terrainCode[slotOf(x, y)]; }

// Tile marks and pending rows are cleared together, since the passes work from both and a leftover
// from building the world could redraw ground a test did not ask for.
void clearMarks() {
    std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 0);
    gPathFinder.resetRebuildRows(0);
}

// Marks one tile (and the rows its walk touches) and runs both passes.
void redraw(int32_t x, int32_t y) {
    gPathFinder.markRebuildArea(1, x, y);
    // Structures are restamped before the ground is drawn, the same order the other tests here
    // keep when they run the two passes by hand.
    gMapGrid.restampStructures();
    gMapGrid.rebuildTerrainSprites();
}

class MapRebuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world_ member is built before SetUp runs, so marks made while building it are
        // dropped here and a test starts with nothing waiting to be redrawn.
        clearMarks();
        gGameMode.state = 0;
    }
    void TearDown() override {
        // The game mode and the interface are globals that outlive the fixture. An editor state or
        // a selected brush left behind would change how the next test's passes behave.
        gGameMode.state = 0;
        gInGameInterface.reset();
    }
    SmallWorld world_;
};

TEST_F(MapRebuildTest, ThePlacementTickRedrawsItsAreaOnlyAndStampsTheStructureOnce) {
    support::ScopedStructureTypes types;
    types.add(support::TEST_TYPE_A, support::testStructureType(3));
    int32_t s = 0;
    world_.seeAll();
    world_.placeStructure(150, 150, support::TEST_TYPE_A, 1, &s);
    ASSERT_NE(s, 0);
    // Filling the layer with a value the passes cannot write turns it into a record of the redraw:
    // after the tick, a tile that still holds it was not touched.
    std::fill(std::begin(gMapGrid.spriteLayers[0].frame), std::end(gMapGrid.spriteLayers[0].frame), SENTINEL);
    // The log opens after the structure is placed, so the count below is about the tick's own
    // stamping.
    support::CallLog log;
    gGameSession.worldTick();
    EXPECT_EQ(log.count("MapGrid::stampStructure(" + std::to_string(s) + ")"), 1);
    for (int32_t y = 135; y <= 165; ++y)
        for (int32_t x = 135; x <= 165; ++x) {
            // Distance in steps that may also go diagonally, so the area is a square: (155, 145)
            // is 5 steps away. Tiles up to 8 steps must be redrawn and tiles from 10 on must not;
            // ring 9 is left open.
            const int32_t steps = std::max(std::abs(x - 150), std::abs(y - 150));
            if (steps <= 8) {
                EXPECT_NE(frameAt(x, y), SENTINEL) << x << "," << y;
            }
            if (steps >= 10) {
                EXPECT_EQ(frameAt(x, y), SENTINEL) << x << "," << y;
            }
        }
    EXPECT_EQ(setAt(155, 145), SET_PLAIN_GROUND);
    EXPECT_EQ(gMapGrid.spriteLayers[1].set[slotOf(155, 145)], SET_GROUND_UNDERLAY);
    EXPECT_EQ(gMapGrid.spriteLayers[1].frame[slotOf(155, 145)], 1);
    // The tick emptied the pending rows: the next one redraws nothing.
    EXPECT_EQ(gPathFinder.hasRebuildRows(), 0);
    // The sentinel is laid down again because the first tick overwrote it; without that, a second
    // redraw of (155, 145) could not be told from none.
    std::fill(std::begin(gMapGrid.spriteLayers[0].frame), std::end(gMapGrid.spriteLayers[0].frame), SENTINEL);
    gGameSession.worldTick();
    EXPECT_EQ(frameAt(155, 145), SENTINEL);
}

TEST_F(MapRebuildTest, PlainGroundTurnsWithTheView) {
    struct Case {
        int32_t x, y, rotation, frame;
    };
    // The frame is block * 81 + order + 1. Tile (270, 270) starts a new 90 x 90 picture: unrotated
    // it is 0 * 81 + 80 + 1 = 81, at rotation 4 it is 99 * 81 + 0 + 1 = 8020. Nine tiles in x move
    // on ten blocks, nine in y move on one.
    const Case cases[] = {
        {270, 270, 0, 81},    // block 0, order 80
        {270, 270, 4, 8020},  // block 99, order 0
        {278, 278, 0, 1},     // the block's far corner comes first
        {279, 270, 0, 10 * 81 + 81},
        {270, 279, 0, 81 + 81},
        {270, 270, 2, 0},  // the turned views: against the picture's own rule
        {275, 281, 6, 0},
    };
    // Gives the order of a tile inside its 9 x 9 block, read from the grid's square table with the
    // entries laid out row by row.
    const auto order9 = [](int32_t c, int32_t r) { return gMapGrid.squareEntry(r * 9 + c, 9).order[0]; };
    for (const Case& c : cases) {
        clearMarks();
        gMapGrid.rotation = static_cast<MapRotation>(c.rotation);
        redraw(c.x, c.y);
        EXPECT_EQ(setAt(c.x, c.y), SET_PLAIN_GROUND);
        EXPECT_EQ(frameAt(c.x, c.y), plainGroundFrame(c.x, c.y, c.rotation, order9)) << c.x << "," << c.y;
        // The turned cases carry a frame of 0 as filler, so the literal is compared just for
        // rotations 0 and 4; rotations 2 and 6 rest on the comparison with plainGroundFrame above.
        if (c.rotation == 0 || c.rotation == 4) {
            EXPECT_EQ(frameAt(c.x, c.y), c.frame) << c.x << "," << c.y;
        }
    }
    // Every frame of the picture is used once per 90 x 90 tiles, in every
    // rotation.
    for (int32_t rotation : {0, 2, 4, 6}) {
        std::set<int32_t> frames;
        for (int32_t y = 0; y < 90; ++y)
            for (int32_t x = 0; x < 90; ++x) frames.insert(plainGroundFrame(x, y, rotation, order9));
        // 90 * 90 tiles giving 8100 different frames between 1 and 8100 means that none repeats
        // and none is skipped.
        EXPECT_EQ(frames.size(), 8100u) << rotation;
        EXPECT_EQ(*frames.begin(), 1) << rotation;
        EXPECT_EQ(*frames.rbegin(), 8100) << rotation;
    }
}

TEST_F(MapRebuildTest, TheSurroundSetFollowsCorridorsDamageAndLanding) {
    struct Case {
        const char* what;
        int32_t x, y;
        bool corridor, damaged, landing;
        int32_t set;
    };
    // Tile (250, 253) has remainder 1 by 3 on both axes, while 252 leaves 0, so moving up one row
    // is enough to lose the corridor set. Damage takes precedence over the corridor in the third
    // case.
    const Case cases[] = {
        {"beside a corridor, x mod 3 = y mod 3", 250, 253, true, false, false, SET_SURROUND_CORRIDOR},
        {"beside a corridor otherwise", 250, 252, true, false, false, SET_SURROUND_PLAIN},
        {"damaged beside a corridor", 250, 253, true, true, false, SET_SURROUND_DAMAGED},
        {"of a landing player", 250, 253, false, false, true, SET_SURROUND_LANDING},
        {"of a player who has not landed", 250, 253, false, false, false, SET_SURROUND_PLAIN},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the corridor, the damage mark and the landing word of
        // one case from deciding the next. The marks are cleared after it, as building may set
        // some.
        SmallWorld world;
        clearMarks();
        const int32_t t = slotOf(c.x, c.y);
        // Shape 2 goes into the surround bits. That shape picks its frame by row alone, 40 - y mod
        // 16, so row 253 gives 27 and row 252 gives 28 whichever set is chosen.
        gMapGrid.tileFlags2[t] |= 2u << TILE2_SURROUND_SHIFT;
        gMapGrid.surroundOwner[t] = 2;
        gGameSession.player(2)->landingWord = c.landing ? 1 : 0;
        if (c.corridor) world.putStructure(3, CORRIDOR, 2, c.x + 1, c.y);
        if (c.damaged) gMapGrid.damageMark[t] = 4;
        redraw(c.x, c.y);
        EXPECT_EQ(setAt(c.x, c.y), c.set) << c.what;
        EXPECT_EQ(frameAt(c.x, c.y), 40 - c.y % 16) << c.what;
    }
}

TEST(RebuildFrames, SurroundAndEdgeShapesOverEveryShapeAndVariant) {
    // Surround shapes by column (x - first x of the row) and row.
    const int32_t surround[16][2] = {
        {0, 0}, {9 + 5, 9 + 0}, {40 - 7, 40 - 0}, {41 + 5, 41 + 0}, {72 - 7, 72 - 0}, {5, 5}, {6, 6}, {3, 3},
        {4, 4}, {1, 1},         {2, 2},           {7, 7},           {8, 8},           {73 + 5, 73}, {104 - 7, 104},
        {105, 105},
    };
    // The first number of a pair is the frame at column 21, row 23, the second at column 16, row
    // 16, where both remainders are 0. Shapes 1, 3 and 13 add the column, 2, 4 and 14 subtract the
    // row, and the others have one fixed frame.
    for (int32_t sh = 0; sh < 16; ++sh) {
        EXPECT_EQ(surroundFrame(sh, 21, 23), surround[sh][0]) << sh;  // column 21 mod 16 = 5, row 23 mod 16 = 7
        EXPECT_EQ(surroundFrame(sh, 16, 16), surround[sh][1]) << sh;
        if (sh != 0) {
            // Remainder 15 is the far end of both directions: shape 1 reaches 9 + 15 = 24 and
            // shape 2 comes down to 40 - 15 = 25, so neighbouring ranges meet without overlapping.
            // Shape 0 is left out since it has no frame.
            EXPECT_GE(surroundFrame(sh, 15, 15), 1) << sh;
            EXPECT_LE(surroundFrame(sh, 15, 15), SURROUND_FRAMES) << sh;
        }
    }
    // Edge shapes: 1-4 by eight variants, 5-12 by four, anything else four more.
    const int32_t first[16] = {65, 1, 9, 17, 25, 33, 37, 41, 45, 49, 53, 57, 61, 65, 65, 65};
    // The variant wraps by the number of frames its shape owns. Shape 1 uses 1 to 8 and shape 2
    // starts at 9; shape 5 uses 33 to 36 and shape 6 starts at 37.
    const int32_t variants[16] = {4, 8, 8, 8, 8, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int32_t e = 0; e < 16; ++e)
        for (uint16_t v = 0; v < 16; ++v)
            EXPECT_EQ(edgeShapeFrame(e, v), first[e] + v % variants[e]) << e << " " << v;
    // A shape far outside the table falls into the same last group, 65 + 3 = 68, so a stray value
    // still gives a valid edge frame.
    EXPECT_EQ(edgeShapeFrame(255, 3), 68);
}

TEST(RebuildFrames, FieldAEdgeTableOverEveryMask) {
    struct Row {
        int32_t base, modulus;
        std::set<int32_t> masks;
    };
    // A mask has one bit per neighbour, corners on bits 0, 2, 4 and 6. Both corners around a side
    // count like the side itself: 5 (bits 0 and 2) shares a row with 2. With variant 13, that row
    // gives 1 + 13 % 8 = 6.
    const Row rows[] = {
        {1, 8, {2, 3, 5, 6, 7, 253}},
        {25, 8, {8, 12, 20, 24, 28, 247}},
        {45, 4, {14, 15, 30, 31, 63, 159, 191}},
        {17, 8, {32, 48, 80, 96, 112, 223}},
        {41, 4, {56, 60, 120, 124, 126, 252, 254}},
        {9, 8, {65, 127, 128, 129, 192, 193}},
        {33, 4, {131, 135, 195, 199, 207, 231, 239}},
        {37, 4, {224, 225, 240, 241, 243, 249, 251}},
        // Only a corner neighbour is other ground.
        {57, 4, {1}},
        {53, 4, {4}},
        {45, 4, {16}},
        {49, 4, {64}},
    };
    int32_t edges = 0;
    for (int32_t m = 0; m < 256; ++m) {
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (r.masks.count(m) != 0) row = &r;
        // The variants go past both moduli, so a missing wrap would show: 13 becomes 5 of 8 or 1
        // of 4.
        for (uint16_t v : {0, 1, 3, 6, 7, 13}) {
            const int32_t frame = fieldAEdgeFrame(static_cast<uint8_t>(m), v);
            if (row == nullptr) {
                EXPECT_EQ(frame, 0) << m;
            } else {
                EXPECT_EQ(frame, row->base + v % row->modulus) << m << " " << v;
                EXPECT_LE(frame, EDGE_FRAMES);
            }
        }
        edges += row != nullptr ? 1 : 0;
    }
    // The rows list 56 masks and the loop finds the same number, so no mask stands in two rows.
    // The other 200 must give frame 0.
    EXPECT_EQ(edges, 56);
    for (uint16_t v = 0; v < 8; ++v) EXPECT_EQ(fieldALineFrame(v), 65 + v % 4);
}

TEST_F(MapRebuildTest, GroundKindsItemGroundEmittersAndEdgeShapes) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint8_t detail;
        uint8_t edge;
        uint16_t variant;
        int32_t set, frame;
    };
    // Ground kinds use 1 + variant mod 16, so 45 gives 14 and 31 gives 16; item ground uses 1 +
    // variant mod 8, so 13 gives 6. The last two cases differ only in the field-B flag and both
    // give frame 40, so it is the set that tells them apart.
    const Case cases[] = {
        {"ground kind 1", TILE_GROUND_1, 0, 0, 45, SET_GROUND_KINDS, 14},
        {"ground kind 2", TILE_GROUND_2, 0, 0, 45, SET_GROUND_KINDS, 14},
        {"ground kind 2, high variant", TILE_GROUND_2, 0, 0, 31, SET_GROUND_KINDS, 16},
        {"item ground", TILE_ITEM, 0, 0, 13, SET_ITEM_GROUND, 6},
        {"a flat item's flag without an item", TILE_FLAT_ITEM, 0, 0, 2, SET_ITEM_GROUND, 3},
        {"an emitter", TILE_FIELD_A | TILE_EMITTER, 0, 0, 5, SET_FIELD_A_INNER, 1},
        {"an edge shape", 0, 0x2, 6, 7, SET_EDGE_SHAPES, 33 + 3 + 4},
        {"field B waits for the terrain pass", TILE_FIELD_B, 0x2, 6, 7, SET_FIELD_B, 33 + 7},
    };
    for (const Case& c : cases) {
        SmallWorld world;
        clearMarks();
        const int32_t t = slotOf(260, 240);
        gMapGrid.tileFlags[t] |= c.flags;
        gMapGrid.groundDetail[t] = c.detail;
        gMapGrid.edgeShape[t] = c.edge;
        gMapGrid.tileVariant[t] = c.variant;
        redraw(260, 240);
        EXPECT_EQ(setAt(260, 240), c.set) << c.what;
        EXPECT_EQ(frameAt(260, 240), c.frame) << c.what;
    }
}

// Field tiles and blocking terrain on a fixed tileVariant fixture.
class EditorPassTest : public MapRebuildTest {
protected:
    void SetUp() override {
        MapRebuildTest::SetUp();
        // The low four bits are cleared, so slot 5 gets 35 & 0xFFF0 = 32. Tests set those bits
        // themselves on the tiles where they matter, which keeps the blocks found predictable.
        for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) gMapGrid.tileVariant[s] = static_cast<uint16_t>((s * 7) & 0xFFF0);
    }
    static void markAll() {
        std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 2);
        // The 1 makes the rows pending, the reverse of the 0 in clearMarks. Tile marks without
        // pending rows would not be enough for a pass over the whole map.
        gPathFinder.resetRebuildRows(1);
    }
};

TEST_F(EditorPassTest, TwoFieldTilesInARowAreLineEdgesAndAWideFieldHasBlocks) {
    world_.flagSquare(200, 200, 1, TILE_FIELD_B).flagSquare(201, 200, 1, TILE_FIELD_B);
    markAll();
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_B);
    EXPECT_EQ(codeAt(200, 200), FIELD_EDGE | FIELD_LINE);
    EXPECT_EQ(codeAt(201, 200), FIELD_EDGE | FIELD_LINE);
    // The variant changes after the codes are made, so it can affect just the drawing: a line edge
    // of field B gets 21 + 5 = 26.
    gMapGrid.tileVariant[slotOf(200, 200)] = 5;
    gMapGrid.restampStructures();
    gMapGrid.rebuildTerrainSprites();
    EXPECT_EQ(setAt(200, 200), SET_FIELD_B);
    EXPECT_EQ(frameAt(200, 200), 21 + 5);

    // A 10 x 10 field: its ring is edge tiles, a corner's 2 x 2 has no line,
    // every inner tile either belongs to a block or is interior.
    world_.flagSquare(300, 300, 10, TILE_FIELD_A);
    gMapGrid.tileVariant[slotOf(301, 301)] = 0x35;  // may join: the 4 x 4 at its corner
    for (int32_t dy = 0; dy < 4; ++dy)
        for (int32_t dx = 0; dx < 4; ++dx) gMapGrid.tileVariant[slotOf(301 + dx, 301 + dy)] |= 1;
    markAll();
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_A);
    EXPECT_EQ(codeAt(300, 300), FIELD_EDGE);
    EXPECT_EQ(codeAt(304, 300), FIELD_EDGE);
    // The code packs the kind, the tile's place in the block from bit 6 and the corner's low
    // variant bits from bit 12. Place 6 is tile (303, 302), and the 5 comes from the corner's
    // 0x35.
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(codeAt(301 + i % 4, 301 + i / 4), FIELD_BLOCK_4 | (i << 6) | (5 << 12)) << i;
    std::map<int32_t, int32_t> kinds;
    for (int32_t y = 301; y < 309; ++y)
        for (int32_t x = 301; x < 309; ++x) {
            const uint16_t code = codeAt(x, y);
            // Counting tiles by kind lets the checks below spot a broken block: a 4 x 4 block cut
            // short would leave a count that 16 does not divide. The four kinds must add up to the
            // 8 x 8 = 64 inner tiles.
            ++kinds[code & FIELD_KIND_BITS];
            EXPECT_NE(code, FIELD_MAY_JOIN);
        }
    EXPECT_EQ(kinds[FIELD_EDGE], 0);
    EXPECT_EQ(kinds[FIELD_BLOCK_4] % 16, 0);
    EXPECT_EQ(kinds[FIELD_BLOCK_3] % 9, 0);
    EXPECT_EQ(kinds[FIELD_BLOCK_2] % 4, 0);
    EXPECT_EQ(kinds[FIELD_INTERIOR] + kinds[FIELD_BLOCK_2] + kinds[FIELD_BLOCK_3] + kinds[FIELD_BLOCK_4], 64);
    // An emitter tile takes no code.
    world_.flagSquare(305, 305, 1, TILE_EMITTER);
    // The code from the earlier pass is wiped first, so a value found afterwards could only have
    // been written by the second pass.
    gMapGrid.terrainCode[slotOf(305, 305)] = 0;
    markAll();
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_A);
    EXPECT_EQ(codeAt(305, 305), 0);
}

TEST_F(EditorPassTest, ASixBySixPatchGetsOneLargeBlockByItsCornersVariant) {
    for (const uint16_t corner : {uint16_t{0x00}, uint16_t{0x12}}) {
        SmallWorld world;
        world.flagSquare(200, 200, 6, TILE_BLOCKING);
        gMapGrid.tileVariant[slotOf(205, 205)] = corner;
        markAll();
        gMapGrid.rebuildBlockingTerrainSprites(1);
        // The bottom right tile decides. Bits from 4 up choose the size: 0x00 is even and gives 5,
        // 0x12 shifts to 1 and gives 6. A 5 x 5 block leaves 36 - 25 = 11 single tiles, a 6 x 6
        // block none. The low two bits become the variant, so 0x12 gives 2.
        const int32_t large = (corner >> 4) % 2 == 0 ? 5 : 6;
        std::map<int32_t, int32_t> sizes;
        for (int32_t y = 200; y < 206; ++y)
            for (int32_t x = 200; x < 206; ++x) ++sizes[blockCodeSize(codeAt(x, y))];
        EXPECT_EQ(sizes[large], large * large) << corner;
        EXPECT_EQ(sizes[1], 36 - large * large) << corner;
        EXPECT_EQ(blockCodeVariant(codeAt(205, 205)), corner & 3) << corner;
        // Every tile finds the same top-left from its order, and the block's
        // orders are those of the square.
        std::set<int32_t> orders;
        for (int32_t y = 206 - large; y < 206; ++y)
            for (int32_t x = 206 - large; x < 206; ++x) {
                const uint16_t code = codeAt(x, y);
                int32_t dx = 0;
                int32_t dy = 0;
                // The lookup turns an order back into the tile's offset in the square. Subtracting
                // it must lead to the same top left for the whole block, (201, 201) for size 5 or
                // (200, 200) for size 6.
                gMapGrid.findSquareEntryByOrder(blockCodeOrder(code), large, &dx, &dy);
                EXPECT_EQ(x - dx, 206 - large);
                EXPECT_EQ(y - dy, 206 - large);
                orders.insert(blockCodeOrder(code));
            }
        EXPECT_EQ(static_cast<int32_t>(orders.size()), large * large);
        // The terrain pass draws them from set 119.
        gMapGrid.restampStructures();
        gMapGrid.rebuildTerrainSprites();
        // Tile (203, 203) lies inside the large block for either size, so one check serves both
        // corner variants.
        const uint16_t code = codeAt(203, 203);
        EXPECT_EQ(setAt(203, 203), SET_BLOCKS);
        EXPECT_EQ(frameAt(203, 203), blockFrame(large, blockCodeVariant(code), blockCodeOrder(code)));
    }
}

TEST_F(EditorPassTest, BlockCodesOutsideTheirSizesDrawNothing) {
    world_.flagSquare(200, 200, 3, TILE_BLOCKING);
    // The second argument is the size: 0, 9 and 15 are not block sizes. The last code has a valid
    // size of 3 but order 9, while the orders of nine tiles stop at 8.
    for (const uint16_t code : {blockCode(0, 0, 0), blockCode(0, 9, 1), blockCode(0, 15, 2), blockCode(9, 3, 0)}) {
        gMapGrid.terrainCode[slotOf(201, 201)] = code;
        markAll();
        // Both pending flags are raised by hand on each round, so the passes have work to do for
        // the second and later codes too.
        gMapGrid.restampPending = gMapGrid.terrainPending = 1;
        gMapGrid.restampStructures();
        gMapGrid.rebuildTerrainSprites();
        EXPECT_EQ(frameAt(201, 201), 0) << std::hex << code;
        // Marking a block first has to find its top left from the code. With no such block it must
        // leave the tile's flags as they were.
        gMapGrid.markBlockAt(slotOf(201, 201), TILE2_SEE_THROUGH);
        EXPECT_EQ(gMapGrid.tileFlags2[slotOf(201, 201)] & TILE2_SEE_THROUGH, 0u) << std::hex << code;
    }
}

TEST_F(EditorPassTest, TheEditorWaitsTwoSecondsOrForTheBrushToBePutAway) {
    platform::FakeClock clock;
    // The timer holds the time of the last painting and 0 means nothing is waiting, so the fake
    // clock starts above 0.
    clock.ms = 1000;
    platform::ScopedClock scoped(clock.source());
    gGameMode.state = 12;
    world_.paintBlocking(250, 250, 3);
    EXPECT_EQ(gMapGrid.blockingTerrainTimer, 1000u);
    // At 2999 the paint is 1999 ms old and nothing runs; at 3000 the full 2000 ms have passed, the
    // pass writes the codes and the timer goes back to 0.
    clock.ms = 2999;
    gMapGrid.tickEditorRebuilds();
    EXPECT_EQ(codeAt(250, 250), 0);
    clock.ms = 3000;
    gMapGrid.tickEditorRebuilds();
    EXPECT_NE(codeAt(250, 250), 0);
    EXPECT_EQ(gMapGrid.blockingTerrainTimer, 0u);

    // Putting the field-B brush away runs its pass at once.
    gInGameInterface.commandMode = 26;
    // This tick lets the editor see the brush in hand. Putting it away is noticed as a change
    // between ticks, so the brush must have been held on an earlier one.
    gMapGrid.tickEditorRebuilds();
    world_.paintTerrain(280, 280, 1, TILE_FIELD_B);
    gMapGrid.tickEditorRebuilds();
    EXPECT_EQ(codeAt(280, 280), 0);
    gInGameInterface.commandMode = 0;
    gMapGrid.tickEditorRebuilds();
    EXPECT_EQ(codeAt(280, 280), FIELD_EDGE | FIELD_LINE);
    EXPECT_EQ(gMapGrid.fieldBTimer, 0u);

    // Outside the editor the timers wait.
    gGameMode.state = 14;
    world_.paintBlocking(300, 300, 1);
    // The paint is long overdue by now, yet no codes appear and the timer keeps its value, so the
    // work is not lost while the editor is closed.
    clock.ms = 60000;
    gMapGrid.tickEditorRebuilds();
    EXPECT_EQ(codeAt(300, 300), 0);
    EXPECT_NE(gMapGrid.blockingTerrainTimer, 0u);
}

TEST_F(EditorPassTest, APlacedGroundItemRunsTheEditorsLocalPassesAndTheRestamp) {
    platform::FakeClock clock;
    clock.ms = 500;
    platform::ScopedClock scoped(clock.source());
    gGameMode.state = 12;
    world_.flagSquare(250, 250, 2, TILE_BLOCKING).flagSquare(260, 260, 1, TILE_FIELD_A);
    // The local passes follow these marks, so the areas around the blocking square and the field
    // tile are marked by hand before the item is reported as placed.
    gPathFinder.markRebuildArea(3, 250, 250);
    gPathFinder.markRebuildArea(2, 260, 260);
    // Cleared so that the 1 found after the tick can only come from the placed item.
    gMapGrid.restampPending = 0;
    gMapGrid.groundItemPlaced = 1;
    gMapGrid.tickEditorRebuilds();
    EXPECT_EQ(gMapGrid.groundItemPlaced, 0);
    EXPECT_EQ(gMapGrid.restampPending, 1);
    EXPECT_EQ(blockCodeSize(codeAt(251, 251)), 2);
    EXPECT_EQ(codeAt(260, 260), FIELD_EDGE | FIELD_LINE);
    // The local block pass leaves a full one to the timer.
    EXPECT_EQ(gMapGrid.blockingTerrainTimer, 500u);
}

TEST_F(MapRebuildTest, TheRescanRenewsSeeThroughMarksEveryTwoHundredTicks) {
    // Both tiles get a one-tile block. The one at (250, 250) stands four diagonal steps in front
    // of the post placed at (246, 246); the one at (220, 250) has nothing behind it, so its mark
    // is stale.
    world_.flagSquare(250, 250, 1, TILE_BLOCKING).flagSquare(220, 250, 1, TILE_BLOCKING);
    gMapGrid.terrainCode[slotOf(250, 250)] = blockCode(0, 1, 0);
    gMapGrid.terrainCode[slotOf(220, 250)] = blockCode(0, 1, 0);
    world_.putStructure(2, POST, 1, 246, 246);
    gMapGrid.tileFlags2[slotOf(220, 250)] |= TILE2_SEE_THROUGH;  // in front of nothing
    gMapGrid.rescanOccupiedTiles(1);
    EXPECT_NE(gMapGrid.tileFlags2[slotOf(250, 250)] & TILE2_SEE_THROUGH, 0u);
    EXPECT_EQ(gMapGrid.tileFlags2[slotOf(220, 250)] & TILE2_SEE_THROUGH, 0u);
    gMapGrid.tileFlags2[slotOf(250, 250)] &= ~TILE2_SEE_THROUGH;
    gMapGrid.rescanRequest = 1;
    // An argument of 1 rescans at once, while 0 just counts a tick. After 199 counted ticks the
    // mark removed above is still missing; the 200th renews it and clears the request.
    for (int32_t tick = 1; tick < 200; ++tick) gMapGrid.rescanOccupiedTiles(0);
    EXPECT_EQ(gMapGrid.tileFlags2[slotOf(250, 250)] & TILE2_SEE_THROUGH, 0u);
    gMapGrid.rescanOccupiedTiles(0);
    EXPECT_NE(gMapGrid.tileFlags2[slotOf(250, 250)] & TILE2_SEE_THROUGH, 0u);
    EXPECT_EQ(gMapGrid.rescanRequest, 0);
}

TEST_F(MapRebuildTest, OccludersAreTallStructuresAndBlocksInFrontButNotThePeepsOwn) {
    buildDefinitions();
    support::ScopedStructureTypes types;
    // Depth grows by 16 a step after the first: step 15 is 14 * 16 = 224, within the tall type's
    // reach of 252, and step 21 is 20 * 16 = 320, beyond it.
    StructureTypeDef tall = support::testStructureType(1);
    tall.computedHeight = 300;  // further off, hides what stands up to 252 deep
    StructureTypeDef low = support::testStructureType(1);
    low.computedHeight = 169;
    types.add(support::TEST_TYPE_A, tall).add(support::TEST_TYPE_B, low);
    // The walk goes down and right from (200, 200): step n is (200 + n,
    // 200 + n), its neighbours (199 + n, 200 + n) and (201 + n, 200 + n).
    world_.putStructure(2, support::TEST_TYPE_A, 1, 203, 203)   // step 3
        .putStructure(3, support::TEST_TYPE_B, 1, 206, 205)      // beside step 5, too low
        .putStructure(4, support::TEST_TYPE_A, 1, 215, 215)      // step 15: depth 224
        .putStructure(5, support::TEST_TYPE_A, 1, 221, 221);     // step 21: depth 320
    world_.flagSquare(208, 207, 1, TILE_BLOCKING).flagSquare(216, 216, 1, TILE_BLOCKING);
    gMapGrid.terrainCode[slotOf(208, 207)] = blockCode(0, 1, 0);  // beside step 7
    gMapGrid.terrainCode[slotOf(216, 216)] = blockCode(0, 1, 0);  // step 16: too far for terrain
    // Reads the mark of the current view, a different bit from the TILE2_SEE_THROUGH that the
    // rescan renews.
    auto marked = [](int32_t x, int32_t y) { return (gMapGrid.tileFlags2[slotOf(x, y)] & TILE2_SEE_THROUGH_NOW) != 0; };
    gMapGrid.markOccludersOfTile(200, 200, 0);
    EXPECT_TRUE(marked(203, 203));
    EXPECT_FALSE(marked(206, 205));
    EXPECT_TRUE(marked(208, 207));
    EXPECT_TRUE(marked(215, 215));
    EXPECT_FALSE(marked(221, 221));
    EXPECT_FALSE(marked(216, 216));
    // A peep standing on structure 4's index: that one is its own.
    const int32_t peep = SmallWorld::placePeep(1, 200, 200);
    ASSERT_NE(peep, 0);
    // The walk learns which structure is the peep's own from the index on the peep's tile, so
    // writing 4 there is enough to exempt the one at (215, 215).
    gMapGrid.structureIndex[slotOf(200, 200)] = 4;
    // Without this the mark the first walk left on (215, 215) would still be there and hide that
    // the second walk passed over it.
    gMapGrid.clearViewMarks();
    gMapGrid.markOccludersOfTile(200, 200, peep);
    EXPECT_TRUE(marked(203, 203));
    EXPECT_FALSE(marked(215, 215));
}

TEST_F(MapRebuildTest, OccluderWalksNearTheBottomRowsStayOnTheMap) {
    // Blocking terrain of one-tile blocks over the whole bottom of the map,
    // the row ends included.
    for (int32_t y = 470; y < MAP_ROWS; ++y) {
        const int32_t first = MapView::firstSlotOfRow(y);
        for (int32_t c = 0; c < gMapGrid.rowWidth[y]; ++c) {
            // Blocking terrain on the row ends as well gives a walk that ran past the edge
            // something to mark, so the mistake would show.
            gMapGrid.tileFlags[first + c] |= TILE_BLOCKING;
            gMapGrid.terrainCode[first + c] = blockCode(0, 1, 0);
        }
    }
    for (const auto& [x, y] : {std::pair{250, 480}, std::pair{240, 485}, std::pair{248, 497}, std::pair{260, 490},
                               std::pair{230, 478}}) {
        gMapGrid.clearViewMarks();
        gMapGrid.markOccludersOfTile(x, y, 0);
        int32_t count = 0;
        // The whole map is searched, not just the area near the start, because a step past a row's
        // end could land on a slot in a quite different place.
        for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
            if ((gMapGrid.tileFlags2[s] & TILE2_SEE_THROUGH_NOW) == 0) continue;
            ++count;
            int32_t tx = 0;
            int32_t ty = 0;
            MapView::slotToTile(s, &tx, &ty);
            // Only the walk's tiles and their neighbours, before the edge.
            EXPECT_GE(tx, x) << x << "," << y;
            // The first step is already one row down, so the start's own row stays unmarked, while
            // the left neighbour of that step may share the start's column.
            EXPECT_GT(ty, y) << x << "," << y;
            EXPECT_LE(tx - x, 13) << x << "," << y;
        }
        // The diamond test comes first so that a slot is asked for just where a tile exists. From
        // (260, 490) the first step (261, 491) is past that row's last tile, 258; from (248, 497)
        // it reaches (249, 498), a marked row end. Both walks must mark nothing.
        const bool firstStepOnMap =
            isDiamondTile(x + 1, y + 1) && (gMapGrid.tileFlags[slotOf(x + 1, y + 1)] & TILE_OFF_MAP) == 0;
        EXPECT_EQ(count > 0, firstStepOnMap) << x << "," << y;
    }
}

}  // namespace
