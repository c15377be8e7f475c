// The grazing and breeding creatures.
#include "peeps/peep_record.h"

void PeepRecord::updateAlienChicken() {
    // TODO: the alien chicken (grazing creatures).
}

void PeepRecord::updateVenusianSlug() {
    // TODO: the venusian slug (grazing creatures).
}

void PeepRecord::updateYoungSlug() {
    // TODO: the young venusian slug (grazing creatures).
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

void PeepRecord::updateKind51Creature() {
    // TODO: the hidden creature a fly leaves (grazing creatures).
}
