// The colonist a host goes for.
#include "app/random_table.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"

namespace {

bool busyBeyondReach(int32_t activity) { return activity == 26 || activity == 226 || activity == 297 || activity == 298; }

}  // namespace

// Gathers the qualifying slots in roster order and draws one by remainder; with none it returns 0
// before the division. A peep whose serial differs from the roster's entry is passed over, so a
// stale slot number is not picked.
int32_t PeepManager::pickRandomLocalColonist() {
    const PlayerRecord& p = gGameSession.players[MISSION_PLAYER];
    int32_t found[ROSTER_SLOTS];
    int32_t count = 0;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const int32_t slot = p.roster[i];
        const PeepRecord* c = peepInSlot(slot);
        if (c == nullptr || c->serial != p.rosterSerials[i]) continue;
        if (c->state != OBJECT_LIVE || c->dead != 0 || busyBeyondReach(c->activity)) continue;
        found[count++] = slot;
    }
    if (count == 0) return 0;
    return found[gRandomTable.next() % count];
}
