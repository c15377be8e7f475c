/*
 * Keeps peeps and robots in two fixed arrays of slots and threads those that share a map cell into
 * short lists. Creation takes a free slot, fills the record and links it to its cell; deletion
 * unlinks it while its cell is still known and then clears it. Slot 0 is not handed out, so 0 can
 * mean "none" in results, list heads and links. Counts and searches walk either the slots below a
 * bound or a player's roster, where serials guard against reused slots. Cell lists stay in rising
 * slot order, and a place in the list also decides how long a walker waits.
 */
#include "peeps/peep_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

PeepManager gPeepManager;

PeepManager::PeepManager() {
    clearAllPeeps();
    clearAllRobots();
}

// Rebuilds the manager in its own storage, so its address stays the same and no second full-size
// object is needed.
void PeepManager::reset() {
    std::destroy_at(this);
    std::construct_at(this);
}

namespace {

template <class Record, size_t N>
int32_t firstFreeSlot(Record (&records)[N]) {
    // Starts at 1 because 0 reports that no slot is free. A record waiting to be deleted is not
    // free yet.
    for (int32_t s = 1; s < static_cast<int32_t>(N); ++s)
        if (records[s].state == PEEP_FREE) return s;
    return 0;
}

// The header words every new peep and robot starts with.
void startRecord(PeepRecord& r, int32_t slot, int32_t owner) {
    // Slots are reused but each new record takes the next serial, so slot and serial together tell
    // a newcomer from the earlier holder.
    r.serial = gGameMode.nextSerial++;
    r.slot = static_cast<int16_t>(slot);
    r.createdTick = static_cast<uint32_t>(gGameMode.gameTick);
    r.state = PEEP_NEW;
    r.activity = 1;
    r.owner = static_cast<int16_t>(owner);
    r.ownerCopy = r.owner;
}

// A new peep or robot of the kind in the first free slot, placed and
// linked into its cell; 0 when every slot is taken.
template <class Record, size_t N>
int32_t createInFreeSlot(Record (&records)[N], uint32_t* bound, const void* def, int32_t owner, int32_t x, int32_t y,
                         int32_t z, int32_t kind) {
    const int32_t slot = firstFreeSlot(records);
    if (slot == 0) return 0;
    // The bound is one past the highest slot in use, so filling slot 12 raises a bound of 10 to
    // 13. Without this the walks over the slots would miss the newcomer.
    if (static_cast<uint32_t>(slot) >= *bound) *bound = static_cast<uint32_t>(slot) + 1;
    Record& r = records[slot];
    // Clearing comes before startRecord, which sets the serial, slot and state that make the
    // record taken.
    r.clear();
    startRecord(r, slot, owner);
    r.definition = def;
    r.setPosition(x, y, z);
    r.setKind(kind);
    r.sprite.setProperty(PROP_FACING, 0);
    r.speedPercent = 100;
    r.speedAccumulator = 0;
    // One number is drawn from the shared table for each record made; an attempt that finds no
    // free slot draws none.
    r.randomValue = gRandomTable.next();
    // Joined after position and kind are set, since the list belongs to the cell where the
    // newcomer stands.
    r.linkToCell();
    r.updateSubTileOffset();
    return slot;
}

// The roster members of a player whose peep still has its serial.
template <class Visit>
void forEachRosterMember(int32_t player, Visit visit) {
    const PlayerRecord* record = gGameSession.player(player);
    if (record == nullptr) return;
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        PeepRecord* p = gPeepManager.peepInSlot(record->roster[i]);
        // A slot that has since gone to another peep carries a different serial and is passed
        // over. Dead members are still visited, so callers that want the living test dead
        // themselves.
        if (p != nullptr && p->serial == record->rosterSerials[i]) visit(*p);
    }
}

// Keeps a walk inside the array even if the stored bound is larger than the array.
uint32_t boundOf(uint32_t bound, int32_t slots) { return std::min<uint32_t>(bound, static_cast<uint32_t>(slots)); }

}  // namespace

int32_t PeepManager::createPeep(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t kind) {
    // Kinds come from map files and the peer: only a peep kind with a
    // definition makes a peep.
    const PeepKindDef* def = peepKindDef(kind);
    if (def == nullptr || def->objectClass != OBJECT_CLASS_PEEP_KIND) return 0;
    // The shared operations know a peep by its definition's class.
    return createInFreeSlot(peeps, &peepSlotBound, def, owner, x, y, z, kind);
}

int32_t PeepManager::createRobot(int32_t owner, int32_t x, int32_t y, int32_t z, int32_t kind) {
    const RobotKindDef* def = robotKindDef(kind);
    if (def == nullptr) return 0;
    return createInFreeSlot(robots, &robotSlotBound, def, owner, x, y, z, kind);
}

void PeepManager::deletePeep(int32_t slot) {
    PeepRecord* r = peepRecord(slot);
    if (r == nullptr) return;
    // The bed or other assigned structure and the cell list are released first, because clearing
    // wipes the fields that name them.
    gStructureManager.releaseUnitIfNamed(r->assignedStructure, r->assignedStructureSerial, slot, r->serial);
    unlinkPeepFromCell(slot, r->cell);
    r->clear();
}

void PeepManager::deleteRobot(int32_t slot) {
    RobotRecord* r = robotRecord(slot);
    if (r == nullptr) return;
    unlinkRobotFromCell(slot, r->cell);
    r->clear();
}

// Gives null for a free slot, but does return a record that is new or waiting to be deleted.
PeepRecord* PeepManager::peepInSlot(int32_t slot) {
    PeepRecord* r = peepRecord(slot);
    return r != nullptr && r->state != PEEP_FREE ? r : nullptr;
}

RobotRecord* PeepManager::robotInSlot(int32_t slot) {
    RobotRecord* r = robotRecord(slot);
    return r != nullptr && r->state != PEEP_FREE ? r : nullptr;
}

int32_t PeepManager::averageColonistMood(int32_t player) {
    int64_t sum = 0;
    int32_t count = 0;
    const uint32_t bound = boundOf(peepSlotBound, PEEP_SLOTS);
    for (uint32_t s = 1; s < bound; ++s) {
        const PeepRecord& p = peeps[s];
        if (p.state != PEEP_LIVE || p.owner != player || !p.isColonist()) continue;
        sum += p.happiness;
        ++count;
    }
    // No colonists gives 0. The division drops the fraction: moods of 5000 and 5001 average 5000.
    return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}

int32_t PeepManager::countLivingColonists(int32_t player) {
    int32_t n = 0;
    forEachRosterMember(player, [&](const PeepRecord& p) { n += p.dead == 0 ? 1 : 0; });
    return n;
}

int32_t PeepManager::countLivingColonistsWithCondition(int32_t player) {
    int32_t n = 0;
    forEachRosterMember(player, [&](const PeepRecord& p) { n += p.dead == 0 && p.conditionFlag != 0 ? 1 : 0; });
    return n;
}

int32_t PeepManager::countUnhealthyColonists(int32_t player) {
    int32_t n = 0;
    // A health of exactly 2500 is not counted as unhealthy.
    forEachRosterMember(player, [&](const PeepRecord& p) { n += p.dead == 0 && p.health < 2500 ? 1 : 0; });
    return n;
}

int32_t PeepManager::countColonistsWithTraining(int32_t player, int32_t trainingCode) {
    // Training codes are turned into indexes from 0, and a code outside the table counts nobody.
    const int32_t k = trainingCode - FIRST_TRAINING_CODE;
    if (k < 0 || k >= TRAINING_ENTRIES) return 0;
    int32_t n = 0;
    forEachRosterMember(player, [&](const PeepRecord& p) { n += p.dead == 0 && p.training[k] > 0 ? 1 : 0; });
    return n;
}

int32_t PeepManager::countPeepsOfKind(int32_t owner, int32_t kind) {
    int32_t n = 0;
    const uint32_t bound = boundOf(peepSlotBound, PEEP_SLOTS);
    for (uint32_t s = 1; s < bound; ++s) {
        const PeepRecord& p = peeps[s];
        // Takes in every record that is not free, so new peeps and those waiting to be deleted
        // count as well.
        if (p.state != PEEP_FREE && p.owner == owner && p.kindCopy == kind) ++n;
    }
    return n;
}

int32_t PeepManager::findRosterPeepByCastId(int32_t player, int32_t castId) {
    int32_t found = 0;
    forEachRosterMember(player, [&](const PeepRecord& p) {
        // The first match in roster order is kept while the walk runs on to the end. A dead member
        // can be the answer.
        if (found == 0 && p.getTemplateParam(TEMPLATE_PARAM_CAST_INDEX) == castId) found = p.slot;
    });
    return found;
}

int32_t PeepManager::findNearestColonist(int32_t x, int32_t y) {
    // Distances are compared as squares, so this start value means that nothing 10000 tiles away
    // or further is found.
    int64_t best = 100000000;
    int32_t found = 0;
    const uint32_t bound = boundOf(peepSlotBound, PEEP_SLOTS);
    for (uint32_t s = 1; s < bound; ++s) {
        const PeepRecord& p = peeps[s];
        if (p.state != PEEP_LIVE || !p.isColonist() || p.walking == 0) continue;
        // Colonists inside structures are out of reach.
        if (MapView::isOnMap(p.tileX, p.tileY) != 0 && gMapGrid.structureIndex[p.cell] != 0) continue;
        const int64_t dx = p.tileX - x;
        const int64_t dy = p.tileY - y;
        const int64_t d = dx * dx + dy * dy;
        // A strict comparison leaves a tie with the lower slot. An offset of 3 and 4 tiles
        // compares as 25.
        if (d < best) {
            best = d;
            found = static_cast<int32_t>(s);
        }
    }
    return found;
}

int32_t PeepManager::findNearestRobot(int32_t x, int32_t y) {
    int64_t best = 100000000;
    int32_t found = 0;
    const uint32_t bound = boundOf(robotSlotBound, ROBOT_SLOTS);
    for (uint32_t s = 1; s < bound; ++s) {
        const RobotRecord& r = robots[s];
        // Unlike findNearestColonist, this does not pass over those inside structures or standing
        // still.
        if (r.state != PEEP_LIVE) continue;
        const int64_t dx = r.tileX - x;
        const int64_t dy = r.tileY - y;
        const int64_t d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            found = static_cast<int32_t>(s);
        }
    }
    return found;
}

void PeepManager::fadeOutStep(int32_t slot) {
    PeepRecord* p = peepRecord(slot);
    if (p == nullptr) return;
    // One call is one step: from level 0, 31 calls reach level 31 and the next marks the peep for
    // deletion. The record keeps its slot until it is deleted.
    if (p->fadeLevel < 31) {
        ++p->fadeLevel;
    } else {
        p->state = PEEP_TO_DELETE;
    }
}

void PeepManager::clearAllPeeps() {
    livePeepCount = 0;
    hyrascusBlastCounter = 0;
    for (PeepRecord& p : peeps) p.clear();
    // The bound goes to the full array size, so a walk after clearing leaves out no slot.
    peepSlotBound = PEEP_SLOTS;
}

void PeepManager::clearAllRobots() {
    liveRobotCount = 0;
    for (RobotRecord& r : robots) r.clear();
    robotSlotBound = ROBOT_SLOTS;
}

// ---- Cell lists ----------------------------------------------------------------

namespace {

bool isCellSlot(int32_t cell) { return cell > 0 && cell < MAP_TILE_COUNT; }

// The occupants of a cell in chain order, at most five, stopping at a slot
// outside the records: a damaged chain never leads the walk astray.
template <class Record, size_t N>
int32_t collectCell(Record (&records)[N], int32_t head, int32_t (&list)[CELL_LIST_MOST]) {
    int32_t n = 0;
    for (int32_t q = head; q > 0 && q < static_cast<int32_t>(N) && n < CELL_LIST_MOST; q = records[q].nextInCell)
        list[n++] = q;
    return n;
}

template <class Record, size_t N, class Head>
void linkIntoCell(Record (&records)[N], Head& head, int32_t p) {
    // Adds p to the cell's list, rebuilds links and places in slot order, and then settles which
    // walkers have to wait.
    Record& r = records[p];
    r.cellListPosition = 0;
    // A hidden or concealed record stays out of the list and so does not hold others up.
    if (r.hidden != 0 || r.concealed != 0) return;
    if (head == 0) {
        head = static_cast<Head>(p);
        r.nextInCell = 0;
        return;
    }
    int32_t list[CELL_LIST_MOST];
    int32_t n = collectCell(records, head, list);
    for (int32_t k = 0; k < n; ++k)
        if (list[k] == p) return;  // listed already
    // A full cell leaves the newcomer out; it is found again in its next cell.
    if (n >= CELL_LIST_MOST) return;
    list[n++] = p;
    // Sorting makes the order independent of who arrived first. Slot 6 joining 4 and 9 gives 4, 6,
    // 9 with places 0, 1 and 2.
    std::sort(list, list + n);
    head = static_cast<Head>(list[0]);
    for (int32_t k = 0; k < n; ++k) {
        Record& e = records[list[k]];
        e.nextInCell = static_cast<int16_t>(k + 1 < n ? list[k + 1] : 0);
        e.cellListPosition = static_cast<int16_t>(k);
    }
    // Of the walkers that meet here, the first with the smallest move delay
    // walks on; the others are held back by 2 and their place.
    int32_t m = 20;
    for (int32_t k = 0; k < n; ++k) {
        const Record& e = records[list[k]];
        // Only walkers take part, and the limit stays at 20 if all of them have longer delays; in
        // that case each one is held back.
        if (e.pathState == PATH_WALKING) m = std::min<int32_t>(m, e.baseMoveDelay);
    }
    for (int32_t k = 0; k < n; ++k) {
        Record& e = records[list[k]];
        // A walker already held back is not given a second delay and does not use up the right to
        // walk on.
        if (e.pathState != PATH_WALKING || e.stepDelayExtra != 0) continue;
        if (e.baseMoveDelay <= m) {
            // After the first walker passes, the limit drops to 0 and any later one with a delay
            // must wait. Delays of 6, 4 and 4 give a limit of 4: the first waits 2, the second
            // walks on and the third waits 4.
            m = 0;
        } else {
            e.stepDelayExtra = static_cast<uint16_t>(e.cellListPosition + 2);
        }
    }
}

template <class Record, size_t N, class Head>
void unlinkFromCellList(Record (&records)[N], Head& head, int32_t p) {
    Record& r = records[p];
    r.cellListPosition = 0;
    if (head == p) {
        // The next in line becomes the head; a negative link is stored as an empty list.
        head = static_cast<Head>(std::max<int32_t>(r.nextInCell, 0));
    } else {
        // A list holds five at most: the walk stops there, so a cycle in a
        // damaged chain cannot hold the tick.
        int32_t q = head;
        for (int32_t k = 0; k < CELL_LIST_MOST && q > 0 && q < static_cast<int32_t>(N); ++k) {
            // The links run one way, so the record before p has to be found from the head. If p is
            // not in this list, the chain stays as it is.
            if (records[q].nextInCell == p) {
                records[q].nextInCell = r.nextInCell;
                break;
            }
            q = records[q].nextInCell;
        }
    }
    // Cleared after its value has been passed on; doing it earlier would cut off everyone behind
    // p.
    r.nextInCell = 0;
    // Those left keep their places in order, as a load rebuilds them.
    int32_t q = head;
    for (int32_t k = 0; k < CELL_LIST_MOST && q > 0 && q < static_cast<int32_t>(N); ++k) {
        records[q].cellListPosition = static_cast<int16_t>(k);
        q = records[q].nextInCell;
    }
}

}  // namespace

void PeepManager::linkPeepIntoCell(int32_t slot, int32_t cell) {
    if (slot <= 0 || slot >= PEEP_SLOTS) return;
    // A peep off the map joins no list, but its old place is still reset.
    if (!isCellSlot(cell)) {
        peeps[slot].cellListPosition = 0;
        return;
    }
    linkIntoCell(peeps, gMapGrid.peepCellHead[cell], slot);
}

// The cell must be the one the peep was linked under, because its entry is looked for in that
// cell's list alone.
void PeepManager::unlinkPeepFromCell(int32_t slot, int32_t cell) {
    if (slot <= 0 || slot >= PEEP_SLOTS || !isCellSlot(cell)) return;
    unlinkFromCellList(peeps, gMapGrid.peepCellHead[cell], slot);
}

void PeepManager::linkRobotIntoCell(int32_t slot, int32_t cell) {
    if (slot <= 0 || slot >= ROBOT_SLOTS) return;
    if (!isCellSlot(cell)) {
        robots[slot].cellListPosition = 0;
        return;
    }
    // Robots have their own heads, so peeps in the same cell neither fill their list nor delay
    // them.
    linkIntoCell(robots, gMapGrid.robotCellHead[cell], slot);
}

void PeepManager::unlinkRobotFromCell(int32_t slot, int32_t cell) {
    if (slot <= 0 || slot >= ROBOT_SLOTS || !isCellSlot(cell)) return;
    unlinkFromCellList(robots, gMapGrid.robotCellHead[cell], slot);
}
