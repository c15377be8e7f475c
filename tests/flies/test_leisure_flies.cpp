// The leisure and upkeep flies over their ticks: force-field beams and
// their coverage, the golf ball's putt and its end with its golfer, the
// club swing, the kart and the tee's marker, the ambulance's fades, the
// expanding ring's kills and litter moving off built-over tiles.
#include "fly_test_support.h"
#include "flies/settlement_flies.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"
#include "world/veg_kinds.h"
#include "world/vegetation_manager.h"

namespace {

using flytest::FlyTest;
using flytest::MID;
using support::SmallWorld;
namespace sf = settlement_flies;

// The tile that holds the pixel MID, at eight pixels a tile.
constexpr int32_t TILE = MID / 8;

// Tests call behave for one handler step of a single fly, without movement or the other flies, and
// updateAll where movement or the fly's end matters.
class LeisureFlies : public FlyTest {
protected:
    static void SetUpTestSuite() { buildPeepKindDefinitions(); }

    // The sign carries the strength: 2 is a plain beam's cover, -2 a high-power one's, and 0 is no
    // cover.
    static int8_t field(int32_t x, int32_t y) { return gMapGrid.forceField[SmallWorld::slot(x, y)]; }
    static int8_t& fieldAt(int32_t x, int32_t y) { return gMapGrid.forceField[SmallWorld::slot(x, y)]; }
    static void behave(FlyRecord& f) { gFlyPool.runTypeHandler(f.slot); }
    // A colonist playing golf, and a fly of the type whose home it is.
    static int32_t golfer(int32_t activity = 255) {
        // The activity decides whether the game is still on. The default 255 counts as playing, as
        // do 256, 260 and 261 further down.
        const int32_t p = SmallWorld::placePeep(1, TILE, TILE);
        gPeepManager.peeps[p].activity = static_cast<uint16_t>(activity);
        return p;
    }
    // The home is filled in after the creation, so a fly's first tick may come before it has a
    // golfer and must not end it for that.
    static FlyRecord& golfFly(int32_t type, int32_t peep, int32_t toX = MID, int32_t toY = MID) {
        FlyRecord& f = rec(gFlyPool.createFly(1, MID, MID, 8, toX, toY, 8, type, 0));
        f.homeKind = FLY_TARGET_PEEP;
        f.homeSlot = static_cast<int16_t>(peep);
        // With the serial the fly notices when its golfer is gone, even if the slot has been given
        // to another peep.
        f.homeSerial = gPeepManager.peeps[peep].serial;
        return f;
    }
};

// ---- Beams --------------------------------------------------------------------

TEST_F(LeisureFlies, BeamsCoverTheirNineTilesAndAHighPowerMarkStays) {
    FlyRecord& plain = rec(gFlyPool.createFlyAt(1, MID, MID, 20, sf::TYPE_FORCE_FIELD_BEAM, 0));
    // Marks one corner as high power beforehand. The plain beam must then write 2 on the other
    // eight tiles and pass over this one.
    fieldAt(TILE + 1, TILE + 1) = -2;
    behave(plain);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(field(TILE + dx, TILE + dy), dx == 1 && dy == 1 ? -2 : 2) << dx << "," << dy;
    EXPECT_EQ(field(TILE + 2, TILE), 0) << "only the nine tiles";

    // The last argument, 1, makes this a high-power beam. It stands one tile further east, so its
    // nine tiles are dx 0 to 2 and overlap six of the plain beam's.
    FlyRecord& high = rec(gFlyPool.createFlyAt(1, MID + 8, MID, 20, sf::TYPE_FORCE_FIELD_BEAM, 1));
    behave(high);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = 0; dx <= 2; ++dx) EXPECT_EQ(field(TILE + dx, TILE + dy), -2) << dx << "," << dy;
    behave(plain);
    EXPECT_EQ(field(TILE, TILE), -2) << "a plain beam never takes a high-power tile back";
    // The column at dx -1 lies outside the high-power beam's tiles and keeps the plain mark.
    EXPECT_EQ(field(TILE - 1, TILE), 2);
}

TEST_F(LeisureFlies, ABeamStartsOverOnceItArrives) {
    // A flight of 40 pixels, far shorter than the 200 passes allow, so the beam has time to arrive
    // and start over.
    FlyRecord& b = rec(gFlyPool.createFly(1, MID, MID, 20, MID + 40, MID, 20, sf::TYPE_FORCE_FIELD_BEAM, 0));
    int32_t farthest = 0;
    bool cameBack = false;
    for (int32_t t = 0; t < 200; ++t) {
        gFlyPool.updateAll();
        if (b.pixelX > farthest) farthest = b.pixelX;
        // The return counts after the far end has been reached, or the beam's first pixels would
        // pass for it. The 38 leaves room for a beam that is put back before a pass shows it at
        // exactly 40.
        if (farthest >= MID + 38 && b.pixelX < MID + 8) cameBack = true;
    }
    EXPECT_GE(farthest, MID + 38);
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(b.state, FLY_LIVE);
    // Starting over resets the position and must leave the destination, or the next flight would
    // have nowhere to go.
    EXPECT_EQ(b.destX, MID + 40);
}

// ---- Golf ------------------------------------------------------------------------

TEST_F(LeisureFlies, APuttHolesUnlessItsDrawLeavesThreeAndAMissRestsNearTheHole) {
    const int32_t p = golfer();
    const int32_t holeX = MID + 30;
    const int32_t holeY = MID + 10;
    // The remainder by five decides: 3, 8, 13 and 1003 leave 3 and miss, while 99 leaves 4 and
    // 32767 leaves 2 and go in. The large values show that the whole draw is used.
    const int32_t draws[] = {0, 1, 2, 3, 4, 5, 8, 13, 99, 1003, 32767};
    for (const int32_t r : draws) {
        FlyRecord& ball = golfFly(sf::TYPE_GOLF_BALL, p, holeX, holeY);
        // The hole's place is kept in words of its own, because a miss changes the ball's
        // destination.
        ball.typeI16(FLY_WORD_GOLF_FIRST_TARGET_X) = static_cast<int16_t>(holeX);
        ball.typeI16(FLY_WORD_GOLF_FIRST_TARGET_Y) = static_cast<int16_t>(holeY);
        // Sub-state 6 is the ball about to be putted. The handler moves it to 7 for a hit or 8 for
        // a miss.
        ball.subState() = 6;
        script({r});
        behave(ball);
        EXPECT_EQ(ball.movementMode, 17) << r;
        EXPECT_FLOAT_EQ(ball.speed, 2.0f) << r;
        if (r % 5 != 3) {
            EXPECT_EQ(ball.subState(), 7) << r;
            EXPECT_EQ(ball.destX, holeX) << r;
            EXPECT_EQ(ball.destY, holeY) << r;
        } else {
            EXPECT_EQ(ball.subState(), 8) << r;
            // Just the putt's own draw is scripted, so a miss is checked by its bounds, at most 8
            // pixels off on each axis.
            EXPECT_LE(std::abs(ball.destX - holeX), 8) << r;
            EXPECT_LE(std::abs(ball.destY - holeY), 8) << r;
        }
        // A miss can still drop: at most 2 pixels off on both axes counts as holed. For example,
        // an offset of 2 and -1 goes in, but 2 and 3 stays out.
        const bool holed = r % 5 != 3 || (std::abs(ball.destX - holeX) <= 2 && std::abs(ball.destY - holeY) <= 2);
        // Ends when the ball has gone into the hole or has come to rest in sub-state 9.
        for (int32_t t = 0; t < 200 && ball.state != FLY_FREE && ball.state != FLY_REMOVED && ball.subState() != 9; ++t)
            gFlyPool.updateAll();
        if (holed) {
            EXPECT_TRUE(ball.state == FLY_REMOVED || ball.state == FLY_FREE) << r;
        } else {
            EXPECT_EQ(ball.state, FLY_LIVE) << r;
            EXPECT_EQ(ball.subState(), 9) << r;
            // One more pass shows that a ball at rest stays put, arrived and at height 8.
            gFlyPool.updateAll();
            EXPECT_EQ(ball.arrived, 1) << r;
            EXPECT_EQ(ball.height, 8) << r;
        }
        // Clears the pool slot whatever the outcome, so a missed ball does not live on into the
        // next draw.
        gFlyPool.freeFly(ball.slot);
    }
}

TEST_F(LeisureFlies, GolfFliesEndWithTheirGolfersGame) {
    const int32_t p = golfer();
    FlyRecord& ball = golfFly(sf::TYPE_GOLF_BALL, p, MID + 100, MID);
    FlyRecord& swing = golfFly(sf::TYPE_CLUB_SWING, p);
    FlyRecord& kart = golfFly(sf::TYPE_GOLF_KART, p);
    // Starts fully hidden, so the one pass below shows the fade-in: from 32 to 30.
    kart.fadeCounter = 32;
    gFlyPool.updateAll();
    EXPECT_EQ(ball.state, FLY_LIVE);
    EXPECT_EQ(swing.state, FLY_LIVE);
    EXPECT_EQ(kart.state, FLY_LIVE);
    EXPECT_EQ(kart.fadeCounter, 30) << "fading in";
    // Other activities of the game, which must not end the ball. The loop runs on the same ball,
    // so one wrong value would also fail the checks after it.
    for (const int32_t a : {256, 260, 261}) {
        gPeepManager.peeps[p].activity = static_cast<uint16_t>(a);
        gFlyPool.updateAll();
        EXPECT_EQ(ball.state, FLY_LIVE) << a;
    }
    // An activity outside the game. Ball and swing go at once, while the kart changes to
    // FLY_FADING and keeps its slot for now.
    gPeepManager.peeps[p].activity = 1;
    gFlyPool.updateAll();
    EXPECT_TRUE(ball.state == FLY_REMOVED || ball.state == FLY_FREE);
    EXPECT_TRUE(swing.state == FLY_REMOVED || swing.state == FLY_FREE);
    EXPECT_EQ(kart.state, FLY_FADING) << "the kart fades out rather than vanishing";

    // Made before its golfer is named, a ball is not removed on the spot.
    FlyRecord& fresh = rec(gFlyPool.createFly(1, MID, MID, 8, MID + 50, MID, 8, sf::TYPE_GOLF_BALL, 0));
    EXPECT_EQ(fresh.state, FLY_NEW);
}

TEST_F(LeisureFlies, AKartFadesWhenItsDriverLeavesIt) {
    const int32_t p = golfer();
    FlyRecord& kart = golfFly(sf::TYPE_GOLF_KART, p);
    gFlyPool.updateAll();
    EXPECT_EQ(kart.state, FLY_LIVE);
    // The activity stays 255, so the golfer is still playing. The changed sprite action alone
    // tells the kart that its driver has left.
    gPeepManager.peeps[p].sprite.action = 55;
    gFlyPool.updateAll();
    EXPECT_EQ(kart.state, FLY_FADING);
    FlyRecord& other = golfFly(sf::TYPE_GOLF_KART, golfer());
    gFlyPool.updateAll();
    // Deleting the golfer breaks the match of slot and serial, and the kart has to fade without
    // reading a driver.
    gPeepManager.deletePeep(other.homeSlot);
    gFlyPool.updateAll();
    EXPECT_EQ(other.state, FLY_FADING);
}

TEST_F(LeisureFlies, TheTeesMarkerClearsItsStructuresWordOnArrival) {
    world().putStructure(30, 115, 1, 200, 200);
    StructureRecord& hole = gStructureManager.records[30];
    FlyRecord& m = rec(gFlyPool.createFly(1, MID, MID, 48, MID + 20, MID, 48, sf::TYPE_GOLF_MARKER, 0));
    // Marker and hole name each other: the marker has the hole as its home, and the hole holds the
    // marker as its craft.
    m.homeKind = FLY_TARGET_STRUCTURE;
    m.homeSlot = 30;
    m.homeSerial = hole.serial;
    hole.craftIndex = static_cast<uint16_t>(m.slot);
    hole.craftSerial = m.serial;
    gFlyPool.updateAll();
    EXPECT_EQ(m.state, FLY_LIVE);
    // The link must last as long as the marker is flying; clearing it early would let the hole
    // forget a marker still on its way.
    EXPECT_EQ(hole.craftIndex, m.slot);
    for (int32_t t = 0; t < 40 && m.state == FLY_LIVE; ++t) gFlyPool.updateAll();
    EXPECT_NE(m.state, FLY_LIVE);
    // Number and serial are both cleared, so no half of the link can match a later fly.
    EXPECT_EQ(hole.craftIndex, 0);
    EXPECT_EQ(hole.craftSerial, 0u);
}

// ---- The ambulance ----------------------------------------------------------------

TEST_F(LeisureFlies, TheAmbulanceFadesInAndOutOverItsLife) {
    FlyRecord& a = rec(gFlyPool.createFlyAt(1, MID, MID, 0, sf::TYPE_AMBULANCE, 0));
    // Up to age 32 the fade is 32 - age, then 0 up to age 184, and from there age - 184. So age 2
    // gives 30 and age 200 gives 16. The cases lie on both sides of each bend.
    const struct {
        int32_t age, fade;
    } cases[] = {{1, 31}, {2, 30}, {31, 1}, {32, 0}, {100, 0}, {184, 0}, {185, 1}, {200, 16}, {215, 31}};
    // The creation ran the first tick (age 0).
    int32_t age = 1;
    for (const auto& c : cases) {
        // Catches up to the tick before the case; the call after the loop runs the case's own age.
        // The ages in the table therefore have to rise.
        while (age < c.age) {
            behave(a);
            ++age;
        }
        behave(a);
        ++age;
        EXPECT_EQ(a.fadeCounter, c.fade) << c.age;
        EXPECT_NE(a.state, FLY_REMOVED) << c.age;
    }
    // The table ended with age 215, so this is the tick for age 216.
    behave(a);
    EXPECT_EQ(a.state, FLY_REMOVED) << "gone once its age passes 216";
}

// ---- The expanding ring --------------------------------------------------------------

TEST_F(LeisureFlies, ARingKillsAtItsCentreThenOnANinePixelCircleAndGoes) {
    const int32_t centre = SmallWorld::placePlant(VEG_PYROCYN, TILE, TILE);
    const int32_t south = SmallWorld::placePlant(VEG_PYROCYN, TILE, TILE + 1);
    const int32_t north = SmallWorld::placePlant(VEG_PYROCYN, TILE, TILE - 1);
    // Three tiles east is at least 17 pixels from the centre, beyond the ring's nine, so this
    // plant has to survive.
    const int32_t far = SmallWorld::placePlant(VEG_PYROCYN, TILE + 3, TILE);
    // A placement that fails gives 0, and one 0 makes the whole product 0.
    ASSERT_NE(centre * south * north * far, 0);
    const auto dying = [](int32_t v) { return gVegetationManager.records[v].state == OBJECT_DYING; };
    // Looks through the whole pool from slot 1, as the puffs may lie in the slots for effects as
    // well.
    const auto puffs = [] {
        int32_t n = 0;
        for (int32_t s = 1; s < FLY_SLOTS; ++s)
            if (gFlyPool.records[s].state != FLY_FREE && gFlyPool.records[s].typeCopy() == sf::TYPE_SMOKE_PUFF) ++n;
        return n;
    };
    FlyRecord& ring = rec(gFlyPool.createFlyAt(1, MID, MID, 10, sf::TYPE_RING, 0));
    // Its creation was its first tick.
    EXPECT_EQ(ring.typeI16(FLY_WORD_RING_RADIUS), 1);
    EXPECT_TRUE(dying(centre));
    EXPECT_FALSE(dying(south));
    ASSERT_EQ(puffs(), 1);
    // Exactly one puff exists here, so this loop checks the puff made at the centre.
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord& p = gFlyPool.records[s];
        if (p.state == FLY_FREE || p.typeCopy() != sf::TYPE_SMOKE_PUFF) continue;
        EXPECT_EQ(p.owner, 0);
        EXPECT_EQ(p.height, 12) << "2 above the ring";
        EXPECT_EQ(p.destZ, 16);
    }
    // The creation took tick 1, so these are ticks 2 to 16, during which the neighbours must stay
    // unharmed.
    for (int32_t tick = 2; tick <= 16; ++tick) behave(ring);
    EXPECT_FALSE(dying(south));
    EXPECT_FALSE(dying(north));
    behave(ring);  // tick 17: the 17 points at 9 pixels
    EXPECT_TRUE(dying(south));
    EXPECT_TRUE(dying(north));
    EXPECT_FALSE(dying(far));
    // One puff from the centre and one for each of the two neighbours killed. The far plant and
    // the empty points add none.
    EXPECT_EQ(puffs(), 3);
    for (int32_t tick = 18; tick <= 33; ++tick) behave(ring);
    EXPECT_NE(ring.state, FLY_REMOVED) << "still there at tick 33";
    behave(ring);
    EXPECT_EQ(ring.state, FLY_REMOVED) << "gone after tick 34";
}

TEST_F(LeisureFlies, ARingAtTheMapsEdgeSkipsThePointsOffTheMap) {
    const int32_t y = 250;
    int32_t x0 = 0;
    while (MapView::isOnMap(x0, y) == 0) ++x0;
    const int32_t plant = SmallWorld::placePlant(VEG_PYROCYN, x0, y);
    ASSERT_NE(plant, 0);
    // One pixel in from the map's first tile in this row, so points to the west fall off the map.
    // The last argument, 2, makes the ring last longer.
    FlyRecord& ring = rec(gFlyPool.createFlyAt(1, x0 * 8 + 1, y * 8 + 4, 10, sf::TYPE_RING, 2));
    // Each unit of that argument adds 16 ticks to the 34 of a plain ring: 2 * 16 + 34 = 66, with
    // the creation as tick 1.
    for (int32_t tick = 2; tick <= 16 * 2 + 34; ++tick) behave(ring);
    EXPECT_EQ(ring.state, FLY_REMOVED);
    EXPECT_EQ(gVegetationManager.records[plant].state, OBJECT_DYING) << "the points on the map still count";
}

// ---- Litter --------------------------------------------------------------------------

class Litter : public LeisureFlies {
protected:
    // Gives structure 40 a floor of ten by ten tiles, 300 to 309 both ways, so litter in the
    // middle has free tiles on all sides.
    void SetUp() override {
        LeisureFlies::SetUp();
        world().putStructure(40, 123, 1, 300, 300);
        for (int32_t y = 300; y < 310; ++y)
            for (int32_t x = 300; x < 310; ++x) floorTile(x, y);
    }
    // A tile can take litter when it is floor and not solid, so the solid flag is cleared as the
    // floor flag is set. The network index names the structure that owns the floor.
    static void floorTile(int32_t x, int32_t y) {
        SmallWorld::flags(x, y) = (SmallWorld::flags(x, y) & ~TILE_STRUCTURE_SOLID) | TILE_STRUCTURE_FLOOR;
        gMapGrid.networkStructureIndex[SmallWorld::slot(x, y)] = 40;
    }
    static FlyRecord& litter(int32_t x, int32_t y) {
        return rec(gFlyPool.createFlyAt(1, x * 8, y * 8, 8, sf::TYPE_LITTER, 0));
    }
};

TEST_F(Litter, LitterOnATileBuiltOverMovesToAFreeFloorTileOrGoes) {
    // The middle of the floor, where all four neighbours are free and belong to the same
    // structure.
    FlyRecord& l = litter(305, 305);
    gFlyPool.updateAll();
    ASSERT_EQ(l.state, FLY_LIVE);
    EXPECT_EQ(l.tileX, 305);
    EXPECT_EQ(l.tileY, 305);
    // Built over: off to the nearest floor tile of its owner still free.
    SmallWorld::flags(305, 305) |= TILE_STRUCTURE_SOLID;
    // The solid flag was added on top of the floor flag, so the litter must leave although the
    // tile still counts as floor.
    gFlyPool.updateAll();
    EXPECT_EQ(l.state, FLY_LIVE);
    // The distance is the sum of both axes, so 1 means a tile next to it and not a diagonal one.
    EXPECT_EQ(std::abs(l.tileX - 305) + std::abs(l.tileY - 305), 1) << "a neighbour";
    // The pool's own answer for the tile must follow the move, or other litter could be sent to
    // the same place.
    EXPECT_EQ(gFlyPool.tileHasLitter(SmallWorld::slot(l.tileX, l.tileY)), 1);

    // Far from any floor on bare ground it is swept away.
    FlyRecord& away = litter(200, 200);
    // No pass has run since it was made: the creation's own first tick already removes it.
    EXPECT_EQ(away.state, FLY_REMOVED);
    // On ground that holds something it stays even with no floor near.
    gMapGrid.vegIndex[SmallWorld::slot(210, 200)] = static_cast<uint16_t>(GROUND_ITEM_INDEX_BASE);
    // Just as far from any floor as the litter before. The entry in vegIndex is the one
    // difference, and it is what keeps this piece.
    FlyRecord& kept = litter(210, 200);
    gFlyPool.updateAll();
    EXPECT_EQ(kept.state, FLY_LIVE);
    EXPECT_EQ(kept.tileX, 210);
}

TEST_F(Litter, LitterCountsAgainstItsOwnersCleanlinessAndSometimesSteams) {
    FlyRecord& a = litter(301, 301);
    litter(302, 301);
    gFlyPool.updateAll();
    // One pass counts both pieces for player 1, who owns them through the first argument of
    // createFlyAt.
    EXPECT_EQ(gGameSession.players[1].litterCount, 2);
    EXPECT_EQ(gGameSession.players[1].cleanliness, 198);
    // The look comes from the fly's own random value, so it stays the same from tick to tick and
    // falls between 0 and 39.
    EXPECT_EQ(a.sprite.frame, a.randomValue % 40);
    const auto steam = [] {
        int32_t n = 0;
        for (int32_t s = 1; s < FLY_SLOTS; ++s)
            if (gFlyPool.records[s].state != FLY_FREE && gFlyPool.records[s].typeCopy() == sf::TYPE_LITTER_STEAM) ++n;
        return n;
    };
    const int32_t before = steam();
    // The handler mixes its draw with the fly's random value by exclusive or. Mixing that value in
    // beforehand cancels it: (r ^ 4000) ^ r is 4000, whatever r is. 4000 brings steam and 1999
    // does not.
    script({a.randomValue ^ 4000});
    gFlyPool.runTypeHandler(a.slot);
    EXPECT_EQ(steam(), before + 1);
    script({a.randomValue ^ 1999});
    gFlyPool.runTypeHandler(a.slot);
    // Still the one steam from the call before, so the second draw has made none.
    EXPECT_EQ(steam(), before + 1);
}

}  // namespace
