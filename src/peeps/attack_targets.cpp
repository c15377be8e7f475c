// The tracked target of the peeps that fight, the colonists' alarm check,
// and whether someone is walking to a cell.
#include <algorithm>

#include "app/geometry.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

// The kind decides which pool attackTargetIndex refers to. A point has no record behind it, just
// the stored coordinates.
enum TargetKindValue : int16_t {
    TARGET_NONE = 0,
    TARGET_FLY = 1,
    TARGET_PEEP = 2,
    TARGET_ROBOT = 3,
    TARGET_STRUCTURE = 4,
    TARGET_POINT = 5,
    TARGET_VEGETATION = 6,
};

// Plants are aimed at this fixed height; their own height is not used.
constexpr int32_t VEGETATION_AIM_HEIGHT = 18;
constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t CORRIDOR_TYPE = 93;
constexpr int32_t ACTIVITY_ON_GUARD = 351;
constexpr int32_t GUARD_CHECK_STEPS = 20;
constexpr int32_t ENEMY_SEARCH_LEVELS = 12;
constexpr int32_t ORDER_GUARD = 59;

// The target's record while it still carries the serial and is not dead.
WorldObject* liveTarget(int32_t kind, int32_t index, uint32_t serial) {
    // Index 0 means no target, whatever the kind.
    if (index == 0) return nullptr;
    WorldObject* target = nullptr;
    switch (kind) {
    case TARGET_FLY: target = gFlyPool.flyInSlot(index); break;
    case TARGET_PEEP: target = gPeepManager.peepInSlot(index); break;
    case TARGET_ROBOT: target = gPeepManager.robotInSlot(index); break;
    case TARGET_STRUCTURE: target = gStructureManager.structureAt(index); break;
    case TARGET_VEGETATION: target = gVegetationManager.recordInSlot(index); break;
    default: return nullptr;
    }
    // Slots are used again for new objects. The serial tells the object first aimed at from a
    // later one in the same slot, so a fighter does not switch to a stranger.
    if (target == nullptr || target->state == 0 || target->serial != serial || target->dead != 0) return nullptr;
    return target;
}

// Every kind from fly to vegetation except the point.
bool hasRecord(int32_t kind) { return kind >= TARGET_FLY && kind <= TARGET_VEGETATION && kind != TARGET_POINT; }

}  // namespace

// First moves the aim to where the target is now, then gives the target up if it is out of range.
// A target that has died or whose slot has changed hands is cleared at once. Giving up means only
// setting the kind to TARGET_NONE; index, serial and coordinates stay behind. The last parameter
// is unused.
void PeepManager::refreshPeepTarget(int32_t slot, int32_t minDistance, int32_t maxDistance, int32_t) {
    PeepRecord* p = peepRecord(slot);
    if (p == nullptr) return;
    const int32_t kind = p->attackTargetKind;
    if (hasRecord(kind)) {
        WorldObject* t = liveTarget(kind, p->attackTargetIndex, p->attackTargetSerial);
        if (t == nullptr) {
            p->attackTargetKind = TARGET_NONE;
            return;
        }
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = t->height;
        switch (kind) {
        case TARGET_FLY: {
            x = t->pixelX;
            y = t->pixelY;
            const FlyTypeDef* def = flyTypeDef(t->kindCopy);
            // The aim is the middle of the body: a height of 10 and a body of 7 give 13. Without a
            // type definition the aim stays at the base height.
            z += (def != nullptr ? def->bodyHeight : 0) / 2;
            break;
        }
        case TARGET_PEEP:
        case TARGET_ROBOT: {
            // Aim points are in pixels, 8 to a tile. A fly already has a pixel position; the other
            // kinds are converted.
            x = t->tileX * 8;
            y = t->tileY * 8;
            const PeepKindDef* def = peepKindDef(t->kindCopy);
            z += (def != nullptr ? def->value59 : 0) / 2;
            break;
        }
        case TARGET_STRUCTURE: {
            // The cast holds because this kind's record came from structureAt. The centre is used
            // since a building may cover several tiles.
            const StructureRecord* s = static_cast<const StructureRecord*>(t);
            x = s->centreX * 8;
            y = s->centreY * 8;
            const StructureTypeDef* def = s->def();
            z += (def != nullptr ? def->height : 0) / 2;
            break;
        }
        default:
            x = t->tileX * 8;
            y = t->tileY * 8;
            z = VEGETATION_AIM_HEIGHT;
            break;
        }
        p->attackTargetX = static_cast<int16_t>(x);
        p->attackTargetY = static_cast<int16_t>(y);
        p->attackTargetZ = static_cast<int16_t>(z);
    }
    // Structures are never dropped for distance. A point gets here with its coordinates unchanged
    // and is tested like a moving target.
    if (p->attackTargetKind == TARGET_NONE || p->attackTargetKind == TARGET_STRUCTURE) return;
    // axisDistance leaves its result in gGeometry, so it must be read before the next call
    // overwrites it.
    gGeometry.axisDistance(p->tileX, p->tileY, p->attackTargetX / 8, p->attackTargetY / 8);
    const int32_t d = gGeometry.majorDistance;
    // Distances count from 1, the peep's own tile. With limits of 2 and 10, a d of 1 to 9 keeps
    // the target, while 0 and 10 lose it.
    if (d + 1 < minDistance || d + 1 > maxDistance) p->attackTargetKind = TARGET_NONE;
}

// Deals damage to the tracked target if it is still alive. A point or an empty target has no
// record, so nothing happens.
void PeepRecord::hitTarget(int32_t damage) {
    const int32_t kind = attackTargetKind;
    WorldObject* t = liveTarget(kind, attackTargetIndex, attackTargetSerial);
    if (t == nullptr) return;
    switch (kind) {
    case TARGET_FLY:
    case TARGET_PEEP:
    case TARGET_ROBOT: {
        // The ground is the attacker of a fly; peeps and robots know theirs.
        t->takeDamage(damage, kind == TARGET_FLY ? -1 : owner);
        // The kill is judged after the damage, by the hit points left. It counts only for an owner
        // other than 0 against a hostile one, and only for flies, peeps and robots.
        if (owner != 0 && gSkirmishPlayers.areHostile(owner, t->owner) != 0 && t->hitPoints == 0)
            gGameSession.recordKill(owner);
        break;
    }
    case TARGET_STRUCTURE:
        gMapGrid.damageStructureAtTile(t->cell, t->tileX, t->tileY, damage, 0, owner, 0, 1);
        break;
    case TARGET_VEGETATION: t->takeDamage(damage, owner); break;
    default: break;
    }
}

// Returns 1 only when a guard order was set. The cheap tests come first and the enemy search last.
// While no creatures were counted in the base, the rest counter stands still as well.
int32_t PeepRecord::runAlarmCheck() {
    const PlayerRecord* ownerRecord = gGameSession.player(owner);
    if (ownerRecord == nullptr || gGameSession.creaturesInBaseCountPrevious[owner] == 0) return 0;
    if (guardRest > 0) --guardRest;
    // After a look the counter is 20, and the twentieth call after that brings it to 0 and looks
    // again.
    if (guardRest != 0) return 0;
    if (activity >= 10000 || activity == ACTIVITY_ON_GUARD) return 0;
    // Set before the remaining tests, so a peep that fails one of them also waits the full 20
    // calls. The activity test above comes earlier and leaves the counter at 0.
    guardRest = GUARD_CHECK_STEPS;
    if (headingToWork != 0 && walking == 0) return 0;
    if (!isMapCell(cell)) return 0;
    // Outdoors, in a dome, on a corridor or on the bridge the look goes on.
    if (gMapGrid.networkStructureIndex[cell] == 0) {
        const int32_t standing = gMapGrid.structureIndex[cell];
        if (standing != 0) {
            const int32_t type = gStructureManager.record(standing).typeCopy();
            if (type != CORRIDOR_TYPE && type != BRIDGE_TYPE) return 0;
        }
    }
    if (gPathFinder.findVisibleEnemyPeep(owner, cell, ENEMY_SEARCH_LEVELS) == 0) return 0;
    setPendingOrder(ORDER_GUARD, 0);
    return 1;
}

namespace {

// Shared by peeps and robots. The bound is one past the last slot to search and is cut to the
// array's size; slot 0 is skipped, so a bound below 2 means there is nobody.
template <class Record, size_t N>
bool anyHeadingTo(Record (&records)[N], uint32_t bound, int32_t x, int32_t y) {
    if (bound < 2) return false;
    const uint32_t end = std::min<uint32_t>(bound, static_cast<uint32_t>(N));
    for (uint32_t s = 1; s < end; ++s) {
        const Record& r = records[s];
        // Only someone still walking counts, and only with exactly this tile as the target.
        if (r.state != 0 && r.pathState == PATH_WALKING && r.targetX == x && r.targetY == y) return true;
    }
    return false;
}

bool tileOfCell(int32_t cell, int32_t* x, int32_t* y) {
    // A cell off the map leaves x and y unset; the callers' && then skips the search.
    if (cell < 0 || cell >= MAP_TILE_COUNT) return false;
    MapView::slotToTile(cell, x, y);
    return true;
}

}  // namespace

bool PeepManager::isPeepHeadingToCell(int32_t cell) {
    int32_t x = 0;
    int32_t y = 0;
    return tileOfCell(cell, &x, &y) && anyHeadingTo(peeps, peepSlotBound, x, y);
}

bool PeepManager::isRobotHeadingToCell(int32_t cell) {
    int32_t x = 0;
    int32_t y = 0;
    return tileOfCell(cell, &x, &y) && anyHeadingTo(robots, robotSlotBound, x, y);
}

bool PeepManager::isCellADestination(int32_t cell) { return isPeepHeadingToCell(cell) || isRobotHeadingToCell(cell); }

// Counts robots tied to a deposit, whether still on the way or already there. Slot 0 or less gives
// 0 at once, otherwise robots without a deposit would match on their zero index.
int32_t PeepManager::countRobotsOnDeposit(int32_t vegSlot) {
    if (vegSlot <= 0) return 0;
    int32_t count = 0;
    const uint32_t end = std::min<uint32_t>(robotSlotBound, static_cast<uint32_t>(ROBOT_SLOTS));
    for (uint32_t s = 1; s < end; ++s) {
        const RobotRecord& r = robots[s];
        if (r.state == 0) continue;
        // Kind 46 keeps the deposit in targetIndex, kinds 49 and 50 in depositIndex. A robot has
        // one kind, so it is counted once at most.
        if (r.kind == 46 && r.targetIndex == vegSlot) ++count;
        if ((r.kind == 49 || r.kind == 50) && r.depositIndex == vegSlot) ++count;
    }
    return count;
}
