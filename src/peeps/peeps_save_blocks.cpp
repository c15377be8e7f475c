#include "peeps/peeps_save_blocks.h"

#include "app/save_block_list.h"

void addPeepsSaveBlocks(SaveBlockList&) {
    // TODO: the names and templates 3089, peep records 3090, robot records
    // 3091 and the spawn points 3119 and their count 3120.
}
