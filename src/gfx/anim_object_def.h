#pragma once
// Definitions of animated map objects (doors, lights, machines, furniture):
// built at start-up from tag lists, named by number through a registry.
#include <cstddef>
#include <cstdint>

#include "peeps/world_object.h"

struct AnimationDef;

// Tags of the lists; any other tag is one word of nothing.
enum AnimObjectTag : int32_t {
    TAG_END = 1,
    TAG_ANIMATION = 2,
    TAG_DRAW_OFFSET = 2000,  // two values: x, y
    TAG_FOOTPRINT = 2001,    // (dx, dy) pairs up to FOOTPRINT_END
    TAG_GLOW_FRAME = 2004,
    TAG_START_ACTIONS = 2005,
    TAG_PICKABLE = 2006,
    TAG_CHILD = 2007,
    TAG_ATTACH_POINT = 2008,
    TAG_DRAW_IMMEDIATELY = 2009,  // no value
    TAG_RELINK_EACH_TICK = 2010,  // no value
    TAG_DRAW_LAYER = 2011,
};

constexpr int32_t FOOTPRINT_END = 2147483647;
// childDef: not put into its tile's chain.
constexpr int16_t CHILD_NOT_CHAINED = -1;

// Definition numbers 1-380; 0, 78 and 198 name none.
constexpr int32_t ANIM_OBJECT_REGISTRY_SIZE = 381;

struct AnimObjectDef {
    ObjectClass objectClass = OBJECT_CLASS_ANIM_OBJECT;
    AnimationDef* animation = nullptr;  // the tag's value is an AnimationId
    int16_t drawOffsetX = 0;
    int16_t drawOffsetY = 0;
    uint16_t glowFrame = 0;
    uint16_t startActions = 0;  // starts on a random one of its first startActions actions
    uint16_t pickable = 0;
    int16_t childDef = 0;       // -1 not chained, 0 no child, above 0 a child's definition
    uint16_t attachPoint = 0;   // for a child: the parent image's point it is drawn at
    uint16_t drawImmediately = 0;
    uint16_t relinkEachTick = 0;
    uint16_t drawLayer = 0;
    // (dx, dy) pairs inside the tag list, footprintPairs of them; null
    // without the tag.
    const int32_t* footprint = nullptr;
    int32_t footprintPairs = 0;

    AnimObjectDef() = default;
    // A copy of the default definition with the list's tags applied.
    AnimObjectDef(const int32_t* tags, size_t count);

    // Applies a tag list (ended by tag 1 or by its last word).
    void applyTags(const int32_t* tags, size_t count);
};

// The definition every other one starts from: (2005, 1), (2006, 1), layer 1.
extern AnimObjectDef gDefaultAnimObjectDef;

// The definition of a number, or null (0, 78, 198, unused, out of range).
const AnimObjectDef* animObjectDef(int32_t number);
// Puts a definition under a number (the start-up build and tests); false
// for 0, 78, 198 and numbers out of range. clearAnimObjectDef empties one.
bool installAnimObjectDef(int32_t number, const AnimObjectDef& def);
void clearAnimObjectDef(int32_t number);

// Checks a tag list: known tags, complete values, a footprint with its end,
// an animation that exists and start actions within it. Writes the reason
// to why on failure.
bool checkAnimObjectTagList(const int32_t* tags, size_t count, char* why, size_t whySize);

// Refuses (with a message, emptying the number) every definition whose
// child is missing or whose children lead back to a definition already
// met, which would create objects without end. Returns the number refused.
int32_t checkAnimObjectChildren();

// Builds the default and every numbered definition of src/content, refusing
// (with a message, leaving the number empty) a list that fails its check or
// whose children lead back to it. Returns the number refused.
int32_t buildAnimObjectDefinitions();
