// The saved images of peeps and robots: every field of the tables at its
// offset and back, the presentation words as 0, the robot's parts and own
// words after the peep-shaped part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "peeps/peep_record.h"
#include "platform/bytes.h"

namespace {

const RecordImageField* findField(const RecordImageField* fields, size_t count, const std::string& name) {
    // Linear search by text: comparing a std::string with the entry's name compares characters,
    // not addresses. The first match wins and an unknown name gives nullptr, so a test that uses
    // the result directly relies on the name being in the table.
    for (size_t k = 0; k < count; ++k)
        if (name == fields[k].name) return &fields[k];
    return nullptr;
}

uint64_t valueAt(const std::vector<uint8_t>& image, size_t offset, size_t width) {
    uint64_t v = 0;
    // Builds the value lowest byte first and without sign extension: a 2-byte -5 stored as FB FF
    // comes back as 0xFFFB. Widths up to 8 fit the result, and at() throws if the range runs past
    // the image.
    for (size_t b = 0; b < width; ++b) v |= static_cast<uint64_t>(image.at(offset + b)) << (8 * b);
    return v;
}

// Record is deduced from the argument, so one helper writes peeps and robots, a RobotRecord
// through its own writeImageTo.
template <class Record>
std::vector<uint8_t> imageOf(const Record& r) {
    platform::ByteWriter w;
    r.writeImageTo(w);
    return w.buffer();
}

// An image whose bytes in every field of the table are distinct and not 0,
// and 0 everywhere else after the header.
std::vector<uint8_t> patternImage(size_t size, const RecordImageField* fields, size_t count) {
    std::vector<uint8_t> image(size, 0);
    for (size_t k = 0; k < count; ++k) {
        const RecordImageField& f = fields[k];
        // A field covers width * count bytes. Position 250 gets 251 and position 251 starts again
        // at 1, so no patterned byte is 0 and could pass for a cleared one.
        for (size_t b = 0; b < static_cast<size_t>(f.width) * f.count; ++b)
            image[f.offset + b] = static_cast<uint8_t>(1 + (f.offset + b) % 251);
    }
    return image;
}

TEST(RecordImages, ThePeepImageIsThe1716BytesOfItsTable) {
    size_t count = 0;
    const RecordImageField* fields = peepImageFields(&count);
    // The loops below run over the table, so an empty or cut-down table would pass them while
    // checking little or nothing.
    ASSERT_GT(count, 200u);
    const std::vector<uint8_t> in = patternImage(PEEP_SAVED_BYTES, fields, count);
    PeepRecord r{};
    platform::ByteReader reader(in.data(), in.size());
    ASSERT_TRUE(r.readImageFrom(reader));
    const std::vector<uint8_t> out = imageOf(r);
    // The size has to hold before the loop, because operator[] on a vector does not check its
    // index.
    ASSERT_EQ(out.size(), PEEP_SAVED_BYTES);
    for (size_t k = 0; k < count; ++k) {
        const RecordImageField& f = fields[k];
        for (size_t b = 0; b < static_cast<size_t>(f.width) * f.count; ++b) {
            // Ordinary bytes must survive a read and a write unchanged. Presentation bytes went in
            // as non-zero pattern values, so a 0 here shows they were dropped on the way.
            const uint8_t expected = f.presentation ? 0 : in[f.offset + b];
            ASSERT_EQ(out[f.offset + b], expected) << f.name << " byte " << b;
        }
    }
    // Bytes no field covers are written as 0.
    std::vector<bool> covered(PEEP_SAVED_BYTES, false);
    for (size_t k = 0; k < count; ++k)
        for (size_t b = 0; b < static_cast<size_t>(fields[k].width) * fields[k].count; ++b)
            covered[fields[k].offset + b] = true;
    // The check begins after the leading WORLD_OBJECT_SAVED_BYTES, so gaps in that first part are
    // not tested here.
    for (size_t b = WORLD_OBJECT_SAVED_BYTES; b < PEEP_SAVED_BYTES; ++b) {
        if (!covered[b]) {
            ASSERT_EQ(out[b], 0) << b;
        }
    }
}

TEST(RecordImages, FieldsLieAtTheirTableOffsets) {
    size_t count = 0;
    const RecordImageField* fields = peepImageFields(&count);
    PeepRecord r{};
    r.pathLength = -5;
    r.destX = 1234;
    r.stepCell = -2;
    // The last elements of the arrays are used, here 399 of 400, so a wrong count or element width
    // in the table shows.
    r.pathCodes[399] = 0xA7;
    r.relationships[39] = -100000;
    r.training[19] = 5;
    r.heightF = 1.5f;
    r.lastHurtPhraseTime = 0xDEADBEEF;
    r.affectionCastId = -1;
    r.litterTargetCell = 125499;
    r.depositIndex = 2999;
    const std::vector<uint8_t> image = imageOf(r);
    // Finds an element at offset + element * width. A missing name is reported and yields 0
    // instead of a null dereference, so the remaining checks still run.
    auto at = [&](const char* name, size_t element = 0) {
        const RecordImageField* f = findField(fields, count, name);
        EXPECT_NE(f, nullptr) << name;
        return f == nullptr ? 0 : valueAt(image, f->offset + element * f->width, f->width);
    };
    // 65536 - 5 = 0xFFFB. As valueAt does not extend the sign, this also proves that the field is
    // two bytes wide, just as 0xFFFFFFFE for stepCell proves four.
    EXPECT_EQ(at("pathLength"), 0xFFFBu);
    EXPECT_EQ(at("destX"), 1234u);
    EXPECT_EQ(at("stepCell"), 0xFFFFFFFEu);
    EXPECT_EQ(at("pathCodes", 399), 0xA7u);
    EXPECT_EQ(at("relationships", 39), static_cast<uint32_t>(-100000));
    EXPECT_EQ(at("training", 19), 5u);
    uint32_t bits = 0;
    const float h = 1.5f;
    // Copies the float's bit pattern, since a numeric conversion to an integer would give 1 rather
    // than the stored bytes.
    std::memcpy(&bits, &h, 4);
    EXPECT_EQ(at("heightF"), bits);
    EXPECT_EQ(at("lastHurtPhraseTime"), 0xDEADBEEFu);
    EXPECT_EQ(at("affectionCastId"), 0xFFFFu);
    // 125499 is above 65535, so it would come back cut if the field were only two bytes wide.
    EXPECT_EQ(at("litterTargetCell"), 125499u);
    EXPECT_EQ(at("depositIndex"), 2999u);
    // Twenty training levels and progress values: the 20 values templates
    // and presets copy fit.
    EXPECT_EQ(findField(fields, count, "training")->count, 20);
    EXPECT_EQ(findField(fields, count, "trainingProgress")->count, 20);
    EXPECT_EQ(findField(fields, count, "pathCodes")->count, 400);
}

TEST(RecordImages, PresentationWordsAreSavedAsZeroAndReadAsZero) {
    PeepRecord r{};
    r.screenX = 100;
    r.screenY = 200;
    r.drawListWords[2] = 2;
    r.subTileOffsetX = 14;
    r.voiceHandle = 5;
    r.speechHandle = 3;
    r.lineStartTime = 123456;
    r.thoughtBubble = 7;
    r.labelAnchorY = -40;
    r.drawFade = 16;
    r.drawFlags = 4;
    // An ordinary field among the cleared ones: its value coming back shows that the zeros are not
    // just the result of a record left empty.
    r.activity = 345;
    const std::vector<uint8_t> image = imageOf(r);
    PeepRecord back{};
    back.screenX = 9;  // a read clears what the file cannot bring
    platform::ByteReader reader(image.data(), image.size());
    ASSERT_TRUE(back.readImageFrom(reader));
    EXPECT_EQ(back.screenX, 0);
    EXPECT_EQ(back.screenY, 0);
    EXPECT_EQ(back.drawListWords[2], 0);
    EXPECT_EQ(back.subTileOffsetX, 0);
    EXPECT_EQ(back.voiceHandle, 0);
    EXPECT_EQ(back.speechHandle, 0);
    // A conversation line's start is the game tick, which the simulation
    // paces by: it is saved.
    EXPECT_EQ(back.lineStartTime, 123456u);
    EXPECT_EQ(back.thoughtBubble, 0);
    EXPECT_EQ(back.labelAnchorY, 0);
    EXPECT_EQ(back.drawFade, 0);
    EXPECT_EQ(back.drawFlags, 0);
    EXPECT_EQ(back.activity, 345);
}

TEST(RecordImages, TheRobotImageCarriesThePeepPartItsPartsAndItsOwnWords) {
    size_t peepCount = 0;
    // Both tables are needed, and both count offsets from the start of the whole image, so the
    // peep table's offsets apply to a robot image unchanged.
    const RecordImageField* peepFields = peepImageFields(&peepCount);
    size_t count = 0;
    const RecordImageField* fields = robotImageFields(&count);
    RobotRecord r{};
    r.destY = 77;
    r.parts[0].footCell = 4321;
    r.parts[17].angle = -3;
    r.parts[17].sprite.action = 9;
    r.speedPercent = 150;                        // the robot's own pacing word
    // RobotRecord's speedPercent hides the inherited one, so the peep-shaped word can only be
    // reached through a base reference. The values 150 and 60 tell the two apart in the image.
    static_cast<PeepRecord&>(r).speedPercent = 60;  // and the peep-shaped one
    r.commandedPartCount = 6;
    r.partFlags[17] = 1;
    r.partScreenX[3] = 500;  // drawn, not saved
    r.legGeometryRow = 3;
    r.stepSoundBudget = 12;
    r.partBaseHeight = 34;
    const std::vector<uint8_t> image = imageOf(r);
    ASSERT_EQ(image.size(), ROBOT_SAVED_BYTES);
    EXPECT_EQ(valueAt(image, findField(peepFields, peepCount, "destY")->offset, 2), 77u);
    EXPECT_EQ(valueAt(image, findField(peepFields, peepCount, "speedPercent")->offset, 2), 60u);
    // Part k at 1716 + 88 k: its footCell at 84, its angle at 50.
    EXPECT_EQ(valueAt(image, PEEP_SAVED_BYTES + 84, 4), 4321u);
    // Part 17 starts at 1716 + 17 * 88 = 3212, so its angle is at 3262, and -3 in two bytes is
    // 0xFFFD.
    EXPECT_EQ(valueAt(image, PEEP_SAVED_BYTES + 17 * PART_ANIMATION_SAVED_BYTES + 50, 2), 0xFFFDu);
    EXPECT_EQ(valueAt(image, PEEP_SAVED_BYTES + 17 * PART_ANIMATION_SAVED_BYTES + 4, 2), 9u);
    // The parts end at 1716 + 18 * 88 = 3300. For speedPercent this also checks that the robot
    // table's first entry of that name is the robot's own word, not the peep-shaped one.
    for (const char* name : {"speedPercent", "commandedPartCount", "legGeometryRow", "stepSoundBudget", "partBaseHeight"})
        EXPECT_GE(findField(fields, count, name)->offset, 3300) << name;
    EXPECT_EQ(valueAt(image, findField(fields, count, "speedPercent")->offset, 2), 150u);
    // Two-byte elements: index 17 is 34 bytes into partFlags, and index 3 is 6 bytes into
    // partScreenX.
    EXPECT_EQ(valueAt(image, findField(fields, count, "partFlags")->offset + 34, 2), 1u);
    EXPECT_EQ(valueAt(image, findField(fields, count, "partScreenX")->offset + 6, 2), 0u);

    RobotRecord back{};
    platform::ByteReader reader(image.data(), image.size());
    ASSERT_TRUE(back.readImageFrom(reader));
    EXPECT_EQ(back.destY, 77);
    EXPECT_EQ(back.parts[0].footCell, 4321);
    EXPECT_EQ(back.parts[17].angle, -3);
    EXPECT_EQ(back.speedPercent, 150);
    EXPECT_EQ(static_cast<PeepRecord&>(back).speedPercent, 60);
    EXPECT_EQ(back.legGeometryRow, 3);
    EXPECT_EQ(back.partScreenX[3], 0);
    // Holds although partScreenX[3] was lost, because the first image already had 0 there.
    EXPECT_EQ(imageOf(back), image) << "written again, the same bytes";
}

TEST(RecordImages, AShortImageReadsNothingAndLeavesTheRecordEmpty) {
    // One byte too few, with a non-zero filler that would leave traces in the record if fields
    // were read before the length was found short.
    const std::vector<uint8_t> image(PEEP_SAVED_BYTES - 1, 0x5A);
    PeepRecord r{};
    r.activity = 9;
    platform::ByteReader reader(image.data(), image.size());
    EXPECT_FALSE(r.readImageFrom(reader));
    // The old 9 is gone: a failed read clears the record, so a caller cannot count on its former
    // contents afterwards.
    EXPECT_EQ(r.activity, 0);
    EXPECT_EQ(r.state, 0);
}

}  // namespace
