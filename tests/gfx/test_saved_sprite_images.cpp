// The saved images of an animated sprite (48 bytes) and of a robot part
// (88 bytes): every field at its offset, the definition pointer and a set
// of the character cache written as 0, the spare bytes 0, and a read that
// gives back every field.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/part_animation.h"
#include "platform/bytes.h"

namespace {

// A little-endian field of the image, and what it must hold.
struct Field {
    // Counted from the start of the whole image. A part's image opens with its sprite, so one
    // table of sprite fields serves both images.
    size_t offset;
    size_t width;
    // Signed, so that a negative field can be listed as it reads in the struct; expectFields
    // compares only its low bytes.
    int64_t value;
};

// Builds the value byte by byte, lowest first, so neither the host's byte order nor alignment
// matters: bytes D8 FF give 0xFFD8. An image that is too short makes at() throw, which fails the
// test instead of reading past the end.
uint64_t fieldAt(const std::vector<uint8_t>& image, size_t offset, size_t width) {
    uint64_t v = 0;
    for (size_t k = 0; k < width; ++k) v |= static_cast<uint64_t>(image.at(offset + k)) << (8 * k);
    return v;
}

void expectFields(const std::vector<uint8_t>& image, const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        // Cuts the sign-extended value to the field's width: -40 in two bytes is compared as
        // 0xFFD8. Width 8 has its own case because shifting a 64-bit value by 64 is undefined.
        const uint64_t mask = f.width == 8 ? ~0ull : (1ull << (8 * f.width)) - 1;
        EXPECT_EQ(fieldAt(image, f.offset, f.width), static_cast<uint64_t>(f.value) & mask) << "offset " << f.offset;
    }
}

// The end is exclusive: 38 to 48 checks bytes 38 through 47.
void expectZeros(const std::vector<uint8_t>& image, size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) EXPECT_EQ(image.at(k), 0) << "byte " << k;
}

// Only its address is used: it gives a sprite a non-null definition, so a zero at offset 0 can't
// come from a pointer that was null anyway.
AnimationDef gBoundDef{};

// A bound sprite whose every field holds a value of its own.
AnimatedSprite distinctSprite() {
    AnimatedSprite s{};
    s.definition = &gBoundDef;
    s.action = 17;
    s.delay = -40;
    s.frame = 3;
    s.previousFrame = 2;
    s.tickCount = 11;
    s.facing = 133;
    s.drawnFacing = 131;
    s.targetFacing = 190;
    s.turnCount = 5;
    s.playMode = 1;
    // Needs more than 16 bits: if only two bytes were saved, it would come back as 77.
    s.image = 65536 + 77;
    s.finished = 1;
    // This set and the alpha set lie below 1024, outside the cache's slots, so both are expected
    // unchanged in the image.
    s.spriteSet = 431;
    s.mirrored = 1;
    s.alphaSet = 402;
    s.held = 1;
    return s;
}

// Must be kept in step with distinctSprite, value for value. The fields follow each other without
// gaps and end at byte 38, where the spare bytes begin.
const std::vector<Field> SPRITE_FIELDS = {
    {0, 4, 0},  // the definition
    {4, 2, 17},   {6, 2, -40},  {8, 2, 3},    {10, 2, 2},  {12, 2, 11},   {14, 2, 133},
    {16, 2, 131}, {18, 2, 190}, {20, 2, 5},   {22, 2, 1},  {24, 4, 65536 + 77},
    {28, 2, 1},   {30, 2, 431}, {32, 2, 1},  {34, 2, 402}, {36, 2, 1},
};

// Leaves out the definition, which differs by design: bound in the saved sprite, null after a
// read. Callers check it themselves.
void expectSameSprite(const AnimatedSprite& a, const AnimatedSprite& b) {
    EXPECT_EQ(a.action, b.action);
    EXPECT_EQ(a.delay, b.delay);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.previousFrame, b.previousFrame);
    EXPECT_EQ(a.tickCount, b.tickCount);
    EXPECT_EQ(a.facing, b.facing);
    EXPECT_EQ(a.drawnFacing, b.drawnFacing);
    EXPECT_EQ(a.targetFacing, b.targetFacing);
    EXPECT_EQ(a.turnCount, b.turnCount);
    EXPECT_EQ(a.playMode, b.playMode);
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(a.finished, b.finished);
    EXPECT_EQ(a.spriteSet, b.spriteSet);
    EXPECT_EQ(a.mirrored, b.mirrored);
    EXPECT_EQ(a.alphaSet, b.alphaSet);
    EXPECT_EQ(a.held, b.held);
}

TEST(SavedSpriteImage, EveryFieldLiesAtItsOffsetAndTheDefinitionIsWrittenAsZero) {
    platform::ByteWriter out;
    distinctSprite().writeTo(out);
    // Fatal on a mismatch, since the checks below index into the image by fixed offsets.
    ASSERT_EQ(out.size(), ANIMATED_SPRITE_SAVED_BYTES);
    expectFields(out.buffer(), SPRITE_FIELDS);
    expectZeros(out.buffer(), 38, 48);
}

TEST(SavedSpriteImage, ASetOfTheCharacterCacheIsWrittenAsZero) {
    // The cache's slots (1024-1535) are where one process happened to load
    // a character's clip; every other set number is the set itself.
    const struct {
        int16_t set;
        int64_t saved;
    } cases[] = {{1, 1}, {1023, 1023}, {1024, 0}, {1200, 0}, {1535, 0}};
    for (const auto& c : cases) {
        AnimatedSprite s = distinctSprite();
        s.spriteSet = c.set;
        s.alphaSet = c.set;
        platform::ByteWriter out;
        s.writeTo(out);
        // expectFields reports only an offset, so the trace tells which set number failed.
        SCOPED_TRACE(c.set);
        expectFields(out.buffer(), {{30, 2, c.saved}, {34, 2, c.saved}});
    }
}

TEST(SavedSpriteImage, ReadingGivesBackEveryFieldUnbound) {
    platform::ByteWriter out;
    const AnimatedSprite saved = distinctSprite();
    saved.writeTo(out);

    AnimatedSprite loaded;
    // Fills the object with junk first, so a field that readFrom skips shows up as 0xA5 bytes and
    // not as a lucky zero. This also proves that the null definition is set by the read.
    std::memset(static_cast<void*>(&loaded), 0xA5, sizeof loaded);
    platform::ByteReader in(out.buffer().data(), out.size());
    loaded.readFrom(in);
    EXPECT_TRUE(in.ok());
    // The spare bytes must be consumed too, or whatever follows the sprite, such as a part's own
    // words, would be read from the wrong place.
    EXPECT_EQ(in.position(), ANIMATED_SPRITE_SAVED_BYTES);
    EXPECT_EQ(loaded.definition, nullptr) << "bound again by its owner's kind";
    expectSameSprite(loaded, saved);
}

// A robot part in mid-step, every word its own value.
PartAnimation distinctPart() {
    PartAnimation p{};
    p.sprite = distinctSprite();
    p.restExtension = 2;
    p.angle = -4;
    p.extension = 6;
    p.phase = 1;
    // The step table below expects this word as the number 8, so renumbering the mode constants
    // would change the saved image.
    p.mode = PART_MODE_WALKING;
    p.cycleStep = 35;
    p.targetExtension = 7;
    p.targetAngle = -3;
    p.startExtension = 1;
    p.startAngle = 4;
    p.tickCount = 9;
    p.ticksPerStep = 2;
    p.partIndex = 5;
    p.grounded = 2;
    p.bodyAngle = 121;
    p.robotSlot = 199;
    p.lift = 3;
    // Negative and four bytes wide: saved as 07 FF FF FF, so the upper half is checked as well.
    p.footCell = -249;
    return p;
}

TEST(SavedPartImage, TheSpriteComesFirstThenTheStepWithFootCellAligned) {
    platform::ByteWriter out;
    distinctPart().writeTo(out);
    ASSERT_EQ(out.size(), PART_ANIMATION_SAVED_BYTES);
    expectFields(out.buffer(), SPRITE_FIELDS);
    expectZeros(out.buffer(), 38, 48);
    // The words run on from byte 48. Lift ends at 82, which is not a multiple of four, so two zero
    // bytes precede the foot's cell at 84, and the image ends at 88.
    const std::vector<Field> step = {
        {48, 2, 2},  {50, 2, -4}, {52, 2, 6},  {54, 2, 1},  {56, 2, 8},   {58, 2, 35},  {60, 2, 7},
        {62, 2, -3}, {64, 2, 1},  {66, 2, 4},  {68, 2, 9},  {70, 2, 2},   {72, 2, 5},   {74, 2, 2},
        {76, 2, 121}, {78, 2, 199}, {80, 2, 3}, {82, 2, 0}, {84, 4, -249},
    };
    expectFields(out.buffer(), step);
}

TEST(SavedPartImage, ReadingGivesBackEveryWordAndAShortImageFails) {
    platform::ByteWriter out;
    const PartAnimation saved = distinctPart();
    saved.writeTo(out);

    PartAnimation loaded;
    std::memset(static_cast<void*>(&loaded), 0xA5, sizeof loaded);
    platform::ByteReader in(out.buffer().data(), out.size());
    loaded.readFrom(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.position(), PART_ANIMATION_SAVED_BYTES);
    EXPECT_EQ(loaded.sprite.definition, nullptr);
    expectSameSprite(loaded.sprite, saved.sprite);
    EXPECT_EQ(loaded.restExtension, saved.restExtension);
    EXPECT_EQ(loaded.angle, saved.angle);
    EXPECT_EQ(loaded.extension, saved.extension);
    EXPECT_EQ(loaded.phase, saved.phase);
    EXPECT_EQ(loaded.mode, saved.mode);
    EXPECT_EQ(loaded.cycleStep, saved.cycleStep);
    EXPECT_EQ(loaded.targetExtension, saved.targetExtension);
    EXPECT_EQ(loaded.targetAngle, saved.targetAngle);
    EXPECT_EQ(loaded.startExtension, saved.startExtension);
    EXPECT_EQ(loaded.startAngle, saved.startAngle);
    EXPECT_EQ(loaded.tickCount, saved.tickCount);
    EXPECT_EQ(loaded.ticksPerStep, saved.ticksPerStep);
    EXPECT_EQ(loaded.partIndex, saved.partIndex);
    EXPECT_EQ(loaded.grounded, saved.grounded);
    EXPECT_EQ(loaded.bodyAngle, saved.bodyAngle);
    EXPECT_EQ(loaded.robotSlot, saved.robotSlot);
    EXPECT_EQ(loaded.lift, saved.lift);
    EXPECT_EQ(loaded.footCell, saved.footCell);

    // One byte short: the foot's cell is cut, reads as 0, and the reader
    // says so.
    platform::ByteReader shortIn(out.buffer().data(), out.size() - 1);
    // Starts out with a foot cell of -249, so the 0 expected below must come from the failed read.
    // Three of the field's four bytes are still there, but no partial value may be built from
    // them.
    PartAnimation cut = distinctPart();
    cut.readFrom(shortIn);
    EXPECT_FALSE(shortIn.ok());
    EXPECT_EQ(cut.lift, saved.lift);
    EXPECT_EQ(cut.footCell, 0);
}

}  // namespace
