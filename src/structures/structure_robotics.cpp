// The robotics plants: a recipe taken up with its robot order, the inputs
// the cargo droids bring, the colonist's work (never ahead of what has been
// delivered) and the unit handed to the structure that ordered it.
#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "audio/voice_lines.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/robot_recipes.h"
#include "structures/structure_manager.h"
#include "structures/structure_units.h"
#include "structures/structure_workers.h"
#include "world/map_grid.h"

namespace {

// Runs a plant's production from taking up a recipe to handing over the finished unit.
// startProductionOrder ties the plant to a robot order, requests the inputs and sets the counters;
// updateRoboticsPlant then recounts the stock on each call, advances the work while a colonist
// operates the plant, and at the end works the door and delivers by product class. A non-zero
// recipe marks the plant as busy, and clearing it after delivery lets the next order start. The
// cycle countdown holds work back after a delivery.
constexpr int32_t INDUSTRIAL_PLANT = 33;
constexpr int32_t MILITARY_PLANT = 34;
constexpr int32_t MACHINE = 4;
constexpr int32_t WORK_LIGHT = 5;
constexpr int32_t DOOR = 6;
constexpr int32_t CARRIAGE = 7;
constexpr int32_t INPUT_PRIORITY = 100;
// Counted down in cycle, one per plant update; work resumes once it reaches zero. A robot delivery
// replaces this with the longer value below.
constexpr int32_t DOOR_TICKS = 200;
constexpr int32_t DOOR_TICKS_ROBOT = 700;
constexpr int32_t PHRASE_STARTED = 205;
constexpr int32_t PHRASE_DELIVERED = 202;
constexpr int32_t DELIVERED_STATE = 24;
constexpr int32_t HOVER_MINES_PER_ORDER = 5;

bool isPlant(int32_t type) { return type == INDUSTRIAL_PLANT || type == MILITARY_PLANT; }

bool isLocal(int32_t player) { return player == gMultiplayerManager.localPlayer; }

AnimObject* part(StructureRecord& r, int32_t k) { return gStructureManager.validPart(r, k); }

void setAction(StructureRecord& r, int32_t k, int32_t action) {
    if (AnimObject* o = part(r, k)) o->sprite.setProperty(PROP_ACTION, action);
}

void setVisible(StructureRecord& r, int32_t k, int32_t on) {
    if (AnimObject* o = part(r, k)) o->visible = static_cast<uint16_t>(on);
}

// Empties every kind of goods, not just the four that recipes count.
void clearStock(StructureRecord& r) {
    for (uint16_t& g : r.goods) g = 0;
}

int32_t standingHeight(const StructureRecord& r) {
    return r.centreCell < static_cast<uint32_t>(MAP_TILE_COUNT) ? gMapGrid.getStandingHeight(r.centreCell) : 0;
}

// The serial goes with the slot so that a later structure in the same slot is not taken for the
// home.
void setFlyHome(FlyRecord& f, const StructureRecord& home) {
    f.homeSlot = home.slot;
    f.homeSerial = home.serial;
    f.homeKind = FLY_TARGET_STRUCTURE;
}

// The fly becomes the structure's craft, at home there.
FlyRecord* makeCraft(StructureRecord& home, int32_t fly, int32_t type) {
    // Fly 0 means none was created, and the home keeps its former craft fields.
    if (fly == 0) return nullptr;
    FlyRecord& f = gFlyPool.records[fly];
    home.craftIndex = static_cast<uint16_t>(fly);
    home.craftSerial = f.serial;
    home.craftType = static_cast<uint16_t>(type);
    setFlyHome(f, home);
    return &f;
}

// The delivered unit: a peep or a robot tied to the ordering structure b,
// or flies (b's craft, or hover mines for the owner's attractors).
void deliverPeep(const StructureRecord& plant, StructureRecord& b, int32_t kind) {
    const int32_t px = plant.centreX * 8;
    const int32_t py = plant.centreY * 8;
    // Positions are the centre tile times 8, so this picks an offset of one or two tiles: with
    // centreX 50, kind 44 appears at x 392 and the others at 384.
    const bool scavenger = kind == 44;
    const int32_t peep = gPeepManager.createPeep(plant.owner, px - (scavenger ? 8 : 16), py, 23, kind);
    PeepRecord* p = gPeepManager.peepRecord(peep);
    if (p == nullptr || p->state == PEEP_FREE) return;
    // The tie runs both ways, each side holding the other's slot and serial.
    b.unitIndex = static_cast<uint16_t>(peep);
    b.unitSerial = p->serial;
    p->assignedStructure = b.slot;
    p->assignedStructureSerial = b.serial;
    p->homeTileX = static_cast<int16_t>(b.tileX + (scavenger ? 4 : 1));
    p->homeTileY = static_cast<int16_t>(b.tileY + (scavenger ? 7 : 1));
    p->activity = DELIVERED_STATE;
    p->socialState = DELIVERED_STATE;
}

void deliverRobot(StructureRecord& plant, StructureRecord& b, int32_t kind) {
    // Must run after the caller has set DOOR_TICKS, which it overrides. It applies even if no
    // robot could be created.
    plant.cycle = DOOR_TICKS_ROBOT;
    const int32_t robot =
        gPeepManager.createRobot(plant.owner, plant.centreX * 8, plant.centreY * 8, standingHeight(plant), kind);
    RobotRecord* r = gPeepManager.robotRecord(robot);
    if (r == nullptr || r->state == PEEP_FREE) return;
    b.unitIndex = static_cast<uint16_t>(robot);
    b.unitSerial = r->serial;
    r->activity = DELIVERED_STATE;
    // The robot's own behaviour reads only its activity; the second word of
    // the delivery goes to the plant's colonist.
    if (PeepRecord* w = gPeepManager.peepRecord(plant.workerIndex); w != nullptr && w->serial == plant.workerSerial)
        w->socialState = DELIVERED_STATE;
    auto assign = [&](int32_t slot, uint32_t serial) {
        r->assignedStructure = static_cast<int16_t>(slot);
        r->assignedStructureSerial = serial;
    };
    // The kind decides which structure the robot is assigned to: 41 takes the orderer's link 1, 46
    // its link 3, and 49 and 50 the orderer itself. Other kinds keep what createRobot gave them.
    switch (kind) {
    case 41:
        assign(b.linkSlots[1], b.linkSerials[1]);
        r->homeTileX = static_cast<int16_t>(b.centreX);
        r->homeTileY = static_cast<int16_t>(b.centreY + 5);
        break;
    case 46:
        assign(b.linkSlots[3], b.linkSerials[3]);
        r->homeTileX = static_cast<int16_t>(b.centreX);
        r->homeTileY = static_cast<int16_t>(b.centreY + 10);
        break;
    case 49:
    case 50:
        assign(b.slot, b.serial);
        r->homeTileX = static_cast<int16_t>(b.tileX + 4);
        r->homeTileY = static_cast<int16_t>(b.tileY + 10);
        r->waitTicks = 1;
        r->partFlags[5] = 0;
        if (kind == 50) r->partFlags[13] = 0;
        r->auxFlag = kind == 50 ? 1 : 0;
        break;
    default: break;
    }
}

void deliverFlies(const StructureRecord& plant, StructureRecord* b, int32_t type) {
    StructureManager& m = gStructureManager;
    const int32_t px = plant.centreX * 8;
    const int32_t py = plant.centreY * 8;
    const int32_t z = standingHeight(plant) + 20;
    if (type == 39) {
        for (int32_t n = 0; n < HOVER_MINES_PER_ORDER; ++n) {
            // The search is repeated for each mine because the one just placed may have filled its
            // attractor. Running out of attractors or flies ends the batch early.
            const int32_t at = gFlyPool.findMineAttractorWithRoom(plant.owner);
            if (at == 0) return;
            StructureRecord& attractor = m.records[at];
            const int32_t fly = gFlyPool.createFlyAt(plant.owner, px - 16, py, z, type, n * 10);
            if (fly == 0) return;
            FlyRecord& f = gFlyPool.records[fly];
            setFlyHome(f, attractor);
            // The place number is the count before it is raised: an attractor holding 3 mines
            // gives the next one number 3 and then counts 4.
            f.typeI16(FLY_WORD_PLACE_NUMBER) = attractor.mineCount;
            ++attractor.mineCount;
            f.subState() = 10;
            ++attractor.mineCountShown;
        }
        return;
    }
    // Hover mines are handled above because they need no ordering structure; the craft below
    // belong to one.
    if (b == nullptr) return;
    switch (type) {
    case 22:
    case 60:
    case 12:
        if (FlyRecord* f = makeCraft(*b, gFlyPool.createFlyAt(plant.owner, px, py, z, type, 0), type)) {
            f->sprite.setProperty(PROP_FACING, 68);
            f->busy = 8;
            f->typeI16(FLY_WORD_RECALL) = 1;
            if (type == 12) f->sprite.setProperty(PROP_ACTION, 3);
        }
        break;
    case 43:
        if (FlyRecord* f = makeCraft(*b, gFlyPool.createFlyAt(plant.owner, px - 16, py, z, type, 0), type))
            f->subState() = -2;
        break;
    // This type starts at a fixed height of 20 instead of 20 above the ground.
    case 72:
        if (FlyRecord* f = makeCraft(*b, gFlyPool.createFlyAt(plant.owner, px - 16, py, 20, type, 0), type))
            f->busy = 100;
        break;
    default: break;
    }
}

}  // namespace

// Does nothing for a structure that is not a plant, an unknown recipe or a plant already busy.
void StructureRecord::startProductionOrder(int32_t wanted) {
    if (!isPlant(type()) || !isRobotRecipe(wanted) || recipe != 0) return;
    const RobotRecipe& r = robotRecipe(wanted);
    if (r.noOrder == 0) {
        const int32_t order = gGameSession.findRobotOrder(owner, wanted);
        // Leaves before any field is changed, so the plant stays idle and can be asked again.
        if (order < 0) return;
        RobotOrder& o = gGameSession.tail.robotOrders[owner][order];
        o.plant = static_cast<uint16_t>(slot);
        o.plantSerial = serial;
        robotOrderIndex = static_cast<int16_t>(order);
    } else {
        // -1 marks a recipe that runs without an order; the delivery and the clean-up both test
        // for it.
        robotOrderIndex = -1;
    }
    for (int32_t input = 0; input < 4; ++input)
        for (int32_t n = 0; n < recipeInputs(r, input); ++n)
            units::addSortedDroidRequest(*this, RECIPE_INPUT_KINDS[input], INPUT_PRIORITY, 1);
    const int32_t total = recipeInputTotal(r);
    recipe = static_cast<int16_t>(wanted);
    progress = 0;
    orderTotal = static_cast<int16_t>(total);
    inputsMissing = static_cast<int16_t>(total);
    // Each input is worth 1000 work, so 3 inputs need 3000. The field holds 16 bits, which limits
    // a recipe to 32 inputs.
    workNeeded = static_cast<int16_t>(total * 1000);
    // Leftover goods would otherwise count as delivered inputs of the new order.
    clearStock(*this);
}

void StructureRecord::updateRoboticsPlant() {
    StructureManager& m = gStructureManager;
    beingOperated = 0;
    // More inputs than the order needs count as none missing.
    if (orderTotal != 0)
        inputsMissing = static_cast<int16_t>(std::max(0, orderTotal - (goods[19] + goods[8] + goods[6] + goods[5])));

    PeepRecord* worker = countWorker(*this, {215, 216, 220, 221});
    if (worker != nullptr && operating == 0) worker->quitWork = 1;
    // Having a worker is not enough; the colonist must be operating the part at this moment.
    const bool manned = worker != nullptr && worker->isOperatingPartObject();

    if (cycle != 0) {
        --cycle;
        if (cycle <= 0) setAction(*this, DOOR, 2);
    }
    if (AnimObject* carriage = part(*this, CARRIAGE)) {
        // progress is not reset after a delivery, so the carriage stays at its far end until the
        // next order starts.
        const int32_t p = workNeeded != 0 ? progress * 100 / workNeeded : 0;
        const int32_t reach = type() == INDUSTRIAL_PLANT ? 60 : 33;
        // Doubling after the division keeps x at exactly twice y. Halfway, reach 60 gives (-60,
        // 30), and reach 33 gives (-32, 16) because 16.5 is cut to 16.
        carriage->drawOffsetX = static_cast<int16_t>((p * -reach / 100) * 2);
        carriage->drawOffsetY = static_cast<int16_t>(p * reach / 100);
    }
    if (!manned || operating == 0 || recipe == 0 || cycle != 0) {
        setAction(*this, MACHINE, 0);
        setVisible(*this, WORK_LIGHT, 0);
        return;
    }
    setAction(*this, MACHINE, 1);
    setVisible(*this, WORK_LIGHT, 1);
    // Never ahead of the delivered share of the inputs.
    const int32_t delivered = orderTotal - inputsMissing;
    // Work stops at the delivered share: with 2 of 4 inputs and 4000 work needed it waits at 2000.
    // Once nothing is missing the limit no longer applies. The machine keeps its working action
    // while it waits, and just the light goes out.
    if (orderTotal <= 0 || inputsMissing == orderTotal ||
        (inputsMissing != 0 && progress >= delivered * int32_t{workNeeded} / orderTotal)) {
        setVisible(*this, WORK_LIGHT, 0);
        return;
    }
    // Announced while no work has been done yet, which is after the first input has arrived.
    if (progress == 0 && isLocal(owner)) gSpeechManager.queueTwoPhrases(unitKindPhraseId(recipe), PHRASE_STARTED);
    const int32_t code = type() == INDUSTRIAL_PLANT ? 147 : 148;
    const int32_t level = worker->getTrainingLevel(code);
    progress = static_cast<int16_t>(progress + roboticsWorkStep(code, level, gGameMode.gameTick));
    if (progress < workNeeded) return;

    setVisible(*this, WORK_LIGHT, 0);
    // The last step may overshoot, so progress is cut back to the full amount; it then stays there
    // while the door is dealt with.
    progress = workNeeded;
    AnimObject* door = part(*this, DOOR);
    // The first finished update starts the door and leaves; a later one finds action 1 and
    // delivers. A plant without a door part delivers straight away.
    if (door != nullptr && door->sprite.getProperty(PROP_ACTION) != 1) {
        door->sprite.setProperty(PROP_ACTION, 1);
        return;
    }
    // Set before the delivery so that deliverRobot can lengthen it.
    cycle = DOOR_TICKS;
    if (isLocal(owner)) gSpeechManager.queueTwoPhrases(unitKindPhraseId(recipe), PHRASE_DELIVERED);
    const RobotRecipe& r = robotRecipe(recipe);
    StructureRecord* b = nullptr;
    // Nothing is handed over unless the structure in link 1 is live. With an order, the structure
    // that placed it must be live too.
    bool deliver = m.isReferenceValid(linkSlots[1], linkSerials[1]) && isLiveState(m.records[linkSlots[1]].state);
    if (deliver && robotOrderIndex != -1) {
        const RobotOrder* o = nullptr;
        // The index is kept in the record, so it is checked against the table before use.
        if (owner >= 0 && owner < PLAYER_RECORDS && robotOrderIndex >= 0 && robotOrderIndex < ROBOT_ORDER_SLOTS)
            o = &gGameSession.tail.robotOrders[owner][robotOrderIndex];
        if (o != nullptr && o->structure != 0 && m.isReferenceValid(o->structure, o->structureSerial) &&
            isLiveState(m.records[o->structure].state))
            b = &m.records[o->structure];
        deliver = b != nullptr;
    }
    if (deliver) {
        switch (r.productClass) {
        case RECIPE_PEEP:
            // b stays null for a recipe without an order, so peeps and robots need an order to be
            // delivered.
            if (b != nullptr) deliverPeep(*this, *b, r.product);
            break;
        case RECIPE_ROBOT:
            if (b != nullptr) deliverRobot(*this, *b, r.product);
            break;
        case RECIPE_FLY: deliverFlies(*this, b, r.product); break;
        default: break;
        }
    }
    // The order is dropped and the plant freed even when nothing could be delivered; otherwise a
    // vanished orderer would block the plant.
    if (robotOrderIndex != -1) gGameSession.removeRobotOrder(owner, robotOrderIndex);
    clearStock(*this);
    recipe = 0;
    inputsMissing = 0;
    // A zero total also switches off the recount of missing inputs until the next order.
    orderTotal = 0;
}
