/*
 * Checks how gConfigFile moves settings between the 527-byte nembrel.cfg and the globals that hold
 * them: game mode, sound, text entry, display, mouse and scrolling. A test writes a file image
 * into a temporary user root, calls read and looks at the globals; write takes the same path back.
 * The globals outlive a read and a test, so the fixture resets them first, and tests that repeat a
 * read move or reset them again where a leftover value could pass for a result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/display.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "audio/sound_system.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "platform/files.h"
#include "support/game_reset.h"
#include "support/temp_dir.h"
#include "ui/text_entry.h"
#include "world/map_view.h"

namespace {

namespace fs = std::filesystem;

// Writes the word low byte first. The cast to unsigned comes before the shift so that negative
// values go out as their bit pattern: -7 becomes F9 FF FF FF.
void putWord(std::vector<uint8_t>& file, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Copies the characters without an end byte. The text ends only because the bytes behind it are
// zero, so a field that already holds a longer text must be cleared first.
void putText(std::vector<uint8_t>& file, size_t at, const std::string& text) {
    std::memcpy(file.data() + at, text.data(), text.size());
}

int32_t wordAt(const std::vector<uint8_t>& file, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | file[at + static_cast<size_t>(i)];
    return static_cast<int32_t>(v);
}

// Stops at the first zero byte or after the given number of bytes, so a field without an end byte
// gives its full width. The range must lie inside the file.
std::string textAt(const std::vector<uint8_t>& file, size_t at, size_t bytes) {
    const char* p = reinterpret_cast<const char*>(file.data() + at);
    return std::string(p, strnlen(p, bytes));
}

// Runs each test with both roots in temporary folders. The roots are global, so the earlier ones
// are kept here and put back afterwards.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        support::resetGame();
        gSoundSystem.reset();
        gMapView.halfSize = 0;
        // The default voice volume depends on the language, so it is fixed here; the test of the
        // defaults changes it, and TearDown sets it back.
        gTextTable.language = LANGUAGE_ENGLISH;
        savedData = platform::dataRoot();
        savedUser = platform::userRoot();
        platform::setDataRoot(data.path());
        platform::setUserRoot(user.path());
    }
    void TearDown() override {
        platform::setDataRoot(savedData);
        platform::setUserRoot(savedUser);
        // The temporary folders go when the fixture is destroyed, so nothing cached about them may
        // outlast the test.
        platform::clearDirectoryCache();
        gTextTable.language = LANGUAGE_ENGLISH;
    }

    // A complete file whose every item differs from the start values.
    static std::vector<uint8_t> fullFile() {
        // The fields lie back to back: texts of 15, 5, 15 and 256 bytes, thirteen words from 291
        // to 342, 80 reserved bytes, 100 bytes of user name and a last word at 523. Most words
        // start at odd offsets, so the image is built bytewise and not from a struct.
        std::vector<uint8_t> file(CONFIG_FILE_BYTES, 0);
        putText(file, 0, "192.168.1.20");
        putText(file, 15, "2300");
        putText(file, 20, "5551234");
        putText(file, 35, "Captain Ann");
        putWord(file, 291, 25);   // tick rate
        putWord(file, 295, 0);    // hints
        putWord(file, 299, 3);    // display size
        putWord(file, 303, 1);    // half size
        putWord(file, 307, 2);    // scroll speed mode
        putWord(file, 311, 0);    // sound on
        putWord(file, 315, 70);   // music
        putWord(file, 319, 40);   // effects
        putWord(file, 323, 90);   // voice
        putWord(file, 327, 5);    // word A
        putWord(file, 331, 44);   // word B
        putWord(file, 335, 9);    // saved-game word
        putWord(file, 339, 1);    // cursor set
        putText(file, 343, "reserved bytes");
        putText(file, 423, "Ann");
        putWord(file, 523, 77);   // option word
        return file;
    }

    support::TempDir data;
    support::TempDir user;
    std::string savedData;
    std::string savedUser;
};

TEST_F(ConfigFileTest, MissingFileGivesTheDefaults) {
    // Languages 0 and 1 get a default voice volume of 60, while 2 and 5 get 75.
    const struct {
        int32_t language;
        int32_t voice;
    } cases[] = {{0, 60}, {1, 60}, {2, 75}, {5, 75}};
    for (const auto& c : cases) {
        gTextTable.language = c.language;
        // The settings are first moved off their defaults, so a value that matches below was set
        // by read and not simply left alone.
        for (int32_t& v : gSoundSystem.masterVolume) v = 1;
        gSoundSystem.effectSampleMaster = 1;
        gMouseInput.cursorSet = 2;
        gGameMode.tickRate = 25;
        std::strcpy(gGameMode.userName, "Old");
        gTextEntryManager.activateField(5);
        gTextEntryManager.editWith("10.0.0.1");
        gMapView.halfSize = 1;

        // False means that no file was found, yet read has still put the defaults in place.
        EXPECT_FALSE(gConfigFile.read());
        EXPECT_EQ(std::vector<int32_t>(gSoundSystem.masterVolume, gSoundSystem.masterVolume + 9),
                  (std::vector<int32_t>{100, 85, 85, c.voice, c.voice, c.voice, c.voice, c.voice, c.voice}))
            << "language " << c.language;
        EXPECT_EQ(gSoundSystem.effectSampleMaster, 85);
        EXPECT_EQ(gMouseInput.cursorSet, 0);
        EXPECT_EQ(gGameMode.tickRate, 25) << "keeps its start value";
        EXPECT_STREQ(gGameMode.userName, "");
        EXPECT_STREQ(gTextEntryManager.fieldText(5), "");
        // The read leaves editedField at 9 with or without a file, although it fills fields 0, 5,
        // 6 and 7 on the way.
        EXPECT_EQ(gTextEntryManager.editedField, 9);
        EXPECT_EQ(gMapView.halfSize, 0);
    }
    EXPECT_FALSE(fs::exists(user.path() + "/users")) << "no user, no folders";
}

TEST_F(ConfigFileTest, FileIsReadInItsLayout) {
    ASSERT_TRUE(user.write("nembrel.cfg", fullFile()));
    ASSERT_TRUE(gConfigFile.read());
    EXPECT_STREQ(gTextEntryManager.fieldText(5), "192.168.1.20");
    EXPECT_STREQ(gTextEntryManager.fieldText(6), "2300");
    EXPECT_STREQ(gTextEntryManager.fieldText(7), "5551234");
    EXPECT_STREQ(gTextEntryManager.fieldText(0), "Captain Ann");
    EXPECT_EQ(gTextEntryManager.editedField, 9);
    EXPECT_EQ(gGameMode.tickRate, 25);
    EXPECT_EQ(gGameMode.hintsOn, 0);
    EXPECT_EQ(gDisplay.displaySize, 3u);
    EXPECT_EQ(gEdgeScroll.speedMode, 2);
    EXPECT_EQ(gSoundSystem.soundOn, 0);
    // One stored word feeds several volumes: music goes to entry 0, effects (40) to entries 1 and
    // 2 and to effectSampleMaster, voice (90) to entries 3 to 8.
    EXPECT_EQ(std::vector<int32_t>(gSoundSystem.masterVolume, gSoundSystem.masterVolume + 9),
              (std::vector<int32_t>{70, 40, 40, 90, 90, 90, 90, 90, 90}));
    EXPECT_EQ(gSoundSystem.effectSampleMaster, 40);
    EXPECT_EQ(gGameMode.configWordA, 5);
    EXPECT_EQ(gGameMode.configWordB, 44);
    EXPECT_EQ(gMouseInput.cursorSet, 1);
    EXPECT_STREQ(gGameMode.userName, "Ann");
    EXPECT_EQ(gGameMode.optionWord, 77);
    // Read, but never used: the view starts at full size and the saved-game
    // word belongs to a game.
    EXPECT_EQ(gMapView.halfSize, 0);
    EXPECT_EQ(gMultiplayerManager.savedGameWord, 0);
    // The stored user gets folders.
    EXPECT_TRUE(fs::is_directory(user.path() + "/users/Ann/saves"));
    EXPECT_TRUE(fs::is_directory(user.path() + "/users/Ann/campaigns"));
}

TEST_F(ConfigFileTest, WriteThenReadIsExactly527BytesWithTheSameValues) {
    std::vector<uint8_t> original = fullFile();
    ASSERT_TRUE(user.write("nembrel.cfg", original));
    ASSERT_TRUE(gConfigFile.read());
    ASSERT_TRUE(gConfigFile.write());
    std::vector<uint8_t> written = user.read("nembrel.cfg");
    ASSERT_EQ(written.size(), 527u);

    // The same file, except the two words that are zeroed on reading.
    std::vector<uint8_t> expected = original;
    putWord(expected, 303, 0);
    putWord(expected, 335, 0);
    EXPECT_EQ(written, expected);
    // The reserved bytes have to survive from read to write, or saving the settings would wipe
    // them.
    EXPECT_EQ(textAt(written, 343, 80), "reserved bytes");

    // And what was written reads back to the same settings.
    support::resetGame();
    // Without this reset the values checked below could be left over from the first read.
    gSoundSystem.reset();
    ASSERT_TRUE(gConfigFile.read());
    EXPECT_EQ(gGameMode.tickRate, 25);
    EXPECT_EQ(gSoundSystem.masterVolume[3], 90);
    EXPECT_STREQ(gTextEntryManager.fieldText(0), "Captain Ann");
    EXPECT_STREQ(gGameMode.userName, "Ann");
}

// Cuts the same file at several lengths and works out, item by item, whether the file's value or
// the start value must be found.
TEST_F(ConfigFileTest, ShortFileKeepsTheStartValuesOfWhatIsMissing) {
    // Start values differ from the file's values everywhere.
    struct Word {
        const char* name;
        size_t offset;
        std::function<int32_t()> get;
    };
    const Word words[] = {
        {"tickRate", 291, [] { return gGameMode.tickRate; }},
        {"hintsOn", 295, [] { return gGameMode.hintsOn; }},
        {"displaySize", 299, [] { return static_cast<int32_t>(gDisplay.displaySize); }},
        {"speedMode", 307, [] { return gEdgeScroll.speedMode; }},
        {"soundOn", 311, [] { return gSoundSystem.soundOn; }},
        {"music", 315, [] { return gSoundSystem.masterVolume[0]; }},
        {"effects", 319, [] { return gSoundSystem.masterVolume[1]; }},
        {"effects copy", 319, [] { return gSoundSystem.masterVolume[2]; }},
        {"voice", 323, [] { return gSoundSystem.masterVolume[3]; }},
        {"voice copy", 323, [] { return gSoundSystem.masterVolume[8]; }},
        {"wordA", 327, [] { return gGameMode.configWordA; }},
        {"wordB", 331, [] { return gGameMode.configWordB; }},
        {"cursorSet", 339, [] { return gMouseInput.cursorSet; }},
        {"optionWord", 523, [] { return gGameMode.optionWord; }},
    };
    const std::vector<uint8_t> full = fullFile();
    // The cuts fall at telling places: 0 is an empty file, 12 ends right after the address text,
    // 40 leaves "Capta" of the name, 293 leaves two bytes of the tick rate, 326 and 330 leave
    // three bytes of a word, 425 leaves "An", and 526 lacks one byte of the last word.
    for (size_t length : {size_t{0}, size_t{12}, size_t{40}, size_t{293}, size_t{326}, size_t{330}, size_t{425},
                          size_t{526}, size_t{527}}) {
        SCOPED_TRACE("length " + std::to_string(length));
        support::resetGame();
        gSoundSystem.reset();
        gTextEntryManager.activateField(0);
        gTextEntryManager.editWith("start name");
        std::vector<int32_t> start;
        // Taken after the reset and before the read, since these are the values a missing word
        // must keep.
        for (const Word& w : words) start.push_back(w.get());
        ASSERT_TRUE(user.write("nembrel.cfg", std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(length))));
        // A file that exists counts as read even at length 0, and its missing words keep their
        // start values; the defaults for a missing file are not applied.
        ASSERT_TRUE(gConfigFile.read());

        for (size_t i = 0; i < std::size(words); ++i) {
            const Word& w = words[i];
            // A word counts only when all four of its bytes are there. At length 326 the effects
            // word (319 to 322) is taken, but the voice word (323 to 326) lacks its last byte and
            // is left alone.
            int32_t expected = w.offset + 4 <= length ? wordAt(full, w.offset) : start[i];
            EXPECT_EQ(w.get(), expected) << w.name;
        }
        // Text fields take what is there, an empty text when nothing is.
        std::string address = textAt(full, 0, std::min<size_t>(length, 15));
        EXPECT_EQ(gTextEntryManager.fieldText(5), address);
        std::string name = length > 35 ? textAt(full, 35, std::min<size_t>(length - 35, 256)) : "";
        EXPECT_EQ(gTextEntryManager.fieldText(0), name);
        std::string user = length > 423 ? textAt(full, 423, std::min<size_t>(length - 423, 100)) : "";
        EXPECT_EQ(gGameMode.userName, user);
    }
}

// Tick rate is clamped to 1 to 40, volumes to 0 to 100 and the cursor set to 0 to 2. Display size
// is not clamped: anything outside 1 to 4 becomes 1, so 5 gives 1 and not 4. The size is unsigned,
// which makes a stored -1 a huge value.
TEST_F(ConfigFileTest, OutOfRangeValuesAreBroughtIntoRange) {
    struct Case {
        const char* what;
        size_t offset;
        int32_t stored;
        std::function<int32_t()> get;
        int32_t expected;
    };
    auto tick = [] { return gGameMode.tickRate; };
    auto size = [] { return static_cast<int32_t>(gDisplay.displaySize); };
    auto music = [] { return gSoundSystem.masterVolume[0]; };
    auto effects = [] { return gSoundSystem.effectSampleMaster; };
    auto voice = [] { return gSoundSystem.masterVolume[6]; };
    auto cursor = [] { return gMouseInput.cursorSet; };
    const Case cases[] = {
        {"tick rate 0", 291, 0, tick, 1},          {"tick rate 41", 291, 41, tick, 40},
        {"tick rate negative", 291, -7, tick, 1},  {"tick rate 40", 291, 40, tick, 40},
        {"display size 0", 299, 0, size, 1},       {"display size 5", 299, 5, size, 1},
        {"display size 4", 299, 4, size, 4},       {"display size huge", 299, -1, size, 1},
        {"music 101", 315, 101, music, 100},       {"music negative", 315, -1, music, 0},
        {"effects 1000", 319, 1000, effects, 100}, {"voice 250", 323, 250, voice, 100},
        {"voice 0", 323, 0, voice, 0},             {"cursor set 3", 339, 3, cursor, 2},
        {"cursor set negative", 339, -2, cursor, 0},
    };
    for (const Case& c : cases) {
        // Starts from a fresh image, so just one item is out of range in each case.
        std::vector<uint8_t> file = fullFile();
        putWord(file, c.offset, c.stored);
        ASSERT_TRUE(user.write("nembrel.cfg", file));
        ASSERT_TRUE(gConfigFile.read());
        EXPECT_EQ(c.get(), c.expected) << c.what;
    }
}

TEST_F(ConfigFileTest, UserNameThatCouldLeaveTheUsersFolderIsRefused) {
    for (const char* bad : {"..", "../../escaped", "a\\..\\..\\b", "x/y", "bell\a"}) {
        std::vector<uint8_t> file = fullFile();
        // The field still holds "Ann", and putText adds no end byte: without this, ".." would be
        // stored as "..n", a different name.
        std::memset(file.data() + 423, 0, 100);
        putText(file, 423, bad);
        ASSERT_TRUE(user.write("nembrel.cfg", file));
        gConfigFile.read();
        EXPECT_STREQ(gGameMode.userName, "") << bad;
    }
    EXPECT_FALSE(fs::exists(user.path() + "/users"));
    // From the users folder, "../../escaped" leads to a folder beside the user root, so that is
    // where a stray one would appear.
    EXPECT_FALSE(fs::exists(fs::path(user.path()).parent_path() / "escaped"));
}

TEST_F(ConfigFileTest, UnendedNamesAreEndedWithinTheirFields) {
    std::vector<uint8_t> file = fullFile();
    std::memset(file.data() + 423, 'N', 100);   // no end byte
    std::memset(file.data() + 0, '7', 15);      // address fills its field
    std::memset(file.data() + 35, 'P', 256);    // network name fills its field
    ASSERT_TRUE(user.write("nembrel.cfg", file));
    ASSERT_TRUE(gConfigFile.read());
    // The user name's field has 100 bytes and one goes to the end byte, which leaves 99
    // characters.
    EXPECT_EQ(std::string(gGameMode.userName), std::string(99, 'N'));
    // All 15 characters are kept, and the text stops at the field's border; reading on would add
    // the "2300" stored at offset 15.
    EXPECT_EQ(std::string(gTextEntryManager.fieldText(5)), std::string(15, '7'));
    EXPECT_EQ(std::strlen(gTextEntryManager.fieldText(0)), size_t{TEXT_FIELD_BYTES - 1});
    EXPECT_EQ(gGameMode.tickRate, 25) << "the fields after them are read in place";
}

TEST_F(ConfigFileTest, ConfigurationInTheDataRootIsReadWhenTheUserHasNone) {
    std::vector<uint8_t> file = fullFile();
    // 12 differs from the 25 of the full image, so the value shows that this file was the one
    // read.
    putWord(file, 291, 12);
    ASSERT_TRUE(data.write("NEMBREL.CFG", file));
    ASSERT_TRUE(gConfigFile.read());
    EXPECT_EQ(gGameMode.tickRate, 12);
    // Settings read from the data root are saved to the user root, which gives the user a file of
    // their own.
    ASSERT_TRUE(gConfigFile.write());
    EXPECT_TRUE(user.exists("nembrel.cfg"));
    EXPECT_EQ(data.read("NEMBREL.CFG"), file) << "the data root is not written";
}

}  // namespace
