// The words of the service, leisure and unit-post behaviours that a saved
// record must hold in range: each is used as a count, a step or an index.
#include <cstdint>

#include "structures/service_parts.h"

namespace {

bool isSocialArea(int32_t type) {
    return type == 133 || type == 134 || type == 137 || type == 138 || type == 139 || type == 141;
}

bool isBayState(uint8_t v) { return v <= 7 || v == 254 || v == 255; }

}  // namespace

const char* service::loadedServiceWordsFault(StructureRecord& r) {
    switch (r.type()) {
    case 19:
        if (r.cycle < 0 || r.cycle > 1 || r.stockCount < 0 || r.stockCount > 8) return "servings";
        break;
    case 62:
        // The show starts again from its first pattern.
        if (r.pattern < 0 || r.pattern > 9) r.pattern = 0;
        if (r.cycle < 0) return "light step";
        break;
    case 149:
        if (r.strokeCount < 0 || r.strokeCount > 3) return "strokes";
        break;
    case 155:
        if (r.decodeProgress < 0 || r.decodeProgress > 805) return "code progress";
        break;
    case 104:
        for (uint8_t bay : r.chickenSlots)
            if (!isBayState(bay)) return "chicken bay";
        if (r.cycle < 0 || r.cycle > 899) return "chicken countdown";
        break;
    case 30:
        if ((r.cycle < -1 || r.cycle > 24) && r.cycle != 1000) return "batch";
        if (r.stockCount < 0) return "batch";
        break;
    case 52:
        if (r.chargeWorker < 0) return "charge";
        break;
    case 129:
        if (r.plantsBusy > 2) return "plants";
        break;
    default:
        if (isSocialArea(r.type()) && (r.pairCountdown < 0 || r.pairCountdown > 400)) return "conversation";
        break;
    }
    return nullptr;
}
