#pragma once
// Colonists beside the structures they decide on, work at and use: one of
// each kind a test needs, its places live and the animations the handlers
// wait on.
#include <cstdint>
#include <initializer_list>

#include "colonist_fixture.h"
#include "app/random_table.h"
#include "peeps/activity_codes.h"

namespace support {

class UseTest : public ColonistTest {
protected:
    // Part entry k of the structure becomes a live, free place (object slot
    // `object`).
    static AnimObject& givePlace(StructureRecord& s, int32_t k, int32_t object) {
        AnimObject& o = gStructureManager.animObjects[object];
        o.serial = 0x700u + static_cast<uint32_t>(object);
        o.state = 2;
        o.userSlot = 0;
        o.secondUserSlot = 0;
        o.furtherUserSlots[0] = 0;
        o.furtherUserSlots[1] = 0;
        s.partIndex[k] = static_cast<uint16_t>(object);
        s.partSerial[k] = o.serial;
        return o;
    }
    // The structure's user places from its type, all live.
    static void giveUserPlaces(StructureRecord& s, int32_t firstObject) {
        const StructureTypeDef* def = s.def();
        const int32_t count = def->userPartCount > 0 ? def->userPartCount : 1;
        for (int32_t i = 0; i < count; ++i) givePlace(s, def->userPartFirst + i, firstObject + i);
    }
    // A serving counter linked to an eatery or bar as its second link.
    StructureRecord& giveCounter(StructureRecord& s, int32_t slot, int16_t servings) {
        StructureRecord& counter = structure(slot, 45, s.tileX - 6, s.tileY - 6);
        counter.stockCount = servings;
        s.linkSlots[1] = static_cast<uint16_t>(slot);
        s.linkSerials[1] = counter.serial;
        return counter;
    }
    // Needs that want nothing.
    static void content(PeepRecord& p) {
        p.health = 10000;
        p.cash = 10000;
        p.fun = 10000;
        p.stress = 0;
        p.tiredness = 0;
        p.hunger = 0;
        p.dirtiness = 0;
        p.happiness = 5000;
    }
    // Runs the colonist until its activity is `activity`; true when it got there.
    static bool runUntil(PeepRecord& p, int32_t activity, int32_t ticks) {
        for (int32_t t = 0; t < ticks; ++t) {
            p.updateColonist();
            p.sprite.tick();
            if (p.activity == activity) return true;
        }
        return false;
    }
    // Ticks of the colonist (with its animation) until the activity differs
    // from `activity`; the ticks it took, or -1.
    static int32_t ticksIn(PeepRecord& p, int32_t activity, int32_t most) {
        for (int32_t t = 1; t <= most; ++t) {
            p.updateColonist();
            p.sprite.tick();
            if (p.activity != activity) return t;
        }
        return -1;
    }
};

}  // namespace support
