// What the colonist behaviour and its job stack ask of the structures:
// workplaces for a job, eateries, free amenity places, golf tees and the
// approach tiles.
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t MESS_HALL = 44;
constexpr int32_t CAFE = 45;
constexpr int32_t RESTAURANT = 46;
constexpr int32_t GOLF_TEE = 73;
constexpr int32_t UNUSABLE_DAMAGE = 100;
constexpr int32_t ANNEX_LINK = 1;

bool isBridgeJob(int32_t job) { return job == 18 || job == 19 || job == 20; }

int32_t squaredDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int32_t dx = ax - bx;
    const int32_t dy = ay - by;
    return dx * dx + dy * dy;
}

}  // namespace

int32_t StructureManager::findWorkplaceForJob(int32_t owner, int32_t job, int32_t slot, uint32_t serial) {
    return findOtherWorkplaceForJob(owner, job, slot, serial, 0);
}

int32_t StructureManager::findOtherWorkplaceForJob(int32_t owner, int32_t job, int32_t slot, uint32_t serial,
                                                   int32_t excluded) {
    // TODO: the free work position and the can-operate test of each station
    // mode (the use of structures by peeps); until then every station that
    // takes the job is taken to be free and workable.
    if (isBridgeJob(job)) {
        // The bridge's three stations: the bridge even when excluded.
        int32_t bridge = slot != 0 && isReferenceValid(slot, serial) ? slot : findFirstOfType(owner, BRIDGE);
        const StructureRecord* r = structureAt(bridge);
        if (r == nullptr || !isLiveState(r->state) || r->type() != BRIDGE) return 0;
        return bridge;
    }
    if (slot != 0 && slot != excluded && isReferenceValid(slot, serial) && isLiveState(records[slot].state) &&
        records[slot].jobCode == job)
        return slot;
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (s == excluded || !isLiveState(r.state) || r.owner != owner || r.jobCode != job) continue;
        const StructureTypeDef* def = r.def();
        if (def != nullptr && def->workerActivity != 0) return s;
    }
    return 0;
}

int32_t StructureManager::findNearestEatery(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepRecord(peep);
    if (p == nullptr) return 0;
    int32_t bestHall = 0;
    int32_t bestHallDistance = 0;
    int32_t bestOther = 0;
    int32_t bestOtherDistance = 0;
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        const int32_t type = r.type();
        if (!isLiveState(r.state) || r.owner != p->owner) continue;
        if (type != MESS_HALL && type != CAFE && type != RESTAURANT) continue;
        if (r.operating == 0 || r.damage >= UNUSABLE_DAMAGE) continue;
        const int32_t annex = r.linkSlots[ANNEX_LINK];
        if (annex == 0 || !isReferenceValid(annex, r.linkSerials[ANNEX_LINK]) || records[annex].stockCount == 0)
            continue;
        const int32_t d = squaredDistance(p->tileX, p->tileY, r.centreX, r.centreY);
        if (type == MESS_HALL) {
            if (bestHall == 0 || d < bestHallDistance) {
                bestHall = s;
                bestHallDistance = d;
            }
        } else if (bestOther == 0 || d < bestOtherDistance) {
            bestOther = s;
            bestOtherDistance = d;
        }
    }
    return bestHall != 0 ? bestHall : bestOther;
}

int32_t StructureManager::hasFreeAmenityPlace(int32_t owner) {
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        if (r.state != STRUCTURE_ACTIVE || (owner != -1 && r.owner != owner)) continue;
        const StructureTypeDef* def = r.def();
        if (def == nullptr || def->interest == 0) continue;
        for (int32_t k = def->userPartFirst; k < def->userPartFirst + def->userPartCount; ++k) {
            if (isUserPlaceFree(r, k)) return 1;
        }
    }
    return 0;
}

int32_t StructureManager::findFirstGolfTee(int32_t owner) {
    // TODO: the lowest tee number among the owner's tees (the golf course);
    // until then the first live tee in slot order.
    return findFirstOfType(owner, GOLF_TEE);
}

int32_t StructureManager::findFreeRingTileNearPeep(int32_t, int32_t, int32_t*, int32_t*) {
    // TODO: the approach-tile searches of the structures.
    return 0;
}

int32_t StructureManager::findMarkedRingTileNearPeep(int32_t, int32_t, int32_t, int32_t*, int32_t*) {
    // TODO: the approach-tile searches of the structures.
    return 0;
}

int32_t StructureManager::fixTileTowardsPeep(int32_t structure, int32_t, int32_t* x, int32_t* y) {
    // TODO: the repair of an unreachable tile towards the peep's zone (the
    // approach-tile searches); until then the tile is kept as reachable.
    if (structureAt(structure) == nullptr) return 0;
    return *x != 0 || *y != 0 ? 1 : 0;
}

int32_t StructureManager::getSlotTileForPeep(int32_t structure, int32_t peep, int32_t* x, int32_t* y) {
    const StructureRecord* r = structureAt(structure);
    const PeepRecord* p = gPeepManager.peepRecord(peep);
    if (r == nullptr || p == nullptr) return 0;
    // Two rows of 14 places six tiles below the corner, then columns of 12
    // with a gap of two after the sixth, six tiles right of it.
    const int32_t n = p->gardenSpot;
    if (n < 28) {
        *x = r->tileX + n % 14;
        *y = r->tileY + n / 14 + 6;
    } else {
        const int32_t m = n - 28;
        const int32_t k = m % 12;
        *x = r->tileX + m / 12 + 6;
        *y = r->tileY + k + (k >= 6 ? 2 : 0);
    }
    return 1;
}

int32_t isAnyPeepGolfing(int32_t owner) {
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        if (p.state != PEEP_LIVE || !p.isTourist() || p.owner != owner) continue;
        const int32_t a = p.activity;
        if (a == 255 || a == 256 || a == 260 || a == 261) return 1;
    }
    return 0;
}
