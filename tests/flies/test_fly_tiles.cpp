// Flies in the fly lists of their tiles, and the screen offset of a
// position inside its tile under each view rotation.
#include "fly_test_support.h"

#include <algorithm>
#include <vector>

#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

using FlyTiles = FlyTest;

// The slots of a cell's list, head first.
std::vector<int32_t> listOf(int32_t tileX, int32_t tileY) {
    std::vector<int32_t> slots;
    int32_t at = gMapGrid.flyCellHead[MapView::tileToSlot(tileX, tileY)];
    while (at != 0 && slots.size() < 20) {
        slots.push_back(at);
        at = gFlyPool.records[at].nextInTile;
    }
    return slots;
}

TEST_F(FlyTiles, NewFliesGoToTheHeadMoodIconsToTheTail) {
    const int32_t a = fly(21);
    const int32_t icon = fly(66);
    const int32_t b = fly(75);
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{b, a, icon}));
    EXPECT_EQ(rec(a).cell, MapView::tileToSlot(250, 250));
    EXPECT_EQ(rec(a).tileX, 250);

    // Out of the middle, then off the head; a second unlink changes nothing.
    rec(a).unlinkFromTile();
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{b, icon}));
    rec(a).unlinkFromTile();
    rec(b).unlinkFromTile();
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{icon}));
    EXPECT_EQ(rec(b).nextInTile, 0);
}

TEST_F(FlyTiles, MovesThroughLongListsGiveTheOrderOfAWalkFromTheHead) {
    // Three tiles of a few dozen flies each, mood icons among them; flies
    // move between the tiles, leave the map and come back, are freed and
    // made anew, and now and then the remembered predecessors are thrown
    // about, as a rebuilt list would leave them. After every step each list
    // holds what lists kept by a plain model hold.
    constexpr int32_t TILES = 3;
    std::vector<int32_t> model[TILES];
    std::vector<int32_t> flies;
    auto tileOf = [](int32_t t) { return MapView::tileToSlot(250 + t, 250); };
    auto enter = [&](int32_t slot, int32_t t) {
        FlyRecord& f = rec(slot);
        f.pixelX = static_cast<int16_t>(MID + 8 * t);
        f.pixelY = static_cast<int16_t>(MID);
        gFlyPool.creating = 1;  // a move that strikes nothing
        f.enterTile();
        gFlyPool.creating = 0;
        std::vector<int32_t>& list = model[t];
        if (f.typeCopy() == 66 && !list.empty()) list.push_back(slot);
        else list.insert(list.begin(), slot);
    };
    auto leave = [&](int32_t slot) {
        rec(slot).unlinkFromTile();
        for (std::vector<int32_t>& list : model) std::erase(list, slot);
    };
    auto make = [&](int32_t k) {
        const int32_t slot = fly(k % 5 == 0 ? 66 : 75, 1, k % TILES);
        ASSERT_NE(slot, 0);
        std::vector<int32_t>& list = model[k % TILES];
        if (k % 5 == 0 && !list.empty()) list.push_back(slot);
        else list.insert(list.begin(), slot);
        flies.push_back(slot);
    };
    for (int32_t k = 0; k < 90; ++k) make(k);
    uint32_t random = 7;
    auto next = [&random](uint32_t n) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % n;
    };
    std::vector<int32_t> away;
    for (int32_t step = 0; step < 3000; ++step) {
        const uint32_t what = next(20);
        const size_t k = next(static_cast<uint32_t>(flies.size()));
        const int32_t slot = flies[k];
        const bool isAway = std::find(away.begin(), away.end(), slot) != away.end();
        if (what < 12 && !isAway) {
            leave(slot);
            enter(slot, static_cast<int32_t>(next(TILES)));
        } else if (what < 14 && !isAway) {
            leave(slot);
            away.push_back(slot);
        } else if (what < 16 && isAway) {
            enter(slot, static_cast<int32_t>(next(TILES)));
            std::erase(away, slot);
        } else if (what < 17 && !isAway) {
            gFlyPool.freeFly(slot);
            for (std::vector<int32_t>& list : model) std::erase(list, slot);
            flies.erase(flies.begin() + static_cast<std::ptrdiff_t>(k));
            make(step);
        } else if (what < 18) {
            for (int32_t n = 0; n < 20; ++n)
                gFlyPool.previousInTile[flies[next(static_cast<uint32_t>(flies.size()))]] =
                    static_cast<uint16_t>(next(FLY_SLOTS));
        }
        for (int32_t t = 0; t < TILES; ++t) {
            std::vector<int32_t> listed;
            for (int32_t at = gMapGrid.flyCellHead[tileOf(t)]; at != 0 && listed.size() < 200;
                 at = rec(at).nextInTile)
                listed.push_back(at);
            ASSERT_EQ(listed, model[t]) << "step " << step << ", tile " << t;
        }
    }
    EXPECT_GT(model[0].size() + model[1].size() + model[2].size(), 60u);
}

TEST_F(FlyTiles, EveryRemovalLeavesTheList) {
    world().seeAll();
    const int32_t freed = fly(21);
    const int32_t killed = fly(21);
    const int32_t kept = fly(21);
    gFlyPool.freeFly(freed);
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{kept, killed}));
    gFlyPool.killFly(killed);
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{kept, killed})) << "until the next pass";
    gFlyPool.updateAll();
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{kept}));
    const int32_t puff = fly(13);
    rec(puff).dying() = 1;
    gFlyPool.updateAll();
    EXPECT_EQ(listOf(250, 250), (std::vector<int32_t>{kept}));
}

TEST_F(FlyTiles, TheTileFromThePositionAndWhereAFlyIsNotPlaced) {
    FlyRecord& f = rec(fly(21));
    f.unlinkFromTile();
    // Truncating toward zero: pixel -3 is still tile 0.
    f.pixelX = 7;
    f.pixelY = -3;
    EXPECT_EQ(f.enterTile(), 1) << "off the map it flies on";
    EXPECT_EQ(f.tileX, 0);
    EXPECT_EQ(f.tileY, 0);
    EXPECT_EQ(f.cell, 0);
    EXPECT_EQ(f.state, FLY_NEW);

    // A hidden fly is placed nowhere, and keeps its tile words.
    f.pixelX = MID;
    f.pixelY = MID;
    f.enterTile();
    f.unlinkFromTile();
    f.pixelX = static_cast<int16_t>(MID + 16);
    f.hidden = 1;
    EXPECT_EQ(f.enterTile(), 0);
    EXPECT_TRUE(listOf(250, 250).empty());
    EXPECT_TRUE(listOf(252, 250).empty());
    EXPECT_EQ(f.tileX, 250);

    // A meteor that has fallen through the ground off the map is done.
    FlyRecord& meteor = rec(gFlyPool.createFlyAt(0, -40, MID, 5, 7, 0));
    meteor.height = -1;
    EXPECT_EQ(meteor.enterTile(), 1);
    EXPECT_EQ(meteor.state, FLY_REMOVED);
}

TEST_F(FlyTiles, AFlyOnARowEdgeTheViewStillShowsIsKilled) {
    // Tiles off the diamond are marked by their flags; a view whose table
    // has not caught up yet still counts the tile as on the map.
    const int32_t cell = MapView::tileToSlot(251, 250);
    gMapGrid.tileFlags[cell] |= TILE_EDGE_OUTER;
    FlyRecord& f = rec(fly(21));
    f.unlinkFromTile();
    f.pixelX = static_cast<int16_t>(MID + 8);
    EXPECT_EQ(f.enterTile(), 0);
    EXPECT_EQ(f.state, FLY_REMOVED);
    EXPECT_EQ(f.holdCounter, 10);
    EXPECT_TRUE(listOf(251, 250).empty());
}

TEST_F(FlyTiles, TheSubTileOffsetFollowsTheViewRotation) {
    // Pixel (3, 5) inside its tile: along x two right and one down per
    // pixel, along y two left and one down, after the rotation mirrors and
    // swaps the axes.
    struct Case {
        MapRotation rotation;
        int32_t a;  // the position the rotation turns (3, 5) into
        int32_t b;
    };
    for (const Case c : {Case{MAP_ROTATION_0, 3, 5}, Case{MAP_ROTATION_2, 5, 4}, Case{MAP_ROTATION_4, 4, 2},
                         Case{MAP_ROTATION_6, 2, 3}, Case{static_cast<MapRotation>(1), 5, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.rotation));
        gMapGrid.rotation = c.rotation;
        FlyRecord& f = rec(fly(21));
        f.pixelX = static_cast<int16_t>(MID - 4 + 3);
        f.pixelY = static_cast<int16_t>(MID - 4 + 5);
        f.updateScreenOffset();
        EXPECT_EQ(f.subTileDx, 2 * c.a - 2 * c.b);
        EXPECT_EQ(f.subTileDy, c.a + c.b);
    }
}

TEST_F(FlyTiles, TheFineOffsetStepsInHalfPixels) {
    gMapGrid.rotation = MAP_ROTATION_0;
    FlyRecord& f = rec(fly(21));
    struct Case {
        float x;
        float y;
        int32_t dx;
        int32_t dy;
    };
    // Whole pixels as the coarse table; an odd half along x adds 1 to dx,
    // along y takes 1 off; only whole pixels move it down.
    for (const Case c : {Case{3.0f, 5.0f, -4, 8}, Case{3.5f, 5.0f, -3, 8}, Case{3.0f, 5.5f, -5, 8},
                         Case{7.5f, 7.5f, 0, 14}, Case{0.0f, 0.0f, 0, 0}}) {
        f.floatX = static_cast<float>(MID - 4) + c.x;
        f.floatY = static_cast<float>(MID - 4) + c.y;
        f.updateScreenOffsetFine();
        EXPECT_EQ(f.subTileDx, c.dx) << c.x << ", " << c.y;
        EXPECT_EQ(f.subTileDy, c.dy) << c.x << ", " << c.y;
    }
}

TEST_F(FlyTiles, ATrailCopyTakesItsOffsetFromTheFloatPositionUnlessThatIsZero) {
    gMapGrid.rotation = MAP_ROTATION_0;
    FlyRecord& source = rec(fly(52));
    source.floatX = static_cast<float>(MID - 4) + 3.5f;
    source.floatY = static_cast<float>(MID - 4) + 5.0f;
    const FlyRecord& fine = rec(gFlyPool.makeTrailCopy(source.slot, 0));
    EXPECT_EQ(fine.subTileDx, -3);
    source.floatX = 0.0f;
    source.floatY = 0.0f;
    source.floatZ = 0.0f;
    source.pixelX = static_cast<int16_t>(MID - 4 + 3);
    source.pixelY = static_cast<int16_t>(MID - 4 + 5);
    const FlyRecord& coarse = rec(gFlyPool.makeTrailCopy(source.slot, 0));
    EXPECT_EQ(coarse.subTileDx, -4);
    EXPECT_EQ(coarse.subTileDy, 8);
    EXPECT_EQ(listOf(250, 250).front(), coarse.slot) << "in its tile's list";
}

}  // namespace
