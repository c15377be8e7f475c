#include "app/entry.h"

#include <cstdio>
#include <string>

#include "app/call_trace.h"
#include "app/config_file.h"
#include "app/definitions.h"
#include "app/display.h"
#include "app/file_service.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "app/paused_world.h"
#include "app/play_time_reminders.h"
#include "app/window_proc.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "content/sprite_set_names.h"
#include "editor/campaign_editor.h"
#include "editor/scenario_editor.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "session/simulation_run.h"
#include "structures/structure_types.h"
#include "ui/developer_screen.h"
#include "ui/dialog_window.h"
#include "ui/file_choice_dialog.h"
#include "ui/game_states.h"
#include "ui/help_viewer.h"
#include "ui/layout_manager.h"
#include "ui/overlays.h"
#include "ui/sequence_state.h"
#include "ui/state_layouts.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"
#include "world/timed_markers.h"

using app::traceStep;

namespace {

// How long the idle loop waits for an event before looking again.
constexpr uint32_t IDLE_WAIT_MS = 50;
// The in-game screen a map started from the command line plays in.
constexpr int32_t MAP_GAME_STATE = 14;
constexpr int32_t EDITOR_MAP_SELECTION_STATE = 101;

bool windowIsActive() { return gDisplay.active != 0 && gDisplay.restorePending == 0; }

// A help page asked for on the command line, shown once the first screen
// is up so that closing it returns there.
struct StartupHelpPage {
    std::string name;
    bool editor = false;
};
StartupHelpPage gStartupHelpPage;

void openStartupHelpPage() {
    if (gStartupHelpPage.name.empty() || gGameMode.requestPending()) return;
    int32_t page = gHelpViewer.registerHelpFile(gStartupHelpPage.name.c_str());
    if (page >= 0) {
        if (gStartupHelpPage.editor) gHelpViewer.openEditor(page);
        else gHelpViewer.openPage(page);
    }
    gStartupHelpPage = StartupHelpPage{};
}

void showLoadingScreen() {
    traceStep("GfxManager::loadPicture");
    gGfxManager.pictureCount = 0;
    int32_t picture = gGfxManager.loadPicture("nb_loading_screen.tgx");
    gLayoutManager.setOrigin(gDisplay.originX, gDisplay.originY);
    // Nothing is drawn when the display could not be set up at any size:
    // its surfaces do not exist then.
    if (gDisplay.started == 0) return;
    if (picture >= 0) {
        int32_t x = (gDisplay.modeWidth - gGfxManager.pictureWidth(picture)) / 2;
        int32_t y = (gDisplay.modeHeight - gGfxManager.pictureHeight(picture)) / 2;
        gGfxManager.drawPicture(picture, x, y);
    }
    traceStep("Draw2D::shadeBox");
    int32_t ox = gDisplay.originX;
    int32_t oy = gDisplay.originY;
    gDraw2D.shadeBox(ox + 96, oy + 542, ox + 704, oy + 558, 20);
    gDraw2D.drawRectOutline(ox + 96, oy + 542, ox + 704, oy + 558, COLOUR_PANEL_DARK);
    traceStep("Display::present");
    // A full present at once: within 5 ms of the display's own first
    // present the picture would be dropped, and only the loading bar's
    // rectangle would ever reach the screen.
    gDisplay.presentRequest = 1;
    gDisplay.present(0);
}

void giveInputToWindowsAndLayout() {
    giveInputToDialogWindows();
    if (gLayoutManager.current != nullptr && (!isMouseOverDialogWindow() || gVideoPlayer.isFinished(1))) {
        traceStep("ScreenLayout::processInput");
        gLayoutManager.current->processInput();
    }
}

// The port a hosting machine listens on, for a test or script that starts
// the joining machine; nothing without a file or a hosted session.
void writePortFile(const std::string& file) {
    const MultiplayerManager& m = gMultiplayerManager;
    if (file.empty() || m.sessionOpen == 0 || m.isHost == 0) return;
    const std::string port = std::to_string(m.boundPort) + "\n";
    if (!platform::writeHostFile(file, port.data(), port.size()))
        std::fprintf(stderr, "nembrel: cannot write the port to %s\n", file.c_str());
}

}  // namespace

int32_t fadeLevelForCounter(int32_t counter) {
    // The 32 values after the black fill bring the picture back, from black
    // (level 0) to nearly unchanged (level 31).
    int32_t level = counter - 240;
    if (level < 0) level = 0;
    if (level > 32) level = 32;
    return level;
}

void drawEndOfMissionFade() {
    int32_t counter = gGameMode.fadeCounter;
    if (counter <= 0 || counter >= 272) return;
    gDraw2D.toBackBuffer = 1;
    if (counter < 240) {
        gDraw2D.fillRect(0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT - 2, COLOUR_BLACK);
    } else {
        gDraw2D.shadeBox(0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT - 2, fadeLevelForCounter(counter));
    }
    gDraw2D.toBackBuffer = 0;
}

void runStartup(const CommandLine& commandLine) {
    traceStep("timeBeginPeriod");
    traceStep("ConfigFile::read");
    gGameMode.optionWord = 0;
    gConfigFile.read();
    traceStep("Display::create");
    // The game plays full screen: the window is made so from the start,
    // which a window system without a window manager honours too.
    gDisplay.fullScreen = 1;
    gDisplay.create("Nembrel Demo", 101);
    traceStep("Display::start");
    gDisplay.start(1, gDisplay.displaySize);
    gFrameCap.setRate(gDisplay.refreshRate());
    // The file dialogs of the editor and developer tools choose in a window
    // of the game's own.
    platform::installFileChooser(inGameFileChooser());
    traceStep("updateMouseCursor");
    updateMouseCursor();
    traceStep("SoundSystem::startup");
    gSoundSystem.startup();
    traceStep("MouseInput::loadCursors");
    gMouseInput.loadCursors(104, 105, 114, 0, 0, 0, 0, 0);
    traceStep("LayoutManager::init");
    gLayoutManager.init(stateLayoutTable(), 0, "nembrel.uc");
    gLayoutManager.setSlideBand(17, 516);
    gLayoutManager.selectForState(3);
    traceStep("MissionManager::scanCampaignFiles");
    gMissionManager.scanCampaignFiles();
    showLoadingScreen();
    traceStep("SoundEffectManager::loadVolumeTable");
    gSoundEffectManager.loadVolumeTable();
    traceStep("SoundSystem::setMusicTrack");
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.updateMusic();
    traceStep("SpeechManager::loadVoiceIndex");
    gSpeechManager.loadVoiceIndex();
    traceStep("GfxManager::loadAllSpriteSets");
    gGfxManager.cacheBudget = 25000000;
    gGfxManager.loadAllSpriteSets(spriteSetNames() + 1, spriteSetShadeFlags());
    traceStep("GfxManager::loadLandscapeTheme");
    gGfxManager.loadLandscapeTheme(1);
    traceStep("computeTypeHeights");
    computeTypeHeights();
    traceStep("PeepManager::clearColonistNames");
    gPeepManager.clearColonistNames();
    traceStep("TextDrawer::setUpFonts");
    gTextDrawer.setUpFonts();
    traceStep("FileService::listMessageVideos");
    gFileService.listMessageVideos();
    gFileService.listMessageSounds();
    ++gFileService.messageVideoCount;
    ++gFileService.messageSoundCount;
    gFileService.listMissionVideos();
    gFileService.listMessageSpeeches();
    traceStep("MultiplayerManager::parseCommandLine");
    if (!commandLine.bindAddress.empty())
        platform::copyBounded(gMultiplayerManager.bindAddress, sizeof gMultiplayerManager.bindAddress,
                              commandLine.bindAddress);
    if (!commandLine.portFile.empty()) gMultiplayerManager.anyFreePort = 1;
    gMultiplayerManager.parseCommandLine(commandLine.gameOptions.c_str());
    writePortFile(commandLine.portFile);
    traceStep("SoundEffectManager::init");
    gSoundEffectManager.init();
    traceStep("MapGrid::resetWorld");
    gMapGrid.resetWorld();
    traceStep("PathFinder::buildSightStamps");
    gPathFinder.buildSightStamps();
    gMapGrid.playableSize = 500;
    gMapGrid.setPlayableSize(500);
    traceStep("PathFinder::rebuildAllPassability");
    gPathFinder.zonesDirty = 1;
    gPathFinder.rebuildAllPassability();
    gPathFinder.relabelZones(1);
    traceStep("MapGrid::requestRebuild");
    gMapGrid.requestRebuild();
    traceStep("Minimap::drawTerrainRows");
    gMinimap.drawTerrainRows(0, 100);
    gMinimap.drawRowsHook(0, 100);
    traceStep("MapView::clampScroll");
    gMapView.clampScroll();
    traceStep("initInterfaceAnimation");
    initInterfaceAnimation();
    traceStep("PlayTimeReminders::start");
    gPlayTimeReminders.start();
    traceStep("local player 1");
    // A session the command line opened keeps the slot it gave this machine.
    if (gMultiplayerManager.sessionOpen == 0) {
        gMultiplayerManager.localPlayer = 1;
        gMultiplayerManager.networkIds[1] = 1;
    }
    traceStep("GameMode::requestState");
    gGameMode.requestState(3, 0);
    // The developer screen replaces the first screen when asked for.
    if (commandLine.developerScreen) gGameMode.requestState(DEVELOPER_SCREEN_STATE, 0);
    gStartupHelpPage = StartupHelpPage{commandLine.helpPage, commandLine.helpEditor};
    // So does the closing sequence, to watch it without playing up to it.
    if (commandLine.closingSequence) gGameMode.requestState(SEQUENCE_STATE, 0);
}

void runFrame() {
    traceStep("frame");
    checkPlayTimeReminders();
    gFrameTimer.start();
    gFrameCap.beginFrame();
    const uint32_t imagesShownBefore = gDisplay.imagesShown;
    gKeyboardInput.poll();
    gSpeechManager.update();
    gGameMode.update();
    openStartupHelpPage();
    watchInputScript();
    gSoundSystem.updateMusic();
    gMultiplayerManager.receivePackets();
    gMultiplayerManager.serviceSessionStart();

    if (windowIsActive()) {
        gMouseInput.update();
        gMouseInput.notePressState(gGameMode.state);
        updateMouseCursor();
    }

    gGameMode.ticksPreviousFrame = gGameMode.ticksThisFrame;
    int32_t ticks = gMultiplayerManager.computeTicksThisFrame(gMultiplayerManager.localPlayer);
    // A mission's win or loss sequence holds the ticks while it plays.
    const bool sequence = gMissionSequence.holdsTicks();
    if (sequence) ticks = 0;
    gGameMode.ticksThisFrame = ticks;
    gMultiplayerManager.autosaveIfDue();

    gMapView.lastTickOfFrame = 0;
    if (ticks > 0) {
        gGameMode.ticksStartTime = platform::nowMs();
        gMapView.resetVisibleLightAndMarks();
    }
    // A paused game's ticks run only the map upkeep; one that ran the
    // simulation changed what the world shows.
    bool simulationRan = false;
    for (int32_t i = 0; i < ticks; ++i) {
        gGameMode.tickIndex = i;
        if (i == ticks - 1) gMapView.lastTickOfFrame = 1;
        sim::runOneTick();
        if (gGameSession.stepRan) simulationRan = true;
        gMultiplayerManager.receivePackets();
        gVideoPlayer.tickHook();
        updateInterfaceAnimation();
        if (gMultiplayerManager.splinterFlag != 0 || gMissionSequence.holdsTicks()) break;
    }
    if (ticks > 0) {
        gGameMode.averageTickMs = (platform::nowMs() - gGameMode.ticksStartTime) / static_cast<uint32_t>(ticks);
    }
    if (gGameMode.isInGame() && (ticks > 0 || sequence)) {
        traceStep("MultiplayerManager::serviceConnection");
        gMultiplayerManager.serviceConnection();
    }

    if (windowIsActive()) {
        traceStep("draw");
        gEdgeScroll.update();
        giveInputToWindowsAndLayout();
        gTimedMarkerList.update();
        if (gGameMode.isInGame()) {
            gGameMode.gameRunning = 1;
            gDisplay.partialPresentMode = gGameMode.state == 12 ? 1 : 2;
            // A paused game whose picture nothing moved keeps last frame's world.
            if (!gPausedWorld.putBack(simulationRan)) {
                traceStep("MapView::drawWorld");
                gMapView.drawWorld();
                drawEndOfMissionFade();
                gPausedWorld.keep();
            }
            gMissionManager.objectiveBar.draw(gMapView.screenOriginX + 61, gMapView.screenOriginY - 10);
            drawScreenOverlays();
            gMapView.pickAtScreen(gMouseInput.x, gMouseInput.y);
        }
        gVideoPlayer.tickHook();
        gMissionManager.runAdvisorPopup();
        if (gGameMode.isInGame() && gDisplay.presentRequest == 0) gDisplay.presentRequest = 2;
        traceStep("runGameStates");
        runGameStates();
        gVideoPlayer.update(1);
        if (gLayoutManager.current != nullptr) {
            gLayoutManager.current->walk(1);
            gLayoutManager.current->updateHoverHint();
            gLayoutManager.current->walk(3);
        }
        gMainDialogWindow.draw();
        gSideDialogWindow.draw();
        gPopupDialogWindow.draw();
        gMultiplayerManager.drawSessionLine();
        gVideoPlayer.update(0);
        gMissionSequence.frame();
        gGfxManager.copyFrameLayout();
        gTutorialController.drawPointerArrow();
        gSoundEffectManager.flush();
        traceStep("Display::present");
        gDisplay.present(0);
    }
    // A frame done early sleeps out its time; one whose present waited for
    // the screen's vertical blank has been paced by that.
    gFrameCap.endFrame(gDisplay.presentWaitsForVsync() && gDisplay.imagesShown != imagesShownBefore);
    gFrameTimer.stop();
}

void runIdle() {
    traceStep("idle");
    gSoundEffectManager.flush();
    gMultiplayerManager.receivePackets();
    platform::waitEvent(IDLE_WAIT_MS);
}

void runMainLoop() {
    for (;;) {
        bool quit = false;
        if (!pumpOneEvent(&quit)) {
            if (quit) return;
            if (windowIsActive() || gMultiplayerManager.sessionOpen != 0) runFrame();
            else runIdle();
        }
        if (gDisplay.quitRequest == 1) {
            platform::postClose();
            gDisplay.quitRequest = 0;
        }
    }
}

void runShutdown() {
    traceStep("timeEndPeriod");
    traceStep("MultiplayerManager::shutdownNetwork");
    gMultiplayerManager.shutdownNetwork();
    traceStep("ConfigFile::write");
    gConfigFile.write();
    traceStep("GfxManager::clearSetTables");
    gGfxManager.clearSetTables();
    traceStep("VideoPlayer::closeAll");
    gVideoPlayer.closeAll();
    traceStep("SoundSystem::shutdown");
    gSoundSystem.shutdown();
    traceStep("Display::shutdown");
    gDisplay.shutdown();
    platform::installFileChooser(platform::headlessFileChooser());
    platform::installNetBackend(platform::nullNetBackend());
}

bool startMapFromCommandLine(const std::string& name) {
    MultiplayerManager& m = gMultiplayerManager;
    if (m.sessionOpen != 0) {
        // In a network game the host starts the map on every machine once
        // another has joined; a joining machine waits for it.
        if (m.isHost == 0) {
            std::fprintf(stderr, "nembrel: --map is the host's: this machine plays the map the host starts\n");
            return true;
        }
        if (!buildMapPath(name) || gFileService.currentPathExists() == 0) {
            std::fprintf(stderr, "nembrel: cannot start the map %s: no such map\n", name.c_str());
            return false;
        }
        platform::copyBounded(m.pendingMapName, sizeof m.pendingMapName, name);
        // The host's choice: the other machines take this seed from it.
        m.pendingMapSeed = static_cast<uint32_t>(platform::counterNow()) ^ platform::nowMs();
        m.postSessionLine(sessionText(SESSION_TEXT_WAITING));
        return true;
    }
    traceStep("loadMapFile");
    std::string why;
    if (!loadMapFile(name, &why)) {
        const std::string path = buildMapPath(name) ? gFileService.currentPath() : name;
        std::fprintf(stderr, "nembrel: cannot start the map %s: %s\n", path.c_str(), why.c_str());
        return false;
    }
    // The map plays without a mission's events. The local player stays
    // player 1; the game screen replaces the logo.
    gMissionManager.playWithoutEvents();
    m.localPlayer = 1;
    gGameMode.requestState(MAP_GAME_STATE, 0);
    return true;
}

void startEditorFromCommandLine() {
    // Open mode, as every way in other than the map editor's finish.
    gScenarioEditor.editingMap = 0;
    gScenarioEditor.mapLoaded = 0;
    gGameMode.requestState(EDITOR_MAP_SELECTION_STATE, 0);
    gGameMode.requestedSubState = 0;
}

int runGame(const GamePlatform& gamePlatform, const CommandLine& commandLine) {
    platform::installClock(gamePlatform.clock);
    platform::installEventSource(gamePlatform.events);
    platform::installInputBackend(gamePlatform.input);
    gDisplay.installBackend(gamePlatform.display);
    gSoundSystem.installAudioDevice(gamePlatform.audio);
    platform::installUrlOpener(gamePlatform.urlOpener);
    platform::installNetBackend(gamePlatform.net);

    if (!commandLine.dataRoot.empty()) platform::setDataRoot(commandLine.dataRoot);
    if (!commandLine.userRoot.empty()) platform::setUserRoot(commandLine.userRoot);
    if (!platform::isDirectory(platform::dataRoot())) {
        std::fprintf(stderr, "nembrel: the data folder %s does not exist (give it with --data DIR)\n",
                     platform::dataRoot().c_str());
        return 2;
    }

    buildDefinitions();
    // Read before anything else, as the configuration's defaults depend on
    // the table's language.
    traceStep("TextTable::load");
    gTextTable.load();
    if (gGfxManager.constructionError != 0) return -1;

    runStartup(commandLine);
    if (!commandLine.inputScript.empty() && !loadInputScript(commandLine.inputScript)) {
        runShutdown();
        return 2;
    }
    if (!commandLine.mapName.empty() && !startMapFromCommandLine(commandLine.mapName)) {
        runShutdown();
        return 2;
    }
    if (commandLine.editor) startEditorFromCommandLine();
    if (!commandLine.campaignName.empty() && !startCampaignEditor(commandLine.campaignName.c_str())) {
        runShutdown();
        return 2;
    }
    if (gDisplay.quitRequest == 0) runMainLoop();
    runShutdown();
    return 0;
}
