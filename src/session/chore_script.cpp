/*
 * Turns the bytes of a chore script into a list of chores, all or nothing. parseChoreScript cuts
 * the input into lines and counts them; fieldsOf splits a line into fields, and parseLine checks
 * these with numberOf and fitsBits before it hands out a chore. The due tick of each accepted
 * chore is the lower bound for the next. The first bad line is noted with its reason through fail,
 * and the list is emptied.
 */
#include "session/chore_script.h"

#include <utility>

#include "net/world_tick_chores.h"
#include "platform/bytes.h"

namespace {

constexpr int32_t FIRST_PLAYER = 1;
constexpr int32_t LAST_PLAYER = 4;

// '\r' counts as a separator, so lines ended by "\r\n" read the same as those ended by "\n".
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// The line's fields, split at separators, up to the comment.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == '#') break;
        // Runs of separators make no empty fields: "5,, 1" gives the two fields 5 and 1.
        if (isSeparator(c)) {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

// A whole number of the field, decimal or 0x hexadecimal, with a sign.
bool numberOf(const std::string& text, int64_t* value) {
    if (text.empty() || text.size() > 20) return false;
    size_t at = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        at = 1;
    }
    int base = 10;
    if (text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    if (at >= text.size()) return false;
    int64_t v = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        // The limit is tested after each digit, so v is at most 2^40 before the multiplication and
        // v * 16 + 15 cannot overflow int64_t.
        v = v * base + digit;
        // Past any width a word can have.
        if (v > (int64_t{1} << 40)) return false;
    }
    *value = negative ? -v : v;
    return true;
}

// Accepts a value that fits the width either unsigned or signed: 8 bits take -128 to 255. With 0
// bits only 0 passes.
bool fitsBits(int64_t v, int32_t bits) {
    if (bits <= 0) return v == 0;
    const int64_t unsignedEnd = int64_t{1} << bits;
    const int64_t signedLow = -(int64_t{1} << (bits - 1));
    return v < unsignedEnd && v >= signedLow;
}

bool fail(ChoreScriptError* error, int32_t line, std::string why) {
    error->line = line;
    error->why = std::move(why);
    return false;
}

// One line that holds a chore.
bool parseLine(const std::vector<std::string>& fields, int32_t lineNumber, int32_t previousDue, ScriptedChore* out,
               ChoreScriptError* error) {
    if (fields.size() < 3) return fail(error, lineNumber, "a chore needs a due tick, a player and a type");
    if (fields.size() > 3 + CHORE_SCRIPT_WORDS) return fail(error, lineNumber, "more than six request words");
    int64_t due = 0;
    if (!numberOf(fields[0], &due) || due < 0 || due > INT32_MAX)
        return fail(error, lineNumber, "the due tick is not a tick");
    // Equal ticks pass, so several chores can share one.
    if (due < previousDue) return fail(error, lineNumber, "the due tick is before the line above's");
    int64_t player = 0;
    if (!numberOf(fields[1], &player) || player < FIRST_PLAYER || player > LAST_PLAYER)
        return fail(error, lineNumber, "the player is not 1-4");
    int64_t type = -1;
    if (fields[2].rfind("CHORE_", 0) == 0) {
        type = choreTypeFromName(fields[2].c_str());
    } else if (!numberOf(fields[2], &type)) {
        type = -1;
    }
    // One test catches a negative number and a field that is no number, which left type at -1.
    if (type < 0 || type >= CHORE_TYPE_COUNT) return fail(error, lineNumber, "unknown chore type " + fields[2]);
    ScriptedChore chore;
    chore.line = lineNumber;
    chore.dueTick = static_cast<int32_t>(due);
    chore.player = static_cast<int32_t>(player);
    chore.type = static_cast<int32_t>(type);
    for (size_t i = 3; i < fields.size(); ++i) {
        const int32_t word = static_cast<int32_t>(i - 3);
        int64_t v = 0;
        if (!numberOf(fields[i], &v)) return fail(error, lineNumber, "request word " + fields[i] + " is not a number");
        const int32_t bits = choreWordBits(chore.type, word);
        if (!fitsBits(v, bits))
            return fail(error, lineNumber, "request word " + std::to_string(word) + " is wider than its field");
        // A negative word is kept as its two's complement: -1 becomes 0xFFFFFFFF. The field count
        // checked at the top keeps word below 6.
        chore.words[word] = static_cast<uint32_t>(v);
        chore.wordCount = word + 1;
    }
    *out = chore;
    return true;
}

}  // namespace

bool parseChoreScript(const uint8_t* bytes, size_t size, std::vector<ScriptedChore>* chores,
                      ChoreScriptError* error) {
    chores->clear();
    platform::ByteReader in(bytes, size);
    int32_t lineNumber = 0;
    int32_t previousDue = 0;
    while (in.has(1)) {
        ++lineNumber;
        std::string line;
        // Also ends when the input does, so the last line needs no newline.
        while (in.has(1)) {
            const char c = static_cast<char>(in.u8());
            if (c == '\n') break;
            // Tested before the character is added, so 200 characters pass and the 201st is
            // refused; comments and '\r' count too.
            if (line.size() >= CHORE_SCRIPT_LINE_LIMIT) {
                chores->clear();
                return fail(error, lineNumber, "the line is longer than " + std::to_string(CHORE_SCRIPT_LINE_LIMIT));
            }
            if (c == '\0') {
                chores->clear();
                return fail(error, lineNumber, "a zero byte in the line");
            }
            line.push_back(c);
        }
        const std::vector<std::string> fields = fieldsOf(line);
        // Blank and comment lines make no chore but have been counted, so error numbers match the
        // script.
        if (fields.empty()) continue;
        ScriptedChore chore;
        if (!parseLine(fields, lineNumber, previousDue, &chore, error)) {
            chores->clear();
            return false;
        }
        previousDue = chore.dueTick;
        chores->push_back(chore);
    }
    return true;
}
