// The colonist names and what the character templates and cast give them.
#include <cstring>

#include "peeps/peep_manager.h"

void PeepManager::clearColonistNames() {
    for (char* name : colonistNames) name[0] = 0;
    colonistNameCount = 0;
    // TODO: the graphics engine drops the character sprite sets, with the
    // character templates and cast.
}

void PeepManager::copyCastAttributes(int32_t, int32_t) {
    // TODO: the cast attribute table, with the character templates and cast.
}

void PeepManager::setUpVisitorKinds() {
    // TODO: the visitor names, sets and templates of kinds 35-40, with the
    // character templates and cast.
}

int32_t castIdOfName(const char*) {
    // TODO: the cast name table, with the character templates and cast.
    return 0;
}
