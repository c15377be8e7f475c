#pragma once
// Positional sound effects and their per-frame scheduler.
//
// Requests collected during a frame (an effect type that sounds at a tile)
// are flushed once per frame, so a type requested many times starts each of
// its slots at most once; a slot still playing ignores new requests. Every
// loaded effect file is a slot: the image index the sound system gave it.
// The scheduler also keeps the file volumes of "fx\volume.txt" and the
// ambience selector of channels 1 and 2.
#include <cstdint>

#include "audio/sound_effect_table.h"
#include "audio/volume_table.h"

constexpr int32_t EFFECT_SLOTS = 700;  // slot 0 is never used
constexpr int32_t AMBIENCE_LISTS = 10;
constexpr int32_t AMBIENCE_LIST_FILES = 8;
constexpr int32_t AMBIENCE_COUNTERS = 10;
constexpr int32_t AMBIENCE_NONE = -1;
constexpr const char* VOLUME_FILE = "fx\\volume.txt";
// The build item whose completion rings the message chime (type 3).
constexpr int32_t CHIME_BUILD_ITEM = 446;
constexpr int32_t CHIME_EFFECT_TYPE = 3;

struct EffectSlot {
    int32_t volume = 100;      // this frame's request, percent
    int32_t pan = 64;          // this frame's request, 0-127
    int32_t requestCount = 0;  // requests this frame
    int32_t baseVolume = 100;  // the file's volume, 0-127
    const char* fileName = nullptr;
};

struct EffectTypeList {
    int32_t firstSlot = 0;  // 0: the type has no slots
    int32_t slotCount = 0;
    int32_t cursor = 0;     // next slot, 0 to slotCount - 1
};

struct AmbienceList {
    int32_t count = 0;
    const char* files[AMBIENCE_LIST_FILES] = {};
    int32_t volumes[AMBIENCE_LIST_FILES] = {};
    int32_t cursor = 0;
};

// What the ambience selector keeps from frame to frame. Channel 1 holds
// state none, 2, 3, 4 or 6; channel 2 none, 7 or 8. Fade levels run 1-100.
struct AmbienceSelector {
    uint32_t previousTime = 0;
    int32_t snapshot[AMBIENCE_COUNTERS] = {};
    int32_t channel1State = AMBIENCE_NONE;
    int32_t channel1Fade = 0;
    int32_t channel1Level = 100;
    int32_t channel1Follower = AMBIENCE_NONE;  // the state to go on with after a fade-out
    int32_t channel1Idle = 0;                  // steps without a sound
    int32_t channel1Alternate = 0;             // state 4 plays lists 0 and 1 by turns
    int32_t channel1Volume = 100;
    int32_t channel2State = AMBIENCE_NONE;
    int32_t channel2Fade = 0;
    int32_t channel2Level = 100;
    int32_t channel2Idle = 0;
    int32_t channel2Volume = 100;
};

class SoundEffectManager {
public:
    int32_t requestCount = 0;
    int32_t peakRequestCount = 0;
    VolumeTable volumeTable;
    EffectSlot slots[EFFECT_SLOTS];
    EffectTypeList typeLists[SOUND_EFFECT_TYPES];
    // Raised by nothing in this edition: the selector then starts nothing
    // and only stops channels 1 and 2 outside the game.
    int32_t ambienceCounters[AMBIENCE_COUNTERS] = {};
    AmbienceList ambienceLists[AMBIENCE_LISTS];
    AmbienceSelector ambience;

    SoundEffectManager();

    // Early in start-up, so that music and speech know their files'
    // volumes; again from init, which also gives the slots their volumes.
    void loadVolumeTable();
    // Later in start-up: loads every effect file, then the volumes.
    void init();
    void buildSampleLists();

    // Requests for this frame; each gives the frame's request count.
    int32_t playAt(int32_t tileX, int32_t tileY, int32_t type);
    // Without a position: the centre, at the file's volume.
    int32_t play(int32_t type);
    // With the pan of the tile but no audibility window, at the file's volume.
    int32_t playAtUnchecked(int32_t tileX, int32_t tileY, int32_t type);
    void stopType(int32_t type);
    // Once per frame, also while the window is inactive.
    void flush();

    // The volume (0-127) "fx\volume.txt" gives a file; 100 for a file it
    // does not name.
    int32_t volumeForFile(const char* name) const;

    void clearAmbienceCounters();
    void clearAmbienceCounts() { clearAmbienceCounters(); }
    void advanceChannel1List(int32_t list);
    void advanceChannel2List(int32_t list);

    // Play "fx\speech\<name>" on the next voice channel. The first skips a
    // name said last while channel 3 or 4 still plays (but for the building
    // wreck); the second plays only while channels 3 and 4 are both silent.
    void playSpeechOnVoiceChannel(const char* name);
    void playSpeechOnIdleVoiceChannel(const char* name);

    // Empty in this edition; the world draw and the in-game menu call them.
    void worldDrawHook(int32_t) {}
    void menuOpenedHook(int32_t) {}

    void reset() { *this = SoundEffectManager{}; }

private:
    EffectSlot* slotForRequest(int32_t type, bool randomPick);
    void noteRequest();
    void runAmbienceSelector();
    void runAmbienceChannel2(int32_t steps);
    void runAmbienceChannel1(int32_t steps);
    void startChannel1State(int32_t state);
    void playSpeechNamed(const char* name);

    char lastSpeechName[EFFECT_NAME_BYTES] = {};
};

extern SoundEffectManager gSoundEffectManager;

// The chime when a structure is built: type 3 for the local player's
// build item 446.
void playMessageChime(int32_t player, int32_t id);
