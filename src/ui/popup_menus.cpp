/*
 * Filters, lays out, draws and hit-tests pop-up menus made of rows in a caller's list. The filter
 * copies what the mission allows into a working list. Opening a menu then measures the labels,
 * writes each row's position into the entries themselves and opens the dialog of the chosen
 * window. Drawing and mouse tests read those same entries, so a list has to stay in place for as
 * long as its menu is in use. A click is recorded in the menu's chosen fields before the callback
 * gets the entry's value.
 */
#include "ui/popup_menus.h"

#include <array>

#include "app/input.h"
#include "content/menu_category_lists.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "screens/build_menu_table.h"
#include "screens/in_game_interface.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "world/map_view.h"

PopupMenu gPopupMenuA;
PopupMenu gPopupMenuB;
PopupMenu gPopupMenuC;
PopupMenu gPopupMenuD;

namespace {

// Items whose availability the special entries and single features follow.
constexpr int32_t ITEM_OF_SPECIALS = 513;
constexpr int32_t ITEM_OF_FEATURE_150 = 423;
constexpr int32_t ITEM_OF_FEATURE_200 = 392;

constexpr int32_t LABEL_FONT = 18;
constexpr int32_t LABEL_MARGIN = 10;
constexpr int32_t MIN_TEXT_WIDTH = 50;
constexpr int32_t TILE = 40;
constexpr int32_t ROW_X = 15;
constexpr int32_t FIRST_ROW_Y = 7;
constexpr int32_t ROW_STEP = 33;
constexpr int32_t SEPARATOR_STEP = 4;
constexpr int32_t ROW_HEIGHT = 23;
constexpr int32_t MENU_SPRITES = 485;
constexpr int32_t MENU_MASKS = 486;
// Distance from a row's plain tiles to its highlighted ones: the top row starts at image 1, or at
// 13 while its entry is lit.
constexpr int32_t LIT = 12;
constexpr uint32_t WHITE = rgbWord(255, 255, 255);
constexpr uint32_t GREY = rgbWord(160, 160, 160);

bool allowed(int32_t item) { return gMissionManager.isStructureAllowed(item) != 0; }

// Looks one level down only. Entries with a value of 0 or less, such as the title or another
// category, do not count, so a category holding nothing else is dropped.
bool categoryHasAllowedEntry(int32_t value) {
    const PopupMenuEntry* list = menuCategoryList(value);
    if (list == nullptr) return false;
    for (int32_t i = 0; i < POPUP_MENU_MAX_ENTRIES && !list[i].isEnd(); ++i) {
        if (!list[i].isSeparator() && list[i].value > 0 && allowed(list[i].value)) return true;
    }
    return false;
}

// Whether a non-separator entry of a source list survives the filter.
bool keepEntry(PopupMenuEntry& entry) {
    int32_t value = entry.value;
    if (value >= MENU_SPECIAL_FIRST) {
        if (!allowed(ITEM_OF_SPECIALS)) return false;
        // The entry belongs to the source list, so the grey mark is cleared there and the copy
        // made afterwards is selectable too.
        entry.disabled = 0;
        return true;
    }
    if (value > 0) {
        if (!allowed(value)) return false;
        entry.disabled = 0;
        return true;
    }
    if (value > MENU_CATEGORY_FIRST) return true;  // the title
    switch (value) {
    case MENU_FEATURE_200: return allowed(ITEM_OF_FEATURE_200);
    case MENU_FEATURE_150: return allowed(ITEM_OF_FEATURE_150);
    case MENU_CATEGORY_SPECIALS: return allowed(ITEM_OF_SPECIALS);
    default: break;
    }
    // The range runs downwards, from -100 to -108. The switch has already dealt with -109, -150
    // and -200, and any other negative value from here down is dropped.
    if (value <= MENU_CATEGORY_FIRST && value >= MENU_CATEGORY_LAST) return categoryHasAllowedEntry(value);
    return false;
}

DialogWindow* windowOfNumber(int32_t window) {
    switch (window) {
    case 0: return &gMainDialogWindow;
    case 1: return &gSideDialogWindow;
    case 2: return &gPopupDialogWindow;
    default: return nullptr;
    }
}

int32_t dialogOfWindow(int32_t window) {
    switch (window) {
    case 0: return 402;
    case 1: return 410;
    case 2: return 411;
    default: return -1;
    }
}

const char* labelOf(const PopupMenuEntry& entry) { return gTextDrawer.getString(entry.section, entry.string); }

// One row of tiles: a left tile, the inner tiles and a right tile.
void drawTileRow(int32_t firstImage, int32_t x, int32_t y, int32_t tiles) {
    auto tile = [](int32_t image, int32_t tx, int32_t ty) {
        gGfxManager.drawSpriteThroughMask(MENU_SPRITES, image, tx, ty, MENU_MASKS, image, 0);
    };
    tile(firstImage, x, y);
    for (int32_t i = 1; i <= tiles - 2; ++i) tile(firstImage + 1, x + TILE * i, y);
    tile(firstImage + 2, x + TILE * (tiles - 1), y);
}

// Separators never have a label to look up.
void drawLabel(const PopupMenuEntry& entry, int32_t x, int32_t y, int32_t width) {
    if (entry.isSeparator() || entry.isEnd()) return;
    gTextDrawer.drawString(labelOf(entry), x, y, width, entry.disabled != 0 ? GREY : WHITE, LABEL_FONT, 0, 0);
}

// The layouts keep pointers into these arrays, so both need static storage.
std::array<LayoutControl, 2> gMenuDialogControls[3];
ScreenLayout gMenuDialogLayouts[3];

}  // namespace

// The first entry is taken as the title and copied without any test. For the list title,
// separator, A, separator, a forbidden B, separator, C the result is title, A, separator, C: the
// first separator has no choice before it, and the third finds one already held back.
int32_t filterMenuEntries(PopupMenuEntry* source, PopupMenuEntry* working, size_t capacity) {
    if (working == nullptr || capacity == 0) return 0;
    size_t copied = 0;
    if (source == nullptr) {
        working[0] = PopupMenuEntry{};
        return 0;
    }
    // A separator is held back until an entry follows it, so that none
    // comes first after the title, last, or twice in a row.
    const PopupMenuEntry* pendingSeparator = nullptr;
    bool hasChoice = false;
    for (int32_t i = 0; i < POPUP_MENU_MAX_ENTRIES && !source[i].isEnd(); ++i) {
        PopupMenuEntry& entry = source[i];
        if (i > 0 && entry.isSeparator()) {
            if (hasChoice && pendingSeparator == nullptr) pendingSeparator = &entry;
            continue;
        }
        if (i > 0 && !keepEntry(entry)) continue;
        // One place stays free for the end entry.
        size_t needed = pendingSeparator != nullptr ? 2 : 1;
        // A held separator and its entry are written together or not at all. With capacity 4 and
        // two entries copied, such a pair would need 2 + 2 + 1 = 5 places, so copying ends there
        // and no separator is left hanging.
        if (copied + needed + 1 > capacity) break;
        if (pendingSeparator != nullptr) working[copied++] = *pendingSeparator;
        pendingSeparator = nullptr;
        working[copied++] = entry;
        if (i > 0) hasChoice = true;
    }
    working[copied] = PopupMenuEntry{};
    return copied > 1 ? 1 : 0;
}

// Keys without a build menu row are passed over, and a key listed twice counts twice.
int32_t countAvailableMenuEntries(const int32_t* list) {
    if (list == nullptr) return 0;
    int32_t count = 0;
    // Words 0 and 1 are the title's section and string; a list ends with -1.
    for (int32_t i = 2; i < POPUP_MENU_MAX_ENTRIES + 2 && list[i] != -1; ++i) {
        const BuildMenuRow* row = findBuildMenuRow(list[i]);
        if (row != nullptr && allowed(availabilityItemOfKey(row->key))) ++count;
    }
    return count;
}

// With the 15-pixel margin on both sides the result is always a whole number of 40-pixel tiles. A
// label of 50 gives 50 + 30 = 80, or two tiles; 51 is rounded up to 90, which makes 120, or three.
int32_t popupMenuTextWidth(int32_t widestLabel) {
    int32_t excess = widestLabel - MIN_TEXT_WIDTH;
    if (excess <= 0) return MIN_TEXT_WIDTH;
    return MIN_TEXT_WIDTH + (excess + TILE - 1) / TILE * TILE;
}

// Keeps the pointer to the list and does not copy it. Two passes are needed because every row gets
// the width of the widest label, which is known only after all of them have been measured.
void PopupMenu::open(PopupMenuEntry* list, MenuCallback menuCallback, int32_t atX, int32_t atY, int32_t window) {
    entries = list;
    callback = menuCallback;
    separators = 0;
    count = 0;
    int32_t widest = 0;
    for (int32_t i = 0; list != nullptr && i < POPUP_MENU_MAX_ENTRIES && !list[i].isEnd(); ++i) {
        ++count;
        PopupMenuEntry& entry = list[i];
        if (entry.isSeparator()) {
            ++separators;
            continue;
        }
        entry.rowHeight = ROW_HEIGHT;
        entry.highlighted = 0;
        int32_t width = gTextDrawer.measureString(labelOf(entry), LABEL_FONT) + LABEL_MARGIN;
        if (width > widest) widest = width;
    }
    int32_t textWidth = popupMenuTextWidth(widest);
    int32_t rowY = FIRST_ROW_Y;
    for (int32_t i = 0; i < count; ++i) {
        PopupMenuEntry& entry = list[i];
        entry.rowX = ROW_X;
        // Positions count from the menu's top. A title, an entry, a separator and another entry
        // land at 7, 40, 73 and 77.
        entry.rowY = static_cast<uint16_t>(rowY);
        if (entry.isSeparator()) {
            rowY += SEPARATOR_STEP;
        } else {
            entry.rowWidth = static_cast<uint16_t>(textWidth);
            rowY += ROW_STEP;
        }
    }
    tiles = (textWidth + 2 * ROW_X) / TILE;
    w = textWidth + 2 * ROW_X;
    // Each separator was counted as a full row, so the difference of 29 is taken off again: four
    // entries with one separator give 132 - 29 + 15 = 118.
    h = count * ROW_STEP - separators * (ROW_STEP - SEPARATOR_STEP) + 15;
    chosenString = -1;
    chosenSection = -1;
    chosenRow = -1;

    DialogWindow* host = windowOfNumber(window);
    // For a window number outside 0 to 2 the menu is laid out but no dialog is opened.
    if (host == nullptr) return;
    // With y = -300 and a height of 118 the top is 182, which puts the bottom edge at 300.
    int32_t top = atY < 0 ? -atY - h : atY;
    host->openAt(dialogOfWindow(window), atX, top, w, h);
}

void PopupMenu::draw(int32_t atX, int32_t atY, int32_t width, int32_t) {
    x = atX;
    y = atY;
    // Drawn into the back buffer, the menu keeps its screen position for
    // the mouse tests.
    if (gGfxManager.target != TARGET_DISPLAY) {
        x -= gMapView.screenOriginX;
        y -= gMapView.screenOriginY;
    }
    // A tile row needs at least its left and right tile. A menu that was never opened has 0 tiles
    // and stops here.
    if (entries == nullptr || count <= 0 || tiles < 2) return;

    // The index is checked because the title row asks for entry 1 even when the list holds only a
    // title.
    auto lit = [this](int32_t i) { return i >= 0 && i < count && entries[i].highlighted != 0 ? LIT : 0; };
    drawTileRow(1 + lit(1), atX, atY, tiles);
    drawLabel(entries[0], atX, atY + 9, width);
    if (count > 1) drawLabel(entries[1], atX, atY + 43, width);

    int32_t rowY = atY + 68;
    // The top tiles already carry the title and the first entry, and the last entry belongs to the
    // bottom tiles, so only the rows between them are drawn here.
    for (int32_t i = 2; i <= count - 2; ++i) {
        if (entries[i].isSeparator()) {
            // A separator is lit together with the entry above it.
            drawTileRow(4 + lit(i - 1), atX, rowY, tiles);
            rowY += SEPARATOR_STEP;
        } else {
            drawTileRow(7 + lit(i), atX, rowY, tiles);
            drawLabel(entries[i], atX, rowY + 9, width);
            rowY += ROW_STEP;
        }
    }
    // A menu of a title and one entry shows that entry in its top row and
    // leaves the bottom row plain.
    drawTileRow(10 + (count > 2 ? lit(count - 1) : 0), atX, rowY, tiles);
    if (count > 2) drawLabel(entries[count - 1], atX, rowY + 9, width);
}

// Clears all highlights, then lights the enabled row under the mouse, if there is one. The chosen
// fields change only on a left press and otherwise keep the last choice until the menu is opened
// again.
void PopupMenu::hitTestRows(int32_t originX, int32_t originY, int32_t width, PopupMenu* alsoRecordIn) {
    if (entries == nullptr) return;
    for (int32_t i = 0; i < count; ++i) entries[i].highlighted = 0;
    if (count < 2) return;
    for (int32_t i = 1; i < count; ++i) {
        PopupMenuEntry& entry = entries[i];
        if (entry.isSeparator() || entry.disabled != 0) continue;
        if (!gMouseInput.isInRect(originX, originY + entry.rowY, width, ROW_HEIGHT)) continue;
        if (gMouseInput.leftPressed != 0) {
            chosenString = entry.string;
            chosenSection = entry.section;
            chosenRow = i;
            if (alsoRecordIn != nullptr) {
                alsoRecordIn->chosenString = chosenString;
                alsoRecordIn->chosenSection = chosenSection;
                alsoRecordIn->chosenRow = chosenRow;
            }
            // The choice is stored before this call so that the callback can read it. The entry is
            // written once more afterwards, so the callback must leave the list's memory in place.
            if (callback != nullptr) callback(entry.value);
        }
        // Rows never overlap: this was the one under the mouse.
        entry.highlighted = 1;
        return;
    }
}

// Relies on the position recorded by the last draw, so the menu has to be drawn before its rows
// can be hit.
void PopupMenu::handleClick() { hitTestRows(x + ROW_X, y, w - 2 * ROW_X, nullptr); }

void PopupMenu::handleShownClick(int32_t window) {
    DialogWindow* host = windowOfNumber(window);
    if (host == nullptr) return;
    if (host->isShowing()) {
        // The map editor's tools read menu A's choice whichever window showed the menu.
        hitTestRows(host->shown.x + ROW_X, host->shown.y, w - 2 * ROW_X, this != &gPopupMenuA ? &gPopupMenuA : nullptr);
    }
    // Tested outside the check above, so a right press closes the windows even when this one shows
    // nothing.
    if (gMouseInput.rightPressed != 0) {
        gMainDialogWindow.close();
        gSideDialogWindow.close();
        gPopupDialogWindow.close();
    }
}

PopupMenu* popupMenuOfWindow(int32_t window) {
    switch (window) {
    case 0: return &gPopupMenuA;
    case 1: return &gPopupMenuD;
    case 2: return &gPopupMenuC;
    default: return nullptr;
    }
}

void forwardClickToMenuB(int32_t) { gPopupMenuB.handleClick(); }

void drawMenuDialog402(int32_t x, int32_t y, int32_t w, int32_t h) { gPopupMenuA.draw(x, y, w, h); }
void drawMenuDialog410(int32_t x, int32_t y, int32_t w, int32_t h) { gPopupMenuD.draw(x, y, w, h); }
void drawMenuDialog411(int32_t x, int32_t y, int32_t w, int32_t h) { gPopupMenuC.draw(x, y, w, h); }

void buildMenuDialogLayouts() {
    for (int32_t window = 0; window < 3; ++window) {
        LayoutControl click;
        click.op = KIND_PER_PASS;
        click.handler = handleDialogMenuClick;
        // The control is per-pass, so its handler runs without a hit test and learns which window
        // to serve from this number.
        click.id = window;
        gMenuDialogControls[window] = {click, LayoutControl{}};
        gMenuDialogLayouts[window].build(gMenuDialogControls[window].data());
    }
}

ScreenLayout* menuDialog402Layout() { return &gMenuDialogLayouts[0]; }
ScreenLayout* menuDialog410Layout() { return &gMenuDialogLayouts[1]; }
ScreenLayout* menuDialog411Layout() { return &gMenuDialogLayouts[2]; }
