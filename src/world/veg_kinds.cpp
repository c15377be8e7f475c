/*
 * Parses tag lists into a static table of plant definitions and answers lookups by kind number or
 * item id. The default list is parsed first, because the constructor starts each later definition
 * as a copy of it and then applies the tags in order. A definition takes its kind number from its
 * own address in the table, so one built elsewhere keeps kind 0 and vegKindDef does not hand it
 * out. The translations between kinds and item ids go through a separate constant table and need
 * no definition to be built.
 */
#include "world/veg_kinds.h"

#include <new>

#include "content/veg_kind_tag_lists.h"
#include "gfx/animation_defs.h"
#include "world/vegetation_manager.h"

namespace {

VegKindDef gDefaultDef;
VegKindDef gKindDefs[VEG_KIND_REGISTRY_SIZE];

// The registry: the address of each kind's definition, fixed when the
// program is built, so a definition finds its kind before it reads a tag.
constexpr bool hasKind(int32_t k) { return k >= 1 && k < VEG_KIND_REGISTRY_SIZE && k != 11; }

// Gives the address whether or not the definition there has been built; vegKindDef adds that test.
const VegKindDef* registryEntry(int32_t k) { return hasKind(k) ? &gKindDefs[k] : nullptr; }

struct ItemIdRow {
    int32_t kind;
    int32_t itemId;
};

constexpr ItemIdRow ITEM_IDS[VEG_KIND_COUNT] = {
    {1, 40},   {2, 41},   {3, 42},   {4, 43},   {5, 460},  {6, 461},  {7, 27},   {8, 16},   {9, 451},
    {10, 454}, {12, 470}, {13, 51},  {14, 489}, {15, 537}, {16, 541}, {17, 545}, {18, 546},
};

// The moon plants' ids: four each, the offset being the variant.
constexpr int32_t MOON_GRASS_FIRST_ID = 537;
constexpr int32_t MOON_FLOWERS_FIRST_ID = 541;
constexpr int32_t MOON_ID_VARIANTS = 4;

// The end is exclusive: 537 to 540 are moon grass and 541 to 544 moon flowers, so the two ranges
// meet without overlapping.
bool inRange(int32_t id, int32_t first) { return id >= first && id < first + MOON_ID_VARIANTS; }

}  // namespace

bool isVegFlagTag(uint32_t tag) {
    return tag == VEG_TAG_WALKABLE_MARK || tag == VEG_TAG_WEED || tag == VEG_TAG_SHOOTABLE || tag == VEG_TAG_PASSABLE;
}

bool isVegTag(uint32_t tag) {
    switch (tag) {
    case VEG_TAG_END:
    case VEG_TAG_ANIMATION:
    case VEG_TAG_HIT_POINTS:
    case VEG_TAG_TARGET_PRIORITY:
    case VEG_TAG_61:
    case VEG_TAG_TOOLTIP: return true;
    default: return (tag >= VEG_TAG_FOOTPRINT && tag <= VEG_TAG_PASSABLE);
    }
}

VegKindDef::VegKindDef(const uint32_t* tags, size_t count) {
    // The temporary that buildVegKindDefinitions assigns to the default takes this branch too: it
    // copies the freshly cleared default, matches no registry address and ends with kind 0.
    if (this != &gDefaultDef) {
        *this = gDefaultDef;
        kind = 0;
        for (int32_t k = 1; k < VEG_KIND_REGISTRY_SIZE; ++k)
            if (registryEntry(k) == this) kind = static_cast<uint16_t>(k);
    }
    objectClass = OBJECT_CLASS_VEG_KIND;
    size_t i = 0;
    while (tags != nullptr && i < count) {
        const uint32_t tag = tags[i++];
        if (tag == VEG_TAG_END) return;
        if (isVegFlagTag(tag)) {
            switch (tag) {
            case VEG_TAG_WALKABLE_MARK: walkableMark = 1; break;
            case VEG_TAG_WEED: weed = 1; break;
            case VEG_TAG_SHOOTABLE: shootable = 1; break;
            default: passable = 1; break;
            }
            continue;
        }
        // A tag the table does not know is skipped as if it had no value.
        if (!isVegTag(tag)) continue;
        // A list that breaks off right after a tag yields the value 0, and the step past the end
        // then stops the loop.
        const uint32_t value = i < count ? tags[i] : 0;
        ++i;
        // The low 16 bits are read as signed, so 0xFFFF becomes -1; the animation id alone uses
        // the full word.
        const int16_t v = static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
        switch (tag) {
        case VEG_TAG_ANIMATION: animation = animationDef(static_cast<int32_t>(value)); break;
        case VEG_TAG_HIT_POINTS: hitPoints = v; break;
        case VEG_TAG_INITIAL_STAGE: initialStage = v; break;
        case VEG_TAG_FOOTPRINT: footprintSize = v; break;
        case VEG_TAG_SPREAD_DELAY: spreadDelay = v; break;
        case VEG_TAG_SPREAD_FAR: spreadRangeFar = v; break;
        case VEG_TAG_SPREAD_NEAR: spreadRangeNear = v; break;
        case VEG_TAG_SPREAD_MODE: spreadMode = v; break;
        case VEG_TAG_SPREADS_PER_STAGE: spreadsPerStage = v; break;
        case VEG_TAG_GROWTH_INTERVAL: growthInterval = v; break;
        case VEG_TAG_PHASE_INTERVAL: phaseInterval = v; break;
        case VEG_TAG_RESERVE: reserve = v; break;
        case VEG_TAG_SPREADING_VARIANT: spreadingVariant = v; break;
        case VEG_TAG_GLOW_FRAME: glowFrame = v; break;
        case VEG_TAG_BREEZE_FRAMES: breezeFrames = v; break;
        case VEG_TAG_MATURE_STAGE: matureStage = v; break;
        case VEG_TAG_AFTER_LIFE: afterLife = v; break;
        case VEG_TAG_TOOLTIP: tooltip = v; break;
        case VEG_TAG_61: tag61 = v; break;
        case VEG_TAG_TARGET_PRIORITY: targetPriority = v; break;
        default: break;
        }
    }
}

int32_t buildVegKindDefinitions() {
    size_t count = 0;
    const uint32_t* list = defaultVegKindTagList(&count);
    // Cleared first because the next constructor copies it: without this a second build would
    // inherit values from the first.
    gDefaultDef = VegKindDef{};
    gDefaultDef = VegKindDef(list, count);
    // Built in place: the constructor looks its own address up in the registry.
    for (VegKindDef& d : gKindDefs) d = VegKindDef{};
    int32_t built = 0;
    const VegKindTagList* lists = vegKindTagLists();
    for (int32_t n = 0; n < vegKindTagListCount(); ++n) {
        const VegKindTagList& l = lists[n];
        // A skipped list still uses up its position n, so the animation ids of the later lists do
        // not shift.
        if (!hasKind(l.kind)) continue;
        // The kind's animation comes just before it.
        buildAnimationDefinition(ANIM_VEG_FIRST + n);
        VegKindDef* def = &gKindDefs[l.kind];
        // Assigning from a temporary would leave kind 0, since the temporary lies outside the
        // registry, and vegKindDef would then return null for the kind.
        def->~VegKindDef();
        new (def) VegKindDef(l.words, l.count);
        ++built;
    }
    return built;
}

const VegKindDef& defaultVegKindDef() { return gDefaultDef; }

const VegKindDef* vegKindDef(int32_t kind) {
    const VegKindDef* d = registryEntry(kind);
    // A kind whose definition was never built has no kind number yet.
    return d != nullptr && d->kind == kind ? d : nullptr;
}

const VegKindDef* VegetationManager::defOfKind(int32_t kind) { return vegKindDef(kind); }

int32_t VegetationManager::kindOfItemId(int32_t itemId) {
    // The ranges come first because the table holds just the first id of each moon plant: 538 is
    // in no row but is moon grass.
    if (inRange(itemId, MOON_GRASS_FIRST_ID)) return VEG_MOON_GRASS;
    if (inRange(itemId, MOON_FLOWERS_FIRST_ID)) return VEG_MOON_FLOWERS;
    for (const ItemIdRow& row : ITEM_IDS)
        if (row.itemId == itemId) return row.kind;
    return 0;
}

int32_t VegetationManager::itemIdOfKind(int32_t kind) {
    for (const ItemIdRow& row : ITEM_IDS)
        if (row.kind == kind) return row.itemId;
    return 0;
}

int32_t VegetationManager::footprintOfKind(int32_t kind, int32_t mode) {
    // Below mode 2 the answer is one tile even for an unknown kind; from mode 2 on an unknown kind
    // gives 0.
    if (mode < 2) return 1;
    const VegKindDef* def = vegKindDef(kind);
    return def != nullptr ? def->footprintSize : 0;
}
