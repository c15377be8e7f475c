// Where a new player's view opens, at every display size. A map keeps the
// view its maker saw at 800 x 600: started at any size, its bridge stands
// in the middle of the screen, as it did for its maker, and a game saved at
// one size opens on the same place at another. The kit's first mission and
// its tutorial open on their bridge at every size: their playable area
// leaves the scroll limits room round it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "data_kit.h"
#include "screens/front_end_screens.h"
#include "structures/structure_manager.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/structure_finds.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t GAME_SCREEN = 14;
constexpr int32_t BRIDGE = 35;
constexpr int32_t BRIDGE_SITE = 108;
constexpr int32_t TUTORIAL_BUTTON = 90;
// How far, in tiles each way, the bridge's middle may stand from the tile
// at the screen's middle.
constexpr int32_t NEAR_TILES = 3;

struct DisplayCase {
    uint32_t size;
    const char* name;
};
constexpr DisplayCase DISPLAYS[] = {
    {DISPLAY_800X600, "800x600"},
    {DISPLAY_1024X768, "1024x768"},
    {DISPLAY_1280X1024, "1280x1024"},
    {DISPLAY_640X480, "640x480"},
};

// The tile the view shows at the middle of the screen.
bool tileAtScreenMiddle(int32_t* x, int32_t* y) {
    const int32_t slot = gMapView.slotAtScreen(gDisplay.modeWidth / 2, gDisplay.modeHeight / 2);
    if (slot <= 0) return false;
    MapView::slotToTile(slot, x, y);
    return true;
}

// The bridge, or the site a map holds for it until the mission starts.
const StructureRecord* playerBridge() {
    int32_t bridge = support::firstStructureOfType(1, BRIDGE);
    if (bridge == 0) bridge = support::firstStructureOfType(1, BRIDGE_SITE);
    return bridge != 0 ? &gStructureManager.records[bridge] : nullptr;
}

// The player's bridge's middle within a few tiles of the tile at the
// screen's middle.
testing::AssertionResult bridgeInTheMiddle() {
    const StructureRecord* b = playerBridge();
    if (b == nullptr) return testing::AssertionFailure() << "player 1 has no bridge";
    int32_t x = 0, y = 0;
    if (!tileAtScreenMiddle(&x, &y)) return testing::AssertionFailure() << "the screen's middle shows no map";
    if (std::abs(x - b->centreX) > NEAR_TILES || std::abs(y - b->centreY) > NEAR_TILES)
        return testing::AssertionFailure() << "the middle shows (" << x << ", " << y << "), the bridge stands at ("
                                           << b->centreX << ", " << b->centreY << ")";
    return testing::AssertionSuccess();
}

// The game's settings file asks for the display size.
void writeSettings(uint32_t size) {
    support::resetGame();
    gDisplay.displaySize = size;
    ASSERT_TRUE(gConfigFile.write());
    support::resetGame();
}

// The kit's demo map with its playable area widened to the whole map, so
// that the scroll limits let the view stand anywhere near the bridge, and
// the view on the bridge as its maker saw it at 800 x 600: saved as
// "maps\\wide.map" in the data folder.
void makeWideMap(const support::GameFolders& folders) {
    support::HeadlessGame maker;
    writeSettings(DISPLAY_800X600);
    ASSERT_TRUE(support::startOnKitMap(maker, folders, "demo"));
    ASSERT_EQ(gDisplay.modeWidth, 800);
    ASSERT_TRUE(gMapGrid.setPlayableSize(MAP_SIZE));
    gMapView.buildSlotRowTable();
    const StructureRecord* b = playerBridge();
    ASSERT_NE(b, nullptr);
    gMapView.centreOnTile(b->centreX, b->centreY);
    maker.frames(2);
    ASSERT_TRUE(bridgeInTheMiddle()) << "the maker's view at 800 x 600";
    std::string why;
    ASSERT_TRUE(saveMapFile("wide", &why)) << why;
    maker.stop();
}

TEST(StartView, AMapOpensOnItsBridgeAtEveryDisplaySize) {
    support::resetGame();
    support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    makeWideMap(folders);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (const DisplayCase& d : DISPLAYS) {
        SCOPED_TRACE(d.name);
        writeSettings(d.size);
        support::HeadlessGame game;
        testing::internal::CaptureStderr();
        game.start(folders.data().path(), folders.user().path(), CommandLine{});
        const bool started = startMapFromCommandLine("wide");
        game.frames(3);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        ASSERT_EQ(gGameMode.state, GAME_SCREEN);
        ASSERT_EQ(gDisplay.displaySize, d.size) << "the game runs at the size its settings give";
        EXPECT_TRUE(bridgeInTheMiddle());

        // Saved at this size and loaded at each other, the game opens on
        // the same place: the file keeps the view's middle, not this
        // screen's corner.
        int32_t savedX = 0, savedY = 0;
        ASSERT_TRUE(tileAtScreenMiddle(&savedX, &savedY));
        SaveBlockList list;
        buildGameStateBlockList(list);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), bytes));
        for (const DisplayCase& other : DISPLAYS) {
            SCOPED_TRACE(std::string("loaded at ") + other.name);
            gDisplay.start(gDisplay.fullScreen, other.size);
            gMapView.reapplyHalfSize();
            // Somewhere else first, so that only the load can bring it back.
            gMapView.scrollX = 32;
            gMapView.scrollY = 8;
            SaveBlockList again;
            buildGameStateBlockList(again);
            ASSERT_TRUE(gSaveDataFile.readFromBytes(again.entries(), bytes.data(), bytes.size(), false));
            gMapGrid.startMapPlay();
            int32_t x = 0, y = 0;
            ASSERT_TRUE(tileAtScreenMiddle(&x, &y));
            EXPECT_LE(std::abs(x - savedX), 1)
                << "saved on (" << savedX << ", " << savedY << "), opened on (" << x << ", " << y << ")";
            EXPECT_LE(std::abs(y - savedY), 1)
                << "saved on (" << savedX << ", " << savedY << "), opened on (" << x << ", " << y << ")";
        }
        game.stop();
    }
}

// The kit's own starts, through the front end as a player comes to them
// (its screens are laid out for 800 x 600 and more).
class KitStartView : public testing::TestWithParam<DisplayCase> {
protected:
    void SetUp() override {
        support::resetGame();
        folders_.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        writeSettings(GetParam().size);
        testing::internal::CaptureStderr();
        capturing_ = true;
        game_.start(folders_->data().path(), folders_->user().path(), CommandLine{});
        game_.frames(1);
    }
    void TearDown() override {
        if (capturing_) testing::internal::GetCapturedStderr();
        capturing_ = false;
        game_.stop();
        folders_.reset();
    }
    // The bridge's middle tile on the screen, clear of the interface.
    void expectBridgeShown() {
        ASSERT_EQ(gDisplay.displaySize, GetParam().size);
        const StructureRecord* b = playerBridge();
        ASSERT_NE(b, nullptr);
        int32_t sx = 0, sy = 0;
        EXPECT_TRUE(support::pointInView(b->centreX, b->centreY, &sx, &sy))
            << "the bridge at (" << b->centreX << ", " << b->centreY << ") shows";
        EXPECT_TRUE(bridgeInTheMiddle());
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
    bool capturing_ = false;
};

TEST_P(KitStartView, TheFirstMissionAndTheTutorialShowTheBridge) {
    support::intoTheFirstMission(game_);
    ASSERT_FALSE(HasFatalFailure());
    game_.frames(2);
    {
        SCOPED_TRACE("the first mission");
        expectBridgeShown();
    }
    // A fresh start of the program for the tutorial.
    TearDown();
    SetUp();
    support::toTheMainScreen(game_);
    ASSERT_FALSE(HasFatalFailure());
    handleMainScreenButton(TUTORIAL_BUTTON);
    ASSERT_TRUE(game_.framesUntil([] { return gGameMode.state == GAME_SCREEN && gGameMode.tutorialRunning == 1; },
                                  400));
    game_.frames(2);
    SCOPED_TRACE("the tutorial");
    expectBridgeShown();
}

INSTANTIATE_TEST_SUITE_P(DisplaySizes, KitStartView, testing::Values(DISPLAYS[0], DISPLAYS[1], DISPLAYS[2]),
                         [](const testing::TestParamInfo<DisplayCase>& info) {
                             return std::string("Display") + std::to_string(info.index) + "_" +
                                    [](std::string n) {
                                        for (char& c : n)
                                            if (c == 'x') c = 'X';
                                        return n;
                                    }(info.param.name);
                         });

}  // namespace
