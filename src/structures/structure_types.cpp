#include "structures/structure_types.h"

void computeTypeHeights() {
    // TODO: structure types.
}
