#include "content/cast_names.h"
#include "session/game_session.h"

namespace {

constexpr int32_t CREW_LIST_ENTRIES = 40;

}  // namespace

// The crew is written once, by the crew choice just before the mission's
// first tick, like a load: both machines of a game get it with the tail.
void GameSession::setCrewList(int32_t player, const int16_t* castNumbers, int32_t count) {
    if (player < 0 || player >= PLAYER_RECORDS) return;
    int16_t* list = tail.arrivalListA[player];
    int32_t n = 0;
    for (int32_t i = 0; i < count && castNumbers != nullptr && n < CREW_LIST_ENTRIES - 1; ++i) {
        if (castNumbers[i] >= 1 && castNumbers[i] < CAST_COUNT) list[n++] = castNumbers[i];
    }
    while (n < CREW_LIST_ENTRIES) list[n++] = 0;
}

const int16_t* GameSession::crewList(int32_t player) const {
    if (player < 0 || player >= PLAYER_RECORDS) return tail.arrivalListA[0];
    return tail.arrivalListA[player];
}
