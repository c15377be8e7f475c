#pragma once
// The implode stream of stored blocks: our own encoder and decoder of the
// DCL format that saved games, maps and campaign files use, and the
// standard CRC-32 that guards them.
//
// Stream layout: byte 0 the literal mode (0 binary, 1 coded), byte 1 the
// dictionary size as a bit count (4, 5, 6 = 1024, 2048, 4096 bytes), then a
// bit stream read from the low bit of each byte up. Each token starts with a
// flag bit: 0 a literal (8 plain bits, or a prefix code in coded mode),
// 1 a match (a prefix-coded length 2-518 with extra bits, then a
// prefix-coded distance high part and its low bits). Length 519 ends the
// stream.
#include <cstddef>
#include <cstdint>

namespace platform::dcl {

enum class LiteralMode : uint8_t { Binary = 0, Coded = 1 };

enum class Status : uint8_t {
    Ok,
    BadHeader,    // literal mode or dictionary size outside what the format allows
    Truncated,    // the stream ends before its end code
    BadDistance,  // a match reaches back before the start of the output
    OutputFull,   // the result does not fit the destination
};

struct Result {
    Status status = Status::Ok;
    size_t produced = 0;  // bytes written to the destination
    size_t consumed = 0;  // bytes of the source used (explode: up to the end code's byte)
};

constexpr size_t MIN_DICTIONARY = 1024;
constexpr size_t MAX_DICTIONARY = 4096;
constexpr uint32_t MAX_MATCH = 518;

// Compresses size bytes. The dictionary size is 1024, 2048 or 4096 bytes.
// Fails with OutputFull when the stream does not fit capacity bytes.
Result implode(const uint8_t* source, size_t size, uint8_t* destination, size_t capacity, LiteralMode mode,
               size_t dictionarySize);

// Expands one stream into at most capacity bytes. Bytes of the destination
// past the produced size, up to capacity, may be overwritten as scratch.
Result explode(const uint8_t* source, size_t size, uint8_t* destination, size_t capacity);

// Running CRC-32 (reflected polynomial 0xEDB88320): start from 0xFFFFFFFF
// and complement the final value, as the stored headers expect.
uint32_t crc32(const void* data, size_t size, uint32_t running);
inline uint32_t crc32Of(const void* data, size_t size) { return ~crc32(data, size, 0xFFFFFFFFu); }

const char* statusText(Status status);

}  // namespace platform::dcl
