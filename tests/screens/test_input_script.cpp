// The developer's input script: its lines read into steps, a wrong line
// refused with its number, and the steps played one a frame when due, the
// pointer moved through the input backend and the buttons posted at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "platform/events.h"
#include "platform/input_backend.h"
#include "screens/in_game_interface.h"
#include "screens/input_script.h"
#include "support/game_reset.h"

namespace {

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
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        std::vector<InputScriptLine> kept = {InputScriptLine{}};
        EXPECT_FALSE(parseInputScript(c.text, &kept, &why));
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(kept.size(), 1u) << "a refused script replaced the steps";
    }
}

TEST(InputScript, StepsRunOneAFrameOnceTheirTickHasCome) {
    support::resetGame();
    platform::clearPostedEvents();
    const std::string path = ::testing::TempDir() + "nembrel_input_script.txt";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("3 mode 456\n3 left-down\n3 right-up\n10 mode 39\n", f);
        std::fclose(f);
    }
    ASSERT_TRUE(loadInputScript(path));
    gGameMode.gameTick = 2;
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_NONE) << "a step ran before its tick";
    gGameMode.gameTick = 4;
    playInputScriptStep();
    EXPECT_EQ(gInGameInterface.commandMode, MODE_CORRIDOR);
    platform::Event e;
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
    clearInputScript();
    std::remove(path.c_str());
    EXPECT_FALSE(loadInputScript(path)) << "a missing script was taken";
    support::resetGame();
}

}  // namespace
