// The words of the tutorial that the interface reads: its designated
// colonists.
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"

// Walks the local player's roster in slot order and returns the entry of its n-th colonist, n
// being 1 or 2, or 0 if there is none. An entry counts only while its peep carries the serial
// stored beside it, so a reused slot is passed over.
int32_t TutorialController::designatedColonist(int32_t n) const {
    if (n < 1 || n > 2) return 0;
    PlayerRecord* p = gGameSession.player(gMultiplayerManager.localPlayer);
    if (p == nullptr) return 0;
    int32_t found = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* peep = gPeepManager.peepInSlot(p->roster[i]);
        if (peep == nullptr || peep->serial != p->rosterSerials[i] || !peep->isColonist()) continue;
        if (++found == n) return p->roster[i];
    }
    return 0;
}
