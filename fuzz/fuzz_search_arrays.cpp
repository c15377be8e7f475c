// The map search arrays as a saved game (or later a resynchronisation) may
// bring them: passability bits, movement zones and link groups of any value.
// After the load checks every zone lies below 1000 and no bit points off the
// diamond; then zonesLinked over sampled pairs, a relabel through the loaded
// bits, the airlock rings, a whole-map flood and a route search stay inside
// the map.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "fuzz_target.h"
#include "platform/bytes.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_records.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Counting : FloodSearchBase {
    int32_t taken = 0;
    FloodVerdict take(const FloodTile&) {
        ++taken;
        return FloodVerdict::Expand;
    }
};

// The state every input starts from: a playable square of 160 with a few
// walls and floors, its bits and zones built.
uint8_t gCleanBits[MAP_TILE_COUNT];
uint16_t gCleanZones[MAP_TILE_COUNT];
// The direction bits whose neighbour lies off the diamond, by slot.
uint8_t gOffDiamondBits[MAP_TILE_COUNT];

void markOffDiamondBits() {
    for (int32_t row = 0; row < MAP_ROWS; ++row) {
        const int32_t firstX = MapView::firstXOfRow(row);
        for (int32_t i = 0; i < gMapGrid.rowWidth[row]; ++i) {
            uint8_t& off = gOffDiamondBits[MapView::firstSlotOfRow(row) + i];
            for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d)
                if (!isDiamondTile(firstX + i + TILE_DIRECTION_DX[d], row + TILE_DIRECTION_DY[d])) off |= 1u << d;
        }
    }
}

// The map's checks, sixteen tiles at a time: a whole-map walk tile by tile
// is most of an input's time.
template <int32_t... K>
__attribute__((no_sanitize("undefined"))) uint32_t offDiamondBitsOf(int32_t at, std::integer_sequence<int32_t, K...>) {
    return ((static_cast<uint32_t>(gMapGrid.passability[at + K]) & gOffDiamondBits[at + K]) | ...);
}

bool noBitLeavesTheDiamond() {
    constexpr auto block = std::make_integer_sequence<int32_t, 16>{};
    int32_t s = 0;
    for (; s + 16 <= MAP_TILE_COUNT; s += 16)
        if (offDiamondBitsOf(s, block) != 0) return false;
    for (; s < MAP_TILE_COUNT; ++s)
        if ((gMapGrid.passability[s] & gOffDiamondBits[s]) != 0) return false;
    return true;
}

// Every zone below the limit: the OR of a block is below 1024 only where
// each of its zones is, and a block at or above the limit is looked at tile
// by tile.
bool everyZoneInRange() {
    constexpr auto block = std::make_integer_sequence<int32_t, 16>{};
    int32_t s = 0;
    for (; s + 16 <= MAP_TILE_COUNT; s += 16) {
        if (orOfEntries(+gMapGrid.zoneMap, s, block) < ZONE_LIMIT) continue;
        for (int32_t k = s; k < s + 16; ++k)
            if (gMapGrid.zoneMap[k] >= ZONE_LIMIT) return false;
    }
    for (; s < MAP_TILE_COUNT; ++s)
        if (gMapGrid.zoneMap[s] >= ZONE_LIMIT) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    MapGrid& g = gMapGrid;
    PathFinder& p = gPathFinder;
    if (!ready) {
        support::resetGame();
        support::SmallWorld world(160);
        world.flagSquare(240, 240, 12, TILE_STRUCTURE_FLOOR).flagSquare(260, 230, 3, TILE_BLOCKING);
        p.rebuildAllPassability();
        p.relabelZones(1);
        std::memcpy(gCleanBits, g.passability, sizeof gCleanBits);
        std::memcpy(gCleanZones, g.zoneMap, sizeof gCleanZones);
        markOffDiamondBits();
        ready = true;
    }
    std::memcpy(g.passability, gCleanBits, sizeof gCleanBits);
    std::memcpy(g.zoneMap, gCleanZones, sizeof gCleanZones);
    std::memset(p.zoneLinkGroup, 0, sizeof p.zoneLinkGroup);

    platform::ByteReader in(data, size);
    const uint8_t mode = in.u8();
    // Every bit on the end tiles of every row, and on whole rows at both ends.
    if ((mode & 1) != 0) {
        for (int32_t row = 0; row < MAP_ROWS; ++row) {
            const int32_t first = MapView::firstSlotOfRow(row);
            const int32_t width = g.rowWidth[row];
            for (int32_t i : {0, 1, width - 2, width - 1}) g.passability[first + i] = 0xFF;
        }
    }
    if ((mode & 2) != 0) {
        std::memset(g.passability, 0xFF, MapView::firstSlotOfRow(12));
        std::memset(g.passability + MapView::firstSlotOfRow(488), 0xFF, MAP_TILE_COUNT - MapView::firstSlotOfRow(488));
    }
    AirlockOrigin airlocks[8];
    int32_t airlockCount = 0;
    while (in.remaining() >= 6) {
        const uint8_t kind = in.u8();
        const uint32_t high = in.u8();
        const uint32_t at = (high << 16 | in.u16()) % MAP_TILE_COUNT;
        const uint16_t value = in.u16();
        switch (kind % 4) {
            case 0: g.passability[at] = static_cast<uint8_t>(value); break;
            case 1: g.zoneMap[at] = value; break;
            case 2: p.zoneLinkGroup[at % ZONE_LINK_GROUPS] = static_cast<uint8_t>(value); break;
            default:
                if (airlockCount < 8) airlocks[airlockCount++] = {value % 512 - 6, static_cast<int32_t>(at % 506) - 3,
                                                                  static_cast<int32_t>(at) - (value & 1)};
                break;
        }
    }

    // The checks of the blocks' after-load functions, without their report.
    p.repairLoadedPassability();
    p.repairLoadedZones();
    check(everyZoneInRange());
    check(noBitLeavesTheDiamond());

    int32_t linked = 0;
    for (int32_t s = 0; s < MAP_TILE_COUNT; s += 251) {
        linked += p.zonesLinked(g.zoneMap[s], g.zoneMap[MAP_TILE_COUNT - 1 - s]) != 0 ? 1 : 0;
        linked += p.zonesLinked(g.zoneMap[s], s) != 0 ? 1 : 0;
    }
    check(linked >= 0);

    check(p.relabelZones(1) == 1);
    uint64_t labelled = 0;
    for (int32_t z = 0; z < ZONE_LIMIT; ++z) labelled += p.tilesPerZone[z];
    check(labelled <= static_cast<uint64_t>(MAP_TILE_COUNT));
    check(everyZoneInRange());
    p.linkAirlockRings(airlocks, airlockCount);

    Counting flood;
    p.flood(MapView::tileToSlot(250, 250), 250, 250, flood);
    check(flood.taken > 0 && flood.taken < MAP_TILE_COUNT);
    PathSearchBase route;
    p.pathSearch(250, 250, MapView::tileToSlot(249, 499), 20000, route);
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // Every end tile's bits; zones 1200 and 65535; a group and an airlock
    // at the map's corner.
    seeds.push_back({1, 1, 0x00, 0x00, 0x00, 0xB0, 0x04, 1, 0x01, 0xF4, 0x01, 0xFF, 0xFF,
                     2, 0x00, 0x00, 0x05, 0x07, 0x00, 3, 0x00, 0x00, 0x00, 0x00, 0x00});
    // Whole end rows of bits, and bits on row 250's first tile.
    seeds.push_back({3, 0, 0x00, 0xF4, 0x36, 0xFF, 0x00, 3, 0x01, 0xEA, 0x5D, 0xF9, 0x01});
}
