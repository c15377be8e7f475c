// Dying, cold storage in a cryo unit and the special states of colonists.
#include "peeps/activity_codes.h"
#include "peeps/peep_record.h"

void PeepRecord::runSpecialStateHandler(ColonistTick&) {
    // TODO: the body carried by a fly, the fribulan's attack, guard duty,
    // the worn-out android, breakdowns and the held peep (special states).
}

void PeepRecord::runCryoHandler() {
    // TODO: cold storage in a cryo unit and the wait for one (special states).
}

void PeepRecord::runDeadColonist() {
    // TODO: a dead colonist or tourist: the body and the wait for a cryo
    // unit (special states).
}

int32_t PeepRecord::runFribulanTargetSearch() {
    // TODO: the fribulan's look for a visible target (special states).
    return 0;
}

void PeepRecord::dropLitter() {
    // TODO: the chance of a dropped piece of litter on splash ground and
    // its warnings, with death, cryo sleep and the special states.
}
