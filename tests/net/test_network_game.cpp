// The game program itself, twice, on 127.0.0.1: "nembrel +host PORT --map
// NAME +name Ann" and "nembrel +connect 127.0.0.1:PORT +name Bo" on the
// dummy drivers, each played by an input script as a player would: both
// build with the pointer, each sends a chat line with T, the words and
// Enter, both log every checksum report; then the joining player quits,
// and the host tells its player and goes back to the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_kit.h"
#include "gfx/text_table.h"
#include "net/session_texts.h"
#include "structures/structure_types.h"
#include "support/child_process.h"
#include "support/duel_map.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"

namespace {

constexpr int32_t BUILT_TYPE = 4;
constexpr int32_t FRONT_END_STATE = 106;
// The script's ticks: builds, chat lines, the look at the history and the
// sites, the last report and the joining player's quit.
constexpr int32_t HOST_BUILD_TICK = 100;
constexpr int32_t CLIENT_BUILD_TICK = 150;
constexpr int32_t HOST_CHAT_TICK = 480;
constexpr int32_t CLIENT_CHAT_TICK = 500;
constexpr int32_t LOOK_TICK = 700;
// A chat line shows for ten seconds of the clock, however slowly the game
// ticks: each machine writes its history every few ticks after the second
// line, and the first history that holds both must show both.
constexpr int32_t CHAT_LOOK_STEP = 10;
constexpr int32_t LAST_REPORT_TICK = 2000;
constexpr int32_t REPORT_EVERY = 200;
constexpr int32_t QUIT_TICK = 2200;
constexpr int32_t LIMIT_SECONDS = 300;

std::string textOf(const support::TempDir& dir, const std::string& name) {
    if (!dir.exists(name)) return std::string();
    const std::vector<uint8_t> b = dir.read(name);
    return std::string(b.begin(), b.end());
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The report lines by their tick.
std::map<int32_t, std::string> reportsOf(const std::string& text) {
    std::map<int32_t, std::string> out;
    for (const std::string& l : linesOf(text))
        if (l.rfind("report ", 0) == 0) out[std::atoi(l.c_str() + 7)] = l;
    return out;
}

// The structure type a mark saw on its tile.
int32_t markedType(const std::string& text) {
    std::istringstream words(text);
    int32_t tick = -1, type = -1;
    words >> tick >> type;
    return type;
}

std::string at(int32_t tick, const std::string& step) { return std::to_string(tick) + " " + step + "\n"; }

std::string tile(const support::DuelSite& s, int32_t footprint) {
    return " " + std::to_string(s.x + footprint / 2) + " " + std::to_string(s.y + footprint / 2);
}

// A build of the structure type with the pointer, on the site, and the
// mode left with a right press.
std::string buildSteps(int32_t tick, const support::DuelSite& s, int32_t footprint) {
    return at(tick, "view" + tile(s, footprint)) +
           at(tick, "mode " + std::to_string(structureTypeToItemId(BUILT_TYPE))) + at(tick, "point" + tile(s, footprint)) +
           at(tick, "left-down") + at(tick, "left-up") + at(tick, "right-down") + at(tick, "right-up");
}

std::string chatSteps(int32_t tick, const std::string& words) {
    return at(tick, "key T") + at(tick, "text " + words) + at(tick, "key enter");
}

TEST(NetworkGame, TwoProgramsBuildChatStayInStepAndTheHostTellsOfTheQuit) {
    support::TempDir files;
    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::DuelSite sites[2] = {{1, 270, 250}, {2, 210, 250}};
    std::string why;
    ASSERT_TRUE(support::makeDuelMap(folders, "duel", BUILT_TYPE, sites, 2, &why)) << why;
    const int32_t footprint = structureTypeDef(BUILT_TYPE)->footprint;
    const auto chatLooks = [&](const std::string& side) {
        std::string steps;
        for (int32_t t = CLIENT_CHAT_TICK + CHAT_LOOK_STEP; t <= LOOK_TICK; t += CHAT_LOOK_STEP)
            steps += at(t, "chat " + files.file(side + ".chat" + std::to_string(t)));
        return steps;
    };
    const auto marks = [&](const std::string& side) {
        return chatLooks(side) + at(LOOK_TICK, "mark " + files.file(side + "-site1") + tile(sites[0], footprint)) +
               at(LOOK_TICK, "mark " + files.file(side + "-site2") + tile(sites[1], footprint));
    };
    ASSERT_TRUE(files.write("host.script", at(0, "sums " + files.file("host.sums")) +
                                               at(0, "exit-at " + std::to_string(FRONT_END_STATE) + " " +
                                                         files.file("host.exit")) +
                                               buildSteps(HOST_BUILD_TICK, sites[0], footprint) +
                                               chatSteps(HOST_CHAT_TICK, "hello from Ann") + marks("host")));
    ASSERT_TRUE(files.write("client.script", at(0, "sums " + files.file("client.sums")) +
                                                 buildSteps(CLIENT_BUILD_TICK, sites[1], footprint) +
                                                 chatSteps(CLIENT_CHAT_TICK, "hello from Bo") + marks("client") +
                                                 at(QUIT_TICK, "quit")));
    files.write("host-user/.keep", std::string());
    files.write("client-user/.keep", std::string());
    const int port = support::freeLoopbackPort();
    ASSERT_GT(port, 0) << "no free port on 127.0.0.1";

    const std::vector<std::string> drivers = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LIMIT_SECONDS);
    support::ChildProcess host({NEMBREL_PROGRAM, "--data", folders.data().path(), "--user", files.file("host-user"),
                                "--bind", "127.0.0.1", "--port-file", files.file("port.txt"), "--input-script", files.file("host.script"), "+host",
                                std::to_string(port), "--map", "duel", "+name", "Ann"},
                               files.file("host.out"), drivers);
    ASSERT_TRUE(host.started());
    // The host writes the port once it listens (the one asked for, or a
    // free one should another program have taken it since).
    const auto err = [&]() {
        return "host: " + textOf(files, "host.out.err") + "\nclient: " + textOf(files, "client.out.err");
    };
    std::string bound;
    while (bound.empty() && host.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (char c : textOf(files, "port.txt"))
            if (c >= '0' && c <= '9') bound += c;
    }
    ASSERT_FALSE(bound.empty()) << "the host wrote no port\n" << err();
    support::ChildProcess client({NEMBREL_PROGRAM, "--data", folders.data().path(), "--user",
                                  files.file("client-user"), "--input-script", files.file("client.script"),
                                  "+connect", "127.0.0.1:" + bound, "+name", "Bo"},
                                 files.file("client.out"), drivers);
    ASSERT_TRUE(client.started());
    const int clientCode = client.wait(deadline);
    const int hostCode = host.wait(deadline);
    ASSERT_EQ(clientCode, 0) << err();
    ASSERT_EQ(hostCode, 0) << "the host did not end by itself at the front end\n" << err();

    // In step: every report tick to the last before the quit on both sides,
    // with every category's sum equal.
    const auto hostReports = reportsOf(textOf(files, "host.sums"));
    const auto clientReports = reportsOf(textOf(files, "client.sums"));
    for (int32_t tick = REPORT_EVERY; tick <= LAST_REPORT_TICK; tick += REPORT_EVERY) {
        const auto h = hostReports.find(tick), c = clientReports.find(tick);
        ASSERT_TRUE(h != hostReports.end()) << "the host has no report at " << tick << "\n" << err();
        ASSERT_TRUE(c != clientReports.end()) << "the joining program has no report at " << tick << "\n" << err();
        EXPECT_EQ(h->second, c->second) << "tick " << tick;
    }
    // Both structures, built with the pointer on one machine, stand on both.
    for (const char* side : {"host", "client"}) {
        for (const char* site : {"-site1", "-site2"}) {
            EXPECT_EQ(markedType(textOf(files, std::string(side) + site)), BUILT_TYPE)
                << side << " sees no structure on " << site + 1 << "\n" << err();
        }
        // Each line on both machines, still showing.
        std::vector<std::string> chat;
        const auto holds = [&](const char* words) {
            return std::any_of(chat.begin(), chat.end(), [&](const std::string& l) {
                return l.size() >= std::strlen(words) && l.compare(l.size() - std::strlen(words), std::string::npos, words) == 0;
            });
        };
        for (int32_t t = CLIENT_CHAT_TICK + CHAT_LOOK_STEP; t <= LOOK_TICK; t += CHAT_LOOK_STEP) {
            chat = linesOf(textOf(files, std::string(side) + ".chat" + std::to_string(t)));
            if (holds("hello from Ann") && holds("hello from Bo")) break;
        }
        EXPECT_NE(std::find(chat.begin(), chat.end(), "1 1 hello from Ann"), chat.end()) << side << err();
        EXPECT_NE(std::find(chat.begin(), chat.end(), "1 2 hello from Bo"), chat.end()) << side << err();
    }
    // The host's player reads who left, on the front end it went back to.
    support::resetGame();
    gTextTable.load();
    const std::string left = gTextTable.getString(SESSION_TEXTS[SESSION_TEXT_PLAYER_LEFT].section,
                                                  SESSION_TEXTS[SESSION_TEXT_PLAYER_LEFT].string);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(textOf(files, "host.exit"), std::to_string(FRONT_END_STATE) + " 1 Bo " + left + "\n") << err();
}

}  // namespace
