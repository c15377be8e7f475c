/*
 * Gives a fly record its starting values and moves its state to and from a fixed byte image. A
 * type change copies tuning values out of the shared type definition into the record, so later
 * behaviour can alter them for one fly alone; the frozen variant takes its picture from the caller
 * instead. Saving and loading are two hand-written lists that mirror one another field by field,
 * with no tags or lengths between fields. A field added, moved or resized in one list must change
 * in the other too, or what follows it is read from the wrong offset.
 */
#include "flies/fly_record.h"

#include <bit>
#include <cstring>

#include "flies/fly_types.h"
#include "gfx/gfx_manager.h"
#include "platform/bytes.h"

// Wipes the inherited header along with the fly's own words, which leaves the state at 0,
// FLY_FREE. The record must therefore stay free of virtual functions and of members that own
// memory.
void FlyRecord::clear() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void FlyRecord::applyType(int32_t newType) {
    const FlyTypeDef* d = flyTypeDef(newType);
    // Both sprites are bound before the definition is tested, so an unknown type hands them null
    // rather than leaving the previous type's animations in place.
    sprite.bind(d != nullptr ? d->animation : nullptr);
    secondSprite.bind(d != nullptr ? d->secondAnimation : nullptr);
    sprite.setProperty(PROP_FACING, 0);
    kind = static_cast<int16_t>(newType);
    kindCopy = static_cast<int16_t>(newType);
    definition = d;
    // With no definition, speed, hit points, movement mode, origin and trail countdown keep their
    // earlier values.
    if (d == nullptr) return;
    speed = d->speed;
    launchSpeed = static_cast<int16_t>(d->launchSpeed);
    launchAngle = static_cast<int16_t>(d->launchAngle);
    movementMode = static_cast<int16_t>(d->movementMode);
    // Current and maximum hit points start equal, so applying a type to a damaged fly also
    // restores it to full.
    hitPoints = static_cast<int32_t>(d->hitPoints);
    maxHitPoints = static_cast<int32_t>(d->hitPoints);
    // Reads the set from the main sprite, so this has to come after the bind above.
    spriteOriginX = static_cast<int16_t>(gGfxManager.getSetOriginX(sprite.spriteSet));
    spriteOriginY = static_cast<int16_t>(gGfxManager.getSetOriginY(sprite.spriteSet));
    trailCountdown = static_cast<int16_t>(d->trailPeriod);
}

// Leaves the fly's own type and both sprites as they are; only the copy changes. The origin is
// looked up from the set passed in, not from the bound sprite.
void FlyRecord::setFrozenAppearance(int32_t copyType, int32_t set, int32_t frame) {
    const FlyTypeDef* d = flyTypeDef(copyType);
    kindCopy = static_cast<int16_t>(copyType);
    definition = d;
    frozenSet = static_cast<int16_t>(set);
    frozenFrame = static_cast<int16_t>(frame);
    spriteOriginX = static_cast<int16_t>(gGfxManager.getSetOriginX(set));
    spriteOriginY = static_cast<int16_t>(gGfxManager.getSetOriginY(set));
    // An unknown type keeps the old movement mode, though the definition is already null by now.
    if (d != nullptr) movementMode = static_cast<int16_t>(d->movementMode);
}

namespace {

// Stores the bit pattern rather than a converted number, so a value survives a save and load
// exactly: 1.0 is written as 0x3F800000.
void f32(platform::ByteWriter& out, float v) { out.u32(std::bit_cast<uint32_t>(v)); }
float f32(platform::ByteReader& in) { return std::bit_cast<float>(in.u32()); }

}  // namespace

// The image after the 156-byte header, by offset. Screen words and the
// sub-tile offset belong to the local view and are written as 0.
void FlyRecord::writeTo(platform::ByteWriter& out) const {
    writeHeaderTo(out);
    out.i16(tintLevel);  // 156
    out.i16(nextInTile);
    // Fills 48 bytes, from 160 up to 208; a change in the sprite's own image size would shift the
    // offsets after it.
    secondSprite.writeTo(out);  // 160
    out.zeros(12);              // 208: screen x, y, set, 2 spare, image
    out.i16(spriteOriginX);     // 220
    out.i16(spriteOriginY);
    out.zeros(4);  // 224: sub-tile offset
    out.i16(trailCountdown);  // 228
    out.i16(trailLevel);
    out.i16(frozenFrame);  // 232
    out.i16(frozenSet);
    out.i16(destX);  // 236
    out.i16(destY);
    out.i16(destZ);
    out.i16(startX);  // 242
    out.i16(startY);
    out.i16(startZ);
    out.i16(arcBase);  // 248
    out.i16(arcBaseCopy);
    out.i16(arrived);  // 252
    out.i16(launchSpeed);
    out.i16(launchAngle);
    out.i16(lineEndX);
    out.i16(lineWidth);
    out.i16(stepX);
    out.i16(lineEndY);
    out.i16(lineHeight);
    out.i16(stepY);
    out.i16(heightSpan);
    out.i16(pitchBand);
    out.i16(holdCounter);
    out.i16(errorIncrement1);
    out.i16(errorIncrement2);
    out.i16(lineError);
    out.i16(lineKind);
    f32(out, flightTime);  // 284
    f32(out, horizontalSpeed);
    f32(out, verticalSpeed);
    out.i16(stepsDone);  // 296
    out.i16(lineLength);
    out.i32(heightDifference);  // 300
    out.i16(jitterX);           // 304
    out.i16(jitterY);
    out.i16(pitch);
    // Filler: the three words from 304 end at 310, and two more bytes bring the float to 312, a
    // multiple of four.
    out.i16(0);
    f32(out, speed);     // 312
    out.i16(parameter);  // 316
    out.i16(meteorAction);
    out.i16(hidden);
    out.i16(fadeCounter);
    out.i16(stepsLeft);
    out.i16(trailCopyLevel);
    out.u16(busy);
    out.i16(homeSlot);
    out.u32(homeSerial);  // 332
    out.i16(homeKind);    // 336
    out.i16(landingPhase);
    f32(out, approachSpeed);  // 340
    f32(out, approachAcceleration);
    f32(out, approachHeight);
    out.i16(liftFlag);  // 352
    out.i16(subStepCount);
    f32(out, floatX);  // 356
    f32(out, floatY);
    f32(out, floatZ);
    f32(out, velocityX);  // 368
    f32(out, velocityY);
    f32(out, velocityZ);
    f32(out, heading);  // 380
    f32(out, headingSpeed);
    out.i16(targetKind);  // 388
    out.i16(targetSlot);
    out.u32(targetSerial);
    out.i16(movementMode);  // 396
    out.i16(routeBuffer);
    out.i16(routeCount);
    out.i16(routeIndex);
    out.i16(waypointX);
    out.i16(waypointY);
    out.i16(waypointTicks);
    // Filler again, taking the image from 410 to 412, where FLY_TYPE_WORDS_AT expects the
    // behaviour words.
    out.i16(0);
    // 130 words of 2 bytes are 260, which ends the image at 412 + 260 = 672. Values spanning two
    // words need no special handling, as their halves keep their order.
    for (uint16_t w : typeWords) out.u16(w);  // 412
}

void FlyRecord::readFrom(platform::ByteReader& in) {
    readHeaderFrom(in);
    tintLevel = in.i16();
    nextInTile = in.i16();
    secondSprite.readFrom(in);
    // Whatever these bytes hold is passed over, and the draw fields are zeroed so that nothing
    // from the record's previous use remains.
    in.skip(12);
    screenX = 0;
    screenY = 0;
    drawSet = 0;
    drawImage = 0;
    spriteOriginX = in.i16();
    spriteOriginY = in.i16();
    in.skip(4);
    subTileDx = 0;
    subTileDy = 0;
    trailCountdown = in.i16();
    trailLevel = in.i16();
    frozenFrame = in.i16();
    frozenSet = in.i16();
    destX = in.i16();
    destY = in.i16();
    destZ = in.i16();
    startX = in.i16();
    startY = in.i16();
    startZ = in.i16();
    arcBase = in.i16();
    arcBaseCopy = in.i16();
    arrived = in.i16();
    launchSpeed = in.i16();
    launchAngle = in.i16();
    lineEndX = in.i16();
    lineWidth = in.i16();
    stepX = in.i16();
    lineEndY = in.i16();
    lineHeight = in.i16();
    stepY = in.i16();
    heightSpan = in.i16();
    pitchBand = in.i16();
    holdCounter = in.i16();
    errorIncrement1 = in.i16();
    errorIncrement2 = in.i16();
    lineError = in.i16();
    lineKind = in.i16();
    flightTime = f32(in);
    horizontalSpeed = f32(in);
    verticalSpeed = f32(in);
    stepsDone = in.i16();
    lineLength = in.i16();
    heightDifference = in.i32();
    jitterX = in.i16();
    jitterY = in.i16();
    pitch = in.i16();
    // Read only to step over the filler before the speed.
    in.i16();
    speed = f32(in);
    parameter = in.i16();
    meteorAction = in.i16();
    hidden = in.i16();
    fadeCounter = in.i16();
    stepsLeft = in.i16();
    trailCopyLevel = in.i16();
    busy = in.u16();
    homeSlot = in.i16();
    homeSerial = in.u32();
    homeKind = in.i16();
    landingPhase = in.i16();
    approachSpeed = f32(in);
    approachAcceleration = f32(in);
    approachHeight = f32(in);
    liftFlag = in.i16();
    subStepCount = in.i16();
    floatX = f32(in);
    floatY = f32(in);
    floatZ = f32(in);
    velocityX = f32(in);
    velocityY = f32(in);
    velocityZ = f32(in);
    heading = f32(in);
    headingSpeed = f32(in);
    targetKind = in.i16();
    targetSlot = in.i16();
    targetSerial = in.u32();
    movementMode = in.i16();
    routeBuffer = in.i16();
    routeCount = in.i16();
    routeIndex = in.i16();
    waypointX = in.i16();
    waypointY = in.i16();
    waypointTicks = in.i16();
    in.i16();
    // Taken by reference so that the array itself is filled.
    for (uint16_t& w : typeWords) w = in.u16();
}
