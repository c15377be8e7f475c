/*
 * Keeps the list of saved games, maps or campaigns that the load and save dialogs show. fillList
 * scans a folder, resets the order and selection, marks saved games whose header cannot be read,
 * opens the menu and sorts by date. A row on the screen plus topRow gives a place in rowOrder, and
 * the value there is the entry by which names, dates and marks are looked up; sorting moves only
 * rowOrder. A double click or Return goes on to handleFileListButton. Drawing uses the same
 * mapping and reads the preview when the selected entry changes.
 */
#include "screens/file_lists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/save_data_file.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/file_actions.h"
#include "screens/in_game_interface.h"
#include "screens/menu_draw.h"
#include "screens/menu_history.h"
#include "ui/dialog_window.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/minimap.h"

namespace {

constexpr int32_t CAMPAIGN_EDITOR_STATE = 113;
constexpr int32_t FRONT_END_SECTION = 235;
constexpr int32_t SAVE_NAME_FIELD = 2;
constexpr int32_t ROW_X = 310;
constexpr int32_t ROW_Y = 77;
constexpr int32_t ROW_HEIGHT = 24;
constexpr int32_t ROW_WIDTH = 336;
constexpr int32_t NAME_WIDTH = 195;
constexpr uint32_t ROW_WHITE = 0xFFFFFF;
constexpr uint32_t ROW_GREY = 0xA0A0A0;

// The row under the mouse in the last drawn frame; -1 none.
int32_t gHoveredRow = -1;
// The load list's picture of the selected file, left of the rows, above
// the buttons.
constexpr int32_t PREVIEW_X = 30;
constexpr int32_t PREVIEW_Y = 58;
constexpr int32_t NO_PREVIEW = -1;

// Eight entries are needed besides the rows: the scroll bar, two arrows, two buttons, two headers
// and the end. The save list adds its Return poll and name field. Both sizes leave room for 13
// rows, so a larger FILE_LIST_VISIBLE_ROWS needs larger arrays.
std::array<LayoutControl, 21> gLoadList;
std::array<LayoutControl, 23> gSaveList;
ScreenLayout gLoadListLayout;
ScreenLayout gSaveListLayout;

bool networkGame() { return gMultiplayerManager.sessionOpen != 0; }

void editSaveNameField() {
    TextEntryManager& t = gTextEntryManager;
    t.locked = 0;
    t.activateField(SAVE_NAME_FIELD);
    t.caretToEnd();
    t.locked = 1;
}

enum class ListKind { SavedGames, Maps, Campaigns };

ListKind gListKind = ListKind::SavedGames;
// The list entry whose picture the preview holds; NO_PREVIEW when none was
// read since the list was filled.
int32_t gPreviewEntry = NO_PREVIEW;
// Set when the picture of gPreviewEntry was read; the load dialog draws no picture without it.
bool gPreviewRead = false;

// The selected file's header read with its picture; a file that is not
// there, damaged or short leaves the picture empty.
void readSelectedPreview(int32_t entry) {
    // Noted before the checks, so a file without a usable picture is tried once and not again in
    // each frame.
    gPreviewEntry = entry;
    gPreviewRead = false;
    std::memset(gMinimap.previewPicture, 0, sizeof gMinimap.previewPicture);
    if (entry < 0 || gMenuHistory.rowUnreadable[entry] != 0 || gListKind == ListKind::Campaigns) return;
    const char* listed = gFileService.listedName(entry);
    if (listed == nullptr) return;
    const bool saves = gListKind == ListKind::SavedGames;
    const std::string name = std::string(listed) + (saves ? ".sav" : ".map");
    if (gFileService.buildPath(saves ? FOLDER_USER_SAVES : FOLDER_MAPS, name.c_str()) == 0) return;
    gPreviewRead = gSaveDataFile.readHeaderSections(1) != 0;
    // A read that fails part way may have filled some of the picture, so it is emptied again.
    if (!gPreviewRead) std::memset(gMinimap.previewPicture, 0, sizeof gMinimap.previewPicture);
}

// The picture copied to the target the dialog draws into, clipped to it.
void drawPreview(int32_t x, int32_t y) {
    const GfxManager& g = gGfxManager;
    const bool back = gDraw2D.toBackBuffer != 0;
    const TargetSurface s = back ? g.backBufferSurface() : g.displaySurface();
    if (s.pixels == nullptr || s.pitch < 2 || s.width < 1) return;
    const int32_t rowFirst = std::max(back ? g.backRowMin : g.screenRowMin, 0);
    const int32_t rowEnd = std::min(back ? g.backRowMax : g.screenRowMax, s.height);
    const int32_t side = Minimap::PREVIEW_SIZE;
    // The part of the picture inside the target: at x = -10 the copy starts at column 10, and near
    // the right edge it ends at the target's width. The memcpy below relies on this, since it
    // checks nothing.
    const int32_t columnFirst = std::max(0, -x);
    const int32_t columnEnd = std::min(side, s.width - x);
    if (columnFirst >= columnEnd) return;
    for (int32_t r = 0; r < side; ++r) {
        const int32_t ty = y + r;
        if (ty < rowFirst || ty >= rowEnd) continue;
        // The pitch counts bytes, so the row is found through a byte pointer before going back to
        // 16-bit pixels.
        uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(s.pixels) + ty * s.pitch);
        std::memcpy(to + x + columnFirst, gMinimap.previewPicture + r * side + columnFirst,
                    sizeof(uint16_t) * static_cast<size_t>(columnEnd - columnFirst));
    }
}

// A damaged or hostile file is kept in the list, marked, so that the player
// sees it is there and cannot load it.
void markUnreadableSaves() {
    MenuHistory& m = gMenuHistory;
    for (int32_t i = 0; i < m.listCount; ++i) {
        const std::string name = std::string(gFileService.listedName(i)) + ".sav";
        // Marked first and unmarked only on success, so a path that cannot be built leaves the row
        // marked.
        m.rowUnreadable[i] = 1;
        if (gFileService.buildPath(FOLDER_USER_SAVES, name.c_str()) == 0) continue;
        if (gSaveDataFile.readHeaderSections(0) != 0) m.rowUnreadable[i] = 0;
    }
}

void fillList(int32_t menu, ListKind kind) {
    MenuHistory& m = gMenuHistory;
    gMouseInput.busy = 1;
    updateMouseCursor();
    std::memset(gMinimap.previewPicture, 0, sizeof gMinimap.previewPicture);
    gListKind = kind;
    gPreviewEntry = NO_PREVIEW;
    gPreviewRead = false;
    switch (kind) {
    case ListKind::SavedGames: gFileService.scanFolder("users\\%s\\saves\\*.sav"); break;
    case ListKind::Maps:
        gFileService.scanFolder("maps\\*.map");
        gFileService.keepListableMaps();
        break;
    case ListKind::Campaigns:
        gFileService.scanFolder("campaigns\\*.cam");
        gFileService.keepListableMaps();
        break;
    }
    m.listCount = std::min(gFileService.listCount, FILE_LIST_ROWS);
    for (int32_t i = 0; i < FILE_LIST_ROWS; ++i) {
        m.rowOrder[i] = i;
        m.rowUnreadable[i] = 0;
    }
    // Comes after the loop above, which would otherwise wipe its marks.
    if (kind == ListKind::SavedGames) markUnreadableSaves();
    gMouseInput.busy = 0;
    m.topRow = 0;
    m.sortState = 0;
    m.selectedRow = m.listCount > 0 ? 0 : -1;
    m.visibleRows = FILE_LIST_VISIBLE_ROWS;
    m.lastClickedRow = -1;
    m.openMenu(menu);
    if (menu == MENU_ID_SAVE_LIST) editSaveNameField();
    if (kind == ListKind::SavedGames) {
        gSideDialogWindow.close();
        gPopupDialogWindow.close();
    }
    // With sortState at 0, this first sort puts the newest file on top, so the selected row 0 is
    // the newest. A click on the date header then turns the order round.
    sortSaveGameList(1);
}

int32_t scrollMaximum() {
    const MenuHistory& m = gMenuHistory;
    // Fewer files than rows leave nothing to scroll.
    return std::max(0, m.listCount - m.visibleRows);
}

// Swaps neighbours in rowOrder until a whole pass makes no swap. The comparisons are strict: equal
// stamps keep their order, and a loop that swapped equals would never end.
void sortByStamp(bool newestFirst) {
    MenuHistory& m = gMenuHistory;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int32_t i = 0; i + 1 < m.listCount; ++i) {
            // Unsigned: stamps from 2044 on have the top bit set.
            const uint32_t a = gFileService.fileDates[m.rowOrder[i]];
            const uint32_t b = gFileService.fileDates[m.rowOrder[i + 1]];
            if (newestFirst ? a < b : a > b) {
                std::swap(m.rowOrder[i], m.rowOrder[i + 1]);
                swapped = true;
            }
        }
    }
}

void drawListTitle(int32_t x, int32_t y, int32_t w, int32_t section, int32_t string) {
    gDraw2D.drawPanelFrameDefault(MENU_FRAME_TITLE, x, y - 10, w, 30);
    gTextDrawer.drawTableString(section, string, x, y - 2, w, MENU_LABEL_WHITE, MENU_TITLE_FONT, 0);
}

void drawColumnHeader(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(1, c.x, c.y, c.width, c.height);
    gTextDrawer.drawTableString(FRONT_END_SECTION, 117 + id, c.x + 8, c.y + 6, 0, MENU_LABEL_WHITE, MENU_LABEL_FONT, 0);
}

void drawArrow(int32_t id) {
    if (gGameMode.isInGame()) drawControlSpriteToBackBuffer(id);
    else drawControlSpriteToScreen(id);
}

void drawListButton(int32_t id) {
    if (id != 2) {
        drawMenuButtonLabel(MENU_TEXT_SECTION, id, MenuColours::Green, false);
        return;
    }
    // The load button's label depends on where the list is used: the campaign editor is tested
    // before the network session, so it wins when both hold.
    int32_t label = 2;
    if (gGameMode.state == CAMPAIGN_EDITOR_STATE) label = 50;
    else if (networkGame()) label = 38;
    drawMenuButtonLabel(MENU_TEXT_SECTION, label, MenuColours::Green, !loadButtonEnabled());
}

void drawSaveNameField(int32_t) {
    const CurrentControl& c = gCurrentControl;
    gDraw2D.drawPanelFrameDefault(1, c.x, c.y, c.width, c.height);
    const TextEntryManager& t = gTextEntryManager;
    gTextDrawer.drawStringPlain(t.fieldText(SAVE_NAME_FIELD), c.x + 6, c.y + 7, 0, MENU_LABEL_WHITE,
                                t.font[SAVE_NAME_FIELD], 0);
    if (t.editing != 0 && t.editedField == SAVE_NAME_FIELD) {
        const int32_t caretX = c.x + 6 + t.caretPixelOffset();
        gDraw2D.fillRect(caretX, c.y + 5, caretX + 1, c.y + c.height - 5, 0xFFFF);
    }
}

void handleColumnHeader(int32_t id) {
    sortSaveGameList(id);
    gMouseInput.consumeClicks();
}

void handleRowClick(int32_t row) {
    handleFileListRowClick(row);
    gMouseInput.consumeClicks();
}

// A row of the save list only offers its name for editing; a double click does not load, as it
// does through handleRowClick.
void handleSaveRowClick(int32_t row) {
    selectSaveListRow(row);
    gMouseInput.consumeClicks();
}

// Writes the controls of one list in order into a fixed array. Row numbers, arrow ids -1 and -2
// and header ids 0 and 1 reach the handlers as they stand here, so they must agree with the cases
// tested there.
template <size_t N>
void fillListControls(std::array<LayoutControl, N>& controls, bool save) {
    size_t n = 0;
    LayoutControl bar;
    bar.op = KIND_VERTICAL_SCROLL_BAR;
    bar.x = 647;
    bar.y = 89;
    bar.w = 20;
    bar.h = 288;
    bar.valueHandler = handleFileListScroll;
    bar.code = 12;
    bar.style = STYLE_VALUE;
    if (save) controls[n++] = perFrameControl(pollSaveNameReturn);
    controls[n++] = bar;
    auto arrow = [](int32_t id, int32_t y, int32_t item) {
        LayoutControl c = drawnControl(KIND_BUTTON, 647, y, 20, 12, id, handleFileListButton, drawArrow);
        c.code = item;
        c.style = STYLE_SPRITE;
        return c;
    };
    controls[n++] = arrow(-1, 61, 14);
    controls[n++] = arrow(-2, 377, 15);
    controls[n++] = menuButton(save ? 3 : 2, 50, 320, 210, 27, handleFileListButton, drawListButton);
    controls[n++] = menuButton(17, 50, 360, 210, 27, handleFileListButton, drawListButton);
    for (int32_t k = 0; k < FILE_LIST_VISIBLE_ROWS; ++k) {
        controls[n++] = drawnControl(KIND_BUTTON, ROW_X, ROW_Y + ROW_HEIGHT * k, ROW_WIDTH, ROW_HEIGHT, k,
                                     save ? handleSaveRowClick : handleRowClick, drawFileListRow);
    }
    if (save) controls[n++] = drawnControl(KIND_PER_PASS, 55, 180, 200, 27, SAVE_NAME_FIELD, nullptr, drawSaveNameField);
    controls[n++] = menuButton(0, 310, 41, 204, 20, handleColumnHeader, drawColumnHeader);
    controls[n++] = menuButton(1, 514, 41, 128, 20, handleColumnHeader, drawColumnHeader);
    controls[n] = LayoutControl{};
}

void buildLayouts() {
    static bool built = false;
    if (built) return;
    built = true;
    fillListControls(gLoadList, false);
    fillListControls(gSaveList, true);
    gLoadListLayout.build(gLoadList.data());
    gSaveListLayout.build(gSaveList.data());
}

}  // namespace

void fillSaveGameList(int32_t menu) { fillList(menu, ListKind::SavedGames); }
void fillMapList(int32_t menu) { fillList(menu, ListKind::Maps); }
void fillCampaignList(int32_t menu) { fillList(menu, ListKind::Campaigns); }

// sortState is 0 for listed order, 1 for reversed, 2 for newest first and 3 for oldest first.
// Column 0 goes back to listed order from any other state and reverses it from 0, so three entries
// become 2, 1, 0. Column 1 starts with newest first and turns round only from state 2.
void sortSaveGameList(int32_t column) {
    MenuHistory& m = gMenuHistory;
    if (column == 0) {
        const bool toListed = m.sortState != 0;
        for (int32_t i = 0; i < m.listCount; ++i) m.rowOrder[i] = toListed ? i : m.listCount - 1 - i;
        m.sortState = toListed ? 0 : 1;
    } else if (column == 1) {
        const bool newestFirst = m.sortState != 2;
        sortByStamp(newestFirst);
        m.sortState = newestFirst ? 2 : 3;
    }
}

// Links the scroll bar to topRow. Operation 1 asks for range and value, 2 and 3 set the value, 4
// reads it, 5 and 6 step by one row, and 7 gives one less than the rows shown. With 20 files and
// 13 rows the range is 0 to 7.
void handleFileListScroll(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MenuHistory& m = gMenuHistory;
    switch (op) {
    case 1:
        *minValue = 0;
        *maxValue = scrollMaximum();
        *value = m.topRow;
        break;
    case 2:
    case 3: m.topRow = std::clamp(*value, 0, scrollMaximum()); break;
    case 4: *value = m.topRow; break;
    case 5:
        if (m.topRow > 0) --m.topRow;
        break;
    case 6:
        if (m.topRow < scrollMaximum()) ++m.topRow;
        break;
    case 7: *value = m.visibleRows - 1; break;
    default: break;
    }
}

void handleFileListRowClick(int32_t row) {
    MenuHistory& m = gMenuHistory;
    const int32_t absolute = m.topRow + row;
    if (row < 0 || absolute >= m.listCount) return;
    // Kept as a row on the screen, not a place in the list: with topRow 5 and row 2 the file is
    // rowOrder[7], and after scrolling to 6 the same selection means rowOrder[8].
    m.selectedRow = row;
    const uint32_t now = platform::nowMs();
    // Both clicks must fall on the same place in the list, so scrolling between them breaks the
    // pair. Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const bool second = m.lastClickedRow == absolute && now - static_cast<uint32_t>(m.lastClickTime) < DOUBLE_CLICK_MS;
    m.lastClickedRow = absolute;
    m.lastClickTime = static_cast<int32_t>(now);
    if (second) {
        // A second click does not count again as the first of another pair.
        m.lastClickedRow = -1;
        handleFileListButton(2);
    }
}

void selectSaveListRow(int32_t row) {
    MenuHistory& m = gMenuHistory;
    if (row < 0 || m.topRow + row >= m.listCount) return;
    m.selectedRow = row;
    const char* name = gFileService.listedName(m.rowOrder[m.topRow + row]);
    gTextEntryManager.editWith(name != nullptr ? name : "");
}

void pollSaveNameReturn(int32_t) {
    if (gTextEntryManager.confirmed == 0) return;
    // Cleared before the save is handled, so one Return counts once.
    gTextEntryManager.confirmed = 0;
    handleFileListButton(3);
}

// Turns a row on the screen into an entry number, or -1 when the row lies outside the list or
// rowOrder holds a number outside it. Callers may index the row arrays with any result that is not
// negative.
int32_t fileListEntryOfRow(int32_t row) {
    const MenuHistory& m = gMenuHistory;
    const int32_t absolute = m.topRow + row;
    if (row < 0 || absolute < 0 || absolute >= m.listCount || absolute >= FILE_LIST_ROWS) return -1;
    const int32_t entry = m.rowOrder[absolute];
    return entry >= 0 && entry < m.listCount ? entry : -1;
}

int32_t selectedFileEntry() { return fileListEntryOfRow(gMenuHistory.selectedRow); }

bool loadButtonEnabled() {
    const int32_t entry = selectedFileEntry();
    if (entry < 0) return false;
    if (gMenuHistory.rowUnreadable[entry] != 0) return false;
    return !networkGame() || gMenuHistory.rowAvailable[entry] != 0;
}

// The stamp packs years since 1980 in the top seven bits, then month, day, hour, minute and a low
// five bits that are not shown. Taking 20 from the year gives years since 2000: 0x32CF6DA0 becomes
// 15/06/05 13:45.
void formatFileStamp(uint32_t stamp, char* out, size_t capacity) {
    const int day = static_cast<int>((stamp >> 16) & 31);
    const int month = static_cast<int>((stamp >> 21) & 15);
    const int year = static_cast<int>(stamp >> 25) - 20;
    const int hour = static_cast<int>((stamp >> 11) & 31);
    const int minute = static_cast<int>((stamp >> 5) & 63);
    std::snprintf(out, capacity, "%02d/%02d/%02d %02d:%02d", day, month, year, hour, minute);
}

void drawFileListRow(int32_t row) {
    const CurrentControl& c = gCurrentControl;
    // A row clears the mark only when the mark is its own, so the order in which rows are drawn
    // does not matter. This comes before the entry check, so empty rows count too.
    if ((c.state & 1) != 0) gHoveredRow = row;
    else if (gHoveredRow == row) gHoveredRow = -1;
    const int32_t entry = fileListEntryOfRow(row);
    if (entry < 0) return;
    const MenuHistory& m = gMenuHistory;
    const bool grey = m.rowUnreadable[entry] != 0 || (networkGame() && m.rowAvailable[entry] == 0);
    const uint32_t colour = grey ? ROW_GREY : ROW_WHITE;
    const char* listed = gFileService.listedName(entry);
    char name[LIST_NAME_BYTES] = {};
    std::snprintf(name, sizeof name, "%s", listed != nullptr ? listed : "");
    // One line: the name cut where it would wrap.
    for (size_t n = std::strlen(name); n > 0 && gTextDrawer.measureString(name, MENU_LABEL_FONT) > NAME_WIDTH; --n) {
        name[n - 1] = '\0';
    }
    gTextDrawer.drawStringPlain(name, c.x + 8, c.y + 5, 0, colour, MENU_LABEL_FONT, 0);
    char stamp[32];
    formatFileStamp(gFileService.fileDates[entry], stamp, sizeof stamp);
    gTextDrawer.drawStringPlain(stamp, c.x + 204, c.y + 5, 0, colour, MENU_LABEL_FONT, 0);
}

void drawLoadListDialog(int32_t x, int32_t y, int32_t w, int32_t) {
    const bool editor = gGameMode.state == CAMPAIGN_EDITOR_STATE;
    drawListTitle(x, y, w, editor ? FRONT_END_SECTION : MENU_TEXT_SECTION, editor ? 47 : 2);
    gDraw2D.drawListFrame(x + ROW_X, y + 65, ROW_WIDTH, FILE_LIST_VISIBLE_ROWS, gHoveredRow,
                          gMenuHistory.selectedRow);
    const int32_t entry = selectedFileEntry();
    // NO_PREVIEW equals the -1 of an empty selection, so an empty list reads nothing. Otherwise
    // the header is read when the entry changes, by click, sort or scroll, not in each frame.
    if (entry != gPreviewEntry) readSelectedPreview(entry);
    if (gPreviewRead) drawPreview(x + PREVIEW_X, y + PREVIEW_Y);
}

void drawSaveListDialog(int32_t x, int32_t y, int32_t w, int32_t) {
    const bool editor = gGameMode.state == CAMPAIGN_EDITOR_STATE;
    drawListTitle(x, y, w, MENU_TEXT_SECTION, editor ? 51 : 3);
    // No row is shown as selected here, since the choice lives in the name field.
    gDraw2D.drawListFrame(x + ROW_X, y + 65, 360, FILE_LIST_VISIBLE_ROWS, gHoveredRow, -1);
}

ScreenLayout* loadListLayout() {
    buildLayouts();
    return &gLoadListLayout;
}

ScreenLayout* saveListLayout() {
    buildLayouts();
    return &gSaveListLayout;
}
