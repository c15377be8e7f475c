// The survey of the hostile peeps and robots near each player's base, which
// the weapon cells' refill requests read: every quarter of an hour, inside
// the world tick, from the players' base-distance maps.
#include <cstdint>

#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/skirmish_detail.h"
#include "session/skirmish_players.h"
#include "world/map_grid.h"

namespace {

// How far from its structures a unit still counts as near the base.
constexpr int16_t NEAR_BASE_LEVEL = 10;

bool isPresent(const PeepRecord& unit) {
    return (unit.state == PEEP_NEW || unit.state == PEEP_LIVE) && unit.dead == 0 && unit.dying == 0 &&
           unit.cell > 0 && unit.cell < MAP_TILE_COUNT;
}

void countNear(const PeepRecord& unit, int32_t* counts) {
    if (!isPresent(unit)) return;
    for (int32_t n = skirmish::FIRST_PLAYER; n <= skirmish::LAST_PLAYER; ++n) {
        if (unit.owner == n || gSkirmishPlayers.areHostile(unit.owner, n) == 0) continue;
        const int16_t level = gMapGrid.baseDistance[n][unit.cell];
        if (level >= 1 && level <= NEAR_BASE_LEVEL) ++counts[n];
    }
}

}  // namespace

void SkirmishPlayers::surveyHostileUnits() {
    int32_t counts[PLAYER_RECORDS] = {};
    for (int32_t slot = 1; slot < PEEP_SLOTS; ++slot) countNear(gPeepManager.peeps[slot], counts);
    for (int32_t slot = 1; slot < ROBOT_SLOTS; ++slot) countNear(gPeepManager.robots[slot], counts);
    for (int32_t n = 0; n < PLAYER_RECORDS; ++n) gGameSession.hostileUnitsNearBase[n] = counts[n];
}
