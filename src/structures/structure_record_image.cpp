// The saved image of a structure record: 1,320 bytes, every field at the
// offset written beside it in structure_record.h (the 32-bit layout, each
// word on its own alignment). Pointers are written as 0, the world draw's
// screen position and the spare bytes 1312-1319 as 0.
#include <bit>
#include <cassert>
#include <type_traits>

#include "platform/bytes.h"
#include "structures/structure_record.h"

namespace {

// A little-endian host holds an array of 16- or 32-bit words as the image
// does: one copy instead of a write per byte (the state checks write every
// record's image each round).
template <class T, size_t N>
void writeU16s(platform::ByteWriter& out, const T (&words)[N]) {
    // The parameter is a reference to the array, so sizeof gives the whole array and not a
    // pointer: the 40 link slots go out as 80 bytes. Both branches must yield the same bytes,
    // which is why the copy is limited to 2-byte elements on a little-endian host.
    if constexpr (sizeof(T) == 2 && std::endian::native == std::endian::little)
        out.bytes(words, sizeof words);
    else
        for (T w : words) out.u16(static_cast<uint16_t>(w));
}

// The count N comes from the field's own type, so changing an array's length changes the bytes
// read here and written by writeU16s alike, and moves every later offset in the image.
template <class T, size_t N>
void readU16s(platform::ByteReader& in, T (&words)[N]) {
    // The cast brings signed words back: -1 is saved as 65535 and becomes -1 again in an int16_t
    // element. The loop goes word by word on every host.
    for (T& w : words) w = static_cast<T>(in.u16());
}

template <class T, size_t N>
void writeU32s(platform::ByteWriter& out, const T (&words)[N]) {
    // The integral test keeps the raw copy to types whose bytes equal the converted value. A
    // 4-byte float would take the loop and be converted by value instead.
    if constexpr (sizeof(T) == 4 && std::is_integral_v<T> && std::endian::native == std::endian::little)
        out.bytes(words, sizeof words);
    else
        for (T w : words) out.u32(static_cast<uint32_t>(w));
}

template <class T, size_t N>
void readU32s(platform::ByteReader& in, T (&words)[N]) {
    // Needs exactly 4 * N bytes at the reader's position, e.g. 144 for the 36 footprint slots.
    for (T& w : words) w = static_cast<T>(in.u32());
}

}  // namespace

// Fields go out one by one in offset order, with explicit zero words wherever a 32-bit field would
// otherwise start off a multiple of 4. readFrom takes the same sequence, so a field added, removed
// or resized here needs the same change there, and the total must stay 1,320 bytes.
void StructureRecord::writeTo(platform::ByteWriter& out) const {
    // Offsets are measured from where this record begins, so it can be written behind other data
    // in the same stream. With asserts compiled out the variable has no use left, hence the
    // attribute.
    [[maybe_unused]] const size_t start = out.size();
    auto at = [&]([[maybe_unused]] size_t offset) { assert(out.size() - start == offset); };
    writeHeaderTo(out);
    // Confirms that the base class wrote exactly 156 bytes; any other length would shift every
    // field below.
    at(156);
    sprite2.writeTo(out);
    sprite3.writeTo(out);
    out.u32(age);
    out.u16(placementArg);
    out.u16(centreX);
    out.u16(centreY);
    // Padding: centreY ends at 262, and the 32-bit centreCell needs 264. The other bare zero words
    // up to offset 864 fill gaps in the same way.
    out.u16(0);
    out.u32(centreCell);
    out.u16(unitIndex);
    out.u16(0);
    out.u32(unitSerial);
    out.u16(workerIndex);
    out.u16(0);
    out.u32(workerSerial);
    out.u16(switchedOn);
    out.u16(operating);
    out.u16(plantLoad);
    out.i16(sightRefresh);
    out.i32(plantFuel);
    at(296);
    // All 40 slots come first, then all 40 serials, not pair by pair: 296 + 80 = 376, and 376 +
    // 160 = 536 for backLinkIndex.
    writeU16s(out, linkSlots);
    writeU32s(out, linkSerials);
    out.u16(backLinkIndex);
    writeU16s(out, partIndex);
    // The 30 part slots run from 538 to 598, so one word of padding brings the serials to 600.
    out.u16(0);
    at(600);
    writeU32s(out, partSerial);
    out.u16(sightRadius);
    // Four kinds, four counts and 35 goods counters, all 16-bit: 722 + 8 = 730, + 8 = 738, + 70 =
    // 808, which the next check confirms.
    writeU16s(out, slotKind);
    writeU16s(out, slotCount);
    writeU16s(out, goods);
    at(808);
    out.u16(craftIndex);
    out.u16(0);
    out.u32(craftSerial);
    out.u16(craftType);
    out.u16(craftQueueHead);
    out.u16(airlockState);
    out.u16(variantOffset);
    out.u16(jobCode);
    out.u16(useCode);
    out.i16(countdown);
    out.u16(bayNumber);
    out.i16(charge);
    out.u16(savedAction);
    out.u16(restampRequest);
    out.u16(powered);
    out.u16(domeRank);
    out.u16(tickAccumulator);
    out.u16(airSource);
    out.u16(0);
    out.u32(airSourceSerial);
    out.u16(floorAmount);
    out.i16(damage);
    out.u16(lastTickAmount);
    // The notice answers a click on this machine only: presentation, saved as 0.
    out.u16(0);  // noticeIcon
    // Both notice words keep their place in the image, so a notice showing at the moment of saving
    // is gone after a load while the offsets stay put.
    out.i16(0);  // noticeTicks
    out.u16(0);
    at(864);
    out.i16(fieldNear);
    out.i16(fieldNext);
    out.u32(fieldNearSerial);
    out.u32(fieldNextSerial);
    out.i16(beamNear);
    out.i16(beamNext);
    out.i16(beamNearUpper);
    out.i16(beamNextUpper);
    out.u32(beamNearSerial);
    out.u32(beamNextSerial);
    out.u32(beamNearUpperSerial);
    out.u32(beamNextUpperSerial);
    at(900);
    out.i32(cycleTimer);
    out.i32(pattern);
    out.u32(chargeWorkerSerial);
    writeU32s(out, crateFlySerial);
    out.u32(stationBSerial);
    out.u32(stationCSerial);
    out.u32(chargeTargetSerial);
    // One word serves two uses: for a missile silo this is the launch cell, since launchCell()
    // refers to the same field. Saving it once covers both.
    out.u32(targetSerial);
    out.i32(holeSearchTimer);
    out.u32(teeHoleSerial);
    out.u32(auraFlySerial);
    out.i32(patternStepBusy);
    out.u32(oxygenPlantWord);
    out.i32(progressValue);
    out.u32(hostStructureSerial);
    at(972);
    // 36 slots of 4 bytes end at 972 + 144 = 1116, where the 16-bit words begin.
    writeU32s(out, footprintSlots);
    at(1116);
    out.i16(stockCount);
    out.i16(cycle);
    out.u16(robotOrderPending);
    out.u16(beingOperated);
    out.i16(recipe);
    out.i16(orderTotal);
    out.i16(inputsMissing);
    out.i16(progress);
    out.i16(workNeeded);
    out.i16(robotOrderIndex);
    out.i16(stageCount);
    out.i16(lastDisplayStep);
    out.i16(deliveredGoodsKind);
    out.i16(destructionCountdown);
    out.i16(solarTarget);
    out.i16(solarAngle);
    out.i16(strokeCount);
    out.i16(pairCountdown);
    out.i16(decodeProgress);
    out.i16(chargeWorker);
    out.i16(floatValue);
    out.u16(plantsBusy);
    out.i16(idleTicks);
    // The slot halves of the crate and station references; their serials went out earlier, from
    // 912 on, among the 32-bit words. A change to either half has to keep the two in step.
    writeU16s(out, crateFly);
    out.i16(stationBPeep);
    out.i16(stationCPeep);
    out.i16(chargeTarget);
    at(1176);
    out.i16(targetKind);
    out.i16(targetX);
    out.i16(targetY);
    out.i16(targetZ);
    out.i16(targetSlot);
    out.i16(aimOffsetX);
    out.i16(aimOffsetY);
    out.i16(elevation);
    out.i16(wantedElevation);
    out.i16(elevationTimer);
    out.i16(searchTimer);
    out.i16(turnSoundTimer);
    out.i16(burstCount);
    out.i16(idleTimer);
    out.i16(cellShotsPerUnit);
    out.i16(cellDelay);
    out.i16(chargeTicks);
    out.u16(willHit);
    out.i16(glowTicks);
    writeU16s(out, glowBeam);
    out.i16(mineCount);
    out.i16(mineCountShown);
    out.i16(mineBuildTimer);
    at(1230);
    out.i16(missileUnits);
    out.i16(missileProgress);
    out.i16(missileProgressMax);
    out.i16(missileMissing);
    out.i16(launchRequest);
    out.u16(missileLoaded);
    out.i16(hotelOccupancy);
    out.i16(holeNumber);
    out.i16(teeHole);
    out.i16(holeBusy);
    out.i16(floorAmountLast);
    out.i16(birthKind);
    out.i16(auraFly);
    out.u16(chickenDropFlag);
    out.i16(hostDelay);
    out.u16(eateryWord);
    out.u16(bedAppearance);
    out.u16(raiderClaim);
    out.u16(deliveryTileX);
    out.u16(deliveryTileY);
    out.u16(buildItemId);
    out.u16(buildSequence);
    out.i16(workPointX);
    out.i16(workPointY);
    // Zeros keep the view out of the image: two records that differ only in where they were last
    // drawn give the same bytes.
    out.i16(0);  // screenX
    out.i16(0);  // screenY
    out.i16(approachTileX);
    out.i16(approachTileY);
    out.i16(hostStructure);
    at(1288);
    // Six and four single bytes take 1288 to 1298, an even offset, so the 16-bit words can follow
    // without padding.
    out.bytes(itemSlots, sizeof itemSlots);
    out.bytes(chickenSlots, sizeof chickenSlots);
    at(1298);
    out.i16(supplyReached);
    out.u16(struck);
    out.u16(orderState);
    // Three 16-bit words from 1298 end at 1304, already a multiple of 4, so no padding is needed
    // before this one.
    out.i32(orderValue);
    out.u16(settingWord);
    out.u16(requestPending);
    // The fields end at 1312, leaving 8 spare bytes. A new field placed there must shrink this
    // count and the matching skip in readFrom by its size.
    out.zeros(STRUCTURE_SAVED_BYTES - 1312);
    at(STRUCTURE_SAVED_BYTES);
}

// Mirrors writeTo read for read, but without offset checks: a read left out or of the wrong width
// would silently shift every later field. Pointers are not bound here, so the record needs that
// step before its definition or sprites are used.
void StructureRecord::readFrom(platform::ByteReader& in) {
    readHeaderFrom(in);
    sprite2.readFrom(in);
    sprite3.readFrom(in);
    age = in.u32();
    placementArg = in.u16();
    centreX = in.u16();
    centreY = in.u16();
    // Reads whose result is dropped step over the padding words; they must stay for the fields
    // behind them to line up.
    in.u16();
    centreCell = in.u32();
    unitIndex = in.u16();
    in.u16();
    unitSerial = in.u32();
    workerIndex = in.u16();
    in.u16();
    workerSerial = in.u32();
    switchedOn = in.u16();
    operating = in.u16();
    plantLoad = in.u16();
    sightRefresh = in.i16();
    plantFuel = in.i32();
    readU16s(in, linkSlots);
    readU32s(in, linkSerials);
    backLinkIndex = in.u16();
    readU16s(in, partIndex);
    in.u16();
    readU32s(in, partSerial);
    sightRadius = in.u16();
    readU16s(in, slotKind);
    readU16s(in, slotCount);
    readU16s(in, goods);
    craftIndex = in.u16();
    in.u16();
    craftSerial = in.u32();
    craftType = in.u16();
    craftQueueHead = in.u16();
    airlockState = in.u16();
    variantOffset = in.u16();
    jobCode = in.u16();
    useCode = in.u16();
    countdown = in.i16();
    bayNumber = in.u16();
    charge = in.i16();
    savedAction = in.u16();
    restampRequest = in.u16();
    powered = in.u16();
    domeRank = in.u16();
    tickAccumulator = in.u16();
    airSource = in.u16();
    in.u16();
    airSourceSerial = in.u32();
    floorAmount = in.u16();
    damage = in.i16();
    lastTickAmount = in.u16();
    // The stored notice words are consumed and ignored, and the fields are set to 0 outright, so a
    // reused record does not keep its old notice.
    in.u16();
    in.i16();
    noticeIcon = 0;
    noticeTicks = 0;
    in.u16();
    fieldNear = in.i16();
    fieldNext = in.i16();
    fieldNearSerial = in.u32();
    fieldNextSerial = in.u32();
    beamNear = in.i16();
    beamNext = in.i16();
    beamNearUpper = in.i16();
    beamNextUpper = in.i16();
    beamNearSerial = in.u32();
    beamNextSerial = in.u32();
    beamNearUpperSerial = in.u32();
    beamNextUpperSerial = in.u32();
    cycleTimer = in.i32();
    pattern = in.i32();
    chargeWorkerSerial = in.u32();
    readU32s(in, crateFlySerial);
    stationBSerial = in.u32();
    stationCSerial = in.u32();
    chargeTargetSerial = in.u32();
    targetSerial = in.u32();
    holeSearchTimer = in.i32();
    teeHoleSerial = in.u32();
    auraFlySerial = in.u32();
    patternStepBusy = in.i32();
    oxygenPlantWord = in.u32();
    progressValue = in.i32();
    hostStructureSerial = in.u32();
    readU32s(in, footprintSlots);
    stockCount = in.i16();
    cycle = in.i16();
    robotOrderPending = in.u16();
    beingOperated = in.u16();
    recipe = in.i16();
    orderTotal = in.i16();
    inputsMissing = in.i16();
    progress = in.i16();
    workNeeded = in.i16();
    robotOrderIndex = in.i16();
    stageCount = in.i16();
    lastDisplayStep = in.i16();
    deliveredGoodsKind = in.i16();
    destructionCountdown = in.i16();
    solarTarget = in.i16();
    solarAngle = in.i16();
    strokeCount = in.i16();
    pairCountdown = in.i16();
    decodeProgress = in.i16();
    chargeWorker = in.i16();
    floatValue = in.i16();
    plantsBusy = in.u16();
    idleTicks = in.i16();
    readU16s(in, crateFly);
    stationBPeep = in.i16();
    stationCPeep = in.i16();
    chargeTarget = in.i16();
    targetKind = in.i16();
    targetX = in.i16();
    targetY = in.i16();
    targetZ = in.i16();
    targetSlot = in.i16();
    aimOffsetX = in.i16();
    aimOffsetY = in.i16();
    elevation = in.i16();
    wantedElevation = in.i16();
    elevationTimer = in.i16();
    searchTimer = in.i16();
    turnSoundTimer = in.i16();
    burstCount = in.i16();
    idleTimer = in.i16();
    cellShotsPerUnit = in.i16();
    cellDelay = in.i16();
    chargeTicks = in.i16();
    willHit = in.u16();
    glowTicks = in.i16();
    readU16s(in, glowBeam);
    mineCount = in.i16();
    mineCountShown = in.i16();
    mineBuildTimer = in.i16();
    missileUnits = in.i16();
    missileProgress = in.i16();
    missileProgressMax = in.i16();
    missileMissing = in.i16();
    launchRequest = in.i16();
    missileLoaded = in.u16();
    hotelOccupancy = in.i16();
    holeNumber = in.i16();
    teeHole = in.i16();
    holeBusy = in.i16();
    floorAmountLast = in.i16();
    birthKind = in.i16();
    auraFly = in.i16();
    chickenDropFlag = in.u16();
    hostDelay = in.i16();
    eateryWord = in.u16();
    bedAppearance = in.u16();
    raiderClaim = in.u16();
    deliveryTileX = in.u16();
    deliveryTileY = in.u16();
    buildItemId = in.u16();
    buildSequence = in.u16();
    workPointX = in.i16();
    workPointY = in.i16();
    // Same treatment for the screen position: two words passed over, then both fields cleared
    // whatever the image held.
    in.i16();
    in.i16();
    screenX = 0;
    screenY = 0;
    approachTileX = in.i16();
    approachTileY = in.i16();
    hostStructure = in.i16();
    in.bytes(itemSlots, sizeof itemSlots);
    in.bytes(chickenSlots, sizeof chickenSlots);
    supplyReached = in.i16();
    struck = in.u16();
    orderState = in.u16();
    orderValue = in.i32();
    settingWord = in.u16();
    requestPending = in.u16();
    // Moves past the 8 spare bytes so that the reader stands at the end of this record, where the
    // next one can begin.
    in.skip(STRUCTURE_SAVED_BYTES - 1312);
}
