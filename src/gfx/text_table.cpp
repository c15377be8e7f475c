/*
 * Loads the text table into one flat character array and finds numbered strings in it. A load
 * clears the old table, turns each UTF-16 unit into one byte, stores the section offsets and then
 * derives where each section ends. Only after that can strings be looked up, which the load itself
 * does to read the language name. A lookup steps through its section string by string, and an
 * optional log records how it turned out.
 */
#include "gfx/text_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/unicode_converter.h"
#include "platform/bytes.h"
#include "platform/files.h"

TextTable gTextTable;

namespace {

constexpr const char* TEXT_TABLE_FILE = "nb.tex";

}  // namespace

void TextTable::reset() {
    loaded = 0;
    language = LANGUAGE_OTHER;
    glyphPage = 0;
    characterCount_ = 0;
    std::memset(sectionOffsets, 0, sizeof sectionOffsets);
    std::memset(sectionEnds_, 0, sizeof sectionEnds_);
    std::memset(text_, 0, sizeof text_);
}

bool TextTable::load() {
    std::vector<uint8_t> bytes;
    if (!platform::readGameFile(TEXT_TABLE_FILE, &bytes, TEXT_FILE_BYTES)) {
        reset();
        std::fprintf(stderr, "nembrel: missing file %s\n", TEXT_TABLE_FILE);
        return false;
    }
    return loadFromBytes(bytes.data(), bytes.size());
}

// The reset comes first, so data too short for the offsets leaves an empty table, not the previous
// one.
bool TextTable::loadFromBytes(const uint8_t* data, size_t size) {
    reset();
    platform::ByteReader reader(data, size);
    uint32_t offsets[TEXT_SECTION_COUNT];
    for (uint32_t& offset : offsets) offset = reader.u32();
    if (!reader.ok()) return false;

    // Whole characters only: an odd last byte is not half of one we can use.
    size_t characters = reader.remaining() / 2;
    if (characters > static_cast<size_t>(TEXT_CHARACTERS)) characters = TEXT_CHARACTERS;
    for (size_t i = 0; i < characters; ++i) text_[i] = static_cast<char>(gUnicodeConverter.wideCharToByte(reader.u16()));
    // The rest of the text stays NUL, and text_[TEXT_CHARACTERS] ends it all.
    characterCount_ = static_cast<int32_t>(characters);
    std::memcpy(sectionOffsets, offsets, sizeof sectionOffsets);
    // Needs characterCount_ and sectionOffsets, and has to precede getString: with the ends still
    // 0 from reset, every lookup would give "".
    findSectionEnds();
    loaded = 1;

    const char* name = getString(LANGUAGE_SECTION, 0);
    if (std::strcmp(name, "english") == 0) language = LANGUAGE_ENGLISH;
    else if (std::strcmp(name, "american") == 0) language = LANGUAGE_AMERICAN;
    glyphPage = std::strcmp(name, "polish") == 0 ? 1 : 0;
    return true;
}

// Sections need not be stored in order, so each start is compared with all the others. Starts of
// 0, 40 and 10 in a text of 100 characters give ends of 10, 100 and 40. Sections with the same
// start share the same end.
void TextTable::findSectionEnds() {
    const uint32_t textEnd = static_cast<uint32_t>(characterCount_);
    for (int32_t s = 0; s < TEXT_SECTION_COUNT; ++s) {
        const uint32_t start = sectionOffsets[s];
        uint32_t end = textEnd;
        if (start >= textEnd) {
            end = textEnd;
        } else {
            for (uint32_t other : sectionOffsets) {
                if (other > start && other < end) end = other;
            }
        }
        sectionEnds_[s] = end;
    }
}

// "Text 6.12" passes; "Text 6." and "Text 6.1a" do not.
bool isPlaceholderText(const char* text) {
    if (std::strncmp(text, "Text ", 5) != 0) return false;
    const char* c = text + 5;
    auto digits = [&c]() {
        const char* start = c;
        while (*c >= '0' && *c <= '9') ++c;
        return c != start;
    };
    if (!digits() || *c++ != '.') return false;
    return digits() && *c == '\0';
}

const char* TextTable::getString(int32_t section, int32_t n) const {
    const char* text = findString(section, n);
    if (askLog != nullptr) {
        TextAskOutcome outcome = TextAskOutcome::Found;
        if (text[0] == '\0') outcome = TextAskOutcome::Missing;
        else if (isPlaceholderText(text)) outcome = TextAskOutcome::Placeholder;
        askLog->push_back(TextAsk{section, n, outcome});
    }
    return text;
}

const char* TextTable::findString(int32_t section, int32_t n) const {
    if (section < 0 || section >= TEXT_SECTION_COUNT) return "";
    const uint32_t end = sectionEnds_[section];
    uint32_t at = sectionOffsets[section];
    if (at >= end) return "";
    // Each pass skips one string and the whole run of NULs after it: in "A", NUL, NUL, "B", n = 1
    // gives "B". An empty string can therefore only be string 0 of a section.
    for (int32_t skipped = 0; skipped < n; ++skipped) {
        while (at < end && text_[at] != '\0') ++at;
        while (at < end && text_[at] == '\0') ++at;
        if (at >= end) return "";
    }
    return text_ + at;
}
