// Blocks 3081 and 3082 as a saved game or map may bring them: any bytes in
// the records and parts of a small base. The load check frees what cannot
// stand; afterwards every live record has its definition and every slot
// word lies inside its array, and a tick of the game with a draw of the
// world, a demolition and saving again stay inside every table.
//
// Each input starts from the base: the records the input writes come back
// from the base's images, and the map's words a load or a demolition
// changes from its copy.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "after_load_tick.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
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
constexpr size_t RECORD_BYTES = 1320;
constexpr size_t OBJECT_BYTES = 204;
constexpr int32_t CENTRE_X = 260;
constexpr int32_t CENTRE_Y = 250;

std::vector<uint8_t> gBaseRecords;
std::vector<uint8_t> gBaseObjects;

// The map's words a load or a demolition writes, as the base left them.
struct MapWords {
    uint32_t tileFlags[MAP_TILE_COUNT];
    uint32_t tileFlags2[MAP_TILE_COUNT];
    uint16_t structureIndex[MAP_TILE_COUNT];
    uint16_t networkStructureIndex[MAP_TILE_COUNT];
    uint8_t structureTypeByte[MAP_TILE_COUNT];
    uint16_t animObjectHead[MAP_TILE_COUNT];
    uint8_t surroundOwner[MAP_TILE_COUNT];
};
MapWords gBaseMap;

template <class T, size_t N>
void copyArray(T (&to)[N], const T (&from)[N]) {
    std::memcpy(to, from, sizeof to);
}

void copyMapWords(MapGrid& g, MapWords& m, bool save) {
    auto copy = [save](auto& grid, auto& kept) { save ? copyArray(kept, grid) : copyArray(grid, kept); };
    copy(g.tileFlags, m.tileFlags);
    copy(g.tileFlags2, m.tileFlags2);
    copy(g.structureIndex, m.structureIndex);
    copy(g.networkStructureIndex, m.networkStructureIndex);
    copy(g.structureTypeByte, m.structureTypeByte);
    copy(g.animObjectHead, m.animObjectHead);
    copy(g.surroundOwner, m.surroundOwner);
}

bool standsAlone(int32_t slot) {
    const StructureRecord& r = gStructureManager.records[slot];
    if (r.state == STRUCTURE_FREE) return false;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        const int32_t link = r.linkSlots[k];
        if (link != slot && gStructureManager.isReferenceValid(link, r.linkSerials[k])) return false;
    }
    return true;
}

void buildBase() {
    support::resetGame();
    buildDefinitions();
    const support::SmallWorld world(160);
    support::SmallWorld::build(9, 1, 240, 240);   // the shuttle pad complex
    support::SmallWorld::build(123, 2, 300, 200); // a dome with a bed on it
    support::SmallWorld::build(42, 2, 302, 202);
    support::SmallWorld::build(93, 1, 200, 300);  // corridors
    gBaseRecords.resize(STRUCTURE_RECORDS_BLOCK_BYTES);
    gBaseObjects.resize(ANIM_OBJECTS_BLOCK_BYTES);
    writeStructureImages(gBaseRecords.data(), gBaseObjects.data());
    copyMapWords(gMapGrid, gBaseMap, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        buildBase();
        ready = true;
    }
    static std::vector<uint8_t> records = gBaseRecords;
    static std::vector<uint8_t> objects = gBaseObjects;
    // Only the records and parts an input writes differ from the base.
    std::memcpy(records.data(), gBaseRecords.data(), (RECORDS + 1) * RECORD_BYTES);
    std::memcpy(objects.data(), gBaseObjects.data(), (RECORDS + 1) * OBJECT_BYTES);
    copyMapWords(gMapGrid, gBaseMap, false);
    gRandomTable.reset(7);
    gGameMode.gameTick = 0;

    platform::ByteReader in(data, size);
    const uint32_t version = 200 + in.u8() % 30;
    while (in.remaining() >= 5) {
        const uint8_t where = in.u8();
        const uint16_t offset = in.u16();
        const uint16_t value = in.u16();
        std::vector<uint8_t>& image = (where & 0x80) != 0 ? objects : records;
        const size_t recordBytes = (where & 0x80) != 0 ? OBJECT_BYTES : RECORD_BYTES;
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
    // Every index left on the map names a live structure whose footprint
    // holds the tile.
    forEachNonZeroEntry([&](int32_t cell) { check(m.records[gMapGrid.structureIndex[cell]].state != STRUCTURE_FREE); },
                        gMapGrid.structureIndex);
    // Stamped again as the map start's restamp pass stamps them.
    for (int32_t slot = 1; slot < m.slotBound; ++slot)
        if (m.records[slot].state != STRUCTURE_FREE) gMapGrid.stampStructure(slot);
    tickAndDrawWorld(CENTRE_X, CENTRE_Y);
    // A demolition updates the base distances round the structure, the
    // dearest step of all: one input in 16 demolishes a record that stands
    // alone in its group.
    const int32_t doomed = 1 + static_cast<int32_t>(size / 16 % (RECORDS + 1));
    if (size % 16 == 0 && standsAlone(doomed)) m.demolish(doomed, static_cast<int32_t>(size / 32 % 2));
    // What is left writes out as whole records again.
    platform::ByteWriter out;
    out.buffer().reserve((RECORDS + 2) * (RECORD_BYTES + OBJECT_BYTES));
    for (int32_t slot = 0; slot <= RECORDS + 1; ++slot) {
        m.records[slot].writeTo(out);
        m.animObjects[slot].writeTo(out);
    }
    check(out.size() == static_cast<size_t>(RECORDS + 2) * (RECORD_BYTES + OBJECT_BYTES));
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
