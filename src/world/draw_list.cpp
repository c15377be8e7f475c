// The world view's draw list: queueing sprites into row buckets, drawing
// them row by row, and the pixel-exact picking of what the mouse points at.
#include <algorithm>
#include <limits>

#include "app/game_mode.h"
#include "app/interface_colours.h"
#include "content/sprite_set_names.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object_def.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/text_drawer.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

// While onSprite is set, drawWorldSprite hands its calls to the watcher instead of drawing them.
WorldSpriteWatcher gWatcher;

// Sets whose tall tops the see-through switch shows through.
constexpr int32_t SEE_THROUGH_SETS[] = {10, 58, 121};
// Either of the two marks on a tile is enough.
constexpr uint32_t SEE_THROUGH_MARKS = TILE2_SEE_THROUGH | TILE2_SEE_THROUGH_NOW;
constexpr int32_t CANYON_SET = 119;
constexpr int32_t CANYON_MASK_SET = 129;
// The level for marked tiles; the switch's own level below is used for SEE_THROUGH_SETS and wins
// over the marks.
constexpr int32_t SEE_THROUGH_LEVEL = 16;
constexpr int32_t SWITCHED_SEE_THROUGH_LEVEL = 12;
// Part sprites of these sets move with the developer's nudge.
constexpr int32_t NUDGED_PART_SET = 284;
constexpr int32_t NUDGED_MASKED_PART_SET = 472;
constexpr int32_t GLOW_SET = SET_PART_GLOW;
constexpr int32_t GLOW_MASK_SET = SET_PART_GLOW_MASK;
// Distance from a glow image's top left corner to the point the entry names.
constexpr int32_t GLOW_CENTRE = 75;
// Levels 0 to 31 draw something; from 32 on the sprite is skipped altogether.
constexpr int32_t LEVEL_NOTHING = 32;
constexpr uint32_t LABEL_COLOUR = 0xffffff;
constexpr uint32_t LABEL_SHADOW = 0;
constexpr int32_t LABEL_FONT = 18;

// An entry stores its frame in 16 bits, negative for a mirrored part, so a wider number would come
// back as a different image.
bool frameFits(int32_t frame) {
    return frame >= std::numeric_limits<int16_t>::min() && frame <= std::numeric_limits<int16_t>::max();
}

// The comparison is unsigned, so a negative slot converted to uint32_t becomes huge and fails too.
bool onMapSlot(uint32_t slot) { return slot < static_cast<uint32_t>(MAP_TILE_COUNT); }

// The pick of one entry: the pixel under the mouse is set to magenta before
// the draw; a draw that changed it covered the mouse point.
class Pick {
public:
    // Every Pick must be followed by covered() once the draw is done, or the magenta stays in the
    // picture. Without a pick pixel both do nothing.
    Pick() : pixel_(gMapView.pickPixel) {
        if (pixel_ == nullptr) return;
        saved_ = *pixel_;
        *pixel_ = COLOUR_MAGENTA;
    }
    // True when the draw covered the pixel; otherwise the pixel is put back.
    bool covered() {
        if (pixel_ == nullptr) return false;
        // The drawn colour is left in place here, as it is now the right one for the picture.
        if (*pixel_ != COLOUR_MAGENTA) return true;
        *pixel_ = saved_;
        return false;
    }

private:
    uint16_t* pixel_;
    uint16_t saved_ = 0;
};

// What a and b mean depends on the operation: the darkness for Darkened, level and darkness for
// Blended and Mirrored, the threshold for ThroughMask, level and half-size flag for TerrainTop.
WorldSpriteCall spriteCall(WorldSpriteOp op, int32_t paletteIndex, int32_t set, int32_t image, int32_t x, int32_t y,
                           int32_t a, int32_t b) {
    WorldSpriteCall c;
    c.op = op;
    c.paletteIndex = paletteIndex;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.a = a;
    c.b = b;
    return c;
}

WorldSpriteCall maskCall(int32_t paletteIndex, int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet,
                         int32_t maskImage, int32_t threshold) {
    WorldSpriteCall c = spriteCall(WorldSpriteOp::ThroughMask, paletteIndex, set, image, x, y, threshold, 0);
    c.maskSet = maskSet;
    c.maskImage = maskImage;
    return c;
}

// A plain, darkened or translucent sprite (kinds 1 and 2 without a mask).
void drawLevelledSprite(const DrawListEntry& e) {
    // A negative level counts as 0, which is opaque.
    const int32_t level = std::max<int32_t>(e.level, 0);
    if (level >= LEVEL_NOTHING) return;
    if (level == 0) {
        if (e.darkness > 0)
            drawWorldSprite(spriteCall(WorldSpriteOp::Darkened, e.paletteIndex, e.set, e.frame, e.x, e.y, e.darkness, 0));
        else
            drawWorldSprite(spriteCall(WorldSpriteOp::Plain, e.paletteIndex, e.set, e.frame, e.x, e.y, 0, 0));
    } else {
        drawWorldSprite(spriteCall(WorldSpriteOp::Blended, e.paletteIndex, e.set, e.frame, e.x, e.y, level, e.darkness));
    }
}

// The first case that fits decides. Half size comes first and is drawn opaque; then the switch
// gives its sets level 12, even on a marked tile; then a marked canyon tile changes from set 119
// to 129 at level 16; other marked tiles keep their set at level 16. An unmarked canyon tile stays
// in set 119 at level 0.
void drawTerrainTop(const DrawListEntry& e) {
    const bool seeThrough = onMapSlot(e.param) && (gMapGrid.tileFlags2[e.param] & SEE_THROUGH_MARKS) != 0;
    int32_t set = e.set;
    int32_t level = 0;
    int32_t half = 0;
    if (gMapView.halfSize != 0) {
        half = 1;
    } else if (gGameMode.seeThroughStructures != 0 && std::ranges::find(SEE_THROUGH_SETS, set) != std::end(SEE_THROUGH_SETS)) {
        level = SWITCHED_SEE_THROUGH_LEVEL;
    } else if (set == CANYON_SET && seeThrough) {
        set = CANYON_MASK_SET;
        level = SEE_THROUGH_LEVEL;
    } else if (seeThrough) {
        level = SEE_THROUGH_LEVEL;
    }
    drawWorldSprite(spriteCall(WorldSpriteOp::TerrainTop, e.paletteIndex, set, e.frame, e.x, e.y, level, half));
}

void drawPartSprite(const DrawListEntry& e) {
    const int32_t level = std::max<int32_t>(e.level, 0);
    if (level >= LEVEL_NOTHING) return;
    if (e.maskSet == 0) {
        // The sign of the frame asks for mirroring: -5 draws image 5 mirrored. Frame 0 does not
        // arrive here, because acceptedEntry refuses it for part sprites.
        if (e.frame < 1) {
            drawWorldSprite(spriteCall(WorldSpriteOp::Mirrored, e.paletteIndex, e.set, -e.frame, e.x, e.y, level, e.darkness));
        } else {
            const bool nudged = e.set == NUDGED_PART_SET;
            const int32_t x = e.x + (nudged ? gMapView.nudgeX : 0);
            const int32_t y = e.y + (nudged ? gMapView.nudgeY : 0);
            drawWorldSprite(spriteCall(WorldSpriteOp::Blended, e.paletteIndex, e.set, e.frame, x, y, level, e.darkness));
        }
        return;
    }
    if (e.darkness >= LEVEL_NOTHING) return;
    // Darkness 1 gives 13 / 31 = 0 and palette 10, darkness 16 gives 208 / 31 = 6 and palette 16,
    // and darkness 31 gives 13 and palette 23. An undarkened part keeps its own palette.
    int32_t paletteIndex = e.paletteIndex;
    // A darkened masked part takes one of the set's shade palettes.
    if (e.darkness != 0) paletteIndex = std::min(13, e.darkness * 13 / 31) + 10;
    const bool nudged = e.set == NUDGED_MASKED_PART_SET;
    const int32_t x = e.x + (nudged ? gMapView.nudgeX : 0);
    const int32_t y = e.y + (nudged ? gMapView.nudgeY : 0);
    // The mask set is used with the sprite's own frame number, so the two sets must be numbered
    // alike.
    drawWorldSprite(maskCall(paletteIndex, e.set, e.frame, x, y, e.maskSet, e.frame, level));
}

// A part entry is picked only on a tile whose first part may be picked.
bool partPickable(uint32_t slot) {
    // The slot is tested first because it indexes the map grid; drawListEntry relies on this test
    // when it reads the grid for a picked part.
    if (!onMapSlot(slot)) return false;
    const int32_t head = gMapGrid.animObjectHead[slot];
    const AnimObject* first = gStructureManager.animObject(head);
    return first != nullptr && first->objectDef() != nullptr && first->objectDef()->pickable != 0;
}

// For a unit, param is the slot number in its pool; the record is looked up only when the call is
// performed.
void drawUnit(const DrawListEntry& e) {
    WorldSpriteCall c;
    c.op = WorldSpriteOp::Unit;
    c.unitKind = e.kind;
    c.unitIndex = static_cast<int32_t>(e.param);
    c.x = e.x;
    c.y = e.y;
    c.b = e.darkness;
    drawWorldSprite(c);
}

}  // namespace

// Hands back the watcher that was set before, so a caller can put it back when done.
WorldSpriteWatcher watchWorldSprites(const WorldSpriteWatcher& watcher) {
    const WorldSpriteWatcher previous = gWatcher;
    gWatcher = watcher;
    return previous;
}

// A watcher takes the place of the draw: for the sprite to appear it must call performWorldSprite,
// since calling this function again would come straight back to it. Picking needs that draw to
// happen before the watcher returns, as Pick looks at the pixel right afterwards.
void drawWorldSprite(const WorldSpriteCall& call) {
    if (gWatcher.onSprite != nullptr) gWatcher.onSprite(gWatcher.context, call);
    else performWorldSprite(call);
}

void performWorldSprite(const WorldSpriteCall& c) {
    GfxManager& g = gGfxManager;
    // The draw calls below take no palette argument, so the choice is left in the shared draw
    // state before them.
    gDrawState.paletteIndex = c.paletteIndex;
    gDrawState.paletteSet = c.set;
    switch (c.op) {
    case WorldSpriteOp::Plain: g.drawSprite(c.set, c.image, c.x, c.y); break;
    case WorldSpriteOp::Darkened: g.drawSpriteDarkened(c.set, c.image, c.x, c.y, c.a); break;
    case WorldSpriteOp::Blended: g.drawSpriteBlended(c.set, c.image, c.x, c.y, c.a, c.b); break;
    case WorldSpriteOp::Mirrored: g.drawSpriteMirrored(c.set, c.image, c.x, c.y, c.a, c.b); break;
    case WorldSpriteOp::ThroughMask:
        g.drawSpriteThroughMask(c.set, c.image, c.x, c.y, c.maskSet, c.maskImage, c.a);
        break;
    case WorldSpriteOp::TerrainTop: {
        // Terrain tops are palette images of the start-up and theme sets.
        if (c.set < 1 || c.set >= FIRST_CACHE_SLOT || c.image < 1 || c.image > g.setHead(c.set).imageCount) break;
        // Images count from 1 within a set: if a set's first image is number 500, its image 3 is
        // number 502.
        const int32_t number = gImageTables.setFirstImage[c.set] + c.image - 1;
        // The number indexes the headers as well as the images, so it is held to the smaller
        // table's bound.
        if (number < 0 || number >= HEADER_NUMBER_COUNT) break;
        const bool half = c.b != 0;
        const uint8_t* stream = gImageTables.images[number].tallTopStream(half);
        if (stream == nullptr) break;
        const ImageHeader& h = gImageTables.headers[number];
        if (half) {
            // The half-size tile's top is drawn as it is stored, already small.
            const int32_t held = g.halfScale;
            // The scale is switched off for this one blit, or the small image would be scaled
            // again, and then put back for the sprites that follow.
            g.halfScale = 0;
            g.blitPalette(c.x, c.y, h.width, h.height, stream);
            g.halfScale = held;
        } else if (c.a != 0) {
            g.blitPaletteTranslucent(c.x, c.y, h.width, h.height, stream, c.a, 0);
        } else {
            g.blitPalette(c.x, c.y, h.width, h.height, stream);
        }
        break;
    }
    case WorldSpriteOp::Unit:
        // A slot that yields no record draws nothing, so an entry may outlast its unit.
        if (c.unitKind == DRAW_PEEP) {
            if (PeepRecord* p = gPeepManager.peepInSlot(c.unitIndex)) p->draw();
        } else if (c.unitKind == DRAW_ROBOT) {
            if (RobotRecord* r = gPeepManager.robotInSlot(c.unitIndex)) r->draw();
        } else if (c.unitKind == DRAW_FLY) {
            if (FlyRecord* f = gFlyPool.flyInSlot(c.unitIndex)) f->draw();
        }
        break;
    }
}

// ---- The list ---------------------------------------------------------------------

void MapView::clearDrawList() {
    std::fill(std::begin(drawBuckets), std::end(drawBuckets), DrawBucket{});
    // Entry 0 is never handed out, because index 0 means "none" in a bucket's head and in an
    // entry's next. flushDrawList does not empty the list, so this call must come before a new
    // picture is queued.
    drawCount = 1;
}

namespace {

// Whether an entry may go into the list at all; a draw call carries no frame.
bool acceptedEntry(const MapView& view, int32_t row, int32_t layer, int32_t kind, int32_t frame, bool call) {
    // A full list turns further entries away without a word. A drawCount of 0 means the list has
    // not been cleared yet.
    if (view.drawCount < 1 || view.drawCount >= DRAW_LIST_ENTRIES) return false;
    if (row < 0 || row >= DRAW_ROWS || layer < 0 || layer >= DRAW_LAYERS) return false;
    if (call) return true;
    // Frame 0 has no mirrored form to tell apart, so a part sprite with it is refused here; the
    // plain sprite kinds are skipped at drawing time instead.
    if (kind == DRAW_PART_SPRITE && frame == 0) return false;
    return frameFits(frame);
}

// Everything but param is narrowed to 16 bits, and acceptedEntry checks only the frame, so callers
// must keep the other values in range.
void fillEntry(DrawListEntry& e, int32_t kind, int32_t paletteIndex, int32_t set, int32_t frame, uint32_t param,
               int32_t x, int32_t y, int32_t level, int32_t darkness, int32_t maskSet) {
    e.kind = static_cast<int16_t>(kind);
    e.paletteIndex = static_cast<int16_t>(paletteIndex);
    e.set = static_cast<int16_t>(set);
    e.maskSet = static_cast<int16_t>(maskSet);
    e.frame = static_cast<int16_t>(frame);
    e.param = param;
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.level = static_cast<int16_t>(level);
    e.darkness = static_cast<int16_t>(darkness);
    // The slot may still hold a link from an earlier picture; 0 ends the chain here.
    e.next = 0;
}

// Links the entry at drawCount at the tail of its bucket.
void appendEntry(MapView& view, int32_t row, int32_t layer) {
    // The links are 16 bits wide, so DRAW_LIST_ENTRIES must not exceed what a uint16_t can index.
    const uint16_t index = static_cast<uint16_t>(view.drawCount);
    DrawBucket& bucket = view.drawBuckets[row * DRAW_LAYERS + layer];
    // Adding at the tail keeps the queueing order, so later sprites cover earlier ones. If entry 3
    // opens a bucket, head and tail are 3; entry 7 then sets entry 3's next to 7 and becomes the
    // tail.
    if (bucket.head == 0) bucket.head = index;
    else view.drawEntries[bucket.tail].next = index;
    bucket.tail = index;
    ++view.drawCount;
}

}  // namespace

void MapView::queueSprite(int32_t row, int32_t layer, int32_t kind, int32_t paletteIndex, int32_t set, int32_t frame,
                          uint32_t param, int32_t x, int32_t y, int32_t level, int32_t darkness, int32_t maskSet) {
    // The check has to come before the fill, since it also proves that drawCount is a usable
    // index.
    if (!acceptedEntry(*this, row, layer, kind, frame, false)) return;
    fillEntry(drawEntries[drawCount], kind, paletteIndex, set, frame, param, x, y, level, darkness, maskSet);
    appendEntry(*this, row, layer);
}

void MapView::queueSpriteEntry(int32_t row, int32_t layer, int32_t kind, int32_t paletteIndex, int32_t set,
                               int32_t frame, uint32_t param, int32_t x, int32_t y, int32_t level, int32_t darkness) {
    // A mask set of 0 means the sprite is drawn without a mask.
    queueSprite(row, layer, kind, paletteIndex, set, frame, param, x, y, level, darkness, 0);
}

void MapView::queueDrawCall(int32_t row, int32_t layer, int32_t kind, uint32_t param) {
    if (!acceptedEntry(*this, row, layer, kind, 0, true)) return;
    fillEntry(drawEntries[drawCount], kind, 0, 0, 0, param, 0, 0, 0, 0, 0);
    appendEntry(*this, row, layer);
}

void MapView::drawSpriteImmediate(int32_t row, int32_t layer, int32_t kind, int32_t paletteIndex, int32_t set,
                                  int32_t frame, uint32_t param, int32_t x, int32_t y, int32_t level,
                                  int32_t darkness, int32_t maskSet) {
    if (!acceptedEntry(*this, row, layer, kind, frame, false)) return;
    // The next unused slot serves as scratch space. drawCount does not move, so the following
    // queued entry overwrites it. A full list therefore refuses immediate draws as well.
    DrawListEntry& e = drawEntries[drawCount];
    fillEntry(e, kind, paletteIndex, set, frame, param, x, y, level, darkness, maskSet);
    drawListEntry(e);
}

void MapView::drawCallImmediate(int32_t row, int32_t layer, int32_t kind, uint32_t param) {
    if (!acceptedEntry(*this, row, layer, kind, 0, true)) return;
    DrawListEntry& e = drawEntries[drawCount];
    fillEntry(e, kind, 0, 0, 0, param, 0, 0, 0, 0, 0);
    drawListEntry(e);
}

namespace {

// A queued sprite's entry in the image tables and, once that is at hand,
// its pixels, asked for a draw or two ahead: the tables' entries of the
// sprites of a row lie far apart, a cache line each, and the draw would
// wait for every one in turn. Asking changes nothing but when they arrive.
void prefetchImage(const DrawListEntry& e, bool pixels) {
    // These kinds do not name an image through set and frame: units are drawn from their records,
    // a glow keeps its image in paletteIndex, and a label uses the two fields to find its string.
    if (e.kind == DRAW_PEEP || e.kind == DRAW_ROBOT || e.kind == DRAW_FLY || e.kind == DRAW_GLOW ||
        e.kind == DRAW_GLOW_B || e.kind == DRAW_LABEL)
        return;
    if (e.set < 1 || e.set >= SET_SLOT_COUNT || e.frame == 0) return;
    // A mirrored part has a negative frame, so the size of the number counts: with a first image
    // of 100, frames 5 and -5 both give 104.
    const int32_t number = gImageTables.setFirstImage[e.set] + (e.frame < 0 ? -e.frame : e.frame) - 1;
    if (number < 0 || number >= IMAGE_NUMBER_COUNT) return;
    const ImageEntry& image = gImageTables.images[number];
    // This pass reads the table entry itself to find the pixels, so it should follow an earlier
    // call with pixels false for the same entry.
    if (pixels) {
        if (image.data != nullptr) __builtin_prefetch(image.data);
        return;
    }
    __builtin_prefetch(&image);
    // Only the lower image numbers have a header.
    if (number < HEADER_NUMBER_COUNT) __builtin_prefetch(&gImageTables.headers[number]);
}

}  // namespace

void MapView::flushDrawList() {
    // Gives 0 at the end of a chain and for a link that does not lead forward to a queued entry,
    // so the look-ahead cannot leave the list.
    auto entryAfter = [this](int32_t i) {
        const int32_t next = i > 0 && i < drawCount ? drawEntries[i].next : 0;
        return next > i && next < drawCount ? next : 0;
    };
    // Buckets lie row by row and, within a row, layer by layer, so walking the array straight
    // through gives the drawing order.
    for (const DrawBucket& bucket : drawBuckets) {
        // Entries are appended in order, so a bucket's links only go forward.
        int32_t ahead = entryAfter(bucket.head);
        if (bucket.head > 0 && bucket.head < drawCount) prefetchImage(drawEntries[bucket.head], false);
        if (ahead != 0) prefetchImage(drawEntries[ahead], false);
        // For a chain 3, 7, 9 the table entries of 3 and 7 are asked for first. Drawing 3 is
        // preceded by asking for the pixels of 7 and the table entry of 9, and drawing 7 by asking
        // for the pixels of 9.
        for (int32_t i = bucket.head; i > 0 && i < drawCount;) {
            if (ahead != 0) {
                prefetchImage(drawEntries[ahead], true);
                ahead = entryAfter(ahead);
                if (ahead != 0) prefetchImage(drawEntries[ahead], false);
            }
            const int32_t next = drawListEntry(drawEntries[i]);
            // A next of 0 ends the bucket here, and a link that pointed backwards would end it too
            // instead of looping.
            if (next <= i) break;
            i = next;
        }
    }
}

// Draws one entry and returns its link, which flushDrawList follows and the immediate calls
// ignore. Each picked field is overwritten by every later entry of its sort that covers the mouse
// point, so the one drawn last, on top, wins.
uint16_t MapView::drawListEntry(const DrawListEntry& e) {
    switch (e.kind) {
    case DRAW_TERRAIN_TOP: {
        Pick pick;
        drawTerrainTop(e);
        if (pick.covered()) pickedStructure = onMapSlot(e.param) ? gMapGrid.structureIndex[e.param] : 0;
        break;
    }
    case DRAW_SPRITE:
        if (e.frame != 0) drawLevelledSprite(e);
        break;
    case DRAW_PICKABLE_SPRITE: {
        if (e.frame == 0) break;
        Pick pick;
        if (e.maskSet == 0) {
            drawLevelledSprite(e);
        } else {
            // The mask takes a single threshold, so the stronger of the two effects decides: level
            // 5 with darkness 12 gives 12.
            const int32_t threshold = std::max(e.level, e.darkness);
            if (threshold < LEVEL_NOTHING)
                drawWorldSprite(maskCall(e.paletteIndex, e.set, e.frame, e.x + nudgeX, e.y + nudgeY, e.maskSet,
                                         e.frame, threshold));
        }
        if (pick.covered()) pickedVegetation = onMapSlot(e.param) ? gMapGrid.vegIndex[e.param] : 0;
        break;
    }
    case DRAW_PEEP:
    case DRAW_ROBOT:
    case DRAW_FLY: {
        Pick pick;
        drawUnit(e);
        if (!pick.covered()) break;
        const int32_t unit = static_cast<int32_t>(e.param);
        if (e.kind == DRAW_PEEP) {
            pickedPeep = unit;
        } else if (e.kind == DRAW_ROBOT) {
            pickedRobot = unit;
        } else {
            const FlyRecord* fly = gFlyPool.flyInSlot(unit);
            // A fly without hit points is still drawn, but it leaves an earlier pick standing.
            if (fly != nullptr && fly->hitPoints > 0) pickedFly = unit;
        }
        break;
    }
    case DRAW_ENTRANCE_ICONS_B:
    case DRAW_ENTRANCE_ICONS_A:
        if (onMapSlot(e.param)) {
            const int32_t slot = static_cast<int32_t>(e.param);
            // The two icon kinds differ only in which grid names the structure for the slot.
            const int32_t structure =
                e.kind == DRAW_ENTRANCE_ICONS_B ? gMapGrid.networkStructureIndex[slot] : gMapGrid.structureIndex[slot];
            drawStructureOverlay(structure, e.x, e.y, slot);
        }
        break;
    case DRAW_PART_SPRITE: {
        // A part that may not be picked is drawn without a Pick, so whatever was picked beneath it
        // stays picked.
        if (!partPickable(e.param)) {
            drawPartSprite(e);
            break;
        }
        Pick pick;
        drawPartSprite(e);
        if (pick.covered()) {
            pickedStructure = gMapGrid.structureIndex[e.param];
            pickedAnimObject = gMapGrid.animObjectHead[e.param];
        }
        break;
    }
    case DRAW_GLOW:
    case DRAW_GLOW_B:
        // paletteIndex carries the glow's image number, used for both the glow and its mask. The
        // entry's point is the centre: x 400 puts the left edge at 325.
        drawWorldSprite(maskCall(0, GLOW_SET, e.paletteIndex, e.x - GLOW_CENTRE, e.y - GLOW_CENTRE, GLOW_MASK_SET,
                                 e.paletteIndex, 0));
        break;
    case DRAW_LABEL: {
        // The text target is shared with other text drawing, so it is put back after the label.
        const int32_t held = gTextDrawer.textTarget;
        gTextDrawer.textTarget = TARGET_BACK_BUFFER;
        gTextDrawer.drawTableStringShadowed(e.set, e.frame, e.x, e.y, 0, LABEL_COLOUR, LABEL_SHADOW, LABEL_FONT, 0);
        gTextDrawer.textTarget = held;
        break;
    }
    default:
        break;
    }
    return e.next;
}
