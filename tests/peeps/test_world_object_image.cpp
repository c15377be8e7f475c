// The map-object header's saved image: 156 bytes in the 32-bit layout,
// every field and class word at its offset, the definition pointer and the
// draw's words written as 0, and a read that gives back the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "gfx/animation_def.h"
#include "peeps/world_object.h"
#include "platform/bytes.h"

namespace {

// One expected value in the image. The value is 64 bits wide so that both negative fields and
// unsigned 32-bit ones such as 0xFEDCBA98 fit; the check cuts it to the field's width.
struct Field {
    size_t offset;
    size_t width;
    int64_t value;
};

// Puts the value together from its lowest byte up, so the saved byte order is tested whatever the
// order of the host. The at() call throws on an offset past the end.
uint64_t fieldAt(const std::vector<uint8_t>& image, size_t offset, size_t width) {
    uint64_t v = 0;
    for (size_t k = 0; k < width; ++k) v |= static_cast<uint64_t>(image.at(offset + k)) << (8 * k);
    return v;
}

// Real targets for the two definition pointers. Were they null, a zero in the image would not show
// that the writer leaves pointers out.
AnimationDef gBoundDef{};
const uint32_t gKindDef[2] = {OBJECT_CLASS_ROBOT_KIND, 0};

// A header whose every field and class word holds a value of its own;
// negative where the field is signed.
WorldObject distinctHeader() {
    WorldObject o{};
    o.sprite.definition = &gBoundDef;
    o.sprite.action = 6;
    o.sprite.facing = 3;
    o.sprite.image = 4000;
    o.sprite.held = 1;
    o.definition = gKindDef;
    o.kind = -1234;
    o.state = 8;
    o.kindCopy = -4321;
    // Class words carry their own offset as digits: 0x5800 belongs to offset 58, 0x1180 to 118 and
    // 0x1360 to 136. A word that lands in the wrong place names where it came from.
    for (uint16_t k = 0; k < 3; ++k) o.classWords58[k] = static_cast<uint16_t>(0x5800 + k);
    o.activity = 345;
    // This and the 65000 of hitPercent exceed a signed 16-bit field, so a wrong signedness would
    // show after reading back.
    o.socialState = 65535;
    o.owner = 4;
    o.ownerCopy = -3;
    o.serial = 0x89ABCDEFu;
    o.createdTick = 0xFEDCBA98u;
    o.slot = 499;
    o.classWord82 = 0x8200;
    o.randomValue = -32768;
    for (uint16_t k = 0; k < 4; ++k) o.classWords88[k] = static_cast<uint16_t>(0x8800 + k);
    o.hitPoints = -5;
    o.maxHitPoints = 100000;
    o.hitPercent = 65000;
    o.classWord106 = 0x1060;
    o.pixelX = -8;
    o.pixelY = 3999;
    o.height = -23;
    o.tileX = -1;
    o.tileY = 499;
    o.classWord118 = 0x1180;
    o.cell = -249;
    o.dead = 2;
    // The draw's words are given values so that the zeros expected for them in the image must come
    // from the writer.
    o.drawFade = 17;
    o.drawFlags = 9;
    for (uint16_t k = 0; k < 2; ++k) o.classWords130[k] = static_cast<uint16_t>(0x1300 + k);
    o.hitEffectCountdown = -7;
    for (uint16_t k = 0; k < 10; ++k) o.classWords136[k] = static_cast<uint16_t>(0x1360 + k);
    return o;
}

std::vector<uint8_t> imageOf(const WorldObject& o) {
    platform::ByteWriter out;
    o.writeHeaderTo(out);
    return out.buffer();
}

TEST(WorldObjectImage, EveryFieldAndClassWordLiesAtItsOffset) {
    const std::vector<uint8_t> image = imageOf(distinctHeader());
    ASSERT_EQ(image.size(), WORLD_OBJECT_SAVED_BYTES);

    // Between offsets 4 and 48 only some sprite fields are listed; the comparison with the
    // sprite's own image at the end covers that part as a whole.
    const std::vector<Field> fields = {
        {0, 4, 0},  // the sprite's definition
        {4, 2, 6},          {14, 2, 3},           {24, 4, 4000},       {36, 2, 1},
        {48, 4, 0},  // the definition
        {52, 2, -1234},     {54, 2, 8},           {56, 2, -4321},      {58, 2, 0x5800},
        {60, 2, 0x5801},    {62, 2, 0x5802},      {64, 2, 345},        {66, 2, 65535},
        {68, 2, 4},         {70, 2, -3},          {72, 4, 0x89ABCDEF}, {76, 4, 0xFEDCBA98},
        {80, 2, 499},       {82, 2, 0x8200},      {84, 4, -32768},     {88, 2, 0x8800},
        {90, 2, 0x8801},    {92, 2, 0x8802},      {94, 2, 0x8803},     {96, 4, -5},
        {100, 4, 100000},   {104, 2, 65000},      {106, 2, 0x1060},    {108, 2, -8},
        {110, 2, 3999},     {112, 2, -23},        {114, 2, -1},        {116, 2, 499},
        {118, 2, 0x1180},   {120, 4, -249},       {124, 2, 2},
        {126, 2, 0},  // drawFade
        {128, 2, 0},  // drawFlags
        {130, 2, 0x1300},   {132, 2, 0x1301},     {134, 2, -7},
    };
    for (const Field& f : fields) {
        // Cuts the value to the field's width: -1234 in two bytes becomes 0xFB2E. Widths here go
        // up to 4; a width of 8 would shift by 64 bits, which the language leaves undefined.
        const uint64_t mask = (1ull << (8 * f.width)) - 1;
        EXPECT_EQ(fieldAt(image, f.offset, f.width), static_cast<uint64_t>(f.value) & mask) << "offset " << f.offset;
    }
    // The last ten words run from 136 to 155 and so close the 156 bytes.
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(fieldAt(image, 136 + 2 * k, 2), 0x1360u + k) << "class word " << k;

    // The sprite's part is the sprite's own image.
    platform::ByteWriter sprite;
    distinctHeader().sprite.writeTo(sprite);
    EXPECT_TRUE(std::equal(sprite.buffer().begin(), sprite.buffer().end(), image.begin()));
}

TEST(WorldObjectImage, ReadingGivesBackEveryFieldWithPointersNullAndTheDrawsWordsZero) {
    const WorldObject saved = distinctHeader();
    std::vector<uint8_t> image = imageOf(saved);
    // An image from elsewhere may carry pointer bits and draw levels.
    image[50] = 0x7F;
    image[126] = 5;
    image[129] = 1;

    WorldObject o;
    // Every byte starts as 0xA5, so a field the read forgets keeps that pattern and fails its
    // comparison instead of passing as a lucky zero.
    std::memset(static_cast<void*>(&o), 0xA5, sizeof o);
    platform::ByteReader in(image.data(), image.size());
    o.readHeaderFrom(in);
    EXPECT_TRUE(in.ok());
    // Reading must use up exactly the header, or whatever is read next from the same stream would
    // be shifted.
    EXPECT_EQ(in.position(), WORLD_OBJECT_SAVED_BYTES) << "the record's own fields follow";

    EXPECT_EQ(o.definition, nullptr);
    EXPECT_EQ(o.sprite.definition, nullptr);
    EXPECT_EQ(o.drawFade, 0);
    EXPECT_EQ(o.drawFlags, 0);
    EXPECT_EQ(o.sprite.action, saved.sprite.action);
    EXPECT_EQ(o.sprite.image, saved.sprite.image);
    EXPECT_EQ(o.kind, saved.kind);
    EXPECT_EQ(o.state, saved.state);
    EXPECT_EQ(o.kindCopy, saved.kindCopy);
    EXPECT_EQ(o.activity, saved.activity);
    EXPECT_EQ(o.socialState, saved.socialState);
    EXPECT_EQ(o.owner, saved.owner);
    EXPECT_EQ(o.ownerCopy, saved.ownerCopy);
    EXPECT_EQ(o.serial, saved.serial);
    EXPECT_EQ(o.createdTick, saved.createdTick);
    EXPECT_EQ(o.slot, saved.slot);
    EXPECT_EQ(o.randomValue, saved.randomValue);
    EXPECT_EQ(o.hitPoints, saved.hitPoints);
    EXPECT_EQ(o.maxHitPoints, saved.maxHitPoints);
    EXPECT_EQ(o.hitPercent, saved.hitPercent);
    EXPECT_EQ(o.pixelX, saved.pixelX);
    EXPECT_EQ(o.pixelY, saved.pixelY);
    EXPECT_EQ(o.height, saved.height);
    EXPECT_EQ(o.tileX, saved.tileX);
    EXPECT_EQ(o.tileY, saved.tileY);
    EXPECT_EQ(o.cell, saved.cell);
    EXPECT_EQ(o.dead, saved.dead);
    EXPECT_EQ(o.hitEffectCountdown, saved.hitEffectCountdown);
    EXPECT_EQ(o.classWord82, saved.classWord82);
    EXPECT_EQ(o.classWord106, saved.classWord106);
    EXPECT_EQ(o.classWord118, saved.classWord118);
    EXPECT_TRUE(std::equal(std::begin(o.classWords58), std::end(o.classWords58), std::begin(saved.classWords58)));
    EXPECT_TRUE(std::equal(std::begin(o.classWords88), std::end(o.classWords88), std::begin(saved.classWords88)));
    EXPECT_TRUE(std::equal(std::begin(o.classWords130), std::end(o.classWords130), std::begin(saved.classWords130)));
    EXPECT_TRUE(std::equal(std::begin(o.classWords136), std::end(o.classWords136), std::begin(saved.classWords136)));

    // Written again, the image is the one saved: nothing was lost on the way.
    EXPECT_EQ(imageOf(o), imageOf(saved));
}

TEST(WorldObjectImage, AShortImageReadsZerosFromTheCutAndFails) {
    const std::vector<uint8_t> image = imageOf(distinctHeader());
    // The cell takes bytes 120 to 123, so tileY at 116 is still complete and the cell is the first
    // field with no bytes.
    platform::ByteReader in(image.data(), 120);  // cut before the cell
    // The target starts out full of values. The zeros checked below must therefore be written by
    // the failed read and cannot be left over from an empty object.
    WorldObject o = distinctHeader();
    o.readHeaderFrom(in);
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(o.tileY, 499);
    EXPECT_EQ(o.cell, 0);
    EXPECT_EQ(o.dead, 0);
    EXPECT_EQ(o.classWords136[9], 0);
}

}  // namespace
