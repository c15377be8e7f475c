#pragma once
// The two breadth-first templates every map search is an instance of.
//
// The flood: each taken tile's level comes from the distance field; the
// search's limit is tested (before or after its found test, as the search
// says), then its found test judges the tile as it is taken, and the tile
// is expanded in TileDirection order (0-7, or 0, 2, 4, 6 for a four-way
// search). A neighbour is refused when it was reached in this generation,
// carries a 0x30 bit or fails the search's own admission filter; otherwise
// it gets the taken level + 1 and joins the queue, which wraps at the map's
// size. No bounds are tested per step: the 0x30 bits on the end tiles of
// every row keep the flood on the diamond.
//
// The route search: from a start on the map, neighbours are admitted only
// through the taken tile's passability bits, in the order 6, 2, 0, 7, 1, 4,
// 5, 3, with the taken level + 1 for a straight and + 2 for a diagonal step,
// fixed at first discovery; the queue does not wrap, and the budget counts
// the entries taken, the goal's included.
//
// A search is a small type with inline members, so that each instance keeps
// its own exact order without an indirect call per neighbour:
//
//   struct NearestMarked : FloodSearchBase {
//       int32_t limit;
//       bool beyondLimit(int32_t level) const { return level > limit; }
//       FloodVerdict take(const FloodTile& t) const {
//           return gMapGrid.areaMark[t.slot] != 0 ? FloodVerdict::Found : FloodVerdict::Expand;
//       }
//   };
#include <cstdint>
#include <type_traits>

#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

// A tile taken from the queue.
struct FloodTile {
    int32_t slot = 0;
    int32_t row = 0;
    int32_t column = 0;
    int32_t level = 0;
};

// What a search's found test says of a taken tile.
enum class FloodVerdict : int32_t {
    Expand,  // not the one: its neighbours are looked at
    Found,   // the search ends with this tile
    Skip,    // not the one, and its neighbours are not looked at
};

enum class FloodEnd : int32_t {
    Found,      // the found test held for `tile`
    Limit,      // `tile` was beyond the search's limit
    Exhausted,  // the queue ran dry
};

struct FloodResult {
    FloodEnd end = FloodEnd::Exhausted;
    FloodTile tile;
};

// The plain search: eight directions, no limit, every tile expanded, every
// neighbour admitted. A search hides the members it changes.
struct FloodSearchBase {
    static constexpr bool FOUR_WAY = false;
    static constexpr bool FOUND_BEFORE_LIMIT = false;
    static bool beyondLimit(int32_t) { return false; }
    static FloodVerdict take(const FloodTile&) { return FloodVerdict::Expand; }
    // `from` is the taken tile, d the direction and n the neighbour's slot.
    static bool admit(const FloodTile&, int32_t, int32_t) { return true; }
};

// A tile taken by the route search.
struct PathTile {
    int32_t slot = 0;
    int32_t row = 0;
    int32_t level = 0;
};

// Every neighbour that the taken tile's passability bits allow.
struct PathSearchBase {
    static bool admit(const PathTile&, int32_t, int32_t) { return true; }
};

inline constexpr int32_t PATH_SEARCH_ORDER[TILE_DIRECTION_COUNT] = {6, 2, 0, 7, 1, 4, 5, 3};

template <class Search>
FloodResult PathFinder::flood(int32_t slot, int32_t row, int32_t column, Search& search) {
    startSearch(slot, row, column);
    return continueFlood(search);
}

template <class Search>
FloodResult PathFinder::continueFlood(Search& search) {
    MapGrid& g = gMapGrid;
    const int16_t stamp = static_cast<int16_t>(generation);
    int16_t* const distance = g.distanceField;
    int16_t* const stamps = g.generationStamps;
    const uint32_t* const flags = g.tileFlags;
    int32_t head = queueHead;
    int32_t tail = queueTail;
    while (head != tail) {
        FloodTile t;
        t.slot = static_cast<int32_t>(queueSlot[head]);
        t.row = queueRow[head];
        t.column = queueColumn[head];
        t.level = distance[t.slot];
        currentLevel = t.level;
        // The queue's fields are the search's state only when it ends.
        FloodVerdict verdict = FloodVerdict::Expand;
        FloodEnd ends = FloodEnd::Exhausted;
        if constexpr (Search::FOUND_BEFORE_LIMIT) {
            verdict = search.take(t);
            if (verdict == FloodVerdict::Found) {
                ends = FloodEnd::Found;
            } else if (search.beyondLimit(t.level)) {
                ends = FloodEnd::Limit;
            }
        } else {
            if (search.beyondLimit(t.level)) {
                ends = FloodEnd::Limit;
            } else {
                verdict = search.take(t);
                if (verdict == FloodVerdict::Found) ends = FloodEnd::Found;
            }
        }
        if (ends != FloodEnd::Exhausted) {
            queueHead = head;
            queueTail = tail;
            return {ends, t};
        }
        if (verdict == FloodVerdict::Expand) {
            const int32_t* const delta = g.neighbourDelta[t.row];
            const int16_t next = static_cast<int16_t>(t.level + 1);
            // One step in a direction known when compiled. Only a start can
            // carry a 0x30 bit (OFF_MAP); its neighbours off the diamond do
            // not exist.
            auto step = [&]<int32_t D, bool OFF_MAP>() {
                constexpr int32_t DX = TILE_DIRECTION_DX[D];
                constexpr int32_t DY = TILE_DIRECTION_DY[D];
                if (OFF_MAP && !isDiamondTile(t.column + DX, t.row + DY)) return;
                const int32_t n = t.slot + delta[D];
                if (stamps[n] == stamp || (flags[n] & TILE_OFF_MAP) != 0 || !search.admit(t, D, n)) return;
                distance[n] = next;
                stamps[n] = stamp;
                queueSlot[tail] = static_cast<uint32_t>(n);
                queueRow[tail] = static_cast<uint16_t>(t.row + DY);
                queueColumn[tail] = static_cast<uint16_t>(t.column + DX);
                if (++tail == MAP_TILE_COUNT) tail = 0;
            };
            auto expand = [&]<bool OFF_MAP>() {
                if constexpr (Search::FOUR_WAY) {
                    step.template operator()<0, OFF_MAP>();
                    step.template operator()<2, OFF_MAP>();
                    step.template operator()<4, OFF_MAP>();
                    step.template operator()<6, OFF_MAP>();
                } else {
                    step.template operator()<0, OFF_MAP>();
                    step.template operator()<1, OFF_MAP>();
                    step.template operator()<2, OFF_MAP>();
                    step.template operator()<3, OFF_MAP>();
                    step.template operator()<4, OFF_MAP>();
                    step.template operator()<5, OFF_MAP>();
                    step.template operator()<6, OFF_MAP>();
                    step.template operator()<7, OFF_MAP>();
                }
            };
            if ((flags[t.slot] & TILE_OFF_MAP) != 0) [[unlikely]] {
                expand.template operator()<true>();
            } else {
                expand.template operator()<false>();
            }
        }
        if (++head == MAP_TILE_COUNT) head = 0;
    }
    queueHead = head;
    queueTail = tail;
    return {FloodEnd::Exhausted, {}};
}

template <class Search>
bool PathFinder::pathSearch(int32_t x, int32_t y, int32_t goalSlot, int32_t budget, Search& search) {
    if (MapView::isOnMap(x, y) == 0) return false;
    MapGrid& g = gMapGrid;
    startSearch(MapView::tileToSlot(x, y), y, x);
    const int16_t stamp = static_cast<int16_t>(generation);
    int16_t* const distance = g.distanceField;
    int16_t* const stamps = g.generationStamps;
    const uint8_t* const passability = g.passability;
    int32_t head = 0;
    int32_t tail = 1;
    int32_t taken = 0;
    bool found = false;
    while (head != tail && taken < budget) {
        PathTile t;
        t.slot = static_cast<int32_t>(queueSlot[head]);
        t.row = queueRow[head];
        t.level = distance[t.slot];
        currentLevel = t.level;
        ++head;
        ++taken;
        if (t.slot == goalSlot) {
            found = true;
            break;
        }
        const uint32_t bits = passability[t.slot];
        if (bits == 0) continue;
        const int32_t* const delta = g.neighbourDelta[t.row];
        for (int32_t d : PATH_SEARCH_ORDER) {
            if ((bits & (1u << d)) == 0) continue;
            const int32_t n = t.slot + delta[d];
            if (stamps[n] == stamp || !search.admit(t, d, n)) continue;
            distance[n] = static_cast<int16_t>(t.level + 1 + (d & 1));
            stamps[n] = stamp;
            queueSlot[tail] = static_cast<uint32_t>(n);
            queueRow[tail] = static_cast<uint16_t>(t.row + TILE_DIRECTION_DY[d]);
            ++tail;
        }
    }
    queueHead = head;
    queueTail = tail;
    return found;
}
