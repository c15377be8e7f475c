/*
 * Plays a mission's ending as a state machine advanced by one call per frame. A request stores the
 * kind and arms the first phase; the next frame starts the sound and the film together, and later
 * frames only move the film until it ends. The caption follows: a win leaves on its first caption
 * frame, a loss stays until the clock runs out. The kind doubles as the running flag, so clearing
 * it at the end is what lets ticks resume.
 */
#include "session/mission_sequences.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "audio/video_player.h"
#include "gfx/text_drawer.h"
#include "platform/clock.h"
#include "world/map_view.h"

MissionSequence gMissionSequence;

namespace {

constexpr int32_t FILM_CHANNEL = 0;
constexpr int32_t FILM_X = 240;
constexpr int32_t FILM_Y = 180;
constexpr int32_t CAPTION_SECTION = 28;
constexpr int32_t CAPTION_Y = 390;
constexpr int32_t AREA_WIDTH = 800;
constexpr int32_t CAPTION_FONT = 17;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t LOSS_HOLD_MS = 3500;
constexpr int32_t STATE_WIN_SCREEN = 104;
constexpr int32_t STATE_LOSE_SCREEN = 105;

struct Sequence {
    int32_t phrase;
    const char* jingle;
    const char* film;
    int32_t caption;
    int32_t screen;
};
constexpr Sequence WIN = {384, "fx\\music\\smallwin01.wav", "sunrise.bik", 1, STATE_WIN_SCREEN};
constexpr Sequence LOSS = {385, "fx\\music\\smallloss01.wav", "sunset.bik", 2, STATE_LOSE_SCREEN};

// In a running game the window shows the back buffer from the view's
// screen origin on, not the display surface: the film and the caption are
// drawn there, at their places in the 800 x 600 area.
int32_t areaLeftInBackBuffer() { return gMapView.screenOriginX + gDisplay.originX; }
int32_t areaTopInBackBuffer() { return gMapView.screenOriginY + gDisplay.originY; }

}  // namespace

// Other kinds are ignored, so passing MISSION_SEQUENCE_NONE does not cancel a running sequence. A
// valid request during one begins again from the first phase.
void MissionSequence::request(int32_t kind) {
    if (kind != MISSION_SEQUENCE_WIN && kind != MISSION_SEQUENCE_LOSS) return;
    kind_ = kind;
    phase_ = REQUESTED;
}

void MissionSequence::start() {
    const Sequence& s = kind_ == MISSION_SEQUENCE_WIN ? WIN : LOSS;
    gSpeechManager.clearQueue();
    gSpeechManager.sayNow(s.phrase);
    gSpeechManager.playOnFreeVoiceChannel(s.jingle);
    gVideoPlayer.openAlpha(FILM_CHANNEL, s.film, VIDEO_END_HOLD, 1, areaLeftInBackBuffer() + FILM_X,
                           areaTopInBackBuffer() + FILM_Y, VIDEO_PASS_OVER_EVERYTHING);
    phase_ = FILM;
}

void MissionSequence::drawCaption() const {
    const Sequence& s = kind_ == MISSION_SEQUENCE_WIN ? WIN : LOSS;
    // The text target is shared by all users of the drawer, so it is put back after the caption.
    const int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = 1;
    gTextDrawer.drawTableString(CAPTION_SECTION, s.caption, areaLeftInBackBuffer(), areaTopInBackBuffer() + CAPTION_Y,
                                AREA_WIDTH, WHITE, CAPTION_FONT, 0);
    gTextDrawer.textTarget = previous;
}

void MissionSequence::finish() {
    // The screen must be chosen before kind_ is cleared; in the other order a win would ask for
    // the lose screen.
    gGameMode.requestState(kind_ == MISSION_SEQUENCE_WIN ? STATE_WIN_SCREEN : STATE_LOSE_SCREEN, 0);
    kind_ = MISSION_SEQUENCE_NONE;
    phase_ = REQUESTED;
}

void MissionSequence::frame() {
    if (kind_ == MISSION_SEQUENCE_NONE) return;
    // start() moves the phase to FILM, so the film is tested in this same frame and a failed open
    // goes straight to the caption.
    if (phase_ == REQUESTED) start();
    if (phase_ == FILM) {
        // A film that would not open ends at once.
        if (gVideoPlayer.isOpen(FILM_CHANNEL) && !gVideoPlayer.isFinished(FILM_CHANNEL)) {
            // The view's screen origin follows its scroll: the film keeps
            // its place on the screen.
            gVideoPlayer.setChannelPosition(FILM_CHANNEL, areaLeftInBackBuffer() + FILM_X,
                                            areaTopInBackBuffer() + FILM_Y);
            return;
        }
        drawCaption();
        if (kind_ == MISSION_SEQUENCE_WIN) {
            finish();
            return;
        }
        // The hold is timed from the first caption frame, not from the request, so the film's
        // length does not shorten it.
        heldSince_ = platform::nowMs();
        phase_ = CAPTION_HELD;
        return;
    }
    drawCaption();
    if (platform::nowMs() - heldSince_ >= LOSS_HOLD_MS) finish();
}
