#include "app/definitions.h"

void buildDefinitions() {
    // TODO: each subsystem's builder joins here as it is written, in the
    // order of the comment in definitions.h.
}
