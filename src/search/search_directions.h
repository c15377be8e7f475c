#pragma once
// The eight TileDirections as the searches use them: the passability bit of
// a direction (1 << d; the neighbour masks of the map grid use 0x80 >> d
// instead), its reverse, and the direction orders several searches share.
#include <cstdint>

#include "world/tile_direction.h"

// Bit d of a tile's passability byte: a walker may step from it in direction d.
constexpr uint8_t passabilityBit(int32_t d) { return static_cast<uint8_t>(1u << d); }
constexpr int32_t reverseDirection(int32_t d) { return (d + 4) & 7; }
// Directions 1, 3, 5 and 7 step on both axes.
constexpr bool isDiagonalDirection(int32_t d) { return (d & 1) != 0; }

// Up, down, right, left, then the four diagonals.
inline constexpr int32_t ORTHOGONAL_FIRST_ORDER[TILE_DIRECTION_COUNT] = {0, 4, 2, 6, 1, 3, 5, 7};

namespace search_detail {

struct PreferenceTable {
    int32_t row[TILE_DIRECTION_COUNT][TILE_DIRECTION_COUNT];
};
struct ConeTable {
    int32_t row[TILE_DIRECTION_COUNT][3];
};

constexpr PreferenceTable buildPreferenceTable() {
    PreferenceTable t{};
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        t.row[d][0] = d;
        for (int32_t k = 1; k <= 3; ++k) {
            t.row[d][2 * k - 1] = (d + k) & 7;
            t.row[d][2 * k] = (d - k + 8) & 7;
        }
        t.row[d][7] = (d + 4) & 7;
    }
    return t;
}

constexpr ConeTable buildConeTable() {
    ConeTable t{};
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        t.row[d][0] = d;
        t.row[d][1] = (d + 7) & 7;
        t.row[d][2] = (d + 1) & 7;
    }
    return t;
}

}  // namespace search_detail

// Row d: d, d+1, d-1, d+2, d-2, d+3, d-3, d+4 (mod 8): the directions nearest
// to d first, the clockwise one of each pair before the other.
inline constexpr search_detail::PreferenceTable PREFERENCE_ORDER = search_detail::buildPreferenceTable();
// Row d: d, d-1, d+1 (mod 8): the three directions that point towards d.
inline constexpr search_detail::ConeTable CONE_ORDER = search_detail::buildConeTable();
