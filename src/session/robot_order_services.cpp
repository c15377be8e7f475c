// The robot orders the structures place with the running game.
#include "session/game_session.h"

int32_t GameSession::addRobotOrder(int32_t, int32_t) {
    // TODO: the player's robot-order list (the world tick and missions).
    // Until then no order is queued, so the structure asks again later.
    return 0;
}
