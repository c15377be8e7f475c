/*
 * Turns flat lists of 32-bit words into fixed-size definition records and serves them by type or
 * build item number. The builder first fills the default record, then checks a list, copies the
 * default, lays the list's tags over it and last puts a pointer in the registry, where null means
 * the type has no definition. The animations and animated objects must be built before that, and
 * the sprite sets loaded before the heights are measured. Prices are not fixed in the records:
 * they are worked out on request from what the structure manager finds the player to own. The two
 * item tables are computed at compile time and do not depend on the registry.
 */
#include "structures/structure_types.h"

#include <array>
#include <cstdio>

#include "content/structure_type_tag_lists.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"
#include "gfx/gfx_manager.h"
#include "gfx/image_tables.h"
#include "structures/structure_manager.h"

namespace {

// The list constructor copies this record, so it must be filled before the first list is built; a
// definition constructed earlier would start from zeros.
StructureTypeDef gDefaultDef;
// Storage behind the registry, indexed by type number. Records are overwritten in place, so a
// pointer handed out earlier stays valid but sees the new contents after a rebuild, an install or
// a clear.
StructureTypeDef gDefs[STRUCTURE_REGISTRY_SIZE];
// Readers go through these pointers, not gDefs, because a zeroed record in gDefs cannot be told
// from a real one.
const StructureTypeDef* gRegistry[STRUCTURE_REGISTRY_SIZE];

// Types the registry keeps empty.
bool isEmptyEntry(int32_t type) {
    // The two range tests also guard the builder's array access: it calls this before it indexes
    // gRegistry with a number taken from a list.
    return type < 1 || type > STRUCTURE_TYPE_LAST || (type >= 56 && type <= 58) || (type >= 152 && type <= 154);
}

// Where a tag writes at an entry index: the value that holds it and the
// size of the array.
struct EntryIndex {
    int32_t value;  // which of the tag's values is the index; -1 none
    int32_t limit;
};

// The builder's check and applyTags both take their bounds from here. A new tag that writes into
// an array at an index from the list must be added, or the default of -1 lets applyTags write
// without a bounds test. STAG_RELATED_ENTRY is absent because its value is stored, not used as an
// index while tags are applied.
EntryIndex entryIndexOf(int32_t tag) {
    switch (tag) {
    case STAG_GROUP_COUNT:
    case STAG_GROUP_ENTRY: return {0, STRUCTURE_GROUP_ENTRIES};
    case STAG_PART:
    case STAG_PART_FACING:
    case STAG_PART_EXTRA:
    case STAG_PART_FULL: return {0, STRUCTURE_PART_ENTRIES};
    case STAG_APPROACH_TILE: return {0, STRUCTURE_APPROACH_TILES};
    default: return {-1, 0};
    }
}

// Drops the upper half and reads the rest as signed: 65535 becomes -1 and 40000 becomes -25536.
int16_t low16(int32_t v) { return static_cast<int16_t>(v); }

// Replaces the whole entry, so a second part tag for the same index keeps nothing of the first,
// not even its facing or extra.
void setPart(StructurePartEntry& p, int32_t def, int32_t dx, int32_t dy, int32_t facing, int32_t extra) {
    p = {low16(def), low16(dx), low16(dy), low16(facing), low16(extra)};
}

// Returns false in every case so that a check can report and leave in one statement. A null or
// zero-sized buffer skips the text; a long text is cut to fit and still terminated.
bool refuse(char* why, size_t whySize, const char* text, size_t at, int32_t value) {
    if (why != nullptr && whySize > 0) std::snprintf(why, whySize, "%s at word %zu: %d", text, at, value);
    return false;
}

// BuildItemId of each type; 0 for types without one.
constexpr std::array<int16_t, STRUCTURE_TYPE_LAST + 1> buildItemTable() {
    // Starts as zeros, so the numbers given no item below (0, 56-58 and 152-154) keep 0, which
    // callers read as no item.
    std::array<int16_t, STRUCTURE_TYPE_LAST + 1> item{};
    // The first 55 types run in step with their items: type 1 has 350 and type 55 has 404.
    for (int32_t t = 1; t <= 55; ++t) item[static_cast<size_t>(t)] = static_cast<int16_t>(349 + t);
    // From type 59 on the numbers follow no single formula, so they are listed as type and item.
    // Some types share an item: 131 and 132 both have 526, and 134 to 136 all have 528.
    constexpr int16_t LATER[][2] = {
        {59, 408},  {60, 409},  {61, 410},  {62, 411},  {63, 412},  {64, 413},  {65, 414},  {66, 415},
        {67, 416},  {68, 417},  {69, 418},  {70, 419},  {71, 420},  {72, 421},  {73, 422},  {74, 423},
        {75, 424},  {76, 425},  {77, 426},  {78, 427},  {79, 473},  {80, 429},  {81, 430},  {82, 431},
        {83, 432},  {84, 433},  {85, 434},  {86, 435},  {87, 436},  {88, 437},  {89, 438},  {90, 439},
        {91, 440},  {92, 492},  {93, 442},  {94, 443},  {95, 444},  {96, 445},  {97, 446},  {98, 447},
        {99, 448},  {100, 449}, {101, 452}, {102, 453}, {103, 455}, {104, 457}, {105, 458}, {106, 459},
        {107, 462}, {108, 464}, {109, 465}, {110, 441}, {111, 466}, {112, 467}, {113, 468}, {114, 469},
        {115, 472}, {116, 428}, {117, 474}, {118, 475}, {119, 476}, {120, 477}, {121, 478}, {122, 479},
        {123, 480}, {124, 481}, {125, 482}, {126, 510}, {127, 511}, {128, 512}, {129, 513}, {130, 525},
        {131, 526}, {132, 526}, {133, 527}, {134, 528}, {135, 528}, {136, 528}, {137, 529}, {138, 530},
        {139, 531}, {140, 531}, {141, 532}, {142, 534}, {143, 535}, {144, 536}, {145, 547}, {146, 515},
        {147, 516}, {148, 517}, {149, 518}, {150, 519}, {151, 548}, {155, 549},
    };
    for (const auto& pair : LATER) item[static_cast<size_t>(pair[0])] = pair[1];
    return item;
}

// Evaluated by the compiler, so a type number in the list beyond the array's end stops the build
// instead of writing outside it.
constexpr auto BUILD_ITEMS = buildItemTable();

// The type of each item 350-549: the lowest type that has it, and the
// items the build menus use for the corridor and the root's facings.
constexpr std::array<int16_t, BUILD_ITEM_LAST - BUILD_ITEM_FIRST + 1> itemTypeTable() {
    // Inverts BUILD_ITEMS, with item 350 at index 0. Items that no type claims stay 0.
    std::array<int16_t, BUILD_ITEM_LAST - BUILD_ITEM_FIRST + 1> type{};
    for (int32_t t = 1; t <= STRUCTURE_TYPE_LAST; ++t) {
        const int32_t item = BUILD_ITEMS[static_cast<size_t>(t)];
        if (item == 0) continue;
        int16_t& slot = type[static_cast<size_t>(item - BUILD_ITEM_FIRST)];
        // Types are visited in rising order and the first to claim an item keeps it. Item 526
        // therefore gives type 131, and going from type 132 to its item and back ends at 131.
        if (slot == 0) slot = static_cast<int16_t>(t);
    }
    // These extra items work in one direction: 456 leads to type 93, but type 93 leads back to
    // 442. In the same way 493 to 499 lead to type 92, whose own item is 492.
    type[456 - BUILD_ITEM_FIRST] = 93;
    for (int32_t item = 493; item <= 499; ++item) type[static_cast<size_t>(item - BUILD_ITEM_FIRST)] = 92;
    return type;
}

constexpr auto ITEM_TYPES = itemTypeTable();

}  // namespace

// Both walks over a list step from tag to tag by this count. It must match the values applyTags
// reads for the tag: one too few and a value is taken for the next tag, one too many and a tag is
// swallowed as a value. A count of 0 is a known tag that stands alone, unlike -1.
int32_t structureTagValueCount(int32_t tag) {
    switch (tag) {
    case STAG_END:
    case STAG_OWNED_PRICE_RULE:
    case STAG_1028_FLAG:
    case STAG_NO_HIT_POINTS:
    case STAG_1045_FLAG:
    case STAG_IS_FLOOR:
    case STAG_IS_INTERIOR:
    case STAG_1052_FLAG:
    case STAG_1054_FLAG:
    case STAG_1059_FLAG:
    case STAG_BLOCKS_SIGHT:
    case STAG_NO_COMPUTED_HEIGHT: return 0;
    case STAG_ANIMATION:
    case STAG_HIT_POINTS:
    case STAG_TARGET_PRIORITY:
    case STAG_HEIGHT:
    case STAG_NAME_TEXT:
    case STAG_STAMP_PARAM_A:
    case STAG_STAMP_PARAM_B:
    case STAG_FOOTPRINT:
    case STAG_1003_VALUE:
    case STAG_GROUP_COUNT:
    case STAG_PRICE:
    case STAG_ANIMATION_2:
    case STAG_SURROUND:
    case STAG_STORED_KIND:
    case STAG_AIR_NETWORK:
    case STAG_1013_FLAG:
    case STAG_1014_VALUE:
    case STAG_POWER_USE:
    case STAG_POWER_OUTPUT:
    case STAG_PRICE_OWNED:
    case STAG_RELATED_ENTRY:
    case STAG_GROUP_PRICE:
    case STAG_1021_VALUE:
    case STAG_SIGHT_MODE:
    case STAG_ANIMATION_3:
    case STAG_REPLACEABLE:
    case STAG_VARIANTS:
    case STAG_1030_VALUE:
    case STAG_WORKER_JOB:
    case STAG_USE_KIND:
    case STAG_WORKER_ACTIVITY:
    case STAG_INTEREST:
    case STAG_REVEAL_KIND:
    case STAG_USER_ACTIVITY:
    case STAG_DRAW_FLOOR:
    case STAG_DRAW_FLAG:
    case STAG_GAS_COST:
    case STAG_ALARM_ACTION:
    case STAG_MINIMAP_CLASS:
    case STAG_AMOUNT_PER_TICK: return 1;
    case STAG_GOODS_CAPACITY:
    case STAG_PLACEMENT:
    case STAG_USER_PARTS:
    case STAG_PLACEMENT_2:
    case STAG_WORK_SPOT: return 2;
    case STAG_1024_VALUES:
    case STAG_STAND_SPOT_1:
    case STAG_GATHER_SPOT:
    case STAG_APPROACH_TILE: return 3;
    case STAG_GROUP_ENTRY:
    case STAG_PART:
    case STAG_STAND_SPOT_2:
    case STAG_STAND_SPOT_3: return 4;
    case STAG_PART_FACING:
    case STAG_PART_EXTRA: return 5;
    case STAG_PART_FULL: return 6;
    default: return -1;
    }
}

// The number of refused tags is dropped here; the builder has already run the list through
// checkStructureTagList, which rejects such an index before construction.
StructureTypeDef::StructureTypeDef(const int32_t* tags, size_t count) {
    *this = gDefaultDef;
    // Set again after the copy so the class is right even if the default record has not been
    // built. No tag writes this field.
    objectClass = OBJECT_CLASS_STRUCTURE_TYPE;
    applyTags(tags, count);
}

// Tags take effect in list order over whatever the record already holds, so a repeated tag
// overrides the earlier one and fields without a tag keep their inherited value.
int32_t StructureTypeDef::applyTags(const int32_t* tags, size_t count) {
    int32_t refused = 0;
    size_t i = 0;
    while (i < count) {
        const size_t at = i;
        const int32_t tag = tags[i];
        if (tag == STAG_END) break;
        const int32_t n = structureTagValueCount(tag);
        // Outside the vocabulary: one word of nothing.
        const size_t values = n < 0 ? 0 : static_cast<size_t>(n);
        // Since i is below count the subtraction cannot wrap. With 10 words and a two-value tag at
        // word 8, one word is left, so the walk stops before reading past the end.
        if (count - i - 1 < values) break;  // the values would run past the list
        const int32_t* v = tags + i + 1;
        // Moves on before the index test, so a refused tag is skipped together with its values and
        // the walk resumes at the next tag.
        i += 1 + values;

        const EntryIndex index = entryIndexOf(tag);
        if (index.value >= 0) {
            // Tested as the full 32-bit word. The cases below index with v[0] itself, so narrowing
            // it first could let an outside number pass.
            const int32_t k = v[index.value];
            if (k < 0 || k >= index.limit) {
                std::fprintf(stderr, "nembrel: structure tag %d at word %zu names entry %d, outside 0-%d: refused\n",
                             tag, at, k, index.limit - 1);
                ++refused;
                continue;
            }
        }
        switch (tag) {
        case STAG_ANIMATION: animation = static_cast<uint32_t>(v[0]); break;
        case STAG_HIT_POINTS: maxHitPoints = v[0]; break;
        case STAG_TARGET_PRIORITY: targetPriority = low16(v[0]); break;
        case STAG_HEIGHT: height = low16(v[0]); break;
        case STAG_NAME_TEXT: nameTextId = low16(v[0]); break;
        case STAG_STAMP_PARAM_A: stampParamA = static_cast<uint8_t>(v[0]); break;
        case STAG_STAMP_PARAM_B: stampParamB = static_cast<uint8_t>(v[0]); break;
        case STAG_FOOTPRINT: footprint = low16(v[0]); break;
        case STAG_1003_VALUE: tag1003Value = low16(v[0]); break;
        case STAG_GROUP_COUNT:
            groupCount = low16(v[0]);
            // Entry n is the first one past a group of n: a count of 4 clears entry 4 and leaves 0
            // to 3 as inherited or set. A group entry tag for n written before this one is lost,
            // one written after it stays. The index test holds n to 39 at most.
            group[v[0]] = {};
            break;
        // The list gives index, type, dx, dy, while the struct holds dx, dy, type, hence the
        // changed order.
        case STAG_GROUP_ENTRY: group[v[0]] = {low16(v[2]), low16(v[3]), low16(v[1])}; break;
        case STAG_PRICE: price = low16(v[0]); break;
        case STAG_ANIMATION_2: animation2 = static_cast<uint32_t>(v[0]); break;
        case STAG_PART: setPart(parts[v[0]], v[1], v[2], v[3], 0, -1); break;
        case STAG_SURROUND: hasSurround = low16(v[0]); break;
        case STAG_STORED_KIND: storedKind = low16(v[0]); break;
        case STAG_GOODS_CAPACITY:
            goodsCapacity = low16(v[0]);
            tag1011Second = low16(v[1]);
            break;
        case STAG_AIR_NETWORK: airNetwork = low16(v[0]); break;
        case STAG_1013_FLAG: tag1013Flag = low16(v[0]); break;
        case STAG_1014_VALUE: tag1014Value = low16(v[0]); break;
        case STAG_POWER_USE: powerUse = low16(v[0]); break;
        case STAG_POWER_OUTPUT: powerOutput = low16(v[0]); break;
        case STAG_OWNED_PRICE_RULE: ownedPriceRule = 1; break;
        case STAG_PRICE_OWNED: priceOwned = low16(v[0]); break;
        case STAG_RELATED_ENTRY: relatedEntry = low16(v[0]); break;
        case STAG_GROUP_PRICE: groupPrice = low16(v[0]); break;
        case STAG_1021_VALUE: tag1021Value = low16(v[0]); break;
        case STAG_SIGHT_MODE: sightMode = low16(v[0]); break;
        case STAG_ANIMATION_3: animation3 = static_cast<uint32_t>(v[0]); break;
        case STAG_1024_VALUES:
            tag1024Values[2] = low16(v[0]);
            tag1024Values[0] = low16(v[1]);
            tag1024Values[1] = low16(v[2]);
            break;
        case STAG_REPLACEABLE: replaceable = low16(v[0]); break;
        case STAG_PLACEMENT:
            placementFlags = static_cast<uint32_t>(v[0]);
            placementShare = low16(v[1]);
            break;
        case STAG_VARIANTS: variantCount = low16(v[0]); break;
        case STAG_1028_FLAG: tag1028Flag = 1; break;
        case STAG_NO_HIT_POINTS:
            noHitPoints = 1;
            // Clears hit points inherited from the default or set earlier in the list. A
            // hit-points tag placed later would fill the field again while the flag stays set.
            maxHitPoints = 0;
            break;
        case STAG_1030_VALUE: tag1030Value = low16(v[0]); break;
        case STAG_PART_FACING: setPart(parts[v[0]], v[1], v[2], v[3], v[4], -1); break;
        case STAG_WORKER_JOB: workerJob = low16(v[0]); break;
        case STAG_USE_KIND: useKind = low16(v[0]); break;
        case STAG_WORKER_ACTIVITY: workerActivity = low16(v[0]); break;
        case STAG_USER_PARTS:
            userPartFirst = low16(v[0]);
            userPartCount = low16(v[1]);
            break;
        case STAG_INTEREST: interest = low16(v[0]); break;
        case STAG_REVEAL_KIND: revealKind = low16(v[0]); break;
        case STAG_STAND_SPOT_1:
            for (int32_t j = 0; j < 3; ++j) standSpot1[j] = low16(v[j]);
            break;
        case STAG_USER_ACTIVITY: userActivity = low16(v[0]); break;
        case STAG_STAND_SPOT_2:
            for (int32_t j = 0; j < 4; ++j) standSpot2[j] = low16(v[j]);
            break;
        case STAG_STAND_SPOT_3:
            for (int32_t j = 0; j < 4; ++j) standSpot3[j] = low16(v[j]);
            break;
        case STAG_PLACEMENT_2:
            placementFlags2 = static_cast<uint32_t>(v[0]);
            placementCount2 = low16(v[1]);
            break;
        case STAG_DRAW_FLOOR: drawFloor = low16(v[0]); break;
        case STAG_DRAW_FLAG: drawFlag = low16(v[0]); break;
        case STAG_1045_FLAG: tag1045Flag = 1; break;
        case STAG_GAS_COST: gasCost = low16(v[0]); break;
        case STAG_GATHER_SPOT:
            for (int32_t j = 0; j < 3; ++j) gatherSpot[j] = low16(v[j]);
            break;
        case STAG_ALARM_ACTION: alarmAction = low16(v[0]); break;
        case STAG_IS_FLOOR: isFloor = 1; break;
        case STAG_IS_INTERIOR: isInterior = 1; break;
        case STAG_1052_FLAG: tag1052Flag = 1; break;
        case STAG_APPROACH_TILE: approachTiles[v[0]] = {low16(v[1]), low16(v[2])}; break;
        case STAG_1054_FLAG: tag1054Flag = 1; break;
        case STAG_MINIMAP_CLASS: minimapClass = low16(v[0]); break;
        case STAG_PART_EXTRA: setPart(parts[v[0]], v[1], v[2], v[3], 0, v[4]); break;
        case STAG_PART_FULL: setPart(parts[v[0]], v[1], v[2], v[3], v[4], v[5]); break;
        case STAG_WORK_SPOT:
            workSpot[0] = low16(v[0]);
            workSpot[1] = low16(v[1]);
            break;
        case STAG_1059_FLAG: tag1059Flag = 1; break;
        case STAG_AMOUNT_PER_TICK: amountPerTick = low16(v[0]); break;
        case STAG_BLOCKS_SIGHT: blocksSight = 1; break;
        case STAG_NO_COMPUTED_HEIGHT: noComputedHeight = 1; break;
        default: break;
        }
    }
    return refused;
}

int32_t StructureTypeDef::getGasCost(int32_t) const { return gasCost; }

// Entry 0 is the type itself, so 0 serves as "none". The upper bound is tested again here because
// a record can be installed without passing the list check.
int32_t StructureTypeDef::relatedType() const {
    if (relatedEntry <= 0 || relatedEntry >= STRUCTURE_GROUP_ENTRIES) return 0;
    return group[relatedEntry].type;
}

// Prices are tried in order: a group type's nonzero groupPrice, then priceOwned if the player has
// the related structure, then the type's own rule. With groupPrice 0, price 500, priceOwned 300
// and no owned-price rule, a player who has the related structure pays 300 and one without it pays
// 500.
int32_t StructureTypeDef::getCreditCost(int32_t player) const {
    if (groupCount > 1) {
        if (groupPrice != 0) return groupPrice;
        if (relatedEntry != 0 && gStructureManager.findFirstOfType(player, relatedType()) != 0) return priceOwned;
    }
    if (ownedPriceRule == 0) return price;
    // Searches by typeNumber, which no tag sets; the builder and installStructureTypeDef fill it
    // in. A record built by hand needs it before this rule can match.
    return gStructureManager.findFirstOfType(player, typeNumber) != 0 ? priceOwned : price;
}

// A group with a related entry is put down whole just until the player has that related structure.
// This is the same test that makes getCreditCost turn to priceOwned, so the two must change
// together.
int32_t StructureTypeDef::isAllowedForPlayer(int32_t player) const {
    if (groupCount < 2) return 0;
    if (relatedEntry == 0) return 1;
    return gStructureManager.findFirstOfType(player, relatedType()) == 0 ? 1 : 0;
}

// The fourth word of the second and third spots is their key and is not handed back. If both carry
// the wanted key the second wins. All three outputs are written without a test, so none may be
// null.
void StructureTypeDef::getStandSpot(int32_t key, int32_t* x, int32_t* y, int32_t* facing) const {
    const int16_t* spot = key == standSpot2[3] ? standSpot2 : key == standSpot3[3] ? standSpot3 : standSpot1;
    *x = spot[0];
    *y = spot[1];
    *facing = spot[2];
}

const StructureTypeDef& defaultStructureTypeDef() { return gDefaultDef; }

// Numbers 0, 156 and 157 pass the bounds test but still give null, because neither the builder nor
// installStructureTypeDef stores a pointer there.
const StructureTypeDef* structureTypeDef(int32_t type) {
    if (type < 0 || type >= STRUCTURE_REGISTRY_SIZE) return nullptr;
    return gRegistry[type];
}

// Stricter than applyTags, which steps over an unknown tag: here it fails the list, since a
// mistyped tag would otherwise turn its values into tags. Checking stops at the first problem, and
// words after the end tag are not looked at.
bool checkStructureTagList(const int32_t* tags, size_t count, char* why, size_t whySize) {
    size_t i = 0;
    while (i < count) {
        const size_t at = i;
        const int32_t tag = tags[i++];
        if (tag == STAG_END) return true;
        const int32_t n = structureTagValueCount(tag);
        if (n < 0) return refuse(why, whySize, "tag outside the vocabulary", at, tag);
        // The index is already past the tag, so count - i is exactly the number of words left for
        // values.
        if (count - i < static_cast<size_t>(n)) return refuse(why, whySize, "tag without all its values", at, tag);
        const int32_t* v = tags + i;
        i += static_cast<size_t>(n);
        const EntryIndex index = entryIndexOf(tag);
        if (index.value >= 0 && (v[index.value] < 0 || v[index.value] >= index.limit))
            return refuse(why, whySize, "entry index out of range", at, v[index.value]);
        switch (tag) {
        case STAG_RELATED_ENTRY:
            // An entry of 0 passes, as it means no related structure.
            if (v[0] < 0 || v[0] >= STRUCTURE_GROUP_ENTRIES)
                return refuse(why, whySize, "related entry out of range", at, v[0]);
            break;
        case STAG_ANIMATION:
        case STAG_ANIMATION_2:
        case STAG_ANIMATION_3:
            // Zero means no animation and passes without a lookup. Other numbers must already be
            // in the animation table, which is why the animations are built first.
            if (v[0] != 0 && animationDef(v[0]) == nullptr)
                return refuse(why, whySize, "unknown animation", at, v[0]);
            break;
        case STAG_PART:
        case STAG_PART_FACING:
        case STAG_PART_EXTRA:
        case STAG_PART_FULL:
            // The definition is the second value, after the part index; 0 leaves the part empty.
            if (v[1] != 0 && animObjectDef(v[1]) == nullptr)
                return refuse(why, whySize, "unknown animated object", at, v[1]);
            break;
        default: break;
        }
    }
    // Reached when the words run out before an end tag, which includes an empty list.
    return refuse(why, whySize, "no end tag in the list's length", count, static_cast<int32_t>(count));
}

int32_t buildStructureTypeDefinitions() {
    // Reset first so that a second call does not apply the default list over the results of the
    // last one.
    gDefaultDef = StructureTypeDef{};
    size_t defaultCount = 0;
    const int32_t* defaultList = defaultStructureTypeTagList(&defaultCount);
    gDefaultDef.applyTags(defaultList, defaultCount);
    gDefaultDef.objectClass = OBJECT_CLASS_STRUCTURE_TYPE;

    int32_t refused = 0;
    // Emptied before the lists are read, so a type whose list is now refused does not keep its old
    // definition. The records cleared next lose their computed heights too, so computeTypeHeights
    // has to run again after a rebuild.
    for (auto& entry : gRegistry) entry = nullptr;
    for (auto& def : gDefs) def = StructureTypeDef{};
    const StructureTypeTagList* lists = structureTypeTagLists();
    for (int32_t k = 0; k < structureTypeTagListCount(); ++k) {
        const StructureTypeTagList& list = lists[k];
        char why[160];
        // The range test must stay first, since it protects the lookup. When two lists carry the
        // same number the first accepted one keeps it and the later one is refused.
        bool ok = !isEmptyEntry(list.type) && gRegistry[list.type] == nullptr;
        if (!ok) std::snprintf(why, sizeof why, "type %d has no registry entry or is taken", list.type);
        // Runs only for a usable number, so the reason written just above is not overwritten.
        if (ok) ok = checkStructureTagList(list.words, list.count, why, sizeof why);
        if (!ok) {
            std::fprintf(stderr, "nembrel: structure type list %s refused: %s\n", list.name, why);
            ++refused;
            continue;
        }
        StructureTypeDef& def = gDefs[list.type];
        def = StructureTypeDef(list.words, list.count);
        // Every type knows its own number, so the owned-price rule can find
        // structures of it whatever entries the registry leaves empty.
        def.typeNumber = static_cast<uint16_t>(list.type);
        // Published last, once the record is complete and numbered.
        gRegistry[list.type] = &def;
    }
    return refused;
}

// Looks at action 0 of the main animation and takes one frame per tile of the square footprint.
void computeTypeHeights() {
    for (int32_t type = 1; type < STRUCTURE_REGISTRY_END; ++type) {
        if (gRegistry[type] == nullptr) continue;
        StructureTypeDef& def = gDefs[type];
        // Zeroed before the tests below, so each early exit leaves 0 and not a height from an
        // earlier run.
        def.computedHeight = 0;
        if (def.animation == 0 || def.noComputedHeight != 0) continue;
        const AnimationDef* animation = animationDef(static_cast<int32_t>(def.animation));
        const AnimationAction* action = animation != nullptr ? animation->action(0) : nullptr;
        if (action == nullptr) continue;
        // Only start-up sets keep their frame records.
        const int32_t set = action->spriteSet;
        if (set < 1 || set >= FIRST_CACHE_SLOT) continue;
        const int32_t images = gGfxManager.setHead(set).imageCount;
        // A footprint of 3 covers 9 frames, counted from the action's first image.
        const int32_t frames = def.footprint * def.footprint;
        int32_t tallest = 0;
        // Bounded by the set's size as well: with first image 10, footprint 2 and a set of 12
        // images, frames 10 and 11 are measured and the other two are not.
        for (int32_t k = action->firstImage; k < action->firstImage + frames && k < images; ++k) {
            // Turns the position inside the set into the number used across all sets, which
            // indexes the header table. The range test after it keeps that access inside the
            // table.
            const int32_t number = gImageTables.setFirstImage[set] + k;
            if (number < 1 || number >= HEADER_NUMBER_COUNT) break;
            const ImageHeader& header = gImageTables.headers[number];
            if (header.contentFlag != 0 && header.height > tallest) tallest = header.height;
        }
        def.computedHeight = static_cast<int16_t>(tallest);
    }
}

// Replaces whatever the number held, without running the list check on the record.
bool installStructureTypeDef(int32_t type, const StructureTypeDef& def) {
    if (type < 1 || type > STRUCTURE_TYPE_LAST) return false;
    gDefs[type] = def;
    // Overrides the number copied from def, so a definition taken from another type searches for
    // its own structures under the owned-price rule.
    gDefs[type].typeNumber = static_cast<uint16_t>(type);
    gRegistry[type] = &gDefs[type];
    return true;
}

// Zeroes the record as well as the pointer, so a pointer obtained earlier then reads an empty
// definition.
void clearStructureTypeDef(int32_t type) {
    if (type < 1 || type > STRUCTURE_TYPE_LAST) return;
    gDefs[type] = StructureTypeDef{};
    gRegistry[type] = nullptr;
}

// Gaps inside the range also give 0: items 405 to 407, for example, belong to no type.
int32_t itemIdToStructureType(int32_t item) {
    if (item < BUILD_ITEM_FIRST || item > BUILD_ITEM_LAST) return 0;
    return ITEM_TYPES[static_cast<size_t>(item - BUILD_ITEM_FIRST)];
}

int32_t structureTypeToItemId(int32_t type) {
    if (type < 1 || type > STRUCTURE_TYPE_LAST) return 0;
    return BUILD_ITEMS[static_cast<size_t>(type)];
}

// An item without a type becomes 0, whose registry entry is null, so no separate test is needed.
// The result is also null when the type exists but its list was refused.
const StructureTypeDef* structureDefForItemId(int32_t item) { return structureTypeDef(itemIdToStructureType(item)); }
