#pragma once
// Conversion between the UTF-16 text of the text table and the help pages
// and the 8-bit text the fonts draw, in the game's code page
// (platform/codepage.h): always one byte per character.
#include <cstddef>
#include <cstdint>

class UnicodeConverter {
public:
    // The whole string with its terminator into out, at most capacity
    // elements; a longer string is cut and still terminated. Returns the
    // elements written, the terminator included (0 when capacity is 0).
    int32_t toMultiByte(char* out, size_t capacity, const uint16_t* wide) const;
    int32_t toWide(uint16_t* out, size_t capacity, const char* text) const;
    // Exactly n characters (NULs included) and a terminator at position n:
    // out holds at least n + 1 elements. Nothing is written for n below 0.
    void toMultiByteN(char* out, const uint16_t* wide, int32_t n) const;
    void toWideN(uint16_t* out, const char* text, int32_t n) const;
    uint8_t wideCharToByte(uint16_t c) const;
    uint16_t byteToWideChar(uint8_t c) const;
};

extern UnicodeConverter gUnicodeConverter;

// Length of a NUL-terminated UTF-16 string.
size_t wideLength(const uint16_t* wide);
