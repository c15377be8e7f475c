// The work of the robots: the nutrient robot harvesting ripe plants, the
// silicon robot drilling deposits, the mining robots drilling ore.
#include "peeps/peep_record.h"

void RobotRecord::updateNutrientRobot() {
    // TODO: the base nutrient robot's activities 1, 3-15 and 22-25 (robot
    // behaviours, this work's follow-up).
}

void RobotRecord::updateSiliconRobot() {
    // TODO: the silicon robot's activities 1, 3-5, 10-12, 15, 18 and 22-25
    // (robot behaviours, this work's follow-up).
}

void RobotRecord::updateMiningRobot() {
    // TODO: the iron and titanium mining robots' legs, part flags and
    // activities 100, 1013-1021 and 22-25 (robot behaviours, this work's
    // follow-up).
}
