// The job stack and what it finds, the bridge standing spots, and the small
// choices and predicates the colonist behaviour asks on many paths.
#include <iterator>

#include "app/game_mode.h"
#include "app/random_table.h"
#include "peeps/activity_codes.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t JOB_TRAINING_POD = 10;
constexpr int32_t JOB_BRIDGE_A = 18;
constexpr int32_t JOB_STUDY = 22;
constexpr int32_t LAST_JOB = 25;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BED = 42;
constexpr int32_t GOLF_TEE = 73;
constexpr int32_t PHARMACEUTICAL_EXTRACTOR = 30;
constexpr int32_t SIGHT_TYPE = 43;
constexpr int32_t INTEREST_GOURMET = 102;
constexpr int32_t INTEREST_GOLF = 108;
constexpr int32_t HUNGRY = 5000;
// A peep counts as hungry once hunger reaches HUNGRY; touristWantsMeal asks for MEAL_INTERVAL as
// well.
constexpr int32_t MEAL_INTERVAL = 2400;
constexpr int32_t NEED_LEVEL = 30;
// Spot numbers run from 1 to this bound, but COLONIST_SPOTS holds 55 places: bridgeSpotOffset
// sends numbers 56 to 199 to the first place.
constexpr int32_t BRIDGE_SPOTS = 199;

struct SpotOffset {
    int8_t dx;
    int8_t dy;
};

// Tile offsets from the bridge's own tile, indexed from 0 by the android's sequenceNumber.
constexpr SpotOffset ANDROID_SPOTS[] = {
    {1, 1},   {3, 1},   {5, 1},   {7, 1},   {9, 1},   {11, 1},  {12, 2},  {12, 4},  {12, 6},  {12, 8},
    {12, 10}, {12, 12}, {10, 12}, {8, 12},  {6, 12},  {4, 12},  {2, 12},  {1, 11},  {1, 9},   {1, 7},
    {1, 5},   {1, 3},   {1, 0},   {3, 0},   {5, 0},   {7, 0},   {9, 0},   {11, 0},  {13, 0},  {13, 2},
    {13, 4},  {13, 6},  {13, 8},  {13, 10}, {13, 12}, {12, 13}, {10, 13}, {8, 13},  {6, 13},  {4, 13},
    {2, 13},  {0, 13},  {0, 11},  {0, 9},   {0, 7},   {0, 5},
};
static_assert(std::size(ANDROID_SPOTS) == 46);

// Indexed by spot number less one; bridgeSpotOffset adds 2 to both coordinates.
constexpr SpotOffset COLONIST_SPOTS[] = {
    {3, 3}, {6, 3}, {3, 6}, {6, 6}, {2, 4}, {5, 2}, {7, 5}, {4, 7}, {2, 2}, {7, 2}, {2, 7}, {7, 7}, {4, 2}, {7, 4},
    {5, 7}, {2, 5}, {4, 0}, {5, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {1, 2}, {3, 2}, {6, 2}, {8, 2},
    {1, 3}, {2, 3}, {7, 3}, {8, 3}, {0, 4}, {1, 4}, {8, 4}, {9, 4}, {0, 5}, {1, 5}, {8, 5}, {9, 5}, {1, 6}, {2, 6},
    {7, 6}, {8, 6}, {1, 7}, {3, 7}, {6, 7}, {8, 7}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {4, 9},
};
static_assert(std::size(COLONIST_SPOTS) == 55);

// Both ends belong to the range. The ranges in the table do not overlap, so its order does not
// affect the answer.
struct CategoryRange {
    int16_t first;
    int16_t last;
    int16_t category;
};

// The work category of the work activities (55-57 by the structure).
constexpr CategoryRange WORK_CATEGORIES[] = {
    {85, 86, 7},    {95, 96, 8},    {135, 136, 22}, {175, 176, 1},  {185, 186, 3},  {195, 196, 4},
    {215, 216, 13}, {220, 221, 14}, {225, 226, 15}, {270, 273, 17}, {275, 277, 18}, {280, 281, 19},
    {285, 287, 20}, {300, 301, 12}, {305, 306, 2},  {315, 318, 23}, {330, 331, 5},  {335, 336, 16},
    {355, 358, 25}, {395, 396, 6},
};

// Gives 0 when the slot has no record, the record has no type definition, or the type has no
// worker activity.
int32_t workerActivityOf(int32_t structure) {
    const StructureRecord* r = gStructureManager.structureAt(structure);
    const StructureTypeDef* def = r != nullptr ? r->def() : nullptr;
    return def != nullptr ? def->workerActivity : 0;
}

int32_t userActivityOf(int32_t structure) {
    const StructureRecord* r = gStructureManager.structureAt(structure);
    const StructureTypeDef* def = r != nullptr ? r->def() : nullptr;
    return def != nullptr ? def->userActivity : 0;
}

// A type without user parts counts as having room. Otherwise one free part is enough: with
// userPartFirst 3 and userPartCount 2, parts 3 and 4 are tried.
bool hasFreeUserPlace(const StructureRecord& r, const StructureTypeDef& def) {
    if (def.userPartCount == 0) return true;
    for (int32_t j = 0; j < def.userPartCount; ++j) {
        if (gStructureManager.isUserPlaceFree(r, def.userPartFirst + j)) return true;
    }
    return false;
}

}  // namespace

// ---- The job stack ------------------------------------------------------------------

void PeepRecord::assignJob(int32_t category, int32_t structure) {
    // Stamped before the early return, so a training pod assignment refreshes the tick while
    // leaving the stack as it was.
    jobAssignTick = static_cast<uint32_t>(gGameMode.gameTick);
    if (category == JOB_TRAINING_POD) return;
    const uint32_t serial = gStructureManager.serialOf(structure);
    // Repeating the top category replaces its building in place, so repeated orders do not push
    // older jobs off the stack.
    if (category == jobStack[0]) {
        jobStructures[0] = static_cast<uint16_t>(structure);
        jobSerials[0] = serial;
        return;
    }
    // Runs from the bottom up so that each entry is copied before it is overwritten. The stack 5,
    // 7, 3, 2 given 9 becomes 9, 5, 7, 3, and the 2 is lost.
    for (int32_t i = 3; i > 0; --i) {
        jobStack[i] = jobStack[i - 1];
        jobStructures[i] = jobStructures[i - 1];
        jobSerials[i] = jobSerials[i - 1];
    }
    jobStack[0] = static_cast<int16_t>(category);
    jobStructures[0] = static_cast<uint16_t>(structure);
    jobSerials[0] = serial;
}

void PeepRecord::assignJobAt(int32_t category, int32_t structure) {
    // The peer's command hands both in: out of range, nothing changes on
    // either machine.
    if (structure < 0 || structure >= STRUCTURE_SLOTS || category < 1 || category > LAST_JOB) return;
    jobRetries = 0;
    assignJob(category, structure);
    // Structure 0 is a job with no building named: it goes on the stack, and the present job
    // target stays.
    if (structure == 0) return;
    // The stack keeps the structure as it was handed in, while the job target names its main link.
    const int32_t main = gStructureManager.getMainLink(structure);
    if (main <= 0 || main >= STRUCTURE_SLOTS) return;
    jobTarget = static_cast<int16_t>(main);
    jobTargetSerial = gStructureManager.serialOf(main);
    jobCategory = static_cast<int16_t>(category);
}

// Moves just the two entries that the workplace searches read: 5, 7, 3, 2 becomes 7, 0, 3, 2.
void PeepRecord::dropCurrentJob() {
    jobStack[0] = jobStack[1];
    jobStructures[0] = jobStructures[1];
    jobSerials[0] = jobSerials[1];
    jobStack[1] = 0;
    jobStructures[1] = 0;
    jobSerials[1] = 0;
}

// Works from the activity under way and not from the job stack, so it gives 0 for a peep that is
// not at work, whatever jobs it holds.
int32_t PeepRecord::getWorkCategory() const {
    const int32_t a = activity;
    // These three activities are shared by two categories. The structure in the peep's cell
    // decides: 9 when its first link is an extractor, 11 for another link or none, and 0 off the
    // map or on a cell without a structure.
    if (a >= ACTIVITY_WORK_36 && a <= ACTIVITY_WORK_36 + 2) {
        if (cell <= 0 || cell >= MAP_TILE_COUNT) return 0;
        const int32_t here = gMapGrid.structureIndex[cell];
        if (here == 0) return 0;
        const int32_t first = gStructureManager.record(here).linkSlots[0];
        return first != 0 && gStructureManager.record(first).type() == PHARMACEUTICAL_EXTRACTOR ? 9 : 11;
    }
    for (const CategoryRange& r : WORK_CATEGORIES) {
        // Activity 276 lies in 275-277 and gives 18; 274 lies between two ranges and gives 0.
        if (a >= r.first && a <= r.last) return r.category;
    }
    return 0;
}

namespace {

// The building found for a job becomes the job target; its work activity.
int32_t takeWorkplace(PeepRecord& p, int32_t found, int32_t category) {
    // The search may name a linked structure, so the target is moved to its main link. When that
    // link is out of range the peep is left unchanged and 0 is returned.
    const int32_t main = gStructureManager.getMainLink(found);
    if (main <= 0 || main >= STRUCTURE_SLOTS) return 0;
    p.jobTarget = static_cast<int16_t>(main);
    p.jobTargetSerial = gStructureManager.serialOf(main);
    p.jobCategory = static_cast<int16_t>(category);
    // Taking work cancels a pending order to use a structure; orderStructureForUse does the
    // reverse and clears the job target.
    p.pendingOrderStructure = 0;
    p.pendingOrderSerial = 0;
    return workerActivityOf(main);
}

}  // namespace

// Tries stack entries from first up to 1, so passing 1 skips the top job. A hit changes the job
// target as well as giving the activity to start.
int32_t PeepRecord::findBuildingForJob(int32_t first) {
    if (gGameMode.tutorialRunning != 0 || first >= 2) return 0;
    for (int32_t i = first < 0 ? 0 : first; i <= 1; ++i) {
        const int32_t c = jobStack[i];
        // A study job needs a training code to study for; without one the next entry is tried.
        if (c == 0 || (c == JOB_STUDY && trainingCode == 0)) continue;
        const int32_t s = gStructureManager.findWorkplaceForJob(owner, c, jobStructures[i], jobSerials[i]);
        // The first building found ends the search, even if takeWorkplace then gives 0 for it.
        if (s != 0) return takeWorkplace(*this, s, c);
    }
    return 0;
}

// Like findBuildingForJob, but for a peep that may be leaving a workplace: with a current job, the
// search is told which structure to pass over.
int32_t PeepRecord::findNextWorkplace(int32_t excluded, int32_t current) {
    for (int32_t i = 0; i <= 1; ++i) {
        const int32_t c = jobStack[i];
        // A peep coming off this bridge job is not given the same one again, so its other entry
        // gets a turn.
        if (c == 0 || (c == JOB_BRIDGE_A && current == JOB_BRIDGE_A) || (c == JOB_STUDY && trainingCode == 0))
            continue;
        const int32_t s =
            current != 0
                ? gStructureManager.findOtherWorkplaceForJob(owner, c, jobStructures[i], jobSerials[i], excluded)
                : gStructureManager.findWorkplaceForJob(owner, c, jobStructures[i], jobSerials[i]);
        if (s != 0) return takeWorkplace(*this, s, c);
    }
    return 0;
}

// Asks the same two searches as findNextWorkplace but leaves the peep unchanged, so it can be
// called just to test. It does not look at trainingCode for a study job.
int32_t PeepRecord::hasOtherWorkplace(int32_t excluded, int32_t current) const {
    for (int32_t i = 0; i <= 1; ++i) {
        const int32_t c = jobStack[i];
        if (c == 0 || (c == JOB_BRIDGE_A && current == JOB_BRIDGE_A)) continue;
        const int32_t s =
            current != 0
                ? gStructureManager.findOtherWorkplaceForJob(owner, c, jobStructures[i], jobSerials[i], excluded)
                : gStructureManager.findWorkplaceForJob(owner, c, jobStructures[i], jobSerials[i]);
        if (s != 0) return 1;
    }
    return 0;
}

// Goes back to 0 and drops any excess: with a shift of 2400, a clock of 2405 becomes 0 and not 5.
void PeepRecord::wrapWorkClock() {
    if (workClock >= shiftLength) workClock = 0;
}

// ---- The bridge standing spots ------------------------------------------------------------

void bridgeSpotOffset(bool android, int32_t index, int32_t* dx, int32_t* dy) {
    // Android indexes start at 0, so index 6 gives (12, 2). An index outside the table falls back
    // to the first place.
    if (android) {
        const SpotOffset& o = index >= 0 && index < static_cast<int32_t>(std::size(ANDROID_SPOTS))
                                  ? ANDROID_SPOTS[index]
                                  : ANDROID_SPOTS[0];
        *dx = o.dx;
        *dy = o.dy;
        return;
    }
    // Colonist spots start at 1: spot 1 reads entry 0, (3, 3), and gives (5, 5). Spot 0, which
    // means none taken yet, lands there too.
    const int32_t i = index - 1;
    const SpotOffset& o =
        i >= 0 && i < static_cast<int32_t>(std::size(COLONIST_SPOTS)) ? COLONIST_SPOTS[i] : COLONIST_SPOTS[0];
    *dx = o.dx + 2;
    *dy = o.dy + 2;
}

void PeepRecord::goToBridgeSpot() {
    const int32_t bridge = gStructureManager.findFirstOfType(owner, BRIDGE);
    if (bridge == 0) return;
    const StructureRecord& b = gStructureManager.record(bridge);
    int32_t dx = 0;
    int32_t dy = 0;
    // Androids stand by their sequence number and take no numbered spot; the others use the one
    // set by takeFreeBridgeSpot.
    bridgeSpotOffset(isAndroid(), isAndroid() ? sequenceNumber : bridgeSpot, &dx, &dy);
    const int32_t x = b.tileX + dx;
    const int32_t y = b.tileY + dy;
    // A peep already on its tile gets no new walk order, so calling this repeatedly does not
    // restart it.
    if (tileX == x && tileY == y) return;
    orderWalkToTile(x, y);
}

// Marks the spots held by the owner's live peeps and takes the lowest one left.
void PeepRecord::takeFreeBridgeSpot() {
    bool taken[BRIDGE_SPOTS + 1] = {};
    // Every slot: during the pass the slot bound only covers the slots
    // already passed.
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        const PeepRecord& p = gPeepManager.peeps[s];
        // Kinds 1 to 38 stop just short of the androids, which do not use these numbers.
        if (p.state != PEEP_LIVE || p.owner != owner || p.kind < 1 || p.kind >= 39) continue;
        if (p.bridgeSpot >= 1 && p.bridgeSpot <= BRIDGE_SPOTS) taken[p.bridgeSpot] = true;
    }
    // The peep's own spot counts as taken too, so it moves to another: holding 3 while others hold
    // 1 and 2, it gets 4. If all the numbers are taken it keeps the one it has.
    if (bridgeSpot >= 1 && bridgeSpot <= BRIDGE_SPOTS) taken[bridgeSpot] = true;
    for (int32_t n = 1; n <= BRIDGE_SPOTS; ++n) {
        if (!taken[n]) {
            bridgeSpot = static_cast<int16_t>(n);
            return;
        }
    }
}

// ---- Choices ---------------------------------------------------------------------------------

namespace {

// Records the structure with its serial as an order to use it and lets go of the job target. Gives
// the activity to start, or 0 if the type has no user activity.
int32_t orderStructureForUse(PeepRecord& p, int32_t structure) {
    p.pendingOrderStructure = static_cast<int16_t>(structure);
    p.pendingOrderSerial = gStructureManager.serialOf(structure);
    p.jobTarget = 0;
    p.jobTargetSerial = 0;
    return userActivityOf(structure);
}

}  // namespace

int32_t PeepRecord::pickLikedAmenity() {
    // Asked before the path searches, so a colony with no free place costs no search. A fribulan
    // passes -1 in place of its owner.
    if (gStructureManager.hasFreeAmenityPlace(isFribulan() ? -1 : owner) == 0) return 0;
    gPathFinder.findStructureForPeepNeed(owner, tileX, tileY, NEED_LEVEL, slot);
    // The searches leave their answer in the shared gPathFinder, so it must be read before another
    // search runs.
    int32_t found = gPathFinder.foundStructure;
    if (found == 0) {
        // A fribulan settles for nothing less than a match for its needs; the others fall back to
        // a structure with a free place.
        if (isFribulan()) return 0;
        gPathFinder.findStructureWithFreePlace(owner, tileX, tileY, slot);
        found = gPathFinder.foundStructure;
    }
    if (found <= 0 || found >= STRUCTURE_SLOTS) return 0;
    // The structure itself, not its main link.
    return orderStructureForUse(*this, found);
}

// Lists the owner's attractions that suit this tourist at present and draws one, without regard to
// distance.
int32_t PeepRecord::touristPickAttraction() {
    int16_t picks[STRUCTURE_SLOTS];
    int32_t count = 0;
    const int32_t bound = gStructureManager.slotBound;
    // Stopping at STRUCTURE_SLOTS as well as at the bound keeps both the record index and the
    // picks array in range.
    for (int32_t s = 1; s < bound && s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (!isLiveState(r.state) || r.owner != owner) continue;
        const StructureTypeDef* def = r.def();
        // The type's interest is the number of a template parameter; the tourist needs at least 1
        // in it.
        if (def == nullptr || def->interest == 0 || getTemplateParam(def->interest) < 1) continue;
        if (!hasFreeUserPlace(r, *def)) continue;
        if (def->interest == INTEREST_GOURMET && hunger < HUNGRY) continue;
        // A tee needs a hole number, and a round already in progress among the owner's peeps rules
        // golf out.
        if (def->interest == INTEREST_GOLF && (r.teeHole == 0 || isAnyPeepGolfing(owner) != 0)) continue;
        picks[count++] = static_cast<int16_t>(s);
    }
    if (count == 0) return 0;
    // One number is drawn from the shared random table, and none when the list is empty, which
    // also keeps the remainder from dividing by zero.
    int32_t pick = picks[gRandomTable.next() % count];
    // Play starts at the owner's first tee, whichever tee was drawn; the drawn one stands if no
    // first tee is found.
    if (gStructureManager.record(pick).type() == GOLF_TEE) {
        const int32_t firstTee = gStructureManager.findFirstGolfTee(owner);
        if (firstTee != 0) pick = firstTee;
    }
    return orderStructureForUse(*this, pick);
}

int32_t PeepRecord::touristPickSight() {
    // A cheap test for any such structure comes before the path search.
    if (gStructureManager.findFirstOfType(owner, SIGHT_TYPE) == 0) return 0;
    if (gPathFinder.findType43Structure(owner, tileX, tileY, slot) == 0) return 0;
    const int32_t found = gPathFinder.foundStructure;
    if (found <= 0 || found >= STRUCTURE_SLOTS) return 0;
    return orderStructureForUse(*this, found);
}

void PeepRecord::touristWander() {
    gPathFinder.pickRandomWanderTile(slot);
    orderWalkToTile(gPathFinder.pickX, gPathFinder.pickY);
}

int32_t buildingAcceptsRestrictedPeep(int32_t structure) {
    if (structure <= 0 || structure >= STRUCTURE_SLOTS) return 0;
    const StructureRecord& r = gStructureManager.record(structure);
    const int32_t type = r.type();
    // These types accept before the interest test below, so they let the peep in even if they have
    // an interest.
    if (type == 61 || type == 62 || type == 128) return 1;
    const StructureTypeDef* def = r.def();
    if (def != nullptr && def->interest != 0) return 0;
    // Type 50 is refused here, while type 54 without an interest passes through to acceptance.
    if (type == 42 || (type >= 44 && type <= 53) || type == 59 || type == 127 || (type >= 130 && type <= 141))
        return 0;
    return 1;
}

int32_t peepCommandsEnabled() { return 1; }

int32_t PeepRecord::isInAHurry() const {
    // Androids leave first, so none of the later reasons can hurry them.
    if (isAndroid()) return 0;
    if (isTourist() && activity == ACTIVITY_WALK_TO_TILE) return 1;
    if (conditionFlag != 0 && breakdownStep == 4) return 1;
    const PlayerRecord* player = gGameSession.player(owner);
    if (player != nullptr) {
        // Each of these two bridge duties becomes urgent when the reserve tested with it has run
        // out.
        if (activity == ACTIVITY_BRIDGE_A && player->powerReserve == 0) return 1;
        if (activity == ACTIVITY_BRIDGE_C && player->airReserve == 0) return 1;
    }
    if (activity == ACTIVITY_LASER_GUNNER) return 1;
    return castId() == 3 && activity == ACTIVITY_PUB ? 1 : 0;
}

int32_t PeepRecord::claimFreeBed() {
    const int32_t bound = gStructureManager.slotBound;
    for (int32_t s = 1; s < bound && s < STRUCTURE_SLOTS; ++s) {
        StructureRecord& r = gStructureManager.records[s];
        // A bed is free while its unitIndex is 0.
        if (!isLiveState(r.state) || r.type() != BED || r.owner != owner || r.unitIndex != 0) continue;
        int32_t x = 0;
        int32_t y = 0;
        gStructureManager.findRingTileNearPeep(s, slot, 0, &x, &y);
        // The coordinates start at 0, and a 0 in either one counts as no usable tile beside the
        // bed, so the next bed is tried.
        if (x == 0 || y == 0) continue;
        // Peep and bed name each other by slot and serial, and all four fields are set together:
        // deletePeep uses the peep's half to have the bed released.
        assignedStructure = static_cast<int16_t>(s);
        assignedStructureSerial = r.serial;
        r.unitIndex = static_cast<uint16_t>(slot);
        r.unitSerial = serial;
        return 1;
    }
    return 0;
}

// A yes has a side effect: it resets ticksSinceMeal, so asking again gives 0 until the count is
// back at MEAL_INTERVAL. The search for an eatery comes last because the two plain tests settle
// many calls.
int32_t PeepRecord::touristWantsMeal() {
    if (ticksSinceMeal < MEAL_INTERVAL || hunger < HUNGRY) return 0;
    if (gStructureManager.findNearestEatery(slot) == 0) return 0;
    ticksSinceMeal = 0;
    return 1;
}
