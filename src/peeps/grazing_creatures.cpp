// The grazing and breeding creatures: the alien chicken, the venusian
// slugs, the rodent, the lava beetle, the hyrascus with its young and the
// hidden creature a fly leaves behind.
#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peeps_save_blocks.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"

namespace {

// Moves each grazing creature on by one step per call, with activity in the record as the state
// kept between calls. Apart from the hidden creature, each one settles dying before walking and
// walking before its activity, so an activity set together with a walk takes effect on arrival.
// References to other peeps and structures are a slot with a serial, because a slot can be used
// again. Creatures leave by setting dead or PEEP_TO_DELETE, and young ones grow up by being
// replaced with a new peep, not by changing kind.
constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t BASE_PLAYER = 1;

// Activities.
constexpr uint16_t IDLE = 1;
constexpr uint16_t KILLED = 2001;
constexpr uint16_t SEIZED = 17;  // held by a protoraptor, which keeps itself in the attack target
// Must equal RAPTOR_EAT in hunting_creatures.cpp: releaseIfSeizerGone compares the seizer's
// activity with it, and a different number would free a seized chicken on its next step.
constexpr uint16_t PROTORAPTOR_EATING = 5103;
constexpr uint16_t HYRASCUS_ATTACK = 5100;
constexpr uint16_t HYRASCUS_RETREAT = 5101;
constexpr uint16_t CHICKEN_TO_PEN = 5111;
constexpr uint16_t CHICKEN_WANDER = 5112;
constexpr uint16_t CHICKEN_TAKEN = 5113;
constexpr uint16_t CHICKEN_PECKING = 5114;
constexpr uint16_t CHICKEN_LIFTED = 5115;
constexpr uint16_t CHICKEN_HANGING = 5116;
constexpr uint16_t CHICKEN_LOWERED = 5117;

// Sprite actions.
constexpr int32_t ACTION_IDLE = 0;
constexpr int32_t ACTION_DYING = 6;
constexpr int32_t ACTION_RODENT_DYING = 7;
constexpr int32_t ACTION_PECK = 9;
constexpr int32_t ACTION_CHICKEN_TAKEN = 11;
constexpr int32_t ACTION_CHICKEN_HANGING = 15;
constexpr int32_t ACTION_BLAST = 4;
constexpr int32_t ACTION_RETREAT = 5;

// Sounds.
constexpr int32_t SOUND_PECK = 128;
constexpr int32_t SOUND_CHICKEN_LANDS = 122;

// Kinds.
constexpr int32_t KIND_SLUG = 59;
constexpr int32_t KIND_YOUNG_SLUG = 60;
constexpr int32_t KIND_HYRASCUS = 64;
constexpr int32_t KIND_YOUNG_HYRASCUS = 65;
constexpr int32_t COLONIST_KIND_END = 35;

// Structures.
constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t BRIDGE_SITE_TYPE = 108;

// Flies.
constexpr int32_t SLIME_FLY = 58;
constexpr int32_t FIRE_FLY = 45;
constexpr int32_t FIRE_FLY_LIFETIME = 30;

// The chicken farmer's yard.
constexpr int32_t PEN_SIZE = 20;
constexpr int32_t PEN_CORNER = 5;
constexpr int32_t LOWERED_FADE_TOP = 110;
constexpr int32_t LOWERED_LANDING = 80;
constexpr int32_t FULLY_FADED = 32;

// The slugs.
constexpr int32_t SLUG_BAND_END = 40;
constexpr int32_t SLUG_FIRST_BROOD = 1000;
constexpr int32_t SLUG_SECOND_BROOD = 2000;
constexpr int32_t SLUG_LIFETIME = 4000;
constexpr int32_t YOUNG_SLUG_GROWN = 1000;
constexpr int32_t MOST_YOUNG_SLUGS = 10;
constexpr int32_t BIRTH_HEIGHT = 8;

// The rodent.
constexpr int32_t RODENT_BRIDGE_RADIUS = 25;

// The lava beetle.
constexpr int32_t BEETLE_RISING = 100;
constexpr int32_t BEETLE_LIFETIME = 6000;
constexpr int32_t FIRE_OFFSETS[4][2] = {{-4, 15}, {7, 2}, {0, -12}, {-20, -6}};

// The hyrascus.
constexpr int32_t HYRASCUS_BAND_END = 50;
constexpr int32_t HYRASCUS_PATIENCE = 50;
constexpr int32_t HYRASCUS_NEAR = 13;
constexpr int32_t HYRASCUS_RETREAT_LEVEL = 40;
constexpr int32_t HYRASCUS_ATTACK_LEVEL = 10;
constexpr int32_t BLAST_FRAME = 15;
constexpr int32_t BLAST_DAMAGE = 1000;
constexpr int32_t BLAST_LEVELS = 24;
constexpr int32_t MOST_HYRASCUS_TO_LAY = 2;
constexpr int32_t LAYING_STAGE = 3;
constexpr int32_t YOUNG_HYRASCUS_GROWN = 10000;
constexpr int32_t YOUNG_FOLLOW_PATIENCE = 99;

// The hidden creature.
constexpr int32_t HIDDEN_NEAR_LEVEL = 7;
constexpr int32_t HIDDEN_FAR_LEVEL = 42;
constexpr int32_t HIDDEN_FIRST_STEPS = 20;
constexpr int32_t HIDDEN_SINK_BELOW = 12;

int32_t nextRandom() { return gRandomTable.next(); }

// The peep a slot and serial name, while it is live and not killed.
PeepRecord* livePeep(int32_t slot, uint32_t serial) {
    // A differing serial means the slot now holds another peep. The state test also turns away one
    // already marked PEEP_TO_DELETE, whose dead field may still be 0.
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    if (p == nullptr || p->serial != serial || p->dead != 0) return nullptr;
    return p->state == PEEP_NEW || p->state == PEEP_LIVE ? p : nullptr;
}

StructureRecord* liveStructure(int32_t slot, uint32_t serial) {
    if (!gStructureManager.isLiveReference(slot, serial)) return nullptr;
    return gStructureManager.structureAt(slot);
}

// Whether the countdown, run down by one, has reached its end.
bool countDown(int16_t& counter) {
    // A counter loaded with 10 ends on the tenth call, and one at 0 or 1 ends at once. It is not
    // reloaded here, so the caller has to do that or leave the activity.
    --counter;
    return counter < 1;
}

}  // namespace

// ---- The alien chicken --------------------------------------------------------------

int32_t PeepRecord::wanderInPen() {
    // One draw gives both offsets. With r = 100, a is 0 and b is 100 / 32 = 3, which is in the
    // corner, so the pair is mirrored to 19 and 16.
    const int32_t r = nextRandom();
    int32_t a = r % PEN_SIZE;
    int32_t b = (r / 32) % PEN_SIZE;
    // Not in the corner where the farmer's machinery stands.
    if (a < PEN_CORNER && b < PEN_CORNER) {
        // Offsets of 0 to 4 become 19 to 15, so a mirrored pair cannot fall in the corner again.
        a = PEN_SIZE - 1 - a;
        b = PEN_SIZE - 1 - b;
    }
    // Off a structure there is no pen to wander in.
    if (!isMapCell(cell)) return 0;
    // The pen is whatever live structure the chicken stands on, and index 0 means none. A result
    // of 0 keeps the chicken in CHICKEN_WANDER, so it tries again on its next step.
    const int32_t pen = gMapGrid.structureIndex[cell];
    const StructureRecord* farm = gStructureManager.structureAt(pen);
    if (pen == 0 || farm == nullptr || !isLiveState(farm->state)) return 0;
    return walkTo(farm->tileX + a, farm->tileY + b);
}

// Sinks one height unit per call. Above 110 the chicken is fully shown, from 110 down to 81 the
// fade is 110 minus the height (15 at height 95), and at 80 it jumps to 32 and the chicken lands.
void PeepRecord::lowerChickenOntoFarmer() {
    // The pass may run a peep twice in a tick: it lands once.
    if (state == PEEP_TO_DELETE) return;
    --height;
    StructureRecord* farm = liveStructure(penStructure(), targetSerial);
    // Raised again on each step of the descent, so when one chicken's landing clears it, another
    // still coming down sets it back.
    if (height > LOWERED_LANDING && farm != nullptr) farm->chickenDropFlag = 1;
    if (height > LOWERED_FADE_TOP) {
        fadeLevel = 0;
    } else if (height > LOWERED_LANDING) {
        fadeLevel = static_cast<int16_t>(LOWERED_FADE_TOP - height);
    } else {
        fadeLevel = FULLY_FADED;
    }
    if (height > LOWERED_LANDING) return;
    // Set before the farm is tested, so the chicken is removed even if the farm has gone in the
    // meantime.
    state = PEEP_TO_DELETE;
    if (farm == nullptr) return;
    farm->chickenDropFlag = 0;
    // The first bay holding 0 takes the chicken. With every bay taken it is still removed, but no
    // bay changes and no sound plays.
    for (uint8_t& bay : farm->chickenSlots) {
        if (bay != 0) continue;
        bay = 1;
        gSoundEffectManager.playAt(tileX, tileY, SOUND_CHICKEN_LANDS);
        return;
    }
}

// Covers a meal broken off: the seizer is dead, its slot has a new serial, or it no longer eats. A
// finished meal does not come here, because the protoraptor sets the chicken's activity to 2001
// before it leaves its eating state.
void PeepRecord::releaseIfSeizerGone() {
    const PeepRecord* seizer = livePeep(attackTargetIndex, attackTargetSerial);
    if (seizer != nullptr && seizer->activity == PROTORAPTOR_EATING) return;
    activity = IDLE;
    attackTargetKind = 0;
    attackTargetIndex = 0;
    attackTargetSerial = 0;
}

// Left alone, a chicken goes from idle to wandering to pecking and back to wandering. The other
// activities are entered from outside this method, by the protoraptor for SEIZED, and are only
// played out here.
void PeepRecord::updateAlienChicken() {
    if (runDeathStep(ACTION_DYING, false)) return;
    if (runWalkingStep()) return;
    switch (activity) {
    case IDLE:
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        activity = CHICKEN_WANDER;
        break;
    case CHICKEN_WANDER:
        if (wanderInPen() != 0) {
            // Set as soon as the walk starts. runWalkingStep returns first while it lasts, so the
            // pecking begins at the end of the walk, for 10 to 19 finished animations.
            activity = CHICKEN_PECKING;
            repeatCount = static_cast<int16_t>(nextRandom() % 10 + 10);
        }
        break;
    case CHICKEN_PECKING:
        // The first step only starts the animation, with a 1 in 20 chance of the sound. Later
        // steps count down only when the animation reports that it has finished.
        if (sprite.action != ACTION_PECK) {
            sprite.setProperty(PROP_ACTION, ACTION_PECK);
            if (nextRandom() % 20 == 0) gSoundEffectManager.playAt(tileX, tileY, SOUND_PECK);
        } else if (sprite.finished != 0 && countDown(repeatCount)) {
            activity = CHICKEN_WANDER;
        }
        break;
    case CHICKEN_TAKEN:
        sprite.setProperty(PROP_ACTION, ACTION_CHICKEN_TAKEN);
        // Whoever sets CHICKEN_TAKEN decides its length through repeatCount; at 1 or less it lasts
        // a single step.
        if (countDown(repeatCount)) activity = CHICKEN_TO_PEN;
        break;
    case CHICKEN_TO_PEN:
        if (sprite.finished != 0) activity = IDLE;
        break;
    case CHICKEN_LIFTED:
        if (sprite.finished != 0) {
            sprite.setProperty(PROP_ACTION, ACTION_CHICKEN_HANGING);
            activity = CHICKEN_HANGING;
        }
        break;
    case CHICKEN_LOWERED: lowerChickenOntoFarmer(); break;
    case SEIZED: releaseIfSeizerGone(); break;
    default: break;  // CHICKEN_HANGING: the craft holds it
    }
}

// ---- The venusian slugs ----------------------------------------------------------------

void PeepRecord::leaveSlime() {
    // Called only for steps spent walking, so a resting slug leaves no trail. The test is for
    // below zero, so a reload of 12 lasts 13 calls and one of 19 lasts 20.
    --slimeCountdown;
    if (slimeCountdown >= 0) return;
    slimeCountdown = static_cast<int16_t>(nextRandom() % 8 + 12);
    // Three times in four a fly is made. The countdown is already reloaded, so a skipped drop also
    // waits the full interval.
    if (nextRandom() % 4 != 0) gFlyPool.createFlyAt(owner, pixelX, pixelY, BIRTH_HEIGHT, SLIME_FLY, 0);
}

void PeepRecord::bearYoungSlug() {
    // With ten or more young the birth is dropped. The caller has already moved the breeding stage
    // on, so it is not made up later.
    if (gPeepManager.countPeepsOfKind(owner, KIND_YOUNG_SLUG) >= MOST_YOUNG_SLUGS) return;
    gPeepManager.createPeep(0, pixelX, pixelY, BIRTH_HEIGHT, KIND_YOUNG_SLUG);
}

void PeepRecord::runSlugStep(bool adult) {
    if (adult) countThreatNearBase();
    // Outside this band nothing below runs, so the slug does not walk, breed, grow or play its
    // death.
    if (!isInBaseBand(1, SLUG_BAND_END)) return;
    // takeFirstTick stands first in the test so that a young slug uses up its first tick too. Only
    // an adult gets stage 2, which stands for two broods still to come.
    if (takeFirstTick() && adult) slugBreedingStage() = 2;
    countIntrusion();
    if (runDeathStep(ACTION_DYING, false)) return;
    if (runWalkingStep()) {
        leaveSlime();
        return;
    }
    if (activity != IDLE) return;
    // Read before runIdleStep so that the test sees the count this step began with. Growth, broods
    // and old age are looked at only on a step that starts with 1 or less.
    const bool wanders = repeatCount <= 1;
    runIdleStep(ACTION_IDLE, 10, 60);
    if (!wanders) return;
    if (!adult) {
        if (ageTicks > static_cast<uint32_t>(YOUNG_SLUG_GROWN)) {
            // The young slug is marked for deletion and an adult is created at its pixel position,
            // so references to the young one's serial do not carry over.
            state = PEEP_TO_DELETE;
            gPeepManager.createPeep(0, pixelX, pixelY, BIRTH_HEIGHT, KIND_SLUG);
        }
        return;
    }
    int16_t& stage = slugBreedingStage();
    // The stage falls from 2 to 1 to 0, so each brood comes once. A slug first checked at age 2100
    // bears the first here and the second at its next check; old age counts only when neither
    // branch applies.
    if (ageTicks >= static_cast<uint32_t>(SLUG_FIRST_BROOD) && stage == 2) {
        stage = 1;
        bearYoungSlug();
    } else if (ageTicks >= static_cast<uint32_t>(SLUG_SECOND_BROOD) && stage == 1) {
        stage = 0;
        bearYoungSlug();
    } else if (ageTicks >= static_cast<uint32_t>(SLUG_LIFETIME)) {
        // Only marks the slug: its death is played by runDeathStep on later steps.
        dead = 1;
    }
}

void PeepRecord::updateVenusianSlug() { runSlugStep(true); }

void PeepRecord::updateYoungSlug() { runSlugStep(false); }

// ---- The rodent ------------------------------------------------------------------------

void PeepRecord::infectColonists() {
    const int32_t disease = gGameSession.rodentDiseaseValue;
    if (disease == 0 || !isMapCell(cell)) return;
    // Skips one tick in eight, shifted by the rodent's own random value so that rodents need not
    // skip together; with the value 3, tick 5 is skipped. The sum is widened so that it cannot
    // overflow.
    if ((static_cast<int64_t>(randomValue) + gGameMode.gameTick) % 8 == 0) return;
    // Goes through the cell's linked list and overwrites the disease of each peep of a kind below
    // 35 whose immunity is 0. A null record ends the walk, as there is no next link to follow.
    const auto infectCell = [](int32_t c, int32_t value) {
        for (int32_t s = gMapGrid.peepCellHead[c]; s != 0;) {
            PeepRecord* p = gPeepManager.peepRecord(s);
            if (p == nullptr) return;
            if (p->kind < COLONIST_KIND_END && p->immunity == 0) p->disease = static_cast<int16_t>(value);
            s = p->nextInCell;
        }
    };
    infectCell(cell, disease);
    const int32_t zone = gMapGrid.zoneMap[cell];
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t x = tileX + TILE_DIRECTION_DX[d];
        const int32_t y = tileY + TILE_DIRECTION_DY[d];
        // The edge of the map has no cell beyond it.
        if (MapView::isOnMap(x, y) == 0) continue;
        const int32_t c = MapView::tileToSlot(x, y);
        // Neighbouring cells count only within the rodent's own zone, so the disease does not
        // cross a zone border.
        if (!isMapCell(c) || gMapGrid.zoneMap[c] != zone) continue;
        // Neighbours get the value 1, while those in the rodent's own cell get the session's
        // disease value.
        infectCell(c, 1);
    }
}

void PeepRecord::updateRodent() {
    if (ageTicks == 0) {
        ageTicks = 1;
        activity = IDLE;
    }
    // Returns before infectColonists, so a rodent in its death step infects nobody.
    if (runDeathStep(ACTION_RODENT_DYING, false)) return;
    if (!runWalkingStep() && activity == IDLE) {
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        if (countDown(repeatCount)) {
            const PeepKindDef* def = kindDef();
            int32_t radius = def != nullptr ? def->wanderRadius : 0;
            wanderCentre = cell;
            // The first structure of either bridge type belonging to player 1 becomes the centre,
            // with radius 25, wherever the rodent is. Without one it wanders around its own cell
            // with its kind's radius.
            const int32_t bridge = gStructureManager.findFirstOfEitherType(BASE_PLAYER, BRIDGE_TYPE, BRIDGE_SITE_TYPE);
            if (bridge != 0) {
                wanderCentre = static_cast<int32_t>(gStructureManager.record(bridge).centreCell);
                radius = RODENT_BRIDGE_RADIUS;
            }
            wanderNearAllowingFloors(wanderCentre, radius);
            // The next wait is 10 to 69 idle steps, whether or not a walk was found.
            repeatCount = static_cast<int16_t>(nextRandom() % 60 + 10);
        }
    }
    // Reached both while walking and while resting.
    infectColonists();
}

// ---- The lava beetle ------------------------------------------------------------------------

void PeepRecord::burstIntoFire() {
    // Picks two neighbouring rows of the four offsets. The draw stops at 2 because row first + 1
    // is used as well: 2 gives rows 2 and 3.
    const int32_t first = nextRandom() % 3;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t* offset = FIRE_OFFSETS[first + i];
        const int32_t fly = gFlyPool.createFlyAt(owner, pixelX + offset[0], pixelY + offset[1], height, FIRE_FLY, 0);
        // Slot 0 means no fly was made, so there is no record to give a lifetime.
        if (fly != 0) gFlyPool.records[fly].trailCopyLevel = FIRE_FLY_LIFETIME;
    }
    dead = 1;
}

void PeepRecord::updateLavaBeetle() {
    countThreatNearBase();
    if (gGameMode.state == MAP_EDITOR_STATE) {
        // In the map editor the home tile follows the beetle, and nothing else of its life runs.
        homeTileX = tileX;
        homeTileY = tileY;
        return;
    }
    if (!isMapCell(cell) || gMapGrid.areaMark[cell] != 0 || gMapGrid.baseDistance[BASE_PLAYER][cell] == 0) return;
    // The first tick takes it off the map at full fade, and it stays there until age 100.
    if (takeFirstTick()) {
        if (hidden == 0) takeOffMap();
        fadeLevel = FULLY_FADED;
        return;
    }
    if (ageTicks < static_cast<uint32_t>(BEETLE_RISING)) return;
    const bool dying = activity == KILLED || dead == 1;
    if (ageTicks < static_cast<uint32_t>(BEETLE_LIFETIME)) {
        // From age 100 to 5999 it is on the map and fades in by one level a step, 32 steps from
        // fully faded.
        if (hidden != 0) putBackOnMap();
        // Fading in only while it lives: a body fading out would be held
        // one level short of gone.
        if (fadeLevel > 0 && !dying) --fadeLevel;
    } else if (dead == 0) {
        burstIntoFire();
    }
    // Tested afresh instead of using dying, because burstIntoFire may have set dead just above.
    if (activity == KILLED || dead == 1) {
        // The body burns away: it fades out once the dying has played.
        if (sprite.action != ACTION_DYING) {
            sprite.setProperty(PROP_ACTION, ACTION_DYING);
        } else if (sprite.finished != 0 && ++fadeLevel >= FULLY_FADED) {
            // The fade starts from the present level once the animation is over: a beetle killed
            // at level 20 is gone after 12 more steps.
            state = PEEP_TO_DELETE;
        }
        return;
    }
    if (runWalkingStep()) return;
    runIdleStep(ACTION_IDLE, 10, 30);
}

// ---- The hyrascus ------------------------------------------------------------------------------

void PeepRecord::runHyrascusBlast() {
    // The counter belongs to the manager, not to the creature, so all hyrascuses attacking at the
    // same time drive one sequence.
    int32_t& counter = gPeepManager.hyrascusBlastCounter;
    sprite.setProperty(PROP_ACTION, ACTION_BLAST);
    // Frame 15 sets the counter to 1, and the same step raises it to 2. The blasts follow as later
    // steps find it at 8, 50 and 75.
    if (sprite.getProperty(PROP_FRAME_CHANGED) == BLAST_FRAME) {
        counter = 1;
    } else if (counter < 1) {
        // With the counter at rest, an animation that ends without frame 15 leads straight to the
        // retreat.
        if (sprite.finished != 0) activity = HYRASCUS_RETREAT;
        return;
    } else if (counter == 8 || counter == 50 || counter == 75) {
        gPathFinder.blastStructuresInRadius(tileX, tileY, BLAST_DAMAGE, BLAST_LEVELS);
    }
    if (counter + 1 < HYRASCUS_BLAST_COUNTER_END) {
        ++counter;
    } else {
        // Back to 0, so that the next attack waits for its own frame 15.
        counter = 0;
        activity = HYRASCUS_RETREAT;
    }
}

void PeepRecord::layHyrascusYoung() {
    // With more than two adults the brood count stands still as well, so laying is put off, not
    // lost.
    if (gPeepManager.countPeepsOfKind(owner, KIND_HYRASCUS) > MOST_HYRASCUS_TO_LAY) return;
    int16_t& brood = hyrascusBroodCount();
    ++brood;
    // The count starts at 1 on the first tick, so the young one is laid at the second counted
    // retreat, when it reaches 3. Later retreats count on past 3.
    if (brood != LAYING_STAGE) return;
    const int32_t young = gPeepManager.createPeep(0, tileX * 8, tileY * 8, height, KIND_YOUNG_HYRASCUS);
    if (PeepRecord* p = gPeepManager.peepRecord(young)) {
        // Slot and serial together let updateHyrascusYoung tell its parent from a later peep in
        // the same slot.
        p->parentPeep() = slot;
        p->targetSerial = serial;
    }
}

void PeepRecord::updateHyrascus() {
    countThreatNearBase();
    if (!isInBaseBand(1, HYRASCUS_BAND_END)) return;
    if (takeFirstTick()) {
        homeTileX = tileX;
        homeTileY = tileY;
        hyrascusBroodCount() = 1;
    }
    if (runDeathStep(ACTION_DYING, false)) return;
    countIntrusion();
    if (runWalkingStep()) return;
    switch (activity) {
    case IDLE: {
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        ++repeatCount;
        if (repeatCount < HYRASCUS_PATIENCE) break;
        repeatCount = 0;
        // At distance 12 it heads out to level 40 to retreat; at 13 it heads in to level 10 to
        // attack.
        const bool near = gMapGrid.baseDistance[BASE_PLAYER][cell] < HYRASCUS_NEAR;
        const int32_t level = near ? HYRASCUS_RETREAT_LEVEL : HYRASCUS_ATTACK_LEVEL;
        const int32_t found = gPathFinder.findFreeTileAtBaseDistance(tileX, tileY, level, BASE_PLAYER);
        // With no free tile it stays idle, and the cleared count makes it wait another 50 steps.
        if (found <= 0) break;
        // The walk itself runs through runWalkingStep, so the blast or the retreat plays once the
        // creature no longer walks.
        activity = near ? HYRASCUS_RETREAT : HYRASCUS_ATTACK;
        int32_t x = 0;
        int32_t y = 0;
        MapView::slotToTile(found, &x, &y);
        walkTo(x, y);
        break;
    }
    case HYRASCUS_ATTACK: runHyrascusBlast(); break;
    case HYRASCUS_RETREAT:
        sprite.setProperty(PROP_ACTION, ACTION_RETREAT);
        if (sprite.finished == 0) break;
        activity = IDLE;
        layHyrascusYoung();
        break;
    default: break;
    }
}

void PeepRecord::updateHyrascusYoung() {
    countThreatNearBase();
    PeepRecord* parent = gPeepManager.peepInSlot(parentPeep());
    // A different serial means the parent is gone; the young one lives on without anyone to
    // follow.
    if (parent != nullptr && parent->serial != targetSerial) parent = nullptr;
    if (!isInBaseBand(1, HYRASCUS_BAND_END)) return;
    if (takeFirstTick()) {
        homeTileX = tileX;
        homeTileY = tileY;
        creatureStage = 1;
    }
    if (ageTicks > static_cast<uint32_t>(YOUNG_HYRASCUS_GROWN)) {
        state = PEEP_TO_DELETE;
        gPeepManager.createPeep(0, pixelX, pixelY, BIRTH_HEIGHT, KIND_HYRASCUS);
        return;
    }
    if (runDeathStep(ACTION_DYING, false)) return;
    countIntrusion();
    if (runWalkingStep() || activity != IDLE) return;
    sprite.setProperty(PROP_ACTION, ACTION_IDLE);
    ++repeatCount;
    if (repeatCount <= YOUNG_FOLLOW_PATIENCE) return;
    repeatCount = 0;
    // Every 100 idle steps it sets out for the tile its parent is on at that moment. Without a
    // parent only the count starts again.
    if (parent != nullptr) walkTo(parent->tileX, parent->tileY);
}

// ---- The hidden creature a fly leaves ----------------------------------------------------------

void PeepRecord::updateKind51Creature() {
    if (hidden == 0) takeOffMap();
    // A signed countdown: a creature made in activity 1 has 0 left.
    auto countdown = [this]() -> int32_t& { return reinterpret_cast<int32_t&>(kind51Countdown()); };
    switch (activity) {
    case 0:
        activity = IDLE;
        // 20 to 79 steps of waiting, taken from the creature's own random value.
        countdown() = randomValue % 60 + 20;
        break;
    case IDLE:
        if (--countdown() > 0) break;
        activity = 2;
        // The same pattern as in activity 3: if no walk can be started, the creature is removed
        // instead of being left waiting.
        if (walkByBaseDistance(HIDDEN_FIRST_STEPS, HIDDEN_NEAR_LEVEL, BASE_PLAYER) == 0) state = PEEP_TO_DELETE;
        break;
    case 2:
        if (pathState == PATH_WALKING) break;
        activity = 3;
        countdown() = nextRandom() % 20 + 10;
        break;
    case 3:
        // Below height 12 it sinks by one on each step of this wait, which lasts 10 to 29 steps.
        if (height < HIDDEN_SINK_BELOW) --height;
        if (--countdown() > 0) break;
        activity = 4;
        if (walkByBaseDistance(-1, HIDDEN_FAR_LEVEL, BASE_PLAYER) == 0) state = PEEP_TO_DELETE;
        break;
    case 4:
        if (pathState == PATH_WALKING) break;
        activity = 5;
        state = PEEP_TO_DELETE;
        break;
    default: break;
    }
}
