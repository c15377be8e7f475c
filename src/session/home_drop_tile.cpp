// Where a computer player's harvester puts down what it brings home.
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"

namespace {

// The drop-off ring of the owner's base-distance map.
constexpr int32_t DROP_LEVEL = 4;
// The home's centre from its top corner.
constexpr int32_t HOME_CENTRE_OFFSET = 7;

}  // namespace

int32_t SkirmishPlayers::homeDropTile(int32_t peep) {
    const PeepRecord* p = gPeepManager.peepInSlot(peep);
    if (p == nullptr) return 0;
    if (!gStructureManager.isLiveReference(p->assignedStructure, p->assignedStructureSerial)) return 0;
    const StructureRecord* home = gStructureManager.structureAt(p->assignedStructure);
    if (home == nullptr) return 0;
    return gPathFinder.findFreeTileAtBaseDistance(home->tileX + HOME_CENTRE_OFFSET, home->tileY + HOME_CENTRE_OFFSET,
                                                  DROP_LEVEL, p->owner);
}
