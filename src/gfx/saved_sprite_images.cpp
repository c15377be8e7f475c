// The saved images of an animated sprite and of a robot part, as every map
// object's record and every robot's record holds them.
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/image_tables.h"
#include "gfx/part_animation.h"
#include "platform/bytes.h"

namespace {

// Bytes 38-47 of a sprite's image: nothing of ours lives there.
constexpr size_t SPRITE_SPARE_BYTES = 10;

// A set of the animation-set cache is the slot this process happened to
// load a character's clip into: another process, or this one after a load,
// puts the same clip elsewhere. It is written as 0, like the view's words,
// and bound again from the sprite's action when the record is loaded.
int16_t savedSetWord(int16_t set) { return set >= FIRST_CACHE_SLOT ? int16_t{0} : set; }

}  // namespace

void AnimatedSprite::writeTo(platform::ByteWriter& out) const {
    out.u32(0);  // 0: the definition
    out.i16(action);
    out.i16(delay);
    out.i16(frame);
    out.i16(previousFrame);
    out.i16(tickCount);
    out.i16(facing);
    out.i16(drawnFacing);
    out.i16(targetFacing);
    out.i16(turnCount);
    out.i16(playMode);
    out.u32(image);  // 24
    out.i16(finished);
    out.i16(savedSetWord(spriteSet));
    out.i16(mirrored);
    out.i16(savedSetWord(alphaSet));
    out.i16(held);
    out.zeros(SPRITE_SPARE_BYTES);  // 38
}

void AnimatedSprite::readFrom(platform::ByteReader& in) {
    in.u32();
    definition = nullptr;
    action = in.i16();
    delay = in.i16();
    frame = in.i16();
    previousFrame = in.i16();
    tickCount = in.i16();
    facing = in.i16();
    drawnFacing = in.i16();
    targetFacing = in.i16();
    turnCount = in.i16();
    playMode = in.i16();
    // A file's image far past any an animation gives is read as the empty
    // frame: near the 32-bit limit it would overflow the sums that turn it
    // into a tile's frame or a draw-list number.
    image = in.u32();
    if (image > LARGEST_SAVED_IMAGE) image = EMPTY_FRAME_IMAGE;
    finished = in.i16();
    spriteSet = in.i16();
    mirrored = in.i16();
    alphaSet = in.i16();
    held = in.i16();
    in.skip(SPRITE_SPARE_BYTES);
}

void PartAnimation::writeTo(platform::ByteWriter& out) const {
    sprite.writeTo(out);
    out.i16(restExtension);  // 48
    out.i16(angle);
    out.i16(extension);
    out.i16(phase);
    out.i16(mode);
    out.i16(cycleStep);
    out.i16(targetExtension);
    out.i16(targetAngle);
    out.i16(startExtension);
    out.i16(startAngle);
    out.i16(tickCount);
    out.i16(ticksPerStep);
    out.i16(partIndex);
    out.i16(grounded);
    out.i16(bodyAngle);
    out.i16(robotSlot);
    out.i16(lift);  // 80
    out.u16(0);
    out.i32(footCell);  // 84
}

void PartAnimation::readFrom(platform::ByteReader& in) {
    sprite.readFrom(in);
    restExtension = in.i16();
    angle = in.i16();
    extension = in.i16();
    phase = in.i16();
    mode = in.i16();
    cycleStep = in.i16();
    targetExtension = in.i16();
    targetAngle = in.i16();
    startExtension = in.i16();
    startAngle = in.i16();
    tickCount = in.i16();
    ticksPerStep = in.i16();
    partIndex = in.i16();
    grounded = in.i16();
    bodyAngle = in.i16();
    robotSlot = in.i16();
    lift = in.i16();
    in.u16();
    footCell = in.i32();
}
