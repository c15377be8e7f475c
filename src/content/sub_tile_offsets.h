#pragma once
// Where a position inside its tile lies on the screen, from the world view's
// tile geometry: a world pixel along x moves the screen by (+2, +1), one
// along y by (-2, +1). Indexed [a][b] by the position's low bits after the
// view rotation has mirrored and swapped them.
#include <array>
#include <cstdint>

struct ScreenOffset {
    int16_t dx;
    int16_t dy;
};

template <int N>
using ScreenOffsetTable = std::array<std::array<ScreenOffset, N>, N>;

namespace sub_tile_detail {

// Whole pixels (N 8): two across and one down per pixel. Half pixels (N 16):
// half as far across, an odd half along x adding 1 to dx and one along y
// taking 1 off it, while only whole pixels move it down.
template <int N>
constexpr ScreenOffsetTable<N> build() {
    ScreenOffsetTable<N> t{};
    for (int a = 0; a < N; ++a) {
        for (int b = 0; b < N; ++b) {
            if constexpr (N == 8) {
                t[a][b] = {static_cast<int16_t>(2 * a - 2 * b), static_cast<int16_t>(a + b)};
            } else {
                t[a][b] = {static_cast<int16_t>(a - b), static_cast<int16_t>(a / 2 + b / 2)};
            }
        }
    }
    return t;
}

}  // namespace sub_tile_detail

// The low 3 bits of x and y.
inline constexpr ScreenOffsetTable<8> SUB_TILE_OFFSETS = sub_tile_detail::build<8>();
// The low 4 bits of twice x and y.
inline constexpr ScreenOffsetTable<16> SUB_TILE_OFFSETS_FINE = sub_tile_detail::build<16>();
