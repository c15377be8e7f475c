// Floods of the map upkeep: the rebuild marks around a change with the rows
// they touch, the outside of a playable boundary, the mission area's marks
// and border posts, golf greens, the distance from the bridge, and the
// distance-region refill.
#include <algorithm>
#include <cstring>

#include "flies/fly_pool.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t GOLF_HOLE = 115;
constexpr int32_t BORDER_POST = 76;
// A tile near a golf hole that a golf marker may take.
constexpr uint32_t GOLF_TILE_NOT_FREE = 0x200236F9;
constexpr int32_t GOLF_GREEN_LEVEL = 6;
constexpr int32_t GOLF_TILE_LEVEL = 100;
constexpr int32_t GOLF_FLAG_LEVEL = 7;
constexpr int32_t GOLF_CANDIDATES = 50;

inline bool isLiveStructureState(uint16_t state) { return state != 0 && state != 3; }

// Fills slot, row and column, all that the callers pass to flood(). Nothing is checked: a tile
// from outside has to pass isDiamondTile first.
inline FloodTile startTile(int32_t x, int32_t y) {
    FloodTile t;
    t.slot = MapView::tileToSlot(x, y);
    t.row = y;
    t.column = x;
    return t;
}

// ---- Rebuild marks -------------------------------------------------------------

// Every tile taken widens the rows, the one beyond the limit too.
struct RebuildMarkFlood : FloodSearchBase {
    static constexpr bool FOUND_BEFORE_LIMIT = true;
    PathFinder& finder;
    int32_t limit;
    RebuildMarkFlood(PathFinder& f, int32_t l) : finder(f), limit(l) {}
    bool beyondLimit(int32_t level) const { return level > limit; }
    // This also sees tiles past the limit, so it tests the level itself. With a limit of 2, a tile
    // of level 3 widens the rows but gets no mark. The rows only grow here, so several changes add
    // up until resetRebuildRows.
    FloodVerdict take(const FloodTile& t) const {
        finder.rebuildRowFirst = std::min(finder.rebuildRowFirst, t.row);
        finder.rebuildRowLast = std::max(finder.rebuildRowLast, t.row);
        if (t.level <= limit) gMapGrid.rebuildMark[t.slot] = 2;
        return FloodVerdict::Expand;
    }
};

// 0x10 on every tile as it is discovered (never on the seed).
struct OutsideFlood : FloodSearchBase {
    static bool admit(const FloodTile&, int32_t, int32_t n) {
        gMapGrid.tileFlags[n] |= TILE_EDGE_OUTER;
        return true;
    }
};

// ---- Border posts -----------------------------------------------------------------

// Spreads over unmarked, zoned tiles from the bridge; a marked tile it
// touches is judged once and gets a post when few of its neighbours are
// marked, none is the map's edge or unzoned, and none carries a post.
struct BorderPostFlood : FloodSearchBase {
    int32_t player;
    // A reference, because the search object is built before flood() runs: the stamp has to be the
    // generation in force while the flood is under way.
    const int32_t& generation;
    BorderPostFlood(int32_t p, const int32_t& g) : player(p), generation(g) {}

    // Anything that forbids a post adds 8 and so passes the caller's bar of 6 alone, while marked
    // neighbours add 1 apiece. Five marked neighbours score 5 and allow the post; six refuse it.
    static int32_t score(int32_t x, int32_t y, int32_t slot) {
        const MapGrid& g = gMapGrid;
        int32_t s = 0;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            if (!isDiamondTile(x + TILE_DIRECTION_DX[d], y + TILE_DIRECTION_DY[d])) {
                s += 8;
                continue;
            }
            const int32_t m = slot + g.neighbourDelta[y][d];
            const FlyRecord* fly = gFlyPool.flyInSlot(g.flyCellHead[m]);
            if (fly != nullptr && fly->state != FLY_REMOVED && fly->typeCopy() == BORDER_POST) s += 8;
            if ((g.tileFlags[m] & TILE_OFF_MAP) != 0) s += 8;
            if (g.zoneMap[m] == 0) s += 8;
            if (g.areaMark[m] != 0) s += 1;
        }
        return s;
    }

    // Unzoned and marked tiles are both refused, so the flood stays on the unmarked ground around
    // the bridge. Posts are made as a side effect, on the marked tiles along its rim.
    bool admit(const FloodTile& from, int32_t d, int32_t n) const {
        MapGrid& g = gMapGrid;
        if (g.zoneMap[n] == 0) return false;
        if (g.areaMark[n] == 0) return true;
        // A refused tile does not join the queue, so it is stamped here as reached. Without that,
        // each open tile beside it would judge it again and might make a second post.
        g.generationStamps[n] = static_cast<int16_t>(generation);
        const int32_t x = from.column + TILE_DIRECTION_DX[d];
        const int32_t y = from.row + TILE_DIRECTION_DY[d];
        if (score(x, y, n) < 6) {
            const int32_t px = x * 8 + 4;
            const int32_t py = y * 8 + 4;
            gFlyPool.createFly(player, px, py, 8, px, py, 8, BORDER_POST, 0);
        }
        return false;
    }
};

// ---- Golf ---------------------------------------------------------------------------

struct GolfGreenFlood : FloodSearchBase {
    static constexpr bool FOUR_WAY = true;
    int32_t total = 0;
    int32_t score = 0;
    bool innerRingBare = false;
    static bool beyondLimit(int32_t level) { return level > GOLF_GREEN_LEVEL; }
    // The hole is level 1 and the four tiles beside it level 2. Levels 3 to 6 are scored at up to
    // 3 a tile: if all are reached, 8 + 12 + 16 + 20 = 56 tiles give a total of 168.
    FloodVerdict take(const FloodTile& t) {
        if (t.level == 1) return FloodVerdict::Expand;
        const int32_t grass = gVegetationManager.groundItemLevelAt(t.slot);
        if (t.level == 2) {
            if (grass == 4) return FloodVerdict::Expand;
            innerRingBare = true;
            // Found serves as an early stop: one poor tile beside the hole settles the rating, and
            // the caller reads innerRingBare, not the tile.
            return FloodVerdict::Found;
        }
        total += 3;
        if (grass == 4) score += 3;
        else if (grass == 3) score += 2;
        return FloodVerdict::Expand;
    }
};

// A tile that is not free is still walked through, so the search can get past occupied ground to a
// free tile behind it.
struct FreeGolfTileFlood : FloodSearchBase {
    static bool beyondLimit(int32_t level) { return level > GOLF_TILE_LEVEL; }
    static FloodVerdict take(const FloodTile& t) {
        return (gMapGrid.tileFlags[t.slot] & GOLF_TILE_NOT_FREE) == 0 ? FloodVerdict::Found : FloodVerdict::Expand;
    }
};

// Setting and clearing share one walk, so a clear from the same tile over unchanged ground reaches
// the tiles the set did.
struct GolfFlagFlood : FloodSearchBase {
    bool set;
    explicit GolfFlagFlood(bool s) : set(s) {}
    static bool beyondLimit(int32_t level) { return level > GOLF_FLAG_LEVEL; }
    FloodVerdict take(const FloodTile& t) const {
        if (set) gMapGrid.tileFlags[t.slot] |= TILE_GOLF;
        else gMapGrid.tileFlags[t.slot] &= ~TILE_GOLF;
        return FloodVerdict::Expand;
    }
};

// ---- Bridge distance -----------------------------------------------------------------

// The flood template with the bridge distance's search, written out: the
// same tiles in the same order, the same levels, stamps, queue and level
// left behind. The cleared map itself tells what was reached: a tile takes
// its level as it joins the queue, so that most neighbours cost one load
// where the template reads the stamps, the flags and the area marks.
void floodBridgeDistance(PathFinder& f) {
    MapGrid& g = gMapGrid;
    const uint32_t* const flags = g.tileFlags;
    const uint8_t* const marks = g.areaMark;
    const int16_t stamp = static_cast<int16_t>(f.generation);
    int16_t* const distance = g.distanceField;
    int16_t* const stamps = g.generationStamps;
    uint16_t* const bridge = g.bridgeDistance;
    int32_t head = f.queueHead;
    int32_t tail = f.queueTail;
    // startSearch has queued the start with its level in distanceField. Copying that into the
    // cleared map marks the start as reached; otherwise a neighbour would take it in again.
    for (int32_t i = head; i != tail; i = i + 1 == MAP_TILE_COUNT ? 0 : i + 1) {
        const uint32_t s = f.queueSlot[i];
        bridge[s] = static_cast<uint16_t>(distance[s]);
    }
    while (head != tail) {
        const int32_t slot = static_cast<int32_t>(f.queueSlot[head]);
        const int32_t row = f.queueRow[head];
        const int32_t column = f.queueColumn[head];
        const int16_t level = distance[slot];
        f.currentLevel = level;
        const int32_t* const delta = g.neighbourDelta[row];
        const int16_t next = static_cast<int16_t>(level + 1);
        auto step = [&]<int32_t D, bool OFF_MAP>() {
            if (OFF_MAP && !isDiamondTile(column + TILE_DIRECTION_DX[D], row + TILE_DIRECTION_DY[D])) return;
            const int32_t n = slot + delta[D];
            // Marked tiles bar the way just as refused flags do, so distances run round them, and
            // ground closed off by marks stays at 0.
            if (bridge[n] != 0 || (flags[n] & BRIDGE_FLOOD_REFUSED) != 0 || marks[n] != 0) return;
            // Written as the tile joins the queue, not as it leaves: two tiles of one level often
            // share a neighbour, and the second has to find it taken.
            bridge[n] = static_cast<uint16_t>(next);
            distance[n] = next;
            stamps[n] = stamp;
            f.queueSlot[tail] = static_cast<uint32_t>(n);
            f.queueRow[tail] = static_cast<uint16_t>(row + TILE_DIRECTION_DY[D]);
            f.queueColumn[tail] = static_cast<uint16_t>(column + TILE_DIRECTION_DX[D]);
            if (++tail == MAP_TILE_COUNT) tail = 0;
        };
        auto expand = [&]<bool OFF_MAP>() {
            step.template operator()<0, OFF_MAP>();
            step.template operator()<1, OFF_MAP>();
            step.template operator()<2, OFF_MAP>();
            step.template operator()<3, OFF_MAP>();
            step.template operator()<4, OFF_MAP>();
            step.template operator()<5, OFF_MAP>();
            step.template operator()<6, OFF_MAP>();
            step.template operator()<7, OFF_MAP>();
        };
        // Only the start can carry a 0x30 bit; its neighbours off the
        // diamond do not exist.
        if ((flags[slot] & TILE_OFF_MAP) != 0) [[unlikely]] {
            expand.template operator()<true>();
        } else {
            // The refused flags keep tiles with an off-map bit out of the queue, so a tile that
            // gets here has its neighbours on the diamond and needs no check.
            expand.template operator()<false>();
        }
        if (++head == MAP_TILE_COUNT) head = 0;
    }
    f.queueHead = head;
    f.queueTail = tail;
}

}  // namespace

void PathFinder::markRebuildArea(int32_t limit, int32_t x, int32_t y) {
    if (!isDiamondTile(x, y)) return;
    RebuildMarkFlood search(*this, limit);
    const FloodTile s = startTile(x, y);
    flood(s.slot, s.row, s.column, search);
    gMapGrid.restampPending = 1;
    gMapGrid.terrainPending = 1;
}

void PathFinder::resetRebuildRows(int32_t force) {
    if (force != 0) {
        rebuildRowFirst = 0;
        rebuildRowLast = MAP_ROWS - 1;
    } else {
        rebuildRowFirst = REBUILD_ROWS_EMPTY_FIRST;
        rebuildRowLast = 0;
    }
}

// The comparison is strict, so a first and last on the same row count as nothing to rebuild, like
// the empty range.
int32_t PathFinder::hasRebuildRows() const { return rebuildRowFirst < rebuildRowLast ? 1 : 0; }

void PathFinder::floodFlagFromTop() {
    pickX = 0;
    pickY = 0;
    pickSlot = 0;
    constexpr int32_t START_X = 248;
    constexpr int32_t START_Y = 2;
    OutsideFlood search;
    const FloodTile s = startTile(START_X, START_Y);
    flood(s.slot, s.row, s.column, search);
}

// The range test comes before the cast, which would wrap 257 round to 1 and clear another mark's
// tiles. A value of 0 passes but changes nothing.
void PathFinder::clearAreaMark(int32_t value) {
    if (value < 0 || value > 255) return;
    const auto mark = static_cast<uint8_t>(value);
    for (uint8_t& m : gMapGrid.areaMark) {
        if (m == mark) m = 0;
    }
}

void PathFinder::placeAreaBorderPosts(int32_t player) {
    StructureManager& sm = gStructureManager;
    const int32_t bridge = sm.findFirstOfEitherType(player, BRIDGE, BRIDGE_SITE);
    // Old posts go before the bridge is tested, so without a bridge none remain. They also have to
    // go before the flood, since a post beside a tile adds 8 to its score and would keep a new one
    // away.
    gFlyPool.killFliesOfType(BORDER_POST);
    if (bridge == 0) return;
    const StructureRecord& b = sm.records[bridge];
    if (!isDiamondTile(b.tileX, b.tileY)) return;
    BorderPostFlood search(player, generation);
    const FloodTile s = startTile(b.tileX, b.tileY);
    flood(s.slot, s.row, s.column, search);
}

// Answers 1 for a good green, 0 for a poor one or a slot out of range. The chosen fields are
// cleared on the way, so a caller has to set them after this call.
int32_t PathFinder::rateGolfGreen(int32_t, int32_t holeSlot) {
    chosenX = 0;
    chosenY = 0;
    chosenSlot = 0;
    if (holeSlot < 0 || holeSlot >= MAP_TILE_COUNT) return 0;
    GolfGreenFlood search;
    const int32_t row = MapView::rowOfSlot(holeSlot);
    flood(holeSlot, row, MapView::xOfSlot(holeSlot, row), search);
    // Has to come before the ratio: a flood stopped at level 2 has a total of 0, and 0 >= 0 would
    // rate the green good.
    if (search.innerRingBare) return 0;
    return search.score >= search.total / 2 ? 1 : 0;
}

// Lists the player's live holes by distance, takes the nearest whose green rates poor and looks
// for a free tile around it. chosenX and chosenY count only after a 1; after a 0 they may be old
// or cleared.
int32_t PathFinder::chooseGolfHole(int32_t x, int32_t y, int32_t player) {
    const StructureManager& sm = gStructureManager;
    const int32_t bound = std::min(sm.slotBound, STRUCTURE_SLOTS);
    if (bound < 2) return 0;
    // The nearest holes, by squared distance and then slot; a player with
    // more holes than the list holds keeps the nearest.
    struct Candidate {
        int32_t slot;
        int64_t distance;
    };
    Candidate list[GOLF_CANDIDATES];
    int32_t count = 0;
    for (int32_t slot = 1; slot < bound; ++slot) {
        const StructureRecord& r = sm.records[slot];
        if (r.kindCopy != GOLF_HOLE || !isLiveStructureState(r.state) || r.owner != player) continue;
        const int64_t dx = int64_t{x} - r.tileX;
        const int64_t dy = int64_t{y} - r.tileY;
        const Candidate c{slot, dx * dx + dy * dy};
        // Slots come in ascending order: an equal distance goes behind.
        int32_t at = count;
        while (at > 0 && list[at - 1].distance > c.distance) --at;
        if (at >= GOLF_CANDIDATES) continue;
        // With 3 entries and a place at 1, entries 2 and 1 move to 3 and 2. In a full list the
        // shift starts at 49 and the farthest hole drops off.
        const int32_t last = std::min(count, GOLF_CANDIDATES - 1);
        for (int32_t i = last; i > at; --i) list[i] = list[i - 1];
        list[at] = c;
        if (count < GOLF_CANDIDATES) ++count;
    }
    for (int32_t i = 0; i < count; ++i) {
        const StructureRecord& hole = sm.records[list[i].slot];
        if (rateGolfGreen(player, hole.cell) != 0) continue;
        if (!isDiamondTile(hole.tileX, hole.tileY)) return 0;
        FreeGolfTileFlood search;
        const FloodTile s = startTile(hole.tileX, hole.tileY);
        const FloodResult found = flood(s.slot, s.row, s.column, search);
        // The choice ends with this hole: farther poor greens are not tried when it has no free
        // tile in reach.
        if (found.end != FloodEnd::Found) return 0;
        chosenX = found.tile.column;
        chosenY = found.tile.row;
        return 1;
    }
    return 0;
}

void PathFinder::setGolfFlagNear(int32_t x, int32_t y, int32_t set) {
    if (!isDiamondTile(x, y)) return;
    GolfFlagFlood search(set != 0);
    const FloodTile s = startTile(x, y);
    flood(s.slot, s.row, s.column, search);
}

void PathFinder::buildBridgeDistanceMap() {
    StructureManager& sm = gStructureManager;
    // The map is player 1's, whoever asks.
    const int32_t bridge = sm.findFirstOfEitherType(1, BRIDGE, BRIDGE_SITE);
    // This return and the next come before the memset, so the previous distances stay in place
    // when there is no usable bridge tile.
    if (bridge == 0) return;
    const StructureRecord& b = sm.records[bridge];
    if (!isDiamondTile(b.centreX, b.centreY)) return;
    const FloodTile s = startTile(b.centreX, b.centreY);
    startSearch(s.slot, s.row, s.column);
    // Has to come before the flood, which reads a non-zero entry as reached: old distances left in
    // place would block it.
    std::memset(gMapGrid.bridgeDistance, 0, sizeof gMapGrid.bridgeDistance);
    floodBridgeDistance(*this);
}

// Gives a connected patch of positive levels the one level `value`, breadth first in all
// directions and without regard to stamps or passability. Tiles at 0 or below bound the patch, but
// the start is overwritten whatever it held.
void PathFinder::refillDistanceRegion(int32_t x, int32_t y, int32_t value, int32_t maximum) {
    if (!isDiamondTile(x, y)) return;
    // Its own small queue; the levels themselves tell what was done.
    struct Entry {
        int32_t slot, x, y;
    };
    constexpr int32_t QUEUE = 1000;
    // One below the array's size, so the stop at `limit` comes before a write could run past the
    // end. The start is counted: a maximum of 5 sets it and up to four more tiles.
    const int32_t limit = std::min(maximum, QUEUE - 1);
    Entry queue[QUEUE];
    int32_t tail = 0;
    queue[tail++] = {MapView::tileToSlot(x, y), x, y};
    MapGrid& g = gMapGrid;
    const auto level = static_cast<int16_t>(value);
    for (int32_t head = 0; head < tail; ++head) {
        const Entry e = queue[head];
        g.distanceField[e.slot] = level;
        for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
            const int32_t nx = e.x + TILE_DIRECTION_DX[d];
            const int32_t ny = e.y + TILE_DIRECTION_DY[d];
            if (!isDiamondTile(nx, ny)) continue;
            const int32_t n = e.slot + g.neighbourDelta[e.y][d];
            // A tile already at the level counts as done, so none is queued twice; one that held
            // this level beforehand is not passed through either.
            if (g.distanceField[n] <= 0 || g.distanceField[n] == level) continue;
            g.distanceField[n] = level;
            queue[tail++] = {n, nx, ny};
            // Queued tiles got their level as they joined, so stopping here leaves none of them
            // waiting for it.
            if (tail >= limit) return;
        }
    }
}
