// The landscape theme's sets from outside: one of the ten files of a theme
// holds the input, and whatever loads must draw as sprites and as terrain
// tiles from its fixed slot and image numbers, inside its own buffer; what
// is refused leaves its slot empty and its numbers without images.
//
// Input: byte 0 the theme set (0-9) and the view's x step; then the file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "gfx/control_graphics.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/landscape_theme.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/sprite_set_writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr int32_t THEME = 7;

struct Targets {
    support::GameFolders folders;
    support::TestSurface display{64, 40, 64, 0, 0};
    support::TestSurface back{96, 48, 96, 1, 20};
    Targets() {
        support::resetGame();
        support::usePixelFormat(PIXEL_FORMAT_565);
        gControlGraphics.allocScratchImage();
        gGfxManager.useSurfaces(display.view(), back.view());
        gGfxManager.setBackBufferClipRows(0, back.height);
        gGfxManager.setScreenClipRows(0, display.height);
        gGfxManager.setScreenClip(0, 0, display.width, display.height);
        gTileCache.setSize(8, 8);
    }
};

Targets& targets() {
    static Targets t;
    return t;
}

std::string themeFile(int32_t index) {
    char name[80];
    std::snprintf(name, sizeof name, THEME_SETS[index].nameFormat, THEME);
    return std::string("gm\\") + name + ".gm2";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Targets& t = targets();
    const int32_t index = data[0] % THEME_SET_COUNT;
    const int32_t step = 3 + (data[0] / THEME_SET_COUNT) % 4;
    const std::vector<uint8_t> file(data + 1, data + size);
    if (!t.folders.writeData(themeFile(index), file)) return 0;

    GfxManager& g = gGfxManager;
    g.currentTheme = -1;  // loaded anew for every input
    g.loadLandscapeTheme(THEME);
    const ThemeSet& set = THEME_SETS[index];
    const int32_t count = g.setHead(set.slot).imageCount;
    check(count >= 0 && set.firstImage + count <= imageNumberLimit(set.firstImage));
    if (count == 0) check(gImageTables.images[set.firstImage].data == nullptr);

    gDrawState.paletteSet = set.slot;
    for (int32_t n = 0; n <= count + 1 && n < 300; ++n) {
        const int32_t x = (n * step) % 70 - 20;
        const int32_t y = (n * 7) % 50 - 10;
        g.target = n % 3;
        g.drawSprite(set.slot, n, x, y);
        g.drawSpriteMirrored(set.slot, n, x, y, n % 2 ? 12 : 0, n % 3);
        g.drawSpriteClipped(set.slot, n, x, y);
        gDrawState.tileKey = set.slot << 16 | (n & 0xFFFF);
        gDrawState.paletteIndex = n % 3 - 1;
        gDrawState.penX = x + 20;
        gDrawState.penY = y + 10;
        gTileCache.drawTile(n % 8, n / 8 % 8);
        gDrawState.paletteIndex = 0;
    }
    gTileCache.clearKeys();
    t.folders.removeData(themeFile(index));
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto add = [&](uint8_t first, const support::Gm2Set& set) {
        FuzzInput in = {first};
        const std::vector<uint8_t> file = support::writeGm2(set);
        in.insert(in.end(), file.begin(), file.end());
        seeds.push_back(in);
    };
    // Terrain tiles for the landscape and the stones' edge, sprites for the rest.
    for (int32_t index = 0; index < THEME_SET_COUNT; ++index) {
        support::Gm2Set set;
        set.kind = 2;
        set.extraPalettes.resize(index % 3);
        if (index == 0 || index == 3) {
            for (int half = 0; half < 2; ++half)
                set.images.push_back(support::gm2TileImage(
                    half == 1, [](int32_t c, int32_t r, void*) { return static_cast<uint8_t>(c * 3 + r); }, nullptr));
        } else {
            for (int32_t k = 0; k < 3; ++k) set.images.push_back(support::gm2StreamImage(2, 4, 3, std::vector<int32_t>(12, 5 + k)));
            set.images.push_back(support::gm2RepeatImage(4, 3));
        }
        add(static_cast<uint8_t>(index), set);
    }
}
