#include "world/world_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_save_blocks.h"

namespace {

// One check for all the grid's blocks: the list runs a fix-up shared by
// several blocks once per load.
void repairGridAfterLoad() {
    const int32_t repaired = gMapGrid.repairAfterLoad();
    if (repaired > 0) std::fprintf(stderr, "nembrel: map grid: %d entries out of range cleared\n", repaired);
    // The emitters follow the flags that came in.
    gMapGrid.collectEmitterTiles();
}

// A file of the original format carries player 1's fog only: the other
// players start from the same map. Whatever a load brings may lie above the
// fog it replaced.
void fillMissingFogAfterLoad() {
    gMapGrid.noteFogRaised();
    if (gSaveDataFile.carriedBlock(FOG_OTHER_PLAYERS_BLOCK)) return;
    for (int32_t p = 1; p < FOG_PLAYERS; ++p) std::memcpy(gMapGrid.fog[p], gMapGrid.fog[0], MAP_TILE_COUNT);
}

void repairTileEffectsAfterLoad() {
    const int32_t repaired = gMapGrid.repairTileEffectsAfterLoad();
    if (repaired > 0) std::fprintf(stderr, "nembrel: map grid: %d ambient values out of range cleared\n", repaired);
}

// The light map is the view's, stamped in a frame's last tick and reset
// every frame: its block is written as zeros, and what a load brings is
// dropped.
uint8_t gLightSavedImage[MAP_TILE_COUNT];

void clearLightImage() { std::memset(gLightSavedImage, 0, sizeof gLightSavedImage); }

void clearGridViewMarks() { gMapGrid.clearViewMarks(); }

void repairViewAfterLoad() { gMapView.repairAfterLoad(); }

void takeViewCorner() { gMapView.scrollToFileCorner(); }

// The pending rows and pass counts as block 3204 holds them.
struct RebuildRowsImage {
    int32_t firstRow;
    int32_t lastRow;
    int32_t restampPending;
    int32_t terrainPending;
};
static_assert(sizeof(RebuildRowsImage) == 16);
RebuildRowsImage gRebuildRowsImage;

constexpr uint8_t REBUILD_MARK_MAX = 3;
constexpr int32_t REBUILD_PASS_COUNT_MAX = 1;

void takeRebuildRowsImage() {
    gRebuildRowsImage = {gPathFinder.rebuildRowFirst, gPathFinder.rebuildRowLast, gMapGrid.restampPending,
                         gMapGrid.terrainPending};
}

// A mark above 3 is one no pass writes: it would hold its tile in the
// rebuild for passes to come.
void repairRebuildMarksAfterLoad() {
    int32_t repaired = 0;
    for (uint8_t& mark : gMapGrid.rebuildMark)
        if (mark > REBUILD_MARK_MAX) {
            mark = REBUILD_MARK_MAX;
            ++repaired;
        }
    if (repaired > 0) std::fprintf(stderr, "nembrel: map grid: %d rebuild marks out of range lowered\n", repaired);
}

// The rows are either the empty range or rows of the map; anything else
// leaves no rows pending, and a count outside 0-1 becomes 1.
void applyRebuildRowsAfterLoad() {
    RebuildRowsImage& image = gRebuildRowsImage;
    const bool empty = image.firstRow == REBUILD_ROWS_EMPTY_FIRST && image.lastRow == 0;
    const bool rows = image.firstRow >= 0 && image.firstRow <= image.lastRow && image.lastRow < MAP_ROWS;
    if (empty || rows) {
        gPathFinder.rebuildRowFirst = image.firstRow;
        gPathFinder.rebuildRowLast = image.lastRow;
    } else {
        std::fprintf(stderr, "nembrel: map grid: pending rebuild rows %d-%d out of range dropped\n", image.firstRow,
                     image.lastRow);
        gPathFinder.resetRebuildRows(0);
    }
    const auto count = [](int32_t c) { return c < 0 || c > REBUILD_PASS_COUNT_MAX ? 1 : c; };
    gMapGrid.restampPending = count(image.restampPending);
    gMapGrid.terrainPending = count(image.terrainPending);
    std::memset(&image, 0, sizeof image);
}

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
    addGridArray(list, TILE_FLAGS_2_BLOCK, g.tileFlags2);
    list.setBeforeSave(TILE_FLAGS_2_BLOCK, clearGridViewMarks);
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
    list.add(3101, gLightSavedImage, sizeof gLightSavedImage, true, clearLightImage);
    // The fog: player 1's map as the format has it, and ours of players 2-4.
    list.add(FOG_PLAYER_1_BLOCK, g.fog[0], MAP_TILE_COUNT, true, fillMissingFogAfterLoad);
    uint8_t* otherPlayersFog = reinterpret_cast<uint8_t*>(g.fog) + MAP_TILE_COUNT;
    list.add(FOG_OTHER_PLAYERS_BLOCK, otherPlayersFog, (FOG_PLAYERS - 1) * MAP_TILE_COUNT, true,
             fillMissingFogAfterLoad);
    // The ambient events' tick counter and countdowns, and (ours) the decay
    // sweep's cursor, without which a loaded game would decay out of step.
    list.addValue(3062, g.emitterTickCounter, false, repairTileEffectsAfterLoad);
    list.addValue(3063, g.emitterCountdownA, false, repairTileEffectsAfterLoad);
    list.addValue(3064, g.emitterCountdownB, false, repairTileEffectsAfterLoad);
    list.addValue(DECAY_CURSOR_BLOCK, g.decaySweepCursor, false, repairTileEffectsAfterLoad);
    list.addValue(3046, g.rotation, false, repairGridAfterLoad);
    list.addValue(3061, g.playableSize, false, repairGridAfterLoad);
    // The view position words, and the view data nothing reads. The words
    // are the corner of an 800 x 600 view, so that a file opens on the same
    // place at every display size.
    gMapView.scrollToFileCorner();
    list.addValue(3044, gMapView.fileCornerX, false, repairViewAfterLoad);
    list.addValue(3045, gMapView.fileCornerY, false, repairViewAfterLoad);
    list.setBeforeSave(3044, takeViewCorner);
    list.addValue(4032, gMapView.viewData, true, repairViewAfterLoad);
    list.add(REBUILD_MARKS_BLOCK, g.rebuildMark, sizeof g.rebuildMark, true, repairRebuildMarksAfterLoad);
    list.addValue(REBUILD_ROWS_BLOCK, gRebuildRowsImage, false, applyRebuildRowsAfterLoad);
    list.setBeforeSave(REBUILD_ROWS_BLOCK, takeRebuildRowsImage);
    // The vegetation records 3036, ground items 3037, breeze cycle 3040 and
    // per-kind tally 3094.
    addVegetationSaveBlocks(list);
}
