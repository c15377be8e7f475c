// The mission services the bridge asks for when it opens.
#include "session/mission_manager.h"

void MissionManager::collectObjectives() {
    // TODO: the objective list of the live mission's win events (the
    // objectives issue); until then the bridge's page shows none.
}

int32_t MissionManager::isSkillAllowed(int32_t skill) const {
    if (skill < 0 || skill > 18) return 0;
    // Skill k is offered while the live mission's option flag k + 1 is set;
    // flag 0 is not a skill's.
    return optionFlags[skill + 1] != 0 ? 1 : 0;
}
