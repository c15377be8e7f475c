// What each kind of plant, pod and deposit does on its tick: growing and
// spreading, the swarms and creatures the alien plants release, the pods'
// hatching and launches, the deposits' counts and the pyrocyn's blast.
#include <algorithm>
#include <cstdlib>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "flies/fly_record.h"
#include "gfx/animated_sprite.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "screens/in_game_interface.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/vegetation_manager.h"

namespace {

// The mission's plant settings are game option words.
uint32_t option(int32_t word) { return gGameSession.gameOptionValue(word); }

constexpr int32_t EDITOR_STATE = 12;
constexpr int32_t BRIDGE_TYPE_A = 35;
constexpr int32_t BRIDGE_TYPE_B = 108;
constexpr int32_t SPINEWEED_ROUTE_CHANCE = 7;  // in 10
constexpr int32_t LUPULUS_CONE_CHANCE = 5;     // in 10
// The lupulus stops seeding into a band that holds this many plants.
constexpr int32_t LUPULUS_CROWDED_BAND = 15;
// The regulated hydromorphus regime: spreading stops above the first count
// and speeds up again at or below the second.
constexpr int32_t HYDROMORPHUS_REGULATED_HIGH = 13;
// The gap between the two counts keeps the regime from flipping with each plant gained or lost: it
// seeds up to 13, stops at 14 and starts again at 4.
constexpr int32_t HYDROMORPHUS_REGULATED_LOW = 4;

constexpr int32_t METAFLAXUS_SWARM_STAGE = 12;
constexpr int32_t METAFLAXUS_LAST_STAGE = 24;
constexpr int32_t METAFLAXUS_DEATH_STAGE = 22;

// Pods and phases.
constexpr int32_t POD_ROOM_LEVELS = 15;
// Taken off a ripe pod's timer when there is no room, which spaces out the room searches.
constexpr int32_t POD_RETRY_TICKS = 200;
constexpr int32_t POD_HATCH_TICKS = 2401;
constexpr int32_t POD_REST_TICKS = 201;
constexpr int32_t PEEP_KIND_PROTORAPTOR_HATCHED = 47;
constexpr int32_t PEEP_KIND_VERONICA_CREATURE = 51;
// Made up of the off-map and edge bits (0x30), the structure bits (0x448), ground items (0x80),
// blocking terrain (0x200) and blocking plants (0x1000). Low plants (0x800) do not stop a
// hatchling.
constexpr uint32_t HATCH_BLOCKING_FLAGS = 0x16F8;
// Neighbours of a pod in the order a hatchling takes them.
constexpr int32_t HATCH_ORDER[8] = {4, 3, 5, 2, 6, 1, 0, 7};

constexpr int32_t INKJET_EATEN_STAGE = 10;
constexpr int32_t VERONICA_WASP_LIMIT = 60;
constexpr int32_t FLY_TYPE_SWARM_LEADER = 27;
constexpr int32_t FLY_TYPE_BURNFLY = 11;
constexpr int32_t FLY_TYPE_WASP = 21;
constexpr int32_t FLY_TYPE_STRIPPER = 50;
constexpr int32_t FLY_TYPE_PYROCYN_TRIGGER = 72;
constexpr int32_t SWARM_BURNFLIES = 80;
constexpr int32_t SWARM_HEIGHT = 18;
// A unit closer than this (on both axes) sets the swarm's direction.
constexpr int32_t SWARM_AIM_RANGE = 13;
constexpr int32_t STRIPPER_READY_TICKS = 201;
constexpr int32_t STRIPPER_SEARCH_LEVELS = 40;
constexpr int32_t SOUND_VERONICA_BURST = 135;
constexpr int32_t SOUND_VERONICA_WASPS = 136;
constexpr int32_t PYROCYN_DAMAGE = 50;

bool inEditor() { return gGameMode.state == EDITOR_STATE; }

// The alien plants breed only while the switch is on and no tutorial runs.
bool alienLifeOn() { return gInGameInterface.alienLife != 0 && gGameMode.tutorialRunning != 1; }

// Indexes the grid by the record's cell, so callers check the cell's range first, as runKindUpdate
// and pickSeedTile do.
bool isMarked(const VegRecord& r) { return gMapGrid.areaMark[r.cell] != 0; }

// The timer counts ticks on a multiple of the interval (a kind without an
// interval never steps).
bool onInterval(int32_t timer, int32_t interval) { return interval > 0 && timer % interval == 0; }

void restartAction(VegRecord& r, int32_t action) { r.sprite.setProperty(PROP_RESTART_ACTION, action); }

// The pixel centre of a tile.
int32_t pixelCentre(int32_t tile) { return tile * 8 + 4; }

// Tile (x, y) kept inside the playable area (the centred diamond of the
// map grid's playable size).
void clampIntoPlayableArea(int32_t* x, int32_t* y) {
    // A playable size the grid does not accept falls back to the full map, which makes the margin
    // 0.
    const int32_t size = isPlayableSize(gMapGrid.playableSize) ? gMapGrid.playableSize : MAP_SIZE;
    const int32_t margin = (MAP_SIZE - size) / 2;
    *y = std::clamp(*y, margin, MAP_ROWS - 1 - margin);
    // The row has to be clamped before this point, because the x limits depend on which row of the
    // diamond it is.
    const int32_t first = MapView::firstXOfRow(*y) + margin;
    const int32_t last = MAP_SIZE - 1 - MapView::firstXOfRow(*y) - margin;
    *x = std::clamp(*x, first, last);
}

// Returns the bridge's slot, or 0 when the player has none; x and y are written only when one is
// found.
int32_t bridgeOf(int32_t player, int32_t* x, int32_t* y) {
    const int32_t slot = gStructureManager.findFirstOfEitherType(player, BRIDGE_TYPE_A, BRIDGE_TYPE_B);
    const StructureRecord* bridge = gStructureManager.structureAt(slot);
    if (slot == 0 || bridge == nullptr) return 0;
    *x = bridge->tileX;
    *y = bridge->tileY;
    return slot;
}

}  // namespace

// Dispatches one record to the update of its kind. Most plants stand still in the editor and on a
// marked tile, but the deposits, inkjet, moon plants, photocyn and pyrocyn have no editor test and
// run there too.
void VegetationManager::runKindUpdate(VegRecord& r) {
    const VegKindDef* def = r.kindDef();
    if (def == nullptr || r.cell <= 0 || r.cell >= MAP_TILE_COUNT) return;
    // Pointer subtraction gives the slot, so r must be an element of records and not a copy.
    const int32_t index = static_cast<int32_t>(&r - records);
    const bool editor = inEditor();
    const bool marked = isMarked(r);
    GameSession::VegetationCounters& counters = gGameSession.vegetationCounters;
    switch (r.kind) {
    case VEG_HYDROMORPHUS:
    case VEG_SPINEWEED:
        if (!editor && !marked) updateGrowing(index, r, *def);
        break;
    case VEG_METAFLAXUS:
        if (!editor && !marked) updateMetaflaxus(r, *def);
        break;
    case VEG_PROTORAPTOR_POD:
        if (!editor && !marked) updatePod(r, *def);
        break;
    case VEG_XEROXIAN_INKJET: updateInkjet(r, marked); break;
    case VEG_POISONOUS_VERONICA:
        if (!editor && !marked) updateVeronica(index, r, *def);
        break;
    case VEG_IRIDIUM_CRYSTALS:
    case VEG_IRON:
    case VEG_TITANIUM:
    case VEG_SILICON:
        // A deposit on a marked tile is left out of the total as well as out of its own count.
        if (marked) break;
        ++counters.deposits;
        if (r.kind == VEG_IRIDIUM_CRYSTALS) ++counters.iridium;
        if (r.kind == VEG_IRON) ++counters.iron;
        if (r.kind == VEG_TITANIUM) ++counters.titanium;
        if (r.kind == VEG_SILICON) ++counters.silicon;
        break;
    case VEG_BAMBOO:
        if (!editor && !marked) updateBamboo(index, r, *def);
        break;
    case VEG_STRIPPER_POD:
        // With alien life off the whole pod stands still, timer included, so it resumes from the
        // same count.
        if (!editor && !marked && alienLifeOn()) updateStripperPod(index, r);
        break;
    case VEG_LUPULUS:
        if (!editor && !marked) updateLupulus(index, r, *def);
        break;
    case VEG_MOON_GRASS:
    case VEG_MOON_FLOWERS:
        // Moon plants die under a structure even on a marked tile.
        if (gMapGrid.structureIndex[r.cell] != 0) r.state = OBJECT_DYING;
        break;
    case VEG_PHOTOCYN:
        if (marked) break;
        // The stamp comes before the structure test, so a photocyn that is built over still gives
        // sight on the tick it starts to die.
        if (gGameSession.fogOfWar != 0) gPathFinder.applyStandingSightStamp(r.tileX, r.tileY, PHOTOCYN_SIGHT_STAMP, 0);
        if (gMapGrid.structureIndex[r.cell] != 0) r.state = OBJECT_DYING;
        break;
    case VEG_PYROCYN:
        if (!marked) updatePyrocyn(r);
        break;
    default: break;
    }
}

void VegetationManager::drawSpreadWait(VegRecord& r) {
    if (r.kind != VEG_HYDROMORPHUS && r.kind != VEG_METAFLAXUS && r.kind != VEG_SPINEWEED && r.kind != VEG_LUPULUS)
        return;
    const VegKindDef* def = r.kindDef();
    if (def == nullptr) return;
    // The wait runs from spreadDelay to nearly one and a half times that: a delay of 100 gives
    // half 50, an extra of 0 to 49 and a wait of 100 to 149. A delay of 0 or 1 makes half 0, and
    // the test below keeps it out of the modulo.
    const int32_t half = def->spreadDelay / 2;
    const int32_t extra = half > 0 ? gRandomTable.next() % half : 0;
    r.spreadWait = static_cast<int16_t>(extra + def->spreadDelay);
}

// Picks the tile for a plant's next seed, or 0 when there is none, which callers must test before
// using it as a slot. Spineweed and lupulus may lean towards player 1's bridge; when that draw or
// search fails they fall back to the plain random band, as does a plant with no bridge to aim at.
int32_t VegetationManager::pickSeedTile(int32_t index) {
    const VegRecord* r = recordInSlot(index);
    const VegKindDef* def = r != nullptr ? r->kindDef() : nullptr;
    if (def == nullptr || r->cell <= 0 || r->cell >= MAP_TILE_COUNT || isMarked(*r)) return 0;
    const int32_t mode = def->spreadMode;
    if (mode != 0 && mode != 1) return 0;
    const int32_t x = r->tileX;
    const int32_t y = r->tileY;
    const int32_t nearest = def->spreadRangeNear;
    const int32_t farthest = def->spreadRangeFar;
    int32_t bx = 0;
    int32_t by = 0;
    if (r->kind == VEG_SPINEWEED && bridgeOf(1, &bx, &by) != 0) {
        // Draws 0 to 6 of 10 follow the route. If the route gives no tile, a band towards the
        // bridge is tried with twice the usual far range.
        if (gRandomTable.next() % 10 < SPINEWEED_ROUTE_CHANCE) {
            int32_t seed = gPathFinder.pickTileAlongRoute(x, y, bx, by);
            if (seed == 0) seed = gPathFinder.pickRandomTileInBandTowards(x, y, nearest, 2 * farthest, mode, bx, by);
            if (seed != 0) return seed;
        }
    } else if (r->kind == VEG_LUPULUS && bridgeOf(1, &bx, &by) != 0) {
        // Half of the draws aim at the bridge; unlike spineweed, no route is tried first.
        if (gRandomTable.next() % 10 < LUPULUS_CONE_CHANCE) {
            const int32_t seed = gPathFinder.pickRandomTileInBandTowards(x, y, nearest, 2 * farthest, mode, bx, by);
            if (seed != 0) return seed;
        }
    }
    return gPathFinder.pickRandomTileInBand(x, y, nearest, farthest, mode);
}

// Runs a hydromorphus or spineweed by comparing its stage with matureStage: below it the plant
// grows, at it the plant can be harvested and spreads, above it the plant waits to die. The timer
// advances only while the plant is seen, so growth and after-life are measured in seen ticks.
void VegetationManager::updateGrowing(int32_t index, VegRecord& r, const VegKindDef& def) {
    const bool seen = isSeen(r);
    if (seen) ++r.timer;
    else if (r.kind == VEG_HYDROMORPHUS) ++gGameSession.vegetationCounters.unseenHydromorphus;

    if (r.growthStage < def.matureStage) {
        if (r.sprite.finished != 0) {
            r.breezeFlag = r.breezeValue == BREEZE_BLOWING ? 1 : 0;
            updateActions(r);
        }
        // An unseen plant's timer stands still on a multiple: it grows on.
        if (onInterval(r.timer, def.growthInterval)) {
            // Clearing the wait makes a plant that has just matured draw a fresh one before its
            // first seed. With an interval of 100 the stage rises at timer values 100, 200 and so
            // on.
            ++r.growthStage;
            updateActions(r);
            r.spreadWait = 0;
            gMapGrid.markPlantArea(index, 0);
        }
    } else if (r.growthStage > def.matureStage) {
        // The timer was set to 0 when the last seed was sown, so afterLife counts from there.
        // Without an after-life the plant dies as soon as its closing animation has finished.
        if (def.afterLife >= 1) {
            if (r.timer > def.afterLife) r.state = OBJECT_DYING;
        } else if (r.sprite.finished != 0) {
            r.state = OBJECT_DYING;
        }
    } else {
        // While workedFlag is set neither the idle animation nor the removal goes ahead.
        // Afterwards a harvested plant waits for its sprite to finish before it goes.
        if (r.workedFlag == 0 && r.sprite.finished != 0) {
            if (r.harvestState == 0) {
                r.breezeFlag = r.breezeValue == BREEZE_BLOWING ? 1 : 0;
                updateActions(r);
            } else {
                // The record is gone after this, so the return must come before takeSpriteOrigin
                // touches it.
                removeRecord(index);
                return;
            }
        }
        // A spreadingVariant of -1 lets any variant spread; otherwise only plants of that one
        // variant do.
        const bool variantSpreads = def.spreadingVariant == -1 || def.spreadingVariant == r.variant;
        // The mode word switches off hydromorphus alone; spineweed spreads whatever it says.
        const bool modeOn = r.kind != VEG_HYDROMORPHUS || option(GAME_OPTION_HYDROMORPHUS_MODE) != 0;
        if (variantSpreads && alienLifeOn() && seen && modeOn) {
            // False means that r was freed during the step, so nothing may be read from it or
            // written to it here.
            if (!spreadHydromorphusOrSpineweed(index, r, def)) return;
        }
    }
    takeSpriteOrigin(r);
}

// The spreading step of a mature plant; false when the record was removed.
bool VegetationManager::spreadHydromorphusOrSpineweed(int32_t index, VegRecord& r, const VegKindDef& def) {
    // A reference, because the regulated regime writes its state back: 2 means holding and 3 means
    // spreading. All hydromorphus plants share the word, so one plant's switch changes the pace of
    // the rest.
    uint32_t& hydromorphusMode = gGameSession.tail.gameOptionWords[GAME_OPTION_HYDROMORPHUS_MODE];
    // Drawing the wait takes a tick of its own; the countdown below starts on the next tick.
    if (r.spreadWait <= 0) {
        drawSpreadWait(r);
        if (r.kind == VEG_HYDROMORPHUS && hydromorphusMode > 1) {
            // Worked through: in mode 3 a count of 14 switches to mode 2 and no wait is kept. Mode
            // 2 holds while the count is 5 or more, and at 4 it goes back to 3 and the plant keeps
            // its wait.
            const int32_t count = countHydromorphus();
            if (hydromorphusMode == 2) {
                if (count > HYDROMORPHUS_REGULATED_LOW) {
                    // Too many: no seed; the wait is drawn again next tick.
                    r.spreadWait = 0;
                    return true;
                }
                hydromorphusMode = 3;
            } else if (count > HYDROMORPHUS_REGULATED_HIGH) {
                hydromorphusMode = 2;
                r.spreadWait = 0;
                return true;
            }
            // Reached only while the regulated regime is spreading; a drawn wait of 120 becomes
            // 40.
            r.spreadWait = static_cast<int16_t>(r.spreadWait / 3);
        }
        if (r.kind == VEG_SPINEWEED) {
            const uint32_t pace = option(GAME_OPTION_SPINEWEED_PACE);
            // A wait of 120 becomes 60 at pace 1 and 30 at pace 2. One too short to divide becomes
            // 0 and is drawn again on the next tick.
            if (pace == 1) r.spreadWait = static_cast<int16_t>(r.spreadWait / 2);
            else if (pace == 2) r.spreadWait = static_cast<int16_t>(r.spreadWait / 4);
        }
        return true;
    }
    if (--r.spreadWait != 0) return true;
    const int32_t seed = pickSeedTile(index);
    // A failed pick does not count as a spread. The wait is now 0, so a new one is drawn on the
    // next tick.
    if (seed == 0) return true;
    ++r.spreadCount;
    // Mode 0 seeds can land on a structure, which is torn down before the tile is cleared and
    // planted.
    if (def.spreadMode == 0 && (gMapGrid.tileFlags[seed] & TILE_ANY_STRUCTURE) != 0)
        gStructureManager.demolish(gMapGrid.structureIndex[seed], 0);
    removeAtTile(seed);
    int32_t sx = 0;
    int32_t sy = 0;
    MapView::slotToTile(seed, &sx, &sy);
    gMapGrid.spawnVegetation(sx, sy, itemIdOfKind(r.kind));
    // If the steps above freed this plant's own record, its stage and sprite must be left alone
    // and the caller told to stop.
    if (r.state == OBJECT_FREE) return false;
    if (r.spreadCount >= def.spreadsPerStage) {
        // Going past matureStage ends the spreading, and the zeroed timer starts the after-life in
        // updateGrowing.
        ++r.growthStage;
        updateActions(r);
        r.timer = 0;
    }
    return true;
}

// Runs the metaflaxus by stage: 0 to 11 grow, 12 releases swarms, 13 is a pause, and from 14 on it
// withers. Unseen, it is frozen completely.
void VegetationManager::updateMetaflaxus(VegRecord& r, const VegKindDef& def) {
    if (!isSeen(r)) return;
    ++r.timer;
    if (r.growthStage < METAFLAXUS_SWARM_STAGE) {
        if (onInterval(r.timer, def.growthInterval)) {
            ++r.growthStage;
            updateActions(r);
        }
    } else if (r.growthStage == METAFLAXUS_SWARM_STAGE) {
        if (!alienLifeOn()) return;
        // This draw serves the first swarm; later waits are drawn right after each release. The
        // countdown starts on the same tick, unlike in updateGrowing.
        if (r.spreadWait <= 0) drawSpreadWait(r);
        --r.spreadWait;
        if (r.spreadWait > 0) return;
        releaseBurnflySwarm(r.tileX, r.tileY);
        ++r.spreadCount;
        drawSpreadWait(r);
        if (r.spreadCount >= def.spreadsPerStage) {
            r.growthStage = METAFLAXUS_SWARM_STAGE + 1;
            updateActions(r);
        }
    } else if (r.growthStage == METAFLAXUS_SWARM_STAGE + 1) {
        // The timer is not reset on entry, so the pause lasts until the next multiple of 300,
        // anywhere from 1 to 300 seen ticks.
        if (r.timer % 300 == 0) {
            r.growthStage = METAFLAXUS_SWARM_STAGE + 2;
            updateActions(r);
        }
    } else if (r.timer % 5 == 0) {
        // Stage 14 begins on a multiple of 300, which is also a multiple of 5, so ten steps of 5
        // ticks bring it to stage 24 after 50 seen ticks.
        ++r.growthStage;
        updateActions(r);
        if (r.growthStage >= METAFLAXUS_LAST_STAGE) {
            // The stage is set back to 22 before updateActions, so the dying plant takes the
            // actions of that stage and not of 24.
            r.growthStage = METAFLAXUS_DEATH_STAGE;
            updateActions(r);
            r.state = OBJECT_DYING;
        }
    }
}

// Sends a leader and up to 80 burnflies from the tile to one shared target. One draw in four looks
// for a robot, one for a colonist and one for an intact structure; the fourth, like a failed
// search, leaves the direction to chance.
void VegetationManager::releaseBurnflySwarm(int32_t x, int32_t y) {
    // The unit is sought from the swarm's own tile: mission drops call this
    // outside the vegetation pass.
    bool aimed = false;
    int32_t ux = 0;
    int32_t uy = 0;
    switch (gRandomTable.next() % 4) {
    case 0:
        if (const RobotRecord* robot = gPeepManager.robotInSlot(gPeepManager.findNearestRobot(x, y))) {
            ux = robot->tileX;
            uy = robot->tileY;
            aimed = true;
        }
        break;
    case 1:
        if (const PeepRecord* peep = gPeepManager.peepInSlot(gPeepManager.findNearestColonist(x, y))) {
            ux = peep->tileX;
            uy = peep->tileY;
            aimed = true;
        }
        break;
    case 2: {
        const int32_t slot = gStructureManager.findNearestIntact(x, y);
        if (const StructureRecord* s = slot != 0 ? gStructureManager.structureAt(slot) : nullptr) {
            ux = s->tileX;
            uy = s->tileY;
            aimed = true;
        }
        break;
    }
    default: break;
    }
    int32_t dx = 0;
    int32_t dy = 0;
    // A unit exactly 13 tiles off still counts; one farther away on either axis is ignored and a
    // random direction is used.
    if (aimed && std::abs(x - ux) <= SWARM_AIM_RANGE && std::abs(y - uy) <= SWARM_AIM_RANGE) {
        dx = x - ux;
        dy = y - uy;
    } else {
        // One draw serves both axes, x from the low part and y from the part above the low 8 bits.
        // It is made unsigned so that the remainders cannot be negative; each offset lies between
        // -19 and 20.
        const uint32_t v = static_cast<uint32_t>(gRandomTable.next());
        dx = 20 - static_cast<int32_t>(v % 40);
        dy = 20 - static_cast<int32_t>((v / 256) % 40);
    }
    const int32_t k = gRandomTable.next() % 6 + 17;
    // Scales the longer axis to k, 17 to 22 tiles. With dx 6, dy -3 and k 20, d is 6 and the
    // target lies 20 tiles along x and -10 along y. The 1 prevents a division by zero when both
    // offsets are 0.
    const int32_t d = std::max({std::abs(dx), std::abs(dy), 1});
    int32_t tx = x + k * dx / d;
    int32_t ty = y + k * dy / d;
    clampIntoPlayableArea(&tx, &ty);

    const int32_t px = pixelCentre(x);
    const int32_t py = pixelCentre(y);
    const int32_t leader = gFlyPool.createFly(0, px, py, SWARM_HEIGHT, pixelCentre(tx), pixelCentre(ty), SWARM_HEIGHT,
                                              FLY_TYPE_SWARM_LEADER, 0);
    const FlyRecord* lead = gFlyPool.flyInSlot(leader);
    for (int32_t n = 0; n < SWARM_BURNFLIES; ++n) {
        const int32_t slot = gFlyPool.createFly(0, px, py, SWARM_HEIGHT, pixelCentre(tx), pixelCentre(ty),
                                                SWARM_HEIGHT, FLY_TYPE_BURNFLY, 0);
        FlyRecord* fly = gFlyPool.flyInSlot(slot);
        if (fly == nullptr) continue;
        fly->faceTarget();
        // Slot and serial are stored together, so a burnfly can tell its leader from a later fly
        // in the same slot. Without a leader the swarm still flies, with no parent set.
        if (lead != nullptr) {
            fly->typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(leader);
            fly->setTypeU32(FLY_WORD_PARENT_SERIAL, lead->serial);
        }
    }
}

// Returns the first neighbour that is on the map, has no blocking flag and holds no peep, or 0
// when there is none. The search starts at direction 4 and fans out to both sides.
int32_t VegetationManager::findHatchTile(int32_t slot) const {
    if (slot <= 0 || slot >= MAP_TILE_COUNT) return 0;
    int32_t x = 0;
    int32_t y = 0;
    MapView::slotToTile(slot, &x, &y);
    for (int32_t d : HATCH_ORDER) {
        const int32_t nx = x + TILE_DIRECTION_DX[d];
        const int32_t ny = y + TILE_DIRECTION_DY[d];
        // Must come before tileToSlot, because a pod near the edge has neighbours off the diamond.
        if (!isDiamondTile(nx, ny)) continue;
        const int32_t n = MapView::tileToSlot(nx, ny);
        if ((gMapGrid.tileFlags[n] & HATCH_BLOCKING_FLAGS) == 0 && gMapGrid.peepCellHead[n] == 0) return n;
    }
    return 0;
}

// Cycles the pod through phases 0 waiting, 1 about to hatch, 2 resting and 3 closing, then back to
// 0. The first three are timed in seen ticks, while the last ends with its animation.
void VegetationManager::updatePod(VegRecord& r, const VegKindDef& def) {
    if (r.dead != 0) r.state = OBJECT_DYING;
    if (isSeen(r)) ++r.timer;
    const int32_t interval = def.growthInterval;
    switch (r.growthStage) {
    case 0: {
        const int32_t half = interval / 2;
        // The variant puts neighbouring pods out of step: with an interval of 1000 and a variant
        // of 230 the threshold is 230 + 1000 = 1230.
        const int32_t threshold = (half > 0 ? r.tileVariantCopy() % half : 0) + interval;
        if (r.timer <= threshold) break;
        if (gPathFinder.rateProtoraptorRoom(r.cell, POD_ROOM_LEVELS) == 0) {
            // With a threshold of 1230 the timer falls from 1231 to 1031, so the room is rated
            // again after 200 more seen ticks and not on each tick.
            r.timer = static_cast<int16_t>(r.timer - POD_RETRY_TICKS);
            break;
        }
        r.growthStage = 1;
        r.timer = 0;
        restartAction(r, r.variant + 1);
        break;
    }
    case 1: {
        if (r.timer < POD_HATCH_TICKS) break;
        r.timer = 0;
        // The phase moves on before the hatch tile is sought, so the break below cannot leave the
        // pod trying again each tick.
        r.growthStage = 2;
        restartAction(r, 6);
        // Without a free neighbour nothing hatches; the pod moves on alike.
        const int32_t hatch = findHatchTile(r.cell);
        if (hatch == 0) break;
        int32_t hx = 0;
        int32_t hy = 0;
        MapView::slotToTile(hatch, &hx, &hy);
        const int32_t peep = gPeepManager.createPeep(0, hx * 8, hy * 8, 8, PEEP_KIND_PROTORAPTOR_HATCHED);
        // The hatchling wanders around the pod's cell, not around the neighbour it appeared on.
        if (PeepRecord* p = gPeepManager.peepInSlot(peep)) p->wanderCentre = r.cell;
        break;
    }
    case 2:
        if (r.timer < POD_REST_TICKS) break;
        r.growthStage = 3;
        r.timer = 0;
        restartAction(r, 5);
        break;
    case 3:
        if (r.sprite.finished == 0) break;
        r.growthStage = 0;
        r.timer = 0;
        restartAction(r, 0);
        break;
    default: break;
    }
    // The room rating weighs a pod about to hatch (phase 1) less.
    r.spawned = r.growthStage == 1 ? 1 : 0;
}

// An inkjet that is not yet eaten adds to inkjetCount even on a marked tile; the mark holds back
// just the unseen count and the actions.
void VegetationManager::updateInkjet(VegRecord& r, bool marked) {
    if (r.growthStage == INKJET_EATEN_STAGE) {
        r.state = OBJECT_DYING;
        r.variant = 0;
        r.timer = 0;
    } else {
        ++inkjetCount;
    }
    if (marked) return;
    if (!isSeen(r)) ++gGameSession.vegetationCounters.unseenInkjets;
    updateActions(r);
}

// Takes the veronica through stages 0, 2, 3, 4 and 5: waiting, opening, ripening, burst and
// after-life. Stages 2 and 4 end with their animation, the others by the timer.
void VegetationManager::updateVeronica(int32_t index, VegRecord& r, const VegKindDef& def) {
    const bool seen = isSeen(r);
    // The timer stands still while 60 or more wasps are alive, which holds back further bursts
    // until their number drops.
    if (seen && gGameSession.liveWaspCount < VERONICA_WASP_LIMIT) ++r.timer;
    ++gGameSession.vegetationCounters.veronicas;
    switch (r.growthStage) {
    case 0: {
        const int32_t interval = def.growthInterval;
        const int32_t variant = gMapGrid.tileVariant[r.cell];
        // With an interval of 100 and a variant of 250 the threshold is 250 % 200 + 100 = 150; in
        // general it lies between one and nearly three intervals.
        const int32_t threshold = (interval > 0 ? variant % (2 * interval) : 0) + interval;
        if (r.timer <= threshold) break;
        r.timer = 0;
        r.variant = 0;
        r.growthStage = 2;
        updateActions(r);
        break;
    }
    case 2:
        if (r.sprite.finished == 0) break;
        r.timer = 0;
        r.growthStage = 3;
        updateActions(r);
        break;
    case 3: {
        if (r.sprite.finished == 0) break;
        const int32_t interval = def.phaseInterval;
        // With a phase interval of 100 and a variant of 230 this is 30 + 100 = 130 ticks. Pace 0
        // makes it 260, pace 2 makes it 65, and other values leave it alone.
        int32_t threshold = (interval > 0 ? r.tileVariantCopy() % interval : 0) + interval;
        const uint32_t pace = option(GAME_OPTION_VERONICA_PACE);
        if (pace == 0) threshold *= 2;
        else if (pace == 2) threshold /= 2;
        if (r.timer <= threshold) break;
        r.growthStage = 4;
        r.variant = 0;
        r.timer = 0;
        updateActions(r);
        r.spreadCount = 0;
        const int32_t seeds = def.spreadsPerStage > 0 ? gRandomTable.next() % def.spreadsPerStage + 1 : 1;
        // The stage has already moved on, so with alien life off the plant still bursts and dies
        // but leaves no seeds, creature or wasps.
        if (!alienLifeOn() || !seen) break;
        const int32_t difficulty = gMissionManager.difficulty;
        const int32_t chance = difficulty == 0 ? 25 : difficulty == 1 ? 75 : 100;
        for (int32_t n = 0; n < seeds; ++n) {
            const int32_t seed = pickSeedTile(index);
            if (seed == 0) continue;
            // The tile is cleared before the chance is drawn: at difficulty 0 about three picks in
            // four remove what grew there and plant nothing.
            removeAtTile(seed);
            if (gRandomTable.next() % 100 < chance) {
                int32_t sx = 0;
                int32_t sy = 0;
                MapView::slotToTile(seed, &sx, &sy);
                gMapGrid.spawnVegetation(sx, sy, itemIdOfKind(VEG_POISONOUS_VERONICA));
            }
        }
        const int32_t px = pixelCentre(r.tileX);
        const int32_t py = pixelCentre(r.tileY);
        const int32_t creature = gPeepManager.createPeep(0, r.tileX * 8, r.tileY * 8, 38, PEEP_KIND_VERONICA_CREATURE);
        PeepRecord* c = gPeepManager.peepInSlot(creature);
        if (c != nullptr) c->activity = 0;
        // Gives 20 to 29 wasps: a variant of 230 makes 230 / 16 = 14, then 14 % 10 = 4, so 24.
        const int32_t wasps = 20 + (r.tileVariantCopy() / 16) % 10;
        for (int32_t n = 0; n < wasps; ++n) {
            // One draw scatters both axes, so the wasps head for different points within a 60 by
            // 60 pixel square around the plant.
            const int32_t v = gRandomTable.next();
            const int32_t slot = gFlyPool.createFly(0, px, py, 38, r.tileX * 8 - 26 + v % 60,
                                                    r.tileY * 8 - 30 + (v / 128) % 60, 48, FLY_TYPE_WASP, 0);
            FlyRecord* wasp = gFlyPool.flyInSlot(slot);
            if (wasp == nullptr) continue;
            wasp->faceTarget();
            // When no creature could be made, the wasps fly without a parent.
            if (c != nullptr) {
                wasp->typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(creature);
                wasp->setTypeU32(FLY_WORD_PARENT_SERIAL, c->serial);
            }
        }
        gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_VERONICA_BURST);
        gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_VERONICA_WASPS);
        break;
    }
    case 4:
        if (r.sprite.finished == 0) break;
        r.timer = 0;
        r.growthStage = 5;
        updateActions(r);
        break;
    case 5:
        // The after-life runs on the same timer, so it too pauses while the plant is unseen or the
        // wasp limit is reached.
        if (r.timer > def.afterLife) r.state = OBJECT_DYING;
        break;
    default: break;
    }
}

// Grows the bamboo to its mature stage, where it stays until it is harvested; it sows nothing here
// and has no after-life.
void VegetationManager::updateBamboo(int32_t index, VegRecord& r, const VegKindDef& def) {
    if (isSeen(r)) ++r.timer;
    else ++gGameSession.vegetationCounters.unseenBamboo;
    if (r.growthStage == def.matureStage) {
        // Removal waits until no one works on the plant and the sprite has finished. The return
        // keeps takeSpriteOrigin from using the freed record.
        if (r.workedFlag == 0 && r.harvestState != 0 && r.sprite.finished != 0) {
            removeRecord(index);
            return;
        }
    } else if (r.growthStage < def.matureStage && onInterval(r.timer, def.growthInterval)) {
        ++r.growthStage;
        updateActions(r);
        r.spreadWait = 0;
        gMapGrid.markPlantArea(index, 0);
    }
    takeSpriteOrigin(r);
}

// Launches a stripper at the nearest plant each time the timer reaches 201 seen ticks.
void VegetationManager::updateStripperPod(int32_t index, VegRecord& r) {
    if (isSeen(r)) ++r.timer;
    if (r.timer < STRIPPER_READY_TICKS) return;
    const int32_t plant = gPathFinder.findNearestPlant(r.tileX, r.tileY, STRIPPER_SEARCH_LEVELS);
    const VegRecord* target = recordInSlot(plant);
    // After a find the timer restarts at 160 to 179, so the next launch is 41 to 22 seen ticks
    // away; with no plant found it takes the full 201. It is set before the fly is created, so a
    // pod that gets no fly waits as well.
    r.timer = static_cast<int16_t>(plant != 0 ? gRandomTable.next() % 20 + 160 : 0);
    const int32_t px = pixelCentre(r.tileX);
    const int32_t py = pixelCentre(r.tileY);
    // A stripper goes up even with nothing to strip.
    FlyRecord* fly = gFlyPool.flyInSlot(gFlyPool.createFly(0, px, py, 8, px, py, 8, FLY_TYPE_STRIPPER, 0));
    if (fly == nullptr) return;
    fly->targetKind = FLY_TARGET_VEGETATION;
    // Slot and serial are both 0 when there is no target, so the pair stays consistent.
    fly->targetSlot = static_cast<int16_t>(target != nullptr ? plant : 0);
    fly->targetSerial = target != nullptr ? target->serial : 0;
    // Its origin, the pod; the home kinds name no plants.
    fly->homeSlot = static_cast<int16_t>(index);
    fly->homeSerial = r.serial;
}

// Gives sight while fog of war is on, and seeds as long as the stage is 0. Reaching
// spreadsPerStage sets stage 1, which ends the seeding for good but leaves the sight.
void VegetationManager::updateLupulus(int32_t index, VegRecord& r, const VegKindDef& def) {
    if (gGameSession.fogOfWar != 0) gPathFinder.applyStandingSightStamp(r.tileX, r.tileY, LUPULUS_SIGHT_STAMP, 0);
    const bool seen = isSeen(r);
    if (seen) ++r.timer;
    const uint32_t mode = option(GAME_OPTION_LUPULUS_MODE);
    if (r.growthStage == 0 && alienLifeOn() && seen && mode != 0) {
        if (r.spreadWait <= 0) {
            drawSpreadWait(r);
            // Mode 2 spreads about seven times as fast: a wait of 140 becomes 20.
            if (mode == 2) r.spreadWait = static_cast<int16_t>(r.spreadWait / 7);
        } else if (--r.spreadWait == 0) {
            const int32_t seed = pickSeedTile(index);
            // A failed pick or a crowded band drops this seed without counting it; the wait stands
            // at 0, so a new one is drawn on the next tick.
            if (seed != 0 && gPathFinder.nearbyPlantCount < LUPULUS_CROWDED_BAND) {
                ++r.spreadCount;
                removeAtTile(seed);
                int32_t sx = 0;
                int32_t sy = 0;
                MapView::slotToTile(seed, &sx, &sy);
                gMapGrid.spawnVegetation(sx, sy, itemIdOfKind(VEG_LUPULUS));
                if (r.spreadCount >= def.spreadsPerStage) r.growthStage = 1;
            }
        }
    }
    takeSpriteOrigin(r);
}

// Scans the five by five tiles around the plant for something that sets it off, then dies and
// damages that same square.
void VegetationManager::updatePyrocyn(VegRecord& r) {
    // The scan and the blast keep to tiles on the map: a plant by the edge
    // has part of its square off it. The diamond is convex: with its four
    // corners on it the whole square is.
    const bool squareOnMap = isDiamondTile(r.tileX - 2, r.tileY - 2) && isDiamondTile(r.tileX + 2, r.tileY - 2) &&
                             isDiamondTile(r.tileX - 2, r.tileY + 2) && isDiamondTile(r.tileX + 2, r.tileY + 2);
    const MapGrid& g = gMapGrid;
    bool triggered = false;
    for (int32_t dy = -2; dy <= 2 && !triggered; ++dy) {
        for (int32_t dx = -2; dx <= 2 && !triggered; ++dx) {
            const int32_t x = r.tileX + dx;
            const int32_t y = r.tileY + dy;
            // Away from the edge the corner test has already cleared the whole square, so the test
            // per tile is needed only near the border.
            if (!squareOnMap && !isDiamondTile(x, y)) continue;
            const int32_t slot = MapView::tileToSlot(x, y);
            // Most tiles hold no one: the records are asked only of a list.
            const int32_t peepHead = g.peepCellHead[slot];
            const int32_t robotHead = g.robotCellHead[slot];
            int32_t fly = g.flyCellHead[slot];
            // Slot 0 means an empty list, so the combined value is 0 only when all three lists are
            // empty.
            if ((peepHead | robotHead | fly) == 0) continue;
            const PeepRecord* peep = gPeepManager.peepInSlot(peepHead);
            const RobotRecord* robot = gPeepManager.robotInSlot(robotHead);
            if ((peep != nullptr && peep->hitPoints > 0) || (robot != nullptr && robot->hitPoints > 0)) {
                triggered = true;
                break;
            }
            // Each fly once: a list longer than the pool is a broken one.
            for (int32_t guard = 0; fly != 0 && guard < FLY_SLOTS; ++guard) {
                const FlyRecord* f = gFlyPool.flyInSlot(fly);
                if (f == nullptr) break;
                // Other flies pass unharmed; a living fly of this one type sets the plant off,
                // wherever it stands in the tile's list.
                if (f->type() == FLY_TYPE_PYROCYN_TRIGGER && f->hitPoints > 0) {
                    triggered = true;
                    break;
                }
                fly = f->nextInTile;
            }
        }
    }
    if (!triggered) return;
    r.state = OBJECT_DYING;
    gFlyPool.spawnExplosionWithSparks(pixelCentre(r.tileX), pixelCentre(r.tileY), 8, 2);
    // The scan stops at the first trigger, so the blast needs its own pass over all 25 tiles,
    // again leaving out those off the map.
    for (int32_t dy = -2; dy <= 2; ++dy) {
        for (int32_t dx = -2; dx <= 2; ++dx) {
            const int32_t x = r.tileX + dx;
            const int32_t y = r.tileY + dy;
            if (isDiamondTile(x, y)) gMapGrid.damageAllAtTile(MapView::tileToSlot(x, y), PYROCYN_DAMAGE);
        }
    }
}
