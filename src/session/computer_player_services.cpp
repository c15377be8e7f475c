// The computer players' services that mission actions call.
#include "app/call_trace.h"
#include "session/game_session.h"

void SkirmishPlayers::buildAllFlaggedEntries(int32_t player) {
    // TODO: every production entry of the player flagged for building is
    // built at once through CHORE_BUILD_STRUCTURE run as a tick chore (the
    // computer players issue); until then nothing is built.
    app::traceCall("SkirmishPlayers::buildAllFlaggedEntries", player);
}

void SkirmishPlayers::handOverToPlayerOne(int32_t player) {
    // TODO: the player's structures, colonists and robots pass to player 1
    // (the computer players issue); until then the settlement stays its own.
    app::traceCall("SkirmishPlayers::handOverToPlayerOne", player);
}
