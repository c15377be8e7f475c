#pragma once
// What the service, leisure and unit-post behaviours ask of their parts,
// linked structures and occupants: small reads and writes through the
// part's handle, each doing nothing on a part whose handle is stale.
#include <cstdint>

#include "gfx/anim_object.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"

namespace service {

inline AnimObject* part(const StructureRecord& r, int32_t k) { return gStructureManager.validPart(r, k); }

// The part's current action, -1 for a stale part.
inline int32_t action(const StructureRecord& r, int32_t k) {
    AnimObject* o = part(r, k);
    return o != nullptr ? o->sprite.getProperty(PROP_ACTION) : -1;
}

inline bool ended(const StructureRecord& r, int32_t k) {
    AnimObject* o = part(r, k);
    return o != nullptr && o->sprite.getProperty(PROP_FINISHED) > 0;
}

// The part shows the frame on the first tick of it.
inline bool enteredFrame(const StructureRecord& r, int32_t k, int32_t frame) {
    AnimObject* o = part(r, k);
    return o != nullptr && o->sprite.getProperty(PROP_FRAME_CHANGED) == frame;
}

// Starts the action unless it plays already.
inline void setAction(const StructureRecord& r, int32_t k, int32_t a) {
    if (AnimObject* o = part(r, k)) o->sprite.setProperty(PROP_ACTION, a);
}

// Starts the action from its first frame even when it plays already.
inline void restart(const StructureRecord& r, int32_t k, int32_t a) {
    if (AnimObject* o = part(r, k)) o->sprite.setProperty(PROP_RESTART_ACTION, a);
}

inline void setPartProperty(const StructureRecord& r, int32_t k, int32_t property, int32_t value) {
    if (AnimObject* o = part(r, k)) o->sprite.setProperty(property, value);
}

// A part is taken while either main user word is set; its occupant is the
// first word, else the second. 0 for a free or stale part.
inline bool occupied(const StructureRecord& r, int32_t k) {
    const AnimObject* o = part(r, k);
    return o != nullptr && o->hasUser();
}

inline int32_t occupantSlot(const StructureRecord& r, int32_t k) {
    const AnimObject* o = part(r, k);
    if (o == nullptr) return 0;
    return o->userSlot != 0 ? o->userSlot : o->secondUserSlot;
}

// The occupant's record while the slot lies in the peep array and holds a
// peep; a user word from a file may name anything.
inline PeepRecord* occupant(const StructureRecord& r, int32_t k) {
    return gPeepManager.peepInSlot(occupantSlot(r, k));
}

// The structure of link k while the record there still carries the serial.
inline StructureRecord* linked(const StructureRecord& r, int32_t k) {
    if (k < 0 || k >= STRUCTURE_LINKS || r.linkSlots[k] == 0) return nullptr;
    if (!gStructureManager.isReferenceValid(r.linkSlots[k], r.linkSerials[k])) return nullptr;
    return gStructureManager.structureAt(r.linkSlots[k]);
}

// The structure's own sprite: its action, and a change of it that the map
// must be stamped again for.
inline int32_t ownAction(StructureRecord& r) { return r.sprite.getProperty(PROP_ACTION); }
void setOwnActionAndStamp(StructureRecord& r, int32_t a);

// The words of a loaded record that these behaviours keep: null when they
// hold (a disco's pattern outside the table is put back to the first),
// else why not.
const char* loadedServiceWordsFault(StructureRecord& r);

}  // namespace service
