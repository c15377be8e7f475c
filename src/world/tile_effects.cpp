// Small services of the map used by the units and the world tick: damage
// that lands on a tile, light around lamps, the heights things stand at,
// the once-a-second interface phase, the slow decay of the trail and
// force-field maps, and the emitter tiles of field A that now and then
// scatter fragments.
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "platform/clock.h"
#include "screens/in_game_interface.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t TYPE_CORRIDOR = 93;
constexpr int32_t SOUND_STRUCTURE_DESTROYED = 146;
constexpr int32_t PHRASE_BELOW_HALF = 194;
constexpr int32_t PHRASE_BELOW_TENTH = 195;
constexpr int32_t PHRASE_DESTROYED = 196;
// Only structures this strong have their falling strength announced.
constexpr int32_t ANNOUNCED_HIT_POINTS = 15001;
constexpr int32_t IMPACT_REBUILD_RADIUS = 9;
constexpr int32_t IMPACT_TILES = 9;  // the spiral's first nine: the 3 x 3 square
constexpr int32_t LIGHT_FIRST_ROW = 6;
constexpr int32_t LIGHT_LAST_ROW = 493;
constexpr int32_t LIGHT_REACH = 2;
constexpr int32_t GROUND_ITEM_FIRST = 3000;
constexpr int32_t STANDING_HEIGHT = 8;
constexpr int32_t RAISED_STANDING_HEIGHT = 23;
constexpr int32_t SURFACE_LIFT = 8;
constexpr uint32_t PHASE_PERIOD_MS = 1000;
constexpr int32_t PHASE_A = 80;
constexpr int32_t PHASE_B = 81;
constexpr int32_t COUNTDOWN_A_LIMIT = 180;
constexpr int32_t COUNTDOWN_B_LIMIT = 80;
constexpr uint32_t COUNTDOWN_A_PERIOD = 500;
constexpr uint32_t COUNTDOWN_B_PERIOD = 1200;
constexpr uint32_t EMITTER_PHASES = 16;
// The decay cursor's last window lies past the map and touches nothing.
constexpr int32_t DECAY_LAST_WINDOW = (MAP_TILE_COUNT / DECAY_SWEEP_SLOTS + 1) * DECAY_SWEEP_SLOTS;

bool isSlot(int32_t slot) { return slot >= 0 && slot < MAP_TILE_COUNT; }

bool isStructureSlot(int32_t s) { return s >= 1 && s < STRUCTURE_SLOTS; }

bool isGone(const StructureRecord& r) { return r.state == OBJECT_FREE || r.state == OBJECT_DYING; }

// Units stand on the raised floors of these types.
bool hasRaisedFloor(int32_t type) {
    switch (type) {
        case 2:
        case 33:
        case 34:
        case 103:
        case 111:
        case 112: return true;
        default: return false;
    }
}

// The animated command cursors step through their frames once a second.
int32_t nextCursorFrame(int32_t mode) {
    // The last frame of each run leads back to its first, as 165 to 160; the frames before it step
    // by one, and other modes stay as they are.
    switch (mode) {
        case 165: return 160;
        case 168: return 166;
        case 171: return 169;
        case 304: return 301;
        case 317: return 313;
        case 319: return 318;
        case 326: return 325;
        case 328: return 327;
        case 160:
        case 161:
        case 162:
        case 163:
        case 164:
        case 166:
        case 167:
        case 169:
        case 170:
        case 301:
        case 302:
        case 303:
        case 313:
        case 314:
        case 315:
        case 316:
        case 318:
        case 325:
        case 327: return mode + 1;
        default: return mode;
    }
}

// What a hit on a structure is dealt to: the main structure of its group
// while that one lives and is no corridor; a corridor stands for itself.
// 0 when nothing takes it.
int32_t damageTarget(int32_t s) {
    const StructureRecord& r = gStructureManager.records[s];
    const int32_t main = r.linkSlots[0];
    // The serial must match too: the slot may by now hold a newer structure that has nothing to do
    // with this group.
    const bool mainLives = isStructureSlot(main) && gStructureManager.records[main].state != OBJECT_FREE &&
                           gStructureManager.records[main].serial == r.linkSerials[0];
    // With no living main structure a corridor takes the hit itself and any other type takes none.
    if (!mainLives) return r.kindCopy == TYPE_CORRIDOR ? s : 0;
    return gStructureManager.records[main].kindCopy == TYPE_CORRIDOR ? s : main;
}

}  // namespace

// Finds the structure on the tile, passes the hit to the record damageTarget names, then handles
// sound, speech and marks. 0 means no structure, no amount or an attacker who is not hostile; 1
// also comes back when the structure is gone or nothing takes the damage; after a real hit it is
// takeDamage's result.
int32_t MapGrid::damageStructureAtTile(int32_t slot, int32_t, int32_t, int32_t amount, int32_t, int32_t attacker,
                                       int32_t, int32_t force) {
    if (amount == 0 || !isSlot(slot)) return 0;
    if ((tileFlags[slot] & TILE_ANY_STRUCTURE) == 0 && structureIndex[slot] == 0) return 0;
    int32_t s = networkStructureIndex[slot] != 0 ? networkStructureIndex[slot] : structureIndex[slot];
    if (!isStructureSlot(s)) s = 0;
    StructureRecord& hit = gStructureManager.records[s];
    if (isGone(hit)) return 1;
    const int32_t target = damageTarget(s);
    if (target == 0) return 1;
    StructureRecord& t = gStructureManager.records[target];
    if (t.hitPoints <= 0 || hit.hitPoints <= 0) return 1;
    // Hostility goes by the owner of the piece struck, not by that of the main structure.
    if (gSkirmishPlayers.areHostileOrForced(hit.owner, attacker, force) == 0) return 0;

    // Read before takeDamage changes it; the warnings need both values to see a limit being
    // crossed.
    const int32_t before = t.hitPoints;
    const int32_t destroyed = t.takeDamage(amount, attacker);
    // The warnings are the local player's to hear; the damage is the same on
    // every machine.
    const bool local = hit.owner == gMultiplayerManager.localPlayer;
    const StructureTypeDef* def = structureTypeDef(t.kindCopy);
    const int32_t name = def != nullptr ? def->nameTextId : 0;
    if (destroyed != 0) {
        gSoundEffectManager.playAt(t.tileX, t.tileY, SOUND_STRUCTURE_DESTROYED);
        if (local) gSpeechManager.queueTwoPhrases(name, PHRASE_DESTROYED);
    } else if (local && t.kindCopy != TYPE_CORRIDOR && t.maxHitPoints >= ANNOUNCED_HIT_POINTS) {
        // 64 bits keep the doubling from overflowing. With a maximum of 20000, a fall from 10500
        // to 9500 announces half and one from 2100 to 1900 announces a tenth; a fall from 10500 to
        // 1500 crosses both and speaks only the first.
        const int64_t max = t.maxHitPoints;
        const int32_t tenth = t.maxHitPoints / 10;
        if (2 * static_cast<int64_t>(before) >= max && 2 * static_cast<int64_t>(t.hitPoints) < max) {
            gSpeechManager.queueTwoPhrases(name, PHRASE_BELOW_HALF);
        } else if (before >= tenth && t.hitPoints < tenth) {
            gSpeechManager.queueTwoPhrases(name, PHRASE_BELOW_TENTH);
        }
    }
    damageMark[slot] = 1;
    gPathFinder.spreadDamageMarks(target, slot);
    if (hit.owner >= 0 && hit.owner < MAP_PLAYERS) gStructureManager.statsDirty[hit.owner] = 1;
    return destroyed;
}

// Only the first fly, peep and robot of the tile's lists are hurt, then the plant and the
// structure. The tests are independent, so a kind that is missing or dead does not shield the
// next.
void MapGrid::damageAllAtTile(int32_t slot, int32_t amount) {
    if (!isSlot(slot)) return;
    const FlyRecord* fly = gFlyPool.flyInSlot(flyCellHead[slot]);
    if (fly != nullptr && fly->state != FLY_REMOVED && fly->dead == 0) gFlyPool.damageFly(flyCellHead[slot], amount);
    PeepRecord* peep = gPeepManager.peepInSlot(peepCellHead[slot]);
    if (peep != nullptr && peep->dead == 0 && peep->state != PEEP_TO_DELETE) peep->takeDamage(amount, -1);
    RobotRecord* robot = gPeepManager.robotInSlot(robotCellHead[slot]);
    if (robot != nullptr && robot->dead == 0 && robot->state != PEEP_TO_DELETE) robot->takeDamage(amount, -1);
    const int32_t veg = vegIndex[slot];
    if (veg >= 1 && veg < GROUND_ITEM_FIRST) {
        VegRecord* plant = gVegetationManager.recordInSlot(veg);
        if (plant != nullptr) plant->takeDamage(amount, -1);
    }
    const int32_t s = structureIndex[slot];
    if (!isStructureSlot(s)) return;
    const StructureRecord& r = gStructureManager.records[s];
    // The hit is sent to the structure's own cell, so any damageMark falls there and not on the
    // tile given. With no attacker to judge hostility by, force is 1.
    if (r.dead == 0) damageStructureAtTile(r.cell, r.tileX, r.tileY, amount, 0, -1, 0, 1);
}

void MapGrid::damageStructures3x3(int32_t slot, int32_t x, int32_t y, int32_t amount, int32_t attacker, int32_t force) {
    if (!isSlot(slot)) return;
    // From a tile inside the map's edges all nine lie on the map; no
    // structure stands on an edge tile.
    if ((tileFlags[slot] & TILE_OFF_MAP) == 0) {
        const int32_t row = MapView::rowOfSlot(slot);
        int32_t at = slot;
        int32_t atRow = row;
        for (int32_t n = 0; n < IMPACT_TILES; ++n) {
            // at and atRow carry over from one step to the next. Nothing remembers which
            // structures were struck: one that covers all nine tiles is dealt the amount up to
            // nine times, so 50 can come to 450.
            stepToNthTile(0, n, &at, &atRow, slot, row);
            damageStructureAtTile(at, MapView::xOfSlot(at, atRow), atRow, amount, 0, attacker, 0, force);
        }
    }
    gPathFinder.markRebuildArea(IMPACT_REBUILD_RADIUS, x, y);
}

void MapGrid::stampLight(int32_t slot, int32_t) {
    if (gMapView.lastTickOfFrame == 0 || !isSlot(slot)) return;
    const int32_t y = MapView::rowOfSlot(slot);
    if (y < LIGHT_FIRST_ROW || y > LIGHT_LAST_ROW) return;
    gMapView.lightOrMarksSet = 1;
    gMapView.noteLitSlot(slot);
    lightSquare(slot);
}

void MapGrid::lightSquare(int32_t slot) {
    if (!isSlot(slot)) return;
    const int32_t y = MapView::rowOfSlot(slot);
    if (y < LIGHT_FIRST_ROW || y > LIGHT_LAST_ROW) return;
    const int32_t x = MapView::xOfSlot(slot, y);
    for (int32_t dy = -LIGHT_REACH; dy <= LIGHT_REACH; ++dy) {
        for (int32_t dx = -LIGHT_REACH; dx <= LIGHT_REACH; ++dx) {
            // Near a row's end the square reaches past it: those tiles are
            // not there, and the next row's are not this lamp's.
            if (!isDiamondTile(x + dx, y + dy)) continue;
            // The step count is 0 at the lamp and 4 at a corner such as (2, 2), which gets
            // LIGHT_CENTRE + 4 * LIGHT_STEP. The value overwrites what was there, so where two
            // lamps overlap the later one counts.
            const int32_t steps = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
            light[MapView::tileToSlot(x + dx, y + dy)] = static_cast<uint8_t>(LIGHT_CENTRE + LIGHT_STEP * steps);
        }
    }
}

// The higher of the ground item and the structure counts, plus 8: an item of 12 with a structure
// of 20 gives 28, with one of 10 it gives 20.
int32_t MapGrid::getSurfaceHeight(int32_t slot) const {
    if (!isSlot(slot)) return SURFACE_LIFT;
    int32_t h = 0;
    // The flag alone is not enough: the index must also be 3000 or more, or the subtraction would
    // go below 0.
    if ((tileFlags[slot] & TILE_ITEM) != 0 && vegIndex[slot] >= GROUND_ITEM_FIRST) {
        h = gVegetationManager.groundItemHeight(vegIndex[slot] - GROUND_ITEM_FIRST);
    }
    const int32_t s = structureIndex[slot];
    if (isStructureSlot(s)) {
        const StructureTypeDef* def = structureTypeDef(gStructureManager.records[s].kindCopy);
        if (def != nullptr && def->height > h) return def->height + SURFACE_LIFT;
    }
    return h + SURFACE_LIFT;
}

int32_t MapGrid::getStandingHeight(int32_t slot) const {
    if (!isSlot(slot)) return STANDING_HEIGHT;
    const int32_t s = structureIndex[slot];
    if (isStructureSlot(s) && hasRaisedFloor(gStructureManager.records[s].kindCopy)) return RAISED_STANDING_HEIGHT;
    return STANDING_HEIGHT;
}

void MapGrid::tickAnimationPhases() {
    const uint32_t now = platform::nowMs();
    if (now - phaseStamp < PHASE_PERIOD_MS) return;
    // The stamp is set to now and not moved on by 1000, so a long pause yields one step, not
    // several.
    phaseStamp = now;
    animationPhase = animationPhase == PHASE_A ? PHASE_B : PHASE_A;
    int32_t& mode = gInGameInterface.commandMode;
    if (mode >= ANIMATED_CURSOR_FIRST && mode <= ANIMATED_CURSOR_LAST) mode = nextCursorFrame(mode);
}

// Each call works on one window of DECAY_SWEEP_SLOTS tiles and brings the trail and force-field
// values there one step closer to 0. A force field may have either sign: -3 needs three sweeps of
// the whole map to fade.
void MapGrid::tickTileDecay() {
    const int32_t from = decaySweepCursor < 0 ? 0 : decaySweepCursor;
    const int32_t to = from + DECAY_SWEEP_SLOTS < MAP_TILE_COUNT ? from + DECAY_SWEEP_SLOTS : MAP_TILE_COUNT;
    for (int32_t s = from; s < to; ++s) {
        if (trailMap[s] > 0) --trailMap[s];
        if (forceField[s] > 0) {
            --forceField[s];
        } else if (forceField[s] < 0) {
            ++forceField[s];
        }
    }
    // If the map had 1000 tiles and a window 300, the cursor would go 0, 300, 600, 900, 1200 and
    // back to 0; at 1200 from is past to and the loop does nothing.
    decaySweepCursor = decaySweepCursor >= MAP_TILE_COUNT ? 0 : decaySweepCursor + DECAY_SWEEP_SLOTS;
}

void MapGrid::collectEmitterTiles() {
    // Rebuilt from nothing, in slot order; once the list is full, later emitters are left out.
    emitterCount = 0;
    for (int32_t s = 0; s < MAP_TILE_COUNT && emitterCount < EMITTER_SLOTS; ++s) {
        if ((tileFlags[s] & TILE_EMITTER) != 0 && (tileFlags[s] & TILE_OFF_MAP) == 0) emitterSlots[emitterCount++] = s;
    }
}

void MapGrid::tickAmbientEvents() {
    // One draw serves both countdowns and is made on each call, whatever comes of it.
    const uint32_t r = static_cast<uint32_t>(gRandomTable.next());
    // Counted without a sign, so that no count a file brings can overflow.
    const uint32_t c = static_cast<uint32_t>(emitterTickCounter) + 1u;
    emitterTickCounter = static_cast<int32_t>(c);
    // A countdown restarts when the draw and the counter agree modulo its period. With c at 1234
    // and r at 734 both leave 234, so A is set to 734 % 180 = 14 and then drops to 13 in this same
    // tick.
    if (r % COUNTDOWN_A_PERIOD == c % COUNTDOWN_A_PERIOD) {
        emitterCountdownA = static_cast<int32_t>(r % COUNTDOWN_A_LIMIT);
    }
    if (r % COUNTDOWN_B_PERIOD == c % COUNTDOWN_B_PERIOD) {
        emitterCountdownB = static_cast<int32_t>(r % COUNTDOWN_B_LIMIT);
    }
    if (emitterCountdownA > 0) --emitterCountdownA;
    if (emitterCountdownB > 0) --emitterCountdownB;

    const uint32_t phase = c % EMITTER_PHASES;
    const int32_t count = emitterCount < EMITTER_SLOTS ? emitterCount : EMITTER_SLOTS;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = emitterSlots[i];
        if (!isSlot(slot)) continue;
        // Spreads the emitters over 16 ticks: a variant of 37 gives 18 and then 2, so that tile
        // has its turn when c % 16 is 2.
        if (static_cast<uint32_t>(tileVariant[slot] / 2) % EMITTER_PHASES != phase) continue;
        // Seen by anyone: both machines fire the same fragments.
        if (sharedFog(slot) >= FOG_EMITTER_VISIBLE) continue;
        if (structureIndex[slot] != 0 || networkStructureIndex[slot] != 0) continue;
        const int32_t y = MapView::rowOfSlot(slot);
        const int32_t x = MapView::xOfSlot(slot, y);
        gFlyPool.scatterFragments(x * 8 + 4, y * 8 + 4, 0, 0);
    }
}

// Puts each value that is out of its range back to 0 and returns how many it changed, from 0 to 4.
int32_t MapGrid::repairTileEffectsAfterLoad() {
    int32_t changed = 0;
    const auto repair = [&changed](int32_t& value, bool ok) {
        if (ok) return;
        value = 0;
        ++changed;
    };
    repair(emitterTickCounter, emitterTickCounter >= 0);
    repair(emitterCountdownA, emitterCountdownA >= 0 && emitterCountdownA < COUNTDOWN_A_LIMIT);
    repair(emitterCountdownB, emitterCountdownB >= 0 && emitterCountdownB < COUNTDOWN_B_LIMIT);
    // The sweep moves in whole windows from 0, so the cursor has to be a multiple of the window;
    // the last one, past the map, is accepted because the sweep itself can stop there.
    repair(decaySweepCursor,
           decaySweepCursor >= 0 && decaySweepCursor <= DECAY_LAST_WINDOW && decaySweepCursor % DECAY_SWEEP_SLOTS == 0);
    return changed;
}
