#include "peeps/world_object.h"

#include <bit>

#include "platform/bytes.h"

void WorldObject::clearHeader(WorldObject* record) { *record = WorldObject{}; }

namespace {

template <size_t N>
void writeWords(platform::ByteWriter& out, const uint16_t (&words)[N]) {
    // A little-endian host holds the words as the image does: one copy.
    if constexpr (std::endian::native == std::endian::little)
        out.bytes(words, sizeof words);
    else
        for (uint16_t w : words) out.u16(w);
}

template <size_t N>
void readWords(platform::ByteReader& in, uint16_t (&words)[N]) {
    for (uint16_t& w : words) w = in.u16();
}

}  // namespace

// The class words are written as the 16-bit words they are held in; a
// class that keeps a 32-bit value in two of them puts the low word first,
// which gives the bytes of a little-endian 32-bit word.
void WorldObject::writeHeaderTo(platform::ByteWriter& out) const {
    sprite.writeTo(out);  // 0
    out.u32(0);           // 48: the definition
    out.i16(kind);        // 52
    out.u16(state);
    out.i16(kindCopy);
    writeWords(out, classWords58);
    out.u16(activity);  // 64
    out.u16(socialState);
    out.i16(owner);
    out.i16(ownerCopy);
    out.u32(serial);  // 72
    out.u32(createdTick);
    out.i16(slot);  // 80
    out.u16(classWord82);
    out.i32(randomValue);  // 84
    writeWords(out, classWords88);
    out.i32(hitPoints);  // 96
    out.i32(maxHitPoints);
    out.u16(hitPercent);  // 104
    out.u16(classWord106);
    out.i16(pixelX);  // 108
    out.i16(pixelY);
    out.i16(height);
    out.i16(tileX);
    out.i16(tileY);
    out.u16(classWord118);
    out.i32(cell);  // 120
    out.u16(dead);
    out.i16(0);  // 126: drawFade
    out.u16(0);  // 128: drawFlags
    writeWords(out, classWords130);
    out.i16(hitEffectCountdown);  // 134
    writeWords(out, classWords136);
}

void WorldObject::readHeaderFrom(platform::ByteReader& in) {
    sprite.readFrom(in);
    in.u32();
    definition = nullptr;
    kind = in.i16();
    state = in.u16();
    kindCopy = in.i16();
    readWords(in, classWords58);
    activity = in.u16();
    socialState = in.u16();
    owner = in.i16();
    ownerCopy = in.i16();
    serial = in.u32();
    createdTick = in.u32();
    slot = in.i16();
    classWord82 = in.u16();
    randomValue = in.i32();
    readWords(in, classWords88);
    hitPoints = in.i32();
    maxHitPoints = in.i32();
    hitPercent = in.u16();
    classWord106 = in.u16();
    pixelX = in.i16();
    pixelY = in.i16();
    height = in.i16();
    tileX = in.i16();
    tileY = in.i16();
    classWord118 = in.u16();
    cell = in.i32();
    dead = in.u16();
    in.i16();
    drawFade = 0;
    in.u16();
    drawFlags = 0;
    readWords(in, classWords130);
    hitEffectCountdown = in.i16();
    readWords(in, classWords136);
}
