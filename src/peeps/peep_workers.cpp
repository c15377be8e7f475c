// The peep workers of structures and players.
#include "peeps/peep_record.h"

void PeepRecord::updateScavengerRobot() {
    // TODO: the scavenger robot (peep workers).
}

void PeepRecord::updateFribulanHarvester() {
    // TODO: the fribulan harvester (peep workers).
}

void PeepRecord::updateFribulanOrge() {
    // TODO: the fribulan orge (peep workers).
}

void PeepRecord::updateCleaningDroid() {
    // TODO: the cleaning droid (peep workers).
}

void PeepRecord::updateCompanion() {
    // TODO: the companion (peep workers).
}
