#pragma once
// The structures' blocks of the game-state block list: 3081, the 3,000
// structure records, and 3082, the 3,000 animated objects, both packed and
// written field by field from byte images of the records.
#include <cstddef>
#include <cstdint>

class SaveBlockList;

void addStructuresSaveBlocks(SaveBlockList& list);

constexpr size_t STRUCTURE_RECORDS_BLOCK_BYTES = 3960000;
constexpr size_t ANIM_OBJECTS_BLOCK_BYTES = 612000;

// What the blocks' after-load step does with the bytes of a file: the
// records read and checked, old versions repaired, everything bound again
// and every structure's sight re-applied. A null image (a block the file
// did not bring) leaves its records empty.
void readStructureBlocks(const uint8_t* recordImage, const uint8_t* objectImage, uint32_t version);

// The images the block entries point at, and the blocks written from the
// records into images of the blocks' sizes (for tests, fuzzing and tools).
const uint8_t* structureRecordImage();
const uint8_t* animObjectImage();
void writeStructureImages(uint8_t* recordImage, uint8_t* objectImage);
