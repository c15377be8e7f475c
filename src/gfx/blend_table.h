#pragma once
// The 33-level blend table: entry [L][c] is pixel c with each colour channel
// scaled by L / 32 (truncated) in the active pixel format. Every translucent,
// darkened, tinted and masked effect is T[a][p] + T[b][q] with a + b <= 32,
// which cannot carry from one channel into the next.
#include <cstdint>

constexpr int32_t BLEND_LEVELS = 33;
constexpr int32_t BLEND_OPAQUE = 32;

class BlendTable {
public:
    // Fills the table for a pixel format (0x555 or 0x565).
    void build(uint32_t pixelFormat);
    // Clears the table; it must be built again before use.
    void reset();

    bool built() const { return format_ != 0; }
    uint32_t format() const { return format_; }

    // The 65,536 entries of one level, 0-32 (the caller keeps it in range).
    const uint16_t* level(int32_t L) const { return entries_[L]; }
    uint16_t at(int32_t L, uint16_t c) const { return entries_[L][c]; }

private:
    uint32_t format_ = 0;
    uint16_t entries_[BLEND_LEVELS][65536] = {};
};

extern BlendTable gBlendTable;

// A blend level forced into 0-32, so a stray value cannot index outside
// the table.
constexpr int32_t clampBlendLevel(int32_t level) {
    return level < 0 ? 0 : (level > BLEND_OPAQUE ? BLEND_OPAQUE : level);
}

// The brightness fold of shading: above 64 counts as 0, 33-64 as 64 - v,
// 0-32 as they are; negative values as 0.
constexpr int32_t foldShadeLevel(int32_t level) {
    if (level < 0 || level > 64) return 0;
    return level > BLEND_OPAQUE ? 64 - level : level;
}
