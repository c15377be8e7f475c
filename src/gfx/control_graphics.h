#pragma once
// The interface control sprites: drawing them by the current control's state
// and testing the mouse against their opaque pixels. The 500 x 500 scratch
// image the hit tests draw into is render target 2; the masked blitters read
// their masks from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/control_sprite_items.h"
#include "gfx/animated_sprite.h"

constexpr int32_t SCRATCH_IMAGE_SIZE = 500;

// The actions of every item's definition.
enum ControlSpriteAction : int32_t {
    CONTROL_ACTION_IDLE = 0,
    CONTROL_ACTION_HOVER = 1,
    CONTROL_ACTION_PRESS = 2,
};

// The bit of CurrentControl's state that marks a press; any other bit is
// the hover.
constexpr int32_t CONTROL_STATE_PRESSED = 2;

struct ControlSpriteItem {
    AnimationDef* definition;
    AnimatedSprite sprite;
};

class ControlGraphics {
public:
    uint16_t* scratch = nullptr;
    int32_t scratchWidthLimit = 0;
    int32_t scratchHeightLimit = 0;
    int32_t scratchPitch = 0;  // pixels per row of what was last drawn into the scratch image
    // The 55 items and an end entry with no definition. Their sprites keep
    // animating while they are drawn, and tick only then.
    ControlSpriteItem items[CONTROL_SPRITE_ITEM_COUNT + 1] = {};

    // Allocates the 500 x 500 scratch image of the hit tests.
    void allocScratchImage();
    // Pixels the scratch image holds (0 before it is allocated).
    int64_t scratchCapacity() const {
        return scratch == nullptr ? 0 : static_cast<int64_t>(scratchWidthLimit) * scratchHeightLimit;
    }
    // Binds every item's sprite to its definition, which starts its idle
    // action; done once the animation definitions are built. Until then no
    // item has a definition and none draws.
    void bindItems();

    // Animates the current control's item by the control's state and draws
    // it on the graphics manager's target.
    void drawControlSprite();
    // 1 when the mouse is over an opaque pixel of the current control's item.
    int32_t hitTestControlSprite();
    // The current control's plain button background from the pieces of set
    // 314 at a level (32 nothing, -1 the slim style); target -1 chooses the
    // back buffer in a game and the display surface otherwise
    // (button_background.cpp).
    void drawButtonBackground(int32_t level, int32_t target);
    // Width and height of the current image of a sprite item; false when
    // the item has no image.
    bool itemImageSize(int32_t item, int32_t* width, int32_t* height);

    // The item of a number, or null outside 0-54.
    ControlSpriteItem* item(int32_t number);
    // Whether an item is placed by its set's origin rather than at the
    // control's corner.
    static bool placedByOrigin(const ControlSpriteItem& item);

    // Frees the scratch image and binds the items afresh.
    void reset();

private:
    std::vector<uint16_t> scratchMemory_;
};

extern ControlGraphics gControlGraphics;

// The draw callbacks that sprite controls name: into the display surface;
// into the back buffer; into the display surface, or into the back buffer
// in states 14 and 16. Each leaves the back buffer as the target.
void drawControlSpriteToScreen(int32_t id);
void drawControlSpriteToBackBuffer(int32_t id);
void drawControlSpriteOutsideGame(int32_t id);
