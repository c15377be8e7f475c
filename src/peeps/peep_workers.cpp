// The peep workers of structures and players: the scavenger robot of a
// scavenger bunker, the fribulan harvester and orge of a computer player,
// the cleaning droid that follows its post's cleaner and the companion a
// mission puts at a colonist's bed. Each keeps its home in its assigned
// structure words.
#include <cstdlib>

#include "app/geometry.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/vegetation_manager.h"

namespace {

// Runs each worker as a state machine on its activity word. A state that starts a walk sets the
// next activity at once, and the code for that activity waits until the walk is over. Homes,
// targets and colonists are kept as a slot with a serial and looked up again on every update, so a
// slot that has passed to something else counts as gone. The robot and the harvester go out, pick
// something up and carry it back; the orge alternates between searching and firing; the droid and
// the companion take their goal from another peep.
constexpr int32_t ACTION_IDLE = 0;
constexpr int32_t ACTION_WALK = 1;
constexpr int32_t ACTION_WORK = 4;
constexpr int32_t ACTION_DYING = 6;
constexpr int32_t ACTION_COMING_OUT = 8;
constexpr int32_t ACTION_GOING_IN = 9;
constexpr int32_t ACTION_CLEANING = 76;

constexpr uint32_t HARMFUL_GROUND = 0x40000000u;

// Guards the per-player arrays of the session, which are indexed by owner.
bool isPlayer(int32_t p) { return p >= 0 && p < PLAYER_RECORDS; }

// Null once the slot no longer carries the serial, so a stored reference can't reach a later
// structure in the same slot.
StructureRecord* liveStructure(int32_t slot, uint32_t serial) {
    return gStructureManager.isLiveReference(slot, serial) ? gStructureManager.structureAt(slot) : nullptr;
}

// A peep of the slot that still carries the serial and has not been let go.
PeepRecord* livePeep(int32_t slot, uint32_t serial) {
    PeepRecord* p = gPeepManager.peepInSlot(slot);
    if (p == nullptr || p->serial != serial) return nullptr;
    return p->state == PEEP_NEW || p->state == PEEP_LIVE ? p : nullptr;
}

// A vegetation record of the slot that is still standing and still carries
// the serial; one that is dying has been taken.
VegRecord* standingVeg(int32_t slot, uint32_t serial) {
    // The serial is checked first because the slot number alone would also fit a newer plant.
    if (gVegetationManager.hasSerial(slot, serial) == 0) return nullptr;
    VegRecord* v = gVegetationManager.recordInSlot(slot);
    return v != nullptr && v->state != OBJECT_FREE && v->state != OBJECT_DYING ? v : nullptr;
}

// Returns 0 both for a cell off the map and for a walk that could not start, so callers need a
// single test.
int32_t walkToCell(PeepRecord& p, int32_t cell) {
    if (!isMapCell(cell)) return 0;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(cell, &x, &y);
    return p.walkTo(x, y);
}

// The path cut to at most `most` codes, or one code shorter when it is
// shorter than that.
void cutPath(PeepRecord& p, int32_t most) {
    const int32_t length = p.pathLength;
    // With most 10, a path of 14 codes is stopped 4 short and keeps 10, while one of 8 is stopped
    // 1 short and keeps 7. The walker thus ends before the goal tile itself.
    p.stopShortOfPathEnd(length > most ? length - most : 1);
}

// Measured per axis, so a peep 3 tiles off both ways still counts as near.
bool within3Tiles(const PeepRecord& a, const PeepRecord& b) {
    return std::abs(a.tileX - b.tileX) <= 3 && std::abs(a.tileY - b.tileY) <= 3;
}

// Killed: the dying action once (the path dropped with it); true while
// dying, with finished set once it has played.
bool runWorkerDeath(PeepRecord& p, bool* finished) {
    *finished = false;
    if (p.dead == 0) return false;
    // The call that starts the dying action leaves finished false; the sprite's own flag is read
    // from the next call on, when it speaks of the dying action and not of the one before.
    if (p.sprite.action != ACTION_DYING) {
        p.sprite.setProperty(PROP_ACTION, ACTION_DYING);
        p.clearPath();
        return true;
    }
    *finished = p.sprite.finished != 0;
    return true;
}

// ---- Scavenger robot --------------------------------------------------------------

constexpr uint16_t SCAVENGER_LEFT_BUNKER = 22;
constexpr uint16_t SCAVENGER_AT_HOME = 23;
constexpr uint16_t SCAVENGER_DELIVERED = 24;
// Counts waitTicks down and then takes up the activity kept in socialState.
constexpr uint16_t SCAVENGER_WAITING = 100;
constexpr uint16_t SCAVENGER_SEARCH = 1010;
constexpr uint16_t SCAVENGER_AT_VEGETATION = 1011;
constexpr uint16_t SCAVENGER_GO_HOME = 1013;
constexpr uint16_t SCAVENGER_WALKING_HOME = 1014;
constexpr uint16_t SCAVENGER_COMING_OUT = 1022;
constexpr uint16_t SCAVENGER_GOING_IN = 1023;
constexpr uint16_t SCAVENGER_CARRY_TO_STORAGE = 1024;
constexpr uint16_t SCAVENGER_WALKING_TO_STORAGE = 1025;

constexpr int16_t CARGO_NONE = 0;
constexpr int16_t CARGO_CRYSTALS = 1;
constexpr int16_t CARGO_POD = 2;
constexpr int16_t CRYSTALS_LOOK = 378;
constexpr int16_t POD_LOOK = 379;
constexpr int16_t GOODS_IRIDIUM_CRYSTALS = 8;
constexpr int16_t GOODS_PROTORAPTOR_POD = 9;
// Put in the receiving structure's cycle word together with the kind of goods.
constexpr int16_t DELIVERY_WAITS = 1000;
constexpr int32_t PHRASE_CRYSTALS_FOUND = 260;
// The storage's drop-off spot from its top corner.
constexpr int32_t STORAGE_SPOT_DX = 4;
constexpr int32_t STORAGE_SPOT_DY = 7;

// The robot waits where it is and comes back to what it was doing; it stays
// put until its bunker's worker lets it go.
void scavengerWait(PeepRecord& p) {
    // The current activity must be saved before it is overwritten, or the robot would resume into
    // waiting.
    p.socialState = p.activity;
    p.activity = SCAVENGER_WAITING;
    // The wait state returns while the count is at least 0 after its decrement, so 40 gives 40
    // waiting calls and the 41st resumes.
    p.waitTicks = 40;
    p.sprite.setProperty(PROP_ACTION, ACTION_IDLE);
    p.haltFlag = 2;
}

// Clears the kind and the look together. The target words may keep their old values, since arrival
// reads them only with cargo aboard.
void clearCargo(PeepRecord& p) {
    p.scavengerCargo() = CARGO_NONE;
    p.cargoSpriteSet = 0;
}

// The activity changes as soon as the walk starts, but the update returns early while walking, so
// collecting begins after the walk has ended.
void walkToSeat(PeepRecord& p) {
    if (p.walkTo(p.seatX, p.seatY) != 0) {
        p.activity = SCAVENGER_AT_VEGETATION;
    } else {
        scavengerWait(p);
    }
}

bool onHarmfulGround(const PeepRecord& p) {
    return isMapCell(p.cell) && (gMapGrid.tileFlags[p.cell] & HARMFUL_GROUND) != 0;
}

// Where the search starts: the delivery tile of the home's first link when
// it has both words, else the robot's own cell.
int32_t scavengerSearchStart(const PeepRecord& p, const StructureRecord& home) {
    const StructureRecord* link = liveStructure(home.linkSlots[0], home.linkSerials[0]);
    if (link != nullptr && link->deliveryTileX != 0 && link->deliveryTileY != 0 &&
        MapView::isOnMap(link->deliveryTileX, link->deliveryTileY) != 0)
        return MapView::tileToSlot(link->deliveryTileX, link->deliveryTileY);
    return p.cell;
}

// Finds the nearest reachable vegetation and keeps two places: its cell in wanderCentre and the
// tile to stand on in the seat words. A robot inside its bunker first plays its coming out; one
// already outside sets off at once.
void scavengerSearch(PeepRecord& p, StructureRecord* home) {
    if (home == nullptr) return;
    // While halted it looks again after a short wait. The flag is left as it is, so the search
    // stays shut until something clears it.
    if (p.haltFlag != 0) {
        p.socialState = SCAVENGER_SEARCH;
        p.activity = SCAVENGER_WAITING;
        p.waitTicks = 20;
        p.sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        return;
    }
    int32_t approach = 0;
    const int32_t found = gVegetationManager.findNearestReachableOfKind(scavengerSearchStart(p, *home), &approach,
                                                                        p.owner, p.assignedStructure);
    if (found == 0) {
        // Inside its bunker it waits to be sent again; out on the ground it
        // goes home.
        if (isMapCell(p.cell) && gMapGrid.structureIndex[p.cell] != 0) {
            scavengerWait(p);
        } else {
            p.activity = SCAVENGER_GO_HOME;
        }
        return;
    }
    // The find is kept as a cell, not as a record, so scavengerCollect looks again at what stands
    // there on arrival.
    p.wanderCentre = found;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(approach, &x, &y);
    p.seatX = static_cast<int16_t>(x);
    p.seatY = static_cast<int16_t>(y);
    // The walk has to wait for the coming-out action: SCAVENGER_COMING_OUT calls walkToSeat once
    // the sprite has finished.
    if (p.hidden != 0) {
        p.activity = SCAVENGER_COMING_OUT;
        p.sprite.setProperty(PROP_RESTART_ACTION, ACTION_COMING_OUT);
        p.sprite.setProperty(PROP_FACING, 4);
        p.putBackOnMap();
        return;
    }
    walkToSeat(p);
}

// Takes what stands at the noted cell and fixes where it goes: crystals to the robot's own bunker,
// a pod to an alien storage with room. If the find has gone or is of another kind, the robot
// searches again.
void scavengerCollect(PeepRecord& p, StructureRecord* home) {
    if (p.haltFlag != 0) {
        // Both words say waiting, so this wait renews itself when its count runs out instead of
        // returning to the collecting.
        p.socialState = SCAVENGER_WAITING;
        p.activity = SCAVENGER_WAITING;
        p.waitTicks = 20;
        return;
    }
    const int32_t at = p.wanderCentre;
    const int32_t index = isMapCell(at) ? gMapGrid.vegIndex[at] : 0;
    // Indexes from GROUND_ITEM_INDEX_BASE up are not vegetation slots and must not be looked up as
    // such; 0 means nothing grows there.
    const VegRecord* v = index > 0 && index < GROUND_ITEM_INDEX_BASE ? gVegetationManager.recordInSlot(index) : nullptr;
    const bool standing = v != nullptr && v->state != OBJECT_FREE && v->state != OBJECT_DYING;
    // Crystals need a live home because the bunker is their destination; a pod does not.
    const bool crystals = standing && v->kind == VEG_IRIDIUM_CRYSTALS && home != nullptr;
    const bool pod = standing && v->kind == VEG_PROTORAPTOR_POD;
    if (!crystals && !pod) {
        p.activity = SCAVENGER_SEARCH;
        return;
    }
    // Copied before the wipe, which may end the record; v is not read after it.
    const int32_t tileX = v->tileX;
    const int32_t tileY = v->tileY;
    // The robot stands at its find and no longer heads for it: its own
    // claim must not count against the room it asks for.
    p.wanderCentre = 0;
    if (crystals) {
        p.scavengerCargo() = CARGO_CRYSTALS;
        p.cargoSpriteSet = CRYSTALS_LOOK;
        // Arrival delivers to whatever the attack target words name, so for crystals they point at
        // the bunker.
        p.attackTargetIndex = home->slot;
        p.attackTargetSerial = home->serial;
    } else {
        const int32_t storage = gStructureManager.findAlienStorageWithRoom(p.owner, 1);
        const StructureRecord* s = gStructureManager.structureAt(storage);
        if (storage == 0 || s == nullptr) {
            // Nowhere to put it: the pod stays where it lies.
            clearCargo(p);
            p.activity = SCAVENGER_GO_HOME;
            return;
        }
        p.scavengerCargo() = CARGO_POD;
        p.cargoSpriteSet = POD_LOOK;
        p.attackTargetIndex = static_cast<int16_t>(storage);
        p.attackTargetSerial = s->serial;
    }
    // The find leaves the map only after its destination is settled; the way out for want of
    // storage has already returned above.
    gMapGrid.wipeArea(tileX, tileY, 1);
    if (pod) {
        p.activity = SCAVENGER_CARRY_TO_STORAGE;
    } else {
        p.activity = SCAVENGER_GO_HOME;
        // The phrase is queued only on the machine whose player owns the robot.
        if (p.owner == gMultiplayerManager.localPlayer) gSpeechManager.queuePhraseWithArgs(PHRASE_CRYSTALS_FOUND, 0, 0);
    }
}

// Ends the walks to the bunker and to the storage alike. Cargo is handed to the structure in the
// target words, then the robot goes in.
void scavengerArrive(PeepRecord& p) {
    if (!p.isAtDestination()) return;
    if (p.haltFlag != 0) {
        // Halted on arrival, it steps back to the state that starts the walk, keeps its cargo and
        // tries again when let go.
        p.activity = p.activity == SCAVENGER_WALKING_TO_STORAGE ? SCAVENGER_CARRY_TO_STORAGE : SCAVENGER_GO_HOME;
        return;
    }
    if (p.scavengerCargo() != CARGO_NONE) {
        // If the receiver has gone in the meantime nothing is delivered, yet the cargo is still
        // cleared.
        if (StructureRecord* d = liveStructure(p.attackTargetIndex, p.attackTargetSerial)) {
            d->cycle = DELIVERY_WAITS;
            d->deliveredGoodsKind = p.scavengerCargo() == CARGO_CRYSTALS ? GOODS_IRIDIUM_CRYSTALS : GOODS_PROTORAPTOR_POD;
        }
        clearCargo(p);
    }
    // After going in the robot enters the wait state, and with this value the wait renews itself
    // until the activity is set from outside.
    p.socialState = SCAVENGER_WAITING;
    p.sprite.setProperty(PROP_RESTART_ACTION, ACTION_GOING_IN);
    p.activity = SCAVENGER_GOING_IN;
}

// ---- Fribulan harvester -------------------------------------------------------------

constexpr uint16_t HARVESTER_IDLE = 1;
constexpr uint16_t HARVESTER_TO_PLANT = 3;
constexpr uint16_t HARVESTER_SWINGING = 8;
constexpr uint16_t HARVESTER_TO_HOME = 10;
// harvestWait must pass this value, so a claim is tried on every 101st idle call.
constexpr int16_t HARVEST_CLAIM_PAUSE = 100;
constexpr int32_t HARVEST_RING = 4;
// Written to the plant's restCountdown once the harvester is at its ring tile or has a path to it.
constexpr int16_t HARVESTER_CLAIM_TIMER = 1000;
constexpr int32_t FRAME_TAKE = 20;
constexpr int32_t FRAME_THROW = 36;
constexpr int32_t LOAD_FLY = 35;
constexpr int32_t LOAD_FLY_LIFT = 20;
constexpr int16_t LOAD_FLY_FADE = 32;
// The load is thrown 20 pixels behind the harvester, by its 8-way facing.
constexpr int32_t LOAD_DX[8] = {0, -20, -20, -20, 0, 20, 20, 20};
// Indexed by facing together with LOAD_DX: facing 0 throws to (0, 20), facing 2 to (-20, 0).
constexpr int32_t LOAD_DY[8] = {20, 20, 0, -20, -20, -20, 0, 20};

// The owner's harvest tally for a carried vegetation kind: the player
// notes the cargo ship lifts, by the goods the kind becomes (plants 3,
// silicon 4, iron 5, titanium 6, crystals 8); null for any other kind.
int32_t* harvestTally(PlayerRecord& owner, int32_t vegKind) {
    switch (vegKind) {
    case VEG_HYDROMORPHUS: return &owner.playerNotes[3];
    case VEG_SILICON: return &owner.playerNotes[4];
    case VEG_IRON: return &owner.playerNotes[5];
    case VEG_TITANIUM: return &owner.playerNotes[6];
    case VEG_IRIDIUM_CRYSTALS: return &owner.playerNotes[8];
    default: return nullptr;
    }
}

// Chooses a resource, then a tile on a ring of 4 around it to work from. If either is missing or
// no path starts, the harvester stays idle, the plant's timer is untouched and the next try comes
// after the pause.
void harvesterClaim(PeepRecord& p) {
    const int32_t index = gVegetationManager.findNearestResource(p.tileX, p.tileY, 0);
    VegRecord* v = gVegetationManager.recordInSlot(index);
    if (index == 0 || v == nullptr) return;
    p.targetIndex = static_cast<int16_t>(index);
    p.targetSerial = v->serial;
    if (gPathFinder.findRingTileNearestPoint(p.tileX, p.tileY, v->tileX, v->tileY, HARVEST_RING) == 0) return;
    const int32_t x = gPathFinder.resultX;
    const int32_t y = gPathFinder.resultY;
    // Already on the ring tile no walk is needed. The path is marked finished because
    // HARVESTER_TO_PLANT waits for isAtDestination.
    if (p.tileX == x && p.tileY == y) {
        p.activity = HARVESTER_TO_PLANT;
        p.pathState = PATH_FINISHED;
        v->restCountdown = HARVESTER_CLAIM_TIMER;
    } else if (p.walkTo(x, y) != 0) {
        p.activity = HARVESTER_TO_PLANT;
        v->restCountdown = HARVESTER_CLAIM_TIMER;
    }
}

// Spreads one harvest over the frames of the work action: the load is taken at frame 20, thrown at
// frame 36, and the way home starts when the action has finished.
void harvesterSwing(PeepRecord& p) {
    p.sprite.setProperty(PROP_ACTION, ACTION_WORK);
    const int32_t frame = p.sprite.frame;
    // A frame can last several calls; the empty carried kind lets the take happen once.
    if (frame == FRAME_TAKE && p.carriedVegKind() == 0) {
        if (VegRecord* v = standingVeg(p.targetIndex, p.targetSerial)) {
            p.carriedVegKind() = v->kind;
            // Arms the throw for this load. The throw sets the flag again, so frame 36 makes one
            // fly however long it shows.
            p.auxFlag = 0;
            // Plants and crystals are wiped off the map, while the other kinds stay as exhausted
            // deposits. The kind is stored before either happens.
            if (v->kind == VEG_HYDROMORPHUS || v->kind == VEG_IRIDIUM_CRYSTALS) {
                gMapGrid.wipeArea(v->tileX, v->tileY, 1);
            } else {
                gVegetationManager.exhaustDeposit(p.targetIndex, p.targetSerial);
            }
        }
    }
    if (frame == FRAME_THROW && p.carriedVegKind() != 0 && p.auxFlag == 0) {
        p.auxFlag = 1;
        const int32_t f = p.facing8() & 7;
        const int32_t fly = gFlyPool.createFlyAt(p.owner, p.pixelX + LOAD_DX[f], p.pixelY + LOAD_DY[f],
                                                 p.height + LOAD_FLY_LIFT, LOAD_FLY, 0);
        // The pool may have given no fly. The harvest does not depend on it, as the tally rises on
        // reaching home.
        if (FlyRecord* load = gFlyPool.flyInSlot(fly)) {
            load->typeI16(settlement_flies::WORD_GOODS_KIND) = p.carriedVegKind();
            load->fadeCounter = LOAD_FLY_FADE;
            load->typeI16(FLY_WORD_PARENT_SLOT) = p.slot;
            load->setTypeU32(FLY_WORD_PARENT_SERIAL, p.serial);
        }
    }
    if (p.sprite.finished == 0) return;
    // Nothing was taken: the swing was for nothing and the harvester looks
    // again.
    if (p.carriedVegKind() == 0) {
        p.activity = HARVESTER_IDLE;
        return;
    }
    const int32_t drop = gSkirmishPlayers.homeDropTile(p.slot);
    if (!isMapCell(drop)) {
        p.activity = HARVESTER_IDLE;
        return;
    }
    // Standing on the drop tile already, it skips the walk and marks the path finished for the
    // arrival test.
    if (drop == p.cell) {
        p.activity = HARVESTER_TO_HOME;
        p.pathState = PATH_FINISHED;
        return;
    }
    p.activity = walkToCell(p, drop) != 0 ? HARVESTER_TO_HOME : HARVESTER_IDLE;
}

// ---- Fribulan orge --------------------------------------------------------------------

constexpr uint16_t ORGE_IDLE = 1;
constexpr uint16_t ORGE_VOLLEY = 5122;
// Idle calls from one target search to the next.
constexpr int16_t ORGE_SEARCH_PAUSE = 50;
constexpr int32_t ORGE_RANGE = 30;
constexpr int32_t ORGE_HOME_LEVEL = 15;
constexpr int32_t MARCH_FIRST_LEVEL = 40;
constexpr int32_t MARCH_STEP_LEVELS = 8;
constexpr int32_t MARCH_CLEAR_LEVEL = 3;
constexpr int32_t FRAME_SHOT = 5;
constexpr int32_t VOLLEY_FLIES = 8;
constexpr int32_t VOLLEY_FLY = 33;
constexpr int32_t VOLLEY_FRONT = 25;
constexpr int32_t VOLLEY_HEIGHT = 88;
constexpr int16_t VOLLEY_FADE = 154;

// Tests for a visible target first and takes it only if there is one, with the same range for both
// calls.
bool orgeSearch(PeepRecord& p) {
    if (gPathFinder.findBestVisibleTargetDefault(p.owner, p.cell, 0, ORGE_RANGE, -1) == 0) return false;
    p.takeSearchedTarget(p.slot, 0, ORGE_RANGE, -1);
    return true;
}

// The first orge of a player under attack orders marches on player 1's
// base a stretch at a time.
void orgeMarch(PeepRecord& p) {
    // Uses player 1's base distance map, where a smaller value is nearer and 0 counts as off the
    // map. From 0 the orge makes for level 40; from 30 it makes for 22; at 8 or less its goal is
    // its own cell.
    if (!isMapCell(p.cell)) return;
    int32_t goal = p.cell;
    // An orge that is not the first peep listed in its cell shares it, and moves to a clear tile
    // before marching on.
    if (gMapGrid.peepCellHead[p.cell] != p.slot) {
        goal = gPathFinder.findClearTileBeyond(p.tileX, p.tileY, MARCH_CLEAR_LEVEL);
    } else {
        const int32_t v = gMapGrid.baseDistance[1][p.cell];
        if (v == 0) {
            goal = gPathFinder.findFreeTileAtBaseDistance(p.tileX, p.tileY, MARCH_FIRST_LEVEL, 1);
            // With no tile to start the march from, the owner's war is cooled down and the orge
            // stays where it is.
            if (goal == 0) {
                gSkirmishPlayers.coolDownWar(p.owner);
                return;
            }
        } else if (v > MARCH_STEP_LEVELS) {
            goal = gPathFinder.findFreeTileAtBaseDistance(p.tileX, p.tileY, v - MARCH_STEP_LEVELS, 1);
        }
    }
    walkToCell(p, goal);
}

// Every 50th call looks for a target and opens fire if it finds one. Otherwise an orge under
// attack orders marches, and one without them strolls near its own base.
void orgeIdle(PeepRecord& p) {
    p.sprite.setProperty(PROP_ACTION, ACTION_IDLE);
    --p.searchCountdown;
    if (p.searchCountdown > 0) return;
    p.searchCountdown = ORGE_SEARCH_PAUSE;
    if (orgeSearch(p)) {
        p.activity = ORGE_VOLLEY;
        return;
    }
    // The owner test must come first, since it guards the attackOrder index.
    const bool marches = isPlayer(p.owner) && gGameSession.attackOrder[p.owner] != 0 && p.fribulanRank == 1;
    if (!marches) {
        // Half of the draws leave it standing; the others send it 4 or 5 steps. The order of the
        // draws matters, as the random table is shared.
        if (gRandomTable.next() % 10 < 5) return;
        const int32_t steps = gRandomTable.next() % 2 == 1 ? 5 : 4;
        p.walkByBaseDistance(steps, ORGE_HOME_LEVEL, p.owner);
        return;
    }
    orgeMarch(p);
}

// Follows the target while the work action plays, fires once in it, and at its end either plays it
// again for a new target or goes idle.
void orgeVolley(PeepRecord& p) {
    p.sprite.setProperty(PROP_ACTION, ACTION_WORK);
    gPeepManager.refreshPeepTarget(p.slot, 0, ORGE_RANGE, -1);
    const bool target = p.attackTargetKind != 0;
    if (target) {
        const int32_t d = gGeometry.direction8(p.pixelX, p.pixelY, p.attackTargetX, p.attackTargetY);
        // A result outside 0 to 7 leaves the facing as it was.
        if (d >= 0 && d < 8) p.sprite.setProperty(PROP_FACING, d);
    }
    // creatureStage marks that this round has been fired. Without it frame 5 would fire again on
    // each call it lasts.
    if (target && p.sprite.frame == FRAME_SHOT && p.creatureStage == 0) {
        // Read after the turn above, so the flies start 25 direction steps in front of the new
        // facing.
        const int32_t f = p.facing8() & 7;
        const int32_t x = p.pixelX + TILE_DIRECTION_DX[f] * VOLLEY_FRONT;
        const int32_t y = p.pixelY + TILE_DIRECTION_DY[f] * VOLLEY_FRONT;
        for (int32_t k = 0; k < VOLLEY_FLIES; ++k) {
            const int32_t fly = gFlyPool.createFly(p.owner, x, y, VOLLEY_HEIGHT, p.attackTargetX, p.attackTargetY,
                                                   p.attackTargetZ, VOLLEY_FLY, 0);
            // Each heading is drawn whether or not the pool took the fly.
            int32_t heading = f * 45 - gRandomTable.next() % 80 + 40;
            // Brings the heading into 0 to 359. Facing 0 with a draw of 79 gives -39, which
            // becomes 321.
            heading = (heading % 360 + 360) % 360;
            if (FlyRecord* shot = gFlyPool.flyInSlot(fly)) {
                shot->heading = static_cast<float>(heading);
                shot->fadeCounter = VOLLEY_FADE;
                // The shooter goes along as slot and serial, so a later peep in its slot is not
                // taken for it.
                shot->homeSlot = p.slot;
                shot->homeSerial = p.serial;
                shot->homeKind = FLY_TARGET_PEEP;
            }
        }
        p.creatureStage = 1;
    }
    if (p.sprite.finished == 0) return;
    p.creatureStage = 0;
    if (orgeSearch(p)) {
        // The work action is already set, so it is restarted to play through again.
        p.sprite.setProperty(PROP_RESTART_ACTION, ACTION_WORK);
    } else {
        p.attackTargetKind = 0;
        p.activity = ORGE_IDLE;
    }
}

// ---- Companion ------------------------------------------------------------------------

constexpr uint16_t COMPANION_PLACE_AT_BED = 1;
constexpr uint16_t COMPANION_AT_BED = 2;
constexpr uint16_t COMPANION_FOLLOWING = 3;
constexpr uint16_t COMPANION_BACK_TO_BED = 10;
constexpr int16_t COMPANY_TICKS = 400;
constexpr int32_t BED_OFFSET_TILES = 3;
// The same place as BED_OFFSET_TILES in pixels: 3 tiles of 8.
constexpr int32_t BED_PIXEL_OFFSET = 24;
constexpr int32_t ON_BED_HEIGHT = 36;
constexpr int32_t LOOKS = 10;
// Actions 1 to 10 are the looks at the bed and 11 to 20 the dying ones, in the same order.
constexpr int32_t FIRST_DYING_LOOK = 11;
constexpr int16_t FADED_LOOK = 8;
constexpr int16_t WAIT_AFTER_WALK = 10;
constexpr int32_t FOLLOW_FROM_CODES = 11;
constexpr int32_t FIRST_FOLLOW_CODES = 10;
constexpr int32_t FOLLOW_CODES = 5;

// Off shift, not bound for work, and with at least 11 path codes still to go, so a short stroll
// does not draw the companion out.
bool colonistOutWalking(const PeepRecord& c) {
    return c.headingToWork == 0 && c.walking != 0 && c.pathLength - c.pathIndex >= FOLLOW_FROM_CODES &&
           c.workClock > c.shiftLength;
}

// COMPANION_PLACE_AT_BED takes effect when the walk is over. If no path starts the activity stays,
// and the next call tries again.
void walkBackToBed(PeepRecord& p, const StructureRecord& bed) {
    if (p.walkTo(bed.tileX + BED_OFFSET_TILES, bed.tileY + BED_OFFSET_TILES) != 0) p.activity = COMPANION_PLACE_AT_BED;
}

}  // namespace

// Drives the robot between bunker, find and storage. Checks that hold in any state come first,
// then a walk in progress ends the call, and only a standing robot reaches the switch.
void PeepRecord::updateScavengerRobot() {
    if (dead != 0) {
        state = PEEP_FADING_OUT;
        return;
    }
    StructureRecord* home = liveStructure(assignedStructure, assignedStructureSerial);
    // The rest of the call still runs, so the search and the collecting allow for a null home.
    if (home == nullptr) state = PEEP_TO_DELETE;
    // These states, and standing on harmful ground, override a halt so that the robot can move on.
    if (activity == SCAVENGER_LEFT_BUNKER || activity == SCAVENGER_AT_HOME || activity == SCAVENGER_DELIVERED ||
        onHarmfulGround(*this))
        haltFlag = 0;
    if (walking != 0) {
        sprite.setProperty(PROP_ACTION, ACTION_WALK);
        // A halt in mid-walk drops the path; the activity stays and deals with the flag on the
        // next call.
        if (haltFlag != 0) clearPath();
        return;
    }
    switch (activity) {
    case SCAVENGER_WAITING:
        --waitTicks;
        if (waitTicks >= 0) return;
        activity = socialState;
        // A wait that resumes into itself gets a short count and keeps checking.
        if (activity == SCAVENGER_WAITING) waitTicks = 1;
        return;
    case SCAVENGER_DELIVERED:
        activity = SCAVENGER_LEFT_BUNKER;
        walkStraight(10, 4);
        return;
    case SCAVENGER_LEFT_BUNKER:
        if (walkTo(homeTileX, homeTileY) != 0) activity = SCAVENGER_AT_HOME;
        return;
    case SCAVENGER_SEARCH: scavengerSearch(*this, home); return;
    case SCAVENGER_COMING_OUT:
        if (sprite.finished != 0) walkToSeat(*this);
        return;
    case SCAVENGER_AT_VEGETATION: scavengerCollect(*this, home); return;
    case SCAVENGER_CARRY_TO_STORAGE: {
        // Held here with its cargo until the flag is cleared.
        if (haltFlag != 0) {
            sprite.setProperty(PROP_ACTION, ACTION_IDLE);
            return;
        }
        const StructureRecord* storage = liveStructure(attackTargetIndex, attackTargetSerial);
        // The storage was lost before the walk began: the pod is given up and the robot goes home
        // empty.
        if (storage == nullptr) {
            clearCargo(*this);
            activity = SCAVENGER_GO_HOME;
            return;
        }
        if (walkTo(storage->tileX + STORAGE_SPOT_DX, storage->tileY + STORAGE_SPOT_DY) != 0) {
            activity = SCAVENGER_WALKING_TO_STORAGE;
        } else {
            scavengerWait(*this);
        }
        return;
    }
    case SCAVENGER_GO_HOME:
        if (haltFlag != 0) {
            sprite.setProperty(PROP_ACTION, ACTION_IDLE);
            return;
        }
        if (walkTo(homeTileX, homeTileY) != 0) {
            activity = SCAVENGER_WALKING_HOME;
        } else {
            scavengerWait(*this);
        }
        return;
    case SCAVENGER_WALKING_HOME:
    case SCAVENGER_AT_HOME:
    case SCAVENGER_WALKING_TO_STORAGE: scavengerArrive(*this); return;
    case SCAVENGER_GOING_IN:
        if (sprite.finished == 0) return;
        // Taken off the map after the going-in action has played, so that it is seen entering.
        takeOffMap();
        waitTicks = 40;
        activity = SCAVENGER_WAITING;
        return;
    default: return;
    }
}

// Counts itself for its owner, then handles dying, then the round of idle, walk out, swing and
// walk home. The rank is its place in the count since that was last cleared.
void PeepRecord::updateFribulanHarvester() {
    if (isPlayer(owner)) fribulanRank = static_cast<int16_t>(++gGameSession.harvesterCount[owner]);
    bool died = false;
    if (runWorkerDeath(*this, &died)) {
        if (died) {
            state = PEEP_FADING_OUT;
            if (isPlayer(owner)) {
                // The place is noted when the dying action has finished, not when the harvester is
                // killed.
                gGameSession.lastHarvesterDeathX[owner] = tileX;
                gGameSession.lastHarvesterDeathY[owner] = tileY;
            }
        }
        return;
    }
    switch (activity) {
    case HARVESTER_IDLE:
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        if (++harvestWait <= HARVEST_CLAIM_PAUSE) return;
        harvestWait = 0;
        harvesterClaim(*this);
        return;
    case HARVESTER_TO_PLANT: {
        sprite.setProperty(PROP_ACTION, ACTION_WALK);
        if (walking != 0 || !isAtDestination()) return;
        // Another worker may have taken the plant during the walk; the serial shows it, and the
        // harvester returns to idle.
        const VegRecord* v = standingVeg(targetIndex, targetSerial);
        if (v == nullptr) {
            activity = HARVESTER_IDLE;
            return;
        }
        activity = HARVESTER_SWINGING;
        const int32_t d = gGeometry.direction8(tileX, tileY, v->tileX, v->tileY);
        if (d >= 0 && d < 8) sprite.setProperty(PROP_FACING, d);
        return;
    }
    case HARVESTER_SWINGING: harvesterSwing(*this); return;
    case HARVESTER_TO_HOME: {
        sprite.setProperty(PROP_ACTION, ACTION_WALK);
        if (walking != 0 || !isAtDestination()) return;
        activity = HARVESTER_IDLE;
        PlayerRecord* p = gGameSession.player(owner);
        // Counted on arrival, and just for a kind that has a tally and an owner with a player
        // record. The load is cleared in either case.
        if (int32_t* tally = p != nullptr ? harvestTally(*p, carriedVegKind()) : nullptr) ++*tally;
        carriedVegKind() = 0;
        return;
    }
    default: return;
    }
}

// The rank is settled before death is looked at, so a surplus orge fades out without a dying
// action.
void PeepRecord::updateFribulanOrge() {
    if (isPlayer(owner)) {
        fribulanRank = static_cast<int16_t>(++gGameSession.orgeCount[owner]);
        // One orge a player: a second one goes.
        if (fribulanRank > 1) {
            state = PEEP_FADING_OUT;
            return;
        }
    }
    bool died = false;
    if (runWorkerDeath(*this, &died)) {
        if (died) state = PEEP_FADING_OUT;
        return;
    }
    // The walking step uses up the call, so searching and firing wait until the orge stands.
    if (runWalkingStep()) return;
    switch (activity) {
    case ORGE_IDLE: orgeIdle(*this); return;
    case ORGE_VOLLEY: orgeVolley(*this); return;
    default: return;
    }
}

// Goes to the litter its post's cleaner is heading for, and back to the post when there is no
// cleaner. Without a post it fades out.
void PeepRecord::updateCleaningDroid() {
    const StructureRecord* post = liveStructure(assignedStructure, assignedStructureSerial);
    if (post == nullptr) {
        state = PEEP_FADING_OUT;
        return;
    }
    const PeepRecord* cleaner = livePeep(post->workerIndex, post->workerSerial);
    if (walking != 0) {
        if (const PeepKindDef* def = kindDef()) {
            // Both delays are set back to the kind's own pace on each walking call, undoing any
            // change made elsewhere.
            moveDelay = static_cast<int16_t>(def->moveDelay);
            baseMoveDelay = moveDelay;
        }
        return;
    }
    if (waitTicks > 0) {
        --waitTicks;
        return;
    }
    // Stays 1 when no walk is asked for; a walk that fails to start makes the droid pause 20 calls
    // before it tries again.
    int32_t started = 1;
    if (cleaner == nullptr) {
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        const int32_t x = post->tileX + 1;
        const int32_t y = post->tileY + 1;
        if (tileX == x && tileY == y) {
            sprite.setProperty(PROP_TARGET_FACING, 4);
        } else {
            started = walkTo(x, y);
        }
    } else if (cleaner->litterTargetCell == cell) {
        // At the litter: it sweeps beside its cleaner while the cleaner cleans.
        if (cleaner->sprite.action == ACTION_CLEANING)
            sprite.setProperty(PROP_ACTION, gFlyPool.tileHasLitter(cell) != 0 ? ACTION_IDLE : ACTION_WALK);
    } else {
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        // A target cell of 0 means the cleaner has no litter, and the droid stands idle where it
        // is.
        if (cleaner->litterTargetCell != 0) started = walkToCell(*this, cleaner->litterTargetCell);
    }
    if (started == 0) waitTicks = 20;
}

// The assigned structure words hold a colonist here, and that colonist's own words lead to the
// bed. If the colonist is gone or dead, or the bed is gone, the companion fades out.
void PeepRecord::updateCompanion() {
    PeepRecord* colonist = livePeep(assignedStructure, assignedStructureSerial);
    const StructureRecord* bed =
        colonist != nullptr && colonist->dead == 0
            ? liveStructure(colonist->assignedStructure, colonist->assignedStructureSerial)
            : nullptr;
    if (bed == nullptr) {
        state = PEEP_FADING_OUT;
        return;
    }
    colonist->hasCompanion = 1;
    if (within3Tiles(*this, *colonist)) {
        // Being near refills the count; apart it drops by one a call, so company lasts 400 calls
        // after they separate.
        colonist->companyTicks = COMPANY_TICKS;
    } else if (colonist->companyTicks > 0) {
        --colonist->companyTicks;
    }
    // The look is its colonist's character; a peep without one takes the
    // first.
    const int32_t castId = colonist->castId();
    // Cast 1 gives look 0. Cast 14 gives look 13, which borrows variant 3 and is told apart by
    // fade level 8.
    companionLook = static_cast<int16_t>((castId >= 1 ? castId : 1) - 1);
    fadeLevel = companionLook < LOOKS ? 0 : FADED_LOOK;
    const int32_t variant = companionLook % LOOKS;

    if (dead != 0) {
        // An action below 11 shows that dying has not begun; variant 3 then plays action 14. The
        // finished flag is read on later calls.
        if (sprite.action < FIRST_DYING_LOOK) {
            sprite.setProperty(PROP_ACTION, variant + FIRST_DYING_LOOK);
        } else if (sprite.finished != 0) {
            state = PEEP_FADING_OUT;
        }
        return;
    }
    if (waitTicks > 0) --waitTicks;
    if (walking != 0) {
        sprite.setProperty(PROP_ACTION, ACTION_IDLE);
        sprite.setProperty(PROP_FRAME, variant);
        // Renewed while walking, so for some calls after it stops the companion still counts as
        // following, even if the colonist has stopped too.
        waitTicks = WAIT_AFTER_WALK;
        return;
    }
    const int32_t bedX = bed->tileX + BED_OFFSET_TILES;
    const int32_t bedY = bed->tileY + BED_OFFSET_TILES;
    switch (activity) {
    case 0:
    case COMPANION_PLACE_AT_BED:
        sprite.setProperty(PROP_ACTION, variant + 1);
        // The second remainder keeps the frame within 0 to 15 for a negative randomValue as well:
        // -3 gives 13.
        sprite.setProperty(PROP_FRAME, (randomValue % 16 + 16) % 16);
        // This is the tile COMPANION_AT_BED compares with, so the placed companion is not sent
        // walking back.
        moveToPosition(bed->tileX * 8 + BED_PIXEL_OFFSET, bed->tileY * 8 + BED_PIXEL_OFFSET, ON_BED_HEIGHT);
        activity = COMPANION_AT_BED;
        return;
    case COMPANION_AT_BED:
        if (tileX != bedX || tileY != bedY) {
            walkBackToBed(*this, *bed);
            return;
        }
        if (!colonistOutWalking(*colonist)) return;
        if (walkTo(colonist->tileX, colonist->tileY) != 0) {
            // The path is cut so that it stops short of the colonist, who moves on meanwhile; the
            // next stretches are aimed at the new position.
            cutPath(*this, FIRST_FOLLOW_CODES);
            activity = COMPANION_FOLLOWING;
        } else {
            activity = COMPANION_BACK_TO_BED;
        }
        return;
    case COMPANION_FOLLOWING:
        // Following ends when the colonist heads for work, or when both have stood still long
        // enough for waitTicks to run out.
        if ((colonist->walking != 0 || waitTicks > 0) && colonist->headingToWork == 0) {
            if (within3Tiles(*this, *colonist)) return;
            if (walkTo(colonist->tileX, colonist->tileY) != 0) {
                cutPath(*this, FOLLOW_CODES);
            } else {
                activity = COMPANION_BACK_TO_BED;
            }
            return;
        }
        activity = COMPANION_BACK_TO_BED;
        return;
    case COMPANION_BACK_TO_BED: walkBackToBed(*this, *bed); return;
    default: return;
    }
}
