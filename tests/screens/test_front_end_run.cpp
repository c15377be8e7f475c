// The front end played headless on the data kit: the logo sequence, the
// main screen's buttons, the credits, the play screen and the kit's
// campaign, the tutorial, the new map and the quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "platform/files.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "screens/front_end.h"
#include "screens/front_end_tables.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/call_log.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"

namespace {

using platform::EventKind;

class FrontEndRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kit_ = std::make_unique<support::TempDir>();
        ASSERT_TRUE(datakit::writeDataKit(kit_->path()));
    }
    static void TearDownTestSuite() { kit_.reset(); }

    void SetUp() override {
        testing::internal::CaptureStderr();
        game_.start(kit_->path(), user_.path(), CommandLine{});
        frame();
        calls_ = std::make_unique<support::CallLog>();
    }
    void TearDown() override {
        calls_.reset();
        testing::internal::GetCapturedStderr();
        game_.stop();
    }
    void frame() { game_.frames(1); }
    void send(EventKind kind, int32_t x = 0, int32_t y = 0, uint8_t character = 0) {
        support::HeadlessGame::post(kind, x, y, 0, character);
        frame();
    }
    // A click at a place of the work area, a few pixels into a button.
    void clickAt(int32_t x, int32_t y) {
        game_.clickArea(x, y, 1);
        frame();
    }
    // The landmark's colour at its middle in the display's surface, within
    // a step of each channel.
    static bool showsLandmark(const datakit::FrontEndLandmark& m) {
        const int32_t p = support::areaColour(m.x + m.w / 2, m.y + m.h / 2);
        const int32_t c = m.colour;
        for (int32_t shift : {10, 5, 0})
            if (std::abs(((p >> shift) & 31) - ((c >> shift) & 31)) > 1) return false;
        return true;
    }
    void toMainScreen() {
        for (int n = 0; n < 4; ++n) clickAt(400, 300);
        ASSERT_EQ(gGameMode.state, 106);
    }

    static inline std::unique_ptr<support::TempDir> kit_;
    support::TempDir user_;
    support::HeadlessGame game_;
    std::unique_ptr<support::CallLog> calls_;
};

TEST_F(FrontEndRun, TheLogosTheCreditsAndThePlayScreenFollowTheClicks) {
    EXPECT_EQ(gGameMode.state, 3);
    toMainScreen();
    calls_->clear();
    send(EventKind::MouseMove, gDisplay.originX + 722, gDisplay.originY + 560);
    for (int n = 0; n < 5; ++n) frame();
    EXPECT_EQ(gFrontEnd.lastHint, 20);
    EXPECT_EQ(calls_->count("SoundEffectManager::play(167)"), 1);
    clickAt(722, 560);
    EXPECT_EQ(gGameMode.state, 45);
    clickAt(400, 300);
    EXPECT_EQ(gGameMode.state, 106);
    clickAt(163, 464);
    EXPECT_EQ(gGameMode.state, 121);
    clickAt(20, 534);
    EXPECT_EQ(gGameMode.state, 106);
    clickAt(163, 464);
    ASSERT_EQ(gGameMode.state, 121);
    clickAt(79, 26);
    EXPECT_STREQ(gMissionManager.campaignName, "demo");
    EXPECT_GE(gMissionManager.campaign.missionCount, 2u);
    EXPECT_EQ(gMissionManager.missionIndex, 0);
    EXPECT_EQ(gGameMode.state, 100) << "the first mission's briefing";
}

TEST_F(FrontEndRun, ThePlanetScreensAndTheCrewChoiceLeadIntoTheMission) {
    toMainScreen();
    EXPECT_TRUE(showsLandmark(datakit::MAIN_SCREEN_LANDMARK));
    clickAt(163, 464);
    ASSERT_EQ(gGameMode.state, 121);
    EXPECT_TRUE(showsLandmark(datakit::PLAY_SCREEN_LANDMARK));
    // The win screen leads here; the kit's campaign comes up once the
    // opening panel has played.
    gGameMode.requestState(118, 0);
    for (int n = 0; n < 200 && (gGameMode.state != 118 || gPlanetScreens.entering != 0); ++n) frame();
    ASSERT_EQ(gGameMode.state, 118);
    EXPECT_EQ(gPlanetScreens.entering, 0);
    EXPECT_TRUE(showsLandmark(datakit::PLAY_SCREEN_LANDMARK));
    // The planet's still picture, centred on its point.
    datakit::FrontEndLandmark planet = datakit::PLANET_PICTURE_LANDMARK;
    planet.x += DEMO_PLANETS[0].x - 36;
    planet.y += DEMO_PLANETS[0].y - 36;
    EXPECT_TRUE(showsLandmark(planet));
    EXPECT_STREQ(gMissionManager.campaignName, "demo");
    EXPECT_GE(gMissionManager.campaign.missionCount, 2u);
    // Mission 2 is closed: its row starts nothing; the first row starts
    // the first mission.
    calls_->clear();
    clickAt(135, 384 + 24 + 10);
    EXPECT_EQ(gGameMode.state, 118);
    EXPECT_TRUE(calls_->startingWith("MissionManager::startMission").empty());
    clickAt(135, 394);
    EXPECT_EQ(calls_->startingWith("MissionManager::startMission").size(), 1u);
    EXPECT_NE(gGameMode.state, 118);

    gMissionManager.crewChoice = 5;
    gGameMode.requestState(119, 0);
    frame();
    ASSERT_EQ(gGameMode.state, 119);
    EXPECT_TRUE(showsLandmark(datakit::CREW_SCREEN_LANDMARK));
    clickAt(40 + 80 * 2 + 30, 20 + 30);        // member 3, cost 1
    clickAt(40 + 30, 20 + 30);                 // member 1, cost 5: too dear now
    clickAt(40 + 80 * 3 + 30, 20 + 30);        // member 4, cost 1
    clickAt(640 + 20, 550 + 10);               // continue
    EXPECT_EQ(gGameMode.state, 14);
    const int16_t* crew = gGameSession.crewList(1);
    EXPECT_EQ(crew[0], 3);
    EXPECT_EQ(crew[1], 4);
    EXPECT_EQ(crew[2], 0);
}

TEST_F(FrontEndRun, TheTutorialButtonStartsTheTutorial) {
    toMainScreen();
    clickAt(307, 491);
    EXPECT_EQ(gGameMode.state, 14);
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
}

TEST_F(FrontEndRun, ANewMapOfASizeAndANameOpensTheMapEditor) {
    toMainScreen();
    gGameMode.requestState(123, 0);
    frame();
    ASSERT_EQ(gGameMode.state, 123);
    clickAt(320, 160);
    ASSERT_EQ(gGameMode.state, 124);
    for (char c : std::string("test")) send(EventKind::Char, 0, 0, static_cast<uint8_t>(c));
    clickAt(732, 558);
    EXPECT_EQ(gGameMode.state, 12);
}

TEST_F(FrontEndRun, QuitOnTheMainScreenBeginsTheClosingSequence) {
    toMainScreen();
    clickAt(20, 534);
    EXPECT_EQ(gGameMode.state, 26);
}

}  // namespace
