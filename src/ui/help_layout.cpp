// Laying a page out around its pictures (pass 0) and drawing it (pass 1).
#include <cstdio>
#include <vector>

#include "app/input.h"
#include "gfx/draw2d.h"
#include "gfx/unicode_converter.h"
#include "app/display.h"
#include "ui/help_graphics.h"
#include "ui/help_viewer.h"

namespace {

// Space kept free at both sides of the page, and also the gap around a floating picture. A page
// 600 wide sets text from 25 to 575.
constexpr int32_t MARGIN = 25;
constexpr int32_t TOP_ROWS = 4;
constexpr int32_t TAB_WIDTH = 30;
constexpr int32_t DEFAULT_FONT = 17;
constexpr int32_t LABEL_UNITS = 200;
constexpr uint32_t LABEL_COLOUR = helpRgb(255, 0, 0);
constexpr uint16_t BLANK = 0x20;

// HELP_ROWS itself is a possible result and means one past the last row. It serves as a loop
// bound, but must be checked before it is used as an index.
int32_t clampRow(int64_t row) {
    if (row < 0) return 0;
    if (row > HELP_ROWS) return HELP_ROWS;
    return static_cast<int32_t>(row);
}

// Positions sum picture sizes (up to 31 bits) in 64 bits and keep the result
// in the 16 bits of the row and placement tables.
int16_t toI16(int64_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

// A label of the symbol view, in UTF-16.
struct Label {
    uint16_t units[LABEL_UNITS] = {};
    int32_t length = 0;

    void append(const char* text) {
        // The loop stops at 199 units, so a longer text is cut without notice.
        for (; *text != '\0' && length < LABEL_UNITS - 1; ++text) {
            units[length++] = gUnicodeConverter.byteToWideChar(static_cast<uint8_t>(*text));
        }
    }
};


// The colour number comes straight from the stream, so it is checked before it indexes the table.
const char* colourName(uint16_t colour) { return isHelpColour(colour) ? HELP_COLOUR_TABLE[colour].name : ""; }

// One pass over the code stream.
class LayoutPass {
public:
    LayoutPass(HelpViewer& viewer, int32_t pass)
        : v_(viewer), g_(helpGraphics()), pass_(pass), width_(viewer.pageArea.w) {}

    // Walks the stream once, setting words and carrying out codes, until the end mark, the end of
    // the units or the last row. It returns false only when pass 0 has just placed a floating
    // picture: the row table has changed under the text, so prepareLayout has to start again from
    // the first unit. Pass 1 takes the same path through the code, which is how its line breaks
    // come out like those of the last pass 0.
    bool run() {
        row_ = findTextRow(0);
        if (row_ >= HELP_ROWS) return finish();
        x_ = v_.rows[row_].left;
        lineRow_ = row_;
        font_ = DEFAULT_FONT;
        lineHeight_ = height(font_);
        textColour_ = v_.mode == HELP_MODE_PAGE ? helpRgb(111, 230, 108) : helpRgb(177, 230, 108);
        linkColour_ = helpRgb(132, 207, 139);
        // setCharacter sets these only for a character under the mouse, so the values of the
        // previous drawing must go first.
        if (pass_ == 1) {
            v_.hoveredPosition = -1;
            v_.hoveredLink = -1;
        }
        lineStarts_.push_back(0);

        int32_t count = v_.unitCount < HELP_STREAM_UNITS ? v_.unitCount : HELP_STREAM_UNITS;
        int32_t i = 0;
        while (!cutOff_) {
            // Tested before the end of the stream, so a caret standing behind the last unit still
            // gets a position.
            if (i == v_.caret) noteCaret();
            if (i >= count || v_.stream[i] == HELP_END) return endOfPage();
            uint16_t unit = v_.stream[i];
            if (unit >= 32) {
                i = word(i, count);
                continue;
            }
            int32_t length = helpCodeLength(unit);
            // An element cut by the end of the stream ends the page.
            if (i + length > count) return endOfPage();
            // With labels shown, codes have no effect: font, colours and links keep their starting
            // values and no picture floats, so pass 0 ends at the first try. The end of an include
            // is still carried out because it moves the row.
            if (v_.symbolView != 0 && unit != HELP_INCLUDE_END) {
                label(i);
            } else if (!element(i)) {
                return false;  // a floating picture was placed
            }
            i += length;
        }
        return finish();
    }

private:
    int32_t height(int32_t font) const { return g_.lineHeight(g_.context, font); }
    int32_t widthOf(const uint16_t* text, int32_t n) const { return g_.textWidth(g_.context, font_, text, n); }

    // A left margin of -1 marks a row that takes no text, as at the top of the page and across a
    // centred picture.
    int32_t findTextRow(int64_t from) const {
        for (int32_t r = clampRow(from); r < HELP_ROWS; ++r) {
            if (v_.rows[r].left != -1) return r;
        }
        return HELP_ROWS;
    }
    // True for a row that no floating picture narrows or blocks.
    bool isDefaultRow(int32_t r) const {
        return r >= 0 && r < HELP_ROWS && v_.rows[r].left == MARGIN && v_.rows[r].right == width_ - MARGIN;
    }
    int32_t right() const { return v_.rows[row_].right; }

    // Keeps the unused width of a centred line for the next pass, since the shift must be known
    // before the first character is drawn. A line that ends at 375 with its margin at 575 stores
    // 200, and setCharacter then moves it right by 100.
    void storeSlack() {
        if (!lineCentred_ || lineRow_ < 0 || lineRow_ >= HELP_ROWS) return;
        int32_t slack = v_.rows[lineRow_].right - x_;
        v_.rows[lineRow_].slack = toI16(slack > 0 ? slack : 0);
    }

    // A new line below the current one; extra rows 1 after a wrap, 3 after
    // a paragraph. The next element starts at stream index nextIndex.
    void newLine(int32_t extra, int32_t nextIndex) {
        // Has to come first, while row, x and the centred flag still belong to the line being
        // left.
        storeSlack();
        // Switching centring off takes hold here, so the line on which it happens stays centred to
        // its end.
        lineCentred_ = centring_;
        // From row 4 with a line height of 20 and extra 1, the search starts at row 26 and goes on
        // down past blocked rows.
        int32_t next = findTextRow(static_cast<int64_t>(row_) + lineHeight_ + extra + 1);
        if (next >= HELP_ROWS) {
            // The page is cut off at the last row of the table.
            cutOff_ = true;
            return;
        }
        row_ = next;
        lineRow_ = row_;
        x_ = v_.rows[row_].left;
        lineHeight_ = height(font_);
        hasContent_ = false;
        // Only pass 1 needs the line starts, for moving the caret up and down.
        if (pass_ == 1) lineStarts_.push_back(nextIndex);
    }

    // Wraps until a run of this width fits the line. A run wider than any
    // line is set at the start of a fresh full-width line and clipped.
    void makeRoom(int64_t width, int32_t index) {
        // Picture widths can fill 31 bits, so the comparison is made in 64 bits.
        int64_t span = width_ - 2 * MARGIN;
        // Each turn moves at least one row down, so the loop ends with a fit, a full-width row or
        // the cut-off. The margins of the line's top row alone decide whether the run fits.
        while (!cutOff_ && x_ + width > right()) {
            if (width > span && !hasContent_ && isDefaultRow(row_)) return;
            newLine(1, index);
        }
    }

    // Sets one word and returns the index after it. The blank that follows belongs to the word and
    // counts in its width, so "go to" is set as "go " and "to". A blank at the start is kept with
    // the letters behind it.
    int32_t word(int32_t start, int32_t count) {
        int32_t end = start + 1;
        while (end < count && v_.stream[end] >= 32 && v_.stream[end] != BLANK) ++end;
        if (end < count && v_.stream[end] == BLANK) ++end;
        const uint16_t* text = &v_.stream[start];
        int32_t n = end - start;
        int32_t width = widthOf(text, n);
        bool byCharacter = false;
        if (x_ + width > right()) {
            // A word wider than a full line, 550 on a page 600 wide, could not fit anywhere whole,
            // so it is broken between characters.
            if (width > width_ - 2 * MARGIN) byCharacter = true;
            else makeRoom(width, start);
        }
        for (int32_t k = 0; k < n && !cutOff_; ++k) {
            int32_t index = start + k;
            int32_t w = widthOf(text + k, 1);
            if (byCharacter && x_ + w > right()) makeRoom(w, index);
            if (cutOff_) break;
            // run noted the caret before the word was wrapped; this second note has the final
            // place, and also finds a caret inside the word.
            if (index == v_.caret) noteCaret();
            setCharacter(text[k], w, index, currentColour());
        }
        return end;
    }

    uint32_t currentColour() const { return link_ >= 0 ? linkColour_ : textColour_; }

    void setCharacter(uint16_t character, int32_t w, int32_t index, uint32_t colour) {
        // The slack was stored by an earlier pass and is 0 in the first one, where the shift does
        // not matter because nothing is drawn.
        int32_t shift = lineCentred_ ? v_.rows[lineRow_].slack / 2 : 0;
        int32_t px = v_.pageArea.x + x_ + shift;
        int32_t py = v_.pageArea.y + row_ - v_.scroll;
        if (pass_ == 1) {
            // Only lines that reach into the page area are drawn.
            if (py + lineHeight_ >= v_.pageArea.y && py < v_.pageArea.y + v_.pageArea.h) {
                bool underline = link_ >= 0 && v_.symbolView == 0;
                g_.drawChar(g_.context, font_, character, px, py, colour, underline ? 1 : 0);
            }
            // Hit testing takes the view origin off the drawing position. The two extra rows cover
            // the gap that a wrap leaves below the line.
            if (gMouseInput.isInRect(px - v_.viewOriginX, py - v_.viewOriginY, w, lineHeight_ + 2)) {
                v_.hoveredPosition = index;
                v_.hoveredLink = link_;
            }
        }
        // Advances in pass 0 as well, as both passes must measure alike.
        x_ += w;
        hasContent_ = true;
    }

    bool element(int32_t i) {
        const uint16_t* e = &v_.stream[i];
        switch (e[0]) {
        case HELP_FONT:
            // Only fonts that exist are taken.
            if (isHelpFont(e[1])) {
                font_ = e[1];
                int32_t h = height(font_);
                // A smaller font lowers the line only while it is empty; after that the tallest
                // font on the line decides.
                if (h > lineHeight_ || !hasContent_) lineHeight_ = h;
            }
            break;
        case HELP_COLOUR:
            if (pass_ == 1 && isHelpColour(e[1])) textColour_ = helpColourValue(e[1]);
            break;
        case HELP_LINK_COLOUR:
            if (pass_ == 1 && isHelpColour(e[1])) linkColour_ = helpColourValue(e[1]);
            break;
        // A number outside the page table counts as no link. Pass 0 tracks links too, because a
        // picture's placement stores the current one.
        case HELP_LINK: link_ = e[1] < v_.pageNames.count ? e[1] : -1; break;
        case HELP_LINK_END: link_ = -1; break;
        // The new line starts behind the paragraph code, while a wrapped tab is itself the first
        // element of its new line.
        case HELP_PARAGRAPH: newLine(3, i + 1); break;
        case HELP_CENTRE_ON:
            centring_ = true;
            // The current line is centred as well, including what already stands on it.
            lineCentred_ = true;
            break;
        case HELP_CENTRE_OFF: centring_ = false; break;
        case HELP_TAB:
            if (x_ + TAB_WIDTH > right()) newLine(1, i);
            // Tabs have no fixed stops: each one adds 30 to the current x, so 25 becomes 55 and 40
            // becomes 70.
            x_ += TAB_WIDTH;
            break;
        case HELP_SOUND:
            if (pass_ == 1 && e[1] < HELP_SOUNDS) {
                int32_t onPage = row_ - v_.scroll;
                // Only a 0 turns into 1, so any other value stays as it is when the page is drawn
                // again.
                if (onPage >= 0 && onPage < v_.pageArea.h && v_.soundReached[e[1]] == 0) v_.soundReached[e[1]] = 1;
            }
            break;
        case HELP_INCLUDE_END:
            // The text after an included page starts below its pictures.
            while (row_ < HELP_ROWS && !isDefaultRow(row_)) ++row_;
            if (row_ >= HELP_ROWS) {
                // Steps back into the table, because later reads of the margins index it with this
                // row.
                row_ = HELP_ROWS - 1;
                cutOff_ = true;
            }
            break;
        case HELP_PICTURE: return picture(e);
        default: break;  // substitutions and includes show only as labels
        }
        return true;
    }

    // Handles a picture by its position among the accepted pictures of the page. Those with an
    // index below placementCount were placed by an earlier pass, the one equal to it is new, and
    // pass 1 places none. A floating picture narrows or blocks rows and returns false; one set in
    // the line takes room like a word and lets the pass go on. Drawing is left to
    // drawPagePictures.
    bool picture(const uint16_t* e) {
        int32_t slot = e[1];
        uint16_t align = e[2];
        // A slot with no picture, an unknown alignment or a picture beyond
        // the placement table is passed over in every pass alike.
        if (slot >= v_.pictures.count || align > HELP_ALIGN_HERE || picturesMet_ + 1 >= HELP_PLACEMENTS) return true;
        int32_t index = ++picturesMet_;
        int32_t w = 0;
        int32_t h = 0;
        // Slot 0 is the highest picture number and later slots count down from it, matching the
        // order in which loadPagePictures loads them.
        g_.pictureSize(g_.context, HELP_TOP_PICTURE - slot, &w, &h);
        if (w < 0) w = 0;
        if (h < 0) h = 0;
        if (h > HELP_ROWS) h = HELP_ROWS;

        if (align != HELP_ALIGN_HERE) {
            // A picture already placed needs nothing more, since the row margins carry its effect.
            if (pass_ != 0 || index != v_.placementCount) return true;
            HelpPicturePlacement& p = v_.placements[v_.placementCount];
            p.y = toI16(row_ + MARGIN);
            p.slot = static_cast<uint16_t>(slot);
            p.link = toI16(link_);
            int32_t left = v_.rows[row_].left;
            int32_t rightMargin = v_.rows[row_].right;
            // The block covers the picture and a margin above and below it: at row 26 with height
            // 100 it takes rows 26 to 175, and the picture starts at 51.
            int32_t last = clampRow(static_cast<int64_t>(row_) + h + 2 * MARGIN);
            if (align == HELP_ALIGN_LEFT) p.x = toI16(left);
            else if (align == HELP_ALIGN_RIGHT) p.x = toI16(static_cast<int64_t>(rightMargin) - w);
            else p.x = toI16((static_cast<int64_t>(width_) - w) / 2);
            // With margins 25 and 575 and a width of 100, a left picture stands at 25 and moves
            // the left margin to 150. A right one stands at 475 and moves the right margin to 450.
            // A centred one closes its rows to text.
            for (int32_t r = row_; r < last; ++r) {
                if (align == HELP_ALIGN_LEFT) v_.rows[r].left = toI16(static_cast<int64_t>(left) + w + MARGIN);
                else if (align == HELP_ALIGN_RIGHT)
                    v_.rows[r].right = toI16(static_cast<int64_t>(rightMargin) - w - MARGIN);
                else v_.rows[r].left = -1;
            }
            // Counting it lets the next pass walk past this picture and place the one after it.
            ++v_.placementCount;
            return false;
        }

        // The 3 is the gap to whatever follows the picture on the line.
        makeRoom(static_cast<int64_t>(w) + 3, static_cast<int32_t>(e - v_.stream));
        if (cutOff_) return true;
        if (h > lineHeight_) lineHeight_ = h;
        if (pass_ == 0 && index == v_.placementCount) {
            HelpPicturePlacement& p = v_.placements[v_.placementCount];
            p.x = toI16(x_);
            p.y = toI16(row_);
            p.slot = static_cast<uint16_t>(slot);
            p.link = toI16(link_);
            ++v_.placementCount;
        }
        // Clamped so that later 32-bit sums with x cannot overflow after a huge width.
        x_ = toI16(static_cast<int64_t>(x_) + w + 3);
        hasContent_ = true;
        return true;
    }

    // The symbol view: an element as a red label laid out like a word.
    void label(int32_t i) {
        // Fonts, colours and links appear as text only. Names looked up outside their table come
        // back empty, so a bad number still gives a label.
        const uint16_t* e = &v_.stream[i];
        Label text;
        char number[16];
        switch (e[0]) {
        case HELP_PICTURE:
            std::snprintf(number, sizeof number, "%d", e[1]);
            text.append("<PIC ");
            text.append(number);
            text.append(" (\"");
            text.append(v_.pictures.at(e[1]));
            text.append("\"),");
            text.append(helpAlignmentWord(e[2]));
            break;
        case HELP_FONT:
            std::snprintf(number, sizeof number, "%d", e[1]);
            text.append("<FONT ");
            text.append(number);
            text.append(">");
            break;
        case HELP_COLOUR:
            text.append("<COLOUR ");
            text.append(colourName(e[1]));
            text.append(">");
            break;
        case HELP_LINK_COLOUR:
            text.append("<LINKCOLOUR ");
            text.append(colourName(e[1]));
            text.append(">");
            break;
        case HELP_LINK:
            text.append("<LINK=\"");
            text.append(v_.pageNames.at(e[1]));
            text.append("\">");
            break;
        case HELP_LINK_END: text.append("<\\LINK>"); break;
        case HELP_CENTRE_ON: text.append("<CENTRE>"); break;
        case HELP_CENTRE_OFF: text.append("<\\CENTRE>"); break;
        case HELP_TAB: text.append("<tab>"); break;
        case HELP_SOUND:
            text.append("<SOUND=\"");
            text.append(v_.sounds.at(e[1]));
            text.append("\">");
            break;
        case HELP_STRING:
            std::snprintf(number, sizeof number, "%d", e[1]);
            text.append("<STRING ");
            text.append(number);
            text.append(">");
            break;
        case HELP_INCLUDE:
            text.append("<INCLUDE=\"");
            text.append(v_.pageNames.at(e[1]));
            text.append("\">");
            break;
        case HELP_PARAGRAPH:
            // The label stands at the start of the new line, so that line begins with the
            // paragraph code itself.
            newLine(3, i);
            text.append("<NEWPARAGRAPH>");
            break;
        default: return;
        }
        int32_t width = widthOf(text.units, text.length);
        bool byCharacter = false;
        if (x_ + width > right()) {
            if (width > width_ - 2 * MARGIN) byCharacter = true;
            else makeRoom(width, i);
        }
        for (int32_t k = 0; k < text.length && !cutOff_; ++k) {
            int32_t w = widthOf(text.units + k, 1);
            if (byCharacter && x_ + w > right()) makeRoom(w, i);
            if (cutOff_) break;
            if (k == 0 && i == v_.caret) noteCaret();
            // All characters of a label carry the index of its element, so a click on any of them
            // puts the caret before the whole element.
            setCharacter(text.units[k], w, i, LABEL_COLOUR);
        }
    }

    // May run twice for one position; the later call wins, as it comes after any wrapping.
    void noteCaret() {
        caretX_ = x_ + (lineCentred_ ? v_.rows[lineRow_].slack / 2 : 0);
        caretRow_ = row_;
        caretHeight_ = lineHeight_;
        caretLine_ = static_cast<int32_t>(lineStarts_.size()) - 1;
    }

    bool endOfPage() {
        storeSlack();
        if (pass_ == 0) {
            // Goes down from the last line to the first full-width row, so a floating picture
            // taller than the text beside it counts in the height. A last line at row 400 with
            // height 20 gives 424; with a picture block down to row 499 it gives 505.
            int32_t r = clampRow(static_cast<int64_t>(row_) + lineHeight_ - 1);
            while (r < HELP_ROWS && !isDefaultRow(r)) ++r;
            v_.contentHeight = r + 5 < HELP_ROWS ? r + 5 : HELP_ROWS;
        }
        return finish();
    }

    bool finish() {
        // A page that ran out of rows counts as filling the whole table.
        if (cutOff_ && pass_ == 0) v_.contentHeight = HELP_ROWS;
        if (v_.editSwitch != 0) followCaret();
        return true;
    }

    void followCaret() {
        if (caretRow_ < 0) return;
        if (pass_ == 0) {
            // The scroll offset keeps the caret's line in the page area.
            int32_t bottom = caretRow_ + caretHeight_;
            if (caretRow_ < v_.scroll) v_.scroll = caretRow_;
            else if (bottom > v_.scroll + v_.pageArea.h) v_.scroll = bottom - v_.pageArea.h + 5;
            return;
        }
        // Comes at the end of pass 1, so the caret lies over the text and the list of line starts
        // is complete.
        drawCaret();
        moveCaretByLine();
    }

    void drawCaret() {
        int32_t px = v_.pageArea.x + caretX_;
        int32_t top = v_.pageArea.y + caretRow_ - v_.scroll - 1;
        int32_t bottom = top + caretHeight_ + 2;
        uint16_t colour = gDisplay.packRgb(41, 117, 32);
        gDraw2D.drawLine(px - 1, top, px - 1, bottom, colour);
        gDraw2D.drawLine(px, top, px, bottom, colour);
    }

    // Up and Down: the same offset from the start of the line above or below.
    void moveCaretByLine() {
        int32_t move = v_.caretLineMove;
        // Cleared before the checks, so a move that has no line to go to is dropped instead of
        // waiting.
        v_.caretLineMove = 0;
        if (move == 0 || caretLine_ < 0) return;
        int32_t target = caretLine_ + (move < 0 ? -1 : 1);
        int32_t lines = static_cast<int32_t>(lineStarts_.size());
        if (target < 0 || target >= lines) return;
        // The offset counts stream units, not pixels. With lines starting at 0, 12 and 30 and the
        // caret at 15, Down aims at 33 and Up at 3.
        int32_t offset = v_.caret - lineStarts_[caretLine_];
        int32_t start = lineStarts_[target];
        int32_t end = target + 1 < lines ? lineStarts_[target + 1] : v_.unitCount;
        int32_t wanted = start + offset;
        int32_t position = start;
        while (position < v_.unitCount && position < end) {
            int32_t length = helpCodeLength(v_.stream[position]);
            // Steps over whole elements, so the caret cannot land between a code and its
            // arguments.
            if (position + length > wanted) break;
            // The last position of a line that wrapped is before its last element.
            if (target + 1 < lines && position + length >= end) break;
            position += length;
        }
        v_.caret = position;
        v_.updateCodeUnderCaret();
    }

    HelpViewer& v_;
    const HelpGraphics& g_;
    int32_t pass_;
    int32_t width_;
    int32_t row_ = 0;
    // Row under which the line's slack is kept. It differs from row_ after an included page has
    // moved the row down in mid-line.
    int32_t lineRow_ = 0;
    int32_t x_ = 0;
    int32_t lineHeight_ = 0;
    int32_t font_ = DEFAULT_FONT;
    uint32_t textColour_ = 0;
    uint32_t linkColour_ = 0;
    int32_t link_ = -1;
    // The setting for lines still to come; lineCentred_ holds it for the current line.
    bool centring_ = false;
    bool lineCentred_ = false;
    // True once a character or picture stands on the line; a tab does not count.
    bool hasContent_ = false;
    bool cutOff_ = false;
    // Index of the last accepted picture in this pass, -1 before the first.
    int32_t picturesMet_ = -1;
    int32_t caretX_ = 0;
    int32_t caretRow_ = -1;
    int32_t caretHeight_ = 0;
    int32_t caretLine_ = -1;
    // Stream index at which each line begins. Pass 0 holds just the first entry.
    std::vector<int32_t> lineStarts_;
};

}  // namespace

// Resets the row table and the placements, then repeats pass 0 until it gets through. The reset
// stands outside the loop because each pass builds on the margins and placements left by the one
// before.
void HelpViewer::prepareLayout() {
    int16_t right = static_cast<int16_t>(pageArea.w - MARGIN);
    // Text can start at row 4 at the earliest.
    for (int32_t r = 0; r < HELP_ROWS; ++r) rows[r] = HelpRow{static_cast<int16_t>(r < TOP_ROWS ? -1 : MARGIN), right, 0};
    placementCount = 0;
    // One pass per floating picture, and one that reaches the end.
    for (int32_t guard = 0; guard <= HELP_PLACEMENTS; ++guard) {
        if (layoutPage(0)) break;
    }
}

// With layout disabled it reports success, which also ends the loop in prepareLayout at once.
bool HelpViewer::layoutPage(int32_t pass) {
    if (layoutEnabled == 0) return true;
    return LayoutPass(*this, pass).run();
}
