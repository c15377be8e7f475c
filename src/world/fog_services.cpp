#include "world/fog_services.h"

#include "app/call_trace.h"

uint8_t fogOfPlayerAt(int32_t, int32_t) {
    // TODO: the players' fog maps (MapGrid::fogOf, MapGrid::sharedFog);
    // until they exist every tile counts as seen.
    return 0;
}

void refogAroundStructure(int32_t structure) {
    // TODO: the players' fog maps.
    app::traceCall("refogAroundStructure", structure);
}
