// The handlers of the colonist activities that the decisions, the work and
// services, the meetings and the special states fill in. Until then each
// keeps the frame correct: the peep stays in what it does.
#include "peeps/activity_codes.h"
#include "peeps/peep_record.h"

void PeepRecord::runMeetingHandler(ColonistTick&) {
    // TODO: meetings, conversations and the partners' bed (meetings and
    // conversations).
}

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

void PeepRecord::resumeForcedMeeting() {
    // TODO: the return to the saved social activity at the pending
    // structure's first linked structure (meetings and conversations).
}
