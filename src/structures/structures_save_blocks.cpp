#include "structures/structures_save_blocks.h"

#include "app/save_block_list.h"

void addStructuresSaveBlocks(SaveBlockList&) {
    // TODO: the structure records 3081 and the animated objects 3082.
}
