/*
 * Exercises the game's file layer against real temporary folders: game paths with either slash and
 * any case are resolved to host files, written, read and listed. The fixture swaps two
 * process-wide roots, so its tests cannot share a process in parallel. Lookups try the user root
 * and then the data root, while writes go to the user root alone. The tests of names, bounded text
 * and wildcards touch no files and do without the fixture. The file chooser is another
 * process-wide hook, and its test leaves the headless one installed.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Both roots on temporary folders, restored afterwards.
class GameFilesTest : public ::testing::Test {
protected:
    // The cache is cleared last, once the new roots are in place, so that no listing taken by an
    // earlier test can answer a lookup in this one.
    void SetUp() override {
        savedData = platform::dataRoot();
        savedUser = platform::userRoot();
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
        platform::clearDirectoryCache();
    }
    // Also runs after a failed ASSERT, and before the TempDir members are destroyed, so the roots
    // never point at folders that are already gone.
    void TearDown() override {
        platform::setDataRoot(savedData);
        platform::setUserRoot(savedUser);
        platform::clearDirectoryCache();
    }
    // Folds the result and the out parameter into one string, so a single EXPECT_EQ checks both.
    // On failure the host path is ignored, so these tests say nothing about what findGameFile
    // leaves there.
    std::string found(const std::string& gamePath) {
        std::string host;
        return platform::findGameFile(gamePath, &host) ? host : std::string("(none)");
    }

    // gtest builds a new fixture object for each test, so files written by one test are not seen
    // by the next.
    support::TempDir data;
    support::TempDir user;
    std::string savedData;
    std::string savedUser;
};

TEST_F(GameFilesTest, EveryComponentIsMatchedWithoutRegardToCase) {
    data.write("gfx/button_hr", "x");
    data.write("Fx/Speech/Message/MWAV01.wav", "x");
    // The answer keeps the spelling on disk, not the one asked for, so it can be opened on a host
    // that tells case apart.
    EXPECT_EQ(found("GFX\\Button_HR"), data.path() + "/gfx/button_hr");
    EXPECT_EQ(found("fx\\speech\\message\\mwav01.WAV"), data.path() + "/Fx/Speech/Message/MWAV01.wav");
    EXPECT_EQ(found("gfx/BUTTON_HR"), data.path() + "/gfx/button_hr");
    EXPECT_EQ(found("gfx\\button_hr2"), "(none)");
    // button_hr is a file, so it cannot serve as a folder on the way to something else.
    EXPECT_EQ(found("gfx\\button_hr\\more"), "(none)");
}

TEST_F(GameFilesTest, ExactNameWinsOverOneThatDiffersInCase) {
    data.write("maps/a.map", "lower");
    // Needs a host file system that tells case apart; elsewhere this write would replace the first
    // file.
    data.write("maps/A.map", "upper");
    EXPECT_EQ(found("maps\\A.map"), data.path() + "/maps/A.map");
    EXPECT_EQ(found("maps\\a.map"), data.path() + "/maps/a.map");
}

TEST_F(GameFilesTest, EntryMadeAfterTheFolderWasListedIsFound) {
    data.write("gfx/one.gm2", "1");
    EXPECT_EQ(found("GFX\\ONE.GM2"), data.path() + "/gfx/one.gm2");  // the listing is now cached
    // The stored listing lacks this name, so a miss there must not be taken as the final answer.
    data.write("gfx/two.gm2", "2");
    EXPECT_EQ(found("GFX\\TWO.GM2"), data.path() + "/gfx/two.gm2");
}

TEST_F(GameFilesTest, UserRootIsLookedAtBeforeTheDataRoot) {
    data.write("maps/shared.map", "data");
    // Folder and file are both spelled differently from the request and from the data root's copy,
    // so each root has to be matched by itself.
    user.write("Maps/Shared.MAP", "user");
    data.write("maps/only_data.map", "data");
    EXPECT_EQ(found("maps\\shared.map"), user.path() + "/Maps/Shared.MAP");
    EXPECT_EQ(found("maps\\only_data.map"), data.path() + "/maps/only_data.map");
}

TEST_F(GameFilesTest, PathsThatCouldLeaveTheRootAreRefused) {
    data.write("gfx/a.gm2", "x");
    data.write("secret", "x");
    // The last path holds one control character: the hex escape ends at the dot.
    for (const char* path : {"..\\secret", "gfx\\..\\..\\secret", "gfx/../a.gm2", "", "gfx\\a\x01.gm2"}) {
        EXPECT_EQ(found(path), "(none)") << path;
    }
    std::string host;
    EXPECT_FALSE(platform::writablePath("..\\escape.cfg", true, &host));
    EXPECT_FALSE(platform::writeGameFile("users\\..\\..\\escape.cfg", "x", 1));
    // Both refused paths would resolve to escape.cfg beside the user root, so one look at the
    // parent folder covers them.
    EXPECT_FALSE(fs::exists(fs::path(user.path()).parent_path() / "escape.cfg"));
}

TEST(GameNames, SafeNamesAndPaths) {
    struct Case {
        const char* text;
        bool name;
        bool path;
    };
    // A name is a single component, a path may have several. A path is refused for a component
    // that is exactly two dots, even in x\.. which would stay inside the root, while "..." and
    // "a..b" pass. A name is stricter: "a..b" fails for the dots inside it. Control characters
    // fail both.
    const Case cases[] = {
        {"Ann", true, true},
        {"game1.sav", true, true},
        {"Ann Lee", true, true},
        {"", false, false},
        {"..", false, false},
        {".", false, true},
        {"...", false, true},
        {".hidden", true, true},
        {"a..b", false, true},
        {"users\\Ann", false, true},
        {"a/b", false, true},
        {"..\\x", false, false},
        {"x\\..", false, false},
        {"tab\there", false, false},
        {"del\x7f", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isSafeName(c.text), c.name) << c.text;
        EXPECT_EQ(platform::isSafeGamePath(c.text), c.path) << c.text;
    }
}

TEST(BoundedText, JoinFailsWhenThePartsDoNotFit) {
    // Room for seven characters and the terminator: 2 + 2 + 3 fits exactly, 4 + 4 is one too many.
    char out[8];
    EXPECT_TRUE(platform::joinBounded(out, sizeof out, {"ab", "cd", "efg"}));
    EXPECT_STREQ(out, "abcdefg");
    EXPECT_FALSE(platform::joinBounded(out, sizeof out, {"abcd", "efgh"}));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(platform::copyBounded(out, sizeof out, "1234567"));
    // Unlike a failed join, which leaves an empty string, a failed copy leaves the first seven
    // characters, still terminated.
    EXPECT_FALSE(platform::copyBounded(out, sizeof out, "123456789"));
    EXPECT_STREQ(out, "1234567");
}

TEST_F(GameFilesTest, WritesGoToTheUserRootIntoFoldersOfAnyCase) {
    // Made beforehand in another case, so the write has to reuse Users/ann instead of creating
    // users/Ann next to it; only saves is new.
    fs::create_directories(user.path() + "/Users/ann");
    ASSERT_TRUE(platform::writeGameFile("users\\Ann\\saves\\game1.sav", "abc", 3));
    EXPECT_EQ(user.read("Users/ann/saves/game1.sav"), (std::vector<uint8_t>{'a', 'b', 'c'}));
    ASSERT_TRUE(platform::writeGameFile("MAPS\\new.map", "m", 1));
    EXPECT_TRUE(user.exists("MAPS/new.map"));
    EXPECT_FALSE(data.exists("MAPS/new.map"));
    // A file of another case is replaced rather than joined by a twin.
    ASSERT_TRUE(platform::writeGameFile("maps\\NEW.MAP", "n", 1));
    EXPECT_EQ(user.read("MAPS/new.map"), (std::vector<uint8_t>{'n'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(user.path() + "/MAPS"), fs::directory_iterator{}), 1);
}

TEST_F(GameFilesTest, FailedWriteLeavesThePreviousFileWhole) {
    user.write("saves/game.sav", "previous save");
    // Writes past 16 bytes fail: the file size limit holds for root too.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the old value can be set again without privileges.
    small.rlim_cur = 16;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<uint8_t> big(4096, 7);
    bool written = platform::writeGameFile("saves\\game.sav", big.data(), big.size());
    // Limit and handler are restored before any expectation, because the limit holds for the whole
    // process, including test output sent to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    std::vector<uint8_t> kept = user.read("saves/game.sav");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous save");
    EXPECT_EQ(std::distance(fs::directory_iterator(user.path() + "/saves"), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
}

TEST_F(GameFilesTest, ReadTakesAtMostTheBytesAsked) {
    data.write("nembrel.cfg", std::string(600, 'c'));
    std::vector<uint8_t> bytes;
    // The file has 600 bytes: being longer than the limit is no failure, the rest is just not
    // read.
    ASSERT_TRUE(platform::readGameFile("NEMBREL.CFG", &bytes, 527));
    EXPECT_EQ(bytes.size(), 527u);
    EXPECT_FALSE(platform::readGameFile("missing.cfg", &bytes, 527));
    // The vector still held 527 bytes from the read before, so a failed read must empty it.
    EXPECT_TRUE(bytes.empty());
    fs::create_directories(data.path() + "/folder");
    EXPECT_FALSE(platform::readGameFile("folder", &bytes, 10)) << "a folder is not a file";
}

TEST(Wildcards, MatchLikeTheGamesPatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // The whole name has to be used up, so "*.sav" rejects game1.sav.bak, and a star may run
    // across dots. "*.*" also takes a name without a dot. "*p" against "**pstar*.map" needs a
    // second try: the first p is not the end of the name, the last one is.
    const Case cases[] = {
        {"*.sav", "game1.sav", true},  {"*.sav", "GAME1.SAV", true},  {"*.sav", "game1.sav.bak", false},
        {"*.sav", "game1.map", false}, {"mbink*.bik", "mbink07.intro.bik", true},
        {"mbink*.bik", "bink07.bik", false}, {"*.*", "noextension", true}, {"a?c", "abc", true},
        {"a?c", "ac", false},          {"*a*a*", "banana", true},     {"*.tmp", ".tmp", true},
        // Names of the host's file system may hold the pattern's own signs.
        {"*p", "**pstar*.map", true},  {"*.map", "*.map", true},      {"a*", "*a", false},
        {"?*", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(GameFilesTest, ListingMergesBothRootsSortedWithTimes) {
    data.write("Maps/beta.map", "d");
    data.write("Maps/Alpha.map", "d");
    data.write("Maps/notes.txt", "d");
    // Same name as the data root's Alpha.map apart from case, so the two become one entry and the
    // user root's spelling is kept.
    user.write("maps/ALPHA.MAP", "u");
    user.write("maps/gamma.map", "u");
    fs::create_directories(data.path() + "/Maps/folder.map");

    struct tm when {};
    // tm_year counts from 1900 and tm_mon from 0, so month 6 here is expected back as 7.
    when.tm_year = 2021 - 1900;
    when.tm_mon = 6;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 41;
    when.tm_sec = 36;
    // Minus one lets mktime work out daylight saving, so the test holds in any time zone.
    when.tm_isdst = -1;
    time_t stamp = mktime(&when);
    // The file clock may have another epoch than the system clock, hence the conversion.
    fs::last_write_time(data.path() + "/Maps/beta.map",
                        fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(stamp)));

    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::listGameFolder("MAPS\\*.map", &entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + (e.directory ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"ALPHA.MAP", "beta.map", "folder.map/", "gamma.map"}));
    // Index 1 is beta.map in the order just checked.
    const platform::LocalTime& t = entries[1].lastWrite;
    EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
              std::vector<int>({2021, 7, 14, 9, 41, 36}));

    EXPECT_FALSE(platform::listGameFolder("nowhere\\*.map", &entries));
    EXPECT_TRUE(entries.empty());
}

TEST(FileChoice, HeadlessChoosesNothingAndATestChooserIsAsked) {
    platform::installFileChooser(platform::headlessFileChooser());
    // Starts non-empty to show that a refused choice clears it.
    std::string chosen = "stale";
    platform::FileChoiceRequest request;
    EXPECT_FALSE(platform::chooseFile(request, &chosen));
    EXPECT_EQ(chosen, "");

    struct Seen {
        std::string title;
    } seen;
    platform::FileChooser chooser;
    chooser.context = &seen;
    // The lambda captures nothing; the title gets back to the test through the context pointer.
    chooser.choose = [](void* context, const platform::FileChoiceRequest& r, std::string* out) {
        static_cast<Seen*>(context)->title = r.title;
        *out = "help\\page.hlp";
        return true;
    };
    platform::installFileChooser(chooser);
    request.title = "Pick";
    EXPECT_TRUE(platform::chooseFile(request, &chosen));
    EXPECT_EQ(chosen, "help\\page.hlp");
    EXPECT_EQ(seen.title, "Pick");
    // The installed chooser points at the local seen, so it has to be replaced before this test
    // returns.
    platform::installFileChooser(platform::headlessFileChooser());
}

}  // namespace
