// Small structures with a behaviour of their own: the airlock's doors, the
// light's glow and sight, the cryo unit's pod lamp, and the two mission
// structures that work only while the mission's artefact switch is on: the
// transporter, which asks for its load once and shows how full it is, and
// the monolith with its light pattern and its host alien.
#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_part_access.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t MONOLITH = 114;
// Upper end of the sight radius, reached one step per call in updateLight.
constexpr int32_t LIGHT_SIGHT_MAX = 18;
// The cycle runs 0 to 130, so its half runs 0 to 65 and the shade ends where it began.
constexpr int32_t LIGHT_PULSE_TICKS = 131;
constexpr int32_t PATTERN_ROWS = 7;
// One row per step of the light pattern and one column per part 0 to 2: first each part alone,
// then the pairs, then all three.
constexpr int32_t PATTERN[PATTERN_ROWS][3] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
};

constexpr int32_t AIRLOCK_OWN[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
constexpr int32_t AIRLOCK_AROUND[12][2] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {2, 0},
                                           {-1, 1},  {2, 1},  {-1, 2}, {0, 2},  {1, 2},  {2, 2}};

// Gives -1 off the map, so a caller must test the result before indexing a grid with it.
int32_t cellOf(int32_t x, int32_t y) { return MapView::isOnMap(x, y) != 0 ? MapView::tileToSlot(x, y) : -1; }

// Any peep on the airlock's own 2x2 tiles counts. On the ring of 12 tiles around it, a peep counts
// only when its step cell belongs to this structure, so passers-by leave the doors shut.
bool someoneAtAirlock(const StructureRecord& r) {
    for (const auto& d : AIRLOCK_OWN) {
        const int32_t cell = cellOf(r.tileX + d[0], r.tileY + d[1]);
        if (cell >= 0 && gMapGrid.peepCellHead[cell] != 0) return true;
    }
    for (const auto& d : AIRLOCK_AROUND) {
        const int32_t cell = cellOf(r.tileX + d[0], r.tileY + d[1]);
        if (cell < 0) continue;
        // The cell's list is bounded by the peep slots, whatever a file holds.
        int32_t p = gMapGrid.peepCellHead[cell];
        for (int32_t steps = 0; p > 0 && p < PEEP_SLOTS && steps < PEEP_SLOTS; ++steps) {
            const PeepRecord& peep = gPeepManager.peeps[p];
            if (peep.stepCell >= 0 && peep.stepCell < MAP_TILE_COUNT &&
                gMapGrid.structureIndex[peep.stepCell] == r.slot)
                return true;
            p = peep.nextInCell;
        }
    }
    return false;
}

// Both doors to the action, from the mirror of the first door's frame.
void turnAirlockDoors(StructureRecord& r, int32_t action) {
    // The doors turn round in mid-swing without a jump: frame 1 of one action becomes frame 4 of
    // the other. An unreadable negative frame counts as 0 and gives 5.
    const int32_t mirrored = 5 - std::max(0, parts::frame(r, 0));
    for (int32_t k = 0; k < 2; ++k) {
        // The restart goes first because it begins the action at its first frame; the mirrored
        // frame must be set after it.
        parts::set(r, k, PROP_RESTART_ACTION, action);
        parts::set(r, k, PROP_FRAME, std::max(0, mirrored));
    }
}

// The serial must match as well as the slot, since a slot can be taken by another fly once the
// host is gone.
bool hostAlive(const StructureRecord& r) {
    const FlyRecord* f = gFlyPool.flyInSlot(r.craftIndex);
    return r.craftIndex != 0 && f != nullptr && f->serial == r.craftSerial && f->state != FLY_REMOVED;
}

void launchHost(StructureRecord& r) {
    // The host and its three archangels come as the hive's do.
    const int32_t host = gFlyPool.createHostWithEscort(r.slot);
    // On failure the old reference stays, and the caller's delay keeps running so that it tries
    // again.
    if (host == 0) return;
    r.craftIndex = static_cast<uint16_t>(host);
    r.craftSerial = gFlyPool.records[host].serial;
}

}  // namespace

// Door action 0 is at rest, 1 opens and 2 closes. Both doors get the same orders, and part 0 alone
// is read for their state.
void StructureRecord::updateAirlock() {
    const int32_t doors = parts::action(*this, 0);
    if (someoneAtAirlock(*this)) {
        if (doors == 0) {
            for (int32_t k = 0; k < 2; ++k) parts::start(*this, k, 1);
            gSoundEffectManager.playAt(tileX, tileY, 130);
        } else if (doors == 2) {
            // Someone came back while the doors were closing: they reverse from where they are,
            // without the opening sound.
            turnAirlockDoors(*this, 1);
        }
        return;
    }
    if (doors == 1) {
        turnAirlockDoors(*this, 2);
        gSoundEffectManager.playAt(tileX, tileY, 131);
    } else if (doors == 2 && parts::ended(*this, 0)) {
        for (int32_t k = 0; k < 2; ++k) parts::start(*this, k, 0);
    }
}

void StructureRecord::updateLight() {
    const int32_t before = sightRadius;
    const bool on = operating != 0;
    parts::show(*this, 0, on ? 1 : 0);
    parts::show(*this, 1, on ? 0 : 1);
    parts::show(*this, 2, on ? 0 : 1);
    const int32_t look = on ? 1 : 0;
    // The map holds a stamped copy of the look, so it is stamped again only on a change.
    if (sprite.getProperty(PROP_ACTION) != look) {
        sprite.setProperty(PROP_ACTION, look);
        sprite2.setProperty(PROP_ACTION, look);
        gMapGrid.stampStructure(slot);
    }
    if (on) {
        // The radius moves one step per call, down to 0 while operating and up to 18 otherwise.
        if (sightRadius > 0) --sightRadius;
    } else {
        if (sightRadius < LIGHT_SIGHT_MAX) ++sightRadius;
        cycle = static_cast<int16_t>(cycle >= 0 && cycle < LIGHT_PULSE_TICKS - 1 ? cycle + 1 : 0);
        const int32_t half = cycle / 2;
        // The shade rises to 32 and falls again: cycle 50 gives 25, cycle 100 gives 65 - 50 = 15,
        // and cycle 130 gives 0.
        parts::shade(*this, 1, half <= 32 ? half : 65 - half);
    }
    // Once the radius rests at either end, no more sight refreshes are asked for.
    if (sightRadius != before) {
        sightRefresh = -1;
        gStructureManager.requestSightRefreshNear(tileX, tileY);
    }
}

void StructureRecord::updateTransporter() {
    if (gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] == 0) return;
    // The cycle serves as a mark that the load was requested; without it the 50 requests would be
    // added again on every call.
    if (cycle == 0) {
        for (int32_t i = 0; i < 25; ++i) {
            units::addSortedDroidRequest(*this, 6, 1, 0);
            units::addSortedDroidRequest(*this, 7, 1, 0);
        }
        cycle = 1;
        gStructureManager.applySight(slot);
    }
    // Eight looks, one per 7 units of load: 20 units aboard give 2, and 49 or 50 give 7.
    const int32_t fill = std::clamp((50 - getFreeCapacity()) / 7, 0, 7);
    if (sprite.getProperty(PROP_ACTION) != fill) {
        sprite.setProperty(PROP_ACTION, fill);
        gMapGrid.stampStructure(slot);
    }
}

void StructureRecord::updateMonolith() {
    if (gGameSession.tail.gameOptionWords[GAME_OPTION_ARTEFACTS] == 0) {
        // With the switch off the parts rest and the host delay clears, but the cycle is kept, so
        // the pattern later goes on from the row after it.
        for (int32_t k = 0; k < 3; ++k) parts::start(*this, k, 0);
        hostDelay = 0;
        patternStepBusy = 0;
        return;
    }
    if (hostAlive(*this)) {
        // The delay counts calls in a row without a living host and stands still in the map
        // editor. The 101st such call launches one; after a failed launch the count stays above
        // 100, so the next call tries again.
        hostDelay = 0;
    } else if (gGameMode.state != MAP_EDITOR_STATE && ++hostDelay > 100) {
        launchHost(*this);
        if (hostAlive(*this)) hostDelay = 0;
    }

    bool begun = false;
    if (patternStepBusy == 0) {
        // The row advances before it plays, and an out-of-range cycle returns to row 0.
        cycle = static_cast<int16_t>(cycle >= 0 && cycle < PATTERN_ROWS - 1 ? cycle + 1 : 0);
        // Only parts that are there play; a row with none of its parts
        // there ends at once.
        for (int32_t k = 0; k < 3 && !begun; ++k) begun = PATTERN[cycle][k] != 0 && parts::at(*this, k) != nullptr;
        patternStepBusy = begun ? 1 : 0;
    }
    // Each part goes from rest (0) through its lighting action (1) to a hold and fade (2), then
    // back to rest.
    for (int32_t k = 0; k < 3; ++k) {
        AnimObject* o = parts::at(*this, k);
        if (o == nullptr) continue;
        const int32_t a = o->sprite.getProperty(PROP_ACTION);
        if (a == 0) {
            if (begun && PATTERN[cycle][k] != 0) {
                // The last fade left the shade at 32. It must be 0 here, because action 2 reads 0
                // as still holding.
                o->shadeLevel = 0;
                o->sprite.setProperty(PROP_ACTION, 1);
            }
        } else if (a == 1) {
            if (o->sprite.getProperty(PROP_FINISHED) > 0) {
                o->sprite.setProperty(PROP_ACTION, 2);
                o->holdCounter = 120;
            }
        } else if (a == 2) {
            if (o->shadeLevel == 0) {
                // After 120 calls of holding, the shade jumps to 2, which starts the fade.
                if (--o->holdCounter < 1) o->shadeLevel = 2;
            } else {
                o->shadeLevel = static_cast<int16_t>(o->shadeLevel + 2);
                // The fade adds 2 per call and ends at 32. The first part to get there frees the
                // step, so the next call picks a new row.
                if (o->shadeLevel > 31) {
                    o->sprite.setProperty(PROP_ACTION, 0);
                    patternStepBusy = 0;
                }
            }
        }
    }
}

void StructureRecord::updateCryoUnit() {
    AnimObject* pod = parts::at(*this, 0);
    // A stale pod part counts as empty.
    parts::setIfChanged(*this, 1, pod != nullptr && pod->hasUser() ? 1 : 0);
}

void StructureManager::centreOnRandomMonolith() {
    const int32_t local = gMultiplayerManager.localPlayer;
    int32_t count = 0;
    for (int32_t s = 1; s < slotBound; ++s)
        if (isLiveState(records[s].state) && records[s].owner == local && records[s].type() == MONOLITH) ++count;
    // Also keeps the remainder below from dividing by zero.
    if (count == 0) return;
    // The view is this machine's alone: the pick leaves the shared random
    // table where it was.
    int32_t pick = static_cast<int32_t>(gPresentationRandom.next() % static_cast<uint32_t>(count));
    // The second pass must use the same filter as the count, or the pick could run past the last
    // match.
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.owner != local || r.type() != MONOLITH) continue;
        // The pick counts down over matches only: with 3 monoliths and a draw of 7, pick is 1 and
        // the second one is centred.
        if (pick-- == 0) {
            gMapView.centreOnTile(r.centreX, r.centreY);
            return;
        }
    }
}
