#include "flies/flies_save_blocks.h"

#include "app/save_block_list.h"

void addFliesSaveBlocks(SaveBlockList&) {
    // TODO: the fly blocks 3038, 3084, 3113 and 3114.
}
