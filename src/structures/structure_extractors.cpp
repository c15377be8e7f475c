// The extractors, the mines and the gas rig: a structure, the colonist who
// works it and (but for the gas rig) the robot that fetches its raw
// material. The structure steers its robot through the robot's words and
// reads its reports back; every finished unit goes into the stock, the
// statistics and the cargo droids' requests.
#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "audio/sound_effect_manager.h"
#include "gfx/anim_object.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_units.h"
#include "structures/structure_workers.h"

namespace {

// Turns raw material into goods at the extractors, mines and gas rig, one step per call. Each
// update confirms the worker and, where one is used, the robot before it steps production.
// stockCount holds raw material, while finished units go out as goods. In the silicon extractor
// and the mines, cycle is the state: 1000 means a load has come, a small positive count runs down
// with the animation, -1 waits for room and 0 waits for a load. The gas rig has no load to wait
// for and counts ticks in cycleTimer instead.
constexpr int32_t STORE_LIGHT = 29;
constexpr int32_t DROID_PRIORITY = 10;
constexpr int32_t MINING_ROBOT_IDLE = 100;
constexpr int32_t MINING_SEARCH = 1015;
constexpr int32_t HALT_NOTHING_TO_MINE = 2;
constexpr int32_t REPORT_AT_HOME_EMPTY = 2;
// Shares the cycle field with the ordinary countdown, which starts at 24 at most, so 1000 and 999
// cannot be mistaken for a count.
constexpr int32_t DELIVERY = 1000;
constexpr int32_t FINISHING = 999;
constexpr int32_t GAS_DRILL_WAIT = 100000;

// What each type is worked with and makes.
struct ExtractorKind {
    int32_t type;
    int32_t activities[2];  // the colonist's, at the structure and at its part
    int32_t recipe;         // the robot it orders, 0 none
    int32_t trainingCode;
    int32_t product;        // goods kind
};

constexpr ExtractorKind NUTRIENT{2, {175, 176}, 1, 139, 3};
constexpr ExtractorKind SILICON{15, {305, 306}, 2, 138, 4};
constexpr ExtractorKind IRON{16, {185, 186}, 3, 138, 5};
constexpr ExtractorKind TITANIUM{17, {195, 196}, 4, 138, 6};
constexpr ExtractorKind GAS{18, {95, 96}, 0, 143, 7};

AnimObject* part(StructureRecord& r, int32_t k) { return gStructureManager.validPart(r, k); }

void setPart(StructureRecord& r, int32_t k, int32_t property, int32_t value) {
    if (AnimObject* o = part(r, k)) o->sprite.setProperty(property, value);
}

// The -1 for a missing part matches no action or frame asked for here, so callers need no null
// check, and partEnded stays false for it.
int32_t partValue(StructureRecord& r, int32_t k, int32_t property) {
    AnimObject* o = part(r, k);
    return o != nullptr ? o->sprite.getProperty(property) : -1;
}

bool partEnded(StructureRecord& r, int32_t k) { return partValue(r, k, PROP_FINISHED) > 0; }

// The part has just turned to the frame (its first tick on it).
bool partEntersFrame(StructureRecord& r, int32_t k, int32_t frame) {
    AnimObject* o = part(r, k);
    return o != nullptr && o->sprite.getProperty(PROP_FRAME_CHANGED) != 0 && o->sprite.getProperty(PROP_FRAME) == frame;
}

PeepRecord* countedWorker(StructureRecord& r, const ExtractorKind& k) {
    return countWorker(r, {k.activities[0], k.activities[1]});
}

RobotRecord* countedRobot(const StructureRecord& r) {
    if (r.unitIndex == 0 || !units::isRobotReference(r.unitIndex, r.unitSerial, false)) return nullptr;
    return gPeepManager.robotRecord(r.unitIndex);
}

// The robot's check: a missing robot is ordered once from the owner's
// robotics plants; a present one is told to wait until this tick says so.
RobotRecord* checkRobot(StructureRecord& r, const ExtractorKind& k, bool* reported) {
    RobotRecord* robot = countedRobot(r);
    *reported = false;
    if (robot == nullptr) {
        // reported stays false without a robot, which is why callers may write through the pointer
        // whenever it is true.
        r.orderRobotOnce(k.recipe);
        return nullptr;
    }
    robot->collectRequest = 0;
    *reported = robot->reportWord != 0;
    return robot;
}

// The clamp keeps 6 - level between 1 and 6, so the times and cycle counts made from it never come
// to zero.
int32_t trainingLevel(const PeepRecord& w, int32_t code) { return std::clamp(w.getTrainingLevel(code), 0, 5); }

bool hasFreeCapacity(const StructureRecord& r) { return r.getFreeCapacity() != 0; }

// One unit: into the stock when it fits, counted and announced anyway.
void produceUnit(StructureRecord& r, int32_t kind) {
    r.addGoodsIfRoom(kind, 1);
    gGameSession.recordProduction(r.owner, kind);
    units::postDroidRequest(r, kind, DROID_PRIORITY, 1, 1);
}

void playAtTile(const StructureRecord& r, int32_t sound) { gSoundEffectManager.playAt(r.tileX, r.tileY, sound); }

}  // namespace

// Keeps the worker only while the reference holds and the activity is one of those given.
// Otherwise the record forgets the colonist at once, so one who turns to something else must be
// entered again.
PeepRecord* countWorker(StructureRecord& r, std::initializer_list<int32_t> activities) {
    if (r.workerIndex != 0 && units::isPeepReference(r.workerIndex, r.workerSerial, false)) {
        PeepRecord* w = gPeepManager.peepRecord(r.workerIndex);
        for (int32_t a : activities)
            if (w->activity == a) return w;
    }
    r.workerIndex = 0;
    r.workerSerial = 0;
    return nullptr;
}

void StructureRecord::updateNutrientExtractor() {
    StructureManager& m = gStructureManager;
    beingOperated = 0;
    bool reported = false;
    RobotRecord* robot = checkRobot(*this, NUTRIENT, &reported);
    PeepRecord* worker = countedWorker(*this, NUTRIENT);
    if (worker != nullptr &&
        (operating == 0 || robot == nullptr || (robot->reportWord == REPORT_AT_HOME_EMPTY && stockCount == 0)))
        worker->quitWork = 1;
    if (worker == nullptr && reported) robot->reportWord = 0;
    if (hasFreeCapacity(*this)) setPart(*this, STORE_LIGHT, PROP_ACTION, 0);

    // The structure it stands on must be working, as it still is.
    const bool linkOperating =
        m.isReferenceValid(linkSlots[1], linkSerials[1]) && m.records[linkSlots[1]].operating != 0;
    if (operating == 0 || !linkOperating || robot == nullptr || worker == nullptr ||
        !worker->isOperatingPartObject())
        return;

    const int32_t level = gGameMode.tutorialRunning == 1 ? 4 : trainingLevel(*worker, NUTRIENT.trainingCode);
    // Half the stock, but a single unit stays 1, so n falls below 1 only when the stock is empty:
    // 1 to 3 give 1, and 8 gives 4.
    const int32_t n = stockCount > 1 ? stockCount / 2 : stockCount;
    setPart(*this, 1, PROP_ACTION, std::clamp(n, 0, 7));
    setPart(*this, 2, PROP_DELAY, (6 - level) * 4);
    if (n < 1) {
        // A standing report is cleared first, and the new request waits for a later call that
        // finds no report.
        if (reported) robot->reportWord = 0;
        else robot->collectRequest = 1;
    } else {
        if (partValue(*this, 2, PROP_ACTION) == 1) {
            constexpr int32_t FRAMES[3] = {1, 13, 25};
            for (int32_t i = 0; i < 3; ++i)
                if (partEntersFrame(*this, 2, FRAMES[i])) gSoundEffectManager.playAt(centreX, centreY, 31 + i);
            if (partEnded(*this, 2)) {
                setPart(*this, 2, PROP_ACTION, 0);
                produceUnit(*this, NUTRIENT.product);
                setPart(*this, STORE_LIGHT, PROP_ACTION, 1);
                // The material leaves the stock when the unit is finished, not when it is started.
                --stockCount;
            }
        } else if (hasFreeCapacity(*this)) {
            setPart(*this, 2, PROP_ACTION, 1);
        }
        // More is asked for while stock remains, but a standing report holds the request back;
        // this method clears it for a working colonist only once the stock has run out.
        if (!reported) robot->collectRequest = 1;
    }
    beingOperated = 1;
    robot->speedPercent = static_cast<uint16_t>(level >= 1 ? 50 + 50 * level : 100);
}

void StructureRecord::updateSiliconExtractor() {
    const int32_t free = getFreeCapacity();
    // The four parts get action 1 from the first up as room shrinks: with 1 place free three have
    // it, with 4 or more none.
    for (int32_t i = 0; i < 4; ++i) setPart(*this, 26 + i, PROP_ACTION, i < 4 - free ? 1 : 0);
    bool reported = false;
    RobotRecord* robot = checkRobot(*this, SILICON, &reported);
    beingOperated = 0;
    PeepRecord* worker = countedWorker(*this, SILICON);
    if (worker != nullptr && operating == 0) worker->quitWork = 1;
    if (robot == nullptr || worker == nullptr || operating == 0 || !worker->isOperatingPartObject()) {
        if (reported) robot->reportWord = 0;
        // Only the animation is held; cycle and stockCount are kept, so work goes on from the same
        // point when a worker is back.
        for (int32_t k = 1; k <= 3; ++k) setPart(*this, k, PROP_HOLD, 1);
        return;
    }
    beingOperated = 1;
    for (int32_t k = 1; k <= 3; ++k) setPart(*this, k, PROP_RELEASE, 1);
    const int32_t level = trainingLevel(*worker, SILICON.trainingCode);
    const int32_t cyclesPerUnit = (6 - level) * 2;
    if (cycle >= DELIVERY) {
        setPart(*this, 1, PROP_ACTION, 1);
        setPart(*this, 2, PROP_ACTION, 1);
        // The stock is set to 8, not added to. Units are made at stock 8 down to 1, so one load
        // gives eight, and the last leaves stockCount at 1 with cycle 0.
        stockCount = 8;
        cycle = static_cast<int16_t>(cyclesPerUnit);
    } else if (cycle == FINISHING) {
        if (partEnded(*this, 3)) {
            produceUnit(*this, SILICON.product);
            setPart(*this, 3, PROP_ACTION, 0);
            cycle = static_cast<int16_t>(stockCount <= 1 ? 0 : -1);
        }
        if (partEntersFrame(*this, 3, 9)) playAtTile(*this, 118);
        if (partEntersFrame(*this, 3, 22)) playAtTile(*this, 115);
    } else if (cycle > 0) {
        if (partEnded(*this, 1)) {
            --cycle;
            if (cycle == 0) {
                gSoundEffectManager.stopType(112);
                // Zero would read as waiting for a load, so the count passes straight to 999,
                // where part 3 finishes the unit. The test for 999 must stay ahead of the one for
                // positive counts.
                cycle = FINISHING;
                setPart(*this, 1, PROP_ACTION, 0);
                setPart(*this, 2, PROP_ACTION, 0);
                setPart(*this, 3, PROP_RESTART_ACTION, 1);
                playAtTile(*this, 116);
            }
        }
    } else if (cycle < 0) {
        if (hasFreeCapacity(*this)) {
            setPart(*this, 1, PROP_ACTION, 1);
            setPart(*this, 2, PROP_ACTION, 1);
            cycle = static_cast<int16_t>(cyclesPerUnit);
            --stockCount;
            playAtTile(*this, 112);
        }
    }
    if (beingOperated == 1) {
        if (!reported) robot->collectRequest = 1;
        robot->speedPercent = static_cast<uint16_t>(level * 30 + 50);
    }
}

// The iron and titanium mines differ in their numbers only.
static void updateMine(StructureRecord& r, const ExtractorKind& k) {
    const bool titanium = k.type == TITANIUM.type;
    const int32_t sound = titanium ? 27 : 105;
    r.beingOperated = 0;
    PeepRecord* worker = countedWorker(r, k);
    if (worker != nullptr && r.operating == 0) worker->quitWork = 1;
    RobotRecord* robot = countedRobot(r);
    // With a worker but no robot, or nothing left to mine, the worker is sent off and the method
    // ends. Past this point a worker implies a robot, which the unguarded uses below rely on.
    if (worker != nullptr && (robot == nullptr || robot->haltFlag == HALT_NOTHING_TO_MINE)) {
        if (robot == nullptr) r.orderRobotOnce(k.recipe);
        worker->quitWork = 1;
        return;
    }
    const bool free = hasFreeCapacity(r);
    setPart(r, STORE_LIGHT, PROP_ACTION, free ? 0 : 1);
    setPart(r, titanium ? 3 : 2, PROP_FRAME, r.stockCount);
    if (worker == nullptr) {
        if (robot == nullptr) r.orderRobotOnce(k.recipe);
        else robot->haltFlag = 1;
        setPart(r, 1, PROP_HOLD, 1);
        return;
    }
    // The robot is free to mine only when the store has room and no load is being worked.
    robot->haltFlag = (!free || r.cycle != 0) ? 1 : 0;
    if (r.operating == 0 || !worker->isOperatingPartObject()) {
        setPart(r, 1, PROP_HOLD, 1);
        return;
    }
    r.beingOperated = 1;
    setPart(r, 1, PROP_RELEASE, 1);
    const int32_t level = trainingLevel(*worker, k.trainingCode);
    // Level 0 takes 24 cycles a unit for iron and 12 for titanium, level 5 takes 4 and 2.
    const int32_t cyclesPerUnit = (6 - level) * (titanium ? 2 : 4);
    if (r.cycle == DELIVERY) {
        setPart(r, 1, PROP_ACTION, 1);
        if (titanium) setPart(r, 2, PROP_ACTION, 1);
        r.cycle = static_cast<int16_t>(cyclesPerUnit);
        playAtTile(r, sound);
        // Cleared so that the last block does not send the robot out while a load is being worked.
        r.beingOperated = 0;
        // Iron gets four units from a load and titanium two, the last being made at stockCount 1.
        r.stockCount = static_cast<int16_t>(titanium ? 2 : 4);
    } else if (r.cycle > 0 && r.cycle < DELIVERY) {
        r.beingOperated = 0;
        if (partEnded(r, 1)) {
            --r.cycle;
            if (r.cycle == 0) {
                produceUnit(r, k.product);
                // With 1 left the cycle stays 0 and a new load is needed; otherwise a later call
                // takes the -1 branch, with a fresh look at the room in the store.
                if (r.stockCount > 1) r.cycle = -1;
                setPart(r, 1, PROP_ACTION, 0);
                if (titanium) setPart(r, 2, PROP_ACTION, 0);
            } else {
                playAtTile(r, sound);
            }
        }
    } else if (r.cycle < 0) {
        if (free) {
            setPart(r, 1, PROP_ACTION, 1);
            r.beingOperated = 0;
            --r.stockCount;
            r.cycle = static_cast<int16_t>(cyclesPerUnit);
        }
    }
    if (r.beingOperated == 1) {
        // Manned and idle: the robot at home goes out to mine.
        if (robot->activity == MINING_ROBOT_IDLE && robot->socialState == MINING_ROBOT_IDLE) {
            robot->activity = MINING_SEARCH;
            robot->auxFlag = titanium ? 1 : 0;
            robot->waitTicks = 1;
        }
        robot->speedPercent = static_cast<uint16_t>(level * 20 + 30);
    }
}

void StructureRecord::updateIronMine() { updateMine(*this, IRON); }

void StructureRecord::updateTitaniumMine() { updateMine(*this, TITANIUM); }

void StructureRecord::updateGasRig() {
    beingOperated = 0;
    PeepRecord* worker = countedWorker(*this, GAS);
    if (worker != nullptr && operating == 0) worker->quitWork = 1;
    if (hasFreeCapacity(*this)) setPart(*this, STORE_LIGHT, PROP_ACTION, 0);
    if (worker == nullptr) {
        // Without a worker the unit under way is lost, and the next worker starts again from the
        // drill.
        cycleTimer = 0;
        setPart(*this, 0, PROP_ACTION, 1);
        setPart(*this, 1, PROP_ACTION, 1);
        return;
    }
    // A worker who is at the rig but not yet at its part only stops the timer; the progress is
    // kept.
    if (worker->activity != GAS.activities[1] || !worker->isOperatingPartObject()) return;
    beingOperated = 1;
    const int32_t level = trainingLevel(*worker, GAS.trainingCode);
    if (cycleTimer > 0) {
        // The drill has come down: the gas flows for the unit's time.
        if (partValue(*this, 0, PROP_ACTION) == 0 && partEnded(*this, 0)) {
            // Action 1 also makes the test above fail from now on, so the gas time is set once per
            // drilling.
            setPart(*this, 0, PROP_ACTION, 1);
            setPart(*this, 1, PROP_ACTION, 0);
            // Replaces the long drill wait with the real time: 450 ticks at level 0, 75 at level
            // 5.
            cycleTimer = (6 - level) * 7500 / 100;
        }
        --cycleTimer;
        // The goods call is made only when the timer reaches 0, and unlike in produceUnit the unit
        // is counted and announced only if it went in.
        if (cycleTimer == 0 && addGoodsIfRoom(GAS.product, 1) != 0) {
            gGameSession.recordProduction(owner, GAS.product);
            units::postDroidRequest(*this, GAS.product, DROID_PRIORITY, 1, 1);
            setPart(*this, STORE_LIGHT, PROP_ACTION, 1);
            setPart(*this, 1, PROP_ACTION, 1);
        }
    }
    if (cycleTimer == 0 && hasFreeCapacity(*this)) {
        cycleTimer = GAS_DRILL_WAIT;
        setPart(*this, 0, PROP_ACTION, 0);
        setPart(*this, 0, PROP_DELAY, 13 - 2 * level);
    }
}
