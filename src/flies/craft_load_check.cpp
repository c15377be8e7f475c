// The range checks of the craft's own words in a saved or sent record.
#include <cmath>

#include "flies/craft_words.h"
#include "session/game_session.h"
#include "structures/goods.h"
#include "structures/structure_record.h"

namespace {

// Checks the words whose meaning depends on the craft's type and returns the first fault as a
// short text, or null if it finds none. craftWordsFault chooses the checks by type and passes
// droids and chicken robots to functions of their own. The range test they share accepts both of
// its ends.
bool within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Zero passes, and the upper end keeps the word usable as an index into the structure records.
bool structureWord(const FlyRecord& f, int32_t w) { return within(f.typeI16(w), 0, STRUCTURE_SLOTS - 1); }

const char* droidFault(const FlyRecord& f) {
    if (!within(f.busy, DROID_IDLE, DROID_ON_PAD)) return "no such droid job state";
    if (!structureWord(f, CRAFT_WORD_SOURCE) || !structureWord(f, CRAFT_WORD_DESTINATION) ||
        !structureWord(f, CRAFT_WORD_SEAT_STRUCTURE) || !structureWord(f, CRAFT_WORD_BAY_STRUCTURE))
        return "a droid's structure out of range";
    // A job's kind is what its request names: a plain kind, or a compound
    // one (a collection of any surplus is of kind 52).
    const int32_t kind = f.typeI16(CRAFT_WORD_GOODS_KIND);
    if ((!within(kind, 0, STRUCTURE_GOODS_KINDS - 1) && !within(kind, GOODS_COMPOUND_FIRST, GOODS_COMPOUND_LAST)) ||
        !within(f.typeI16(CRAFT_WORD_LOADED), 0, 1))
        return "a droid's goods out of range";
    if (!within(f.typeI16(CRAFT_WORD_WAREHOUSE_SLOT), 0, WAREHOUSE_SLOTS - 1)) return "no such warehouse slot";
    if (!within(f.typeI16(CRAFT_WORD_FIRST_CLAIM), 0, DROID_REQUEST_SLOTS - 1) ||
        !within(f.typeI16(CRAFT_WORD_SECOND_CLAIM), 0, DROID_REQUEST_SLOTS - 1))
        return "a droid's claim out of range";
    // Seats are counted from 1 and 0 stands for none, so DROID_SEATS itself is valid;
    // releaseCraftHoldings takes one off before using it.
    if (!within(f.typeI16(CRAFT_WORD_SEAT_CLAIM), 0, DROID_SEATS)) return "no such seat";
    // Bays are counted from 0, which is why none has to be -1 and the last valid bay is DROID_BAYS
    // - 1.
    if (!within(f.typeI16(CRAFT_WORD_BAY), -1, DROID_BAYS - 1)) return "no such bay";
    // A NaN or infinity would spread into any sum made with it.
    if (!std::isfinite(f.typeF32(CRAFT_WORD_BRAKING))) return "a droid's braking that is no number";
    return nullptr;
}

const char* robotFault(const FlyRecord& f) {
    const uint16_t s = f.busy;
    if (s != ROBOT_RESTING && s != ROBOT_LIFTING && s != ROBOT_CRUISING && s != ROBOT_DESCENDING &&
        s != ROBOT_RECALLED)
        return "no such robot job state";
    if (!within(f.typeI16(ROBOT_WORD_PHASE), ROBOT_HUNTING, ROBOT_RETURNING)) return "no such robot phase";
    if (!std::isfinite(f.typeF32(CRAFT_WORD_BRAKING))) return "a robot's braking that is no number";
    return nullptr;
}

}  // namespace

const char* craftWordsFault(const FlyRecord& f) {
    switch (f.typeCopy()) {
    case 5: return droidFault(f);
    case 12: return robotFault(f);
    case 8:
        if (!within(f.busy, 0, 6)) return "no such repair phase";
        if (!within(f.typeI16(REPAIR_WORD_JOB_KIND), -1, 1)) return "no such repair job";
        if (!within(f.typeI16(FLY_WORD_REPAIR_REQUEST), 0, REPAIR_REQUEST_SLOTS - 1)) return "no such repair request";
        return nullptr;
    case 22:
    case 60:
        if (!within(f.busy, 0, 9)) return "no such craft phase";
        if (!within(f.typeI16(HARVEST_WORD_RETURNING), 0, 1)) return "a craft's return word out of range";
        return nullptr;
    // This state is signed, so values from -4 up to 1 pass.
    case 43: return within(f.subState(), -4, 1) ? nullptr : "no such sentinel state";
    // A type without a case here is reported as having no fault.
    default: return nullptr;
    }
}
