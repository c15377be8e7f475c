#include "world/world_save_blocks.h"

#include "app/save_block_list.h"
#include "world/map_grid.h"

void addWorldSaveBlocks(SaveBlockList& list) {
    list.addValue(3061, gMapGrid.playableSize, false);
    // TODO: the map grid arrays 3001-3006, 3009, 3010, 3012-3015, 3019-3023
    // (3020 unpacked), 3025, 3026, 3107 and 3028, the rotation (3046) and the
    // three ambient values (3062-3064, unpacked); the view position words
    // 3044 and 3045 (unpacked) and the view data 4032 (1,200); the vegetation
    // records 3036 (672,000), ground items 3037 (200,000), breeze cycle 3040
    // (28, unpacked) and per-kind tally 3094 (400).
}
