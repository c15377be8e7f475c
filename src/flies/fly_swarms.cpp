// Burnflies and their swarm leader, and the xeroxian wasps.
#include <cstdlib>

#include "app/random_table.h"
#include "flies/fly_aliens.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"
#include "world/veg_kinds.h"

using namespace fly_aliens;

namespace {

constexpr float BURNFLY_LOWEST = 12.0f;
constexpr float BURNFLY_HIGHEST = 28.0f;
constexpr float WASP_LOWEST = 16.0f;
constexpr float WASP_HIGHEST = 108.0f;
// Fog above this: nobody can see the cell.
constexpr int32_t FOG_OUT_OF_SIGHT = 219;
// Ticks a wasp lasts without a parent peep. The count is refilled while the parent lives, while
// the wasp is choosing or flying to a planting tile, and while the pool is creating it.
constexpr int16_t WASP_LIFE = 200;
constexpr int32_t WASP_DEATH_ACTION = 3;
// A wasp plants nothing on these tiles: structures, water, roads, plants ...
constexpr uint32_t WASP_NO_PLANT_FLAGS = 0x600636fc;
constexpr int32_t LEADER_SEED_ITEM = 41;
constexpr int32_t LEADER_SEARCH_LEVELS = 100;

// The goal is kept in the fly's own words, so a burnfly that loses its leader goes on steering at
// the leader's last position.
void setGoal(FlyRecord& f, int32_t x, int32_t y, int32_t z) {
    setWordI32(f, FLY_WORD_GOAL_X, x);
    setWordI32(f, FLY_WORD_GOAL_Y, y);
    setWordI32(f, FLY_WORD_GOAL_Z, z);
}

bool outOfSight(const FlyRecord& f) { return gMapGrid.sharedFog(f.cell) > FOG_OUT_OF_SIGHT; }

// A percentage compared with a draw of 0 to 99: at difficulty 0 a draw of 24 plants and 25 does
// not, and at 100 every draw plants.
int32_t plantingChance() {
    const int32_t d = gMissionManager.difficulty;
    return d == 0 ? 25 : d == 1 ? 75 : 100;
}

}  // namespace

void FlyRecord::tickBurnfly() {
    countPresence(*this);
    FlyRecord* leader = parentFly(*this);
    // Counts the ticks in a row without a leader. Any tick with a leader sets it back to 0; the
    // 200th without one removes the fly, and fog over its cell does so at once.
    int16_t& counter = typeI16(FLY_WORD_SWARM_COUNTER);
    if (leader != nullptr) {
        setGoal(*this, leader->pixelX, leader->pixelY, leader->height);
        counter = 0;
    } else {
        ++counter;
        if (counter > 199 || outOfSight(*this)) {
            state = FLY_REMOVED;
            return;
        }
    }
    if (subState() == 0) {
        sprite.setProperty(PROP_ACTION, 0);
        const float from = leader != nullptr ? leader->heading : heading;
        // The first heading is the leader's, or the fly's own without one, turned by 20 minus a
        // draw of 0 to 39. A draw of 0 gives +20 degrees, 39 gives -19, so the swarm fans out.
        heading = wrapHeading(from + static_cast<float>(20 - gRandomTable.next() % 40));
        headingSpeed = 1.0f;
        typeI16(FLY_WORD_TURN) = 0;
        subState() = 1;
        return;
    }
    swarmSteer(*this, wordI32(*this, FLY_WORD_GOAL_X) - pixelX, wordI32(*this, FLY_WORD_GOAL_Y) - pixelY, false);
    heightBob(*this, BURNFLY_LOWEST, BURNFLY_HIGHEST);
}

void FlyRecord::tickWasp() {
    countPresence(*this);
    if (dying() != 0) {
        // Both tests are needed: a finished flag left by another action must not end the wasp
        // before its death action has played. The first dying tick only selects that action.
        if (sprite.action == WASP_DEATH_ACTION && sprite.finished != 0) {
            state = FLY_REMOVED;
        } else {
            sprite.setProperty(PROP_ACTION, WASP_DEATH_ACTION);
        }
        arrived = 1;
        return;
    }
    // Counted after the dying branch has returned, so dying wasps are left out of the total.
    ++gGameSession.liveWaspCount;

    int16_t& counter = typeI16(FLY_WORD_SWARM_COUNTER);
    const PeepRecord* peep = gPeepManager.peepInSlot(typeI16(FLY_WORD_PARENT_SLOT));
    // The serial tells the parent from another peep that has since taken the same slot.
    if (peep != nullptr && peep->serial == typeU32(FLY_WORD_PARENT_SERIAL)) {
        setGoal(*this, peep->pixelX, peep->pixelY, peep->height);
        counter = WASP_LIFE;
    } else {
        // With no parent the goal is the wasp's own position, so the offsets below are 0 unless
        // sub-state 2 or 3 replaces them with the way to a planting tile.
        setGoal(*this, pixelX, pixelY, height);
        if (subState() == 2 || subState() == 3 || gFlyPool.creating != 0) {
            counter = WASP_LIFE;
        } else {
            --counter;
            if (counter < 1 || outOfSight(*this)) {
                state = FLY_REMOVED;
                return;
            }
        }
    }

    int32_t vx = wordI32(*this, FLY_WORD_GOAL_X) - pixelX;
    int32_t vy = wordI32(*this, FLY_WORD_GOAL_Y) - pixelY;
    switch (subState()) {
    case 0:
        subState() = 1;
        headingSpeed = 1.0f;
        typeI16(FLY_WORD_TURN) = 0;
        heading = static_cast<float>(gRandomTable.next() % 360);
        return;
    case 2:
        // The new offsets are set here as well, so the wasp steers at the chosen tile in this same
        // tick. If no tile is found it returns to plain flight in sub-state 1.
        if (gPathFinder.pickTileNearPlayerBase(tileX, tileY) != 0) {
            destX = static_cast<int16_t>(gPathFinder.chosenX * 8);
            destY = static_cast<int16_t>(gPathFinder.chosenY * 8);
            subState() = 3;
            vx = destX - pixelX;
            vy = destY - pixelY;
        } else {
            subState() = 1;
        }
        break;
    case 3:
        vx = destX - pixelX;
        vy = destY - pixelY;
        if (std::abs(vx) < 8 && std::abs(vy) < 8) {
            // A cell outside the map gets the whole mask, so it fails the test below like a
            // forbidden tile and the wasp picks another in sub-state 2.
            const uint32_t flags = cell > 0 && cell < MAP_TILE_COUNT ? gMapGrid.tileFlags[cell] : WASP_NO_PLANT_FLAGS;
            if ((flags & WASP_NO_PLANT_FLAGS) == 0) {
                if (gRandomTable.next() % 100 < plantingChance()) {
                    gMapGrid.spawnVegetation(tileX, tileY, VegetationManager::itemIdOfKind(VEG_POISONOUS_VERONICA));
                    const int32_t creature = gPeepManager.spawnCreature51At(pixelX, pixelY, 38);
                    if (const PeepRecord* c = gPeepManager.peepInSlot(creature)) {
                        // The new creature becomes the wasp's parent. Slot and serial must be
                        // stored together, as the next tick checks both before following it.
                        typeI16(FLY_WORD_PARENT_SLOT) = static_cast<int16_t>(creature);
                        setTypeU32(FLY_WORD_PARENT_SERIAL, c->serial);
                    }
                }
                // Reached whether or not the draw allowed planting, so each suitable tile gets one
                // try.
                subState() = 1;
            } else {
                subState() = 2;
            }
        }
        break;
    default: break;
    }
    swarmSteer(*this, vx, vy, true);
    const int32_t bob = heightBob(*this, WASP_LOWEST, WASP_HIGHEST);
    sprite.setProperty(PROP_ACTION, bob > 0 ? 2 : bob < 0 ? 1 : 0);
}

void FlyRecord::tickSwarmLeader() {
    switch (subState()) {
    case 0:
        sprite.setProperty(PROP_ACTION, 0);
        subState() = 1;
        break;
    case 1:
        if (arrived == 0) break;
        // The draw is divided by 4 and reduced to 0 to 19, and 0 to 10 plant, which is 11 cases in
        // 20. A draw of 40 gives 10 and plants; 44 gives 11 and does not.
        if ((gRandomTable.next() / 4) % 20 < 11) gMapGrid.placeVegetationItem(tileX, tileY, LEADER_SEED_ITEM);
        arrived = 1;
        if (gPathFinder.findNearestUnexploredTile(tileX, tileY, LEADER_SEARCH_LEVELS) != 0) {
            destX = static_cast<int16_t>(gPathFinder.unexploredX * 8);
            destY = static_cast<int16_t>(gPathFinder.unexploredY * 8);
            // The leg is flown level, ending at the present height. Sub-state 3 then waits for
            // arrival, and 4 removes the leader on a later tick, as it also does when no
            // unexplored tile was found.
            destZ = height;
            setUpFlight(flyTruncate(floatX), flyTruncate(floatY), height, destX, destY, destZ);
            subState() = 3;
        } else {
            subState() = 4;
        }
        break;
    case 3:
        if (arrived == 0) break;
        arrived = 1;
        subState() = 4;
        break;
    case 4: state = FLY_REMOVED; break;
    default: break;
    }
}
