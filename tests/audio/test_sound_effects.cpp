/*
 * Checks the effect manager from its file table to the mixed sound. init() loads the rows of the
 * table into numbered slots, play() and playAt() count requests on a slot, and flush() starts a
 * requested slot once, clears the counts and takes back the samples of sounds that have ended.
 * Tests therefore look at a slot's request before the flush and at the sample's state or the
 * rendered output after it. The last tests add the local player's chime and speech on the voice
 * channels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/presentation_random.h"
#include "app/random_table.h"
#include "audio/positional_sound.h"
#include "audio/sound_effect_manager.h"
#include "net/multiplayer_manager.h"
#include "sound_fixture.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

using soundtest::SoundTest;

// The view is centred on (200, 200), so the tests can give positions as offsets from it.
// putEffect() writes a constant level, which turns the gain and the number of sounds mixed into a
// plain value in the output.
class EffectTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        gMapView.referenceX = 200;
        gMapView.referenceY = 200;
    }
    void putEffect(const std::string& gamePath, int16_t level = 1000, size_t frames = 4410) {
        putWav(gamePath, support::constantFrames(frames, 1, level));
    }
    const EffectTypeList& list(int32_t type) const { return gSoundEffectManager.typeLists[type]; }
    const EffectSlot& slot(int32_t index) const { return gSoundEffectManager.slots[index]; }
    int32_t sampleOf(int32_t slotIndex) const { return gSoundSystem.sampleOfSlot[slotIndex]; }
};

TEST(EffectTable, RowsAndTheirTraps) {
    int32_t typesWithFiles = 0;
    for (int32_t type = 0; type < SOUND_EFFECT_TYPES; ++type) {
        const char* first = SOUND_EFFECT_FILES[type][0];
        ASSERT_NE(first, nullptr) << type;
        if (std::strcmp(first, EFFECT_ROW_END) != 0) ++typesWithFiles;
        for (int32_t i = 0; i < EFFECT_ROW_NAMES && SOUND_EFFECT_FILES[type][i] != nullptr; ++i) {
            // The strict limit leaves room for the terminating zero.
            EXPECT_LT(std::strlen(SOUND_EFFECT_FILES[type][i]), EFFECT_NAME_BYTES) << type;
        }
    }
    EXPECT_EQ(typesWithFiles, 154);
    EXPECT_STREQ(SOUND_EFFECT_FILES[2][0], "fx\\o2area_01.wav.");
    EXPECT_STREQ(SOUND_EFFECT_FILES[36][1], "null.wav");  // a name, not the end
    EXPECT_STREQ(SOUND_EFFECT_FILES[36][2], "Null.wav");
    EXPECT_STREQ(SOUND_EFFECT_FILES[147][1], "fx\\text.wav.wav");
    EXPECT_STREQ(SOUND_EFFECT_FILES[70][0], SOUND_EFFECT_FILES[70][1]);
    EXPECT_STREQ(SOUND_EFFECT_FILES[30][7], "fx\\smright_04.wav");  // a full row has no end mark
    EXPECT_STREQ(SOUND_EFFECT_FILES[177][0], "fx\\interface_select08.wav");
    EXPECT_STREQ(SOUND_EFFECT_FILES[178][0], EFFECT_ROW_END);
    EXPECT_STREQ(SOUND_EFFECT_FILES[224][0], EFFECT_ROW_END);
}

TEST_F(EffectTest, SampleListsFollowTheRowsAsTheFilesAreFound) {
    putEffect("fx\\o2area_01.wav");  // type 2: named with a point after ".wav"
    putEffect("fx\\liteon_01.wav");  // type 3, in another case than the table's
    putEffect("fx\\rowing_01.wav");  // type 9: 03 is missing, so 04 and 05 never load
    putEffect("fx\\rowing_02.wav");
    putEffect("fx\\rowing_04.wav");
    putEffect("fx\\rowing_05.wav");
    putEffect("fx\\o2_exhale01.wav");  // type 36 goes on to "null.wav"
    putEffect("null.wav");             // which also answers "Null.wav", yet that ends rows
    putEffect("fx\\droidtoff_01.wav");  // type 70 names it twice
    putEffect("fx\\text.wav");          // type 147
    putEffect("fx\\text.wav.wav");
    ASSERT_TRUE(data.write("fx/volume.txt", std::string("\"fx\\LITEON_01.wav\" 50\n\"fx\\o2area_01.wav.\" 70\n")));

    gSoundEffectManager.init();

    struct Row {
        int32_t type, firstSlot, slotCount;
    };
    // Slots are handed out in type order from 1, and a row stops at its first missing file. Type 9
    // finds files 01 and 02 and takes slots 3 and 4, so type 36 begins at 5. A type with no files
    // has 0 for both numbers.
    const Row rows[] = {{2, 1, 1}, {3, 2, 1}, {9, 3, 2}, {36, 5, 2}, {37, 0, 0}, {70, 7, 2}, {147, 9, 2}, {4, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(list(r.type).firstSlot, r.firstSlot) << "type " << r.type;
        EXPECT_EQ(list(r.type).slotCount, r.slotCount) << "type " << r.type;
    }
    EXPECT_EQ(gSoundSystem.fileImageCount, 11);
    EXPECT_STREQ(slot(1).fileName, "fx\\o2area_01.wav.");
    EXPECT_STREQ(slot(6).fileName, "null.wav");
    // A name given twice in a row is loaded twice, each time into a slot of its own.
    EXPECT_STREQ(slot(7).fileName, slot(8).fileName);
    EXPECT_EQ(slot(1).baseVolume, 70);
    EXPECT_EQ(slot(2).baseVolume, 50);
    EXPECT_EQ(slot(3).baseVolume, 100);
    EXPECT_EQ(slot(11).fileName, nullptr);
}

// The offset is first turned with the map: rotation 2 makes (dx, dy) into (dy, -dx), 4 into (-dx,
// -dy) and 6 into (-dy, dx). Then a = dx - dy and b = (dx + dy) >> 1 must stay within 45 and 36
// either way. Pan is 62 + 2a, clamped to 0-127, and volume is 100 less twice the distance, with at
// most 70 taken off. For (10, 4) unturned that is pan 62 + 12 = 74 and volume 100 - 20 = 80.
TEST_F(EffectTest, AudibilityPanAndVolumeAroundTheViewCentreInEachRotation) {
    putEffect("fx\\liteon_01.wav");
    gSoundEffectManager.init();
    ASSERT_EQ(list(3).firstSlot, 1);
    struct Case {
        int32_t rotation, dx, dy;
        bool audible;
        int32_t pan, volume;
    };
    const Case cases[] = {
        {0, 10, 4, true, 74, 80},  // a = 6; 2 x isqrt(116) = 20
        {2, 10, 4, true, 90, 80},  // turned to (4, -10): a = 14
        {4, 10, 4, true, 50, 80},
        {6, 10, 4, true, 34, 80},
        {0, 0, 0, true, 62, 100},
        {0, 36, 36, true, 62, 30},  // b = 36 is the edge; the distance fade stops at 70
        {0, 37, 37, false, 0, 0},
        {0, -36, -36, true, 62, 30},
        {0, -37, -36, false, 0, 0},  // b = -73 >> 1 = -37: the shift rounds down
        {0, 45, 0, true, 127, 30},   // a = 45, pan clamped
        {0, 46, 0, false, 0, 0},
        {0, 0, 45, true, 0, 30},
        {0, 30, 30, true, 62, 30},
        {2, 30, 30, false, 0, 0},  // turned to (30, -30): a = 60
        {6, 20, -20, true, 62, 44},  // turned to (20, 20); 2 x isqrt(800) = 56
    };
    for (const Case& c : cases) {
        gMapGrid.rotation = static_cast<MapRotation>(c.rotation);
        int32_t count = gSoundEffectManager.playAt(200 + c.dx, 200 + c.dy, 3);
        EXPECT_EQ(count, c.audible ? 1 : 0) << c.rotation << " " << c.dx << " " << c.dy;
        EXPECT_EQ(slot(1).requestCount, c.audible ? 1 : 0);
        if (c.audible) {
            EXPECT_EQ(slot(1).pan, c.pan) << c.rotation << " " << c.dx << " " << c.dy;
            EXPECT_EQ(slot(1).volume, c.volume) << c.rotation << " " << c.dx << " " << c.dy;
        }
        gSoundEffectManager.flush();
        // The sound must end and its sample be given back before the next case, since requests for
        // a playing slot are ignored.
        gSoundSystem.endEffectSlot(1);
        render(1);
        gSoundEffectManager.flush();
    }
}

TEST_F(EffectTest, ManyRequestsInAFrameStartASlotOnceAtTheLastRequest) {
    putEffect("fx\\liteon_01.wav", 1000, 44100);
    gSoundEffectManager.init();
    for (int i = 0; i < 29; ++i) gSoundEffectManager.playAt(200 + i % 5, 200, 3);
    // The return value counts the requests waiting on the slot. The last one sets volume and pan
    // for the start: isqrt(200) = 14, so 100 - 28 = 72.
    EXPECT_EQ(gSoundEffectManager.playAt(200 + 10, 200 + 10, 3), 30);  // a = 0, b = 10, 2 x 14
    gSoundEffectManager.flush();
    int32_t h = sampleOf(1);
    ASSERT_GT(h, 0);
    EXPECT_EQ(gSoundSystem.sampleVolume[h], 72);
    EXPECT_EQ(gSoundEffectManager.peakRequestCount, 30);
    EXPECT_EQ(gSoundEffectManager.requestCount, 0);
    EXPECT_EQ(slot(1).requestCount, 0);
    EXPECT_EQ(slot(1).volume, 100);
    EXPECT_EQ(slot(1).pan, 64);
    // Started once: one file's level, not thirty.
    std::vector<int16_t> out = render(100);
    EXPECT_NEAR(out[0], 1000 * 91 / 127, 2);  // 127 x 72 / 100 = 91

    // While it plays, new requests are ignored.
    gSoundEffectManager.play(3);
    gSoundEffectManager.flush();
    EXPECT_EQ(gSoundSystem.sampleVolume[h], 72);
    // An ignored request is dropped by the flush, so it does not start the sound late once the
    // slot is free.
    EXPECT_EQ(slot(1).requestCount, 0);
}

TEST_F(EffectTest, FinishedSoundsGiveTheirSamplesBackWithoutNewRequests) {
    // 40 types of one short file each: more than the 31 samples.
    int32_t written = 0;
    for (int32_t type = 3; type < SOUND_EFFECT_TYPES && written < 40; ++type) {
        const char* name = SOUND_EFFECT_FILES[type][0];
        // A row qualifies when its second entry is the end mark, so that each type chosen takes
        // one slot and one sample.
        if (std::strcmp(name, EFFECT_ROW_END) == 0 || std::strcmp(SOUND_EFFECT_FILES[type][1], EFFECT_ROW_END) != 0) {
            continue;
        }
        putEffect(name, 100, 100);
        ++written;
    }
    gSoundEffectManager.init();
    std::vector<int32_t> types;
    for (int32_t type = 0; type < SOUND_EFFECT_TYPES; ++type) {
        if (list(type).slotCount == 1) types.push_back(type);
    }
    // 31 types occupy the samples and one more has to find a freed one.
    ASSERT_GE(types.size(), 32u);
    for (size_t i = 0; i < 31; ++i) gSoundEffectManager.play(types[i]);
    gSoundEffectManager.flush();
    EXPECT_EQ(render(1)[1], 31 * 100);  // pan 64 leaves the right side whole
    render(200);  // every sound has ended; nothing has asked for them since
    // This flush has no requests to serve; it still has to collect the 31 ended samples, or the
    // next sound would find none.
    gSoundEffectManager.flush();
    gSoundEffectManager.play(types[31]);
    gSoundEffectManager.flush();
    EXPECT_GT(sampleOf(list(types[31]).firstSlot), 0);
    EXPECT_EQ(render(1)[1], 100);
}

TEST_F(EffectTest, TypesPlayTheirFilesInTurnAndType51PicksLocally) {
    for (int i = 1; i <= 5; ++i) {
        putEffect("fx\\rowing_0" + std::to_string(i) + ".wav");
        putEffect("fx\\broom_0" + std::to_string(i) + ".wav");
    }
    gSoundEffectManager.init();
    const EffectTypeList& rowing = list(9);
    ASSERT_EQ(rowing.slotCount, 5);
    for (int32_t i = 0; i < 7; ++i) {
        gSoundEffectManager.play(9);
        // There is no flush in the loop, so counts add up: plays 5 and 6 come round to the first
        // two files and make their counts 2.
        EXPECT_EQ(slot(rowing.firstSlot + i % 5).requestCount, i < 5 ? 1 : 2) << i;
    }

    const EffectTypeList& broom = list(EFFECT_TYPE_RANDOM_PICK);
    ASSERT_EQ(broom.slotCount, 5);
    RandomTable before = gRandomTable;
    // A copy of the generator foretells the draws. Each request plays the file the cursor already
    // points to, and the draw then sets the file for the next request.
    PresentationRandom expected = gPresentationRandom;
    int32_t cursor = 0;
    for (int i = 0; i < 20; ++i) {
        gSoundEffectManager.flush();
        gSoundEffectManager.playAt(200, 200, EFFECT_TYPE_RANDOM_PICK);
        EXPECT_EQ(slot(broom.firstSlot + cursor).requestCount, 1) << i;
        cursor = static_cast<int32_t>(expected.next() % 5);
        EXPECT_EQ(broom.cursor, cursor);
    }
    // What this machine hears leaves the simulation's table as it was.
    EXPECT_EQ(gRandomTable.mainCursor, before.mainCursor);
    EXPECT_EQ(gRandomTable.secondaryCursor, before.secondaryCursor);
    // An inaudible request picks nothing.
    int32_t held = broom.cursor;
    // The offset (100, 0) gives a = 100, past the limit of 45.
    gSoundEffectManager.playAt(300, 200, EFFECT_TYPE_RANDOM_PICK);
    EXPECT_EQ(broom.cursor, held);
}

TEST_F(EffectTest, StopTypeEndsItsSoundsAndTheChimeIsTheLocalPlayers) {
    putEffect("fx\\liteon_01.wav", 1000, 44100);
    gSoundEffectManager.init();
    gSoundEffectManager.play(3);
    gSoundEffectManager.flush();
    EXPECT_TRUE(gSoundSystem.isEffectSlotPlaying(1));
    gSoundEffectManager.stopType(3);
    render(1);
    EXPECT_FALSE(gSoundSystem.isEffectSlotPlaying(1));

    struct Chime {
        int32_t player, id, requests;
    };
    gMultiplayerManager.localPlayer = 2;
    // The chime needs both the local player's number and id 446; it plays type 3, whose file sits
    // in slot 1.
    for (const Chime& c : {Chime{2, 446, 1}, Chime{1, 446, 0}, Chime{2, 445, 0}}) {
        playMessageChime(c.player, c.id);
        EXPECT_EQ(slot(1).requestCount, c.requests) << c.player << " " << c.id;
        gSoundEffectManager.flush();
        gSoundSystem.endEffectSlot(1);
        render(1);
    }
    // Types without slots and numbers outside the table ask nothing.
    EXPECT_EQ(gSoundEffectManager.play(4), 0);
    EXPECT_EQ(gSoundEffectManager.play(-1), 0);
    EXPECT_EQ(gSoundEffectManager.playAt(200, 200, SOUND_EFFECT_TYPES), 0);
    // A number outside the table has to be turned away here as well; the test passes by coming
    // back.
    gSoundEffectManager.stopType(9999);
}

TEST_F(EffectTest, SpeechOnTheVoiceChannelsSkipsARepeatWhileTheFirstPlays) {
    putWav("fx\\speech\\wreck.wav", support::constantFrames(44100, 1, 500));
    putWav("fx\\speech\\buildingwreck_01.wav", support::constantFrames(44100, 1, 500));
    gSoundEffectManager.playSpeechOnVoiceChannel("wreck.wav");
    EXPECT_TRUE(gSoundSystem.isPlaying(3));
    gSoundEffectManager.playSpeechOnVoiceChannel("wreck.wav");
    EXPECT_FALSE(gSoundSystem.isPlaying(4));
    gSoundEffectManager.playSpeechOnVoiceChannel("buildingwreck_01.wav");
    // This file is exempt from the repeat rule: the second play takes channel 5 while the first
    // goes on in channel 4.
    gSoundEffectManager.playSpeechOnVoiceChannel("buildingwreck_01.wav");
    EXPECT_TRUE(gSoundSystem.isPlaying(4));
    EXPECT_TRUE(gSoundSystem.isPlaying(5));
    gSoundEffectManager.playSpeechOnIdleVoiceChannel("wreck.wav");
    EXPECT_FALSE(gSoundSystem.isPlaying(6));
}

}  // namespace
