#include "peeps/peep_manager.h"

#include <memory>

PeepManager gPeepManager;

void PeepManager::reset() {
    std::destroy_at(this);
    std::construct_at(this);
}

void PeepManager::clearColonistNames() {
    // TODO: colonist names.
}

PeepRecord* PeepManager::peepInSlot(int32_t slot) {
    // TODO: the peep records with their header; a record is in use while
    // its state is not 0.
    if (slot < 1 || slot >= PEEP_SLOTS) return nullptr;
    return peeps[slot].state != 0 ? &peeps[slot] : nullptr;
}

RobotRecord* PeepManager::robotInSlot(int32_t slot) {
    RobotRecord* r = robotRecord(slot);
    return r != nullptr && r->state != OBJECT_FREE ? r : nullptr;
}

int32_t PeepManager::findRosterPeepByCastId(int32_t, int32_t) {
    // TODO: the players' rosters and the character templates.
    return 0;
}

int32_t PeepManager::countLivingColonistsWithCondition(int32_t) {
    // TODO: the players' rosters.
    return 0;
}

int32_t PeepManager::countUnhealthyColonists(int32_t) {
    // TODO: the players' rosters.
    return 0;
}

int32_t PeepManager::countColonistsWithTraining(int32_t, int32_t) {
    // TODO: the players' rosters and training levels.
    return 0;
}

int32_t PeepRecord::getTemplateParam(int32_t, int32_t) {
    // TODO: the character templates.
    return 0;
}

bool PeepRecord::isAvailable(int32_t) {
    // TODO: activities and conversations.
    return false;
}

void PeepRecord::drawStatsPage1(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}

void PeepRecord::drawStatsPage2(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}

void PeepRecord::drawStatsPage3(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the peep's statistics pages.
}
