// The records' item sums and their repair from the host's images.
#include "net/resync_records.h"

#include <cstdio>
#include <cstring>

#include "app/geometry.h"
#include "app/save_format.h"
#include "flies/fly_load_check.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "net/side_by_side_sums.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "structures/structure_manager.h"
#include "structures/structures_save_blocks.h"
#include "world/vegetation_manager.h"
#include "world/vegetation_save_blocks.h"

namespace {

// Ties the item numbers of the state sums to records in four pools, sums those records over their
// saved images, and puts the host's images in place of a client's own. Both directions name a
// record by a RecordItem and depend on validRecord, so an item outside the slots becomes
// RECORD_NONE. Received flies go to their slot at once. The other kinds are laid over a block
// image filled from this machine's records, with gReceived marking which blocks wait, until
// reloadSplitRecords reads them back and clears the marks.
constexpr int32_t CHI = 0;
constexpr int32_t STR = 1;
constexpr int32_t VEG = 2;
constexpr int32_t FLY = 7;
constexpr int32_t ROBOT_ITEMS_FROM = 500;
constexpr int32_t ANIM_OBJECT_ITEMS_FROM = 3000;

// The structures' block images a resynchronisation gathers into; the
// save's own images belong to the save.
uint8_t gStructureImage[STRUCTURE_RECORDS_BLOCK_BYTES];
uint8_t gAnimObjectImage[ANIM_OBJECTS_BLOCK_BYTES];

// Which block images hold records from the host, waiting to be read back.
struct Received {
    bool people = false;
    bool structures = false;
    bool vegetation = false;
    bool flies = false;
};
// A set flag also means the block image is already filled, so a later record of the same block
// must not fill it again.
Received gReceived;

// No range check is made here: callers pass what recordItemOf returned, which is either in range
// or RECORD_NONE, and the latter gives null.
const WorldObject* recordOf(RecordItem r) {
    switch (r.kind) {
    case RECORD_PEEP: return &gPeepManager.peeps[r.slot];
    case RECORD_ROBOT: return &gPeepManager.robots[r.slot];
    case RECORD_STRUCTURE: return &gStructureManager.records[r.slot];
    case RECORD_ANIM_OBJECT: return &gStructureManager.animObjects[r.slot];
    case RECORD_VEGETATION: return &gVegetationManager.records[r.slot];
    case RECORD_FLY: return &gFlyPool.records[r.slot];
    case RECORD_NONE: break;
    }
    return nullptr;
}

// Slot 0 counts as no record, so valid slots run from 1 to slots - 1.
bool inSlots(int32_t slot, int32_t slots) { return slot >= 1 && slot < slots; }

bool validRecord(RecordItem r) {
    switch (r.kind) {
    case RECORD_PEEP: return inSlots(r.slot, PEEP_SLOTS);
    case RECORD_ROBOT: return inSlots(r.slot, ROBOT_SLOTS);
    case RECORD_STRUCTURE: return inSlots(r.slot, STRUCTURE_SLOTS);
    case RECORD_ANIM_OBJECT: return inSlots(r.slot, ANIM_OBJECT_SLOTS);
    case RECORD_VEGETATION: return inSlots(r.slot, VEG_RECORD_SLOTS);
    case RECORD_FLY: return inSlots(r.slot, FLY_SLOTS);
    case RECORD_NONE: break;
    }
    return false;
}

// Where the record's image lies in the block image it waits in, after the
// block image was first filled from this machine's records.
uint8_t* waitingPlace(RecordItem r) {
    // Images of one kind lie back to back from slot 0, so slot 3 starts three image sizes into its
    // block.
    const size_t at = static_cast<size_t>(r.slot) * recordImageBytes(r.kind);
    switch (r.kind) {
    case RECORD_PEEP:
    case RECORD_ROBOT:
        // Only the first record of a block fills it. Filling again would overwrite host images
        // that already wait there. Peeps and robots share one flag because one call writes both
        // images.
        if (!gReceived.people) writePeopleBlockImages();
        gReceived.people = true;
        return (r.kind == RECORD_PEEP ? gPeopleBlockImages.peeps : gPeopleBlockImages.robots) + at;
    case RECORD_STRUCTURE:
    case RECORD_ANIM_OBJECT:
        if (!gReceived.structures) writeStructureImages(gStructureImage, gAnimObjectImage);
        gReceived.structures = true;
        return (r.kind == RECORD_STRUCTURE ? gStructureImage : gAnimObjectImage) + at;
    case RECORD_VEGETATION:
        if (!gReceived.vegetation) writeVegetationBlockImages();
        gReceived.vegetation = true;
        return gVegetationBlockImages.records + at;
    // Flies have no waiting image; receiveRecordImage handles them before it would come here.
    case RECORD_FLY:
    case RECORD_NONE: break;
    }
    return nullptr;
}

}  // namespace

RecordItem recordItemOf(int32_t category, int32_t item) {
    RecordItem r{RECORD_NONE, 0};
    switch (category) {
    // The offset splits the range: item 499 is peep 499, item 501 is robot 1, and item 500 would
    // be robot 0, which the check at the end turns into RECORD_NONE.
    case CHI: r = item < ROBOT_ITEMS_FROM ? RecordItem{RECORD_PEEP, item} : RecordItem{RECORD_ROBOT, item - ROBOT_ITEMS_FROM};
        break;
    case STR:
        r = item < ANIM_OBJECT_ITEMS_FROM ? RecordItem{RECORD_STRUCTURE, item}
                                          : RecordItem{RECORD_ANIM_OBJECT, item - ANIM_OBJECT_ITEMS_FROM};
        break;
    case VEG: r = RecordItem{RECORD_VEGETATION, item}; break;
    case FLY: r = RecordItem{RECORD_FLY, item}; break;
    default: break;
    }
    // The one range check for every category. A negative item passes the comparisons above as a
    // low slot and is caught here.
    return validRecord(r) ? r : RecordItem{RECORD_NONE, 0};
}

int32_t itemOfRecord(RecordItem r) {
    if (!validRecord(r)) return -1;
    switch (r.kind) {
    case RECORD_ROBOT: return ROBOT_ITEMS_FROM + r.slot;
    case RECORD_ANIM_OBJECT: return ANIM_OBJECT_ITEMS_FROM + r.slot;
    // The remaining kinds start at item 0, so item and slot are the same number; robot 7, by
    // contrast, is item 507.
    default: return r.slot;
    }
}

// This size is both the step between slots in a block image and the least length accepted from the
// host, so it must match what the record writers produce.
size_t recordImageBytes(RecordKind kind) {
    switch (kind) {
    case RECORD_PEEP: return PEEP_SAVED_BYTES;
    case RECORD_ROBOT: return ROBOT_SAVED_BYTES;
    case RECORD_STRUCTURE: return STRUCTURE_SAVED_BYTES;
    case RECORD_ANIM_OBJECT: return ANIM_OBJECT_SAVED_BYTES;
    case RECORD_VEGETATION: return VEG_RECORD_SAVED_BYTES;
    case RECORD_FLY: return FLY_RECORD_SAVED_BYTES;
    case RECORD_NONE: break;
    }
    return 0;
}

// Appends without clearing, so a caller that wants one record alone must empty the buffer first.
void writeRecordImage(RecordItem r, platform::ByteWriter& out) {
    if (!validRecord(r)) return;
    switch (r.kind) {
    case RECORD_PEEP: gPeepManager.peeps[r.slot].writeImageTo(out); break;
    case RECORD_ROBOT: gPeepManager.robots[r.slot].writeImageTo(out); break;
    case RECORD_STRUCTURE: gStructureManager.records[r.slot].writeTo(out); break;
    case RECORD_ANIM_OBJECT: gStructureManager.animObjects[r.slot].writeTo(out); break;
    case RECORD_VEGETATION: gVegetationManager.records[r.slot].writeImageTo(out); break;
    case RECORD_FLY: gFlyPool.records[r.slot].writeTo(out); break;
    case RECORD_NONE: break;
    }
}

uint32_t recordItemSum(int32_t category, int32_t item) {
    const RecordItem r = recordItemOf(category, item);
    const WorldObject* record = recordOf(r);
    if (record == nullptr || record->state == 0) return 0;
    // One writer for every record: its buffer keeps its room between them.
    static platform::ByteWriter out;
    // Without this the previous record's bytes would be summed along with this one.
    out.buffer().clear();
    writeRecordImage(r, out);
    return Geometry::checksumWords(static_cast<int32_t>(out.size()), out.buffer().data());
}

void recordItemSums(int32_t category, uint32_t* out) {
    // On a bad category out is left untouched, not zeroed.
    if (category < 0 || category >= CHECKSUM_CATEGORIES) return;
    static platform::ByteWriter writers[SIDE_BY_SIDE_SUMS];
    int32_t waiting[SIDE_BY_SIDE_SUMS] = {};
    int32_t n = 0;
    // Sums the first n writers together, puts each result at the item number kept in waiting, and
    // resets n so the writers can be filled again. Writers and waiting must therefore be filled in
    // step.
    const auto sumWaiting = [&]() {
        SumSource sources[SIDE_BY_SIDE_SUMS];
        uint32_t sums[SIDE_BY_SIDE_SUMS] = {};
        for (int32_t i = 0; i < n; ++i) {
            const std::vector<uint8_t>& image = writers[i].buffer();
            sources[i] = SumSource{image.data(), static_cast<int32_t>(image.size()), 0xFFFFFFFFu};
        }
        sumSideBySide(sources, n, sums);
        for (int32_t i = 0; i < n; ++i) out[waiting[i]] = sums[i];
        n = 0;
    };
    for (int32_t item = 0; item < ITEM_SUMS_OF[category]; ++item) {
        // Free and missing records keep this 0 and take no place in a batch.
        out[item] = 0;
        const RecordItem r = recordItemOf(category, item);
        const WorldObject* record = recordOf(r);
        if (record == nullptr || record->state == 0) continue;
        writers[n].buffer().clear();
        writeRecordImage(r, writers[n]);
        waiting[n++] = item;
        if (n == SIDE_BY_SIDE_SUMS) sumWaiting();
    }
    // The last, partly filled batch: with batches of four, ten live records give two full ones and
    // leave two for here.
    sumWaiting();
}

bool receiveRecordImage(RecordItem r, const uint8_t* image, size_t size) {
    // A longer image is accepted, but only the record's own size is read from it.
    if (!validRecord(r) || image == nullptr || size < recordImageBytes(r.kind)) return false;
    if (r.kind == RECORD_FLY) {
        if (!acceptFlyRecordImage(r.slot, image, FLY_RECORD_SAVED_BYTES)) return false;
        gReceived.flies = true;
        return true;
    }
    std::memcpy(waitingPlace(r), image, recordImageBytes(r.kind));
    return true;
}

void reloadSplitRecords(const uint8_t* splitFlags) {
    // The map's arrays came before: the records bind to what the host's map
    // says, as a load binds to the file's.
    if (splitFlags[STR] != 0 || gReceived.structures) {
        // With no host record in the block, this machine's own records are written out and read
        // back, so it goes through the same load path as the others.
        if (!gReceived.structures) writeStructureImages(gStructureImage, gAnimObjectImage);
        readStructureBlocks(gStructureImage, gAnimObjectImage, SAVE_FORMAT_VERSION);
    }
    if (splitFlags[CHI] != 0 || gReceived.people) {
        if (!gReceived.people) writePeopleBlockImages();
        // A refusal is only reported; the remaining categories are still reloaded.
        if (loadPeopleBlockImages().refused) std::fprintf(stderr, "nembrel: the host's people refused\n");
    }
    if (splitFlags[VEG] != 0 || gReceived.vegetation) {
        if (!gReceived.vegetation) writeVegetationBlockImages();
        loadVegetationBlockImages();
    }
    // Flies took their slots on arrival, so no block is read back and only the cell lists are
    // repaired.
    if (splitFlags[FLY] != 0 || gReceived.flies) repairFlyCellLists();
    forgetReceivedRecords();
}

// Only the marks are dropped. The old bytes stay in the images, but the next record to arrive
// refills its block first.
void forgetReceivedRecords() { gReceived = Received{}; }
