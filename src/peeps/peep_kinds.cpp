/*
 * Turns tag lists into the definitions of peep and robot kinds and looks them up by kind number.
 * The build makes the default definition first, because each list is applied on top of a copy of
 * it. A list is checked in full before anything is constructed from it, and the result is copied
 * into static storage that the kind table points to. Robot lists are read twice, once for the tags
 * shared with peeps and once for the parts. The checker and both readers step through the same
 * words, so they must agree on how many values each tag takes.
 */
#include "peeps/peep_kinds.h"

#include <cstdio>

#include "content/peep_kind_tag_lists.h"
#include "gfx/animation_defs.h"

PeepKindDef gDefaultPeepKindDef;

namespace {

// Each kind has room in both arrays, and gKindTable points to the one installed last, or is null
// when the kind has no definition.
PeepKindDef gPeepDefs[PEEP_KIND_COUNT];
RobotKindDef gRobotDefs[PEEP_KIND_COUNT];
const PeepKindDef* gKindTable[PEEP_KIND_COUNT];

// Words of value after a tag; 0 for the tags of no value.
size_t valueWords(int32_t tag) {
    // These counts must match the number of value() calls made for each tag by the two readers. If
    // they differ, a value is taken for the next tag and the rest of the list is misread.
    switch (tag) {
    case PEEP_TAG_ANIMATION:
    case PEEP_TAG_SET_FLAG:
    case PEEP_TAG_CLEAR_FLAG:
    case PEEP_TAG_MOVE_DELAY:
    case PEEP_TAG_HIT_POINTS:
    case PEEP_TAG_SHADOW:
    case PEEP_TAG_WANDER_RADIUS:
    case PEEP_TAG_COMMANDED_PARTS:
    case PEEP_TAG_VISITOR:
    case PEEP_TAG_TARGET_WEIGHT:
    case PEEP_TAG_BODY_HEIGHT:
    case PEEP_TAG_LIT: return 1;
    case PEEP_TAG_PART: return 2;
    case PEEP_TAG_PART_PLAN: return 6;
    default: return 0;
    }
}

// Returns false so that a check can fail and give its reason in one statement, such as "no end at
// word 12". A null or empty buffer just goes without the text.
bool refuse(char* why, size_t whySize, const char* text, size_t at) {
    if (why != nullptr && whySize > 0) std::snprintf(why, whySize, "%s at word %zu", text, at);
    return false;
}

bool isValidKind(int32_t kind) { return kind >= 0 && kind < PEEP_KIND_COUNT; }

}  // namespace

// Copies the default as it stands at this moment; a later change to it does not reach definitions
// already built.
PeepKindDef::PeepKindDef(const int32_t* tags, size_t count) {
    *this = gDefaultPeepKindDef;
    applyTags(tags, count);
}

void PeepKindDef::applyTags(const int32_t* tags, size_t count) {
    size_t i = 0;
    // Past the last word this gives 0, so a list cut short does not read beyond its end.
    auto value = [&]() { return i < count ? tags[i++] : 0; };
    while (i < count) {
        const int32_t tag = tags[i++];
        switch (tag) {
        case PEEP_TAG_END: return;
        case PEEP_TAG_ANIMATION: animation = animationDef(value()); break;
        case PEEP_TAG_SET_FLAG:
        case PEEP_TAG_CLEAR_FLAG: {
            const int32_t n = value();
            // Flags are numbered from 1, so flag 8 is flags[7]; other numbers are ignored.
            // Clearing matters because the default may have set the flag.
            if (n >= 1 && n <= PEEP_KIND_FLAGS) flags[n - 1] = tag == PEEP_TAG_SET_FLAG ? 1 : 0;
            break;
        }
        case PEEP_TAG_MOVE_DELAY: moveDelay = static_cast<uint16_t>(value()); break;
        case PEEP_TAG_HIT_POINTS: maxHitPoints = value(); break;
        case PEEP_TAG_SHADOW: shadowSize = static_cast<uint16_t>(value()); break;
        case PEEP_TAG_WANDER_RADIUS: wanderRadius = static_cast<uint16_t>(value()); break;
        case PEEP_TAG_VISITOR:
            // The marks are set here and not cleared, so one set by the default list carries over
            // to every kind.
            switch (value()) {
            case 1: isAndroidKind = 1; break;
            case 2: isFribulanKind = 1; break;
            case 3: isTouristKind = 1; break;
            default: break;  // any other value sets nothing
            }
            break;
        case PEEP_TAG_TARGET_WEIGHT: targetWeight = static_cast<uint16_t>(value()); break;
        case PEEP_TAG_BODY_HEIGHT: value59 = static_cast<uint16_t>(value()); break;
        case PEEP_TAG_LIT: lit = static_cast<uint16_t>(value()); break;
        default:
            // Tag 56 is the robots' and is read by their second pass; the
            // part tags are skipped with their values here too.
            i += valueWords(tag);
            break;
        }
    }
}

RobotKindDef::RobotKindDef(const int32_t* tags, size_t count) : PeepKindDef(tags, count) {
    // Set after the base has copied the default and its class; robotKindDef relies on this class
    // before it casts.
    objectClass = OBJECT_CLASS_ROBOT_KIND;
    partCount = 0;
    for (AnimationDef*& a : partAnimation) a = nullptr;
    size_t i = 0;
    auto value = [&]() { return i < count ? tags[i++] : 0; };
    while (i < count) {
        const int32_t tag = tags[i++];
        if (tag == PEEP_TAG_END) return;
        if (tag == PEEP_TAG_PART) {
            const int32_t k = value();
            const int32_t animationId = value();
            // The list's check keeps k within the parts.
            if (k < 0 || k >= ROBOT_KIND_PARTS) continue;
            partAnimation[k] = animationDef(animationId);
            ++partCount;
        } else if (tag == PEEP_TAG_PART_PLAN) {
            // All six values are read into locals before the index is tested, which keeps the
            // reader in step with the list.
            const int32_t k = value();
            const int16_t parent = static_cast<int16_t>(value());
            const int16_t mount = static_cast<int16_t>(value());
            const int16_t anchor = static_cast<int16_t>(value());
            const int16_t start = static_cast<int16_t>(value());
            const int16_t facing = static_cast<int16_t>(value());
            if (k < 0 || k >= ROBOT_KIND_PARTS) continue;
            partParent[k] = parent;
            partMountPoint[k] = mount;
            partAnchorPoint[k] = anchor;
            partStartAction[k] = start;
            partFacingOffset[k] = facing;
        } else if (tag == PEEP_TAG_COMMANDED_PARTS) {
            commandedPartCount = static_cast<uint16_t>(value());
        } else {
            i += valueWords(tag);
        }
    }
}

bool checkKindTagList(const int32_t* tags, size_t count, bool robot, char* why, size_t whySize) {
    bool hasPart[ROBOT_KIND_PARTS] = {};
    int32_t parts = 0;
    size_t i = 0;
    while (i < count) {
        // Kept so that a refusal names the word of the tag and not of its values.
        const size_t at = i;
        const int32_t tag = tags[i++];
        if (tag == PEEP_TAG_END) {
            if (!robot) return true;
            // The parts a robot takes are 0 .. count - 1, each with its
            // animation: a gap would leave a drawn part without one.
            for (int32_t k = 0; k < parts; ++k)
                if (!hasPart[k]) return refuse(why, whySize, "robot parts with a gap", at);
            return true;
        }
        const size_t words = valueWords(tag);
        // The index does not exceed count here, so the subtraction cannot wrap. With 10 words and
        // the index at 9, a part tag finds one word where it needs two. The reads of tags[i] and
        // tags[i + 1] below depend on this test.
        if (count - i < words) return refuse(why, whySize, "tag without its values", at);
        if (tag == PEEP_TAG_ANIMATION && animationDef(tags[i]) == nullptr)
            return refuse(why, whySize, "unknown animation", at);
        // In a peep list these tags are just stepped over, as applyTags does.
        if (robot && (tag == PEEP_TAG_PART || tag == PEEP_TAG_PART_PLAN)) {
            const int32_t k = tags[i];
            if (k < 0 || k >= ROBOT_KIND_PARTS) return refuse(why, whySize, "part index outside 0-17", at);
            if (tag == PEEP_TAG_PART) {
                if (hasPart[k]) return refuse(why, whySize, "part given two animations", at);
                if (animationDef(tags[i + 1]) == nullptr) return refuse(why, whySize, "unknown part animation", at);
                hasPart[k] = true;
                ++parts;
            }
        }
        i += words;
    }
    // The end tag is required here, although the readers would also stop at the last word.
    return refuse(why, whySize, "no end", count);
}

const PeepKindDef* peepKindDef(int32_t kind) { return isValidKind(kind) ? gKindTable[kind] : nullptr; }

const RobotKindDef* robotKindDef(int32_t kind) {
    const PeepKindDef* def = peepKindDef(kind);
    // The cast is sound because both install functions stamp the class to match the array they
    // store into.
    return def != nullptr && def->objectClass == OBJECT_CLASS_ROBOT_KIND ? static_cast<const RobotKindDef*>(def)
                                                                         : nullptr;
}

bool isRobotKind(int32_t kind) { return robotKindDef(kind) != nullptr; }

void installPeepKindDef(int32_t kind, const PeepKindDef& def) {
    if (!isValidKind(kind)) return;
    gPeepDefs[kind] = def;
    // A robot definition passed in as its base loses its parts in the copy, so the class is set to
    // match what was stored.
    gPeepDefs[kind].objectClass = OBJECT_CLASS_PEEP_KIND;
    // The address for a kind is fixed, so installing it again changes what pointers handed out
    // earlier show.
    gKindTable[kind] = &gPeepDefs[kind];
}

void installRobotKindDef(int32_t kind, const RobotKindDef& def) {
    if (!isValidKind(kind)) return;
    gRobotDefs[kind] = def;
    gRobotDefs[kind].objectClass = OBJECT_CLASS_ROBOT_KIND;
    gKindTable[kind] = &gRobotDefs[kind];
}

void clearPeepKindDef(int32_t kind) {
    // The stored definition itself stays, so a pointer obtained earlier can still be read.
    if (isValidKind(kind)) gKindTable[kind] = nullptr;
}

int32_t buildPeepKindDefinitions() {
    size_t defaultCount = 0;
    const int32_t* defaultList = defaultPeepKindTagList(&defaultCount);
    // Starts from blank so that a second build inherits nothing from the first.
    gDefaultPeepKindDef = PeepKindDef{};
    gDefaultPeepKindDef.applyTags(defaultList, defaultCount);

    for (const PeepKindDef*& entry : gKindTable) entry = nullptr;
    int32_t refused = 0;
    const PeepKindTagList* lists = peepKindTagLists();
    for (int32_t n = 0; n < peepKindTagListCount(); ++n) {
        const PeepKindTagList& list = lists[n];
        char why[160];
        // Kind 0 is refused, and of two lists for one kind the first accepted one stands.
        bool ok = list.kind >= 1 && list.kind < PEEP_KIND_COUNT && gKindTable[list.kind] == nullptr;
        if (!ok) std::snprintf(why, sizeof why, "kind %d is out of range or taken", list.kind);
        // Skipped after a bad kind number, which keeps the message already written.
        if (ok) ok = checkKindTagList(list.words, list.count, list.robot, why, sizeof why);
        if (!ok) {
            std::fprintf(stderr, "nembrel: peep kind %s refused: %s\n", list.name, why);
            ++refused;
            continue;
        }
        if (list.robot) {
            installRobotKindDef(list.kind, RobotKindDef(list.words, list.count));
        } else {
            installPeepKindDef(list.kind, PeepKindDef(list.words, list.count));
        }
    }
    return refused;
}
