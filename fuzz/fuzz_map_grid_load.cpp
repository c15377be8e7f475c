// The map grid and the view as a saved game may bring them: index entries,
// flags, block codes, the rotation, the playable size and the scroll of any
// value. After the load check every index lies in its range, and starting
// the map's boundary, picking over the whole screen, the nearby-tile walks,
// the rebuild flood, a tick of the game and a draw of the world stay inside
// their tables.
//
// Each input starts from a fresh grid: the entries the last input wrote go
// back to their fresh values, and the flags and the view's on-map bytes,
// which the boundary rewrites everywhere, come back from copies.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "after_load_tick.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "fuzz_target.h"
#include "platform/bytes.h"
#include "search/path_finder.h"
#include "support/game_reset.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

namespace {

// The fresh grid's copies, and the slots the last input wrote.
uint8_t gFreshOnMap[MAP_SIZE * MAP_SIZE];
uint32_t gFreshFlags[MAP_TILE_COUNT];
std::vector<int32_t> gWritten;

void restoreFreshGrid() {
    MapGrid& g = gMapGrid;
    for (int32_t slot : gWritten) {
        g.vegIndex[slot] = 0;
        g.structureIndex[slot] = 0;
        g.networkStructureIndex[slot] = 0;
        g.animObjectHead[slot] = 0;
        g.peepCellHead[slot] = 0;
        g.robotCellHead[slot] = 0;
        g.flyCellHead[slot] = 0;
        g.surroundOwner[slot] = 0;
        g.edgeShape[slot] = 0;
        g.areaMark[slot] = 0;
        g.terrainCode[slot] = 0;
    }
    gWritten.clear();
    std::memcpy(g.tileFlags, gFreshFlags, sizeof gFreshFlags);
    std::memcpy(gMapView.onMap, gFreshOnMap, sizeof gFreshOnMap);
    gRandomTable.reset(7);
    gGameMode.gameTick = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view's tables hang on the geometry only.
    static bool ready = false;
    MapGrid& g = gMapGrid;
    if (!ready) {
        support::resetGame();
        g.markRowEnds();
        std::memcpy(gFreshOnMap, gMapView.onMap, sizeof gFreshOnMap);
        std::memcpy(gFreshFlags, g.tileFlags, sizeof gFreshFlags);
        ready = true;
    }
    restoreFreshGrid();

    platform::ByteReader in(data, size);
    g.rotation = static_cast<MapRotation>(in.i32());
    g.playableSize = in.i32();
    gMapView.scrollX = in.i32();
    gMapView.scrollY = in.i32();
    while (in.remaining() >= 12) {
        const int32_t slot = static_cast<int32_t>(in.u32() % MAP_TILE_COUNT);
        const uint16_t value = in.u16();
        gWritten.push_back(slot);
        switch (in.u8() % 12) {
            case 0: g.vegIndex[slot] = value; break;
            case 1: g.structureIndex[slot] = value; break;
            case 2: g.networkStructureIndex[slot] = value; break;
            case 3: g.animObjectHead[slot] = value; break;
            case 4: g.peepCellHead[slot] = value; break;
            case 5: g.robotCellHead[slot] = static_cast<uint8_t>(value); break;
            case 6: g.flyCellHead[slot] = value; break;
            case 7: g.surroundOwner[slot] = static_cast<uint8_t>(value); break;
            case 8: g.edgeShape[slot] = static_cast<uint8_t>(value); break;
            case 9: g.areaMark[slot] = static_cast<uint8_t>(value); break;
            case 10: g.terrainCode[slot] = value; break;
            default: g.tileFlags[slot] = static_cast<uint32_t>(value) << (in.u8() % 17); break;
        }
        in.u8();
        in.u16();
        in.u16();
    }

    g.repairAfterLoad();
    gMapView.repairAfterLoad();
    check(isMapRotation(g.rotation));
    check(isPlayableSize(g.playableSize));
    // Only the entries the input wrote can be out of range.
    for (int32_t s : gWritten) {
        check(g.vegIndex[s] < 3000 || (g.vegIndex[s] > 3000 && g.vegIndex[s] < 8000));
        check(g.structureIndex[s] < 3000 && g.networkStructureIndex[s] < 3000 && g.animObjectHead[s] < 3000);
        check(g.peepCellHead[s] < 500 && g.robotCellHead[s] < 200 && g.flyCellHead[s] < 6000);
        check(g.surroundOwner[s] <= 4 && g.edgeShape[s] <= 15 && g.areaMark[s] <= 31);
    }

    // The map start marks the boundary again over whatever flags came in.
    check(g.setPlayableSize(g.playableSize));
    gMapView.buildSlotRowTable();
    gDisplay.displaySize = 1 + static_cast<uint32_t>(size % 4);
    displaySizeDimensions(gDisplay.displaySize, &gDisplay.modeWidth, &gDisplay.modeHeight);
    gMapView.halfSize = static_cast<int32_t>(size / 4 % 2);
    gMapView.setViewArea(0, 0, gDisplay.modeWidth, gDisplay.modeHeight);
    for (int32_t y = 0; y < gDisplay.modeHeight; y += 37) {
        for (int32_t x = 0; x < gDisplay.modeWidth; x += 41) {
            gMapView.pickAtScreen(x, y);
            check(gMapView.hoverSlot >= 0 && gMapView.hoverSlot < MAP_TILE_COUNT);
        }
    }
    const int32_t x = static_cast<int32_t>(size * 7 % MAP_SIZE);
    const int32_t y = static_cast<int32_t>(size * 13 % MAP_SIZE);
    gPathFinder.findNthNearbyTile(static_cast<int32_t>(size % 150), x, y);
    check(gPathFinder.pickSlot >= 0 && gPathFinder.pickSlot < MAP_TILE_COUNT);
    gPathFinder.markRebuildArea(9, x, y);
    if (isDiamondTile(x, y)) {
        int32_t slot = MapView::tileToSlot(x, y), row = y;
        for (int32_t n = 0; n < AREA_COUNT[4]; ++n) g.stepToNthTile(1, n, &slot, &row, MapView::tileToSlot(x, y), y);
    }
    gMapView.halfSize = 0;
    tickAndDrawWorld(250, 250);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // Rotation 3, playable size 600, a far scroll, then a structure index
    // past the slots and a block code of size 9.
    seeds.push_back({3, 0, 0, 0, 0x58, 2, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0x80,
                     10, 0, 0, 0, 0xB8, 0x0B, 1, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x90, 10, 0, 0, 0, 0});
    // Rotation 2, playable size 160, and row-end flags cleared by a tile write.
    seeds.push_back({2, 0, 0, 0, 160, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 11, 0, 0, 0, 0, 0});
}
