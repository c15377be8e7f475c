#include "session/mission_manager.h"

void TutorialController::applyWorldChanges(int32_t, int32_t, int32_t) {
    // TODO: what the script's steps change in the world for the player
    // (credits, grant and reserve at the start, the needs of step 25, the
    // creatures of step 59, the relationships of step 66, the availability
    // flags), called through CHORE_TUTORIAL_STEP (the tutorial issue).
}
