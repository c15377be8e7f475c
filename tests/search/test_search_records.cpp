// What the searches read of the plant and structure records: the plants that
// let walkers through, and the airlocks that are open and where they stand.
#include <gtest/gtest.h>

#include "app/definitions.h"
#include "search/search_records.h"
#include "structures/structure_manager.h"
#include "support/game_reset.h"
#include "support/small_world.h"
#include "world/map_grid.h"
#include "world/vegetation_manager.h"

namespace {

// Plants of all defined kinds stand in one world, eight tiles apart, and the answer for each is
// compared with its definition. Kind numbers without a definition are skipped.
TEST(SearchRecords, APlantLetsWalkersThroughOnlyWhileItStandsAndItsKindSaysSo) {
    support::resetGame();
    buildDefinitions();
    support::SmallWorld world;
    int32_t passable = 0;
    int32_t blocking = 0;
    int32_t x = 200;
    for (int32_t kind = 1; kind <= 18; ++kind) {
        const VegKindDef* def = VegetationManager::defOfKind(kind);
        if (def == nullptr) continue;
        const int32_t plant = world.placePlant(kind, x, 250);
        x += 8;
        ASSERT_NE(plant, 0) << kind;
        EXPECT_EQ(plantLetsWalkersThrough(plant), def->passable != 0) << kind;
        (def->passable != 0 ? passable : blocking) = plant;
    }
    // Both sorts must have turned up, or the loop would also pass for a function with one fixed
    // answer.
    ASSERT_NE(passable, 0);
    ASSERT_NE(blocking, 0);
    gVegetationManager.removeRecord(passable);
    EXPECT_FALSE(plantLetsWalkersThrough(passable)) << "a removed plant lets nobody through";
    // Entries that stand for no plant, among them 0, a negative value and 1048576, must give
    // false.
    for (int32_t entry : {0, -1, 3000, 7999, 1 << 20}) EXPECT_FALSE(plantLetsWalkersThrough(entry)) << entry;
}

TEST(SearchRecords, OnlyLiveAirlocksThatAreOpenCountAndTheirOriginsComeInSlotOrder) {
    support::resetGame();
    support::SmallWorld world;
    // Slot 5 is filled before slot 3, so the order of the origins below shows slot order, not the
    // order of placing. All three records get the open state, which leaves the type as the reason
    // slot 4 is refused.
    world.putStructure(5, 98, 1, 240, 240).putStructure(3, 106, 2, 260, 240).putStructure(4, 4, 1, 280, 240);
    StructureManager& m = gStructureManager;
    m.records[5].airlockState = 1;
    m.records[3].airlockState = 1;
    m.records[4].airlockState = 1;
    const int32_t airlockTile = support::SmallWorld::slot(240, 240);
    EXPECT_TRUE(tileHoldsOpenAirlock(airlockTile));
    EXPECT_TRUE(tileHoldsOpenAirlock(support::SmallWorld::slot(260, 240)));
    EXPECT_FALSE(tileHoldsOpenAirlock(support::SmallWorld::slot(280, 240))) << "not an airlock type";
    EXPECT_FALSE(tileHoldsOpenAirlock(support::SmallWorld::slot(250, 250))) << "no structure";
    // The tile numbers just outside the map at either end must give false.
    EXPECT_FALSE(tileHoldsOpenAirlock(-1));
    EXPECT_FALSE(tileHoldsOpenAirlock(MAP_TILE_COUNT));

    AirlockOrigin origins[4];
    // The result is the number of origins written, and the checks below read both, hence the
    // ASSERT.
    ASSERT_EQ(collectAirlockOrigins(origins, 4), 2);
    EXPECT_EQ(origins[0].tileX, 260) << "slot 3 first";
    EXPECT_EQ(origins[1].tileX, 240);
    EXPECT_EQ(origins[1].cell, airlockTile);
    EXPECT_EQ(collectAirlockOrigins(origins, 1), 1) << "never past the capacity";

    m.records[5].airlockState = 0;
    EXPECT_FALSE(tileHoldsOpenAirlock(airlockTile)) << "closed";
    // Opened again first, so that only the doomed state can refuse the tile.
    m.records[5].airlockState = 1;
    m.records[5].state = STRUCTURE_DOOMED;
    EXPECT_FALSE(tileHoldsOpenAirlock(airlockTile)) << "being destroyed";
    EXPECT_EQ(collectAirlockOrigins(origins, 4), 1);
    // With the bound at 4, slots 0 to 3 are looked at, so the open airlock in slot 3 still counts.
    m.slotBound = 4;
    EXPECT_EQ(collectAirlockOrigins(origins, 4), 1) << "slots from the bound on are not looked at";
}

}  // namespace
