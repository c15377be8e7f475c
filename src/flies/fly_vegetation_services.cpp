// What the plants ask of the flies they release.
#include "flies/fly_record.h"

void FlyRecord::faceTarget() {
    // TODO: the facing of the fly towards its destination (the flies'
    // flight work). Until then the fly keeps the facing it was created with;
    // its course is set by its launch alone.
}
