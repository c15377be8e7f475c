#include "structures/structure_units.h"

#include "app/call_trace.h"
#include "flies/fly_pool.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_record.h"

namespace units {

// TODO: the peeps and robots, once the people's records and their creation
// are in (PeepManager::createPeep and createRobot); until then no peep or
// robot is created.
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

int32_t createFly(int32_t owner, int32_t type, int32_t px, int32_t py, int32_t z) {
    return gFlyPool.createFly(owner, px, py, z, px, py, z, type, 0);
}

namespace {

void setHome(FlyRecord& f, const StructureRecord& home) {
    f.homeSlot = home.slot;
    f.homeSerial = home.serial;
    f.homeKind = FLY_TARGET_STRUCTURE;
}

}  // namespace

int32_t createCraft(StructureRecord& home, int32_t type, int32_t px, int32_t py, int32_t z) {
    const int32_t fly = createFly(home.owner, type, px, py, z);
    if (fly == 0) return 0;
    FlyRecord& f = gFlyPool.records[fly];
    home.craftIndex = static_cast<uint16_t>(fly);
    home.craftSerial = f.serial;
    home.craftType = static_cast<uint16_t>(type);
    setHome(f, home);
    return fly;
}

uint32_t flySerial(int32_t fly) { return isFlySlot(fly) ? gFlyPool.records[fly].serial : 0; }

void setFlySprite(int32_t fly, int32_t property, int32_t value) {
    if (isFlySlot(fly)) gFlyPool.records[fly].sprite.setProperty(property, value);
}

void setFlySubState(int32_t fly, int32_t subState) {
    if (isFlySlot(fly)) gFlyPool.records[fly].subState() = static_cast<int16_t>(subState);
}

void setBikeAtPost(int32_t fly) {
    if (!isFlySlot(fly)) return;
    FlyRecord& f = gFlyPool.records[fly];
    f.sprite.setProperty(PROP_FACING, 106);
    f.heading = 180.0f;
}

void setHoverMine(int32_t fly, const StructureRecord& home, int32_t n) {
    if (!isFlySlot(fly)) return;
    FlyRecord& f = gFlyPool.records[fly];
    setHome(f, home);
    f.subState() = 1;
    f.typeI16(FLY_WORD_PLACE_NUMBER) = static_cast<int16_t>(n);
    f.setTypeF32(FLY_WORD_MINE_PHASE, static_cast<float>(n) * 0.1f);
}

int32_t craftQueueNext(int32_t fly) {
    return isFlySlot(fly) ? gFlyPool.records[fly].typeI16(FLY_WORD_QUEUE_NEXT) : -1;
}

void setCraftQueueNext(int32_t fly, int32_t next) {
    if (isFlySlot(fly)) gFlyPool.records[fly].typeI16(FLY_WORD_QUEUE_NEXT) = static_cast<int16_t>(next);
}

int32_t flySlotCount() { return FLY_SLOTS; }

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
bool isFlyReference(int32_t slot, uint32_t serial, bool live) {
    if (!isFlySlot(slot)) return false;
    const FlyRecord& f = gFlyPool.records[slot];
    if (f.state == FLY_FREE || f.serial != serial) return false;
    return !live || f.state == FLY_NEW || f.state == FLY_LIVE;
}
int32_t peepActivity(int32_t, uint32_t) { return -1; }

}  // namespace units
