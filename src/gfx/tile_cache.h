#pragma once
// The terrain tile cache: a wrap-around grid of cells that follows the map
// view, each holding a tile already converted through its shade palette.
// A cell converts again only when its tile or palette changes; every other
// frame a tile costs one copy of its diamond into the back buffer.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/zeroed_array.h"

// Full-scale tiles: 16 rows of 4r + 2 pixels (r = 0-7, then mirrored) in a
// 32-pixel box; half-scale tiles: 8 rows in a 16-pixel box.
constexpr int32_t TILE_PIXELS = 256;
constexpr int32_t HALF_TILE_PIXELS = 64;
constexpr int32_t TILE_BOX_WIDTH = 32;
constexpr int32_t TILE_ROWS = 16;
constexpr int32_t HALF_TILE_BOX_WIDTH = 16;
constexpr int32_t HALF_TILE_ROWS = 8;
constexpr int32_t TILE_CACHE_MAX_COLUMNS = 48;
constexpr int32_t TILE_CACHE_MAX_ROWS = 178;
constexpr int32_t HALF_TILE_CACHE_MAX_COLUMNS = 96;
constexpr int32_t HALF_TILE_CACHE_MAX_ROWS = 356;
// The unshaded tile's palette: shade 14 of the set's first shade group.
constexpr int32_t UNSHADED_TILE_PALETTE = 24;

// Start column and width of row r of the diamonds.
constexpr int32_t tileRowStart(int32_t r) { return r < 8 ? 14 - 2 * r : 14 - 2 * (15 - r); }
constexpr int32_t tileRowWidth(int32_t r) { return r < 8 ? 4 * r + 2 : 4 * (15 - r) + 2; }
constexpr int32_t halfTileRowStart(int32_t r) { return r < 4 ? 6 - 2 * r : 6 - 2 * (7 - r); }
constexpr int32_t halfTileRowWidth(int32_t r) { return r < 4 ? 4 * r + 2 : 4 * (7 - r) + 2; }

class TileCache {
public:
    TileCache();

    int32_t columns = 0;
    int32_t rows = 0;
    // Conversions made so far (a statistic: each is 256 or 64 look-ups),
    // and diamonds copied into the back buffer.
    int64_t conversions = 0;
    int64_t copies = 0;

    // Caps the grid at 96 x 356 when the map view draws at half scale, else
    // at 48 x 178, and clears every key.
    void setSize(int32_t columns, int32_t rows);
    uint32_t keyAt(int32_t c, int32_t r) const;
    uint32_t variantAt(int32_t c, int32_t r) const;
    // Draws the tile the DrawState describes for map cell (c, r).
    void drawTile(int32_t c, int32_t r);
    // The same by grid cell, for a walk along a row: cellOf gives map cell
    // (c, r)'s (-1 while the grid has none), nextCellInRow that of (c + 1,
    // r), so that a row costs one division, not two a tile.
    int32_t cellOf(int32_t c, int32_t r) const;
    int32_t nextCellInRow(int32_t cell) const {
        if (cell < 0) return -1;
        const int32_t column = cell % HALF_TILE_CACHE_MAX_COLUMNS;
        return column + 1 >= columns ? cell - column : cell + 1;
    }
    void drawCell(int32_t cell);
    uint32_t keyOfCell(int32_t cell) const { return cell < 0 ? 0 : keys_[static_cast<size_t>(cell)]; }
    uint32_t variantOfCell(int32_t cell) const { return cell < 0 ? 0 : variants_[static_cast<size_t>(cell)]; }
    // Asks for a cell's key and pixels ahead of its draw at the scale given.
    void prefetchCell(int32_t cell, bool half) const {
        if (cell < 0) return;
        __builtin_prefetch(&keys_[static_cast<size_t>(cell)]);
        __builtin_prefetch(&variants_[static_cast<size_t>(cell)]);
        const auto* pixels = reinterpret_cast<const char*>(&pixels_[cellStart(cell, half)]);
        for (int32_t at = 0; at < 2 * (half ? HALF_TILE_PIXELS : TILE_PIXELS); at += 64) __builtin_prefetch(pixels + at);
    }
    // The copy step of drawTile: a cell's pixels at the DrawState's pen.
    void copyTileToBackBuffer(const uint16_t* cellPixels);
    void clearKeys();

    void reset();

private:
    int32_t cellIndex(int32_t c, int32_t r) const;
    // Where a cell's pixels start in the store. Full scale: block row x 48
    // + column of 256 pixels; half scale: the key index itself, blocks of 64.
    static size_t cellStart(int32_t cell, bool half) {
        const int32_t r = cell / HALF_TILE_CACHE_MAX_COLUMNS;
        const int32_t c = cell % HALF_TILE_CACHE_MAX_COLUMNS;
        const size_t block = half ? static_cast<size_t>(cell) : static_cast<size_t>(r * TILE_CACHE_MAX_COLUMNS + c);
        return block * static_cast<size_t>(half ? HALF_TILE_PIXELS : TILE_PIXELS);
    }
    uint16_t* cellPixels(int32_t cell, bool half);

    ZeroedArray<uint32_t> keys_;
    ZeroedArray<uint32_t> variants_;
    ZeroedArray<uint16_t> pixels_;
};

extern TileCache gTileCache;
