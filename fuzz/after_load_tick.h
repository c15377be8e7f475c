#pragma once
// What the targets that load records run once a load is in: one tick of the
// passes the game runs (the map's upkeep, the structures', the vegetation's,
// the flies' and the people's and robots') and a draw of the world in a
// small view centred on a tile, so that every word a load kept is used as
// the running game uses it.
#include <cstdint>

void tickAndDrawWorld(int32_t centreX, int32_t centreY);
