// The meetings of two colonists, their conversations and the partners' bed.
#include "peeps/activity_codes.h"
#include "peeps/peep_record.h"

void PeepRecord::runMeetingHandler(ColonistTick&) {
    // TODO: meetings, conversations and the partners' bed (meetings and
    // conversations).
}

void PeepRecord::resumeForcedMeeting() {
    // TODO: the return to the saved social activity at the pending
    // structure's first linked structure (meetings and conversations).
}
