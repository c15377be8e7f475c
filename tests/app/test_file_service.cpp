/*
 * Checks the global file service against two temporary folders, one standing for the game's data
 * and one for the user's own files. Building a path stores it in a slot for its kind and makes it
 * current; opening, reading, sizing, summing and writing then work on that current path, so a
 * build has to come first. A refused build leaves the current path empty, which makes the later
 * calls fail too. The scans fill fixed tables in the same object, each with its own count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class FileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        // The roots are process-wide, so the values found here are kept and put back in TearDown.
        savedData = platform::dataRoot();
        savedUser = platform::userRoot();
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
    }
    void TearDown() override {
        gFileService.reset();
        platform::setDataRoot(savedData);
        platform::setUserRoot(savedUser);
        // Cached listings describe temporary folders that are about to go, and must not answer
        // lookups in a later test.
        platform::clearDirectoryCache();
    }
    // Paths below the users folder take their middle part from this global name, so it must be set
    // before such a path is built or scanned.
    static void setUser(const char* name) { platform::copyBounded(gGameMode.userName, sizeof gGameMode.userName, name); }
    // Copies only the first listCount entries, since the table has a fixed size and the count says
    // how much of it is in use.
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (int32_t i = 0; i < gFileService.listCount; ++i) names.emplace_back(gFileService.fileList[i]);
        return names;
    }

    support::TempDir data;
    support::TempDir user;
    std::string savedData;
    std::string savedUser;
};

// Most kinds put a fixed folder before the name. Kinds 3 and 20 take the name as the whole path,
// the two user kinds insert the current user name, and the people kind uses one name twice, for
// the folder and for the start of the file name.
TEST_F(FileServiceTest, PathTable) {
    setUser("Ann");
    struct Case {
        int32_t kind;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {FOLDER_USER_SAVES, "game1.sav", "users\\Ann\\saves\\game1.sav"},
        {FOLDER_CASTLES, "c.dat", "castles\\c.dat"},
        {3, "nembrel.nmo", "nembrel.nmo"},
        {FOLDER_SCENARIOS, "s1", "scenarios\\s1"},
        {FOLDER_GM, "robot_walk.gm", "gm\\robot_walk.gm"},
        {FOLDER_GFX, "interface\\button_HR", "gfx\\interface\\button_HR"},
        {FOLDER_HELP, "nembrel_help.hlp", "help\\nembrel_help.hlp"},
        {FOLDER_BINKS, "mbink01.bik", "binks\\mbink01.bik"},
        {FOLDER_FX, "volume.txt", "fx\\volume.txt"},
        {FOLDER_MAPS, "m.map", "maps\\m.map"},
        {FOLDER_SCORES, "x", "scores\\x"},
        {FOLDER_GFX8, "y", "gfx8\\y"},
        {FOLDER_SPEECH, "speech.dat", "fx\\speech\\speech.dat"},
        {FOLDER_PEOPLE_STATS, "Ruth", "people\\Ruth\\Ruth_stats.dat"},
        {20, "any\\path.txt", "any\\path.txt"},
        {FOLDER_CAMPAIGNS, "c1.cam", "campaigns\\c1.cam"},
        {FOLDER_USER_CAMPAIGNS, "c1.pos", "users\\Ann\\campaigns\\c1.pos"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gFileService.buildPath(c.kind, c.name), 1) << c.kind;
        EXPECT_EQ(gFileService.currentKind, c.kind);
        EXPECT_STREQ(gFileService.currentPath(), c.path);
        // Each kind has a slot of its own, and currentPath() reads the one that currentKind
        // selects.
        EXPECT_STREQ(gFileService.pathSlots[c.kind], c.path);
    }
}

// Variants 1 to 26 add a letter to the file name: 1 gives "a", 2 gives "b" and 26 gives "z". Both
// 0 and a number past the alphabet, such as 27, give the plain name instead of a failure.
TEST_F(FileServiceTest, VoiceAndVideoPaths) {
    const struct {
        int32_t variant;
        const char* path;
    } speech[] = {
        {0, "fx\\speech\\Ruth\\Ruth_hello.wav"},
        {1, "fx\\speech\\Ruth\\Ruth_helloa.wav"},
        {2, "fx\\speech\\Ruth\\Ruth_hellob.wav"},
        {26, "fx\\speech\\Ruth\\Ruth_helloz.wav"},
        {27, "fx\\speech\\Ruth\\Ruth_hello.wav"},
    };
    for (const auto& c : speech) {
        EXPECT_EQ(gFileService.buildSpeechPath("Ruth", "hello", c.variant), 1);
        EXPECT_EQ(gFileService.currentKind, FOLDER_VOICE);
        EXPECT_STREQ(gFileService.currentPath(), c.path) << c.variant;
    }
    EXPECT_EQ(gFileService.buildPeopleVideoPath("Ruth", "wave"), 1);
    EXPECT_EQ(gFileService.currentKind, FOLDER_PEOPLE_VIDEO);
    EXPECT_STREQ(gFileService.currentPath(), "people\\Ruth\\Ruth_wave.bik");
}

TEST_F(FileServiceTest, RefusedPathsLeaveAnEmptyCurrentPath) {
    setUser("Ann");
    // The file really exists above the maps folder, so a path that climbed out would find
    // something, and the existence and read checks below would notice.
    data.write("secret.txt", "x");
    data.write("maps/ok.map", "x");
    std::string name72(72, 'n');  // "maps\" + 72 + ".map" is 81 characters
    struct Case {
        const char* what;
        int32_t kind;
        std::string name;
        const char* user;
    };
    const Case cases[] = {
        {"kind 0", 0, "ok.map", "Ann"},
        {"kind 25", 25, "ok.map", "Ann"},
        {"negative kind", -1, "ok.map", "Ann"},
        {"traversal in a save name", FOLDER_USER_SAVES, "..\\..\\secret.txt", "Ann"},
        {"separator in a save name", FOLDER_USER_SAVES, "a\\b.sav", "Ann"},
        {"traversal in the user name", FOLDER_USER_SAVES, "game1.sav", ".."},
        {"the user name \".\"", FOLDER_USER_SAVES, "game1.sav", "."},
        {"the user name \".\" for campaigns", FOLDER_USER_CAMPAIGNS, "c1.cam", "."},
        {"a save name \".\"", FOLDER_USER_SAVES, ".", "Ann"},
        {"no user", FOLDER_USER_SAVES, "game1.sav", ""},
        {"traversal in a data name", FOLDER_MAPS, "..\\secret.txt", "Ann"},
        {"traversal in a whole path", 3, "maps\\..\\..\\secret.txt", "Ann"},
        {"character with a separator", FOLDER_PEOPLE_STATS, "a\\b", "Ann"},
        {"too long", FOLDER_MAPS, name72 + ".map", "Ann"},
    };
    for (const Case& c : cases) {
        // Starting from a good path shows that a refusal clears the current path instead of
        // leaving the old one in use. A maps path does not contain the user name, so this works
        // even while the previous case's bad name is still set.
        ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "ok.map"), 1);
        setUser(c.user);
        EXPECT_EQ(gFileService.buildPath(c.kind, c.name.c_str()), 0) << c.what;
        EXPECT_STREQ(gFileService.currentPath(), "") << c.what;
        EXPECT_EQ(gFileService.currentPathExists(), 0) << c.what;
        uint8_t buffer[4];
        EXPECT_EQ(gFileService.openCurrentAndRead(buffer, sizeof buffer), 0) << c.what;
        // Writing must fail as well, or a refused name could still end in a file being made.
        EXPECT_EQ(gFileService.writeCurrentFile("x", 1), 0) << c.what;
    }
    // "maps\" is 5 characters and ".map" is 4, so 71 letters make exactly 80, the longest path
    // accepted.
    std::string name71(71, 'n');
    EXPECT_EQ(gFileService.buildPath(FOLDER_MAPS, (name71 + ".map").c_str()), 1) << "80 characters still fit";
    EXPECT_EQ(gFileService.buildSpeechPath("..", "hello", 0), 0);
    // A forward slash is refused like a backslash, although the paths themselves are built with
    // backslashes.
    EXPECT_EQ(gFileService.buildPeopleVideoPath("Ruth", "a/b"), 0);
    // With all 60 letters the path would be 6 + 60 + 7 + 9 = 82 characters, so the length limit
    // covers the user name as well as the file name.
    std::string longUser(60, 'u');
    setUser(longUser.c_str());
    EXPECT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "game1.sav"), 0);
}

TEST_F(FileServiceTest, CurrentPathFileOperations) {
    data.write("GFX/Button_HR.gm2", std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Folder, name and extension all differ in case from the file on disk, and the lookup must
    // still find it.
    ASSERT_EQ(gFileService.buildPath(FOLDER_GFX, "button_hr.GM2"), 1);
    EXPECT_EQ(gFileService.currentPathExists(), 1);
    EXPECT_EQ(gFileService.currentFileSize(), 10);

    uint8_t head[4] = {};
    ASSERT_EQ(gFileService.openCurrentAndRead(head, sizeof head), 1);
    EXPECT_EQ(gFileService.bytesRead, 4u);
    EXPECT_EQ(head[3], 4);
    uint8_t rest[16] = {};
    // Asks for 16 bytes with only 6 left: a short read still succeeds. bytesRead adds up over the
    // open file, 4 + 6 = 10, so it is not the size of the last read; rest[5] is the file's tenth
    // byte.
    EXPECT_EQ(gFileService.readBytes(rest, sizeof rest), 1);
    EXPECT_EQ(gFileService.bytesRead, 10u);
    EXPECT_EQ(rest[5], 10);
    gFileService.closeFile();
    EXPECT_EQ(gFileService.handle, -1);
    // After closeFile the handle is -1, and reading fails instead of touching a stale descriptor.
    EXPECT_EQ(gFileService.readBytes(rest, sizeof rest), 0);

    // Building checks only the form of a path, so it succeeds for a file that does not exist; the
    // later calls report that. The failed open also sets bytesRead back to 0 from the 10 left by
    // the read before.
    ASSERT_EQ(gFileService.buildPath(FOLDER_GFX, "missing.gm2"), 1);
    EXPECT_EQ(gFileService.currentPathExists(), 0);
    EXPECT_EQ(gFileService.currentFileSize(), 0);
    EXPECT_EQ(gFileService.openCurrentAndRead(head, sizeof head), 0);
    EXPECT_EQ(gFileService.handle, -1);
    EXPECT_EQ(gFileService.bytesRead, 0u);
}

TEST_F(FileServiceTest, OpeningAgainClosesTheFileStillOpen) {
    data.write("fx/a.wav", "aaaa");
    // Counts this process's descriptors through Linux's /proc. The directory iterator holds one
    // itself, but it does so in both counts, so the comparison stands.
    auto openHandles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    uint8_t buffer[2];
    ASSERT_EQ(gFileService.buildPath(FOLDER_FX, "a.wav"), 1);
    ASSERT_EQ(gFileService.openCurrentAndRead(buffer, sizeof buffer), 1);
    auto withOne = openHandles();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(gFileService.openCurrentAndRead(buffer, sizeof buffer), 1);
        // The extension replaced is the same one, so this opens the same file through the other
        // opening call. Neither call may leave the earlier handle behind, or the count would grow
        // with each round.
        ASSERT_EQ(gFileService.openVariantAndRead(buffer, sizeof buffer, "wav"), 1);
    }
    EXPECT_EQ(openHandles(), withOne);
}

// The variant path is derived from the current one and stored apart, so the slot of the original
// kind keeps its own path. The new extension is passed without a dot.
TEST_F(FileServiceTest, VariantReplacesTheExtensionInSlotZero) {
    data.write("gm/robot_walk.gm2", "head");
    ASSERT_EQ(gFileService.buildPath(FOLDER_GM, "robot_walk.gm"), 1);
    uint8_t buffer[8] = {};
    ASSERT_EQ(gFileService.openVariantAndRead(buffer, sizeof buffer, "gm2"), 1);
    EXPECT_EQ(gFileService.currentKind, FOLDER_VARIANT);
    EXPECT_STREQ(gFileService.pathSlots[FOLDER_VARIANT], "gm\\robot_walk.gm2");
    EXPECT_STREQ(gFileService.pathSlots[FOLDER_GM], "gm\\robot_walk.gm");
    EXPECT_EQ(gFileService.bytesRead, 4u);

    std::string longest(76, 'g');  // "gm\" + 76 = 79 characters, + ".gm2" does not fit
    ASSERT_EQ(gFileService.buildPath(FOLDER_GM, longest.c_str()), 1);
    EXPECT_EQ(gFileService.openVariantAndRead(buffer, sizeof buffer, "gm2"), 0);
    EXPECT_STREQ(gFileService.currentPath(), "");
}

TEST_F(FileServiceTest, WrittenFilesGoToTheUserRootAndAreReadBackFromIt) {
    setUser("Ann");
    data.write("maps/m.map", "old data");
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "m.map"), 1);
    ASSERT_EQ(gFileService.writeCurrentFile("new", 3), 1);
    // The same relative path now exists in both roots. The size of 3 read below, against 8 in the
    // data root, shows that the user's copy is found first.
    EXPECT_EQ(user.read("maps/m.map"), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(data.read("maps/m.map").size(), 8u) << "the data root is never written";
    EXPECT_EQ(gFileService.currentFileSize(), 3);

    ASSERT_EQ(gFileService.buildPath(FOLDER_USER_SAVES, "game1.sav"), 1);
    ASSERT_EQ(gFileService.writeCurrentFile("save", 4), 1);
    // Nothing has made the users folder before this, so writing has to create the missing folders
    // on the way.
    EXPECT_TRUE(user.exists("users/Ann/saves/game1.sav"));
    // A null pointer is accepted with length 0 and leaves an existing but empty file.
    ASSERT_EQ(gFileService.writeCurrentFile(nullptr, 0), 1);
    EXPECT_EQ(gFileService.currentFileSize(), 0);
}

TEST_F(FileServiceTest, ByteSumTakesBytesAsSigned) {
    std::vector<uint8_t> bytes = {0x80, 0x01};
    data.write("maps/two.map", bytes);
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "two.map"), 1);
    // As signed bytes 0x80 is -128 and 0x01 is 1, which add up to -127; unsigned they would give
    // 129.
    EXPECT_EQ(gFileService.sumCurrentFileBytes(), -127);

    // Across several 1024-byte pieces.
    std::vector<uint8_t> big(3000, 0xFF);
    big.push_back(5);
    data.write("maps/big.map", big);
    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "big.map"), 1);
    EXPECT_EQ(gFileService.sumCurrentFileBytes(), -3000 + 5);

    ASSERT_EQ(gFileService.buildPath(FOLDER_MAPS, "none.map"), 1);
    // A missing file gives -1 here, while currentFileSize reports 0 for one.
    EXPECT_EQ(gFileService.sumCurrentFileBytes(), -1);
}

// From the top bit down the fields are years since 1980, month, day, hour, minute and half
// seconds. So 2021 is stored as 41, and 37 seconds become 18, losing the odd second.
TEST(DosDates, PackedFields) {
    EXPECT_EQ(packDosDateTime(1980, 1, 1, 0, 0, 0), (1u << 21) | (1u << 16));
    uint32_t d = packDosDateTime(2021, 7, 14, 9, 41, 37);
    EXPECT_EQ(d >> 25, 41u);
    EXPECT_EQ((d >> 21) & 0x0F, 7u);
    EXPECT_EQ((d >> 16) & 0x1F, 14u);
    EXPECT_EQ((d >> 11) & 0x1F, 9u);
    EXPECT_EQ((d >> 5) & 0x3F, 41u);
    EXPECT_EQ(d & 0x1F, 18u);
    EXPECT_EQ(packDosDateTime(1970, 1, 1, 0, 0, 0) >> 25, 0u) << "years before 1980 count as 1980";
}

TEST_F(FileServiceTest, ScanFolderListsNamesWithoutExtensionAndTheirDates) {
    setUser("Ann");
    user.write("users/Ann/saves/Zed.sav", "z");
    user.write("users/Ann/saves/alpha.sav", "a");
    user.write("users/Ann/saves/beta.two.sav", "b");
    user.write("users/Ann/saves/notes.txt", "n");
    // This file and the folder below both end in .sav but must not be listed: one has nothing
    // before its dot, the other is not a file.
    user.write("users/Ann/saves/.sav", "hidden");
    fs::create_directories(user.path() + "/users/Ann/saves/dir.sav");
    struct tm when {};
    when.tm_year = 2020 - 1900;
    // Months count from 0 in this struct, so 1 is February, and 2020 has a 29th. The even 58
    // seconds pass through the two-second packing unchanged, and isdst at -1 lets mktime work out
    // daylight saving for the local time.
    when.tm_mon = 1;
    when.tm_mday = 29;
    when.tm_hour = 23;
    when.tm_min = 59;
    when.tm_sec = 58;
    when.tm_isdst = -1;
    fs::last_write_time(user.path() + "/users/Ann/saves/alpha.sav",
                        fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(mktime(&when))));

    // The %s stands for the current user name. Names are cut at their first dot, so "beta.two.sav"
    // becomes "beta", and the order ignores case, which puts "Zed" last instead of first. The
    // dates are kept in step with the sorted names.
    gFileService.scanFolder("users\\%s\\saves\\*.sav");
    EXPECT_EQ(listed(), (std::vector<std::string>{"alpha", "beta", "Zed"}));
    EXPECT_EQ(gFileService.fileDates[0], packDosDateTime(2020, 2, 29, 23, 59, 58));
    // An index inside the table but past the count gives an empty string; one outside the table's
    // 500 entries gives null. Callers have to be ready for both.
    EXPECT_STREQ(gFileService.listedName(3), "");
    EXPECT_EQ(gFileService.listedName(500), nullptr);
    EXPECT_EQ(gFileService.listedName(-1), nullptr);

    // The previous scan left three names, so a refused user name must empty the list and not just
    // return.
    setUser("..");
    gFileService.scanFolder("users\\%s\\saves\\*.sav");
    EXPECT_EQ(gFileService.listCount, 0);
    EXPECT_STREQ(gFileService.listedName(0), "");
    gFileService.scanFolder("nowhere\\*.sav");
    EXPECT_EQ(gFileService.listCount, 0);
}

TEST_F(FileServiceTest, ScanFolderStopsAt500AndSkipsNamesThatCannotFit) {
    for (int i = 0; i < 505; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "maps/m%03d.map", i);
        data.write(name, "x");
    }
    // This name would sort before all the "m" names, so it would take the first entry if it were
    // not skipped. It must not use up one of the 500 places either.
    data.write("maps/" + std::string(81, 'L') + ".map", "x");
    gFileService.scanFolder("maps\\*.map");
    ASSERT_EQ(gFileService.listCount, 500);
    EXPECT_STREQ(gFileService.fileList[0], "m000");
    EXPECT_STREQ(gFileService.fileList[499], "m499");
    // The length stays below the entry size, leaving room for the terminator.
    for (int32_t i = 0; i < 500; ++i) ASSERT_LT(std::strlen(gFileService.fileList[i]), LIST_NAME_BYTES);
}

TEST_F(FileServiceTest, KeepListableMapsCompactsTheListKeepingOrderAndDates) {
    data.write("maps/a.map", "x");
    data.write("maps/c.map", "x");
    gFileService.scanFolder("maps\\*.map");
    ASSERT_EQ(gFileService.listCount, 2);
    // A name whose path cannot be built is dropped; the names behind it move up.
    std::memcpy(gFileService.fileList[2], gFileService.fileList[1], LIST_NAME_BYTES);
    gFileService.fileDates[2] = 333;
    std::string tooLong(72, 'b');
    // Cleared first because the copy below brings no terminator of its own.
    std::memset(gFileService.fileList[1], 0, LIST_NAME_BYTES);
    std::memcpy(gFileService.fileList[1], tooLong.data(), tooLong.size());
    gFileService.fileDates[1] = 222;
    gFileService.fileDates[0] = 111;
    gFileService.listCount = 3;

    gFileService.keepListableMaps();
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(gFileService.fileDates[0], 111u);
    EXPECT_EQ(gFileService.fileDates[1], 333u);
}

// Only names starting with "mbink" are taken, in either case, and they keep the spelling found on
// disk. The underscore sorts after the digits, which puts "mbink_a" last.
TEST_F(FileServiceTest, MessageListsAreCutAtTheFirstDotAndSorted) {
    data.write("binks/mbink07.intro.bik", "x");
    data.write("binks/MBINK02.bik", "x");
    data.write("binks/mbink_a.bik", "x");
    data.write("binks/other.bik", "x");
    data.write("FX/speech/Message/mwav01.wav", "x");
    gFileService.listMessageVideos();
    gFileService.listMessageSounds();
    ASSERT_EQ(gFileService.messageVideoCount, 3);
    EXPECT_STREQ(gFileService.messageVideos[0], "MBINK02");
    EXPECT_STREQ(gFileService.messageVideos[1], "mbink07");
    EXPECT_STREQ(gFileService.messageVideos[2], "mbink_a");
    ASSERT_EQ(gFileService.messageSoundCount, 1);
    EXPECT_STREQ(gFileService.messageSounds[0], "mwav01");
}

TEST_F(FileServiceTest, MessageListHoldsTheFirst100) {
    // The files are made in descending order, so an ascending list cannot come from the order of
    // creation. Of the 105 files the last five in sorted order are left out.
    for (int i = 104; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "binks/mbink%03d.bik", i);
        data.write(name, "x");
    }
    gFileService.listMessageVideos();
    ASSERT_EQ(gFileService.messageVideoCount, 100);
    EXPECT_STREQ(gFileService.messageVideos[0], "mbink000");
    EXPECT_STREQ(gFileService.messageVideos[99], "mbink099");
}

// Plain files, names starting with a dot and names holding a control character such as a tab are
// left out. "bob.smith" is cut at its dot like a file name, and the entry after the last one stays
// empty.
TEST_F(FileServiceTest, UserFoldersAreTheSortedFoldersOfUsers) {
    for (const char* folder : {"users/zoe", "users/Ann", "users/.hidden", "users/bob.smith"}) {
        fs::create_directories(user.path() + "/" + folder);
    }
    user.write("users/file.txt", "x");
    fs::create_directories(user.path() + "/users/tab\tname");
    gFileService.listUserFolders();
    ASSERT_EQ(gFileService.userFolderCount, 3);
    EXPECT_STREQ(gFileService.userFolders[0], "Ann");
    EXPECT_STREQ(gFileService.userFolders[1], "bob");
    EXPECT_STREQ(gFileService.userFolders[2], "zoe");
    EXPECT_STREQ(gFileService.userFolders[3], "");
}

TEST_F(FileServiceTest, UserFoldersAreMadeInTheUserRoot) {
    EXPECT_EQ(gFileService.createUserFolders("Ann"), 1);
    EXPECT_TRUE(fs::is_directory(user.path() + "/users/Ann/saves"));
    EXPECT_TRUE(fs::is_directory(user.path() + "/users/Ann/campaigns"));
    EXPECT_EQ(gFileService.createUserFolders("Ann"), 1) << "folders that exist are fine";
    // "a..b" is refused although it has no separator: two dots in a row are enough, wherever they
    // stand.
    for (const char* bad : {"..", "../nembrel-escaped", "a\\b", "", "a..b"}) {
        EXPECT_EQ(gFileService.createUserFolders(bad), 0) << bad;
    }
    EXPECT_FALSE(fs::exists(fs::path(user.path()).parent_path() / "nembrel-escaped"));
}

TEST_F(FileServiceTest, DialogsAskTheChooserAndKeepTheChosenName) {
    // The click that opened the dialog is cleared even when no choice is made, so it cannot act a
    // second time.
    gMouseInput.leftPressed = 1;
    EXPECT_EQ(gFileService.askTgxFileToImport(), 0) << "headless runs choose nothing";
    EXPECT_EQ(gMouseInput.leftPressed, 0) << "the opening click is consumed";

    struct Seen {
        std::vector<std::string> requests;
        std::string answer;
    } seen;
    platform::FileChooser chooser;
    chooser.context = &seen;
    // The lambda captures nothing and reaches the recorded requests through the context pointer.
    // Returning true reports a choice, and the answer can be changed between calls through seen.
    chooser.choose = [](void* context, const platform::FileChoiceRequest& r, std::string* out) {
        auto* s = static_cast<Seen*>(context);
        s->requests.push_back(std::string(r.save ? "save " : "open ") + r.title + "|" + r.filterName + "|" +
                              r.filterPattern + "|" + r.initialFolder);
        *out = s->answer;
        return true;
    };
    platform::installFileChooser(chooser);
    seen.answer = "help\\pages\\intro.hlp";
    EXPECT_EQ(gFileService.askOpenFile("Select help file to load"), 1);
    EXPECT_STREQ(gFileService.chosenFile, "help\\pages\\intro.hlp");
    // The title is the part after the last backslash, while chosenFile keeps the whole answer.
    EXPECT_STREQ(gFileService.chosenTitle, "intro.hlp");
    EXPECT_EQ(gFileService.askHelpFileToSave(), 1);
    EXPECT_EQ(gFileService.askSoundFileToImport(), 1);
    seen.answer = std::string(81, 'x');
    EXPECT_EQ(gFileService.askTgxFileToImport(), 0) << "a name that does not fit is refused";
    // The refused call is in this list too: the chooser was asked, and only its 81-character
    // answer was turned down.
    EXPECT_EQ(seen.requests, (std::vector<std::string>{
                                 "open Select help file to load|hlp|*.hlp|help\\",
                                 "save Select help file to save|hlp|*.hlp|help\\",
                                 "open Select sound file to import|wav|*.wav|fx\\",
                                 "open Select TGX file to import|tgx|*.tgx|gfx\\",
                             }));
}

}  // namespace
