// The planet screens and the crew choice: which mission rows draw and in
// which colour, what a click on a row or a planet starts, the campaign
// map's default planet, the entering phase without videos, and buying and
// giving back crew members within the mission's points.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "screens/front_end_tables.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/call_log.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

namespace {

// Stands in for a colour when a row function returns false, so it must stay different from every
// real row colour.
constexpr uint32_t NOTHING = 1;  // a row that draws nothing

// Shared ground for the planet and crew cases: a reset game on a fake clock, with a call log that
// tells whether a click reached the mission start. The cases call the screens' handlers directly
// and read the results from the game's globals.
class PlanetScreenTest : public testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        clock_ = std::make_unique<platform::ScopedClock>(fake_.source());
        calls_ = std::make_unique<support::CallLog>();
        // Both states start equal, so a screen change asked for by a click shows in requestedState
        // alone.
        gGameMode.state = gGameMode.requestedState = 115;
    }
    void TearDown() override {
        // Taken down in the reverse order of set-up, the log before the clock, and only then is
        // the game reset.
        calls_.reset();
        clock_.reset();
        support::resetGame();
    }
    // Missions 0 and 2 open, 2 won, 1 closed; record 3 past the count is
    // stale and still says open.
    static void loadCampaign(uint32_t count = 3) {
        CampaignRecord& c = gMissionManager.campaign;
        std::memset(&c, 0, sizeof c);
        // Opens every record, also those past the count, so that only missionCount can keep a
        // stale one out.
        for (int32_t n = 0; n < CAMPAIGN_MISSIONS; ++n) {
            c.missions[n].open = 1;
            // The ids count from 1 while the records count from 0: record 0 has id 1.
            c.missions[n].id = static_cast<int16_t>(n + 1);
            c.missions[n].mapIndex = -1;
            std::snprintf(c.missions[n].mapName, sizeof c.missions[n].mapName, "map%d", static_cast<int>(n));
        }
        c.missions[1].open = 0;
        c.missions[2].won = 1;
        c.missionCount = count;
    }
    static void pointAt(int32_t x, int32_t y) {
        // Planet positions are relative to the layout's origin, while the mouse is in screen
        // coordinates, so the origin is added.
        gMouseInput.x = gLayoutManager.originX + x;
        gMouseInput.y = gLayoutManager.originY + y;
    }
    // A mission start since the log was last cleared.
    bool started() const { return !calls_->startingWith("MissionManager::startMission").empty(); }

    // Declared before the clock that takes its source, so it is destroyed after it.
    platform::FakeClock fake_;
    std::unique_ptr<platform::ScopedClock> clock_;
    std::unique_ptr<support::CallLog> calls_;
};

// Each row is checked three ways: its colour on the demo screen, its colour on the campaign map,
// and whether a click starts it on either. The screens differ for a closed mission: the demo
// screen greys it, the campaign map leaves it out.
TEST_F(PlanetScreenTest, MissionRowsOnBothScreensDrawAndStartOnlyWhatTheCampaignOpens) {
    struct Case {
        const char* what;
        int32_t row;
        bool hovered;
        uint32_t demoColour;    // NOTHING: no row drawn
        uint32_t mapColour;
        bool starts;
    };
    const Case cases[] = {
        {"open", 0, false, FRONT_END_WHITE, FRONT_END_WHITE, true},
        {"open under the mouse", 0, true, FRONT_END_HOVERED, FRONT_END_HOVERED, true},
        {"closed", 1, false, FRONT_END_GREY, NOTHING, false},
        {"closed under the mouse", 1, true, FRONT_END_GREY, NOTHING, false},
        {"completed", 2, false, FRONT_END_COMPLETED, FRONT_END_COMPLETED, true},
        {"completed under the mouse", 2, true, FRONT_END_HOVERED, FRONT_END_HOVERED, true},
        {"past the campaign's count", 3, false, NOTHING, NOTHING, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded afresh for each case, since the clicks of the case before may have started a
        // mission.
        loadCampaign();
        gPlanetScreens.reset();
        gPlanetScreens.selectedPlanet = 0;
        gPlanetScreens.firstMission = 0;
        gPlanetScreens.missionCount = 8;
        uint32_t colour = NOTHING;
        // A false return means no row is drawn, so whatever the function left in colour is
        // replaced before comparing.
        if (!demoMissionRowColour(c.row, c.hovered, &colour)) colour = NOTHING;
        EXPECT_EQ(colour, c.demoColour);
        colour = NOTHING;
        if (!planetMissionRowColour(c.row, c.hovered, &colour)) colour = NOTHING;
        EXPECT_EQ(colour, c.mapColour);

        for (int32_t screen : {118, 115}) {
            gGameMode.state = gGameMode.requestedState = screen;
            // No case uses row 7, so a 7 still there after the click proves the index was not
            // written.
            gMissionManager.missionIndex = 7;
            gMissionManager.planetWord = 0;
            calls_->clear();
            // Row buttons are numbered from 1000, so row 2 is button 1002.
            if (screen == 118) handleDemoPlanetClick(1000 + c.row);
            else handleCampaignPlanetClick(1000 + c.row);
            EXPECT_EQ(started(), c.starts) << screen;
            // A refused row leaves the index as it was, for a later restart.
            EXPECT_EQ(gMissionManager.missionIndex, c.starts ? c.row : 7) << screen;
            if (screen == 115) {
                // Only a start from the campaign map sets the planet word to 0xFFFF; a refused
                // click leaves the 0 set above.
                EXPECT_EQ(gMissionManager.planetWord, c.starts ? 0xFFFF : 0);
            }
        }
    }
}

// Button 1000 is mission 0, which is open, so the refusals can only come from the entering phase
// or from the lack of a planet.
TEST_F(PlanetScreenTest, RowsWaitForTheEnteringPhaseAndASelectedPlanet) {
    loadCampaign();
    gPlanetScreens.selectedPlanet = 0;
    gPlanetScreens.missionCount = 8;
    gPlanetScreens.entering = 1;
    handleCampaignPlanetClick(1000);
    handleDemoPlanetClick(1000);
    EXPECT_FALSE(started());
    gPlanetScreens.entering = 0;
    gPlanetScreens.selectedPlanet = -1;
    handleCampaignPlanetClick(1000);
    handleDemoPlanetClick(1000);
    EXPECT_FALSE(started());
    // Two clicks in the entering phase and two without a planet: the counter rises before either
    // refusal, giving 4.
    EXPECT_EQ(gPlanetScreens.clickCounter, 4) << "every call counts";
}

TEST(CampaignPlanetMap, TheProgressValueChoosesTheDefaultPlanet) {
    // The pairs sit mostly at the edges of the ranges: 7 is still planet 0 and 8 is planet 1, 10
    // is planet 1 and 11 is planet 3. The planets do not come in number order, as 3 is reached
    // before 2, and values past 21 stay on planet 6.
    const int32_t cases[][2] = {{0, 0},  {7, 0},  {8, 1},  {10, 1}, {11, 3}, {15, 3}, {16, 2},
                                {17, 2}, {18, 4}, {19, 5}, {20, 5}, {21, 6}, {40, 6}};
    for (const auto& c : cases) EXPECT_EQ(planetOfProgress(c[0]), c[1]) << "progress " << c[0];
}

TEST_F(PlanetScreenTest, APlanetIsChosenOnlyWhenItsFirstMissionIsOpenAndInTheCampaign) {
    // Twelve missions are records 0 to 11, so mission 11, the first of planet 3, is the last one
    // inside.
    loadCampaign(12);
    gPlanetScreens.selectedPlanet = 0;
    gPlanetScreens.firstMission = 0;
    gPlanetScreens.missionCount = 8;
    gMissionManager.campaign.missions[8].open = 0;
    // 30 off the centre on both axes is still inside the square, which reaches 40 each way.
    pointAt(PLANET_POSITIONS[1].x + 30, PLANET_POSITIONS[1].y - 30);
    // Button -1 means that no button was hit; the handler then looks for a planet under the
    // pointer.
    handleCampaignPlanetClick(-1);
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 0) << "planet 1 opens with mission 8, which is closed";
    gMissionManager.campaign.missions[8].open = 1;
    handleCampaignPlanetClick(-1);
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 1);
    EXPECT_EQ(gPlanetScreens.firstMission, 8);
    // Planet 1 holds missions 8, 9 and 10, in step with the progress ranges checked above.
    EXPECT_EQ(gPlanetScreens.missionCount, 3);
    // Outside the 80 x 80 square nothing is picked.
    pointAt(PLANET_POSITIONS[3].x + 41, PLANET_POSITIONS[3].y);
    handleCampaignPlanetClick(-1);
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 1);
    // Mission 11 opens planet 3 only while the campaign reaches it: record
    // 11 of a shorter campaign is stale.
    loadCampaign(11);
    pointAt(PLANET_POSITIONS[3].x, PLANET_POSITIONS[3].y);
    handleCampaignPlanetClick(-1);
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 1);
    loadCampaign(12);
    handleCampaignPlanetClick(-1);
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 3);
    // Its rows are missions 11-15 of the campaign; 12 lies past it.
    uint32_t colour = 0;
    // A row's mission is firstMission plus the row: 11 + 0 = 11 lies below the count of 12, 11 + 1
    // = 12 does not.
    EXPECT_TRUE(planetMissionRowColour(0, false, &colour));
    EXPECT_FALSE(planetMissionRowColour(1, false, &colour));
}

// Walks the demo screen and then the campaign map through entering and one run, with a campaign
// file on disk but no videos, so the entering phase has nothing to wait for.
TEST_F(PlanetScreenTest, WithoutVideosTheScreensLeaveTheirEnteringPhaseAtOnce) {
    support::GameFolders folders;
    std::strcpy(gGameMode.userName, "Demo");
    ASSERT_EQ(gFileService.createUserFolders("Demo"), 1);
    loadCampaign(3);
    ASSERT_TRUE(folders.writeData("campaigns\\demo.cam", support::campaignFileBytes(gMissionManager.campaign)));
    // The file was written from this record; wiping it now means that a count of 3 later on can
    // only come from loading the file.
    std::memset(&gMissionManager.campaign, 0, sizeof gMissionManager.campaign);
    testing::internal::CaptureStderr();

    gGameMode.state = gGameMode.requestedState = 118;
    enterDemoPlanetScreen();
    // Entering only raises the flag; the first run of the screen lowers it and chooses the planet.
    EXPECT_EQ(gPlanetScreens.entering, 1);
    runDemoPlanetScreen();
    EXPECT_EQ(gPlanetScreens.entering, 0);
    // The demo campaign is loaded as the play screen loads it.
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 0);
    EXPECT_EQ(gMissionManager.campaign.missionCount, 3u);
    EXPECT_EQ(gMissionManager.planetWord, 0);
    // Only mission 0 is open in a new progress record.
    handleDemoPlanetClick(1002);
    EXPECT_FALSE(started());
    calls_->clear();
    // A click on the demo planet chooses its campaign again.
    gMissionManager.campaign.missionCount = 0;
    pointAt(DEMO_PLANETS[0].x, DEMO_PLANETS[0].y);
    handleDemoPlanetClick(-1);
    EXPECT_EQ(gMissionManager.campaign.missionCount, 3u);
    handleDemoPlanetClick(1000);
    EXPECT_TRUE(started());
    EXPECT_EQ(gMissionManager.missionIndex, 0);

    gGameMode.state = gGameMode.requestedState = 115;
    // Progress 12 falls in the range 11 to 15, which belongs to planet 3, whose first mission is
    // 11.
    gMissionManager.progressValue = 12;
    enterCampaignPlanetMap();
    // Entering leaves no planet selected; the default is chosen by the run that ends the phase.
    EXPECT_EQ(gPlanetScreens.selectedPlanet, -1);
    runCampaignPlanetMap();
    EXPECT_EQ(gPlanetScreens.entering, 0);
    EXPECT_EQ(gPlanetScreens.selectedPlanet, 3);
    EXPECT_EQ(gPlanetScreens.firstMission, 11);
    // Captured since before the first screen was entered, so the text covers both screens.
    const std::string said = testing::internal::GetCapturedStderr();
    // Both screens open the same panel: its missing file is named once.
    const std::string report = "front end: video \"starfield_panel.bik\"";
    // The first and the last place of the report are the same, so it is not repeated.
    EXPECT_EQ(said.find(report), said.rfind(report));
}

TEST_F(PlanetScreenTest, BackOnEitherScreenReturnsToThePlayScreenUnlessADialogShows) {
    for (int32_t screen : {118, 115}) {
        gGameMode.state = gGameMode.requestedState = screen;
        // Any shown dialog, here 5, holds the back button; -1 means that none shows.
        gMainDialogWindow.shownId = 5;
        if (screen == 118) handleDemoPlanetClick(6);
        else handleCampaignPlanetClick(6);
        EXPECT_EQ(gGameMode.requestedState, screen);
        gMainDialogWindow.shownId = -1;
        if (screen == 118) handleDemoPlanetClick(6);
        else handleCampaignPlanetClick(6);
        // 121 is the play screen, and both planet screens go back to it.
        EXPECT_EQ(gGameMode.requestedState, 121);
    }
}

TEST(CampaignPlanetMap, RouteMarkersFollowTheSixteenDirections) {
    // Straight up, right, down and left are four steps apart.
    const int32_t up = routeMarkerImage(100, 100, 100, 0);
    const int32_t right = routeMarkerImage(100, 100, 200, 100);
    const int32_t down = routeMarkerImage(100, 100, 100, 200);
    const int32_t left = routeMarkerImage(100, 100, 0, 100);
    for (int32_t image : {up, right, down, left}) {
        EXPECT_GE(image, 1);
        EXPECT_LE(image, 16);
    }
    // Images run from 1 to 16 in a ring. Adding 16 before the remainder keeps it from going
    // negative: from 15 to 3 would be (3 - 15 + 16) % 16 = 4. The checks fix the spacing, not
    // which image points up.
    EXPECT_EQ((right - up + 16) % 16, 4);
    EXPECT_EQ((down - right + 16) % 16, 4);
    EXPECT_EQ((left - down + 16) % 16, 4);
    // 0 lies outside the images 1 to 16, so it can mean that there is no marker.
    EXPECT_EQ(routeMarkerImage(5, 5, 5, 5), 0) << "a route of one point has no direction";
    // Every route of the map has a marker.
    for (const PlanetRoute& r : PLANET_ROUTES) {
        // A route holds planet indices, which are turned into positions here; a 0 would mean that
        // two linked planets share one point.
        const int32_t image = routeMarkerImage(PLANET_POSITIONS[r.from].x, PLANET_POSITIONS[r.from].y,
                                               PLANET_POSITIONS[r.to].x, PLANET_POSITIONS[r.to].y);
        EXPECT_GE(image, 1);
        EXPECT_LE(image, 16);
    }
}

// Enters the crew choice with 4 points. Buttons from -1000 down are the pool by member index,
// those from -2000 down the places of the team.
class CrewChoiceTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        PlanetScreenTest::SetUp();
        gGameMode.state = gGameMode.requestedState = 119;
        // Set before entering, because entering takes the budget from it.
        gMissionManager.crewChoice = 4;
        enterCrewChoice();
    }
    // Members are numbered from 1 and the arrays from 0: member 2 is index 1, and its pool button
    // is -1001.
    static int32_t member(int32_t n) { return n - 1; }  // cast member n's pool index
    static void buy(int32_t n) { handleCrewChoiceButton(-1000 - member(n)); }
};

// Points are spent on buying and paid back in full on giving back: 4 - 4 = 0 leaves nothing for
// member 3, and after the return 4 - 1 = 3 remain.
TEST_F(CrewChoiceTest, TheBudgetBuysMemberTwoAndMemberThreeOnlyAfterTwoIsGivenBack) {
    EXPECT_EQ(gCrewChoice.points, 4);
    buy(2);  // cost 4
    EXPECT_EQ(gCrewChoice.chosen[member(2)], 1);
    EXPECT_EQ(gCrewChoice.points, 0);
    buy(3);  // cost 1
    EXPECT_EQ(gCrewChoice.chosen[member(3)], 0);
    buy(2);
    EXPECT_EQ(gCrewChoice.points, 0) << "a chosen member cannot be bought twice";
    // A team place gives the pool index of the member in it, or -1 when it is empty.
    EXPECT_EQ(crewPortraitMember(-2000), member(2));
    EXPECT_EQ(crewPortraitMember(-2001), -1) << "the second team place is empty";
    handleCrewChoiceButton(-2001);
    EXPECT_EQ(gCrewChoice.points, 0) << "an empty team place gives nothing back";
    handleCrewChoiceButton(-2000);
    EXPECT_EQ(gCrewChoice.chosen[member(2)], 0);
    EXPECT_EQ(gCrewChoice.available[member(2)], 1);
    EXPECT_EQ(gCrewChoice.points, 4);
    buy(3);
    EXPECT_EQ(gCrewChoice.chosen[member(3)], 1);
    EXPECT_EQ(gCrewChoice.points, 3);
}

TEST_F(CrewChoiceTest, ContinueWritesTheChosenNumbersInIndexOrderAndStartsTheMission) {
    gMissionManager.crewChoice = 60;
    // Entered a second time so that the budget of 60 replaces the 4 points from the set-up.
    enterCrewChoice();
    // Bought out of order on purpose: the places must then show 3, 4, 11 and 20, which makes place
    // 1 member 4.
    buy(11);
    buy(3);
    buy(20);
    buy(4);
    // The team places show the chosen in index order too.
    EXPECT_EQ(crewPortraitMember(-2000), member(3));
    EXPECT_EQ(crewPortraitMember(-2003), member(20));
    handleCrewChoiceButton(-2001);  // gives back member 4
    // Button 2 is continue: it writes the crew list and asks for the game screen.
    handleCrewChoiceButton(2);
    const int16_t* crew = gGameSession.crewList(gMultiplayerManager.localPlayer);
    // The list holds member numbers, not pool indices; the 0 after the last one shows that the
    // member given back left no entry.
    EXPECT_EQ(crew[0], 3);
    EXPECT_EQ(crew[1], 11);
    EXPECT_EQ(crew[2], 20);
    EXPECT_EQ(crew[3], 0);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(gGameMode.rememberedSubState14, 14);
}

}  // namespace
