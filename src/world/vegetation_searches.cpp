// The searches colonists, robots, buildings and computer players run over
// the plants and deposits, the small protocol of work on a plant, and each
// player's vegetation score with its advisor warnings.
#include <algorithm>
#include <cstdlib>

#include "app/geometry.h"
#include "audio/speech_manager.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/tile_direction.h"
#include "world/vegetation_manager.h"

namespace {

// The searches start with this as their best distance and accept only smaller ones, so a target
// 10000 or more away is never chosen. The squared form below is the same limit.
constexpr int32_t NO_DISTANCE = 10000;
constexpr int64_t NO_SQUARED_DISTANCE = 100000000;
// A tile counts as visible to a player at this fog value or below.
constexpr int32_t VISIBLE_FOG = 220;
constexpr int32_t WEED_ACTIVITY_FIRST = 271;
constexpr int32_t WEED_ACTIVITY_LAST = 273;
constexpr int32_t BRIDGE_TYPE_A = 35;
constexpr int32_t BRIDGE_TYPE_B = 108;
constexpr int32_t SCORE_STEPS = 100;
constexpr int32_t SCORE_CAP = 200;
constexpr int32_t SCORE_RESET_BELOW = 5;
// The uncapped score at which each warning level is reached, and its phrase.
constexpr int32_t WARNING_THRESHOLDS[3] = {11, 51, 101};
constexpr int32_t WARNING_PHRASES[3] = {287, 288, 289};
constexpr int32_t PHRASE_LAST_UNSEEN_HYDROMORPHUS = 265;
constexpr int32_t PHRASE_LAST_UNSEEN_BAMBOO = 267;
constexpr int32_t PHRASE_LAST_IRON = 257;
constexpr int32_t PHRASE_LAST_TITANIUM = 258;
// The weed's approach directions, turned from the one facing the searcher.
constexpr int32_t APPROACH_TURNS[8] = {0, 1, -1, 2, -2, 3, -3, 4};
// The corners and edge midpoints of the 5 x 5 square around a deposit.
constexpr int32_t APPROACH_OFFSETS[8][2] = {{-2, -2}, {0, -2}, {2, -2}, {-2, 0}, {2, 0}, {-2, 2}, {0, 2}, {2, 2}};

// A slot outside the map reads as zone 0. The searches take a start zone below 1 as no place to
// start from and return 0.
int32_t zoneAt(int32_t slot) { return slot > 0 && slot < MAP_TILE_COUNT ? gMapGrid.zoneMap[slot] : 0; }

bool linked(int32_t startZone, int32_t slot) { return gPathFinder.zonesLinked(startZone, zoneAt(slot)) != 0; }

// The slot of tile (x, y), 0 when it is not on the diamond.
int32_t slotOnMap(int32_t x, int32_t y) { return isDiamondTile(x, y) ? MapView::tileToSlot(x, y) : 0; }

// The searches that know a player leave area-marked records out for player 1.
bool markedFor(int32_t player, const VegRecord& r) { return player == 1 && gMapGrid.areaMark[r.cell] != 0; }

// A player without a fog map sees nothing, so searches that use this test find nothing for them.
bool visibleTo(const uint8_t* fog, const VegRecord& r) { return fog != nullptr && fog[r.cell] <= VISIBLE_FOG; }

// The range test on the cell is what lets markedFor and visibleTo index their maps by it, so
// searches must call this first.
bool isAlive(const VegRecord& r) { return r.state == OBJECT_LIVE && r.cell > 0 && r.cell < MAP_TILE_COUNT; }

// The first neighbour of the record's tile in direction order linked with
// the zone; 0 none.
int32_t firstLinkedNeighbour(int32_t startZone, const VegRecord& r) {
    // Only the neighbours count, not the record's own tile. The first linked one is taken, which
    // need not be the one closest to the searcher.
    for (int32_t d = 0; d < TILE_DIRECTION_COUNT; ++d) {
        const int32_t n = slotOnMap(r.tileX + TILE_DIRECTION_DX[d], r.tileY + TILE_DIRECTION_DY[d]);
        if (n != 0 && linked(startZone, n)) return n;
    }
    return 0;
}

bool isFree(const VegRecord& r) { return r.harvestState == 0 && r.workedFlag == 0; }

// Hydromorphus is ripe at stage 3 exactly, bamboo from stage 12 upwards; other kinds never are.
bool ripe(const VegRecord& r) {
    return (r.kind == VEG_HYDROMORPHUS && r.growthStage == 3) || (r.kind == VEG_BAMBOO && r.growthStage >= 12);
}

// What harvesters take: a ripe, free hydromorphus, or any deposit.
bool isHarvestable(const VegRecord& r, int32_t kind) {
    // Kind 0 asks for any harvestable kind.
    if (!isAlive(r) || (kind != 0 && r.kind != kind)) return false;
    if (r.kind == VEG_HYDROMORPHUS) return ripe(r) && isFree(r);
    // Relies on the deposit kinds being numbered without a gap from iridium crystals to silicon; a
    // new kind numbered between them would become harvestable.
    return r.kind >= VEG_IRIDIUM_CRYSTALS && r.kind <= VEG_SILICON;
}

int32_t slotBoundOf(const VegetationManager& m) {
    // The comparison is made unsigned, before the cast, so an oversized bound becomes the record
    // count instead of a negative number.
    return m.slotBound > static_cast<uint32_t>(VEG_RECORD_SLOTS) ? VEG_RECORD_SLOTS : static_cast<int32_t>(m.slotBound);
}

}  // namespace

// Slots are reused, so an index kept from earlier still means the same plant only while its serial
// matches.
int32_t VegetationManager::hasSerial(int32_t index, uint32_t serial) const {
    return index >= 1 && index < VEG_RECORD_SLOTS && records[index].serial == serial ? 1 : 0;
}

int32_t VegetationManager::isRipe(int32_t index) const {
    // Growth alone decides: a plant that is already being worked still counts as ripe.
    const VegRecord* r = recordInSlot(index);
    return r != nullptr && ripe(*r) ? 1 : 0;
}

// First half of the work protocol. It sets workedFlag, which makes isFree false, so searches for
// ripe plants pass over this one until the work ends. Once harvestState has left 0 the call does
// nothing.
void VegetationManager::beginWork(int32_t index, uint32_t serial) {
    VegRecord* r = recordInSlot(index);
    if (r == nullptr || r->serial != serial || r->harvestState != 0) return;
    r->hitPoints = 0;
    r->harvestState = 0;
    r->workedFlag = 1;
    updateActions(*r);
}

void VegetationManager::finishHarvest(int32_t index, uint32_t serial) {
    VegRecord* r = recordInSlot(index);
    // Only a plant that beginWork has marked can be finished. A second call finds workedFlag at 0
    // and stops, so the phrase is not queued twice.
    if (r == nullptr || r->serial != serial || r->workedFlag != 1) return;
    r->hitPoints = 0;
    r->workedFlag = 0;
    // With harvestState at 2 isFree stays false although workedFlag is cleared, so the plant is
    // not offered again at once.
    r->harvestState = 2;
    updateActions(*r);
    const GameSession::VegetationCounters& c = gGameSession.vegetationCounters;
    // The counter is read after updateActions has handled the harvested plant.
    if (r->kind == VEG_HYDROMORPHUS && c.unseenHydromorphus == 1)
        gSpeechManager.queuePhraseWithArgs(PHRASE_LAST_UNSEEN_HYDROMORPHUS, 0, 0);
    else if (r->kind == VEG_BAMBOO && c.unseenBamboo == 1)
        gSpeechManager.queuePhraseWithArgs(PHRASE_LAST_UNSEEN_BAMBOO, 0, 0);
}

void VegetationManager::exhaustDeposit(int32_t index, uint32_t serial) {
    // A miner whose deposit died and whose slot was taken again holds a
    // stale serial: the newcomer is left alone.
    VegRecord* r = recordInSlot(index);
    if (r == nullptr || r->serial != serial) return;
    const GameSession::VegetationCounters& c = gGameSession.vegetationCounters;
    switch (r->kind) {
    case VEG_IRON:
        // The deposit is only marked as dying; its record and map entry stay as they are here.
        // Since isAlive asks for OBJECT_LIVE, the searches skip it from now on.
        r->state = OBJECT_DYING;
        // Nothing here lowers the counter for this deposit, so 1 rather than 0 stands for the last
        // one.
        if (c.iron == 1) gSpeechManager.queuePhraseWithArgs(PHRASE_LAST_IRON, 0, 0);
        break;
    case VEG_TITANIUM:
        r->state = OBJECT_DYING;
        if (c.titanium == 1) gSpeechManager.queuePhraseWithArgs(PHRASE_LAST_TITANIUM, 0, 0);
        break;
    case VEG_SILICON: r->state = OBJECT_DYING; break;
    // Other kinds, iridium crystals among them, are not exhausted by this call.
    default: break;
    }
}

// Returns 1 only when a weed is newly marked as dying. Empty tiles, ground items, plants that are
// not weeds and weeds already dying give 0.
int32_t VegetationManager::killPlantAtTile(int32_t slot) {
    if (slot <= 0 || slot >= MAP_TILE_COUNT) return 0;
    const int32_t v = gMapGrid.vegIndex[slot];
    // Entries from this base up name ground items and must not be used as record indices.
    if (v >= GROUND_ITEM_INDEX_BASE) return 0;
    VegRecord* r = recordInSlot(v);
    const VegKindDef* def = r != nullptr ? defOfKind(r->kind) : nullptr;
    if (def == nullptr || r->state == OBJECT_DYING || def->weed == 0) return 0;
    r->state = OBJECT_DYING;
    return 1;
}

int32_t VegetationManager::countHydromorphus() const {
    int32_t count = 0;
    const int32_t bound = slotBoundOf(*this);
    for (int32_t i = 1; i < bound; ++i) {
        const VegRecord& r = records[i];
        // Plants on area-marked tiles are left out whoever asks, unlike markedFor, which applies
        // the mark to player 1 only.
        if (isAlive(r) && r.kind == VEG_HYDROMORPHUS && gMapGrid.areaMark[r.cell] == 0) ++count;
    }
    return count;
}

// Finds the nearest weed for a worker or a building and returns not the weed but the slot of a
// tile two steps away from it. The weed itself is passed on through the worker's targetIndex and
// targetSerial, so a call with only a structure learns just the tile. 0 means no weed qualified.
int32_t VegetationManager::findWeedTarget(int32_t peep, int32_t structure) {
    PeepRecord* worker = peep != 0 ? gPeepManager.peepInSlot(peep) : nullptr;
    const StructureRecord* building = structure != 0 ? gStructureManager.structureAt(structure) : nullptr;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t owner = 0;
    // With both arguments given, the peep supplies the start and the owner, while the building can
    // still supply the work point below.
    if (peep != 0) {
        if (worker == nullptr) return 0;
        startX = worker->tileX;
        startY = worker->tileY;
        owner = worker->owner;
    } else {
        if (building == nullptr) return 0;
        building->findConnectedRingTile(&startX, &startY);
        // Coordinates still at (0, 0) mean that no connected ring tile was found.
        if (startX == 0 && startY == 0) return 0;
        owner = building->owner;
    }
    const int32_t startSlot = slotOnMap(startX, startY);
    int32_t posX = startX;
    int32_t posY = startY;
    // The work point moves where the distance is measured from; the zones
    // still start at the worker or the ring tile.
    if (building != nullptr && building->workPointX != 0 && building->workPointY != 0) {
        posX = building->workPointX;
        posY = building->workPointY;
    }
    const int32_t startZone = zoneAt(startSlot);
    if (startZone < 1) return 0;

    // Weeds the owner's other weeders are already on.
    int32_t excluded[ROSTER_SLOTS] = {};
    int32_t excludedCount = 0;
    if (const PlayerRecord* p = gGameSession.player(owner)) {
        for (int32_t k = 0; k < ROSTER_SLOTS; ++k) {
            const PeepRecord* q = gPeepManager.peepRecord(p->roster[k]);
            // A roster entry whose serial no longer matches points at a slot that now belongs to
            // someone else.
            if (q == nullptr || q->serial != p->rosterSerials[k]) continue;
            if (q->activity < WEED_ACTIVITY_FIRST || q->activity > WEED_ACTIVITY_LAST) continue;
            if (q->targetIndex <= 0 || q->targetIndex >= VEG_RECORD_SLOTS) continue;
            // If the weed's serial has changed, the old target is gone and the slot's new plant
            // stays available. Each roster slot adds at most one entry, so the array cannot
            // overflow.
            if (records[q->targetIndex].serial == q->targetSerial) excluded[excludedCount++] = q->targetIndex;
        }
    }
    const uint8_t* fog = gMapGrid.fogOf(owner);
    int32_t best = NO_DISTANCE;
    int32_t chosen = 0;
    int32_t approach = 0;
    const int32_t bound = slotBoundOf(*this);
    for (int32_t i = 1; i < bound; ++i) {
        const VegRecord& r = records[i];
        const VegKindDef* def = isAlive(r) ? defOfKind(r.kind) : nullptr;
        if (def == nullptr || def->weed == 0 || markedFor(owner, r) || !visibleTo(fog, r)) continue;
        const int32_t distance = gGeometry.axisDistance(posX, posY, r.tileX, r.tileY);
        // The distance is tested before the eight directions, so those are tried only for a weed
        // that would win. Equal distances keep the earlier slot.
        if (distance >= best || std::find(excluded, excluded + excludedCount, i) != excluded + excludedCount) continue;
        // The direction from the weed back to the searcher, so the near side is tried first.
        int32_t facing = gGeometry.direction8(r.tileX, r.tileY, posX, posY);
        if (facing > 7) facing = 0;
        int32_t far = 0;
        for (int32_t turn : APPROACH_TURNS) {
            // Adding the direction count keeps the remainder from going negative. With eight
            // directions, facing 2 is tried as 2, 3, 1, 4, 0, 5, 7, 6, fanning out to the opposite
            // side.
            const int32_t e = (facing + turn + TILE_DIRECTION_COUNT) % TILE_DIRECTION_COUNT;
            const int32_t nx = r.tileX + TILE_DIRECTION_DX[e];
            const int32_t ny = r.tileY + TILE_DIRECTION_DY[e];
            const int32_t nearSlot = slotOnMap(nx, ny);
            // Both tiles on the line out from the weed must be on the map, free of structures and
            // linked with the start zone; one blocked tile rules out the direction.
            const int32_t farSlot = slotOnMap(nx + TILE_DIRECTION_DX[e], ny + TILE_DIRECTION_DY[e]);
            if (nearSlot == 0 || farSlot == 0) continue;
            if (gMapGrid.structureIndex[nearSlot] != 0 || gMapGrid.structureIndex[farSlot] != 0) continue;
            if (!linked(startZone, nearSlot) || !linked(startZone, farSlot)) continue;
            far = farSlot;
            break;
        }
        // A weed with no open side must not lower best, or it would hide a farther weed that can
        // be reached.
        if (far == 0) continue;
        best = distance;
        chosen = i;
        approach = far;
    }
    if (chosen == 0) return 0;
    if (worker != nullptr) {
        // The record block holds 672000 / 224 = 3000 slots, so the index fits in 16 bits.
        worker->targetIndex = static_cast<int16_t>(chosen);
        worker->targetSerial = records[chosen].serial;
    }
    return approach;
}

// Returns the map slot of the nearest wanted plant, not its record index, and gives the tile to
// walk to through neighbourSlot. When the result is 0, neighbourSlot has not been written.
int32_t VegetationManager::findNearestReachableOfKind(int32_t startSlot, int32_t* neighbourSlot, int32_t player,
                                                      int32_t structure) {
    const StructureRecord* home = structure != 0 ? gStructureManager.structureAt(structure) : nullptr;
    const bool crystals = home != nullptr && home->getFreeCapacity() != 0;
    const bool pods = gStructureManager.findAlienStorageWithRoom(player, 0) != 0;
    if (startSlot <= 0 || startSlot >= MAP_TILE_COUNT) return 0;
    const int32_t startZone = zoneAt(startSlot);
    if (startZone < 1) return 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    MapView::slotToTile(startSlot, &x0, &y0);
    const uint8_t* fog = gMapGrid.fogOf(player);
    int64_t best = NO_SQUARED_DISTANCE;
    int32_t result = 0;
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
        const VegRecord& r = records[i];
        if (!isAlive(r)) continue;
        // What is looked for depends on where it could be stored: crystals need free capacity in
        // the given structure, pods need an alien storage of the player with room. Without either,
        // nothing matches.
        if (!(r.kind == VEG_IRIDIUM_CRYSTALS && crystals) && !(r.kind == VEG_PROTORAPTOR_POD && pods)) continue;
        if (markedFor(player, r) || !visibleTo(fog, r)) continue;
        const int64_t dx = x0 - r.tileX;
        const int64_t dy = y0 - r.tileY;
        // Squares order the distances as roots would: offsets of 3 and 4 give 25, nearer than 0
        // and 6 with 36.
        const int64_t d2 = dx * dx + dy * dy;
        if (d2 >= best) continue;
        // The neighbours are asked last, and only for a record that would win; a record without a
        // linked one leaves best as it was.
        const int32_t n = firstLinkedNeighbour(startZone, r);
        if (n == 0) continue;
        best = d2;
        result = r.cell;
        if (neighbourSlot != nullptr) *neighbourSlot = n;
    }
    return result;
}

// Picks one of eight tiles two steps from the record's tile where a walker from startSlot can
// stand. 0 means that every one is off the map, not linked, occupied or already a destination.
int32_t VegetationManager::findApproachTile(int32_t startSlot, int32_t index) const {
    const VegRecord* r = recordInSlot(index);
    if (r == nullptr || startSlot <= 0 || startSlot >= MAP_TILE_COUNT) return 0;
    const int32_t startZone = zoneAt(startSlot);
    if (startZone < 1) return 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    MapView::slotToTile(startSlot, &x0, &y0);
    // The probes that pass the cheap tests, then the walkers' destinations
    // asked nearest first (the earlier probe on ties): the first free one
    // is the nearest qualifying tile.
    struct Probe {
        int64_t d2;
        int32_t slot;
    } probes[8];
    int32_t count = 0;
    for (const auto& offset : APPROACH_OFFSETS) {
        // A deposit by the map's edge has probes off the map: they are none.
        const int32_t x = r->tileX + offset[0];
        const int32_t y = r->tileY + offset[1];
        const int32_t slot = slotOnMap(x, y);
        if (slot == 0 || !linked(startZone, slot)) continue;
        // A tile with a peep or a robot on it now is out, apart from the later question whether
        // someone is heading there.
        if (gMapGrid.peepCellHead[slot] != 0 || gMapGrid.robotCellHead[slot] != 0) continue;
        const int64_t dx = x - x0;
        const int64_t dy = y - y0;
        if (dx * dx + dy * dy >= NO_SQUARED_DISTANCE) continue;
        probes[count++] = {dx * dx + dy * dy, slot};
    }
    // For a deposit at (10, 10) and a start at (20, 10), the probe (12, 10) has 64 and comes
    // first; (12, 8) and (12, 12) both have 68 and keep the order of the offsets, which an
    // unstable sort would not promise.
    std::stable_sort(probes, probes + count, [](const Probe& a, const Probe& b) { return a.d2 < b.d2; });
    for (int32_t k = 0; k < count; ++k)
        if (!gPeepManager.isCellADestination(probes[k].slot)) return probes[k].slot;
    return 0;
}

// Returns the approach tile's slot and gives the record through index. Selectors 0 to 2 choose a
// kind counted from VEG_IRON; any other value accepts every kind and skips the question about
// robots.
int32_t VegetationManager::findNearestOreDeposit(int32_t selector, int32_t startSlot, int32_t* index, int32_t player) {
    // Cleared before any early return, so the caller reads 0 whenever nothing is found.
    if (index != nullptr) *index = 0;
    if (startSlot <= 0 || startSlot >= MAP_TILE_COUNT) return 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    MapView::slotToTile(startSlot, &x0, &y0);
    const bool ore = selector >= 0 && selector <= 2;
    const uint8_t* fog = gMapGrid.fogOf(player);
    // The nearest candidate with an approach tile, the earlier slot on ties:
    // the candidates by distance first, then the robots and the approach
    // tiles asked nearest first, so that the costly tests run for few.
    struct Candidate {
        int32_t distance;
        int32_t index;
    };
    // Static, so that 3000 entries do not go on the stack. Calls share the array, so two must not
    // overlap; only the first count entries belong to the current one.
    static Candidate candidates[VEG_RECORD_SLOTS];
    int32_t count = 0;
    for (int32_t i = 1; i < VEG_RECORD_SLOTS; ++i) {
        const VegRecord& r = records[i];
        if (!isAlive(r) || markedFor(player, r) || !visibleTo(fog, r)) continue;
        if (ore && r.kind != VEG_IRON + selector) continue;
        const int32_t half = r.footprintSize / 2;
        // Measured on the longer axis from the middle of the footprint: size 3 at (10, 10) seen
        // from (15, 12) gives max(4, 1) = 4.
        const int32_t distance = std::max(std::abs(x0 - r.tileX - half), std::abs(y0 - r.tileY - half));
        if (distance < NO_DISTANCE) candidates[count++] = {distance, i};
    }
    while (count > 0) {
        int32_t nearest = 0;
        // The strict comparison keeps the earliest entry among equals. As the list was filled in
        // slot order, that is the lowest slot.
        for (int32_t k = 1; k < count; ++k)
            if (candidates[k].distance < candidates[nearest].distance) nearest = k;
        const int32_t i = candidates[nearest].index;
        // A deposit a robot has picked is left to it.
        const int32_t approach = ore && gPeepManager.countRobotsOnDeposit(i) != 0 ? 0 : findApproachTile(startSlot, i);
        if (approach != 0) {
            if (index != nullptr) *index = i;
            return approach;
        }
        // Passed over: the rest keep their slot order.
        std::copy(candidates + nearest + 1, candidates + count, candidates + nearest);
        // One candidate leaves the list in each pass, so the loop ends even when none has an
        // approach tile.
        --count;
    }
    return 0;
}

// Returns a record index. No player is given, so neither fog nor area marks limit the choice.
int32_t VegetationManager::findNearestResource(int32_t x, int32_t y, int32_t kind) const {
    const int32_t startZone = zoneAt(slotOnMap(x, y));
    if (startZone < 1) return 0;
    int32_t best = NO_DISTANCE;
    int32_t result = 0;
    const int32_t bound = slotBoundOf(*this);
    for (int32_t i = 1; i < bound; ++i) {
        const VegRecord& r = records[i];
        if (!isHarvestable(r, kind)) continue;
        int32_t distance = gGeometry.axisDistance(x, y, r.tileX, r.tileY);
        // Another harvester set out for it: others prefer other records.
        if (r.restCountdown != 0) distance *= 2;
        if (distance >= best || firstLinkedNeighbour(startZone, r) == 0) continue;
        best = distance;
        result = i;
    }
    return result;
}

int32_t VegetationManager::countReachableResources(int32_t x, int32_t y) const {
    const int32_t startZone = zoneAt(slotOnMap(x, y));
    if (startZone < 1) return 0;
    int32_t count = 0;
    const int32_t bound = slotBoundOf(*this);
    for (int32_t i = 1; i < bound; ++i) {
        const VegRecord& r = records[i];
        // Uses the same tests as findNearestResource with kind 0, so a count above 0 means there
        // is something to fetch within its distance limit.
        if (isHarvestable(r, 0) && firstLinkedNeighbour(startZone, r) != 0) ++count;
    }
    return count;
}

// Returns a record index. Unlike findNearestResource it respects the player's fog and area marks,
// takes ripe bamboo too, and ignores restCountdown.
int32_t VegetationManager::findNearestRipePlant(int32_t player, int32_t x, int32_t y) const {
    const int32_t startZone = zoneAt(slotOnMap(x, y));
    if (startZone < 1) return 0;
    const uint8_t* fog = gMapGrid.fogOf(player);
    int32_t best = NO_DISTANCE;
    int32_t result = 0;
    const int32_t bound = slotBoundOf(*this);
    for (int32_t i = 1; i < bound; ++i) {
        const VegRecord& r = records[i];
        if (!isAlive(r) || markedFor(player, r) || !visibleTo(fog, r)) continue;
        if (!ripe(r) || !isFree(r)) continue;
        const int32_t distance = gGeometry.axisDistance(x, y, r.tileX, r.tileY);
        if (distance >= best || firstLinkedNeighbour(startZone, r) == 0) continue;
        best = distance;
        result = i;
    }
    return result;
}

// Returns a distance, not an index, for the plant findNearestRipePlant picks; nothing is claimed
// by the call.
int32_t VegetationManager::findNearestClaimedRipe(int32_t player, int32_t x, int32_t y) const {
    const int32_t plant = findNearestRipePlant(player, x, y);
    if (plant == 0) return 0;
    const VegRecord& r = records[plant];
    // A plant on the asking tile has distance 0, which would read as "none", so the result is at
    // least 1.
    return std::max(1, gGeometry.axisDistance(x, y, r.tileX, r.tileY));
}

// The score is measured around a bridge. A player without one keeps the previous score and warning
// step.
void VegetationManager::updatePlayerVegetationScore(int32_t player, int32_t announce) {
    PlayerRecord* p = gGameSession.player(player);
    if (p == nullptr) return;
    const int32_t bridge = gStructureManager.findFirstOfEitherType(player, BRIDGE_TYPE_A, BRIDGE_TYPE_B);
    const StructureRecord* b = bridge != 0 ? gStructureManager.structureAt(bridge) : nullptr;
    if (b == nullptr) return;
    // Fills the path finder's shared tallies, indexed by kind; they must be read before another
    // call replaces them.
    gPathFinder.tallyVegetationNearBase(player, b->tileX, b->tileY, SCORE_STEPS);
    const uint32_t* t = gPathFinder.vegetationTallies;
    // Metaflaxus and veronica weigh 3, stripper pods 2 and lupulus 1. With 4, 2, 3 and 5 of them
    // the score is 18 + 6 + 5 = 29, past the first warning at 11 but short of the second at 51.
    const int64_t score = 3 * (static_cast<int64_t>(t[VEG_METAFLAXUS]) + t[VEG_POISONOUS_VERONICA]) + t[VEG_LUPULUS] +
                          2 * static_cast<int64_t>(t[VEG_STRIPPER_POD]);
    // The cap keeps the stored score within 16 bits; the warnings below use the uncapped value.
    p->vegetationScore = static_cast<int16_t>(std::min<int64_t>(score, SCORE_CAP));
    if (announce != 0) {
        // One step a call, by the uncapped score; only the local player
        // hears the advisor, every player's level steps alike.
        const int32_t level = p->vegetationWarningStep;
        // A score that jumps to 120 still takes three announcing calls to go through all three
        // levels, one phrase each for the local player. At level 3 nothing more is said.
        if (level >= 0 && level < 3 && score >= WARNING_THRESHOLDS[level]) {
            p->vegetationWarningStep = static_cast<uint16_t>(level + 1);
            if (player == gMultiplayerManager.localPlayer)
                gSpeechManager.queuePhraseWithArgs(WARNING_PHRASES[level], 0, 0);
        }
    }
    // The step is reset even when nothing is announced. Between 5 and 10 it stays put, so a score
    // wavering around 11 does not repeat the first warning.
    if (score < SCORE_RESET_BELOW) p->vegetationWarningStep = 0;
}
