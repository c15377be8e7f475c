// The aliens that drift rather than hunt: strippers, rock hoppers with
// their mothers, and marsh fairies.
#include <cstdlib>

#include "app/game_mode.h"
#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

using namespace fly_aliens;

namespace {

constexpr float GROUND_HEIGHT = 8.0f;
constexpr int32_t MAP_EDITING_STATE = 12;
constexpr int32_t HOPPER_DEATH_ACTION = 4;
constexpr int32_t MOTHER_LAYING_ACTION = 1;
constexpr int32_t MOTHER_DEATH_ACTION = 2;
constexpr int32_t BROOD_LIMIT = 16;
constexpr int32_t BROOD_SIZE = 12;
constexpr int32_t RALLY_LEVEL = 4;
constexpr int32_t FAIRY_BURST_ACTION = 2;

// Stripper, hopper and fairy ticks treat age 0 as "not started yet": the tick that finds it 0
// draws the start values. Setting it back to 0 therefore starts the fly afresh, which the hopper
// uses.
int16_t& age(FlyRecord& f) { return f.typeI16(FLY_WORD_AGE); }

// The action has to match as well, so a finished flag belonging to some other animation does not
// count.
bool finished(const FlyRecord& f, int32_t action) { return f.sprite.action == action && f.sprite.finished != 0; }

// Undoes any height change, so strippers and living hoppers stay at 8 whatever moved them before.
void toGround(FlyRecord& f) {
    f.floatZ = GROUND_HEIGHT;
    syncHeight(f);
}

// Level 1 kills, level 2 turns the fly at most once a period, further out
// the period starts afresh. 1 when the fly must turn now.
bool baseReaction(FlyRecord& f) {
    int16_t& countdown = f.typeI16(FLY_WORD_TURN_COUNTDOWN);
    switch (baseDistanceAt(f)) {
    // The caller goes on with its tick; the death is handled at the top of the next one.
    case 1: f.dying() = 1; return false;
    case 2:
        // The caller sets the period after it has turned. With 10, the next ten ticks at level 2
        // count down to 0 and return false, and the eleventh turns again.
        if (countdown > 0) {
            --countdown;
            return false;
        }
        return true;
    default: countdown = 0; return false;
    }
}

// Slots are reused, so a stored slot counts only while the serial still matches. Null means the
// plant meant is gone.
const VegRecord* plantWithSerial(int32_t slot, uint32_t serial) {
    const VegRecord* v = gVegetationManager.recordInSlot(slot);
    return v != nullptr && v->serial == serial ? v : nullptr;
}

}  // namespace

// A stripper fades in, drifts until age 50, then heads for its target plant and eats it. Once that
// plant is gone it goes to its home plant and vanishes there; without any goal it wanders. Past
// age 1000 it fades out wherever it is.
void FlyRecord::tickStripper() {
    countPresence(*this);
    if (dying() != 0) {
        state = FLY_REMOVED;
        arrived = 1;
        return;
    }
    const int16_t was = age(*this);
    const int32_t now = bumpAge(age(*this));
    if (was == 0) {
        headingSpeed = 0.75f;
        heading = static_cast<float>(gRandomTable.next() % 360);
        sprite.setProperty(PROP_ACTION, 0);
    }
    if (now >= 50) {
        VegRecord* plant = targetKind == FLY_TARGET_VEGETATION
                               ? const_cast<VegRecord*>(plantWithSerial(targetSlot, targetSerial))
                               : nullptr;
        const VegRecord* pod = plantWithSerial(homeSlot, homeSerial);
        // The target slot is not cleared when the plant dies, and that is what sends the stripper
        // home. A slot of 0 means it never had a target, so it has no goal and wanders.
        const VegRecord* goal = plant != nullptr ? plant : targetSlot != 0 ? pod : nullptr;
        if (goal == nullptr) {
            // Wandering is straight flight up to age 99, then a circle of one degree a tick,
            // broken by a new random heading at 350 and 600.
            if (now == 50 || now == 350 || now == 600) {
                heading = static_cast<float>(gRandomTable.next() % 360);
            } else if (now >= 100) {
                heading = wrapHeading(heading + 1.0f);
            }
        } else {
            const int32_t dx = goal->tileX * 8 + 4 - pixelX;
            const int32_t dy = goal->tileY * 8 + 4 - pixelY;
            const float b = static_cast<float>(static_cast<int32_t>(Geometry::bearingOfVector(dx, dy)));
            // The cut to whole degrees leaves a heading alone while it is less than 4 degrees off,
            // which avoids constant small corrections.
            const int32_t a = static_cast<int32_t>(Geometry::angleDifference(heading, b));
            const bool close = std::abs(dx) + std::abs(dy) < 8;
            if (plant != nullptr) {
                if (a > 3) turnTowards(*this, b, 2.0f);
                // One bite every sixth tick, each costing the plant one hit point and setting the
                // speed to 0.25, 0.5 or 0.75. The tile is wiped when the points run out, so the
                // serial test should fail from then on.
                if (close && now % 6 == 0) {
                    headingSpeed = static_cast<float>(randomValue % 3 + 1) * 0.25f;
                    if (--plant->hitPoints <= 0) gMapGrid.wipeArea(plant->tileX, plant->tileY, 1);
                }
            } else {
                if (a > 3) turnTowards(*this, b, 3.0f);
                if (close) {
                    state = FLY_REMOVED;
                    return;
                }
            }
        }
    }
    // Turning straight back leads away from the base; the 10 ticks give it time to get out before
    // it may turn again.
    if (baseReaction(*this)) {
        heading = wrapHeading(heading + 180.0f);
        typeI16(FLY_WORD_TURN_COUNTDOWN) = 10;
    }
    toGround(*this);
    // The counter runs from 32 (unseen) to 0 (fully shown). After age 1000 it climbs again, so
    // from 0 removal comes on the 32nd tick.
    if (now < 20) {
        fadeCounter = 32;
    } else if (now <= 1000) {
        if (fadeCounter > 0) --fadeCounter;
    } else if (++fadeCounter > 31) {
        state = FLY_REMOVED;
    }
}

// Hoppers take their cues from the mother's words: her roam timer stops them for an act, her phase
// decides what follows, and her provoked word sends them to the rally tile. Sub-state 0 roams, 1
// acts on the spot, 2 makes for the rally tile and is not left again here.
void FlyRecord::tickRockHopper() {
    countPresence(*this);
    FlyRecord* mother = parentFly(*this);
    // An orphan older than 10 dies, so the null tests on the mother below matter only at age 10 or
    // less.
    if (age(*this) > 10 && mother == nullptr) dying() = 1;
    if (dying() != 0) {
        if (sprite.action == HOPPER_DEATH_ACTION) {
            if (sprite.finished != 0) {
                state = FLY_REMOVED;
                return;
            }
        } else {
            // Done once, on the first dying tick. The body is thrown up at 12, slowing by 0.4 a
            // tick, so it rises for about 30 ticks and then falls back to the ground height, until
            // the animation ends.
            sprite.setProperty(PROP_ACTION, HOPPER_DEATH_ACTION);
            verticalSpeed = 12.0f;
        }
        arrived = 1;
        floatZ += verticalSpeed;
        verticalSpeed -= 0.4f;
        if (floatZ < GROUND_HEIGHT) floatZ = GROUND_HEIGHT;
        syncHeight(*this);
        return;
    }
    const int16_t provoked = mother != nullptr ? mother->typeI16(FLY_WORD_PROVOKED) : 0;
    switch (subState()) {
    case 0: {
        const int16_t was = age(*this);
        const int32_t now = bumpAge(age(*this));
        if (was == 0) {
            headingSpeed = static_cast<float>(randomValue % 5) * 0.1f + 1.0f;
            heading = static_cast<float>(gRandomTable.next() % 360);
            sprite.setProperty(PROP_ACTION, 0);
        }
        if (now >= 50) {
            if (headingSpeed < 2.0f) headingSpeed += 0.01f;
            heading = wrapHeading(heading + 2.0f);
        }
        // Her timer reads below 2 only just after it was reset, so all her roaming young past age
        // 9 stop together. Newly laid ones are too young and keep moving.
        if (now > 9 && mother != nullptr && mother->typeI16(FLY_WORD_ROAM_TIMER) < 2) {
            subState() = 1;
            headingSpeed = 0.0f;
            sprite.setProperty(PROP_ACTION, randomValue % 3 + 1);
        }
        // Tested last so that provocation wins over the stop chosen just above. The speed of 0
        // left by that stop is made good in sub-state 2.
        if (now > 19 && provoked != 0) subState() = 2;
        break;
    }
    case 1:
        // Age stands still in this sub-state, so a hopper that stopped at 19 or younger finishes
        // its act before it can answer.
        if (age(*this) > 19 && provoked != 0) {
            subState() = 2;
            break;
        }
        if (sprite.action >= 1 && sprite.action <= 3 && sprite.finished != 0) {
            const int16_t phase = mother != nullptr ? mother->typeI16(FLY_WORD_PHASE) : 0;
            // Phase 2 means the mother has looked for a rally tile. Before that the hopper roams
            // again, and age 0 makes it draw a new speed and heading.
            subState() = static_cast<int16_t>(phase < 2 ? 0 : 2);
            sprite.setProperty(PROP_ACTION, 0);
            age(*this) = 0;
        }
        break;
    case 2: {
        const int32_t rx = mother != nullptr ? mother->typeI16(FLY_WORD_RALLY_X) * 8 : pixelX;
        const int32_t ry = mother != nullptr ? mother->typeI16(FLY_WORD_RALLY_Y) * 8 : pixelY;
        // Gets a stopped hopper moving at once; the slow gain below then takes it to about 2.5.
        if (headingSpeed < 1.0f) headingSpeed += 1.0f;
        if (headingSpeed < 2.5f) headingSpeed += 0.01f;
        const float b = static_cast<float>(Geometry::bearingOfVector(rx - pixelX, ry - pixelY));
        // Roughly on course it only wavers by -1, 0 or 1 degree; further off it turns by 1 to 4.
        // The random steps keep a brood from moving as one.
        if (Geometry::angleDifference(heading, b) < 40.0) {
            heading = wrapHeading(heading + static_cast<float>(1 - gRandomTable.next() % 3));
        } else {
            turnTowards(*this, b, static_cast<float>(gRandomTable.next() % 4 + 1));
        }
        break;
    }
    default: break;
    }
    if (baseReaction(*this)) {
        heading = static_cast<float>(gRandomTable.next() % 360);
        typeI16(FLY_WORD_TURN_COUNTDOWN) = 2;
    }
    toGround(*this);
    if (fadeCounter > 0) --fadeCounter;
}

// The mother stays put and runs two clocks: the lay counter, which leads to a brood of young, and
// the roam timer, which raises the phase they read. Laying resets the second clock.
void FlyRecord::tickRockHopperMother() {
    // Seen by anyone, in a numbered area: she counts as near.
    if (cell > 0 && cell < MAP_TILE_COUNT && gMapGrid.sharedFog(cell) != FOG_UNSEEN && gMapGrid.areaMark[cell] >= 1 &&
        gMapGrid.areaMark[cell] <= 39)
        raiseTallyPair();
    if (dying() != 0) {
        arrived = 1;
        // The death animation plays first; its end starts the fade, and a counter above 0 keeps it
        // going for 32 steps.
        if (fadeCounter > 0 || finished(*this, MOTHER_DEATH_ACTION)) {
            if (++fadeCounter >= 32) state = FLY_REMOVED;
        } else if (sprite.action != MOTHER_DEATH_ACTION) {
            sprite.setProperty(PROP_ACTION, MOTHER_DEATH_ACTION);
        }
        return;
    }
    // On a tile without an area mark she neither lays nor counts, though she can still die.
    if (cell <= 0 || cell >= MAP_TILE_COUNT || gMapGrid.areaMark[cell] == 0) return;
    if (gGameMode.state == MAP_EDITING_STATE) return;

    int16_t& provoked = typeI16(FLY_WORD_PROVOKED);
    if (provoked > 0) --provoked;

    // The roam timer and the phase her young read.
    int16_t& roam = typeI16(FLY_WORD_ROAM_TIMER);
    int16_t& phase = typeI16(FLY_WORD_PHASE);
    // Unprovoked, the first 400 ticks bring phase 1 and the next 400 phase 2. The rally tile is
    // looked for in that second step, before any young can read phase 2.
    if (++roam >= (provoked != 0 ? 40 : 400)) {
        roam = 0;
        const bool fromOne = phase >= 1;
        ++phase;
        if (fromOne) {
            const int32_t tile = gPathFinder.findFreeTileAtBaseDistance(tileX, tileY, RALLY_LEVEL, MISSION_PLAYER);
            // Without a free tile she keeps the rally tile she had.
            if (tile > 0 && tile < MAP_TILE_COUNT) {
                int32_t x = 0;
                int32_t y = 0;
                MapView::slotToTile(tile, &x, &y);
                typeI16(FLY_WORD_RALLY_X) = static_cast<int16_t>(x);
                typeI16(FLY_WORD_RALLY_Y) = static_cast<int16_t>(y);
            }
        }
    }

    int16_t& counter = typeI16(FLY_WORD_LAY_COUNTER);
    switch (subState()) {
    case 0: {
        const int16_t was = counter;
        ++counter;
        if (was == 0) sprite.setProperty(PROP_ACTION, 0);
        if (counter >= (provoked != 0 ? 10 : 200)) {
            counter = 0;
            subState() = 1;
            sprite.setProperty(PROP_ACTION, MOTHER_LAYING_ACTION);
        }
        break;
    }
    case 1:
        if (!finished(*this, MOTHER_LAYING_ACTION)) break;
        subState() = 0;
        sprite.setProperty(PROP_ACTION, 0);
        // Checked before the batch, so 15 live young still allow 12 more, 27 in all. With a full
        // brood the break also skips the reset below, and the phase can go on to send the young
        // out.
        if (gFlyPool.countLiveOfTypeWithParent(slot, FLY_ALIEN_ROCK_HOPPER) >= BROOD_LIMIT) break;
        for (int32_t n = 0; n < BROOD_SIZE; ++n) {
            const int32_t made =
                gFlyPool.createFly(owner, pixelX, pixelY, height, pixelX, pixelY, height, FLY_ALIEN_ROCK_HOPPER, 0);
            FlyRecord* young = gFlyPool.flyInSlot(made);
            if (young == nullptr) continue;
            // Starts them unseen; their own tick lowers this by one each time.
            young->fadeCounter = 32;
            young->typeI16(FLY_WORD_PARENT_SLOT) = slot;
            young->setTypeU32(FLY_WORD_PARENT_SERIAL, serial);
        }
        roam = 0;
        phase = 0;
        break;
    default: break;
    }
}

// The fairy rises, drifts with changing headings and bursts when dying or past age 1000.
void FlyRecord::tickMarshFairy() {
    if (dying() != 0) {
        if (sprite.action != FAIRY_BURST_ACTION) {
            sprite.setProperty(PROP_ACTION, FAIRY_BURST_ACTION);
        } else if (sprite.finished != 0) {
            state = FLY_REMOVED;
        }
        arrived = 1;
        return;
    }
    const int16_t was = age(*this);
    const int32_t now = bumpAge(age(*this));
    if (was == 0) {
        verticalSpeed = 2.0f;
        headingSpeed = 0.0f;
        heading = static_cast<float>(gRandomTable.next() % 360);
        sprite.setProperty(PROP_ACTION, 1);
    }
    // The climb falls from 2 by 0.05 a tick and so lasts about 40 ticks, while the forward speed
    // builds up. The fairy then slows down before the new heading at 150.
    if (now >= 1 && now <= 99) {
        if (verticalSpeed > 0.0f) verticalSpeed -= 0.05f;
        if (headingSpeed < 1.0f) headingSpeed += 0.01f;
    } else if (now <= 149) {
        if (headingSpeed > 0.05f) headingSpeed -= 0.02f;
    } else if (now == 150) {
        heading = static_cast<float>(gRandomTable.next() % 360);
        sprite.setProperty(PROP_ACTION, 1);
    } else if (now <= 200) {
        if (headingSpeed < 1.0f) headingSpeed += 0.04f;
        if (now == 200) heading = static_cast<float>(gRandomTable.next() % 360);
    } else if (now <= 1000) {
        if (headingSpeed < 1.0f) headingSpeed += 0.04f;
    }
    // Stops adding height from 100 up.
    if (floatZ < 100.0f) floatZ += verticalSpeed;
    syncHeight(*this);
    // Acts only on a live fly, so the state and action are set once and the fade is not restarted.
    if (now > 1000 && state == FLY_LIVE) {
        state = FLY_FADING_MOVING;
        sprite.setProperty(PROP_ACTION, FAIRY_BURST_ACTION);
    } else if (state == FLY_NEW || state == FLY_LIVE) {
        fadeCounter = 0;
    }
    if (height < 8) state = FLY_REMOVED;
}
