// Services of the map search that the vegetation calls, until the search
// work builds them.
#include "app/call_trace.h"
#include "search/path_finder.h"

void PathFinder::updatePassabilityAround(int32_t, int32_t slot) {
    // TODO: the passability rules of the tile and its eight neighbours (map
    // search core); until then the bits are left as they are.
    app::traceCall("PathFinder::updatePassabilityAround", slot);
}
