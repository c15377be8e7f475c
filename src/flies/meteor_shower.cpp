// Meteor showers over the mission player's settlement. The centre is taken
// from player 1 on every machine: the local player differs between the two
// machines of a network game, and with it the number of draws.
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t TICKS_PER_DAY = 4800;
constexpr int32_t FLY_TYPE_METEOR = 7;
constexpr int32_t METEOR_START_HEIGHT = 1000;
constexpr int32_t METEOR_RUN_EAST = 500;
constexpr int32_t METEOR_SPREAD = 480;

}  // namespace

void MeteorShower::update() {
    // An interval of 0 stops everything, including the countdown and a shower already under way.
    const int32_t interval = static_cast<int32_t>(gGameSession.tail.gameOptionWords[GAME_OPTION_METEOR_SHOWERS]);
    if (interval == 0) return;
    // Reloading takes a tick of its own: an interval of 2 loads 9600, and the shower starts 9600
    // ticks later.
    if (countdown == 0) {
        // A huge setting from a file still gives a countdown that ends.
        const int64_t ticks = static_cast<int64_t>(interval) * TICKS_PER_DAY;
        countdown = ticks > 0 && ticks <= INT32_MAX ? static_cast<int32_t>(ticks) : INT32_MAX;
    } else if (--countdown == 0) {
        const int32_t s = gStructureManager.pickRandomStructure(MISSION_PLAYER);
        if (s != 0) {
            const StructureRecord& r = gStructureManager.records[s];
            // Meteors run 500 pixels east, so -460 centres their landings 40 pixels east of the
            // structure. The drift below lowers y by one every second tick and makes up the 200 in
            // about 400 ticks.
            centreX = r.tileX * 8 - 460;
            centreY = r.tileY * 8 + 200;
        } else {
            // Without a structure the centre is a random tile of the playable square in the middle
            // of the map. The range check also keeps the modulo from dividing by zero.
            const int32_t p = gMapGrid.playableSize >= 1 && gMapGrid.playableSize <= MAP_SIZE ? gMapGrid.playableSize
                                                                                            : MAP_SIZE;
            const int32_t r1 = gRandomTable.next();
            const int32_t r2 = gRandomTable.next();
            centreX = (r1 % p + (MAP_SIZE - p) / 2) * 8;
            centreY = (r2 % p + (MAP_SIZE - p) / 2) * 8;
        }
        phaseTicks = gRandomTable.next() % 200 + 1;
        phase = 1;
        nextMeteor = 0;
        meteorsLeft = 1;
        driftToggle = 1;
    }

    // A phase past the table means no shower is running.
    if (phase < 0 || phase >= METEOR_PHASES) return;
    const int32_t entry = METEOR_PHASE_TABLE[phase];
    if (entry == 0) return;
    if (driftToggle != 0) {
        --driftToggle;
    } else {
        driftToggle = 1;
        ++centreX;
        --centreY;
    }
    // The start sets nextMeteor to 0, so the first meteor can fall on that same tick. Later gaps
    // are 1 to 15 ticks.
    if (--nextMeteor < 1 && meteorsLeft > 0) {
        nextMeteor = gRandomTable.next() % 15 + 1;
        --meteorsLeft;
        const int32_t rx = gRandomTable.next();
        const int32_t ry = gRandomTable.next();
        const int32_t x = centreX + rx % METEOR_SPREAD - METEOR_SPREAD / 2;
        const int32_t y = centreY + ry % METEOR_SPREAD - METEOR_SPREAD / 2;
        gRandomTable.skip();  // drawn and never used
        // The modulo comes first: an entry of 10 gives 0 to 9, then 0 to 3.
        const int32_t parameter = gRandomTable.next() % entry / 3;
        gFlyPool.createFly(0, x, y, METEOR_START_HEIGHT, x + METEOR_RUN_EAST, y, 0, FLY_TYPE_METEOR, parameter);
    }
    if (--phaseTicks < 1) {
        phaseTicks = gRandomTable.next() % 100 + 1;
        ++phase;
        // The table entry is the new phase's meteor quota and replaces what was left of the old
        // one; the first phase has just one meteor.
        meteorsLeft = phase < METEOR_PHASES ? METEOR_PHASE_TABLE[phase] : 0;
    }
}
