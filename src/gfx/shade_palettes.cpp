// Shade palettes: darker copies of a palette set's palettes, made once at
// load so that drawing a darkened palette sprite is a plain palette blit.
#include <algorithm>
#include <vector>

#include "gfx/gfx_manager.h"

namespace {

// Signed and wider than 5 bits, so a subtraction may go below 0 until pack clamps it.
struct Channels {
    int32_t r, g, b;
};

// 5-5-5: blue in bits 0-4, green 5-9, red 10-14.
Channels channelsOf(uint16_t c) { return {(c >> 10) & 31, (c >> 5) & 31, c & 31}; }

// Bit 15 is set on every colour, so black comes out as 0x8000 and full red as 0xFC00.
uint16_t pack(Channels c) {
    auto clamp = [](int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 31)); };
    return static_cast<uint16_t>(0x8000 | clamp(c.b) | (clamp(c.g) << 5) | (clamp(c.r) << 10));
}

// Rounds down: 31 at 86 percent is 26. The cap at 31 only matters for percentages above 100.
int32_t percentOf(int32_t channel, int32_t percent) { return std::min(channel * percent / 100, 31); }

void scaled(const uint16_t* from, uint16_t* to, int32_t percent) {
    for (int32_t i = 0; i < PALETTE_COLOURS; ++i) {
        const Channels c = channelsOf(from[i]);
        to[i] = pack({percentOf(c.r, percent), percentOf(c.g, percent), percentOf(c.b, percent)});
    }
}

// Channels stop at 0: 2 less a step of 4 gives 0, not a wrapped value. Step 0 copies the colours
// and sets bit 15.
void stepped(const uint16_t* from, uint16_t* to, int32_t step) {
    for (int32_t i = 0; i < PALETTE_COLOURS; ++i) {
        const Channels c = channelsOf(from[i]);
        to[i] = pack({c.r - step, c.g - step, c.b - step});
    }
}

// Blue takes the brightest channel and a little more; red and green halve.
void blueShade(const uint16_t* from, uint16_t* to) {
    // For example, (20, 10, 4) becomes red 10, green 5 and blue 25.
    for (int32_t i = 0; i < PALETTE_COLOURS; ++i) {
        const Channels c = channelsOf(from[i]);
        const int32_t blue = std::min(std::max({c.r, c.g, c.b}) + 5, 31);
        to[i] = pack({percentOf(c.r, 50), percentOf(c.g, 50), blue});
    }
}

void black(uint16_t* to) { std::fill(to, to + PALETTE_COLOURS, pack({0, 0, 0})); }

// Used when a set has more than one source palette. Each level is taken from the source directly,
// so rounding does not build up from level to level.
constexpr int32_t SHADE_PERCENTS[14] = {100, 86, 74, 62, 50, 44, 38, 32, 26, 20, 16, 12, 6, 0};
constexpr int32_t TERRAIN_PERCENTS[50] = {100, 95, 90, 86, 82, 78, 74, 70, 66, 62, 56, 52, 50, 48, 46, 44, 42,
                                          40,  38, 36, 34, 32, 30, 28, 26, 24, 22, 20, 20, 18, 18, 16, 16, 14,
                                          14,  12, 12, 10, 10, 8,  8,  6,  6,  4,  0,  0,  0,  0,  0,  0};

// Steps taken off every channel from palette k - 1 to palette k (k = 1-12).
int32_t shadeStep(int32_t k) { return k <= 4 ? 1 : k <= 7 ? 2 : k <= 10 ? 3 : 4; }
// The terrain's: 1 for k = 1-9, then 1 for odd k only.
int32_t terrainStep(int32_t k) { return k <= 9 ? 1 : (k % 2 == 1 ? 1 : 0); }

// The sources of a slot: the head's palette 0, then each extra palette.
std::vector<const uint16_t*> sourcesOf(const SpriteSet& head, const std::vector<uint16_t>& extra) {
    // These point into the head and the extra-palette buffer, so both must stay unchanged while
    // the list is in use. A trailing piece shorter than a palette is skipped.
    std::vector<const uint16_t*> sources = {head.palettes[0]};
    for (size_t at = 0; at + PALETTE_COLOURS <= extra.size(); at += PALETTE_COLOURS) sources.push_back(&extra[at]);
    return sources;
}

}  // namespace

// Replaces the extra palettes with 15 per source: 0-12 growing darker, 13 black, 14 the blue
// shade. Level k of source s is at s * 15 + k, so level 4 of source 2 is palette 34. Run it once
// per load: a second run would take the generated palettes as sources, turning 15 into 240.
void GfxManager::generateShadePalettes(int32_t slot) {
    if (slot < 0 || slot >= SET_SLOT_COUNT) return;
    storeInUse_ = true;
    SpriteSet& head = sets_[static_cast<size_t>(slot)];
    std::vector<uint16_t>& buffer = slotData_[static_cast<size_t>(slot)].palettes;
    const std::vector<const uint16_t*> sources = sourcesOf(head, buffer);
    // Built apart from the buffer, because the sources still point into it until the last group is
    // done.
    std::vector<uint16_t> out(sources.size() * 15 * PALETTE_COLOURS);
    for (size_t s = 0; s < sources.size(); ++s) {
        uint16_t* group = out.data() + s * 15 * PALETTE_COLOURS;
        auto palette = [&](int32_t k) { return group + static_cast<size_t>(k) * PALETTE_COLOURS; };
        if (sources.size() > 1) {
            for (int32_t k = 0; k < 14; ++k) scaled(sources[s], palette(k), SHADE_PERCENTS[k]);
        } else {
            stepped(sources[s], palette(0), 0);
            // Each palette is made from the one before, so the steps add up: 27 by palette 12,
            // where a channel of 31 has come down to 4.
            for (int32_t k = 1; k <= 12; ++k) stepped(palette(k - 1), palette(k), shadeStep(k));
            black(palette(13));
        }
        blueShade(sources[s], palette(14));
    }
    buffer = std::move(out);
    // Counts the generated palettes in the buffer; the head's own palette 0 is not included.
    head.paletteCount = static_cast<int32_t>(buffer.size() / PALETTE_COLOURS);
}

// Works as generateShadePalettes does, with the same need to run once, but makes 50 levels per
// source and no blue shade. Level k of source s is at s * 50 + k.
void GfxManager::generateTerrainShadePalettes(int32_t slot) {
    if (slot < 0 || slot >= SET_SLOT_COUNT) return;
    storeInUse_ = true;
    SpriteSet& head = sets_[static_cast<size_t>(slot)];
    std::vector<uint16_t>& buffer = slotData_[static_cast<size_t>(slot)].palettes;
    const std::vector<const uint16_t*> sources = sourcesOf(head, buffer);
    std::vector<uint16_t> out(sources.size() * 50 * PALETTE_COLOURS);
    for (size_t s = 0; s < sources.size(); ++s) {
        uint16_t* group = out.data() + s * 50 * PALETTE_COLOURS;
        auto palette = [&](int32_t k) { return group + static_cast<size_t>(k) * PALETTE_COLOURS; };
        if (sources.size() > 1) {
            for (int32_t k = 0; k < 50; ++k) scaled(sources[s], palette(k), TERRAIN_PERCENTS[k]);
        } else {
            stepped(sources[s], palette(0), 0);
            // The steps add up to 28 by palette 48, leaving a channel of 31 at 3 before the black
            // of palette 49.
            for (int32_t k = 1; k <= 48; ++k) stepped(palette(k - 1), palette(k), terrainStep(k));
            black(palette(49));
        }
    }
    buffer = std::move(out);
    head.paletteCount = static_cast<int32_t>(buffer.size() / PALETTE_COLOURS);
}
