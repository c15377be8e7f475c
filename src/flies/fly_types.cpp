/*
 * Turns the tag lists of the fly types into definitions that are looked up by type number, and the
 * animation scripts those lists name into animation definitions. The build clears its tables,
 * makes the default definition, then for each list builds its animations and lays its values over
 * a copy of the default. Definitions hold pointers into the shared animation table, so types that
 * name the same animation share one entry. Lookups give null until the build has run, and for
 * numbers without a list.
 */
#include "flies/fly_types.h"

#include <cstdio>
#include <cstring>

#include "content/fly_animation_scripts.h"
#include "content/fly_type_tag_lists.h"
#include "gfx/animation_def.h"
#include "gfx/animation_defs.h"

namespace {

FlyTypeDef gDefaultDef;
FlyTypeDef gDefs[FLY_TYPE_TABLE_SIZE];
// Null marks a type without a list; other entries point into gDefs, whose storage stays in place
// when everything is rebuilt.
const FlyTypeDef* gTypeTable[FLY_TYPE_TABLE_SIZE];
AnimationDef gFlyAnimationDefs[FLY_ANIMATION_COUNT];
bool gAnimationBuilt[FLY_ANIMATION_COUNT];

// The constructor compares its list with this pointer to recognise the default's own list, so it
// goes by address and not by content.
const uint32_t* defaultList() {
    size_t count = 0;
    return defaultFlyTypeTagList(&count);
}

// Keeps the low half of the word: 70000 becomes 4464.
uint16_t low16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

// Builds the script of an animation once; a script that fails its check
// leaves the definition without actions.
int32_t buildAnimation(uint32_t id) {
    if (id == FLY_ANIM_NONE || id >= FLY_ANIMATION_COUNT || gAnimationBuilt[id]) return 0;
    // Marked before the script is looked up and checked, so an animation named by several types is
    // tried once and a refusal is reported and counted once.
    gAnimationBuilt[id] = true;
    const FlyAnimationScript* s = flyAnimationScript(static_cast<int32_t>(id));
    if (s == nullptr) return 0;
    char why[160];
    if (!checkAnimationScript(s->bytes, s->size, false, false, why, sizeof why)) {
        std::fprintf(stderr, "nembrel: fly animation %s (%d) refused: %s\n", s->name, s->id, why);
        return 1;
    }
    AnimationDef::initFromScript(&gFlyAnimationDefs[id], s->bytes, s->size);
    return 0;
}

// The values of tags 2 and 5007 of a list.
void animationsOf(const uint32_t* tags, size_t count, uint32_t* main, uint32_t* second) {
    *main = 0;
    *second = 0;
    // This walk must step as the constructor's does. FLY_TAG_BLOCKS_TILE has no value word, and
    // reading one would take the next tag for a value and shift the rest of the list. When a tag
    // is repeated, the last value stands.
    size_t i = 0;
    while (i < count) {
        const uint32_t tag = tags[i++];
        if (tag == FLY_TAG_END) return;
        if (tag == FLY_TAG_BLOCKS_TILE) continue;
        const uint32_t value = i < count ? tags[i] : 0;
        ++i;
        if (tag == FLY_TAG_ANIMATION) *main = value;
        if (tag == FLY_TAG_SECOND_ANIMATION) *second = value;
    }
}

}  // namespace

FlyTypeDef::FlyTypeDef(const uint32_t* tags, size_t count) {
    // The copy comes first so that the list's values override it. The default's own list skips it
    // and starts from the member initialisers.
    if (tags != defaultList()) *this = gDefaultDef;
    objectClass = OBJECT_CLASS_FLY_TYPE;
    size_t i = 0;
    while (i < count) {
        const uint32_t tag = tags[i++];
        if (tag == FLY_TAG_END) return;
        if (tag == FLY_TAG_BLOCKS_TILE) {
            blocksTile = 1;
            continue;
        }
        // A list that ends right after a tag gives that tag the value 0 and is not read past its
        // end.
        const uint32_t v = i < count ? tags[i] : 0;
        ++i;
        switch (tag) {
        // The pointer depends on the id alone, so a refused script still gives a definition, one
        // without actions. An id outside the table gives null.
        case FLY_TAG_ANIMATION: animation = flyAnimationDef(static_cast<int32_t>(v)); break;
        case FLY_TAG_SECOND_ANIMATION: secondAnimation = flyAnimationDef(static_cast<int32_t>(v)); break;
        case FLY_TAG_MOVEMENT_MODE: movementMode = low16(v); break;
        case FLY_TAG_ARC_STYLE: arcStyle = low16(v); break;
        case FLY_TAG_TRAIL_TYPE: trailType = low16(v); break;
        case FLY_TAG_RESERVED_5002: reserved5002 = low16(v); break;
        case FLY_TAG_LAUNCH_SPEED: launchSpeed = low16(v); break;
        case FLY_TAG_LAUNCH_ANGLE: launchAngle = low16(v); break;
        // A listed value of 25,000,000 becomes a speed of about 2.5.
        case FLY_TAG_SPEED: speed = static_cast<float>(v) * FLY_SPEED_SCALE; break;
        case FLY_TAG_RESERVED_5006: reserved5006 = low16(v); break;
        case FLY_TAG_TRAIL_LEVEL: trailLevel = low16(v); break;
        case FLY_TAG_TRAIL_PERIOD: trailPeriod = low16(v); break;
        case FLY_TAG_DRAW_FLAGS: drawFlags = low16(v); break;
        case FLY_TAG_HANDLER_RUNS: handlerRuns = low16(v); break;
        case FLY_TAG_SHADOW_SIZE: shadowSize = low16(v); break;
        case FLY_TAG_HIT_POINTS: hitPoints = v; break;
        case FLY_TAG_TARGET_PRIORITY: targetPriority = low16(v); break;
        case FLY_TAG_RESERVED_5015: reserved5015 = low16(v); break;
        case FLY_TAG_DAMAGE: damage = v; break;
        case FLY_TAG_GROUND_LAYER: groundLayer = low16(v); break;
        case FLY_TAG_LIGHT: light = low16(v); break;
        case FLY_TAG_BODY_HEIGHT: bodyHeight = low16(v); break;
        case FLY_TAG_RESERVED_5019: reserved5019 = low16(v); break;
        case FLY_TAG_EFFECT_SLOTS: effectSlots = low16(v); break;
        default: break;  // the lists hold no other tag
        }
    }
}

const FlyTypeDef* flyTypeDef(int32_t type) {
    return type >= 1 && type < FLY_TYPE_TABLE_SIZE ? gTypeTable[type] : nullptr;
}

const FlyTypeDef& defaultFlyTypeDef() { return gDefaultDef; }

AnimationDef* flyAnimationDef(int32_t id) {
    return id > FLY_ANIM_NONE && id < FLY_ANIMATION_COUNT ? &gFlyAnimationDefs[id] : nullptr;
}

int32_t buildFlyTypeDefinitions() {
    std::memset(static_cast<void*>(gFlyAnimationDefs), 0, sizeof gFlyAnimationDefs);
    // Cleared together with the definitions above: a flag left set would make buildAnimation skip
    // an animation that has just been zeroed.
    for (bool& built : gAnimationBuilt) built = false;
    for (const FlyTypeDef*& entry : gTypeTable) entry = nullptr;

    size_t defaultCount = 0;
    const uint32_t* list = defaultFlyTypeTagList(&defaultCount);
    gDefaultDef = FlyTypeDef{};
    // Must be complete before the loop below, since the constructor copies gDefaultDef for each
    // type's list.
    gDefaultDef = FlyTypeDef(list, defaultCount);

    int32_t refused = 0;
    const FlyTypeTagList* lists = flyTypeTagLists();
    for (int32_t k = 0; k < flyTypeTagListCount(); ++k) {
        const FlyTypeTagList& l = lists[k];
        if (l.type < 1 || l.type >= FLY_TYPE_TABLE_SIZE) continue;
        uint32_t main = 0;
        uint32_t second = 0;
        animationsOf(l.words, l.count, &main, &second);
        refused += buildAnimation(main);
        refused += buildAnimation(second);
        gDefs[l.type] = FlyTypeDef(l.words, l.count);
        gTypeTable[l.type] = &gDefs[l.type];
    }
    return refused;
}
