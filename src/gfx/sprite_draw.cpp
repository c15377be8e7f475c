// The sprite draw entry points: image n of set s, drawn by the blitter
// family of the set's kind at the size the store keeps for the image.
#include "app/interface_colours.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"

namespace {

// Sets from this number up always draw with palette index 0.
constexpr int32_t FIRST_INTERFACE_SET = 800;

// Levels 0 and 32 both count as not translucent, so the callers go on to their darkened or plain
// branch.
bool isAlphaLevel(int32_t a) { return a != 0 && a != 32; }

}  // namespace

// The lookup used for drawing. Unlike lookUpSprite it has side effects: it records requests for
// absent images and may reset the shared palette index.
bool GfxManager::resolveSprite(int32_t set, int32_t image, SpriteImage* out) {
    if (set < 1 || set >= SET_SLOT_COUNT) return false;
    if (image < 1) return false;
    if (image > sets_[static_cast<size_t>(set)].imageCount) {
        // Keeps the highest absent image asked for in each set, capped to 16 bits. Asking a set of
        // 10 images for 14 and then 12 leaves 14.
        uint16_t& asked = absentImageAsked[set];
        if (image > asked) asked = static_cast<uint16_t>(image > 0xFFFF ? 0xFFFF : image);
        return false;
    }
    // The index stays 0 after the draw. Cache slots lie above this limit too, so they are also
    // drawn with palette 0.
    if (set >= FIRST_INTERFACE_SET) gDrawState.paletteIndex = 0;
    return lookUpSprite(set, image, out);
}

// Goes through lookUpSprite, so asking for a size changes no draw state and records nothing. On
// false the outputs are left untouched.
bool GfxManager::spriteImageSize(int32_t set, int32_t image, int32_t* width, int32_t* height) const {
    SpriteImage s;
    if (!lookUpSprite(set, image, &s)) return false;
    *width = s.width;
    *height = s.height;
    return true;
}

// Turns a set and image into stream, family and size, and returns false if any link is missing.
// The family comes from the set's kind, the stream from the global image table.
bool GfxManager::lookUpSprite(int32_t set, int32_t image, SpriteImage* out) const {
    if (set < 1 || set >= SET_SLOT_COUNT) return false;
    const SpriteSet& head = sets_[static_cast<size_t>(set)];
    if (image < 1 || image > head.imageCount) return false;
    const SpriteFamily family = spriteFamily(head.kind);
    if (family == SpriteFamily::None) return false;
    // Images count from 1, so image 3 of a set whose first number is 500 is number 502.
    const int32_t number = gImageTables.setFirstImage[set] + image - 1;
    if (number < 0 || number >= IMAGE_NUMBER_COUNT) return false;
    const ImageEntry& entry = gImageTables.images[number];
    // An entry in another encoding than the set's kind implies is refused, since the family
    // decides which blitter will decode the stream.
    if (!entry.drawableAs(familyEncoding(family))) return false;
    out->data = entry.stream();
    out->family = family;
    // Sizes come from three places. Sets below the cache range have full headers; cached 16-bit
    // images have a size table that starts at FIRST_CACHE_IMAGE; other cached images all use one
    // fixed square size.
    if (set < FIRST_CACHE_SLOT) {
        const ImageHeader& h = gImageTables.headers[number];
        out->width = h.width;
        out->height = h.height;
    } else if (family == SpriteFamily::Colour16) {
        const CachedImageSize& c = gImageTables.cachedSizes[number - FIRST_CACHE_IMAGE];
        out->width = c.width;
        out->height = c.height;
    } else {
        out->width = CACHED_PALETTE_SPRITE_SIZE;
        out->height = CACHED_PALETTE_SPRITE_SIZE;
    }
    return true;
}

// The height is passed separately from the image's own so that drawSpriteCropped can ask for fewer
// rows.
void GfxManager::drawPlainFamily(const SpriteImage& s, int32_t x, int32_t y, int32_t h) {
    switch (s.family) {
    case SpriteFamily::Colour16: blit16(x, y, s.width, h, s.data); break;
    case SpriteFamily::Palette: blitPalette(x, y, s.width, h, s.data); break;
    case SpriteFamily::Packed: blitPacked6(x, y, s.width, h, s.data); break;
    case SpriteFamily::None: break;
    }
}

void GfxManager::drawSprite(int32_t set, int32_t image, int32_t x, int32_t y) {
    SpriteImage s;
    if (resolveSprite(set, image, &s)) drawPlainFamily(s, x, y, s.height);
}

// Only the height shrinks; the position and the stream stay the same.
void GfxManager::drawSpriteCropped(int32_t set, int32_t image, int32_t x, int32_t y, int32_t crop) {
    SpriteImage s;
    if (resolveSprite(set, image, &s)) drawPlainFamily(s, x, y, s.height - crop);
}

void GfxManager::drawSpriteTranslucent(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level) {
    drawSpriteBlended(set, image, x, y, level, 0);
}

// The level a decides first. With a = 16, b = 4 both go to the translucent blitter; with a = 0, b
// = 4 the sprite is only darkened; with both 0 it is drawn plainly.
void GfxManager::drawSpriteBlended(int32_t set, int32_t image, int32_t x, int32_t y, int32_t a, int32_t b) {
    SpriteImage s;
    if (!resolveSprite(set, image, &s)) return;
    if (isAlphaLevel(a)) {
        switch (s.family) {
        case SpriteFamily::Colour16: blit16Translucent(x, y, s.width, s.height, s.data, a, b); break;
        case SpriteFamily::Palette: blitPaletteTranslucent(x, y, s.width, s.height, s.data, a, b); break;
        case SpriteFamily::Packed: blitPacked6Translucent(x, y, s.width, s.height, s.data, a, b); break;
        case SpriteFamily::None: break;
        }
    } else if (b != 0) {
        switch (s.family) {
        case SpriteFamily::Colour16: blit16Darkened(x, y, s.width, s.height, s.data, b); break;
        case SpriteFamily::Palette: blitPaletteDarkened(x, y, s.width, s.height, s.data, b); break;
        case SpriteFamily::Packed: blitPacked6Darkened(x, y, s.width, s.height, s.data, b); break;
        case SpriteFamily::None: break;
        }
    } else {
        drawPlainFamily(s, x, y, s.height);
    }
}

// Passing 0 for a rules out the translucent branch, and level 0 ends in a plain draw.
void GfxManager::drawSpriteDarkened(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level) {
    drawSpriteBlended(set, image, x, y, 0, level);
}

// Only palette sprites have mirrored blitters; the other families draw nothing here. The levels
// are chosen between as in drawSpriteBlended.
void GfxManager::drawSpriteMirrored(int32_t set, int32_t image, int32_t x, int32_t y, int32_t a, int32_t b) {
    SpriteImage s;
    if (!resolveSprite(set, image, &s) || s.family != SpriteFamily::Palette) return;
    if (isAlphaLevel(a)) blitPaletteMirroredTranslucent(x, y, s.width, s.height, s.data, a, b);
    else if (b != 0) blitPaletteMirroredDarkened(x, y, s.width, s.height, s.data, b);
    else blitPaletteMirrored(x, y, s.width, s.height, s.data);
}

void GfxManager::drawSpriteClipped(int32_t set, int32_t image, int32_t x, int32_t y) {
    SpriteImage s;
    if (!resolveSprite(set, image, &s)) return;
    // altTarget follows target for this one draw and is put back at the end. The lookup has
    // already succeeded, so no early return can skip the restore.
    const int32_t held = altTarget;
    altTarget = target;
    // The sum is taken in 64 bits so a large x cannot overflow. A sprite ending exactly on clipX2
    // counts as crossing: x = 600, width 40 and clipX2 = 640 takes the clipped blitters.
    const bool crosses = x < clipX1 || static_cast<int64_t>(x) + s.width >= clipX2;
    if (halfScale == 0 && crosses) {
        if (s.family == SpriteFamily::Colour16) blit16ClipX(x, y, s.width, s.height, s.data);
        else if (s.family == SpriteFamily::Palette) blitPaletteClipX(x, y, s.width, s.height, s.data);
    } else {
        drawPlainFamily(s, x, y, s.height);
    }
    altTarget = held;
}

// Draws the mask into the scratch image first, then blits the sprite against it. Packed sprites
// are not drawn.
void GfxManager::drawSpriteThroughMask(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet,
                                       int32_t maskImage, int32_t threshold) {
    SpriteImage s;
    if (!resolveSprite(set, image, &s) || s.family == SpriteFamily::Packed) return;
    // At half scale the mask is not used at all; threshold serves as a plain translucency level.
    if (halfScale != 0) {
        if (s.family == SpriteFamily::Colour16) blit16Translucent(x, y, s.width, s.height, s.data, threshold, 0);
        else blitPaletteTranslucent(x, y, s.width, s.height, s.data, threshold, 0);
        return;
    }
    // Looked up before the target or palette set is changed, so a missing mask returns with both
    // as they were.
    SpriteImage mask;
    if (!resolveSprite(maskSet, maskImage, &mask)) return;
    // The mask is drawn into the scratch image row by row at its own width;
    // the blitters below read it at the sprite's, so masks are made as wide
    // as their sprites.
    gControlGraphics.scratchPitch = mask.width;
    // The target must be back in place before the sprite itself is drawn, or it would land in the
    // scratch image.
    const int32_t heldTarget = target;
    target = TARGET_SCRATCH;
    gDrawState.paletteSet = maskSet;
    drawPlainFamily(mask, 0, 0, mask.height);
    target = heldTarget;
    if (s.family == SpriteFamily::Colour16) {
        blit16Modulated(x, y, s.width, s.height, s.data, threshold);
    } else {
        // Drawing the mask left its own set here, so the sprite's set is named again before its
        // palette blit.
        gDrawState.paletteSet = set;
        blitPaletteTinted(x, y, s.width, s.height, s.data, threshold);
    }
}

void GfxManager::drawGlyphImage(int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode, int32_t lineHeight,
                                uint16_t colour, int32_t level) {
    // At level 32 the background and underline are left out as well.
    if (level == 32) return;
    // Glyphs come from the 16-bit font sets of the start-up range.
    if (imageNumber < 1 || imageNumber >= HEADER_NUMBER_COUNT) return;
    const ImageEntry& entry = gImageTables.images[imageNumber];
    if (!entry.drawableAs(StreamEncoding::Colour16)) return;
    const ImageHeader& h = gImageTables.headers[imageNumber];
    // y is the baseline: with y = 100 and a vertical offset of 12 the glyph starts at row 88.
    const int32_t top = y - h.verticalOffset;
    const int32_t w = h.width;
    if (gTextDrawer.noGlyphBackground == 0)
        gDraw2D.fillRect(x - 1, top - 2, x + w + 1, top + lineHeight + 2, COLOUR_WHITE);
    if (gTextDrawer.underline != 0) gDraw2D.drawLine(x, y + 2, x + w, y + 2, colour);
    const StreamBytes stream = entry.stream();
    // Mode 1 draws the glyph in the given colour and level, mode 2 in its own colours. Any other
    // mode leaves just the background and underline, if they are on.
    if (drawMode == 1) blit16Coverage(x, top, w, h.height, stream, colour, level);
    else if (drawMode == 2) blit16(x, top, w, h.height, stream);
}
