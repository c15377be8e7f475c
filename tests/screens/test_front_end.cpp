// The front end's shared rules and its first screens: the frame decision,
// the hover rule, buttons of absent features, the logo sequence, the main
// screen's video schedule and quit, the credits' scroll, and the play
// screen's demo campaign.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/video_player.h"
#include "editor/scenario_editor.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_flags.h"
#include "screens/front_end_screens.h"
#include "screens/front_end_tables.h"
#include "screens/main_screen_schedule.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "support/call_log.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/map_files.h"
#include "world/map_grid.h"

namespace {

// Drives the front end's enter, run, draw and button functions directly on the game's global
// objects, with no frame loop behind them. A test puts the globals in a known state, calls a
// function, and reads back the state it requested or the fields it changed. Time stands still
// unless a test adds to fake_.ms, and effects such as sounds and speech are counted by their text
// in calls_. The fixtures reset the globals around each test, and those for the play screen and
// the new map add game folders of their own. The plain tests check the frame rule and the constant
// tables without any fixture.
class FrontEndTest : public testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        clock_ = std::make_unique<platform::ScopedClock>(fake_.source());
        calls_ = std::make_unique<support::CallLog>();
    }
    // Takes things down in the reverse order of SetUp, so the log and the fake clock are gone
    // before the globals are reset for whatever test runs next.
    void TearDown() override {
        calls_.reset();
        clock_.reset();
        support::resetGame();
    }
    // The state a request asked for becomes current, as the frame loop does.
    static void settle() {
        // Handlers here only write requestedState, so a test that goes on to the next screen must
        // call this before entering it.
        gGameMode.state = gGameMode.requestedState;
        gGameMode.requestDelay = -1;
    }
    // The press stays set until a test or a handler clears it, so one call can count as a click in
    // several frames.
    static void click(bool pressed) { gMouseInput.leftPressed = pressed ? 1 : 0; }

    // Declared before clock_, so it is destroyed after the ScopedClock that reads from it.
    platform::FakeClock fake_;
    std::unique_ptr<platform::ScopedClock> clock_;
    // Made after the reset, which removes every observer.
    std::unique_ptr<support::CallLog> calls_;
};

// The widths lie on both sides of each limit. At 1024x768 a background of 1023 is framed and one
// of 1024 is not; at 1280x1024 the frame is narrow up to 1023, wide from 1024 to 1279, and absent
// from 1280. The two smaller displays never get a frame here, whatever the width.
TEST(ScreenFrame, TheKindFollowsTheDisplaySizeAndTheBackgroundWidth) {
    struct Case {
        uint32_t size;
        int32_t width;
        int32_t kind;
    };
    const Case cases[] = {
        {DISPLAY_800X600, 800, FRAME_NONE},    {DISPLAY_800X600, 1023, FRAME_NONE},
        {DISPLAY_800X600, 1280, FRAME_NONE},   {DISPLAY_1024X768, 800, FRAME_NARROW},
        {DISPLAY_1024X768, 1023, FRAME_NARROW}, {DISPLAY_1024X768, 1024, FRAME_NONE},
        {DISPLAY_1024X768, 1279, FRAME_NONE},  {DISPLAY_1280X1024, 800, FRAME_NARROW},
        {DISPLAY_1280X1024, 1023, FRAME_NARROW}, {DISPLAY_1280X1024, 1024, FRAME_WIDE},
        {DISPLAY_1280X1024, 1279, FRAME_WIDE}, {DISPLAY_1280X1024, 1280, FRAME_NONE},
        {DISPLAY_640X480, 800, FRAME_NONE},    {DISPLAY_640X480, 1024, FRAME_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenFrameKind(c.size, c.width), c.kind) << "size " << c.size << " width " << c.width;
    }
}

TEST_F(FrontEndTest, AMissingBackgroundGivesNoFrameAndNoPicture) {
    // The largest display, where a background narrower than 1280 would get a frame, so FRAME_NONE
    // comes from the failed load and not from the size.
    gDisplay.displaySize = DISPLAY_1280X1024;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadScreenBackground("nowhere.tgx"), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nowhere.tgx"), std::string::npos);
    EXPECT_EQ(gFrontEnd.frameKind, FRAME_NONE);
    EXPECT_EQ(gFrontEnd.backgroundPicture, -1);
}

// The effect follows a change of button, not the frame count: thirty hovered frames of button 99
// give one play, and moving to 100 gives the second.
TEST_F(FrontEndTest, HoveringOneButtonPlaysTheEffectOnceAndAnotherButtonAgain) {
    gCurrentControl.state = 1;
    for (int frame = 0; frame < 30; ++frame) drawFrontEndSpriteButton(99);
    EXPECT_EQ(gFrontEnd.hintIndex, 1);
    EXPECT_EQ(calls_->count("SoundEffectManager::play(167)"), 1);
    for (int frame = 0; frame < 30; ++frame) drawFrontEndSpriteButton(100);
    EXPECT_EQ(gFrontEnd.hintIndex, 3);
    EXPECT_EQ(calls_->count("SoundEffectManager::play(167)"), 2);
}

// Follows one hint through the frames. A hovered button stores its index in hintIndex, unhovered
// buttons leave it alone, and the call for button 0 moves it to lastHint and sets hintIndex back
// to -1. Button 0 therefore has to come after the other buttons in a frame, or their hint would
// wait for the next one.
TEST_F(FrontEndTest, TheMainScreenDrawsTheHintOnlyFromButtonZeroAndResetsIt) {
    gCurrentControl.state = 1;
    drawMainScreenHint(111);
    EXPECT_EQ(gFrontEnd.hintIndex, 16);
    gCurrentControl.state = 0;
    drawMainScreenHint(90);
    EXPECT_EQ(gFrontEnd.hintIndex, 16);
    drawMainScreenHint(0);
    EXPECT_EQ(gFrontEnd.hintIndex, -1);
    EXPECT_EQ(gFrontEnd.lastHint, 16);
    // A frame with nothing hovered forgets the last hint, so the next hover
    // of the same button is heard again.
    drawMainScreenHint(111);
    drawMainScreenHint(0);
    // hintIndex was already -1 when button 0 was handled, and lastHint then becomes 0, not -1.
    EXPECT_EQ(gFrontEnd.lastHint, 0);
    gCurrentControl.state = 1;
    drawMainScreenHint(111);
    // One play for the first hover and one for this last one; without the empty frame between them
    // the repeated hint would have stayed silent.
    EXPECT_EQ(calls_->count("SoundEffectManager::play(167)"), 2);
}

TEST_F(FrontEndTest, ButtonsOfAbsentFeaturesSayPhrase406AndChangeNothing) {
    struct Case {
        int32_t state;
        int32_t button;
        void (*handler)(int32_t);
    };
    const Case cases[] = {
        {106, 54, handleMainScreenButton},   {121, 25, handlePlayScreenButton},
        {121, 100, handlePlayScreenButton},  {121, 110, handlePlayScreenButton},
        {121, 115, handlePlayScreenButton},  {117, 3, handleEditorChoiceButton},
        {117, 40, handleEditorChoiceButton},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, since the count of 1 below would otherwise add up over
        // the table.
        calls_->clear();
        gGameMode.state = c.state;
        // Both states start equal, so any request made by the handler shows as a difference.
        gGameMode.requestedState = c.state;
        c.handler(c.button);
        EXPECT_EQ(calls_->count("SpeechManager::sayNow(406)"), 1) << c.state << "/" << c.button;
        EXPECT_EQ(gGameMode.requestedState, c.state) << c.state << "/" << c.button;
        EXPECT_FALSE(gMainDialogWindow.isShowing());
        EXPECT_EQ(gMenuHistory.openMenuId, 0);
    }
}

TEST_F(FrontEndTest, WithoutClicksTheLogosFadeInHoldAndFadeOutFourTimes) {
    gGameMode.state = 3;
    gGameMode.requestedState = 3;
    enterLogoSequence();
    int32_t brightest = 0;
    int32_t frames = 0;
    uint32_t start = fake_.ms;
    // The frame limit only ends the loop if the sequence never asks for another state; at 4 ms a
    // frame a normal run needs about 2,300 frames.
    while (gGameMode.requestedState == 3 && frames < 100000) {
        // Steps of 4 ms are shorter than the 12 ms of one fade level, so no level is skipped
        // between frames.
        fake_.ms += 4;
        runLogoSequence();
        brightest = std::max(brightest, gLogoSequence.level);
        ++frames;
    }
    ASSERT_EQ(gGameMode.requestedState, 106);
    EXPECT_EQ(brightest, 31);
    // Each round: more than 31 levels of 12 ms in, more than 1500 ms held,
    // more than 31 levels out.
    uint32_t elapsed = fake_.ms - start;
    // The lower bound is 4 * (768 + 1500) = 9072 ms and the upper one 4 * (792 + 1520) = 9248 ms.
    // The gap allows each fade one more level and each round 20 ms lost to the 4 ms frames.
    EXPECT_GT(elapsed, 4u * (2 * 32 * 12 + 1500));
    EXPECT_LT(elapsed, 4u * (2 * 33 * 12 + 1500 + 20));
}

TEST_F(FrontEndTest, ClicksAdvanceTheLogosAndOneDuringTheFourthLeavesAtOnce) {
    gGameMode.state = 3;
    gGameMode.requestedState = 3;
    enterLogoSequence();
    for (int n = 0; n < 3; ++n) {
        click(true);
        runLogoSequence();
        // Released before the next run, which would otherwise see the same press as another click.
        click(false);
        EXPECT_EQ(gLogoSequence.index, n + 1);
        EXPECT_EQ(gLogoSequence.phase, 0);
        EXPECT_EQ(gGameMode.requestedState, 3);
        fake_.ms += 100;
        // A run without a click, 100 ms later, lets the new logo get under way, so the next click
        // meets a running logo and not one just reset.
        runLogoSequence();
    }
    click(true);
    runLogoSequence();
    EXPECT_EQ(gGameMode.requestedState, 106);
}

// The channels the schedule opened, one per frame, with no video files.
TEST_F(FrontEndTest, TheScheduleStartsEntriesInTheirSlotsOnePerTrackAndFrame) {
    testing::internal::CaptureStderr();
    enterMainScreen();
    EXPECT_EQ(gFrontEndVideoFlag, 1);
    runMainScreenVideos();
    // At 0: track 1's mother ship and track 3's radar.
    EXPECT_EQ(gMainScreenSchedule.nextEntry[0], 1);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[1], 0);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[2], 1);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 0);
    // The alien is due at unit 1, not before.
    fake_.ms += 1999;
    // One schedule unit is 2000 ms: at 1999 ms the entry for unit 1 still waits, and one
    // millisecond later it starts.
    runMainScreenVideos();
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 0);
    fake_.ms += 1;
    runMainScreenVideos();
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 1);
    // nextEntry counts tracks from 0, while lastY is read here at 4 for the same fourth track.
    EXPECT_EQ(gMainScreenSchedule.lastY[4], 234);
    // One long frame to unit 30: track 4 has three entries due, which start
    // one a frame.
    fake_.ms += 28 * 2000;
    runMainScreenVideos();
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 2);
    runMainScreenVideos();
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 3);
    runMainScreenVideos();
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 4);
    // A fourth run changes nothing: catching up stops at the first entry that is not yet due.
    runMainScreenVideos();
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 4);
    // At 106 s the cycle starts again from the first entries.
    uint32_t cycleStart = gMainScreenSchedule.cycleStart;
    fake_.ms = cycleStart + 106000;
    runMainScreenVideos();
    // The new cycle counts from the current time, and the same call already starts the entries due
    // at 0, which is why tracks 1 and 3 stand at 1 again below.
    EXPECT_EQ(gMainScreenSchedule.cycleStart, fake_.ms);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[0], 1);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[1], 0);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[2], 1);
    EXPECT_EQ(gMainScreenSchedule.nextEntry[3], 0);
    for (int32_t channel = 1; channel <= 4; ++channel) EXPECT_FALSE(gVideoPlayer.isOpen(channel));
    testing::internal::GetCapturedStderr();
    // Leaving by a button stops the schedule.
    handleMainScreenButton(0);
    EXPECT_EQ(gFrontEndVideoFlag, 0);
    EXPECT_EQ(gGameMode.requestedState, 45);
}

TEST(MainScreenSchedule, TheTracksEndAndNameClipsOfTheTable) {
    const int32_t lengths[SCHEDULE_TRACKS] = {1, 5, 1, 7};
    for (int32_t track = 0; track < SCHEDULE_TRACKS; ++track) {
        int32_t n = 0;
        // The count relies on each track closing with SCHEDULE_END; a track added without it would
        // be read past its end.
        while (MAIN_SCREEN_TRACKS[track][n].clip != SCHEDULE_END) {
            // A clip value may carry SCHEDULE_ALPHA on top of its index, so the remainder is what
            // must lie within the clip table.
            EXPECT_LT(MAIN_SCREEN_TRACKS[track][n].clip % SCHEDULE_ALPHA, SCHEDULE_CLIPS);
            ++n;
        }
        EXPECT_EQ(n, lengths[track]) << "track " << track + 1;
    }
    // Track 1 has a single entry, so this is its end mark. Its 53 units of 2000 ms make the 106 s
    // after which the cycle restarts, so the two have to change together.
    EXPECT_EQ(MAIN_SCREEN_TRACKS[0][1].start, 53);
    EXPECT_STREQ(MAIN_SCREEN_CLIPS[14], "gremlin.bik");
}

// The same button has two outcomes, chosen by gClosingSequenceWord: until it is set, quitting
// requests state 26 and clears gSequenceReturnFlag; once it is set, the state stays and menu 11
// opens with question 9.
TEST_F(FrontEndTest, QuitPlaysTheClosingSequenceFirstAndAsksAfterwards) {
    gSequenceReturnFlag = 1;
    handleMainScreenButton(6);
    EXPECT_EQ(gGameMode.requestedState, 26);
    EXPECT_EQ(gSequenceReturnFlag, 0);
    EXPECT_EQ(gMenuHistory.openMenuId, 0);

    gGameMode.requestedState = 106;
    gClosingSequenceWord = 1;
    handleMainScreenButton(6);
    EXPECT_EQ(gGameMode.requestedState, 106);
    EXPECT_EQ(gMenuHistory.openMenuId, 11);
    EXPECT_EQ(gMenuHistory.pendingQuestion, 9);
    EXPECT_EQ(calls_->count("SpeechManager::sayNow(345)"), 1);
}

TEST_F(FrontEndTest, TheTutorialStartsOnADefaultMissionEvenAfterAFullCampaign) {
    MissionManager& m = gMissionManager;
    // Fills every mission record, so the tutorial cannot depend on a free one being left.
    for (int32_t n = 0; n < CAMPAIGN_MISSIONS; ++n) m.addMissionToCampaign("full", -1);
    ASSERT_EQ(m.campaign.missionCount, static_cast<uint32_t>(CAMPAIGN_MISSIONS));
    // Values a default mission does not have, so that a record left over from the loaded campaign
    // would be noticed below.
    m.campaign.missions[0].eventCount = 9;
    m.campaign.missions[0].grant = 77;
    handleMainScreenButton(90);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(gGameMode.rememberedSubState14, 14);
    EXPECT_EQ(gGameMode.tutorialRunning, 1);
    // Record 0 is a fresh default mission on map index 0, not the loaded
    // campaign's first one.
    EXPECT_EQ(m.campaign.missions[0].mapIndex, 0);
    EXPECT_EQ(m.campaign.missions[0].eventCount, 2u);
    EXPECT_NE(m.campaign.missions[0].grant, 77);
    // The tutorial's mission sits in record 0 without being counted, so missionCount cannot be
    // used to tell whether that record is filled.
    EXPECT_EQ(m.campaign.missionCount, 0u);
}

TEST_F(FrontEndTest, TheCreditsScrollByTimeFasterWithDownAndShiftAndWrap) {
    enterCredits();
    // Set after entering, and kept short so that the scroll can pass the end within the test.
    gHelpViewer.contentHeight = 200;
    EXPECT_EQ(gCredits.offset, CREDITS_FIRST_OFFSET);
    fake_.ms += 150;
    runCredits();
    // Time alone has moved the offset so far. The next two runs add no time, so their gains of 4
    // and 13 come only from the held key, without and with shift.
    EXPECT_EQ(gCredits.offset, -490);
    gEdgeScroll.downHeld = 1;
    runCredits();
    EXPECT_EQ(gCredits.offset, -486);
    gKeyboardInput.shiftHeld = 1;
    runCredits();
    EXPECT_EQ(gCredits.offset, -486 + 13);
    gEdgeScroll.downHeld = 0;
    gKeyboardInput.shiftHeld = 0;
    // With the keys released, 12,000 ms carry the text past its 200 rows. The offset returns to
    // its first value and the scroll's time base restarts at the current time.
    fake_.ms += 15 * 800;
    runCredits();
    EXPECT_EQ(gCredits.offset, CREDITS_FIRST_OFFSET);
    EXPECT_EQ(gHelpViewer.scrollOffset(), CREDITS_FIRST_OFFSET);
    EXPECT_EQ(gCredits.scrollStart, fake_.ms);
    click(true);
    runCredits();
    EXPECT_EQ(gGameMode.requestedState, 106);
}

class PlayScreenTest : public FrontEndTest {
protected:
    void SetUp() override {
        // The base class resets the globals, so the user name and the state have to be set after
        // it.
        FrontEndTest::SetUp();
        folders_ = std::make_unique<support::GameFolders>();
        std::strcpy(gGameMode.userName, "Demo");
        // Needs folders_ and the user name in place; the progress record of a later test is
        // written below the folder made here.
        ASSERT_EQ(gFileService.createUserFolders("Demo"), 1);
        gGameMode.state = 121;
        gGameMode.requestedState = 121;
    }
    void TearDown() override {
        folders_.reset();
        FrontEndTest::TearDown();
    }
    // A campaign of missions on the sample map, mission 1 open or not.
    void writeCampaign(int32_t missions, bool secondOpen) {
        // Builds the campaign in the game's own mission manager, writes it out as demo.cam, and
        // leaves the manager empty.
        MissionManager& m = gMissionManager;
        std::memset(&m.campaign, 0, sizeof m.campaign);
        for (int32_t n = 0; n < missions; ++n) m.addMissionToCampaign(n == 0 ? "first" : "later", -1);
        if (missions > 1) m.campaign.missions[1].open = secondOpen ? 1 : 0;
        // A failed ASSERT leaves only this helper, not the calling test, and then the clearing
        // below is skipped too.
        ASSERT_TRUE(folders_->writeData("campaigns\\demo.cam", support::campaignFileBytes(m.campaign)));
        // Cleared so that any mission a test finds later must have been read from the file.
        std::memset(&m.campaign, 0, sizeof m.campaign);
    }
    std::unique_ptr<support::GameFolders> folders_;
};

TEST_F(PlayScreenTest, TheDemoCampaignStartsItsFirstMissionWhileTheSecondIsClosed) {
    writeCampaign(2, false);
    {
        // The first mission's map.
        support::SmallWorld world(support::SmallWorld::StartedMap{}, 400);
        std::string why;
        // Saved under the name writeCampaign gives mission 0. The world lives only in this block,
        // so it is gone before the button is pressed.
        ASSERT_TRUE(saveMapFile("first", &why)) << why;
    }
    testing::internal::CaptureStderr();
    handlePlayScreenButton(99);
    testing::internal::GetCapturedStderr();
    // The manager was emptied after writing, so a count of 2 shows that the file was read.
    EXPECT_EQ(gMissionManager.campaign.missionCount, 2u);
    EXPECT_EQ(gMissionManager.missionIndex, 0);
    EXPECT_EQ(gGameMode.requestedState, 100) << "its briefing";
    EXPECT_STREQ(gMissionManager.campaignName, "demo");
}

TEST_F(PlayScreenTest, AnOpenSecondMissionShowsTheDemoPlanetScreen) {
    writeCampaign(2, false);
    // The progress record opens mission 1.
    std::vector<uint8_t> progress(100, 0);
    // The campaign file has mission 1 closed, so the open mark checked below can come only from
    // this record.
    progress[2] = 1;
    progress[6] = 1;
    ASSERT_TRUE(folders_->user().write("users/Demo/campaigns/demo.pos", progress));
    testing::internal::CaptureStderr();
    handlePlayScreenButton(99);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gMissionManager.campaign.missions[1].open, 1);
    EXPECT_EQ(gGameMode.requestedState, 118);
}

// Runs first with no campaign file and then with one holding no missions. The order matters,
// because the file written in the second pass would still be there for the first.
TEST_F(PlayScreenTest, AMissingOrEmptyCampaignStaysOnThePlayScreenAndStartsNothing) {
    for (bool empty : {false, true}) {
        calls_->clear();
        if (empty) writeCampaign(0, false);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(startDemoCampaign());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("demo"), std::string::npos);
        EXPECT_EQ(gGameMode.requestedState, 121);
        EXPECT_EQ(gMissionManager.campaign.missionCount, 0u);
        EXPECT_EQ(calls_->count("SpeechManager::sayNow(406)"), 1);
    }
}

// The same button is pressed twice and only shownId differs: 5 means something is shown and the
// press is dropped, -1 means nothing is and the press acts.
TEST_F(PlayScreenTest, ButtonsWaitWhileTheMainDialogShowsSomething) {
    gMainDialogWindow.shownId = 5;
    handlePlayScreenButton(6);
    EXPECT_EQ(gGameMode.requestedState, 121);
    gMainDialogWindow.shownId = -1;
    handlePlayScreenButton(6);
    EXPECT_EQ(gGameMode.requestedState, 106);
}

TEST(FrontEndTables, RowCountsAndFirstRows) {
    EXPECT_STREQ(CAMPAIGN_NAMES[0], "demo");
    EXPECT_STREQ(CAMPAIGN_NAMES[CAMPAIGN_NAME_COUNT - 1], "");
    EXPECT_EQ(DEMO_PLANETS[0].x, 494);
    EXPECT_EQ(DEMO_PLANETS[0].y, 124);
    EXPECT_EQ(DEMO_PLANETS[0].clip, 4);
    EXPECT_EQ(DEMO_PLANETS[1].x, 0);
    int32_t costSum = 0;
    for (int32_t cost : CREW_COSTS) costSum += cost;
    EXPECT_EQ(costSum, 58);
    // The planets' missions cover 0-23 once each.
    int32_t covered[24] = {};
    for (const CampaignPlanet& p : CAMPAIGN_PLANETS) {
        // Counts each mission a planet claims, so that both a gap and an overlap between planets
        // show as a value other than 1.
        for (int32_t k = 0; k < p.missionCount; ++k) ++covered[p.firstMission + k];
    }
    for (int32_t n = 0; n < 24; ++n) EXPECT_EQ(covered[n], 1) << n;
}

}  // namespace

namespace {

class NewMapTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        folders_ = std::make_unique<support::GameFolders>();
    }
    void TearDown() override {
        folders_.reset();
        FrontEndTest::TearDown();
    }
    std::unique_ptr<support::GameFolders> folders_;
};

TEST_F(NewMapTest, ASizeButtonMakesAnEmptyWorldOfThatSizeAndAsksForTheName) {
    // This and the theme below are set to values other than 0, so that the zeros checked
    // afterwards prove the old world was cleared.
    gGameSession.players[1].wageSettingChosen = 7;
    gMissionManager.landscapeTheme = 3;
    gGameMode.state = gGameMode.requestedState = 123;
    handleNewMapSize(94);
    EXPECT_EQ(gMapGrid.playableSize, 300);
    EXPECT_EQ(gGameSession.players[1].wageSettingChosen, 0);
    EXPECT_EQ(gMissionManager.landscapeTheme, 0);
    EXPECT_EQ(gGameMode.requestedState, 124);
    // The second press arrives in state 124, whose layout has no size
    // buttons: its handler is never reached, and the name's does nothing.
    settle();
    enterNewMapName();
    gMouseInput.leftPressed = 1;
    handleNewMapName(94);
    EXPECT_EQ(gGameMode.requestedState, 124);
    // The press is used up even though button 94 does nothing here, so it cannot act again in a
    // later frame.
    EXPECT_EQ(gMouseInput.leftPressed, 0u);
}

TEST_F(NewMapTest, TheNameButtonActsOnlyOnANameAMapFileCanHave) {
    gGameMode.state = gGameMode.requestedState = 124;
    enterNewMapName();
    EXPECT_EQ(gTextEntryManager.locked, 1);
    // typeChar takes no field number, so the typing further down depends on field 2 being the
    // edited one.
    EXPECT_EQ(gTextEntryManager.editedField, 2);
    // An empty name, both kinds of path separator, the parent folder and a control character. The
    // escape \x01 ends at y only because y is not a hex digit; a letter from a to f there would be
    // read as part of it.
    for (const char* refused : {"", "a\\b", "..", "a/b", "x\x01y"}) {
        gTextEntryManager.setFieldText(2, refused);
        EXPECT_FALSE(isUsableMapName(gTextEntryManager.fieldText(2))) << refused;
        handleNewMapName(111);
        EXPECT_EQ(gGameMode.requestedState, 124) << refused;
    }
    // The long name goes straight to the check, so the result does not depend on how much text the
    // field can hold.
    EXPECT_FALSE(isUsableMapName(std::string(200, 'm').c_str()));
    // Removes the last refused name; the accepted one is then typed character by character, as a
    // player would enter it, and not set directly.
    gTextEntryManager.clearField(2);
    for (char c : std::string("test")) gTextEntryManager.typeChar(static_cast<uint8_t>(c));
    ASSERT_STREQ(gTextEntryManager.fieldText(2), "test");
    handleNewMapName(111);
    EXPECT_EQ(gGameMode.requestedState, 12);
    EXPECT_EQ(gScenarioEditor.mapLoaded, 1);
    EXPECT_EQ(gScenarioEditor.editingMap, 1);
    // Accepting the name also gives up the text entry lock taken on entering the screen.
    EXPECT_EQ(gTextEntryManager.locked, 0);
    EXPECT_EQ(calls_->count("InGameInterface::setCommandMode(342)"), 1);
}

}  // namespace
