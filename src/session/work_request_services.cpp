// The work requests the cargo droids and repair craft serve, as far as the
// craft need them before the world tick orders and hands them out.
#include "session/game_session.h"

int32_t GameSession::pickDroidJob(int32_t, int32_t) {
    // TODO: the walk over the owner's sorted request list that pairs
    // deliveries with collections or warehouses and marks the requests taken
    // (the world tick's work requests). Until then no droid finds a job and
    // goes on idling at home.
    return 0;
}

void GameSession::removeDroidRequest(int32_t playerSlot, int32_t request) {
    // TODO: the request's list entry and the re-sort without ageing, with
    // the world tick's work requests; until then the slot is freed, which is
    // what a droid that delivered or gave up needs.
    PlayerRecord* p = player(playerSlot);
    if (p == nullptr || request < 1 || request >= DROID_REQUEST_SLOTS) return;
    p->droidRequests[request] = DroidRequest{};
}

int32_t GameSession::assignRepairJob(int32_t) {
    // TODO: the home, operator (activity 396) and repair-status checks and
    // the first untaken request of the repair list (the world tick's work
    // requests). Until then no craft finds a job and stays at home.
    return 0;
}

void GameSession::sortAllDroidRequests(int32_t ageing) {
    // TODO: stale requests marked before a stable sort with the slot as the
    // last key (the work requests issue); the player's own sort stands in.
    for (int32_t p = 1; p < PLAYER_RECORDS; ++p) sortDroidRequests(p, ageing);
}

void GameSession::sortAllRepairRequests() {
    // TODO: every player's repair list sorted and its tallies taken (the
    // work requests issue).
}
