// Structures on the grid in a scripted run of a few hundred ticks: a group
// placed with its parts, a piece moved, a structure removed with its
// rubble, build commands refused by area marks, all at their ticks as the
// command handlers will call them. Run twice from one start, once with the
// interface previewing a structure every frame on another local player,
// and once with a save and a load in the middle: every saved block and the
// records must come out the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/random_table.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "net/multiplayer_manager.h"
#include "structures/structure_manager.h"
#include "support/small_world.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using support::ScopedStructureTypes;
using support::SmallWorld;
using support::TEST_TYPE_A;
using support::TEST_TYPE_B;
using support::TEST_TYPE_C;
using support::TEST_TYPE_D;
using support::testStructureType;

constexpr int32_t TICKS = 300;
// The records are not saved yet (the structure records' blocks), so the
// save and load falls after the last event that needs them.
constexpr int32_t SAVE_TICK = 200;

enum class Run { Plain, WithInterface, WithSaveAndLoad };

void installTypes(ScopedStructureTypes& types) {
    StructureTypeDef group = testStructureType(3);
    group.hasSurround = 1;
    group.approachTiles[0] = {3, 1};
    group.groupCount = 3;
    group.group[1] = {4, 0, TEST_TYPE_B};
    group.group[2] = {0, 4, TEST_TYPE_B};
    StructureTypeDef floor = testStructureType(10, 1);
    floor.isFloor = 1;
    StructureTypeDef piece = testStructureType(2);
    piece.isInterior = 1;
    piece.variantCount = 4;
    types.add(TEST_TYPE_A, group).add(TEST_TYPE_B, testStructureType(1)).add(TEST_TYPE_C, floor);
    StructureTypeDef corridor = testStructureType(1);
    corridor.tag1014Value = 0;
    types.add(TEST_TYPE_D, piece).add(5, testStructureType(2)).add(93, corridor);
}

// A build command at its due tick: the test inside the command, then the
// placement when the site is free.
int32_t build(int32_t player, int32_t x, int32_t y, int32_t type) {
    const int32_t size = structureTypeDef(type)->footprint;
    gMapGrid.testStructurePlacement(player, x, y, 0, type, size, 1, PLACEMENT_IN_COMMAND);
    if (gMapGrid.placementBlocked != PLACEMENT_FREE) return 0;
    return gMapGrid.placeStructure(player, x, y, type, size, 0, 8, 0);
}

// What the build mode does on one machine each frame.
void interfaceFrame(int32_t frame) {
    const int32_t x = 260 + frame % 7;
    gMapGrid.testStructurePlacement(1, x, 240, 0, TEST_TYPE_A, 3, 1, PLACEMENT_FOR_INTERFACE);
    gMapGrid.showPlacementPreview(x, 240, 0, 3);
    gMapGrid.previewCorridorLine(1, 230, 260, 236, 263);
    gMapView.drawWorld();
}

std::vector<uint8_t> saveAll() {
    SaveBlockList list;
    buildGameStateBlockList(list);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(gSaveDataFile.writeToBytes(list.entries(), bytes));
    return bytes;
}

void loadAll(const std::vector<uint8_t>& bytes) {
    SaveBlockList list;
    buildGameStateBlockList(list);
    EXPECT_TRUE(gSaveDataFile.readFromBytes(list.entries(), bytes.data(), bytes.size(), false));
}

// The records' words the grid reads and writes, for the live slots.
std::string recordsPrint() {
    std::string out;
    for (int32_t s = 1; s < STRUCTURE_SLOTS; ++s) {
        const StructureRecord& r = gStructureManager.records[s];
        if (r.state == STRUCTURE_FREE) continue;
        out += std::to_string(s) + ":" + std::to_string(r.state) + "," + std::to_string(r.type()) + "," +
               std::to_string(r.owner) + "," + std::to_string(r.tileX) + "," + std::to_string(r.tileY) + "," +
               std::to_string(r.serial) + "," + std::to_string(r.randomValue) + "," +
               std::to_string(r.variantOffset) + "," + std::to_string(r.buildSequence) + "," +
               std::to_string(r.hitPoints) + ",";
        for (int32_t k = 0; k < 4; ++k) out += std::to_string(r.linkSlots[k]) + "/" + std::to_string(r.linkSerials[k]) + ",";
        for (int32_t k = 0; k < 9; ++k) out += std::to_string(r.footprintSlots[k]) + ",";
        out += "\n";
    }
    return out;
}

struct Outcome {
    std::vector<uint8_t> blocks;
    std::string records;
    int32_t refusedReason = 0;
};

Outcome runScenario(Run run) {
    SmallWorld world;
    ScopedStructureTypes types;
    installTypes(types);
    gGameMode.state = 14;
    gGameMode.nextSerial = 1;
    gRandomTable.reset(1234);
    gMultiplayerManager.localPlayer = run == Run::WithInterface ? 2 : 1;
    // Player 1's area marks refuse one build with a reason drawn inside
    // the command; the interface previews over them every frame.
    for (int32_t dx = 0; dx < 3; ++dx) gMapGrid.areaMark[MapView::tileToSlot(264 + dx, 241)] = 2;

    Outcome o;
    int32_t group = 0;
    int32_t piece = 0;
    int32_t plant = 0;
    for (int32_t tick = 0; tick < TICKS; ++tick) {
        gGameMode.gameTick = tick;
        switch (tick) {
        case 10: group = build(1, 200, 200, TEST_TYPE_A); break;
        case 12: build(2, 230, 200, TEST_TYPE_C); break;
        case 13: piece = build(2, 232, 202, TEST_TYPE_D); break;
        case 20: plant = build(1, 210, 230, 5); break;
        case 30:
            build(1, 263, 240, TEST_TYPE_A);
            o.refusedReason = gMapGrid.placementReason;
            break;
        case 60:
            gMapGrid.buildMoveArea(2, piece);
            if (gMapGrid.fitsMoveArea(piece, 235, 205) != 0 && gMapGrid.isFootprintClearOfUnits(piece) != 0)
                gMapGrid.moveStructure(piece, 235, 205);
            break;
        case 90:
            gStructureManager.records[plant].progressValue = tick;
            gStructureManager.removeStructure(plant);
            break;
        case 120: gMapGrid.refreshStructureSurroundings(group); break;
        default: break;
        }
        // The world tick moves both cursors once.
        gRandomTable.skip();
        gRandomTable.skipSecondary();
        if (run == Run::WithInterface) {
            for (int32_t frame = 0; frame < 2; ++frame) interfaceFrame(tick * 2 + frame);
        }
        if (run == Run::WithSaveAndLoad && tick == SAVE_TICK) {
            // The grid and the random table come back from the file; the
            // records stay as they are until they have blocks of their own.
            const std::vector<uint8_t> saved = saveAll();
            gMapGrid.reset();
            gMapView.reset();
            gMapView.buildTables();
            gRandomTable.reset(1);
            loadAll(saved);
            gMapView.buildSlotRowTable();
        }
    }
    EXPECT_NE(group, 0);
    EXPECT_NE(piece, 0);
    EXPECT_EQ(gStructureManager.records[piece].tileX, 235);
    EXPECT_EQ(gStructureManager.records[plant].state, STRUCTURE_FREE);
    o.blocks = saveAll();
    o.records = recordsPrint();
    gMultiplayerManager.localPlayer = 1;
    gGameMode.state = 0;
    return o;
}

TEST(StructureDeterminism, TheSameCommandsGiveTheSameWorld) {
    const Outcome a = runScenario(Run::Plain);
    const Outcome b = runScenario(Run::Plain);
    const Outcome c = runScenario(Run::WithInterface);
    const Outcome d = runScenario(Run::WithSaveAndLoad);
    EXPECT_TRUE(a.refusedReason == REASON_AREA_MARKED_1 || a.refusedReason == REASON_AREA_MARKED_2 ||
                a.refusedReason == REASON_AREA_MARKED_3)
        << a.refusedReason;
    EXPECT_FALSE(a.records.empty());
    for (const Outcome* other : {&b, &c, &d}) {
        EXPECT_EQ(other->refusedReason, a.refusedReason);
        EXPECT_EQ(other->records, a.records);
        EXPECT_TRUE(other->blocks == a.blocks);
    }
}

}  // namespace
