#pragma once
// The one search object of the map: its breadth-first queue and search
// generation, the result fields a caller copies right after a call, the
// pending rebuild rows, movement zones, passability and sight stamps. Its
// per-tile maps are members of MapGrid.
#include <cstdint>

#include "world/map_grid.h"

// The generation wraps to 1 after this, with every stamp cleared.
constexpr int32_t SEARCH_GENERATION_LIMIT = 32000;
// The pending rebuild rows when nothing waits (first >= last is empty).
constexpr int32_t REBUILD_ROWS_EMPTY_FIRST = 1000;
// The n-th nearby tile walks its own queue of this many entries.
constexpr int32_t NEARBY_TILE_QUEUE = 1000;

// Sight stamps: 20 squares of 80 x 80 fog values, stored column by column:
// byte c * 80 + r is the value for the tile at (c - 40, r - 40) from the
// stamp's centre; 255 changes nothing. Stamp 0 sees farthest and clearest.
constexpr int32_t SIGHT_STAMP_COUNT = 20;
constexpr int32_t SIGHT_STAMP_SIDE = 80;
constexpr int32_t SIGHT_STAMP_HALF = 40;
constexpr int32_t SIGHT_STAMP_BYTES = SIGHT_STAMP_SIDE * SIGHT_STAMP_SIDE;
// The rays of the stamps end on the circle of radius 300 pixels, which has
// this many points; the scratch arrays hold no more.
constexpr int32_t SIGHT_RAY_RADIUS = 300;
constexpr int32_t CIRCLE_POINT_CAPACITY = 424;

struct SightStamp {
    uint8_t bytes[SIGHT_STAMP_BYTES];
};

class PathFinder {
public:
    PathFinder();

    // Number of the current search, 1-32,000; tiles it reached carry it in
    // MapGrid::generationStamps.
    int32_t generation = 1;
    // The rows the rebuild passes visit.
    int32_t rebuildRowFirst = REBUILD_ROWS_EMPTY_FIRST;
    int32_t rebuildRowLast = 0;
    // The tile chosen by the nearby-tile and wander searches.
    int32_t pickX = 0;
    int32_t pickY = 0;
    int32_t pickSlot = 0;
    int32_t zonesDirty = 0;
    // The breadth-first queue: the level of the tile last taken, and the
    // entries (slot, row, column), wrapping at the map's size.
    int32_t currentLevel = 0;
    int32_t queueHead = 0;
    int32_t queueTail = 0;
    uint32_t queueSlot[MAP_TILE_COUNT] = {};
    uint16_t queueRow[MAP_TILE_COUNT] = {};
    uint16_t queueColumn[MAP_TILE_COUNT] = {};

    // Every search begins here: the next generation (past 32,000 it is 1
    // again and the stamps are cleared), and the start tile queued at level 1.
    void startSearch(int32_t slot, int32_t row, int32_t column);

    // ---- Rebuild marks and rows (map_upkeep_floods.cpp) -----------------------
    // Writes 2 into the rebuild mark of every tile within `limit` levels of
    // (x, y) (eight directions, never through a 0x30 tile), widens the pending
    // rows by every tile taken and sets both rebuild counts of the grid.
    void markRebuildArea(int32_t limit, int32_t x, int32_t y);
    // Non-zero: rows 0 to 499; 0: empty.
    void resetRebuildRows(int32_t force);
    int32_t hasRebuildRows() const;
    // 0x10 on every tile the eight-way flood from (248, 2) discovers over
    // tiles without a 0x30 bit: everything outside a playable boundary.
    void floodFlagFromTop();

    // ---- Tile pickers (tile_pickers.cpp) ---------------------------------------
    // The n-th tile a four-way walk from (x, y) discovers (n < 1: the start)
    // into pickX, pickY, pickSlot; all three 0 when the walk runs dry first.
    void findNthNearbyTile(int32_t n, int32_t x, int32_t y);

    // ---- Sight stamps (sight_stamps.cpp) ---------------------------------------
    // The points of a circle, one step in four, into circleX and circleY;
    // returns how many were written (none for r < 2, at most the capacity).
    int16_t circleX[CIRCLE_POINT_CAPACITY] = {};
    int16_t circleY[CIRCLE_POINT_CAPACITY] = {};
    int32_t circlePoints(int32_t cx, int32_t cy, int32_t r);
    // Once at start-up. The stamps never change afterwards and outlive
    // reset(); the same on every machine (see the builder).
    void buildSightStamps();
    // Stamp n, 0-19 (built first if start-up has not).
    const SightStamp& sightStamp(int32_t n);
    // Stamp |n| centred on (x, y) into the player's fog (player 0: all four
    // maps), keeping the lower value of each tile on the map. An |n| above 19
    // does nothing.
    void applySightStamp(int32_t x, int32_t y, int32_t n, int32_t player);
    // A structure's circular sight on its owner's fog: for n < 0 its
    // footprint first, then stamp |n| around its centre.
    void revealStructureSight(int32_t structure, int32_t n);

    // ---- Damage marks (damage_marks.cpp) ----------------------------------------
    void spreadDamageMarks(int32_t structure, int32_t hitSlot);

    void rebuildAllPassability();
    void relabelZones(int32_t force);

    // ---- Services asked by the walking of peeps and robots ------------------
    // A request runs from (startX, startY) to (goalX, goalY) and writes its
    // direction codes into the walker's buffer, which the walker clears.
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t goalX = 0;
    int32_t goalY = 0;
    uint8_t* pathBuffer = nullptr;
    int32_t pathCodeCount = 0;
    void setPathBuffer(uint8_t* buffer);
    // The staged search for the walker's owner: the codes written, 0 when
    // there is no path.
    int32_t findPath(int32_t player);
    // Not 0 when the two movement zones are connected.
    int32_t zonesLinked(int32_t zoneA, int32_t zoneB);
    // A route that keeps out of levels 1-3 of the player's base-distance
    // map; 1 when the goal was reached.
    int32_t searchAvoidingBase(int32_t x, int32_t y, int32_t player, int32_t allowIgnorePassability);
    // Reads the route of the last search back from the goal into a fly's
    // route buffer (1-99): the goal, then every second tile toward the
    // start, never the start itself, and never more than the buffer holds.
    // The waypoint count is left in pathCodeCount (0 on a dead end).
    void traceRouteToFlyBuffer(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, int32_t route);
    // Writes the route of the last search, start to goal.
    void tracePath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t testPassability,
                   int32_t limitDrop);
    // A path by greedy steps towards a level of the base-distance map.
    int32_t traceTowardsBaseDistance(int32_t maxSteps, int32_t level, int32_t player);
    // The live test before each step of a stored path: 1 when the step in
    // the direction may be taken from the tile of the slot and row.
    int32_t canStepInDirection(int32_t slot, int32_t row, int32_t direction);

    // Back to the state after construction, in place (the queues are large).
    void reset();
};

extern PathFinder gPathFinder;

// The fog around a structure back to unseen on its owner's maps, its
// footprint and a margin of 34 tiles (1 for corridors); raises the session's
// fog-changed flag. The building tick then lets the structures around apply
// their sight again.
void refogAroundStructure(int32_t structure);
