// The saved images at the head of every map-object record: the 156-byte
// header, the 48-byte sprite and the 88-byte robot part, read from any
// bytes. A read never goes past its image, a short one says so, the
// pointers come back null, and written again a whole image gives the bytes
// read, except the pointer words, the draw's words, the spare bytes and a
// sprite's set words that name a slot of the character cache, which come
// back as 0, and a sprite image far past any animation's, which comes back
// as the empty frame.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "fuzz_target.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/image_tables.h"
#include "gfx/part_animation.h"
#include "peeps/world_object.h"
#include "platform/bytes.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

constexpr size_t SPRITE_IMAGE_AT = 24;

// A byte range that is written as 0 whatever was read.
struct Zeroed {
    size_t from, to;
};

template <typename T, typename Read, typename Write>
void roundTrip(const uint8_t* data, size_t size, size_t imageBytes, std::initializer_list<Zeroed> zeroed,
               Read read, Write write) {
    T record;
    std::memset(static_cast<void*>(&record), 0x5A, sizeof record);
    platform::ByteReader in(data, size);
    read(record, in);
    check(in.ok() == (size >= imageBytes));
    check(in.position() == std::min(size, imageBytes) || !in.ok());
    if (!in.ok()) return;

    platform::ByteWriter out;
    write(record, out);
    check(out.size() == imageBytes);
    // Every image starts with its sprite, whose set words lie at 30 and 34.
    auto cacheSetWord = [data](size_t k) {
        for (size_t at : {size_t{30}, size_t{34}}) {
            if (k != at && k != at + 1) continue;
            const auto set = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
            return set >= FIRST_CACHE_SLOT;
        }
        return false;
    };
    // The sprite's image word at 24.
    uint8_t expected[4];
    std::memcpy(expected, data + SPRITE_IMAGE_AT, 4);
    const uint32_t image = platform::ByteReader(data + SPRITE_IMAGE_AT, 4).u32();
    if (image > LARGEST_SAVED_IMAGE) {
        platform::ByteWriter empty;
        empty.u32(EMPTY_FRAME_IMAGE);
        std::memcpy(expected, empty.buffer().data(), 4);
    }
    for (size_t k = 0; k < imageBytes; ++k) {
        const bool isZeroed = std::any_of(zeroed.begin(), zeroed.end(),
                                          [k](const Zeroed& z) { return k >= z.from && k < z.to; }) ||
                              cacheSetWord(k);
        const bool isImage = k >= SPRITE_IMAGE_AT && k < SPRITE_IMAGE_AT + 4;
        check(out.buffer()[k] == (isZeroed ? 0 : isImage ? expected[k - SPRITE_IMAGE_AT] : data[k]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    roundTrip<AnimatedSprite>(
        data, size, ANIMATED_SPRITE_SAVED_BYTES, {{0, 4}, {38, 48}},
        [](AnimatedSprite& s, platform::ByteReader& in) {
            s.readFrom(in);
            check(s.definition == nullptr);
        },
        [](const AnimatedSprite& s, platform::ByteWriter& out) { s.writeTo(out); });
    roundTrip<PartAnimation>(
        data, size, PART_ANIMATION_SAVED_BYTES, {{0, 4}, {38, 48}, {82, 84}},
        [](PartAnimation& p, platform::ByteReader& in) {
            p.readFrom(in);
            check(p.sprite.definition == nullptr);
        },
        [](const PartAnimation& p, platform::ByteWriter& out) { p.writeTo(out); });
    roundTrip<WorldObject>(
        data, size, WORLD_OBJECT_SAVED_BYTES, {{0, 4}, {38, 48}, {48, 52}, {126, 130}},
        [](WorldObject& o, platform::ByteReader& in) {
            o.readHeaderFrom(in);
            check(o.definition == nullptr && o.sprite.definition == nullptr);
            check(o.drawFade == 0 && o.drawFlags == 0);
        },
        [](const WorldObject& o, platform::ByteWriter& out) { o.writeHeaderTo(out); });
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    // A whole header of counting bytes, and one cut inside a part image.
    FuzzInput counting(WORLD_OBJECT_SAVED_BYTES);
    for (size_t k = 0; k < counting.size(); ++k) counting[k] = static_cast<uint8_t>(k * 7 + 1);
    seeds.push_back(counting);
    seeds.push_back(FuzzInput(counting.begin(), counting.begin() + 85));
    seeds.push_back(FuzzInput(WORLD_OBJECT_SAVED_BYTES, 0xFF));
}
