// The ways a structure goes away: condemned (state 3, released by the next
// building tick), released or removed at once, demolished with its links;
// and the links of a placement group kept honest while it does.
#include "app/game_mode.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "world/map_grid.h"

namespace {

// Takes structures off the map, either by marking them doomed or by freeing them at once, and
// keeps the links between them usable meanwhile. Release, removal and demolition all end in
// freeStructure, which frees the parts, takes the footprint off the grid and then resets the
// record. A link is a slot paired with a serial, and the pair is checked before use because the
// slot may have changed hands. The sight helpers just set a flag on nearby records, and the craft
// queue is a chain of flies whose head sits in the structure's record.
constexpr int32_t CORRIDOR = 93;
constexpr int32_t BRIDGE = 35;
// Structures whose top corner lies closer than this on both axes re-apply
// their sight when one near them goes.
constexpr int32_t SIGHT_REFRESH_REACH = 60;
constexpr int32_t FOOTPRINT_REFOG_MARGIN = 2;

}  // namespace

void StructureManager::condemnWithLinks(int32_t slot) {
    StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    r->state = STRUCTURE_DOOMED;
    for (int32_t i = 0; i < STRUCTURE_LINKS; ++i) {
        const int32_t link = r->linkSlots[i];
        if (!isReferenceValid(link, r->linkSerials[i])) continue;
        StructureRecord& other = records[link];
        // A linked bridge outlives the structure that goes; it is doomed here just when it is the
        // slot passed in.
        if (other.state == STRUCTURE_FREE || other.type() == BRIDGE) continue;
        other.state = STRUCTURE_DOOMED;
    }
}

void StructureManager::condemnAllOfOwner(int32_t player) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        if (records[slot].state != STRUCTURE_FREE && records[slot].owner == player) condemnWithLinks(slot);
    }
}

// Dooms the structure and erases it from the records it links to, which themselves stay standing.
// backLinkIndex is the position this structure holds in their link tables; a value past the table
// means there is nothing to erase.
void StructureManager::detachLinks(int32_t slot) {
    StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    r->state = STRUCTURE_DOOMED;
    const int32_t back = r->backLinkIndex;
    if (back >= STRUCTURE_LINKS) return;
    for (int32_t i = 0; i < STRUCTURE_LINKS; ++i) {
        const int32_t link = r->linkSlots[i];
        if (link == slot || !isReferenceValid(link, r->linkSerials[i])) continue;
        StructureRecord& other = records[link];
        // The entry is cleared if it still names this slot; otherwise another structure's link
        // would be lost.
        if (other.linkSlots[back] != slot) continue;
        other.linkSlots[back] = 0;
        other.linkSerials[back] = 0;
    }
}

void StructureManager::releaseStructure(int32_t slot) { freeStructure(slot, 0); }

void StructureManager::removeStructure(int32_t slot) { freeStructure(slot, 1); }

// The record is reset last: validPart reads it, and the grid is given just the slot number, so
// whatever it needs from the record must still be there.
void StructureManager::freeStructure(int32_t slot, int32_t flag) {
    StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    // The owner indexes powerDirty, so a value outside the player range is skipped.
    if (r->owner >= 0 && r->owner < STRUCTURE_PLAYERS) powerDirty[r->owner] = 1;
    for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) {
        if (r->partIndex[k] == 0) continue;
        if (AnimObject* o = validPart(*r, k)) o->free();
    }
    // The grid puts the fog back and asks the neighbours to see again.
    gMapGrid.unstampStructure(slot, flag);
    records[slot] = StructureRecord{};
}

void StructureManager::refogAndRefreshSight(int32_t tileX, int32_t tileY, int32_t size, int32_t player) {
    refogFootprintArea(player, tileX, tileY, size);
    requestSightRefreshNear(tileX, tileY);
}

// The square reaches two tiles past the footprint on each side: n = 3 at (10, 20) covers (8, 18)
// to (14, 24). Near the map's edge the corners passed on can lie outside the map.
void refogFootprintArea(int32_t player, int32_t tileX, int32_t tileY, int32_t n) {
    gMapGrid.refogSquare(player, tileX - FOOTPRINT_REFOG_MARGIN, tileY - FOOTPRINT_REFOG_MARGIN,
                         tileX + n - 1 + FOOTPRINT_REFOG_MARGIN, tileY + n - 1 + FOOTPRINT_REFOG_MARGIN);
}

void StructureManager::requestSightRefreshNear(int32_t tileX, int32_t tileY) {
    requestSightRefreshWithin(tileX, tileY, SIGHT_REFRESH_REACH);
}

void StructureManager::requestSightRefreshWithin(int32_t tileX, int32_t tileY, int32_t reach) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        // A request already pending is kept, so a -1 from requestSightReapplyAll is not turned
        // into a 1.
        if (!isLiveState(r.state) || r.sightRefresh != 0) continue;
        const int32_t dx = r.tileX - tileX;
        const int32_t dy = r.tileY - tileY;
        // Both bounds are exclusive and the area is a square: a reach of 60 accepts corner
        // differences from -59 to 59 on each axis.
        if (dx > -reach && dx < reach && dy > -reach && dy < reach) {
            r.sightRefresh = 1;
        }
    }
}

// Unlike the nearby request, this overwrites a pending 1 with -1.
void StructureManager::requestSightReapplyAll() {
    for (int32_t slot = 1; slot < slotBound; ++slot)
        if (isLiveState(records[slot].state)) records[slot].sightRefresh = -1;
}

void StructureManager::demolish(int32_t slot, int32_t force) {
    StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    // The links are copied first: releasing a member zeroes its record.
    uint16_t links[STRUCTURE_LINKS];
    uint32_t serials[STRUCTURE_LINKS];
    for (int32_t i = 0; i < STRUCTURE_LINKS; ++i) {
        links[i] = r->linkSlots[i];
        serials[i] = r->linkSerials[i];
    }
    if (r->owner >= 0 && r->owner < STRUCTURE_PLAYERS) powerDirty[r->owner] = 1;
    // A corridor goes alone unless forced; other types take their direct links with them, but not
    // the links of those links.
    if (r->type() != CORRIDOR || force != 0) {
        for (int32_t i = 0; i < STRUCTURE_LINKS; ++i) {
            const int32_t link = links[i];
            if (link == slot || !isReferenceValid(link, serials[i])) continue;
            // The state test also covers a slot listed twice, which is already free the second
            // time.
            if (records[link].state == STRUCTURE_FREE || records[link].type() == BRIDGE) continue;
            releaseStructure(link);
        }
    }
    releaseStructure(slot);
}

void StructureManager::refreshFootprintsWithLinks(int32_t slot) {
    StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    for (int32_t i = 0; i < STRUCTURE_LINKS; ++i) {
        const int32_t link = r->linkSlots[i];
        if (link == slot || !isReferenceValid(link, r->linkSerials[i])) continue;
        if (records[link].state != STRUCTURE_FREE) gMapGrid.refreshStructureSurroundings(link);
    }
    gMapGrid.refreshStructureSurroundings(slot);
}

// Appends the fly at the tail of the chain. With 5 -> 9 queued, adding 12 walks to 9, whose next
// is 0, then writes 9 -> 12 and 12 -> 0. A fly met on the way is already queued and is not added
// again.
void StructureRecord::addCraftToQueue(int32_t fly) {
    const int32_t pool = units::flySlotCount();
    if (fly <= 0 || fly >= pool) return;
    // A head of 0 or outside the pool counts as an empty queue, and the fly becomes the new head.
    if (craftQueueHead == 0 || craftQueueHead >= pool) {
        craftQueueHead = static_cast<uint16_t>(fly);
        units::setCraftQueueNext(fly, 0);
        return;
    }
    // A queue read from a file may loop: the walk never takes more steps
    // than the pool has flies, and a link outside the pool ends the queue.
    int32_t last = craftQueueHead;
    for (int32_t steps = 0; steps < pool; ++steps) {
        if (last == fly) return;
        const int32_t next = units::craftQueueNext(last);
        if (next <= 0 || next >= pool) {
            units::setCraftQueueNext(last, fly);
            units::setCraftQueueNext(fly, 0);
            return;
        }
        last = next;
    }
}
