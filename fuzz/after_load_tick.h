#pragma once
// What the targets that load records run once a load is in: one world tick
// (the map's upkeep and every pass of the simulation: the structures', the
// vegetation's, the people's and robots', the flies') and a draw of the
// world in a small view centred on a tile, so that every word a load kept
// is used as the running game uses it.
#include <cstdint>

void tickAndDrawWorld(int32_t centreX, int32_t centreY);
