// The flies of the settlement's leisure and upkeep: the force-field beam
// between two generators, the golf flies (the tee's marker, the ball, the
// club swing and the kart), the ambulance, the expanding ring of a weeding
// and the litter that colonists drop.
#include <cmath>

#include "app/random_table.h"
#include "app/trig.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

using namespace settlement_flies;

namespace {

// The two marks that tickForceFieldBeam writes. Where beams overlap, the high-power mark wins
// whichever beam ticks first.
constexpr int8_t FIELD_COVERED = 2;
constexpr int8_t FIELD_HIGH_POWER = -2;
constexpr int32_t GOLF_REST_HEIGHT = 8;
constexpr int32_t GOLF_PUTT_MODE = 17;
constexpr int32_t KART_LEAVES_ACTION = 55;
constexpr uint32_t TILE_STRUCTURE_OCCUPANCY = 0x400;
constexpr uint32_t TILE2_SURROUND_BITS = 0xF0000;
constexpr int32_t STEAM_CHANCE = 2000;
constexpr int32_t MAP_SIDE = 500;
constexpr float PI = 3.1415926535f;

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

bool isGolfActivity(int32_t a) { return a == 255 || a == 256 || a == 260 || a == 261; }

// The golfer (or driver) that is the fly's home, while its serial matches.
PeepRecord* golferOf(const FlyRecord& f) {
    PeepRecord* p = gPeepManager.peepInSlot(f.homeSlot);
    return p != nullptr && p->serial == f.homeSerial ? p : nullptr;
}

// A null golfer covers both an empty slot and a slot whose peep has another serial, so a newcomer
// in the same slot does not keep the fly alive.
bool stillGolfing(const FlyRecord& f) {
    const PeepRecord* p = golferOf(f);
    return p != nullptr && isGolfActivity(p->activity);
}

// Starts a leg from wherever the fly is now. Callers in tickGolfBall change the sub-state right
// after, or the leg would be launched afresh on each tick.
void legAtRest(FlyRecord& f, int32_t x, int32_t y) {
    f.launch(f.pixelX, f.pixelY, f.height, x, y, GOLF_REST_HEIGHT);
}

}  // namespace

// ---- Force-field beams ------------------------------------------------------------

void FlyRecord::tickForceFieldBeam() {
    // The beam keeps running between its two generators.
    if (arrived != 0) launch(startX, startY, startZ, destX, destY, destZ);
    const int8_t value = parameter == 0 ? FIELD_COVERED : FIELD_HIGH_POWER;
    // Marks the 3 by 3 tiles around the beam's present position, so a full run between the
    // generators marks a strip and not a single line.
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t x = tileX + dx;
            const int32_t y = tileY + dy;
            // Must come before the slot is worked out: near the edge some of the nine tiles lie
            // off the map.
            if (MapView::isOnMap(x, y) == 0) continue;
            int8_t& field = gMapGrid.forceField[MapView::tileToSlot(x, y)];
            // A high-power beam's tiles keep their mark under a plain one.
            if (value == FIELD_COVERED && field == FIELD_HIGH_POWER) continue;
            field = value;
        }
    }
}

// ---- Golf -------------------------------------------------------------------------

void FlyRecord::tickGolfMarker() {
    if (arrived == 0) return;
    // The structure that struck it no longer has a ball in flight.
    if (homeKind == FLY_TARGET_STRUCTURE && gStructureManager.isReferenceValid(homeSlot, homeSerial)) {
        StructureRecord& s = gStructureManager.records[homeSlot];
        // Clears the reference only if it still names this very fly, by slot and serial; a
        // structure that has since taken another one keeps it.
        if (s.craftIndex == slot && s.craftSerial == serial) {
            s.craftIndex = 0;
            s.craftSerial = 0;
        }
    }
    state = FLY_REMOVED;
}

void FlyRecord::tickGolfBall() {
    // The golfer is not checked during creation, but the switch below runs then too.
    if (gFlyPool.creating == 0 && !stillGolfing(*this)) {
        state = FLY_REMOVED;
        return;
    }
    const int32_t aimX = typeI16(FLY_WORD_GOLF_AIM_X);
    const int32_t aimY = typeI16(FLY_WORD_GOLF_AIM_Y);
    const int32_t holeX = typeI16(FLY_WORD_GOLF_FIRST_TARGET_X);
    const int32_t holeY = typeI16(FLY_WORD_GOLF_FIRST_TARGET_Y);
    // States 1, 3 and 6 each launch one leg and move on; 5, 9 and 100 hold the ball at rest; 7 and
    // 8 wait for a putt to arrive. States 2 and 4 do nothing here.
    switch (subState()) {
    case 1: {
        // It bounces on and comes down a little short of the aim.
        const int32_t dx = pixelX - aimX;
        const int32_t dy = pixelY - aimY;
        // The longer axis distance scales the offset, so the ball stops five pixels from the aim
        // on that axis. From (100, 50) to an aim of (120, 60), dx is -20, dy is -10 and m is 20,
        // which gives (115, 58). An m of 0 would divide by zero and is handled apart.
        const int32_t m = absolute(dx) > absolute(dy) ? absolute(dx) : absolute(dy);
        if (m == 0) {
            legAtRest(*this, aimX, aimY);
        } else {
            legAtRest(*this, aimX + dx * 5 / m, aimY + dy * 5 / m);
        }
        subState() = 2;
        break;
    }
    case 3:
        legAtRest(*this, aimX, aimY);
        subState() = 4;
        break;
    case 5:
    case 9:
    case 100:
        arrived = 1;
        height = GOLF_REST_HEIGHT;
        break;
    case 6: {
        movementMode = GOLF_PUTT_MODE;
        speed = 2.0f;
        const int32_t r = gRandomTable.next();
        // One remainder in five is a miss.
        if (r % 5 != 3) {
            legAtRest(*this, holeX, holeY);
            subState() = 7;
        } else {
            // The miss reuses the same draw for both offsets, each from -8 to 7. A draw of 1003
            // misses (remainder 3) and gives 250 % 16 - 8 = 2 and 15 % 16 - 8 = 7.
            legAtRest(*this, holeX + (r / 4) % 16 - 8, holeY + (r / 64) % 16 - 8);
            subState() = 8;
        }
        break;
    }
    case 7:
        if (arrived != 0) state = FLY_REMOVED;
        break;
    case 8:
        if (arrived == 0) break;
        // A miss that ends within two pixels on both axes still counts as holed; otherwise the
        // ball stays lying in state 9.
        if (absolute(pixelX - holeX) <= 2 && absolute(pixelY - holeY) <= 2) {
            state = FLY_REMOVED;
        } else {
            subState() = 9;
        }
        break;
    default: break;
    }
}

void FlyRecord::tickClubSwing() {
    if (gFlyPool.creating != 0) return;
    if (!stillGolfing(*this)) state = FLY_REMOVED;
}

void FlyRecord::tickGolfKart() {
    if (gFlyPool.creating != 0) return;
    if (fadeCounter != 0) {
        fadeCounter = static_cast<int16_t>(fadeCounter > 2 ? fadeCounter - 2 : 0);
    }
    PeepRecord* driver = golferOf(*this);
    // The null test has to stay first, since the other two read the driver. The kart fades out
    // here instead of vanishing at once like the ball and the club.
    if (driver == nullptr || driver->sprite.getProperty(PROP_ACTION) == KART_LEAVES_ACTION ||
        !isGolfActivity(driver->activity))
        state = FLY_FADING;
}

// ---- The ambulance ------------------------------------------------------------------

void FlyRecord::tickAmbulance() {
    int16_t& age = typeI16(FLY_WORD_AGE);
    int32_t fade = 0;
    if (age < 32) {
        fade = 32 - age;
    } else if (age > 184) {
        fade = age - 184;
    }
    if (fade < 0) fade = 0;
    // The age runs from 0 to 216: fade falls from 31 to 1 by age 31, is 0 from 32 to 184, then
    // climbs back to 31. Ages 0 and 216 would give 32 without this cap.
    if (fade > 31) fade = 31;
    fadeCounter = static_cast<int16_t>(fade);
    ++age;
    if (age > 216) state = FLY_REMOVED;
}

// ---- The expanding ring ---------------------------------------------------------------

void FlyRecord::tickExpandingRing() {
    // Grows by one each tick, so it serves as the ring's age as well as its size.
    int16_t& radius = typeI16(FLY_WORD_RING_RADIUS);
    ++radius;
    const int32_t a = radius;
    // Acts only at 1, 17, 33 and so on. The count gives both the number of points and the
    // distance: 17 means 17 points at 17 / 2 + 1 = 9 pixels. At 1 the centre alone is hit.
    if (a % 16 == 1) {
        const float r = static_cast<float>(a / 2 + 1);
        for (int32_t k = 0; k < a; ++k) {
            int32_t px = pixelX;
            int32_t py = pixelY;
            if (a != 1) {
                const float degrees = static_cast<float>(k * 360) / static_cast<float>(a);
                const float angle = degrees * PI / 180.0f;
                px = flyTruncate(static_cast<float>(pixelX) - trig::sinf(angle) * r);
                py = flyTruncate(static_cast<float>(pixelY) + trig::cosf(angle) * r);
            }
            const int32_t tx = px / 8;
            const int32_t ty = py / 8;
            if (tx < 0 || ty < 0 || tx >= MAP_SIDE || ty >= MAP_SIDE || MapView::isOnMap(tx, ty) == 0) continue;
            // Only a tile where a plant was really killed gets a puff of smoke.
            if (gVegetationManager.killPlantAtTile(MapView::tileToSlot(tx, ty)) == 0) continue;
            gFlyPool.createFly(0, px, py, height + 2, px, py, 16, TYPE_SMOKE_PUFF, 0);
        }
    }
    // With parameter 0 the fly goes at 34, after the rings of 1, 17 and 33; each further step of
    // the parameter adds one more ring.
    if (radius > 16 * parameter + 33) state = FLY_REMOVED;
}

// ---- Litter ---------------------------------------------------------------------------

void FlyRecord::tickLitter() {
    if (PlayerRecord* p = gGameSession.player(owner)) {
        if (p->cleanliness > 0) --p->cleanliness;
        ++p->litterCount;
    }
    sprite.setProperty(PROP_ACTION, 0);
    sprite.setProperty(PROP_FRAME, randomValue % 40);
    // Cell 0 and cells past the map count as off it, and this test guards the array reads below.
    const bool onMap = cell > 0 && cell < MAP_TILE_COUNT;
    const bool ground = onMap && gMapGrid.vegIndex[cell] != 0;
    const bool covered = onMap && ((gMapGrid.tileFlags[cell] & TILE_STRUCTURE_OCCUPANCY) != 0 ||
                                   (gMapGrid.tileFlags2[cell] & TILE2_SURROUND_BITS) != 0);
    // Litter on a bare or covered tile moves to a floor tile of its owner. If none is found, it is
    // removed from a bare tile but stays on a covered one.
    if (!ground || covered) {
        if (gPathFinder.findOwnFloorTile(tileX, tileY, owner) != 0) {
            const int32_t x = gPathFinder.chosenX * 8;
            const int32_t y = gPathFinder.chosenY * 8;
            // The fly leaves its old tile's list before the position changes and enters the new
            // one after it. Pixel and float positions must be set together to agree.
            unlinkFromTile();
            pixelX = static_cast<int16_t>(x);
            pixelY = static_cast<int16_t>(y);
            floatX = static_cast<float>(x);
            floatY = static_cast<float>(y);
            enterTile();
            updateScreenOffset();
        } else if (!ground) {
            state = FLY_REMOVED;
            return;
        }
    }
    // About one run in 2000 gives off steam. The draw is made whenever this point is reached, but
    // litter removed above takes none.
    if (((gRandomTable.next() ^ randomValue) % STEAM_CHANCE) == 0)
        gFlyPool.createFlyAt(owner, pixelX, pixelY, height, TYPE_LITTER_STEAM, 0);
}
