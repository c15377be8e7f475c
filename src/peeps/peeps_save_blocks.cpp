/*
 * Moves the people's state between gPeepManager and the byte images that the save block list
 * carries. On a save each block's own writer serialises its part of the manager into its image. On
 * a load the blocks share one loader, which has the names, records and spawn points checked and
 * committed first and then takes the blast counter and the pairing request. Writer and reader of
 * an image must agree on field order and widths, since nothing in the bytes names a field.
 */
#include "peeps/peeps_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "platform/bytes.h"

// Static storage, so the images start zeroed; together they hold 1,641,872 bytes.
PeopleBlockImages gPeopleBlockImages;

namespace {

// The copy takes a fixed NAMES_BLOCK_BYTES from the buffer, so count, names, gap and templates
// must add up to at least that.
void writeNamesImage() {
    const PeepManager& m = gPeepManager;
    platform::ByteWriter w;
    w.u16(m.colonistNameCount);
    for (const char* name : m.colonistNames) w.bytes(name, COLONIST_NAME_BYTES);
    // readImages skips these two bytes between the names and the templates; without them each
    // template word would be read two bytes off.
    w.zeros(2);
    for (const CharacterTemplate& t : m.characterTemplates)
        for (int32_t word : t.words) w.i32(word);
    std::memcpy(gPeopleBlockImages.names, w.buffer().data(), NAMES_BLOCK_BYTES);
}

void writePeepsImage() {
    platform::ByteWriter w;
    w.buffer().reserve(PEEPS_BLOCK_BYTES);
    // Free records are written too: a record's place in the image is its slot times
    // PEEP_SAVED_BYTES.
    for (const PeepRecord& p : gPeepManager.peeps) p.writeImageTo(w);
    std::memcpy(gPeopleBlockImages.peeps, w.buffer().data(), PEEPS_BLOCK_BYTES);
}

void writeRobotsImage() {
    platform::ByteWriter w;
    w.buffer().reserve(ROBOTS_BLOCK_BYTES);
    for (const RobotRecord& r : gPeepManager.robots) r.writeImageTo(w);
    std::memcpy(gPeopleBlockImages.robots, w.buffer().data(), ROBOTS_BLOCK_BYTES);
}

void writeSpawnPointsImage() {
    platform::ByteWriter w;
    // The whole array goes out, entries past spawnPointCount included, so the block keeps its
    // fixed size; the count travels in its own block.
    for (const SpawnPoint& s : gPeepManager.spawnPoints) {
        w.i32(s.cell);
        w.i32(s.countdown);
    }
    std::memcpy(gPeopleBlockImages.spawnPoints, w.buffer().data(), SPAWN_POINTS_BLOCK_BYTES);
}

void writeSpawnCountImage() {
    platform::ByteWriter w;
    w.u32(gPeepManager.spawnPointCount);
    std::memcpy(gPeopleBlockImages.spawnPointCount, w.buffer().data(), 4);
}

void writeBlastCounterImage() {
    platform::ByteWriter w;
    w.i32(gPeepManager.hyrascusBlastCounter);
    std::memcpy(gPeopleBlockImages.hyrascusBlastCounter, w.buffer().data(), 4);
}

// Field by field: the two colonists with their serials and the progress.
void writePairingRequestImage() {
    // Five words of four bytes make the 20 of the block, in the order loadPairingRequestImage
    // reads them.
    const PairingRequest& r = gPeepManager.pairingRequest;
    platform::ByteWriter w;
    w.i32(r.first);
    w.u32(r.firstSerial);
    w.i32(r.second);
    w.u32(r.secondSerial);
    w.i32(r.progress);
    std::memcpy(gPeopleBlockImages.pairingRequest, w.buffer().data(), PAIRING_REQUEST_BLOCK_BYTES);
}

// A slot outside the peep array is no request; a stale serial is caught
// where the request is read.
void loadPairingRequestImage() {
    platform::ByteReader r(gPeopleBlockImages.pairingRequest, PAIRING_REQUEST_BLOCK_BYTES);
    // Filled locally and stored at the end, so the manager never holds a request that has not
    // passed the range check.
    PairingRequest request;
    request.first = r.i32();
    request.firstSerial = r.u32();
    request.second = r.i32();
    request.secondSerial = r.u32();
    request.progress = r.i32();
    const auto outside = [](int32_t slot) { return slot < 0 || slot >= PEEP_SLOTS; };
    // One bad slot drops the whole request, serials and progress included. An all-zero image
    // passes, since slot 0 lies in the range.
    if (outside(request.first) || outside(request.second)) {
        std::fprintf(stderr, "nembrel: people: pairing request of peeps %d and %d out of range, cleared\n",
                     static_cast<int>(request.first), static_cast<int>(request.second));
        request = PairingRequest{};
    }
    gPeepManager.pairingRequest = request;
}

// A file of the original format has no counter: its image stays 0, as in
// a new game.
void loadBlastCounterImage() {
    platform::ByteReader r(gPeopleBlockImages.hyrascusBlastCounter, 4);
    int32_t counter = r.i32();
    // 299 is kept, 300 and -1 become 0.
    if (counter < 0 || counter >= HYRASCUS_BLAST_COUNTER_END) {
        std::fprintf(stderr, "nembrel: people: hyrascus blast counter %d out of range, cleared\n", counter);
        counter = 0;
    }
    gPeepManager.hyrascusBlastCounter = counter;
}

// Run once all blocks of a load are in place.
void loadPeopleBlocks() {
    // A refused load keeps the old records, so the counter and the request that belong with them
    // must stay as well.
    if (loadPeopleBlockImages().refused) return;
    loadBlastCounterImage();
    loadPairingRequestImage();
}

}  // namespace

void writePeopleBlockImages() {
    writeNamesImage();
    writePeepsImage();
    writeRobotsImage();
    writeSpawnPointsImage();
    writeSpawnCountImage();
    writeBlastCounterImage();
    writePairingRequestImage();
}

// Zeroed bytes pass the load check as an empty state: a state word of 0 makes readRecord clear the
// record, and the counts read as 0.
void clearPeopleBlockImages() { std::memset(&gPeopleBlockImages, 0, sizeof gPeopleBlockImages); }

void addPeepsSaveBlocks(SaveBlockList& list) {
    // The list is given addresses inside the global images, which last as long as the program.
    // Each block has its own writer but the loader is common, because the records, names and spawn
    // points are checked together.
    PeopleBlockImages& i = gPeopleBlockImages;
    list.add(NAMES_BLOCK_ID, i.names, sizeof i.names, true, loadPeopleBlocks);
    list.setBeforeSave(NAMES_BLOCK_ID, writeNamesImage);
    list.add(PEEPS_BLOCK_ID, i.peeps, sizeof i.peeps, true, loadPeopleBlocks);
    list.setBeforeSave(PEEPS_BLOCK_ID, writePeepsImage);
    list.add(ROBOTS_BLOCK_ID, i.robots, sizeof i.robots, true, loadPeopleBlocks);
    list.setBeforeSave(ROBOTS_BLOCK_ID, writeRobotsImage);
    list.add(SPAWN_POINTS_BLOCK_ID, i.spawnPoints, sizeof i.spawnPoints, false, loadPeopleBlocks);
    list.setBeforeSave(SPAWN_POINTS_BLOCK_ID, writeSpawnPointsImage);
    list.add(SPAWN_COUNT_BLOCK_ID, i.spawnPointCount, sizeof i.spawnPointCount, false, loadPeopleBlocks);
    list.setBeforeSave(SPAWN_COUNT_BLOCK_ID, writeSpawnCountImage);
    list.add(HYRASCUS_BLAST_BLOCK_ID, i.hyrascusBlastCounter, sizeof i.hyrascusBlastCounter, false, loadPeopleBlocks);
    list.setBeforeSave(HYRASCUS_BLAST_BLOCK_ID, writeBlastCounterImage);
    list.add(PAIRING_REQUEST_BLOCK_ID, i.pairingRequest, sizeof i.pairingRequest, false, loadPeopleBlocks);
    list.setBeforeSave(PAIRING_REQUEST_BLOCK_ID, writePairingRequestImage);
}
