/*
 * Reads the help file into memory and splits its mark-up into tokens. loadHelpFile supplies the
 * bytes, a HelpFileCursor walks them in 16-bit units, and readHelpTag takes one token per call
 * from that cursor, which keeps the place between calls. The token can then be compared as a word
 * or name, or read as a number.
 */
#include "ui/help_file.h"

#include <string>

#include "app/file_service.h"
#include "platform/files.h"

namespace {

constexpr uint16_t QUOTE = 0x22;
constexpr uint16_t TAB = 0x09;
constexpr uint16_t LINE_FEED = 0x0A;
constexpr uint16_t CARRIAGE_RETURN = 0x0D;
constexpr uint16_t TAG_END = '>';

bool isSeparator(uint16_t unit) { return unit == TAB || unit == ' ' || unit == ',' || unit == '='; }

uint16_t foldCase(uint16_t unit) { return unit >= 'A' && unit <= 'Z' ? static_cast<uint16_t>(unit + 32) : unit; }

}  // namespace

HelpFileCursor::HelpFileCursor(const std::vector<uint8_t>& file) : reader_(file.data(), file.size()) {
    // When the file is too short to skip two bytes, the cursor goes to its end and the first read
    // reports HELP_FILE_END.
    if (!reader_.seek(2)) reader_.seek(file.size());
}

uint16_t HelpFileCursor::next() {
    // A single odd byte at the end is not read as a unit.
    if (!reader_.has(2)) return HELP_FILE_END;
    return reader_.u16();
}

void HelpFileCursor::back() {
    // Going back is right only after a unit was really read; at the end of the bytes next() does
    // not advance, so readHelpTag returns there without calling this.
    if (reader_.position() >= 2) reader_.seek(reader_.position() - 2);
}

void HelpFileCursor::toEnd() { reader_.seek(reader_.size()); }

bool HelpToken::is(const char* word) const {
    int32_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= length) return false;
        if (foldCase(units[i]) != foldCase(static_cast<uint8_t>(word[i]))) return false;
    }
    // The word has run out here, so a longer token such as "fonts" does not match "font".
    return i == length;
}

int32_t HelpToken::number() const {
    int32_t i = 0;
    bool negative = false;
    if (i < length && (units[i] == '-' || units[i] == '+')) negative = units[i++] == '-';
    int64_t value = 0;
    for (; i < length && units[i] >= '0' && units[i] <= '9'; ++i) {
        value = value * 10 + (units[i] - '0');
        // Holding the value one above INT32_MAX keeps long digit runs from overflowing, yet still
        // allows INT32_MIN once negated. "3000000000" gives 2147483647 and "-3000000000" gives
        // -2147483648. Reading stops at the first other character, so "12px" gives 12.
        if (value > INT32_MAX) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

bool readHelpTag(HelpFileCursor& file, HelpToken* token) {
    token->length = 0;
    bool quoted = false;
    auto store = [&](uint16_t unit) {
        // What does not fit the token buffer is dropped.
        if (token->length < HELP_TOKEN_UNITS - 1) token->units[token->length++] = unit;
    };
    for (;;) {
        uint16_t unit = file.next();
        if (unit == HELP_FILE_END) return false;
        // Quotes are dropped but switch off separators and the tag end between them. From font =
        // "a b"> the first call yields font and the second a b.
        if (unit == QUOTE) {
            quoted = !quoted;
            continue;
        }
        if (unit == CARRIAGE_RETURN || unit == LINE_FEED) continue;
        if (!quoted && unit == TAG_END) break;
        if (!quoted && isSeparator(unit)) {
            // The whole run of separators is consumed, so " = " counts as one break and the next
            // call starts on the following token.
            for (;;) {
                uint16_t after = file.next();
                if (after == HELP_FILE_END) return false;
                if (isSeparator(after)) continue;
                // The tag is complete; anything else starts the next token.
                if (after != TAG_END) file.back();
                break;
            }
            break;
        }
        store(unit);
    }
    token->units[token->length] = 0;
    return true;
}

bool loadHelpFile(std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (gFileService.buildPath(FOLDER_HELP, "nembrel_help.hlp") == 0) return false;
    std::string host;
    if (!platform::findGameFile(gFileService.currentPath(), &host)) return false;
    int handle = platform::openForReading(host);
    if (handle < 0) return false;
    int64_t size = platform::handleSize(handle);
    // A size that cannot be had is treated as 0, which gives an empty result but still returns
    // true.
    if (size < 0) size = 0;
    size_t wanted = static_cast<size_t>(size) < HELP_FILE_MAX_BYTES ? static_cast<size_t>(size) : HELP_FILE_MAX_BYTES;
    bytes->resize(wanted);
    size_t done = 0;
    // One read may deliver less than asked for, so reading goes on until the wanted size, the end
    // or an error.
    while (done < wanted) {
        int64_t got = platform::readHandle(handle, bytes->data() + done, wanted - done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    platform::closeHandle(handle);
    // A file cut short reads as one that ends there.
    bytes->resize(done);
    return true;
}

bool helpTokenEqualsName(const HelpToken& token, const uint16_t* name, int32_t nameLength) {
    if (token.length != nameLength) return false;
    for (int32_t i = 0; i < nameLength; ++i) {
        if (foldCase(token.units[i]) != foldCase(name[i])) return false;
    }
    return true;
}
