// The vegetation's saved blocks as a hostile save may bring them: patches of
// any value over the images of a small scene of plants and ground items and
// over the grid's vegIndex. After the load check every kept record and item
// is one the game can run: its kind has a definition, it stands on the map
// at its own slot and the map names it; the map start binds it, and the
// passes, the draw's lookups, a tick of the game with a draw of the world
// and removals stay inside the arrays.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "after_load_tick.h"
#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "fuzz_target.h"
#include "platform/bytes.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_save_blocks.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

VegetationBlockImages gBase;
uint16_t gBaseVegIndex[MAP_TILE_COUNT];
uint32_t gBaseFlags[MAP_TILE_COUNT];

void prepareBase() {
    support::resetGame();
    buildDefinitions();
    support::SmallWorld world(160);
    const int32_t kinds[] = {VEG_HYDROMORPHUS, VEG_SPINEWEED, VEG_BAMBOO, VEG_IRON, VEG_MOON_FLOWERS, VEG_PYROCYN};
    for (int32_t k = 0; k < 6; ++k) world.placePlant(kinds[k], 230 + 6 * k, 240);
    world.placeGroundItem(GROUND_ITEM_TURF, 230, 260, 32);
    world.placeGroundItem(GROUND_ITEM_WRECK, 240, 260, 1);
    world.placeGroundItem(GROUND_ITEM_RUBBLE, 255, 260, 3);
    world.placeGroundItem(3, 260, 260, 2);
    writeVegetationBlockImages();
    gBase = gVegetationBlockImages;
    std::memcpy(gBaseVegIndex, gMapGrid.vegIndex, sizeof gBaseVegIndex);
    std::memcpy(gBaseFlags, gMapGrid.tileFlags, sizeof gBaseFlags);
}

// The images' bytes the last input patched: only those differ from the base.
std::vector<size_t> gPatched;

void patch(uint8_t* block, size_t size, size_t at, uint32_t value) {
    for (size_t b = 0; b < 4 && at + b < size; ++b) {
        block[at + b] = static_cast<uint8_t>(value >> (8 * b));
        gPatched.push_back(static_cast<size_t>(block + at + b - reinterpret_cast<uint8_t*>(&gVegetationBlockImages)));
    }
}

void restoreBase() {
    auto* images = reinterpret_cast<uint8_t*>(&gVegetationBlockImages);
    const auto* base = reinterpret_cast<const uint8_t*>(&gBase);
    for (size_t at : gPatched) images[at] = base[at];
    gPatched.clear();
    std::memcpy(gMapGrid.vegIndex, gBaseVegIndex, sizeof gBaseVegIndex);
    std::memcpy(gMapGrid.tileFlags, gBaseFlags, sizeof gBaseFlags);
    gRandomTable.reset(7);
    gGameMode.gameTick = 0;
}

bool onMapSquare(int32_t x, int32_t y, int32_t n) {
    for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx)
            if (!isDiamondTile(x + dx, y + dy)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        prepareBase();
        ready = true;
    }
    restoreBase();

    platform::ByteReader in(data, size);
    VegetationBlockImages& i = gVegetationBlockImages;
    while (in.remaining() >= 8) {
        const uint8_t target = in.u8();
        const uint8_t index = in.u8();
        const uint16_t offset = in.u16();
        const uint32_t value = in.u32();
        switch (target % 5) {
        case 0:
            patch(i.records, sizeof i.records, (index % 10) * VEG_RECORD_SAVED_BYTES + offset % VEG_RECORD_SAVED_BYTES,
                  value);
            break;
        case 1:
            patch(i.groundItems, sizeof i.groundItems,
                  (index % 8) * GROUND_ITEM_SAVED_BYTES + offset % GROUND_ITEM_SAVED_BYTES, value);
            break;
        case 2: patch(i.breeze, sizeof i.breeze, offset % sizeof i.breeze, value); break;
        case 3: patch(i.tally, sizeof i.tally, offset % sizeof i.tally, value); break;
        default: gMapGrid.vegIndex[value % MAP_TILE_COUNT] = static_cast<uint16_t>(index * 37 + offset % 8000); break;
        }
    }

    loadVegetationBlockImages();
    VegetationManager& m = gVegetationManager;
    for (int32_t n = 1; n < VEG_RECORD_SLOTS; ++n) {
        const VegRecord& r = m.records[n];
        if (r.state == OBJECT_FREE) continue;
        check(r.state <= OBJECT_DYING);
        check(VegetationManager::defOfKind(r.kind) != nullptr);
        check(r.cell > 0 && r.cell < MAP_TILE_COUNT && r.cell == MapView::tileToSlot(r.tileX, r.tileY));
        check(onMapSquare(r.tileX, r.tileY, r.footprintSize));
        check(gMapGrid.vegIndex[r.cell] == n);
        check(r.definition == nullptr && r.sprite.definition == nullptr);
    }
    for (int32_t n = 1; n < GROUND_ITEM_SLOTS; ++n) {
        const GroundItem& g = m.groundItems[n];
        if (g.state == OBJECT_FREE) continue;
        check(groundItemKindRow(g.kind) != nullptr && g.footprintSize == groundItemKindRow(g.kind)->footprintSize);
        check(onMapSquare(g.tileX, g.tileY, g.footprintSize));
        check(static_cast<int32_t>(g.cell) == MapView::tileToSlot(g.tileX, g.tileY));
    }
    check(m.breeze.position >= 0 && m.breeze.position < BREEZE_TABLE_SIZE);

    // What was kept runs: the map's after-load step, the passes and the
    // removals by tile.
    m.afterLoad(static_cast<int32_t>(size % 250), 220);
    for (int32_t t = 0; t < 4; ++t) {
        m.tickGrowthCycle();
        m.tick();
        m.tickGroundItems();
    }
    for (int32_t n = 1; n < VEG_RECORD_SLOTS; ++n)
        if (m.records[n].state != OBJECT_FREE) check(m.records[n].definition != nullptr);
    tickAndDrawWorld(245, 250);
    for (int32_t s = MapView::tileToSlot(230, 240); s < MapView::tileToSlot(230, 270); s += 53) m.removeAtTile(s);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto patchInput = [](uint8_t target, uint8_t index, uint16_t offset, uint32_t value) {
        platform::ByteWriter w;
        w.u8(target);
        w.u8(index);
        w.u16(offset);
        w.u32(value);
        return w.buffer();
    };
    seeds.push_back({});
    // A record of kind 11, one of kind 40000, a slot past the map, a size of 30.
    seeds.push_back(patchInput(0, 1, 52, 11));
    seeds.push_back(patchInput(0, 2, 52, 40000));
    seeds.push_back(patchInput(0, 3, 120, 0x7FFFFFFF));
    seeds.push_back(patchInput(0, 4, 158, 30));
    // A free slot made live, a record on another tile.
    seeds.push_back(patchInput(0, 9, 54, 2));
    seeds.push_back(patchInput(0, 5, 114, 499));
    // An item of kind 40, a wreck drawn elsewhere, a breeze position of 70.
    seeds.push_back(patchInput(1, 1, 16, 40));
    seeds.push_back(patchInput(1, 2, 28, 12345));
    seeds.push_back(patchInput(2, 0, 4, 70));
    // The map naming a free record and another item.
    seeds.push_back(patchInput(4, 20, 7, 125000));
}
