/*
 * Builds icon, cursor and animated cursor files byte by byte from plain layout structs. Each frame
 * becomes a bitmap with its mask, or a short PNG header, wrapped in a one-image file; the
 * animation writer puts those files as chunks into a RIFF container. Chunks carry their length in
 * front, so inner parts are gathered in their own buffers before the outer one is written.
 */
#include "support/ani_writer.h"

#include <cstring>

#include "platform/bytes.h"

namespace support {

namespace {

void tag(platform::ByteWriter& w, const char* name) { w.bytes(name, 4); }

// The stored length leaves out the padding byte that RIFF asks for after an odd body: 7 bytes are
// written as length 7 but take up 8.
void chunk(platform::ByteWriter& w, const char* name, const std::vector<uint8_t>& body) {
    tag(w, name);
    w.u32(static_cast<uint32_t>(body.size()));
    w.bytes(body.data(), body.size());
    if (body.size() % 2 != 0) w.u8(0);
}

std::vector<uint8_t> dibOf(const CursorFrameLayout& f) {
    platform::ByteWriter w;
    uint32_t paletteCount = f.bitCount <= 8 ? static_cast<uint32_t>(f.palette.size()) : 0;
    w.u32(40);
    w.i32(f.width);
    // The header's height covers colour rows and mask rows together, so a 32-row frame says 64,
    // even when the mask is omitted.
    w.i32(f.height * 2);
    w.u16(1);
    w.u16(f.bitCount);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(paletteCount);
    w.u32(0);
    for (uint32_t i = 0; i < paletteCount; ++i) {
        uint32_t c = f.palette[i];
        w.u8(static_cast<uint8_t>(c));
        w.u8(static_cast<uint8_t>(c >> 8));
        w.u8(static_cast<uint8_t>(c >> 16));
        w.u8(0);
    }
    // Rows are padded to whole 4-byte words: 10 pixels of 24 bits are 240 bits, so (240 + 31) / 32
    // is 8 words, or 32 bytes.
    size_t colourStride = ((static_cast<size_t>(f.width) * f.bitCount + 31) / 32) * 4;
    size_t maskStride = ((static_cast<size_t>(f.width) + 31) / 32) * 4;
    // Bitmap rows are stored bottom up while the layout is top down; pixels the layout lacks are
    // written as 0.
    for (int32_t row = f.height - 1; row >= 0; --row) {
        std::vector<uint8_t> line(colourStride, 0);
        for (int32_t x = 0; x < f.width; ++x) {
            size_t i = static_cast<size_t>(row) * static_cast<size_t>(f.width) + static_cast<size_t>(x);
            uint32_t v = i < f.pixels.size() ? f.pixels[i] : 0;
            switch (f.bitCount) {
            case 32:
                line[static_cast<size_t>(x) * 4] = static_cast<uint8_t>(v);
                line[static_cast<size_t>(x) * 4 + 1] = static_cast<uint8_t>(v >> 8);
                line[static_cast<size_t>(x) * 4 + 2] = static_cast<uint8_t>(v >> 16);
                line[static_cast<size_t>(x) * 4 + 3] = static_cast<uint8_t>(v >> 24);
                break;
            case 24:
                line[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(v);
                line[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(v >> 8);
                line[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(v >> 16);
                break;
            default: {
                // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and
                // x = 1 by 0. An index must fit in bitCount bits, as nothing masks it.
                size_t bit = static_cast<size_t>(x) * f.bitCount;
                line[bit / 8] = static_cast<uint8_t>(line[bit / 8] | (v << (8 - f.bitCount - bit % 8)));
                break;
            }
            }
        }
        w.bytes(line.data(), line.size());
    }
    if (!f.omitMask) {
        for (int32_t row = f.height - 1; row >= 0; --row) {
            std::vector<uint8_t> line(maskStride, 0);
            for (int32_t x = 0; x < f.width; ++x) {
                size_t i = static_cast<size_t>(row) * static_cast<size_t>(f.width) + static_cast<size_t>(x);
                if (i < f.mask.size() && f.mask[i] != 0) line[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
            w.bytes(line.data(), line.size());
        }
    }
    return std::move(w.buffer());
}

}  // namespace

CursorFrameLayout solidCursorFrame(int32_t size, uint32_t argb) {
    CursorFrameLayout f;
    f.width = size;
    f.height = size;
    f.pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), argb);
    // An alpha of 0 makes the left half transparent, since the mask stays empty; an odd size
    // rounds that half down, 5 giving 2 columns.
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size / 2; ++x) f.pixels[static_cast<size_t>(y * size + x)] = 0;
    }
    return f;
}

std::vector<uint8_t> writeIconFile(const CursorFrameLayout& frame) {
    std::vector<uint8_t> image;
    if (frame.png) {
        static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
        image.assign(kPng, kPng + sizeof kPng);
    } else {
        image = dibOf(frame);
    }
    platform::ByteWriter w;
    w.u16(0);
    w.u16(frame.type);
    w.u16(1);
    // The directory has one byte per side, in which 0 stands for 256.
    w.u8(static_cast<uint8_t>(frame.width >= 256 ? 0 : frame.width));
    w.u8(static_cast<uint8_t>(frame.height >= 256 ? 0 : frame.height));
    w.u8(0);
    w.u8(0);
    // A cursor keeps its hot spot in the two words where an icon has planes and bit count.
    w.u16(frame.type == 2 ? frame.hotX : 1);
    w.u16(frame.type == 2 ? frame.hotY : frame.bitCount);
    w.u32(static_cast<uint32_t>(image.size()));
    // The image starts after the 6-byte header and one 16-byte entry.
    w.u32(22);
    w.bytes(image.data(), image.size());
    return std::move(w.buffer());
}

std::vector<uint8_t> writeAniFile(const AniLayout& ani) {
    platform::ByteWriter body;
    tag(body, "ACON");
    if (ani.infoList) {
        platform::ByteWriter info;
        tag(info, "INFO");
        chunk(info, "INAM", std::vector<uint8_t>{'s', 'w', 'o', 'r', 'd', 0, 0});
        chunk(body, "LIST", info.buffer());
    }
    uint32_t steps = ani.steps;
    if (steps == 0) steps = ani.sequence.empty() ? static_cast<uint32_t>(ani.frames.size())
                                                  : static_cast<uint32_t>(ani.sequence.size());
    platform::ByteWriter header;
    // The header counts its own size word: five words of 4 bytes and 16 zero bytes make 36.
    header.u32(36);
    header.u32(static_cast<uint32_t>(ani.frames.size()));
    header.u32(steps);
    header.zeros(16);
    header.u32(ani.displayRate);
    header.u32(ani.attributes | (ani.sequence.empty() ? 0u : 2u));
    chunk(body, "anih", header.buffer());
    if (!ani.rates.empty()) {
        platform::ByteWriter rates;
        for (uint32_t r : ani.rates) rates.u32(r);
        chunk(body, "rate", rates.buffer());
    }
    if (!ani.sequence.empty()) {
        platform::ByteWriter seq;
        for (uint32_t s : ani.sequence) seq.u32(s);
        chunk(body, "seq ", seq.buffer());
    }
    platform::ByteWriter frames;
    tag(frames, "fram");
    for (const CursorFrameLayout& f : ani.frames) chunk(frames, "icon", writeIconFile(f));
    chunk(body, "LIST", frames.buffer());

    platform::ByteWriter file;
    tag(file, "RIFF");
    // The size counts the ACON tag that opens the body but not these first 8 bytes.
    file.u32(static_cast<uint32_t>(body.size()));
    file.bytes(body.buffer().data(), body.size());
    return std::move(file.buffer());
}

}  // namespace support
