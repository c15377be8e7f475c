/*
 * Draws the sprite of the control that gCurrentControl describes, moving its animation between
 * idle, hover and press, and tells whether the mouse lies on a drawn pixel of it. Drawing and hit
 * testing share the item's AnimatedSprite, and only drawing ticks it, so a test looks at the frame
 * the last draw left. drawControlSprite paints on whatever target is set; the callbacks at the end
 * choose one for it. Both need bindItems to have run, and hit tests need allocScratchImage as
 * well.
 */
#include "gfx/control_graphics.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "ui/screen_layout.h"

ControlGraphics gControlGraphics;

namespace {

// The user byte of an item's idle action that places it by its set's origin.
constexpr uint8_t PLACE_BY_ORIGIN = 255;

}  // namespace

// scratch points into scratchMemory_, so it is taken only after assign has settled the storage;
// whatever resizes the vector must set it again.
void ControlGraphics::allocScratchImage() {
    scratchWidthLimit = SCRATCH_IMAGE_SIZE;
    scratchHeightLimit = SCRATCH_IMAGE_SIZE;
    scratchMemory_.assign(static_cast<size_t>(SCRATCH_IMAGE_SIZE) * SCRATCH_IMAGE_SIZE, 0);
    scratch = scratchMemory_.data();
}

void ControlGraphics::bindItems() {
    for (int32_t i = 0; i < CONTROL_SPRITE_ITEM_COUNT; ++i) {
        items[i].definition = animationDef(controlSpriteItemRow(i).definition);
        items[i].sprite.bind(items[i].definition);
    }
    items[CONTROL_SPRITE_ITEM_COUNT] = ControlSpriteItem{};
}

// The end entry's number is refused like a negative one, and so is an item whose definition is
// still null, so callers need only test the result.
ControlSpriteItem* ControlGraphics::item(int32_t number) {
    if (number < 0 || number >= CONTROL_SPRITE_ITEM_COUNT || items[number].definition == nullptr) return nullptr;
    return &items[number];
}

bool ControlGraphics::placedByOrigin(const ControlSpriteItem& item) {
    const AnimationAction* idle = item.definition != nullptr ? item.definition->action(CONTROL_ACTION_IDLE) : nullptr;
    // The cast lets a byte held as signed match too: -1 reads as 255. Without an idle action the
    // item goes at the control's corner.
    return idle != nullptr && static_cast<uint8_t>(idle->userBytesA[0]) == PLACE_BY_ORIGIN;
}

void ControlGraphics::drawControlSprite() {
    ControlSpriteItem* it = item(gCurrentControl.item);
    if (it == nullptr) return;
    AnimatedSprite& s = it->sprite;
    s.tick();
    const int32_t state = gCurrentControl.state;
    if ((state & CONTROL_STATE_PRESSED) != 0) {
        s.setProperty(PROP_ACTION, CONTROL_ACTION_PRESS);
    } else if (s.action == CONTROL_ACTION_PRESS && s.finished == 0) {
        // A press plays to its end even when the mouse has left meanwhile.
    } else if (state != 0) {
        // Restarted only on entering the hover; doing so on each draw would keep beginning the
        // animation again.
        if (s.action != CONTROL_ACTION_HOVER) s.setProperty(PROP_RESTART_ACTION, CONTROL_ACTION_HOVER);
    } else if (s.action != CONTROL_ACTION_IDLE) {
        s.setProperty(PROP_RESTART_ACTION, CONTROL_ACTION_IDLE);
    }

    // Set, image and mask are read only now, so that all three belong to the action just chosen.
    const int32_t set = s.spriteSet;
    int32_t ox = 0;
    int32_t oy = 0;
    if (placedByOrigin(*it)) {
        ox = gGfxManager.getSetOriginX(set);
        oy = gGfxManager.getSetOriginY(set);
    }
    gDrawState.paletteIndex = 0;
    gDrawState.paletteSet = set;
    // Images past the int range are the empty frames; they draw nothing.
    const int32_t image = s.image > INT32_MAX ? 0 : static_cast<int32_t>(s.image);
    // With the control at 100 and an origin of 8, the image's left edge is drawn at 92.
    const int32_t x = gCurrentControl.x - ox;
    const int32_t y = gCurrentControl.y - oy;
    if (s.alphaSet != 0) {
        // The mask is the image of the same number in the alpha set, so the two sets must be
        // numbered alike.
        gGfxManager.drawSpriteThroughMask(set, image, x, y, s.alphaSet, image, 0);
    } else if (x < 0) {
        gGfxManager.drawSpriteClipped(set, image, x, y);
    } else {
        gGfxManager.drawSprite(set, image, x, y);
    }
}

int32_t ControlGraphics::hitTestControlSprite() {
    ControlSpriteItem* it = item(gCurrentControl.item);
    if (it == nullptr) return 0;
    const AnimatedSprite& s = it->sprite;
    const int32_t image = s.image > INT32_MAX ? 0 : static_cast<int32_t>(s.image);
    int32_t w = 0;
    int32_t h = 0;
    if (!gGfxManager.spriteImageSize(s.spriteSet, image, &w, &h)) return 0;
    // Rows are packed to this image's width, so the pixel look-up at the end multiplies by w, not
    // by the 500-pixel limit.
    scratchPitch = w;

    // Undoes the placement made by drawControlSprite: control at 100, origin 8 and mouse at 95
    // give column 95 - 100 + 8 = 3.
    int32_t x = gMouseInput.x - gCurrentControl.x;
    int32_t y = gMouseInput.y - gCurrentControl.y;
    if (placedByOrigin(*it)) {
        x += gGfxManager.getSetOriginX(s.spriteSet);
        y += gGfxManager.getSetOriginY(s.spriteSet);
    }
    if (x < 0 || x >= w || y < 0 || y >= h) return 0;
    // Without the scratch image, or with an image it cannot hold, nothing is
    // drawn and nothing is hit.
    if (scratch == nullptr || w > scratchWidthLimit || h > scratchHeightLimit) return 0;

    const int32_t drawnSet = s.alphaSet != 0 ? s.alphaSet : s.spriteSet;
    gGfxManager.target = TARGET_SCRATCH;
    // Magenta marks the pixels the draw leaves alone; one that the image itself paints magenta
    // counts as a miss too.
    std::fill(scratch, scratch + static_cast<size_t>(w) * h, COLOUR_MAGENTA);
    gDrawState.paletteIndex = 0;
    gDrawState.paletteSet = drawnSet;
    gGfxManager.drawSprite(drawnSet, image, 0, 0);
    gGfxManager.target = TARGET_BACK_BUFFER;
    return scratch[static_cast<size_t>(y) * w + x] != COLOUR_MAGENTA ? 1 : 0;
}

bool ControlGraphics::itemImageSize(int32_t number, int32_t* width, int32_t* height) {
    const ControlSpriteItem* it = item(number);
    // An empty frame gives false here and leaves both sizes untouched, where the draw and the hit
    // test fall back to image 0.
    if (it == nullptr || it->sprite.image > INT32_MAX) return false;
    return gGfxManager.spriteImageSize(it->sprite.spriteSet, static_cast<int32_t>(it->sprite.image), width, height);
}

void ControlGraphics::reset() {
    // The pointer is dropped before the memory it points into. Hit tests then return 0 until
    // allocScratchImage runs again.
    scratch = nullptr;
    scratchWidthLimit = 0;
    scratchHeightLimit = 0;
    scratchPitch = 0;
    scratchMemory_.clear();
    scratchMemory_.shrink_to_fit();
    bindItems();
}

void drawControlSpriteToScreen(int32_t) {
    gGfxManager.target = TARGET_DISPLAY;
    gControlGraphics.drawControlSprite();
    gGfxManager.target = TARGET_BACK_BUFFER;
}

void drawControlSpriteToBackBuffer(int32_t) {
    gGfxManager.target = TARGET_BACK_BUFFER;
    gControlGraphics.drawControlSprite();
}

void drawControlSpriteOutsideGame(int32_t) {
    const bool inGameView = gGameMode.state == 14 || gGameMode.state == 16;
    gGfxManager.target = inGameView ? TARGET_BACK_BUFFER : TARGET_DISPLAY;
    gControlGraphics.drawControlSprite();
    gGfxManager.target = TARGET_BACK_BUFFER;
}
