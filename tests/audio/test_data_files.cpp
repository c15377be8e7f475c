/*
 * Fills the fixture's data directory with generated sound files and runs the effect and speech
 * managers on them. Each test writes the tree, clears the directory cache and then loads the table
 * or index built from it. The speech test also drives the queue frame by frame, moving clock,
 * manager and rendered output together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/sound_effect_manager.h"
#include "audio/speech_manager.h"
#include "platform/files.h"
#include "speech_fixture.h"
#include "support/speech_writers.h"

namespace {

class DataFilesTest : public soundtest::SpeechTest {};

TEST_F(DataFilesTest, EveryEffectTypeLoadsFromTheWrittenTree) {
    ASSERT_TRUE(support::writeEffectDataFiles(data.path()));
    // A directory listing cached before the write would hide the new files from init().
    platform::clearDirectoryCache();
    gSoundEffectManager.init();
    int32_t names = 0;
    int32_t typesWithSlots = 0;
    for (int32_t type = 0; type < SOUND_EFFECT_TYPES; ++type) {
        for (int32_t i = 0; i < EFFECT_ROW_NAMES; ++i) {
            const char* name = SOUND_EFFECT_FILES[type][i];
            // Counting stops at the lower-case "null.wav" too, so a row that names it contributes
            // just the files before it.
            if (name == nullptr || std::strcmp(name, EFFECT_ROW_END) == 0 || std::strcmp(name, "null.wav") == 0) break;
            ++names;
        }
        if (gSoundEffectManager.typeLists[type].slotCount > 0) ++typesWithSlots;
    }
    EXPECT_EQ(typesWithSlots, 154);
    // Image numbers start at 1, so the count is one above the number of files loaded.
    EXPECT_EQ(gSoundSystem.fileImageCount, names + 1);
    const EffectTypeList& steps = gSoundEffectManager.typeLists[21];
    EXPECT_EQ(gSoundEffectManager.slots[steps.firstSlot].baseVolume, 60);
    EXPECT_EQ(gSoundEffectManager.slots[gSoundEffectManager.typeLists[149].firstSlot].baseVolume, 120);
    EXPECT_EQ(gSoundEffectManager.slots[gSoundEffectManager.typeLists[3].firstSlot].baseVolume, 100);
}

TEST_F(DataFilesTest, TheSpokenFilesPlayAndTheVoiceIndexFindsTheirVariants) {
    ASSERT_TRUE(support::writeSpeechDataFiles(data.path()));
    platform::clearDirectoryCache();
    for (const std::string& file : support::speechDataFiles()) {
        std::string host;
        EXPECT_TRUE(platform::findGameFile(file, &host)) << file;
    }
    gSpeechManager.loadVoiceIndex();
    const VoiceIndexEntry& greetings = gSpeechManager.voiceIndex.entries[1][33];
    ASSERT_EQ(greetings.variantCount, 2);
    EXPECT_EQ(greetings.variants[0], 1);
    EXPECT_EQ(greetings.variants[1], 2);
    EXPECT_EQ(gSpeechManager.voiceIndex.entries[2][15].variantCount, 1);

    gSpeechManager.sayNow(528);
    EXPECT_TRUE(gSoundSystem.isPlaying(ADVISOR_CHANNEL));
    gSpeechManager.queueTwoPhrases(529, 163);
    int32_t phrasesSpoken = 0;
    int32_t framesPlaying = 0;
    // 500 frames of 20 ms give the three files ten seconds to finish.
    for (int i = 0; i < 500; ++i) {
        clock.ms += 20;
        gSpeechManager.update();
        // The peak is kept because the request is over when the loop ends; its final state would
        // not show that the second phrase was reached.
        phrasesSpoken = std::max(phrasesSpoken, gSpeechManager.phraseIndex + gSpeechManager.requestInProgress);
        framesPlaying += gSoundSystem.isPlaying(ADVISOR_CHANNEL) ? 1 : 0;
        render(soundtest::FRAME_OUTPUT);
    }
    EXPECT_EQ(gSpeechManager.queueCount, 0);
    EXPECT_EQ(gSpeechManager.requestInProgress, 0);
    EXPECT_EQ(phrasesSpoken, 2);
    EXPECT_GT(framesPlaying, 20);  // the three files are heard for a while
}

}  // namespace
