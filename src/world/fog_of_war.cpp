// The fog of war, one map per player. What a player's units and structures
// see goes into that player's map only; the creatures, plants and mission
// objects of player 0 open all four. A decision is never made on what one
// machine happens to show: it reads the map of the player it is for, or the
// lowest of the four values when it has no player of its own.
#include <cstring>

#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

bool isSlot(int32_t slot) { return slot >= 0 && slot < MAP_TILE_COUNT; }

}  // namespace

uint8_t* MapGrid::fogOf(int32_t player) { return player >= 1 && player <= FOG_PLAYERS ? fog[player - 1] : nullptr; }

const uint8_t* MapGrid::fogOf(int32_t player) const {
    return player >= 1 && player <= FOG_PLAYERS ? fog[player - 1] : nullptr;
}

uint8_t MapGrid::sharedFog(int32_t slot) const {
    if (!isSlot(slot)) return FOG_UNSEEN;
    uint8_t lowest = fog[0][slot];
    for (int32_t p = 1; p < FOG_PLAYERS; ++p) {
        if (fog[p][slot] < lowest) lowest = fog[p][slot];
    }
    return lowest;
}

const uint8_t* MapGrid::viewedFog() const {
    const uint8_t* map = fogOf(gMultiplayerManager.localPlayer);
    return map != nullptr ? map : fog[0];
}

void MapGrid::lowerFog(int32_t player, int32_t slot, uint8_t value) {
    if (!isSlot(slot)) return;
    if (player == 0) {
        for (uint8_t* map : fog) {
            if (value < map[slot]) map[slot] = value;
        }
        return;
    }
    uint8_t* map = fogOf(player);
    if (map != nullptr && value < map[slot]) map[slot] = value;
}

void MapGrid::setFog(int32_t player, int32_t slot, uint8_t value) {
    if (!isSlot(slot)) return;
    noteFogRaised();
    if (player == 0) {
        for (uint8_t* map : fog) map[slot] = value;
        return;
    }
    uint8_t* map = fogOf(player);
    if (map != nullptr) map[slot] = value;
}

void MapGrid::refogSquare(int32_t player, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > MAP_SIZE - 1) x1 = MAP_SIZE - 1;
    if (y1 > MAP_SIZE - 1) y1 = MAP_SIZE - 1;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            if (MapView::isOnMap(x, y)) setFog(player, MapView::tileToSlot(x, y), FOG_UNSEEN);
        }
    }
    gGameSession.fogChanged = 1;
}

void MapGrid::fillFog(uint8_t value) {
    std::memset(fog, value, sizeof fog);
    noteFogRaised();
}
