// The power balance over small settlements laid straight into the records.
#include <deque>
#include <vector>

#include "session/game_session.h"
#include "structures/structure_types.h"
#include "structure_test.h"

namespace {

// Checks how balancePower shares out power: rationing by class, the load on the plants, the
// player's class switches and the ranking of domes. Tests lay structures straight into the records
// with put, mark the player dirty and balance, then read the results from the structures and from
// the PlayerRecord. The array here is the serving order those tests start from: the position is
// the rank and the value is the class, so class 3 comes before class 1 and class 1 before class 2.
constexpr uint16_t DEFAULT_PRIORITY[9] = {0, 6, 7, 8, 4, 3, 1, 2, 5};

class PowerTest : public StructureTest {
protected:
    // The base set-up runs first so that it cannot overwrite these values. A slotBound of 1 leaves
    // no structure in range until put raises it, and the flags switch every class on.
    void SetUp() override {
        StructureTest::SetUp();
        m_.slotBound = 1;
        for (int32_t k = 0; k < 9; ++k) gGameSession.players[1].powerPriority[k] = DEFAULT_PRIORITY[k];
        for (uint32_t& f : gGameSession.tail.powerFlags) f = 1;
    }
    // A live structure of the type with a definition that uses or yields power.
    StructureRecord& put(int32_t slot, int32_t type, int32_t use, int32_t output = 0, int32_t owner = 1,
                         int32_t x = 250, int32_t y = 250) {
        // The definition is copied so that a test can choose its power figures without changing
        // the type table shared by all structures.
        defs_.emplace_back(*structureTypeDef(type));
        defs_.back().powerUse = static_cast<int16_t>(use);
        defs_.back().powerOutput = static_cast<int16_t>(output);
        StructureRecord& r = m_.records[slot];
        r = StructureRecord{};
        r.state = STRUCTURE_ACTIVE;
        r.type() = static_cast<int16_t>(type);
        r.typeCopy() = r.type();
        r.definition = &defs_.back();
        r.owner = static_cast<int16_t>(owner);
        r.slot = static_cast<int16_t>(slot);
        r.serial = static_cast<uint32_t>(500 + slot);
        r.tileX = static_cast<int16_t>(x);
        r.tileY = static_cast<int16_t>(y);
        r.centreX = static_cast<uint16_t>(x);
        r.centreY = static_cast<uint16_t>(y);
        r.switchedOn = 1;
        // slotBound stays one past the highest slot laid, so the balance reaches all of them
        // whatever order they are put in.
        if (slot + 1 > m_.slotBound) m_.slotBound = slot + 1;
        return r;
    }
    void balance(int32_t player = 1) {
        // The flag is raised first because the records were edited directly, without the calls
        // that would raise it. The balance leaves it at 0.
        m_.powerDirty[player] = 1;
        m_.balancePower(player);
    }
    PlayerRecord& p_ = gGameSession.players[1];
    // A deque keeps its elements in place when more are added at the end, so the definition
    // pointers in the records stay valid. A growing vector would move them.
    std::deque<StructureTypeDef> defs_;
};

TEST_F(PowerTest, ADeficitOf400RationsOneUnitLess) {
    struct Case {
        int32_t deficit;
        int32_t handedOut;
        uint16_t secondPowered;
    };
    // The deficit is divided by 400, rounded down, and taken off the demand of 6. 399 takes
    // nothing off; 400 leaves 5, so the first consumer gets 3 and the 2 left over are too few for
    // the second; 800 leaves 4 with the same outcome.
    for (const Case& c : {Case{0, 6, 1}, Case{399, 6, 1}, Case{400, 3, 0}, Case{800, 3, 0}}) {
        SCOPED_TRACE(c.deficit);
        put(1, 5, 0, 10);
        put(2, 2, 3);    // class 1
        put(3, 75, 3);   // class 2, served after class 1
        p_.powerDeficit = c.deficit;
        balance();
        EXPECT_EQ(p_.powerDemandTotal, 6);
        EXPECT_EQ(p_.lastPowerDemand, 6);
        EXPECT_EQ(p_.powerOutputTotal, 10);
        EXPECT_EQ(p_.powerHandedOut, c.handedOut);
        EXPECT_EQ(m_.records[2].powered, 1);
        EXPECT_EQ(m_.records[3].powered, c.secondPowered);
        EXPECT_EQ(m_.records[3].operating, c.secondPowered);
        EXPECT_EQ(m_.powerDirty[1], 0u);
    }
}

// With 8 to give, class 3 takes 4, the first consumer of class 1 takes the other 4, and slot 4
// finds nothing left. Serving stops there, and whatever comes later in the order keeps the state
// it had.
TEST_F(PowerTest, RationingServesClassesInOrderAndEndsAtTheFirstMisfit) {
    put(1, 5, 0, 30);
    put(2, 2, 4);    // class 1
    put(3, 80, 4);   // class 3, served before class 1
    put(4, 13, 4);   // class 1, does not fit
    put(5, 75, 1).powered = 1;   // class 2, after the misfit: keeps its power
    put(6, 76, 1).powered = 0;   // class 2, after the misfit: stays unpowered
    put(7, 40, 2).powered = 1;   // in no class: untouched while rationing
    put(8, 116, 2).powered = 0;
    p_.powerDeficit = 400 * 10;  // 18 asked, 8 available
    balance();
    EXPECT_EQ(m_.records[3].powered, 1);
    EXPECT_EQ(m_.records[2].powered, 1);
    EXPECT_EQ(m_.records[4].powered, 0) << "the first that does not fit";
    // It stays powered from before, yet its unit is not in powerHandedOut or in classPower[2].
    EXPECT_EQ(m_.records[5].powered, 1);
    EXPECT_EQ(m_.records[6].powered, 0);
    EXPECT_EQ(m_.records[7].powered, 1);
    EXPECT_EQ(m_.records[8].powered, 0);
    EXPECT_EQ(p_.powerHandedOut, 8);
    EXPECT_EQ(p_.classPower[3], 4);
    EXPECT_EQ(p_.classPower[1], 4);
    EXPECT_EQ(p_.classPower[2], 0);
    EXPECT_EQ(m_.records[1].plantLoad, 30) << "a rationed plant runs flat out";

    // The order is the player's: class 1 first now.
    p_.powerPriority[5] = 1;
    p_.powerPriority[6] = 3;
    balance();
    EXPECT_EQ(m_.records[2].powered, 1);
    EXPECT_EQ(m_.records[4].powered, 1);
    EXPECT_EQ(m_.records[3].powered, 0);
    EXPECT_EQ(p_.classPower[1], 8);

    // With enough power even the classless are powered.
    p_.powerDeficit = 0;
    balance();
    // Without a deficit nothing is rationed, so the whole demand of 18 is handed out.
    for (int32_t s = 2; s <= 8; ++s) EXPECT_EQ(m_.records[s].powered, 1) << s;
    EXPECT_EQ(p_.classPower[0], 4) << "types 40 and 116 count in class 0";
    EXPECT_EQ(p_.powerHandedOut, 18);
}

// The demand of 7 fills the lava plant's 5 first, the solar plant takes the remaining 2, and the
// iridium plants stay idle. The total of 15 leaves out the 50 of the dry plant.
TEST_F(PowerTest, ThePlantsTakeTheLoadLavaSolarIridium) {
    put(1, 7, 0, 5).plantFuel = 100;
    put(2, 6, 0, 5);
    put(3, 5, 0, 5);
    put(4, 7, 0, 50).plantFuel = 0;  // dry: powered, but yields nothing
    put(5, 2, 7);
    balance();
    EXPECT_EQ(m_.records[3].plantLoad, 5);
    EXPECT_EQ(m_.records[2].plantLoad, 2);
    EXPECT_EQ(m_.records[1].plantLoad, 0);
    EXPECT_EQ(m_.records[4].plantLoad, 0);
    EXPECT_EQ(m_.records[4].powered, 1);
    EXPECT_EQ(p_.powerOutputTotal, 15);
    // A single unit of fuel is enough for the plant's full 50 to count, which makes 65.
    m_.records[4].plantFuel = 1;
    balance();
    EXPECT_EQ(p_.powerOutputTotal, 65);
    EXPECT_EQ(m_.records[1].plantLoad, 0) << "the fuelled iridium plants come last";
    EXPECT_EQ(m_.records[4].plantLoad, 0);
}

// setSwitchedOn acts at once, but the next balance sets switchedOn again from the class switch. No
// plant is laid here: without a deficit, consumers are powered whatever the output is.
TEST_F(PowerTest, SwitchingOffLastsOnlyUnderPlayerOnesClassSwitch) {
    StructureRecord& a = put(1, 2, 3);
    StructureRecord& light = put(2, 97, 2);
    StructureRecord& repair = put(3, 40, 2);
    StructureRecord& theirs = put(4, 2, 3, 0, 2);
    balance();
    balance(2);
    a.setSwitchedOn(0);
    EXPECT_EQ(a.powered, 0);
    EXPECT_EQ(a.operating, 0);
    EXPECT_EQ(m_.powerDirty[1], 1u);
    // Called directly rather than through balance, because setSwitchedOn has already raised the
    // flag itself.
    m_.balancePower(1);
    EXPECT_EQ(a.switchedOn, 1);
    EXPECT_EQ(a.powered, 1);

    gGameSession.tail.powerFlags[1] = 0;
    gGameSession.tail.powerFlags[0] = 0;
    balance();
    balance(2);
    EXPECT_EQ(a.switchedOn, 0);
    EXPECT_EQ(a.powered, 0);
    EXPECT_EQ(light.powered, 0);
    EXPECT_EQ(repair.powered, 0) << "a classless consumer falls under class 0";
    EXPECT_EQ(theirs.powered, 1) << "the switches are player 1's";
    // Consumers that are switched off still count as demand: 3 + 2 + 2.
    EXPECT_EQ(p_.powerDemandTotal, 7);
    EXPECT_EQ(p_.powerHandedOut, 0);
    gGameSession.tail.powerFlags[1] = 1;
    gGameSession.tail.powerFlags[0] = 1;
    balance();
    EXPECT_EQ(a.powered, 1);
    EXPECT_EQ(light.powered, 1);
}

// Losing power marks the structure with -1 and asks a neighbour 20 tiles away to refresh, but not
// one 30 tiles away. Gaining power marks the structure alone, with 1.
TEST_F(PowerTest, PowerChangesAskForSight) {
    StructureRecord& a = put(1, 2, 3);
    StructureRecord& near = put(2, 3, 0, 0, 1, 270, 250);
    StructureRecord& beyond = put(3, 3, 0, 0, 1, 280, 250);
    a.powered = 1;
    for (StructureRecord* r : {&a, &near, &beyond}) r->sightRefresh = 0;
    a.setPowered(1);
    EXPECT_EQ(a.sightRefresh, 0) << "nothing changed";
    a.setPowered(0);
    EXPECT_EQ(a.sightRefresh, -1);
    EXPECT_EQ(near.sightRefresh, 1);
    EXPECT_EQ(beyond.sightRefresh, 0);
    a.sightRefresh = 0;
    near.sightRefresh = 0;
    a.setPowered(1);
    EXPECT_EQ(a.sightRefresh, 1);
    EXPECT_EQ(near.sightRefresh, 0);
    EXPECT_EQ(a.operating, 1);
    // A corridor that needs no power is not set to work by power alone.
    StructureRecord& corridor = put(4, 93, 0);
    corridor.operating = 0;
    corridor.setPowered(1);
    EXPECT_EQ(corridor.operating, 0);
}

// Type 35 is the bridge the distances are measured from. They are compared as squares, so 20 tiles
// count as 400, and equal distances are ranked in slot order. The nearest dome gets rank 0.
TEST_F(PowerTest, DomesAreRankedByTheirDistanceFromTheBridge) {
    put(1, 35, 0, 0, 1, 250, 250);
    put(2, 123, 0, 0, 1, 270, 250);  // 400
    put(3, 124, 0, 0, 1, 250, 260);  // 100
    put(4, 125, 0, 0, 1, 240, 250);  // 100, after slot 3
    put(5, 123, 0, 0, 1, 251, 250);  // 1
    put(6, 123, 0, 0, 2, 250, 250);  // another player's
    // The 77 is a marker: it has to survive, since player 1's balance must not rank a dome of
    // player 2.
    m_.records[6].domeRank = 77;
    balance();
    EXPECT_EQ(m_.records[5].domeRank, 0);
    EXPECT_EQ(m_.records[3].domeRank, 1);
    EXPECT_EQ(m_.records[4].domeRank, 2);
    EXPECT_EQ(m_.records[2].domeRank, 3);
    EXPECT_EQ(m_.records[6].domeRank, 77);
}

// getPowerClass answers 0 both for members of class 0 and for types in no class. isInPowerClass
// tells them apart: type 97 belongs to class 0, while 40, 116 and 5 belong to none.
TEST_F(PowerTest, PowerClassesFollowTheTable) {
    struct Case {
        int32_t type, powerClass;
    };
    for (const Case& c : {Case{97, 0}, Case{2, 1}, Case{118, 1}, Case{75, 2}, Case{120, 2}, Case{80, 3},
                          Case{40, 0}, Case{116, 0}, Case{5, 0}}) {
        put(1, c.type, 1);
        EXPECT_EQ(m_.getPowerClass(1), c.powerClass) << c.type;
        // The loop goes one past the last class, 8, where the answer must be no as well.
        for (int32_t k = 0; k < 10; ++k)
            EXPECT_EQ(m_.isInPowerClass(1, k), k == c.powerClass && c.type != 40 && c.type != 116 && c.type != 5)
                << c.type << " " << k;
    }
}

}  // namespace
