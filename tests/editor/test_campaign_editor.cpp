// The campaign editor screen: the chain modes of dialog 150, its steppers
// and delete, the group word, the copy dialog 151, the copy question, and a
// campaign saved through the screen's way read back and listed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "editor/campaign_editor.h"
#include "editor/scenario_editor.h"
#include "gfx/text_drawer.h"
#include "platform/files.h"
#include "screens/file_actions.h"
#include "screens/menu_history.h"
#include "session/mission_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "ui/dialog_window.h"

namespace {

// Starts each test in the campaign editor with an empty campaign and game folders of its own. The
// folders sit in an optional so that SetUp can create them after the game reset and TearDown can
// drop them before the next one.
class CampaignEditor : public testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override {
        support::resetGame();
        folders_.emplace();
        gGameMode.state = CAMPAIGN_EDITOR_STATE;
        gGameMode.requestDelay = -1;
        gScenarioEditor.enterCampaignEditor();
    }
    void TearDown() override {
        gMainDialogWindow.close();
        folders_.reset();
        support::resetGame();
    }
    // Adds to the missions already there, so a test that needs an exact count resets the manager
    // first. The names start again at map0 on each call.
    static void missions(int32_t count) {
        for (int32_t k = 0; k < count; ++k) gMissionManager.addMissionToCampaign(("map" + std::to_string(k)).c_str(), -1);
    }
    // The index is zero-based and not checked. After a delete the same index names a different
    // mission.
    static MissionRecord& mission(int32_t n) { return gMissionManager.campaign.missions[n]; }
    // Any open dialog is closed first, so what is shown afterwards comes from this row's click.
    static void openRow(int32_t row) {
        gMainDialogWindow.close();
        handleCampaignMissionRow(row);
    }
    std::optional<support::GameFolders> folders_;
};

TEST_F(CampaignEditor, TheChainModeFollowsTheMissionsWords) {
    missions(5);
    // The id field holds the index of the next mission, and linkedMission the alternative or -1
    // for none. An alternative gives two targets even when next is simply the following mission,
    // as in {3, 0}. Without one, a next other than 3 is a jump, and 1000 counts as such too
    // although no mission has that index.
    struct Case {
        int16_t next;
        int16_t alternative;
        int32_t mode;
    };
    // Mission 2: next = 3 is the one after it.
    const Case cases[] = {{3, -1, CHAIN_NEXT_IN_ORDER}, {3, 0, CHAIN_TWO_TARGETS}, {1, 4, CHAIN_TWO_TARGETS},
                          {1, -1, CHAIN_GO_TO_MISSION}, {1000, -1, CHAIN_GO_TO_MISSION}};
    for (const Case& c : cases) {
        mission(2).id = c.next;
        mission(2).linkedMission = c.alternative;
        EXPECT_EQ(chainModeOf(mission(2), 2), c.mode) << c.next << " " << c.alternative;
        // Opening the row has to leave the editor in the same mode that chainModeOf gave directly.
        openRow(2);
        EXPECT_EQ(gScenarioEditor.chainMode, c.mode);
        EXPECT_EQ(gMainDialogWindow.shownId, DIALOG_CAMPAIGN_MISSION);
    }
}

// Works on the last mission, where next in order already points past the end, and repeats it with
// a single mission, where first and last are both index 0.
TEST_F(CampaignEditor, ModeButtonsAndSteppersStayWithinTheCampaign) {
    for (int32_t count : {1, 5}) {
        SCOPED_TRACE(count);
        gMissionManager.reset();
        missions(count);
        const int32_t last = count - 1;
        const int32_t n = last;
        openRow(n);
        // Button 53 chains to the following index without a clamp: with five missions, mission 4
        // gets 5. It also clears the alternative.
        handleCampaignMissionDialog(53);
        EXPECT_EQ(mission(n).id, n + 1);
        EXPECT_EQ(mission(n).linkedMission, -1);
        handleCampaignMissionDialog(22);
        EXPECT_EQ(mission(n).id, 1000);
        // The steppers do nothing in mode 2.
        handleCampaignMissionDialog(-100);
        EXPECT_EQ(mission(n).id, 1000);
        // Button 45 makes next a real target again, so 1000 becomes 4 with five missions and 0
        // with one.
        handleCampaignMissionDialog(45);
        EXPECT_EQ(mission(n).id, last) << "pulled back to the last mission";
        // Eight steps are more than five missions can use, so the value has to stop at the limit
        // instead of wrapping round.
        for (int k = 0; k < 8; ++k) handleCampaignMissionDialog(-100);
        EXPECT_EQ(mission(n).id, last);
        for (int k = 0; k < 8; ++k) handleCampaignMissionDialog(-101);
        EXPECT_EQ(mission(n).id, 0);
        handleCampaignMissionDialog(-200);
        EXPECT_EQ(mission(n).linkedMission, -1) << "the alternative steps only in mode 3";
        // Button 44 turns on the second target, which goes from -1 to 0, and from here on -200 and
        // -201 move it.
        handleCampaignMissionDialog(44);
        EXPECT_EQ(mission(n).linkedMission, 0);
        for (int k = 0; k < 8; ++k) handleCampaignMissionDialog(-200);
        EXPECT_EQ(mission(n).linkedMission, last);
        for (int k = 0; k < 8; ++k) handleCampaignMissionDialog(-201);
        EXPECT_EQ(mission(n).linkedMission, 0);
    }
}

TEST_F(CampaignEditor, DeletingAMissionRenumbersTheIdsAndClosesTheDialog) {
    missions(5);
    // The last mission names itself as its alternative, to show what becomes of an index that the
    // delete puts out of range.
    mission(4).linkedMission = 4;
    openRow(2);
    // Button 14 deletes the mission whose row was opened, here index 2, so map3 moves from index 3
    // to index 2.
    handleCampaignMissionDialog(14);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    EXPECT_EQ(gScenarioEditor.campaignSelectedRow, -1);
    ASSERT_EQ(gMissionManager.campaign.missionCount, 4u);
    const int16_t ids[] = {1, 2, 3, 4};
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(mission(k).id, ids[k]) << k;
    EXPECT_EQ(std::string(mission(2).mapName), "map3");
    // The moved last mission now chains to index 4, past the count: the
    // end; its alternative 4 names no mission any more and counts as none.
    EXPECT_EQ(mission(3).linkedMission, 4);
    char text[160];
    // The expected words come from the text drawer too, so only the choice of string and the
    // numbers are tested.
    campaignChainText(3, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("( -> ") + gTextDrawer.getString(235, 43) + " )");
    // The text counts missions from 1, so index 1 is shown as 2. The alternative 4 is still stored
    // but is not shown, because the indexes now end at 3.
    mission(3).id = 1;
    campaignChainText(3, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("( -> ") + gTextDrawer.getString(235, 45) + " 2 )");
    // With an alternative that exists the text names both targets, index 1 as 2 and index 0 as 1.
    mission(3).linkedMission = 0;
    campaignChainText(3, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("( -> ") + gTextDrawer.getString(235, 44) + " 2 / 1 )");
}

TEST_F(CampaignEditor, TheGroupCyclesAndGroupThreeIsNotListed) {
    missions(1);
    const int16_t expected[] = {1, 2, 3, 0};
    // Four clicks go once round, and the last takes group 3 back to 0.
    for (int16_t g : expected) {
        handleCampaignEditorButton(24);
        EXPECT_EQ(mission(0).campaignGroup, g);
    }
    // A campaign saved with group 3 is scanned without harm and left out.
    mission(0).campaignGroup = 3;
    // The path has to be built before each save, because saveCampaign takes no name itself.
    ASSERT_TRUE(buildFileActionPath("fourth", true));
    ASSERT_TRUE(gMissionManager.saveCampaign());
    // The same campaign saved in group 1 is the counterpart: finding it shows that the scan did
    // list files, so the absence of "fourth" means something.
    mission(0).campaignGroup = 1;
    ASSERT_TRUE(buildFileActionPath("second", true));
    ASSERT_TRUE(gMissionManager.saveCampaign());
    gMissionManager.scanCampaignFiles();
    const CampaignList& list = gMissionManager.campaignList;
    bool second = false;
    for (uint32_t k = 0; k < list.count; ++k) {
        EXPECT_STRNE(list.entries[k].name, "fourth");
        second = second || std::strcmp(list.entries[k].name, "second") == 0;
    }
    EXPECT_TRUE(second);
    EXPECT_EQ(list.groupCounts[1], 1u);
}

TEST_F(CampaignEditor, TheCopyDialogChoosesOnlyMissionsAndAddsNothingWhenFull) {
    missions(3);
    handleCampaignEditorButton(22);
    EXPECT_EQ(gMainDialogWindow.shownId, DIALOG_MISSION_COPY);
    // Row id -k picks mission index k - 1. With three missions -4 would be index 3, so the choice
    // stays at -1, while -2 picks index 1.
    handleMissionCopyDialog(-4);
    EXPECT_EQ(gScenarioEditor.copyChosenMission, -1) << "no mission 4";
    handleMissionCopyDialog(-2);
    EXPECT_EQ(gScenarioEditor.copyChosenMission, 1);
    // Button 15 appends the copy at the end and closes the dialog. The new mission 3 carries map
    // index 1, as chosen.
    handleMissionCopyDialog(15);
    ASSERT_EQ(gMissionManager.campaign.missionCount, 4u);
    EXPECT_EQ(mission(3).mapIndex, 1);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
    // Four missions exist by now, so this fills the campaign exactly to its limit.
    missions(CAMPAIGN_MISSIONS - 4);
    ASSERT_EQ(gMissionManager.campaign.missionCount, static_cast<uint32_t>(CAMPAIGN_MISSIONS));
    handleCampaignEditorButton(22);
    // The choice itself is valid, so only the full campaign can keep the copy from being added.
    handleMissionCopyDialog(-1);
    handleMissionCopyDialog(15);
    EXPECT_EQ(gMissionManager.campaign.missionCount, static_cast<uint32_t>(CAMPAIGN_MISSIONS));
    // Without missions the button opens nothing.
    gMainDialogWindow.close();
    gMissionManager.reset();
    handleCampaignEditorButton(22);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(CampaignEditor, TheCopyQuestionIsOnlyForLaterMissions) {
    missions(2);
    openRow(0);
    // Cleared first, so that a question raised by the click below would show.
    gMenuHistory.pendingQuestion = 0;
    handleCampaignMissionDialog(68);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 0);
    // The first mission has none before it and raises no question. From the second on the same
    // button asks, and missionIndex records which mission is meant.
    openRow(1);
    handleCampaignMissionDialog(68);
    EXPECT_EQ(gMenuHistory.pendingQuestion, ASK_CAMPAIGN_MISSION);
    EXPECT_EQ(gMissionManager.missionIndex, 1);
}

TEST_F(CampaignEditor, ShortCampaignsDoNotScroll) {
    // Sixteen missions leave the top row at 0 however often the button is pressed. With the two
    // added below, three presses move it by one row and no further.
    missions(16);
    for (int k = 0; k < 3; ++k) handleCampaignEditorButton(-2);
    EXPECT_EQ(gScenarioEditor.campaignTopRow, 0);
    missions(2);
    for (int k = 0; k < 3; ++k) handleCampaignEditorButton(-2);
    EXPECT_EQ(gScenarioEditor.campaignTopRow, 1);
    // A row past the missions opens nothing.
    gScenarioEditor.campaignTopRow = 0;
    gMissionManager.reset();
    // Three missions end at row 2, so button 5 points at an empty row.
    missions(3);
    handleCampaignEditorButton(5);
    EXPECT_EQ(gMainDialogWindow.shownId, -1);
}

TEST_F(CampaignEditor, ASavedCampaignReadsBackEqualAndIsListedInItsGroup) {
    gMissionManager.addMissionToCampaign("sample", -1);
    gMissionManager.addMissionToCampaign("other", -1);
    openRow(0);
    // Gives the mission two targets and a changed next, so that the comparison after loading
    // covers more than default values.
    handleCampaignMissionDialog(44);
    handleCampaignMissionDialog(-100);
    handleCampaignMissionDialog(39);
    // Two clicks take the group from 0 to 2, which the list entry has to show at the end.
    handleCampaignEditorButton(24);
    handleCampaignEditorButton(24);
    ASSERT_TRUE(buildFileActionPath("trial", true));
    ASSERT_TRUE(gMissionManager.saveCampaign());
    auto* saved = new CampaignRecord(gMissionManager.campaign);
    // The unique_ptr frees the copy even when one of the ASSERTs below leaves the test early.
    std::unique_ptr<CampaignRecord> keep(saved);
    // With the live record wiped, a load that reads nothing cannot pass the comparison.
    std::memset(&gMissionManager.campaign, 0, sizeof gMissionManager.campaign);
    // The load uses the path built last, just as the save does, so it is set again for the same
    // name.
    ASSERT_TRUE(buildFileActionPath("trial", true));
    ASSERT_TRUE(gMissionManager.loadCampaign());
    EXPECT_EQ(std::memcmp(&gMissionManager.campaign, saved, sizeof *saved), 0);
    gMissionManager.scanCampaignFiles();
    const CampaignList& list = gMissionManager.campaignList;
    bool found = false;
    for (uint32_t k = 0; k < list.count; ++k)
        found = found || (std::strcmp(list.entries[k].name, "trial") == 0 && list.entries[k].group == 2);
    EXPECT_TRUE(found);
}

}  // namespace

// The way in from the command line: a missing file starts an empty campaign,
// a good one is read, and a damaged one is refused and left untouched (an
// empty campaign in its place would overwrite it at the first Save).
TEST(CampaignEditorStart, ADamagedFileIsRefusedAndKept) {
    // This test runs without the fixture, so it has to build the definitions and reset the game
    // itself, at the start and again at the end.
    buildDefinitions();
    support::resetGame();
    support::GameFolders folders;
    gMissionManager.addMissionToCampaign("sample", -1);
    ASSERT_NE(gFileService.buildPath(FOLDER_CAMPAIGNS, "good.cam"), 0);
    ASSERT_TRUE(gMissionManager.saveCampaign());
    const std::string brokenPath = folders.user().path() + "/campaigns/broken.cam";
    ASSERT_TRUE(std::filesystem::exists(folders.user().path() + "/campaigns/good.cam"));
    // These bytes are plain words and no campaign record, so reading them as one has to fail.
    const std::vector<uint8_t> damaged = {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 'm', 'p', 'a', 'i', 'g', 'n'};
    ASSERT_TRUE(support::writeHostFile(brokenPath, damaged));
    // The broken file was written past the game's own file layer, so the cached directory is
    // dropped to let the game find it.
    platform::clearDirectoryCache();

    struct Case {
        const char* name;
        bool started;
        uint32_t missions;  // after the call, from a campaign of three missions
    };
    const Case cases[] = {{"fresh", true, 0}, {"good", true, 1}, {"broken", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMissionManager.reset();
        // Three missions beforehand keep the outcomes apart: 0 means a new empty campaign, 1 the
        // one read from good.cam, and 3 that nothing was touched.
        for (int32_t k = 0; k < 3; ++k) gMissionManager.addMissionToCampaign("sample", -1);
        // Both states start at another screen, so a request for the campaign editor can only come
        // from the call.
        gGameMode.state = 14;
        gGameMode.requestedState = 14;
        testing::internal::CaptureStderr();
        const bool started = startCampaignEditor(c.name);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(gMissionManager.campaign.missionCount, c.missions);
        EXPECT_EQ(gGameMode.requestedState == CAMPAIGN_EDITOR_STATE, c.started);
        if (!c.started) {
            EXPECT_NE(said.find("broken.cam cannot be read"), std::string::npos) << said;
        }
    }
    // The file is read back whole, since a refusal also has to leave every byte on disk as it was.
    std::ifstream in(brokenPath, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), damaged);
    support::resetGame();
}
