#include "world/timed_markers.h"

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "ui/game_states.h"

NoticeTimer gNoticeTimer;
TimedMarkerList gTimedMarkerList;

namespace {

// The tutorial and the demo's closing kind show no notices.
bool showsNoNotices() { return gGameMode.gameKind == 3 || gGameMode.gameKind == 6; }

}  // namespace

void NoticeTimer::startForFly(int32_t fly) {
    if (showsNoNotices()) return;
    flyIndex = fly;
    countdown = NOTICE_TICKS;
    const FlyRecord* record = gFlyPool.flyInSlot(fly);
    flySerial = record != nullptr ? static_cast<int32_t>(record->serial) : 0;
    gFullRedrawRequested = 1;
}

void NoticeTimer::tick() {
    if (showsNoNotices()) {
        countdown = 0;
        return;
    }
    if (countdown == 0) return;
    if (--countdown == 0) gFullRedrawRequested = 1;
}

void TimedMarkerList::add(int32_t x, int32_t y, int32_t item, int32_t size) {
    if (gMultiplayerManager.sessionOpen == 0) return;
    for (TimedMarker& m : markers) {
        if (m.buildItem != 0) continue;
        m.tileX = x;
        m.tileY = y;
        m.buildItem = item;
        m.size = size;
        m.expiryTick = gGameMode.gameTick + gMultiplayerManager.choreLatency + TIMED_MARKER_GRACE;
        return;
    }
}

void TimedMarkerList::expire() {
    if (gMultiplayerManager.sessionOpen == 0) return;
    for (TimedMarker& m : markers) {
        if (m.buildItem != 0 && gGameMode.gameTick >= m.expiryTick) m.buildItem = 0;
    }
}

void TimedMarkerList::clear() {
    for (TimedMarker& m : markers) m.buildItem = 0;
}

void TimedMarkerList::update() {
    // Nothing to do each frame: the markers change only with the ticks, and
    // the world draw reads them where they stand.
}
