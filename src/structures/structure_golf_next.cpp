// What the colonists at the structures ask that the structures' own work
// answers: a floor's alert.
#include "session/game_session.h"
#include "structures/structure_manager.h"

int32_t StructureManager::isRaisingAlert(int32_t structure) {
    // TODO: the floor's own alert word (structures issue); until then the
    // owner's alert toggle stands for it.
    const StructureRecord* r = structureAt(structure);
    if (r == nullptr || !isLiveState(r->state)) return 0;
    const PlayerRecord* p = gGameSession.player(r->owner);
    return p != nullptr && p->alertMode != 0 ? 1 : 0;
}
