// A chore script played by the headless runner's library on the data
// kit's sample map: a build, a switch off and on, a colonist sent to walk
// and to a job, a demolition and, in the editor, an object placed; the
// saved game shows each of them. The same script made hostile (stale
// serials, another owner, a footprint unlike the item's, the editor's chore
// in a game) leaves the saved game as a run without a script leaves it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "session/chore_script.h"
#include "session/game_session.h"
#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "support/call_log.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "support/test_structure_types.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// A type with a build item of its own, the test's definition.
constexpr int32_t TYPE = 117;
constexpr int32_t TICKS = 400;
// From this tick on the run is in the map editor (the good script only).
constexpr int32_t EDITOR_FROM = 300;
constexpr int32_t SITE_X = 262, SITE_Y = 222;
constexpr int32_t BUILT_X = 240, BUILT_Y = 280;
constexpr int32_t OBJECT_X = 255, OBJECT_Y = 285;
constexpr int32_t CREATURE_ITEM = 490;
constexpr int32_t CREATURE_KIND = 48;

class ChoreScriptRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        buildDefinitions();
        folders_ = std::make_unique<support::GameFolders>();
        kitWritten_ = datakit::writeDataKit(folders_->data().path());
    }
    static void TearDownTestSuite() { folders_.reset(); }
    void SetUp() override { ASSERT_TRUE(kitWritten_); }
    void TearDown() override { support::resetGame(); }

    // The sample map started with what the script works on: credits, a
    // structure and a colonist of player 1, and a colonist of player 2.
    void start() {
        support::resetGame();
        buildDefinitions();
        gTextTable.load();
        StructureTypeDef def = support::testStructureType(3);
        def.price = 400;
        def.powerUse = 2;
        types_ = std::make_unique<support::ScopedStructureTypes>();
        types_->add(TYPE, def);
        std::string why;
        ASSERT_TRUE(sim::openMap("sample", &why)) << why;
        sim::enterGame();
        gGameSession.players[1].credits = 20000;
        structure_ = gMapGrid.buildStructure(1, SITE_X, SITE_Y, structureTypeToItemId(TYPE), 3, 0, -1);
        ASSERT_NE(structure_, 0);
        colonist_ = gPeepManager.createPeep(1, 250 * 8, 290 * 8, 8, 1);
        ASSERT_NE(colonist_, 0);
    }
    uint32_t structureSerial() const { return gStructureManager.structureAt(structure_)->serial; }
    uint32_t colonistSerial() const { return gPeepManager.peepInSlot(colonist_)->serial; }

    // Runs the script's lines to the end of the run and saves the game;
    // the saved bytes.
    std::vector<uint8_t> play(const std::string& script, bool editor) {
        std::vector<ScriptedChore> chores;
        ChoreScriptError error;
        EXPECT_TRUE(parseChoreScript(reinterpret_cast<const uint8_t*>(script.data()), script.size(), &chores, &error))
            << error.line << ": " << error.why;
        size_t next = 0;
        const int32_t first = gGameMode.gameTick;
        for (int32_t i = 0; i < TICKS; ++i) {
            if (editor && gGameMode.gameTick == first + EDITOR_FROM) gGameMode.state = 12;
            sim::queueDueChores(chores, &next);
            sim::runOneTick();
        }
        std::string why;
        EXPECT_TRUE(sim::saveGame(files_.file("end.sav"), &why)) << why;
        return files_.read("end.sav");
    }
    std::string line(int32_t at, int32_t player, const char* type, const std::vector<int64_t>& words) const {
        std::string s = std::to_string(gGameMode.gameTick + at) + " " + std::to_string(player) + " " + type;
        for (int64_t w : words) s += " " + std::to_string(w);
        return s + "\n";
    }
    // The chores the good script runs and the same made hostile.
    std::string script(bool hostile) const {
        const int64_t item = structureTypeToItemId(TYPE);
        const int64_t s = structure_, c = colonist_;
        const int64_t serial = static_cast<int64_t>(structureSerial()) + (hostile ? 1 : 0);
        const int64_t peepSerial = colonistSerial();
        const int32_t orderer = hostile ? 2 : 1;
        std::string text = "# the chores of one player's hour\n";
        text += line(10, 1, "CHORE_BUILD_STRUCTURE", {BUILT_X, BUILT_Y, item, hostile ? 2 : 3, 0, 0});
        text += line(20, 1, "CHORE_SWITCH_STRUCTURE", {s, 0, serial});
        text += line(30, 1, "CHORE_SWITCH_STRUCTURE", {s, 1, serial});
        text += line(40, orderer, "CHORE_ORDER_PEEP", {2, 252, 288, c, 0, peepSerial});
        text += line(60, orderer, "CHORE_ORDER_PEEP", {0, 5, s, c, 0, peepSerial});
        text += line(200, 1, "CHORE_DEMOLISH_STRUCTURE", {s, 50, serial});
        text += line(EDITOR_FROM + 10, 1, "CHORE_PLACE_OBJECT", {OBJECT_X, OBJECT_Y, CREATURE_ITEM});
        return text;
    }

    static inline std::unique_ptr<support::GameFolders> folders_;
    static inline bool kitWritten_ = false;
    std::unique_ptr<support::ScopedStructureTypes> types_;
    support::TempDir files_;
    int32_t structure_ = 0;
    int32_t colonist_ = 0;
};

TEST_F(ChoreScriptRun, EveryChoreOfTheScriptActsAndTheSavedGameShowsIt) {
    start();
    const std::string text = script(false);
    const uint32_t serial = structureSerial();
    support::CallLog log;
    play(text, true);
    // Each of the seven chores ran for player 1 and acted.
    const std::vector<std::string> done = log.startingWith("MultiplayerManager::choreDone(");
    ASSERT_EQ(done.size(), 7u);
    for (const std::string& d : done) EXPECT_EQ(d.find(", 1, 0)"), std::string::npos) << d;

    // The saved game, loaded again.
    support::resetGame();
    buildDefinitions();
    std::string why;
    ASSERT_TRUE(sim::openSavedGame(files_.file("end.sav"), &why)) << why;
    const int32_t built = gMapGrid.structureIndex[MapView::tileToSlot(BUILT_X + 1, BUILT_Y + 1)];
    const StructureRecord* b = gStructureManager.structureAt(built);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type(), TYPE);
    EXPECT_EQ(b->owner, 1);
    // The build paid 400 at its tick; the demolition gave the other
    // structure's 400 back in full, younger than 400 ticks.
    EXPECT_EQ(gGameSession.players[1].credits, 20000 - 400 + 400);
    EXPECT_FALSE(gStructureManager.isLiveReference(structure_, serial)) << "demolished";
    const PeepRecord* p = gPeepManager.peepInSlot(colonist_);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->jobStack[0], 5) << "the job it was sent to";
    int32_t creatures = 0;
    for (const PeepRecord& q : gPeepManager.peeps) creatures += q.state != PEEP_FREE && q.kindCopy == CREATURE_KIND;
    EXPECT_EQ(creatures, 1) << "the object placed in the editor";
}

TEST_F(ChoreScriptRun, TheScriptMadeHostileLeavesTheSavedGameAsNoScriptLeavesIt) {
    start();
    const std::vector<uint8_t> untouched = play("", false);
    start();
    support::CallLog log;
    const std::vector<uint8_t> hostile = play(script(true), false);
    EXPECT_EQ(log.startingWith("MultiplayerManager::executeChore(").size(), 7u) << "every chore ran its checks";
    EXPECT_EQ(hostile, untouched);
}

}  // namespace
