#pragma once
// The fixed prefix codes of the implode stream, shared by the encoder and
// the decoder. Each code is canonical over its bit lengths (shorter codes
// first, equal lengths in symbol order), sent from its top bit down with
// every bit inverted. We keep each code in stream order: the first bit sent
// is bit 0, so a decoder indexes a table with the low bits of its buffer.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::dcl::codes {

// Length symbols: base length and extra bits; symbol 0 is length 3, the
// commonest, with the shortest code.
inline constexpr uint8_t LENGTH_BITS[16] = {2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
inline constexpr uint16_t LENGTH_BASE[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
inline constexpr uint8_t LENGTH_EXTRA[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr uint32_t END_LENGTH = 519;

// The high six bits of (distance - 1).
inline constexpr uint8_t DISTANCE_BITS[64] = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

// Literals of the coded mode, tuned for text.
inline constexpr uint8_t LITERAL_BITS[256] = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12,  // 0x00
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,  // 0x10
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,   // 0x20
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11,  // 0x30
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,   // 0x40
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,   // 0x50
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,   // 0x60
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12,  // 0x70
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0x80
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0x90
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0xA0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xB0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xC0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xD0
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,  // 0xE0
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0xF0
};

inline constexpr int LENGTH_TABLE_BITS = 7;
inline constexpr int DISTANCE_TABLE_BITS = 8;
inline constexpr int LITERAL_TABLE_BITS = 13;

// One code in stream order.
struct Code {
    uint16_t bits = 0;
    uint8_t length = 0;
};

template <size_t N>
constexpr std::array<Code, N> buildCodes(const uint8_t (&lengths)[N]) {
    std::array<Code, N> out{};
    int count[16] = {};
    for (size_t s = 0; s < N; ++s) ++count[lengths[s]];
    int next[16] = {};
    int code = 0;
    for (int len = 1; len < 16; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (size_t s = 0; s < N; ++s) {
        int len = lengths[s];
        int c = next[len]++;
        int inverted = ~c & ((1 << len) - 1);
        int reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((inverted >> (len - 1 - b)) & 1) << b;
        out[s] = Code{static_cast<uint16_t>(reversed), static_cast<uint8_t>(len)};
    }
    return out;
}

inline constexpr std::array<Code, 16> LENGTH_CODES = buildCodes(LENGTH_BITS);
inline constexpr std::array<Code, 64> DISTANCE_CODES = buildCodes(DISTANCE_BITS);
inline constexpr std::array<Code, 256> LITERAL_CODES = buildCodes(LITERAL_BITS);

// Decoding entry: the symbol and the length of its code.
struct Entry {
    uint8_t symbol = 0;
    uint8_t length = 0;
};

template <int TableBits, size_t N>
constexpr std::array<Entry, (1u << TableBits)> buildTable(const std::array<Code, N>& codes) {
    std::array<Entry, (1u << TableBits)> table{};
    for (size_t s = 0; s < N; ++s) {
        const Code c = codes[s];
        for (uint32_t high = 0; high < (1u << (TableBits - c.length)); ++high) {
            table[c.bits | (high << c.length)] = Entry{static_cast<uint8_t>(s), c.length};
        }
    }
    return table;
}

}  // namespace platform::dcl::codes
