// The tourists' structures: hotel rooms, the golf course's numbering and
// pairing, the tourist port's ship, the gardens and the bio domes.
#include <vector>

#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structure_test.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The tests build real structures, call the update method of a single one by hand and read the
// result from its fields and part sprites. One call stands for one tick, so the counts in the
// loops are exact tick counts.
class TourismTest : public StructureTest {
protected:
    static int32_t action(int32_t slot, int32_t k) { return World::part(slot, k).sprite.action; }
    // One update for each tee, in list order. The order matters, since an unnumbered tee takes its
    // number during its own update.
    static void stepTees(const std::vector<int32_t>& tees) {
        for (int32_t t : tees) World::structure(t).updateGolfTee();
    }
};

TEST_F(TourismTest, HotelRoomsAreBookedCountedAndCleared) {
    const int32_t small = World::build(67, 1, 200, 200);
    const int32_t medium = World::build(68, 1, 220, 200);
    const int32_t large = World::build(69, 1, 240, 200);
    World::build(68, 2, 260, 200);
    ASSERT_NE(large, 0);
    // Types 67, 68 and 69 have 1, 2 and 3 rooms, which makes 6. The fourth hotel belongs to player
    // 2 and is not counted.
    EXPECT_EQ(m_.countHotelRooms(1), 6);
    World::structure(small).hotelOccupancy = 1;
    World::structure(medium).hotelOccupancy = 1;
    EXPECT_EQ(m_.reserveHotelRoom(1), medium) << "a type-68 hotel with one room taken has one free";
    EXPECT_EQ(World::structure(medium).hotelOccupancy, 2);
    EXPECT_EQ(m_.reserveHotelRoom(1), large);
    // The reservation above took one room of three; this fills the rest, so no hotel of player 1
    // has a room left.
    World::structure(large).hotelOccupancy = 3;
    EXPECT_EQ(m_.reserveHotelRoom(1), 0) << "every room taken";
    m_.clearHotelOccupancy(1);
    EXPECT_EQ(World::structure(large).hotelOccupancy, 0);
    // With the counts back at 0 the search starts again from the first hotel built.
    EXPECT_EQ(m_.reserveHotelRoom(1), small);

    const int32_t peep = World::placePeep(35, 200, 215);
    m_.setPeepAssignedStructure(small, peep);
    EXPECT_EQ(gPeepManager.peeps[peep].assignedStructure, small);
    EXPECT_EQ(gPeepManager.peeps[peep].assignedStructureSerial, World::structure(small).serial);
}

TEST_F(TourismTest, TeesNumberThemselvesAndFollowInNumberOrder) {
    std::vector<int32_t> tees;
    for (int32_t i = 0; i < 5; ++i) tees.push_back(World::build(73, 1, 100 + i * 6, 200));
    stepTees(tees);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(World::structure(tees[i]).holeNumber, i + 1);
    EXPECT_EQ(action(tees[2], 0), 3) << "part 0 shows the number";
    EXPECT_EQ(m_.findFirstGolfTee(1), tees[0]);
    EXPECT_EQ(m_.findNextGolfTee(1, tees[1]), tees[2]);
    EXPECT_EQ(m_.findNextGolfTee(1, tees[4]), 0);
    EXPECT_EQ(World::part(tees[0], 1).visible, 0);
    EXPECT_EQ(World::part(tees[0], 2).visible, 0);

    // Releasing the third tee frees number 3. The search for the next tee looks for the next
    // higher number in use, so it steps over the gap, and the tee built afterwards fills it.
    m_.releaseStructure(tees[2]);
    EXPECT_EQ(m_.findNextGolfTee(1, tees[1]), tees[3]) << "2 goes to 4";
    const int32_t fresh = World::build(73, 1, 100, 220);
    World::structure(fresh).updateGolfTee();
    EXPECT_EQ(World::structure(fresh).holeNumber, 3);

    // Past 18 a tee stays unnumbered.
    tees.erase(tees.begin() + 2);
    // Four old tees, the fresh one and 14 more make 19, one more than there are numbers, so the
    // last to be updated is the one that gets none.
    tees.push_back(fresh);
    for (int32_t i = 0; i < 14; ++i) tees.push_back(World::build(73, 1, 100 + i * 6, 240));
    stepTees(tees);
    EXPECT_EQ(World::structure(tees.back()).holeNumber, 0);
    EXPECT_EQ(m_.findFreeHoleNumber(1, 73), 0);
    // It tries again every 20 ticks.
    EXPECT_EQ(World::structure(tees.back()).cycle, 20);
}

TEST_F(TourismTest, ATeePairsWithTheHoleOfItsNumberAndDrawsAMarker) {
    const int32_t tee = World::build(73, 1, 100, 200);
    const int32_t hole = World::build(115, 1, 130, 200);
    StructureRecord& t = World::structure(tee);
    t.updateGolfTee();
    ASSERT_EQ(t.holeNumber, 1);
    EXPECT_EQ(t.teeHole, 0);
    EXPECT_EQ(t.holeSearchTimer, 20) << "no hole yet: looks again in 20 ticks";
    // Set directly, so the pairing is tested without the hole having to earn its number.
    World::structure(hole).holeNumber = 1;
    // The timer stands at 20: 19 updates must not find the hole, and the 20th must.
    for (int32_t i = 0; i < 19; ++i) t.updateGolfTee();
    EXPECT_EQ(t.teeHole, 0);
    t.updateGolfTee();
    EXPECT_EQ(t.teeHole, hole);
    ASSERT_NE(t.craftIndex, 0);
    const FlyRecord& marker = gFlyPool.records[t.craftIndex];
    EXPECT_EQ(marker.type(), 61);
    EXPECT_EQ(marker.homeSlot, hole);
    // Eight units to a tile plus 4 to reach its middle: 130 * 8 + 4 = 1044.
    EXPECT_EQ(marker.destX, 130 * 8 + 4);
    const int32_t first = t.craftIndex;
    t.updateGolfTee();
    EXPECT_EQ(t.craftIndex, first) << "one marker while it lives";
    // The hole renumbered: the pair is dropped.
    World::structure(hole).holeNumber = 2;
    t.updateGolfTee();
    EXPECT_EQ(t.teeHole, 0);
}

TEST_F(TourismTest, AGolfHoleIsReviewedOnlyEvery100Ticks) {
    const int32_t hole = World::build(115, 1, 130, 200);
    StructureRecord& h = World::structure(hole);
    h.holeNumber = 4;
    // The counter goes up by one a call. From 1 it reaches 100 after 99 calls, the 100th call does
    // the review, and it ends at 101.
    h.cycle = 1;
    for (int32_t i = 0; i < 99; ++i) h.updateGolfHole();
    EXPECT_EQ(h.holeNumber, 4) << "a spoiled green keeps its number for 99 ticks";
    h.updateGolfHole();
    EXPECT_EQ(h.holeNumber, 0) << "no green around it";
    EXPECT_EQ(h.sprite.action, 0);
    EXPECT_EQ(h.cycle, 101);
}

TEST_F(TourismTest, TheGolfAreaIsMarkedAndTakenBack) {
    const int32_t tee = World::build(73, 1, 100, 200);
    // Asks for a marking pass; markGolfAreas() sets it back to 0 when it has run, as checked
    // below.
    m_.golfPassFlag = 1;
    m_.markGolfAreas();
    const StructureRecord& t = World::structure(tee);
    // Counts marked tiles in a window of 40 by 40 around the tee at (100, 200), before and after
    // the marking is removed.
    const auto marked = [] {
        int32_t n = 0;
        for (int32_t y = 180; y < 220; ++y)
            for (int32_t x = 80; x < 120; ++x) n += (World::flags(x, y) & TILE_GOLF) != 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT(marked(), 0);
    EXPECT_EQ(m_.golfPassFlag, 0u);
    // Takes the centre of the tee, not its corner tile, so that the area taken back is the one
    // that was marked.
    unmarkGolfArea(t.centreX, t.centreY);
    EXPECT_EQ(marked(), 0);
}

TEST_F(TourismTest, TheTouristShipLandsUnloadsAndLeaves) {
    const int32_t port = World::build(117, 1, 200, 200);
    ASSERT_NE(port, 0);
    StructureRecord& r = World::structure(port);
    AnimObject& ship = World::part(port, 3);
    // The flag is held while the ship lands and lowers its ramp, and is released on the step to
    // activity 5.
    gGameSession.touristShipBusy[1] = 1;
    r.activity = 1;
    r.updateTouristPort();
    EXPECT_EQ(ship.drawOffsetY, -100);
    EXPECT_EQ(ship.shadeLevel, 31);
    EXPECT_EQ(action(port, 5), 1);
    int32_t ticks = 0;
    // The limit of 200 turns a landing that never ends into a failed count instead of an endless
    // loop.
    while (r.activity == 2 && ticks < 200) {
        r.updateTouristPort();
        ++ticks;
    }
    EXPECT_EQ(ticks, 100) << "one pixel a tick down from 100";
    EXPECT_EQ(ship.shadeLevel, 0);
    EXPECT_EQ(action(port, 3), 3);
    r.updateTouristPort();
    EXPECT_EQ(action(port, 4), 1) << "the ramp";
    r.updateTouristPort();
    EXPECT_EQ(r.activity, 4);
    EXPECT_EQ(gGameSession.touristShipBusy[1], 1);
    // Nothing advances the sprites in this test, so the end of the ramp's animation is set by
    // hand; the port waits for it before moving on.
    World::part(port, 4).sprite.finished = 1;
    r.updateTouristPort();
    EXPECT_EQ(r.activity, 5);
    EXPECT_EQ(gGameSession.touristShipBusy[1], 0);
    ticks = 0;
    while (r.activity == 5 && ticks < 200) {
        r.updateTouristPort();
        ++ticks;
    }
    EXPECT_EQ(ticks, 102) << "fades out past 70 pixels up";
    EXPECT_EQ(action(port, 3), 0);

    // The departure waits for every tourist of the owner to stand on the port.
    const int32_t onPort = World::placePeep(35, 205, 205);
    const int32_t outside = World::placePeep(36, 150, 150);
    const int32_t other = World::placePeep(36, 150, 152, 2);
    // Jumps straight to the departure. The other player's tourist also stands off the port, and
    // must neither hold the ship back nor leave with it.
    r.activity = 1000;
    r.updateTouristPort();
    EXPECT_EQ(r.activity, 1000);
    PeepRecord& p = gPeepManager.peeps[outside];
    // Moving the cell alone is enough, as the port goes by that field.
    p.cell = MapView::tileToSlot(206, 206);
    r.updateTouristPort();
    EXPECT_EQ(r.activity, 0);
    EXPECT_EQ(gPeepManager.peeps[onPort].state, PEEP_FADING_OUT);
    EXPECT_EQ(p.state, PEEP_FADING_OUT);
    EXPECT_EQ(gPeepManager.peeps[other].state, PEEP_NEW) << "another player's tourist stays";
}

TEST_F(TourismTest, GardensLightUpWhileSomeoneIsInside) {
    const int32_t gardens = World::build(72, 1, 200, 200);
    ASSERT_NE(gardens, 0);
    StructureRecord& r = World::structure(gardens);
    const int32_t peep = World::placePeep(1, 150, 150);
    r.updateGardens();
    EXPECT_EQ(r.sprite.action, 0);
    // The gardens go by the step cell, unlike the port, which goes by the cell. Tile (205, 205)
    // lies inside the gardens at (200, 200).
    gPeepManager.peeps[peep].stepCell = MapView::tileToSlot(205, 205);
    r.updateGardens();
    EXPECT_EQ(r.sprite.action, 1);
    EXPECT_EQ(action(gardens, 2), 1);
    EXPECT_EQ(action(gardens, 0), 1) << "doors open";
    gPeepManager.peeps[peep].stepCell = 0;
    r.updateGardens();
    EXPECT_EQ(r.sprite.action, 0);
    EXPECT_EQ(action(gardens, 2), 0);
}

TEST_F(TourismTest, ADomeStaysLit800TicksAfterOneTickOfUse) {
    const int32_t dome = World::build(123, 1, 200, 200);
    ASSERT_NE(dome, 0);
    StructureRecord& r = World::structure(dome);
    AnimObject& light = World::part(dome, 0);
    r.lastTickAmount = 0;
    r.updateBioDome();
    EXPECT_EQ(light.sprite.action, 1) << "lights off";
    EXPECT_EQ(light.shadeLevel, 30);
    // A single tick of use starts the full period of light; the loop below then runs with no use
    // at all.
    r.lastTickAmount = 3;
    r.updateBioDome();
    r.lastTickAmount = 0;
    for (int32_t i = 0; i < 800; ++i) {
        r.updateBioDome();
        if (i == 10) {
            EXPECT_EQ(light.sprite.action, 0) << "faded up";
        }
    }
    EXPECT_EQ(light.sprite.action, 0) << "still on after 800";
    // The 801st update without use is the first that turns the light off.
    r.updateBioDome();
    EXPECT_EQ(light.sprite.action, 1);
    for (int32_t i = 0; i < 10; ++i) r.updateBioDome();
    // Ten updates later the shade is 20, still short of the 30 of the dark dome above: the light
    // dims gradually.
    EXPECT_EQ(light.shadeLevel, 20);
}

TEST_F(TourismTest, DomesKeepAirByRankAndOpenTheWallsOfJoinedSections) {
    const int32_t dome = World::build(125, 1, 200, 200);
    ASSERT_NE(dome, 0);
    StructureRecord& r = World::structure(dome);
    // Air for one dome: rank 0 has it and rank 1 does not, so a dome keeps its air while its rank
    // is below this number.
    gGameSession.players[1].domesWithAir = 1;
    r.domeRank = 0;
    r.updateBioDome();
    EXPECT_EQ(r.operating, 1);
    EXPECT_EQ(gGameSession.players[1].domeCount, 1);
    r.domeRank = 1;
    r.updateBioDome();
    EXPECT_EQ(r.operating, 0) << "the farther domes lose their air first";

    // A corridor touching row tile 6 joins sections 0-6 and 6-13.
    gMapGrid.structureIndex[MapView::tileToSlot(206, 220)] = 1;
    r.updateBioDome();
    // Action 0 is an open wall. Parts 1 and 2 belong to the joined sections and open, while part 3
    // stays shut.
    EXPECT_EQ(action(dome, 1), 0);
    EXPECT_EQ(action(dome, 2), 0);
    EXPECT_EQ(action(dome, 3), 1);
    for (int32_t k = 4; k <= 6; ++k) EXPECT_EQ(action(dome, k), 1) << k;
    EXPECT_EQ(World::part(dome, 3).shadeLevel, World::part(dome, 0).shadeLevel);
}

}  // namespace
