// The advisor pop-up: queued by the advisor's hints and the day hooks, run
// once a frame by the frame loop. The boss first plays one of his company's
// motto lines; the others come on with the boss's opening clip and then
// their own. Only this machine plays it, so its randomness is the
// presentation generator's, never the shared table's.
#include "session/advisor_popups.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "platform/clock.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"

namespace {

// Plays a pop-up as a small state machine that never blocks: each frame checks whether the current
// sound, clip or wait is over and, if not, returns until the next. queuePopup starts the jingle
// and fills the shared popup record; runAdvisorPopup then moves its phase on through runBoss or
// runPresenter, which both end in sayMessage and closeWhenSaid. A nonzero speechId marks the
// pop-up as pending, so a step ends it by clearing that field, and the next runAdvisorPopup call
// closes the video channel and returns the phase to 0.
constexpr const char* MOTTO_LINES[POPUP_MOTTO_LINES] = {
    "fx\\speech\\corvane holdings\\cvh_motto01.wav", "fx\\speech\\corvane holdings\\cvh_motto02.wav",
    "fx\\speech\\corvane holdings\\cvh_motto03.wav", "fx\\speech\\corvane holdings\\cvh_motto04.wav",
    "fx\\speech\\corvane holdings\\cvh_motto05.wav",
};

struct PopupClips {
    const char* opening;
    const char* message;
    const char* closing;
};

// Indexed by pop-up style, so the rows must keep the order of AdvisorPopupStyle.
constexpr PopupClips CLIPS[4] = {
    {"ashcombe_popup_1.bik", "ashcombe_popup_2.bik", "ashcombe_popup_3.bik"},
    {"ashcombe_popup_1.bik", "orla_popup_2.bik", "orla_popup_3.bik"},
    {"ashcombe_popup_1.bik", "brann_popup_2.bik", "brann_popup_3.bik"},
    {"ashcombe_popup_1.bik", "keld_popup_2.bik", "keld_popup_3.bik"},
};

// Measured from the right edge: a 1024 x 768 mode with the layout origin at 0,0 puts the clip at x
// = 842 and y = 84 + 339 = 423.
int32_t clipX() { return gDisplay.modeWidth + gLayoutManager.originX - 182; }
int32_t clipY() { return (gDisplay.modeHeight - 600) / 2 + gLayoutManager.originY + 339; }

void openClip(const char* file, int32_t endMode) {
    gVideoPlayer.openAlpha(POPUP_VIDEO_CHANNEL, file, endMode, 0, clipX(), clipY(), VIDEO_PASS_OVER_EVERYTHING);
}

// The unsigned difference stays right when the millisecond clock wraps: a stamp of 0xFFFFFF00 and
// a now of 0x100 give 512 ms.
bool waited(const AdvisorPopup& p, uint32_t now, uint32_t ms) { return now - p.stamp >= ms; }

// Phase 3 onward of every style: the message, then the closing clip.
void sayMessage(AdvisorPopup& p, const PopupClips& clips, bool openMessageClip) {
    // Set before the speech is tried, so that on failure the nonzero phase still sends
    // runAdvisorPopup through its reset.
    p.phase = 4;
    const int32_t channel = gSpeechManager.sayNow(p.speechId);
    if (channel == 0) {
        p.speechId = 0;
        gVideoPlayer.close(POPUP_VIDEO_CHANNEL);
        return;
    }
    p.channel = static_cast<uint16_t>(channel);
    // The boss's message clip starts with his voice; a presenter's was already opened in phase 2.
    if (openMessageClip) openClip(clips.message, VIDEO_END_HOLD);
}

void closeWhenSaid(AdvisorPopup& p, const PopupClips& clips) {
    if (p.phase == 4) {
        // Forgetting the channel once it falls silent keeps a later sound on the same channel from
        // holding the pop-up open.
        if (p.channel != 0 && !gSoundSystem.isPlaying(p.channel)) p.channel = 0;
        // Voice and clip must both be over, whichever ends last.
        if (p.channel == 0 && gVideoPlayer.isFinished(POPUP_VIDEO_CHANNEL)) {
            openClip(clips.closing, VIDEO_END_CLOSE);
            p.phase = 5;
        }
    } else if (p.phase == 5 && !gVideoPlayer.isOpen(POPUP_VIDEO_CHANNEL)) {
        p.speechId = 0;
    }
}

void runBoss(AdvisorPopup& p, uint32_t now) {
    const PopupClips& clips = CLIPS[POPUP_BOSS];
    switch (p.phase) {
    case 0:
        if (gSoundSystem.isPlaying(p.channel)) return;
        p.stamp = now;
        p.phase = 1;
        return;
    case 1: {
        if (!waited(p, now, POPUP_BOSS_WAIT_MS)) return;
        p.phase = 2;
        const uint32_t line = gPresentationRandom.next() % POPUP_MOTTO_LINES;
        const int32_t channel = gSpeechManager.playOnFreeVoiceChannel(MOTTO_LINES[line]);
        if (channel == 0) {
            p.speechId = 0;
            return;
        }
        p.channel = static_cast<uint16_t>(channel);
        openClip(clips.opening, VIDEO_END_HOLD);
        return;
    }
    case 2:
        // Only the motto's sound is waited for here, not the opening clip.
        if (gSoundSystem.isPlaying(p.channel)) return;
        p.stamp = now;
        p.phase = 3;
        return;
    case 3:
        if (!waited(p, now, POPUP_BOSS_WAIT_MS)) return;
        sayMessage(p, clips, true);
        return;
    default: closeWhenSaid(p, clips); return;
    }
}

void runPresenter(AdvisorPopup& p, uint32_t now) {
    // A style past the table falls back to row 1.
    const PopupClips& clips = CLIPS[p.style < 4 ? p.style : 1];
    switch (p.phase) {
    case 0:
        if (gSoundSystem.isPlaying(p.channel)) return;
        p.phase = 1;
        return;
    case 1:
        openClip(clips.opening, VIDEO_END_HOLD);
        p.phase = 2;
        return;
    case 2:
        if (!gVideoPlayer.isFinished(POPUP_VIDEO_CHANNEL)) return;
        openClip(clips.message, VIDEO_END_HOLD);
        p.stamp = now;
        p.phase = 3;
        return;
    case 3:
        if (!waited(p, now, POPUP_WAIT_MS)) return;
        sayMessage(p, clips, false);
        return;
    default: closeWhenSaid(p, clips); return;
    }
}

}  // namespace

void MissionManager::queuePopup(uint16_t style, int32_t speechId) {
    // A request made while another is pending is dropped, not kept for later.
    if (gGameMode.tutorialRunning != 0 || popup.speechId != 0) return;
    if (speechId <= 0 || speechId >= PHRASE_TIMES) return;
    const int32_t channel = gSpeechManager.sayNow(style == POPUP_BOSS ? PHRASE_POPUP_JINGLE_BOSS : PHRASE_POPUP_JINGLE);
    // Without its jingle the pop-up is not shown at all.
    if (channel == 0) return;
    // A fresh record also puts the phase back to 0 if the last pop-up has ended but not yet been
    // reset.
    popup = AdvisorPopup{};
    popup.speechId = static_cast<uint16_t>(speechId);
    popup.channel = static_cast<uint16_t>(channel);
    popup.style = style;
    if (style == POPUP_BOSS && gMainDialogWindow.shownId == DIALOG_BOSS_BUSY) gMainDialogWindow.open(DIALOG_BOSS_POPUP);
}

void MissionManager::runAdvisorPopup() {
    AdvisorPopup& p = popup;
    const bool inGame = gGameMode.isInGame();
    // Leaving the game forgets how far the pop-up got, not the pop-up: it
    // starts again from its jingle's end on return.
    if (p.phase != 0 && (p.speechId == 0 || !inGame)) {
        gVideoPlayer.close(POPUP_VIDEO_CHANNEL);
        p.phase = 0;
        return;
    }
    if (p.speechId == 0 || !inGame) return;
    // No clip is opened before phase 2; from then on it is placed anew each frame, so it follows a
    // change of display mode or layout origin.
    if (p.phase >= 2) gVideoPlayer.setChannelPosition(POPUP_VIDEO_CHANNEL, clipX(), clipY());
    const uint32_t now = platform::nowMs();
    if (p.style == POPUP_BOSS) runBoss(p, now);
    else runPresenter(p, now);
}
