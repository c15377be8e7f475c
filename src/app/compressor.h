#pragma once
// Packed blocks (the implode stream behind a 12-byte header of raw size,
// packed size and CRC-32) for saved-data and campaign files, and the byte
// run-length scheme of network packets.
#include <cstddef>
#include <cstdint>

class Compressor {
public:
    static constexpr uint32_t HEADER_SIZE = 12;
    static constexpr uint32_t RLE_HEADER_SIZE = 8;
    static constexpr uint32_t RLE_MAX_COUNT = 32767;

    uint32_t literalMode = 0;  // binary literals
    uint32_t dictionarySize = 4096;
    uint32_t lastCrc = 0;
    uint32_t lastRawSize = 0;
    uint32_t lastPackedSize = 0;

    // Writes the header and the stream at the destination, which holds
    // capacity bytes (raw size + 12 makes a block that never grows). Returns
    // the packed size + 12, or 0 when the stream does not fit: the caller
    // then stores the data as it is.
    uint32_t packBlock(uint32_t rawSize, const void* source, void* destination, size_t capacity);

    // Expands the packed block of sourceSize bytes into a destination of
    // capacity bytes and checks its CRC. Returns the raw size, or 0 when the
    // block is damaged, its raw size exceeds the capacity or the CRC differs.
    uint32_t unpackBlock(const void* source, size_t sourceSize, void* destination, size_t capacity);

    // As unpackBlock, with the success apart from the size so that an empty
    // block is not mistaken for a failure.
    bool expandBlock(const void* source, size_t sourceSize, void* destination, size_t capacity, uint32_t* rawSize);

    // Reads the raw size from a packed block's header; false when the
    // header is not all there.
    static bool peekRawSize(const void* source, size_t sourceSize, uint32_t* rawSize);

    // Writes the run-length block; returns its size (header included), or 0
    // when it does not fit capacity bytes (rlePackBound is always enough).
    uint32_t rlePack(const void* source, void* destination, uint32_t rawSize, size_t capacity);
    // Runs never grow; a literal record adds two bytes, and there is at most
    // one per run (three bytes or more) plus one per 32,767 literals.
    static constexpr size_t rlePackBound(uint32_t rawSize) {
        return RLE_HEADER_SIZE + rawSize + 2 * (rawSize / 3 + rawSize / RLE_MAX_COUNT + 2);
    }

    // Expands a run-length block of sourceSize bytes into at most capacity
    // bytes. Returns the raw size, or -1 when the block is cut short, its
    // raw size exceeds the capacity or its records do not add up to it.
    int32_t rleUnpack(const void* source, size_t sourceSize, void* destination, size_t capacity);

    void reset() { *this = Compressor{}; }
};

extern Compressor gCompressor;
