// The defences that do not aim: the defence shield's dome and its pulses,
// the missile silo that builds one missile from delivered goods and
// launches it at a chosen tile, and the radar.
#include <cstdint>

#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "gfx/draw2d.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "structures/defence.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "ui/dialog_window.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using namespace defence;

namespace {

// Runs a shield, a missile silo and a radar from their per-tick state, and serves two queries over
// the structure records. The shield and silo use their parts' animation actions as state, so an
// action's end or a certain frame moves them on. The silo turns goods into progress, marks the
// missile loaded when full, and waits for a launch request; the launch animation then releases the
// fly and orders the next set of goods. The shield's timing and pulses draw from the shared random
// table, so the order of its draws matters.
constexpr int32_t DEFENCE_SHIELD = 80;
constexpr int32_t MISSILE_SILO = 87;
constexpr int32_t MISSILE_FLY = 44;
constexpr int32_t MISSILE_UNITS = 21;
constexpr int32_t MISSILE_FULL = 21000;
constexpr int32_t MISSILE_GOODS = 7;
constexpr int32_t WARHEAD_GOODS = 19;
constexpr int32_t LAUNCH_REQUESTED = 2;
constexpr int32_t SILO_DIALOG = 208;
constexpr int32_t PHRASE_MISSILE_READY = 298;
constexpr int32_t HATCH_OPENS_AT = 24;
constexpr int32_t MISSILE_LEAVES_AT = 43;
constexpr int32_t SOURCE_STRUCTURE = 4;

// A launch target from the launch command: a slot of a map tile, checked
// alike on every machine before it becomes a pixel position.
bool launchCellOnMap(uint32_t cell, int32_t* x, int32_t* y) {
    // As an unsigned number, a slot below zero would also fail this test. The range must be
    // checked before the conversion, and the diamond test then refuses slots outside the playable
    // shape. x and y may be written even on failure, so use them only after true.
    if (cell >= static_cast<uint32_t>(MAP_TILE_COUNT)) return false;
    MapView::slotToTile(static_cast<int32_t>(cell), x, y);
    return isDiamondTile(*x, *y);
}

}  // namespace

// Dome actions: 1 raises, 2 lowers, 3 stands, 4 to 7 pulse. cycle serves twice, as the wait before
// a pulse and then as the number of times the pulse plays.
void StructureRecord::runDefenceShield() {
    StructureManager& m = gStructureManager;
    AnimObject* dome = m.validPart(*this, 0);
    AnimObject* glow = m.validPart(*this, 1);
    if (dome == nullptr || glow == nullptr) return;
    const int32_t a = action(*dome);
    if (operating == 0) {
        // The running animation is played out before the dome lowers, and the test for 2 keeps the
        // lowering from starting again.
        if (ended(*dome) && a != 2) {
            start(*dome, 2);
            start(*glow, 0);
        }
        return;
    }
    if (a == 0 || a == 2) {
        start(*dome, 1);
        cycle = 0;
        return;
    }
    if ((a == 1 && ended(*dome)) || a == 3) {
        if (cycle <= 0) {
            // Waits 50 to 199 ticks; the count starts on the next tick.
            cycle = static_cast<int16_t>(50 + gRandomTable.next() % 150);
            return;
        }
        if (--cycle > 0) return;
        // From here cycle counts plays, 5 to 19, and k picks one of four pulses with its matching
        // glow: k = 2 gives dome action 6 and glow action 3.
        cycle = static_cast<int16_t>(5 + gRandomTable.next() % 15);
        const int32_t k = gRandomTable.next() % 4;
        start(*dome, 4 + k);
        start(*glow, k + 1);
        return;
    }
    if (a >= 4 && a <= 7 && ended(*dome)) {
        // The pulse plays again until its count is spent.
        if (--cycle > 0) {
            restart(*dome, a);
            return;
        }
        // Back at 0, so the standing state draws a new wait.
        cycle = 0;
        start(*dome, 3);
        start(*glow, 0);
    }
}

// While the launch animation runs, building and new requests wait, because that branch returns
// early.
void StructureRecord::runMissileSilo() {
    StructureManager& m = gStructureManager;
    missileUnits = MISSILE_UNITS;
    missileProgressMax = MISSILE_FULL;
    const int32_t missing = MISSILE_UNITS - goods[WARHEAD_GOODS] - goods[MISSILE_GOODS];
    // Surplus goods would make the difference negative; it is held at 0.
    missileMissing = static_cast<int16_t>(missing < 0 ? 0 : missing);
    if (missileProgress < 0) missileProgress = 0;
    if (missileProgress > MISSILE_FULL) missileProgress = MISSILE_FULL;

    // The clamped progress gives steps 0 to 8: 10500 shows 4, and 8 appears only at the full
    // 21000.
    if (AnimObject* gauge = m.validPart(*this, 1)) start(*gauge, 8 * missileProgress / MISSILE_FULL);
    AnimObject* hatch = m.validPart(*this, 2);
    if (hatch != nullptr && action(*hatch) == 1 && ended(*hatch)) start(*hatch, 0);
    AnimObject* launch = m.validPart(*this, 3);

    if (launch != nullptr && action(*launch) == 1) {
        // The frame is reported only on the first tick it shows, so the hatch opens once and the
        // missile leaves once.
        const int32_t frame = frameEntered(*launch);
        if (frame == HATCH_OPENS_AT && hatch != nullptr) start(*hatch, 1);
        if (frame == MISSILE_LEAVES_AT) {
            int32_t x = 0;
            int32_t y = 0;
            // The target cell is read and checked again here, since it is turned into a position
            // only now.
            if (launchCellOnMap(launchCell(), &x, &y)) {
                const int32_t n = def() != nullptr ? def()->footprint : 0;
                // Four pixels per footprint tile reach the middle of the structure: tileX 10 with
                // footprint 3 gives 23 * 4 + 2 = 94, which is 80 + 12 + 2.
                const int32_t missile = gFlyPool.createFly(owner, (n + 2 * tileX) * 4 + 2, (n + 2 * tileY) * 4 - 5,
                                                           117, x * 8, y * 8, 8, MISSILE_FLY, 0);
                if (FlyRecord* f = gFlyPool.flyInSlot(missile)) {
                    f->homeSlot = slot;
                    f->homeSerial = serial;
                    f->homeKind = SOURCE_STRUCTURE;
                    f->heading = 2.0f;
                }
            }
            // The goods are spent even when the pool could not take the missile.
            for (uint16_t& g : goods) g = 0;
            gGameSession.addDroidRequest(owner, slot, WARHEAD_GOODS, 10, 1, 1);
            gGameSession.sortDroidRequests(owner, 0);
            // One warhead and twenty missile goods are ordered, one request each, matching the 21
            // units a missile needs.
            for (int32_t i = 0; i < MISSILE_UNITS - 1; ++i) {
                gGameSession.addDroidRequest(owner, slot, MISSILE_GOODS, 10, 1, 1);
                gGameSession.sortDroidRequests(owner, 0);
            }
            missileProgress = 0;
        }
        if (ended(*launch)) start(*launch, 0);
        return;
    }

    // Building: each delivered unit allows 1000 ticks more (in 32 bits).
    const int32_t allowed = (MISSILE_UNITS - missileMissing) * MISSILE_FULL / MISSILE_UNITS;
    if (missileMissing != MISSILE_UNITS && (missileMissing == 0 || missileProgress < allowed) &&
        missileProgress < MISSILE_FULL) {
        ++missileProgress;
        // Spoken once, on the tick progress becomes full, and only to the local owner with the
        // silo dialog open. It changes nothing in the simulation.
        if (missileProgress == MISSILE_FULL && owner == gMultiplayerManager.localPlayer &&
            gSideDialogWindow.shownId == SILO_DIALOG)
            gSpeechManager.queuePhrase(PHRASE_MISSILE_READY);
    }
    if (missileProgress < MISSILE_FULL) return;
    missileLoaded = 1;
    // A request that came while the missile was still building, or after it
    // was ready, fires now; a target off the map is refused.
    if (launchRequest != LAUNCH_REQUESTED) return;
    // The request is used up even if the target is refused; the goods and progress stay, so the
    // missile can still be launched later.
    launchRequest = 0;
    int32_t x = 0;
    int32_t y = 0;
    if (launch != nullptr && launchCellOnMap(launchCell(), &x, &y)) start(*launch, 1);
}

void StructureRecord::runRadar() {
    // The owner may have no player record, hence the test. The flag is only raised here.
    if (PlayerRecord* p = gGameSession.player(owner)) p->radarPresent = 1;
}

void StructureManager::drawShieldRanges(int32_t radius, int32_t show) {
    if (show != 1) return;
    const int32_t local = static_cast<int32_t>(gMultiplayerManager.localPlayer);
    const uint16_t ring = gDraw2D.rangeColour;
    // Slots start at 1, as 0 stands for no structure.
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.type() != DEFENCE_SHIELD || r.owner != local) continue;
        const int32_t x = gMapView.screenXOfTile(r.centreX, r.centreY);
        const int32_t y = gMapView.screenYOfTile(r.centreX, r.centreY);
        gDraw2D.drawEllipse(x, y, radius, ring);
        gDraw2D.drawTranslucentEllipse(x, y, radius + 1, ring, 16);
        gDraw2D.drawTranslucentEllipse(x, y, radius + 2, ring, 8);
        // Below detail level 2 a single translucent fill replaces the many rings drawn further
        // down.
        if (gDraw2D.detailLevel < 2) {
            gDraw2D.drawTranslucentEllipse(x, y, radius - 1, ring, 8);
            gDraw2D.fillTranslucentEllipse(x, y, radius - 1, gDraw2D.rangeFillColour, 8);
            continue;
        }
        // Draws at most 22 rings inward, each one level fainter: radius 30 gives rings 29 down to
        // 8. Small radii stop at 3.
        for (int32_t k = radius - 1, level = 22; k > 2 && level > 0; --k, --level)
            gDraw2D.drawTranslucentEllipse(x, y, k, ring, level);
    }
}

int32_t StructureManager::countArmedMissileSilos(int32_t owner) {
    int32_t n = 0;
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        // Only the active state counts here, a narrower test than the live states used for the
        // shield rings.
        if (r.state == STRUCTURE_ACTIVE && r.type() == MISSILE_SILO && r.owner == owner && r.missileLoaded != 0) ++n;
    }
    return n;
}
