// The start-up sprite sets of the kit: every file the set-name table names,
// drawn as simple shapes.
#include <cstring>
#include <set>
#include <string>

#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "gfx/sprite_set_file.h"
#include "kit_controls.h"
#include "kit_draw.h"
#include "kit_view_sets.h"
#include "support/font_sets.h"

namespace datakit {

namespace {

using support::CELL_CLEAR;
using support::Gm2Image;
using support::Gm2Set;

// ---- Interface sets ------------------------------------------------------------

// A 32 x 16 diamond per fog level, darker each step.
Gm2Set floatsSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t k = 0; k < 16; ++k) {
        Cells c(32, 16);
        for (int32_t y = 0; y < 16; ++y) {
            const int32_t half = y < 8 ? 2 * y + 1 : 2 * (15 - y) + 1;
            c.rect(16 - half, y, 2 * half, 1, rgb555(20 - k, 20 - k, 22 - k));
        }
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    addHitPointImages(set);
    return set;
}

// The 24-pixel border tiles of the dialog windows: rows of three (left,
// middle, right) for the top, middle and bottom, each row followed by its
// three masks.
Gm2Set dialogBorderSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 3; ++col) {
            Cells c(24, 24, rgb555(3, 6, 10));
            if (row == 0) c.rect(0, 0, 24, 3, rgb555(10, 18, 26));
            if (row == 2) c.rect(0, 21, 24, 3, rgb555(10, 18, 26));
            if (col == 0) c.rect(0, 0, 3, 24, rgb555(10, 18, 26));
            if (col == 2) c.rect(21, 0, 3, 24, rgb555(10, 18, 26));
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
        }
        // Masks: blue is the opacity, full over the frame and half inside.
        for (int32_t col = 0; col < 3; ++col) {
            Cells m(24, 24, rgb555(0, 0, 16));
            if (row == 0) m.rect(0, 0, 24, 3, rgb555(0, 0, 31));
            if (row == 2) m.rect(0, 21, 24, 3, rgb555(0, 0, 31));
            if (col == 0) m.rect(0, 0, 3, 24, rgb555(0, 0, 31));
            if (col == 2) m.rect(21, 0, 3, 24, rgb555(0, 0, 31));
            set.images.push_back(streamImage(KIND_COLOUR_STREAM, m));
        }
    }
    return set;
}

// The centred help panel's background, the size of its dialog (15).
Gm2Set helpPanelSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    Cells c(430, 379, rgb555(2, 4, 9));
    c.frame(0, 0, 430, 379, rgb555(12, 20, 28));
    c.rect(0, 0, 430, 18, rgb555(5, 10, 18));
    closeMark(c, 413, 358);
    set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    return set;
}

Gm2Set closeBoxSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    // Drawn over the close box while hovered: the box's own size, lit.
    Cells c(CLOSE_BOX_SIZE, CLOSE_BOX_SIZE);
    closeMark(c, 0, 0, true);
    set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    return set;
}

// The game screen's chrome: the lower-left panel (1), the left strips of
// the larger displays (2, 3), the top-right corner (4) and the minimap's
// rim (5). Flat panels in the chrome's landmark colour, a light edge on top.
Gm2Set gameChromeSet() {
    struct Piece {
        int32_t w, h;
    };
    constexpr Piece PIECES[] = {{170, 190}, {60, 400}, {224, 168}, {280, 40}, {119, 6}};
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    for (const Piece& p : PIECES) {
        Cells c(p.w, p.h, GAME_CHROME_LANDMARK);
        for (int32_t x = 0; x < p.w; ++x) c.set(x, 0, rgb555(20, 26, 28));
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    return set;
}

// ---- Palette sets ----------------------------------------------------------

uint8_t tileDataIndex(int32_t column, int32_t row, void* context) {
    return static_cast<uint8_t>(*static_cast<int32_t*>(context) * 24 + (column * 3 + row * 5) % 11);
}

// Ground tiles: eight full-scale diamonds, then their half-scale forms.
Gm2Set tileDataSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = rampPalette(6, 3, 1, 31, 24, 14);
    for (int32_t half = 0; half < 2; ++half)
        for (int32_t t = 0; t < 8; ++t) set.images.push_back(support::gm2TileImage(half == 1, tileDataIndex, &t));
    addOffMapAndAreaMarkTiles(set);
    return set;
}

// Six pods of different colours, drawn through the set's palettes.
Gm2Set resourcePodsSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = rampPalette(0, 0, 0, 31, 31, 31);
    // Ten pods: the hover boxes show images 2 and 9 beside the cybernetics
    // factory's missing inputs.
    for (int32_t k = 0; k < 10; ++k) {
        Cells c(24, 24);
        c.disc(12, 12, 10, [&](int32_t dx, int32_t dy) { return 40 * k % 200 + 40 - (dx + dy) / 2; });
        set.images.push_back(streamImage(KIND_PALETTE_STREAM, c));
    }
    return set;
}

// ---- Samples of every kind the start-up load handles -------------------------

Gm2Set sampleColourSet() {
    Gm2Set set;
    set.kind = KIND_COLOUR_STREAM;
    set.originX = -16;
    set.originY = -32;
    for (int32_t k = 0; k < 3; ++k) {
        Cells c(32, 32);
        c.disc(16, 16, 6 + 3 * k, [&](int32_t dx, int32_t) { return rgb555(10 + 6 * k, 16 + dx / 2, 31 - 8 * k); });
        set.images.push_back(streamImage(KIND_COLOUR_STREAM, c));
    }
    set.images.push_back(support::gm2RepeatImage(32, 32));
    return set;
}

Gm2Set samplePaletteSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    set.palettes[0] = rampPalette(0, 4, 8, 31, 28, 20);
    set.extraPalettes = {rampPalette(8, 0, 0, 31, 16, 8), rampPalette(0, 8, 0, 12, 31, 12)};
    set.pointsPerImage = 1;
    set.directions = 2;
    set.frameDelay = 4;
    set.frameList = {0, 1, 0xFFFF - 2, 3};
    for (int32_t k = 0; k < 4; ++k) {
        Cells c(20, 28);
        c.rect(4 + k, 2, 12, 24, 60 + 40 * k);
        c.frame(4 + k, 2, 12, 24, 250);
        set.images.push_back(streamImage(KIND_PALETTE_STREAM, c));
        set.points.insert(set.points.end(), {0, static_cast<int16_t>(10 + k), 4});
    }
    return set;
}

Gm2Set samplePackedSet() {
    Gm2Set set;
    set.kind = KIND_PACKED_STREAM;
    set.palettes[0] = rampPalette(2, 2, 10, 30, 30, 31);
    Cells c(40, 12);
    for (int32_t x = 0; x < 40; ++x) c.rect(x, 2 + x % 3, 1, 8, x * 63 / 39);
    set.images.push_back(streamImage(KIND_PACKED_STREAM, c));
    return set;
}

Gm2Set samplePaletteImageSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_IMAGE;
    Cells c(8, 8, rgb555(31, 20, 0));
    c.frame(0, 0, 8, 8, rgb555(8, 4, 0));
    set.images.push_back(support::gm2PaletteImage(rampPalette(0, 0, 0, 31, 31, 0), c.w, c.h, c.v));
    set.images.push_back(support::gm2PaletteImage(rampPalette(0, 0, 0, 0, 31, 31), 0, 0, {}));
    return set;
}

Gm2Set samplePixelSet(bool keyed) {
    Gm2Set set;
    set.kind = keyed ? KIND_KEYED_PIXELS : KIND_PIXELS;
    std::vector<uint16_t> pixels(16 * 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            pixels[static_cast<size_t>(y * 16 + x)] =
                keyed && (x + y) % 5 == 0 ? 0xF81F : rgb555(x * 2, y * 2, 31 - x - y / 2);
    set.images.push_back(support::gm2PixelImage(16, 16, pixels));
    return set;
}

Gm2Set samplePaletteDataSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_DATA_A;
    set.palettes[0] = rampPalette(0, 0, 0, 31, 0, 0);
    set.images.push_back(support::gm2PaletteDataImage(rampPalette(0, 0, 0, 0, 31, 0)));
    return set;
}

// The placeholder: a palette set of no images.
Gm2Set placeholderSet() {
    Gm2Set set;
    set.kind = KIND_PALETTE_STREAM;
    return set;
}

Gm2Set setNamed(int32_t slot) {
    switch (slot) {
    case SET_TILE_DATA: return tileDataSet();
    case SET_FLOATS: return floatsSet();
    case SET_DIALOG_BORDER: {
        Gm2Set set = withButtonPieces(dialogBorderSet());
        addTourismStars(set);
        return set;
    }
    case SET_FONT_GLOW: return support::fontSpriteSet(support::FontFace::Glow);
    case SET_RESOURCE_PODS: return resourcePodsSet();
    case SET_FONT_PLAIN: return support::fontSpriteSet(support::FontFace::Plain);
    case SET_FONT_GRADIENT: return support::fontSpriteSet(support::FontFace::Gradient);
    case SET_HELP_PANEL: return helpPanelSet();
    case SET_CLOSE_BOX: return closeBoxSet();
    case SET_GAME_CHROME: return gameChromeSet();
    case SET_SAMPLE_COLOUR: return sampleColourSet();
    case SET_SAMPLE_PALETTE: return samplePaletteSet();
    case SET_SAMPLE_PACKED: return samplePackedSet();
    case SET_SAMPLE_PALETTE_IMAGES: return samplePaletteImageSet();
    case SET_SAMPLE_PIXELS: return samplePixelSet(false);
    case SET_SAMPLE_KEYED_PIXELS: return samplePixelSet(true);
    case SET_SAMPLE_PALETTE_DATA: return samplePaletteDataSet();
    default: {
        Gm2Set set;
        return writeViewSet(slot, &set) || writeGroundSet(slot, &set) || writeFrontEndSet(slot, &set) ||
                       writeMissionScreenSet(slot, &set) || writeScreenSet(slot, &set)
                   ? set
                   : placeholderSet();
    }
    }
}

}  // namespace

void writeStartUpSpriteSets(KitFolder& kit) {
    const char* const* names = spriteSetNames();
    std::set<std::string> written;
    for (int32_t s = 1; s <= STARTUP_SET_COUNT; ++s) {
        if (!written.insert(names[s]).second) continue;
        // Every set without its own drawing shares the placeholder's file.
        const int32_t slot = std::strcmp(names[s], PLACEHOLDER_SET_NAME) == 0 ? 0 : s;
        kit.write("gm\\" + std::string(names[s]) + ".gm2", support::writeGm2(setNamed(slot)));
    }
}

}  // namespace datakit
