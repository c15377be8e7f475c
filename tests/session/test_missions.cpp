// The campaign's missions: a new mission's defaults, deleting, copying the
// previous mission's settings, storing and activating the live mission, the
// availability pass, the campaign reloaded before a mission, and the
// mission blocks of a saved game with their load check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/session_save_blocks.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "session_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

MissionManager& m() { return gMissionManager; }

// The campaign is zeroed for every test, so its mission count starts at 0 and each test adds the
// missions it needs.
class MissionsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        std::memset(&m().campaign, 0, sizeof(CampaignRecord));
    }
    // Appends n missions named map0, map1 and so on, each on its own map file (-1). They follow
    // the missions already there, so slot numbers and names agree only in an empty campaign.
    static void missions(int32_t n) {
        for (int32_t k = 0; k < n; ++k) m().addMissionToCampaign(("map" + std::to_string(k)).c_str(), -1);
    }
};

TEST_F(MissionsTest, ANewCampaignsFirstMissionHasTheDefaults) {
    m().addMissionToCampaign("sample", -1);
    // A map index of 0 or more means the mission plays on a settlement and not on a map file, so
    // the name given here must not be stored.
    m().addMissionToCampaign("ignored", 0);
    ASSERT_EQ(m().campaign.missionCount, 2u);
    const MissionRecord& r = m().campaign.missions[0];
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.won, 0);
    EXPECT_EQ(r.open, 1);
    EXPECT_EQ(r.eventCount, 2u);
    EXPECT_EQ(r.events[0].conditions[0].type, CONDITION_NO_BRIDGE);
    EXPECT_EQ(r.events[1].conditions[0].type, CONDITION_NO_COLONISTS);
    // The two default events differ in their condition and share everything else: one condition is
    // enough, the mission is lost, and no flag is raised.
    for (const MissionEvent& e : {r.events[0], r.events[1]}) {
        EXPECT_EQ(e.requiredCount, 1);
        EXPECT_EQ(e.action, ACTION_LOSE);
        EXPECT_EQ(e.missionFlag, 0);
    }
    EXPECT_EQ(r.carriedCreditsLimit, 100000);
    EXPECT_EQ(r.linkedMission, -1);
    EXPECT_EQ(r.mapIndex, -1);
    EXPECT_STREQ(r.mapName, "sample");
    EXPECT_EQ(r.grant, 1000);
    EXPECT_EQ(r.reserveLevelA, 300);
    EXPECT_EQ(r.reserveLevelB, 300);
    EXPECT_EQ(r.carriedGoodsLimits[34], 100);
    EXPECT_EQ(r.tradePairs[22][0] + r.tradePairs[22][1], 2);
    EXPECT_EQ(r.availabilityRowCount, 85u);
    // The second plays the settlement of mission index 0 and keeps its name.
    const MissionRecord& s = m().campaign.missions[1];
    EXPECT_EQ(s.id, 2);
    EXPECT_EQ(s.open, 0);
    EXPECT_EQ(s.mapIndex, 0);
    EXPECT_STREQ(s.mapName, "");
    // Adding missions also switches this option on for the game, outside the campaign record.
    EXPECT_EQ(gGameSession.tail.gameOptionWords[GAME_OPTION_AVAILABILITY], 1u);
    // A full campaign takes no more.
    missions(30);
    // 2 + 30 would make 32 missions; the ones beyond 25 are dropped and the count stops there.
    EXPECT_EQ(m().campaign.missionCount, 25u);
}

TEST_F(MissionsTest, DeletingTheSecondOfFiveRenumbersTheIdsAlone) {
    missions(5);
    // This index and the one below are set on missions that will move one slot down, to show that
    // a deletion moves the records but leaves the numbers inside them alone.
    m().campaign.missions[3].linkedMission = 4;
    m().campaign.missions[4].mapIndex = 3;
    m().deleteMission(1);
    ASSERT_EQ(m().campaign.missionCount, 4u);
    // An id is the slot number plus one, so the missions behind the gap get new ids when they move
    // down.
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(m().campaign.missions[k].id, k + 1);
    EXPECT_STREQ(m().campaign.missions[1].mapName, "map2");
    // The indexes keep naming what they named.
    EXPECT_EQ(m().campaign.missions[2].linkedMission, 4);
    EXPECT_EQ(m().campaign.missions[3].mapIndex, 3);
    // The slot left over at the end is cleared as well, so no second copy of the last mission
    // stays behind the count.
    EXPECT_EQ(m().campaign.missions[4].id, 0);
    // There is no mission 9, so the call must change nothing.
    m().deleteMission(9);
    EXPECT_EQ(m().campaign.missionCount, 4u);
}

TEST_F(MissionsTest, CopyingThePreviousMissionTakesExactlyItsSettings) {
    missions(2);
    // Each field that should be copied gets a value of its own here, so that a field the copy
    // forgets still shows the second mission's value and fails its check.
    MissionRecord& from = m().campaign.missions[0];
    from.events[5] = support::missionEvent({{CONDITION_CREDITS, 5}}, ACTION_CREDITS, 3);
    from.flags[4] = 1;
    from.eventCount = 6;
    from.availability[7] = 2;
    from.tradePairs[3][1] = 0;
    from.carriedGoodsLimits[2] = 40;
    from.castSettings[9] = 4;
    from.optionFlags[11] = 1;
    from.carriedCreditsLimit = -1;
    from.editorFlag = 1;
    from.storyCampaign = 1;
    from.grant = 250;
    from.landscapeTheme = 2;
    from.crewChoice = 30;
    from.activityCounterStart = 8;
    from.reserveLevelA = 100;
    from.reserveLevelB = 150;
    // What stays the mission's own.
    from.won = 1;
    from.campaignGroup = 2;
    std::strcpy(from.mapName, "other");
    from.mapIndex = 0;
    from.linkedMission = 1;
    // The argument names the mission that receives the settings; they come from the slot before
    // it.
    m().copyPreviousMissionSettings(1);
    const MissionRecord& to = m().campaign.missions[1];
    // The event and flag arrays are compared whole, so a copy that stopped at the used events
    // would be noticed if a later slot differed.
    EXPECT_EQ(std::memcmp(to.events, from.events, sizeof to.events), 0);
    EXPECT_EQ(std::memcmp(to.flags, from.flags, sizeof to.flags), 0);
    EXPECT_EQ(to.eventCount, 6u);
    EXPECT_EQ(to.availability[7], 2);
    EXPECT_EQ(to.tradePairs[3][1], 0);
    EXPECT_EQ(to.carriedGoodsLimits[2], 40);
    EXPECT_EQ(to.castSettings[9], 4);
    EXPECT_EQ(to.optionFlags[11], 1);
    EXPECT_EQ(to.carriedCreditsLimit, -1);
    EXPECT_EQ(to.editorFlag, 1);
    EXPECT_EQ(to.storyCampaign, 1);
    EXPECT_EQ(to.grant, 250);
    EXPECT_EQ(to.landscapeTheme, 2);
    EXPECT_EQ(to.crewChoice, 30);
    EXPECT_EQ(to.activityCounterStart, 8);
    EXPECT_EQ(to.reserveLevelA, 100);
    EXPECT_EQ(to.reserveLevelB, 150);
    // From here on the fields that belong to the mission itself: they must still hold what adding
    // it gave them, not the values set on the first mission above.
    EXPECT_EQ(to.id, 2);
    EXPECT_EQ(to.won, 0);
    EXPECT_EQ(to.campaignGroup, 0);
    EXPECT_STREQ(to.mapName, "map1");
    EXPECT_EQ(to.mapIndex, -1);
    EXPECT_EQ(to.linkedMission, -1);
}

TEST_F(MissionsTest, ActivationMakesAnEventWithoutConditionsAnAlwaysEventUnlessItDoesNothing) {
    missions(1);
    MissionRecord& r = m().campaign.missions[0];
    // Two events without conditions: this one has an action and is turned into an Always event,
    // the next has none and must stay empty. Without the change the first would have no condition
    // that could bring it about.
    r.events[2] = support::missionEvent({}, ACTION_CREDITS, 50, 1);
    r.events[3] = support::missionEvent({}, ACTION_NONE, 0, 1, 0, 6);
    r.eventCount = 4;
    r.castSettings[3] = 2;
    r.grant = 77;
    m().activateMission(0);
    EXPECT_EQ(m().eventCount, 4u);
    EXPECT_EQ(m().events[2].conditions[0].type, CONDITION_ALWAYS);
    EXPECT_EQ(m().events[2].requiredCount, 1);
    EXPECT_EQ(m().events[3].conditions[0].type, CONDITION_EMPTY);
    EXPECT_EQ(m().events[3].requiredCount, 0);
    EXPECT_EQ(m().castSettings[3], 2);
    EXPECT_EQ(m().periodicGrant, 77);
    // Storing is the inverse of activating: what was activated comes back.
    auto before = std::make_unique<MissionRecord>(r);
    // The expected record gets the same change by hand that activation made to the live events.
    // Storing therefore writes the Always condition back into the campaign, and every other byte
    // must be as it was.
    for (MissionEvent& e : before->events)
        if (e.action != ACTION_NONE && e.requiredCount == 0) {
            e.conditions[0].type = CONDITION_ALWAYS;
            e.requiredCount = 1;
        }
    m().storeLiveMission(0);
    // The whole record is compared at once, so a field that activating or storing leaves out shows
    // up here without a check of its own.
    EXPECT_EQ(std::memcmp(&r, before.get(), sizeof(MissionRecord)), 0);
}

TEST_F(MissionsTest, TheActivatedMissionsOptionFlagsOneToNineteenAreTheSkillsOffered) {
    missions(1);
    MissionRecord& r = m().campaign.missions[0];
    // Skill n is read from option flag n + 1: flag 1 is skill 0 and flag 19 is skill 18. The flags
    // on both sides of that range are set as well, to show that they offer nothing.
    r.optionFlags[0] = 1;   // not a skill's
    r.optionFlags[1] = 1;   // skill 0
    r.optionFlags[19] = 1;  // skill 18
    r.optionFlags[20] = 1;  // beyond the skills
    m().activateMission(0);
    // The loop runs past both ends. Skill -1 would fall on flag 0 and skill 19 on flag 20, which
    // are both set, so a missing range check would give 1 for them.
    for (int32_t skill = -1; skill <= 20; ++skill)
        EXPECT_EQ(m().isSkillAllowed(skill), skill == 0 || skill == 18 ? 1 : 0) << "skill " << skill;
    // A mission that allows none offers none.
    r.optionFlags[1] = 0;
    r.optionFlags[19] = 0;
    // The flags were changed in the campaign's record; activating again brings them into the live
    // mission that isSkillAllowed answers for.
    m().activateMission(0);
    for (int32_t skill = 0; skill <= 18; ++skill) EXPECT_EQ(m().isSkillAllowed(skill), 0) << "skill " << skill;
}

TEST_F(MissionsTest, ASettingOfTwoAllowsItsBuildingOnlyAfterActionThirtyThreeAndAnotherPass) {
    m().setDefaultEvents();
    // The option starts off, since a setting of 2 makes a building wait for it. A setting of 0
    // forbids its building whatever the option says.
    gGameSession.tail.gameOptionWords[GAME_OPTION_AVAILABILITY] = 0;
    // Row 0 governs item 389, row 1 item 360, row 24 nothing.
    m().availabilitySettings[0] = 2;
    m().availabilitySettings[1] = 0;
    // A zero in a row without an item must not forbid any building by accident.
    m().availabilitySettings[24] = 0;
    m().applyAvailabilitySettings();
    gGameMode.state = 14;
    EXPECT_EQ(m().isStructureAllowed(389), 0);
    EXPECT_EQ(m().isStructureAllowed(360), 0);
    EXPECT_EQ(m().isStructureAllowed(356), 1);
    // An item number with no building behind it is answered with 0.
    EXPECT_EQ(m().isStructureAllowed(600), 0);
    EXPECT_EQ(m().availabilityRowCount, 85u);
    // The option is read when the pass runs and not when a building is asked about, so changing it
    // has no effect until applyAvailabilitySettings is called again.
    gGameSession.tail.gameOptionWords[GAME_OPTION_AVAILABILITY] = 1;
    EXPECT_EQ(m().isStructureAllowed(389), 0) << "not before the pass runs again";
    m().applyAvailabilitySettings();
    EXPECT_EQ(m().isStructureAllowed(389), 1);
    // The pass lifts the 2 but leaves the 0: item 360 stays forbidden with the option on.
    EXPECT_EQ(m().isStructureAllowed(360), 0);
    // The map editor allows everything; the tutorial's own switches.
    gGameMode.state = 12;
    EXPECT_EQ(m().isStructureAllowed(360), 1);
    gGameMode.state = 14;
    // Clearing forbids all the buildings, after which single items are allowed one by one. A
    // number outside the items, such as 9999, is passed over.
    m().clearAvailability();
    m().makeItemAvailable(356);
    m().makeItemAvailable(9999);
    EXPECT_EQ(m().isStructureAllowed(356), 1);
    EXPECT_EQ(m().isStructureAllowed(354), 0);
}

TEST_F(MissionsTest, ReloadingTheCampaignKeepsTheStatusPairsAndTheCarryOver) {
    support::GameFolders folders;
    missions(3);
    m().campaign.missions[1].grant = 500;
    // The file is written while the campaign is untouched apart from the grant of 500, so it holds
    // no win, no opened second mission and no carry-over.
    ASSERT_TRUE(folders.writeData("campaigns\\trip.cam", support::campaignFileBytes(m().campaign)));
    // The folder's listing may already be cached, and a file written behind its back would then
    // not be found.
    platform::clearDirectoryCache();
    std::strcpy(m().campaignName, "trip");
    // Progress and carry-over that the file does not hold, and an edit it
    // undoes.
    m().campaign.missions[0].won = 1;
    m().campaign.missions[1].open = 1;
    m().campaign.missions[1].grant = 9;
    m().carryOver.carriedCredits = 4242;
    // Reads the campaign file over the missions in memory, then keeps each mission's won and open
    // pair from before. That is why the edited grant of 9 falls back to 500 while the progress
    // stays.
    m().snapshotBeforeMission();
    EXPECT_EQ(m().campaign.missions[0].won, 1);
    EXPECT_EQ(m().campaign.missions[1].open, 1);
    EXPECT_EQ(m().campaign.missions[1].grant, 500);
    EXPECT_EQ(m().carryOver.carriedCredits, 4242);
}

// The mission blocks of a saved game come back as they were, and a hostile
// image is repaired before anything uses it.
class MissionBlocksTest : public MissionsTest {
protected:
    // Writes the session's blocks to bytes in memory, through the same list that load uses, so the
    // order and sizes of the blocks agree on both sides.
    static Bytes save() {
        SaveBlockList list;
        addSessionSaveBlocks(list);
        Bytes file;
        EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
        return file;
    }
    // The manager is reset first, so whatever a test finds afterwards came from the image. The
    // return value is what the load wrote to the error stream, where repairs are reported after
    // "missions:".
    static std::string load(const Bytes& file, bool isMap = false) {
        m().reset();
        SaveBlockList list;
        addSessionSaveBlocks(list);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), isMap));
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(MissionBlocksTest, TheLiveMissionAndItsWordsComeBackAsTheyWere) {
    missions(2);
    m().activateMission(1);
    // From here the live mission is given values that differ from those activation left, so a word
    // missing from the blocks would come back wrong.
    m().events[2] = support::missionEvent({{CONDITION_STOCK_1, 3, 20}}, ACTION_WIN, 0, 1, 5, 3);
    m().eventCount = 3;
    m().missionFlags[3] = 1;
    std::strcpy(m().mapName, "sample");
    std::strcpy(m().campaignName, "demo");
    m().timeLimitMode = TIME_LIMIT_DEADLINE;
    m().timeLimit = {4, 6};
    m().missionIndex = 1;
    m().result = RESULT_WON;
    // Just the lower two bytes go into the save: 0x00010002 comes back as 2, and the 1 in the
    // upper half is lost.
    m().briefingDisabled = 0x00010002;
    m().optionFlags[19] = 1;
    m().winSatisfiedCount = 2;
    m().fixedNeedsFlag = 1;
    m().reserveSetting = 1;
    m().trainingPlacesLeft = 6;
    m().dayHookMode = 1;
    // These two words belong to the session and not to the manager, yet they travel with the
    // mission's blocks.
    gGameSession.rodentDiseaseValue = 4;
    gGameSession.breakdownHoldFlag = 1;
    const Bytes file = save();
    const std::string said = load(file);
    // A mission with valid values must load without a repair being reported.
    EXPECT_EQ(said.find("missions:"), std::string::npos) << said;
    EXPECT_EQ(m().eventCount, 3u);
    EXPECT_EQ(m().events[2].conditions[0].second, 20);
    EXPECT_EQ(m().events[2].dueHour, 5);
    EXPECT_EQ(m().missionFlags[3], 1u);
    EXPECT_STREQ(m().mapName, "sample");
    EXPECT_STREQ(m().campaignName, "demo");
    EXPECT_EQ(m().timeLimitMode, TIME_LIMIT_DEADLINE);
    EXPECT_EQ(m().timeLimit.day, 4);
    EXPECT_EQ(m().timeLimit.hour, 6);
    EXPECT_EQ(m().missionIndex, 1);
    EXPECT_EQ(m().result, RESULT_WON);
    EXPECT_EQ(m().briefingDisabled, 2u) << "its first two bytes";
    EXPECT_EQ(m().optionFlags[19], 1);
    EXPECT_EQ(m().winSatisfiedCount, 2);
    EXPECT_EQ(m().fixedNeedsFlag, 1);
    EXPECT_EQ(m().campaign.missionCount, 2u);
    EXPECT_EQ(m().campaign.missions[1].id, 2);
    EXPECT_EQ(m().reserveSetting, 1u);
    EXPECT_EQ(m().trainingPlacesLeft, 6);
    EXPECT_EQ(m().dayHookMode, 1);
    EXPECT_EQ(gGameSession.rodentDiseaseValue, 4);
    EXPECT_EQ(gGameSession.breakdownHoldFlag, 1u);
    // A map carries none of the mission's blocks, and its mission words
    // start anew.
    m().reserveSetting = 0;
    m().reset();
    // A leftover value, set so that the zero below shows the load of a map clearing the word and
    // not merely leaving it alone.
    gGameSession.rodentDiseaseValue = 9;
    load(file, true);
    EXPECT_EQ(m().eventCount, 0u);
    EXPECT_EQ(m().missionIndex, 0);
    EXPECT_EQ(m().reserveSetting, 0u);
    EXPECT_EQ(gGameSession.rodentDiseaseValue, 0);
}

// A mission saved between its events goes on after the load as if it had
// never stopped: the fired words, the flags an event raised and the
// condition reading them, and the events still due.
TEST_F(MissionBlocksTest, AMissionSavedBetweenItsEventsGoesOnAsIfUninterrupted) {
    struct Outcome {
        Bytes blocks;
        int32_t credits = 0;
        uint32_t meteors = 0;
    };
    // Plays days 0 to 3 from a fresh game, on request with a save and load after day 1. Both runs
    // use the same events, so any difference at the end comes from the load.
    auto run = [](bool saveAfterDayOne) {
        support::resetGame();
        gGameMode.state = 14;
        std::memset(&m().campaign, 0, sizeof(CampaignRecord));
        m().events[0] = support::missionEvent({{CONDITION_ALWAYS}}, ACTION_CREDITS, 300, 0, 0, 1);
        // The events form a chain: the first raises flag 0, which this one needs. This one raises
        // flag 1, and the next needs both bits (1 | 2 = 3). If the load lost a flag, the rest of
        // the chain would never fire.
        m().events[1] = support::missionEvent({{CONDITION_MISSION_FLAGS, 1 << 0}}, ACTION_METEORS, 3, 1, 0, 2);
        m().events[2] = support::missionEvent({{CONDITION_MISSION_FLAGS, 1 << 0 | 1 << 1}}, ACTION_CREDITS, 700, 2, 0);
        // A million credits are out of reach, as the gifts add up to 1,000, so the mission does
        // not end during the run.
        m().events[3] = support::missionEvent({{CONDITION_CREDITS, 1000000}}, ACTION_WIN, 0, 3, 0);
        m().eventCount = 4;
        // The pass a mission's start runs, as the load runs it again.
        m().applyAvailabilitySettings();
        gGameSession.players[MISSION_PLAYER].credits = 0;
        for (int32_t day = 0; day <= 3; ++day) {
            gGameSession.tail.day = day;
            // Four passes a day give a fired event many chances to fire again, so a fired word
            // lost in the load would show as a gift paid twice.
            for (int32_t quarter = 0; quarter < 4; ++quarter) {
                // The arming is set afresh before every evaluation, so no pass depends on what the
                // one before left there.
                gGameSession.tail.missionArmed = 1;
                m().evaluateEvents(0);
            }
            if (day == 1 && saveAfterDayOne) load(save());
        }
        Outcome o;
        o.blocks = save();
        o.credits = gGameSession.players[MISSION_PLAYER].credits;
        o.meteors = gGameSession.tail.gameOptionWords[GAME_OPTION_METEOR_SHOWERS];
        return o;
    };
    const Outcome straight = run(false);
    const Outcome resumed = run(true);
    // 300 from the first event and 700 from the third, starting from 0.
    EXPECT_EQ(straight.credits, 1000) << "each gift once";
    EXPECT_EQ(straight.meteors, 3u);
    EXPECT_EQ(resumed.credits, straight.credits);
    EXPECT_EQ(resumed.meteors, straight.meteors);
    // The manager holds the end of the second run, so these two checks look at the mission that
    // was saved and loaded on the way.
    EXPECT_EQ(m().events[2].fired, 1);
    EXPECT_EQ(m().events[3].fired, 0);
    // Comparing the saved blocks byte for byte covers all the mission words in them, beyond the
    // few values picked out above.
    EXPECT_TRUE(resumed.blocks == straight.blocks);
}

TEST_F(MissionBlocksTest, AHostileImageIsRepairedBeforeTheGameRuns) {
    missions(2);
    m().activateMission(0);
    // The broken values are set in memory and written by the normal save, which stores them as
    // they are. The repair is therefore the work of the load.
    m().eventCount = 60;
    m().events[1].conditions[3].type = 200;
    m().events[1].action = 99;
    m().events[1].missionFlag = -4;
    m().events[1].dueHour = 30;
    std::strcpy(m().campaignName, "..\\users\\bob");
    // Fills the name to its last byte, so it has no terminating zero and cannot be read as a
    // string.
    std::memset(m().mapName, 'x', sizeof m().mapName);
    m().timeLimitMode = 7;
    m().result = 5;
    m().missionIndex = 40;
    // One more than the 25 missions a campaign holds, the smallest count that must be cut.
    m().campaign.missionCount = 26;
    m().campaign.missions[0].linkedMission = 30;
    const std::string said = load(save());
    EXPECT_NE(said.find("missions:"), std::string::npos);
    // Counts are cut to their limit, 60 events to 50 and 26 missions to 25. Values that choose
    // something fall back to none, zero or an empty name, because no nearest valid choice would
    // make sense.
    EXPECT_EQ(m().eventCount, 50u);
    EXPECT_EQ(m().events[1].conditions[3].type, CONDITION_EMPTY);
    EXPECT_EQ(m().events[1].action, ACTION_NONE);
    EXPECT_EQ(m().events[1].missionFlag, 0);
    EXPECT_EQ(m().events[1].dueHour, 0);
    EXPECT_STREQ(m().campaignName, "");
    EXPECT_STREQ(m().mapName, "");
    EXPECT_EQ(m().timeLimitMode, TIME_LIMIT_NONE);
    EXPECT_EQ(m().result, RESULT_RUNNING);
    EXPECT_EQ(m().missionIndex, 0);
    EXPECT_EQ(m().campaign.missionCount, 25u);
    // Mission 30 cannot exist among 25, so the link becomes -1, the value a new mission has.
    EXPECT_EQ(m().campaign.missions[0].linkedMission, -1);
    // The settings of every value are kept as they were.
    EXPECT_EQ(m().availabilitySettings[0], 1);
}

}  // namespace
