/*
 * Runs the play screen of the front end, from its entry through its frames to its buttons. A panel
 * video plays first; once its channel has closed, a looping logo starts, and a translucent sprite,
 * a moving band and the current hint are drawn over the background. The phases are kept in
 * gPlayScreen, while positions are offsets from the work area origin in gLayoutManager. The
 * buttons lead back to the main screen or into the demo campaign, which is loaded by name and then
 * either starts its first mission or opens the planet screen.
 */
#include <cstdio>
#include <cstring>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "screens/front_end_tables.h"
#include "session/mission_manager.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"

PlayScreenWords gPlayScreen;

namespace {

constexpr int32_t PANEL_CHANNEL = 7;
constexpr int32_t LOGO_CHANNEL = 6;
constexpr int32_t PANEL_PASS = 6;
constexpr int32_t LOGO_PASS = 7;
constexpr int32_t PANEL_BLEND = 8;
constexpr int32_t CAMPAIGN_NAME_FIELD = 2;
// Hint 1 of the play screen is the demo campaign's, whose title and text
// have a section of their own.
constexpr int32_t DEMO_HINT = 1;
constexpr int32_t DEMO_HINT_SECTION = 29;

int32_t ox() { return gLayoutManager.originX; }
int32_t oy() { return gLayoutManager.originY; }

// The hint lasts one frame: it is set back to -1 after drawing, so whatever shows it must set
// hintIndex again before the next frame. Hint 4 draws strings 4 and 5 of the general section as
// title and text, while hint 1 draws strings 0 and 2 of section 29.
void drawPlayScreenHint() {
    int32_t hint = gFrontEnd.hintIndex;
    if (hint <= 0) {
        gFrontEnd.lastHint = 0;
        gFrontEnd.hintIndex = -1;
        return;
    }
    int32_t section = hint == DEMO_HINT ? DEMO_HINT_SECTION : FRONT_END_HINTS;
    int32_t title = hint == DEMO_HINT ? 0 : hint;
    int32_t text = hint == DEMO_HINT ? 2 : hint + 1;
    gTextDrawer.drawTableString(section, title, ox() + 292, oy() + 49, 0, FRONT_END_WHITE, 17, 0);
    gTextDrawer.drawWrappedTextInFont(gTextDrawer.getString(section, text), ox() + 292, oy() + 78, 340,
                                      FRONT_END_WHITE, 18, 0);
    gFrontEnd.hintIndex = -1;
}

}  // namespace

void enterPlayScreen() {
    loadScreenBackground("background_play.tgx");
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.setChannelVolume(0, gSoundSystem.musicLevel);
    gFrontEnd.hintIndex = -1;
    // The origin must be set before the panel video opens, because ox() and oy() are read for its
    // position.
    setWorkAreaOrigin();
    gPlayScreen.reset();
    gPlayScreen.entering = 1;
    // Without the panel's file the channel stays closed and the entering
    // phase ends with the first frame.
    if (gVideoPlayer.openAlpha(PANEL_CHANNEL, "play_screen_panel.bik", VIDEO_END_CLOSE, 0, ox() + 272, oy() + 36,
                               PANEL_PASS)) {
        gVideoPlayer.channels[PANEL_CHANNEL].blendLevel = PANEL_BLEND;
    } else {
        reportMissingOnce("video", "play_screen_panel.bik");
    }
    gPlayScreen.logoPending = 1;
}

void redrawPlayScreen() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void runPlayScreen() {
    // An unsettled front end skips the whole frame, so neither the videos nor the pending hint
    // advance.
    if (!frontEndSettled()) return;
    drawScreenBackground();
    int32_t previousTarget = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawString(gGameMode.userName, ox() + 795, oy() + 580, -1, FRONT_END_WHITE, 19, 0, 0);
    gVideoPlayer.update(PANEL_PASS);
    if (!gVideoPlayer.isOpen(PANEL_CHANNEL)) {
        if (gPlayScreen.logoPending != 0) {
            if (!gVideoPlayer.openAlpha(LOGO_CHANNEL, "play_screen_logo.bik", VIDEO_END_LOOP, 0, ox() + 652,
                                        oy() + 91, LOGO_PASS)) {
                reportMissingOnce("video", "play_screen_logo.bik");
            }
            // Cleared even when the logo could not be opened, so the file is tried once per entry
            // and not on every frame.
            gPlayScreen.logoPending = 0;
        }
        // The band's clock starts on the first frame without the panel and is left alone
        // afterwards, as entering is then 0.
        if (gPlayScreen.entering != 0) gPlayScreen.bandStart = platform::nowMs();
        gPlayScreen.entering = 0;
        int32_t previous = gGfxManager.target;
        gGfxManager.target = TARGET_DISPLAY;
        gGfxManager.drawSpriteTranslucent(873, 1, ox() + 278, oy() + 43, 8);
        gVideoPlayer.update(LOGO_PASS);
        // Time since bandStart becomes a frame number that wraps at BAND_PERIOD. After five frame
        // lengths k is 5 and image 6 of both sprite and mask is drawn; from BAND_SHOWN to the end
        // of the period nothing is drawn, which leaves a pause between passes.
        int32_t k = static_cast<int32_t>((platform::nowMs() - gPlayScreen.bandStart) / BAND_FRAME_MS) % BAND_PERIOD;
        if (k < BAND_SHOWN) gGfxManager.drawSpriteThroughMask(874, k + 1, ox() + 239, oy() - 67, 875, k + 1, 0);
        gGfxManager.target = previous;
        drawPlayScreenHint();
    }
    gTextDrawer.textTarget = previousTarget;
}

void handlePlayScreenButton(int32_t id) {
    if (!mainDialogEmpty()) return;
    switch (id) {
    case 99: startDemoCampaign(); break;
    case 6:
        gVideoPlayer.closeAll();
        gGameMode.requestState(106, 0);
        break;
    case 25:
    case 100:
    case 110:
    case 115: sayFeatureAbsent(); break;
    default: break;
    }
}

void drawFrontEndSpriteButton(int32_t id) {
    int32_t hint = -1;
    // The search does not stop at a match, so the last entry with this id wins; an id without an
    // entry passes -1.
    for (const FrontEndHint& h : FRONT_END_SPRITE_HINTS) {
        if (h.id == id) hint = h.hint;
    }
    drawHintedSpriteButton(hint);
}

// The index must lie within CAMPAIGN_NAMES. The planet word, campaign name and text field are set
// before the file is looked for, so they change even when loading fails.
bool loadFrontEndCampaign(int32_t index) {
    const char* name = CAMPAIGN_NAMES[index];
    gMissionManager.planetWord = static_cast<uint16_t>(index);
    std::snprintf(gMissionManager.campaignName, sizeof gMissionManager.campaignName, "%s", name);
    gTextEntryManager.setFieldText(CAMPAIGN_NAME_FIELD, name);
    char file[MISSION_NAME_BYTES + 8];
    std::snprintf(file, sizeof file, "%s.cam", name);
    bool loaded = false;
    if (gFileService.buildPath(FOLDER_CAMPAIGNS, file) != 0 && gFileService.currentPathExists() != 0) {
        loaded = gMissionManager.loadCampaign();
        if (loaded) gMissionManager.createCampaignProgress(name);
    }
    // A failed load leaves a count of 0, so no mission of a previously loaded campaign can be
    // taken for this one's.
    if (!loaded) gMissionManager.campaign.missionCount = 0;
    return loaded;
}

bool startDemoCampaign() {
    gVideoPlayer.closeAll();
    gPlanetScreens.selectedPlanet = 0;
    // Loading a campaign and its first mission's start are the set-up of a
    // one-player game before its first tick, like a load.
    bool loaded = loadFrontEndCampaign(0);
    if (!loaded || gMissionManager.campaign.missionCount == 0) {
        std::fprintf(stderr, "front end: the campaign \"%s\" %s; nothing starts\n", CAMPAIGN_NAMES[0],
                     loaded ? "holds no mission" : "could not be loaded");
        sayFeatureAbsent();
        return false;
    }
    // Mission numbers count from 0: while mission 1 is not open yet, mission 0 starts directly;
    // once it is, state 118 shows the planet screen.
    if (!isCampaignMissionOpen(1)) {
        gMissionManager.missionIndex = 0;
        gMissionManager.restartMission();
    } else {
        gGameMode.requestState(118, 0);
    }
    return true;
}
