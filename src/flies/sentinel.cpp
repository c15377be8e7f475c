// The sentinel of a sentinel nest: it rises out of the nest, patrols over
// the structure most in need of a guard and shoots bolts at what it sees.
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"

namespace {

// The sign matters: tick() searches for targets only at 0 and above, so rising and attacking
// sentinels do not look for new ones. Name a new state with that in mind.
enum SentinelState : int16_t {
    SENTINEL_RISEN = -4,
    SENTINEL_RISING = -3,
    SENTINEL_LEAVING_NEST = -2,
    SENTINEL_ATTACKING = -1,
    SENTINEL_PATROL = 0,
    SENTINEL_GUARDING = 1,
};

constexpr int32_t SEARCH_PERIOD = 20;
constexpr int32_t SEARCH_LEVELS = 25;
constexpr int32_t FIRE_PERIOD = 20;
constexpr int32_t PATROL_PERIOD = 10;
constexpr int32_t GUARD_TICKS = 200;
constexpr int16_t GUARD_WORD = 2400;
constexpr int32_t BOLT = 42;
constexpr int32_t RISE_HEIGHT = 258;
constexpr int32_t RISEN_HEIGHT = 87;

struct Sentinel {
    FlyRecord& f;

    int16_t& word(int32_t w) { return f.typeI16(w); }

    void search() {
        int16_t& countdown = word(SENTINEL_WORD_SEARCH);
        // Counts only in the states that search, so a full search runs once in 20 such ticks.
        if (--countdown > 0) return;
        countdown = SEARCH_PERIOD;
        PathFinder& p = gPathFinder;
        if (p.findBestVisibleTarget(f.owner, f.cell, 0, SEARCH_LEVELS, -1, FLY_TARGET_FLY, f.slot) == 0) return;
        f.targetKind = static_cast<int16_t>(p.bestTargetKind);
        f.targetSlot = static_cast<int16_t>(p.bestTargetIndex);
        f.targetSerial = static_cast<uint32_t>(p.bestTargetSerial);
        word(SENTINEL_WORD_AIM_X) = 0;
        word(SENTINEL_WORD_AIM_Y) = 0;
        f.subState() = SENTINEL_ATTACKING;
        // tick() calls search() before its switch, so attack() runs in this same tick; from 0 its
        // countdown falls to -1 and the first bolt goes at once.
        word(SENTINEL_WORD_FIRE_TIMER) = 0;
    }

    void attack() {
        int16_t& timer = word(SENTINEL_WORD_FIRE_TIMER);
        if (--timer > 0) return;
        // The tracking writes the target's place into the destination words,
        // which the sentinel's own leg goes on using: they are put back once
        // the bolt has its aim.
        const int16_t legX = f.destX;
        const int16_t legY = f.destY;
        const int16_t legZ = f.destZ;
        const int32_t tracked = f.trackTarget(0, SEARCH_LEVELS, 0);
        // Must be read before the leg's own destination is put back below, as trackTarget() leaves
        // the aim in the same words.
        const int32_t aimX = f.destX + word(SENTINEL_WORD_AIM_X);
        const int32_t aimY = f.destY + word(SENTINEL_WORD_AIM_Y);
        const int32_t aimZ = f.destZ;
        f.destX = legX;
        f.destY = legY;
        f.destZ = legZ;
        // A lost target leads back to patrol even when the attack broke off a guard.
        if (tracked == 0) {
            f.subState() = SENTINEL_PATROL;
            return;
        }
        // Set before the bolt is made, so when createFly() gives none the next try comes 20 ticks
        // later, not on the next tick.
        timer = FIRE_PERIOD;
        const int32_t bolt = gFlyPool.createFly(f.owner, f.pixelX, f.pixelY, f.height, aimX, aimY, aimZ, BOLT, 1);
        if (bolt == 0) return;
        // The bolt knows what it is after and who fired it, so that it does
        // not strike the sentinel on leaving.
        FlyRecord& b = gFlyPool.records[bolt];
        b.targetKind = f.targetKind;
        b.targetSlot = f.targetSlot;
        b.targetSerial = f.targetSerial;
        b.homeKind = FLY_TARGET_FLY;
        b.homeSlot = f.slot;
        b.homeSerial = f.serial;
    }

    void patrol() {
        // guarding() counts in this word too. A guard broken off by an attack with 150 ticks left
        // therefore runs those down here before another structure is picked, while search() goes
        // on.
        int16_t& timer = word(SENTINEL_WORD_PATROL_TIMER);
        if (--timer > 0) return;
        timer = PATROL_PERIOD;
        StructureManager& m = gStructureManager;
        int32_t guarded = m.pickTargetForFlyer(f.owner, f.pixelX, f.pixelY);
        // 0 means that no structure was picked. Only a picked structure gets its countdown set;
        // the nest, used as the fallback, does not.
        if (guarded != 0) {
            m.records[guarded].countdown = GUARD_WORD;
        } else if (m.isLiveReference(f.homeSlot, f.homeSerial)) {
            guarded = f.homeSlot;
        } else {
            return;
        }
        const StructureRecord& s = m.records[guarded];
        f.launch(f.pixelX, f.pixelY, f.height, s.centreX * 8, s.centreY * 8, f.height);
        f.faceTarget();
        f.subState() = SENTINEL_GUARDING;
        // Replaces the short period set above. guarding() starts counting it only on arrival, so
        // the flight there does not shorten the 200 ticks.
        timer = GUARD_TICKS;
    }

    void guarding() {
        if (f.hasArrived() == 0) return;
        f.arrived = 1;
        int16_t& timer = word(SENTINEL_WORD_PATROL_TIMER);
        if (--timer <= 0) {
            // Left at 0, so that patrol() picks the next structure on its first call.
            timer = 0;
            f.subState() = SENTINEL_PATROL;
        }
    }

    void tick() {
        // Skipped while the pool is creating a fly, since a fly's home can be written after
        // createFly() returns, as attack() does for its bolt. Without this a new sentinel could
        // fade for want of a nest.
        if (gFlyPool.creating == 0) {
            if (!gStructureManager.isLiveReference(f.homeSlot, f.homeSerial)) {
                f.state = FLY_FADING;
                return;
            }
            if (f.dying() != 0) {
                f.arrived = 1;
                f.state = FLY_REMOVED;
                return;
            }
        }
        if (f.subState() >= 0) search();
        switch (f.subState()) {
        case SENTINEL_LEAVING_NEST:
            // First a level move of 56 in y, clear of the nest; the climb starts only when that
            // leg has arrived.
            f.launch(f.pixelX, f.pixelY, f.height, f.pixelX, f.pixelY + 56, f.height);
            f.subState() = SENTINEL_RISING;
            break;
        case SENTINEL_RISING:
            if (f.hasArrived() != 0) {
                f.launchWithApproach(f.pixelX, f.pixelY, f.height, f.pixelX, f.pixelY, RISE_HEIGHT, 0.0f, 0.3f);
                f.subState() = SENTINEL_RISEN;
            }
            break;
        case SENTINEL_RISEN:
            // Does not wait for the climb to end at RISE_HEIGHT. Patrol begins once the height
            // passes 87, and its first launch takes the height reached by then as the new goal,
            // which ends the climb.
            if (f.height > RISEN_HEIGHT) {
                word(SENTINEL_WORD_FIRE_TIMER) = 0;
                f.subState() = SENTINEL_PATROL;
            }
            break;
        case SENTINEL_ATTACKING: attack(); break;
        case SENTINEL_PATROL: patrol(); break;
        case SENTINEL_GUARDING: guarding(); break;
        default: break;
        }
    }
};

}  // namespace

void FlyRecord::tickSentinel() { Sentinel{*this}.tick(); }
