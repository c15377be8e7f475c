// The troopers: the commando, the soldier and the dog bot. Built by a
// military post, they step out, walk to their post's tile and stand guard;
// they fire by themselves at what the visible-target search gives them,
// take the player's walk orders (onto an enemy structure: fire at it), and
// with their auto return set drift home when nothing is in range.
#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/presentation_random.h"
#include "flies/fly_pool.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

enum TrooperActivity : uint16_t {
    TROOPER_READY = 0,
    TROOPER_ON_GUARD = 1,
    TROOPER_TO_POST = 22,
    TROOPER_BUILT = 24,
    TROOPER_KILLED = 2001,
    TROOPER_ROLLED = 5200,
    TROOPER_ORDERED = 5201,
    TROOPER_RAISING = 5202,
    TROOPER_FIRING = 5203,
    TROOPER_GOING_HOME = 5204,
    TROOPER_STEPPING_OUT = 5205,
    TROOPER_ORDERED_FAR = 5206,
};

enum TrooperAction : int32_t {
    ACTION_IDLE = 0,
    ACTION_WALK = 1,
    ACTION_STEP_OUT = 2,
    ACTION_FIRE = 4,
    ACTION_ROLL = 5,
    ACTION_DYING = 6,
    ACTION_RAISE = 8,
    ACTION_LOWER = 9,
};

constexpr int16_t ORDER_WALK = 48;
constexpr int16_t TARGET_STRUCTURE = 4;
constexpr int32_t ATTACKER_TROOPER = 2;
constexpr int32_t TARGET_RANGE = 25;
constexpr int32_t SEARCH_TICKS = 20;
constexpr int32_t MOST_RETURN_STEPS = 9;
constexpr int32_t FAR_ORDER_DISTANCE = 23;
constexpr int32_t FAR_ORDER_SHORTEN = 18;
constexpr int32_t STEP_OUT_STEPS = 7;
constexpr int32_t STEP_OUT_DIRECTION = 4;  // down
constexpr int32_t MARKER_FLY_TYPE = 74;
constexpr int32_t MARKER_HEIGHT = 8;
constexpr int32_t DOG_BOT_KIND = 58;
constexpr int32_t COMMANDO_KIND = 55;

// What tells the three troopers apart. The beam leaves from the attach
// point of the firing image, measured from the origin (x, y) of the image.
struct TrooperDef {
    int32_t beamOriginX;
    int32_t beamOriginY;
    int32_t beamStyle;  // the view's beam kind
    int32_t damage;     // per firing tick
    bool raisesWeapon;  // plays the raise and lower actions
    int32_t homeSteps;  // the short homeward walk: steps and base-distance level
    int32_t homeRange;  // at most this far from home the walks are short
    bool rolls;         // rolls at the end of a straight walk
};

constexpr TrooperDef COMMANDO = {75, 101, 2, 10, true, 20, 70, true};
constexpr TrooperDef SOLDIER = {77, 106, 3, 5, true, 16, 55, false};
constexpr TrooperDef DOG_BOT = {78, 106, 4, 3, false, 12, 40, false};

const TrooperDef& trooperDef(int32_t kind) {
    switch (kind) {
    case COMMANDO_KIND: return COMMANDO;
    case DOG_BOT_KIND: return DOG_BOT;
    default: return SOLDIER;
    }
}

// The action shown, started when it is not the current one; true once it
// has played through.
bool playedThrough(PeepRecord& p, int32_t action) {
    if (p.sprite.action != action) {
        p.sprite.setProperty(PROP_ACTION, action);
        return false;
    }
    return p.sprite.finished != 0;
}

void removeMarker(PeepRecord& p) {
    FlyRecord* marker = gFlyPool.flyInSlot(p.markerFly);
    if (marker != nullptr && marker->serial == p.markerSerial) marker->state = FLY_REMOVED;
    p.markerFly = 0;
}

// A new mark over the ordered tile, bound to the trooper.
void renewMarker(PeepRecord& p) {
    removeMarker(p);
    const int32_t fly = gFlyPool.createFlyAt(p.owner, p.destX * 8, p.destY * 8, MARKER_HEIGHT, MARKER_FLY_TYPE, 0);
    FlyRecord* marker = gFlyPool.flyInSlot(fly);
    if (marker == nullptr) return;
    p.markerFly = static_cast<int16_t>(fly);
    p.markerSerial = marker->serial;
    marker->homeSlot = p.slot;
    marker->homeSerial = p.serial;
    marker->homeKind = FLY_TARGET_PEEP;
}

// Up with the weapon: fire at once when it is up, else raise it first.
// The dog bot's weapon is always up.
void takeAttackStance(PeepRecord& p) {
    if (!trooperDef(p.kind).raisesWeapon) p.weaponRaised = 1;
    if (p.weaponRaised != 0) {
        p.activity = TROOPER_FIRING;
        p.sprite.setProperty(PROP_ACTION, ACTION_FIRE);
    } else {
        p.activity = TROOPER_RAISING;
        p.sprite.setProperty(PROP_ACTION, ACTION_RAISE);
    }
}

// Down with the weapon before a walk; true once it is down.
bool lowerWeapon(PeepRecord& p) {
    if (!trooperDef(p.kind).raisesWeapon) p.weaponRaised = 0;
    if (p.weaponRaised == 0) return true;
    if (!playedThrough(p, ACTION_LOWER)) return false;
    p.weaponRaised = 0;
    return true;
}

// The ordered tile comes from a command: a tile off the map drops the
// order. An enemy structure on the tile becomes the target, fired at from
// where the trooper stands unless its nearest ring tile is far.
void takeWalkOrder(PeepRecord& p) {
    const uint32_t x = p.walkOrderTileX();
    const uint32_t y = p.walkOrderTileY();
    p.pendingOrderCode = 0;
    constexpr uint32_t SIDE = static_cast<uint32_t>(MAP_SIZE);
    if (x >= SIDE || y >= SIDE || MapView::isOnMap(static_cast<int32_t>(x), static_cast<int32_t>(y)) == 0)
        return;
    p.destX = static_cast<int16_t>(x);
    p.destY = static_cast<int16_t>(y);
    p.attackTargetKind = 0;
    p.activity = TROOPER_ORDERED;
    p.autoReturn = 0;
    const int32_t structure = gMapGrid.structureIndex[MapView::tileToSlot(p.destX, p.destY)];
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (s != nullptr && isLiveState(s->state) && s->owner != p.owner) {
        int32_t ringX = 0;
        int32_t ringY = 0;
        if (gStructureManager.findRingTileNearPeep(structure, p.slot, 0, &ringX, &ringY) == 0) {
            p.activity = TROOPER_ON_GUARD;
            return;
        }
        p.attackTargetKind = TARGET_STRUCTURE;
        p.attackTargetIndex = static_cast<int16_t>(structure);
        p.attackTargetSerial = s->serial;
        if (gGeometry.axisDistance(p.tileX, p.tileY, ringX, ringY) < FAR_ORDER_DISTANCE) {
            p.aimOffsetX = 0;
            p.aimOffsetY = 0;
            takeAttackStance(p);
            return;
        }
        p.destX = static_cast<int16_t>(ringX);
        p.destY = static_cast<int16_t>(ringY);
        p.activity = TROOPER_ORDERED_FAR;
    }
    renewMarker(p);
}

bool orderPending(const PeepRecord& p) { return p.pendingOrderCode == ORDER_WALK; }

void runWalking(PeepRecord& p, const TrooperDef& def) {
    const PeepKindDef* kindDef = p.kindDef();
    if (kindDef != nullptr) {
        p.moveDelay = static_cast<int16_t>(kindDef->moveDelay);
        p.baseMoveDelay = p.moveDelay;
    }
    bool rolling = false;
    if (def.rolls && p.pathLength > 2 && p.subStep == 0) {
        p.moveDelay = 0;
        p.baseMoveDelay = 0;
        if (p.isStraightFinish() != 0 && (p.activity == TROOPER_READY || p.activity == TROOPER_STEPPING_OUT)) {
            p.sprite.setProperty(PROP_ACTION, ACTION_ROLL);
            if (p.activity != TROOPER_STEPPING_OUT) p.activity = TROOPER_ROLLED;
            rolling = true;
        }
    }
    if (!rolling && p.activity == TROOPER_READY) p.sprite.setProperty(PROP_ACTION, ACTION_WALK);
    if (p.activity != TROOPER_ROLLED && orderPending(p)) {
        p.clearPath();
        p.activity = TROOPER_ON_GUARD;
    }
}

void runOnGuard(PeepRecord& p) {
    removeMarker(p);
    if (p.weaponRaised == 0) p.sprite.setProperty(PROP_ACTION, ACTION_IDLE);
    if (orderPending(p)) {
        takeWalkOrder(p);
        return;
    }
    if (p.attackTargetKind != 0) {
        takeAttackStance(p);
        return;
    }
    // Between searches the trooper stays on guard.
    --p.searchCountdown;
    if (p.searchCountdown > 0) return;
    p.searchCountdown = SEARCH_TICKS;
    if (gPathFinder.findBestVisibleTarget(p.owner, p.cell, 0, TARGET_RANGE, -1, ATTACKER_TROOPER, p.slot) != 0) {
        p.searchCountdown = 0;
        p.takeSearchedTarget(p.slot, 0, TARGET_RANGE, -1);
        p.aimOffsetX = 0;
        p.aimOffsetY = 0;
        takeAttackStance(p);
        return;
    }
    if (p.autoReturn != 0) p.activity = TROOPER_GOING_HOME;
}

void runFiring(PeepRecord& p, const TrooperDef& def) {
    if (orderPending(p)) {
        takeWalkOrder(p);
        return;
    }
    removeMarker(p);
    gPeepManager.refreshPeepTarget(p.slot, 0, TARGET_RANGE, -1);
    if (p.attackTargetKind != 0) p.dropTargetOutOfSight();
    if (p.attackTargetKind == 0) {
        p.activity = TROOPER_ON_GUARD;
        return;
    }
    const int32_t aimX = p.attackTargetX + p.aimOffsetX;
    const int32_t aimY = p.attackTargetY + p.aimOffsetY;
    const double bearing = Geometry::bearingBetweenPoints(p.tileX * 8, p.tileY * 8, aimX, aimY);
    p.sprite.setPropertyFromAngle(PROP_TARGET_FACING, static_cast<float>(bearing));
    if (p.sprite.facing != p.sprite.targetFacing) return;
    p.addGunLight(def.beamOriginX, def.beamOriginY, aimX, aimY, p.attackTargetZ, def.beamStyle, false);
    p.hitTarget(def.damage);
}

void runGoingHome(PeepRecord& p, const TrooperDef& def) {
    if (!lowerWeapon(p)) return;
    if (gGeometry.axisDistance(p.tileX, p.tileY, p.homeTileX, p.homeTileY) <= def.homeRange &&
        p.returnSteps < MOST_RETURN_STEPS) {
        p.walkByBaseDistance(def.homeSteps, def.homeSteps, p.owner);
        ++p.returnSteps;
    } else {
        p.walkToForPlayer(p.homeTileX, p.homeTileY, p.owner);
        p.returnSteps = 0;
    }
    p.activity = TROOPER_READY;
}

}  // namespace

int32_t WorldObject::isStraightFinish() const {
    const PeepRecord* p = asPeep();
    if (p == nullptr || kind == DOG_BOT_KIND) return 0;
    const int32_t first = p->pathIndex;
    if (first < 0 || first != p->pathLength - 3 || p->pathLength > PATH_MAX_CODES) return 0;
    auto code = [p](int32_t i) { return (i % 2 == 0 ? p->pathCodes[i / 2] : p->pathCodes[i / 2] >> 4) & 0x0F; };
    const int32_t d = code(first);
    return d % 2 == 0 && code(first + 1) == d && code(first + 2) == d ? 1 : 0;
}

void PeepRecord::dropTargetOutOfSight() {
    int32_t allowed = 0;
    switch (attackTargetKind) {
    case 1:
    case 2:
    case 3: break;
    case TARGET_STRUCTURE: allowed = attackTargetIndex; break;
    default: return;
    }
    if (PathFinder::hasLineOfSight(pixelX, pixelY, attackTargetX, attackTargetY, -1, attackTargetKind, allowed) == 0)
        attackTargetKind = 0;
}

void PeepRecord::updateTrooper() {
    const TrooperDef& def = trooperDef(kind);
    // Without its post the trooper fades away, finishing this step.
    if (gStructureManager.serialOf(assignedStructure) != assignedStructureSerial) state = PEEP_FADING_OUT;
    ++lifeTicks;
    PeepManager& m = gPeepManager;
    if (m.selectedTrooperCount < TROOPER_LIST_SLOTS) m.trooperList[m.selectedTrooperCount++] = static_cast<uint32_t>(slot);
    // selectedInPanel is the interface's own word: the behaviour leaves it.
    if (runDeathStep(ACTION_DYING, true)) return;
    if (walking != 0) {
        runWalking(*this, def);
        return;
    }
    switch (activity) {
    case TROOPER_BUILT:
        activity = TROOPER_STEPPING_OUT;
        walkStraight(STEP_OUT_STEPS, STEP_OUT_DIRECTION);
        sprite.setProperty(PROP_ACTION, ACTION_WALK);
        break;
    case TROOPER_STEPPING_OUT:
        weaponRaised = 1;
        if (playedThrough(*this, ACTION_STEP_OUT)) activity = TROOPER_TO_POST;
        break;
    case TROOPER_TO_POST:
        walkToForPlayer(homeTileX, homeTileY, owner);
        activity = TROOPER_READY;
        break;
    case TROOPER_ORDERED:
    case TROOPER_ORDERED_FAR:
        if (!lowerWeapon(*this)) break;
        walkToForPlayer(destX, destY, owner);
        if (activity == TROOPER_ORDERED_FAR) stopShortOfPathEnd(FAR_ORDER_SHORTEN);
        activity = TROOPER_READY;
        break;
    case TROOPER_GOING_HOME: runGoingHome(*this, def); break;
    case TROOPER_READY:
        removeMarker(*this);
        if (def.raisesWeapon && !playedThrough(*this, ACTION_RAISE)) break;
        weaponRaised = 1;
        activity = TROOPER_ON_GUARD;
        break;
    case TROOPER_ROLLED:
        weaponRaised = 1;
        activity = TROOPER_ON_GUARD;
        break;
    case TROOPER_ON_GUARD: runOnGuard(*this); break;
    case TROOPER_RAISING:
        if (sprite.finished == 0) break;
        weaponRaised = 1;
        activity = TROOPER_FIRING;
        sprite.setProperty(PROP_ACTION, ACTION_FIRE);
        break;
    case TROOPER_FIRING: runFiring(*this, def); break;
    default: break;
    }
}
