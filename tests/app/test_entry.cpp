/*
 * Runs the program's entry code against a scripted event source, a fake clock and a recording
 * display, then checks which steps were traced and in what order. Trace is handed to the game as
 * an observer and collects step names while the code under test works on the global game objects.
 * EntryTest::run drives a whole run through runGame, while FrameTest installs the same fakes
 * itself and calls runFrame or runMainLoop directly. The globals are shared by the tests, so each
 * set-up begins with a reset, and tear-down detaches whatever belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_trace.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "content/sprite_set_names.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/display_backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/dialog_window.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

struct Trace {
    std::vector<std::string> steps;
    // Raised the desync flag when this many world ticks have run (0 = never).
    int desyncAfterTicks = 0;
    int worldTicks = 0;
    std::vector<int> lastTickFlags;  // the view's last-tick flag at each world tick

    // The context pointer is the Trace given to setTraceObserver. Besides recording, this callback
    // can change the game in mid-frame: it raises the desync flag while a world tick is being
    // reported, so the tick loop can see it before its next round.
    static void observe(void* context, const char* step) {
        auto* self = static_cast<Trace*>(context);
        self->steps.emplace_back(step);
        if (std::string(step) == "GameSession::worldTick") {
            ++self->worldTicks;
            // Sampled while the tick is being reported, so the view's flag has to be set before
            // the tick starts, not after it.
            self->lastTickFlags.push_back(gMapView.lastTickOfFrame);
            if (self->desyncAfterTicks != 0 && self->worldTicks == self->desyncAfterTicks) {
                gMultiplayerManager.splinterFlag = 1;
            }
        }
    }
    // Finds the first occurrence only. A step that never ran gives SIZE_MAX and so compares as
    // later than every recorded one; a less-than check whose second step is missing would pass,
    // and needs has() beside it.
    size_t indexOf(const std::string& step) const {
        auto it = std::find(steps.begin(), steps.end(), step);
        return it == steps.end() ? SIZE_MAX : static_cast<size_t>(it - steps.begin());
    }
    bool has(const std::string& step) const { return indexOf(step) != SIZE_MAX; }
    int count(const std::string& step) const {
        return static_cast<int>(std::count(steps.begin(), steps.end(), step));
    }
};

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        clock.msStepPerRead = 1;
        // The observer keeps a pointer to this fixture's trace, which is why TearDown must clear
        // it before the fixture is destroyed.
        app::setTraceObserver(Trace::observe, &trace);
        commandLine.dataRoot = data.path();
        commandLine.userRoot = user.path();
    }
    void TearDown() override {
        app::setTraceObserver(nullptr, nullptr);
        // A run installs the fixture's clock, which goes with the fixture.
        platform::installClock(platform::systemClock());
    }

    // The platform object is put together from the fixture's fakes, so they have to outlive the
    // run. The result is the exit code: the tests here expect 0 for a normal end and 2 for a start
    // that could not go on.
    int run() {
        GamePlatform gamePlatform{events.source(), clock.source(), display.backend()};
        return runGame(gamePlatform, commandLine);
    }

    support::TempDir data;
    support::TempDir user;
    CommandLine commandLine;
    platform::FakeClock clock;
    platform::ScriptedEventSource events;
    platform::RecordingDisplayBackend display;
    Trace trace;
};

// The pairs compare first occurrences, so a step that repeats later does not upset them. They form
// chains with gaps: nothing ties LayoutManager::init to the campaign scan, or
// initInterfaceAnimation to PlayTimeReminders::start. Both folders are left unfilled, so startup
// must get through without game files.
TEST_F(EntryTest, StartupAndShutdownRunInTheirOrder) {
    // The sprite-set load looks for one event per set; the close comes
    // three polls after it.
    events.addClose(STARTUP_SET_COUNT + 3);
    ASSERT_EQ(run(), 0);

    // Each pair: the first step completes before the second starts.
    const std::pair<const char*, const char*> before[] = {
        {"TextTable::load", "timeBeginPeriod"},
        {"timeBeginPeriod", "ConfigFile::read"},
        {"ConfigFile::read", "Display::create"},
        {"Display::create", "Display::start"},
        {"Display::start", "SoundSystem::startup"},
        {"SoundSystem::startup", "MouseInput::loadCursors"},
        {"MouseInput::loadCursors", "LayoutManager::init"},
        {"MissionManager::scanCampaignFiles", "GfxManager::loadPicture"},
        {"GfxManager::loadPicture", "SoundEffectManager::loadVolumeTable"},
        {"SoundEffectManager::loadVolumeTable", "SpeechManager::loadVoiceIndex"},
        {"SpeechManager::loadVoiceIndex", "GfxManager::loadAllSpriteSets"},
        {"GfxManager::loadAllSpriteSets", "GfxManager::loadLandscapeTheme"},
        {"GfxManager::loadLandscapeTheme", "TextDrawer::setUpFonts"},
        {"TextDrawer::setUpFonts", "FileService::listMessageVideos"},
        {"FileService::listMessageVideos", "MultiplayerManager::parseCommandLine"},
        {"MultiplayerManager::parseCommandLine", "MapGrid::resetWorld"},
        {"MapGrid::resetWorld", "PathFinder::rebuildAllPassability"},
        {"PathFinder::rebuildAllPassability", "Minimap::drawTerrainRows"},
        {"Minimap::drawTerrainRows", "MapView::clampScroll"},
        {"MapView::clampScroll", "initInterfaceAnimation"},
        {"PlayTimeReminders::start", "GameMode::requestState"},
        {"GameMode::requestState", "frame"},
        {"frame", "timeEndPeriod"},
        {"timeEndPeriod", "MultiplayerManager::shutdownNetwork"},
        {"MultiplayerManager::shutdownNetwork", "ConfigFile::write"},
        {"ConfigFile::write", "GfxManager::clearSetTables"},
        {"GfxManager::clearSetTables", "VideoPlayer::closeAll"},
        {"VideoPlayer::closeAll", "SoundSystem::shutdown"},
        {"SoundSystem::shutdown", "Display::shutdown"},
    };
    for (auto [first, second] : before) {
        SCOPED_TRACE(std::string(first) + " before " + second);
        // Asserted before the comparison because an absent second step would otherwise satisfy it
        // with its SIZE_MAX index.
        ASSERT_TRUE(trace.has(first));
        ASSERT_TRUE(trace.has(second));
        EXPECT_LT(trace.indexOf(first), trace.indexOf(second));
    }
    // The scripted close came after three empty polls: three frames ran,
    // the first of them switching to the logo state.
    EXPECT_EQ(trace.count("frame"), 3);
    EXPECT_EQ(gGameMode.state, 3);
    EXPECT_EQ(gDisplay.window, 0u);
    // A lower bound: each of the three frames has to present, and presents made outside the frames
    // are allowed.
    EXPECT_GE(display.presents, 3);
}

// The close is scripted far off, at 100 polls, so a loop that did start would leave frames in the
// trace. Failing to get a display still counts as a normal end: exit code 0, with the
// configuration written.
TEST_F(EntryTest, DisplayThatFailsAtEverySizeSkipsTheLoopButStillShutsDown) {
    display.failAll = true;
    events.addClose(100);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(trace.count("frame"), 0);
    EXPECT_FALSE(trace.has("Draw2D::shadeBox"));
    EXPECT_TRUE(trace.has("ConfigFile::write"));
    EXPECT_EQ(display.presents, 0);
    EXPECT_EQ(gDisplay.displayPixels, nullptr);
}

// The folder check has to come before the configuration is read, so a wrong path ends the run with
// nothing read from it.
TEST_F(EntryTest, MissingDataFolderStopsWithCode2) {
    commandLine.dataRoot = data.path() + "/not-there";
    EXPECT_EQ(run(), 2);
    EXPECT_FALSE(trace.has("ConfigFile::read"));
}

TEST_F(EntryTest, AMapOnTheCommandLineStartsInTheGameScreen) {
    // A map of the user's own, written from an empty world.
    platform::setUserRoot(user.path());
    // The map is saved before runGame has set any roots, hence the user root set by hand above. It
    // is the same folder the command line names, so the run finds the file there.
    gMapGrid.resetWorld();
    gMapGrid.rotation = MAP_ROTATION_2;
    std::string why;
    ASSERT_TRUE(saveMapFile("plain", &why)) << why;
    // Resetting after the save separates the two halves: the rotation checked at the end has to
    // come back through the file. The observer is set again after the reset, and the steps are
    // cleared so that saving leaves nothing in the order checks.
    support::resetGame();
    app::setTraceObserver(Trace::observe, &trace);
    trace.steps.clear();
    commandLine.mapName = "plain";
    events.addClose(STARTUP_SET_COUNT + 3);
    ASSERT_EQ(run(), 0);
    EXPECT_LT(trace.indexOf("GameMode::requestState"), trace.indexOf("loadMapFile"));
    EXPECT_LT(trace.indexOf("loadMapFile"), trace.indexOf("frame"));
    EXPECT_EQ(gGameMode.state, 14);
    EXPECT_EQ(gMapGrid.rotation, MAP_ROTATION_2) << "the map's own rotation";
    EXPECT_EQ(gMultiplayerManager.localPlayer, 1);
    EXPECT_TRUE(trace.has("MapView::drawWorld"));
}

// No close event is scripted, so the run has to end by itself. The display is already up when the
// map fails to load, and it must still be shut down.
TEST_F(EntryTest, AMissingMapStopsWithCode2AndNamesItsPath) {
    commandLine.mapName = "nowhere";
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("maps\\nowhere.map"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot open"), std::string::npos) << said;
    EXPECT_FALSE(trace.has("frame"));
    EXPECT_TRUE(trace.has("Display::shutdown"));
}

class FrameTest : public EntryTest {
protected:
    void SetUp() override {
        // The base set-up resets the game, so it must come before the fakes are installed.
        // Display::start leaves steps of its own, which are cleared below so that each test sees
        // only its own frames.
        EntryTest::SetUp();
        gDisplay.installBackend(display.backend());
        platform::installEventSource(events.source());
        platform::installClock(clock.source());
        gDisplay.start(0, 1);
        trace.steps.clear();
        gGameMode.requestDelay = -1;
    }
    void TearDown() override {
        platform::installClock(platform::systemClock());
        platform::installEventSource(platform::emptyEventSource());
        EntryTest::TearDown();
    }
    // A running game in state 12 whose regulator gives four ticks.
    void startGame() {
        gGameMode.state = 12;
        gGameMode.gameRunning = 1;
        // At 40 ticks a second one tick takes 25 ms, so the 100 ms set as the last frame's time
        // yields 100 / 25 = 4 ticks.
        gGameMode.tickRate = 40;
        gFrameTimer.elapsedMs = 100;
    }
};

// The cap sleeps inside the frame's stopwatch, so the frame time the tick
// regulator adds up is the real length of a frame: the simulation's speed
// does not change with the cap.
TEST_F(FrameTest, AFrameDoneEarlySleepsOutItsTimeInsideTheStopwatch) {
    gFrameCap.setRate(0);  // the recording display says no rate: 60
    runFrame();
    const uint32_t sleepsBefore = clock.sleeps;
    for (int i = 0; i < 3; ++i) {
        runFrame();
        // At 60 frames a second a frame lasts 16.67 ms, which is at least 16 in whole
        // milliseconds.
        EXPECT_GE(gFrameTimer.elapsedMs, 16u) << i;
    }
    EXPECT_EQ(clock.sleeps - sleepsBefore, 3u);

    // A present that waits for the screen paces the frame itself.
    display.vsync = true;
    const uint32_t sleeps = clock.sleeps;
    const int presents = display.presents;
    for (int i = 0; i < 2; ++i) {
        // Flipping a bit, rather than storing a fixed value, makes the picture differ from the
        // last one shown in both rounds; an unchanged picture would not be presented, and the
        // frame would sleep instead.
        gDisplay.displayPixels[0] ^= 1;  // a frame with something new to show
        runFrame();
    }
    EXPECT_EQ(display.presents, presents + 2);
    EXPECT_EQ(clock.sleeps, sleeps);
}

// Frames of a screen where nothing moves compose the same image: after the
// first, the window is handed nothing, and each frame sleeps out its time
// even where a present would have waited for the screen.
TEST_F(FrameTest, FramesOfAnUnchangedScreenShowNothingAndSleep) {
    display.vsync = true;
    gFrameCap.setRate(60);
    runFrame();
    const int presents = display.presents;
    const uint32_t sleeps = clock.sleeps;
    for (int i = 0; i < 5; ++i) {
        runFrame();
        EXPECT_GE(gFrameTimer.elapsedMs, 16u) << i;
    }
    EXPECT_EQ(display.presents, presents);
    EXPECT_EQ(clock.sleeps - sleeps, 5u);
    // One changed pixel is shown, in its row alone.
    gDisplay.displayPixels[300 * gDisplay.modeWidth + 5] ^= 0x00FF;
    runFrame();
    EXPECT_EQ(display.presents, presents + 1);
    EXPECT_EQ(display.lastFirstRow, 300);
    EXPECT_EQ(display.lastRowCount, 1);
    EXPECT_EQ(display.pixel(5, 300), gDisplay.displayPixels[300 * gDisplay.modeWidth + 5]);
}

TEST_F(FrameTest, FrameWithoutTicksKeepsTheAverageAndSkipsTheConnection) {
    gGameMode.state = 12;
    // A marker value: with no ticks there is nothing to average, so the 7 must survive the frame.
    gGameMode.averageTickMs = 7;
    runFrame();
    EXPECT_EQ(gGameMode.ticksThisFrame, 0);
    EXPECT_EQ(gGameMode.averageTickMs, 7u);
    EXPECT_FALSE(trace.has("MultiplayerManager::serviceConnection"));
    EXPECT_FALSE(trace.has("GameSession::worldTick"));
    EXPECT_TRUE(trace.has("Display::present"));
}

TEST_F(FrameTest, TicksRunAndTheConnectionIsServiced) {
    startGame();
    runFrame();
    EXPECT_EQ(trace.count("GameSession::worldTick"), 4);
    EXPECT_EQ(gGameMode.gameTick, 4);
    EXPECT_TRUE(trace.has("MultiplayerManager::serviceConnection"));
    // Of the four ticks only the last may carry the flag.
    EXPECT_EQ(trace.lastTickFlags, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(FrameTest, DesyncStopsTheRemainingTicksButTheFrameIsDrawn) {
    startGame();
    trace.desyncAfterTicks = 2;
    runFrame();
    EXPECT_EQ(trace.count("GameSession::worldTick"), 2);
    // The count planned for the frame stays at 4 although only two ticks ran, so it does not tell
    // how many were completed.
    EXPECT_EQ(gGameMode.ticksThisFrame, 4);
    EXPECT_TRUE(trace.has("Display::present"));
}

TEST_F(FrameTest, RightClickClosesTheHelpPopupAndGoesNoFurther) {
    gPopupDialogWindow.shownId = 15;
    gMouseInput.setButtons(10, 10, 3);
    runFrame();
    EXPECT_EQ(gPopupDialogWindow.shownId, -1);
    // Both the press and the held state are cleared, so code later in the frame finds no right
    // click to act on.
    EXPECT_EQ(gMouseInput.rightPressed, 0u);
    EXPECT_EQ(gMouseInput.rightDown, 0u);
}

// The deactivation arrives before any empty poll, so the loop is inactive from the start. With no
// session open it takes the idle path, and the game clock stands still despite the 100 ms waiting
// in the frame timer.
TEST_F(FrameTest, InactiveWindowInAOnePlayerGameOnlyIdles) {
    startGame();
    platform::Event deactivate;
    deactivate.kind = platform::EventKind::ActivateApp;
    deactivate.activate = 0;
    events.add(deactivate, 0);
    events.addClose(4);
    runMainLoop();
    EXPECT_EQ(trace.count("frame"), 0);
    EXPECT_GE(trace.count("idle"), 2);
    EXPECT_EQ(gGameMode.gameTick, 0);
}

TEST_F(FrameTest, InactiveWindowInANetworkGameTicksButDrawsNothing) {
    startGame();
    // The open session is what sets this case apart from the one-player one: the world must keep
    // ticking, so whole frames run, but without their drawing part.
    gMultiplayerManager.sessionOpen = 1;
    platform::Event deactivate;
    deactivate.kind = platform::EventKind::ActivateApp;
    deactivate.activate = 0;
    events.add(deactivate, 0);
    events.addClose(3);
    int presentsBefore = display.presents;
    runMainLoop();
    EXPECT_EQ(trace.count("frame"), 3);
    EXPECT_GT(trace.count("GameSession::worldTick"), 0);
    EXPECT_FALSE(trace.has("draw"));
    EXPECT_EQ(display.presents, presentsBefore);
}

// The level is the counter minus 240: 255 gives 15 and 271 gives 31.
TEST(EndOfMissionFade, LevelsBringThePictureBackFromBlack) {
    EXPECT_EQ(fadeLevelForCounter(240), 0);
    EXPECT_EQ(fadeLevelForCounter(255), 15);
    EXPECT_EQ(fadeLevelForCounter(271), 31);
}

}  // namespace
