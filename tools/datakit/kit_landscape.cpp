// The kit's landscape theme: ground, edges, canyons, lava, rocks and a few
// sprites, in the ten sets of the theme table.
#include <cstdio>
#include <string>

#include "data_kit.h"
#include "gfx/landscape_theme.h"
#include "gfx/sprite_set_file.h"
#include "kit_draw.h"

namespace datakit {

namespace {

using support::Gm2Set;

// The ground: 100 patches of 81 tiles, each patch a tone of its own.
constexpr int32_t GROUND_TILES = 8100;
// The frames the ground items stamp from sets 7 and 105.
constexpr int32_t ROCK_FRAMES = 544;
constexpr int32_t WRECK_FRAMES = 232;  // all the theme table leaves it

struct TileLook {
    int32_t base;     // first palette index of the tile's tone
    int32_t texture;  // variation of the grain
};

uint8_t grain(int32_t column, int32_t row, void* context) {
    const TileLook& look = *static_cast<TileLook*>(context);
    return static_cast<uint8_t>(look.base + (column * 3 + row * 7 + look.texture) % 9);
}

// `count` full-scale tiles and then, when asked, as many half-scale ones.
Gm2Set tileSet(const support::Palette& palette, int32_t count, bool withHalf, int32_t (*tone)(int32_t tile)) {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = palette;
    for (int32_t half = 0; half < (withHalf ? 2 : 1); ++half)
        for (int32_t t = 0; t < count; ++t) {
            TileLook look{tone(t), t % 5};
            set.images.push_back(support::gm2TileImage(half == 1, grain, &look));
        }
    return set;
}

// A palette sprite: a shape of palette indices.
Gm2Set spriteSet(const support::Palette& palette, int32_t count, int32_t w, int32_t h) {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = palette;
    for (int32_t k = 0; k < count; ++k) {
        Cells c(w, h);
        for (int32_t y = 0; y < h; ++y) {
            // A cone, wider towards its foot.
            const int32_t half = (y + 1) * (w / 2) / h;
            c.rect(w / 2 - half, y, 2 * half, 1, 20 + (y * 200 / h + k * 17) % 230);
        }
        set.images.push_back(streamImage(KIND_PALETTE_STREAM, c));
    }
    return set;
}

// The blocks of blocking terrain, sizes 1-8 with their variants: every
// tile a stone whose tall top rises with the block's size. The theme's
// range of image numbers holds exactly these.
constexpr int32_t BLOCK_FRAMES = 944;
constexpr int32_t BLOCK_BASES[] = {1, 17, 49, 121, 249, 349, 493, 689, BLOCK_FRAMES + 1};

int32_t blockSizeOfFrame(int32_t frame) {
    int32_t size = 1;
    while (size < 8 && frame >= BLOCK_BASES[size]) ++size;
    return size;
}

Gm2Set blockSet(const support::Palette& palette, int32_t baseIndex) {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = palette;
    for (int32_t f = 1; f <= BLOCK_FRAMES; ++f) {
        const int32_t size = blockSizeOfFrame(f);
        TileLook look{baseIndex + size * 9, f % 5};
        constexpr int32_t WIDTH = 32;
        const int32_t rows = 8 * (1 + size / 2);
        const std::vector<int32_t> top(static_cast<size_t>(WIDTH * rows), baseIndex + 100 + size * 12);
        support::Gm2Image image =
            support::gm2TileImage(false, grain, &look, support::gm2StreamImage(KIND_PALETTE_STREAM, WIDTH, rows, top).data);
        image.height = static_cast<int16_t>(rows);
        set.images.push_back(image);
    }
    return set;
}

std::string themed(const char* format, int32_t theme) {
    char name[96];
    std::snprintf(name, sizeof name, format, theme);
    return std::string("gm\\") + name + ".gm2";
}

}  // namespace

bool writeGroundSet(int32_t slot, support::Gm2Set* out) {
    const support::Palette sand = rampPalette(6, 5, 2, 30, 26, 16);
    const support::Palette ash = rampPalette(3, 3, 3, 24, 22, 20);
    switch (slot) {
    // The two painted ground kinds.
    case 9: *out = tileSet(sand, 32, true, [](int32_t f) { return 30 + f * 6; }); return true;
    // The surround of structures: plain, damaged, of a landing player and
    // beside corridors.
    case 10: *out = tileSet(ash, 105, true, [](int32_t f) { return 20 + f * 2; }); return true;
    case 58: *out = tileSet(ash, 105, true, [](int32_t f) { return 10 + f; }); return true;
    case 102: *out = tileSet(sand, 105, true, [](int32_t f) { return 20 + f * 2; }); return true;
    case 121: *out = tileSet(ash, 105, true, [](int32_t f) { return 30 + f * 2; }); return true;
    // Field A's inner ground, and the underlay under every ground tile.
    case 15: *out = tileSet(sand, 68, true, [](int32_t f) { return 80 + f * 2; }); return true;
    case 20: *out = tileSet(ash, 68, true, [](int32_t f) { return 40 + f * 3; }); return true;
    // The joints where parts and corridors meet a structure.
    case 132: *out = tileSet(ash, 8, true, [](int32_t f) { return 150 + f * 10; }); return true;
    default: return false;
    }
}

void writeLandscapeTheme(KitFolder& kit, int32_t theme) {
    const support::Palette rust = rampPalette(5, 2, 1, 31, 22, 12);
    const support::Palette stone = rampPalette(4, 4, 5, 26, 26, 28);
    const support::Palette marsh = rampPalette(1, 5, 2, 12, 26, 10);
    const support::Palette lava = rampPalette(8, 0, 0, 31, 28, 4);
    for (const ThemeSet& t : THEME_SETS) {
        Gm2Set set;
        switch (t.slot) {
        case 255: {
            support::Palette ground = rust;
            ground[SAMPLE_LANDMARK_INDEX] = SAMPLE_LANDMARK_COLOUR;
            set = tileSet(ground, GROUND_TILES, false, [](int32_t f) { return 40 + (f / 81 * 37) % 170; });
            // The sample map's landmark: its tile one flat colour.
            set.images[static_cast<size_t>(sampleLandmarkFrame() - 1)] =
                support::gm2TileImage(false, [](int32_t, int32_t, void*) { return SAMPLE_LANDMARK_INDEX; }, nullptr);
            break;
        }
        case 119: set = blockSet(rust, 10); break;
        case 129: set = blockSet(stone, 20); break;
        case 39: set = tileSet(stone, 68, false, [](int32_t f) { return 60 + f * 2; }); break;
        case 40: set = tileSet(marsh, 68, false, [](int32_t f) { return 60 + f * 2; }); break;
        // Field B's edges, inner tiles and blocks.
        case 3: set = tileSet(lava, 152, false, [](int32_t f) { return 120 + (f * 7) % 120; }); break;
        case 7: {
            // Item ground in 1-8 (with its half-size forms in 9-16), then the
            // rocks' frames of the ground items of kinds 1-4 up to 544.
            set = tileSet(stone, 8, true, [](int32_t f) { return 100 + f * 8; });
            const Gm2Set rocks = tileSet(stone, ROCK_FRAMES - 16, false, [](int32_t f) { return 60 + (f * 13) % 150; });
            set.images.insert(set.images.end(), rocks.images.begin(), rocks.images.end());
            break;
        }
        // The wrecks', rubble's and kind 9's tiles (parameters 0 and 1).
        case 105: set = tileSet(lava, WRECK_FRAMES, false, [](int32_t f) { return 20 + (f * 7) % 200; }); break;
        // The flat stones (kind 5) lying over the ground.
        case 275: set = spriteSet(stone, 32, 24, 16); break;
        case 130: set = spriteSet(stone, 1, 128, 64); break;
        default: set = spriteSet(stone, 4, 24, 16); break;
        }
        kit.write(themed(t.nameFormat, theme), support::writeGm2(set));
    }
}

}  // namespace datakit
