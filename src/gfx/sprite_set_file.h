#pragma once
// The ".gm2" sprite-set file: a 5208-byte head, then the extra palettes, the
// attachment points (palette sets of kind 2 only), the animation frame list,
// the image offsets, sizes and headers, and the pixel data. Little-endian.
//
// Reading checks every count, offset and size against the bytes there are:
// a file that passes can be copied image by image without reading outside
// it. Whether an image's bytes are a drawable stream is checked by the store.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/image_stream.h"

constexpr size_t SPRITE_SET_HEAD_BYTES = 5208;
constexpr int32_t HEAD_PALETTES = 10;
constexpr int32_t PALETTE_COLOURS = 256;
constexpr size_t PALETTE_BYTES = PALETTE_COLOURS * 2;
constexpr size_t IMAGE_HEADER_BYTES = 16;
constexpr size_t POINT_BYTES = 6;
// More extra palettes than this is taken for a damaged file: shade palettes
// multiply them by up to 50.
constexpr int32_t MAX_EXTRA_PALETTES = 1024;

// SpriteSetKind: the encoding of a set's images.
enum : uint32_t {
    KIND_NONE = 0,
    KIND_COLOUR_STREAM = 1,
    KIND_PALETTE_STREAM = 2,
    KIND_PALETTE_IMAGE = 3,      // a palette, then a 16-bit stream when the content flag is set
    KIND_COLOUR_STREAM_PLAIN = 4,
    KIND_PIXELS = 5,
    KIND_COLOUR_STREAM_ALT = 6,
    KIND_KEYED_PIXELS = 7,
    KIND_PALETTE_DATA_A = 8,
    KIND_PALETTE_DATA_B = 9,
    KIND_PALETTE_STREAM_B = 10,
    KIND_PALETTE_STREAM_C = 11,
    KIND_PALETTE_DATA_C = 14,
    KIND_PALETTE_DATA_D = 15,
    KIND_PACKED_STREAM = 16,
};

// The kinds a set's file may say; any other word tells nothing of how its
// images are encoded.
constexpr bool isKnownSetKind(uint32_t kind) {
    return (kind >= 1 && kind <= 11) || kind == 14 || kind == 15 || kind == 16;
}

// An action keeps a set's number of directions in a byte; values above 64
// turn by the facing unconverted.
constexpr int32_t MAX_SET_DIRECTIONS = 255;

constexpr bool isPaletteKind(uint32_t kind) {
    switch (kind) {
    case 2: case 8: case 9: case 10: case 11: case 14: case 15: case 16: return true;
    default: return false;
    }
}

// The blitter family of the kinds the draw entry points draw.
enum class SpriteFamily : uint8_t { None, Colour16, Palette, Packed };

constexpr SpriteFamily spriteFamily(uint32_t kind) {
    switch (kind) {
    case 1: case 6: return SpriteFamily::Colour16;
    case 2: case 10: case 11: return SpriteFamily::Palette;
    case 16: return SpriteFamily::Packed;
    default: return SpriteFamily::None;
    }
}

constexpr StreamEncoding familyEncoding(SpriteFamily f) {
    return f == SpriteFamily::Palette ? StreamEncoding::Palette8
           : f == SpriteFamily::Packed ? StreamEncoding::Packed6
                                       : StreamEncoding::Colour16;
}

// Flag bit of ImageHeader::flags: the image has no data of its own and
// repeats the previous image's.
constexpr uint8_t IMAGE_REPEATS_PREVIOUS = 4;

struct ImageHeader {
    int16_t width = 0;
    int16_t height = 0;
    int16_t reference = 0;       // a repeated image: distance to the image whose size it takes
    int16_t verticalOffset = 0;  // subtracted from y by the glyph drawer and for tall terrain tops
    uint8_t contentFlag = 0;     // kind 3: a stream follows the palette; tiles: a tall top follows
    int8_t tallTopX = 0;
    int8_t extraOffset = 0;
    uint8_t flags = 0;
};

// The head of a set as the store keeps it.
struct SpriteSet {
    int32_t paletteCount = 0;  // extra palettes in the file; palettes in the buffer after shading
    uint32_t cacheDataSize = 0;
    int32_t imageCount = 0;
    int32_t pointsPerImage = 0;
    uint32_t kind = KIND_NONE;
    int16_t directions = 0;
    int16_t frameDelay = 0;
    int16_t frameListLength = 0;
    int16_t layoutFlag = 0;
    int32_t setOriginX = 0;
    int32_t setOriginY = 0;
    uint32_t pixelDataSize = 0;
    uint16_t palettes[HEAD_PALETTES][PALETTE_COLOURS] = {};
};

enum class SetFileCheck : uint8_t {
    Ok,
    ShortHead,        // fewer than 5208 bytes
    BadCounts,        // a negative or impossible count in the head
    Truncated,        // the parts after the head need more bytes than the file has
    ImagePastData,    // an image's offset and size reach past the pixel data
    BadRepeat,        // a repeated image with nothing before it in the set
    UnknownKind,      // a kind word that names no image encoding
    BadDirections,    // a number of directions below 0 or above MAX_SET_DIRECTIONS
};

const char* describeSetFileCheck(SetFileCheck check);

SetFileCheck readSpriteSetHead(const uint8_t* data, size_t size, SpriteSet* head);

// Views of a whole file in memory.
struct SpriteSetFile {
    SpriteSet head;
    const uint8_t* extraPalettes = nullptr;  // head.paletteCount palettes
    const uint8_t* points = nullptr;         // null unless kind 2 with points
    size_t pointBytes = 0;
    const uint8_t* frameList = nullptr;      // head.frameListLength 16-bit entries
    const uint8_t* offsets = nullptr;
    const uint8_t* sizes = nullptr;
    const uint8_t* headers = nullptr;
    const uint8_t* pixels = nullptr;         // head.pixelDataSize bytes

    uint32_t imageOffset(int32_t k) const;
    uint32_t imageSize(int32_t k) const;
    ImageHeader imageHeader(int32_t k) const;
    uint16_t frameEntry(int32_t k) const;
};

// Splits a file into its parts and checks them: every image that is not a
// repeat lies inside the pixel data, every repeat has an image before it.
SetFileCheck parseSpriteSetFile(const uint8_t* data, size_t size, SpriteSetFile* out);

// Finds the frame list of a file without needing its image tables.
SetFileCheck locateFrameList(const uint8_t* data, size_t size, SpriteSet* head, const uint8_t** frameList);

// Where one image's bytes go when the set's pixel data is copied into one
// buffer: the first image that has data at its stored offset, every next one
// directly after the one before.
struct ImageCopy {
    bool repeat = false;  // shares the previous image's bytes
    uint32_t source = 0;  // offset in the pixel data
    uint32_t bytes = 0;
    uint64_t dest = 0;    // offset in the buffer
};

// The copies of a parsed file; extent is the bytes of buffer they need.
void planImageCopies(const SpriteSetFile& file, std::vector<ImageCopy>* plan, uint64_t* extent);
