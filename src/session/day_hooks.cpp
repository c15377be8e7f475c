// The day hooks: scripted moments of campaign missions 1 and 2, started by
// the game clock at a day change and counted down by the world tick.
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"

namespace {

constexpr int32_t PHRASE_PLANT_ALARM = 521;
constexpr uint16_t PLANT_ALARM_TICKS = 1600;
constexpr int32_t HOOK_PLANT_ALARM = 1;
constexpr int32_t HOOK_WORK_DONE = 2;
constexpr int32_t WORK_DONE_TYPE = 44;
constexpr int16_t WORK_DONE = 100;

}  // namespace

void MissionManager::scheduleDayHook(int32_t hook) {
    if (hook == HOOK_PLANT_ALARM) {
        queuePopupBoss(PHRASE_PLANT_ALARM);
        dayHookMode = 1;
        dayHookCountdown = PLANT_ALARM_TICKS;
    } else if (hook == HOOK_WORK_DONE) {
        // The mission player's structure, the same one on every machine.
        StructureRecord* r = gStructureManager.structureAt(gStructureManager.findFirstOfType(MISSION_PLAYER, WORK_DONE_TYPE));
        if (r != nullptr && r->type() == WORK_DONE_TYPE) r->cycle = WORK_DONE;
    }
}

void MissionManager::runDayHookCountdown() {
    if (dayHookMode != 1) return;
    if (dayHookCountdown > 0) --dayHookCountdown;
    if (dayHookCountdown != 0) return;
    gStructureManager.staggerPowerPlants();
    dayHookMode = 0;
}
