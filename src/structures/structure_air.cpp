// The two reserves of every player (the power the consumers draw and the
// air the colonists breathe), their history rings and warnings, the oxygen
// plant and corridor behaviours, and the range rings of the oxygen plants.
#include <cstdint>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "gfx/anim_object.h"
#include "gfx/draw2d.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Runs each player's power and air down, samples both into history rings, and turns low levels
// into event words and spoken phrases. Power is stepped once in ten ticks and air on each call,
// and the results stay in the player records. The oxygen plant reads those records to set its
// gauge, and the corridor to decide whether it may operate. The accounts are kept for players 1 to
// 4, but phrases and event words are for the local player alone.
constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t BRIDGE = 35;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t BRIDGE_STATION_C_PART = 6;
constexpr int32_t AIR_STATION_ACTIVITY = 281;
constexpr int32_t RING_PERIOD = 10;
constexpr int32_t POWER_STEP_PHASE = 5;
constexpr int32_t DEFICIT_STEP = 10;
constexpr int32_t DEFICIT_PER_UNIT = 400;
constexpr int32_t DRAIN_EXTRA = 5;
constexpr int32_t TICKS_PER_DOME = 2400;
constexpr uint32_t AIR_ALARM_TICKS = 600;
constexpr int32_t AIR_GAUGE_FULL = 360000;
constexpr int32_t AIR_GAUGE_FRAMES = 20;

constexpr int32_t PHRASE_POWER_WARNING = 248;
constexpr int32_t PHRASE_POWER_OUT = 344;
constexpr int32_t PHRASE_AIR_LAST = 294;
constexpr int32_t PHRASE_AIR_LOW = 292;
constexpr int32_t PHRASE_AIR_FIRST = 295;

constexpr int32_t SOUND_PLANT_HISS = 37;
constexpr int32_t SOUND_PLANT_PUMP = 36;

int32_t nextRingIndex(int32_t index) { return index >= 0 && index < RESERVE_RING_SAMPLES - 1 ? index + 1 : 0; }

int32_t ringIndex(int32_t index) { return index >= 0 && index < RESERVE_RING_SAMPLES ? index : 0; }

// The reserves are drawn at three quarters while the mission's setting is 0.
int32_t reduced(int32_t amount) { return gMissionManager.reserveSetting == 0 ? amount * 3 / 4 : amount; }

bool isLocal(int32_t player) { return player == gMultiplayerManager.localPlayer; }

void raiseMark(int32_t word) { gMissionManager.eventWords[word] = 1; }

// Whether anyone works the bridge's air station, for its warnings.
bool airStationFree(StructureManager& m, int32_t player) {
    const int32_t bridge = m.findFirstOfType(player, BRIDGE);
    if (bridge == 0) return false;
    const AnimObject* part = m.validPart(m.records[bridge], BRIDGE_STATION_C_PART);
    return part == nullptr || !part->hasUser();
}

}  // namespace

void StructureManager::updateReserves() {
    if (gGameMode.state == MAP_EDITOR_STATE) return;
    SessionTail& tail = gGameSession.tail;
    const int32_t tick = gGameMode.gameTick;
    const bool ringTick = tick % RING_PERIOD == 0;
    if (ringTick) {
        // Both indices move once, before the player loop, so that the samples of all four players
        // for this tick share one position.
        tail.powerHistoryIndex = nextRingIndex(tail.powerHistoryIndex);
        tail.airHistoryIndex = nextRingIndex(tail.airHistoryIndex);
    }
    const bool tutorial = gGameMode.tutorialRunning == 1;
    for (int32_t player = 1; player <= 4; ++player) {
        PlayerRecord& p = gGameSession.players[player];
        const bool local = isLocal(player);

        if (!tutorial) {
            if (tick % RING_PERIOD == POWER_STEP_PHASE) {
                if (p.powerReserve < 1) {
                    powerDirty[player] = 1;
                    p.powerDeficit += DEFICIT_STEP;
                    // The deficit grows by 10 a step, so from zero it meets 400 after 40 steps.
                    // The test comes before the cap below, which sets 400 back to 0 when the last
                    // demand was 0.
                    if (p.powerDeficit == DEFICIT_PER_UNIT && local && powerWarningGiven[player] == 0) {
                        gSpeechManager.queuePhrase(PHRASE_POWER_WARNING);
                        powerWarningGiven[player] = 1;
                    }
                    // Keeps the whole units of deficit within the last demand: with a demand of 2,
                    // reaching 1200 makes 3 units and sets it back to 800.
                    if (p.lastPowerDemand < p.powerDeficit / DEFICIT_PER_UNIT)
                        p.powerDeficit = p.lastPowerDemand * DEFICIT_PER_UNIT;
                } else {
                    // Handing out 20 costs 25, or 18 at three quarters; with nothing handed out
                    // the extra 5 is not charged either.
                    const int32_t drain = reduced(p.powerHandedOut != 0 ? p.powerHandedOut + DRAIN_EXTRA : 0);
                    p.powerReserve -= drain;
                    if (p.powerReserve < 1) {
                        p.powerReserve = 0;
                        if (local) {
                            raiseMark(EVENT_WORD_MARK_1);
                            if (powerOutSaid[player] == 0) gSpeechManager.queuePhrase(PHRASE_POWER_OUT);
                            powerOutSaid[player] = 1;
                        }
                    }
                    if (local) powerWarningGiven[player] = 0;
                }
            }
            if (ringTick) tail.powerHistory[player][ringIndex(tail.powerHistoryIndex)] = p.powerReserve;
        }

        if (p.airReserve < 1) {
            ++p.airEmptyCounter;
            // Every 2400 empty ticks take the air from one dome. With 3 domes, 2 are left at 2400
            // and none at 7200, where the counter is held and the alarm countdown is set anew on
            // each call.
            const int32_t cap = p.domeCount * TICKS_PER_DOME;
            if (p.airEmptyCounter >= cap) {
                p.airEmptyCounter = cap;
                p.airAlarmCountdown = AIR_ALARM_TICKS;
            }
            p.domesWithAir = static_cast<int16_t>(p.domeCount - p.airEmptyCounter / TICKS_PER_DOME);
        } else {
            // One and a half per consumer, rounded down, so 5 consumers need 7 a tick; the
            // thresholds below are this need times a number of ticks.
            const int32_t need = p.airConsumers * 3 / 2;
            // Warnings start afresh only above 4800 ticks of need, twice the highest threshold, so
            // a reserve hovering around one threshold does not repeat its phrase. The 64-bit
            // product keeps a large need from overflowing.
            if (int64_t{p.airReserve} > int64_t{need} * 4800) airWarningLevel[player] = 0;
            const int32_t before = p.airReserve;
            p.airReserve -= reduced(need);
            if (p.airReserve < 1) {
                p.airReserve = 0;
                // Only the local player's advisor hears of it.
                if (local) raiseMark(EVENT_WORD_MARK_2);
            }
            p.domesWithAir = static_cast<int16_t>(p.domeCount - p.airEmptyCounter / TICKS_PER_DOME);
            if (tutorial) {
                // Leaves one unit, so that draining the reserve in the tutorial does not lead into
                // the empty branch and cost domes.
                if (p.airReserve < 1) p.airReserve = 1;
            } else if (local && airStationFree(*this, player)) {
                const auto crossed = [&](int64_t threshold) {
                    return p.airReserve < threshold && before >= threshold;
                };
                int32_t& level = airWarningLevel[player];
                // The lowest threshold is tested first, so a big drop speaks only the gravest
                // phrase. The level goes 0, 3, 2, 1 as air falls and may skip steps. With a need
                // of 10 the phrases come below 24000, 12000 and 4000.
                if (crossed(int64_t{need} * 400) && level != 1) {
                    gSpeechManager.queuePhrase(PHRASE_AIR_LAST);
                    level = 1;
                } else if (crossed(int64_t{need} * 1200) && (level == 0 || level > 2)) {
                    gSpeechManager.queuePhrase(PHRASE_AIR_LOW);
                    level = 2;
                } else if (crossed(int64_t{need} * 2400) && level == 0) {
                    gSpeechManager.queuePhrase(PHRASE_AIR_FIRST);
                    level = 3;
                }
            }
        }
        if (ringTick) tail.airHistory[player][ringIndex(tail.airHistoryIndex)] = p.airReserve;
    }
}

void StructureRecord::updateOxygenPlant() {
    StructureManager& m = gStructureManager;
    PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr) return;
    bool manned = gGameMode.tutorialRunning == 1 && gTutorialController.oxygenFlag != 0;
    for (int32_t i = 0; i < ROSTER_SLOTS && !manned; ++i) {
        if (p->roster[i] == 0) continue;
        // One colonist of the owner's roster at the air station is enough; the search is not tied
        // to this plant, so it serves each plant of that owner.
        manned = units::peepActivity(p->roster[i], p->rosterSerials[i]) == AIR_STATION_ACTIVITY;
    }
    if (AnimObject* plant = m.validPart(*this, 0)) {
        AnimatedSprite& s = plant->sprite;
        if (manned) {
            if (s.getProperty(PROP_ACTION) == 1) s.setProperty(PROP_ACTION, 0);
            if (plant->holdCounter == 0) {
                const int32_t frame = s.getProperty(PROP_FRAME);
                if (frame == 11) gSoundEffectManager.playAt(centreX, centreY, SOUND_PLANT_HISS);
                if (frame == 28) gSoundEffectManager.playAt(centreX, centreY, SOUND_PLANT_PUMP);
            }
        } else if (s.getProperty(PROP_ACTION) == 0 && s.getProperty(PROP_FINISHED) != 0) {
            s.setProperty(PROP_ACTION, 1);
        }
    }
    if (AnimObject* gauge = m.validPart(*this, 1)) {
        // One gauge frame stands for 18000 air: 90000 shows frame 5, and anything from 342000 up
        // shows frame 19.
        const int64_t frame = int64_t{p->airReserve > 0 ? p->airReserve : 0} * AIR_GAUGE_FRAMES / AIR_GAUGE_FULL;
        gauge->sprite.setProperty(PROP_FRAME, static_cast<int32_t>(frame < 19 ? frame : 19));
    }
    // Added by every plant that gets this far, manned or not, so two plants count double.
    ++p->oxygenPlantTicks;
}

void StructureRecord::updateCorridor() {
    StructureManager& m = gStructureManager;
    // Built over: the record goes without a trace.
    if (cell < 0 || cell >= MAP_TILE_COUNT || gMapGrid.structureIndex[cell] != slot) {
        *this = StructureRecord{};
        // Slot and owner have just been reset too, so nothing below may run on this record.
        return;
    }
    // Cleared first, so that every early way out leaves the corridor off.
    operating = 0;
    const PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr || (p->airReserve == 0 && p->domesWithAir == 0)) return;
    // The search runs only when the countdown stands at 1; on other ticks the stored source is
    // used, and its serial is checked before its state is copied.
    if (m.corridorRefreshCountdown == 1) {
        gPathFinder.findRoomViaCorridors(slot);
        const int32_t room = gPathFinder.foundStructure;
        airSource = static_cast<uint16_t>(room);
        airSourceSerial = room != 0 ? m.serialOf(room) : 0;
    }
    if (airSource != 0 && m.isReferenceValid(airSource, airSourceSerial))
        operating = m.records[airSource].operating;
}

void StructureManager::drawOxygenRanges(int32_t radius, int32_t on) {
    if (on != 1) return;
    const int32_t local = static_cast<int32_t>(gMultiplayerManager.localPlayer);
    const uint16_t ring = gDraw2D.rangeColour;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.type() != OXYGEN_PLANT || r.owner != local) continue;
        const int32_t x = gMapView.screenXOfStructureCentre(slot);
        const int32_t y = gMapView.screenYOfStructureCentre(slot);
        gDraw2D.drawEllipse(x, y, radius, ring);
        gDraw2D.drawTranslucentEllipse(x, y, radius + 1, ring, 16);
        gDraw2D.drawTranslucentEllipse(x, y, radius + 2, ring, 8);
        if (gDraw2D.detailLevel < 2) {
            gDraw2D.drawTranslucentEllipse(x, y, radius - 1, ring, 8);
            gDraw2D.fillTranslucentEllipse(x, y, radius - 1, gDraw2D.rangeFillColour, 8);
            continue;
        }
        // Draws the fade one ellipse at a time with alpha falling inwards, at most 22 per plant:
        // radius 50 gives 49 down to 28, while radius 10 stops at 3 after seven.
        for (int32_t k = radius - 1, alpha = 22; k >= 3 && alpha >= 1; --k, --alpha)
            gDraw2D.drawTranslucentEllipse(x, y, k, ring, alpha);
    }
}
