// The searches that find where two colonists meet: the pair of tiles in a
// corridor along the way between them, and a social area for the two.
#include "peeps/peep_manager.h"
#include "search/colonist_places.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

// The tiles two steps away that two peeps on one tile try, in this order.
constexpr int32_t SAME_TILE_OFFSETS[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
constexpr int32_t MEETING_SEARCH_BUDGET = 100000;
constexpr int32_t PAIR_SEARCH_LEVEL = 200;
constexpr int32_t PAIR_ROOM_FIRST = 133;
constexpr int32_t PAIR_ROOM_LAST = 141;
constexpr int32_t DAMAGE_UNUSABLE = 100;
constexpr int32_t PAIR_CHECKS_PLACES = 1;

// The order in which the pairs (i, i + 2) of a route of `length` entries
// are tried: the i values into `order` (room for `length`); their count.
int32_t meetingPairOrder(int32_t mode, int32_t length, int32_t* order) {
    // Each i leaves room for route[i + 2], so a route of fewer than three entries yields no pairs.
    int32_t n = 0;
    switch (mode) {
        case 1:  // from the first peep's end
            for (int32_t i = length - 3; i >= 0; --i) order[n++] = i;
            break;
        case 2:  // from the second peep's end
            for (int32_t i = 0; i <= length - 3; ++i) order[n++] = i;
            break;
        case 0:  // from the middle outwards
            // A length of 10 gives 4, 6, 3, 7, 2, 1, 0: k walks down from the middle, and length -
            // k mirrors it for as long as the entry two further on is still in the route.
            for (int32_t k = length / 2 - 1; k >= 0; --k) {
                if (k + 2 < length) order[n++] = k;
                if (length - k + 2 < length) order[n++] = length - k;
            }
            break;
        default: break;
    }
    return n;
}

}  // namespace

// After a 1, secondX and secondY hold a tile of the way, and chosenX and chosenY the cell that the
// test found for it. After a 0 they carry no result.
int32_t PathFinder::findMeetingTiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode) {
    if (mode < 0 || mode > 2 || MapView::isOnMap(x1, y1) == 0 || MapView::isOnMap(x2, y2) == 0) return 0;
    int32_t (*const cellBeside)(int32_t, int32_t) =
        meetingCellTest != nullptr ? meetingCellTest : findCorridorCellBeside;
    // Two peeps on one tile have no route between them, so tiles two steps off take the part of
    // route[i + 2], and `mode` has no effect.
    if (x1 == x2 && y1 == y2) {
        const int32_t cell = MapView::tileToSlot(x1, y1);
        for (const auto& d : SAME_TILE_OFFSETS) {
            const int32_t x = x1 + d[0];
            const int32_t y = y1 + d[1];
            if (MapView::isOnMap(x, y) == 0) continue;
            const int32_t c = cellBeside(cell, MapView::tileToSlot(x, y));
            if (c == 0) continue;
            secondX = x1;
            secondY = y1;
            MapView::slotToTile(c, &chosenX, &chosenY);
            return 1;
        }
        return 0;
    }
    if (searchFull(x1, y1, x2, y2, MEETING_SEARCH_BUDGET) == 0) return 0;
    uint32_t route[ROUTE_LIST_ENTRIES];
    // Reads back what searchFull has just left, so the two calls belong together. The number of
    // entries comes back in pathCodeCount. The second peep's end is entry 0, which is why mode 1
    // counts downwards.
    const RouteTraceEnd end = traceRoute(x1, y1, x2, y2, 1, 1, nullptr, route);
    if (end == RouteTraceEnd::DeadEnd || end == RouteTraceEnd::OffMap) return 0;
    const int32_t length = pathCodeCount;
    int32_t order[ROUTE_LIST_ENTRIES];
    const int32_t tries = meetingPairOrder(mode, length, order);
    for (int32_t k = 0; k < tries; ++k) {
        const int32_t i = order[k];
        const int32_t c = cellBeside(static_cast<int32_t>(route[i]), static_cast<int32_t>(route[i + 2]));
        if (c == 0) continue;
        MapView::slotToTile(static_cast<int32_t>(route[i]), &secondX, &secondY);
        MapView::slotToTile(c, &chosenX, &chosenY);
        return 1;
    }
    return 0;
}

// Starts from the first peep's meeting tile, with (0, 0) read as none set and its own tile taken
// instead. The second peep matters only where places are counted.
int32_t PathFinder::findStructureForPair(int32_t peepA, int32_t peepB, int32_t mode) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    const PeepRecord* a = gPeepManager.peepInSlot(peepA);
    if (a == nullptr) return 0;
    int32_t x = a->meetingTileX;
    int32_t y = a->meetingTileY;
    if (x == 0 && y == 0) {
        x = a->tileX;
        y = a->tileY;
    }
    if (MapView::isOnMap(x, y) == 0) return 0;
    struct PairRoom : FloodSearchBase {
        int32_t peepA = 0;
        int32_t peepB = 0;
        bool checkPlaces = false;
        int32_t found = 0;
        static bool beyondLimit(int32_t level) { return level > PAIR_SEARCH_LEVEL; }
        FloodVerdict take(const FloodTile& t) {
            const int32_t slot = gMapGrid.structureIndex[t.slot];
            // A structure can cover many tiles, and one judgement is enough for it. This relies on
            // beginJudgements having been called before the flood.
            if (!gPathFinder.firstJudgement(slot)) return FloodVerdict::Expand;
            const StructureRecord* s = gStructureManager.structureAt(slot);
            if (s == nullptr || !isLiveState(s->state)) return FloodVerdict::Expand;
            // The structure judged is not the one on the tile but the one its link 0 leads to, so
            // `found` names the room itself.
            const int32_t room = liveLink(*s, 0);
            const StructureRecord* r = gStructureManager.structureAt(room);
            if (r == nullptr || !isLiveState(r->state)) return FloodVerdict::Expand;
            if (r->typeCopy() < PAIR_ROOM_FIRST || r->typeCopy() > PAIR_ROOM_LAST || r->operating == 0 ||
                r->damage >= DAMAGE_UNUSABLE)
                return FloodVerdict::Expand;
            // Only PAIR_CHECKS_PLACES asks for two places for the pair and a countdown at 0; other
            // modes skip both tests.
            if (checkPlaces && (countPairPlaces(*r, peepA, peepB) < 2 || r->pairCountdown != 0))
                return FloodVerdict::Expand;
            found = room;
            return FloodVerdict::Found;
        }
    } search;
    search.peepA = peepA;
    search.peepB = peepB;
    search.checkPlaces = mode == PAIR_CHECKS_PLACES;
    beginJudgements();
    flood(MapView::tileToSlot(x, y), y, x, search);
    // foundStructure is written only on success, so after a 0 it may still name an earlier room.
    if (search.found == 0) return 0;
    foundStructure = search.found;
    return foundStructure;
}
