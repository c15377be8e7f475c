#include "structures/structures_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "platform/bytes.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/world_save_blocks.h"

namespace {

constexpr int16_t STRUCTURE_RECORDS_BLOCK = 3081;
constexpr int16_t ANIM_OBJECTS_BLOCK = 3082;
constexpr size_t STRUCTURE_BLOCK_BYTES = STRUCTURE_SAVED_BYTES * STRUCTURE_SLOTS;
constexpr size_t ANIM_OBJECT_BLOCK_BYTES = ANIM_OBJECT_SAVED_BYTES * ANIM_OBJECT_SLOTS;
static_assert(STRUCTURE_BLOCK_BYTES == STRUCTURE_RECORDS_BLOCK_BYTES);
static_assert(ANIM_OBJECT_BLOCK_BYTES == ANIM_OBJECTS_BLOCK_BYTES);
static_assert(STRUCTURE_SAVED_BYTES == 1320 && ANIM_OBJECT_SAVED_BYTES == 204);

// The blocks' byte images: filled from the records before a save, read
// into them after a load. No record is ever copied as it lies in memory.
uint8_t gRecordImage[STRUCTURE_BLOCK_BYTES];
uint8_t gAnimObjectImage[ANIM_OBJECT_BLOCK_BYTES];
// The load whose check saw each block arrive, 0 none.
uint32_t gRecordsArrived = 0;
uint32_t gAnimObjectsArrived = 0;

template <class Record>
void writeImage(const Record* records, int32_t count, size_t recordBytes, uint8_t* image) {
    platform::ByteWriter out;
    out.buffer().reserve(recordBytes * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) records[i].writeTo(out);
    std::memcpy(image, out.buffer().data(), out.size());
}

// The header's state word lies at this offset of every record's image.
constexpr size_t STATE_OFFSET = 54;

template <class Record>
void readImage(Record* records, int32_t count, const uint8_t* image, size_t recordBytes) {
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* at = image + recordBytes * static_cast<size_t>(i);
        // A free record carries nothing: it is not read word by word.
        if (at[STATE_OFFSET] == 0 && at[STATE_OFFSET + 1] == 0) {
            records[i] = Record{};
            continue;
        }
        platform::ByteReader in(at, recordBytes);
        records[i].readFrom(in);
    }
}

void fillRecordImage() {
    writeImage(gStructureManager.records, STRUCTURE_SLOTS, STRUCTURE_SAVED_BYTES, gRecordImage);
}

void fillAnimObjectImage() {
    writeImage(gStructureManager.animObjects, ANIM_OBJECT_SLOTS, ANIM_OBJECT_SAVED_BYTES, gAnimObjectImage);
}

// A block of any other length cannot be read record by record: the file is
// refused before anything changes.
bool checkRecords(const uint8_t*, uint32_t size) {
    if (size != STRUCTURE_BLOCK_BYTES) return false;
    gRecordsArrived = gSaveDataFile.loadSerial;
    return true;
}

bool checkAnimObjects(const uint8_t*, uint32_t size) {
    if (size != ANIM_OBJECT_BLOCK_BYTES) return false;
    gAnimObjectsArrived = gSaveDataFile.loadSerial;
    return true;
}

void afterLoad() {
    // A block the file did not carry leaves its records empty.
    const bool records = gRecordsArrived != 0 && gRecordsArrived == gSaveDataFile.loadSerial;
    const bool objects = gAnimObjectsArrived != 0 && gAnimObjectsArrived == gSaveDataFile.loadSerial;
    gRecordsArrived = 0;
    gAnimObjectsArrived = 0;
    readStructureBlocks(records ? gRecordImage : nullptr, objects ? gAnimObjectImage : nullptr,
                        gSaveDataFile.loadedVersion);
    // What the structures laid on the map comes back with the map's own
    // blocks; only what the file did not carry is laid again.
    StructureManager& m = gStructureManager;
    if (!gSaveDataFile.carriedBlock(TILE_FLAGS_2_BLOCK)) m.markEntrancesInCreationOrder();
    m.sightReapplyPending = playersWithoutSavedFog();
}

}  // namespace

void readStructureBlocks(const uint8_t* recordImage, const uint8_t* objectImage, uint32_t version) {
    StructureManager& m = gStructureManager;
    if (objectImage != nullptr)
        readImage(m.animObjects, ANIM_OBJECT_SLOTS, objectImage, ANIM_OBJECT_SAVED_BYTES);
    else
        m.clearAnimObjects();
    if (recordImage != nullptr)
        readImage(m.records, STRUCTURE_SLOTS, recordImage, STRUCTURE_SAVED_BYTES);
    else
        m.clearAllRecords();
    const int32_t freedObjects = m.checkLoadedAnimObjects();
    const int32_t freed = m.checkLoadedRecords();
    if (freed + freedObjects != 0) {
        std::fprintf(stderr, "nembrel: the saved structures lost %d records and %d parts\n", static_cast<int>(freed),
                     static_cast<int>(freedObjects));
    }
    // The map's index, loaded before the records, follows the records kept.
    if (const int32_t stray = gMapGrid.clearStrayStructureIndexes()) {
        std::fprintf(stderr, "nembrel: the saved structure index named no structure of its tile on %d tiles: cleared\n",
                     static_cast<int>(stray));
    }
    m.rebindAfterLoad(static_cast<int32_t>(version));
    m.rebindAnimObjectDefs();
}

uint32_t playersWithoutSavedFog() {
    uint32_t players = 0;
    if (!gSaveDataFile.carriedBlock(FOG_PLAYER_1_BLOCK)) players |= 1u << 1;
    if (!gSaveDataFile.carriedBlock(FOG_OTHER_PLAYERS_BLOCK)) players |= (1u << 2) | (1u << 3) | (1u << 4);
    return players;
}

void addStructuresSaveBlocks(SaveBlockList& list) {
    list.add(STRUCTURE_RECORDS_BLOCK, gRecordImage, sizeof gRecordImage, true, afterLoad);
    list.add(ANIM_OBJECTS_BLOCK, gAnimObjectImage, sizeof gAnimObjectImage, true, afterLoad);
    list.setBeforeSave(STRUCTURE_RECORDS_BLOCK, fillRecordImage);
    list.setBeforeSave(ANIM_OBJECTS_BLOCK, fillAnimObjectImage);
    list.setCheck(STRUCTURE_RECORDS_BLOCK, checkRecords);
    list.setCheck(ANIM_OBJECTS_BLOCK, checkAnimObjects);
}

const uint8_t* structureRecordImage() { return gRecordImage; }
const uint8_t* animObjectImage() { return gAnimObjectImage; }

void writeStructureImages(uint8_t* recordImage, uint8_t* objectImage) {
    writeImage(gStructureManager.records, STRUCTURE_SLOTS, STRUCTURE_SAVED_BYTES, recordImage);
    writeImage(gStructureManager.animObjects, ANIM_OBJECT_SLOTS, ANIM_OBJECT_SAVED_BYTES, objectImage);
}
