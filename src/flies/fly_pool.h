#pragma once
// The pool of flying objects and effects: 6,000 fly records in fixed slots
// (slot 0 unused, 1-1999 ordinary, 2000-5999 short-lived effects), the
// meteor shower state and the shared ground-route buffers. Other parts of
// the game create flies here and name them by slot and serial; once per
// world tick the pass runs every fly.
#include <cstdint>

#include "flies/fly_record.h"

constexpr int32_t FLY_SLOTS = 6000;
constexpr int32_t FLY_FIRST_EFFECT_SLOT = 2000;
constexpr int32_t FLY_LAST_SLOT = FLY_SLOTS - 1;
constexpr int32_t FLY_ROUTES = 100;
constexpr int32_t FLY_ROUTE_WAYPOINTS = 200;
// Players 0-4 own flies.
constexpr int32_t FLY_OWNERS = 5;

constexpr bool isFlySlot(int32_t slot) { return slot >= 1 && slot <= FLY_LAST_SLOT; }

// The meteor shower's state, in the order of its saved block.
struct MeteorShower {
    int32_t countdown = 0;  // ticks to the next shower; 0 not counting
    int32_t phaseTicks = 0;
    int32_t phase = 0;
    int32_t nextMeteor = 0;
    int32_t meteorsLeft = 0;
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t driftToggle = 0;

    // Once per world tick, before the fly pass: counts down the interval
    // the mission sets (game option word 5, in days of 4,800 ticks; 0 no
    // showers) and drops the meteors of a running shower.
    void update();
};

// Meteors per phase of a shower; phases 11 and 12 rest.
constexpr int32_t METEOR_PHASES = 13;
constexpr int32_t METEOR_PHASE_TABLE[METEOR_PHASES] = {0, 1, 1, 2, 4, 5, 4, 3, 2, 1, 1, 0, 0};

struct FlyRouteOwner {
    int32_t slot = 0;  // 0 a free buffer
    uint32_t serial = 0;
};

struct FlyWaypoint {
    uint16_t tileX = 0;
    uint16_t tileY = 0;
};

struct FlyRoute {
    FlyWaypoint waypoints[FLY_ROUTE_WAYPOINTS] = {};
};

class FlyPool {
public:
    int32_t liveCount = 0;
    // One more than the highest non-free ordinary slot the last pass saw.
    int32_t highWaterMark = FLY_SLOTS;
    // The ordinary slot where the next search for a free one starts; saved
    // (block 3202), since it decides which slot the next fly takes.
    int32_t nextFreeHint = 1;
    int32_t lastLineLength = 0;
    // Set while a new fly takes its first tile and runs its first behaviour.
    int32_t creating = 0;
    // Invasion markers number themselves from it; 1 at the start of a pass.
    int32_t markerCounter = 0;
    MeteorShower meteorShower;
    FlyRecord records[FLY_SLOTS];
    // Each fly's predecessor in its tile's list as the moves last left it (0
    // the head): a fly leaves a long list without walking it. Only a hint:
    // it is taken when the record it names still leads to the fly on the
    // same tile, else the list is walked. No file carries it.
    uint16_t previousInTile[FLY_SLOTS] = {};
    FlyRouteOwner routeOwners[FLY_ROUTES];
    FlyRoute routes[FLY_ROUTES];

    // Where the search for a free effect slot starts (every effect slot
    // below it is taken) and whether the ordinary range was found full;
    // removing a fly, a pass, a reset and a load set both back. They only
    // spare searches that cannot find a slot, so no file carries them.
    int32_t effectSearchFrom = FLY_FIRST_EFFECT_SLOT;
    bool ordinaryFull = false;

    // The slot the pass is visiting.
    int32_t currentFly = 0;
    // The wall-clock time (ms) of the last call-out of a laser gun's
    // operator on a hit: what this machine plays, never saved or read by the
    // simulation.
    uint32_t lastBoltLineMs = 0;

    FlyPool();

    // A new fly of a type from a source toward a destination (pixels);
    // returns its slot, or 0 when its range of slots is full or the type has
    // no definition (nothing is created, nothing drawn).
    int32_t createFly(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ,
                      int32_t type, int32_t parameter);
    int32_t createFlyAt(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t type, int32_t parameter);
    // A frozen copy (type 9) of a fly's current image; its slot or 0.
    int32_t makeTrailCopy(int32_t sourceSlot, int32_t fade);
    // Unlinks the fly and zeroes its record at once.
    void freeFly(int32_t slot);
    // State 3 and the hold counter 10: the next pass frees it.
    void killFly(int32_t slot);
    void killFliesOfOwner(int32_t owner);
    void killFliesOfType(int32_t type);
    // Live flies of a type among the ordinary slots whose parent word (the
    // home slot) is the given slot.
    int32_t countLiveOfTypeWithParent(int32_t parent, int32_t type) const;
    // The tile of the n-th live invasion marker (type 68, counted from 1,
    // at most 100); with fewer, the one at a main-cursor value mod their
    // count. 0 when there is none, else 1.
    int32_t getNthMarker68Position(int32_t* tileX, int32_t* tileY, int32_t n);
    // Damage from no player (cause -1); 1 when it killed the fly.
    int32_t damageFly(int32_t slot, int32_t amount);
    // The record in a slot, or null when the slot holds no fly.
    FlyRecord* flyInSlot(int32_t slot);
    const FlyRecord* flyInSlot(int32_t slot) const;
    // 1 when a fly of a type that blocks its tile (tag 5018) is over the
    // tile of the slot: no structure may be placed there.
    int32_t isTileBlockedByFly(int32_t tileSlot);
    // Whether the structure's craft (the fly of that slot and serial) is
    // alive and busy.
    bool isBusyCraft(int32_t slot, uint32_t serial);
    // Fragments thrown around a map pixel point at height z, 4 more for each n.
    void scatterFragments(int32_t x, int32_t y, int32_t z, int32_t n);

    // The step at which the ground line from the source lands on the
    // destination, at most 1000; 100000 when both have the same x and y.
    // Also kept in lastLineLength.
    int32_t measureFlightLine(int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ);

    // The per-tick pass.
    void updateAll();
    // The behaviour of a fly's type copy.
    void runTypeHandler(int32_t slot);

    // The searches start afresh: after records were changed other than by
    // the pool's own removal (a load).
    void forgetFreeSlotSearches() {
        effectSearchFrom = FLY_FIRST_EFFECT_SLOT;
        ordinaryFull = false;
    }

    // Zeroes every record; high-water mark 6000, hint 1, creating flag 0,
    // meteor countdown 0. The world reset calls it for every map.
    void reset();
    // Frees every route owner and zeroes every buffer.
    void clearRoutes();
    // A cleared route buffer 1-99 for the fly, or 0 when none is free. The
    // fly's own buffer is released first (its route words then name none),
    // and at most one buffer of a fly that is gone is taken back.
    int32_t claimRoute(int32_t flySlot);
    // Plans the fly's ground route from its tile to the tile; 1 on success.
    // On failure the fly holds no buffer and its route words name none, so
    // it heads for its destination.
    int32_t planRoute(int32_t tileX, int32_t tileY, int32_t flySlot);
    // The waypoint the fly heads for: its destination without a route or
    // past the last waypoint; within 16 pixels the next one is taken.
    void followRoute(int32_t flySlot);

    // Run by the map start once a file is read: rebinds the definition and
    // both sprites of every fly by its type copy (property 23), brings older
    // records up to date, repairs the sprites and sets the sub-tile offsets.
    void relinkAfterLoad(uint32_t saveVersion, int32_t ignored);

    // ---- Asked by the shared operations of map objects ---------------------
    // Bursts at a map point: an explosion of a size, the same with sparks or
    // with debris, and hit particles.
    void spawnExplosion(int32_t x, int32_t y, int32_t height, int32_t size);
    void spawnExplosionWithSparks(int32_t x, int32_t y, int32_t height, int32_t size);
    void spawnExplosionWithDebris(int32_t x, int32_t y, int32_t height, int32_t size);
    // 4 to 33 steam puffs plus `extra` standing near a point (rubble).
    void spawnSmokePuffs(int32_t x, int32_t y, int32_t height, int32_t extra);
    // A cloud of 1 to 200 rock chips plus n thrown up from a point (wrecks);
    // with n above 0 they fly higher and may explode where they land.
    void spawnType71Cloud(int32_t x, int32_t y, int32_t height, int32_t n);
    // n to n + 3 hit particles thrown 40 pixels around, all to one point
    // when samePoint is set.
    void spawnHitParticles(int32_t x, int32_t y, int32_t height, int32_t samePoint, int32_t n);
    // An explosion with fine debris scattered 20 pixels around (impacts).
    void spawnExplosionWithFineDebris(int32_t x, int32_t y, int32_t height, int32_t size);
    // The flies of a type in a cell's list, but those the next pass frees.
    int32_t countFliesOfTypeInCell(int32_t cell, int32_t type) const;

    // ---- Queries (fly_queries.cpp) ------------------------------------------
    // 1 when the cell's fly list holds litter (type 75).
    int32_t tileHasLitter(int32_t cell) const;
    // The player's settled litter, as the last fly pass counted it.
    uint16_t getPlayerLitterCount(int32_t player) const;
    // Litter for the mission player (player 1) on free tiles of its bio
    // domes: n of them drawn at random, or every free tile once when n is not
    // below their number.
    void scatterLitterInBioDomes(int32_t n);
    // The litter a cleaner should clean: the cell to stand on (0 none), the
    // litter's cell through outCell. The colonist tracks the litter fly.
    int32_t findLitterForCleaner(int32_t colonist, int32_t* outCell);
    // The owner's live goods pallets (type 28) in sub-states 2-4, or 5 while
    // not arrived.
    int32_t countActiveType28(int32_t owner) const;
    // The player's first hover mine attractor (structure type 78) in use
    // holding fewer than 8 mines; 0 none.
    int32_t findMineAttractorWithRoom(int32_t player) const;
    // The first idle live hover mine (type 39, sub-state 1) of the
    // structure's owner; 0 none.
    int32_t findIdleMineForStructure(int32_t structure) const;

    // ---- Bike rides and numbered markers (bike_rides.cpp, markers.cpp) ------
    // Once per world tick: each player's idle bikes fetch the colonists about
    // to walk a long straight way, on the player's own tick of every 24.
    void assignBikeRides();
    // The lowest number 1-99 that no live beacon (69) or numbered beacon
    // (78) of the ordinary slots carries; 0 when all are taken.
    int32_t nextFreeMarker69Number() const;
    int32_t nextFreeMarker78Number() const;
    // The first live beacon of that type with the number n; 0 when none,
    // and always for n 0, which means no number.
    int32_t findMarker69ByNumber(int32_t n) const;
    int32_t findMarker78ByNumber(int32_t n) const;

    // ---- Hosts (fly_hosts.cpp) --------------------------------------------------
    // 1 when no live host (type 51) lies below the high-water mark.
    int32_t noHostAlive() const;
    // Up to n live hosts, in slot order, fly to player 1's first
    // transporter: its slot, or 0 when there is none.
    int32_t sendHostsToTransporter(int32_t n);
    // While game option word 11 is set: the view centres on the first ten
    // hosts flying to a transporter; with none the word is cleared.
    void centreViewOnHosts();
    // One of the idle hosts, by a draw, goes for a colonist of player 1.
    void sendHostToColonist();
    // A defence structure hit the host fly: it strikes back.
    void sendStructureCraft(int32_t hostFly, int32_t structure);
    // What an alien hive makes when it has no host: the host over the hive
    // (its home) with three archangels, each escort slot with its respawn
    // timer of 2400. The host's slot, 0 when none could be made.
    int32_t createHostWithEscort(int32_t hive);

private:
    int32_t findSlot(bool effect);
    // The one way out of the pool: unlink, set down a carried peep, zero.
    void removeFly(int32_t slot);
    void runFly(int32_t slot);
    void makeTrail(FlyRecord& f);
};

extern FlyPool gFlyPool;

// What the fly draw asks of the view and the interface: the view's mood icon
// switch and whether the in-game interface shows a side panel. Presentation
// only; no behaviour reads them.
struct FlyDrawSwitches {
    int32_t moodIcons = 1;
    int32_t panelOpen = 0;
};

extern FlyDrawSwitches gFlyDrawSwitches;
