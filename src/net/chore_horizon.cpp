// The chore horizon: a machine runs a tick only once it holds every
// player's chores due at it. Each machine tells the others, on the ordered
// channel its chores take, the tick up to which it has sent them all; a
// chore issued later is due after that tick. The regulator alone slows a
// machine that runs ahead but never stops it, and on a loaded machine a
// chore could arrive after its due tick had run here while it ran in time
// on its sender: the two would differ from then on.
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"

namespace {

bool isPlayerSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

}  // namespace

int32_t MultiplayerManager::nextDueTick() const {
    const int32_t latest = gGameMode.gameTick > fastestKnownTick ? gGameMode.gameTick : fastestKnownTick;
    const int32_t due = latest + choreLatency;
    return sessionOpen != 0 && due <= promisedHorizon ? promisedHorizon + 1 : due;
}

void MultiplayerManager::takeChoreHorizon(int32_t slot, uint32_t low24) {
    if (!isPlayerSlot(slot)) return;
    const int32_t horizon = nearestTickWithLow24(low24, gGameMode.gameTick);
    // Guaranteed and in order: a lower one is an older promise, kept by the
    // newer.
    if (horizon > choreHorizon[slot]) choreHorizon[slot] = horizon;
}

void MultiplayerManager::clearChoreHorizons() {
    for (int32_t& h : choreHorizon) h = -1;
    promisedHorizon = -1;
}

int32_t MultiplayerManager::ticksWithinChoreHorizon(int32_t wanted) {
    // A transfer or a load holds its own way, and its steps run inside
    // the ticks; a player not heard from yet, or gone, holds nothing.
    if (sessionOpen == 0 || wanted <= 0 || resyncPhase != 0 || playersLoading != 0 || !gGameMode.isInGame())
        return wanted;
    int32_t allowed = wanted;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        if (s == localPlayer || !isPlayerPresent(s) || droppedFlags[s] != 0 || choreHorizon[s] < 0) continue;
        // Up to the horizon's tick: a chore that arrives then, due after
        // it, is in time even by the late count's measure (due above the
        // game tick).
        const int32_t room = choreHorizon[s] - gGameMode.gameTick;
        if (room < allowed) allowed = room < 0 ? 0 : room;
    }
    if (allowed >= wanted) return wanted;
    ++framesHeldForChores;
    // The others may wait for this machine's horizon in turn: it goes out
    // now, and the silence watch runs though no tick does.
    sendChoreHorizon();
    if (allowed == 0) serviceConnection();
    return allowed;
}
