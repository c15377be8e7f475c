// The robot orders: a building that needs a robot places one with its
// owner, a robotics plant takes it, makes the robot and frees it, or lets it
// go again for another plant.
#include "session/game_session.h"
#include "structures/structure_manager.h"

namespace {

RobotOrder* orderAt(GameSession& g, int32_t owner, int32_t order) {
    if (owner < 0 || owner >= PLAYER_RECORDS || order < 0 || order >= ROBOT_ORDER_SLOTS) return nullptr;
    return &g.tail.robotOrders[owner][order];
}

}  // namespace

int32_t GameSession::addRobotOrder(int32_t recipe, int32_t structure) {
    const StructureRecord* s = gStructureManager.structureAt(structure);
    if (s == nullptr || !isLiveState(s->state) || recipe <= 0) return 0;
    if (s->owner < 0 || s->owner >= PLAYER_RECORDS) return 0;
    for (RobotOrder& o : tail.robotOrders[s->owner]) {
        if (o.recipe != 0) continue;
        o = RobotOrder{};
        o.recipe = static_cast<uint16_t>(recipe);
        o.structure = static_cast<uint16_t>(structure);
        o.structureSerial = s->serial;
        return 1;
    }
    return 0;
}

int32_t GameSession::findRobotOrder(int32_t owner, int32_t recipe) {
    if (owner < 0 || owner >= PLAYER_RECORDS || recipe <= 0) return -1;
    for (int32_t i = 0; i < ROBOT_ORDER_SLOTS; ++i) {
        const RobotOrder& o = tail.robotOrders[owner][i];
        if (o.recipe == recipe && o.plant == 0) return i;
    }
    return -1;
}

void GameSession::removeRobotOrder(int32_t owner, int32_t order) {
    RobotOrder* o = orderAt(*this, owner, order);
    if (o == nullptr) return;
    // A structure that has gone, or whose slot was reused, orders nothing.
    if (gStructureManager.isReferenceValid(o->structure, o->structureSerial))
        gStructureManager.records[o->structure].robotOrderPending = 0;
    *o = RobotOrder{};
}

void GameSession::releaseRobotOrder(int32_t owner, int32_t plant) {
    if (owner < 0 || owner >= PLAYER_RECORDS || plant <= 0) return;
    for (RobotOrder& o : tail.robotOrders[owner]) {
        if (o.recipe == 0 || o.plant != plant) continue;
        o.plant = 0;
        o.plantSerial = 0;
    }
}
