// The social icons over a peep, the choice they report, the people
// operation that carries it out at its tick, the splashes of the walking
// step, and the peep a full cell leaves out of its list.
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/input.h"
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "peeps/peep_draw_fixture.h"
#include "peeps/peep_splash.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "support/scripted_random.h"

namespace {

using peepdraw::PeepDrawTest;

constexpr int32_t ICON_SIZE = 40;
// This can be any value that differs from COLOUR_MAGENTA, since the tests only ask whether the
// pixel was drawn over.
constexpr uint16_t COVERED = 0x1234;

// Icon draws that cover the pointer's pixel when their box holds it, as
// the masked draw does on the screen.
class SocialIconTest : public PeepDrawTest {
protected:
    // The fixture stands in for the screen. Sprite calls are caught by a watcher, and the picked
    // pixel is a member of this object, so drawSocialIcons finds a hit when take() has changed
    // that pixel during the draw. The pointer starts far away so that no icon covers it.
    void SetUp() override {
        PeepDrawTest::SetUp();
        WorldSpriteWatcher w;
        w.context = this;
        // The watcher takes a plain function pointer, so the lambda can capture nothing and gets
        // the fixture back from the context pointer.
        w.onSprite = [](void* self, const WorldSpriteCall& c) { static_cast<SocialIconTest*>(self)->take(c); };
        previous_ = watchWorldSprites(w);
        target = &colonist();
        sender = &colonist();
        gGameSession.addToRoster(1, target->slot);
        gGameSession.addToRoster(1, sender->slot);
        gPeepManager.selectedPeep = sender->slot;
        target->screenX = 500;
        target->screenY = 400;
        gMapView.pickPixel = &pixel;
        pixel = COLOUR_MAGENTA;
        pointAt(-1000, -1000);
    }
    // The watcher and pickPixel both point into this object, which is destroyed after the test.
    // They are undone before the base class is torn down, so that nothing drawn later writes
    // through them.
    void TearDown() override {
        watchWorldSprites(previous_);
        gMapView.pickPixel = nullptr;
        gMouseInput.leftPressed = 0;
        PeepDrawTest::TearDown();
    }
    // Only draws through a mask can cover the pixel. The box is half open: an icon at x = 445
    // covers 445 to 484 and not 485.
    void take(const WorldSpriteCall& c) {
        icons.push_back(c);
        if (c.op == WorldSpriteOp::ThroughMask && mx >= c.x && mx < c.x + ICON_SIZE && my >= c.y && my < c.y + ICON_SIZE)
            pixel = COVERED;
    }
    void pointAt(int32_t x, int32_t y) {
        mx = x;
        my = y;
    }
    // The pointer inside the icon of a slot 0-6.
    void pointAtSlot(int32_t slot) {
        // The offsets are those of the icons' corners from the target's place on the screen. With
        // the target at (500, 400), slot 1 has its corner at (503, 375) and the pointer goes to
        // (508, 380). setsBySlot holds the same table, and the two must be changed together.
        const int32_t offsets[7][2] = {{0, 0}, {58, -55}, {131, -65}, {201, -33}, {246, 34}, {262, 110}, {228, 178}};
        pointAt(target->screenX - 55 + offsets[slot][0] + 5, target->screenY + 30 + offsets[slot][1] + 5);
    }
    // A live structure of a type for player 1.
    void own(int32_t type) {
        // The column grows with the record number, so each structure gets a cell of its own.
        // Numbering starts at 20, and the tests that change or free records by number rely on
        // that.
        structureAt(nextStructure_, type, support::SmallWorld::slot(100 + nextStructure_, 250));
        ++nextStructure_;
    }
    void draw() {
        // Clearing the log first means that the icons seen afterwards belong to one draw.
        icons.clear();
        target->drawSocialIcons();
    }
    // The set each slot's icon was first drawn with (0 none drawn).
    std::vector<int32_t> setsBySlot() const {
        std::vector<int32_t> sets(7, 0);
        const int32_t offsets[7][2] = {{0, 0}, {58, -55}, {131, -65}, {201, -33}, {246, 34}, {262, 110}, {228, 178}};
        // Icons are matched to slots by their exact corner. The first draw at a corner is kept, so
        // a later one of the hovered set in the same place does not hide whether the icon was on
        // or off.
        for (const WorldSpriteCall& c : icons)
            for (int32_t s = 0; s < 7; ++s)
                if (sets[s] == 0 && c.x == target->screenX - 55 + offsets[s][0] &&
                    c.y == target->screenY + 30 + offsets[s][1])
                    sets[s] = c.set;
        return sets;
    }

    PeepRecord* target = nullptr;
    PeepRecord* sender = nullptr;
    uint16_t pixel = 0;
    int32_t mx = 0;
    int32_t my = 0;
    std::vector<WorldSpriteCall> icons;

private:
    WorldSpriteWatcher previous_;
    int32_t nextStructure_ = 20;
};

// These are sprite set numbers: 804 for an icon that cannot be chosen and 807 for one that can.
// The tests also meet 805, the masks, and 806, the hovered icon.
constexpr int32_t OFF = 804;
constexpr int32_t ON = 807;

TEST_F(SocialIconTest, TheMainMenuOffersTalkByTheSocialAreaEncounterAlwaysAndOutingsByTheMission) {
    draw();
    // The main menu fills three slots. With no structures and no outings only the middle one,
    // encounter, is on; the social area of type 130 turns on slot 0 and the outings flag slot 2.
    EXPECT_EQ(setsBySlot(), (std::vector<int32_t>{OFF, ON, OFF, 0, 0, 0, 0}));
    own(130);
    gGameSession.outingsEnabled = 1;
    draw();
    EXPECT_EQ(setsBySlot(), (std::vector<int32_t>{ON, ON, ON, 0, 0, 0, 0}));
    for (const WorldSpriteCall& c : icons) EXPECT_EQ(c.maskSet, 805);
    EXPECT_EQ(icons[0].maskImage, 2);  // talk's mask is image 2
    EXPECT_EQ(icons[1].maskImage, 1);
    // Another owner's social area is not the sender's.
    gStructureManager.records[20].owner = 2;
    draw();
    EXPECT_EQ(setsBySlot()[0], OFF);
}

TEST_F(SocialIconTest, TheOutingsFollowTheLeisureStructuresAndTheMeetingByte) {
    gPeepManager.outingsMenuOpen = 1;
    // The sender's meeting bytes are indexed by the target's place on the roster, so a target
    // without a place has no byte to read.
    const int32_t index = sender->rosterIndexOf(target->slot);
    ASSERT_GE(index, 0);
    struct Case {
        bool leisure;
        uint8_t b;
        std::vector<int32_t> sets;
    };
    // The byte picks the pair of outings on offer: 0 gives slots 0 and 1, 1 gives slots 2 and 3, 2
    // gives slots 4 and 5, and these need the leisure structures. At 3 the seventh icon appears
    // and is on even without them.
    const Case cases[] = {
        {false, 0, {OFF, OFF, OFF, OFF, OFF, OFF, 0}},
        {true, 0, {ON, ON, OFF, OFF, OFF, OFF, 0}},
        {true, 1, {OFF, OFF, ON, ON, OFF, OFF, 0}},
        {true, 2, {OFF, OFF, OFF, OFF, ON, ON, 0}},
        {true, 3, {OFF, OFF, OFF, OFF, OFF, OFF, ON}},
        {false, 3, {OFF, OFF, OFF, OFF, OFF, OFF, ON}},
    };
    bool owned = false;
    for (const Case& c : cases) {
        if (c.leisure && !owned) {
            for (int32_t type : {46, 47, 62, 63, 60, 61}) own(type);
            owned = true;
        }
        if (!c.leisure && owned) {
            // The six structures made above hold records 20 to 25. Setting their state to 0 takes
            // them away for the last case.
            for (int32_t s = 20; s < 26; ++s) gStructureManager.records[s].state = 0;
            owned = false;
        }
        sender->meetFlags[index] = c.b;
        draw();
        EXPECT_EQ(setsBySlot(), c.sets) << "leisure " << c.leisure << " b " << int{c.b};
    }
    // The icons' images by outing kind.
    sender->meetFlags[index] = 0;
    draw();
    // The structures are gone by now, so this also shows that an icon keeps its image when it is
    // off. With the pointer far away each icon is drawn once, and index k in the log is slot k.
    const int32_t images[6] = {4, 7, 8, 5, 6, 9};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(icons[k].image, images[k]) << k;
}

// With these structures and a byte of 0, a target on the roster would have slots 0 and 1 on. The
// visitor is on no roster, so they must stay off.
TEST_F(SocialIconTest, APeepOffTheSendersRosterGetsNoOutings) {
    for (int32_t type : {46, 47, 62, 63, 60, 61}) own(type);
    gPeepManager.outingsMenuOpen = 1;
    const int32_t visitor = support::SmallWorld::placePeep(35, 251, 250, 1);
    ASSERT_NE(visitor, 0);
    // Pointing the fixture's target at the visitor makes draw() and setsBySlot() work on it
    // without other changes.
    target = &gPeepManager.peeps[visitor];
    target->screenX = 500;
    target->screenY = 400;
    // Whatever the byte past the roster would say.
    for (uint8_t& b : sender->meetFlags) b = 0;
    draw();
    EXPECT_EQ(setsBySlot(), (std::vector<int32_t>{OFF, OFF, OFF, OFF, OFF, OFF, 0}));
}

TEST_F(SocialIconTest, TheIconUnderThePointerGivesItsHintAndIsDrawnHovered) {
    own(130);
    struct Case {
        int32_t slot;
        int32_t hint;
        bool hovered;
    };
    // The hint is the slot number plus one, negative when the icon is off. Slot 2 is off here
    // because outings are not enabled, so it gives -3 and is not drawn with the hovered set.
    const Case cases[] = {{0, 1, true}, {1, 2, true}, {2, -3, false}};
    for (const Case& c : cases) {
        pointAtSlot(c.slot);
        pixel = COLOUR_MAGENTA;
        draw();
        EXPECT_EQ(gMapView.iconHint, c.hint) << c.slot;
        bool hovered = false;
        for (const WorldSpriteCall& i : icons) hovered = hovered || i.set == 806;
        EXPECT_EQ(hovered, c.hovered) << c.slot;
        EXPECT_EQ(pixel, COVERED) << c.slot;
    }
    // Nothing under the pointer: the pixel is put back as it was.
    pointAt(0, 0);
    pixel = COLOUR_MAGENTA;
    draw();
    EXPECT_EQ(gMapView.iconHint, 0);
    EXPECT_EQ(pixel, COLOUR_MAGENTA);
}

using peepdraw::peopleImage;

TEST_F(SocialIconTest, AClickIsConsumedAndReportedAndChangesNoPeople) {
    own(130);
    gGameSession.outingsEnabled = 1;
    // The image is compared after each stage to show that a click only reports a choice. The
    // people change later, when the choice is carried out.
    const std::vector<uint8_t> before = peopleImage();
    pointAtSlot(0);
    gMouseInput.leftPressed = 1;
    draw();
    EXPECT_EQ(gMouseInput.leftPressed, 0u);
    const SocialChoice& c = gPeepManager.clickedSocialChoice;
    EXPECT_EQ(c.kind, SOCIAL_CHOICE_TALK);
    EXPECT_EQ(c.sender, sender->slot);
    // The serials go along with the slots so that carryOutSocialChoice can tell a peep that was
    // replaced in the meantime from the one that was clicked.
    EXPECT_EQ(c.senderSerial, sender->serial);
    EXPECT_EQ(c.target, target->slot);
    EXPECT_EQ(c.targetSerial, target->serial);
    EXPECT_EQ(peopleImage(), before);

    // The outings icon opens the outings menu; a disabled one swallows the
    // click and reports nothing.
    gPeepManager.clickedSocialChoice = SocialChoice{};
    pointAtSlot(2);
    gMouseInput.leftPressed = 1;
    draw();
    EXPECT_EQ(gPeepManager.outingsMenuOpen, 1);
    pointAtSlot(3);  // outing 3 needs a byte of 1
    gMouseInput.leftPressed = 1;
    draw();
    EXPECT_EQ(gMouseInput.leftPressed, 0u);
    EXPECT_EQ(gPeepManager.clickedSocialChoice.kind, SOCIAL_CHOICE_NONE);
    // A click away from the icons stays for the rest of the frame.
    pointAt(0, 0);
    gMouseInput.leftPressed = 1;
    draw();
    EXPECT_EQ(gMouseInput.leftPressed, 1u);
    EXPECT_EQ(peopleImage(), before);
}

// ---- The people operation -----------------------------------------------------------------

TEST_F(SocialIconTest, TheSocialChoiceIsCarriedOutOnlyWithLivePeepsOfTheIssuer) {
    // The lambda reads slots and serials when it is called, so each choice is valid until a test
    // spoils one field of it.
    auto choice = [&](int32_t kind, int32_t outing) {
        SocialChoice c;
        c.kind = kind;
        c.outingKind = outing;
        c.sender = sender->slot;
        c.senderSerial = sender->serial;
        c.target = target->slot;
        c.targetSerial = target->serial;
        return c;
    };
    struct Refusal {
        const char* what;
        SocialChoice choice;
        int32_t player;
    };
    SocialChoice staleSender = choice(SOCIAL_CHOICE_TALK, 0);
    ++staleSender.senderSerial;
    SocialChoice staleTarget = choice(SOCIAL_CHOICE_ENCOUNTER, 0);
    ++staleTarget.targetSerial;
    const Refusal refusals[] = {
        {"stale sender", staleSender, 1},
        {"stale target", staleTarget, 1},
        {"another player's colonist", choice(SOCIAL_CHOICE_TALK, 0), 2},
        {"outing kind 7", choice(SOCIAL_CHOICE_OUTING, 7), 1},
        {"outing kind -1", choice(SOCIAL_CHOICE_OUTING, -1), 1},
        {"no choice", choice(SOCIAL_CHOICE_NONE, 0), 1},
    };
    // Activity 7 is a marker. A refusal must leave it alone and a choice carried out sets it to 1,
    // so it has to be written again before each accepted kind.
    target->activity = 7;
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(gPeepManager.carryOutSocialChoice(r.player, r.choice)) << r.what;
        EXPECT_EQ(target->activity, 7) << r.what;
    }
    for (int32_t kind : {SOCIAL_CHOICE_TALK, SOCIAL_CHOICE_ENCOUNTER, SOCIAL_CHOICE_OUTING}) {
        target->activity = 7;
        EXPECT_TRUE(gPeepManager.carryOutSocialChoice(1, choice(kind, 2))) << kind;
        EXPECT_EQ(target->activity, 1) << kind;
    }
}

TEST_F(SocialIconTest, AnOutingTowardsAPeepOffTheRosterIsRefused) {
    const int32_t visitor = support::SmallWorld::placePeep(35, 251, 250, 1);
    PeepRecord& v = gPeepManager.peeps[visitor];
    v.activity = 7;
    SocialChoice c;
    c.kind = SOCIAL_CHOICE_OUTING;
    // Outing 0 is a valid kind and the sender is in order, so only the target's absence from the
    // roster can cause the refusal.
    c.outingKind = 0;
    c.sender = sender->slot;
    c.senderSerial = sender->serial;
    c.target = visitor;
    c.targetSerial = v.serial;
    EXPECT_FALSE(gPeepManager.carryOutSocialChoice(1, c));
    EXPECT_EQ(v.activity, 7);
    // A sender that is no named colonist may not choose either.
    c.kind = SOCIAL_CHOICE_TALK;
    // The roles are swapped: the visitor becomes the sender and a rostered colonist the target,
    // which leaves the sender as the one reason to refuse.
    c.sender = visitor;
    c.senderSerial = v.serial;
    c.target = target->slot;
    c.targetSerial = target->serial;
    EXPECT_FALSE(gPeepManager.carryOutSocialChoice(1, c));
}

// ---- Splashes ------------------------------------------------------------------------------

std::vector<const FlyRecord*> splashes() {
    // Flies of kind 41 are the splashes. Slot 0 is not used and a free slot gives null. The
    // pointers lead into the pool itself and come in slot order, not copied out.
    std::vector<const FlyRecord*> out;
    for (int32_t s = 1; s < FLY_SLOTS; ++s) {
        const FlyRecord* f = gFlyPool.flyInSlot(s);
        if (f != nullptr && f->kind == 41) out.push_back(f);
    }
    return out;
}

TEST_F(PeepDrawTest, ASmallPeepSplashesOnceInThreeOfFourRestarts) {
    PeepRecord& p = colonist();
    gMapGrid.tileFlags[p.cell] |= TILE_SPLASH_GROUND;
    // Restart value, then the value whose remainder by 4 decides; a new fly
    // takes one value of its own (9).
    support::scriptMainRandom({5, 0, 5, 1, 9, 5, 2, 9, 5, 3, 9});
    // The script serves four restarts: 5 and 0 make no fly, then 5, 1, 9 and 5, 2, 9 and 5, 3, 9
    // make one each. A call that drew one value more or less would shift all that follow, so the
    // order of draws is tested too.
    size_t made = 0;
    for (int32_t restart = 0; restart < 4; ++restart) {
        p.slimeCountdown = 0;
        p.runSplashCountdown();
        // A restart sets the countdown to 12 plus the value drawn, here 17, whether or not a
        // splash is made.
        EXPECT_EQ(p.slimeCountdown, 12 + 5) << restart;
        const size_t now = splashes().size();
        EXPECT_EQ(now - made, restart == 0 ? 0u : 1u) << restart;
        made = now;
    }
    for (const FlyRecord* f : splashes()) {
        EXPECT_EQ(f->pixelX, p.pixelX);
        EXPECT_EQ(f->pixelY, p.pixelY);
    }
    // Between restarts the countdown only runs down.
    p.slimeCountdown = 4;
    p.runSplashCountdown();
    EXPECT_EQ(p.slimeCountdown, 3);
    EXPECT_EQ(splashes().size(), 3u);
}

TEST_F(PeepDrawTest, ALargePeepSplashesThreeTimesWithinTwelvePixels) {
    PeepRecord& p = colonist();
    // The peep keeps a pointer to this definition, so it is static and outlives the test body. A
    // shadow size of 4 is what makes the peep count as large.
    static PeepKindDef large = [] {
        PeepKindDef d;
        d.shadowSize = 4;
        return d;
    }();
    p.definition = &large;
    gMapGrid.tileFlags[p.cell] |= TILE_SPLASH_GROUND;
    // Offsets r mod 24 - 12 and (r / 256) mod 24 - 12 reach both ends of the
    // spread: 0 gives (-12, -12), 5904 = 23 x 256 + 16 gives (-12, 11), 23
    // gives (11, -12).
    // Each new fly takes one value of its own (9).
    support::scriptMainRandom({0, 1, 0, 9, 5904, 9, 23, 9});
    p.slimeCountdown = 0;
    p.runSplashCountdown();
    const std::vector<const FlyRecord*> made = splashes();
    // The count is asserted before the flies are indexed. They are compared in the order they were
    // made, which is also their slot order in this pool.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->pixelX, p.pixelX - 12);
    EXPECT_EQ(made[0]->pixelY, p.pixelY - 12);
    EXPECT_EQ(made[1]->pixelX, p.pixelX - 12);
    EXPECT_EQ(made[1]->pixelY, p.pixelY + 11);
    EXPECT_EQ(made[2]->pixelX, p.pixelX + 11);
    EXPECT_EQ(made[2]->pixelY, p.pixelY - 12);
}

TEST_F(PeepDrawTest, NoSplashOffSplashGroundOrForAPeepThatCastsNoShadow) {
    struct Case {
        const char* what;
        void (*set)(PeepRecord&);
    };
    const Case cases[] = {
        {"plain ground", [](PeepRecord& p) { gMapGrid.tileFlags[p.cell] &= ~TILE_SPLASH_GROUND; }},
        {"faded", [](PeepRecord& p) { p.fadeLevel = 16; }},
        {"no shadow", [](PeepRecord& p) { p.noShadow = 1; }},
        {"hidden", [](PeepRecord& p) { p.hidden = 1; }},
        {"at a part", [](PeepRecord& p) { p.partObjectAttached = 1; }},
    };
    for (const Case& c : cases) {
        PeepRecord& p = colonist();
        // The ground flag is set before the case's own change, because the first case takes it
        // away again. Each case thus spoils exactly one condition on a fresh colonist, which is
        // deleted at the end of the round.
        gMapGrid.tileFlags[p.cell] |= TILE_SPLASH_GROUND;
        c.set(p);
        const uint32_t cursor = gRandomTable.mainCursor;
        p.slimeCountdown = 0;
        p.runSplashCountdown();
        // The countdown must stay at 0 rather than restart at 12 or more, and the cursor must not
        // move: a peep that cannot splash leaves the main random sequence as it was.
        EXPECT_EQ(p.slimeCountdown, 0) << c.what;
        EXPECT_EQ(gRandomTable.mainCursor, cursor) << c.what;
        gPeepManager.deletePeep(p.slot);
    }
    EXPECT_TRUE(splashes().empty());
}

// The peep is walking on splash ground with its countdown run out, so a walking step would restart
// it and draw values. Drawing must do neither, or the main random sequence would depend on what is
// shown on the screen.
TEST_F(PeepDrawTest, DrawingOnSplashGroundDrawsNoRandomValueAndMakesNoFly) {
    PeepRecord& p = colonist();
    gMapGrid.tileFlags[p.cell] |= TILE_SPLASH_GROUND;
    p.walking = 1;
    p.slimeCountdown = 0;
    const uint32_t cursor = gRandomTable.mainCursor;
    p.addToDrawList(PEN_X, PEN_Y, p.cell, LIFT, 0, 0);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
    EXPECT_EQ(p.slimeCountdown, 0);
    EXPECT_TRUE(splashes().empty());
}

// ---- A full cell --------------------------------------------------------------------------

TEST_F(PeepDrawTest, ASixthPeepInAFullCellIsStillDrawn) {
    std::vector<int32_t> slots;
    for (int32_t k = 0; k < 6; ++k) slots.push_back(support::SmallWorld::placePeep(1, 250, 250));
    for (int32_t s : slots) ASSERT_NE(s, 0);
    // The cell's list holds five; the sixth is in none.
    int32_t listed = 0;
    // This follows the links from the cell's head until slot 0, which ends the list.
    for (int32_t q = gMapGrid.peepCellHead[gPeepManager.peeps[slots[0]].cell]; q != 0; q = gPeepManager.peeps[q].nextInCell)
        ++listed;
    ASSERT_EQ(listed, 5);
    gMapView.drawWorld();
    for (int32_t s : slots) {
        size_t drawn = 0;
        // Draws are told apart by the slot in unitIndex. At least one is asked for, not exactly
        // one, since a peep may take several sprites.
        for (const WorldSpriteCall& c : log.units(DRAW_PEEP)) drawn += c.unitIndex == s ? 1 : 0;
        EXPECT_GE(drawn, 1u) << s;
    }
}

}  // namespace

namespace {

// This goes through the whole pass instead of calling runSplashCountdown directly. It needs ground
// that is both walkable and flagged along the way, and a peep that casts a shadow.
TEST_F(PeepDrawTest, TheWalkingStepOfThePassSplashesOnSplashGround) {
    world->walkableSquare(240, 240, 20);
    world->flagSquare(240, 240, 20, TILE_SPLASH_GROUND);
    const int32_t slot = support::SmallWorld::placePeep(1, 250, 250);
    ASSERT_NE(slot, 0);
    PeepRecord& p = gPeepManager.peeps[slot];
    ASSERT_GT(p.kindDef()->shadowSize, 0);
    ASSERT_EQ(p.walkTo(258, 250), 1);
    // The loop stops at the first splash, and the limit of 200 ticks keeps it from running forever
    // when none comes.
    for (int32_t tick = 0; tick < 200 && splashes().empty(); ++tick) gPeepManager.updatePeeps();
    EXPECT_FALSE(splashes().empty());
}

TEST_F(PeepDrawTest, ThePassClearsTheInjuryMarkExceptInAMeetingsTalk) {
    const int32_t slot = support::SmallWorld::placePeep(1, 250, 250);
    PeepRecord& p = gPeepManager.peeps[slot];
    p.injured = 1;
    // Activity 10002 is the talk that keeps the mark through a pass. With activity 1 the next pass
    // clears it, although nothing else about the peep was changed.
    p.activity = 10002;
    gPeepManager.updatePeeps();
    EXPECT_EQ(p.injured, 1);
    p.activity = 1;
    gPeepManager.updatePeeps();
    EXPECT_EQ(p.injured, 0);
}

}  // namespace
