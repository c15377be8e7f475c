// Movement zones and their link groups: every walkable tile carries the
// number of the region it can walk to through the passability bits, labelled
// with every airlock closed; link groups then join the zones on both sides
// of each airlock, so two tiles are connected when their zones are equal or
// share a group.
#include <emmintrin.h>

#include <bit>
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

static_assert(passabilityBit(0) == 1 && passabilityBit(7) == 0x80, "bit d of a tile's passability is direction d");
constexpr uint32_t ALL_DIRECTIONS = 0xFF;

// The eight steps of a taken tile in that order, each a direction known
// when compiled.
template <class Step>
inline void forEachZoneStep(Step& step) {
    step.template operator()<ZONE_FLOOD_ORDER[0]>();
    step.template operator()<ZONE_FLOOD_ORDER[1]>();
    step.template operator()<ZONE_FLOOD_ORDER[2]>();
    step.template operator()<ZONE_FLOOD_ORDER[3]>();
    step.template operator()<ZONE_FLOOD_ORDER[4]>();
    step.template operator()<ZONE_FLOOD_ORDER[5]>();
    step.template operator()<ZONE_FLOOD_ORDER[6]>();
    step.template operator()<ZONE_FLOOD_ORDER[7]>();
}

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

// One bit per slot from `base` on: the slot has no zone yet and its flags
// allow a seed (a 0x1000 tile still needs its plant asked). Slots past the
// map's end are left out. Sixteen slots at a time in vector registers.
constexpr int32_t SEED_CHUNK = 32;
uint32_t mayStartZone(int32_t base) {
    const MapGrid& g = gMapGrid;
    const uint16_t* const zones = g.zoneMap + base;
    const uint32_t* const flags = g.tileFlags + base;
    const int32_t count = MAP_TILE_COUNT - base < SEED_CHUNK ? MAP_TILE_COUNT - base : SEED_CHUNK;
    if (count < SEED_CHUNK) {
        uint32_t mask = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (zones[i] == 0) mask |= 1u << i;
        }
        return mask;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i item = _mm_set1_epi32(static_cast<int32_t>(TILE_ITEM));
    const __m128i blocks = _mm_set1_epi32(static_cast<int32_t>(TILE_BLOCKS_WALKING));
    const __m128i plant = _mm_set1_epi32(static_cast<int32_t>(TILE_PLANT));
    // All ones in each 32-bit lane whose flags allow a seed.
    auto allowed = [&](int32_t i) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + i));
        const __m128i noItem = _mm_cmpeq_epi32(_mm_and_si128(f, item), zero);
        const __m128i open = _mm_cmpeq_epi32(_mm_and_si128(f, blocks), zero);
        const __m128i noPlant = _mm_cmpeq_epi32(_mm_and_si128(f, plant), zero);
        return _mm_and_si128(noItem, _mm_or_si128(open, _mm_andnot_si128(noPlant, _mm_set1_epi32(-1))));
    };
    uint32_t mask = 0;
    for (int32_t i = 0; i < SEED_CHUNK; i += 16) {
        const __m128i z0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zones + i));
        const __m128i z1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zones + i + 8));
        const __m128i noZone = _mm_packs_epi16(_mm_cmpeq_epi16(z0, zero), _mm_cmpeq_epi16(z1, zero));
        const __m128i low = _mm_packs_epi32(allowed(i), allowed(i + 4));
        const __m128i high = _mm_packs_epi32(allowed(i + 8), allowed(i + 12));
        const __m128i may = _mm_and_si128(noZone, _mm_packs_epi16(low, high));
        mask |= static_cast<uint32_t>(_mm_movemask_epi8(may)) << i;
    }
    return mask;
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
    uint16_t* const zones = g.zoneMap;
    const uint8_t* const passability = g.passability;
    uint32_t* const slots = queueSlot;
    uint16_t* const rows = queueRow;
    // The queue starts at 0 for every zone and never wraps: each tile
    // joins it once, and only through the passability bits.
    zones[seed] = z;
    slots[0] = static_cast<uint32_t>(seed);
    rows[0] = static_cast<uint16_t>(seedRow);
    int32_t head = 0;
    int32_t tail = 1;
    while (head != tail) {
        const int32_t taken = static_cast<int32_t>(slots[head]);
        const int32_t takenRow = rows[head];
        ++head;
        const uint32_t bits = passability[taken];
        const int32_t* const delta = g.neighbourDelta[takenRow];
        if (bits == ALL_DIRECTIONS) {
            // Open ground: every neighbour is looked at, and whether it is
            // labelled yet follows the flood's front, which a branch foresees.
            auto step = [&]<int32_t D>() {
                const int32_t n = taken + delta[D];
                if (zones[n] != 0) return;
                zones[n] = z;
                slots[tail] = static_cast<uint32_t>(n);
                rows[tail] = static_cast<uint16_t>(takenRow + TILE_DIRECTION_DY[D]);
                ++tail;
            };
            forEachZoneStep(step);
            continue;
        }
        if (bits == 0) continue;
        // A few open sides in no pattern (a maze, a wall's edge): no branch
        // on them. A closed side looks at the taken tile itself, labelled
        // already; a neighbour that does not join writes its label to a
        // spare word, and its queue entry is overwritten by the next. A zone
        // never holds every slot (the row ends carry 0x30), so that entry
        // stays inside the queue.
        uint16_t spare = 0;
        auto step = [&]<int32_t D>() {
            const int32_t open = static_cast<int32_t>((bits >> D) & 1u);
            const int32_t n = taken + (delta[D] & -open);
            const bool joins = zones[n] == 0;
            *(joins ? &zones[n] : &spare) = z;
            slots[tail] = static_cast<uint32_t>(n);
            rows[tail] = static_cast<uint16_t>(takenRow + TILE_DIRECTION_DY[D]);
            tail += joins ? 1 : 0;
        };
        forEachZoneStep(step);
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

    // Slots in order; each seed floods a zone, up to 999. Most slots of a
    // labelled map fail at once, so they are ruled out SEED_CHUNK at a time
    // by the tests that need no record; the others are asked in full when
    // their turn comes (a flood may have labelled them since).
    int32_t zone = 1;
    for (int32_t base = 0; base < MAP_TILE_COUNT && zone < ZONE_LIMIT; base += SEED_CHUNK) {
        uint32_t candidates = mayStartZone(base);
        while (candidates != 0 && zone < ZONE_LIMIT) {
            const int32_t slot = base + std::countr_zero(candidates);
            candidates &= candidates - 1;
            if (!seedsZone(slot)) continue;
            tilesPerZone[zone] = floodZone(slot, MapView::rowOfSlot(slot), zone);
            ++zone;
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
