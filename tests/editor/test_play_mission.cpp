// A mission made with the editor's own operations plays in the game: saved
// with its campaign, read back, started on the kit's sample map and run
// through the world tick, its gift event fires at hour 1 and the event
// that waits for the gift's flag wins the mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/definitions.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "editor/scenario_editor.h"
#include "editor_fixture.h"
#include "gfx/text_table.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "session/simulation_run.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "ui/dialog_window.h"

namespace {

class PlayMissionTest : public MissionEditorTest {
protected:
    static void SetUpTestSuite() {
        MissionEditorTest::SetUpTestSuite();
        folders_ = std::make_unique<support::GameFolders>();
        kitWritten_ = datakit::writeDataKit(folders_->data().path());
    }
    static void TearDownTestSuite() { folders_.reset(); }
    static inline std::unique_ptr<support::GameFolders> folders_;
    static inline bool kitWritten_ = false;
};

// One event through the list and the editor: the hour stepped up, the
// condition row and the action row clicked, the action's dialog worked.
void addEvent(int32_t hours, int32_t conditionRow, int32_t actionRow, void (*dialog)(), bool flag) {
    gMissionEditor.enterEventList();
    MissionEditorTest::click(eventListControls(), 8);
    gMissionEditor.enterEventEditor();
    LayoutControl* c = eventEditorControls();
    for (int32_t k = 0; k < hours; ++k) MissionEditorTest::click(c, -502);
    MissionEditorTest::click(c, conditionRow);
    if (gMainDialogWindow.isShowing()) dialog();
    MissionEditorTest::click(c, actionRow);
    if (gMainDialogWindow.isShowing()) dialog();
    if (flag) MissionEditorTest::click(c, 12);
    MissionEditorTest::click(c, 15);
}

TEST_F(PlayMissionTest, AMissionMadeInTheEditorIsWonInTheGame) {
    ASSERT_TRUE(kitWritten_);
    buildDefinitions();
    MissionManager& m = gMissionManager;
    m.campaign = CampaignRecord{};
    m.addMissionToCampaign(support::SAMPLE_CAMPAIGN_MAP, -1);
    m.activateMission(0);
    gScenarioEditor.editedMission = 0;
    // The two default events go.
    for (int32_t k = 0; k < 2; ++k) {
        gMissionEditor.enterEventList();
        click(eventListControls(), 1000);
        gMissionEditor.enterEventEditor();
        click(eventEditorControls(), 14);
    }
    ASSERT_EQ(m.eventCount, 0u);
    // Credits 5000 at hour 1, raising flag 1.
    addEvent(1, 1000, 2003, [] {
        for (int32_t k = 0; k < 5; ++k) MissionEditorTest::clickDialog(-500);
        MissionEditorTest::clickDialog(15);
    }, true);
    // At hour 2, won once flag 1 is up.
    addEvent(2, 1011, 2001, [] {
        MissionEditorTest::clickDialog(1000);
        MissionEditorTest::clickDialog(15);
    }, false);
    ASSERT_EQ(m.eventCount, 2u);
    gMissionEditor.enterEventList();
    click(eventListControls(), 6);
    gMainDialogWindow.open(-1);
    ASSERT_EQ(m.campaign.missions[0].eventCount, 2u);

    ASSERT_NE(gFileService.buildPath(FOLDER_CAMPAIGNS, "trial.cam"), 0);
    ASSERT_TRUE(m.saveCampaign());
    m.campaign = CampaignRecord{};
    ASSERT_NE(gFileService.buildPath(FOLDER_CAMPAIGNS, "trial.cam"), 0);
    ASSERT_TRUE(m.loadCampaign());
    ASSERT_EQ(m.campaign.missionCount, 1u);

    std::string why;
    ASSERT_TRUE(sim::openMap(m.campaign.missions[0].mapName, &why)) << why;
    m.missionIndex = 0;
    m.activateMission(0);
    sim::enterGame();
    const int32_t creditsAtStart = gGameSession.players[1].credits;
    int32_t firedAt = -1;
    int32_t wonAt = -1;
    for (int32_t t = 0; t < 6000 && wonAt < 0; ++t) {
        const bool beforeHourOne = gGameSession.tail.day == 0 && gGameSession.tail.hour < 1;
        sim::runOneTick();
        if (firedAt < 0 && m.missionFlags[1] != 0) {
            firedAt = t;
            EXPECT_FALSE(beforeHourOne && gGameSession.tail.hour < 1) << "fired before hour 1";
            EXPECT_GE(gGameSession.tail.hour, 1);
            EXPECT_EQ(gGameSession.tail.moneyLedger[4].incomeToday, 5000);
            EXPECT_GE(gGameSession.players[1].credits, creditsAtStart + 5000 - 1000);
        }
        if (m.result == RESULT_WIN_SHOWN) wonAt = t;
        ASSERT_NE(m.result, RESULT_LOSS_SHOWN) << "lost at tick " << t << ", reason " << m.lossReason;
    }
    ASSERT_GE(firedAt, 0);
    ASSERT_GE(wonAt, firedAt);
    EXPECT_EQ(gMissionSequence.kind(), MISSION_SEQUENCE_WIN);
}

}  // namespace
