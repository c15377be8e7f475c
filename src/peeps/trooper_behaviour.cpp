// The troopers: the commando, the soldier and the dog bot.
#include "peeps/peep_record.h"

void PeepRecord::updateTrooper() {
    // TODO: the commando, soldier and dog bot (troopers).
}
