// The flight models: ballistic formulas, ground lines, straight, heading
// and arc flights, and the vertical approach of craft.
#include "fly_test_support.h"

#include <cmath>

#include "flies/fly_flight.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using flytest::FlyTest;
using flytest::MID;

using FlyFlight = FlyTest;

// The bands run from 0, steeply down, to 8, steeply up, with 4 for level flight. Edges are not
// mirrored: an edge angle belongs to the band above it, so -50 is already band 1 while 50 is band
// 8. Angles of 90 and more fall back to the level band.
TEST(FlyFormulas, PitchBands) {
    const struct {
        int32_t angle, band;
    } cases[] = {{-90, 0}, {-60, 0}, {-50, 1}, {-36, 1}, {-35, 2}, {-17, 3}, {-5, 4}, {0, 4}, {4, 4},
                 {5, 5},   {19, 5},  {20, 6},  {35, 7},  {49, 7},  {50, 8}, {60, 8},  {89, 8}, {90, 4}, {400, 4}};
    for (const auto& c : cases) EXPECT_EQ(pitchBandOf(c.angle), c.band) << c.angle;
}

// Two angles usually reach a point at a given speed, and the flatter one is taken. 45 is the
// answer when there is no line or the speed cannot reach the point. Results are cut to whole
// degrees, so 39.4 becomes 39.
TEST(FlyFormulas, LaunchAngleForASpeed) {
    const struct {
        int32_t speed, length, dz, angle;
        const char* why;
    } cases[] = {
        {40, 0, 0, 45, "no line"},
        {0, 0, 0, 45, "no line, no speed"},
        {10, 100, 0, 45, "out of reach at that speed"},
        {40, 40, 50, 45, "too high to reach"},
        {40, 40, 0, 39, "the lower of 39.4 and 50.6 degrees"},
        {40, 40, -80, 0, "-0.5 truncates toward zero, the other root is 63.97"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launchAngleForSpeed(c.speed, c.length, c.dz), c.angle) << c.why;
}

// The speed is cut to a whole number: sqrt(3924.8) is 62.6 and gives 62. On level ground at 45
// degrees the square of the speed is gravity times length, so these figures imply a gravity of
// about 39.25. A result of 0 means that no speed reaches the point at that angle.
TEST(FlyFormulas, LaunchSpeedForAnAngle) {
    const struct {
        int32_t angle, length, dz, speed;
        const char* why;
    } cases[] = {
        {45, 100, 0, 62, "sqrt(3924.8)"},
        {30, 60, 0, 52, "sqrt(2719.2)"},
        {3, 40, -100, 46, "aimed down"},
        {90, 100, 0, 0, "straight up has no speed"},
        {10, 10, 400, 0, "the root of a negative is none"},
        {0, 40, 20, 0, "level at a higher point"},
        {15, 40, 20, 63, "the same point at 15 degrees: sqrt(4095)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launchSpeedForAngle(c.angle, c.length, c.dz), c.speed) << c.why;
}

// A fly on an arc mode that nothing else moves, set up from (x, y, z).
FlyRecord& arcFly(int32_t mode, int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ) {
    const int32_t slot = gFlyPool.createFlyAt(1, x, y, z, 62, 0);
    FlyRecord& f = gFlyPool.records[slot];
    // Has to come before launch, which chooses its set-up by the mode. The launch made at creation
    // used the type's own mode and is replaced by the one below.
    f.movementMode = static_cast<int16_t>(mode);
    f.launch(x, y, z, toX, toY, toZ);
    return f;
}

// The line kind follows the longer axis: 1 for straight along y, 2 for straight along x, 3 where y
// is longer, and 4 where x is longer or both are equal. The measured length is one less than the
// longer side, so (11, 3) measures 10 and takes 11 steps.
TEST_F(FlyFlight, GroundLinesOfEveryKindReachTheirEndAtTheMeasuredLength) {
    const struct {
        int32_t dx, dy, kind;
    } cases[] = {
        {0, 9, 1},   {0, -9, 1},  {9, 0, 2},    {-9, 0, 2},   {3, 11, 3},  {-3, 11, 3},   {3, -11, 3},
        {-3, -11, 3}, {11, 3, 4}, {11, -3, 4},  {-11, 3, 4},  {-11, -3, 4}, {7, 7, 4},    {-7, 7, 4},
        {5, 6, 3},   {60, 1, 4},  {-1, -60, 3}, {1, 2, 3},    {2, 1, 4},   {1, 1, 4},     {0, 1, 1},
    };
    for (const auto& c : cases) {
        FlyRecord& f = arcFly(12, MID, MID, 40, MID + c.dx, MID + c.dy, 40);
        EXPECT_EQ(f.lineKind, c.kind) << c.dx << "," << c.dy;
        const int32_t measured = gFlyPool.measureFlightLine(MID, MID, 0, MID + c.dx, MID + c.dy, 0);
        EXPECT_EQ(measured, std::max(std::abs(c.dx), std::abs(c.dy)) - 1);
        int32_t steps = 0;
        while (f.hasArrived() == 0 && steps < 200) {
            f.lineStep();
            ++steps;
        }
        EXPECT_EQ(steps, measured + 1) << c.dx << "," << c.dy;
        EXPECT_EQ(f.pixelX, MID + c.dx);
        EXPECT_EQ(f.pixelY, MID + c.dy);
        // The last step lands on the end itself, not beside it.
        FlyRecord& again = arcFly(12, MID, MID, 40, MID + c.dx, MID + c.dy, 40);
        // hasArrived moves a fly onto its destination, so the first run could hide a line that
        // ends beside it. This second fly takes the same number of steps without asking, which
        // shows where the steps themselves lead.
        for (int32_t i = 0; i < steps; ++i) again.lineStep();
        EXPECT_EQ(again.pixelX, MID + c.dx);
        EXPECT_EQ(again.pixelY, MID + c.dy);
        gFlyPool.reset();
    }
}

// The count is one less than the longer side and stops at 1000, so 1000 may mean a line of 1001
// pixels or a much longer one. With no ground distance the answer is 100000, far above any real
// count, and lastLineLength takes the same value each time.
TEST_F(FlyFlight, TheMeasureStopsAtAThousandStepsAndAVerticalLineHasNone) {
    EXPECT_EQ(gFlyPool.measureFlightLine(100, 100, 0, 1101, 100, 0), 1000);
    EXPECT_EQ(gFlyPool.measureFlightLine(100, 100, 0, 1100, 400, 0), 999);
    EXPECT_EQ(gFlyPool.measureFlightLine(100, 100, 0, 3000, 2000, 0), 1000);
    EXPECT_EQ(gFlyPool.lastLineLength, 1000);
    EXPECT_EQ(gFlyPool.measureFlightLine(100, 100, 0, 100, 100, 50), 100000);
    EXPECT_EQ(gFlyPool.lastLineLength, 100000);
}

TEST_F(FlyFlight, AStraightUpLaunchHasNoLineAndIsHeldByItsFirstArcStep) {
    FlyRecord& f = arcFly(0, MID, MID, 40, MID, MID, 100);
    EXPECT_EQ(f.lineKind, 0);
    EXPECT_EQ(gFlyPool.lastLineLength, 100000);
    EXPECT_EQ(f.lineLength, INT16_MAX) << "the word keeps what it can of 100000";
    EXPECT_EQ(f.launchAngle, 45) << "no reach at any speed";
    EXPECT_EQ(f.holdCounter, 0);
    // With no ground line to follow, the first arc step parks the fly by setting its hold counter.
    // The step after it returns 0 and leaves the height alone.
    f.flightStep();
    EXPECT_EQ(f.holdCounter, 250);
    const int16_t z = f.height;
    EXPECT_EQ(f.flightStep(), 0) << "held";
    EXPECT_EQ(f.height, z);
}

TEST_F(FlyFlight, ArcSetUpsByMode) {
    FlyRecord& f = arcFly(12, MID, MID, 40, MID + 200, MID, 40);
    EXPECT_EQ(f.launchAngle, 0);
    EXPECT_EQ(f.flightTime, 0.0f);
    EXPECT_EQ(f.pitchBand, 4);

    // Mode 2 at a higher point: no speed at its own angle 0, so 15 degrees.
    FlyRecord& up = arcFly(12, MID, MID, 40, MID + 41, MID, 60);
    // The angle is planted before the mode and the launch, since mode 2 first tries the angle the
    // fly already has. The line measures 40 and rises 20, which no speed reaches at 0 degrees, so
    // it falls back to 15 degrees and 63.
    up.launchAngle = 0;
    up.movementMode = 2;
    up.launch(MID, MID, 40, MID + 41, MID, 60);
    EXPECT_EQ(gFlyPool.lastLineLength, 40);
    EXPECT_EQ(up.launchAngle, 15);
    EXPECT_EQ(up.launchSpeed, 63);
    // ... and at a lower one it flies at 3 degrees.
    up.launch(MID, MID, 140, MID + 41, MID, 40);
    EXPECT_EQ(up.launchAngle, 3);
    EXPECT_EQ(up.launchSpeed, 46);
    EXPECT_EQ(up.pitch, 3);
    EXPECT_EQ(up.pitchBand, 4);
    // 0.99862953 is the cosine of 3 degrees, the share of the launch speed that goes along the
    // ground.
    EXPECT_FLOAT_EQ(up.horizontalSpeed, 46.0f * 0.99862953f);

    // Modes 3, 4 and 5 take their words from the random value.
    FlyRecord& r = arcFly(12, MID, MID, 40, MID + 50, MID + 10, 40);
    // 0x1285 is 4741, so mode 3 gets angle 5 + 8 = 13 and speed 5 + 21 = 26. In mode 4 the
    // remainder by 20 is 1, which makes jitterX -17, and the high byte gives jitterY 34. One
    // random value feeds all of them, so the words are fixed once it is set.
    r.randomValue = 0x1285;  // bit 7 set, 0x1285 / 256 = 18
    r.movementMode = 3;
    r.launch(MID, MID, 40, MID + 50, MID + 10, 40);
    EXPECT_EQ(r.launchAngle, 0x1285 % 16 + 8);
    EXPECT_EQ(r.launchSpeed, 0x1285 % 8 + 21);
    r.movementMode = 4;
    // An odd value planted so that a mode that clears the arc words would be noticed.
    r.flightTime = 7.0f;
    r.launch(MID, MID, 40, MID + 50, MID + 10, 40);
    EXPECT_EQ(r.jitterX, -(0x1285 % 20 + 16));
    EXPECT_EQ(r.jitterY, 18 + 16);
    EXPECT_EQ(r.flightTime, 7.0f) << "mode 4 leaves the arc words";
    r.movementMode = 5;
    r.launch(MID, MID, 40, MID + 50, MID + 10, 40);
    EXPECT_EQ(r.jitterX, 0x1285 % 8);
    EXPECT_EQ(r.jitterY, 0);
    EXPECT_EQ(r.pitch, 18);

    // Mode 6 throws long lines at 125.
    FlyRecord& far = arcFly(12, MID, MID, 40, MID + 300, MID, 40);
    // The speed is set again before each launch, because the long throw overwrites it with 125.
    // The line of 300 is replaced and the one of 100 keeps its 50.
    far.launchSpeed = 50;
    far.movementMode = 6;
    far.launch(MID, MID, 40, MID + 300, MID, 40);
    EXPECT_EQ(far.launchSpeed, 125);
    far.launchSpeed = 50;
    far.launch(MID, MID, 40, MID + 100, MID, 40);
    EXPECT_EQ(far.launchSpeed, 50);
}

// Angle and speed are a remainder of the random value plus a base chosen by the parameter. For
// parameter 0, 12345 % 60 is 45, giving 53 degrees, and 12345 % 8 is 1, giving a speed of 36.
// Parameters 2 and 4 also cut the step speed to three quarters.
TEST_F(FlyFlight, DebrisAnglesBySizeAndTheSlowerBands) {
    const struct {
        int32_t parameter, angleBase, angleRange, speedBase;
        bool slower;
    } cases[] = {{0, 8, 60, 35, false}, {4, 15, 30, 15, true}, {5, 45, 30, 35, false}, {2, 20, 35, 25, true}};
    for (const auto& c : cases) {
        FlyRecord& f = arcFly(8, MID, MID, 40, MID + 30, MID, 40);
        f.parameter = static_cast<int16_t>(c.parameter);
        f.randomValue = 12345;
        // Set after the launch inside arcFly, so the reduction checked below comes from the next
        // launch alone and is not applied twice.
        f.speed = 0.2f;
        f.launch(MID, MID, 40, MID + 30, MID, 40);
        EXPECT_EQ(f.launchAngle, 12345 % c.angleRange + c.angleBase) << c.parameter;
        EXPECT_EQ(f.launchSpeed, 12345 % 8 + c.speedBase) << c.parameter;
        EXPECT_EQ(f.speed, c.slower ? 0.2f * 0.75f : 0.2f) << c.parameter;
    }
}

TEST_F(FlyFlight, AnArcRisesAndFallsAlongItsLineAndMeetsTheGround) {
    // A golf ball (arc style 1) thrown 60 pixels east from height 20 at a
    // speed that reaches it at 20 degrees.
    FlyRecord& f = arcFly(0, MID, MID, 20, MID + 60, MID, 20);
    // The launch has to be repeated with the new speed, because the angle is worked out from it
    // during the set-up.
    f.launchSpeed = 60;
    f.launch(MID, MID, 20, MID + 60, MID, 20);
    ASSERT_EQ(f.launchAngle, 20);
    int32_t highest = f.height;
    int32_t lastX = f.pixelX;
    for (int32_t tick = 0; tick < 400 && f.height >= 3 && f.state != FLY_REMOVED; ++tick) {
        f.flightStep();
        EXPECT_GE(f.pixelX, lastX) << "it only moves east";
        lastX = f.pixelX;
        if (f.height > highest) highest = f.height;
    }
    EXPECT_GT(highest, 40);
    EXPECT_LT(f.height, 3) << "it came down";
    // Back at its start height about the line's length away, and below 3 a
    // little further on.
    EXPECT_GE(f.pixelX, MID + 60);
    EXPECT_LE(f.pixelX, MID + 68);
    // The band must have been kept in step with the pitch through the whole flight, not just at
    // the launch.
    EXPECT_EQ(f.pitchBand, pitchBandOf(f.pitch));
    EXPECT_LT(f.pitch, 0) << "falling at the end";
}

TEST_F(FlyFlight, AMeteorSinksSixPixelsATick) {
    const int32_t slot = gFlyPool.createFly(0, MID, MID, 300, MID + 100, MID + 50, 8, 7, 0);
    FlyRecord& f = rec(slot);
    EXPECT_EQ(f.movementMode, 13);
    EXPECT_EQ(f.launchAngle, 0);
    // Read after creation instead of assuming 300, so that only the two steps below are measured.
    const int16_t z = f.height;
    f.flightStep();
    EXPECT_EQ(f.height, z - 6);
    f.flightStep();
    EXPECT_EQ(f.height, z - 12);
    EXPECT_GT(f.pixelX, MID);
}

TEST_F(FlyFlight, StraightToArrivalEndsOnTheDestinationAndStraightFliesPast) {
    // A container (mode 17, 0.5 a step) and a laser bolt (mode 15, 2.0).
    const int32_t box = gFlyPool.createFly(1, MID, MID, 30, MID + 37, MID - 21, 45, 30, 0);
    FlyRecord& b = rec(box);
    EXPECT_EQ(b.movementMode, 17);
    EXPECT_EQ(b.subStepCount, 1);
    // The 0.5 belongs to the longest axis, x with its 37 pixels, and the other axes get their
    // share in proportion. Were it the length of the whole movement, x would get less than 0.5.
    EXPECT_FLOAT_EQ(b.velocityX, 0.5f);
    int32_t ticks = 0;
    while (b.arrived == 0 && ticks < 500) {
        b.flightStep();
        ++ticks;
    }
    EXPECT_EQ(b.arrived, 1);
    EXPECT_EQ(b.pixelX, MID + 37);
    EXPECT_EQ(b.pixelY, MID - 21);
    EXPECT_EQ(b.height, 45);
    // On arrival the fractional position is put on the destination too, and the velocity is
    // cleared, so no remainder can carry the fly on.
    EXPECT_EQ(b.floatX, static_cast<float>(MID + 37));
    EXPECT_EQ(b.velocityX, 0.0f);
    EXPECT_EQ(b.tileX, (MID + 37) / 8);
    EXPECT_EQ(b.flightStep(), 0) << "an arrived flight is over";

    const int32_t bolt = gFlyPool.createFly(1, MID, MID, 60, MID + 40, MID, 60, 25, 0);
    FlyRecord& l = rec(bolt);
    EXPECT_EQ(l.movementMode, 15);
    for (int32_t i = 0; i < 40; ++i) l.flightStep();
    EXPECT_EQ(l.arrived, 0);
    // Forty steps of 2.0 make 80 pixels, twice the distance to the destination. A mode 15 flight
    // takes its direction from that point but does not stop there.
    EXPECT_EQ(l.pixelX, MID + 80) << "2.0 a step, on past its destination";
}

TEST_F(FlyFlight, FastStraightFlightsSplitIntoSubStepsBelowOnePixel) {
    // A golf ball at 4.0: eight sub-steps of 0.5.
    const int32_t slot = gFlyPool.createFly(1, MID, MID, 30, MID + 100, MID, 30, 61, 0);
    FlyRecord& f = rec(slot);
    // A speed of 4.0 is cut into eight moves of 0.5, each below a pixel, so the destination pixel
    // cannot be jumped over. One tick still covers 4 pixels, and 100 pixels take 25 ticks.
    EXPECT_EQ(f.subStepCount, 8);
    EXPECT_FLOAT_EQ(f.velocityX, 0.5f);
    f.flightStep();
    EXPECT_EQ(f.pixelX, MID + 4);
    int32_t ticks = 1;
    while (f.arrived == 0 && ticks < 100) f.flightStep(), ++ticks;
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(f.pixelX, MID + 100);
}

// Start and destination are the same, so a direction would mean dividing by a distance of 0. The
// velocity must come out as 0, and the position must stay a finite number after several steps.
TEST_F(FlyFlight, AStraightFlightWithNoDistanceStandsStill) {
    for (int32_t type : {25, 30}) {
        const int32_t slot = gFlyPool.createFlyAt(1, MID, MID, 30, type, 0);
        FlyRecord& f = rec(slot);
        EXPECT_EQ(f.velocityX, 0.0f);
        EXPECT_EQ(f.velocityY, 0.0f);
        EXPECT_EQ(f.velocityZ, 0.0f);
        EXPECT_EQ(f.sprite.facing, f.sprite.definition != nullptr ? f.sprite.facing : 0);
        for (int32_t i = 0; i < 5 && f.arrived == 0; ++i) f.flightStep();
        EXPECT_EQ(f.pixelX, MID);
        EXPECT_EQ(f.pixelY, MID);
        EXPECT_EQ(f.height, 30);
        EXPECT_TRUE(std::isfinite(f.floatX));
    }
}

TEST_F(FlyFlight, AHeadingFlightKeepsItsHeadingInTheCircleAndFacesIt) {
    const int32_t slot = gFlyPool.createFlyAt(1, MID, MID, 40, 11, 0);
    FlyRecord& f = rec(slot);
    EXPECT_EQ(f.movementMode, 16);
    EXPECT_EQ(f.flightTime, 1.0f);
    f.headingSpeed = 3.0f;
    // Headings run clockwise from north: 90 moves east, 180 south, which is growing y. Values
    // outside the circle are brought back into 0 to 360, so 450 becomes 90 and -720.5 becomes
    // 359.5. That last one drifts west by a small fraction, which already lands in the pixel
    // before MID, hence -1.
    const struct {
        float heading, kept;
        int32_t dx, dy;
    } cases[] = {{90.0f, 90.0f, 3, 0},   {450.0f, 90.0f, 3, 0},  {-90.0f, 270.0f, -3, 0},
                 {180.0f, 180.0f, 0, 3}, {360.0f, 0.0f, 0, -3},   {-720.5f, 359.5f, -1, -3}};
    for (const auto& c : cases) {
        // Pixels are worked out from the float position, so it is put back to the middle for each
        // case; otherwise the moves would add up.
        f.floatX = static_cast<float>(MID);
        f.floatY = static_cast<float>(MID);
        f.heading = c.heading;
        EXPECT_EQ(f.flightStep(), 0);
        EXPECT_EQ(f.heading, c.kept) << c.heading;
        EXPECT_EQ(f.pixelX - MID, c.dx) << c.heading;
        EXPECT_EQ(f.pixelY - MID, c.dy) << c.heading;
        // A copy of the sprite is turned to the expected heading, so the test compares facings
        // without knowing how many the sprite has.
        AnimatedSprite faced = f.sprite;
        faced.setPropertyFromAngle(PROP_FACING, c.kept);
        EXPECT_EQ(f.sprite.facing, faced.facing) << c.heading;
        EXPECT_EQ(f.cell, MapView::tileToSlot(f.pixelX / 8, f.pixelY / 8));
    }
}

TEST_F(FlyFlight, ACraftWaitsWhileItTurnsBeforeItLiftsOff) {
    const int32_t slot = gFlyPool.createFlyAt(1, MID, MID, 40, 8, 0);
    FlyRecord& f = rec(slot);
    EXPECT_EQ(f.movementMode, 11);
    f.liftFlag = 1;
    f.launch(MID, MID, 40, MID + 120, MID, 40);
    EXPECT_EQ(f.launchSpeed, 120);
    EXPECT_EQ(f.sprite.action, 1) << "the lift-off action";
    EXPECT_FLOAT_EQ(f.speed, 0.3f / 3.0f);
    // A target facing that differs from the present one means the craft is still turning. While it
    // is, steps return 0, and neither the position nor the flight time moves on.
    f.sprite.targetFacing = static_cast<int16_t>(f.sprite.facing + 1);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(f.flightStep(), 0);
    EXPECT_EQ(f.pixelX, MID);
    EXPECT_EQ(f.flightTime, 0.0f);
    f.sprite.targetFacing = f.sprite.facing;
    f.flightStep();
    f.flightStep();
    EXPECT_GT(f.pixelX, MID);
    EXPECT_GT(f.height, 40) << "a lifted craft flies the arc with its height";
}

// The climb from 20 to 150 is 130 high, and three fifths of that is 78, so the turning point lies
// at 98. Before it each step adds 0.3 to the speed, and after it the speed falls but stops at 1.0,
// which keeps the craft moving until it arrives.
TEST_F(FlyFlight, TheVerticalApproachAcceleratesThenBrakesNotBelowOne) {
    const int32_t slot = gFlyPool.createFlyAt(1, MID, MID, 20, 8, 0);
    FlyRecord& f = rec(slot);
    f.launchWithApproach(MID, MID, 20, MID, MID, 150, 0.0f, 0.3f);
    EXPECT_EQ(f.approachHeight, 20.0f);
    std::vector<float> speeds;
    int32_t last = f.height;
    for (int32_t i = 0; i < 200 && f.height != 150; ++i) {
        f.flightStep();
        speeds.push_back(f.approachSpeed);
        EXPECT_GE(f.height, last) << "never back down";
        last = f.height;
    }
    ASSERT_EQ(f.height, 150);
    EXPECT_EQ(f.approachHeight, 150.0f) << "it does not run past the height";
    EXPECT_EQ(f.pixelX, MID);
    // Faster until three fifths of the way (98), slower after, 1.0 at the least.
    size_t peak = 0;
    // The strict comparison picks the first of equal speeds, so the rising part checked below ends
    // exactly where the gain stops.
    for (size_t i = 1; i < speeds.size(); ++i)
        if (speeds[i] > speeds[peak]) peak = i;
    EXPECT_GT(peak, 0u);
    for (size_t i = 1; i <= peak; ++i) EXPECT_NEAR(speeds[i] - speeds[i - 1], 0.3f, 1e-5f);
    for (size_t i = peak + 1; i < speeds.size(); ++i) {
        EXPECT_LE(speeds[i], speeds[i - 1]);
        EXPECT_GE(speeds[i], 1.0f);
    }
    EXPECT_EQ(speeds.back(), 1.0f);
    // At the height the craft holds it.
    f.flightStep();
    EXPECT_EQ(f.height, 150);
}

TEST_F(FlyFlight, LandingSlidesInFromTheEastAndEndsOnTheDestination) {
    const int32_t slot = gFlyPool.createFlyAt(1, MID + 40, MID, 120, 8, 0);
    FlyRecord& f = rec(slot);
    f.launchWithApproach(MID + 40, MID, 120, MID, MID, 30, 0.0f, 0.3f);
    f.landingPhase = 1;
    bool slid = false;
    for (int32_t i = 0; i < 300 && f.landingPhase != 0; ++i) {
        f.flightStep();
        if (f.landingPhase == 1) {
            // The sideways offset is the distance to the nearer end of the descent, at most 15. At
            // height 110 it is 10, at 60 it is 15, and at 35 it is 5, so the craft swings out east
            // and comes back over its pad.
            const int32_t d = std::min({15, std::abs(120 - f.height), std::abs(30 - f.height)});
            EXPECT_EQ(f.pixelX, MID + d);
            // Remembers that the full 15 was seen, since the check above would also hold for a
            // landing that hardly left the line.
            slid = slid || d == 15;
        }
    }
    EXPECT_TRUE(slid);
    EXPECT_EQ(f.landingPhase, 0) << "phase 2 ran on reaching the height";
    EXPECT_EQ(f.height, 30);
    EXPECT_EQ(f.pixelX, MID);
    EXPECT_EQ(f.pixelY, MID);
    EXPECT_EQ(f.cell, MapView::tileToSlot(MID / 8, MID / 8));
    EXPECT_EQ(gMapGrid.flyCellHead[f.cell], slot);
}

TEST_F(FlyFlight, ASnapToTheDestinationMovesTheFlyThroughTheTileLists) {
    const int32_t destination = MapView::tileToSlot(MID / 8, MID / 8);
    // A fly is found through the list of its tile, so changing its pixels alone is not enough.
    // Both ends are checked: the new tile's list must start with the fly, and the old one must be
    // empty, which needs no other fly to be standing there.
    auto expectOnlyAt = [&](const FlyRecord& f, int32_t left) {
        EXPECT_EQ(f.cell, destination);
        EXPECT_EQ(f.tileX, MID / 8);
        EXPECT_EQ(gMapGrid.flyCellHead[destination], f.slot) << "the destination's list holds it";
        EXPECT_EQ(gMapGrid.flyCellHead[left], 0) << "the tile it left does not";
    };
    // A craft's vertical approach snaps it onto a destination two tiles off.
    const int32_t craft = gFlyPool.createFlyAt(1, MID + 16, MID, 20, 8, 0);
    FlyRecord& c = rec(craft);
    // The tile is kept before the flight, as the snap overwrites cell.
    const int32_t start = c.cell;
    c.launchWithApproach(MID + 16, MID, 20, MID, MID, 150, 0.0f, 0.3f);
    c.flightStep();
    EXPECT_EQ(c.pixelX, MID);
    EXPECT_EQ(c.landingPhase, 0);
    expectOnlyAt(c, start);
    gFlyPool.reset();
    // A line's end reached past the destination puts the fly back on it.
    FlyRecord& f = arcFly(12, MID + 20, MID, 40, MID, MID, 40);
    // The fly leaves its tile list before its pixels change and enters the new one after. Moved
    // while still linked, it would stay in the list of a tile it no longer stands on.
    f.unlinkFromTile();
    f.pixelX = MID - 9;
    f.enterTile();
    const int32_t past = f.cell;
    // Asking whether it has arrived is also what moves it back: nine pixels past the end counts as
    // arrived, and the same call puts it on the destination.
    ASSERT_EQ(f.hasArrived(), 1);
    EXPECT_EQ(f.pixelX, MID);
    expectOnlyAt(f, past);
}

TEST_F(FlyFlight, ArcHeightsMeetTheGroundAgainBelowThreeAndEndAtTenThousandAndOne) {
    FlyRecord& f = arcFly(12, MID, MID, 40, MID + 100, MID, 40);
    const int32_t slot = f.slot;
    // A fly made later on the same tile goes to the head of the list. That makes a new entry
    // visible: when the first fly enters again, it takes the head back.
    const int32_t other = gFlyPool.createFlyAt(1, MID, MID, 40, 62, 0);
    EXPECT_EQ(gMapGrid.flyCellHead[f.cell], other);
    // Kept: no new entry. Not kept and low: it enters its tile again (head).
    f.setArcHeight(-38, 0, 1);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(gMapGrid.flyCellHead[f.cell], other);
    f.setArcHeight(-38, -40, 0);
    EXPECT_EQ(gMapGrid.flyCellHead[f.cell], slot);
    EXPECT_EQ(f.pitchBand, 1);
    // 40 + 9960 is exactly 10000 and is still allowed. One more makes 10001 and removes the fly,
    // and the pitch of 60 passed with it, which would mean band 8, is not turned into a band.
    f.setArcHeight(9960, 0, 0);
    EXPECT_EQ(f.state, FLY_NEW);
    EXPECT_EQ(f.pitchBand, 4);
    f.setArcHeight(9961, 60, 0);
    EXPECT_EQ(f.height, 10001);
    EXPECT_EQ(f.state, FLY_REMOVED);
    EXPECT_EQ(f.pitchBand, 4) << "no band for a removed fly";
}

}  // namespace
