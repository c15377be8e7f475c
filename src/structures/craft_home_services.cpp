// What the structures' craft read of their homes: the bio lab's seeding
// mode. (The chicken farmer's bays the cargo droids claim are the farmer's
// own, in unit_posts.cpp.)
#include "structures/structure_record.h"

int32_t StructureRecord::seedingMode() const {
    // TODO: the bio lab's mode word (plants or golf greens) as its settings
    // set it, with the bio lab's work; until then its craft plants.
    return 0;
}
