#pragma once
// Conversion between the UTF-16 text of the text table and the help pages
// and the 8-bit text of the system code page, one byte per character.
#include <cstdint>

class UnicodeConverter {
public:
    // Converts exactly n characters and writes a 0 at position n (the
    // buffers hold n + 1 elements).
    void toMultiByteN(char* out, const uint16_t* text, int32_t n) const;
    void toWideN(uint16_t* out, const char* text, int32_t n) const;
    uint8_t wideCharToByte(uint16_t character) const;
    uint16_t byteToWideChar(uint8_t character) const;
};

extern UnicodeConverter gUnicodeConverter;
