#include "gfx/tile_cache.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "world/map_view.h"

TileCache gTileCache;

namespace {

constexpr int32_t KEY_CELLS = HALF_TILE_CACHE_MAX_COLUMNS * HALF_TILE_CACHE_MAX_ROWS;
// Both layouts fill the same store: 48 x 178 x 256 = 96 x 356 x 64 pixels.
constexpr int32_t STORE_PIXELS = TILE_CACHE_MAX_COLUMNS * TILE_CACHE_MAX_ROWS * TILE_PIXELS;
static_assert(STORE_PIXELS == KEY_CELLS * HALF_TILE_PIXELS);

int32_t wrap(int32_t v, int32_t n) {
    const int32_t m = v % n;
    return m < 0 ? m + n : m;
}

bool halfScaleView() { return gMapView.halfSize != 0; }

// The diamond's rows at their fixed widths, each copy a constant size the
// compiler turns into a few moves.
template <bool Half, int32_t... R>
void copyDiamond(uint16_t* row, int64_t pitch, const uint16_t* cell, std::integer_sequence<int32_t, R...>) {
    auto copyRow = [&](auto r) {
        constexpr int32_t start = Half ? halfTileRowStart(decltype(r)::value) : tileRowStart(decltype(r)::value);
        constexpr int32_t width = Half ? halfTileRowWidth(decltype(r)::value) : tileRowWidth(decltype(r)::value);
        std::memcpy(row + start, cell, static_cast<size_t>(width) * 2);
        cell += width;
        row += pitch;
    };
    (copyRow(std::integral_constant<int32_t, R>{}), ...);
}

}  // namespace

TileCache::TileCache()
    : keys_(KEY_CELLS), variants_(KEY_CELLS), pixels_(STORE_PIXELS) {}

void TileCache::setSize(int32_t c, int32_t r) {
    const bool half = halfScaleView();
    const int32_t maxColumns = half ? HALF_TILE_CACHE_MAX_COLUMNS : TILE_CACHE_MAX_COLUMNS;
    const int32_t maxRows = half ? HALF_TILE_CACHE_MAX_ROWS : TILE_CACHE_MAX_ROWS;
    columns = c < 0 ? 0 : (c > maxColumns ? maxColumns : c);
    rows = r < 0 ? 0 : (r > maxRows ? maxRows : r);
    clearKeys();
}

// Cells lie row by row, so that the cells of a row of tiles, which the
// world draw takes one after another, are neighbours in memory.
int32_t TileCache::cellIndex(int32_t c, int32_t r) const {
    return wrap(r, rows) * HALF_TILE_CACHE_MAX_COLUMNS + wrap(c, columns);
}

uint32_t TileCache::keyAt(int32_t c, int32_t r) const {
    if (columns <= 0 || rows <= 0) return 0;
    return keys_[static_cast<size_t>(cellIndex(c, r))];
}

uint32_t TileCache::variantAt(int32_t c, int32_t r) const {
    if (columns <= 0 || rows <= 0) return 0;
    return variants_[static_cast<size_t>(cellIndex(c, r))];
}

uint16_t* TileCache::cellPixels(int32_t cell, bool half) { return pixels_.data() + cellStart(cell, half); }

int32_t TileCache::cellOf(int32_t c, int32_t r) const { return columns <= 0 || rows <= 0 ? -1 : cellIndex(c, r); }

void TileCache::drawTile(int32_t c, int32_t r) { drawCell(cellOf(c, r)); }

void TileCache::drawCell(int32_t cell) {
    if (cell < 0) return;
    DrawState& ds = gDrawState;
    int32_t paletteNumber;
    if (ds.paletteIndex == -1) {
        paletteNumber = UNSHADED_TILE_PALETTE;
        ds.tilePaletteVariant = 0;
    } else {
        paletteNumber = 10 + ds.paletteIndex + ds.tileShade;
    }
    const uint32_t composite =
        static_cast<uint32_t>(ds.tilePaletteVariant) * 65536u + static_cast<uint32_t>(paletteNumber & 0xFFFF);
    if (ds.tileKey == -1) return;
    const uint32_t key = static_cast<uint32_t>(ds.tileKey);
    // Set 0 draws nothing; its keys could match a cell that holds none.
    const int32_t set = static_cast<int32_t>(key >> 16);
    if (set <= 0 || set >= SET_SLOT_COUNT) return;
    const bool half = gGfxManager.halfScale != 0;
    uint16_t* pixels = cellPixels(cell, half);
    if (keys_[static_cast<size_t>(cell)] != key || variants_[static_cast<size_t>(cell)] != composite) {
        // Until a conversion succeeds the cell holds no tile, so that a
        // failed one is never shown from stale pixels.
        keys_[static_cast<size_t>(cell)] = 0;
        const int32_t index = static_cast<int32_t>(key & 0xFFFF);
        if (index >= gGfxManager.setHead(set).imageCount) return;
        const ImageEntry& image = gImageTables.images[gImageTables.setFirstImage[set] + index];
        const uint32_t count = half ? HALF_TILE_PIXELS : TILE_PIXELS;
        if (image.data == nullptr || image.bytes < count) return;
        ds.paletteSet = set;
        const uint16_t* palette = gGfxManager.getPalette(paletteNumber, ds.tilePaletteVariant);
        for (uint32_t i = 0; i < count; ++i) pixels[i] = palette[image.data[i]];
        keys_[static_cast<size_t>(cell)] = key;
        variants_[static_cast<size_t>(cell)] = composite;
        ++conversions;
    }
    copyTileToBackBuffer(pixels);
}

void TileCache::copyTileToBackBuffer(const uint16_t* cell) {
    const DrawState& ds = gDrawState;
    const GfxManager& g = gGfxManager;
    const int64_t top = static_cast<int64_t>(ds.tileAdjustY) - ds.tileLift + ds.penY;
    if (top < g.backRowMin || top >= g.backRowMax) return;
    const TargetSurface s = g.backBufferSurface();
    if (s.pixels == nullptr || s.pitch < 2) return;
    const bool half = g.halfScale != 0;
    const int64_t x = half ? ds.penX / 2 : ds.penX;
    const int64_t y = half ? top / 2 : top;
    const int32_t boxWidth = half ? HALF_TILE_BOX_WIDTH : TILE_BOX_WIDTH;
    const int32_t tileRows = half ? HALF_TILE_ROWS : TILE_ROWS;
    // The whole diamond is copied, its lower rows below the band included;
    // it must stay within the surface's memory.
    const int64_t pitch = s.pitch / 2;
    if (x < 0 || x + boxWidth > s.width || y < -s.rowsAbove || y + tileRows > s.height + s.rowsBelow) return;
    ++copies;
    uint16_t* row = s.pixels + y * pitch + x;
    if (half) copyDiamond<true>(row, pitch, cell, std::make_integer_sequence<int32_t, HALF_TILE_ROWS>{});
    else copyDiamond<false>(row, pitch, cell, std::make_integer_sequence<int32_t, TILE_ROWS>{});
}

void TileCache::clearKeys() {
    keys_.clear();
    variants_.clear();
}

void TileCache::reset() {
    columns = 0;
    rows = 0;
    conversions = 0;
    copies = 0;
    clearKeys();
}
