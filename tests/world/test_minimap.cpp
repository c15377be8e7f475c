// The minimap picture's tile colours and layout, the panel, clicks on it,
// and the packed preview map files carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/fly_pool.h"
#include "gfx/pixel_format.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/tile_flags.h"
#include "world/vegetation_manager.h"

namespace {

using support::SmallWorld;

// Red and blue have five bits in both formats, while green has five in the first and six in the
// second, so one colour has two expected words.
constexpr uint32_t FORMATS[2] = {PIXEL_FORMAT_555, PIXEL_FORMAT_565};

// Follows the minimap from tiles to files: drawTerrainRows fills gMinimap.picture with tile
// colours, drawPanel shows part of it on a surface and adds dots for units, and renderFullImage,
// packPreview and unpackPreview work on previewPicture. Each test starts on a fresh SmallWorld and
// a reset minimap. Colours are written in the display's format, so a test that compares colours
// sets gDisplay.pixelFormat before it draws.
class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override { start(500); }
    void TearDown() override {
        // The display, game mode and mouse are globals that outlive the fixture, so what the tests
        // change in them is put back here.
        gDisplay.pixelFormat = savedFormat_;
        gGameMode.state = 0;
        gGameMode.subState = SUBSTATE_NORMAL;
        gMouseInput.rightDown = 0;
        gMinimap.reset();
    }

    // Tests call this again to change the map size or to get unmarked tiles. The minimap is reset
    // after the new world exists, so the next draw starts from that world.
    void start(int32_t size) {
        world_ = std::make_unique<SmallWorld>(size);
        // Without this, fog would darken the tile colours that the tests compare; the fog test
        // sets its own levels afterwards.
        world_->seeAll();
        gMinimap.reset();
        // The view's size is written straight into its fields, with no display mode involved, so
        // results that depend on it have fixed inputs.
        gMapView.visibleColumns = 25;
        gMapView.visibleRows = 64;
    }

    // The screen-row entry's slot in the current rotation.
    static int32_t entrySlot(int32_t row, int32_t entry) {
        // Two screen rows take 501 entries together: 250 for the even row, then 251 for the odd
        // one. Row 251 therefore starts at 125 * 501 + 250 = 62875, and its entry 120 is index
        // 62995 of the rotation's table.
        return gMapView.screenSlotAt(gMapGrid.rotation, static_cast<int64_t>(row / 2) * 501 + (row % 2) * 250 + entry);
    }

    static uint16_t pixel(int32_t x, int32_t y) { return gMinimap.picture[y * 250 + x]; }

    // Ground variants that differ from tile to tile, so a misplaced
    // entry shows.
    static void varyGround() {
        // The mask keeps the variant in 0 to 7: slots 0, 1 and 2 get 0, 7 and 6.
        for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) gMapGrid.tileVariant[s] = static_cast<uint16_t>((s * 7 + s / 3) & 7);
    }

    // Read when the fixture object is built, which is before SetUp, so it holds the format from
    // before the test.
    uint32_t savedFormat_ = gDisplay.pixelFormat;
    std::unique_ptr<SmallWorld> world_;
};

// Returns the lowest type number from 1 to 155 whose definition has this class, or 0 if there is
// none. The definitions are built on first use, which a missing definition of type 1 reveals.
int32_t typeOfMinimapClass(int32_t cls) {
    if (structureTypeDef(1) == nullptr) buildDefinitions();
    for (int32_t t = 1; t <= 155; ++t) {
        const StructureTypeDef* d = structureTypeDef(t);
        if (d != nullptr && d->minimapClass == cls) return t;
    }
    return 0;
}

// One tile's contents and the colour expected for them in each pixel format. The flags are added
// to the tile, and the item, plant and structure are entered in their own tables, so a case can
// combine several and show which one wins.
struct ColourCase {
    const char* what;
    uint32_t flags;
    uint32_t flags2;
    int32_t groundItemKind;  // 0 none
    int32_t plantKind;       // 0 none, -1 none with a plant flag
    int32_t structureClass;  // -1 none; 56 a type without a definition
    uint16_t c555;
    uint16_t c565;
};

// Tile variant 5: the tables of four read entry 1, those of eight entry 5.
const ColourCase COLOUR_CASES[] = {
    {"surround", 0, 0x30000, 0, 0, -1, 0x18c6, 0x3186},
    {"off the playable area", TILE_EDGE_INNER, 0, 0, 0, -1, 0, 0},
    {"ground kind 1", TILE_GROUND_1, 0, 0, 0, -1, 0x6714, 0xce14},
    {"item kinds 1-4", TILE_ITEM, 0, 2, 0, -1, 0x4e4f, 0x9c8f},
    {"item kinds 7-10", TILE_ITEM, 0, 8, 0, -1, 0x4d27, 0x9a67},
    {"item of another kind takes the ground", TILE_ITEM, 0, 5, 0, -1, 0x4e2f, 0x9c4f},
    {"blocking terrain", TILE_BLOCKING, 0, 0, 0, -1, 0x20c5, 0x4185},
    {"ground kind 2", TILE_GROUND_2, 0, 0, 0, -1, 0x5250, 0xa490},
    {"field A without a structure", TILE_FIELD_A, 0, 0, 0, -1, 0, 0},
    {"emitter without a structure", TILE_EMITTER | TILE_FIELD_A, 0, 0, 0, -1, 0, 0},
    {"field B", TILE_FIELD_B, 0, 0, 0, -1, 0x2c00, 0x5800},
    {"plain ground", 0, 0, 0, 0, -1, 0x4e2f, 0x9c4f},
    {"structure of class 9", 0, 0, 0, 0, 9, 0x1631, 0x2c71},
    {"structure of a type without a class takes the ground", 0, 0, 0, 0, 56, 0x4e2f, 0x9c4f},
    {"plant flag without a plant", TILE_PLANT, 0, 0, -1, -1, 0x21e5, 0x43c5},
    {"plant of kind 8", TILE_PLANT, 0, 0, 8, -1, 0x7ff5, 0xffd5},
    {"plant of kind 7 over blocking terrain", TILE_PLANT_AREA | TILE_BLOCKING, 0, 0, 7, -1, 0x7f2c, 0xfe4c},
    {"plant of kind 9", TILE_PLANT, 0, 0, 9, -1, 0x673f, 0xce5f},
    {"plant of kind 10", TILE_PLANT, 0, 0, 10, -1, 0x2bea, 0x57ea},
    {"plant of another kind", TILE_PLANT, 0, 0, 3, -1, 0x21e5, 0x43c5},
    {"a ground item keeps its colour under a plant flag", TILE_ITEM | TILE_PLANT_AREA, 0, 1, 0, -1, 0x4e4f, 0x9c8f},
    {"a plant shows over a structure", TILE_PLANT, 0, 0, 8, 9, 0x7ff5, 0xffd5},
};

TEST_F(MinimapTest, TileColoursFollowTheRulesInBothPixelFormats) {
    for (const ColourCase& c : COLOUR_CASES) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world, because flags are or-ed in and would otherwise pile up on
        // the same tile.
        start(500);
        constexpr int32_t X = 250, Y = 250;
        const int32_t slot = SmallWorld::slot(X, Y);
        if (c.structureClass >= 0) {
            const int32_t type = typeOfMinimapClass(c.structureClass == 56 ? 9 : c.structureClass);
            ASSERT_NE(type, 0);
            world_->putStructure(5, type, 1, X, Y);
            ASSERT_NE(gMapGrid.structureIndex[slot], 0);
            // The structure is placed with a class 9 type first, so that putStructure gets a type
            // with a definition and the grid gets a valid index. Changing the record's kind to 56
            // afterwards leaves an index that leads to a type without a definition.
            if (c.structureClass == 56) gStructureManager.records[5].kind = 56;
        }
        gMapGrid.tileFlags[slot] |= c.flags;
        gMapGrid.tileFlags2[slot] |= c.flags2;
        gMapGrid.tileVariant[slot] = 5;
        if (c.groundItemKind != 0) {
            GroundItem& item = gVegetationManager.groundItems[7];
            item.state = OBJECT_LIVE;
            item.kind = static_cast<uint16_t>(c.groundItemKind);
            // Items and plants share vegIndex. An item is entered as 3000 plus its own index, so
            // item 7 becomes 3007, while a plant is entered as its index alone, 9 below.
            gMapGrid.vegIndex[slot] = 3007;
        }
        // A plantKind of -1 is skipped here: the tile has its plant flag, but no plant is entered
        // for it.
        if (c.plantKind > 0) {
            VegRecord& plant = gVegetationManager.records[9];
            plant.state = OBJECT_LIVE;
            plant.kind = static_cast<int16_t>(c.plantKind);
            gMapGrid.vegIndex[slot] = 9;
        }
        for (uint32_t format : FORMATS) {
            gDisplay.pixelFormat = format;
            EXPECT_EQ(gMinimap.tileColour(slot), format == PIXEL_FORMAT_565 ? c.c565 : c.c555)
                << std::hex << format;
        }
        // Frees both records whether or not this case used them, so the next case starts with
        // neither of them live.
        gVegetationManager.groundItems[7].state = OBJECT_FREE;
        gVegetationManager.records[9].state = OBJECT_FREE;
    }
}

// A fog of 18 leaves the colour alone and 19 already darkens it. Each channel is scaled by itself
// and cut down to a whole number, so the six-bit green goes from 34 to 29, which is not twice the
// five-bit result of 14.
TEST_F(MinimapTest, FogDarkensEachChannelByItsStep) {
    const int32_t slot = SmallWorld::slot(250, 250);
    gMapGrid.tileVariant[slot] = 5;  // ground 0x4e2f / 0x9c4f
    struct Case {
        uint8_t fog;
        uint16_t c555;
        uint16_t c565;
    };
    // 86 %: red 19 -> 16, green 17 -> 14 (34 -> 29), blue 15 -> 12.
    const Case cases[] = {
        {0, 0x4e2f, 0x9c4f},
        {18, 0x4e2f, 0x9c4f},
        {19, (16 << 10) | (14 << 5) | 12, (16 << 11) | (29 << 5) | 12},
        {247, 0, 0},
        {255, 0, 0},
    };
    for (const Case& c : cases) {
        // All four fog maps get the same level, so the result does not depend on which of them
        // tileColour reads.
        for (int32_t p = 1; p <= 4; ++p) gMapGrid.fogOf(p)[slot] = c.fog;
        for (uint32_t format : FORMATS) {
            gDisplay.pixelFormat = format;
            EXPECT_EQ(gMinimap.tileColour(slot), format == PIXEL_FORMAT_565 ? c.c565 : c.c555)
                << "fog " << int(c.fog) << " format " << std::hex << format;
        }
    }
}

TEST_F(MinimapTest, AreaMarksColourTheirTilesAndUnmarkedZonelessTilesAreBlack) {
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    const int32_t slot = SmallWorld::slot(250, 250);
    gMapGrid.areaMark[slot] = 0;
    gMapGrid.zoneMap[slot] = 0;
    EXPECT_EQ(gMinimap.areaMarkColour(slot), 0);
    gMapGrid.zoneMap[slot] = 3;
    EXPECT_EQ(gMinimap.areaMarkColour(slot), 0xdefb);
    // The zone is still 3 here, so this also checks that a mark's colour wins over the zone's.
    gMapGrid.areaMark[slot] = 31;
    EXPECT_EQ(gMinimap.areaMarkColour(slot), 0xf81f);
}

// At size 160 picture row y shows screen row y + 125, so screen rows 125 to 374 fill the 250
// picture rows. Of each row the check covers entries 62 to 185, which take 248 of the 250 pixels
// at two pixels each.
TEST_F(MinimapTest, SmallMapsShowTheCentralRowsTwoPixelsWide) {
    start(160);
    varyGround();
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    gMinimap.drawTerrainRows(0, 100);
    for (int32_t r : {250, 251, 300, 301}) {
        const int32_t y = r - 125;
        // Even rows sit one pixel further right, half an entry, as screen rows are staggered.
        // Entry 62 of row 250 covers pixels 1 and 2 of picture row 125; entry 62 of row 251 covers
        // pixels 0 and 1 of row 126.
        const int32_t shift = r % 2 == 0 ? 1 : 0;
        for (int32_t k = 0; k < 124; ++k) {
            const uint16_t want = gMinimap.tileColour(entrySlot(r, 62 + k));
            ASSERT_EQ(pixel(2 * k + shift, y), want) << "row " << r << " entry " << k;
            ASSERT_EQ(pixel(2 * k + shift + 1, y), want) << "row " << r << " entry " << k;
        }
    }
}

TEST_F(MinimapTest, LargeMapsShowEveryOtherScreenRow) {
    start(400);
    varyGround();
    gDisplay.pixelFormat = PIXEL_FORMAT_555;
    gMinimap.drawTerrainRows(0, 100);
    // One row in the upper part, the middle one and one in the lower part, so an error that grows
    // with y shows. Here an entry is one pixel wide, and pixel 0 is left out of the check.
    for (int32_t y : {60, 125, 180}) {
        for (int32_t x = 1; x < 250; ++x) ASSERT_EQ(pixel(x, y), gMinimap.tileColour(entrySlot(2 * y, x))) << x;
    }
    // A tile only an odd screen row holds changes nothing.
    std::vector<uint16_t> before(gMinimap.picture, gMinimap.picture + 62500);
    // Screen row 251 falls between picture rows 125 and 126, which show screen rows 250 and 252.
    gMapGrid.tileFlags2[entrySlot(251, 120)] |= TILE2_SURROUND;
    gMinimap.drawTerrainRows(0, 100);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), gMinimap.picture));
}

TEST_F(MinimapTest, NoSizeOrRotationWritesOutsideThePictureOrTheTarget) {
    // The pattern makes stray writes visible. The surface handed to drawPanel starts 320 pixels
    // in, so a write before it lands in the first row, and the last row catches one that runs far
    // past the end.
    std::vector<uint16_t> target(320 * 240 + 2 * 320, 0x5555);
    for (int32_t size : {500, 400, 300, 250, 200, 160, 100}) {
        for (MapRotation rotation : {MAP_ROTATION_0, MAP_ROTATION_2, MAP_ROTATION_4, MAP_ROTATION_6}) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " rotation " << int(rotation));
            // Size 250 is tested on a world built for 300, with the playable size alone changed
            // afterwards.
            start(size == 250 ? 300 : size);
            gMapGrid.playableSize = size;
            gMapGrid.rotation = rotation;
            // Units everywhere: the dots of the first columns reach before
            // the panel.
            for (int32_t s = 1; s < MAP_TILE_COUNT; s += 3) gMapGrid.peepCellHead[s] = 1;
            // drawTerrainRows has to write to picture alone, so a pattern in previewPicture
            // reveals a write that lands in the other buffer.
            std::fill(std::begin(gMinimap.previewPicture), std::end(gMinimap.previewPicture), 0x7777);
            gMinimap.drawTerrainRows(0, 100);
            for (uint16_t p : gMinimap.previewPicture) ASSERT_EQ(p, 0x7777);
            // The panel at the corner of a surface with one guard row on
            // each side.
            const MinimapSurface surface{target.data() + 320, 320, 238, 320};
            // At corner 200 the first panel ends exactly at the surface's right edge, 200 + 120 =
            // 320. The second, 300 wide and 250 high, runs past the right edge there and past the
            // bottom at both corners, so it has to be clipped. The centres 0, 0 and 600, 600 push
            // the shown part beyond the map.
            for (int32_t corner : {0, 200}) {
                gMinimap.drawPanel(surface, corner, corner / 2, 120, 100, 7, 0, 0, 2, 1);
                gMinimap.drawPanel(surface, corner, corner / 2, 300, 250, 3, 600, 600, 4, 2);
            }
            for (int32_t x = 0; x < 320; ++x) {
                ASSERT_EQ(target[x], 0x5555);
                ASSERT_EQ(target[target.size() - 1 - x], 0x5555);
            }
            for (const auto& [x, y, w, h] :
                 {std::array<int32_t, 4>{0, 0, 200, 200}, {50, 50, 100, 100}, {20, 20, 160, 160}, {25, 25, 150, 150}})
                gMinimap.renderFullImage(x, y, w, h);
            // The heads were written into the grid by hand, so they are taken out again before the
            // next pass builds its world.
            for (int32_t s = 1; s < MAP_TILE_COUNT; s += 3) gMapGrid.peepCellHead[s] = 0;
        }
    }
}

// The rule of the units' dots, tile by tile: panel row i shows screen row
// firstRow + i, and at half density the row after it, from entry
// firstColumn - 2 on, an entry past a row's end being the next row's.
void referenceDots(const MinimapSurface& t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                   int32_t dens) {
    // firstRow and firstColumn are what the last drawPanel call left behind, so this has to run
    // right after a drawPanel with the same arguments.
    const Minimap& m = gMinimap;
    // Half density fits twice as many rows and columns into the same space: 150 by 150 pixels at
    // scale 2, 1 show 150 rows and 75 columns at density 1, and 300 rows and 150 columns at
    // density 2.
    const int32_t rowsShown = (h / sy) * dens;
    const int32_t columnsShown = (w / sx) * dens;
    const int32_t* table = gMapView.screenSlots(gMapGrid.rotation);
    // Tells whether the tile at an index of the rotation's slot table gets a dot. An index outside
    // the table or an entry of 0 or less has no tile. A peep on the tile is enough by itself;
    // flies count by type.
    auto unitAt = [&](int64_t index) {
        if (index < 0 || index >= MAP_TILE_COUNT) return false;
        const int32_t slot = table[index];
        if (slot <= 0) return false;
        if (gMapGrid.peepCellHead[slot] != 0) return true;
        // The flies of a tile form a list linked through nextInTile and ended by 0. The first one
        // of a dotted type decides, so a fly of another type in front does not hide it.
        for (int32_t f = gMapGrid.flyCellHead[slot]; f != 0;) {
            const FlyRecord* fly = gFlyPool.flyInSlot(f);
            if (fly == nullptr) break;
            for (int32_t dotted : {11, 21, 27, 49, 50, 51, 52, 56, 57})
                if (fly->type() == dotted) return true;
            f = fly->nextInTile;
        }
        return false;
    };
    // The same row layout as in entrySlot. The caller adds the entry without checking it against
    // the row's length, which is how an entry past the end reaches the next row.
    auto rowStart = [](int32_t r) { return static_cast<int64_t>(r / 2) * 501 + (r % 2) * 250; };
    for (int32_t i = 0; i < rowsShown; ++i) {
        const int32_t r = m.firstRow + i;
        // At half density with an odd sy, odd rows are skipped, because the even row before them
        // already looks at their units. With an even sy, r * sy is even for each row, so none is
        // skipped.
        if (r < 0 || r >= SCREEN_ROWS || (dens == 2 && (r * sy) % 2 != 0)) continue;
        // Entries -2 and -1 start left of the panel, and at the scales used here the px >= x test
        // below drops their pixels.
        for (int32_t c = -2; c < columnsShown; ++c) {
            const int64_t e = m.firstColumn + c;
            if (!unitAt(rowStart(r) + e) && !(dens == 2 && r + 1 < SCREEN_ROWS && unitAt(rowStart(r + 1) + e))) continue;
            // A dot is as large as a tile in the panel but at least one pixel: scale 4, 2 at
            // density 2 gives 2 by 1, scale 3, 3 at density 1 gives 3 by 3, and scale 2, 1 at
            // density 2 gives 1 by 1.
            for (int32_t dy = 0; dy < std::max(1, sy / dens); ++dy)
                for (int32_t dx = 0; dx < std::max(1, sx / dens); ++dx) {
                    const int32_t px = x + (c * sx) / dens + dx;
                    const int32_t py = y + (i * sy) / dens + dy;
                    // Clips to the panel and to the surface. The tests against 0 matter for a
                    // panel that starts left of the surface, such as the one at x = -7.
                    if (px >= x && px < std::min(x + w, t.width) && py >= y && py < std::min(y + h, t.height) && px >= 0 &&
                        py >= 0)
                        t.pixels[py * t.pitch + px] = 0x001F;
                }
        }
    }
}

// Draws each panel twice: once with the units in the grid, and once without them, with
// referenceDots adding the dots by the plain rule. The two targets must then be equal in every
// pixel.
TEST_F(MinimapTest, UnitsAreDottedWherePanelRowsReachTheirTiles) {
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    std::vector<uint16_t> target(330 * 270), expected(330 * 270);
    const MinimapSurface withUnits{target.data(), 330, 270, 330};
    const MinimapSurface reference{expected.data(), 330, 270, 330};
    struct Panel {
        int32_t x, y, w, h, cx, cy, sx, sy;
    };
    // The panels cover the hard positions: 200, 150 runs past the right and bottom of the 330 by
    // 270 surface, -7 starts before its left edge, and the centres near 0, 480 and 490 bring in
    // rows and columns off the map.
    const Panel panels[] = {{20, 30, 150, 150, 250, 250, 2, 1}, {0, 0, 120, 100, 0, 0, 2, 1},
                            {200, 150, 150, 150, 480, 480, 2, 1}, {-7, 5, 300, 250, 250, 250, 4, 2},
                            {10, 10, 260, 250, 60, 300, 3, 3}, {5, 5, 150, 150, 250, 490, 4, 2}};
    for (int32_t size : {500, 250, 160}) {
        start(size == 250 ? 300 : size);
        gMapGrid.playableSize = size;
        // A colonist head on a scatter of tiles, a wasp (a dotted type) on
        // one tile and another fly on the next.
        for (int32_t s = 11; s < MAP_TILE_COUNT; s += 83 + s % 17) gMapGrid.peepCellHead[s] = 1;
        world_->flyLine(21, 1, 250, 250).flyLine(5, 1, 252, 250);
        for (MapRotation rotation : {MAP_ROTATION_0, MAP_ROTATION_2, MAP_ROTATION_4, MAP_ROTATION_6}) {
            gMapGrid.rotation = rotation;
            // Draws the picture for this rotation now, so drawPanel finds it current and both
            // draws show the same terrain.
            gMinimap.drawTerrainRows(0, 100);
            for (const Panel& p : panels) {
                for (int32_t flags : {MINIMAP_CENTRE | MINIMAP_HALF_DENSITY, MINIMAP_CENTRE, 0}) {
                    SCOPED_TRACE(::testing::Message() << "size " << size << " rotation " << int(rotation) << " panel at "
                                                      << p.x << "," << p.y << " flags " << flags);
                    const int32_t dens = (flags & MINIMAP_HALF_DENSITY) != 0 ? 2 : 1;
                    // Without the units, then the rule's dots over it.
                    std::vector<uint16_t> heads(gMapGrid.peepCellHead, gMapGrid.peepCellHead + MAP_TILE_COUNT);
                    std::vector<uint16_t> flies(gMapGrid.flyCellHead, gMapGrid.flyCellHead + MAP_TILE_COUNT);
                    // With both head tables empty drawPanel has no units to dot. The saved heads
                    // go back in before referenceDots, which reads them.
                    std::fill(gMapGrid.peepCellHead, gMapGrid.peepCellHead + MAP_TILE_COUNT, uint16_t{0});
                    std::fill(gMapGrid.flyCellHead, gMapGrid.flyCellHead + MAP_TILE_COUNT, uint16_t{0});
                    std::fill(expected.begin(), expected.end(), uint16_t{0x4321});
                    // Besides drawing the terrain, this sets the first row and column that
                    // referenceDots starts from, so its arguments must match those of the draw
                    // with units below.
                    gMinimap.drawPanel(reference, p.x, p.y, p.w, p.h, flags, p.cx, p.cy, p.sx, p.sy);
                    std::copy(heads.begin(), heads.end(), gMapGrid.peepCellHead);
                    std::copy(flies.begin(), flies.end(), gMapGrid.flyCellHead);
                    referenceDots(reference, p.x, p.y, p.w, p.h, p.sx, p.sy, dens);
                    std::fill(target.begin(), target.end(), uint16_t{0x4321});
                    gMinimap.drawPanel(withUnits, p.x, p.y, p.w, p.h, flags, p.cx, p.cy, p.sx, p.sy);
                    // Compares the whole surface, so a pixel changed outside the panel fails too:
                    // there both buffers should still hold 0x4321.
                    ASSERT_EQ(target, expected);
                    // Two panels without a single dot would also be equal, so at least one dot has
                    // to be there for the comparison to mean something.
                    ASSERT_NE(std::count(target.begin(), target.end(), uint16_t{0x001F}), 0);
                }
            }
        }
    }
}

TEST_F(MinimapTest, AWholeAreaThatFitsShowsBlackAroundThePicture) {
    start(100);
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    std::fill(std::begin(gMinimap.picture), std::end(gMinimap.picture), 0x1234);
    // Tells drawPanel that the picture already fits the rotation. Otherwise it would redraw the
    // terrain over the 0x1234 filled in above.
    gMinimap.drawnRotation = static_cast<int32_t>(gMapGrid.rotation);
    std::vector<uint16_t> target(400 * 400, 0xeeee);
    // At size 100 the panel shows 400 columns at density 2, far more than fit.
    gMinimap.drawPanel({target.data(), 400, 400, 400}, 0, 0, 400, 400, 4, 250, 250, 2, 1);
    // A negative first column means that the panel starts left of the picture. Its corner
    // therefore has nothing to show and is black, while its middle still shows the picture's fill.
    EXPECT_LT(gMinimap.firstColumn, 0);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(target[200 * 400 + 200], 0x1234);
}

TEST_F(MinimapTest, ARotationRedrawsThePictureOnceAtTheNextPanelDraw) {
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    gMinimap.drawTerrainRows(0, 100);
    std::vector<uint16_t> target(200 * 200);
    const MinimapSurface surface{target.data(), 200, 200, 200};
    // An even screen row, since the picture of a large map shows even rows only: row 200 is
    // picture row 100.
    const int32_t row = 200;
    // Marks a tile after the last redraw and then draws a panel. The mark's colour appears in the
    // picture only if that panel draw redrew the terrain, so the result tells whether it did.
    auto drawAfterMarking = [&](MapRotation rotation, int32_t entry) {
        gMapGrid.rotation = rotation;
        gMapGrid.tileFlags2[entrySlot(row, entry)] |= TILE2_SURROUND;
        gMinimap.drawPanel(surface, 0, 0, 100, 100, 7, 250, 250, 2, 1);
        return pixel(entry, row / 2) == 0x3186;
    };
    // The rotation is unchanged, then new, then unchanged again, so just the middle call may
    // redraw. Each call marks another entry, so a mark drawn earlier cannot be taken for a new
    // one.
    EXPECT_FALSE(drawAfterMarking(MAP_ROTATION_0, 100));
    EXPECT_TRUE(drawAfterMarking(MAP_ROTATION_2, 110));
    EXPECT_FALSE(drawAfterMarking(MAP_ROTATION_2, 120));
}

TEST_F(MinimapTest, AProgressiveRedrawEndsAfterTenPanelDraws) {
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    gMinimap.drawTerrainRows(0, 100);
    // The picture was drawn before the tiles are marked, so 0x3186 shows exactly where the
    // progressive redraw has been.
    for (uint32_t& f : gMapGrid.tileFlags2) f |= TILE2_SURROUND;
    gMinimap.restartRedraw(1);
    std::vector<uint16_t> target(200 * 200);
    for (int32_t draw = 1; draw <= 10; ++draw) {
        gMinimap.drawPanel({target.data(), 200, 200, 200}, 0, 0, 100, 100, 7, 250, 250, 2, 1);
        // Band n reaches screen row 50 n: pixel row 25 n - 1 is done, 25 n not.
        EXPECT_EQ(pixel(100, 25 * draw - 1), 0x3186) << draw;
        // After the tenth draw 25 * 10 = 250 is past the last picture row and the redraw is over,
        // so there is nothing left to check as unfinished.
        if (draw < 10) {
            EXPECT_NE(pixel(100, 25 * draw), 0x3186) << draw;
            EXPECT_NE(gMinimap.redrawMode, 0) << draw;
        }
    }
    EXPECT_EQ(gMinimap.redrawMode, 0);
}

TEST_F(MinimapTest, AClickScrollsTheViewToThePanelPoint) {
    // The panel's place, scale and first tile are normally left by drawPanel; writing them by hand
    // gives the click fixed numbers. The mouse at 650, 460 is then 50, 60 inside the panel.
    gMinimap.panelX = 600;
    gMinimap.panelY = 400;
    gMinimap.scaleX = 2;
    gMinimap.scaleY = 1;
    gMinimap.density = 2;
    gMinimap.firstColumn = 100;
    gMinimap.firstRow = 200;
    gMouseInput.x = 650;
    gMouseInput.y = 460;
    gGameMode.subState = SUBSTATE_NORMAL;
    gMinimap.scrollViewToClick();
    // ((50 / 2) * 2 - 10 + 100) * 32 and ((60 / 1) * 2 - 32 + 200) * 8.
    EXPECT_EQ(gMapView.scrollX, 140 * 32);
    EXPECT_EQ(gMapView.scrollY, 288 * 8);

    struct Ignored {
        const char* what;
        int32_t state, subState;
        uint32_t right;
        int32_t scale;
        bool moves;
    };
    // The last case has a scale of 0, the value before a panel has been drawn. The click must be
    // ignored then, as the conversion divides by the scale.
    const Ignored cases[] = {
        {"state 14 alternative without the right button", 14, SUBSTATE_ALTERNATIVE, 0, 2, false},
        {"state 14 alternative with the right button", 14, SUBSTATE_ALTERNATIVE, 1, 2, true},
        {"another state's alternative", 16, SUBSTATE_ALTERNATIVE, 0, 2, true},
        {"before any panel draw", 14, SUBSTATE_NORMAL, 0, 0, false},
    };
    for (const Ignored& c : cases) {
        // The click would set scrollX to 140 * 32 = 4480, so any value other than 3200 afterwards
        // means that the view moved.
        gMapView.scrollX = 3200;
        gMapView.scrollY = 1600;
        gGameMode.state = c.state;
        gGameMode.subState = c.subState;
        gMouseInput.rightDown = c.right;
        gMinimap.scaleX = c.scale;
        gMinimap.scrollViewToClick();
        EXPECT_EQ(gMapView.scrollX != 3200, c.moves) << c.what;
    }
}

// A picture whose colours, masked to four bits a channel, number `colours`.
void fillPreview(uint32_t format, int32_t colours) {
    for (int32_t i = 0; i < 62500; ++i) {
        // 37 has no factor in common with 250, so with 250 colours one picture row goes through
        // each of them once, and i / 250 shifts the sequence by one from row to row. The number is
        // then split into three groups of four bits, one per channel.
        const int32_t n = (i * 37 + i / 250) % colours;
        const uint32_t r = n & 15, g = (n >> 4) & 15, b = (n >> 8) & 15;
        // The low bit of every channel is set: the mask must take it away.
        gMinimap.previewPicture[i] = format == PIXEL_FORMAT_565
                                         ? static_cast<uint16_t>((r << 12) | (g << 7) | (b << 1) | 0x0861)
                                         : static_cast<uint16_t>((r << 11) | (g << 6) | (b << 1) | 0x0421);
    }
}

// Puts the entry together from single bytes, low byte first, as it is stored in the packed data,
// so the test does not depend on the machine's byte order.
uint16_t paletteEntry(int32_t k) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(gMinimap.previewPicture);
    return static_cast<uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
}
// The indices follow the palette, whose 256 entries of two bytes take 512 bytes.
uint8_t indexOf(int32_t i) { return reinterpret_cast<const uint8_t*>(gMinimap.previewPicture)[512 + i]; }

TEST_F(MinimapTest, OneColourPacksToOnePaletteEntryAndZeroIndices) {
    struct Case {
        uint32_t format;
        uint16_t colour;
        uint16_t entry;
    };
    // 5-6-5 entries are written as 5-5-5.
    const Case cases[] = {{PIXEL_FORMAT_555, 0x7fff, 0x7bde}, {PIXEL_FORMAT_565, 0xffff, 0x7bde},
                          {PIXEL_FORMAT_565, 0xf79e, 0x7bde}, {PIXEL_FORMAT_565, 0x0841, 0x0000}};
    // Packing overwrites previewPicture with the palette and indices, so the picture has to be
    // filled again for each case.
    for (const Case& c : cases) {
        gDisplay.pixelFormat = c.format;
        std::fill(std::begin(gMinimap.previewPicture), std::end(gMinimap.previewPicture), c.colour);
        // 512 bytes of palette and 62500 indices of one byte each.
        EXPECT_EQ(gMinimap.packPreview(), 63012);
        EXPECT_EQ(paletteEntry(0), c.entry);
        // Palette entries that no colour claimed must be zero, not left over from the picture that
        // was there before.
        for (int32_t k = 1; k < 256; ++k) ASSERT_EQ(paletteEntry(k), 0) << k;
        for (int32_t i = 0; i < 62500; ++i) ASSERT_EQ(indexOf(i), 0) << i;
    }
}

TEST_F(MinimapTest, ColoursPastTheFullPaletteGoToIndexZero) {
    gDisplay.pixelFormat = PIXEL_FORMAT_555;
    // Pixels 0-299 hold 300 colours that differ after masking, then again.
    auto colour = [](int32_t n) { return static_cast<uint16_t>(((n & 15) << 11) | (((n >> 4) & 15) << 6) | ((n >> 8) << 1)); };
    // Palette entries are handed out in order of first appearance, so colour n gets index n up to
    // 255. These colours have no low bits set, so the mask leaves them as they are.
    for (int32_t i = 0; i < 62500; ++i) gMinimap.previewPicture[i] = colour(i % 300);
    gMinimap.packPreview();
    EXPECT_EQ(indexOf(0), 0);
    EXPECT_EQ(indexOf(255), 255);
    EXPECT_EQ(paletteEntry(255), colour(255));
    // Colours 256 to 299 find the palette full and share index 0 with colour 0.
    EXPECT_EQ(indexOf(256), 0);
    EXPECT_EQ(indexOf(299), 0);
    EXPECT_EQ(indexOf(300), 0);
    // Pixel 301 holds colour 1 again and still gets index 1, so a full palette does not stop known
    // colours from being found. Pixel 300 says less, since colour 0 has index 0 anyway.
    EXPECT_EQ(indexOf(301), 1);
}

TEST_F(MinimapTest, UnpackingAPackedPreviewGivesThePictureMaskedToFourBitsAChannel) {
    for (uint32_t format : FORMATS) {
        gDisplay.pixelFormat = format;
        // 250 colours fit into the 256 palette entries, so none is lost and the mask is the only
        // difference to expect.
        fillPreview(format, 250);
        std::vector<uint16_t> want(gMinimap.previewPicture, gMinimap.previewPicture + 62500);
        // 0xf79e clears the lowest bit of red and blue and the two lowest of green, which leaves
        // four bits in each channel. In 5-5-5 one bit goes from each channel.
        for (uint16_t& p : want) p &= format == PIXEL_FORMAT_565 ? 0xf79e : 0xfbde;
        gMinimap.packPreview();
        gMinimap.unpackPreview();
        for (int32_t i = 0; i < 62500; ++i) ASSERT_EQ(gMinimap.previewPicture[i], want[i]) << i << " " << format;
    }
}

TEST_F(MinimapTest, ThePreviewOfAMapShowsItsTiles) {
    gDisplay.pixelFormat = PIXEL_FORMAT_565;
    // With every tile in the same colour, a pixel inside the rectangle has one right value
    // wherever the map lands in it.
    for (uint32_t& f : gMapGrid.tileFlags2) f |= TILE2_SURROUND;
    gMinimap.drawTerrainRows(0, 100);
    gMinimap.renderFullImage(0, 0, 200, 200);
    EXPECT_EQ(gMinimap.previewPicture[100 * 250 + 100], 0x3186);
    EXPECT_EQ(gMinimap.previewPicture[100 * 250 + 220], 0);  // outside the rectangle
    // Rendering the full image also leaves a request to redraw.
    EXPECT_EQ(gMinimap.redrawRequest, 1);
}

TEST_F(MinimapTest, APreviewWrittenIntoAFileReadsBackTheSame) {
    for (uint32_t format : FORMATS) {
        for (int32_t size : {500, 160}) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " format " << std::hex << format);
            start(size);
            gDisplay.pixelFormat = format;
            varyGround();
            world_->flagSquare(240, 240, 20, TILE_BLOCKING).flagSquare(260, 230, 10, TILE_GROUND_1);
            gMinimap.drawTerrainRows(0, 100);
            // What the writer renders, as it comes back from its palette.
            gMinimap.renderFullImage(0, 0, 200, 200);
            gMinimap.packPreview();
            gMinimap.unpackPreview();
            const std::vector<uint16_t> want(gMinimap.previewPicture, gMinimap.previewPicture + 62500);
            // An evenly coloured preview would survive almost any mistake in the order of the
            // pixels, so the picture has to hold at least two colours.
            EXPECT_NE(std::count(want.begin(), want.end(), want[125 * 250 + 100]), 62500);

            uint32_t word = 7;
            SaveBlockList list;
            list.addValue(3049, word, false);
            std::vector<uint8_t> file;
            ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
            // Overwrites the preview after the file is written, so a match below can come only
            // from what the reader put back.
            std::fill(std::begin(gMinimap.previewPicture), std::end(gMinimap.previewPicture), 0x4321);
            ASSERT_EQ(gSaveDataFile.readHeaderSectionsFromBytes(1, file.data(), file.size()), 1);
            // At size 500 the writer uses the same rectangle as the render above, so the pictures
            // must match exactly. At 160 the check is that the corner is black and the middle is
            // not.
            if (size == 500) {
                EXPECT_TRUE(std::equal(want.begin(), want.end(), gMinimap.previewPicture));
            } else {
                // The writer frames a map of 160 by its own rectangle.
                EXPECT_EQ(gMinimap.previewPicture[5 * 250 + 5], 0);
                EXPECT_NE(gMinimap.previewPicture[100 * 250 + 100], 0);
            }
        }
    }
}

// structureRefund is static and gets type, price and age as arguments, so this test needs neither
// a fixture nor a world.
TEST(HoverBoxes, TheRefundFallsWithAgeToAQuarterAndACorridorPieceGivesNothing) {
    struct Case {
        int32_t type, price, age, refund;
    };
    // The full price holds up to age 400, and from 8800 on a quarter is left. The values between
    // fit a straight fall of 750 over 8400: at age 500 that is 1000 - 8.9, cut down to 991. A
    // quarter of 3 is cut down to 0, and type 93 gives 0 even when new.
    const Case cases[] = {
        {1, 1000, 0, 1000},    {1, 1000, 399, 1000}, {1, 1000, 400, 1000}, {1, 1000, 500, 991},
        {1, 1000, 8799, 250},  {1, 1000, 8800, 250}, {1, 1000, 50000, 250}, {1, 3, 8800, 0},
        {93, 1000, 0, 0},      {93, 1000, 500, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapView::structureRefund(c.type, c.price, c.age), c.refund) << c.type << " " << c.age;
}

}  // namespace
