/*
 * Turns a peep or robot record into a fixed-size byte image and back. A write starts from an
 * all-zero buffer, puts the object header at its front, copies the listed fields behind it and
 * hands the finished image to the caller's writer in a single call. A read first asks for the
 * whole image, and a null answer clears the record before any field is filled. A robot image is a
 * peep image followed by the part animations and the robot's own fields, so a change to the peep
 * table changes both formats. Writes share static scratch buffers, so two threads must not write
 * records at the same time.
 */
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "peeps/peep_record.h"
#include "platform/bytes.h"

// The saved images of peeps and robots: one table of (field, offset,
// width) per record drives the writer, the reader and the load check.
// Fields are held in the host's own order and written little-endian, in
// the 32-bit layout (every field at an offset that is a multiple of its
// width). Bytes that no field covers are written as 0; the definition and
// the sprites' definitions are pointers, written as 0 and bound again by
// kind after a load.

namespace {

// Width and count come from the member's declared type through decltype, so a table row states
// just the name and the offset. Changing a member's type therefore changes the image as well.
template <class T>
struct FieldShape {
    static constexpr uint8_t width = sizeof(T);
    static constexpr uint16_t count = 1;
};
// An array member matches here, which keeps its element size apart from its length: int16_t[4]
// gives width 2 and count 4, 8 bytes in all. Through the general template it would count as a
// single element of width 8, and the alignment test would ask for a multiple of 8 instead of 2.
template <class T, size_t N>
struct FieldShape<T[N]> {
    static constexpr uint8_t width = sizeof(T);
    static constexpr uint16_t count = N;
};

// Ties the plain description of a field to the means of reaching it in a record. The members have
// different types, so the accessors hand out untyped pointers, and the copy loops depend on width
// and count alone for the size.
template <class Record>
struct Field {
    RecordImageField image;
    // For an array member this is the address of the whole array, which is also that of its first
    // element, so a single pointer serves both shapes.
    void* (*at)(Record&);
    const void* (*in)(const Record&);
};

// The values in the inner braces must stay in the order of RecordImageField's members. The lambdas
// capture nothing, so they convert to plain function pointers and the whole table can be a
// compile-time constant.
#define RECORD_FIELD(Record, name, offset, presentation)                                                  \
    Field<Record> {                                                                                        \
        {#name, offset, FieldShape<decltype(Record::name)>::width, FieldShape<decltype(Record::name)>::count, \
         presentation},                                                                                    \
            [](Record& r) -> void* { return &r.name; },                                                    \
            [](const Record& r) -> const void* { return &r.name; }                                         \
    }
// A saved member needs a row in a table: without one the writer leaves it out, and readFields
// leaves whatever the record held before the load.
#define PEEP_FIELD(name, offset) RECORD_FIELD(PeepRecord, name, offset, false)
// Presentation fields keep their place in the layout but not their value: the writer skips them
// and the reader sets them to zero. Marking a field this way moves no other offset.
#define PEEP_FIELD_PRESENTATION(name, offset) RECORD_FIELD(PeepRecord, name, offset, true)
// speedPercent, speedAccumulator and updatesThisTick stand in both tables, so a robot image has
// two places for each name, such as 1048 and 3446 for speedPercent. The peep rows reach the
// PeepRecord member, even where RobotRecord declares one of the same name.
#define ROBOT_FIELD(name, offset) RECORD_FIELD(RobotRecord, name, offset, false)
#define ROBOT_FIELD_PRESENTATION(name, offset) RECORD_FIELD(RobotRecord, name, offset, true)

// After the 156 bytes of the header.
constexpr Field<PeepRecord> PEEP_FIELDS[] = {
    PEEP_FIELD_PRESENTATION(screenX, 156),
    PEEP_FIELD_PRESENTATION(screenY, 158),
    PEEP_FIELD_PRESENTATION(drawListWords, 160),
    PEEP_FIELD_PRESENTATION(subTileOffsetX, 168),
    PEEP_FIELD_PRESENTATION(subTileOffsetY, 170),
    PEEP_FIELD_PRESENTATION(anchorX, 172),
    PEEP_FIELD_PRESENTATION(anchorY, 174),
    PEEP_FIELD(fadeLevel, 176),
    PEEP_FIELD(fadeStep, 178),
    PEEP_FIELD(destX, 180),
    PEEP_FIELD(destY, 182),
    PEEP_FIELD(pathStartX, 184),
    PEEP_FIELD(pathStartY, 186),
    PEEP_FIELD(destCell, 188),
    PEEP_FIELD(pathStartCell, 192),
    PEEP_FIELD(pastMidStep, 196),
    PEEP_FIELD(stepTileX, 198),
    PEEP_FIELD(stepTileY, 200),
    PEEP_FIELD(stepCell, 204),
    PEEP_FIELD(targetX, 208),
    PEEP_FIELD(targetY, 210),
    PEEP_FIELD(stepDelayExtra, 212),
    PEEP_FIELD(pathState, 214),
    PEEP_FIELD(subStep, 216),
    PEEP_FIELD(pathIndex, 218),
    PEEP_FIELD(pathLength, 220),
    PEEP_FIELD(pathCodes, 222),
    PEEP_FIELD(walkCountdown, 622),
    PEEP_FIELD(pendingShorten, 624),
    PEEP_FIELD(lastMoveCounter, 628),
    PEEP_FIELD(moveCounter, 632),
    PEEP_FIELD(destZone, 636),
    PEEP_FIELD(moveDelay, 638),
    PEEP_FIELD(baseMoveDelay, 640),
    PEEP_FIELD(stepPixels, 642),
    PEEP_FIELD(hidden, 644),
    PEEP_FIELD(walking, 646),
    PEEP_FIELD(nextInCell, 648),
    PEEP_FIELD(playerBit, 650),
    PEEP_FIELD(playerMask, 651),
    PEEP_FIELD(assignedStructure, 652),
    PEEP_FIELD(assignedStructureSerial, 656),
    PEEP_FIELD(relationships, 660),
    PEEP_FIELD(shownNeeds, 820),
    PEEP_FIELD(happiness, 836),
    PEEP_FIELD(cash, 840),
    PEEP_FIELD(fun, 844),
    PEEP_FIELD(stress, 848),
    PEEP_FIELD(tiredness, 852),
    PEEP_FIELD(hunger, 856),
    PEEP_FIELD(health, 860),
    PEEP_FIELD(training, 864),
    PEEP_FIELD(trainingProgress, 944),
    PEEP_FIELD(lastHurtPhraseTime, 1024),
    PEEP_FIELD(conversationPartner, 1028),
    PEEP_FIELD(heightF, 1032),
    PEEP_FIELD(verticalSpeed, 1036),
    PEEP_FIELD(partObject, 1040),
    PEEP_FIELD(partObjectAttached, 1042),
    PEEP_FIELD(partObjectSerial, 1044),
    PEEP_FIELD(speedPercent, 1048),
    PEEP_FIELD(speedAccumulator, 1050),
    PEEP_FIELD(updatesThisTick, 1052),
    PEEP_FIELD(concealed, 1054),
    PEEP_FIELD(stepDirection, 1056),
    PEEP_FIELD(straightWalk, 1058),
    PEEP_FIELD(slimeAnnoyCountdown, 1060),
    PEEP_FIELD(dirtiness, 1062),
    PEEP_FIELD(affectionCastId, 1064),
    PEEP_FIELD(happinessCopy, 1066),
    PEEP_FIELD(cashRest, 1068),
    PEEP_FIELD(tirednessRest, 1070),
    PEEP_FIELD(dirtinessRest, 1072),
    PEEP_FIELD(funRest, 1074),
    PEEP_FIELD(stressRest, 1076),
    PEEP_FIELD(mealRest, 1078),
    PEEP_FIELD(stressTicks, 1080),
    PEEP_FIELD(dirtinessPulse, 1082),
    PEEP_FIELD(rubbish, 1084),
    PEEP_FIELD(tirednessTicks, 1086),
    PEEP_FIELD(hungerTicks, 1088),
    PEEP_FIELD(spendTicks, 1090),
    PEEP_FIELD(funTicks, 1092),
    PEEP_FIELD(totalLitter, 1094),
    PEEP_FIELD(needWarnings, 1096),
    PEEP_FIELD(lifeTicks, 1112),
    PEEP_FIELD(breakdownLevel, 1116),
    PEEP_FIELD(conditionFlag, 1118),
    PEEP_FIELD(affectionTicks, 1120),
    PEEP_FIELD(standingLikeParam, 1124),
    PEEP_FIELD(disease, 1126),
    PEEP_FIELD(leisureMark, 1128),
    PEEP_FIELD(hasCompanion, 1130),
    PEEP_FIELD(companyTicks, 1132),
    PEEP_FIELD(sex, 1134),
    PEEP_FIELD(personality, 1136),
    PEEP_FIELD(likesInMales, 1148),
    PEEP_FIELD(likesInFemales, 1162),
    PEEP_FIELD(biteSize, 1176),
    PEEP_FIELD(showerStyle, 1180),
    PEEP_FIELD(walkDelay, 1184),
    PEEP_FIELD(runDelay, 1186),
    PEEP_FIELD(runStepPixels, 1188),
    PEEP_FIELD(meetFlags, 1190),
    PEEP_FIELD(meetCooldowns, 1230),
    PEEP_FIELD(conversationStart, 1270),
    PEEP_FIELD(conversationPartnerSerial, 1272),
    PEEP_FIELD(futureMeetingPeep, 1276),
    PEEP_FIELD(futureMeetingSerial, 1280),
    PEEP_FIELD(meetingKind, 1284),
    PEEP_FIELD(meetingPartner, 1286),
    PEEP_FIELD(meetingPartnerSerial, 1288),
    PEEP_FIELD(meetingTileX, 1292),
    PEEP_FIELD(meetingTileY, 1294),
    PEEP_FIELD(meetingTicks, 1296),
    PEEP_FIELD(meetingTurnDone, 1298),
    PEEP_FIELD(meetingCooldown, 1300),
    PEEP_FIELD(pendingLine, 1302),
    PEEP_FIELD(lineQueue, 1304),
    PEEP_FIELD(forcedMeeting, 1312),
    PEEP_FIELD(muted, 1314),
    PEEP_FIELD(resumeActivity, 1316),
    PEEP_FIELD(returnStructure, 1318),
    PEEP_FIELD(returnSerial, 1320),
    PEEP_FIELD(outingLockTicks, 1324),
    PEEP_FIELD(outingActivity, 1326),
    PEEP_FIELD_PRESENTATION(speechHandle, 1328),
    PEEP_FIELD(lineStartTime, 1332),
    PEEP_FIELD_PRESENTATION(voiceHandle, 1336),
    PEEP_FIELD_PRESENTATION(labelAnchorX, 1338),
    PEEP_FIELD_PRESENTATION(labelAnchorY, 1340),
    PEEP_FIELD_PRESENTATION(thoughtBubble, 1342),
    PEEP_FIELD_PRESENTATION(thoughtBubbleAge, 1344),
    PEEP_FIELD_PRESENTATION(relationshipIconTicks, 1346),
    PEEP_FIELD_PRESENTATION(highlightCounter, 1348),
    PEEP_FIELD(noShadow, 1350),
    PEEP_FIELD(golfMarkerState, 1352),
    PEEP_FIELD(cargoSpriteSet, 1354),
    PEEP_FIELD(injured, 1356),
    PEEP_FIELD(selectedInPanel, 1358),
    PEEP_FIELD(squadMember, 1360),
    PEEP_FIELD(attention, 1362),
    PEEP_FIELD(bubbleCount, 1364),
    PEEP_FIELD(cellListPosition, 1366),
    PEEP_FIELD(fadeInterval, 1368),
    PEEP_FIELD(fadeCounter, 1370),
    PEEP_FIELD(fadeFlags, 1372),
    PEEP_FIELD(slimeCountdown, 1374),
    PEEP_FIELD(attackTargetKind, 1376),
    PEEP_FIELD(attackTargetX, 1378),
    PEEP_FIELD(attackTargetY, 1380),
    PEEP_FIELD(attackTargetZ, 1382),
    PEEP_FIELD(attackTargetIndex, 1384),
    PEEP_FIELD(attackTargetSerial, 1388),
    PEEP_FIELD(targetIndex, 1392),
    PEEP_FIELD(targetSerial, 1396),
    PEEP_FIELD(targetType, 1400),
    PEEP_FIELD(repairTarget, 1402),
    PEEP_FIELD(repairTargetSerial, 1404),
    PEEP_FIELD(guardRest, 1408),
    PEEP_FIELD(headingToWork, 1410),
    PEEP_FIELD(engaged, 1412),
    PEEP_FIELD(seatX, 1414),
    PEEP_FIELD(seatY, 1416),
    PEEP_FIELD(waitTicks, 1418),
    PEEP_FIELD(androidLifetime, 1420),
    PEEP_FIELD(litterTargetSerial, 1424),
    PEEP_FIELD(litterTargetCell, 1428),
    PEEP_FIELD(cryoWait, 1432),
    PEEP_FIELD(activitySeen, 1436),
    PEEP_FIELD(activitySeenBefore, 1438),
    PEEP_FIELD(workClock, 1440),
    PEEP_FIELD(shiftLength, 1442),
    PEEP_FIELD(bridgeSpot, 1444),
    PEEP_FIELD(lastJacuzziTick, 1448),
    PEEP_FIELD(touristPayCountdown, 1452),
    PEEP_FIELD(trainingOrderTicks, 1454),
    PEEP_FIELD(immunity, 1456),
    PEEP_FIELD(sabotageStarted, 1458),
    PEEP_FIELD(searchCountdown, 1460),
    PEEP_FIELD(repeatCount, 1462),
    PEEP_FIELD(ticksSinceMeal, 1464),
    PEEP_FIELD(jobTarget, 1468),
    PEEP_FIELD(jobTargetSerial, 1472),
    PEEP_FIELD(activityTimer, 1476),
    PEEP_FIELD(pendingOrderCode, 1478),
    PEEP_FIELD(pendingOrderStructure, 1480),
    PEEP_FIELD(pendingOrderSerial, 1484),
    PEEP_FIELD(pendingOrderExtra, 1488),
    PEEP_FIELD(orderHold, 1490),
    PEEP_FIELD(jobParameter, 1492),
    PEEP_FIELD(quitWork, 1494),
    PEEP_FIELD(lastStationActivity, 1496),
    PEEP_FIELD(jobCategory, 1498),
    PEEP_FIELD(wantedWorkCategory, 1500),
    PEEP_FIELD(useTicks, 1502),
    PEEP_FIELD(ticksSinceJobSearch, 1504),
    PEEP_FIELD(sequenceNumber, 1506),
    PEEP_FIELD(fribulanRank, 1508),
    PEEP_FIELD(jobHoldTicks, 1510),
    PEEP_FIELD(jobSearchDue, 1512),
    PEEP_FIELD(decisionCooldown, 1514),
    PEEP_FIELD(jobRetries, 1516),
    PEEP_FIELD(restAfterUse, 1518),
    PEEP_FIELD(placementMode, 1520),
    PEEP_FIELD(placementTileX, 1522),
    PEEP_FIELD(placementTileY, 1524),
    PEEP_FIELD(announceIndoor, 1526),
    PEEP_FIELD(breakdownStep, 1528),
    PEEP_FIELD(breakdownWaypoint, 1532),
    PEEP_FIELD(wakeTimer, 1536),
    PEEP_FIELD(gardenSpot, 1538),
    PEEP_FIELD(golfStrokes, 1540),
    PEEP_FIELD(hotelWait, 1542),
    PEEP_FIELD(hopTimer, 1544),
    PEEP_FIELD(walkStarted, 1546),
    PEEP_FIELD(partOffset, 1548),
    PEEP_FIELD(trainingCode, 1550),
    PEEP_FIELD(jobStack, 1552),
    PEEP_FIELD(jobStructures, 1560),
    PEEP_FIELD(jobSerials, 1568),
    PEEP_FIELD(jobAssignTick, 1584),
    PEEP_FIELD(departed, 1588),
    PEEP_FIELD(dying, 1590),
    PEEP_FIELD(experience, 1592),
    PEEP_FIELD(statusWords, 1594),
    PEEP_FIELD(stance, 1598),
    PEEP_FIELD(rider, 1600),
    PEEP_FIELD(touristFlags, 1602),
    PEEP_FIELD(ageTicks, 1604),
    PEEP_FIELD(creatureStage, 1608),
    PEEP_FIELD(homeTileX, 1610),
    PEEP_FIELD(homeTileY, 1612),
    PEEP_FIELD(wanderCentre, 1616),
    PEEP_FIELD(aimOffsetX, 1620),
    PEEP_FIELD(aimOffsetY, 1622),
    PEEP_FIELD(roamMode, 1624),
    PEEP_FIELD(weaponRaised, 1626),
    PEEP_FIELD(autoReturn, 1628),
    PEEP_FIELD(returnSteps, 1630),
    PEEP_FIELD(markerFly, 1632),
    PEEP_FIELD(broughtBack, 1634),
    PEEP_FIELD(markerSerial, 1636),
    PEEP_FIELD(strikeCell, 1640),
    PEEP_FIELD(raidSpotX, 1644),
    PEEP_FIELD(raidSpotY, 1646),
    PEEP_FIELD(diverted, 1648),
    PEEP_FIELD(harvestWait, 1650),
    PEEP_FIELD(companionLook, 1652),
    PEEP_FIELD(takenByCraft, 1654),
    PEEP_FIELD(heldValue, 1656),
    PEEP_FIELD(carried, 1658),
    PEEP_FIELD(heldPeep, 1660),
    PEEP_FIELD(heldPeepSerial, 1664),
    PEEP_FIELD(collectRequest, 1668),
    PEEP_FIELD(haltFlag, 1670),
    PEEP_FIELD(auxFlag, 1672),
    PEEP_FIELD(depositIndex, 1674),
    PEEP_FIELD(carriedWord, 1676),
};

// The robot's parts start after the peep-shaped 1716 bytes.
constexpr size_t ROBOT_PARTS_OFFSET = PEEP_SAVED_BYTES;

// After the 18 parts.
constexpr Field<RobotRecord> ROBOT_FIELDS[] = {
    ROBOT_FIELD(bodyHeight, 3300),
    ROBOT_FIELD(partFlags, 3302),
    ROBOT_FIELD_PRESENTATION(partScreenX, 3338),
    ROBOT_FIELD_PRESENTATION(partScreenY, 3374),
    ROBOT_FIELD_PRESENTATION(partLayer, 3410),
    ROBOT_FIELD(speedPercent, 3446),
    ROBOT_FIELD(speedAccumulator, 3448),
    ROBOT_FIELD(updatesThisTick, 3450),
    ROBOT_FIELD(commandedPartCount, 3452),
    ROBOT_FIELD(load, 3454),
    ROBOT_FIELD(workTimer, 3456),
    ROBOT_FIELD(reportWord, 3458),
    ROBOT_FIELD(settleToggle, 3460),
    ROBOT_FIELD(bodyHeightTarget, 3462),
    ROBOT_FIELD(partBaseHeight, 3464),
    ROBOT_FIELD(postureStep, 3466),
    ROBOT_FIELD(postureDuration, 3468),
    ROBOT_FIELD(postureFrom, 3470),
    ROBOT_FIELD(postureRest, 3472),
    ROBOT_FIELD(postureTo, 3474),
    ROBOT_FIELD(bodyMode, 3476),
    ROBOT_FIELD(gaitPart, 3478),
    ROBOT_FIELD(tiltAction, 3480),
    ROBOT_FIELD(tiltHold, 3482),
    ROBOT_FIELD(tiltLift, 3484),
    ROBOT_FIELD(legGeometryRow, 3486),
    ROBOT_FIELD(stepSoundBudget, 3488),
};

#undef RECORD_FIELD
#undef PEEP_FIELD
#undef PEEP_FIELD_PRESENTATION
#undef ROBOT_FIELD
#undef ROBOT_FIELD_PRESENTATION

// Every field aligned to its width, after the one before it and inside
// the image.
template <class Record, size_t N>
constexpr bool isLaidOut(const Field<Record> (&fields)[N], size_t first, size_t end) {
    // The first byte that is still free. It begins at the end of whatever precedes the table, so
    // screenX at 156 passes when first is 156.
    size_t at = first;
    for (const Field<Record>& f : fields) {
        const RecordImageField& i = f.image;
        // The first test refuses overlaps and rows out of order, the second refuses misalignment.
        // playerBit at 650 and playerMask at 651 show both: playerBit may take just one byte, or
        // 651 would lie below the free position, and playerMask must be one byte wide, because 651
        // is not a multiple of 2 or 4.
        if (i.offset < at || i.offset % i.width != 0) return false;
        // Gaps are allowed, since the next offset may lie above this value. A member that grows
        // into the next row fails the build, but one that shrinks still passes although its saved
        // width has changed.
        at = static_cast<size_t>(i.offset) + static_cast<size_t>(i.width) * i.count;
    }
    // Within the loop each field is checked against the one before it, so the end of the last
    // field has to be tested here.
    return at <= end;
}

// The peep fields may not reach back into the header, so the order in which header and fields are
// copied does not matter.
static_assert(isLaidOut(PEEP_FIELDS, WORLD_OBJECT_SAVED_BYTES, PEEP_SAVED_BYTES));
// The parts must fill the space between the peep image and the robot's own fields exactly: 3300 -
// 1716 = 1584 bytes, or 88 for each of 18 parts. A change to the size of a saved part or to the
// number of parts stops the build here, and the robot offsets then have to move too.
static_assert(ROBOT_PARTS_OFFSET + ROBOT_PARTS * PART_ANIMATION_SAVED_BYTES == 3300);
static_assert(isLaidOut(ROBOT_FIELDS, 3300, ROBOT_SAVED_BYTES));

// Holds the descriptions without the accessor pointers, so they can be handed out without exposing
// Field, which is private to this namespace.
template <size_t N>
struct TableOf {
    std::array<RecordImageField, N> fields;
};

// Keeps the order of the source table, so entry k describes the same field in both and the offsets
// still rise from one entry to the next.
template <class Record, size_t N>
constexpr TableOf<N> imageTable(const Field<Record> (&fields)[N]) {
    TableOf<N> t{};
    for (size_t k = 0; k < N; ++k) t.fields[k] = fields[k].image;
    return t;
}

// Built at compile time from the same rows that the copy loops use, so the published layout cannot
// drift from what is written.
constexpr auto PEEP_TABLE = imageTable(PEEP_FIELDS);
constexpr auto ROBOT_TABLE = imageTable(ROBOT_FIELDS);

void putElement(uint8_t* to, const uint8_t* from, uint8_t width) {
    uint32_t v = 0;
    std::memcpy(&v, from, width);
    for (uint8_t b = 0; b < width; ++b) to[b] = static_cast<uint8_t>(v >> (8 * b));
}

void getElement(uint8_t* to, const uint8_t* from, uint8_t width) {
    uint32_t v = 0;
    for (uint8_t b = 0; b < width; ++b) v |= static_cast<uint32_t>(from[b]) << (8 * b);
    std::memcpy(to, &v, width);
}

// The image must be zeroed by the caller and must be large enough for the highest offset in the
// table, since nothing here checks its size.
template <class Record, size_t N>
void writeFields(const Field<Record> (&fields)[N], const Record& record, uint8_t* image) {
    for (const Field<Record>& f : fields) {
        // The bytes stay as the caller left them, which is 0 because both image writers start from
        // a zeroed array. Two records that differ just in these fields give the same field bytes.
        if (f.image.presentation) continue;
        const auto* from = static_cast<const uint8_t*>(f.in(record));
        // A little-endian host holds every field as the image does.
        if constexpr (std::endian::native == std::endian::little) {
            // An array goes over in one copy of width times count bytes, so elements of 2 bytes
            // and a count of 4 move 8 bytes.
            std::memcpy(image + f.image.offset, from, static_cast<size_t>(f.image.width) * f.image.count);
            continue;
        }
        for (uint16_t e = 0; e < f.image.count; ++e)
            putElement(image + f.image.offset + e * f.image.width, from + e * f.image.width, f.image.width);
    }
}

// Mirror of writeFields over the same table. It changes the listed fields and no other member of
// the record.
template <class Record, size_t N>
void readFields(const Field<Record> (&fields)[N], Record& record, const uint8_t* image) {
    for (const Field<Record>& f : fields) {
        auto* to = static_cast<uint8_t*>(f.at(record));
        if (f.image.presentation) {
            // The record may be one that was in use before, so stale screen positions and handles
            // are wiped here. The image bytes at these offsets are ignored, whatever they hold.
            std::memset(to, 0, static_cast<size_t>(f.image.width) * f.image.count);
            continue;
        }
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, image + f.image.offset, static_cast<size_t>(f.image.width) * f.image.count);
            continue;
        }
        for (uint16_t e = 0; e < f.image.count; ++e)
            getElement(to + e * f.image.width, image + f.image.offset + e * f.image.width, f.image.width);
    }
}

// The image must have room for the header at its front. The static writer is shared by peeps and
// robots, so its contents last just until the next call.
void writeHeaderInto(const WorldObject& header, uint8_t* image) {
    // One writer for every record: its room stays, so no record allocates.
    static platform::ByteWriter w;
    // The copy below starts at the front of the buffer, where the header of the previous record
    // would otherwise still lie.
    w.buffer().clear();
    header.writeHeaderTo(w);
    // The length is fixed, so writeHeaderTo must have produced at least WORLD_OBJECT_SAVED_BYTES;
    // with fewer, the copy would read past the end of the buffer.
    std::memcpy(image, w.buffer().data(), WORLD_OBJECT_SAVED_BYTES);
}

void readHeaderInto(WorldObject& header, const uint8_t* image) {
    // The reader is given the header's bytes alone, as the fields behind them are fetched by
    // offset and not by reading on.
    platform::ByteReader r(image, WORLD_OBJECT_SAVED_BYTES);
    header.readHeaderFrom(r);
}

}  // namespace

// The count must point to a real variable, as it is written without a test. Presentation fields
// are in the list too, told apart by their flag. The list starts behind the header, whose bytes it
// does not describe.
const RecordImageField* peepImageFields(size_t* count) {
    *count = PEEP_TABLE.fields.size();
    // The table has static storage, so the pointer stays valid for the whole run and the caller
    // must not free it.
    return PEEP_TABLE.fields.data();
}

// Lists the robot's own fields alone, from offset 3300 on. The peep-shaped front of a robot image
// is described by peepImageFields, and the part animations between the two are in neither list.
const RecordImageField* robotImageFields(size_t* count) {
    *count = ROBOT_TABLE.fields.size();
    return ROBOT_TABLE.fields.data();
}

void PeepRecord::writeImageTo(platform::ByteWriter& out) const {
    // The braces zero the array. Without them the gaps between fields and the skipped presentation
    // fields would carry leftover stack bytes into the save, and equal records could give
    // different images.
    std::array<uint8_t, PEEP_SAVED_BYTES> image{};
    writeHeaderInto(*this, image.data());
    writeFields(PEEP_FIELDS, *this, image.data());
    out.bytes(image.data(), image.size());
}

// On success the record is filled over its old contents without a clear first, so members outside
// the header and the table are not reset by the field copy.
bool PeepRecord::readImageFrom(platform::ByteReader& in) {
    const uint8_t* image = in.view(PEEP_SAVED_BYTES);
    // The whole image is asked for before anything is touched, so a failed read leaves a cleared
    // record and not one filled halfway.
    if (image == nullptr) {
        clear();
        return false;
    }
    readHeaderInto(*this, image);
    readFields(PEEP_FIELDS, *this, image);
    return true;
}

void RobotRecord::writeImageTo(platform::ByteWriter& out) const {
    std::array<uint8_t, ROBOT_SAVED_BYTES> image{};
    writeHeaderInto(*this, image.data());
    // The cast is needed to compile: the table says PeepRecord and the argument would say
    // RobotRecord, and the template accepts just one type for both. The offsets are the same as in
    // a peep image, so the front of the buffer needs no shift.
    writeFields(PEEP_FIELDS, static_cast<const PeepRecord&>(*this), image.data());
    // A second scratch writer, apart from the one for headers. It too keeps its room between
    // records and must be cleared, or the parts of the robot written before would be copied again.
    static platform::ByteWriter partsOut;
    partsOut.buffer().clear();
    for (const PartAnimation& p : parts) p.writeTo(partsOut);
    // The length is whatever the parts wrote, not a constant. Each writeTo has to give exactly
    // PART_ANIMATION_SAVED_BYTES: more would run into the robot fields at 3300, and fewer would
    // shift each later part away from its place.
    std::memcpy(image.data() + ROBOT_PARTS_OFFSET, partsOut.buffer().data(), partsOut.buffer().size());
    writeFields(ROBOT_FIELDS, *this, image.data());
    out.bytes(image.data(), image.size());
}

// Takes the pieces in the order in which they were written. The peep, part and robot ranges do not
// overlap, so no step undoes an earlier one.
bool RobotRecord::readImageFrom(platform::ByteReader& in) {
    const uint8_t* image = in.view(ROBOT_SAVED_BYTES);
    if (image == nullptr) {
        clear();
        return false;
    }
    readHeaderInto(*this, image);
    readFields(PEEP_FIELDS, static_cast<PeepRecord&>(*this), image);
    // One reader serves all the parts, each going on where the one before stopped: the first
    // starts at 1716, the second at 1716 + 88 = 1804. The order of parts in the array is therefore
    // part of the format.
    platform::ByteReader partsIn(image + ROBOT_PARTS_OFFSET, ROBOT_PARTS * PART_ANIMATION_SAVED_BYTES);
    for (PartAnimation& p : parts) p.readFrom(partsIn);
    // These offsets count from the start of the whole image, not from the end of the parts, so the
    // original pointer is passed again.
    readFields(ROBOT_FIELDS, *this, image);
    return true;
}
