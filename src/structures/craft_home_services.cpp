// What the structures' craft read of their homes: the bio lab's seeding
// mode. (The chicken farmer's bays the cargo droids claim are the farmer's
// own, in unit_posts.cpp.)
#include "structures/structure_record.h"

int32_t StructureRecord::seedingMode() const {
    // No setting of the bio lab chooses golf greens: its seeder plants.
    return 0;
}
