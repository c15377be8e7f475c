// The work of the robots: the nutrient robot harvesting ripe plants, the
// silicon robot drilling deposits, the mining robots drilling ore. Each
// carries its load home and hands it to its structure.
#include <algorithm>

#include "app/geometry.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr uint32_t HARMFUL_GROUND = 0x40000000u;
constexpr int16_t BODY_SETTLED = 50;
constexpr int32_t COMMAND_PER_TICK = 2;
constexpr int32_t COMMAND_START_WALKING = 5;
constexpr int32_t COMMAND_SETTLE = 10;
// Index into parts. On the nutrient robot this part's action also shows the load, 0 to 6.
constexpr int32_t TURRET = 6;
// Facings run from 60 to 75 in a circle, so 68 is the opposite of FACING_NORTH.
constexpr int32_t FACING_HOME = 68;
constexpr int32_t FACING_NORTH = 60;
constexpr int32_t SILICON_SELECTOR = 2;
constexpr int32_t SILICON_DEPLETED_PHRASE = 256;
constexpr int32_t TRAINING_SILICON = 138;
// What one unloading step of 14 ticks hands over, by the load left.
constexpr int32_t YIELD[7] = {1, 0, 1, 0, 1, 0, 1};
// Indexed together with STEP_DY by the result of direction8: 0 is one tile up in y, 2 one tile
// along x, 4 one tile down.
constexpr int32_t STEP_DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t STEP_DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Drops a turn still under way: facesTarget holds at once afterwards.
void faceCurrent(AnimatedSprite& s) { s.targetFacing = s.facing; }
bool facesTarget(const AnimatedSprite& s) { return s.facing == s.targetFacing; }
// The code of the opposite of a 16-way facing 60-75.
int32_t oppositeFacing(int32_t c) { return ((c - 52) % 16 + 16) % 16 + 60; }

void playAt(const RobotRecord& r, int32_t sound) { gSoundEffectManager.playAt(r.tileX, r.tileY, sound); }

// A stored reference is a slot with a serial. The serial tells the structure meant from a later
// one in the same slot; a stale pair gives null.
StructureRecord* liveStructure(int32_t slot, uint32_t serial) {
    return gStructureManager.isLiveReference(slot, serial) ? gStructureManager.structureAt(slot) : nullptr;
}

StructureRecord* homeOf(const RobotRecord& r) { return liveStructure(r.assignedStructure, r.assignedStructureSerial); }

// Takes null, so it can be chained straight onto homeOf.
StructureRecord* firstLinkOf(const StructureRecord* home) {
    return home != nullptr ? liveStructure(home->linkSlots[0], home->linkSerials[0]) : nullptr;
}

// A dying plant or deposit counts as gone, as does a slot that now holds another serial.
VegRecord* liveVeg(int32_t slot, uint32_t serial) {
    VegRecord* v = gVegetationManager.recordInSlot(slot);
    return v != nullptr && v->state == OBJECT_LIVE && v->serial == serial ? v : nullptr;
}

// Where the robot's searches start: its home's first link's delivery tile
// when both words are set, else the robot's own tile.
void searchStart(const RobotRecord& r, int32_t* x, int32_t* y) {
    // A missing home or a missing link both end at the robot's own tile. A 0 in either delivery
    // word means unset, so tiles with x or y 0 are not used as a start.
    const StructureRecord* link = firstLinkOf(homeOf(r));
    if (link != nullptr && link->deliveryTileX != 0 && link->deliveryTileY != 0 &&
        MapView::isOnMap(link->deliveryTileX, link->deliveryTileY) != 0) {
        *x = link->deliveryTileX;
        *y = link->deliveryTileY;
        return;
    }
    *x = r.tileX;
    *y = r.tileY;
}

// On false x and y are left untouched.
bool homeTile(const RobotRecord& r, int32_t* x, int32_t* y) {
    const StructureRecord* home = homeOf(r);
    if (home == nullptr) return false;
    *x = home->tileX;
    *y = home->tileY;
    return true;
}

bool onHomeTile(const RobotRecord& r) {
    int32_t x = 0;
    int32_t y = 0;
    return homeTile(r, &x, &y) && r.tileX == x && r.tileY == y;
}

bool onHarmfulGround(const RobotRecord& r) {
    // The cell is tested first because it indexes tileFlags, and a tile outside the diamond has
    // cell -1.
    return isMapCell(r.cell) && (gMapGrid.tileFlags[r.cell] & HARMFUL_GROUND) != 0;
}

void claim(int32_t veg) {
    if (VegRecord* v = gVegetationManager.recordInSlot(veg)) v->robotMark = 1;
}

void partAction(RobotRecord& r, int32_t part, int32_t action) { r.parts[part].sprite.setProperty(PROP_ACTION, action); }
// Plays an action from its start even when the part already has it, as the mining robot needs for
// its repeated strokes with action 2.
void restartPart(RobotRecord& r, int32_t part, int32_t action) {
    r.parts[part].sprite.setProperty(PROP_RESTART_ACTION, action);
}
bool partFinished(const RobotRecord& r, int32_t part) { return r.parts[part].sprite.finished != 0; }
// The first tick of the part's frame f.
bool partEntersFrame(RobotRecord& r, int32_t part, int32_t f) {
    return r.parts[part].sprite.getProperty(PROP_FRAME_CHANGED) == f;
}

// While not walking the robot walks again to its walk's tile; without a way
// it goes back to looking for work.
void reWalk(RobotRecord& r) {
    if (r.walking != 0) return;
    if (r.walkToAsOwner(r.targetX, r.targetY) == 0) r.activity = 1;
}

// Off home towards the tile 3 steps from the target in the direction from
// the target to the ring tile.
int32_t backOff(RobotRecord& r, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    const int32_t d = gGeometry.direction8(fromX, fromY, toX, toY);
    // No direction, no walk; the test also keeps d inside the step tables.
    if (d < 0 || d > 7) return 0;
    // The three steps are counted from the robot's own tile: at 40,50 with direction 2 it makes
    // for 43,50.
    return r.walkToAsOwner(r.tileX + 3 * STEP_DX[d], r.tileY + 3 * STEP_DY[d]);
}

// Robots 41 and 46 at home with nothing to fetch report it; otherwise they
// walk home.
void goHome(RobotRecord& r) {
    // Cleared before the early return, so the report goes even when no walk home follows.
    r.reportWord = 0;
    int32_t x = 0;
    int32_t y = 0;
    if (r.collectRequest == 0 || !homeTile(r, &x, &y)) return;
    // An empty robot already on its home tile keeps its activity. With a load it takes activity 10
    // there too, which leads on to unloading.
    if (r.walkToAsOwner(x, y) != 0 && (!onHomeTile(r) || r.load > 0)) r.activity = 10;
}

void nothingFound(RobotRecord& r) {
    if (r.load < 1 && onHomeTile(r)) {
        // The nutrient robot searches no more while this word stands. The silicon robot's activity
        // 1 clears it through goHome on its next update and then searches again.
        r.reportWord = 2;
    } else {
        goHome(r);
    }
}

// Towards the stand tile of the work (ring tile or deposit cell): there
// already, activity 3 with the claim; a long walk cut two steps short,
// activity 3 with the claim; a short one backs off first (activity 15).
void approachWork(RobotRecord& r, int32_t standX, int32_t standY, int32_t workX, int32_t workY, bool silicon) {
    if (r.tileX == standX && r.tileY == standY) {
        r.activity = 3;
        // No walk was started, so the path is marked finished by hand for activity 3, which waits
        // for the destination.
        r.pathState = PATH_FINISHED;
        claim(r.targetIndex);
        return;
    }
    // Without a way the activity stays as it was, and the search runs again on the next update.
    if (r.walkToAsOwner(standX, standY) == 0) return;
    // A path of 5 codes is shortened by 2; one of 2 or fewer would leave nothing to walk, hence
    // the backing off below.
    if (r.pathLength > 2) {
        r.activity = 3;
        claim(r.targetIndex);
        r.stopShortOfPathEnd(2);
        return;
    }
    const int32_t started = backOff(r, workX, workY, standX, standY);
    // The silicon robot enters activity 15 even if it could not back off. The nutrient robot then
    // drops its path and works from where it stands, without a claim.
    if (silicon || started != 0) {
        r.activity = 15;
        return;
    }
    r.clearPath();
    r.activity = 3;
    faceCurrent(r.parts[TURRET].sprite);
}

// The walk out of the plant and home: 24 → 25 → 22 → 23 → 1.
bool runLeavingSteps(RobotRecord& r, bool reWalkHome, int32_t workActivity) {
    switch (r.activity) {
    case 22: {
        int32_t x = 0;
        int32_t y = 0;
        // Without a way home the activity stays 22 and the walk is asked for again on each update.
        if (homeTile(r, &x, &y) && r.walkToAsOwner(x, y) != 0) r.activity = 23;
        return true;
    }
    case 23:
        faceCurrent(r.sprite);
        if (r.isAtDestination()) {
            r.activity = static_cast<uint16_t>(workActivity);
        } else if (reWalkHome) {
            // If no way is left, this sets activity 1 and so ends the leaving steps early.
            reWalk(r);
        }
        return true;
    case 24:
        r.activity = 25;
        r.walkStraight(10, 4);
        return true;
    case 25:
        if (r.isAtDestination()) r.activity = 22;
        return true;
    default: return false;
    }
}

// Home gone or dead: removed. On harmful ground the robot goes out.
bool runSharedChecks(RobotRecord& r) {
    // False tells the caller to skip the rest of the update, body commands included, for a record
    // now due for deletion.
    if (homeOf(r) == nullptr || r.dead != 0) {
        r.state = PEEP_TO_DELETE;
        return false;
    }
    // Set on every update on such ground, which overrides a withdrawn request: the activities
    // below would otherwise clear the path and leave the robot standing there.
    if (onHarmfulGround(r)) r.collectRequest = 1;
    return true;
}

void runBodyAfterStep(RobotRecord& r) {
    // Runs after the activity step, so a walk begun in this update gets its body moving in the
    // same update.
    if (r.bodyMode == BODY_SETTLED && !r.isAtDestination()) r.runCommand(COMMAND_START_WALKING);
    r.runCommand(COMMAND_PER_TICK);
}

void faceTowards16(AnimatedSprite& s, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool opposite) {
    // The result comes back through gGeometry.directionCode, so it must be read before another
    // direction is worked out. A code outside 60-75 is taken as north. With opposite set, 60
    // becomes 68 and 70 becomes 62.
    gGeometry.direction16WithRatio(fromX, fromY, toX, toY);
    int32_t code = gGeometry.directionCode;
    if (code < 60 || code > 75) code = FACING_NORTH;
    s.setProperty(PROP_TARGET_FACING, opposite ? oppositeFacing(code) : code);
}

}  // namespace

// Runs one activity per update, then the body. A harvest goes 1, 3, 5, 4, 6, 7, 8, 9 and back to
// 1; the full robot then goes 10, 11, 12, 13, 14 and back to 1. Activity 15 is the return after
// backing off from a plant that was too near, and 22 to 25 are the leaving steps. Most steps wait
// for a facing, a finished part animation or workTimer before they hand on.
void RobotRecord::updateNutrientRobot() {
    if (!runSharedChecks(*this)) return;
    AnimatedSprite& turret = parts[TURRET].sprite;
    switch (activity) {
    case 1: {
        faceCurrent(turret);
        if (collectRequest == 0 || reportWord != 0) break;
        // A full robot takes its load home; it has no room for another plant.
        if (load >= 6) {
            goHome(*this);
            break;
        }
        int32_t sx = 0;
        int32_t sy = 0;
        searchStart(*this, &sx, &sy);
        const int32_t plant = gVegetationManager.findNearestRipePlant(owner, sx, sy);
        const VegRecord* v = gVegetationManager.recordInSlot(plant);
        if (v == nullptr) {
            nothingFound(*this);
            break;
        }
        targetIndex = static_cast<int16_t>(plant);
        // Kept with the slot, so that the later activities notice when the plant has gone during
        // the walk.
        targetSerial = v->serial;
        // The tile found is left in resultX and resultY of the path finder. Without one the
        // activity stays 1 and the search repeats.
        if (gPathFinder.findRingTileNearestPoint(tileX, tileY, v->tileX, v->tileY, 2) == 0) break;
        approachWork(*this, gPathFinder.resultX, gPathFinder.resultY, v->tileX, v->tileY, false);
        break;
    }
    case 3: {
        // A withdrawn request ends the walk here, and the robot falls back to activity 1 below
        // once it counts as arrived.
        if (collectRequest == 0) clearPath();
        faceCurrent(turret);
        if (!isAtDestination()) {
            reWalk(*this);
            break;
        }
        const VegRecord* v = liveVeg(targetIndex, targetSerial);
        if (collectRequest == 0) {
            activity = 1;
        } else if (v != nullptr && gVegetationManager.hasSerial(targetIndex, targetSerial) != 0) {
            activity = 5;
            faceTowards16(turret, tileX, tileY, v->tileX, v->tileY, false);
            playAt(*this, 14);
        } else {
            activity = 1;
        }
        break;
    }
    case 5:
        if (!facesTarget(turret)) break;
        // Both parts start together, but activity 4 waits for part 15 alone. Without a definition
        // they get action 0.
        for (int32_t k : {15, 16}) {
            const RobotKindDef* def = robotDef();
            restartPart(*this, k, def != nullptr ? def->partStartAction[k] : 0);
            parts[k].sprite.setProperty(PROP_PLAY_MODE, 1);
        }
        activity = 4;
        playAt(*this, 15);
        gVegetationManager.beginWork(targetIndex, targetSerial);
        break;
    case 4: {
        if (!partFinished(*this, 15)) break;
        const VegRecord* v = liveVeg(targetIndex, targetSerial);
        if (v != nullptr) {
            // The turret turns its back to the plant before part 7 starts: a plant at facing 60
            // puts it at 68.
            faceTowards16(turret, tileX, tileY, v->tileX, v->tileY, true);
        } else {
            turret.setProperty(PROP_TARGET_FACING, FACING_NORTH);
        }
        playAt(*this, 14);
        activity = 6;
        break;
    }
    case 6:
        if (!facesTarget(turret)) break;
        partAction(*this, 7, 1);
        playAt(*this, 10);
        activity = 7;
        break;
    case 7:
        if (!partFinished(*this, 7)) break;
        partAction(*this, 14, 1);
        playAt(*this, 16);
        activity = 8;
        // The plant is settled here, before the loading count begins; activity 8 no longer looks
        // at it.
        gVegetationManager.finishHarvest(targetIndex, targetSerial);
        // Counted down in activity 8. The load rises at 150, 125, 100, 75, 50 and 25, six steps
        // that fill an empty robot; 175 is left out by the upper limit.
        workTimer = 200;
        break;
    case 8:
        --workTimer;
        if (workTimer < 1) {
            partAction(*this, 14, 0);
            partAction(*this, 7, 2);
            playAt(*this, 11);
            activity = 9;
            // Full at the end whatever the steps added, so the next pass through activity 1 sends
            // the robot home.
            load = 6;
            partAction(*this, TURRET, 6);
        } else if (workTimer % 25 == 0 && workTimer <= 150) {
            load = static_cast<int16_t>(std::min(load + 1, 6));
            partAction(*this, TURRET, load);
        }
        break;
    case 9:
        if (!partFinished(*this, 7)) break;
        playAt(*this, 18);
        partAction(*this, 7, 0);
        activity = 1;
        break;
    case 10:
        if (collectRequest == 0) clearPath();
        faceCurrent(turret);
        if (!isAtDestination()) {
            reWalk(*this);
        } else if (collectRequest == 0) {
            activity = 1;
        } else {
            activity = 11;
            turret.setProperty(PROP_TARGET_FACING, FACING_HOME);
            playAt(*this, 14);
        }
        break;
    case 11:
        if (turret.facing != turret.targetFacing) break;
        activity = 12;
        playAt(*this, 10);
        partAction(*this, 7, 3);
        break;
    case 12: {
        if (!partFinished(*this, 7)) break;
        // Fourteen ticks for each unit: a load of 6 gives 84.
        workTimer = static_cast<int16_t>(load * 14);
        playAt(*this, 13);
        activity = 13;
        // Only the structure's own animation hangs on the link; the unloading goes on without it.
        if (StructureRecord* link = firstLinkOf(homeOf(*this))) {
            if (AnimObject* part = gStructureManager.validPart(*link, 1)) part->sprite.setProperty(PROP_ACTION, 1);
        }
        break;
    }
    case 13:
        --workTimer;
        // The timer is lowered before the test, so a load of 6 scores at 70, 56, 42, 28, 14 and 0.
        // YIELD gives 0, 1, 0, 1, 0, 1 there, 3 in stock for a full load.
        if (workTimer >= 0 && workTimer % 14 == 0) {
            const StructureRecord* home = homeOf(*this);
            StructureRecord* main = home != nullptr ? gStructureManager.structureAt(gStructureManager.getMainLink(home->slot)) : nullptr;
            // The serial must match the worker now in that slot. Without a current worker the step
            // passes and its yield is not credited.
            if (main != nullptr && gPeepManager.peepInSlot(main->workerIndex) != nullptr &&
                gPeepManager.peeps[main->workerIndex].serial == main->workerSerial) {
                main->stockCount = static_cast<int16_t>(main->stockCount + YIELD[std::clamp(workTimer / 14, 0, 6)]);
            }
        }
        if (workTimer < 1) {
            activity = 14;
            playAt(*this, 11);
            partAction(*this, 7, 4);
        } else {
            // The load shrinks with the timer: 5 from tick 83 on, and 0 once the timer is at 13 or
            // below, so it is already empty when the count ends.
            load = static_cast<int16_t>(std::min(workTimer / 14, 6));
            partAction(*this, TURRET, load);
        }
        break;
    case 14:
        if (!partFinished(*this, 7)) break;
        activity = 1;
        partAction(*this, 7, 0);
        // Holds activity 1 idle until the word is cleared.
        reportWord = 1;
        break;
    case 15: {
        if (collectRequest == 0) clearPath();
        faceCurrent(turret);
        if (!isAtDestination()) {
            reWalk(*this);
            break;
        }
        const VegRecord* v = liveVeg(targetIndex, targetSerial);
        if (collectRequest == 0) {
            activity = 1;
        } else if (v == nullptr) {
            activity = 1;
            targetIndex = 0;
        } else if (gPathFinder.findRingTileNearestPoint(tileX, tileY, v->tileX, v->tileY, 2) == 0) {
            // The plant still stands but no tile beside it was found: a new search may choose
            // another.
            activity = 1;
        } else if (tileX == gPathFinder.resultX && tileY == gPathFinder.resultY) {
            activity = 3;
            pathState = PATH_FINISHED;
            claim(targetIndex);
        } else if (walkToAsOwner(gPathFinder.resultX, gPathFinder.resultY) != 0) {
            activity = 3;
            claim(targetIndex);
            // Here the path is shortened without looking at its length, since the robot has
            // already backed off once.
            stopShortOfPathEnd(2);
        } else {
            activity = 1;
        }
        break;
    }
    default: runLeavingSteps(*this, true, 1); break;
    }
    runBodyAfterStep(*this);
}

// One activity per update, then the body. Drilling goes 1, 3, 5, 4, 18 and back to 1, delivery 10,
// 11, 12 and back to 1; 15 returns after backing off. Unlike the nutrient robot it turns its whole
// body towards the work, and it does not ask for a new walk when one stops before the goal.
void RobotRecord::updateSiliconRobot() {
    if (!runSharedChecks(*this)) return;
    // The turret turns with the body.
    parts[TURRET].sprite.setProperty(PROP_FACING, sprite.getProperty(PROP_FACING));
    switch (activity) {
    case 1: {
        faceCurrent(sprite);
        // One drilling adds 3, so a single deposit fills the robot. goHome also clears reportWord,
        // which lets the search run again on the next update.
        if (load > 2 || reportWord != 0 || collectRequest == 0) {
            if (homeOf(*this) != nullptr) goHome(*this);
            break;
        }
        int32_t sx = 0;
        int32_t sy = 0;
        searchStart(*this, &sx, &sy);
        int32_t deposit = 0;
        // The cell to stand on is returned, 0 for none, and the deposit's slot comes back through
        // the pointer.
        const int32_t stand = gVegetationManager.findNearestOreDeposit(SILICON_SELECTOR, MapView::tileToSlot(sx, sy), &deposit, owner);
        const VegRecord* v = gVegetationManager.recordInSlot(deposit);
        if (stand == 0 || v == nullptr) {
            nothingFound(*this);
            break;
        }
        targetIndex = static_cast<int16_t>(deposit);
        targetSerial = v->serial;
        // Holds the stand cell, so that activity 15 can find its way back after backing off.
        wanderCentre = stand;
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(stand, &x, &y);
        approachWork(*this, x, y, v->tileX, v->tileY, true);
        break;
    }
    case 3: {
        if (collectRequest == 0) clearPath();
        if (!isAtDestination()) break;
        if (collectRequest == 0) {
            activity = 1;
            break;
        }
        const VegRecord* v = liveVeg(targetIndex, targetSerial);
        if (v != nullptr) {
            // Measured from the deposit to the robot, so the body ends up facing away from the
            // deposit.
            faceTowards16(sprite, v->tileX, v->tileY, tileX, tileY, false);
        } else {
            sprite.setProperty(PROP_TARGET_FACING, FACING_NORTH);
        }
        playAt(*this, 14);
        activity = 5;
        break;
    }
    case 5:
        if (!facesTarget(sprite)) break;
        restartPart(*this, 15, 1);
        restartPart(*this, 16, 1);
        activity = 4;
        playAt(*this, 114);
        break;
    case 4:
        // The deposit's own animation is set off on the one tick when part 15 enters frame 11.
        if (partEntersFrame(*this, 15, 11)) {
            if (VegRecord* v = liveVeg(targetIndex, targetSerial)) v->sprite.setProperty(PROP_RESTART_ACTION, 50);
        }
        if (!partFinished(*this, 15)) break;
        restartPart(*this, 17, 2);
        activity = 18;
        break;
    case 18: {
        // Read once and compared below; it matches a frame only on the tick the frame begins, so
        // each sound and each unit comes once.
        const int32_t f = parts[17].sprite.getProperty(PROP_FRAME_CHANGED);
        if (f == 1 || f == 25 || f == 49) playAt(*this, 117);
        // Three rounds of 24 frames. The load goes up at 22, 46 and 70, and part 14 takes the new
        // load as its action, 1 to 3 for a robot that came empty.
        if (f == 22 || f == 46 || f == 70) {
            ++load;
            restartPart(*this, 14, load);
        }
        if (f == 53) {
            if (VegRecord* v = liveVeg(targetIndex, targetSerial)) {
                // Comes between the second and third unit. The third at frame 70 does not look at
                // the deposit, so it is still loaded.
                v->state = OBJECT_DYING;
                if (gGameSession.siliconNoticeFlag != 0) gSpeechManager.queuePhraseWithArgs(SILICON_DEPLETED_PHRASE, 0, 0);
            }
            targetIndex = 0;
        }
        if (partFinished(*this, 17)) activity = 1;
        break;
    }
    case 10:
        if (collectRequest == 0) clearPath();
        if (!isAtDestination()) break;
        if (collectRequest == 0) {
            activity = 1;
        } else {
            sprite.setProperty(PROP_TARGET_FACING, FACING_NORTH);
            playAt(*this, 14);
            activity = 11;
        }
        break;
    case 11:
        if (!facesTarget(sprite)) break;
        activity = 12;
        playAt(*this, 113);
        partAction(*this, 7, 2);
        // Part 14 stops showing the load here, while the load itself is kept until activity 12 has
        // handed it over.
        partAction(*this, 14, 0);
        break;
    case 12: {
        if (!partFinished(*this, 7)) break;
        if (StructureRecord* link = firstLinkOf(homeOf(*this))) {
            // An idle link takes the load coded into its cycle: 3 becomes 1003. With a cycle still
            // running, a worker of level 2 adds 3 to the stock instead.
            if (link->cycle == 0) {
                link->cycle = static_cast<int16_t>(load + 1000);
            } else if (const PeepRecord* worker = gPeepManager.peepInSlot(link->workerIndex);
                       worker != nullptr && worker->serial == link->workerSerial) {
                // A delivery while the last one is still in hand counts by
                // the worker's skill, whatever the load.
                link->stockCount =
                    static_cast<int16_t>(link->stockCount + worker->getTrainingLevel(TRAINING_SILICON) + 1);
            }
        }
        partAction(*this, 7, 0);
        // Emptied whether or not a link was there to take the delivery.
        load = 0;
        activity = 1;
        break;
    }
    case 15: {
        if (collectRequest == 0) clearPath();
        if (!isAtDestination()) break;
        if (collectRequest == 0) {
            activity = 1;
        } else if (cell == wanderCentre) {
            activity = 3;
            pathState = PATH_FINISHED;
            if (liveVeg(targetIndex, targetSerial) != nullptr) claim(targetIndex);
        } else if (isMapCell(wanderCentre)) {
            int32_t x = 0;
            int32_t y = 0;
            MapView::slotToTile(wanderCentre, &x, &y);
            // Without a way the activity stays 15 and the walk is tried again on the next update.
            if (walkToAsOwner(x, y) != 0) {
                activity = 3;
                claim(targetIndex);
                stopShortOfPathEnd(2);
            }
        }
        break;
    }
    default: runLeavingSteps(*this, false, 1); break;
    }
    runBodyAfterStep(*this);
}

namespace {

constexpr int32_t MINING_WAIT = 100;
constexpr int32_t MINING_SEARCH = 1015;
constexpr int16_t HALT_NOTHING_REACHABLE = 2;

// The wait step: back to the state given after the ticks.
void waitThen(RobotRecord& r, int32_t resume, int32_t ticks, bool nothingReachable = false) {
    // socialState serves as the place for the activity to resume, so whatever it held before is
    // overwritten. The wait counts below zero: 20 ticks last 21 updates of a standing robot.
    r.socialState = static_cast<uint16_t>(resume);
    r.activity = MINING_WAIT;
    r.waitTicks = static_cast<int16_t>(ticks);
    r.sprite.setProperty(PROP_ACTION, 0);
    // While this flag stands, the search does not look for deposits but only waits again.
    if (nothingReachable) r.haltFlag = HALT_NOTHING_REACHABLE;
}

// A facing held on two ticks in a row.
bool settledFacing(RobotRecord& r) {
    if (!facesTarget(r.sprite)) {
        r.settleToggle = 0;
        return false;
    }
    // settleToggle stays 1 after success; the update reads it to decide whether the body must
    // settle.
    if (r.settleToggle == 0) {
        r.settleToggle = 1;
        return false;
    }
    return true;
}

void showWalkingParts(RobotRecord& r, bool walkingParts) {
    // Part 12 is shown exactly when these eight are not.
    for (int32_t k : {0, 1, 2, 3, 8, 9, 10, 11}) r.partFlags[k] = walkingParts ? 1 : 0;
    r.partFlags[12] = walkingParts ? 0 : 1;
}

}  // namespace

// The body comes first: while the robot walks or has not come to rest, the update returns before
// the activities. Standing, it goes 1015 search, 1016 arrival, 1018 turn, 1017 and 1019 drilling,
// 1013 and 1014 way home, 1020 and 1021 unloading, then a wait and a new search. haltFlag stops
// walks and new searches, and activity 100 waits and resumes what waitThen stored.
void RobotRecord::updateMiningRobot() {
    if (homeOf(*this) == nullptr || dead != 0) {
        state = PEEP_TO_DELETE;
        return;
    }
    // A halt must not hold the robot in the leaving steps or on harmful ground, since a set flag
    // clears its path below.
    if ((activity >= 22 && activity <= 25) || onHarmfulGround(*this)) haltFlag = 0;
    bool inStride = false;
    // The settle command in the second condition has an effect, so it stands last: it is sent only
    // when the robot has arrived, does not walk and faces its target. A result of 0 means the body
    // is not at rest yet.
    if (bodyMode == BODY_SETTLED && !isAtDestination() && haltFlag == 0) {
        runCommand(COMMAND_START_WALKING);
    } else if (settleToggle != 0 && bodyMode != 1 && bodyMode != 5 && bodyMode != BODY_SETTLED && bodyMode != 11 &&
               isAtDestination() && walking == 0 && facesTarget(sprite) && runCommand(COMMAND_SETTLE) == 0) {
        inStride = true;
    }
    if (walking != 0 || bodyMode == 11 || inStride) {
        showWalkingParts(*this, true);
        // A halt during a walk drops the path; the body still gets its command, so that it can
        // come to a stop.
        if (haltFlag != 0 && walking != 0) clearPath();
        runCommand(COMMAND_PER_TICK);
        return;
    }
    showWalkingParts(*this, false);
    const int32_t selector = auxFlag != 0 ? 1 : 0;
    switch (activity) {
    case MINING_WAIT:
        --waitTicks;
        if (waitTicks < 0) {
            activity = socialState;
            // A wait that resumes itself goes on in short turns until the activity or the stored
            // one is changed from elsewhere.
            if (activity == MINING_WAIT) waitTicks = 1;
        }
        break;
    case MINING_SEARCH: {
        const StructureRecord* home = homeOf(*this);
        // With no room at home, or halted, the robot looks again after a pause without searching
        // the map.
        if (home != nullptr && (home->getFreeCapacity() < 1 || haltFlag != 0)) {
            waitThen(*this, MINING_SEARCH, 20);
            break;
        }
        int32_t sx = 0;
        int32_t sy = 0;
        searchStart(*this, &sx, &sy);
        int32_t deposit = 0;
        const int32_t stand = gVegetationManager.findNearestOreDeposit(selector, MapView::tileToSlot(sx, sy), &deposit, owner);
        const VegRecord* v = gVegetationManager.recordInSlot(deposit);
        if (stand == 0 || v == nullptr) {
            waitThen(*this, MINING_SEARCH, 40, true);
            break;
        }
        partFlags[5] = 0;
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(stand, &x, &y);
        if (walkToAsOwner(x, y) == 0) {
            waitThen(*this, MINING_SEARCH, 40, true);
            break;
        }
        // The serial goes with it, so a deposit that is gone on arrival is noticed.
        depositIndex = static_cast<int16_t>(deposit);
        targetSerial = v->serial;
        activity = 1016;
        break;
    }
    case 1016: {
        if (haltFlag != 0) {
            waitThen(*this, MINING_WAIT, 20);
            break;
        }
        // The walk ended somewhere else than planned, so the deposit is chosen afresh.
        if (tileX != targetX || tileY != targetY) {
            activity = MINING_SEARCH;
            break;
        }
        activity = 1018;
        const VegRecord* v = liveVeg(depositIndex, targetSerial);
        if (v != nullptr) {
            // Turned away from the deposit; a deposit at facing 60 gives the body 68.
            faceTowards16(sprite, tileX, tileY, v->tileX, v->tileY, true);
        } else {
            sprite.setProperty(PROP_TARGET_FACING, FACING_NORTH);
        }
        playAt(*this, 14);
        break;
    }
    case 1018:
        if (!settledFacing(*this)) break;
        activity = 1017;
        partAction(*this, 6, 1);
        playAt(*this, 19);
        break;
    case 1017:
        if (!partFinished(*this, 6)) {
            const int32_t f = parts[6].sprite.frame;
            // Tied to part 6's frame on each update: from frame 5 to 11 these parts take action 1,
            // before and after it 0.
            for (int32_t k : {4, 5, 7}) partAction(*this, k, f >= 5 && f <= 11 ? 1 : 0);
            break;
        }
        activity = 1019;
        partAction(*this, 6, 0);
        partAction(*this, 7, 2);
        // Three strokes of part 7, counted down in activity 1019.
        workTimer = 3;
        playAt(*this, 25);
        break;
    case 1019: {
        // Kind 50 alone shows part 13, from frame 4 of the stroke until that part's animation has
        // ended.
        if (kind == 50) {
            if (partEntersFrame(*this, 7, 4) && partFlags[13] == 0) {
                partFlags[13] = 1;
                restartPart(*this, 13, 0);
            } else if (partFlags[13] != 0 && partFinished(*this, 13)) {
                partFlags[13] = 0;
            }
        }
        // On the last stroke the deposit is used up, once: creatureStage guards against a repeat
        // and from here on marks that there is something to deliver.
        if (workTimer == 1 && creatureStage == 0 && partEntersFrame(*this, 7, 1)) {
            creatureStage = 1;
            gVegetationManager.exhaustDeposit(depositIndex, targetSerial);
            depositIndex = 0;
        }
        if (partEntersFrame(*this, 7, 16)) {
            partFlags[5] = 1;
            // Strokes with workTimer 3, 2 and 1 give part 5 the actions 0, 1 and 2.
            partAction(*this, 5, 3 - workTimer);
        }
        if (!partFinished(*this, 7)) break;
        --workTimer;
        if (workTimer <= 0) {
            activity = 1013;
            playAt(*this, 26);
            partAction(*this, 7, 0);
            partAction(*this, 5, 2);
        } else {
            playAt(*this, 25);
            partFlags[5] = 1;
            // Part 7 already has action 2, so it must be restarted to strike again.
            restartPart(*this, 7, 2);
            // workTimer has just gone down, so 2 minus it repeats the action set at frame 16, and
            // part 5 keeps it until the next stroke gets there.
            partAction(*this, 5, 2 - workTimer);
        }
        break;
    }
    case 1013: {
        // A halted robot stays in this activity and sets out once the flag is cleared.
        if (haltFlag != 0) break;
        int32_t x = 0;
        int32_t y = 0;
        if (homeTile(*this, &x, &y) && walkToAsOwner(x, y) != 0) {
            activity = 1014;
        } else {
            waitThen(*this, 1013, 40);
        }
        break;
    }
    case 1014:
    case 23:
        // Activity 23 comes from the leaving steps and may still have a path to walk; past this
        // test both are treated as being home.
        if (activity == 23 && !isAtDestination()) break;
        if (haltFlag != 0) {
            activity = 1013;
        } else if (creatureStage != 0) {
            sprite.setProperty(PROP_TARGET_FACING, FACING_NORTH);
            activity = 1020;
        } else {
            // Nothing to deliver: the wait resumes itself, so no search starts from here.
            waitThen(*this, MINING_WAIT, 40);
        }
        break;
    case 1020:
        if (!settledFacing(*this)) break;
        playAt(*this, 12);
        activity = 1021;
        partFlags[5] = 0;
        partAction(*this, 4, 2);
        break;
    case 1021:
        if (!partFinished(*this, 4)) break;
        // Hands the load over by starting the home's cycle. creatureStage is cleared afterwards,
        // so that the next deposit can be exhausted.
        if (StructureRecord* home = homeOf(*this)) home->cycle = 1000;
        creatureStage = 0;
        sprite.setProperty(PROP_ACTION, 0);
        waitThen(*this, MINING_SEARCH, 40);
        break;
    default: runLeavingSteps(*this, false, 1014); break;
    }
    // Reached by the standing activities; the walking case above sends its own command and
    // returns.
    runCommand(COMMAND_PER_TICK);
}
