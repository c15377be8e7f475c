// Sprite-set files from outside: whatever loads must draw with every entry
// point, as a start-up set and as a cached set, and as terrain tiles, without
// touching memory outside the file's copy or the targets.
//
// Input: byte 0 flags (bit 0 cached, bit 1 shade palettes, bits 2-3 the
// view's x step); then the file without the ten head palettes (bytes 88 to
// 5207), which the target fills in, so that mutations reach the counts and
// tables more often than the colours.
#include <vector>

#include "fuzz_target.h"
#include "gfx/control_graphics.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/sprite_set_file.h"
#include "gfx/tile_cache.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/image_stream_writer.h"
#include "support/sprite_set_writer.h"
#include "world/draw_list.h"

namespace {

constexpr size_t HEAD_FIELDS = 88;
constexpr int32_t SLOT = 3;

struct Targets {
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

void drawEverything(int32_t set, int32_t step) {
    GfxManager& g = gGfxManager;
    const int32_t count = g.setHead(set).imageCount;
    gDrawState.paletteSet = set;
    for (int32_t n = 0; n <= count + 1 && n < 300; ++n) {
        const int32_t x = (n * step) % 70 - 20;
        const int32_t y = (n * 7) % 50 - 10;
        g.target = n % 3;
        g.drawSprite(set, n, x, y);
        g.drawSpriteCropped(set, n, x, y, n % 4);
        g.drawSpriteBlended(set, n, x, y, n % 33, (n * 5) % 33);
        g.drawSpriteMirrored(set, n, x, y, n % 2 ? 12 : 0, n % 3);
        g.drawSpriteClipped(set, n, x, y);
        g.drawSpriteThroughMask(set, n, x, y, set, n + 1, n % 32);
        if (set < FIRST_CACHE_SLOT) {
            g.drawGlyphImage(x, y, gImageTables.setFirstImage[set] + n - 1, 1 + n % 2, 9, 0xFFFF, n % 33);
            gDrawState.tileKey = set << 16 | (n & 0xFFFF);
            gDrawState.paletteIndex = n % 3 - 1;
            gDrawState.penX = x + 20;
            gDrawState.penY = y + 10;
            gTileCache.drawTile(n, n / 2);
            gDrawState.paletteIndex = 0;
            // The world draw's tall tops: the stream after the diamond.
            WorldSpriteCall top;
            top.op = WorldSpriteOp::TerrainTop;
            top.set = set;
            top.image = n;
            top.x = x;
            top.y = y;
            top.a = n % 2 == 0 ? 0 : 16;
            top.b = n % 3 == 0 ? 1 : 0;
            performWorldSprite(top);
        }
        const int16_t* p = g.getAttachPoint(set, n, n % 3);
        if (p[0] + p[1] + p[2] == 0x7FFFFFF) __builtin_trap();  // reads all three
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + HEAD_FIELDS) return 0;
    targets();
    const uint8_t flags = data[0];
    std::vector<uint8_t> file(data + 1, data + 1 + HEAD_FIELDS);
    for (size_t i = 0; i < SPRITE_SET_HEAD_BYTES - HEAD_FIELDS; ++i) file.push_back(static_cast<uint8_t>(i * 37));
    file.insert(file.end(), data + 1 + HEAD_FIELDS, data + size);
    // The file in an allocation of exactly its size.
    const std::vector<uint8_t> exact(file.begin(), file.end());
    const int32_t step = 3 + ((flags >> 2) & 3);

    GfxManager& g = gGfxManager;
    if ((flags & 1) != 0) {
        g.clearSetTables();
        CachedSetInfo info;
        const int32_t slot = g.getCachedAnimationSetFromBytes(&info, exact.data(), exact.size(), 1, 0, 1);
        if (slot != 0) {
            for (int32_t k = 0; k < info.frameListLength; ++k)
                if (info.frameList[k] == 0x7FFF && k == 0x7FFFFFF) __builtin_trap();
            drawEverything(slot, step);
        }
    } else {
        // As the start-up load does: the image area is refilled from its
        // start, so no entry of an earlier input may point into it.
        gImageTables.clearImages(1, FIRST_CACHE_IMAGE - 1);
        g.imageBytesUsed = 0;
        gImageTables.setFirstImage[SLOT] = 1;
        if (g.loadSpriteSetFromBytes(SLOT, exact.data(), exact.size(), (flags >> 1) & 1)) drawEverything(SLOT, step);
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto add = [&](uint8_t flags, const support::Gm2Set& set) {
        const std::vector<uint8_t> file = support::writeGm2(set);
        FuzzInput in = {flags};
        in.insert(in.end(), file.begin(), file.begin() + HEAD_FIELDS);
        in.insert(in.end(), file.begin() + SPRITE_SET_HEAD_BYTES, file.end());
        seeds.push_back(in);
    };
    for (uint32_t kind : {1u, 2u, 3u, 5u, 7u, 8u, 16u}) {
        support::Gm2Set set;
        set.kind = kind;
        set.frameList = {1, 0x8003, 2};
        set.extraPalettes.resize(kind == 2 ? 2 : 0);
        set.pointsPerImage = kind == 2 ? 2 : 0;
        set.points = {1, 2, 3, 4, 5, 6};
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t w = 6 + 3 * k, h = 4 + k;
            std::vector<int32_t> cells(static_cast<size_t>(w * h));
            for (int32_t i = 0; i < w * h; ++i) cells[static_cast<size_t>(i)] = i % 5 == 0 ? support::CELL_CLEAR : (i * 13) % 60;
            if (kind == 1 || kind == 2 || kind == 16) set.images.push_back(support::gm2StreamImage(kind, w, h, cells));
            else if (kind == 3) set.images.push_back(support::gm2PaletteImage(support::Palette{}, w, h, cells));
            else if (kind == 8) set.images.push_back(support::gm2PaletteDataImage(support::Palette{}));
            else set.images.push_back(support::gm2PixelImage(w, h, std::vector<uint16_t>(static_cast<size_t>(w * h), 0xF81F)));
        }
        set.images.push_back(support::gm2RepeatImage(6, 4));
        add(0x02, set);
        add(0x05, set);
    }
    // Terrain tiles.
    support::Gm2Set tiles;
    tiles.kind = 2;
    for (int half = 0; half < 2; ++half)
        tiles.images.push_back(support::gm2TileImage(half == 1, [](int32_t c, int32_t r, void*) { return static_cast<uint8_t>(c + r); }, nullptr));
    add(0x0A, tiles);
    // Tiles with tall tops over their diamonds, full and half size.
    const std::vector<uint8_t> top = support::gm2StreamImage(2, 16, 6, std::vector<int32_t>(96, 40)).data;
    for (int half = 0; half < 2; ++half) {
        support::Gm2Image tall = support::gm2TileImage(
            half == 1, [](int32_t c, int32_t r, void*) { return static_cast<uint8_t>(c * r); }, nullptr, top);
        tall.height = 6;
        tiles.images.push_back(tall);
    }
    add(0x0A, tiles);
}
