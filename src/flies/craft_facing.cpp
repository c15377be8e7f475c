// The craft turn to face where they fly in the 16-way codes of their sets.
#include "app/geometry.h"
#include "flies/fly_record.h"

void FlyRecord::facePoint(int32_t x, int32_t y) {
    gGeometry.direction16WithRatio(pixelX, pixelY, x, y);
    sprite.setProperty(PROP_TARGET_FACING, gGeometry.directionCode);
}

void FlyRecord::snapFacingToDestination() {
    gGeometry.direction16WithRatio(pixelX, pixelY, destX, destY);
    sprite.setProperty(PROP_FACING, gGeometry.directionCode);
}
