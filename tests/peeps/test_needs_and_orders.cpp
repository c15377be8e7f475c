// The mood from the needs, the clamping of the needs, availability and the
// pending orders.
#include <gtest/gtest.h>

#include "people_fixture.h"
#include "structures/structure_manager.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// Checks on single peep records, made by calling one method at a time without running the tick
// pass. A test takes a placed colonist whose needs are all good, overwrites the needs or the order
// fields, then reads back the return value or the record. The needs are written raw and unclamped,
// which lets a test hand over values outside 0 to 10000. The mood comes back from computeMood,
// while clampNeeds also stores it in happiness and happinessCopy.
class NeedsTest : public PeopleTest {
protected:
    PeepRecord& colonist() {
        PeepRecord& p = peep(SmallWorld::placePeep(1, 250, 250));
        setNeeds(p, 10000, 10000, 0, 0, 0, 0, 10000);
        return p;
    }
    static void setNeeds(PeepRecord& p, int32_t cash, int32_t fun, int32_t stress, int32_t hunger,
                         int32_t tiredness, int16_t dirtiness, int32_t health) {
        p.cash = cash;
        p.fun = fun;
        p.stress = stress;
        p.hunger = hunger;
        p.tiredness = tiredness;
        p.dirtiness = dirtiness;
        p.health = health;
    }
};

TEST_F(NeedsTest, TheMoodWeighsTheNeedsScores) {
    PeepRecord& p = colonist();
    EXPECT_EQ(p.computeMood(), 10000) << "every need at its good end";
    setNeeds(p, 0, 0, 10000, 10000, 10000, 10000, 0);
    EXPECT_EQ(p.computeMood(), 0) << "every need at its bad end";
    struct Case {
        const char* what;
        int32_t cash, fun, stress;
        int32_t expected;
    };
    // With the others good, each term is score x weight / 100 truncated
    // toward zero: 1500 for cash or fun at their best, 1400 for the others.
    const Case cases[] = {
        {"cash at 2499 scores -5, a term of 0", 2499, 10000, 0, 0 + 1500 + 7000},
        {"cash in the middle band", 5000, 10000, 0, 750 + 1500 + 7000},
        {"a stress of 6000", 10000, 10000, 6000, 1500 + 1500 + 420 + 5600},
        {"a fun of 100", 10000, 100, 0, 1500 - 1800 + 7000},
    };
    // The weights are 15 for cash and fun and 14 for the rest. A fun of 100 scores 5 x 100 - 12500
    // = -12000, a term of -1800. A cash of 2499 scores -5, and -75 / 100 truncates to 0, not to
    // -1.
    for (const Case& c : cases) {
        setNeeds(p, c.cash, c.fun, c.stress, 0, 0, 0, 10000);
        EXPECT_EQ(p.computeMood(), c.expected) << c.what;
    }
}

TEST_F(NeedsTest, EmphasisDoublesANeedsWeight) {
    PeepRecord& p = colonist();
    setNeeds(p, 10000, 10000, 0, 0, 0, 0, 3000);  // health scores 1000
    const int32_t plain = p.computeMood();
    EXPECT_EQ(plain, (1500 + 1500 + 140 + 5600) * 100 / 100);
    gPeepManager.characterTemplates[0].words[85] = 1;  // health emphasised
    // Doubling the 14 of health makes the weights add up to 114, so the sum is scaled back by 100
    // / 114: 8880 becomes 7789.
    EXPECT_EQ(p.computeMood(), (1500 + 1500 + 280 + 5600) * 100 / 114);
}

TEST_F(NeedsTest, AffectionAndCompanyMakeTheMoodFull) {
    PeepRecord& p = colonist();
    setNeeds(p, 0, 0, 10000, 10000, 10000, 10000, 0);
    p.affectionCastId = 4;
    EXPECT_EQ(p.computeMood(), 10000);
    p.affectionCastId = -1;
    p.hasCompanion = 1;
    EXPECT_EQ(p.computeMood(), 0) << "a companion away gives nothing";
    // The companion counts only while companyTicks is above 0, and then it overrides even needs
    // that are all at their worst.
    p.companyTicks = 5;
    EXPECT_EQ(p.computeMood(), 10000);
}

TEST_F(NeedsTest, ClampingSeesTheCashBeforeItIsClamped) {
    PeepRecord& p = colonist();
    setNeeds(p, -500, 12000, -3, 20000, -1, 15000, 10001);
    p.clampNeeds();
    EXPECT_EQ(p.cash, 0);
    EXPECT_EQ(p.fun, 10000);
    EXPECT_EQ(p.stress, 0);
    EXPECT_EQ(p.hunger, 10000);
    EXPECT_EQ(p.tiredness, 0);
    EXPECT_EQ(p.dirtiness, 10000);
    EXPECT_EQ(p.health, 10000);
    // cash -500 scores 5 x -500 - 12500 = -15000: the mood saw it.
    PeepRecord& q = colonist();
    // Only the cash differs from p, and both end up clamped to 0, so a difference in happiness can
    // only come from the cash as it was before.
    setNeeds(q, 0, 12000, -3, 20000, -1, 15000, 10001);
    q.clampNeeds();
    EXPECT_LT(p.happiness, q.happiness);
    EXPECT_EQ(p.happinessCopy, p.happiness);
}

TEST_F(NeedsTest, APeepIsAvailableOutsideMeetingsAndConversations) {
    PeepRecord& p = colonist();
    p.activity = 9999;
    EXPECT_TRUE(p.isAvailable());
    p.activity = 10000;
    EXPECT_FALSE(p.isAvailable());
    p.activity = 1;
    // The activity is back at an allowed value, so the partner alone refuses here; a negative
    // partner counts too.
    p.conversationPartner = -4;
    EXPECT_FALSE(p.isAvailable());
}

TEST_F(NeedsTest, PendingOrdersRefuseWhatTheyCannotBind) {
    PeepRecord& p = colonist();
    EXPECT_EQ(p.setPendingOrder(59, 0), 1);
    EXPECT_EQ(p.pendingOrderCode, 59);
    EXPECT_EQ(p.pendingOrderStructure, -2);
    // The slot 12 is not kept: this order stores the marker -3 in its place, as order 59 stores
    // -2.
    EXPECT_EQ(p.setPendingOrder(65, 12), 1);
    EXPECT_EQ(p.pendingOrderStructure, -3);

    // Structure 0, a bed that is gone, slots outside the records: the
    // order stays as it was, and the answer is 0.
    for (int32_t bad : {0, -7, STRUCTURE_SLOTS, 40000}) {
        EXPECT_EQ(p.setPendingOrder(45, bad), 0) << bad;
        EXPECT_EQ(p.pendingOrderCode, 65) << bad;
        EXPECT_EQ(p.pendingOrderStructure, -3) << bad;
    }
    p.assignedStructure = 0;
    EXPECT_EQ(p.setPendingOrder(35, 8), 0) << "order 35 takes the bed, not the slot";
    EXPECT_EQ(p.pendingOrderCode, 65);

    p.orderWalkToTile(260, 240);
    EXPECT_EQ(p.pendingOrderCode, 48);
    EXPECT_EQ(p.pendingOrderStructure, -1);
    EXPECT_EQ(p.walkOrderTileX(), 260u);
    EXPECT_EQ(p.walkOrderTileY(), 240u);
    EXPECT_EQ(p.jobTarget, 0);
    // No pair shares a coordinate with 260, 240, so writing even one half of a refused tile would
    // show.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{-1, 250}, std::pair{250, 500}, std::pair{499, 499}}) {
        p.orderWalkToTile(x, y);  // off the map: refused alike on both machines
        EXPECT_EQ(p.walkOrderTileX(), 260u);
        EXPECT_EQ(p.walkOrderTileY(), 240u);
    }
}

}  // namespace
