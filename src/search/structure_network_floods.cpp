// Floods along a player's corridors: the network reached from a set of
// structures, and the room or bridge a corridor leads to.
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t CORRIDOR = 93;

// The live structure of a slot word, null for none.
const StructureRecord* liveStructure(int32_t slot) {
    if (slot < 1 || slot >= STRUCTURE_SLOTS) return nullptr;
    const StructureRecord& r = gStructureManager.records[slot];
    return r.state != 0 && r.state != 3 ? &r : nullptr;
}

struct CorridorSpread : FloodSearchBase {
    static constexpr bool FOUR_WAY = true;
    int32_t player;
    explicit CorridorSpread(int32_t p) : player(p) {}
    bool admit(const FloodTile&, int32_t, int32_t n) const {
        const StructureRecord* c = liveStructure(gMapGrid.structureIndex[n]);
        return c != nullptr && c->owner == player && c->kindCopy == CORRIDOR;
    }
};

// Judges each neighbour as it is discovered: corridors carry the search on,
// a floor or a bridge of the owner ends it.
struct RoomViaCorridors : FloodSearchBase {
    int32_t owner;
    int32_t found = 0;
    explicit RoomViaCorridors(int32_t o) : owner(o) {}
    FloodVerdict take(const FloodTile&) const { return found != 0 ? FloodVerdict::Found : FloodVerdict::Expand; }
    bool admit(const FloodTile&, int32_t, int32_t n) {
        if (found != 0) return false;
        const MapGrid& g = gMapGrid;
        const int32_t slot = g.structureIndex[n];
        const StructureRecord* c = liveStructure(slot);
        if (c == nullptr || c->owner != owner) return false;
        if (c->kindCopy == CORRIDOR) return true;
        if (g.networkStructureIndex[n] != 0) {
            found = g.networkStructureIndex[n];
        } else if (c->kindCopy == BRIDGE || c->kindCopy == BRIDGE_SITE) {
            found = slot;
        }
        return false;
    }
};

}  // namespace

void PathFinder::spreadThroughCorridors(int32_t player) {
    // The caller's seeds are queue entries 0 to queueTail - 1.
    const int32_t seeds = queueTail;
    beginGeneration();
    currentLevel = 1;
    queueHead = 0;
    if (seeds <= 0 || seeds >= MAP_TILE_COUNT) {
        queueTail = 0;
        return;
    }
    MapGrid& g = gMapGrid;
    int32_t kept = 0;
    for (int32_t i = 0; i < seeds; ++i) {
        const uint32_t slot = queueSlot[i];
        if (slot >= static_cast<uint32_t>(MAP_TILE_COUNT) || queueRow[i] >= MAP_ROWS) continue;
        queueSlot[kept] = slot;
        queueRow[kept] = queueRow[i];
        queueColumn[kept] = queueColumn[i];
        g.distanceField[slot] = 1;
        g.generationStamps[slot] = static_cast<int16_t>(generation);
        ++kept;
    }
    queueTail = kept;
    CorridorSpread search(player);
    continueFlood(search);
}

void PathFinder::findRoomViaCorridors(int32_t structure) {
    foundStructure = 0;
    if (structure < 1 || structure >= STRUCTURE_SLOTS) return;
    const StructureRecord& start = gStructureManager.records[structure];
    if (!isDiamondTile(start.tileX, start.tileY)) return;
    RoomViaCorridors search(start.owner);
    flood(MapView::tileToSlot(start.tileX, start.tileY), start.tileY, start.tileX, search);
    foundStructure = search.found;
}
