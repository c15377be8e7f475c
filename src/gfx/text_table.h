#pragma once
// The text table "nb.tex": every on-screen text, in 250 numbered sections
// of numbered strings, stored as UTF-16 and kept here in the game's 8-bit
// code page.
//
// The file is 250 little-endian u32 section offsets (the character at
// which each section starts) and then up to 301,000 UTF-16 characters.
// Within a section strings follow one another, each ended by a run of one
// or more NULs.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t TEXT_SECTION_COUNT = 250;
constexpr int32_t TEXT_CHARACTERS = 301000;
constexpr size_t TEXT_HEADER_BYTES = 4 * TEXT_SECTION_COUNT;
constexpr size_t TEXT_FILE_BYTES = TEXT_HEADER_BYTES + 2 * static_cast<size_t>(TEXT_CHARACTERS);

// String 0 of this section names the table's language.
constexpr int32_t LANGUAGE_SECTION = 6;
enum : int32_t {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_AMERICAN = 1,
    LANGUAGE_OTHER = 10,
};

// What a string asked of the table turned out to be.
enum class TextAskOutcome : uint8_t {
    Found,
    // The kit's stand-in "Text S.N" for a string nobody has written.
    Placeholder,
    // Outside the sections, past the end of its section, or empty.
    Missing,
};

struct TextAsk {
    int32_t section = 0;
    int32_t string = 0;
    TextAskOutcome outcome = TextAskOutcome::Found;
};

// True for "Text S.N" (digits both sides of the point) and nothing more.
bool isPlaceholderText(const char* text);

class TextTable {
public:
    // When set, every getString appends what it was asked; null in play,
    // where the only cost is the test of the pointer.
    std::vector<TextAsk>* askLog = nullptr;

    // 1 once a table has been read.
    int32_t loaded = 0;
    // LANGUAGE_ENGLISH for "english", LANGUAGE_AMERICAN for "american",
    // else LANGUAGE_OTHER; screens choose layouts and pictures by it.
    int32_t language = LANGUAGE_OTHER;
    // 1 for a "polish" table: the glyph map's Central European page.
    int32_t glyphPage = 0;
    uint32_t sectionOffsets[TEXT_SECTION_COUNT] = {};

    // Reads "nb.tex" from the data folder. A missing file leaves every
    // string empty and the language LANGUAGE_OTHER; so does a file too short
    // to hold the section offsets.
    bool load();
    // The same from the file's bytes. A text shorter than the full size is
    // padded with NULs; an odd last byte is dropped; an offset beyond the
    // text makes its section empty.
    bool loadFromBytes(const uint8_t* data, size_t size);

    // String n of a section: n below 1 gives string 0. A section outside
    // 0-249, or a string past the end of its section, gives "". The text
    // stays valid for the whole run.
    const char* getString(int32_t section, int32_t n) const;

    // Characters the file held (at most TEXT_CHARACTERS).
    int32_t characterCount() const { return characterCount_; }

    void reset();

private:
    void findSectionEnds();
    const char* findString(int32_t section, int32_t n) const;

    int32_t characterCount_ = 0;
    // Where each section's strings stop: the next section's start, or the
    // end of the text.
    uint32_t sectionEnds_[TEXT_SECTION_COUNT] = {};
    char text_[TEXT_CHARACTERS + 1] = {};
};

extern TextTable gTextTable;
