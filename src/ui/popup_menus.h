#pragma once
// Pop-up menus: titled columns of text rows, filtered by what the mission
// allows, shown through dialogs 402, 410 and 411 or drawn into a panel.
#include <cstddef>
#include <cstdint>

class ScreenLayout;

constexpr uint16_t MENU_SEPARATOR = 0xFFFE;
constexpr uint16_t MENU_END = 0xFFFF;

// Entry values beside build items (BuildItemId 350-549) and the title's 0.
constexpr int32_t MENU_SPECIAL_FIRST = 5000;       // special entries, shown while item 513 is allowed
constexpr int32_t MENU_CATEGORY_FIRST = -100;      // -100 to -108: a sub-list of build entries
constexpr int32_t MENU_CATEGORY_LAST = -108;
constexpr int32_t MENU_CATEGORY_SPECIALS = -109;   // the special entries, item 513
constexpr int32_t MENU_FEATURE_150 = -150;         // item 423
constexpr int32_t MENU_FEATURE_200 = -200;         // item 392

// One row of a menu list; lists end with an entry whose section is MENU_END
// and begin with their title.
struct PopupMenuEntry {
    uint16_t section = MENU_END;  // text section of the label, or MENU_SEPARATOR
    uint16_t string = 0;
    int16_t value = 0;            // handed to the menu's callback
    uint16_t disabled = 0;        // drawn grey, never chosen
    // Filled when the menu opens.
    uint16_t rowX = 0;
    uint16_t rowY = 0;            // below the menu's top
    uint16_t rowWidth = 0;
    uint16_t rowHeight = 0;
    uint16_t highlighted = 0;     // the mouse is over the row

    bool isEnd() const { return section == MENU_END; }
    bool isSeparator() const { return section == MENU_SEPARATOR; }
};
static_assert(sizeof(PopupMenuEntry) == 18);

// Menus lay out at most this many entries of a list.
constexpr int32_t POPUP_MENU_MAX_ENTRIES = 128;

using MenuCallback = void (*)(int32_t value);

// Copies the entries of a list that the mission allows into a working list
// of `capacity` entries (its end entry included) and ends it. Separators
// that would come first, last or twice in a row are dropped. 1 when a title
// and at least one more entry were copied, else 0.
int32_t filterMenuEntries(PopupMenuEntry* source, PopupMenuEntry* working, size_t capacity);
// The structures a build list (text section, title string, structure types,
// -1) offers that the mission allows.
int32_t countAvailableMenuEntries(const int32_t* list);
// The width of a menu's text rows for its widest label (in pixels, margin
// included): at least 50, growing in steps of 40.
int32_t popupMenuTextWidth(int32_t widestLabel);

class PopupMenu {
public:
    MenuCallback callback = nullptr;
    PopupMenuEntry* entries = nullptr;
    int32_t count = 0;  // title and separators included
    int32_t separators = 0;
    int32_t w = 0;
    int32_t h = 0;
    // Screen position, recorded by the last draw.
    int32_t x = 0;
    int32_t y = 0;
    int32_t tiles = 0;
    int32_t chosenString = -1;
    int32_t chosenSection = -1;
    int32_t chosenRow = -1;

    // Lays the list out and shows it on window 0, 1 or 2 at (x, y); a
    // negative y puts the menu's bottom edge at -y.
    void open(PopupMenuEntry* list, MenuCallback menuCallback, int32_t atX, int32_t atY, int32_t window);
    void draw(int32_t atX, int32_t atY, int32_t width, int32_t height);
    // Hover and click of a menu drawn straight into a panel (menu B).
    void handleClick();
    // Hover and click of the menu shown on a dialog window; a right press
    // closes all three windows.
    void handleShownClick(int32_t window);

    void reset() { *this = PopupMenu{}; }

private:
    void hitTestRows(int32_t originX, int32_t originY, int32_t width, PopupMenu* alsoRecordIn);
};

// A is shown in dialog 402 (main window), D in 410 (side window), C in 411
// (pop-up window); B is drawn by its panels.
extern PopupMenu gPopupMenuA;
extern PopupMenu gPopupMenuB;
extern PopupMenu gPopupMenuC;
extern PopupMenu gPopupMenuD;

// The menu that window 0, 1 or 2 shows, null for another number.
PopupMenu* popupMenuOfWindow(int32_t window);
// The per-pass control handler by which a panel's layout passes its clicks to menu B.
void forwardClickToMenuB(int32_t id);

void drawMenuDialog402(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMenuDialog410(int32_t x, int32_t y, int32_t w, int32_t h);
void drawMenuDialog411(int32_t x, int32_t y, int32_t w, int32_t h);

// The layouts of dialogs 402, 410 and 411: one per-pass control each.
void buildMenuDialogLayouts();
ScreenLayout* menuDialog402Layout();
ScreenLayout* menuDialog410Layout();
ScreenLayout* menuDialog411Layout();
