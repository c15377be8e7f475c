// Animated map objects as a saved game may bring them: kinds, tiles,
// chains, children and sprite states of any value. After they are bound
// again every tile chain is finite and names live objects of its own tile,
// and ticking and freeing them all empties every chain.
#include <cstdlib>
#include <cstring>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "fuzz_target.h"
#include "platform/bytes.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Tiles the records and heads are spread over, so that chains cross.
constexpr int32_t TILES = 4;
// The records an input and the objects it creates can reach.
constexpr int32_t CLEARED_OBJECTS = 64;
int32_t tileCell(int32_t k) { return MapView::tileToSlot(250 + k, 250); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        support::resetGame();
        buildDefinitions();
        ready = true;
    }
    // Only the first records and row 250's heads are ever written: they
    // start empty again, and the serials from the same number.
    StructureManager& m = gStructureManager;
    for (int32_t s = 0; s < CLEARED_OBJECTS; ++s) m.animObjects[s] = AnimObject{};
    const int32_t rowStart = MapView::firstSlotOfRow(250);
    std::memset(&gMapGrid.animObjectHead[rowStart], 0, sizeof(uint16_t) * static_cast<size_t>(gMapGrid.rowWidth[250]));
    gGameMode.nextSerial = 1;

    // A few real objects first, then the input written over records and heads.
    for (int32_t k = 0; k < 6; ++k) m.createAnimObject(1, 250 + k % TILES, 250, 1 + k % 9, 0);
    platform::ByteReader in(data, size);
    while (in.remaining() >= 16) {
        const int32_t slot = 1 + in.u8() % 12;
        AnimObject& o = m.animObjects[slot];
        o.state = static_cast<uint16_t>(in.u8() % 4);
        o.kind = in.i16();
        o.tileX = static_cast<int16_t>(in.u8() % 2 == 0 ? 250 + in.u8() % TILES : in.i8() * 4);
        o.tileY = 250;
        o.nextInTile = in.i16();
        o.childSlot = static_cast<int16_t>(in.u8() % 16);
        o.childSerial = in.u8();
        o.serial = in.u8();
        o.sprite.action = in.i16();
        o.sprite.frame = in.i16();
        o.sprite.facing = in.i16();
        gMapGrid.animObjectHead[tileCell(in.u8() % TILES)] = in.u16();
    }

    m.rebindAnimObjectDefs();
    for (int32_t k = 0; k < TILES; ++k) {
        int32_t steps = 0;
        for (int32_t s = gMapGrid.animObjectHead[tileCell(k)]; s != 0; s = m.animObjects[s].nextInTile) {
            check(s > 0 && s < ANIM_OBJECT_SLOTS);
            check(m.animObjects[s].state != OBJECT_FREE && m.animObjects[s].cell == tileCell(k));
            check(++steps < ANIM_OBJECT_SLOTS);
        }
    }
    for (int32_t t = 0; t < 5; ++t) m.tickAnimObjects();
    for (int32_t s = 1; s < 16; ++s) m.animObjects[s].free();
    for (int32_t k = 0; k < TILES; ++k) check(gMapGrid.animObjectHead[tileCell(k)] == 0);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // A loop between two records of one tile, and a head past the slots.
    seeds.push_back({1, 2, 2, 0, 0, 250, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB8, 0x0B,
                     2, 2, 2, 0, 0, 250, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    // A null kind, a tile off the map and children naming each other.
    seeds.push_back({3, 2, 78, 0, 1, 7, 0, 0, 4, 9, 9, 50, 0, 0, 0, 2, 0, 0,
                     4, 2, 1, 0, 0, 251, 0, 0, 3, 9, 9, 0, 1, 0, 0, 1, 5, 0});
}
