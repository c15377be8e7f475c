// Building at a tile: the build command's and the corridor line's entry to
// the grid's placement, with the price and the ground cleared first.
#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "net/multiplayer_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/minimap.h"
#include "world/structure_grid_helpers.h"
#include "world/structure_grid_tables.h"
#include "world/vegetation_manager.h"

using namespace structure_grid;

namespace {

constexpr int32_t FIRST_BUILD_ITEM = 350;
constexpr int32_t LAST_BUILD_ITEM = 549;
constexpr int32_t ITEM_CORRIDOR_PIECE = 442;
constexpr int32_t ITEM_EDITOR_FACING = 492;
constexpr int32_t ITEM_FIRST_FIXED_FACING = 493;
constexpr int32_t ITEM_LAST_FIXED_FACING = 499;
constexpr int32_t TYPE_AIRLOCK = 98;
constexpr int32_t EDITOR_STATE = 12;
constexpr int32_t CORRIDOR_LINE_ARG = 15;
constexpr int32_t BASE_DISTANCE_RADIUS = 80;
constexpr int32_t CREATE_HEIGHT = 8;
constexpr int32_t MINIMAP_FULL_REDRAW = 1;

// A corridor line relabels the zones once, after its last piece, when
// one of its pieces laid floor.
bool corridorLineRuns = false;
bool corridorLineLaidFloor = false;

// The footprint lies whole on the map (and on the playable part of it).
bool footprintOnMap(const MapGrid& g, int32_t x, int32_t y, int32_t size) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t t = tileSlot(x + dx, y + dy);
            if (t < 0 || (g.tileFlags[t] & TILE_OFF_MAP) != 0) return false;
        }
    }
    return true;
}

// What a build costs: a piece price times the pieces placed, or the whole
// price once.
struct BuildCost {
    int64_t credits = 0;
    int64_t gas = 0;
};

BuildCost costOf(const StructureTypeDef& d, int32_t player, int32_t count) {
    return {static_cast<int64_t>(d.getCreditCost(player)) * count, static_cast<int64_t>(d.getGasCost(player)) * count};
}

// The ground under a square made ready: replaceable structures go (unless
// keepStructures), low plants go, and the ground detail loses 0x2.
void clearSquare(MapGrid& g, int32_t x, int32_t y, int32_t size, bool keepStructures) {
    for (int32_t dy = 0; dy < size; ++dy) {
        for (int32_t dx = 0; dx < size; ++dx) {
            const int32_t t = tileSlot(x + dx, y + dy);
            if (t < 0) continue;
            if (!keepStructures) {
                const int32_t s = g.structureIndex[t];
                const StructureTypeDef* e = defOfStructure(s);
                if (e != nullptr && e->replaceable != 0) gStructureManager.removeStructure(s);
            }
            if ((g.tileFlags[t] & TILE_PLANT_LOW) != 0) gVegetationManager.removeAtTile(t);
            g.groundDetail[t] &= static_cast<uint8_t>(~0x2u);
        }
    }
}

// The player's older structures of a type that allows one each: they stop,
// their sight goes and they leave their groups (state 3), so that the
// search for the next passes them over.
void retireOlderOfType(int32_t player, int32_t type) {
    for (int32_t guard = 0; guard < STRUCTURE_SLOTS; ++guard) {
        const int32_t s = gStructureManager.findFirstOfType(player, type);
        StructureRecord* r = structureOf(s);
        if (r == nullptr || !isLiveState(r->state)) return;
        r->operating = 0;
        r->requestSightRefreshNearby();
        refogAroundStructure(s);
        gStructureManager.detachLinks(s);
    }
}

// A member of the group laid walkable floor (occupancy modes 1, 3, 4).
bool groupLaysFloor(int32_t main) {
    const StructureRecord* head = structureOf(main);
    if (head == nullptr) return false;
    for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
        const StructureRecord* member = structureOf(head->linkSlots[k]);
        if (member == nullptr || member->serial != head->linkSerials[k]) continue;
        const StructureTypeDef* d = member->def() != nullptr ? member->def() : structureTypeDef(member->type());
        if (d != nullptr && occupancyLaysFloor(d->tag1003Value)) return true;
    }
    return false;
}

}  // namespace

int32_t MapGrid::buildStructure(int32_t player, int32_t x, int32_t y, int32_t item, int32_t footprint,
                                int32_t shapeArg, int32_t test, int32_t appearanceAction, int32_t appearanceFrame) {
    // A command's words are the same on both machines, so the same command
    // is refused on both: an item without a type, a footprint not the
    // type's (the game's own conversions choose theirs, at most 20), a
    // square leaving the map.
    placementBlocked = PLACEMENT_BLOCKED;
    const StructureTypeDef* d =
        item >= FIRST_BUILD_ITEM && item <= LAST_BUILD_ITEM ? structureDefForItemId(item) : nullptr;
    if (d == nullptr) return 0;
    const int32_t type = itemIdToStructureType(item);
    if (test >= 0 && (footprint != d->footprint || footprint < 1)) return 0;
    if (footprint < 0 || footprint > FOOTPRINT_MAX_SIZE) return 0;
    if (!footprintOnMap(*this, x, y, footprint)) return 0;
    PlayerRecord* owner = gGameSession.player(player);

    if (test >= 0) {
        testStructurePlacement(player, x, y, item, 0, footprint, 1, PLACEMENT_IN_COMMAND);
        if (placementBlocked != PLACEMENT_FREE) return 0;
        int32_t count = placeableParts;
        if (d->groupPrice == 0) count = 1;
        // Every build is paid for when it falls due, and one the player
        // cannot pay then fails alike on both machines.
        if (gGameMode.state != EDITOR_STATE && owner != nullptr) {
            const BuildCost cost = costOf(*d, player, count);
            if (cost.credits > owner->credits || (cost.gas > 0 && cost.gas > owner->gas)) {
                placementBlocked = PLACEMENT_UNPAID;
                return 0;
            }
            gGameSession.chargeBuildCost(player, item, count);
        }
    }
    placementBlocked = PLACEMENT_FREE;

    clearSquare(*this, x, y, footprint, false);
    const bool corridorPiece = item == ITEM_CORRIDOR_PIECE;
    if (d->isAllowedForPlayer(player) != 0) {
        for (int32_t k = 1; k < d->groupCount && k < STRUCTURE_GROUP_ENTRIES; ++k) {
            const StructureGroupEntry& e = d->group[k];
            const StructureTypeDef* p = structureTypeDef(e.type);
            if (p != nullptr) clearSquare(*this, x + e.dx, y + e.dy, footprintOf(*p), corridorPiece);
        }
    }
    if (d->ownedPriceRule != 0) retireOlderOfType(player, type);

    const int32_t main = placeStructure(player, x, y, type, footprint, shapeArg, CREATE_HEIGHT, 0, appearanceAction,
                                        appearanceFrame);
    if (StructureRecord* head = structureOf(main)) {
        // The group remembers the item it was built from.
        for (int32_t k = 0; k < STRUCTURE_LINKS; ++k) {
            StructureRecord* member = structureOf(head->linkSlots[k]);
            if (member != nullptr && member->serial == head->linkSerials[k])
                member->buildItemId = static_cast<uint16_t>(item);
        }
        if (item == ITEM_EDITOR_FACING) head->sprite.facing = static_cast<int16_t>(((editorFacing % 8) + 8) % 8);
        if (item >= ITEM_FIRST_FIXED_FACING && item <= ITEM_LAST_FIXED_FACING)
            head->sprite.facing = static_cast<int16_t>(item - ITEM_EDITOR_FACING);
    }

    if (player >= 0 && player < STRUCTURE_PLAYERS) gStructureManager.networkDirty[player] = 1;
    gPathFinder.zonesDirty = 1;
    // New floor is walked on as it stands: a colonist sent in at once finds
    // its way, with no wait for the zones' next periodic relabel. The editor
    // relabels on its own.
    if (gGameMode.state != EDITOR_STATE && groupLaysFloor(main)) {
        if (corridorLineRuns) corridorLineLaidFloor = true;
        else gPathFinder.relabelZones(1);
    }
    gMinimap.restartRedraw(MINIMAP_FULL_REDRAW);
    if (d->placementFlags == TILE_FIELD_A) collectEmitterTiles();
    if (gMultiplayerManager.sessionOpen == 0) groundItemPlaced = 1;
    if (player >= 0 && player < MAP_PLAYERS) gPathFinder.updateBaseDistance(x, y, BASE_DISTANCE_RADIUS, player);
    playMessageChime(player, item);
    return main;
}

void MapGrid::buildCorridorLine(int32_t player, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t, int32_t) {
    if (tileSlot(x0, y0) < 0 || tileSlot(x1, y1) < 0) return;
    const int32_t steps = (x1 > x0 ? x1 - x0 : x0 - x1) + (y1 > y0 ? y1 - y0 : y0 - y1) + 1;
    int32_t x = x0;
    int32_t y = y0;
    corridorLineSteps = 0;
    struct LineScope {
        LineScope() {
            corridorLineRuns = true;
            corridorLineLaidFloor = false;
        }
        ~LineScope() {
            corridorLineRuns = false;
            if (corridorLineLaidFloor) gPathFinder.relabelZones(1);
            corridorLineLaidFloor = false;
        }
        LineScope(const LineScope&) = delete;
        LineScope& operator=(const LineScope&) = delete;
    } lineScope;
    for (int32_t guard = 0; guard < steps && (x != x1 || y != y1); ++guard) {
        ++corridorLineSteps;
        // An airlock on the line's 2 x 2 gives way to a piece of its own.
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t t = tileSlot(x + k % 2, y + k / 2);
            const int32_t s = t >= 0 ? structureIndex[t] : 0;
            StructureRecord* airlock = structureOf(s);
            if (airlock == nullptr || airlock->type() != TYPE_AIRLOCK) continue;
            const int32_t ax = airlock->tileX;
            const int32_t ay = airlock->tileY;
            gStructureManager.removeStructure(s);
            buildStructure(player, ax, ay, ITEM_CORRIDOR_PIECE, 1, CORRIDOR_LINE_ARG, 0);
            if (placementBlocked == PLACEMENT_UNPAID) return;
        }
        buildStructure(player, x, y, ITEM_CORRIDOR_PIECE, 1, CORRIDOR_LINE_ARG, 0);
        if (placementBlocked == PLACEMENT_UNPAID) return;
        if (x != x1) x += x1 > x ? 1 : -1;
        if (y != y1) y += y1 > y ? 1 : -1;
    }
}
