#pragma once
// Writes ".gm2" sprite-set files for the tests, the fuzz seeds and the data
// kit: the head with its ten palettes, the extra palettes, the points, the
// frame list, the image tables and the pixel data, in every kind's encoding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace support {

using Palette = std::array<uint16_t, 256>;

struct Gm2Image {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> data;
    bool repeatsPrevious = false;  // no data of its own: flag bit 2
    int16_t reference = 0;
    int16_t verticalOffset = 0;
    uint8_t contentFlag = 0;
    int8_t tallTopX = 0;
    int8_t extraOffset = 0;
};

struct Gm2Set {
    uint32_t kind = 1;
    std::array<Palette, 10> palettes{};
    std::vector<Palette> extraPalettes;
    // Kind 2 only: (images + 1) x pointsPerImage points of three i16,
    // written as given and padded with zeros.
    int32_t pointsPerImage = 0;
    std::vector<int16_t> points;
    std::vector<uint16_t> frameList;
    int16_t directions = 0;
    int16_t frameDelay = 0;
    int16_t layoutFlag = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    std::vector<Gm2Image> images;
};

// Byte offsets of a written file's parts, for fixtures that damage one.
struct Gm2Layout {
    size_t extraPalettes = 0;
    size_t points = 0;
    size_t frameList = 0;
    size_t offsets = 0;
    size_t sizes = 0;
    size_t headers = 0;
    size_t pixels = 0;
    size_t end = 0;
};

// Offsets of the head's fields.
constexpr size_t GM2_PALETTE_COUNT_AT = 4;
constexpr size_t GM2_CACHE_DATA_SIZE_AT = 8;
constexpr size_t GM2_IMAGE_COUNT_AT = 12;
constexpr size_t GM2_POINTS_PER_IMAGE_AT = 16;
constexpr size_t GM2_KIND_AT = 20;
constexpr size_t GM2_DIRECTIONS_AT = 64;
constexpr size_t GM2_FRAME_LIST_LENGTH_AT = 68;
constexpr size_t GM2_PIXEL_DATA_SIZE_AT = 80;

// The file; cacheDataSize is the bytes of all images with data of their own.
std::vector<uint8_t> writeGm2(const Gm2Set& set, Gm2Layout* layout = nullptr);

// An image of a stream kind from a grid of cells (image_stream_writer.h):
// colours for kinds 1, 4 and 6, palette indices for 2, 10 and 11 and 16.
Gm2Image gm2StreamImage(uint32_t kind, int32_t w, int32_t h, const std::vector<int32_t>& cells);
// Raw 16-bit pixels, row by row (kinds 5 and 7).
Gm2Image gm2PixelImage(int32_t w, int32_t h, const std::vector<uint16_t>& pixels);
// Kind 3: a palette, then a 16-bit stream of the cells when there are any.
Gm2Image gm2PaletteImage(const Palette& palette, int32_t w, int32_t h, const std::vector<int32_t>& cells);
// Palette data (kinds 8, 9, 14 and 15).
Gm2Image gm2PaletteDataImage(const Palette& palette);
// A terrain tile: the diamond's palette indices row by row (256 of them at
// full scale, 64 at half), from a function of the diamond's (column, row)
// in its box; then, for a tall top, a palette stream.
Gm2Image gm2TileImage(bool halfScale, uint8_t (*index)(int32_t column, int32_t row, void* context), void* context,
                      const std::vector<uint8_t>& tallTop = {});
// An image that repeats the previous one's data.
Gm2Image gm2RepeatImage(int16_t width, int16_t height);

// A palette of 256 colours, colour(i) for index i.
Palette makePalette(uint16_t (*colour)(int32_t index));
// A 5-5-5 colour from its channels (0-31): red in bits 10-14, blue in 0-4.
constexpr uint16_t rgb555(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint16_t>((b & 31) | ((g & 31) << 5) | ((r & 31) << 10));
}

}  // namespace support
