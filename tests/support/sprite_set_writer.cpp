/*
 * Serialises a sprite set into one byte vector and builds the images that go into it. The image
 * builders fill a Gm2Image with encoded data, dimensions and flags, without recording which kind
 * it was made for, so the caller must put it into a set of a matching kind. writeGm2 first works
 * out where each image's data will lie, then writes the head, the tables and the pixels in one
 * forward pass. That order matters because the head already holds the total data size.
 */
#include "support/sprite_set_writer.h"

#include "gfx/image_stream.h"
#include "gfx/tile_cache.h"
#include "platform/bytes.h"
#include "support/image_stream_writer.h"

namespace support {

namespace {

// 88 bytes of fields and ten palettes of 256 two-byte colours: 88 + 10 * 512 = 5208.
constexpr size_t HEAD_BYTES = 5208;
constexpr uint8_t REPEAT_FLAG = 4;

// Kinds not listed fall through to the 16-bit encoding, so an unknown kind is not reported.
StreamEncoding encodingOfKind(uint32_t kind) {
    switch (kind) {
    case 2: case 10: case 11: return StreamEncoding::Palette8;
    case 16: return StreamEncoding::Packed6;
    default: return StreamEncoding::Colour16;
    }
}

}  // namespace

std::vector<uint8_t> writeGm2(const Gm2Set& set, Gm2Layout* layout) {
    const size_t count = set.images.size();
    // Offsets and sizes: images with data follow each other from 0; a
    // repeat gives those of the image it repeats.
    std::vector<uint32_t> offsets(count), sizes(count);
    uint32_t next = 0;
    for (size_t k = 0; k < count; ++k) {
        const Gm2Image& image = set.images[k];
        if (image.repeatsPrevious && k > 0) {
            // Copying from the neighbour also works for a run of repeats. Data sizes 10, repeat,
            // repeat, 6 give the offsets 0, 0, 0, 10.
            offsets[k] = offsets[k - 1];
            sizes[k] = sizes[k - 1];
            continue;
        }
        offsets[k] = next;
        sizes[k] = static_cast<uint32_t>(image.data.size());
        next += sizes[k];
    }

    platform::ByteWriter out;
    out.zeros(4);
    out.i32(static_cast<int32_t>(set.extraPalettes.size()));
    out.u32(next);
    out.i32(static_cast<int32_t>(count));
    out.i32(set.pointsPerImage);
    out.u32(set.kind);
    // Fills bytes 24 to 63, so that the directions field lands on GM2_DIRECTIONS_AT.
    out.zeros(32 + 8);
    out.i16(set.directions);
    out.i16(set.frameDelay);
    out.i16(static_cast<int16_t>(set.frameList.size()));
    out.i16(set.layoutFlag);
    out.i32(set.originX);
    out.i32(set.originY);
    out.u32(next);
    out.zeros(4);
    for (const Palette& p : set.palettes)
        for (uint16_t c : p) out.u16(c);

    Gm2Layout at;
    // The writer's size just before a part is written is that part's byte offset in the file.
    // Parts that turn out empty share the offset of the next one.
    at.extraPalettes = out.size();
    for (const Palette& p : set.extraPalettes)
        for (uint16_t c : p) out.u16(c);
    at.points = out.size();
    if (set.kind == 2 && set.pointsPerImage > 0) {
        // Two images with 4 points each need (2 + 1) * 4 * 3 = 36 values. Missing ones become 0
        // and surplus ones in set.points are left out.
        const size_t values = (count + 1) * static_cast<size_t>(set.pointsPerImage) * 3;
        for (size_t i = 0; i < values; ++i) out.i16(i < set.points.size() ? set.points[i] : 0);
    }
    at.frameList = out.size();
    for (uint16_t f : set.frameList) out.u16(f);
    at.offsets = out.size();
    for (uint32_t o : offsets) out.u32(o);
    at.sizes = out.size();
    for (uint32_t s : sizes) out.u32(s);
    at.headers = out.size();
    for (const Gm2Image& image : set.images) {
        out.i16(image.width);
        out.i16(image.height);
        out.zeros(4);
        // A repeat with reference 0 is written as -1, so a repeat's header holds a nonzero
        // reference. Other images keep theirs as given.
        out.i16(image.repeatsPrevious ? (image.reference != 0 ? image.reference : int16_t{-1}) : image.reference);
        out.i16(image.verticalOffset);
        out.u8(image.contentFlag);
        out.i8(image.tallTopX);
        out.i8(image.extraOffset);
        out.u8(image.repeatsPrevious ? REPEAT_FLAG : 0);
    }
    at.pixels = out.size();
    // Must follow the same image order as the offset pass above, since the offsets count from the
    // start of this part.
    for (const Gm2Image& image : set.images)
        if (!image.repeatsPrevious) out.bytes(image.data.data(), image.data.size());
    at.end = out.size();
    static_assert(HEAD_BYTES == 5208);
    if (layout != nullptr) *layout = at;
    return std::move(out.buffer());
}

Gm2Image gm2StreamImage(uint32_t kind, int32_t w, int32_t h, const std::vector<int32_t>& cells) {
    Gm2Image image;
    image.width = static_cast<int16_t>(w);
    image.height = static_cast<int16_t>(h);
    image.data = encodeImageStream(encodingOfKind(kind), cells, w, h);
    return image;
}

Gm2Image gm2PixelImage(int32_t w, int32_t h, const std::vector<uint16_t>& pixels) {
    Gm2Image image;
    image.width = static_cast<int16_t>(w);
    image.height = static_cast<int16_t>(h);
    platform::ByteWriter out;
    for (uint16_t p : pixels) out.u16(p);
    image.data = std::move(out.buffer());
    return image;
}

// The data is the 512 palette bytes followed directly by the stream. The size set by
// gm2PaletteDataImage is replaced with the picture's own, and contentFlag is raised only when a
// stream follows.
Gm2Image gm2PaletteImage(const Palette& palette, int32_t w, int32_t h, const std::vector<int32_t>& cells) {
    Gm2Image image = gm2PaletteDataImage(palette);
    image.width = static_cast<int16_t>(w);
    image.height = static_cast<int16_t>(h);
    if (!cells.empty()) {
        const std::vector<uint8_t> stream = encodeImageStream(StreamEncoding::Colour16, cells, w, h);
        image.data.insert(image.data.end(), stream.begin(), stream.end());
        image.contentFlag = 1;
    }
    return image;
}

Gm2Image gm2PaletteDataImage(const Palette& palette) {
    Gm2Image image;
    // The palette is described as one row of 256 pixels, two bytes each.
    image.width = 256;
    image.height = 1;
    platform::ByteWriter out;
    for (uint16_t c : palette) out.u16(c);
    image.data = std::move(out.buffer());
    return image;
}

Gm2Image gm2TileImage(bool halfScale, uint8_t (*index)(int32_t column, int32_t row, void* context), void* context,
                      const std::vector<uint8_t>& tallTop) {
    Gm2Image image;
    const int32_t rows = halfScale ? HALF_TILE_ROWS : TILE_ROWS;
    image.width = static_cast<int16_t>(halfScale ? HALF_TILE_BOX_WIDTH : TILE_BOX_WIDTH);
    image.height = static_cast<int16_t>(rows);
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t start = halfScale ? halfTileRowStart(r) : tileRowStart(r);
        const int32_t width = halfScale ? halfTileRowWidth(r) : tileRowWidth(r);
        // Only pixels inside the diamond are stored, with no padding. The callback gets the column
        // within the box: a row that starts at 10 and is 4 wide asks for columns 10 to 13.
        for (int32_t c = start; c < start + width; ++c) image.data.push_back(index(c, r, context));
    }
    if (!tallTop.empty()) {
        image.data.insert(image.data.end(), tallTop.begin(), tallTop.end());
        image.contentFlag = 1;
    }
    return image;
}

// Holds no data, so it needs an image before it in the set whose offset and size it can take over.
Gm2Image gm2RepeatImage(int16_t width, int16_t height) {
    Gm2Image image;
    image.width = width;
    image.height = height;
    image.repeatsPrevious = true;
    image.reference = -1;
    return image;
}

Palette makePalette(uint16_t (*colour)(int32_t index)) {
    Palette p{};
    for (int32_t i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = colour(i);
    return p;
}

}  // namespace support
