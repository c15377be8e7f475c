// How peeps and robots appear in the world view: the world draw registers
// them tile by tile and the draw list calls back to draw them.
#include "peeps/peep_manager.h"

int32_t PeepRecord::addToDrawList(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's screen box, shadow and draw-list entry (kind 3), and
    // its next peep of the tile's list; until peeps are drawn the list ends.
    return 0;
}

void PeepRecord::draw() {
    // TODO: the peep's body, carried sprites and labels.
}

void PeepRecord::drawSocialIcons() {
    // TODO: the relationship icons and the view's social-icon text.
}

int32_t RobotRecord::addToDrawList(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the robot's screen box, shadow and draw-list entry (kind 4), and
    // its next robot of the tile's list; until robots are drawn the list ends.
    return 0;
}

void RobotRecord::draw() {
    // TODO: the robot's parts in depth order.
}
