// The bridge: colonists arriving through the shuttle pad, the owner's
// bridge cache, the wage shown above it, the payday clock, the three
// stations (the power reserve, the medical bays' charge, the air reserve)
// and the advisor's talk about the reserves' trend. And the bridge site,
// which turns into a bridge once someone lives at the base.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_system.h"
#include "audio/speech_manager.h"
#include "content/cast_names.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_part_access.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/view_marks.h"

namespace {

constexpr int32_t SHUTTLE_PAD = 9;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t BRIDGE_ITEM = 384;
constexpr int32_t BRIDGE_FOOTPRINT = 14;
constexpr int32_t MAP_EDITOR_STATE = 12;
// The list functions below take a bare pointer and rely on this length, so every list passed to
// them must hold 40 entries.
constexpr int32_t ARRIVAL_ENTRIES = 40;
constexpr int32_t FLOATING_NUMBER = 73;
constexpr int32_t TUTORIAL_SPEECH_CHANNEL = 8;
constexpr int32_t POWER_RESERVE_CAP = 1000000;
// From this reserve on, a refill adds only a quarter of its amount.
constexpr int32_t POWER_QUARTER_RATE_FROM = 200000;
constexpr int32_t CHARGED = 1000;

// The charge a worker of each training level adds on each tick of six.
constexpr int32_t EFFORT[6][6] = {
    {0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0}, {1, 0, 1, 0, 0, 1},
    {1, 0, 1, 0, 1, 1}, {1, 1, 1, 1, 1, 1}, {2, 1, 1, 2, 1, 1},
};

// The phrases after 249 by the power trend's step k = 1-8.
constexpr int32_t TREND_PHRASES[8] = {163, 165, 167, 169, 170, 171, 172, 173};

bool tutorial() { return gGameMode.tutorialRunning != 0; }

// Each entry moves up by one; the last becomes 0.
void moveListUp(int16_t* list) {
    for (int32_t n = 0; n < ARRIVAL_ENTRIES - 1; ++n) list[n] = list[n + 1];
    list[ARRIVAL_ENTRIES - 1] = 0;
}

// The entries come from mission data and files and name the cast: a head
// outside 1-26 that names no colonist is dropped, so the next one waits.
void dropUnknownHeads(int16_t* list) {
    // Afterwards the head is either a cast number or 0 with nothing left in the list, so callers
    // may test list[0] alone. Zeros in front are skipped too: 0, 0, 7 ends with 7 at the head.
    // Each pass moves a 0 in at the end, so 40 passes are enough to empty any list.
    for (int32_t n = 0; n < ARRIVAL_ENTRIES; ++n) {
        if (list[0] >= 1 && list[0] < CAST_COUNT) return;
        bool more = false;
        for (int32_t i = 0; i < ARRIVAL_ENTRIES && !more; ++i) more = list[i] != 0;
        if (!more) return;
        moveListUp(list);
    }
}

// Action 2 of part 1 is the closing; runColonistArrivals lets it run and acts only on doors at
// action 0 or 1.
void closeShuttleDoors(StructureRecord& pad) {
    parts::start(pad, 2, 0);
    parts::start(pad, 1, 2);
    gSoundEffectManager.play(108);
}

// The worker of a station while its reference holds and it does one of the
// station's two activities; the reference is dropped otherwise. A station
// that may not be worked sends its worker away.
template <typename Slot>
PeepRecord* stationWorker(const StructureRecord& r, Slot& slot, uint32_t& serial, int32_t arriving, int32_t working) {
    // The slot and serial are the record's own fields, taken by reference, so dropping a worker
    // here clears them in the record. A worker still on the way is returned as well, which is why
    // callers test for the working activity themselves.
    PeepRecord* p = nullptr;
    if (slot != 0 && units::isPeepReference(slot, serial, false)) p = gPeepManager.peepRecord(slot);
    if (p == nullptr || (p->activity != arriving && p->activity != working)) {
        slot = 0;
        serial = 0;
        return nullptr;
    }
    // The worker is still returned on this tick; quitWork only asks it to leave.
    if (r.operating == 0) p->quitWork = 1;
    return p;
}

// The latest sample of a reserve's ring and the mean of its latest k.
int32_t ringLatest(const int32_t* ring, int32_t index) {
    // An index outside the ring reads sample 0 instead of memory beyond it.
    return ring[index >= 0 && index < RESERVE_RING_SAMPLES ? index : 0];
}
int32_t ringMean(const int32_t* ring, int32_t index, int32_t k) {
    // The sum is 64-bit because k large samples together can pass the 32-bit range. k must be at
    // least 1, as it divides the sum.
    int64_t sum = 0;
    int32_t at = index >= 0 && index < RESERVE_RING_SAMPLES ? index : 0;
    for (int32_t i = 0; i < k; ++i) {
        sum += ring[at];
        // Walks back in time and wraps: with index 1 and k 3 it reads samples 1, 0 and the last
        // one.
        at = at == 0 ? RESERVE_RING_SAMPLES - 1 : at - 1;
    }
    return static_cast<int32_t>(sum / k);
}

// Holds at 32767 instead of wrapping to a negative count. As 32767 % 40 is 7, a count held there
// no longer passes the talks' test for every 40th tick.
void countUp(int16_t& ticks) {
    if (ticks < INT16_MAX) ++ticks;
}

// Works on a count of manned ticks that runPowerStation sets back to 0 when nobody works the
// station. Checks come at 200, 240, 280 and so on; the warning can be spoken only at 200 and the
// rate only at 400, so each is heard at most once a shift.
void powerTrendTalk(StructureRecord& r) {
    AdvisorTrendWords& w = gGameSession.advisorTrends;
    countUp(w.powerTrendTicks);
    const int32_t t = w.powerTrendTicks;
    if (t < 200 || t % 40 != 0) return;
    const int32_t* ring = gGameSession.tail.powerHistory[r.owner];
    const int32_t index = gGameSession.tail.powerHistoryIndex;
    const int32_t current = ringLatest(ring, index);
    const int32_t mean = ringMean(ring, index, 20);
    const int32_t tile = MapView::tileToSlot(r.tileX + 4, r.tileY + 4);
    // The reserve counts as poor when its latest sample is under the mean of the last 20, or under
    // 100 whatever the trend.
    if (current - mean < 0 || current < 100) {
        if (t == 200) {
            gSpeechManager.queuePhraseWithArgs(338, 0, 0);
            w.powerWarningSpoken = 1;
            gMapView.postTimedIcon(tile, 0, -132, 49, 21, 0, r.partIndex[5]);
        }
    } else {
        // An icon posted at tick 200 stays until one of the later checks finds the reserve steady
        // or rising.
        gMapView.postTimedIcon(tile, 0, -132, 49, 21, 0, TIMED_ICON_REMOVE);
    }
    if (t != 400) return;
    // With current 1000 and mean 700 the rate is 15, k is 3 and the phrase is 167. Rates 5 to 44
    // give k 1 to 8, and 45 or more gets the single phrase 246. The division drops fractions, so a
    // fall of less than 20 becomes rate 0 and nothing is said.
    const int32_t rate = (current - mean) / 20;
    if (rate < -40) {
        gSpeechManager.queuePhraseWithArgs(523, 0, 0);
    } else if (rate < 0) {
        gSpeechManager.queuePhraseWithArgs(524, 0, 0);
    } else {
        const int32_t k = rate / 5;
        if (k >= 1 && k <= 8)
            gSpeechManager.queueTwoPhrasesWithArgs(249, 0, 0, TREND_PHRASES[k - 1], 0, 0);
        else if (k > 8)
            gSpeechManager.queuePhraseWithArgs(246, 0, 0);
    }
}

// Keeps the schedule of powerTrendTalk but averages 25 samples and has no talk about the rate at
// tick 400.
void airTrendTalk(StructureRecord& r, const PlayerRecord& p) {
    AdvisorTrendWords& w = gGameSession.advisorTrends;
    countUp(w.airTrendTicks);
    const int32_t t = w.airTrendTicks;
    if (t < 200 || t % 40 != 0) return;
    const int32_t* ring = gGameSession.tail.airHistory[r.owner];
    const int32_t index = gGameSession.tail.airHistoryIndex;
    const int32_t current = ringLatest(ring, index);
    const int32_t mean = ringMean(ring, index, 25);
    const int32_t tile = MapView::tileToSlot(r.tileX + 12, r.tileY + 3);
    // The low mark scales with the nominal level: a nominal 100000 gives 50.
    if (current - mean < 0 || current < p.airNominal / 2000) {
        if (t == 200) {
            gSpeechManager.queuePhraseWithArgs(339, 0, 0);
            gMapView.postTimedIcon(tile, -26, -138, 49, 22, 0, r.partIndex[6]);
        }
    } else if (current > 20) {
        gMapView.postTimedIcon(tile, -26, -138, 49, 22, 0, TIMED_ICON_REMOVE);
    }
}

void runPowerStation(StructureRecord& r, PlayerRecord& p, bool local) {
    // Set anew on each tick before any early return, so an idle or disabled station counts as
    // unmanned unless the tutorial forces it.
    p.powerStationManned = tutorial() && gTutorialController.forcedStation != 0 ? 1 : 0;
    PeepRecord* w = stationWorker(r, r.workerIndex, r.workerSerial, 275, 276);
    if (w == nullptr || w->activity != 276) {
        // Part 9 shows the station's state: 1 while worked, 2 when idle with an empty reserve, 0
        // when idle otherwise.
        parts::start(r, 9, p.powerReserve == 0 ? 2 : 0);
        if (local) gGameSession.advisorTrends.powerTrendTicks = 0;
        return;
    }
    parts::start(r, 9, 1);
    if (p.powerStationEnabled == 0) {
        w->quitWork = 1;
        return;
    }
    if (p.powerReserve < POWER_RESERVE_CAP) {
        // Training shortens the wait between refills: level 0 gives 20 ticks and level 5 gives 5,
        // or 6 and 1 in the tutorial. The floor of 1 keeps the modulo below from dividing by zero.
        int32_t period = (100 - 15 * w->getTrainingLevel(152)) / 5;
        if (tutorial()) period /= 3;
        if (period < 1) period = 1;
        if (gGameMode.gameTick % period == 0) {
            // An output of 100 adds 800 below 200000 and 200 from there on; a power boost of 1
            // doubles either amount.
            const int32_t d = p.powerReserve >= POWER_QUARTER_RATE_FROM ? 4 : 1;
            const int64_t amount = 8LL * p.powerOutputTotal / d;
            int64_t reserve = p.powerReserve + amount;
            if (gMissionManager.powerBoost == 1) reserve += amount;
            // A refill below the cap may not carry the reserve past it.
            p.powerReserve = static_cast<int32_t>(std::clamp<int64_t>(reserve, 0, POWER_RESERVE_CAP));
        }
        if (local) powerTrendTalk(r);
        // Every tenth tick below the cap works off up to 400 of the deficit and marks the owner's
        // power dirty.
        if (gGameMode.gameTick % 10 == 0 && p.powerDeficit > 0) {
            p.powerDeficit = std::max(0, p.powerDeficit - 400);
            if (r.owner >= 0 && r.owner < STRUCTURE_PLAYERS) gStructureManager.powerDirty[r.owner] = 1;
        }
        // Reached only when the reserve was below the cap at the start of the tick, so work at a
        // full reserve does not count as manning.
        p.powerStationManned = 1;
    }
    // Tested after the refill, so the refill that reaches the cap also ends the shift on the same
    // tick.
    if (p.powerReserve >= POWER_RESERVE_CAP && !tutorial()) w->quitWork = 1;
}

bool hasUnhealthyRosterColonist(int32_t player) {
    const PlayerRecord& p = gGameSession.players[player];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const int32_t s = p.roster[i];
        // Empty roster entries and references that no longer hold are skipped before the slot
        // indexes the peeps.
        if (s == 0 || !units::isPeepReference(s, p.rosterSerials[i], true)) continue;
        const PeepRecord& c = gPeepManager.peeps[s];
        if (c.dead == 0 && c.health < 2500) return true;
    }
    return false;
}

void runMedicalStation(StructureRecord& r, bool local) {
    StructureManager& m = gStructureManager;
    PeepRecord* w = stationWorker(r, r.stationBPeep, r.stationBSerial, 285, 286);
    if (w == nullptr || w->activity != 286) {
        // An idle station calls for a worker only when somebody is unhealthy and at least one bay
        // is already charged.
        const bool call = hasUnhealthyRosterColonist(r.owner) && m.countChargedMedicalBays(r.owner) > 0;
        parts::start(r, 11, call ? 2 : 0);
        return;
    }
    parts::start(r, 11, 1);
    int32_t bay = r.chargeTarget;
    // The same bay is kept from tick to tick until it is full or its reference fails; only then is
    // another one looked for. The reference is tested first because the slot indexes the records
    // right after.
    if (!m.isLiveReference(bay, r.chargeTargetSerial) || m.records[bay].charge >= CHARGED)
        bay = m.findMedicalBayToCharge(r.owner);
    if (bay == 0) {
        w->quitWork = 1;
        return;
    }
    StructureRecord& b = m.records[bay];
    r.chargeTarget = static_cast<int16_t>(bay);
    r.chargeTargetSerial = b.serial;
    // updateMedicalBay reads this mark for its read-out and then clears the worker slot, so it has
    // to be set again on every tick of charging.
    b.chargeWorker = r.stationBPeep;
    b.chargeWorkerSerial = r.stationBSerial;
    // The level picks a row of EFFORT, so it must stay within 0-5.
    const int32_t level = std::clamp(w->getTrainingLevel(154), 0, 5);
    // Over six ticks the levels 0 to 5 add 0, 2, 3, 4, 6 and 8. An empty bay thus takes 3000 ticks
    // at level 1 and 750 at level 5, while level 0 adds nothing.
    b.charge = static_cast<int16_t>(b.charge + EFFORT[level][gGameMode.gameTick % 6]);
    // The cell is bounded before it indexes the network grid, and a free record found there is
    // left alone.
    if (b.cell >= 0 && b.cell < MAP_TILE_COUNT)
        if (StructureRecord* floor = m.structureAt(gMapGrid.networkStructureIndex[b.cell]);
            floor != nullptr && floor->state != STRUCTURE_FREE)
            floor->tickAccumulator = 1;
    if (b.charge < CHARGED) return;
    // A step of 2 can carry 999 to 1001, so the charge is set back to exactly full.
    b.charge = CHARGED;
    if (!local) return;
    const int32_t n = m.countChargedMedicalBays(r.owner);
    // One bay is announced with phrases 125 and 34. For 2 to 20 bays the number phrase is n + 124,
    // so 3 bays give 127 followed by 35; other counts stay silent.
    if (n == 1)
        gSpeechManager.queueTwoPhrasesWithArgs(125, 0, 0, 34, 0, 0);
    else if (n >= 2 && n <= 20)
        gSpeechManager.queueTwoPhrasesWithArgs(n + 124, 0, 0, 35, 0, 0);
}

void runAirStation(StructureRecord& r, PlayerRecord& p, bool local) {
    PeepRecord* w = stationWorker(r, r.stationCPeep, r.stationCSerial, 280, 281);
    // Kept in 64 bits because five times the nominal level may pass the 32-bit range.
    const int64_t cap = 5LL * p.airNominal;
    if (w == nullptr || w->activity != 281) {
        parts::start(r, 10, p.airReserve <= 0 ? 2 : 0);
        // Left at the cap, the reserve falls back to once the nominal level.
        if (p.airReserve >= cap) p.airReserve = p.airNominal;
        if (local) gGameSession.advisorTrends.airTrendTicks = 0;
        return;
    }
    parts::start(r, 10, 1);
    if (p.airSupplyFactor == 0) {
        w->quitWork = 1;
        return;
    }
    const int32_t t = w->getTrainingLevel(153);
    // Air is refilled at the full rate below the nominal level and at a quarter of it from there
    // up to the cap.
    const int32_t d = p.airReserve >= p.airNominal ? 4 : 1;
    // Level 3 with a supply factor of 10 adds 260 below the nominal level and 65 above it. Even an
    // untrained worker adds, through the constant 2.
    const int64_t reserve = p.airReserve + static_cast<int64_t>(8 * t + 2) * p.airSupplyFactor / d;
    p.airReserve = static_cast<int32_t>(std::clamp<int64_t>(reserve, INT32_MIN, INT32_MAX));
    if (p.airReserve < cap) {
        if (local) airTrendTalk(r, p);
    } else {
        // The refill is trimmed to exactly the cap and the worker is sent away. Once nobody works
        // here, the idle branch above finds the reserve at the cap and lowers it.
        p.airReserve = static_cast<int32_t>(std::clamp<int64_t>(cap, INT32_MIN, INT32_MAX));
        if (local) gSpeechManager.queuePhraseWithArgs(296, 0, 0);
        w->quitWork = 1;
    }
    if (p.airEmptyCounter > 0) p.airEmptyCounter = std::max(0, p.airEmptyCounter - 10);
}

}  // namespace

// Takes one step per call and keeps its progress in the pad's part actions: doors at 0 are opened,
// doors at 1 let one colonist in each time part 2 has ended, and 2 is the closing. The bridge and
// the bridge site both call it, so this record gives the owner and the walking goal while the pad
// is looked up by owner.
void StructureRecord::runColonistArrivals() {
    if (owner < 0 || owner >= PLAYER_RECORDS) return;
    if ((owner == 3 || owner == 4) && !gGameSession.latePlayersActive()) return;
    StructureManager& m = gStructureManager;
    int16_t* list = gGameSession.tail.arrivalListA[owner];
    dropUnknownHeads(list);
    // During the first 20 cycle steps of day 0, hour 0, a filled list is treated like an empty one
    // and the doors stay shut.
    const bool firstTicks = gGameSession.tail.day == 0 && gGameSession.tail.hour == 0 && gGameSession.cycleStep <= 20;
    if (list[0] == 0 || firstTicks) {
        if (const int32_t s = m.findFirstOfType(owner, SHUTTLE_PAD); s != 0) {
            StructureRecord& pad = m.records[s];
            const int32_t doors = parts::action(pad, 1);
            // Action 2 is left out so that a closing already under way is not cut short.
            if (doors >= 0 && doors < 2) parts::start(pad, 1, 0);
        }
        return;
    }
    const int32_t padSlot = m.findFirstOfType(owner, SHUTTLE_PAD);
    if (padSlot == 0) return;
    StructureRecord& pad = m.records[padSlot];
    // A live structure in link 1 or 2 of the pad that is busy holds back the whole arrival.
    for (int32_t link = 1; link <= 2; ++link)
        if (m.isLiveReference(pad.linkSlots[link], pad.linkSerials[link]) &&
            m.records[pad.linkSlots[link]].activity != 0)
            return;

    const int32_t doors = parts::action(pad, 1);
    if (doors == 0) {
        parts::start(pad, 1, 1);
        parts::start(pad, 0, 1);
        gSoundEffectManager.play(107);
        if (parts::isLocal(owner)) gSpeechManager.queuePhraseWithArgs(222, 0, 0);
        return;
    }
    // Part 2 has to run to its end before anyone steps out.
    if (doors != 1 || !parts::ended(pad, 2)) return;
    if (tutorial() && gSoundSystem.isPlaying(TUTORIAL_SPEECH_CHANNEL)) return;

    // The list moves up only after a colonist has been created, so a failure here or below closes
    // the doors and keeps the same name at the head.
    const int32_t kind = gPeepManager.registerColonistName(castName(list[0]));
    if (kind == 0) return closeShuttleDoors(pad);
    int32_t px = 0;
    int32_t py = 0;
    const int32_t sx = pad.tileX + 12;
    const int32_t sy = pad.tileY + 6;
    // The map test must come first, since the tile indexes the grid. Positions are 8 units a tile:
    // a pad at tile 20, 30 puts the colonist at 256, 288. If that tile is built over or off the
    // map, the bridge or its site is used instead.
    if (MapView::isOnMap(sx, sy) != 0 && gMapGrid.structureIndex[MapView::tileToSlot(sx, sy)] == 0) {
        px = sx * 8;
        py = sy * 8;
    } else if (const int32_t b = m.findFirstOfEitherType(owner, BRIDGE, BRIDGE_SITE); b != 0) {
        px = (m.records[b].tileX + 6) * 8;
        py = (m.records[b].tileY + 6) * 8;
    } else {
        return closeShuttleDoors(pad);
    }
    const int32_t peep = gPeepManager.createPeep(owner, px, py, 8, kind);
    if (peep == 0) return closeShuttleDoors(pad);

    PlayerRecord& player = gGameSession.players[owner];
    int16_t& toArrive = gGameSession.colonistsToArrive[owner];
    --toArrive;
    PeepRecord& c = gPeepManager.peeps[peep];
    c.assignedStructure = 0;
    c.assignedStructureSerial = 0;
    c.activity = 1;
    c.sprite.setProperty(PROP_FACING, 2);
    // The very first colonist of a settlement does not greet.
    if (player.rosterCount != 0 || tutorial()) c.announceIndoor = 1;
    // These tiles belong to the bridge or site running this method, not to the pad, so the
    // colonist walks from the pad to here.
    c.walkTo(tileX + 7, tileY + 7);
    // Must follow the greeting test above, which needs the roster count from before this colonist
    // joined.
    gGameSession.addToRoster(owner, peep);
    gGameSession.refreshRosters();
    if (tutorial()) {
        gMissionManager.clearRelationshipPresets();
    }
    gPeepManager.seedRelationships(peep);
    gSpeechManager.queuePhraseAboutPeepWithArgs(224, 0, 0, peep);

    moveListUp(list);
    dropUnknownHeads(list);
    if (list[0] != 0) {
        // Starts part 2 over while the doors stay open, so the next colonist waits for it to end
        // again.
        parts::set(pad, 2, PROP_RESTART_ACTION, 1);
        return;
    }
    closeShuttleDoors(pad);
}

void StructureRecord::updateBridge() {
    runColonistArrivals();
    if (owner < 0 || owner >= PLAYER_RECORDS) return;
    PlayerRecord& p = gGameSession.players[owner];
    // Slot and serial are stored together so that a reader of the cache can tell whether the slot
    // still holds this bridge.
    p.bridgeCacheSlot = static_cast<int16_t>(slot);
    p.bridgeCacheSerial = serial;

    if (floatValue != 0) {
        const int32_t x = tileX * 8 + 58;
        const int32_t y = tileY * 8 + 72;
        gFlyPool.createFly(owner, x, y, 70, x, y, 70, FLOATING_NUMBER, floatValue);
        // Cleared once shown; otherwise every tick would create another floating number.
        floatValue = 0;
    }

    if (parts::action(*this, 8) == 1) {
        parts::start(*this, 12, 0);
        if (parts::ended(*this, 8)) parts::start(*this, 8, 0);
    }
    if (parts::action(*this, 8) == 0) {
        parts::start(*this, 12, 1);
        // The clock runs down over four hours of 200 steps, one frame for 20 steps. One hour and
        // 100 steps after payday gives (600 - 100) / 20 + 1 = 26. Right at payday the sum is 41,
        // and past four hours it falls below 1, hence the clamp.
        const int32_t f = ((4 - static_cast<int32_t>(p.hoursSincePayday)) * 200 - gGameSession.cycleStep) / 20 + 1;
        parts::set(*this, 12, PROP_FRAME, std::clamp(f, 1, 40));
    }

    // The stations work for every owner, but speech, icons and the trend counts are for the local
    // player only. The counts exist once for the whole session, so other owners' bridges must not
    // touch them.
    const bool local = parts::isLocal(owner);
    runPowerStation(*this, p, local);
    runMedicalStation(*this, local);
    runAirStation(*this, p, local);
}

// Returns 1 once a bridge stands in the site's place and 0 otherwise. After releaseStructure this
// record no longer belongs to the site, so nothing below that call may use its fields.
int32_t StructureRecord::updateBridgeSite() {
    if (gGameMode.state == MAP_EDITOR_STATE) return 0;
    runColonistArrivals();
    if (owner < 0 || owner >= PLAYER_RECORDS) return 0;
    const PlayerRecord& p = gGameSession.players[owner];
    // Owner 3 needs only somebody on its roster, and the tutorial needs nobody at all.
    if (gGameSession.colonistsAtBase[owner] == 0 && !(owner == 3 && p.rosterCount > 0) && !tutorial()) return 0;

    // Copied now because the release below gives up the record these values live in.
    const int32_t owner0 = owner;
    const int32_t x = tileX;
    const int32_t y = tileY;
    const int32_t self = slot;
    // A bridge that cannot stand here leaves the site as it is.
    const int32_t far = BRIDGE_FOOTPRINT - 1;
    // Tests the four corners of the 14-tile footprint, 13 tiles apart, while the site is still
    // untouched.
    if (!isDiamondTile(x, y) || !isDiamondTile(x + far, y) || !isDiamondTile(x, y + far) ||
        !isDiamondTile(x + far, y + far))
        return 0;
    StructureManager& m = gStructureManager;
    m.releaseStructure(self);
    const int32_t bridge = gMapGrid.buildStructure(owner0, x, y, BRIDGE_ITEM, BRIDGE_FOOTPRINT, 15, -1);
    if (bridge == 0 || !isLiveState(m.records[bridge].state) || m.records[bridge].type() != BRIDGE) {
        // The owner keeps its site rather than losing its bridge altogether.
        gMapGrid.placeStructure(owner0, x, y, BRIDGE_SITE, BRIDGE_FOOTPRINT, 15, 0, 0);
        return 0;
    }
    gGameSession.players[owner0].alertMode = 0;
    // Owner 3 also refers to its home by slot and serial, so both must be moved to the new bridge.
    if (owner0 == 3) {
        gGameSession.players[3].homeStructure = bridge;
        gGameSession.players[3].homeStructureSerial = m.records[bridge].serial;
    }
    return 1;
}
