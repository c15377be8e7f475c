// The cargo droid: the flying carrier of a warehouse. It hovers over its
// home, takes its owner's droid requests, carries one unit per trip from a
// source to a destination and comes home when there is nothing to do. Its
// horizontal flight is the heading flight; it moves its height itself.
#include "app/geometry.h"
#include "audio/sound_effect_manager.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t MODE_HEADING = 16;
constexpr int32_t WAREHOUSE = 11;
constexpr int32_t ALIEN_STORAGE = 28;
constexpr int32_t CHICKEN_FARMER = 104;
constexpr int32_t ALIEN_ITEMS = 9;
constexpr int32_t CHICKENS = 16;
constexpr int32_t COLLECTION = 1;

constexpr int32_t SOUND_TAKE_OFF = 70;
constexpr int32_t SOUND_ENGINE = 71;
constexpr int32_t SOUND_DESCENT = 72;
constexpr int32_t SOUND_PICK_UP = 74;
constexpr int32_t SOUND_DROP_OFF = 75;

// The climb ends at 160, slightly below the cruise height of 165, so the last stretch is covered
// while already flying forward.
constexpr int32_t CLIMB_HEIGHT = 160;
constexpr int32_t CRUISE_HEIGHT = 165;
constexpr int32_t BOB_HEIGHT = 130;
// Used when the droid lands without a goods kind; with one, beginDescent works out the height from
// the stand spot.
constexpr int32_t HOME_LANDING_HEIGHT = 98;
constexpr int32_t PAD_TICKS = 40;

// What a landing spot came to: a point, or no free seat at an alien storage
// facility.
enum class Spot { POINT, NO_SEAT };

// Gives null when slot and serial no longer name a live structure, so callers look a structure up
// afresh instead of keeping pointers across ticks.
StructureRecord* liveStructure(int32_t slot, uint32_t serial) {
    return gStructureManager.isLiveReference(slot, serial) ? &gStructureManager.records[slot] : nullptr;
}

// Wraps one fly for one tick; the lasting state is in the fly's own fields and type words. A job
// runs idle, climb, cruise, descend and pad to the source, then climb to pad again to the
// destination, then idle. touchDown switches the target between the two legs, and onPad picks
// climb or idle by whether a goods kind is still set.
struct Droid {
    FlyRecord& f;

    int16_t& word(int32_t w) { return f.typeI16(w); }
    // Read together with loaded: a kind with loaded 0 means on the way to collect, a kind with
    // loaded 1 means delivering, and 0 means no goods job.
    int16_t& goodsKind() { return word(CRAFT_WORD_GOODS_KIND); }
    int16_t& loaded() { return word(CRAFT_WORD_LOADED); }
    int16_t& slotInWarehouse() { return word(CRAFT_WORD_WAREHOUSE_SLOT); }
    // Works as a sign, not an amount: above zero cruise speeds up, otherwise it slows down in
    // stages.
    float braking() const { return f.typeF32(CRAFT_WORD_BRAKING); }
    void setBraking(float v) { f.setTypeF32(CRAFT_WORD_BRAKING, v); }

    StructureRecord* home() { return liveStructure(f.homeSlot, f.homeSerial); }
    StructureRecord* target() { return liveStructure(f.targetSlot, f.targetSerial); }
    StructureRecord* destination() {
        return liveStructure(word(CRAFT_WORD_DESTINATION), f.typeU32(CRAFT_WORD_DESTINATION_SERIAL));
    }
    StructureRecord* source() { return liveStructure(word(CRAFT_WORD_SOURCE), f.typeU32(CRAFT_WORD_SOURCE_SERIAL)); }

    // Slot and serial must be written together, since target() rejects a pair that does not match.
    void setTarget(int32_t slot, uint32_t serial) {
        f.targetKind = FLY_TARGET_STRUCTURE;
        f.targetSlot = static_cast<int16_t>(slot);
        f.targetSerial = serial;
    }
    void targetHome() { setTarget(f.homeSlot, f.homeSerial); }
    void targetSource() { setTarget(word(CRAFT_WORD_SOURCE), f.typeU32(CRAFT_WORD_SOURCE_SERIAL)); }
    void targetDestination() {
        setTarget(word(CRAFT_WORD_DESTINATION), f.typeU32(CRAFT_WORD_DESTINATION_SERIAL));
    }

    void action(int32_t n) { f.sprite.setProperty(PROP_ACTION, n); }
    void sound(int32_t type) { gSoundEffectManager.playAt(f.tileX, f.tileY, type); }
    void remove() { f.state = FLY_REMOVED; }

    void faceTileCorner(const StructureRecord& s) { f.facePoint(s.tileX * 8, s.tileY * 8); }

    // A claim is an index word followed directly by its serial at w + 1; both are cleared as a
    // unit.
    void clearClaim(int32_t w) {
        word(w) = 0;
        f.setTypeU32(w + 1, 0);
    }
    // Deletes the requests themselves, for a job that is finished or cannot be completed.
    // releaseDroidClaims instead mostly frees them for another droid.
    void removeClaims() {
        for (int32_t w : {CRAFT_WORD_FIRST_CLAIM, CRAFT_WORD_SECOND_CLAIM}) {
            if (word(w) != 0) gGameSession.removeDroidRequest(f.owner, word(w));
            clearClaim(w);
        }
    }

    // The point over a structure where the droid lands for the job.
    Spot landingSpot(StructureRecord& s, bool withGoods, int32_t* x, int32_t* y) {
        const int32_t baseX = s.tileX * 8 + 4;
        const int32_t baseY = s.tileY * 8 + 4;
        // The pad of 32 pixels puts a droid without goods 4 tiles into a warehouse: tile 10 gives
        // 84 + 32 = 116, which is in tile 14. overHome tests for that same tile.
        if (!withGoods || goodsKind() == 0) {
            const int32_t pad = s.type() == WAREHOUSE ? 32 : 0;
            *x = baseX + pad;
            *y = baseY + pad;
            return Spot::POINT;
        }
        int32_t sx = 0;
        int32_t sy = 0;
        int32_t sz = 0;
        const StructureTypeDef* d = s.def();
        if (goodsKind() == ALIEN_ITEMS && s.type() == ALIEN_STORAGE) {
            // This takes a claim, so landingSpot with goods is not a plain query and should run
            // once per leg.
            const int32_t seat = s.claimStoredItem(&sx, &sy, &sz);
            if (seat < 0) return Spot::NO_SEAT;
            // Stored one higher so that 0 can mean no seat: seat 0 is kept as 1, and releaseSeat
            // subtracts it again.
            word(CRAFT_WORD_SEAT_CLAIM) = static_cast<int16_t>(seat + 1);
            word(CRAFT_WORD_SEAT_STRUCTURE) = s.slot;
            f.setTypeU32(CRAFT_WORD_SEAT_SERIAL, s.serial);
        } else if (goodsKind() == CHICKENS && s.type() == CHICKEN_FARMER) {
            const int32_t bay = s.claimPickupBox(&sx, &sy, &sz);
            if (bay >= 0) {
                // Bays are stored as they are, because bay 0 is valid; -1 stands for none.
                word(CRAFT_WORD_BAY) = static_cast<int16_t>(bay);
                word(CRAFT_WORD_BAY_STRUCTURE) = s.slot;
                f.setTypeU32(CRAFT_WORD_BAY_SERIAL, s.serial);
            } else {
                // No bay is ready: the farm's first spot, holding none.
                word(CRAFT_WORD_BAY) = -1;
                word(CRAFT_WORD_BAY_STRUCTURE) = 0;
                f.setTypeU32(CRAFT_WORD_BAY_SERIAL, 0);
                if (d != nullptr) {
                    sx = d->standSpot1[0];
                    sy = d->standSpot1[1];
                }
            }
        } else if (d != nullptr) {
            d->getStandSpot(goodsKind(), &sx, &sy, &sz);
        }
        *x = baseX + sx;
        *y = baseY + sy;
        if (s.type() == WAREHOUSE) addSlotOffset(x, y);
        return Spot::POINT;
    }

    // Warehouse slots form a grid two wide with 48 pixels between them: slot 3 adds 56 to both x
    // and y, slot 2 adds 8 to x and 56 to y.
    void addSlotOffset(int32_t* x, int32_t* y) {
        const int32_t slot = slotInWarehouse();
        *x += (slot % 2) * 48 + 8;
        *y += (slot / 2) * 48 + 8;
    }

    // The goods spot alone, with the warehouse offset when asked.
    void goodsSpot(const StructureRecord& s, bool slotOffset, int32_t* x, int32_t* y) {
        // Claims nothing, unlike landingSpot, so cruise can call it on each tick.
        int32_t sx = 0;
        int32_t sy = 0;
        int32_t sz = 0;
        if (const StructureTypeDef* d = s.def()) d->getStandSpot(goodsKind(), &sx, &sy, &sz);
        *x = s.tileX * 8 + 4 + sx;
        *y = s.tileY * 8 + 4 + sy;
        if (slotOffset && s.type() == WAREHOUSE) addSlotOffset(x, y);
    }

    // It sets off facing away and turns back during the cruise.
    void setOff(int32_t x, int32_t y) {
        f.startX = f.pixelX;
        f.startY = f.pixelY;
        f.destX = static_cast<int16_t>(x);
        f.destY = static_cast<int16_t>(y);
        // The heading starts opposite to the bearing: 270 becomes 450 and folds to 90.
        float h = static_cast<float>(Geometry::bearingBetweenPoints(f.pixelX, f.pixelY, x, y)) + 180.0f;
        if (h >= 360.0f) h -= 360.0f;
        f.heading = h;
        // The positive value starts the speeding-up phase; cruise turns it negative near the
        // destination.
        setBraking(0.1f);
        f.headingSpeed = 1.0f;
        f.faceTarget();
        f.busy = DROID_CRUISING;
    }

    void goHome() {
        targetHome();
        StructureRecord* h = home();
        if (h == nullptr) {
            remove();
            return;
        }
        int32_t x = 0;
        int32_t y = 0;
        // Without goods landingSpot claims nothing and cannot return NO_SEAT, so its result is not
        // tested.
        landingSpot(*h, false, &x, &y);
        setOff(x, y);
    }

    // A fresh job from nothing, else home; a seat that cannot be had sends
    // it home.
    void freshJobOrHome() {
        // The second argument 0 asks for a job without a load in hand; replan passes the kind it
        // carries instead.
        if (gGameSession.pickDroidJob(f.slot, 0) != 0) {
            targetSource();
            if (StructureRecord* s = target()) {
                int32_t x = 0;
                int32_t y = 0;
                if (landingSpot(*s, true, &x, &y) == Spot::POINT) {
                    setOff(x, y);
                    return;
                }
                // Gives the job back before going home, or its requests would stay tied to this
                // droid.
                f.releaseDroidClaims();
            }
        }
        goHome();
    }

    // The target vanished during the climb or the cruise.
    void replan() {
        if (loaded() != 0) {
            // The kind must be saved first, because releaseDroidClaims zeroes both it and the
            // loaded mark. That is also why loaded is set again below.
            const int32_t g = goodsKind();
            f.releaseDroidClaims();
            if (gGameSession.pickDroidJob(f.slot, g) != 0) {
                StructureRecord* d = destination();
                if (d == nullptr) {
                    goHome();
                    return;
                }
                targetDestination();
                loaded() = 1;
                int32_t x = 0;
                int32_t y = 0;
                goodsSpot(*d, true, &x, &y);
                setOff(x, y);
                return;
            }
        } else {
            f.releaseDroidClaims();
        }
        // Reached with nothing loaded. A unit for which no new job was found has been given up by
        // the release above.
        freshJobOrHome();
    }

    void beginDescent() {
        int32_t landing = HOME_LANDING_HEIGHT;
        if (goodsKind() != 0) {
            int32_t sx = 0;
            int32_t sy = 0;
            int32_t sz = 0;
            if (StructureRecord* t = target())
                if (const StructureTypeDef* d = t->def()) d->getStandSpot(goodsKind(), &sx, &sy, &sz);
            // The droid stops 38 above the goods spot: a spot at height 20 gives 58, and a missing
            // definition leaves 38.
            landing = sz + 38;
        }
        word(CRAFT_WORD_LANDING_HEIGHT) = static_cast<int16_t>(landing);
        f.busy = DROID_DESCENDING;
        sound(SOUND_DESCENT);
        // tick takes one off before descend uses it, so the turns are 35, 34 and so on down to 1
        // degree: 630 degrees in all if the descent lasts long enough.
        word(CRAFT_WORD_SPIN) = 36;
    }

    // For a loaded droid whose target is gone or refuses the unit. The old requests are dropped
    // first; a new warehouse becomes the target, and onPad then climbs towards it because the
    // goods kind is still set.
    void storeElsewhere() {
        removeClaims();
        int32_t slot = 0;
        const int32_t w = gStructureManager.findWarehouseToStore(f.owner, goodsKind(), &slot);
        if (w != 0) {
            const uint32_t serial = gStructureManager.records[w].serial;
            word(CRAFT_WORD_DESTINATION) = static_cast<int16_t>(w);
            f.setTypeU32(CRAFT_WORD_DESTINATION_SERIAL, serial);
            setTarget(w, serial);
            slotInWarehouse() = static_cast<int16_t>(slot);
        } else {
            // Nowhere to go: the unit is lost.
            goodsKind() = 0;
            loaded() = 0;
        }
    }

    void emptyClaimedBay(StructureRecord& farm) {
        const int32_t bay = word(CRAFT_WORD_BAY);
        // The farm's slot and serial must both match the claim before the bay is emptied, so a
        // claim on another structure does not touch this farm. The claim itself is cleared either
        // way.
        if (bay >= 0 && bay < DROID_BAYS && word(CRAFT_WORD_BAY_STRUCTURE) == farm.slot &&
            f.typeU32(CRAFT_WORD_BAY_SERIAL) == farm.serial)
            farm.chickenSlots[bay] = 0;
        word(CRAFT_WORD_BAY) = -1;
        word(CRAFT_WORD_BAY_STRUCTURE) = 0;
        f.setTypeU32(CRAFT_WORD_BAY_SERIAL, 0);
    }

    void touchDown() {
        f.arrived = 1;
        f.busy = DROID_ON_PAD;
        // The full wait is the default; landings that have nothing to handle because the target is
        // gone shorten it to 5 ticks.
        word(CRAFT_WORD_WAIT) = PAD_TICKS;
        StructureRecord* t = target();
        if (t == nullptr) {
            if (goodsKind() == 0) word(CRAFT_WORD_WAIT) = 5;
            if (loaded() == 0) {
                f.releaseDroidClaims();
                word(CRAFT_WORD_WAIT) = 5;
            } else {
                storeElsewhere();
            }
            return;
        }
        if (goodsKind() == 0) return;
        if (loaded() != 0) {
            // Once the unit is accepted, clearing the goods kind is what makes onPad return to
            // idle rather than climb again.
            if (t->addGoods(goodsKind(), 1, slotInWarehouse()) != 0) {
                loaded() = 0;
                goodsKind() = 0;
                removeClaims();
                sound(SOUND_DROP_OFF);
            } else {
                storeElsewhere();
            }
            return;
        }
        const bool fromFarm = goodsKind() == CHICKENS && t->type() == CHICKEN_FARMER;
        if (t->takeGoodsFromSlot(goodsKind(), 1, slotInWarehouse()) != 0) {
            sound(SOUND_PICK_UP);
            loaded() = 1;
            if (fromFarm) emptyClaimedBay(*t);
            // The second leg starts here: the goods kind stays set, so after the wait onPad sends
            // the droid up towards the destination.
            targetDestination();
        } else {
            // The unit was not there. The release zeroes the goods kind, so onPad goes to idle,
            // where a new job is sought.
            f.releaseDroidClaims();
        }
    }

    // For most homes being over any of their cells is enough; a warehouse needs the exact tile
    // where landingSpot sets a droid without goods.
    bool overHome(const StructureRecord& h) {
        const int32_t under = gMapGrid.structureIndex[f.cell];
        if (under != h.slot) return false;
        return h.type() != WAREHOUSE || (f.tileX == h.tileX + 4 && f.tileY == h.tileY + 4);
    }

    void idle() {
        const bool creating = gFlyPool.creating != 0;
        if (!creating) {
            f.movementMode = MODE_HEADING;
            if (home() == nullptr) {
                remove();
                return;
            }
        }
        int16_t& bob = word(CRAFT_WORD_IDLE_COUNTER);
        // An upward push of 0.5 restarts the hover after 200 ticks. In between, the droid gains
        // 0.04 a tick below height 130 and loses 0.25 at or above it, so it bobs around that
        // height.
        if (++bob > 200) {
            bob = 0;
            f.verticalSpeed = 0.5f;
        } else if (f.height < BOB_HEIGHT) {
            f.verticalSpeed += 0.04f;
        } else {
            f.verticalSpeed -= 0.25f;
        }
        action(5);
        f.arrived = 1;
        if (gGameSession.pickDroidJob(f.slot, 0) != 0) {
            targetSource();
            // If the droid already hovers over the source it lands at once without climbing. The
            // test against 0 keeps an unset source from matching a cell whose index is 0.
            if (word(CRAFT_WORD_SOURCE) != 0 && gMapGrid.structureIndex[f.cell] == word(CRAFT_WORD_SOURCE)) {
                touchDown();
                return;
            }
            f.busy = DROID_CLIMBING;
            if (StructureRecord* s = source()) faceTileCorner(*s);
            f.headingSpeed = 0.0f;
            return;
        }
        targetHome();
        StructureRecord* h = home();
        if (h == nullptr) {
            if (!creating) remove();
            return;
        }
        if (!overHome(*h)) {
            // With no goods kind, climb asks landingSpot for the home pad instead of a goods spot.
            goodsKind() = 0;
            loaded() = 0;
            f.busy = DROID_CLIMBING;
        }
        f.headingSpeed = 0.0f;
    }

    // Rises on the spot and looks at the target when it reaches 160, so a structure lost on the
    // way up is dealt with there.
    void climb() {
        action(5);
        if (f.height < CLIMB_HEIGHT) {
            if (f.verticalSpeed < 2.4f) f.verticalSpeed += 0.2f;
            f.headingSpeed = 0.0f;
            return;
        }
        sound(SOUND_TAKE_OFF);
        StructureRecord* t = target();
        if (t == nullptr) {
            replan();
            return;
        }
        int32_t x = 0;
        int32_t y = 0;
        // The seat or bay is claimed here, at the top of the climb. Without a seat the job is
        // given back before another is sought.
        if (landingSpot(*t, goodsKind() != 0, &x, &y) == Spot::NO_SEAT) {
            f.releaseDroidClaims();
            freshJobOrHome();
            return;
        }
        setOff(x, y);
    }

    void cruise() {
        StructureRecord* t = target();
        // For these two types the destination is worked out again on each tick instead of staying
        // as setOff left it.
        if (t != nullptr && (t->type() == 19 || t->type() == 52)) {
            int32_t x = 0;
            int32_t y = 0;
            goodsSpot(*t, false, &x, &y);
            f.destX = static_cast<int16_t>(x);
            f.destY = static_cast<int16_t>(y);
        }
        if (f.height > CRUISE_HEIGHT) {
            // Small pushes within about 0.5 either way hold the height near 165 and also wear off
            // the speed left over from the climb.
            if (f.verticalSpeed > -0.5f) f.verticalSpeed -= 0.05f;
        } else if (f.height < CRUISE_HEIGHT) {
            if (f.verticalSpeed < 0.5f) f.verticalSpeed += 0.05f;
        }
        int16_t& engine = word(CRAFT_WORD_ENGINE_COUNTDOWN);
        if (--engine <= 0) {
            sound(SOUND_ENGINE);
            engine = 10;
        }
        const int32_t dx = f.pixelX - f.destX;
        const int32_t dy = f.pixelY - f.destY;
        const int32_t d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        turnTowardDestination(f);
        // Distance here is the sum of both axes. The mark stays negative until the next setOff, so
        // drifting back beyond 100 does not start a new speed-up.
        if (d < 100) setBraking(-1.0f);
        float& v = f.headingSpeed;
        if (braking() > 0.0f) {
            if (v < 8.0f) v += 0.1f;
            action(v >= 6.0f ? 8 : v >= 3.0f ? 7 : 6);
        } else if (d > 80) {
            if (v >= 3.0f) v -= 0.2f;
            action(1);
        } else if (d > 60) {
            if (v >= 2.0f) v -= 0.2f;
            action(2);
        } else if (d > 40) {
            if (v >= 1.0f) v -= 0.2f;
            action(3);
        } else if (d > 20) {
            if (v >= 0.4f) v -= 0.1f;
            action(4);
        }
        // Landing needs at most 2 pixels of error on each axis and a speed of at most 0.8; a droid
        // that passes too fast flies on and turns back.
        const bool near = dx > -3 && dx < 3 && dy > -3 && dy < 3;
        if (!near || v > 0.8f) return;
        // A lost target is acted on here, at arrival; until then the droid keeps flying to the
        // stored destination.
        if (t == nullptr) {
            replan();
            return;
        }
        v = 0.0f;
        f.verticalSpeed = 0.0f;
        beginDescent();
    }

    void descend() {
        action(5);
        word(CRAFT_WORD_IDLE_COUNTER) = 0;
        const int32_t landing = word(CRAFT_WORD_LANDING_HEIGHT);
        if (f.height > landing) {
            if (f.verticalSpeed > -1.0f) f.verticalSpeed -= 0.1f;
        } else if (f.height < landing) {
            if (f.verticalSpeed < 1.0f) f.verticalSpeed += 0.1f;
        }
        float h = f.heading + static_cast<float>(word(CRAFT_WORD_SPIN));
        while (h >= 360.0f) h -= 360.0f;
        f.heading = h;
        // The height tested is the one from the previous tick, as tick moves the droid after this
        // step.
        if (f.height > landing) return;
        touchDown();
    }

    void onPad() {
        action(5);
        int16_t& wait = word(CRAFT_WORD_WAIT);
        if (--wait > 0) return;
        // A kind still set means another leg, after a pick-up or a refused delivery; otherwise the
        // job is over.
        if (goodsKind() != 0) {
            f.busy = DROID_CLIMBING;
            if (StructureRecord* t = target()) faceTileCorner(*t);
        } else {
            f.busy = DROID_IDLE;
        }
    }

    // A held seat goes back once the droid no longer collects an item.
    void releaseSeat() {
        int16_t& seat = word(CRAFT_WORD_SEAT_CLAIM);
        // The seat is kept while the droid is on its way to collect an alien item, and given back
        // once the item is loaded or the job dropped.
        if (seat == 0 || (goodsKind() == ALIEN_ITEMS && loaded() == 0)) return;
        StructureRecord* s = liveStructure(word(CRAFT_WORD_SEAT_STRUCTURE), f.typeU32(CRAFT_WORD_SEAT_SERIAL));
        const int32_t k = seat - 1;
        // If the structure is gone there is nothing to free, and the claim words alone are
        // cleared.
        if (s != nullptr && k >= 0 && k < DROID_SEATS) {
            s->itemSlots[k] = 0;
            if (AnimObject* part = gStructureManager.validPart(*s, k)) part->sprite.setProperty(PROP_ACTION, 0);
        }
        seat = 0;
        word(CRAFT_WORD_SEAT_STRUCTURE) = 0;
        f.setTypeU32(CRAFT_WORD_SEAT_SERIAL, 0);
    }

    void tick() {
        f.arrived = 0;
        f.holdCounter = 0;
        int16_t& spin = word(CRAFT_WORD_SPIN);
        if (spin > 0) --spin;
        // Runs before the state step, so a seat used for a pick-up is freed on the following tick.
        releaseSeat();
        switch (f.busy) {
        case DROID_IDLE: idle(); break;
        case DROID_CLIMBING: climb(); break;
        case DROID_CRUISING: cruise(); break;
        case DROID_DESCENDING: descend(); break;
        case DROID_ON_PAD: onPad(); break;
        default: break;
        }
        if (f.state == FLY_FREE) return;
        // The fraction is kept in floatZ, since steps as small as 0.04 would vanish if added to
        // the whole-number height.
        f.floatZ += f.verticalSpeed;
        f.height = static_cast<int16_t>(flyTruncate(f.floatZ));
        // What the draw shows under the droid.
        word(FLY_WORD_CARRIED_GOODS) = static_cast<int16_t>(loaded() != 0 ? goodsKind() + 1 : 0);
    }
};

}  // namespace

// Turns the heading toward the destination: 4 degrees a tick while the
// bearing is more than 20 degrees away, else 1.
void turnTowardDestination(FlyRecord& f) {
    const double bearing = Geometry::bearingBetweenPoints(f.pixelX, f.pixelY, f.destX, f.destY);
    const double a = Geometry::angleDifference(f.heading, bearing);
    if (!(a > 0.0)) return;
    // The step is not cut to the remaining angle, so close to the bearing the heading may swing by
    // less than a degree.
    const float step = a > 20.0 ? 4.0f : 1.0f;
    float h = Geometry::isTurnPositive(f.heading, bearing) != 0 ? f.heading + step : f.heading - step;
    if (h >= 360.0f) h -= 360.0f;
    if (h < 0.0f) h += 360.0f;
    f.heading = h;
}

void FlyRecord::tickCargoDroid() { Droid{*this}.tick(); }

// Gives up the droid's job and load. Requests normally go back for another droid, but a collection
// whose unit is already aboard is removed, as it must not be collected again. Callers that still
// need the goods kind must save it first.
void FlyRecord::releaseDroidClaims() {
    PlayerRecord* p = gGameSession.player(owner);
    const bool carrying = typeI16(CRAFT_WORD_LOADED) != 0;
    for (int32_t w : {CRAFT_WORD_FIRST_CLAIM, CRAFT_WORD_SECOND_CLAIM}) {
        const int32_t index = typeI16(w);
        if (index != 0 && p != nullptr && index > 0 && index < DROID_REQUEST_SLOTS) {
            DroidRequest& r = p->droidRequests[index];
            // The serial shows whether the slot still holds the request this droid claimed; a
            // newer request there is left untouched.
            if (r.serial == typeU32(w + 1)) {
                if (carrying && r.direction == COLLECTION) {
                    gGameSession.removeDroidRequest(owner, index);
                } else {
                    r.droid = 0;
                }
            }
        }
        typeI16(w) = 0;
        setTypeU32(w + 1, 0);
    }
    typeI16(CRAFT_WORD_LOADED) = 0;
    typeI16(CRAFT_WORD_GOODS_KIND) = 0;
}
