// The headless runner: its chore script, and runs of the data kit's sample
// map that report and save alike, straight through and across a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "net/world_tick_chores.h"
#include "session/chore_script.h"
#include "session/game_session.h"
#include "session/simulation_run.h"
#include "structures/structure_manager.h"
#include "support/game_folders.h"
#include "session_fixture.h"

namespace {

// Checks the two halves of a repeatable headless run: a parser that turns script text into chores,
// and a runner that opens a map or a save, plays a number of ticks, reports and saves. The parser
// tests go from text to chores, or to an error with its line number. The runner tests go through a
// helper that resets the global game first, so runs in one process can be compared line by line
// and byte by byte. The last test steps the world itself, to look at it between ticks.
std::vector<ScriptedChore> parse(const std::string& text, ChoreScriptError* error) {
    std::vector<ScriptedChore> chores;
    // A failed parse returns the same empty list as a script without chores; the caller tells them
    // apart by the error.
    if (!parseChoreScript(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &chores, error)) return {};
    return chores;
}

TEST(ChoreScript, ReadsGoodLinesAndStopsAtTheFirstBadOneWithItsNumber) {
    // Mixes the accepted forms: commas, blanks or tabs between fields, leading blanks, a hex word,
    // a trailing comment, types by number or by name, a CRLF ending and a last line without a
    // newline.
    const std::string good =
        "# a build, then a wage rate\n"
        "\n"
        "  100, 1, 28, 250, 251, 405, 2, 0, 0x31   # the rest a comment\n"
        "100 2 CHORE_SET_PLAYER_VALUE 2 8\n"
        "250\t1\t29\t12\t0\t4294967295\r\n"
        "260 4 117";
    ChoreScriptError error;
    const std::vector<ScriptedChore> chores = parse(good, &error);
    ASSERT_EQ(chores.size(), 4u) << error.line << ": " << error.why;
    EXPECT_EQ(chores[0].line, 3);
    EXPECT_EQ(chores[0].dueTick, 100);
    EXPECT_EQ(chores[0].player, 1);
    EXPECT_EQ(chores[0].type, CHORE_BUILD_STRUCTURE);
    // Nine fields less the tick, the player and the type leave six words, the most a line may
    // have. The hex one is the last, at index 5.
    EXPECT_EQ(chores[0].wordCount, 6);
    EXPECT_EQ(chores[0].words[2], 405u);
    EXPECT_EQ(chores[0].words[5], 0x31u);
    // Due at tick 100 like the chore before it: ticks may repeat but not go back.
    EXPECT_EQ(chores[1].type, CHORE_SET_PLAYER_VALUE);
    EXPECT_EQ(chores[1].words[1], 8u);
    EXPECT_EQ(chores[2].words[2], 4294967295u) << "a u32 field takes 32 bits";
    // A line may end after its type and carry no words at all.
    EXPECT_EQ(chores[3].type, CHORE_PLAYER_SETTING);

    struct Case {
        const char* what;
        std::string text;
        int32_t line;
        const char* why;
    };
    const std::string longLine = "10 1 28 " + std::string(300, '1') + "\n";
    // Words are numbered from 0, and each is held to the width its chore type gives it: 256 is too
    // wide for a u8, 65536 for a u16 and 4294967296 for a u32. A word the type does not carry has
    // no width, so even a 7 there is too wide. Some bad lines follow a good, blank or comment
    // line, which shows that the number reported is the real one.
    const Case bad[] = {
        {"unknown type by number", "5 1 28\n7 1 120\n", 2, "unknown chore type"},
        {"unknown type by name", "5 1 CHORE_DANCE\n", 1, "unknown chore type"},
        {"player 5", "# one\n5 5 28\n", 2, "player"},
        {"player 0", "5 0 28\n", 1, "player"},
        {"due tick going back", "20 1 28\n\n10 1 28\n", 3, "before the line above"},
        {"a u8 field given 256", "5 1 28 1 1 1 256\n", 1, "request word 3 is wider"},
        {"a u16 field given 65536", "5 1 CHORE_SET_PLAYER_VALUE 1 65536\n", 1, "request word 1 is wider"},
        {"a word the type does not carry", "5 1 111 1 1 7\n", 1, "request word 2 is wider"},
        {"a 33-bit word", "5 1 117 4294967296\n", 1, "request word 0 is wider"},
        {"seven words", "5 1 117 1 2 3 4 5 6 7\n", 1, "more than six"},
        {"an overlong line", "1 1 28\n" + longLine, 2, "longer than"},
        {"not a number", "5 1 28 twelve\n", 1, "not a number"},
        {"a line too short", "5 1\n", 1, "needs a due tick"},
        {"a negative due tick", "-5 1 28\n", 1, "not a tick"},
    };
    for (const Case& c : bad) {
        ChoreScriptError e;
        // Starts with a leftover chore, so a failing parse has to empty the list and not merely
        // add nothing.
        std::vector<ScriptedChore> out = {ScriptedChore{}};
        EXPECT_FALSE(parseChoreScript(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), &out, &e))
            << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        EXPECT_EQ(e.line, c.line) << c.what;
        // Matches a fragment of the reason, so the wording around it may change without breaking
        // the test.
        EXPECT_NE(e.why.find(c.why), std::string::npos) << c.what << ": " << e.why;
    }
}

// Runs of the kit's sample map through the runner's own entry.
class RunnerTest : public SessionTest {
protected:
    // One kit for the suite: writing it takes longer than the runs.
    static void SetUpTestSuite() {
        // Static functions are not virtual: this one hides the base's, which therefore has to be
        // called by name.
        SessionTest::SetUpTestSuite();
        folders_ = std::make_unique<support::GameFolders>();
        kitWritten_ = datakit::writeDataKit(folders_->data().path());
    }
    static void TearDownTestSuite() { folders_.reset(); }
    void SetUp() override {
        SessionTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its kit.
        ASSERT_TRUE(kitWritten_);
    }
    // Brings the global game back to its start within the same process. Without it a second run
    // would begin in the world the first one left.
    void fresh() {
        support::resetGame();
        buildDefinitions();
        gTextTable.load();
    }
    // The report lines and the exit code of a run.
    std::vector<std::string> run(const sim::RunSettings& settings, int* code) {
        fresh();
        std::FILE* report = std::tmpfile();
        // Stderr is captured around the runner alone and kept, so a failed check on the exit code
        // can print what the runner said.
        testing::internal::CaptureStderr();
        *code = sim::runSimulation(settings, report);
        stderr_ = testing::internal::GetCapturedStderr();
        std::vector<std::string> lines;
        // The runner leaves the file position at the end of what it wrote, so reading has to start
        // over from the front.
        std::rewind(report);
        // A report line longer than 16,383 characters would come back in two pieces and upset the
        // line counts.
        char buffer[16384];
        while (std::fgets(buffer, sizeof buffer, report) != nullptr) lines.emplace_back(buffer);
        std::fclose(report);
        return lines;
    }
    sim::RunSettings onMap(int32_t ticks, const std::string& save) const {
        sim::RunSettings s;
        s.map = "sample";
        s.ticks = ticks;
        s.save = save.empty() ? "" : files_.file(save);
        return s;
    }
    static inline std::unique_ptr<support::GameFolders> folders_;
    static inline bool kitWritten_ = false;
    // One folder a test, unlike the shared kit, so a test does not find the saves of another.
    support::TempDir files_;
    std::string stderr_;
};

TEST_F(RunnerTest, TwoRunsReportAndSaveAlikeAndARunContinuedFromItsSaveEndsTheSame) {
    int code = -1;
    const std::vector<std::string> first = run(onMap(1000, "first.sav"), &code);
    ASSERT_EQ(code, 0) << stderr_;
    ASSERT_EQ(first.size(), 5u) << "ticks 200, 400, … 1000";
    // With a start position of 0, rfind can match at the very front alone, which makes this a
    // starts-with check.
    EXPECT_EQ(first[0].rfind("tick 200 ", 0), 0u) << first[0];
    EXPECT_NE(first[0].find(" 3041:"), std::string::npos);
    EXPECT_NE(first[0].find(" 3210:"), std::string::npos);
    EXPECT_NE(first[0], first[1]) << "the world moves";
    const std::vector<std::string> second = run(onMap(1000, "second.sav"), &code);
    ASSERT_EQ(code, 0) << stderr_;
    EXPECT_EQ(first, second);
    EXPECT_EQ(files_.read("first.sav"), files_.read("second.sav"));

    // 500 ticks, saved; a fresh start from the save runs the other 500.
    std::vector<std::string> halves = run(onMap(500, "half.sav"), &code);
    ASSERT_EQ(code, 0) << stderr_;
    // The map stays empty, because a run takes either a map or a save.
    sim::RunSettings rest;
    rest.load = files_.file("half.sav");
    rest.ticks = 500;
    rest.save = files_.file("continued.sav");
    const std::vector<std::string> after = run(rest, &code);
    ASSERT_EQ(code, 0) << stderr_;
    // 500 is no multiple of 200, so the save falls between two reports. The first half prints
    // ticks 200 and 400, and the second must print 600, 800 and 1000, which it can do only if the
    // tick count carries on from the save.
    halves.insert(halves.end(), after.begin(), after.end());
    EXPECT_EQ(halves, first);
    EXPECT_EQ(files_.read("continued.sav"), files_.read("first.sav"));
}

TEST_F(RunnerTest, ABadScriptOrArgumentStopsTheRunBeforeTheFirstTick) {
    // The first line is good and the second names player 7. With no tick run and no save written,
    // this shows that the whole script is checked before the world moves.
    ASSERT_TRUE(files_.write("bad.txt", std::string("10 1 28\n12 7 28\n")));
    sim::RunSettings settings = onMap(100, "never.sav");
    settings.chores = files_.file("bad.txt");
    int code = -1;
    EXPECT_TRUE(run(settings, &code).empty());
    EXPECT_EQ(code, 2);
    EXPECT_NE(stderr_.find("bad.txt:2: the player is not 1-4"), std::string::npos) << stderr_;
    EXPECT_EQ(gGameMode.gameTick, 0);
    EXPECT_FALSE(files_.exists("never.sav"));

    struct Case {
        const char* what;
        sim::RunSettings settings;
    };
    sim::RunSettings both = onMap(10, "");
    both.load = files_.file("x.sav");
    sim::RunSettings neither;
    sim::RunSettings missingScript = onMap(10, "");
    missingScript.chores = files_.file("none.txt");
    sim::RunSettings missingMap = onMap(10, "");
    missingMap.map = "nowhere";
    sim::RunSettings missingSave;
    missingSave.load = files_.file("none.sav");
    const Case cases[] = {{"both a map and a save", both},
                          {"neither", neither},
                          {"no such script", missingScript},
                          {"no such map", missingMap},
                          {"no such save", missingSave}};
    for (const Case& c : cases) {
        run(c.settings, &code);
        EXPECT_EQ(code, 2) << c.what;
        EXPECT_EQ(gGameMode.gameTick, 0) << c.what;
    }
}

TEST_F(RunnerTest, AGoodScriptRunsItsTicks) {
    // The chores take effect once the chore queue runs them; the script is
    // read and the run goes on to its end.
    ASSERT_TRUE(files_.write("good.txt", std::string("# wages\n5 1 CHORE_SET_PLAYER_VALUE 1 4\n90 2 111 2 3\n")));
    sim::RunSettings settings = onMap(200, "");
    settings.chores = files_.file("good.txt");
    int code = -1;
    const std::vector<std::string> lines = run(settings, &code);
    EXPECT_EQ(code, 0) << stderr_;
    // A report comes every 200 ticks, so a run of 200 has exactly one.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(gGameMode.gameTick, 200);
}

}  // namespace

namespace {

// The kit's base on the sample map, its warehouses stocked with food and
// iridium as a mission would start it: within a few hundred ticks a cargo
// droid takes a structure's request and delivers it (the request is gone).
TEST_F(RunnerTest, TheSampleBasesCargoDroidTakesARequestAndDeliversIt) {
    // Opens the map and enters the game by separate calls instead of runSimulation, because droids
    // and requests have to be looked at after each tick.
    fresh();
    std::string why;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(sim::openMap("sample", &why)) << why;
    testing::internal::GetCapturedStderr();
    sim::enterGame();
    const std::vector<int32_t> base = datakit::placeSampleBase(1, 230, 240);
    ASSERT_NE(base[6], 0) << "the warehouse";
    for (StructureRecord& r : gStructureManager.records) {
        if (r.state == STRUCTURE_FREE || r.type() != 11) continue;
        r.addGoods(3, 10, 0);
        r.addGoods(8, 5, 1);
    }
    // Serials are kept instead of places in the request list, since a place can be taken by
    // another request once the first is gone.
    std::vector<uint32_t> claimed;  // the serials of the requests droids took
    int32_t takenAt = -1;
    int32_t deliveredAt = -1;
    // A request counts as open while some place in use holds its serial. A place reused under
    // another serial does not keep it open.
    auto isOpen = [](uint32_t serial) {
        for (const DroidRequest& r : gGameSession.players[1].droidRequests)
            if (r.state != 0 && r.serial == serial) return true;
        return false;
    };
    for (int32_t t = 0; t < 800 && deliveredAt < 0; ++t) {
        sim::runOneTick();
        for (const FlyRecord& f : gFlyPool.records) {
            // The first claim word is 0 while a droid holds no request, and its serial is read
            // only past this check.
            if (f.state == FLY_FREE || f.typeCopy() != 5 || f.typeI16(CRAFT_WORD_FIRST_CLAIM) == 0) continue;
            const uint32_t serial = f.typeU32(CRAFT_WORD_FIRST_CLAIM_SERIAL);
            if (std::find(claimed.begin(), claimed.end(), serial) == claimed.end()) claimed.push_back(serial);
            if (takenAt < 0) takenAt = t;
        }
        // Runs after the droids have been looked at, so a request has to be seen in a droid's
        // hands before its disappearance counts as a delivery.
        for (const uint32_t serial : claimed)
            if (deliveredAt < 0 && !isOpen(serial)) deliveredAt = t;
    }
    EXPECT_GE(takenAt, 0) << "no droid took a request";
    EXPECT_GE(deliveredAt, 0) << "taken at tick " << takenAt << ", not delivered";
    // The loop allows 800 ticks, so a delivery between 600 and 799 fails here as too slow and not
    // above as missing.
    EXPECT_LT(deliveredAt, 600);
}

}  // namespace
