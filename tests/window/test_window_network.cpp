// Two game programs, each in a window on a private X server of its own, play
// one network game on 127.0.0.1: "nembrel +host 0 --map NAME" and
// "nembrel +connect 127.0.0.1:PORT". The joining program's player builds
// with the pointer (its input script moves the real pointer and presses the
// buttons); at the build's tick the structure stands on both machines, and
// a screen shot of each window shows it over the site.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/definitions.h"
#include "data_kit.h"
#include "gfx/text_table.h"
#include "platform/files.h"
#include "session/game_session.h"
#include "session/simulation_run.h"
#include "structures/structure_types.h"
#include "support/game_folders.h"
#include "support/child_process.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "world/map_files.h"
#include "world/map_grid.h"
#include "xvfb_screen.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The same type gives the item picked for building, the footprint searched for on the map and the
// value the last marks must report.
constexpr int32_t BUILT_TYPE = 4;
constexpr int32_t CLIENT_PLAYER = 2;
// One time limit for the whole exchange: the wait for the port and all four waits for marks count
// against the same deadline.
constexpr int32_t LIMIT_SECONDS = 240;
// Ticks of the scripts: the first shots, the client's build, the last shots.
// The joining machine's script waits after its first mark for the test's
// go-ahead, so that on a busy machine its build cannot come before both
// windows were shot.
constexpr int32_t BEFORE_TICK = 40;
constexpr int32_t BUILD_TICK = 160;
constexpr int32_t AFTER_TICK = 320;

// What an input script's mark wrote.
struct Mark {
    // The fields stand in the order in which readMark takes them from the file.
    int32_t tick = -1;
    int32_t type = -1;
    // The site's place in the program's own picture, not in screen pixels; the test takes a
    // negative imageX as the site being out of view.
    int32_t imageX = -1, imageY = -1;
    // The size of the picture that imageX and imageY refer to; the test divides the shot's width
    // by this width to get from one to the other.
    int32_t width = 0, height = 0;
};

// A missing file and one with fewer than six numbers both give false, so a caller that polls
// simply tries again. The caller's mark is written only after all six were read.
bool readMark(const support::TempDir& dir, const std::string& name, Mark* mark) {
    if (!dir.exists(name)) return false;
    const std::vector<uint8_t> bytes = dir.read(name);
    std::istringstream words(std::string(bytes.begin(), bytes.end()));
    Mark m;
    if (!(words >> m.tick >> m.type >> m.imageX >> m.imageY >> m.width >> m.height)) return false;
    *mark = m;
    return true;
}

// The share of differing pixels in a square of 2 * half + 1 pixels a side round (cx, cy); half =
// 24 gives 49 x 49 = 2,401 pixels. Any difference in a pixel's value counts, however small.
double changedShare(const windowtest::ScreenShot& a, const windowtest::ScreenShot& b, int cx, int cy, int half) {
    int changed = 0, total = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            // The square is clipped to the first shot's size alone, so the second must be at least
            // as large. Clipped pixels do not enter the total either.
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            ++total;
            if (a.at(x, y) != b.at(x, y)) ++changed;
        }
    }
    // A square wholly off the picture has no pixels and reads as unchanged instead of dividing by
    // zero.
    return total == 0 ? 0 : static_cast<double>(changed) / total;
}

// The kit's sample map with credits for both players, as "maps\duel.map";
// the site near (x, y) where player 2 may build the structure, found by the
// interface's own placement test.
bool makeDuelMap(const support::GameFolders& folders, int32_t* siteX, int32_t* siteY) {
    // The map is made with the game's global state inside the test's own process. It is reset here
    // and again after saving, so neither earlier state nor this map's stays behind.
    support::resetGame();
    buildDefinitions();
    gTextTable.load();
    std::string why;
    if (!sim::openMap("sample", &why)) {
        ADD_FAILURE() << "no sample map: " << why;
        return false;
    }
    gGameSession.players[1].credits = 50000;
    gGameSession.players[CLIENT_PLAYER].credits = 50000;
    const int32_t item = structureTypeToItemId(BUILT_TYPE);
    const int32_t footprint = structureTypeDef(BUILT_TYPE)->footprint;
    bool found = false;
    // Squares of growing radius round the starting tile, so a near site wins over a far one: r = 0
    // tries the tile itself, r = 1 the nine tiles from (-1, -1) to (1, 1), and so on up to r = 19.
    // Inner tiles are tested again in each larger square, which costs time but changes nothing.
    for (int32_t r = 0; r < 20 && !found; ++r) {
        for (int32_t dy = -r; dy <= r && !found; ++dy) {
            for (int32_t dx = -r; dx <= r && !found; ++dx) {
                // The verdict is left in gMapGrid.placementBlocked, so it has to be read before
                // the next tile is tested.
                gMapGrid.testStructurePlacement(CLIENT_PLAYER, *siteX + dx, *siteY + dy, item, 0, footprint, 1,
                                                PLACEMENT_FOR_INTERFACE);
                if (gMapGrid.placementBlocked != PLACEMENT_FREE) continue;
                *siteX += dx;
                *siteY += dy;
                // This ends all three loops before another test, which matters because the
                // starting tile has just been overwritten with the site.
                found = true;
            }
        }
    }
    if (!found) ADD_FAILURE() << "no free site for player 2";
    // The save goes under the user root, but the map must land in the data folder that both
    // programs are given. The root is therefore switched for the save alone and put back whether
    // or not it worked.
    const std::string user = platform::userRoot();
    platform::setUserRoot(folders.data().path());
    const bool saved = found && saveMapFile("duel", &why);
    platform::setUserRoot(user);
    support::resetGame();
    // Without a site nothing was saved either, but that failure has been reported already.
    if (found && !saved) ADD_FAILURE() << "the map was not saved: " << why;
    return saved;
}

std::string lines(const std::vector<std::string>& steps) {
    std::string text;
    for (const std::string& s : steps) text += s + "\n";
    return text;
}

// The test steers the two programs only through files in one temporary folder: their scripts, the
// port file, the marks they write and the go-ahead it writes. Every wait is a poll for such a
// file, bounded by the deadline.
TEST(WindowNetwork, AStructureBuiltWithThePointerOnTheJoiningMachineShowsInBothWindows) {
    support::TempDir files;
    windowtest::PrivateXvfb hostServer, clientServer;
    std::string reason;
    // The placeholder files make the two folders exist before the servers are pointed at them.
    files.write("host-screen/.keep", std::string());
    files.write("client-screen/.keep", std::string());
    if (!hostServer.start(SCREEN_WIDTH, SCREEN_HEIGHT, files.file("host-screen"), &reason) ||
        !clientServer.start(SCREEN_WIDTH, SCREEN_HEIGHT, files.file("client-screen"), &reason))
        GTEST_SKIP() << "the window test needs Xvfb, which cannot start here: " << reason;

    const support::GameFolders folders;
    // The kit has to be written first, since the duel map is made from its sample map.
    ASSERT_TRUE(datakit::writeDataKit(folders.data().path()));
    int32_t siteX = 210, siteY = 250;
    ASSERT_TRUE(makeDuelMap(folders, &siteX, &siteY));
    const int32_t footprint = structureTypeDef(BUILT_TYPE)->footprint;
    // The middle tile of the footprint, halves rounded down: a footprint of 3 at 210 gives 211.
    // View, pointer and marks all use this tile.
    const int32_t cx = siteX + footprint / 2, cy = siteY + footprint / 2;
    const std::string tile = " " + std::to_string(cx) + " " + std::to_string(cy);
    const auto at = [](int32_t tick, const std::string& step) { return std::to_string(tick) + " " + step; };

    // The host's script has no building step, so a structure on its map can only have come from
    // the other machine. The view is set again before the last mark so that both shots show the
    // same ground.
    ASSERT_TRUE(files.write("host.script", lines({at(5, "view" + tile), at(BEFORE_TICK, "mark " + files.file("host-before") + tile),
                                                  at(AFTER_TICK, "view" + tile),
                                                  at(AFTER_TICK, "mark " + files.file("host-after") + tile)})));
    // The first mark must stand before the wait: the test writes before.go only once it has seen
    // that mark, so in the other order each side would wait for the other until the deadline.
    ASSERT_TRUE(files.write(
        "client.script",
        lines({at(5, "view" + tile), at(BEFORE_TICK, "mark " + files.file("client-before") + tile),
               at(BEFORE_TICK, "wait " + files.file("before.go")),
               at(BUILD_TICK, "mode " + std::to_string(structureTypeToItemId(BUILT_TYPE))), at(BUILD_TICK, "point" + tile),
               at(BUILD_TICK, "left-down"), at(BUILD_TICK, "left-up"), at(BUILD_TICK, "right-down"),
               at(BUILD_TICK, "right-up"), at(AFTER_TICK, "view" + tile),
               at(AFTER_TICK, "mark " + files.file("client-after") + tile)})));
    files.write("host-user/.keep", std::string());
    files.write("client-user/.keep", std::string());
    const std::string portFile = files.file("port.txt");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LIMIT_SECONDS);
    // The program's error output, for the failure messages; it is read only when an assertion
    // fails.
    const auto err = [&](const char* name) {
        const std::vector<uint8_t> b = files.read(std::string(name) + ".out.err");
        return std::string(name) + ": " + std::string(b.begin(), b.end());
    };
    support::ChildProcess host({NEMBREL_PROGRAM, "--data", folders.data().path(), "--user", files.file("host-user"),
                                "--bind", "127.0.0.1", "--port-file", portFile, "--input-script",
                                files.file("host.script"), "+host", "0", "+name", "Ann", "--map", "duel"},
                               files.file("host.out"), windowtest::softwareDrawingSettings(hostServer.display()));
    std::string port;
    // A file that exists but is still empty leaves the port empty, and the loop goes round again.
    // Only digits are taken, so a line end after the number does no harm.
    while (port.empty() && host.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!files.exists("port.txt")) continue;
        const std::vector<uint8_t> b = files.read("port.txt");
        for (uint8_t c : b)
            if (c >= '0' && c <= '9') port += static_cast<char>(c);
    }
    ASSERT_FALSE(port.empty()) << "the host wrote no port\n" << err("host");
    support::ChildProcess client({NEMBREL_PROGRAM, "--data", folders.data().path(), "--user",
                                  files.file("client-user"), "--input-script", files.file("client.script"), "+connect",
                                  "127.0.0.1:" + port, "+name", "Bo"},
                                 files.file("client.out"), windowtest::softwareDrawingSettings(clientServer.display()));

    // Each window's shot once its program has marked the tick; the shot
    // is read at once.
    const auto shotAfterMark = [&](const std::string& name, const windowtest::PrivateXvfb& server, Mark* mark,
                                   windowtest::ScreenShot* shot) {
        // Either program ending stops the wait, whichever mark is awaited, because the game needs
        // both.
        while (!readMark(files, name, mark)) {
            if (std::chrono::steady_clock::now() >= deadline || !host.running() || !client.running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::string why;
        // A shot that cannot be read is tried again, up to 20 times with 20 ms between, before it
        // counts as a failure.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (windowtest::readScreenShot(server.screenFile(), shot, &why)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << name << ": no screen shot: " << why;
        return false;
    };
    Mark hostBefore, clientBefore, hostAfter, clientAfter;
    windowtest::ScreenShot hostShotBefore, clientShotBefore, hostShotAfter, clientShotAfter;
    ASSERT_TRUE(shotAfterMark("host-before", hostServer, &hostBefore, &hostShotBefore)) << err("host") << err("client");
    ASSERT_TRUE(shotAfterMark("client-before", clientServer, &clientBefore, &clientShotBefore))
        << err("host") << err("client");
    // Written only now that both first shots are in memory; from here on the joining program may
    // build.
    ASSERT_TRUE(files.write("before.go", std::string()));
    ASSERT_TRUE(shotAfterMark("host-after", hostServer, &hostAfter, &hostShotAfter)) << err("host") << err("client");
    ASSERT_TRUE(shotAfterMark("client-after", clientServer, &clientAfter, &clientShotAfter))
        << err("host") << err("client");
    // The scripts have no quitting step, so the test ends both programs, and only after the last
    // shot, since shotAfterMark gives up when one is not running.
    client.stop();
    host.stop();

    // Nothing on the site at first; the client's structure on both at the end.
    EXPECT_EQ(hostBefore.type, 0);
    EXPECT_EQ(clientBefore.type, 0);
    EXPECT_EQ(hostAfter.type, BUILT_TYPE) << "the host has no structure on the site";
    EXPECT_EQ(clientAfter.type, BUILT_TYPE) << "the joining machine has no structure on the site";

    struct Window {
        const char* name;
        const Mark& mark;
        const windowtest::ScreenShot& before;
        const windowtest::ScreenShot& after;
    };
    // The entries hold references to the marks and shots above, so no picture is copied.
    for (const Window& w : {Window{"host", hostAfter, hostShotBefore, hostShotAfter},
                            Window{"client", clientAfter, clientShotBefore, clientShotAfter}}) {
        ASSERT_GT(w.mark.width, 0) << w.name;
        ASSERT_GE(w.mark.imageX, 0) << w.name << ": the site is not in the view";
        ASSERT_EQ(w.before.width, w.after.width);
        // From the program's picture to screen pixels: a picture 800 wide on a 1,024 wide shot
        // gives 1.28, and imageX 400 becomes 512.
        const double scale = static_cast<double>(w.after.width) / w.mark.width;
        const int sx = static_cast<int>(w.mark.imageX * scale), sy = static_cast<int>(w.mark.imageY * scale);
        const int half = static_cast<int>(footprint * 8 * scale);
        // A control square a third of the width away, towards the farther side so that its centre
        // stays on the screen: at 1,024 wide, a site at 300 is compared with 641 and one at 700
        // with 359.
        const int controlX = sx < w.after.width / 2 ? sx + w.after.width / 3 : sx - w.after.width / 3;
        // The two checks belong together: a scrolled view would change the site's pixels as well,
        // and only the unchanged control square shows that the structure did it.
        EXPECT_GT(changedShare(w.before, w.after, sx, sy, half), 0.15) << w.name << ": the site looks as before";
        EXPECT_LT(changedShare(w.before, w.after, controlX, sy, half), 0.05)
            << w.name << ": ground away from the site changed too: the view moved";
    }
}

}  // namespace
