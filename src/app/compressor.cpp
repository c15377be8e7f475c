/*
 * Turns byte buffers into self-describing blocks and back in two separate formats, a
 * dictionary-compressed stream guarded by a CRC and a plain byte run-length scheme. Both packers
 * leave room for the header, write the payload behind it and fill the header in last, when the
 * sizes are known. Both readers check the header's sizes against the buffers before they touch the
 * destination. The compressed-block calls record their sizes and CRC in the object, while the
 * run-length pair uses no member state.
 */
#include "app/compressor.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/dcl.h"

Compressor gCompressor;

namespace {

// Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void putU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Length of the run of equal bytes at p, at most limit.
uint32_t runLength(const uint8_t* p, uint32_t limit) {
    // The first byte matches itself, so p must hold at least one byte; the limit keeps the scan
    // inside the input.
    uint32_t n = 1;
    while (n < limit && p[n] == p[0]) ++n;
    return n;
}

// The length is tested first so that p[1] and p[2] are inside the input. Three is the least that
// pays, as a run record itself takes three bytes.
bool startsRun(const uint8_t* p, uint32_t left) { return left >= 3 && p[1] == p[0] && p[2] == p[0]; }

}  // namespace

uint32_t Compressor::packBlock(uint32_t rawSize, const void* source, void* destination, size_t capacity) {
    // Set before the checks: after a failure the object shows the size asked for and a packed size
    // of 0, while lastCrc keeps its earlier value.
    lastRawSize = rawSize;
    lastPackedSize = 0;
    // Without the capacity test, the unsigned subtraction of HEADER_SIZE below would wrap. A null
    // source is accepted for zero bytes only.
    if (destination == nullptr || capacity < HEADER_SIZE || (source == nullptr && rawSize != 0)) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    const auto mode = literalMode == 1 ? platform::dcl::LiteralMode::Coded : platform::dcl::LiteralMode::Binary;
    const platform::dcl::Result r = platform::dcl::implode(static_cast<const uint8_t*>(source), rawSize,
                                                           out + HEADER_SIZE, capacity - HEADER_SIZE, mode,
                                                           dictionarySize);
    if (r.status != platform::dcl::Status::Ok) return 0;
    lastPackedSize = static_cast<uint32_t>(r.produced);
    // The CRC covers the raw bytes, so expandBlock can check it only after expanding.
    lastCrc = platform::dcl::crc32Of(source, rawSize);
    putU32(out, rawSize);
    putU32(out + 4, lastPackedSize);
    putU32(out + 8, lastCrc);
    return lastPackedSize + HEADER_SIZE;
}

bool Compressor::peekRawSize(const void* source, size_t sourceSize, uint32_t* rawSize) {
    // A null source becomes an empty reader, so the read fails instead of following the pointer.
    // *rawSize is written in either case; use it only when the result is true.
    platform::ByteReader header(source, source == nullptr ? 0 : sourceSize);
    *rawSize = header.u32();
    return header.ok();
}

bool Compressor::expandBlock(const void* source, size_t sourceSize, void* destination, size_t capacity,
                             uint32_t* rawSize) {
    *rawSize = 0;
    platform::ByteReader header(source, source == nullptr ? 0 : sourceSize);
    lastRawSize = header.u32();
    lastPackedSize = header.u32();
    const uint32_t storedCrc = header.u32();
    // Bytes after the packed stream are tolerated, but a stream longer than what is left is not.
    if (!header.ok() || lastPackedSize > header.remaining() || lastRawSize > capacity) return false;
    if (destination == nullptr && lastRawSize != 0) return false;
    // The stream may not write past the raw size, so a short block leaves
    // the rest of the destination as it was.
    const platform::dcl::Result r =
        platform::dcl::explode(header.current(), lastPackedSize, static_cast<uint8_t*>(destination), lastRawSize);
    // A stream that ends properly but yields fewer bytes than the header promises is refused too.
    if (r.status != platform::dcl::Status::Ok || r.produced != lastRawSize) return false;
    lastCrc = platform::dcl::crc32Of(destination, lastRawSize);
    // By now the destination has been overwritten, so its contents are not to be used after a
    // false result; *rawSize is still 0.
    if (lastCrc != storedCrc) return false;
    *rawSize = lastRawSize;
    return true;
}

uint32_t Compressor::unpackBlock(const void* source, size_t sourceSize, void* destination, size_t capacity) {
    uint32_t raw = 0;
    return expandBlock(source, sourceSize, destination, capacity, &raw) ? raw : 0;
}

uint32_t Compressor::rlePack(const void* source, void* destination, uint32_t rawSize, size_t capacity) {
    if (destination == nullptr || capacity < RLE_HEADER_SIZE || (source == nullptr && rawSize != 0)) return 0;
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    size_t size = RLE_HEADER_SIZE;
    uint32_t at = 0;
    while (at < rawSize) {
        const uint32_t left = rawSize - at;
        if (startsRun(in + at, left)) {
            // The cap keeps n - 1 within 15 bits, leaving the top bit clear to mark a run. 40,000
            // equal bytes become records of 32,767 and 7,233.
            const uint32_t n = runLength(in + at, left < RLE_MAX_COUNT ? left : RLE_MAX_COUNT);
            // size never passes capacity, so the subtraction cannot wrap.
            if (capacity - size < 3) return 0;
            putU16(out + size, static_cast<uint16_t>(n - 1));
            out[size + 2] = in[at];
            size += 3;
            at += n;
            continue;
        }
        // No run starts here, so one literal is certain; the record grows until a run begins.
        // "ABBB" gives 00 80 41 for the literal and 02 00 42 for the run, 14 bytes with the
        // header.
        uint32_t n = 1;
        while (n < RLE_MAX_COUNT && n < left && !startsRun(in + at + n, left - n)) ++n;
        if (capacity - size < 2 + static_cast<size_t>(n)) return 0;
        putU16(out + size, static_cast<uint16_t>(0x8000u | (n - 1)));
        std::memcpy(out + size + 2, in + at, n);
        size += 2 + n;
        at += n;
    }
    putU32(out, static_cast<uint32_t>(size));
    putU32(out + 4, rawSize);
    return static_cast<uint32_t>(size);
}

int32_t Compressor::rleUnpack(const void* source, size_t sourceSize, void* destination, size_t capacity) {
    platform::ByteReader header(source, source == nullptr ? 0 : sourceSize);
    const uint32_t packedSize = header.u32();
    const uint32_t rawSize = header.u32();
    // The 0x7FFFFFFF bound keeps the signed result from turning negative and being taken for the
    // -1 of a failure.
    if (!header.ok() || packedSize < RLE_HEADER_SIZE || packedSize > sourceSize || rawSize > capacity ||
        rawSize > 0x7FFFFFFFu || (destination == nullptr && rawSize != 0)) {
        return -1;
    }
    // The records lie inside the block's own size.
    platform::ByteReader records(static_cast<const uint8_t*>(source) + RLE_HEADER_SIZE, packedSize - RLE_HEADER_SIZE);
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t written = 0;
    while (written < rawSize) {
        const uint16_t head = records.u16();
        // Counts are stored less one: 0x0002 repeats one byte three times, 0x8002 is followed by
        // three literal bytes.
        const uint32_t n = (head & 0x7FFFu) + 1;
        if (!records.ok() || n > rawSize - written) return -1;
        if ((head & 0x8000u) != 0) {
            if (!records.bytes(out + written, n)) return -1;
        } else {
            const uint8_t b = records.u8();
            if (!records.ok()) return -1;
            std::memset(out + written, b, n);
        }
        written += n;
    }
    // Bytes left over mean the sizes and the records disagree.
    if (records.remaining() != 0) return -1;
    return static_cast<int32_t>(written);
}
