#include "peeps/world_object.h"

void WorldObject::clearHeader(WorldObject* record) { *record = WorldObject{}; }
