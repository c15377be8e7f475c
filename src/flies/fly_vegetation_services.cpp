// What the plants ask of the flies they release.
#include "app/geometry.h"
#include "flies/fly_record.h"

void FlyRecord::faceTarget() { facePoint(destX, destY); }
