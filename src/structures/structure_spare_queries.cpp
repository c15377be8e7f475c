// Queries of the structure manager that nothing in the game asks yet:
// random picks among two or three types, a free bed, the nearest free
// correction pods and cash machine, stores with room, a goods sum over the
// warehouses, a work position, the peeps waiting at a structure and the
// frozen sleeper of a cryo seat. They follow the scan rules of the
// queries the game does ask: slots in ascending order, the first of equals.
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"

namespace {

constexpr int32_t SHUTTLE_PAD = 9;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t BED = 42;
constexpr int32_t COUNSELLING_POD = 53;
constexpr int32_t DETENTION_POD = 59;
constexpr int32_t TYPE_95 = 95;
constexpr int32_t IMPORT_BAY = 100;
constexpr int32_t CASH_MACHINE = 127;
constexpr int32_t DAMAGED = 100;
constexpr int32_t WAITING_AT_STRUCTURE = 66;
constexpr int32_t FROZEN = 297;
constexpr int32_t FROZEN_NEXT = 298;
constexpr int32_t LAST_CHARACTER_KIND = 40;

int64_t squaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return int64_t{x1 - x2} * (x1 - x2) + int64_t{y1 - y2} * (y1 - y2);
}

bool isUsable(const StructureRecord& r) { return r.operating != 0 && r.damage < DAMAGED; }

// The k-th (k one draw of the main cursor) of the owner's live structures
// whose type the test accepts; no draw when there is none.
template <typename Accept>
int32_t pickRandomOfOwner(StructureManager& m, int32_t owner, Accept accept) {
    int32_t count = 0;
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (isLiveState(r.state) && r.owner == owner && accept(r.type())) ++count;
    }
    if (count == 0) return 0;
    int32_t k = gRandomTable.next() % count;
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (!isLiveState(r.state) || r.owner != owner || !accept(r.type())) continue;
        if (k-- == 0) return slot;
    }
    return 0;
}

// The nearest operating, undamaged structure of the type and the peep's
// owner whose user place is free, by squared distance from the peep's tile
// to the structure's centre.
int32_t nearestFreeOfType(StructureManager& m, const PeepRecord& p, int32_t type) {
    int32_t best = 0;
    int64_t bestDistance = 0;
    for (int32_t slot = 1; slot < m.slotBound; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (r.type() != type || !isLiveState(r.state) || r.owner != p.owner || !isUsable(r)) continue;
        const int32_t place = r.def() != nullptr ? r.def()->userPartFirst : 0;
        if (!m.isUserPlaceFree(r, place)) continue;
        const int64_t d = squaredDistance(p.tileX, p.tileY, r.centreX, r.centreY);
        if (best == 0 || d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

int32_t StructureManager::pickRandomOfEitherType(int32_t owner, int32_t typeA, int32_t typeB) {
    return pickRandomOfOwner(*this, owner, [=](int32_t t) { return t == typeA || t == typeB; });
}

int32_t StructureManager::pickRandomOfThreeTypes(int32_t owner, int32_t typeA, int32_t typeB, int32_t typeC) {
    return pickRandomOfOwner(*this, owner, [=](int32_t t) { return t == typeA || t == typeB || t == typeC; });
}

int32_t StructureManager::findFreeBed(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != owner || r.type() != BED) continue;
        const PeepRecord* occupant = gPeepManager.peepInSlot(r.unitIndex);
        const bool live = occupant != nullptr && occupant->serial == r.unitSerial;
        if (!live && r.unitIndex != 0) {
            // The sleeper has gone: the bed forgets it.
            r.unitIndex = 0;
            r.unitSerial = 0;
        }
        if (!live && isUsable(r)) return slot;
    }
    return 0;
}

void StructureManager::findNearestFreeCorrectionPods(int32_t peep, int32_t* detentionPod, int32_t* counsellingPod) {
    *detentionPod = 0;
    *counsellingPod = 0;
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return;
    *detentionPod = nearestFreeOfType(*this, *p, DETENTION_POD);
    *counsellingPod = nearestFreeOfType(*this, *p, COUNSELLING_POD);
}

int32_t StructureManager::findNearestFreeCashMachine(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    return p != nullptr ? nearestFreeOfType(*this, *p, CASH_MACHINE) : 0;
}

int32_t StructureManager::findType95WithRoom(int32_t owner) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (isLiveState(r.state) && r.owner == owner && r.type() == TYPE_95 && r.getFreeCapacity() > 0) return slot;
    }
    return 0;
}

int32_t StructureManager::findImportBayWithRoom(int32_t shuttlePad) {
    const StructureRecord* pad = structureAt(shuttlePad);
    if (pad == nullptr || !isLiveState(pad->state) || pad->type() != SHUTTLE_PAD) return 0;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        const int32_t bay = pad->linkSlots[k];
        if (bay == 0 || !isReferenceValid(bay, pad->linkSerials[k])) continue;
        const StructureRecord& r = records[bay];
        if (r.type() == IMPORT_BAY && r.getFreeCapacity() > 0) return bay;
    }
    return 0;
}

int32_t StructureManager::sumWarehouseGoods(int32_t owner, int32_t goodsKind) {
    if (!isPlainGoodsKind(goodsKind)) return 0;
    int32_t sum = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (isLiveState(r.state) && r.owner == owner && r.type() == WAREHOUSE) sum += r.goods[goodsKind];
    }
    return sum;
}

int32_t StructureManager::findNextPeepWaitingAt(int32_t after, int32_t owner, int32_t structure, uint32_t serial) {
    const int32_t first = after < 0 ? 1 : after + 1;
    for (int32_t s = first; s < PEEP_SLOTS; ++s) {
        const PeepRecord* p = gPeepManager.peepInSlot(s);
        if (p == nullptr || p->owner != owner || p->kind < 1 || p->kind > LAST_CHARACTER_KIND) continue;
        if (p->activity != WAITING_AT_STRUCTURE) continue;
        if (p->assignedStructure == structure && p->assignedStructureSerial == serial) return s;
    }
    return 0;
}

int32_t StructureRecord::isWorkPositionFree() const { return hasFreeWorkPosition(0); }

void StructureRecord::advanceFrozenUser(int32_t part) {
    if (part < 0 || part >= STRUCTURE_PARTS) return;
    const AnimObject* seat = gStructureManager.validPart(*this, part);
    if (seat == nullptr) return;
    PeepRecord* p = gPeepManager.peepInSlot(seat->userSlot);
    if (p != nullptr && p->activity == FROZEN) p->activity = FROZEN_NEXT;
}
