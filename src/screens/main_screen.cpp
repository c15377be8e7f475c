/*
 * Runs the front end's main screen, from its entry to its buttons and their exits. enterMainScreen
 * starts the music, loads the background, opens the looping water clip and sets the schedule's
 * clock, so it must come before runMainScreenVideos. That function compares the time since
 * cycleStart with the next entry of every track, opens the clips that are due and moves the open
 * ones with the work area. The buttons end in a state request, a menu or a spoken line, and the
 * paths that leave the screen close video channels 0 to 4 first.
 */
#include <cstring>

#include "app/call_trace.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_flags.h"
#include "screens/front_end_screens.h"
#include "screens/main_screen_schedule.h"
#include "screens/menu_history.h"
#include "screens/profiles.h"
#include "session/mission_manager.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"

// Holds the cycle's start time, the next entry of each track and the last position of each
// channel. nextEntry is indexed by track from 0, lastX and lastY by video channel from 1, so track
// 0 goes with position 1.
MainScreenSchedule gMainScreenSchedule;

namespace {

constexpr int32_t WATER_CHANNEL = 0;
constexpr int32_t WATER_X = 684;
constexpr int32_t WATER_Y = 368;
constexpr int32_t QUIT_QUESTION = 9;
constexpr int32_t QUESTION_MENU = 11;
constexpr int32_t OPTIONS_MENU = 50;
constexpr int32_t PHRASE_QUIT_AGAIN = 345;
constexpr int32_t TUTORIAL_MISSION_INDEX = -10;

struct MainScreenButton {
    int32_t id;
    int32_t hint;
};
constexpr MainScreenButton MAIN_SCREEN_HINTS[] = {{111, 16}, {90, 17}, {116, 18}, {6, 15}, {54, 19}, {0, 20}};

// Returns -1 for an id without a row. 0 cannot serve as the failure value, since it is itself a
// button id in the table.
int32_t hintOf(int32_t id) {
    for (const MainScreenButton& b : MAIN_SCREEN_HINTS) {
        if (b.id == id) return b.hint;
    }
    return -1;
}

int32_t originX() { return gLayoutManager.originX; }
int32_t originY() { return gLayoutManager.originY; }

// Splits the clip word into table index and alpha flag: 1003 gives index 3, star_01.bik, opened
// with alpha, while 9 gives biodome.bik without it. An index outside the name table opens nothing.
void openScheduledClip(int32_t track, const ScheduleEntry& entry) {
    int32_t channel = track + 1;
    int32_t clip = entry.clip % SCHEDULE_ALPHA;
    if (clip < 0 || clip >= SCHEDULE_CLIPS) return;
    const char* name = MAIN_SCREEN_CLIPS[clip];
    int32_t x = originX() + entry.x;
    int32_t y = originY() + entry.y;
    bool opened = entry.clip >= SCHEDULE_ALPHA
                      ? gVideoPlayer.openAlpha(channel, name, VIDEO_END_LOOP, 0, x, y, VIDEO_PASS_UNDER_INTERFACE)
                      : gVideoPlayer.open(channel, name, VIDEO_END_LOOP, 0, x, y, VIDEO_PASS_UNDER_INTERFACE);
    if (opened) gVideoPlayer.channels[channel].loopsLeft = entry.plays;
    else reportMissingOnce("video", name);
    // Positions are kept without the origin, so that runMainScreenVideos can add the current
    // origin each frame. They are stored even when the clip failed to open, which does no harm
    // because only open channels are moved.
    gMainScreenSchedule.lastX[channel] = entry.x;
    gMainScreenSchedule.lastY[channel] = entry.y;
}

// The tutorial plays the map with no mission of its own: the loaded
// campaign's missions are set aside so that record 0 is a default mission,
// whatever campaign was loaded before. This is the set-up of a one-player
// game before its first tick, like a load.
void startTutorial() {
    // The tutorial keeps its own clock: never in a network session.
    if (gMultiplayerManager.sessionOpen != 0) return;
    gMissionManager.missionIndex = 0;
    gVideoPlayer.closeChannels0To4();
    gGameMode.tutorialRunning = 1;
    // The count is zeroed before the add so that the new mission takes the first place, and zeroed
    // again after it so that the campaign counts none.
    gMissionManager.campaign.missionCount = 0;
    gMissionManager.addMissionToCampaign("", 0);
    gMissionManager.campaign.missionCount = 0;
    gMissionManager.activateMission(0);
    gMissionManager.startMission("tutorial", TUTORIAL_MISSION_INDEX);
    gTutorialController.start();
    // Set again after the mission and the controller have started, so that the flag is 1 on entry
    // to state 14 whatever those calls leave in it.
    gGameMode.tutorialRunning = 1;
    gGameMode.rememberedSubState14 = 14;
    gGameMode.requestState(14, 0);
}

// While gClosingSequenceWord is set, the button only opens the question menu and speaks; the
// videos keep running. The question is stored before the menu opens, so it is already there for
// the menu to use.
void quitFromMainScreen() {
    if (gClosingSequenceWord != 0) {
        gMenuHistory.pendingQuestion = QUIT_QUESTION;
        gMenuHistory.openMenu(QUESTION_MENU);
        app::traceCall("SpeechManager::sayNow", PHRASE_QUIT_AGAIN);
        gSpeechManager.sayNow(PHRASE_QUIT_AGAIN);
        return;
    }
    gVideoPlayer.closeChannels0To4();
    gSequenceReturnFlag = 0;
    gGameMode.requestState(26, 0);
}

}  // namespace

void enterMainScreen() {
    gSoundSystem.setMusicTrack(1);
    gSoundSystem.setChannelVolume(0, gSoundSystem.musicLevel);
    fillDisplayWithBackground();
    loadScreenBackground("main_screen.tgx");
    gMainScreenSchedule.reset();
    // Written after the reset, so that the schedule's time counts from this entry.
    gMainScreenSchedule.cycleStart = platform::nowMs();
    gFrontEndVideoFlag = 1;
    if (!gVideoPlayer.open(WATER_CHANNEL, "water.bik", VIDEO_END_LOOP, 0, gDisplay.originX + WATER_X,
                           gDisplay.originY + WATER_Y, VIDEO_PASS_UNDER_INTERFACE)) {
        reportMissingOnce("video", "water.bik");
    }
    // No hint is pending: drawMainScreenHint draws only indices above 0.
    gFrontEnd.hintIndex = -1;
}

void redrawMainScreen() {
    setWorkAreaOrigin();
    std::strncpy(gGameMode.userName, "Demo", sizeof gGameMode.userName - 1);
    createUserFolders();
}

// The background is drawn even when gFrontEndVideoFlag is 0; only the clips depend on the flag.
void runMainScreenVideos() {
    drawScreenBackground();
    if (gFrontEndVideoFlag == 0) return;
    MainScreenSchedule& s = gMainScreenSchedule;
    uint32_t now = platform::nowMs();
    // Whole units of two seconds: 13500 ms after the start gives 6, when the second track's
    // star_01.bik is due. The unsigned subtraction stays right when the millisecond clock wraps.
    int32_t t = static_cast<int32_t>((now - s.cycleStart) / SCHEDULE_UNIT_MS);
    const ScheduleEntry& first = MAIN_SCREEN_TRACKS[0][s.nextEntry[0]];
    // Only the first track's end entry carries the cycle's length. At unit 53, 106 seconds in,
    // every track goes back to its first entry and channels 1 to 4 close, while the water on
    // channel 0 plays on. With t at 0, entries that start at 0 reopen in this same frame.
    if (first.clip == SCHEDULE_END && t >= first.start) {
        s.cycleStart = now;
        for (int32_t& n : s.nextEntry) n = 0;
        for (int32_t channel = 1; channel <= 4; ++channel) gVideoPlayer.close(channel);
        t = 0;
    }
    for (int32_t track = 0; track < SCHEDULE_TRACKS; ++track) {
        const ScheduleEntry& entry = MAIN_SCREEN_TRACKS[track][s.nextEntry[track]];
        // The end test must stand beside the time test: the other tracks end with a start of 0,
        // which would pass as due and let the index run off the table.
        if (entry.clip == SCHEDULE_END || t < entry.start) continue;
        openScheduledClip(track, entry);
        // The index moves on even if the clip did not open, so a missing file is not tried again
        // until the next cycle.
        ++s.nextEntry[track];
    }
    // The videos follow a moved work area.
    if (gVideoPlayer.isOpen(WATER_CHANNEL)) {
        gVideoPlayer.setChannelPosition(WATER_CHANNEL, originX() + WATER_X, originY() + WATER_Y);
    }
    for (int32_t channel = 1; channel <= 4; ++channel) {
        if (!gVideoPlayer.isOpen(channel)) continue;
        gVideoPlayer.setChannelPosition(channel, originX() + s.lastX[channel], originY() + s.lastY[channel]);
    }
}

void drawMainScreenVersion() {
    int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawString("Demo v1.0", originX() + 74, originY() + 589, 0, FRONT_END_BLACK, 19, 0, 0);
    gTextDrawer.textTarget = previous;
}

void drawMainScreenHint(int32_t id) {
    if (!frontEndSettled() || !mainDialogEmpty()) return;
    drawHintedSpriteButton(hintOf(id));
    // Only button 0 goes on to the hint line, so the text is drawn once and not for every button.
    if (id != 0) return;
    if (gFrontEnd.hintIndex > 0) {
        int32_t previous = gTextDrawer.textTarget;
        gTextDrawer.textTarget = TARGET_DISPLAY;
        gTextDrawer.drawTableStringShadowed(FRONT_END_HINTS, gFrontEnd.hintIndex, originX() + 10, originY() + 455,
                                            800, FRONT_END_WHITE, FRONT_END_BLACK, 17, 0);
        gTextDrawer.textTarget = previous;
        // Cleared once drawn, so the text stays only while the index is set again.
        gFrontEnd.hintIndex = -1;
    } else {
        gFrontEnd.lastHint = 0;
    }
}

void handleMainScreenButton(int32_t id) {
    // Cleared for every button; startTutorial sets it again when it goes ahead.
    gGameMode.tutorialRunning = 0;
    switch (id) {
    case 111:
        gVideoPlayer.closeChannels0To4();
        gGameMode.requestState(121, 0);
        break;
    case 0:
        gVideoPlayer.closeChannels0To4();
        gGameMode.requestState(45, 0);
        break;
    case 90: startTutorial(); break;
    case 116: gMenuHistory.openMenu(OPTIONS_MENU); break;
    case 54: sayFeatureAbsent(); break;
    case 6: quitFromMainScreen(); break;
    default: break;
    }
}
