/*
 * Decodes an animated cursor into a set of ARGB images and a list of timed steps that refer to
 * them by index. The file is read whole into memory, its chunks are walked once, and each icon
 * chunk goes through readIconImage to readDib, which produces the pixels. Steps are built only
 * after the walk, because they combine the header, both tables and the frames, whatever order
 * these came in. The first failure ends the work with false and a reason, and the output may then
 * be partly filled.
 */
#include "app/cursor_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/bytes.h"

namespace {

using platform::ByteReader;
using platform::CursorAnimation;
using platform::CursorImage;

// Returns false so that a check can report and leave in one statement; a caller that wants no
// reason passes null.
bool fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// Compares exactly four bytes without a terminator, so the caller must first know that four are
// there.
bool tagIs(const uint8_t* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

// Jiffies are sixtieths of a second.
uint32_t jiffiesToMs(uint32_t jiffies) {
    // Zero is raised to one so that no step lasts 0 ms, and the cap of 600 makes ten seconds the
    // longest. The division rounds down: 1 gives 16 ms, 10 gives 166 ms.
    if (jiffies == 0) jiffies = 1;
    if (jiffies > 600) jiffies = 600;
    return jiffies * 1000 / 60;
}

// present stays false until a complete "anih" chunk has been read, which tells a missing header
// from one full of zeros.
struct AniHeader {
    bool present = false;
    uint32_t frames = 0;
    uint32_t steps = 0;
    uint32_t displayRate = 0;
    uint32_t attributes = 0;
};

constexpr uint32_t ATTRIBUTE_ICON_FRAMES = 0x1;

// The result is 0xAARRGGBB and fully opaque: b 0x10, g 0x20, r 0x30 give 0xFF302010.
uint32_t pixelFromBgr(uint8_t b, uint8_t g, uint8_t r) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// The reader is a copy that starts at the bitmap header, so the seek to headerSize below counts
// from there. The layout is header, palette, colour rows, then mask rows.
bool readDib(ByteReader dib, CursorImage* out, std::string* error) {
    uint32_t headerSize = dib.u32();
    int32_t width = dib.i32();
    // The stored height counts the colour rows and the mask rows together: a 32-pixel cursor says
    // 64.
    int32_t doubleHeight = dib.i32();
    uint16_t planes = dib.u16();
    uint16_t bits = dib.u16();
    uint32_t compression = dib.u32();
    dib.skip(12);
    uint32_t coloursUsed = dib.u32();
    dib.skip(4);
    if (!dib.ok() || headerSize < 40) return fail(error, "bitmap header is too short");
    // Headers longer than 40 bytes are accepted; the palette starts after the stated size, not
    // after the fields read here.
    if (!dib.seek(headerSize)) return fail(error, "bitmap header runs past its chunk");
    (void)planes;
    if (compression != 0) return fail(error, "compressed bitmaps are not supported");
    int32_t height = doubleHeight / 2;
    // Negative heights, which mean top-down rows in this format, are refused here. The upper limit
    // also keeps the stride and pixel products below small.
    if (width <= 0 || width > CURSOR_MAX_SIZE || height <= 0 || height > CURSOR_MAX_SIZE) {
        return fail(error, "bitmap size is out of range");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return fail(error, "bitmap depth is not supported");
    }
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        uint32_t most = 1u << bits;
        // Zero colours used means a full palette, 16 entries at 4 bits. A smaller count is
        // allowed, which is why each pixel's index is checked later.
        uint32_t count = coloursUsed == 0 ? most : coloursUsed;
        if (count > most) return fail(error, "bitmap palette is too large");
        palette.resize(count);
        for (uint32_t& entry : palette) {
            uint8_t b = dib.u8(), g = dib.u8(), r = dib.u8();
            dib.skip(1);
            entry = pixelFromBgr(b, g, r);
        }
        if (!dib.ok()) return fail(error, "bitmap palette is truncated");
    }
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, rounded up to 16 bytes. The
    // mask has one bit per pixel and the same padding, so 33 pixels take 8 bytes.
    size_t colourStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const uint8_t* colours = dib.view(colourStride * static_cast<size_t>(height));
    if (colours == nullptr) return fail(error, "bitmap pixels are truncated");
    // A 32-bit image may carry its transparency in alpha alone.
    const uint8_t* mask = dib.view(maskStride * static_cast<size_t>(height));
    if (mask == nullptr && bits != 32) return fail(error, "bitmap mask is truncated");

    // Alpha that is zero throughout means the image does not use it; the mask then decides, or
    // every pixel is opaque when there is no mask.
    bool anyAlpha = false;
    if (bits == 32) {
        for (size_t i = 3; i < colourStride * static_cast<size_t>(height); i += 4) anyAlpha = anyAlpha || colours[i] != 0;
    }
    out->width = width;
    out->height = height;
    out->argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int32_t row = 0; row < height; ++row) {
        // Rows are stored from the bottom up.
        const uint8_t* c = colours + static_cast<size_t>(height - 1 - row) * colourStride;
        const uint8_t* m = mask != nullptr ? mask + static_cast<size_t>(height - 1 - row) * maskStride : nullptr;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t colour = 0;
            uint32_t alpha = 0xFF;
            switch (bits) {
            case 32:
                colour = pixelFromBgr(c[x * 4], c[x * 4 + 1], c[x * 4 + 2]) & 0x00FFFFFFu;
                alpha = c[x * 4 + 3];
                break;
            case 24: colour = pixelFromBgr(c[x * 3], c[x * 3 + 1], c[x * 3 + 2]); break;
            default: {
                size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte
                // 1, shift 0, the low half.
                uint32_t index = (c[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= palette.size()) return fail(error, "bitmap pixel outside its palette");
                colour = palette[index];
                break;
            }
            }
            // A set mask bit leaves the screen showing through, so black under it is transparent
            // and other colours would invert.
            bool masked = m != nullptr && ((m[x / 8] >> (7 - x % 8)) & 1) != 0;
            uint32_t& pixel = out->argb[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if (bits == 32 && anyAlpha) {
                pixel = alpha << 24 | (colour & 0x00FFFFFFu);
            } else if (!masked) {
                pixel = 0xFF000000u | colour;
            } else if ((colour & 0x00FFFFFFu) == 0) {
                pixel = 0;  // transparent
            } else {
                // A pixel that inverts the screen has no colour cursor
                // equivalent; black keeps the shape visible on light ground.
                pixel = 0xFF000000u;
            }
        }
    }
    return true;
}

}  // namespace

// Only the first directory entry is read, however many the count announces.
bool readIconImage(const uint8_t* data, size_t size, CursorImage* out, std::string* error) {
    ByteReader r(data, size);
    uint16_t reserved = r.u16();
    uint16_t type = r.u16();
    uint16_t count = r.u16();
    if (!r.ok() || reserved != 0 || (type != 1 && type != 2) || count == 0) {
        return fail(error, "frame is not an icon or cursor");
    }
    // Read only to move past them: the size used is the one in the bitmap header.
    uint8_t entryWidth = r.u8();
    uint8_t entryHeight = r.u8();
    r.skip(2);
    // These two fields hold a hot spot only in cursor files (type 2); in icon files they mean
    // something else and are ignored below.
    uint16_t hotX = r.u16();
    uint16_t hotY = r.u16();
    uint32_t bytes = r.u32();
    uint32_t offset = r.u32();
    if (!r.ok()) return fail(error, "frame directory is truncated");
    // The offset is tested first so that size - offset cannot wrap, and eight bytes are the least
    // that the signature comparison reads.
    if (offset > size || bytes > size - offset || bytes < 8) return fail(error, "frame image lies outside its chunk");
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(data + offset, kPng, 8) == 0) return fail(error, "compressed (PNG) frames are not supported");
    if (!readDib(ByteReader(data + offset, bytes), out, error)) return false;
    (void)entryWidth;
    (void)entryHeight;
    if (type == 2) {
        // A hot spot outside the image is pulled to its edge: 40 in a 32-pixel-wide cursor becomes
        // 31.
        out->hotX = hotX < out->width ? hotX : out->width - 1;
        out->hotY = hotY < out->height ? hotY : out->height - 1;
    } else {
        // An icon has no hot spot of its own, so the centre is used.
        out->hotX = out->width / 2;
        out->hotY = out->height / 2;
    }
    return true;
}

bool readAnimatedCursor(const uint8_t* data, size_t size, CursorAnimation* out, std::string* error) {
    *out = CursorAnimation{};
    ByteReader r(data, size);
    const uint8_t* riff = r.view(4);
    uint32_t riffSize = r.u32();
    const uint8_t* form = r.view(4);
    // Past this check at least 12 bytes exist, so size - 12 below cannot wrap.
    if (!r.ok() || !tagIs(riff, "RIFF") || !tagIs(form, "ACON")) {
        return fail(error, "not an animated cursor (no RIFF ACON header)");
    }
    // The form ends where it says, or with the file if that comes first.
    size_t end = riffSize >= 4 && riffSize - 4 <= size - 12 ? 12 + (riffSize - 4) : size;

    AniHeader header;
    std::vector<uint32_t> rates;
    std::vector<uint32_t> sequence;
    std::vector<CursorImage> images;

    // The chunk's length decides the number of entries. A second chunk of the same kind replaces
    // the first, and an empty one counts as no table.
    auto readChunkTable = [&](ByteReader chunk, uint32_t chunkSize, std::vector<uint32_t>* table) {
        if (chunkSize % 4 != 0 || chunkSize / 4 > CURSOR_MAX_STEPS) return false;
        table->resize(chunkSize / 4);
        for (uint32_t& value : *table) value = chunk.u32();
        return chunk.ok();
    };

    // A tail too short for a tag and a size is ignored.
    while (r.position() + 8 <= end) {
        const uint8_t* tag = r.view(4);
        uint32_t chunkSize = r.u32();
        if (chunkSize > end - r.position()) return fail(error, "a chunk runs past the end of the file");
        // The chunk gets a reader of its own, so a bad field inside it cannot read into the next
        // chunk; r stays at the chunk's start until the seek at the end of the loop.
        ByteReader chunk(r.current(), chunkSize);
        if (tagIs(tag, "anih")) {
            uint32_t headerBytes = chunk.u32();
            header.frames = chunk.u32();
            header.steps = chunk.u32();
            chunk.skip(16);
            header.displayRate = chunk.u32();
            header.attributes = chunk.u32();
            if (!chunk.ok() || headerBytes < 36) return fail(error, "the anih header is too short");
            header.present = true;
        } else if (tagIs(tag, "rate")) {
            if (!readChunkTable(chunk, chunkSize, &rates)) return fail(error, "the rate table is damaged");
        } else if (tagIs(tag, "seq ")) {
            if (!readChunkTable(chunk, chunkSize, &sequence)) return fail(error, "the step sequence is damaged");
        } else if (tagIs(tag, "LIST")) {
            const uint8_t* listType = chunk.view(4);
            // Lists of other types are passed over, as are chunks with unknown tags.
            if (listType != nullptr && tagIs(listType, "fram")) {
                while (chunk.remaining() >= 8) {
                    const uint8_t* sub = chunk.view(4);
                    uint32_t subSize = chunk.u32();
                    if (subSize > chunk.remaining()) return fail(error, "a frame runs past its list");
                    if (tagIs(sub, "icon")) {
                        if (images.size() >= CURSOR_MAX_FRAMES) return fail(error, "too many frames");
                        CursorImage image;
                        std::string reason;
                        if (!readIconImage(chunk.current(), subSize, &image, &reason)) {
                            // Frames are numbered from 1 in the message, while steps refer to them
                            // from 0.
                            return fail(error, "frame " + std::to_string(images.size() + 1) + ": " + reason);
                        }
                        images.push_back(std::move(image));
                    }
                    // An odd-sized frame is followed by a pad byte: 5 bytes take up 6.
                    chunk.skip(subSize + (subSize & 1u));
                }
            }
        }
        // Chunks are padded to an even size; the pad may be missing at the end.
        size_t next = r.position() + chunkSize + (chunkSize & 1u);
        if (!r.seek(next < end ? next : end)) return fail(error, "a chunk runs past the end of the file");
    }

    if (!header.present) return fail(error, "no anih header");
    if ((header.attributes & ATTRIBUTE_ICON_FRAMES) == 0) return fail(error, "raw bitmap frames are not supported");
    if (images.empty()) return fail(error, "no frames");

    // A sequence table sets the number of steps, else the header's count, else one step for each
    // image found.
    uint32_t steps = header.steps != 0 ? header.steps : static_cast<uint32_t>(images.size());
    if (!sequence.empty()) steps = static_cast<uint32_t>(sequence.size());
    // The sequence was limited when it was read, but the header's count comes straight from the
    // file.
    if (steps > CURSOR_MAX_STEPS) return fail(error, "too many steps");
    for (uint32_t i = 0; i < steps; ++i) {
        // Without a sequence the frames repeat in order: three images and four steps show 0, 1, 2,
        // 0.
        uint32_t image = sequence.empty() ? i % static_cast<uint32_t>(images.size()) : sequence[i];
        if (image >= images.size()) return fail(error, "a step shows a frame that is not there");
        // A rate table shorter than the steps covers the first ones; the rest use the header's
        // rate.
        uint32_t jiffies = i < rates.size() ? rates[i] : header.displayRate;
        out->steps.push_back(CursorAnimation::Step{image, jiffiesToMs(jiffies)});
    }
    // Moved only now, because the loop above still needs images.size().
    out->images = std::move(images);
    return true;
}

bool loadAnimatedCursorFile(const std::string& path, CursorAnimation* out, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return fail(error, "cannot be opened");
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) {
        // Checked before the block is added, so the buffer never grows past the limit whatever the
        // file's length.
        if (bytes.size() + got > CURSOR_MAX_FILE_BYTES) {
            std::fclose(f);
            return fail(error, "is too large for a cursor");
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    // fread returns 0 both at the end and on an error, so the flag tells them apart; it must be
    // read before the stream is closed.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return fail(error, "cannot be read");
    return readAnimatedCursor(bytes.data(), bytes.size(), out, error);
}
