// The small questions alien flies, craft, creatures, plants and computer
// players ask of their surroundings: each one flood from a seed, examining
// each tile as it is taken from the queue or as it is first discovered.
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_fog.h"
#include "search/search_records.h"
#include "search/target_kind.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

namespace {

// Levels above the limit end the search, so tiles at level 18 are still examined and the first
// tile of level 19 taken from the queue stops it. The two limits below work the same way.
constexpr int32_t CHICKEN_SEARCH_LEVEL = 18;
constexpr int32_t INKJET_SEARCH_LEVEL = 45;
constexpr int32_t KIND51_SEARCH_LEVEL = 40;
constexpr int32_t OWN_FLOOR_LAST_LEVEL = 25;
constexpr int32_t CHICKEN_WAITING_ACTIVITY = 5114;
constexpr int32_t PLANT_KIND_PROTORAPTOR_POD = 3;
constexpr int32_t PLANT_KIND_INKJET = 5;
constexpr int32_t SURVEY_KINDS = 20;
constexpr int32_t BASE_CANDIDATES = 20;
constexpr int32_t BASE_REACH = 30;
// Levels are read back from a 16-bit distance field and cannot exceed 32767, so this limit stops
// nothing until MarkedTrack::take lowers it at the fly's tile.
constexpr int32_t MARKED_ROUTE_FIRST_LIMIT = 125500;
// Must stay above DESCENT_FIRST_BEST: a fly standing off the flooded track gets this level, and a
// reached tile three steps away still counts as lower.
constexpr int32_t NOT_REACHED = 100000000;
constexpr int32_t DESCENT_FIRST_BEST = 1000000;
constexpr int32_t DESCENT_STEP = 3;
constexpr uint32_t TILE_MARKED_TRACK = 0x100;
constexpr uint32_t TILE_REFUSED_BY_PEEP_TILE_SEARCH = 0xB0 | 0x1400;
// Unlike the mask above, this one lets the flood pass tiles that carry 0x400.
constexpr uint32_t TILE_REFUSED_BY_STRUCTURE_TILE_SEARCH = 0xB0 | 0x1000;

// The neighbour a flood is looking at, as a tile.
int32_t neighbourX(const FloodTile& from, int32_t d) { return from.column + TILE_DIRECTION_DX[d]; }
int32_t neighbourY(const FloodTile& from, int32_t d) { return from.row + TILE_DIRECTION_DY[d]; }

// The plant record on a tile, if any.
bool plantOn(int32_t slot, PlantFacts* plant) {
    // Not every non-zero entry need be a plant record, so the entry is tested before it is read.
    // Callers may use the facts only after a true result.
    const int32_t entry = gMapGrid.vegIndex[slot];
    return isPlantRecordEntry(entry) && readPlantRecord(entry, plant);
}

// Calls visit(peep) for each peep of the tile's occupant list until it
// returns true; the walk ends after as many steps as there are slots, so a
// broken chain cannot hold it.
template <class Visit>
bool anyOccupant(int32_t slot, Visit visit) {
    // Index 0 ends the list, which lets callers use 0 for "no peep found".
    int32_t p = gMapGrid.peepCellHead[slot];
    for (int32_t steps = 0; p > 0 && p < PEEP_SLOTS && steps < PEEP_SLOTS; ++steps) {
        const PeepRecord& r = gPeepManager.peeps[p];
        if (visit(r, p)) return true;
        p = r.nextInCell;
    }
    return false;
}

// Player 1's searches keep out of area-marked tiles.
struct AvoidsMarksOfPlayer1 : FloodSearchBase {
    bool avoidMarks = false;
    // The starting tile is queued without this test, so it is examined even when it is marked.
    bool admit(const FloodTile&, int32_t, int32_t n) const { return !avoidMarks || gMapGrid.areaMark[n] == 0; }
};

// The limit is inclusive. With maxLevel 10, level 10 tiles are still expanded, so the admission
// filter also sees their neighbours at level 11; the flood ends when the first of those is taken.
struct Limited : FloodSearchBase {
    int32_t maxLevel = 0;
    bool beyondLimit(int32_t level) const { return level > maxLevel; }
};

// Bases that carry the template's flags for the searches kept beside their
// calls (a local class cannot hold them itself).
struct FourWay : FloodSearchBase {
    static constexpr bool FOUR_WAY = true;
};
struct FourWayLimited : Limited {
    static constexpr bool FOUR_WAY = true;
};
// The found test comes before the limit: for searches that accept a tile
// as they discover it, judged when the next tile is taken.
struct LimitedFoundFirst : Limited {
    // The order affects only how the flood reports its end. A find made while the last queued tile
    // is expanded leaves the queue empty, and the flood then reports Exhausted, so callers test
    // the find stored in the search and not the result's end.
    static constexpr bool FOUND_BEFORE_LIMIT = true;
};
struct FourWayLimitedFoundFirst : FourWayLimited {
    static constexpr bool FOUND_BEFORE_LIMIT = true;
};

bool stripperPodEats(int32_t kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 12;
}

bool crowdsHatching(int32_t kind) { return kind == 1 || kind == 2 || kind == 3; }

}  // namespace

// Returns 1 with the tile in the unexplored fields, or 0 with those fields zeroed. Only discovered
// neighbours are tested for fog, not the tile the search starts from.
int32_t PathFinder::findNearestUnexploredTile(int32_t x, int32_t y, int32_t maxLevel) {
    unexploredX = 0;
    unexploredY = 0;
    unexploredSlot = 0;
    if (!isDiamondTile(x, y)) return 0;
    // Asked by the swarm leader, for no player of its own.
    struct Unexplored : FourWayLimitedFoundFirst {
        int32_t foundX = 0, foundY = 0, foundSlot = -1;
        FloodVerdict take(const FloodTile&) const {
            return foundSlot >= 0 ? FloodVerdict::Found : FloodVerdict::Expand;
        }
        bool admit(const FloodTile& from, int32_t d, int32_t n) {
            // The remaining directions of the same taken tile are still offered after a find;
            // refusing them keeps a later one from replacing the first.
            if (foundSlot >= 0) return false;
            // A fog value equal to FOG_SEEN_LIMIT counts as explored and is walked through.
            if (gMapGrid.sharedFog(n) <= FOG_SEEN_LIMIT) return true;
            foundX = neighbourX(from, d);
            foundY = neighbourY(from, d);
            foundSlot = n;
            return false;
        }
    } search;
    search.maxLevel = maxLevel;
    flood(MapView::tileToSlot(x, y), y, x, search);
    if (search.foundSlot < 0) return 0;
    unexploredX = search.foundX;
    unexploredY = search.foundY;
    unexploredSlot = search.foundSlot;
    return 1;
}

// Returns the plant's vegIndex entry, or 0 for none; the chosen fields are only cleared. Plants
// block the walk whether or not their kind is wanted, so one behind a closed row of other plants
// is not found.
int32_t PathFinder::findNearestPlant(int32_t x, int32_t y, int32_t maxLevel) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (!isDiamondTile(x, y)) return 0;
    struct NearestPlant : LimitedFoundFirst {
        int32_t found = 0;
        FloodVerdict take(const FloodTile&) const { return found != 0 ? FloodVerdict::Found : FloodVerdict::Expand; }
        bool admit(const FloodTile&, int32_t, int32_t n) {
            if (found != 0) return false;
            PlantFacts plant;
            // Tested before the zone, so a plant on a tile of zone 0 can be found although the
            // flood would not walk there.
            if (plantOn(n, &plant)) {
                if (stripperPodEats(plant.kind)) found = gMapGrid.vegIndex[n];
                return false;
            }
            return gMapGrid.zoneMap[n] != 0;
        }
    } search;
    search.maxLevel = maxLevel;
    flood(MapView::tileToSlot(x, y), y, x, search);
    return search.found;
}

// An unknown player changes no tallies, while a start off the diamond leaves that player's tallies
// at zero.
void PathFinder::countVegetationKindsForPlayer(int32_t player, int32_t x, int32_t y, int32_t maxLevel) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    PlayerRecord* record = gGameSession.player(player);
    if (record == nullptr) return;
    int32_t* counters = record->surveyTallies;
    for (int32_t k = 0; k < SURVEY_KINDS; ++k) counters[k] = 0;
    if (!isDiamondTile(x, y)) return;
    struct KindCounts : Limited {
        int32_t* counters = nullptr;
        int16_t stamp = 0;
        bool admit(const FloodTile&, int32_t, int32_t n) const {
            PlantFacts plant;
            // The kind indexes the counters directly, so values outside 0 to 19 must be kept out.
            if (plantOn(n, &plant) && plant.kind >= 0 && plant.kind < SURVEY_KINDS) {
                // Counted once, whatever its zone, and walked through only
                // where walkers go.
                gMapGrid.generationStamps[n] = stamp;
                // The stamp set above is what prevents double counting. A plant on a zone 0 tile
                // is refused, and the flood stamps only admitted tiles; without it, the plant
                // would be counted again from each neighbouring tile taken, up to eight times.
                ++counters[plant.kind];
            }
            return gMapGrid.zoneMap[n] != 0;
        }
    } search;
    search.maxLevel = maxLevel;
    search.counters = counters;
    // The search is started separately because the filter needs this search's generation. Calling
    // flood() after reading the stamp would start another search and leave the stamp out of date.
    startSearch(MapView::tileToSlot(x, y), y, x);
    search.stamp = static_cast<int16_t>(generation);
    continueFlood(search);
}

// The flood crosses all ground inside the diamond, walls and plants included. Since the filter
// refuses nothing, each discovered tile is stamped by the flood itself and its plant is counted
// once without the stamping that countVegetationKindsForPlayer needs.
void PathFinder::tallyVegetationNearBase(int32_t player, int32_t x, int32_t y, int32_t maxLevel) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    for (uint32_t& t : vegetationTallies) t = 0;
    if (!isDiamondTile(x, y)) return;
    struct Tally : Limited {
        uint32_t* tallies = nullptr;
        SearchFog fog{0};
        bool admit(const FloodTile&, int32_t, int32_t n) const {
            PlantFacts plant;
            const MapGrid& g = gMapGrid;
            if (!plantOn(n, &plant) || plant.kind < 0 || plant.kind >= VEGETATION_TALLIES || g.areaMark[n] != 0)
                return true;
            // Unseen plants count near player 1's base, whoever asks.
            const int32_t distance = g.baseDistance[1][n];
            // One of the two conditions is enough. A plant at base distance 39 counts even under
            // fog; at distance 40, or at 0, it counts only if its fog value for the asking player
            // is below the limit.
            if (fog.at(n) < FOG_SEEN_LIMIT || (distance >= 1 && distance <= 39)) ++tallies[plant.kind];
            return true;
        }
    } search;
    search.maxLevel = maxLevel;
    search.tallies = vegetationTallies;
    search.fog = SearchFog(player);
    flood(MapView::tileToSlot(x, y), y, x, search);
}

// Takes the nearest tile that has the floor bit, lacks the solid bit and belongs to a structure of
// the player. Only chosenX and chosenY are filled in; chosenSlot stays 0 even on success.
int32_t PathFinder::findOwnFloorTile(int32_t x, int32_t y, int32_t player) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (!isDiamondTile(x, y)) return 0;
    struct OwnFloor : FourWay {
        int32_t player = 0;
        int32_t previousLevel = 0;
        bool found = false;
        int32_t foundX = 0, foundY = 0;
        // The level limit is judged on the tile taken before, so the first
        // tile past it is still examined.
        FloodVerdict take(const FloodTile& t) {
            // Found is used here merely to stop the flood, which is why the caller checks the
            // separate found flag. After a level 25 tile, the first level 26 tile is still
            // examined; it sets previousLevel to 26 and the next tile ends the search.
            if (previousLevel > OWN_FLOOR_LAST_LEVEL) return FloodVerdict::Found;
            previousLevel = t.level;
            const MapGrid& g = gMapGrid;
            const uint32_t flags = g.tileFlags[t.slot];
            if ((flags & TILE_STRUCTURE_FLOOR) == 0 || (flags & TILE_STRUCTURE_SOLID) != 0) return FloodVerdict::Expand;
            const int32_t floor = g.networkStructureIndex[t.slot];
            // Index 0 means no structure and must be ruled out before the record's owner is read.
            if (floor == 0 || gStructureManager.record(floor).owner != player) return FloodVerdict::Expand;
            found = true;
            foundX = t.column;
            foundY = t.row;
            return FloodVerdict::Found;
        }
    } search;
    search.player = player;
    flood(MapView::tileToSlot(x, y), y, x, search);
    if (!search.found) return 0;
    chosenX = search.foundX;
    chosenY = search.foundY;
    return 1;
}

// Returns 1 while the pods around the start leave room for another protoraptor. The balance starts
// at 1, a pod adds 2, or 1 once it has spawned, and a protoraptor takes 1. One unspawned pod with
// two protoraptors gives 1 + 2 - 2 = 1 and passes; a third brings it to 0 and fails.
int32_t PathFinder::rateProtoraptorRoom(int32_t startSlot, int32_t maxLevel) {
    if (startSlot < 0 || startSlot >= MAP_TILE_COUNT) return 0;
    struct Room : FourWayLimited {
        int32_t balance = 1;
        FloodVerdict take(const FloodTile& t) {
            PlantFacts plant;
            if (plantOn(t.slot, &plant) && plant.kind == PLANT_KIND_PROTORAPTOR_POD) {
                balance += 2;
                if (plant.spawned == 1) --balance;
            }
            anyOccupant(t.slot, [&](const PeepRecord& p, int32_t) {
                if (p.kind == PEEP_KIND_PROTORAPTOR) --balance;
                // Returning false keeps the walk going, so all protoraptors on the tile are
                // counted and not just the first.
                return false;
            });
            return FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = maxLevel;
    int32_t x = 0;
    int32_t y = 0;
    // The flood needs row and column along with the slot, because it carries all three through its
    // queue.
    MapView::slotToTile(startSlot, &x, &y);
    flood(startSlot, y, x, search);
    return search.balance > 0 ? 1 : 0;
}

// On success the peep's slot is left in foundPeep; on failure foundPeep keeps its earlier value,
// so callers must check the return value first.
int32_t PathFinder::findNearestAlienChicken(int32_t startSlot, int32_t player) {
    if (startSlot < 0 || startSlot >= MAP_TILE_COUNT) return 0;
    struct Chicken : AvoidsMarksOfPlayer1 {
        int32_t found = 0;
        static bool beyondLimit(int32_t level) { return level > CHICKEN_SEARCH_LEVEL; }
        FloodVerdict take(const FloodTile& t) {
            const bool any = anyOccupant(t.slot, [&](const PeepRecord& p, int32_t slot) {
                // A chicken qualifies only when it is waiting, stands still and has not been taken
                // by a craft; others on the same tile are passed over.
                if (p.kind != PEEP_KIND_ALIEN_CHICKEN || p.activity != CHICKEN_WAITING_ACTIVITY ||
                    p.takenByCraft != 0 || p.walking != 0)
                    return false;
                found = slot;
                return true;
            });
            return any ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    } search;
    search.avoidMarks = player == 1;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(startSlot, &x, &y);
    flood(startSlot, y, x, search);
    if (search.found == 0) return 0;
    foundPeep = search.found;
    return 1;
}

// The result goes into foundPeep, but it is the plant's vegIndex entry and not a peep slot. As
// with the chicken search, a failure leaves the old value there.
int32_t PathFinder::findNearestInkjetPlant(int32_t startSlot, int32_t player) {
    if (startSlot < 0 || startSlot >= MAP_TILE_COUNT) return 0;
    struct Inkjet : AvoidsMarksOfPlayer1 {
        int32_t found = 0;
        static bool beyondLimit(int32_t level) { return level > INKJET_SEARCH_LEVEL; }
        FloodVerdict take(const FloodTile& t) {
            PlantFacts plant;
            if (!plantOn(t.slot, &plant) || plant.kind != PLANT_KIND_INKJET) return FloodVerdict::Expand;
            found = gMapGrid.vegIndex[t.slot];
            return FloodVerdict::Found;
        }
    } search;
    search.avoidMarks = player == 1;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(startSlot, &x, &y);
    flood(startSlot, y, x, search);
    if (search.found == 0) return 0;
    foundPeep = search.found;
    return 1;
}

// Success is reported through foundPeep; the pick fields are cleared and stay zero.
int32_t PathFinder::findNearestKind51Peep(int32_t x, int32_t y) {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    if (!isDiamondTile(x, y)) return 0;
    struct Kind51 : FloodSearchBase {
        int32_t found = 0;
        static bool beyondLimit(int32_t level) { return level > KIND51_SEARCH_LEVEL; }
        FloodVerdict take(const FloodTile& t) {
            const bool any = anyOccupant(t.slot, [&](const PeepRecord& p, int32_t slot) {
                // Compares kindCopy, not the kind field that the other peep searches here use.
                if (p.kindCopy != PEEP_KIND_HIDDEN_CREATURE) return false;
                found = slot;
                return true;
            });
            return any ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    } search;
    flood(MapView::tileToSlot(x, y), y, x, search);
    if (search.found == 0) return 0;
    foundPeep = search.found;
    return 1;
}

// Gathers up to 20 suitable tiles in order of flood distance from (x, y) and picks one at random.
// There is no level limit, so with fewer than 20 the flood runs until its queue is empty.
int32_t PathFinder::pickTileNearPlayerBase(int32_t x, int32_t y) {
    const int32_t bridge = gStructureManager.findFirstOfEitherType(1, STRUCTURE_BRIDGE, STRUCTURE_BRIDGE_SITE);
    if (bridge == 0 || !isDiamondTile(x, y)) return 0;
    struct NearBase : FloodSearchBase {
        int32_t centreX = 0, centreY = 0;
        int32_t xs[BASE_CANDIDATES] = {}, ys[BASE_CANDIDATES] = {};
        int32_t count = 0;
        FloodVerdict take(const FloodTile& t) {
            const MapGrid& g = gMapGrid;
            if ((g.tileFlags[t.slot] & TILE_NOT_FREE_FOR_PLANT) != 0) return FloodVerdict::Expand;
            const int32_t distance = g.baseDistance[1][t.slot];
            if (distance < 9 || distance > 11) return FloodVerdict::Expand;
            const int32_t dx = t.column >= centreX ? t.column - centreX : centreX - t.column;
            const int32_t dy = t.row >= centreY ? t.row - centreY : centreY - t.row;
            // The larger of the two offsets from the bridge's centre must be below 30: offsets of
            // 12 and 29 pass, 12 and 30 do not.
            if ((dx > dy ? dx : dy) >= BASE_REACH) return FloodVerdict::Expand;
            xs[count] = t.column;
            ys[count] = t.row;
            // Stopping at the twentieth tile also keeps the next write inside the arrays.
            return ++count == BASE_CANDIDATES ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    } search;
    const StructureRecord& b = gStructureManager.record(bridge);
    search.centreX = b.centreX;
    search.centreY = b.centreY;
    flood(MapView::tileToSlot(x, y), y, x, search);
    // Must come before the draw, since a count of zero would make the remainder below divide by
    // zero.
    if (search.count == 0) return 0;
    const int32_t pick = gRandomTable.next() % search.count;
    chosenX = search.xs[pick];
    chosenY = search.ys[pick];
    return 1;
}

namespace {

// The marked-track flood towards a home from a seed, then the descent from
// the fly's tile in steps of three; (0, 0) when no step goes down.
struct MarkedTrack : FloodSearchBase {
    static constexpr bool FOUR_WAY = true;
    int32_t limit = MARKED_ROUTE_FIRST_LIMIT;
    int32_t flySlot = -1;
    bool beyondLimit(int32_t level) const { return level > limit; }
    FloodVerdict take(const FloodTile& t) {
        // The descent needs only levels lower than the fly's, so the flood may stop soon after
        // reaching it: a fly tile at level 12 sets the limit to 14. A flySlot of -1 matches no
        // tile, and the whole connected track is flooded.
        if (t.slot == flySlot) limit = t.level + 2;
        return FloodVerdict::Expand;
    }
    // The seed is queued without this test, so it need not carry the track bit itself, but its
    // neighbours must.
    static bool admit(const FloodTile&, int32_t, int32_t n) { return (gMapGrid.tileFlags[n] & TILE_MARKED_TRACK) != 0; }
};

}  // namespace

static int32_t markedTrackLevel(int32_t x, int32_t y, int16_t generation) {
    if (!isDiamondTile(x, y)) return NOT_REACHED;
    const int32_t slot = MapView::tileToSlot(x, y);
    // The distance field still holds levels from earlier searches, so a level counts only if its
    // stamp belongs to this one.
    return gMapGrid.generationStamps[slot] == generation ? gMapGrid.distanceField[slot] : NOT_REACHED;
}

// Levels grow away from the seed, so going down them leads the fly towards home. Each of the four
// directions is followed in a straight line while the level keeps falling, and the lowest end
// point wins. Only every third tile is looked at; those between are not checked.
int32_t PathFinder::findMarkedTileRouteNear(int32_t, int32_t x, int32_t y, int32_t seedX, int32_t seedY) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (!isDiamondTile(seedX, seedY)) return 0;
    MarkedTrack search;
    search.flySlot = isDiamondTile(x, y) ? MapView::tileToSlot(x, y) : -1;
    flood(MapView::tileToSlot(seedX, seedY), seedY, seedX, search);

    const int16_t stamp = static_cast<int16_t>(generation);
    const int32_t d0 = markedTrackLevel(x, y, stamp);
    constexpr int32_t STEPS[4][2] = {{-DESCENT_STEP, 0}, {0, DESCENT_STEP}, {DESCENT_STEP, 0}, {0, -DESCENT_STEP}};
    int32_t best = DESCENT_FIRST_BEST;
    bool remembered = false;
    int32_t bestX = 0;
    int32_t bestY = 0;
    for (const auto& step : STEPS) {
        int32_t cx = x;
        int32_t cy = y;
        int32_t level = d0;
        for (;;) {
            // For a fly at (50, 40) on level 12, with level 9 at (47, 40), level 6 at (44, 40) and
            // (41, 40) unreached, the first direction ends at (44, 40) with level 6.
            const int32_t next = markedTrackLevel(cx + step[0], cy + step[1], stamp);
            if (next >= level) break;
            cx += step[0];
            cy += step[1];
            level = next;
        }
        // An unchanged level means that no step was taken in this direction. On a tie the earlier
        // direction in STEPS is kept.
        if (level != d0 && level < best) {
            best = level;
            bestX = cx;
            bestY = cy;
            remembered = true;
        }
    }
    if (!remembered) return 0;
    chosenX = bestX;
    chosenY = bestY;
    return 1;
}

int32_t PathFinder::findMarkedTileRoute(int32_t player, int32_t x, int32_t y) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    const int32_t home = gStructureManager.findFirstOfType(player, STRUCTURE_MARKED_TRACK_HOME);
    if (home == 0) return 0;
    const StructureRecord& h = gStructureManager.record(home);
    // The flood starts four tiles along both axes from the home's recorded tile.
    return findMarkedTileRouteNear(player, x, y, h.tileX + 4, h.tileY + 4);
}

// Puts at most one rodent on each structure floor tile, nearest first. The flood is not held back
// by walls or by distance, and if floor tiles run out fewer than count are made.
void PathFinder::spawnRodentsInStructures(int32_t x, int32_t y, int32_t count) {
    // Asked for none, none come (the count is tested before the first).
    if (count < 1 || !isDiamondTile(x, y)) return;
    struct Rodents : FloodSearchBase {
        int32_t count = 0;
        FloodVerdict take(const FloodTile& t) {
            const MapGrid& g = gMapGrid;
            if (g.structureIndex[t.slot] == 0 || (g.tileFlags[t.slot] & TILE_STRUCTURE_FLOOR) == 0)
                return FloodVerdict::Expand;
            gPeepManager.createPeep(0, t.column * 8, t.row * 8, 8, PEEP_KIND_RODENT);
            // With a count of 2, the first rodent leaves 1 and the flood goes on; the second
            // leaves 0 and ends it.
            return --count < 1 ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    } search;
    search.count = count;
    flood(MapView::tileToSlot(x, y), y, x, search);
}

int32_t PathFinder::findFlyNear(int32_t, int32_t x, int32_t y, int32_t maxLevel, int32_t) {
    if (!isDiamondTile(x, y)) return 0;
    struct FliesAround : FourWayLimited {
        int32_t walked = 0;
        FloodVerdict take(const FloodTile& t) {
            int32_t f = gMapGrid.flyCellHead[t.slot];
            // The same guard as in anyOccupant: index 0 ends the list, and the step count stops a
            // chain that loops.
            for (int32_t steps = 0; f > 0 && f < FLY_SLOTS && steps < FLY_SLOTS; ++steps) {
                ++walked;
                f = gFlyPool.records[f].nextInTile;
            }
            return FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = maxLevel;
    flood(MapView::tileToSlot(x, y), y, x, search);
    return 0;
}

// Later tiles overwrite the pick fields, so they end up holding the last edge tile taken, at the
// highest level reached among them. They are not cleared first: if no edge tile is reached, they
// keep their old values.
void PathFinder::findLastTileBesideEdge(int32_t, int32_t maxLevel, int32_t x, int32_t y) {
    if (!isDiamondTile(x, y)) return;
    struct BesideEdge : FourWayLimited {
        PathFinder* finder = nullptr;
        int32_t cutSlot = -1;
        int32_t cutDirection = TILE_DIRECTION_COUNT;
        // A taken tile beside an edge tile is recorded, and its directions
        // after that edge are not looked at.
        FloodVerdict take(const FloodTile& t) {
            const MapGrid& g = gMapGrid;
            cutSlot = t.slot;
            cutDirection = TILE_DIRECTION_COUNT;
            // Goes through the directions in the same order as the four-way expansion, so the cut
            // falls at the matching point there.
            for (int32_t d = DIRECTION_UP; d < TILE_DIRECTION_COUNT; d += 2) {
                const int32_t nx = t.column + TILE_DIRECTION_DX[d];
                const int32_t ny = t.row + TILE_DIRECTION_DY[d];
                // A start on the border can have neighbours outside the diamond, whose flags must
                // not be read.
                if (!isDiamondTile(nx, ny)) continue;
                if ((g.tileFlags[t.slot + g.neighbourDelta[t.row][d]] & TILE_OFF_MAP) == 0) continue;
                finder->pickX = t.column;
                finder->pickY = t.row;
                finder->pickSlot = t.slot;
                cutDirection = d;
                break;
            }
            return FloodVerdict::Expand;
        }
        bool admit(const FloodTile& from, int32_t d, int32_t) const {
            // With the edge in direction 2, direction 0 may still be entered, 2 is refused by the
            // flood's own off-map test, and 4 and 6 are refused here.
            if (from.slot == cutSlot && d > cutDirection) return false;
            return (gMapGrid.passability[from.slot] & (1u << d)) != 0;
        }
    } search;
    search.maxLevel = maxLevel;
    search.finder = this;
    flood(MapView::tileToSlot(x, y), y, x, search);
}

namespace {

template <bool ANY_GROUND>
struct FreeOfPlants : Limited {
    static constexpr bool FOUND_BEFORE_LIMIT = true;
    bool crowded = false;
    FloodVerdict take(const FloodTile&) const { return crowded ? FloodVerdict::Found : FloodVerdict::Expand; }
    bool admit(const FloodTile&, int32_t, int32_t n) {
        // Also protects the result: the assignment below would set crowded back to false if
        // another kind of plant were met next.
        if (crowded) return false;
        PlantFacts plant;
        if (plantOn(n, &plant)) {
            crowded = crowdsHatching(plant.kind);
            // Plants of other kinds do not spoil the room, but they block the walk and so can make
            // it too small.
            return false;
        }
        // ANY_GROUND drops only this ground test; plants block in both forms.
        return ANY_GROUND || (gMapGrid.tileFlags[n] & TILE_NOT_FREE_FOR_PLANT) == 0;
    }
};

}  // namespace

// Returns 1 when the flood gets past maxLevel without meeting a crowding plant. With maxLevel 4 a
// level 5 tile must be reached; a smaller enclosed area empties the queue first, ends as Exhausted
// and gives 0.
int32_t PathFinder::hasRoomFreeOfPlants(int32_t maxLevel, int32_t x, int32_t y) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (!isDiamondTile(x, y)) return 0;
    FreeOfPlants<false> search;
    search.maxLevel = maxLevel;
    const FloodResult r = flood(MapView::tileToSlot(x, y), y, x, search);
    return !search.crowded && r.end == FloodEnd::Limit ? 1 : 0;
}

// The same test as hasRoomFreeOfPlants, but walking over ground that is not free for plants as
// well.
int32_t PathFinder::hasRoomFreeOfPlantsAnyGround(int32_t maxLevel, int32_t x, int32_t y) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (!isDiamondTile(x, y)) return 0;
    FreeOfPlants<true> search;
    search.maxLevel = maxLevel;
    const FloodResult r = flood(MapView::tileToSlot(x, y), y, x, search);
    return !search.crowded && r.end == FloodEnd::Limit ? 1 : 0;
}

namespace {

struct PeepOrFreeTile : FloodSearchBase {
    static constexpr bool FOUR_WAY = true;
    int32_t peep = 0;
    uint32_t refused = 0;
    bool needsZone = false;
    // 0 is a real value here: it limits free tiles to those outside any structure.
    int32_t seedStructure = -1;  // -1 any
    bool found = false;
    FloodTile tile;
    FloodVerdict take(const FloodTile& t) {
        const MapGrid& g = gMapGrid;
        const int32_t head = g.peepCellHead[t.slot];
        // Only the first peep in the tile's list is compared, so the peep is not recognised behind
        // another one. Its own tile is accepted whatever the presence bits or structure say; a
        // peep of 0 would accept any tile with an empty list in the same way.
        bool accepted = head == peep;
        if (!accepted && head == 0 && g.presenceBits[t.slot] == 0)
            accepted = seedStructure < 0 || g.structureIndex[t.slot] == seedStructure;
        if (!accepted) return FloodVerdict::Expand;
        found = true;
        tile = t;
        return FloodVerdict::Found;
    }
    bool admit(const FloodTile&, int32_t, int32_t n) const {
        return (gMapGrid.tileFlags[n] & refused) == 0 && (!needsZone || gMapGrid.zoneMap[n] != 0);
    }
};

}  // namespace

// The chosen fields are written only on success and are not cleared on failure, unlike in most
// searches above.
int32_t PathFinder::findTileOfPeepOrFreeTile(int32_t peep, int32_t x, int32_t y) {
    if (!isDiamondTile(x, y)) return 0;
    PeepOrFreeTile search;
    search.peep = peep;
    search.refused = TILE_REFUSED_BY_PEEP_TILE_SEARCH;
    flood(MapView::tileToSlot(x, y), y, x, search);
    if (!search.found) return 0;
    chosenX = search.tile.column;
    chosenY = search.tile.row;
    chosenSlot = search.tile.slot;
    return 1;
}

// The structure condition applies to free tiles, not to the walk: the flood may leave the seed's
// structure, and the peep's own tile is accepted outside it too. Tiles of zone 0 are not entered.
int32_t PathFinder::findTileOfPeepOrFreeTileInStructure(int32_t peep, int32_t x, int32_t y) {
    if (!isDiamondTile(x, y)) return 0;
    const int32_t seed = MapView::tileToSlot(x, y);
    PeepOrFreeTile search;
    search.peep = peep;
    search.refused = TILE_REFUSED_BY_STRUCTURE_TILE_SEARCH;
    search.needsZone = true;
    search.seedStructure = gMapGrid.structureIndex[seed];
    flood(seed, y, x, search);
    if (!search.found) return 0;
    chosenX = search.tile.column;
    chosenY = search.tile.row;
    chosenSlot = search.tile.slot;
    return 1;
}
