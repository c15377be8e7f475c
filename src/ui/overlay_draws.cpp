/*
 * Draws the contents of the overlays from the frame timer, the map view, the network state and
 * gOverlayReadouts. drawScreenOverlays() calls a callback only while its overlay's value is not 0,
 * and passes it the anchored position. Some callbacks do more than draw: the frame-time one keeps
 * a history of recent frames, and the waiting and pause ones switch their own overlay off when its
 * reason is gone. addNetworkOverlays() supplies two further records for the same list.
 */
#include "ui/overlay_draws.h"

#include <cstdio>
#include <optional>

#include "app/frame_timer.h"
#include "app/game_mode.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "platform/clock.h"
#include "ui/hover_hint.h"
#include "ui/overlays.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

OverlayReadouts gOverlayReadouts;

namespace {

constexpr uint32_t ORANGE = rgbWord(255, 128, 0);
constexpr uint32_t IRON_COLOUR = rgbWord(111, 230, 108);
// Must equal the length of frameTimes and ticksPerFrame in OverlayReadouts, which are indexed up
// to it.
constexpr int32_t RING_SIZE = 100;
constexpr int32_t TROOP_KIND_NAMES = 10;
constexpr uint32_t NETWORK_CAPTION = rgbWord(251, 238, 184);
// How long a player is silent before the waiting caption is due.
constexpr uint32_t SILENCE_NOTICE_MS = 10000;

}  // namespace

// Also empties the frame-time rings, so the averages start again from the next recorded frame.
void resetOverlayReadouts() { gOverlayReadouts = OverlayReadouts{}; }

void drawChatOverlay(int32_t x, int32_t y, int32_t value) { gMultiplayerManager.drawChatLines(x, y, value); }

void drawEmptyOverlay(int32_t, int32_t, int32_t) {}
void drawEmptyOverlay1(int32_t, int32_t, int32_t) {}
void drawEmptyOverlay2(int32_t, int32_t, int32_t) {}

// Beside the frame time, the read-out follows the ticks run per frame: its
// second rate is the simulation's ticks per second.
void drawFrameTimeOverlay(int32_t x, int32_t y, int32_t value) {
    OverlayReadouts& r = gOverlayReadouts;
    uint32_t frameMs = gFrameTimer.elapsedMs;
    r.frameTimes[r.ringNext] = frameMs;
    // A negative tick count is recorded as 0, since the cast to unsigned would otherwise turn it
    // into a huge number.
    r.ticksPerFrame[r.ringNext] = static_cast<uint32_t>(gGameMode.ticksThisFrame < 0 ? 0 : gGameMode.ticksThisFrame);
    r.ringNext = (r.ringNext + 1) % RING_SIZE;
    if (r.ringFilled < RING_SIZE) ++r.ringFilled;
    uint64_t totalMs = 0;
    uint64_t totalTicks = 0;
    // The ring fills from index 0, so the first ringFilled entries are the valid ones even before
    // it has wrapped; their order does not matter for the sums.
    for (int32_t i = 0; i < r.ringFilled; ++i) {
        totalMs += r.frameTimes[i];
        totalTicks += r.ticksPerFrame[i];
    }
    // ringFilled is at least 1 here because this frame was just stored. The average is cut to
    // whole milliseconds before the next division, so 1650 ms over 100 frames gives 16 and a rate
    // of 62.
    int32_t average = static_cast<int32_t>(totalMs / static_cast<uint64_t>(r.ringFilled));
    int32_t fps = 1000 / (average == 0 ? 1 : average);
    // Taken from the totals, not from the rounded average: 50 ticks in 1600 ms give 31.
    int32_t tickRate = totalMs == 0 ? 0 : static_cast<int32_t>(totalTicks * 1000 / totalMs);
    r.framesPerSecond = fps;
    // Returns only after framesPerSecond is stored, so that figure stays current while nothing is
    // shown.
    if (value == FRAME_TIME_RECORD_ONLY) return;
    gTextDrawer.drawNumber(static_cast<int32_t>(frameMs), x, y + 5, 0, ORANGE, 15, 0, 0);
    gTextDrawer.drawNumber(average, x + 48, y, 0, ORANGE, 17, 0, 0);
    gTextDrawer.drawNumber(fps, x + 48, y + 20, 0, ORANGE, 17, 0, 0);
    gTextDrawer.drawNumber(tickRate, x + 48, y + 40, 0, ORANGE, 17, 0, 0);
}

void drawCounterOverlay(int32_t x, int32_t y, int32_t) {
    gTextDrawer.drawNumber(static_cast<int32_t>(gFrameTimer.elapsedMs), x, y + 5, -1, ORANGE, 15, 0, 0);
}

void drawMissionOverlay(int32_t x, int32_t y, int32_t value) {
    if (value == 1) {
        gTextDrawer.drawString("Mission : Defaults", x, y, 0, ORANGE, 15, 0, 0);
        return;
    }
    gTextDrawer.drawString("Mission :", x, y, 0, ORANGE, 15, 0, 0);
    // Value 0 would hide the overlay and 1 means the defaults, so mission numbers come in one
    // higher: value 4 shows 3.
    gTextDrawer.drawNumber(value - 1, x, y, 0, ORANGE, 15, 1, 0);
}

// The troop-placement read-out: whose troops, how many, of which kind.
void drawTroopOverlay(int32_t x, int32_t y, int32_t) {
    constexpr const char* SIDE_CAPTIONS[] = {"Own troops: ", "Enemy troops: "};
    constexpr const char* KIND_NAMES[TROOP_KIND_NAMES] = {"troopers", "guards",       "scouts", "marksmen",
                                                          "medics",   "engineers",    "robots", "heavy robots",
                                                          "drones",   "war creatures"};
    const OverlayReadouts& r = gOverlayReadouts;
    // A kind outside 0-9 is shown as kind 0, so that KIND_NAMES is not read past its end.
    const int32_t kind = r.troopKind >= 0 && r.troopKind < TROOP_KIND_NAMES ? r.troopKind : 0;
    gTextDrawer.drawString(SIDE_CAPTIONS[r.troopSide != 0 ? 1 : 0], x, y, 0, ORANGE, 17, 0, 0);
    gTextDrawer.drawNumber(r.troopCount, x, y, 0, ORANGE, 17, 1, 0);
    gTextDrawer.drawString(" ", x, y, 0, ORANGE, 17, 1, 0);
    gTextDrawer.drawString(KIND_NAMES[kind], x, y, 0, ORANGE, 17, 1, 0);
}

// While a resynchronisation runs: how much of it has come.
void drawResyncOverlay(int32_t x, int32_t y, int32_t) {
    const MultiplayerManager& m = gMultiplayerManager;
    char line[96];
    // A text too long for the buffer is cut off and still ends with a zero.
    std::snprintf(line, sizeof line, "%s  %d / %d", sessionText(SESSION_TEXT_RESYNCHRONISING), m.resyncBytesSent,
                  m.resyncBytesInAll);
    gTextDrawer.drawStringShadowed(line, x, y, 0, NETWORK_CAPTION, 0, 17, 0, 0);
}

// A silent player: its name until it is heard from again or has left.
void drawWaitingOverlay(int32_t x, int32_t y, int32_t) {
    const MultiplayerManager& m = gMultiplayerManager;
    const int32_t slot = m.waitedForSlot;
    const bool valid = slot > 0 && slot < PLAYER_SLOTS;
    // The slot is checked first because it indexes the arrays. A present player whose silence is
    // not watched keeps the caption up; a watched one keeps it only once more than 10000 ms have
    // passed.
    if (!valid || !m.isPlayerPresent(slot) ||
        (m.silenceWatched[slot] != 0 && platform::nowMs() - m.silentSinceMs[slot] <= SILENCE_NOTICE_MS)) {
        setOverlayValue(OVERLAY_WAITING, 0);
        return;
    }
    const int32_t end = gTextDrawer.drawStringShadowed(sessionText(SESSION_TEXT_WAITING_FOR), x, y, 0,
                                                       NETWORK_CAPTION, 0, 17, 0, 0);
    gTextDrawer.drawStringShadowed(m.playerNames[slot], end + 6, y, 0, NETWORK_CAPTION, 0, 17, 0, 0);
}

void addNetworkOverlays() {
    static std::optional<ScreenOverlay> resync;
    static std::optional<ScreenOverlay> waiting;
    // The list must have been cleared before a repeated call. Each constructor links its record at
    // the head, and linking one that the list still holds would turn the list into a loop.
    resync.reset();
    waiting.reset();
    resync.emplace(OVERLAY_RESYNC, 300, 200, 0, drawResyncOverlay, 0);
    waiting.emplace(OVERLAY_WAITING, 300, 260, 0, drawWaitingOverlay, 0);
}

void drawTileOverlay(int32_t x, int32_t y, int32_t) {
    char text[40];
    // Two full-width negative numbers need 29 characters and the closing zero, so 40 is enough.
    std::snprintf(text, sizeof text, "X: %3d y: %3d", gMapView.tileX, gMapView.tileY);
    gTextDrawer.drawString(text, x, y, 0, ORANGE, 17, 0, 0);
}

void drawNoGrowthOverlay(int32_t x, int32_t y, int32_t) {
    // A row y of 34 comes out as 4 for side 0, before the anchor's shift.
    gTextDrawer.drawString("No tree growth", x, gOverlayReadouts.growthSide == 0 ? y - 30 : y, 0, ORANGE, 17, 0, 0);
}

void updatePauseOverlay(int32_t, int32_t, int32_t) {
    if (gGameMode.paused == 0) setOverlayValue(OVERLAY_PAUSE, 0);
}

void drawIronOverlay(int32_t x, int32_t y, int32_t) {
    gTextDrawer.drawString("P1 Iron:", x + 10, y + 10, 0, IRON_COLOUR, 18, 0, 0);
    gTextDrawer.drawNumber(gOverlayReadouts.ironPlayer1, x + 10, y + 10, 0, IRON_COLOUR, 18, 1, 0);
    gTextDrawer.drawString("P2 Iron:", x + 110, y + 10, 0, IRON_COLOUR, 18, 0, 0);
    gTextDrawer.drawNumber(gOverlayReadouts.ironPlayer2, x + 110, y + 10, 0, IRON_COLOUR, 18, 1, 0);
}

void drawHoverHintOverlay(int32_t x, int32_t y, int32_t) {
    // Takes off the screen origin that overlayPosition() added. The built-in row at 80, 100 thus
    // gives x = display origin - 20 and y = 80. gCurrentControl keeps these values after the call.
    gCurrentControl.x = x - gMapView.screenOriginX - 100;
    gCurrentControl.y = y - gMapView.screenOriginY - 20;
    gHoverHint.draw();
}
