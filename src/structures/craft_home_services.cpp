// What the structures' craft read of their homes: the chicken farmer's
// bays the cargo droids claim and give back, the bio lab's seeding mode.
#include "structures/structure_record.h"
#include "structures/structure_types.h"

namespace {

constexpr uint8_t BAY_READY = 254;
constexpr uint8_t BAY_CLAIMED = 255;

}  // namespace

int32_t StructureRecord::claimPickupBox(int32_t* x, int32_t* y, int32_t* direction) {
    const StructureTypeDef* d = def();
    for (int32_t k = 0; k < 4; ++k) {
        if (chickenSlots[k] != BAY_READY) continue;
        chickenSlots[k] = BAY_CLAIMED;
        if (d != nullptr) {
            *x = (k & 1) == 0 ? d->standSpot1[0] : d->standSpot2[0];
            *y = k < 2 ? d->standSpot1[1] : d->standSpot2[1];
            *direction = d->standSpot1[2];
        }
        return k;
    }
    return -1;
}

void StructureRecord::releasePickupBox(int32_t box) {
    if (box >= 0 && box < 4 && chickenSlots[box] == BAY_CLAIMED) chickenSlots[box] = BAY_READY;
}

int32_t StructureRecord::seedingMode() const {
    // TODO: the bio lab's mode word (plants or golf greens) as its settings
    // set it, with the bio lab's work; until then its craft plants.
    return 0;
}
