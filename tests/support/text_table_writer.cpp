/*
 * Turns strings into the bytes of a text table in two stages. buildTextTable joins the strings
 * into one UTF-16 text and notes where each section starts, and buildRawTextTable then writes the
 * offsets followed by the text.
 */
#include "support/text_table_writer.h"

#include "gfx/text_table.h"
#include "platform/bytes.h"

namespace support {

std::u16string utf16FromUtf8(const std::string& utf8) {
    std::u16string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t code = c;
        int extra = 0;
        // The lead byte tells how many bytes follow, tested from the longest form down. C3 A9
        // gives 3 from the lead, then (3 << 6) | 0x29 = 0xE9, 'é'.
        if (c >= 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            extra = 1;
        }
        ++i;
        // A sequence cut off by the end of the string stops here and yields the bits gathered so
        // far.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) code = (code << 6) | (utf8[i] & 0x3F);
        out.push_back(code > 0xFFFF ? u'\xFFFD' : static_cast<char16_t>(code));
    }
    return out;
}

std::vector<uint8_t> buildRawTextTable(const std::vector<uint32_t>& offsets, const std::u16string& text) {
    platform::ByteWriter w;
    // The offset table has a fixed length, so surplus offsets are dropped.
    for (int32_t s = 0; s < TEXT_SECTION_COUNT; ++s) w.u32(static_cast<size_t>(s) < offsets.size() ? offsets[s] : 0);
    for (char16_t c : text) w.u16(static_cast<uint16_t>(c));
    return w.buffer();
}

std::vector<uint8_t> buildTextTable(const TextSections& sections, bool fullSize) {
    std::u16string text;
    std::vector<uint32_t> offsets(TEXT_SECTION_COUNT, 0);
    std::vector<bool> given(TEXT_SECTION_COUNT, false);
    for (const auto& [section, strings] : sections) {
        // Section numbers outside the table are skipped without an error.
        if (section < 0 || section >= TEXT_SECTION_COUNT) continue;
        // Counted in characters from the start of the text, not in bytes. A first section of "ab"
        // and "c" takes 5 characters with its NULs, so the next one starts at 5.
        offsets[section] = static_cast<uint32_t>(text.size());
        given[section] = true;
        for (size_t n = 0; n < strings.size(); ++n) {
            // A NUL run is one separator, so an empty string after the first
            // would be swallowed and every later string would move down one.
            const std::string& s = strings[n];
            if (s.empty() && n > 0) text += utf16FromUtf8("Text " + std::to_string(section) + "." + std::to_string(n));
            else text += utf16FromUtf8(s);
            text.push_back(u'\0');
        }
    }
    for (int32_t s = 0; s < TEXT_SECTION_COUNT; ++s) {
        // Done before the padding, so in a full-size table these offsets point at the first
        // padding NUL.
        if (!given[s]) offsets[s] = static_cast<uint32_t>(text.size());
    }
    // Only ever lengthens the text; one that is already longer is kept whole.
    if (fullSize && text.size() < static_cast<size_t>(TEXT_CHARACTERS)) text.resize(TEXT_CHARACTERS, u'\0');
    return buildRawTextTable(offsets, text);
}

std::vector<uint8_t> buildNamedTextTable(std::span<const int32_t> sections, int32_t count) {
    TextSections named;
    for (int32_t section : sections) {
        std::vector<std::string>& strings = named[section];
        for (int32_t n = 0; n < count; ++n) strings.push_back(std::to_string(section) + ":" + std::to_string(n));
    }
    return buildTextTable(named);
}

}  // namespace support
