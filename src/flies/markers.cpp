// Flies that mark places rather than move: the invasion markers missions
// count, the beacons they drop and the numbered beacons that switch on
// when seen, the posts along a player's marked area and the move-here
// marker of clicks and structure targets; and the numbering of beacons.
#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using namespace settlement_flies;

namespace {

constexpr int32_t MARKER_NUMBERS = 99;
constexpr int32_t SEEN_BELOW = 200;
constexpr int32_t PHRASE_BEACON_FOUND = 84;
constexpr int32_t STRUCTURE_PANEL = 212;
constexpr int32_t FIRST_SIGHT_STAMP = 18;
constexpr int32_t FINAL_SIGHT_STAMP = 12;
constexpr int32_t FINAL_STEP = 11;

bool inMapEditor() { return gGameMode.state == GAME_STATE_MAP_EDITING; }

int32_t nextFreeNumber(const FlyPool& pool, int32_t type) {
    bool taken[MARKER_NUMBERS + 1] = {};
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        const FlyRecord& f = pool.records[s];
        // A beacon placed this tick already carries its number.
        const bool live = f.state == FLY_LIVE || f.state == FLY_NEW;
        if (live && f.typeCopy() == type && f.parameter >= 1 && f.parameter <= MARKER_NUMBERS)
            taken[f.parameter] = true;
    }
    for (int32_t n = 1; n <= MARKER_NUMBERS; ++n)
        if (!taken[n]) return n;
    return 0;
}

int32_t findByNumber(const FlyPool& pool, int32_t type, int32_t n) {
    // 0 is no number: an unnumbered beacon is never the answer.
    if (n == 0) return 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        const FlyRecord& f = pool.records[s];
        if (f.state == FLY_LIVE && f.typeCopy() == type && f.parameter == n) return s;
    }
    return 0;
}

bool onMapCell(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }

// The fog a decision without a player of its own reads: the lowest of the
// four maps, alike on every machine.
int32_t sharedFogAt(int32_t cell) { return onMapCell(cell) ? gMapGrid.sharedFog(cell) : 255; }

int32_t playerFogAt(int32_t player, int32_t cell) {
    if (!onMapCell(cell)) return 255;
    const uint8_t* fog = gMapGrid.fogOf(player);
    return fog != nullptr ? fog[cell] : gMapGrid.sharedFog(cell);
}

// Steps 4-11 of both beacons: the fog opens around the beacon, widest
// first, and stays open after later refogs.
void stampSteps(FlyRecord& f) {
    int16_t& step = f.trailCopyLevel;
    if (step == 4) {
        gPathFinder.applySightStamp(f.tileX, f.tileY, FIRST_SIGHT_STAMP, f.owner);
        step = 5;
    } else if (step >= 5 && step <= 10) {
        gPathFinder.applySightStamp(f.tileX, f.tileY, 22 - step, f.owner);
        ++step;
    } else if (step == FINAL_STEP) {
        if (gGameSession.fogChanged != 0) gPathFinder.applySightStamp(f.tileX, f.tileY, FINAL_SIGHT_STAMP, f.owner);
    }
}

void setHeightFromFloat(FlyRecord& f) { f.height = static_cast<int16_t>(flyTruncate(f.floatZ)); }

}  // namespace

int32_t FlyPool::nextFreeMarker69Number() const { return nextFreeNumber(*this, TYPE_BEACON); }
int32_t FlyPool::nextFreeMarker78Number() const { return nextFreeNumber(*this, TYPE_NUMBERED_BEACON); }
int32_t FlyPool::findMarker69ByNumber(int32_t n) const { return findByNumber(*this, TYPE_BEACON, n); }
int32_t FlyPool::findMarker78ByNumber(int32_t n) const { return findByNumber(*this, TYPE_NUMBERED_BEACON, n); }

void FlyRecord::tickInvasionMarker() {
    sprite.setProperty(PROP_ACTION, inMapEditor() ? 0 : 1);
    parameter = static_cast<int16_t>(gFlyPool.markerCounter);
    ++gFlyPool.markerCounter;
}

void FlyRecord::tickBeacon() {
    int16_t& step = trailCopyLevel;
    if (inMapEditor()) {
        sprite.setProperty(PROP_ACTION, 3);
        step = 0;
        floatZ = 8.0f;
        setHeightFromFloat(*this);
        return;
    }
    float& vz = velocityZ;
    switch (step) {
    case 0: sprite.setProperty(PROP_ACTION, 4); break;
    case 1:
        fadeCounter = 32;
        sprite.setProperty(PROP_ACTION, 0);
        step = 2;
        floatZ = 100.0f;
        vz = 2.0f;
        break;
    case 2:
        if (fadeCounter > 0) fadeCounter = static_cast<int16_t>(fadeCounter > 2 ? fadeCounter - 2 : 0);
        floatZ = floatZ - vz;
        if (vz > 0.1f) vz = vz - 0.02f;
        if (floatZ < 8.0f) {
            floatZ = 8.0f;
            step = 3;
            sprite.setProperty(PROP_ACTION, 1);
        }
        break;
    case 3:
        if (sprite.getProperty(PROP_FINISHED) != 0) {
            step = 4;
            sprite.setProperty(PROP_ACTION, 2);
        }
        break;
    default: stampSteps(*this); break;
    }
    setHeightFromFloat(*this);
}

void FlyRecord::tickNumberedBeacon() {
    int16_t& step = trailCopyLevel;
    if (inMapEditor()) {
        sprite.setProperty(PROP_ACTION, 1);
        step = 0;
        floatZ = 8.0f;
        setHeightFromFloat(*this);
        return;
    }
    if (step == 0) {
        sprite.setProperty(PROP_ACTION, 0);
        // Whether anyone has seen it is what a mission condition reads, so
        // every machine decides it on the same map.
        if (sharedFogAt(cell) < SEEN_BELOW) {
            sprite.setProperty(PROP_ACTION, 1);
            step = 4;
            // The advisor tells only the player at this machine who sees it.
            const uint8_t* viewed = gMapGrid.viewedFog();
            if (viewed != nullptr && onMapCell(cell) && viewed[cell] < SEEN_BELOW)
                gSpeechManager.queuePhraseWithArgs(PHRASE_BEACON_FOUND, 0, 0);
        }
    } else {
        stampSteps(*this);
    }
    setHeightFromFloat(*this);
}

void FlyRecord::tickBorderPost() {
    if (onMapCell(cell) && gMapGrid.structureIndex[cell] != 0) {
        state = FLY_REMOVED;
        return;
    }
    // The post is seen or not on the map of the player whose area it marks.
    const int32_t fog = owner >= 1 && owner < FLY_OWNERS ? playerFogAt(owner, cell) : sharedFogAt(cell);
    const int16_t nowHidden = fog > SEEN_BELOW ? 1 : 0;
    // Posts are placed in one go, each looking for the ones beside it in
    // the tiles' lists: a new one stays in its list until the next pass.
    if (nowHidden != hidden && gFlyPool.creating == 0) {
        if (nowHidden != 0) {
            unlinkFromTile();
            hidden = 1;
        } else {
            hidden = 0;
            enterTile();
        }
    }
    int16_t& countdown = typeI16(WORD_POST_COUNTDOWN);
    const bool marked = onMapCell(cell) && gMapGrid.areaMark[cell] != 0;
    if (!marked) {
        if (countdown > 0) --countdown;
        if (countdown == 0) sprite.setProperty(PROP_ACTION, 1);
    } else if (countdown == 0) {
        countdown = static_cast<int16_t>(40 + gRandomTable.next() % 40);
    }
}

void FlyRecord::tickMoveHereMarker() {
    if (gFlyPool.creating != 0) return;
    if (parameter == 0) {
        if (sprite.getProperty(PROP_FINISHED) != 0) state = FLY_REMOVED;
        return;
    }
    // The record is the same on every machine; whether the mark shows is
    // the drawing's business.
    fadeCounter = 32;
    const StructureRecord* s = gStructureManager.isLiveReference(homeSlot, homeSerial)
                                   ? gStructureManager.structureAt(homeSlot)
                                   : nullptr;
    const bool keeps = s != nullptr && (s->workPointX != 0 || s->workPointY != 0) &&
                       (s->workPointX == tileX || s->workPointY == tileY);
    if (!keeps) state = FLY_REMOVED;
}

int32_t settlement_flies::moveHereDrawFade(const FlyRecord& f) {
    if (f.typeCopy() != TYPE_MOVE_HERE || f.parameter != 1) return f.fadeCounter;
    if (gMapView.selectedStructure != f.homeSlot || gSideDialogWindow.number != STRUCTURE_PANEL) return 32;
    if (!gStructureManager.isLiveReference(f.homeSlot, f.homeSerial)) return 32;
    const StructureRecord& s = gStructureManager.records[f.homeSlot];
    gMapView.addBeamAt(s.approachTileX * 8, s.approachTileY * 8, 0, 10, s.workPointX * 8, s.workPointY * 8, 10, 6);
    return 0;
}
