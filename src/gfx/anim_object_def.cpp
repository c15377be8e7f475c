/*
 * Turns lists of tagged words into the definitions of animated objects and keeps them in a
 * registry by number. The build makes the shared default first, because each definition starts as
 * a copy of it, then checks, reads and installs one list after another. Checking and reading are
 * separate walks over the same words: the check refuses a malformed list, while the reader
 * tolerates anything. Child links are followed only when all lists are in, since a child may be
 * listed after its parent. Refused definitions are reported on stderr and counted, and the rest
 * stay usable.
 */
#include "gfx/anim_object_def.h"

#include <cstdio>

#include "content/anim_object_tag_lists.h"
#include "content/animation_scripts.h"
#include "gfx/animation_defs.h"

AnimObjectDef gDefaultAnimObjectDef;

namespace {

// Storage and registry are apart: a null entry in gRegistry means that the number is not in use,
// whatever its storage still holds. Installing a number again overwrites the storage in place, so
// pointers already handed out see the new values.
AnimObjectDef gNumberedDefs[ANIM_OBJECT_REGISTRY_SIZE];
const AnimObjectDef* gRegistry[ANIM_OBJECT_REGISTRY_SIZE];

// Words of value after a tag; -1 for the footprint's list, -2 for a tag
// the lists do not use.
int32_t valueWords(int32_t tag) {
    // Must agree with what applyTags() reads for each tag, or the check would take values for tags
    // and pass lists that are read differently.
    switch (tag) {
    case TAG_ANIMATION:
    case TAG_GLOW_FRAME:
    case TAG_START_ACTIONS:
    case TAG_PICKABLE:
    case TAG_CHILD:
    case TAG_ATTACH_POINT:
    case TAG_DRAW_LAYER: return 1;
    case TAG_DRAW_OFFSET: return 2;
    case TAG_DRAW_IMMEDIATELY:
    case TAG_RELINK_EACH_TICK: return 0;
    case TAG_FOOTPRINT: return -1;
    default: return -2;
    }
}

// The action slots of the definition a script builds; 0 when there is none.
int32_t scriptCapacity(int32_t id) {
    const AnimationScript* scripts = animationScripts();
    for (int32_t i = 0; i < animationScriptCount(); ++i)
        if (scripts[i].id == id) return scripts[i].large ? ANIMATION_LARGE_CAPACITY : ANIMATION_SMALL_CAPACITY;
    return 0;
}

// Returns false in every case, so that a check can report and fail in one statement. The reason is
// optional and is cut to the caller's buffer.
bool refuse(char* why, size_t whySize, const char* text, size_t at) {
    if (why != nullptr && whySize > 0) std::snprintf(why, whySize, "%s at word %zu", text, at);
    return false;
}

// Also the only range test before a number indexes the arrays in installAnimObjectDef() and the
// build, so the registry size must stay above 380.
bool isReservedNumber(int32_t number) { return number <= 0 || number == 78 || number == 198 || number > 380; }

}  // namespace

AnimObjectDef::AnimObjectDef(const int32_t* tags, size_t count) {
    *this = gDefaultAnimObjectDef;
    applyTags(tags, count);
    objectClass = OBJECT_CLASS_ANIM_OBJECT;
}

void AnimObjectDef::applyTags(const int32_t* tags, size_t count) {
    size_t i = 0;
    // A value missing at the end of the list reads as 0 and never runs past count.
    auto value = [&]() { return i < count ? tags[i++] : 0; };
    while (i < count) {
        const int32_t tag = tags[i++];
        switch (tag) {
        case TAG_END: return;
        case TAG_ANIMATION: animation = animationDef(value()); break;
        case TAG_DRAW_OFFSET:
            drawOffsetX = static_cast<int16_t>(value());
            drawOffsetY = static_cast<int16_t>(value());
            break;
        case TAG_FOOTPRINT:
            // Points into the caller's list and copies nothing, so the words must live as long as
            // the definition and its copies.
            footprint = tags + i;
            footprintPairs = 0;
            // Only the first word of a pair is tested for the end. The words 0, 0, 1, 0,
            // FOOTPRINT_END give two pairs, and reading goes on behind the end value.
            while (i + 1 < count && tags[i] != FOOTPRINT_END) {
                i += 2;
                ++footprintPairs;
            }
            // Past the end value, or past a last word that is no whole pair.
            i = i < count && tags[i] == FOOTPRINT_END ? i + 1 : count;
            break;
        case TAG_GLOW_FRAME: glowFrame = static_cast<uint16_t>(value()); break;
        case TAG_START_ACTIONS: startActions = static_cast<uint16_t>(value()); break;
        case TAG_PICKABLE: pickable = static_cast<uint16_t>(value()); break;
        case TAG_CHILD: childDef = static_cast<int16_t>(value()); break;
        case TAG_ATTACH_POINT: attachPoint = static_cast<uint16_t>(value()); break;
        case TAG_DRAW_IMMEDIATELY: drawImmediately = 1; break;
        case TAG_RELINK_EACH_TICK: relinkEachTick = 1; break;
        case TAG_DRAW_LAYER: drawLayer = static_cast<uint16_t>(value()); break;
        default: break;  // one word of nothing
        }
    }
}

const AnimObjectDef* animObjectDef(int32_t number) {
    return number >= 0 && number < ANIM_OBJECT_REGISTRY_SIZE ? gRegistry[number] : nullptr;
}

bool installAnimObjectDef(int32_t number, const AnimObjectDef& def) {
    if (isReservedNumber(number)) return false;
    // Copied, so the caller's definition may be a local one, as it is in the build. A definition
    // already under the number is replaced.
    gNumberedDefs[number] = def;
    gRegistry[number] = &gNumberedDefs[number];
    return true;
}

void clearAnimObjectDef(int32_t number) {
    if (number >= 0 && number < ANIM_OBJECT_REGISTRY_SIZE) gRegistry[number] = nullptr;
}

bool checkAnimObjectTagList(const int32_t* tags, size_t count, char* why, size_t whySize) {
    size_t i = 0;
    while (i < count) {
        const size_t at = i;
        const int32_t tag = tags[i++];
        // The list is good as soon as its end tag is met; words behind it are not looked at, and
        // applyTags() stops there too.
        if (tag == TAG_END) return true;
        const int32_t words = valueWords(tag);
        if (words == -2) return refuse(why, whySize, "unknown tag", at);
        if (words == -1) {
            while (i < count && tags[i] != FOOTPRINT_END) {
                // The position reported is that of the lone word, not of the footprint tag.
                if (i + 1 >= count || tags[i + 1] == FOOTPRINT_END) return refuse(why, whySize, "footprint with half a pair", i);
                i += 2;
            }
            if (i >= count) return refuse(why, whySize, "footprint without its end", at);
            ++i;
            continue;
        }
        // i never exceeds count here, so the unsigned difference cannot wrap.
        if (count - i < static_cast<size_t>(words)) return refuse(why, whySize, "tag without its value", at);
        const int32_t v = words > 0 ? tags[i] : 0;
        i += static_cast<size_t>(words);
        if (tag == TAG_ANIMATION && scriptCapacity(v) == 0) return refuse(why, whySize, "unknown animation", at);
        if (tag == TAG_START_ACTIONS && v < 1) return refuse(why, whySize, "no start actions", at);
    }
    return refuse(why, whySize, "no end", count);
}

int32_t buildAnimObjectDefinitions() {
    gDefaultAnimObjectDef = AnimObjectDef{};
    // Set before the default list is applied, so that the list can still choose another layer.
    gDefaultAnimObjectDef.drawLayer = 1;
    size_t defaultCount = 0;
    const int32_t* defaultList = defaultAnimObjectTagList(&defaultCount);
    gDefaultAnimObjectDef.applyTags(defaultList, defaultCount);
    gDefaultAnimObjectDef.objectClass = OBJECT_CLASS_ANIM_OBJECT;

    int32_t refused = 0;
    // Emptied first, so that a repeated build does not find its own earlier entries and refuse
    // each number as taken.
    for (auto& entry : gRegistry) entry = nullptr;
    const AnimObjectTagList* lists = animObjectTagLists();
    for (int32_t k = 0; k < animObjectTagListCount(); ++k) {
        const AnimObjectTagList& list = lists[k];
        char why[160];
        // The reserved test must come first, as it keeps a bad number from indexing gRegistry.
        bool ok = !isReservedNumber(list.number) && gRegistry[list.number] == nullptr;
        if (!ok) std::snprintf(why, sizeof why, "number %d is reserved or taken", list.number);
        if (ok) ok = checkAnimObjectTagList(list.words, list.count, why, sizeof why);
        AnimObjectDef def = ok ? AnimObjectDef(list.words, list.count) : AnimObjectDef{};
        // The id is the animation's place in gAnimationDefs. It is taken from the finished
        // definition, not the list, so an animation or start actions inherited from the default
        // are checked as well.
        const int32_t animationId = def.animation != nullptr ? static_cast<int32_t>(def.animation - gAnimationDefs) : 0;
        if (ok && animationId != 0 && def.startActions > scriptCapacity(animationId)) {
            std::snprintf(why, sizeof why, "more start actions than its animation has");
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "nembrel: animated object %s refused: %s\n", list.name, why);
            ++refused;
            continue;
        }
        installAnimObjectDef(list.number, def);
    }

    return refused + checkAnimObjectChildren();
}

int32_t checkAnimObjectChildren() {
    int32_t refused = 0;
    // A child must exist, and following children must end: a definition
    // that leads back to itself would create objects without end.
    for (int32_t n = 1; n < ANIM_OBJECT_REGISTRY_SIZE; ++n) {
        if (gRegistry[n] == nullptr) continue;
        int32_t child = gRegistry[n]->childDef;
        int32_t steps = 0;
        // Follows the chain until a child of 0 or less ends it. With 5 naming 9 and 9 naming none,
        // it stops after one step; with 9 naming 5 again, the step limit stops it with child still
        // above 0, and that marks the fault.
        while (child > 0 && steps < ANIM_OBJECT_REGISTRY_SIZE) {
            const AnimObjectDef* c = animObjectDef(child);
            if (c == nullptr) break;
            child = c->childDef;
            ++steps;
        }
        if (child > 0) {
            std::fprintf(stderr, "nembrel: animated object %d refused: its children %s\n", n,
                         steps >= ANIM_OBJECT_REGISTRY_SIZE ? "lead back to a definition" : "name no definition");
            // One pass is enough: a lower number whose chain runs through this one met the same
            // break or loop and was refused already, and a higher one will find this entry empty.
            clearAnimObjectDef(n);
            ++refused;
        }
    }
    return refused;
}
