#include "gfx/control_graphics.h"

ControlGraphics gControlGraphics;

void ControlGraphics::allocScratchImage() {
    // TODO: the scratch image.
}

int32_t ControlGraphics::hitTestControlSprite() {
    // TODO: the pixel-accurate test; without it nothing counts as hit.
    return 0;
}

bool ControlGraphics::itemImageSize(int32_t, int32_t*, int32_t*) {
    // TODO: the 55 sprite items and their images.
    return false;
}

void drawControlSpriteOutsideGame(int32_t) {
    // TODO: animating and drawing the current control's sprite item.
}
