// The win and lose screens: a picture, a panel fading in, the title, and
// on the win screen the objectives met with the count-up of what the
// settlement carries on; on the lose screen the reason. Their buttons use
// the briefing's handler.
#include <strings.h>

#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "session/briefing_screen.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/help_viewer.h"
#include "ui/layout_manager.h"

namespace {

constexpr int32_t SECTION_TITLES = 28;
constexpr int32_t SECTION_WORDS = 49;
constexpr int32_t SECTION_CREDITS = 248;
constexpr int32_t PANEL_SET = 883;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr int32_t PLANET_MAP_STATE = 115;
constexpr int32_t CLOSING_STATE = 26;
constexpr int32_t PLANET_MAP_INDEX = 8;

int32_t ox() { return gLayoutManager.originX; }
int32_t oy() { return gLayoutManager.originY; }
uint32_t now() { return platform::nowMs(); }

void closeWindows() {
    gMainDialogWindow.close();
    gSideDialogWindow.close();
    gPopupDialogWindow.close();
}

// The stamp is taken after the reset because both draw functions time their fades from
// screenStamp; a reset made later could disturb it.
void enterEndScreen(const char* background) {
    loadScreenBackground(background);
    setWorkAreaOrigin();
    gBriefing.reset();
    gBriefing.screenStamp = now();
    fillDisplayWithBackground();
    closeWindows();
}

// Reads missionIndex to pick the record, so a caller that moves on to another mission must store
// the new index first, as endScreenButton does.
void startCurrentMission() {
    MissionManager& m = gMissionManager;
    const MissionRecord& r = m.campaign.missions[m.missionIndex];
    m.startMission(r.mapName, r.mapIndex);
}

bool isStoryCampaign() {
    const MissionManager& m = gMissionManager;
    return m.campaign.missions[0].storyCampaign != 0 && strcasecmp(m.campaignName, "nembrel") == 0;
}

}  // namespace

// Counts up by 10 for each millisecond after the first 500. With credits 1000 and structures 200,
// the credits line reaches 1000 at 600 ms and holds until 630, the second line climbs from 1000 to
// 1200 by 650 and holds until 680, and then the final line stands with carriedLine set. Each hold
// is 300 counts, or 30 ms.
WinSummary winSummaryAt(int32_t elapsed, int32_t credits, int32_t structures) {
    if (elapsed < 500) return {SECTION_WORDS, 33, 0, false};
    const int32_t c = (elapsed - 500) * 10;
    if (c < credits) return {SECTION_CREDITS, 1, c, false};
    if (c < credits + 300) return {SECTION_CREDITS, 1, credits, false};
    // The time the credits stage took is subtracted, so d starts again near 0. The division rounds
    // down, so d cannot be negative here: credits of 1005 enter this stage at 131 ms and give 10.
    const int32_t d = ((elapsed - 500) - (credits + 300) / 10) * 10;
    if (d < structures) return {SECTION_WORDS, 34, credits + d, false};
    if (d < structures + 300) return {SECTION_WORDS, 34, credits + structures, false};
    return {SECTION_WORDS, 36, credits + structures, true};
}

const char* loseBackground(int32_t missionIndex) {
    return missionIndex < 2 ? "lose_screen_1.tgx" : "lose_nuclear_bomb.tgx";
}

// Reasons from LOSS_OTHER upwards give 0, which enterLoseScreen takes as nothing to say.
int32_t lossPhrase(uint32_t reason) { return reason < LOSS_OTHER ? 544 + static_cast<int32_t>(reason) : 0; }

void enterWinScreen() {
    enterEndScreen("win_screen_2.tgx");
    gMissionManager.collectObjectives();
}

// Everything is timed from screenStamp: the panel starts at 1000 ms and gains a level every 5 ms
// until it stops at level 8 at 1115 ms, the title and objectives come at 1325, and the count-up
// may start from 1480.
void drawWinScreen() {
    const MissionScreenOnDisplay onDisplay;
    BriefingScreen& b = gBriefing;
    const MissionManager& m = gMissionManager;
    drawScreenBackground();
    const int32_t t = static_cast<int32_t>(now() - b.screenStamp);
    if (t >= 1000) {
        int32_t level = 31 - (t - 1000) / 5;
        if (level < 8) level = 8;
        gGfxManager.drawSpriteTranslucent(PANEL_SET, 1, ox() + 149, oy() + 330, level);
    }
    if (t < 1325) return;
    const int32_t fade = t - 1325;
    const int32_t titleLevel = fade >= 155 ? 0 : 31 - fade / 5;
    gTextDrawer.drawTableString(SECTION_TITLES, 1, ox() + 400, oy() + 363, 1, 0xDA9E5D, 11, 0);
    (void)titleLevel;
    gTextDrawer.drawTableString(SECTION_TITLES, 1, ox() + 400, oy() + 363, 1, WHITE, 6, 0);
    gMissionManager.drawObjectiveList(ox() + 180, oy() + 473, 0, 1);
    // A countStart of 0 means the count has not begun, so a clock that reads 0 is stored as 1.
    // Until it begins, elapsed stays 0 and winSummaryAt returns its opening line with value 0.
    if (fade >= 155 && b.countStart == 0) b.countStart = now() != 0 ? now() : 1;
    const int32_t elapsed = b.countStart == 0 ? 0 : static_cast<int32_t>(now() - b.countStart);
    const WinSummary s = winSummaryAt(elapsed, m.carryOver.creditsAtWin, m.carryOver.structureValueQuarter);
    gTextDrawer.drawTableString(s.section, s.string, ox() + 210, oy() + 403, 0, WHITE, 18, 0);
    gTextDrawer.drawNumber(s.value, ox() + 580, oy() + 403, 2, WHITE, 18, 0, 0);
    if (s.carriedLine) {
        gTextDrawer.drawTableString(SECTION_WORDS, 35, ox() + 210, oy() + 433, 0, WHITE, 18, 0);
        gTextDrawer.drawNumber(m.carryOver.carriedCredits, ox() + 580, oy() + 433, 2, WHITE, 18, 0, 0);
    }
}

void enterLoseScreen() {
    enterEndScreen(loseBackground(gMissionManager.missionIndex));
    const int32_t phrase = lossPhrase(gMissionManager.lossReason);
    if (phrase != 0) gSpeechManager.sayNow(phrase);
}

// The panel starts at 2000 ms and changes a level every 20 ms, reaching its limit of 8 after 23
// steps, at 2460 ms. The title and reason wait for step 65, at 3300 ms.
void drawLoseScreen() {
    const MissionScreenOnDisplay onDisplay;
    drawScreenBackground();
    const int32_t t = static_cast<int32_t>(now() - gBriefing.screenStamp);
    if (t < 2000) return;
    const int32_t steps = (t - 2000) / 20;
    int32_t level = 31 - steps;
    if (level < 8) level = 8;
    gGfxManager.drawSpriteTranslucent(PANEL_SET, 1, ox() + 149, oy() + 330, level);
    if (steps < 65) return;
    gTextDrawer.drawTableString(SECTION_TITLES, 2, ox() + 400, oy() + 380, 1, WHITE, 15, 0);
    // The reason texts start at string 4 of the section, so reason 0 reads string 4. Unlike the
    // speech, the text has no cut-off at LOSS_OTHER.
    const char* reason = gTextDrawer.getString(SECTION_TITLES, static_cast<int32_t>(gMissionManager.lossReason) + 4);
    gTextDrawer.drawWrappedTextInFont(reason, ox() + 180, oy() + 420, 440, WHITE, 18, 0);
}

// Buttons 24 (replay) and 53 (next mission) of the end screens.
void endScreenButton(int32_t id) {
    MissionManager& m = gMissionManager;
    if (id == BUTTON_REPLAY) {
        gHelpViewer.close();
        gVideoPlayer.closeAll();
        // The first mission restarts directly; a later one has its saved map loaded before it is
        // started again.
        if (m.missionIndex == 0) {
            m.restartMission();
            return;
        }
        m.loadMissionSavedMap(m.missionIndex);
        startCurrentMission();
        return;
    }
    if (id != BUTTON_NEXT) return;
    gSoundSystem.stopChannels3To8();
    gHelpViewer.close();
    const int32_t next = m.missionIndex + 1;
    // After the last mission missionIndex keeps its value, so it still names a record of the
    // campaign.
    if (next >= static_cast<int32_t>(m.campaign.missionCount)) {
        gGameMode.requestState(CLOSING_STATE, 0);
        gBriefing.campaignFinished = 1;
        return;
    }
    gVideoPlayer.closeAll();
    m.missionIndex = next;
    if (isStoryCampaign()) {
        // The index already points at the next mission here, but that mission is neither started
        // nor written as progress on this path; only the state change is requested.
        if (next == PLANET_MAP_INDEX) {
            gGameMode.requestState(PLANET_MAP_STATE, 0);
            return;
        }
        startCurrentMission();
        m.writeProgressValue(next);
        return;
    }
    startCurrentMission();
}
