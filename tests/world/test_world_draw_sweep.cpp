// The whole map drawn at every display size, in both views and all four
// rotations, at the smallest and the largest scroll: run under the
// sanitizers, nothing may be read or written outside the back buffer, the
// screen tables or the draw list. The shake table and the kit's view sets
// are checked here too.
#include <gtest/gtest.h>

#include "content/shake_table.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "world/world_draw_fixture.h"

namespace {

// Fills the map once with layered sprites, marks, a part, a structure and flies, then draws that
// same scene under each combination of display size, view, rotation, game state and scroll
// extreme. Settings go into the shared globals first, the scroll is clamped against them, and only
// then is the world drawn. A last draw with a negative scroll checks the start values the walk
// leaves in visibleArea. The shake table test needs none of this state and runs without the
// fixture.
class WorldSweepTest : public worlddraw::WorldDrawTest {
protected:
    // Something of every kind the walk draws, spread over the map.
    void furnish() {
        const int32_t part = gStructureManager.createAnimObject(1, 250, 250, 1, 5);
        ASSERT_NE(part, 0);
        gStructureManager.animObject(part)->sprite.spriteSet = worlddraw::PART_SET;
        gStructureManager.animObject(part)->sprite.image = 1;
        // Steps of 7 and 11 share no factor, so some tiles carry both the tall sprites and the
        // marks set below, first at slot 36, and others just one or neither.
        for (int32_t slot = 1; slot < MAP_TILE_COUNT; slot += 7) {
            gMapGrid.spriteLayers[0].frame[slot] = worlddraw::TALL_TILE;
            gMapGrid.spriteLayers[1].frame[slot] = worlddraw::HALF_TALL_TILE;
        }
        for (int32_t slot = 3; slot < MAP_TILE_COUNT; slot += 11) {
            gMapGrid.fogOf(1)[slot] = 200;
            gMapGrid.tileFlags2[slot] |= TILE2_TUTORIAL_MARK | TILE2_ENTRANCE | TILE2_ENTRANCE_ALT;
            gMapGrid.structureIndex[slot] = 5;
            // Each marked tile starts its object list at the same single part, so one object is
            // reached from many tiles.
            gMapGrid.animObjectHead[slot] = static_cast<uint16_t>(part);
        }
        StructureRecord& s = structureAt(5, typeWhere([](int32_t, const StructureTypeDef& d) { return d.powerUse != 0; }),
                                         MapView::tileToSlot(250, 250));
        s.operating = 0;
        for (int32_t n = 1; n < 200; ++n) {
            FlyRecord& f = gFlyPool.records[n];
            f.state = FLY_LIVE;
            f.typeCopy() = static_cast<int16_t>(n % 80);
            f.height = static_cast<int16_t>(n * 3);
            // The remainder plus 1 keeps the slot between 1 and MAP_TILE_COUNT - 1, so slot 0 gets
            // no fly.
            const int32_t slot = 1 + n * 617 % (MAP_TILE_COUNT - 1);
            // The old head must be saved in the record before it is replaced, or flies already on
            // that tile would drop out of its list.
            f.nextInTile = static_cast<int16_t>(gMapGrid.flyCellHead[slot]);
            gMapGrid.flyCellHead[slot] = static_cast<uint16_t>(n);
        }
        gGameSession.quakeCounter = 29;
    }
};

TEST_F(WorldSweepTest, TheWholeMapDrawsInsideItsBuffersAtEveryScrollSizeViewAndRotation) {
    furnish();
    struct Size {
        uint32_t size;
        int32_t w;
        int32_t h;
    };
    const Size sizes[] = {{DISPLAY_800X600, 800, 600}, {DISPLAY_1024X768, 1024, 768},
                          {DISPLAY_1280X1024, 1280, 1024}, {DISPLAY_640X480, 640, 480}};
    const MapRotation rotations[] = {MAP_ROTATION_0, MAP_ROTATION_2, MAP_ROTATION_4, MAP_ROTATION_6};
    int32_t draws = 0;
    for (const Size& size : sizes) {
        gDisplay.displaySize = size.size;
        gDisplay.modeWidth = size.w;
        gDisplay.modeHeight = size.h;
        for (int32_t half = 0; half < 2; ++half) {
            gMapView.halfSize = half;
            // The view area is set again after each change of halfSize or display size, before any
            // scroll is clamped.
            gMapView.setViewArea(0, 0, size.w, size.h);
            for (MapRotation rotation : rotations) {
                gMapGrid.rotation = rotation;
                // The editor's limits reach furthest left, past 0.
                for (int32_t state : {12, 16}) {
                    gGameMode.state = state;
                    for (int32_t far : {-1000000, 1000000}) {
                        // A scroll far beyond the map lets clampScroll supply the real limit, so
                        // the test holds no limits of its own.
                        gMapView.scrollX = far;
                        gMapView.scrollY = far;
                        gMapView.clampScroll();
                        gMouseInput.x = far < 0 ? 0 : size.w - 1;
                        gMouseInput.y = far < 0 ? 0 : size.h - 1;
                        gMapView.overMap = 1;
                        gMouseInput.pickState = 1;
                        gMapView.drawWorld();
                        gMapView.resetVisibleLightAndMarks();
                        ++draws;
                    }
                }
            }
        }
    }
    // The loops make 4 * 2 * 4 * 2 * 2 = 128 draws, so the conversion count must exceed 128.
    EXPECT_GT(gTileCache.conversions, draws);
    // The furthest scroll left of the half-size view lies left of the map's
    // first column, where the walk starts further right with fewer columns.
    gMapGrid.rotation = MAP_ROTATION_0;
    gGameSession.quakeCounter = 0;
    gMapView.halfSize = 1;
    gDisplay.displaySize = DISPLAY_800X600;
    gMapView.setViewArea(0, 0, 800, 600);
    gMapView.scrollX = -1000000;
    gMapView.clampScroll();
    ASSERT_LT(gMapView.scrollX, 0);
    gMapView.drawWorld();
    // The smallest number of 32-pixel columns that brings a negative scroll to 0 or more: -40
    // gives 39 / 32 + 1 = 2, and -40 + 64 = 24 lies in column 0. A scroll of 0 would wrongly give
    // 1, hence the assertion before the draw.
    const int32_t k = (-1 - gMapView.scrollX) / 32 + 1;
    EXPECT_EQ(gMapView.visibleArea.firstColumnX, 70 + 32 * 4 + 32 * k);
    EXPECT_EQ(gMapView.visibleArea.evenColumnLimit, gMapView.visibleColumns + 4 - k);
    EXPECT_EQ(gMapView.visibleArea.scrollColumn, (gMapView.scrollX + 32 * k) / 32);
}

TEST(ShakeTable, HoldsTheJoltsThenAWobbleThatDiesAwayBy270) {
    const int8_t opening[] = {10, 12, 0, 6, 6, 0, 8, 0, 10, 0, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(SHAKE_TABLE[static_cast<size_t>(i)], opening[i]) << i;
    const int8_t swing[] = {0, 3, 0, 9, 0, 14, 0, 18, 0, 20};
    for (int32_t i = 20; i < 60; ++i) EXPECT_EQ(SHAKE_TABLE[static_cast<size_t>(i)], swing[(i - 20) % 10]) << i;
    const int8_t fade[] = {10, 0, 8, 0, 6, 0, 4, 0, 2, 0};
    for (int32_t i = 60; i < 70; ++i) EXPECT_EQ(SHAKE_TABLE[static_cast<size_t>(i)], fade[i - 60]) << i;
    int32_t previousPeak = 9;
    for (int32_t i = 70; i < 270; ++i) {
        const int32_t v = SHAKE_TABLE[static_cast<size_t>(i)];
        EXPECT_GE(v, 0) << i;
        EXPECT_LE(v, previousPeak) << i;
        // Only even entries lower the bound. An odd entry may be 0 without forcing every later one
        // to 0.
        if (i % 2 == 0) previousPeak = v;
    }
    // With 0 here the loop above would accept nothing but zeros after it, and the wobble would be
    // missing.
    EXPECT_GT(SHAKE_TABLE[70], 0);
    for (int32_t i = 270; i < SHAKE_TABLE_SIZE; ++i) EXPECT_EQ(SHAKE_TABLE[static_cast<size_t>(i)], 0) << i;
    // A negative index yields 10, the same as entry 0, and a very large one yields 0 like the
    // table's tail.
    EXPECT_EQ(shakeOffset(-7), 10);
    EXPECT_EQ(shakeOffset(12345), 0);
}

}  // namespace
