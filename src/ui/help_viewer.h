#pragma once
// The help pages: the one object that finds pages in the help file by
// name, compiles a page into its code stream, lays it out around its
// pictures, draws it in a dialog window or on the full-screen help screen
// (state 22), scrolls it, follows its links with a history for Back, and,
// on the full-screen screen, edits and writes it.
#include <cstdint>
#include <vector>

#include "ui/help_code.h"
#include "ui/help_file.h"
#include "ui/help_names.h"

struct HelpRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// One pixel row of the page: where text may stand, and the slack of a
// centred line that starts on it. A left margin of -1 keeps text off the row.
struct HelpRow {
    int16_t left = 0;
    int16_t right = 0;
    int16_t slack = 0;
};

struct HelpPicturePlacement {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t slot = 0;
    int16_t link = -1;
};

// The page area is the frame moved in by left and top and shrunk by the totals.
struct HelpMargins {
    int32_t left = 0;
    int32_t rightTotal = 0;
    int32_t top = 0;
    int32_t bottomTotal = 0;
};
extern HelpMargins gHelpMargins;

enum HelpWindowMode : int32_t {
    HELP_MODE_FULL_SCREEN = 0,
    HELP_MODE_PANEL = 1,  // the popup dialog window
    HELP_MODE_PAGE = 2,   // the main dialog window
};

constexpr int32_t HELP_SCREEN_STATE = 22;
constexpr int32_t HELP_SCROLL_STEP = 18;
constexpr int32_t HELP_MAIN_PAGE = 0;

// The 8-bit names of the editor's fonts.
struct HelpFontEntry {
    const char* name;
    int32_t font;
};
constexpr int32_t HELP_FONT_LIST_SIZE = 8;
extern const HelpFontEntry HELP_FONT_LIST[HELP_FONT_LIST_SIZE];

class HelpViewer {
public:
    // --- The page and its code stream ------------------------------------
    uint16_t stream[HELP_STREAM_UNITS] = {};
    int32_t unitCount = 0;

    int32_t windowOpen = 0;
    int32_t mode = HELP_MODE_FULL_SCREEN;
    int32_t wide = 0;
    int32_t savedState = 0;
    int32_t savedSubState = 0;
    int32_t savedTabPage = 0;
    int32_t sectionFound = 0;
    int32_t currentPage = -1;
    // Most recent first; -1 empty.
    int32_t history[HELP_HISTORY] = {};
    int32_t scroll = 0;
    int32_t contentHeight = -1;
    // 1 the main dialog window, 3 the popup window.
    int32_t dialogWindow = 0;
    HelpRect frame;
    HelpRect pageArea;
    // Origin of the visible screen inside the drawing target.
    int32_t viewOriginX = 0;
    int32_t viewOriginY = 0;

    // --- The editor ------------------------------------------------------
    int32_t caret = 0;
    int32_t symbolView = 0;
    int32_t editSwitch = 0;
    int32_t smallView = 0;
    int32_t pendingCode = 0;

    int32_t layoutEnabled = 0;

    // --- The page's resources and layout -----------------------------------
    HelpNameTable<HELP_SOUNDS> sounds;
    uint8_t soundReached[HELP_SOUNDS] = {};
    HelpNameTable<HELP_PICTURES> pictures;
    HelpRow rows[HELP_ROWS] = {};
    int32_t placementCount = 0;
    HelpPicturePlacement placements[HELP_PLACEMENTS] = {};
    // Substitution strings (0-terminated UTF-16); nothing in the game fills them.
    const uint16_t* substitutions[HELP_SUBSTITUTIONS] = {};

    int32_t justOpened = 0;
    int32_t hoveredPosition = -1;
    int32_t hoveredLink = -1;
    int32_t caretLineMove = 0;
    int32_t codeUnderCaret = 0;
    // Set when the page must be drawn again; the right-half page draws only then.
    int32_t redrawFlag = 0;

    // The page names: HelpPageId is an index of this table.
    HelpNameTable<HELP_PAGE_NAMES> pageNames;

    HelpViewer();

    // --- Page names and resources (help_tables.cpp) -------------------------
    int32_t registerHelpFile(const char* name);
    int32_t findHelpFile(const char* name) const;
    const char* pageName(int32_t page) const { return pageNames.at(page); }
    int32_t registerPicture(const char* name);
    int32_t findPicture(const char* name) const;
    int32_t registerSound(const char* name);
    int32_t findSound(const char* name) const;

    // --- The help file and the compiler (help_compiler.cpp) -----------------
    // A cursor just after the page's section tag (at the end of the file
    // when the section is missing; sectionFound tells which); false when
    // the help file cannot be opened.
    bool openSection(const char* name, HelpFileCursor* cursor);
    // Compiles the current page into the code stream.
    void compilePage();
    // The same from the bytes of a help file already read.
    void compilePageFrom(std::vector<uint8_t> file);

    // --- Opening, closing and history (help_viewer.cpp) ---------------------
    void openCentredPanel(int32_t page);
    void openWidePanel(int32_t page);
    void openFramedPage(int32_t page);
    void openRightHalfPage(int32_t page);
    // In the kind of window now in use; a closed viewer opens the
    // full-screen help screen. -1 closes help.
    void openPage(int32_t page);
    // The full-screen help screen with the editor on.
    void openEditor(int32_t page);
    void close();
    void goBack();
    // Empties the history and the substitution strings, marks the viewer
    // closed in mode 0; no window is touched.
    void reset();
    // Everything back to how the program starts (tests).
    void resetAll();
    void setFrame(int32_t x, int32_t y, int32_t w, int32_t h);
    void loadCurrentPage();
    void loadPagePictures();

    // --- Layout and drawing (help_layout.cpp, help_viewer.cpp) --------------
    void prepareLayout();
    // Pass 0 lays out, pass 1 draws; true when the pass reached the end of
    // the page (false after a pass 0 that placed a floating picture).
    bool layoutPage(int32_t pass);
    void drawWindow();
    void drawIfOpen();
    void drawBackground();
    void drawPagePictures();
    void restoreViewAfterClose();

    int32_t maxScroll() const;
    int32_t scrollOffset() const { return scroll; }
    void setScrollOffset(int32_t offset) { scroll = offset; }
    // Moves the scroll offset, held to 0 .. maxScroll.
    void scrollBy(int32_t delta);

    // One entry of the key queue: scrolling, or editing with the edit switch on.
    void handleKey(int32_t code);

    // --- The editor (help_editor.cpp) ---------------------------------------
    int32_t nextFont(int32_t font) const;
    int32_t previousFont(int32_t font) const;
    const char* fontName(int32_t font) const;
    static int32_t nextColour(int32_t colour) { return colour >= HELP_COLOURS - 1 ? 0 : colour + 1; }
    static int32_t previousColour(int32_t colour) { return colour <= 0 ? HELP_COLOURS - 1 : colour - 1; }
    // Opens room for n units at the caret; false (nothing changed) when
    // they do not fit the stream.
    bool insertGap(int32_t n);
    // Inserts an element at the caret after settling a pending element;
    // the caret moves past it unless it stays in front. False when it
    // does not fit.
    bool insertElement(const uint16_t* units, int32_t n, bool caretStaysInFront);
    void settlePendingElement();
    void updateCodeUnderCaret();
    void handleEditKey(int32_t code);
    void handleEditorControl(int32_t id);
    void drawEditorControl(int32_t id);

    // --- The writer (help_writer.cpp) ----------------------------------------
    // The page as mark-up, UTF-16 little-endian with its byte-order mark.
    std::vector<uint8_t> writePageMarkup() const;
    // Writes it to a file of the help folder; false when it cannot be written.
    bool savePage(const char* fileName) const;

private:
    void openInDialog(int32_t page, int32_t windowMode, int32_t wideFlag, int32_t dialog, int32_t windowNumber,
                      const HelpMargins& margins, int32_t frameDown);
    void openFullScreen(int32_t page, bool edit);
    void pushHistory(int32_t page);
    void emptyHistory();
    void clearSubstitutions();

    // The help file's bytes while a page compiles (includes read the same copy).
    std::vector<uint8_t> helpFile_;
    bool holdingHelpFile_ = false;
};

extern HelpViewer gHelpViewer;

// Control callbacks of the help windows' layouts.
void handleHelpKeys(int32_t id);
void helpScrollBarCallback(int32_t id, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value);
void drawHelpScrollBar(int32_t id, int32_t thumbOffset, int32_t value, int32_t thumbLength, int32_t dragging);
void handleHelpControl(int32_t id);
void drawHelpControl(int32_t id);
