// The alien hive's breeding: every hour it weighs its threat and its gas
// into how many creatures of each kind it wants and asks its home for the
// first kind it lacks; the home hatches it once its birth has played.
#include <cstdint>

#include "peeps/peep_manager.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/skirmish_detail.h"
#include "session/skirmish_players.h"
#include "structures/structure_manager.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t THREAT_MOST = 10;
constexpr int32_t THREAT_ATTACKS = 7;
// The home's birth has played and the newborn may come out.
constexpr uint16_t HOME_HATCHING = 5;
constexpr int32_t CREATURE_HEIGHT = 20;
constexpr int32_t WAR_AT_ATTACK = 10;

// A kind the hive breeds: what it costs in gas and how far from the home's
// centre it comes out.
struct Brood {
    int32_t kind;
    int32_t gas;
    int32_t distance;
    int32_t aim;  // its place in breedingAims
};
// In the order the hive asks for them.
constexpr Brood BROODS[] = {{54, 400, 7, 1}, {53, 200, 5, 0}, {40, 100, 3, 2}};

const Brood* broodOf(int32_t kind) {
    for (const Brood& b : BROODS)
        if (b.kind == kind) return &b;
    return nullptr;
}

// The first tile of the circle of the radius around (x, y) that a creature
// can stand on: walkable ground without a structure or a peep. The hive's
// structures make no base, so its own base-distance map has no levels to
// search.
bool freeTileAround(int32_t x, int32_t y, int32_t radius, int32_t* foundX, int32_t* foundY) {
    PathFinder& pf = gPathFinder;
    const MapGrid& g = gMapGrid;
    const int32_t count = pf.buildRingOffsets(x, y, radius + 1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = static_cast<int32_t>(pf.queueSlot[i]);
        if (!isMapCell(slot) || g.zoneMap[slot] == 0 || g.peepCellHead[slot] != 0 || g.structureIndex[slot] != 0 ||
            (g.tileFlags[slot] & (TILE_OFF_MAP | TILE_ANY_STRUCTURE)) != 0)
            continue;
        *foundX = pf.queueColumn[i];
        *foundY = pf.queueRow[i];
        return true;
    }
    return false;
}

bool hiveOn() { return *gGameSession.gameOption(GAME_OPTION_HIVE_PLAYER) != 0; }

int32_t aimFor53(int32_t threat, int32_t gas, int32_t harvestSteps) {
    if (threat >= 1 || harvestSteps <= 0) return 0;
    if (harvestSteps <= 10) return 1;
    return gas < 1001 ? 2 : gas < 3001 ? 3 : gas <= 5000 ? 4 : 5;
}

int32_t aimFor54(int32_t threat, int32_t gas) {
    if (threat >= 5) return 4;
    if (threat >= 1) return 2;
    return gas <= 1000 ? 0 : gas <= 3000 ? 1 : gas <= 5000 ? 2 : 3;
}

int32_t aimFor40(int32_t threat, int32_t gas) {
    if (threat >= 10) return 10;
    if (threat >= 6) return 8;
    if (threat >= 3) return 6;
    if (threat >= 1) return 4;
    return gas < 1001 ? 2 : gas < 3001 ? 3 : gas <= 5000 ? 5 : 7;
}

}  // namespace

void SkirmishPlayers::breedingUpkeep(int32_t player) {
    PlayerRecord* p = gGameSession.player(player);
    if (p == nullptr || player < skirmish::FIRST_PLAYER || !hiveOn()) return;
    StructureRecord* home = skirmish::homeOf(*p);
    if (home == nullptr || home->activity != HOME_HATCHING) return;
    const Brood* brood = broodOf(home->birthKind);
    if (brood == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    if (!freeTileAround(home->tileX + skirmish::HOME_CENTRE_OFFSET, home->tileY + skirmish::HOME_CENTRE_OFFSET,
                        brood->distance, &x, &y))
        return;
    const int32_t slot = gPeepManager.createPeep(player, x * 8, y * 8, CREATURE_HEIGHT, brood->kind);
    PeepRecord* creature = gPeepManager.peepRecord(slot);
    // No room among the peeps: the request waits for a later tick.
    if (slot == 0 || creature == nullptr) return;
    p->gas -= brood->gas;
    creature->assignedStructure = static_cast<int16_t>(p->homeStructure);
    creature->assignedStructureSerial = p->homeStructureSerial;
    home->birthKind = 0;
}

void SkirmishPlayers::setBreedingAims(int32_t player) {
    PlayerRecord* record = gGameSession.player(player);
    if (record == nullptr || player < skirmish::FIRST_PLAYER || !hiveOn()) return;
    PlayerRecord& p = *record;
    StructureRecord* home = skirmish::homeOf(p);
    if (home == nullptr) return;
    if (p.attacksSuffered < THREAT_ATTACKS) {
        if (p.threat > 0) --p.threat;
    } else if (p.threat < THREAT_MOST) {
        ++p.threat;
    }
    if (p.threat > THREAT_MOST) p.threat = THREAT_MOST;
    p.attacksSuffered = 0;

    int32_t x = 0;
    int32_t y = 0;
    home->findConnectedRingTile(&x, &y);
    const int32_t harvestSteps = x != 0 || y != 0 ? gVegetationManager.findNearestClaimedRipe(player, x, y) : 0;
    const int32_t threat = p.threat;
    const int32_t gas = p.gas;
    p.breedingAims[0] = aimFor53(threat, gas, harvestSteps);
    p.breedingAims[1] = aimFor54(threat, gas);
    p.breedingAims[2] = aimFor40(threat, gas);
    for (const Brood& b : BROODS) {
        if (home->birthKind != 0) break;
        if (gPeepManager.countPeepsOfKind(player, b.kind) < p.breedingAims[b.aim] && gas >= b.gas)
            home->birthKind = static_cast<int16_t>(b.kind);
    }

    if (p.attackFlag == 0) {
        if (threat > 2) {
            p.attackFlag = 1;
            p.warLevel = WAR_AT_ATTACK;
        }
    } else if (threat < 1) {
        if (p.warLevel > 0) --p.warLevel;
        if (p.warLevel == 0) p.attackFlag = 0;
    } else {
        ++p.attackFlag;
    }
}
