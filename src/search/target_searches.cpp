// What defences, armed flies, creatures and colonists attack: the hostile
// things a player sees around a tile, rated by their definitions' target
// values and tested by a line; and the small searches of creatures and the
// placement test against structures.
#include "app/game_mode.h"
#include "flies/fly_pool.h"
#include "flies/fly_types.h"
#include "peeps/peep_kinds.h"
#include "peeps/peep_manager.h"
#include "search/flood_search.h"
#include "search/path_finder.h"
#include "search/search_fog.h"
#include "search/search_records.h"
#include "search/target_kind.h"
#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"

namespace {

// A full list ends the target floods, so this caps both the candidates rated and the tiles visited
// in crowded areas.
constexpr int32_t TARGET_CANDIDATES = 40;
constexpr int32_t BLAST_STRUCTURES = 20;
// Stands in for a negative maxFlyHeight, so that one strict comparison serves limited and
// unlimited searches alike.
constexpr int32_t NO_FLY_HEIGHT_LIMIT = 1000000;
constexpr int32_t FLY_TYPE_ACIDWING_HUNTER = 43;
constexpr int32_t FLY_TYPE_ACIDWING = 49;
constexpr int32_t FLY_TYPE_HOST = 51;
constexpr int32_t PLANT_KIND_PROTORAPTOR_POD = 3;
constexpr int32_t NO_SIDE = 9;

// The kind decides which array the slot indexes, so the two are only meaningful together. The
// position is in pixels, ready for the line test, and the serial is copied at collection to be
// reported with the winner.
struct TargetCandidate {
    int32_t kind;
    int32_t slot;
    uint32_t serial;
    int32_t x;
    int32_t y;
};

struct CandidateList {
    TargetCandidate entries[TARGET_CANDIDATES];
    int32_t count = 0;

    bool full() const { return count >= TARGET_CANDIDATES; }
    // Does no bounds check: the caller must stop adding once full() holds. The floods keep to this
    // by returning Found straight after the add that brings count to 40.
    void add(int32_t kind, int32_t slot, uint32_t serial, int32_t x, int32_t y) {
        entries[count++] = {kind, slot, serial, x, y};
    }
    // A structure turns up again on each tile that carries its slot. The kind is compared too,
    // because a peep or robot may have the same slot number.
    bool holdsStructure(int32_t slot) const {
        for (int32_t k = 0; k < count; ++k) {
            if (entries[k].kind == TARGET_STRUCTURE && entries[k].slot == slot) return true;
        }
        return false;
    }
};

bool rodentsTargetable() { return gGameSession.tail.gameOptionWords[GAME_OPTION_RODENTS_TARGETABLE] != 0; }

// The start tile of a search given by slot; false for a slot off the arrays.
bool startTile(int32_t slot, int32_t* x, int32_t* y) {
    if (slot < 0 || slot >= MAP_TILE_COUNT) return false;
    MapView::slotToTile(slot, x, y);
    return true;
}

// The side a player 0-5 plays on; players outside the table are on none.
uint32_t sideOf(int32_t player) {
    // The range check guards the table index. Players outside 0-5 all get NO_SIDE, so two of them
    // compare as being on the same side.
    return player >= 0 && player < 6 ? gGameSession.tail.playerSlotMap[player] : NO_SIDE;
}

// The target value of a candidate's definition, with whether it still
// names a record.
int32_t candidateValue(const TargetCandidate& c) {
    // An unknown kind, a missing definition or an unreadable plant rates 0. That still beats the
    // pickers' starting value of -1, so such a candidate can win when nothing better has a clear
    // line.
    switch (c.kind) {
    case TARGET_PEEP: return gPeepManager.peeps[c.slot].getTargetWeight();
    case TARGET_ROBOT: return gPeepManager.robots[c.slot].getTargetWeight();
    case TARGET_FLY: return gFlyPool.records[c.slot].getTargetWeight();
    case TARGET_STRUCTURE: {
        const StructureTypeDef* def = structureTypeDef(gStructureManager.records[c.slot].kind);
        return def != nullptr ? def->targetPriority : 0;
    }
    case TARGET_VEGETATION: {
        PlantFacts plant;
        return readPlantRecord(c.slot, &plant) ? plant.targetValue : 0;
    }
    default: return 0;
    }
}

// The collection of findBestVisibleTarget over the flood.
struct VisibleTargets : FloodSearchBase {
    int32_t player = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    int32_t maxFlyHeight = 0;
    bool friendly[MAP_PLAYERS] = {};
    bool attackerIsAcidwingHunter = false;
    bool attackerIsHiPowerLaser = false;
    bool rodents = false;
    // Fog and candidates are placeholders until the caller sets them. Both must be filled in
    // before the flood starts, since take() dereferences candidates without a check.
    SearchFog fog{0};
    CandidateList* candidates = nullptr;

    bool beyondLimit(int32_t level) const { return level > maxLevel; }

    // An owner outside the player range counts as hostile, and the range tests must come before
    // friendly[owner] to keep the index inside the array.
    bool hostile(int32_t owner) const {
        if (owner == player) return false;
        return owner < 0 || owner >= MAP_PLAYERS || !friendly[owner];
    }

    // Looks at the tile's peep, robot, fly, structure and plant in turn, so one tile can add up to
    // five candidates. That is why fullness is tested after each add and not once per tile. Tiles
    // that are too near or unseen add nothing but still carry the flood on.
    FloodVerdict take(const FloodTile& t) {
        if (t.level < minLevel || fog.at(t.slot) > FOG_SEEN_LIMIT) return FloodVerdict::Expand;
        const MapGrid& g = gMapGrid;
        CandidateList& list = *candidates;
        if (const int32_t head = g.peepCellHead[t.slot]; head != 0 && head < PEEP_SLOTS) {
            const PeepRecord& p = gPeepManager.peeps[head];
            // Alien chickens are never collected here, whoever owns them; rodents only when the
            // game option allows it.
            if (p.dead == 0 && p.hidden == 0 && p.hitPoints > 0 && hostile(p.owner) &&
                p.kind != PEEP_KIND_ALIEN_CHICKEN && (p.kind != PEEP_KIND_RODENT || rodents)) {
                list.add(TARGET_PEEP, head, p.serial, p.pixelX, p.pixelY);
                if (list.full()) return FloodVerdict::Found;
            }
        }
        if (const int32_t head = g.robotCellHead[t.slot]; head != 0 && head < ROBOT_SLOTS) {
            const RobotRecord& r = gPeepManager.robots[head];
            if (r.dead == 0 && r.hitPoints > 0 && hostile(r.owner)) {
                list.add(TARGET_ROBOT, head, r.serial, r.pixelX, r.pixelY);
                if (list.full()) return FloodVerdict::Found;
            }
        }
        if (const int32_t head = g.flyCellHead[t.slot]; head != 0 && head < FLY_SLOTS) {
            const FlyRecord& f = gFlyPool.records[head];
            if (f.dead == 0 && f.height < maxFlyHeight && f.hitPoints > 0 && flyQualifies(f)) {
                list.add(TARGET_FLY, head, f.serial, f.pixelX, f.pixelY);
                if (list.full()) return FloodVerdict::Found;
            }
        }
        if (const int32_t s = g.structureIndex[t.slot]; s != 0 && s < STRUCTURE_SLOTS) {
            const StructureRecord& r = gStructureManager.records[s];
            const StructureTypeDef* def = structureTypeDef(r.kind);
            // Interior structures are left out, and the scan of the list comes last so that it
            // only runs for structures that pass the cheaper tests.
            if (def != nullptr && def->isInterior == 0 && r.dead == 0 && r.hitPoints > 0 && hostile(r.owner) &&
                !list.holdsStructure(s)) {
                list.add(TARGET_STRUCTURE, s, r.serial, r.centreX * 8, r.centreY * 8);
                if (list.full()) return FloodVerdict::Found;
            }
        }
        // Player 0 never targets plants. For the others a live protoraptor pod qualifies without
        // any owner test.
        if (player != 0) {
            PlantFacts plant;
            if (isPlantRecordEntry(g.vegIndex[t.slot]) && readPlantRecord(g.vegIndex[t.slot], &plant) &&
                plant.dead == 0 && plant.hitPoints > 0 && plant.kind == PLANT_KIND_PROTORAPTOR_POD) {
                list.add(TARGET_VEGETATION, g.vegIndex[t.slot], plant.serial, plant.pixelX, plant.pixelY);
                if (list.full()) return FloodVerdict::Found;
            }
        }
        return FloodVerdict::Expand;
    }

    bool flyQualifies(const FlyRecord& f) const {
        // A player's own flies are spared with one exception: a high power laser may target its
        // owner's flies of the host type. The acidwing rule below applies to whatever passes here,
        // so an acidwing is only a target for an acidwing hunter.
        if (f.owner == player) {
            if (!attackerIsHiPowerLaser || f.kind != FLY_TYPE_HOST) return false;
        } else if (f.owner >= 0 && f.owner < MAP_PLAYERS && friendly[f.owner]) {
            return false;
        }
        return f.kind != FLY_TYPE_ACIDWING || attackerIsAcidwingHunter;
    }
};

// Every tile without a 0x30 bit up to a level.
struct WithinLevel : FloodSearchBase {
    int32_t maxLevel = 0;
    // The limit is inclusive: with maxLevel 5, level 5 is still within it and level 6 is beyond.
    bool beyondLimit(int32_t level) const { return level > maxLevel; }
};

}  // namespace

// Works in two passes: the flood collects up to 40 candidates, then the loop picks the highest
// rated one with a clear line. Returns 1 with bestTargetKind, bestTargetIndex and bestTargetSerial
// set. On 0 these must not be used: an empty list leaves them as they were, while a list with no
// clear line leaves the kind at -1.
int32_t PathFinder::findBestVisibleTarget(int32_t player, int32_t startSlot, int32_t minLevel, int32_t maxLevel,
                                          int32_t maxFlyHeight, int32_t attackerKind, int32_t attackerSlot) {
    int32_t sx = 0;
    int32_t sy = 0;
    if (!startTile(startSlot, &sx, &sy)) return 0;
    // Negative numbers encode a player as well: -1 becomes 0, -2 becomes 1. This must precede the
    // uses of player below, which set up the fog and the friendly table.
    if (player < 0) player = -1 - player;

    CandidateList candidates;
    VisibleTargets search;
    search.player = player;
    search.minLevel = minLevel;
    search.maxLevel = maxLevel;
    search.maxFlyHeight = maxFlyHeight < 0 ? NO_FLY_HEIGHT_LIMIT : maxFlyHeight;
    search.fog = SearchFog(player);
    search.rodents = rodentsTargetable();
    search.candidates = &candidates;
    const uint32_t* options = gGameSession.tail.gameOptionWords;
    // Only players 0 and 1 have friends here. Player 0 always spares player 2, and either spares
    // player 3 unless its option is set. For any other player all other owners are hostile.
    if (player == 0) {
        search.friendly[2] = true;
        search.friendly[3] = options[GAME_OPTION_PLAYER0_ATTACKS_PLAYER3] == 0;
    } else if (player == 1) {
        search.friendly[3] = options[GAME_OPTION_PLAYER1_ATTACKS_PLAYER3] == 0;
    }
    // Stays -1 unless the attacker is a structure; the line test is given the attacker's own slot.
    int32_t ownStructure = -1;
    if (attackerKind == TARGET_FLY) {
        const FlyRecord* attacker = gFlyPool.flyInSlot(attackerSlot);
        search.attackerIsAcidwingHunter = attacker != nullptr && attacker->kind == FLY_TYPE_ACIDWING_HUNTER;
    } else if (attackerKind == TARGET_STRUCTURE) {
        ownStructure = attackerSlot;
        search.attackerIsHiPowerLaser = gStructureManager.record(attackerSlot).kind == STRUCTURE_HI_POWER_LASER;
    }

    flood(startSlot, sy, sx, search);
    if (candidates.count == 0) return 0;

    bestTargetKind = -1;
    int32_t bestValue = -1;
    for (int32_t k = 0; k < candidates.count; ++k) {
        const TargetCandidate& c = candidates.entries[k];
        const int32_t value = candidateValue(c);
        // Rating comes before the line test, so lines are only traced for candidates that would
        // improve the result. With values 5, 8, 8 and the first 8 blocked, the 5 is taken, the
        // first 8 fails its line and the second 8 replaces the 5. On equal values the earlier
        // candidate stays.
        if (value <= bestValue) continue;
        const int32_t lineSlot = c.kind == TARGET_STRUCTURE ? c.slot : 0;
        // Multiplying by 8 brings the start tile into the candidates' pixel units: tile 10 starts
        // the line at 80.
        if (hasLineOfSight(sx * 8, sy * 8, c.x, c.y, ownStructure, c.kind, lineSlot) == 0) continue;
        bestTargetKind = c.kind;
        bestTargetIndex = c.slot;
        bestTargetSerial = static_cast<int32_t>(c.serial);
        bestValue = value;
    }
    return bestTargetKind >= 0 ? 1 : 0;
}

// Uses the same collect and pick scheme as findBestVisibleTarget, but for peeps inside buildings
// only and with the indoor line test. The result fields are likewise valid only when 1 is
// returned.
int32_t PathFinder::findVisibleEnemyPeep(int32_t player, int32_t startSlot, int32_t maxLevel) {
    int32_t sx = 0;
    int32_t sy = 0;
    if (!startTile(startSlot, &sx, &sy)) return 0;

    struct IndoorEnemies : FloodSearchBase {
        int32_t player = 0;
        int32_t maxLevel = 0;
        bool rodents = false;
        SearchFog fog{0};
        CandidateList* candidates = nullptr;

        bool beyondLimit(int32_t level) const { return level > maxLevel; }
        FloodVerdict take(const FloodTile& t) {
            if (t.level < 2 || fog.at(t.slot) > FOG_SEEN_LIMIT) return FloodVerdict::Expand;
            const MapGrid& g = gMapGrid;
            const int32_t head = g.peepCellHead[t.slot];
            if (head == 0 || head >= PEEP_SLOTS) return FloodVerdict::Expand;
            const PeepRecord& p = gPeepManager.peeps[head];
            if (p.dead != 0 || p.hidden != 0) return FloodVerdict::Expand;
            // A tile with a network structure counts as indoors at once. Otherwise it must hold a
            // corridor or a finished bridge; a bridge site does not count. The test for slot 0
            // keeps record 0 from deciding for an empty tile.
            if (g.networkStructureIndex[t.slot] == 0) {
                const int32_t type = gStructureManager.record(g.structureIndex[t.slot]).kind;
                if (g.structureIndex[t.slot] == 0 || (type != STRUCTURE_CORRIDOR && type != STRUCTURE_BRIDGE))
                    return FloodVerdict::Expand;
            }
            // No friendly table is consulted here: a peep of any other owner qualifies, rodents
            // again only by option.
            if (p.hitPoints <= 0 || p.owner == player || (p.kind == PEEP_KIND_RODENT && !rodents))
                return FloodVerdict::Expand;
            candidates->add(TARGET_PEEP, head, p.serial, p.pixelX, p.pixelY);
            return candidates->full() ? FloodVerdict::Found : FloodVerdict::Expand;
        }
    };

    CandidateList candidates;
    IndoorEnemies search;
    search.player = player;
    search.maxLevel = maxLevel;
    search.rodents = rodentsTargetable();
    search.fog = SearchFog(player);
    search.candidates = &candidates;
    flood(startSlot, sy, sx, search);
    if (candidates.count == 0) return 0;

    bestTargetKind = -1;
    int32_t bestValue = -1;
    for (int32_t k = 0; k < candidates.count; ++k) {
        const TargetCandidate& c = candidates.entries[k];
        const int32_t value = candidateValue(c);
        if (value <= bestValue) continue;
        if (hasIndoorLineOfSight(sx * 8, sy * 8, c.x, c.y) == 0) continue;
        bestTargetKind = c.kind;
        bestTargetIndex = c.slot;
        bestTargetSerial = static_cast<int32_t>(c.serial);
        bestValue = value;
    }
    return bestTargetKind >= 0 ? 1 : 0;
}

// Returns the slot of the first structure the flood meets with hit points other than 0, whoever
// owns it, or 0 for a bad start or no find.
int32_t PathFinder::findNearestStructure(int32_t startSlot, int32_t maxLevel) {
    int32_t sx = 0;
    int32_t sy = 0;
    if (!startTile(startSlot, &sx, &sy)) return 0;
    struct NearestStructure : WithinLevel {
        int32_t found = 0;
        FloodVerdict take(const FloodTile& t) {
            const MapGrid& g = gMapGrid;
            if ((g.tileFlags[t.slot] & TILE_ANY_STRUCTURE) == 0) return FloodVerdict::Expand;
            const int32_t s = g.structureIndex[t.slot];
            if (gStructureManager.record(s).hitPoints == 0) return FloodVerdict::Expand;
            found = s;
            return FloodVerdict::Found;
        }
    } search;
    search.maxLevel = maxLevel;
    flood(startSlot, sy, sx, search);
    return search.found;
}

// Collects the structures first and damages them afterwards, so the flood never reads a map that
// the damage is changing. Owners are not compared, and the full damage goes to each structure
// whatever its distance.
void PathFinder::blastStructuresInRadius(int32_t x, int32_t y, int32_t damage, int32_t maxLevel) {
    if (!isDiamondTile(x, y)) return;
    struct StructuresAround : WithinLevel {
        int32_t slots[BLAST_STRUCTURES] = {};
        int32_t count = 0;
        FloodVerdict take(const FloodTile& t) {
            const int32_t s = gMapGrid.structureIndex[t.slot];
            // Once 20 structures are held, further ones are ignored and escape the blast.
            if (s == 0 || count >= BLAST_STRUCTURES) return FloodVerdict::Expand;
            // A structure covering several tiles is kept once, so it takes the damage and shows
            // the explosion a single time.
            for (int32_t k = 0; k < count; ++k) {
                if (slots[k] == s) return FloodVerdict::Expand;
            }
            slots[count++] = s;
            return FloodVerdict::Expand;
        }
    } search;
    search.maxLevel = maxLevel;
    flood(MapView::tileToSlot(x, y), y, x, search);
    for (int32_t k = 0; k < search.count; ++k) {
        const StructureRecord& r = gStructureManager.record(search.slots[k]);
        const StructureTypeDef* def = structureTypeDef(r.kind);
        // Where the explosion goes is read before the damage can end the record.
        const int32_t px = r.pixelX + 8;
        const int32_t py = r.pixelY + 8;
        // Without a definition the height counts as 0 and the explosion sits at 8; a structure of
        // height 20 gets it at 28.
        const int32_t pz = (def != nullptr ? def->height : 0) + 8;
        gMapGrid.damageStructureAtTile(r.cell, r.tileX, r.tileY, damage, 0, 0, 0, 1);
        gFlyPool.spawnExplosionWithSparks(px, py, pz, 2);
    }
}

int32_t PathFinder::isEnemyStructureNear(int32_t player, int32_t x, int32_t y, int32_t maxLevel) {
    if (x < 0 || x >= MAP_SIZE || y < 0 || y >= MAP_SIZE || MapView::isOnMap(x, y) == 0) return 0;
    struct EnemyStructure : WithinLevel {
        uint32_t side = 0;
        bool found = false;
        FloodVerdict take(const FloodTile& t) {
            const int32_t s = gMapGrid.structureIndex[t.slot];
            if (s == 0) return FloodVerdict::Expand;
            const int32_t owner = gStructureManager.record(s).owner;
            // Structures of owner 0 never count. The rest are compared by side and not by player
            // number, so those of a player on the same side are passed over like one's own.
            if (owner == 0 || sideOf(owner) == side) return FloodVerdict::Expand;
            found = true;
            return FloodVerdict::Found;
        }
    } search;
    search.maxLevel = maxLevel;
    search.side = sideOf(player);
    flood(MapView::tileToSlot(x, y), y, x, search);
    return search.found ? 1 : 0;
}
