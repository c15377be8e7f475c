// The chicken attractor robot of a chicken farmer: it flies out to the alien
// chickens waiting near the farm, lifts one, carries it back and drops it
// into the farm. It flies as the cargo droid does, with speeds set by the
// skill of the farm's operator.
#include "app/geometry.h"
#include "audio/sound_effect_manager.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"

namespace {

// Runs one robot as a state machine, one step a tick: tickChickenRobot wraps the fly in a Robot,
// and tick() calls the method that f.busy selects. A usual trip is rest, lift off, cruise,
// descend, grab, lift off, cruise and drop, then another chicken or the way back to the pad. The
// phase word tells hunting, carrying and returning apart, so that one state can end in different
// ways. What must last between ticks is kept in the fly's record, with chicken and farm held as
// slot and serial and looked up again on use. releaseCraftHoldings gives back what a craft still
// holds.
constexpr int32_t SOUND_DROP = 119;
constexpr int32_t SOUND_GRAB_1 = 121;
constexpr int32_t SOUND_GRAB_2 = 129;
constexpr int32_t SOUND_DESCENT = 123;
constexpr int32_t SOUND_TAKE_OFF = 124;
constexpr int32_t SOUND_ENGINE = 134;

constexpr int32_t ACTION_FLYING = 0;
constexpr int32_t ACTION_GRABBING = 1;
constexpr int32_t ACTION_LANDING = 2;
constexpr int32_t ACTION_RESTING = 3;
constexpr int32_t ACTION_TAKING_OFF = 4;

// These are compared with f.height: a lift-off ends only above 177, cruising corrects toward 182,
// and a hunting robot must be down to 40 or less before it grabs.
constexpr int32_t REST_HEIGHT = 177;
constexpr int32_t HOME_HEIGHT = 157;
constexpr int32_t CRUISE_HEIGHT = 182;
constexpr int32_t GRAB_HEIGHT = 40;

constexpr uint16_t CHICKEN_GRABBED = 5115;
constexpr uint16_t CHICKEN_DROPPED = 5117;
constexpr uint16_t CHICKEN_AT_LARGE = 1;
constexpr uint16_t OPERATOR_AT_WORK = 86;
constexpr int16_t CHICKEN_HELD_VALUE = 10000;
constexpr uint16_t CARRIED_UNDER_CRAFT = 3;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

// The peep a (slot, serial) reference names while its serial still matches.
PeepRecord* livePeep(int32_t slot, uint32_t serial) {
    // The slot alone is not enough, since it may hold another peep by now; an empty slot and a
    // stale serial both give null, which callers take as a lost chicken or an absent operator.
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    return p != nullptr && p->serial == serial ? p : nullptr;
}

// Out of its cell and into the fly's, where the fly is.
void setPeepDownAt(PeepRecord& p, const FlyRecord& f) {
    // The unlink has to run while the record still names the old cell, and the link after it names
    // the new one.
    p.unlinkFromCell();
    p.pastMidStep = 0;
    p.pixelX = f.pixelX;
    p.pixelY = f.pixelY;
    p.tileX = f.tileX;
    p.tileY = f.tileY;
    p.cell = f.cell;
    p.linkToCell();
    p.carried = 0;
}

// A view over the record, built anew for each tick. Anything that must outlast the tick has to go
// into a field or word of f, not into a member here.
struct Robot {
    FlyRecord& f;
    int32_t skill;

    int16_t& word(int32_t w) { return f.typeI16(w); }
    int16_t& phase() { return word(ROBOT_WORD_PHASE); }
    bool recalled() { return word(FLY_WORD_RECALL) != 0; }

    StructureRecord* home() {
        return gStructureManager.isLiveReference(f.homeSlot, f.homeSerial) ? &gStructureManager.records[f.homeSlot]
                                                                           : nullptr;
    }
    PeepRecord* chicken() { return livePeep(word(ROBOT_WORD_CHICKEN), f.typeU32(ROBOT_WORD_CHICKEN_SERIAL)); }
    void setChicken(int32_t slot, uint32_t serial) {
        word(ROBOT_WORD_CHICKEN) = static_cast<int16_t>(slot);
        f.setTypeU32(ROBOT_WORD_CHICKEN_SERIAL, serial);
    }

    void action(int32_t n) { f.sprite.setProperty(PROP_ACTION, n); }
    bool playing(int32_t n) const { return f.sprite.action == n && f.sprite.finished == 0; }
    void sound(int32_t type) { gSoundEffectManager.playAt(f.tileX, f.tileY, type); }
    void remove() { f.state = FLY_REMOVED; }

    // The home becomes the target; null (and the robot removed) when gone.
    StructureRecord* targetHome() {
        f.targetKind = FLY_TARGET_STRUCTURE;
        f.targetSlot = f.homeSlot;
        f.targetSerial = f.homeSerial;
        StructureRecord* h = home();
        // Callers must stop on null: the robot is then already marked as removed and has no farm
        // to fly to.
        if (h == nullptr) remove();
        return h;
    }

    // Runs when a chicken is chosen, well before it is lifted; the rider words are filled in only
    // by grab().
    void mark(PeepRecord& p) {
        p.heldValue = CHICKEN_HELD_VALUE;
        p.takenByCraft = 1;
        setChicken(p.slot, p.serial);
    }

    // Starts a new leg from the present position. The bearing is turned by half a circle and
    // wrapped, so 200 becomes 380 and then 20. The starting speed falls as skill rises: 7 at skill
    // 1, 3 at skill 5.
    void aimAt(int32_t x, int32_t y) {
        f.startX = f.pixelX;
        f.startY = f.pixelY;
        f.destX = static_cast<int16_t>(x);
        f.destY = static_cast<int16_t>(y);
        float h = static_cast<float>(Geometry::bearingBetweenPoints(f.pixelX, f.pixelY, x, y)) + 180.0f;
        if (h >= 360.0f) h -= 360.0f;
        f.heading = h;
        f.setTypeF32(CRAFT_WORD_BRAKING, 0.1f);
        f.headingSpeed = static_cast<float>(8 - skill);
        f.faceTarget();
        f.busy = ROBOT_CRUISING;
    }
    void flyTo(int32_t x, int32_t y) {
        aimAt(x, y);
        action(ACTION_FLYING);
    }
    void flyToChicken(const PeepRecord& p) {
        flyTo(p.pixelX, p.pixelY);
        // Restarts the count in cruise(), so the robot flies to this fixed point for 40 ticks
        // before it begins to follow the chicken.
        word(ROBOT_WORD_RETARGET) = 0;
    }

    // The point over the farm it heads for with or without a chicken.
    static void homePoint(const StructureRecord& h, int32_t* x, int32_t* y) {
        *x = (h.tileX + 1) * 8;
        *y = (h.tileY + 3) * 8;
    }

    // Heads for the point over the farm, not for the pad itself. On arrival the returning phase
    // makes cruise() call approachPad(), which flies the last stretch.
    void goHome() {
        StructureRecord* h = targetHome();
        if (h == nullptr) return;
        int32_t x = 0;
        int32_t y = 0;
        homePoint(*h, &x, &y);
        flyTo(x, y);
        word(CRAFT_WORD_LANDING_HEIGHT) = HOME_HEIGHT;
        phase() = ROBOT_RETURNING;
    }

    bool findChicken() {
        // The search leaves its result in the shared path finder, so foundPeep is read at once,
        // before another search can replace it.
        if (gPathFinder.findNearestAlienChicken(f.cell, f.owner) == 0) return false;
        PeepRecord* p = gPeepManager.peepInSlot(gPathFinder.foundPeep);
        if (p == nullptr) return false;
        mark(*p);
        return true;
    }

    void huntAgain() {
        if (findChicken()) {
            // The dereference relies on findChicken() returning true only after mark() has stored
            // the slot and serial of a peep that was just looked up.
            flyToChicken(*chicken());
            return;
        }
        goHome();
    }

    void approachPad() {
        StructureRecord* h = targetHome();
        if (h == nullptr) return;
        // For a farm at tile (10, 20) the pad is at pixel (108, 164), while homePoint gives (88,
        // 184). So the first call normally starts a slow cruise to the pad, and the second, made
        // by cruise() on arrival, finds the robot within one pixel and begins the landing.
        const int32_t x = h->tileX * 8 + 28;
        const int32_t y = h->tileY * 8 + 4;
        f.destX = static_cast<int16_t>(x);
        f.destY = static_cast<int16_t>(y);
        if (absolute(f.pixelX - x) <= 1 && absolute(f.pixelY - y) <= 1) {
            f.busy = ROBOT_DESCENDING;
            action(ACTION_LANDING);
            return;
        }
        // This replaces the home height set by goHome(), and descend() later stops at it.
        word(CRAFT_WORD_LANDING_HEIGHT) = REST_HEIGHT;
        f.startX = f.pixelX;
        f.startY = f.pixelY;
        f.heading = static_cast<float>(Geometry::bearingBetweenPoints(f.pixelX, f.pixelY, x, y));
        f.setTypeF32(CRAFT_WORD_BRAKING, 0.1f);
        f.headingSpeed = 1.5f;
        f.faceTarget();
        f.busy = ROBOT_CRUISING;
        action(ACTION_FLYING);
    }

    // Returns false when the tick ends without the height step.
    bool rest() {
        f.arrived = 1;
        if (f.height > REST_HEIGHT) {
            // Both values must change together: tick() rebuilds height from floatZ, so a change to
            // height alone would be lost at the next height step.
            f.height = REST_HEIGHT;
            f.floatZ = static_cast<float>(REST_HEIGHT);
        }
        f.verticalSpeed = 0.0f;
        f.headingSpeed = 0.0f;
        // While the pool is creating flies the robot only settles; a home that can't be found yet
        // does not remove it.
        if (gFlyPool.creating != 0) return true;
        StructureRecord* farm = home();
        if (farm == nullptr) {
            remove();
            return true;
        }
        // A recalled robot lifts off even from rest. liftOff() then sends it to goHome(), and
        // descend() clears the recall word once it has landed.
        if (recalled()) {
            action(ACTION_TAKING_OFF);
            word(CRAFT_WORD_LANDING_HEIGHT) = f.height;
            f.busy = ROBOT_LIFTING;
            phase() = ROBOT_HUNTING;
            return true;
        }
        // A search needs an operated farm with no drop flag set and room left. Otherwise the
        // no-chicken word stays 0, so 0 does not mean that a chicken was found.
        if (farm->beingOperated == 0 || farm->chickenDropFlag != 0 || farm->getFreeCapacity() == 0) return true;
        if (findChicken()) {
            f.busy = ROBOT_LIFTING;
            phase() = ROBOT_HUNTING;
            action(ACTION_TAKING_OFF);
        } else {
            word(ROBOT_WORD_NO_CHICKEN) = 1;
        }
        return true;
    }

    void liftOff() {
        f.headingSpeed = 0.0f;
        const int32_t a = f.sprite.action;
        if (a == ACTION_TAKING_OFF) sound(SOUND_TAKE_OFF);
        if (a == ACTION_TAKING_OFF || a == 6) {
            // No climbing speed is added until the action has played out.
            if (f.sprite.finished == 0) return;
            action(ACTION_FLYING);
        }
        // With the flying action, exactly 177 still counts as below. A robot starting there at
        // speed 0 would otherwise get no push and never pass the height test that follows. The
        // climb gains 0.1 a tick up to about (skill + 1) / 2, which is 1.0 at skill 1.
        const bool below = f.sprite.action == ACTION_FLYING ? f.height <= REST_HEIGHT : f.height < REST_HEIGHT;
        if (below && f.verticalSpeed < static_cast<float>(skill + 1) * 0.5f) f.verticalSpeed += 0.1f;
        if (f.height <= REST_HEIGHT) return;
        if (recalled()) {
            goHome();
            return;
        }
        // A hunting robot flies to the chicken it marked, or looks for another if that one is
        // gone. A carrying robot falls through to the point over the farm.
        if (phase() == ROBOT_HUNTING) {
            if (PeepRecord* p = chicken()) {
                flyToChicken(*p);
            } else {
                huntAgain();
            }
            return;
        }
        StructureRecord* h = targetHome();
        if (h == nullptr) return;
        int32_t x = 0;
        int32_t y = 0;
        homePoint(*h, &x, &y);
        aimAt(x, y);
        word(CRAFT_WORD_LANDING_HEIGHT) = HOME_HEIGHT;
    }

    void dropChicken(PeepRecord& p) {
        p.sprite.setProperty(PROP_ACTION, 16);
        setPeepDownAt(p, f);
        p.activity = CHICKEN_DROPPED;
    }

    void cruise() {
        // The correction is 0.5 at skill 1 and 0.1 at skill 5, so a more skilled operator's robot
        // changes height more gently.
        const float correction = static_cast<float>(6 - skill) * 0.1f;
        if (f.height > CRUISE_HEIGHT) {
            f.verticalSpeed -= correction;
        } else if (f.height < CRUISE_HEIGHT) {
            f.verticalSpeed += correction;
        }
        int16_t& engine = word(CRAFT_WORD_ENGINE_COUNTDOWN);
        if (--engine <= 0) {
            sound(SOUND_ENGINE);
            engine = 10;
        }
        int16_t& retarget = word(ROBOT_WORD_RETARGET);
        ++retarget;
        // The count is not reset here, so from the 41st tick on the destination is moved to the
        // middle of the chicken's tile every tick. If the chicken is gone, the old destination
        // stands and arrival sorts it out.
        if (retarget > 40 && phase() == ROBOT_HUNTING && !recalled()) {
            if (PeepRecord* p = chicken()) {
                f.destX = static_cast<int16_t>(p->tileX * 8 + 4);
                f.destY = static_cast<int16_t>(p->tileY * 8 + 4);
                f.faceTarget();
            }
        }
        turnTowardDestination(f);
        const int32_t dx = f.pixelX - f.destX;
        const int32_t dy = f.pixelY - f.destY;
        // The distance is the sum of both axes: 50 across and 35 down make 85, which is still in
        // the far band. Within 40 the slowing stops once the speed is under 0.5, so the robot
        // keeps some speed for the last pixels.
        const int32_t d = absolute(dx) + absolute(dy);
        float& v = f.headingSpeed;
        if (d > 80) {
            if (v < 3.0f) v += 0.2f;
        } else if (d > 60) {
            if (v <= 2.0f) v += 0.2f;
        } else if (d > 40) {
            if (v >= 1.0f) v -= 0.2f;
        } else if (v >= 0.5f) {
            v -= 0.1f;
        }
        if (absolute(dx) > 1 || absolute(dy) > 1) return;
        // Tested before the hunting phase, so a recalled robot goes to the pad even when it has
        // reached its chicken.
        if (recalled() || phase() == ROBOT_RETURNING) {
            approachPad();
            return;
        }
        if (phase() == ROBOT_HUNTING) {
            if (chicken() != nullptr) {
                word(CRAFT_WORD_LANDING_HEIGHT) = GRAB_HEIGHT;
                v = 0.0f;
                f.busy = ROBOT_DESCENDING;
                sound(SOUND_DESCENT);
            } else {
                huntAgain();
            }
            return;
        }
        // Over the farm with a chicken on board.
        f.targetSlot = f.homeSlot;
        f.targetSerial = f.homeSerial;
        phase() = ROBOT_HUNTING;
        StructureRecord* farm = home();
        if (farm == nullptr) {
            remove();
            return;
        }
        if (PeepRecord* p = chicken()) dropChicken(*p);
        word(FLY_WORD_RIDER) = 0;
        f.setTypeU32(FLY_WORD_RIDER_SERIAL, 0);
        sound(SOUND_DROP);
        // The old reference is cleared before the next search, because huntAgain() may store a new
        // chicken in the same words.
        setChicken(0, 0);
        // Only an operator who is alive in the record and at work sends the robot straight out
        // again; otherwise it returns to the pad.
        PeepRecord* op = livePeep(farm->workerIndex, farm->workerSerial);
        if (op != nullptr && op->activity == OPERATOR_AT_WORK) {
            huntAgain();
        } else {
            goHome();
        }
    }

    void grab() {
        PeepRecord* p = chicken();
        if (p == nullptr) {
            // With the chicken gone there is nothing to carry, so the robot goes back to resting,
            // from where rest() can search again.
            f.busy = ROBOT_RESTING;
            phase() = ROBOT_HUNTING;
            return;
        }
        p->activity = CHICKEN_GRABBED;
        p->carried = CARRIED_UNDER_CRAFT;
        // The rider words are what releaseCraftHoldings reads, so they must name the chicken for
        // as long as it hangs under the robot.
        word(FLY_WORD_RIDER) = p->slot;
        f.setTypeU32(FLY_WORD_RIDER_SERIAL, p->serial);
        p->sprite.setProperty(PROP_ACTION, 12);
        f.startX = f.destX = f.pixelX;
        f.startY = f.destY = f.pixelY;
        phase() = ROBOT_CARRYING;
        f.busy = ROBOT_LIFTING;
        f.heading = static_cast<float>(Geometry::bearingBetweenPoints(f.pixelX, f.pixelY, f.pixelX, f.pixelY));
        f.setTypeF32(CRAFT_WORD_BRAKING, 0.1f);
        f.headingSpeed = 3.0f - static_cast<float>(5 - skill) * 0.5f;
        f.faceTarget();
    }

    // Returns false when the tick ends without the height step.
    bool descend() {
        if (f.height > word(CRAFT_WORD_LANDING_HEIGHT)) {
            // The sinking speed grows by 0.5 a tick to about twice the skill: from 0 at skill 1 it
            // goes -0.5, -1, -1.5, -2 and stays there.
            if (f.verticalSpeed > static_cast<float>(-2 * skill)) f.verticalSpeed -= 0.5f;
            return true;
        }
        f.verticalSpeed = 0.0f;
        f.headingSpeed = 0.0f;
        word(ROBOT_WORD_RETARGET) = 0;
        // Hunting means the ground under the robot is the chicken's; in any other case this is a
        // landing, and the robot ends up resting.
        if (phase() == ROBOT_HUNTING && !recalled()) {
            if (f.sprite.action == ACTION_FLYING) {
                action(ACTION_GRABBING);
                sound(SOUND_GRAB_1);
                sound(SOUND_GRAB_2);
                // A set without a grabbing action grabs at once.
                if (f.sprite.action == ACTION_GRABBING) return false;
            }
            // The robot waits here, tick after tick, until the grabbing action has finished, and
            // only then takes the chicken.
            if (playing(ACTION_GRABBING)) return false;
            grab();
            return true;
        }
        if (home() == nullptr) {
            remove();
            return true;
        }
        if (playing(ACTION_LANDING)) return true;
        f.busy = ROBOT_RESTING;
        phase() = ROBOT_HUNTING;
        word(FLY_WORD_RECALL) = 0;
        action(ACTION_RESTING);
        return true;
    }

    void tick() {
        // Cleared before the state's method runs, so that what rest() sets holds until the next
        // tick.
        f.arrived = 0;
        f.holdCounter = 0;
        word(ROBOT_WORD_NO_CHICKEN) = 0;
        bool heightStep = true;
        switch (f.busy) {
        case ROBOT_RESTING: heightStep = rest(); break;
        case ROBOT_LIFTING: liftOff(); break;
        case ROBOT_CRUISING: cruise(); break;
        case ROBOT_DESCENDING: heightStep = descend(); break;
        case ROBOT_RECALLED: approachPad(); break;
        default: break;
        }
        if (!heightStep || f.state == FLY_FREE) return;
        // floatZ keeps the fractions. Steps of 0.1 added to the truncated height would be lost
        // each tick and the robot would never rise.
        f.floatZ += f.verticalSpeed;
        f.height = static_cast<int16_t>(flyTruncate(f.floatZ));
    }
};

}  // namespace

// Skill is held to at least 1. At 0 the sinking limit in descend() would be 0, and a robot
// hovering at speed 0 would never start down.
void FlyRecord::tickChickenRobot() {
    const int32_t skill = typeI16(ROBOT_WORD_SKILL);
    Robot{*this, skill > 1 ? skill : 1}.tick();
}

void releaseCraftHoldings(FlyRecord& f) {
    if (f.typeCopy() == 12) {
        // A chicken hanging under the robot is set down where the robot is,
        // free again.
        PeepRecord* p = livePeep(f.typeI16(FLY_WORD_RIDER), f.typeU32(FLY_WORD_RIDER_SERIAL));
        // This undoes both mark() and grab(). A chicken that is only marked is not reached from
        // here, as the rider words are set at the grab.
        if (p != nullptr && p->carried != 0) {
            setPeepDownAt(*p, f);
            p->heldValue = 0;
            p->takenByCraft = 0;
            p->activity = CHICKEN_AT_LARGE;
        }
        return;
    }
    if (f.typeCopy() != 5) return;
    StructureManager& m = gStructureManager;
    // Seats are counted from 1 with 0 for none, so seat 3 releases stored item 2.
    const int32_t seat = f.typeI16(CRAFT_WORD_SEAT_CLAIM);
    const int32_t seatAt = f.typeI16(CRAFT_WORD_SEAT_STRUCTURE);
    if (seat >= 1 && seat <= DROID_SEATS && m.isLiveReference(seatAt, f.typeU32(CRAFT_WORD_SEAT_SERIAL)))
        m.records[seatAt].releaseStoredItem(seat - 1);
    // Bays are counted from 0, so here a negative number means none, and structure 0 is ruled out
    // as well.
    const int32_t bay = f.typeI16(CRAFT_WORD_BAY);
    const int32_t bayAt = f.typeI16(CRAFT_WORD_BAY_STRUCTURE);
    if (bay >= 0 && bay < DROID_BAYS && bayAt != 0 && m.isLiveReference(bayAt, f.typeU32(CRAFT_WORD_BAY_SERIAL)))
        m.records[bayAt].releasePickupBox(bay);
}
