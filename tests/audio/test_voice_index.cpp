/*
 * Tests how the speech manager indexes recorded voice lines, keeps that index in speech.dat and
 * writes a usage report. Tiny wav files serve as the recordings that loading probes for, and the
 * result is compared with fixed entries. The handled flag, the index and the queue live in the
 * global gSpeechManager, so a second load in the same test does real work again once the flag has
 * been cleared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/speech_manager.h"
#include "audio/voice_index.h"
#include "speech_fixture.h"

namespace {

constexpr int32_t ARDIS = 1;
constexpr int32_t BEXLEY = 2;
constexpr int32_t CHAT01 = 12;
constexpr int32_t COMMANDS01 = 15;
constexpr int32_t GREETINGS01 = 33;

size_t entryOffset(int32_t cast, int32_t line) {
    return 8 + (static_cast<size_t>(cast) * VOICE_LINE_COUNT + static_cast<size_t>(line)) * 28;
}

std::vector<uint8_t> variantsOf(const VoiceIndexEntry& entry) {
    return std::vector<uint8_t>(entry.variants, entry.variants + entry.variantCount);
}

class VoiceIndexTest : public soundtest::SpeechTest {
protected:
    void putVoice(const std::string& character, const std::string& file) {
        put("fx\\speech\\" + character + "\\" + file, support::wavPcm16(support::constantFrames(10, 1, 1), 1, 22050));
    }
    void putRecordings() {
        putVoice("ardis", "ardis_greetings01.wav");
        // The capitals differ on purpose: names must match regardless of case, so this still
        // counts as variant 1.
        putVoice("ardis", "ARDIS_Greetings01a.wav");
        putVoice("ardis", "ardis_greetings01c.wav");
        putVoice("ardis", "ardis_commands01b.wav");
        putVoice("bexley", "bexley_chat01.wav");
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            putVoice("bexley", std::string("bexley_chat01") + letter + ".wav");
        }
    }
    // Variant 0 is the file without a letter, and a letter counts by its place in the alphabet:
    // none, a and c give 0, 1, 3. These values mirror putRecordings and must change with it.
    void expectProbedEntries() {
        const VoiceIndex& index = gSpeechManager.voiceIndex;
        EXPECT_EQ(variantsOf(index.entries[ARDIS][GREETINGS01]), (std::vector<uint8_t>{0, 1, 3}));
        EXPECT_EQ(variantsOf(index.entries[ARDIS][COMMANDS01]), (std::vector<uint8_t>{2}));
        // 27 files on disk, 26 recorded: the last letter is left out.
        std::vector<uint8_t> first26;
        for (uint8_t v = 0; v < 26; ++v) first26.push_back(v);
        EXPECT_EQ(variantsOf(index.entries[BEXLEY][CHAT01]), first26);
        EXPECT_EQ(index.entries[BEXLEY][GREETINGS01].variantCount, 0);
    }
    std::vector<uint8_t> savedIndex() { return user.read("speech.dat"); }
    // Acts like a new process. Emptying the index keeps a load that did nothing from passing, and
    // clearing the directory cache lets a probe see files the test has removed.
    void loadAfresh() {
        gSpeechManager.voiceIndexHandled = false;
        gSpeechManager.voiceIndex = VoiceIndex{};
        platform::clearDirectoryCache();
        gSpeechManager.loadVoiceIndex();
    }
};

TEST_F(VoiceIndexTest, BuiltFromTheFilesWrittenAndReadBackWithoutProbing) {
    putRecordings();
    gSpeechManager.loadVoiceIndex();
    expectProbedEntries();

    std::vector<uint8_t> file = savedIndex();
    ASSERT_EQ(file.size(), VOICE_INDEX_FILE_BYTES);
    VoiceIndex read{};
    ASSERT_EQ(readVoiceIndex(file.data(), file.size(), &read), VoiceIndexError::None);
    // Comparing whole structures also covers play counts and unused variant slots, which the
    // variant lists don't show.
    EXPECT_EQ(std::memcmp(&read, &gSpeechManager.voiceIndex, sizeof read), 0);
    EXPECT_EQ(file[0], 140);
    EXPECT_EQ(file[4], 3);
    EXPECT_EQ(file[entryOffset(ARDIS, GREETINGS01)], 3);

    // With the recordings gone, the index still comes from the file.
    std::remove(data.file("fx/speech/ardis/ardis_commands01b.wav").c_str());
    // A new probe would find no commands01b, so variant 2 can come only from speech.dat.
    loadAfresh();
    expectProbedEntries();
}

TEST_F(VoiceIndexTest, HandledOncePerProcessWhileEachCallEmptiesTheQueue) {
    putRecordings();
    gSpeechManager.loadVoiceIndex();
    gSpeechManager.queuePhrase(528);
    gSpeechManager.phraseLastStart[345] = 77;
    gSpeechManager.requestInProgress = 1;
    // With the file deleted, a second probe would show itself by writing speech.dat again.
    std::remove(user.file("speech.dat").c_str());
    gSpeechManager.loadVoiceIndex();
    EXPECT_EQ(gSpeechManager.queueCount, 0);
    EXPECT_EQ(gSpeechManager.requestInProgress, 0);
    EXPECT_EQ(gSpeechManager.phraseLastStart[345], 0u);
    EXPECT_FALSE(user.exists("speech.dat"));  // not looked at again
    expectProbedEntries();
}

TEST_F(VoiceIndexTest, ADamagedIndexIsRebuiltAndWrittenAgain) {
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* what;
        Damage damage;
        VoiceIndexError error;
    };
    // Ardis greetings01 is stored as count 3, variants 0, 1, 3. Making the third 27 keeps the
    // order but passes z, which is 26; making the first 3 gives 3, 1, 3, in range but no longer
    // ascending.
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& f) { f.pop_back(); }, VoiceIndexError::WrongSize},
        {"a byte too many", [](std::vector<uint8_t>& f) { f.push_back(0); }, VoiceIndexError::WrongSize},
        {"only a header", [](std::vector<uint8_t>& f) { f.resize(8); }, VoiceIndexError::WrongSize},
        {"another line count", [](std::vector<uint8_t>& f) { f[0] = 141; }, VoiceIndexError::WrongHeader},
        {"another version", [](std::vector<uint8_t>& f) { f[4] = 2; }, VoiceIndexError::WrongHeader},
        {"27 variants", [](std::vector<uint8_t>& f) { f[entryOffset(ARDIS, GREETINGS01)] = 27; },
         VoiceIndexError::BadEntry},
        {"a variant past z", [](std::vector<uint8_t>& f) { f[entryOffset(ARDIS, GREETINGS01) + 2 + 2] = 27; },
         VoiceIndexError::BadEntry},
        {"variants out of order", [](std::vector<uint8_t>& f) { f[entryOffset(ARDIS, GREETINGS01) + 2] = 3; },
         VoiceIndexError::BadEntry},
        {"a play count past 250", [](std::vector<uint8_t>& f) { f[entryOffset(ARDIS, GREETINGS01) + 1] = 251; },
         VoiceIndexError::BadEntry},
        {"cast 0 with a line", [](std::vector<uint8_t>& f) { f[entryOffset(0, GREETINGS01)] = 1; },
         VoiceIndexError::BadEntry},
        {"line 0 with variants", [](std::vector<uint8_t>& f) { f[entryOffset(ARDIS, 0)] = 1; },
         VoiceIndexError::BadEntry},
    };
    putRecordings();
    gSpeechManager.loadVoiceIndex();
    const std::vector<uint8_t> good = savedIndex();
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        VoiceIndex untouched{};
        // This marker would be lost if the reader filled its output before finding the error.
        untouched.entries[5][5].variantCount = 9;
        EXPECT_EQ(readVoiceIndex(bad.data(), bad.size(), &untouched), c.error) << c.what;
        EXPECT_EQ(untouched.entries[5][5].variantCount, 9) << c.what;

        ASSERT_TRUE(user.write("speech.dat", bad));
        loadAfresh();
        expectProbedEntries();
        EXPECT_EQ(savedIndex(), good) << c.what;
    }
}

TEST_F(VoiceIndexTest, WithoutAWritableUserFolderTheRebuiltIndexStillServes) {
    putRecordings();
    ASSERT_TRUE(user.write("blocked", std::string("a file, not a folder")));
    // The user root is now a plain file, so speech.dat can't be created beneath it.
    platform::setUserRoot(user.file("blocked"));
    gSpeechManager.loadVoiceIndex();
    expectProbedEntries();
}

TEST_F(VoiceIndexTest, UsageReportListsLineTotalsThenEachCharactersCounts) {
    gSpeechManager.voiceIndex.entries[ARDIS][GREETINGS01].playCount = 2;
    gSpeechManager.voiceIndex.entries[BEXLEY][GREETINGS01].playCount = 5;
    gSpeechManager.voiceIndex.entries[BEXLEY][GREETINGS01].variantCount = 3;
    ASSERT_TRUE(gSpeechManager.writeUsageReport());
    std::vector<uint8_t> bytes = user.read("speech_usage.txt");
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 139u + 2u + 20u * 139u);
    EXPECT_EQ(lines[0], "  0 base_condition01");
    EXPECT_EQ(lines[32], "  7 greetings01");
    EXPECT_EQ(lines[139], "");
    EXPECT_EQ(lines[140], "");
    EXPECT_EQ(lines[141], "  0 (0) ardis_base_condition01");
    EXPECT_EQ(lines[141 + 32], "  2 (0) ardis_greetings01");
    // Plays come first, variants in brackets. A block starts at 141 + (cast - 1) x 139, so this is
    // row 312.
    EXPECT_EQ(lines[141 + 139 + 32], "  5 (3) bexley_greetings01");
    EXPECT_EQ(lines.back(), "  0 (0) tamsin_disco01");
}

}  // namespace
