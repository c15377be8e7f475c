// What the colonists at the structures ask that the structures' own work
// answers: a floor's alert.
#include "session/game_session.h"
#include "structures/structure_manager.h"

int32_t StructureManager::isRaisingAlert(int32_t structure) {
    // A record keeps no alert word of its own: while its owner's alert is
    // on, every floor of the owner raises it.
    const StructureRecord* r = structureAt(structure);
    if (r == nullptr || !isLiveState(r->state)) return 0;
    const PlayerRecord* p = gGameSession.player(r->owner);
    return p != nullptr && p->alertMode != 0 ? 1 : 0;
}
