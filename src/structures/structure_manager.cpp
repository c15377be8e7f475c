/*
 * Answers questions about the structure table by slot number, with the slot's serial wherever a
 * reference could be stale. The reference checks come first and the searches, link lookup and unit
 * release build on them, so range and serial are tested before a record is trusted. Scans start at
 * slot 1 and stop below the shared slotBound; 0 is the answer for no structure. Construction and
 * reset both lead through the same clearing of records and animated objects.
 */
#include "structures/structure_manager.h"

#include <memory>

#include "session/game_session.h"
#include "structures/structure_types.h"

StructureManager gStructureManager;

StructureManager::StructureManager() {
    clearAllRecords();
    clearAnimObjects();
}

void StructureManager::clearAllRecords() {
    for (StructureRecord& r : records) r = StructureRecord{};
    // The bound opens to the full table, so scans miss nothing until it is narrowed elsewhere.
    slotBound = STRUCTURE_SLOTS;
}

bool StructureManager::isReferenceValid(int32_t slot, uint32_t serial) const {
    // The range test must stay first, as it guards the array index. The serial then tells a reused
    // slot from the one remembered: a reference to slot 12 with serial 7 fails once that slot
    // carries serial 9.
    return slot >= 1 && slot < STRUCTURE_SLOTS && records[slot].serial == serial;
}

bool StructureManager::isLiveReference(int32_t slot, uint32_t serial) const {
    return isReferenceValid(slot, serial) && isLiveState(records[slot].state);
}

StructureRecord* StructureManager::structureAt(int32_t slot) {
    return slot >= 1 && slot < STRUCTURE_SLOTS ? &records[slot] : nullptr;
}

const StructureRecord& StructureManager::record(int32_t slot) const {
    // Slot 0 stands in for a bad slot, so callers can read without a null test; its record has to
    // stay empty for that.
    return slot >= 1 && slot < STRUCTURE_SLOTS ? records[slot] : records[0];
}

AnimObject* StructureManager::validPart(const StructureRecord& s, int32_t k) {
    if (k < 0 || k >= STRUCTURE_PARTS) return nullptr;
    AnimObject* o = animObject(s.partIndex[k]);
    return o != nullptr && o->serial == s.partSerial[k] ? o : nullptr;
}

bool StructureManager::isUserPlaceFree(const StructureRecord& s, int32_t k) {
    const AnimObject* place = validPart(s, k);
    // A missing or replaced part counts as not free, so nobody is sent to a place that is gone.
    return place != nullptr && !place->hasUser();
}

int32_t StructureManager::findFirstOfType(int32_t owner, int32_t type) {
    return findFirstOfEitherType(owner, type, type);
}

int32_t StructureManager::findFirstOfEitherType(int32_t owner, int32_t typeA, int32_t typeB) {
    constexpr int32_t BRIDGE = 35;
    if ((typeA == BRIDGE || typeB == BRIDGE) && owner >= 0 && owner < STRUCTURE_PLAYERS) {
        // The bridge writes its own slot here every tick. A cached bridge
        // counts only while it is live, as the scan below would take it.
        const PlayerRecord& p = gGameSession.players[owner];
        const int32_t cached = p.bridgeCacheSlot;
        if (isLiveReference(cached, p.bridgeCacheSerial)) {
            const int32_t t = records[cached].type();
            // The cache wins over slot order: asked for types 35 and 40, a live bridge in slot 200
            // is returned even if a type 40 stands in slot 12.
            if (t == typeA || t == typeB) return cached;
        }
    }
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || r.owner != owner) continue;
        if (r.type() == typeA || r.type() == typeB) return slot;
    }
    return 0;
}

int32_t StructureManager::isShielded(int32_t, int32_t) {
    // TODO: a live defence shield (type 80) within a squared tile distance
    // below 729, with the defence structures.
    return 0;
}

uint16_t StructureManager::nextBayNumber(int32_t slot) {
    constexpr int32_t MEDICAL_BAY = 52;
    const StructureRecord* self = structureAt(slot);
    if (self == nullptr || slotBound < 2) return 1;
    int32_t highest = 0;
    for (int32_t s = 1; s < slotBound; ++s) {
        const StructureRecord& r = records[s];
        // Leaving out the slot itself keeps a bay's old number from raising its new one. Gaps are
        // not refilled: other bays numbered 1 and 3 give 4.
        if (s == slot || r.state != STRUCTURE_ACTIVE || r.type() != MEDICAL_BAY || r.owner != self->owner) continue;
        if (r.bayNumber > highest) highest = r.bayNumber;
    }
    return static_cast<uint16_t>(highest + 1);
}

int32_t StructureManager::getMainLink(int32_t slot) {
    const StructureRecord* r = structureAt(slot);
    if (r == nullptr || !isLiveState(r->state)) return 0;
    // The member that has work, else the group's main structure as stored.
    for (int32_t i = 0; i < STRUCTURE_LINKS; ++i) {
        const int32_t link = r->linkSlots[i];
        if (link == 0 || !isReferenceValid(link, r->linkSerials[i])) continue;
        const StructureTypeDef* def = records[link].def();
        if (def != nullptr && def->workerActivity != 0) return link;
    }
    return r->linkSlots[0];
}

uint32_t StructureManager::serialOf(int32_t slot) {
    const StructureRecord* r = structureAt(slot);
    // Only a free slot gives 0 here; a structure being destroyed still reports its serial, unlike
    // in interestOf, which wants a live one.
    return r != nullptr && r->state != STRUCTURE_FREE ? r->serial : 0;
}

void StructureManager::releaseUnitIfNamed(int32_t structure, uint32_t serial, int32_t unit, uint32_t unitSerial) {
    if (!isReferenceValid(structure, serial)) return;
    StructureRecord& r = records[structure];
    // Both unit words must match, so a late release cannot clear the claim of another unit that
    // has since taken the structure.
    if (r.unitIndex != unit || r.unitSerial != unitSerial) return;
    r.unitIndex = 0;
    r.unitSerial = 0;
}

int32_t StructureManager::interestOf(int32_t structure) {
    const StructureRecord* r = structureAt(structure);
    const StructureTypeDef* def = r != nullptr && isLiveState(r->state) ? r->def() : nullptr;
    return def != nullptr ? def->interest : 0;
}

int32_t StructureManager::stockOf(int32_t structure, int32_t goodsKind) {
    const StructureRecord* r = structureAt(structure);
    if (r == nullptr || r->state == STRUCTURE_FREE || goodsKind < 0 || goodsKind >= STRUCTURE_GOODS_KINDS) return 0;
    return r->goods[goodsKind];
}

AnimObject* StructureManager::animObject(int32_t slot) {
    return slot >= 1 && slot < ANIM_OBJECT_SLOTS ? &animObjects[slot] : nullptr;
}

void StructureManager::reset() {
    // Rebuilt in place: the records are too large for a temporary.
    std::destroy_at(this);
    // Running the constructor again also restores the in-class defaults of fields its body never
    // touches, such as the dirty flags and countdowns. The object keeps its address, but whatever
    // was read from it before is out of date.
    std::construct_at(this);
}
