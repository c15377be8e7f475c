// The mood icons shown over a colonist's head.
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "peeps/peep_record.h"
#include "structures/structure_manager.h"

namespace {

constexpr int32_t FLY_TYPE_MOOD_ICON = 66;
constexpr int32_t TEMPLATE_OVERLAY_HEIGHT = 118;
// An icon over the peep's own position sits this much lower than one over
// the part it holds.
constexpr int32_t OWN_POSITION_DROP = 10;
constexpr int32_t STACK_STEP = 16;

}  // namespace

int32_t PeepRecord::showBubble(int32_t icon) {
    if (!isNamedColonist() || kind < 1) return 0;
    ++bubbleCount;
    int32_t x = pixelX;
    int32_t y = pixelY;
    bool ownPosition = true;
    if (partObjectAttached != 0 && walking == 0) {
        const AnimObject* part = gStructureManager.animObject(partObject);
        if (part != nullptr && part->serial == partObjectSerial) {
            x = part->tileX * 8;
            y = part->tileY * 8;
            ownPosition = false;
        }
    }
    const int32_t fly = gFlyPool.createFly(owner, x, y, height, x, y, height, FLY_TYPE_MOOD_ICON, icon);
    if (fly == 0) return 0;
    FlyRecord& f = gFlyPool.records[fly];
    // The sprite's action says where over the peep its overlays go; a
    // mirrored sprite has them on the other side.
    int32_t dx = sprite.getProperty(PROP_USER_A0);
    if (sprite.mirrored != 0) dx = -dx;
    int32_t dy = sprite.getProperty(PROP_USER_A1) - getTemplateParam(TEMPLATE_OVERLAY_HEIGHT);
    if (ownPosition) dy += OWN_POSITION_DROP;
    f.typeI16(FLY_WORD_ICON_OFFSET_X) = static_cast<int16_t>(dx);
    f.typeI16(FLY_WORD_ICON_OFFSET_Y) = static_cast<int16_t>(dy);
    f.typeI16(FLY_WORD_ICON_STACK) = static_cast<int16_t>(bubbleCount != 1 ? bubbleCount * STACK_STEP : 0);
    f.typeI16(FLY_WORD_PARENT_SLOT) = slot;
    f.setTypeU32(FLY_WORD_PARENT_SERIAL, serial);
    return fly;
}
