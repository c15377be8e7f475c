// Acidwings, their pods and the acid they spray.
#include <cstdlib>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "world/map_grid.h"
#include "world/map_view.h"

using namespace fly_aliens;

namespace {

constexpr int32_t NEST_LEVEL = 30;
constexpr int32_t ATTACK_LEVEL = 2;
constexpr float NEST_HEIGHT = 90.0f;
constexpr float TOP_HEIGHT = 150.0f;
constexpr int32_t SPRAY_FRAME = 18;
constexpr int32_t EGG_FRAME = 30;
constexpr int32_t SPRAY_DROPS = 16;
constexpr int32_t MAP_EDITING_STATE = 12;

enum AcidwingAction : int32_t {
    ACTION_FLY = 0,
    ACTION_DIE = 1,
    ACTION_NEST = 2,
    ACTION_TURN = 3,
    ACTION_SPRAY = 4,
};

// The spray's offset by the 8-way facing, 0 up and then clockwise.
constexpr int32_t SPRAY_OFFSET[8][2] = {{0, -50}, {50, -50}, {50, 0}, {50, 50},
                                        {0, 50},  {-50, 50}, {-50, 0}, {-50, -50}};

// Blocking tiles without a small item, water and the like.
constexpr uint32_t NEST_BLOCKING_FLAGS = 0x1630;
constexpr uint32_t NEST_SMALL_ITEM_FLAG = 0x80;

int16_t& age(FlyRecord& f) { return f.typeI16(FLY_WORD_AGE); }

bool finished(FlyRecord& f, int32_t action) { return f.sprite.action == action && f.sprite.finished != 0; }

// Nest or attack tile: the nearest tile of the base-distance level, else
// the fly's own.
void tileAtLevel(const FlyRecord& f, int32_t level, int32_t* x, int32_t* y) {
    const int32_t slot = gPathFinder.findTileAtBaseDistance(f.tileX, f.tileY, level, MISSION_PLAYER);
    if (slot > 0 && slot < MAP_TILE_COUNT) {
        MapView::slotToTile(slot, x, y);
    } else {
        *x = f.tileX;
        *y = f.tileY;
    }
}

void setNest(FlyRecord& f, int32_t x, int32_t y) {
    setWordI32(f, FLY_WORD_NEST_X, x);
    setWordI32(f, FLY_WORD_NEST_Y, y);
}

// A small item makes the tile suitable whatever else is flagged: flags of 0x90 pass, though 0x10
// alone is refused. Without one, the tile needs to be free of the blocking flags and have a
// non-zero zone.
bool nestSuitable(int32_t x, int32_t y) {
    if (MapView::isOnMap(x, y) == 0) return false;
    const int32_t slot = MapView::tileToSlot(x, y);
    if (slot <= 0 || slot >= MAP_TILE_COUNT) return false;
    const uint32_t flags = gMapGrid.tileFlags[slot];
    if ((flags & NEST_SMALL_ITEM_FLAG) != 0) return true;
    return (flags & NEST_BLOCKING_FLAGS) == 0 && gMapGrid.zoneMap[slot] != 0;
}

// Stops on the target instead of swinging around it: after a turn, 3.5 falls to 3.0 in steps of
// 0.05, and a slower fly rises to the same speed.
void speedTowards(FlyRecord& f, float target, float step) {
    if (f.headingSpeed < target) {
        f.headingSpeed += step;
        if (f.headingSpeed > target) f.headingSpeed = target;
    } else if (f.headingSpeed > target) {
        f.headingSpeed -= step;
        if (f.headingSpeed < target) f.headingSpeed = target;
    }
}

// Climbs only. The limit is tested before the step, so the height can end just above TOP_HEIGHT:
// 149.9 with a speed of 0.25 gives 150.15.
void heightStep(FlyRecord& f) {
    if (f.floatZ < TOP_HEIGHT) f.floatZ += f.verticalSpeed;
    syncHeight(f);
}

void spray(FlyRecord& f) {
    const int32_t facing = f.sprite.getProperty(PROP_FACING_8) & 7;
    const int32_t ox = SPRAY_OFFSET[facing][0];
    const int32_t oy = SPRAY_OFFSET[facing][1];
    for (int32_t n = 0; n < SPRAY_DROPS; ++n) {
        // One r for both axes: the drops lie along a diagonal.
        const int32_t r = 15 - gRandomTable.next() % 30;
        // r also tilts the line of drops: an r of 15 starts one 97 above the fly, an r of -14 one
        // 83 above it.
        const int32_t slot = gFlyPool.createFly(f.owner, f.pixelX + r + ox, f.pixelY + r + oy, f.height + r / 2 + 90, 0,
                                                0, 0, FLY_ALIEN_ACID_DROP, 0);
        FlyRecord* drop = gFlyPool.flyInSlot(slot);
        if (drop == nullptr) continue;
        // A failed creation also skips the two draws below, so it changes how far the random table
        // advances.
        drop->heading = wrapHeading(f.heading + static_cast<float>(25 - gRandomTable.next() % 50));
        drop->headingSpeed = static_cast<float>(gRandomTable.next() % 6) * 0.1f + 0.3f;
    }
}

}  // namespace

// Sub-state -1 sets the fly up, 0 wanders in circles, 1 approaches the nest tile and 2 lays a pod
// there. From then on it loops: 3 flies to the attack tile, 7 sprays, 5 turns round, 4 flies back
// to the nest, 6 turns round and 3 starts again. States 3 and 4 do their set-up on the tick that
// finds the age at 1, so each state leading into them has to leave it at 1.
void FlyRecord::tickAcidwing() {
    countPresence(*this);
    if (dying() != 0) {
        if (finished(*this, ACTION_DIE)) {
            state = FLY_REMOVED;
            return;
        }
        sprite.setProperty(PROP_ACTION, ACTION_DIE);
        arrived = 1;
        // Here verticalSpeed is a falling speed, though in flight it is a climbing one: a fly that
        // was climbing at 0.25 drops 0.75 on the first tick and 1.25 on the next. It comes to rest
        // at 8, but removal waits for the end of the animation, not for the landing.
        verticalSpeed += 0.5f;
        if (floatZ > 8.0f) floatZ -= verticalSpeed;
        if (floatZ < 8.0f) floatZ = 8.0f;
        syncHeight(*this);
        return;
    }

    const int32_t nestX = wordI32(*this, FLY_WORD_NEST_X);
    const int32_t nestY = wordI32(*this, FLY_WORD_NEST_Y);
    const int32_t vx = nestX * 8 - pixelX;
    const int32_t vy = nestY * 8 - pixelY;
    const int32_t d = std::abs(vx) + std::abs(vy);
    // One flag with two uses: in state 2 it means that the pod is laid, in 3 and 7 that this pass
    // has sprayed. It is cleared on leaving 2 and again at the start of 4, which allows one spray
    // for each flight to the attack tile.
    int16_t& egg = typeI16(FLY_WORD_EGG_LAID);

    if (subState() == -1) {
        int32_t x = 0;
        int32_t y = 0;
        tileAtLevel(*this, NEST_LEVEL, &x, &y);
        setNest(*this, x, y);
        subState() = 0;
        // An age of 1 skips the branch for age 0 below, which would replace the nest just chosen
        // with the fly's own tile.
        age(*this) = 1;
        verticalSpeed = 0.25f;
        headingSpeed = 0.5f;
        heading = static_cast<float>(gRandomTable.next() % 360);
        sprite.setProperty(PROP_ACTION, ACTION_FLY);
        fadeCounter = 24;
        typeI16(FLY_WORD_WANDER_LENGTH) = 200;
    }

    switch (subState()) {
    case 0: {
        const int16_t was = age(*this);
        const int32_t now = bumpAge(age(*this));
        const int32_t length = typeI16(FLY_WORD_WANDER_LENGTH);
        if (was == 0) {
            verticalSpeed = 0.25f;
            headingSpeed = 0.5f;
            heading = static_cast<float>(gRandomTable.next() % 360);
            sprite.setProperty(PROP_ACTION, ACTION_FLY);
            setNest(*this, tileX, tileY);
            fadeCounter = 24;
            typeI16(FLY_WORD_WANDER_LENGTH) = 500;
        } else if (now < 50) {
            if (fadeCounter > 0) --fadeCounter;
            // A single step: 0.5 becomes 0.55, which no longer passes the test. The real speeding
            // up starts at age 50.
            if (headingSpeed <= 0.5f) headingSpeed += 0.05f;
        } else if (now < length / 2 || now < length) {
            // With a length of 200 the fly turns 4 degrees a tick up to age 99 and 2 degrees from
            // 100 to 199, a wider circle.
            if (headingSpeed < 2.0f) headingSpeed += 0.05f;
            heading = wrapHeading(heading + (now < length / 2 ? 4.0f : 2.0f));
        } else {
            subState() = 1;
        }
        heightStep(*this);
        return;
    }
    case 1: {
        if (headingSpeed > 0.6f) headingSpeed -= 0.02f;
        verticalSpeed = 0.25f;
        if (floatZ < NEST_HEIGHT) {
            floatZ = floatZ + 0.25f > NEST_HEIGHT ? NEST_HEIGHT : floatZ + 0.25f;
        } else if (floatZ > NEST_HEIGHT) {
            floatZ = floatZ - 0.25f < NEST_HEIGHT ? NEST_HEIGHT : floatZ - 0.25f;
        }
        syncHeight(*this);
        const float b = static_cast<float>(static_cast<int32_t>(Geometry::bearingOfVector(vx, vy)));
        // Cut to whole degrees, so a difference below 2 is left alone and the step of 2 doesn't
        // swing the fly back and forth across the bearing.
        const int32_t a = static_cast<int32_t>(Geometry::angleDifference(heading, b));
        if (a > 1) turnTowards(*this, b, 2.0f);
        if (d <= 8) {
            egg = 0;
            // An unsuitable tile: wander again for what is left of the old age.
            subState() = static_cast<int16_t>(nestSuitable(nestX, nestY) ? 2 : 0);
        }
        return;
    }
    case 2:
        age(*this) = 1;
        headingSpeed = 0.0f;
        if (sprite.action != ACTION_NEST) {
            sprite.setProperty(PROP_ACTION, ACTION_NEST);
        } else if (sprite.finished != 0) {
            subState() = 3;
            sprite.setProperty(PROP_ACTION, ACTION_FLY);
            headingSpeed = 0.5f;
            egg = 0;
            return;
        }
        // The frame can show for several ticks; the flag keeps it to one pod.
        if (sprite.action == ACTION_NEST && sprite.frame == EGG_FRAME && egg == 0) {
            const int32_t ground = gMapGrid.getSurfaceHeight(cell);
            const int32_t pod = gFlyPool.createFly(0, tileX * 8, tileY * 8, ground, 0, 0, 0, FLY_ALIEN_ACIDWING_POD, 0);
            if (FlyRecord* p = gFlyPool.flyInSlot(pod)) {
                // The pod hatches only once this fly is gone. The serial tells it from a later fly
                // that has taken the same slot.
                p->typeI16(FLY_WORD_PARENT_SLOT) = slot;
                p->setTypeU32(FLY_WORD_PARENT_SERIAL, serial);
            }
            egg = 1;
        }
        return;
    case 3: {
        const int16_t was = age(*this);
        bumpAge(age(*this));
        if (was == 1) {
            int32_t x = 0;
            int32_t y = 0;
            tileAtLevel(*this, ATTACK_LEVEL, &x, &y);
            typeI16(FLY_WORD_ATTACK_X) = static_cast<int16_t>(x);
            typeI16(FLY_WORD_ATTACK_Y) = static_cast<int16_t>(y);
            verticalSpeed = 0.25f;
            heading = wrapHeading(static_cast<float>(Geometry::bearingOfVector(x * 8 - pixelX, y * 8 - pixelY)));
            sprite.setProperty(PROP_ACTION, ACTION_FLY);
        } else {
            speedTowards(*this, 3.0f, 0.05f);
            const int32_t ax = typeI16(FLY_WORD_ATTACK_X) * 8 - pixelX;
            const int32_t ay = typeI16(FLY_WORD_ATTACK_Y) * 8 - pixelY;
            const int32_t da = std::abs(ax) + std::abs(ay);
            // At 60 away with the flag clear the fly stops to spray; at 8 or less it turns back at
            // once, sprayed or not.
            if (da < 9 || (da <= 100 && egg == 0)) {
                subState() = static_cast<int16_t>(da < 9 ? 5 : 7);
                sprite.setProperty(PROP_ACTION, da < 9 ? ACTION_TURN : ACTION_SPRAY);
                age(*this) = 1;
                headingSpeed = 0.0f;
            }
        }
        heightStep(*this);
        return;
    }
    case 4: {
        const int16_t was = age(*this);
        bumpAge(age(*this));
        if (was == 1) {
            verticalSpeed = 0.25f;
            heading = wrapHeading(static_cast<float>(Geometry::bearingOfVector(vx, vy)));
            sprite.setProperty(PROP_ACTION, ACTION_FLY);
            egg = 0;
        } else {
            speedTowards(*this, 3.0f, 0.05f);
            if (d <= 8) {
                subState() = 6;
                sprite.setProperty(PROP_ACTION, ACTION_TURN);
                age(*this) = 1;
                headingSpeed = 0.0f;
            }
        }
        heightStep(*this);
        return;
    }
    case 5:
    case 6:
        if (finished(*this, ACTION_TURN)) {
            headingSpeed = 3.5f;
            sprite.setProperty(PROP_ACTION, ACTION_FLY);
            heading = wrapHeading(heading + 180.0f);
            sprite.setPropertyFromAngle(PROP_FACING, heading);
            // State 5 follows the attack and leads back to the nest, 6 follows the nest and leads
            // to the next attack. The age was set to 1 before the turn and stays so during it,
            // which triggers the set-up of the next leg.
            subState() = static_cast<int16_t>(subState() == 5 ? 4 : 3);
        }
        return;
    case 7:
        if (finished(*this, ACTION_SPRAY)) {
            headingSpeed = 0.0f;
            subState() = 5;
            sprite.setProperty(PROP_ACTION, ACTION_TURN);
            sprite.setProperty(PROP_FRAME, 10);
            egg = 1;
            return;
        }
        // Once, on the tick the frame comes up, however long it shows.
        if (sprite.action == ACTION_SPRAY && sprite.getProperty(PROP_FRAME_CHANGED) == SPRAY_FRAME) spray(*this);
        return;
    default: return;
    }
}

// With a randomValue of 7 the pod looks for its parent at age 108. While the parent lives, the age
// starts over and the pod waits another round. Once it is gone, states 1 and 2 play their
// animations, a new acidwing is created above the pod, and state 3 fades the pod out. Nothing
// advances while the map is being edited.
void FlyRecord::tickAcidwingPod() {
    if (gGameMode.state == MAP_EDITING_STATE) return;
    const int32_t now = bumpAge(age(*this));
    switch (subState()) {
    case 0:
        sprite.setProperty(PROP_ACTION, 0);
        fadeCounter = 0;
        if (now > randomValue % 10 + 100) {
            age(*this) = 0;
            if (parentFly(*this) == nullptr) {
                subState() = 1;
                sprite.setProperty(PROP_ACTION, 1);
            }
        }
        break;
    case 1:
        if (finished(*this, 1)) {
            subState() = 2;
            sprite.setProperty(PROP_ACTION, 2);
        }
        break;
    case 2:
        if (finished(*this, 2)) {
            subState() = 3;
            sprite.setProperty(PROP_ACTION, 3);
            gFlyPool.createFly(0, tileX * 8 + 4, tileY * 8 + 4, height + 60, 0, 0, height + 60, FLY_ALIEN_ACIDWING, 0);
        }
        break;
    case 3:
        // Counting from 0, this removes the pod on its 32nd tick in this state.
        if (++fadeCounter > 31) state = FLY_REMOVED;
        break;
    default: sprite.setProperty(PROP_ACTION, 0); break;
    }
}

void FlyRecord::tickAcidDrop() {
    bumpAge(age(*this));
    if (dying() != 0) {
        state = FLY_REMOVED;
        return;
    }
    sprite.setProperty(PROP_ACTION, 0);
    fadeCounter = 0;
    // As in the acidwing's death, a positive speed means falling, here gaining 0.08 a tick.
    verticalSpeed += 0.08f;
    floatZ -= verticalSpeed;
    syncHeight(*this);
    // Tests the height just synchronised above. Coming down only sets the fade counter; the record
    // is removed when dying() reports it.
    if (height < 9) fadeCounter = 1;
}
