// The draw list: bucket order, what is refused and dropped, how each kind
// of entry is drawn, and the pixel picking of what covers the mouse pixel.
#include <gtest/gtest.h>

#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "world/world_draw_fixture.h"

namespace {

using worlddraw::PART_SET;
using worlddraw::SpriteLog;

// The log records the sprite calls the map view makes. Tests that compare only those calls set
// log.perform to false; tests that compare pixels of the back buffer leave it as it is.
class DrawListTest : public worlddraw::WorldDrawTest {
protected:
    // Position and parameter are fixed because these tests tell entries apart by image number
    // alone: drawnImages() returns those numbers in the order of drawing.
    void sprite(int32_t row, int32_t layer, int32_t image, int32_t level = 0) {
        gMapView.queueSprite(row, layer, DRAW_SPRITE, 0, PART_SET, image, 0, 10, 10, level, 0, 0);
    }
    std::vector<int32_t> drawnImages() const {
        std::vector<int32_t> images;
        for (const WorldSpriteCall& c : log.calls) images.push_back(c.image);
        return images;
    }
    SpriteLog log;
};

TEST_F(DrawListTest, BucketsDrawRowByRowLayerByLayerEachInQueueOrder) {
    log.perform = false;
    gMapView.clearDrawList();
    // The count starts at 1 on a cleared list, so every count in these tests is one higher than
    // the number of entries queued.
    EXPECT_EQ(gMapView.drawCount, 1);
    sprite(4, 2, 1);
    sprite(5, 0, 2);
    sprite(4, 2, 3);
    sprite(4, 0, 4);
    sprite(3, 1, 5);
    gMapView.flushDrawList();
    // Row 3 comes first with image 5, then row 4 with layer 0 (image 4) before layer 2. Images 1
    // and 3 share that last bucket and keep their queue order, and row 5 ends with image 2.
    EXPECT_EQ(drawnImages(), (std::vector<int32_t>{5, 4, 1, 3, 2}));

    // A cleared list draws nothing of what was queued before.
    log.clear();
    // The previous flush left its entries in the list, so it takes this clear to make the next
    // flush draw nothing.
    gMapView.clearDrawList();
    gMapView.flushDrawList();
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(DrawListTest, RowsOfTheLargestHalfSizeWalkAreKeptAndRowsOutsideTheBucketsRefused) {
    log.perform = false;
    gMapView.clearDrawList();
    sprite(300, 1, 1);
    // The bounds are taken from both sides: the last row and the highest layer, 2, are kept, while
    // the next row, row -1, layer 3 and layer -1 are refused.
    sprite(DRAW_ROWS - 1, 2, 2);
    sprite(DRAW_ROWS, 0, 3);
    sprite(-1, 0, 4);
    sprite(10, 3, 5);
    sprite(10, -1, 6);
    // Entries queued as a call rather than a sprite go through the same row check.
    gMapView.queueDrawCall(DRAW_ROWS, 0, DRAW_PEEP, 7);
    // Two of the seven attempts were kept, on top of the starting count of 1.
    EXPECT_EQ(gMapView.drawCount, 3);
    gMapView.flushDrawList();
    EXPECT_EQ(drawnImages(), (std::vector<int32_t>{1, 2}));
}

TEST_F(DrawListTest, PartsWithoutAFrameAndFramesTheRecordCannotHoldAreNeverQueuedNorDrawn) {
    log.perform = false;
    gMapView.clearDrawList();
    // The record keeps the frame in 16 signed bits. Cut down to that, 65536 and -65536 would turn
    // into 0, 40000 into -25536 and 100000 into -31072, and a negative frame means a mirrored
    // part. The check therefore has to happen on the full value, before it is stored.
    const int32_t frames[] = {0, 65536, -65536, 40000, 100000};
    for (int32_t frame : frames) {
        gMapView.queueSprite(2, 1, DRAW_PART_SPRITE, 0, PART_SET, frame, 0, 0, 0, 0, 0, 0);
        gMapView.drawSpriteImmediate(2, 1, DRAW_PART_SPRITE, 0, PART_SET, frame, 0, 0, 0, 0, 0, 0);
    }
    // The range check holds for ordinary sprites too, not just for parts.
    gMapView.queueSprite(2, 1, DRAW_SPRITE, 0, PART_SET, 65536, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(gMapView.drawCount, 1);
    EXPECT_TRUE(log.calls.empty());
    // The largest frame the record holds is kept.
    gMapView.queueSprite(2, 1, DRAW_SPRITE, 0, PART_SET, 32767, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(gMapView.drawCount, 2);
    // A part drawn at once is drawn, not queued.
    gMapView.drawSpriteImmediate(2, 1, DRAW_PART_SPRITE, 0, PART_SET, 3, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(gMapView.drawCount, 2);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].image, 3);
}

TEST_F(DrawListTest, AFullListDropsWhatComesAfterItsLastEntry) {
    log.perform = false;
    gMapView.clearDrawList();
    // The remainders keep each row and layer valid, so the last entries can be refused for lack of
    // room and for no other reason.
    for (int32_t i = 0; i < DRAW_LIST_ENTRIES + 100; ++i) sprite(i % DRAW_ROWS, i % 3, 1);
    EXPECT_EQ(gMapView.drawCount, DRAW_LIST_ENTRIES);
    // Nor is anything drawn at once while the list is full.
    gMapView.drawSpriteImmediate(0, 0, DRAW_SPRITE, 0, PART_SET, 2, 0, 0, 0, 0, 0, 0);
    gMapView.drawCallImmediate(0, 0, DRAW_PEEP, 1);
    EXPECT_TRUE(log.calls.empty());
    gMapView.flushDrawList();
    // One less than the capacity, since the count started at 1. It also shows that the refused
    // immediate draws did not disturb what was already queued.
    EXPECT_EQ(log.calls.size(), static_cast<size_t>(DRAW_LIST_ENTRIES - 1));
}

// One row of the table for EachKindIsDrawnByItsOwnRule. The call is compared only when drawn is
// true, so the other rows leave it empty; what labels a failure.
struct KindCase {
    const char* what;
    DrawListEntry entry;
    bool drawn;
    WorldSpriteCall call;  // what is expected when drawn (set, image, x, y, a, b, mask, palette)
};

// Each entry sits at (100, 200), so a shift in the expected call can be read off directly.
DrawListEntry entry(int16_t kind, int16_t palette, int16_t set, int16_t frame, int16_t level, int16_t darkness,
                    int16_t mask = 0) {
    DrawListEntry e;
    e.kind = kind;
    e.paletteIndex = palette;
    e.set = set;
    e.frame = frame;
    e.x = 100;
    e.y = 200;
    e.level = level;
    e.darkness = darkness;
    e.maskSet = mask;
    return e;
}

// The meaning of a and b depends on the operation: Blended takes level and darkness, Darkened
// takes the darkness in a, and ThroughMask takes in a the darkness of a plant but the level of a
// part.
WorldSpriteCall call(WorldSpriteOp op, int32_t set, int32_t image, int32_t x, int32_t y, int32_t a, int32_t b,
                     int32_t palette = 0, int32_t mask = 0, int32_t maskImage = 0) {
    WorldSpriteCall c;
    c.op = op;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.a = a;
    c.b = b;
    c.paletteIndex = palette;
    c.maskSet = mask;
    c.maskImage = maskImage;
    return c;
}

TEST_F(DrawListTest, EachKindIsDrawnByItsOwnRule) {
    log.perform = false;
    // The two nudges differ in size and sign, so a swapped or missing one shows up: a nudged entry
    // moves from (100, 200) to (103, 198).
    gMapView.nudgeX = 3;
    gMapView.nudgeY = -2;
    using Op = WorldSpriteOp;
    // Level 0 is opaque and from 32 on nothing is drawn. In a masked part, darkness replaces the
    // entry's own palette: 0 keeps 24, 12 gives 15 and 31 gives 23. Frame -5 becomes image 5,
    // mirrored. The glow takes its image number from the palette field and is drawn 75 pixels up
    // and left of its position, at (25, 125).
    const KindCase cases[] = {
        {"plain sprite", entry(1, 4, 50, 2, 0, 0), true, call(Op::Plain, 50, 2, 100, 200, 0, 0, 4)},
        {"darkened sprite", entry(1, 0, 50, 2, 0, 6), true, call(Op::Darkened, 50, 2, 100, 200, 6, 0)},
        {"translucent sprite", entry(1, 0, 50, 2, 12, 6), true, call(Op::Blended, 50, 2, 100, 200, 12, 6)},
        {"sprite at level 32", entry(1, 0, 50, 2, 32, 0), false, {}},
        {"sprite at level 40", entry(2, 0, 50, 2, 40, 0), false, {}},
        {"sprite of frame 0", entry(1, 0, 50, 0, 0, 0), false, {}},
        {"masked plant", entry(2, 0, 50, 2, 5, 9, 51), true, call(Op::ThroughMask, 50, 2, 103, 198, 9, 0, 0, 51, 2)},
        {"masked plant in the dark", entry(2, 0, 50, 2, 5, 32, 51), false, {}},
        {"part", entry(8, 20, 50, 2, 8, 3), true, call(Op::Blended, 50, 2, 100, 200, 8, 3, 20)},
        {"mirrored part", entry(8, 0, 50, -5, 8, 3), true, call(Op::Mirrored, 50, 5, 100, 200, 8, 3)},
        {"part of the nudged set", entry(8, 0, 284, 2, 0, 0), true, call(Op::Blended, 284, 2, 103, 198, 0, 0)},
        {"part at level 32", entry(8, 0, 50, 2, 32, 0), false, {}},
        {"masked part", entry(8, 24, 50, 2, 4, 0, 51), true, call(Op::ThroughMask, 50, 2, 100, 200, 4, 0, 24, 51, 2)},
        {"darkened masked part", entry(8, 24, 50, 2, 4, 12, 51), true,
         call(Op::ThroughMask, 50, 2, 100, 200, 4, 0, 15, 51, 2)},
        {"darkest masked part", entry(8, 24, 50, 2, 4, 31, 51), true,
         call(Op::ThroughMask, 50, 2, 100, 200, 4, 0, 23, 51, 2)},
        {"masked part out of sight", entry(8, 24, 50, 2, 4, 32, 51), false, {}},
        {"masked part of the nudged set", entry(8, 0, 472, 2, 0, 0, 51), true,
         call(Op::ThroughMask, 472, 2, 103, 198, 0, 0, 0, 51, 2)},
        {"glow", entry(10, 3, 0, 0, 0, 0), true, call(Op::ThroughMask, 262, 3, 25, 125, 0, 0, 0, 263, 3)},
        {"nothing", entry(9, 0, 50, 2, 0, 0), false, {}},
    };
    for (const KindCase& k : cases) {
        // Without this the calls of earlier cases would pile up and break the checks on their
        // number.
        log.clear();
        gMapView.drawListEntry(k.entry);
        if (!k.drawn) {
            EXPECT_TRUE(log.calls.empty()) << k.what;
            continue;
        }
        // This must stop the test on failure, because the first call is read right after it.
        ASSERT_EQ(log.calls.size(), 1u) << k.what;
        const WorldSpriteCall& c = log.calls[0];
        EXPECT_EQ(c.op, k.call.op) << k.what;
        EXPECT_EQ(c.set, k.call.set) << k.what;
        EXPECT_EQ(c.image, k.call.image) << k.what;
        EXPECT_EQ(c.x, k.call.x) << k.what;
        EXPECT_EQ(c.y, k.call.y) << k.what;
        EXPECT_EQ(c.a, k.call.a) << k.what;
        EXPECT_EQ(c.b, k.call.b) << k.what;
        EXPECT_EQ(c.paletteIndex, k.call.paletteIndex) << k.what;
        EXPECT_EQ(c.maskSet, k.call.maskSet) << k.what;
        EXPECT_EQ(c.maskImage, k.call.maskImage) << k.what;
    }
}

TEST_F(DrawListTest, TallTopsShowThroughWhereTheTileOrTheSwitchSaysSo) {
    log.perform = false;
    const int32_t tile = support::SmallWorld::slot(250, 250);
    struct Case {
        int32_t set;
        uint32_t flags2;
        int32_t seeThroughSwitch;
        int32_t halfSize;
        int32_t wantSet;
        int32_t wantLevel;
        int32_t wantHalf;
    };
    // A flagged tile gives level 16, and set 119 is then swapped for 129. The switch gives level
    // 12 to sets 58 and 10 but leaves 255 opaque, and it wins over the tile flag, as set 10 with
    // both shows. At half size the flag has no effect.
    const Case cases[] = {
        {255, 0, 0, 0, 255, 0, 0},
        {255, TILE2_SEE_THROUGH, 0, 0, 255, 16, 0},
        {255, TILE2_SEE_THROUGH_NOW, 0, 0, 255, 16, 0},
        {119, TILE2_SEE_THROUGH, 0, 0, 129, 16, 0},
        {119, 0, 0, 0, 119, 0, 0},
        {58, 0, 1, 0, 58, 12, 0},
        {10, TILE2_SEE_THROUGH, 1, 0, 10, 12, 0},
        {255, 0, 1, 0, 255, 0, 0},
        {255, TILE2_SEE_THROUGH, 0, 1, 255, 0, 1},
    };
    for (const Case& k : cases) {
        gMapGrid.tileFlags2[tile] = k.flags2;
        gGameMode.seeThroughStructures = k.seeThroughSwitch;
        gMapView.halfSize = k.halfSize;
        DrawListEntry e = entry(0, 14, static_cast<int16_t>(k.set), 2, 0, 0);
        // The tile slot travels in param; through it the draw finds the flags set above.
        e.param = static_cast<uint32_t>(tile);
        log.clear();
        gMapView.drawListEntry(e);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0].op, WorldSpriteOp::TerrainTop);
        EXPECT_EQ(log.calls[0].set, k.wantSet) << k.set << " " << k.flags2;
        EXPECT_EQ(log.calls[0].a, k.wantLevel) << k.set << " " << k.flags2;
        EXPECT_EQ(log.calls[0].b, k.wantHalf);
        EXPECT_EQ(log.calls[0].paletteIndex, 14);
    }
}

TEST_F(DrawListTest, ATallTopIsDrawnOnlyWhenItsStreamWasFoundWholeOnLoading) {
    // Tiles with the tall flag whose tops are whole, cut short, or too wide.
    support::Gm2Set set = worlddraw::tileSet();
    set.images.resize(2);
    support::Gm2Image cut = set.images[1];
    // Three bytes short, so the stream ends before the top is complete.
    cut.data.resize(cut.data.size() - 3);
    support::Gm2Image wide = support::gm2TileImage(false, worlddraw::groundIndex, nullptr,
                                                   worlddraw::paletteBlock(40, 4, 90));
    set.images.push_back(cut);
    set.images.push_back(wide);
    constexpr int32_t SLOT = 45;
    load(SLOT, set, 0);
    const auto entryOf = [](int32_t image) -> const ImageEntry& {
        // Image numbers count from 1 within a set, hence the subtraction; image 2 is the whole top
        // at index 1 of the vector.
        return gImageTables.images[gImageTables.setFirstImage[SLOT] + image - 1];
    };
    EXPECT_EQ(entryOf(1).tallTop, 0);
    EXPECT_NE(entryOf(2).tallTop & TALL_TOP_FULL, 0);
    EXPECT_EQ(entryOf(3).tallTop & TALL_TOP_FULL, 0);
    EXPECT_EQ(entryOf(4).tallTop & TALL_TOP_FULL, 0);

    const std::vector<uint16_t> before = back.memory;
    // Besides the three images without a whole top, this tries 5, one past the four in the set,
    // and 0, which is no image.
    for (int32_t image : {1, 3, 4, 5, 0}) {
        DrawListEntry e;
        e.kind = DRAW_TERRAIN_TOP;
        e.set = SLOT;
        e.frame = static_cast<int16_t>(image);
        e.x = 300;
        e.y = 300;
        gMapView.drawListEntry(e);
    }
    EXPECT_EQ(back.memory, before);
    DrawListEntry whole;
    whole.kind = DRAW_TERRAIN_TOP;
    whole.set = SLOT;
    whole.frame = 2;
    whole.x = 300;
    whole.y = 300;
    gMapView.drawListEntry(whole);
    // The same position now changes pixels, which proves that the unchanged buffer above was due
    // to the refused images and not to the place.
    EXPECT_NE(back.memory, before);
}

// ---- Picking -------------------------------------------------------------------

class DrawListPickTest : public DrawListTest {
protected:
    void SetUp() override {
        DrawListTest::SetUp();
        tile = support::SmallWorld::slot(250, 250);
        structureAt(7, 1, tile);
        // A part object on the tile whose definition may be picked.
        part = gStructureManager.createAnimObject(1, 250, 250, firstPickableDef(), 7);
        ASSERT_NE(part, 0);
        // The watched pixel is (400, 300), and its value 0x1234 lets a test tell whether it was
        // drawn over.
        gMapView.pickPixel = &back.at(400, 300);
        back.at(400, 300) = 0x1234;
        log.unitSquare = 6;
        gPeepManager.peeps[9].state = 2;
        // Clearing leaves the fly without hit points; the fly test relies on that and adds them
        // later.
        gFlyPool.records[5].clear();
        gFlyPool.records[5].state = FLY_LIVE;
    }
    // gMapView is global, so the pointer into the back buffer must not stay behind for the next
    // test.
    void TearDown() override { gMapView.pickPixel = nullptr; }
    // Returns 0 if no definition is pickable. The registry can have empty places, so null is ruled
    // out before the field is read.
    static int32_t firstPickableDef() {
        for (int32_t n = 1; n < ANIM_OBJECT_REGISTRY_SIZE; ++n)
            if (animObjectDef(n) != nullptr && animObjectDef(n)->pickable != 0) return n;
        return 0;
    }
    // A part of solid colour whose top-left corner lies at (x, y).
    void partAt(int32_t row, int32_t x, int32_t y) {
        // The parameter is the tile slot, from which picking gets to the structure and its first
        // part.
        gMapView.queueSprite(row, 1, DRAW_PART_SPRITE, 0, PART_SET, 2, static_cast<uint32_t>(tile), x, y, 0, 0, 0);
    }
    void unitAt(int32_t row, int32_t kind, int32_t index, int32_t x, int32_t y) {
        // A unit passes its own index where a part passes its tile, and needs no set or image.
        gMapView.queueSprite(row, 1, kind, 0, 0, 0, static_cast<uint32_t>(index), x, y, 0, 0, 0);
    }
    int32_t tile = 0;
    int32_t part = 0;
};

TEST_F(DrawListPickTest, TheLastObjectThatCoversTheMousePixelIsPickedForItsKind) {
    gMapView.clearDrawList();
    partAt(10, 395, 295);
    unitAt(10, DRAW_PEEP, 9, 398, 298);
    gMapView.flushDrawList();
    // Picks are kept per kind: the peep drawn later over the same pixel takes the colour but does
    // not erase the structure already picked.
    EXPECT_EQ(gMapView.pickedStructure, 7);
    EXPECT_EQ(gMapView.pickedAnimObject, part);
    EXPECT_EQ(gMapView.pickedPeep, 9);
    EXPECT_EQ(back.at(400, 300), log.unitColour);
}

TEST_F(DrawListPickTest, AStructureIsPickedOnlyWhereItsOwnDrawCoveredThePixel) {
    gMapView.clearDrawList();
    partAt(10, 300, 200);
    unitAt(11, DRAW_PEEP, 9, 398, 298);
    gMapView.flushDrawList();
    // The part at (300, 200) misses the pixel, and the peep's later hit must not be credited to
    // it.
    EXPECT_EQ(gMapView.pickedStructure, 0);
    EXPECT_EQ(gMapView.pickedAnimObject, 0);
    EXPECT_EQ(gMapView.pickedPeep, 9);
}

TEST_F(DrawListPickTest, AnUncoveredPixelIsPutBack) {
    gMapView.clearDrawList();
    partAt(10, 300, 200);
    unitAt(11, DRAW_ROBOT, 3, 500, 200);
    gMapView.flushDrawList();
    EXPECT_EQ(back.at(400, 300), 0x1234);
    EXPECT_EQ(gMapView.pickedStructure, 0);
    EXPECT_EQ(gMapView.pickedRobot, 0);
}

TEST_F(DrawListPickTest, FliesArePickedWhileTheyHaveHitPointsAndPartsOnlyWhereTheFirstMayBe) {
    gMapView.clearDrawList();
    unitAt(10, DRAW_FLY, 5, 398, 298);
    gMapView.flushDrawList();
    EXPECT_EQ(gMapView.pickedFly, 0);
    gFlyPool.records[5].hitPoints = 10;
    // The flush does not empty the list, so the same entry is drawn again, this time with hit
    // points.
    gMapView.flushDrawList();
    EXPECT_EQ(gMapView.pickedFly, 5);

    // A tile whose first part may not be picked gives no structure.
    AnimObject* first = gStructureManager.animObject(part);
    // A local copy is changed, so the shared definition stays as it was for other tests.
    AnimObjectDef notPickable = *first->objectDef();
    notPickable.pickable = 0;
    first->definition = &notPickable;
    gMapView.clearDrawList();
    partAt(10, 395, 295);
    gMapView.flushDrawList();
    EXPECT_EQ(gMapView.pickedStructure, 0);
    // The part is still drawn over the pixel; only the pick is withheld.
    EXPECT_EQ(back.at(400, 300), worlddraw::partColour(2));
    // The object must stop pointing at the local copy before that goes out of scope.
    first->definition = animObjectDef(first->kind);
}

}  // namespace
