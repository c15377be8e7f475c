// The saved images of a structure record (1,320 bytes) and an animated
// object (204 bytes): every field at its offset, pointers and view state
// written as 0, and a read giving back what was written.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/bytes.h"
#include "structures/structure_manager.h"

namespace {

// Pins down the saved byte layout of StructureRecord and AnimObject by filling records, writing
// them with ByteWriter and looking at the raw bytes. readLe picks values out of the buffer by hand
// instead of through ByteReader, so a mistake shared by writer and reader cannot cancel itself
// out. The table from structureFields drives two of the structure tests: distinctValue gives each
// row its own number, the row's setter stores it, and imageOf produces the bytes to compare. The
// remaining tests set members directly, and the read-back tests load into records already holding
// other values, so that a member the reader forgets shows up.
uint32_t readLe(const std::vector<uint8_t>& bytes, size_t at, int32_t width) {
    uint32_t v = 0;
    // Lowest byte first: 44 33 22 11 with width 4 gives 0x11223344. The index is not
    // range-checked, so at + width must stay inside the image, and width may not exceed 4.
    for (int32_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

// A field of the record: where its bytes lie and how to set it.
struct Field {
    // The member expression as text, such as linkSlots[39], printed when the check on this row
    // fails.
    const char* name;
    size_t offset;
    // Bytes taken in the image: 1, 2 or 4. It also chooses the value distinctValue makes, so it
    // must match what writeTo emits for the member.
    int32_t width;
    std::function<void(StructureRecord&, uint32_t)> set;
};

// The member is pasted in as text, so nested members and array elements work, which a pointer to
// member could not name. decltype of an array element such as r.linkSlots[0] is a reference type,
// and remove_reference_t strips it so that the cast converts the value.
#define FIELD(member, offset, width)                                                       \
    Field {                                                                                \
        #member, offset, width, [](StructureRecord& r, uint32_t v) {                       \
            r.member = static_cast<std::remove_reference_t<decltype(r.member)>>(v);        \
        }                                                                                  \
    }

// Offsets count from the start of the image. Arrays are listed by their first and last elements,
// which fixes their spacing as well: linkSlots starts at 296, so element 39 lies at 296 + 39 * 2 =
// 374. A row's position decides its test value, so inserting a row shifts the values of those
// after it, which does no harm.
std::vector<Field> structureFields() {
    return {
        FIELD(sprite2.action, 160, 2),         FIELD(sprite3.held, 240, 2),
        FIELD(age, 252, 4),                    FIELD(placementArg, 256, 2),
        FIELD(centreX, 258, 2),                FIELD(centreY, 260, 2),
        FIELD(centreCell, 264, 4),             FIELD(unitIndex, 268, 2),
        FIELD(unitSerial, 272, 4),             FIELD(workerIndex, 276, 2),
        FIELD(workerSerial, 280, 4),           FIELD(switchedOn, 284, 2),
        FIELD(operating, 286, 2),              FIELD(plantLoad, 288, 2),
        FIELD(sightRefresh, 290, 2),           FIELD(plantFuel, 292, 4),
        FIELD(linkSlots[0], 296, 2),           FIELD(linkSlots[39], 374, 2),
        FIELD(linkSerials[0], 376, 4),         FIELD(linkSerials[39], 532, 4),
        FIELD(backLinkIndex, 536, 2),          FIELD(partIndex[0], 538, 2),
        FIELD(partIndex[29], 596, 2),          FIELD(partSerial[0], 600, 4),
        FIELD(partSerial[29], 716, 4),         FIELD(sightRadius, 720, 2),
        FIELD(slotKind[0], 722, 2),            FIELD(slotCount[3], 736, 2),
        FIELD(goods[0], 738, 2),               FIELD(goods[34], 806, 2),
        FIELD(craftIndex, 808, 2),             FIELD(craftSerial, 812, 4),
        FIELD(craftType, 816, 2),              FIELD(craftQueueHead, 818, 2),
        FIELD(airlockState, 820, 2),           FIELD(variantOffset, 822, 2),
        FIELD(jobCode, 824, 2),                FIELD(useCode, 826, 2),
        FIELD(countdown, 828, 2),              FIELD(bayNumber, 830, 2),
        FIELD(charge, 832, 2),                 FIELD(savedAction, 834, 2),
        FIELD(restampRequest, 836, 2),         FIELD(powered, 838, 2),
        FIELD(domeRank, 840, 2),               FIELD(tickAccumulator, 842, 2),
        FIELD(airSource, 844, 2),              FIELD(airSourceSerial, 848, 4),
        FIELD(floorAmount, 852, 2),            FIELD(damage, 854, 2),
        FIELD(lastTickAmount, 856, 2),         FIELD(fieldNear, 864, 2),
        FIELD(fieldNext, 866, 2),              FIELD(fieldNearSerial, 868, 4),
        FIELD(fieldNextSerial, 872, 4),        FIELD(beamNear, 876, 2),
        FIELD(beamNextUpper, 882, 2),          FIELD(beamNearSerial, 884, 4),
        FIELD(beamNextUpperSerial, 896, 4),    FIELD(cycleTimer, 900, 4),
        FIELD(pattern, 904, 4),                FIELD(chargeWorkerSerial, 908, 4),
        FIELD(crateFlySerial[0], 912, 4),      FIELD(crateFlySerial[3], 924, 4),
        FIELD(stationBSerial, 928, 4),         FIELD(stationCSerial, 932, 4),
        FIELD(chargeTargetSerial, 936, 4),     FIELD(targetSerial, 940, 4),
        FIELD(holeSearchTimer, 944, 4),        FIELD(teeHoleSerial, 948, 4),
        FIELD(auraFlySerial, 952, 4),          FIELD(patternStepBusy, 956, 4),
        FIELD(oxygenPlantWord, 960, 4),        FIELD(progressValue, 964, 4),
        FIELD(hostStructureSerial, 968, 4),    FIELD(footprintSlots[0], 972, 4),
        FIELD(footprintSlots[35], 1112, 4),    FIELD(stockCount, 1116, 2),
        FIELD(cycle, 1118, 2),                 FIELD(robotOrderPending, 1120, 2),
        FIELD(beingOperated, 1122, 2),         FIELD(recipe, 1124, 2),
        FIELD(robotOrderIndex, 1134, 2),       FIELD(stageCount, 1136, 2),
        FIELD(deliveredGoodsKind, 1140, 2),    FIELD(destructionCountdown, 1142, 2),
        FIELD(solarAngle, 1146, 2),            FIELD(strokeCount, 1148, 2),
        FIELD(decodeProgress, 1152, 2),        FIELD(chargeWorker, 1154, 2),
        FIELD(floatValue, 1156, 2),            FIELD(plantsBusy, 1158, 2),
        FIELD(idleTicks, 1160, 2),             FIELD(crateFly[0], 1162, 2),
        FIELD(crateFly[3], 1168, 2),           FIELD(stationBPeep, 1170, 2),
        FIELD(stationCPeep, 1172, 2),          FIELD(chargeTarget, 1174, 2),
        FIELD(targetKind, 1176, 2),            FIELD(targetSlot, 1184, 2),
        FIELD(aimOffsetY, 1188, 2),            FIELD(elevation, 1190, 2),
        FIELD(elevationTimer, 1194, 2),        FIELD(searchTimer, 1196, 2),
        FIELD(cellDelay, 1206, 2),             FIELD(willHit, 1210, 2),
        FIELD(glowBeam[0], 1214, 2),           FIELD(glowBeam[4], 1222, 2),
        FIELD(mineBuildTimer, 1228, 2),        FIELD(missileUnits, 1230, 2),
        FIELD(missileLoaded, 1240, 2),         FIELD(hotelOccupancy, 1242, 2),
        FIELD(holeNumber, 1244, 2),            FIELD(teeHole, 1246, 2),
        FIELD(holeBusy, 1248, 2),              FIELD(floorAmountLast, 1250, 2),
        FIELD(birthKind, 1252, 2),             FIELD(auraFly, 1254, 2),
        FIELD(chickenDropFlag, 1256, 2),       FIELD(hostDelay, 1258, 2),
        FIELD(eateryWord, 1260, 2),            FIELD(bedAppearance, 1262, 2),
        FIELD(raiderClaim, 1264, 2),           FIELD(deliveryTileX, 1266, 2),
        FIELD(deliveryTileY, 1268, 2),         FIELD(buildItemId, 1270, 2),
        FIELD(buildSequence, 1272, 2),         FIELD(workPointX, 1274, 2),
        FIELD(workPointY, 1276, 2),            FIELD(approachTileX, 1282, 2),
        FIELD(approachTileY, 1284, 2),         FIELD(hostStructure, 1286, 2),
        FIELD(itemSlots[0], 1288, 1),          FIELD(itemSlots[5], 1293, 1),
        FIELD(chickenSlots[0], 1294, 1),       FIELD(chickenSlots[3], 1297, 1),
        FIELD(supplyReached, 1298, 2),         FIELD(struck, 1300, 2),
    };
}

// Returns the bytes by value, so they outlive the local writer.
std::vector<uint8_t> imageOf(const StructureRecord& r) {
    platform::ByteWriter out;
    r.writeTo(out);
    return out.buffer();
}

// A value of the field's width that no other field carries.
uint32_t distinctValue(size_t i, int32_t width) {
    // Counting from 1 keeps the first row from getting 0, which would look the same as a field
    // never written.
    const uint32_t base = static_cast<uint32_t>(i + 1);
    // Row 0 would give 1, 0x8001 or 0xA0000001 by width. The high bit makes a dropped upper byte
    // visible and turns signed members negative. One-byte rows carry only the row number, so they
    // must lie among the first 255 rows.
    return width == 1 ? base : width == 2 ? 0x8000u | base : 0xA0000000u | base;
}

TEST(StructureRecordImage, EveryFieldLiesAtItsOffsetAndTheRestIsZero) {
    const std::vector<Field> fields = structureFields();
    StructureRecord r{};
    // All fields are set before the single write, so two that overlap in the image spoil each
    // other's value and at least one check fails.
    for (size_t i = 0; i < fields.size(); ++i) fields[i].set(r, distinctValue(i, fields[i].width));
    const std::vector<uint8_t> image = imageOf(r);
    // Stops the test on a wrong size, because the reads below index the image unchecked.
    ASSERT_EQ(image.size(), STRUCTURE_SAVED_BYTES);

    std::vector<bool> covered(image.size(), false);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        EXPECT_EQ(readLe(image, f.offset, f.width), distinctValue(i, f.width)) << f.name;
        // A row claims each of its bytes: age, at 252 with width 4, claims 252 to 255.
        for (int32_t b = 0; b < f.width; ++b) covered[f.offset + static_cast<size_t>(b)] = true;
    }
    for (size_t at = 0; at < image.size(); ++at) {
        // What no row claims is either a gap, such as the two bytes between centreY and
        // centreCell, or a member left at zero in r. A nonzero byte here means a value was written
        // in the wrong place or padding leaked into the save.
        if (!covered[at]) {
            EXPECT_EQ(image[at], 0) << "byte " << at;
        }
    }
}

TEST(StructureRecordImage, PointersAndTheScreenPositionAreWrittenAsZero) {
    // Only its address matters: definition needs some non-null value to show that it is not saved.
    static const int32_t dummy = 1;
    StructureRecord r{};
    r.definition = &dummy;
    // An invented address, so this test also relies on writeTo not following the pointer.
    r.sprite2.definition = reinterpret_cast<AnimationDef*>(0x1234);
    r.screenX = 321;
    r.screenY = -5;
    const std::vector<uint8_t> image = imageOf(r);
    // A pointer takes four bytes in the image whatever its size in memory.
    EXPECT_EQ(readLe(image, 48, 4), 0u) << "definition";
    EXPECT_EQ(readLe(image, 156, 4), 0u) << "second sprite's definition";
    // One four-byte read covers both screen coordinates, which lie between workPointY at 1276 and
    // approachTileX at 1282.
    EXPECT_EQ(readLe(image, 1278, 4), 0u) << "screen position";
}

// A notice answers a click on one machine only: the two machines must save
// the same bytes, so it is neither written nor read back.
TEST(StructureRecordImage, TheNoticeIsNeitherSavedNorLoaded) {
    StructureRecord r{};
    r.noticeIcon = 3;
    r.noticeTicks = 41;
    std::vector<uint8_t> image = imageOf(r);
    // Covers both notice words, at 858 and 860.
    EXPECT_EQ(readLe(image, 858, 4), 0u);
    // Plants a notice in the image by hand. The bytes written were zero, so without this a reader
    // that did load them would still pass.
    image[858] = 2;
    image[860] = 9;
    StructureRecord back{};
    // Nonzero beforehand, so a reader that merely skips the bytes without clearing the members
    // fails too.
    back.noticeIcon = 1;
    back.noticeTicks = 5;
    platform::ByteReader in(image.data(), image.size());
    back.readFrom(in);
    EXPECT_EQ(back.noticeIcon, 0);
    EXPECT_EQ(back.noticeTicks, 0);
}

TEST(StructureRecordImage, ReadingBackGivesTheSameRecordOverAnyOldContents) {
    const std::vector<Field> fields = structureFields();
    StructureRecord r{};
    for (size_t i = 0; i < fields.size(); ++i) fields[i].set(r, distinctValue(i, fields[i].width));
    // These members have no row in the table, so they are set here to take part in the round trip.
    r.kind = 93;
    r.state = 2;
    r.serial = 0x12345678;
    r.hitPoints = -7;
    const std::vector<uint8_t> image = imageOf(r);

    StructureRecord back;
    // Fills the record with junk, pointers included, so that whatever readFrom leaves untouched
    // differs from what was saved. The cast to void* keeps the compiler from warning about a raw
    // fill of a class type.
    std::memset(static_cast<void*>(&back), 0xA5, sizeof back);
    back.screenX = 77;
    platform::ByteReader in(image.data(), image.size());
    back.readFrom(in);
    EXPECT_TRUE(in.ok());
    // The reader must consume exactly what the writer produced, or whatever follows the record in
    // a stream would be read out of step.
    EXPECT_EQ(in.remaining(), 0u);
    // Pointers and the screen position need checks of their own: they are written as zero whatever
    // they hold, so comparing images cannot show junk left in them.
    EXPECT_EQ(back.definition, nullptr);
    EXPECT_EQ(back.sprite3.definition, nullptr);
    EXPECT_EQ(back.screenX, 0);
    // Images are compared rather than the structs themselves, since padding in memory may still
    // hold the junk fill.
    EXPECT_EQ(imageOf(back), image);

    // A short image leaves the reader failed.
    platform::ByteReader shortIn(image.data(), image.size() - 1);
    // Just one byte is missing. The failure is reported through ok(), so a caller has to ask the
    // reader before relying on the record.
    back.readFrom(shortIn);
    EXPECT_FALSE(shortIn.ok());
}

TEST(AnimObjectImage, EveryWordLiesAtItsOffsetAndComesBack) {
    AnimObject o{};
    // Most values here have differing bytes, so a swapped byte order or a neighbouring word read
    // by mistake gives a different number.
    o.owningStructure = 0x11223344;
    o.nextInTile = 0x0102;
    o.visible = 1;
    // Setting element 1 rather than 0 checks the spacing of the array as well as its place.
    o.tickCounters[1] = 0x0304;
    o.previousTickCounters[0] = 0x0506;
    o.childSlot = 0x0708;
    o.childSerial = 0xCAFEBABE;
    o.userSlot = 0x0910;
    o.secondUserSlot = 0x1112;
    o.furtherUserSlots[1] = 0x1314;
    o.shadeLevel = 32;
    o.drawOffsetX = -3;
    o.drawOffsetY = 0x1516;
    o.holdCounter = 0x1718;
    o.floatHeight = 8.0f;
    o.floatSpeed = -0.5f;
    // Any non-null pointer will do; the object's own address is at hand.
    o.definition = &o;
    platform::ByteWriter out;
    o.writeTo(out);
    const std::vector<uint8_t>& image = out.buffer();
    ASSERT_EQ(image.size(), ANIM_OBJECT_SAVED_BYTES);
    EXPECT_EQ(readLe(image, 48, 4), 0u);
    EXPECT_EQ(readLe(image, 156, 4), 0x11223344u);
    EXPECT_EQ(readLe(image, 160, 2), 0x0102u);
    EXPECT_EQ(readLe(image, 162, 2), 1u);
    EXPECT_EQ(readLe(image, 166, 2), 0x0304u);
    EXPECT_EQ(readLe(image, 168, 2), 0x0506u);
    EXPECT_EQ(readLe(image, 172, 2), 0x0708u);
    EXPECT_EQ(readLe(image, 176, 4), 0xCAFEBABEu);
    EXPECT_EQ(readLe(image, 180, 2), 0x0910u);
    EXPECT_EQ(readLe(image, 182, 2), 0x1112u);
    EXPECT_EQ(readLe(image, 186, 2), 0x1314u);
    EXPECT_EQ(readLe(image, 188, 2), 32u);
    // -3 as a 16-bit two's complement word: 0x10000 - 3 = 0xFFFD.
    EXPECT_EQ(readLe(image, 190, 2), 0xFFFDu);
    EXPECT_EQ(readLe(image, 192, 2), 0x1516u);
    EXPECT_EQ(readLe(image, 194, 2), 0x1718u);
    // Floats are saved as their IEEE 754 bits. 8.0 is 2 to the power 3, so the exponent field is
    // 127 + 3 = 130, giving 0x41000000; -0.5 has the sign bit and exponent 126, giving 0xBF000000.
    EXPECT_EQ(readLe(image, 196, 4), 0x41000000u);  // 8.0f
    EXPECT_EQ(readLe(image, 200, 4), 0xBF000000u);  // -0.5f

    AnimObject back;
    // Junk again, so the second image matches only if readFrom sets every member that writeTo
    // saves.
    std::memset(static_cast<void*>(&back), 0x5A, sizeof back);
    platform::ByteReader in(image.data(), image.size());
    back.readFrom(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(back.definition, nullptr);
    platform::ByteWriter again;
    back.writeTo(again);
    EXPECT_EQ(again.buffer(), image);
}

}  // namespace
