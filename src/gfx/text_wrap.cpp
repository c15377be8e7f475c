/*
 * Breaks text into lines of a given width and, depending on the mode, draws them, measures them or
 * copies one of them out. layoutWrappedText takes words from nextWord, places them with a running
 * pen and splits a word wider than the line with hyphens. Every mode runs through the same layout,
 * so a measured height agrees with what is drawn for the same text, width and settings. The
 * characterWrap flag changes both splitting and layout and stays set until one of the wrapped
 * draws clears it.
 */
#include <algorithm>
#include <cstring>

#include "gfx/text_drawer.h"

namespace {

constexpr char BLANK = ' ';

}  // namespace

// Only ' ' separates words; a newline stays inside its word. A word over the limit is returned in
// pieces by successive calls, the later ones with 0 blanks skipped.
int32_t TextDrawer::nextWord(const char* text, int32_t* position, char* buffer, int32_t capacity, int32_t* blanks) {
    if (blanks != nullptr) *blanks = 0;
    if (text == nullptr || position == nullptr || buffer == nullptr || capacity < 1) return 0;
    int32_t at = *position;
    int32_t skipped = 0;
    if (characterWrap == 0) {
        while (text[at] == BLANK) {
            ++at;
            ++skipped;
        }
    }
    const int32_t limit = std::min(WRAP_WORD_LIMIT, capacity - 1);
    int32_t n = 0;
    if (characterWrap != 0) {
        if (text[at] != '\0' && limit > 0) buffer[n++] = text[at++];
    } else {
        while (n < limit && text[at] != '\0' && text[at] != BLANK) buffer[n++] = text[at++];
    }
    buffer[n] = '\0';
    *position = at;
    if (blanks != nullptr) *blanks = skipped;
    return n;
}

void TextDrawer::appendToLineOutputN(const char* text, int32_t n) {
    if (lineOutput == nullptr || lineOutputCapacity == 0 || text == nullptr || n < 1) return;
    size_t length = strnlen(lineOutput, lineOutputCapacity);
    // No terminator within the capacity: the last byte is taken as the end, so nothing is added
    // and the string gets terminated there.
    if (length == lineOutputCapacity) length = lineOutputCapacity - 1;
    // One byte is kept for the terminator: with a capacity of 8 and "abcde" in place, room is 2
    // and "xyz" is cut to "xy".
    const size_t room = lineOutputCapacity - 1 - length;
    const size_t take = std::min(room, strnlen(text, static_cast<size_t>(n)));
    std::memcpy(lineOutput + length, text, take);
    lineOutput[length + take] = '\0';
}

void TextDrawer::appendToLineOutput(const char* text) {
    if (text == nullptr) return;
    appendToLineOutputN(text, static_cast<int32_t>(std::strlen(text)));
}

int32_t TextDrawer::layoutWrappedText(FontRecord* record, const char* text, int32_t x, int32_t y, int32_t width,
                                      uint32_t colour, int32_t level, int32_t mode) {
    wrapHeight = 0;
    if (record == nullptr) return 0;
    resolve(record);
    // The default advance is 38/32 of the line height, rounded down: a height of 46 gives 54, one
    // of 16 gives 19.
    const int32_t advance = wrapLineAdvance != 0 ? wrapLineAdvance : (record->lineHeight * 38) >> 5;
    // In character wrap the blanks come through as words with their own width, so a gap would
    // count twice.
    const int32_t gap = characterWrap != 0 ? 0 : record->blankWidth;
    if (text == nullptr || text[0] == '\0') return 0;

    const int32_t length = static_cast<int32_t>(std::strlen(text));
    const int32_t whole = measureText(record, text, length);
    // Text that fits is drawn in one go and keeps its runs of blanks. In the word-by-word path
    // below, a run shrinks to a single gap.
    if (whole <= width) {
        wrapHeight = advance;
        switch (mode) {
        case WRAP_DRAW: drawGlyphs(record, text, length, x, y, colour, level); return whole;
        case WRAP_HEIGHT: return advance;
        case WRAP_LINES: return 1;
        case WRAP_COPY_LINE:
            if (lineOutputIndex == 0) appendToLineOutput(text);
            return 0;
        default: return whole;
        }
    }

    const int32_t right = x + width;
    int32_t penX = x;
    int32_t lineEnd = x;  // end of the line's last word, without the gap after it
    int32_t line = 0;
    int32_t words = 0;
    int32_t widest = 0;
    // Counts the current line from the start, while wrapHeight counts finished lines only;
    // breakLine adds the same to both, so they stay one advance apart until the end.
    int32_t height = advance;
    bool stop = false;

    auto emit = [&](const char* piece, int32_t n) {
        if (mode == WRAP_DRAW) drawGlyphs(record, piece, n, penX, y, colour, level);
        else if (mode == WRAP_COPY_LINE && line == lineOutputIndex) appendToLineOutputN(piece, n);
    };
    auto breakLine = [&]() {
        // Has to come before lineEnd is set back to x, or the finished line's width would be lost.
        widest = std::max(widest, lineEnd - x);
        y += advance;
        ++line;
        height += advance;
        wrapHeight += advance;
        penX = x;
        lineEnd = x;
        words = 0;
        // Character wrap produces the first line only.
        if (characterWrap != 0) stop = true;
    };

    char word[WRAP_WORD_LIMIT + 1];
    int32_t position = 0;
    while (!stop) {
        const int32_t n = nextWord(text, &position, word, static_cast<int32_t>(sizeof word), nullptr);
        if (n == 0) break;
        const int32_t wordWidth = measureText(record, word, n);
        if (wordWidth <= width) {
            // With x 0, width 100, gap 5 and words of 40, 50 and 30, the second ends at 95 and the
            // pen moves to 100. The third would end at 130, so it starts a new line and the widest
            // line is 95.
            if (penX + wordWidth > right && words > 0) {
                breakLine();
                if (stop) break;
            }
            emit(word, n);
            ++words;
            penX += wordWidth;
            lineEnd = penX;
            penX += gap;
            // Stands for the gap in the copied text; it follows the last word of a line too.
            if (mode == WRAP_COPY_LINE && line == lineOutputIndex) appendToLineOutputN(" ", 1);
            continue;
        }

        // Wider than a line: split with "-" after each part that does not
        // finish the word.
        const int32_t hyphen = glyphWidth(record, '-');
        const char* rest = word;
        int32_t restLength = n;
        while (restLength > 0 && !stop) {
            // Room for the hyphen is held back even when the rest might fit without one. With
            // characters 10 wide, a hyphen of 6 and a width of 50, room is 44: a word of eight
            // characters becomes four and "-", then four.
            const int32_t room = right - hyphen - penX;
            int32_t fit = 0;
            int32_t fitWidth = 0;
            while (fit < restLength) {
                const int32_t w = measureText(record, rest, fit + 1);
                if (w > room) break;
                ++fit;
                fitWidth = w;
            }
            if (fit == 0) {
                if (words > 0) {
                    // Tries the same part again on an empty line, where there is more room.
                    breakLine();
                    continue;
                }
                // Not one character fits an empty line: the word is dropped.
                ++words;
                penX += gap;
                break;
            }
            emit(rest, fit);
            penX += fitWidth;
            if (fit < restLength) {
                emit("-", 1);
                penX += hyphen;
            }
            lineEnd = penX;
            rest += fit;
            restLength -= fit;
            // Also runs after the last part, so the next word starts on a new line.
            breakLine();
        }
    }

    widest = std::max(widest, lineEnd - x);
    if (words > 0) wrapHeight += advance;
    // A last line left empty by a break is not part of the text's height.
    const int32_t laidOut = words > 0 ? height : height - advance;
    switch (mode) {
    case WRAP_HEIGHT: return laidOut;
    // An advance of 0, from a record without a line height, must not be divided by.
    case WRAP_LINES: return advance > 0 ? laidOut / advance : 0;
    default: return widest;
    }
}

int32_t TextDrawer::drawWrappedTextInFont(const char* text, int32_t x, int32_t y, int32_t width, uint32_t colour,
                                          int32_t fontNumber, int32_t level) {
    const int32_t widest = layoutWrappedText(font(fontNumber), text, x, y, width, colour, level, WRAP_DRAW);
    characterWrap = 0;
    return widest;
}

// Both passes use the same width, so they break at the same places. characterWrap is cleared only
// after the second; otherwise the text would be wrapped by words over a shadow wrapped by
// characters.
void TextDrawer::drawWrappedTextShadowed(const char* text, int32_t x, int32_t y, int32_t width, uint32_t colour,
                                         uint32_t shadowColour, int32_t fontNumber, int32_t level) {
    FontRecord* record = font(fontNumber);
    layoutWrappedText(record, text, x, y, width, shadowColour, level, WRAP_DRAW);
    layoutWrappedText(record, text, x - 2, y - 1, width, colour, level, WRAP_DRAW);
    characterWrap = 0;
}

int32_t TextDrawer::drawTableStringWrapped(int32_t section, int32_t string, int32_t x, int32_t y, int32_t width,
                                           uint32_t colour, int32_t fontNumber, int32_t level) {
    return drawWrappedTextInFont(getString(section, string), x, y, width, colour, fontNumber, level);
}

void TextDrawer::drawTableStringWrappedShadowed(int32_t section, int32_t string, int32_t x, int32_t y, int32_t width,
                                                uint32_t colour, uint32_t shadowColour, int32_t fontNumber,
                                                int32_t level) {
    drawWrappedTextShadowed(getString(section, string), x, y, width, colour, shadowColour, fontNumber, level);
}
