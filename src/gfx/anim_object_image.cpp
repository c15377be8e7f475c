// The saved image of an animated map object: the 156-byte header, then
// its own words at their offsets in the 32-bit layout.
#include <cstring>

#include "gfx/anim_object.h"
#include "platform/bytes.h"

namespace {

// Copying the bytes keeps the exact bit pattern, where a numeric cast would drop the fraction;
// 1.0f is saved as 0x3F800000.
uint32_t floatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// The order and width of these calls are the format, as no field is tagged, so a change here needs
// the same change in readFrom. The words after the header run from offset 156 to 204.
void AnimObject::writeTo(platform::ByteWriter& out) const {
    writeHeaderTo(out);
    out.i32(owningStructure);  // 156
    out.i16(nextInTile);       // 160
    out.u16(visible);
    out.i16(tickCounters[0]);  // 164
    out.i16(tickCounters[1]);
    out.i16(previousTickCounters[0]);
    out.i16(previousTickCounters[1]);
    out.i16(childSlot);  // 172
    // Two bytes of padding, so that childSerial starts at 176, a multiple of four.
    out.u16(0);
    out.u32(childSerial);  // 176
    out.u16(userSlot);     // 180
    out.u16(secondUserSlot);
    out.u16(furtherUserSlots[0]);
    out.u16(furtherUserSlots[1]);
    out.i16(shadeLevel);  // 188
    out.i16(drawOffsetX);
    out.i16(drawOffsetY);
    out.i16(holdCounter);
    out.u32(floatBits(floatHeight));  // 196
    out.u32(floatBits(floatSpeed));
}

void AnimObject::readFrom(platform::ByteReader& in) {
    readHeaderFrom(in);
    owningStructure = in.i32();
    nextInTile = in.i16();
    visible = in.u16();
    tickCounters[0] = in.i16();
    tickCounters[1] = in.i16();
    previousTickCounters[0] = in.i16();
    previousTickCounters[1] = in.i16();
    childSlot = in.i16();
    // Steps over the padding; without this read childSerial and the fields after it would be taken
    // from two bytes too early.
    in.u16();
    childSerial = in.u32();
    userSlot = in.u16();
    secondUserSlot = in.u16();
    furtherUserSlots[0] = in.u16();
    furtherUserSlots[1] = in.u16();
    shadeLevel = in.i16();
    drawOffsetX = in.i16();
    drawOffsetY = in.i16();
    holdCounter = in.i16();
    floatHeight = bitsFloat(in.u32());
    floatSpeed = bitsFloat(in.u32());
}
