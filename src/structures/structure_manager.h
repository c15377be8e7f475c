#pragma once
// The building manager: the 3,000 structure records and the 3,000 animated
// parts structures place on the map, the manager's own words, creation,
// the three ways a structure goes away, the building tick and the queries
// other subsystems ask.
#include <cstdint>

#include "gfx/anim_object.h"
#include "structures/structure_record.h"

constexpr int32_t ANIM_OBJECT_SLOTS = 3000;  // slot 0 is never used
constexpr int32_t STRUCTURE_PLAYERS = 5;      // players 0-4
// A corridor is refused while fewer slots than this are free.
constexpr int32_t CORRIDOR_FREE_SLOTS = 500;

// What a peep finds nearest among the amenities; 0 none of a kind.
struct AmenityChoice {
    int32_t medicalBay = 0;
    int32_t eatery = 0;  // the nearest mess hall, else the nearest restaurant
    int32_t shower = 0;
    int32_t likedAmenityFree = 0;  // 1 when an amenity the peep likes has a free place
    int32_t cashMachineOrBridge = 0;
};

// Which leisure types the surveyed owner has, for the interface.
enum LeisureFlag : int32_t {
    LEISURE_SOCIAL_AREA = 0,
    LEISURE_RESTAURANT = 1,
    LEISURE_PUB = 2,
    LEISURE_DISCO = 3,
    LEISURE_GYM = 4,
    LEISURE_SAUNA = 5,
    LEISURE_JACUZZI = 6,
    LEISURE_FLAGS = 7,
};

// The build command's choice of look for the decorative types 130-141
// (action and frame of part 0); 0, 0 when none was chosen.
struct StructureAppearance {
    int32_t action = 0;
    int32_t frame = 0;
};

class StructureManager {
public:
    StructureManager();

    // ---- The manager's words, in their order; none of them is saved.
    // One past the highest slot that may be in use; scans run below it.
    int32_t slotBound = STRUCTURE_SLOTS;
    // Records of a non-zero state, as the last building tick counted them.
    int32_t liveCount = 0;
    StructureRecord records[STRUCTURE_SLOTS] = {};
    // The selected-structure panel's structure and two interface words.
    uint32_t selectedSlot = 0;
    uint32_t selectedSerial = 0;
    uint32_t interfaceWords[2] = {};
    // Per player: the power balance, and the condition statistics, must be
    // recomputed (the map's placement and removal set them too).
    uint32_t powerDirty[STRUCTURE_PLAYERS] = {};
    uint32_t statsDirty[STRUCTURE_PLAYERS] = {};
    uint32_t blinkPhase = 0;  // an interface blink toggle
    uint32_t blinkCounter = 0;
    // 1: the tick refreshes every structure's surround tiles, -1 every
    // floor's; it moves one step toward 0 per tick.
    int32_t surroundCountdown = 0;
    uint32_t fieldsDirty = 0;    // the force-field network must be rebuilt
    uint32_t golfPassFlag = 0;   // the golf tees and holes must mark their areas again
    // Lowered by the tick while not 0; at 1 every corridor looks for its
    // air source again.
    int32_t corridorRefreshCountdown = 0;
    uint32_t queryPeep = 0;    // the peep the interface asks about
    int32_t reasonTextId = 0;  // the text of the last refusal; -1 the asking peep holds the place
    // The animated-object pass's record bound, set to the slot count on every pass.
    uint32_t animObjectBound = 0;
    // The slot the animated-object pass is processing.
    int32_t currentAnimObject = 0;
    AnimObject animObjects[ANIM_OBJECT_SLOTS] = {};
    // The extractor whose annex is created next, as placement creates a
    // group main structure first (0 none). It lives only while the map
    // grid's placement lays that one group (MapGrid::placeStructure clears
    // it as the placement starts and ends), so it is never saved.
    int32_t lastExtractor = 0;
    // Set by a load whose file did not carry some players' fog maps: bit
    // (1 << p) for player p. The next sight pass takes the sight of those
    // players' live structures out and applies it again (player 0's see into
    // every map, so any bit asks them), leaving the loaded records as they
    // were saved. A file that carries the fog keeps it as it was saved.
    uint32_t sightReapplyPending = 0;

    // ---- References --------------------------------------------------------------
    // A slot 1-2999 whose record carries the serial.
    bool isReferenceValid(int32_t slot, uint32_t serial) const;
    // The same, and the record is live (neither free nor being destroyed).
    bool isLiveReference(int32_t slot, uint32_t serial) const;
    // The record of a slot 1-2999, null for any other; and the empty
    // record of slot 0 for any other value.
    StructureRecord* structureAt(int32_t slot);
    const StructureRecord& record(int32_t slot) const;
    // Part k of a structure: its index is not 0 and inside the objects,
    // and the object there carries the part's serial; null otherwise.
    AnimObject* validPart(const StructureRecord& s, int32_t k);
    // A user place (part k) is alive while validPart finds it, and free
    // while alive with both main user words 0. The searches of the map
    // and the structures' own queries all ask these two.
    bool isUserPlaceAlive(const StructureRecord& s, int32_t k) { return validPart(s, k) != nullptr; }
    bool isUserPlaceFree(const StructureRecord& s, int32_t k);

    // ---- Records -------------------------------------------------------------------
    void clearAllRecords();
    // A new structure: the slot, or 0 when refused (no free slot, or a
    // corridor with fewer than 500 slots free). The seventh argument is
    // not used. The appearance is the build command's choice for the
    // decorative types.
    int32_t createStructure(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t type, int32_t footprint,
                            int32_t unused, int32_t placementArg, StructureAppearance appearance = {});
    // State 3 for the structure and every linked structure whose serial
    // still matches, bridges excepted.
    void condemnWithLinks(int32_t slot);
    void condemnAllOfOwner(int32_t player);
    // State 3, and the structure taken out of the link lists that still
    // name it at its back-link index.
    void detachLinks(int32_t slot);
    // Frees a structure at once: from the building tick and demolition
    // (release) or from placement and map editing (remove).
    void releaseStructure(int32_t slot);
    void removeStructure(int32_t slot);
    // The structure with its links (bridges never); a corridor alone unless forced.
    void demolish(int32_t slot, int32_t force);
    void refreshFootprintsWithLinks(int32_t slot);
    // 1 + the highest bay number of the owner's other active medical bays.
    uint16_t nextBayNumber(int32_t slot);
    // After the blocks are read: the records of old versions zeroed,
    // sprites and definitions bound again and the version repairs. The
    // entrance marks are the map's, saved with its tile flags, and are left
    // as the file brought them.
    void rebindAfterLoad(int32_t version);
    // The entrance marks laid again over every live structure, in the order
    // the structures were created (by serial, then slot), as their
    // placements laid them: for a file that did not carry the tile flags.
    void markEntrancesInCreationOrder();
    // Right after the saved records are read, before anything runs: a
    // record that cannot stand (a state, type, owner, tile or slot word out
    // of its range, a craft queue that cannot be walked) is freed with its
    // parts and reported; free records are zeroed; slotBound follows.
    // Returns the number freed.
    int32_t checkLoadedRecords();
    // The same for the animated objects: a state out of range frees the
    // object; user, structure and float words out of range are cleared.
    int32_t checkLoadedAnimObjects();
    // The fog back over a footprint and a 2-tile margin on the player's
    // map (every player's for player 0), then requestSightRefreshNear.
    void refogAndRefreshSight(int32_t tileX, int32_t tileY, int32_t size, int32_t player);
    // Every live structure whose top corner lies less than 60 tiles away on
    // each axis and whose sight is settled applies its sight again.
    void requestSightRefreshNear(int32_t tileX, int32_t tileY);
    // The same within `reach` tiles on each axis.
    void requestSightRefreshWithin(int32_t tileX, int32_t tileY, int32_t reach);
    // Every live structure takes its sight out and applies it again on the
    // next tick.
    void requestSightReapplyAll();

    // ---- The building tick (structure_tick.cpp) ----------------------------------
    void tick();
    // For every active record: the late display of type 19 and the weapon cell 113.
    void runLateTypePass();
    // On a floor: where another structure stands above it, that structure
    // gets deleteNow; 1 when nothing stands on it.
    int32_t checkFloorClear(int32_t slot);
    // The golf tees and holes mark their areas while golfPassFlag is set.
    void markGolfAreas();

    // ---- Services of later building work (structure_services.cpp) ----------------
    void rebuildForceFieldNetwork();

    // ---- Power (structure_power.cpp) -------------------------------------------
    // While the player's powerDirty is set: every structure switched on
    // again, demand and output summed, and power handed out in full (the
    // plants loaded lava, solar, iridium) or, with a deficit of 400 or more,
    // rationed by the player's class order until the first consumer that
    // does not fit; then the domes ranked by distance from the bridge.
    void balancePower(int32_t player);
    // The first power class (0-3) whose row lists the structure's type, 0
    // when none does; and whether the row of a class lists it.
    int32_t getPowerClass(int32_t slot) const;
    int32_t isInPowerClass(int32_t slot, int32_t powerClass) const;

    // ---- Reserves and air (structure_air.cpp) ----------------------------------
    // Once per tick before the building tick: the history rings, the power
    // reserve every tenth tick and the air reserve every tick.
    void updateReserves();
    // The local player's oxygen plants' ranges on the view (radius r).
    void drawOxygenRanges(int32_t radius, int32_t on);
    // Per player: the power warning given at a deficit of 400, the power-out
    // phrase said, and the level of the air warnings (0 none, 1 the last,
    // 2, 3 the first). The local player's advisor only; never saved.
    int32_t powerWarningGiven[STRUCTURE_PLAYERS] = {};
    int32_t powerOutSaid[STRUCTURE_PLAYERS] = {};
    int32_t airWarningLevel[STRUCTURE_PLAYERS] = {};

    // ---- Sight (structure_sight.cpp) -------------------------------------------
    // The square sight of one structure by its type's reveal kind.
    void applySight(int32_t slot);
    // The fog back over the structure's footprint and a 2-tile margin.
    void refogStructureArea(int32_t slot);

    // ---- Queries ---------------------------------------------------------------------
    // The owner's first live structure of the type, 0 when none; for the
    // bridge the player's cached bridge first.
    int32_t findFirstOfType(int32_t owner, int32_t type);
    // The owner's alien storage facilities against the scavengers already
    // heading for them: mode 0 gives 1 when there is more room than they
    // claim, mode 1 the first facility left with room; 0 otherwise.
    int32_t findAlienStorageWithRoom(int32_t owner, int32_t mode);
    int32_t findFirstOfEitherType(int32_t owner, int32_t typeA, int32_t typeB);
    // ---- Goods and warehouses (structure_goods.cpp). The owner's live
    // warehouses are searched in slot order; each answers the warehouse's
    // slot (0 none) and the slot index within it through `slotIndex`.
    // A warehouse slot holding the kind; the last one found wins.
    int32_t findWarehouseToTakeFrom(int32_t owner, int32_t goodsKind, int32_t* slotIndex);
    // The fullest slot of the kind that still has room (an empty slot
    // counts 0); ties keep the earlier warehouse.
    int32_t findWarehouseToStore(int32_t owner, int32_t goodsKind, int32_t* slotIndex);
    // The n-th nearest (0 the nearest) empty warehouse slot by squared tile
    // distance from (x, y), equal distances in the order of collection.
    int32_t listEmptyWarehouseSlots(int32_t owner, int32_t tileX, int32_t tileY, int32_t n, int32_t* slotIndex);
    // A slot of the kind, one holding exactly a load first; slotIndex -1
    // when none.
    int32_t findWarehouseSlotOfKind(int32_t owner, int32_t goodsKind, int32_t* slotIndex);
    // Units of the goods kind held in the owner's active warehouses.
    int32_t countWarehouseStock(int32_t owner, int32_t goodsKind);
    void emptyWarehouses(int32_t owner);
    // A kind the structure's owner holds more of than its sell-above level
    // and the open requests for it; 0 none.
    int32_t findSurplusKind(int32_t slot);
    // Non-zero when the tile lies under a live defence shield.
    int32_t isShielded(int32_t tileX, int32_t tileY);
    // The range rings of the local player's defence shields (radius r),
    // when show is 1 (defence_sites.cpp).
    void drawShieldRanges(int32_t radius, int32_t show);
    // The owner's active missile silos holding a loaded missile.
    int32_t countArmedMissileSilos(int32_t owner);

    // ---- Animated parts (anim_object_records.cpp) -----------------------------------
    // Creates an object of definition `number` at a tile; returns its slot,
    // or 0 when slots 1-2999 are all taken, the definition does not exist
    // or the tile lies off the map.
    int32_t createAnimObject(int32_t owner, int32_t tileX, int32_t tileY, int32_t number, int32_t structure);
    void clearAnimObjects();
    void tickAnimObjects();
    // After a saved game is read: binds every live record to its
    // definition again, drops records of no definition or off the map,
    // and cuts tile chains that loop, cross or lead to free records.
    void rebindAnimObjectDefs();
    // Each structure's parts take the definition numbers of its type's part
    // list (rebindAnimObjectDefs runs it first).
    void renumberPartsAfterLoad();

    // The record of a slot 1-2999, or null.
    AnimObject* animObject(int32_t slot);

    // ---- Asked by the people ----------------------------------------------
    // The first linked structure (serial matching) whose type has a worker
    // activity, else link entry 0 as stored; 0 when the slot holds no live
    // structure.
    int32_t getMainLink(int32_t structure);
    // The serial of the structure in the slot, 0 when none.
    uint32_t serialOf(int32_t structure);
    // The owner's first live, charged, operating and undamaged medical bay
    // with place 0 free, 0 when none.
    int32_t findReadyMedicalBay(int32_t owner);
    // Clears the structure's unit slot and serial when the structure still
    // has `serial` and names the unit (slot and serial) as its unit.
    void releaseUnitIfNamed(int32_t structure, uint32_t serial, int32_t unit, uint32_t unitSerial);
    // The template parameter (an interest 92-110) its type names as the
    // like that using it serves; 0 for none.
    int32_t interestOf(int32_t structure);
    // A tile of the ring around the structure reachable from the peep's
    // (or, for the bridge form, the bridge's) tile at ring offset r; 0
    // with (x, y) unchanged when none.
    int32_t findRingTileNearPeep(int32_t structure, int32_t peep, int32_t ring, int32_t* x, int32_t* y);
    int32_t findRingTileNearBridge(int32_t structure, int32_t ring, int32_t* x, int32_t* y);
    // StructureRecord::canOperate of a live structure; 0 for any other slot.
    int32_t canOperate(int32_t structure, int32_t mode, int32_t source, int32_t leftClick = 0);
    // Units of a goods kind the structure holds.
    int32_t stockOf(int32_t structure, int32_t goodsKind);

    // ---- Asked by the colonists' needs and meetings (structure_people_queries.cpp)
    // Not 0 while the structure works (powered and able).
    int32_t isOperating(int32_t structure);
    // A pair has started a conversation at the social area: no other pair
    // is sent there for this many ticks.
    void startPairCountdown(int32_t structure, int32_t ticks);
    // The peep's owner has a live structure the peep likes above 3 (its
    // interest not 0, 100 or 102, not type 51).
    int32_t hasLikedFacility(int32_t peep);
    // The owner has food to serve.
    int32_t ownerHasFood(int32_t owner);
    // The nearest operating, undamaged shower block of the peep's owner with
    // its place free; 0 when none.
    int32_t findNearestFreeShower(int32_t peep);
    // Whether the structure still has `serial` and names the unit (slot and
    // serial) as its occupant.
    bool namesUnit(int32_t structure, uint32_t serial, int32_t unit, uint32_t unitSerial);
    // The tile a peep enters the structure by, and the one it leaves by;
    // 0 with (x, y) unchanged when it has none.
    int32_t findEntranceTile(int32_t structure, int32_t* x, int32_t* y);
    int32_t findExitTile(int32_t structure, int32_t* x, int32_t* y);

    // ---- Queries and mission actions (structure_queries.cpp) --------------------
    // The first live, operating, undamaged medical bay below full charge.
    int32_t findMedicalBayToCharge(int32_t owner);
    int32_t countChargedMedicalBays(int32_t owner);
    // The first live cryo unit with place 0 free.
    int32_t findFreeCryoUnit(int32_t owner);
    // The k-th live structure (of the owner; of all for 0), k one draw of
    // the main cursor mod their number; no draw and 0 when there is none.
    int32_t pickRandomStructure(int32_t owner);
    int32_t pickRandomOfType(int32_t owner, int32_t type);
    // The live structure with hit points whose top corner is nearest.
    int32_t findNearestIntact(int32_t tileX, int32_t tileY);
    // The owner's active structure a flyer attacks from the pixel point:
    // the fewest attackers (the countdown word), then the nearest; among
    // the sentinel types while a patrol marker stands, else among priority 5+.
    int32_t pickTargetForFlyer(int32_t owner, int32_t pixelX, int32_t pixelY);
    // The nearest operating, undamaged mess hall with servings, else cafe or restaurant.
    int32_t findNearestEatery(int32_t peep);
    // Some live structure of the owner works and is damaged.
    int32_t hasDamagedStructure(int32_t owner);
    // 1 when owner 0's orox base is gone or hurt.
    int32_t isOroxBaseHurtOrGone();
    // Clears leisureFlags and sets those of the owner's live leisure types.
    void surveyLeisureTypes(int32_t owner);
    int32_t leisureFlags[LEISURE_FLAGS] = {};
    // Where a colonist of the job works: the remembered structure while it
    // can take it, else the first of the owner's that can. Jobs 18-20 are
    // the bridge's stations 0-2. The other form never returns the excluded
    // slot, except the bridge, whose stations are different places.
    int32_t findWorkplaceForJob(int32_t owner, int32_t job, int32_t remembered, uint32_t rememberedSerial);
    int32_t findOtherWorkplaceForJob(int32_t owner, int32_t job, int32_t remembered, uint32_t rememberedSerial,
                                     int32_t excluded);
    // While the player's statsDirty is set: the average and least hitPercent
    // of its live structures with hit points (100 with none), and status 3
    // while the average is below 100.
    void updateConditionStats(int32_t player);
    // Mission actions on an owner's structures.
    void condemnSolarPlants(int32_t owner);
    void chargeMedicalBays(int32_t owner);
    // A creature of kind 68 at each of the player's beds whose occupant is
    // still there; it keeps the occupant as its victim.
    void spawnCreaturesAtBeds(int32_t player);
    // Rodents at the bed of the player's roster colonist who hosts them,
    // else at a random bed, else at the bridge or bridge site.
    void spawnRodentsAtColonistBed(int32_t player, int32_t count);
    // The live power plants in slot order get destructionCountdown
    // 25, -45, 65, -85, ...
    void staggerPowerPlants();

    // ---- Approach tiles and places (structure_rings.cpp) -----------------------
    // 1 when an active structure of the owner (any for -1) that serves an
    // interest has a free user place.
    int32_t hasFreeAmenityPlace(int32_t owner);

    // ---- Use of structures by peeps (structure_use.cpp) ------------------------
    AmenityChoice findNearestAmenities(int32_t peep);
    // The nearest damaged working structure of the peep's owner becomes its
    // repair target; the cell of a ring tile the peep reaches there, 0 none.
    int32_t findNearestDamagedStructure(int32_t peep);
    // The nearest undamaged interior structure with work or use that no
    // other raider holds and the raider reaches: its slot and the tile.
    int32_t pickStructureToRaid(int32_t peep, int32_t* x, int32_t* y);
    // The nearest interior structure a peep may look round and reach.
    int32_t findNearestVisitable(int32_t peep);

    // ---- Asked by the colonist behaviour (structure_golf_queries.cpp) -----------
    // The owner's numbered golf tee with the lowest number, 0 none.
    int32_t findFirstGolfTee(int32_t owner);
    // The numbered tee after the tee's number (0: the first), 0 after the last.
    int32_t findNextGolfTee(int32_t owner, int32_t tee);
    // The lowest number 1-18 no live structure of the owner and type holds; 0
    // when all are taken. And the owner's live golf hole of a number, 0 none.
    int32_t findFreeHoleNumber(int32_t owner, int32_t type);
    int32_t findGolfHoleByNumber(int32_t owner, int32_t n);

    // ---- Tourism (tourism_and_golf.cpp) ---------------------------------------------
    // The first live hotel of the owner with a room free, which takes a
    // guest; 0 when every room is taken.
    int32_t reserveHotelRoom(int32_t owner);
    // Rooms of the owner's live hotels: 1, 2 and 3 for types 67, 68 and 69.
    int32_t countHotelRooms(int32_t owner);
    void clearHotelOccupancy(int32_t owner);
    void setPeepAssignedStructure(int32_t structure, int32_t peep);
    // A mission action: the view on one of the local player's monoliths,
    // picked with the presentation generator.
    void centreOnRandomMonolith();
    // Whether the structure (a floor) raises its alert: sleepers on it wake.
    int32_t isRaisingAlert(int32_t structure);

    void reset();

    // Per player: the air network must be flooded again.
    uint32_t networkDirty[STRUCTURE_PLAYERS] = {};
    // While the owner's networkDirty is set: every supply mark of the
    // owner's structures cleared, then the ground within 21 tiles of each
    // oxygen plant flooded on along the owner's corridors; a structure on
    // or beside that network is marked (air_network.cpp).
    void rebuildAirNetwork(int32_t owner);

    // ---- Queries nothing asks yet (structure_spare_queries.cpp) ----------------
    // A random live structure of the owner of one of the types, one draw of
    // the main cursor; no draw and 0 when there is none.
    int32_t pickRandomOfEitherType(int32_t owner, int32_t typeA, int32_t typeB);
    int32_t pickRandomOfThreeTypes(int32_t owner, int32_t typeA, int32_t typeB, int32_t typeC);
    // The owner's first operating, undamaged bed without a live sleeper; the
    // beds passed on the way forget a sleeper who has gone.
    int32_t findFreeBed(int32_t owner);
    // The nearest operating, undamaged detention pod and counselling pod of
    // the peep's owner with a free place, each kind on its own; 0 none.
    void findNearestFreeCorrectionPods(int32_t peep, int32_t* detentionPod, int32_t* counsellingPod);
    // The same for the cash machine.
    int32_t findNearestFreeCashMachine(int32_t peep);
    // The owner's first live type-95 structure with goods room.
    int32_t findType95WithRoom(int32_t owner);
    // The shuttle pad's first linked import bay (type 100) with goods room.
    int32_t findImportBayWithRoom(int32_t shuttlePad);
    // Units of the goods kind in the owner's live warehouses (of state 1 too).
    int32_t sumWarehouseGoods(int32_t owner, int32_t goodsKind);
    // The next peep after slot `after` of the owner and of kinds 1-40 that
    // waits (activity 66) with the structure (slot and serial) as its own.
    int32_t findNextPeepWaitingAt(int32_t after, int32_t owner, int32_t structure, uint32_t serial);
    // 1 when the player has a live structure of the type within the radius
    // of (x, y), or none of that type at all.
    int32_t isNearTypeOrNone(int32_t player, int32_t tileX, int32_t tileY, int32_t radius, int32_t type);

private:
    int32_t createAnimObjectAt(int32_t owner, int32_t tileX, int32_t tileY, int32_t number, int32_t structure,
                               int32_t depth);
    void repairAnimObjectChains();

public:
    // Writes airlockState into every live airlock and type-106 structure and
    // recomputes the passability around each (its footprint grown by one
    // tile): 0 closes them while the movement zones are labelled, 1 opens them.
    void setAirlockState(int32_t value);
    void setUpType(int32_t slot, StructureAppearance appearance);
    // Creates part k of a structure as creation does, storing its slot and serial.
    void createPart(int32_t slot, int32_t k);
    void freeStructure(int32_t slot, int32_t flag);
    void repairOldVersion(int32_t slot, int32_t version);
};

extern StructureManager gStructureManager;

// ---- Services of the buildings that the map grid calls when a structure
// leaves it (structure_placement_services.cpp).
// An oxygen plant or bridge left the grid; nothing comes of it.
int32_t onLifeSupportRemoved(int32_t player);
// A live tourist of the owner is playing golf.
int32_t isAnyPeepGolfing(int32_t owner);
// Clears the golf-area bits around a golf tee or hole.
void unmarkGolfArea(int32_t tileX, int32_t tileY);
// Clears the golf-area bit on every tile of the map.
void clearGolfAreaBits();
// Fog 255 over the square of side n at (x, y) and a 2-tile margin on the
// player's fog map (every player's for player 0), on the map's tiles only.
void refogFootprintArea(int32_t player, int32_t tileX, int32_t tileY, int32_t n);
