// The mission services the bridge asks for when it opens.
#include "session/mission_manager.h"

void MissionManager::collectObjectives() {
    // The default events (no bridge, no colonist, and nothing else) are
    // every mission's and are not its objectives.
    objectivesListed = 0;
    const uint32_t count = eventCount < MISSION_EVENTS ? eventCount : MISSION_EVENTS;
    for (uint32_t e = 0; e < count; ++e) {
        const MissionEvent& event = events[e];
        bool onlyDefault = true;
        bool anyDefault = false;
        for (const EventCondition& c : event.conditions) {
            const bool isDefault = c.type == CONDITION_NO_BRIDGE || c.type == CONDITION_NO_COLONISTS;
            anyDefault = anyDefault || isDefault;
            onlyDefault = onlyDefault && (isDefault || c.type == CONDITION_EMPTY);
        }
        if (onlyDefault && anyDefault) continue;
        if (event.action == ACTION_WIN) objectiveEvents[objectivesListed++] = static_cast<int32_t>(e);
    }
}

int32_t MissionManager::isSkillAllowed(int32_t skill) const {
    if (skill < 0 || skill > 18) return 0;
    // Skill k is offered while the live mission's option flag k + 1 is set;
    // flag 0 is not a skill's.
    return optionFlags[skill + 1] != 0 ? 1 : 0;
}
