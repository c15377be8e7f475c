// The page editor of the full-screen help screen: it edits the code stream
// itself, element by element, and lays the page out again after each change.
#include <cstdio>
#include <cstring>

#include "app/display.h"
#include "app/file_service.h"
#include "app/interface_colours.h"
#include "ui/text_entry.h"
#include "gfx/draw2d.h"
#include "gfx/text_drawer.h"
#include "gfx/unicode_converter.h"
#include "platform/files.h"
#include "ui/help_viewer.h"
#include "ui/screen_layout.h"

namespace {

// These ids select the button in handleEditorControl and the drawing in drawEditorControl.
// ELEMENT_KIND to ELEMENT_D must stay one unbroken range, since drawing tests it by its two ends.
// ELEMENT_A to ELEMENT_D must also follow one another, because id - ELEMENT_A is stored as a
// picture's alignment: 33 gives 0 and 36 gives 3.
enum EditorControl : int32_t {
    SYMBOLS = 1,
    NEW_PAGE = 2,
    LOAD = 3,
    SAVE = 4,
    PICTURE = 5,
    LINK = 6,
    LINK_END = 7,
    FONT = 8,
    CENTRE_ON = 9,
    CENTRE_OFF = 10,
    COLOUR = 11,
    LINK_COLOUR = 12,
    SOUND = 13,
    STRING = 14,
    INCLUDE = 15,
    SCREEN_SIZE = 20,
    ELEMENT_KIND = 31,
    ELEMENT_VALUE = 32,
    ELEMENT_A = 33,
    ELEMENT_B = 34,
    ELEMENT_C = 35,
    ELEMENT_D = 36,
};

constexpr int32_t BUTTON_FONT = 19;
constexpr uint32_t BLACK_TEXT = 0x000000;
constexpr uint32_t WHITE_TEXT = 0xFFFFFF;
constexpr uint32_t RED_TEXT = 0x0000FF;  // 0x00BBGGRR

// Registers the file's name from the last file choice as a page name.
int32_t chosenPage() { return gHelpViewer.registerHelpFile(gFileService.chosenTitle); }

// A null result doubles as the sign that the unit at the caret has no element row, so
// drawEditorControl draws nothing for it. A paragraph unit or plain text ends up there.
const char* kindLabel(int32_t code) {
    switch (code) {
    case HELP_PICTURE: return "PIC";
    case HELP_FONT: return "FONT";
    case HELP_COLOUR: return "COLOUR";
    case HELP_LINK_COLOUR: return "LINKCLR";
    case HELP_LINK: return "LINK";
    case HELP_INCLUDE: return "INCLUDE";
    case HELP_SOUND: return "SOUND";
    case HELP_STRING: return "STRING";
    case HELP_LINK_END: return "\\LINK";
    case HELP_CENTRE_ON: return "CENTRE";
    case HELP_CENTRE_OFF: return "\\CENTRE";
    default: return nullptr;
    }
}

// Null here means that the id is not one of the fixed buttons, which is how drawEditorControl
// tells them from the element row.
const char* buttonLabel(int32_t id) {
    switch (id) {
    case SYMBOLS: return "Symbols";
    case NEW_PAGE: return "New Page";
    case LOAD: return "Load";
    case SAVE: return "Save";
    case SCREEN_SIZE: return "ScrSize";
    case INCLUDE: return "Include";
    case PICTURE: return "Pic";
    case LINK: return "Link";
    case LINK_END: return "\\Link";
    case FONT: return "Font";
    case CENTRE_ON: return "Centre";
    case CENTRE_OFF: return "\\Centre";
    case COLOUR: return "Colour";
    case LINK_COLOUR: return "LinkClr";
    case SOUND: return "Sound";
    case STRING: return "String";
    default: return nullptr;
    }
}

}  // namespace

// --- Fonts and colours ---------------------------------------------------------

int32_t HelpViewer::nextFont(int32_t font) const {
    // The modulo wraps the last list entry round to the first. A font that is not in the list
    // starts again at the first entry, so stepping gets out of an unlisted value.
    for (int32_t i = 0; i < HELP_FONT_LIST_SIZE; ++i) {
        if (HELP_FONT_LIST[i].font == font) return HELP_FONT_LIST[(i + 1) % HELP_FONT_LIST_SIZE].font;
    }
    return HELP_FONT_LIST[0].font;
}

int32_t HelpViewer::previousFont(int32_t font) const {
    for (int32_t i = 0; i < HELP_FONT_LIST_SIZE; ++i) {
        // Index 0 is handled apart because i - 1 would leave the array; with three entries, index
        // 0 goes to index 2.
        if (HELP_FONT_LIST[i].font == font) return HELP_FONT_LIST[i == 0 ? HELP_FONT_LIST_SIZE - 1 : i - 1].font;
    }
    return HELP_FONT_LIST[0].font;
}

const char* HelpViewer::fontName(int32_t font) const {
    for (const HelpFontEntry& entry : HELP_FONT_LIST) {
        if (entry.font == font) return entry.name;
    }
    return "";
}

// --- Changing the stream --------------------------------------------------------

bool HelpViewer::insertGap(int32_t n) {
    // Everything is checked before anything moves, so a refusal leaves the stream as it was. A
    // caret equal to unitCount is allowed and means appending.
    if (n <= 0 || caret < 0 || caret > unitCount || unitCount + n > HELP_STREAM_MAX_USED) return false;
    // The two ranges can overlap, hence memmove. With caret 2, unitCount 5 and n 3, units 2 to 4
    // move to 5 to 7 and the count becomes 8. The gap still holds old units until the caller fills
    // it.
    std::memmove(&stream[caret + n], &stream[caret], static_cast<size_t>(unitCount - caret) * sizeof stream[0]);
    unitCount += n;
    return true;
}

void HelpViewer::settlePendingElement() {
    // An element inserted with the caret left in front of it is stepped over here, so that the
    // next insertion lands behind it rather than before it. The code is compared first because the
    // caret may have moved or the element may have been deleted meanwhile; then only the pending
    // mark is dropped.
    if (pendingCode != 0 && caret < unitCount && stream[caret] == pendingCode) caret += helpCodeLength(stream[caret]);
    pendingCode = 0;
}

bool HelpViewer::insertElement(const uint16_t* units, int32_t n, bool caretStaysInFront) {
    settlePendingElement();
    // An element that does not fit the stream is refused whole.
    if (!insertGap(n)) return false;
    std::memcpy(&stream[caret], units, static_cast<size_t>(n) * sizeof stream[0]);
    // Leaving the caret in front makes codeUnderCaret name the new element, so the element row can
    // change its value at once. Its code is remembered for settlePendingElement.
    if (caretStaysInFront) pendingCode = units[0];
    else caret += n;
    return true;
}

void HelpViewer::updateCodeUnderCaret() {
    if (caret < 0) caret = 0;
    if (caret > unitCount) caret = unitCount;
    // Units of 32 and above are text and count as no code. At the end of the stream there is no
    // unit to look at, so the result is 0 there too.
    codeUnderCaret = caret < unitCount && stream[caret] < 32 ? stream[caret] : 0;
}

namespace {

// The units of the element that ends just before index i.
int32_t lengthBefore(const HelpViewer& v, int32_t i) {
    if (i <= 0) return 0;
    // Looking at the last unit is enough because longer elements carry their code at both ends.
    // For code, value, code, the closing code gives length 3 and the caret jumps over the value,
    // which could otherwise be taken for text or another code.
    int32_t length = v.stream[i - 1] < 32 ? helpCodeLength(v.stream[i - 1]) : 1;
    // A broken element at the start of the stream cannot take the caret below 0.
    return length > i ? i : length;
}

int32_t lengthAt(const HelpViewer& v, int32_t i) {
    if (i >= v.unitCount) return 0;
    int32_t length = helpCodeLength(v.stream[i]);
    // An element cut off by the end of the stream counts only the units that are left, so moving
    // or deleting stops at unitCount.
    return i + length > v.unitCount ? v.unitCount - i : length;
}

void removeUnits(HelpViewer& v, int32_t at, int32_t n) {
    if (n <= 0) return;
    // With unitCount 10, at 4 and n 3, units 7 to 9 move to 4 to 6, the count becomes 7 and the
    // freed units 7 to 9 are zeroed. The caller must keep at + n within unitCount, as lengthBefore
    // and lengthAt do.
    std::memmove(&v.stream[at], &v.stream[at + n], static_cast<size_t>(v.unitCount - at - n) * sizeof v.stream[0]);
    v.unitCount -= n;
    std::memset(&v.stream[v.unitCount], 0, static_cast<size_t>(n) * sizeof v.stream[0]);
}

void insertFramed(HelpViewer& v, HelpCode code, int32_t value, bool staysInFront) {
    // The repeated code at the end is what lets lengthBefore measure the element backwards. The
    // value is kept in 16 bits.
    uint16_t units[3] = {code, static_cast<uint16_t>(value), code};
    v.insertElement(units, 3, staysInFront);
}

}  // namespace

void HelpViewer::handleEditKey(int32_t code) {
    switch (code) {
    // Steps go by whole elements, so the caret does not stop between a code and its value.
    case EDIT_LEFT: caret -= lengthBefore(*this, caret); break;
    case EDIT_RIGHT: caret += lengthAt(*this, caret); break;
    // Where a line begins and ends is not known from the stream alone, so only the direction is
    // recorded here and the caret index stays unchanged.
    case EDIT_UP: caretLineMove = -1; break;
    case EDIT_DOWN: caretLineMove = 1; break;
    case EDIT_HOME: caret = 0; break;
    case EDIT_END: caret = unitCount; break;
    case EDIT_BACK: {
        // The length must be taken before the removal, while the element's closing code is still
        // in place. At the start of the stream it is 0 and nothing happens.
        int32_t n = lengthBefore(*this, caret);
        removeUnits(*this, caret - n, n);
        caret -= n;
        break;
    }
    case EDIT_DELETE: removeUnits(*this, caret, lengthAt(*this, caret)); break;
    case EDIT_RETURN: {
        uint16_t unit = HELP_PARAGRAPH;
        insertElement(&unit, 1, false);
        break;
    }
    default: {
        // Codes from 240 up that have no case above are not characters and insert nothing.
        if (code >= 240) break;
        uint16_t unit = gUnicodeConverter.byteToWideChar(static_cast<uint8_t>(code));
        // Only text goes in as a character: a control unit would read as an
        // element code, and "<" could not be written back as text.
        if (unit == '<' || (unit < 32 && unit != HELP_TAB)) break;
        insertElement(&unit, 1, false);
        break;
    }
    }
    // The order matters: the code under the caret is looked up last, from the final stream and
    // caret, because the element row is drawn and handled by it.
    prepareLayout();
    updateCodeUnderCaret();
}

void HelpViewer::handleEditorControl(int32_t id) {
    // A local copy is used so that an element cut short can be treated as none without changing
    // the field. In the cases below, at[1] is the element's value and at[2] a picture's alignment;
    // at is null when there is no whole element.
    int32_t under = codeUnderCaret;
    // The element row acts on a whole element at the caret only.
    if (under != 0 && caret + helpCodeLength(static_cast<uint16_t>(under)) > unitCount) under = 0;
    uint16_t* at = under != 0 ? &stream[caret] : nullptr;
    // A case that leaves the stream alone, such as a cancelled file choice, returns at once; those
    // that break go on to the new layout at the end.
    switch (id) {
    case SYMBOLS: symbolView = symbolView != 0 ? 0 : 1; break;
    // The pending mark goes along with the units, or a later insertion could step over an element
    // that has nothing to do with it. currentPage stays, so Save next offers the name of the page
    // that was open before.
    case NEW_PAGE:
        std::memset(stream, 0, sizeof stream);
        unitCount = 0;
        pictures.clear();
        caret = 0;
        pendingCode = 0;
        scroll = 0;
        contentHeight = -1;
        break;
    case LOAD:
        if (gFileService.askOpenFile("Select help file to load") != 0) {
            int32_t page = chosenPage();
            if (page >= 0) openPage(page);
        }
        return;
    case SAVE: {
        if (unitCount == 0) return;
        // The current page's name is put in as the proposed file name before the dialog opens. The
        // title chosen there is then registered, becomes the current page if that succeeds, and is
        // the name saved under.
        platform::copyBounded(gFileService.chosenFile, sizeof gFileService.chosenFile, pageName(currentPage));
        if (gFileService.askHelpFileToSave() == 0) return;
        int32_t page = chosenPage();
        if (page >= 0) currentPage = page;
        savePage(gFileService.chosenTitle);
        return;
    }
    case SCREEN_SIZE:
        smallView = smallView != 0 ? 0 : 1;
        // With a frame of 800 by 600 the full page area is 760 by 555, and the small one is 360 by
        // 301 at the same corner. Lines break differently in each, so this case goes on to the
        // layout.
        pageArea = HelpRect{frame.x + 10, frame.y + 10, smallView != 0 ? 360 : frame.w - 40,
                            smallView != 0 ? 301 : frame.h - 45};
        break;
    case INCLUDE:
        if (gFileService.askOpenFile("Select help file to include") == 0) return;
        if (int32_t page = chosenPage(); page >= 0) insertFramed(*this, HELP_INCLUDE, page, false);
        break;
    case PICTURE: {
        if (gFileService.askTgxFileToImport() == 0) return;
        int32_t slot = registerPicture(gFileService.chosenTitle);
        if (slot < 0) return;
        // The picture is registered and loaded before its element enters the stream, so the layout
        // at the end does not meet a slot that was not loaded.
        loadPagePictures();
        uint16_t units[4] = {HELP_PICTURE, static_cast<uint16_t>(slot), HELP_ALIGN_LEFT, HELP_PICTURE};
        insertElement(units, 4, false);
        break;
    }
    case LINK:
        if (gFileService.askOpenFile("Select help file to link to") == 0) return;
        if (int32_t page = chosenPage(); page >= 0) insertFramed(*this, HELP_LINK, page, false);
        break;
    // These codes are single units without a value, so they are not framed and the caret moves
    // past them.
    case LINK_END:
    case CENTRE_ON:
    case CENTRE_OFF: {
        uint16_t unit = id == LINK_END ? HELP_LINK_END : id == CENTRE_ON ? HELP_CENTRE_ON : HELP_CENTRE_OFF;
        insertElement(&unit, 1, false);
        break;
    }
    // These four start from a fixed value and leave the caret in front, ready for the previous and
    // next buttons. Links, includes and sounds have their value from the file dialog and put the
    // caret behind.
    case FONT: insertFramed(*this, HELP_FONT, 17, true); break;
    case COLOUR: insertFramed(*this, HELP_COLOUR, 1, true); break;
    case LINK_COLOUR: insertFramed(*this, HELP_LINK_COLOUR, 11, true); break;
    case STRING: insertFramed(*this, HELP_STRING, 0, true); break;
    case SOUND: {
        if (gFileService.askSoundFileToImport() == 0) return;
        int32_t slot = registerSound(gFileService.chosenTitle);
        if (slot >= 0) insertFramed(*this, HELP_SOUND, slot, false);
        break;
    }
    // Replaces the value in place, so the stream keeps its length and the caret its position. The
    // new slot or page is checked before it is stored, and a cancelled or failed choice keeps the
    // old value.
    case ELEMENT_VALUE:
        if (at == nullptr) return;
        if (under == HELP_PICTURE) {
            if (gFileService.askTgxFileToImport() == 0) return;
            int32_t slot = registerPicture(gFileService.chosenTitle);
            if (slot < 0) return;
            at[1] = static_cast<uint16_t>(slot);
            loadPagePictures();
        } else if (under == HELP_LINK || under == HELP_INCLUDE) {
            const char* title = under == HELP_LINK ? "Select help file to link to" : "Select help file to include";
            if (gFileService.askOpenFile(title) == 0) return;
            int32_t page = chosenPage();
            if (page < 0) return;
            at[1] = static_cast<uint16_t>(page);
        } else if (under == HELP_SOUND) {
            if (gFileService.askSoundFileToImport() == 0) return;
            int32_t slot = registerSound(gFileService.chosenTitle);
            if (slot < 0) return;
            at[1] = static_cast<uint16_t>(slot);
        } else {
            return;
        }
        break;
    case ELEMENT_A:
    case ELEMENT_B:
    case ELEMENT_C:
    case ELEMENT_D: {
        if (at == nullptr) return;
        bool previous = id == ELEMENT_A;
        bool next = id == ELEMENT_B;
        // Pictures use all four buttons, one for each alignment; the other kinds use only the
        // first two, as previous and next. Both steps for strings are taken modulo
        // HELP_SUBSTITUTIONS, so the value stays below it.
        if (under == HELP_PICTURE) at[2] = static_cast<uint16_t>(id - ELEMENT_A);
        else if (under == HELP_FONT && (previous || next)) at[1] = static_cast<uint16_t>(previous ? previousFont(at[1]) : nextFont(at[1]));
        else if ((under == HELP_COLOUR || under == HELP_LINK_COLOUR) && (previous || next))
            at[1] = static_cast<uint16_t>(previous ? previousColour(at[1]) : nextColour(at[1]));
        else if (under == HELP_STRING && (previous || next))
            at[1] = static_cast<uint16_t>(previous ? (at[1] + 19) % HELP_SUBSTITUTIONS : (at[1] + 1) % HELP_SUBSTITUTIONS);
        else return;
        break;
    }
    default: return;
    }
    prepareLayout();
    updateCodeUnderCaret();
}

// --- Drawing the editor's buttons ----------------------------------------------------

void HelpViewer::drawEditorControl(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    int32_t x2 = c.x + c.width - 1;
    int32_t y2 = c.y + c.height - 1;
    // Fixed buttons are finished here and do not depend on the caret. A non-zero control state
    // turns them from black on white to red on black.
    if (const char* label = buttonLabel(id)) {
        bool marked = c.state != 0;
        gDraw2D.fillRect(c.x, c.y, x2, y2, marked ? COLOUR_BLACK : COLOUR_WHITE);
        gTextDrawer.drawString(label, c.x, c.y + 3, c.width, marked ? RED_TEXT : BLACK_TEXT, BUTTON_FONT, 0, 0);
        return;
    }
    const char* kind = kindLabel(codeUnderCaret);
    if (kind == nullptr || id < ELEMENT_KIND || id > ELEMENT_D) return;
    const uint16_t* e = &stream[caret];
    // The text is cut to this buffer by snprintf, so a long name is shortened rather than written
    // past the end.
    char text[HELP_NAME_BYTES + 8] = {};
    uint32_t colour = WHITE_TEXT;
    switch (id) {
    case ELEMENT_KIND: std::snprintf(text, sizeof text, "%s", kind); break;
    case ELEMENT_VALUE:
        switch (codeUnderCaret) {
        case HELP_PICTURE: std::snprintf(text, sizeof text, "%s", pictures.at(e[1])); break;
        case HELP_FONT: std::snprintf(text, sizeof text, "%s", fontName(e[1])); break;
        case HELP_COLOUR:
        case HELP_LINK_COLOUR: std::snprintf(text, sizeof text, "%s", isHelpColour(e[1]) ? HELP_COLOUR_TABLE[e[1]].name : ""); break;
        case HELP_LINK:
        case HELP_INCLUDE: std::snprintf(text, sizeof text, "%s", pageName(e[1])); break;
        case HELP_SOUND: std::snprintf(text, sizeof text, "%s", sounds.at(e[1])); break;
        case HELP_STRING: std::snprintf(text, sizeof text, "%d", e[1]); break;
        default: return;  // the closing and centring codes have no value
        }
        break;
    default: {
        // The same numbering as in handleEditorControl: 0 to 3 pick an alignment, or 0 and 1 mean
        // previous and next. The returns come before the fill below, so a button without a meaning
        // for this element is not painted at all.
        int32_t button = id - ELEMENT_A;
        if (codeUnderCaret == HELP_PICTURE) {
            static const char* const ALIGNMENTS[4] = {"Left", "Centre", "Right", "Here"};
            std::snprintf(text, sizeof text, "%s", ALIGNMENTS[button]);
            // The picture's alignment shows in red.
            if (e[2] == button) colour = RED_TEXT;
        } else if (button < 2 && (codeUnderCaret == HELP_FONT || codeUnderCaret == HELP_COLOUR ||
                                  codeUnderCaret == HELP_LINK_COLOUR || codeUnderCaret == HELP_STRING)) {
            std::snprintf(text, sizeof text, "%s", button == 0 ? "PREV" : "NEXT");
        } else {
            return;
        }
        break;
    }
    }
    gDraw2D.fillRect(c.x, c.y, x2, y2, COLOUR_BLACK);
    gTextDrawer.drawString(text, c.x, c.y + 3, c.width, colour, BUTTON_FONT, 0, 0);
}
