// The power balance: which structures are powered, how much each plant
// yields and each power class gets, and the domes' order from the bridge.
#include <utility>

#include "session/game_session.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_grid.h"

namespace {

// One balance per player recomputes who is powered, and runs only after something has raised that
// player's powerDirty flag. It totals use and output, sorts the yielding plants, and then either
// powers all switched-on consumers or rations them by class priority, according to the accumulated
// deficit. The resulting plantLoad is what the iridium plant burns as fuel. At the end the domes
// are ranked by their distance from the bridge. The scratch arrays are shared by all players and
// hold good only within one call.
constexpr int32_t LAVA_PLANT = 5;
constexpr int32_t SOLAR_PLANT = 6;
constexpr int32_t IRIDIUM_PLANT = 7;
constexpr int32_t CORRIDOR = 93;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t DOME_FIRST = 123;
constexpr int32_t DOME_LAST = 125;
constexpr int32_t AIRLOCK = 98;
constexpr int32_t AIRLOCK_B = 106;

// A unit of supply is lost for every this much deficit.
constexpr int32_t DEFICIT_PER_UNIT = 400;
constexpr int32_t PRIORITY_ENTRIES = 9;
// One pass more than there are priorities: the tenth takes class 9, whose row is empty, so it
// powers no consumer.
constexpr int32_t RATIONING_PASSES = 10;

// The power classes, 0 ending a row; rows 4-9 are empty.
constexpr int32_t POWER_CLASS_ROWS = 10;
// Wider than the longest row, so the zeros that fill up each row also end it.
constexpr int32_t POWER_CLASS_TYPES = 40;
constexpr int32_t POWER_CLASSES[POWER_CLASS_ROWS][POWER_CLASS_TYPES] = {
    {97},
    {2, 11, 13, 15, 16, 17, 18, 26, 27, 28, 31, 33, 34, 54, 67, 68, 69, 70, 72, 117, 104, 118},
    {75, 76, 77, 78, 79, 81, 82, 83, 84, 86, 87, 120},
    {80},
};

// An empty row starts with 0 and matches nothing, and type 0 can never be found.
bool rowLists(int32_t row, int32_t type) {
    for (int32_t k = 0; k < POWER_CLASS_TYPES && POWER_CLASSES[row][k] != 0; ++k)
        if (POWER_CLASSES[row][k] == type) return true;
    return false;
}

int32_t plantOrder(int32_t type) {
    switch (type) {
    case LAVA_PLANT: return 0;
    case SOLAR_PLANT: return 1;
    case IRIDIUM_PLANT: return 2;
    default: return 3;
    }
}

// Scratch lists of one balance: the plants that yield, and the domes with
// their distances.
int32_t gPlants[STRUCTURE_SLOTS];
// Parallel arrays: the same index means the same dome in both, so they have to be swapped
// together.
int32_t gDomes[STRUCTURE_SLOTS];
int32_t gDomeDistances[STRUCTURE_SLOTS];

bool isOwnLive(const StructureRecord& r, int32_t player) { return isLiveState(r.state) && r.owner == player; }

int32_t powerUseOf(const StructureRecord& r) { return r.def() != nullptr ? r.def()->powerUse : 0; }
int32_t powerOutputOf(const StructureRecord& r) { return r.def() != nullptr ? r.def()->powerOutput : 0; }

}  // namespace

void StructureRecord::setPowered(int32_t on) {
    const StructureTypeDef* d = def();
    const int32_t use = d != nullptr ? d->powerUse : 0;
    if (on != 0 && powered == 0) {
        powered = 1;
        // Interiors, floors and corridors that use no power are powered without being marked as
        // operating.
        const bool unworked = use == 0 && d != nullptr && (d->isInterior != 0 || d->isFloor != 0 || kind == CORRIDOR);
        if (!unworked) operating = 1;
        // Must follow the change of powered, which the request reads: a powered structure only
        // marks itself, an unpowered one also asks for a refresh of its surroundings.
        requestSightRefreshNearby();
    } else if (on == 0 && powered != 0) {
        powered = 0;
        // A structure that uses no power keeps its operating flag when it loses power.
        if (use != 0) operating = 0;
        requestSightRefreshNearby();
    }
}

void StructureRecord::setSwitchedOn(int32_t on) {
    const uint16_t value = on != 0 ? 1 : 0;
    if (value == switchedOn) return;
    switchedOn = value;
    // Switching off cuts the power at once; switching on only asks for a balance, which decides
    // whether there is enough.
    if (value == 0) setPowered(0);
    if (owner >= 0 && owner < STRUCTURE_PLAYERS) gStructureManager.powerDirty[owner] = 1;
}

int32_t StructureManager::getPowerClass(int32_t slot) const {
    const int32_t type = record(slot).type();
    for (int32_t row = 0; row < POWER_CLASS_ROWS; ++row)
        if (rowLists(row, type)) return row;
    // Class 0 also stands for types that no row lists. The bridge, type 35, gets 0 here, yet
    // isInPowerClass denies that it belongs to class 0.
    return 0;
}

int32_t StructureManager::isInPowerClass(int32_t slot, int32_t powerClass) const {
    if (powerClass < 0 || powerClass >= POWER_CLASS_ROWS) return 0;
    return rowLists(powerClass, record(slot).type()) ? 1 : 0;
}

void StructureManager::balancePower(int32_t player) {
    PlayerRecord* pr = gGameSession.player(player);
    // The player is checked first because the number then indexes powerDirty.
    if (pr == nullptr || powerDirty[player] == 0) return;
    PlayerRecord& p = *pr;
    powerDirty[player] = 0;
    p.powerOutputTotal = 0;
    p.powerDemandTotal = 0;
    p.powerHandedOut = 0;

    int32_t plants = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (!isOwnLive(r, player)) continue;
        r.switchedOn = 1;
        const int32_t use = powerUseOf(r);
        const int32_t output = powerOutputOf(r);
        if (use > 0) {
            p.powerDemandTotal += use;
            // Demand counts switched-off consumers too, while powerHandedOut counts only those
            // left on. The class switches apply to player 1 alone, and unlisted types follow the
            // switch of class 0.
            if (player == 1 && gGameSession.tail.powerFlags[getPowerClass(slot)] == 0) {
                r.switchedOn = 0;
                r.setPowered(0);
            } else {
                p.powerHandedOut += use;
            }
        } else if (output > 0) {
            // A dry iridium plant stays powered but yields nothing.
            if (r.type() != IRIDIUM_PLANT || r.plantFuel > 0) {
                p.powerOutputTotal += output;
                gPlants[plants++] = slot;
            }
            // The zero load tells a dry iridium plant, when it is refilled, that it must ask for a
            // new balance.
            r.plantLoad = 0;
            r.setPowered(1);
        } else {
            r.setPowered(1);
        }
    }

    for (uint16_t& c : p.classPower) c = 0;
    // Lava first, then solar, then iridium, slot order kept among equals.
    for (int32_t pass = 0; pass + 1 < plants; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < plants - pass; ++i) {
            // A strict comparison never swaps equal plants, which is what keeps their slot order.
            if (plantOrder(records[gPlants[i]].type()) > plantOrder(records[gPlants[i + 1]].type())) {
                const int32_t t = gPlants[i];
                gPlants[i] = gPlants[i + 1];
                gPlants[i + 1] = t;
                swapped = true;
            }
        }
        if (!swapped) break;
    }

    p.lastPowerDemand = p.powerDemandTotal;
    // Whole units only: a deficit of 399 costs nothing, and one of 1000 takes 2 units, so 50
    // requested leaves 48 available.
    const int32_t available = p.powerHandedOut - p.powerDeficit / DEFICIT_PER_UNIT;
    if (available >= p.powerHandedOut) {
        for (int32_t slot = 1; slot < slotBound; ++slot) {
            StructureRecord& r = records[slot];
            const int32_t use = powerUseOf(r);
            if (!isOwnLive(r, player) || use <= 0 || r.switchedOn == 0) continue;
            r.setPowered(1);
            // Goes by getPowerClass, so the use of unlisted types is added to class 0.
            p.classPower[getPowerClass(slot)] = static_cast<uint16_t>(p.classPower[getPowerClass(slot)] + use);
        }
        int32_t demand = p.powerHandedOut;
        for (int32_t i = 0; i < plants && demand > 0; ++i) {
            StructureRecord& plant = records[gPlants[i]];
            const int32_t output = powerOutputOf(plant);
            // Each plant is filled before the next gets any load. A demand of 120 on outputs of
            // 100 and 50 gives loads of 100 and 20; demand beyond the total output is assigned to
            // no plant.
            while (plant.plantLoad < output && demand > 0) {
                ++plant.plantLoad;
                --demand;
            }
        }
    } else {
        int32_t budget = available;
        bool ended = false;
        for (int32_t pass = 0; pass < RATIONING_PASSES && !ended; ++pass) {
            const int32_t c = pass < PRIORITY_ENTRIES ? p.powerPriority[pass] : PRIORITY_ENTRIES;
            for (int32_t slot = 1; slot < slotBound && !ended; ++slot) {
                StructureRecord& r = records[slot];
                if (!isOwnLive(r, player) || r.switchedOn == 0) continue;
                const int32_t use = powerUseOf(r);
                if (use > 0 && isInPowerClass(slot, c) != 0) {
                    // The first that does not fit ends the rationing; those
                    // after it keep what they had.
                    if (use > budget) {
                        r.setPowered(0);
                        ended = true;
                        continue;
                    }
                    r.setPowered(1);
                    budget -= use;
                    if (c < PRIORITY_ENTRIES) p.classPower[c] = static_cast<uint16_t>(p.classPower[c] + use);
                } else if (powerOutputOf(r) > 0) {
                    // Under rationing, a plant the scan reaches carries its full output instead of
                    // a share.
                    r.plantLoad = static_cast<uint16_t>(powerOutputOf(r));
                }
            }
        }
        // What was really granted: 48 available with 4 left over gives 44.
        p.powerHandedOut = available - budget;
    }

    const int32_t bridge = findFirstOfEitherType(player, BRIDGE, BRIDGE_SITE);
    // Without a bridge the domes keep the ranks they had.
    if (bridge == 0) return;
    const StructureRecord& b = records[bridge];
    int32_t domes = 0;
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        const StructureRecord& r = records[slot];
        if (!isOwnLive(r, player) || r.type() < DOME_FIRST || r.type() > DOME_LAST) continue;
        const int32_t dx = r.centreX - b.centreX;
        const int32_t dy = r.centreY - b.centreY;
        gDomes[domes] = slot;
        // Squared distances sort in the same order as true ones, so no root is needed.
        gDomeDistances[domes] = dx * dx + dy * dy;
        ++domes;
    }
    for (int32_t pass = 0; pass + 1 < domes; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < domes - pass; ++i) {
            if (gDomeDistances[i] > gDomeDistances[i + 1]) {
                std::swap(gDomes[i], gDomes[i + 1]);
                std::swap(gDomeDistances[i], gDomeDistances[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    // Rank 0 is the dome nearest the bridge; at equal distance the lower slot comes first.
    for (int32_t i = 0; i < domes; ++i) records[gDomes[i]].domeRank = static_cast<uint16_t>(i);
}

void StructureManager::setAirlockState(int32_t value) {
    for (int32_t slot = 1; slot < slotBound; ++slot) {
        StructureRecord& r = records[slot];
        if (!isLiveState(r.state) || (r.type() != AIRLOCK && r.type() != AIRLOCK_B)) continue;
        r.airlockState = static_cast<uint16_t>(value);
        // Comes after the new state is stored, so the path cells are worked out with it. Airlocks
        // of all owners are changed.
        gMapGrid.updatePathCellsAroundStructure(slot);
    }
}
