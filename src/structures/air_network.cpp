// The air network of a player: the ground an oxygen plant reaches around
// itself and the corridors that carry its air on. Each structure of the
// player that the network touches carries its supply mark (supplyReached),
// which the world draw reads for floors. Nothing in the running game asks
// for the rebuild yet; it keeps the marks as they stand until it is asked.
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t OXYGEN_PLANT = 4;
// An oxygen plant supplies the ground within this many tiles of its centre.
constexpr int32_t OXYGEN_REACH = 21;

bool stampedNow(int32_t x, int32_t y) {
    if (MapView::isOnMap(x, y) == 0) return false;
    return gMapGrid.generationStamps[MapView::tileToSlot(x, y)] == static_cast<int16_t>(gPathFinder.generation);
}

// A structure is reached when a tile of its footprint, or a tile beside
// it (the corridor that leads to its door), belongs to the network.
bool touchesNetwork(const StructureRecord& r) {
    const int32_t n = r.def() != nullptr ? r.def()->footprint : 1;
    const int32_t size = n < 1 ? 1 : n;
    for (int32_t dy = -1; dy <= size; ++dy) {
        for (int32_t dx = -1; dx <= size; ++dx) {
            const bool xOut = dx < 0 || dx >= size;
            const bool yOut = dy < 0 || dy >= size;
            if (xOut && yOut) continue;  // the corners are not beside it
            if (stampedNow(r.tileX + dx, r.tileY + dy)) return true;
        }
    }
    return false;
}

}  // namespace

void StructureManager::rebuildAirNetwork(int32_t owner) {
    if (owner < 0 || owner >= STRUCTURE_PLAYERS) return;
    PathFinder& finder = gPathFinder;
    while (networkDirty[owner] != 0) {
        networkDirty[owner] = 0;
        for (int32_t slot = 1; slot < slotBound; ++slot) {
            StructureRecord& r = records[slot];
            if (isLiveState(r.state) && r.owner == owner) r.supplyReached = 0;
        }
        for (int32_t plant = 1; plant < slotBound; ++plant) {
            const StructureRecord& p = records[plant];
            if (!isLiveState(p.state) || p.owner != owner || p.type() != OXYGEN_PLANT) continue;
            // The ground around the plant seeds the flood along the corridors.
            finder.queueTail = finder.buildDiscOffsets(p.centreX, p.centreY, OXYGEN_REACH);
            finder.spreadThroughCorridors(owner);
            for (int32_t slot = 1; slot < slotBound; ++slot) {
                StructureRecord& r = records[slot];
                if (isLiveState(r.state) && r.owner == owner && r.supplyReached == 0 && touchesNetwork(r))
                    r.supplyReached = 1;
            }
        }
    }
}
