#pragma once
// The world view's depth-sorted draw list: every sprite that stands on or
// flies over the map goes into the bucket of its screen row (one of three
// layers within the row), and the buckets are drawn in row order, so that
// what lies lower on the screen covers what lies higher without sorting.
#include <cstdint>

// What a draw-list entry draws.
enum DrawEntryKind : int16_t {
    DRAW_TERRAIN_TOP = 0,       // the upper part of a tall terrain tile
    DRAW_SPRITE = 1,            // plain, darkened or translucent sprite
    DRAW_PICKABLE_SPRITE = 2,   // as 1, or through a mask; picked as vegetation
    DRAW_PEEP = 3,              // PeepRecord::draw of peep `param`
    DRAW_ROBOT = 4,             // RobotRecord::draw of robot `param`
    DRAW_FLY = 5,               // FlyRecord::draw of fly `param`
    DRAW_ENTRANCE_ICONS_B = 6,  // status icons of the tile's network structure
    DRAW_ENTRANCE_ICONS_A = 7,  // status icons of the tile's structure
    DRAW_PART_SPRITE = 8,       // a structure part; picked as the structure
    DRAW_NOTHING = 9,
    DRAW_GLOW = 10,             // set 262 through mask set 263
    DRAW_GLOW_B = 11,
    DRAW_LABEL = 12,            // a string of the text table, shadowed
};

// One queued draw, in the record's field order.
struct DrawListEntry {
    int16_t kind = 0;
    int16_t paletteIndex = 0;  // glows: the image number
    int16_t set = 0;           // labels: the text section
    int16_t maskSet = 0;       // 0 none
    int16_t frame = 0;         // from 1; negative: mirrored part; labels: the string
    uint32_t param = 0;        // the tile's slot, or the peep, robot or fly
    int16_t x = 0;
    int16_t y = 0;
    int16_t level = 0;     // 0 opaque; 32 and above draws nothing
    int16_t darkness = 0;  // 0-31
    uint16_t next = 0;     // the next entry of the bucket; 0 the end
};

// Entry 0 is never used, so that an index of 0 means "none".
constexpr int32_t DRAW_LIST_ENTRIES = 50000;
constexpr int32_t DRAW_LAYERS = 3;
// The half-size view at display size 3 walks 264 + 42 = 306 rows; a margin
// beyond it. A row outside 0 .. DRAW_ROWS - 1 is refused by every queue.
constexpr int32_t DRAW_ROWS = 320;
constexpr int32_t DRAW_BUCKETS = DRAW_ROWS * DRAW_LAYERS;

struct DrawBucket {
    uint16_t head = 0;
    uint16_t tail = 0;
};

// The sprite draws of the world view as one call each, so that a test can
// watch them (or a tool count them) in the order they happen. Without a
// watcher installed, drawWorldSprite draws straight away.
enum class WorldSpriteOp : uint8_t {
    Plain,        // GfxManager::drawSprite
    Darkened,     // drawSpriteDarkened (a)
    Blended,      // drawSpriteBlended (a, b)
    Mirrored,     // drawSpriteMirrored (a, b)
    ThroughMask,  // drawSpriteThroughMask (maskSet, maskImage, a)
    TerrainTop,   // the stream after a tile's diamond, a: translucency
                  // level (0 plain), b: 1 the half-size tile's stream
    Unit,         // unitKind 3, 4 or 5: the record unitIndex draws itself
                  // (x, y and b: the entry's position and darkness)
};

struct WorldSpriteCall {
    WorldSpriteOp op = WorldSpriteOp::Plain;
    int32_t set = 0;
    int32_t image = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t a = 0;
    int32_t b = 0;
    int32_t maskSet = 0;
    int32_t maskImage = 0;
    int32_t paletteIndex = 0;  // the DrawState palette index for the call
    int32_t unitKind = 0;
    int32_t unitIndex = 0;
};

struct WorldSpriteWatcher {
    void* context = nullptr;
    void (*onSprite)(void* context, const WorldSpriteCall& call) = nullptr;
};

// Installs a watcher (an empty one takes it away) and gives the previous.
WorldSpriteWatcher watchWorldSprites(const WorldSpriteWatcher& watcher);
// Hands a call to the watcher, or draws it.
void drawWorldSprite(const WorldSpriteCall& call);
// Draws a call through the graphics manager and the unit records.
void performWorldSprite(const WorldSpriteCall& call);
