// The two laser guns: the auto laser, which opens, aims and fires on its
// own, and the hi-power laser, which a colonist works through a 240-tick
// charge cycle. Each draws its supply from the weapon cells placed with it.
#include <cstdint>
#include <cstdlib>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "structures/defence.h"
#include "structures/structure_manager.h"
#include "world/map_view.h"

using namespace defence;

namespace {

// Runs two structure guns tick by tick, from finding a target to counting each shot against a
// weapon cell. A search result goes into the record as kind, slot and serial; tracking may clear
// it again, so the kind is tested anew after tracking, and 0 means no target. The housing must be
// fully open, and the gun must then face the aim point at the wanted elevation, before a tick can
// fire. Hit chances come from the simulation's random table while beam flicker draws from the
// view's own generator, and the two must stay apart.
constexpr int32_t HOUSING_CLOSED = 0;
constexpr int32_t HOUSING_OPENING = 1;
constexpr int32_t HOUSING_OPEN = 2;
constexpr int32_t HOUSING_CLOSING = 3;
constexpr int32_t HOUSING_OPEN_FACING = 68;
constexpr int32_t GUN_READY_ACTION = 3;
constexpr int32_t GUN_READY_FACING = 162;

constexpr int32_t SOUND_OPENING = 80;
constexpr int32_t SOUND_CLOSING = 81;
constexpr int32_t SOUND_FIRST_SHOT = 82;
constexpr int32_t SOUND_BURST = 83;

constexpr int32_t SUPPLY_GOODS = 7;
constexpr int32_t CELL_SHOTS = 2000;  // what the cells are told a unit lasts
constexpr int32_t AUTO_SHOTS_PER_UNIT = 2000;
constexpr int32_t HI_POWER_SHOTS_PER_UNIT = 500;
constexpr int32_t AUTO_IDLE_TICKS = 400;
constexpr int32_t SEARCH_TICKS = 20;
constexpr int32_t SIGHT_CHECK_TICKS = 20;

constexpr int32_t WORKING_ACTIVITY_A = 225;
constexpr int32_t WORKING_ACTIVITY_B = 226;
constexpr int32_t GUNNERY_TRAINING = 149;
constexpr int32_t HI_POWER_TOP = 190;
constexpr int32_t CHARGE_CYCLE = 240;
constexpr int32_t CHARGE_SOUND_AT = 120;
constexpr int32_t FIRE_FROM = 160;
constexpr int32_t GLOW_WINDOW = 40;
constexpr int32_t VOICE_HIT_FIRST = 64;
constexpr int32_t VOICE_MISS_FIRST = 67;

// The % operator keeps the sign of its left side, so a negative remainder is lifted by m into 0 to
// m - 1: -3 with m = 20 returns 17.
int32_t positiveMod(int64_t v, int32_t m) {
    const int64_t r = v % m;
    return static_cast<int32_t>(r < 0 ? r + m : r);
}

// The sight test runs once per 20 ticks, on a tick of the gun's own.
bool sightCheckTick(const StructureRecord& r) {
    // Guns with different random values mostly test on different ticks, which spreads the cost: a
    // value of 47 gives 7, so that gun tests on ticks 7, 27, 47 and so on.
    return positiveMod(gGameMode.gameTick, SIGHT_CHECK_TICKS) == positiveMod(r.randomValue, SIGHT_CHECK_TICKS);
}

// Reads the finder's result fields, so it must follow a successful search with no other search in
// between. targetX, targetY and targetZ are not set here; both guns call trackTarget before they
// read them.
void takeNewTarget(StructureRecord& r) {
    const PathFinder& f = gPathFinder;
    r.targetKind = static_cast<int16_t>(f.bestTargetKind);
    r.targetSlot = static_cast<int16_t>(f.bestTargetIndex);
    r.targetSerial = static_cast<uint32_t>(f.bestTargetSerial);
    r.aimOffsetX = 0;
    r.aimOffsetY = 0;
}

int32_t searchFrom(const StructureRecord& r, int32_t minLevel, int32_t maxLevel, int32_t maxFlyHeight,
                   int32_t attackerKind, int32_t attackerSlot) {
    // Both tests are needed: a kind of 0 would read as no target once copied into the record.
    return gPathFinder.findBestVisibleTarget(r.owner, static_cast<int32_t>(r.centreCell), minLevel, maxLevel,
                                             maxFlyHeight, attackerKind, attackerSlot) == 1 &&
           gPathFinder.bestTargetKind > 0;
}

int32_t groundDistance(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The larger axis difference, not the straight line: from (0, 0) to (30, 40) it gives 40.
    return std::max(std::abs(x1 - x0), std::abs(y1 - y0));
}

// One shot on the gun and on its cell; past the unit's shots the cell
// gives up its unit.
void countShot(StructureRecord& gun, int32_t cellSlot, int32_t shotsPerUnit) {
    StructureRecord* cell = gStructureManager.structureAt(cellSlot);
    ++gun.stockCount;
    if (cell != nullptr) ++cell->stockCount;
    // The gun's own count decides, and the cell's runs beside it. The test is strict, so with 2000
    // shots per unit the 2001st shot takes the unit and both counts start again at 0. With no cell
    // the gun's count still runs and wraps.
    if (gun.stockCount <= shotsPerUnit) return;
    gun.stockCount = 0;
    if (cell != nullptr) {
        cell->takeGoods(SUPPLY_GOODS, 1);
        cell->stockCount = 0;
    }
}

// Housing and gun through closed, opening, open, closing; 1 while open.
bool runHousing(StructureRecord& r, AnimObject& housing, AnimObject& gun) {
    switch (action(housing)) {
    case HOUSING_CLOSED:
        start(housing, HOUSING_OPENING);
        gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_OPENING);
        r.burstCount = 0;
        return false;
    case HOUSING_OPENING:
        if (ended(housing)) {
            // Gun and housing get a fixed pose here, so aiming starts from a known facing. The gun
            // may fire from the next tick at the earliest, as this one still returns false.
            start(housing, HOUSING_OPEN);
            face(housing, HOUSING_OPEN_FACING);
            start(gun, GUN_READY_ACTION);
            face(gun, GUN_READY_FACING);
        }
        return false;
    case HOUSING_OPEN: return true;
    case HOUSING_CLOSING:
        // A closed housing rests in this action with its animation ended, so a new call for the
        // gun reopens it from here. A closing under way is played out first.
        if (ended(housing)) {
            start(housing, HOUSING_OPENING);
            gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_OPENING);
        }
        return false;
    default: return false;
    }
}

void closeHousing(StructureRecord& r, AnimObject& housing, AnimObject& gun) {
    const int32_t a = action(housing);
    // An opening still under way is left to finish; the callers ask again on later ticks. A
    // housing already closing or closed is ignored, so the closing sound plays once.
    if (a != HOUSING_OPEN && !(a == HOUSING_OPENING && ended(housing))) return;
    start(housing, HOUSING_CLOSING);
    gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_CLOSING);
    start(gun, 0);
    r.burstCount = 0;
}

// The sounds of one more shot of the burst.
void burstSounds(StructureRecord& r, bool firstSound) {
    if (firstSound && r.burstCount == 0) gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_FIRST_SHOT);
    ++r.burstCount;
    // Sounds on shots 7, 15, 23 and so on, every eighth of a burst. The hi-power laser passes
    // false for firstSound because it plays that sound itself during the charge.
    if (r.burstCount % 8 == 7) gSoundEffectManager.playAt(r.tileX, r.tileY, SOUND_BURST);
}

// dx and dy are filled in even when drawn is false, and the hi-power laser's glow relies on that.
// The other fields count only when drawn is true.
struct BeamDraw {
    bool drawn = false;
    int32_t dx = 0, dy = 0, x = 0, y = 0, z = 0, jitter = 0;
};

// Where this tick's beam goes. Only the view's own generator is drawn, and
// only while the view's lights are on: nothing of it reaches the simulation.
BeamDraw beamFor(StructureRecord& r, AnimObject& gun, int32_t originX, int32_t originY, int32_t aimX,
                 int32_t aimY) {
    BeamDraw b;
    barrelOffset(gun, originX, originY, &b.dx, &b.dy);
    if (gMapView.lightEffects == 0) return b;
    const int32_t value = static_cast<int32_t>(gPresentationRandom.next() & 0x7fff);
    // Drops about one beam in five, which makes it flicker.
    if (value % 5 == 3) return b;
    const int32_t jitter = beamJitter(r, value);
    b.drawn = true;
    // The two divisors take different parts of the jitter, so the axes move separately, each by -3
    // to 2 pixels. A jitter of 1000 gives 125 % 6 - 3 = 2 in x and 7 % 6 - 3 = -2 in y.
    b.x = aimX + (jitter / 8) % 6 - 3;
    b.y = aimY + (jitter / 128) % 6 - 3;
    b.z = r.targetZ;
    b.jitter = jitter;
    return b;
}

}  // namespace

// Each tick first settles the housing, then the target, then the shot. A target found on this tick
// only starts the housing on the next one, because open is set from the target held at the start.
void StructureRecord::runAutoLaser() {
    StructureManager& m = gStructureManager;
    const int32_t cell = takeSupplyCell(2, CELL_SHOTS, false);
    AnimObject* housing = m.validPart(*this, 0);
    AnimObject* gun = m.validPart(*this, 1);
    if (housing == nullptr || gun == nullptr) return;

    bool open = false;
    if (targetKind == 0) {
        const int32_t a = action(*housing);
        if (a == HOUSING_CLOSED || a == HOUSING_CLOSING) {
            idleTimer = 0;
        } else if (a == HOUSING_OPEN || (a == HOUSING_OPENING && ended(*housing))) {
            // The countdown runs only while the housing stands open without a target. Each tick
            // with a target sets it back to 400, so short gaps between targets do not close the
            // gun.
            if (idleTimer > 0) --idleTimer;
            if (idleTimer <= 0) {
                idleTimer = 0;
                closeHousing(*this, *housing, *gun);
            }
        }
    } else {
        // A gun that stops operating drops its target, and the zeroed timer lets the idle branch
        // close an open housing on the next tick without the 400-tick wait.
        if (operating == 0) {
            idleTimer = 0;
            targetKind = 0;
            return;
        }
        idleTimer = AUTO_IDLE_TICKS;
        open = runHousing(*this, *housing, *gun);
    }

    if (targetKind != 0) {
        trackTarget(5, 30);
        if (targetKind != 0 && sightCheckTick(*this)) checkTargetInSight();
        // With the timer at 0, the first tick after the target is lost searches at once, provided
        // there is a supply cell.
        searchTimer = 0;
    } else {
        --searchTimer;
        if (searchTimer <= 0 && cell != 0) {
            searchTimer = SEARCH_TICKS;
            if (searchFrom(*this, 0, 30, -1, 4, slot)) takeNewTarget(*this);
        }
        // Without a cell no search resets the timer, so it would sink below zero; this restarts it
        // at 20 and also pulls in values above 100.
        if (searchTimer < 0 || searchTimer > 100) searchTimer = SEARCH_TICKS;
    }

    if (!open) return;
    if (targetKind != 0) trackTarget(0, 30);
    if (targetKind == 0) {
        // A target lost this tick ends the burst of a gun that faced it.
        if (facingReached(*gun)) burstCount = 0;
        return;
    }
    const int32_t aimX = targetX + aimOffsetX;
    const int32_t aimY = targetY + aimOffsetY;
    const int32_t muzzleX = tileX * 8 + 8;
    const int32_t muzzleY = tileY * 8 + 8;
    wantedElevation = static_cast<int16_t>(autoLaserElevation(targetZ, groundDistance(muzzleX, muzzleY, aimX, aimY)));
    if (aimGun(*this, *housing, *gun, aimX, aimY) == 0) return;
    // The elevation moves in steps and may lag behind the facing. Until it arrives nothing is
    // fired, and the next shot begins a new burst with its opening sound.
    if (elevation != wantedElevation) {
        burstCount = 0;
        return;
    }
    burstSounds(*this, true);
    const BeamDraw beam = beamFor(*this, *gun, 76, 117, aimX, aimY);
    if (beam.drawn) gMapView.addBeamAt(muzzleX, muzzleY, beam.dx, beam.dy, beam.x, beam.y, beam.z, 0);
    // The hit is made whether or not a beam was drawn, since the drawing depends on the view's
    // light setting.
    hitTarget(20);
    countShot(*this, cell, AUTO_SHOTS_PER_UNIT);
}

void StructureRecord::runHiPowerLaser() {
    StructureManager& m = gStructureManager;
    const int32_t muzzleX = tileX * 8 + 8;
    const int32_t muzzleY = tileY * 8 + 8;
    // The afterglow comes before every early return, so it runs out even when the worker leaves or
    // the housing closes.
    if (glowTicks > 0) {
        --glowTicks;
        if (gMapView.lightEffects != 0 && (gPresentationRandom.next() & 0x7fff) % 5 != 3)
            gMapView.addBeam(muzzleX, muzzleY, glowBeam[0], glowBeam[1], glowBeam[2], glowBeam[3], glowBeam[4], 1, 0);
    }
    const int32_t cell = takeSupplyCell(3, CELL_SHOTS, false);

    PeepRecord* worker = gPeepManager.peepInSlot(workerIndex);
    // The slot alone is not enough, as another peep may have taken it; the serial and one of the
    // two working activities must match too, or the gun forgets its worker.
    if (worker == nullptr || worker->serial != workerSerial ||
        (worker->activity != WORKING_ACTIVITY_A && worker->activity != WORKING_ACTIVITY_B)) {
        worker = nullptr;
        workerIndex = 0;
        workerSerial = 0;
    }
    if (worker != nullptr && operating == 0) worker->quitWork = 1;
    const bool workerPresent = worker != nullptr && worker->isOperatingPartObject();

    AnimObject* housing = m.validPart(*this, 1);
    AnimObject* gun = m.validPart(*this, 2);
    bool retract = false;
    if (AnimObject* seat = m.validPart(*this, 0)) {
        const PeepRecord* occupant = gPeepManager.peepInSlot(seat->userSlot);
        if (seat->userSlot == 0 || occupant == nullptr) {
            start(*seat, 0);
            burstCount = 0;
            retract = true;
        } else if (occupant->fadeLevel != 0) {
            retract = true;
        } else {
            // The action is set every tick, so the sound is tied to the change into action 1.
            if (action(*seat) != 1) gSoundEffectManager.playAt(tileX, tileY, SOUND_OPENING);
            start(*seat, 1);
        }
    }
    if (housing == nullptr || gun == nullptr) return;
    // While the gun is put away, the target and chargeTicks keep their values, so an interrupted
    // charge can go on later.
    if (retract || !workerPresent || operating == 0 || cell == 0) {
        closeHousing(*this, *housing, *gun);
        return;
    }
    if (!runHousing(*this, *housing, *gun)) return;

    // Aim and fire.
    if (targetKind != 0) {
        trackTarget(0, 40);
        if (targetKind != 0 && sightCheckTick(*this)) checkTargetInSight();
        // The search has the same height limit, but a target may climb past it afterwards.
        if (targetKind != 0 && targetZ > HI_POWER_TOP) targetKind = 0;
    } else {
        --searchTimer;
        if (searchTimer <= 0) {
            searchTimer = SEARCH_TICKS;
            if (searchFrom(*this, 0, 40, HI_POWER_TOP, 4, slot)) {
                takeNewTarget(*this);
                // Aiming goes on within this same tick, so the new target needs its position now.
                trackTarget(10, 40);
            } else {
                // Only a search that finds nothing discards the charge here. If another target is
                // found, the charge continues with the hit or miss already drawn.
                chargeTicks = 0;
            }
        }
    }
    if (targetKind == 0) return;

    const int32_t aimX = targetX + aimOffsetX;
    const int32_t aimY = targetY + aimOffsetY;
    wantedElevation = static_cast<int16_t>(hiPowerElevation(targetZ, groundDistance(muzzleX, muzzleY, aimX, aimY)));
    if (aimGun(*this, *housing, *gun, aimX, aimY) == 0 || elevation != wantedElevation) return;

    // Charge ticks pass only while the gun is on its target; turning away pauses the count. Tick 1
    // draws hit or miss for the whole charge, tick 120 sounds, ticks 160 to 239 fire, and 240
    // returns to 0.
    ++chargeTicks;
    if (chargeTicks == 1) {
        const int32_t chance = hitChance(worker->getTrainingLevel(GUNNERY_TRAINING));
        willHit = gRandomTable.next() % 100 < chance ? 1 : 0;
    }
    if (chargeTicks == CHARGE_SOUND_AT) gSoundEffectManager.playAt(tileX, tileY, SOUND_FIRST_SHOT);
    if (chargeTicks >= FIRE_FROM && chargeTicks < CHARGE_CYCLE) {
        burstSounds(*this, false);
        if (chargeTicks == FIRE_FROM) {
            // Picks one of three lines, 64 to 66 for a hit or 67 to 69 for a miss. The draw is
            // from the simulation's table, so it must happen on every machine, whoever hears the
            // line.
            const int32_t v = gRandomTable.next() % 3;
            gSpeechManager.sayPeepLine(worker->slot, (willHit != 0 ? VOICE_HIT_FIRST : VOICE_MISS_FIRST) + v, tileX,
                                       tileY);
        }
        const BeamDraw beam = beamFor(*this, *gun, 78, 223, aimX, aimY);
        const int32_t firingTick = chargeTicks;
        countShot(*this, cell, HI_POWER_SHOTS_PER_UNIT);
        if (willHit != 0) {
            if (beam.drawn) gMapView.addBeamAt(muzzleX, muzzleY, beam.dx, beam.dy, beam.x, beam.y, beam.z, 1);
            if (hitTarget(200) != 0) {
                if (firingTick - FIRE_FROM < GLOW_WINDOW) {
                    // The glow lasts up to tick 200 of the charge: a hit ending it at tick 160
                    // glows for 40 ticks, one at tick 199 for a single tick, and later ones not at
                    // all.
                    glowTicks = static_cast<int16_t>(200 - firingTick);
                    glowBeam[0] = static_cast<int16_t>(beam.dx);
                    glowBeam[1] = static_cast<int16_t>(beam.dy);
                    // The aim without the view's jitter: the record is the
                    // same on every machine.
                    glowBeam[2] = static_cast<int16_t>(aimX);
                    glowBeam[3] = static_cast<int16_t>(aimY);
                    glowBeam[4] = targetZ;
                }
                chargeTicks = 0;
            }
        } else if (beam.drawn) {
            // A miss still spends shots but never calls hitTarget. The last argument runs from 66
            // down to 47 with the jitter.
            gMapView.addBeam(muzzleX, muzzleY, beam.dx, beam.dy, beam.x, beam.y, beam.z, 1,
                             66 - (beam.jitter / 16) % 20);
        }
    }
    if (chargeTicks >= CHARGE_CYCLE) chargeTicks = 0;
}
