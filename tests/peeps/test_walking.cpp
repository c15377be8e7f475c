// Placing peeps and walking them along their paths, pixel by pixel.
#include <gtest/gtest.h>

#include "content/anim_object_tag_lists.h"
#include "content/animation_scripts.h"
#include "gfx/animation_defs.h"
#include "people_fixture.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// At 8 pixels a tile with the centre at offset 4, standing on this tile means pixel 250 * 8 + 4 =
// 2004 on both axes.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;

class WalkingTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        // The square starts 20 tiles before (X, Y) and is 41 in size, so that tile lies in its
        // middle with ground on every side.
        world().walkableSquare(X - 20, Y - 20, 41);
    }
    // A creature (its sprite turns at once) standing on (X, Y).
    PeepRecord& creature(int32_t x = X, int32_t y = Y) {
        const int32_t s = SmallWorld::placePeep(47, x, y, 0);
        // Slot 0 stands for no object, as the empty cell heads in the tests below show. ASSERT_NE
        // cannot be used here, because it returns without a value and this function returns a
        // reference.
        EXPECT_NE(s, 0);
        peep(s).state = PEEP_LIVE;
        return peep(s);
    }
    static int32_t cellOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
};

TEST_F(WalkingTest, SettingThePositionStandsTheObjectOnTheTileCentre) {
    PeepRecord& p = creature();
    // Traces of an unfinished step and a fall are put in first, so the checks below show that
    // setPosition clears them.
    p.pastMidStep = 1;
    p.subStep = 3;
    p.verticalSpeed = 2.0f;
    p.setPosition(8 * 245, 8 * 255, 8);
    EXPECT_EQ(p.pixelX, 8 * 245 + 4);
    EXPECT_EQ(p.pixelY, 8 * 255 + 4);
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(p.tileX, 245);
    EXPECT_EQ(p.tileY, 255);
    EXPECT_EQ(p.cell, cellOf(245, 255));
    // The step tile and the target collapse onto the new tile, so nothing of an earlier walk pulls
    // the object away from where it was put.
    EXPECT_EQ(p.stepTileX, 245);
    EXPECT_EQ(p.stepTileY, 255);
    EXPECT_EQ(p.stepCell, p.cell);
    EXPECT_EQ(p.targetX, 245);
    EXPECT_EQ(p.targetY, 255);
    // 8 is the resting value: the tile's eight pixels are done, and the next step has to read a
    // new path code.
    EXPECT_EQ(p.subStep, 8);
    EXPECT_EQ(p.pastMidStep, 0);
    EXPECT_EQ(p.heightF, 8.0f);
    EXPECT_EQ(p.verticalSpeed, 0.0f);
    // Off the diamond a position has no cell.
    p.setPosition(0, 0, 8);
    EXPECT_EQ(p.cell, -1);
}

TEST_F(WalkingTest, EachStepIsOnePixelPerInnerStep) {
    PeepRecord& p = creature();
    p.walkStraight(3, DIRECTION_RIGHT);
    const int16_t x0 = p.pixelX;
    EXPECT_EQ(p.stepAlongPath(0), 1);
    EXPECT_EQ(p.pixelX, x0 + 1);
    // The argument counts extra inner steps, so a call with 1 moves two pixels: one from the first
    // call and two from this one make 3.
    EXPECT_EQ(p.stepAlongPath(1), 1);
    EXPECT_EQ(p.pixelX, x0 + 3);
    EXPECT_EQ(p.pixelY, Y * 8 + 4);
    // 24 pixels in all, then the walk ends at the tile boundary.
    int32_t calls = 0;
    while (p.stepAlongPath(0) == 1 && calls < 100) ++calls;
    EXPECT_EQ(p.pixelX, x0 + 24);
    EXPECT_EQ(p.tileX, X + 3);
    EXPECT_EQ(p.pathState, PATH_NONE);
    EXPECT_EQ(p.subStep, 8);
    // Without a path there is nothing to step along, however many inner steps are asked for.
    EXPECT_EQ(p.stepAlongPath(5), 0);
}

TEST_F(WalkingTest, TheTileAndCellSwitchAtEachDirectionsSwitchPoint) {
    // From the centre at offset 4, a move towards higher coordinates leaves the tile on its fourth
    // pixel (index 3), and one towards lower coordinates on its fifth (index 4). Code 5,
    // down-left, mixes both and waits for the later one, so x and y of the tile change together.
    const int32_t switchPoints[8] = {4, 4, 3, 3, 3, 4, 4, 4};
    for (int32_t d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        gPeepManager.reset();
        PeepRecord& p = creature();
        p.walkStraight(1, d);
        const int32_t nextX = X + TILE_DIRECTION_DX[d];
        const int32_t nextY = Y + TILE_DIRECTION_DY[d];
        for (int32_t pixel = 0; pixel < 8; ++pixel) {
            ASSERT_EQ(p.stepAlongPath(0), 1);
            // subStep is `pixel` now.
            const bool past = pixel >= switchPoints[d];
            EXPECT_EQ(p.pastMidStep, past ? 1 : 0) << pixel;
            EXPECT_EQ(p.tileX, past ? nextX : X) << pixel;
            EXPECT_EQ(p.tileY, past ? nextY : Y) << pixel;
            EXPECT_EQ(p.cell, cellOf(past ? nextX : X, past ? nextY : Y)) << pixel;
            // The cell list has to change on the same pixel as the tile. If it lagged behind, a
            // lookup by cell would miss the peep or find it on a tile it has left.
            EXPECT_EQ(gMapGrid.peepCellHead[p.cell], p.slot) << "listed where it stands";
        }
        EXPECT_EQ(p.stepTileX, nextX);
        EXPECT_EQ(p.stepCell, cellOf(nextX, nextY));
        EXPECT_EQ(gMapGrid.peepCellHead[cellOf(X, Y)], 0) << "left the first tile";
    }
}

TEST_F(WalkingTest, ATurningSpriteMovesNothingAndKeepsItsCode) {
    // A robot body turns a step every two ticks.
    RobotRecord& r = robot(SmallWorld::placeRobot(41, X, Y));
    r.walkStraight(2, DIRECTION_DOWN);
    const int16_t x0 = r.pixelX;
    const int16_t y0 = r.pixelY;
    // The call returns 1 for a turn as well, so the return value tells that the walk goes on, not
    // that a pixel was moved.
    EXPECT_EQ(r.stepAlongPath(0), 1);
    EXPECT_EQ(r.pixelX, x0);
    EXPECT_EQ(r.pixelY, y0);
    EXPECT_EQ(r.pathIndex, 0) << "the same code is read again";
    EXPECT_EQ(r.subStep, 8);
    EXPECT_NE(r.sprite.facing, r.sprite.targetFacing);
    int32_t ticks = 0;
    // The sprite's own tick does the turning, not stepAlongPath. Without these ticks the facings
    // would stay apart and the walk would never begin.
    while (r.sprite.facing != r.sprite.targetFacing && ticks < 100) {
        r.sprite.tick();
        ++ticks;
    }
    EXPECT_EQ(r.stepAlongPath(0), 1);
    EXPECT_EQ(r.pathIndex, 1);
    EXPECT_EQ(r.pixelY, y0 + 1);
}

TEST_F(WalkingTest, AFourFacingActionTurnsDiagonalsToEvenFacings) {
    struct Case {
        int32_t code, facing, previous, expected;
    };
    // An odd code lies between two even facings, for example 1 between 0 and 2. If the sprite
    // already has one of the two, it keeps it. Otherwise a neighbouring diagonal as the previous
    // direction picks the facing both share: code 1 after 3 gives 2, after 7 gives 0. With no such
    // neighbour the cases fall back to 0 for code 1 and to 4 for codes 3 and 5.
    const Case cases[] = {
        {1, 0, 4, 0}, {1, 2, 4, 2}, {1, 4, 7, 0}, {1, 4, 3, 2}, {1, 6, 4, 0},
        {3, 4, 0, 4}, {3, 2, 0, 2}, {3, 0, 5, 4}, {3, 0, 1, 2}, {3, 6, 0, 4},
        {5, 4, 0, 4}, {5, 6, 0, 6}, {5, 0, 7, 6}, {5, 2, 0, 4},
        {7, 0, 4, 0}, {7, 6, 4, 6}, {7, 2, 5, 6}, {7, 4, 1, 0},
        {2, 0, 0, 2},  // straight codes face their own way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " from " << c.facing << " after " << c.previous);
        gPeepManager.reset();
        PeepRecord& p = creature();
        p.sprite.bind(animationDef(ANIM_SAMPLE_DOOR));  // four directions, turns at once
        p.sprite.setProperty(PROP_FACING, c.facing);
        p.walkStraight(1, c.code);
        // Set after walkStraight, so the step below takes this value as the direction walked
        // before.
        p.stepDirection = static_cast<int16_t>(c.previous);
        p.stepAlongPath(0);
        EXPECT_EQ(p.sprite.targetFacing, c.expected);
    }
}

TEST_F(WalkingTest, ARefusedStepReplansToTheLastDestination) {
    PeepRecord& p = creature();
    // An earlier walkTo left its destination; a walk for a player keeps it.
    p.destX = X + 6;
    p.destY = Y - 2;
    // The path leads three tiles right to the player's target, while destX and destY still name
    // the older goal. The two differ on purpose, so the re-planning below shows which one it uses.
    EXPECT_EQ(p.walkToForPlayer(X + 3, Y, 1), 1);
    EXPECT_EQ(p.pathLength, 3);
    EXPECT_EQ(p.destX, X + 6);
    EXPECT_EQ(p.destY, Y - 2);
    // A tested path whose first step the ground now refuses.
    p.walkStraight(3, DIRECTION_RIGHT);
    // Only a walk that is not straight tests the ground ahead, so the flag is cleared by hand to
    // make this path a tested one.
    p.straightWalk = 0;
    gMapGrid.passability[p.cell] = 0;
    // The refused call returns 0 and only plans anew; pixels move on a later call at the earliest.
    EXPECT_EQ(p.stepAlongPath(0), 0);
    EXPECT_EQ(p.targetX, X + 6) << "re-planned towards the destination";
    EXPECT_EQ(p.targetY, Y - 2);
    EXPECT_EQ(p.subStep, 8);
    EXPECT_EQ(p.pixelX, X * 8 + 4) << "no pixel moved";
    // A straight walk does not test its steps.
    p.walkStraight(1, DIRECTION_RIGHT);
    // The cell's passability is still 0 here, so the moved pixel comes from the skipped test and
    // not from better ground.
    EXPECT_EQ(p.stepAlongPath(0), 1);
    EXPECT_EQ(p.pixelX, X * 8 + 5);
}

TEST_F(WalkingTest, WalkingToTheOwnTileNeedsNoPath) {
    PeepRecord& p = creature();
    p.walking = 1;
    // An empty path counts as success: the result is 1 and the destination is recorded, yet the
    // walking flag set above is cleared.
    EXPECT_EQ(p.walkTo(X, Y), 1);
    EXPECT_EQ(p.pathLength, 0);
    EXPECT_EQ(p.walking, 0);
    EXPECT_EQ(p.pathState, PATH_NONE);
    EXPECT_EQ(p.destX, X);
    EXPECT_EQ(p.walkStarted, 1);
    EXPECT_TRUE(p.isAtDestination());
    EXPECT_TRUE(p.isNotWalking());
    EXPECT_FALSE(p.isTargetOtherThan(X, Y));
    EXPECT_TRUE(p.isTargetOtherThan(X, Y + 1));
    // Zones that do not link refuse the walk before any search.
    gMapGrid.zoneMap[cellOf(X + 5, Y)] = 2;
    EXPECT_EQ(p.walkTo(X + 5, Y), 0);
    // The target and its zone are stored even though the walk is refused, so a set target does not
    // prove that a path exists.
    EXPECT_EQ(p.targetX, X + 5);
    EXPECT_EQ(p.destZone, 2);
    EXPECT_EQ(p.walking, 0);
}

TEST_F(WalkingTest, AStraightWalkIsBoundedByThePathBuffer) {
    PeepRecord& p = creature();
    p.walkStraight(5000, DIRECTION_UP);
    // The length is cut to the buffer's capacity instead of writing past its end.
    EXPECT_EQ(p.pathLength, PATH_MAX_CODES);
    EXPECT_EQ(p.pathCodes[PATH_CODE_BYTES - 1], 0);
    p.walkStraight(3, DIRECTION_DOWN_LEFT);
    // Each code takes four bits, the lower half of a byte first. Three codes of 5 fill the first
    // byte as 0x55 and leave 0x05 in the second, with its upper half empty.
    EXPECT_EQ(p.pathCodes[0], 0x55);
    EXPECT_EQ(p.pathCodes[1], 0x05);
    EXPECT_EQ(p.straightWalk, 1);
    EXPECT_EQ(p.pathState, PATH_WALKING);
    EXPECT_EQ(p.walking, 1);
}

TEST_F(WalkingTest, StoppingShortMovesTheDestinationBackAlongThePath) {
    PeepRecord& p = creature();
    p.walkStraight(6, DIRECTION_RIGHT);
    // Six steps less two leave four, which puts the destination on X + 4. The pending count is
    // zeroed once applied, so a second call would not shorten the path again.
    p.pendingShorten = 2;
    p.applyPendingShorten();
    EXPECT_EQ(p.pathLength, 4);
    EXPECT_EQ(p.destX, X + 4);
    EXPECT_EQ(p.targetX, X + 4);
    EXPECT_EQ(p.pendingShorten, 0);
    p.stopShortOfPathEnd(4);  // the whole path
    EXPECT_EQ(p.pathLength, 0);
    EXPECT_EQ(p.destX, X) << "the path start";
    EXPECT_EQ(p.targetY, Y);
    p.walkStraight(3, DIRECTION_UP);
    p.stopShortOfPathEnd(-5);  // dropping fewer than none drops nothing
    EXPECT_EQ(p.pathLength, 3);
    EXPECT_EQ(p.destY, Y - 3);
    p.clearPath();
    // -1 marks a cleared path, unlike the 0 of a path that was shortened to nothing.
    EXPECT_EQ(p.pathLength, -1);
    EXPECT_EQ(p.pathIndex, 0);
}

TEST_F(WalkingTest, TracingAStraightPathStopsAtAStructureFloor) {
    PeepRecord& p = creature();
    p.walkStraight(6, DIRECTION_RIGHT);
    const int32_t floor = cellOf(X + 4, Y);
    gMapGrid.structureIndex[floor] = 7;
    gMapGrid.tileFlags[floor] |= TILE_STRUCTURE_FLOOR;
    // Starting at -1 shows that the trace really writes its result, since it could not count that.
    int32_t steps = -1;
    int32_t x = 0;
    int32_t y = 0;
    p.traceStraightPath(&steps, &x, &y);
    // The floor lies on the fourth step, so three steps are free and the end is the last tile
    // before it.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(x, X + 3);
    EXPECT_EQ(y, Y);
    // The floor flag stays set; taking away the structure index alone is enough to let the trace
    // run all six steps.
    gMapGrid.structureIndex[floor] = 0;
    p.traceStraightPath(&steps, &x, &y);
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(x, X + 6);
}

TEST_F(WalkingTest, TheHeightSettlesTowardsTheFloorInBands) {
    PeepRecord& p = creature();
    gMapGrid.structureIndex[p.cell] = 3;
    gMapGrid.structureTypeByte[p.cell] = 33;
    std::vector<int16_t> up;
    for (int32_t k = 0; k < 6; ++k) {
        p.settleStandingHeight();
        up.push_back(p.height);
    }
    // The stride shrinks near the goal: from 12 it rises by 4, 3 and 3, then by the single pixel
    // left to 23, where it rests without overshooting.
    EXPECT_EQ(up, (std::vector<int16_t>{12, 16, 19, 22, 23, 23}));
    gMapGrid.structureIndex[p.cell] = 0;
    p.moveDelay = 9;
    std::vector<int16_t> down;
    for (int32_t k = 0; k < 7; ++k) {
        p.settleStandingHeight();
        down.push_back(p.height);
    }
    // Going down has bands of its own: 4 with 15 pixels left, 3 with 11 and 8 left, 2 with 5 left,
    // then 1 at a time.
    EXPECT_EQ(down, (std::vector<int16_t>{19, 16, 13, 11, 10, 9, 8}));
    // The seventh call reaches the floor but leaves the delay alone. Only a call that finds the
    // height already level restores it.
    EXPECT_EQ(p.moveDelay, 9);
    p.settleStandingHeight();
    EXPECT_EQ(p.moveDelay, p.baseMoveDelay) << "level again";
    // Type 62 stands at 15; a parked record off the map stands at 8.
    gMapGrid.structureIndex[p.cell] = 3;
    gMapGrid.structureTypeByte[p.cell] = 62;
    for (int32_t k = 0; k < 10; ++k) p.settleStandingHeight();
    EXPECT_EQ(p.height, 15);
}

TEST_F(WalkingTest, ACompanionLiesHigherOnItsColonistsBed) {
    const int32_t colonist = SmallWorld::placePeep(1, X + 3, Y);
    const int32_t s = SmallWorld::placePeep(PEEP_KIND_COMPANION, X, Y, 1);
    PeepRecord& c = peep(s);
    // The companion's link holds its colonist's slot, not a structure, and the serial goes with it
    // to tell that colonist from a later one in the same slot.
    c.assignedStructure = static_cast<int16_t>(colonist);
    c.assignedStructureSerial = peep(colonist).serial;
    peep(colonist).assignedStructure = 40;
    gMapGrid.structureIndex[c.cell] = 40;
    gMapGrid.structureTypeByte[c.cell] = 42;
    for (int32_t k = 0; k < 12; ++k) c.settleStandingHeight();
    EXPECT_EQ(c.height, 36);
    // The bed under the companion has not changed. Only the colonist's assignment no longer
    // matches it, and that alone brings the height down to 8.
    peep(colonist).assignedStructure = 41;  // another bed
    for (int32_t k = 0; k < 12; ++k) c.settleStandingHeight();
    EXPECT_EQ(c.height, 8);
}

TEST_F(WalkingTest, PlacingInsideAndOutsideMovesTheCellAndTheMode) {
    PeepRecord& p = creature();
    const int32_t first = p.cell;
    // The placement tile is kept apart from the standing tile: the object is listed in the cell of
    // (X + 2, Y + 1) while (X + 3, Y + 3) is only remembered.
    p.placeInsideAtTile((X + 2) * 8, (Y + 1) * 8, 20, X + 3, Y + 3);
    EXPECT_EQ(p.placementMode, PLACED_INSIDE_AT_TILE);
    EXPECT_EQ(p.placementTileX, X + 3);
    EXPECT_EQ(p.placementTileY, Y + 3);
    EXPECT_EQ(p.height, 20);
    EXPECT_EQ(gMapGrid.peepCellHead[first], 0);
    EXPECT_EQ(gMapGrid.peepCellHead[cellOf(X + 2, Y + 1)], p.slot);
    p.placeInside(X * 8, Y * 8, 8);
    EXPECT_EQ(p.placementMode, PLACED_INSIDE);
    p.placeOutside((X - 1) * 8, Y * 8, 8);
    EXPECT_EQ(p.placementMode, PLACED_OUTSIDE);
    EXPECT_EQ(gMapGrid.peepCellHead[cellOf(X - 1, Y)], p.slot);
    EXPECT_EQ(gMapGrid.peepCellHead[first], 0);
}

TEST_F(WalkingTest, APeepOperatesAPartOnlyWhileItsSerialMatches) {
    PeepRecord& p = creature();
    const int32_t part = gStructureManager.createAnimObject(1, X, Y, ANIM_OBJECT_DOOR, 0);
    ASSERT_NE(part, 0);
    AnimObject& o = *gStructureManager.animObject(part);
    p.partObject = static_cast<int16_t>(part);
    // Slots are used again, so the serial decides whether the reference still means the same part.
    // On a mismatch neither side is changed.
    p.partObjectSerial = o.serial + 1;  // a stale reference
    p.attachToPartObject();
    EXPECT_EQ(o.userSlot, 0);
    EXPECT_EQ(p.partObjectAttached, 0);
    EXPECT_FALSE(o.hasUser());
    p.partObjectSerial = o.serial;
    p.attachToPartObject();
    EXPECT_EQ(o.userSlot, p.slot);
    EXPECT_EQ(p.partObjectAttached, 1);
    EXPECT_TRUE(o.hasUser());
    EXPECT_TRUE(o.hasAnyUser());
    o.userSlot = 0;
    // hasUser looks at the first user slot alone, while hasAnyUser also counts the further ones.
    o.furtherUserSlots[1] = 3;
    EXPECT_FALSE(o.hasUser());
    EXPECT_TRUE(o.hasAnyUser());
    // Facing the part, and facing away from it.
    o.sprite.setProperty(PROP_FACING, 2);
    p.faceAsPartObject();
    EXPECT_EQ(p.facing8(), o.sprite.getProperty(PROP_FACING_8));
    p.faceAwayFromPartObject();
    // Four of eight directions make a half turn, and the remainder wraps it: a part facing 6 gives
    // 2.
    EXPECT_EQ(p.facing8(), (o.sprite.getProperty(PROP_FACING_8) + 4) % 8);
}

}  // namespace
