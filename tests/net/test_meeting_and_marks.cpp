// The two simulation routines the panels' chores end in: the fee of an
// arranged meeting (chore 12) and the list marks of a structure setting 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "chore_world.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/building_marks.h"
#include "structures/structure_manager.h"

namespace {

using support::SmallWorld;
using support::TEST_TYPE_A;
using support::testStructureType;

PeepRecord& peep(int32_t slot) { return *gPeepManager.peepInSlot(slot); }

// A world in which player 1 has two living people in the roster, two tiles apart, and 100,000
// credits. The slots are kept in members so that a case can reach them through the fixture it is
// given.
class MeetingFee : public ChoreWorld {
public:
    void SetUp() override {
        ChoreWorld::SetUp();
        first = member(1, 250);
        second = member(2, 252);
        // member() gives 0 when no one could be placed, so a product of 0 catches a failure of
        // either.
        ASSERT_NE(first * second, 0);
    }
    static int32_t member(int32_t kind, int32_t x) {
        const int32_t s = SmallWorld::placePeep(kind, x, 250, 1);
        if (s == 0) return 0;
        peep(s).state = PEEP_LIVE;
        gGameSession.addToRoster(1, s);
        return s;
    }
    // Takes the serials apart from the slots, so that a test can send one that does not fit the
    // person in the slot.
    int32_t meet(uint32_t firstSerial, uint32_t secondSerial) {
        return run(CHORE_ARRANGE_MEETING,
                   {static_cast<uint32_t>(first), firstSerial, static_cast<uint32_t>(second), secondSerial});
    }
    int32_t meet() { return meet(peep(first).serial, peep(second).serial); }
    int32_t first = 0;
    int32_t second = 0;
};

TEST_F(MeetingFee, AMeetingRaisesBothRelationshipsAndCostsAHundredCredits) {
    struct Case {
        const char* what;
        std::function<void(MeetingFee&)> before;
        int32_t credits;
        int32_t towardsSecond;
        int32_t towardsFirst;
    };
    const auto none = [](MeetingFee&) {};
    // A meeting adds 25,000 to both values and the cap holds at 100,000: 90,000 + 25,000 stops at
    // 100,000, while -100,000 + 25,000 gives -75,000. A refused meeting moves neither the credits
    // nor the relationships: with 99 credits, 99 stay.
    const Case cases[] = {
        {"normal", none, 100000 - 100, 25000, 25000},
        {"exactly 100 credits",
         [](MeetingFee&) { gGameSession.players[1].credits = 100; }, 0, 25000, 25000},
        {"99 credits", [](MeetingFee&) { gGameSession.players[1].credits = 99; }, 99, 0, 0},
        {"clamped at 100,000",
         [](MeetingFee& t) {
             // Relationship values are stored by the other person's place in the roster, not by
             // slot.
             peep(t.first).relationships[peep(t.first).rosterIndexOf(t.second)] = 90000;
             peep(t.second).relationships[peep(t.second).rosterIndexOf(t.first)] = -100000;
         },
         100000 - 100, 100000, -75000},
        {"neither in the roster",
         [](MeetingFee&) { std::fill(std::begin(gGameSession.players[1].roster), std::end(gGameSession.players[1].roster), 0); },
         100000, 0, 0},
        {"the second one dead", [](MeetingFee& t) { peep(t.second).dead = 1; }, 100000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the world for the case, since the one before may have spent credits and moved
        // relationships.
        SetUp();
        c.before(*this);
        meet();
        EXPECT_EQ(gGameSession.players[1].credits, c.credits);
        EXPECT_EQ(peep(first).getRelationshipValue(second), c.towardsSecond);
        EXPECT_EQ(peep(second).getRelationshipValue(first), c.towardsFirst);
    }
}

TEST_F(MeetingFee, AStaleSerialChangesNothing) {
    meet(peep(first).serial, peep(second).serial + 1);
    EXPECT_EQ(gGameSession.players[1].credits, 100000);
    EXPECT_EQ(peep(first).getRelationshipValue(second), 0);
    EXPECT_EQ(peep(second).getRelationshipValue(first), 0);
}

class BuildingMarks : public ChoreWorld {};

TEST_F(BuildingMarks, OnlyListPlacesInsideTheTableAreMarked) {
    types.add(TEST_TYPE_A, testStructureType(1));
    struct Placed {
        int32_t x;
        int32_t word;
    };
    // The list-slot words of six structures of player 1, one of player 2.
    const Placed placed[] = {{200, 0}, {204, 1}, {208, 18}, {212, 19}, {216, 0xFFFF}, {220, 40000}};
    int32_t firstSlot = 0;
    for (const Placed& p : placed) {
        int32_t slot = 0;
        world->placeStructure(p.x, 200, TEST_TYPE_A, 1, &slot);
        ASSERT_NE(slot, 0);
        // The word is unsigned, so 0xFFFF and 40000 stay large numbers beyond the table's end; a
        // word of 0 leaves no mark either.
        gStructureManager.structureAt(slot)->backLinkIndex = static_cast<uint16_t>(p.word);
        if (firstSlot == 0) firstSlot = slot;
    }
    int32_t theirs = 0;
    world->placeStructure(230, 200, TEST_TYPE_A, 2, &theirs);
    ASSERT_NE(theirs, 0);
    // 5 would be a good place in the table; that it stays unmarked shows that the other player's
    // structures are passed over.
    gStructureManager.structureAt(theirs)->backLinkIndex = 5;
    // 7 is neither result, so an entry the chore failed to write would show.
    std::fill(std::begin(gBuildingListFlags), std::end(gBuildingListFlags), 7);

    const uint32_t serial = gStructureManager.structureAt(firstSlot)->serial;
    // The chore names one structure, yet the marks come from the words of the player's others as
    // well: place 18 belongs to the third.
    EXPECT_EQ(run(CHORE_STRUCTURE_SETTING, {4, static_cast<uint32_t>(firstSlot), serial, 3}), 1);
    for (int32_t n = 0; n < BUILDING_LIST_FLAGS; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(gBuildingListFlags[n], n == 1 || n == 18 ? 1 : 0);
    }
}

}  // namespace
