// Every string a player can be shown, asked of the data kit's text table:
// the game starts headless on the kit's demo map, then every registered
// game state is entered, every dialog opened and every overlay shown, each
// drawn for a few frames with the pointer resting on each of its controls
// in turn so that their hints show too. The table logs what it is asked;
// the walk fails on any string the kit left as its "Text S.N" stand-in or
// does not have, and prints where each was asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display.h"
#include "app/entry.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/window_proc.h"
#include "data_kit.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "screens/build_menus.h"
#include "screens/front_end_screens.h"
#include "screens/interface_clicks.h"
#include "session/briefing_screen.h"
#include "session/objective_texts.h"
#include "structures/structure_manager.h"
#include "gfx/text_table.h"
#include "support/game_folders.h"
#include "support/headless_game.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/dialog_defs.h"
#include "ui/dialog_window.h"
#include "ui/game_states.h"
#include "ui/layout_manager.h"
#include "ui/overlays.h"
#include "ui/screen_layout.h"
#include "ui/state_layouts.h"

namespace {

// The desktop pointer stays in the middle, away from the edges that
// scroll the view; the game's own pointer is moved by the walk.
constexpr support::HeadlessSettings SETTINGS{40, 10000, 1, true};
// Longer than any hint's or tooltip's wait before it shows.
constexpr uint32_t HINT_WAIT_MS = 2000;
constexpr uint32_t SLOW_FRAME_MS = 500;
constexpr int32_t GAME_SCREEN = 14;
constexpr int32_t DETAIL_SCREEN = 16;
constexpr int32_t BRIEFING = 100;
constexpr int32_t BRIEFING_IN_GAME = 125;
constexpr int32_t WIN_SCREEN = 104;
constexpr int32_t LOSE_SCREEN = 105;
// The briefing's start button, a few pixels in.
constexpr int32_t BRIEFING_START_X = 744;
constexpr int32_t BRIEFING_START_Y = 560;

// States the walk does not enter, each with its reason; the test prints them.
struct LeftOut {
    int32_t id;
    const char* reason;
};
constexpr LeftOut STATES_LEFT_OUT[] = {
    {0, "the registry's end record: it only draws \"No views have been found.\", which is no table string"},
};
constexpr LeftOut DIALOGS_LEFT_OUT[] = {
    {440, "a build menu shows the category it is opened for: walked as \"build menu N\""},
    {441, "a build menu shows the category it is opened for: walked as \"build menu N\""},
    {442, "a build menu shows the category it is opened for: walked as \"build menu N\""},
};
constexpr int32_t BUILD_CATEGORIES = 16;

const char* reasonLeftOut(const LeftOut* rows, size_t count, int32_t id) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i].id == id) return rows[i].reason;
    return nullptr;
}

struct Pair {
    int32_t section;
    int32_t string;
    bool operator<(const Pair& o) const { return section != o.section ? section < o.section : string < o.string; }
};

class TextWalk : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        folders_.emplace();
        ASSERT_TRUE(datakit::writeDataKit(folders_->data().path()));
        testing::internal::CaptureStderr();
        game_.start(folders_->data().path(), folders_->user().path(), CommandLine{}, SETTINGS);
        const bool started = startDemoMap();
        testing::internal::GetCapturedStderr();
        ASSERT_NE(gTextTable.loaded, 0) << "the kit's text table loads";
        ASSERT_TRUE(started);
        gTextTable.askLog = &asks_;
    }
    void TearDown() override {
        gTextTable.askLog = nullptr;
        game_.stop();
        folders_.reset();
    }

    // The kit's demo map started as the command line's --map starts it.
    bool startDemoMap() {
        if (!startMapFromCommandLine("demo")) return false;
        frames(3);
        return gGameMode.state == GAME_SCREEN;
    }
    // The first mission of the kit's campaign, as the play screen starts it,
    // through its briefing to the map: the game whose objectives the
    // objective list, the reports and the end screens show.
    bool startCampaignMission() {
        if (!startDemoCampaign()) return false;
        for (int i = 0; i < 100 && gGameMode.state != BRIEFING; ++i) frames(1);
        for (int i = 0; i < 600 && !(gBriefing.introStep == INTRO_DONE && gBriefing.tabsShown >= gBriefing.pageCount);
             ++i)
            frames(1);
        if (gGameMode.state != BRIEFING) return false;
        game_.clickArea(BRIEFING_START_X, BRIEFING_START_Y);
        for (int i = 0; i < 100 && gGameMode.state != GAME_SCREEN; ++i) frames(1);
        return gGameMode.state == GAME_SCREEN;
    }
    // What the panels and structure dialogs show: the local player's first
    // colonist picked, and its first structure the one a dialog is about.
    static void pickColonistAndStructure() {
        const int32_t local = gMultiplayerManager.localPlayer;
        for (int32_t slot = 1; slot < PEEP_SLOTS; ++slot) {
            const PeepRecord* p = gPeepManager.peepInSlot(slot);
            if (p == nullptr || p->dead != 0 || p->owner != local || !p->isColonist()) continue;
            gPeepManager.selectedPeep = slot;
            gPeepManager.selectedPeepSerial = p->serial;
            break;
        }
        for (int32_t slot = 1; slot < STRUCTURE_SLOTS; ++slot) {
            const StructureRecord& r = gStructureManager.records[slot];
            if (!gStructureManager.isLiveReference(slot, r.serial) || r.owner != local) continue;
            StructureDialogWords& words = gInterfaceClicks.structureDialog;
            words.structure = slot;
            words.structureSerial = r.serial;
            words.titleSection = 249;
            words.titleString = r.type();
            break;
        }
    }

    void frames(int count, uint32_t stepMs = 0) { game_.frames(count, stepMs); }
    // The pointer on the middle of each control with a place on the screen,
    // long enough for its hint and tooltip to show.
    void hoverControls(ScreenLayout* layout) {
        if (layout == nullptr || layout->controls == nullptr) return;
        const int32_t count = layout->recordCount();
        for (int32_t i = 0; i < count; ++i) {
            const LayoutControl& c = layout->controls[i];
            if (c.w <= 0 || c.h <= 0 || c.op >= OP_SUBSTATE_GROUP) continue;
            gMouseInput.rawX = static_cast<uint16_t>(layout->x + c.relativeX() + c.w / 2);
            gMouseInput.rawY = static_cast<uint16_t>(layout->y + c.relativeY() + c.h / 2);
            frames(1);
            frames(2, HINT_WAIT_MS);
        }
        gMouseInput.rawX = 400;
        gMouseInput.rawY = 300;
        frames(1);
    }
    // Files what was asked since the last call under the place's name.
    void file(const std::string& where) {
        if (std::getenv("TEXT_WALK_VERBOSE") != nullptr) {
            std::set<Pair> distinct;
            for (const TextAsk& ask : asks_) distinct.insert(Pair{ask.section, ask.string});
            std::printf("%s: %zu strings\n", where.c_str(), distinct.size());
        }
        for (const TextAsk& ask : asks_) {
            if (ask.outcome == TextAskOutcome::Found) continue;
            bad_[Pair{ask.section, ask.string}].insert(where);
            missing_[Pair{ask.section, ask.string}] = ask.outcome == TextAskOutcome::Missing;
        }
        asked_ += asks_.size();
        asks_.clear();
    }
    void walkState(int32_t id, const std::string& game) {
        gGameMode.requestState(id, 0);
        frames(4);
        // Long enough for the screens that show their parts one after another.
        for (int i = 0; i < 20; ++i) frames(1, SLOW_FRAME_MS);
        hoverControls(stateLayout(id));
        file("state " + std::to_string(id) + game);
    }
    void walkDialog(const DialogDef* def, const std::string& game) {
        pickColonistAndStructure();
        gMainDialogWindow.open(def->id);
        frames(3);
        if (gMainDialogWindow.isShowing()) hoverControls(gMainDialogWindow.shown.layout);
        gMainDialogWindow.close();
        frames(2);
        file("dialog " + std::to_string(def->id) + game);
    }
    void walkOverlay(ScreenOverlay* overlay, const std::string& game) {
        const int32_t value = overlay->value;
        overlay->value = 1;
        frames(3);
        overlay->value = value;
        file("overlay " + std::to_string(overlay->id) + game);
    }
    // The game screens with every overlay shown and every dialog opened
    // over them, in the game that runs.
    void walkGame(const std::string& game, std::string* leftOut) {
        frames(2);
        file("state 14" + game);
        for (ScreenOverlay* o = gScreenOverlayList; o != nullptr; o = o->next) walkOverlay(o, game);
        for (const DialogDef* d = gDialogDefList; d != nullptr; d = d->next) {
            const char* reason = reasonLeftOut(DIALOGS_LEFT_OUT, std::size(DIALOGS_LEFT_OUT), d->id);
            if (reason != nullptr) {
                *leftOut += "  dialog " + std::to_string(d->id) + ": " + reason + "\n";
                continue;
            }
            walkDialog(d, game);
        }
        for (int32_t category = 0; category < BUILD_CATEGORIES; ++category) {
            const int32_t* list = buildCategoryList(category);
            if (list == nullptr) continue;
            openBuildMenu(list);
            frames(3);
            if (gMainDialogWindow.isShowing()) hoverControls(gMainDialogWindow.shown.layout);
            gMainDialogWindow.close();
            frames(2);
            file("build menu " + std::to_string(category) + game);
        }
        walkState(GAME_SCREEN, game);
        pickColonistAndStructure();

        walkState(DETAIL_SCREEN, game);
    }

    std::string report() const {
        std::string out;
        for (const auto& [pair, places] : bad_) {
            out += "  " + std::to_string(pair.section) + "." + std::to_string(pair.string) +
                   (missing_.at(pair) ? " missing" : " placeholder") + " in";
            for (const std::string& p : places) out += " [" + p + "]";
            out += "\n";
        }
        return out;
    }

    std::optional<support::GameFolders> folders_;
    support::HeadlessGame game_;
    std::vector<TextAsk> asks_;
    std::map<Pair, std::set<std::string>> bad_;
    std::map<Pair, bool> missing_;
    size_t asked_ = 0;
};

TEST_F(TextWalk, EveryStateDialogAndOverlayFindsEnglishForEveryStringItAsks) {
    std::string leftOut;
    walkGame(" (demo map)", &leftOut);
    std::string leftOutTwice;
    ASSERT_TRUE(startCampaignMission()) << "state " << gGameMode.state;
    file("state 100 (mission 1)");
    walkGame(" (mission 1)", &leftOutTwice);
    // The briefing from the game and the end screens, over the mission's
    // objectives.
    walkState(BRIEFING_IN_GAME, " (mission 1)");
    walkState(WIN_SCREEN, " (mission 1)");
    ASSERT_TRUE(startCampaignMission()) << "state " << gGameMode.state;
    asks_.clear();
    walkState(LOSE_SCREEN, " (mission 1)");
    // Every other state from a game on the demo map, as the menus and the
    // end of a mission leave one behind them.
    std::vector<int32_t> states;
    for (const GameStateDef* s = gGameStateList; s != nullptr; s = s->next) states.push_back(s->id);
    for (int32_t id : states) {
        const char* reason = reasonLeftOut(STATES_LEFT_OUT, std::size(STATES_LEFT_OUT), id);
        if (reason != nullptr) {
            leftOut += "  state " + std::to_string(id) + ": " + reason + "\n";
            continue;
        }
        if (id == GAME_SCREEN || id == DETAIL_SCREEN) continue;
        ASSERT_TRUE(startDemoMap()) << "before state " << id;
        asks_.clear();
        walkState(id, "");
    }
    std::printf("The walk asked the text table %zu times; left out:\n%s", asked_, leftOut.c_str());
    EXPECT_GT(asked_, 0u);
    EXPECT_TRUE(bad_.empty()) << bad_.size() << " strings without English of ours:\n" << report();
}

// The few strings whose words the game itself is told: the language word
// that picks the English layouts, and the "XXX" that ends the message
// texts a mission's events choose from.
TEST(KitTextTable, CarriesTheWordsTheGameIsGiven) {
    support::resetGame();
    support::TempDir kit;
    ASSERT_TRUE(datakit::writeDataKit(kit.path()));
    std::ifstream in(kit.path() + "/nb.tex", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(gTextTable.loadFromBytes(bytes.data(), bytes.size()));
    EXPECT_STREQ(gTextTable.getString(LANGUAGE_SECTION, 0), "english");
    EXPECT_EQ(gTextTable.language, LANGUAGE_ENGLISH);
    constexpr int32_t MESSAGE_SECTION = 228;
    int32_t end = 0;
    for (int32_t n = 1; n < 200 && end == 0; ++n) {
        const char* text = gTextTable.getString(MESSAGE_SECTION, n);
        if (std::string(text) == "XXX") end = n;
        else EXPECT_FALSE(isPlaceholderText(text) || text[0] == '\0') << "message text " << n << ": " << text;
    }
    EXPECT_GT(end, 1) << "the message texts end with \"XXX\" after at least one message";
    // The objective list's condition titles are the objectives' words (the
    // sample mission's "food below a limit" read "Goods running low", the
    // mission editor's name for it).
    constexpr int32_t CONDITION_TITLES = 233;
    for (const ObjectiveText& t : OBJECTIVE_TEXTS) {
        if (t.section != CONDITION_TITLES) continue;
        EXPECT_STREQ(gTextTable.getString(t.section, t.string), t.english) << "condition " << t.string;
    }
    support::resetGame();
}

}  // namespace
