// The splashes of a walking peep on splash ground: part of the walking
// step, so that every machine draws the same random values and makes the
// same flies whatever its view shows.
#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_splash.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t SPLASH_FLY = 41;
constexpr int32_t SPLASH_HEIGHT = 8;
constexpr int32_t SPLASH_RESTART = 12;
constexpr int32_t SPLASH_RESTART_SPREAD = 8;
constexpr int32_t ONE_SPLASH_BELOW_SIZE = 3;

}  // namespace

void PeepRecord::runSplashCountdown() {
    // Only a peep that would cast a shadow here splashes.
    if (hidden != 0 || concealed != 0 || partObjectAttached != 0 || golfMarkerState != 0) return;
    const PeepKindDef* def = kindDef();
    const int32_t size = def != nullptr ? def->shadowSize : 0;
    if (fadeLevel >= 16 || size <= 0 || noShadow != 0) return;
    if (cell <= 0 || cell >= MAP_TILE_COUNT || (gMapGrid.tileFlags[cell] & TILE_SPLASH_GROUND) == 0) return;
    --slimeCountdown;
    if (slimeCountdown >= 0) return;
    slimeCountdown = static_cast<int16_t>(SPLASH_RESTART + gRandomTable.next() % SPLASH_RESTART_SPREAD);
    if (gRandomTable.next() % 4 == 0) return;
    if (size < ONE_SPLASH_BELOW_SIZE) {
        gFlyPool.createFlyAt(owner, pixelX, pixelY, SPLASH_HEIGHT, SPLASH_FLY, 0);
        return;
    }
    const int32_t spread = 6 * size;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t r = gRandomTable.next();
        gFlyPool.createFlyAt(owner, pixelX + r % spread - 3 * size, pixelY + (r / 256) % spread - 3 * size,
                             SPLASH_HEIGHT, SPLASH_FLY, 0);
    }
}
