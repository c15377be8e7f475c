// Where a colonist's wishes lead: the structure that serves an interest
// best, one with a free place, a leisure structure of a kind, a tile to
// wander to, a tile in a large zone, and a way out of a one-tile zone.
#include "app/random_table.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/colonist_places.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_directions.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// Far below any likely score, so the first structure with a free place becomes the best; its
// liking is at least 1.
constexpr int32_t NEED_FIRST_BEST = -10000;
constexpr int32_t NEED_LEVELS_PER_POINT = 8;
constexpr int32_t LEISURE_SEARCH_LEVEL = 200;
constexpr int32_t WANDER_SEARCH_LEVEL = 30;
constexpr int32_t LARGE_ZONE_TILES = 50;
constexpr int32_t LARGE_ZONE_FALLBACK_LEVEL = 30;
constexpr int32_t LARGE_ZONE_LAST_LEVEL = 999;
constexpr int32_t TINY_ZONE_SEARCH_LEVEL = 8;
constexpr int32_t TYPE_BRIDGE = 35;
constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t PLACED_HEIGHT = 8;

// The structure types of each leisure category, 0 ending a row.
constexpr int32_t LEISURE_CATEGORIES = 6;
// Indexed by category. The gym row uses all three entries and has no closing 0, so readers must go
// by the row's length.
constexpr int32_t LEISURE_TYPES[LEISURE_CATEGORIES][3] = {
    {46, 0, 0},      // restaurant
    {47, 48, 0},     // pub, brasserie
    {62, 0, 0},      // disco
    {63, 105, 145},  // the gyms: stairclimber, rower, running machine
    {60, 0, 0},      // sauna
    {61, 0, 0},      // jacuzzi
};
constexpr int32_t GYM_CATEGORY = 3;

struct Limited : FloodSearchBase {
    int32_t maxLevel = 0;
    bool beyondLimit(int32_t level) const { return level > maxLevel; }
};

// Judges the structure of each taken tile by the need search's tests.
struct NeedSearch : Limited {
    // Set when the caller gives no level limit; maxLevel is then ignored.
    bool unlimited = false;
    // When set, the flood runs to its limit and keeps the best score; when clear, the first
    // structure with a free place ends it.
    bool scoring = false;
    int32_t player = 0;
    const PeepRecord* peep = nullptr;
    bool fribulan = false;
    int32_t best = NEED_FIRST_BEST;
    int32_t bestStructure = 0;
    // Holds the structure or room that ended the flood, and stays 0 when the flood ran out.
    // bestStructure is kept apart because it is only the leader so far.
    int32_t found = 0;
    bool beyondLimit(int32_t level) const { return !unlimited && level > maxLevel; }
    FloodVerdict take(const FloodTile& t) {
        const int32_t s = gMapGrid.structureIndex[t.slot];
        // A structure can cover several tiles. Only the first one taken leads to a judgement, so
        // the score uses the level of that tile.
        if (s == 0 || !gPathFinder.firstJudgement(s)) return FloodVerdict::Expand;
        int32_t liking = 0;
        const NeedVerdict v = judgeStructureForNeed(s, player, *peep, fribulan, &liking);
        // A social room ends the search at once even while scoring, whatever the best score so
        // far.
        if (v.room != 0) {
            found = v.room;
            return FloodVerdict::Found;
        }
        if (!v.hasFreePlace) return FloodVerdict::Expand;
        if (!scoring) {
            found = s;
            return FloodVerdict::Found;
        }
        // The division drops the remainder, so levels 0 to 7 cost nothing. Liking 5 at level 20
        // scores 5 - 2 = 3 and loses to liking 4 at level 6, which scores 4.
        const int32_t score = liking - t.level / NEED_LEVELS_PER_POINT;
        // Strictly greater, so among equal scores the structure met first stays.
        if (score > best) {
            best = score;
            bestStructure = s;
        }
        return FloodVerdict::Expand;
    }
};

bool inLeisureCategory(int32_t type, int32_t category) {
    for (const int32_t t : LEISURE_TYPES[category]) {
        // The test against 0 keeps a structure of type 0 from matching the filler of the short
        // rows.
        if (t != 0 && t == type) return true;
    }
    return false;
}

// A tile of the farther half of those the last flood reached, by one draw;
// false when it reached fewer than `fewest`.
bool pickFromFartherHalf(int32_t fewest, int32_t* x, int32_t* y) {
    const PathFinder& f = gPathFinder;
    // Reads the queue the flood has just left in gPathFinder, so no other search may run between
    // that flood and this call.
    const int32_t reached = f.queueTail;
    // fewest must be at least 2: with a single tile, half would be 0 and the remainder below would
    // divide by zero.
    if (reached < fewest) return false;
    const int32_t half = reached / 2;
    // Queue order is order of distance, so the upper entries are the farther ones. With 9 tiles
    // reached, half is 4 and the draw gives an entry from 4 to 7.
    const int32_t entry = gRandomTable.next() % half + half;
    *x = f.queueColumn[entry];
    *y = f.queueRow[entry];
    return true;
}

// Null for a missing peep and for one off the map, so callers can turn its tile into a slot
// without testing again.
const PeepRecord* peepOnMap(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    return p != nullptr && MapView::isOnMap(p->tileX, p->tileY) != 0 ? p : nullptr;
}

int32_t zoneOfCell(int32_t cell) { return cell >= 0 && cell < MAP_TILE_COUNT ? gMapGrid.zoneMap[cell] : 0; }

}  // namespace

int32_t PathFinder::findStructureForPeepNeed(int32_t player, int32_t x, int32_t y, int32_t maxLevel, int32_t peep) {
    foundStructure = 0;
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr || MapView::isOnMap(x, y) == 0) return 0;
    const PeepKindDef* kind = peepKindDef(p->kind);
    NeedSearch search;
    search.maxLevel = maxLevel;
    search.scoring = true;
    search.player = player;
    search.peep = p;
    search.fribulan = kind != nullptr && kind->isFribulanKind != 0;
    // Has to come before the flood, or structures judged by an earlier search would be passed over
    // in this one.
    beginJudgements();
    flood(MapView::tileToSlot(x, y), y, x, search);
    // The room that ended the flood goes before the best score; 0 remains when there was neither.
    foundStructure = search.found != 0 ? search.found : search.bestStructure;
    return foundStructure;
}

// Uses the same tests as findStructureForPeepNeed but without scoring or level limit, so distance
// alone decides. The result can also be a social piece's room.
int32_t PathFinder::findStructureWithFreePlace(int32_t player, int32_t x, int32_t y, int32_t peep) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    foundStructure = 0;
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr || MapView::isOnMap(x, y) == 0) return 0;
    const PeepKindDef* kind = peepKindDef(p->kind);
    NeedSearch search;
    search.unlimited = true;
    search.player = player;
    search.peep = p;
    search.fribulan = kind != nullptr && kind->isFribulanKind != 0;
    beginJudgements();
    flood(MapView::tileToSlot(x, y), y, x, search);
    foundStructure = search.found;
    return foundStructure;
}

// Prefers the first matching structure with enough free places and falls back on the first
// matching one met. The result is therefore no promise of a free place.
int32_t PathFinder::findNearestLeisureStructure(int32_t peep, int32_t, int32_t category) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    const PeepRecord* p = peepOnMap(peep);
    if (p == nullptr || category < 0 || category >= LEISURE_CATEGORIES) return 0;
    struct Leisure : Limited {
        int32_t category = 0;
        int32_t remembered = 0;
        int32_t found = 0;
        FloodVerdict take(const FloodTile& t) {
            const int32_t s = gMapGrid.structureIndex[t.slot];
            if (!gPathFinder.firstJudgement(s)) return FloodVerdict::Expand;
            const StructureRecord* r = gStructureManager.structureAt(s);
            if (r == nullptr || !isLiveState(r->state) || r->operating == 0) return FloodVerdict::Expand;
            if (!inLeisureCategory(r->typeCopy(), category)) return FloodVerdict::Expand;
            // Gyms need one free place, the other categories two: a sauna with a single free place
            // is only remembered.
            const int32_t wanted = category == GYM_CATEGORY ? 1 : 2;
            if (countFreeUserPlaces(*r) >= wanted) {
                found = s;
                return FloodVerdict::Found;
            }
            // Kept from the first match on, so the fallback is the match met earliest, even when
            // it is full.
            if (remembered == 0) remembered = s;
            return FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = LEISURE_SEARCH_LEVEL;
    search.category = category;
    beginJudgements();
    flood(MapView::tileToSlot(p->tileX, p->tileY), p->tileY, p->tileX, search);
    return search.found != 0 ? search.found : search.remembered;
}

void PathFinder::pickRandomWanderTile(int32_t peep) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    const PeepRecord* p = peepOnMap(peep);
    if (p == nullptr) return;
    struct SameZoneWalk : Limited {
        int32_t zone = 0;
        bool admit(const FloodTile& from, int32_t d, int32_t n) const {
            // Passability is read from the tile being left and the zone from the tile being
            // entered, which keeps the whole walk inside one zone.
            return (gMapGrid.passability[from.slot] & passabilityBit(d)) != 0 && gMapGrid.zoneMap[n] == zone;
        }
    } search;
    search.maxLevel = WANDER_SEARCH_LEVEL;
    search.zone = zoneOfCell(p->cell);
    flood(MapView::tileToSlot(p->tileX, p->tileY), p->tileY, p->tileX, search);
    // A peep that can't leave its tile gives fewer than two reached tiles, and its own tile
    // becomes the pick.
    if (!pickFromFartherHalf(2, &pickX, &pickY)) {
        pickX = p->tileX;
        pickY = p->tileY;
    }
}

int32_t PathFinder::pickRandomOutdoorTile(int32_t x, int32_t y, int32_t maxLevel) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (MapView::isOnMap(x, y) == 0) return 0;
    struct OutdoorWalk : Limited {
        int32_t zone = 0;
        bool admit(const FloodTile& from, int32_t d, int32_t n) const {
            const MapGrid& g = gMapGrid;
            if ((g.passability[from.slot] & passabilityBit(d)) == 0 || g.zoneMap[n] != zone) return false;
            const StructureRecord* s = gStructureManager.structureAt(g.structureIndex[n]);
            if (s == nullptr) return true;
            const StructureTypeDef* def = structureTypeDef(s->typeCopy());
            const bool inside =
                s->typeCopy() == TYPE_CORRIDOR || (def != nullptr && (def->isFloor != 0 || def->isInterior != 0));
            // Corridors, floors and interior structures may be entered only while operating; tiles
            // with any other structure, or none, are open. Despite the method's name, the pick can
            // thus lie inside an operating structure.
            return !inside || s->operating != 0;
        }
    } search;
    const int32_t start = MapView::tileToSlot(x, y);
    search.maxLevel = maxLevel;
    search.zone = gMapGrid.zoneMap[start];
    flood(start, y, x, search);
    // On failure chosenX and chosenY stay at the 0 set above, so the return value has to be
    // checked.
    return pickFromFartherHalf(2, &chosenX, &chosenY) ? 1 : 0;
}

// Without a peep on the map, or when neither the flood nor a bridge gives a tile, the outputs are
// left as they were; callers should set them beforehand.
void PathFinder::findTileInLargeZone(int32_t peep, int32_t* outX, int32_t* outY) {
    const PeepRecord* p = peepOnMap(peep);
    if (p == nullptr) return;
    struct LargeZone : FloodSearchBase {
        bool haveFallback = false;
        int32_t fallbackX = 0;
        int32_t fallbackY = 0;
        bool found = false;
        int32_t x = 0;
        int32_t y = 0;
        static bool beyondLimit(int32_t level) { return level > LARGE_ZONE_LAST_LEVEL; }
        FloodVerdict take(const FloodTile& t) {
            // Past level 30 a remembered small-zone tile is good enough. If the flood ends before
            // getting that far, found stays false and the bridge is used instead.
            if (haveFallback && t.level > LARGE_ZONE_FALLBACK_LEVEL) {
                found = true;
                x = fallbackX;
                y = fallbackY;
                return FloodVerdict::Found;
            }
            const MapGrid& g = gMapGrid;
            const int32_t zone = g.zoneMap[t.slot];
            if (g.areaMark[t.slot] != 0 || zone == 0) return FloodVerdict::Expand;
            // The limit test guards the index into tilesPerZone. A zone needs at least 51 tiles to
            // qualify.
            if (zone < ZONE_LIMIT && gPathFinder.tilesPerZone[zone] > LARGE_ZONE_TILES) {
                found = true;
                x = t.column;
                y = t.row;
                return FloodVerdict::Found;
            }
            // Overwritten by each later candidate, so the fallback is the last suitable tile
            // taken, not the nearest.
            haveFallback = true;
            fallbackX = t.column;
            fallbackY = t.row;
            return FloodVerdict::Expand;
        }
    } search;
    flood(MapView::tileToSlot(p->tileX, p->tileY), p->tileY, p->tileX, search);
    int32_t x = search.x;
    int32_t y = search.y;
    if (!search.found) {
        const int32_t bridge = gStructureManager.findFirstOfType(p->owner, TYPE_BRIDGE);
        if (bridge == 0) return;
        const StructureRecord& b = gStructureManager.record(bridge);
        x = b.centreX;
        y = b.centreY;
    }
    if (outX != nullptr) *outX = x;
    if (outY != nullptr) *outY = y;
}

void PathFinder::relocatePeepOutOfTinyZone(int32_t peep) {
    PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr || MapView::isOnMap(p->tileX, p->tileY) == 0) return;
    struct RoomierZone : Limited {
        FloodVerdict take(const FloodTile& t) const {
            const int32_t zone = gMapGrid.zoneMap[t.slot];
            // Two tiles are enough for a zone to count as roomier; zone 0 never does.
            return zone != 0 && zone < ZONE_LIMIT && gPathFinder.tilesPerZone[zone] > 1 ? FloodVerdict::Found
                                                                                       : FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = TINY_ZONE_SEARCH_LEVEL;
    const FloodResult r = flood(MapView::tileToSlot(p->tileX, p->tileY), p->tileY, p->tileX, search);
    // With no such zone within 8 levels the peep stays where it is, still linked to its cell.
    if (r.end != FloodEnd::Found) return;
    // Through the header's operations, so that both cell lists stay right.
    p->unlinkFromCell();
    // Positions count 8 units to a tile, so column 12 and row 5 become 96 and 40. The peep must be
    // out of the old cell's list before this and join the new one after it.
    p->setPosition(r.tile.column * 8, r.tile.row * 8, PLACED_HEIGHT);
    p->linkToCell();
}
