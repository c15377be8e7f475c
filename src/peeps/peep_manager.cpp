#include "peeps/peep_manager.h"

PeepManager gPeepManager;

void PeepManager::clearColonistNames() {
    // TODO: colonist names.
}
