// No map editor in a network game: its edits reach the world directly,
// never as chores, and would put the machines out of step. Neither the
// command line nor the in-game way (command mode 33) opens it then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_mode.h"
#include "net/multiplayer_manager.h"
#include "net_fixture.h"
#include "screens/in_game_interface.h"

namespace {

constexpr int32_t EDITOR_SCREEN = 12;

TEST(EditorInANetworkGame, TheCommandLineRefusesAnEditorWithHostOrConnect) {
    struct Case {
        std::vector<const char*> args;
        bool refused;
    };
    const Case cases[] = {
        {{"nembrel", "--editor", "+host", "4000"}, true},
        {{"nembrel", "+host", "4000", "--editor"}, true},
        {{"nembrel", "--editor", "+connect", "127.0.0.1:4000"}, true},
        {{"nembrel", "+connect", "127.0.0.1", "--campaign-editor", "tour"}, true},
        {{"nembrel", "--campaign-editor", "tour", "+host", "0"}, true},
        {{"nembrel", "--editor"}, false},
        {{"nembrel", "--campaign-editor", "tour"}, false},
        {{"nembrel", "+connect", "127.0.0.1:4000", "+name", "Bo"}, false},
        {{"nembrel", "+host", "4000", "--map", "sample"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        const CommandLine line = parseProgramArguments(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(!line.error.empty(), c.refused) << shown << ": " << line.error;
    }
}

class EditorModeInANetworkGame : public net_test::NetTest {};

TEST_F(EditorModeInANetworkGame, CommandMode33OpensTheEditorOnlyOutsideASession) {
    // The host's game, then a joining machine's: the mode does nothing.
    for (bool hosting : {true, false}) {
        SCOPED_TRACE(hosting ? "host" : "client");
        restart();
        if (hosting) hostWithPeer();
        else joinPeer();
        inGame(500);
        ASSERT_NE(gMultiplayerManager.sessionOpen, 0);
        gGameMode.requestedState = 0;
        startCommandMode(MODE_EDITOR);
        EXPECT_NE(gGameMode.requestedState, EDITOR_SCREEN) << "the editor opened in a network game";
        EXPECT_NE(gInGameInterface.commandMode, MODE_EDITOR);
    }
    // The same game of one machine: the mode opens it.
    restart();
    inGame(500);
    ASSERT_EQ(gMultiplayerManager.sessionOpen, 0);
    gGameMode.requestedState = 0;
    startCommandMode(MODE_EDITOR);
    EXPECT_EQ(gGameMode.requestedState, EDITOR_SCREEN);
}

}  // namespace
