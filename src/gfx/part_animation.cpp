#include "gfx/part_animation.h"

int32_t PartAnimation::handleEvent(int32_t, int32_t, int32_t) {
    // TODO: the robot-leg events (attach, tick, body direction, set down,
    // steps, the walking cycle, foot cells, queries) and the step sounds.
    return 0;
}

PartAnimation* PartAnimation::ofSprite(AnimatedSprite*) {
    // TODO: the parts of the robot records; a sprite is a part's when its
    // address is the first field of one of them.
    return nullptr;
}
