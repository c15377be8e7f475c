/*
 * Creates the people, robots and craft of a structure, puts them in their starting state, and
 * answers whether a slot and serial still name the same record. Creation links both ways: the
 * structure stores the slot and serial of its unit or craft, and that record stores the
 * structure's slot and serial as its home. The setters take a bare slot and return without effect
 * when it fails the record or range test. Code that holds a reference for longer goes through the
 * reference checks, which compare the serial too, because a slot alone does not tell two
 * successive holders apart.
 */
#include "structures/structure_units.h"

#include "flies/fly_pool.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_record.h"

namespace units {

namespace {

// The unit's home: the structure (slot and serial) and the tile.
void setUnitHome(PeepRecord& unit, const StructureRecord& home, int32_t homeX, int32_t homeY) {
    unit.assignedStructure = home.slot;
    unit.assignedStructureSerial = home.serial;
    // Tile coordinates are narrowed to 16 bits, so tiles belong here and not pixel positions.
    unit.homeTileX = static_cast<int16_t>(homeX);
    unit.homeTileY = static_cast<int16_t>(homeY);
}

// Folds a missing record and a free one into null, so callers need a single test. Any other state
// passes, including a unit on its way out.
PeepRecord* liveUnit(PeepRecord* unit) { return unit != nullptr && unit->state != PEEP_FREE ? unit : nullptr; }

}  // namespace

int32_t createRobotUnit(StructureRecord& home, int32_t kind, int32_t px, int32_t py, int32_t z, int32_t homeX,
                        int32_t homeY) {
    const int32_t robot = gPeepManager.createRobot(home.owner, px, py, z, kind);
    PeepRecord* r = liveUnit(gPeepManager.robotRecord(robot));
    if (r == nullptr) return 0;
    // Reached only for a record in use; on failure the structure keeps its former unit fields.
    home.unitIndex = static_cast<uint16_t>(robot);
    home.unitSerial = r->serial;
    setUnitHome(*r, home, homeX, homeY);
    return robot;
}

int32_t createPeepUnit(StructureRecord& home, int32_t kind, int32_t px, int32_t py, int32_t z, int32_t homeX,
                       int32_t homeY) {
    const int32_t peep = gPeepManager.createPeep(home.owner, px, py, z, kind);
    PeepRecord* p = liveUnit(gPeepManager.peepRecord(peep));
    if (p == nullptr) return 0;
    // Peeps and robots share this one pair of fields, although they live in separate arrays. A
    // reader has to know from the structure's type which array the slot belongs to.
    home.unitIndex = static_cast<uint16_t>(peep);
    home.unitSerial = p->serial;
    setUnitHome(*p, home, homeX, homeY);
    return peep;
}

void setMiningRobotAtHome(int32_t robot, bool titanium) {
    PeepRecord* r = liveUnit(gPeepManager.robotRecord(robot));
    if (r == nullptr) return;
    r->activity = 100;
    r->socialState = 100;
    // Told to stay home; the mine sends it out with its ore selector.
    r->haltFlag = 1;
    r->waitTicks = 0;
    r->creatureStage = 0;
    // Set for titanium and never cleared here; for other ores the flag keeps what creation left in
    // it.
    if (titanium) r->auxFlag = 1;
}

void rehomeRobot(int32_t robot, uint32_t serial, const StructureRecord& home) {
    // A slot taken over by another robot is left alone. The home tile is not changed, unlike in
    // setUnitHome.
    if (!isRobotReference(robot, serial, false)) return;
    PeepRecord& r = gPeepManager.robots[robot];
    r.assignedStructure = home.slot;
    r.assignedStructureSerial = home.serial;
}

void setScavengerInside(int32_t peep) {
    PeepRecord* p = liveUnit(gPeepManager.peepRecord(peep));
    if (p == nullptr) return;
    p->activity = 100;
    p->socialState = 100;
    p->haltFlag = 1;
    p->waitTicks = 0;
    p->takeOffMap();
}

void setTrooperOnGuard(int32_t peep) {
    PeepRecord* p = liveUnit(gPeepManager.peepRecord(peep));
    if (p == nullptr) return;
    // Activity 1 is not a multiple of 5, so a structure's occupancy test counts such a peep as
    // busy, while the resting code 100 counts as between activities.
    p->activity = 1;
    p->socialState = 1;
    p->autoReturn = 1;
}

void setCleanerAtPost(int32_t peep) {
    PeepRecord* p = liveUnit(gPeepManager.peepRecord(peep));
    if (p == nullptr) return;
    p->activity = 1;
    p->socialState = 1;
    p->sprite.setProperty(PROP_FACING, 4);
}

int32_t createFly(int32_t owner, int32_t type, int32_t px, int32_t py, int32_t z) {
    return gFlyPool.createFly(owner, px, py, z, px, py, z, type, 0);
}

namespace {

void setHome(FlyRecord& f, const StructureRecord& home) {
    f.homeSlot = home.slot;
    f.homeSerial = home.serial;
    // Tells which kind of thing homeSlot indexes, so the three fields change together.
    f.homeKind = FLY_TARGET_STRUCTURE;
}

}  // namespace

int32_t createCraft(StructureRecord& home, int32_t type, int32_t px, int32_t py, int32_t z) {
    const int32_t fly = createFly(home.owner, type, px, py, z);
    // Tested before the pool is indexed; the structure's craft fields then stay as they were.
    if (fly == 0) return 0;
    FlyRecord& f = gFlyPool.records[fly];
    home.craftIndex = static_cast<uint16_t>(fly);
    home.craftSerial = f.serial;
    home.craftType = static_cast<uint16_t>(type);
    setHome(f, home);
    return fly;
}

// A slot in range gives its stored serial even when the record is free.
uint32_t flySerial(int32_t fly) { return isFlySlot(fly) ? gFlyPool.records[fly].serial : 0; }

void setFlySprite(int32_t fly, int32_t property, int32_t value) {
    if (isFlySlot(fly)) gFlyPool.records[fly].sprite.setProperty(property, value);
}

void setFlySubState(int32_t fly, int32_t subState) {
    if (isFlySlot(fly)) gFlyPool.records[fly].subState() = static_cast<int16_t>(subState);
}

void setFlyHomeStructure(int32_t fly, const StructureRecord& home) {
    if (isFlySlot(fly)) setHome(gFlyPool.records[fly], home);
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
    // Spaces the phases: mines 0, 1 and 2 get 0.0, 0.1 and 0.2.
    f.setTypeF32(FLY_WORD_MINE_PHASE, static_cast<float>(n) * 0.1f);
}

int32_t craftQueueNext(int32_t fly) {
    // A walk along the queue has to stop at -1 as well as at 0.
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

bool isPeepReference(int32_t slot, uint32_t serial, bool live) {
    const PeepRecord* p = gPeepManager.peepRecord(slot);
    if (p == nullptr || p->serial != serial || p->state == PEEP_FREE) return false;
    // With live false, a peep on its way out still counts.
    return !live || p->state == PEEP_NEW || p->state == PEEP_LIVE;
}
bool isRobotReference(int32_t slot, uint32_t serial, bool live) {
    const RobotRecord* r = gPeepManager.robotRecord(slot);
    if (r == nullptr || r->serial != serial || r->state == PEEP_FREE) return false;
    // Robots being deleted or fading out are on their way out.
    return !live || r->state == PEEP_NEW || r->state == PEEP_LIVE;
}
bool isFlyReference(int32_t slot, uint32_t serial, bool live) {
    // The range comes first, because the pool is indexed directly below.
    if (!isFlySlot(slot)) return false;
    const FlyRecord& f = gFlyPool.records[slot];
    if (f.state == FLY_FREE || f.serial != serial) return false;
    return !live || f.state == FLY_NEW || f.state == FLY_LIVE;
}
int32_t peepActivity(int32_t slot, uint32_t serial) {
    return isPeepReference(slot, serial, false) ? gPeepManager.peeps[slot].activity : -1;
}

}  // namespace units
