/*
 * Holds the colour and font tables and the viewer's global object, and keeps its name tables.
 * Pages, pictures and sounds are known by their index in a name table, and the compiled stream
 * stores those indexes, so entries must keep their places while a page is loaded. The constructor
 * and resetAll both put the main page in first, which gives it index 0.
 */
#include <cstring>

#include "ui/help_code.h"
#include "ui/help_names.h"
#include "ui/help_viewer.h"

// Colour codes in a stream are indexes into this table, so a changed order recolours the text.
const HelpColour HELP_COLOUR_TABLE[HELP_COLOURS] = {
    {"BLACK", 0, 0, 0},          {"WHITE", 255, 255, 255},     {"RED", 235, 131, 87},
    {"BLUE", 0, 0, 255},         {"GREEN", 0, 255, 0},         {"YELLOW", 255, 255, 0},
    {"CYAN", 0, 255, 255},       {"GREY", 128, 128, 128},      {"ORANGE", 255, 128, 0},
    {"LIGHTORANGE", 255, 162, 0}, {"DARKORANGE", 102, 62, 0}, {"LIGHTBLUE", 32, 144, 255},
};

// A larger font has a smaller number, from 19 for size 14 to 15 for size 44. The last three
// entries repeat the first three.
const HelpFontEntry HELP_FONT_LIST[HELP_FONT_LIST_SIZE] = {
    {"Dunmerrick 14 aa", 19}, {"Dunmerrick 16 aa", 18}, {"Dunmerrick 24 aa", 17}, {"Dunmerrick 30 aa", 16},
    {"Dunmerrick 44 aa", 15}, {"Dunmerrick 14 aa", 19}, {"Dunmerrick 16 aa", 18}, {"Dunmerrick 24 aa", 17},
};

// Gives 0 for a number outside the table.
uint32_t helpColourValue(int32_t colour) {
    if (!isHelpColour(colour)) return 0;
    const HelpColour& c = HELP_COLOUR_TABLE[colour];
    return helpRgb(c.red, c.green, c.blue);
}

// Only A-Z are folded, by adding 32, so "Help_Main.HLP" equals "help_main.hlp" while bytes outside
// that range must match exactly. Neither pointer may be null. The loop stops at the first
// difference, so it does not run past the end of the shorter name.
bool helpNamesEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
        char cb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

HelpMargins gHelpMargins;
HelpViewer gHelpViewer;

HelpViewer::HelpViewer() {
    for (int32_t& entry : history) entry = -1;
    pageNames.add("help_main.hlp");
}

// Puts the viewer back to its starting state without closing a dialog or changing the game state,
// which is the work of close.
void HelpViewer::resetAll() {
    // The object is too large to build on the stack as a fresh copy.
    std::memset(stream, 0, sizeof stream);
    unitCount = 0;
    windowOpen = 0;
    mode = HELP_MODE_FULL_SCREEN;
    wide = 0;
    savedState = 0;
    savedSubState = 0;
    savedTabPage = 0;
    sectionFound = 0;
    currentPage = -1;
    for (int32_t& entry : history) entry = -1;
    scroll = 0;
    contentHeight = -1;
    dialogWindow = 0;
    frame = HelpRect{};
    pageArea = HelpRect{};
    viewOriginX = 0;
    viewOriginY = 0;
    caret = 0;
    symbolView = 0;
    editSwitch = 0;
    smallView = 0;
    pendingCode = 0;
    layoutEnabled = 0;
    sounds.clear();
    std::memset(soundReached, 0, sizeof soundReached);
    pictures.clear();
    for (HelpRow& row : rows) row = HelpRow{};
    placementCount = 0;
    for (HelpPicturePlacement& placement : placements) placement = HelpPicturePlacement{};
    clearSubstitutions();
    justOpened = 0;
    hoveredPosition = -1;
    hoveredLink = -1;
    caretLineMove = 0;
    codeUnderCaret = 0;
    redrawFlag = 0;
    pageNames.clear();
    pageNames.add("help_main.hlp");
    helpFile_.clear();
    holdingHelpFile_ = false;
    gHelpMargins = HelpMargins{};
}

int32_t HelpViewer::registerHelpFile(const char* name) { return pageNames.add(name); }

int32_t HelpViewer::findHelpFile(const char* name) const { return pageNames.find(name); }

int32_t HelpViewer::registerPicture(const char* name) { return pictures.add(name); }

int32_t HelpViewer::findPicture(const char* name) const { return pictures.find(name); }

// Looks the name up first, because add returns the same kind of index for old and new names. Only
// a new sound gets its reached mark cleared; a known one keeps it.
int32_t HelpViewer::registerSound(const char* name) {
    int32_t known = sounds.find(name);
    if (known >= 0) return known;
    int32_t slot = sounds.add(name);
    if (slot >= 0) soundReached[slot] = 0;
    return slot;
}

int32_t HelpViewer::findSound(const char* name) const { return sounds.find(name); }

// Drops the pointers without freeing the texts.
void HelpViewer::clearSubstitutions() {
    for (const uint16_t*& text : substitutions) text = nullptr;
}
