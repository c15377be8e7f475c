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
// records read and checked, old versions repaired and everything bound
// again. A null image (a block the file did not bring) leaves its records
// empty. What the structures laid on the map (the fog their sight opened,
// their entrance marks) comes with the map's own blocks; the after-load
// step lays again only what the file did not carry.
void readStructureBlocks(const uint8_t* recordImage, const uint8_t* objectImage, uint32_t version);

// The players whose fog maps the last file read did not carry, as the
// bits (1 << p) of StructureManager::sightReapplyPending.
uint32_t playersWithoutSavedFog();

// The images the block entries point at, and the blocks written from the
// records into images of the blocks' sizes (for tests, fuzzing and tools).
const uint8_t* structureRecordImage();
const uint8_t* animObjectImage();
void writeStructureImages(uint8_t* recordImage, uint8_t* objectImage);
