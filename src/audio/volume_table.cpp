/*
 * Reads the volume text in one forward pass and answers lookups by file name from the entries it
 * kept. The scanner carries the position and parse carries the current group's adjustment, so the
 * order of lines matters. Until a text has been parsed, every lookup gives VOLUME_NOT_LISTED.
 */
#include "audio/volume_table.h"

#include <algorithm>

namespace {

// Numbers saturate here: a long run of digits cannot overflow, and any
// value this large clamps to the same end of 0-127.
constexpr int64_t NUMBER_CEILING = 1'000'000'000;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A forward cursor over text it does not own. peek and slice trust the position, so callers test
// atEnd before each peek.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void advance() { ++pos_; }
    size_t position() const { return pos_; }
    std::string_view slice(size_t from, size_t to) const { return text_.substr(from, to - from); }

    void skipLine() {
        while (!atEnd() && !isLineEnd(peek())) advance();
    }
    // Moves to the next digit on this line; false at the line's end.
    bool toDigitOnLine() {
        while (!atEnd() && !isLineEnd(peek()) && !isDigit(peek())) advance();
        return !atEnd() && isDigit(peek());
    }
    // Has to be asked before readNumber, while the position is still on the number's first digit.
    bool previousIsMinus() const { return pos_ > 0 && text_[pos_ - 1] == '-'; }
    int64_t readNumber() {
        int64_t value = 0;
        while (!atEnd() && isDigit(peek())) {
            value = std::min(value * 10 + (peek() - '0'), NUMBER_CEILING);
            advance();
        }
        return value;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

// After the header "-1 -20", an entry with volume 90 is stored as 70: the 1 is skipped and the
// minus right before 20 makes the adjustment -20.
void VolumeTable::parse(std::string_view text) {
    entries_.clear();
    Scanner in(text);
    int64_t adjustment = 0;
    while (!in.atEnd()) {
        char c = in.peek();
        if (c != '-' && c != '"') {
            in.advance();
            continue;
        }
        // Stepping past the '-' or quote before either branch guarantees progress, even when the
        // line yields no entry.
        in.advance();
        if (c == '-') {
            // A header without both its numbers leaves its group unadjusted.
            adjustment = 0;
            if (in.toDigitOnLine()) {
                in.readNumber();
                if (in.toDigitOnLine()) {
                    bool negative = in.previousIsMinus();
                    int64_t value = in.readNumber();
                    adjustment = negative ? -value : value;
                }
            }
            in.skipLine();
            continue;
        }
        size_t nameStart = in.position();
        while (!in.atEnd() && in.peek() != '"' && !isLineEnd(in.peek())) in.advance();
        if (in.atEnd() || in.peek() != '"') continue;  // no closing quote on the line: no entry
        std::string_view name = in.slice(nameStart, in.position());
        in.advance();
        while (!in.atEnd() && isBlank(in.peek())) in.advance();
        if (in.atEnd() || !isDigit(in.peek())) {
            in.skipLine();
            continue;
        }
        // Both parts are at most 1,000,000,000 in size, so the sum fits; clamping waits until the
        // adjustment is in.
        int64_t volume = in.readNumber() + adjustment;
        in.skipLine();
        // Once the table is full, further entries are read past but not stored.
        if (entryCount() >= VOLUME_TABLE_ENTRIES) continue;
        Entry entry;
        entry.name.reserve(name.size());
        for (char ch : name) entry.name.push_back(lowerAscii(ch));
        entry.volume = static_cast<int32_t>(std::clamp<int64_t>(volume, 0, VOLUME_MAX));
        entries_.push_back(std::move(entry));
    }
}

// Stored names are already lower case, so only the path is folded here. With duplicate names the
// earliest entry wins.
int32_t VolumeTable::volumeFor(std::string_view path) const {
    for (const Entry& entry : entries_) {
        if (entry.name.size() != path.size()) continue;
        bool same = true;
        for (size_t i = 0; i < path.size() && same; ++i) same = entry.name[i] == lowerAscii(path[i]);
        if (same) return entry.volume;
    }
    return VOLUME_NOT_LISTED;
}
