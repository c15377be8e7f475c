// Which behaviour a peep's kind runs each update step, and the steps the
// creature behaviours share.
#include "app/game_mode.h"
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Runs the behaviour that belongs to a peep's or robot's kind, then lets the hazards of its cell
// act on it. The methods after the two dispatchers are steps for creature behaviours:
// takeFirstTick puts a new creature into the idle activity that runIdleStep requires, while
// runDeathStep and runWalkingStep return true when dying or walking has taken up the tick. The
// counting steps add to tallies in the shared game session, and takeSearchedTarget copies the path
// finder's last result into the peep.
constexpr int32_t ACTIVITY_ON_BIKE = 26;
constexpr int32_t ACTIVITY_IDLE = 1;
constexpr int32_t ACTIVITY_KILLED = 2001;
constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t CORRIDOR_TYPE = 93;
constexpr int32_t ACTION_WALK = 1;

}  // namespace

void PeepRecord::updateByKind(int32_t slot) {
    switch (kind) {
    case 55:
    case 56:
    case 58: updateTrooper(); break;
    case 44: updateScavengerRobot(); break;
    case 47: updateProtoraptor(); break;
    case 48: updateAlienChicken(); break;
    case 51: updateKind51Creature(); break;
    case 52: updateProteanWorm(); break;
    case 53: updateFribulanHarvester(); break;
    case 54: updateFribulanOrge(); break;
    case 57: updateDeathAngel(); break;
    case 59: updateVenusianSlug(); break;
    case 60: updateYoungSlug(); break;
    case 61: updateOrox(); break;
    case 62: updateRodent(); break;
    case 63: updateLavaBeetle(); break;
    case 64: updateHyrascus(); break;
    case 65: updateHyrascusYoung(); break;
    case 66: updateCleaningDroid(); break;
    case 67: updateGorilloid(); break;
    case 68: updateCompanion(); break;
    case 69: updateRaider(); break;
    default:
        if (kind >= 1 && kind <= 40) {
            updateColonist();
            // What hides the colonist on screen is shown through; a colonist
            // on a bike is drawn by the bike.
            if (activity != ACTIVITY_ON_BIKE && (screenX != 0 || screenY != 0))
                gMapGrid.markOccludersOfTile(tileX, tileY, slot);
        }
        // Robot kinds (41, 46, 49, 50), 42, 43, 45 and kinds above 69 have
        // no behaviour here.
        break;
    }
    // Runs for every kind, including those without a behaviour, and after the behaviour, so a peep
    // that has just moved is judged by its new cell.
    applyCellHazards();
}

void RobotRecord::updateByKind() {
    switch (kind) {
    case 41: updateNutrientRobot(); break;
    case 46: updateSiliconRobot(); break;
    case 49:
    case 50: updateMiningRobot(); break;
    default: break;
    }
    applyCellHazards();
}

// ---- The creatures' shared steps -------------------------------------------------

void PeepRecord::countThreatNearBase() const {
    // Cells with an area mark are left out. Of the rest, distances 1 to 39 count; 0 and 40 do not.
    if (!isMapCell(cell) || gMapGrid.areaMark[cell] != 0) return;
    const int32_t distance = gMapGrid.baseDistance[1][cell];
    if (distance < 1 || distance > 39) return;
    // The session's tick tally pair, which the flying aliens near the base
    // raise too; the world tick starts it again every tick.
    ++gGameSession.tail.tickTallyPair[0];
    ++gGameSession.tail.tickTallyPair[1];
}

void PeepRecord::countIntrusion() const {
    if (!isMapCell(cell)) return;
    const int32_t first = gMapGrid.structureIndex[cell];
    const StructureRecord& s = gStructureManager.record(first);
    const bool onFloor = gMapGrid.networkStructureIndex[cell] != 0;
    // The cell's first structure matters only if it is a bridge or corridor, while any network
    // floor counts by itself. In both cases the intrusion is booked to the owner of that first
    // structure.
    const bool onWay = first != 0 && (s.typeCopy() == BRIDGE_TYPE || s.typeCopy() == CORRIDOR_TYPE);
    if (!onFloor && !onWay) return;
    // A floor cell whose first index is 0 names the empty record 0: player 0.
    if (s.owner >= 0 && s.owner < PLAYER_RECORDS) ++gGameSession.creaturesInBaseCount[s.owner];
}

bool PeepRecord::isInBaseBand(int32_t lo, int32_t hi) const {
    // The editor state always answers false, so distance rules do not apply there. Both ends of
    // the band are included.
    if (gGameMode.state == MAP_EDITOR_STATE || !isMapCell(cell)) return false;
    const int32_t distance = gMapGrid.baseDistance[1][cell];
    return distance >= lo && distance <= hi;
}

// True on the call that finds ageTicks at 0, and that call also raises it, so a behaviour should
// call this once per tick and keep the result.
bool PeepRecord::takeFirstTick() {
    const bool first = ageTicks == 0;
    ++ageTicks;
    if (first) activity = ACTIVITY_IDLE;
    return first;
}

bool PeepRecord::runDeathStep(int32_t dyingAction, bool leavesBody) {
    if (activity != ACTIVITY_KILLED && dead != 1) return false;
    // The first call only starts the dying animation and returns, because finished still refers to
    // the previous action at that point. Later calls wait for the end before the state changes to
    // fading or deletion.
    if (sprite.action != dyingAction) {
        sprite.setProperty(PROP_ACTION, dyingAction);
        return true;
    }
    if (sprite.finished != 0) state = leavesBody ? PEEP_FADING_OUT : PEEP_TO_DELETE;
    return true;
}

bool PeepRecord::runWalkingStep() {
    if (walking == 0) return false;
    const PeepKindDef* def = kindDef();
    if (def != nullptr) {
        // Written on each walking tick, so a changed delay lasts no longer than the next call.
        // Without a definition both delays stay as they are.
        moveDelay = static_cast<int16_t>(def->moveDelay);
        baseMoveDelay = moveDelay;
    }
    sprite.setProperty(PROP_ACTION, ACTION_WALK);
    return true;
}

void PeepRecord::runIdleStep(int32_t idleAction, int32_t restartBase, int32_t restartSpread) {
    if (activity != ACTIVITY_IDLE) return;
    sprite.setProperty(PROP_ACTION, idleAction);
    // A count of 3 idles through two calls and wanders on the third. The count starts again
    // whether or not wanderNear found a place to go.
    --repeatCount;
    if (repeatCount >= 1) return;
    // The centre follows the creature, so it drifts across the map instead of circling one spot.
    wanderCentre = cell;
    const PeepKindDef* def = kindDef();
    wanderNear(wanderCentre, def != nullptr ? def->wanderRadius : 0);
    // Keeps the remainder below from dividing by 0. Base 100 and spread 50 give a new count from
    // 100 to 149.
    const int32_t spread = restartSpread > 0 ? restartSpread : 1;
    repeatCount = static_cast<int16_t>(restartBase + gRandomTable.next() % spread);
}

void PeepRecord::takeSearchedTarget(int32_t slot, int32_t minDistance, int32_t maxDistance, int32_t maxFlyHeight) {
    // Call this right after the search: the best target lives in the shared path finder, and
    // another search may replace it. Kind, index and serial describe one object and must be copied
    // together, before the refresh that follows.
    attackTargetKind = static_cast<int16_t>(gPathFinder.bestTargetKind);
    attackTargetIndex = static_cast<int16_t>(gPathFinder.bestTargetIndex);
    attackTargetSerial = static_cast<uint32_t>(gPathFinder.bestTargetSerial);
    gPeepManager.refreshPeepTarget(slot, minDistance, maxDistance, maxFlyHeight);
}
