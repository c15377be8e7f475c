// How peeps and robots go into the world view's draw list and are drawn,
// checked against recorded calls on hand-computed numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "peeps/peep_draw_fixture.h"
#include "peeps/peep_splash.h"
#include "session/game_session.h"

namespace {

using peepdraw::PeepDrawTest;

// ---- Registration ------------------------------------------------------------------

TEST_F(PeepDrawTest, AStandingPeepIsPlacedByItsSetAnchorActionAnchorAndSubTileOffset) {
    PeepRecord& p = colonist();
    // Word 118 of the character template is subtracted from labelAnchorY only; screenY and anchorY
    // below come out without it.
    gPeepManager.characterTemplates[0].words[118] = 50;
    p.fadeLevel = 3;
    p.nextInCell = 77;
    // The return value is the record's own nextInCell, which lets a caller step through the chain
    // of people standing in one cell without reading the record itself.
    EXPECT_EQ(p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 6, 0), 77);
    // ax 3, ay -4; set anchor (20, 60); sub-tile (5, 2).
    EXPECT_EQ(p.screenX, 3 - 20 + 5 + PEN_X);
    EXPECT_EQ(p.screenY, -4 - LIFT - 60 + 2 + PEN_Y);
    // The anchor keeps what was taken off the screen position, so screenX + anchorX gives back the
    // foot point: (3 - 20 + 5 + PEN_X) + 20 = 8 + PEN_X, the same value as labelAnchorX. The hover
    // box relies on this sum.
    EXPECT_EQ(p.anchorX, 20);
    EXPECT_EQ(p.anchorY, 60);
    EXPECT_EQ(p.labelAnchorX, 3 + 5 + PEN_X);
    EXPECT_EQ(p.labelAnchorY, -4 - LIFT + 2 + PEN_Y - 50);
    EXPECT_EQ(p.drawFade, 3);
    EXPECT_EQ(p.drawFlags, 6);
    EXPECT_EQ(p.drawListWords[2], 2);

    const std::vector<DrawListEntry> shadows = queuedOfKind(DRAW_GLOW);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].paletteIndex, 2);  // the kind's shadow size is the image
    // The shadow lies on the ground at the sub-tile offset. The action anchor (3, -4) and the set
    // anchor (20, 60) move the body but are left out here.
    EXPECT_EQ(shadows[0].x, 5 + PEN_X);
    EXPECT_EQ(shadows[0].y, 2 - LIFT + PEN_Y);
    const std::vector<DrawListEntry> calls = queuedOfKind(DRAW_PEEP);
    ASSERT_EQ(calls.size(), 1u);
    // The draw call carries the peep's slot rather than a copy of its position, so what is drawn
    // later is read from the record that addToDrawList has just filled.
    EXPECT_EQ(static_cast<int32_t>(calls[0].param), p.slot);
    // Shadow on layer 0 and the peep on layer 1 of the current row.
    EXPECT_NE(gMapView.drawBuckets[ROW * DRAW_LAYERS + 0].head, 0);
    EXPECT_NE(gMapView.drawBuckets[ROW * DRAW_LAYERS + 1].head, 0);
}

TEST_F(PeepDrawTest, APeepAtAStructurePartIsPlacedByThePartsOffset) {
    PeepRecord& p = colonist();
    gPeepManager.characterTemplates[0].words[118] = 40;
    // The object table keeps a pointer to this definition, so it is static and stays valid after
    // the test body returns.
    static AnimObjectDef partDef;
    partDef.drawOffsetX = 11;
    partDef.drawOffsetY = -6;
    gStructureManager.animObjects[7].definition = &partDef;
    p.partObject = 7;
    p.partObjectAttached = 1;
    // The nudge shifts a peep at a part by (2, 1) on screen. It reaches neither the anchor nor the
    // label.
    gMapView.nudgeX = 2;
    gMapView.nudgeY = 1;
    // The last argument forces the draw. With 0 an attached peep registers nothing, as the table
    // of undrawn peeps further down shows.
    p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 1);
    // At a part the anchor is the negated sum of part offset and action anchor, -(11 + 3) = -14.
    // Adding it to screenX cancels both and leaves PEN_X + 2, so the foot point is the pen
    // position plus the nudge.
    EXPECT_EQ(p.anchorX, -(11 + 3));
    EXPECT_EQ(p.anchorY, -(-6 - 4));
    EXPECT_EQ(p.screenX, 11 + 3 + PEN_X + 2);
    EXPECT_EQ(p.screenY, -6 - 4 - LIFT + PEN_Y + 1);
    EXPECT_EQ(p.labelAnchorX, 3 + PEN_X);
    EXPECT_EQ(p.labelAnchorY, -4 - LIFT + PEN_Y - 40);
    // No shadow at a part; the draw call all the same.
    EXPECT_TRUE(queuedOfKind(DRAW_GLOW).empty());
    EXPECT_EQ(queuedOfKind(DRAW_PEEP).size(), 1u);
}

TEST_F(PeepDrawTest, AGolfMarkedPeepIsPlacedByItsMarkerState) {
    struct Case {
        uint16_t state;
        int32_t x, y, anchorX, anchorY;
    };
    // State 2 takes off the set anchor (20, 60) and remembers it; state 3 moves the peep 28 to the
    // right and state 1 adds nothing, both with a zero anchor. The expected positions contain
    // neither LIFT nor the sub-tile offset, unlike those of a standing peep.
    const Case cases[] = {
        {2, 3 + PEN_X - 20, -4 + PEN_Y - 60, 20, 60},
        {3, 3 + PEN_X + 28, -4 + PEN_Y, 0, 0},
        {1, 3 + PEN_X, -4 + PEN_Y, 0, 0},
    };
    PeepRecord& p = colonist();
    for (const Case& c : cases) {
        // The same peep is registered once per state, so the list is emptied first; otherwise the
        // shadow check would also see entries of earlier states.
        gMapView.clearDrawList();
        p.golfMarkerState = c.state;
        p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 1);
        EXPECT_EQ(p.screenX, c.x) << c.state;
        EXPECT_EQ(p.screenY, c.y) << c.state;
        EXPECT_EQ(p.anchorX, c.anchorX) << c.state;
        EXPECT_EQ(p.anchorY, c.anchorY) << c.state;
        EXPECT_EQ(p.labelAnchorX, PEN_X) << c.state;
        EXPECT_TRUE(queuedOfKind(DRAW_GLOW).empty()) << c.state;
    }
}

TEST_F(PeepDrawTest, PeepsThatMayNotBeDrawnRegisterNothingButTheWalkGoesOn) {
    struct Case {
        const char* what;
        void (*set)(PeepRecord&);
        int32_t forced;
    };
    // Forcing is set to 1 where the peep must stay out even so: when it is concealed, or when it
    // counts as attached but has part 0, which gives no offset to place it by. The attached and
    // golf-marked cases use 0 because forcing is exactly what would let them through.
    const Case cases[] = {
        {"hidden", [](PeepRecord& p) { p.hidden = 1; }, 0},
        {"concealed", [](PeepRecord& p) { p.concealed = 1; }, 1},
        {"attached, not forced", [](PeepRecord& p) { p.partObjectAttached = 1; }, 0},
        {"golf-marked, not forced", [](PeepRecord& p) { p.golfMarkerState = 2; }, 0},
        {"attached to no part", [](PeepRecord& p) { p.partObjectAttached = 1; p.partObject = 0; }, 1},
        {"world drawing off", [](PeepRecord&) { gGameMode.peepDrawFlag = 0; }, 0},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh peep and deletes it at the end, so a flag set by one case cannot
        // be the reason the next one registers nothing.
        PeepRecord& p = colonist();
        gMapView.clearDrawList();
        // This flag is global and outlives the peep, so it is switched on again before each case
        // and once more after the loop for later tests.
        gGameMode.peepDrawFlag = 1;
        c.set(p);
        p.nextInCell = 33;
        // A peep that is skipped must still hand on its successor. If it returned 0 here, everyone
        // behind it in the cell would vanish from the view too.
        EXPECT_EQ(p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, c.forced), 33) << c.what;
        EXPECT_TRUE(queued().empty()) << c.what;
        gPeepManager.deletePeep(p.slot);
    }
    gGameMode.peepDrawFlag = 1;
}

TEST_F(PeepDrawTest, ShadowsFollowFadeLightFogSplashGroundAndTheAlarm) {
    struct Case {
        const char* what;
        void (*set)(PeepRecord&);
        size_t shadows;
        size_t calls;
    };
    // Being static, it can be named in the lambdas below without a capture. That matters because
    // only a lambda without captures converts to the plain function pointer that Case holds. It
    // also outlives the peeps whose definition points at it.
    static PeepKindDef litKind = [] {
        PeepKindDef d;
        d.shadowSize = 3;
        d.lit = 1;
        return d;
    }();
    // Losing the shadow never costs the peep its own draw call, so the last column stays 1. Fade
    // 16 to 31 still draws the body but no shadow, and a lit kind keeps its shadow at fog 128 and
    // loses it at 129.
    const Case cases[] = {
        {"opaque", [](PeepRecord&) {}, 1, 1},
        {"translucent at 16", [](PeepRecord& p) { p.fadeLevel = 16; }, 0, 1},
        {"translucent at 31", [](PeepRecord& p) { p.fadeLevel = 31; }, 0, 1},
        {"no shadow flag", [](PeepRecord& p) { p.noShadow = 1; }, 0, 1},
        {"lit over fog 129", [](PeepRecord& p) { p.definition = &litKind; gMapGrid.fogOf(1)[p.cell] = 129; }, 0, 1},
        {"lit over fog 128", [](PeepRecord& p) { p.definition = &litKind; gMapGrid.fogOf(1)[p.cell] = 128; }, 1, 1},
        {"splash ground", [](PeepRecord& p) { gMapGrid.tileFlags[p.cell] |= TILE_SPLASH_GROUND; }, 0, 1},
    };
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        gMapView.clearDrawList();
        c.set(p);
        p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 0);
        EXPECT_EQ(queuedOfKind(DRAW_GLOW).size(), c.shadows) << c.what;
        EXPECT_EQ(queuedOfKind(DRAW_PEEP).size(), c.calls) << c.what;
        // Tile flags and fog belong to the map, not to the peep, so deleting the peep would not
        // undo them. They are reset before deletePeep because p.cell is still needed as the index.
        gMapGrid.tileFlags[p.cell] &= ~TILE_SPLASH_GROUND;
        gMapGrid.fogOf(1)[p.cell] = 0;
        gPeepManager.deletePeep(p.slot);
    }
}

TEST_F(PeepDrawTest, APeepInAnAlarmedStructureIsNotDrawnWhileItsOwnerIsOnAlert) {
    PeepRecord& p = colonist();
    // The type is looked up by its property instead of a fixed number, so the test does not depend
    // on the order of the definitions. A result of 0 means no type has an alarm action, and the
    // test stops there.
    const int32_t type = typeWhere([](int32_t, const StructureTypeDef& d) { return d.alarmAction != 0; });
    ASSERT_NE(type, 0);
    structureAt(5, type, p.cell);
    p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 0);
    // This is the control: with the same structure over the cell but no alert, the peep is drawn.
    // Only alertMode changes before the second call, so the empty list afterwards is due to the
    // alert alone.
    EXPECT_EQ(queuedOfKind(DRAW_PEEP).size(), 1u);
    gMapView.clearDrawList();
    gGameSession.players[1].alertMode = 1;
    p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 0);
    EXPECT_TRUE(queued().empty());
}

TEST_F(PeepDrawTest, ASetOfTheAnimationCacheGetsTheFixedScreenBox) {
    PeepRecord& p = colonist();
    p.sprite.spriteSet = 1030;
    p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 0);
    EXPECT_EQ(p.drawListWords[0], 150);
    EXPECT_EQ(p.drawListWords[1], 150);
}

TEST_F(PeepDrawTest, ARobotIsRaisedByItsBodyHeightAndCastsShadowFive) {
    const int32_t slot = support::SmallWorld::placeRobot(41, 250, 250);
    ASSERT_NE(slot, 0);
    RobotRecord& r = gPeepManager.robots[slot];
    r.sprite.spriteSet = peepdraw::ROBOT_BODY_SET;
    r.subTileOffsetX = 4;
    r.subTileOffsetY = -2;
    r.bodyHeight = 12;
    r.hidden = 1;  // robots are drawn hidden or not
    r.nextInCell = 9;
    EXPECT_EQ(r.addToDrawList(PEN_X, PEN_Y, r.cell, LIFT, 0), 9);
    EXPECT_EQ(r.screenX, 4 - 15 + PEN_X);
    // The body height of 12 lifts the robot's picture only. The shadow checked below has no 12 in
    // its y, so it stays on the ground while the body rises above it.
    EXPECT_EQ(r.screenY, -2 - 12 - 18 - LIFT + PEN_Y);
    const std::vector<DrawListEntry> shadows = queuedOfKind(DRAW_GLOW);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(shadows[0].paletteIndex, 5);
    EXPECT_EQ(shadows[0].x, 4 + PEN_X);
    EXPECT_EQ(shadows[0].y, -2 - LIFT + PEN_Y);
    EXPECT_EQ(queuedOfKind(DRAW_ROBOT).size(), 1u);
}

TEST_F(PeepDrawTest, RegisteringAndDrawingLeaveEverySavedPeopleByteAsItWas) {
    PeepRecord& standing = colonist();
    PeepRecord& atPart = colonist();
    static AnimObjectDef partDef;
    partDef.drawOffsetX = 9;
    gStructureManager.animObjects[8].definition = &partDef;
    atPart.partObject = 8;
    atPart.partObjectAttached = 1;
    PeepRecord& golfer = colonist();
    golfer.golfMarkerState = 3;
    const int32_t robot = support::SmallWorld::placeRobot(41, 252, 250);
    ASSERT_NE(robot, 0);
    standing.injured = 1;
    standing.relationshipIconTicks = 4;
    // The image is taken after all the setup, so a difference at the end can only come from
    // addToDrawList or draw. Both run during display, and a byte they changed here would make
    // saved state depend on what was on screen.
    const std::vector<uint8_t> before = peepdraw::peopleImage();
    // The three peeps take the three ways of being placed: by sub-tile offset, by part and by golf
    // marker. The forced flag is 1 because the last two would otherwise be skipped and prove
    // nothing.
    for (PeepRecord* p : {&standing, &atPart, &golfer}) {
        p->addToDrawList(PEN_X, PEN_Y, p->cell, LIFT, 5, 1);
        p->draw();
    }
    RobotRecord& r = gPeepManager.robots[robot];
    r.addToDrawList(PEN_X, PEN_Y, r.cell, LIFT, 5);
    r.draw();
    EXPECT_EQ(peepdraw::peopleImage(), before);
}

// ---- Hover box -----------------------------------------------------------------------

TEST_F(PeepDrawTest, TheHoverBoxReaches35ToTheSidesAnd90UpTo10Down) {
    PeepRecord p{};
    // The foot point of a zeroed record is (0, 0), so the point (0, 0) would lie inside the box by
    // the numbers alone. The answer is still false, which keeps a peep that was never placed from
    // being picked in the screen corner.
    EXPECT_FALSE(p.isUnderScreenPoint(0, 0));
    p.screenX = 100;
    p.screenY = 200;
    p.anchorX = 20;
    p.anchorY = 60;  // the foot point (120, 260)
    struct Case {
        int32_t x, y;
        bool under;
    };
    // The box around the foot point (120, 260) runs from 85 to 155 across and from 170 to 270
    // down, with the edges included. Each of the false points is one pixel past one edge.
    const Case cases[] = {{120, 260, true},  {155, 270, true},  {85, 170, true},  {156, 260, false},
                          {84, 260, false},  {120, 271, false}, {120, 169, false}};
    for (const Case& c : cases) EXPECT_EQ(p.isUnderScreenPoint(c.x, c.y), c.under) << c.x << "," << c.y;
}

// ---- The body and overlays ---------------------------------------------------------------

TEST_F(PeepDrawTest, TheBodyIsDrawnMirroredBlendedOrThroughItsMask) {
    struct Case {
        const char* what;
        int16_t mirrored;
        int16_t mask;
        uint16_t darkness;
        uint32_t image;
        WorldSpriteOp op;
        int32_t maskImage;
        int32_t maskLevel;
    };
    // Masks 201 and 203 repeat after sixteen images, so body image 35 uses mask image 3 and 17
    // uses 1, while mask 202 takes the body's image number unchanged. The mask level is not the
    // darkness itself: 31 gives 23 and 12 gives 15.
    const Case cases[] = {
        {"blended", 0, 0, 4, 2, WorldSpriteOp::Blended, 0, 0},
        {"mirrored", 1, 0, 4, 2, WorldSpriteOp::Mirrored, 0, 0},
        {"mask 201", 0, 201, 0, 35, WorldSpriteOp::ThroughMask, 3, 0},
        {"mask 203 darkened", 0, 203, 31, 17, WorldSpriteOp::ThroughMask, 1, 23},
        {"mask 202 darkened", 0, 202, 12, 17, WorldSpriteOp::ThroughMask, 17, 15},
    };
    PeepRecord& p = colonist();
    p.screenX = 100;
    p.screenY = 120;
    p.drawFade = 5;
    for (const Case& c : cases) {
        log.clear();
        p.sprite.mirrored = c.mirrored;
        p.sprite.alphaSet = c.mask;
        p.sprite.image = c.image;
        p.drawFlags = c.darkness;
        p.draw();
        ASSERT_FALSE(log.calls.empty()) << c.what;
        // The body is the first call of draw(), with the overlays after it, so index 0 is enough
        // to find it.
        const WorldSpriteCall& body = log.calls[0];
        EXPECT_EQ(body.op, c.op) << c.what;
        EXPECT_EQ(body.set, peepdraw::BODY_SET) << c.what;
        EXPECT_EQ(body.image, static_cast<int32_t>(c.image)) << c.what;
        EXPECT_EQ(body.x, 100) << c.what;
        EXPECT_EQ(body.y, 120) << c.what;
        EXPECT_EQ(body.a, 5) << c.what;
        if (c.op == WorldSpriteOp::ThroughMask) {
            EXPECT_EQ(body.maskSet, c.mask) << c.what;
            EXPECT_EQ(body.maskImage, c.maskImage) << c.what;
            EXPECT_EQ(body.paletteIndex, c.maskLevel) << c.what;
        } else {
            // Without a mask the darkness is passed on as it stands. Through a mask it has already
            // been turned into the level checked above.
            EXPECT_EQ(body.b, c.darkness) << c.what;
        }
    }
}

TEST_F(PeepDrawTest, NothingOfTheBodyShowsAtFade32OrAMaskedBodyInDarkness32) {
    PeepRecord& p = colonist();
    // Fade 32 is the first level at which the body is dropped; a fade of 31 still registers a draw
    // call. The darkness limit is tested afterwards with fade back at 0, so that the two reasons
    // do not hide each other.
    p.drawFade = 32;
    p.draw();
    EXPECT_TRUE(log.withSet(peepdraw::BODY_SET).empty());
    p.drawFade = 0;
    p.sprite.alphaSet = 201;
    p.drawFlags = 32;
    p.draw();
    EXPECT_TRUE(log.withSet(peepdraw::BODY_SET).empty());
}

TEST_F(PeepDrawTest, CargoIsDrawnOverTheBodyWithTheBodysImage) {
    PeepRecord& p = colonist();
    p.cargoSpriteSet = 378;
    p.sprite.image = 3;
    p.draw();
    const std::vector<WorldSpriteCall> cargo = log.withSet(378);
    ASSERT_EQ(cargo.size(), 1u);
    EXPECT_EQ(cargo[0].image, 3);
    // Through a sixteen-image mask the cargo is left out.
    log.clear();
    p.sprite.alphaSet = 201;
    p.draw();
    EXPECT_TRUE(log.withSet(378).empty());
}

TEST_F(PeepDrawTest, ANamedColonistsLabelIsItsCastNameAnd195DrawsItEightHigher) {
    PeepRecord& p = colonist();
    p.labelAnchorX = 300;
    p.labelAnchorY = 200;
    const int32_t cast = p.castId();
    p.draw();
    std::vector<peepdraw::TextRun> runs = peepdraw::textRuns(*glyphs);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().text, "231:" + std::to_string(cast));
    // The height is kept from the set that colonist() gives. Only the sprite set changes before
    // the second draw, so the difference of 8 comes from the set alone; a smaller y is higher on
    // screen.
    const int32_t y196 = runs.back().y;
    glyphs->clear();
    p.sprite.spriteSet = peepdraw::LABEL_HIGHER_SET;
    p.draw();
    runs = peepdraw::textRuns(*glyphs);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().y, y196 - 8);
    // An unlabelled set, or a creature in a labelled one, has no label.
    glyphs->clear();
    p.sprite.spriteSet = 600;
    p.draw();
    EXPECT_TRUE(peepdraw::textRuns(*glyphs).empty());
}

TEST_F(PeepDrawTest, TheInjuryOverlayFollowsTheFacingAndIsOnlyRead) {
    PeepRecord& p = colonist();
    p.screenX = 100;
    p.screenY = 100;
    p.injured = 1;
    // Each image lasts 12 ticks, so 120 ticks give step 10, and the cycle of eight starts again
    // after 96 ticks.
    p.lifeTicks = 12 * 10;  // image 10 mod 8 + 1 = 3
    p.draw();
    const std::vector<WorldSpriteCall> marks = log.withSet(811);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].image, 3);
    EXPECT_EQ(marks[0].maskSet, 810);
    EXPECT_EQ(marks[0].x, 100 - 53);
    EXPECT_EQ(marks[0].y, 100 + 18 + 20);
    EXPECT_EQ(p.injured, 1);
}

TEST_F(PeepDrawTest, ThoughtBubblesByKindAndAge) {
    struct Case {
        int16_t bubble;
        int16_t age;
        int32_t set;
        int32_t image;
        int32_t level;  // of the last call of the set
    };
    // Kinds 51 and 52 have their own set with a fixed image each, while kind 5 grows with age
    // through set 885. Its last call fades in: the level at age 25 is 22, which fits (36 - 25) *
    // 2, and is 0 from age 36. A negative kind still shows a bubble; 0 is the value that means
    // none.
    const Case cases[] = {
        {51, 0, 841, 1, 0}, {52, 0, 841, 4, 0}, {5, 25, 885, 4, 22}, {5, 36, 885, 4, 0}, {5, 50, 885, 4, 0},
        {5, 20, 885, 3, 0}, {-1, 0, 885, 1, 0},
    };
    PeepRecord& p = colonist();
    for (const Case& c : cases) {
        log.clear();
        p.thoughtBubble = c.bubble;
        p.thoughtBubbleAge = c.age;
        p.draw();
        const std::vector<WorldSpriteCall> calls = log.withSet(c.set);
        ASSERT_FALSE(calls.empty()) << c.bubble << " at " << c.age;
        EXPECT_EQ(calls.back().image, c.image) << c.bubble << " at " << c.age;
        EXPECT_EQ(calls.back().a, c.level) << c.bubble << " at " << c.age;
    }
}

TEST_F(PeepDrawTest, ABubbleEndsAtAge80) {
    PeepRecord& p = colonist();
    p.thoughtBubble = 5;
    p.thoughtBubbleAge = 79;
    p.draw();
    EXPECT_EQ(p.thoughtBubble, 5);
    // The limit is applied by draw() itself, which clears thoughtBubble. Age 79 is the last that
    // leaves it set.
    p.thoughtBubbleAge = 80;
    p.draw();
    EXPECT_EQ(p.thoughtBubble, 0);
}

TEST_F(PeepDrawTest, TheRelationshipIconShowsTheScoreTowardsTheSelectedColonistAndRaisesTheCondition) {
    PeepRecord& p = colonist();
    PeepRecord& selected = colonist();
    // Scores are indexed by the other colonist's place in the roster, so both must be in the same
    // player's roster before rosterIndexOf can give a usable index.
    gGameSession.addToRoster(1, p.slot);
    gGameSession.addToRoster(1, selected.slot);
    gPeepManager.selectedPeep = selected.slot;
    p.screenX = 200;
    p.screenY = 300;
    p.conditionFlag = 1;
    struct Case {
        int32_t value;
        int32_t image;
        int32_t x, y;
    };
    // A score of -5000 shows image 1, offset by (5, -62) from the screen position. Scores 0 and
    // 40000 both show image 5 at (0, -51), so the large value does not run past the available
    // images.
    const Case cases[] = {{-5000, 1, 205, 238}, {0, 5, 200, 249}, {40000, 5, 200, 249}};
    for (const Case& c : cases) {
        log.clear();
        p.relationships[p.rosterIndexOf(selected.slot)] = c.value;
        // draw() counts the ticks down, from 3 to 2 here, so they are set again for each score.
        p.relationshipIconTicks = 3;
        p.draw();
        const std::vector<WorldSpriteCall> icon = log.withSet(813);
        ASSERT_EQ(icon.size(), 1u) << c.value;
        EXPECT_EQ(icon[0].image, c.image) << c.value;
        EXPECT_EQ(icon[0].maskImage, c.image) << c.value;
        EXPECT_EQ(icon[0].x, c.x) << c.value;
        EXPECT_EQ(icon[0].y, c.y) << c.value;
        EXPECT_EQ(p.relationshipIconTicks, 2) << c.value;
        const std::vector<WorldSpriteCall> condition = log.withSet(734);
        ASSERT_EQ(condition.size(), 1u);
        // While the icon shows, the condition mark moves up by another 35 to make room: 300 - 30 -
        // 35 = 235 instead of 270.
        EXPECT_EQ(condition[0].y, 300 - 30 - 35);
    }
    // Without the icon the condition stands at its own height.
    log.clear();
    p.relationshipIconTicks = 0;
    p.draw();
    ASSERT_EQ(log.withSet(734).size(), 1u);
    EXPECT_EQ(log.withSet(734)[0].y, 300 - 30);
}

TEST_F(PeepDrawTest, ThePanelMarkerStandsByKind) {
    struct Case {
        int16_t kind;
        int32_t dx, dy;
    };
    // The offsets are added to a common height of 20 above screenY. Kinds 55 and 56 therefore have
    // the marker at 100 - 20 - 72 = 8, kind 58 at 48 and kind 57 at 80.
    const Case cases[] = {{55, -1, -72}, {56, -1, -72}, {58, -1, -32}, {57, 0, 0}};
    PeepRecord& p = colonist();
    p.screenX = 100;
    p.screenY = 100;
    p.selectedInPanel = 1;
    p.lifeTicks = 8;  // image 3
    for (const Case& c : cases) {
        log.clear();
        p.kind = c.kind;
        p.draw();
        const std::vector<WorldSpriteCall> marker = log.withSet(1007);
        ASSERT_EQ(marker.size(), 1u) << c.kind;
        EXPECT_EQ(marker[0].image, 3);
        EXPECT_EQ(marker[0].maskSet, 1008);
        EXPECT_EQ(marker[0].x, 100 + c.dx) << c.kind;
        EXPECT_EQ(marker[0].y, 100 - 20 + c.dy) << c.kind;
    }
}

TEST_F(PeepDrawTest, APeepSentForASocialChoiceMarksItselfForTheIcons) {
    PeepRecord& target = colonist();
    PeepRecord& sender = colonist();
    PeepManager& m = gPeepManager;
    m.selectedPeep = sender.slot;
    m.socialSenderPeep = sender.slot;
    // The slot alone does not identify the sender, since a slot can be used again for another
    // peep. The serial stored here must match that of the peep now in the slot; the second half of
    // the test breaks only this match, and the mark stays away.
    m.socialSenderSerial = sender.serial;
    m.socialTargetPeep = target.slot;
    m.selectionPanelOpen = 1;
    target.activity = 10100;
    target.thoughtBubble = 5;  // the social branch comes first
    target.draw();
    // draw() only records which peep the icons belong to. The thought bubble set above is not
    // drawn in this branch.
    EXPECT_EQ(gMapView.socialIconPeep, target.slot);
    EXPECT_TRUE(log.withSet(885).empty());
    // The mark is cleared by hand so that a leftover from the first draw cannot be taken for a
    // result of the second.
    gMapView.socialIconPeep = 0;
    m.socialSenderSerial = sender.serial + 1;
    target.draw();
    EXPECT_EQ(gMapView.socialIconPeep, 0);
}

// ---- Robots ----------------------------------------------------------------------------

class RobotDrawTest : public PeepDrawTest {
protected:
    void SetUp() override {
        // The base fixture has to run first, because placeRobot and the manager's arrays need the
        // world it prepares.
        PeepDrawTest::SetUp();
        const int32_t slot = support::SmallWorld::placeRobot(41, 250, 250);
        ASSERT_NE(slot, 0);
        r = &gPeepManager.robots[slot];
        r->definition = &kind;
        r->sprite = AnimatedSprite{};
        r->sprite.spriteSet = peepdraw::ROBOT_BODY_SET;
        r->sprite.image = 1;
        r->sprite.facing = 92;
        r->screenX = 500;
        r->screenY = 400;
        r->drawFade = 0;
        // The kind is shared by all tests of this class and addPart counts partCount up, so it is
        // emptied here. Without this, parts of an earlier test would hang on the next robot.
        // Setting r->definition before this is fine, since the object stays in place and only its
        // contents change.
        kind = RobotKindDef{};
        partAnimation.capacity = 10;
        AnimationAction& a = partAnimation.actions[0];
        // With 32 directions of one frame each and a stride of 1, the image is the facing code
        // minus 90, plus 1: code 90 gives image 1, 95 gives 6 and 116 gives 27.
        a.directions = 32;
        a.directionOffset = 255;
        a.directionStride = 1;
        a.frameCount = 1;
        a.frameBytes = FRAME_ZERO;
        // All part slots are made drawable, but only the first partCount of the kind are used, so
        // each test decides by its addPart calls how many appear.
        for (int32_t k = 0; k < ROBOT_PARTS; ++k) {
            r->parts[k] = PartAnimation{};
            r->parts[k].sprite.definition = &partAnimation;
            r->parts[k].sprite.action = 0;
            r->parts[k].sprite.spriteSet = peepdraw::ROBOT_PART_SET;
            r->parts[k].sprite.image = 1;
            r->parts[k].sprite.facing = 90;
            r->partFlags[k] = 1;
        }
    }
    // A part on the body at a mount point, centred by its set's anchor.
    void addPart(int32_t parent, int32_t mount, int32_t anchor = PART_ANCHOR_CENTRE, int32_t facingOffset = PART_OWN_FACING) {
        // Parts are numbered in the order of the calls, starting at 0. That number is what a later
        // part passes as its parent and what the tests use to index partLayer and partScreenX.
        const int32_t k = kind.partCount++;
        kind.partParent[k] = static_cast<int16_t>(parent);
        kind.partMountPoint[k] = static_cast<int16_t>(mount);
        kind.partAnchorPoint[k] = static_cast<int16_t>(anchor);
        kind.partFacingOffset[k] = static_cast<int16_t>(facingOffset);
    }
    std::vector<WorldSpriteCall> drawn() const {
        std::vector<WorldSpriteCall> out;
        // Only blended calls are kept, in the order they were made, so the result includes the
        // body as well as the parts and its order is the drawing order.
        for (const WorldSpriteCall& c : log.calls)
            if (c.op == WorldSpriteOp::Blended) out.push_back(c);
        return out;
    }
    static constexpr uint8_t FRAME_ZERO[1] = {0};
    RobotRecord* r = nullptr;
    static inline RobotKindDef kind;
    static inline AnimationDef partAnimation{};
};

TEST_F(RobotDrawTest, APartOnLayerPlus20OfTheBodyLandsOnLayer1AfterTheBody) {
    addPart(PART_ON_BODY, 0);
    r->draw();
    EXPECT_EQ(r->partLayer[0], 1);
    // The body's mount point (7, 9) is added to the robot's screen position, and the part's own
    // origin is taken off so that its centre lands there.
    EXPECT_EQ(r->partScreenX[0], 500 + 7 - peepdraw::PART_ORIGIN_X);
    EXPECT_EQ(r->partScreenY[0], 400 + 9 - peepdraw::PART_ORIGIN_Y);
    const std::vector<WorldSpriteCall> calls = drawn();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].set, peepdraw::ROBOT_BODY_SET);
    EXPECT_EQ(calls[1].set, peepdraw::ROBOT_PART_SET);
    EXPECT_EQ(calls[1].x, r->partScreenX[0]);
}

TEST_F(RobotDrawTest, ALayerBeyondTheBucketsIsDrawnAtTheTopOne) {
    // The part for the higher layer is added first on purpose. If drawing followed part numbers
    // instead of layers, it would come second and not last.
    addPart(PART_ON_BODY, 1);  // layer 15
    addPart(PART_ON_BODY, 0);  // layer 1
    r->draw();
    EXPECT_EQ(r->partLayer[0], 9);
    const std::vector<WorldSpriteCall> calls = drawn();
    ASSERT_EQ(calls.size(), 3u);
    // Body (0), the part on layer 1, then the one clamped to 9.
    EXPECT_EQ(calls[1].x, r->partScreenX[1]);
    EXPECT_EQ(calls[2].x, r->partScreenX[0]);
}

TEST_F(RobotDrawTest, TheBodyAndEighteenPartsInOneLayerAreAllDrawn) {
    // The body image has no point 5: every part sits on layer 0 with the body.
    for (int32_t k = 0; k < ROBOT_PARTS; ++k) addPart(PART_ON_BODY, 5);
    r->draw();
    for (int32_t k = 0; k < ROBOT_PARTS; ++k) EXPECT_EQ(r->partLayer[k], 0) << k;
    // One layer must be able to hold the body and all eighteen parts, 19 entries, without dropping
    // or overwriting one.
    EXPECT_EQ(drawn().size(), 19u);
}

TEST_F(RobotDrawTest, APartWithItsFlagClearOrTheEmptyImageIsNotDrawn) {
    addPart(PART_ON_BODY, 0);
    addPart(PART_ON_BODY, 0);
    r->partFlags[1] = 0;
    r->draw();
    EXPECT_EQ(drawn().size(), 2u);
    log.clear();
    // The empty image leaves the body out, but the part hanging on it is still placed and drawn.
    r->sprite.image = EMPTY_FRAME_IMAGE;
    r->draw();
    EXPECT_EQ(drawn().size(), 1u);  // the part, not the body
    log.clear();
    // The body is still on its empty image, so this shows that fade 32 takes the part away as
    // well.
    r->drawFade = 32;
    r->draw();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(RobotDrawTest, AFollowingPartsFacingWrapsANegativeSumIntoTheThirtyTwoCodes) {
    // Body facing 92: offset -40 gives (-40 + 92 - 58) = -6, which is 26,
    // facing code 116 and image 27 of the part's one-frame action.
    addPart(PART_ON_BODY, 0, PART_ANCHOR_CENTRE, -40);
    // A part of its own facing keeps it: code 90, image 1.
    addPart(PART_ON_BODY, 0);
    // Facing 95 is five steps past 90 and must give image 6, although sprite.image still says 1
    // from SetUp. The drawn image is therefore worked out from the facing at draw time.
    r->parts[1].sprite.facing = 95;
    r->draw();
    const std::vector<WorldSpriteCall> calls = drawn();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].image, 27);
    EXPECT_EQ(calls[2].image, 6);
    // The draw leaves the part's own animation as the simulation had it.
    EXPECT_EQ(r->parts[0].sprite.facing, 90);
    EXPECT_EQ(r->parts[0].sprite.image, 1u);
}

TEST_F(RobotDrawTest, AChildHangsOnItsParentPartsPoint) {
    addPart(PART_ON_BODY, 0);  // part 0 on layer 1
    addPart(0, 0);             // part 1 on part 0's point 0: layer 1 + 1
    r->draw();
    EXPECT_EQ(r->partLayer[1], 1);
    // A child starts from its parent's finished screen position, not from the robot's, so the
    // parent has to be placed before it. The parent's point 0 adds (1, 1) and the child's own
    // origin is taken off.
    EXPECT_EQ(r->partScreenX[1], r->partScreenX[0] + 1 - peepdraw::PART_ORIGIN_X);
    EXPECT_EQ(r->partScreenY[1], r->partScreenY[0] + 1 - peepdraw::PART_ORIGIN_Y);
}

}  // namespace
