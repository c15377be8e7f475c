#include "flies/fly_pool.h"

FlyPool gFlyPool;

void FlyPool::reset() {
    // TODO: clear the 6,000 fly records.
}
