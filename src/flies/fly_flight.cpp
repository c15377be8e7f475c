// The flight models of the flies: ballistic arcs over a ground line,
// straight lines and heading flights, chosen by the movement mode.
#include "flies/fly_pool.h"

void FlyRecord::setUpFlight(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: flight (the set-up of every movement mode: the ground line, the
    // launch speed and angle, the straight-line velocity and sub-steps).
}

int32_t FlyRecord::flightStep() {
    // TODO: flight (the arc, straight and heading steps, each moving the fly
    // from tile to tile).
    return 0;
}
