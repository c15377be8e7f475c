// The sample campaign's first mission in a window on a bare X server: the
// campaign's map started as the game starts a map, the mission's records
// made live, and its win scripted (the credits and the flag of its timed
// gift given at once). The evaluator decides the win at a tick; the frame
// loop then plays the win sequence with no tick run: the film on video
// channel 0 at (240, 180) of the game's area, then the caption on the X
// screen, and the win screen's state requested once it has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/video_player.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "support/campaign_writer.h"
#include "window_game.h"
#include "world/map_view.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t STATE_WIN_SCREEN = 104;
// The film's corner in the 800 x 600 area.
constexpr int32_t FILM_X = 240;
constexpr int32_t FILM_Y = 180;

TEST(WindowWin, AScriptedWinPlaysTheSequenceAndAsksForTheWinScreen) {
    windowtest::WindowGame game;
    std::string reason;
    if (!game.start(SCREEN_WIDTH, SCREEN_HEIGHT, &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
    CommandLine line;
    line.mapName = support::SAMPLE_CAMPAIGN_MAP;
    game.startUp(line);
    ASSERT_TRUE(startMapFromCommandLine(line.mapName));
    gEdgeScroll.speedBasis = 0;

    // The campaign's first mission on its map, won as soon as the next
    // armed tick looks: its warehouse holds the food, and the credits and
    // the flag of its timed gift are given now.
    MissionManager& m = gMissionManager;
    ASSERT_TRUE(gFileService.buildPath(FOLDER_CAMPAIGNS, "demo.cam") != 0 && m.loadCampaign());
    m.missionIndex = 0;
    m.activateMission(0);
    windowtest::runFrames(4);
    windowtest::ScreenShot beforeWin;
    ASSERT_TRUE(windowtest::shoot(game.screenFile(), &beforeWin, 0));
    gGameSession.players[1].credits = support::SAMPLE_WIN_CREDITS;
    m.missionFlags[1] = 1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool filmSeen = false;
    bool filmWhereItShould = false;
    bool tickDuringSequence = false;
    int32_t frames = 0;
    for (; frames < 40000 && gGameMode.requestedState != STATE_WIN_SCREEN &&
           std::chrono::steady_clock::now() < deadline;
         ++frames) {
        const bool playing = gMissionSequence.kind() == MISSION_SEQUENCE_WIN;
        const int32_t tickBefore = gGameMode.gameTick;
        windowtest::runFrames(1);
        if (playing && gGameMode.gameTick != tickBefore) tickDuringSequence = true;
        if (gMissionSequence.kind() == MISSION_SEQUENCE_WIN && gVideoPlayer.isOpen(0)) {
            filmSeen = true;
            // The film is drawn into the back buffer, which the window
            // shows from the view's screen origin on.
            const VideoChannel& c = gVideoPlayer.channels[0];
            filmWhereItShould = c.x - gMapView.screenOriginX == gDisplay.originX + FILM_X &&
                                c.y - gMapView.screenOriginY == gDisplay.originY + FILM_Y;
        }
    }
    EXPECT_EQ(m.result, RESULT_WIN_SHOWN) << "credits " << gGameSession.players[1].credits << ", satisfied "
                                          << m.winSatisfiedCount;
    ASSERT_EQ(gGameMode.requestedState, STATE_WIN_SCREEN) << "after " << frames << " frames";
    EXPECT_TRUE(filmSeen) << "the film on channel 0";
    EXPECT_TRUE(filmWhereItShould);
    EXPECT_FALSE(tickDuringSequence) << "no tick runs while the sequence plays";

    // The frame that asked for the win screen showed the caption: the
    // screen holds it until the next frame.
    // The server may take a moment to put it on its screen: the screen is
    // read again, with no frame run, until it shows or a bound passes. The
    // band is the lower half of the screen, where the caption's line runs.
    const windowtest::Box band{0, SCREEN_HEIGHT / 2, SCREEN_WIDTH, SCREEN_HEIGHT * 3 / 4 + 20};
    const double whiteBefore = windowtest::shareOfColour(beforeWin, band, 0xFFFFFF, 40);
    windowtest::ScreenShot caption;
    double white = 0;
    for (int attempt = 0; attempt < 40 && white <= whiteBefore + 0.002; ++attempt) {
        ASSERT_TRUE(windowtest::shoot(game.screenFile(), &caption, 0));
        white = windowtest::shareOfColour(caption, band, 0xFFFFFF, 40);
    }
    const std::string saved = windowtest::keepShot(game.screenFile(), "win_caption");
    EXPECT_GT(white, whiteBefore + 0.002) << "no caption on the screen; see " << saved;
}

}  // namespace
