// Structures on the grid: placing a placement group, stamping and taking
// structures off, their surround and entrance marks, and the refog of a
// square. Only what the structure manager needs of them so far is here.
#include "app/call_trace.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t CORRIDOR = 93;

// The footprint's tiles into the structure indexes and the record's
// footprint slots, in the order of the square iteration.
void enterFootprint(MapGrid& grid, int32_t slot) {
    StructureRecord* r = gStructureManager.structureAt(slot);
    const StructureTypeDef* def = r != nullptr ? r->def() : nullptr;
    if (def == nullptr) return;
    const int32_t size = def->footprint > SQUARE_MAX_SIZE ? SQUARE_MAX_SIZE : def->footprint;
    for (int32_t i = 0; i < size * size; ++i) {
        const SquareEntry& e = grid.squareEntry(i, size);
        const int32_t x = r->tileX + e.dx;
        const int32_t y = r->tileY + e.dy;
        if (!isDiamondTile(x, y)) continue;
        const int32_t cell = MapView::tileToSlot(x, y);
        if (i < FOOTPRINT_SLOTS) r->footprintSlots[i] = static_cast<uint32_t>(cell);
        if (def->isFloor != 0) grid.networkStructureIndex[cell] = static_cast<uint16_t>(slot);
        grid.structureIndex[cell] = static_cast<uint16_t>(slot);
        grid.structureTypeByte[cell] = static_cast<uint8_t>(r->type());
    }
    StructureManager& m = gStructureManager;
    if (r->owner >= 0 && r->owner < STRUCTURE_PLAYERS &&
        (def->powerUse != 0 || r->type() == OXYGEN_PLANT || r->type() == CORRIDOR)) {
        m.powerDirty[r->owner] = 1;
    }
    m.fieldsDirty = 1;
}

}  // namespace

int32_t MapGrid::buildStructure(int32_t player, int32_t x, int32_t y, int32_t item, int32_t footprint,
                                int32_t shapeArg, int32_t, int32_t appearanceAction, int32_t appearanceFrame) {
    // TODO: the placement test, the price, clearing the ground, corridor
    // pieces, the occupancy bits, rebuild marks, edge and surround shapes,
    // placement spots, entrance marks and path cells, and stamping the
    // footprints (the map grid footprints work). What is here creates the
    // group's records, links them and enters them into the indexes.
    StructureManager& m = gStructureManager;
    const int32_t type = itemIdToStructureType(item);
    const StructureTypeDef* def = structureTypeDef(type);
    if (def == nullptr) return 0;
    const StructureAppearance look{appearanceAction, appearanceFrame};
    partNumber = 0;
    const int32_t main = m.createStructure(player, x, y, 0, type, footprint, player, shapeArg, look);
    if (main == 0) return 0;
    lastStructureCreated = main;
    StructureRecord& head = m.records[main];
    head.linkSlots[0] = static_cast<uint16_t>(main);
    head.linkSerials[0] = head.serial;
    head.backLinkIndex = 0;
    head.jobCode = static_cast<uint16_t>(def->workerJob);
    head.useCode = static_cast<uint16_t>(def->useKind);
    head.buildItemId = static_cast<uint16_t>(item);
    enterFootprint(*this, main);

    const int32_t members = def->groupCount < STRUCTURE_LINKS ? def->groupCount : STRUCTURE_LINKS;
    if (members > 1 && def->isAllowedForPlayer(player) != 0) {
        for (int32_t k = 1; k < members; ++k) {
            const StructureGroupEntry& e = def->group[k];
            const StructureTypeDef* part = structureTypeDef(e.type);
            if (part == nullptr) {
                placementBlocked = 1;
                return 0;
            }
            partNumber = k;
            const int32_t s = m.createStructure(player, x + e.dx, y + e.dy, 0, e.type, part->footprint, player,
                                                shapeArg, look);
            if (s == 0) return 0;
            StructureRecord& member = m.records[s];
            head.linkSlots[k] = static_cast<uint16_t>(s);
            head.linkSerials[k] = member.serial;
            member.backLinkIndex = static_cast<uint16_t>(k);
            member.jobCode = static_cast<uint16_t>(def->workerJob);
            member.useCode = static_cast<uint16_t>(def->useKind);
            member.buildItemId = static_cast<uint16_t>(item);
            enterFootprint(*this, s);
        }
        // Every member knows all the others.
        for (int32_t k = 1; k < members; ++k) {
            StructureRecord& member = m.records[head.linkSlots[k]];
            for (int32_t i = 0; i < members; ++i) {
                member.linkSlots[i] = head.linkSlots[i];
                member.linkSerials[i] = head.linkSerials[i];
            }
        }
    }
    partNumber = 0;
    return main;
}

void MapGrid::stampStructure(int32_t slot) {
    // TODO: the structure's sprites into layers 0-2 (the map grid
    // footprints work).
    app::traceCall("MapGrid::stampStructure", slot);
}

void MapGrid::unstampStructure(int32_t slot, int32_t flag) {
    // TODO: the entrance marks, the occupancy bits and the square around
    // the footprint, the type's own map effects, placement spots, surround
    // tiles, rubble, path cells, rebuild marks, zones, the minimap and the
    // base distance (the map grid footprints work). The structure manager
    // puts the fog back and asks for sight itself. What is here takes the
    // footprint out of the indexes, so that a floor below is on top again.
    app::traceCall(flag == 0 ? "MapGrid::unstampStructure(release)" : "MapGrid::unstampStructure(remove)", slot);
    const StructureRecord* r = gStructureManager.structureAt(slot);
    const StructureTypeDef* def = r != nullptr ? r->def() : nullptr;
    if (def == nullptr) return;
    for (int32_t dy = 0; dy < def->footprint; ++dy) {
        for (int32_t dx = 0; dx < def->footprint; ++dx) {
            if (!isDiamondTile(r->tileX + dx, r->tileY + dy)) continue;
            const int32_t cell = MapView::tileToSlot(r->tileX + dx, r->tileY + dy);
            if (networkStructureIndex[cell] == slot) networkStructureIndex[cell] = 0;
            if (structureIndex[cell] == slot) structureIndex[cell] = networkStructureIndex[cell];
        }
    }
}

void MapGrid::updateStructureSurroundTiles(int32_t x, int32_t, int32_t, int32_t) {
    // TODO: the surround shapes of the ring outside the footprint (the map
    // grid footprints work).
    app::traceCall("MapGrid::updateStructureSurroundTiles", x);
}

void MapGrid::refreshStructureSurroundings(int32_t slot) {
    // TODO: the two rings outside the footprint cleared and their path
    // cells updated (the map grid footprints work).
    app::traceCall("MapGrid::refreshStructureSurroundings", slot);
}

void MapGrid::markStructureEntrance(int32_t slot) {
    // TODO: the entrance bit on the footprint tile of the entrance table
    // (the map grid footprints work).
    app::traceCall("MapGrid::markStructureEntrance", slot);
}

void MapGrid::clearStructureEntrance(int32_t slot, int32_t) {
    // TODO: the entrance bits cleared over the footprint (the map grid
    // footprints work).
    app::traceCall("MapGrid::clearStructureEntrance", slot);
}
