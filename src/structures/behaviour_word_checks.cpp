/*
 * Checks a loaded record by its type: a switch picks the few words that type relies on and returns
 * a short name for the range that is broken, or null. Types without a case pass unchecked.
 */
#include "structures/behaviour_word_checks.h"

#include "structures/structure_record.h"

namespace {

bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

const char* behaviourWordFault(const StructureRecord& r) {
    switch (r.type()) {
    case 9:
        if (!within(r.idleTicks, -400, 400)) return "blink counter";
        break;
    case 10:
        if (r.craftType > 2) return "landing mode";
        break;
    case 100:
        if (!within(r.idleTicks, 0, 600)) return "sign counter";
        break;
    case 67:
    case 68:
    case 69:
        // The upper bound comes from the type itself: 67 allows 1, 68 allows 2 and 69 allows 3.
        if (!within(r.hotelOccupancy, 0, r.type() - 66)) return "hotel rooms";
        break;
    case 73:
    case 115:
        if (!within(r.holeNumber, 0, 18)) return "hole number";
        break;
    case 114:
        if (!within(r.cycle, 0, 6) || !within(r.patternStepBusy, 0, 1)) return "pattern step";
        break;
    case 98:
        if (r.airlockState > 1) return "airlock state";
        break;
    default: break;
    }
    return nullptr;
}
