// What a host does when a defence structure hits it.
#include "flies/fly_pool.h"

void FlyPool::sendStructureCraft(int32_t hostFly, int32_t structure) {
    // TODO: sendStructureCraft — the host's first waiting escort sent at the
    // structure and the host's countdown restarted (the flying aliens' work).
    (void)hostFly;
    (void)structure;
}
