// What the map grid's placement, moving and removal of structures use of
// the structure records: creating a record, references, links, removal and
// the sight requests. The structure records build the rest of each around
// these (the units and per-type set-up of a new structure, the slot bound
// and the corridor limit, the bridge cache).
#include <cstdlib>

#include "app/call_trace.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Players whose request words a record may name.
bool isPlayerSlot(int32_t player) { return player >= 0 && player < STRUCTURE_PLAYERS; }

void flagSightNear(StructureManager& m, int32_t tileX, int32_t tileY, int32_t reach) {
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        StructureRecord& r = m.records[s];
        if (!isLiveState(r.state) || r.sightRefresh != 0) continue;
        if (std::abs(r.tileX - tileX) < reach && std::abs(r.tileY - tileY) < reach) r.sightRefresh = 1;
    }
}

}  // namespace

int32_t StructureManager::createStructure(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t type,
                                          int32_t footprint, int32_t, int32_t placementArg) {
    // TODO: the corridor limit of 500 free slots, the slot bound, and the
    // units, craft, requests and part actions each type sets up.
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr || !isDiamondTile(x, y) || !isPlayerSlot(owner)) return 0;
    int32_t slot = 0;
    for (int32_t s = 1; s < STRUCTURE_SLOTS && slot == 0; ++s)
        if (records[s].state == STRUCTURE_FREE) slot = s;
    if (slot == 0) return 0;

    StructureRecord& r = records[slot];
    r = StructureRecord{};
    r.serial = gGameMode.nextSerial++;
    r.slot = static_cast<int16_t>(slot);
    r.createdTick = static_cast<uint32_t>(gGameMode.gameTick);
    r.tileX = static_cast<int16_t>(x);
    r.tileY = static_cast<int16_t>(y);
    r.state = STRUCTURE_NEW;
    r.owner = static_cast<int16_t>(owner);
    r.ownerCopy = r.owner;
    r.cell = MapView::tileToSlot(x, y);
    r.pixelX = static_cast<int16_t>(8 * x);
    r.pixelY = static_cast<int16_t>(8 * y);
    r.height = static_cast<int16_t>(z);
    r.sprite.bind(animationDef(static_cast<int32_t>(def->animation)));
    r.sprite2.bind(animationDef(static_cast<int32_t>(def->animation2)));
    r.definition = def;
    r.type() = static_cast<int16_t>(type);
    r.typeCopy() = r.type();
    r.hitPoints = def->maxHitPoints;
    r.maxHitPoints = def->maxHitPoints;
    r.hitPercent = 100;
    r.sightRefresh = 1;
    r.placementArg = static_cast<uint16_t>(placementArg);
    const int32_t half = footprint / 2;
    r.centreX = static_cast<uint16_t>(x + half);
    r.centreY = static_cast<uint16_t>(y + half);
    r.centreCell = isDiamondTile(x + half, y + half) ? static_cast<uint32_t>(MapView::tileToSlot(x + half, y + half))
                                                     : static_cast<uint32_t>(r.cell);
    r.randomValue = gRandomTable.next();
    if (def->variantCount > 0)
        r.variantOffset = static_cast<uint16_t>((r.randomValue % def->variantCount) * footprint * footprint);
    for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) {
        const StructurePartEntry& p = def->parts[k];
        if (p.def <= 0) continue;
        const int32_t part = createAnimObject(owner, x + p.dx, y + p.dy, p.def, slot);
        if (part == 0) continue;
        r.partIndex[k] = static_cast<uint16_t>(part);
        r.partSerial[k] = animObjects[part].serial;
        animObjects[part].sprite.setProperty(PROP_FACING, p.facing);
    }
    return slot;
}

StructureRecord* StructureManager::structureAt(int32_t slot) {
    return slot >= 1 && slot < STRUCTURE_SLOTS ? &records[slot] : nullptr;
}

bool StructureManager::isLiveReference(int32_t slot, uint32_t serial) const {
    if (slot < 1 || slot >= STRUCTURE_SLOTS) return false;
    const StructureRecord& r = records[slot];
    return r.serial == serial && isLiveState(r.state);
}

void StructureManager::detachLinks(int32_t slot) {
    StructureRecord* r = structureAt(slot);
    if (r == nullptr) return;
    r->state = STRUCTURE_DOOMED;
    const int32_t back = r->backLinkIndex;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        StructureRecord* other = structureAt(r->linkSlots[k]);
        if (other == nullptr || other == r || other->serial != r->linkSerials[k]) continue;
        if (back < STRUCTURE_LINKS && other->linkSlots[back] == slot) {
            other->linkSlots[back] = 0;
            other->linkSerials[back] = 0;
        }
    }
}

void StructureManager::removeStructure(int32_t slot) {
    // TODO: the structure records' removal; this one frees the parts,
    // takes the structure off the grid and clears the record.
    StructureRecord* r = structureAt(slot);
    if (r == nullptr || r->state == STRUCTURE_FREE) return;
    if (isPlayerSlot(r->owner)) powerDirty[r->owner] = 1;
    for (int32_t k = 0; k < STRUCTURE_PARTS; ++k) {
        AnimObject* part = animObject(r->partIndex[k]);
        if (part != nullptr && r->partIndex[k] != 0 && part->serial == r->partSerial[k]) part->free();
    }
    gMapGrid.unstampStructure(slot, 1);
    *r = StructureRecord{};
}

void StructureManager::refogAndRefreshSight(int32_t tileX, int32_t tileY, int32_t size) {
    refogFootprintArea(tileX, tileY, size);
    flagSightNear(*this, tileX, tileY, 60);
}

void StructureManager::requestSightRefreshNear(int32_t tileX, int32_t tileY) { flagSightNear(*this, tileX, tileY, 60); }

int32_t StructureManager::isNearTypeOrNone(int32_t player, int32_t tileX, int32_t tileY, int32_t radius, int32_t type) {
    // TODO: the force fields' own measure of "within the radius"; this one
    // takes the squared distance between the top corners.
    bool any = false;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.owner != player || r.type() != type) continue;
        any = true;
        const int32_t dx = r.tileX - tileX;
        const int32_t dy = r.tileY - tileY;
        if (dx * dx + dy * dy <= radius * radius) return 1;
    }
    return any ? 0 : 1;
}

void StructureRecord::requestSightRefreshNearby() {
    sightRefresh = 1;
    if (powered != 0) return;
    sightRefresh = -1;
    flagSightNear(gStructureManager, tileX, tileY, type() == 97 ? 60 : 30);
}

int32_t onLifeSupportRemoved(int32_t) { return 0; }

void unmarkGolfArea(int32_t tileX, int32_t tileY) {
    // TODO: the golf course clears TileFlag 0x2 around the tee or hole.
    app::traceCall("unmarkGolfArea", tileX, tileY, 0);
}

void refogFootprintArea(int32_t tileX, int32_t tileY, int32_t n) {
    // TODO: the fog maps: fog 255 over rows y-2 .. y+n+1, columns x-2 ..
    // x+n+1 of the owner's map (on-map tiles only), and the fog-changed flag.
    app::traceCall("refogFootprintArea", tileX, tileY, n);
}

bool partHasUser(const AnimObject&) {
    // TODO: the part's four user words, once animated parts keep them.
    return false;
}
