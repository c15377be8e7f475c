#include "peeps/peep_manager.h"

PeepManager gPeepManager;

void PeepManager::clearColonistNames() {
    // TODO: colonist names.
}

PeepRecord* PeepManager::peepInSlot(int32_t) {
    // TODO: the peep records.
    return nullptr;
}

void PeepRecord::drawStatsPage1(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}

void PeepRecord::drawStatsPage2(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}

void PeepRecord::drawStatsPage3(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}
