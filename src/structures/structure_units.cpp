#include "structures/structure_units.h"

#include "app/call_trace.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_record.h"

namespace units {

// TODO: the peeps, robots and flies, once the people's and the flies'
// records and their creation are in (PeepManager::createPeep and
// createRobot, FlyPool::createFly); until then no unit is created.
int32_t createRobotUnit(StructureRecord&, int32_t kind, int32_t, int32_t, int32_t, int32_t, int32_t) {
    app::traceCall("PeepManager::createRobot", kind);
    return 0;
}

int32_t createPeepUnit(StructureRecord&, int32_t kind, int32_t, int32_t, int32_t, int32_t, int32_t) {
    app::traceCall("PeepManager::createPeep", kind);
    return 0;
}

void setMiningRobotAtHome(int32_t, bool) {}
void rehomeRobot(int32_t, uint32_t, const StructureRecord&) {}
void setScavengerInside(int32_t) {}
void setTrooperOnGuard(int32_t) {}
void setCleanerAtPost(int32_t) {}

int32_t createFly(int32_t, int32_t type, int32_t, int32_t, int32_t) {
    app::traceCall("FlyPool::createFly", type);
    return 0;
}

int32_t createCraft(StructureRecord& home, int32_t type, int32_t px, int32_t py, int32_t z) {
    return createFly(home.owner, type, px, py, z);
}

uint32_t flySerial(int32_t) { return 0; }
void setFlySprite(int32_t, int32_t, int32_t) {}
void setFlySubState(int32_t, int32_t) {}
void setBikeAtPost(int32_t) {}
void setHoverMine(int32_t, const StructureRecord&, int32_t) {}
int32_t craftQueueNext(int32_t) { return -1; }
void setCraftQueueNext(int32_t, int32_t) {}
int32_t flySlotCount() { return 6000; }

void addSortedDroidRequest(const StructureRecord& at, int32_t goods, int32_t priority, int32_t step) {
    gGameSession.addDroidRequest(at.owner, at.slot, goods, priority, step, 0);
    gGameSession.sortDroidRequests(at.owner, 0);
}

void postDroidRequest(const StructureRecord& at, int32_t goods, int32_t priority, int32_t step, int32_t flag) {
    gGameSession.postDroidRequest(at.owner, at.slot, goods, priority, step, flag);
}

void addAirReserve(int32_t player, int32_t amount) {
    if (PlayerRecord* p = gGameSession.player(player)) p->airReserve += amount;
}

bool isPeepReference(int32_t, uint32_t, bool) { return false; }
bool isRobotReference(int32_t slot, uint32_t serial, bool live) {
    const RobotRecord* r = gPeepManager.robotRecord(slot);
    if (r == nullptr || r->serial != serial || r->state == OBJECT_FREE) return false;
    // Peep states: 1 created this tick, 2 live; 3 and 8 are on their way out.
    return !live || r->state == 1 || r->state == 2;
}
bool isFlyReference(int32_t, uint32_t, bool) { return false; }
int32_t peepActivity(int32_t, uint32_t) { return -1; }

}  // namespace units
