// The hunting and attacking creatures.
#include "peeps/peep_record.h"

void PeepRecord::updateProtoraptor() {
    // TODO: the protoraptor (hunting creatures).
}

void PeepRecord::updateDeathAngel() {
    // TODO: the death angel (hunting creatures).
}

void PeepRecord::updateOrox() {
    // TODO: the orox (hunting creatures).
}

void PeepRecord::updateGorilloid() {
    // TODO: the gorilloid (hunting creatures).
}

void PeepRecord::updateProteanWorm() {
    // TODO: the protean worm (hunting creatures).
}

void PeepRecord::updateRaider() {
    // TODO: the raider (hunting creatures).
}
