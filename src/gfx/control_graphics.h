#pragma once
// The interface control sprites: drawing them by the current control's state
// and testing the mouse against their opaque pixels. The 500 x 500 scratch
// image the hit tests draw into is render target 2; the masked blitters read
// their masks from it.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t SCRATCH_IMAGE_SIZE = 500;

class ControlGraphics {
public:
    uint16_t* scratch = nullptr;
    int32_t scratchWidthLimit = 0;
    int32_t scratchHeightLimit = 0;
    int32_t scratchPitch = 0;  // pixels per row of what was last drawn into the scratch image

    // Allocates the 500 x 500 scratch image of the hit tests.
    void allocScratchImage();
    // Pixels the scratch image holds (0 before it is allocated).
    int64_t scratchCapacity() const {
        return scratch == nullptr ? 0 : static_cast<int64_t>(scratchWidthLimit) * scratchHeightLimit;
    }
    // 1 when the mouse is over an opaque pixel of the current control's item.
    int32_t hitTestControlSprite();
    // Width and height of the current image of a sprite item; false when
    // the item has no image.
    bool itemImageSize(int32_t item, int32_t* width, int32_t* height);

    void reset();

private:
    std::vector<uint16_t> scratchMemory_;
};

extern ControlGraphics gControlGraphics;

// Draw callback of sprite controls: into the display surface, or into the
// back buffer in states 14 and 16.
void drawControlSpriteOutsideGame(int32_t id);
