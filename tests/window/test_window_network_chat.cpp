// Two game programs in windows of their own, each on a private X server,
// in one network game on 127.0.0.1: each player sends a chat line with T,
// the words and Enter, and both lines show on both windows; the sync
// read-out (dialog 4) shows its values on both; the connection dialog (38)
// shows on the joining machine's window. The shots are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data_kit.h"
#include "net/session_texts.h"
#include "structures/structure_types.h"
#include "support/child_process.h"
#include "support/duel_map.h"
#include "support/game_folders.h"
#include "support/temp_dir.h"
#include "window_game.h"
#include "xvfb_screen.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int32_t LIMIT_SECONDS = 240;
// The scripts' ticks: the shot before, the two chat lines, the sync
// read-out, the connection dialog, the end. Where a later step would spoil
// a shot (a chat line in the window shot before, the dialog over the
// joining machine's read-out, its quit), the script waits for the test's
// go-ahead: a busy machine's slow shots cannot let it run past the state
// they look for, and the game needs no spare ticks for them.
constexpr int32_t BEFORE_TICK = 40;
constexpr int32_t HOST_CHAT_TICK = 80;
constexpr int32_t CLIENT_CHAT_TICK = 100;
constexpr int32_t SYNC_TICK = 500;
constexpr int32_t CONNECT_TICK = 600;
constexpr int32_t END_TICK = 700;
// A chat line shows for ten seconds of the clock, however slowly the game
// ticks: the scripts write their chat history every few ticks after the
// second line (up to the sync read-out), and each window is shot as soon
// as its history holds both.
constexpr int32_t CHAT_SIGNAL_STEP = 10;
constexpr int CHAT_SIGNALS = 36;
// The chat lines' colour and the sync read-out's values', as drawn.
constexpr uint32_t CHAT_RGB = 0xFBEEB8;
constexpr uint32_t VALUE_RGB = 0xFF8000;
constexpr uint32_t LABEL_RGB = 0xFFFFFF;
constexpr int TOLERANCE = 24;
// Shots of one step: again and again until the frame shows what is looked
// for, at most this many and for at most this long (a busy machine, or a
// sanitizer build, may take seconds to draw the frame a step asked for).
constexpr int SHOT_TRIES = 300;
constexpr auto SHOT_SPAN = std::chrono::seconds(30);
constexpr auto SHOT_PAUSE = std::chrono::milliseconds(100);
constexpr auto POLL = std::chrono::milliseconds(20);

std::string at(int32_t tick, const std::string& step) { return std::to_string(tick) + " " + step + "\n"; }

struct Window {
    const char* name;
    windowtest::PrivateXvfb server;
    windowtest::ScreenShot before;
};

class WindowNetworkChat : public ::testing::Test {
protected:
    // The screen once the program has reached the script's signal, shot
    // again (a bounded number of times) until it shows what `shows` looks
    // for; false when it never did. The last shot is kept under the name.
    // The program must still run: a window it left behind shows nothing.
    bool shootUntil(Window& w, support::ChildProcess& program, const std::string& signal, const std::string& keep,
                    const std::function<bool(const windowtest::ScreenShot&)>& shows, windowtest::ScreenShot* shot) {
        const auto asked = std::chrono::steady_clock::now();
        if (!waitFor(signal, program)) {
            notes_ += keep + ": no signal \"" + signal + "\" after " + secondsSince(asked) +
                      (program.running() ? " (the deadline passed)" : " (the program had ended)") + "\n";
            kept_.push_back(windowtest::keepShot(w.server.screenFile(), keep + "_failed"));
            return false;
        }
        const auto shooting = std::chrono::steady_clock::now();
        const auto until = std::min(shooting + SHOT_SPAN, deadline_);
        std::string why;
        bool seen = false;
        int attempt = 0;
        for (; attempt < SHOT_TRIES && !seen && program.running(); ++attempt) {
            if (attempt > 0) {
                if (std::chrono::steady_clock::now() >= until) break;
                std::this_thread::sleep_for(SHOT_PAUSE);
            }
            why.clear();
            seen = windowtest::readScreenShot(w.server.screenFile(), shot, &why) && shows(*shot);
            if (seen) kept_.push_back(windowtest::keepShot(w.server.screenFile(), keep));
        }
        if (!seen) {
            notes_ += keep + ": " + std::to_string(attempt) + " shots in " + secondsSince(shooting) +
                      " did not show it" + (why.empty() ? "" : " (the last: " + why + ")") +
                      (program.running() ? "" : "; the program had ended") + "\n";
            kept_.push_back(windowtest::keepShot(w.server.screenFile(), keep + "_failed"));
        }
        return seen;
    }

    // The file once it exists, while the program runs and the test's time
    // lasts.
    bool waitFor(const std::string& file, support::ChildProcess& program) {
        while (!files_.exists(file)) {
            if (std::chrono::steady_clock::now() >= deadline_ || !program.running()) return files_.exists(file);
            std::this_thread::sleep_for(POLL);
        }
        return true;
    }

    // A line the program writes to the file, while it runs and the test's
    // time lasts.
    bool waitForLine(const std::string& file, const std::string& line, support::ChildProcess& program) {
        const auto holds = [&] {
            if (!files_.exists(file)) return false;
            const std::vector<uint8_t> b = files_.read(file);
            return std::string(b.begin(), b.end()).find(line) != std::string::npos;
        };
        while (!holds()) {
            if (std::chrono::steady_clock::now() >= deadline_ || !program.running()) return holds();
            std::this_thread::sleep_for(POLL);
        }
        return true;
    }

    // The first of the numbered chat signals whose history shows every one
    // of the lines; empty when none does.
    std::string chatHolding(support::ChildProcess& program, const std::string& prefix,
                            const std::vector<std::string>& lines) {
        for (int k = 1; k <= CHAT_SIGNALS; ++k) {
            const std::string name = prefix + std::to_string(k);
            if (!waitFor(name, program)) break;
            const std::vector<uint8_t> b = files_.read(name);
            const std::string history(b.begin(), b.end());
            const bool all = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
                for (size_t at = history.find(line); at != std::string::npos; at = history.find(line, at + 1)) {
                    const size_t start = history.rfind('\n', at);
                    if (history.compare(start == std::string::npos ? 0 : start + 1, 2, "1 ") == 0) return true;
                }
                return false;
            });
            if (all) return name;
        }
        notes_ += prefix + ": no chat history with every line\n";
        return std::string();
    }

    // The go-ahead for a program waiting at a shot.
    void go(const std::string& name) { files_.write(name, std::string()); }

    static std::string secondsSince(std::chrono::steady_clock::time_point from) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from).count();
        return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
    }

    std::string errors() const {
        std::string text;
        for (const char* name : {"host.out.err", "client.out.err"}) {
            if (!files_.exists(name)) continue;
            const std::vector<uint8_t> b = files_.read(name);
            text += std::string(name) + ": " + std::string(b.begin(), b.end()) + "\n";
        }
        for (const std::string& k : kept_) text += "kept " + k + "\n";
        return notes_ + text;
    }

    support::TempDir files_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(LIMIT_SECONDS);
    std::vector<std::string> kept_;
    std::string notes_;
};

windowtest::Box chatBox(const windowtest::ScreenShot& s) { return {0, s.height / 2, s.width / 2, s.height}; }
windowtest::Box topBox(const windowtest::ScreenShot& s) { return {0, 0, s.width, s.height / 3}; }
windowtest::Box middleBox(const windowtest::ScreenShot& s) {
    return {s.width / 3, s.height / 3, 2 * s.width / 3, 2 * s.height / 3};
}

TEST_F(WindowNetworkChat, ChatLinesAndTheSyncReadOutShowOnBothWindowsAndTheConnectionDialogOnOne) {
    Window host{"host", {}, {}}, client{"client", {}, {}};
    std::string reason;
    files_.write("host-screen/.keep", std::string());
    files_.write("client-screen/.keep", std::string());
    if (!host.server.start(SCREEN_WIDTH, SCREEN_HEIGHT, files_.file("host-screen"), &reason) ||
        !client.server.start(SCREEN_WIDTH, SCREEN_HEIGHT, files_.file("client-screen"), &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;

    const support::GameFolders folders;
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    support::DuelSite sites[2] = {{1, 270, 250}, {2, 210, 250}};
    std::string why;
    ASSERT_TRUE(support::makeDuelMap(folders, "duel", 4, sites, 2, &why)) << why;
    const auto signal = [&](int32_t tick, const std::string& name) { return at(tick, "chat " + files_.file(name)); };
    const auto wait = [&](int32_t tick, const std::string& name) { return at(tick, "wait " + files_.file(name)); };
    const auto chat = [&](int32_t tick, const std::string& words) {
        return at(tick, "key t") + at(tick, "text " + words) + at(tick, "key enter");
    };
    const auto chatSignals = [&](const std::string& name) {
        std::string steps;
        for (int k = 1; k <= CHAT_SIGNALS; ++k)
            steps += signal(CLIENT_CHAT_TICK + k * CHAT_SIGNAL_STEP, name + "-chat-" + std::to_string(k));
        return steps;
    };
    // Neither sends a line before both windows were shot without one.
    ASSERT_TRUE(files_.write("host.script", at(0, "exit-at 106 " + files_.file("host.exit")) + at(5, "view 240 250") +
                                                 signal(BEFORE_TICK, "host-before") + wait(BEFORE_TICK, "before.go") +
                                                 chat(HOST_CHAT_TICK, "hello from Ann") + chatSignals("host") +
                                                 at(SYNC_TICK, "dialog 4") + signal(SYNC_TICK + 10, "host-sync")));
    ASSERT_TRUE(files_.write("client.script", at(5, "view 240 250") + signal(BEFORE_TICK, "client-before") +
                                                   wait(BEFORE_TICK, "before.go") + chat(CLIENT_CHAT_TICK, "hello from Bo") +
                                                   chatSignals("client") + at(SYNC_TICK, "dialog 4") +
                                                   signal(SYNC_TICK + 10, "client-sync") +
                                                   wait(SYNC_TICK + 10, "client-sync.go") +
                                                   at(CONNECT_TICK, "dialog 38") +
                                                   signal(CONNECT_TICK + 10, "client-connect") +
                                                   wait(CONNECT_TICK + 10, "client-connect.go") + at(END_TICK, "quit")));
    files_.write("host-user/.keep", std::string());
    files_.write("client-user/.keep", std::string());
    // The X11 and D-Bus libraries of a windowed game keep allocations to its
    // exit, some from modules the leak checker cannot name, so a sanitizer
    // build's children check no leaks here; the headless runs check the game's.
    auto settings = [&](const Window& w) {
        std::vector<std::string> s = windowtest::softwareDrawingSettings(w.server.display());
        s.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        return s;
    };
    support::ChildProcess hostProgram({NEMBREL_PROGRAM, "--data", folders.data().path(), "--user",
                                       files_.file("host-user"), "--bind", "127.0.0.1", "--port-file",
                                       files_.file("port.txt"), "--input-script", files_.file("host.script"), "+host",
                                       "0", "+name", "Ann", "--map", "duel"},
                                      files_.file("host.out"), settings(host));
    std::string port;
    while (port.empty() && hostProgram.running() && std::chrono::steady_clock::now() < deadline_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!files_.exists("port.txt")) continue;
        for (uint8_t c : files_.read("port.txt"))
            if (c >= '0' && c <= '9') port += static_cast<char>(c);
    }
    ASSERT_FALSE(port.empty()) << "the host wrote no port\n" << errors();
    // The joining machine starts once the host has finished its start-up and
    // says it waits: a host still starting (a busy machine, a sanitizer
    // build) could keep the joining one waiting past its handshake's time.
    ASSERT_TRUE(waitForLine("host.out.err", SESSION_TEXTS[SESSION_TEXT_WAITING].english, hostProgram))
        << "the host never said it waits for the other player\n" << errors();
    support::ChildProcess clientProgram({NEMBREL_PROGRAM, "--data", folders.data().path(), "--user",
                                         files_.file("client-user"), "--input-script", files_.file("client.script"),
                                         "+connect", "127.0.0.1:" + port, "+name", "Bo"},
                                        files_.file("client.out"), settings(client));

    windowtest::ScreenShot shot;
    const auto programOf = [&](const Window* w) -> support::ChildProcess& {
        return w == &host ? hostProgram : clientProgram;
    };
    for (Window* w : {&host, &client}) {
        const bool shot = shootUntil(*w, programOf(w), std::string(w->name) + "-before",
                                     std::string("network_before_") + w->name,
                                     [](const windowtest::ScreenShot&) { return true; }, &w->before);
        if (!shot) go("before.go");
        ASSERT_TRUE(shot) << w->name << "\n" << errors();
    }
    go("before.go");
    // Both lines: the chat colour over the bottom left, where there was
    // little of it before.
    for (Window* w : {&host, &client}) {
        const double before = windowtest::shareOfColour(w->before, chatBox(w->before), CHAT_RGB, TOLERANCE);
        const std::string held = chatHolding(programOf(w), std::string(w->name) + "-chat-", {"hello from Ann", "hello from Bo"});
        EXPECT_FALSE(held.empty()) << w->name << ": the chat history never held both lines\n" << errors();
        if (held.empty()) continue;
        const bool shown = shootUntil(
            *w, programOf(w), held, std::string("network_chat_") + w->name,
            [&](const windowtest::ScreenShot& s) {
                return windowtest::shareOfColour(s, chatBox(s), CHAT_RGB, TOLERANCE) > before + 0.0003;
            },
            &shot);
        EXPECT_TRUE(shown) << w->name << ": no chat lines\n" << errors();
    }
    // The sync read-out's values in their colour over the top.
    for (Window* w : {&host, &client}) {
        const double before = windowtest::shareOfColour(w->before, topBox(w->before), VALUE_RGB, TOLERANCE);
        const bool shown = shootUntil(
            *w, programOf(w), std::string(w->name) + "-sync", std::string("network_sync_") + w->name,
            [&](const windowtest::ScreenShot& s) {
                return windowtest::shareOfColour(s, topBox(s), VALUE_RGB, TOLERANCE) > before + 0.001;
            },
            &shot);
        if (w == &client) go("client-sync.go");
        EXPECT_TRUE(shown) << w->name << ": no sync read-out\n" << errors();
    }
    // The connection dialog over the middle of the joining window.
    // Its panel over the middle, with its white labels.
    const double labelsBefore = windowtest::shareOfColour(client.before, middleBox(client.before), LABEL_RGB, TOLERANCE);
    const bool dialog = shootUntil(
        client, clientProgram, "client-connect", "network_connect_client",
        [&](const windowtest::ScreenShot& s) {
            return windowtest::changedShare(client.before, s, middleBox(s)) > 0.3 &&
                   windowtest::shareOfColour(s, middleBox(s), LABEL_RGB, TOLERANCE) > labelsBefore + 0.001;
        },
        &shot);
    go("client-connect.go");
    EXPECT_TRUE(dialog) << "no connection dialog\n" << errors();
    EXPECT_EQ(clientProgram.wait(deadline_), 0) << errors();
    EXPECT_EQ(hostProgram.wait(deadline_), 0) << errors();
    std::printf("%s", errors().c_str());
}

}  // namespace
