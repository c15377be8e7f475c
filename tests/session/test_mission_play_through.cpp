// The kit's sample campaign played headless through the screens, with the
// input doubles and the fake clock: the front end's play buttons start its
// first mission on "maps\demo.map", the briefing runs its intro, tabs and
// pages and takes clicks on a tab, a portrait, the difficulty and start;
// the game runs with a drop falling and an advisor pop-up; a scripted win
// reaches the win screen, whose count-up ends with the carried credits and
// whose next button starts mission 2; a scripted loss reaches the lose
// screen, whose replay starts the mission again. The briefing's leave
// button goes back to the main screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/window_proc.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "support/sprite_set_writer.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "session/mission_sequences.h"
#include "support/call_log.h"
#include "support/campaign_writer.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "support/player_steps.h"

namespace {

constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t GAME = 14;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t FRAME_MS = 20;
// Row 0 of the drop table: a peep of kind 47 falling 5 a tick.
constexpr int32_t DROP_ROW = 0;
constexpr int32_t DROP_KIND = 47;
constexpr int32_t POPUP_CHANNEL = 2;

// The food of the first mission's win into the mission player's warehouse.
void deliverTheFood() {
    for (StructureRecord& r : gStructureManager.records)
        if (r.state != STRUCTURE_FREE && r.type() == WAREHOUSE && r.owner == MISSION_PLAYER)
            r.addGoods(GOODS_FOOD, support::SAMPLE_WIN_FOOD, 0);
}

MissionManager& m() { return gMissionManager; }
BriefingScreen& b() { return gBriefing; }

class MissionPlayThrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }

    void SetUp() override {
        ASSERT_TRUE(written_);
        testing::internal::CaptureStderr();
        game_.start(kit_.path(), user_.path(), CommandLine{});
        frame();
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        game_.stop();
    }

    // A frame of the fake clock's 20 ms, the mixer played in step.
    void frame() { game_.frames(1); }
    bool framesUntil(const std::function<bool()>& done, int limit) { return game_.framesUntil(done, limit); }
    bool reach(int32_t state, int limit = 400) { return game_.reach(state, limit); }
    // A click a few pixels into a control of the 800 x 600 area.
    void clickAt(int32_t x, int32_t y) {
        game_.clickArea(x, y, 1);
        frame();
    }
    static int32_t colourAt(int32_t x, int32_t y) { return support::areaColour(x, y); }

    // From the main screen through the play screen into mission 1's briefing.
    void startFromTheFrontEnd() {
        for (int n = 0; n < 4 && gGameMode.state != MAIN_SCREEN; ++n) clickAt(400, 300);
        ASSERT_EQ(gGameMode.state, MAIN_SCREEN);
        clickAt(163, 464);  // play
        ASSERT_TRUE(reach(PLAY_SCREEN)) << "state " << gGameMode.state << " asked " << gGameMode.requestedState;
        calls_ = std::make_unique<support::CallLog>();
        clickAt(79, 26);  // the demo campaign
        ASSERT_TRUE(reach(BRIEFING_STATE));
        EXPECT_EQ(calls_->startingWith("MissionManager::startMission").size(), 1u);
        ASSERT_STREQ(m().campaignName, "demo");
        ASSERT_EQ(m().campaign.missionCount, 3u);
        EXPECT_EQ(m().missionIndex, 0);
        EXPECT_STREQ(m().campaign.missions[0].mapName, support::SAMPLE_CAMPAIGN_MAP);
    }
    // The intro and the tabs done, then the start button.
    void throughTheBriefing() {
        ASSERT_TRUE(framesUntil([] { return b().introStep == INTRO_DONE && b().tabsShown >= b().pageCount; }, 600));
        clickAt(724 + 20, 550 + 10);
        ASSERT_TRUE(reach(GAME));
    }
    // The win asked for as the sample campaign's first mission asks it: the
    // start emptied the warehouse, and the food, the credits and the flag
    // of its timed gifts are given now.
    void scriptWin() {
        deliverTheFood();
        // A little over the win: a payday's wages may go out before the
        // win's tick, and the credits' objective holds once met.
        gGameSession.players[1].credits = support::SAMPLE_WIN_CREDITS + 500;
        m().missionFlags[1] = 1;
    }

    static inline support::KitOnce kit_;
    static inline bool written_ = false;
    support::TempDir user_;
    support::HeadlessGame game_;
    std::unique_ptr<support::CallLog> calls_;
};

TEST_F(MissionPlayThrough, TheBriefingThePlayAndTheWinLeadIntoTheNextMission) {
    startFromTheFrontEnd();
    if (HasFatalFailure()) return;

    // The briefing of mission 1: the computer's, the boss's, the objectives'
    // and the help page, its picture behind.
    ASSERT_EQ(b().pageCount, 4);
    EXPECT_EQ(b().pageKinds[0], 0);
    EXPECT_EQ(b().pageKinds[1], 1);
    EXPECT_EQ(b().pageKinds[2], 5);
    EXPECT_EQ(b().pageKinds[3], 4);
    EXPECT_EQ(b().section, 133);
    // Before the intro and the tabs are done a tab does nothing.
    clickAt(24 + 30, 82 + 58 * 2 + 20);
    EXPECT_NE(b().selectedPage, 2);
    ASSERT_TRUE(framesUntil([] { return b().introStep == INTRO_DONE; }, 600)) << "step " << b().introStep;
    ASSERT_TRUE(framesUntil([] { return b().tabsShown == 4; }, 200));
    // The pages advance by themselves from the first, whose text is typed.
    ASSERT_TRUE(framesUntil([] { return b().selectedPage == 0 && b().pageOpened != 0; }, 50));
    const std::string pageText = gTextDrawer.getString(133, b().pageStrings[0]);
    bool typed = false;
    for (const TypedText& t : b().texts) typed = typed || (t.phase != 0 && pageText == t.text);
    EXPECT_TRUE(typed) << "the first page's text \"" << pageText << "\" typed";

    // The objectives' tab stops the advance and shows the list.
    clickAt(24 + 30, 82 + 58 * 2 + 20);
    EXPECT_EQ(b().selectedPage, 2);
    EXPECT_EQ(b().autoAdvance, 0);
    EXPECT_GT(m().objectivesListed, 0u) << "mission 1's win event is listed";
    // A portrait shows its character's biography.
    ASSERT_TRUE(framesUntil([] { return b().portraitsShown >= 1; }, 100));
    ASSERT_NE(b().cast[0], 0);
    clickAt(100 + 40, 510 + 30);
    EXPECT_EQ(b().selectedPage, BIOGRAPHY_PAGES + b().cast[0]);
    // The difficulty goes round; start puts the chosen one in force.
    const int32_t chosen = m().chosenDifficulty;
    clickAt(32 + 30, 420 + 30);
    EXPECT_EQ(m().chosenDifficulty, 1 - chosen);
    clickAt(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(GAME));
    EXPECT_EQ(m().difficulty, 1 - chosen);
    // The start's credits spent: the first hour's gift alone falls short of
    // the win, which waits for the script below.
    gGameSession.players[1].credits = 0;
    EXPECT_FALSE(gVideoPlayer.isOpen(7)) << "the briefing's panel clip closed";

    // Play: the mission's records are live and the world ticks.
    const int32_t tick = gGameMode.gameTick;
    ASSERT_TRUE(framesUntil([tick] { return gGameMode.gameTick > tick + 20; }, 400));
    EXPECT_GT(m().eventCount, 0u);
    EXPECT_EQ(m().result, RESULT_RUNNING);

    // A drop falls at the invasion marker and lands as a peep of player 0.
    const int32_t before = gPeepManager.countPeepsOfKind(0, DROP_KIND);
    m().launchDrop(support::SAMPLE_MARKER_68_X, support::SAMPLE_MARKER_68_Y, 1, DROP_KIND, 1, DROP_ROW);
    ASSERT_NE(m().drops[0].kind, 0) << "the mission player's bridge lets it fall";
    EXPECT_EQ(m().drops[0].landX, support::SAMPLE_MARKER_68_X);
    ASSERT_TRUE(framesUntil([] { return m().drops[0].kind == 0; }, 3000)) << "height " << m().drops[0].height;
    EXPECT_EQ(gPeepManager.countPeepsOfKind(0, DROP_KIND), before + 1) << "the landed drop's peep";

    // The boss's pop-up plays its opening clip, then its message.
    m().queuePopupBoss(521);
    ASSERT_EQ(m().popup.speechId, 521);
    ASSERT_TRUE(framesUntil([] { return gVideoPlayer.isOpen(POPUP_CHANNEL) || m().popup.speechId == 0; }, 300));
    ASSERT_TRUE(gVideoPlayer.isOpen(POPUP_CHANNEL)) << "phase " << m().popup.phase;
    EXPECT_EQ(m().popup.style, POPUP_BOSS);
    ASSERT_TRUE(framesUntil([] { return m().popup.phase >= 3 || m().popup.speechId == 0; }, 600))
        << "phase " << m().popup.phase;

    // The win: the sequence, then the win screen.
    scriptWin();
    ASSERT_TRUE(reach(WIN_STATE, 3000)) << "result " << m().result << ", satisfied " << m().winSatisfiedCount
                                        << ", credits " << gGameSession.players[1].credits << ", flag "
                                        << m().missionFlags[1] << ", slots " << m().objectiveBar.slots[0].value << "/"
                                        << m().objectiveBar.slots[0].maximum << " " << m().objectiveBar.slots[1].value
                                        << "/" << m().objectiveBar.slots[1].maximum;
    EXPECT_EQ(m().result, RESULT_WIN_SHOWN);
    EXPECT_EQ(m().campaign.missions[0].won, 1);
    EXPECT_EQ(colourAt(400, 300), support::rgb555(4, 10, 18)) << "the win screen's picture";
    // No tick ran after the win: the credits it recorded are the player's.
    EXPECT_EQ(m().carryOver.creditsAtWin, gGameSession.players[1].credits);
    EXPECT_GE(m().carryOver.creditsAtWin, support::SAMPLE_WIN_CREDITS);
    // The count-up runs to the credits carried on.
    const CampaignCarryOver& carry = m().carryOver;
    ASSERT_TRUE(framesUntil([] { return b().countStart != 0; }, 200));
    const int32_t countFor = (carry.creditsAtWin + carry.structureValueQuarter + 600) / 10 + 200;
    for (int n = 0; n < countFor / FRAME_MS + 2; ++n) frame();
    const WinSummary shown = winSummaryAt(static_cast<int32_t>(platform::nowMs() - b().countStart), carry.creditsAtWin,
                                          carry.structureValueQuarter);
    EXPECT_TRUE(shown.carriedLine);
    EXPECT_EQ(shown.value, carry.creditsAtWin + carry.structureValueQuarter);
    EXPECT_EQ(carry.carriedCredits, (carry.creditsAtWin + carry.structureValueQuarter) / 10);

    // Next: mission 2 starts, on the settlement saved after mission 1.
    calls_->clear();
    clickAt(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    EXPECT_EQ(m().missionIndex, 1);
    EXPECT_EQ(calls_->startingWith("MissionManager::startMission").size(), 1u);
    EXPECT_EQ(b().section, 134);
    EXPECT_EQ(b().pageKinds[0], 1) << "mission 2 opens on the boss's page";
    // Leaving the briefing goes back to the front end.
    clickAt(20 + 20, 550 + 10);
    EXPECT_TRUE(reach(MAIN_SCREEN));
}

TEST_F(MissionPlayThrough, ALossReachesTheLoseScreenWhoseReplayStartsTheMissionAgain) {
    startFromTheFrontEnd();
    if (HasFatalFailure()) return;
    throughTheBriefing();
    if (HasFatalFailure()) return;
    const int32_t tick = gGameMode.gameTick;
    ASSERT_TRUE(framesUntil([tick] { return gGameMode.gameTick > tick + 20; }, 400));

    // A timed loss, as the evaluator leaves it.
    m().result = RESULT_LOST;
    m().lossReason = LOSS_TIMED;
    ASSERT_TRUE(reach(LOSE_STATE, 3000)) << "result " << m().result;
    EXPECT_EQ(m().result, RESULT_LOSS_SHOWN);
    EXPECT_EQ(colourAt(400, 300), support::rgb555(10, 3, 3)) << "mission 1's lose picture";
    EXPECT_STREQ(loseBackground(m().missionIndex), "lose_screen_1.tgx");
    EXPECT_EQ(lossPhrase(m().lossReason), 547);
    // The panel and the reason come after 2,000 ms and 65 steps.
    for (int n = 0; n < (2000 + 65 * 20) / FRAME_MS + 5; ++n) frame();
    EXPECT_EQ(m().campaign.missions[0].won, 0);

    // Replay: mission 1 again, from its briefing, with nothing carried.
    calls_->clear();
    clickAt(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    EXPECT_EQ(calls_->startingWith("MissionManager::startMission").size(), 1u);
    EXPECT_EQ(m().missionIndex, 0);
    EXPECT_EQ(m().result, RESULT_RUNNING);
    EXPECT_EQ(m().carryOver.carriedCredits, 0);
    throughTheBriefing();
    if (HasFatalFailure()) return;
    EXPECT_EQ(gGameMode.state, GAME);
}

}  // namespace
