#pragma once
// The structures' blocks of the game-state block list: 3081, the 3,000
// structure records, and 3082, the 3,000 animated objects, both packed and
// written field by field from byte images of the records.
#include <cstdint>

class SaveBlockList;

void addStructuresSaveBlocks(SaveBlockList& list);

// What the blocks' after-load step does once the images hold a file's
// bytes: the records read and checked, old versions repaired, everything
// bound again and every structure's sight re-applied. A block the load did
// not bring leaves its records empty.
void readStructureBlocks(uint32_t version);

// The images the block entries point at (for tests and tools).
const uint8_t* structureRecordImage();
const uint8_t* animObjectImage();
