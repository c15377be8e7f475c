/*
 * Opens the sample map in a freshly reset game, gives the listed players credits, moves each
 * requested site to a free spot and saves the result as a new map. The work goes through the
 * global session and grid, which are reset again after the save so that nothing of it reaches the
 * next test.
 */
#include "support/duel_map.h"

#include "app/definitions.h"
#include "gfx/text_table.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/simulation_run.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "world/map_files.h"
#include "world/map_grid.h"

namespace support {

namespace {

constexpr int32_t CREDITS = 50000;
constexpr int32_t SEARCH_RADIUS = 20;

// Tries squares of growing radius, 0 to 19, around the wanted tile and moves the site to the first
// fit. Each square repeats the inner tiles, which have failed already, so a hit lies on the
// smallest radius that has one.
bool findSite(DuelSite* site, int32_t item, int32_t footprint) {
    for (int32_t r = 0; r < SEARCH_RADIUS; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                // The verdict is left in the grid's placementBlocked, which must be read before
                // the next test.
                gMapGrid.testStructurePlacement(site->player, site->x + dx, site->y + dy, item, 0, footprint, 1,
                                                PLACEMENT_FOR_INTERFACE);
                if (gMapGrid.placementBlocked != PLACEMENT_FREE) continue;
                site->x += dx;
                site->y += dy;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool makeDuelMap(const GameFolders& folders, const std::string& name, int32_t structureType, DuelSite* sites,
                 int32_t siteCount, std::string* why) {
    resetGame();
    buildDefinitions();
    gTextTable.load();
    if (!sim::openMap("sample", why)) return false;
    const StructureTypeDef* def = structureTypeDef(structureType);
    if (def == nullptr) {
        *why = "no such structure type";
        return false;
    }
    const int32_t item = structureTypeToItemId(structureType);
    for (int32_t i = 0; i < siteCount; ++i) {
        gGameSession.players[sites[i].player].credits = CREDITS;
        if (!findSite(&sites[i], item, def->footprint)) {
            *why = "no free site for player " + std::to_string(sites[i].player);
            resetGame();
            return false;
        }
    }
    // Written where the game writes, the user root: made the data root here.
    const std::string user = platform::userRoot();
    platform::setUserRoot(folders.data().path());
    const bool saved = saveMapFile(name, why);
    // The user root is put back before the result is looked at, so a failed save restores it too.
    platform::setUserRoot(user);
    resetGame();
    return saved;
}

}  // namespace support
