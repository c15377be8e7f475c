// The shared determinism test: a scripted scenario of a few hundred ticks
// runs twice from the same start, and once more with a save and a load in
// the middle; at the end every saved-data block is byte for byte the same
// in the three runs. Each simulation subsystem adds its records and
// behaviour to the scenario.
//
// The people: colonists, creatures and robots of two players placed on the
// small world, walking (stepped by stepAlongPath until the passes exist),
// settling, taking damage and the hazards of their cells, created and
// deleted during the run.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "peeps/peep_manager.h"
#include "session/game_session.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/tile_flags.h"

namespace {

using Blocks = std::map<int16_t, std::vector<uint8_t>>;

constexpr int32_t TICKS = 360;
constexpr int32_t SAVE_AT = 170;
constexpr int32_t CX = 250;
constexpr int32_t CY = 250;

void buildWorld() {
    support::SmallWorld world(400);
    world.walkableSquare(CX - 60, CY - 60, 121);
    // Harmful ground and a force field for the hazards.
    world.flagSquare(CX + 4, CY - 2, 3, TILE_FIELD_B);
    gMapGrid.forceField[support::SmallWorld::slot(CX - 5, CY + 3)] = 2;
}

void start() {
    support::resetGame();
    buildWorld();
    gRandomTable.fill(4417);
    gGameMode.nextSerial = 100;
    struct Placement {
        int32_t kind, x, y, owner;
    };
    const Placement peeps[] = {
        {1, CX, CY, 1},         {2, CX + 2, CY, 1},     {3, CX - 3, CY + 1, 2}, {39, CX + 1, CY - 4, 1},
        {35, CX - 2, CY - 2, 2}, {47, CX + 6, CY + 6, 0}, {62, CX - 5, CY + 3, 0}, {48, CX, CY + 8, 0},
        {55, CX + 5, CY - 1, 1},
    };
    for (const Placement& p : peeps) {
        const int32_t s = support::SmallWorld::placePeep(p.kind, p.x, p.y, p.owner);
        PeepRecord& r = gPeepManager.peeps[s];
        r.state = PEEP_LIVE;
        r.health = 7000;
        r.cash = r.fun = 6000;
        r.stress = r.hunger = r.tiredness = 3000;
        if (r.isNamedColonist()) gGameSession.addToRoster(p.owner, s);
    }
    for (const Placement& p : {Placement{41, CX + 3, CY + 3, 1}, Placement{46, CX - 4, CY - 4, 2},
                               Placement{49, CX + 8, CY - 6, 1}}) {
        const int32_t s = support::SmallWorld::placeRobot(p.kind, p.x, p.y, p.owner);
        gPeepManager.robots[s].state = PEEP_LIVE;
    }
}

// One tick of the scenario; every choice comes from the main cursor.
void tick(int32_t t) {
    PeepManager& m = gPeepManager;
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) {
        PeepRecord& p = m.peeps[s];
        if (p.state == PEEP_FREE || p.dead != 0) continue;
        if (p.pathState != PATH_WALKING) {
            const int32_t r = gRandomTable.next();
            if (r % 3 == 0) {
                p.wanderNear(p.cell, 4);
            } else {
                p.walkStraight(1 + r % 4, (r >> 4) % 8);
            }
        }
        p.stepAlongPath(t % 2);
        p.settleStandingHeight();
        p.applyCellHazards();
        if (p.isNamedColonist()) p.clampNeeds();
    }
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) {
        RobotRecord& r = m.robots[s];
        if (r.state == PEEP_FREE) continue;
        if (r.pathState != PATH_WALKING) r.walkStraight(2, gRandomTable.next() % 8);
        r.stepAlongPath(0);
        r.applyCellHazards();
    }
    if (t % 37 == 5) m.peeps[1].takeDamage(150, 2);
    if (t == 60) m.createPeep(0, (CX - 8) * 8, (CY + 5) * 8, 8, 59);
    if (t == 120) m.deletePeep(6);
    if (t == 200) m.createPeep(2, (CX + 1) * 8, (CY + 1) * 8, 8, 4);
    if (t == 240) m.createRobot(2, (CX - 6) * 8, CY * 8, 8, 50);
    if (t == 300) m.deleteRobot(1);
    gGameSession.refreshRosters();
    gRandomTable.skipSecondary();
    gGameSession.worldTick();
}

std::vector<uint8_t> saveFile() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    return file;
}

// Every block's bytes as the writer takes them.
Blocks blocks() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> file;
    EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    Blocks out;
    for (int i = 0; i < list.count(); ++i) {
        const SaveBlockEntry& e = list.entries()[i];
        const auto* p = static_cast<const uint8_t*>(e.data);
        out[e.blockId] = std::vector<uint8_t>(p, p + e.size);
    }
    return out;
}

Blocks run(bool saveAndLoad) {
    start();
    for (int32_t t = 0; t < TICKS; ++t) {
        if (saveAndLoad && t == SAVE_AT) {
            const std::vector<uint8_t> file = saveFile();
            support::resetGame();
            buildWorld();
            SaveBlockList list;
            buildGameStateBlockList(list);
            EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), file.data(), file.size(), false));
            gMapGrid.startMapPlay();
        }
        tick(t);
    }
    return blocks();
}

TEST(Determinism, TheScenarioGivesTheSameBlocksTwiceAndAcrossASaveAndALoad) {
    buildDefinitions();
    const Blocks first = run(false);
    const Blocks second = run(false);
    const Blocks loaded = run(true);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size(), loaded.size());
    for (const auto& [id, bytes] : first) {
        EXPECT_EQ(second.at(id), bytes) << "block " << id << " differs between two runs";
        EXPECT_EQ(loaded.at(id), bytes) << "block " << id << " differs after a save and a load";
    }
    // The scenario did run its people.
    const std::vector<uint8_t>& peeps = first.at(3090);
    EXPECT_NE(std::vector<uint8_t>(peeps.size(), 0), peeps);
    EXPECT_GT(gGameMode.nextSerial, 112u);
}

}  // namespace
