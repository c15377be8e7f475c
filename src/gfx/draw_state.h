#pragma once
// Drawing globals that a caller sets before it draws a palette sprite.
#include <cstdint>

struct DrawState {
    int32_t paletteSet = 0;    // sprite set whose palettes the palette blitters use
    int32_t paletteIndex = 0;  // palette number within that set

    void reset() { *this = DrawState{}; }
};

extern DrawState gDrawState;
