/*
 * Checks how a volume text turns into a volume for each sound name. The first tests hand strings
 * straight to VolumeTable::parse and ask volumeFor, which answers VOLUME_NOT_LISTED for a name
 * without an entry. The file tests go through gSoundEffectManager instead, where a file has to be
 * written into the fixture's data folder before loadVolumeTable. There an unknown name gives 100
 * rather than VOLUME_NOT_LISTED.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/sound_effect_manager.h"
#include "audio/volume_table.h"
#include "sound_fixture.h"

namespace {

TEST(VolumeTable, ParsingRules) {
    struct Case {
        const char* what;
        const char* text;
        const char* name;
        int32_t volume;
    };
    // The second number of a header is added to the entries below it, and the sum is held within 0
    // to 127. After "-- 1 -20" a volume of 80 becomes 60, while 10 would be -10 and becomes 0. In
    // "- 1 - 20" a space parts the sign from the digits, so 20 counts as a raise and 10 becomes
    // 30.
    const Case cases[] = {
        {"a '-' right before the second number lowers", "-- 1 -20\r\n\"fx\\a.wav\" 80\r\n\"fx\\b.wav\" 10\r\n", "fx\\a.wav",
         60},
        {"and clamps at 0", "-- 1 -20\r\n\"fx\\a.wav\" 80\r\n\"fx\\b.wav\" 10\r\n", "fx\\b.wav", 0},
        {"a raise clamps at 127", "- 1 50\n\"fx\\a.wav\" 100\n", "fx\\a.wav", 127},
        {"the first number is only skipped", "- -40 5\n\"a\" 10\n", "a", 15},
        {"a '-' not right before the digits", "- 1 - 20\n\"a\" 10\n", "a", 30},
        {"before any header nothing is added", "\"Fx\\A.Wav\"\t \t55\n", "fx\\a.wav", 55},
        {"names match without regard to case", "\"fx\\a.wav\" 55\n", "FX\\A.WAV", 55},
        {"a header lasts until the next", "- 1 10\n\"a\" 1\n- 1 -5\n\"b\" 10\n", "a", 11},
        {"the next header replaces it", "- 1 10\n\"a\" 1\n- 1 -5\n\"b\" 10\n", "b", 5},
        {"a header with one number adjusts nothing", "- 1 10\n\"a\" 1\n- 5\n\"b\" 50\n", "b", 50},
        {"lines may end in CR alone", "\"a\" 5\r- 0 7\r\"b\" 5\r", "b", 12},
        {"lines may end in LF and CR", "\"a\" 5\n\r- 0 7\n\r\"b\" 5", "b", 12},
        {"text before an entry is skipped", "volumes of the effects\n\"a\" 40\n", "a", 40},
        {"the rest of an entry's line is skipped", "\"a\" 40 more \"b\" 3\n", "b", VOLUME_NOT_LISTED},
        {"an entry without its closing quote is none", "\"a 40\n\"b\" 41\n", "a 40", VOLUME_NOT_LISTED},
        {"the line after it still counts", "\"a 40\n\"b\" 41\n", "b", 41},
        {"an entry without a number is none", "\"a\" x\n\"b\" 2\n", "a", VOLUME_NOT_LISTED},
        {"the first of two entries wins", "\"a\" 1\n\"A\" 2\n", "a", 1},
        {"a huge volume saturates", "\"a\" 99999999999999999999999\n", "a", 127},
        {"a huge lowering saturates", "- 1 -99999999999999999999999\n\"a\" 5\n", "a", 0},
        {"a huge raise on a huge volume", "- 1 99999999999999999999\n\"a\" 99999999999999999999\n", "a", 127},
        {"a name not listed", "\"a\" 1\n", "b", VOLUME_NOT_LISTED},
        {"an empty text", "", "a", VOLUME_NOT_LISTED},
    };
    for (const Case& c : cases) {
        // Each case gets a table of its own, so its result depends on its own text alone.
        VolumeTable table;
        table.parse(c.text);
        EXPECT_EQ(table.volumeFor(c.name), c.volume) << c.what;
    }
}

TEST(VolumeTable, KeepsTheFirstThousandEntries) {
    std::string text = "- 0 1\n";
    // The names run from f0 to f1000, one more than the table keeps. The volumes stay at 99 or
    // below, so the raise by 1 never reaches the clamp.
    for (int i = 0; i < 1001; ++i) text += "\"f" + std::to_string(i) + "\" " + std::to_string(i % 100) + "\n";
    VolumeTable table;
    table.parse(text);
    EXPECT_EQ(table.entryCount(), 1000);
    EXPECT_EQ(table.volumeFor("f999"), 100);  // 99 + 1
    EXPECT_EQ(table.volumeFor("f998"), 99);
    // Had it been kept, f1000 would read 1 (1000 % 100 is 0, plus 1).
    EXPECT_EQ(table.volumeFor("f1000"), VOLUME_NOT_LISTED);
}

using VolumeFileTest = soundtest::SoundTest;

TEST_F(VolumeFileTest, MissingFileGivesOneHundredAndKeepsATableAlreadyRead) {
    gSoundEffectManager.loadVolumeTable();
    EXPECT_EQ(gSoundEffectManager.volumeForFile("fx\\music\\nb_tune_01.raw"), 100);
    EXPECT_EQ(gSoundEffectManager.volumeForFile(nullptr), 100);

    // The name is in mixed case and the load still has to find it. The 90 differs from the
    // fallback of 100, so it can only come from the file.
    ASSERT_TRUE(data.write("FX/Volume.TXT", std::string("\"fx\\music\\nb_tune_01.raw\" 90\n")));
    gSoundEffectManager.loadVolumeTable();
    EXPECT_EQ(gSoundEffectManager.volumeForFile("fx\\music\\NB_TUNE_01.raw"), 90);

    // Gone later: what was read stays in force.
    std::remove(data.file("FX/Volume.TXT").c_str());
    // std::remove does not go through the platform layer, so the cached directory is dropped
    // before the next load looks for the file.
    platform::clearDirectoryCache();
    gSoundEffectManager.loadVolumeTable();
    EXPECT_EQ(gSoundEffectManager.volumeForFile("fx\\music\\nb_tune_01.raw"), 90);
}

TEST_F(VolumeFileTest, AnOversizedFileIsRefused) {
    // A good entry comes first and spaces pad the text to one byte over the limit. Reading even
    // the start of the file would give 5 instead of 100.
    std::string text = "\"a\" 5\n";
    text.resize(VOLUME_FILE_MAX_BYTES + 1, ' ');
    ASSERT_TRUE(data.write("fx/volume.txt", text));
    gSoundEffectManager.loadVolumeTable();
    EXPECT_EQ(gSoundEffectManager.volumeForFile("a"), 100);
}

}  // namespace
