#include "search/search_save_blocks.h"

#include "app/save_block_list.h"

void addSearchSaveBlocks(SaveBlockList&) {
    // TODO: the map search arrays 3024, 3027, 3029, 3030 and 3034, and the
    // path search blocks 3047 and 3092.
}
