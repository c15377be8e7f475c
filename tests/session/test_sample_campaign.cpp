// The data kit's sample campaign "demo": its file reads back as the
// campaign the kit builds, its missions use every condition and action
// type between them, and its first mission, started on the campaign's map,
// is won by a run that gives no orders.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "session_fixture.h"

namespace {

// Checks the sample campaign in two ways: as data, by comparing the loaded file with the record
// built in memory, and as play, by running its first mission tick by tick. The kit is written once
// for the suite into temporary game folders, and each test loads the campaign from there into the
// mission manager's single campaign record. The played mission needs its steps in order: load the
// campaign, open the map, activate the mission, enter the game, then run ticks.
MissionManager& m() { return gMissionManager; }

class SampleCampaignTest : public SessionTest {
protected:
    static void SetUpTestSuite() {
        SessionTest::SetUpTestSuite();
        folders_ = std::make_unique<support::GameFolders>();
        // The outcome is kept and asserted in SetUp(), so a kit that could not be written fails
        // every test before its body runs.
        kitWritten_ = datakit::writeDataKit(folders_->data().path());
    }
    static void TearDownTestSuite() { folders_.reset(); }
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_TRUE(kitWritten_);
        buildDefinitions();
        gTextTable.load();
    }
    // loadCampaign() is given no path, so buildPath() has to run first; && keeps that order and
    // skips the load when no path was built.
    static bool loadKitCampaign() {
        return gFileService.buildPath(FOLDER_CAMPAIGNS, "demo.cam") != 0 && m().loadCampaign();
    }
    static inline std::unique_ptr<support::GameFolders> folders_;
    static inline bool kitWritten_ = false;
};

TEST_F(SampleCampaignTest, TheKitsFileIsTheCampaignItBuildsAndUsesEveryConditionAndAction) {
    support::buildSampleCampaign();
    auto built = std::make_unique<CampaignRecord>(m().campaign);
    // Cleared between building and loading, so the comparison cannot pass on bytes the builder
    // left behind.
    std::memset(&m().campaign, 0, sizeof(CampaignRecord));
    ASSERT_TRUE(loadKitCampaign());
    EXPECT_EQ(std::memcmp(&m().campaign, built.get(), sizeof(CampaignRecord)), 0);

    const CampaignRecord& c = m().campaign;
    ASSERT_EQ(c.missionCount, 3u);
    EXPECT_STREQ(c.missions[0].mapName, support::SAMPLE_CAMPAIGN_MAP);
    // -1 goes with a map given by name; 0 in the next mission points back to missions[0], which
    // the message counts as mission 1.
    EXPECT_EQ(c.missions[0].mapIndex, -1);
    EXPECT_EQ(c.missions[1].mapIndex, 0) << "the settlement saved after mission 1";
    EXPECT_EQ(c.missions[1].carriedCreditsLimit, support::SAMPLE_CARRIED_CREDITS_LIMIT);
    std::set<int32_t> conditions;
    std::set<int32_t> actions;
    for (uint32_t n = 0; n < c.missionCount; ++n) {
        const MissionRecord& r = c.missions[n];
        for (uint32_t i = 0; i < r.eventCount; ++i) {
            actions.insert(r.events[i].action);
            for (const EventCondition& k : r.events[i].conditions)
                if (k.type != CONDITION_EMPTY) conditions.insert(k.type);
        }
    }
    // The sets gather types over all missions together, so a single mission need not use them all.
    for (int32_t type = 1; type <= 44; ++type) EXPECT_TRUE(conditions.count(type) != 0) << "condition " << type;
    for (int32_t type = 1; type <= 42; ++type) EXPECT_TRUE(actions.count(type) != 0) << "action " << type;
}

TEST_F(SampleCampaignTest, TheFirstMissionOnTheCampaignsMapIsWonByARunThatGivesNoOrders) {
    ASSERT_TRUE(loadKitCampaign());
    std::string why;
    testing::internal::CaptureStderr();
    const bool opened = sim::openMap(m().campaign.missions[0].mapName, &why);
    // Fetched before the assertion on opened, which would otherwise leave the test with standard
    // error still captured.
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << why;
    EXPECT_EQ(said.find("missing file"), std::string::npos) << said;
    m().missionIndex = 0;
    m().activateMission(0);
    sim::enterGame();

    // What the mission finds on its map.
    int32_t warehouses = 0;
    for (const StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && r.type() == 11 && r.owner == 1) ++warehouses;
    EXPECT_EQ(warehouses, 1);

    int32_t wonAt = -1;
    // Stops at the first tick that shows the win; a loss ends the test at once, and 6000 ticks
    // without either leave wonAt at -1.
    for (int32_t t = 0; t < 6000 && wonAt < 0; ++t) {
        sim::runOneTick();
        if (m().result == RESULT_WIN_SHOWN) wonAt = t;
        ASSERT_NE(m().result, RESULT_LOSS_SHOWN) << "lost at tick " << t << ", reason " << m().lossReason;
    }
    ASSERT_GE(wonAt, 0) << "result " << m().result << ", satisfied " << m().winSatisfiedCount << ", credits "
                        << gGameSession.players[1].credits;
    // t counts from 0, so the earliest win accepted is at 201, the 202nd tick run.
    EXPECT_GT(wonAt, 200) << "after the gift of the game's first hour";
    EXPECT_EQ(m().missionFlags[1], 1u) << "the gift's flag";
    EXPECT_EQ(gMissionSequence.kind(), MISSION_SEQUENCE_WIN);
}

}  // namespace
