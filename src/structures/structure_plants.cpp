// The power plants: their tallies in the owner's record, the iridium
// plant's fuel, the moving parts (the lava turbine, the iridium machinery,
// the solar panel that follows the sun) and the countdown that lets a
// mission blow the plants up one after another.
#include <cstdint>

#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "gfx/anim_object.h"
#include "net/multiplayer_manager.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

namespace {

// Each update adds to the owner's tallies, steps the mission countdown that can doom the plant,
// and moves the working part according to whether the power station is manned. The lava plant
// needs no fuel. The iridium plant burns the load the power balance gave it and raises powerDirty
// when a new balance is needed, while the solar plant turns its panel towards the owner's sun
// angle. The alarm is lit before the countdown is stepped, so a countdown that puts it out has the
// last word in that update.
constexpr int32_t WORKING_PART = 0;
constexpr int32_t ALARM_PART = 1;
constexpr int32_t FUEL_GOODS = 8;
constexpr int32_t FUEL_REFILL = 500000;
constexpr int32_t PHRASE_OUT_OF_FUEL = 340;
constexpr int32_t SOUND_PLANT_DESTROYED = 146;
constexpr int32_t SOUND_PANEL_STOWED = 6;
constexpr int32_t SOUND_PANEL_RAISED = 5;
constexpr int32_t EXPLOSION_AT = 20;
// Angles run from 0 to 13. Forward frame f is angle f and backward frame f is angle 13 - f, so a
// change of direction must mirror the frame or the panel jumps.
constexpr int32_t PANEL_LAST_ANGLE = 13;

// The panel's forward and backward turns, and its return to rest.
constexpr int32_t PANEL_FORWARD = 4;
constexpr int32_t PANEL_BACKWARD = 5;
constexpr int32_t PANEL_RETURN = 6;

int32_t action(AnimObject& o) { return o.sprite.getProperty(PROP_ACTION); }
bool ended(AnimObject& o) { return o.sprite.getProperty(PROP_FINISHED) != 0; }
void start(AnimObject& o, int32_t a) { o.sprite.setProperty(PROP_ACTION, a); }
// The frame is written after the action, so a turn can begin part of the way through its sequence.
void restart(AnimObject& o, int32_t a, int32_t frame) {
    o.sprite.setProperty(PROP_RESTART_ACTION, a);
    o.sprite.setProperty(PROP_FRAME, frame);
}
void markEnded(AnimObject& o) { o.sprite.setProperty(PROP_FINISHED, 1); }

int32_t clampAngle(int32_t a) { return a < 0 ? 0 : (a > PANEL_LAST_ANGLE ? PANEL_LAST_ANGLE : a); }

// The turning sound grows with the turn ahead of the panel.
int32_t turningSound(int32_t d) {
    // Tested from the largest turn down: a turn of 8 angles gives 41, and a turn of 0 gives 0,
    // which the caller takes as no sound.
    if (d >= 10) return 40;
    if (d >= 7) return 41;
    if (d >= 3) return 42;
    if (d >= 1) return 43;
    return 0;
}

}  // namespace

// The alarm light while the mission's alarm is up.
static void showPlantAlarm(StructureRecord& r) {
    if (gMissionManager.dayHookMode != 1) return;
    if (AnimObject* light = gStructureManager.validPart(r, ALARM_PART)) start(*light, 1);
}

// A positive count runs down to the plant's explosion; a negative one only
// to its alarm light going out.
static void runDestructionCountdown(StructureRecord& r) {
    if (r.destructionCountdown > 0) {
        --r.destructionCountdown;
        // The explosion comes on the step from 21 to 20, 20 updates before the plant is doomed. A
        // count that starts at 20 goes straight to 19 and shows none.
        if (r.destructionCountdown == EXPLOSION_AT)
            gFlyPool.spawnExplosionWithSparks(r.tileX * 8 + 12, r.tileY * 8 + 12, 8, 16);
        if (r.destructionCountdown == 0) {
            r.state = STRUCTURE_DOOMED;
            gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_PLANT_DESTROYED);
        }
    } else if (r.destructionCountdown < 0) {
        // Counting up from -3 takes three updates to put the light out. The plant's state is
        // untouched, and a count of 0 does nothing in either direction.
        ++r.destructionCountdown;
        if (r.destructionCountdown == 0)
            if (AnimObject* light = gStructureManager.validPart(r, ALARM_PART)) start(*light, 0);
    }
}

// The turbine goes 1, 2, 3 and back to 0: it leaves 2 as soon as the station is not manned, but
// leaves 1 and 3 only when their animation has ended. Here any manned value other than 1 counts as
// unmanned.
void StructureRecord::updateLavaPlant() {
    PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr) return;
    showPlantAlarm(*this);
    runDestructionCountdown(*this);
    ++p->powerPlantTicks;
    ++p->runningPlantCount;
    AnimObject* turbine = gStructureManager.validPart(*this, WORKING_PART);
    if (turbine == nullptr) return;
    const bool manned = p->powerStationManned == 1;
    switch (action(*turbine)) {
    case 0:
        if (manned) {
            start(*turbine, 1);
            if (ended(*turbine)) start(*turbine, 2);
        } else if (ended(*turbine)) {
            start(*turbine, 2);
        }
        break;
    case 1:
        if (ended(*turbine)) start(*turbine, 2);
        break;
    case 2:
        if (!manned) start(*turbine, 3);
        break;
    case 3:
        if (ended(*turbine)) start(*turbine, 0);
        break;
    default: break;
    }
}

void StructureRecord::updateIridiumPlant() {
    PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr) return;
    StructureManager& m = gStructureManager;
    showPlantAlarm(*this);
    runDestructionCountdown(*this);
    // Counted even when the plant is dry; runningPlantCount further down is reached only with fuel
    // in the plant.
    ++p->powerPlantTicks;
    if (AnimObject* machine = m.validPart(*this, WORKING_PART)) {
        const int32_t a = action(*machine);
        // Values other than 0 and 1 leave the machine as it is. Actions 0, 1 and 2 are left only
        // at their end, while 3 is cut short once the station is manned.
        if (p->powerStationManned == 0) {
            if ((a == 0 || a == 1) && ended(*machine)) start(*machine, 2);
        } else if (p->powerStationManned == 1) {
            if (a == 0 && ended(*machine)) start(*machine, 1);
            else if (a == 2 && ended(*machine)) start(*machine, 0);
            else if (a == 3) start(*machine, 0);
        }
    }
    // A held unit of fuel goods refills the plant each time it runs dry;
    // the unit itself stays in the stock.
    const bool holdsFuel = goods[FUEL_GOODS] != 0;
    if (plantFuel == 0 && holdsFuel) {
        plantFuel = FUEL_REFILL;
        // A load of 0 means a balance may have left the dry plant out of the supply, so another is
        // needed to bring it back. With a load still set, the plant simply carries on.
        if (plantLoad == 0 && owner >= 0 && owner < STRUCTURE_PLAYERS) m.powerDirty[owner] = 1;
    }
    if (plantFuel == 0) return;
    ++p->runningPlantCount;
    plantFuel -= plantLoad;
    // The last draw can overshoot: 30 fuel at a load of 50 gives -20. It is put back to 0 because
    // the tests for a dry plant compare with exactly 0.
    if (plantFuel < 1) {
        plantFuel = 0;
        // With fuel goods in stock the next update refills the plant, so neither a new balance nor
        // the warning is needed.
        if (!holdsFuel) {
            if (owner >= 0 && owner < STRUCTURE_PLAYERS) m.powerDirty[owner] = 1;
            if (owner == gMultiplayerManager.localPlayer) gSpeechManager.queuePhrase(PHRASE_OUT_OF_FUEL);
        }
    }
}

void StructureRecord::updateSolarPlant() {
    PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr) return;
    showPlantAlarm(*this);
    ++p->powerPlantTicks;
    ++p->runningPlantCount;
    // Built over: another structure took the plant's cell.
    if (cell < 0 || cell >= MAP_TILE_COUNT || gMapGrid.structureIndex[cell] != slot) {
        // Leaves before the countdown and the panel, so a plant that was built over goes without
        // the explosion.
        state = STRUCTURE_DOOMED;
        return;
    }
    runDestructionCountdown(*this);
    AnimObject* panel = gStructureManager.validPart(*this, WORKING_PART);
    if (panel == nullptr) return;
    // Read once: the choices below, including the arrival test at the end, go by the action the
    // panel had on entry, even after a restart.
    const int32_t a = action(*panel);
    if (p->powerStationManned == 0) {
        if ((a == 0 || a == 1 || a == PANEL_RETURN) && ended(*panel)) {
            start(*panel, 2);
            gSoundEffectManager.playAt(centreX, centreY, SOUND_PANEL_STOWED);
        } else if (a == PANEL_FORWARD || a == PANEL_BACKWARD) {
            solarTarget = 0;
            // The return starts at the mirrored frame, so angle 9 enters at frame 4. solarAngle is
            // not updated on the way back and keeps the angle at which the turn was broken off.
            restart(*panel, PANEL_RETURN, PANEL_LAST_ANGLE - clampAngle(solarAngle));
        }
        return;
    }
    if (p->powerStationManned != 1) return;
    const int32_t sun = clampAngle(p->sunAngle);
    int32_t turn = -1;  // the distance of a newly taken target
    switch (a) {
    case 0:
        if (ended(*panel)) restart(*panel, PANEL_FORWARD, 0);
        break;
    case 2:
    case 3:
        if (a == 3 || ended(*panel)) {
            start(*panel, 0);
            gSoundEffectManager.playAt(centreX, centreY, SOUND_PANEL_RAISED);
        }
        break;
    case PANEL_FORWARD:
        solarAngle = static_cast<int16_t>(clampAngle(panel->sprite.getProperty(PROP_FRAME)));
        if (solarTarget != sun) {
            solarTarget = static_cast<int16_t>(sun);
            // At angle 4 with the sun at 9 the panel goes forward from frame 4, a turn of 5. At
            // angle 9 with the sun at 4 it goes backward, again from frame 4.
            if (solarAngle < solarTarget) {
                restart(*panel, PANEL_FORWARD, solarAngle);
                turn = solarTarget - solarAngle;
            } else {
                restart(*panel, PANEL_BACKWARD, PANEL_LAST_ANGLE - solarAngle);
                turn = solarAngle - solarTarget;
            }
        }
        break;
    case PANEL_BACKWARD:
        solarAngle = static_cast<int16_t>(PANEL_LAST_ANGLE - clampAngle(panel->sprite.getProperty(PROP_FRAME)));
        if (solarTarget != sun) {
            solarTarget = static_cast<int16_t>(sun);
            if (solarTarget <= solarAngle) {
                restart(*panel, PANEL_BACKWARD, PANEL_LAST_ANGLE - solarAngle);
                turn = solarAngle - solarTarget;
            } else {
                restart(*panel, PANEL_FORWARD, solarAngle);
                turn = solarTarget - solarAngle;
            }
        }
        break;
    case PANEL_RETURN:
        // Manned again during the return: the panel resumes from the stored angle. No target is
        // taken here, so the turning sound waits until the next update compares solarTarget with
        // the sun.
        markEnded(*panel);
        if (solarAngle < sun) restart(*panel, PANEL_FORWARD, clampAngle(solarAngle));
        else restart(*panel, PANEL_BACKWARD, PANEL_LAST_ANGLE - clampAngle(solarAngle));
        break;
    default: break;
    }
    if (turn >= 0)
        if (const int32_t sound = turningSound(turn)) gSoundEffectManager.playAt(centreX, centreY, sound);
    // Sequences run through all the angles, so the finished flag is raised as soon as the angle
    // meets the target, not at the last frame.
    if ((a == PANEL_FORWARD || a == PANEL_BACKWARD || a == PANEL_RETURN) && solarAngle == solarTarget) markEnded(*panel);
}
