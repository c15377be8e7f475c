/*
 * Blocks every playable tile, then carves corridors by a random depth-first walk with its own
 * stack. Cell (i, j) is the tile (2i + 1, 2j + 1), so one wall tile lies between neighbours. Each
 * step opens that wall and an unvisited cell, and a dead end goes back to the cell before. No cell
 * is entered twice, so no loops form.
 */
#include "support/maze_map.h"

#include <cstdlib>
#include <vector>

#include "world/map_grid.h"
#include "world/map_view.h"

namespace support {

namespace {

// xorshift32: the same sequence on every machine.
struct MazeRandom {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// The diamond test comes first, so the flags are looked up only for tiles inside it.
bool playable(int32_t x, int32_t y) {
    return isDiamondTile(x, y) && (gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & TILE_OFF_MAP) == 0;
}

uint32_t& flagsAt(int32_t x, int32_t y) { return gMapGrid.tileFlags[MapView::tileToSlot(x, y)]; }

}  // namespace

Maze buildMaze(uint32_t seed) {
    Maze maze;
    for (int32_t y = 0; y < MAP_SIZE; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            if (playable(x, y)) flagsAt(x, y) |= TILE_BLOCKING;
        }
    }
    // Cells at odd x and odd y; a cell must be playable to be carved.
    constexpr int32_t CELLS = MAP_SIZE / 2;
    auto cellOpen = [](int32_t i, int32_t j) { return playable(2 * i + 1, 2 * j + 1); };
    std::vector<uint8_t> visited(CELLS * CELLS, 0);
    int32_t best = MAP_SIZE * 2;
    int32_t si = -1, sj = -1;
    for (int32_t j = 0; j < CELLS; ++j) {
        for (int32_t i = 0; i < CELLS; ++i) {
            const int32_t distance = std::abs(2 * i + 1 - 250) + std::abs(2 * j + 1 - 250);
            // The strict comparison keeps the first cell in row order on a tie: (249, 249) wins
            // over (251, 251) when both are playable.
            if (cellOpen(i, j) && distance < best) {
                best = distance;
                si = i;
                sj = j;
            }
        }
    }
    if (si < 0) return maze;
    maze.startX = 2 * si + 1;
    maze.startY = 2 * sj + 1;

    // Xorshift never leaves a state of zero, so seed 0 is replaced by a fixed non-zero value.
    MazeRandom random{seed == 0 ? 0x9E3779B9u : seed};
    static constexpr int32_t STEP[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    std::vector<int32_t> stack{sj * CELLS + si};
    visited[sj * CELLS + si] = 1;
    flagsAt(maze.startX, maze.startY) &= ~TILE_BLOCKING;
    maze.openTiles = 1;
    while (!stack.empty()) {
        const int32_t i = stack.back() % CELLS;
        const int32_t j = stack.back() / CELLS;
        int32_t choices[4];
        int32_t count = 0;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t ni = i + STEP[k][0], nj = j + STEP[k][1];
            if (ni < 0 || nj < 0 || ni >= CELLS || nj >= CELLS) continue;
            if (visited[nj * CELLS + ni] != 0 || !cellOpen(ni, nj)) continue;
            // The wall tile must be playable too. From cell (3, 4), tile (7, 9), a step right
            // opens (8, 9) and then (9, 9).
            if (!playable(2 * i + 1 + STEP[k][0], 2 * j + 1 + STEP[k][1])) continue;
            choices[count++] = k;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        // A number is drawn only when there is a choice to make, which also keeps the divisor
        // above zero.
        const int32_t k = choices[random.next() % static_cast<uint32_t>(count)];
        const int32_t ni = i + STEP[k][0], nj = j + STEP[k][1];
        flagsAt(2 * i + 1 + STEP[k][0], 2 * j + 1 + STEP[k][1]) &= ~TILE_BLOCKING;
        flagsAt(2 * ni + 1, 2 * nj + 1) &= ~TILE_BLOCKING;
        maze.openTiles += 2;
        visited[nj * CELLS + ni] = 1;
        stack.push_back(nj * CELLS + ni);
    }
    return maze;
}

}  // namespace support
