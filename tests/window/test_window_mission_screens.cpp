// The sample campaign's screens in a real window on a bare X server, at
// 1024 x 768: the first mission's briefing on its objectives page, the win
// screen once its count-up has ended and the lose screen once its reason
// shows, each read back from the X screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "platform/clock.h"
#include "screens/front_end_screens.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "support/campaign_writer.h"
#include "support/sprite_set_writer.h"
#include "window_game.h"

namespace {

using windowtest::Box;

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t GAME = 14;
constexpr int32_t WAREHOUSE = 11;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t GLOW = 0xDA9E5D;  // headings and titles

// The food of the first mission's win into the mission player's warehouse.
void deliverTheFood() {
    for (StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && r.type() == WAREHOUSE && r.owner == MISSION_PLAYER)
            r.addGoods(GOODS_FOOD, support::SAMPLE_WIN_FOOD, 0);
}

MissionManager& m() { return gMissionManager; }
BriefingScreen& b() { return gBriefing; }

class MissionScreensWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!game_.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
            GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
        game_.startUp(CommandLine{});
        windowtest::runFrames(1);
        gEdgeScroll.speedBasis = 0;
    }
    // The play screen's button of the kit's campaign: its first mission
    // starts with its briefing.
    static void startWithTheBriefing() {
        ASSERT_TRUE(startDemoCampaign());
        ASSERT_TRUE(reach(BRIEFING_STATE));
    }
    void TearDown() override { game_.stop(); }

    static bool until(const std::function<bool()>& done) { return windowtest::until(done); }
    static bool reach(int32_t state) { return windowtest::reachState(state); }
    // Frames for a while of the game's own clock.
    static void waitMs(uint32_t ms) {
        const uint32_t from = platform::nowMs();
        until([from, ms] { return platform::nowMs() - from >= ms; });
    }
    // The box of the 800 x 600 area, centred on the screen; the glyphs of
    // a line stand on its baseline, some 30 pixels below the y it is drawn at.
    static Box area(int left, int top, int right, int bottom) {
        const int ox = (SCREEN_WIDTH - 800) / 2, oy = (SCREEN_HEIGHT - 600) / 2;
        return Box{ox + left, oy + top, ox + right, oy + bottom};
    }
    // Text in one of the colours somewhere in the box.
    static double textShare(const windowtest::ScreenShot& s, const Box& box) {
        return windowtest::shareOfColour(s, box, WHITE, 40) + windowtest::shareOfColour(s, box, GLOW, 40);
    }
    void intoTheGame() {
        startWithTheBriefing();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(until([] { return b().introStep == INTRO_DONE && b().tabsShown >= b().pageCount; }))
            << "intro step " << b().introStep << ", tabs " << b().tabsShown;
        briefingButtonHandler(BUTTON_START);
        ASSERT_TRUE(reach(GAME));
        windowtest::runFrames(10);
    }

    windowtest::WindowGame game_;
};

TEST_F(MissionScreensWindow, TheBriefingShowsItsObjectivesPage) {
    startWithTheBriefing();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(until([] { return b().introStep == INTRO_DONE && b().tabsShown >= b().pageCount; }))
        << "intro step " << b().introStep << ", tabs " << b().tabsShown;
    int32_t objectives = -1;
    for (int32_t k = 0; k < b().pageCount; ++k)
        if (b().pageKinds[k] == 5) objectives = k;
    ASSERT_GE(objectives, 0);
    windowtest::ScreenShot before;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &before));
    briefingButtonHandler(TAB_BASE - objectives);
    ASSERT_EQ(b().selectedPage, objectives);
    // The list has risen and faded in after 410 ms.
    waitMs(700);
    windowtest::ScreenShot shot;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &shot));
    const std::string saved = windowtest::keepShot(game_.screenFile(), "briefing_objectives");
    ASSERT_EQ(shot.width, SCREEN_WIDTH);
    // The list's lines in their box.
    const Box list = area(110, 97, 745, 487);
    EXPECT_GT(textShare(shot, list), 0.001) << "no objective list on the page; see " << saved;
    EXPECT_GT(windowtest::changedShare(before, shot, list), 0.004) << "the page did not change; see " << saved;
}

TEST_F(MissionScreensWindow, TheWinScreenShowsItsTitleAndTheCountUpOfTheCarriedCredits) {
    intoTheGame();
    if (HasFatalFailure()) return;
    // The win as the first mission asks it: the start emptied the
    // warehouse, and the food, the credits and the flag of its timed gifts
    // are given now.
    deliverTheFood();
    gGameSession.players[1].credits = support::SAMPLE_WIN_CREDITS;
    m().missionFlags[1] = 1;
    ASSERT_TRUE(reach(WIN_STATE)) << "result " << m().result;
    const CampaignCarryOver& carry = m().carryOver;
    ASSERT_TRUE(until([] { return b().countStart != 0; }));
    // The count-up of both parts, 10 a millisecond, with its pauses.
    waitMs(static_cast<uint32_t>((carry.creditsAtWin + carry.structureValueQuarter) / 10 + 1200));
    windowtest::ScreenShot shot;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &shot));
    const std::string saved = windowtest::keepShot(game_.screenFile(), "win_screen");
    ASSERT_EQ(shot.width, SCREEN_WIDTH);
    EXPECT_GT(windowtest::shareOfColour(shot, area(20, 80, 140, 300), windowtest::widened(support::rgb555(4, 10, 18)), 12),
              0.5)
        << "no win picture; see " << saved;
    EXPECT_GT(textShare(shot, area(200, 375, 600, 420)), 0.01) << "no title; see " << saved;
    // The summary's two lines, the carried credits on the second.
    EXPECT_GT(textShare(shot, area(200, 420, 620, 450)), 0.01) << "no summary; see " << saved;
    EXPECT_GT(textShare(shot, area(200, 450, 620, 480)), 0.01) << "no carried credits; see " << saved;
}

TEST_F(MissionScreensWindow, TheLoseScreenShowsItsPanelAndTheReason) {
    intoTheGame();
    if (HasFatalFailure()) return;
    windowtest::ScreenShot inGame;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &inGame));
    m().result = RESULT_LOST;
    m().lossReason = LOSS_TIMED;
    ASSERT_TRUE(reach(LOSE_STATE)) << "result " << m().result;
    windowtest::ScreenShot early;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &early));
    // The panel after 2,000 ms, the title and the reason 65 steps later.
    waitMs(2000 + 65 * 20 + 300);
    windowtest::ScreenShot shot;
    ASSERT_TRUE(windowtest::shoot(game_.screenFile(), &shot));
    const std::string saved = windowtest::keepShot(game_.screenFile(), "lose_screen");
    ASSERT_EQ(shot.width, SCREEN_WIDTH);
    EXPECT_GT(windowtest::shareOfColour(shot, area(20, 80, 140, 300), windowtest::widened(support::rgb555(10, 3, 3)), 12),
              0.5)
        << "no lose picture of the first mission; see " << saved;
    const Box reason = area(180, 400, 620, 500);
    EXPECT_GT(textShare(shot, reason), 0.004) << "no title or reason; see " << saved;
    EXPECT_GT(windowtest::changedShare(early, shot, reason), 0.01) << "nothing came after the picture; see " << saved;
}

}  // namespace
