#pragma once
// The planet's vegetation: the plant, pod and deposit records and the small
// objects lying on the ground (rocks, turf, wrecks, rubble), their per-tick
// passes and the slow breeze cycle that animates the plants. The map grid
// names them through its per-tile vegIndex: 1-2,999 a record, 3,000 + n
// ground item n.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"
#include "world/veg_kinds.h"

constexpr int32_t VEG_RECORD_SLOTS = 3000;   // slot 0 never used
constexpr int32_t GROUND_ITEM_SLOTS = 5000;  // slot 0 never used
// vegIndex of ground item n.
constexpr int32_t GROUND_ITEM_INDEX_BASE = 3000;
constexpr int32_t VEG_KIND_TALLY_SIZE = 100;
constexpr int32_t BREEZE_TABLE_SIZE = 40;
// A breeze value takes this many double ticks, counted down from here.
constexpr int32_t BREEZE_COUNTDOWN_START = 32;
constexpr int32_t BREEZE_CALM = 1;
constexpr int32_t BREEZE_BLOWING = 2;
// A weed dies when the movement zone of its tile holds fewer tiles.
constexpr uint32_t WEED_SMALLEST_ZONE = 50;
// The withering countdown kills its record when it reaches this.
constexpr int32_t WITHERING_END = 31;
// A tile counts as seen below this fog value.
constexpr int32_t VEG_SEEN_FOG = 250;
// The sight stamps of the light plants and wrecks.
constexpr int32_t LUPULUS_SIGHT_STAMP = 19;
constexpr int32_t PHOTOCYN_SIGHT_STAMP = 12;
constexpr int32_t WRECK_SIGHT_STAMP = 12;

// Saved forms.
constexpr size_t VEG_RECORD_SAVED_BYTES = 224;
constexpr size_t GROUND_ITEM_SAVED_BYTES = 40;
constexpr size_t BREEZE_CYCLE_SAVED_BYTES = 28;

// The vegetation fields follow the header's 156 bytes.
struct VegRecord : WorldObject {
    int16_t variant;        // picks among the kind's looks
    int16_t footprintSize;  // the kind's, 1 for metaflaxus
    int16_t spriteOriginX;  // of the set of the current action
    int16_t spriteOriginY;
    int16_t growthStage;
    int16_t timer;       // ticks the tile has been seen, or a kind's phase timer
    int16_t breezeValue;  // the breeze cycle's value the sweep last gave it
    int16_t robotMark;    // set by robots working the record (the robots' "claim flag")
    int16_t witheringCountdown;  // 0, or 1-30 counting up to its death
    int16_t spreadWait;
    int16_t spreadCount;
    int16_t harvestState;  // 0, or 2 after a worker finished with it
    int16_t breezeFlag;    // the breeze was blowing when the last cycle ended
    int16_t workedFlag;    // a worker stands at it
    // Searches count it at double distance meanwhile (the harvesters' "work
    // timer", 1,000 when one sets out for it).
    int16_t restCountdown;
    // 1 once a protoraptor pod has hatched (the searches weigh it less).
    int16_t spawned;

    // Header words vegetation gives a meaning of its own: the world view's
    // palette index (bytes 70-71), the tile's variant masked with 0x7FF
    // (bytes 84-87) and the damage code's destroyed word.
    int16_t& paletteWord() { return ownerCopy; }
    int16_t paletteWord() const { return ownerCopy; }
    int32_t& tileVariantCopy() { return randomValue; }
    int32_t tileVariantCopy() const { return randomValue; }

    const VegKindDef* kindDef() const { return static_cast<const VegKindDef*>(definition); }

    // The 224 bytes of the saved slot: the header (pointers as 0), the
    // sixteen fields at 156-186, zeros after.
    void writeImageTo(platform::ByteWriter& out) const;
    // Reads a slot image; the definition and the sprite's animation stay
    // null until the kind binds them again.
    void readImageFrom(platform::ByteReader& in);
};

// 40 bytes in memory and in the saved form.
struct GroundItem {
    uint32_t frame;  // footprint size² x parameter + the kind's base frame
    uint32_t cell;   // slot of its tile (x, y)
    uint32_t serial;
    uint16_t state;  // 0 free, 1 new, 2 active, 3 dying
    uint16_t spriteSet;
    uint16_t kind;  // GroundItemKind 1-11
    uint16_t tileX;
    uint16_t tileY;
    uint16_t footprintSize;
    uint16_t parameter;  // variant, or level for turf
    uint16_t timer;
    uint16_t drawCell;  // wreck: low 16 bits of the slot of (x + 7, y + 7), where it is drawn
    uint16_t spriteOriginX;
    uint16_t spriteOriginY;
    uint16_t secondSet;  // wreck: 680
    uint16_t animationStep;  // 0-15, wrecks and rubble
    uint16_t spare;

    void writeImageTo(platform::ByteWriter& out) const;
    void readImageFrom(platform::ByteReader& in);
};
static_assert(sizeof(GroundItem) == GROUND_ITEM_SAVED_BYTES);

enum GroundItemKind : int32_t {
    GROUND_ITEM_NONE = 0,
    GROUND_ITEM_TURF = 6,
    GROUND_ITEM_WRECK = 8,
    GROUND_ITEM_RUBBLE = 10,
    GROUND_ITEM_FIELD_PLANT = 11,  // only on field A or emitter ground
};
constexpr int32_t GROUND_ITEM_KIND_COUNT = 12;  // rows 0-11, row 0 empty

// How a kind marks its tiles: 0 with 0x80 (drawn in the ground layer), 1
// with 0x01 (drawn as a sprite), 2 with 0x80 (a big object drawn at one
// tile).
enum GroundItemTileMode : int32_t {
    GROUND_TILE_MODE_LAYER = 0,
    GROUND_TILE_MODE_FLAT = 1,
    GROUND_TILE_MODE_BIG = 2,
};

struct GroundItemKindRow {
    int32_t spriteSet;
    int32_t baseFrame;
    int32_t frameCount;
    int32_t footprintSize;
    int32_t tileMode;
    int32_t height;
    int32_t tooltip;  // text section 232
};

extern const GroundItemKindRow GroundItemKindTable[GROUND_ITEM_KIND_COUNT];
// The row of a kind 1-11, null for any other.
const GroundItemKindRow* groundItemKindRow(int32_t kind);

// The wreck's second set and its two sprite origins.
constexpr int32_t WRECK_SECOND_SET = 680;

struct BreezeCycle {
    int32_t value = 0;  // 1 calm, 2 breeze
    int32_t position = 0;  // 0-39 in the table
    int32_t countdown = 0;
    int32_t parity = 0;
    int32_t breezeStarted = 0;  // the ambient sounds read and clear it
    int32_t calmStarted = 0;
};

extern const int32_t BREEZE_TABLE[BREEZE_TABLE_SIZE];

class VegetationManager {
public:
    VegetationManager();

    uint32_t liveRecordCount = 0;
    uint32_t liveGroundItemCount = 0;
    // One above the highest slot that may be in use.
    uint32_t slotBound = VEG_RECORD_SLOTS;
    // Xeroxian inkjets that are not dying, counted by the kind updates.
    uint32_t inkjetCount = 0;
    VegRecord records[VEG_RECORD_SLOTS];
    // The alive records of each vegetation kind, recounted every tick.
    uint32_t kindTally[VEG_KIND_TALLY_SIZE] = {};
    BreezeCycle breeze;
    GroundItem groundItems[GROUND_ITEM_SLOTS];

    // ---- Kinds (veg_kinds.cpp) ---------------------------------------------------
    // The kind's definition; null outside 1-18 and for 11. Kinds come from
    // records and files: every caller checks.
    static const VegKindDef* defOfKind(int32_t kind);
    static int32_t kindOfItemId(int32_t itemId);
    static int32_t itemIdOfKind(int32_t kind);
    static int32_t footprintOfKind(int32_t kind, int32_t mode);

    // ---- Records ---------------------------------------------------------------
    // Record 1-2,999 in use, null for any other index or a free slot.
    VegRecord* recordInSlot(int32_t index);
    const VegRecord* recordInSlot(int32_t index) const;
    void clear();
    void resetGrowthCycle();
    // A new record (new, alive from the next tick); its index, 0 when every
    // slot is taken or the kind or tile is none. The caller marks the tiles.
    int32_t createRecord(int32_t x, int32_t y, int32_t kind, int32_t size, int32_t paletteWord, int32_t variant,
                         int32_t stage);
    void removeRecord(int32_t index);
    // The record or ground item the tile's vegIndex names; nothing when 0.
    void removeAtTile(int32_t slot);
    void updateActions(VegRecord& r);
    // The sprite origin of the set of the record's current action, with the
    // mature variant-1 hydromorphus's own shift.
    void takeSpriteOrigin(VegRecord& r) const;
    // The radius index of the area a record marks around its cell.
    static int32_t plantAreaRadius(const VegRecord& r);
    // The kind's own tick (the behaviour of each kind).
    void runKindUpdate(VegRecord& r);
    // Whether the record's tile counts as seen (its timer runs): the fog as
    // anyone sees it, so that every machine decides alike.
    static bool isSeen(const VegRecord& r);
    // The kind of record 1-2,999 in use; 0 for none.
    int32_t plantKind(int32_t index) const;
    // A shot or blast over the tile kills the plant standing on it when its
    // kind can be shot down (the record becomes dying).
    void destroyPlantByHitAtTile(int32_t slot);

    // ---- Ground items (ground_item_pass.cpp) ------------------------------------
    // Item 1-4,999 in use, null otherwise.
    GroundItem* groundItemInSlot(int32_t index);
    const GroundItem* groundItemInSlot(int32_t index) const;
    // The caller marks the tiles; its index, 0 when every slot is taken.
    int32_t addGroundItem(int32_t x, int32_t y, int32_t kind, int32_t parameter);
    void removeGroundItem(int32_t index);
    // Turf on the tile: its level 1-4; 0 for any other tile.
    int32_t groundItemLevelAt(int32_t slot) const;
    // The kind of ground item 1-4,999 in use and its tile; 0 for none.
    int32_t groundItemKindAt(int32_t index, int32_t* tileX, int32_t* tileY) const;
    // The height of the kind of ground item 1-4,999 in use; 0 for none.
    int32_t groundItemHeight(int32_t index) const;

    // ---- Behaviour by kind (vegetation_behaviour.cpp) ---------------------------
    // The next seed's wait for the spreading kinds (hydromorphus, metaflaxus,
    // spineweed, lupulus): the spread delay and a random part below half of
    // it. Other kinds keep theirs.
    void drawSpreadWait(VegRecord& r);
    // A map slot for a seed of record 1-2,999, or 0.
    int32_t pickSeedTile(int32_t index);
    // A swarm of burnflies behind a leader from tile (x, y), away from a unit
    // near it or in a random direction. Mission drops call it too.
    void releaseBurnflySwarm(int32_t x, int32_t y);
    // The first free neighbour of a pod's tile in the hatching order, 0 none.
    int32_t findHatchTile(int32_t slot) const;

    // ---- Searches, work on plants and the score (vegetation_searches.cpp) -------
    // A holder's reference (index, serial) is good while this is 1; the
    // state is not looked at.
    int32_t hasSerial(int32_t index, uint32_t serial) const;
    // A hydromorphus at stage 3 or a bamboo from stage 12.
    int32_t isRipe(int32_t index) const;
    // A worker starts on the plant (worked look); a stale reference or a
    // plant already harvested does nothing.
    void beginWork(int32_t index, uint32_t serial);
    // The worker is done (harvested look; the kind's update removes it).
    void finishHarvest(int32_t index, uint32_t serial);
    // A mined iron, titanium or silicon deposit still carrying the serial
    // is used up (dying); the last iron or titanium deposit is announced.
    void exhaustDeposit(int32_t index, uint32_t serial);
    // A weed on the tile dies: 1 when it did.
    int32_t killPlantAtTile(int32_t slot);
    // Alive hydromorphus on tiles without an area mark.
    int32_t countHydromorphus() const;
    // The tile from which the colonist (peep, or 0) working at the building
    // should clear the nearest weed; with a peep the weed becomes its target.
    int32_t findWeedTarget(int32_t peep, int32_t structure);
    // The map slot of the nearest collectable crystal or pod and the linked
    // neighbour to collect it from in *neighbourSlot; 0 none.
    int32_t findNearestReachableOfKind(int32_t startSlot, int32_t* neighbourSlot, int32_t player, int32_t structure);
    // A free tile two steps from the record, linked with the start, from
    // which a robot can work it; 0 none.
    int32_t findApproachTile(int32_t startSlot, int32_t index) const;
    // The approach slot of the nearest deposit of the selector (0 iron, 1
    // titanium, 2 silicon, else any record) and the deposit in *index; 0 none.
    int32_t findNearestOreDeposit(int32_t selector, int32_t startSlot, int32_t* index, int32_t player);
    // The nearest harvestable record (kind 0: any) reachable from (x, y),
    // resting ones at double distance; 0 none.
    int32_t findNearestResource(int32_t x, int32_t y, int32_t kind) const;
    int32_t countReachableResources(int32_t x, int32_t y) const;
    // The nearest visible, ripe and free hydromorphus or bamboo; 0 none.
    int32_t findNearestRipePlant(int32_t player, int32_t x, int32_t y) const;
    // How far the hive's harvest lies: the steps from (x, y) to the plant
    // findNearestRipePlant finds for the player, at least 1; 0 none.
    int32_t findNearestClaimedRipe(int32_t player, int32_t x, int32_t y) const;
    // The player's score from the plants near the bridge, and with announce
    // the warning level's next step.
    void updatePlayerVegetationScore(int32_t player, int32_t announce);

    // ---- The world tick's passes --------------------------------------------------
    void tick();
    void tickGroundItems();
    void tickGrowthCycle();
    // After a saved game or map has been read and its records checked:
    // sprites and definitions bound again from the kinds, the inkjets
    // counted, stray ground items removed, and old files' deposit looks.
    void afterLoad(int32_t savedVersion, int32_t currentVersion);

    // Back to the state after construction, in place (the arrays are large).
    void reset();

private:
    void tickRecord(int32_t index, VegRecord& r);
    void updateGrowing(int32_t index, VegRecord& r, const VegKindDef& def);
    bool spreadHydromorphusOrSpineweed(int32_t index, VegRecord& r, const VegKindDef& def);
    void updateMetaflaxus(VegRecord& r, const VegKindDef& def);
    void updatePod(VegRecord& r, const VegKindDef& def);
    void updateInkjet(VegRecord& r, bool marked);
    void updateVeronica(int32_t index, VegRecord& r, const VegKindDef& def);
    void updateBamboo(int32_t index, VegRecord& r, const VegKindDef& def);
    void updateStripperPod(int32_t index, VegRecord& r);
    void updateLupulus(int32_t index, VegRecord& r, const VegKindDef& def);
    void updatePyrocyn(VegRecord& r);
    void updateTurf(GroundItem& item);
    void updateWreck(GroundItem& item);
    void updateRubble(GroundItem& item);
};

extern VegetationManager gVegetationManager;
// The record and the ground item being updated; the kind updates read
// their own index from the first.
extern int32_t gVegRecordCursor;
extern int32_t gGroundItemCursor;
