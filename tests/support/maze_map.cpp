#include "support/maze_map.h"

#include <algorithm>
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
            if (!playable(2 * i + 1 + STEP[k][0], 2 * j + 1 + STEP[k][1])) continue;
            choices[count++] = k;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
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

Maze buildWideMaze(uint32_t seed, int32_t loopPercent) {
    Maze maze;
    for (int32_t y = 0; y < MAP_SIZE; ++y) {
        for (int32_t x = 0; x < MAP_SIZE; ++x) {
            if (playable(x, y)) flagsAt(x, y) |= TILE_BLOCKING;
        }
    }
    constexpr int32_t PITCH = 4;
    constexpr int32_t CELLS = MAP_SIZE / PITCH;
    MazeRandom random{seed == 0 ? 0x9E3779B9u : seed};
    std::vector<int32_t> width(CELLS * CELLS, 0);
    for (int32_t& w : width) w = 1 + static_cast<int32_t>(random.next() % 3);
    auto originX = [](int32_t i) { return PITCH * i + 1; };
    // A cell is used when every tile of its square and of the wall beyond
    // it is playable.
    auto cellOpen = [&](int32_t i, int32_t j) {
        for (int32_t dy = 0; dy <= PITCH; ++dy) {
            for (int32_t dx = 0; dx <= PITCH; ++dx) {
                if (!playable(originX(i) + dx - 1, originX(j) + dy - 1)) return false;
            }
        }
        return true;
    };
    auto carve = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                uint32_t& f = flagsAt(x, y);
                if ((f & TILE_BLOCKING) != 0) ++maze.openTiles;
                f &= ~TILE_BLOCKING;
            }
        }
    };
    // Joins a cell to its neighbour on the right (k 1) or below (k 2).
    auto join = [&](int32_t i, int32_t j, int32_t k) {
        const int32_t ni = i + (k == 1 ? 1 : 0), nj = j + (k == 2 ? 1 : 0);
        const int32_t w = std::min(width[j * CELLS + i], width[nj * CELLS + ni]);
        if (k == 1) {
            carve(originX(i), originX(j), originX(ni), originX(j) + w - 1);
        } else {
            carve(originX(i), originX(j), originX(i) + w - 1, originX(nj));
        }
    };
    int32_t best = MAP_SIZE * 2;
    int32_t si = -1, sj = -1;
    for (int32_t j = 0; j < CELLS; ++j) {
        for (int32_t i = 0; i < CELLS; ++i) {
            const int32_t distance = std::abs(originX(i) - 250) + std::abs(originX(j) - 250);
            if (cellOpen(i, j) && distance < best) {
                best = distance;
                si = i;
                sj = j;
            }
        }
    }
    if (si < 0) return maze;
    maze.startX = originX(si);
    maze.startY = originX(sj);
    static constexpr int32_t STEP[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    std::vector<uint8_t> visited(CELLS * CELLS, 0);
    // Bit 1: joined to the right neighbour, bit 2: to the one below.
    std::vector<uint8_t> joined(CELLS * CELLS, 0);
    auto carveCell = [&](int32_t i, int32_t j) {
        const int32_t w = width[j * CELLS + i];
        carve(originX(i), originX(j), originX(i) + w - 1, originX(j) + w - 1);
    };
    auto link = [&](int32_t i, int32_t j, int32_t ni, int32_t nj) {
        if (ni < i || nj < j) {
            std::swap(i, ni);
            std::swap(j, nj);
        }
        const int32_t k = ni > i ? 1 : 2;
        joined[j * CELLS + i] |= static_cast<uint8_t>(k);
        join(i, j, k);
    };
    std::vector<int32_t> stack{sj * CELLS + si};
    visited[sj * CELLS + si] = 1;
    carveCell(si, sj);
    while (!stack.empty()) {
        const int32_t i = stack.back() % CELLS;
        const int32_t j = stack.back() / CELLS;
        int32_t choices[4];
        int32_t count = 0;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t ni = i + STEP[k][0], nj = j + STEP[k][1];
            if (ni < 0 || nj < 0 || ni >= CELLS || nj >= CELLS) continue;
            if (visited[nj * CELLS + ni] != 0 || !cellOpen(ni, nj)) continue;
            choices[count++] = k;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int32_t k = choices[random.next() % static_cast<uint32_t>(count)];
        const int32_t ni = i + STEP[k][0], nj = j + STEP[k][1];
        carveCell(ni, nj);
        link(i, j, ni, nj);
        visited[nj * CELLS + ni] = 1;
        stack.push_back(nj * CELLS + ni);
    }
    // Loops: some of the remaining walls between carved neighbours.
    for (int32_t j = 0; j < CELLS; ++j) {
        for (int32_t i = 0; i < CELLS; ++i) {
            if (visited[j * CELLS + i] == 0) continue;
            for (int32_t k = 1; k <= 2; ++k) {
                const int32_t ni = i + (k == 1 ? 1 : 0), nj = j + (k == 2 ? 1 : 0);
                if (ni >= CELLS || nj >= CELLS || visited[nj * CELLS + ni] == 0) continue;
                if ((joined[j * CELLS + i] & k) != 0) continue;
                if (static_cast<int32_t>(random.next() % 100) < loopPercent) link(i, j, ni, nj);
            }
        }
    }
    return maze;
}

}  // namespace support
