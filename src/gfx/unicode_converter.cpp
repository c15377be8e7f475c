/*
 * Each conversion walks the text one element at a time and passes it to the platform's code page
 * functions. The bounded pair stops at the source's terminator or when out is full, while the N
 * pair is driven by its count alone.
 */
#include "gfx/unicode_converter.h"

#include "platform/codepage.h"

UnicodeConverter gUnicodeConverter;

size_t wideLength(const uint16_t* wide) {
    size_t n = 0;
    if (wide == nullptr) return 0;
    while (wide[n] != 0) ++n;
    return n;
}

int32_t UnicodeConverter::toMultiByte(char* out, size_t capacity, const uint16_t* wide) const {
    if (out == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (wide != nullptr) {
        // Testing n + 1 keeps one element free for the terminator: with capacity 4, "abcdef"
        // writes a, b, c and NUL and returns 4. A null source gives an empty string and returns 1.
        for (; n + 1 < capacity && wide[n] != 0; ++n) out[n] = static_cast<char>(wideCharToByte(wide[n]));
    }
    out[n] = '\0';
    return static_cast<int32_t>(n + 1);
}

int32_t UnicodeConverter::toWide(uint16_t* out, size_t capacity, const char* text) const {
    if (out == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (text != nullptr) {
        for (; n + 1 < capacity && text[n] != '\0'; ++n) out[n] = byteToWideChar(static_cast<uint8_t>(text[n]));
    }
    out[n] = 0;
    return static_cast<int32_t>(n + 1);
}

void UnicodeConverter::toMultiByteN(char* out, const uint16_t* wide, int32_t n) const {
    if (out == nullptr || n < 0) return;
    // A NUL does not end this loop, so wide must have n readable elements.
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<char>(wideCharToByte(wide[i]));
    out[n] = '\0';
}

void UnicodeConverter::toWideN(uint16_t* out, const char* text, int32_t n) const {
    if (out == nullptr || n < 0) return;
    for (int32_t i = 0; i < n; ++i) out[i] = byteToWideChar(static_cast<uint8_t>(text[i]));
    out[n] = 0;
}

uint8_t UnicodeConverter::wideCharToByte(uint16_t c) const { return platform::codePageByteFromWide(c); }

uint16_t UnicodeConverter::byteToWideChar(uint8_t c) const { return platform::wideFromCodePageByte(c); }
