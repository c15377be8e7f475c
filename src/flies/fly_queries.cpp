// What the rest of the game asks of the pool about litter, goods pallets,
// hover mines and repair craft. Scans stop at the high-water mark.
#include <vector>

#include "app/geometry.h"
#include "app/random_table.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t FLY_TYPE_PALLET = 28;
constexpr int32_t FLY_TYPE_HOVER_MINE = 39;
constexpr int32_t FLY_TYPE_LITTER = 75;
constexpr int32_t STRUCTURE_TYPE_MINE_ATTRACTOR = 78;
constexpr int32_t STRUCTURE_TYPE_CORRIDOR = 93;
constexpr int32_t MINES_PER_ATTRACTOR = 8;
constexpr int32_t CLAIMS_COUNTED = 40;
// The cleaning activities: walking to the litter, at it, cleaning.
constexpr int32_t FIRST_CLEANING_ACTIVITY = 316;
constexpr int32_t LAST_CLEANING_ACTIVITY = 318;
// Litter reachable only next to a wall counts this much farther.
constexpr int32_t CRAMPED_LITTER_FACTOR = 20;

// The mark is exclusive: 150 means slots 1 to 149. A pass that met no ordinary fly leaves it at 0,
// and the scan then covers the whole pool instead of nothing.
int32_t scanEnd(const FlyPool& pool) {
    return pool.highWaterMark >= 1 && pool.highWaterMark <= FLY_SLOTS ? pool.highWaterMark : FLY_SLOTS;
}

// The side of a bio dome's square, 0 for every other type.
int32_t bioDomeSide(int32_t type) {
    switch (type) {
    case 123: return 10;
    case 124: return 15;
    case 125: return 20;
    default: return 0;
    }
}

bool inUse(const StructureRecord& s) { return s.state != STRUCTURE_FREE && s.state != STRUCTURE_DOOMED; }

const StructureRecord* structureOf(int32_t slot) {
    // Index 0 in the map grids means no structure, so it gives null like any slot out of range.
    return slot > 0 && slot < STRUCTURE_SLOTS ? &gStructureManager.records[slot] : nullptr;
}

// Litter inside a structure that is shut, or on an idle corridor.
bool insideClosedStructure(int32_t cell) {
    // The two grids are judged differently: a structure in the network grid shuts its litter in
    // whatever its type, while one in the structure grid does so only if it is a corridor.
    const StructureRecord* inner = structureOf(gMapGrid.networkStructureIndex[cell]);
    if (inner != nullptr && inner->operating == 0) return true;
    const StructureRecord* s = structureOf(gMapGrid.structureIndex[cell]);
    return s != nullptr && s->type() == STRUCTURE_TYPE_CORRIDOR && s->operating == 0;
}

// The zone of a tile, 0 off the map.
int32_t zoneAt(int32_t x, int32_t y) {
    // The check comes first because tileToSlot's result indexes the zone map.
    if (MapView::isOnMap(x, y) == 0) return 0;
    return gMapGrid.zoneMap[MapView::tileToSlot(x, y)];
}

struct LitterCandidate {
    int32_t tileX;
    int32_t tileY;
};

}  // namespace

int32_t FlyPool::tileHasLitter(int32_t cell) const { return countFliesOfTypeInCell(cell, FLY_TYPE_LITTER) != 0 ? 1 : 0; }

uint16_t FlyPool::getPlayerLitterCount(int32_t player) const {
    const PlayerRecord* p = gGameSession.player(player);
    return p != nullptr ? p->litterCount : 0;
}

// Works in two steps: all free tiles are gathered before anything is dropped, so new litter cannot
// affect which tiles qualify, and the size of the full list decides between drawing and filling.
void FlyPool::scatterLitterInBioDomes(int32_t n) {
    std::vector<LitterCandidate> candidates;
    // A bound outside the table falls back to scanning every structure slot.
    const int32_t bound = gStructureManager.slotBound >= 1 && gStructureManager.slotBound <= STRUCTURE_SLOTS
                              ? gStructureManager.slotBound
                              : STRUCTURE_SLOTS;
    for (int32_t s = 1; s < bound; ++s) {
        const StructureRecord& dome = gStructureManager.records[s];
        const int32_t side = bioDomeSide(dome.type());
        if (side == 0 || !inUse(dome) || dome.owner != MISSION_PLAYER) continue;
        for (int32_t i = 0; i < side; ++i) {
            for (int32_t j = 0; j < side; ++j) {
                const int32_t x = dome.tileX + i;
                const int32_t y = dome.tileY + j;
                if (MapView::isOnMap(x, y) == 0) continue;
                const int32_t cell = MapView::tileToSlot(x, y);
                if ((gMapGrid.tileFlags[cell] & TILE_STRUCTURE_SOLID) != 0 || tileHasLitter(cell) != 0) continue;
                candidates.push_back({x, y});
            }
        }
    }
    auto drop = [this](const LitterCandidate& c) {
        // Tiles are 8 pixels wide, so tile 12 becomes pixel 96.
        createFlyAt(MISSION_PLAYER, c.tileX * 8, c.tileY * 8, 8, FLY_TYPE_LITTER, 0);
    };
    // With 40 free tiles and n of 5 there are five draws, the last one modulo 36 because each
    // chosen tile is erased and cannot be picked twice. An n of 0 or less drops nothing, and an n
    // of 40 or more fills every tile without a draw.
    if (n < static_cast<int32_t>(candidates.size())) {
        for (int32_t k = 0; k < n; ++k) {
            const size_t pick = static_cast<size_t>(gRandomTable.next()) % candidates.size();
            drop(candidates[pick]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return;
    }
    for (const LitterCandidate& c : candidates) drop(c);
}

// Looks for the nearest unclaimed litter of the colonist's owner that has a reachable neighbouring
// tile to stand on. The colonist's record and outCell are written only on success; each return of
// 0 leaves them as they were.
int32_t FlyPool::findLitterForCleaner(int32_t colonist, int32_t* outCell) {
    PeepRecord* c = gPeepManager.peepInSlot(colonist);
    if (c == nullptr || c->cell <= 0 || c->cell >= MAP_TILE_COUNT) return 0;
    const int32_t zone = gMapGrid.zoneMap[c->cell];
    if (zone == 0) return 0;

    // Cells that the owner's cleaners are already heading for or working on, so that two of them
    // do not go for the same litter. At most 40 are remembered.
    int32_t claimed[CLAIMS_COUNTED];
    int32_t claims = 0;
    if (const PlayerRecord* owner = gGameSession.player(c->owner)) {
        for (int32_t i = 0; i < ROSTER_SLOTS && claims < CLAIMS_COUNTED; ++i) {
            const PeepRecord* p = gPeepManager.peepInSlot(owner->roster[i]);
            // The roster keeps slot and serial together; a different serial means the slot now
            // holds someone else.
            if (p == nullptr || p->serial != owner->rosterSerials[i]) continue;
            if (p->activity >= FIRST_CLEANING_ACTIVITY && p->activity <= LAST_CLEANING_ACTIVITY)
                claimed[claims++] = p->litterTargetCell;
        }
    }
    auto isClaimed = [&](int32_t cell) {
        for (int32_t i = 0; i < claims; ++i)
            if (claimed[i] == cell) return true;
        return false;
    };

    int32_t best = 0;
    int32_t bestDistance = 0;
    int32_t bestStand = 0;
    const int32_t end = scanEnd(*this);
    for (int32_t s = 1; s < end; ++s) {
        const FlyRecord& f = records[s];
        if (f.state != FLY_LIVE || f.typeCopy() != FLY_TYPE_LITTER || f.owner != c->owner) continue;
        if (f.cell <= 0 || f.cell >= MAP_TILE_COUNT || insideClosedStructure(f.cell)) continue;
        int32_t d = gGeometry.direction8(f.tileX, f.tileY, c->tileX, c->tileY);
        // On the same tile there is no direction to start from, so the search begins at 0.
        if (d == DIRECTION8_SAME_POINT) d = 0;
        gGeometry.axisDistance(c->tileX, c->tileY, f.tileX, f.tileY);
        // axisDistance leaves its result in the shared gGeometry, so it has to be read before
        // another call replaces it.
        int32_t distance = gGeometry.majorDistance;
        int32_t stand = 0;
        int32_t lastLinked = 0;
        // Tries the eight neighbours from the starting direction outward, alternating sides, and
        // stops at the first good one.
        for (int32_t k = 0; k < TILE_DIRECTION_COUNT && stand == 0; ++k) {
            // D, D + 1, D - 1, D + 2, D - 2, D + 3, D - 3, D + 4.
            const int32_t turn = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
            // A remainder can be negative in C++, so 8 is added before the second one: d of 1 and
            // k of 4 give a turn of -2, then -1, and finally 7.
            const int32_t t = ((d + turn) % 8 + 8) % 8;
            const int32_t nx = f.tileX + TILE_DIRECTION_DX[t];
            const int32_t ny = f.tileY + TILE_DIRECTION_DY[t];
            // The tile one step farther out in the same direction; a stand counts as good only
            // when this one can be reached too.
            const int32_t bx = nx + TILE_DIRECTION_DX[t];
            const int32_t by = ny + TILE_DIRECTION_DY[t];
            if (MapView::isOnMap(nx, ny) == 0 || MapView::isOnMap(bx, by) == 0) continue;
            if (gPathFinder.zonesLinked(zoneAt(nx, ny), zone) == 0) continue;
            const int32_t n = MapView::tileToSlot(nx, ny);
            // Overwritten by each linked neighbour, so the fallback is the last one tried, not the
            // first.
            lastLinked = n;
            if (gPathFinder.zonesLinked(zoneAt(bx, by), zone) != 0) stand = n;
        }
        if (stand == 0) {
            // No neighbour is linked to the colonist's zone, so this litter cannot be reached at
            // all.
            if (lastLinked == 0) continue;
            stand = lastLinked;
            // Cramped litter 3 tiles away counts as 60, so open litter at 59 still wins over it.
            distance *= CRAMPED_LITTER_FACTOR;
        }
        // The strict comparison lets the lower slot win a tie. Claims are looked up last, only for
        // litter that would otherwise become the best.
        if ((best == 0 || distance < bestDistance) && !isClaimed(f.cell)) {
            best = s;
            bestDistance = distance;
            bestStand = stand;
        }
    }
    if (best == 0) return 0;
    const FlyRecord& litter = records[best];
    c->attackTargetKind = FLY_TARGET_FLY;
    c->attackTargetIndex = static_cast<int16_t>(best);
    // The serial goes with the slot so that a later fly in the same slot can be told from this
    // litter.
    c->attackTargetSerial = litter.serial;
    c->litterTargetSerial = litter.serial;
    // This is the cell the claim scan above reads from other colonists, once their activity is one
    // of the cleaning ones.
    c->litterTargetCell = litter.cell;
    if (outCell != nullptr) *outCell = litter.cell;
    return bestStand;
}

int32_t FlyPool::countActiveType28(int32_t owner) const {
    int32_t n = 0;
    const int32_t end = scanEnd(*this);
    for (int32_t s = 1; s < end; ++s) {
        const FlyRecord& f = records[s];
        if (f.state != FLY_LIVE || f.typeCopy() != FLY_TYPE_PALLET || f.owner != owner) continue;
        const int32_t sub = f.subState();
        if ((sub >= 2 && sub <= 4) || (sub == 5 && f.arrived == 0)) ++n;
    }
    return n;
}

int32_t FlyPool::findMineAttractorWithRoom(int32_t player) const {
    const int32_t bound = gStructureManager.slotBound >= 1 && gStructureManager.slotBound <= STRUCTURE_SLOTS
                              ? gStructureManager.slotBound
                              : STRUCTURE_SLOTS;
    // Takes the first in slot order, not the one with the most room.
    for (int32_t s = 1; s < bound; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (inUse(r) && r.owner == player && r.type() == STRUCTURE_TYPE_MINE_ATTRACTOR &&
            r.mineCount < MINES_PER_ATTRACTOR)
            return s;
    }
    return 0;
}

int32_t FlyPool::findIdleMineForStructure(int32_t structure) const {
    const StructureRecord* home = structureOf(structure);
    if (home == nullptr) return 0;
    const int32_t end = scanEnd(*this);
    for (int32_t s = 1; s < end; ++s) {
        const FlyRecord& f = records[s];
        // The mine is matched by owner alone; which structure it belongs to plays no part.
        if (f.state == FLY_LIVE && f.typeCopy() == FLY_TYPE_HOVER_MINE && f.owner == home->owner && f.subState() == 1)
            return s;
    }
    return 0;
}

void FlyRecord::releaseRepairClaim() {
    // A reference into the record, so setting it to 0 at the end clears the fly's own word.
    int16_t& request = typeI16(FLY_WORD_REPAIR_REQUEST);
    // No claim is held, so calling this a second time changes nothing.
    if (request == 0) return;
    // A request dropped by a sort may have been posted again in its slot
    // for another target: only the craft's own request goes.
    const PlayerRecord* p = gGameSession.player(owner);
    // The serial has to be compared before the words below are cleared. If the fly holds request 7
    // but slot 7 now carries another serial, the posted request stays.
    if (p != nullptr && request > 0 && request < REPAIR_REQUEST_SLOTS &&
        p->repairRequests[request].serial == typeU32(REPAIR_WORD_REQUEST_SERIAL))
        gGameSession.removeRepairRequest(owner, request);
    // The fly forgets its claim in either case, even when the posted request was no longer its
    // own.
    request = 0;
    setTypeU32(REPAIR_WORD_REQUEST_SERIAL, 0);
}
