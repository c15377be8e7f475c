#pragma once
// Drawing globals that a caller sets before it draws a palette sprite or a
// terrain tile.
#include <cstdint>

struct DrawState {
    int32_t paletteSet = 0;    // sprite set whose palettes the palette blitters use
    int32_t paletteIndex = 0;  // palette number within that set; a tile's darkness step, -1 unshaded

    // The terrain tile of the next TileCache::drawTile.
    int32_t tileKey = -1;            // set << 16 | image within the set from 0; -1 draws nothing
    int32_t tileShade = 0;           // a further shade step
    int32_t tilePaletteVariant = 0;
    int32_t penX = 0;                // column of the tile's box in the back buffer (full scale)
    int32_t penY = 0;
    int32_t tileLift = 0;            // the tile's top row is tileAdjustY - tileLift + penY
    int32_t tileAdjustY = 0;
    // The rest of the world draw's pen, read by the units that queue their
    // own sprites: the draw list's row, the tile's TileFlag and its tint.
    int32_t drawRow = 0;
    uint32_t tileFlag = 0;
    int32_t tileTint = 0;

    void reset() { *this = DrawState{}; }
};

extern DrawState gDrawState;
