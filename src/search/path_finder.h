#pragma once
// The one search object of the map: its breadth-first queues and search
// generation, the result fields a caller copies right after a call, the
// pending rebuild rows, movement zones, passability and sight stamps. Its
// per-tile maps are members of MapGrid.
#include <cstdint>

#include "world/map_grid.h"

// The generation wraps to 1 after this, with every stamp cleared.
constexpr int32_t SEARCH_GENERATION_LIMIT = 32000;
// Room of the band pickers' candidate list.
constexpr int32_t BAND_CANDIDATE_SLOTS = 31374;
// The pending rebuild rows when nothing waits (first >= last is empty).
constexpr int32_t REBUILD_ROWS_EMPTY_FIRST = 1000;
// The n-th nearby tile walks its own queue of this many entries.
constexpr int32_t NEARBY_TILE_QUEUE = 1000;
// Movement zones 1-999; 0 is no zone.
constexpr int32_t ZONE_LIMIT = 1000;
constexpr int32_t ZONE_LINK_GROUPS = 2048;
// Link groups are numbered in a byte: 1-255.
constexpr int32_t LINK_GROUP_LAST = 255;
// Served relabels are this many throttled calls apart.
constexpr int32_t ZONE_RELABEL_PERIOD = 200;
// The bridge distance keeps out of blocking terrain, items, plants and the
// row ends.
constexpr uint32_t BRIDGE_FLOOD_REFUSED = 0x12B0;

constexpr int32_t SHARED_ROUTES = 200;
constexpr int32_t SHARED_ROUTE_BYTES = 516;
constexpr int32_t VEGETATION_TALLIES = 20;
constexpr int32_t SEED_QUEUE_ENTRIES = 15687;

struct FloodResult;
struct AirlockOrigin;

// How a walk down from a goal ended.
enum class RouteTraceEnd : int32_t {
    ReachedStart,
    DeadEnd,  // no lower neighbour: the map and the last search disagree
    Full,     // 800 steps (codes) or 800 entries (a route list) written
    OffMap,   // the goal is off the map
};
// A route list of tile slots holds this many entries, the goal first.
constexpr int32_t ROUTE_LIST_ENTRIES = 800;
// The spread offsets of a group of troopers sent to one tile.
constexpr int32_t SPREAD_OFFSET_COUNT = 40;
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
    // Zeroes the fields and starts at generation 1. It does not touch the
    // grid's maps (no order of construction between files is relied on):
    // they start zeroed, and every reset clears them with clearSearchMaps.
    PathFinder();

    // ---- Request and result fields ----------------------------------------------
    // Number of the current search, 1-32,000; tiles it reached carry it in
    // MapGrid::generationStamps.
    int32_t generation = 1;
    // Start and goal of a path request.
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t goalX = 0;
    int32_t goalY = 0;
    // The tile found by the ring and neighbour searches.
    int32_t resultX = 0;
    int32_t resultY = 0;
    // The rows the rebuild passes visit.
    int32_t rebuildRowFirst = REBUILD_ROWS_EMPTY_FIRST;
    int32_t rebuildRowLast = 0;
    // The tile chosen by the nearby-tile and wander searches.
    int32_t pickX = 0;
    int32_t pickY = 0;
    int32_t pickSlot = 0;
    // The tile chosen by the goal-tile searches.
    int32_t chosenX = 0;
    int32_t chosenY = 0;
    int32_t chosenSlot = 0;
    // The second tile of a pair (meeting tiles).
    int32_t secondX = 0;
    int32_t secondY = 0;
    int32_t foundStructure = 0;
    int32_t foundPeep = 0;
    // The nearest unseen tile.
    int32_t unexploredX = 0;
    int32_t unexploredY = 0;
    int32_t unexploredSlot = 0;
    // The best visible target: its TargetKind, slot and serial.
    int32_t bestTargetKind = 0;
    int32_t bestTargetIndex = 0;
    int32_t bestTargetSerial = 0;

    // ---- Movement zones -------------------------------------------------------------
    // 1 when a map change has altered passability since the last relabel.
    int32_t zonesDirty = 0;
    // Tiles of each zone (the vegetation tick reads it); entry 0 stays 0.
    uint32_t tilesPerZone[ZONE_LIMIT] = {};
    // Routes shared by walkers; only saved games bring them, and nothing in
    // the running game reads or writes their bytes.
    uint8_t sharedRoutes[SHARED_ROUTES][SHARED_ROUTE_BYTES] = {};
    // Vegetation records per VegKind.
    uint32_t vegetationTallies[VEGETATION_TALLIES] = {};

    // ---- The queues ---------------------------------------------------------------------
    // The level of the tile last taken, and the next entry to take and to fill.
    int32_t currentLevel = 0;
    int32_t queueHead = 0;
    int32_t queueTail = 0;
    // The second queue of the base-distance update.
    int32_t seedQueueHead = 0;
    int32_t seedQueueTail = 0;
    // Where a path's direction codes go, set per request; and how many there are.
    uint8_t* pathBuffer = nullptr;
    int32_t pathCodeCount = 0;
    // The breadth-first queue: entries (slot, row, column), wrapping at the
    // map's size in the floods.
    uint32_t queueSlot[MAP_TILE_COUNT] = {};
    uint16_t queueRow[MAP_TILE_COUNT] = {};
    uint16_t queueColumn[MAP_TILE_COUNT] = {};
    uint32_t seedQueueSlot[SEED_QUEUE_ENTRIES] = {};
    uint16_t seedQueueRow[SEED_QUEUE_ENTRIES] = {};
    // The link group of each zone; 0 none. Only entries 0-999 are used.
    uint8_t zoneLinkGroup[ZONE_LINK_GROUPS] = {};

    // ---- The search maps and templates ------------------------------------------------
    // Zero zoneMap, passability, distanceField and generationStamps.
    void clearSearchMaps();
    // The next generation: past 32,000 it is 1 again, with every stamp cleared.
    void beginGeneration();
    // Every search begins here: the next generation and the start tile
    // queued at level 1.
    void startSearch(int32_t slot, int32_t row, int32_t column);
    // The breadth-first flood from a tile on the diamond (flood_search.h).
    template <class Search>
    FloodResult flood(int32_t slot, int32_t row, int32_t column, Search& search);
    // The same flood from the queue as it stands (entries queueHead to
    // queueTail - 1, stamped in this generation): a search with several seeds.
    template <class Search>
    FloodResult continueFlood(Search& search);
    // The breadth-first route search from (x, y) to the goal slot within a
    // budget of entries taken (flood_search.h); false when the start is off
    // the map, the budget is spent or the queue runs dry.
    template <class Search>
    bool pathSearch(int32_t startX, int32_t startY, int32_t goalSlot, int32_t budget, Search& search);
    // Present for the developer tools: the next free queue entry, and the
    // slot at a queue index (0 outside the queue's entries).
    int32_t getQueueTail() const { return queueTail; }
    uint32_t getQueueSlot(int32_t index) const;

    // ---- Passability (passability.cpp) ------------------------------------------------
    // Recomputes the passability byte of one tile of a row.
    void computeTilePassability(int32_t row, int32_t slot);
    // Every tile, in slot order.
    void rebuildAllPassability();
    // The tile, then its eight neighbours in TileDirection order; neighbours
    // off the diamond do not exist and are left alone.
    void updatePassabilityAround(int32_t row, int32_t slot);
    // Makes the neighbours' bits towards a tile agree with the tile's own.
    void repairPassabilityAround(int32_t slot, int32_t row);
    // The live test a walker makes before each step: 1 when the step in the
    // direction may be taken now.
    int32_t canStepInDirection(int32_t slot, int32_t row, int32_t direction) const;

    // ---- Movement zones (zones.cpp) ---------------------------------------------------
    // Relabels the zones when they are dirty, at most once per 200 calls,
    // or at once when forced; 1 when it relabelled.
    int32_t relabelZones(int32_t force);
    // The link groups of the zones on both sides of every airlock.
    void buildLinkGroups();
    // The link groups from a list of airlock origin tiles in slot order.
    void linkAirlockRings(const AirlockOrigin* airlocks, int32_t count);
    // Non-zero when the zones are connected: zone a when equal, b when they
    // share a link group, 0 otherwise or when either is 0.
    int32_t zonesLinked(int32_t a, int32_t b) const {
        if (a == 0 || b == 0) return 0;
        if (a == b) return a;
        if (static_cast<uint32_t>(a) >= ZONE_LINK_GROUPS || static_cast<uint32_t>(b) >= ZONE_LINK_GROUPS) return 0;
        const uint8_t g = zoneLinkGroup[a];
        return g != 0 && g == zoneLinkGroup[b] ? b : 0;
    }

    // ---- Saved games (search_save_blocks.cpp) -------------------------------------------
    // After a load or a resynchronisation: zones above 999 become 0, the
    // tiles of each zone are counted again and the zones are marked dirty.
    // Returns the number of zone entries changed.
    int32_t repairLoadedZones();
    // Clears every bit towards a neighbour off the diamond; returns the
    // number of bytes changed.
    int32_t repairLoadedPassability();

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
    // pickX, pickY and pickSlot are cleared.
    void floodFlagFromTop();

    // ---- Mission areas, golf and structure networks (map_upkeep_floods.cpp) --
    // Every area mark of the value becomes 0.
    void clearAreaMark(int32_t value);
    // Takes every border post away, then posts the player's marked border
    // that a flood from the player's bridge over unmarked, zoned tiles
    // touches, never on two neighbouring tiles. No bridge: no posts.
    void placeAreaBorderPosts(int32_t player);
    // 1 when the green of ground items around the hole's tile is good.
    int32_t rateGolfGreen(int32_t player, int32_t holeSlot);
    // The player's nearest golf hole whose green is not good yet, and the
    // first free tile near it in chosenX, chosenY: 1, else 0.
    int32_t chooseGolfHole(int32_t x, int32_t y, int32_t player);
    // Sets (or clears, with 0) the golf bit within level 7 of (x, y).
    void setGolfFlagNear(int32_t x, int32_t y, int32_t set);
    // The seeds are queue entries 0 to queueTail - 1; the flood runs over the
    // player's live corridors, and a tile is in the network when its stamp is
    // the generation afterwards.
    void spreadThroughCorridors(int32_t player);
    // The room or bridge the corridors from the structure lead to, in
    // foundStructure (0 none).
    void findRoomViaCorridors(int32_t structure);
    // Shows damage on the walls of the complex in proportion to the hit
    // points it has lost, the walls nearest the hit tile first.
    void spreadDamageMarks(int32_t complex, int32_t hitSlot);
    // The level of every tile from the centre of player 1's bridge, over
    // tiles without 0x12B0 bits and area marks; unchanged without a bridge.
    void buildBridgeDistanceMap();
    // Gives the value to the connected tiles of positive, other search
    // levels around (x, y), at most `maximum` (and 999) of them.
    void refillDistanceRegion(int32_t x, int32_t y, int32_t value, int32_t maximum);

    // ---- Tile pickers (tile_pickers.cpp) ---------------------------------------
    // The place of the index-th (from 0) member of a squad walking to tile
    // (x, y): the index-th tile, ring by ring around the target out to four
    // rings, each ring clockwise from the tile above, that a walker can
    // stand on in the target's movement zone. 1 with the tile in *outX and
    // *outY; 0 (both 0) when the target has no zone or the rings hold
    // fewer such tiles. The peep names the walker; its own tile counts
    // like any other.
    int32_t formationTile(int32_t peep, int32_t index, int32_t x, int32_t y, int32_t* outX, int32_t* outY) const;
    // The n-th tile a four-way walk from (x, y) discovers (n < 1: the start)
    // into pickX, pickY, pickSlot; all three 0 when the walk runs dry first.
    void findNthNearbyTile(int32_t n, int32_t x, int32_t y);
    // A random tile (its slot, 0 none) among those a flood from (x, y) takes
    // at levels from `minimum` to `maximum` that could take a seed; a tile's
    // chance grows with its free, newly found neighbours. Mode 1 also keeps
    // off structures. nearbyPlantCount counts the plants met.
    int32_t pickRandomTileInBand(int32_t x, int32_t y, int32_t minimum, int32_t maximum, int32_t mode);
    // The same, spreading only in the three directions towards the target.
    int32_t pickRandomTileInBandTowards(int32_t x, int32_t y, int32_t minimum, int32_t maximum, int32_t mode,
                                        int32_t targetX, int32_t targetY);
    // The candidates of the last band pick, a tile once per admitted neighbour.
    uint32_t candidateSlots[BAND_CANDIDATE_SLOTS] = {};
    int32_t candidateCount = 0;
    int32_t nearbyPlantCount = 0;
    // The tiles of a disc around (x, y) into the queue arrays from entry 0
    // (column, row, slot), those off the map left out; returns their count.
    int32_t buildDiscOffsets(int32_t x, int32_t y, int32_t radius);
    // The outline, and the filled disc by spans, of the circle of radius
    // r - 1; the same filter and result.
    int32_t buildRingOffsets(int32_t x, int32_t y, int32_t radius);
    int32_t buildFilledDiscOffsets(int32_t x, int32_t y, int32_t radius);
    // A view marker on every tile of the disc.
    void markDiscTiles(int32_t x, int32_t y, int32_t radius);
    // Called every tick and at map start; the search object has nothing to do.
    void update() {}

    // ---- Sight stamps (sight_stamps.cpp) ---------------------------------------
    // The standing stamps laid, by place; an entry holds while the fog's
    // raise count is the one it was laid at.
    struct LaidStamp {
        int16_t x = 0;
        int16_t y = 0;
        int16_t n = 0;
        int16_t player = 0;
        uint64_t raises = 0;
    };
    static constexpr int32_t LAID_STAMP_ENTRIES = 8192;
    LaidStamp laidStamps[LAID_STAMP_ENTRIES] = {};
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
    // The same for what lays its stamp at one place tick after tick (a
    // light plant, a wreck): skipped when that very stamp was laid since the
    // fog was last raised (MapGrid::fogRaises), which leaves the maps as
    // laying it again would.
    void applyStandingSightStamp(int32_t x, int32_t y, int32_t n, int32_t player);
    // Off, every standing stamp is laid: to measure or check the skip.
    bool skipLaidStandingStamps = true;
    // A structure's circular sight on its owner's fog: for n < 0 its
    // footprint first, then stamp |n| around its centre.
    void revealStructureSight(int32_t structure, int32_t n);

    // ---- Line of sight (line_of_sight.cpp) --------------------------------------
    // The straight line between two map points (8 pixels a tile), tested at
    // every second point at tile resolution: 1 clear, 0 blocked. Blocking
    // terrain and sight-blocking structures stop it, the own structure (-1
    // none) is looked through, and reaching the target structure (target
    // kind 4) clears it at once. Uses no field of the path finder.
    static int32_t hasLineOfSight(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ownStructure,
                                  int32_t targetKind, int32_t targetSlot);
    // The same stepping, passing only tiles inside the base: a floor, a
    // bridge or corridor, or a surround.
    static int32_t hasIndoorLineOfSight(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    // ---- Target searches (target_searches.cpp) ----------------------------------
    // The most wanted hostile thing the player sees between the two levels
    // of a flood from the start tile, with a clear line to it: 1 with
    // bestTargetKind, bestTargetIndex and bestTargetSerial; 0 otherwise
    // (bestTargetKind -1 when things were seen but none had a line, the
    // fields untouched when nothing was seen). A negative player p searches
    // for player -1 - p; a negative fly height means no limit.
    int32_t findBestVisibleTarget(int32_t player, int32_t startSlot, int32_t minLevel, int32_t maxLevel,
                                  int32_t maxFlyHeight, int32_t attackerKind, int32_t attackerSlot);
    int32_t findBestVisibleTargetDefault(int32_t player, int32_t startSlot, int32_t minLevel, int32_t maxLevel,
                                         int32_t maxFlyHeight) {
        return findBestVisibleTarget(player, startSlot, minLevel, maxLevel, maxFlyHeight, 0, 0);
    }
    // Another player's peep standing inside the base, seen and in an indoor
    // line from the start (never on the start tile): 1 with the result fields.
    int32_t findVisibleEnemyPeep(int32_t player, int32_t startSlot, int32_t maxLevel);
    // The nearest tile with a structure of hit points left: its slot, 0 none.
    int32_t findNearestStructure(int32_t startSlot, int32_t maxLevel);
    // Forced damage on at most 20 structures within the levels of tile
    // (x, y), each once, with an explosion over each.
    void blastStructuresInRadius(int32_t x, int32_t y, int32_t damage, int32_t maxLevel);
    // 1 when a structure of another side (by playerSlotMap, unowned ones
    // never) stands within the levels of tile (x, y).
    int32_t isEnemyStructureNear(int32_t player, int32_t x, int32_t y, int32_t maxLevel);

    // ---- Searches for creatures, flies and plants (creature_searches.cpp) ------
    // The nearest tile nobody has seen, four-way: 1 with unexploredX,
    // unexploredY, unexploredSlot (cleared first), else 0.
    int32_t findNearestUnexploredTile(int32_t x, int32_t y, int32_t maxLevel);
    // The nearest plant of the kinds a stripper pod eats, never through
    // another plant or a tile without a zone: its record slot, 0 none.
    int32_t findNearestPlant(int32_t x, int32_t y, int32_t maxLevel);
    // The plants of each kind within reach of the tile into the player's 20
    // survey counters.
    void countVegetationKindsForPlayer(int32_t player, int32_t x, int32_t y, int32_t maxLevel);
    // The plants of each kind around a base into vegetationTallies: seen
    // ones, and unseen ones near player 1's base.
    void tallyVegetationNearBase(int32_t player, int32_t x, int32_t y, int32_t maxLevel);
    // The nearest floor tile of the player's own structures, four-way,
    // within 26 levels: 1 with chosenX, chosenY.
    int32_t findOwnFloorTile(int32_t x, int32_t y, int32_t player);
    // 1 when the pods around outweigh the protoraptors there.
    int32_t rateProtoraptorRoom(int32_t startSlot, int32_t maxLevel);
    // The nearest alien chicken waiting to be picked up: 1 with foundPeep.
    int32_t findNearestAlienChicken(int32_t startSlot, int32_t player);
    // The nearest xeroxian inkjet: 1 with its record slot in foundPeep.
    int32_t findNearestInkjetPlant(int32_t startSlot, int32_t player);
    // The nearest peep whose kind copy is 51: 1 with foundPeep.
    int32_t findNearestKind51Peep(int32_t x, int32_t y);
    // One of the first 20 free tiles at base distance 9-11 near player 1's
    // bridge, by one draw of the main cursor: 1 with chosenX, chosenY.
    int32_t pickTileNearPlayerBase(int32_t x, int32_t y);
    // The step along the marked track towards the player's home (type 100)
    // from the fly's tile: 1 with chosenX, chosenY (cleared first).
    int32_t findMarkedTileRoute(int32_t player, int32_t x, int32_t y);
    int32_t findMarkedTileRouteNear(int32_t player, int32_t x, int32_t y, int32_t seedX, int32_t seedY);
    // Rodents on the nearest structure floor tiles, one a tile.
    void spawnRodentsInStructures(int32_t x, int32_t y, int32_t count);
    // Walks the flies of the tiles around and finds nothing: 0.
    int32_t findFlyNear(int32_t unusedA, int32_t x, int32_t y, int32_t maxLevel, int32_t unusedB);
    // Not called by the running game.
    void findLastTileBesideEdge(int32_t unused, int32_t maxLevel, int32_t x, int32_t y);
    int32_t hasRoomFreeOfPlants(int32_t maxLevel, int32_t x, int32_t y);
    int32_t hasRoomFreeOfPlantsAnyGround(int32_t maxLevel, int32_t x, int32_t y);
    int32_t findTileOfPeepOrFreeTile(int32_t peep, int32_t x, int32_t y);
    int32_t findTileOfPeepOrFreeTileInStructure(int32_t peep, int32_t x, int32_t y);


    // ---- Walking paths (walking_paths.cpp) ----------------------------------------
    // A request runs from (startX, startY) to (goalX, goalY) and writes its
    // direction codes into the walker's buffer, which the walker clears.
    void setPathBuffer(uint8_t* buffer);
    // The staged search for the walker's owner: the codes written, 0 when
    // there is no path (or the walker already stands on the goal).
    int32_t findPath(int32_t player);
    // The straight line: diagonal until one coordinate matches, then
    // straight, at most 498 steps; 1 with its codes in the buffer.
    int32_t tryDirectPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // Route searches within a budget of entries taken; 1 when the goal was
    // taken. The bounded one keeps off tiles where units stand or step to.
    int32_t searchBounded(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t budget);
    int32_t searchFull(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t budget);
    // Writes the route of the last search, start to goal. A route of more
    // than 800 steps is refused (0 codes): the codes must begin where the
    // walker stands. A dead end gives 0 codes and repairs the map.
    void tracePath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t testPassability,
                   int32_t limitDrop);
    // The one walk down from the goal of the last search that every route
    // reader shares: through the current tile's passability bits (when
    // tested) to a neighbour of the goal's stamp whose level is below the
    // best so far (and at most 2 below it with the drop limit), the best
    // lowered as it goes. It writes direction codes (goal to start, each
    // code the step towards the goal) into `codes`, or the tiles' slots
    // into `routeSlots` (the goal first, at most 800), counting them in
    // pathCodeCount; either output may be null.
    RouteTraceEnd traceRoute(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t testPassability,
                             int32_t limitDrop, uint8_t* codes, uint32_t* routeSlots);
    // The codes of the buffer in the opposite order, packing kept.
    void reversePath();
    // The trace of the request fields without the passability test.
    int32_t traceRequestIgnoringPassability();
    // Entries taken by the searches of the last findPath (for measurements).
    int32_t requestEntriesTaken = 0;

    // ---- Base distance (base_distance.cpp) ------------------------------------------
    // Recomputes the player's base-distance map around a tile, out to the
    // radius (at most 80).
    void updateBaseDistance(int32_t x, int32_t y, int32_t radius, int32_t player);
    // A path by greedy steps towards a level of the base-distance map.
    int32_t traceTowardsBaseDistance(int32_t maxSteps, int32_t level, int32_t player);
    // The nearest tile within 100 levels whose value is the level: its slot, 0 none.
    int32_t findTileAtBaseDistance(int32_t x, int32_t y, int32_t level, int32_t player);
    // The nearest open tile at least the level away: 1 with chosenX, chosenY.
    int32_t findOpenTileAwayFromBase(int32_t x, int32_t y, int32_t level, int32_t player);
    // The nearest tile of the level with no peep on it or around it, in a
    // zone linked to the start's: its slot, 0 none (always for level < 3).
    int32_t findFreeTileAtBaseDistance(int32_t x, int32_t y, int32_t level, int32_t player);

    // ---- Base-avoiding and fly routes (base_avoiding_routes.cpp) ---------------------
    // A route from (startX, startY) that keeps out of levels 1-3 of the
    // player's base-distance map if it can; 1 when the goal was reached.
    int32_t searchAvoidingBase(int32_t x, int32_t y, int32_t player, int32_t allowIgnorePassability);
    // The route of the last search into fly route buffer `route` (from 1):
    // every second tile from the goal, the start never; pathCodeCount =
    // the waypoints, 0 on a dead end or past the buffer's 200.
    void traceRouteToFlyBuffer(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t route);

    // ---- Searches for colonists (meeting_searches.cpp, colonist_searches.cpp) --
    // Two tiles on which peeps at (x1, y1) and (x2, y2) meet in a corridor:
    // 1 with (secondX, secondY) a tile of the way between them and
    // (chosenX, chosenY) the walk-through tile beside it, else 0. Mode 0
    // looks from the middle of the way, 1 from the first peep's end, 2 from
    // the second's.
    int32_t findMeetingTiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode);
    int32_t findMeetingTilesHalfway(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return findMeetingTiles(x1, y1, x2, y2, 0);
    }
    int32_t findMeetingTilesNearSecond(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return findMeetingTiles(x1, y1, x2, y2, 2);
    }
    // A social area near peep a where the two can sit (mode 1: with two
    // free places); its slot, also in foundStructure, or 0.
    int32_t findStructureForPair(int32_t peepA, int32_t peepB, int32_t mode);

    // The structure searches judge each structure once, on its first tile
    // taken (later tiles are no nearer): the round each slot was last
    // judged in. Scratch, never saved.
    static constexpr int32_t JUDGED_SLOTS = 3000;
    uint32_t judgedRound[JUDGED_SLOTS] = {};
    uint32_t judgeRound = 0;
    void beginJudgements() {
        if (++judgeRound == 0) {
            for (uint32_t& r : judgedRound) r = 0;
            judgeRound = 1;
        }
    }
    // True the first time the round meets the slot (1-2999).
    bool firstJudgement(int32_t structure) {
        if (structure <= 0 || structure >= JUDGED_SLOTS || judgedRound[structure] == judgeRound) return false;
        judgedRound[structure] = judgeRound;
        return true;
    }
    // The corridor-cell test the meeting search asks of each pair of tiles;
    // null is the peep manager's findCorridorCellBeside (tests record it).
    int32_t (*meetingCellTest)(int32_t cellA, int32_t cellB) = nullptr;
    // The structure that best serves the peep's interests within the level:
    // the liking of its interest less level / 8, strictly better wins; a
    // free social piece's room ends the search at once. Also foundStructure.
    int32_t findStructureForPeepNeed(int32_t player, int32_t x, int32_t y, int32_t maxLevel, int32_t peep);
    // With no limit, the first structure with a free place that passes the
    // same tests. Also foundStructure.
    int32_t findStructureWithFreePlace(int32_t player, int32_t x, int32_t y, int32_t peep);
    // Its caller finds nothing.
    int32_t findType43Structure(int32_t, int32_t, int32_t, int32_t) { return 0; }
    // An operating structure of the leisure category (0-5) with two free
    // places (one for a gym) within level 200, else the first one met.
    int32_t findNearestLeisureStructure(int32_t peep, int32_t unused, int32_t category);
    // A tile of the farther half of those reached from the peep within
    // level 30 in its own zone, into pickX, pickY (the peep's own tile
    // when fewer than 2 were reached).
    void pickRandomWanderTile(int32_t peep);
    // The same from (x, y) within the level, entering the tiles of floors,
    // interiors and corridors only while they operate: 1 with chosenX, chosenY.
    int32_t pickRandomOutdoorTile(int32_t x, int32_t y, int32_t maxLevel);
    // The first tile of a zone of more than 50 tiles (past level 30 the last
    // small-zone tile met instead), else the owner's bridge centre; the out
    // tile is left alone when there is none.
    void findTileInLargeZone(int32_t peep, int32_t* outX, int32_t* outY);
    // Puts the peep on the nearest tile within level 8 of a zone of more than
    // one tile; nothing when there is none.
    void relocatePeepOutOfTinyZone(int32_t peep);

    // ---- Approach tiles and nearby tiles (approach_tiles.cpp) ---------------
    // The tile of level R from the start in the point's zone nearest the
    // point (larger axis difference): 1 with resultX, resultY.
    int32_t findRingTileNearestPoint(int32_t pointX, int32_t pointY, int32_t startX, int32_t startY, int32_t ring);
    // A walkable tile above the level with no peep on it or around it:
    // its slot, 0 none within level 100.
    int32_t findClearTileBeyond(int32_t x, int32_t y, int32_t minLevel);
    // The ring tile around the structure's footprint nearest the from tile
    // (ring 2 only when ring 1 has none), free and in a linked zone, that is
    // not in the excluded list: its slot (0 none), the footprint tile next
    // to it in *out.
    int32_t findApproachTile(int32_t fromSlot, int32_t structure, int32_t* out, const int32_t* excluded,
                             int32_t excludedCount);
    // The nearest structure with hit points not of player 2 that has an
    // approach tile no protoraptor is walking to: 1 with foundStructure,
    // chosenSlot (the approach tile) and pickSlot (the tile to strike).
    int32_t findNearestAttackableStructure(int32_t fromSlot, int32_t maxLevel);
    // A free plants structure within level 5 indoors and the tile two steps
    // from it towards the peep: the structure (0 none) and the tile.
    int32_t findNearbyPlantsStructure(int32_t peep, int32_t* outX, int32_t* outY);
    // A tile a few steps along the route from (x1, y1) towards (x2, y2)
    // where a plant may grow: its slot, 0 none. Up to 10 draws.
    int32_t pickTileAlongRoute(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The (k + 1)-th spread tile around (x, y) that is on the map, unmarked
    // and linked to the trooper and to the target, or (0, 0).
    void pickSpreadTile(int32_t peep, int32_t k, int32_t x, int32_t y, int32_t* outX, int32_t* outY);
    // Not called by the running game.
    int32_t findNeighbourNearestPoint(int32_t pointX, int32_t pointY, int32_t x, int32_t y);
    void findNeighbourInZone(int32_t zone, int32_t x, int32_t y);
    int32_t findNearbyTileOfZone(int32_t zone, int32_t x, int32_t y);
    int32_t findSpotNearChickenFarmer(int32_t fromSlot, int32_t maxLevel);

    // Back to the state after construction, in place (the queues are large),
    // with the search maps of the grid cleared.
    void reset();

private:
    // The band pick over the directions given, in their order.
    int32_t bandPick(int32_t x, int32_t y, int32_t minimum, int32_t maximum, int32_t mode, const int32_t* directions,
                     int32_t directionCount);
    void labelZones();
    // Where the last route trace found no lower neighbour.
    int32_t traceDeadEndSlot = 0;
    int32_t traceDeadEndRow = 0;
    // Labels the zone of a seed through the passability bits; returns its tiles.
    uint32_t floodZone(int32_t seed, int32_t seedRow, int32_t zone);
};

extern PathFinder gPathFinder;

// The fog around a structure back to unseen on its owner's maps, its
// footprint and a margin of 34 tiles (1 for corridors); raises the session's
// fog-changed flag. The building tick then lets the structures around apply
// their sight again.
void refogAroundStructure(int32_t structure);
