// The guns that launch flies rather than beams: the cluster bomb's shells,
// the hive spitter's spits and the hover mines of their attractor; and the
// weapon cell that feeds the player's guns and asks the droids for more.
#include <cstdint>

#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/defence.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"

using namespace defence;

namespace {

// Runs the structures that send out flies, and the cell that supplies guns with goods. The
// launchers share one path: a timed search fills the record's target, and a fly is then created or
// an idle mine is handed that target. New flies are stamped with the structure's slot and serial
// as their home. A full pool is expected, so each created slot is looked up and tested before use.
// The weapon cell stands apart: it shows its use as a gauge and asks the droids for goods when it
// has room.
constexpr int32_t SUPPLY_GOODS = 7;
constexpr int32_t CLUSTER_CELL_SHOTS = 100;
constexpr int32_t CLUSTER_BOMB = 86;
constexpr int32_t SHELL_FLY = 46;
constexpr int32_t SPIT_FLY = 33;
constexpr int32_t MINE_FLY = 39;
constexpr int32_t LAUNCHER_REST_FACING = 162;
constexpr int32_t SEARCH_TICKS = 20;
constexpr int32_t MINES_BUILT = 3;
constexpr int32_t MINE_BUILD_TICKS = 2400;
constexpr int32_t MINE_WAITING = 1;
constexpr int32_t MINE_ATTACKING = 2;
constexpr int32_t MINE_RELAUNCH_TICKS = 120;
constexpr int32_t SOURCE_STRUCTURE = 4;

// Passes -1 as the height limit and zeros for the attacker, unlike the laser guns, which name
// themselves. A result counts only with a kind above 0.
bool search(const StructureRecord& r, int32_t minLevel, int32_t maxLevel) {
    return gPathFinder.findBestVisibleTarget(r.owner, static_cast<int32_t>(r.centreCell), minLevel, maxLevel, -1, 0,
                                             0) == 1 &&
           gPathFinder.bestTargetKind > 0;
}

// Must directly follow a successful search, since it copies the finder's latest result.
void takeFoundTarget(StructureRecord& r) {
    r.targetKind = static_cast<int16_t>(gPathFinder.bestTargetKind);
    r.targetSlot = static_cast<int16_t>(gPathFinder.bestTargetIndex);
    r.targetSerial = static_cast<uint32_t>(gPathFinder.bestTargetSerial);
    r.aimOffsetX = 0;
    r.aimOffsetY = 0;
}

// The serial goes with the slot so that a later structure in the same slot can be told from this
// one.
void setSource(FlyRecord& f, const StructureRecord& r) {
    f.homeSlot = r.slot;
    f.homeSerial = r.serial;
    f.homeKind = SOURCE_STRUCTURE;
}

}  // namespace

// The hatch action is the state: 0 closed, 1 opening, 2 open, 3 closing. A target found during
// closing waits until the hatch has reached 0 and opens again.
void StructureRecord::runClusterBomb() {
    StructureManager& m = gStructureManager;
    const int32_t cellSlot = takeSupplyCell(3, CLUSTER_CELL_SHOTS, true);
    if (targetKind != 0) {
        trackTarget(19, 28);
    } else {
        --searchTimer;
        // Without a cell the timer keeps falling, so the search runs on the first tick a cell is
        // available.
        if (searchTimer <= 0 && cellSlot != 0) {
            searchTimer = SEARCH_TICKS;
            if (search(*this, 19, 28)) {
                takeFoundTarget(*this);
                trackTarget(19, 28);
            }
        }
    }
    AnimObject* hatch = m.validPart(*this, 0);
    AnimObject* launcher = m.validPart(*this, 1);
    if (hatch == nullptr || launcher == nullptr) return;
    switch (action(*hatch)) {
    case 0:
        if (targetKind != 0) start(*hatch, 1);
        break;
    case 1:
        if (ended(*hatch)) {
            start(*hatch, 2);
            start(*launcher, 1);
            face(*launcher, LAUNCHER_REST_FACING);
            // Ten ticks pass between the opening and the first shell.
            cycle = 10;
        }
        break;
    case 2: {
        if (cycle > 0) --cycle;
        if (cycle < 0) cycle = 0;
        const int32_t muzzleX = tileX * 8 + 8;
        const int32_t muzzleY = tileY * 8 + 8;
        if (targetKind == 0) {
            // After losing its target the launcher stays ready until the reload has run out, then
            // turns to its rest facing and only then closes. A target gained meanwhile is taken up
            // directly.
            if (cycle != 0) break;
            aimAt(*launcher, LAUNCHER_REST_FACING);
            if (facingReached(*launcher)) {
                start(*hatch, 3);
                start(*launcher, 0);
            }
            break;
        }
        const int32_t aimX = targetX + aimOffsetX;
        const int32_t aimY = targetY + aimOffsetY;
        // Turning goes on during the reload too, so the launcher is usually lined up when cycle
        // reaches 0.
        aimAt(*launcher, aimFacingCode(muzzleX, muzzleY, aimX, aimY));
        if (!facingReached(*launcher) || cycle != 0) break;
        // The count drops once per tick before it is tested, so shells leave at least 80 ticks
        // apart.
        cycle = 80;
        const int32_t shell = gFlyPool.createFly(owner, muzzleX, muzzleY, 74, aimX, aimY, targetZ, SHELL_FLY, 0);
        if (FlyRecord* f = gFlyPool.flyInSlot(shell)) setSource(*f, *this);
        // The unit is spent even when no shell could be made.
        if (StructureRecord* cell = m.structureAt(cellSlot)) cell->takeGoods(SUPPLY_GOODS, 1);
        break;
    }
    case 3:
        if (ended(*hatch)) start(*hatch, 0);
        break;
    default: break;
    }
}

void StructureRecord::runSpitter() {
    // The spitter does nothing at all unless this game option is set.
    if (gGameSession.tail.gameOptionWords[GAME_OPTION_HIVE_PLAYER] == 0) return;
    AnimObject* body = gStructureManager.validPart(*this, 0);
    if (body == nullptr) return;
    // An activity of 0 watches for a target and 1 spits. Both use searchTimer, which counts up
    // here, unlike the cluster bomb's.
    if (activity == 0) {
        start(*body, 0);
        if (++searchTimer >= SEARCH_TICKS) {
            searchTimer = 0;
            if (search(*this, 0, 30)) {
                takeFoundTarget(*this);
                activity = 1;
            }
        }
        return;
    }
    start(*body, 1);
    if (++searchTimer >= SEARCH_TICKS) {
        searchTimer = 0;
        // The target is refreshed only every 20 ticks, just before the spit that uses its
        // position.
        trackTarget(0, 30);
        if (targetKind != 0) {
            const int32_t spit = gFlyPool.createFly(owner, tileX * 8 + 8, tileY * 8 + 8, 88, targetX, targetY, targetZ,
                                                    SPIT_FLY, 0);
            // The heading is drawn whether or not the pool took the spit.
            const int32_t heading = gRandomTable.next() % 360;
            if (FlyRecord* f = gFlyPool.flyInSlot(spit)) {
                f->heading = static_cast<float>(heading);
                setSource(*f, *this);
            }
        }
    }
    if (ended(*body)) {
        // Passing through action 0 makes the next tick's start of action 1 a real change. With a
        // target found, activity stays 1 and the timer gives a full 20 ticks before the next spit.
        start(*body, 0);
        if (search(*this, 0, 30)) {
            takeFoundTarget(*this);
            searchTimer = 0;
        } else {
            targetKind = 0;
            activity = 0;
        }
    }
}

// Launches waiting mines at targets and builds new ones up to three. It reads mineCount as counted
// since its last run and clears it at the end, so the count must be raised again between runs.
void StructureRecord::runHoverMineAttractor() {
    if (mineCount > 0) {
        if (cycle > 0) --cycle;
        if (cycle <= 0) {
            cycle = 0;
            if (search(*this, 0, 30)) {
                takeFoundTarget(*this);
                // With no idle mine the lookup gives null and cycle stays 0, so the search is
                // repeated on the next tick. A launch holds the next one back for 120 ticks.
                if (FlyRecord* mine = gFlyPool.flyInSlot(gFlyPool.findIdleMineForStructure(slot))) {
                    cycle = MINE_RELAUNCH_TICKS;
                    mine->subState() = MINE_ATTACKING;
                    mine->targetKind = targetKind;
                    mine->targetSlot = targetSlot;
                    mine->targetSerial = targetSerial;
                }
            }
        }
    }
    if (mineCount < MINES_BUILT) {
        if (++mineBuildTimer > MINE_BUILD_TICKS) {
            // The timer restarts even when the pool has no room, so a failed mine costs another
            // full wait.
            mineBuildTimer = 0;
            const int32_t made = gFlyPool.createFlyAt(owner, centreX * 8, centreY * 8, 178, MINE_FLY, 0);
            if (FlyRecord* mine = gFlyPool.flyInSlot(made)) {
                setSource(*mine, *this);
                mine->subState() = MINE_WAITING;
                // The count before the increment is the mine's place, 0 to 2, and sets its phase
                // to 0.0, 0.1 or 0.2.
                mine->typeI16(FLY_WORD_PLACE_NUMBER) = mineCount;
                mine->fadeCounter = 31;
                mine->setTypeF32(FLY_WORD_MINE_PHASE, static_cast<float>(mineCount) * 0.1f);
                ++mineCount;
            }
        }
    } else {
        // Building time is not saved up while all three mines exist; a lost one takes the full
        // time to replace.
        mineBuildTimer = 0;
    }
    // Keeps the finished count for others to read before the working count is cleared.
    mineCountShown = mineCount;
    mineCount = 0;
}

void StructureRecord::runWeaponCell() {
    StructureManager& m = gStructureManager;
    if (getFreeCapacity() == 0) {
        // An unlinked cell, or one read from a file before its gun has run,
        // knows no shots per unit yet: it shows itself full.
        int32_t gauge = 1;
        // stockCount is the shots already used from the current unit, so the gauge climbs from 1
        // to 20: 1000 of 2000 shots gives 19000 / 2000 + 1 = 10.
        if (cellShotsPerUnit > 0) gauge = stockCount * 19 / cellShotsPerUnit + 1;
        gauge = gauge < 1 ? 1 : (gauge > 20 ? 20 : gauge);
        // The map is stamped only when the gauge changes, not on every tick.
        if (sprite.getProperty(PROP_ACTION) != gauge) {
            sprite.setProperty(PROP_ACTION, gauge);
            gMapGrid.stampStructure(slot);
        }
        return;
    }
    // A nonzero action means the cell was showing its gauge until now, so it has just lost goods
    // and asks at once. After that it asks again only when a running cellDelay reaches 0, and then
    // once.
    bool ask = sprite.getProperty(PROP_ACTION) != 0;
    if (!ask && cellDelay > 0) ask = --cellDelay == 0;
    if (!ask) return;
    sprite.setProperty(PROP_ACTION, 0);
    gMapGrid.stampStructure(slot);

    const StructureRecord* main =
        m.isLiveReference(linkSlots[0], linkSerials[0]) ? &m.records[linkSlots[0]] : nullptr;
    // Finds the other cell of the same gun: slot 12 with links 5, 12, 13 gets 13, and slot 13 gets
    // 12.
    const int32_t partner = linkSlots[1] == slot ? linkSlots[2] : linkSlots[1];
    if (main != nullptr && (main->type() == CLUSTER_BOMB || (partner != 0 && main->getFreeCapacity() > 0))) {
        gGameSession.postDroidRequest(owner, slot, SUPPLY_GOODS, 100, 1, 1);
    } else if (owner >= 0 && owner < PLAYER_RECORDS && gGameSession.hostileUnitsNearBase[owner] > 0) {
        // The cell owner's own count: both machines keep it alike.
        gGameSession.postDroidRequest(owner, slot, SUPPLY_GOODS, 10, 1, 1);
    } else {
        gGameSession.addDroidRequest(owner, slot, SUPPLY_GOODS, 50, 0, 1);
        gGameSession.sortDroidRequests(owner, 0);
    }
}
