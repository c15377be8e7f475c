#pragma once
// The records the state checks sum one by one and the resynchronisation
// sends: every item of the people (CHI), structures (STR), vegetation (VEG)
// and flies (FLY) names one record, summed over its saved image as the
// block writers make it. A client takes the host's images through the load
// checks of their blocks: flies one by one, the rest gathered into their
// block images and read back once the transfer is over.
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

enum RecordKind : int32_t {
    RECORD_NONE = 0,
    RECORD_PEEP,
    RECORD_ROBOT,
    RECORD_STRUCTURE,
    RECORD_ANIM_OBJECT,
    RECORD_VEGETATION,
    RECORD_FLY,
};

// The image field of CHORE_RESYNC_RECORD: room for the largest, a robot's.
constexpr size_t RESYNC_RECORD_IMAGE_BYTES = 3564;

struct RecordItem {
    RecordKind kind;
    int32_t slot;
};

// The record behind an item of a category: CHI peeps 1-499 at 1-499 and
// robots 1-199 at 501-699; STR structures 1-2999 at 1-2999 and animated
// objects 1-2999 at 3,001-5,999; VEG plants 1-2999; FLY slots 1-5999.
// RECORD_NONE for the items no record takes and every other category.
RecordItem recordItemOf(int32_t category, int32_t item);
// The item of a record (the inverse), -1 for none.
int32_t itemOfRecord(RecordItem record);
size_t recordImageBytes(RecordKind kind);

// The record's saved image appended to out; nothing for RECORD_NONE.
void writeRecordImage(RecordItem record, platform::ByteWriter& out);
// The item's sum: its record's image summed in words; 0 for a free record
// (a free record carries nothing into a saved game) and for no record.
uint32_t recordItemSum(int32_t category, int32_t item);
// Every item's sum of a record category into out (ITEM_SUMS_OF[category]
// words), as recordItemSum gives each, four records side by side.
void recordItemSums(int32_t category, uint32_t* out);

// A client takes one record image from the host: false (nothing changed)
// for a slot out of range or an image the load check refuses at once.
// Flies are checked and take their slot here; the other kinds wait in
// their block image until reloadSplitRecords.
bool receiveRecordImage(RecordItem record, const uint8_t* image, size_t size);
// Every machine alike, once the transfer is over: the blocks of the split
// categories read back through their load paths (the people's, the
// structures', the vegetation's), a client's with the host's records in
// them, the host's and an unrepaired client's as they stand, so that what
// a load sets (the slot bounds, the bindings) is set alike everywhere; and
// the tiles' fly lists checked. Blocks that took records are read back
// whatever the flags say. Then nothing waits any more.
void reloadSplitRecords(const uint8_t* splitFlags);
// Forgets what arrived (a new splinter, a session reset).
void forgetReceivedRecords();
