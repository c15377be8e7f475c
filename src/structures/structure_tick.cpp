// The building tick: the per-player passes, every record's common timers,
// pending deletions, the behaviour of each active structure's type,
// interior structures kept in step with their floor, and the sight passes.
#include <bitset>

#include "app/game_mode.h"
#include "editor/map_editor.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"

namespace {

constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t AIR_NOMINAL = 360000;
constexpr int32_t NOTICE_TICKS = 80;
constexpr int32_t POST_146 = 146;
constexpr int32_t GOLF_TEE = 73;
constexpr int32_t GOLF_HOLE = 115;
constexpr int32_t FOOD_COUNTER = 19;
constexpr int32_t WEAPON_CELL = 113;
constexpr int32_t DAMAGED = 100;

// The structure of the floor index under a cell, other than the record
// itself; null when none stands there.
StructureRecord* floorUnder(const StructureRecord& r) {
    // A cell outside the map would index past the floor index, so such a record counts as having
    // no floor. The slot comparison below keeps a floor, whose own cell names itself, from
    // becoming its own floor.
    if (r.cell < 0 || r.cell >= MAP_TILE_COUNT) return nullptr;
    const int32_t floor = gMapGrid.networkStructureIndex[r.cell];
    if (floor == r.slot) return nullptr;
    StructureRecord* f = gStructureManager.structureAt(floor);
    return f != nullptr && f->state != STRUCTURE_FREE ? f : nullptr;
}

// The amount a structure adds to its floor this tick: a worker who is
// really at work (an activity that is not a multiple of 5), or the first
// occupied place among the user parts.
int32_t perTickAmount(StructureManager& m, const StructureRecord& r, const StructureTypeDef& def) {
    if (def.workerJob != 0) {
        // A worker reference is trusted only with its serial: a reused peep
        // slot adds another peep's work to nothing.
        const int32_t activity = units::peepActivity(r.workerIndex, r.workerSerial);
        // Activity 12 leaves 2 when divided by 5 and yields the full amount; activity 10 leaves 0
        // and yields nothing. A negative activity or worker slot 0 also gives 0.
        return r.workerIndex != 0 && activity >= 0 && activity % 5 != 0 ? def.amountPerTick : 0;
    }
    if (def.useKind == 0) return 0;
    // The first occupied place settles the result, so three users add no more than one.
    for (int32_t k = def.userPartFirst; k < def.userPartFirst + def.userPartCount; ++k) {
        const AnimObject* o = m.validPart(r, k);
        if (o != nullptr && o->hasUser()) return def.amountPerTick;
    }
    return 0;
}

}  // namespace

// Works in a fixed order: player totals are cleared, the record loop rebuilds them while running
// timers, deletions and behaviour, and sight follows once every record has had its turn. The
// shared countdowns step last, so all records in one pass see the same value.
void StructureManager::tick() {
    for (int32_t player = 1; player <= 4; ++player) {
        balancePower(player);
        updateConditionStats(player);
        gSkirmishPlayers.clearStructureList(player);
        PlayerRecord& p = gGameSession.players[player];
        // Both copies take the counts gathered since the last clearing and must stay ahead of the
        // zeroing below, or they would always read 0.
        p.airSupplyFactor = static_cast<int16_t>(p.oxygenPlantTicks);
        p.powerStationEnabled = static_cast<int16_t>(p.powerPlantTicks);
        p.airNominal = AIR_NOMINAL;
        p.radarPresent = 0;
        p.structureCount = 0;
        p.plantTickCount = 0;
        p.runningPlantCount = 0;
        p.oxygenPlantTicks = 0;
        p.domeCount = 0;
        p.bedTickCount = 0;
        p.powerPlantTicks = 0;
        p.interiorDamagedCount = 0;
        p.interiorRoleCount = 0;
    }
    rebuildForceFieldNetwork();
    markGolfAreas();

    // One tick in ten, slotBound becomes one past the highest used slot: 38 when slot 37 is the
    // last, 0 when none is used. The scan covers the whole table, so the bound can grow as well as
    // shrink.
    if (gGameMode.gameTick % 10 == 5) {
        int32_t highest = 0;
        for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot)
            if (records[slot].state != STRUCTURE_FREE) highest = slot;
        slotBound = highest == 0 ? 0 : highest + 1;
    }

    liveCount = 0;
    bool alarmRestamped = false;
    // A record that turns active on this tick gets nothing else on it, its
    // sight included.
    std::bitset<STRUCTURE_SLOTS> turnedActive;
    const bool latePlayersActive = gGameSession.latePlayersActive();
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        ++liveCount;
        if (r.state == STRUCTURE_NEW) {
            r.state = STRUCTURE_ACTIVE;
            turnedActive[static_cast<size_t>(slot)] = true;
            continue;
        }
        const StructureTypeDef& def = *r.def();
        // A floor due to go waits while something stands on it. checkFloorClear marks what stands
        // there for deletion; a marked structure in a higher slot can still be demolished in this
        // pass, one in a lower slot next tick, and the floor tests again then.
        if (def.isFloor != 0 && (r.deleteNow() == 1 || r.state == STRUCTURE_DOOMED) && checkFloorClear(slot) == 0)
            continue;
        if (r.deleteNow() == 1) {
            demolish(slot, 0);
            continue;
        }
        if (r.state == STRUCTURE_DOOMED) {
            releaseStructure(slot);
            continue;
        }
        // The lists were emptied at the start of the tick, so each surviving structure registers
        // anew. This comes before the late-player test, which keeps the structures of players 3
        // and 4 listed even while they are otherwise idle.
        gSkirmishPlayers.registerStructure(slot);
        if ((r.owner == 3 || r.owner == 4) && !latePlayersActive) continue;

        // Counting from 0, the icon goes on the 81st tick. The counter is not reset here, so a new
        // notice needs it set back to 0 to get its full time.
        if (r.noticeIcon != 0 && ++r.noticeTicks > NOTICE_TICKS) r.noticeIcon = 0;
        ++r.age;
        if (r.countdown > 0) --r.countdown;

        if (def.alarmAction != 0) {
            const bool alert = gGameSession.players[r.owner].alertMode != 0;
            const int32_t action = r.sprite.getProperty(PROP_ACTION);
            // Saving only on the change into the alarm matters: on a second alert tick the current
            // action is already the alarm one, and saving it would lose the action to return to.
            if (alert && action != def.alarmAction) {
                r.savedAction = static_cast<uint16_t>(action);
                r.sprite.setProperty(PROP_ACTION, def.alarmAction);
                gMapGrid.stampStructure(slot);
                alarmRestamped = true;
            } else if (!alert && action == def.alarmAction) {
                r.sprite.setProperty(PROP_ACTION, r.savedAction);
                gMapGrid.stampStructure(slot);
                alarmRestamped = true;
            }
        }

        if (def.amountPerTick != 0) {
            if (StructureRecord* floor = floorUnder(r)) {
                // Slot order decides whether this lands before or after the floor's own behaviour
                // in the same pass. The sum is kept in 16 bits and wraps at 65536.
                floor->floorAmount = static_cast<uint16_t>(floor->floorAmount + perTickAmount(*this, r, def));
            }
        }

        PlayerRecord& owner = gGameSession.players[r.owner];
        // Outdoor structures without hit points enter neither count, nor do interior ones with no
        // worker job and no use.
        if (r.maxHitPoints > 0 && def.isInterior == 0) {
            ++owner.structureCount;
        } else if (def.isInterior != 0 && (def.workerJob != 0 || def.useKind != 0) && r.typeCopy() != POST_146) {
            ++owner.interiorRoleCount;
            if (r.damage >= DAMAGED) ++owner.interiorDamagedCount;
        }

        // A result of 1 ends the record's turn, skipping the surround, restamp and floor steps
        // below. Behaviour may also free the record, hence the state test that follows.
        if (r.runBehaviour() == 1) continue;

        if (r.state == STRUCTURE_FREE) continue;
        // The countdown acts on the pass where it stands one step from zero: set to 3, it updates
        // every structure reaching this point on the third pass; set to -3, only floors.
        if (surroundCountdown == 1 || (surroundCountdown == -1 && def.isFloor != 0))
            gMapGrid.updateStructureSurroundTiles(r.tileX, r.tileY, def.footprint, r.owner);
        if (r.restampRequest != 0) {
            r.markInteriorApproachTiles();
            gMapGrid.stampStructure(slot);
            r.restampRequest = 0;
        }
        if (def.isInterior != 0) {
            // The floor's value replaces whatever the structure's own behaviour set. A floor in a
            // higher slot has not run yet, so its change arrives one tick later.
            if (const StructureRecord* floor = floorUnder(r)) r.operating = floor->operating;
        }
    }

    // While sight is held back, pending reapply bits and the tick accumulators stay as they are
    // until a pass that runs.
    const bool sightRuns = gGameMode.state != MAP_EDITOR_STATE || gMapEditor.timedPreviewFlag != 0;
    if (sightRuns) {
        // After a load that did not bring some players' fog, their live
        // structures see again, as if each had asked; player 0's see into
        // every map.
        const uint32_t reapplyFor = sightReapplyPending;
        sightReapplyPending = 0;
        for (int32_t slot = 1; slot < slotBound; ++slot) {
            StructureRecord& r = records[slot];
            if (r.state == STRUCTURE_FREE) continue;
            r.lastTickAmount = r.tickAccumulator;
            r.tickAccumulator = 0;
            if (turnedActive[static_cast<size_t>(slot)]) continue;
            // Bits are numbered by player: a mask of 6 covers players 1 and 2. An owner outside 1
            // to 4 answers to any set bit.
            const bool ownerAsked = r.owner >= 1 && r.owner <= 4 ? (reapplyFor & (1u << r.owner)) != 0 : reapplyFor != 0;
            if (ownerAsked && isLiveState(r.state)) r.sightRefresh = -1;
            // A negative request means put the fog back first, then see; a positive one means only
            // see. Setting it to 1 hands the structure to the next loop.
            if (r.sightRefresh < 0) {
                r.sightRefresh = 1;
                if (r.def()->sightMode == 0)
                    refogStructureArea(slot);
                else
                    refogAroundStructure(slot);
            }
        }
        // Seeing needs its own loop: if fogging and seeing alternated, a later structure's fog
        // could cover what an earlier one had just revealed.
        for (int32_t slot = 1; slot < slotBound; ++slot) {
            StructureRecord& r = records[slot];
            if (r.state == STRUCTURE_FREE || r.sightRefresh == 0 || turnedActive[static_cast<size_t>(slot)]) continue;
            r.sightRefresh = 0;
            const int32_t mode = r.def()->sightMode;
            if (mode == 0)
                applySight(slot);
            else
                gPathFinder.revealStructureSight(slot, mode < 0 ? mode : r.sightRadius);
            gMinimap.restartRedraw(1);
        }
    }

    rebuildForceFieldNetwork();
    if (surroundCountdown > 0)
        --surroundCountdown;
    else if (surroundCountdown < 0)
        ++surroundCountdown;
    if (alarmRestamped) gMapGrid.requestRebuild();
    if (corridorRefreshCountdown != 0) --corridorRefreshCountdown;
}

// Returns 1 when no tile of the footprint carries anything but the floor, and also when the slot
// has no type. Otherwise it returns 0 after marking the structures found; it deletes nothing
// itself.
int32_t StructureManager::checkFloorClear(int32_t slot) {
    const StructureRecord* floor = structureAt(slot);
    const StructureTypeDef* def = floor != nullptr ? floor->def() : nullptr;
    if (def == nullptr) return 1;
    int32_t clear = 1;
    for (int32_t dy = 0; dy < def->footprint; ++dy) {
        for (int32_t dx = 0; dx < def->footprint; ++dx) {
            if (!isDiamondTile(floor->tileX + dx, floor->tileY + dy)) continue;
            const int32_t cell = MapView::tileToSlot(floor->tileX + dx, floor->tileY + dy);
            const int32_t top = gMapGrid.structureIndex[cell];
            // Both indexes naming the same structure means nothing stands above the floor on this
            // tile.
            if (top == gMapGrid.networkStructureIndex[cell]) continue;
            clear = 0;
            if (StructureRecord* above = structureAt(top)) {
                if (above->state != STRUCTURE_FREE) above->deleteNow() = 1;
            }
        }
    }
    return clear;
}

// Called on a floor: flags the tiles from which the interior structures on it are approached.
// Flags are only added here, never cleared.
void StructureRecord::markInteriorApproachTiles() {
    StructureManager& m = gStructureManager;
    for (int32_t s = 1; s < m.slotBound; ++s) {
        const StructureRecord& r = m.records[s];
        if (!isLiveState(r.state) || r.def() == nullptr || r.def()->isInterior == 0) continue;
        if (r.linkSlots[0] != s) continue;
        if (r.cell < 0 || r.cell >= MAP_TILE_COUNT || gMapGrid.networkStructureIndex[r.cell] != slot) continue;
        const StructureTypeDef& def = *r.def();
        for (int32_t i = 0; i < STRUCTURE_APPROACH_TILES; ++i) {
            const StructureTileOffset& t = def.approachTiles[i];
            // A zero offset ends the list, so entries after it are ignored. For a structure at
            // (40, 22), offset (-1, 2) flags tile (39, 24).
            if (t.dx == 0 && t.dy == 0) break;
            const int32_t x = r.tileX + t.dx;
            const int32_t y = r.tileY + t.dy;
            if (isDiamondTile(x, y)) gMapGrid.tileFlags[MapView::tileToSlot(x, y)] |= TILE_PART_SPOT;
        }
    }
}

// Kept apart from tick(), which does not call it. Only the exact active state qualifies, so new
// and doomed records are passed over.
void StructureManager::runLateTypePass() {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (r.state != STRUCTURE_ACTIVE) continue;
        if (r.typeCopy() == FOOD_COUNTER)
            r.showFoodCounter();
        else if (r.typeCopy() == WEAPON_CELL)
            r.updateWeaponCell();
    }
}

void StructureManager::markGolfAreas() {
    // setUpType raises this flag for types 73 and 115. One pass then covers all live structures of
    // both types, however many were placed, and later ticks skip the scan.
    if (golfPassFlag == 0) return;
    golfPassFlag = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || (r.type() != GOLF_TEE && r.type() != GOLF_HOLE)) continue;
        gPathFinder.setGolfFlagNear(r.centreX, r.centreY, 1);
    }
}
