// The data kit's tutorial: its map loads with the structures the script
// points at, every text the box shows and every line it speaks are there,
// and the script's first steps play on the map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "audio/sound_system.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "search/path_codes.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/headless_game.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"
#include "ui/dialog_defs.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/tile_direction.h"
#include "world/tile_flags.h"

namespace {

class TutorialKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
        support::resetGame();
        buildDefinitions();
        buildDialogDefinitions();
    }
    void TearDown() override { support::resetGame(); }
    const support::GameFolders folders;
};

TEST_F(TutorialKitTest, TheMapHoldsWhatTheScriptPointsAt) {
    std::string why;
    testing::internal::CaptureStderr();
    const bool ok = loadMapFile("tutorial", &why);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << why;
    for (int32_t type : {35, 4, 124, 11, 9, 6}) EXPECT_NE(tutorialFirstStructure(1, type), nullptr) << "type " << type;
}

// The ground the later steps wait on: kind-1 plants under fog until the
// player's lights see them (steps 47 and 48), the creatures' ground in
// sight and open (step 59), and room and money for every build item the
// script offers.
TEST_F(TutorialKitTest, TheMapHoldsWhatTheLaterStepsWaitFor) {
    std::string why;
    testing::internal::CaptureStderr();
    const bool ok = loadMapFile("tutorial", &why);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << why;
    EXPECT_GE(tutorialVisibleVegetationTile(1, 256), 0) << "a kind-1 plant stands on the map";
    EXPECT_LT(tutorialVisibleVegetationTile(1, 60), 0) << "and none is in sight at the start";

    const uint8_t* fog = gMapGrid.fogOf(1);
    ASSERT_NE(fog, nullptr);
    const StructureRecord* bridge = tutorialFirstStructure(1, 35);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(fog[MapView::tileToSlot(bridge->tileX, bridge->tileY)], 0) << "the settlement is in sight";
    // The colonists live in the bridge and the dome: no harmful ground in
    // or around them.
    for (int32_t type : {35, 124}) {
        const StructureRecord* s = tutorialFirstStructure(1, type);
        ASSERT_NE(s, nullptr);
        const int32_t side = s->def()->footprint;
        for (int32_t y = s->tileY - 2; y < s->tileY + side + 2; ++y)
            for (int32_t x = s->tileX - 2; x < s->tileX + side + 2; ++x)
                EXPECT_EQ(gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & TILE_FIELD_B, 0u) << x << ", " << y;
    }
    for (const auto& at : {std::pair{2256, 2096}, {2264, 2096}, {2248, 2096}, {2248, 2088}, {2256, 2088},
                           {2264, 2088}, {2272, 2104}, {2240, 2104}}) {
        const int32_t slot = tutorialTileSlot(at.first / 8, at.second / 8);
        ASSERT_GE(slot, 0);
        EXPECT_LT(fog[slot], 10) << at.first << ", " << at.second;
        EXPECT_EQ(gMapGrid.structureIndex[slot], 0);
        EXPECT_EQ(gMapGrid.tileFlags[slot] & TILE_BLOCKS_WALKING, 0u) << at.first << ", " << at.second;
    }

    // Beds, the disco, three lights, the harvester, the mess hall and the
    // social area that the choice of item 392 gives, each on a site of its
    // own in sight of the base.
    int32_t spent = 0;
    for (int32_t item : {391, 411, 446, 446, 446, 351, 393, 527}) {
        const StructureTypeDef* def = structureDefForItemId(item);
        ASSERT_NE(def, nullptr) << item;
        int32_t x = bridge->tileX + 4, y = bridge->tileY + 18;
        ASSERT_TRUE(support::freeSite(item, def->footprint, &x, &y)) << item;
        EXPECT_EQ(fog[MapView::tileToSlot(x, y)], 0) << item << " at " << x << ", " << y;
        const StructureTypeDef* type = structureTypeDef(itemIdToStructureType(item));
        ASSERT_NE(type, nullptr);
        gGameMode.state = 12;
        ASSERT_NE(gMapGrid.buildStructure(1, x, y, item, def->footprint, 0, -1), 0) << item;
        gGameMode.state = 0;
        spent += type->getCreditCost(1);
    }
    EXPECT_LE(spent, 10000) << "the start's credits pay for the lesson's buildings";
}

// The walker's path from one tile to another, walked with the live step
// test, on floor all the way; whether it ends on the goal.
bool walksOnFloor(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    static uint8_t buffer[PATH_BUFFER_BYTES];
    std::memset(buffer, 0, sizeof buffer);
    gPathFinder.setPathBuffer(buffer);
    gPathFinder.startX = fromX;
    gPathFinder.startY = fromY;
    gPathFinder.goalX = toX;
    gPathFinder.goalY = toY;
    const int32_t n = gPathFinder.findPath(1);
    if (n == 0) return false;
    int32_t x = fromX, y = fromY;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = readPathCode(buffer, i);
        if (gPathFinder.canStepInDirection(MapView::tileToSlot(x, y), y, d) == 0) return false;
        x += TILE_DIRECTION_DX[d];
        y += TILE_DIRECTION_DY[d];
        if ((gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & TILE_STRUCTURE_FLOOR) == 0) return false;
    }
    return x == toX && y == toY;
}

// The lodgings lesson sends the colonist from the bridge to beds placed in
// the dome, the only indoor ground free for them: the dome is joined to the
// bridge by a corridor, and the sleeper's spot inside the beds is walked to.
TEST_F(TutorialKitTest, TheBedsInTheDomeAreWalkedToFromTheBridge) {
    std::string why;
    testing::internal::CaptureStderr();
    const bool ok = loadMapFile("tutorial", &why);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << why;
    gGameMode.state = 14;
    gPathFinder.relabelZones(1);
    const StructureRecord* bridge = tutorialFirstStructure(1, 35);
    const StructureRecord* dome = tutorialFirstStructure(1, 124);
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(dome, nullptr);
    const int32_t inBridgeX = bridge->tileX + 7, inBridgeY = bridge->tileY + 7;
    ASSERT_TRUE(walksOnFloor(inBridgeX, inBridgeY, dome->tileX + 7, dome->tileY + 7)) << "no walk into the dome";
    EXPECT_TRUE(walksOnFloor(dome->tileX + 7, dome->tileY + 7, inBridgeX, inBridgeY)) << "no walk back";

    constexpr int32_t BEDS_ITEM = 391;
    const StructureTypeDef* def = structureDefForItemId(BEDS_ITEM);
    ASSERT_NE(def, nullptr);
    int32_t x = bridge->tileX + 5, y = bridge->tileY + 5;
    ASSERT_TRUE(support::freeSite(BEDS_ITEM, def->footprint, &x, &y));
    gGameSession.players[1].credits = 10000;
    const int32_t beds = gMapGrid.buildStructure(1, x, y, BEDS_ITEM, def->footprint, 0, -1);
    ASSERT_NE(beds, 0);
    const StructureRecord* placed = gStructureManager.structureAt(beds);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(gMapGrid.networkStructureIndex[MapView::tileToSlot(placed->tileX, placed->tileY)], dome->slot)
        << "the beds stand in the dome";
    EXPECT_TRUE(walksOnFloor(inBridgeX, inBridgeY, placed->centreX - 1, placed->centreY))
        << "no walk to the sleeper's spot";
}

TEST_F(TutorialKitTest, EveryTextAndLineOfTheScriptIsInTheKit) {
    ASSERT_TRUE(gTextTable.load());
    std::vector<int32_t> texts = {1, 50, 51};
    for (int32_t n = 2; n <= 39; ++n) texts.push_back(n);
    for (int32_t n = 41; n <= 49; ++n) texts.push_back(n);
    for (int32_t n = 58; n <= 82; ++n) texts.push_back(n);
    // Numbers the script never shows keep the kit's placeholder.
    for (int32_t n : texts) {
        if (n == 24 || n == 25 || n == 59 || n == 66 || n == 71 || n == 72) continue;
        const char* s = gTextTable.getString(229, n);
        ASSERT_NE(s, nullptr) << n;
        EXPECT_NE(std::string(s).rfind("Text 229.", 0), 0u) << "text " << n << " has no words of its own";
    }
    for (int32_t line = 1; line <= TUTORIAL_LINES; ++line) {
        const char* file = tutorialLineFile(line);
        ASSERT_NE(file, nullptr) << line;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::readGameFile(file, &bytes, 1 << 20)) << file;
    }
}

TEST_F(TutorialKitTest, TheFirstStepsPlayOnTheMap) {
    std::string why;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(loadMapFile("tutorial", &why)) << why;
    testing::internal::GetCapturedStderr();
    platform::FakeClock clock;
    clock.ms = 500;
    const platform::ScopedClock scoped(clock.source());
    gSoundSystem.soundOn = 0;
    gGameMode.state = 14;
    ASSERT_TRUE(gTutorialController.start());
    auto tick = [&] {
        clock.ms += 10;
        ++gGameMode.gameTick;
        const WorldTickScope inTick;
        gTutorialController.update();
        if (gTutorialController.buttonMode == 1 && gTutorialController.buttonPressed == 0)
            gTutorialController.onButton(1);
    };
    for (int32_t i = 0; i < 3000 && gTutorialController.scriptStep < 3; ++i) tick();
    ASSERT_EQ(gTutorialController.scriptStep, 3);
    EXPECT_EQ(gGameSession.players[1].credits, 10000);
    // Step 2's three bridge tiles were marked and two of them cleared;
    // step 3 marks the oxygen plant once its box has faded in.
    for (int32_t i = 0; i < 60; ++i) tick();
    const int32_t plant = tutorialStructureTile(1, 4, 4, 4);
    ASSERT_GE(plant, 0);
    EXPECT_NE(gMapGrid.tileFlags2[plant] & TILE2_TUTORIAL_MARK, 0u);
    EXPECT_EQ(gTutorialController.oxygenFlag, 1);
}

}  // namespace
