#pragma once
// Reading the help file "nembrel_help.hlp": UTF-16 little-endian units from
// byte offset 2 (the byte-order mark is skipped unread), with the tokens of
// the tags of its mark-up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bytes.h"

// The unit that ends every read: the end of the file, or 0xFFFF in it.
constexpr uint16_t HELP_FILE_END = 0xFFFF;
// A tag token holds at most 255 units; longer ones are cut.
constexpr int32_t HELP_TOKEN_UNITS = 256;
// The most of the help file that is read.
constexpr size_t HELP_FILE_MAX_BYTES = 16u << 20;

class HelpFileCursor {
public:
    HelpFileCursor() = default;
    // A cursor on a whole file, at byte offset 2.
    explicit HelpFileCursor(const std::vector<uint8_t>& file);

    // The next unit, or HELP_FILE_END when fewer than two bytes are left.
    uint16_t next();
    // Goes back by the unit just read.
    void back();
    // Puts the cursor at the end, so that reading from it ends at once.
    void toEnd();
    size_t position() const { return reader_.position(); }

private:
    platform::ByteReader reader_;
};

struct HelpToken {
    uint16_t units[HELP_TOKEN_UNITS] = {};
    int32_t length = 0;

    // True when the token is the word, letters A-Z compared without case.
    bool is(const char* word) const;
    // The token as a decimal number with an optional sign (0 when it holds
    // no digits); held to the 32-bit range.
    int32_t number() const;
};

// Reads the next token of a tag. False (and no token) when the file ends
// while the token or the separators after it are read.
bool readHelpTag(HelpFileCursor& file, HelpToken* token);

// Reads "help\nembrel_help.hlp" (at most HELP_FILE_MAX_BYTES of it); false
// when it cannot be opened.
bool loadHelpFile(std::vector<uint8_t>* bytes);

// Compares UTF-16 units with an 8-bit name, letters A-Z without case.
bool helpTokenEqualsName(const HelpToken& token, const uint16_t* name, int32_t nameLength);
