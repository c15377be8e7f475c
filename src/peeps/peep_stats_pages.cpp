#include "peeps/peep_record.h"

void PeepRecord::drawStatsPage1(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}

void PeepRecord::drawStatsPage2(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}

void PeepRecord::drawStatsPage3(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}
