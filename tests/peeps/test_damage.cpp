// Damage, healing and the hazards of a cell.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "people_fixture.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

using support::PeopleTest;
using support::SmallWorld;

// One tile serves all the placements, so records placed in the same test share a cell, and one
// tile flag or force field value reaches them together.
constexpr int32_t X = 250;
constexpr int32_t Y = 250;

// Flattens the queue in order, entry by entry, and drops the zero words of a phrase, so a test can
// compare exact sequences such as {179, 206}. Only entries below queueCount are read, which is why
// setting queueCount to 0 is enough to start a fresh check.
std::vector<int32_t> queuedPhrases() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < gSpeechManager.queueCount; ++i)
        for (int16_t p : gSpeechManager.queue[i].phrase)
            if (p != 0) out.push_back(p);
    return out;
}

// Looks anywhere in the queue, so other phrases queued by the same hit do not disturb the answer.
bool queued(int32_t phrase) {
    for (int32_t p : queuedPhrases())
        if (p == phrase) return true;
    return false;
}

// Counts a request as open only in state 2; the player's whole array is scanned, so the position
// of a request does not matter.
int32_t openRepairRequests(int32_t player) {
    int32_t n = 0;
    for (const RepairRequest& r : gGameSession.players[player].repairRequests) n += r.state == 2 ? 1 : 0;
    return n;
}

class DamageTest : public PeopleTest {
protected:
    // Kind 1 is hurt through health, not hit points, so only health varies between callers; cash
    // and fun get the same fixed 8000. The reference points into the peep pool and must not be
    // used after the pool is reset.
    PeepRecord& colonist(int32_t health, int32_t owner = 1) {
        const int32_t s = SmallWorld::placePeep(1, X, Y, owner);
        PeepRecord& p = peep(s);
        p.state = PEEP_LIVE;
        p.health = health;
        p.cash = p.fun = 8000;
        return p;
    }
};

TEST_F(DamageTest, NamedColonistsAreHurtThroughTheirHealth) {
    // The attacker is a player number when positive and a special cause when negative. The result
    // is 1 only for the hit that kills, and dead must change with it.
    struct Case {
        const char* what;
        int32_t health, amount, attacker;
        int32_t expectedHealth, result;
        uint16_t dead;
    };
    // Cause -2 has a floor: 2500 - 1000 would be 1500, so health stops at 2000, while 2500 - 400 =
    // 2100 goes through whole. A health of 1500 is already under the floor and must not be raised
    // to it. Other causes stop at 0, as 500 - 900 shows.
    const Case cases[] = {
        {"no damage", 2500, 0, 1, 2500, 0, 0},
        {"the harm that never kills stops at 2000", 2500, 1000, -2, 2000, 0, 0},
        {"it takes what stays above 2000", 2500, 400, -2, 2100, 0, 0},
        {"below 2000 it takes nothing", 1500, 400, -2, 1500, 0, 0},
        {"a player's hit", 2500, 1000, 2, 1500, 0, 0},
        {"the silent cause", 2500, 1000, -3, 1500, 0, 0},
        {"a killing hit", 500, 900, 2, 0, 1, 1},
        {"a killing silent hit", 500, 900, -3, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied pool, so the colonist of the case before cannot
        // influence this one.
        gPeepManager.reset();
        PeepRecord& p = colonist(c.health);
        EXPECT_EQ(p.takeDamage(c.amount, c.attacker), c.result);
        EXPECT_EQ(p.health, c.expectedHealth);
        EXPECT_EQ(p.dead, c.dead);
        EXPECT_EQ(p.hitPoints, 1000) << "colonists keep their hit points";
    }
}

TEST_F(DamageTest, ADeadColonistTakesNoMoreAndCountsNoSecondDeath) {
    PeepRecord& p = colonist(300);
    EXPECT_EQ(p.takeDamage(500, 2), 1);
    // The death is counted for the owner of the colonist, player 1, and not for the attacker,
    // player 2.
    EXPECT_EQ(gGameSession.players[1].colonistDeaths, 1);
    EXPECT_EQ(p.takeDamage(500, 2), 0) << "no second kill for the attacker";
    EXPECT_EQ(gGameSession.players[1].colonistDeaths, 1);
    // A body frozen in a cryo unit has its health back, and stays dead.
    p.dead = 2;
    // With full health on a dead record, a check of health alone would let 20000 points kill it
    // again. The dead field has to decide, and health stays untouched.
    p.health = 10000;
    EXPECT_EQ(p.takeDamage(20000, 2), 0);
    EXPECT_EQ(p.health, 10000);
}

TEST_F(DamageTest, TheHurtPhraseComesAtMostOncePer400Ticks) {
    PeepRecord& p = colonist(9000);
    gGameMode.gameTick = 1000;
    p.takeDamage(10, 2);
    EXPECT_TRUE(queued(225));
    EXPECT_EQ(p.lastHurtPhraseTime, 1000u);
    gSpeechManager.queueCount = 0;
    // 1399 - 1000 = 399 ticks, one short of the interval, so the hit is silent; at 1400 the
    // interval is complete and the phrase returns.
    gGameMode.gameTick = 1399;
    p.takeDamage(10, 2);
    EXPECT_FALSE(queued(225));
    gGameMode.gameTick = 1400;
    p.takeDamage(10, 2);
    EXPECT_TRUE(queued(225));
    // Another player's colonist: nothing is said here, and the guard runs
    // the same so that both machines keep the same record.
    gSpeechManager.queueCount = 0;
    PeepRecord& other = colonist(9000, 2);
    other.takeDamage(10, 1);
    EXPECT_FALSE(queued(225));
    EXPECT_EQ(other.lastHurtPhraseTime, 1400u);
}

TEST_F(DamageTest, TheFirstHitOnAFullRobotAsksForRepair) {
    RobotRecord& r = robot(SmallWorld::placeRobot(41, X, Y, 1));
    EXPECT_EQ(r.takeDamage(100, 2), 0);
    EXPECT_EQ(openRepairRequests(1), 1);
    // The first request lands in entry 1, not in entry 0. It holds both the slot and the serial of
    // the robot.
    const RepairRequest& request = gGameSession.players[1].repairRequests[1];
    EXPECT_EQ(request.target, r.slot);
    EXPECT_EQ(request.targetSerial, r.serial);
    EXPECT_EQ(request.targetKind, 1);
    // The robot stood at 4900 of 5000 before this hit, so no second request is opened. Two hits of
    // 100 leave 4800, which is 96 percent.
    r.takeDamage(100, 2);
    EXPECT_EQ(openRepairRequests(1), 1) << "no longer at full strength";
    EXPECT_EQ(r.hitPoints, 4800);
    EXPECT_EQ(r.hitPercent, 96);
}

TEST_F(DamageTest, TheLocalPlayersUnitsAnnounceHalfAQuarterAndTheirEnd) {
    RobotRecord& r = robot(SmallWorld::placeRobot(41, X, Y, 1));
    // A maximum of 1000 makes the thresholds easy to cross: 400 is under half, 200 under a
    // quarter, and the last hit of 500 is cut off at 0. Phrase 179 comes first each time, then the
    // one for the threshold or the end.
    r.maxHitPoints = 1000;
    r.hitPoints = 1000;
    r.takeDamage(600, 2);  // 1000 -> 400: below half
    EXPECT_EQ(queuedPhrases(), (std::vector<int32_t>{179, 206}));
    gSpeechManager.queueCount = 0;
    r.takeDamage(200, 2);  // 400 -> 200: below a quarter
    EXPECT_EQ(queuedPhrases(), (std::vector<int32_t>{179, 207}));
    gSpeechManager.queueCount = 0;
    r.hitEffectCountdown = 0;
    EXPECT_EQ(r.takeDamage(500, 2), 1);
    EXPECT_EQ(queuedPhrases(), (std::vector<int32_t>{179, 199}));
    EXPECT_EQ(r.hitPoints, 0);
    EXPECT_EQ(r.hitPercent, 0);
    EXPECT_EQ(r.dead, 1);
    EXPECT_EQ(r.takeDamage(5, 2), 0) << "a wreck is not destroyed twice";

    gSpeechManager.queueCount = 0;
    RobotRecord& theirs = robot(SmallWorld::placeRobot(46, X, Y, 2));
    theirs.maxHitPoints = 1000;
    theirs.hitPoints = 1000;
    // The same two hits as before, 1000 to 400 to 200, cross both thresholds, so the silence comes
    // from the owner and not from the size of the damage.
    theirs.takeDamage(600, 1);
    theirs.takeDamage(200, 1);
    EXPECT_TRUE(queuedPhrases().empty()) << "another player's robot is silent here";
    EXPECT_EQ(theirs.hitPoints, 200);
}

TEST_F(DamageTest, HitEffectsComeAtMostEveryEightTicks) {
    PeepRecord& p = peep(SmallWorld::placePeep(47, X, Y, 0));
    p.takeDamage(10, 1);
    EXPECT_EQ(p.hitEffectCountdown, 8);
    // A countdown still running is neither restarted nor shortened by a hit. Only the effect is
    // held back: both hits of 10 are still taken from the 8000.
    p.hitEffectCountdown = 3;
    p.takeDamage(10, 1);
    EXPECT_EQ(p.hitEffectCountdown, 3);
    EXPECT_EQ(p.hitPoints, 8000 - 20);
}

TEST_F(DamageTest, TheHiddenCreatureIgnoresDamageAtFullStrength) {
    PeepRecord& p = peep(SmallWorld::placePeep(PEEP_KIND_HIDDEN_CREATURE, X, Y, 0));
    EXPECT_EQ(p.takeDamage(900, 1), 0);
    EXPECT_EQ(p.hitPoints, 1000);
    // Full strength is judged before the damage is taken. One point below 1000 is enough to lift
    // the protection, and 999 - 900 leaves 99.
    p.hitPoints = 999;
    p.takeDamage(900, 1);
    EXPECT_EQ(p.hitPoints, 99);
}

TEST_F(DamageTest, HealingRaisesHealthOrHitPointsUpToTheirMost) {
    PeepRecord& c = colonist(9500);
    c.heal(800);
    EXPECT_EQ(c.health, 10000);
    RobotRecord& r = robot(SmallWorld::placeRobot(41, X, Y));
    r.hitPoints = 1000;
    r.heal(1500);
    EXPECT_EQ(r.hitPoints, 2500);
    EXPECT_EQ(r.hitPercent, 50);
    // A very large amount shows that the result is cut to the maximum of 5000 and does not run
    // past it.
    r.heal(1 << 30);
    EXPECT_EQ(r.hitPoints, 5000);
    // A maximum of 0 (a damaged record) gives 0 percent, no division.
    r.maxHitPoints = 0;
    r.heal(1);
    EXPECT_EQ(r.hitPercent, 0);
}

TEST_F(DamageTest, TheGroundAndForceFieldsHurtWhoStandsOnThem) {
    PeepRecord& c = colonist(9000);
    PeepRecord& riding = colonist(9000);
    riding.activity = 26;
    RobotRecord& r = robot(SmallWorld::placeRobot(41, X, Y, 1));
    PeepRecord& wild = peep(SmallWorld::placePeep(47, X, Y, 0));
    PeepRecord& rodent = peep(SmallWorld::placePeep(62, X, Y, 0));
    gMapGrid.tileFlags[c.cell] |= TILE_FIELD_B;
    // All five stand in one cell, so one flag reaches them. The ground takes 2 points: 9000
    // becomes 8998 for the colonist on foot and 5000 becomes 4998 for the robot.
    for (WorldObject* o : std::initializer_list<WorldObject*>{&c, &riding, &r, &wild, &rodent}) o->applyCellHazards();
    EXPECT_EQ(c.health, 8998);
    EXPECT_EQ(riding.health, 9000) << "a rider is not on the ground";
    EXPECT_EQ(r.hitPoints, 4998);
    EXPECT_EQ(wild.hitPoints, 8000) << "unowned creatures do not mind the ground";

    // The ground flag has to go first, or the colonist would lose 2 more points below and hide
    // whether the force field struck it.
    gMapGrid.tileFlags[c.cell] &= ~TILE_FIELD_B;
    gMapGrid.forceField[c.cell] = 3;
    wild.applyCellHazards();
    rodent.applyCellHazards();
    c.applyCellHazards();
    EXPECT_EQ(wild.hitPoints, 8000 - 25);
    EXPECT_EQ(rodent.hitPoints, 500) << "rodents slip through";
    EXPECT_EQ(c.health, 8998) << "owned peeps are not struck";
    // The sign of the field matters: 3 cost the creature 25 points, -1 costs 50, which makes 75 in
    // all.
    gMapGrid.forceField[c.cell] = -1;
    wild.hitEffectCountdown = 0;
    wild.applyCellHazards();
    EXPECT_EQ(wild.hitPoints, 8000 - 75);
}

TEST_F(DamageTest, SlimeInTheCellSoilsAColonistAndAnnoysItNowAndThen) {
    PeepRecord& c = colonist(9000);
    c.dirtiness = 100;
    // Each slime fly takes one off the countdown. With two flies it reaches 0 on the second and
    // restarts at 400, and that restart is what triggers the voice line and its random draw.
    c.slimeAnnoyCountdown = 2;
    for (int32_t k = 0; k < 2; ++k) ASSERT_NE(gFlyPool.createFlyAt(0, c.pixelX, c.pixelY, 8, 58, 0), 0);
    ASSERT_EQ(gFlyPool.countFliesOfTypeInCell(c.cell, 58), 2);
    const uint32_t cursor = gRandomTable.mainCursor;
    c.applyCellHazards();
    EXPECT_EQ(c.dirtiness, 120) << "10 for each slime fly";
    EXPECT_EQ(c.slimeAnnoyCountdown, 400) << "run out on the second and restarted";
    EXPECT_EQ(gRandomTable.mainCursor, cursor + 1) << "one draw for the voice line";
    c.activity = 10000;  // not available: no draw at all
    // At 1 the countdown runs out again during the next call, so the unchanged cursor shows that
    // being unavailable suppresses the draw. The dirt still rises by 2 x 10, from 120 to 140.
    c.slimeAnnoyCountdown = 1;
    c.applyCellHazards();
    EXPECT_EQ(gRandomTable.mainCursor, cursor + 1);
    EXPECT_EQ(c.dirtiness, 140);
    PeepRecord& wild = peep(SmallWorld::placePeep(47, X, Y, 0));
    wild.applyCellHazards();
    EXPECT_EQ(wild.dirtiness, 0) << "only owned people mind the slime";
}

TEST_F(DamageTest, FliesThatCannotSeeAConcealedCreatureMissIt) {
    PeepRecord& worm = peep(SmallWorld::placePeep(PEEP_KIND_PROTEAN_WORM, X, Y, 0));
    worm.concealed = 1;
    // Two flies that differ only in type, 31 and 44. Concealment stops the first and not the
    // second; once the worm is visible, type 31 takes its 500 as well.
    const int32_t spit = gFlyPool.createFlyAt(2, worm.pixelX, worm.pixelY, 30, 31, 0);
    const int32_t other = gFlyPool.createFlyAt(2, worm.pixelX, worm.pixelY, 30, 44, 0);
    ASSERT_NE(spit, 0);
    ASSERT_NE(other, 0);
    EXPECT_EQ(worm.hitByFly(spit, 500), 0);
    EXPECT_EQ(worm.hitPoints, 40000);
    worm.hitByFly(other, 500);
    EXPECT_EQ(worm.hitPoints, 39500);
    worm.concealed = 0;
    worm.hitEffectCountdown = 0;
    worm.hitByFly(spit, 500);
    EXPECT_EQ(worm.hitPoints, 39000);
    worm.hitByFly(0, 500);  // no fly there: nothing
    EXPECT_EQ(worm.hitPoints, 39000);
}

TEST_F(DamageTest, AFlyHitAndLeftAliveFlashes) {
    const int32_t s = gFlyPool.createFlyAt(0, X * 8 + 4, Y * 8 + 4, 8, 44, 0);
    ASSERT_NE(s, 0);
    FlyRecord& f = gFlyPool.records[s];
    // Current and maximum strength are raised together so that a hit of 100 leaves the fly alive;
    // the flash word is set for a survivor.
    f.maxHitPoints = f.hitPoints = 1000;
    EXPECT_EQ(f.takeDamage(100, 1), 0);
    EXPECT_EQ(f.typeI16(FLY_WORD_HIT_FLASH), 200);
    // Low over a force field, an unowned fly is struck.
    gMapGrid.forceField[f.cell] = -4;
    f.height = 100;
    f.applyCellHazards();
    // 1000 - 100 from the hit leaves 900, and the negative field takes 50.
    EXPECT_EQ(f.hitPoints, 850);
}

TEST_F(DamageTest, ARecordParkedOffTheMapReadsNoCell) {
    PeepRecord& c = colonist(9000);
    c.hidden = 1;
    c.setPosition(0, 0, 8);  // the tile (0, 0): not on the diamond
    ASSERT_EQ(c.cell, -1);
    c.applyCellHazards();  // reads nothing; the sanitizer run shows it
    EXPECT_EQ(c.health, 9000);
    c.tileX = 499;
    c.tileY = 499;
    // The bad number, 125749, is written straight into the record because setPosition gave -1 for
    // a place off the map. Both kinds of invalid cell must be turned away before any map array is
    // indexed.
    c.cell = 125499 + 250;  // a cell past the arrays, as a damaged record holds
    c.applyCellHazards();
    EXPECT_EQ(c.health, 9000);
}

}  // namespace
