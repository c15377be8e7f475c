// The behaviours of the creature, trooper and worker kinds, one update step
// each; the colonists' is in colonist_frame.cpp.
#include "peeps/peep_record.h"

void PeepRecord::updateScavengerRobot() {
    // TODO: the scavenger robot (peep workers).
}

void PeepRecord::updateProtoraptor() {
    // TODO: the protoraptor (hunting creatures).
}

void PeepRecord::updateAlienChicken() {
    // TODO: the alien chicken (grazing creatures).
}

void PeepRecord::updateKind51Creature() {
    // TODO: the hidden creature a fly leaves (grazing creatures).
}

void PeepRecord::updateProteanWorm() {
    // TODO: the protean worm (hunting creatures).
}

void PeepRecord::updateFribulanHarvester() {
    // TODO: the fribulan harvester (peep workers).
}

void PeepRecord::updateFribulanOrge() {
    // TODO: the fribulan orge (peep workers).
}

void PeepRecord::updateTrooper() {
    // TODO: the commando, soldier and dog bot (troopers).
}

void PeepRecord::updateDeathAngel() {
    // TODO: the death angel (hunting creatures).
}

void PeepRecord::updateVenusianSlug() {
    // TODO: the venusian slug (grazing creatures).
}

void PeepRecord::updateYoungSlug() {
    // TODO: the young venusian slug (grazing creatures).
}

void PeepRecord::updateOrox() {
    // TODO: the orox (hunting creatures).
}

void PeepRecord::updateRodent() {
    // TODO: the rodent (grazing creatures).
}

void PeepRecord::updateLavaBeetle() {
    // TODO: the lava beetle (grazing creatures).
}

void PeepRecord::updateHyrascus() {
    // TODO: the hyrascus (grazing creatures).
}

void PeepRecord::updateHyrascusYoung() {
    // TODO: the young hyrascus (grazing creatures).
}

void PeepRecord::updateCleaningDroid() {
    // TODO: the cleaning droid (peep workers).
}

void PeepRecord::updateGorilloid() {
    // TODO: the gorilloid (hunting creatures).
}

void PeepRecord::updateCompanion() {
    // TODO: the companion (peep workers).
}

void PeepRecord::updateRaider() {
    // TODO: the raider (hunting creatures).
}
