/*
 * Decodes sprite set files and checks them before anything is installed from them.
 * readSpriteSetHead reads the fixed head; parseSpriteSetFile builds on it and lays views over the
 * parts that follow, which the accessors decode on demand. The views point into the caller's
 * bytes, so those must outlive the SpriteSetFile. locateFrameList finds one part without parsing
 * the rest, and planImageCopies works from a file that has parsed as Ok.
 */
#include "gfx/sprite_set_file.h"

#include "platform/bytes.h"

namespace {

// Built byte by byte, so neither the alignment of p nor the host's byte order matters: 78 56 34 12
// gives 0x12345678.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

const char* describeSetFileCheck(SetFileCheck check) {
    switch (check) {
    case SetFileCheck::Ok: return "ok";
    case SetFileCheck::ShortHead: return "shorter than its head";
    case SetFileCheck::BadCounts: return "impossible counts in its head";
    case SetFileCheck::Truncated: return "cut short";
    case SetFileCheck::ImagePastData: return "an image past its pixel data";
    case SetFileCheck::BadRepeat: return "a repeated image with nothing to repeat";
    case SetFileCheck::UnknownKind: return "a kind that names no image encoding";
    case SetFileCheck::BadDirections: return "a number of directions below 0 or above 255";
    }
    return "?";
}

// The order of reads and skips is the file's layout, so a field cannot be moved without shifting
// all that follow. On a failed check after the reads, head keeps the values read; use them only
// after Ok.
SetFileCheck readSpriteSetHead(const uint8_t* data, size_t size, SpriteSet* head) {
    *head = SpriteSet{};
    if (data == nullptr || size < SPRITE_SET_HEAD_BYTES) return SetFileCheck::ShortHead;
    platform::ByteReader in(data, SPRITE_SET_HEAD_BYTES);
    in.skip(4);
    head->paletteCount = in.i32();
    head->cacheDataSize = in.u32();
    head->imageCount = in.i32();
    head->pointsPerImage = in.i32();
    head->kind = in.u32();
    in.skip(32 + 8);
    head->directions = in.i16();
    head->frameDelay = in.i16();
    head->frameListLength = in.i16();
    head->layoutFlag = in.i16();
    head->setOriginX = in.i32();
    head->setOriginY = in.i32();
    head->pixelDataSize = in.u32();
    in.skip(4);
    for (auto& palette : head->palettes)
        for (uint16_t& colour : palette) colour = in.u16();
    if (!in.ok()) return SetFileCheck::ShortHead;
    // Negative counts are refused here because later code casts them to unsigned, where they would
    // become huge. Upper limits for the other counts come from the file size in
    // parseSpriteSetFile.
    if (head->paletteCount < 0 || head->paletteCount > MAX_EXTRA_PALETTES || head->imageCount < 0 ||
        head->pointsPerImage < 0 || head->frameListLength < 0)
        return SetFileCheck::BadCounts;
    if (!isKnownSetKind(head->kind)) return SetFileCheck::UnknownKind;
    // 0 directions means one (its images form one direction).
    if (head->directions < 0 || head->directions > MAX_SET_DIRECTIONS) return SetFileCheck::BadDirections;
    return SetFileCheck::Ok;
}

// These accessors do not check k. It must be below the matching count of a file that parsed as Ok.
uint32_t SpriteSetFile::imageOffset(int32_t k) const { return le32(offsets + 4 * static_cast<size_t>(k)); }
uint32_t SpriteSetFile::imageSize(int32_t k) const { return le32(sizes + 4 * static_cast<size_t>(k)); }
uint16_t SpriteSetFile::frameEntry(int32_t k) const { return le16(frameList + 2 * static_cast<size_t>(k)); }

ImageHeader SpriteSetFile::imageHeader(int32_t k) const {
    platform::ByteReader in(headers + IMAGE_HEADER_BYTES * static_cast<size_t>(k), IMAGE_HEADER_BYTES);
    ImageHeader h;
    h.width = in.i16();
    h.height = in.i16();
    in.skip(4);
    h.reference = in.i16();
    h.verticalOffset = in.i16();
    h.contentFlag = in.u8();
    h.tallTopX = in.i8();
    h.extraOffset = in.i8();
    h.flags = in.u8();
    return h;
}

// Walks the parts in file order: extra palettes, points, frame list, offsets, sizes, image
// headers, pixels. Each must fit in what remains, then every image is checked against the pixel
// data.
SetFileCheck parseSpriteSetFile(const uint8_t* data, size_t size, SpriteSetFile* out) {
    *out = SpriteSetFile{};
    const SetFileCheck headCheck = readSpriteSetHead(data, size, &out->head);
    if (headCheck != SetFileCheck::Ok) return headCheck;
    const SpriteSet& h = out->head;
    platform::ByteReader in(data, size);
    in.seek(SPRITE_SET_HEAD_BYTES);
    // Every size in 64 bits: the counts are checked, their products are not
    // yet.
    const uint64_t count = static_cast<uint64_t>(h.imageCount);
    // Only palette-stream sets carry points, with one group more than there are images: 3 images
    // with 2 points each take 8 points.
    const uint64_t pointBytes = (h.kind == KIND_PALETTE_STREAM && h.pointsPerImage > 0)
                                    ? (count + 1) * static_cast<uint64_t>(h.pointsPerImage) * POINT_BYTES
                                    : 0;
    const uint64_t parts[] = {static_cast<uint64_t>(h.paletteCount) * PALETTE_BYTES, pointBytes,
                              static_cast<uint64_t>(h.frameListLength) * 2, count * 4, count * 4,
                              count * IMAGE_HEADER_BYTES, h.pixelDataSize};
    const uint8_t* views[7] = {};
    for (size_t i = 0; i < 7; ++i) {
        // Compared in 64 bits before the cast to size_t, so the cast cannot cut the size down.
        if (parts[i] > in.remaining()) return SetFileCheck::Truncated;
        views[i] = in.view(static_cast<size_t>(parts[i]));
    }
    out->extraPalettes = views[0];
    // Null tells readers that the set has no points, which a zero-length view would not.
    out->points = pointBytes > 0 ? views[1] : nullptr;
    out->pointBytes = static_cast<size_t>(pointBytes);
    out->frameList = views[2];
    out->offsets = views[3];
    out->sizes = views[4];
    out->headers = views[5];
    out->pixels = views[6];

    for (int32_t k = 0; k < h.imageCount; ++k) {
        // A repeated image's own offset and size are not checked, as planImageCopies does not use
        // them. Refusing a repeat at image 0 is what lets that function read entry k - 1.
        if ((out->imageHeader(k).flags & IMAGE_REPEATS_PREVIOUS) != 0) {
            if (k == 0) return SetFileCheck::BadRepeat;
            continue;
        }
        // Added in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits and pass.
        const uint64_t end = static_cast<uint64_t>(out->imageOffset(k)) + out->imageSize(k);
        if (end > h.pixelDataSize) return SetFileCheck::ImagePastData;
    }
    return SetFileCheck::Ok;
}

// Needs the data only up to the end of the frame list, so the start of a file is enough. The
// offset must follow the same part order as parseSpriteSetFile.
SetFileCheck locateFrameList(const uint8_t* data, size_t size, SpriteSet* head, const uint8_t** frameList) {
    *frameList = nullptr;
    const SetFileCheck check = readSpriteSetHead(data, size, head);
    if (check != SetFileCheck::Ok) return check;
    const uint64_t count = static_cast<uint64_t>(head->imageCount);
    const uint64_t pointBytes = (head->kind == KIND_PALETTE_STREAM && head->pointsPerImage > 0)
                                    ? (count + 1) * static_cast<uint64_t>(head->pointsPerImage) * POINT_BYTES
                                    : 0;
    const uint64_t at = SPRITE_SET_HEAD_BYTES + static_cast<uint64_t>(head->paletteCount) * PALETTE_BYTES + pointBytes;
    const uint64_t bytes = static_cast<uint64_t>(head->frameListLength) * 2;
    // Testing at against size first keeps size - at from wrapping.
    if (at > size || bytes > size - at) return SetFileCheck::Truncated;
    *frameList = data + at;
    return SetFileCheck::Ok;
}

// Plans where each image's bytes go when gaps between images are closed up. The first keeps its
// source offset and the rest follow directly: offsets 16, 100, 300 with sizes 50, 40, 20 go to 16,
// 66, 106, and extent is 126. Without images extent is 0.
void planImageCopies(const SpriteSetFile& file, std::vector<ImageCopy>* plan, uint64_t* extent) {
    plan->clear();
    plan->resize(static_cast<size_t>(file.head.imageCount));
    bool first = true;
    uint64_t next = 0;
    for (int32_t k = 0; k < file.head.imageCount; ++k) {
        ImageCopy& c = (*plan)[static_cast<size_t>(k)];
        if ((file.imageHeader(k).flags & IMAGE_REPEATS_PREVIOUS) != 0) {
            // Takes over the previous image's copy whole, so a run of repeats all share one
            // destination. next does not move, so repeats take no space.
            c = (*plan)[static_cast<size_t>(k - 1)];
            c.repeat = true;
            continue;
        }
        c.source = file.imageOffset(k);
        c.bytes = file.imageSize(k);
        c.dest = first ? c.source : next;
        first = false;
        next = c.dest + c.bytes;
    }
    *extent = next;
}
