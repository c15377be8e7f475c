#include "world/timed_markers.h"

TimedMarkerList gTimedMarkerList;

void TimedMarkerList::update() {
    // TODO: timed map markers.
}
