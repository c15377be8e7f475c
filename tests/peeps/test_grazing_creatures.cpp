// The grazing and breeding creatures: the alien chicken, the slugs, the
// rodent, the lava beetle, the hyrascus with its young and the hidden
// creature a fly leaves, each on a small map of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "people_fixture.h"
#include "peeps/peeps_save_blocks.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// Creatures stand at or near this tile. SetUp makes the 121 by 121 square around it walkable, from
// 190 to 310 on both axes, which leaves room for the widest base distance square used here, radius
// 50.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;
constexpr int32_t CHICKEN = 48;
constexpr int32_t HIDDEN = 51;
constexpr int32_t SLUG = 59;
constexpr int32_t YOUNG_SLUG = 60;
constexpr int32_t RODENT = 62;
constexpr int32_t BEETLE = 63;
constexpr int32_t HYRASCUS = 64;
constexpr int32_t YOUNG_HYRASCUS = 65;
constexpr int32_t PROTORAPTOR = 47;
// A structure type, unlike the constants above it, which are peep kinds: it goes to putStructure
// and not to place.
constexpr int32_t CHICKEN_FARMER = 104;

// Shared set-up and probes for the creature tests. Most tests put a record straight into the state
// just before the step of interest, call its update by hand and read the record back; tests that
// need the manager's own clean-up or its counter use tick() instead.
class GrazingTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        // State 14 is the one in which the creatures act. The editor cases set 12 themselves and
        // expect ageing and breeding to stop.
        gGameMode.state = 14;
        world().walkableSquare(X - 60, Y - 60, 121);
        // Every sound type has a slot of its own and the view listens here.
        for (int32_t t = 1; t < 200; ++t) gSoundEffectManager.typeLists[t] = EffectTypeList{t, 1, 0};
        gMapView.referenceX = X;
        gMapView.referenceY = Y;
    }

    static int32_t cellOf(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }
    // Returns a reference into the grid, so a test can set the value of a single tile as well as
    // read it. A tile holding 0 counts as having no base distance.
    static int16_t& baseDistance(int32_t x, int32_t y) { return gMapGrid.baseDistance[1][cellOf(x, y)]; }
    // Player 1's base distance over the square around (X, Y): 1 at the
    // centre, one more a ring outwards.
    static void baseAtCentre(int32_t radius) {
        // The distance counts diagonal steps as one: with radius 10 the tile at dx 3, dy -7 gets 1
        // + 7 = 8 and the corners get 11. Tiles outside the square keep what they had.
        for (int32_t dy = -radius; dy <= radius; ++dy) {
            for (int32_t dx = -radius; dx <= radius; ++dx)
                baseDistance(X + dx, Y + dy) = static_cast<int16_t>(1 + std::max(std::abs(dx), std::abs(dy)));
        }
    }
    // Works only because SetUp gives each sound type the slot of the same number. The count adds
    // up over a whole test, so a test that loops over cases has to clear it between them.
    static int32_t heard(int32_t type) { return gSoundEffectManager.slots[type].requestCount; }
    // Counts each record that is not free, including one already marked PEEP_TO_DELETE. A creature
    // that has just grown up is therefore still counted under its young kind until a pass frees
    // it.
    static int32_t liveOfKind(int32_t kind) {
        int32_t n = 0;
        for (const PeepRecord& p : gPeepManager.peeps) n += p.state != PEEP_FREE && p.kindCopy == kind ? 1 : 0;
        return n;
    }
    static int32_t fliesOfType(int32_t type) {
        int32_t n = 0;
        for (const FlyRecord& f : gFlyPool.records) n += f.state != 0 && f.typeCopy() == type ? 1 : 0;
        return n;
    }
    // The pass runs before the tick number goes up, so the creatures see the old number during
    // their update.
    static void tick() {
        gPeepManager.updatePeeps();
        ++gGameMode.gameTick;
    }
    // Every peep deleted, out of its cell list too.
    static void removeAll() {
        // Slot 0 is left out: a cell list head of 0 stands for an empty cell, so no creature lives
        // there.
        for (int32_t s = 1; s < PEEP_SLOTS; ++s)
            if (peep(s).state != PEEP_FREE) gPeepManager.deletePeep(s);
    }
};

// ---- The alien chicken -------------------------------------------------------------------

TEST_F(GrazingTest, AChickenWandersOnItsFarmerButNeverIntoTheCornerOfTheMachinery) {
    // The pen is 20 by 20 tiles and starts at the structure's corner, so a chicken at (X, Y)
    // stands at pen offset (10, 10), well inside it.
    world().putStructure(30, CHICKEN_FARMER, 1, X - 10, Y - 10);
    // The expected offsets follow from x = draw % 20 and y = draw / 32: 362 gives (2, 11). Where
    // both are 4 or less the tile lies in the corner and each becomes 19 minus itself: 83 gives
    // (3, 2) and so (16, 17). One coordinate above 4 is enough to stay, as 7 with (7, 0) shows.
    const struct {
        int16_t draw;
        int32_t dx, dy;
    } cases[] = {
        {0, 19, 19},    // (0, 0) lies in the corner: mirrored
        {83, 16, 17},   // (3, 2) too
        {144, 15, 15},  // (4, 4), the corner's last tile
        {7, 7, 0},      // beside the corner
        {362, 2, 11},   // below it
        {619, 19, 19},  // the far corner is pen
    };
    for (const auto& c : cases) {
        const int32_t s = place(CHICKEN, X, Y);
        peep(s).activity = 5112;
        // The first draw picks the tile, the second the rounds of pecking: 5 % 10 + 10 = 15.
        scriptRandom({c.draw, 5});
        peep(s).updateAlienChicken();
        EXPECT_EQ(peep(s).activity, 5114) << c.draw;
        EXPECT_EQ(peep(s).targetX, X - 10 + c.dx) << c.draw;
        EXPECT_EQ(peep(s).targetY, Y - 10 + c.dy) << c.draw;
        EXPECT_EQ(peep(s).repeatCount, 15) << "random % 10 + 10";
        gPeepManager.deletePeep(s);
    }
    // Off the farmer there is no pen: it stays where it is.
    const int32_t stray = place(CHICKEN, X + 30, Y + 30);
    // The pen reaches only to X + 9, so this chicken stands outside it. It keeps activity 5112 and
    // does not start to walk, although the draws are ready for it.
    peep(stray).activity = 5112;
    scriptRandom({7, 5});
    peep(stray).updateAlienChicken();
    EXPECT_EQ(peep(stray).activity, 5112);
    EXPECT_EQ(peep(stray).walking, 0);
}

TEST_F(GrazingTest, AChickenPecksForItsRoundsAndClucksOnOneStartInTwenty) {
    world().putStructure(30, CHICKEN_FARMER, 1, X - 10, Y - 10);
    const int32_t s = place(CHICKEN, X, Y);
    PeepRecord& c = peep(s);
    c.activity = 5114;
    c.repeatCount = 2;
    scriptRandom({20, 3});
    c.updateAlienChicken();
    EXPECT_EQ(c.sprite.action, 9);
    EXPECT_EQ(heard(128), 1) << "20 % 20 is 0";
    // Two rounds of pecking, then back to wandering.
    int32_t ticks = 0;
    // The rounds are counted by the finished sprite action, so the sprite has to be ticked along
    // with the update. The limit of 200 keeps a chicken that never finishes from hanging the test.
    while (c.activity == 5114 && ticks < 200) {
        c.sprite.tick();
        c.updateAlienChicken();
        ++ticks;
    }
    EXPECT_EQ(c.activity, 5112);
    EXPECT_GT(ticks, 8) << "it waited for the rounds to play";
    EXPECT_EQ(heard(128), 1);
    // Pecking is put back to its start with the action cleared, so that the cluck is drawn for
    // again. The count stays at the 1 from the first start.
    c.activity = 5114;
    c.sprite.setProperty(PROP_ACTION, 0);
    scriptRandom({21, 3});
    c.updateAlienChicken();
    EXPECT_EQ(heard(128), 1) << "21 % 20 is not 0";
}

TEST_F(GrazingTest, AChickenLoweredOntoAFarmerTakesAFreeBayAndIsSilentWhenAllFourAreTaken) {
    // The first bay holding 0 is taken and set to 1. Each other value counts as taken, as the 2
    // and 3 of the last case show, and with no bay left the chicken vanishes without the sound.
    const struct {
        uint8_t bays[4];
        uint8_t after[4];
        int32_t sounds;
    } cases[] = {
        {{1, 1, 0, 0}, {1, 1, 1, 0}, 1},
        {{0, 1, 1, 1}, {1, 1, 1, 1}, 1},
        {{1, 2, 1, 3}, {1, 2, 1, 3}, 0},
    };
    for (const auto& k : cases) {
        world().putStructure(30, CHICKEN_FARMER, 1, X - 10, Y - 10);
        StructureRecord& farm = SmallWorld::structure(30);
        std::copy(std::begin(k.bays), std::end(k.bays), farm.chickenSlots);
        // The sound counts would otherwise carry over from the case before and spoil the expected
        // 0 or 1.
        for (EffectSlot& e : gSoundEffectManager.slots) e.requestCount = 0;
        const int32_t s = place(CHICKEN, X, Y);
        PeepRecord& c = peep(s);
        c.activity = 5117;
        c.penStructure() = 30;
        // The serial ties the chicken to this very structure, not just to slot 30. The landing is
        // only honoured while the two agree.
        c.targetSerial = farm.serial;
        c.height = 112;
        std::vector<int32_t> fades;
        // The chicken sinks from 112 to 80 and is marked for deletion there. The test on height
        // ends the loop should the mark never come.
        while (c.state != PEEP_TO_DELETE && c.height > 0) {
            c.updateAlienChicken();
            fades.push_back(c.fadeLevel);
            // The farmer's flag is held at 1 for as long as a chicken is on its way down and must
            // be back at 0 once it has landed.
            if (c.height > 80) {
                EXPECT_EQ(farm.chickenDropFlag, 1);
            }
        }
        EXPECT_EQ(c.height, 80);
        EXPECT_EQ(farm.chickenDropFlag, 0);
        EXPECT_EQ(fades.front(), 0);
        EXPECT_TRUE(std::is_sorted(fades.begin(), fades.end())) << "it fades as it sinks";
        // The sinking covers 112 - 80 = 32, and the fade ends at the same 32.
        EXPECT_EQ(fades.back(), 32);
        EXPECT_TRUE(std::equal(std::begin(k.after), std::end(k.after), farm.chickenSlots));
        EXPECT_EQ(heard(122), k.sounds);
        // A second step of the same tick takes no second bay.
        c.updateAlienChicken();
        EXPECT_TRUE(std::equal(std::begin(k.after), std::end(k.after), farm.chickenSlots));
        gPeepManager.deletePeep(s);
    }
}

TEST_F(GrazingTest, AChickenLoweredOntoAFarmerThatIsGoneJustDisappears) {
    world().putStructure(30, CHICKEN_FARMER, 1, X - 10, Y - 10);
    const int32_t s = place(CHICKEN, X, Y);
    PeepRecord& c = peep(s);
    c.activity = 5117;
    c.penStructure() = 30;
    // A serial one off stands for a farmer that was removed and whose slot now holds another
    // structure. The structure in slot 30 must then be left untouched.
    c.targetSerial = SmallWorld::structure(30).serial + 1;
    // Two above the landing height of 80, so the second update is the landing one. The first shows
    // that the drop flag is not raised on the wrong structure either.
    c.height = 82;
    c.updateAlienChicken();
    EXPECT_EQ(SmallWorld::structure(30).chickenDropFlag, 0);
    c.updateAlienChicken();
    EXPECT_EQ(c.state, PEEP_TO_DELETE);
    EXPECT_EQ(SmallWorld::structure(30).chickenSlots[0], 0);
    EXPECT_EQ(heard(122), 0);
}

TEST_F(GrazingTest, AChickenTakenByTheFarmerAndOneLiftedByTheCraftGoThroughTheirActions) {
    const int32_t s = place(CHICKEN, X, Y);
    PeepRecord& c = peep(s);
    // The repeat count runs down by one an update: three updates with action 11, and the third
    // moves on to 5111. The activity is checked before each update, so leaving too early fails as
    // well.
    c.activity = 5113;
    c.repeatCount = 3;
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.activity, 5113);
        c.updateAlienChicken();
        EXPECT_EQ(c.sprite.action, 11);
    }
    EXPECT_EQ(c.activity, 5111);
    // Activity 5111 lasts until the sprite's action has finished. It then falls back to the
    // neutral activity 1, from which the next update sends the chicken wandering with 5112.
    for (int32_t i = 0; i < 100 && c.activity == 5111; ++i) {
        c.sprite.tick();
        c.updateAlienChicken();
    }
    EXPECT_EQ(c.activity, 1) << "once its action has played";
    c.updateAlienChicken();
    EXPECT_EQ(c.activity, 5112);

    // The lift is entered by hand with action 12. When that has played the chicken changes to 5116
    // and action 15.
    c.activity = 5115;
    c.sprite.setProperty(PROP_ACTION, 12);
    for (int32_t i = 0; i < 100 && c.activity == 5115; ++i) {
        c.sprite.tick();
        c.updateAlienChicken();
    }
    EXPECT_EQ(c.activity, 5116);
    EXPECT_EQ(c.sprite.action, 15);
    // Nothing in the chicken's own update ends 5116, however often its action plays through.
    for (int32_t i = 0; i < 50; ++i) {
        c.sprite.tick();
        c.updateAlienChicken();
    }
    EXPECT_EQ(c.activity, 5116) << "held under the craft";
}

TEST_F(GrazingTest, ASeizedChickenStaysWhileItsSeizerEatsAndIsFreeOnceItIsNot) {
    // The ways a seizer can stop eating. Only EATING keeps the chicken in activity 17; the other
    // four send it back to activity 1 with its link to the seizer cleared.
    enum Seizer { EATING, ROAMING, REMOVED, SLOT_REUSED, KILLED };
    const struct {
        Seizer seizer;
        uint16_t activity;
    } cases[] = {{EATING, 17}, {ROAMING, 1}, {REMOVED, 1}, {SLOT_REUSED, 1}, {KILLED, 1}};
    for (const auto& k : cases) {
        const int32_t raptor = place(PROTORAPTOR, X + 1, Y);
        const int32_t s = place(CHICKEN, X, Y);
        PeepRecord& c = peep(s);
        peep(raptor).activity = 5103;
        c.activity = 17;
        // The link to the seizer is a slot number with a serial. The chicken has to check both,
        // together with the seizer's activity 5103 and its dead flag, before it stays put.
        c.attackTargetKind = 2;
        c.attackTargetIndex = static_cast<int16_t>(raptor);
        c.attackTargetSerial = peep(raptor).serial;
        switch (k.seizer) {
        case EATING: break;
        case ROAMING: peep(raptor).activity = 16; break;
        case REMOVED: gPeepManager.deletePeep(raptor); break;
        // The new raptor gets the same slot and is eating too, so the serial is all that tells it
        // from the one that seized the chicken.
        case SLOT_REUSED:
            gPeepManager.deletePeep(raptor);
            EXPECT_EQ(place(PROTORAPTOR, X + 2, Y), raptor);
            peep(raptor).activity = 5103;
            break;
        // The record is still in use and its activity is still 5103, so the dead flag alone has to
        // free the chicken.
        case KILLED: peep(raptor).dead = 1; break;
        }
        c.updateAlienChicken();
        EXPECT_EQ(c.activity, k.activity) << k.seizer;
        if (k.activity == 1) {
            EXPECT_EQ(c.attackTargetIndex, 0) << k.seizer;
        }
        gPeepManager.deletePeep(s);
        gPeepManager.deletePeep(raptor);
    }
}

// ---- The slugs ----------------------------------------------------------------------------

TEST_F(GrazingTest, ASlugOutsideItsBandOrInTheEditorNeitherAgesNorBreedsNorLeavesSlime) {
    // The band is base distance 1 to 40, both ends included. 0 means no distance at all and 41 is
    // just outside; the case with 12 is inside the band but in the editor.
    const struct {
        int16_t distance;
        int32_t gameState;
        bool acts;
    } cases[] = {{0, 14, false}, {41, 14, false}, {20, 12, false}, {1, 14, true}, {40, 14, true}, {20, 14, true}};
    for (const auto& k : cases) {
        gGameMode.state = k.gameState;
        baseDistance(X, Y) = k.distance;
        const int32_t s = place(SLUG, X, Y);
        PeepRecord& slug = peep(s);
        // Grown and about to wander: a birth is due.
        slug.ageTicks = 1500;
        slug.slugBreedingStage() = 2;
        // With the count at 1 the next update runs out of waiting and reaches the step where
        // breeding is decided.
        slug.repeatCount = 1;
        slug.updateVenusianSlug();
        // And walking with its slime due.
        slug.walking = 1;
        // A countdown of 0 makes slime due on the next walking update. It shows up as a fly of
        // type 58.
        slug.slimeCountdown = 0;
        scriptRandom({0, 1, 2, 3, 4, 5});
        slug.updateVenusianSlug();
        // Two updates add two ticks, 1500 to 1502, and a slug that may not act gains none.
        EXPECT_EQ(slug.ageTicks, k.acts ? 1502u : 1500u) << k.distance << " " << k.gameState;
        EXPECT_EQ(liveOfKind(YOUNG_SLUG), k.acts ? 1 : 0) << k.distance << " " << k.gameState;
        EXPECT_EQ(fliesOfType(58), k.acts ? 1 : 0) << k.distance << " " << k.gameState;
        // The counts of young and of slime look at the whole pools, so both must be empty before
        // the next case.
        removeAll();
        gFlyPool.reset();
    }
}

TEST_F(GrazingTest, ASlugBreedsTwiceUpToTheCapOfTenYoungAndDiesAt4000) {
    baseAtCentre(10);
    // The stage counts the broods still to come. From 2 it drops to 1 at age 1000 or more, from 1
    // to 0 at 2000. It drops at the cap of ten young too, so a brood missed that way is lost and
    // not put off.
    const struct {
        int32_t youngAlive;
        uint32_t age;
        int16_t stage;
        int16_t stageAfter;
        int32_t youngAfter;
        uint16_t dead;
    } cases[] = {
        {9, 1000, 2, 1, 10, 0},   // the first brood
        {10, 1000, 2, 1, 10, 0},  // the cap: the stage passes without a birth
        {3, 999, 2, 2, 3, 0},     // too young
        {3, 2000, 1, 0, 4, 0},    // the second brood
        {10, 2500, 1, 0, 10, 0},  // the cap again
        {3, 2500, 0, 0, 3, 0},    // nothing more
        {3, 4000, 0, 0, 3, 1},    // old age
    };
    for (const auto& k : cases) {
        for (int32_t i = 0; i < k.youngAlive; ++i) place(YOUNG_SLUG, X - 5 + i, Y - 4);
        const int32_t s = place(SLUG, X, Y);
        PeepRecord& slug = peep(s);
        // The update ages the slug first, so it starts one tick short: 999 becomes 1000 and
        // breeds, 998 becomes 999 and does not.
        slug.ageTicks = k.age - 1;
        slug.slugBreedingStage() = k.stage;
        slug.repeatCount = 1;
        slug.updateVenusianSlug();
        EXPECT_EQ(slug.slugBreedingStage(), k.stageAfter) << k.age << " " << k.youngAlive;
        EXPECT_EQ(liveOfKind(YOUNG_SLUG), k.youngAfter) << k.age << " " << k.youngAlive;
        EXPECT_EQ(slug.dead, k.dead) << k.age;
        // Each pass through this step draws a new wait of at least 10, whether or not there was a
        // birth.
        EXPECT_GE(slug.repeatCount, 10);
        removeAll();
    }
}

TEST_F(GrazingTest, TheYoungOfASlugAreUnownedWhateverTheOwnerOfTheSlug) {
    baseAtCentre(10);
    for (int32_t i = 0; i < 10; ++i) place(YOUNG_SLUG, X - 5 + i, Y - 4, 2);
    const int32_t s = place(SLUG, X, Y, 2);
    // One update takes the age from 999 to 1000, where the first brood falls due.
    peep(s).ageTicks = 999;
    peep(s).slugBreedingStage() = 2;
    peep(s).repeatCount = 1;
    peep(s).updateVenusianSlug();
    // The owner's ten hold the cap, so none is born.
    EXPECT_EQ(liveOfKind(YOUNG_SLUG), 10);
    removeAll();
    // The same slug with no young about: it does breed now, which shows that the cap and not the
    // owner held it back above.
    const int32_t t = place(SLUG, X, Y, 2);
    peep(t).ageTicks = 999;
    peep(t).slugBreedingStage() = 2;
    peep(t).repeatCount = 1;
    peep(t).updateVenusianSlug();
    ASSERT_EQ(liveOfKind(YOUNG_SLUG), 1);
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state != PEEP_FREE && p.kindCopy == YOUNG_SLUG) {
            EXPECT_EQ(p.owner, 0);
        }
    }
}

TEST_F(GrazingTest, AYoungSlugBecomesASlugAfter1000Ticks) {
    baseAtCentre(10);
    const int32_t s = place(YOUNG_SLUG, X, Y);
    PeepRecord& young = peep(s);
    // The first update brings the age to 1000, which is not enough, and the second to 1001, which
    // is.
    young.ageTicks = 999;
    young.repeatCount = 1;
    young.updateYoungSlug();
    EXPECT_EQ(young.state, PEEP_LIVE) << "1000 is not yet grown";
    // The first update may have sent it walking. Clearing the path and setting the wait to 1
    // brings it back to the step where growing up is checked.
    young.clearPath();
    young.walking = 0;
    young.repeatCount = 1;
    young.updateYoungSlug();
    EXPECT_EQ(young.state, PEEP_TO_DELETE);
    EXPECT_EQ(liveOfKind(SLUG), 1);
    // Driven by the passes, the slug it became starts its life.
    tick();
    tick();
    EXPECT_EQ(liveOfKind(YOUNG_SLUG), 0);
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE || p.kindCopy != SLUG) continue;
        EXPECT_EQ(p.creatureStage, 2);
        EXPECT_GT(p.ageTicks, 0u);
    }
}

// ---- The rodent --------------------------------------------------------------------------

TEST_F(GrazingTest, ARodentInfectsColonistsWithoutImmunityOnSevenTicksInEight) {
    // The value a colonist on the rodent's own tile is given. One on a neighbouring tile of the
    // same zone gets 1 instead.
    gGameSession.rodentDiseaseValue = 7;
    const int32_t rat = place(RODENT, X, Y);
    const int32_t bare = place(1, X, Y, 1);
    const int32_t immune = place(2, X, Y, 1);
    const int32_t beside = place(3, X + 1, Y + 1, 1);
    const int32_t walledOff = place(4, X - 1, Y, 1);
    const int32_t android = place(39, X, Y, 1);
    const int32_t farther = place(5, X + 2, Y, 1);
    // Zone 2 cuts the western neighbour off from the rodent's tile, so it stays healthy although
    // it is next to it.
    gMapGrid.zoneMap[cellOf(X - 1, Y)] = 2;
    peep(immune).immunity = 5;
    int32_t infectedTicks = 0;
    for (int32_t t = 0; t < 16; ++t) {
        gGameMode.gameTick = 100 + t;
        // Disease would stay from one tick to the next, so it is cleared to let each tick be
        // judged by itself.
        for (int32_t s : {bare, immune, beside, walledOff, android, farther}) peep(s).disease = 0;
        peep(rat).updateRodent();
        const bool infected = peep(bare).disease == 7;
        infectedTicks += infected ? 1 : 0;
        // The rodent's own random value shifts the tick it skips. With a random value of 3, tick
        // 101 is skipped since 104 % 8 is 0.
        EXPECT_EQ(infected, (peep(rat).randomValue + gGameMode.gameTick) % 8 != 0) << t;
        EXPECT_EQ(peep(beside).disease, infected ? 1 : 0) << "a neighbour of its zone";
        EXPECT_EQ(peep(immune).disease, 0);
        EXPECT_EQ(peep(walledOff).disease, 0) << "another zone";
        EXPECT_EQ(peep(android).disease, 0) << "not a named colonist";
        EXPECT_EQ(peep(farther).disease, 0);
    }
    // Sixteen ticks in a row hold two multiples of 8 whatever the random value, so 16 - 2 = 14
    // infect.
    EXPECT_EQ(infectedTicks, 14);
    // Without the mission's disease nobody is infected.
    gGameSession.rodentDiseaseValue = 0;
    peep(bare).disease = 0;
    for (int32_t t = 0; t < 8; ++t) {
        gGameMode.gameTick = 200 + t;
        peep(rat).updateRodent();
    }
    EXPECT_EQ(peep(bare).disease, 0);
}

TEST_F(GrazingTest, ARodentAtTheEdgeOfTheMapLeavesTheTilesBeyondItAlone) {
    gGameSession.rodentDiseaseValue = 9;
    // The first tile of a row: its west neighbour lies off the map, though
    // the grid has a cell for it. A colonist's record listed there is not
    // reached.
    const int32_t y = 300;
    int32_t x = 0;
    while (MapView::isOnMap(x, y) == 0) ++x;
    // The cell before the row's first tile in the grid, which a plain step west would land on.
    const int32_t beyond = cellOf(x, y) - 1;
    const int32_t rat = place(RODENT, x, y);
    const int32_t listed = place(1, x + 6, y, 1);
    // The colonist stands six tiles away, too far to be infected where it is. Only a rodent that
    // reads the list of the cell off the map could reach it, and the equal zone set below removes
    // the other reason to pass it over.
    gMapGrid.peepCellHead[beyond] = static_cast<uint16_t>(listed);
    gMapGrid.zoneMap[beyond] = gMapGrid.zoneMap[cellOf(x, y)];
    // And the top row of the map, above which there is no row at all.
    int32_t topY = 0;
    int32_t topX = -1;
    while (topX < 0) {
        for (int32_t tx = 0; tx < MAP_SIZE && topX < 0; ++tx)
            if (MapView::isOnMap(tx, topY) != 0) topX = tx;
        if (topX < 0) ++topY;
    }
    const int32_t topRat = place(RODENT, topX, topY);
    // Eight ticks cover the whole cycle, so at most one is skipped and the neighbours are looked
    // at on the others.
    for (int32_t t = 0; t < 8; ++t) {
        gGameMode.gameTick = t;
        peep(rat).updateRodent();
        peep(topRat).updateRodent();
    }
    EXPECT_EQ(peep(listed).disease, 0);
    // The false list head is taken out again, as the colonist was never linked to that cell.
    gMapGrid.peepCellHead[beyond] = 0;
}

TEST_F(GrazingTest, ARodentWandersRoundPlayerOnesBridgeOrItsSite) {
    // Types 35 and 108 both draw the rodent when player 1 owns them. With the bridge of player 2
    // the rodent keeps its own tile as the centre.
    const struct {
        int32_t type;
        int32_t owner;
        bool aroundIt;
    } cases[] = {{35, 1, true}, {108, 1, true}, {35, 2, false}};
    for (const auto& k : cases) {
        // Leaves the structure of the present case as the only one the rodent can find.
        gStructureManager.clearAllRecords();
        world().putStructure(40, k.type, k.owner, X + 20, Y + 20);
        const int32_t rat = place(RODENT, X, Y);
        peep(rat).repeatCount = 1;
        peep(rat).ageTicks = 5;
        peep(rat).updateRodent();
        const int32_t around = static_cast<int32_t>(SmallWorld::structure(40).centreCell);
        EXPECT_EQ(peep(rat).wanderCentre, k.aroundIt ? around : cellOf(X, Y)) << k.type << " " << k.owner;
        EXPECT_GE(peep(rat).repeatCount, 10);
        gPeepManager.deletePeep(rat);
    }
}

// ---- The lava beetle ------------------------------------------------------------------------

TEST_F(GrazingTest, ALavaBeetleRisesHiddenFadesInAndBurnsAwayAt6000) {
    baseAtCentre(10);
    const int32_t s = place(BEETLE, X, Y);
    PeepRecord& b = peep(s);
    b.updateLavaBeetle();
    EXPECT_EQ(b.hidden, 1);
    EXPECT_EQ(b.fadeLevel, 32);
    EXPECT_EQ(gMapGrid.peepCellHead[cellOf(X, Y)], 0) << "off the cell lists while it rises";
    // With the update above this makes 99. The hundredth brings the beetle out, back into the cell
    // list and one step less faded, 31 instead of 32.
    for (int32_t i = 0; i < 98; ++i) b.updateLavaBeetle();
    EXPECT_EQ(b.hidden, 1) << "99 ticks old";
    b.updateLavaBeetle();
    EXPECT_EQ(b.hidden, 0);
    EXPECT_EQ(b.fadeLevel, 31);
    EXPECT_EQ(gMapGrid.peepCellHead[cellOf(X, Y)], s);
    // One tick short of 6000, so the next update is the one in which it dies and lights its fires.
    b.ageTicks = 5999;
    scriptRandom({2, 0, 0});
    b.updateLavaBeetle();
    EXPECT_EQ(b.dead, 1);
    ASSERT_EQ(fliesOfType(45), 2);
    std::vector<std::pair<int32_t, int32_t>> at;
    for (const FlyRecord& f : gFlyPool.records) {
        if (f.state == 0 || f.typeCopy() != 45) continue;
        EXPECT_EQ(f.trailCopyLevel, 30) << "the fire's lifetime";
        // Taken relative to the beetle, so the result does not depend on where the tile lies in
        // pixels. The sort below frees it from the order of the fly pool.
        at.emplace_back(f.pixelX - b.pixelX, f.pixelY - b.pixelY);
    }
    // Offsets 2 and 3 of the table.
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<std::pair<int32_t, int32_t>>{{-20, -6}, {0, -12}}));
    // The body fades out once its dying has played, and goes.
    int32_t ticks = 0;
    while (b.state != PEEP_TO_DELETE && ticks < 200) {
        // The fading waits for the dying action to finish, and without the sprite's ticks it would
        // never do so.
        b.sprite.tick();
        b.updateLavaBeetle();
        ++ticks;
    }
    EXPECT_EQ(b.state, PEEP_TO_DELETE);
    EXPECT_EQ(fliesOfType(45), 2) << "fire once";
}

TEST_F(GrazingTest, ALavaBeetleKilledInItsPrimeFadesOutAndGoes) {
    baseAtCentre(10);
    const int32_t s = place(BEETLE, X, Y);
    PeepRecord& b = peep(s);
    b.updateLavaBeetle();
    b.ageTicks = 500;
    // Fully visible and in the dying activity 2001, far from the 6000 ticks of old age: the fading
    // must start from 0 and run to its end by itself.
    b.fadeLevel = 0;
    b.activity = 2001;
    int32_t ticks = 0;
    while (b.state != PEEP_TO_DELETE && ticks < 300) {
        b.sprite.tick();
        b.updateLavaBeetle();
        ++ticks;
    }
    EXPECT_EQ(b.state, PEEP_TO_DELETE);
}

TEST_F(GrazingTest, ALavaBeetleInTheEditorOnlyKeepsItsHomeTileAndOneOffTheBaseMapWaits) {
    const int32_t s = place(BEETLE, X, Y);
    // In the editor the beetle still notes the tile it stands on as its home, but does not age.
    gGameMode.state = 12;
    peep(s).updateLavaBeetle();
    EXPECT_EQ(peep(s).homeTileX, X);
    EXPECT_EQ(peep(s).homeTileY, Y);
    EXPECT_EQ(peep(s).ageTicks, 0u);
    gGameMode.state = 14;
    peep(s).updateLavaBeetle();
    EXPECT_EQ(peep(s).ageTicks, 0u) << "no base distance there";
    // The distance is now there, but the area mark still holds the beetle back. It needs both a
    // base distance and an unmarked tile before its age starts to count.
    baseDistance(X, Y) = 30;
    gMapGrid.areaMark[cellOf(X, Y)] = 1;
    peep(s).updateLavaBeetle();
    EXPECT_EQ(peep(s).ageTicks, 0u) << "an area mark";
    gMapGrid.areaMark[cellOf(X, Y)] = 0;
    peep(s).updateLavaBeetle();
    EXPECT_EQ(peep(s).ageTicks, 1u);
}

// ---- The hyrascus ----------------------------------------------------------------------------

TEST_F(GrazingTest, AHyrascusAttacksFromAfarAndRetreatsFromNearTheBase) {
    // The radius of 50 gives levels up to 51, so that the retreat can find its level 40.
    baseAtCentre(50);
    // The tile at dx has level dx + 1. Level 12 is near and sends the hyrascus back to level 40;
    // level 13 is already far enough for an attack, which walks to level 10.
    const struct {
        int32_t dx;
        uint16_t activity;
        int16_t level;
    } cases[] = {{20, 5100, 10}, {11, 5101, 40}, {12, 5100, 10}};
    for (const auto& k : cases) {
        const int32_t s = place(HYRASCUS, X + k.dx, Y);
        PeepRecord& h = peep(s);
        h.updateHyrascus();
        EXPECT_EQ(h.hyrascusBroodCount(), 1);
        // With the update above these make 49 ticks of waiting. The fiftieth decides.
        for (int32_t i = 0; i < 48; ++i) h.updateHyrascus();
        EXPECT_EQ(h.activity, 1) << "49 ticks of patience";
        h.updateHyrascus();
        EXPECT_EQ(h.activity, k.activity) << k.dx;
        EXPECT_EQ(h.walking, 1) << k.dx;
        EXPECT_EQ(baseDistance(h.destX, h.destY), k.level) << k.dx;
        gPeepManager.deletePeep(s);
    }
}

TEST_F(GrazingTest, AHyrascusLaysOneYoungAtMostAndNoneWhileMoreThanTwoOfItsOwnerLive) {
    baseAtCentre(20);
    const int32_t s = place(HYRASCUS, X, Y);
    PeepRecord& h = peep(s);
    h.updateHyrascus();
    // One whole retreat in two updates: the first starts action 5, the second finds it finished
    // and returns to activity 1. Setting the finished flag by hand saves playing the action.
    const auto retreat = [&h]() {
        h.activity = 5101;
        h.updateHyrascus();
        EXPECT_EQ(h.sprite.action, 5);
        h.sprite.finished = 1;
        h.updateHyrascus();
        EXPECT_EQ(h.activity, 1);
    };
    // Three of owner 0 live: no count and no young.
    const int32_t other = place(HYRASCUS, X + 5, Y);
    const int32_t third = place(HYRASCUS, X - 5, Y);
    // This one belongs to owner 2 and is not counted, otherwise four and later three would stand
    // against the limit of two.
    place(HYRASCUS, X, Y + 5, 2);
    for (int32_t i = 0; i < 3; ++i) retreat();
    EXPECT_EQ(h.hyrascusBroodCount(), 1);
    EXPECT_EQ(liveOfKind(YOUNG_HYRASCUS), 0);
    // Two of owner 0 are left, which is allowed. The count now rises with each retreat, and the
    // young comes when it reaches 3.
    gPeepManager.deletePeep(third);
    retreat();
    EXPECT_EQ(h.hyrascusBroodCount(), 2);
    EXPECT_EQ(liveOfKind(YOUNG_HYRASCUS), 0);
    retreat();
    EXPECT_EQ(h.hyrascusBroodCount(), 3);
    ASSERT_EQ(liveOfKind(YOUNG_HYRASCUS), 1);
    for (const PeepRecord& p : gPeepManager.peeps) {
        if (p.state == PEEP_FREE || p.kindCopy != YOUNG_HYRASCUS) continue;
        // The young knows its parent by slot and serial, which is what it later follows.
        EXPECT_EQ(p.targetIndex, s);
        EXPECT_EQ(p.targetSerial, h.serial);
        EXPECT_EQ(p.owner, 0);
        EXPECT_EQ(p.tileX, X);
        EXPECT_EQ(p.tileY, Y);
    }
    gPeepManager.deletePeep(other);
    for (int32_t i = 0; i < 3; ++i) retreat();
    EXPECT_EQ(liveOfKind(YOUNG_HYRASCUS), 1) << "one young at most";
}

TEST_F(GrazingTest, AYoungHyrascusFollowsItsParentStaysWhenItIsGoneAndGrowsUp) {
    baseAtCentre(30);
    const int32_t parent = place(HYRASCUS, X + 8, Y + 3);
    const int32_t s = place(YOUNG_HYRASCUS, X, Y);
    PeepRecord& y = peep(s);
    y.parentPeep() = static_cast<int16_t>(parent);
    // The serial has to match as well as the slot, or the young would take its parent for gone.
    y.targetSerial = peep(parent).serial;
    for (int32_t i = 0; i < 99; ++i) y.updateHyrascusYoung();
    EXPECT_EQ(y.walking, 0) << "99 ticks of patience";
    y.updateHyrascusYoung();
    EXPECT_EQ(y.walking, 1);
    EXPECT_EQ(y.destX, X + 8);
    EXPECT_EQ(y.destY, Y + 3);
    // The parent gone, it stays.
    y.clearPath();
    y.walking = 0;
    gPeepManager.deletePeep(parent);
    // A new hyrascus stands just where the parent was. It has another serial, so the young must
    // not follow it.
    place(HYRASCUS, X + 8, Y + 3);
    for (int32_t i = 0; i < 100; ++i) y.updateHyrascusYoung();
    EXPECT_EQ(y.walking, 0);
    // The wait was used up and begun again, so the young did look for its parent and is not
    // standing still out of patience.
    EXPECT_EQ(y.repeatCount, 0) << "it looked";
    y.ageTicks = 10000;
    y.updateHyrascusYoung();
    EXPECT_EQ(y.state, PEEP_TO_DELETE);
    // The hyrascus put in the parent's place and the one the young has become.
    EXPECT_EQ(liveOfKind(HYRASCUS), 2);
}

// The hyrascus blasting beside a structure, driven by the peep passes.
class HyrascusBlastTest : public GrazingTest {
protected:
    static constexpr int32_t TARGET = 40;
    void SetUp() override {
        GrazingTest::SetUp();
        baseAtCentre(30);
        world().putStructure(TARGET, 2, 1, X + 2, Y);
        StructureRecord& target = SmallWorld::structure(TARGET);
        // Enough to outlast each blast, so the target is never destroyed and the loss can be
        // counted exactly.
        target.hitPoints = 1000000;
        target.maxHitPoints = 1000000;
        // A centre on the map, as a load asks of a record.
        target.centreX = X + 2;
        target.centreY = Y;
        target.centreCell = static_cast<uint32_t>(cellOf(X + 2, Y));
        hyrascus_ = place(HYRASCUS, X, Y);
        peep(hyrascus_).ageTicks = 10;
        peep(hyrascus_).activity = 5100;
    }
    // One pass; the counter before it when the structure was struck.
    static bool blastTick(int32_t* counterBefore) {
        *counterBefore = gPeepManager.hyrascusBlastCounter;
        // The pass both advances the counter and deals the damage, so counter and hit points are
        // taken before it. A blast is then known by the value it fell on.
        const int32_t before = SmallWorld::structure(TARGET).hitPoints;
        tick();
        return SmallWorld::structure(TARGET).hitPoints < before;
    }
    int32_t hyrascus_ = 0;
};

TEST_F(HyrascusBlastTest, TheBlastsFallAtCounterValues8And50And75AndTheRetreatFollows) {
    std::vector<int32_t> blasts;
    int32_t ticks = 0;
    int32_t most = 0;
    // The limit of 600 ticks is twice what one attack takes.
    while (peep(hyrascus_).activity == 5100 && ticks < 600) {
        int32_t counter = 0;
        if (blastTick(&counter)) blasts.push_back(counter);
        most = std::max(most, gPeepManager.hyrascusBlastCounter);
        ++ticks;
    }
    EXPECT_EQ(blasts, (std::vector<int32_t>{8, 50, 75}));
    // The counter runs from 0 to 299 and then goes back to 0, and with that the attack ends and
    // the retreat, 5101, begins. Each of the three blasts takes 1000 hit points.
    EXPECT_EQ(most, 299);
    EXPECT_EQ(gPeepManager.hyrascusBlastCounter, 0);
    EXPECT_EQ(peep(hyrascus_).activity, 5101);
    EXPECT_EQ(SmallWorld::structure(TARGET).hitPoints, 1000000 - 3 * 1000);
}

TEST_F(HyrascusBlastTest, TwoHyrascusBlastingTogetherAdvanceTheOneCounter) {
    const int32_t second = place(HYRASCUS, X, Y + 1);
    peep(second).ageTicks = 10;
    peep(second).activity = 5100;
    int32_t ticks = 0;
    int32_t blastTicks = 0;
    // Both have to finish. As the counter can move twice within a pass, the values seen before
    // each pass need not include 8, 50 or 75, so only the number of ticks and the presence of a
    // blast are checked.
    while ((peep(hyrascus_).activity == 5100 || peep(second).activity == 5100) && ticks < 600) {
        int32_t counter = 0;
        blastTicks += blastTick(&counter) ? 1 : 0;
        ++ticks;
    }
    // A single hyrascus takes about 300 ticks and two sharing the counter about 150, so 200 lies
    // between the two.
    EXPECT_LT(ticks, 200) << "the counter went up twice a tick";
    EXPECT_GT(blastTicks, 0);
}

TEST_F(HyrascusBlastTest, ASaveAndALoadInTheMiddleOfABlastGiveTheSameBlasts) {
    int32_t counter = 0;
    while (gPeepManager.hyrascusBlastCounter < 30) blastTick(&counter);
    // The save is taken with the counter at 30, after the blast at 8 and before those at 50 and
    // 75.
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    const auto rest = [&]() {
        std::vector<std::pair<int32_t, int32_t>> out;  // (tick, hit points after)
        // From 30 there are 270 ticks left, so 320 see the attack through to its end. The entry
        // with tick -1 carries the final activity, which puts the retreat into the comparison too.
        for (int32_t t = 0; t < 320; ++t) {
            if (blastTick(&counter)) out.emplace_back(t, SmallWorld::structure(TARGET).hitPoints);
        }
        out.emplace_back(-1, peep(hyrascus_).activity);
        return out;
    };
    const auto straight = rest();
    ASSERT_EQ(straight.size(), 3u) << "the blasts at 50 and 75, and the retreat";

    // Wipes the game the first run has used up, so what follows can only come from the file. The
    // reset clears the game state as well, hence the 14 set again.
    support::resetGame();
    gGameMode.state = 14;
    EXPECT_EQ(gPeepManager.hyrascusBlastCounter, 0);
    buildGameStateBlockList(list);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
    testing::internal::GetCapturedStderr();
    // The row table and the peeps' links are set up again after the load and before the first
    // pass, which works through both.
    gMapView.buildSlotRowTable();
    gPeepManager.relinkAfterLoad(gSaveDataFile.loadedVersion);
    EXPECT_GE(gPeepManager.hyrascusBlastCounter, 30);
    EXPECT_EQ(rest(), straight);
}

TEST_F(HyrascusBlastTest, ALoadedCounterOutsideItsRangeIsCleared) {
    gPeepManager.hyrascusBlastCounter = 40;
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    // The counter may be 0 to 299, so 300 and -1 are the first values outside at either end.
    for (int32_t bad : {300, -1, 12345}) {
        ASSERT_NE(list.find(HYRASCUS_BLAST_BLOCK_ID), nullptr);
        gPeepManager.hyrascusBlastCounter = bad;
        std::vector<uint8_t> damaged;
        ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), damaged));
        // A value in range that is in neither file: finding 0 afterwards shows that the load
        // cleared the counter and did not just leave it alone.
        gPeepManager.hyrascusBlastCounter = 77;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), damaged.data(), damaged.size(), false));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gPeepManager.hyrascusBlastCounter, 0) << bad;
        EXPECT_NE(said.find("blast counter"), std::string::npos) << bad;
    }
    // A file without the block (the original format) starts with none.
    SaveBlockList without;
    buildGameStateBlockList(without);
    // The skipped block is not written, while the load below asks for the full list, so the block
    // is wanted but absent.
    without.find(HYRASCUS_BLAST_BLOCK_ID)->skip = 1;
    std::vector<uint8_t> old;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(without.entries(), old));
    gPeepManager.hyrascusBlastCounter = 77;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gSaveDataFile.readFromBytes(list.entries(), old.data(), old.size(), false));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gPeepManager.hyrascusBlastCounter, 0);
}

// ---- The hidden creature a fly leaves --------------------------------------------------------

TEST_F(GrazingTest, TheHiddenCreatureWalksTowardsTheBaseAndAwayAndRemovesItself) {
    baseAtCentre(50);
    const int32_t s = place(HIDDEN, X + 30, Y);
    PeepRecord& c = peep(s);
    c.activity = 0;
    c.height = 8;
    tick();
    EXPECT_EQ(c.hidden, 1);
    EXPECT_EQ(gMapGrid.peepCellHead[cellOf(X + 30, Y)], 0);
    EXPECT_EQ(c.activity, 1);
    // The first pass sets a wait of 20 to 79 ticks: a random value of 125 gives 125 % 60 + 20 =
    // 25.
    EXPECT_EQ(static_cast<int32_t>(c.ageTicks), c.randomValue % 60 + 20);
    std::vector<uint16_t> seen{1};
    int32_t nearest = baseDistance(X + 30, Y);
    int32_t lowest = c.height;
    for (int32_t t = 0; t < 2000 && c.state != PEEP_FREE; ++t) {
        tick();
        // Once freed the record is no longer the creature's, so its fields must not go into the
        // results.
        if (c.state == PEEP_FREE) break;
        if (c.activity != seen.back()) seen.push_back(c.activity);
        // Only activity 2 is the walk towards the base. Taking later ones in would mix the walk
        // away into the nearest level.
        if (c.activity == 2) nearest = std::min<int32_t>(nearest, baseDistance(c.tileX, c.tileY));
        lowest = std::min<int32_t>(lowest, c.height);
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.state, PEEP_FREE) << "it removed itself";
    // It starts at level 31 and has to come below 16. Twenty steps of one level each would bring
    // it to 11, so a few that gain nothing are allowed for.
    EXPECT_LT(nearest, 31 - 15) << "up to 20 steps towards level 7";
    EXPECT_LT(lowest, 8) << "it sank";
}

TEST_F(GrazingTest, TheHiddenCreatureWithoutAWayTowardsTheBaseRemovesItself) {
    const int32_t s = place(HIDDEN, X, Y);
    // No base distance was laid out, so the step towards the base finds nowhere to go, and the
    // creature is marked for deletion in the same update.
    peep(s).updateKind51Creature();
    EXPECT_EQ(peep(s).activity, 2);
    EXPECT_EQ(peep(s).state, PEEP_TO_DELETE) << "no base distance: no walk";
}

}  // namespace
