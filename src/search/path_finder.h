#pragma once
// Movement zones, passability, sight stamps and the map searches.
#include <cstdint>

class PathFinder {
public:
    int32_t zonesDirty = 0;

    void buildSightStamps();
    void rebuildAllPassability();
    void relabelZones(int32_t force);
};

extern PathFinder gPathFinder;
