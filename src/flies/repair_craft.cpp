// The repair craft of a repair facility: it takes its owner's repair
// requests, flies to the damaged structure or robot, mends it and comes home
// through the facility's door.
#include "audio/speech_manager.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "structures/structure_types.h"

namespace {

// Kept in the record's busy word, which tick() switches on. A round with one job goes 0, 1, 2, 6,
// 2, 3, 4 and back to 0; with more jobs waiting, 2 and 6 alternate before the craft turns home.
enum RepairPhase : uint16_t {
    REPAIR_AT_HOME = 0,
    REPAIR_LIFTING = 1,
    REPAIR_FLYING = 2,
    REPAIR_LANDING = 3,
    REPAIR_PARKED = 4,
    REPAIR_REPAIRING = 6,
};

// Decides which manager jobTarget() asks. JOB_HOME has no job target at all, so pickLeg() and
// flying() test for it before they call jobTarget().
enum RepairJobKind : int16_t {
    JOB_HOME = -1,
    JOB_STRUCTURE = 0,
    JOB_ROBOT = 1,
};

constexpr int32_t DOOR_CLOSED = 1;
constexpr int32_t DOOR_OPEN = 2;
constexpr int32_t ACTION_LIFT = 1;
constexpr int32_t ACTION_REPAIR = 3;
constexpr int32_t TRAINING_REPAIR = 140;
constexpr int32_t SINK_BELOW_START = 60;
constexpr int32_t PHRASE_REPAIR_DONE = 200;
constexpr int32_t PHRASE_REPAIRING = 201;
constexpr int32_t HOME_FACING = 4;

// A view over one record, made anew for each tick. Anything that must outlast the tick has to be
// written to the record's words, not to a member here.
struct RepairCraft {
    FlyRecord& f;

    int16_t& word(int32_t w) { return f.typeI16(w); }
    int16_t& jobKind() { return word(REPAIR_WORD_JOB_KIND); }
    int16_t& timer() { return word(REPAIR_WORD_TIMER); }

    StructureRecord* home() {
        return gStructureManager.isLiveReference(f.homeSlot, f.homeSerial) ? &gStructureManager.records[f.homeSlot]
                                                                           : nullptr;
    }
    AnimObject* door() {
        StructureRecord* h = home();
        return h != nullptr ? gStructureManager.validPart(*h, 0) : nullptr;
    }
    // The object worked on while the job names it still.
    WorldObject* jobTarget() {
        if (jobKind() == JOB_STRUCTURE) {
            return gStructureManager.isLiveReference(f.targetSlot, f.targetSerial)
                       ? &gStructureManager.records[f.targetSlot]
                       : nullptr;
        }
        if (jobKind() == JOB_ROBOT) {
            // A slot can be taken by another robot, so the serial must match too; a dead robot
            // ends the job like a missing one.
            RobotRecord* r = gPeepManager.robotInSlot(f.targetSlot);
            return r != nullptr && r->serial == f.targetSerial && r->dead == 0 ? r : nullptr;
        }
        return nullptr;
    }
    // The home's door plays the action (opening or closing) through; true
    // once it has, or when there is no door that could play it.
    bool doorDone(int32_t action) {
        AnimObject* d = door();
        if (d == nullptr) return true;
        // The first call only starts the action and normally returns false; later calls wait for
        // the sprite to finish. A sprite that does not take the action counts as done, or the
        // craft would wait at the door for ever.
        if (d->sprite.action != action) {
            d->sprite.setProperty(PROP_ACTION, action);
            return d->sprite.action != action;
        }
        return d->sprite.finished != 0;
    }
    bool localCraft() const { return f.owner == gMultiplayerManager.localPlayer; }
    void action(int32_t n) { f.sprite.setProperty(PROP_ACTION, n); }

    void setTarget(int32_t kind, int32_t slot, uint32_t serial) {
        f.targetKind = static_cast<int16_t>(kind);
        f.targetSlot = static_cast<int16_t>(slot);
        f.targetSerial = serial;
    }

    // The request the job service gave this craft, read back.
    bool takeJob() {
        PlayerRecord* p = gGameSession.player(f.owner);
        if (gGameSession.assignRepairJob(f.slot) == 0 || p == nullptr) return false;
        // Entry 0 counts as no request. On every false return the job words keep their old values,
        // so the callers follow a failure with goHome().
        const int32_t index = word(FLY_WORD_REPAIR_REQUEST);
        if (index <= 0 || index >= REPAIR_REQUEST_SLOTS) return false;
        const RepairRequest& r = p->repairRequests[index];
        // Kind 1 is a robot and every other value is treated as a structure, here and in the
        // target kind below.
        jobKind() = r.targetKind == 1 ? JOB_ROBOT : JOB_STRUCTURE;
        word(REPAIR_WORD_REQUEST_TARGET) = r.target;
        f.setTypeU32(REPAIR_WORD_REQUEST_TARGET_SERIAL, r.targetSerial);
        setTarget(r.targetKind == 1 ? FLY_TARGET_ROBOT : FLY_TARGET_STRUCTURE, r.target, r.targetSerial);
        // Cleared for each job, since repairing() starts its animation and phrase only while this
        // is 0.
        word(REPAIR_WORD_PHRASE_SAID) = 0;
        timer() = 0;
        return true;
    }

    // Only names the home as the target; the flight itself starts when pickLeg() runs, so atHome()
    // can call this without moving the craft.
    void goHome() {
        jobKind() = JOB_HOME;
        setTarget(FLY_TARGET_STRUCTURE, f.homeSlot, f.homeSerial);
    }

    void seekJob() {
        if (!takeJob()) goHome();
    }

    // The leg to the job: an invalid target lets its request go and the
    // next is sought, until one holds or the craft goes home.
    void pickLeg() {
        int32_t x = 0;
        int32_t y = 0;
        for (;;) {
            if (jobKind() == JOB_HOME) {
                StructureRecord* h = home();
                // With no job and no home left there is nowhere to fly, so the craft is removed.
                if (h == nullptr) {
                    f.state = FLY_REMOVED;
                    return;
                }
                x = h->tileX * 8;
                y = h->tileY * 8;
                break;
            }
            WorldObject* t = jobTarget();
            if (t != nullptr && jobKind() == JOB_STRUCTURE) {
                const StructureRecord& s = *static_cast<StructureRecord*>(t);
                const int32_t size = s.def() != nullptr ? s.def()->footprint : 0;
                // The middle of the footprint, at 8 units a tile: tile 10 with footprint 3 gives
                // (3 + 20) * 4 = 92, which is 80 plus half of 24. The y value is then 8 less, 84
                // for the same numbers.
                x = (size + s.tileX * 2) * 4;
                y = (size + s.tileY * 2) * 4 - 8;
                break;
            }
            if (t != nullptr) {
                x = t->pixelX;
                y = t->pixelY - 8;
                break;
            }
            f.releaseRepairClaim();
            seekJob();
        }
        // Start and end height are the same, so the leg is level from wherever the craft is now,
        // even in the middle of a round.
        f.launch(f.pixelX, f.pixelY, f.height, x, y, f.height);
        f.faceTarget();
        f.busy = REPAIR_FLYING;
    }

    void atHome() {
        f.arrived = 1;
        StructureRecord* h = home();
        // takeJob() stands last because it claims a request: a craft whose home is gone or not
        // operating must not take one.
        if (h != nullptr && h->operating != 0 && takeJob()) {
            action(ACTION_LIFT);
            // lifting() waits until height equals destZ, so the present height is made the goal
            // and the door is what remains to wait for.
            f.destZ = f.height;
            f.busy = REPAIR_LIFTING;
            return;
        }
        goHome();
        // On its creation tick its home is not written yet.
        if (gFlyPool.creating == 0 && !gStructureManager.isReferenceValid(f.homeSlot, f.homeSerial))
            f.state = FLY_REMOVED;
    }

    void lifting() {
        if (f.height != f.destZ) return;
        if (!doorDone(DOOR_OPEN)) return;
        // The height it returns to once the work is done.
        word(REPAIR_WORD_START_HEIGHT) = f.height;
        pickLeg();
    }

    void flying() {
        // Regains, one unit a tick, what repairing() sank. From 60 below, that takes 60 ticks; a
        // shorter leg arrives before the height is reached.
        if (jobKind() == JOB_HOME && f.height < word(REPAIR_WORD_START_HEIGHT)) {
            ++f.arcBase;
            ++f.height;
        }
        if (f.hasArrived() == 0) return;
        f.arrived = 1;
        if (jobKind() == JOB_HOME) {
            f.sprite.setProperty(PROP_TARGET_FACING, HOME_FACING);
            f.destZ = f.height;
            f.busy = REPAIR_LANDING;
            return;
        }
        WorldObject* t = jobTarget();
        // The target went while the craft was under way. The claim is released before another is
        // sought, and the next leg starts from here, not from home.
        if (t == nullptr) {
            f.releaseRepairClaim();
            seekJob();
            pickLeg();
            return;
        }
        f.facePoint(t->pixelX, t->pixelY);
        f.busy = REPAIR_REPAIRING;
        // The least time spent on a repair: repairing() counts down first and needs a value below
        // 0, so the earliest end is its 41st call.
        timer() = 40;
    }

    void landing() {
        // The door is not asked to close until the craft has arrived, is down to destZ and has
        // turned to HOME_FACING.
        if (f.height > f.destZ || f.arrived == 0 || f.sprite.facing != f.sprite.targetFacing) return;
        if (!doorDone(DOOR_CLOSED)) return;
        action(ACTION_LIFT);
        f.busy = REPAIR_PARKED;
        timer() = 40;
    }

    // Depends on the worker at the home, whose serial must still match. With repairing() adding 5,
    // a training level of 2 heals 6 + 5 = 11 a tick, and a home without a worker 1 + 5 = 6.
    int32_t healRate() {
        StructureRecord* h = home();
        if (h == nullptr) return 1;
        PeepRecord* op = gPeepManager.peepInSlot(h->workerIndex);
        if (op == nullptr || op->serial != h->workerSerial) return 1;
        return 3 * op->getTrainingLevel(TRAINING_REPAIR);
    }

    void repairing() {
        // Sinks a unit a tick to at most 60 below the start height, so a start at 100 ends at 40.
        if (f.height > word(REPAIR_WORD_START_HEIGHT) - SINK_BELOW_START) --f.height;
        WorldObject* t = jobTarget();
        if (t == nullptr) {
            f.releaseRepairClaim();
            seekJob();
            pickLeg();
            return;
        }
        // Waits until the craft has turned to the target. The word marks both the animation and
        // the phrase as started, so neither is repeated for the same job.
        if (f.sprite.facing == f.sprite.targetFacing && word(REPAIR_WORD_PHRASE_SAID) == 0) {
            action(ACTION_REPAIR);
            word(REPAIR_WORD_PHRASE_SAID) = 1;
            if (localCraft()) gSpeechManager.queuePhrase(PHRASE_REPAIRING);
        }
        --timer();
        t->heal(healRate() + 5);
        const bool whole = t->hitPoints >= t->maxHitPoints;
        const bool animationDone = f.sprite.action != ACTION_REPAIR || f.sprite.finished != 0;
        // Three things must hold together: full hit points, the time run out and no repair
        // animation still playing. Healing goes on each tick until then.
        if (!whole || timer() >= 0 || !animationDone) return;
        if (localCraft()) gSpeechManager.queuePhrase(PHRASE_REPAIR_DONE);
        f.releaseRepairClaim();
        seekJob();
        pickLeg();
    }

    void tick() {
        f.holdCounter = 0;
        switch (f.busy) {
        case REPAIR_AT_HOME: atHome(); break;
        case REPAIR_LIFTING: lifting(); break;
        case REPAIR_FLYING: flying(); break;
        case REPAIR_LANDING: landing(); break;
        case REPAIR_PARKED:
            if (--timer() <= 0) f.busy = REPAIR_AT_HOME;
            break;
        case REPAIR_REPAIRING: repairing(); break;
        default: break;
        }
    }
};

}  // namespace

void FlyRecord::tickRepairCraft() { RepairCraft{*this}.tick(); }
