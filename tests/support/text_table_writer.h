#pragma once
// Builds "nb.tex" text tables for tests, fuzz seeds and the data kit: 250
// section offsets (characters) and UTF-16 little-endian text.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace support {

// UTF-8 to UTF-16 (characters above U+FFFF become U+FFFD).
std::u16string utf16FromUtf8(const std::string& utf8);

// Section number -> its strings (UTF-8), each written with one NUL after
// it. Sections not given start at the end of the text and hold nothing.
// The file cannot hold an empty string after the first of a section (NUL
// runs are one separator), so such a string is written as the kit's
// stand-in "Text S.N": every string keeps its number, and the gaps of a
// sparse section may be left empty.
using TextSections = std::map<int32_t, std::vector<std::string>>;

// The file's bytes. With fullSize the text is padded with NULs to the
// 301,000 characters of a full table; otherwise it stops after the last
// string.
std::vector<uint8_t> buildTextTable(const TextSections& sections, bool fullSize = false);

// A table whose string n of each section, for n below count, reads
// "<section>:<n>", so that a test sees which strings were drawn.
std::vector<uint8_t> buildNamedTextTable(std::span<const int32_t> sections, int32_t count);

// A table from explicit offsets (250 entries, missing ones 0) and text.
std::vector<uint8_t> buildRawTextTable(const std::vector<uint32_t>& offsets, const std::u16string& text);

}  // namespace support
