// The map editor's chores: terrain, vegetation, ground items, creatures,
// marks and the fog. Every use of them is the editor's, on a one-player
// machine: in a running game or a session they do nothing, so that a peer
// never wipes terrain or spawns creatures, and the fog of a session never
// changes at different ticks on the two machines. The corridor line is the
// exception: the game's own corridor drag lays it too.
#include <cstdint>

#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "net/chore_checks.h"
#include "net/chore_execute.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "world/map_commands.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/minimap.h"

using namespace chore_checks;

namespace {

void acted() { gMultiplayerManager.choreResult = 1; }

// The editor's map selection and its new-map name reveal the whole map on
// their way into the editor, a frame before state 12.
constexpr int32_t STATE_EDITOR_MAP_SELECTION = 101;
constexpr int32_t STATE_NEW_MAP_NAME = 124;
constexpr int32_t MINIMAP_AFTER_BRUSH = 2;
constexpr int32_t AREA_MARK_FIRST = 520;
constexpr int32_t AREA_MARK_LAST = 524;
// The brush stores its value less 8: mode 520 is value 8, which clears.
constexpr int32_t AREA_MARK_TO_BRUSH = 512;

// Ground items by their map item id; every other item is vegetation.
bool isGroundItem(int32_t item) { return item == 20 || item == 463 || item == 471 || item == 483; }

struct FlyItem {
    int32_t item;
    int32_t flyType;
};
constexpr FlyItem FLY_ITEMS[] = {{50, 55}, {504, 57}, {509, 68}, {445, 69}, {533, 78}};

struct PeepItem {
    int32_t item;
    int32_t kind;
};
constexpr PeepItem PEEP_ITEMS[] = {{490, 48}, {491, 52}, {500, 57}, {503, 59}, {505, 61},
                                   {506, 62}, {507, 63}, {508, 64}, {514, 67}};
constexpr int32_t ITEM_LAVA_BEETLE = 507;
constexpr int32_t KIND_LAVA_BEETLE = 63;
constexpr int32_t ITEM_BEACON = 445;
constexpr int32_t ITEM_NUMBERED_BEACON = 533;

bool editing() { return gMultiplayerManager.sessionOpen == 0 && inEditor(); }

// The rebuild of a changed area, the editor's passes and the minimap.
void afterEdit(int32_t x, int32_t y) {
    gPathFinder.markRebuildArea(BRUSH_REBUILD_RADIUS, x, y);
    gMapGrid.groundItemPlaced = 1;
    gMinimap.restartRedraw(MINIMAP_AFTER_BRUSH);
}

void rebuildMapArea() {
    const int32_t x = chore_checks::word(0);
    const int32_t y = chore_checks::word(1);
    if (chore_checks::word(3) == 0) {
        // The playable size: one of the sizes the map knows, else nothing.
        if (!gMapGrid.setPlayableSize(x)) return;
        gMapGrid.requestRebuild();
    } else {
        if (!isDiamondTile(x, y)) return;
        afterEdit(x, y);
    }
    acted();
}

void buildCorridorLine() {
    const int32_t x0 = chore_checks::word(0);
    const int32_t y0 = chore_checks::word(1);
    const int32_t x1 = chore_checks::word(2);
    const int32_t y1 = chore_checks::word(3);
    if (issuer() == 0 || !isDiamondTile(x0, y0) || !isDiamondTile(x1, y1)) return;
    gMapGrid.buildCorridorLine(issuer(), x0, y0, x1, y1, chore_checks::word(4), chore_checks::word(5));
    acted();
}

void placeItem() {
    const int32_t x = chore_checks::word(0);
    const int32_t y = chore_checks::word(1);
    const int32_t item = chore_checks::word(2);
    if (!isDiamondTile(x, y)) return;
    const int32_t placed = isGroundItem(item) ? gMapGrid.placeGroundItem(x, y, chore_checks::word(3), chore_checks::word(4))
                                              : gMapGrid.placeVegetationItem(x, y, item);
    if (placed != 0) acted();
}

void markArea() {
    const int32_t mode = chore_checks::word(2);
    if (mode < AREA_MARK_FIRST || mode > AREA_MARK_LAST) return;
    if (map_commands::areaMark(issuer(), chore_checks::word(0), chore_checks::word(1), mode - AREA_MARK_TO_BRUSH,
                               chore_checks::word(3)))
        acted();
}

void placeObject() {
    const int32_t x = chore_checks::word(0);
    const int32_t y = chore_checks::word(1);
    const int32_t item = chore_checks::word(2);
    if (!isDiamondTile(x, y)) return;
    const int32_t cell = MapView::tileToSlot(x, y);
    if (!isMapCell(cell)) return;
    // Only the lava beetle goes on field B, and only there.
    const bool fieldB = (gMapGrid.tileFlags[cell] & TILE_FIELD_B) != 0;
    if (fieldB != (item == ITEM_LAVA_BEETLE)) return;
    const int32_t height = gMapGrid.getSurfaceHeight(cell);
    for (const FlyItem& f : FLY_ITEMS) {
        if (f.item != item) continue;
        int32_t number = 0;
        if (item == ITEM_BEACON) number = gFlyPool.nextFreeMarker69Number();
        if (item == ITEM_NUMBERED_BEACON) number = gFlyPool.nextFreeMarker78Number();
        if (gFlyPool.createFly(0, x * 8, y * 8, height, x * 8, y * 8, height, f.flyType, number) != 0) acted();
        return;
    }
    for (const PeepItem& p : PEEP_ITEMS) {
        if (p.item != item) continue;
        if (gPeepManager.createPeep(0, x * 8, y * 8, height, p.kind) == 0) return;
        // One draw of the main cursor for the beetles' first countdown,
        // while the list has room.
        if (p.kind == KIND_LAVA_BEETLE) gPeepManager.registerLavaBeetleSpawnPoint(cell);
        acted();
        return;
    }
}

void setFog() {
    const int32_t state = gGameMode.state;
    if (gMultiplayerManager.sessionOpen != 0 ||
        (state != EDITOR_STATE && state != STATE_EDITOR_MAP_SELECTION && state != STATE_NEW_MAP_NAME))
        return;
    // Always the issuing player's fog.
    if (issuer() != 0 && map_commands::fog(issuer(), chore_checks::word(0), chore_checks::word(1),
                                           chore_checks::word(2), chore_checks::word(3)))
        acted();
}

}  // namespace

void executeMapEditing(int32_t choreType) {
    if (choreType == CHORE_SET_FOG) {
        setFog();
        return;
    }
    // A corridor line is also the game's own drag of corridors, paid by the
    // piece: in a game and in a session too.
    if (choreType == CHORE_BUILD_CORRIDOR_LINE) {
        buildCorridorLine();
        return;
    }
    if (!editing()) return;
    const int32_t x = chore_checks::word(0);
    const int32_t y = chore_checks::word(1);
    switch (choreType) {
    case CHORE_WIPE_AREA:
        if (map_commands::wipeArea(x, y, chore_checks::word(2))) acted();
        break;
    case CHORE_BRUSH_CLEAR:
        if (map_commands::brush(x, y, chore_checks::word(2), chore_checks::word(3))) acted();
        break;
    case CHORE_BRUSH_PAINT:
        if (issuer() != 0 && map_commands::paint(issuer(), x, y, chore_checks::word(2), gMultiplayerManager.choreArgs[3],
                                                 chore_checks::word(4)))
            acted();
        break;
    case CHORE_REBUILD_MAP_AREA: rebuildMapArea(); break;
    case CHORE_PLACE_ITEM: placeItem(); break;
    case CHORE_MARK_AREA: markArea(); break;
    case CHORE_PLACE_OBJECT: placeObject(); break;
    default: break;
    }
}
