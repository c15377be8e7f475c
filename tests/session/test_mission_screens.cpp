// The briefing and the win and lose screens under the fake clock: what
// their buttons lead to and what they put in force.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "platform/clock.h"
#include "session/briefing_screen.h"
#include "session/mission_manager.h"
#include "session_fixture.h"
#include "support/call_log.h"
#include "support/sprite_recorder.h"
#include "ui/layout_manager.h"

namespace {

// Both helpers return references to the global objects, so a value a test writes through them is
// the one the briefing code then reads.
MissionManager& m() { return gMissionManager; }
BriefingScreen& b() { return gBriefing; }

// Shared set-up for the screen tests: a campaign of three missions, and a clock that moves when a
// test adds to it. Time limits can therefore be checked to the millisecond.
class MissionScreenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Starting well above zero leaves room for stamps set in the past, such as the clock.ms -
        // 1000 used for the portraits further down.
        clock.ms = 10000;
        m().campaign.missionCount = 3;
        for (int32_t i = 0; i < 3; ++i) std::snprintf(m().campaign.missions[i].mapName, 16, "map%d", i);
    }
    // The game state has to be set before enterBriefing, because the same mission opens
    // differently from the game than from the front end. Clearing requestedState first means a
    // value found there later was asked for after this point.
    void enterAs(int32_t state, int32_t mission) {
        gGameMode.state = state;
        gGameMode.requestedState = 0;
        m().missionIndex = mission;
        enterBriefing();
    }
    // Jumps over the timed opening by writing its end state directly. Call it after enterAs, since
    // it copies pageCount as it stands at that moment and entering starts the intro again.
    void introAndTabsDone() {
        b().introStep = INTRO_DONE;
        b().tabsShown = b().pageCount;
    }
    platform::FakeClock clock;
    // Declared after the clock it takes its source from. Members are destroyed in reverse order,
    // so the scoped installation ends while the clock still exists.
    platform::ScopedClock scoped{clock.source()};
};

TEST_F(MissionScreenTest, FromTheGameTheBriefingOpensOnTheObjectivesAndGoesBack) {
    enterAs(BRIEFING_IN_GAME_STATE, 1);
    EXPECT_EQ(b().introStep, INTRO_DONE);
    ASSERT_EQ(b().selectedPage, 2);
    EXPECT_EQ(b().pageKinds[2], 5);
    EXPECT_EQ(b().autoAdvance, 0);
    const int32_t difficulty = m().difficulty;
    // The choice is made to differ from the difficulty in force (0 gives 1, 1 gives 0). If going
    // back to the game applied the choice, the last check would see the other value.
    m().chosenDifficulty = 1 - difficulty;
    briefingButtonHandler(BUTTON_BACK_TO_GAME);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(m().difficulty, difficulty) << "a running game's difficulty stays";
}

TEST_F(MissionScreenTest, TheIntroThenTheTabsThenThePagesOneAfterAnother) {
    enterAs(BRIEFING_STATE, 1);
    // The clock moves before each draw, so n frames end exactly 20 * n ms later and the last frame
    // is drawn at that time.
    const auto frames = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            clock.ms += 20;
            drawBriefing();
        }
    };
    // 10 frames make 200 ms, short of the first step's 325 ms. The next 10 bring the total to 400
    // ms, which is past it but not yet at the second step.
    frames(10);
    EXPECT_EQ(b().introStep, 0) << "325 ms before the first step";
    frames(10);
    EXPECT_EQ(b().introStep, 1);
    // 1,000 ms have now passed since entering. The step is checked with "at least", as the exact
    // one at this time does not matter; what matters is that no tab shows while the intro still
    // runs.
    frames(30);
    EXPECT_GE(b().introStep, 2);
    EXPECT_EQ(b().tabsShown, 0);
    // Without its announcement's file the intro ends at once.
    frames(20);
    ASSERT_EQ(b().introStep, INTRO_DONE);
    // Another 800 ms is enough for all four tabs to appear, after which page 0 is selected without
    // a button being pressed.
    frames(40);
    EXPECT_EQ(b().tabsShown, 4);
    EXPECT_EQ(b().selectedPage, 0);
    EXPECT_GT(b().portraitsShown, 0);
    // The boss's page without its line finishes by its text's length.
    frames(500);
    EXPECT_EQ(b().selectedPage, 1);
    // A tab stops the advance.
    briefingButtonHandler(TAB_BASE - 3);
    // These 1,000 frames are 20 seconds, twice the 10 seconds that took the briefing from page 0
    // to page 1. Page 3 still being selected shows that the advance has stopped and is not merely
    // slow.
    frames(1000);
    EXPECT_EQ(b().selectedPage, 3);
}

TEST_F(MissionScreenTest, AHoveredTabFlashesAndTheNewestPortraitFadesIn) {
    support::SpriteRecorder sprites;
    enterAs(BRIEFING_STATE, 1);
    // The intro is skipped and page 0 is set as selected, opened and finished with the advance
    // off, so that the hover and the clock are what change the pictures between the frames
    // compared below.
    introAndTabsDone();
    b().autoAdvance = 0;
    b().selectedPage = 0;
    b().pageOpened = 1;
    b().pageFinished = 1;
    // The set tab k is drawn from in the next frame.
    const auto tabSet = [&](int32_t k) {
        // Dropping the earlier calls limits the search to the one frame drawn next.
        sprites.clear();
        clock.ms += 20;
        drawBriefing();
        // A tab is recognised by its row: tab k lies 64 + 58 * k below the layout's origin, so tab
        // 2 is looked for at 180. The set number then tells the highlighted look, 878, from the
        // plain one, 867.
        for (const support::SpriteCall& c : sprites.calls)
            if (c.kind == support::SpriteCallKind::Masked && c.y == gLayoutManager.originY + 64 + 58 * k) return c.set;
        // Zero stands for a tab that was not drawn and matches neither expected set, so a missing
        // tab fails the check.
        return 0;
    };
    // The pointer's presence reaches drawBriefingControl through gCurrentControl.state and not as
    // an argument, so it must be set before the call.
    const auto hover = [&](int32_t id, bool on) {
        gCurrentControl.state = on ? 1 : 0;
        drawBriefingControl(id);
    };
    EXPECT_EQ(tabSet(0), 878) << "the selected tab";
    EXPECT_EQ(tabSet(2), 867);
    hover(TAB_BASE - 2, true);
    EXPECT_EQ(tabSet(2), 878) << "flashing as the pointer comes onto it";
    // tabSet adds 20 ms of its own on each call. The flash is therefore seen 20 ms after the
    // pointer arrived and found over at 20 + 150 + 20 = 190 ms.
    clock.ms += 150;
    hover(TAB_BASE - 2, true);
    EXPECT_EQ(tabSet(2), 867) << "the flash is over though the pointer stays";
    // One draw without the pointer is needed in between: the flash starts on the change from away
    // to over, and staying on the tab does not start it again.
    hover(TAB_BASE - 2, false);
    hover(TAB_BASE - 2, true);
    EXPECT_EQ(tabSet(2), 878) << "it flashes again when the pointer comes back";

    // Of two portraits shown, the older is drawn whole, the newer fades in
    // over 155 ms.
    b().portraitsShown = 2;
    // The fade is measured from this stamp, so it begins at the present clock value.
    b().portraitStamp = clock.ms;
    // A plain Sprite call from set 751 counts as a whole face; a face drawn in another way, or not
    // at all, gives false. Unlike tabSet this leaves the clock alone, which the check at the exact
    // end of the fade depends on.
    const auto faceDrawnWhole = [&](int32_t k) {
        sprites.clear();
        hover(PORTRAIT_BASE - k, false);
        for (const support::SpriteCall& c : sprites.calls)
            if (c.kind == support::SpriteCallKind::Sprite && c.set == 751) return true;
        return false;
    };
    EXPECT_TRUE(faceDrawnWhole(0));
    EXPECT_FALSE(faceDrawnWhole(1));
    // The two sides of the limit: at 154 ms the newer face is still fading, at exactly 155 ms it
    // is whole.
    clock.ms += 154;
    EXPECT_FALSE(faceDrawnWhole(1));
    clock.ms += 1;
    EXPECT_TRUE(faceDrawnWhole(1));
}

// The briefing's pictures (its panel, clock, tabs, difficulty control and
// portraits) go to the display surface with its texts, though the layout
// leaves the world's back buffer as the target: drawn there, none showed.
TEST_F(MissionScreenTest, TheBriefingsPicturesAreDrawnOnTheDisplay) {
    support::SpriteRecorder sprites;
    enterAs(BRIEFING_STATE, 1);
    introAndTabsDone();
    b().autoAdvance = 0;
    b().selectedPage = 0;
    b().portraitsShown = 2;
    // A stamp 1,000 ms back is far past the 155 ms fade, so the portrait pictures are expected
    // from set 751 in their finished form.
    b().portraitStamp = clock.ms - 1000;
    // The target is set to the wrong surface on purpose. The drawing has to switch to the display
    // by itself, and the last check can then tell whether the old target came back.
    gGfxManager.target = TARGET_BACK_BUFFER;
    clock.ms += 20;
    drawBriefing();
    gCurrentControl.state = 0;
    drawBriefingControl(BUTTON_DIFFICULTY);
    drawBriefingControl(PORTRAIT_BASE);
    std::set<int32_t> sets;
    for (const support::SpriteCall& c : sprites.calls) {
        // The recorder also keeps the glyphs of the texts; this test looks at pictures alone.
        if (c.kind == support::SpriteCallKind::Glyph) continue;
        sets.insert(c.set);
        EXPECT_EQ(c.target, TARGET_DISPLAY) << "set " << c.set << " image " << c.image;
    }
    // Without this check the loop above would pass even if nothing had been drawn. The sets are
    // those of the plain tab, the selected tab and the portraits.
    for (int32_t set : {867, 878, 751})
        EXPECT_EQ(sets.count(set), 1u) << "set " << set << " is drawn";
    EXPECT_EQ(gGfxManager.target, TARGET_BACK_BUFFER) << "the target is put back";
}

TEST_F(MissionScreenTest, ACrewChoiceLeadsToTheCrewScreen) {
    // Set before entering, so it is in place for the whole briefing. With it the start button asks
    // for state 119, where the difficulty test below gets 14 from the same button.
    m().crewChoice = 20;
    enterAs(BRIEFING_STATE, 1);
    briefingButtonHandler(BUTTON_START);
    EXPECT_EQ(gGameMode.requestedState, 119);
}

TEST_F(MissionScreenTest, PortraitsAndTabsWaitForTheIntroAndTheTabs) {
    enterAs(BRIEFING_STATE, 1);
    // The page number expected for portrait 0 further down is built from this cast number, so the
    // test stops here if it differs.
    ASSERT_EQ(b().cast[0], 6);
    briefingButtonHandler(TAB_BASE - 1);
    briefingButtonHandler(PORTRAIT_BASE - 0);
    // No page is selected yet, and the refused presses must not have switched off the automatic
    // advance either.
    EXPECT_EQ(b().selectedPage, -1);
    EXPECT_EQ(b().autoAdvance, 1);
    introAndTabsDone();
    briefingButtonHandler(TAB_BASE - 1);
    EXPECT_EQ(b().selectedPage, 1);
    EXPECT_EQ(b().autoAdvance, 0);
    briefingButtonHandler(PORTRAIT_BASE - 0);
    // A portrait's page is its cast number plus BIOGRAPHY_PAGES, which puts the biographies after
    // the pages that have tabs.
    EXPECT_EQ(b().selectedPage, 6 + BIOGRAPHY_PAGES);
    briefingButtonHandler(TAB_BASE - 4);  // past the four pages
    EXPECT_EQ(b().selectedPage, 6 + BIOGRAPHY_PAGES);
}

TEST_F(MissionScreenTest, StartPutsTheChosenDifficultyInForceUnlessAnAlternativePageIsSelected) {
    m().difficulty = 1;
    m().chosenDifficulty = 1;
    enterAs(BRIEFING_STATE, 1);
    briefingButtonHandler(BUTTON_DIFFICULTY);
    EXPECT_EQ(m().chosenDifficulty, 1) << "not before the intro's second step";
    // The same press that was ignored at step 0 is accepted from step 2 on, and turns the choice
    // from 1 to 0.
    b().introStep = 2;
    briefingButtonHandler(BUTTON_DIFFICULTY);
    EXPECT_EQ(m().chosenDifficulty, 0);
    briefingButtonHandler(BUTTON_START);
    EXPECT_EQ(gGameMode.requestedState, 14);
    EXPECT_EQ(m().difficulty, 0);

    // The second half keeps chosenDifficulty at 0 from the first and puts the difficulty back to
    // 1. The two differ again, so a start that wrongly applied the choice would be seen.
    m().difficulty = 1;
    m().briefingAlternativePage = 2;
    enterAs(BRIEFING_STATE, 1);
    b().introStep = 2;
    briefingButtonHandler(BUTTON_DIFFICULTY);
    EXPECT_EQ(m().chosenDifficulty, 0) << "no choice with an alternative page";
    briefingButtonHandler(BUTTON_START);
    EXPECT_EQ(m().difficulty, 1);
}

TEST_F(MissionScreenTest, EnteringLeavesTheSharedTableWhereItWas) {
    // One draw is taken first so that the cursor compared is that of a table already in use.
    // Entering from both states must then leave it unmoved.
    gRandomTable.next();
    const uint32_t cursor = gRandomTable.mainCursor;
    enterAs(BRIEFING_IN_GAME_STATE, 1);
    enterAs(BRIEFING_STATE, 0);
    EXPECT_EQ(gRandomTable.mainCursor, cursor);
}

TEST_F(MissionScreenTest, AMissionPastTheTablesHasNoLineNorHelpPage) {
    // Index 5 has no entry in the briefing's tables. Each lookup answers -1 and the page count
    // stays at its usual value; index 2 below shows the same fields for a mission that has
    // entries.
    enterAs(BRIEFING_STATE, 5);
    EXPECT_EQ(b().bossLine, -1);
    EXPECT_EQ(b().computerLine, -1);
    EXPECT_EQ(b().helpPage, -1);
    EXPECT_EQ(b().pageCount, BRIEFING_PAGES);
    enterAs(BRIEFING_STATE, 2);
    EXPECT_EQ(b().bossLine, 14);
    EXPECT_EQ(b().computerLine, 28);
    EXPECT_EQ(b().helpPage, 29) << "demo3.hlp";
}

TEST_F(MissionScreenTest, TheWinSummaryCountsUpTheCreditsThenTheStructures) {
    struct Case {
        int32_t elapsed;
        int32_t section, string, value;
        bool carried;
    };
    // C = 1000, S = 500: the credits' count runs 500..600 ms, holds to 630,
    // the structures' runs on to 680 and holds to 710.
    const Case cases[] = {
        {0, 49, 33, 0, false},       {499, 49, 33, 0, false},     {550, 248, 1, 500, false},
        {620, 248, 1, 1000, false},  {640, 49, 34, 1100, false},  {700, 49, 34, 1500, false},
        {720, 49, 36, 1500, true},   {5000, 49, 36, 1500, true},
    };
    // Both counts run at 10 a millisecond. At 550 ms half of the first 100 ms has gone, so 500 of
    // the 1,000 credits show. At 640 ms the second count is 10 ms old and adds 100 to the full
    // credits, giving 1,100. At 700 ms it holds at 1,500.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The elapsed time is an argument, so the moments can be checked in turn without moving
        // the fake clock.
        const WinSummary s = winSummaryAt(c.elapsed, 1000, 500);
        EXPECT_EQ(s.section, c.section);
        EXPECT_EQ(s.string, c.string);
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.carriedLine, c.carried);
    }
}

TEST_F(MissionScreenTest, TheLoseScreenByMissionAndReason) {
    EXPECT_STREQ(loseBackground(1), "lose_screen_1.tgx");
    EXPECT_STREQ(loseBackground(3), "lose_nuclear_bomb.tgx");
    EXPECT_EQ(lossPhrase(LOSS_NO_BRIDGE), 544);
    EXPECT_EQ(lossPhrase(LOSS_TIMED), 547);
    // A reason without a phrase of its own gives 0.
    EXPECT_EQ(lossPhrase(LOSS_OTHER), 0);
}

TEST_F(MissionScreenTest, TheLastMissionsNextGoesToTheClosingSequence) {
    // Index 2 is the last of the three missions. There is no next one to move to, so the index
    // must stay where it is while the closing sequence is asked for.
    m().missionIndex = 2;
    gGameMode.state = WIN_STATE;
    briefingButtonHandler(BUTTON_NEXT);
    EXPECT_EQ(gGameMode.requestedState, 26);
    EXPECT_EQ(b().campaignFinished, 1);
    EXPECT_EQ(m().missionIndex, 2);
}

TEST_F(MissionScreenTest, NextInTheStoryCampaignStopsAtThePlanetMapAtIndexEight) {
    // Twelve missions keep the indexes 8, 9 and 10 reached below inside the campaign.
    m().campaign.missionCount = 12;
    m().campaign.missions[0].storyCampaign = 1;
    std::strcpy(m().campaignName, "Nembrel");
    m().missionIndex = 7;
    support::CallLog log;
    // Counts the starts logged so far, so each check below compares a running total: none at the
    // planet map, then one, then two.
    const auto starts = [&] { return log.startingWith("MissionManager::startMission").size(); };
    // The capture stays open over all three presses and is closed by GetCapturedStderr near the
    // end. Google Test allows one capture of a stream at a time, so the two calls must stay
    // paired.
    testing::internal::CaptureStderr();  // the missions' maps are not there
    // The first press moves the index from 7 to 8 and asks for the map screen without starting
    // anything. It takes a second press, from index 8, to start a mission.
    briefingButtonHandler(BUTTON_NEXT);
    EXPECT_EQ(gGameMode.requestedState, 115);
    EXPECT_EQ(m().missionIndex, 8);
    EXPECT_EQ(starts(), 0u);
    briefingButtonHandler(BUTTON_NEXT);
    EXPECT_EQ(starts(), 1u) << "mission 9 started";
    // Mission 9 starts on the settlement mission 0 left, which this test
    // never saved: the start is refused and the front end comes back.
    EXPECT_EQ(m().missionIndex, 9);
    EXPECT_EQ(gGameMode.requestedState, 106);
    // The progress value follows the index here. After the campaign's name is changed below, the
    // index goes on to 10 but this value stays at 9, although the story flag of mission 0 is still
    // set.
    EXPECT_EQ(m().progressValue, 9);
    // Another campaign starts its next mission and keeps the progress value.
    std::strcpy(m().campaignName, "demo");
    briefingButtonHandler(BUTTON_NEXT);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(starts(), 2u);
    EXPECT_EQ(m().missionIndex, 10);
    EXPECT_EQ(m().progressValue, 9);
}

}  // namespace

namespace {

TEST_F(MissionScreenTest, ReplayingTheFirstMissionRestartsTheCampaignWithNothingCarried) {
    m().missionIndex = 0;
    // Both credit fields are filled, so that a restart that kept the old winnings would show up in
    // the carried credits.
    m().carryOver.carriedCredits = 5000;
    m().carryOver.creditsAtWin = 5000;
    support::CallLog log;
    testing::internal::CaptureStderr();
    briefingButtonHandler(BUTTON_REPLAY);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m().carryOver.carriedCredits, 0);
    // Exactly one start: the replay must not start the mission a second time on top of the
    // restart.
    EXPECT_EQ(log.startingWith("MissionManager::startMission").size(), 1u);
    EXPECT_EQ(m().missionIndex, 0);
}

}  // namespace
