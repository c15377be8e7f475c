// Ground items on the map grid: rocks, turf, wrecks and rubble.
#include "app/call_trace.h"
#include "world/map_grid.h"

void MapGrid::placeGroundItem(int32_t x, int32_t y, int32_t kind, int32_t parameter) {
    // TODO: the vegetation manager's ground items: refuse a taken square,
    // create the item, mark its tiles and ask for the rebuild.
    app::traceCall("MapGrid::placeGroundItem", x * 1000 + y, kind, parameter);
}
