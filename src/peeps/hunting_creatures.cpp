// The hunting and attacking creatures: the protoraptor that eats chickens
// and claws structures, the death angel, the orox with its beam and the
// gorilloid with its throws, the protean worm that jumps and spits, and the
// raider that wrecks a staffed structure.
#include <cmath>
#include <cstdint>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_announcements.h"
#include "flies/fly_pool.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

namespace {

// Moves each hunting creature on by one step per call, with activity as the state kept between
// calls and the sprite's frame or finished flag timing the blows. Targets are kept as slot and
// serial and looked up again before use, since they may be destroyed or replaced between steps.
// Harm is done directly, through damageStructureAtTile, hitTarget or a structure's damage field,
// or by flies launched at the target. The protoraptor and the raider also leave marks on what they
// hold, which have to be undone when they die or give up.
constexpr int32_t ACTIVITY_IDLE = 1;
constexpr int32_t ACTIVITY_ROAM = 16;
// The same number as SEIZED in grazing_creatures.cpp, where the chicken's own step watches over
// its release.
constexpr int32_t ACTIVITY_HELD = 17;
constexpr int32_t ACTIVITY_KILLED = 2001;
constexpr int32_t MAP_EDITOR_STATE = 12;
constexpr int32_t ACTION_IDLE = 0;
constexpr int32_t ACTION_WALK = 1;
constexpr int32_t ACTION_ATTACK = 4;
constexpr int32_t ACTION_DYING = 6;
constexpr int32_t TARGET_PEEP = 2;
constexpr int32_t SOURCE_PEEP = 2;  // a fly's home kind: a peep launched it
constexpr int32_t DAMAGED = 100;

constexpr int32_t CHICKEN_KIND = 48;
constexpr int32_t RAIDER_KIND = 69;

// Protoraptor.
constexpr int32_t RAPTOR_CHARGE = 5100;
constexpr int32_t RAPTOR_LEAP = 5101;
constexpr int32_t RAPTOR_CLAW = 5102;
// Equal to PROTORAPTOR_EATING in grazing_creatures.cpp. A chicken stays held only while its
// seizer's activity has this number, so the two must change together.
constexpr int32_t RAPTOR_EAT = 5103;
// Chickens in 5111 and 5113 are not seized. Their own step handles these numbers as CHICKEN_TO_PEN
// and CHICKEN_TAKEN.
constexpr int32_t CHICKEN_IN_CRAFT = 5111;
constexpr int32_t CHICKEN_LOWERED = 5113;
constexpr int32_t RAPTOR_ACTION_RUN = 2;
constexpr int32_t RAPTOR_ACTION_LEAP = 5;
constexpr int32_t RAPTOR_RAID_LEVELS = 300;
constexpr int32_t RAPTOR_CLAW_TICKS = 5;
constexpr int32_t RAPTOR_CLAW_DAMAGE = 40;
constexpr int32_t SOUND_CLAW = 153;
constexpr int32_t FIRST_EXPLOSION_FLY = 13;
constexpr int32_t EXPLOSION_HEIGHT = 10;

// Death angel.
constexpr uint32_t ANGEL_LIFE_TICKS = 400;
constexpr int32_t ANGEL_SHOOTING = 5122;
constexpr int32_t ANGEL_SEARCH_TICKS = 20;
constexpr int32_t ANGEL_RANGE = 6;
constexpr int32_t ANGEL_FLY_HEIGHT = 40;
constexpr int32_t ANGEL_SHOT_FRAME = 5;
constexpr int32_t ANGEL_MUZZLE = 10;
constexpr int32_t ANGEL_MUZZLE_HEIGHT = 48;
constexpr int32_t ACID_FLY = 48;
constexpr float ANGEL_TOP_SPEED = 10.0f;
constexpr float ANGEL_RISE = 0.2f;

// Orox and gorilloid.
constexpr int32_t HEAVY_ATTACK = 5203;
constexpr int32_t HEAVY_DORMANT_BEYOND = 80;
constexpr int32_t HEAVY_WAIT_NEAR = 10;
constexpr int32_t HEAVY_APPROACH_GAP = 5;
constexpr int32_t HEAVY_SEARCH_TICKS = 200;
constexpr int32_t OROX_ROAM_TICKS = 100;
constexpr int32_t OROX_ROAM_TRIES = 10;
constexpr int32_t OROX_BASE_TYPE = 144;
constexpr int32_t OROX_ALTERNATE_IDLE = 14;
constexpr int32_t OROX_DAMAGE = 40;
constexpr int32_t OROX_BEAM_ORIGIN_X = 122;
constexpr int32_t OROX_BEAM_ORIGIN_Y = 197;
constexpr int32_t OROX_BEAM_KIND = 5;
constexpr int32_t GORILLOID_THROW_FRAME = 9;
constexpr int32_t GORILLOID_THROW_HEIGHT = 76;

// The differences of the two heavy creatures.
struct HeavyCreature {
    // Chooses between the two behaviours where they part: true gives the roaming around a base,
    // the second idle pose and the beam, false the thrown fly.
    bool orox;
    int32_t range;  // search steps, any height
};
constexpr HeavyCreature OROX{true, 40};
constexpr HeavyCreature GORILLOID{false, 20};

// Protean worm.
constexpr int32_t WORM_SPIT = 5120;
constexpr int32_t WORM_SNAP = 5121;
constexpr int32_t WORM_ACTION_SNAP = 5;
constexpr int32_t WORM_JUMP = 3;
constexpr int32_t WORM_PICK_LEVELS = 12;
constexpr int32_t WORM_SPIT_FRAME = 10;
constexpr int32_t WORM_RESUME_FRAME = 11;
constexpr int32_t WORM_MOUTH_HEIGHT = 56;
constexpr int32_t WORM_AIM_HEIGHT = 40;
constexpr int32_t SPIT_FLY = 31;
constexpr int32_t NO_DIRECTION = 8;
// A worm stands only where player 1's base is more than this far away.
constexpr int32_t WORM_BASE_GAP = 5;
// The tile flags that refuse a worm: blocking ground, plants, items and the
// map's edge, and any structure tile, floors included.
constexpr uint32_t WORM_REFUSED_FLAGS = 0x16B0 | TILE_ANY_STRUCTURE;

// Raider.
constexpr int32_t RAID_WALK = 2;
constexpr int32_t RAID_WRECK = 3;
constexpr int32_t RAID_TO_PLANTS = 49;
constexpr int32_t RAID_AT_PLANTS = 50;
constexpr int32_t RAID_HIDING = 51;
constexpr int32_t RAID_WAIT = 100;
constexpr int32_t RAIDER_ACTION_DYING = 2;
constexpr int32_t RAIDER_ACTION_WRECK = 3;
constexpr int32_t RAIDER_ACTION_HIDE = 4;
constexpr int32_t SOUND_RAIDER = 151;
constexpr int32_t SOUND_WRECK = 152;
constexpr uint16_t PLANTS_HELD = 2;
constexpr int32_t RAID_RECHECK_TICKS = 10;
constexpr int32_t RAID_WALK_TICKS = 32;
constexpr int32_t RAID_HIDE_TICKS = 240;
constexpr int32_t RAID_RETRY_TICKS = 20;

// A cell off the map reads as 0, which the callers treat like a cell with no distance to the base.
int32_t baseDistanceAt(int32_t cell) { return isMapCell(cell) ? gMapGrid.baseDistance[1][cell] : 0; }

// The structure a slot and serial name while it is live (neither free nor
// being destroyed).
StructureRecord* liveStructure(int32_t slot, uint32_t serial) {
    StructureManager& m = gStructureManager;
    return m.isLiveReference(slot, serial) ? m.structureAt(slot) : nullptr;
}

// The peep a slot and serial name while it is in the array.
PeepRecord* peepWithSerial(int32_t slot, uint32_t serial) {
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    return p != nullptr && p->serial == serial ? p : nullptr;
}

void faceTowards(PeepRecord& p, int32_t x, int32_t y) {
    // Takes tile coordinates. A result outside the direction table leaves the facing as it is.
    const int32_t d = gGeometry.direction8(p.tileX, p.tileY, x, y);
    if (d >= 0 && d < TILE_DIRECTION_COUNT) p.sprite.setProperty(PROP_FACING, d);
}

// Both parts are needed, as the finished flag alone could belong to a different action.
bool actionFinished(const PeepRecord& p, int32_t action) { return p.sprite.action == action && p.sprite.finished != 0; }


// A float height as the record keeps it, whatever the float holds.
int16_t heightOf(float h) {
    // Written as a negation so that a NaN, which fails every comparison, also ends here.
    // Converting a float outside the range of int16_t is undefined, so 40000 is held at 32767.
    if (!(h > -32768.0f)) return -32768;
    if (!(h < 32767.0f)) return 32767;
    return static_cast<int16_t>(h);
}

// Whether a worm may come down on the tile: on the map, far enough from
// player 1's base, and on open ground.
bool suitsWorm(int32_t x, int32_t y) {
    if (MapView::isOnMap(x, y) == 0) return false;
    const int32_t cell = MapView::tileToSlot(x, y);
    // Distance 0 is refused along with 1 to 5, so a worm does not come down where no distance is
    // known.
    if (!isMapCell(cell) || gMapGrid.baseDistance[1][cell] <= WORM_BASE_GAP) return false;
    return (gMapGrid.tileFlags[cell] & WORM_REFUSED_FLAGS) == 0 && gMapGrid.structureIndex[cell] == 0;
}

// Three tiles along each axis of the direction; the mask keeps the table index within 0 to 7.
int32_t wormJumpX(int32_t d) { return WORM_JUMP * TILE_DIRECTION_DX[d & 7]; }
int32_t wormJumpY(int32_t d) { return WORM_JUMP * TILE_DIRECTION_DY[d & 7]; }

// The raider lets go of what it holds: its target's claim, and the plants
// it hides at.
void releaseRaiderClaims(PeepRecord& p) {
    if (StructureRecord* s = gStructureManager.structureAt(p.attackTargetIndex)) {
        // The claim is cleared only if it carries this raider's slot, so another raider's later
        // claim on the same structure stays.
        if (s->serial == p.attackTargetSerial && s->raiderClaim == p.slot) s->raiderClaim = 0;
    }
    // Only in these three activities is targetIndex taken to name plants.
    const bool atPlants = p.activity == RAID_TO_PLANTS || p.activity == RAID_AT_PLANTS || p.activity == RAID_HIDING;
    if (atPlants) {
        if (StructureRecord* plants = liveStructure(p.targetIndex, p.targetSerial)) plants->plantsBusy = 0;
    }
}

}  // namespace

// ---- Protoraptor ------------------------------------------------------------------

bool WorldObject::canLeapAhead() {
    PeepRecord* p = asPeep();
    if (p == nullptr) return false;
    // Counts down on every call, so it also spaces out the attempts: 20 calls after a leap and 10
    // after a bend in the path.
    --p->repeatCount;
    if (p->repeatCount > 0) return false;
    // More than six codes must remain. At index 10 a path of 17 codes is long enough and one of 16
    // is not.
    if (p->pathIndex >= p->pathLength - 6) return false;
    auto code = [p](int32_t i) { return i >= 0 && i < PATH_MAX_CODES ? readPathCode(p->pathCodes, i) : -1; };
    const int32_t first = code(p->pathIndex);
    // Only even direction codes qualify. A refusal here sets no new wait, so the next call looks
    // again.
    if (first < 0 || first % 2 != 0) return false;
    // This code and the next four must be equal, so the leap has five steps in one direction ahead
    // of it.
    for (int32_t k = 1; k <= 4; ++k) {
        if (code(p->pathIndex + k) != first) {
            p->repeatCount = 10;
            return false;
        }
    }
    p->repeatCount = 20;
    return true;
}

// Looks at the neighbouring cells in table order, not at the protoraptor's own, and returns the
// first chicken that may be seized, or 0.
int32_t PeepRecord::findAdjacentChicken() const {
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t x = tileX + TILE_DIRECTION_DX[d];
        const int32_t y = tileY + TILE_DIRECTION_DY[d];
        if (MapView::isOnMap(x, y) == 0) continue;
        const int32_t c = MapView::tileToSlot(x, y);
        if (!isMapCell(c)) continue;
        // The lists are short; the bound only guards a list a load broke.
        int32_t s = gMapGrid.peepCellHead[c];
        for (int32_t seen = 0; s != 0 && seen < PEEP_SLOTS; ++seen) {
            const PeepRecord* o = gPeepManager.peepInSlot(s);
            if (o == nullptr) break;
            if (o->kind == CHICKEN_KIND && o->activity != ACTIVITY_KILLED && o->activity != CHICKEN_IN_CRAFT &&
                o->activity != CHICKEN_LOWERED)
                return s;
            s = o->nextInCell;
        }
    }
    return 0;
}

int32_t PeepRecord::findStructureToRaid(int32_t* structure, int32_t* approachCell, int32_t* strikeAt) {
    *structure = 0;
    *approachCell = 0;
    *strikeAt = 0;
    PathFinder& f = gPathFinder;
    // The search leaves its results in fields of the shared path finder. They are copied out at
    // once, because a later search may overwrite them.
    if (f.findNearestAttackableStructure(cell, RAPTOR_RAID_LEVELS) == 0) return 0;
    *structure = f.foundStructure;
    *approachCell = f.chosenSlot;
    *strikeAt = f.pickSlot;
    return 1;
}

// Ties the two together: the protoraptor keeps the chicken in targetIndex, and the chicken keeps
// the protoraptor in its attack target. Each side stores the other's serial as well.
void PeepRecord::seizeChicken(int32_t chicken) {
    PeepRecord* c = gPeepManager.peepInSlot(chicken);
    if (c == nullptr) return;
    clearPath();
    activity = RAPTOR_EAT;
    targetIndex = static_cast<int16_t>(chicken);
    targetSerial = c->serial;
    if (c->kind != CHICKEN_KIND) return;
    // The chicken keeps who holds it, so that it can go free when the
    // protoraptor is gone or no longer eating it.
    c->activity = ACTIVITY_HELD;
    c->clearPath();
    c->attackTargetKind = TARGET_PEEP;
    c->attackTargetIndex = slot;
    // releaseIfSeizerGone compares this serial on the chicken's steps, so a new peep in the
    // protoraptor's slot does not pass for the holder.
    c->attackTargetSerial = serial;
}

// Roams for a few walks, then charges a structure and claws it until it is gone, eating chickens
// it passes on the way while roaming. Here repeatCount serves in turn as walks left before a raid,
// as the wait between leaps and as the time between blows.
void PeepRecord::updateProtoraptor() {
    countThreatNearBase();
    countIntrusion();
    if (dead != 0 || activity == ACTIVITY_KILLED) {
        // Killed: no longer eating, so a chicken it held goes free.
        activity = ACTIVITY_KILLED;
        // The first step starts the dying animation and drops the path; later ones wait for it to
        // finish before the body fades.
        if (sprite.action != ACTION_DYING) {
            sprite.setProperty(PROP_ACTION, ACTION_DYING);
            clearPath();
        } else if (sprite.finished != 0) {
            state = PEEP_FADING_OUT;
        }
        return;
    }
    if (walking != 0) {
        const PeepKindDef* def = kindDef();
        const int16_t kindDelay = def != nullptr ? static_cast<int16_t>(def->moveDelay) : 0;
        switch (activity) {
        case RAPTOR_CHARGE:
            // On a path of more than nine codes the first six go at walking pace. With 20 codes it
            // walks at indices 0 to 5 and runs from 6; with nine or fewer it runs from the start.
            if (pathLength > 9 && pathIndex < 6) {
                moveDelay = kindDelay;
                baseMoveDelay = kindDelay;
                sprite.setProperty(PROP_ACTION, ACTION_WALK);
            } else {
                // A delay of 0 makes the charge fast. Any later walk has to put the kind's own
                // delay back, as the default case does.
                moveDelay = 0;
                baseMoveDelay = 0;
                if (canLeapAhead()) {
                    sprite.setProperty(PROP_ACTION, RAPTOR_ACTION_LEAP);
                    activity = RAPTOR_LEAP;
                } else {
                    sprite.setProperty(PROP_ACTION, RAPTOR_ACTION_RUN);
                }
            }
            return;
        case RAPTOR_LEAP:
            // The path goes on during the leap; only the animation decides when running resumes.
            if (actionFinished(*this, RAPTOR_ACTION_LEAP)) activity = RAPTOR_CHARGE;
            return;
        default:
            moveDelay = kindDelay;
            baseMoveDelay = kindDelay;
            sprite.setProperty(PROP_ACTION, ACTION_WALK);
            // The neighbours are searched at two points of the movement between tiles, not on
            // every step.
            if (activity == ACTIVITY_ROAM && (subStep == 0 || subStep == 8)) {
                const int32_t chicken = findAdjacentChicken();
                if (chicken != 0) seizeChicken(chicken);
            }
            return;
        }
    }
    switch (activity) {
    case ACTIVITY_IDLE:
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        activity = ACTIVITY_ROAM;
        // Two to nine successful wanders come before the next raid.
        repeatCount = static_cast<int16_t>(gRandomTable.next() % 8 + 2);
        break;
    case ACTIVITY_ROAM: {
        if (waitTicks > 0) --waitTicks;
        if (waitTicks > 0) break;
        int32_t structure = 0, approach = 0, strike = 0;
        // The count stands first in the test, so the structure search does not run while there are
        // still wanders to make.
        if (repeatCount < 1 && findStructureToRaid(&structure, &approach, &strike) != 0) {
            int32_t ax = 0, ay = 0;
            MapView::slotToTile(approach, &ax, &ay);
            if (walkTo(ax, ay) != 0) {
                targetIndex = static_cast<int16_t>(structure);
                targetSerial = gStructureManager.records[structure].serial;
                activity = RAPTOR_CHARGE;
                // From here on the count serves canLeapAhead: the first call brings it to 1 and
                // refuses, the second may leap.
                repeatCount = 2;
                strikeCell = strike;
                break;
            }
        }
        // Set once and then kept, so the wandering stays around one place until a raid ends and
        // moves the centre.
        if (wanderCentre == 0) wanderCentre = cell;
        const PeepKindDef* def = kindDef();
        if (wanderNear(wanderCentre, def != nullptr ? def->wanderRadius : 0) != 0) {
            --repeatCount;
        } else {
            // With nowhere to go it pauses before trying again, and the failed attempt does not
            // count towards the raid.
            waitTicks = 20;
        }
        break;
    }
    case RAPTOR_LEAP:
        // A leap that outlasts the walk ends where the walk did.
        if (actionFinished(*this, RAPTOR_ACTION_LEAP)) activity = RAPTOR_CHARGE;
        break;
    case RAPTOR_CHARGE: {
        // Reached when the charge has stopped walking. The structure may have fallen on the way;
        // then the protoraptor settles where it stands and roams from there.
        const StructureRecord* s = liveStructure(targetIndex, targetSerial);
        if (s != nullptr) {
            sprite.setProperty(PROP_ACTION, ACTION_ATTACK);
            faceTowards(*this, s->centreX, s->centreY);
            repeatCount = 0;
            activity = RAPTOR_CLAW;
        } else {
            activity = ACTIVITY_IDLE;
            wanderCentre = cell;
        }
        break;
    }
    case RAPTOR_CLAW: {
        ++repeatCount;
        // A blow of 40 falls on every fifth step.
        if (repeatCount < RAPTOR_CLAW_TICKS) break;
        repeatCount = 0;
        // Checked before each blow, which is also how the clawing ends once the structure is
        // destroyed.
        if (liveStructure(targetIndex, targetSerial) == nullptr) {
            activity = ACTIVITY_IDLE;
            wanderCentre = cell;
            break;
        }
        int32_t sx = tileX, sy = tileY;
        if (isMapCell(strikeCell)) MapView::slotToTile(strikeCell, &sx, &sy);
        gMapGrid.damageStructureAtTile(strikeCell, sx, sy, RAPTOR_CLAW_DAMAGE, 0, 0, 0);
        gSoundEffectManager.playAt(tileX, tileY, SOUND_CLAW);
        // Looked at again after the damage, since the blow may have cleared the cell; no explosion
        // is made over empty ground.
        if (isMapCell(strikeCell) && gMapGrid.structureIndex[strikeCell] != 0) {
            const int32_t r = gRandomTable.next();
            // One draw decides both things: 4 values in 200 pass, and r % 8 picks the fly. With r
            // = 1570, 1570 / 8 is 196 and passes, and the remainder 2 gives fly 15.
            if ((r / 8) % 200 >= 196) {
                const int32_t d = facing8();
                int32_t x = tileX, y = tileY;
                if (d >= 0 && d < TILE_DIRECTION_COUNT) {
                    x += TILE_DIRECTION_DX[d];
                    y += TILE_DIRECTION_DY[d];
                }
                // The explosion appears on the tile in front of the creature, at eight pixels to a
                // tile.
                gFlyPool.createFlyAt(0, x * 8, y * 8, EXPLOSION_HEIGHT, FIRST_EXPLOSION_FLY + r % 8, 0);
            }
        }
        break;
    }
    case RAPTOR_EAT: {
        // The chicken may be gone by now. The meal still plays to its end, so that the protoraptor
        // leaves this state.
        PeepRecord* chicken = peepWithSerial(targetIndex, targetSerial);
        if (sprite.action != ACTION_ATTACK) {
            sprite.setProperty(PROP_ACTION, ACTION_ATTACK);
            if (chicken != nullptr) faceTowards(*this, chicken->tileX, chicken->tileY);
            break;
        }
        if (sprite.finished == 0) break;
        // Done before the activity changes: once killed, the chicken no longer checks its holder
        // and cannot walk free.
        if (chicken != nullptr) chicken->activity = ACTIVITY_KILLED;
        activity = ACTIVITY_ROAM;
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        break;
    }
    default: break;
    }
}

// ---- Death angel --------------------------------------------------------------------

void PeepRecord::updateDeathAngel() {
    countThreatNearBase();
    countIntrusion();
    // Age is counted here, one per step. On step 401 the angel dies of itself, by the same path as
    // one that was killed.
    ++ageTicks;
    if (ageTicks > ANGEL_LIFE_TICKS) dead = 1;
    if (dead != 0) {
        // It rises as it dies.
        if (!(verticalSpeed >= 0.0f)) {
            verticalSpeed = 0.0f;
        } else if (verticalSpeed >= ANGEL_TOP_SPEED) {
            verticalSpeed = ANGEL_TOP_SPEED;
        } else {
            verticalSpeed += ANGEL_RISE;
        }
        heightF += verticalSpeed;
        // The float keeps the fractions between steps. Adding 0.2 to the whole-number height would
        // be cut off and the body would not rise.
        height = heightOf(heightF);
        if (sprite.action != ACTION_DYING) {
            sprite.setProperty(PROP_ACTION, ACTION_DYING);
            clearPath();
        } else if (sprite.finished != 0) {
            state = PEEP_FADING_OUT;
        }
        return;
    }
    if (runWalkingStep()) return;
    PeepManager& m = gPeepManager;
    PathFinder& f = gPathFinder;
    switch (activity) {
    case ACTIVITY_IDLE: {
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        --searchCountdown;
        if (searchCountdown > 0) break;
        // Reloaded before the outcome is known, so each search or move is followed by 20 idle
        // steps, found or not.
        searchCountdown = ANGEL_SEARCH_TICKS;
        if (f.findBestVisibleTargetDefault(owner, cell, 0, ANGEL_RANGE, ANGEL_FLY_HEIGHT) != 0) {
            takeSearchedTarget(slot, 0, ANGEL_RANGE, ANGEL_FLY_HEIGHT);
            activity = ANGEL_SHOOTING;
            break;
        }
        int32_t x = 0, y = 0;
        const int32_t head = isMapCell(cell) ? gMapGrid.peepCellHead[cell] : 0;
        // The peep at the head of the cell's list stays, and those behind it move off, so stacked
        // angels spread out instead of all leaving.
        if (head != 0 && head != slot) {
            // Another peep stands first on its cell: it makes room.
            const int32_t clear = f.findClearTileBeyond(tileX, tileY, 3);
            if (clear == 0) break;
            MapView::slotToTile(clear, &x, &y);
        } else {
            const int32_t v = baseDistanceAt(cell);
            int32_t found = 0;
            if (v > 4) {
                // Closes in by eight levels at a time, from 20 to 12 for example.
                found = f.findFreeTileAtBaseDistance(tileX, tileY, v - 8, 1);
            } else if (v >= 1) {
                x = tileX;
                y = tileY;
            } else {
                // With no distance to the base it tries for a tile at level 40. If there is none
                // either, the owner's war is cooled down and the angel stays.
                found = f.findFreeTileAtBaseDistance(tileX, tileY, 40, 1);
                if (found == 0) {
                    gSkirmishPlayers.coolDownWar(owner);
                    break;
                }
            }
            // Without this the angel would set off for tile 0, 0, as x and y are still at their
            // starting values.
            if (v > 4 && found == 0) break;
            if (found != 0) MapView::slotToTile(found, &x, &y);
        }
        walkTo(x, y);
        break;
    }
    case ANGEL_SHOOTING: {
        sprite.setProperty(PROP_ACTION, ACTION_ATTACK);
        // Done on every step, so the aim follows a moving target.
        m.refreshPeepTarget(slot, 0, ANGEL_RANGE, ANGEL_FLY_HEIGHT);
        // Both points are in pixels here, unlike in faceTowards.
        const int32_t d = gGeometry.direction8(pixelX, pixelY, attackTargetX, attackTargetY);
        if (d >= 0 && d < TILE_DIRECTION_COUNT) sprite.setProperty(PROP_FACING, d);
        // creatureStage remembers that this attack has fired. The frame can last several steps,
        // and without it each of them would launch another fly.
        if (sprite.frame == ANGEL_SHOT_FRAME && creatureStage == 0) {
            const int32_t k = facing8();
            // The shot starts ten pixels ahead in the facing direction, or at the angel itself if
            // the facing is not one of the eight.
            const int32_t dx = k >= 0 && k < 8 ? ANGEL_MUZZLE * TILE_DIRECTION_DX[k] : 0;
            const int32_t dy = k >= 0 && k < 8 ? ANGEL_MUZZLE * TILE_DIRECTION_DY[k] : 0;
            gFlyPool.createFly(owner, pixelX + dx, pixelY + dy, ANGEL_MUZZLE_HEIGHT, attackTargetX, attackTargetY,
                               attackTargetZ, ACID_FLY, 0);
            creatureStage = 1;
        }
        if (!actionFinished(*this, ACTION_ATTACK)) break;
        // Ready to fire again. The angel then searches afresh and goes on shooting, or turns idle
        // if nothing is in range.
        creatureStage = 0;
        if (f.findBestVisibleTargetDefault(owner, cell, 0, ANGEL_RANGE, ANGEL_FLY_HEIGHT) == 0) {
            activity = ACTIVITY_IDLE;
            break;
        }
        takeSearchedTarget(slot, 0, ANGEL_RANGE, ANGEL_FLY_HEIGHT);
        activity = ANGEL_SHOOTING;
        break;
    }
    default: break;
    }
}

// ---- Orox and gorilloid -----------------------------------------------------------

namespace {

// Both creatures sleep far from the base, close in by stages and attack from where they stand.
// Between targets two counters run: searchCountdown sets when to look for a target, repeatCount
// when to move nearer.
void updateHeavyCreature(PeepRecord& p, const HeavyCreature& kind) {
    p.countThreatNearBase();
    const int32_t v = baseDistanceAt(p.cell);
    const bool far = v == 0 || v > HEAVY_DORMANT_BEYOND;
    // An orox with a negative roamMode stays awake at any distance. For a gorilloid any value
    // other than 0 does the same.
    const bool tiedOrFar = kind.orox ? p.roamMode >= 0 : p.roamMode == 0;
    if (far && tiedOrFar) {
        p.sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        // Returns before the intrusion count, the death step and the counters, so all of them
        // stand still while it sleeps.
        return;
    }
    p.countIntrusion();
    if (p.takeFirstTick()) p.sprite.setProperty(PROP_ACTION, ACTION_IDLE);
    if (p.runDeathStep(ACTION_DYING, false)) return;
    // Placed before the walking step, so the time spent walking counts towards the next search.
    if (p.searchCountdown > 0) --p.searchCountdown;
    if (p.runWalkingStep()) return;
    PathFinder& f = gPathFinder;
    switch (p.activity) {
    case ACTIVITY_IDLE: {
        const int32_t idle = kind.orox && p.creatureStage != 1 ? OROX_ALTERNATE_IDLE : ACTION_IDLE;
        p.sprite.setProperty(PROP_ACTION, idle);
        if (kind.orox && p.roamMode == 1) {
            if (p.searchCountdown > 0) break;
            p.searchCountdown = OROX_ROAM_TICKS;
            const int32_t base = gStructureManager.findFirstOfType(0, OROX_BASE_TYPE);
            if (base == 0) {
                // With no such base left it stops roaming for good: -1 also ends the sleeping, and
                // it hunts like one that was never tied.
                p.roamMode = -1;
                break;
            }
            const StructureRecord& b = gStructureManager.records[base];
            for (int32_t k = 0; k < OROX_ROAM_TRIES; ++k) {
                // One draw gives both offsets, each from -10 to 9 before the push outwards. With r
                // = 5, a is -5 and becomes -15, and c is -10 and becomes -20.
                const int32_t r = gRandomTable.next();
                int32_t a = r % 20 - 10;
                int32_t c = (r / 128) % 20 - 10;
                // Never close to the base: each offset is 0 or 11-20 away.
                a += a < 0 ? -10 : (a > 0 ? 10 : 0);
                c += c < 0 ? -10 : (c > 0 ? 10 : 0);
                // Leaves the loop at the first walk that can be started. After ten failures it
                // waits out the 100 ticks and tries again.
                if (p.walkTo(b.centreX + a, b.centreY + c) != 0) break;
            }
            break;
        }
        if (p.searchCountdown > 0) {
            --p.repeatCount;
            if (p.repeatCount > 0) break;
            // Close to the base it waits for its next search; further out
            // it closes in by a few levels.
            if (v < 1 || v > HEAVY_WAIT_NEAR) {
                // From distance 30 it makes for level 25. With no distance known it counts as 80
                // and makes for 75.
                const int32_t level = (v == 0 ? HEAVY_DORMANT_BEYOND : v) - HEAVY_APPROACH_GAP;
                const int32_t tile = f.findFreeTileAtBaseDistance(p.tileX, p.tileY, level, 1);
                if (tile != 0) {
                    int32_t x = 0, y = 0;
                    MapView::slotToTile(tile, &x, &y);
                    p.walkTo(x, y);
                }
            }
            // Sets the next approach 200 to 299 idle steps away, whether or not it moved this
            // time.
            p.repeatCount = static_cast<int16_t>(gRandomTable.next() % 100 + 200);
            break;
        }
        p.searchCountdown = HEAVY_SEARCH_TICKS;
        // With no target it stays idle and has 200 steps in which to draw nearer before it looks
        // again.
        if (f.findBestVisibleTargetDefault(p.owner, p.cell, 0, kind.range, -1) != 0) {
            p.takeSearchedTarget(p.slot, 0, kind.range, -1);
            p.activity = HEAVY_ATTACK;
        }
        break;
    }
    case HEAVY_ATTACK: {
        p.sprite.setProperty(PROP_ACTION, ACTION_ATTACK);
        gPeepManager.refreshPeepTarget(p.slot, 0, kind.range, -1);
        // The refresh may have dropped the target. A new full wait follows, and an orox picks one
        // of its two idle poses at random.
        if (p.attackTargetKind == 0) {
            p.activity = ACTIVITY_IDLE;
            p.searchCountdown = HEAVY_SEARCH_TICKS;
            if (kind.orox) p.creatureStage = static_cast<int16_t>(gRandomTable.next() % 2);
            break;
        }
        const int32_t x = p.attackTargetX + p.aimOffsetX;
        const int32_t y = p.attackTargetY + p.aimOffsetY;
        const double bearing = Geometry::bearingBetweenPoints(p.tileX * 8, p.tileY * 8, x, y);
        p.sprite.setPropertyFromAngle(PROP_TARGET_FACING, static_cast<float>(bearing));
        // Nothing is fired until the turning sprite has reached the wanted facing.
        if (p.sprite.facing != p.sprite.targetFacing) break;
        if (kind.orox) {
            p.addGunLight(OROX_BEAM_ORIGIN_X, OROX_BEAM_ORIGIN_Y, x, y, p.attackTargetZ, OROX_BEAM_KIND, false);
            // The light is added and the hit made directly, on each step while the orox faces its
            // target; no fly is involved.
            p.hitTarget(OROX_DAMAGE);
        } else if (p.sprite.action == ACTION_ATTACK && p.sprite.getProperty(PROP_FRAME_CHANGED) == GORILLOID_THROW_FRAME) {
            gFlyPool.createFly(p.owner, p.pixelX, p.pixelY, GORILLOID_THROW_HEIGHT, x, y, p.attackTargetZ, ACID_FLY, 0);
        }
        break;
    }
    default: break;
    }
}

}  // namespace

void PeepRecord::updateOrox() { updateHeavyCreature(*this, OROX); }

void PeepRecord::updateGorilloid() { updateHeavyCreature(*this, GORILLOID); }

// ---- Protean worm --------------------------------------------------------------------

bool PeepRecord::canWormStepAhead() {
    const int32_t d = facing8();
    if (d < 0 || d >= TILE_DIRECTION_COUNT) return false;
    // Only the landing tile is tested, three tiles ahead; what lies between does not matter.
    return suitsWorm(tileX + wormJumpX(d), tileY + wormJumpY(d));
}

int32_t PeepRecord::pickWormDirection() {
    int32_t suitable[TILE_DIRECTION_COUNT];
    int32_t count = 0;
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d)
        if (suitsWorm(tileX + wormJumpX(d), tileY + wormJumpY(d))) suitable[count++] = d;
    // Without this the remainder below would divide by zero. The value 8 lies outside the eight
    // directions, and turnWormForJump tests for it.
    if (count == 0) return NO_DIRECTION;
    // Each suitable direction is equally likely.
    return suitable[gRandomTable.next() % count];
}

void PeepRecord::wormStepForward() {
    const int32_t d = facing8();
    if (d < 0 || d >= TILE_DIRECTION_COUNT) return;
    const int32_t x = tileX + wormJumpX(d);
    const int32_t y = tileY + wormJumpY(d);
    // A jump off the map, into a structure or onto ground a worm cannot
    // take is not made: the worm stays where it is.
    if (!suitsWorm(x, y)) return;
    // The whole jump is made in this one call and follows no path; the height does not change.
    moveToPosition(x * 8, y * 8, height);
}

void PeepRecord::setWormConcealed(bool hide) {
    // Makes repeated calls harmless to the list: a worm already in the wanted state is neither
    // unlinked nor linked a second time.
    if ((concealed != 0) == hide) return;
    // A concealed creature is in no cell's list.
    if (hide) {
        unlinkFromCell();
        concealed = 1;
    } else {
        concealed = 0;
        linkToCell();
    }
}

void PeepRecord::turnWormForJump() {
    // Keeps the present facing if the jump ahead is possible, so the worm tends to go straight on.
    // With no suitable direction the facing stays and wormStepForward then makes no move.
    const int32_t d = canWormStepAhead() ? facing8() : pickWormDirection();
    if (d != NO_DIRECTION) sprite.setProperty(PROP_FACING, d);
}

// Waits concealed, comes up with a jump, may attack a structure while it is up, then jumps again
// and conceals itself. It has no walking step: wormStepForward makes all its moves.
void PeepRecord::updateProteanWorm() {
    countThreatNearBase();
    if (dead != 0) {
        if (sprite.action != ACTION_DYING) {
            sprite.setProperty(PROP_ACTION, ACTION_DYING);
            clearPath();
        } else if (sprite.finished != 0) {
            state = PEEP_FADING_OUT;
        }
        return;
    }
    countIntrusion();
    switch (activity) {
    case ACTIVITY_IDLE:
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        if (gGameMode.state == MAP_EDITOR_STATE) {
            // In the map editor it is kept in view and does not start to move.
            setWormConcealed(false);
            break;
        }
        setWormConcealed(true);
        // Without a distance to the base it stays concealed and the wait does not run down.
        if (baseDistanceAt(cell) == 0) break;
        --repeatCount;
        if (repeatCount > 0) break;
        // The next wait is 40 to 119 idle steps.
        repeatCount = static_cast<int16_t>(gRandomTable.next() % 80 + 40);
        activity = ACTIVITY_ROAM;
        sprite.setProperty(PROP_ACTION, ACTION_WALK);
        turnWormForJump();
        setWormConcealed(false);
        wormStepForward();
        // The second turn is for the next jump, made when the walking animation ends, and is
        // worked out from the new tile.
        turnWormForJump();
        break;
    case ACTIVITY_ROAM: {
        setWormConcealed(false);
        if (actionFinished(*this, ACTION_WALK)) {
            activity = ACTIVITY_IDLE;
            // The second jump of the outing, after which the worm is concealed again and waits.
            wormStepForward();
            setWormConcealed(true);
            break;
        }
        if (sprite.frame == 0) {
            // Cleared first, so that a target from an earlier outing is not attacked at frame 10.
            targetIndex = 0;
            const int32_t s = gPathFinder.findNearestStructure(cell, WORM_PICK_LEVELS);
            const int32_t r = gRandomTable.next();
            // Two draws in seven take the structure as a target: r = 11 leaves 4 and does, r = 9
            // leaves 2 and does not.
            if (s != 0 && (r % 7 == 4 || r % 7 == 5)) {
                const StructureRecord& target = gStructureManager.records[s];
                targetIndex = static_cast<int16_t>(s);
                targetSerial = target.serial;
                faceTowards(*this, target.centreX, target.centreY);
            }
        } else if (sprite.frame == WORM_SPIT_FRAME && liveStructure(targetIndex, targetSerial) != nullptr) {
            // Six times in seven it spits, otherwise it snaps. Of the two, only the spit launches
            // a fly in the case below.
            if (gRandomTable.next() % 7 < 6) {
                activity = WORM_SPIT;
                sprite.setProperty(PROP_ACTION, ACTION_ATTACK);
            } else {
                activity = WORM_SNAP;
                sprite.setProperty(PROP_ACTION, WORM_ACTION_SNAP);
            }
        }
        break;
    }
    case WORM_SPIT:
    case WORM_SNAP: {
        setWormConcealed(false);
        const int32_t action = activity == WORM_SPIT ? ACTION_ATTACK : WORM_ACTION_SNAP;
        const StructureRecord* s = liveStructure(targetIndex, targetSerial);
        if (activity == WORM_SPIT && s != nullptr && sprite.action == ACTION_ATTACK &&
            sprite.getProperty(PROP_FRAME_CHANGED) == WORM_SPIT_FRAME) {
            const int32_t fly = gFlyPool.createFly(owner, tileX * 8 + 8, tileY * 8 + 8, WORM_MOUTH_HEIGHT,
                                                   s->centreX * 8, s->centreY * 8, WORM_AIM_HEIGHT, SPIT_FLY, 0);
            if (FlyRecord* spit = gFlyPool.flyInSlot(fly)) {
                // Slot, serial and kind name the worm as the fly's source; the serial tells it
                // from a later peep in that slot.
                spit->homeSlot = slot;
                spit->homeSerial = serial;
                spit->homeKind = SOURCE_PEEP;
            }
        }
        if (!actionFinished(*this, action)) break;
        activity = ACTIVITY_ROAM;
        sprite.setProperty(PROP_ACTION, ACTION_WALK);
        // Takes the walk up again just past frame 10, the attacking frame, so the same outing does
        // not attack twice.
        sprite.setProperty(PROP_FRAME, WORM_RESUME_FRAME);
        break;
    }
    default: break;
    }
}

// ---- Raider ------------------------------------------------------------------------------

void PeepRecord::updateRaider() {
    // Picks a structure, walks to it and wrecks it, with at most one detour to hide at plants on
    // the way. waitTicks is shared by the rechecks while walking, the hiding and the pauses, so
    // each activity loads it on entry.
    ++ageTicks;
    // Only what is heard: the view's own generator.
    const uint32_t noise = gPresentationRandom.next() & 0x7fff;
    // About one step in 300, since the noise is spread over far more values than that.
    if ((noise + ageTicks) % 300 == 5) gSoundEffectManager.playAt(tileX, tileY, SOUND_RAIDER);
    countIntrusion();
    if (dead != 0 || activity == ACTIVITY_KILLED) {
        // What it held is free again as soon as it falls.
        releaseRaiderClaims(*this);
        if (sprite.action != RAIDER_ACTION_DYING) {
            sprite.setProperty(PROP_ACTION, RAIDER_ACTION_DYING);
        } else if (sprite.finished != 0) {
            state = PEEP_FADING_OUT;
        }
        return;
    }
    // Looked up afresh on each step, so it is null as soon as the structure is gone and its slot
    // freed or reused.
    StructureRecord* target = liveStructure(attackTargetIndex, attackTargetSerial);
    if (walking != 0) {
        const PeepKindDef* def = kindDef();
        if (def != nullptr) {
            moveDelay = static_cast<int16_t>(def->moveDelay);
            baseMoveDelay = moveDelay;
        }
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        if (activity == RAID_AT_PLANTS) {
            // Still on the way to the plants: the mark is renewed on every step so that they stay
            // taken until it arrives.
            if (StructureRecord* plants = liveStructure(targetIndex, targetSerial)) plants->plantsBusy = PLANTS_HELD;
            return;
        }
        if (waitTicks > 0) --waitTicks;
        if (waitTicks >= 1) return;
        waitTicks = RAID_RECHECK_TICKS;
        // Every ten steps it makes sure the raid is still worth it. A damage of 100 means another
        // has already wrecked the target.
        if (target == nullptr || target->damage >= DAMAGED) {
            clearPath();
            activity = ACTIVITY_IDLE;
            return;
        }
        // One detour per walk at most, and only from a cell with a network structure.
        if (diverted != 0 || !isMapCell(cell) || gMapGrid.networkStructureIndex[cell] == 0) return;
        int32_t px = 0, py = 0;
        const int32_t plants = gPathFinder.findNearbyPlantsStructure(slot, &px, &py);
        StructureRecord* p = gStructureManager.structureAt(plants);
        if (p == nullptr) return;
        // Saves the raid's destination before targetX and targetY are overwritten below; after
        // hiding the raider walks back to this spot.
        raidSpotX = targetX;
        raidSpotY = targetY;
        activity = RAID_TO_PLANTS;
        targetX = static_cast<int16_t>(px);
        targetY = static_cast<int16_t>(py);
        // Stops the present walk, so that the next step reaches RAID_TO_PLANTS and starts the new
        // one.
        clearPath();
        targetIndex = static_cast<int16_t>(plants);
        targetSerial = p->serial;
        p->plantsBusy = PLANTS_HELD;
        diverted = 1;
        return;
    }
    switch (activity) {
    case 0:
    case ACTIVITY_IDLE: {
        int32_t x = 0, y = 0;
        const int32_t s = gStructureManager.pickStructureToRaid(slot, &x, &y);
        // The claim and the target are set only once a walk has started, so a failed attempt
        // leaves no mark on the structure.
        if (s != 0 && walkTo(x, y) != 0) {
            raidSpotX = static_cast<int16_t>(x);
            raidSpotY = static_cast<int16_t>(y);
            attackTargetIndex = static_cast<int16_t>(s);
            attackTargetSerial = gStructureManager.records[s].serial;
            activity = RAID_WALK;
            waitTicks = RAID_WALK_TICKS;
            // Claimed by slot, which releaseRaiderClaims compares before it clears it.
            gStructureManager.records[s].raiderClaim = static_cast<uint16_t>(slot);
        } else {
            activity = RAID_WAIT;
            sprite.setProperty(PROP_ACTION, ACTION_WALK);
            waitTicks = RAID_RETRY_TICKS;
        }
        break;
    }
    case RAID_WALK:
        // The walk can also end short of its goal, so both the spot and the target are checked
        // before the wrecking starts.
        if (target != nullptr && target->damage < DAMAGED && tileX == raidSpotX && tileY == raidSpotY) {
            activity = RAID_WRECK;
            sprite.setProperty(PROP_ACTION, RAIDER_ACTION_WRECK);
            gSoundEffectManager.playAt(tileX, tileY, SOUND_WRECK);
        } else {
            // Gives the claim back so that the structure is open to others, then looks for a new
            // target.
            if (target != nullptr) target->raiderClaim = 0;
            activity = ACTIVITY_IDLE;
        }
        break;
    case RAID_WRECK:
        if (!actionFinished(*this, RAIDER_ACTION_WRECK)) break;
        // Full damage is set in one go at the end of the animation; a raider killed before that
        // does no harm.
        if (target != nullptr) target->damage = DAMAGED;
        releaseRaiderClaims(*this);
        // The raider is used up by the deed. Its claims are released first, as its steps end here.
        state = PEEP_TO_DELETE;
        announceMaintenanceLevel(owner);
        break;
    case RAID_TO_PLANTS:
        if (walkTo(targetX, targetY) == 0) {
            activity = ACTIVITY_IDLE;
            // The detour was not made, so another may be tried later.
            diverted = 0;
        } else {
            // Covers both the walk to the plants, through the walking branch above, and the
            // arrival, through the case below.
            activity = RAID_AT_PLANTS;
        }
        break;
    case RAID_AT_PLANTS: {
        waitTicks = RAID_HIDE_TICKS;
        sprite.setProperty(PROP_ACTION, RAIDER_ACTION_HIDE);
        activity = RAID_HIDING;
        if (StructureRecord* p = liveStructure(targetIndex, targetSerial)) {
            p->plantsBusy = PLANTS_HELD;
            const int32_t d = gGeometry.direction8(tileX, tileY, p->tileX, p->tileY);
            if (d >= 0 && d < TILE_DIRECTION_COUNT) sprite.setProperty(PROP_TARGET_FACING, d);
        }
        break;
    }
    case RAID_HIDING:
        // Renewed on each of the 240 hiding steps.
        if (StructureRecord* p = liveStructure(targetIndex, targetSerial)) p->plantsBusy = PLANTS_HELD;
        --waitTicks;
        if (waitTicks > 0) break;
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        // Goes back to the saved raid spot if the target still stands; otherwise it pauses for 20
        // steps and picks a new one.
        if (target != nullptr && walkTo(raidSpotX, raidSpotY) != 0) {
            activity = RAID_WALK;
            waitTicks = RAID_WALK_TICKS;
        } else {
            activity = RAID_WAIT;
            sprite.setProperty(PROP_ACTION, ACTION_WALK);
            waitTicks = RAID_RETRY_TICKS;
        }
        break;
    case RAID_WAIT:
        --waitTicks;
        // Back to the idle case, which tries another structure on the next step.
        if (waitTicks <= 0) activity = ACTIVITY_IDLE;
        break;
    default: break;
    }
}
