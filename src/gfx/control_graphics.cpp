#include "gfx/control_graphics.h"

ControlGraphics gControlGraphics;

void ControlGraphics::allocScratchImage() {
    scratchWidthLimit = SCRATCH_IMAGE_SIZE;
    scratchHeightLimit = SCRATCH_IMAGE_SIZE;
    scratchMemory_.assign(static_cast<size_t>(SCRATCH_IMAGE_SIZE) * SCRATCH_IMAGE_SIZE, 0);
    scratch = scratchMemory_.data();
}

int32_t ControlGraphics::hitTestControlSprite() {
    // TODO: the pixel-accurate test; without it nothing counts as hit.
    return 0;
}

bool ControlGraphics::itemImageSize(int32_t, int32_t*, int32_t*) {
    // TODO: the 55 sprite items and their images.
    return false;
}

void ControlGraphics::reset() {
    scratch = nullptr;
    scratchWidthLimit = 0;
    scratchHeightLimit = 0;
    scratchPitch = 0;
    scratchMemory_.clear();
    scratchMemory_.shrink_to_fit();
}

void drawControlSpriteOutsideGame(int32_t) {
    // TODO: animating and drawing the current control's sprite item.
}
