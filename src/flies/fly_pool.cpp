/*
 * Hands out slots for flies, fills and clears their records, and runs the occupied ones in a pass.
 * createFly and makeTrailCopy take a slot from findSlot, fill the record, link it to its tile and
 * run its type handler at once; updateAll later visits slots in ascending order and gives each
 * occupied one to runFly, which steps state, motion, handler, hazards and light. Killing only
 * marks a record, and the pass then ends it through removeFly. Tile lists start in
 * gMapGrid.flyCellHead and continue through nextInTile, so a record has to leave its list before
 * it is zeroed. The search marks that findSlot keeps hold only while slots are freed through
 * removeFly or the marks are forgotten.
 */
#include "flies/fly_pool.h"

#include <cstring>
#include <memory>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "flies/craft_words.h"
#include "flies/fly_types.h"
#include "session/game_session.h"
#include "world/map_grid.h"

FlyPool gFlyPool;

namespace {

constexpr int32_t MARKERS_COUNTED = 100;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

// The aliens that play a death of their own keep their record when killed.
void fadeStep(FlyRecord& f) {
    // The counter stops at 31 and the call after that marks the fly: from 29 it goes to 30, then
    // 31, and the third call sets FLY_REMOVED. The record itself is freed only when runFly next
    // meets that state.
    if (f.fadeCounter < 31) {
        ++f.fadeCounter;
    } else {
        f.state = FLY_REMOVED;
    }
}

// Asked by runFly for a fly whose dying() is 1: these types go on to their handler, every other
// type is removed on the spot.
bool diesByItself(int32_t typeCopy) {
    return typeCopy == 21 || typeCopy == 32 || typeCopy == 49 || typeCopy == 56 || typeCopy == 57;
}

}  // namespace

FlyPool::FlyPool() {
    // reset does not touch the route buffers, so they need their own call.
    reset();
    clearRoutes();
}

// A fly marked FLY_REMOVED still blocks its tile until the pass unlinks it, because flyInSlot
// turns away only free slots.
int32_t FlyPool::isTileBlockedByFly(int32_t tileSlot) {
    if (tileSlot < 0 || tileSlot >= MAP_TILE_COUNT) return 0;
    int32_t at = gMapGrid.flyCellHead[tileSlot];
    // A list never holds more flies than the pool; a longer walk is a loop.
    for (int32_t n = 0; at != 0 && n < FLY_SLOTS; ++n) {
        const FlyRecord* f = flyInSlot(at);
        // A link to a free or invalid slot has no successor to follow, so the walk ends as if the
        // list did.
        if (f == nullptr) return 0;
        if (f->def() != nullptr && f->def()->blocksTile != 0) return 1;
        at = f->nextInTile;
    }
    return 0;
}

// The serial tells the fly the caller meant from a later one that took over the same slot.
bool FlyPool::isBusyCraft(int32_t slot, uint32_t serial) {
    const FlyRecord* f = flyInSlot(slot);
    return f != nullptr && f->serial == serial && f->state != FLY_REMOVED && f->state != FLY_FADING &&
           f->state != FLY_FADING_MOVING && f->isBusy();
}

void FlyPool::reset() {
    // Record by record: the pool is too large for a temporary.
    for (FlyRecord& r : records) r.clear();
    std::memset(previousInTile, 0, sizeof previousInTile);
    liveCount = 0;
    forgetFreeSlotSearches();
    // The top value makes the next pass look at the whole ordinary range; that pass then sets the
    // mark from what it met.
    highWaterMark = FLY_SLOTS;
    nextFreeHint = 1;
    lastLineLength = 0;
    creating = 0;
    markerCounter = 0;
    // A new map starts without the last one's shower half fallen.
    meteorShower = MeteorShower{};
    currentFly = 0;
    lastBoltLineMs = 0;
}

void FlyPool::clearRoutes() {
    for (FlyRouteOwner& o : routeOwners) o = FlyRouteOwner{};
    std::memset(static_cast<void*>(routes), 0, sizeof routes);
}

// Effects take the first free effect slot. Ordinary flies search from the
// hint to the top of their range and then, rather than fail while lower
// slots are free, from slot 1 up to the hint.
int32_t FlyPool::findSlot(bool effect) {
    if (effect) {
        const int32_t from = effectSearchFrom > FLY_FIRST_EFFECT_SLOT ? effectSearchFrom : FLY_FIRST_EFFECT_SLOT;
        for (int32_t s = from; s < FLY_SLOTS; ++s) {
            if (records[s].state == FLY_FREE) {
                // The slot is still FLY_FREE when it is returned, so the caller has to set its
                // state at once. Everything below the new start is then taken, and removeFly
                // lowers the start again when such a slot comes free.
                effectSearchFrom = s + 1;
                return s;
            }
        }
        // Remembers that the range is full: later searches loop over nothing until a slot is freed
        // or the marks are forgotten.
        effectSearchFrom = FLY_SLOTS;
        return 0;
    }
    if (ordinaryFull) return 0;
    const int32_t hint = nextFreeHint >= 1 && nextFreeHint < FLY_FIRST_EFFECT_SLOT ? nextFreeHint : 1;
    // Slot 0 is never handed out, so 0 can mean that nothing was found.
    int32_t found = 0;
    for (int32_t s = hint; s < FLY_FIRST_EFFECT_SLOT && found == 0; ++s)
        if (records[s].state == FLY_FREE) found = s;
    for (int32_t s = 1; s < hint && found == 0; ++s)
        if (records[s].state == FLY_FREE) found = s;
    if (found == 0) {
        ordinaryFull = true;
        return 0;
    }
    // The pass and the scans stop at the mark, so it must rise to cover the new fly: slot 120
    // under a mark of 100 makes it 121.
    if (found >= highWaterMark) highWaterMark = found + 1;
    // The hint stays on the slot just given out, not the one after it, so that slot is tried first
    // next time and reused if it is free again.
    nextFreeHint = found;
    return found;
}

// Both early returns come before any random draw and before nextSerial advances, so a failed
// creation leaves those sequences as they were. The destination is adjusted for types 2 and 62
// before the record is filled, so the stored target, heightDifference and setUpFlight all work
// from the final values.
int32_t FlyPool::createFly(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t toX, int32_t toY, int32_t toZ,
                           int32_t type, int32_t parameter) {
    const FlyTypeDef* def = flyTypeDef(type);
    if (def == nullptr) return 0;
    const int32_t slot = findSlot(def->effectSlots != 0);
    if (slot == 0) return 0;
    FlyRecord& f = records[slot];
    f.clear();

    if (type == 2) {
        // Debris scatters around its destination by the cursor's value, read
        // without stepping it.
        const int32_t r = gRandomTable.mainValue;
        // Each offset is a multiple of 4 from -160 to 156 for a value that is not negative. A
        // value of 1000 gives 1000 % 80 = 40, so 0 in x, and 1000 / 256 = 3, so -148 in y.
        toX += (r % 80) * 4 - 160;
        toY += ((r / 256) % 80) * 4 - 160;
    } else if (type == 62) {
        // The target as asked for is kept before the scatter below changes toX and toY.
        f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_X) = static_cast<int16_t>(toX);
        f.typeI16(FLY_WORD_GOLF_FIRST_TARGET_Y) = static_cast<int16_t>(toY);
        // Only a remainder of 20 leaves the aim exact; otherwise each axis shifts by -40 to 39,
        // taken from the cursor's value without a second draw.
        if (gRandomTable.next() % 50 != 20) {
            const int32_t r = gRandomTable.mainValue;
            toX += r % 80 - 40;
            toY += (r / 256) % 80 - 40;
        }
        f.typeI16(FLY_WORD_GOLF_AIM_X) = static_cast<int16_t>(toX);
        f.typeI16(FLY_WORD_GOLF_AIM_Y) = static_cast<int16_t>(toY);
        // The ball is played to land 40 pixels short of the aim.
        const int32_t dx = x - toX;
        const int32_t dy = y - toY;
        // The longer axis stands for the distance. From (100, 100) to an aim of (300, 200), dx is
        // -200, dy is -100 and m is 200, so the target moves back by 40 and 20 to (260, 180). When
        // the start equals the aim m is 0, and the division must be skipped.
        const int32_t m = absolute(dx) > absolute(dy) ? absolute(dx) : absolute(dy);
        if (m != 0) {
            toX += dx * 40 / m;
            toY += dy * 40 / m;
        }
    }

    f.serial = gGameMode.nextSerial++;
    f.slot = static_cast<int16_t>(slot);
    f.createdTick = static_cast<uint32_t>(gGameMode.gameTick);
    f.parameter = static_cast<int16_t>(parameter);
    f.floatX = static_cast<float>(x);
    f.floatY = static_cast<float>(y);
    f.floatZ = static_cast<float>(z);
    f.pixelX = static_cast<int16_t>(x);
    f.pixelY = static_cast<int16_t>(y);
    f.height = static_cast<int16_t>(z);
    f.destX = static_cast<int16_t>(toX);
    f.destY = static_cast<int16_t>(toY);
    f.destZ = static_cast<int16_t>(toZ);
    f.startX = static_cast<int16_t>(x);
    f.startY = static_cast<int16_t>(y);
    f.startZ = static_cast<int16_t>(z);
    f.arcBase = static_cast<int16_t>(z);
    f.arcBaseCopy = static_cast<int16_t>(z);
    f.fadeCounter = 0;
    f.meteorAction = 0;
    // runFly turns this into FLY_LIVE on its first visit. Until then, the kills by owner or type
    // and the counts that ask for FLY_LIVE pass the fly over.
    f.state = FLY_NEW;
    f.owner = static_cast<int16_t>(owner);
    f.heightDifference = toZ - z;
    f.applyType(type);

    switch (type) {
    case 2:
        f.sprite.setProperty(PROP_ACTION, parameter % 3);
        f.sprite.setProperty(PROP_FRAME, 0);
        break;
    case 7:
        f.sprite.setProperty(PROP_ACTION, parameter);
        f.meteorAction = static_cast<int16_t>(parameter);
        f.sprite.setProperty(PROP_FRAME, gRandomTable.next() % 8);
        break;
    case 38:
    case 74: f.sprite.setProperty(PROP_ACTION, parameter); break;
    case 75: f.sprite.setProperty(PROP_FRAME, 0); break;
    default: break;
    }
    // Drawn for every type, after the type's own draws: a fly of type 7 therefore uses two values,
    // one for its frame and one here. Moving this line would change which value each gets.
    f.randomValue = gRandomTable.next();
    f.setUpFlight(x, y, z, toX, toY, toZ);

    creating = 1;
    // The fly joins its tile's list before its handler first runs. If a pass is under way and the
    // slot lies ahead of it, the fly is run again in that same pass.
    f.enterTile();
    f.updateScreenOffset();
    runTypeHandler(slot);
    creating = 0;
    return slot;
}

int32_t FlyPool::createFlyAt(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t type, int32_t parameter) {
    // Source and destination are the same point, so heightDifference is 0; types 2 and 62 can
    // still have their destination shifted by createFly.
    return createFly(owner, x, y, z, x, y, z, type, parameter);
}

int32_t FlyPool::makeTrailCopy(int32_t sourceSlot, int32_t fade) {
    if (!isFlySlot(sourceSlot) || records[sourceSlot].state == FLY_FREE) return 0;
    const FlyTypeDef* copyDef = flyTypeDef(9);
    if (copyDef == nullptr) return 0;
    const int32_t slot = findSlot(copyDef->effectSlots != 0);
    if (slot == 0) return 0;
    const FlyRecord& src = records[sourceSlot];
    FlyRecord& f = records[slot];
    f.clear();
    f.serial = gGameMode.nextSerial++;
    f.slot = static_cast<int16_t>(slot);
    f.createdTick = static_cast<uint32_t>(gGameMode.gameTick);
    // runFly turns this into FLY_FROZEN, a state in which sprites, countdown and flight are
    // skipped and the handler still runs.
    f.state = FLY_FROZEN_NEW;
    f.owner = src.owner;
    f.pixelX = src.pixelX;
    f.pixelY = src.pixelY;
    f.height = src.height;
    f.floatX = src.floatX;
    f.floatY = src.floatY;
    f.floatZ = src.floatZ;
    f.tintLevel = 0;
    f.fadeCounter = static_cast<int16_t>(fade);
    const int32_t level = src.def() != nullptr ? src.def()->trailLevel : 0;
    f.trailLevel = static_cast<int16_t>(level);
    // Scales the level by the fade in 32nds, rounding toward zero: level 16 with fade 24 gives 12.
    f.trailCopyLevel = static_cast<int16_t>(level * fade / 32);
    f.setFrozenAppearance(9, src.sprite.spriteSet, static_cast<int32_t>(src.sprite.image));
    // A copy shows its frozen image; its sprites are bound to nothing, as a
    // load binds them again.
    f.sprite.bind(nullptr);
    f.secondSprite.bind(nullptr);

    f.enterTile();
    if (f.floatX == 0.0f && f.floatY == 0.0f && f.floatZ == 0.0f) {
        f.updateScreenOffset();
    } else {
        f.updateScreenOffsetFine();
    }
    runTypeHandler(slot);
    return slot;
}

void FlyPool::removeFly(int32_t slot) {
    FlyRecord& f = records[slot];
    // Unlinking comes first because clear wipes the tile and the link it depends on.
    f.unlinkFromTile();
    if (slot >= FLY_FIRST_EFFECT_SLOT) {
        // Without this the freed slot would lie below the search start and stay unused until the
        // marks are next forgotten.
        if (slot < effectSearchFrom) effectSearchFrom = slot;
    } else {
        ordinaryFull = false;
    }
    // A bike taken off the map mid-ride must not keep its rider inside.
    f.setDownBikeRider();
    // The holdings are read from the record, so they must be given up before clear.
    releaseCraftHoldings(f);
    f.clear();
}

void FlyPool::freeFly(int32_t slot) {
    if (!isFlySlot(slot)) return;
    removeFly(slot);
}

// The record stays linked and readable until the pass reaches it, so a caller walking a tile list
// can kill the fly it stands on and still follow nextInTile. freeFly gives no such grace.
void FlyPool::killFly(int32_t slot) {
    if (!isFlySlot(slot) || records[slot].state == FLY_FREE) return;
    records[slot].state = FLY_REMOVED;
    records[slot].holdCounter = 10;
}

void FlyPool::killFliesOfOwner(int32_t owner) {
    // Flies that are new, frozen or already fading do not match, and holdCounter stays as it is,
    // unlike in killFly.
    for (int32_t s = 1; s < FLY_SLOTS; ++s)
        if (records[s].state == FLY_LIVE && records[s].owner == owner) records[s].state = FLY_REMOVED;
}

void FlyPool::killFliesOfType(int32_t type) {
    for (int32_t s = 1; s < FLY_SLOTS; ++s)
        if (records[s].state == FLY_LIVE && records[s].typeCopy() == type) records[s].state = FLY_REMOVED;
}

int32_t FlyPool::countLiveOfTypeWithParent(int32_t parent, int32_t type) const {
    int32_t n = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT; ++s) {
        const FlyRecord& f = records[s];
        if (f.state == FLY_LIVE && f.typeCopy() == type &&
            f.typeI16(FLY_WORD_PARENT_SLOT) == parent)
            ++n;
    }
    return n;
}

int32_t FlyPool::getNthMarker68Position(int32_t* tileX, int32_t* tileY, int32_t n) {
    int32_t found[MARKERS_COUNTED];
    int32_t count = 0;
    for (int32_t s = 1; s < FLY_FIRST_EFFECT_SLOT && count < MARKERS_COUNTED; ++s)
        if (records[s].state == FLY_LIVE && records[s].typeCopy() == 68) found[count++] = s;
    if (count == 0) return 0;
    // With three markers, n of 2 takes the second in slot order, while 0 or 5 falls back to a
    // draw. The random table is stepped only in that fallback.
    const int32_t pick = n >= 1 && n <= count ? n - 1 : gRandomTable.next() % count;
    *tileX = records[found[pick]].tileX;
    *tileY = records[found[pick]].tileY;
    return 1;
}

int32_t FlyPool::damageFly(int32_t slot, int32_t amount) {
    if (!isFlySlot(slot) || records[slot].state == FLY_FREE) return 0;
    return records[slot].takeDamage(amount, -1);
}

FlyRecord* FlyPool::flyInSlot(int32_t slot) {
    return isFlySlot(slot) && records[slot].state != FLY_FREE ? &records[slot] : nullptr;
}

const FlyRecord* FlyPool::flyInSlot(int32_t slot) const {
    return isFlySlot(slot) && records[slot].state != FLY_FREE ? &records[slot] : nullptr;
}

void FlyPool::updateAll() {
    // Every tenth cycle step the search goes back to the bottom, so low slots freed since then are
    // filled again and the occupied range stays short.
    if (gGameSession.cycleStep % 10 == 0) nextFreeHint = 1;
    // Per-player tallies start over with each pass, so a reader in the middle of one sees a
    // partial litter count.
    for (int32_t p = 1; p < FLY_OWNERS; ++p) {
        gGameSession.players[p].cleanliness = 200;
        gGameSession.players[p].litterCount = 0;
    }
    gGameSession.liveWaspCount = 0;
    liveCount = 0;
    markerCounter = 1;
    forgetFreeSlotSearches();

    int32_t running = 0;
    for (int32_t slot = 1; slot < FLY_SLOTS; ++slot) {
        // Past the highest ordinary fly the rest of the ordinary range is
        // empty; a creation during the pass may raise the mark.
        const int32_t mark = highWaterMark > FLY_FIRST_EFFECT_SLOT ? FLY_FIRST_EFFECT_SLOT : highWaterMark;
        // With a mark of 150 the loop jumps from slot 149 to 2000. The mark is read on every turn
        // because findSlot may raise it, and a mark of 0 matches no slot, so the whole range is
        // walked.
        if (slot == mark) slot = FLY_FIRST_EFFECT_SLOT;
        currentFly = slot;
        if (records[slot].state == FLY_FREE) continue;
        ++liveCount;
        // Noted before runFly, so a fly that is freed during its own turn still holds the mark up
        // until the next pass.
        if (slot < FLY_FIRST_EFFECT_SLOT) running = slot + 1;
        runFly(slot);
    }
    highWaterMark = running;
    gGameSession.fogChanged = 0;
}

void FlyPool::runFly(int32_t slot) {
    FlyRecord& f = records[slot];
    const FlyTypeDef* def = f.def();
    // The number of runs is fixed on entry, while the later steps ask for the definition again
    // after the handler has had its turn.
    const int32_t runs = def != nullptr ? def->handlerRuns : 1;
    for (int32_t run = 0; run < runs; ++run) {
        if (f.state == FLY_FREE) return;
        bool stopped = false;
        switch (f.state) {
        // The break leaves only the switch, so a new fly moves and runs its handler in this same
        // run.
        case FLY_NEW: f.state = FLY_LIVE; break;
        case FLY_REMOVED: removeFly(slot); return;
        case FLY_FROZEN_NEW: f.state = FLY_FROZEN; break;
        case FLY_FADING:
            // Fading where it stopped: nothing else runs.
            stopped = true;
            // Stepped once per run, so a type with handlerRuns of 2 fades twice as fast.
            fadeStep(f);
            break;
        // When this step marks the fly removed, the rest of the run still takes place; the removal
        // comes with the next run or pass.
        case FLY_FADING_MOVING: fadeStep(f); break;
        default: break;
        }
        if (stopped) continue;

        if (f.dying() == 1 && !diesByItself(f.typeCopy())) {
            removeFly(slot);
            return;
        }

        if (f.state != FLY_FROZEN) {
            f.sprite.tick();
            f.secondSprite.tick();
            if (f.countdown() > 0) --f.countdown();
            const int32_t type = f.typeCopy();
            if (type == 1) ++f.height;
            // Types 1 and 10 leave no trail and take no flight step; type 1 only rises by one per
            // run.
            if (type != 1 && type != 10) {
                const FlyTypeDef* d = f.def();
                // The decrement stands last in the condition, so the countdown moves only while
                // the fly is in flight and not held; a period of 3 leaves a trail on every third
                // such run. The trail is made before flightStep and so marks the place the fly is
                // leaving.
                if (f.flightTime != 0.0f && d != nullptr && d->trailType != 0 && f.holdCounter == 0 &&
                    --f.trailCountdown <= 0) {
                    f.trailCountdown = static_cast<int16_t>(d->trailPeriod);
                    makeTrail(f);
                }
                if (f.holdCounter == 0) f.flightStep();
            }
        }

        runTypeHandler(slot);
        // The handler may have freed the record, and nothing below may work on a cleared one.
        if (f.state == FLY_FREE) return;
        if (f.maxHitPoints != 0) f.applyCellHazards();
        const FlyTypeDef* d = f.def();
        // Only the last run stamps light, so a type that runs several times per tick lights the
        // cell it ends on.
        if (run == runs - 1 && d != nullptr && d->light == 1) gMapGrid.stampLight(f.cell, 0);
    }
}

// Needs a definition with a trailType other than 0, which runFly checks before the call.
void FlyPool::makeTrail(FlyRecord& f) {
    const int32_t trail = f.def()->trailType;
    const int32_t type = f.typeCopy();
    if (trail == 9) {
        if (type == 52) {
            makeTrailCopy(f.slot, 24);
        } else if (type == 5) {
            // The cargo droid names no trail, so this waits for a type that does.
            if (f.headingSpeed > 2.0f) makeTrailCopy(f.slot, f.fadeCounter);
        } else {
            makeTrailCopy(f.slot, f.fadeCounter);
        }
        return;
    }
    // For these two types the trail starts only above a level: type 25 from 33, type 42 from 13.
    if (type == 25 && f.trailCopyLevel <= 32) return;
    if (type == 42 && f.trailCopyLevel <= 12) return;
    createFlyAt(f.owner, f.pixelX, f.pixelY, f.height, trail, 0);
}

int32_t FlyPool::countFliesOfTypeInCell(int32_t cell, int32_t type) const {
    // Cell 0 counts as no cell here and gives 0.
    if (cell <= 0 || cell >= MAP_TILE_COUNT) return 0;
    int32_t n = 0;
    // A tile's list is short; the walk is bounded by the pool all the same.
    int32_t slot = gMapGrid.flyCellHead[cell];
    for (int32_t k = 0; k < FLY_SLOTS && isFlySlot(slot); ++k) {
        const FlyRecord& f = records[slot];
        if (f.state != FLY_FREE && f.state != FLY_REMOVED && f.typeCopy() == type) ++n;
        slot = f.nextInTile;
    }
    return n;
}
