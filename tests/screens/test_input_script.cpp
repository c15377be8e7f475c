// The developer's input script: its lines read into steps, a wrong line
// refused with its number, and the steps played one a frame when due, the
// pointer moved through the input backend and the buttons posted at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "platform/keys.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "support/game_reset.h"

namespace {

// A good script is parsed once and its steps are checked field by field, then each malformed
// script is parsed alone and must fail with its exact reason. Numbers land in x and y and a path
// in file, whatever the step, so a reader of a step must know from its kind which fields count.
TEST(InputScript, LinesBecomeStepsAndAWrongLineIsRefusedWithItsNumber) {
    std::vector<InputScriptLine> lines;
    std::string why;
    ASSERT_TRUE(parseInputScript("# a comment\n"
                                 "5 view 250 251   # the view first\n"
                                 "\n"
                                 "7 mode 353\n"
                                 "7 point 0 499\n"
                                 "8 left-down\n"
                                 "8 right-up\n"
                                 "9 mark /tmp/m 10 11\n",
                                 &lines, &why))
        << why;
    // Eight lines go in and six steps come out: the whole-line comment and the blank line give no
    // step. The comment after "5 view 250 251" is cut off before the words are counted, or that
    // line would be refused for having too many.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].tick, 5);
    EXPECT_EQ(lines[0].step, InputScriptStep::View);
    EXPECT_EQ(lines[0].x, 250);
    EXPECT_EQ(lines[0].y, 251);
    EXPECT_EQ(lines[1].step, InputScriptStep::Mode);
    EXPECT_EQ(lines[1].x, 353);
    EXPECT_EQ(lines[2].y, 499);
    EXPECT_EQ(lines[3].step, InputScriptStep::LeftDown);
    EXPECT_EQ(lines[4].step, InputScriptStep::RightUp);
    EXPECT_EQ(lines[5].file, "/tmp/m");
    EXPECT_EQ(lines[5].x, 10);

    struct Case {
        const char* text;
        const char* reason;
    };
    const Case bad[] = {
        {"view 1 2\n", "line 1: no tick"},
        {"-1 view 1 2\n", "line 1: no tick"},
        {"5\n", "line 1: no step"},
        {"5 jump\n", "line 1: unknown step"},
        {"# fine\n5 view 500 2\n", "line 2: a tile needs x and y from 0 to 499"},
        {"5 view 1\n", "line 1: a tile needs x and y from 0 to 499"},
        {"5 view 1x 2\n", "line 1: a tile needs x and y from 0 to 499"},
        {"5 mode\n", "line 1: a mode needs its id"},
        {"5 mark\n", "line 1: a mark needs a file"},
        {"5 left-up 3\n", "line 1: more words than the step takes"},
        {"5 key\n", "line 1: a key needs a letter, digit, enter or escape"},
        {"5 key f1\n", "line 1: a key needs a letter, digit, enter or escape"},
        {"5 key Escape\n", "line 1: a key needs a letter, digit, enter or escape"},
        {"5 text\n", "line 1: a text needs its words"},
        {"5 text \n", "line 1: a text needs its words"},
        {"5 exit-at /tmp/e\n", "line 1: an exit needs a game state"},
        {"5 exit-at 106\n", "line 1: the step needs a file"},
        {"5 sums\n", "line 1: the step needs a file"},
        {"5 dialog\n", "line 1: a dialog needs its id"},
        {"5 quit now\n", "line 1: more words than the step takes"},
        {"5 wait\n", "line 1: the step needs a file"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        // The vector starts with one default step so that a refusal can be seen to leave the
        // caller's steps alone; a parser that cleared its output before reading would leave zero
        // here.
        std::vector<InputScriptLine> kept = {InputScriptLine{}};
        EXPECT_FALSE(parseInputScript(c.text, &kept, &why));
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(kept.size(), 1u) << "a refused script replaced the steps";
    }
}

TEST(InputScript, KeysTextAndTheWatchesReadAsTheyAreWritten) {
    std::vector<InputScriptLine> lines;
    std::string why;
    ASSERT_TRUE(parseInputScript("1 key t\n1 key enter\n1 key escape\n1 key 7\n"
                                 "2 text  meet at the dome  \n"
                                 "3 exit-at 106 /tmp/e\n3 sums /tmp/s\n3 chat /tmp/c\n4 dialog 38\n5 quit\n",
                                 &lines, &why))
        << why;
    ASSERT_EQ(lines.size(), 10u);
    // Keys are written in lower case but kept as virtual key codes, which for letters are the
    // upper-case characters: t becomes 'T', while 7 stays '7'. The code goes in x, as do the state
    // of exit-at and the id of dialog.
    EXPECT_EQ(lines[0].x, 'T');
    EXPECT_EQ(lines[1].x, platform::VK_RETURN);
    EXPECT_EQ(lines[2].x, platform::VK_ESCAPE);
    EXPECT_EQ(lines[3].x, '7');
    // The script has two spaces after "text": the first only separates and the second belongs to
    // the words, as do the two at the end. This is why "5 text \n" is refused above: nothing is
    // left once the separator is taken.
    EXPECT_EQ(lines[4].text, " meet at the dome  ") << "the words as typed, less the one space after the step";
    EXPECT_EQ(lines[5].x, 106);
    EXPECT_EQ(lines[5].file, "/tmp/e");
    EXPECT_EQ(lines[6].step, InputScriptStep::Sums);
    EXPECT_EQ(lines[7].step, InputScriptStep::Chat);
    EXPECT_EQ(lines[8].x, 38);
    EXPECT_EQ(lines[9].step, InputScriptStep::Quit);
}

TEST(InputScript, StepsRunOneAFrameOnceTheirTickHasCome) {
    support::resetGame();
    platform::clearPostedEvents();
    const std::string path = ::testing::TempDir() + "nembrel_input_script.txt";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Three steps share tick 3 so that their order and the limit of one a frame can be told
        // apart from the tick check; the last one is far enough ahead to stay waiting.
        std::fputs("3 mode 456\n3 left-down\n3 right-up\n10 mode 39\n", f);
        // The file must be closed before it is loaded, since the written text may still sit in the
        // stream's buffer until then.
        std::fclose(f);
    }
    ASSERT_TRUE(loadInputScript(path));
    gGameMode.gameTick = 2;
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE) << "a step ran before its tick";
    // The tick jumps from 2 to 4 and is never 3, so a step has to be due from its tick onwards. A
    // test for the equal tick would skip it for good.
    gGameMode.gameTick = 4;
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_CORRIDOR);
    platform::Event e;
    // The mode step posts no event, so an empty queue here proves that left-down, although due,
    // was left for the next call.
    EXPECT_FALSE(platform::pollEvent(&e)) << "two steps in one frame";
    playInputScriptStep();
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::LeftDown);
    playInputScriptStep();
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::RightUp);
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_CORRIDOR) << "the step of tick 10 ran at tick 4";
    gGameMode.gameTick = 10;
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_DELETE);
    // The loaded steps are global and would otherwise outlive this test.
    clearInputScript();
    std::remove(path.c_str());
    EXPECT_FALSE(loadInputScript(path)) << "a missing script was taken";
    support::resetGame();
}

TEST(InputScript, AWaitHoldsTheStepsAfterItUntilItsFileExists) {
    support::resetGame();
    platform::clearPostedEvents();
    const std::string path = ::testing::TempDir() + "nembrel_input_script_wait.txt";
    const std::string go = ::testing::TempDir() + "nembrel_input_script_go";
    // A file left by an earlier run would end the wait at once, so it is removed before the script
    // is played.
    std::remove(go.c_str());
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The step after the wait has the same tick as the wait, so once tick 3 has come nothing
        // but the wait can hold it back.
        std::fputs(("3 mode 456\n3 wait " + go + "\n3 mode 39\n").c_str(), f);
        std::fclose(f);
    }
    ASSERT_TRUE(loadInputScript(path));
    gGameMode.gameTick = 3;
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_CORRIDOR);
    // The ticks run from 4 to 8, and each of these calls finds the wait first in line with its
    // file still absent.
    for (int frame = 0; frame < 5; ++frame) {
        ++gGameMode.gameTick;
        playInputScriptStep();
    }
    EXPECT_EQ(gInGameInterface.commandMode, MODE_CORRIDOR) << "a step after the wait ran before its file existed";
    {
        // Opening for writing creates the file and nothing is put in it: its existence alone ends
        // the wait.
        FILE* f = std::fopen(go.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    playInputScriptStep();  // the wait itself
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_DELETE);
    clearInputScript();
    std::remove(path.c_str());
    std::remove(go.c_str());
    support::resetGame();
}

TEST(InputScript, AKeyAndTextArriveAsWindowEventsAndTheExitWaitsForItsState) {
    support::resetGame();
    platform::clearPostedEvents();
    const std::string path = ::testing::TempDir() + "nembrel_input_script_keys.txt";
    const std::string exitFile = ::testing::TempDir() + "nembrel_input_script_exit.txt";
    // The check further down that no exit file exists yet would fail on one left by an earlier
    // run.
    std::remove(exitFile.c_str());
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "0 key t\n0 text ab\n0 exit-at 106 %s\n", exitFile.c_str());
        std::fclose(f);
    }
    ASSERT_TRUE(loadInputScript(path));
    // One call for each step, though a step may post several events: the key gives a press and a
    // release, the text one Char for each letter, and exit-at posts nothing and only sets up the
    // watch.
    for (int i = 0; i < 3; ++i) playInputScriptStep();
    struct Seen {
        platform::EventKind kind;
        uint16_t key;
        uint8_t character;
    };
    // Key events carry the virtual key and a zero character, Char events the reverse. The order is
    // that of the script, with the release directly after its press.
    const Seen expected[] = {{platform::EventKind::KeyDown, 'T', 0},
                             {platform::EventKind::KeyUp, 'T', 0},
                             {platform::EventKind::Char, 0, 'a'},
                             {platform::EventKind::Char, 0, 'b'}};
    for (const Seen& s : expected) {
        platform::Event e;
        ASSERT_TRUE(platform::pollEvent(&e));
        EXPECT_EQ(e.kind, s.kind);
        EXPECT_EQ(e.virtualKey, s.key);
        EXPECT_EQ(e.character, s.character);
    }
    // The watch is polled apart from the steps. State 14 is not the awaited 106, so it must
    // neither post Close nor write the file.
    gGameMode.state = 14;
    watchInputScript();
    platform::Event e;
    EXPECT_FALSE(platform::pollEvent(&e)) << "closed before the state came";
    EXPECT_EQ(std::fopen(exitFile.c_str(), "r"), nullptr);
    gGameMode.state = 106;
    watchInputScript();
    ASSERT_TRUE(platform::pollEvent(&e));
    EXPECT_EQ(e.kind, platform::EventKind::Close);
    FILE* f = std::fopen(exitFile.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char text[64] = {};
    EXPECT_NE(std::fgets(text, sizeof text, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(text, "106 0 \n") << "the state, and no session line showing";
    // The state is still 106, so a silent second call shows that the watch is used up once it has
    // fired.
    watchInputScript();
    EXPECT_FALSE(platform::pollEvent(&e)) << "closed twice";
    clearInputScript();
    std::remove(path.c_str());
    std::remove(exitFile.c_str());
    support::resetGame();
}

}  // namespace
