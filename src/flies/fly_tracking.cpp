// A fly steering at a tracked target: the destination follows the target
// while the reference still holds.
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/vegetation_manager.h"

namespace {

// Whoever aims at a plant aims this far above its foot.
constexpr int32_t PLANT_BODY_HEIGHT = 18;

// Where a target is aimed at: its position at half its body's height, and
// the tile it stands on.
struct Aim {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t tileX = 0;
    int32_t tileY = 0;
};

// The aim of an object on the map whose reference still holds.
Aim aimAtTile(const WorldObject& o, int32_t bodyHeight) {
    return {o.tileX * 8, o.tileY * 8, o.height + bodyHeight / 2, o.tileX, o.tileY};
}

bool aimOf(int32_t kind, int32_t slot, uint32_t serial, Aim* aim) {
    switch (kind) {
    case FLY_TARGET_FLY: {
        const FlyRecord* f = gFlyPool.flyInSlot(slot);
        if (f == nullptr || f->serial != serial || f->dead != 0) return false;
        const int32_t body = f->def() != nullptr ? f->def()->bodyHeight : 0;
        *aim = {f->pixelX, f->pixelY, f->height + body / 2, f->tileX, f->tileY};
        return true;
    }
    case FLY_TARGET_PEEP:
    case FLY_TARGET_ROBOT: {
        const PeepRecord* p =
            kind == FLY_TARGET_PEEP ? gPeepManager.peepInSlot(slot) : gPeepManager.robotInSlot(slot);
        if (p == nullptr || p->serial != serial || p->dead != 0 || p->dying != 0) return false;
        *aim = aimAtTile(*p, p->kindDef() != nullptr ? p->kindDef()->value59 : 0);
        return true;
    }
    case FLY_TARGET_STRUCTURE: {
        // A structure being pulled down is as good as gone.
        if (!gStructureManager.isLiveReference(slot, serial)) return false;
        const StructureRecord& s = gStructureManager.records[slot];
        if (s.dead != 0) return false;
        const StructureTypeDef* d = structureTypeDef(s.kindCopy);
        *aim = aimAtTile(s, d != nullptr ? d->height : 0);
        return true;
    }
    case FLY_TARGET_VEGETATION: {
        const VegRecord* plant = gVegetationManager.recordInSlot(slot);
        if (plant == nullptr || plant->serial != serial || plant->state == OBJECT_DYING || plant->dead != 0)
            return false;
        *aim = aimAtTile(*plant, PLANT_BODY_HEIGHT);
        return true;
    }
    default: return false;
    }
}

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

int32_t FlyRecord::trackTarget(int32_t minimum, int32_t maximum, int32_t) {
    if (targetKind == FLY_TARGET_NONE) return 0;
    Aim aim;
    if (!aimOf(targetKind, targetSlot, targetSerial, &aim)) {
        targetKind = FLY_TARGET_NONE;
        return 0;
    }
    destX = static_cast<int16_t>(aim.x);
    destY = static_cast<int16_t>(aim.y);
    destZ = static_cast<int16_t>(aim.z);
    if (targetKind != FLY_TARGET_STRUCTURE) {
        const int32_t dx = absolute(aim.tileX - tileX);
        const int32_t dy = absolute(aim.tileY - tileY);
        const int32_t distance = (dx > dy ? dx : dy) + 1;
        if (distance < minimum || distance > maximum) {
            targetKind = FLY_TARGET_NONE;
            return 0;
        }
    }
    return 1;
}
