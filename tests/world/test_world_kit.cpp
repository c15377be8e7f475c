// The data kit's sets of the world view: every image the world draw names
// by number is there, drawable, and each mask as wide as what it masks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/definitions.h"
#include "content/animation_scripts.h"
#include "content/sprite_set_names.h"
#include "content/veg_animations.h"
#include "data_kit.h"
#include "gfx/animation_defs.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/small_world.h"
#include "platform/files.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/rebuild_frames.h"

namespace {

class WorldKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
        support::usePixelFormat(PIXEL_FORMAT_555);
        buildDefinitions();
        testing::internal::CaptureStderr();
        gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
        testing::internal::GetCapturedStderr();
    }
    static bool drawable(int32_t set, int32_t image) {
        int32_t w = 0;
        int32_t h = 0;
        return gGfxManager.spriteImageSize(set, image, &w, &h);
    }
    static int32_t width(int32_t set, int32_t image) {
        int32_t w = 0;
        int32_t h = 0;
        return gGfxManager.spriteImageSize(set, image, &w, &h) ? w : -1;
    }
    // Every image 1 .. n of a set drawable, and when a mask set is named,
    // mask image m(k) as wide as image k.
    static void expectImages(int32_t set, int32_t n, int32_t maskSet = 0, int32_t (*mask)(int32_t) = nullptr) {
        SCOPED_TRACE(spriteSetNames()[set]);
        for (int32_t k = 1; k <= n; ++k) {
            ASSERT_TRUE(drawable(set, k)) << k;
            if (maskSet != 0) {
                EXPECT_EQ(width(maskSet, mask(k)), width(set, k)) << k;
            }
        }
    }
    const support::GameFolders folders;
};

TEST_F(WorldKitTest, TheVegetationsSetsHoldEveryFrameTheirLooksAndItemsName) {
    gGfxManager.loadLandscapeTheme(1);
    // Each kind's set holds every image its actions name.
    for (int32_t id = ANIM_VEG_FIRST; id <= ANIM_VEG_LAST; ++id) {
        const AnimationDef* def = animationDef(id);
        ASSERT_NE(def, nullptr);
        for (int32_t a = 0; a < def->capacity; ++a) {
            const AnimationAction* action = def->action(a);
            if (action == nullptr || action->frameCount == 0) continue;
            EXPECT_EQ(action->spriteSet, vegAnimationSet(id)) << id << " " << a;
            for (int32_t f = 0; f < action->frameCount; ++f) {
                int16_t mirrored = 0;
                ASSERT_TRUE(drawable(action->spriteSet, static_cast<int32_t>(action->imageForFrame(f, 0, &mirrored))))
                    << id << " action " << a << " frame " << f;
            }
        }
    }
    // The ground items: every frame a kind's parameters can give.
    // The rocks and the wrecks' ground are tiles, stamped into the layers.
    EXPECT_GE(gGfxManager.setHead(7).imageCount, 544);
    EXPECT_GE(gGfxManager.setHead(105).imageCount, 232);
    expectImages(275, 32);
    expectImages(SET_GROUND_TURF, 64);
    expectImages(SET_GROUND_FIELD_PLANTS, 24);
    expectImages(SET_GROUND_WRECK_HULL, 134);
}

TEST_F(WorldKitTest, TheViewsSetsHoldEveryImageTheDrawNames) {
    // The fog diamonds and the hit-point bars of tenths 0 to 10.
    expectImages(SET_FLOATS, 27);
    expectImages(SET_STATUS_ICONS, 16, SET_STATUS_ICONS_MASK, [](int32_t k) { return k <= 8 ? 1 : 5; });
    expectImages(SET_TIMED_ICONS, 50, SET_TIMED_ICONS_MASK, [](int32_t k) { return k; });
    // Ten frames of the tutorial's marker for each colour step up to 3.
    expectImages(SET_TUTORIAL_MARKERS, 40);
    expectImages(SET_PART_GLOW, 4, SET_PART_GLOW_MASK, [](int32_t k) { return k; });
    // The map cursor reaches every frame of its two animations.
    for (int32_t id : {ANIM_MAP_CURSOR_BASE, ANIM_MAP_CURSOR_TOP}) {
        const AnimationAction* action = animationDef(id)->action(0);
        ASSERT_NE(action, nullptr);
        ASSERT_GT(action->frameCount, 0);
        const int32_t set = action->spriteSet;
        const int32_t mask = action->alphaSet;
        EXPECT_TRUE(set == SET_MAP_CURSOR_BASE || set == SET_MAP_CURSOR_TOP);
        for (int32_t f = 0; f < action->frameCount; ++f) {
            const int32_t image = action->frameListEntry(f) + 1;
            EXPECT_TRUE(drawable(set, image)) << id << " " << f;
            EXPECT_EQ(width(mask, image), width(set, image)) << id << " " << f;
        }
    }
}

TEST_F(WorldKitTest, TheOffMapFillerAndTheAreaMarksAreWholeTilesOfTheTileSet) {
    for (int32_t image : {320, 321, 322, 323, 324}) {
        ASSERT_LT(image - 1, gGfxManager.setHead(SET_TILE_DATA).imageCount);
        const ImageEntry& e = gImageTables.images[gImageTables.setFirstImage[SET_TILE_DATA] + image - 1];
        EXPECT_GE(e.bytes, static_cast<uint32_t>(TILE_PIXELS)) << image;
    }
    EXPECT_TRUE(isPaletteKind(gGfxManager.setHead(SET_TILE_DATA).kind));
}

// A ground frame as the tile cache takes it: an image of the set with a
// whole tile's pixels.
bool isGroundTile(int32_t set, int32_t frame) {
    if (set < 1 || frame < 1 || frame > gGfxManager.setHead(set).imageCount) return false;
    const ImageEntry& e = gImageTables.images[gImageTables.setFirstImage[set] + frame - 1];
    return e.data != nullptr && e.bytes >= static_cast<uint32_t>(TILE_PIXELS);
}

void expectGroundTiles(int32_t set, int32_t frames) {
    for (int32_t f = 1; f <= frames; ++f) ASSERT_TRUE(isGroundTile(set, f)) << "set " << set << " frame " << f;
}

TEST_F(WorldKitTest, EveryGroundFrameTheRebuildPassesWriteIsInItsSet) {
    gGfxManager.loadLandscapeTheme(1);
    support::SmallWorld world;
    uint32_t seed = 12345;
    for (uint16_t& v : gMapGrid.tileVariant) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint16_t>(seed >> 12);
    }
    // Painted fields and blocking patches of many sizes, the ground kinds,
    // item ground and emitters.
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t size = 1 + k;
        world.flagSquare(120 + k * 14, 150, size, TILE_BLOCKING)
            .flagSquare(120 + k * 14, 180, size, TILE_FIELD_B)
            .flagSquare(120 + k * 14, 210, size, TILE_FIELD_A);
    }
    world.paintTerrain(200, 260, 7, TILE_FIELD_A).paintTerrain(200, 260, 3, TILE_EMITTER);
    world.paintTerrain(230, 260, 7, TILE_GROUND_1).paintTerrain(260, 260, 7, TILE_GROUND_2);
    world.paintTerrain(290, 260, 7, TILE_ITEM).paintTerrain(230, 290, 7, 0, 16);
    world.paintTerrain(200, 290, 5, TILE_FIELD_A).paintTerrain(200, 290, 7, TILE_ITEM);
    // Edge shapes 0-15 and surround shapes 1-15, damaged, beside corridors,
    // of a player who has landed and of one who has not.
    gGameSession.player(2)->landingWord = 1;
    for (int32_t e = 0; e < 16; ++e) {
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t edge = MapView::tileToSlot(150 + e * 3 + k, 320);
            gMapGrid.groundDetail[edge] = 0x2;
            gMapGrid.edgeShape[edge] = static_cast<uint8_t>(e);
            if (e == 0) continue;
            for (int32_t row = 0; row < 4; ++row) {
                const int32_t x = 150 + e * 3 + k;
                const int32_t y = 330 + row * 3;
                const int32_t t = MapView::tileToSlot(x, y);
                gMapGrid.tileFlags2[t] |= static_cast<uint32_t>(e) << TILE2_SURROUND_SHIFT;
                gMapGrid.surroundOwner[t] = static_cast<uint8_t>(1 + row % 2);
                if (row == 2) gMapGrid.damageMark[t] = 3;
            }
        }
    }
    // (162, 339) has x mod 3 = y mod 3, (163, 339) not.
    world.putStructure(1, 93, 1, 162, 340);
    gMapGrid.structureIndex[MapView::tileToSlot(163, 340)] = 1;
    auto markAll = [] {
        std::fill(std::begin(gMapGrid.rebuildMark), std::end(gMapGrid.rebuildMark), 3);
        gPathFinder.resetRebuildRows(1);
    };
    markAll();
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_A);
    gMapGrid.rebuildTerrainKindSprites(TILE_FIELD_B);
    gMapGrid.rebuildBlockingTerrainSprites(1);
    for (int32_t rotation : {0, 2, 4, 6}) {
        gMapGrid.rotation = static_cast<MapRotation>(rotation);
        markAll();
        gMapGrid.restampPending = gMapGrid.terrainPending = 1;
        gMapGrid.restampStructures();
        gMapGrid.rebuildTerrainSprites();
        std::map<int32_t, int32_t> perSet;
        for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
            if ((gMapGrid.tileFlags[s] & TILE_OFF_MAP) != 0 || gMapGrid.structureIndex[s] != 0) continue;
            for (int32_t layer = 0; layer < 2; ++layer) {
                const int32_t set = gMapGrid.spriteLayers[layer].set[s];
                const int32_t frame = gMapGrid.spriteLayers[layer].frame[s];
                if (set == 0 && frame == 0 && (gMapGrid.tileFlags[s] & TILE_BLOCKING) != 0) continue;
                ASSERT_TRUE(isGroundTile(set, frame)) << "set " << set << " frame " << frame << " rotation " << rotation;
                ++perSet[set];
            }
        }
        for (int32_t set : {SET_FIELD_B, SET_ITEM_GROUND, SET_GROUND_KINDS, SET_SURROUND_PLAIN, SET_FIELD_A_INNER,
                            SET_GROUND_UNDERLAY, SET_EDGE_SHAPES, SET_FIELD_A_EDGES, SET_SURROUND_DAMAGED,
                            SET_SURROUND_LANDING, SET_BLOCKS, SET_SURROUND_CORRIDOR, SET_PLAIN_GROUND})
            EXPECT_GT(perSet[set], 0) << set << " rotation " << rotation;
    }
    // The largest frames each table can name, and the see-through blocks.
    expectGroundTiles(SET_BLOCKS, BLOCK_FRAMES);
    expectGroundTiles(SET_BLOCKS_SEE_THROUGH, BLOCK_FRAMES);
    expectGroundTiles(SET_FIELD_B, FIELD_B_FRAMES);
    expectGroundTiles(SET_ITEM_GROUND, ITEM_GROUND_FRAMES);
    expectGroundTiles(SET_GROUND_KINDS, GROUND_KIND_FRAMES);
    for (int32_t set : {SET_SURROUND_PLAIN, SET_SURROUND_DAMAGED, SET_SURROUND_LANDING, SET_SURROUND_CORRIDOR})
        expectGroundTiles(set, SURROUND_FRAMES);
    for (int32_t set : {SET_FIELD_A_INNER, SET_GROUND_UNDERLAY, SET_EDGE_SHAPES, SET_FIELD_A_EDGES})
        expectGroundTiles(set, EDGE_FRAMES);
    expectGroundTiles(132, 8);
    expectGroundTiles(SET_PLAIN_GROUND, PLAIN_GROUND_FRAMES);
    // The blocks' tall tops rise over the ground.
    const ImageEntry& top = gImageTables.images[gImageTables.setFirstImage[SET_BLOCKS] + BLOCK_FRAMES - 1];
    EXPECT_NE(top.tallTopStream(false), nullptr);
}

// The sample campaign's map: every tile its structures stamp names an
// image the kit holds.
TEST_F(WorldKitTest, TheCampaignMapsStructuresStampOnlyImagesTheKitHolds) {
    gGfxManager.loadLandscapeTheme(1);
    platform::setDataRoot(folders.data().path());
    datakit::makeSampleMissionWorld();
    std::map<int32_t, int32_t> structureTiles;
    for (int32_t s = 0; s < MAP_TILE_COUNT; ++s) {
        const int32_t structure = gMapGrid.structureIndex[s];
        if (structure <= 0 || (gMapGrid.tileFlags[s] & TILE_OFF_MAP) != 0) continue;
        ++structureTiles[gStructureManager.records[structure].type()];
        for (int32_t layer = 0; layer < 3; ++layer) {
            const int32_t set = gMapGrid.spriteLayers[layer].set[s];
            const int32_t frame = gMapGrid.spriteLayers[layer].frame[s];
            if (set == 0) continue;
            ASSERT_GE(frame, 1) << "layer " << layer << " set " << set;
            ASSERT_LE(frame, gGfxManager.setHead(set).imageCount)
                << "layer " << layer << " set " << set << " of type " << gStructureManager.records[structure].type();
            const ImageEntry& e = gImageTables.images[gImageTables.setFirstImage[set] + frame - 1];
            EXPECT_NE(e.data, nullptr) << "layer " << layer << " set " << set << " frame " << frame;
        }
    }
    // Player 1's bridge site, warehouse, transporter, code console and
    // silo, player 3's bridge site and warehouse, player 2's hive.
    for (int32_t type : {108, 11, 143, 155, 87, 88}) EXPECT_GT(structureTiles[type], 0) << "type " << type;
    // The invasion marker, the beacon and the numbered beacon, each on a
    // tile of the playable area.
    std::map<int32_t, int32_t> markers;
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == FLY_FREE) continue;
        const int32_t t = MapView::tileToSlot(f.pixelX / 8, f.pixelY / 8);
        if (t >= 0 && (gMapGrid.tileFlags[t] & TILE_OFF_MAP) == 0) ++markers[f.typeCopy()];
    }
    for (int32_t type : {68, 69, 78}) EXPECT_EQ(markers[type], 1) << "marker type " << type;
}

}  // namespace
