/*
 * Resets the game's globals in one pass, in three ways: objects through their own reset, plain
 * flags and structs by assignment, and replaceable services by installing a default. Services that
 * face the host get an empty, null or headless form, while hooks between the game's own modules
 * get the game's real implementation back. No line here sets the data root, the user root or the
 * clock; GameFolders and HeadlessGame look after the roots, and HeadlessGame after the clock.
 */
#include "support/game_reset.h"

#include "app/call_trace.h"
#include "app/compressor.h"
#include "app/config_file.h"
#include "app/display.h"
#include "app/file_service.h"
#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/input.h"
#include "app/play_time_reminders.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "app/save_data_file.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_files.h"
#include "audio/sound_system.h"
#include "audio/speech_announcements.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "flies/fly_pool.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/part_animation.h"
#include "gfx/sprite_entry_points.h"
#include "gfx/text_drawer.h"
#include "gfx/tile_cache.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/input_backend.h"
#include "platform/netsession.h"
#include "platform/url_opener.h"
#include "editor/map_editor.h"
#include "editor/scenario_editor.h"
#include "screens/build_menus.h"
#include "screens/front_end_flags.h"
#include "screens/front_end_screens.h"
#include "screens/in_game_interface.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "screens/profiles.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/mission_sequences.h"
#include "structures/structure_manager.h"
#include "ui/developer_screen.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/help_graphics.h"
#include "ui/help_viewer.h"
#include "ui/hover_hint.h"
#include "ui/layout_manager.h"
#include "ui/overlays.h"
#include "ui/popup_menus.h"
#include "ui/screen_layout.h"
#include "ui/sequence.h"
#include "ui/sequence_services.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace support {

void resetGame() {
    // Taken away before anything else, so that a finished test's observer hears nothing of the
    // calls made by the resets below.
    app::setTraceObserver(nullptr, nullptr);
    // Events a test posted but never pumped would otherwise arrive in the next test's first frame.
    platform::clearPostedEvents();
    // A source a finished test left installed may be gone with its test.
    platform::installEventSource(platform::emptyEventSource());
    // No test reaches a network it did not ask for.
    platform::installNetBackend(platform::nullNetBackend());
    gGameMode.reset();
    gCompressor.reset();
    gSaveDataFile.reset();
    gFrameTimer.reset();
    gFrameCap.reset();
    gDisplay.reset();
    gGfxManager.reset();
    gTileCache.reset();
    gDrawState.reset();
    gControlGraphics.reset();
    // A test may have put its own substitute in this hook. Resetting the graphics objects around
    // it would not bring the game's version back, so it is installed again by name.
    installPartWorld(gamePartWorld());
    gDraw2D.reset();
    gTextDrawer.reset();
    gTextTable.reset();
    installSpriteEntryPoints(storeSpriteEntryPoints());
    gMouseInput.reset();
    gKeyboardInput.reset();
    gEdgeScroll.reset();
    gInsertMode.reset();
    gPlayTimeReminders.reset();
    gVideoPlayer.reset();
    gSoundSystem.reset();
    gSoundEffectManager.reset();
    gSpeechManager.reset();
    resetProcessHintMarks();
    gPresentationRandom.reset();
    resetSoundFileLookup();
    gMultiplayerManager.reset();
    gMenuHistory.reset();
    gMainDialogWindow.reset();
    gSideDialogWindow.reset();
    gPopupDialogWindow.reset();
    gFileService.reset();
    gConfigFile.reset();
    gRandomTable.reset();
    gGeometry.reset();
    gTextEntryManager.reset();
    platform::installFileChooser(platform::headlessFileChooser());
    // Cached directory contents could describe a temporary folder that went away with the previous
    // test.
    platform::clearDirectoryCache();
    // A bare global has no reset of its own. Each new flag of this kind needs a line here, or its
    // value carries over from one test to the next.
    gFullRedrawRequested = 0;
    gStateJustEntered = 0;
    gHelpViewer.resetAll();
    installHelpGraphics(gameHelpGraphics());
    gCampaignListChanged = 0;
    gMapView.reset();
    gMapGrid.reset();
    gPathFinder.reset();
    gStructureManager.reset();
    gMissionManager.reset();
    gMissionSequence.reset();
    // Assigning a fresh object covers the whole struct, so a member added to it later needs no
    // further line here.
    gTutorialController = TutorialController{};
    gPeepManager.reset();
    gFlyPool.reset();
    gVegetationManager.reset();
    // Replaces whatever input backend is installed, which is why HeadlessGame calls resetGame
    // first and installs its own afterwards.
    platform::installInputBackend(platform::nullInputBackend());
    gLayoutManager.reset();
    gCurrentControl.reset();
    gMouseOverControl = 0;
    gDialogJustOpened = 0;
    gDeveloperScreen.reset();
    gSequence.reset();
    installSequenceServices(gameSequenceServices());
    platform::installUrlOpener(platform::noUrlOpener());
    gSequenceReturnFlag = 0;
    resetFrontEndScreens();
    gScenarioEditor.reset();
    gMapEditor.reset();
    gClosingSequenceWord = 0;
    gHoverHint.reset();
    // The overlays are built here, not just cleared, so a test can use them without running the
    // game's startup.
    buildScreenOverlays();
    gPopupMenuA.reset();
    gPopupMenuB.reset();
    gPopupMenuC.reset();
    gPopupMenuD.reset();
    gGameSession.reset();
    gInGameInterface.reset();
    gMainBar.reset();
    gBuildMenu = BuildMenuState{};
    gOptionChoices = OptionDialogChoices{};
}

}  // namespace support
