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
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/tutorial_script.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "ui/dialog_defs.h"
#include "world/map_files.h"
#include "world/map_grid.h"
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
