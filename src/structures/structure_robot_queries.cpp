// What the robots ask of their homes.
#include "structures/structure_record.h"

int32_t StructureRecord::getFreeCapacity() const {
    // TODO: the goods room of the structure's units (structure goods); until
    // then every home has room, so its robots go on working.
    return 1;
}
