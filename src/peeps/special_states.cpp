// Dying, cold storage in a cryo unit and the special states of colonists:
// the fribulan's attack, guard duty, the acts of a breakdown, the hold for
// the player's selection, the android's ending, and the litter colonists
// drop as they walk.
#include <cstdlib>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "gfx/gfx_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/activity_codes.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_flags.h"

namespace {

constexpr int32_t BRIDGE = 35;
constexpr int32_t ORDER_HOLD = 65;
constexpr int32_t ACTIVITY_SABOTAGING = 411;
constexpr int32_t ACTIVITY_STARING = 417;
constexpr int32_t ACTIVITY_LAST_CLEANING = 318;
constexpr int32_t CORRIDOR = 93;

constexpr int32_t ACTION_DYING_INDOORS = 6;
constexpr int32_t ACTION_DYING_OUTDOORS = 23;
constexpr int32_t ACTION_STANDING = 14;
// The suited actions are the ones shown where standsOnAirFilledFloor says no. Each plain and
// suited pair needs both codes checked wherever a handler asks whether its action is already
// running.
constexpr int32_t ACTION_STANDING_SUITED = 21;
constexpr int32_t ACTION_AIMING = 50;
constexpr int32_t ACTION_AIMING_SUITED = 83;
constexpr int32_t ACTION_FROZEN = 65;
constexpr int32_t ACTION_RANT = 91;
constexpr int32_t ACTION_RANT_SUITED = 94;

constexpr int32_t CARRIER_FLY = 79;
constexpr int32_t CARRIER_PICKUP_FRAME = 26;
constexpr int32_t SHOT_FLY = 33;
constexpr int32_t LITTER_FLY = 75;

constexpr int32_t PHRASE_BODY_TAKEN = 226;
constexpr int32_t PHRASE_SABOTAGE = 357;
constexpr int32_t PHRASE_SABOTAGED = 196;
constexpr int32_t PHRASE_LITTER_FIRST = 525;
constexpr int32_t PHRASE_LITTER_MORE = 526;
constexpr int32_t SOUND_SHOOTING = 150;

// The fade level runs from 0, fully drawn, up to this value.
constexpr int32_t INVISIBLE = 32;
constexpr int32_t COLD_STORAGE_WAIT = 4800;
constexpr int32_t CRYO_SEARCH_INTERVAL = 40;
constexpr int32_t FULL_HEALTH = 10000;
constexpr uint16_t FROZEN_BODY = 2;

constexpr int32_t FRIBULAN_RANGE = 18;
constexpr int32_t FRIBULAN_SHOT_INTERVAL = 20;
constexpr int32_t SHOT_HEIGHT = 53;
// The shot's fade counter: it fades in from here to its half-drawn level.
constexpr int16_t SHOT_LIFETIME = 44;
constexpr uint16_t SHOT_WORD_A = 154;
constexpr uint16_t SHOT_WORD_B = 2;

constexpr int32_t GUARD_SEARCH_LEVELS = 12;
constexpr int32_t GUARD_REST = 60;
constexpr int32_t GUARD_MOST_SQUARED = 225;  // 15 tiles
constexpr int32_t GUARD_DAMAGE = 10;
constexpr int32_t GUARD_LIGHT_RISE = 40;

constexpr int32_t SABOTAGE_GIVE_UP_BELOW = 60;
constexpr int32_t SABOTAGE_LIGHT_HEIGHT = 15;
constexpr int32_t DESTROYED = 100;

constexpr int32_t LIGHT_KIND = 5;
constexpr int32_t LITTER_CHANCE_PARAM = 168;
constexpr int32_t LITTER_BUBBLE = 16;
constexpr int32_t LITTER_HEIGHT = 8;

// The beams a gun light draws when the image carries no attach point 0:
// start offset, start height, end x and end y of each.
constexpr int16_t SPREAD_BEAMS[6][4] = {
    {-100, -100, -100, 100}, {100, -100, 100, 100}, {-100, 0, 100, 0},
    {200, -100, 200, 100},   {150, -100, 250, -100}, {150, 100, 250, 100},
};

// The second phrase after phrase 526, by the litter count 40, 60, ... 200.
constexpr int16_t LITTER_LEVEL_PHRASES[9] = {163, 165, 167, 169, 170, 171, 172, 173, 174};

bool isLocalPlayers(const PeepRecord& p) { return p.owner == gMultiplayerManager.localPlayer; }

// The facing the peep turns to: the bearing from its tile's centre.
void aimAt(PeepRecord& p, int32_t x, int32_t y) {
    // A tile is 8 units wide, so tile 10 starts at 80 and its centre is 84.
    const double bearing = Geometry::bearingBetweenPoints(p.tileX * 8 + 4, p.tileY * 8 + 4, x, y);
    p.sprite.setPropertyFromAngle(PROP_TARGET_FACING, static_cast<float>(bearing));
}

// aimAt sets only the target facing. The handlers that shoot return on each tick until the facing
// has caught up with it, so nothing is fired sideways during the turn.
bool facesTarget(const PeepRecord& p) { return p.sprite.facing == p.sprite.targetFacing; }

// The property is set only on a change, so handlers can call this every tick while the action
// plays.
void showAction(PeepRecord& p, int32_t action) {
    if (p.sprite.action != action) p.sprite.setProperty(PROP_ACTION, action);
}

// A gun light of guard duty or sabotage, from the set's own origin, or the
// spread of six beams when the image has no attach point.
void shootLight(PeepRecord& p, int32_t endX, int32_t endY, int32_t endHeight) {
    const int32_t set = p.sprite.spriteSet;
    // Only -1, a missing attach point, leads to the spread below. A result of 0, with light
    // effects off or a flicker gap, counts as handled and draws nothing.
    if (p.addGunLight(gGfxManager.getSetOriginX(set), gGfxManager.getSetOriginY(set), endX, endY, endHeight,
                      LIGHT_KIND) >= 0)
        return;
    for (const int16_t* b : SPREAD_BEAMS)
        gMapView.addBeamAt(p.tileX * 8, p.tileY * 8, b[0], b[1], b[2], b[3], endHeight, LIGHT_KIND);
}

}  // namespace

// ---- The floor and the gun light --------------------------------------------------------

bool PeepRecord::standsOnAirFilledFloor() const {
    if (!isMapCell(cell)) return false;
    const int32_t here = gMapGrid.structureIndex[cell];
    // A structure on the cell is not enough: the cell must also be flagged as that structure's
    // floor.
    if (here == 0 || (gMapGrid.tileFlags[cell] & TILE_STRUCTURE_FLOOR) == 0) return false;
    const int32_t type = gStructureManager.record(here).type();
    const PlayerRecord* p = gGameSession.player(owner);
    // Air comes from the owner's reserve or from any dome with air. The bridge counts as filled
    // even when its owner has neither.
    const bool air = (p != nullptr && (p->airReserve != 0 || p->domesWithAir != 0)) || type == BRIDGE;
    if (!air) return false;
    // A cell on the network also needs that network structure to be operating. A corridor must be
    // operating itself as well, which the last line checks.
    const int32_t floor = gMapGrid.networkStructureIndex[cell];
    if (floor != 0 && gStructureManager.isOperating(floor) == 0) return false;
    return !(type == CORRIDOR && gStructureManager.isOperating(here) == 0);
}

int32_t PeepRecord::addGunLight(int32_t originX, int32_t originY, int32_t endX, int32_t endY, int32_t endHeight,
                                int32_t kind, bool needsAttachPoint) const {
    // What one machine shows: the flicker never touches the simulation's table.
    if (gMapView.lightEffects == 0) return 0;
    // A draw that leaves 3 when divided by 5 skips the beam for this tick, which makes the light
    // flicker.
    int32_t r2 = static_cast<int32_t>(gPresentationRandom.next());
    if (r2 % 5 == 3) return 0;
    // The peep's own random value shifts its place in a 50-tick cycle, so peeps do not flicker in
    // step. With a value of 30, tick 75 gives phase 5 and the beam's end jitters; tick 90 gives
    // phase 20, where the draw is zeroed and the end stays still. The sum is 64 bits wide so that
    // it cannot overflow, and a negative remainder is lifted into 0 to 49.
    int64_t phase = (static_cast<int64_t>(randomValue) + gGameMode.gameTick) % 50;
    if (phase < 0) phase += 50;
    if (phase > 10) r2 = 0;
    const int32_t image = static_cast<int32_t>(sprite.image);
    const int16_t* point = gGfxManager.getAttachPoint(sprite.spriteSet, image > 0 ? image - 1 : 0, 0);
    // An attach point of all zeros means the image has none. Callers that pass needsAttachPoint as
    // false accept the zero point and still get a beam.
    if (needsAttachPoint && point[0] == 0 && point[1] == 0 && point[2] == 0) return -1;
    // Two different parts of the same draw shift the end in x and y. A draw of 1000 gives 125 % 6
    // - 3 = 2 and 7 % 6 - 3 = -2; a zeroed draw gives -3 for both.
    gMapView.addBeamAt(tileX * 8, tileY * 8, point[1] - originX, originY - point[2], endX + (r2 / 8) % 6 - 3,
                       endY + (r2 / 128) % 6 - 3, endHeight, kind);
    return 1;
}

// ---- Dying and cold storage ----------------------------------------------------------------

void PeepRecord::enterColdStorage() {
    // From here runCryoHandler takes over. The body is off the map at position 0 until a unit is
    // found, so nothing may rely on its tile during the wait.
    activity = ACTIVITY_CRYO_WAIT;
    cryoWait = COLD_STORAGE_WAIT;
    takeOffMap();
    setPosition(0, 0, 0);
}

// Runs once a tick and moves the body on by stages: the dying animation, the wait for the carrier
// fly, the fade while it is lifted, then cold storage. The activity and the fade level together
// record the stage.
void PeepRecord::runDeadColonist() {
    partObjectAttached = 0;
    if (hidden != 0) putBackOnMap();
    const int32_t action = sprite.action;
    // Either dying action counts as started, so the animation is chosen from the cell only once.
    if (action != ACTION_DYING_INDOORS && action != ACTION_DYING_OUTDOORS) {
        sprite.setProperty(PROP_ACTION, isOutdoorCell(cell) ? ACTION_DYING_OUTDOORS : ACTION_DYING_INDOORS);
        return;
    }
    // The carrier comes once the animation has played; a looping one has
    // ended by then and is not waited for again.
    if (activity != ACTIVITY_BODY_CARRIED && sprite.finished == 0) return;
    // Tourists get no carrier and no cold storage; they simply fade out.
    if (isTourist()) {
        state = PEEP_FADING_OUT;
        return;
    }
    if (activity != ACTIVITY_BODY_CARRIED) {
        const int32_t fly = gFlyPool.createFlyAt(owner, pixelX, pixelY, height, CARRIER_FLY, 0);
        const FlyRecord* f = gFlyPool.flyInSlot(fly);
        // When no carrier can be made, the body goes straight to cold storage instead of lying on
        // the map for good.
        if (fly == 0 || f == nullptr) {
            enterColdStorage();
            return;
        }
        activity = ACTIVITY_BODY_CARRIED;
        targetIndex = static_cast<int16_t>(fly);
        // Fly slots can be reused, so the serial is kept to tell this carrier from a later fly in
        // the same slot.
        targetSerial = f->serial;
        fadeLevel = 0;
    }
    const FlyRecord* carrier = gFlyPool.flyInSlot(targetIndex);
    // If the carrier is gone before the lift is done, the body is stored at once and the fade
    // reset, so it does not stay half drawn.
    if (carrier == nullptr || carrier->serial != targetSerial) {
        fadeLevel = 0;
        enterColdStorage();
        return;
    }
    // Level 0 means the body has not been picked up yet. The carrier's pickup frame sets the level
    // to 2, which starts the fade on the following ticks.
    if (fadeLevel == 0) {
        if (carrier->sprite.frame != CARRIER_PICKUP_FRAME) return;
        fadeLevel = 2;
        if (isLocalPlayers(*this)) gSpeechManager.queuePhraseAboutPeep(PHRASE_BODY_TAKEN, slot);
        return;
    }
    // From 2 in steps of 2, the body reaches 32 after 15 more ticks and is then stored.
    fadeLevel = static_cast<int16_t>(fadeLevel + 2);
    if (fadeLevel < INVISIBLE) return;
    // The level is cleared because the same record is shown again, frozen, in its cryo unit.
    fadeLevel = 0;
    enterColdStorage();
}

// Handles both the wait for a free unit and the stay inside it; other activities pass through
// untouched.
void PeepRecord::runCryoHandler() {
    if (activity == ACTIVITY_CRYO_WAIT) {
        // The first search comes on the 4800th call. After a failed one the countdown is set to
        // 40, so the search for a unit does not run every tick.
        if (--cryoWait > 0) return;
        const int32_t unit = gStructureManager.findFreeCryoUnit(owner);
        const StructureRecord* s = gStructureManager.structureAt(unit);
        if (unit == 0 || s == nullptr) {
            cryoWait = CRYO_SEARCH_INTERVAL;
            return;
        }
        activity = ACTIVITY_CRYO_FROZEN;
        targetIndex = static_cast<int16_t>(unit);
        targetSerial = s->serial;
        const StructureTypeDef* def = s->def();
        // Without a type definition part 0 is used. An index outside the part table gives part
        // object 0 with serial 0.
        const int32_t k = def != nullptr ? def->userPartFirst : 0;
        partObject = k >= 0 && k < STRUCTURE_PARTS ? static_cast<int16_t>(s->partIndex[k]) : 0;
        partObjectSerial = k >= 0 && k < STRUCTURE_PARTS ? s->partSerial[k] : 0;
        health = FULL_HEALTH;
        return;
    }
    if (activity != ACTIVITY_CRYO_FROZEN) return;
    dead = FROZEN_BODY;
    // The body depends on its unit: once the reference no longer holds, the record is marked for
    // deletion.
    if (targetIndex == 0 || !gStructureManager.isReferenceValid(targetIndex, targetSerial)) {
        state = PEEP_TO_DELETE;
        return;
    }
    // The frozen action doubles as the mark that the body has been placed, so this block runs
    // once. The position must be set before the body goes back on the map, or it would return at
    // the zeros left by enterColdStorage.
    if (sprite.action != ACTION_FROZEN) {
        const StructureRecord& unit = gStructureManager.record(targetIndex);
        sprite.setProperty(PROP_ACTION, ACTION_FROZEN);
        faceAsPartObject();
        setPosition(unit.tileX * 8, unit.tileY * 8, 8);
        placementMode = PLACED_INSIDE;
        putBackOnMap();
    }
    attachToPartObject();
}

// The fade is held at zero while the last animation plays, and the state changes only when that
// has finished.
void PeepRecord::runAndroidEnding() {
    partObjectAttached = 0;
    fadeLevel = 0;
    if (sprite.finished != 0) state = PEEP_FADING_OUT;
}

// ---- The special activities ------------------------------------------------------------------

void PeepRecord::runSpecialStateHandler(ColonistTick& t) {
    switch (activity) {
    case ACTIVITY_FRIBULAN_ATTACK: runFribulanAttack(t); break;
    case ACTIVITY_ON_GUARD: runGuardDuty(t); break;
    case ACTIVITY_SABOTAGING: runSabotage(); break;
    case ACTIVITY_RANTING: runRant(); break;
    case ACTIVITY_STARING: runStaring(); break;
    case ACTIVITY_HELD_FOR_SELECTION: runHeldForSelection(); break;
    case ACTIVITY_ANDROID_WEARING_OUT:
    case ACTIVITY_ANDROID_SHORTING: runAndroidEnding(); break;
    default: break;  // 27 is the dying step's, 297 and 299 run before the handlers
    }
}

int32_t PeepRecord::runFribulanTargetSearch() {
    // When nothing is found the function returns before the target fields are touched, so an
    // earlier target stays as it was.
    if (gPathFinder.findBestVisibleTargetDefault(owner, cell, 0, FRIBULAN_RANGE, -1) == 0) return 0;
    takeSearchedTarget(slot, 0, FRIBULAN_RANGE, -1);
    return 1;
}

void PeepRecord::runFribulanAttack(ColonistTick& t) {
    // A request made meanwhile starts at the end of the tick.
    t.free = true;
    showAction(*this, ACTION_AIMING);
    gPeepManager.refreshPeepTarget(slot, 0, FRIBULAN_RANGE, -1);
    // The refresh may leave no target, which kind 0 stands for; the attack then ends.
    if (attackTargetKind == 0) {
        activity = ACTIVITY_IDLE;
        return;
    }
    const int32_t fromX = tileX * 8 + 4;
    const int32_t fromY = tileY * 8 + 4;
    // The bearing is worked out here and not through aimAt because the shot needs the same value
    // as its heading.
    const double bearing = Geometry::bearingBetweenPoints(fromX, fromY, attackTargetX, attackTargetY);
    sprite.setPropertyFromAngle(PROP_TARGET_FACING, static_cast<float>(bearing));
    if (!facesTarget(*this)) return;
    int16_t& timer = fribulanShotTimer();
    // The timer runs only while the peep faces its target. At 0 it fires at once; after a shot it
    // is set to 20, so the next one leaves on the 20th call that gets this far.
    if (timer > 0) --timer;
    if (timer > 0) return;
    const int32_t shot = gFlyPool.createFly(owner, fromX, fromY, SHOT_HEIGHT, attackTargetX, attackTargetY,
                                            attackTargetZ, SHOT_FLY, 0);
    if (FlyRecord* f = gFlyPool.flyInSlot(shot); shot != 0 && f != nullptr) {
        f->heading = static_cast<float>(bearing);
        f->fadeCounter = SHOT_LIFETIME;
        // The shot carries the shooter's slot and serial, so its origin can still be checked if
        // the slot is reused.
        f->homeSlot = static_cast<int16_t>(slot);
        f->homeSerial = serial;
        f->homeKind = FLY_TARGET_PEEP;
        f->typeWords[FLY_WORD_SHOT_MARK_A] = SHOT_WORD_A;
        f->typeWords[FLY_WORD_SHOT_MARK_B] = SHOT_WORD_B;
    }
    // The interval starts again even when no fly could be made, so a failed shot is not retried on
    // the next tick.
    timer = FRIBULAN_SHOT_INTERVAL;
}

// Fades the guard in, finds an enemy if it has none, then turns and fires on each tick while that
// enemy is the same peep and near enough.
void PeepRecord::runGuardDuty(ColonistTick& t) {
    if (fadeLevel > 0) {
        fadeFlags = 0;
        // The level falls by 2 a tick and stops at 0, so an odd level cannot go negative.
        fadeLevel = static_cast<int16_t>(fadeLevel > 2 ? fadeLevel - 2 : 0);
    }
    if (attackTargetKind == 0) {
        if (gPathFinder.findVisibleEnemyPeep(owner, cell, GUARD_SEARCH_LEVELS) == 0) {
            guardRest = GUARD_REST;
            activity = ACTIVITY_IDLE;
            t.ended = true;
            return;
        }
        attackTargetKind = 2;
        // The search leaves its result in the shared path finder, so it is copied here before
        // another search can replace it.
        attackTargetIndex = static_cast<int16_t>(gPathFinder.bestTargetIndex);
        attackTargetSerial = static_cast<uint32_t>(gPathFinder.bestTargetSerial);
        sprite.setProperty(PROP_ACTION, standsOnAirFilledFloor() ? ACTION_AIMING : ACTION_AIMING_SUITED);
        gSoundEffectManager.playAt(tileX, tileY, SOUND_SHOOTING);
    }
    const PeepRecord* enemy = gPeepManager.peepInSlot(attackTargetIndex);
    if (attackTargetIndex == 0 || enemy == nullptr || enemy->serial != attackTargetSerial) {
        activity = ACTIVITY_IDLE;
        return;
    }
    const int32_t dx = enemy->tileX - tileX;
    const int32_t dy = enemy->tileY - tileY;
    // Squares are compared to avoid a root. An enemy 9 by 12 tiles away gives 81 + 144 = 225 and
    // is still in reach; 10 by 12 gives 244 and ends the duty.
    if (dx * dx + dy * dy > GUARD_MOST_SQUARED) {
        activity = ACTIVITY_IDLE;
        return;
    }
    const int32_t endX = enemy->tileX * 8 + 4;
    const int32_t endY = enemy->tileY * 8 + 4;
    aimAt(*this, endX, endY);
    if (!facesTarget(*this)) return;
    shootLight(*this, endX, endY, enemy->height + GUARD_LIGHT_RISE);
    // The damage is dealt on every tick that gets here, whether or not the light was drawn. The
    // light depends on each machine's settings and must not affect the game's outcome.
    hitTarget(GUARD_DAMAGE);
}

void PeepRecord::runSabotage() {
    StructureRecord* s = gStructureManager.structureAt(targetIndex);
    if (targetIndex == 0 || s == nullptr || !gStructureManager.isReferenceValid(targetIndex, targetSerial)) {
        activity = ACTIVITY_IDLE;
        return;
    }
    if (sabotageStarted == 0) {
        // The roll is made only while sabotageStarted is 0. A result of 0 to 59 calls the act off
        // and moves the breakdown to step 2; 60 to 99 starts it.
        if (gRandomTable.next() % 100 < SABOTAGE_GIVE_UP_BELOW) {
            breakdownStep = 2;
            activity = ACTIVITY_IDLE;
            return;
        }
        sabotageStarted = 1;
        if (isLocalPlayers(*this)) gSpeechManager.sayNow(PHRASE_SABOTAGE);
        gSoundEffectManager.playAt(tileX, tileY, SOUND_SHOOTING);
    }
    showAction(*this, ACTION_AIMING);
    const int32_t endX = s->centreX * 8 + 4;
    const int32_t endY = s->centreY * 8 + 4;
    aimAt(*this, endX, endY);
    if (!facesTarget(*this)) return;
    shootLight(*this, endX, endY, SABOTAGE_LIGHT_HEIGHT);
    // Damage rises by 1 on even ticks only, and only while the peep faces the structure, so an
    // undamaged one takes about 200 ticks to reach 100.
    if (gGameMode.gameTick % 2 == 0) ++s->damage;
    if (s->damage < DESTROYED) return;
    const StructureTypeDef* def = s->def();
    // The loss is announced to the structure's owner, while the phrase at the start goes to the
    // saboteur's owner.
    if (s->owner == gMultiplayerManager.localPlayer && def != nullptr && def->nameTextId != 0)
        gSpeechManager.queueTwoPhrases(def->nameTextId, PHRASE_SABOTAGED);
    gStructureManager.condemnWithLinks(targetIndex);
    activity = ACTIVITY_IDLE;
}

void PeepRecord::runRant() {
    const int32_t action = sprite.action;
    // Both variants are accepted, so a change in the air during the rant does not start it again.
    if (action == ACTION_RANT || action == ACTION_RANT_SUITED) {
        if (sprite.finished != 0) activity = ACTIVITY_IDLE;
        return;
    }
    sprite.setProperty(PROP_ACTION, standsOnAirFilledFloor() ? ACTION_RANT : ACTION_RANT_SUITED);
}

void PeepRecord::runStaring() {
    if (sprite.finished == 0) return;
    // Counts the calls that find the animation finished: with a count of 3 the third one ends the
    // staring. A count of 1 or less ends it on the first.
    if (--repeatCount >= 1) return;
    activity = ACTIVITY_IDLE;
    sprite.setProperty(PROP_RESTART_ACTION, sprite.action);
}

// ---- The hold for the player's selection ----------------------------------------------------

int32_t PeepRecord::orderHoldForSelection(int32_t selector, uint32_t selectorSerial) {
    // The selector comes with a command: a slot outside the records holds nobody.
    if (gPeepManager.peepInSlot(selector) == nullptr) return 0;
    setPendingOrder(ORDER_HOLD, 0);
    // The order only stores who selected the peep. The serial is taken as given here and compared
    // in runHeldForSelection, so an outdated one ends the hold there.
    heldPeep = static_cast<int16_t>(selector);
    heldPeepSerial = selectorSerial;
    return 1;
}

void PeepRecord::releaseHold() {
    heldPeep = 0;
    heldPeepSerial = 0;
}

void PeepRecord::runHeldForSelection() {
    fadeFlags |= FADE_FLAG_IN;
    const PeepRecord* selector = gPeepManager.peepInSlot(heldPeep);
    // The hold lasts as long as the selector's slot still has the stored serial. Slot 0 means that
    // nobody holds the peep.
    if (heldPeep != 0 && selector != nullptr && selector->serial == heldPeepSerial) {
        showAction(*this, standsOnAirFilledFloor() ? ACTION_STANDING : ACTION_STANDING_SUITED);
        return;
    }
    releaseHold();
    activity = ACTIVITY_IDLE;
}

// ---- Litter ----------------------------------------------------------------------------------

void PeepRecord::dropLitter() {
    // Colonists at any of the cleaning activities drop nothing.
    if (activity >= ACTIVITY_CLEANING && activity <= ACTIVITY_LAST_CLEANING) return;
    // Litter falls only on network cells, with at most one piece to a tile. These checks come
    // before the draw, so a peep that fails them uses no number from the simulation's table.
    if (!isMapCell(cell) || gMapGrid.networkStructureIndex[cell] == 0 || gFlyPool.tileHasLitter(cell) != 0) return;
    const int32_t r = gRandomTable.next();
    // The parameter is a chance out of 500 for each call: a value of 5 lets 0 to 4 through, or 1
    // in 100.
    if ((r / 10) % 500 >= getTemplateParam(LITTER_CHANCE_PARAM)) return;
    gFlyPool.createFly(owner, tileX * 8, tileY * 8, LITTER_HEIGHT, tileX * 8, tileY * 8, LITTER_HEIGHT, LITTER_FLY, 0);
    showBubble(LITTER_BUBBLE);
    announceLitter();
}

void PeepRecord::announceLitter() const {
    const PlayerRecord* p = gGameSession.player(owner);
    if (p == nullptr) return;
    const int32_t c = p->litterCount;
    // Only multiples of 20 from 20 to 200 are announced, and not the level announced last, so a
    // count that stays at 40 is not reported with every call.
    if (c < 20 || c > 200 || c % 20 != 0 || c == gGameSession.litterWarningLevel) return;
    // The level is a saved word every machine keeps alike; only the
    // warning spoken is the local player's.
    gGameSession.litterWarningLevel = static_cast<uint16_t>(c);
    if (!isLocalPlayers(*this)) return;
    if (c == 20) {
        gSpeechManager.queuePhraseWithArgs(PHRASE_LITTER_FIRST, 0, 0);
        return;
    }
    // The division picks the level's phrase: 40 gives index 0 and 200 gives index 8, the last in
    // the table. The count of 20 has returned above, as it would give -1.
    gSpeechManager.queueTwoPhrasesWithArgs(PHRASE_LITTER_MORE, 0, 0, LITTER_LEVEL_PHRASES[c / 20 - 2], 0, 0);
}
