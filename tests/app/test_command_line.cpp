/*
 * Feeds hand-built argument vectors to parseProgramArguments and checks the CommandLine that comes
 * back. A bad command line is reported through the error text and not by an exception or exit, so
 * a test reads error first and then the fields. The count passed includes the program name in slot
 * 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"

namespace {

// Options that start with + are joined with their values into one gameOptions string, in the order
// they came, even when our own options stand between them. "Ann Lee" gets quotes there, since
// without them the space would split it into two values.
TEST(CommandLine, OurOptionsAndTheGamesOwn) {
    const char* argv[] = {"nembrel", "--data", "/d", "+connect", "host:2300", "--user", "/u", "+name", "Ann Lee"};
    CommandLine line = parseProgramArguments(9, argv);
    EXPECT_TRUE(line.error.empty());
    EXPECT_EQ(line.dataRoot, "/d");
    EXPECT_EQ(line.userRoot, "/u");
    EXPECT_EQ(line.gameOptions, "+connect host:2300 +name \"Ann Lee\"");
    EXPECT_FALSE(line.help);
}

// Both help options fill helpPage; only --help-editor also sets helpEditor.
TEST(CommandLine, AHelpPageToShowAtStart) {
    const char* page[] = {"nembrel", "--help-page", "colony.hlp"};
    CommandLine line = parseProgramArguments(3, page);
    EXPECT_EQ(line.helpPage, "colony.hlp");
    EXPECT_FALSE(line.helpEditor);
    const char* editor[] = {"nembrel", "--help-editor", "help_main.hlp", "--data", "/d"};
    line = parseProgramArguments(5, editor);
    EXPECT_EQ(line.helpPage, "help_main.hlp");
    EXPECT_TRUE(line.helpEditor);
    EXPECT_EQ(line.dataRoot, "/d");
    const char* missing[] = {"nembrel", "--help-page"};
    EXPECT_FALSE(parseProgramArguments(2, missing).error.empty());
}

TEST(CommandLine, Errors) {
    const char* missing[] = {"nembrel", "--data"};
    EXPECT_FALSE(parseProgramArguments(2, missing).error.empty());
    const char* unknown[] = {"nembrel", "--fullscreen"};
    EXPECT_FALSE(parseProgramArguments(2, unknown).error.empty());
    const char* help[] = {"nembrel", "--help"};
    EXPECT_TRUE(parseProgramArguments(2, help).help);
}

TEST(CommandLine, StartScreenOptions) {
    const char* plain[] = {"nembrel"};
    EXPECT_FALSE(parseProgramArguments(1, plain).closingSequence);
    const char* closing[] = {"nembrel", "--closing-sequence"};
    CommandLine line = parseProgramArguments(2, closing);
    EXPECT_TRUE(line.error.empty());
    EXPECT_TRUE(line.closingSequence);
    EXPECT_FALSE(line.developerScreen);
}

// Any ".." is refused, even inside "x..y" where no separator stands next to it, and so are both
// slashes, control characters and the empty name. Plain spaces are allowed.
TEST(CommandLine, AMapToStartIsAPlainFileName) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"sample", true},      {"my map 2", true},  {"", false},        {"..", false},
        {"../sample", false},  {"a/b", false},      {"a\\b", false},    {"tab\there", false},
        {"x..y", false},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"nembrel", "--map", c.name};
        const CommandLine line = parseProgramArguments(3, argv);
        EXPECT_EQ(line.error.empty(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(line.mapName, c.name);
        }
    }
    const char* missing[] = {"nembrel", "--map"};
    EXPECT_FALSE(parseProgramArguments(2, missing).error.empty());
    EXPECT_NE(std::string(commandLineUsage()).find("--map NAME"), std::string::npos);
}

}  // namespace
