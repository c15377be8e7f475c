// The target record every shooting structure keeps, and what the guns
// share: the aim, the range and sight tests, a hit, the weapon cells'
// supply, the elevation bands and the beam jitter.
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/presentation_random.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "gfx/facing.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/defence.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t HOST_FLY = 51;
constexpr int32_t SUPPLY_GOODS = 7;
constexpr int32_t DEFENCE_HITS_RESET = 8;
constexpr int32_t SOUND_FLY_KILLED = 85;
constexpr int32_t SOUND_FLY_HIT = 86;
constexpr int32_t SOUND_PEEP_KILLED = 87;
constexpr int32_t SOUND_PEEP_HIT = 88;
constexpr int32_t SOUND_TURNING = 84;
constexpr int32_t VEGETATION_AIM_HEIGHT = 18;
// This is 64 / 360, so 100 degrees comes to 17.78 and is cut to code 17.
constexpr float DEGREES_TO_64_CODES = 0.17777778f;

// Tangents of the band edges scaled by 10^12 (45 degrees exactly 1).
constexpr int64_t TAN_SCALE = 1000000000000LL;
// The edges must stay in ascending order: autoLaserElevation counts how many the slope reaches and
// uses that count as the band number.
constexpr int64_t AUTO_LASER_EDGES[8] = {
    -87488663526LL,   // -5
    87488663526LL,    // 5
    267949192431LL,   // 15
    466307658155LL,   // 25
    700207538210LL,   // 35
    1000000000000LL,  // 45
    1428148006742LL,  // 55
    2144506920510LL,  // 65
};
constexpr int64_t TAN_5 = 87488663526LL;
constexpr int64_t TAN_25 = 466307658155LL;

// The map object a target names while its slot still holds it alive.
WorldObject* liveTarget(int32_t kind, int32_t slot, uint32_t serial) {
    // The slot is only a hint, since it may hold another object by now. The serial check at the
    // end rejects that case, and a dead object is rejected too. A structure must also pass
    // isLiveReference before its record is fetched.
    WorldObject* o = nullptr;
    switch (kind) {
    case 1: o = gFlyPool.flyInSlot(slot); break;
    case 2: o = gPeepManager.peepInSlot(slot); break;
    case 3: o = gPeepManager.robotInSlot(slot); break;
    case 4:
        if (gStructureManager.isLiveReference(slot, serial)) o = gStructureManager.structureAt(slot);
        break;
    case 6: o = gVegetationManager.recordInSlot(slot); break;
    default: return nullptr;
    }
    if (o == nullptr || o->serial != serial || o->dead != 0) return nullptr;
    return o;
}

// Kind 2 and anything else not caught above falls through to the peep table. A kind without a
// definition gives 0, which puts the aim point at the object's base height.
int32_t halfHeightOf(int32_t kind, const WorldObject& o) {
    if (kind == 1) {
        const FlyTypeDef* def = flyTypeDef(o.kind);
        return def != nullptr ? def->bodyHeight / 2 : 0;
    }
    if (kind == 3) {
        const RobotKindDef* def = robotKindDef(o.kind);
        return def != nullptr ? def->value59 / 2 : 0;
    }
    const PeepKindDef* def = peepKindDef(o.kind);
    return def != nullptr ? def->value59 / 2 : 0;
}

// Target coordinates are stored in 16 bits, so a value out of range is held at the limit instead
// of wrapping to the opposite sign.
int16_t clampWord(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

// A fly or peep still alive after a hit: its counter of hits runs down and
// the hit sound plays again every eighth hit.
void countDefenceHit(int16_t& hits, const StructureRecord& gun, int32_t sound) {
    --hits;
    // A counter that starts at 0 sounds on the first hit, then is set to 8 and stays silent for
    // the next seven.
    if (hits > 0) return;
    hits = DEFENCE_HITS_RESET;
    gSoundEffectManager.playAt(gun.tileX, gun.tileY, sound);
}

// n x 10^12 against the tangent edge times the denominator.
bool atOrAbove(int64_t numerator, int64_t denominator, int64_t edge) {
    // Cross-multiplying keeps the test in exact integers, with no division or rounding. The
    // denominator must be positive or the comparison would turn round. For 16-bit heights the left
    // side stays near 1.6 x 10^17, well inside 64 bits.
    return numerator * TAN_SCALE >= edge * denominator;
}

}  // namespace

// ---- The target record -------------------------------------------------------

void StructureRecord::trackTarget(int32_t minRange, int32_t maxRange) {
    // Refreshes the stored aim point from the live object and clears targetKind when the object is
    // gone or out of range. The sight test and the guns work from this stored point, so it is only
    // as fresh as the last call.
    const int32_t kind = targetKind;
    if (kind == 0) return;
    // Leaving here keeps such a target as it is; liveTarget would return null for it and the
    // target would be cleared.
    if (kind == 5 || kind > 6 || kind < 0) return;  // no aim point of their own
    WorldObject* o = liveTarget(kind, targetSlot, targetSerial);
    if (o == nullptr) {
        targetKind = 0;
        return;
    }
    switch (kind) {
    case 4: {
        const StructureRecord& s = *static_cast<StructureRecord*>(o);
        targetX = clampWord(s.centreX * 8);
        targetY = clampWord(s.centreY * 8);
        const StructureTypeDef* def = s.def();
        targetZ = clampWord(s.height + (def != nullptr ? def->height / 2 : 0));
        break;
    }
    case 6:
        targetX = clampWord(o->tileX * 8);
        targetY = clampWord(o->tileY * 8);
        targetZ = VEGETATION_AIM_HEIGHT;
        break;
    default:
        targetX = o->pixelX;
        targetY = o->pixelY;
        targetZ = clampWord(o->height + halfHeightOf(kind, *o));
        break;
    }
    if (kind == 4) return;  // a structure is never out of range
    // Distance is the larger of the two axis differences, in tiles, and one is added before
    // comparing. With centreX 40 and targetX 400 the difference is 50 - 40 = 10, which counts as
    // 11: a maxRange of 11 keeps the target and 10 drops it.
    const int32_t d = std::max(std::abs(centreX - targetX / 8), std::abs(centreY - targetY / 8));
    if (d + 1 < minRange || d + 1 > maxRange) targetKind = 0;
}

// The ray starts 8 pixels in from the tile's corner, the same point aimGun turns about.
// Vegetation, kind 6, skips the test and is never dropped for want of sight.
void StructureRecord::checkTargetInSight() {
    if (targetKind < 1 || targetKind > 4) return;
    const int32_t slotOfTarget = targetKind == 4 ? targetSlot : 0;
    if (PathFinder::hasLineOfSight(tileX * 8 + 8, tileY * 8 + 8, targetX, targetY, slot, targetKind, slotOfTarget) ==
        0)
        targetKind = 0;
}

// Returns 1 only when the hit kills a hostile fly, peep or robot. Damage lands whoever owns the
// target; hostility decides only the kill count, the sounds and the result. A gun with owner 0 is
// hostile to no one.
int32_t StructureRecord::hitTarget(int32_t damage) {
    const int32_t kind = targetKind;
    WorldObject* o = liveTarget(kind, targetSlot, targetSerial);
    if (o == nullptr) return 0;
    const bool hostile = owner != 0 && gSkirmishPlayers.areHostile(owner, o->owner) != 0;
    switch (kind) {
    case 1: {
        FlyRecord& f = *static_cast<FlyRecord*>(o);
        // This comes before the damage, so it happens even when the hit is the one that kills the
        // fly.
        if (f.type() == HOST_FLY) gFlyPool.sendStructureCraft(targetSlot, slot);
        f.takeDamage(damage, -1);
        if (!hostile) return 0;
        if (f.hitPoints <= 0) {
            gGameSession.recordKill(owner);
            gSoundEffectManager.playAt(tileX, tileY, SOUND_FLY_KILLED);
            return 1;
        }
        countDefenceHit(f.typeI16(FLY_WORD_DEFENCE_HITS), *this, SOUND_FLY_HIT);
        return 0;
    }
    case 2: {
        PeepRecord& p = *static_cast<PeepRecord*>(o);
        p.takeDamage(damage, owner);
        if (!hostile) return 0;
        if (p.hitPoints <= 0) {
            gGameSession.recordKill(owner);
            gSoundEffectManager.playAt(tileX, tileY, SOUND_PEEP_KILLED);
            return 1;
        }
        countDefenceHit(p.defenceHitCounter(), *this, SOUND_PEEP_HIT);
        return 0;
    }
    case 3:
        o->takeDamage(damage, owner);
        if (!hostile || o->hitPoints > 0) return 0;
        gGameSession.recordKill(owner);
        return 1;
    case 4: {
        // Forced: the hit lands whoever owns the two structures.
        const StructureRecord& s = *static_cast<StructureRecord*>(o);
        gMapGrid.damageStructureAtTile(s.cell, s.tileX, s.tileY, damage, 0, owner, 0, 1);
        return 0;
    }
    case 6: o->takeDamage(damage, owner); return 0;
    default: return 0;
    }
}

// Returns the slot of a linked cell, or 0 for none. Without firstUsable the search passes over
// cells with no stock, yet remembers the latest one, so an empty cell is still returned when no
// stocked one turns up.
int32_t StructureRecord::takeSupplyCell(int32_t lastEntry, int32_t shotsPerUnit, bool firstUsable) {
    StructureManager& m = gStructureManager;
    int32_t chosen = 0;
    for (int32_t i = 1; i <= lastEntry && i < STRUCTURE_LINKS; ++i) {
        if (!m.isLiveReference(linkSlots[i], linkSerials[i])) continue;
        StructureRecord& cell = m.records[linkSlots[i]];
        // Written before the capacity test, so a live cell that is then passed over gets the value
        // as well.
        cell.cellShotsPerUnit = static_cast<int16_t>(shotsPerUnit);
        if (cell.getFreeCapacity() != 0) continue;
        chosen = cell.slot;
        if (firstUsable || cell.stockCount != 0) break;
    }
    // With no cell the gun gives up its target, and the tick is counted against its owner if that
    // number has a record.
    if (chosen == 0) {
        targetKind = 0;
        if (owner >= 0 && owner < PLAYER_RECORDS) ++gGameSession.unsuppliedDefenceTicks[owner];
    }
    return chosen;
}

// ---- Shared aiming ------------------------------------------------------------

namespace defence {

// The slope is (targetZ - 56) * 5 over 14 * |d|. With targetZ 126 and d 25 both are 350, exactly
// 45 degrees; six edges are reached, so the band is 6.
int32_t autoLaserElevation(int32_t targetZ, int32_t d) {
    const int64_t numerator = static_cast<int64_t>(targetZ - 56) * 5;
    // A zero denominator would let a level target reach all eight edges and give 8. Level is band
    // 1, as it is at any other distance.
    if (d == 0) return numerator > 0 ? 8 : (numerator < 0 ? 0 : 1);
    const int64_t denominator = static_cast<int64_t>(14) * std::abs(d);
    int32_t step = 0;
    for (int64_t edge : AUTO_LASER_EDGES)
        if (atOrAbove(numerator, denominator, edge)) ++step;
    return step;
}

// Here the slope runs downward from height 180, so band 0 is the steepest. With targetZ 110 the
// numerator is 350: d 50 gives 0.5 and band 0, d 100 gives 0.25 and band 1, d 500 gives 0.05 and
// band 2.
int32_t hiPowerElevation(int32_t targetZ, int32_t d) {
    const int64_t numerator = static_cast<int64_t>(180 - targetZ) * 5;
    if (d == 0) return numerator > 0 ? 0 : 2;
    const int64_t denominator = static_cast<int64_t>(14) * std::abs(d);
    if (numerator * TAN_SCALE > TAN_25 * denominator) return 0;
    if (numerator * TAN_SCALE < TAN_5 * denominator) return 2;
    return 1;
}

int32_t aimFacingCode(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // As a sprite takes an angle for its facing: the bearing in float, in
    // 64ths of the circle, truncated and wrapped.
    const float degrees = static_cast<float>(Geometry::bearingBetweenPoints(fromX, fromY, toX, toY));
    int32_t code = static_cast<int32_t>(degrees * DEGREES_TO_64_CODES) % 64;
    // The remainder keeps the sign of a negative angle: -10 degrees gives -1, which becomes 63.
    if (code < 0) code += 64;
    return code + FACING64_FIRST;
}

int32_t hitChance(int32_t trainingLevel) {
    switch (trainingLevel) {
    case 1: return 30;
    case 2: return 45;
    case 3: return 60;
    case 4: return 75;
    case 5: return 90;
    default: return 100;  // the untrained never miss, as the game has always had it
    }
}

// Each limit belongs to the larger brood: 99 gives 1 and 100 gives 2.
int32_t broodSize(int32_t gas) {
    if (gas < 20) return 0;
    if (gas < 100) return 1;
    if (gas < 250) return 2;
    if (gas < 1000) return 3;
    return 4;
}

// Returns 1 once the gun's facing is reached, even if the elevation is still on its way. The
// housing copies the facing the gun has now, not the one it is turning to. The caller sets
// wantedElevation.
int32_t aimGun(StructureRecord& r, AnimObject& housing, AnimObject& gun, int32_t aimX, int32_t aimY) {
    const int32_t muzzleX = r.tileX * 8 + 8;
    const int32_t muzzleY = r.tileY * 8 + 8;
    aimAt(gun, aimFacingCode(muzzleX, muzzleY, aimX, aimY));
    face(housing, gun.sprite.getProperty(PROP_FACING));
    // One elevation step per 4 ticks: the timer restarts at 6 and falls by
    // two a tick until it reaches 0.
    if (r.elevationTimer == 0)
        r.elevationTimer = 6;
    else
        --r.elevationTimer;
    // From 0 the timer ends successive ticks at 5, 3, 1 and 0, and the step falls on the fourth.
    if (r.elevationTimer == 0) {
        if (r.elevation != r.wantedElevation) {
            r.elevation = static_cast<int16_t>(r.elevation + (r.elevation < r.wantedElevation ? 1 : -1));
            start(gun, r.elevation + 1);
        }
    } else {
        --r.elevationTimer;
    }
    if (facingReached(gun)) return 1;
    // The timer runs only while the gun turns, so the sound repeats on every fourth turning tick.
    if (--r.turnSoundTimer <= 0) {
        r.turnSoundTimer = 4;
        gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_TURNING);
    }
    return 0;
}

// The value shows for phases 0 to 10, 11 ticks in every 50. Guns with different randomValue fall
// out of step with each other.
int32_t beamJitter(const StructureRecord& r, int32_t value) {
    const int64_t phase = (static_cast<int64_t>(r.randomValue) + gGameMode.gameTick) % 50;
    return (phase < 0 ? phase + 50 : phase) <= 10 ? value : 0;
}

void barrelOffset(AnimObject& gun, int32_t originX, int32_t originY, int32_t* dx, int32_t* dy) {
    // Image numbers count from 1 and attach points from 0; an image of 0 or less uses the first.
    const int32_t image = static_cast<int32_t>(gun.sprite.image);
    const int16_t* point = gGfxManager.getAttachPoint(gun.sprite.spriteSet, image > 0 ? image - 1 : 0, 0);
    *dx = point[1] - originX;
    *dy = originY - point[2];
}

}  // namespace defence
