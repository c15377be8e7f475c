/*
 * Tests spoken lines from the request to the mixed samples: who may speak, on which channel, how
 * loud, from which side and with which recording. The fixture puts one peep near a view centred on
 * 200, 200, writes wav files of constant level and fills the voice index by hand, so a rendered
 * sample tells which file is playing. Channels stay busy between calls, so tests silence them
 * where the next request needs a free one. The last two tests check the fixed tables of lines,
 * phrases and cast names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "audio/voice_lines.h"
#include "content/cast_names.h"
#include "content/speech_phrases.h"
#include "platform/files.h"
#include "session/mission_manager.h"
#include "speech_fixture.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PEEP = 5;
constexpr int32_t LINE_GREETINGS01 = 33;  // kind 2, range 10
constexpr int32_t LINE_GREETINGS02 = 34;
constexpr int32_t LINE_COMMANDS01 = 15;   // kind 1, range 20
constexpr int32_t LINE_COMMANDS04 = 18;   // kind 0, range 20

class VoiceLineTest : public soundtest::SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        gMapView.referenceX = 200;
        gMapView.referenceY = 200;
        fake.peeps[PEEP] = {};
        for (const char* line : {"greetings01", "greetings02", "commands01", "commands04"}) {
            putVoice(std::string("ardis_") + line + ".wav", 1000);
        }
        for (int32_t line : {LINE_GREETINGS01, LINE_GREETINGS02, LINE_COMMANDS01, LINE_COMMANDS04}) {
            record(1, line, {0});
        }
    }
    void putVoice(const std::string& file, int16_t level) {
        putWav("fx\\speech\\ardis\\" + file, support::constantFrames(44100, 1, level));
    }
    // Sets the index entry without probing, and clears its play count too. The index decides which
    // variants may be picked, so the matching wav files have to be written separately.
    void record(int32_t cast, int32_t line, const std::vector<uint8_t>& variants) {
        VoiceIndexEntry& entry = gSpeechManager.voiceIndex.entries[cast][line];
        entry = VoiceIndexEntry{};
        for (uint8_t v : variants) entry.variants[entry.variantCount++] = v;
    }
    // Offsets are in tiles from the view centre. A request without a place passes 0, 0, which is
    // why the centre is put at 200, 200 and not at the origin.
    int32_t say(int32_t line, int32_t dx, int32_t dy, bool positional = true) {
        return gSpeechManager.sayPeepLine(PEEP, line, positional ? 200 + dx : 0, positional ? 200 + dy : 0);
    }
    void silence() {
        gSoundSystem.stopChannels3To8();
        render(1);
    }
};

TEST_F(VoiceLineTest, ChannelVolumeAndAudibilityByLineAndPlace) {
    struct Case {
        const char* what;
        int32_t line, dx, dy;
        bool positional;
        int32_t channel, volume;
    };
    // A range 10 line loses the whole part of its distance in tiles: 20, 20 gives 100 - isqrt(800)
    // = 100 - 28 = 72, and -36, -36 gives 100 - isqrt(2592) = 50. A range 20 line ignores
    // distance, so 3, 4 stays at 100 instead of 95.
    const Case cases[] = {
        {"20 tiles along both axes", LINE_GREETINGS01, 20, 20, true, 5, 72},
        {"a = 46 is out of hearing", LINE_GREETINGS01, 46, 0, true, 0, 0},
        {"b = 37 is out of hearing", LINE_GREETINGS01, 37, 37, true, 0, 0},
        {"at the view centre", LINE_GREETINGS01, 0, 0, true, 5, 100},
        {"no place given", LINE_GREETINGS01, 46, 0, false, 5, 100},
        {"a line of range 20 is heard anywhere", LINE_COMMANDS01, 46, 0, true, 4, 100},
        {"kind 0 speaks on channel 3", LINE_COMMANDS04, 3, 4, true, 3, 100},
        {"36 tiles back along both axes", LINE_GREETINGS01, -36, -36, true, 5, 50},
    };
    for (const Case& c : cases) {
        int32_t channel = say(c.line, c.dx, c.dy, c.positional);
        EXPECT_EQ(channel, c.channel) << c.what;
        if (channel != 0) {
            EXPECT_TRUE(gSoundSystem.isPlaying(channel)) << c.what;
            EXPECT_EQ(gSoundSystem.currentVolume[channel], c.volume) << c.what;
            EXPECT_EQ(fake.peeps[PEEP].voiceChannel, channel) << c.what;
        }
        silence();
    }
}

TEST_F(VoiceLineTest, ThePanFollowsTheViewRotation) {
    // 20 tiles right along x: a = 20 (pan 102) unturned, a = -20 (pan 22)
    // when the view is turned half round.
    gSoundSystem.masterVolume[5] = 127;
    // Both turns have the same distance and so the same volume; only the side changes.
    for (MapRotation rotation : {MAP_ROTATION_0, MAP_ROTATION_4}) {
        gMapGrid.rotation = rotation;
        ASSERT_EQ(say(LINE_GREETINGS01, 20, 0), 5);
        std::vector<int16_t> out = render(10);
        // Volume 100 - isqrt(400) = 80: 127 x 80 / 100 = 101.
        float gain = 101.0f / 127.0f;
        // Pan 102 keeps the right at full gain and cuts the left to 2 x 25 / 127, so the samples
        // are about 313 and 795. Pan 22 gives about 795 and 276.
        float pan = (rotation == 0 ? 102.0f : 22.0f) / 127.0f;
        EXPECT_NEAR(out[0], 1000 * gain * std::min(1.0f, 2.0f * (1.0f - pan)), 2) << rotation;
        EXPECT_NEAR(out[1], 1000 * gain * std::min(1.0f, 2.0f * pan), 2) << rotation;
        silence();
    }
}

TEST_F(VoiceLineTest, WhoMaySpeakAndWhen) {
    // A peep off the screen says nothing in place, but a line without one.
    fake.peeps[PEEP].onScreen = false;
    EXPECT_EQ(say(LINE_GREETINGS01, 1, 1), 0);
    EXPECT_EQ(say(LINE_GREETINGS01, 0, 0, false), 5);
    silence();
    fake.peeps[PEEP].onScreen = true;

    // Only the local player's peeps, only cast indexes 1-20.
    fake.peeps[PEEP].owner = 2;
    EXPECT_EQ(say(LINE_GREETINGS01, 0, 0), 0);
    fake.peeps[PEEP].owner = 1;
    // Both ends are tried: 0 and 21 lie just outside the cast indexes that have a voice.
    for (int32_t cast : {0, 21, 26, -1}) {
        fake.peeps[PEEP].castIndex = cast;
        EXPECT_EQ(say(LINE_GREETINGS01, 0, 0), 0) << cast;
    }
    fake.peeps[PEEP].castIndex = 1;
    EXPECT_EQ(gSpeechManager.sayPeepLine(99, LINE_GREETINGS01, 0, 0), 0);  // no such peep
    EXPECT_EQ(say(VOICE_LINE_COUNT, 0, 0), 0);
    EXPECT_EQ(say(-1, 0, 0), 0);

    // A line not recorded for the character says nothing but is counted.
    record(1, 36, {});
    EXPECT_EQ(say(36, 0, 0), 0);
    EXPECT_EQ(gSpeechManager.voiceIndex.entries[1][36].playCount, 1);

    // Kind 2 goes to channel 6 while 5 is busy; with both busy, nothing.
    EXPECT_EQ(say(LINE_GREETINGS01, 0, 0), 5);
    EXPECT_EQ(say(LINE_GREETINGS01, 0, 0), 6);
    EXPECT_EQ(say(LINE_GREETINGS01, 0, 0), 0);
    EXPECT_EQ(say(LINE_COMMANDS01, 0, 0), 4);
    EXPECT_EQ(say(LINE_COMMANDS01, 0, 0), 0);  // its one channel is busy
    silence();

    // While the tutorial holds them back only four lines are said.
    gGameMode.tutorialRunning = 1;
    EXPECT_EQ(say(LINE_GREETINGS01, 0, 0), 5);
    // Channel 6 is idle here, and so is channel 3 for the next line, so these zeros come from the
    // tutorial and not from a busy channel.
    EXPECT_EQ(say(LINE_GREETINGS02, 0, 0), 0);
    EXPECT_EQ(say(LINE_COMMANDS04, 0, 0), 0);
    EXPECT_EQ(say(LINE_COMMANDS01, 0, 0), 4);
    silence();
    gTutorialController.voiceLinesUnrestricted = 1;
    EXPECT_EQ(say(LINE_GREETINGS02, 0, 0), 5);
    silence();
    gTutorialController.voiceLinesUnrestricted = 0;
    // The value 2 does not hold lines back, even with the unrestricted flag cleared again.
    gGameMode.tutorialRunning = 2;
    EXPECT_EQ(say(LINE_GREETINGS02, 0, 0), 5);
}

TEST_F(VoiceLineTest, VariantsAreChosenLocallyAndTheSpeakerIsRemembered) {
    putVoice("ardis_greetings01b.wav", 2000);
    putVoice("ardis_greetings01e.wav", 3000);
    record(1, LINE_GREETINGS01, {0, 2, 5});
    RandomTable before = gRandomTable;
    // A copy taken before the first line predicts each pick, which holds only while a line draws
    // exactly one number from the presentation generator.
    PresentationRandom expected = gPresentationRandom;
    const int levels[] = {1000, 2000, 3000};
    std::set<int> heard;
    for (int i = 0; i < 30; ++i) {
        int32_t channel = say(LINE_GREETINGS01, 0, 0);
        ASSERT_EQ(channel, 5);
        EXPECT_TRUE(gSpeechManager.isPeepSpeaking(PEEP));
        // Variants 0, 2 and 5 are the files with no letter, b and e, at levels 1000, 2000 and
        // 3000.
        int level = render(1)[0];
        EXPECT_EQ(level, levels[expected.next() % 3]) << i;
        heard.insert(level);
        // The recording is 44100 frames long, so this runs past its end; the speaker is checked
        // again after update has run.
        render(44100);
        gSpeechManager.update();
        EXPECT_FALSE(gSpeechManager.isPeepSpeaking(PEEP));
    }
    EXPECT_EQ(heard.size(), 3u);
    // The other random table must not move, however many lines are spoken.
    EXPECT_EQ(gRandomTable.mainCursor, before.mainCursor);
    EXPECT_EQ(gSpeechManager.voiceIndex.entries[1][LINE_GREETINGS01].playCount, 30);
    // Two more lines from 249 would make 251, but the count stops at its maximum.
    gSpeechManager.voiceIndex.entries[1][LINE_GREETINGS01].playCount = 249;
    say(LINE_GREETINGS01, 0, 0);
    silence();
    say(LINE_GREETINGS01, 0, 0);
    EXPECT_EQ(gSpeechManager.voiceIndex.entries[1][LINE_GREETINGS01].playCount, VOICE_PLAY_COUNT_MAX);
    EXPECT_FALSE(gSpeechManager.isPeepSpeaking(0));
}

TEST_F(VoiceLineTest, ACastLinePlaysTheFileWithoutALetterOnChannelThree) {
    EXPECT_EQ(gSpeechManager.playCastLine(1, LINE_GREETINGS01), 3);
    // Level 1000 belongs to the file without a letter.
    EXPECT_EQ(render(1)[0], 1000);
    for (auto [cast, line] : {std::pair{-1, 33}, {27, 33}, {1, 140}, {1, -3}}) {
        EXPECT_EQ(gSpeechManager.playCastLine(cast, line), 0) << cast << " " << line;
    }
}

TEST_F(VoiceLineTest, TheFirstIdleVoiceChannel) {
    EXPECT_EQ(findIdleVoiceChannel(), 3);
    gSoundSystem.playOnce(3, "fx\\speech\\ardis\\ardis_greetings01.wav");
    gSoundSystem.playOnce(5, "fx\\speech\\ardis\\ardis_greetings01.wav");
    // The lowest idle channel from 3 to 6 wins: with 3 and 5 busy it is 4, then 6, then 0 for
    // none.
    EXPECT_EQ(findIdleVoiceChannel(), 4);
    gSoundSystem.playOnce(4, "fx\\speech\\ardis\\ardis_greetings01.wav");
    EXPECT_EQ(findIdleVoiceChannel(), 6);
    gSoundSystem.playOnce(6, "fx\\speech\\ardis\\ardis_greetings01.wav");
    EXPECT_EQ(findIdleVoiceChannel(), 0);
    silence();
    // All four channels are idle again, so this 0 comes from the sound being off.
    gSoundSystem.soundOn = 0;
    EXPECT_EQ(findIdleVoiceChannel(), 0);
}

TEST(VoiceLineTable, RowsAndTheNamePhrases) {
    struct Row {
        int32_t line, kind, range;
        const char* name;
    };
    // A line's number is its place in the table and need not follow the number in its name: 80 is
    // needs12 and 81 is needs11. Sorting the table by name would break the link.
    const Row rows[] = {
        {0, 0, 0, ""},           {1, 2, 10, "base_condition01"}, {19, 0, 0, "commands05"},
        {21, 1, 20, "commands07"}, {80, 0, 10, "needs12"},        {81, 0, 10, "needs11"},
        {87, 0, 20, "current_action16"}, {99, 2, 10, "base_condition20"}, {128, 0, 100, "death01"},
        {129, 0, 50, "hit01"},   {138, 0, 10, "welcome"},        {139, 0, 10, "disco01"},
    };
    for (const Row& r : rows) {
        const VoiceLine* line = voiceLine(r.line);
        ASSERT_NE(line, nullptr) << r.line;
        EXPECT_EQ(line->channelKind, r.kind) << r.line;
        EXPECT_EQ(line->range, r.range) << r.line;
        EXPECT_STREQ(line->name, r.name) << r.line;
    }
    EXPECT_EQ(voiceLine(140), nullptr);
    EXPECT_EQ(castNamePhrase(1), 241);
    EXPECT_EQ(castNamePhrase(20), 420);
    // Casts without a spoken name give 0, as do unit kinds past the last phrase.
    EXPECT_EQ(castNamePhrase(21), 0);
    EXPECT_EQ(unitKindPhraseId(13), 192);
    EXPECT_EQ(unitKindPhraseId(14), 0);
}

TEST(CastNames, NameFoldersAndTheirSpokenNames) {
    std::set<std::string> seen;
    for (int32_t cast = 0; cast < CAST_COUNT; ++cast) {
        const char* name = castName(cast);
        ASSERT_NE(name, nullptr) << cast;
        EXPECT_TRUE(platform::isSafeName(name)) << cast;
        EXPECT_TRUE(seen.insert(name).second) << name;
        // The name must agree in two tables: cast to phrase number, then phrase number to file.
        // Cast 0 has a name but no such phrase to compare.
        if (cast >= 1 && cast < VOICED_CAST_COUNT) {
            std::string expected = std::string("computer\\operative_name_") + name + ".wav";
            EXPECT_EQ(speechPhraseFile(castNamePhrase(cast)), expected) << cast;
        }
    }
    EXPECT_STREQ(castName(0), "none");
    EXPECT_EQ(castName(CAST_COUNT), nullptr);
    EXPECT_EQ(castName(-1), nullptr);
}

}  // namespace
