// The processing structures (the electronics fab, the scavenger bunker
// and the bio lab), the alien storage facility with its six places, the
// control consoles and the repair facility, and the three-digit display.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "structures/structure_units.h"
#include "structures/structure_workers.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"

namespace {

// Each update advances a small state machine kept in the structure record, mainly in cycle and
// stageCount, and uses the end of part animations as its clock. Work generally moves only while a
// colonist is at the part, and progress stays in the record when he leaves. Finished goods go into
// stock and are announced to the droids, or become an android or a launch flag. The scavenger
// bunker and the alien storage are driven by a delivery signal in cycle, and the control console
// supplies the worker for the cybernetics factory.
constexpr int32_t ALIEN_ITEMS = 9;
constexpr int32_t CIRCUITS = 19;
constexpr int32_t SILICON = 4;
constexpr int32_t REFILL_PRIORITY = 100;
constexpr int32_t PRODUCT_PRIORITY = 10;
// A signal put into cycle from outside the two updates that test for it. The bunker's own working
// values stay between 0 and 999, so they cannot be mistaken for it.
constexpr int32_t DELIVERY = 1000;
constexpr int32_t STORAGE_PLACES = 6;

// A place goes from empty through arriving to stored, and a claim can be handed back to stored. An
// arrival that finds no room in the stock falls back to empty.
enum ItemPlace : uint8_t { PLACE_EMPTY = 0, PLACE_ARRIVING = 1, PLACE_STORED = 2, PLACE_CLAIMED = 3 };

AnimObject* part(StructureRecord& r, int32_t k) { return gStructureManager.validPart(r, k); }

void setPart(StructureRecord& r, int32_t k, int32_t property, int32_t value) {
    if (AnimObject* o = part(r, k)) o->sprite.setProperty(property, value);
}

// A missing part reads as -1, which is neither a real action nor an ended animation.
int32_t partValue(StructureRecord& r, int32_t k, int32_t property) {
    AnimObject* o = part(r, k);
    return o != nullptr ? o->sprite.getProperty(property) : -1;
}

bool partEnded(StructureRecord& r, int32_t k) { return partValue(r, k, PROP_FINISHED) > 0; }

// The clamp keeps the level usable as an index into six steps and keeps the divisors and repeat
// counts built from it positive.
int32_t level(const PeepRecord& w, int32_t code) { return std::clamp(w.getTrainingLevel(code), 0, 5); }

// One unit of a kind made here: stocked when it fits, counted and announced.
void produce(StructureRecord& r, int32_t kind) {
    // The result is ignored, so a unit that finds no room is still recorded and announced.
    r.addGoodsIfRoom(kind, 1);
    gGameSession.recordProduction(r.owner, kind);
    units::postDroidRequest(r, kind, PRODUCT_PRIORITY, 1, 1);
}

// The fab's machine is three parts moving together.
void setMachine(StructureRecord& r, int32_t action) {
    for (int32_t k = 3; k <= 5; ++k) setPart(r, k, PROP_ACTION, action);
}

void restartMachine(StructureRecord& r) {
    // Each part replays its own current action, so the machine repeats a stage without the caller
    // knowing which one it is.
    for (int32_t k = 3; k <= 5; ++k) setPart(r, k, PROP_RESTART_ACTION, partValue(r, k, PROP_ACTION));
}

}  // namespace

void StructureRecord::showThreeDigits(int32_t hundredsPart, int32_t tensPart, int32_t unitsPart, int32_t value,
                                      int32_t style) {
    const int32_t v = std::clamp(value, 0, 999);
    const int32_t hundreds = v / 100;
    const int32_t tens = v / 10 % 10;
    const bool hundredsBlank = hundreds == 0;
    const bool tensBlank = hundredsBlank && tens == 0;
    const int32_t parts[3] = {hundredsPart, tensPart, unitsPart};
    // Digit d is action d + 1, and action 0 is blank. 7 shows as 0, 0, 8 and 105 as 2, 1, 6; the
    // units are shown even for a value of 0.
    const int32_t actions[3] = {hundredsBlank ? 0 : hundreds + 1, tensBlank ? 0 : tens + 1, v % 10 + 1};
    for (int32_t i = 0; i < 3; ++i) setPart(*this, parts[i], PROP_ACTION, actions[i]);
    for (int32_t k : parts) setPart(*this, k, PROP_FACING, style);
}

// In cycle 0 the fab waits for silicon, 1 to 9 follow the machine, and 10 waits for part 2 to
// finish the unit. If the worker leaves, cycle and stageCount keep their values and the next one
// carries on from there.
void StructureRecord::updateElectronicsFab() {
    setPart(*this, 29, PROP_ACTION, goods[CIRCUITS] != 0 ? 1 : 0);
    setPart(*this, 28, PROP_ACTION, goods[SILICON] != 0 ? 1 : 0);
    beingOperated = 0;
    PeepRecord* worker = countWorker(*this, {300, 301});
    if (worker == nullptr) return;
    if (operating == 0) worker->quitWork = 1;
    if (operating == 0 || !worker->isOperatingPartObject()) return;
    const int32_t l = level(*worker, 145);
    if (cycle == 0) {
        // The next unit only once the last one has been collected.
        if (goods[SILICON] != 0 && goods[CIRCUITS] == 0) {
            cycle = 1;
            // Silicon is used up at the start and its replacement ordered at once, but the circuit
            // exists only after cycle 10.
            takeGoods(SILICON, 1);
            gGameSession.postDroidRequest(owner, slot, SILICON, REFILL_PRIORITY, 1, 0);
            setMachine(*this, 1);
            setPart(*this, 2, PROP_ACTION, 1);
        } else if (goods[SILICON] == 0) {
            // Sent away only when silicon is lacking. If a finished circuit is still waiting to be
            // collected, the worker stays.
            worker->quitWork = 1;
        }
        return;
    }
    if (cycle == 10) {
        if (!partEnded(*this, 2)) return;
        cycle = 0;
        setMachine(*this, 0);
        setPart(*this, 2, PROP_ACTION, 0);
        produce(*this, CIRCUITS);
        return;
    }
    // Part 3 speaks for all three machine parts, which are given the same action together.
    if (!partEnded(*this, 3)) return;
    switch (cycle) {
    case 1:
        setMachine(*this, 2);
        // The number of times the stage is played, 3 at level 0 and 1 at level 5.
        stageCount = static_cast<int16_t>((7 - l) / 2);
        cycle = 2;
        break;
    case 2:
    case 4:
    case 6:
    case 8:
        // Counted at the end of each play, so a count of 3 means two restarts and then the next
        // stage.
        --stageCount;
        if (stageCount > 0) {
            restartMachine(*this);
        } else {
            setMachine(*this, cycle + 1);
            ++cycle;
        }
        break;
    case 3:
    case 5:
    case 7:
        setMachine(*this, cycle + 1);
        // The three later stages are longer: 7 plays each at level 0 and 2 at level 5. With the
        // first stage that makes 24 plays a unit at level 0 and 7 at level 5.
        stageCount = static_cast<int16_t>(7 - l);
        ++cycle;
        break;
    case 9:
        setPart(*this, 2, PROP_ACTION, 2);
        cycle = 10;
        break;
    default: break;
    }
}

void StructureRecord::updateBioLab() {
    beingOperated = 0;
    const bool craft = craftIndex != 0 && units::isFlyReference(craftIndex, craftSerial, false);
    // Without a valid craft there is nothing to prepare, so one is ordered and part 0 is held
    // below.
    if (!craft) orderRobotOnce(8);
    PeepRecord* worker = countWorker(*this, {335, 336});
    if (worker != nullptr && operating == 0) worker->quitWork = 1;
    if (worker == nullptr || operating == 0 || !craft || !worker->isOperatingPartObject()) {
        // Holding the part stops the end of its animation from being used as a step; cycle keeps
        // its progress for the next worker.
        setPart(*this, 0, PROP_HOLD, 1);
        return;
    }
    setPart(*this, 0, PROP_RELEASE, 1);
    if (!partEnded(*this, 0)) return;
    constexpr int32_t STEPS[6] = {6, 8, 10, 14, 18, 25};
    setPart(*this, 0, PROP_RESTART_ACTION, 0);
    // Each full run of the part adds a step chosen by level. At 6 a run, level 0 passes 50 on the
    // ninth run; at 25, level 5 gets there on the second.
    cycle = static_cast<int16_t>(cycle + STEPS[level(*worker, 150)]);
    if (cycle >= 50) {
        cycle = 0;
        gFlyPool.records[craftIndex].typeWords[FLY_WORD_LAUNCH_FLAG] = 1;
    }
}

void StructureRecord::updateScavengerBunker() {
    beingOperated = 0;
    setPart(*this, 29, PROP_ACTION, getFreeCapacity() == 0 ? 1 : 0);
    PeepRecord* scavenger = nullptr;
    if (unitIndex != 0 && units::isPeepReference(unitIndex, unitSerial, false))
        scavenger = gPeepManager.peepRecord(unitIndex);
    if (scavenger == nullptr) orderRobotOnce(7);
    PeepRecord* worker = countWorker(*this, {330, 331});
    if (worker != nullptr && (operating == 0 || scavenger == nullptr)) worker->quitWork = 1;
    if (worker == nullptr) {
        // The scavenger stands still while nobody is at work, and is freed only once a worker has
        // reached the part, not merely been assigned.
        if (scavenger != nullptr) scavenger->haltFlag = 1;
        return;
    }
    const bool atPart = worker->isOperatingPartObject();
    if (atPart && scavenger != nullptr) scavenger->haltFlag = 0;
    if (operating == 0 || !atPart) return;
    beingOperated = 1;
    const int32_t l = level(*worker, 144);
    if (cycle == DELIVERY) {
        setPart(*this, 0, PROP_ACTION, 1);
        // The number of times the unpacking action is played: 18 at level 0, 3 at level 5.
        cycle = static_cast<int16_t>((6 - l) * 3);
        beingOperated = 0;
    } else if (cycle > 0 && cycle < DELIVERY) {
        beingOperated = 0;
        const int32_t action = partValue(*this, 0, PROP_ACTION);
        if (action == 1 && partEnded(*this, 0)) {
            --cycle;
            if (cycle == 0) {
                // Any value between 1 and 999 would do here: it keeps the update in this branch
                // while action 2 plays out, and only the end of that action resets it to 0.
                cycle = 999;
                setPart(*this, 0, PROP_ACTION, 2);
            } else {
                setPart(*this, 0, PROP_RESTART_ACTION, 1);
            }
        } else if (action == 2 && partEnded(*this, 0)) {
            // What the scavenger brought is trusted only as a goods kind.
            if (deliveredGoodsKind >= 1 && deliveredGoodsKind < STRUCTURE_GOODS_KINDS) produce(*this, deliveredGoodsKind);
            setPart(*this, 0, PROP_ACTION, 0);
            setPart(*this, 29, PROP_ACTION, 1);
            cycle = 0;
        }
    }
    // Still 1 only when no delivery is being handled, so the scavenger gets new orders and speed
    // only between deliveries.
    if (beingOperated == 1 && scavenger != nullptr) {
        if (scavenger->activity == 100 && scavenger->socialState == 100) {
            scavenger->activity = 1010;
            scavenger->waitTicks = 1;
        }
        // From 30 percent at level 0 to 180 percent at level 5.
        scavenger->speedPercent = static_cast<int16_t>((l + 1) * 30);
    }
}

void StructureRecord::updateAlienStorage() {
    if (cycle == DELIVERY) {
        // The search starts at a random place and wraps round, so a start of 4 tries 4, 5, 0, 1,
        // 2, 3 and takes the first empty one. If all six are in use the delivery is dropped, since
        // cycle is cleared either way.
        const int32_t start = gRandomTable.next() % STORAGE_PLACES;
        cycle = 0;
        for (int32_t i = 0; i < STORAGE_PLACES; ++i) {
            const int32_t k = (start + i) % STORAGE_PLACES;
            if (itemSlots[k] != PLACE_EMPTY) continue;
            itemSlots[k] = PLACE_ARRIVING;
            setPart(*this, k, PROP_ACTION, 1);
            break;
        }
    }
    for (int32_t k = 0; k < STORAGE_PLACES; ++k) {
        if (itemSlots[k] != PLACE_ARRIVING || !partEnded(*this, k)) continue;
        // Only an item that made it into the stock can be claimed.
        if (addGoodsIfRoom(ALIEN_ITEMS, 1) == 0) {
            itemSlots[k] = PLACE_EMPTY;
            continue;
        }
        itemSlots[k] = PLACE_STORED;
        units::addSortedDroidRequest(*this, ALIEN_ITEMS, PRODUCT_PRIORITY, 1);
    }
}

// Marks the first stored item as claimed, so a second caller gets another, and returns its place
// or -1. The position is written only when the type definition exists, so callers should set the
// outputs beforehand.
int32_t StructureRecord::claimStoredItem(int32_t* x, int32_t* y, int32_t* facing) {
    const StructureTypeDef* d = def();
    for (int32_t k = 0; k < STORAGE_PLACES; ++k) {
        if (itemSlots[k] != PLACE_STORED) continue;
        itemSlots[k] = PLACE_CLAIMED;
        if (d != nullptr) {
            const int16_t* column[3] = {d->standSpot1, d->standSpot2, d->standSpot3};
            *x = column[k % 3][0];
            *y = k < 3 ? d->standSpot1[1] : d->standSpot3[1] + (4 - k);
            *facing = d->standSpot1[2];
        }
        return k;
    }
    return -1;
}

void StructureRecord::releaseStoredItem(int32_t place) {
    // Only a claimed place changes, so handing back the -1 of a failed claim, or the same place
    // twice, does nothing.
    if (place >= 0 && place < STORAGE_PLACES && itemSlots[place] == PLACE_CLAIMED) itemSlots[place] = PLACE_STORED;
}

void StructureRecord::updateControlConsole() {
    StructureManager& m = gStructureManager;
    beingOperated = 0;
    const bool linked = m.isReferenceValid(linkSlots[0], linkSerials[0]);
    // An invalid link gives no main structure and type 0, which leads to the default case; the
    // cases that use main are reached only through a valid link.
    StructureRecord* main = linked ? &m.records[linkSlots[0]] : nullptr;
    PeepRecord* worker = nullptr;
    const int32_t linkedType = main != nullptr ? main->type() : 0;
    switch (linkedType) {
    case 15:
    case 30:
    case 31:
    case 32:
        worker = countWorker(*this, {55, 56});
        // The console needs both itself and the linked structure in operation.
        if (worker != nullptr && (operating == 0 || main->operating == 0)) worker->quitWork = 1;
        break;
    case 40: {
        worker = countWorker(*this, {55, 56});
        if (worker == nullptr) break;
        // The operator stays while anything of the owner needs mending or
        // the repair craft is out.
        const PlayerRecord* p = gGameSession.player(owner);
        const bool damaged = p != nullptr && p->conditionStatus == 3;
        // The reference is checked before the craft's record is read, because the slot may by now
        // hold another fly.
        const bool craftBusy = main->craftIndex != 0 && units::isFlyReference(main->craftIndex, main->craftSerial, false) &&
                               gFlyPool.records[main->craftIndex].isBusy();
        if (worker->activity == 56 && worker->isOperatingPartObject() && !damaged && !craftBusy) worker->quitWork = 1;
        break;
    }
    default:
        // Other links keep their worker, but only a live one is read.
        if (workerIndex != 0 && units::isPeepReference(workerIndex, workerSerial, false)) {
            worker = gPeepManager.peepRecord(workerIndex);
        } else {
            workerIndex = 0;
            workerSerial = 0;
        }
        break;
    }
    if (AnimObject* screen = part(*this, 1)) {
        // Being assigned is not enough: the screen lights only while the colonist is in activity
        // 56 and his sprite plays action 10.
        const bool working = worker != nullptr && worker->activity == 56 && worker->sprite.getProperty(PROP_ACTION) == 10;
        screen->visible = working ? 1 : 0;
        if (working) beingOperated = 1;
    }
}

void StructureRecord::updateRepairFacility() {
    PeepRecord* worker = countWorker(*this, {395, 396});
    if (worker != nullptr && operating == 0) worker->quitWork = 1;
    beingOperated = worker != nullptr ? 1 : 0;
}

// The cybernetics factory is worked from its control console (link 1): the
// console's colonist in activity 56 for type 32. Three timed phases of 2000
// / (1 + L) ticks build an android from one unit of kind 8 and five of 19.
void StructureRecord::updateCyberneticsFactory() {
    constexpr int32_t FUEL = 8;
    constexpr int32_t PHASE = 2000;
    StructureManager& m = gStructureManager;
    beingOperated = 0;
    // Shows stock on a part without restarting it while it is in action 1 or 2. The small counter
    // uses the digit + 1 rule, so five circuits are action 6, and it is set only when the part
    // first changes to 1.
    auto showStock = [&](int32_t k, int32_t kind) {
        const int32_t now = partValue(*this, k, PROP_ACTION);
        if (goods[kind] == 0) {
            setPart(*this, k, PROP_ACTION, 0);
        } else if (now != 2 && now != 1) {
            setPart(*this, k, PROP_ACTION, 1);
            if (kind == CIRCUITS) {
                setPart(*this, 5, PROP_ACTION, goods[kind] + 1);
                setPart(*this, 5, PROP_FACING, 2);
            }
        }
    };
    showStock(28, FUEL);
    showStock(27, CIRCUITS);

    PeepRecord* worker = nullptr;
    StructureRecord* console = nullptr;
    if (m.isReferenceValid(linkSlots[1], linkSerials[1]) && isLiveState(m.records[linkSlots[1]].state)) {
        console = &m.records[linkSlots[1]];
        if (console->workerIndex != 0 && units::isPeepReference(console->workerIndex, console->workerSerial, false)) {
            worker = gPeepManager.peepRecord(console->workerIndex);
        } else {
            // A reference that no longer holds is cleared in the console's own record, so later
            // updates do not try it again.
            console->workerIndex = 0;
            console->workerSerial = 0;
        }
    }
    if (worker == nullptr || worker->activity != 56 || worker->targetType != 32 || operating == 0 ||
        !worker->isOperatingPartObject()) {
        // The display goes blank, but cycle and stageCount are left alone, so an interrupted
        // android continues when a worker returns.
        for (int32_t k = 2; k <= 4; ++k) setPart(*this, k, PROP_ACTION, 0);
        return;
    }
    const int32_t l = level(*worker, 146);
    int32_t shown = 0;
    // A countdown in percent. Each timed phase runs from 2000 / 60 = 33 down to 0 on top of its
    // base of 66, 33 or 0, so the display falls from 99 to 0 over the three.
    switch (cycle) {
    case 1: shown = 99; break;
    case 2: shown = stageCount / 60 + 66; break;
    case 3: shown = 66; break;
    case 4: shown = stageCount / 60 + 33; break;
    case 5: shown = 33; break;
    case 6:
    case 7: shown = stageCount / 60; break;
    default: break;
    }
    if (cycle == 0) {
        for (int32_t k = 2; k <= 4; ++k) setPart(*this, k, PROP_ACTION, 0);
    } else {
        showThreeDigits(2, 3, 4, shown, 3);
    }
    switch (cycle) {
    case 0:
        setPart(*this, 1, PROP_ACTION, 0);
        // Stock is only checked here and is taken when the android is finished.
        if (goods[FUEL] != 0 && goods[CIRCUITS] >= 5) {
            cycle = 1;
            setPart(*this, 0, PROP_ACTION, 1);
            gSoundEffectManager.playAt(tileX, tileY, 158);
        }
        break;
    case 1:
    case 3:
    case 5:
        if (cycle == 5) {
            AnimObject* o = part(*this, 0);
            if (o != nullptr && o->sprite.getProperty(PROP_FRAME_CHANGED) != 0) {
                const int32_t frame = o->sprite.getProperty(PROP_FRAME);
                // Frames 18, 24, 30 and 36 play sounds 163 to 166. The frame change test above
                // keeps a frame that lasts several ticks from repeating its sound.
                for (int32_t i = 0; i < 4; ++i)
                    if (frame == 18 + 6 * i) gSoundEffectManager.playAt(tileX, tileY, 163 + i);
            }
        }
        if (partEnded(*this, 0)) {
            ++cycle;
            stageCount = PHASE;
            setPart(*this, 1, PROP_ACTION, 1);
            // No real step is -1, so the first step of each phase, step 0, is also heard.
            lastDisplayStep = -1;
        }
        break;
    case 2:
    case 4:
    case 6: {
        // Level 0 takes 1 off each tick, 2000 ticks a phase; level 5 takes 6 off and needs 334.
        // The count can end slightly below 0, which still gives step 13.
        stageCount = static_cast<int16_t>(stageCount - (1 + l));
        const int32_t step = (PHASE - stageCount) * 13 / PHASE;
        setPart(*this, 1, PROP_FRAME, step);
        if (step != lastDisplayStep) {
            lastDisplayStep = static_cast<int16_t>(step);
            gSoundEffectManager.playAt(tileX, tileY, cycle == 6 && step == 13 ? 160 : 159);
        }
        if (stageCount > 0) break;
        if (cycle == 2) {
            setPart(*this, 0, PROP_ACTION, 2);
            // Only the look of the stock changes here: the circuits are shown as used and their
            // counter goes blank, while the goods stay in the record until cycle 7.
            setPart(*this, 27, PROP_ACTION, 2);
            setPart(*this, 5, PROP_ACTION, 0);
            gSoundEffectManager.playAt(tileX, tileY, 161);
            cycle = 3;
        } else if (cycle == 4) {
            setPart(*this, 0, PROP_ACTION, 3);
            setPart(*this, 28, PROP_ACTION, 2);
            gSoundEffectManager.playAt(tileX, tileY, 162);
            cycle = 5;
        } else {
            setPart(*this, 0, PROP_ACTION, 4);
            gSoundEffectManager.playAt(tileX, tileY, 157);
            cycle = 7;
        }
        break;
    }
    case 7:
        if (!partEnded(*this, 0)) break;
        gSoundEffectManager.playAt(tileX, tileY, 156);
        setPart(*this, 0, PROP_ACTION, 0);
        // The goods are taken before the android is created, each unit with its own refill
        // request, so they are spent even if no peep can be made.
        takeGoods(FUEL, 1);
        gGameSession.postDroidRequest(owner, slot, FUEL, REFILL_PRIORITY, 1, 0);
        for (int32_t i = 0; i < 5; ++i) {
            takeGoods(CIRCUITS, 1);
            gGameSession.postDroidRequest(owner, slot, CIRCUITS, REFILL_PRIORITY, 1, 0);
        }
        worker->quitWork = 1;
        if (const int32_t android = gPeepManager.createPeep(owner, tileX * 8 + 24, tileY * 8 + 48, 8, 39)) {
            // From 14400 at level 0 to 26400 at level 5.
            if (PeepRecord* a = gPeepManager.peepRecord(android)) a->androidLifetime = (l + 6) * 2400;
        }
        cycle = 0;
        break;
    default: break;
    }
}

// Adds up the free room of the owner's live storages and sets against it what his scavengers have
// already claimed. Mode 0 answers just 1 or 0; other modes return the slot of the first storage
// with unclaimed room.
int32_t StructureManager::findAlienStorageWithRoom(int32_t owner, int32_t mode) {
    constexpr int32_t ALIEN_STORAGE = 28;
    constexpr int32_t SCAVENGER = 44;
    constexpr int32_t CARRYING_POD = 2;
    struct Room {
        int32_t slot, free;
    };
    Room rooms[STRUCTURE_SLOTS];
    int32_t listed = 0;
    int32_t total = 0;
    for (int32_t s = 1; s < slotBound && s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = records[s];
        if (!isLiveState(r.state) || r.owner != owner || r.type() != ALIEN_STORAGE) continue;
        const int32_t free = r.getFreeCapacity();
        if (free <= 0) continue;
        total += free;
        if (listed < static_cast<int32_t>(std::size(rooms))) rooms[listed++] = Room{s, free};
    }
    if (total == 0) return 0;
    int32_t claims = 0;
    for (int32_t p = 1; p < PEEP_SLOTS; ++p) {
        PeepRecord& scavenger = gPeepManager.peeps[p];
        if ((scavenger.state != PEEP_NEW && scavenger.state != PEEP_LIVE) || scavenger.kind != SCAVENGER ||
            scavenger.owner != owner)
            continue;
        // A scavenger with a pod already has a destination, so the claim also lowers the room of
        // that one storage.
        if (scavenger.scavengerCargo() == CARRYING_POD) {
            ++claims;
            for (int32_t i = 0; i < listed; ++i)
                if (rooms[i].slot == scavenger.attackTargetIndex) --rooms[i].free;
        } else if (scavenger.wanderCentre > 0 && scavenger.wanderCentre < MAP_TILE_COUNT) {
            const int32_t v = gMapGrid.vegIndex[scavenger.wanderCentre];
            const VegRecord* plant = v > 0 && v < VEG_RECORD_SLOTS ? &gVegetationManager.records[v] : nullptr;
            // A scavenger still on its way counts against the total only, since no storage is
            // chosen yet. It counts if its target tile has no living plant record or holds a pod;
            // another kind of plant there is no claim.
            if (plant == nullptr || plant->state == 0 || plant->kind == VEG_PROTORAPTOR_POD) ++claims;
        }
    }
    // More room than claimed in both modes: otherwise a facility whose room
    // is all claimed would be handed out.
    if (total <= claims) return 0;
    if (mode == 0) return 1;
    for (int32_t i = 0; i < listed; ++i)
        if (rooms[i].free > 0) return rooms[i].slot;
    return 0;
}
