#pragma once
// What a saved game or the peer brings into the fly pool is checked before
// the game runs on it: every record that fails is freed (one line on
// standard error says why), the pointers are bound from the type copy, the
// tile words follow the position and the tiles' fly lists are kept only
// when they agree with the records.
#include <cstddef>
#include <cstdint>

#include "flies/fly_record.h"

// Reads one 672-byte image into `out` and checks it as the record of slot
// `slot`. Returns null when it holds, else why not; `out` is then not to be
// used.
const char* readCheckedFlyImage(const uint8_t* image, int32_t slot, FlyRecord& out);

// Recomputes the tile words from the position. The binding of the pointers,
// the sprites' repair and the sub-tile offset wait for the map start
// (FlyPool::relinkAfterLoad), which knows the file's version.
void placeLoadedFlyRecord(FlyRecord& r);

// Checks every tile's fly list against the records (only non-free, unhidden
// flies of that tile, each once, no loop, and every such fly in its list).
// A list that agrees keeps its order, which is the game's own; only a list
// that does not is built again, in slot order. Returns true when a list was
// built again.
bool repairFlyCellLists();

// The whole block 3038 image (6000 records) into the pool, each record
// checked; those that fail are freed. Nothing is bound yet. Returns the
// number freed.
int32_t loadFlyRecordsImage(const uint8_t* image, size_t size);

// One record sent by the peer for a slot 1-5999: checked as a load checks
// it and bound, then it replaces the local record. A record that fails, a
// slot out of range or an image of another size change nothing (false).
bool acceptFlyRecordImage(int32_t slot, const uint8_t* image, size_t size);
