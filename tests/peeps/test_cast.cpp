// The cast: registering colonist names, the visitor kinds, the templates a
// new person takes its values and starting needs from, and the affinities.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "content/cast_affinity.h"
#include "content/cast_names.h"
#include "content/outing_acceptance.h"
#include "gfx/animation_def.h"
#include "people_fixture.h"
#include "session/game_session.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// Kinds count from 1 while the template array counts from 0, so templateOf subtracts one: kind 39
// reads characterTemplates[38]. It checks nothing, so the tests must pass a kind of 1 or more. The
// fixture resets the game before each test, which is why each can expect its first name to become
// kind 1.
class CastTest : public PeopleTest {
protected:
    static const CharacterTemplate& templateOf(int32_t kind) { return gPeepManager.characterTemplates[kind - 1]; }
};

// The value returned is the kind the name now has, and it equals the count at the time the name
// was added. A repeated name must return its old kind and leave the count alone, or one character
// would take up two kinds.
TEST_F(CastTest, ANameIsRegisteredOnceAndTheThirtyFifthIsRefused) {
    EXPECT_EQ(gPeepManager.registerColonistName("corwin"), 1);
    EXPECT_EQ(gPeepManager.registerColonistName("ardis"), 2);
    EXPECT_EQ(gPeepManager.registerColonistName("corwin"), 1) << "the same name keeps its kind";
    EXPECT_EQ(gPeepManager.colonistNameCount, 2);
    // Two names are in already, so filling starts at kind 3 and ends on the last colonist kind,
    // 34. The visitors follow directly at kind 35.
    for (int32_t k = 3; k <= MOST_COLONIST_NAMES; ++k) {
        const std::string name = "settler_" + std::to_string(k);
        EXPECT_EQ(gPeepManager.registerColonistName(name.c_str()), k) << name;
    }
    // 0 means refused. It can't be mistaken for a kind, since those start at 1, and the count must
    // not move either.
    EXPECT_EQ(gPeepManager.registerColonistName("one_too_many"), 0);
    EXPECT_EQ(gPeepManager.colonistNameCount, MOST_COLONIST_NAMES);
    EXPECT_EQ(gPeepManager.registerColonistName("ardis"), 2) << "a name known already is still found when full";
    // Index 34 is the name slot of kind 35. A thirty-fifth colonist written without the limit
    // would land there and take the place of the first visitor.
    EXPECT_EQ(gPeepManager.colonistNames[MOST_COLONIST_NAMES][0], 0) << "the visitors' first slot is untouched";
}

TEST_F(CastTest, NamesThatAreNotSafeOrDoNotFitAreRefused) {
    // The longest name that fits leaves one byte of its slot for the terminator. One character
    // more must be refused, not cut short.
    const std::string longest(COLONIST_NAME_BYTES - 1, 'q');
    const std::string tooLong(COLONIST_NAME_BYTES, 'q');
    // A name becomes a folder and a file name in the character's sprite path, such as
    // people\ardis\gm\ardis. Separators, dot-dot, control characters and an empty name would
    // therefore change where that path leads or break it.
    for (const char* bad : {"", "..", "../ardis", "a/b", "a\\b", "tab\tname", tooLong.c_str()}) {
        EXPECT_EQ(gPeepManager.registerColonistName(bad), 0) << bad;
    }
    EXPECT_EQ(gPeepManager.registerColonistName(nullptr), 0);
    // A refused name must not use up a kind, so after all these tries the next good name still
    // becomes kind 1.
    EXPECT_EQ(gPeepManager.colonistNameCount, 0);
    // The capture keeps the expected message out of the test's own output. Its wording is not
    // compared, and the name is accepted in spite of it.
    testing::internal::CaptureStderr();  // too long for its sprite-set path, said once
    EXPECT_EQ(gPeepManager.registerColonistName(longest.c_str()), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(gPeepManager.colonistNames[0]), longest) << "kept whole and terminated";
}

TEST_F(CastTest, ACastNameFillsItsTemplateAndAnyOtherNameClearsIt) {
    // A template left by a character registered under this kind before.
    for (int32_t& w : gPeepManager.characterTemplates[0].words) w = 77;
    // The 77s written above make clearing visible: on a template that was still 0, a registration
    // that cleared nothing would pass as well.
    ASSERT_EQ(gPeepManager.registerColonistName("bren"), 1);
    for (int32_t w : templateOf(1).words) ASSERT_EQ(w, 0) << "a name outside the cast: every word 0";

    ASSERT_EQ(gPeepManager.registerColonistName("ardis"), 2);
    const CharacterTemplate& t = templateOf(2);
    // The kind follows the order of registration, the cast id follows the character. Here ardis is
    // kind 2 but still cast id 1, so the two numbers must not be used for each other.
    EXPECT_EQ(t.words[TEMPLATE_PARAM_CAST_INDEX], 1);
    EXPECT_EQ(t.words[1], 50) << "intelligence";
    EXPECT_EQ(t.words[2], 0) << "the other personality words are left 0";
    EXPECT_EQ(t.words[177], 4) << "breakdown rate";
    EXPECT_EQ(t.words[169], 122) << "stress interval";
    EXPECT_EQ(t.words[85], 0);
    // Kind 3 has no name yet. Filling the template of kind 2 must stop at its own end and leave
    // the next one as it was.
    EXPECT_EQ(templateOf(3).words[TEMPLATE_PARAM_CAST_INDEX], 0);

    // The visitors' names are cast names too, but not for a colonist.
    ASSERT_EQ(gPeepManager.registerColonistName("android"), 3);
    // As visitor kind 39 the android has cast id 25 and intelligence 40. Registered as a colonist
    // it gets neither, so a player's choice of name can't bring a visitor's values into a
    // colonist's template.
    EXPECT_EQ(templateOf(3).words[TEMPLATE_PARAM_CAST_INDEX], 0);
    EXPECT_EQ(templateOf(3).words[1], 0);
}

// Ids start at 1, which leaves 0 to mean that no cast member has the name. The compare is exact,
// so a different case or a trailing space finds nothing, and null gives 0 too.
TEST_F(CastTest, CastIdsAreFoundByTheExactName) {
    EXPECT_EQ(castIdOfName("ardis"), 1);
    EXPECT_EQ(castIdOfName("tamsin"), 20);
    EXPECT_EQ(castIdOfName("tourist_mum"), 22);
    EXPECT_EQ(castIdOfName("fribulan"), 26);
    EXPECT_EQ(castIdOfName("Ardis"), 0) << "case counts";
    EXPECT_EQ(castIdOfName("ardis "), 0);
    EXPECT_EQ(castIdOfName("none"), 0);
    EXPECT_EQ(castIdOfName(nullptr), 0);
    EXPECT_STREQ(castName(21), "tourist_dad");
}

// Visitor kinds have fixed places after the colonists, so they are set up without registering
// names and the colonist count stays 0.
TEST_F(CastTest, TheVisitorKindsHaveTheirUniformValues) {
    gPeepManager.setUpVisitorKinds();
    EXPECT_EQ(gPeepManager.colonistNameCount, 0) << "visitors are not counted";
    struct Case {
        int32_t kind;
        const char* name;
        int32_t intelligence;
        int32_t hungerAndFunInterval;
        int32_t trainingLevel;
    };
    const Case cases[] = {
        {35, "tourist_dad", 90, 350, 0},  {36, "tourist_mum", 90, 400, 0}, {37, "tourist_boy", 90, 250, 0},
        {38, "tourist_girl", 90, 250, 0}, {39, "android", 40, 1000, 1},    {40, "fribulan", 40, 1000, 0},
    };
    for (const Case& c : cases) {
        const CharacterTemplate& t = templateOf(c.kind);
        EXPECT_STREQ(gPeepManager.colonistNames[c.kind - 1], c.name);
        // The visitors' cast ids follow the twenty colonists' ids, and the kind minus 14 gives
        // them: 35 becomes 21 (tourist_dad) and 40 becomes 26 (fribulan).
        EXPECT_EQ(t.words[TEMPLATE_PARAM_CAST_INDEX], c.kind - 14) << c.name;
        EXPECT_EQ(t.words[1], c.intelligence) << c.name;
        // Words 169 to 171 are the same for all six visitors. Words 172 and 176 share one value
        // that differs by kind, 250 for the two children and 1000 for android and fribulan.
        for (int32_t w : {169, 170, 171}) EXPECT_EQ(t.words[w], 1000) << c.name << " word " << w;
        EXPECT_EQ(t.words[172], c.hungerAndFunInterval) << c.name;
        EXPECT_EQ(t.words[176], c.hungerAndFunInterval) << c.name;
        for (int32_t w = 80; w <= 86; ++w) EXPECT_EQ(t.words[w], 0) << c.name << " emphasis " << w;
        // This covers nineteen training levels. The twentieth, word 157, is outside the loop and
        // is not checked for visitors.
        for (int32_t w = 138; w <= 156; ++w) EXPECT_EQ(t.words[w], c.trainingLevel) << c.name << " training " << w;
    }
}

TEST_F(CastTest, ANewColonistTakesItsTemplateAndStartingNeeds) {
    ASSERT_EQ(gPeepManager.registerColonistName("ardis"), 1);
    // The template is changed after registration but before the peep is placed, so the 9 can reach
    // the peep only if the values are copied at placement. Training entry k comes from word 138 +
    // k, which makes word 157 entry 19.
    gPeepManager.characterTemplates[0].words[157] = 9;  // the twentieth level is copied too
    const int32_t s = SmallWorld::placePeep(1, 250, 250);
    const PeepRecord& p = peep(s);
    EXPECT_EQ(p.castId(), 1);
    // Personality starts at template word 1, as word 1 is the intelligence and entry 0 holds it
    // here.
    EXPECT_EQ(p.personality[0], 50);
    EXPECT_EQ(p.baseMoveDelay, templateOf(1).words[115]);
    EXPECT_EQ(p.walkDelay, templateOf(1).words[115]);
    EXPECT_EQ(p.runDelay, templateOf(1).words[116]);
    EXPECT_EQ(p.biteSize, templateOf(1).words[161]);
    for (int32_t k = 0; k < TRAINING_ENTRIES; ++k) {
        EXPECT_EQ(p.training[k], templateOf(1).words[138 + k]) << k;
        EXPECT_EQ(p.trainingProgress[k], 0) << k;
    }
    EXPECT_EQ(p.training[19], 9);
    EXPECT_EQ(p.health, 8000);
    EXPECT_EQ(p.hunger, 2000);
    EXPECT_EQ(p.dirtiness, 2000);
    // Computing the mood again from the stored needs must give the stored happiness. This fails if
    // the mood was worked out before the starting needs were in place. The copy and the shown
    // value must agree with it from the first tick.
    EXPECT_EQ(p.happiness, p.computeMood());
    EXPECT_EQ(p.happinessCopy, p.happiness);
    EXPECT_EQ(p.shownNeeds[0], p.happiness);
    EXPECT_EQ(p.shownNeeds[7], 2000) << "the shown hunger";
    EXPECT_EQ(p.affectionCastId, -1);

    // A mission that asks for low starting needs.
    gGameSession.lowStartFlag = 1;
    // The flag is read when a peep is placed, so p keeps its normal needs and serves as the
    // comparison. With health at 3000 instead of 8000 and hunger at 7000 instead of 2000, the mood
    // must come out lower.
    const PeepRecord& q = peep(SmallWorld::placePeep(1, 251, 250));
    EXPECT_EQ(q.health, 3000);
    EXPECT_EQ(q.cash, 3000);
    EXPECT_EQ(q.hunger, 7000);
    EXPECT_EQ(q.stress, 7000);
    EXPECT_EQ(q.shownNeeds[6], 3000) << "the shown health";
    EXPECT_LT(q.happiness, p.happiness);
}

TEST_F(CastTest, APeepsNameIsItsCharactersName) {
    ASSERT_EQ(gPeepManager.registerColonistName("hollis"), 1);
    gPeepManager.setUpVisitorKinds();
    const int32_t colonist = SmallWorld::placePeep(1, 250, 250);
    const int32_t tourist = SmallWorld::placePeep(37, 251, 250);
    const int32_t creature = SmallWorld::placePeep(47, 252, 250, 0);
    // The lookup goes from the slot to the peep's kind and from there to the name table. Kinds
    // above 40 have no entry, and slot 0 or a slot past the last gives an empty string, so callers
    // get text they can print in each of these cases.
    EXPECT_STREQ(gPeepManager.getPeepName(colonist), "hollis");
    EXPECT_STREQ(gPeepManager.getPeepName(tourist), "tourist_boy");
    EXPECT_STREQ(gPeepManager.getPeepName(creature), "") << "a kind above 40";
    EXPECT_STREQ(gPeepManager.getPeepName(0), "");
    EXPECT_STREQ(gPeepManager.getPeepName(PEEP_SLOTS + 3), "");
}

TEST_F(CastTest, ClearingTheNamesDropsTheCharactersSets) {
    ASSERT_EQ(gPeepManager.registerColonistName("ardis"), 1);
    gPeepManager.setUpVisitorKinds();
    // The definitions belong to the kind and outlive the names. These pointers are kept across the
    // clearing to show that the same objects are emptied and later filled again.
    AnimationDef* first = peepKindDef(1)->animation;
    AnimationDef* visitor = peepKindDef(36)->animation;
    EXPECT_STREQ(first->characterPath, "people\\ardis\\gm\\ardis");
    EXPECT_EQ(visitor->characterId, 36);
    gPeepManager.clearColonistNames();
    EXPECT_EQ(gPeepManager.colonistNameCount, 0);
    EXPECT_EQ(gPeepManager.colonistNames[0][0], 0);
    EXPECT_EQ(gPeepManager.colonistNames[35][0], 0);
    // Both a colonist and a visitor are checked, because clearing has to reach the visitor kinds
    // as well, although they are not in the count.
    for (const AnimationDef* def : {first, visitor}) {
        EXPECT_EQ(def->characterPath[0], 0);
        EXPECT_EQ(def->characterId, 0);
    }
    // Another character under the same kind names its own sets.
    ASSERT_EQ(gPeepManager.registerColonistName("galen"), 1);
    EXPECT_STREQ(first->characterPath, "people\\galen\\gm\\galen");
}

// The affinity table as it was given, cast ids 1-20.
constexpr int8_t GIVEN_AFFINITY[20][20] = {
    {0, 50, 10, -40, 60, 40, 70, 30, 20, 30, 10, 40, 40, 60, -60, -20, -20, 80, 40, -50},
    {50, 0, -70, 20, 30, 10, 0, 0, -40, -10, 10, 30, 30, -50, 10, -50, -10, 10, 20, -20},
    {10, -70, 0, 10, -40, -10, 10, 0, -30, 30, 20, -60, -60, 20, 40, -30, -5, -10, 20, -10},
    {-40, 20, 10, 0, -20, 40, -40, -30, -40, -30, 10, 10, 10, 0, -30, -10, -60, -10, 0, 0},
    {60, 30, -40, -20, 0, 20, 20, 10, 40, 20, 10, -20, -20, 20, -10, 10, -10, 60, 50, -20},
    {40, 10, -10, 40, 20, 0, 50, 20, 30, 20, 20, 0, 0, 10, 10, 60, -10, 40, 20, 0},
    {70, 0, 10, -40, 20, 50, 0, 10, 40, 10, 20, 60, 60, -10, -20, -50, 80, 20, 60, 10},
    {30, 0, 0, -30, 10, 20, 10, 0, 10, 10, 10, -40, -40, -20, 10, -40, -20, 10, 30, 0},
    {20, -40, -30, -40, 40, 30, 40, 10, 0, -10, 10, 0, 0, -20, -40, -50, -20, 40, 40, -80},
    {30, -10, 30, -30, 20, 20, 10, 10, -10, 0, 10, -20, -20, 10, 10, 40, -10, 0, 20, -20},
    {10, 10, 20, 10, 10, 20, 20, 10, 10, 10, 0, 10, 10, -70, 10, -20, 0, 10, 30, 0},
    {40, 30, -60, 10, -20, 0, 60, -40, 0, -20, 10, 0, 100, -70, -30, -20, -10, 0, 90, -10},
    {40, 30, -60, 10, -20, 0, 60, -40, 0, -20, 10, 100, 0, -70, -30, -20, -10, 0, 90, -10},
    {60, -50, 20, 0, 20, 10, -10, -20, -20, 10, -70, -70, -70, 0, -10, 0, -20, 20, 50, -10},
    {-60, 10, 40, -30, -10, 10, -20, 10, -40, 10, 10, -30, -30, -10, 0, 20, -10, -50, 20, 10},
    {-20, -50, -30, -10, 10, 60, -50, -40, -50, 40, -20, -20, -20, 0, 20, 0, 10, -60, 0, 0},
    {-20, -10, -5, -60, -10, -10, 80, -20, -20, -10, 0, -10, -10, -20, -10, 10, 0, -40, 20, 40},
    {80, 10, -10, -10, 60, 40, 20, 10, 40, 0, 10, 0, 0, 20, -50, -60, -40, 0, 60, -50},
    {40, 20, 20, 0, 50, 20, 60, 30, 40, 20, 30, 90, 90, 50, 20, 0, 20, 60, 0, 0},
    {-50, -20, -10, 0, -20, 0, 10, 0, -80, -20, 0, -10, -10, -10, 10, 0, 40, -50, 0, 0},
};

TEST(CastAffinity, EveryPairOfCastIdsAgainstTheGivenTable) {
    for (int32_t a = 0; a < CAST_COUNT; ++a) {
        for (int32_t b = 0; b < CAST_COUNT; ++b) {
            // Rows and columns start at cast id 1, so id 1 with id 5 reads row 0, column 4, which
            // is 60. Id 0 and the ids above 20 have no row and must give 0.
            const bool named = a >= 1 && a <= 20 && b >= 1 && b <= 20;
            const int32_t expected = named ? GIVEN_AFFINITY[a - 1][b - 1] : 0;
            EXPECT_EQ(castAffinity(a, b), expected) << a << ", " << b;
            // The function is checked in both directions, so the answer can't depend on which of
            // the two is named first.
            EXPECT_EQ(castAffinity(a, b), castAffinity(b, a)) << a << ", " << b;
        }
        EXPECT_EQ(castAffinity(a, a), 0) << a;
    }
    EXPECT_EQ(castAffinity(12, 13), 100);
    // A pair with no character, or with a visitor or the android on a
    // roster, gets on with nobody: the triangular reading would have gone
    // before or past its table.
    EXPECT_EQ(castAffinity(0, 7), 0);
    // Ids outside the table may come first or second, below or above it. Each must give 0 without
    // a lookup.
    EXPECT_EQ(castAffinity(25, 3), 0);
    EXPECT_EQ(castAffinity(-1, 3), 0);
    EXPECT_EQ(castAffinity(3, 1000), 0);
}

TEST(OutingAcceptance, OnlyTheNamedCharactersHaveChances) {
    // The result is not a percentage capped at 100: this pair gives 102, and the loop below allows
    // up to 120.
    EXPECT_EQ(outingAcceptanceChance(1, 2, 0), 102);
    EXPECT_EQ(outingAcceptanceChance(1, 1, 3), 0) << "nobody asks itself";
    // Cast ids from records, where the unchecked table was read before and
    // past its rows.
    for (auto [proposer, invitee, kind] : {std::tuple{0, 3, 1}, {3, 0, 1}, {21, 3, 0}, {3, 26, 0}, {-4, 3, 0},
                                           {3, 4, -1}, {3, 4, 8}}) {
        EXPECT_EQ(outingAcceptanceChance(proposer, invitee, kind), 0) << proposer << " " << invitee << " " << kind;
    }
    for (int32_t p = 1; p <= 20; ++p)
        for (int32_t v = 1; v <= 20; ++v)
            for (int32_t k = 0; k < OUTING_KINDS; ++k) {
                // The assertions in this loop stop the test at the first value out of range, so a
                // broken table does not print a line for each combination.
                const int32_t chance = outingAcceptanceChance(p, v, k);
                ASSERT_GE(chance, 0);
                ASSERT_LE(chance, 120);
            }
}

}  // namespace
