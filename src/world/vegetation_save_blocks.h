#pragma once
// The vegetation's blocks of saved games and maps: 3036 the record slots,
// 3037 the ground items, 3040 the breeze cycle, 3094 the per-kind tally.
// Each is a byte image in the stored layout, filled from the records just
// before a file is written and read back, checked, after a load.
#include <cstddef>
#include <cstdint>

#include "world/vegetation_manager.h"

class SaveBlockList;

constexpr int16_t VEG_RECORDS_BLOCK_ID = 3036;
constexpr int16_t GROUND_ITEMS_BLOCK_ID = 3037;
constexpr int16_t BREEZE_BLOCK_ID = 3040;
constexpr int16_t VEG_TALLY_BLOCK_ID = 3094;

constexpr size_t VEG_RECORDS_BLOCK_BYTES = VEG_RECORD_SLOTS * VEG_RECORD_SAVED_BYTES;
constexpr size_t GROUND_ITEMS_BLOCK_BYTES = GROUND_ITEM_SLOTS * GROUND_ITEM_SAVED_BYTES;
constexpr size_t VEG_TALLY_BLOCK_BYTES = VEG_KIND_TALLY_SIZE * 4;
static_assert(VEG_RECORDS_BLOCK_BYTES == 672000);
static_assert(GROUND_ITEMS_BLOCK_BYTES == 200000);
static_assert(VEG_TALLY_BLOCK_BYTES == 400);

struct VegetationBlockImages {
    uint8_t records[VEG_RECORDS_BLOCK_BYTES];
    uint8_t groundItems[GROUND_ITEMS_BLOCK_BYTES];
    uint8_t breeze[BREEZE_CYCLE_SAVED_BYTES];
    uint8_t tally[VEG_TALLY_BLOCK_BYTES];
};

extern VegetationBlockImages gVegetationBlockImages;

// All four images from the manager.
void writeVegetationBlockImages();
// Before a load: a file without the blocks then reads as empty.
void clearVegetationBlockImages();
// The images into the manager: every used slot is checked, and a record or
// item that fails is freed and its map entry cleared. Returns the number
// freed (also written to standard error when not 0).
int32_t loadVegetationBlockImages();

void addVegetationSaveBlocks(SaveBlockList& list);
