#pragma once
// Structure-type definitions: one read-only record per kind of structure,
// built at start-up from a tag list, found through the type registry by its
// StructureType (1-155) or by the BuildItemId (350-549) that build menus,
// commands, the editor and mission tables use for it.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"  // ObjectClass, the first word of every definition

// Type numbers 1-155; the registry has 158 entries, 157 being the end mark.
constexpr int32_t STRUCTURE_TYPE_LAST = 155;
constexpr int32_t STRUCTURE_REGISTRY_SIZE = 158;
constexpr int32_t STRUCTURE_REGISTRY_END = 157;

constexpr int32_t STRUCTURE_GROUP_ENTRIES = 40;
constexpr int32_t STRUCTURE_PART_ENTRIES = 30;
constexpr int32_t STRUCTURE_APPROACH_TILES = 40;

// Build item numbers.
constexpr int32_t BUILD_ITEM_FIRST = 350;
constexpr int32_t BUILD_ITEM_LAST = 549;

// Tags of a structure type's list: a tag, then its values, one 32-bit word
// each (16-bit fields take the low half). Any other tag is one word of
// nothing.
enum StructureTag : int32_t {
    STAG_END = 1,
    STAG_ANIMATION = 2,
    STAG_HIT_POINTS = 53,
    STAG_TARGET_PRIORITY = 58,
    STAG_HEIGHT = 59,
    STAG_NAME_TEXT = 61,
    STAG_STAMP_PARAM_A = 1000,
    STAG_STAMP_PARAM_B = 1001,
    STAG_FOOTPRINT = 1002,
    STAG_1003_VALUE = 1003,
    STAG_GROUP_COUNT = 1004,       // groupCount := n and group entry n cleared
    STAG_GROUP_ENTRY = 1005,       // k, type, dx, dy
    STAG_PRICE = 1006,
    STAG_ANIMATION_2 = 1007,
    STAG_PART = 1008,              // k, definition, dx, dy (facing 0, extra -1)
    STAG_SURROUND = 1009,
    STAG_STORED_KIND = 1010,
    STAG_GOODS_CAPACITY = 1011,    // capacity, second value
    STAG_AIR_NETWORK = 1012,
    STAG_1013_FLAG = 1013,
    STAG_1014_VALUE = 1014,
    STAG_POWER_USE = 1015,
    STAG_POWER_OUTPUT = 1016,
    STAG_OWNED_PRICE_RULE = 1017,  // no value
    STAG_PRICE_OWNED = 1018,
    STAG_RELATED_ENTRY = 1019,
    STAG_GROUP_PRICE = 1020,
    STAG_1021_VALUE = 1021,
    STAG_SIGHT_MODE = 1022,
    STAG_ANIMATION_3 = 1023,
    STAG_1024_VALUES = 1024,       // stored third, first, second
    STAG_REPLACEABLE = 1025,
    STAG_PLACEMENT = 1026,         // mask, share
    STAG_VARIANTS = 1027,
    STAG_1028_FLAG = 1028,         // no value
    STAG_NO_HIT_POINTS = 1029,     // no value; zeroes maxHitPoints
    STAG_1030_VALUE = 1030,
    STAG_PART_FACING = 1031,       // k, definition, dx, dy, facing (extra -1)
    STAG_WORKER_JOB = 1032,
    STAG_USE_KIND = 1033,
    STAG_WORKER_ACTIVITY = 1034,
    STAG_USER_PARTS = 1035,        // first, count
    STAG_INTEREST = 1036,
    STAG_REVEAL_KIND = 1037,
    STAG_STAND_SPOT_1 = 1038,      // x, y, facing
    STAG_USER_ACTIVITY = 1039,
    STAG_STAND_SPOT_2 = 1040,      // x, y, facing, key
    STAG_STAND_SPOT_3 = 1041,      // x, y, facing, key
    STAG_PLACEMENT_2 = 1042,       // mask, count
    STAG_DRAW_FLOOR = 1043,
    STAG_DRAW_FLAG = 1044,
    STAG_1045_FLAG = 1045,         // no value
    STAG_GAS_COST = 1046,
    STAG_GATHER_SPOT = 1047,       // x, y, flag
    STAG_ALARM_ACTION = 1048,
    STAG_IS_FLOOR = 1050,          // no value
    STAG_IS_INTERIOR = 1051,       // no value
    STAG_1052_FLAG = 1052,         // no value
    STAG_APPROACH_TILE = 1053,     // k, dx, dy
    STAG_1054_FLAG = 1054,         // no value
    STAG_MINIMAP_CLASS = 1055,
    STAG_PART_EXTRA = 1056,        // k, definition, dx, dy, extra (facing 0)
    STAG_PART_FULL = 1057,         // k, definition, dx, dy, facing, extra
    STAG_WORK_SPOT = 1058,         // dx, dy
    STAG_1059_FLAG = 1059,         // no value
    STAG_AMOUNT_PER_TICK = 1060,
    STAG_BLOCKS_SIGHT = 1061,      // no value
    STAG_NO_COMPUTED_HEIGHT = 1062,  // no value
};

// Values that follow a tag; -1 for a tag outside the vocabulary.
int32_t structureTagValueCount(int32_t tag);

struct StructureGroupEntry {
    int16_t dx;
    int16_t dy;
    int16_t type;
    bool operator==(const StructureGroupEntry&) const = default;
};

struct StructurePartEntry {
    int16_t def;  // an AnimObjectDef number; 0 no part
    int16_t dx;
    int16_t dy;
    int16_t facing;
    int16_t extra;
    bool operator==(const StructurePartEntry&) const = default;
};

struct StructureTileOffset {
    int16_t dx;
    int16_t dy;
    bool operator==(const StructureTileOffset&) const = default;
};

// The definition: the fields in the order and widths the game's other code
// knows them by. A default-constructed record is all zeros.
class StructureTypeDef {
public:
    uint32_t objectClass = 0;
    uint32_t animation = 0;   // AnimationId of the main sprite
    uint32_t animation2 = 0;  // of the second sprite
    uint32_t animation3 = 0;  // of the third sprite
    uint16_t typeNumber = 0;
    uint8_t stampParamA = 0;
    uint8_t stampParamB = 0;
    int16_t footprint = 0;  // side of the square footprint in tiles
    int16_t tag1003Value = 0;
    int16_t groupCount = 0;
    // Entry 0 is the type itself; a placement puts down entries 1 to
    // groupCount - 1 at their offsets.
    StructureGroupEntry group[STRUCTURE_GROUP_ENTRIES] = {};
    StructurePartEntry parts[STRUCTURE_PART_ENTRIES] = {};
    // Offsets from the top corner where peeps stand to use the structure,
    // ended by (0, 0).
    StructureTileOffset approachTiles[STRUCTURE_APPROACH_TILES] = {};
    int16_t price = 0;
    int16_t priceOwned = 0;
    int16_t groupPrice = 0;  // the price of one piece of a group placement
    int16_t gasCost = 0;
    int16_t hasSurround = 0;
    int16_t storedKind = 0;
    int16_t airNetwork = 0;
    int16_t powerUse = 0;
    int16_t powerOutput = 0;
    int16_t goodsCapacity = 0;
    int16_t tag1011Second = 0;
    int16_t tag1013Flag = 0;
    int16_t tag1014Value = 0;
    int16_t relatedEntry = 0;
    int16_t ownedPriceRule = 0;
    int16_t tag1045Flag = 0;
    int32_t maxHitPoints = 0;
    int16_t targetPriority = 0;
    int16_t sightMode = 0;
    int16_t tag1021Value = 0;
    int16_t tag1024Values[3] = {};
    int16_t replaceable = 0;
    uint32_t placementFlags = 0;
    int16_t placementShare = 0;
    uint32_t placementFlags2 = 0;
    int16_t placementCount2 = 0;
    int16_t tag1054Flag = 0;
    int16_t variantCount = 0;
    int16_t tag1028Flag = 0;
    int16_t noHitPoints = 0;
    int16_t tag1030Value = 0;
    int16_t workerJob = 0;
    int16_t useKind = 0;
    int16_t workerActivity = 0;
    int16_t userActivity = 0;
    int16_t userPartFirst = 0;
    int16_t userPartCount = 0;
    int16_t revealKind = 0;
    int16_t interest = 0;
    int16_t drawFloor = 0;
    int16_t drawFlag = 0;
    int16_t height = 0;
    int16_t alarmAction = 0;
    int16_t gatherSpot[3] = {};
    int16_t standSpot1[3] = {};
    int16_t standSpot2[4] = {};
    int16_t standSpot3[4] = {};
    int16_t nameTextId = 0;
    int16_t isFloor = 0;
    int16_t isInterior = 0;
    int16_t tag1052Flag = 0;
    int16_t minimapClass = 0;
    int16_t workSpot[2] = {};
    int16_t computedHeight = 0;
    int16_t tag1059Flag = 0;
    int16_t amountPerTick = 0;
    int16_t blocksSight = 0;
    int16_t noComputedHeight = 0;
    // While the tutorial runs a demolition leaves a structure of a type with
    // this word alone. No tag sets it in this edition's definitions.
    int16_t tutorialProtected = 0;

    StructureTypeDef() = default;
    // A copy of the default definition with the list's tags applied.
    StructureTypeDef(const int32_t* tags, size_t count);

    // Applies tags from the start of a list up to tag 1 or the list's end,
    // never reading past it. A tag that names a group, part or approach
    // entry outside its array is refused (the entry stays as it was) and
    // reported on standard error. Returns the number refused.
    int32_t applyTags(const int32_t* tags, size_t count);

    int32_t getGasCost(int32_t player) const;
    // The credits the player pays for one placement of the type.
    int32_t getCreditCost(int32_t player) const;
    // 1 when a placement of the type puts down the rest of its group.
    int32_t isAllowedForPlayer(int32_t player) const;
    // The stand spot whose key is `key` (the second, then the third), else
    // the first: x, y and its third value.
    void getStandSpot(int32_t key, int32_t* x, int32_t* y, int32_t* facing) const;
    // The type of group entry relatedEntry; 0 when it names none.
    int32_t relatedType() const;

    bool operator==(const StructureTypeDef&) const = default;
};

// The definition every other starts from.
const StructureTypeDef& defaultStructureTypeDef();

// The definition of a type, or null for a number outside 1-155 and for the
// types that have none (56-58, 152-154).
const StructureTypeDef* structureTypeDef(int32_t type);

// Checks one of the game's lists before it is built: every tag in the
// vocabulary with all its values, every entry index inside its array, the
// related entry a group entry, the animations and animated objects it names
// built, and its end tag inside its length. The reason goes to why.
bool checkStructureTagList(const int32_t* tags, size_t count, char* why, size_t whySize);

// Builds the default definition and the type registry from src/content,
// after the animations and animated objects the lists name. A list that
// fails its check is reported and its type left without a definition.
// Returns the number of lists refused; a second call rebuilds the same.
int32_t buildStructureTypeDefinitions();

// Stores in every defined type the tallest flagged frame over its
// footprint's frames, from the sprite sets loaded (0 for a set or frame the
// store does not hold).
void computeTypeHeights();

// Puts a definition under a type number 1-155 (tests); false outside. The
// types the game leaves empty may take one too. clearStructureTypeDef
// empties a number.
bool installStructureTypeDef(int32_t type, const StructureTypeDef& def);
void clearStructureTypeDef(int32_t type);

// BuildItemId <-> StructureType; 0 for an item or type without the other.
int32_t itemIdToStructureType(int32_t item);
int32_t structureTypeToItemId(int32_t type);
// The definition of a build item's structure type, or null.
const StructureTypeDef* structureDefForItemId(int32_t item);
