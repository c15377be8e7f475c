// Blocks 3081 and 3082 as a saved game or map may bring them: any bytes in
// the records and parts of a small base. The load check frees what cannot
// stand; afterwards every live record has its definition and every slot
// word lies inside its array, and ticking, demolishing and saving again
// stay inside every table.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "fuzz_target.h"
#include "platform/bytes.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structures_save_blocks.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// The records and parts the input is written over.
constexpr int32_t RECORDS = 10;

std::vector<uint8_t> gBaseRecords;
std::vector<uint8_t> gBaseObjects;

void buildBase() {
    support::resetGame();
    buildDefinitions();
    const support::SmallWorld world;
    support::SmallWorld::build(9, 1, 240, 240);   // the shuttle pad complex
    support::SmallWorld::build(123, 2, 300, 200); // a dome with a bed on it
    support::SmallWorld::build(42, 2, 302, 202);
    support::SmallWorld::build(93, 1, 200, 300);  // corridors
    gBaseRecords.resize(STRUCTURE_RECORDS_BLOCK_BYTES);
    gBaseObjects.resize(ANIM_OBJECTS_BLOCK_BYTES);
    writeStructureImages(gBaseRecords.data(), gBaseObjects.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        buildBase();
        ready = true;
    }
    static std::vector<uint8_t> records;
    static std::vector<uint8_t> objects;
    records = gBaseRecords;
    objects = gBaseObjects;
    platform::ByteReader in(data, size);
    const uint32_t version = 200 + in.u8() % 30;
    while (in.remaining() >= 5) {
        const uint8_t where = in.u8();
        const uint16_t offset = in.u16();
        const uint16_t value = in.u16();
        std::vector<uint8_t>& image = (where & 0x80) != 0 ? objects : records;
        const size_t recordBytes = (where & 0x80) != 0 ? 204 : 1320;
        const size_t at = (where % RECORDS + 1) * recordBytes + offset % (recordBytes - 1);
        image[at] = static_cast<uint8_t>(value);
        image[at + 1] = static_cast<uint8_t>(value >> 8);
    }

    StructureManager& m = gStructureManager;
    gGameMode.state = 0;
    readStructureBlocks(records.data(), objects.data(), version);
    for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = m.records[slot];
        if (r.state == STRUCTURE_FREE) continue;
        check(r.state <= STRUCTURE_DOOMED && slot < m.slotBound);
        check(r.def() == structureTypeDef(r.type()) && r.def() != nullptr);
        check(r.owner >= 0 && r.owner < STRUCTURE_PLAYERS && r.slot == slot);
        check(isDiamondTile(r.tileX, r.tileY));
        for (uint16_t link : r.linkSlots) check(link < STRUCTURE_SLOTS);
        for (uint16_t part : r.partIndex) check(part < ANIM_OBJECT_SLOTS);
        check(r.backLinkIndex < STRUCTURE_LINKS);
    }
    for (int32_t t = 0; t < 3; ++t) {
        m.tick();
        m.tickAnimObjects();
        m.runLateTypePass();
        ++gGameMode.gameTick;
    }
    for (int32_t slot = 1; slot <= RECORDS + 1; ++slot) m.demolish(slot, slot % 2);
    // What is left writes out as whole records again.
    platform::ByteWriter out;
    for (int32_t slot = 0; slot <= RECORDS + 1; ++slot) {
        m.records[slot].writeTo(out);
        m.animObjects[slot].writeTo(out);
    }
    check(out.size() == static_cast<size_t>(RECORDS + 2) * (1320 + 204));
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // A state of 7 in record 1, a link of 5000 in record 2, an owner of 9.
    seeds.push_back({26, 0, 54, 0, 7, 0, 1, 40, 1, 0x88, 0x13, 2, 68, 0, 9, 0});
    // A part of an animated object naming a structure past the array, and
    // a type 56.
    seeds.push_back({9, 0x80, 156, 0, 0xB8, 0x0B, 3, 52, 0, 56, 0});
    // A tile off the map and a back-link index of 40.
    seeds.push_back({15, 4, 116, 0, 1, 0, 5, 24, 2, 40, 0});
}
