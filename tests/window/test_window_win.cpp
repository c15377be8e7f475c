// The sample campaign's first mission in a window on a bare X server: the
// campaign's map started as the game starts a map, the mission's records
// made live, and its win scripted (the credits and the flag of its timed
// gift given at once). The evaluator decides the win at a tick; the frame
// loop then plays the win sequence with no tick run: the film on video
// channel 0 at (240, 180) of the game's area, and the win screen's state
// requested once it has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/video_player.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/sdl_session.h"
#include "platform/sdl_window.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "xvfb_screen.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t STATE_WIN_SCREEN = 104;
// The film's corner in the 800 x 600 area.
constexpr int32_t FILM_X = 240;
constexpr int32_t FILM_Y = 180;

void drainEvents() {
    platform::Event event;
    while (platform::pollEvent(&event)) {
    }
}

TEST(WindowWin, AScriptedWinPlaysTheSequenceAndAsksForTheWinScreen) {
    support::TempDir screenDir;
    windowtest::PrivateXvfb server;
    std::string reason;
    if (!server.start(SCREEN_WIDTH, SCREEN_HEIGHT, screenDir.path(), &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    unsetenv("WAYLAND_DISPLAY");

    support::resetGame();
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::resetGame();
    ASSERT_TRUE(platform::startSdl());
    gDisplay.installBackend(platform::sdlDisplayBackend());
    platform::installEventSource(platform::sdlEventSource());
    buildDefinitions();
    gTextTable.load();
    CommandLine line;
    line.mapName = support::SAMPLE_CAMPAIGN_MAP;
    testing::internal::CaptureStderr();
    runStartup(line);
    const bool started = startMapFromCommandLine(line.mapName);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    gEdgeScroll.speedBasis = 0;

    // The campaign's first mission on its map, won as soon as the next
    // armed tick looks: its warehouse holds the food, and the credits and
    // the flag of its timed gift are given now.
    MissionManager& m = gMissionManager;
    ASSERT_TRUE(gFileService.buildPath(FOLDER_CAMPAIGNS, "demo.cam") != 0 && m.loadCampaign());
    m.missionIndex = 0;
    m.activateMission(0);
    gGameSession.players[1].credits = support::SAMPLE_GIFT_CREDITS;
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
        drainEvents();
        runFrame();
        if (playing && gGameMode.gameTick != tickBefore) tickDuringSequence = true;
        if (gMissionSequence.kind() == MISSION_SEQUENCE_WIN && gVideoPlayer.isOpen(0)) {
            filmSeen = true;
            const VideoChannel& c = gVideoPlayer.channels[0];
            filmWhereItShould = c.x == gDisplay.originX + FILM_X && c.y == gDisplay.originY + FILM_Y;
        }
    }
    EXPECT_EQ(m.result, RESULT_WIN_SHOWN) << "credits " << gGameSession.players[1].credits << ", satisfied "
                                          << m.winSatisfiedCount;
    ASSERT_EQ(gGameMode.requestedState, STATE_WIN_SCREEN) << "after " << frames << " frames";
    EXPECT_TRUE(filmSeen) << "the film on channel 0";
    EXPECT_TRUE(filmWhereItShould);
    EXPECT_FALSE(tickDuringSequence) << "no tick runs while the sequence plays";

    runShutdown();
    gDisplay.reset();
    gDisplay.installBackend(platform::nullDisplayBackend());
    platform::installEventSource(platform::emptyEventSource());
}

}  // namespace
