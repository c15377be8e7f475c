// Bikes give colonists lifts: every 24 ticks per player the idle bikes are
// matched with colonists about to walk a long straight way; a bike rides
// to its colonist along a ground route, takes the colonist in, carries
// them to where they were going, sets them down and rides home.
#include <vector>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "audio/sound_effect_manager.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "session/mission_manager.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

using namespace settlement_flies;

namespace {

// The value in busy steers tickBike: PARKED goes to FETCHING when assignBikeRides finds a
// colonist, then to RIDING at the pick-up, RETURNING after the set-down, and back to PARKED at
// home. A bike in ROLLING_OUT joins this cycle at RETURNING.
enum : uint16_t {
    BIKE_PARKED = 0,
    BIKE_FETCHING = 1,
    BIKE_RIDING = 2,
    BIKE_RETURNING = 3,
    BIKE_ROLLING_OUT = 100,
};

// Also spreads the work: player p has its turn on ticks where gameTick % 24 equals p, so a player
// number must stay below 24 to get a turn.
constexpr int32_t RIDES_EVERY = 24;
constexpr int32_t TUTORIAL_STEP_FOR_RIDES = 47;
// Tested twice, at the matching and again at the pick-up, because the colonist keeps walking while
// the bike is on its way.
constexpr int32_t SHORTEST_RIDE_STEPS = 6;
constexpr uint16_t ACTIVITY_RIDING = 26;
// The three reaches are pixels, at 8 to a tile, and are compared with the larger of the two axis
// distances, so each describes a square around the goal.
constexpr int32_t PICK_UP_REACH = 48;
constexpr int32_t SET_DOWN_REACH = 16;
constexpr int32_t PARK_REACH = 12;
constexpr int32_t SOUND_PICK_UP = 154;
constexpr int16_t RIDER_IMAGE_FLAGGED = 736;
constexpr int16_t RIDER_IMAGE_PLAIN = 234;
// The flag of a rider's kind that picks the other rider image.
constexpr int32_t RIDER_IMAGE_KIND_FLAG = 0;
constexpr int32_t ROLL_OUT_PIXELS = 80;
constexpr float PARKED_HEADING = 180.0f;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }
int32_t larger(int32_t a, int32_t b) { return a > b ? a : b; }

// Activity 26 is ACTIVITY_RIDING, so a colonist already on a bike is not matched with a second
// one.
bool takesNoRide(int32_t a) {
    return a == 26 || a == 125 || (a >= 271 && a <= 273) || (a >= 316 && a <= 318) || a >= 10000;
}

// Slot and serial are checked together, so a home whose reference is no longer live gives null;
// callers must handle that.
StructureRecord* homeOf(const FlyRecord& f) {
    if (!gStructureManager.isLiveReference(f.homeSlot, f.homeSerial)) return nullptr;
    return gStructureManager.structureAt(f.homeSlot);
}

// The serial guards against a slot that now holds another colonist: a mismatch counts as no rider.
PeepRecord* riderOf(const FlyRecord& f) {
    PeepRecord* p = gPeepManager.peepInSlot(f.typeI16(FLY_WORD_RIDER));
    return p != nullptr && p->serial == f.typeU32(FLY_WORD_RIDER_SERIAL) ? p : nullptr;
}

// Call this after setDown or any other use of the rider, since riderOf can no longer find the
// colonist once the slot and serial are zeroed.
void forgetRider(FlyRecord& f) {
    f.typeI16(FLY_WORD_RIDER) = 0;
    f.setTypeU32(FLY_WORD_RIDER_SERIAL, 0);
    f.typeI16(FLY_WORD_RIDER_IMAGE) = 0;
    f.typeI16(WORD_BIKE_RIDER_FLAG) = 0;
}

// x and y go in as the colonist's own tile and come back as the end of the straight way, still in
// tiles. Either output pointer may be null when the caller needs just the step count.
int32_t straightSteps(const PeepRecord& p, int32_t* endX, int32_t* endY) {
    int32_t steps = 0;
    int32_t x = p.tileX;
    int32_t y = p.tileY;
    p.traceStraightPath(&steps, &x, &y);
    if (endX != nullptr) *endX = x;
    if (endY != nullptr) *endY = y;
    return steps;
}

// The offset is in tiles on both axes. If the home is gone no route is planned, but busy still
// changes, and tickBike then fades the bike out.
void sendHome(FlyRecord& f, int32_t offset) {
    f.busy = BIKE_RETURNING;
    if (const StructureRecord* home = homeOf(f)) gFlyPool.planRoute(home->tileX + offset, home->tileY + offset, f.slot);
}

// Aims one and a half tiles inside the home's corner: a home at tile 10 gives 10 * 8 + 12 = 92
// pixels.
void setHomeDestination(FlyRecord& f, const StructureRecord& home) {
    f.destX = static_cast<int16_t>(home.tileX * 8 + 12);
    f.destY = static_cast<int16_t>(home.tileY * 8 + 12);
}

float inCircle(float h) {
    while (h < 0.0f) h = h + 360.0f;
    while (h >= 360.0f) h = h - 360.0f;
    return h;
}

// Turns the heading toward b by at most n degrees, the shorter way.
void turnToward(FlyRecord& f, float b, float n) {
    const float a = static_cast<float>(Geometry::angleDifference(f.heading, b));
    // Snapping to b when the rest is within one step keeps the heading from swinging back and
    // forth across it.
    if (a <= n) {
        f.heading = b;
        return;
    }
    // The step may cross the 0/360 seam: 350 plus 16 is 366, which inCircle folds to 6.
    f.heading = inCircle(Geometry::isTurnPositive(f.heading, b) != 0 ? f.heading + n : f.heading - n);
}

// x and y are pixels. The saved activity must come back, because the pick-up overwrote it with
// ACTIVITY_RIDING, which takesNoRide refuses.
void setDown(FlyRecord& f, PeepRecord& rider, int32_t x, int32_t y) {
    rider.putBackOnMap();
    rider.moveToPosition(x, y, 8);
    rider.activity = f.typeWords[WORD_BIKE_SAVED_ACTIVITY];
}

}  // namespace

// Works through the colonists in slot order and gives each suitable one the nearest bike left,
// until the bikes run out. The result is first come, first served, not the best overall pairing.
void FlyPool::assignBikeRides() {
    if (gGameMode.tutorialRunning == 1 && gTutorialController.step < TUTORIAL_STEP_FOR_RIDES) return;
    // Slots from FLY_FIRST_EFFECT_SLOT on are left out of the search, as are those at or above the
    // high water mark.
    const int32_t mark = highWaterMark < FLY_FIRST_EFFECT_SLOT ? highWaterMark : FLY_FIRST_EFFECT_SLOT;
    for (int32_t p = 1; p < FLY_OWNERS; ++p) {
        if (gGameMode.gameTick % RIDES_EVERY != p) continue;
        std::vector<int32_t> bikes;
        for (int32_t s = 1; s < mark; ++s) {
            const FlyRecord& f = records[s];
            // Bikes already fetching or returning are gathered too, so a turn may redirect them to
            // another colonist. A bike with a rider is left alone.
            if (f.state == FLY_LIVE && f.typeCopy() == TYPE_BIKE && f.owner == p && f.busy != BIKE_RIDING)
                bikes.push_back(s);
        }
        if (bikes.empty()) continue;
        for (int32_t c = 1; c < PEEP_SLOTS && !bikes.empty(); ++c) {
            PeepRecord& peep = gPeepManager.peeps[c];
            if (peep.state != PEEP_LIVE || peep.owner != p || !peep.isColonist()) continue;
            if (peep.hidden != 0 || peep.placementMode != 0 || takesNoRide(peep.activity)) continue;
            const int32_t cell = peep.cell;
            // This check must come before the two map lookups below, which use the cell as an
            // index.
            if (cell <= 0 || cell >= MAP_TILE_COUNT) continue;
            if (gMapGrid.zoneMap[cell] != 0 && (gMapGrid.tileFlags[cell] & TILE_STRUCTURE_FLOOR) != 0) continue;
            if (straightSteps(peep, nullptr, nullptr) < SHORTEST_RIDE_STEPS) continue;
            size_t best = 0;
            int64_t bestDistance = INT64_MAX;
            for (size_t k = 0; k < bikes.size(); ++k) {
                const FlyRecord& b = records[bikes[k]];
                const int64_t dx = b.pixelX - peep.pixelX;
                const int64_t dy = b.pixelY - peep.pixelY;
                const int64_t d = dx * dx + dy * dy;
                // The strict comparison keeps the earlier bike on a tie. Squared distances suffice
                // for ranking, so no root is needed.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            FlyRecord& bike = records[bikes[best]];
            // Taking the bike off the list stops a second colonist from getting it this turn. The
            // reference stays valid because it points into records, not into the list.
            bikes.erase(bikes.begin() + static_cast<std::ptrdiff_t>(best));
            bike.busy = BIKE_FETCHING;
            planRoute(peep.tileX, peep.tileY, bike.slot);
            bike.typeI16(FLY_WORD_RIDER) = static_cast<int16_t>(c);
            bike.setTypeU32(FLY_WORD_RIDER_SERIAL, peep.serial);
        }
        for (int32_t s : bikes) {
            FlyRecord& bike = records[s];
            // A fetching bike that found no match this turn is called back, as its colonist may no
            // longer qualify; parked ones stay put.
            if (bike.busy != BIKE_PARKED) sendHome(bike, 1);
        }
    }
}

// One tick runs in a fixed order: check the home, act on busy, then steer, set the speed and move
// the height by the distance to the destination that the switch left behind.
void FlyRecord::tickBike() {
    StructureRecord* home = homeOf(*this);
    // A bike with a rider is exempt, so losing the home in mid-ride does not fade it while the
    // colonist is off the map. It finishes the ride first and fades afterwards.
    if (gFlyPool.creating == 0 && busy != BIKE_RIDING) {
        if (home == nullptr) {
            state = FLY_FADING;
            return;
        }
        if (busy == BIKE_PARKED) setHomeDestination(*this, *home);
    }

    switch (busy) {
    case BIKE_PARKED:
        sprite.setProperty(PROP_ACTION, 0);
        turnToward(*this, PARKED_HEADING, 2.0f);
        headingSpeed = 0.0f;
        break;
    case BIKE_FETCHING: {
        PeepRecord* rider = riderOf(*this);
        if (rider == nullptr) {
            forgetRider(*this);
            sendHome(*this, 1);
            break;
        }
        // The destination follows the walking colonist each tick for the distance tests, while the
        // route still leads to the tile planned at the matching.
        destX = rider->pixelX;
        destY = rider->pixelY;
        if (larger(absolute(pixelX - destX), absolute(pixelY - destY)) > PICK_UP_REACH) break;
        int32_t endX = 0;
        int32_t endY = 0;
        if (straightSteps(*rider, &endX, &endY) < SHORTEST_RIDE_STEPS) {
            // Nearly there on foot: the colonist walks.
            forgetRider(*this);
            sendHome(*this, 1);
            break;
        }
        // The activity must be saved before the next line overwrites it, and the end of the walk
        // was traced above, before clearPath.
        typeWords[WORD_BIKE_SAVED_ACTIVITY] = rider->activity;
        rider->activity = ACTIVITY_RIDING;
        rider->clearPath();
        rider->takeOffMap();
        // The destination is in pixels but planRoute takes tiles, hence the factor here and the
        // plain values below.
        destX = static_cast<int16_t>(endX * 8);
        destY = static_cast<int16_t>(endY * 8);
        busy = BIKE_RIDING;
        gFlyPool.planRoute(endX, endY, slot);
        gSoundEffectManager.playAt(tileX, tileY, SOUND_PICK_UP);
        typeI16(WORD_BIKE_RIDER_FLAG) = 1;
        const PeepKindDef* kind = rider->kindDef();
        typeI16(FLY_WORD_RIDER_IMAGE) =
            kind != nullptr && kind->flags[RIDER_IMAGE_KIND_FLAG] != 0 ? RIDER_IMAGE_FLAGGED : RIDER_IMAGE_PLAIN;
        break;
    }
    case BIKE_RIDING: {
        PeepRecord* rider = riderOf(*this);
        if (larger(absolute(tileX * 8 - destX), absolute(tileY * 8 - destY)) <= SET_DOWN_REACH) {
            // The colonist is put at the destination itself, not at the bike, which may still be
            // up to 16 pixels away on either axis. With no rider left the bike simply turns home.
            if (rider != nullptr) setDown(*this, *rider, destX, destY);
            forgetRider(*this);
            sendHome(*this, 2);
            break;
        }
        // See-through in front of the bike: view state only.
        gMapGrid.markOccludersOfTile(tileX + 1, tileY + 1, 0);
        break;
    }
    case BIKE_RETURNING:
        // While creating is non-zero the check at the top is skipped, so home can still be null
        // here.
        if (home == nullptr) {
            state = FLY_FADING;
            return;
        }
        setHomeDestination(*this, *home);
        // With the destination 12 pixels in from the home's corner, tile offsets 0 to 3 pass:
        // offset 3 gives 24 - 12 = 12, offset 4 gives 20. Both offsets passed to sendHome, 1 and
        // 2, lie inside.
        if (larger(absolute(tileX * 8 - destX), absolute(tileY * 8 - destY)) <= PARK_REACH) busy = BIKE_PARKED;
        break;
    case BIKE_ROLLING_OUT:
        heading = PARKED_HEADING;
        headingSpeed = 1.0f;
        if (pixelY - startY >= ROLL_OUT_PIXELS) busy = BIKE_RETURNING;
        break;
    default: break;
    }

    // Measured after the switch, so a destination changed this tick already counts for the speed
    // and the height.
    const int32_t dx = pixelX - destX;
    const int32_t dy = pixelY - destY;
    const int64_t d2 = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    const bool moving = busy == BIKE_FETCHING || busy == BIKE_RIDING || busy == BIKE_RETURNING ||
                        busy == BIKE_ROLLING_OUT;
    if (moving) {
        gFlyPool.followRoute(slot);
        const int32_t ticks = waypointTicks;
        // The top speed falls as waypointTicks grows: 3.5 at 5 ticks, 3.0 at 15, 2.0 at 30 and 1.5
        // at 60.
        const float top = ticks < 11 ? 3.5f : ticks < 21 ? 3.0f : ticks < 41 ? 2.0f : 1.5f;
        // 1600 is 40 pixels squared. Inside that range the bike slows to 1.0 but no further, so it
        // does not stall short of its goal.
        const bool near = d2 < 1600;
        if (headingSpeed < 1.0f) {
            headingSpeed = headingSpeed + 0.3f;
        } else if (near) {
            headingSpeed = headingSpeed - 0.3f;
            if (headingSpeed < 1.0f) headingSpeed = 1.0f;
        } else {
            headingSpeed = headingSpeed + 0.3f;
            if (headingSpeed > top) headingSpeed = top;
        }

        const float b = static_cast<float>(Geometry::bearingBetweenPoints(pixelX, pixelY, waypointX, waypointY));
        const float a = static_cast<float>(Geometry::angleDifference(heading, b));
        const bool positive = Geometry::isTurnPositive(heading, b) != 0;
        // From 50 ticks on the heading jumps straight to the bearing, so a limited turn rate can
        // no longer hold the bike off its waypoint.
        if (ticks >= 50) {
            heading = b;
        } else if (a > 4.0f) {
            // Wider angles and nearness both quicken the turn: 25 degrees off turns 4 a tick when
            // far and 8 when near. Up to 4 degrees off is left uncorrected.
            const float step = a <= 10.0f ? (near ? 3.0f : 2.0f) : a <= 30.0f ? (near ? 8.0f : 4.0f) : (near ? 16.0f : 8.0f);
            turnToward(*this, b, step);
        }
        sprite.setProperty(PROP_ACTION, 0);
        if (headingSpeed > 1.5f && a >= 10.0f) sprite.setProperty(PROP_ACTION, positive ? 1 : 2);
    }

    float& vz = velocityZ;
    // Within 60 pixels of the destination the bike sinks, beyond that it rises. The speed is
    // zeroed on a change of direction, so it does not drift on the old way first.
    if (d2 < 3600) {
        if (vz > 0.0f) vz = 0.0f;
        vz = vz - 0.1f;
        if (vz < -3.5f) vz = -3.5f;
    } else {
        if (vz < 0.0f) vz = 0.0f;
        vz = vz + 0.1f;
        if (vz > 3.5f) vz = 3.5f;
    }
    floatZ = floatZ + vz;
    if (floatZ < 0.0f) floatZ = 0.0f;
    if (floatZ > 150.0f) floatZ = 150.0f;
    height = static_cast<int16_t>(flyTruncate(floatZ));
}

// Sets the rider down at the bike's current tile. busy stays BIKE_RIDING, so the bike rides on
// empty to its destination, where the null rider test lets it turn home.
void FlyRecord::setDownBikeRider() {
    if (typeCopy() != TYPE_BIKE || busy != BIKE_RIDING) return;
    PeepRecord* rider = riderOf(*this);
    if (rider == nullptr) return;
    setDown(*this, *rider, tileX * 8, tileY * 8);
    forgetRider(*this);
}
