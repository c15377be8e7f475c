// The mission services the bridge asks for when it opens.
#include "session/mission_manager.h"

void MissionManager::collectObjectives() {
    // TODO: the objective list of the live mission's win events (the
    // objectives issue); until then the bridge's page shows none.
}

int32_t MissionManager::isSkillAllowed(int32_t skill) const {
    if (skill < 0 || skill > 18) return 0;
    // TODO: the mission's allowed-skill flags, option flags 1-19 of the
    // live mission (the missions issue); until then every skill is allowed.
    return 1;
}
