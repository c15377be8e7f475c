// Saved games played headless through the screens as a player makes them:
// the kit campaign's first mission started from the front end, a structure
// from the build menu, the game sped up; a save from the game menu with a
// typed name and OK, a load from the load list. A save made right after
// the load carries what the first save carried, early in the mission with
// its closed area's border posts standing as later on; a pause holds the world
// without changing it; and the same play run twice, and once through a
// save and a load in the middle, ends in the same saved game.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "audio/audio_save_blocks.h"
#include "data_kit.h"
#include "flies/fly_pool.h"
#include "flies/settlement_flies.h"
#include "platform/keys.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/file_actions.h"
#include "screens/file_lists.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/headless_game.h"
#include "support/player_steps.h"
#include "support/saved_data_writer.h"
#include "support/temp_dir.h"
#include "ui/dialog_window.h"
#include "ui/text_entry.h"

namespace fs = std::filesystem;

namespace {

using Blocks = std::map<int32_t, std::vector<uint8_t>>;

constexpr int32_t GAME = 14;
constexpr int32_t PLAYER = 1;
constexpr int32_t GAME_MENU = 5;
constexpr int32_t SAVE_LIST = 10;
constexpr int32_t SAVE_NAME_FIELD = 2;
constexpr int32_t OXYGEN_PLANT = 4;
constexpr int32_t SITE_X = 262, SITE_Y = 246;
constexpr int ENOUGH_FRAMES = 3000;
constexpr int32_t GAME_TICK_BLOCK = 3049;
constexpr int32_t START_CREDITS = 1500;
// The roster strip's first icon, from the screen's bottom right corner.
constexpr int32_t ROSTER_FIRST_FROM_RIGHT = 40;

// Blocks of the view and of this machine's music: written as the view and
// the player here left them, never read by a decision.
bool viewOrMusicBlock(int32_t id) { return id == 3044 || id == 3045 || id == 3101 || id == MUSIC_CYCLE_BLOCK_ID; }

// The blocks of a saved game's file, raw, by id.
Blocks fileBlocks(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Blocks out;
    for (const support::StoredBlock& b : support::readSavedBlocks(bytes)) out[b.block.id] = b.block.raw;
    return out;
}

// The ids of the blocks two saved games differ in, view and music aside.
std::vector<int32_t> differingBlocks(const Blocks& a, const Blocks& b) {
    std::vector<int32_t> ids;
    for (const auto& [id, bytes] : a) {
        if (viewOrMusicBlock(id)) continue;
        const auto other = b.find(id);
        if (other == b.end() || other->second != bytes) ids.push_back(id);
    }
    for (const auto& [id, bytes] : b)
        if (a.find(id) == a.end()) ids.push_back(id);
    return ids;
}

// Each block's id with where it first differs and in how many bytes.
std::string listed(const std::vector<int32_t>& ids, const Blocks& a, const Blocks& b) {
    std::string s;
    for (int32_t id : ids) {
        s += std::to_string(id);
        const auto x = a.find(id), y = b.find(id);
        if (x != a.end() && y != b.end() && x->second.size() == y->second.size()) {
            size_t first = 0, count = 0;
            for (size_t i = x->second.size(); i-- > 0;)
                if (x->second[i] != y->second[i]) {
                    first = i;
                    ++count;
                }
            s += " (" + std::to_string(count) + " bytes from " + std::to_string(first) + ")";
        }
        s += "; ";
    }
    return s;
}

// The game tick a saved game carries.
int32_t tickOf(const Blocks& blocks) {
    const auto b = blocks.find(GAME_TICK_BLOCK);
    int32_t t = -1;
    if (b != blocks.end() && b->second.size() == sizeof t) std::memcpy(&t, b->second.data(), sizeof t);
    return t;
}

// The live border posts the flies hold: the marks around a mission's area
// that is still closed.
int32_t borderPosts() {
    int32_t n = 0;
    for (const FlyRecord& f : gFlyPool.records)
        if ((f.state == FLY_LIVE || f.state == FLY_NEW) && f.typeCopy() == settlement_flies::TYPE_BORDER_POST) ++n;
    return n;
}

// The blocks of the game as it stands, as a save would write them.
Blocks gameBlocks() {
    Blocks out;
    for (const auto& [id, bytes] : support::gameBlockImages()) out[id] = bytes;
    return out;
}

class SavedGamePlay : public ::testing::Test, protected support::PlayerSteps {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }

    void SetUp() override { ASSERT_TRUE(written_); }
    void TearDown() override { end(); }

    // A first start of the program with a user folder of its own.
    void begin() { PlayerSteps::begin(kit_.path()); }
    int32_t tick() const { return gGameMode.gameTick; }

    // The kit's first mission from the front end, with fewer start credits,
    // the same in every run: the mission's gift does not meet its win
    // within the plays here.
    void intoTheFirstMission() {
        PlayerSteps::intoTheFirstMission();
        if (HasFatalFailure()) return;
        gGameSession.players[PLAYER].credits = START_CREDITS;
    }

    int32_t buildFromTheMenu(int32_t type) { return PlayerSteps::buildFromTheMenu(type, SITE_X, SITE_Y); }

    // Frames at the speed the game runs until the tick is reached.
    void playUntil(int32_t until) {
        ASSERT_TRUE(game.framesUntil([until] { return gGameMode.gameTick >= until; }, ENOUGH_FRAMES))
            << "tick " << tick();
    }

    // Escape, the game menu's save, the name typed over what the field
    // offers, OK; the file it wrote.
    fs::path saveFromTheGameMenu(const char* name) {
        PlayerSteps::saveFromTheGameMenu(name, support::SaveNaming::TypedOverThenOk, false);
        return saves() / (std::string(name) + ".sav");
    }

    // The save list's handlers called as its controls call them, with no
    // frame between: under a menu the structures, peeps and flies go on,
    // so a save "right after" a load is one made before the next frame.
    fs::path saveThroughTheHandlers(const char* name) {
        fillSaveGameList(SAVE_LIST);
        gTextEntryManager.setFieldText(SAVE_NAME_FIELD, name);
        handleFileListButton(3);
        EXPECT_EQ(gMenuHistory.pendingQuestion, ASK_SAVING);
        runFileAction();
        EXPECT_FALSE(gMenuHistory.isMenuOpen());
        return saves() / (std::string(name) + ".sav");
    }

    // Ticks of the world as a frame runs them, its chores first, to the tick.
    static void ticksUntil(int32_t until) {
        while (gGameMode.gameTick < until) sim::runOneTick();
    }

    // The scripted play: the first mission from the front end, the plant
    // from the build menu once the mission's credits came, the game sped
    // up; with a save and a load on the way when asked: paused with P at the
    // middle, saved from the game menu, played on, and that save loaded from
    // the load list. The blocks at the end tick.
    Blocks playTheScript(bool saveAndLoad) {
        constexpr int32_t MIDDLE = 420;
        constexpr int32_t END = 700;
        // Frames run up to this far short of a tick; single ticks do the rest.
        constexpr int32_t FRAME_MARGIN = 40;
        begin();
        intoTheFirstMission();
        if (HasFatalFailure()) return {};
        frames(5);
        EXPECT_NE(buildFromTheMenu(OXYGEN_PLANT), 0);
        clickBar(BAR_FAST_SPEED);
        playUntil(MIDDLE - FRAME_MARGIN);
        ticksUntil(MIDDLE);
        if (saveAndLoad) {
            game.key('P');
            EXPECT_EQ(gGameMode.paused, 1);
            saveFromTheGameMenu("middle");
            game.key('P');
            playUntil(MIDDLE + 80);
            loadFromTheLoadList("middle");
            EXPECT_EQ(tick(), MIDDLE) << "the load goes back to the save's tick";
        }
        playUntil(END - FRAME_MARGIN);
        ticksUntil(END);
        EXPECT_EQ(gMissionManager.result, RESULT_RUNNING);
        return gameBlocks();
    }

    static inline support::KitOnce kit_;
    static inline bool written_ = false;
};

TEST_F(SavedGamePlay, ASaveLoadedFromTheLoadListIsWrittenAgainByteForByte) {
    begin();
    intoTheFirstMission();
    if (HasFatalFailure()) return;
    // The plant from the start credits, then the game sped up.
    frames(5);
    const int32_t plant = buildFromTheMenu(OXYGEN_PLANT);
    ASSERT_NE(plant, 0) << "the oxygen plant stands where the click put it";
    EXPECT_LT(gGameSession.players[PLAYER].credits, START_CREDITS);
    clickBar(BAR_FAST_SPEED);
    playUntil(540);
    if (HasFatalFailure()) return;

    const fs::path first = saveFromTheGameMenu("first");
    ASSERT_TRUE(fs::exists(first));
    const Blocks written = fileBlocks(first);
    ASSERT_FALSE(written.empty());
    const int32_t savedTick = tickOf(written);
    ASSERT_GT(savedTick, 0);

    // Played on and the credits changed, then the save loaded back.
    playUntil(savedTick + 60);
    if (HasFatalFailure()) return;
    gGameSession.players[PLAYER].credits += 999;
    loadFromTheLoadList("first");
    if (HasFatalFailure()) return;
    EXPECT_EQ(tick(), savedTick);
    EXPECT_EQ(gStructureManager.records[plant].type(), OXYGEN_PLANT);
    EXPECT_STREQ(gTextEntryManager.fieldText(SAVE_NAME_FIELD), "first") << "the next save offers the loaded name";

    const fs::path again = saveThroughTheHandlers("again");
    ASSERT_TRUE(fs::exists(again));
    const Blocks rewritten = fileBlocks(again);
    EXPECT_EQ(tickOf(rewritten), savedTick);
    const std::vector<int32_t> differ = differingBlocks(written, rewritten);
    EXPECT_TRUE(differ.empty()) << "blocks the load did not give back: " << listed(differ, written, rewritten);
}

// Early in the first mission, before its marked area opens, posts stand on
// the area's border. A game saved then loads with those posts as they were:
// the load's map start neither takes them down nor sets them again.
TEST_F(SavedGamePlay, AGameSavedWhileTheClosedAreasBorderPostsStandLoadsWithThem) {
    begin();
    intoTheFirstMission();
    if (HasFatalFailure()) return;
    frames(5);
    const int32_t posts = borderPosts();
    ASSERT_GT(posts, 0) << "the closed area's border posts";
    // The bar's menu button: a first Escape would close the colonist panel
    // the mission opens with.
    const std::string name = PlayerSteps::saveFromTheGameMenu("posts", support::SaveNaming::TypedOverThenOk, true);
    const fs::path first = saves() / (name + ".sav");
    ASSERT_TRUE(fs::exists(first));
    const Blocks written = fileBlocks(first);
    const int32_t savedTick = tickOf(written);
    ASSERT_GT(savedTick, 0);

    clickBar(BAR_FAST_SPEED);
    playUntil(savedTick + 60);
    if (HasFatalFailure()) return;
    loadFromTheLoadList("posts");
    if (HasFatalFailure()) return;
    EXPECT_EQ(tick(), savedTick);
    EXPECT_EQ(borderPosts(), posts) << "the posts the game was saved with";

    const Blocks rewritten = fileBlocks(saveThroughTheHandlers("again"));
    EXPECT_EQ(tickOf(rewritten), savedTick);
    const std::vector<int32_t> differ = differingBlocks(written, rewritten);
    EXPECT_TRUE(differ.empty()) << "blocks the load did not give back: " << listed(differ, written, rewritten);
}

TEST_F(SavedGamePlay, APauseHoldsTheWorldWithoutChangingIt) {
    constexpr int32_t PAUSE_AT = 300;
    constexpr int32_t COMPARE_AT = 420;
    // The same start twice; the second is paused a while with the P key.
    Blocks plain;
    for (const bool pause : {false, true}) {
        begin();
        intoTheFirstMission();
        if (HasFatalFailure()) return;
        clickBar(BAR_FAST_SPEED);
        playUntil(PAUSE_AT);
        if (HasFatalFailure()) return;
        if (pause) {
            const Blocks before = gameBlocks();
            const int32_t at = tick();
            game.key('P');
            ASSERT_EQ(gGameMode.paused, 1);
            frames(60);
            EXPECT_EQ(tick(), at) << "the paused game's tick stands";
            const std::vector<int32_t> differ = differingBlocks(before, gameBlocks());
            EXPECT_TRUE(differ.empty()) << "paused frames changed " << listed(differ, before, gameBlocks());
            game.key('P');
            ASSERT_EQ(gGameMode.paused, 0);
        }
        ASSERT_LT(tick(), COMPARE_AT);
        ticksUntil(COMPARE_AT);
        if (!pause) {
            plain = gameBlocks();
            continue;
        }
        const Blocks paused = gameBlocks();
        const std::vector<int32_t> differ = differingBlocks(plain, paused);
        EXPECT_TRUE(differ.empty()) << "a game once paused differs in " << listed(differ, plain, paused);
    }
}

// Escape with a side panel open closes the panel; the next Escape opens the
// game menu.
TEST_F(SavedGamePlay, EscapeClosesAnOpenSidePanelFirstThenOpensTheGameMenu) {
    begin();
    intoTheFirstMission();
    if (HasFatalFailure()) return;
    frames(5);
    game.click(gDisplay.modeWidth - ROSTER_FIRST_FROM_RIGHT + 5, gDisplay.modeHeight - ROSTER_FIRST_FROM_RIGHT + 5);
    ASSERT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL) << "the roster's first icon opens its panel";
    game.key(platform::VK_ESCAPE);
    EXPECT_EQ(gSideDialogWindow.shownId, -1) << "the panel closed";
    EXPECT_FALSE(gMenuHistory.isMenuOpen());
    EXPECT_EQ(gGameMode.state, GAME);
    game.key(platform::VK_ESCAPE);
    EXPECT_EQ(gMenuHistory.openMenuId, GAME_MENU);
    EXPECT_EQ(gMainDialogWindow.shownId, GAME_MENU);
}

TEST_F(SavedGamePlay, TheScriptedPlayEndsAlikeTwiceAndThroughASaveAndALoad) {
    const Blocks first = playTheScript(false);
    if (HasFatalFailure()) return;
    const Blocks second = playTheScript(false);
    if (HasFatalFailure()) return;
    const Blocks reloaded = playTheScript(true);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(first.empty());
    const std::vector<int32_t> twice = differingBlocks(first, second);
    EXPECT_TRUE(twice.empty()) << "two plays differ in " << listed(twice, first, second);
    const std::vector<int32_t> through = differingBlocks(first, reloaded);
    EXPECT_TRUE(through.empty()) << "the play through a save and a load differs in "
                                 << listed(through, first, reloaded);
}

}  // namespace
