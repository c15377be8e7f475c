#include "world/world_save_blocks.h"

#include <cstdio>

#include "app/save_block_list.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_save_blocks.h"

namespace {

// One check for all the grid's blocks: the list runs a fix-up shared by
// several blocks once per load.
void repairGridAfterLoad() {
    const int32_t repaired = gMapGrid.repairAfterLoad();
    if (repaired > 0) std::fprintf(stderr, "nembrel: map grid: %d entries out of range cleared\n", repaired);
}

void clearGridViewMarks() { gMapGrid.clearViewMarks(); }

void repairViewAfterLoad() { gMapView.repairAfterLoad(); }

template <class T>
void addGridArray(SaveBlockList& list, int16_t id, T& array, bool packed = true) {
    list.add(id, &array, static_cast<uint32_t>(sizeof array), packed, repairGridAfterLoad);
}

}  // namespace

void addWorldSaveBlocks(SaveBlockList& list) {
    MapGrid& g = gMapGrid;
    addGridArray(list, 3001, g.spriteLayers[0].frame);
    addGridArray(list, 3002, g.spriteLayers[0].set);
    addGridArray(list, 3003, g.spriteLayers[1].frame);
    addGridArray(list, 3004, g.spriteLayers[1].set);
    addGridArray(list, 3005, g.spriteLayers[2].frame);
    addGridArray(list, 3006, g.spriteLayers[2].set);
    addGridArray(list, 3009, g.tileFlags);
    addGridArray(list, 3010, g.groundDetail);
    addGridArray(list, 3012, g.vegIndex);
    addGridArray(list, 3013, g.animObjectHead);
    addGridArray(list, 3014, g.damageMark);
    addGridArray(list, 3015, g.terrainCode);
    addGridArray(list, 3019, g.tileFlags2);
    list.setBeforeSave(3019, clearGridViewMarks);
    addGridArray(list, 3020, g.tileVariant, false);
    addGridArray(list, 3021, g.reservedWords);
    addGridArray(list, 3022, g.peepCellHead);
    addGridArray(list, 3023, g.robotCellHead);
    addGridArray(list, 3025, g.flyCellHead);
    addGridArray(list, 3026, g.structureIndex);
    addGridArray(list, 3107, g.networkStructureIndex);
    addGridArray(list, 3028, g.structureTypeByte);
    // Filed among the map search arrays, but the grid's own.
    addGridArray(list, 3033, g.forceField);
    addGridArray(list, 3083, g.surroundOwner);
    addGridArray(list, 3095, g.edgeShape);
    addGridArray(list, 3101, g.light);
    list.addValue(3046, g.rotation, false, repairGridAfterLoad);
    list.addValue(3061, g.playableSize, false, repairGridAfterLoad);
    // The view position words, and the view data nothing reads.
    list.addValue(3044, gMapView.scrollX, false, repairViewAfterLoad);
    list.addValue(3045, gMapView.scrollY, false, repairViewAfterLoad);
    list.addValue(4032, gMapView.viewData, true, repairViewAfterLoad);
    // TODO: the three ambient values (3062-3064, unpacked) with the tile
    // effects.
    // The vegetation records 3036, ground items 3037, breeze cycle 3040 and
    // per-kind tally 3094.
    addVegetationSaveBlocks(list);
}
