#include "gfx/unicode_converter.h"

UnicodeConverter gUnicodeConverter;

void UnicodeConverter::toMultiByteN(char* out, const uint16_t* text, int32_t n) const {
    int32_t i = 0;
    for (; i < n; ++i) out[i] = static_cast<char>(wideCharToByte(text[i]));
    out[i < 0 ? 0 : i] = '\0';
}

void UnicodeConverter::toWideN(uint16_t* out, const char* text, int32_t n) const {
    int32_t i = 0;
    for (; i < n; ++i) out[i] = byteToWideChar(static_cast<uint8_t>(text[i]));
    out[i < 0 ? 0 : i] = 0;
}

uint8_t UnicodeConverter::wideCharToByte(uint16_t character) const {
    // TODO: the Windows-1252 table; until then Latin-1, other characters as '?'.
    return character < 256 ? static_cast<uint8_t>(character) : static_cast<uint8_t>('?');
}

uint16_t UnicodeConverter::byteToWideChar(uint8_t character) const {
    // TODO: the Windows-1252 table; until then Latin-1.
    return character;
}
