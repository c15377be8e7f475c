/*
 * Checks the words of each map-editing command, turns the tile into a slot where the grid wants
 * one, and hands the work to gMapGrid. The grid's operations return nothing and ignore bad
 * arguments silently, so the limits are tested here too, to give the caller a result. True means
 * the command was accepted, not that a tile changed. Brush and paint strokes also share one
 * follow-up that requests the redraws.
 */
#include "world/map_commands.h"

#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"

namespace map_commands {

namespace {

constexpr int32_t RADIUS_INDEX_LAST = 7;
constexpr int32_t MINIMAP_AFTER_BRUSH = 2;

// Must pass before tileToSlot is called. In row 0 the tile x = 249 is on the diamond (1 + 499 =
// 500), x = 248 is not (3 + 499 = 502).
bool validArea(int32_t x, int32_t y, int32_t radius) {
    return isDiamondTile(x, y) && radius >= 0 && radius <= RADIUS_INDEX_LAST;
}

bool validPlayer(int32_t player) { return player >= 0 && player < MAP_PLAYERS; }

// The ground around a stroke is redrawn, the editor's passes follow, and
// the minimap draws itself again.
void afterStroke(int32_t x, int32_t y) {
    gPathFinder.markRebuildArea(BRUSH_REBUILD_RADIUS, x, y);
    gMapGrid.groundItemPlaced = 1;
    gMinimap.restartRedraw(MINIMAP_AFTER_BRUSH);
}

// Keep in step with the list in map_brushes.cpp: a kind accepted only here would report success
// and paint nothing.
bool isPaintKind(uint32_t kind) {
    return kind == TILE_ITEM || kind == TILE_GROUND_1 || kind == TILE_GROUND_2 || kind == TILE_FIELD_A ||
           kind == TILE_FIELD_B || kind == TILE_EMITTER;
}

}  // namespace

bool wipeArea(int32_t x, int32_t y, int32_t radius) {
    if (!validArea(x, y, radius)) return false;
    gMapGrid.wipeArea(x, y, radius);
    return true;
}

bool brush(int32_t x, int32_t y, int32_t radius, int32_t mode) {
    // The mode is settled here because the else branch below takes whatever is not clear as
    // blocking.
    if (!validArea(x, y, radius) || (mode != BRUSH_MODE_CLEAR && mode != BRUSH_MODE_BLOCKING)) return false;
    const int32_t slot = MapView::tileToSlot(x, y);
    if (mode == BRUSH_MODE_CLEAR) gMapGrid.brushClearTerrain(slot, y, radius);
    else gMapGrid.brushPaintBlocking(slot, y, radius);
    afterStroke(x, y);
    return true;
}

bool paint(int32_t player, int32_t x, int32_t y, int32_t radius, uint32_t kind, int32_t value) {
    if (!validArea(x, y, radius) || !validPlayer(player)) return false;
    const bool detail = value == 2 || value == 16 || value == 32 || value == 64;
    // An unknown kind is still accepted when the value names a ground detail.
    if (!isPaintKind(kind) && !detail) return false;
    gMapGrid.brushPaintTerrain(player, MapView::tileToSlot(x, y), y, radius, kind, value);
    afterStroke(x, y);
    return true;
}

bool areaMark(int32_t player, int32_t x, int32_t y, int32_t value, int32_t radius) {
    if (!validArea(x, y, radius) || !validPlayer(player) || value < 8 || value > 39) return false;
    gMapGrid.brushSetAreaMark(player, MapView::tileToSlot(x, y), y, value, radius);
    return true;
}

bool fog(int32_t player, int32_t x, int32_t y, int32_t radius, int32_t mode) {
    // The whole-map modes (342, 343) change every tile and take no tile of their own.
    const bool wholeMap = mode == 342 || mode == 343;
    // The whole-map modes still need a radius index of 0 to 7, since setFogAround refuses others
    // in every mode.
    const bool area = wholeMap ? radius >= 0 && radius <= RADIUS_INDEX_LAST : validArea(x, y, radius);
    if (!area || !validPlayer(player) || mode < 340 || mode > 343) return false;
    gMapGrid.setFogAround(player, x, y, radius, mode);
    return true;
}

}  // namespace map_commands
