// Services of the map search that the vegetation calls, until the search
// work builds them.
#include "app/call_trace.h"
#include "search/path_finder.h"

void PathFinder::updatePassabilityAround(int32_t, int32_t slot) {
    // TODO: the passability rules of the tile and its eight neighbours (map
    // search core); until then the bits are left as they are.
    app::traceCall("PathFinder::updatePassabilityAround", slot);
}

void PathFinder::applySightStamp(int32_t x, int32_t y, int32_t n, int32_t) {
    // TODO: the sight stamps and the per-player fog maps (the fog issue);
    // until then nothing is revealed.
    app::traceCall("PathFinder::applySightStamp", x * 1000 + y);
    (void)n;
}
