// A new player's game on the data kit, played headless through the screens
// as a person would play it with the mouse and the keyboard: the logos, the
// main screen, the play screen and the sample campaign's first briefing;
// on the map a structure from the build menu, a colonist sent to work, the
// game sped up; a save from the game menu, the game played on and that save
// loaded back from the load list; the first mission's objective met, the
// win screen, and the next mission open on the planet, with its crew
// choice. A second story lets the settlement fail: the lose screen with its
// reason, and the replay starts the mission as new. The first mission
// played twice and once through the save and the load ends in the same
// saved game.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/file_service.h"
#include "app/save_data_file.h"
#include "app/game_mode.h"
#include "audio/audio_save_blocks.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "peeps/peep_manager.h"
#include "platform/keys.h"
#include "screens/build_menu_table.h"
#include "screens/build_menus.h"
#include "screens/in_game_interface.h"
#include "screens/interface_clicks.h"
#include "screens/main_bar.h"
#include "screens/menu_history.h"
#include "screens/front_end_tables.h"
#include "session/briefing_screen.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "structures/goods.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/campaign_writer.h"
#include "support/headless_game.h"
#include "support/map_picks.h"
#include "support/player_steps.h"
#include "support/sprite_set_writer.h"
#include "support/temp_dir.h"
#include "support/structure_finds.h"
#include "ui/dialog_window.h"
#include "ui/text_entry.h"
#include "world/map_grid.h"
#include "world/minimap.h"
#include "world/map_view.h"

namespace fs = std::filesystem;

namespace {

using Blocks = std::map<int16_t, std::vector<uint8_t>>;

constexpr int32_t MAIN_SCREEN = 106;
constexpr int32_t PLAY_SCREEN = 121;
constexpr int32_t PLANET_SCREEN = 118;
constexpr int32_t PLAYER = 1;
// The structure the story builds: the first build category's oxygen plant.
constexpr int32_t OXYGEN_PLANT = 4;
// A power plant of the same menu: with the oxygen plant it costs more than
// a mission's win leaves over.
constexpr int32_t POWER_PLANT = 7;
// The base's own power plant, and the bridge station's job it sends a colonist to.
constexpr int32_t SOLAR_PLANT = 6;
constexpr int32_t JOB_POWER_STATION = 18;
// Where the story looks for room for each near the base, in the ground the
// player sees.
constexpr int32_t SITE_X = 262, SITE_Y = 246;
constexpr int32_t POWER_SITE_X = 257, POWER_SITE_Y = 226;
constexpr int32_t ROSTER_FIRST_FROM_RIGHT = 40;
constexpr const char* TYPED_NAME = "story";
constexpr int32_t CLOSING_SEQUENCE = 26;
// The lose screen's titles: the reason's text is string reason + 4.
constexpr int32_t SECTION_END_TITLES = 28;
// Frames are bounded everywhere: a story that stalls fails, never hangs.
constexpr int ENOUGH_FRAMES = 3000;

MissionManager& m() { return gMissionManager; }

// The first live colonist of the player's roster.
int32_t firstColonist() {
    const PlayerRecord& p = gGameSession.players[PLAYER];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* peep = gPeepManager.peepInSlot(p.roster[i]);
        if (peep != nullptr && p.roster[i] != 0 && peep->serial == p.rosterSerials[i] && peep->dead == 0 &&
            peep->isColonist())
            return p.roster[i];
    }
    return 0;
}

int32_t liveStructuresOf(int32_t player) {
    int32_t n = 0;
    for (const StructureRecord& r : gStructureManager.records)
        if (isLiveState(r.state) && r.owner == player) ++n;
    return n;
}

// What the player sees of a mission on the map: the credits, the
// structures standing, the clock and the objective bar's icons with their
// targets and marks.
struct PlayerSees {
    int32_t credits = 0;
    int32_t structures = 0;
    int32_t oxygenPlants = 0;
    int32_t day = 0;
    int32_t hour = 0;
    struct Icon {
        int32_t icon, maximum, done;
        bool operator==(const Icon&) const = default;
    };
    std::vector<Icon> icons;
    bool operator==(const PlayerSees&) const = default;
};

PlayerSees whatThePlayerSees() {
    PlayerSees seen;
    seen.credits = gGameSession.players[PLAYER].credits;
    seen.structures = liveStructuresOf(PLAYER);
    seen.oxygenPlants = support::structuresOfType(PLAYER, OXYGEN_PLANT);
    seen.day = gGameSession.tail.day;
    seen.hour = gGameSession.tail.hour;
    for (const ObjectiveSlot& slot : gMissionManager.objectiveBar.slots)
        if (slot.icon != 0) seen.icons.push_back({slot.icon, slot.maximum, slot.done});
    return seen;
}

std::ostream& operator<<(std::ostream& out, const PlayerSees& s) {
    out << "credits " << s.credits << ", structures " << s.structures << " (oxygen plants " << s.oxygenPlants
        << "), day " << s.day << " hour " << s.hour << ", icons";
    for (const PlayerSees::Icon& i : s.icons) out << " " << i.icon << "/" << i.maximum << (i.done != 0 ? "+" : "");
    return out;
}

// The blocks two runs of the same play must agree on: the music this
// machine happens to play is its own.
Blocks comparedBlocks() {
    Blocks blocks = support::gameBlockImages();
    blocks.erase(MUSIC_CYCLE_BLOCK_ID);
    return blocks;
}

class WholeGameStory : public ::testing::Test, protected support::PlayerSteps {
protected:
    static void SetUpTestSuite() { written_ = kit_.write(); }
    static void TearDownTestSuite() { kit_.clear(); }

    void SetUp() override {
        ASSERT_TRUE(written_);
        begin(kit_.path());
    }
    void TearDown() override { end(); }

    // The kit's first mission from the front end, on its map with the
    // credits to build with.
    void intoTheFirstMission() {
        PlayerSteps::intoTheFirstMission();
        if (HasFatalFailure()) return;
        toTheMissionsCredits();
    }
    // The next briefing through to its mission on the map.
    void throughTheBriefing() {
        PlayerSteps::throughTheBriefing();
        if (HasFatalFailure()) return;
        toTheMissionsCredits();
    }
    // A few frames on the map; the first mission's credits to build with
    // come in its first hour.
    void toTheMissionsCredits() {
        frames(5);
        if (m().missionIndex == 0) {
            ASSERT_TRUE(game.framesUntil([] { return gGameSession.players[PLAYER].credits > 0; }, ENOUGH_FRAMES));
        }
    }
    // The win screen's count-up, then its next button: the next mission's
    // briefing, or the closing sequence after the last.
    void nextFromTheWinScreen(int32_t state) {
        ASSERT_EQ(gGameMode.state, WIN_STATE);
        game.framesUntil([] { return gBriefing.countStart != 0; }, 200);
        frames(200);
        clickArea(724 + 20, 550 + 10);
        ASSERT_TRUE(reach(state)) << "state " << gGameMode.state;
    }
    // The lose screen until its reason shows, the text it draws for it.
    std::string theLoseScreensReason() {
        std::vector<TextAsk> asked;
        gTextTable.askLog = &asked;
        const bool shown = game.framesUntil(
            [&] {
                for (const TextAsk& a : asked)
                    if (a.section == SECTION_END_TITLES && a.string == static_cast<int32_t>(m().lossReason) + 4)
                        return true;
                return false;
            },
            400);
        gTextTable.askLog = nullptr;
        if (!shown) return "";
        for (const TextAsk& a : asked)
            if (a.section == SECTION_END_TITLES && a.outcome != TextAskOutcome::Found) return "";
        return gTextTable.getString(SECTION_END_TITLES, static_cast<int32_t>(m().lossReason) + 4);
    }
    // More built than the win leaves over: the oxygen plant and a power
    // plant from the menu.
    void buildTooMuch() {
        const int32_t before = gGameSession.players[PLAYER].credits;
        EXPECT_NE(buildFromTheMenu(OXYGEN_PLANT), 0);
        EXPECT_NE(buildFromTheMenu(POWER_PLANT), 0);
        EXPECT_LT(gGameSession.players[PLAYER].credits, before - 1000) << "both were paid for";
    }

    // A structure from the build menu near the site kept for its type.
    int32_t buildFromTheMenu(int32_t type) {
        return type == POWER_PLANT ? PlayerSteps::buildFromTheMenu(type, POWER_SITE_X, POWER_SITE_Y)
                                   : PlayerSteps::buildFromTheMenu(type, SITE_X, SITE_Y);
    }

    // Fast speed until the mission's result shows, bounded.
    bool playToTheEnd(int32_t state) {
        return game.framesUntil([state] { return gGameMode.state == state; }, ENOUGH_FRAMES);
    }

    static inline support::KitOnce kit_;
    static inline bool written_ = false;
};

TEST_F(WholeGameStory, ANewPlayerWinsTheCampaignThroughASaveAndALoadAndTheCrewChoice) {
    intoTheFirstMission();
    if (HasFatalFailure()) return;
    frames(5);
    const int32_t creditsAtStart = gGameSession.players[PLAYER].credits;

    // Build: the oxygen plant from the menu, placed with map clicks, paid.
    const int32_t plant = buildFromTheMenu(OXYGEN_PLANT);
    ASSERT_NE(plant, 0) << "no oxygen plant where the click put it";
    EXPECT_EQ(gStructureManager.records[plant].owner, PLAYER);
    EXPECT_LT(gGameSession.players[PLAYER].credits, creditsAtStart) << "the plant was paid for";
    EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), 1);

    // A colonist picked from the roster strip, its panel open.
    const int32_t colonist = firstColonist();
    ASSERT_NE(colonist, 0) << "the mission's colonists";
    game.click(gDisplay.modeWidth - ROSTER_FIRST_FROM_RIGHT + 5, gDisplay.modeHeight - ROSTER_FIRST_FROM_RIGHT + 5);
    EXPECT_EQ(gPeepManager.selectedPeep, colonist) << "the roster's first icon picks the first colonist";
    EXPECT_EQ(gSideDialogWindow.shownId, DIALOG_COLONIST_PANEL);
    // Set to work: a click on the base's power plant gives it the bridge's power station.
    int32_t px = 0, py = 0;
    ASSERT_TRUE(support::structurePoint(game, gStructureManager.findFirstOfType(PLAYER, SOLAR_PLANT), &px, &py));
    game.click(px, py);
    const PeepRecord& worker = *gPeepManager.peepInSlot(colonist);
    EXPECT_TRUE(game.framesUntil([&] { return worker.jobStack[0] == JOB_POWER_STATION; }, 50)) << "no job given";

    // The game sped up.
    clickBar(BAR_FAST_SPEED);
    EXPECT_GT(gGameMode.gameSpeedFactor, 1);

    // Paused and saved from the game menu; the file is in the load list
    // with its name, its date and its preview.
    clickBar(BAR_PAUSE);
    ASSERT_EQ(gGameMode.paused, 1);
    const std::string saveName = saveFromTheGameMenu(TYPED_NAME, support::SaveNaming::TypedAfterThenReturn, true);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(gMenuHistory.isMenuOpen());
    ASSERT_TRUE(fs::exists(saves() / (saveName + ".sav")));
    const Blocks saved = comparedBlocks();
    const int32_t savedTick = gGameMode.gameTick;
    const int32_t savedCredits = gGameSession.players[PLAYER].credits;

    // Played on a while, the mission still running.
    clickBar(BAR_FAST_SPEED);
    game.framesUntil([savedTick] { return gGameMode.gameTick > savedTick + 40; }, ENOUGH_FRAMES);
    ASSERT_EQ(m().result, RESULT_RUNNING);
    ASSERT_GT(gGameMode.gameTick, savedTick + 40);

    const int32_t row = openTheLoadList(saveName.c_str());
    ASSERT_GE(row, 0) << "the save is not in the load list";
    const int32_t file = gMenuHistory.rowOrder[row];
    EXPECT_EQ(gMenuHistory.rowUnreadable[file], 0);
    const uint32_t stamp = gFileService.fileDates[file];
    const std::time_t now = std::time(nullptr);
    const int32_t year = static_cast<int32_t>(stamp >> 25) + 1980;
    EXPECT_NEAR(year, std::localtime(&now)->tm_year + 1900, 1) << "the list's date of the file";
    // The file carries its map's preview. (The list reads the files'
    // headers without it and draws none.)
    ASSERT_NE(gFileService.buildPath(FOLDER_USER_SAVES, (saveName + ".sav").c_str()), 0);
    ASSERT_NE(gSaveDataFile.readHeaderSections(1), 0);
    bool preview = false;
    for (uint16_t pixel : gMinimap.previewPicture) preview = preview || pixel != 0;
    EXPECT_TRUE(preview) << "the saved game's preview";
    // A double click on the row loads it; the blocks are looked at in the
    // frame the load ends in.
    loadTheRow(row);
    if (HasFatalFailure()) return;
    EXPECT_EQ(gGameMode.gameTick, savedTick);
    EXPECT_EQ(gGameSession.players[PLAYER].credits, savedCredits);
    const Blocks loaded = comparedBlocks();
    ASSERT_EQ(loaded.size(), saved.size());
    for (const auto& [id, bytes] : saved) {
        EXPECT_TRUE(loaded.at(id) == bytes) << "block " << id;
    }
    clickBar(BAR_FAST_SPEED);
    EXPECT_EQ(gGameMode.paused, 0);

    // On to the objective: the gift comes in, the win shows.
    ASSERT_TRUE(playToTheEnd(WIN_STATE)) << "result " << m().result << ", satisfied " << m().winSatisfiedCount
                                         << ", credits " << gGameSession.players[PLAYER].credits << ", tick "
                                         << gGameMode.gameTick;
    EXPECT_EQ(m().result, RESULT_WIN_SHOWN);
    EXPECT_EQ(m().campaign.missions[0].won, 1);
    EXPECT_GE(gGameSession.players[PLAYER].credits, support::SAMPLE_WIN_CREDITS);
    EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), 1) << "the plant still stands";
    EXPECT_NE(m().objectiveBar.slots[0].done, 0) << "the objective's mark";

    // The win screen's next goes to the next briefing; leaving it, the
    // play screen's campaign opens the planet with the second mission open.
    game.framesUntil([] { return gBriefing.countStart != 0; }, 200);
    frames(200);
    clickArea(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    EXPECT_EQ(m().missionIndex, 1);
    clickArea(20 + 20, 550 + 10);
    ASSERT_TRUE(reach(MAIN_SCREEN));
    clickArea(163, 464);
    ASSERT_TRUE(reach(PLAY_SCREEN)) << "state " << gGameMode.state;
    clickArea(79, 26);
    ASSERT_TRUE(game.framesUntil(
        [] { return gGameMode.state == PLANET_SCREEN && gPlanetScreens.entering == 0; }, 400))
        << "state " << gGameMode.state;
    clickArea(135, 384 + 24 + 10);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "the second mission's row starts it";
    EXPECT_EQ(m().missionIndex, 1);
    EXPECT_EQ(m().result, RESULT_RUNNING);

    // Its start leads through the crew choice into the game, on the
    // settlement the first mission left: its plant stands, its credits
    // are carried up to the mission's limit.
    ASSERT_NE(m().crewChoice, 0) << "the second mission has a crew to choose";
    throughTheBriefing();
    if (HasFatalFailure()) return;
    EXPECT_EQ(gGameSession.crewList(PLAYER)[0], 3) << "the chosen member is the crew";
    EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), 1) << "the first mission's plant in its settlement";
    EXPECT_EQ(gGameSession.players[PLAYER].credits,
              support::SAMPLE_CARRIED_CREDITS_LIMIT + support::SAMPLE_SECOND_START_CREDITS);
    EXPECT_EQ(gGameSession.tail.hour, 0);

    // A power plant built beside it, fast to the win: the gift of the
    // second hour.
    EXPECT_NE(buildFromTheMenu(POWER_PLANT), 0);
    EXPECT_EQ(support::structuresOfType(PLAYER, POWER_PLANT), 1);
    clickBar(BAR_FAST_SPEED);
    ASSERT_TRUE(playToTheEnd(WIN_STATE)) << "result " << m().result << ", satisfied " << m().winSatisfiedCount
                                         << ", " << whatThePlayerSees();
    EXPECT_EQ(m().campaign.missions[1].won, 1);
    EXPECT_GE(gGameSession.players[PLAYER].credits, support::SAMPLE_SECOND_WIN_CREDITS);
    EXPECT_GE(gGameSession.tail.hour, support::SAMPLE_SECOND_GIFT_HOUR);
    EXPECT_NE(m().objectiveBar.slots[0].done, 0) << "the objective's mark";

    // The third mission from the win screen's next, on the campaign's map
    // again with the carried credits.
    nextFromTheWinScreen(BRIEFING_STATE);
    if (HasFatalFailure()) return;
    EXPECT_EQ(m().missionIndex, 2);
    throughTheBriefing();
    if (HasFatalFailure()) return;
    EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), 0) << "the campaign's map, not the settlement";
    EXPECT_EQ(support::structuresOfType(PLAYER, POWER_PLANT), 0);
    EXPECT_EQ(gGameSession.players[PLAYER].credits,
              support::SAMPLE_THIRD_CARRIED_CREDITS_LIMIT + support::SAMPLE_THIRD_START_CREDITS);
    EXPECT_NE(buildFromTheMenu(OXYGEN_PLANT), 0);
    clickBar(BAR_FAST_SPEED);
    ASSERT_TRUE(playToTheEnd(WIN_STATE)) << "result " << m().result << ", satisfied " << m().winSatisfiedCount
                                         << ", " << whatThePlayerSees();
    EXPECT_EQ(m().campaign.missions[2].won, 1);
    EXPECT_GE(gGameSession.players[PLAYER].credits, support::SAMPLE_THIRD_WIN_CREDITS);
    EXPECT_EQ(support::structuresOfType(PLAYER, OXYGEN_PLANT), 1);

    // The last mission won: the next button ends the campaign in the
    // closing sequence.
    nextFromTheWinScreen(CLOSING_SEQUENCE);
}

TEST_F(WholeGameStory, ASettlementThatBuildsTooMuchIsLostAtTheDeadlineAndTheReplayStartsTheMissionAsNew) {
    intoTheFirstMission();
    if (HasFatalFailure()) return;
    const PlayerSees atTheStart = whatThePlayerSees();
    EXPECT_EQ(atTheStart.credits, support::SAMPLE_START_CREDITS) << atTheStart;
    EXPECT_FALSE(atTheStart.icons.empty()) << "the objective bar";

    // Built beyond what the win leaves over, played fast: the gift comes
    // in, the win's credits never do, and the deadline ends the mission.
    buildTooMuch();
    EXPECT_EQ(liveStructuresOf(PLAYER), atTheStart.structures + 2);
    clickBar(BAR_FAST_SPEED);
    ASSERT_TRUE(playToTheEnd(LOSE_STATE)) << "result " << m().result << ", " << whatThePlayerSees();
    EXPECT_EQ(m().result, RESULT_LOSS_SHOWN);
    EXPECT_EQ(m().lossReason, static_cast<uint32_t>(LOSS_TIMED));
    EXPECT_EQ(gGameSession.tail.hour, support::SAMPLE_DEADLINE_HOUR);
    EXPECT_EQ(m().missionFlags[1], 1u) << "the gift came in";
    EXPECT_LT(gGameSession.players[PLAYER].credits, support::SAMPLE_WIN_CREDITS);
    EXPECT_EQ(m().campaign.missions[0].won, 0);
    EXPECT_EQ(m().campaign.missions[1].open, 0) << "nothing opened by a loss";

    // The lose screen says why: the timed loss's text.
    const std::string reason = theLoseScreensReason();
    EXPECT_FALSE(reason.empty()) << "the lose screen's reason";
    EXPECT_EQ(reason, gTextTable.getString(SECTION_END_TITLES, LOSS_TIMED + 4));

    // Replay: the first mission from its briefing, as at the first start,
    // nothing carried from the lost settlement.
    clickArea(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    EXPECT_EQ(m().missionIndex, 0);
    EXPECT_EQ(m().carryOver.carriedCredits, 0);
    throughTheBriefing();
    if (HasFatalFailure()) return;
    EXPECT_EQ(whatThePlayerSees(), atTheStart);
    EXPECT_EQ(m().missionFlags[1], 0u) << "the gift is to come again";

    // Won this time by building nothing; the second mission lost the same
    // way, and its replay starts it again on the first mission's settlement.
    clickBar(BAR_FAST_SPEED);
    ASSERT_TRUE(playToTheEnd(WIN_STATE)) << "result " << m().result << ", " << whatThePlayerSees();
    nextFromTheWinScreen(BRIEFING_STATE);
    if (HasFatalFailure()) return;
    ASSERT_EQ(m().missionIndex, 1);
    throughTheBriefing();
    if (HasFatalFailure()) return;
    const PlayerSees secondStart = whatThePlayerSees();
    EXPECT_EQ(secondStart.credits, support::SAMPLE_CARRIED_CREDITS_LIMIT + support::SAMPLE_SECOND_START_CREDITS)
        << secondStart;
    buildTooMuch();
    clickBar(BAR_FAST_SPEED);
    ASSERT_TRUE(playToTheEnd(LOSE_STATE)) << "result " << m().result << ", " << whatThePlayerSees();
    EXPECT_EQ(m().lossReason, static_cast<uint32_t>(LOSS_TIMED));
    EXPECT_EQ(gGameSession.tail.hour, support::SAMPLE_SECOND_DEADLINE_HOUR);
    EXPECT_EQ(m().campaign.missions[1].won, 0);
    EXPECT_EQ(theLoseScreensReason(), gTextTable.getString(SECTION_END_TITLES, LOSS_TIMED + 4));
    clickArea(724 + 20, 550 + 10);
    ASSERT_TRUE(reach(BRIEFING_STATE)) << "state " << gGameMode.state;
    EXPECT_EQ(m().missionIndex, 1);
    throughTheBriefing();
    if (HasFatalFailure()) return;
    EXPECT_EQ(whatThePlayerSees(), secondStart);
    EXPECT_EQ(m().campaign.missions[0].won, 1) << "the first mission stays won";
}
}  // namespace
