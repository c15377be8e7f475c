/*
 * Lists the map files, opens the chosen one for editing and writes the edited map back under a
 * typed name. The row order and scroll position live in gMenuHistory, the file names in
 * gFileService and the typed name in the text manager's EDITOR_NAME_FIELD. Entering the state
 * prepares these, the frame method draws the list's frame, and clicks reach editorMapListHandler,
 * which leads on to loadSelected or saveMap. Two flags in gScenarioEditor steer it: editingMap
 * decides whether entry scans the folder again, and mapLoaded whether a row click selects a map to
 * load or copies its name. A successful load raises both and a successful save clears them.
 */
#include "editor/editor_map_list.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "app/save_data_file.h"
#include "audio/speech_manager.h"
#include "editor/mission_editor_draw.h"
#include "editor/scenario_editor.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/gfx_manager.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/file_actions.h"
#include "screens/file_lists.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "screens/in_game_interface.h"
#include "screens/menu_history.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/minimap.h"

namespace {

constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t EDITOR_CHOICE_STATE = 117;
constexpr int32_t NEW_MAP_SIZE_STATE = 123;

constexpr int32_t ROW_FIRST = 1000;
// Inclusive. Row k has the id ROW_FIRST + k, so the handler and the drawer get the row back by
// subtraction.
constexpr int32_t ROW_LAST = ROW_FIRST + EDITOR_LIST_ROWS - 1;
constexpr int32_t HEADER_NAME = 2000;
constexpr int32_t HEADER_DATE = 2001;
constexpr int32_t ARROW_UP = -100;
constexpr int32_t ARROW_DOWN = -101;
constexpr int32_t BUTTON_LOAD = 4;
constexpr int32_t BUTTON_SAVE = 5;
constexpr int32_t BUTTON_BACK = -1000;
constexpr int32_t BUTTON_NEW_MAP = 8;
constexpr int32_t BUTTON_CLOSE = 120;

constexpr int32_t PHRASE_OVERWRITE = 346;
constexpr uint32_t ROW_HOVER_COLOUR = 0x6CE6B1;  // (108, 230, 177)
constexpr int32_t ROW_FONT = 18;
constexpr int32_t ROW_NAME_WIDTH = 195;
constexpr int32_t STARTING_WAGE_RATE = 4;
constexpr int32_t MINIMAP_ROWS = 100;

MenuHistory& list() { return gMenuHistory; }

int32_t maxTop() { return editorListMaxTop(list().listCount); }

void redrawWholeMinimap() {
    gMinimap.drawTerrainRows(0, MINIMAP_ROWS);
    gMinimap.drawRowsHook(0, MINIMAP_ROWS);
}

// Rebuilds the list in plain folder order and scrolls to the top. The selection and the sort state
// are left to the caller.
void scanMaps() {
    gFileService.scanFolder("maps\\*.map");
    gFileService.keepListableMaps();
    MenuHistory& m = list();
    m.listCount = gFileService.listCount;
    for (int32_t i = 0; i < m.listCount && i < FILE_LIST_ROWS; ++i) m.rowOrder[i] = i;
    m.topRow = 0;
    m.visibleRows = EDITOR_LIST_ROWS;
}

// The folder index a list position shows, or -1.
int32_t entryAt(int32_t position) {
    const MenuHistory& m = list();
    // The scan fills rowOrder only below FILE_LIST_ROWS, so a position past that counts as empty
    // even when listCount is larger. With 3 maps, positions 0 to 2 have an entry and 3 gives -1.
    if (position < 0 || position >= m.listCount || position >= FILE_LIST_ROWS) return -1;
    return m.rowOrder[position];
}

void ask(int32_t question) {
    list().pendingQuestion = question;
    list().openMenu(MENU_ID_QUESTION);
}

// The prompt over the screen while the file is read or written, shown at
// once: nothing else draws until the work is done.
void showPrompt(int32_t question) {
    // drawFilePromptDialog takes only a rectangle, so the question has to be in place before it is
    // called. No menu is opened here.
    list().pendingQuestion = question;
    const int32_t x = gLayoutManager.originX + 185;
    const int32_t y = gLayoutManager.originY + 80;
    const int32_t previousDraw = gDraw2D.toBackBuffer;
    const int32_t previousText = gTextDrawer.textTarget;
    gDraw2D.toBackBuffer = 0;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    drawFilePromptDialog(x, y, 429, 128);
    gDraw2D.toBackBuffer = previousDraw;
    gTextDrawer.textTarget = previousText;
    gDisplay.present(0);
    // The callback outlives this function. loadSelected and saveMap clear it on success and refuse
    // clears it on failure; a new way out of either must do so too.
    gSaveDataFile.progressCallback = drawFileProgress;
}

// Ends a failed load or save: the reason goes to standard error, and the screen shows only the
// question. It may also be called before showPrompt, when there is no callback to clear.
void refuse(int32_t question, const char* what, const std::string& why) {
    std::fprintf(stderr, "nembrel: %s: %s\n", what, why.c_str());
    gSaveDataFile.progressCallback = nullptr;
    ask(question);
}

// Load: reset, read, start; then the world set up for editing as player 1.
// The world is set up in state 101 before any tick, as a saved game's load
// does; allowed only because no editor state runs in a network session.
void loadSelected() {
    MenuHistory& m = list();
    if (m.selectedRow < 0) return;
    // selectedRow counts from the top visible row, not from the start of the list: with topRow 5
    // and selectedRow 2 the map at position 7 is opened.
    const int32_t entry = entryAt(m.topRow + m.selectedRow);
    const char* name = entry >= 0 ? gFileService.listedName(entry) : nullptr;
    if (name == nullptr) return;
    // Copied, so that the name no longer depends on the file service's list while the file is
    // read.
    const std::string chosen = name;
    // Checked before the world is reset, so a bad name leaves the current world as it was.
    if (!buildMapPath(chosen)) {
        refuse(ASK_BAD_SAVE_NAME, "cannot open the map", "not a name a map can have");
        return;
    }
    showPrompt(ASK_LOADING);
    gMapGrid.resetWorld();
    // Save mode reads its name from this field, so the opened map's own name is the one first
    // proposed.
    gTextEntryManager.setFieldText(EDITOR_NAME_FIELD, chosen.c_str());
    std::string why;
    if (!loadMapFile(chosen, &why)) {
        // The screen stays in open mode with its list and selection.
        refuse(ASK_LOAD_FAILED, ("cannot open the map " + chosen).c_str(), why);
        return;
    }
    gSaveDataFile.progressCallback = nullptr;
    gMultiplayerManager.localPlayer = 1;
    gGameSession.startNewGame(0);
    // Set on both sides of startNewGame: the start runs as player 1, and whatever slot it leaves
    // behind, the editing that follows is player 1's as well.
    gMultiplayerManager.localPlayer = 1;
    PlayerRecord& player = gGameSession.players[1];
    player.credits = 0;
    player.wageRate = STARTING_WAGE_RATE;
    gScenarioEditor.mapLoaded = 1;
    // The reveal is the fog chore, accepted here in state 101: a map must
    // not open fogged in the editor.
    gInGameInterface.setCommandMode(SHOT_REVEAL_MAP);
    redrawWholeMinimap();
    gScenarioEditor.editingMap = 1;
    gGameMode.requestState(MAP_EDITOR_STATE, 0);
    gTextEntryManager.locked = 0;
    m.closeMenu();
}

// Runs twice when the file already exists. The first call asks and returns; the question's Yes
// sends MAP_LIST_SAVE_CONFIRMED, which calls this again with confirmed true. The name is read from
// the field anew each time, and an empty one does nothing.
void saveMap(bool confirmed) {
    const std::string name = gTextEntryManager.fieldText(EDITOR_NAME_FIELD);
    if (name.empty()) return;
    if (!buildMapPath(name)) {
        refuse(ASK_BAD_SAVE_NAME, "cannot save the map", "not a name a map can have");
        return;
    }
    // currentPathExists takes no name, so it depends on buildMapPath having run just before.
    if (!confirmed && gFileService.currentPathExists() != 0) {
        ask(ASK_EDITOR_MAP);
        gSpeechManager.sayNow(PHRASE_OVERWRITE);
        return;
    }
    gTextEntryManager.activateField(EDITOR_NAME_FIELD);
    showPrompt(ASK_SAVING);
    std::string why;
    if (!saveMapFile(name, &why)) {
        // The old file stays whole; the name stays as typed, for another try.
        refuse(ASK_SAVE_FAILED, ("cannot save the map " + name).c_str(), why);
        return;
    }
    gSaveDataFile.progressCallback = nullptr;
    list().closeMenu();
    // The saved file may be new to the list. A frame of this screen that still runs picks it up;
    // otherwise the next entry scans anyway, because editingMap is cleared here.
    gScenarioEditor.rescanMaps = 1;
    gScenarioEditor.editingMap = 0;
    gScenarioEditor.mapLoaded = 0;
    // The next screen must be able to edit its own fields.
    gTextEntryManager.locked = 0;
    gGameMode.requestState(EDITOR_CHOICE_STATE, 0);
}

void clickRow(int32_t row) {
    MenuHistory& m = list();
    const uint32_t now = platform::nowMs();
    const int32_t position = m.topRow + row;
    const int32_t entry = entryAt(position);
    // A click below the last map changes neither the selection nor the double-click memory.
    if (entry < 0) return;
    m.selectedRow = row;
    if (gScenarioEditor.mapLoaded == 0) {
        // List positions are compared, not rows: row 3 clicked at topRow 0 and again at topRow 1
        // is positions 3 and 4, so nothing loads. The time difference is unsigned and survives the
        // clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        const bool again = position == m.lastClickedRow &&
                           now - static_cast<uint32_t>(m.lastClickTime) < EDITOR_DOUBLE_CLICK_MS;
        m.lastClickedRow = position;
        m.lastClickTime = static_cast<int32_t>(now);
        if (again) loadSelected();
    } else {
        const char* name = gFileService.listedName(entry);
        gTextEntryManager.setFieldText(EDITOR_NAME_FIELD, name != nullptr ? name : "");
    }
}

// Holds one record for each list row, 13 other controls and the end record, so 32 places allow at
// most 18 list rows.
std::array<LayoutControl, 32> gControls;

LayoutControl button(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    return drawnControl(KIND_BUTTON, x, y, w, h, id, editorMapListHandler, drawMapListControl);
}

// Unlike button, it takes its picture number in code and lets the caller choose the draw routine.
LayoutControl spriteButton(int32_t id, int32_t x, int32_t y, int32_t item, ControlDraw draw) {
    LayoutControl c = drawnControl(KIND_BUTTON, x, y, 0, 0, id, editorMapListHandler, draw);
    c.code = item;
    c.style = STYLE_SPRITE;
    return c;
}

void drawNameField(int32_t) {
    const CurrentControl& c = gCurrentControl;
    const int32_t previousTarget = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawString(gTextEntryManager.fieldText(EDITOR_NAME_FIELD), c.x + 6, c.y + 6, 0, FRONT_END_WHITE,
                           gTextEntryManager.font[EDITOR_NAME_FIELD], 0, 0);
    gTextDrawer.textTarget = previousTarget;
}

}  // namespace

void ScenarioEditor::enterMapSelection() {
    gMissionManager.resetLiveMissionDefaults();
    hoveredRow = -1;
    if (editingMap != 0) {
        // Back from the map editor: the whole map shows, list and selection
        // stay as they were.
        gMapGrid.setFogAround(gMultiplayerManager.localPlayer, 0, 0, gMapGrid.editorBrushRadius, SHOT_REVEAL_MAP);
        redrawWholeMinimap();
        // The name field takes the keys in save mode.
        TextEntryManager& t = gTextEntryManager;
        // The lock is lifted for the activation and then set again, which keeps the keys on this
        // field until a successful load or save, or Back or Close, lifts it.
        t.locked = 0;
        t.activateField(EDITOR_NAME_FIELD);
        t.caretToEnd();
        t.locked = 1;
    } else {
        scanMaps();
        MenuHistory& m = list();
        m.sortState = 0;
        // The first map is preselected so that Load works at once. An empty folder gives -1, which
        // greys Load and makes loadSelected return.
        m.selectedRow = m.listCount > 0 ? 0 : -1;
        // No list position is -1, so the first click can't count as the second half of a double
        // click.
        m.lastClickedRow = -1;
        m.lastClickTime = 0;
        mapLoaded = 0;
        TextEntryManager& t = gTextEntryManager;
        t.locked = 0;
        t.activateField(EDITOR_NAME_FIELD);
        t.caretToEnd();
        t.locked = 1;
        // The scan above already covers any pending request; left set, the flag would make the
        // first frame scan again.
        rescanMaps = 0;
    }
    loadScreenBackground("background_editors.tgx");
}

void ScenarioEditor::redrawMapSelection() {
    drawScreenBackground();
    setWorkAreaOrigin();
}

void ScenarioEditor::mapSelectionFrame() {
    MenuHistory& m = list();
    if (rescanMaps != 0) {
        rescanMaps = 0;
        scanMaps();
        m.sortState = 1;
        // A scan leaves the rows in folder order, so the name column's sort is applied again.
        sortSaveGameList(0);
    }
    drawScreenBackground();
    const int32_t ox = gLayoutManager.originX;
    const int32_t oy = gLayoutManager.originY;
    const int32_t previous = gDraw2D.toBackBuffer;
    const int32_t previousTarget = gGfxManager.target;
    // The list's tiles are sprites: they go to the display with the rest.
    gDraw2D.toBackBuffer = 0;
    gGfxManager.target = TARGET_DISPLAY;
    gDraw2D.drawListFrame(ox + 148, oy + 50, 504, EDITOR_LIST_ROWS, hoveredRow, m.selectedRow);
    // drawMapListControl sets this again while the pointer stays on a row. Without the reset the
    // last row pointed at would stay lit.
    hoveredRow = -1;
    // The outline lies one pixel outside the name field's control: 220 + 360 = 580 against 581,
    // and 505 + 27 = 532 against 533.
    if (mapLoaded != 0) gDraw2D.drawRectOutline(ox + 219, oy + 504, ox + 581, oy + 533, COLOUR_LIGHT_GREEN);
    gDraw2D.toBackBuffer = previous;
    gGfxManager.target = previousTarget;
}

void editorMapListHandler(int32_t code) {
    // An open dialog blocks the screen's own controls. The confirmed save is let through because
    // it comes from the question's Yes, when the window may still be showing.
    if (gMainDialogWindow.isShowing() && code != MAP_LIST_SAVE_CONFIRMED) return;
    MenuHistory& m = list();
    if (code >= ROW_FIRST && code <= ROW_LAST) {
        clickRow(code - ROW_FIRST);
    } else if (code == ARROW_UP) {
        if (m.topRow > 0) --m.topRow;
    } else if (code == ARROW_DOWN) {
        if (m.topRow < maxTop()) ++m.topRow;
    } else if (code == HEADER_NAME || code == HEADER_DATE) {
        // The argument is the column: 0 for the name, 1 for the date.
        sortSaveGameList(code - HEADER_NAME);
    } else if (code == BUTTON_LOAD) {
        loadSelected();
    } else if (code == BUTTON_SAVE) {
        saveMap(false);
    } else if (code == MAP_LIST_SAVE_CONFIRMED) {
        saveMap(true);
    } else if (code == BUTTON_BACK || code == BUTTON_CLOSE) {
        gTextEntryManager.locked = 0;
        gGameMode.requestState(EDITOR_CHOICE_STATE, 0);
    } else if (code == BUTTON_NEW_MAP) {
        gGameMode.requestState(NEW_MAP_SIZE_STATE, 0);
    }
    // Uses up the click once it has been handled. The early return at the top skips this, so
    // clicks meant for an open dialog are left to it.
    gMouseInput.consumeClicks();
}

// Links the scroll bar to topRow: ops 1 and 4 report the range and position, 2 and 3 set the
// position, 5 and 6 move it by one row.
void mapListScrollBar(int32_t, int32_t op, int32_t* minValue, int32_t* maxValue, int32_t* value) {
    MenuHistory& m = list();
    switch (op) {
    case 1:
    case 4:
        *minValue = 0;
        *maxValue = maxTop();
        *value = m.topRow;
        break;
    case 2:
    // Clamped to the list: with a maxTop of 10, a value of 14 becomes 10 and -2 becomes 0.
    case 3: m.topRow = *value < 0 ? 0 : (*value > maxTop() ? maxTop() : *value); break;
    case 5:
        if (m.topRow > 0) --m.topRow;
        *value = m.topRow;
        break;
    case 6:
        if (m.topRow < maxTop()) ++m.topRow;
        *value = m.topRow;
        break;
    case 7: *value = EDITOR_LIST_ROWS - 1; break;
    default: break;
    }
}

void drawMapListControl(int32_t id) {
    const CurrentControl& c = gCurrentControl;
    const int32_t previousTarget = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    if (id >= ROW_FIRST && id <= ROW_LAST) {
        const int32_t row = id - ROW_FIRST;
        const bool hovered = (c.state & 1) != 0 && !gMainDialogWindow.isShowing();
        // Picked up by mapSelectionFrame, which passes it to drawListFrame for the highlight.
        if (hovered) gScenarioEditor.hoveredRow = row;
        const int32_t entry = entryAt(list().topRow + row);
        if (entry >= 0) {
            const uint32_t colour = hovered ? ROW_HOVER_COLOUR : FRONT_END_WHITE;
            const char* name = gFileService.listedName(entry);
            gTextDrawer.drawWrappedTextInFont(name != nullptr ? name : "", c.x + 8, c.y + 6, ROW_NAME_WIDTH, colour,
                                              ROW_FONT, 0);
            // A packed DOS date and time: day in bits 16 to 20, month in 21 to 24, years since
            // 1980 from bit 25, hour in 11 to 15, minute in 5 to 10. Subtracting 20 gives the
            // two-digit year: a field of 23 is 2003 and prints as 03.
            const uint32_t stamp = gFileService.fileDates[entry];
            char text[40];
            std::snprintf(text, sizeof text, "%02d/%02d/%02d    %02d:%02d", static_cast<int>((stamp >> 16) & 31),
                          static_cast<int>((stamp >> 21) & 15), static_cast<int>(((stamp >> 25) & 127) - 20),
                          static_cast<int>((stamp >> 11) & 31), static_cast<int>((stamp >> 5) & 63));
            gTextDrawer.drawString(text, c.x + 336, c.y + 6, 0, colour, ROW_FONT, 0, 0);
        }
    } else if (id == HEADER_NAME || id == HEADER_DATE) {
        gTextDrawer.drawTableString(FRONT_END_LABELS, id == HEADER_NAME ? 117 : 118, c.x + 8, c.y + 6, 0,
                                    FRONT_END_WHITE, ROW_FONT, 0);
    } else if (id == BUTTON_BACK) {
        drawControlSpriteToScreen(0);
    } else {
        gCurrentControl.item = id;
        // Grey under the same conditions that make the handler do nothing: loadSelected returns
        // without a selection, saveMap without a name.
        const bool grey = (id == BUTTON_LOAD && list().selectedRow < 0) ||
                          (id == BUTTON_SAVE && gTextEntryManager.fieldText(EDITOR_NAME_FIELD)[0] == '\0');
        // The buttons' frame tiles are sprites: to the display with their
        // words, as the list's are, or the back buffer hides them.
        const int32_t previousSprites = gGfxManager.target;
        gGfxManager.target = TARGET_DISPLAY;
        drawTextButton(FRONT_END_LABELS, 6, grey);
        gGfxManager.target = previousSprites;
    }
    gTextDrawer.textTarget = previousTarget;
}

LayoutControl* mapSelectionControls() { return gControls.data(); }

// The order of the records matters. Those before the first group record serve both sub-states;
// those after a group record belong to the sub-state in its id.
void fillMapSelectionControls() {
    int32_t n = 0;
    LayoutControl* a = gControls.data();
    a[n++] = editorScrollBarControl(0, 652, 74, 27, 384, mapListScrollBar);
    for (int32_t k = 0; k < EDITOR_LIST_ROWS; ++k) a[n++] = button(ROW_FIRST + k, 148, 62 + 24 * k, 504, 24);
    a[n++] = button(HEADER_NAME, 148, 26, 336, 24);
    a[n++] = button(HEADER_DATE, 484, 26, 168, 24);
    a[n++] = spriteButton(ARROW_UP, 652, 46, 14, drawControlSpriteToScreen);
    a[n++] = spriteButton(ARROW_DOWN, 652, 458, 15, drawControlSpriteToScreen);
    LayoutControl open;
    open.op = OP_SUBSTATE_GROUP;
    open.id = MAP_SELECTION_OPEN;
    a[n++] = open;
    a[n++] = button(BUTTON_LOAD, 643, 560, 140, 27);
    a[n++] = spriteButton(BUTTON_BACK, 12, 526, 32, drawMapListControl);
    a[n++] = button(BUTTON_NEW_MAP, 330, 560, 140, 27);
    LayoutControl save;
    save.op = OP_SUBSTATE_GROUP;
    save.id = MAP_SELECTION_SAVE;
    a[n++] = save;
    // Shares its place with the Load button, which is possible because the two belong to different
    // sub-states.
    a[n++] = button(BUTTON_SAVE, 643, 560, 140, 27);
    a[n++] = button(BUTTON_CLOSE, 17, 560, 140, 27);
    // Has no handler, since it only draws the name; typing goes through the text manager.
    a[n++] = drawnControl(KIND_PER_PASS, 220, 505, 360, 27, 0, nullptr, drawNameField);
    a[n] = LayoutControl{};
}
