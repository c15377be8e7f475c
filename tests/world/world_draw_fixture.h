#pragma once
// A world view ready to draw: the game's definitions, a full-size back
// buffer in test memory, small sprite sets of solid shapes in the slots the
// world draw names, a map of plain ground, and a watcher that keeps every
// sprite call of the draw (and draws it too, unless told not to).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "app/definitions.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "content/sprite_set_names.h"
#include "gfx/anim_object_def.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/pixel_format.h"
#include "gfx/tile_cache.h"
#include "net/multiplayer_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/game_reset.h"
#include "support/gfx_fixtures.h"
#include "support/small_world.h"
#include "support/sprite_set_writer.h"
#include "world/map_view.h"

namespace worlddraw {

// Slots of the fixture's sets besides those the draw names by number.
constexpr int32_t GROUND_SET = 255;   // terrain: plain, tall, then the half-size forms
constexpr int32_t STONES_SET = 39;    // the same tiles, shaded in the terrain's 50 steps
constexpr int32_t ROCKS_SET = 7;      // the same tiles, shaded in 15 steps
constexpr int32_t PART_SET = 600;     // solid squares 10 x 10, one colour per image
constexpr int32_t PART_MASK_SET = 601;
constexpr int32_t PART_IMAGES = 8;

// Ground frames (1-based) of the tile sets.
constexpr int32_t PLAIN_TILE = 1;
constexpr int32_t TALL_TILE = 2;
constexpr int32_t HALF_PLAIN_TILE = 3;
constexpr int32_t HALF_TALL_TILE = 4;
// The tall top: a stream of TALL_ROWS rows over the diamond, at x offset 3.
constexpr int16_t TALL_ROWS = 20;
constexpr int8_t TALL_X = 3;

inline uint16_t partColour(int32_t image) { return support::rgb555(4 * image, 31 - 3 * image, 10); }

inline uint8_t groundIndex(int32_t column, int32_t row, void*) { return static_cast<uint8_t>(40 + (column + row) % 8); }

// A palette stream w x h of one index.
inline std::vector<uint8_t> paletteBlock(int32_t w, int32_t h, int32_t index) {
    std::vector<int32_t> cells(static_cast<size_t>(w) * h, index);
    return support::gm2StreamImage(2, w, h, cells).data;
}

inline support::Gm2Set tileSet() {
    support::Gm2Set set;
    set.kind = 2;
    set.palettes[0] = support::makePalette([](int32_t i) { return support::rgb555(i % 32, 8 + i % 16, 31 - i % 32); });
    for (int half = 0; half < 2; ++half) {
        set.images.push_back(support::gm2TileImage(half == 1, groundIndex, nullptr));
        support::Gm2Image tall =
            support::gm2TileImage(half == 1, groundIndex, nullptr, paletteBlock(half == 1 ? 16 : 32, TALL_ROWS, 90));
        tall.height = TALL_ROWS;
        tall.tallTopX = TALL_X;
        set.images.push_back(tall);
    }
    return set;
}

// n solid colour-stream images of w x h; colour(k) gives image k + 1's.
inline support::Gm2Set solidSet(int32_t n, int32_t w, int32_t h, const std::function<uint16_t(int32_t)>& colour) {
    support::Gm2Set set;
    set.kind = 1;
    for (int32_t k = 0; k < n; ++k) {
        std::vector<int32_t> cells(static_cast<size_t>(w) * h, colour(k + 1));
        set.images.push_back(support::gm2StreamImage(1, w, h, cells));
    }
    return set;
}

// Every sprite call of the draw, in order.
class SpriteLog {
public:
    SpriteLog() {
        WorldSpriteWatcher w;
        w.context = this;
        w.onSprite = [](void* self, const WorldSpriteCall& c) { static_cast<SpriteLog*>(self)->take(c); };
        previous_ = watchWorldSprites(w);
    }
    ~SpriteLog() { watchWorldSprites(previous_); }
    SpriteLog(const SpriteLog&) = delete;
    SpriteLog& operator=(const SpriteLog&) = delete;

    std::vector<WorldSpriteCall> calls;
    bool perform = true;
    // Unit calls paint a square of this size and colour at their position
    // when set, standing in for the units' own drawing.
    int32_t unitSquare = 0;
    uint16_t unitColour = 0x7fff;

    std::vector<WorldSpriteCall> withSet(int32_t set) const {
        std::vector<WorldSpriteCall> out;
        for (const WorldSpriteCall& c : calls)
            if (c.set == set && c.op != WorldSpriteOp::Unit) out.push_back(c);
        return out;
    }
    std::vector<WorldSpriteCall> units(int32_t kind) const {
        std::vector<WorldSpriteCall> out;
        for (const WorldSpriteCall& c : calls)
            if (c.op == WorldSpriteOp::Unit && c.unitKind == kind) out.push_back(c);
        return out;
    }
    // Where in the order the first call of a set came; -1 none.
    int32_t firstIndexOf(const std::function<bool(const WorldSpriteCall&)>& match) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (match(calls[i])) return static_cast<int32_t>(i);
        return -1;
    }
    void clear() { calls.clear(); }

private:
    void take(const WorldSpriteCall& c) {
        calls.push_back(c);
        if (c.op == WorldSpriteOp::Unit) {
            if (unitSquare <= 0) return;
            const TargetSurface s = gGfxManager.backBufferSurface();
            for (int32_t y = c.y; y < c.y + unitSquare; ++y)
                for (int32_t x = c.x; x < c.x + unitSquare; ++x)
                    if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.pixels[y * (s.pitch / 2) + x] = unitColour;
            return;
        }
        if (perform) performWorldSprite(c);
    }
    WorldSpriteWatcher previous_;
};

class WorldDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        buildDefinitions();
        ASSERT_TRUE(gGfxManager.setBufferSizes(4000000, 1000000));
        support::usePixelFormat(PIXEL_FORMAT_555);
        buildInterfaceColoursFor(PIXEL_FORMAT_555);
        gGfxManager.useSurfaces(display.view(), back.view());
        gDisplay.displaySize = DISPLAY_800X600;
        gDisplay.modeWidth = 800;
        gDisplay.modeHeight = 600;
        world.emplace(500);
        gMapView.setViewArea(0, 0, 800, 600);
        loadSets();
        for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) gMapGrid.spriteLayers[0].frame[slot] = PLAIN_TILE;
        std::fill_n(gMapGrid.spriteLayers[0].set, MAP_TILE_COUNT, static_cast<uint8_t>(GROUND_SET));
        for (int32_t slot = 1; slot < MAP_TILE_COUNT; ++slot) gMapGrid.spriteLayers[1].frame[slot] = HALF_PLAIN_TILE;
        std::fill_n(gMapGrid.spriteLayers[1].set, MAP_TILE_COUNT, static_cast<uint8_t>(GROUND_SET));
        for (int32_t p = 1; p <= 4; ++p) std::fill_n(gMapGrid.fogOf(p), MAP_TILE_COUNT, static_cast<uint8_t>(0));
        gMapView.centreOnTile(250, 250);
    }

    // Loads a set into a slot after the sets loaded before it.
    void load(int32_t slot, const support::Gm2Set& set, uint16_t shade) {
        gImageTables.setFirstImage[slot] = nextImage_;
        const std::vector<uint8_t> file = support::writeGm2(set);
        ASSERT_TRUE(gGfxManager.loadSpriteSetFromBytes(slot, file.data(), file.size(), shade)) << slot;
        nextImage_ += gGfxManager.setHead(slot).imageCount;
    }

    void loadSets() {
        load(GROUND_SET, tileSet(), 1);
        load(STONES_SET, tileSet(), 1);
        load(ROCKS_SET, tileSet(), 1);
        // Set 21: its off-map filler is image 321; the rest repeats a tile.
        support::Gm2Set filler = tileSet();
        filler.images.resize(1);
        while (filler.images.size() < 324) filler.images.push_back(support::gm2RepeatImage(32, 16));
        load(SET_TILE_DATA, filler, 1);
        load(SET_FLOATS, solidSet(27, 32, 16, [](int32_t k) { return support::rgb555(k, k, k); }), 0);
        load(PART_SET, solidSet(PART_IMAGES, 10, 10, partColour), 0);
        load(PART_MASK_SET, solidSet(PART_IMAGES, 10, 10, [](int32_t) { return support::rgb555(0, 0, 31); }), 0);
        load(SET_STATUS_ICONS, solidSet(16, 12, 12, [](int32_t k) { return support::rgb555(31, k, 0); }), 0);
        load(SET_STATUS_ICONS_MASK, solidSet(5, 12, 12, [](int32_t) { return support::rgb555(0, 0, 31); }), 0);
        load(SET_TIMED_ICONS, solidSet(50, 8, 8, [](int32_t k) { return support::rgb555(0, k % 32, 31); }), 0);
        load(SET_TIMED_ICONS_MASK, solidSet(50, 8, 8, [](int32_t) { return support::rgb555(0, 0, 31); }), 0);
        load(SET_TUTORIAL_MARKERS, solidSet(40, 8, 8, [](int32_t k) { return support::rgb555(k % 32, 31, 0); }), 0);
    }

    // The mouse at the centre of tile (x, y), and the tile's slot.
    int32_t pointAtTile(int32_t x, int32_t y) {
        gMouseInput.x = gMapView.screenXOfTile(x, y) - gMapView.screenOriginX;
        gMouseInput.y = gMapView.screenYOfTile(x, y) - gMapView.screenOriginY;
        return MapView::tileToSlot(x, y);
    }
    uint16_t& mousePixel() {
        return back.at(gMapView.screenOriginX + gMouseInput.x, gMapView.screenOriginY + gMouseInput.y);
    }

    // A live structure record of a type on a tile (not put into the grid).
    StructureRecord& structureAt(int32_t slotNumber, int32_t type, int32_t tile) {
        StructureRecord& s = gStructureManager.records[slotNumber];
        s = StructureRecord{};
        s.state = 2;
        s.owner = 1;
        s.kind = s.kindCopy = static_cast<int16_t>(type);
        s.cell = tile;
        // Bound to its definition and standing at its tile, as a laid
        // structure is (the world tick runs the building tick over it).
        s.definition = structureTypeDef(type);
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(tile, &x, &y);
        s.tileX = static_cast<int16_t>(x);
        s.tileY = static_cast<int16_t>(y);
        s.linkSlots[0] = static_cast<uint16_t>(slotNumber);
        gMapGrid.structureIndex[tile] = static_cast<uint16_t>(slotNumber);
        return s;
    }

    // The first defined structure type that passes a test; 0 when none.
    static int32_t typeWhere(const std::function<bool(int32_t, const StructureTypeDef&)>& test) {
        for (int32_t t = 1; t <= 155; ++t) {
            const StructureTypeDef* def = structureTypeDef(t);
            if (def != nullptr && test(t, *def)) return t;
        }
        return 0;
    }

    support::TestSurface display{800, 600, 800, 0, 0};
    // As the display's: 1656 x 1076 open rows and one spare row either side.
    support::TestSurface back{BACK_BUFFER_WIDTH, BACK_BUFFER_ROWS, BACK_BUFFER_WIDTH, 1, 1};
    std::optional<support::SmallWorld> world;

private:
    int32_t nextImage_ = 1;
};

}  // namespace worlddraw
