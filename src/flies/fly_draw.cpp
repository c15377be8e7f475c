// How flies appear in the world view: the world draw registers them tile by
// tile and the draw list calls back to draw them. All of it is presentation
// on one machine's view: the only words it writes are the record's screen
// position and image and its draw fade and darkness, and it never clears a
// link, so two machines keep the same records whatever each one shows.
#include "app/game_mode.h"
#include "app/interface_colours.h"
#include "content/droid_goods_images.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "flies/fly_types.h"
#include "gfx/animation_def.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "gfx/text_drawer.h"
#include "peeps/peep_manager.h"
#include "world/draw_list.h"
#include "world/map_grid.h"
#include "world/map_view.h"

// Read by queueDraw for mood icons only: they are queued while moodIcons is nonzero and panelOpen
// is zero.
FlyDrawSwitches gFlyDrawSwitches;

namespace {

constexpr int32_t FLY_TYPE_CARGO_DROID = 5;
constexpr int32_t FLY_TYPE_LASER_BOLT = 25;
constexpr int32_t FLY_TYPE_GOLF_SHOT = 61;
constexpr int32_t FLY_TYPE_MOOD_ICON = 66;
constexpr int32_t FLY_TYPE_RING = 67;
constexpr int32_t FLY_TYPE_INVASION_MARKER = 68;
constexpr int32_t FLY_TYPE_BEACON = 69;
constexpr int32_t FLY_TYPE_BIKE = 72;
constexpr int32_t FLY_TYPE_NUMBERED_BEACON = 78;
// Frozen copies of the meteorite glow: they are drawn without darkening.
constexpr int32_t UNSHADED_TRAIL_SET = 436;
constexpr int32_t GAME_STATE_EDITOR = 12;
constexpr int32_t GAME_STATE_16 = 16;
constexpr int32_t GOLF_SUBSTATE_A = 73;
constexpr int32_t GOLF_SUBSTATE_B = 115;
constexpr int32_t SHADOW_BELOW_HEIGHT = 32;
// A light of 128 still gets a shadow and 129 does not, for types whose definition has light 1.
constexpr int32_t SHADOW_LIGHT_LIMIT = 129;
constexpr int32_t RIPPLE_HALF = 63;
// The same limit as FADE_HIDDEN in fly_effects.cpp: levels 1-31 are shades and 32 shows nothing.
// The two must change together.
constexpr int32_t LEVEL_NOTHING = 32;
constexpr int32_t MONEY_SECTION = 248;
constexpr int32_t MONEY_STRING = 1;
constexpr int32_t MONEY_GAP = 6;
constexpr uint32_t NUMBER_GAIN_COLOUR = 0xFF00;
constexpr uint32_t NUMBER_LOSS_COLOUR = 0xFF;
constexpr int32_t NUMBER_FONT = 18;
constexpr int32_t MARKER_NUMBER_FONT = 18;
constexpr int32_t RIDER_NAME_FONT = 19;
constexpr int32_t CAST_NAME_SECTION = 231;
constexpr int32_t OTHER_NAME_SECTION = 49;
constexpr int32_t OTHER_NAME_STRING = 40;
constexpr int32_t TEMPLATE_CAST_ID = 10;
constexpr int32_t FIRST_UNNAMED_KIND = 35;

bool isFrozen(const FlyRecord& f) { return f.state == FLY_FROZEN || f.state == FLY_FROZEN_NEW; }

// A type without a definition gets no flags and so falls through to the plain sprite path.
uint16_t drawFlagsOf(const FlyRecord& f) { return f.def() != nullptr ? f.def()->drawFlags : 0; }

// The peep a fly carries, while its serial still matches; a stale word is
// left alone (the carrier's behaviour clears it).
PeepRecord* riderOf(const FlyRecord& f) {
    // The slot may have been given to another peep since the link was made, so the serial must
    // match as well as the state.
    PeepRecord* p = gPeepManager.peepInSlot(f.typeI16(FLY_WORD_RIDER));
    if (p == nullptr || p->state != 2 || p->serial != f.typeU32(FLY_WORD_RIDER_SERIAL)) return nullptr;
    return p;
}

// The image's own offsets in its set's table: the horizontal one moves the
// image right and the vertical one up, as the tall terrain tops and the
// glyphs read them. The images of the cache slots keep no table: 0 and 0.
void imageOffsets(int32_t set, int32_t image, int32_t* dx, int32_t* dy) {
    *dx = 0;
    *dy = 0;
    // Images count from 1, and both bounds are tested before the tables are read; on failure the
    // offsets stay 0.
    if (set < 1 || set >= FIRST_CACHE_SLOT || image < 1 || image > gGfxManager.setHead(set).imageCount) return;
    // With a first image of 100, image 3 of the set is header 102.
    const int32_t number = gImageTables.setFirstImage[set] + image - 1;
    if (number < 0 || number >= HEADER_NUMBER_COUNT) return;
    const ImageHeader& h = gImageTables.headers[number];
    *dx = h.tallTopX;
    *dy = -h.verticalOffset;
}

// A sprite by the plain rules: fade f 1-31 blends, a darkness alone darkens.
void plainSprite(int32_t set, int32_t image, int32_t x, int32_t y, int32_t f, int32_t d) {
    if (f >= LEVEL_NOTHING) return;
    WorldSpriteCall c;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    if (f == 0 && d == 0) {
        c.op = WorldSpriteOp::Plain;
    } else if (f == 0) {
        c.op = WorldSpriteOp::Darkened;
        c.a = d;
    } else {
        // With a fade present the darkness travels along as the second value, so a fly can be
        // faint and dark at once.
        c.op = WorldSpriteOp::Blended;
        c.a = f;
        c.b = d;
    }
    drawWorldSprite(c);
}

// Through a mask: nothing at darkness 32 or more; a darkness blends at
// least to its level.
void maskedSprite(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage, int32_t f,
                  int32_t d) {
    if (d >= LEVEL_NOTHING || f >= LEVEL_NOTHING) return;
    int32_t level = f;
    if (d != 0) {
        // Darkness maps to a blend level of 10 to 23: 1 gives 0 + 10 = 10, 10 gives 130 / 31 = 4,
        // so 14, and 31 gives 13 + 10 = 23. It only ever raises the level: a fade of 20 with
        // darkness 10 stays 20.
        const int32_t blend = (d * 13 / 31 < 13 ? d * 13 / 31 : 13) + 10;
        if (blend > level) level = blend;
    }
    WorldSpriteCall c;
    c.op = WorldSpriteOp::ThroughMask;
    c.set = set;
    c.image = image;
    c.x = x;
    c.y = y;
    c.maskSet = maskSet;
    c.maskImage = maskImage;
    c.a = level;
    drawWorldSprite(c);
}

}  // namespace

// Works out where and how the fly shows, stores that in the record and queues an entry which
// draw() later serves from those stored words. The return value is always the next fly of the
// tile, also when nothing is queued, so the caller's walk goes on past hidden flies. A negative
// level asks for drawing at once and holds the darkness as its complement: -1 means 0 and -11
// means 10.
int32_t FlyRecord::queueDraw(int32_t penX, int32_t penY, int32_t cell, int32_t, int32_t level) {
    const int32_t next = nextInTile;
    if (hidden != 0) return next;
    // The entry refers to the fly by its index, which is only valid for a record inside
    // gFlyPool.records.
    const int32_t fly = static_cast<int32_t>(this - gFlyPool.records);
    const int32_t row = gDrawState.drawRow;
    const int32_t type = typeCopy();
    const FlyTypeDef* d = def();
    const bool immediate = level < 0;
    int32_t darkness = immediate ? ~level : level;

    // The fly's entry carries the tile's pen and the level the walk gave.
    const auto entry = [&](int32_t layer) {
        gMapView.queueSprite(row, layer, DRAW_FLY, 0, 0, 0, static_cast<uint32_t>(fly), penX, penY, 0, level, 0);
    };
    // A ring is placed at the tile's bare pen, without sub-tile offset or height, and leaves
    // before fade and darkness are set, because its branch in draw() uses neither.
    if (type == FLY_TYPE_RING) {
        screenX = static_cast<int16_t>(penX);
        screenY = static_cast<int16_t>(penY);
        entry(1);
        return next;
    }
    // The ground point leaves out the height, so the shadow stays on the ground while the image
    // rises. With penY 200, subTileDy 10 and height 30 the shadow is at 210 and the fly at 180.
    const int32_t groundX = penX + subTileDx;
    const int32_t groundY = penY + subTileDy;
    const int32_t x = groundX;
    const int32_t y = groundY - height;
    const bool frozen = isFrozen(*this);
    // An empty frame shows no fly, but its rider must still appear. Frozen flies are exempt
    // because they show frozenFrame, not the live sprite's image.
    if (!frozen && sprite.image >= EMPTY_FRAME_IMAGE) {
        if (PeepRecord* p = riderOf(*this)) p->addToDrawList(x, y, cell, 0, darkness, 1);
        return next;
    }
    const uint16_t flags = drawFlagsOf(*this);
    // A ripple has no image, so the set and image words are cleared and the position is moved 63
    // pixels left and up here; draw() passes it on unchanged.
    if ((flags & FLY_DRAW_LINE) != 0) {
        screenX = static_cast<int16_t>(x - RIPPLE_HALF);
        screenY = static_cast<int16_t>(y - RIPPLE_HALF);
        drawSet = 0;
        drawImage = 0;
    } else {
        const int32_t set = frozen ? frozenSet : sprite.spriteSet;
        drawSet = static_cast<int16_t>(set);
        drawImage = frozen ? static_cast<uint32_t>(frozenFrame) : sprite.image;
        if (frozen && set == UNSHADED_TRAIL_SET) darkness = 0;
        int32_t ox = 0;
        int32_t oy = 0;
        imageOffsets(set, static_cast<int32_t>(drawImage), &ox, &oy);
        // The set's origin is subtracted and the image's own offset added: x 100, origin 20 and
        // offset 3 give 83.
        int32_t sx = x - gGfxManager.getSetOriginX(set) + ox;
        int32_t sy = y - gGfxManager.getSetOriginY(set) + oy;
        if (type == FLY_TYPE_MOOD_ICON) {
            if (gFlyDrawSwitches.moodIcons == 0 || gFlyDrawSwitches.panelOpen != 0) return next;
            sx += typeI16(FLY_WORD_ICON_OFFSET_X);
            sy += typeI16(FLY_WORD_ICON_OFFSET_Y);
        }
        screenX = static_cast<int16_t>(sx);
        screenY = static_cast<int16_t>(sy);
    }
    if (type == FLY_TYPE_GOLF_SHOT &&
        !(gGameMode.state == GAME_STATE_16 &&
          (gGameMode.subState == GOLF_SUBSTATE_A || gGameMode.subState == GOLF_SUBSTATE_B)))
        return next;
    drawFade = static_cast<int16_t>(settlement_flies::moveHereDrawFade(*this));
    const bool alwaysBright = (d != nullptr && d->light == 2) || type == FLY_TYPE_GOLF_SHOT;
    // Despite its name, this word of the record holds the darkness level. The FLY_DRAW_ bits come
    // from the type definition's drawFlags instead.
    drawFlags = static_cast<uint16_t>(alwaysBright ? 0 : darkness);

    // The shadow is for flies lower than 32. A definition with light 1 also needs a valid cell
    // that is dark enough; the cell range is tested before the light map is read.
    if (d != nullptr && d->shadowSize != 0 && height < SHADOW_BELOW_HEIGHT &&
        (d->light != 1 || (cell > 0 && cell < MAP_TILE_COUNT && gMapGrid.light[cell] < SHADOW_LIGHT_LIMIT)))
        gMapView.queueSpriteEntry(row, 0, DRAW_GLOW, d->shadowSize, 0, 0, static_cast<uint32_t>(cell), groundX,
                                  groundY, 0, 0);
    // The rider gets the darkness itself, so it is shaded even on a fly that is always bright.
    if (PeepRecord* p = riderOf(*this)) p->addToDrawList(x, y, cell, 0, darkness, 1);

    // The position, fade and darkness words must be complete by now, since the entry carries only
    // the pen and the level. The level goes on unconverted, still negative in the immediate case.
    if (immediate) {
        gMapView.drawSpriteImmediate(row, 1, DRAW_FLY, 0, 0, 0, static_cast<uint32_t>(fly), penX, penY, 0, level, 0);
    } else {
        // Bolts are drawn by the same call as the other flies.
        entry(type != FLY_TYPE_LASER_BOLT && d != nullptr && d->groundLayer != 0 ? 0 : 1);
    }
    return next;
}

// Draws from the words queueDraw stored. Rings, ripples and floating numbers each return early;
// other flies are built up in layers, with carried goods first, then the main image, the second
// sprite, the rider's image and last any text.
void FlyRecord::draw() {
    const int32_t type = typeCopy();
    const uint16_t flags = drawFlagsOf(*this);
    const int32_t f = drawFade;
    const int32_t d = drawFlags;

    if (type == FLY_TYPE_RING) {
        const int32_t radius = typeI16(FLY_WORD_RING_RADIUS);
        // With parameter 3 the limit is 80: a ring of radius 79 is drawn and one of 80 is not.
        if ((parameter + 2) * 16 <= radius) return;
        // The drawn radius is a quarter larger than the stored one, so 64 is drawn as 80. Fainter
        // ellipses one and two pixels off soften the outline.
        const int32_t r = radius * 5 / 4;
        const int32_t cx = screenX;
        const int32_t cy = screenY - 40;
        gDraw2D.drawEllipse(cx, cy, r, COLOUR_PALE_GREEN);
        gDraw2D.drawTranslucentEllipse(cx, cy, r + 1, COLOUR_PALE_GREEN, 16);
        gDraw2D.drawTranslucentEllipse(cx, cy, r + 2, COLOUR_PALE_GREEN, 8);
        gDraw2D.drawTranslucentEllipse(cx, cy, r - 1, COLOUR_PALE_GREEN, 8);
        gDraw2D.fillTranslucentEllipse(cx, cy, r - 1, COLOUR_FOREST_GREEN, 8);
        return;
    }
    if ((flags & FLY_DRAW_LINE) != 0) {
        gDraw2D.drawRipple(screenX, screenY, busy);
        return;
    }
    if ((flags & FLY_DRAW_FLOATING_NUMBER) != 0) {
        // Zero counts as a gain.
        const uint32_t colour = parameter >= 0 ? NUMBER_GAIN_COLOUR : NUMBER_LOSS_COLOUR;
        const int32_t end =
            gTextDrawer.drawNumberShadowed(parameter, screenX, screenY, 0, colour, COLOUR_BLACK, NUMBER_FONT, 0, 0);
        gTextDrawer.drawTableString(MONEY_SECTION, MONEY_STRING, end + MONEY_GAP, screenY, 0, colour, NUMBER_FONT, 0);
        return;
    }

    const bool frozen = isFrozen(*this);
    const int32_t set = frozen ? frozenSet : sprite.spriteSet;
    // A live fly shows the image noted when it was queued; an empty frame becomes 0, which skips
    // the main image below.
    const int32_t image = frozen ? frozenFrame : static_cast<int32_t>(drawImage < EMPTY_FRAME_IMAGE ? drawImage : 0);
    const int32_t x = screenX;
    const int32_t y = screenY;

    // The word is the goods kind plus one, so 0 means no load and 3 looks up entry 2. The goods
    // are drawn before the droid, which then covers them where they overlap.
    if (type == FLY_TYPE_CARGO_DROID && typeI16(FLY_WORD_CARRIED_GOODS) != 0) {
        // The word may come from a loaded record: a kind outside the table
        // shows no goods.
        if (const DroidGoodsImage* g = droidGoodsImage(typeI16(FLY_WORD_CARRIED_GOODS) - 1))
            plainSprite(DROID_GOODS_SET, g->image, x + g->offsetX, y + g->offsetY, f, d);
    }

    if (image != 0) {
        // The first matching flag wins, so a type with several mask flags uses only one mask.
        if ((flags & FLY_DRAW_SECOND_SPRITE_MASK) != 0) {
            maskedSprite(set, image, x, y, secondSprite.spriteSet, static_cast<int32_t>(secondSprite.image), f, d);
        } else if ((flags & FLY_DRAW_NEXT_FRAME_GLOW) != 0) {
            // The mask is the following image of the same set: image 7 is drawn through image 8.
            maskedSprite(set, image, x, y, set, image + 1, f, d);
        } else if ((flags & FLY_DRAW_ALPHA_COMPANION) != 0 && !frozen && sprite.alphaSet != 0) {
            // The alpha set belongs to the live sprite, so a frozen fly, which may show another
            // set, is drawn plainly.
            maskedSprite(set, image, x, y, sprite.alphaSet, image, f, d);
        } else {
            plainSprite(set, image, x, y, f, d);
        }
    }
    if ((flags & FLY_DRAW_SECOND_SPRITE_OVER) != 0 && secondSprite.image != 0 &&
        secondSprite.image < EMPTY_FRAME_IMAGE)
        plainSprite(secondSprite.spriteSet, static_cast<int32_t>(secondSprite.image), x, y, f, d);
    // The word holds only an image number; the set comes from the rider, so nothing is drawn once
    // the rider link is stale.
    if ((flags & FLY_DRAW_RIDER_IMAGE) != 0 && typeI16(FLY_WORD_RIDER_IMAGE) != 0) {
        if (const PeepRecord* p = riderOf(*this))
            plainSprite(p->sprite.spriteSet, typeI16(FLY_WORD_RIDER_IMAGE), x, y, f, d);
    }

    if (gGameMode.state == GAME_STATE_EDITOR) {
        // The lift doubles as the choice of type: 0 means the fly has no number to show in the
        // editor.
        const int32_t lift = type == FLY_TYPE_BEACON || type == FLY_TYPE_NUMBERED_BEACON ? 70
                             : type == FLY_TYPE_INVASION_MARKER                           ? 85
                                                                                          : 0;
        if (lift != 0)
            gTextDrawer.drawNumberShadowed(parameter, x, y - lift, 0, COLOUR_WHITE, COLOUR_BLACK, MARKER_NUMBER_FONT,
                                           0, 0);
    }
    if (type == FLY_TYPE_BIKE && busy == 2) {
        if (PeepRecord* p = riderOf(*this)) {
            // Kinds below 35 are named by the cast id in their template; the rest share one
            // general string.
            const char* name = p->kind < FIRST_UNNAMED_KIND
                                   ? gTextDrawer.getString(CAST_NAME_SECTION, p->getTemplateParam(TEMPLATE_CAST_ID))
                                   : gTextDrawer.getString(OTHER_NAME_SECTION, OTHER_NAME_STRING);
            if (name != nullptr)
                gTextDrawer.drawStringShadowed(name, x, y - 76, 0, COLOUR_WHITE, COLOUR_BLACK, RIDER_NAME_FONT, 0, 0);
        }
    }
}
