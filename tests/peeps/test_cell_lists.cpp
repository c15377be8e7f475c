// The occupant lists of the cells, wandering, fades and the sub-tile
// offset.
#include <gtest/gtest.h>

#include <vector>

#include "app/random_table.h"
#include "people_fixture.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

constexpr int32_t X = 250;
constexpr int32_t Y = 250;

class CellListTest : public PeopleTest {
protected:
    int32_t cell() const { return SmallWorld::slot(X, Y); }
    // Live peeps in slots without putting them in a list.
    static void standAt(int32_t slot, int32_t cell) {
        PeepRecord& p = peep(slot);
        p.state = PEEP_LIVE;
        p.cell = cell;
        p.pathState = PATH_NONE;
    }
    std::vector<int32_t> chain() const {
        std::vector<int32_t> out;
        for (int32_t q = gMapGrid.peepCellHead[cell()]; q != 0 && out.size() < 10; q = peep(q).nextInCell)
            out.push_back(q);
        return out;
    }
};

TEST_F(CellListTest, ListsHoldFiveBySlot) {
    for (int32_t s : {12, 3, 7, 20, 9, 15}) standAt(s, cell());
    gPeepManager.linkPeepIntoCell(12, cell());
    gPeepManager.linkPeepIntoCell(3, cell());
    gPeepManager.linkPeepIntoCell(7, cell());
    EXPECT_EQ(chain(), (std::vector<int32_t>{3, 7, 12}));
    EXPECT_EQ(peep(3).cellListPosition, 0);
    EXPECT_EQ(peep(7).cellListPosition, 1);
    EXPECT_EQ(peep(12).cellListPosition, 2);
    gPeepManager.linkPeepIntoCell(20, cell());
    gPeepManager.linkPeepIntoCell(9, cell());
    gPeepManager.linkPeepIntoCell(15, cell());  // the sixth
    EXPECT_EQ(chain(), (std::vector<int32_t>{3, 7, 9, 12, 20}));
    EXPECT_EQ(peep(15).cellListPosition, 0);
    EXPECT_EQ(peep(15).nextInCell, 0);
    gPeepManager.linkPeepIntoCell(7, cell());
    EXPECT_EQ(chain().size(), 5u) << "linking a listed peep again lists it once";

    // Unlinking the first, a middle and the last.
    gPeepManager.unlinkPeepFromCell(3, cell());
    EXPECT_EQ(chain(), (std::vector<int32_t>{7, 9, 12, 20}));
    gPeepManager.unlinkPeepFromCell(12, cell());
    EXPECT_EQ(chain(), (std::vector<int32_t>{7, 9, 20}));
    // Those left take their places in order, as a load's rebuild gives them.
    EXPECT_EQ(peep(7).cellListPosition, 0);
    EXPECT_EQ(peep(9).cellListPosition, 1);
    EXPECT_EQ(peep(20).cellListPosition, 2);
    gPeepManager.unlinkPeepFromCell(20, cell());
    EXPECT_EQ(chain(), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(peep(12).nextInCell, 0);
    gPeepManager.unlinkPeepFromCell(15, cell());  // not listed: nothing changes
    EXPECT_EQ(chain(), (std::vector<int32_t>{7, 9}));
}

TEST_F(CellListTest, HiddenAndConcealedPeepsAreNotListed) {
    standAt(4, cell());
    standAt(5, cell());
    peep(4).hidden = 1;
    peep(5).concealed = 1;
    gPeepManager.linkPeepIntoCell(4, cell());
    gPeepManager.linkPeepIntoCell(5, cell());
    EXPECT_EQ(gMapGrid.peepCellHead[cell()], 0);
}

TEST_F(CellListTest, WalkersMeetingInACellAreStaggered) {
    struct Walker {
        int32_t slot;
        int16_t delay;
        uint16_t expectedExtra;
    };
    // The first of the smallest delay keeps its pace; the others wait their
    // place + 2; a walker already held is left as it is.
    const Walker walkers[] = {{4, 2, 0}, {8, 2, 3}, {11, 1, 0}, {14, 3, 5}};
    for (const Walker& w : walkers) {
        standAt(w.slot, cell());
        peep(w.slot).pathState = PATH_WALKING;
        peep(w.slot).baseMoveDelay = w.delay;
    }
    gPeepManager.linkPeepIntoCell(4, cell());
    gPeepManager.linkPeepIntoCell(8, cell());
    EXPECT_EQ(peep(4).stepDelayExtra, 0);
    EXPECT_EQ(peep(8).stepDelayExtra, 3);
    peep(4).stepDelayExtra = 0;
    peep(8).stepDelayExtra = 0;
    gPeepManager.linkPeepIntoCell(11, cell());
    gPeepManager.linkPeepIntoCell(14, cell());
    // 4, 8, 11, 14 at places 0-3; the smallest delay is 1 (slot 11).
    EXPECT_EQ(peep(4).stepDelayExtra, 2);
    EXPECT_EQ(peep(8).stepDelayExtra, 3);
    EXPECT_EQ(peep(11).stepDelayExtra, 0);
    EXPECT_EQ(peep(14).stepDelayExtra, 5);
}

TEST_F(CellListTest, UnlinkingStopsOnACycleInADamagedChain) {
    for (int32_t s : {2, 3, 4}) standAt(s, cell());
    gMapGrid.peepCellHead[cell()] = 2;
    peep(2).nextInCell = 3;
    peep(3).nextInCell = 2;  // a loop, as a hostile file could leave it
    gPeepManager.unlinkPeepFromCell(4, cell());  // returns: five steps at most
    EXPECT_EQ(gMapGrid.peepCellHead[cell()], 2);
    // Linking reads the chain five entries deep at most: the loop looks full.
    gPeepManager.linkPeepIntoCell(4, cell());
    EXPECT_EQ(gMapGrid.peepCellHead[cell()], 2);
    EXPECT_EQ(peep(4).nextInCell, 0);
}

TEST_F(CellListTest, RobotsHaveListsOfTheirOwn) {
    const int32_t p = SmallWorld::placePeep(47, X, Y, 0);
    const int32_t r = SmallWorld::placeRobot(41, X, Y);
    EXPECT_EQ(gMapGrid.peepCellHead[cell()], p);
    EXPECT_EQ(gMapGrid.robotCellHead[cell()], r);
    robot(r).unlinkFromCell();
    EXPECT_EQ(gMapGrid.robotCellHead[cell()], 0);
    EXPECT_EQ(gMapGrid.peepCellHead[cell()], p);
    robot(r).takeOffMap();
    EXPECT_EQ(robot(r).hidden, 1);
    robot(r).linkToCell();
    EXPECT_EQ(gMapGrid.robotCellHead[cell()], 0) << "hidden";
    robot(r).putBackOnMap();
    EXPECT_EQ(gMapGrid.robotCellHead[cell()], r);
}

TEST_F(CellListTest, WanderingPicksWithinTheRadiusBelowTheCentre) {
    world().walkableSquare(X - 5, Y - 5, 11);
    const int32_t s = SmallWorld::placePeep(47, X, Y, 0);
    PeepRecord& p = peep(s);
    EXPECT_EQ(p.wanderNear(p.cell, 0), 0);
    // Radius 1: x and y from tile - 1 to tile + 0, one main-cursor value
    // each time.
    for (int32_t k = 0; k < 200; ++k) {
        const uint32_t before = gRandomTable.mainCursor;
        p.wanderNear(p.cell, 1);
        EXPECT_NE(gRandomTable.mainCursor, before);
        EXPECT_GE(p.targetX, X - 1);
        EXPECT_LE(p.targetX, X);
        EXPECT_GE(p.targetY, Y - 1);
        EXPECT_LE(p.targetY, Y);
    }
    // A masked target is refused before any walk starts.
    world().flagSquare(X - 3, Y - 3, 7, TILE_STRUCTURE_FLOOR);
    p.targetX = 0;
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(p.wanderNear(p.cell, 2), 0);
    EXPECT_EQ(p.targetX, 0);
    // The rodent's narrower mask lets a floor tile through to the walk.
    int32_t started = 0;
    for (int32_t k = 0; k < 20; ++k) started += p.wanderNearAllowingFloors(p.cell, 2);
    EXPECT_GT(started, 0) << "a walk to the own tile starts at once";
    EXPECT_NE(p.targetX, 0);
}

TEST_F(CellListTest, AFadeStepsByItsIntervalAndStopsAtItsEnds) {
    PeepRecord& p = peep(SmallWorld::placePeep(1, X, Y));
    p.fadeLevel = 2;
    p.fadeStep = -4;
    p.fadeInterval = 2;
    p.stepFade();
    EXPECT_EQ(p.fadeLevel, 2) << "not yet the interval";
    p.stepFade();
    EXPECT_EQ(p.fadeLevel, 0);
    EXPECT_EQ(p.fadeStep, 0);
    p.stepFade();
    p.stepFade();
    EXPECT_EQ(p.fadeLevel, 0);
    p.fadeLevel = 30;
    p.fadeStep = 3;
    p.fadeInterval = 1;
    p.stepFade();
    EXPECT_EQ(p.fadeLevel, 31);
    EXPECT_EQ(p.fadeStep, 0);

    p.fadeLevel = 30;
    gPeepManager.fadeOutStep(p.slot);
    EXPECT_EQ(p.fadeLevel, 31);
    EXPECT_EQ(p.state, PEEP_NEW);
    gPeepManager.fadeOutStep(p.slot);
    EXPECT_EQ(p.state, PEEP_TO_DELETE);
}

TEST_F(CellListTest, TheSubTileOffsetFollowsTheViewRotation) {
    PeepRecord& p = peep(SmallWorld::placePeep(1, X, Y));
    p.pixelX = static_cast<int16_t>(X * 8 + 2);  // px 2
    p.pixelY = static_cast<int16_t>(Y * 8 + 5);  // py 5
    struct Case {
        MapRotation rotation;
        int16_t x, y;
    };
    // a, b by rotation: (2, 5), (5, 5), (5, 2), (2, 2).
    const Case cases[] = {
        {MAP_ROTATION_0, 14 + 4 - 10, 7},
        {MAP_ROTATION_2, 14 + 10 - 10, 10},
        {MAP_ROTATION_4, 14 + 10 - 4, 7},
        {MAP_ROTATION_6, 14 + 4 - 4, 4},
    };
    for (const Case& c : cases) {
        gMapGrid.rotation = c.rotation;
        p.updateSubTileOffset();
        EXPECT_EQ(p.subTileOffsetX, c.x) << c.rotation;
        EXPECT_EQ(p.subTileOffsetY, c.y) << c.rotation;
    }
    // The facing's step: facing 2 (down-right on screen) adds (2, 1).
    gMapGrid.rotation = MAP_ROTATION_0;
    p.updateSubTileOffset();
    p.sprite.setProperty(PROP_FACING, 2);
    p.sprite.getProperty(PROP_FACE_NOW);
    p.addFacingOffset();
    EXPECT_EQ(p.subTileOffsetX, 8 + 2);
    EXPECT_EQ(p.subTileOffsetY, 7 + 1);
}

}  // namespace
