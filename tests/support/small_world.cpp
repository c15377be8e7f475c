#include "support/small_world.h"

#include "gfx/animated_sprite.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace support {

SmallWorld::SmallWorld(int32_t playableSize) {
    gMapGrid.reset();
    gMapView.reset();
    gPathFinder.reset();
    gStructureManager.reset();
    gMapGrid.markRowEnds();
    gMapGrid.setPlayableSize(playableSize);
    gMapView.buildTables();
    gMapView.buildSlotRowTable();
}

int32_t SmallWorld::slot(int32_t x, int32_t y) { return MapView::tileToSlot(x, y); }

uint32_t& SmallWorld::flags(int32_t x, int32_t y) { return gMapGrid.tileFlags[slot(x, y)]; }

SmallWorld& SmallWorld::flagTile(int32_t x, int32_t y, uint32_t flags, bool second) {
    if (!isDiamondTile(x, y)) return *this;
    (second ? gMapGrid.tileFlags2 : gMapGrid.tileFlags)[slot(x, y)] |= flags;
    return *this;
}

void SmallWorld::refreshOnMap(uint32_t flags) {
    if ((flags & TILE_OFF_MAP) != 0) gMapView.buildSlotRowTable();
}

SmallWorld& SmallWorld::flagSquare(int32_t x, int32_t y, int32_t size, uint32_t flags) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) flagTile(x + dx, y + dy, flags, false);
    }
    refreshOnMap(flags);
    return *this;
}

SmallWorld& SmallWorld::flagDiamond(int32_t x, int32_t y, int32_t radius, uint32_t flags) {
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        const int32_t reach = radius - (dy < 0 ? -dy : dy);
        for (int32_t dx = -reach; dx <= reach; ++dx) flagTile(x + dx, y + dy, flags, false);
    }
    refreshOnMap(flags);
    return *this;
}

SmallWorld& SmallWorld::flag2Square(int32_t x, int32_t y, int32_t size, uint32_t flags) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) flagTile(x + dx, y + dy, flags, true);
    }
    return *this;
}

int32_t SmallWorld::build(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t placementArg) {
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return 0;
    return gMapGrid.buildStructure(owner, x, y, structureTypeToItemId(type), def->footprint, placementArg, -1);
}

int32_t SmallWorld::create(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t placementArg) {
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return 0;
    return gStructureManager.createStructure(owner, x, y, 0, type, def->footprint, owner, placementArg);
}

StructureRecord& SmallWorld::structure(int32_t slot) { return gStructureManager.records[slot]; }

int32_t SmallWorld::member(int32_t slot, int32_t k) { return structure(slot).linkSlots[k]; }

AnimObject& SmallWorld::part(int32_t slot, int32_t k) {
    return gStructureManager.animObjects[structure(slot).partIndex[k]];
}

void SmallWorld::setPartAction(int32_t slot, int32_t k, int32_t action) {
    part(slot, k).sprite.setProperty(PROP_ACTION, action);
}

void SmallWorld::setPartFrame(int32_t slot, int32_t k, int32_t frame) {
    part(slot, k).sprite.setProperty(PROP_FRAME, frame);
}

void SmallWorld::setPartEnded(int32_t slot, int32_t k) { part(slot, k).sprite.setProperty(PROP_FINISHED, 1); }

void SmallWorld::setPartOccupants(int32_t slot, int32_t k, int32_t user, int32_t secondUser) {
    AnimObject& o = part(slot, k);
    o.userSlot = static_cast<uint16_t>(user);
    o.secondUserSlot = static_cast<uint16_t>(secondUser);
}

}  // namespace support
