// The world draw walk: picking through the terrain, the two height passes,
// the shade and palette rules, tall tops, structure parts, the per-frame
// marks, the shake and the map cursor.
#include <gtest/gtest.h>

#include <set>

#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "gfx/animation_defs.h"
#include "screens/in_game_interface.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "world/world_draw_fixture.h"

namespace {

using worlddraw::SpriteLog;

// Places things on the map, runs the whole draw and reads the result from the sprite log, the tile
// cache or the records. The helpers give the expected pen of a tile, the cache key of its ground
// and the place of a call in the log, which is how the tests compare drawing order.
class WorldWalkTest : public worlddraw::WorldDrawTest {
protected:
    // The back-buffer pen of tile (x, y): its box's left column and the row
    // through the middle of its diamond.
    int32_t penX(int32_t x, int32_t y) const { return gMapView.screenXOfTile(x, y) - 16; }
    int32_t penY(int32_t x, int32_t y) const { return gMapView.screenYOfTile(x, y); }

    // Layer 0 is the plain ground. The frame is one-based, as in the sprite calls, while the cache
    // key made by key() counts from zero.
    void setGround(int32_t slot, int32_t set, int32_t frame) {
        gMapGrid.spriteLayers[0].set[slot] = static_cast<uint8_t>(set);
        gMapGrid.spriteLayers[0].frame[slot] = static_cast<uint16_t>(frame);
    }
    // The palette the tile cache converted a key with; 0 when no cell holds it.
    static uint32_t variantOfKey(uint32_t key) {
        for (int32_t c = 0; c < gTileCache.columns; ++c)
            for (int32_t r = 0; r < gTileCache.rows; ++r)
                if (gTileCache.keyAt(c, r) == key) return gTileCache.variantAt(c, r);
        return 0;
    }
    // Tells a missing key apart from a palette value of 0, which variantOfKey alone can't do. It
    // scans every cell, so a test needn't know where in the cache a tile ends up.
    static bool cacheHolds(uint32_t key) {
        for (int32_t c = 0; c < gTileCache.columns; ++c)
            for (int32_t r = 0; r < gTileCache.rows; ++r)
                if (gTileCache.keyAt(c, r) == key) return true;
        return false;
    }
    // The set goes into the upper 16 bits and the zero-based frame into the lower ones: set 7,
    // frame 3 becomes 0x70002.
    static uint32_t key(int32_t set, int32_t frame) { return static_cast<uint32_t>(set << 16 | (frame - 1)); }

    // Takes pool record n, wipes it and puts it at the head of the tile's chain, so the fly added
    // last comes first in the chain. The same n must not be used twice on one map, or the chain
    // would be broken by the overwritten link.
    FlyRecord& flyOver(int32_t n, int32_t slot, int32_t type, int32_t height) {
        FlyRecord& f = gFlyPool.records[n];
        f.clear();
        f.state = FLY_LIVE;
        f.type() = static_cast<int16_t>(type);
        f.typeCopy() = static_cast<int16_t>(type);
        f.height = static_cast<int16_t>(height);
        f.nextInTile = static_cast<int16_t>(gMapGrid.flyCellHead[slot]);
        gMapGrid.flyCellHead[slot] = static_cast<uint16_t>(n);
        return f;
    }
    // Gives the position of the fly's first call in the log. Comparing two such positions tells
    // which was drawn first; a negative result means there was no such call.
    int32_t indexOfFly(const SpriteLog& log, int32_t n) const {
        return log.firstIndexOf([n](const WorldSpriteCall& c) {
            return c.op == WorldSpriteOp::Unit && c.unitKind == DRAW_FLY && c.unitIndex == n;
        });
    }
    int32_t indexOfMarker(const SpriteLog& log) const {
        return log.firstIndexOf([](const WorldSpriteCall& c) { return c.set == SET_TUTORIAL_MARKERS; });
    }
};

// ---- Picking ---------------------------------------------------------------------

TEST_F(WorldWalkTest, TheTerrainUnderTheMousePicksItsStructurePlantOrMarkedGround) {
    const int32_t tile = pointAtTile(250, 251);
    // Makes sure the mouse really lies over the intended tile, so that a wrong pick below is the
    // draw's doing and not the pointer's.
    ASSERT_EQ(gMapView.slotAtScreen(gMouseInput.x, gMouseInput.y), tile);

    structureAt(12, 1, tile);
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedStructure, 12);
    EXPECT_EQ(gMapView.pickedVegetation, 0);

    // The structure goes first, so that the plant is the only thing left on the tile to pick.
    gMapGrid.structureIndex[tile] = 0;
    gMapGrid.vegIndex[tile] = 44;
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedStructure, 0);
    EXPECT_EQ(gMapView.pickedVegetation, 44);

    gMapGrid.vegIndex[tile] = 0;
    gMapGrid.tileFlags[tile] |= 0x80000000;
    gMapView.drawWorld();
    // Marked ground has no plant index to report, so the pick is -1, apart from both 0 for nothing
    // and the positive plant numbers.
    EXPECT_EQ(gMapView.pickedVegetation, -1);

    // Plain ground picks nothing.
    gMapGrid.tileFlags[tile] &= ~0x80000000;
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedVegetation, 0);
    EXPECT_EQ(gMapView.pickedStructure, 0);
    // The pixel is the draw's alone: the view does not keep it past the draw.
    EXPECT_EQ(gMapView.pickPixel, nullptr);
}

TEST_F(WorldWalkTest, OverAnObjectiveIconEveryPickIsCleared) {
    const int32_t tile = pointAtTile(250, 251);
    structureAt(12, 1, tile);
    // Left-over picks of an earlier frame, set by hand. The structure lies under the mouse as
    // well, so the icon has to suppress a fresh pick and wipe the old ones.
    gMapView.pickedRobot = 3;
    gMapView.pickedFly = 4;
    gMapView.hoverPeep = 5;
    // An icon placed at the bar's origin, with the mouse inside its box
    // (the bar's places are the back buffer's, which the window shows from
    // the view's screen origin on).
    gMissionManager.objectiveBar.setSlot(0, 0, 1, 0, 10, 0, 0, 0, 1);
    // The icon's box is worked out by layout(), so it must run after the slot is set and before
    // the mouse is tested against it.
    gMissionManager.objectiveBar.layout();
    const int32_t ox = gMapView.screenOriginX, oy = gMapView.screenOriginY;
    setObjectiveBarOrigin(ox + gMouseInput.x - 100, oy + gMouseInput.y - 30);
    // The mouse is 100 to the right of the bar's origin and 30 below it, which is inside the icon.
    // The second half of the test moves the origin so that the distance is 76, just enough to be
    // outside.
    ASSERT_TRUE(gMissionManager.objectiveBar.isMouseOverIcon());
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedStructure, 0);
    EXPECT_EQ(gMapView.pickedRobot, 0);
    EXPECT_EQ(gMapView.pickedFly, 0);
    EXPECT_EQ(gMapView.hoverPeep, 0);
    EXPECT_EQ(gMapView.stickyPeep, 0);

    // Without the icon the robot and fly picks are left for the hover boxes,
    // and the hovered peep becomes the sticky one.
    setObjectiveBarOrigin(ox + gMouseInput.x - 76, oy + gMouseInput.y - 30);
    ASSERT_FALSE(gMissionManager.objectiveBar.isMouseOverIcon());
    // The draw above cleared these, so they are set again to show that this time they survive.
    gMapView.pickedRobot = 3;
    gMapView.hoverPeep = 5;
    gMapView.drawWorld();
    EXPECT_EQ(gMapView.pickedStructure, 12);
    EXPECT_EQ(gMapView.pickedRobot, 3);
    // The hovered peep moves into the sticky field and its own field is emptied, which leaves the
    // hover free to be found anew each frame.
    EXPECT_EQ(gMapView.stickyPeep, 5);
    EXPECT_EQ(gMapView.hoverPeep, 0);
}

TEST_F(WorldWalkTest, EachFrameTheDrawRewritesTheScreenPositionsItLeavesInRecords) {
    // A structure on screen gets its cell's place; one off screen keeps none.
    StructureRecord& near = structureAt(21, 1, support::SmallWorld::slot(250, 250));
    near.cell = support::SmallWorld::slot(250, 250);
    StructureRecord& far = structureAt(22, 1, support::SmallWorld::slot(100, 250));
    far.cell = support::SmallWorld::slot(100, 250);
    // Old values that the draw must clear: a structure that has left the view would otherwise keep
    // a screen place it no longer has.
    far.screenX = 77;
    far.screenY = 88;
    // A live peep's screen box is cleared; a free record is left alone.
    PeepRecord& live = gPeepManager.peeps[9];
    // The state decides which peep record the draw touches: this one is in use, while the record
    // after it keeps its zero state and with it its old screenX.
    live.state = 2;
    live.screenX = 5;
    live.screenY = 6;
    live.drawListWords[0] = 7;
    live.drawListWords[1] = 8;
    PeepRecord& free = gPeepManager.peeps[10];
    free.screenX = 5;
    gMapView.drawWorld();
    EXPECT_EQ(near.screenX, penX(250, 250));
    // The structure's place lies 8 rows above the pen through the middle of the tile's diamond.
    EXPECT_EQ(near.screenY, penY(250, 250) - 8);
    EXPECT_EQ(far.screenX, 0);
    EXPECT_EQ(far.screenY, 0);
    EXPECT_EQ(live.screenX, 0);
    EXPECT_EQ(live.screenY, 0);
    EXPECT_EQ(live.drawListWords[0], 0);
    EXPECT_EQ(live.drawListWords[1], 0);
    EXPECT_EQ(free.screenX, 5);
}

// ---- Passes ----------------------------------------------------------------------

TEST_F(WorldWalkTest, FliesAreSortedIntoThePassesByHeightAndTheLowOnesByType) {
    SpriteLog log;
    const int32_t a = support::SmallWorld::slot(250, 250);
    const int32_t b = support::SmallWorld::slot(251, 250);
    const int32_t below = support::SmallWorld::slot(258, 258);
    // The marker is the dividing line of this test: flies of the first pass must be logged before
    // it and those of the second pass after it.
    gMapGrid.tileFlags2[below] |= TILE2_TUTORIAL_MARK;
    flyOver(1, a, 10, 100);  // above the high ground: pass 1
    flyOver(2, a, 10, 20);   // below it: pass 0
    flyOver(3, b, 75, 100);  // type 75: pass 0 only, whatever its height
    flyOver(4, b, 5, 100);   // types 5 and 66: pass 0 only
    flyOver(5, b, 66, 100);
    // Dark light with fog at 255 gives the tile a shade step other than 0, which the types 75 and
    // 5 are checked to hand on in different ways.
    gMapGrid.light[b] = 40;
    gMapGrid.fogOf(1)[b] = 255;
    gMapView.drawWorld();

    const int32_t marker = indexOfMarker(log);
    // Has to be checked first: with no marker in the log the comparison of fly 1 would hold for a
    // negative index and prove nothing.
    ASSERT_GE(marker, 0);
    for (int32_t n = 1; n <= 5; ++n) {
        // Both passes walk the same chains, so a fly that matched both or neither would be counted
        // twice or not at all.
        int32_t seen = 0;
        for (const WorldSpriteCall& c : log.units(DRAW_FLY)) seen += c.unitIndex == n ? 1 : 0;
        EXPECT_EQ(seen, 1) << n;
    }
    EXPECT_GT(indexOfFly(log, 1), marker);
    for (int32_t n = 2; n <= 5; ++n) EXPECT_LT(indexOfFly(log, n), marker) << n;
    // Type 75 takes the tile's shade step as a negative darkness: the light
    // 40 gives d 40 and step 5.
    for (const WorldSpriteCall& c : log.units(DRAW_FLY)) {
        if (c.unitIndex == 3) {
            // The step 40 / 8 = 5 is carried as -1 - 5 = -6. The extra 1 keeps step 0 negative as
            // well, so it stays apart from an ordinary darkness.
            EXPECT_EQ(c.b, -1 - 5);
        }
        if (c.unitIndex == 4) {
            // Type 5 gets the same step of the same tile as it is, without the change of sign.
            EXPECT_EQ(c.b, 5);
        }
    }
}

TEST_F(WorldWalkTest, WithTheHighGroundAtOrBelowTheGroundTheTerrainComesInTheSecondPass) {
    SpriteLog log;
    // Makes the recorded units paint a square of this size, so the test can tell from a pixel what
    // lies on top as well as from the log.
    log.unitSquare = 4;
    const int32_t a = support::SmallWorld::slot(250, 250);
    const int32_t above = support::SmallWorld::slot(246, 246);
    gMapGrid.tileFlags2[above] |= TILE2_TUTORIAL_MARK;
    flyOver(1, a, 10, 4);
    // A point just inside the square painted for the fly and inside the tile's own diamond, so
    // either the fly's colour or the terrain shows there.
    const int32_t x = penX(250, 250) + 2;
    const int32_t y = penY(250, 250) + 1;

    // High ground at 58: the low fly is drawn over the terrain of its pass.
    gMapView.drawWorld();
    EXPECT_EQ(back.at(x, y), log.unitColour);
    EXPECT_GT(indexOfFly(log, 1), indexOfMarker(log));

    // At 8 the terrain, and the marker on it, come after the fly, over it.
    gMapGrid.interfaceResetWord = 8;
    // In spite of its name, interfaceResetWord is the height that parts the two passes here. The
    // fly at height 4 is below 58 and below 8, so it stays in the first pass and only the terrain
    // changes its place.
    log.clear();
    gMapView.drawWorld();
    EXPECT_NE(back.at(x, y), log.unitColour);
    EXPECT_LT(indexOfFly(log, 1), indexOfMarker(log));
}

// ---- Shades ----------------------------------------------------------------------

struct ShadeCase {
    const char* what;
    // 0 is ground in full view of player 1, and larger values are darker, up to 255.
    int32_t fog;
    int32_t light;
    int32_t theme;
    int32_t tileSet;
    int32_t structure;  // 0 none, else one of the kinds below
    // This and the next three fields matter to the structure cases alone; ground cases leave them
    // at their plain values.
    int32_t operating;
    // Nonzero links the structure to itself through its first link slot, which is enough to count
    // as connected; zero leaves the slot empty.
    int32_t linked;
    int32_t supplyReached;
    // Goes to the air reserve of player 1. With neither this nor a supply, a working floor is
    // darkened by 7; either one alone restores it. The corridor needs the reserve even when the
    // supply reaches it.
    int32_t reserve;
    uint32_t palette;     // the palette number the tile was converted with
    int32_t partPalette;  // the part's darkness step
    int32_t partStep;     // the part's darkness argument
};

// These values index typeOf in the test below, so the two must be kept in the same order.
constexpr int32_t POWERED = 1;
constexpr int32_t FLOOR = 2;
constexpr int32_t CORRIDOR = 3;
constexpr int32_t PLAIN = 4;
constexpr int32_t LIGHT = 5;

TEST_F(WorldWalkTest, TheTileShadeAndPaletteAndThePartDarknessFollowTheRules) {
    // The types with cases of their own, 93 and 97, must not be picked as the ordinary power user,
    // or two rows of the table would test the same rule. Type 104 is kept out as well.
    const int32_t powered = typeWhere([](int32_t t, const StructureTypeDef& d) {
        return d.powerUse != 0 && d.isFloor == 0 && d.isInterior == 0 && t != 97 && t != 104 && t != 93;
    });
    const int32_t floor = typeWhere(
        [](int32_t t, const StructureTypeDef& d) { return d.isFloor != 0 && d.powerUse == 0 && t != 93; });
    const int32_t plain = typeWhere([](int32_t t, const StructureTypeDef& d) {
        return d.powerUse == 0 && d.isFloor == 0 && d.isInterior == 0 && t != 93;
    });
    // typeWhere gives 0 when no definition fits, and type 0 would quietly turn a structure case
    // into something else.
    ASSERT_NE(powered, 0);
    ASSERT_NE(floor, 0);
    ASSERT_NE(plain, 0);
    ASSERT_NE(structureTypeDef(93), nullptr);
    ASSERT_NE(structureTypeDef(97)->powerUse, 0);
    const int32_t typeOf[] = {0, powered, floor, 93, plain, 97};

    // Palette 10 is the tile without any shade, and the sums add the darkening to it: fog 100 adds
    // 20 on set 255, but 5 or 8 on the rocks, depending on the theme. A floor or corridor that is
    // switched off uses 24 outright. Without power the part's step goes halfway from its fog step
    // to 32: 0 gives 16, and fog 100, which is step 12, gives 22.
    const ShadeCase cases[] = {
        {"seen ground", 0, 255, 1, 255, 0, 0, 1, 0, 0, 10, 0, 0},
        {"fogged ground of the terrain set", 100, 255, 1, 255, 0, 0, 1, 0, 0, 10 + 20, 0, 0},
        {"darkest ground of the terrain set", 255, 255, 1, 255, 0, 0, 1, 0, 0, 10 + 49, 0, 0},
        {"unlit stones", 255, 60, 1, 39, 0, 0, 1, 0, 0, 10 + 12, 0, 0},
        {"rocks in theme 1", 100, 255, 1, 7, 0, 0, 1, 0, 0, 10 + 5, 0, 0},
        {"rocks in theme 2", 100, 255, 2, 7, 0, 0, 1, 0, 0, 10 + 8, 0, 0},
        {"dark rocks in theme 2", 250, 255, 2, 7, 0, 0, 1, 0, 0, 10 + 13, 0, 0},
        {"structure working", 0, 255, 1, 255, PLAIN, 1, 1, 0, 0, 10, 0, 0},
        {"structure without power", 0, 255, 1, 255, POWERED, 0, 1, 0, 0, 10 + 8, 20, 16},
        {"powered structure working", 0, 255, 1, 255, POWERED, 1, 1, 0, 0, 10, 0, 0},
        {"light without power", 0, 255, 1, 255, LIGHT, 0, 1, 0, 0, 10, 20, 0},
        {"unlinked structure", 0, 255, 1, 255, PLAIN, 1, 0, 0, 0, 10 + 9, 21, 0},
        {"floor switched off", 0, 255, 1, 255, FLOOR, 0, 1, 0, 0, 24, 24, 0},
        {"floor without supply or reserve", 0, 255, 1, 255, FLOOR, 1, 1, 0, 0, 10 + 7, 0, 0},
        {"floor without supply with reserve", 0, 255, 1, 255, FLOOR, 1, 1, 0, 500, 10, 0, 0},
        {"floor with supply without reserve", 0, 255, 1, 255, FLOOR, 1, 1, 1, 0, 10, 0, 0},
        {"corridor switched off", 0, 255, 1, 255, CORRIDOR, 0, 1, 0, 0, 24, 0, 0},
        {"corridor without reserve", 0, 255, 1, 255, CORRIDOR, 1, 1, 1, 0, 10 + 7, 0, 0},
        {"fogged structure without power", 100, 255, 1, 255, POWERED, 0, 1, 0, 0, 10 + 8, 20, 32 - (32 - 12) / 2},
    };
    const int32_t tile = support::SmallWorld::slot(250, 250);
    // One part belonging to record 30 serves all cases. The record is rewritten each time round
    // while the part stays on the tile, so its darkness has to follow the new state of its
    // structure.
    const int32_t part = gStructureManager.createAnimObject(1, 250, 250, 1, 30);
    ASSERT_NE(part, 0);
    AnimObject& o = *gStructureManager.animObject(part);
    for (const ShadeCase& k : cases) {
        SpriteLog log;
        log.perform = false;
        // Taken off the tile before each case, so the ground cases after or between structures
        // don't inherit one.
        gMapGrid.structureIndex[tile] = 0;
        gStructureManager.records[30] = StructureRecord{};
        if (k.structure != 0) {
            StructureRecord& s = structureAt(30, typeOf[k.structure], tile);
            s.operating = static_cast<uint16_t>(k.operating);
            s.linkSlots[0] = static_cast<uint16_t>(k.linked != 0 ? 30 : 0);
            s.supplyReached = static_cast<int16_t>(k.supplyReached);
            s.cell = 0;
        }
        gGameSession.players[1].airReserve = k.reserve;
        gGfxManager.currentTheme = k.theme;
        gMapGrid.fogOf(1)[tile] = static_cast<uint8_t>(k.fog);
        gMapGrid.light[tile] = static_cast<uint8_t>(k.light);
        // A frame no other tile shows, to find the tile's cache cell.
        setGround(tile, k.tileSet, worlddraw::TALL_TILE);
        o.sprite.image = 2;
        o.sprite.spriteSet = worlddraw::PART_SET;
        gMapView.drawWorld();
        // The palette number is the lower half of what the cache keeps for the cell, so the upper
        // half is masked off before comparing.
        EXPECT_EQ(variantOfKey(key(k.tileSet, worlddraw::TALL_TILE)) & 0xffff, k.palette) << k.what;
        const std::vector<WorldSpriteCall> parts = log.withSet(worlddraw::PART_SET);
        // With no structure there is nothing to say about a part's darkness, so ground cases end
        // after the palette check.
        if (k.structure == 0) continue;
        ASSERT_EQ(parts.size(), 1u) << k.what;
        EXPECT_EQ(parts[0].paletteIndex, k.partPalette) << k.what;
        EXPECT_EQ(parts[0].b, k.partStep) << k.what;
    }
}

// ---- From frame to frame -----------------------------------------------------------

TEST_F(WorldWalkTest, TheSecondPassClearsTheFramesMarksAndTheNextResetTouchesExactlyTheDrawnTiles) {
    // Every tile gets the marks, on and off the screen, so that what is cleared shows exactly
    // where the draw has been. Slot 0 is not a tile and is left out.
    for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) {
        gMapGrid.spriteLayers[3].frame[slot] = 5;  // a plain mark
        gMapGrid.previewSpriteHead[slot] = 1;
        gMapGrid.tileFlags2[slot] |= TILE2_COVER_1 | TILE2_COVER_2 | TILE2_SEE_THROUGH_NOW;
    }
    gMapView.drawWorld();
    // Filled after the draw with a value the reset never writes, so each tile found at 255
    // afterwards was touched by that reset.
    std::fill_n(gMapGrid.light, MAP_TILE_COUNT, static_cast<uint8_t>(7));
    gMapView.resetVisibleLightAndMarks();

    int32_t drawn = 0;
    for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) {
        const bool cleared = gMapGrid.spriteLayers[3].frame[slot] == 1;
        const bool reset = gMapGrid.light[slot] == 255;
        const bool onMap = (gMapGrid.tileFlags[slot] & TILE_OFF_MAP) == 0;
        drawn += cleared ? 1 : 0;
        // On the map the two walks must agree tile for tile: a tile drawn but not reset would keep
        // old light, and one reset but not drawn would be wasted work. Tiles off the map keep
        // their marks, even where the walk passes them.
        if (onMap) {
            ASSERT_EQ(cleared, reset) << slot;
        } else {
            ASSERT_FALSE(cleared) << slot;
        }
        ASSERT_EQ(gMapGrid.previewSpriteHead[slot] == 0, cleared) << slot;
        ASSERT_EQ((gMapGrid.tileFlags2[slot] & (TILE2_COVER_1 | TILE2_COVER_2)) == 0, cleared) << slot;
        ASSERT_EQ((gMapGrid.tileFlags2[slot] & TILE2_SEE_THROUGH_NOW) == 0, reset) << slot;
    }
    // The walk covers the 800 x 600 view and the rows and columns around it.
    EXPECT_GT(drawn, gMapView.visibleColumns * gMapView.visibleRows / 2);
    EXPECT_LT(drawn, 3 * gMapView.visibleColumns * gMapView.visibleRows);
    EXPECT_EQ(gMapGrid.previewSpriteCount, 0);
}

// ---- Terrain keys and tops ---------------------------------------------------------

TEST_F(WorldWalkTest, MarksAndTheEditorsAreaToolChooseTheTilesKey) {
    const int32_t marked = support::SmallWorld::slot(250, 250);
    const int32_t area = support::SmallWorld::slot(252, 250);
    // A full mark of layer 3 is drawn in place of the ground.
    gMapGrid.spriteLayers[3].set[marked] = worlddraw::STONES_SET;
    gMapGrid.spriteLayers[3].frame[marked] = worlddraw::TALL_TILE;
    // The area mark alone changes nothing in the first draw. It takes state 12 and command mode
    // 522 together before the tile changes to key 0x150141.
    gMapGrid.areaMark[area] = 2;
    gMapView.drawWorld();
    EXPECT_TRUE(cacheHolds(key(worlddraw::STONES_SET, worlddraw::TALL_TILE)));
    EXPECT_FALSE(cacheHolds(0x150141));

    gGameMode.state = 12;
    gInGameInterface.commandMode = 522;
    gMapView.drawWorld();
    EXPECT_TRUE(cacheHolds(0x150141));
    // The mark was this frame's only.
    EXPECT_FALSE(cacheHolds(key(worlddraw::STONES_SET, worlddraw::TALL_TILE)));
}

TEST_F(WorldWalkTest, TilesOffTheMapShowTheFiller) {
    // Centred on row 0, the view reaches past the edge of the map, so some of the walked tiles are
    // off it.
    gMapView.centreOnTile(250, 0);
    gMapView.drawWorld();
    // Set 0x15 with zero-based frame 0x140, the frame just before the one the area tool shows.
    EXPECT_TRUE(cacheHolds(0x150140));
}

TEST_F(WorldWalkTest, ATallTilesTopIsQueuedAboveItOrDrawnAtOnceUnderAStructureThatSaysSo) {
    SpriteLog log;
    log.perform = false;
    const int32_t tile = support::SmallWorld::slot(250, 252);
    const int32_t above = support::SmallWorld::slot(247, 247);
    setGround(tile, worlddraw::GROUND_SET, worlddraw::TALL_TILE);
    // A marker on a tile further up the screen, used to tell the two ways apart: a queued top
    // comes after it in the log, one drawn during the walk comes before it.
    gMapGrid.tileFlags2[above] |= TILE2_TUTORIAL_MARK;
    gMapView.drawWorld();

    // Reads the log anew at each call, so the same helper serves after every clear and draw.
    auto tops = [&] {
        std::vector<WorldSpriteCall> out;
        for (const WorldSpriteCall& c : log.calls)
            if (c.op == WorldSpriteOp::TerrainTop) out.push_back(c);
        return out;
    };
    ASSERT_EQ(tops().size(), 1u);
    const WorldSpriteCall top = tops()[0];
    EXPECT_EQ(top.set, worlddraw::GROUND_SET);
    EXPECT_EQ(top.image, worlddraw::TALL_TILE);
    EXPECT_EQ(top.x, penX(250, 252) + worlddraw::TALL_X);
    // The top starts above the tile's box: the pen less 8 for the upper half of the tile, less the
    // rows that stick out.
    EXPECT_EQ(top.y, penY(250, 252) - 8 - worlddraw::TALL_ROWS);
    // The top must use the palette its base was converted with, or a shaded tall tile would show a
    // seam between its two halves.
    EXPECT_EQ(static_cast<uint32_t>(top.paletteIndex), variantOfKey(key(worlddraw::GROUND_SET, worlddraw::TALL_TILE)));
    const int32_t queuedAt = log.firstIndexOf([](const WorldSpriteCall& c) { return c.op == WorldSpriteOp::TerrainTop; });
    EXPECT_GT(queuedAt, indexOfMarker(log));

    // Under a structure whose definition draws tops at once, it comes during
    // the walk, before everything the list holds.
    const int32_t drawsAtOnce = typeWhere([](int32_t, const StructureTypeDef& d) { return d.drawFlag != 0; });
    // Depends on the definitions: when no type draws its tops at once, this part of the test is
    // left out instead of failing.
    if (drawsAtOnce != 0) {
        structureAt(40, drawsAtOnce, tile);
        log.clear();
        gMapView.drawWorld();
        const int32_t drawnAt =
            log.firstIndexOf([](const WorldSpriteCall& c) { return c.op == WorldSpriteOp::TerrainTop; });
        ASSERT_GE(drawnAt, 0);
        EXPECT_LT(drawnAt, indexOfMarker(log));
        // The structure has to go before the last step, so that the missing top there is due to
        // the mark alone.
        gMapGrid.structureIndex[tile] = 0;
    }

    // A plain mark on the tile hides its top.
    gMapGrid.spriteLayers[3].frame[tile] = 9;
    log.clear();
    gMapView.drawWorld();
    EXPECT_TRUE(tops().empty());
}

TEST_F(WorldWalkTest, InTheHalfSizeViewTheTopOfTheSmallTileIsPlacedAtHalfScale) {
    SpriteLog log;
    log.perform = false;
    gMapView.setHalfSize(1);
    const int32_t tile = support::SmallWorld::slot(250, 252);
    // The half-size view takes its small tiles from layer 1, so the tall frame goes there and not
    // through setGround.
    gMapGrid.spriteLayers[1].frame[tile] = worlddraw::HALF_TALL_TILE;
    gMapView.drawWorld();
    std::vector<WorldSpriteCall> tops;
    for (const WorldSpriteCall& c : log.calls)
        if (c.op == WorldSpriteOp::TerrainTop) tops.push_back(c);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0].b, 1);
    EXPECT_EQ(tops[0].image, worlddraw::HALF_TALL_TILE);
    EXPECT_EQ(tops[0].x, penX(250, 252) / 2 + worlddraw::TALL_X);
    // The pen and the 8 rows are halved together, while the tile's own rows are not, because the
    // small image is already drawn at half scale.
    EXPECT_EQ(tops[0].y, (penY(250, 252) - 8) / 2 - worlddraw::TALL_ROWS);
}

// ---- Structure parts -----------------------------------------------------------------

class WorldPartsTest : public WorldWalkTest {
protected:
    // Builds a parent part with a child hanging on it, on a structure of player 1. The image set
    // and both definitions must be in place before the parts are created from them.
    void SetUp() override {
        WorldWalkTest::SetUp();
        // A palette set whose images carry an attachment point each.
        support::Gm2Set points;
        points.kind = 2;
        points.pointsPerImage = 1;
        for (int32_t k = 0; k < 3; ++k) {
            points.images.push_back(support::gm2StreamImage(2, 10, 10, std::vector<int32_t>(100, 5)));
            // Image k + 1 has its point at (4 + k, -6 - k), so each image has a different one and
            // a child hung on the wrong image is noticed: image 1 has (4, -6), image 2 has (5,
            // -7).
            points.points.insert(points.points.end(), {0, static_cast<int16_t>(4 + k), static_cast<int16_t>(-6 - k)});
        }
        load(POINT_SET, points, 0);

        // Starts as a copy of definition 1, so that the fields not set here hold usable values.
        AnimObjectDef parent = *animObjectDef(1);
        parent.drawOffsetX = 5;
        parent.drawOffsetY = -7;
        parent.glowFrame = 2;
        parent.drawLayer = 2;
        parent.pickable = 1;
        // The definition names no child of its own; the link is made by hand below, so there is
        // exactly one child, with a known slot.
        parent.childDef = 0;
        ASSERT_TRUE(installAnimObjectDef(PARENT_DEF, parent));
        AnimObjectDef child = *animObjectDef(1);
        child.drawOffsetX = 1;
        child.drawOffsetY = 2;
        child.attachPoint = 1;
        child.glowFrame = 0;
        ASSERT_TRUE(installAnimObjectDef(CHILD_DEF, child));

        tile = support::SmallWorld::slot(250, 250);
        // The type must have an alarm action, because the test of the owner's display toggle
        // depends on it to hide the parts.
        s = &structureAt(20, typeWhere([](int32_t, const StructureTypeDef& d) { return d.alarmAction != 0; }), tile);
        s->operating = 1;
        parentSlot = gStructureManager.createAnimObject(1, 250, 250, PARENT_DEF, 20);
        childSlot = gStructureManager.createAnimObject(1, 250, 250, CHILD_DEF, 20);
        ASSERT_NE(parentSlot, 0);
        ASSERT_NE(childSlot, 0);
        AnimObject& p = *gStructureManager.animObject(parentSlot);
        AnimObject& c = *gStructureManager.animObject(childSlot);
        // The child hangs on the parent instead of standing in the chain.
        p.nextInTile = 0;
        p.childSlot = static_cast<int16_t>(childSlot);
        // The link holds the child's serial next to its slot, so the two must be copied from the
        // same part.
        p.childSerial = c.serial;
        p.sprite.spriteSet = POINT_SET;
        p.sprite.image = 2;
        p.sprite.alphaSet = 0;
        p.shadeLevel = 8;
        // The part's own offsets are added to those of its definition: x gets 2 + 5 = 7 and y gets
        // 3 - 7 = -4.
        p.drawOffsetX = 2;
        p.drawOffsetY = 3;
        c.sprite.spriteSet = worlddraw::PART_SET;
        c.sprite.image = 4;
        c.sprite.alphaSet = 0;
    }
    // The definitions live in a table shared by all tests, so they are removed here and later
    // tests don't find them.
    void TearDown() override {
        clearAnimObjectDef(PARENT_DEF);
        clearAnimObjectDef(CHILD_DEF);
    }
    static constexpr int32_t POINT_SET = 610;
    static constexpr int32_t PARENT_DEF = 198 - 1;
    static constexpr int32_t CHILD_DEF = 198 + 1;
    int32_t tile = 0;
    int32_t parentSlot = 0;
    int32_t childSlot = 0;
    StructureRecord* s = nullptr;
};

TEST_F(WorldPartsTest, APartIsQueuedWithItsGlowAndItsChildAtTheParentImagesPoint) {
    ASSERT_NE(s->kindCopy, 0);
    SpriteLog log;
    log.perform = false;
    gMapView.drawWorld();
    const int32_t x = penX(250, 250) + 2 + 5;
    const int32_t y = penY(250, 250) - 8 + 3 - 7;

    const std::vector<WorldSpriteCall> glows = log.withSet(SET_PART_GLOW);
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0].image, 2);
    // The glow is centred on the tile: 16 leads from the left column to the middle and 75 is taken
    // off on both axes. The offsets of the part don't move it.
    EXPECT_EQ(glows[0].x, penX(250, 250) + 16 - 75);
    EXPECT_EQ(glows[0].y, penY(250, 250) - 75);

    const std::vector<WorldSpriteCall> parents = log.withSet(POINT_SET);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0].op, WorldSpriteOp::Blended);
    EXPECT_EQ(parents[0].image, 2);
    EXPECT_EQ(parents[0].x, x);
    EXPECT_EQ(parents[0].y, y);
    // The shade level 8 comes through unchanged on a plain tile; the next test shows what a
    // see-through tile makes of it.
    EXPECT_EQ(parents[0].a, 8);
    EXPECT_EQ(parents[0].paletteIndex, 0);

    // Image 2's point is (5, -7); the child adds its own offsets.
    const std::vector<WorldSpriteCall> children = log.withSet(worlddraw::PART_SET);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].image, 4);
    // The child starts from the parent's final place, not from the tile, so any offset of the
    // parent carries over: 1 + 5 = 6 to the right and 2 - 7 = -5, which is up.
    EXPECT_EQ(children[0].x, x + 1 + 5);
    EXPECT_EQ(children[0].y, y + 2 - 7);
}

TEST_F(WorldPartsTest, PartsShowThroughSeeThroughTilesMirrorAndHideUnderTheOwnersAlert) {
    AnimObject& p = *gStructureManager.animObject(parentSlot);
    gMapGrid.tileFlags2[tile] |= TILE2_SEE_THROUGH;
    p.sprite.mirrored = 1;
    {
        SpriteLog log;
        log.perform = false;
        gMapView.drawWorld();
        const std::vector<WorldSpriteCall> parents = log.withSet(POINT_SET);
        ASSERT_EQ(parents.size(), 1u);
        EXPECT_EQ(parents[0].op, WorldSpriteOp::Mirrored);
        EXPECT_EQ(parents[0].image, 2);
        // A see-through tile keeps a third of the distance to 32: (32 - 8) / 3 = 8, so level 8
        // becomes 24.
        EXPECT_EQ(parents[0].a, 32 - (32 - 8) / 3);
    }
    // The empty image draws nothing of the part itself.
    p.sprite.image = EMPTY_FRAME_IMAGE;
    {
        SpriteLog log;
        log.perform = false;
        gMapView.drawWorld();
        EXPECT_TRUE(log.withSet(POINT_SET).empty());
    }
    // The real image is put back first; with the empty one still set, the parent would be missing
    // whether or not the toggle worked.
    p.sprite.image = 2;
    gGameSession.players[1].structureDisplayToggle = 1;
    {
        SpriteLog log;
        log.perform = false;
        gMapView.drawWorld();
        EXPECT_TRUE(log.withSet(POINT_SET).empty());
        // The child and the glow must go along with the parent, so a hidden structure leaves no
        // loose pieces behind.
        EXPECT_TRUE(log.withSet(worlddraw::PART_SET).empty());
        EXPECT_TRUE(log.withSet(SET_PART_GLOW).empty());
    }
    // The half-size view draws no parts.
    gGameSession.players[1].structureDisplayToggle = 0;
    gMapView.setHalfSize(1);
    {
        SpriteLog log;
        log.perform = false;
        gMapView.drawWorld();
        EXPECT_TRUE(log.withSet(POINT_SET).empty());
    }
}

// ---- Set-up ----------------------------------------------------------------------------

TEST_F(WorldWalkTest, TheGroundShakesByTheTableWhateverTheQuakeCounterSays) {
    struct Case {
        int32_t counter;
        int32_t shift;
    };
    // The shift is added to the unshaken first column 70: counter 1 gives 82 and 29 gives 90.
    // Large counters such as 300 or 100000 give no shift, and a negative one still gives a defined
    // value, 10 for -5.
    const Case cases[] = {{0, 0}, {1, 12}, {29, 20}, {299, 0}, {300, 0}, {100000, 0}, {-5, 10}};
    for (const Case& k : cases) {
        gGameSession.quakeCounter = k.counter;
        gMapView.drawWorld();
        EXPECT_EQ(gMapView.visibleArea.firstColumnX, 70 + k.shift) << k.counter;
    }
}

TEST_F(WorldWalkTest, TheMapCursorIsDrawnWhenTheInterfaceAsksAndOnlyOnce) {
    SpriteLog log;
    log.perform = false;
    pointAtTile(250, 250);
    // Both are needed for the cursor here: the pointer is over the map, and pickState holds the
    // request the draw will answer.
    gMapView.overMap = 1;
    gMouseInput.pickState = 1;
    gGameMode.gameTick = 6;
    gMapView.drawWorld();
    // The mouse is in window coordinates and the sprites are in those of the back buffer, so the
    // view's screen origin is added before comparing.
    const int32_t mx = gMapView.screenOriginX + gMouseInput.x;
    const int32_t my = gMapView.screenOriginY + gMouseInput.y;
    const std::vector<WorldSpriteCall> base = log.withSet(SET_MAP_CURSOR_BASE);
    const std::vector<WorldSpriteCall> top = log.withSet(SET_MAP_CURSOR_TOP);
    ASSERT_EQ(base.size(), 1u);
    ASSERT_EQ(top.size(), 1u);
    // Tick 6 is step 3 of each cursor's frame list.
    const AnimationAction* baseAction = animationDef(ANIM_MAP_CURSOR_BASE)->action(0);
    const AnimationAction* topAction = animationDef(ANIM_MAP_CURSOR_TOP)->action(0);
    // The step wraps around by the length of each cursor's own list, so the two may run at
    // different lengths, and 1 is added because the list counts from zero while images count from
    // one.
    EXPECT_EQ(base[0].image, baseAction->frameListEntry(3 % baseAction->frameCount) + 1);
    EXPECT_EQ(top[0].image, topAction->frameListEntry(3 % topAction->frameCount) + 1);
    EXPECT_EQ(base[0].maskSet, SET_MAP_CURSOR_BASE_MASK);
    EXPECT_EQ(base[0].x, mx - 75);
    EXPECT_EQ(base[0].y, my - 117);
    EXPECT_EQ(top[0].maskSet, SET_MAP_CURSOR_TOP_MASK);
    // The top starts 184 above the mouse and the base 117, so the top reaches 67 rows higher.
    EXPECT_EQ(top[0].y, my - 184);
    // The draw uses up the request by setting it to -1. The interface has to ask again each frame,
    // which is why the second draw shows no cursor.
    EXPECT_EQ(gMouseInput.pickState, -1);

    log.clear();
    gMapView.drawWorld();
    EXPECT_TRUE(log.withSet(SET_MAP_CURSOR_BASE).empty());
}

}  // namespace
