/*
 * Runs the two screens that start a new map: one picks its size and makes the empty world at once,
 * the other takes its name and goes on to editing. Each has an enter function that loads the
 * background, a run function that redraws the screen each frame and a handler for its buttons. The
 * world made by the first screen is already in the shared managers when the second one runs, so
 * the name step only changes the state and the editor's flags.
 */
#include <cstdio>

#include "app/call_trace.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/interface_colours.h"
#include "editor/scenario_editor.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "gfx/render_target.h"
#include "gfx/text_drawer.h"
#include "platform/files.h"
#include "screens/front_end.h"
#include "screens/front_end_colours.h"
#include "screens/front_end_screens.h"
#include "screens/in_game_interface.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "ui/dialog_window.h"
#include "ui/layout_manager.h"
#include "ui/screen_layout.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"

namespace {

constexpr int32_t MAP_NAME_FIELD = 2;
constexpr int32_t MAP_EDIT_COMMAND_MODE = 342;
constexpr int32_t MINIMAP_ROWS = 100;

struct SizeButton {
    int32_t id;
    int32_t size;
};
// Button id and the size it hands to setPlayableSize: 93 gives 200, 96 gives 500.
constexpr SizeButton SIZE_BUTTONS[] = {{93, 200}, {94, 300}, {95, 400}, {96, 500}};

void drawTitle(int32_t string) {
    // The text target is shared by all drawing, so it is put back after the title.
    int32_t previous = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawTableString(FRONT_END_LABELS, string, gLayoutManager.originX, gLayoutManager.originY + 50, 800,
                                FRONT_END_WHITE, 15, 0);
    gTextDrawer.textTarget = previous;
}

void redrawMinimapRows() {
    gMinimap.drawTerrainRows(0, MINIMAP_ROWS);
    gMinimap.drawRowsHook(0, MINIMAP_ROWS);
}

}  // namespace

// A null name, one isSafeName refuses, or one for which buildPath gives 0 with ".map" added is not
// usable.
bool isUsableMapName(const char* name) {
    if (name == nullptr || !platform::isSafeName(name)) return false;
    // The 8 spare bytes hold ".map" and the terminator; snprintf cuts anything longer.
    char file[TEXT_FIELD_BYTES + 8];
    std::snprintf(file, sizeof file, "%s.map", name);
    return gFileService.buildPath(FOLDER_MAPS, file) != 0;
}

void enterNewMapSize() {
    loadScreenBackground("background_editors.tgx");
    gFrontEnd.hintIndex = -1;
}

void runNewMapSize() {
    if (!frontEndSettled()) return;
    drawScreenBackground();
    drawTitle(97);
}

// The new world is the set-up of the map editor's game before its first
// tick, like a load: it is made here directly.
void handleNewMapSize(int32_t id) {
    for (const SizeButton& b : SIZE_BUTTONS) {
        if (b.id != id) continue;
        gMainDialogWindow.close();
        gGameSession.clearPlayersAndTail();
        // The reset and the new size come first, so that the passability, the zones and the
        // minimap rows are worked out from the new world and not the one before it.
        gMapGrid.resetWorld();
        gMapGrid.setPlayableSize(b.size);
        gPathFinder.rebuildAllPassability();
        gPathFinder.relabelZones(1);
        gMapGrid.requestRebuild();
        redrawMinimapRows();
        gMapView.clampScroll();
        gMissionManager.landscapeTheme = 0;
        gGameMode.requestState(124, 0);
    }
    gMouseInput.consumeClicks();
}

void enterNewMapName() {
    loadScreenBackground("background_editors.tgx");
    gFrontEnd.hintIndex = -1;
    // The lock is off while the field is cleared and activated, then set again; handleNewMapName
    // lifts it once a name is accepted.
    gTextEntryManager.locked = 0;
    gTextEntryManager.clearField(MAP_NAME_FIELD);
    gTextEntryManager.activateField(MAP_NAME_FIELD);
    gTextEntryManager.caretToEnd();
    gTextEntryManager.locked = 1;
}

void runNewMapName() {
    if (!frontEndSettled()) return;
    drawScreenBackground();
    drawTitle(119);
    int32_t ox = gLayoutManager.originX;
    int32_t oy = gLayoutManager.originY;
    int32_t previous = gDraw2D.toBackBuffer;
    gDraw2D.toBackBuffer = 0;
    // The name is drawn by hand inside this box: its text starts 7 right of and 6 below the
    // corner, at 226, 205.
    gDraw2D.drawRectOutline(ox + 219, oy + 199, ox + 581, oy + 228, COLOUR_PANEL_DARK);
    gDraw2D.toBackBuffer = previous;
    int32_t previousTarget = gTextDrawer.textTarget;
    gTextDrawer.textTarget = TARGET_DISPLAY;
    gTextDrawer.drawString(gTextEntryManager.fieldText(MAP_NAME_FIELD), ox + 226, oy + 205, 0, FRONT_END_WHITE,
                           gTextEntryManager.font[MAP_NAME_FIELD], 0, 0);
    gTextDrawer.textTarget = previousTarget;
}

// Button 111 shows, and acts, only while the field holds a name a map file
// can have.
void drawNewMapNameButton(int32_t) {
    if (isUsableMapName(gTextEntryManager.fieldText(MAP_NAME_FIELD))) drawControlSpriteToScreen(0);
}

void handleNewMapName(int32_t id) {
    // The name is tested again here because the draw only leaves out the button's picture; its
    // control can still be clicked.
    if (id == 111 && isUsableMapName(gTextEntryManager.fieldText(MAP_NAME_FIELD))) {
        gGameMode.requestState(12, 0);
        gScenarioEditor.mapLoaded = 1;
        app::traceCall("InGameInterface::setCommandMode", MAP_EDIT_COMMAND_MODE);
        gInGameInterface.setCommandMode(MAP_EDIT_COMMAND_MODE);
        redrawMinimapRows();
        gScenarioEditor.editingMap = 1;
        gTextEntryManager.locked = 0;
    }
    // The clicks are used up even when the name is refused.
    gMouseInput.consumeClicks();
}
