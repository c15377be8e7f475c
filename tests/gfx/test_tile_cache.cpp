// The terrain tile cache and the landscape theme: conversion once per change
// of tile or palette, the diamond copies at full and half scale, the grid's
// size and wrap-around, keys the store does not hold, and the ten theme sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/landscape_theme.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_set_writer.h"
#include "world/map_view.h"

namespace {

using support::Gm2Set;
using support::rgb555;

// Tile t's diamond: index 10 * t + (column + row) % 10.
uint8_t tileIndex(int32_t column, int32_t row, void* context) {
    return static_cast<uint8_t>(10 * *static_cast<int*>(context) + (column + row) % 10);
}

// A palette set of `tiles` full-scale tiles then as many half-scale ones;
// tile i of either scale has the indices of tileIndex for base + i.
Gm2Set tileSet(int tiles, int base = 0) {
    Gm2Set set;
    set.kind = 2;
    set.palettes[0] = support::makePalette([](int32_t i) { return rgb555(i % 32, (i / 32) * 4, 31 - i % 32); });
    for (int half = 0; half < 2; ++half)
        for (int t = 0; t < tiles; ++t) {
            int which = base + t;
            set.images.push_back(support::gm2TileImage(half == 1, tileIndex, &which));
        }
    return set;
}

// The ten sets of a theme, each with a marker colour in palette 0 entry 1;
// their tile i has the indices of theme + i.
void writeTheme(const support::GameFolders& folders, int theme, int tiles) {
    for (const ThemeSet& t : THEME_SETS) {
        char name[80];
        std::snprintf(name, sizeof name, t.nameFormat, theme);
        Gm2Set set = tileSet(tiles, theme);
        set.palettes[0][1] = static_cast<uint16_t>(t.slot + theme);
        ASSERT_TRUE(folders.writeData("gm\\" + std::string(name) + ".gm2", support::writeGm2(set)));
    }
}

class TileTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_555);
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setBackBufferClipRows(0, back.height);
        writeTheme(folders, 1, 3);
        gGfxManager.loadLandscapeTheme(1);
        gTileCache.setSize(10, 10);
        gDrawState.paletteIndex = 0;
        gDrawState.tileShade = 0;
    }
    // The colour that pixel (column, row) of the indices of t gets through
    // palette n of slot 255.
    uint16_t expected(int t, int32_t column, int32_t row, int32_t palette) {
        gDrawState.paletteSet = 255;
        return gGfxManager.getPalette(palette, 0)[tileIndex(column, row, &t)];
    }
    void drawAt(int32_t key, int32_t c, int32_t r, int32_t penX, int32_t penY) {
        gDrawState.tileKey = key;
        gDrawState.penX = penX;
        gDrawState.penY = penY;
        gTileCache.drawTile(c, r);
    }

    support::GameFolders folders;
    support::TestSurface display{8, 8, 8, 0, 0};
    support::TestSurface back{80, 40, 80, 1, 20};
};

TEST_F(TileTest, TheSameTileAndShadeConvertsOnceAndAnyChangeConvertsAgain) {
    drawAt(255 << 16 | 1, 3, 4, 0, 0);
    drawAt(255 << 16 | 1, 3, 4, 0, 0);
    EXPECT_EQ(gTileCache.conversions, 1);
    gDrawState.tileShade = 2;
    drawAt(255 << 16 | 1, 3, 4, 0, 0);
    EXPECT_EQ(gTileCache.conversions, 2);
    drawAt(255 << 16 | 2, 3, 4, 0, 0);  // another tile
    EXPECT_EQ(gTileCache.conversions, 3);
    gDrawState.tilePaletteVariant = 1;  // another variant
    drawAt(255 << 16 | 2, 3, 4, 0, 0);
    EXPECT_EQ(gTileCache.conversions, 4);
    // Another cell converts on its own; the first keeps its pixels.
    drawAt(255 << 16 | 2, 5, 4, 0, 0);
    drawAt(255 << 16 | 2, 3, 4, 0, 0);
    EXPECT_EQ(gTileCache.conversions, 5);
    EXPECT_EQ(gTileCache.keyAt(3, 4), static_cast<uint32_t>(255 << 16 | 2));
    EXPECT_EQ(gTileCache.variantAt(3, 4), 65536u + 12u);
    gTileCache.clearKeys();
    drawAt(255 << 16 | 2, 3, 4, 0, 0);
    EXPECT_EQ(gTileCache.conversions, 6);
}

TEST_F(TileTest, ADiamondIsCopiedWithItsShadesPaletteAtThePen) {
    gDrawState.paletteIndex = 3;
    gDrawState.tileShade = 1;
    gDrawState.tileAdjustY = 7;
    gDrawState.tileLift = 2;
    drawAt(255 << 16 | 2, 0, 0, 16, 1);  // top row 7 - 2 + 1 = 6
    for (int32_t r = 0; r < TILE_ROWS; ++r)
        for (int32_t c = 0; c < TILE_BOX_WIDTH; ++c) {
            const bool inside = c >= tileRowStart(r) && c < tileRowStart(r) + tileRowWidth(r);
            const uint16_t want = inside ? expected(3, c, r, 14) : 0;
            ASSERT_EQ(back.at(16 + c, 6 + r), want) << c << "," << r;
        }
    EXPECT_EQ(back.at(15, 6 + 7), 0);
    EXPECT_EQ(back.at(16, 5), 0);
}

TEST_F(TileTest, AtHalfScaleTheSmallDiamondGoesToHalfThePen) {
    gGfxManager.halfScale = 1;
    gMapView.halfSize = 1;
    gTileCache.setSize(10, 10);
    drawAt(255 << 16 | 4, 1, 1, 21, 9);  // half-scale tile 1 of 3
    for (int32_t r = 0; r < HALF_TILE_ROWS; ++r)
        for (int32_t c = 0; c < HALF_TILE_BOX_WIDTH; ++c) {
            const bool inside = c >= halfTileRowStart(r) && c < halfTileRowStart(r) + halfTileRowWidth(r);
            ASSERT_EQ(back.at(10 + c, 4 + r), inside ? expected(2, c, r, 10) : 0) << c << "," << r;
        }
}

TEST_F(TileTest, UnshadedTilesUsePaletteTwentyFour) {
    gDrawState.paletteIndex = -1;
    gDrawState.tilePaletteVariant = 3;
    drawAt(255 << 16 | 0, 0, 0, 0, 0);
    EXPECT_EQ(gDrawState.tilePaletteVariant, 0);
    EXPECT_EQ(gTileCache.variantAt(0, 0), 24u);
    EXPECT_EQ(back.at(14, 0), expected(1, 14, 0, 24));
}

TEST_F(TileTest, OnlyTilesWhoseTopRowIsInTheBandAreCopiedAndThenWhole) {
    gGfxManager.setBackBufferClipRows(0, 10);
    drawAt(255 << 16 | 1, 0, 0, 0, 10);  // top row at the band's end: not drawn
    EXPECT_EQ(back.at(14, 10), 0);
    drawAt(255 << 16 | 1, 0, 0, 0, 9);   // one row inside: all 16 rows
    EXPECT_NE(back.at(14, 9), 0);
    EXPECT_NE(back.at(14, 24), 0);
    gGfxManager.setBackBufferClipRows(5, 30);
    drawAt(255 << 16 | 1, 0, 0, 40, 4);
    EXPECT_EQ(back.at(54, 4), 0);
    // A diamond that would leave the surface's memory is not copied.
    gGfxManager.setBackBufferClipRows(0, back.height);
    std::fill(back.memory.begin(), back.memory.end(), 0);
    drawAt(255 << 16 | 1, 0, 0, 60, 20);  // 60 + 32 columns pass the row
    drawAt(255 << 16 | 1, 0, 0, -2, 20);
    EXPECT_EQ(back.at(74, 20), 0);
    EXPECT_EQ(back.at(12, 20), 0);
    support::TestSurface shallow{40, 10, 40, 0, 2};
    gGfxManager.useSurfaces(display.view(), shallow.view());
    gGfxManager.setBackBufferClipRows(0, 10);
    drawAt(255 << 16 | 1, 0, 0, 0, 9);  // rows 9-24 of a surface with 12
    EXPECT_TRUE(std::all_of(shallow.memory.begin(), shallow.memory.end(), [](uint16_t p) { return p == 0; }));
}

TEST_F(TileTest, KeysTheStoreDoesNotHoldDrawNothingAndLeaveNoStalePixels) {
    drawAt(255 << 16 | 1, 2, 2, 0, 0);
    const int64_t converted = gTileCache.conversions;
    std::fill(back.memory.begin(), back.memory.end(), 0x1111);
    const int32_t keys[] = {-1, 0, 3, 1536 << 16, 0x7FFF0000, 255 << 16 | 6, 255 << 16 | 0xFFFF, 20 << 16};
    for (int32_t key : keys) {
        SCOPED_TRACE(key);
        drawAt(key, 2, 2, 0, 0);
        drawAt(key, 2, 2, 0, 0);
    }
    EXPECT_EQ(gTileCache.conversions, converted);
    EXPECT_TRUE(std::all_of(back.memory.begin(), back.memory.end(), [](uint16_t p) { return p == 0x1111; }));
    // The cell forgot the tile it held: drawing it again converts.
    drawAt(255 << 16 | 1, 2, 2, 0, 0);
    EXPECT_EQ(gTileCache.conversions, converted + 1);
}

TEST_F(TileTest, TheGridIsCappedByTheViewsScaleAndWrapsAround) {
    gTileCache.setSize(200, 500);
    EXPECT_EQ(gTileCache.columns, 48);
    EXPECT_EQ(gTileCache.rows, 178);
    gMapView.halfSize = 1;
    gTileCache.setSize(200, 500);
    EXPECT_EQ(gTileCache.columns, 96);
    EXPECT_EQ(gTileCache.rows, 356);
    gTileCache.setSize(-3, 7);
    EXPECT_EQ(gTileCache.columns, 0);
    drawAt(255 << 16 | 1, 0, 0, 0, 0);  // no grid: nothing
    EXPECT_EQ(gTileCache.conversions, 0);
    EXPECT_EQ(gTileCache.keyAt(0, 0), 0u);

    gMapView.halfSize = 0;
    gTileCache.setSize(5, 7);
    drawAt(255 << 16 | 1, 3, 2, 0, 0);
    EXPECT_EQ(gTileCache.keyAt(8, 9), static_cast<uint32_t>(255 << 16 | 1));
    EXPECT_EQ(gTileCache.keyAt(13, 16), static_cast<uint32_t>(255 << 16 | 1));
    drawAt(255 << 16 | 1, 8, 9, 0, 0);  // the same cell: no conversion
    EXPECT_EQ(gTileCache.conversions, 1);
    gTileCache.setSize(5, 7);
    EXPECT_EQ(gTileCache.keyAt(3, 2), 0u);
}

// ---- The landscape theme --------------------------------------------------

TEST_F(TileTest, AThemeFillsItsTenSlotsAtTheirFixedNumbers) {
    for (const ThemeSet& t : THEME_SETS) {
        SCOPED_TRACE(t.slot);
        EXPECT_EQ(gImageTables.setFirstImage[t.slot], t.firstImage);
        const SpriteSet& head = gGfxManager.setHead(t.slot);
        EXPECT_EQ(head.imageCount, 6);
        EXPECT_EQ(head.palettes[0][1], t.slot + 1);
        // 50 terrain shades for the stones edge and the landscape, 15 for the others.
        EXPECT_EQ(head.paletteCount, isTerrainShadeSlot(t.slot) ? 50 : 15);
        const ImageEntry& first = gImageTables.images[t.firstImage];
        ASSERT_NE(first.data, nullptr);
        EXPECT_EQ(first.bytes, static_cast<uint32_t>(TILE_PIXELS));
        EXPECT_EQ(gImageTables.headers[t.firstImage + 3].width, HALF_TILE_BOX_WIDTH);
    }
    EXPECT_EQ(gGfxManager.currentTheme, 1);
}

TEST_F(TileTest, LoadingTheThemeAlreadyLoadedDoesNothing) {
    const uint8_t* data = gImageTables.images[41900].data;
    for (const ThemeSet& t : THEME_SETS) {
        char name[80];
        std::snprintf(name, sizeof name, t.nameFormat, 1);
        ASSERT_TRUE(folders.removeData("gm\\" + std::string(name) + ".gm2"));
    }
    gGfxManager.loadLandscapeTheme(1);
    EXPECT_EQ(gImageTables.images[41900].data, data);
    EXPECT_EQ(gGfxManager.setHead(255).imageCount, 6);
}

TEST_F(TileTest, AnotherThemeReplacesAllTenSetsAtTheSameNumbers) {
    drawAt(255 << 16 | 1, 0, 0, 0, 0);
    writeTheme(folders, 2, 2);
    gGfxManager.loadLandscapeTheme(2);
    EXPECT_EQ(gGfxManager.currentTheme, 2);
    for (const ThemeSet& t : THEME_SETS) {
        SCOPED_TRACE(t.slot);
        EXPECT_EQ(gImageTables.setFirstImage[t.slot], t.firstImage);
        EXPECT_EQ(gGfxManager.setHead(t.slot).imageCount, 4);
        EXPECT_EQ(gGfxManager.setHead(t.slot).palettes[0][1], t.slot + 2);
        // The old theme's later images are gone with its buffers.
        EXPECT_EQ(gImageTables.images[t.firstImage + 4].data, nullptr);
    }
    // Theme 2's tile 1 holds the indices of tile 3.
    gTileCache.clearKeys();
    drawAt(255 << 16 | 1, 0, 0, 0, 0);
    EXPECT_EQ(back.at(14, 0), expected(3, 14, 0, 10));
}

TEST_F(TileTest, ThemeAndCacheLoadsLeaveTheFileServicesCurrentPath) {
    // A saved game's load reloads its theme between its own file reads.
    writeTheme(folders, 4, 1);
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "moon.map"), 1);
    gGfxManager.loadLandscapeTheme(4);
    EXPECT_EQ(gGfxManager.setHead(255).imageCount, 2);
    EXPECT_STREQ(gFileService.currentPath(), "maps\\moon.map");
    CachedSetInfo info;
    ASSERT_TRUE(folders.writeData("people\\ada\\gm\\ada_walk.gm2", support::writeGm2(tileSet(1))));
    EXPECT_NE(gGfxManager.getCachedAnimationSet(&info, "people\\ada\\gm\\ada_walk", 1, 0, 1), 0);
    EXPECT_STREQ(gFileService.currentPath(), "maps\\moon.map");
}

TEST_F(TileTest, ThemeSetsThatOverrunTheirNumbersOrBuffersAreRefused) {
    // Slot 275 (38,690) holds at most the 32 images up to slot 130's first.
    Gm2Set stones = tileSet(16);
    stones.images.push_back(stones.images[0]);
    ASSERT_TRUE(folders.writeData("gm\\landscape\\stones_03.gm2", support::writeGm2(stones)));
    std::vector<uint8_t> rocks = support::writeGm2(tileSet(2));
    rocks[support::GM2_CACHE_DATA_SIZE_AT] = 100;  // less than its four tiles
    rocks[support::GM2_CACHE_DATA_SIZE_AT + 1] = 0;
    rocks[support::GM2_CACHE_DATA_SIZE_AT + 2] = 0;
    ASSERT_TRUE(folders.writeData("gm\\landscape\\tile_rocks_03.gm2", rocks));
    ASSERT_TRUE(folders.writeData("gm\\landscape\\landscape_03.gm2", support::writeGm2(tileSet(16))));
    Gm2Set lava = tileSet(1);
    lava.kind = 99;
    ASSERT_TRUE(folders.writeData("gm\\landscape\\tile_land_lava_03.gm2", support::writeGm2(lava)));
    testing::internal::CaptureStderr();
    gGfxManager.loadLandscapeTheme(3);
    const std::string messages = testing::internal::GetCapturedStderr();
    // Each refusal says why, as the start-up sets' do.
    for (const char* line : {"stones_03.gm2 refused: more images than its range of image numbers holds",
                             "tile_rocks_03.gm2 refused: its images need more room than its buffer has",
                             "tile_land_lava_03.gm2 refused: a kind that names no image encoding"})
        EXPECT_NE(messages.find(line), std::string::npos) << line << " in\n" << messages;
    EXPECT_EQ(gGfxManager.setHead(3).imageCount, 0);
    EXPECT_EQ(gGfxManager.setHead(275).imageCount, 0);
    EXPECT_EQ(gImageTables.images[38722].data, nullptr);
    EXPECT_EQ(gGfxManager.setHead(7).imageCount, 0);
    EXPECT_EQ(gGfxManager.setHead(255).imageCount, 32);
    // Missing sets leave their slots empty too.
    EXPECT_EQ(gGfxManager.setHead(119).imageCount, 0);
    drawAt(119 << 16 | 0, 0, 0, 0, 0);
    EXPECT_EQ(gTileCache.conversions, 0);
}

}  // namespace
