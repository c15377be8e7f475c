#pragma once
// What the defence structures share beyond their records: the barrel
// elevations, the aim bearing, the hi-power laser's hit chances, the
// hatcher's brood size and the small animation vocabulary of their parts.
#include <cstdint>

#include "gfx/anim_object.h"

struct StructureRecord;

namespace defence {

// Barrel elevation step 0-8 of the auto laser for an aim height (pixels)
// at a ground distance d (pixels, the larger axis difference) from the
// muzzle: the elevation angle's band among -5, 5, 15 ... 65 degrees. The
// angle's tangent (z - 56) x 5 / (14 d) is compared with the tangents of
// the bands' edges in whole numbers, so every machine decides alike.
int32_t autoLaserElevation(int32_t targetZ, int32_t d);
// The hi-power laser's three steps: 0 above 25 degrees, 2 below 5, else 1,
// from the tangent (180 - z) x 5 / (14 d).
int32_t hiPowerElevation(int32_t targetZ, int32_t d);
// The 64-step facing code (130-193) the bearing from one map point to
// another gives a gun.
int32_t aimFacingCode(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
// Per cent of the hi-power laser's beams that hit, by its worker's
// training level: 30-90 for levels 1-5, 100 for any other level.
int32_t hitChance(int32_t trainingLevel);
// Marsh fairies per hatch for the hive's gas.
int32_t broodSize(int32_t gas);

// The parts' animation words.
inline int32_t action(AnimObject& o) { return o.sprite.getProperty(PROP_ACTION); }
inline bool ended(AnimObject& o) { return o.sprite.getProperty(PROP_FINISHED) != 0; }
inline void start(AnimObject& o, int32_t a) { o.sprite.setProperty(PROP_ACTION, a); }
inline void restart(AnimObject& o, int32_t a) { o.sprite.setProperty(PROP_RESTART_ACTION, a); }
inline void face(AnimObject& o, int32_t code) { o.sprite.setProperty(PROP_FACING, code); }
inline void aimAt(AnimObject& o, int32_t code) { o.sprite.setProperty(PROP_TARGET_FACING, code); }
inline bool facingReached(AnimObject& o) { return o.sprite.getProperty(PROP_FACING_MINUS_TARGET) == 0; }
// The frame shown, on the first tick it shows; -1 on later ticks.
inline int32_t frameEntered(AnimObject& o) { return o.sprite.getProperty(PROP_FRAME_CHANGED); }

// The guns' shared aiming: wanted elevation already set, the gun turned
// toward the aim point and the housing facing as the gun does, the
// elevation stepped once per 4 ticks. 1 when the gun faces its target;
// while it turns the turning sound plays every 4 ticks.
int32_t aimGun(StructureRecord& r, AnimObject& housing, AnimObject& gun, int32_t aimX, int32_t aimY);

// The beam jitter of the view: drawn from the presentation generator, so
// whether the view's lights are on never moves the simulation's cursors.
// The r' of the guns: the value, or 0 outside 11 of every 50 ticks.
int32_t beamJitter(const StructureRecord& r, int32_t value);
// The gun part's barrel point relative to its sprite's origin.
void barrelOffset(AnimObject& gun, int32_t originX, int32_t originY, int32_t* dx, int32_t* dy);

}  // namespace defence
