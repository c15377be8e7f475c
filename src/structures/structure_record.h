#pragma once
// A structure record: the map-object header, the words every structure
// keeps, and the words of the per-type behaviours, laid out once for all so
// that no later work moves them. The saved image (block 3081) keeps every
// field at a fixed offset of a 1,320-byte record, listed beside the field.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"

class StructureTypeDef;

constexpr int32_t STRUCTURE_SLOTS = 3000;  // slot 0 is never used
constexpr size_t STRUCTURE_SAVED_BYTES = 1320;

constexpr int32_t STRUCTURE_LINKS = 40;
constexpr int32_t STRUCTURE_PARTS = 30;
constexpr int32_t STRUCTURE_GOODS_KINDS = 35;
constexpr int32_t WAREHOUSE_SLOTS = 4;
constexpr int32_t FOOTPRINT_SLOTS = 36;

// The record states; a structure is live while it is neither free nor
// being destroyed, and active in state 2.
enum StructureState : uint16_t {
    STRUCTURE_FREE = 0,
    STRUCTURE_NEW = 1,     // becomes active on the next building tick
    STRUCTURE_ACTIVE = 2,
    STRUCTURE_DOOMED = 3,  // released by the next building tick
};

inline bool isLiveState(uint32_t state) { return state != STRUCTURE_FREE && state != STRUCTURE_DOOMED; }

// A reference to a structure: trusted only while the record in the slot
// still carries the serial it had when the reference was taken.
struct StructureRef {
    uint16_t slot = 0;
    uint32_t serial = 0;
};

struct StructureRecord : WorldObject {
    // The header's words under the names the building code uses: the kind
    // is the structure type, and `dead` asks the next tick to demolish it.
    int16_t& type() { return kind; }
    int32_t type() const { return kind; }
    int16_t& typeCopy() { return kindCopy; }
    int32_t typeCopy() const { return kindCopy; }
    uint16_t& deleteNow() { return dead; }
    uint32_t deleteNow() const { return dead; }
    const StructureTypeDef* def() const { return static_cast<const StructureTypeDef*>(definition); }

    // --- The words of every structure, in their order (offsets 156-861).
    AnimatedSprite sprite2;  // 156: bound to the definition's animation2
    AnimatedSprite sprite3;  // 204: bound to animation3 after a load
    uint32_t age;            // 252: ticks active
    // 256: the last argument of creation (15 after creation for the types
    // whose argument picks their start action instead: 74, 129, 150).
    uint16_t placementArg;
    uint16_t centreX;  // 258: tileX + footprint / 2
    uint16_t centreY;
    uint32_t centreCell;    // 264
    uint16_t unitIndex;     // 268: the robot, peep or fly created with it; a bed's resident
    uint32_t unitSerial;    // 272
    uint16_t workerIndex;   // 276: the peep working it, 0 none
    uint32_t workerSerial;  // 280
    uint16_t switchedOn;    // 284: 1 at creation, set again by every power balance
    uint16_t operating;     // 286: 1 while it works
    uint16_t plantLoad;     // 288: power plants: units of output taken
    // 290: 1 apply the sight on the next tick, -1 undo and apply, 0 done.
    int16_t sightRefresh;
    int32_t plantFuel;  // 292: iridium plant
    // 296: the linked structures; entry 0 is the group's main structure.
    uint16_t linkSlots[STRUCTURE_LINKS];
    uint32_t linkSerials[STRUCTURE_LINKS];  // 376
    // 536: where this structure stands in its group's link lists (0 for
    // the main structure, k for the group's k-th member).
    uint16_t backLinkIndex;
    uint16_t partIndex[STRUCTURE_PARTS];   // 538: AnimObject slot of part k, 0 none
    uint32_t partSerial[STRUCTURE_PARTS];  // 600
    uint16_t sightRadius;                  // 720: 18, or 0 for reveal kind 2
    uint16_t slotKind[WAREHOUSE_SLOTS];    // 722: warehouses
    uint16_t slotCount[WAREHOUSE_SLOTS];   // 730
    // 738: units held per goods kind. A robotics plant's order state (the
    // robot-order block the structure-setting command clears) is these
    // counters with recipe, orderTotal and inputsMissing.
    uint16_t goods[STRUCTURE_GOODS_KINDS];
    uint16_t craftIndex;      // 808: the fly created with it
    uint32_t craftSerial;     // 812
    uint16_t craftType;       // 816: its fly type; a landing pad's landing mode
    uint16_t craftQueueHead;  // 818: the first fly of its craft queue
    uint16_t airlockState;    // 820: airlocks; 1 at creation
    uint16_t variantOffset;   // 822: (random value mod variantCount) x footprint squared
    // 824: the definition's workerJob and useKind, copied by the map's
    // placement; 0 in a record made by createStructure alone.
    uint16_t jobCode;
    uint16_t useCode;
    int16_t countdown;        // 828: lowered by the building tick while above 0
    uint16_t bayNumber;       // 830: medical bays
    int16_t charge;           // 832: medical bays, 1000 charged
    uint16_t savedAction;     // 834: the main action while the alarm action plays
    uint16_t restampRequest;  // 836: the building tick stamps it again
    uint16_t powered;         // 838
    uint16_t domeRank;        // 840
    uint16_t tickAccumulator;  // 842: per-tick sum of the behaviours
    uint16_t airSource;        // 844: corridors
    uint32_t airSourceSerial;  // 848
    uint16_t floorAmount;      // 852: the per-tick amounts of the interior structures on a floor
    int16_t damage;            // 854: 100 or more damaged and unusable
    uint16_t lastTickAmount;   // 856
    // 858: a notice over the structure, 0 none, 1-3 which (the status word
    // the map view shows); it goes out 80 ticks after it was raised.
    uint16_t noticeIcon;
    int16_t noticeTicks;  // 860

    // --- Force fields, in their order (864-899).
    int16_t fieldNear;  // 864: nearest linked field, 0 none
    int16_t fieldNext;
    uint32_t fieldNearSerial;  // 868
    uint32_t fieldNextSerial;
    int16_t beamNear;  // 876: beam flies
    int16_t beamNext;
    int16_t beamNearUpper;
    int16_t beamNextUpper;
    uint32_t beamNearSerial;  // 884
    uint32_t beamNextSerial;
    uint32_t beamNearUpperSerial;
    uint32_t beamNextUpperSerial;

    // --- 32-bit words of the behaviours and of the map (900-1115).
    int32_t cycleTimer;           // 900: gas rig
    int32_t pattern;              // 904: disco light pattern 0-9
    uint32_t chargeWorkerSerial;  // 908: medical bay
    // 912: warehouse: the crate (pallet) fly parked on each slot.
    uint32_t crateFlySerial[WAREHOUSE_SLOTS];
    uint32_t stationBSerial;      // 928: bridge stations B and C, and the bay station B charges
    uint32_t stationCSerial;
    uint32_t chargeTargetSerial;
    // 940: the target's serial; a missile silo keeps its launch cell here.
    uint32_t targetSerial;
    uint32_t& launchCell() { return targetSerial; }
    int32_t holeSearchTimer;   // 944: golf tee
    uint32_t teeHoleSerial;    // 948: golf tee: the hole of its number
    uint32_t auraFlySerial;    // 952: mother
    int32_t patternStepBusy;   // 956: monolith
    uint32_t oxygenPlantWord;  // 960: the oxygen plant's behaviour word, 0 at creation
    int32_t progressValue;     // 964: the map's stamping picks looks by it
    uint32_t hostStructureSerial;  // 968
    // 972: the map slots of the first 36 footprint tiles, in the order of
    // the map's square iteration at placement.
    uint32_t footprintSlots[FOOTPRINT_SLOTS];

    // --- 16-bit words of the behaviours and of the map (1116-1287).
    int16_t stockCount;          // 1116: material waiting, servings ready, shots on a unit of supply
    int16_t cycle;               // 1118: the work-cycle counter; 1000 a delivery arrived
    uint16_t robotOrderPending;  // 1120
    uint16_t beingOperated;      // 1122
    int16_t recipe;              // 1124: robotics plants
    int16_t orderTotal;
    int16_t inputsMissing;
    int16_t progress;
    int16_t workNeeded;
    int16_t robotOrderIndex;  // -1 a recipe taken without an order
    int16_t stageCount;       // 1136: processing structures
    int16_t lastDisplayStep;
    int16_t deliveredGoodsKind;
    int16_t destructionCountdown;  // 1142: power plants
    int16_t solarTarget;
    int16_t solarAngle;
    int16_t strokeCount;  // 1148: leisure structures
    int16_t pairCountdown;
    int16_t decodeProgress;
    int16_t chargeWorker;  // 1154: medical bay: the bridge colonist charging it this tick
    int16_t floatValue;    // 1156: an amount shown once above the structure
    uint16_t plantsBusy;   // 1158: plants held by a raider
    int16_t idleTicks;     // 1160: shuttle pad, import bay
    int16_t crateFly[WAREHOUSE_SLOTS];  // 1162
    int16_t stationBPeep;  // 1170: bridge
    int16_t stationCPeep;
    int16_t chargeTarget;
    int16_t targetKind;  // 1176: the target record (TargetKind)
    int16_t targetX;
    int16_t targetY;
    int16_t targetZ;
    int16_t targetSlot;
    int16_t aimOffsetX;
    int16_t aimOffsetY;
    int16_t elevation;  // 1190: guns
    int16_t wantedElevation;
    int16_t elevationTimer;  // also the hive's tick counter
    int16_t searchTimer;     // also the hive's hatch counter
    int16_t turnSoundTimer;
    int16_t burstCount;
    int16_t idleTimer;
    int16_t cellShotsPerUnit;  // weapon cell
    int16_t cellDelay;         // weapon cell: 400 at creation
    int16_t chargeTicks;       // hi-power laser
    uint16_t willHit;
    int16_t glowTicks;
    int16_t glowBeam[5];
    int16_t mineCount;  // hover mine attractor
    int16_t mineCountShown;
    int16_t mineBuildTimer;
    int16_t missileUnits;  // 1230: missile silo
    int16_t missileProgress;
    int16_t missileProgressMax;
    int16_t missileMissing;
    int16_t launchRequest;
    uint16_t missileLoaded;
    int16_t hotelOccupancy;  // 1242: tourist structures
    int16_t holeNumber;
    int16_t teeHole;
    int16_t holeBusy;
    int16_t floorAmountLast;
    int16_t birthKind;  // 1252: mother
    int16_t auraFly;
    uint16_t chickenDropFlag;  // 1256: chicken farmer
    int16_t hostDelay;         // 1258: monolith
    uint16_t eateryWord;       // 1260: eating places, 0 at creation
    uint16_t bedAppearance;    // 1262: bed: its occupant's cast number
    uint16_t raiderClaim;      // 1264: the raider that picked it
    uint16_t deliveryTileX;    // 1266: where a robot's searches start, when both are set
    uint16_t deliveryTileY;
    uint16_t buildItemId;      // 1270
    uint16_t buildSequence;    // 1272: the owner's build count at placement
    int16_t workPointX;        // 1274: the player's work point (target tile), 0, 0 none
    int16_t workPointY;
    // 1278: where the last world draw put its tile; view state, saved as 0.
    int16_t screenX;
    int16_t screenY;
    int16_t approachTileX;  // 1282: where craft and hosts fly to
    int16_t approachTileY;
    int16_t hostStructure;  // 1286: the structure that stands for it

    // --- Byte words (1288-1297).
    uint8_t itemSlots[6];     // 1288: alien storage seats
    uint8_t chickenSlots[4];  // 1294: chicken farmer bays
    // 1298: network structures: the supply reaches them.
    int16_t supplyReached;
    // 1300: 1 once a golf ball it struck has come down.
    uint16_t struck;
    // 1302: the orders the structure-setting chore gives: the order state
    // (2 once an order value is given), the order value and the setting
    // word.
    uint16_t orderState;
    int32_t orderValue;  // 1304
    uint16_t settingWord;  // 1308
    // 1310: 1 while the structure's request for any surplus goods (the
    // compound kind 52) has found a kind and a droid; 1312-1319 are spare
    // and saved as 0.
    uint16_t requestPending;

    // The saved image; the definition and sprite pointers are written as 0
    // and bound again after a load from the type. Nothing is checked on
    // reading: the block's load validates every record.
    void writeTo(platform::ByteWriter& out) const;
    void readFrom(platform::ByteReader& in);

    // ---- Goods (structure_goods.cpp). Every operation answers 1 or 0 and
    // changes nothing when it refuses; a kind outside 0-34 that would index
    // a counter is refused. A warehouse (type 11) keeps its units in four
    // slots of at most 10, its counters always the sums of its slots; any
    // other structure holds at most its definition's goodsCapacity in all.
    // n units of the kind out of a structure that is not a warehouse.
    int32_t takeGoods(int32_t kind, int32_t n);
    // n units out of a warehouse slot that holds a kind: the slot's own kind
    // is counted down whatever kind is asked (compound requests rely on
    // it), and the slot empties at 0; another structure as takeGoods.
    int32_t takeGoodsFromSlot(int32_t kind, int32_t n, int32_t slot);
    // n units into a structure that is not a warehouse, within its capacity.
    int32_t addGoodsToStore(int32_t kind, int32_t n);
    int32_t addGoodsIfRoom(int32_t kind, int32_t n) { return addGoodsToStore(kind, n); }
    // n units into a warehouse slot that is empty or holds the kind, up to
    // 10; another structure as addGoodsToStore.
    int32_t addGoods(int32_t kind, int32_t n, int32_t slot);
    // goodsCapacity less the units held (negative for a full warehouse).
    int32_t getFreeCapacity() const;
    int32_t warehouseHasRoomFor(int32_t kind) const;
    // The first slot of the kind with a unit in it, and its count; -1, 0 none.
    int32_t findSlotHolding(int32_t kind, int32_t* count) const;
    // The first slot of the kind with room, else the first empty slot (its
    // count 0), else -1.
    int32_t findSlotToFill(int32_t kind, int32_t* count) const;
    bool isWarehouse() const { return kind == 11; }
    // The first slot holding the kind with room for more, else the first
    // empty slot, else -1 (structure_trading.cpp).
    int32_t findSlotWithRoomFor(int32_t kind) const;
    // The first member of a plain or compound kind (50-54) the record holds,
    // with its count; 0 and a count of 0 when it holds none.
    int32_t findHeldMemberKind(int32_t kind, int32_t* count) const;
    // A trade depot (type 99): up to 16 of the units it holds sold at the
    // goods table's prices, each credited to the owner and booked as trade;
    // and, for every kind whose buy-below level is set, units bought into
    // it while the owner's warehouses and the depot hold fewer, as far as
    // its room and the owner's credits go. Each answers the units traded.
    int32_t sellSurplusGoods();
    int32_t buyGoodsBelowReserve();

    // ---- Power and air (structure_power.cpp, structure_air.cpp).
    void setPowered(int32_t on);
    void setSwitchedOn(int32_t on);

    // Appends a fly at the tail of the craft queue unless it is in it.
    void addCraftToQueue(int32_t fly);
    // The fly's place in the craft queue from 0, -1 when it is not in it;
    // and its removal, after which its own link is 0 in every case. Both
    // walks end within the pool's size and at a link outside it.
    int32_t getCraftQueuePosition(int32_t fly) const;
    void removeCraftFromQueue(int32_t fly);
    // Sight requests around the structure after it was built or its power
    // changed.
    void requestSightRefreshNearby();
    // On a floor: approach-tile marks (tile flag 4) for the main structures
    // of the groups standing on it.
    void markInteriorApproachTiles();

    // ---- Approach tiles and places (structure_rings.cpp). Each gives a
    // tile through (x, y), (0, 0) for none. A ring with offset r is the
    // border of the square of side n - 2r + 2 at (x + r - 1, y + r - 1):
    // 0 the tiles just outside the footprint, 1 its outer tiles. A ring
    // tile is usable without surround bits; the nearest usable tile in a
    // zone linked with the reference zone wins, the first of equals.
    void findRingTileNearPeep(int32_t peep, int32_t ring, int32_t* x, int32_t* y) const;
    // From the given tile and its zone, ring 0.
    void findRingTileNearTile(int32_t* x, int32_t* y) const;
    // Floor tiles only; falls back to the unlinked zone with the most tiles.
    void findMarkedRingTileNearPeep(int32_t peep, int32_t ring, int32_t* x, int32_t* y) const;
    // A tile the peep cannot reach is replaced by one it can, or (0, 0).
    void fixTileTowardsPeep(int32_t peep, int32_t* x, int32_t* y) const;
    // The last row and column of ring 0, walked backwards; tiles where
    // another peep stands do not count; with the fallback.
    void findFreeRingTileNearPeep(int32_t peep, int32_t* x, int32_t* y) const;
    // The last usable tile of ring 0 whose zone holds more than one tile.
    void findConnectedRingTile(int32_t* x, int32_t* y) const;
    // From 8 right and 8 down of the owner's bridge or bridge site, with
    // the fallback; (0, 0) without a bridge.
    void findRingTileNearBridge(int32_t ring, int32_t* x, int32_t* y) const;
    void fixTileTowardsBridge(int32_t* x, int32_t* y) const;
    // The gardens' place of the peep (gardenSpot 0-51): two rows of 14
    // six tiles down, then columns of 12 six tiles right.
    void getSlotTileForPeep(int32_t peep, int32_t* x, int32_t* y) const;

    // ---- Use by peeps (structure_use.cpp) ------------------------------------
    // Whether the structure can be worked now in a station mode (the
    // bridge's 0-2), asked by the simulation (source 0) or the interface
    // (2, with its left click); a refusal may set the manager's reasonTextId.
    int32_t canOperate(int32_t mode, int32_t source, int32_t leftClick = 0);
    int32_t hasFreeWorkPosition(int32_t mode) const;
    // hasFreeWorkPosition for mode 0 (structure_spare_queries.cpp).
    int32_t isWorkPositionFree() const;
    // The peep on the part's seat moves from cold sleep (297) on to 298.
    void advanceFrozenUser(int32_t part);
    // The interface's peep (queryPeep) thinks of the occupant holding the place.
    void noteOccupiedPlace(int32_t occupant);
    // A robot order of the recipe, placed once.
    void orderRobotOnce(int32_t recipe);
    // A robotics plant takes up a recipe (1-14) while idle: the owner's
    // open order for it (none needed for the hover mines), the droids asked
    // for every input unit, the stock cleared. Anything else changes
    // nothing. A player's choice: only the command carrying it calls this.
    void startProductionOrder(int32_t recipe);

    // ---- Processing structures (structure_processing.cpp).
    // A value clamped to 0-999 on three digit parts: each part's action is
    // its digit + 1, the leading zeros blank (action 0; the units digit
    // never), each part's facing the style.
    void showThreeDigits(int32_t hundredsPart, int32_t tensPart, int32_t unitsPart, int32_t value, int32_t style);
    // An alien storage facility: the first stored item (place 0-5) becomes
    // claimed by a cargo droid, which picks it up at (*x, *y) facing
    // *facing; -1 when nothing is stored.
    int32_t claimStoredItem(int32_t* x, int32_t* y, int32_t* facing);
    // A claimed item whose droid was removed before it took it is stored
    // again; any other place is left as it is.
    void releaseStoredItem(int32_t place);
    // A chicken farmer: the first ready chicken bay (0-3) becomes claimed by
    // a cargo droid, which picks it up at (*x, *y) facing *direction; -1,
    // the outputs untouched, when none is ready. A droid removed while it
    // holds a claim gives the bay back to the next droid.
    int32_t claimPickupBox(int32_t* x, int32_t* y, int32_t* direction);
    void releasePickupBox(int32_t bay);
    // A bio lab: what its seeder craft does with a site, 0 plant vegetation,
    // 1 green a golf course.
    int32_t seedingMode() const;

    // The building tick's behaviour for the record's type copy; 1 when the
    // routine replaced the structure (the bridge site).
    int32_t runBehaviour();

    // ---- Per-type behaviours (structure_behaviours.cpp), one per routine
    // of the building tick's table; each is filled by its own group's work.
    void updateOxygenPlant();
    void updateCorridor();
    void updateBed();
    void updateLavaPlant();
    void updateSolarPlant();
    void updateIridiumPlant();
    void updateNutrientExtractor();
    void updateSiliconExtractor();
    void updateIronMine();
    void updateTitaniumMine();
    void updateGasRig();
    void updateRoboticsPlant();
    void updateElectronicsFab();
    void updateScavengerBunker();
    void updateAlienStorage();
    void updateBioLab();
    void updateCyberneticsFactory();
    void updateControlConsole();
    void updateRepairFacility();
    void updateFoodCounter();
    void showFoodCounter();
    void updateServingPlace();
    void updatePub();
    void updateCounsellingPod();
    void updateObservatory();
    void updateJacuzzi();
    void updateDisco();
    void updateZeroGPlayroom();
    void updateVirtualityChair();
    void updateCasino();
    void updateGymRower();
    void updateSocialArea();
    void updateRunningMachine();
    void updateExerciseMachine();
    void updateRowingMachine();
    void updateCodeConsole();
    void updateLibrary();
    void updateTrainingPod();
    void updateMedicalBay();
    void updateDetentionPod();
    void updateType1();
    void copyLinkedOperating();
    void updateWeederPost();
    void updateCleaningPost();
    void updateCashMachine();
    void updateShowerBlock();
    void updatePlants();
    void updatePost146();
    void updateShuttlePad();
    void updateLandingPad();
    void updateWarehouseCrates();
    void updateHotel();
    void updateViewingDeckDoors();
    void updateImportBay();
    void updateConveyor();
    void updateBridge();
    int32_t updateBridgeSite();
    // The bridge's and bridge site's first step: the next waiting colonist
    // leaves the owner's shuttle pad.
    void runColonistArrivals();
    void updateHoverMineAttractor();
    void updateAutoLaser();
    void updateHiPowerLaser();
    void updateClusterBomb();
    void updateSpitter();
    void updateWeaponCell();
    // ---- Defence (defence_targets.cpp, defence_lasers.cpp,
    // defence_ordnance.cpp, defence_sites.cpp, force_fields.cpp,
    // alien_hive.cpp). The target record: the aim point refreshed, or the
    // target dropped when it is gone or, but for a structure, when d + 1
    // (d the larger axis difference in tiles) lies outside min-max.
    void trackTarget(int32_t minRange, int32_t maxRange);
    // Drops a fly, peep, robot or structure target hidden behind something.
    void checkTargetInSight();
    // One hit on the target; 1 when it killed a hostile fly, peep or robot.
    int32_t hitTarget(int32_t damage);
    // The gun's weapon cells (link entries 1 up to lastEntry) get the shots
    // one unit lasts; the cell it draws on, or 0 when none holds a unit (the
    // target is then dropped and the owner counts an unsupplied tick).
    // Lasers keep to a cell they have begun; firstUsable takes the first.
    int32_t takeSupplyCell(int32_t lastEntry, int32_t shotsPerUnit, bool firstUsable);
    void runHoverMineAttractor();
    void runAutoLaser();
    void runHiPowerLaser();
    void runClusterBomb();
    void runSpitter();
    void runWeaponCell();
    void runDefenceShield();
    void runForceField();
    void runMissileSilo();
    void runRadar();
    void runMother();
    void runHatcher();
    void runBreather();
    void runEye();
    void updateDefenceShield();
    void updateForceField();
    void updateMissileSilo();
    void updateRadar();
    void updateGardens();
    void updateGolfTee();
    void updateGolfHole();
    void updateTouristPort();
    void updateBioDome();
    void updateMother();
    void updateHatcher();
    void updateBreather();
    void updateRoot();
    void updateEye();
    void updateBikePost();
    void updatePharmaceuticalExtractor();
    void updateSoldierPost();
    void updateDogBotPost();
    void updateCommandoBunker();
    void updateSentinelNest();
    void updateChickenFarmer();
    void updateLight();
    void updateAirlock();
    void updateMonolith();
    void updateCryoUnit();
    void updateTransporter();
};
