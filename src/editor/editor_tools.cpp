// The map editor's tools: a row's choice, the map handler that issues the
// map-editing chores, the wheel stepping, the fog preview and the finish.
//
// Every change of the map goes out as a chore for the local player slot;
// the random values a tool puts into a chore are this machine's own draws
// (gPresentationRandom) and travel in the chore, so no tool ever moves the
// shared random table.
#include "editor/map_editor.h"

#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/presentation_random.h"
#include "editor/scenario_editor.h"
#include "net/chore_types.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/popup_menus.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"

namespace {

constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t MAP_SELECTION_STATE = 101;
constexpr int32_t GAME_STATE = 14;
constexpr int32_t SAVE_MODE = 1;
constexpr int32_t FINISH_SUBSTATE = 12;

constexpr int32_t SUB_MENU_X = 210;
constexpr int32_t SUB_MENU_Y = 166;

constexpr int32_t GESTURE_HALF_SIZE = 4;
constexpr int32_t GESTURE_HIDE_INTERFACE = 5;
constexpr int32_t GESTURE_DONE = 2;

constexpr int32_t MINIMAP_ROWS = 100;
constexpr int32_t MINIMAP_AFTER_TOOL = 2;
constexpr int32_t MINIMAP_AFTER_CLEAR = 1;

constexpr int32_t GROUND_ITEM = 20;
constexpr uint32_t TERRAIN_FIELD_A = 0x20000000u;
constexpr uint32_t TERRAIN_FIELD_B = 0x40000000u;
constexpr uint32_t TERRAIN_FIELD_C = 0x80000000u;
constexpr uint32_t TERRAIN_PLAIN_PAINT = 128;

void closeThreeWindows() {
    gMainDialogWindow.close();
    gSideDialogWindow.close();
    gPopupDialogWindow.close();
}

void redrawWholeMinimap() {
    gMinimap.drawTerrainRows(0, MINIMAP_ROWS);
    gMinimap.drawRowsHook(0, MINIMAP_ROWS);
}

void setToolLabel(MapEditor& editor) {
    const PopupMenu& menu = gPopupMenuA;
    editor.toolLabels[LABEL_STRING] = menu.chosenString;
    editor.toolLabels[LABEL_SECTION] = menu.chosenSection;
    editor.toolLabels[LABEL_ROW] = menu.chosenRow;
    editor.toolLabels[LABEL_KIND] = editor.currentMenuKind;
}

uint32_t randomBelow(uint32_t n) { return gPresentationRandom.next() % n; }

void issue(int32_t chore, int32_t x, int32_t y, uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) {
    uint32_t* args = gMultiplayerManager.choreArgs;
    args[0] = static_cast<uint32_t>(x);
    args[1] = static_cast<uint32_t>(y);
    args[2] = a;
    args[3] = b;
    args[4] = c;
    args[5] = d;
    gMultiplayerManager.issueChore(chore);
}

bool isVegetationTool(int32_t mode) {
    switch (mode) {
    case 16: case 27: case 40: case 41: case 42: case 43: case 51: case 451: case 454: case 460:
    case 461: case 470: case 489: case 537: case 538: case 541: case 542: case 543: case 545: case 546:
        return true;
    default: return false;
    }
}

bool isObjectTool(int32_t mode) {
    return mode == 50 || mode == 491 || mode == 500 || (mode >= 503 && mode <= 509) || mode == 514 || mode == 533;
}

// The chore of the mode at the tile; other modes do nothing here.
void issueToolChore(int32_t mode, int32_t x, int32_t y) {
    MapEditor& editor = gMapEditor;
    const uint32_t brush = static_cast<uint32_t>(gMapGrid.editorBrushRadius);
    switch (mode) {
    case 21: issue(CHORE_BRUSH_CLEAR, x, y, brush, 0); return;
    case 484: issue(CHORE_BRUSH_CLEAR, x, y, brush, 1); return;
    case 10: issue(CHORE_BRUSH_PAINT, x, y, brush, TERRAIN_PLAIN_PAINT, 0); return;
    case 17: issue(CHORE_BRUSH_PAINT, x, y, brush, TERRAIN_FIELD_A, 0); return;
    case 26: issue(CHORE_BRUSH_PAINT, x, y, brush, TERRAIN_FIELD_B, 0); return;
    case 49: issue(CHORE_BRUSH_PAINT, x, y, 1, TERRAIN_FIELD_C, 0); return;
    case 205: case 206: case 207: case 208:
        issue(CHORE_PLACE_ITEM, x, y, GROUND_ITEM, static_cast<uint32_t>(mode - 204),
              static_cast<uint32_t>(editor.groundItemVariant));
        editor.groundItemVariant = static_cast<int32_t>(randomBelow(16));
        return;
    case 266:
        issue(CHORE_PLACE_ITEM, x, y, GROUND_ITEM, 8, static_cast<uint32_t>(editor.groundItemVariant & 1));
        editor.groundItemVariant = static_cast<int32_t>(randomBelow(8));
        return;
    case 268:
        issue(CHORE_PLACE_ITEM, x, y, GROUND_ITEM, 10, static_cast<uint32_t>(editor.groundItemVariant));
        editor.groundItemVariant = static_cast<int32_t>(randomBelow(8));
        return;
    case 463: issue(CHORE_PLACE_ITEM, x, y, 463, 5, randomBelow(32)); return;
    case 471: issue(CHORE_PLACE_ITEM, x, y, 471, 6, 48 + randomBelow(16)); return;
    case 483: issue(CHORE_PLACE_ITEM, x, y, 483, 11, randomBelow(24)); return;
    case MODE_DELETE: issue(CHORE_WIPE_AREA, x, y, brush); return;
    case 520: case 521: case 522: case 523: case 524:
        issue(CHORE_MARK_AREA, x, y, static_cast<uint32_t>(mode), brush);
        return;
    default: break;
    }
    if (isVegetationTool(mode)) issue(CHORE_PLACE_ITEM, x, y, static_cast<uint32_t>(mode), 0, 0);
    else if (isObjectTool(mode)) issue(CHORE_PLACE_OBJECT, x, y, static_cast<uint32_t>(mode));
}

// The ground item the tool would place, shown under the pointer.
void previewTool(int32_t mode, int32_t x, int32_t y) {
    MapEditor& editor = gMapEditor;
    if (mode >= 205 && mode <= 208) {
        gMapGrid.paintGroundItemLayer(x, y, mode - 204, editor.groundItemVariant);
    } else if (mode == 266) {
        // Written back, so that the chore sends what the preview showed.
        editor.groundItemVariant &= 1;
        gMapGrid.paintGroundItemLayer(x, y, 8, editor.groundItemVariant);
    } else if (mode == 268) {
        editor.groundItemVariant &= 7;
        gMapGrid.paintGroundItemLayer(x, y, 10, editor.groundItemVariant);
    } else if (mode != 0) {
        gMapGrid.testEditorItemPlacement(x, y, mode);
    }
}

// The rebuilds of the finish: they recompute the tiles' look from the flags
// the chores set, and must be done before the map selection saves, where no
// tick runs. A direct call is safe only because no editor state is entered
// while a network session is open.
//
// The ground's sprites follow the tiles' flags only once the map upkeep's
// passes have run over the marked rows, and the map selection runs no tick:
// a map saved with them pending would carry the sprites from before the
// last strokes, and the same map opened and saved again (whose load runs
// the passes) would differ from it. So the finish runs them itself.
constexpr int32_t REBUILD_MARK_PASSES = 3;

void stampPendingGround() {
    MapGrid& grid = gMapGrid;
    grid.rebuildTerrainKindSprites(TILE_FIELD_A);
    grid.tickEditorRebuilds();
    // A tile's mark counts down by one a pass, from 3 at most: three passes
    // over every row leave nothing pending, whatever the strokes marked.
    for (int32_t pass = 0; pass < REBUILD_MARK_PASSES; ++pass) {
        gPathFinder.resetRebuildRows(1);
        grid.restampPending = 1;
        grid.terrainPending = 1;
        grid.restampStructures();
        grid.rebuildTerrainSprites();
    }
    gPathFinder.resetRebuildRows(0);
}

void finishNow(int32_t subState) {
    InGameInterface& ui = gInGameInterface;
    ui.setCommandMode(SHOT_FOG_MAP);
    ui.setCommandMode(SHOT_REBUILD_MAP);
    gMapGrid.rebuildBlockingTerrainSprites(1);
    gMapGrid.rebuildTerrainKindSprites(TERRAIN_FIELD_B);
    stampPendingGround();
    redrawWholeMinimap();
    gMapEditor.restoreLocalPlayer();
    if (gScenarioEditor.editingMap != 0) {
        gGameMode.requestState(MAP_SELECTION_STATE, 0);
        gGameMode.requestedSubState = SAVE_MODE;
    } else {
        leaveMapEditor(subState);
    }
}

}  // namespace

void MapEditor::enterEditor() {
    fogPreviewStart = 0;
    timedPreviewFlag = 0;
    for (int32_t& label : toolLabels) label = -1;
    currentMenuKind = KIND_NO_MENU;
    finishPending = -1;
    gestureFlag = 0;
    strokeSlot = -1;
    savedLocalPlayer = gMultiplayerManager.localPlayer;
    editorPlayer = 1;
}

void MapEditor::restoreLocalPlayer() {
    if (savedLocalPlayer != 0) gMultiplayerManager.localPlayer = savedLocalPlayer;
    savedLocalPlayer = 0;
}

void MapEditor::startFogPreview() {
    InGameInterface& ui = gInGameInterface;
    ui.setCommandMode(SHOT_FOG_MAP);
    // The fog chore's refog raises the session's fog-changed flag itself.
    ui.setCommandMode(SHOT_REBUILD_MAP);
    fogPreviewStart = platform::nowMs();
    timedPreviewFlag = 1;
}

void MapEditor::endFogPreview() {
    gInGameInterface.setCommandMode(SHOT_REVEAL_MAP);
    redrawWholeMinimap();
    fogPreviewStart = 0;
    timedPreviewFlag = 0;
}

void MapEditor::endFogPreviewWhenDue() {
    if (timedPreviewFlag != 0 && platform::nowMs() - fogPreviewStart >= FOG_PREVIEW_DURATION_MS) endFogPreview();
}

void onEditorToolChoice(int32_t value) {
    MapEditor& editor = gMapEditor;
    InGameInterface& ui = gInGameInterface;
    closeThreeWindows();
    if (value > 20000) {
        ui.commandMode = 0;
        startCommandMode(value - 20000);
        setToolLabel(editor);
    } else if (value >= 1 && value <= 9999) {
        ui.commandMode = 0;
        ui.setCommandMode(value);
        setToolLabel(editor);
    } else if (value >= 10000 && value <= 10006) {
        gMapGrid.editorBrushRadius = value - 9999;
    } else if (value >= 10010 && value <= 10013) {
        editor.editorPlayer = value - 10009;
        gMultiplayerManager.localPlayer = value - 10009;
    } else if (value >= 10020 && value <= 10024) {
        // 10024 is the first row: the mode that clears marks.
        static constexpr int32_t MARK_MODES[] = {521, 522, 523, 524, 520};
        gMapGrid.editorBrushRadius = EDITOR_BRUSH_MAX;
        ui.commandMode = MARK_MODES[value - 10020];
        gMinimap.restartRedraw(MINIMAP_AFTER_TOOL);
    } else if ((value >= 11001 && value <= 11004) || value == 11006 || value == 11009 || value == 11010 ||
               value == 11012 || value == 11013) {
        editor.openCategory = value;
        openEditorBuildCategory(value);
    } else if (PopupMenuEntry* menu = editorSubMenuOfValue(value); menu != nullptr) {
        gPopupMenuA.open(menu, onEditorToolChoice, SUB_MENU_X, SUB_MENU_Y, 0);
        if (value != -1) editor.currentMenuKind = editorSubMenuKindOfValue(value);
    } else if (value == -7) {
        ui.commandMode = 0;
        ui.setCommandMode(MODE_DELETE);
    } else if (value == -8) {
        if (editor.timedPreviewFlag == 0) editor.startFogPreview();
        else editor.endFogPreview();
    } else if (value == -9) {
        ui.commandMode = 0;
        // A stroke issued in the frame before may not have run yet: the
        // finish waits for this machine's queue to empty.
        editor.finishPending = FINISH_SUBSTATE;
        finishEditorWhenDrained(0);
    }
    gMouseInput.consumeClicks();
}

int32_t pendingLocalChores() {
    int32_t n = 0;
    for (const ChoreSlot& s : gMultiplayerManager.ring) n += isChoreSlotQueued(s.state) ? 1 : 0;
    return n;
}

void finishEditorWhenDrained(int32_t) {
    MapEditor& editor = gMapEditor;
    if (editor.finishPending < 0 || pendingLocalChores() != 0) return;
    const int32_t subState = editor.finishPending;
    editor.finishPending = -1;
    finishNow(subState);
}

void handleEditorMapClick(int32_t) {
    MapEditor& editor = gMapEditor;
    MouseInput& mouse = gMouseInput;
    MapView& view = gMapView;
    InGameInterface& ui = gInGameInterface;
    if (editor.finishPending >= 0) return;

    if (mouse.gesture == GESTURE_HALF_SIZE && mouse.gestureConsumed[0] != GESTURE_DONE) {
        mouse.gestureConsumed[0] = GESTURE_DONE;
        view.setHalfSize(view.halfSize != 0 ? 0 : 1);
        gDisplay.presentRequest = 2;
        gFullRedrawRequested = 1;
        editor.gestureFlag = 1;
    } else if (mouse.gesture == GESTURE_HIDE_INTERFACE && mouse.gestureConsumed[1] != GESTURE_DONE) {
        mouse.gestureConsumed[1] = GESTURE_DONE;
        gGameMode.toggleInterfaceHidden();
        editor.gestureFlag = 1;
    }

    if (view.overMap == 0) {
        mouse.resetHistory();
        return;
    }
    if (mouse.rightReleased != 0) {
        if (editor.gestureFlag == 0) {
            ui.commandMode = 0;
            if (gGameMode.state == MAP_EDITOR_STATE) gMinimap.restartRedraw(MINIMAP_AFTER_CLEAR);
            return;
        }
        editor.gestureFlag = 0;
    }
    gMapGrid.markOccludersOfTile(view.tileX, view.tileY, -1);

    if (mouse.leftDown != 0) {
        if (mouse.leftPressed == 0) {
            if (view.hoverSlot == editor.strokeSlot) return;
        } else if (mouse.x < EDITOR_PANEL_EDGE) {
            return;
        }
        editor.strokeSlot = view.hoverSlot;
        view.anchorSlot = view.hoverSlot;
        view.updateAnchorTileXY();
        issueToolChore(ui.commandMode, view.tileX, view.tileY);
        return;
    }
    editor.strokeSlot = -1;
    view.updateAnchorTileXY();
    previewTool(ui.commandMode, view.tileX, view.tileY);
}

void stepEditorToolByWheel(int32_t) {
    MapEditor& editor = gMapEditor;
    MouseInput& mouse = gMouseInput;
    if (!editor.toolChosen()) return;
    const int32_t wheel = static_cast<int32_t>(mouse.wheel);
    if (wheel != WHEEL_TOWARD_USER && wheel != WHEEL_AWAY_FROM_USER) return;
    PopupMenuEntry* menu = editorSubMenuOfKind(editor.toolLabels[LABEL_KIND]);
    if (menu == nullptr) return;
    int32_t last = 0;
    while (last + 1 < POPUP_MENU_MAX_ENTRIES && !menu[last + 1].isEnd()) ++last;
    if (last < 1) return;
    const int32_t step = wheel == WHEEL_TOWARD_USER ? 1 : -1;
    int32_t row = editor.toolLabels[LABEL_ROW];
    if (row < 1 || row > last) row = step > 0 ? 0 : last + 1;
    // At most one lap: a list of separators alone chooses nothing.
    for (int32_t k = 0; k < last; ++k) {
        row += step;
        if (row > last) row = 1;
        if (row < 1) row = last;
        if (!menu[row].isSeparator()) break;
    }
    if (menu[row].isSeparator()) return;
    PopupMenu& chosen = gPopupMenuA;
    chosen.chosenString = menu[row].string;
    chosen.chosenSection = menu[row].section;
    chosen.chosenRow = row;
    onEditorToolChoice(menu[row].value);
}

void leaveMapEditor(int32_t subState) {
    gMapEditor.restoreLocalPlayer();
    gGameMode.rememberedSubState14 = subState;
    gGameMode.requestState(GAME_STATE, 0);
    gInGameInterface.commandMode = 0;
    gFullRedrawRequested = 1;
    gDisplay.presentRequest = 1;
}

void openEditorBuildCategory(int32_t value) {
    // The editor's own list: title 241/118 and the types it offers.
    static constexpr int32_t EDITOR_SPECIALS[] = {241, 118, 9, 108, 56, 142, 143, 144, 155, -1};
    openBuildMenu(value == 11013 ? EDITOR_SPECIALS : buildCategoryList(value - 11000));
}
