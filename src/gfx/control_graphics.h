#pragma once
// The interface control sprites: drawing them by the current control's state
// and testing the mouse against their opaque pixels.
#include <cstdint>

class ControlGraphics {
public:
    // Allocates the 500 x 500 scratch image of the hit tests.
    void allocScratchImage();
    // 1 when the mouse is over an opaque pixel of the current control's item.
    int32_t hitTestControlSprite();
    // Width and height of the current image of a sprite item; false when
    // the item has no image.
    bool itemImageSize(int32_t item, int32_t* width, int32_t* height);
};

extern ControlGraphics gControlGraphics;

// Draw callback of sprite controls: into the display surface, or into the
// back buffer in states 14 and 16.
void drawControlSpriteOutsideGame(int32_t id);
