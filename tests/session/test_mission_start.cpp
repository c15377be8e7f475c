// A mission's start: on its map file or on the settlement a won mission
// left (keeping the campaign's carry-over and progress), its events and
// reserves, the briefing or the game screen, the couple flag, a start that
// fires no win, a map that cannot be read, and the restart.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "support/small_world.h"
#include "world/map_files.h"
#include "session_fixture.h"

namespace {

using support::SmallWorld;

// The row of the availability table that governs a build item.
int32_t availabilityRow(int32_t item) {
    // Returns the first row that names the item, or -1 when no row does. The caller checks for -1
    // before using the result as an index.
    for (int32_t r = 0; r < AVAILABILITY_ROWS; ++r)
        if (AVAILABILITY_TABLE[r].buildItem == item) return r;
    return -1;
}

// Each test gets its own game folders holding one map, "moon", and a campaign "trip" of four
// missions that all name it. The map is written by the real save code, so a start goes through a
// real load.
class MissionStartTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        folders_ = std::make_unique<support::GameFolders>();
        // The map: a started world with player 1's bridge.
        {
            // The world lives in this inner block so that it is gone before the reset below.
            SmallWorld world(SmallWorld::StartedMap{}, 400);
            // Structure 5 of type 35 is the mark of this map: the tests look for it in record 5 to
            // tell whether the map is in force.
            world.putStructure(5, 35, 1, 240, 240);
            std::string why;
            ASSERT_TRUE(saveMapFile("moon", &why)) << why;
        }
        // Clears the world just saved. From here on, the bridge can be in the records only because
        // a start has read it from the file.
        support::resetGame();
        std::strcpy(gGameMode.userName, "ann");
        // The user's folders are made after the reset and under the name set just above, since the
        // settlement of a won mission is later read back for this user.
        ASSERT_EQ(gFileService.createUserFolders("ann"), 1);
        MissionManager& m = gMissionManager;
        std::memset(&m.campaign, 0, sizeof m.campaign);
        for (int32_t n = 0; n < 4; ++n) m.addMissionToCampaign("moon", -1);
        std::strcpy(m.campaignName, "trip");
        MissionRecord& first = m.campaign.missions[0];
        // Slots 0 and 1 hold the default losing events of a new mission, so the first one of its
        // own goes into slot 2 and the count must rise to 3 for it to take part.
        first.events[2] = support::missionEvent({{CONDITION_CREDITS, 900}}, ACTION_WIN);
        first.eventCount = 3;
    }
    void TearDown() override {
        // The folders go first, before the base class clears up the rest.
        folders_.reset();
        SessionTest::TearDown();
    }
    // startMission is given a map but no mission number, so missionIndex has to be set before the
    // call. What the start writes to the error stream is caught and dropped, to keep refused
    // starts out of the test output.
    static void start(int32_t mission, int32_t mapIndex, const char* name = "moon") {
        gMissionManager.missionIndex = mission;
        testing::internal::CaptureStderr();
        gMissionManager.startMission(name, mapIndex);
        testing::internal::GetCapturedStderr();
    }

    std::unique_ptr<support::GameFolders> folders_;
};

TEST_F(MissionStartTest, AMissionOnItsMapStartsWithItsEventsReservesAndBriefing) {
    MissionManager& m = gMissionManager;
    m.campaign.missions[0].reserveLevelA = 300;
    m.campaign.missions[0].reserveLevelB = 300;
    // With a limit of -1 the whole 2,500 carried credits arrive at the player below.
    m.campaign.missions[0].carriedCreditsLimit = -1;
    m.carryOver.carriedCredits = 2500;
    // These three are leftovers of an earlier mission: an icon, a lost result and a flag. The
    // start must clear them, or the new mission would begin as already lost.
    m.objectiveBar.slots[3].icon = 4;
    m.result = RESULT_LOST;
    m.fixedNeedsFlag = 1;
    start(0, -1);
    EXPECT_EQ(gGameMode.requestedState, 100) << "the briefing";
    EXPECT_EQ(m.eventCount, 3u);
    EXPECT_EQ(m.events[2].action, ACTION_WIN);
    EXPECT_STREQ(m.mapName, "moon.map");
    EXPECT_EQ(gStructureManager.records[5].type(), 35) << "the map's bridge";
    // The reserves go to players 1 to 4 alike. With both levels at 300 the air reserve is 180
    // times the level, 54,000, and the power reserve 100 times, 30,000.
    for (int32_t p = 1; p <= 4; ++p) {
        EXPECT_EQ(gGameSession.players[p].airReserve, 54000) << p;
        EXPECT_EQ(gGameSession.players[p].powerReserve, 30000) << p;
    }
    EXPECT_EQ(gGameSession.players[MISSION_PLAYER].credits, 2500) << "the carried credits";
    EXPECT_EQ(m.objectiveBar.slots[3].icon, 0);
    EXPECT_EQ(m.result, RESULT_RUNNING);
    EXPECT_EQ(m.fixedNeedsFlag, 0);

    // With the briefing skipped the game screen opens with the interface hidden.
    m.skipBriefing = 1;
    start(0, -1);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(gGameMode.rememberedSubState14, SUBSTATE_HIDDEN);
    // The request to skip holds for one start: it is cleared when used, so the next mission shows
    // its briefing again.
    EXPECT_EQ(m.skipBriefing, 0u);
}

TEST_F(MissionStartTest, AWinAlreadyMetAtTheStartDoesNotEndTheMission) {
    MissionManager& m = gMissionManager;
    // This condition holds from the first evaluation, so an evaluation during the start that let
    // wins through would end the mission at once. The event must also stay unfired, or it could
    // not bring the win later.
    m.campaign.missions[0].events[2] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_WIN);
    start(0, -1);
    EXPECT_EQ(m.result, RESULT_RUNNING);
    EXPECT_EQ(m.events[2].fired, 0);
    EXPECT_EQ(gGameMode.requestedState, 100);
}

TEST_F(MissionStartTest, BelowMinusTenTheMapPlaysWithoutEvents) {
    start(0, -10);
    // Mission 0 has three events in the campaign, so a count of 0 shows that they were left out
    // for this map index.
    EXPECT_EQ(gMissionManager.eventCount, 0u);
    EXPECT_EQ(gMissionManager.events[0].conditions[0].type, CONDITION_NO_BRIDGE) << "the defaults, not counted";
}

TEST_F(MissionStartTest, CouplesGoOutWhenTheMissionAllowsThePlacesForIt) {
    struct Case {
        std::initializer_list<int32_t> forbidden;
        uint32_t outings;
    };
    // Item 411 is needed by itself. Of 396 and 397 one is enough, and so is one of 412, 458 and
    // 547: forbidding the first two still leaves 547, and the outings stop when the third goes as
    // well.
    const Case cases[] = {
        {{}, 1},          {{411}, 0},      {{396}, 1}, {{396, 397}, 0},
        {{412, 458}, 1}, {{412, 458, 547}, 0},
    };
    for (const Case& c : cases) {
        MissionRecord& r = gMissionManager.campaign.missions[0];
        // Every case works on the same mission record, so all rows are allowed again first;
        // otherwise the items forbidden by earlier cases would add up.
        for (uint16_t& s : r.availability) s = 1;
        for (int32_t item : c.forbidden) {
            const int32_t row = availabilityRow(item);
            ASSERT_GE(row, 0) << item;
            r.availability[row] = 0;
        }
        start(0, -1);
        EXPECT_EQ(gGameSession.outingsEnabled, c.outings) << c.forbidden.size();
    }
}

TEST_F(MissionStartTest, ALaterMissionPlaysOnTheSettlementAnEarlierOneLeft) {
    MissionManager& m = gMissionManager;
    // Mission 1 is won on the map with a second structure built.
    start(1, -1);
    // Built before the win is recorded, because the settlement is kept as it stands at that
    // moment. The map file has no such structure, which makes it the mark of the saved settlement.
    const int32_t bed = SmallWorld::create(42, 1, 250, 250);
    ASSERT_NE(bed, 0);
    m.recordMissionWon();
    // Winning a mission opens the one after it. The test goes on only if the win was recorded in
    // full.
    ASSERT_EQ(m.campaign.missions[2].open, 1);
    // Mission 3 names the settlement after mission 1.
    MissionRecord& third = m.campaign.missions[3];
    third.mapIndex = 1;
    third.events[2] = support::missionEvent({{CONDITION_TOURISTS, 4}}, ACTION_WIN);
    third.eventCount = 3;
    // The campaign's file holds the missions as the editor left them.
    ASSERT_EQ(gFileService.buildPath(FOLDER_CAMPAIGNS, "trip.cam"), 1);
    // The campaign file is written before the progress below is set, so file and memory differ in
    // the carried credits and in the open and won marks. The checks can then tell which of the two
    // the start kept.
    ASSERT_TRUE(m.saveCampaign());
    m.carryOver.carriedCredits = 777;
    m.campaign.missions[3].open = 1;
    m.campaign.missions[0].won = 1;
    // Emptied in memory, so that type 42 can come back only from the saved settlement.
    gStructureManager.records[bed] = StructureRecord{};
    // Map index 1 chooses the settlement left by mission 1, though the call still passes the name
    // "moon".
    start(3, 1);
    EXPECT_EQ(m.missionIndex, 3);
    EXPECT_EQ(gStructureManager.records[bed].type(), 42) << "the settlement's structure";
    EXPECT_EQ(m.carryOver.carriedCredits, 777) << "the campaign's carry-over, not the file's";
    EXPECT_EQ(m.campaign.missions[3].open, 1);
    EXPECT_EQ(m.campaign.missions[0].won, 1);
    EXPECT_STREQ(m.campaignName, "trip");
    EXPECT_EQ(m.events[2].conditions[0].type, CONDITION_TOURISTS) << "mission 3's events";
    EXPECT_EQ(gGameMode.requestedState, 100);
}

TEST_F(MissionStartTest, AMapThatCannotBeReadLeavesTheGameAsItWas) {
    MissionManager& m = gMissionManager;
    start(0, -1);
    // Values that neither the map nor the mission would give. If a refused start had already begun
    // to load or reset, one of them would change.
    gGameSession.players[MISSION_PLAYER].credits = 4321;
    m.eventCount = 2;
    gGameMode.state = 14;
    // One name has no file behind it, and others carry a folder part. Each is refused in the same
    // way: the main screen is asked for while the running game, its events and its structures
    // stay.
    for (const char* name : {"missing", "../moon", "", "a\\moon"}) {
        start(0, -1, name);
        EXPECT_EQ(gGameMode.requestedState, 106) << name;
        EXPECT_EQ(gGameMode.state, 14) << name;
        EXPECT_EQ(gGameSession.players[MISSION_PLAYER].credits, 4321) << name;
        EXPECT_EQ(m.eventCount, 2u) << name;
        EXPECT_EQ(gStructureManager.records[5].type(), 35) << name;
    }
    // No settlement was saved after mission 2.
    start(0, 2);
    EXPECT_EQ(gGameMode.requestedState, 106);
    EXPECT_EQ(gGameSession.players[MISSION_PLAYER].credits, 4321);
}

TEST_F(MissionStartTest, TheRestartClearsTheCarryOverAndStartsTheFirstMission) {
    MissionManager& m = gMissionManager;
    m.carryOver.carriedCredits = 999;
    // A carried colonist besides the credits, to show that the whole carry-over is put back to its
    // starting state. That state is not all zeros: playerValue must come back as 4.
    m.carryOver.colonists[3].castId = 3;
    m.missionIndex = 2;
    m.restartMission();
    EXPECT_EQ(m.missionIndex, 0);
    EXPECT_EQ(m.carryOver.carriedCredits, 0);
    EXPECT_EQ(m.carryOver.colonists[3].castId, 0);
    EXPECT_EQ(m.carryOver.playerValue, 4);
    EXPECT_EQ(m.eventCount, 3u);
    EXPECT_EQ(gGameMode.requestedState, 100);

    // An empty campaign only goes back to the main screen.
    std::memset(&m.campaign, 0, sizeof m.campaign);
    // With no mission to start, the restart must stop before it clears anything. The 55 credits
    // and the 9 carried ones are there to show that.
    gGameSession.players[MISSION_PLAYER].credits = 55;
    m.carryOver.carriedCredits = 9;
    m.restartMission();
    EXPECT_EQ(gGameMode.requestedState, 106);
    EXPECT_EQ(gGameSession.players[MISSION_PLAYER].credits, 55);
    EXPECT_EQ(m.carryOver.carriedCredits, 9);
}

}  // namespace
