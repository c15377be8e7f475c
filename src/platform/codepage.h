#pragma once
// The game's 8-bit code page, Windows-1252, and its mapping to and from
// UTF-16. Every conversion keeps one byte per character: the text table's
// offsets count characters and are used as byte offsets after conversion.
#include <cstdint>

namespace platform {

// What a character the code page lacks becomes.
constexpr uint8_t CODE_PAGE_DEFAULT_CHARACTER = '?';

// The byte of a UTF-16 unit; the default character when the code page has
// no byte for it (surrogate halves included).
uint8_t codePageByteFromWide(uint16_t wide);

// The byte of a Unicode code point (as decoded from UTF-8); the default
// character for code points the code page lacks.
uint8_t codePageByteFromCodePoint(uint32_t codePoint);

// The UTF-16 unit of a byte. The five bytes the code page leaves unused
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the
// same number, so that every byte survives a round trip.
uint16_t wideFromCodePageByte(uint8_t byte);

}  // namespace platform
