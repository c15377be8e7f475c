// Movement zones and their link groups: every walkable tile carries the
// number of the region it can walk to through the passability bits, labelled
// with every airlock closed; link groups then join the zones on both sides
// of each airlock, so two tiles are connected when their zones are equal or
// share a group.
#include <cstdio>
#include <cstring>

#include "search/path_finder.h"
#include "search/search_directions.h"
#include "search/search_records.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// The order in which a zone's flood looks at the neighbours of a taken tile.
constexpr int32_t ZONE_FLOOD_ORDER[TILE_DIRECTION_COUNT] = {6, 2, 7, 0, 1, 5, 4, 3};

// The airlock's ring: the border of the 4 x 4 square one tile up and left of
// its origin.
constexpr int32_t AIRLOCK_RING_SIZE = 4;

// The most airlocks one relabel links (one per structure slot).
constexpr int32_t AIRLOCK_LIST_CAPACITY = 3000;

// A tile that may start a zone of its own: no zone yet, no 0x80, and no
// 0x1630 bit unless it is a 0x1000 tile holding a plant of a walk-through
// kind. Tested without a branch per condition: on most tiles of a labelled
// map one of them fails.
bool seedsZone(int32_t slot) {
    const MapGrid& g = gMapGrid;
    const uint32_t flags = g.tileFlags[slot];
    const bool plant = (flags & TILE_PLANT) != 0;
    const bool candidate = (g.zoneMap[slot] == 0) & ((flags & TILE_ITEM) == 0) &
                           (((flags & TILE_BLOCKS_WALKING) == 0) | plant);
    if (!candidate) return false;
    if (!plant) return true;
    const int32_t entry = g.vegIndex[slot];
    return isPlantRecordEntry(entry) && plantLetsWalkersThrough(entry);
}

}  // namespace

int32_t PathFinder::relabelZones(int32_t force) {
    int32_t& countdown = gGameSession.tail.zoneRelabelCountdown;
    if (force != 0) {
        zonesDirty = 1;
        countdown = 0;
    }
    countdown -= 1;
    if (countdown > 0) return 0;
    countdown = ZONE_RELABEL_PERIOD;
    if (zonesDirty == 0) return 0;
    labelZones();
    return 1;
}

uint32_t PathFinder::floodZone(int32_t seed, int32_t seedRow, int32_t zone) {
    MapGrid& g = gMapGrid;
    const uint16_t z = static_cast<uint16_t>(zone);
    // The queue starts at 0 for every zone and never wraps: each tile
    // joins it once, and only through the passability bits.
    g.zoneMap[seed] = z;
    queueSlot[0] = static_cast<uint32_t>(seed);
    queueRow[0] = static_cast<uint16_t>(seedRow);
    int32_t head = 0;
    int32_t tail = 1;
    while (head != tail) {
        const int32_t taken = static_cast<int32_t>(queueSlot[head]);
        const int32_t takenRow = queueRow[head];
        ++head;
        const uint32_t bits = g.passability[taken];
        if (bits == 0) continue;
        const int32_t* const delta = g.neighbourDelta[takenRow];
        auto step = [&]<int32_t D>() {
            if ((bits & passabilityBit(D)) == 0) return;
            const int32_t n = taken + delta[D];
            if (g.zoneMap[n] != 0) return;
            g.zoneMap[n] = z;
            queueSlot[tail] = static_cast<uint32_t>(n);
            queueRow[tail] = static_cast<uint16_t>(takenRow + TILE_DIRECTION_DY[D]);
            ++tail;
        };
        step.template operator()<ZONE_FLOOD_ORDER[0]>();
        step.template operator()<ZONE_FLOOD_ORDER[1]>();
        step.template operator()<ZONE_FLOOD_ORDER[2]>();
        step.template operator()<ZONE_FLOOD_ORDER[3]>();
        step.template operator()<ZONE_FLOOD_ORDER[4]>();
        step.template operator()<ZONE_FLOOD_ORDER[5]>();
        step.template operator()<ZONE_FLOOD_ORDER[6]>();
        step.template operator()<ZONE_FLOOD_ORDER[7]>();
    }
    queueHead = head;
    queueTail = tail;
    // Every tile queued was taken once.
    return static_cast<uint32_t>(tail);
}

void PathFinder::labelZones() {
    MapGrid& g = gMapGrid;
    zonesDirty = 0;
    std::memset(g.zoneMap, 0, sizeof g.zoneMap);
    std::memset(tilesPerZone, 0, sizeof tilesPerZone);

    // Closed airlocks seal every structure complex off from the outside.
    gStructureManager.setAirlockState(0);

    // Slots in order, tracking the row; each seed floods a zone, up to 999.
    int32_t zone = 1;
    int32_t slot = 0;
    for (int32_t row = 0; row < MAP_ROWS && zone < ZONE_LIMIT; ++row) {
        const int32_t end = slot + g.rowWidth[row];
        for (; slot < end; ++slot) {
            if (!seedsZone(slot)) continue;
            tilesPerZone[zone] = floodZone(slot, row, zone);
            if (++zone == ZONE_LIMIT) break;
        }
    }

    gStructureManager.setAirlockState(1);
    buildLinkGroups();
}

void PathFinder::buildLinkGroups() {
    static AirlockOrigin airlocks[AIRLOCK_LIST_CAPACITY];
    const int32_t count = collectAirlockOrigins(airlocks, AIRLOCK_LIST_CAPACITY);
    linkAirlockRings(airlocks, count);
}

void PathFinder::linkAirlockRings(const AirlockOrigin* airlocks, int32_t count) {
    MapGrid& g = gMapGrid;
    std::memset(zoneLinkGroup, 0, sizeof zoneLinkGroup);
    // How many table entries carry each group number, so that a number no
    // zone carries any more can be found once the first 255 are handed out.
    int32_t carriers[LINK_GROUP_LAST + 1] = {};
    int32_t nextGroup = 1;
    bool exhausted = false;

    for (int32_t a = 0; a < count; ++a) {
        const AirlockOrigin& origin = airlocks[a];
        if (origin.cell < 0 || origin.cell >= MAP_TILE_COUNT) continue;
        const int32_t zone = g.zoneMap[origin.cell];
        if (zone >= ZONE_LIMIT) continue;
        int32_t group = zoneLinkGroup[zone];
        if (group == 0) {
            if (nextGroup <= LINK_GROUP_LAST) {
                group = nextGroup++;
            } else {
                // Past 255 a number wrapped in its byte would give no group
                // or another group's: take the lowest free one, or none.
                for (int32_t k = 1; k <= LINK_GROUP_LAST && group == 0; ++k) {
                    if (carriers[k] == 0) group = k;
                }
                if (group == 0) {
                    exhausted = true;
                    continue;
                }
            }
            zoneLinkGroup[zone] = static_cast<uint8_t>(group);
            ++carriers[group];
        }

        for (int32_t i = 0; i < AIRLOCK_RING_SIZE * AIRLOCK_RING_SIZE; ++i) {
            g.loadSquareEntry(i, AIRLOCK_RING_SIZE);
            if (MapGrid::isSquareBorderEntry(i, AIRLOCK_RING_SIZE) == 0) continue;
            const int32_t x = origin.tileX - 1 + g.squareDx;
            const int32_t y = origin.tileY - 1 + g.squareDy;
            if (!isDiamondTile(x, y)) continue;
            const int32_t ringZone = g.zoneMap[MapView::tileToSlot(x, y)];
            if (ringZone == 0 || ringZone >= ZONE_LIMIT) continue;
            const int32_t other = zoneLinkGroup[ringZone];
            if (other == 0) {
                zoneLinkGroup[ringZone] = static_cast<uint8_t>(group);
                ++carriers[group];
            } else if (other != group) {
                for (uint8_t& entry : zoneLinkGroup) {
                    if (entry == other) entry = static_cast<uint8_t>(group);
                }
                carriers[group] += carriers[other];
                carriers[other] = 0;
            }
        }
    }
    if (exhausted) {
        std::fprintf(stderr, "nembrel: map search: all %d link groups are in use; airlocks past them link nothing\n",
                     LINK_GROUP_LAST);
    }
}
