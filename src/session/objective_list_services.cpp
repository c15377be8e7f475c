#include "session/mission_manager.h"

void MissionManager::listNewCastMembers(int32_t (&)[CAST_SETTINGS], int32_t* count) const {
    // TODO: the mission's new cast members (the objectives issue).
    *count = 0;
}

int32_t MissionManager::drawObjectiveList(int32_t, int32_t y, int32_t, int32_t) {
    // TODO: the objective list (the objectives issue).
    return y;
}
